// Line and point primitives and the curve measures angle_diff and contour_rotation.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LinePrimitives, IntersectLines)
{
    float xs = -1, ys = -1;
    EXPECT_EQ(intersect_lines_pd(0, 0, 1, 0, 5, 3, 0, 1, &xs, &ys), 0);
    EXPECT_EQ(xs, 5);
    EXPECT_EQ(ys, 0);
    xs = ys = -1;
    EXPECT_EQ(intersect_lines_pd(0, 0, 1, 1, 5, 3, 1, 1, &xs, &ys), 1);
    EXPECT_EQ(xs, -1);
    EXPECT_EQ(ys, -1);
}

TEST(LinePrimitives, DirectionBetween)
{
    const float h = 0.7071f;
    float cb, cc, db = -9, dc = -9;
    int r = 7;
    EXPECT_EQ(direction_between(1, 0, h, h, h, -h, &cb, &cc, &db, &dc, &r), -1);
    EXPECT_EQ(r, -1);
    EXPECT_FLOAT_EQ(cb, h);
    EXPECT_FLOAT_EQ(cc, h);
    EXPECT_FLOAT_EQ(db, h);
    EXPECT_FLOAT_EQ(dc, h);
    EXPECT_EQ(direction_between(1, 0, h, -h, h, h, &cb, &cc, &db, &dc, &r), 1);
    db = dc = -9;
    EXPECT_EQ(direction_between(1, 0, h, h, h, h, &cb, &cc, &db, &dc, &r), 0);
    EXPECT_EQ(db, -9);  // same side: dot outputs untouched
    EXPECT_FLOAT_EQ(cb, h);
    EXPECT_EQ(direction_between(1, 0, -0.05f, 0.9987f, h, -h, &cb, &cc, &db, &dc, &r), 0);
    EXPECT_EQ(direction_between(1, 0, 1, 0.001f, 1, -0.001f, &cb, &cc, &db, &dc, &r), 0);
}

