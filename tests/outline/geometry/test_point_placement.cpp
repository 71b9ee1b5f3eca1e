// Placement of points on segments by projection, the rounding circle of a corner pair and the
// tangent angles at a point of a quadratic contour.
#include "outline/geometry/geometry.h"

#include "../labelled_outline.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_outline::Outline;

namespace {

// A closed square of side 1000 (points 1..5) and a small triangle after it.
Outline square_and_triangle(int16_t second_label)
{
    Outline o(64);
    o.add(12, 0, 0);
    o.add(second_label, 1000, 0);
    o.add(13, 1000, 1000);
    o.add(13, 0, 1000);
    o.add(13, 0, 0);
    o.add(12, 2000, 0);
    o.add(13, 2100, 0);
    o.add(13, 2050, 100);
    o.add(13, 2000, 0);
    o.header();
    return o;
}

struct Place {
    int count, inserted, first, last;
};

// Places R on segment i of the square (contour 1); the arrays have room for cap points.
void project(Outline& o, Place& p, float rx, float ry, int i, float* pct, int cap = 16)
{
    o.room(cap);
    insert_point_by_projection(o.labels.data(), o.x.data(), o.y.data(), &rx, &ry, i, cap,
                               &p.count, o.khead.data(), static_cast<int>(o.khead.size()),
                               nullptr, &p.inserted, 1, &p.first, &p.last, pct, 0);
}

} // namespace

TEST(InsertPointByProjection, ZonesMovesAndInsertions)
{
    // 80 percent works as 20, and the caller reads 20.
    Outline o = square_and_triangle(14);
    float pct = 80;
    Place p{9, 0, 1, 5};
    project(o, p, 900, 30, 1, &pct);  // 90 % of 1 -> 2, whose end is a curve point
    EXPECT_EQ(pct, 20.0f);
    EXPECT_EQ(p.count, 9);
    EXPECT_EQ(o.x[1], 900);
    EXPECT_EQ(o.y[1], 30);

    // A segment that starts at a corner, 10 % zones: within 5 % nothing happens.
    o = square_and_triangle(13);
    pct = 10;
    p = Place{9, 0, 1, 5};
    project(o, p, 1030, 40, 2, &pct);
    EXPECT_EQ(p.count, 9);
    EXPECT_EQ(o.y[1], 0);
    EXPECT_EQ(o.y[2], 1000);
    // The contour start takes R as a new point even there.
    project(o, p, 40, 30, 1, &pct);
    EXPECT_EQ(p.count, 10);
    EXPECT_EQ(o.x[1], 40);

    // The middle: a new curve point after 1; the header follows and the contour grows.
    o = square_and_triangle(13);
    p = Place{9, 0, 1, 5};
    project(o, p, 400, 30, 1, &pct);
    ASSERT_EQ(p.count, 10);
    EXPECT_EQ(p.inserted, 1);
    EXPECT_EQ(p.first, 1);
    EXPECT_EQ(p.last, 6);
    EXPECT_EQ(o.labels[1], 14);
    EXPECT_EQ(o.x[1], 400);
    int sense, depth, f, l, st;
    ASSERT_EQ(vdx4poi(o.khead.data(), 2, &sense, &depth, &f, &l, &st), 0);
    EXPECT_EQ(f, 7);
    EXPECT_EQ(l, 10);

    // R beside a rounded end coordinate moves to a unit beside it; mode 1 stops there.
    o = square_and_triangle(13);
    float rx = 980, ry = 0.3f;  // near the end (outside the middle zone)
    Place q{9, 0, 1, 5};
    o.room(12);
    insert_point_by_projection(o.labels.data(), o.x.data(), o.y.data(), &rx, &ry, 1, 12, &q.count,
                               o.khead.data(), 64, nullptr, &q.inserted, 1, &q.first, &q.last,
                               &pct, 1);
    EXPECT_EQ(ry, 1.0f);
    EXPECT_EQ(q.count, 9);

    // Near the closing point (a curve point): it moves and the start point follows.
    Outline c(64);
    c.add(12, 0, 0);
    c.add(13, 1000, 0);
    c.add(13, 1000, 1000);
    c.add(14, 0, 0);
    c.header();
    c.room(8);
    Place r{4, 0, 1, 4};
    rx = 30;
    ry = 40;
    pct = 10;
    insert_point_by_projection(c.labels.data(), c.x.data(), c.y.data(), &rx, &ry, 3, 8, &r.count,
                               c.khead.data(), 64, nullptr, &r.inserted, 1, &r.first, &r.last,
                               &pct, 0);
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(c.x[3], 30);
    EXPECT_EQ(c.x[0], 30);
    EXPECT_EQ(c.y[0], 40);

    // No room: nothing inserted and the counters stay.
    o = square_and_triangle(13);
    pct = 10;
    p = Place{9, 0, 1, 5};
    project(o, p, 400, 30, 1, &pct, 10);
    EXPECT_EQ(p.count, 9);
    EXPECT_EQ(p.inserted, 0);
    EXPECT_EQ(p.last, 5);
}

