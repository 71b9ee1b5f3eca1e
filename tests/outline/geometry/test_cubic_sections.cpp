#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "outline/geometry/geometry.h"

namespace {

// Sign of the curvature cross(B'(t), B''(t)) of a cubic, computed here from
// the power basis.
double curvature_sign_function(const float* x, const float* y, double t)
{
    double ax = -x[0] + 3 * x[1] - 3 * x[2] + x[3], bx = 3 * x[0] - 6 * x[1] + 3 * x[2],
           cx = -3 * x[0] + 3 * x[1];
    double ay = -y[0] + 3 * y[1] - 3 * y[2] + y[3], by = 3 * y[0] - 6 * y[1] + 3 * y[2],
           cy = -3 * y[0] + 3 * y[1];
    double dx = 3 * ax * t * t + 2 * bx * t + cx, dy = 3 * ay * t * t + 2 * by * t + cy;
    double ddx = 6 * ax * t + 2 * bx, ddy = 6 * ay * t + 2 * by;
    return dx * ddy - dy * ddx;
}

// Parameters in (0, 1) where the curvature changes sign, by dense sampling.
std::vector<double> sign_changes(const float* x, const float* y)
{
    std::vector<double> roots;
    const int steps = 20000;
    double prev = curvature_sign_function(x, y, 0);
    for (int k = 1; k <= steps; ++k) {
        double t = static_cast<double>(k) / steps;
        double v = curvature_sign_function(x, y, t);
        if ((prev < 0 && v > 0) || (prev > 0 && v < 0))
            roots.push_back(t - 0.5 / steps);
        prev = v;
    }
    return roots;
}

}  // namespace

TEST(CleanBezierSection, Cases)
{
    struct Case {
        float in[8];
        float out[8];
    } cases[] = {
        // P1 within one unit of P0 moves onto it; (P1 - P0).c is then 0, so
        // both control points go to the thirds of the chord.
        {{0, 0, 0.5f, 0.8f, 60, 0, 90, 0}, {0, 0, 30, 0, 60, 0, 90, 0}},
        // Control points swapped along the chord.
        {{0, 0, 60, 0, 30, 0, 90, 0}, {0, 0, 30, 0, 60, 0, 90, 0}},
        // In order along the chord: unchanged.
        {{0, 0, 20, 0, 70, 0, 90, 0}, {0, 0, 20, 0, 70, 0, 90, 0}},
        // Off the chord: unchanged.
        {{0, 0, 60, 5, 30, 0, 90, 0}, {0, 0, 60, 5, 30, 0, 90, 0}},
        // P2 within one unit of P3 moves onto it only.
        {{0, 0, 30, 20, 89.5f, 0.5f, 90, 0}, {0, 0, 30, 20, 90, 0, 90, 0}},
    };
    for (const Case& c : cases) {
        float p[8];
        std::copy(c.in, c.in + 8, p);
        clean_bezier_section(0, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7]);
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(p[k], c.out[k], 1e-4) << k;
    }
}

TEST(FixDegenerateSection, RepairsCollapsedLegs)
{
    // Closed contour 0..4: (0,0) 12, two control points, (100,0) 13, back.
    std::vector<int16_t> l = {12, 14, 14, 13, 13};
    std::vector<float> x = {0, 30, 100, 100, 0}, y = {0, 40, 0, 0, 0};
    EXPECT_EQ(fix_degenerate_section(1, 0, 4, l.data(), x.data(), y.data()), 1);
    // The second control point moved a tenth of the way to the first.
    EXPECT_NEAR(x[2], 93, 1e-4);
    EXPECT_NEAR(y[2], 4, 1e-4);
    EXPECT_EQ(fix_degenerate_section(2, 0, 4, l.data(), x.data(), y.data()), 0);

    // First control point on its anchor: it moves towards the second.
    x = {0, 0, 60, 100, 0};
    y = {0, 0, 50, 0, 0};
    EXPECT_EQ(fix_degenerate_section(1, 0, 4, l.data(), x.data(), y.data()), 1);
    EXPECT_NEAR(x[1], 6, 1e-4);
    EXPECT_NEAR(y[1], 5, 1e-4);

    // Both collapsed: thirds of the chord.
    x = {0, 0, 90, 90, 0};
    y = {0, 0, 0, 0, 0};
    EXPECT_EQ(fix_degenerate_section(2, 0, 4, l.data(), x.data(), y.data()), 1);
    EXPECT_NEAR(x[1], 29.9997, 1e-3);
    EXPECT_NEAR(x[2], 60.0003, 1e-3);

    // No control point at or after the index, and a zero chord.
    std::vector<int16_t> lines = {12, 13, 13, 13, 13};
    EXPECT_EQ(fix_degenerate_section(1, 0, 4, lines.data(), x.data(), y.data()), -1);
    x = {0, 10, 20, 0, 0};
    y = {0, 10, 10, 0, 0};
    EXPECT_EQ(fix_degenerate_section(1, 0, 4, l.data(), x.data(), y.data()), -1);
}

TEST(BezierInflections, SymmetricSAndBow)
{
    float sx[4] = {0, 50, 50, 100}, sy[4] = {0, 50, -50, 0};
    int flag = 0;
    float t = -1;
    bezier_inflections(sx, sy, 1, &flag, &t);
    EXPECT_EQ(flag, 1);
    EXPECT_NEAR(t, 0.5f, 1e-6);
    float bx[4] = {0, 30, 70, 100}, by[4] = {0, 50, 50, 0};
    bezier_inflections(bx, by, 1, &flag, &t);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(t, 0.0f);
}

