// Contact kernels of the overlap removal: the known tables of contact points.
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tov;

namespace {

struct Expect {
    int kind, group, code0, code1;
    float pos0, pos1;
};

void expect_contact(const HlContact &c, const std::vector<Expect> &want) {
    ASSERT_EQ(c.count, static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.kind[i], want[i].kind);
        EXPECT_EQ(c.group[i], want[i].group);
        EXPECT_EQ(c.code[0][i], want[i].code0);
        EXPECT_EQ(c.code[1][i], want[i].code1);
        EXPECT_NEAR(c.pos[0][i], want[i].pos0, 1e-4);
        EXPECT_NEAR(c.pos[1][i], want[i].pos1, 1e-4);
    }
}

} // namespace

TEST(HlContactLineLine, RightAngleCrossingInTheMiddles) {
    HlContact c;
    hl_contact_line_line(0, 0, 10, 0, 5, -5, 5, 5, c);
    ASSERT_EQ(c.count, 3);
    EXPECT_EQ(c.kind[0], 10);
    EXPECT_EQ(c.kind[1], 1);
    EXPECT_EQ(c.kind[2], 11);
    EXPECT_EQ(c.group[0], 1);
    EXPECT_EQ(c.group[1], 2);
    EXPECT_EQ(c.group[2], 1);
    for (int j = 0; j < 2; ++j) {
        EXPECT_TRUE(c.code[j][0] == 1 || c.code[j][0] == 2);
        EXPECT_TRUE(c.code[j][2] == 1 || c.code[j][2] == 2);
        EXPECT_NE(c.code[j][0], c.code[j][2]);
        EXPECT_EQ(c.code[j][1], 0);
        EXPECT_NEAR(c.pos[j][0], 4.9, 1e-4);
        EXPECT_NEAR(c.pos[j][1], 5.0, 1e-4);
        EXPECT_NEAR(c.pos[j][2], 5.1, 1e-4);
    }
    EXPECT_FLOAT_EQ(c.x[0][1], 5.f);
    EXPECT_FLOAT_EQ(c.y[1][1], 0.f);
}

TEST(HlContactLineLine, KnownTables) {
    HlContact c;
    // Collinear overlap: entry codes 3/13, exit codes 24/4, no crossing.
    hl_contact_line_line(0, 0, 10, 0, 5, 0, 15, 0, c);
    expect_contact(c, {{15, 1, 3, 13, 4.9f, 0.f}, {16, 1, 24, 4, 10.f, 5.1f}});
    // End to end at a right angle: kinds 15, 5, 16.
    hl_contact_line_line(0, 0, 10, 0, 10, 0, 10, 10, c);
    expect_contact(c, {{15, 1, 3, 14, 9.9f, 0.f}, {5, 2, 0, 0, 10.f, 0.f}, {16, 1, 23, 4, 10.f, 0.1f}});
    EXPECT_FLOAT_EQ(c.x[0][1], 10.f);
    EXPECT_FLOAT_EQ(c.y[0][1], 0.f);
}

TEST(HlContactLineLine, ParallelAndNearMisses) {
    HlContact c;
    hl_contact_line_line(0, 0, 10, 0, 0, 0.1f, 10, 0.1f, c);
    EXPECT_EQ(c.count, 0);
    hl_contact_line_line(0, 0, 10, 0, 2, 0.09f, 8, 0.09f, c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.kind[0], 15);
    EXPECT_EQ(c.kind[1], 16);
    EXPECT_NEAR(c.pos[0][0], 1.9, 1e-4);
    EXPECT_NEAR(c.pos[0][1], 8.1, 1e-4);
    // Lines crossing outside both segments, which come within 0.1 of each
    // other: entry and exit, no crossing point.
    hl_contact_line_line(0, 0, 10, 0, 10.05f, 0.02f, 20.05f, 10.02f, c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.kind[0], 15);
    EXPECT_EQ(c.kind[1], 16);
    // Far apart.
    hl_contact_line_line(0, 0, 10, 0, 0, 5, 10, 6, c);
    EXPECT_EQ(c.count, 0);
}

