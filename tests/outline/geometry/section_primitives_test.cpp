// Section primitives and the single-section fitter. Expected values come from
// plain Bernstein-polynomial math written here, not from the code under test.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>


namespace {

struct Pt {
    double x, y;
};

// Point of the cubic P0..P3 at t from the Bernstein form, in double.
Pt cubic(const double* x, const double* y, double t)
{
    const double s = 1 - t;
    const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    return {b0 * x[0] + b1 * x[1] + b2 * x[2] + b3 * x[3],
            b0 * y[0] + b1 * y[1] + b2 * y[2] + b3 * y[3]};
}

Pt cubic_f(const float* x, const float* y, double t)
{
    const double dx[4] = {x[0], x[1], x[2], x[3]}, dy[4] = {y[0], y[1], y[2], y[3]};
    return cubic(dx, dy, t);
}

struct Samples {
    std::vector<float> x, y, chord;
};

// n samples of the cubic at t = k / (n - 1) with their chord lengths.
Samples sample_cubic(const double* cx, const double* cy, int n)
{
    Samples s;
    for (int k = 0; k < n; ++k) {
        const Pt p = cubic(cx, cy, double(k) / (n - 1));
        s.x.push_back(float(p.x));
        s.y.push_back(float(p.y));
    }
    for (int k = 0; k + 1 < n; ++k)
        s.chord.push_back(float(std::hypot(double(s.x[k + 1]) - s.x[k], double(s.y[k + 1]) - s.y[k])));
    return s;
}

struct Fit {
    float dev = -1;
    float x[4] = {-1, -1, -1, -1};
    float y[4] = {-1, -1, -1, -1};
    int16_t kinds[4] = {-1, -1, -1, -1};
};

// Fits with the exact unit end tangents of the cubic.
Fit fit(const Samples& s, const double* cx, const double* cy, float tol, float scale = 1.0f)
{
    const double l1 = std::hypot(cx[1] - cx[0], cy[1] - cy[0]);
    const double l2 = std::hypot(cx[3] - cx[2], cy[3] - cy[2]);
    Fit f;
    fit_bezier_section(int(s.x.size()), s.x.data(), s.y.data(), s.chord.data(),
                       float((cx[1] - cx[0]) / l1), float((cy[1] - cy[0]) / l1),
                       float((cx[3] - cx[2]) / l2), float((cy[3] - cy[2]) / l2), scale, tol, &f.dev,
                       f.x, f.y, f.kinds);
    return f;
}

std::string reason()
{
    return fit_bezier_section_reason();
}

}  // namespace

TEST(NormAngle, OneCorrectionAtMost)
{
    EXPECT_FLOAT_EQ(4.0f - 6.28318f, norm_angle(4.0f));
    EXPECT_FLOAT_EQ(-4.0f + 6.28318f, norm_angle(-4.0f));
    EXPECT_FLOAT_EQ(0.71682f, norm_angle(7.0f));
    EXPECT_FLOAT_EQ(-7.0f + 6.28318f, norm_angle(-7.0f));
    EXPECT_FLOAT_EQ(20.0f - 6.28318f, norm_angle(20.0f));  // still outside: one step only
    EXPECT_EQ(3.14159f, norm_angle(3.14159f));
    EXPECT_EQ(-1.0f, norm_angle(-1.0f));
}

TEST(AngleDiffF, TakesTheShorterWay)
{
    EXPECT_NEAR(6.0 - 2 * 3.1415925, angle_diff_f(3.0f, -3.0f), 1e-5);
    EXPECT_NEAR(-(6.0 - 2 * 3.1415925), angle_diff_f(-3.0f, 3.0f), 1e-5);
    EXPECT_FLOAT_EQ(0.3f, angle_diff_f(0.5f, 0.2f));
    EXPECT_NEAR(0.0831853, angle_diff_f(-3.1f, 3.1f), 1e-5);
    EXPECT_NEAR(-1.5707963, angle_diff_f(-1.5707963f, 0.0f), 1e-6);
}

