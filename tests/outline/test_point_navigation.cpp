// Stepping along closed contours and the nearest-point search.
#include <gtest/gtest.h>

#include <string>

#include "outline/point_navigation.h"

namespace {

TEST(PointNavigation, NextindWrapsThroughTheClosingPoint)
{
    // Contour 1..5: 4 distinct points, 5 repeats 1.
    const int forward[] = {2, 3, 4, 5, 2};
    // Index 1 never comes back in either direction, as 5 stands for the same point: 5 steps
    // forward to 2, 2 steps back to 5 and 1 steps back to 4.
    const int backward[] = {4, 5, 2, 3, 4};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(nextind(1, 5, 1, i), forward[i - 1]) << i;
        EXPECT_EQ(nextind(1, 5, -1, i), backward[i - 1]) << i;
    }
    EXPECT_EQ(nextind(3, 3, 1, 3), 3);
    // Both bad calls return the last index, 5, and print a message; the capture lets the test
    // compare the text.
    testing::internal::CaptureStdout();
    EXPECT_EQ(nextind(1, 5, 1, 7), 5);
    EXPECT_EQ(nextind(1, 5, 2, 3), 5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "nextind bad index 7 1 5\nnextind bad function switch 2\n");
}

TEST(PointNavigation, NearestPointHasNoDistanceLimit)
{
    const float x[] = {40000.0f, 0.0f, 40003.0f, 40000.0f};
    const float y[] = {0.0f, 40000.0f, 4.0f, 0.0f};
    float dist = 0.0f;
    EXPECT_EQ(nearest_point_p(0.0f, 0.0f, x, y, 4, &dist), 0);  // first of equal distances
    EXPECT_EQ(dist, 40000.0f);
    // Index 0 is 4 away and index 2 only 3, so the later point wins.
    EXPECT_EQ(nearest_point_p(40000.0f, 4.0f, x, y, 4, &dist), 2);
    EXPECT_EQ(dist, 3.0f);
    EXPECT_EQ(nearest_point_p(0.0f, 0.0f, x, y, 0, &dist), -1);
    EXPECT_EQ(dist, -1.0f);
}

}  // namespace
