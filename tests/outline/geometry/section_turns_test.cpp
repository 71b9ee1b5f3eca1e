// Section primitives that follow the curve: total turn, length, the
// parameter at a tangent direction and the directions at an outline point.
// Expected values come from the geometry of the test shapes, dense sampling
// and fontTools' arc length.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>


namespace {

const double kPi = 3.14159265358979;
// Cubic approximation of the quarter circle of radius 100 from (100, 0) to
// (0, 100), counter-clockwise; placed at point 3 (1-based) of the arrays.
const float QX[6] = {-7, -7, 100, 100, 55.228f, 0}, QY[6] = {-7, -7, 0, 55.228f, 100, 100};

}  // namespace

TEST(BezierPrimitives, PointAndTangent)
{
    const float x[4] = {0, 10, 30, 40}, y[4] = {0, 20, 20, 0};
    float px, py;
    bezier_point(x, y, 1, 0.0f, &px, &py);
    EXPECT_EQ(0.0f, px);
    bezier_point(x, y, 1, 1.0f, &px, &py);
    EXPECT_EQ(40.0f, px);
    EXPECT_EQ(0.0f, py);
    bezier_point(x, y, 1, 0.5f, &px, &py);
    EXPECT_FLOAT_EQ((0 + 30 + 90 + 40) / 8.0f, px);
    EXPECT_FLOAT_EQ((0 + 60 + 60 + 0) / 8.0f, py);

    float a;
    bezier_tangent_angle(x, y, 1, 0.0f, &a);
    EXPECT_FLOAT_EQ(std::atan2(20.0f, 10.0f), a);
    bezier_tangent_angle(x, y, 1, 0.5f, &a);
    EXPECT_NEAR(0.0, a, 1e-6);  // the apex of the symmetric arch
    const float p0x[4] = {0, 0, 30, 40}, p0y[4] = {0, 0, 20, 0};
    bezier_tangent_angle(p0x, p0y, 1, 0.0f, &a);  // P1 = P0: P2 - P0
    EXPECT_FLOAT_EQ(std::atan2(20.0f, 30.0f), a);
    const float same[4] = {5, 5, 5, 9};
    bezier_tangent_angle(same, same, 1, 0.0f, &a);
    EXPECT_EQ(0.0f, a);
}

TEST(PointNavigation, WrapsAroundTheClosedContour)
{
    // Contour 10..14: 14 repeats 10.
    EXPECT_EQ(11, nextind(10, 14, 1, 10));
    EXPECT_EQ(11, nextind(10, 14, 1, 14));
    EXPECT_EQ(14, nextind(10, 14, 1, 13));
    EXPECT_EQ(13, nextind(10, 14, -1, 10));
    EXPECT_EQ(13, nextind(10, 14, -1, 14));
    EXPECT_EQ(14, nextind(10, 14, -1, 11));
    EXPECT_EQ(12, nextind(10, 14, -1, 13));
    EXPECT_EQ(7, nextind(7, 7, 1, 7));
    EXPECT_EQ(14, nextind(10, 14, 1, 20));  // bad index
    EXPECT_EQ(14, nextind(10, 14, 2, 12));  // bad direction
}

TEST(BezierTotalTurn, QuarterCircleStraightAndDegenerate)
{
    float turn = 9;
    EXPECT_EQ(0, bezier_total_turn(QX, QY, 3, &turn));
    EXPECT_NEAR(kPi / 2, turn, 0.01);
    // The same arc walked back turns the other way.
    const float rx[4] = {0, 55.228f, 100, 100}, ry[4] = {100, 100, 55.228f, 0};
    bezier_total_turn(rx, ry, 1, &turn);
    EXPECT_NEAR(-kPi / 2, turn, 0.01);
    // An S: the turns cancel.
    const float sx[4] = {0, 50, 50, 100}, sy[4] = {0, 50, -50, 0};
    bezier_total_turn(sx, sy, 1, &turn);
    EXPECT_NEAR(0.0, turn, 1e-4);
    const float lx[4] = {0, 10, 20, 30}, ly[4] = {0, 0, 0, 0};
    bezier_total_turn(lx, ly, 1, &turn);
    EXPECT_EQ(0.0f, turn);
    // No first leg at all.
    const float dx[4] = {5, 5, 5, 30}, dy[4] = {5, 5, 5, 0};
    turn = 9;
    bezier_total_turn(dx, dy, 1, &turn);
    EXPECT_EQ(0.0f, turn);
}