TEST(BezierInflections, AgreesWithSampledCurvatureSign)
{
    // Pseudo-random sections; each one with exactly one sign change of the
    // curvature gives that parameter when it lies well inside 0.1 .. 0.9,
    // and nothing when it lies well outside.
    uint32_t seed = 12345;
    auto rnd = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % 2001) / 10.0f - 100.0f;
    };
    int inside = 0, outside = 0;
    for (int k = 0; k < 1500; ++k) {
        float x[4] = {0, rnd(), rnd(), 100 + rnd()}, y[4] = {0, rnd(), rnd(), rnd()};
        std::vector<double> roots = sign_changes(x, y);
        if (roots.size() != 1)
            continue;
        int flag = -1;
        float t = -1;
        bezier_inflections(x, y, 1, &flag, &t);
        double r = roots[0];
        if (r > 0.12 && r < 0.88) {
            EXPECT_EQ(flag, 1) << k;
            EXPECT_NEAR(t, r, 1e-3) << k;
            ++inside;
        } else if (r < 0.08 || r > 0.92) {
            EXPECT_EQ(flag, 0) << k;
            EXPECT_EQ(t, 0.0f) << k;
            ++outside;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 5);
}

TEST(SignificantInflection, BulgeAgainstTolerance)
{
    float x[4] = {0, 50, 50, 100}, y[4] = {0, 50, -50, 0};
    int flag = 0;
    float t = 0;
    significant_inflection(x, y, 1.0f, &flag, &t);
    EXPECT_EQ(flag, 1);
    significant_inflection(x, y, 1000.0f, &flag, &t);
    EXPECT_EQ(flag, 0);
    // The bulge of one half from its chord: a quarter of the S's height.
    float q = max_chord_deviation(x, y, 0, 0.5f, 0, 0, 50, 0);
    EXPECT_NEAR(q, 14.4, 0.1);
}

TEST(ExtremePointKind, TopOfABowl)
{
    // Closed contour 0..9 of three cubic sections: a corner at (100, 100)
    // between two curved sections whose other ends lie lower.
    std::vector<int16_t> l = {12, 14, 14, 13, 14, 14, 13, 14, 14, 13};
    std::vector<float> x = {0, 20, 60, 100, 140, 180, 200, 150, 50, 0};
    std::vector<float> y = {0, 60, 90, 100, 90, 60, 0, -50, -50, 0};
    EXPECT_EQ(extreme_point_kind(l.data(), x.data(), y.data(), 3, 0, 9), 4);
    // The start point at (0, 0): x minimum between its sections.
    EXPECT_EQ(extreme_point_kind(l.data(), x.data(), y.data(), 0, 0, 9), 2);
    EXPECT_EQ(extreme_point_kind(l.data(), x.data(), y.data(), 1, 0, 9), 0);  // control point
}

// Largest distance of the points of section a from section b, both sampled
// densely here.
double section_distance(const float* ax, const float* ay, const float* bx, const float* by)
{
    double worst = 0;
    for (int i = 0; i <= 100; ++i) {
        float px, py;
        bezier_point(ax, ay, 1, i / 100.0f, &px, &py);
        double best = 1e30;
        for (int j = 0; j <= 2000; ++j) {
            float qx, qy;
            bezier_point(bx, by, 1, j / 2000.0f, &qx, &qy);
            best = std::min(best, std::hypot(double(px) - qx, double(py) - qy));
        }
        worst = std::max(worst, best);
    }
    return worst;
}

double leg_angle(const float* x, const float* y, int a, int b)
{
    return std::atan2(y[b] - y[a], x[b] - x[a]);
}

TEST(Mergenbe, OneSectionIsFittedWithinTheTolerance)
{
    float x[4] = {0, 30, 80, 100}, y[4] = {0, 60, 70, 20};
    float sx[4], sy[4], err = -1;
    EXPECT_EQ(mergenbe(1, x, y, sx, sy, &err), 0);
    EXPECT_LE(err, 15.0f);
    EXPECT_EQ(sx[0], 0.0f);
    EXPECT_EQ(sx[3], 100.0f);
    EXPECT_EQ(sy[3], 20.0f);
    EXPECT_NEAR(leg_angle(sx, sy, 0, 1), leg_angle(x, y, 0, 1), 1e-5);
    EXPECT_NEAR(leg_angle(sx, sy, 2, 3), leg_angle(x, y, 2, 3), 1e-5);
    EXPECT_LE(section_distance(x, y, sx, sy), 15.0);
}

TEST(Mergenbe, TwoHalvesOfOneCubicMergeBack)
{
    // The cubic split at t = 0.5 by de Casteljau, computed here.
    float px[4] = {0, 40, 120, 160}, py[4] = {0, 90, 90, 0};
    auto mid = [](float a, float b) { return (a + b) / 2; };
    float ax = mid(px[0], px[1]), bx = mid(px[1], px[2]), cx = mid(px[2], px[3]);
    float ay = mid(py[0], py[1]), by = mid(py[1], py[2]), cy = mid(py[2], py[3]);
    float dx = mid(ax, bx), ex = mid(bx, cx), fx = mid(dx, ex);
    float dy = mid(ay, by), ey = mid(by, cy), fy = mid(dy, ey);
    float x[7] = {px[0], ax, dx, fx, ex, cx, px[3]}, y[7] = {py[0], ay, dy, fy, ey, cy, py[3]};
    float sx[4], sy[4], err = -1;
    EXPECT_EQ(mergenbe(2, x, y, sx, sy, &err), 0);
    EXPECT_LE(err, 15.0f);
    EXPECT_EQ(sx[3], 160.0f);
    EXPECT_LE(section_distance(px, py, sx, sy), 15.0);
}