TEST(BezierSplit, HalvesFollowTheOriginalCurve)
{
    float x[4] = {0, 0, 1, 1}, y[4] = {0, 1, 1, 0};
    float ox[5], oy[5];
    bezier_split(x, y, 0.5f, ox, oy);
    EXPECT_FLOAT_EQ(0.5f, ox[2]);
    EXPECT_FLOAT_EQ(0.75f, oy[2]);

    // Any split: the left half at u is the original at t*u, the right half at
    // u is the original at t + (1 - t)*u.
    const float cx[4] = {10, 35, 140, 90}, cy[4] = {-5, 80, 60, -40};
    for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 1.0f}) {
        bezier_split(cx, cy, t, ox, oy);
        const float lx[4] = {cx[0], ox[0], ox[1], ox[2]}, ly[4] = {cy[0], oy[0], oy[1], oy[2]};
        const float rx[4] = {ox[2], ox[3], ox[4], cx[3]}, ry[4] = {oy[2], oy[3], oy[4], cy[3]};
        for (double u : {0.0, 0.25, 0.5, 0.8, 1.0}) {
            const Pt a = cubic_f(lx, ly, u), b = cubic_f(cx, cy, t * u);
            EXPECT_NEAR(b.x, a.x, 1e-4);
            EXPECT_NEAR(b.y, a.y, 1e-4);
            const Pt c = cubic_f(rx, ry, u), d = cubic_f(cx, cy, t + (1 - t) * u);
            EXPECT_NEAR(d.x, c.x, 1e-4);
            EXPECT_NEAR(d.y, c.y, 1e-4);
        }
    }
}

TEST(BezierLegs, DirectionsFromTheLegsThatExist)
{
    const float r2 = float(std::sqrt(0.5));
    struct Case {
        float x[4], y[4];
        float leg1, leg2;
        float sc, ss, ec, es;
    } cases[] = {
        // Both legs.
        {{0, 0, 100, 100}, {0, 50, 50, 0}, 50, 50, 0, 1, 0, -1},
        // P1 = P0: the start direction runs from P0 to P2.
        {{0, 0, 100, 100}, {0, 0, 100, 0}, 0, 100, r2, r2, 0, -1},
        // P2 = P3: the end direction runs from P1 to P3.
        {{0, 100, 100, 100}, {0, 100, 0, 0}, 100 * std::sqrt(2.0f), 0, r2, r2, 0, -1},
        // No legs: the chord at both ends.
        {{0, 0, 30, 30}, {0, 0, 40, 40}, 0, 0, 0.6f, 0.8f, 0.6f, 0.8f},
        // Legs of 0.05 count as none.
        {{0, 0.05f, 30, 30}, {0, 0, 39.95f, 40}, 0, 0, 0.6f, 0.8f, 0.6f, 0.8f},
        // Only the second leg, but P2 = P0: the chord.
        {{0, 0, 0, 30}, {0, 0, 0, 40}, 0, 50, 0.6f, 0.8f, 0.6f, 0.8f},
    };
    for (const Case& c : cases) {
        float l1, l2, ss, sc, sa, es, ec, ea;
        EXPECT_EQ(0, bezier_legs(c.x, c.y, &l1, &l2, &ss, &sc, &sa, &es, &ec, &ea));
        EXPECT_NEAR(c.leg1, l1, 1e-4);
        EXPECT_NEAR(c.leg2, l2, 1e-4);
        EXPECT_NEAR(c.sc, sc, 1e-5);
        EXPECT_NEAR(c.ss, ss, 1e-5);
        EXPECT_NEAR(c.ec, ec, 1e-5);
        EXPECT_NEAR(c.es, es, 1e-5);
        EXPECT_NEAR(std::atan2(c.ss, c.sc), sa, 1e-5);
        EXPECT_NEAR(std::atan2(c.es, c.ec), ea, 1e-5);
    }
    // A chord below 0.1: result 1 and everything 0.
    float x[4] = {0, 50, 50, 0.05f}, y[4] = {0, 50, -50, 0.05f};
    float l1 = 9, l2 = 9, ss = 9, sc = 9, sa = 9, es = 9, ec = 9, ea = 9;
    EXPECT_EQ(1, bezier_legs(x, y, &l1, &l2, &ss, &sc, &sa, &es, &ec, &ea));
    for (float v : {l1, l2, ss, sc, sa, es, ec, ea})
        EXPECT_EQ(0.0f, v);
}

