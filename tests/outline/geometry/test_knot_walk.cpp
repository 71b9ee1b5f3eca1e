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