TEST(HlContactLineLine, PointLikeSegments) {
    HlContact c;
    // A point 0.05 from the middle of a segment of length 10.
    hl_contact_line_line(0, 0, 10, 0, 5, 0.05f, 5, 0.05f, c);
    const float w = std::sqrt(0.0075f);
    expect_contact(c, {{15, 1, 3, 11, 5 - w, 0.f}, {16, 1, 3, 22, 5 + w, 0.f}});
    // The point in column 0.
    hl_contact_line_line(5, 0.05f, 5, 0.05f, 0, 0, 10, 0, c);
    expect_contact(c, {{15, 1, 11, 3, 0.f, 5 - w}, {16, 1, 22, 3, 0.f, 5 + w}});
    // Within 0.1 of the start: entry at position 0 with code 13.
    hl_contact_line_line(0, 0, 10, 0, 0.05f, 0.f, 0.05f, 0.f, c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.code[0][0], 13);
    EXPECT_EQ(c.pos[0][0], 0.f);
    // Two points 0.09 apart touch, 0.11 apart do not.
    hl_contact_line_line(0, 0, 0, 0, 0.09f, 0, 0.09f, 0, c);
    expect_contact(c, {{15, 1, 11, 11, 0.f, 0.f}, {16, 1, 22, 22, 0.f, 0.f}});
    hl_contact_line_line(0, 0, 0, 0, 0.11f, 0, 0.11f, 0, c);
    EXPECT_EQ(c.count, 0);
}

TEST(RotateByChord, KnownResultsAndGuards) {
    float x, y;
    rotate_by_chord(10, 0, 10, 0, 0, 10, x, y);
    EXPECT_NEAR(x, 5.f, 1e-5);
    EXPECT_NEAR(y, 8.660254f, 1e-5);
    rotate_by_chord(10, 0, -10, 0, 0, 10, x, y);
    EXPECT_NEAR(x, 5.f, 1e-5);
    EXPECT_NEAR(y, -8.660254f, 1e-5);
    rotate_by_chord(10, 0, 10, 0, 0, 20, x, y);
    EXPECT_FLOAT_EQ(x, -10.f);
    EXPECT_FLOAT_EQ(y, 0.f);
    rotate_by_chord(10, 0, 10, 0, 0, 0, x, y);
    EXPECT_FLOAT_EQ(x, 10.f);
    EXPECT_FLOAT_EQ(y, 0.f);
    // A chord longer than the diameter gives the farthest point of the
    // circle, not a point off the circle; a zero radius leaves the point.
    rotate_by_chord(10, 0, 10, 0, 0, 30, x, y);
    EXPECT_FLOAT_EQ(x, -10.f);
    EXPECT_FLOAT_EQ(y, 0.f);
    rotate_by_chord(3, 4, 0, 0, 0, 5, x, y);
    EXPECT_FLOAT_EQ(x, 3.f);
    EXPECT_FLOAT_EQ(y, 4.f);
}

namespace {
const float kS45 = static_cast<float>(std::sqrt(0.5) * 10.0);
}

TEST(HlContactLineArc, LineCutsQuarterArcTwice) {
    HlContact c;
    hl_contact_line_arc(-20, 8.5f, 20, 8.5f, kS45, kS45, -kS45, kS45, 0, 0, 10, c);
    ASSERT_EQ(c.count, 6);
    const int kinds[6] = {10, 1, 11, 10, 1, 11};
    const int groups[6] = {1, 2, 1, 3, 4, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.kind[i], kinds[i]) << i;
        EXPECT_EQ(c.group[i], groups[i]) << i;
    }
    const float hc = std::sqrt(100.f - 72.25f);
    EXPECT_NEAR(c.x[0][1], -hc, 1e-4);
    EXPECT_NEAR(c.x[1][4], hc, 1e-4);
    EXPECT_NEAR(c.pos[0][1], 20 - hc, 1e-4);
    // The arc runs from 45 to 135 degrees: the crossing at +hc comes first.
    EXPECT_GT(c.pos[1][1], c.pos[1][4]);
    EXPECT_EQ(c.code[0][1], 0);
    EXPECT_EQ(c.code[1][1], 0);
}