TEST(BezierTurnSign, SenseOfTheBend)
{
    float x[4] = {0, 50, 100, 100};
    float ccw[4] = {0, 0, 50, 100};    // from east to north: turns left
    float cw[4] = {0, 0, -50, -100};  // from east to south: turns right
    float straight[4] = {0, 0, 0, 0};
    EXPECT_EQ(1, bezier_turn_sign(x, ccw));
    EXPECT_EQ(-1, bezier_turn_sign(x, cw));
    float sx[4] = {0, 30, 60, 100};
    EXPECT_EQ(0, bezier_turn_sign(sx, straight));
}

TEST(QuadraticSections, PointsOnTheParabola)
{
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, -1.0f, 2.5f}) {
        const double s = 1 - double(t);
        const double ex = s * s * 10 + 2 * s * t * 60 + double(t) * t * 110;
        const double ey = s * s * -20 + 2 * s * t * 90 + double(t) * t * 5;
        float x = 0, y = 0;
        qbezier_point(10, -20, 60, 90, 110, 5, t, &x, &y);
        EXPECT_NEAR(ex, x, 1e-3);
        EXPECT_NEAR(ey, y, 1e-3);
        qbezier_point_v(10, -20, 110, 5, 60, 90, t, &x, &y);  // end before control point
        EXPECT_NEAR(ex, x, 1e-3);
        EXPECT_NEAR(ey, y, 1e-3);
    }
}

TEST(QbezierTangentAt, SplitsIntoTwoQuadratics)
{
    // The exact halves of a quadratic split at t have the control points
    // lerp(P0, P1, t) and lerp(P1, P2, t); the tangent is taken over a chord
    // of 0.01, so the result is close to them.
    const float x[3] = {0, 50, 100}, y[3] = {0, 100, 0};
    for (float t : {0.2f, 0.5f, 0.7f}) {
        float ox[3], oy[3];
        qbezier_tangent_at(x, y, t, ox, oy);
        const double s = 1 - double(t);
        EXPECT_NEAR(s * s * 0 + 2 * s * t * 50 + double(t) * t * 100, ox[1], 1e-3);
        EXPECT_NEAR(2 * s * t * 100, oy[1], 1e-3);
        EXPECT_NEAR(t * 50.0, ox[0], 1.0);
        EXPECT_NEAR(t * 100.0, oy[0], 2.0);
        EXPECT_NEAR(50 + t * 50.0, ox[2], 1.0);
        EXPECT_NEAR(100 - t * 100.0, oy[2], 2.0);
    }
    // At t = 0 the first half has no length: its control point is P0.
    float ox[3], oy[3];
    qbezier_tangent_at(x, y, 0.0f, ox, oy);
    EXPECT_NEAR(0.0, ox[0], 0.5);
    EXPECT_NEAR(0.0, oy[0], 0.5);
    EXPECT_TRUE(std::isfinite(ox[2]) && std::isfinite(oy[2]));
}

