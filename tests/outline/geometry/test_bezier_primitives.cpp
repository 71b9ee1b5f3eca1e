// Bezier primitives: point, tangent, corner angle, radius, arc and length.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BezierPrimitives, PointAndTangentAtTheEnds)
{
    // Two sections sharing point 4: the second starts at the last anchor of the first.
    const float x[] = {0, 10, 30, 40, 60, 80, 90};
    const float y[] = {0, 20, 20, 0, -10, -10, 0};
    float px, py;
    bezier_point(x, y, 1, 0, &px, &py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    bezier_point(x, y, 4, 1, &px, &py);  // the last point of the arrays
    EXPECT_EQ(px, 90);
    EXPECT_EQ(py, 0);
    bezier_point(x, y, 1, 0.5f, &px, &py);
    EXPECT_FLOAT_EQ(px, (0 + 30 + 90 + 40) / 8.0f);
    EXPECT_FLOAT_EQ(py, (0 + 60 + 60 + 0) / 8.0f);

    float a;
    bezier_tangent_angle(x, y, 4, 1, &a);  // end of the last section: P3 - P2
    EXPECT_FLOAT_EQ(a, std::atan2(10.0f, 10.0f));
    const float cx[] = {5, 5, 5, 9};
    const float cy[] = {5, 5, 9, 9};
    bezier_tangent_angle(cx, cy, 1, 0, &a);  // P1 = P0: P2 - P0
    EXPECT_FLOAT_EQ(a, static_cast<float>(M_PI / 2));
    const float zx[] = {5, 5, 5, 9};
    const float zy[] = {5, 5, 5, 9};
    bezier_tangent_angle(zx, zy, 1, 0, &a);
    EXPECT_EQ(a, 0);
}

TEST(BezierPrimitives, CornerAngle)
{
    // Closed square 1..5 with a straight run point inserted: 12 13 13 13 13 13.
    const int16_t lab[] = {12, 13, 13, 13, 13, 13};
    const float x[] = {0, 5, 10, 10, 0, 0};
    const float y[] = {0, 0, 0, 10, 10, 0};
    float a = -1;
    corner_angle(lab, x, y, 2, 2, &a);  // straight run
    EXPECT_EQ(a, 0);
    corner_angle(lab, x, y, 3, 3, &a);
    EXPECT_FLOAT_EQ(a, 1.5707964f);
    // Start point of the closed contour: incoming leg ends at the last point.
    corner_angle(lab, x, y, 6, 1, &a);
    EXPECT_FLOAT_EQ(a, 1.5707964f);
    // Reversal.
    const float rx[] = {0, 10, 0};
    const float ry[] = {0, 0, 0};
    corner_angle(lab, rx, ry, 2, 2, &a);
    EXPECT_FLOAT_EQ(a, 3.1415927f);
    // Zero incoming leg without two curve points behind it.
    const float zx[] = {0, 10, 10, 20};
    const float zy[] = {0, 0, 0, 5};
    corner_angle(lab, zx, zy, 3, 3, &a);
    EXPECT_EQ(a, 3.1415925f);
    // With two curve points behind it the leg reaches back one more point.
    const int16_t cl[] = {13, 14, 14, 14, 13};
    const float cx[] = {0, 5, 10, 10, 10};
    const float cy[] = {0, 0, 0, 0, 10};
    corner_angle(cl, cx, cy, 4, 4, &a);
    EXPECT_FLOAT_EQ(a, 1.5707964f);
}

TEST(BezierPrimitives, RadiusOfCurvature)
{
    const float sx[] = {0, 10, 20, 30};
    const float sy[] = {0, 0, 0, 0};
    EXPECT_TRUE(std::isinf(bezier_radius(sx, sy, 0.5)));
    const float zx[] = {0, 0, 10, 10};  // derivative vanishes at t = 0
    const float zy[] = {0, 0, 10, 0};
    EXPECT_DOUBLE_EQ(bezier_radius(zx, zy, 0), 1e-9);

    // Quarter circle of radius 100, counter-clockwise: radius close to +100.
    const float k = 55.228475f;
    const float qx[] = {100, 100, k, 0};
    const float qy[] = {0, k, 100, 100};
    EXPECT_NEAR(bezier_radius(qx, qy, 0.5), 100.628, 1e-3);
    float r;
    bezier_radius_at(qx, qy, 0.0f, &r);
    EXPECT_NEAR(r, 102.192, 1e-3);  // k / (x'^2 + y'^2)^1.5 by hand at t = 0
    const float cwx[] = {0, k, 100, 100};
    const float cwy[] = {100, 100, k, 0};
    EXPECT_LT(bezier_radius(cwx, cwy, 0.5), 0);

    // A spiral whose radius decreases with t.
    const float px[] = {0, 100, 180, 200};
    const float py[] = {0, 0, 20, 60};
    float rmin, rmax;
    bezier_radius_range(px, py, &rmin, &rmax);
    EXPECT_FLOAT_EQ(rmax, static_cast<float>(std::fabs(bezier_radius(px, py, 0))));
    EXPECT_FLOAT_EQ(rmin, static_cast<float>(std::fabs(bezier_radius(px, py, 1))));
}

TEST(BezierPrimitives, ArcToBezier)
{
    float c1x, c1y, c2x, c2y;
    // Quarter circle from (100,0) to (0,100) about the origin, start tangent (0,1).
    arc_to_bezier(100, 0, 0, 100, 1, 0, 0, -1, 0, 0, 100, &c1x, &c1y, &c2x, &c2y);
    EXPECT_NEAR(c1x, 100, 1e-3);
    EXPECT_NEAR(c1y, 55.228, 1e-3);
    EXPECT_NEAR(c2x, 55.228, 1e-3);
    EXPECT_NEAR(c2y, 100, 1e-3);
    // The same arc walked clockwise with a negative radius.
    arc_to_bezier(0, 100, 100, 0, 0, -1, 1, 0, 0, 0, -100, &c1x, &c1y, &c2x, &c2y);
    EXPECT_NEAR(c1x, 55.228, 1e-3);
    EXPECT_NEAR(c1y, 100, 1e-3);
    EXPECT_NEAR(c2x, 100, 1e-3);
    EXPECT_NEAR(c2y, 55.228, 1e-3);
    // Start tangent along the chord: the control points are the end points.
    arc_to_bezier(0, 0, 100, 0, 0, 0, 1, 1, 50, -1000, 1001, &c1x, &c1y, &c2x, &c2y);
    EXPECT_EQ(c1x, 0);
    EXPECT_EQ(c1y, 0);
    EXPECT_EQ(c2x, 100);
    EXPECT_EQ(c2y, 0);
    // A radius shorter than half the chord gives finite points.
    arc_to_bezier(100, 0, -100, 0, 1, -1, 0, 0, 0, 0, 10, &c1x, &c1y, &c2x, &c2y);
    EXPECT_FALSE(std::isnan(c1x) || std::isnan(c1y) || std::isnan(c2x) || std::isnan(c2y));
}

TEST(BezierPrimitives, LengthByChords)
{
    const float x[] = {0, 10, 20, 30};
    const float y[] = {0, 0, 0, 0};
    float len = -1;
    int st = -1;
    bezier_length_n(x, y, 10, &len, &st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(len, 30, 1e-4);
    // Chords below 0.1 count nothing.
    const float sx[] = {0, 0.1f, 0.2f, 0.3f};
    bezier_length_n(sx, y, 10, &len, &st);
    EXPECT_EQ(len, 0);
    // Quarter circle: close to 50 pi.
    const float k = 55.228475f;
    const float qx[] = {100, 100, k, 0};
    const float qy[] = {0, k, 100, 100};
    bezier_length_n(qx, qy, 100, &len, &st);
    EXPECT_NEAR(len, 50 * M_PI, 0.1);
    bezier_length_n(qx, qy, 0, &len, &st);
    EXPECT_EQ(len, 0);
}