TEST(HlContactLineArc, TangentOutsideAndPointLike) {
    HlContact c;
    // Tangent at the middle of the arc: two points, no crossing.
    hl_contact_line_arc(-20, 10, 20, 10, kS45, kS45, -kS45, kS45, 0, 0, 10, c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.kind[0], 15);
    EXPECT_EQ(c.kind[1], 16);
    // Crossing the circle outside the arc's sector.
    hl_contact_line_arc(-20, -8.5f, 20, -8.5f, kS45, kS45, -kS45, kS45, 0, 0, 10, c);
    EXPECT_EQ(c.count, 0);
    // A point-like line 0.05 outside the circle at the arc's middle.
    hl_contact_line_arc(0, 10.05f, 0, 10.05f, kS45, kS45, -kS45, kS45, 0, 0, 10, c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.code[0][0], 11);
    EXPECT_EQ(c.code[0][1], 22);
    EXPECT_EQ(c.code[1][0], 3);
    EXPECT_EQ(c.code[1][1], 3);
    EXPECT_NEAR(std::hypot(c.x[1][1] - c.x[1][0], c.y[1][1] - c.y[1][0]), 2 * std::sqrt(0.0075f),
                1e-5);
    EXPECT_LT(c.pos[1][0], c.pos[1][1]);
    // The same clockwise: the points still follow the arc's running order.
    hl_contact_line_arc(0, 10.05f, 0, 10.05f, -kS45, kS45, kS45, kS45, 0, 0, -10, c);
    ASSERT_EQ(c.count, 2);
    EXPECT_LT(c.pos[1][0], c.pos[1][1]);
    EXPECT_LT(c.x[1][0], c.x[1][1]);
}

TEST(HlContactLineArc, CapCodesBeyondTheArcEnds) {
    HlContact c;
    // A vertical line crossing the circle just beyond the arc's end (135
    // degrees, counter-clockwise): the line's interval end carries code 4.
    const float xe = -kS45 - 0.05f;
    hl_contact_line_arc(xe, 0, xe, 20, kS45, kS45, -kS45, kS45, 0, 0, 10, c);
    ASSERT_GE(c.count, 2);
    bool has4 = false;
    for (int i = 0; i < c.count; ++i) has4 = has4 || c.code[0][i] % 10 == 4;
    EXPECT_TRUE(has4);
    // Clockwise arc from 135 to 45 degrees: the same place is now its start.
    hl_contact_line_arc(xe, 0, xe, 20, -kS45, kS45, kS45, kS45, 0, 0, -10, c);
    ASSERT_GE(c.count, 2);
    bool has3 = false;
    for (int i = 0; i < c.count; ++i) has3 = has3 || c.code[0][i] % 10 == 3;
    EXPECT_TRUE(has3);
}

