#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

#include "outline/labelled_outline.h"

namespace {

using testing_outline::Outline;

struct Result {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
};

// An arch of two cubic sections over (100, 100), closed by two lines.
Outline arch()
{
    Outline o;
    o.add(12, 0, 0);
    o.add(14, 0, 55);
    o.add(14, 45, 100);
    o.add(15, 100, 100);
    o.add(14, 155, 100);
    o.add(14, 200, 55);
    o.add(13, 200, 0);
    o.add(13, 0, 0);
    o.header();
    return o;
}

// A circle of four sections.
Outline circle()
{
    const double k = 0.5522847498 * 100;
    Outline o;
    o.add(12, 100, 0);
    o.add(14, 100, k);
    o.add(14, k, 100);
    o.add(15, 0, 100);
    o.add(14, -k, 100);
    o.add(14, -100, k);
    o.add(15, -100, 0);
    o.add(14, -100, -k);
    o.add(14, -k, -100);
    o.add(15, 0, -100);
    o.add(14, k, -100);
    o.add(14, 100, -k);
    o.add(15, 100, 0);
    o.header();
    return o;
}

Result remove(Outline& o, int mode, std::vector<int> marked)
{
    std::vector<int32_t> marks(o.n(), 0);
    for (int i : marked)
        marks[i] = 1;
    Outline before = o;
    Result r;
    r.labels.resize(o.n());
    r.x.resize(o.n());
    r.y.resize(o.n());
    int n = o.n();
    EXPECT_EQ(be_delete_marked_points(mode, &n, o.labels.data(), o.x.data(), o.y.data(),
                                      o.khead.data(), 64, marks.data(), r.labels.data(),
                                      r.x.data(), r.y.data()),
              0);
    r.labels.resize(n);
    r.x.resize(n);
    r.y.resize(n);
    // The input points are left as they were.
    EXPECT_EQ(o.x, before.x);
    EXPECT_EQ(o.labels, before.labels);
    int contours = 0, points = 0;
    get_contour_count(o.khead.data(), &contours, &points);
    EXPECT_EQ(points, n);
    return r;
}

}  // namespace

TEST(BeDeleteMarkedPoints, ControlPointTakesItsPartner)
{
    Outline o = arch();
    Result r = remove(o, 1, {1});
    EXPECT_EQ(r.labels, (std::vector<int16_t>{12, 15, 14, 14, 13, 13}));
    EXPECT_EQ(r.x[1], 100.0f);
}

TEST(BeDeleteMarkedPoints, OnCurvePointBetweenTwoSections)
{
    Outline o = arch();
    Result merged = remove(o, 1, {3});
    ASSERT_EQ(merged.labels, (std::vector<int16_t>{12, 14, 14, 13, 13}));
    // One section from (0, 0) to (200, 0) that still passes near the top.
    float px, py;
    bezier_point(merged.x.data(), merged.y.data(), 1, 0.5f, &px, &py);
    EXPECT_NEAR(px, 100, 2);
    EXPECT_NEAR(py, 100, 15);

    Outline p = arch();
    Result plain = remove(p, 0, {3});
    ASSERT_EQ(plain.labels, (std::vector<int16_t>{12, 14, 14, 13, 13}));
    EXPECT_EQ(plain.y[1], 55.0f);  // the first section's first control point
    EXPECT_EQ(plain.x[2], 200.0f);  // the second section's second control point
    EXPECT_EQ(plain.y[2], 55.0f);
}

TEST(BeDeleteMarkedPoints, StartOfAClosedContour)
{
    // Mode 1, the start marked at both copies: the sections around it merge
    // and the contour starts at its old fourth point.
    Outline o = circle();
    Result r = remove(o, 1, {0, 12});
    ASSERT_EQ(r.labels.size(), 10u);
    EXPECT_EQ(r.labels[0], 12);
    EXPECT_EQ(r.x[0], 0.0f);
    EXPECT_EQ(r.y[0], 100.0f);
    EXPECT_EQ(r.x[9], 0.0f);
    EXPECT_EQ(r.y[9], 100.0f);
    EXPECT_EQ(r.labels[7], 14);
    EXPECT_EQ(r.labels[8], 14);

    // Without merging: the new start is a tangent point and the contour
    // stays closed, with no control point left alone.
    Outline p = circle();
    Result q = remove(p, 0, {0, 12});
    ASSERT_GE(q.labels.size(), 4u);
    EXPECT_EQ(q.labels[0], 12);
    EXPECT_EQ(q.x.front(), q.x.back());
    EXPECT_EQ(q.y.front(), q.y.back());
    EXPECT_EQ(q.labels.back(), 15);
    for (size_t i = 0; i < q.labels.size(); ++i) {
        if (q.labels[i] != 14)
            continue;
        bool partner = (i > 0 && q.labels[i - 1] == 14) ||
                       (i + 1 < q.labels.size() && q.labels[i + 1] == 14);
        EXPECT_TRUE(partner) << i;
    }
}