TEST(LinePrimitives, TangentIntersectionBiarc)
{
    const float d45 = static_cast<float>(M_PI / 4);
    float xh, yh, r1, xm1, ym1, r2, xm2, ym2;
    int st = -1;
    tangent_intersection(0, 0, std::cos(d45), std::sin(d45), 100, 0, std::cos(-d45),
                         std::sin(-d45), &xh, &yh, &r1, &xm1, &ym1, &r2, &xm2, &ym2, &st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(r1, -70.711, 1e-3);
    EXPECT_NEAR(r2, -70.711, 1e-3);
    EXPECT_NEAR(xm1, 50, 1e-3);
    EXPECT_NEAR(ym1, -50, 1e-3);
    EXPECT_NEAR(xm2, 50, 1e-3);
    EXPECT_NEAR(ym2, -50, 1e-3);
    EXPECT_NEAR(xh, 50, 1e-3);
    EXPECT_NEAR(yh, 20.711, 1e-3);

    // The mirrored span bends the other way: positive radii.
    tangent_intersection(0, 0, std::cos(-d45), std::sin(-d45), 100, 0, std::cos(d45),
                         std::sin(d45), &xh, &yh, &r1, &xm1, &ym1, &r2, &xm2, &ym2, &st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(r1, 70.711, 1e-3);
    EXPECT_NEAR(yh, -20.711, 1e-3);

    const float a30 = static_cast<float>(M_PI / 6), a20 = static_cast<float>(M_PI / 9);
    tangent_intersection(0, 0, std::cos(a30), std::sin(a30), 100, 0, std::cos(a20),
                         std::sin(a20), &xh, &yh, &r1, &xm1, &ym1, &r2, &xm2, &ym2, &st);
    EXPECT_EQ(st, 1);
    // Coincident end points: no chord, no biarc.
    tangent_intersection(0, 0, std::cos(d45), std::sin(d45), 0, 0, std::cos(-d45),
                         std::sin(-d45), &xh, &yh, &r1, &xm1, &ym1, &r2, &xm2, &ym2, &st);
    EXPECT_EQ(st, 1);
}

TEST(LinePrimitives, NearestInteger)
{
    EXPECT_EQ(nint_f32(2.5f), 3);
    EXPECT_EQ(nint_f32(-2.5f), -3);
    EXPECT_EQ(nint_f32(2.49f), 2);
    EXPECT_EQ(nint_f32(-0.4f), 0);
    EXPECT_EQ(nint_f32(3e9f), 2147483647);
    EXPECT_EQ(nint_f32(NAN), 0);
    // Around the ends of the int range: the largest floats below 2^31 still
    // round to themselves, everything from 2^31 on saturates.
    struct Case {
        float in;
        int out;
    } edges[] = {{2147483520.0f, 2147483520},  {-2147483520.0f, -2147483520},
                 {2147483648.0f, 2147483647},  {-2147483648.0f, -2147483647 - 1},
                 {-3e9f, -2147483647 - 1},     {INFINITY, 2147483647},
                 {-INFINITY, -2147483647 - 1}, {4194304.5f, 4194305},
                 {-4194304.5f, -4194305},      {0.49999997f, 0},
                 {-0.0f, 0},                   {-0.5f, -1}};
    for (const Case& c : edges)
        EXPECT_EQ(nint_f32(c.in), c.out) << c.in;
    int flag = 0;
    set_flag_one(&flag);
    EXPECT_EQ(flag, 1);
    set_flag_one(nullptr);
}

TEST(LinePrimitives, PointInContour)
{
    // Square as points 2..6 of the arrays (point 1 belongs to something else).
    const float x[] = {99, 0, 10, 10, 0, 0};
    const float y[] = {99, 0, 0, 10, 10, 0};
    struct Case {
        float px, py;
        int expect;
    } cases[] = {
        {5, 5, -1}, {15, 5, 1}, {5, 0, 1}, {5, 10, -1}, {-1, 5, 1}, {0.5f, 9.5f, -1},
    };
    for (const Case& c : cases) {
        int r = 0;
        EXPECT_EQ(point_in_contour(x, y, 2, 6, c.px, c.py, &r), c.expect) << c.px << "," << c.py;
        EXPECT_EQ(r, c.expect);
    }
    // Start vertex on the ray: a diamond starting at its left corner.
    const float dx[] = {0, 5, 10, 5, 0};
    const float dy[] = {5, 0, 5, 10, 5};
    EXPECT_EQ(point_in_contour(dx, dy, 1, 5, 5, 5, nullptr), -1);
    EXPECT_EQ(point_in_contour(dx, dy, 1, 5, 11, 5, nullptr), 1);
    // Not closed, or too short.
    const float ox[] = {0, 10, 10, 0, 0.001f};
    EXPECT_EQ(point_in_contour(ox, y + 1, 1, 5, 5, 5, nullptr), 1);
    EXPECT_EQ(point_in_contour(x, y, 2, 2, 0, 0, nullptr), 1);
}

TEST(LinePrimitives, PointInContourManyEdges)
{
    // A comb of ten edges, both ways round: its teeth peak at y = 10 (x = 12,
    // 8, 4, 0), its notches reach down to y = 5 (x = 10, 6, 2) and its right
    // side has a vertex at y = 5, so rays at those heights pass through
    // vertices that start edges in every position of a group of four and in
    // the edges left over; only the one on the side is crossed there.
    const float cx[] = {0, 12, 12, 12, 10, 8, 6, 4, 2, 0, 0};
    const float cy[] = {0, 0, 5, 10, 5, 10, 5, 10, 5, 10, 0};
    float rx[11], ry[11];
    for (int k = 0; k < 11; ++k) {
        rx[k] = cx[10 - k];
        ry[k] = cy[10 - k];
    }
    struct Case {
        float px, py;
        int expect;
    } cases[] = {
        {1, 2, -1},  {11, 5, -1}, {3, 5, -1}, {13, 5, 1},  {-1, 5, 1},  {7, 7, -1},
        {6, 7, 1},   {6, 9, 1},   {13, 10, 1}, {10, 10, 1}, {5, -1, 1}, {5, 11, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(point_in_contour(cx, cy, 1, 11, c.px, c.py, nullptr), c.expect)
            << c.px << "," << c.py;
        EXPECT_EQ(point_in_contour(rx, ry, 1, 11, c.px, c.py, nullptr), c.expect)
            << "reversed " << c.px << "," << c.py;
    }
}

TEST(CurveMeasures, AngleDiff)
{
    EXPECT_NEAR(angle_diff(3.0f, -3.0f), -0.28318f, 1e-5);
    EXPECT_NEAR(angle_diff(-3.0f, 3.0f), 0.28318f, 1e-5);
    EXPECT_NEAR(angle_diff(0.5f, 0.2f), 0.3f, 1e-6);
    EXPECT_NEAR(angle_diff(0.2f, 0.5f), -0.3f, 1e-6);
}

TEST(CurveMeasures, ContourRotation)
{
    const int16_t lab[] = {12, 13, 13, 13, 13};
    const float x[] = {0, 10, 10, 0, 0};
    const float y[] = {0, 0, 10, 10, 0};
    float rot = 0;
    int st = -1;
    contour_rotation(lab, x, y, 1, 5, &rot, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(rot, 1.0f);
    const float yc[] = {0, 0, -10, -10, 0};  // walked clockwise
    contour_rotation(lab, x, yc, 1, 5, &rot, &st);
    EXPECT_EQ(rot, -1.0f);

    // A negative label is skipped: the spike at point 3 does not count.
    const int16_t labn[] = {12, 13, -13, 13, 13, 13};
    const float xn[] = {0, 10, 500, 10, 0, 0};
    const float yn[] = {0, 0, -500, 10, 10, 0};
    contour_rotation(labn, xn, yn, 1, 6, &rot, &st);
    EXPECT_EQ(rot, 1.0f);

    // Longer contours: a square with its side midpoints, both ways round, and
    // with a spike that would turn the sum over if it counted, once just past
    // four counted points and once among them.
    const int16_t labl[] = {12, 13, 13, 13, 13, 13, 13, 13, 13, 13};
    const float xl[] = {0, 5, 10, 10, 10, 5, 0, 0, 0};
    const float yl[] = {0, 0, 0, 5, 10, 10, 10, 5, 0};
    float xr[9], yr[9];
    for (int k = 0; k < 9; ++k) {
        xr[k] = xl[8 - k];
        yr[k] = yl[8 - k];
    }
    contour_rotation(labl, xl, yl, 1, 9, &rot, &st);
    EXPECT_EQ(rot, 1.0f);
    contour_rotation(labl, xr, yr, 1, 9, &rot, &st);
    EXPECT_EQ(rot, -1.0f);
    const int16_t labs[] = {12, 13, 13, 13, -13, 13, 13, 13, 13, 13};
    const float xs[] = {0, 5, 10, 10, 5000, 10, 5, 0, 0, 0};
    const float ys[] = {0, 0, 0, 5, 7, 10, 10, 10, 5, 0};
    contour_rotation(labs, xs, ys, 1, 10, &rot, &st);
    EXPECT_EQ(rot, 1.0f);
    const int16_t labt[] = {12, 13, 13, 13, 13, 13, -13, 13, 13, 13};
    const float xt[] = {0, 5, 10, 10, 10, 5, 2.5f, 0, 0, 0};
    const float yt[] = {0, 0, 0, 5, 10, 10, -5000, 10, 5, 0};
    contour_rotation(labt, xt, yt, 1, 10, &rot, &st);
    EXPECT_EQ(rot, 1.0f);

    // Open contour and bad range: rotation left unchanged.
    const float xo[] = {0, 10, 10, 0, 0.02f};
    rot = 5;
    contour_rotation(lab, xo, y, 1, 5, &rot, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(rot, 5);
    contour_rotation(lab, x, y, 3, 3, &rot, &st);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(rot, 5);
}