TEST(FitBezierSection, ReproducesTheSampledCubic)
{
    const double cx[4] = {0, 30, 90, 120}, cy[4] = {0, 60, 80, 0};
    const Samples s = sample_cubic(cx, cy, 21);

    // Loose tolerance: the first round already fits within it.
    fit_bezier_section_reset();
    Fit f = fit(s, cx, cy, 1.0f);
    ASSERT_LT(f.dev, 1.0f) << reason();
    EXPECT_EQ(-1.0f, f.x[0]);  // position 0 is not written
    EXPECT_EQ(14, f.kinds[1]);
    EXPECT_EQ(14, f.kinds[2]);
    EXPECT_EQ(15, f.kinds[3]);
    EXPECT_FLOAT_EQ(120.0f, f.x[3]);
    EXPECT_FLOAT_EQ(0.0f, f.y[3]);
    EXPECT_NEAR(30.0, f.x[1], 3.0);
    EXPECT_NEAR(60.0, f.y[1], 6.0);

    // Tight tolerance: more rounds move the parameters towards the feet of
    // the points. The rounds stop once no parameter moves by more than 0.001,
    // so the legs stay close to, not exactly at, the true ones. max_dev is the
    // largest normal distance of the points from the fitted section.
    f = fit(s, cx, cy, 0.001f);
    ASSERT_LT(f.dev, 0.5f) << reason();
    EXPECT_NEAR(30.0, f.x[1], 3.0);
    EXPECT_NEAR(60.0, f.y[1], 6.0);
    EXPECT_NEAR(90.0, f.x[2], 3.0);
    EXPECT_NEAR(80.0, f.y[2], 6.0);
    const double fx[4] = {0, f.x[1], f.x[2], f.x[3]}, fy[4] = {0, f.y[1], f.y[2], f.y[3]};
    double worst = 0;
    for (size_t k = 0; k < s.x.size(); ++k) {
        double best = 1e30;
        for (int j = 0; j <= 20000; ++j) {
            const Pt p = cubic(fx, fy, j / 20000.0);
            best = std::min(best, std::hypot(p.x - s.x[k], p.y - s.y[k]));
        }
        worst = std::max(worst, best);
    }
    EXPECT_NEAR(worst, f.dev, 0.05);

    // The scale multiplies the result.
    const Fit twice = fit(s, cx, cy, 0.001f, 2.0f);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(2 * f.x[k], twice.x[k]);
        EXPECT_FLOAT_EQ(2 * f.y[k], twice.y[k]);
    }
}

TEST(FitBezierSection, FailuresGiveTheFailedDeviation)
{
    // A straight run with end tangents that point back against the travel:
    // the legs come out negative.
    const double lx[4] = {0, 100, 200, 300}, ly[4] = {0, 0, 0, 0};
    Samples line = sample_cubic(lx, ly, 10);
    Fit f;
    fit_bezier_section(10, line.x.data(), line.y.data(), line.chord.data(), -1, 0, -1, 0, 1.0f,
                       0.1f, &f.dev, f.x, f.y, f.kinds);
    EXPECT_EQ(FIT_BEZIER_FAILED, f.dev);
    EXPECT_EQ(" nEGATIVE LEG IN bezier         ", reason());
    EXPECT_EQ(-1.0f, f.x[1]);
    EXPECT_EQ(-1, f.kinds[1]);

    // Legs longer than the distances to the meeting point of the tangents.
    const double r = 100 * std::sqrt(0.5);
    const double cx[4] = {0, r, 100 - r, 100}, cy[4] = {0, r, r, 0};
    Samples crossing = sample_cubic(cx, cy, 15);
    f = fit(crossing, cx, cy, 0.5f);
    EXPECT_EQ(FIT_BEZIER_FAILED, f.dev);
    EXPECT_EQ(" cROSSING LEGS IN bezier        ", reason());

    // Two points: no interior points, no legs.
    f = Fit();
    fit_bezier_section(2, line.x.data(), line.y.data(), line.chord.data(), 1, 0, 1, 0, 1.0f, 0.1f,
                       &f.dev, f.x, f.y, f.kinds);
    EXPECT_EQ(FIT_BEZIER_FAILED, f.dev);
    EXPECT_EQ(" dETERMINAT(a) -> 0  IN bezier  ", reason());

    // More points than the fitter holds.
    std::vector<float> many(600, 1.0f);
    fit_bezier_section(600, many.data(), many.data(), many.data(), 1, 0, 1, 0, 1.0f, 0.1f, &f.dev,
                       f.x, f.y, f.kinds);
    EXPECT_EQ(FIT_BEZIER_FAILED, f.dev);
    EXPECT_EQ(-1.0f, f.x[1]);

    fit_bezier_section_reset();
    EXPECT_EQ(std::string(32, ' '), reason());
}
