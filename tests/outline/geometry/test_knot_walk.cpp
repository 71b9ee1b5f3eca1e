// Walks along knot polylines and the end directions of traced elements.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Knots along the given points; each knot holds the direction and length of its arriving step.
std::vector<VeKnot> knots(const std::vector<std::pair<int, int>>& pts)
{
    std::vector<VeKnot> k;
    for (size_t i = 0; i < pts.size(); ++i) {
        VeKnot v{pts[i].first, pts[i].second, 0.0, 0.0, 0.0};
        if (i > 0) {
            const double dx = pts[i].first - pts[i - 1].first, dy = pts[i].second - pts[i - 1].second;
            v.angle = std::atan2(dy, dx);
            v.length = std::hypot(dx, dy);
        }
        k.push_back(v);
    }
    return k;
}

struct WalkStateGuard {
    ~WalkStateGuard() { knot_walk_state_reset(); }
};

} // namespace

TEST(KnotWalk, WalksAlongThePolyline)
{
    WalkStateGuard guard;
    std::vector<VeKnot> k = knots({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}});
    KnotWalkState& s = knot_walk_state();
    s.knot_first = &k[0];
    s.knot_second = &k[1];
    s.knot_last = &k[4];
    VeKnotPos np{};
    double nx = 0, ny = 0, reached = 0;
    // Within the current step: interpolated there.
    walk_polyline(0, VeKnotPos{&k[4], 0}, VeKnotPos{&k[1], 0}, 10, 0, 4, &np, &nx, &ny, &reached);
    EXPECT_EQ(np.knot, &k[2]);
    EXPECT_DOUBLE_EQ(np.offset, 6.0);
    EXPECT_DOUBLE_EQ(nx, 14.0);
    EXPECT_DOUBLE_EQ(reached, 1.0);
    // Round the corner: the straight distance 15 from (10, 0) reaches (20, 11.18).
    walk_polyline(0, VeKnotPos{&k[4], 0}, VeKnotPos{&k[1], 0}, 10, 0, 15, &np, &nx, &ny,
                  &reached);
    EXPECT_NEAR(nx, 20.0, 1e-9);
    EXPECT_NEAR(ny, std::sqrt(125.0), 1e-9);
    EXPECT_EQ(np.knot, &k[4]);
    EXPECT_DOUBLE_EQ(reached, 1.0);
    // Backward past the start: the walk ends at the limit with a part of the distance.
    walk_polyline(0, VeKnotPos{&k[0], 0}, VeKnotPos{&k[1], 0}, 10, 0, -30, &np, &nx, &ny,
                  &reached);
    EXPECT_DOUBLE_EQ(nx, 0.0);
    EXPECT_DOUBLE_EQ(ny, 0.0);
    EXPECT_NEAR(reached, 10.0 / 30.0, 1e-12);
}

TEST(KnotWalk, ElementDirections)
{
    WalkStateGuard guard;
    std::vector<VeKnot> k = knots({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 5}});
    TraceElement second{1, &k[5], nullptr};
    TraceElement curve{3, &k[0], &second};
    KnotWalkState& s = knot_walk_state();
    s.knot_first = &k[0];
    s.knot_second = &k[1];
    s.knot_last = &k[6];
    s.last_element = &second;
    s.walk_length = -3.0;
    double a = 0;
    // A straight curve element along +x: both ends point back along -x.
    trace_element_direction(&curve, 1, &a);
    EXPECT_NEAR(std::fabs(a), kPi, 1e-12);
    trace_element_direction(&curve, 0, &a);
    EXPECT_NEAR(std::fabs(a), kPi, 1e-12);
    // Any other element: from its last to its first point.
    trace_element_direction(&second, 1, &a);
    EXPECT_NEAR(a, -kPi / 2, 1e-12);
    // A degenerate element gives the stored angle of the chosen end.
    std::vector<VeKnot> same = knots({{7, 7}, {7, 7}, {7, 7}});
    same[0].angle = 0.25;
    same[2].angle = 0.75;
    s.knot_first = &same[0];
    s.knot_second = &same[1];
    s.knot_last = &same[2];
    TraceElement dot{3, &same[0], nullptr};
    trace_element_direction(&dot, 1, &a);
    EXPECT_DOUBLE_EQ(a, 0.75);
    trace_element_direction(&dot, 2, &a);
    EXPECT_DOUBLE_EQ(a, 0.25);
    // The two primitives.
    double v = 0;
    EXPECT_EQ(vector_angle(0, -2, &v), 0);
    EXPECT_DOUBLE_EQ(v, -kPi / 2);
    float x = 9, y = 9;
    EXPECT_EQ(ray_line_intersection(0, 5, 1, 0, -1, 1, &x, &y), 1);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    x = y = 9;
    EXPECT_EQ(ray_line_intersection(0, 5, 1, 0, 1, 1, &x, &y), 0);  // the other side
    EXPECT_EQ(ray_line_intersection(0, 0, 1, 0, 1, 1, &x, &y), 0);  // h = 0
    EXPECT_EQ(x, 9.0f);
}