// A short line nearly along a large arc: the circle runs within the line's
// band beyond both of its caps, and both ends of the arc's interval move
// onto the caps, so that the arc's side of the contact lies on the line's
// band (left on the band edge, its start lay 49 units beyond the line). The second: two loops of a letter meeting where a side 7.6
// units long leaves the point that begins an arc of radius 8922 nearly the
// other way (the arc's side was put 11 units along the arc).
TEST(HlContactLineArc, ShortLineAlongALargeArcStaysOnItsBand) {
    struct Case {
        float x1, y1, x2, y2, x3, y3, x4, y4, zx, zy, r;
    };
    const float a = 10000.f * std::cos(80.f * 3.14159265f / 180.f);
    const float b = 10000.f * std::sin(80.f * 3.14159265f / 180.f);
    const Case cases[] = {
        {-5.f, 9999.95f, 5.f, 9999.95f, a, b, -a, b, 0.f, 0.f, 10000.f},
        {6615.763f, 6443.239f, 6621.812f, 6438.559f, 6615.763f, 6443.239f, 6568.345f, 6479.055f,
         1214.66f, -658.28f, 8922.08f},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.x1);
        HlContact c;
        hl_contact_line_arc(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, k.x4, k.y4, k.zx, k.zy, k.r, c);
        ASSERT_GE(c.count, 2);
        // The arc's side of the contact's entry and exit lies on the line's
        // band (a crossing point may lie on the lines beyond the segments).
        const float dx = k.x2 - k.x1, dy = k.y2 - k.y1, l2 = dx * dx + dy * dy;
        int ends = 0;
        for (int i = 0; i < c.count; ++i) {
            if (c.kind[i] != 15 && c.kind[i] != 16) continue;
            ++ends;
            const float t = std::clamp(((c.x[1][i] - k.x1) * dx + (c.y[1][i] - k.y1) * dy) / l2,
                                       0.f, 1.f);
            EXPECT_LE(std::hypot(k.x1 + t * dx - c.x[1][i], k.y1 + t * dy - c.y[1][i]), 0.15f)
                << i;
        }
        EXPECT_EQ(ends, 2);
    }
}

// A side of a stroked capital against the nearly straight curve piece
// that follows it or crosses it at a small angle, read as an arc of a radius
// in the tens of thousands with its centre as far away (from the comparison
// of the program's parameter sets). The crossings with the circle are the
// root of a difference of two squares of billions, and the line's distance
// from the centre is itself a difference of such products: in single
// precision they came out up to 10 units along the line from where the
// line meets the circle, two of them inside a side whose line meets the
// circle only beyond its ends. Every crossing point of the contact lies within
// the contact tolerance of a crossing worked out here from the line's own
// equation in extended precision.
TEST(HlContactLineArc, CrossingsWithAWideArcLieWhereTheLineMeetsItsCircle) {
    struct Case {
        float x1, y1, x2, y2, x3, y3, x4, y4, zx, zy, r;
    };
    const Case cases[] = {
        {612.759888f, 1560.17993f, 594.224609f, 1555.98364f, 594.224609f, 1555.98364f, 515.853516f,
         1538.375f, -9301.35547f, 45408.4609f, -44955.1094f},
        {-2412.83154f, 10659.3271f, -2382.80347f, 10666.7783f, -2382.80347f, 10666.7783f,
         -2307.25488f, 10685.3672f, 6101.22559f, -23642.8281f, -35343.f},
        {-2476.76172f, 1337.60181f, -2389.11255f, 1278.7677f, -2561.28516f, 1394.27783f,
         -2476.76172f, 1337.60181f, -28789.627f, -37810.3867f, -47169.1797f},
        {6132.12256f, 1186.75403f, 6112.42041f, 1159.14526f, 6112.42041f, 1159.14526f, 6079.0957f,
         1112.61133f, -16350.4199f, 17211.2715f, -27608.875f},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.x1);
        HlContact c;
        hl_contact_line_arc(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, k.x4, k.y4, k.zx, k.zy, k.r, c);
        // |P1 - Z + t (P2 - P1)| = R, with t scaled to units along the line.
        using ld = long double;
        const ld dx = ld(k.x2) - k.x1, dy = ld(k.y2) - k.y1, wx = ld(k.x1) - k.zx,
                 wy = ld(k.y1) - k.zy;
        const ld a = dx * dx + dy * dy, b = wx * dx + wy * dy,
                 q = wx * wx + wy * wy - ld(k.r) * ld(k.r);
        const ld disc = b * b - a * q;
        ASSERT_GT(disc, 0.L);
        const ld len = std::sqrt(a), root = std::sqrt(disc);
        const double exact[2] = {static_cast<double>((-b - root) / a * len),
                                 static_cast<double>((-b + root) / a * len)};
        int crossings = 0;
        for (int i = 0; i < c.count; ++i) {
            if (c.kind[i] == 10 || c.kind[i] == 11 || c.kind[i] == 15 || c.kind[i] == 16) continue;
            ++crossings;
            const double s = c.pos[0][i];
            EXPECT_LE(std::fmin(std::fabs(s - exact[0]), std::fabs(s - exact[1])), 0.1)
                << i << " at " << s << ", crossings at " << exact[0] << " and " << exact[1];
        }
        EXPECT_GE(crossings, 1);
    }
}