TEST(RoundCornerPair, CircleOfAStrokeEnd)
{
    // A stroke 100 wide; its top corners are the pair.
    Outline o(64);
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(2113 - 1000, 100, 1000);  // second corner label set below
    o.add(1113, 0, 1000);
    o.add(13, 0, 0);
    // Pair: point 3 (100, 1000) first, point 4 (0, 1000) second in contour order.
    o.labels[2] = 1113;
    o.labels[3] = 2113;
    int i = 3, first = 1, last = 5;
    float r = 0, tx = 0, ty = 0, d = 0;
    int32_t status = 0, na = -1;
    round_corner_pair(o.labels.data(), o.x.data(), o.y.data(), &i, &first, &last, &r, &tx, &ty, &d,
                      &status, &na);
    EXPECT_EQ(na, 0);
    EXPECT_EQ(status, 1);
    EXPECT_NEAR(r, 50, 1e-3);
    EXPECT_NEAR(tx, 50, 1e-3);
    EXPECT_NEAR(ty, 1000, 1e-3);
    // An outward move of 10 moves both corners up first.
    d = 10;
    round_corner_pair(o.labels.data(), o.x.data(), o.y.data(), &i, &first, &last, &r, &tx, &ty, &d,
                      &status, &na);
    EXPECT_EQ(o.y[2], 1010);
    EXPECT_EQ(o.y[3], 1010);
    EXPECT_NEAR(ty, 1010, 1e-3);
    // Status 10 on entry: nothing moves and the status stays.
    status = 10;
    round_corner_pair(o.labels.data(), o.x.data(), o.y.data(), &i, &first, &last, &r, &tx, &ty, &d,
                      &status, &na);
    EXPECT_EQ(o.y[2], 1010);
    EXPECT_EQ(status, 10);
    // A short leg that the touch point overshoots: 2 beside a plain corner.
    o.y[1] = 990;
    o.y[4] = 0;
    status = 0;
    d = 0;
    round_corner_pair(o.labels.data(), o.x.data(), o.y.data(), &i, &first, &last, &r, &tx, &ty, &d,
                      &status, &na);
    EXPECT_EQ(status, 2);
    // A first label of 999: not applicable and nothing moves.
    o.labels[2] = 999;
    d = 10;
    status = 0;
    round_corner_pair(o.labels.data(), o.x.data(), o.y.data(), &i, &first, &last, &r, &tx, &ty, &d,
                      &status, &na);
    EXPECT_EQ(na, 1);
    EXPECT_EQ(o.y[2], 1010);
}

TEST(PointTangentAnglesQq, ChordsAndSections)
{
    // A square whose corner 1 turns from direction 0 to pi/2: -pi/2.
    const int16_t l[5] = {12, 13, 13, 13, 13};
    const float x[5] = {0, 100, 100, 0, 0}, y[5] = {0, 0, 100, 100, 0};
    float ain, aout;
    EXPECT_NEAR(point_tangent_angles_qq(l, x, y, 1, &ain, &aout, 0, 4), -M_PI / 2, 1e-6);
    EXPECT_NEAR(ain, 0, 1e-6);
    EXPECT_NEAR(aout, M_PI / 2, 1e-6);
    // The first point takes the section that ends at the closing point.
    const int16_t q[5] = {12, 13, 13, 14, 13};
    const float qx[5] = {0, 100, 100, 0, 0}, qy[5] = {0, 0, 100, 100, 0};
    EXPECT_NEAR(point_tangent_angles_qq(q, qx, qy, 0, &ain, &aout, 0, 4), -M_PI / 2, 1e-6);
    EXPECT_NEAR(ain, -M_PI / 2, 1e-6);
    // Smooth join through a control point on both sides: 0.
    const int16_t s[7] = {12, 14, 15, 14, 13, 13, 13};
    const float sx[7] = {0, 100, 200, 300, 300, 0, 0}, sy[7] = {0, 0, 0, 0, 100, 100, 0};
    EXPECT_NEAR(point_tangent_angles_qq(s, sx, sy, 2, &ain, &aout, 0, 6), 0, 1e-6);
}
