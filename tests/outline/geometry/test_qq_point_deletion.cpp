// Deletion of marked points in quadratic outlines, case by case.
#include "outline/geometry/geometry.h"

#include "../labelled_outline.h"

#include <gtest/gtest.h>

#include <vector>

using testing_outline::Outline;

namespace {

struct Result {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
};

// Deletes the points whose indices are in `marked`.
Result delete_points(Outline o, const std::vector<int>& marked)
{
    o.header();
    const int n0 = o.n();
    const int cap = 2 * n0 + 8;
    std::vector<int32_t> marks(static_cast<size_t>(cap), 0);
    for (int i : marked)
        marks[static_cast<size_t>(i)] = 1;
    std::vector<int16_t> wl(static_cast<size_t>(cap));
    std::vector<float> wx(static_cast<size_t>(cap)), wy(static_cast<size_t>(cap));
    int n = n0;
    EXPECT_EQ(qqdelpoints(1, &n, o.labels.data(), o.x.data(), o.y.data(), cap, o.khead.data(),
                          static_cast<int>(o.khead.size()), marks.data(), wl.data(), wx.data(),
                          wy.data()),
              0);
    Result r;
    r.labels.assign(wl.begin(), wl.begin() + n);
    r.x.assign(wx.begin(), wx.begin() + n);
    r.y.assign(wy.begin(), wy.begin() + n);
    return r;
}

// The index of the point at (px, py) with the label, or -1.
int find(const Result& r, int16_t label, float px, float py)
{
    for (size_t i = 0; i < r.labels.size(); ++i)
        if (r.labels[i] == label && r.x[i] == px && r.y[i] == py)
            return static_cast<int>(i);
    return -1;
}

Outline square()
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(13, 100, 100);
    o.add(13, 0, 100);
    o.add(13, 0, 0);
    return o;
}

// A closed contour with a corner (index 3) between two control points; the outer legs meet at
// (400, 0), or are parallel when `parallel`.
Outline corner_between_controls(bool parallel)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(14, 200, 0);
    o.add(13, 200, 100);
    o.add(14, 200, 200);
    o.add(13, 100, parallel ? 200 : 300);
    o.add(13, 0, 200);
    o.add(13, 0, 0);
    return o;
}

} // namespace

TEST(QqDelPoints, CornerBetweenControlPointsMergesTwoSections)
{
    // Case 4: one control point where the outer legs meet.
    Result r = delete_points(corner_between_controls(false), {3});
    ASSERT_EQ(r.labels.size(), 6u);
    EXPECT_GE(find(r, 14, 400, 0), 0);
    EXPECT_EQ(find(r, 14, 200, 0), -1);
    EXPECT_EQ(find(r, 14, 200, 200), -1);
    // Parallel outer legs: midway between the two control points it replaces.
    r = delete_points(corner_between_controls(true), {3});
    ASSERT_EQ(r.labels.size(), 6u);
    EXPECT_GE(find(r, 14, 200, 100), 0);
}

TEST(QqDelPoints, StartBetweenControlPoints)
{
    // Case 2: the start point of a closed contour between two control points.
    Outline o;
    o.add(12, 0, 100);
    o.add(14, 0, 200);
    o.add(13, 100, 300);
    o.add(13, 200, 200);
    o.add(13, 200, 0);
    o.add(13, 100, 0);
    o.add(14, 0, 0);
    o.add(13, 0, 100);
    Result r = delete_points(o, {0});
    ASSERT_EQ(r.labels.size(), 6u);
    EXPECT_GE(find(r, 14, -200, 0), 0);
    EXPECT_EQ(r.labels.front(), 12);
    EXPECT_EQ(r.x.front(), r.x.back());
    EXPECT_EQ(r.y.front(), r.y.back());
    EXPECT_EQ(find(r, 14, 0, 200), -1);
}

TEST(QqDelPoints, OtherCases)
{
    // Case 3: a start point that cannot be merged; the closed contour restarts at its last
    // surviving point.
    Result r = delete_points(square(), {0});
    ASSERT_EQ(r.labels.size(), 4u);
    EXPECT_EQ(r.labels[0], 12);
    EXPECT_EQ(r.x.front(), r.x.back());
    EXPECT_EQ(r.y.front(), r.y.back());
    EXPECT_EQ(find(r, 13, 0, 0), -1);
    EXPECT_EQ(find(r, 12, 0, 0), -1);
    // Case 5: a corner between corners goes alone.
    r = delete_points(square(), {2});
    ASSERT_EQ(r.labels.size(), 4u);
    EXPECT_EQ(find(r, 13, 100, 100), -1);
    // Case 6: a control point alone; its section becomes a straight line.
    r = delete_points(corner_between_controls(false), {2});
    ASSERT_EQ(r.labels.size(), 7u);
    EXPECT_EQ(find(r, 14, 200, 0), -1);
    EXPECT_GE(find(r, 14, 200, 200), 0);
    // Case 1: a contour of two points goes whole; the other contour stays.
    Outline two = square();
    two.add(12, 500, 500);
    two.add(13, 600, 500);
    r = delete_points(two, {6});
    EXPECT_EQ(r.labels.size(), 5u);
    EXPECT_EQ(find(r, 12, 500, 500), -1);
    // Nothing marked: nothing deleted; the start stays on its corner.
    r = delete_points(square(), {});
    ASSERT_EQ(r.labels.size(), 5u);
    EXPECT_EQ(r.labels[0], 12);
}
