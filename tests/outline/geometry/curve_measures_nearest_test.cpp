// Nearest parameter on a cubic section and the deviation from a conic,
// against brute-force sampling and the rational quadratic form.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

const double CX[4] = {0, 20, 90, 100}, CY[4] = {0, 80, 70, 10};

void cubic(double t, double* x, double* y)
{
    const double s = 1 - t;
    *x = s * s * s * CX[0] + 3 * s * s * t * CX[1] + 3 * s * t * t * CX[2] + t * t * t * CX[3];
    *y = s * s * s * CY[0] + 3 * s * s * t * CY[1] + 3 * s * t * t * CY[2] + t * t * t * CY[3];
}

float nearest(float px, float py, float* normal, float* tangential)
{
    float t = -1;
    float* r = bezier_nearest_t(px, py, float(CX[0]), float(CY[0]), float(CX[1]), float(CY[1]),
                                float(CX[2]), float(CY[2]), float(CX[3]), float(CY[3]), &t, normal,
                                tangential);
    EXPECT_EQ(&t, r);
    return t;
}

}  // namespace

TEST(BezierNearestT, PointOnTheSection)
{
    double x, y;
    cubic(0.25, &x, &y);
    float d = 9, e = 9;
    const float t = nearest(float(x), float(y), &d, &e);
    EXPECT_NEAR(0.25, t, 1e-4);
    EXPECT_NEAR(0.0, d, 1e-3);
}

TEST(BezierNearestT, MatchesBruteForce)
{
    // Points near the curve (within a fraction of its radius of curvature)
    // have one nearest point: compare with a dense search.
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> tpick(0.05, 0.95), off(-5.0, 5.0);
    for (int i = 0; i < 200; ++i) {
        double bx, by;
        cubic(tpick(rng), &bx, &by);
        const double px = bx + off(rng), py = by + off(rng);
        double best = 1e30, best_t = 0;
        for (int k = 0; k <= 100000; ++k) {
            double x, y;
            cubic(k / 100000.0, &x, &y);
            const double dd = (x - px) * (x - px) + (y - py) * (y - py);
            if (dd < best) {
                best = dd;
                best_t = k / 100000.0;
            }
        }
        float d, e;
        const float t = nearest(float(px), float(py), &d, &e);
        EXPECT_NEAR(best_t, t, 2e-3) << i;
        EXPECT_NEAR(std::sqrt(best), std::fabs(d), 1e-2) << i;
        EXPECT_NEAR(0.0, e, 1e-2) << i;
    }
}

TEST(BezierFootStep, SignsOfTheDistances)
{
    // Straight section along x: normal distance is y, tangential is x - B(t).
    float d, e;
    bezier_foot_step(0, 10, 20, 30, 0, 0, 0, 0, 12, 4, 0.5f, &d, &e);
    EXPECT_FLOAT_EQ(4.0f, d);
    EXPECT_FLOAT_EQ(-3.0f, e);
    bezier_foot_step(0, 10, 20, 30, 0, 0, 0, 0, 18, -2, 0.5f, &d, &e);
    EXPECT_FLOAT_EQ(-2.0f, d);
    EXPECT_FLOAT_EQ(3.0f, e);
    // A section of one point has no tangent anywhere: finite distances.
    bezier_foot_step(5, 5, 5, 5, 5, 5, 5, 5, 8, 9, 0.3f, &d, &e);
    EXPECT_TRUE(std::isfinite(d) && std::isfinite(e));
    EXPECT_FLOAT_EQ(5.0f, std::hypot(d, e));
}

TEST(ConicMaxDeviation, PointsOnAndOffTheConic)
{
    // Rational quadratic from P0 over the control point K to P2 with weight w.
    const double P0x = 10, P0y = 20, Kx = 30, Ky = 50, Dx = 100, Dy = 10;  // K, D relative to P0
    for (double w : {0.4, 0.7071, 1.0, 1.8}) {
        const int n = 12;
        std::vector<float> x(n + 1), y(n + 1), xo(n + 1), yo(n + 1);
        for (int k = 0; k <= n; ++k) {
            const double t = double(k) / n, s = 1 - t;
            const double den = s * s + 2 * w * s * t + t * t;
            const double X = (2 * w * s * t * Kx + t * t * Dx) / den;
            const double Y = (2 * w * s * t * Ky + t * t * Dy) / den;
            x[k] = float(P0x + X);
            y[k] = float(P0y + Y);
            // The same point moved 0.5 along the curve normal.
            const double hx = 1e-6, t2 = t + hx, s2 = 1 - t2;
            const double den2 = s2 * s2 + 2 * w * s2 * t2 + t2 * t2;
            const double X2 = (2 * w * s2 * t2 * Kx + t2 * t2 * Dx) / den2;
            const double Y2 = (2 * w * s2 * t2 * Ky + t2 * t2 * Dy) / den2;
            const double l = std::hypot(X2 - X, Y2 - Y);
            xo[k] = float(P0x + X - 0.5 * (Y2 - Y) / l);
            yo[k] = float(P0y + Y + 0.5 * (X2 - X) / l);
        }
        float dev = -1;
        conic_max_deviation(n, x.data(), y.data(), float(Kx), float(Ky), float(w), &dev);
        EXPECT_NEAR(0.0, dev, 2e-3) << w;
        // Point 0 itself is exact; the moved interior points are 0.5 away.
        xo[0] = x[0];
        yo[0] = y[0];
        xo[n] = x[n];
        yo[n] = y[n];
        conic_max_deviation(n, xo.data(), yo.data(), float(Kx), float(Ky), float(w), &dev);
        EXPECT_NEAR(0.5, dev, 0.03) << w;
    }
}

TEST(ConicMaxDeviation, NoConic)
{
    const float x[3] = {0, 5, 10}, y[3] = {0, 3, 0};
    float dev = -1;
    // Chord parallel to the start direction.
    conic_max_deviation(2, x, y, 4, 0, 1.0f, &dev);
    EXPECT_EQ(0.0f, dev);
    // Weight 0 would divide by zero.
    dev = -1;
    conic_max_deviation(2, x, y, 5, 5, 0.0f, &dev);
    EXPECT_EQ(0.0f, dev);
}

TEST(ConicMaxDeviation, TheWorstPointCountsWhereverItStands)
{
    // A circular quarter (w = 0.7071) through 11 points; one of them is moved 2 units outward,
    // or made NaN (no finite deviation: HUGE_VALF), at every position in turn, so that it falls
    // in every lane of the points taken together and in the points left over after them.
    const int n = 10;
    const float r = 100.0f;
    for (int moved = 0; moved < n; ++moved) {
        for (bool nan : {false, true}) {
            std::vector<float> x(n + 1), y(n + 1);
            for (int k = 0; k <= n; ++k) {
                const double a = 1.5707963267948966 * k / n;
                const double rk = k == moved && k > 0 ? r + 2.0 : r;
                x[k] = float(rk * std::sin(a));
                y[k] = float(r - rk * std::cos(a));
            }
            if (nan && moved > 0)
                x[moved] = NAN;
            float dev = -1;
            conic_max_deviation(n, x.data(), y.data(), r, 0.0f, 0.70710678f, &dev);
            SCOPED_TRACE(moved);
            if (moved == 0)
                EXPECT_NEAR(0.0f, dev, 0.01f);
            else if (nan)
                EXPECT_EQ(HUGE_VALF, dev);
            else
                EXPECT_NEAR(2.0f, dev, 0.05f);
        }
    }
}
