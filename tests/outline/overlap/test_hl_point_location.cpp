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