namespace {

struct TestArc {
    float x1, y1, x2, y2, zx, zy, r;
};

// Arc about (zx,zy) from angle a0 to a1 (degrees); radius r > 0 runs
// counter-clockwise, r < 0 clockwise.
TestArc arc_deg(float zx, float zy, float r, double a0, double a1) {
    const double k = std::acos(-1.0) / 180.0, R = std::fabs(r);
    return {static_cast<float>(zx + R * std::cos(a0 * k)), static_cast<float>(zy + R * std::sin(a0 * k)),
            static_cast<float>(zx + R * std::cos(a1 * k)), static_cast<float>(zy + R * std::sin(a1 * k)),
            zx, zy, r};
}

void arc_arc(const TestArc &a, const TestArc &b, HlContact &c) {
    hl_contact_arc_arc(a.x1, a.y1, a.x2, a.y2, a.zx, a.zy, a.r, b.x1, b.y1, b.x2, b.y2, b.zx, b.zy,
                       b.r, c);
}

} // namespace

TEST(HlContactArcArc, RegularCrossingGivesTwoZones) {
    HlContact c;
    arc_arc(arc_deg(0, 0, 10, -80, 80), arc_deg(10, 0, 10, 100, 260), c);
    ASSERT_EQ(c.count, 6);
    const int kinds[6] = {10, 1, 11, 10, 1, 11};
    const int groups[6] = {1, 2, 1, 3, 4, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.kind[i], kinds[i]) << i;
        EXPECT_EQ(c.group[i], groups[i]) << i;
    }
    // The zone left of the line from the first centre to the second first.
    EXPECT_NEAR(c.x[0][1], 5.f, 1e-4);
    EXPECT_NEAR(c.y[0][1], std::sqrt(75.f), 1e-4);
    EXPECT_NEAR(c.y[1][4], -std::sqrt(75.f), 1e-4);
}

TEST(HlContactArcArc, TangenciesAndConcentricArcs) {
    HlContact c;
    // Outer near-tangency: one zone, no crossing point.
    arc_arc(arc_deg(0, 0, 10, -30, 30), arc_deg(20.05f, 0, 10, 150, 210), c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.kind[0], 15);
    EXPECT_EQ(c.kind[1], 16);
    EXPECT_NEAR(c.x[0][0], 10.f, 0.2);
    // Inner near-tangency: one zone.
    arc_arc(arc_deg(0, 0, 10, -30, 30), arc_deg(7.05f, 0, 3, -60, 60), c);
    ASSERT_GE(c.count, 2);
    EXPECT_EQ(c.kind[0], 15);
    EXPECT_EQ(c.kind[c.count - 1], 16);
    // Concentric arcs 0.05 apart: the zone ends lie in the directions of the
    // other arc's extended ends.
    arc_arc(arc_deg(0, 0, 10, 0, 60), arc_deg(0, 0, 10.05f, 30, 90), c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.code[0][0], 3);
    EXPECT_EQ(c.code[0][1], 24);
    EXPECT_EQ(c.code[1][0], 13);
    EXPECT_EQ(c.code[1][1], 4);
    EXPECT_NEAR(std::atan2(c.y[0][0], c.x[0][0]), std::acos(-1.0) / 6 - 0.01, 1e-4);
    arc_arc(arc_deg(0, 0, 10, 0, 60), arc_deg(0, 0, 10.2f, 30, 90), c);
    EXPECT_EQ(c.count, 0);
    // Circles too far apart.
    arc_arc(arc_deg(0, 0, 10, -30, 30), arc_deg(20.2f, 0, 10, 150, 210), c);
    EXPECT_EQ(c.count, 0);
}