TEST(ParabolaFit, CoefficientsVarianceAndCounts)
{
    // Points on v = 1 + 2 (u - m) + 3 (u - m)^2 give the coefficients back
    // with no residual.
    double x[6], y[6];
    for (int i = 0; i < 6; ++i) {
        x[i] = i;
        const double u = i - 2.5;
        y[i] = 1.0 + 2.0 * u + 3.0 * u * u;
    }
    double mean = 0, variance = -1, c[3] = {0, 0, 0};
    int16_t changes = -1, turns = -1;
    ASSERT_EQ(parabola_fit(x, y, &mean, 6, &variance, c, &changes, &turns), 0);
    EXPECT_DOUBLE_EQ(mean, 2.5);
    EXPECT_NEAR(c[0], 1.0, 1e-12);
    EXPECT_NEAR(c[1], 2.0, 1e-12);
    EXPECT_NEAR(c[2], 3.0, 1e-12);
    EXPECT_NEAR(variance, 0.0, 1e-20);
    EXPECT_EQ(turns, 1);  // down, then up

    // Four points: the residual sum is divided by 1; residuals 0.2, -0.6,
    // 0.6, -0.2 change sign three times, the y steps turn twice.
    const double x4[4] = {0, 1, 2, 3}, y4[4] = {0, 1, 0, 1};
    ASSERT_EQ(parabola_fit(x4, y4, &mean, 4, &variance, c, &changes, &turns), 0);
    EXPECT_NEAR(c[0], 0.5, 1e-12);
    EXPECT_NEAR(c[1], 0.2, 1e-12);
    EXPECT_NEAR(c[2], 0.0, 1e-12);
    EXPECT_NEAR(variance, 0.8, 1e-12);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(turns, 2);

    // Three points fail with variance 0; equal abscissae leave no
    // determinant (the mean is still written).
    variance = 5;
    EXPECT_EQ(parabola_fit(x4, y4, &mean, 3, &variance, c, &changes, &turns), 1);
    EXPECT_EQ(variance, 0.0);
    const double same[5] = {2, 2, 2, 2, 2};
    EXPECT_EQ(parabola_fit(same, y, &mean, 5, &variance, c, &changes, &turns), 1);
    EXPECT_EQ(mean, 2.0);
}

TEST(KnotWalk, TangentLinesOfStraightAndCurvedRuns)
{
    WalkStateGuard guard;
    KnotWalkState& s = knot_walk_state();
    s.ve_width = 4.0;
    s.ve_depth = 1.0;

    struct Case {
        std::vector<std::pair<int, int>> pts;
        int16_t code;  // for both kinds: the direction of travel
        double a, b;
    };
    std::vector<std::pair<int, int>> up, left, down;
    for (int i = 0; i <= 12; ++i) {
        up.push_back({i, 2 * i + 1});          // y = 1 + 2x, towards larger x
        left.push_back({30 - 3 * i, 7 - i});   // y = -3 + x/3, towards smaller x
        down.push_back({5, 40 - 2 * i});       // x = 5, downwards
    }
    const Case cases[] = {{up, 1, 1.0, 2.0}, {left, -1, -3.0, 1.0 / 3.0}, {down, -2, 5.0, 0.0}};
    for (const Case& c : cases) {
        std::vector<VeKnot> k = knots(c.pts);
        s.knot_first = &k[0];
        s.knot_second = &k[1];
        for (int16_t kind : {1, 2}) {
            int16_t code = 0;
            double line[2] = {9, 9}, error = -1;
            EXPECT_EQ(knot_tangent_line(&k[2], &k[11], 40.0, kind, &code, line, &error), 0);
            EXPECT_EQ(code, c.code) << kind;
            EXPECT_NEAR(line[0], c.a, 1e-9) << kind;
            EXPECT_NEAR(line[1], c.b, 1e-9) << kind;
            EXPECT_NEAR(error, 0.0, 1e-12) << kind;
        }
    }

    // A step at the knot as long as the sampling step gives that step's line.
    s.ve_width = 2.0;
    std::vector<VeKnot> k = knots(up);
    s.knot_first = &k[0];
    int16_t code = 0;
    double line[2] = {0, 0}, error = -1;
    EXPECT_EQ(knot_tangent_line(&k[2], &k[11], 40.0, 1, &code, line, &error), 0);
    EXPECT_EQ(code, 1);
    EXPECT_NEAR(line[1], 2.0, 1e-12);
    EXPECT_EQ(error, 0.0);

    // On a circle the end tangents are perpendicular to the radius: a
    // quarter circle of radius 400 from (400, 0) to (0, 400), counter-clockwise.
    std::vector<std::pair<int, int>> arc;
    for (int i = 0; i <= 200; ++i) {
        const double t = kPi / 2 * i / 200;
        arc.push_back({static_cast<int>(std::lround(400 * std::cos(t))),
                       static_cast<int>(std::lround(400 * std::sin(t)))});
    }
    std::vector<VeKnot> ka = knots(arc);
    s.knot_first = &ka[0];
    s.knot_second = &ka[1];
    s.ve_width = 8.0;
    s.ve_depth = 2.0;
    // The unit direction of travel of a line.
    auto direction = [](int16_t c, const double l[2], double* dx, double* dy) {
        const double sg = c < 0 ? -1.0 : 1.0;
        *dx = std::abs(c) == 1 ? sg : 0.0;
        *dy = std::abs(c) == 1 ? sg * l[1] : sg;
        const double n = std::hypot(*dx, *dy);
        *dx /= n;
        *dy /= n;
    };
    // Forward at the start: upwards near (400, 0).
    EXPECT_EQ(knot_tangent_line(&ka[1], &ka[200], 1000.0, 2, &code, line, &error), 0);
    double dx = 0, dy = 0;
    direction(code, line, &dx, &dy);
    EXPECT_GT(dy, 0.999);
    EXPECT_LE(error, 2.0);
    // Back from the end: towards smaller x near (0, 400).
    EXPECT_EQ(knot_tangent_line(&ka[1], &ka[200], 1000.0, 1, &code, line, &error), 0);
    EXPECT_EQ(code, -1);
    EXPECT_LT(std::fabs(line[1]), 0.1);
    EXPECT_NEAR(line[0], 400.0, 1.0);
}