TEST(BezierLength, HundredChords)
{
    const float lx[4] = {0, 1, 2, 3}, ly[4] = {0, 0, 0, 0};
    float len = 0;
    bezier_length(lx, ly, &len);
    EXPECT_FLOAT_EQ(3.0f, len);

    // The quarter circle: dense sampling in double. 100 chords fall short of
    // the arc by far less than 0.01.
    const float* x = QX + 2;
    const float* y = QY + 2;
    double dense = 0;
    double qx = x[0], qy = y[0];
    for (int k = 1; k <= 100000; ++k) {
        const double t = k / 100000.0, s = 1 - t;
        const double px = s * s * s * x[0] + 3 * s * s * t * x[1] + 3 * s * t * t * x[2] + t * t * t * x[3];
        const double py = s * s * s * y[0] + 3 * s * s * t * y[1] + 3 * s * t * t * y[2] + t * t * t * y[3];
        dense += std::hypot(px - qx, py - qy);
        qx = px;
        qy = py;
    }
    bezier_length(x, y, &len);
    EXPECT_LT(len, dense + 1e-3);
    EXPECT_NEAR(dense, len, 0.01);
    EXPECT_NEAR(kPi * 50, len, 0.1);  // a quarter of the circumference
}

TEST(BezierLength, AgreesWithFontTools)
{
    const float x[4] = {10, 35, 140, 90}, y[4] = {-5, 80, 60, -40};
    const std::string cmd = std::string(TOV_PYTHON3) +
                            " -c \"from fontTools.misc.bezierTools import calcCubicArcLength as L;"
                            "print('%.6f' % L((10,-5),(35,80),(140,60),(90,-40)))\" 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        GTEST_SKIP() << "no python3";
    double expected = -1;
    const int got = std::fscanf(p, "%lf", &expected);
    pclose(p);
    if (got != 1)
        GTEST_SKIP() << "python3-fonttools not available";
    float len = 0;
    bezier_length(x, y, &len);
    EXPECT_NEAR(expected, len, 1e-3 * expected);
    EXPECT_LE(len, expected + 1e-3);  // chords never exceed the arc
}

TEST(BezierFindAngleT, BisectsOntoTheDirection)
{
    // Tangent runs from +90 degrees at t = 0 to 180 degrees at t = 1; 135
    // degrees is reached halfway by symmetry.
    float t = -1;
    bezier_find_angle_t(QX, QY, 3, &t, 0.0f, 1.0f, 1.0f, float(3 * kPi / 4));
    EXPECT_NEAR(0.5, t, 0.01);
    float a;
    bezier_tangent_angle(QX, QY, 3, t, &a);
    EXPECT_LT(std::fabs(a - 3 * kPi / 4), 0.005);
    // A target beyond the range: t runs onto the upper bound.
    bezier_find_angle_t(QX, QY, 3, &t, 0.0f, 1.0f, 1.0f, float(kPi - 0.001 + 0.5));
    EXPECT_GT(t, 0.999f);
    // Walked the other way (falling angle).
    const float rx[4] = {0, 55.228f, 100, 100}, ry[4] = {100, 100, 55.228f, 0};
    bezier_find_angle_t(rx, ry, 1, &t, 0.0f, 1.0f, -1.0f, float(-kPi / 4));
    EXPECT_NEAR(0.5, t, 0.01);
}

TEST(PointTangentAngles, CornersAndSections)
{
    // A closed contour 0..5: a cubic section 0-3, then two straight sides.
    const int16_t kinds[6] = {12, 14, 14, 13, 13, 13};
    const float x[6] = {0, 30, 60, 100, 0, 0}, y[6] = {0, 0, 10, 50, 50, 0};
    float in = 9, out = 9;
    // At the section's end: in along the last leg (45 degrees), out to the left.
    float d = point_tangent_angles(kinds, x, y, 3, &in, &out, 0, 5);
    EXPECT_NEAR(kPi / 4, in, 1e-5);
    EXPECT_NEAR(kPi, out, 1e-5);
    EXPECT_NEAR(3 * kPi / 4, d, 1e-5);
    // At the start: in from the closing side, out along the first leg.
    d = point_tangent_angles(kinds, x, y, 0, &in, &out, 0, 5);
    EXPECT_NEAR(-kPi / 2, in, 1e-5);
    EXPECT_NEAR(0.0, out, 1e-5);
    EXPECT_NEAR(kPi / 2, d, 1e-5);
    // The closing copy of the start is the same point.
    d = point_tangent_angles(kinds, x, y, 5, &in, &out, 0, 5);
    EXPECT_NEAR(kPi / 2, d, 1e-5);
    // A plain corner.
    d = point_tangent_angles(kinds, x, y, 4, &in, &out, 0, 5);
    EXPECT_NEAR(kPi, in, 1e-5);
    EXPECT_NEAR(-kPi / 2, out, 1e-5);
    EXPECT_NEAR(kPi / 2, d, 1e-5);
}
