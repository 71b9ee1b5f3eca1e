// Stepping along closed contours and the nearest-point search.
#include <gtest/gtest.h>

#include "outline/outline_messages_capture.h"

#include <string>

#include "outline/geometry/geometry.h"

namespace {

TEST(PointNavigation, NextindWrapsThroughTheClosingPoint)
{
    // Contour 1..5: 4 distinct points, 5 repeats 1.
    const int forward[] = {2, 3, 4, 5, 2};
    // Entry i - 1 belongs to point i. Index 1 is never a result: a step onto the shared point
    // reports 5, and a step back from either 1 or 5 gives 4.
    const int backward[] = {4, 5, 2, 3, 4};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(nextind(1, 5, 1, i), forward[i - 1]) << i;
        EXPECT_EQ(nextind(1, 5, -1, i), backward[i - 1]) << i;
    }
    // A contour of one point steps onto itself.
    EXPECT_EQ(nextind(3, 3, 1, 3), 3);
    OutlineMessagesCapture messages;
    // A bad index or a bad step is reported as a message and still answered with the contour's
    // last index, so the return value alone does not show the error.
    EXPECT_EQ(nextind(1, 5, 1, 7), 5);
    EXPECT_EQ(nextind(1, 5, 2, 3), 5);
    EXPECT_EQ(messages.take(),
              "nextind bad index 7 1 5\nnextind bad function switch 2\n");
}

TEST(PointNavigation, NearestPointHasNoDistanceLimit)
{
    const float x[] = {40000.0f, 0.0f, 40003.0f, 40000.0f};
    const float y[] = {0.0f, 40000.0f, 4.0f, 0.0f};
    float dist = 0.0f;
    EXPECT_EQ(nearest_point_p(0.0f, 0.0f, x, y, 4, &dist), 0);  // first of equal distances
    EXPECT_EQ(dist, 40000.0f);
    // Point 2 is 3 away, while points 0 and 3 are both 4 away.
    EXPECT_EQ(nearest_point_p(40000.0f, 4.0f, x, y, 4, &dist), 2);
    EXPECT_EQ(dist, 3.0f);
    EXPECT_EQ(nearest_point_p(0.0f, 0.0f, x, y, 0, &dist), -1);
    EXPECT_EQ(dist, -1.0f);
}

TEST(PointNavigation, NextindAtFirstAndLastPointInEitherBase)
{
    // 0-based contour 10..14 of a later contour: the same wrap rules.
    EXPECT_EQ(nextind(10, 14, 1, 10), 11);
    EXPECT_EQ(nextind(10, 14, 1, 14), 11);
    EXPECT_EQ(nextind(10, 14, 1, 13), 14);
    EXPECT_EQ(nextind(10, 14, -1, 10), 13);
    EXPECT_EQ(nextind(10, 14, -1, 14), 13);
    EXPECT_EQ(nextind(10, 14, -1, 11), 14);
    OutlineMessagesCapture messages;
    // An index below the range also falls back to the last one.
    EXPECT_EQ(nextind(10, 14, 1, 9), 14);
    messages.take();
}

TEST(PointNavigation, LocnexAndNearestPoints)
{
    const float x[] = {0, 10, 10, 0, 0, 50, 10};
    const float y[] = {0, 0, 10, 10, 0, 50, 0};
    float dist = 0;
    int index = -5;
    // Equal distances: the lowest index wins (points 1 and 6 coincide).
    locnex_c(0, 6, x, y, 11, 0, &dist, &index);
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(dist, 1);
    // A range at the last point of the arrays, and a one-point range.
    locnex_c(5, 6, x, y, 12, 0, &dist, &index);
    EXPECT_EQ(index, 6);
    locnex_c(5, 5, x, y, 12, 0, &dist, &index);
    EXPECT_EQ(index, 5);
    locnex_c(0, 0, x, y, 0.5f, 0, &dist, &index);
    EXPECT_EQ(index, 0);
    EXPECT_FLOAT_EQ(dist, 0.5f);
    OutlineMessagesCapture messages;
    // A reversed range still writes both outputs, so the caller can test the index for -1.
    locnex_c(4, 3, x, y, 0, 0, &dist, &index);
    EXPECT_EQ(messages.take(), "locnex_c: bad from/to 4/3\n");
    EXPECT_EQ(index, -1);
    EXPECT_FLOAT_EQ(dist, 100000);

    EXPECT_EQ(nearest_point(7, nullptr, x, y, 11, 0, &dist), 1);
    EXPECT_EQ(nearest_point(7, nullptr, x, y, 49, 49, &dist), 5);
    EXPECT_EQ(nearest_point(7, nullptr, x, y, -1, 0, &dist), 0);
    const int32_t marks[] = {0, 0, 1, 0, 0, 0, 1};
    // Point 1 is just as near but unmarked, so 6 wins. In the next call the unmarked point 3 is 1
    // away, yet point 2 is taken at about 10.05, ahead of 6 at about 13.45.
    EXPECT_EQ(nearest_marked_point(marks, 7, nullptr, x, y, 11, 0, &dist), 6);
    EXPECT_EQ(nearest_marked_point(marks, 7, nullptr, x, y, 0, 9, &dist), 2);

    const float fx[] = {40000, 40001};
    const float fy[] = {0, 0};
    // Unlike nearest_point_p, this search has a reach of about 31622.78, the square root of 1e9.
    // Points 40000 away are not found, and the distance then holds that limit, as it does for zero
    // points, so callers must check the index.
    EXPECT_EQ(nearest_point(2, nullptr, fx, fy, 0, 0, &dist), -1);
    EXPECT_NEAR(dist, 31622.78, 0.01);
    EXPECT_EQ(nearest_point_p(0, 0, fx, fy, 2, &dist), 0);
    EXPECT_EQ(nearest_point(0, nullptr, fx, fy, 0, 0, &dist), -1);
    EXPECT_NEAR(dist, 31622.78, 0.01);
}

}  // namespace
