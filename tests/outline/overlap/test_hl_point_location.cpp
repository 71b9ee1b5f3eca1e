// Point location in working-set contours of lines and arcs.
#include "hl_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using namespace tov;
using namespace hltest;

namespace {

int locate(const HlContourSet &s, float x, float y, int n = 1) {
    int loc = 99;
    locate_point_in_contour(s, x, y, n, loc);
    return loc;
}

// Whether hl_segment_within_reach gives what hl_nearest_on_segment's
// distance d gives, for reaches at d, a last place to either side of it,
// a hair to either side and well to either side.
::testing::AssertionResult within_reach_as_nearest(const HlContourSet &s, int i, int j, double px,
                                                   double py, double d) {
    const double reaches[] = {d,
                              std::nextafter(d, 0.0),
                              std::nextafter(d, 1e300),
                              d * (1.0 - 1e-10),
                              d * (1.0 + 1e-10),
                              d - 1e-7,
                              d + 1e-7,
                              0.5 * d,
                              d + 0.5,
                              2.0 * d + 1.0};
    for (const double reach : reaches) {
        if (hl_segment_within_reach(s, i, j, px, py, reach) != (d <= reach))
            return ::testing::AssertionFailure()
                   << "point " << px << " " << py << " distance " << d << " reach " << reach;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(HlPointLocation, SquareAndCorners) {
    HlContourSet s;
    add_rect(s, 0, 0, 10, 10);
    EXPECT_EQ(locate(s, 5, 5), -1);
    EXPECT_EQ(locate(s, 15, 5), 1);
    EXPECT_EQ(locate(s, 5, 15), 1);
    EXPECT_EQ(locate(s, 0, 5), 0);
    EXPECT_EQ(locate(s, 10.04f, 9.96f), 0);
    // A diamond whose corners lie on the ray: each is counted once.
    s.reset();
    add_polygon(s, {{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    EXPECT_EQ(locate(s, 5, 2), -1);
    EXPECT_EQ(locate(s, 5, -2), 1);
    EXPECT_EQ(locate(s, 5, 12), 1);
}

TEST(HlPointLocation, VerticalEdgeOnTheRay) {
    HlContourSet s;
    // The edge (5,20)-(5,10) lies on the ray; the contour goes on to the other side.
    add_polygon(s, {{0, 0}, {10, 0}, {10, 20}, {5, 20}, {5, 10}, {0, 10}});
    EXPECT_EQ(locate(s, 5, 5), -1);
    EXPECT_EQ(locate(s, 5, 25), 1);
    // It returns to the side it came from: no crossing there.
    s.reset();
    add_polygon(s, {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 20}, {0, 20}});
    EXPECT_EQ(locate(s, 5, 5), -1);
    EXPECT_EQ(locate(s, 7, 15), 1);
}

TEST(HlPointLocation, CircleOfArcs) {
    HlContourSet s;
    add_circle(s, 0, 0, 10, 8, 22.5);
    EXPECT_EQ(locate(s, 0, 0), -1);
    EXPECT_EQ(locate(s, 0, 9.9f), -1);
    EXPECT_EQ(locate(s, 0, 9.97f), 0);
    EXPECT_EQ(locate(s, 0, 10.2f), 1);
    EXPECT_EQ(locate(s, 0, -10.2f), 1);
    EXPECT_EQ(locate(s, 7, 7.14f), 0);
    EXPECT_EQ(locate(s, 9.5f, 0), -1);
    EXPECT_EQ(locate(s, 10.5f, 0), 1);
    // Clockwise: the same answers.
    s.reset();
    add_circle(s, 0, 0, -10, 8, 22.5);
    EXPECT_EQ(locate(s, 0, 0), -1);
    EXPECT_EQ(locate(s, 3, -9.3f), -1);
    EXPECT_EQ(locate(s, 0, 10.2f), 1);
    // Two half arcs with their vertices on the vertical through the point.
    s.reset();
    add_circle(s, 0, 0, 10, 2, -90);
    EXPECT_EQ(locate(s, 0, 0), 0);
}

TEST(HlPointLocation, ArcBulgingAcrossTheRay) {
    HlContourSet s;
    // A D shape: an arc from (-1,-4.9) round the right to (-1,4.9), then a line back.
    const float yy = static_cast<float>(std::sqrt(24.0));
    std::vector<float> x = {-1, -1}, y = {-yy, yy}, cx = {0, 0}, cy = {0, 0}, r = {5, 0};
    std::vector<int> kind = {1, 0};
    hl_set_append_contour(s, 2, x.data(), y.data(), kind.data(), cx.data(), cy.data(), r.data(),
                          nullptr);
    EXPECT_EQ(locate(s, 0, 0), -1);
    EXPECT_EQ(locate(s, 0, -10), 1);
    EXPECT_EQ(locate(s, 4, 0), -1);
    EXPECT_EQ(locate(s, 6, 0), 1);
    EXPECT_EQ(locate(s, -2, 0), 1);
}

// A long flat arc (radius 26000, bowing 0.05 into the ink above its chord
// from (0,0) to (100,0)) into a corner where the contour turns back into
// itself, its radius read a hundredth longer than its centre lies from its
// ends (a centre and a radius of a long flat arc kept apart, each rounded):
// a point past the arc's end, within a hundredth of its chord's line and
// inside that circle, lies in the ink beyond the corner. Read as a point of
// the chord, it was given half a turn against the contour's and wound not
// at all (and one past the arc's start, outside, wound against the
// contour). Points between the chord and the arc still lie outside, those
// above the arc inside; drawn the other way round, each winds the other way.
TEST(HlWindingNumber, PointPastAFlatArcsEndOnItsChordsLine) {
    const double R = std::hypot(26000.0, 50.0) + 0.01;
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        // (0,0) -arc-> (100,0), down to (100,-100), round the right and back
        // along the top: the ink lies above the arc and right of x = 100.
        std::vector<float> x = {0, 100, 100, 200, 200, 0}, y = {0, 0, -100, -100, 100, 100};
        std::vector<float> cx(6, 0.f), cy(6, 0.f), r(6, 0.f);
        std::vector<int> kind(6, 0);
        kind[0] = 1;
        cx[0] = 50.f;
        cy[0] = -26000.f;
        r[0] = static_cast<float>(-R);
        if (reversed) {
            // The same sides from (0,0) the other way: the arc last,
            // counter-clockwise.
            x = {0, 0, 200, 200, 100, 100};
            y = {0, 100, 100, -100, -100, 0};
            std::fill(kind.begin(), kind.end(), 0);
            std::fill(r.begin(), r.end(), 0.f);
            kind[5] = 1;
            cx[5] = 50.f;
            cy[5] = -26000.f;
            r[5] = static_cast<float>(R);
        }
        HlContourSet s;
        ASSERT_EQ(hl_set_append_contour(s, 6, x.data(), y.data(), kind.data(), cx.data(),
                                        cy.data(), r.data(), nullptr),
                  0);
        const int turn = reversed ? -1 : 1;
        EXPECT_EQ(hl_winding_number(s, 1, 102.f, 0.004f), turn);
        EXPECT_EQ(hl_winding_number(s, 1, 100.43f, 0.003f), turn);
        EXPECT_EQ(hl_winding_number(s, 1, -2.f, 0.004f), 0);
        EXPECT_EQ(hl_winding_number(s, 1, 50.f, 0.02f), 0);
        EXPECT_EQ(hl_winding_number(s, 1, 50.f, 0.1f), turn);
    }
}

// The windings of a set about many points at once are those read contour by
// contour: a circle of many arcs around a clockwise one inside it and a small
// one apart, asked at points inside, outside, between them and a hair off
// their sides (where reading by runs of segments must fall back).
TEST(HlWindingNumber, ManyPointsAtOnceAsContourByContour) {
    HlContourSet s;
    add_circle(s, 0, 0, 100, 64, 3.0);
    add_circle(s, 0, 0, -40, 48, 10.0);
    add_circle(s, 300, 0, 20, 5, 0.0);
    std::vector<float> px, py;
    for (float gx = -130.f; gx <= 330.f; gx += 9.5f)
        for (float gy = -130.f; gy <= 130.f; gy += 13.f) {
            px.push_back(gx);
            py.push_back(gy);
        }
    for (const float d : {99.999f, 100.001f, 40.0005f, 39.9995f, 60.f}) {
        px.push_back(d);
        py.push_back(0.f);
        px.push_back(0.f);
        py.push_back(-d);
    }
    px.push_back(300.f);
    py.push_back(20.0001f);
    for (const int count : {1, 2, static_cast<int>(px.size())}) {
        SCOPED_TRACE(count);
        std::vector<int> w(static_cast<std::size_t>(count), 7);
        hl_windings_about(s, count, px.data(), py.data(), w.data());
        int inside = 0;
        for (int k = 0; k < count; ++k) {
            int sum = 0;
            for (int c = 1; c <= s.contour_count; ++c)
                sum += hl_winding_number(s, c, px[static_cast<std::size_t>(k)],
                                         py[static_cast<std::size_t>(k)]);
            EXPECT_EQ(w[static_cast<std::size_t>(k)], sum) << px[k] << ' ' << py[k];
            inside += sum != 0;
        }
        if (count > 2) {
            EXPECT_GT(inside, 20);
        }
    }
}

// Contours of many points, whose segments that stay on one side of the
// band are read in runs: the answers of a circle of arcs and of a comb of
// lines, points beside the bulges of arcs whose ends lie off the band and
// points whose ray crosses the contour far from where the walk starts.
TEST(HlPointLocation, ManyPointContours) {
    struct Case {
        float x, y;
        int expected;
    };
    HlContourSet s;
    for (float r : {100.f, -100.f}) {
        s.reset();
        // The arc round the rightmost point, in the middle of the walk, has
        // both ends left of the band about x = 99.93 and bulges into it.
        add_circle(s, 0, 0, r, 64, 182.8125);
        const Case cases[] = {{0, 0, -1},       {99.93f, 0.5f, -1}, {99.97f, 0.5f, 0},
                              {100.2f, 0.5f, 1}, {-99.85f, -3, -1}, {-100.2f, -3, 1},
                              {0.3f, 99.9f, -1}, {0.3f, 100.2f, 1}, {70, -70, -1},
                              {70.7f, -70.7f, 0}, {71, -71, 1},      {150, 0, 1}};
        for (const Case &c : cases)
            EXPECT_EQ(locate(s, c.x, c.y), c.expected) << r << " " << c.x << " " << c.y;
    }
    // A comb: teeth 10 wide, 10 apart and 50 high on a base 0 .. 10 high.
    std::vector<std::pair<float, float>> comb = {{0, 0}, {190, 0}};
    for (int t = 9; t >= 0; --t) {
        const float x0 = 20.f * static_cast<float>(t);
        comb.push_back({x0 + 10, 60});
        comb.push_back({x0, 60});
        if (t > 0) {
            comb.push_back({x0, 10});
            comb.push_back({x0 - 10, 10});
        }
    }
    s.reset();
    add_polygon(s, comb);
    const Case teeth[] = {{5, 30, -1},   {15, 30, 1},         {185, 30, -1}, {175, 30, 1},
                          {95, 5, -1},   {105, 5, -1},        {115, 30, 1},  {105, 30, -1},
                          {135, 61, 1},  {125, 59.97f, 0},    {190, 5, 0},   {95, -1, 1}};
    for (const Case &c : teeth)
        EXPECT_EQ(locate(s, c.x, c.y), c.expected) << c.x << " " << c.y;
}

TEST(HlGeometry, ArcMidpoint) {
    float mx, my;
    arc_midpoint(0, 0, 100, 0, 50, 1, mx, my);
    EXPECT_NEAR(mx, 50.f, 1e-4);
    EXPECT_NEAR(my, -50.f, 1e-4);
    arc_midpoint(0, 0, 100, 0, -50, 11, mx, my);
    EXPECT_NEAR(my, 50.f, 1e-4);
    arc_midpoint(0, 0, 100, 0, 50, 0, mx, my);
    EXPECT_FLOAT_EQ(my, 0.f);
    // No arc over a chord longer than the diameter: the chord midpoint.
    arc_midpoint(0, 0, 100, 0, 10, 1, mx, my);
    EXPECT_FLOAT_EQ(mx, 50.f);
    EXPECT_FLOAT_EQ(my, 0.f);
}

namespace {

// The nearest point of an arc as measured by the angles alone: a point is
// within the arc's sweep where the angle turned from its start to the point
// is no more than that to its end.
double nearest_on_arc_by_angles(double ax, double ay, double bx, double by, double cx, double cy,
                                double sgn, double px, double py, double &nx, double &ny,
                                double &pos) {
    const double two_pi = 6.283185307179586;
    auto turned = [&](double a0, double a) {
        double d = sgn * (a - a0);
        while (d < 0.0) d += two_pi;
        while (d >= two_pi) d -= two_pi;
        return d;
    };
    const double rad = std::hypot(ax - cx, ay - cy);
    const double vx = px - cx, vy = py - cy, vl = std::hypot(vx, vy);
    const double a0 = std::atan2(ay - cy, ax - cx);
    const double sweep = turned(a0, std::atan2(by - cy, bx - cx));
    if (vl > 0.0 && turned(a0, std::atan2(vy, vx)) <= sweep) {
        nx = cx + rad * vx / vl;
        ny = cy + rad * vy / vl;
        pos = std::hypot(nx - ax, ny - ay);
        return std::fabs(vl - rad);
    }
    const double da = std::hypot(px - ax, py - ay), db = std::hypot(px - bx, py - by);
    nx = da <= db ? ax : bx;
    ny = da <= db ? ay : by;
    pos = da <= db ? 0.0 : std::hypot(bx - ax, by - ay);
    return std::min(da, db);
}

} // namespace

// The nearest point of an arc is the one the angles give, to the bit: for
// arcs either way round, of small and nearly full sweeps, and points
// anywhere, on the rays through the arc's ends and their opposites, a hair
// to either side of them, at the ends and at the centre.
TEST(HlGeometry, NearestOnArcAsTheAnglesGiveIt) {
    std::uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    const double sweeps[] = {1e-6, 0.01, 1.0, 3.14159, 3.1416, 5.0, 6.2831, 6.28318};
    for (int round = 0; round < 40; ++round) {
        for (const double sweep : sweeps) {
            for (const float sgn : {1.f, -1.f}) {
                const float cx0 = static_cast<float>(1000.0 * next() - 500.0);
                const float cy0 = static_cast<float>(1000.0 * next() - 500.0);
                const double rad = 0.5 + 300.0 * next(), a = 6.283185307179586 * next();
                const double e = a + sgn * sweep;
                const float xs[] = {static_cast<float>(cx0 + rad * std::cos(a)),
                                    static_cast<float>(cx0 + rad * std::cos(e)), 0.f};
                const float ys[] = {static_cast<float>(cy0 + rad * std::sin(a)),
                                    static_cast<float>(cy0 + rad * std::sin(e)), 0.f};
                const float xc[] = {xs[0], xs[1], xs[0]}, yc[] = {ys[0], ys[1], ys[0]};
                const int kinds[] = {1, 0, 0};
                const float cxs[] = {cx0, 0.f, 0.f}, cys[] = {cy0, 0.f, 0.f};
                const float rs[] = {static_cast<float>(sgn * rad), 0.f, 0.f};
                HlContourSet s;
                const int i = s.point_count;
                ASSERT_EQ(hl_set_append_contour(s, 3, xc, yc, kinds, cxs, cys, rs, nullptr), 0);
                // The arc as the set holds it.
                ASSERT_EQ(hl_kind_unit(s.kind[i]), 1);
                const double ax = s.x[i], ay = s.y[i], bx = s.x[i + 1], by = s.y[i + 1];
                const double cx = s.cx[i], cy = s.cy[i];
                std::vector<std::pair<double, double>> points = {
                    {ax, ay}, {bx, by}, {cx, cy}, {cx + 1e-300, cy}};
                for (const double k : {0.3, 1.0, 2.5, -0.7, -2.0}) {
                    points.push_back({cx + k * (ax - cx), cy + k * (ay - cy)});
                    points.push_back({cx + k * (bx - cx), cy + k * (by - cy)});
                }
                for (const double hair : {1e-12, 1e-9, 1e-7, 1e-5}) {
                    for (const double end : {a, e, a + 3.141592653589793, e + 3.141592653589793}) {
                        for (const double turn : {hair, -hair}) {
                            const double r = rad * (0.5 + next());
                            points.push_back(
                                {cx + r * std::cos(end + turn), cy + r * std::sin(end + turn)});
                        }
                    }
                }
                for (int k = 0; k < 20; ++k)
                    points.push_back({cx + 3.0 * rad * (next() - 0.5) * 2.0,
                                      cy + 3.0 * rad * (next() - 0.5) * 2.0});
                for (const auto &p : points) {
                    double nx, ny, pos, ex, ey, epos;
                    const double d = hl_nearest_on_segment(s, i, i + 1, p.first, p.second, nx, ny, pos);
                    const double ed = nearest_on_arc_by_angles(ax, ay, bx, by, cx, cy, sgn, p.first,
                                                               p.second, ex, ey, epos);
                    ASSERT_EQ(std::memcmp(&d, &ed, sizeof d), 0) << p.first << " " << p.second;
                    ASSERT_EQ(std::memcmp(&nx, &ex, sizeof nx), 0) << p.first << " " << p.second;
                    ASSERT_EQ(std::memcmp(&ny, &ey, sizeof ny), 0) << p.first << " " << p.second;
                    ASSERT_EQ(std::memcmp(&pos, &epos, sizeof pos), 0) << p.first << " " << p.second;
                    ASSERT_TRUE(within_reach_as_nearest(s, i, i + 1, p.first, p.second, d));
                    // Asked without the chord distance: the same distance and point.
                    double qx, qy;
                    const double q = hl_nearest_on_segment(s, i, i + 1, p.first, p.second, qx, qy);
                    ASSERT_EQ(std::memcmp(&q, &d, sizeof q), 0) << p.first << " " << p.second;
                    ASSERT_EQ(std::memcmp(&qx, &nx, sizeof qx), 0) << p.first << " " << p.second;
                    ASSERT_EQ(std::memcmp(&qy, &ny, sizeof qy), 0) << p.first << " " << p.second;
                }
            }
        }
    }
}

// A point within reach of a straight side, or not, as the nearest point of
// the side puts it: points along the side, beyond its ends, off its middle
// and a hair off, for sides of any direction, long and short.
TEST(HlGeometry, StraightSideWithinReachAsTheNearestPointGivesIt) {
    std::uint32_t seed = 777;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    for (int round = 0; round < 200; ++round) {
        const double len = round % 4 == 0 ? 0.01 + next() : 1.0 + 500.0 * next();
        const double a = 6.283185307179586 * next();
        const float x0 = static_cast<float>(1000.0 * next() - 500.0);
        const float y0 = static_cast<float>(1000.0 * next() - 500.0);
        const float x1 = static_cast<float>(x0 + len * std::cos(a));
        const float y1 = static_cast<float>(y0 + len * std::sin(a));
        const float xc[] = {x0, x1, x0}, yc[] = {y0, y1, y0};
        const int kinds[] = {0, 0, 0};
        const float zeros[] = {0.f, 0.f, 0.f};
        HlContourSet s;
        const int i = s.point_count;
        ASSERT_EQ(hl_set_append_contour(s, 3, xc, yc, kinds, zeros, zeros, zeros, nullptr), 0);
        const double ax = s.x[i], ay = s.y[i], bx = s.x[i + 1], by = s.y[i + 1];
        const double nx0 = -(by - ay), ny0 = bx - ax; // a normal, as long as the side
        std::vector<std::pair<double, double>> points = {{ax, ay}, {bx, by}};
        for (const double along : {-0.5, 0.0, 0.3, 0.5, 1.0, 1.7})
            for (const double off : {0.0, 1e-9, 1e-3, 0.25, 1.0, -2.0})
                points.push_back({ax + along * (bx - ax) + off * nx0,
                                  ay + along * (by - ay) + off * ny0});
        for (const auto &p : points) {
            double nx, ny;
            const double d = hl_nearest_on_segment(s, i, i + 1, p.first, p.second, nx, ny);
            ASSERT_TRUE(within_reach_as_nearest(s, i, i + 1, p.first, p.second, d));
        }
    }
}
