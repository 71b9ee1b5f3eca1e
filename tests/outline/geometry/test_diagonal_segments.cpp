// Marking of near-diagonal straight segments.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DiagonalSegments, MarksNearDiagonalsOnly)
{
    // One closed contour: a horizontal, a segment at 44 degrees (marked), a 45-degree one that
    // starts at its marked end, a horizontal, a 60-degree one, a 45-degree one into a curve
    // point, and the closing segments.
    std::vector<int16_t> labels = {12, 13, 13, 13, 15, 15, 14, 13, 13};
    std::vector<float> x = {0, 100, 200, 300, 400, 500, 600, 700, 0};
    std::vector<float> y = {0, 0, 96.57f, 196.57f, 196.57f, 369.77f, 469.77f, 500, 0};
    std::vector<int16_t> khead(200);
    ASSERT_EQ(fkhvdx(labels.data(), x.data(), y.data(), 9, khead.data(), 200, nullptr), 0);
    mark_diagonal_segments(labels.data(), x.data(), y.data(), khead.data(), 2.0f);
    // 2->3 runs at about 44 degrees: both ends marked, and 3 does not start the next pair.
    EXPECT_EQ(labels, (std::vector<int16_t>{12, 1013, 1013, 13, 15, 15, 14, 13, 13}));

    // A 40-degree step qualifies with a tolerance of 6 degrees; a second pass leaves the
    // marked labels as they are.
    std::vector<int16_t> l2 = {12, 13, 15, 13};
    std::vector<float> x2 = {0, 100, 219.18f, 0}, y2 = {0, 0, 100, 0};
    ASSERT_EQ(fkhvdx(l2.data(), x2.data(), y2.data(), 4, khead.data(), 200, nullptr), 0);
    mark_diagonal_segments(l2.data(), x2.data(), y2.data(), khead.data(), 6.0f);
    EXPECT_EQ(l2, (std::vector<int16_t>{12, 1013, 1015, 13}));
    mark_diagonal_segments(l2.data(), x2.data(), y2.data(), khead.data(), 6.0f);
    EXPECT_EQ(l2, (std::vector<int16_t>{12, 1013, 1015, 13}));
}
