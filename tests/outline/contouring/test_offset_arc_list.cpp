// The offset arc list: biarcs of curve segments, crossings of entries, loop cutting and the
// removal of stray pieces.
#include "outline/contouring/contouring.h"
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kPiD = 3.14159265358979323846;

struct Pts {
    std::vector<int16_t> k;
    std::vector<float> x, y, tx, ty, w;
    void add(int16_t kind, float px, float py, float ptx = 0, float pty = 0)
    {
        k.push_back(kind);
        x.push_back(px);
        y.push_back(py);
        tx.push_back(ptx);
        ty.push_back(pty);
        w.push_back(0.0f);
    }
    int n() const { return static_cast<int>(k.size()); }
};

OffsetArcList arcs_of(const Pts& p, int capacity = 200)
{
    OffsetArcList l;
    offset_arc_list_init(&l, capacity);
    int st = -1;
    contour_arcs_for_offset(p.n(), p.x.data(), p.y.data(), p.k.data(), p.tx.data(), p.ty.data(),
                            p.w.data(), 1000, &l, &st);
    EXPECT_EQ(st, 0);
    return l;
}

// A polygon of corners as an arc list of straight entries.
OffsetArcList polygon(const std::vector<std::pair<float, float>>& v, int capacity = 200)
{
    Pts p;
    p.add(12, v[0].first, v[0].second);
    for (size_t i = 1; i < v.size(); ++i)
        p.add(13, v[i].first, v[i].second);
    p.add(13, v[0].first, v[0].second);
    return arcs_of(p, capacity);
}

double list_area(const OffsetArcList& l, int first, int last)
{
    double s = 0;
    for (int e = first; e < last; ++e)
        s += double(l.x[e - 1]) * l.y[e] - double(l.x[e]) * l.y[e - 1];
    return s / 2;
}

int count_contours(const OffsetArcList& l)
{
    int c = 0;
    for (int e = 0; e < l.count; ++e)
        c += l.code[e] == 28;
    return c;
}

} // namespace

TEST(OffsetArcList, QuarterCircleBecomesTwoArcs)
{
    for (int dir = 0; dir < 2; ++dir) {
        Pts p;
        if (dir == 0) {
            p.add(12, 1, 0, 0, 1);
            p.add(14, 0, 1, -1, 0);
        } else {
            p.add(12, 0, 1, 1, 0);
            p.add(14, 1, 0, 0, -1);
        }
        OffsetArcList l = arcs_of(p);
        ASSERT_EQ(l.count, 3) << dir;
        EXPECT_EQ(l.code[0], 28);
        const int kind = dir == 0 ? 4 : 3;
        EXPECT_EQ(l.code[1], kind * 16);
        EXPECT_EQ(l.code[2], kind * 16 + 14);
        EXPECT_NEAR(l.x[1], 0.70710678, 1e-5);
        EXPECT_NEAR(l.y[1], 0.70710678, 1e-5);
        EXPECT_NEAR(l.r[1], 1.0, 1e-5);
        EXPECT_NEAR(l.r[2], 1.0, 1e-5);
        // The first centre is the origin: start point minus the entry's vector.
        EXPECT_NEAR(l.x[0] - l.vx[1], 0.0, 1e-5);
        EXPECT_NEAR(l.y[0] - l.vy[1], 0.0, 1e-5);
        EXPECT_NEAR(l.x[1] - l.vx[2], 0.0, 1e-5);
        EXPECT_NEAR(l.y[1] - l.vy[2], 0.0, 1e-5);
    }
}

// A curve run that ends at a corner takes the corner's incoming tangent from
// the two elements before the corner (where section_tangents leaves it), not
// from the corner's own element, which no tangent routine writes: a quarter
// circle ending at a corner stays on its circle whatever that element holds.
TEST(OffsetArcList, CurveEndingAtACornerReadsTheStashedTangent)
{
    const float h = 0.70710678f;
    for (const float stale : {0.5f, 7.0f, -3.0f}) {
        Pts p;
        p.add(12, 1, 0, 0, 1);
        p.add(14, h, h, -h, h);
        p.add(13, 0, 1);
        p.add(13, 0, 0);
        p.add(13, 1, 0);
        p.w[0] = -1.0f; // the corner's incoming tangent, x then y
        p.w[1] = 0.0f;
        p.w[2] = stale;
        p.w[3] = stale;
        OffsetArcList l = arcs_of(p);
        SCOPED_TRACE(stale);
        ASSERT_GE(l.count, 6);
        // Start, two arcs of the first curve segment, two of the second,
        // each centred on the origin (its start point less its vector).
        for (int e = 1; e <= 4; ++e) {
            EXPECT_NEAR(std::fabs(l.r[e]), 1.0, 1e-4) << e;
            EXPECT_NEAR(l.x[e - 1] - l.vx[e], 0.0, 1e-4) << e;
            EXPECT_NEAR(l.y[e - 1] - l.vy[e], 0.0, 1e-4) << e;
        }
        EXPECT_NEAR(l.x[4], 0.0, 1e-6);
        EXPECT_NEAR(l.y[4], 1.0, 1e-6);
    }
}