TEST(HlContactArcArc, ZoneCutAtTheOtherArcsEndCap) {
    HlContact c;
    // Arc 2 ends inside arc 1's band: the zone on arc 1 ends on arc 2's end
    // cap (code 4), for both running directions of arc 2.
    for (int dir = 0; dir < 2; ++dir) {
        const TestArc b = dir == 0 ? arc_deg(10, 0, 10, 90, 120.1) : arc_deg(10, 0, -10, 150, 120.1);
        arc_arc(arc_deg(0, 0, 10, -80, 80), b, c);
        ASSERT_GE(c.count, 2) << dir;
        bool has4 = false;
        for (int i = 0; i < c.count; ++i) has4 = has4 || c.code[0][i] % 10 == 4;
        EXPECT_TRUE(has4) << dir;
    }
}

// A nearly straight curve piece read as an arc of a radius near 59000 (its
// centre 58000 units away) crossing an arc of radius 113, taken from a
// stroked capital of the wide slider sweep, each way round: the crossing
// lies on both circles and the zone's ends on the other arc's band. In
// single precision the crossing's height over the line of centres, the
// root of a difference of two squares of billions, came out 1.3 units off
// the tight arc and 4 units along the wide one from where they cross.
TEST(HlContactArcArc, WideArcCrossingATightOneLiesOnBoth) {
    const TestArc wide{899.3506f, 5624.4053f, 902.3047f, 5719.3779f, -57857.9141f, 7496.6436f,
                       58787.0898f};
    const TestArc tight{905.1143f, 5650.7979f, 885.2540f, 5703.4702f, 793.0884f, 5638.6387f,
                        112.6838f};
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        const TestArc &a = order == 0 ? wide : tight, &b = order == 0 ? tight : wide;
        HlContact c;
        arc_arc(a, b, c);
        ASSERT_EQ(c.count, 3);
        EXPECT_EQ(c.kind[0], 10);
        EXPECT_EQ(c.kind[1], 1);
        EXPECT_EQ(c.kind[2], 11);
        // Distance of a point from an arc's circle, in double precision.
        const auto off = [](const TestArc &t, float x, float y) {
            return std::fabs(std::hypot(static_cast<double>(x) - t.zx,
                                        static_cast<double>(y) - t.zy) -
                             std::fabs(static_cast<double>(t.r)));
        };
        for (int side = 0; side < 2; ++side) {
            EXPECT_LE(off(a, c.x[side][1], c.y[side][1]), 0.01) << side;
            EXPECT_LE(off(b, c.x[side][1], c.y[side][1]), 0.01) << side;
        }
        for (int i : {0, 2}) {
            EXPECT_LE(off(b, c.x[0][i], c.y[0][i]), 0.11) << i;
            EXPECT_LE(off(a, c.x[1][i], c.y[1][i]), 0.11) << i;
        }
    }
}

TEST(HlContactArcArc, PointLikeArcBehavesLikeAPoint) {
    HlContact c;
    const TestArc a = arc_deg(0, 0, 10, 45, 135);
    hl_contact_arc_arc(0, 10.05f, 0, 10.05f, 0, 7.05f, 3, a.x1, a.y1, a.x2, a.y2, a.zx, a.zy, a.r, c);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.code[0][0], 11);
    EXPECT_EQ(c.code[0][1], 22);
    EXPECT_EQ(c.code[1][0], 3);
    EXPECT_EQ(c.code[1][1], 3);
}
