#include <gtest/gtest.h>

#include <cmath>

#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

TEST(SectionHelpers, PointDistanceAndSamePoint)
{
    float d = 0;
    point_distance(1, 2, 4, 6, &d);
    EXPECT_EQ(d, 5.0f);
    float x[3] = {1, 1, NAN}, y[3] = {2, 2, NAN};
    EXPECT_EQ(same_point(x, y, 0, 1), 1);
    EXPECT_EQ(same_point(x, y, 0, 2), 0);
    EXPECT_EQ(same_point(x, y, 2, 2), 0);
}

TEST(SectionHelpers, SectionExtremes)
{
    // A bump whose top (t = 0.5, y = 75) lies well off both legs.
    float x[4] = {0, 0, 100, 100}, y[4] = {0, 100, 100, 0};
    float t, px, py;
    int flag = 0;
    bezier_y_extremum(x, y, &t, &px, &py, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_NEAR(t, 0.5f, 1e-6);
    EXPECT_NEAR(px, 50, 1e-4);
    EXPECT_NEAR(py, 75, 1e-4);
    // x runs monotonically: no x extreme.
    bezier_x_extremum(x, y, &t, &px, &py, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(t, 0.0f);
    // An extreme closer than 2 units to a leg line is not reported.
    float fx[4] = {0, 30, 70, 100}, fy[4] = {0, 2, 2, 0};
    bezier_y_extremum(fx, fy, &t, &px, &py, &flag);
    EXPECT_EQ(flag, 0);
}

TEST(SectionHelpers, HalvesOfOneCubicMergeAndDeviateLittle)
{
    float px[4] = {0, 40, 120, 160}, py[4] = {0, 90, 90, 0};
    auto mid = [](float a, float b) { return (a + b) / 2; };
    float ax = mid(px[0], px[1]), bx = mid(px[1], px[2]), cx = mid(px[2], px[3]);
    float ay = mid(py[0], py[1]), by = mid(py[1], py[2]), cy = mid(py[2], py[3]);
    float dx = mid(ax, bx), ex = mid(bx, cx), fx = mid(dx, ex);
    float dy = mid(ay, by), ey = mid(by, cy), fy = mid(dy, ey);
    float x[7] = {px[0], ax, dx, fx, ex, cx, px[3]}, y[7] = {py[0], ay, dy, fy, ey, cy, py[3]};
    float sx[4], sy[4];
    int status = -1;
    merge_cubic_sections(x, y, sx, sy, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sx[0], 0.0f);
    EXPECT_EQ(sx[3], 160.0f);
    // Same end tangents.
    EXPECT_NEAR(std::atan2(sy[1] - sy[0], sx[1] - sx[0]), std::atan2(90.0, 40.0), 1e-5);
    EXPECT_NEAR(std::atan2(sy[3] - sy[2], sx[3] - sx[2]), std::atan2(-90.0, 40.0), 1e-5);
    int which = -1;
    float t = -1, dev = -5;
    section_pair_deviation(x, y, px, py, &which, &t, &dev);
    EXPECT_LT(dev, 0.05f);
    EXPECT_GE(dev, 0.0f);
    // Against a flattened single section the largest deviation is near the
    // top of the curve.
    float qx[4] = {0, 40, 120, 160}, qy[4] = {0, 30, 30, 0};
    section_pair_deviation(x, y, qx, qy, &which, &t, &dev);
    EXPECT_NEAR(dev, 45, 3);
    EXPECT_NEAR(t, 0.5f, 0.1f);

    // A first section that collapses onto its start is dropped.
    float cx2[7] = {0, 0, 0.05f, 0, 50, 100, 100}, cy2[7] = {0, 0, 0, 0, 50, 50, 0};
    merge_cubic_sections(cx2, cy2, sx, sy, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sx[1], 50.0f);
    EXPECT_EQ(sx[2], 100.0f);
}
