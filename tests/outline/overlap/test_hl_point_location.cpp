// Point location in working-set contours of lines and arcs.
#include "hl_test_shapes.h"

#include <gtest/gtest.h>

using namespace tov;
using namespace hltest;

namespace {

int locate(const HlContourSet &s, float x, float y, int n = 1) {
    int loc = 99;
    locate_point_in_contour(s, x, y, n, loc);
    return loc;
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
