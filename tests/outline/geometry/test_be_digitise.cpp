/*
 * Feeds small hand-built outlines to bevdx121 and checks the point kinds, coordinates, count and
 * status it writes. Each test adds labelled points, calls header() once the last point is in, and
 * passes the outline's arrays with a scale and a capacity that matches the output vectors. The
 * cases cover corners only, smooth curves only, a mix of both, and output that runs out of room.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/geometry/geometry.h"

#include "outline/labelled_outline.h"

namespace {

using testing_outline::Outline;

// A circle of radius r as four cubic sections (handles 0.5523 r).
Outline be_circle(double r)
{
    // 0.5522847498 is 4/3 * (sqrt(2) - 1), which puts the middle of each cubic exactly on the
    // circle.
    const double k = 0.5522847498 * r;
    Outline o;
    o.add(12, r, 0);
    o.add(14, r, k);
    o.add(14, k, r);
    o.add(13, 0, r);
    o.add(14, -k, r);
    o.add(14, -r, k);
    o.add(13, -r, 0);
    o.add(14, -r, -k);
    o.add(14, -k, -r);
    o.add(13, 0, -r);
    o.add(14, k, -r);
    o.add(14, r, -k);
    o.add(13, r, 0);
    o.header();
    return o;
}

}  // namespace

TEST(Bevdx121, SquareOfLines)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(13, 100, 100);
    o.add(13, 0, 100);
    o.add(13, 0, 0);
    o.header();
    std::vector<int16_t> l(20);
    std::vector<float> x(20), y(20);
    int count = -1, status = -1;
    bevdx121(o.khead.data(), 2.0f, o.labels.data(), o.x.data(), o.y.data(), l.data(), x.data(),
             y.data(), 20, &count, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(count, 5);
    // The closing copy of the start is written too, so four corners give five points.
    EXPECT_EQ(std::vector<int16_t>(l.begin(), l.begin() + 5),
              (std::vector<int16_t>{12, 13, 13, 13, 13}));
    EXPECT_EQ(x[2], 200.0f);  // scaled
    EXPECT_EQ(y[2], 200.0f);
}

TEST(Bevdx121, CircleOfFourCubicsGivesThirteenCurvePoints)
{
    Outline o = be_circle(1000);
    std::vector<int16_t> l(40);
    std::vector<float> x(40), y(40);
    int count = -1, status = -1;
    bevdx121(o.khead.data(), 1.0f, o.labels.data(), o.x.data(), o.y.data(), l.data(), x.data(),
             y.data(), 40, &count, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(count, 13);
    // The joins go in as 13 but come out as 14 because the tangent runs straight through them.
    std::vector<int16_t> expected(13, 14);
    expected[0] = 12;
    EXPECT_EQ(std::vector<int16_t>(l.begin(), l.begin() + 13), expected);
    // The input also has 13 points, so the count alone proves little; a copied control point would
    // lie at about 1142, far outside the tolerance.
    for (int i = 0; i < 13; ++i)
        EXPECT_NEAR(std::hypot(x[i], y[i]), 1000.0, 0.5) << i;
    EXPECT_EQ(x[12], 1000.0f);
    EXPECT_EQ(y[12], 0.0f);
}

TEST(Bevdx121, LineMeetingACurveAndACornerInTheChain)
{
    // A line along the x axis meets a quarter-circle cubic tangentially at
    // (100, 0); the arc ends at a corner at (200, 100), where a line leaves.
    const double k = 0.5522847498 * 100;
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(14, 100 + k, 0);
    o.add(14, 200, 100 - k);
    o.add(13, 200, 100);
    o.add(13, 0, 100);
    o.add(13, 0, 0);
    o.header();
    std::vector<int16_t> l(20);
    std::vector<float> x(20), y(20);
    int count = 0, status = 0;
    bevdx121(o.khead.data(), 1.0f, o.labels.data(), o.x.data(), o.y.data(), l.data(), x.data(),
             y.data(), 20, &count, &status);
    EXPECT_EQ(status, 0);
    // Point (100, 0) changes from 13 to 15, while (200, 100) stays 13: the arc arrives heading up
    // and the line leaves to the left.
    EXPECT_EQ(std::vector<int16_t>(l.begin(), l.begin() + count),
              (std::vector<int16_t>{12, 15, 14, 14, 13, 13, 13}));
}

TEST(Bevdx121, StopsAtTheFirstPointThatDoesNotFit)
{
    Outline o = be_circle(100);
    std::vector<int16_t> l(4);
    std::vector<float> x(4), y(4);
    int count = 0, status = 0;
    bevdx121(o.khead.data(), 1.0f, o.labels.data(), o.x.data(), o.y.data(), l.data(), x.data(),
             y.data(), 4, &count, &status);
    EXPECT_EQ(status, 17);
    // Callers must not read count entries after status 17, as only four were stored here.
    EXPECT_EQ(count, 5);  // the count includes the refused point
}