TEST(OffsetArcList, StraightEntriesAndCapacity)
{
    // Corners only: a start entry and one straight entry per point.
    OffsetArcList l = polygon({{0, 0}, {100, 0}, {100, 100}});
    ASSERT_EQ(l.count, 4);
    EXPECT_EQ(l.code[0], 28);
    EXPECT_EQ(l.code[1], 45);
    EXPECT_EQ(l.code[3], 45);
    // A curve segment whose chord does not lie between its tangents stays straight.
    Pts p;
    p.add(12, 0, 0, 1, 0);
    p.add(14, 100, 0, 1, 0);
    OffsetArcList s = arcs_of(p);
    ASSERT_EQ(s.count, 2);
    EXPECT_EQ(s.code[1], 46);
    // The list stops below its capacity with status 1.
    Pts q;
    q.add(12, 0, 0);
    for (int i = 1; i < 10; ++i)
        q.add(13, float(i), float(i % 2));
    OffsetArcList small;
    offset_arc_list_init(&small, 5);
    int st = 0;
    contour_arcs_for_offset(q.n(), q.x.data(), q.y.data(), q.k.data(), q.tx.data(),
                            q.ty.data(), q.w.data(), 1000, &small, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(small.count, 4);
    // No start point: status 2.
    Pts none;
    none.add(13, 0, 0);
    none.add(13, 1, 1);
    OffsetArcList e;
    offset_arc_list_init(&e, 10);
    contour_arcs_for_offset(none.n(), none.x.data(), none.y.data(), none.k.data(),
                            none.tx.data(), none.ty.data(), none.w.data(), 1000, &e, &st);
    EXPECT_EQ(st, 2);
}

TEST(OffsetArcList, EntriesCross)
{
    // Two straight entries crossing at (5, 5).
    OffsetArcList l = polygon({{0, 0}, {10, 10}, {0, 10}, {10, 0}});
    float cx = 0.5f, cy = 0.5f;
    EXPECT_EQ(arc_entries_intersect(l, 1, 2, 3, 4, &cx, &cy), 0);
    EXPECT_FLOAT_EQ(cx, 5);
    EXPECT_FLOAT_EQ(cy, 5);
    cx = 0.5f;
    cy = 0.5f;
    EXPECT_EQ(arc_entries_intersect(l, 2, 3, 4, 5, &cx, &cy), 1);

    // A half circle of radius 100 around the origin (two quarter biarcs) against the x axis
    // line x = 50 from below to above: it meets the arc at (50, 86.6).
    Pts p;
    p.add(12, 100, 0, 0, 1);
    p.add(14, 0, 100, -1, 0);
    p.add(13, 50, 150);
    p.add(13, 50, -10);
    OffsetArcList a = arcs_of(p);
    ASSERT_EQ(a.count, 5);
    cx = 0;
    cy = 0;
    EXPECT_EQ(arc_entries_intersect(a, 1, 2, 4, 5, &cx, &cy), 1);
    cx = 0;
    cy = 0;
    EXPECT_EQ(arc_entries_intersect(a, 2, 3, 4, 5, &cx, &cy), 0);
    EXPECT_NEAR(cx, 50, 1e-3);
    EXPECT_NEAR(cy, 86.6025, 1e-2);
}

TEST(OffsetArcList, FigureEightIsCutOnce)
{
    // A figure eight: two squares joined through a crossing at (100, 50).
    contour_common.offset_sign = 1.0f;
    OffsetArcList l = polygon({{0, 0}, {200, 100}, {200, 0}, {0, 100}}, 100);
    reset_offset_loop_state();
    int contours = 0, st = -1;
    cut_offset_loops(&l, &contours, &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(contours, 2);
    ASSERT_EQ(count_contours(l), 2);
    int f1, l1, f2, l2;
    next_offset_contour_range(0, l, &f1, &l1);
    next_offset_contour_range(l1, l, &f2, &l2);
    // Each piece is closed and a triangle of area 100 x 50 / 2 (with opposite senses).
    for (auto r : {std::make_pair(f1, l1), std::make_pair(f2, l2)}) {
        EXPECT_EQ(l.x[r.first - 1], l.x[r.second - 1]);
        EXPECT_EQ(l.y[r.first - 1], l.y[r.second - 1]);
        EXPECT_NEAR(std::fabs(list_area(l, r.first, r.second)), 5000.0, 1e-2);
    }
    EXPECT_LT(list_area(l, f1, l1) * list_area(l, f2, l2), 0);
    // The crossing point is a corner in both.
    int corners_at_x = 0;
    for (int e = 0; e < l.count; ++e)
        if (std::fabs(l.x[e] - 100) < 1e-3 && std::fabs(l.y[e] - 50) < 1e-3)
            ++corners_at_x;
    EXPECT_GE(corners_at_x, 2);
    contour_common = contouring_settings{};
}

TEST(OffsetArcList, CrossingOfEntriesFarApartInTheListIsCut)
{
    // The figure eight again with every side split into 11 entries, so that the two crossing
    // entries lie some 20 entries apart in the list; near the origin and far from it.
    contour_common.offset_sign = 1.0f;
    for (const float shift : {0.0f, 300000.0f}) {
        const float sx = shift, sy = 4.0f * shift / 3.0f;
        const std::pair<float, float> corner[4] = {{0, 0}, {200, 100}, {200, 0}, {0, 100}};
        std::vector<std::pair<float, float>> v;
        for (int c = 0; c < 4; ++c) {
            const auto p = corner[c], q = corner[(c + 1) % 4];
            for (int k = 0; k < 11; ++k)
                v.emplace_back(sx + p.first + (q.first - p.first) * k / 11.0f,
                               sy + p.second + (q.second - p.second) * k / 11.0f);
        }
        OffsetArcList l = polygon(v, 400);
        reset_offset_loop_state();
        int contours = 0, st = -1;
        cut_offset_loops(&l, &contours, &st);
        ASSERT_EQ(st, 0) << shift;
        EXPECT_EQ(contours, 2) << shift;
        ASSERT_EQ(count_contours(l), 2) << shift;
        int f1, l1, f2, l2;
        next_offset_contour_range(0, l, &f1, &l1);
        next_offset_contour_range(l1, l, &f2, &l2);
        for (auto r : {std::make_pair(f1, l1), std::make_pair(f2, l2)})
            EXPECT_NEAR(std::fabs(list_area(l, r.first, r.second)), 5000.0, 20.0) << shift;
        int at_crossing = 0;
        for (int e = 0; e < l.count; ++e)
            at_crossing += std::fabs(l.x[e] - (sx + 100)) < 0.1f && std::fabs(l.y[e] - (sy + 50)) < 0.1f;
        EXPECT_GE(at_crossing, 2) << shift;
    }
    contour_common = contouring_settings{};
}

TEST(OffsetArcList, LensPrefilterPassesEveryPointTheLensTestTakes)
{
    // Points on the rim of both lenses, the far ends of the chords in line with the point
    // (where the prefilter's bound is tight), at several scales and tolerances: wherever the
    // lens test takes the point, the prefilter must let the pair through.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int taken = 0;
    for (const double scale : {1.0, 1000.0, 300000.0}) {
        for (const float t : {0.1f, 0.0f, -0.05f, 5.0f}) {
            contour_common.contour_tolerance = t;
            for (int k = 0; k < 4000; ++k) {
                const double px = (unit(rng) - 0.5) * scale, py = (unit(rng) - 0.5) * scale;
                const double r1 = (0.2 + unit(rng)) * 100.0, r2 = (0.2 + unit(rng)) * 100.0;
                const double u = unit(rng) * 2 * kPiD;
                // A chord of length r - t seen from the point at distance r from both ends.
                auto spread = [&](double r) { return 2 * std::asin(std::min(1.0, (r - t) / (2 * r))); };
                const double a1 = u, b1 = u + spread(r1);
                const double a2 = u + kPiD, b2 = u + kPiD - spread(r2);
                const float ax = float(px + r1 * std::cos(a1)), ay = float(py + r1 * std::sin(a1));
                const float bx = float(px + r1 * std::cos(b1)), by = float(py + r1 * std::sin(b1));
                const float cx = float(px + r2 * std::cos(b2)), cy = float(py + r2 * std::sin(b2));
                const float dx = float(px + r2 * std::cos(a2)), dy = float(py + r2 * std::sin(a2));
                const float ex = float(px), ey = float(py);
                float qx = 0, qy = 0;
                if (lens_candidate_check(ax, ay, bx, by, cx, cy, dx, dy, ex, ey, ex, ey, &qx, &qy) !=
                    0)
                    continue;
                ++taken;
                ASSERT_TRUE(lenses_may_meet(ax, ay, bx, by, cx, cy, dx, dy))
                    << scale << " " << t << " " << k;
            }
        }
    }
    EXPECT_GT(taken, 1000);  // the rim cases are met, not only the easy ones
    // Chords far apart never meet.
    contour_common.contour_tolerance = 0.1f;
    EXPECT_FALSE(lenses_may_meet(0, 0, 10, 0, 100, 0, 110, 0));
    contour_common = contouring_settings{};
}

TEST(OffsetArcList, ArcCrossingKeepsTheCircles)
{
    // An arc of radius 1000 around the origin from (1000, 0) to (0, 1000), crossed by the
    // straight entry x = 900 at X = (900, 435.9) (about 25.8 degrees).
    OffsetArcList l;
    offset_arc_list_init(&l, 50);
    auto put = [&](int16_t code, float x, float y, float vx, float vy, float r) {
        l.code[l.count] = code;
        l.x[l.count] = x;
        l.y[l.count] = y;
        l.vx[l.count] = vx;
        l.vy[l.count] = vy;
        l.r[l.count] = r;
        ++l.count;
    };
    put(28, 1000, 0, 0, 0, 0);
    put(78, 0, 1000, 1000, 0, 1000);
    put(45, 0, 1200, 0, 0, 0);
    put(45, 900, 1200, 0, 0, 0);
    put(45, 900, -100, 0, 0, 0);
    put(45, 1000, 0, 0, 0, 0);
    reset_offset_loop_state();
    int contours = 0, st = -1;
    cut_offset_loops(&l, &contours, &st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(contours, 2);
    const double xy = std::sqrt(1000.0 * 1000.0 - 900.0 * 900.0);
    // Main: start, an arc point 2.5 degrees before X, X as a corner on the arc, then on.
    ASSERT_EQ(l.count, 11);
    const int16_t codes[11] = {28, 78, 77, 45, 45, 28, 78, 78, 45, 45, 45};
    for (int e = 0; e < 11; ++e)
        EXPECT_EQ(l.code[e], codes[e]) << e;
    EXPECT_NEAR(l.x[2], 900, 1e-2);
    EXPECT_NEAR(l.y[2], xy, 1e-2);
    const double kDeg = 3.14159265358979323846 / 180;
    const double ax = std::atan2(xy, 900.0);
    EXPECT_NEAR(std::atan2(l.y[1], l.x[1]), ax - 0.04360266, 1e-4);
    EXPECT_NEAR(std::atan2(l.y[6], l.x[6]), ax + 0.04360266, 1e-4);
    EXPECT_GT(std::atan2(l.y[6], l.x[6]) - ax, 2.4 * kDeg);
    // Every arc entry still finds its circle's centre from its actual start point.
    for (int e = 1; e < l.count; ++e) {
        if (l.code[e] / 16 < 3 || l.code[e] == 28)
            continue;
        EXPECT_NEAR(l.x[e - 1] - l.vx[e], 0.0, 0.05) << e;
        EXPECT_NEAR(l.y[e - 1] - l.vy[e], 0.0, 0.05) << e;
        EXPECT_NEAR(std::hypot(l.x[e], l.y[e]), 1000.0, 0.05) << e;
    }
    // The loop is closed on X.
    EXPECT_EQ(l.x[5], l.x[10]);
    EXPECT_EQ(l.y[5], l.y[10]);
}

TEST(OffsetArcList, StrayPiecesGo)
{
    // Three pieces: a wide and a narrow counter-clockwise square and a clockwise one.
    auto three = []() {
        OffsetArcList l;
        offset_arc_list_init(&l, 100);
        auto sq = [&](float x0, float s, bool ccw) {
            const float cx[5] = {x0, x0 + s, x0 + s, x0, x0};
            const float cy[5] = {0, 0, s, s, 0};
            for (int k = 0; k < 5; ++k) {
                const int i = ccw ? k : (4 - k) % 4;  // clockwise: the same corners backwards
                l.code[l.count] = k == 0 ? 28 : 45;
                l.x[l.count] = cx[i];
                l.y[l.count] = cy[i];
                ++l.count;
            }
        };
        sq(0, 100, true);
        sq(200, 300, true);
        sq(600, 8, false);
        return l;
    };
    auto starts = [](const OffsetArcList& l) {
        std::vector<float> v;
        for (int e = 0; e < l.count; ++e)
            if (l.code[e] == 28)
                v.push_back(l.x[e]);
        return v;
    };
    contour_common.offset_sign = 1.0f;
    // Grown: of the counter-clockwise pieces only the widest stays; the clockwise one stays.
    OffsetArcList g = three();
    int st = -1;
    remove_stray_offset_contours(&g, 3, 1.0f, 1.0f, 1000, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(starts(g), (std::vector<float>{200, 600}));
    // Shrunk: pieces of the other sense or below an area of 100 go.
    OffsetArcList s = three();
    remove_stray_offset_contours(&s, 3, 1.0f, -1.0f, 1000, &st);
    EXPECT_EQ(starts(s), (std::vector<float>{0, 200}));
    // A piece that is not closed gives status 1, also where a closed piece follows it.
    OffsetArcList o = three();
    o.x[4] += 5.0f;
    remove_stray_offset_contours(&o, 3, 1.0f, 1.0f, 1000, &st);
    EXPECT_EQ(st, 1);
    // More pieces than the limit: nothing changes, status 2.
    OffsetArcList m = three();
    remove_stray_offset_contours(&m, 3, 1.0f, 1.0f, 2, &st);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(m.count, 15);

    // Grown from a contour (the source, the whole outline here) with a part inside the narrow
    // piece, away from its sides and outside the wide one: the narrow piece holds that part
    // and stays, unless the source crosses itself (the offsets of other contours may cover the
    // piece then), the part lies on its sides (a corner on a swallowtail of the offset) or
    // under the wide piece. The clockwise piece beside the pieces kept holds ink of none and
    // goes (a swallowtail thrown out across a side), unless it holds a point of the source (a
    // lobe drawn inside out) or is smaller than the contouring keeps (the merge and the
    // finish of the offsets drop such loops); inside the wide piece it stays (a counter).
    contour_common.offset_x = 10.0f;
    struct Case {
        const char* name;
        std::vector<std::array<float, 2>> source;
        float dx, dy;  // the narrow piece moved by
        std::vector<float> kept;
        float cw_dx = 0, cw_dy = 0;  // the clockwise piece moved by
        float area_limit = 50;       // the least area the contouring keeps
    };
    const std::vector<Case> cases = {
        {"a part inside", {{50, 50}, {350, 40}, {350, 60}, {50, 50}}, 0, 0, {0, 200}},
        {"crossing itself", {{50, 50}, {350, 40}, {350, 60}, {300, 30}, {50, 50}}, 0, 0, {200}},
        {"on the sides", {{100, 50}, {350, 40}, {350, 60}, {100, 50}}, 0, 0, {200}},
        {"under the wide piece", {{300, 150}, {350, 40}, {350, 60}, {300, 150}}, 250, 100,
         {200}},
        {"a part inside the clockwise piece",
         {{50, 50}, {350, 40}, {604, 4}, {350, 60}, {50, 50}}, 0, 0, {0, 200, 600}},
        {"the clockwise piece inside the wide one", {{50, 50}, {350, 40}, {350, 60}, {50, 50}},
         0, 0, {0, 200, 300}, -300, 100},
        {"the clockwise piece smaller than kept", {{50, 50}, {350, 40}, {350, 60}, {50, 50}}, 0,
         0, {0, 200, 600}, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> sl(c.source.size(), 13);
        std::vector<float> sx, sy;
        for (const auto& p : c.source) {
            sx.push_back(p[0]);
            sy.push_back(p[1]);
        }
        sl[0] = 12;
        offset_source_contour source;
        set_offset_source_outline(&source, static_cast<int>(sl.size()), sl.data(), sx.data(),
                                  sy.data());
        set_offset_source_contour(&source, sl.data(), sx.data(), sy.data(), 1,
                                  static_cast<int>(sl.size()));
        contour_common.area_limit = c.area_limit;
        OffsetArcList k = three();
        for (int e = 0; e < 5; ++e) {
            k.x[e] += c.dx;
            k.y[e] += c.dy;
            k.x[10 + e] += c.cw_dx;
            k.y[10 + e] += c.cw_dy;
        }
        remove_stray_offset_contours(&k, 3, 1.0f, 1.0f, 1000, &st, &source);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(starts(k), c.kept);
    }
    contour_common = contouring_settings{};
}

TEST(OffsetArcList, RebuildSplitsAFoldedContour)
{
    // A grown contour that folds over itself (a figure eight of corners) comes back as two
    // closed contours of points, each starting with label 12, in place of the one.
    contour_common = contouring_settings{};
    contour_common.offset_sign = 1.0f;
    const int cap = 200;
    std::vector<int16_t> lab(cap);
    std::vector<float> x(cap), y(cap);
    std::vector<std::vector<float>> w(9, std::vector<float>(cap));
    float* work[9];
    for (int k = 0; k < 9; ++k)
        work[k] = w[k].data();
    const float px[5] = {0, 200, 200, 0, 0}, py[5] = {0, 100, 0, 100, 0};
    int n = 0;
    for (int k = 0; k < 5; ++k, ++n) {
        lab[n] = k == 0 ? 12 : 13;
        x[n] = px[k];
        y[n] = py[k];
    }
    // A second contour after it must stay intact behind the rebuilt one.
    const float sx[5] = {500, 600, 600, 500, 500}, sy[5] = {0, 0, 100, 100, 0};
    for (int k = 0; k < 5; ++k, ++n) {
        lab[n] = k == 0 ? 12 : 13;
        x[n] = sx[k];
        y[n] = sy[k];
    }
    int last = 5, pieces = 0, st = -1;
    rebuild_offset_contour(cap, &n, lab.data(), x.data(), y.data(), work, 1, &last, 1.0f, 0,
                           &pieces, &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(last, 8);  // two triangles of 3 corners and a closing point each
    int starts = 0;
    for (int p = 1; p <= last; ++p)
        starts += lab[p - 1] == 12;
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(n, last + 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(x[last + k], sx[k]);
        EXPECT_EQ(y[last + k], sy[k]);
    }
    // No room for the pieces: status, the outline unchanged.
    n = 0;
    for (int k = 0; k < 5; ++k, ++n) {
        lab[n] = k == 0 ? 12 : 13;
        x[n] = px[k];
        y[n] = py[k];
    }
    const std::vector<int16_t> lab0(lab.begin(), lab.begin() + 5);
    const std::vector<float> x0(x.begin(), x.begin() + 5);
    last = 5;
    rebuild_offset_contour(7, &n, lab.data(), x.data(), y.data(), work, 1, &last, 1.0f, 0,
                           &pieces, &st);
    EXPECT_NE(st, 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(std::vector<int16_t>(lab.begin(), lab.begin() + 5), lab0);
    EXPECT_EQ(std::vector<float>(x.begin(), x.begin() + 5), x0);
    contour_common = contouring_settings{};
}

namespace {

// The loop cutter's scan with none of its shortcuts (entry boxes, blocks of boxes, the reach
// of the entries' starts): every earlier entry is tried against every later one.
void cut_every_pair(OffsetArcList* l, int first, int* last, int* loops, int* status)
{
    *status = 0;
    *loops = 0;
    if (*last - first < 4)
        return;
    auto within = [](float ax, float ay, float bx, float by, float tol) {
        return std::fabs(ax - bx) <= tol && std::fabs(ay - by) <= tol;
    };
    float prev_x = 0.0f, prev_y = 0.0f;
    long steps = 0;
    const long max_steps = 4L * l->capacity + 1000;
    int a = first + 2;
    while (a + 1 <= *last && steps++ < max_steps) {
        bool cut = false;
        for (int b = (a + 1 == *last) ? first + 1 : first; b <= a - 2 && !cut; ++b) {
            float cx = prev_x, cy = prev_y;
            if (arc_entries_intersect(*l, b, b + 1, a, a + 1, &cx, &cy) != 0)
                continue;
            if (b + 1 == a - 1 && within(l->x[a - 2], l->y[a - 2], l->x[a - 1], l->y[a - 1], 1.5f))
                continue;
            if (a + 1 == *last && b == first + 1 &&
                within(l->x[first - 1], l->y[first - 1], l->x[b - 1], l->y[b - 1], 1.5f))
                continue;
            if (within(cx, cy, prev_x, prev_y, 1.0f))
                continue;
            cut_arc_list_loop(l, b, b + 1, a, a + 1, cx, cy, first, last, status);
            if (*status != 0)
                return;
            prev_x = cx;
            prev_y = cy;
            ++*loops;
            a = std::max(b - 1, first + 1) + 1;
            cut = true;
        }
        if (cut) {
            if (*last - first <= 3)
                return;
            continue;
        }
        ++a;
    }
}

// A random closed contour that wanders and so crosses itself: corners and (with the given
// share) curve points, steps of a few units to a thousand, near the origin or far from it,
// tangents within bend / 2 radians of the heading. Also sets the contouring tolerance for
// the round (0, 0.1 or 2 units).
Pts wandering_contour(std::mt19937& rng, int round, double curve_share, double bend)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    contour_common = contouring_settings{};
    contour_common.contour_tolerance = round % 3 == 0 ? 0.0f : round % 3 == 1 ? 0.1f : 2.0f;
    const double scale = round % 4 == 0 ? 5.0 : round % 4 == 1 ? 100.0 : 1000.0;
    const double shift = round % 5 == 0 ? 250000.0 : 0.0;
    const int m = 6 + static_cast<int>(unit(rng) * 30);
    Pts p;
    double ang = unit(rng) * 2 * kPiD;
    double px = shift, py = shift;
    for (int i = 0; i <= m; ++i) {
        const bool closing = i == m;
        const float qx = closing ? p.x[0] : float(px), qy = closing ? p.y[0] : float(py);
        const int16_t kind = i == 0 ? 12 : closing ? 13 : unit(rng) < curve_share ? 14 : 13;
        const double ta = ang + bend * (unit(rng) - 0.5);
        p.add(kind, qx, qy, float(std::cos(ta)), float(std::sin(ta)));
        ang += (unit(rng) - 0.5) * 3.0;
        const double step = scale * (0.05 + unit(rng));
        px += step * std::cos(ang);
        py += step * std::sin(ang);
    }
    return p;
}

} // namespace

// The shortcuts of the loop cutter drop no crossing it would cut: on random tangled contours
// of corners and curve points (arcs and lines, long and short entries, near the origin and far
// from it) it cuts exactly where trying every pair cuts, to the bit.
TEST(OffsetArcList, ShortcutsOfTheLoopCutterDropNoCrossing)
{
    std::mt19937 rng(11);
    int cuts = 0;
    for (int round = 0; round < 400; ++round) {
        const Pts p = wandering_contour(rng, round, 0.5, 1.0);
        OffsetArcList fast = arcs_of(p, 2000);
        ASSERT_FALSE(HasFailure()) << round;
        OffsetArcList slow = fast;
        int last_fast = fast.count, last_slow = slow.count, loops_fast = -1, loops_slow = -1;
        int st_fast = -1, st_slow = -1;
        reset_offset_loop_state();
        cut_contour_loops(&fast, 1, &last_fast, &loops_fast, &st_fast);
        cut_every_pair(&slow, 1, &last_slow, &loops_slow, &st_slow);
        ASSERT_EQ(st_fast, st_slow) << round;
        ASSERT_EQ(loops_fast, loops_slow) << round;
        ASSERT_EQ(last_fast, last_slow) << round;
        ASSERT_EQ(fast.count, slow.count) << round;
        for (int e = 0; e < fast.count; ++e) {
            ASSERT_EQ(fast.code[e], slow.code[e]) << round << " " << e;
            ASSERT_EQ(fast.x[e], slow.x[e]) << round << " " << e;
            ASSERT_EQ(fast.y[e], slow.y[e]) << round << " " << e;
            ASSERT_EQ(fast.r[e], slow.r[e]) << round << " " << e;
        }
        cuts += loops_fast;
    }
    EXPECT_GT(cuts, 400);  // the contours do cross, many times
    contour_common = contouring_settings{};
}

namespace {

// The crossing of two entries as arc_entries_intersect reads it, with none of its shortcuts
// (the reach of the starts, the lenses, the ends of an arc against a straight entry's line):
// the circles and lines cut, and the points the lens check takes.
int entries_cross_plainly(const OffsetArcList& l, int q, int e, int r, int s, float* cx,
                          float* cy)
{
    const float ax = l.x[q - 1], ay = l.y[q - 1], bx = l.x[e - 1], by = l.y[e - 1];
    const float c_x = l.x[r - 1], c_y = l.y[r - 1], dx = l.x[s - 1], dy = l.y[s - 1];
    const bool at_end = (*cx == ax && *cy == ay) || (*cx == bx && *cy == by) ||
                        (*cx == c_x && *cy == c_y) || (*cx == dx && *cy == dy);
    const auto arc = [&](int k) { return l.code[k - 1] / 16 >= 3; };
    const bool arc1 = !at_end && arc(e), arc2 = !at_end && arc(s);
    if (!arc1 && !arc2) {
        float xs = 0, ys = 0;
        int code = 0;
        segments_intersect_ends(ax, ay, bx, by, c_x, c_y, dx, dy, &xs, &ys, &code);
        if (code <= 1)
            return 1;
        *cx = xs;
        *cy = ys;
        return 0;
    }
    // The centre of the circle of arc entry k.
    const auto centre = [&](int k, float* ox, float* oy) {
        *ox = k >= 2 ? l.x[k - 2] - l.vx[k - 1] : 0.0f;
        *oy = k >= 2 ? l.y[k - 2] - l.vy[k - 1] : 0.0f;
    };
    float e1x = 0, e1y = 0, e2x = 0, e2y = 0, ox = 0, oy = 0;
    int st = 0;
    if (arc1 != arc2) {
        const int k = arc1 ? e : s;
        centre(k, &ox, &oy);
        if (arc1)
            circle_line_intersection(ox, oy, l.r[k - 1], c_x, c_y, dx, dy, &e1x, &e1y, &e2x,
                                     &e2y, &st);
        else
            circle_line_intersection(ox, oy, l.r[k - 1], ax, ay, bx, by, &e1x, &e1y, &e2x,
                                     &e2y, &st);
        if (st <= 0)
            return 1;
    } else {
        float px = 0, py = 0;
        centre(e, &ox, &oy);
        centre(s, &px, &py);
        circle_intersection(ox, oy, l.r[e - 1], l.code[e - 1] / 16 == 3 ? -1 : 1, px, py,
                            l.r[s - 1], &e1x, &e1y, &e2x, &e2y, &st);
        if (st != 2)
            return 1;
    }
    float px = 0, py = 0;
    if (lens_candidate_check(ax, ay, bx, by, c_x, c_y, dx, dy, e1x, e1y, e2x, e2y, &px, &py) != 0)
        return 1;
    *cx = px;
    *cy = py;
    return 0;
}

} // namespace

// The shortcuts of the crossing of two entries drop no crossing: on random tangled contours
// (arcs and lines, long and short, nearly straight arcs of huge circles, near the origin and
// far from it, at several tolerances) every pair of entries crosses where the plain reading
// finds a crossing, at the same point, and nowhere else.
TEST(OffsetArcList, EntryCrossingShortcutsDropNoCrossing)
{
    std::mt19937 rng(5);
    int found = 0, arc_line = 0;
    for (int round = 0; round < 300; ++round) {
        // Tangents close to the chords make arcs of huge circles.
        const Pts p = wandering_contour(rng, round, 0.6, round % 7 == 0 ? 1e-4 : 1.0);
        const OffsetArcList l = arcs_of(p, 2000);
        ASSERT_FALSE(HasFailure()) << round;
        for (int a = 3; a + 1 <= l.count; ++a)
            for (int b = 1; b <= a - 2; ++b) {
                float fx = 0, fy = 0, sx = 0, sy = 0;
                const int fast = arc_entries_intersect(l, b, b + 1, a, a + 1, &fx, &fy);
                const int plain = entries_cross_plainly(l, b, b + 1, a, a + 1, &sx, &sy);
                ASSERT_EQ(fast, plain) << round << " " << b << " " << a;
                if (fast == 0) {
                    ASSERT_EQ(fx, sx) << round << " " << b << " " << a;
                    ASSERT_EQ(fy, sy) << round << " " << b << " " << a;
                    ++found;
                    arc_line += (l.code[b] / 16 >= 3) != (l.code[a] / 16 >= 3);
                }
            }
    }
    EXPECT_GT(found, 1000);  // the contours do cross, many times
    EXPECT_GT(arc_line, 300);
    contour_common = contouring_settings{};
}
