// Lines in slope form: intersection and angle, feet of perpendiculars, angle differences.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SlopeLines, Intersections)
{
    const double horizontal[2] = {7.0, 0.0}, vertical[2] = {3.0, 0.0};
    int16_t k1 = 1, k2 = 2;
    double x = -1, y = -1, angle = -1;
    ASSERT_EQ(intersect_slope_lines(&x, &y, &k1, &k2, horizontal, vertical, &angle), 0);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 7.0);
    EXPECT_DOUBLE_EQ(angle, std::acos(-1.0) / 2);  // from (1, 0) to (0, 1)

    const double l1[2] = {0.0, 1.0}, l2[2] = {5.0, 1.0};  // parallel y = x, y = x + 5
    k2 = 1;
    x = y = -1;
    EXPECT_EQ(intersect_slope_lines(&x, &y, &k1, &k2, l1, l2, &angle), 1);
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(angle, 0.0);
    const double l3[2] = {4.0, -1.0};  // y = 4 - x meets y = x at (2, 2)
    int16_t back = -1;
    ASSERT_EQ(intersect_slope_lines(&x, &y, &k1, &back, l1, l3, &angle), 0);
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
    // Kinds -1 and 1 of one direction are opposite.
    const double l4[2] = {0.0, 0.0}, l5[2] = {1.0, 0.0};
    int16_t fwd = 1, k3 = 2;
    intersect_slope_lines(&x, &y, &back, &k3, l4, l5, &angle);
    int16_t rev = -1;
    double a1 = 0, a2 = 0;
    intersect_slope_lines(&x, &y, &fwd, &k3, l4, l5, &a1);
    intersect_slope_lines(&x, &y, &rev, &k3, l4, l5, &a2);
    EXPECT_NEAR(std::fabs(a1 - a2), std::acos(-1.0), 1e-12);
    int16_t bad = 3;
    EXPECT_EQ(intersect_slope_lines(&x, &y, &bad, &k1, l1, l2, &angle), 1);
    bad = 0;
    EXPECT_EQ(intersect_slope_lines(&x, &y, &k1, &bad, l1, l2, &angle), 1);

    // Feet of (0, 4) on y = x and on y = 0: (2, 2) and (0, 0).
    ASSERT_EQ(midpoint_of_feet(l1, l4, 1, 1, 0.0, 4.0, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
}

TEST(SlopeLines, AngleDifferences)
{
    EXPECT_NEAR(angle_diff_d(0.1, 6.2), 0.1 - 6.2 + 6.283185308, 1e-12);
    EXPECT_NEAR(angle_diff_d(6.2, 0.1), -(0.1 - 6.2 + 6.283185308), 1e-12);
    EXPECT_NEAR(angle_diff_d(1.0, 0.5), 0.5, 1e-15);
    double a = 0;
    vector_angle_i(0, -3, &a);
    EXPECT_DOUBLE_EQ(a, -std::acos(-1.0) / 2);
}
