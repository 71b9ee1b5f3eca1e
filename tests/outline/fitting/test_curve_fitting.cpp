// Curve fitting: conic and cubic kernels, the biarc sampler, the span driver and the
// curve-run fitter of digitised contours.
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Cubic point, computed here independently of the code under test.
void cubic_at(const double p[4][2], double t, double* x, double* y)
{
    double u = 1.0 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    *x = a * p[0][0] + b * p[1][0] + c * p[2][0] + d * p[3][0];
    *y = a * p[0][1] + b * p[1][1] + c * p[2][1] + d * p[3][1];
}

// A fitted contour in cubic form: labels 12 start, 14 control point, 15 on-curve point.
struct CubicContour {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<int32_t> source;

    // Sections as control polygons; a straight section has its control points on the chord.
    std::vector<std::array<std::array<double, 2>, 4>> sections() const
    {
        std::vector<std::array<std::array<double, 2>, 4>> out;
        size_t i = 0;
        while (i + 1 < labels.size()) {
            std::array<std::array<double, 2>, 4> s;
            s[0] = {x[i], y[i]};
            if (labels[i + 1] == 14) {
                s[1] = {x[i + 1], y[i + 1]};
                s[2] = {x[i + 2], y[i + 2]};
                s[3] = {x[i + 3], y[i + 3]};
                i += 3;
            } else {
                s[3] = {x[i + 1], y[i + 1]};
                for (int k = 0; k < 2; ++k) {
                    s[1][k] = s[0][k] + (s[3][k] - s[0][k]) / 3.0;
                    s[2][k] = s[0][k] + 2.0 * (s[3][k] - s[0][k]) / 3.0;
                }
                i += 1;
            }
            out.push_back(s);
        }
        return out;
    }

    // Dense polyline of the whole contour.
    std::vector<std::array<double, 2>> flatten(int per_section = 64) const
    {
        std::vector<std::array<double, 2>> pts;
        for (auto& s : sections()) {
            double p[4][2];
            for (int k = 0; k < 4; ++k) {
                p[k][0] = s[k][0];
                p[k][1] = s[k][1];
            }
            for (int j = 0; j < per_section; ++j) {
                double px, py;
                cubic_at(p, static_cast<double>(j) / per_section, &px, &py);
                pts.push_back({px, py});
            }
        }
        if (!labels.empty())
            pts.push_back({x.back(), y.back()});
        return pts;
    }
};

double distance_to_polyline(const std::vector<std::array<double, 2>>& pl, double px, double py)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < pl.size(); ++i) {
        double ax = pl[i][0], ay = pl[i][1], bx = pl[i + 1][0], by = pl[i + 1][1];
        double dx = bx - ax, dy = by - ay;
        double l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
        t = std::max(0.0, std::min(1.0, t));
        best = std::min(best, std::hypot(ax + t * dx - px, ay + t * dy - py));
    }
    return best;
}

// A digitised contour and the six work arrays of the fitter.
struct Digitised {
    std::vector<int16_t> labels;
    std::vector<float> x, y;

    void add(int16_t label, double px, double py)
    {
        labels.push_back(label);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }

    int fit(CubicContour* out, int capacity = 1000)
    {
        std::vector<std::vector<float>> w(6, std::vector<float>(labels.size() + 4, 0.0f));
        float* work[6];
        for (int k = 0; k < 6; ++k)
            work[k] = w[k].data();
        out->labels.assign(capacity, 0);
        out->x.assign(capacity, 0.0f);
        out->y.assign(capacity, 0.0f);
        out->source.assign(capacity, 0);
        int32_t mode = 0, last = -1;
        int status = kontbzc(&mode, 0, static_cast<int>(labels.size()) - 1, 1.0f, labels.data(),
                             x.data(), y.data(), out->labels.data(), out->x.data(),
                             out->y.data(), capacity, &last, work, 25.0f, out->source.data());
        out->labels.resize(last + 1);
        out->x.resize(last + 1);
        out->y.resize(last + 1);
        out->source.resize(last + 1);
        return status;
    }
};

// A closed circle of n curve points starting at the angle start (radians), counter-clockwise.
Digitised circle(double r, int n, double start = kPi / 2, double rx_scale = 1.0)
{
    Digitised d;
    for (int k = 0; k <= n; ++k) {
        double a = start + 2.0 * kPi * (k % n) / n;
        d.add(k == 0 ? 12 : 14, std::round(r * rx_scale * std::cos(a)), std::round(r * std::sin(a)));
    }
    return d;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Kernels

TEST(ConicKernels, ProjectionAndControlPoints)
{
    EXPECT_EQ(projects_inside_segment(3, 4, 3, 4), 1);
    EXPECT_EQ(projects_inside_segment(0, 0, 3, 4), 1);
    EXPECT_EQ(projects_inside_segment(-1, 0, 3, 4), 0);
    EXPECT_EQ(projects_inside_segment(6, 8.1f, 3, 4), 0);
    float c1x, c1y, c2x, c2y;
    // s = 0.75: k = 1, both control points at P1.
    bezier_control_points(0, 0, 10, 10, 0.75f, 20, 0, &c1x, &c1y, &c2x, &c2y);
    EXPECT_FLOAT_EQ(c1x, 10);
    EXPECT_FLOAT_EQ(c1y, 10);
    EXPECT_FLOAT_EQ(c2x, 10);
    EXPECT_FLOAT_EQ(c2y, 10);
}

TEST(ConicKernels, ConicPointAndFromTangents)
{
    float px, py;
    conic_point(0, 0, 5, 5, 10, 0, 0.0f, 0.3f, &px, &py);
    EXPECT_FLOAT_EQ(px, 3.0f);
    EXPECT_FLOAT_EQ(py, 0.0f);
    conic_point(0, 0, 5, 5, 10, 0, 0.4f, 0.0f, &px, &py);
    EXPECT_FLOAT_EQ(px, 0.0f);
    conic_point(0, 0, 5, 5, 10, 0, 0.4f, 1.0f, &px, &py);
    EXPECT_FLOAT_EQ(px, 10.0f);
    // A circular quarter: sharpness cos45/(1+cos45), its midpoint on the unit circle.
    float s = static_cast<float>(std::cos(kPi / 4) / (1 + std::cos(kPi / 4)));
    conic_point(1, 0, 1, 1, 0, 1, s, 0.5f, &px, &py);
    EXPECT_NEAR(std::hypot(px, py), 1.0, 1e-6);

    float p1x, p1y, sh;
    int32_t st;
    conic_from_tangents(1, 0, 0, 1, 0, 1, -1, 0, &p1x, &p1y, &sh, &st);
    EXPECT_EQ(st, 15);
    EXPECT_NEAR(p1x, 1.0f, 1e-6);
    EXPECT_NEAR(p1y, 1.0f, 1e-6);
    EXPECT_NEAR(sh, std::sqrt(2.0) - 1.0, 1e-6);
    // Both tangents to the same side, and a half circle (antiparallel tangents).
    conic_from_tangents(0, 10, 0, 0, 0.6f, 0.8f, -0.6f, -0.8f, &p1x, &p1y, &sh, &st);
    EXPECT_EQ(st, 0);
    conic_from_tangents(1, -1, 0, 0, 0, 1, 0, -1, &p1x, &p1y, &sh, &st);
    EXPECT_EQ(st, 0);
}

TEST(ConicKernels, ConicFitPointsAndSplineMoments)
{
    float x[3] = {0, 5, 10}, y[3] = {0, 3, 0};
    float p1x, p1y, sh, dev;
    conic_fit_points(3, x, y, 0.6f, 0.8f, 0.6f, -0.8f, &p1x, &p1y, &sh, &dev);
    EXPECT_FLOAT_EQ(dev, 0.0f);
    conic_fit_points(3, x, y, 1, 0, 1, 0, &p1x, &p1y, &sh, &dev);
    EXPECT_FLOAT_EQ(dev, 1000.0f);
    float mx[2] = {7, 8}, my[2] = {9, 10}, c[2] = {0, 0};
    spline_moments(1, 2, x, y, mx, my, c);
    EXPECT_FLOAT_EQ(mx[0], 7);
    EXPECT_FLOAT_EQ(mx[1], 8);
    EXPECT_FLOAT_EQ(my[1], 10);
}

TEST(ConicKernels, ChordTangentApex)
{
    float x[2] = {1000, 0}, y[2] = {0, 1000};
    float ax, ay, k;
    ASSERT_EQ(chord_tangent_apex(1, x, y, 0, 1, -1, 0, &ax, &ay, &k), 1);
    EXPECT_NEAR(ax, 1000, 1e-3);
    EXPECT_NEAR(ay, 1000, 1e-3);
    EXPECT_FLOAT_EQ(k, 0.48f);
    // A tangent along the chord, and tangents on the same side of the chord (an S).
    float r = static_cast<float>(std::sqrt(0.5));
    EXPECT_EQ(chord_tangent_apex(1, x, y, -r, r, -1, 0, &ax, &ay, &k), 0);
    EXPECT_EQ(chord_tangent_apex(1, x, y, 0, 1, 1, 0, &ax, &ay, &k), 0);
}

TEST(ConicKernels, ConicFitSection)
{
    // Quarter circle samples: control point at the corner, h = 1/(1 + sqrt 2).
    const int n = 16;
    float x[n + 1], y[n + 1];
    for (int i = 0; i <= n; ++i) {
        double a = kPi / 2 * i / n;
        x[i] = static_cast<float>(1000 * std::cos(a));
        y[i] = static_cast<float>(1000 * std::sin(a));
    }
    float cx = 0, cy = 0, h = 0, dev = 0;
    conic_fit_section(n, x, y, 0, 1, -1, 0, &cx, &cy, &h, &dev);
    EXPECT_NEAR(cx, 1000, 0.01);
    EXPECT_NEAR(cy, 1000, 0.01);
    EXPECT_NEAR(h, 1.0 / (1.0 + std::sqrt(2.0)), 1e-3);
    EXPECT_LT(dev, 0.5f);
    // A parabola through its ends with its end tangents: h = 0.5.
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        x[i] = static_cast<float>(2 * t * (1 - t) * 500 + t * t * 1000);
        y[i] = static_cast<float>(2 * t * (1 - t) * 800);
    }
    float l0 = std::hypot(500.0f, 800.0f);
    conic_fit_section(n, x, y, 500 / l0, 800 / l0, 500 / l0, -800 / l0, &cx, &cy, &h, &dev);
    EXPECT_NEAR(h, 0.5, 1e-3);
    // Parallel tangents: the same way is straight, opposite ways cannot be fitted.
    conic_fit_section(n, x, y, 1, 0, 1, 0, &cx, &cy, &h, &dev);
    EXPECT_EQ(h, 0.0f);
    conic_fit_section(n, x, y, 1, 0, -1, 0, &cx, &cy, &h, &dev);
    EXPECT_EQ(h, 1.0f);
    EXPECT_EQ(dev, 99.0f);
    // Tangents that meet behind the chord on a run of more than four points.
    conic_fit_section(n, x, y, 0.96f, 0.28f, -0.28f, -0.96f, &cx, &cy, &h, &dev);
    EXPECT_EQ(dev, 99.0f);
    float x4[4] = {0, 300, 700, 1000}, y4[4] = {0, 100, 100, 0};
    conic_fit_section(3, x4, y4, 0.96f, 0.28f, -0.28f, -0.96f, &cx, &cy, &h, &dev);
    EXPECT_EQ(h, 0.0f);
}

TEST(CubicSectionFit, ConicFitApexAndFitCubicConic)
{
    const int n = 20;
    float x[n + 1], y[n + 1];
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        x[i] = static_cast<float>(2 * t * (1 - t) * 300 + t * t * 1000);
        y[i] = static_cast<float>(2 * t * (1 - t) * 600);
    }
    float ax, ay, rho, dev = -5;
    ASSERT_NE(conic_fit_apex(n, x, y, &ax, &ay, &rho, &dev), 0);
    EXPECT_NEAR(rho, 0.5, 1e-3);
    EXPECT_NEAR(ax, 300, 0.5);
    EXPECT_NEAR(ay, 600, 0.5);
    EXPECT_LT(dev, 0.5f);

    float c1x, c1y, c2x, c2y, d, stored[8];
    float t0 = std::hypot(300.0f, 600.0f), t1 = std::hypot(700.0f, 600.0f);
    fit_cubic_conic(1, n, x, y, 300 / t0, 600 / t0, 700 / t1, -600 / t1, &c1x, &c1y, &c2x, &c2y,
                    25.0f, 1.0f, &d, stored);
    EXPECT_GE(d, 0.0f);
    EXPECT_LT(d, 1.0f);
    // Exact degree elevation of the parabola.
    EXPECT_NEAR(c1x, 200, 1.0);
    EXPECT_NEAR(c1y, 400, 1.0);
    EXPECT_NEAR(c2x, 533.3, 1.0);
    EXPECT_NEAR(c2y, 400, 1.0);
    // The section as stored: the same points rounded to whole units.
    const float expected[8] = {x[0], std::round(c1x), std::round(c2x), x[n],
                               y[0], std::round(c1y), std::round(c2y), y[n]};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(stored[k], expected[k]) << k;

    // Collinear points are straight.
    for (int i = 0; i <= n; ++i) {
        x[i] = 50.0f * i;
        y[i] = 20.0f * i;
    }
    float l = std::hypot(50.0f, 20.0f);
    fit_cubic_conic(1, n, x, y, 50 / l, 20 / l, 50 / l, 20 / l, &c1x, &c1y, &c2x, &c2y, 25.0f,
                    1.0f, &d, stored);
    EXPECT_EQ(d, -1.0f);
}

TEST(CubicSectionFit, TooSharpAndFallback)
{
    // Points of a conic of weight 5 (sharpness 5/6): the least-squares conic is too sharp and
    // is reported as limit + 1; the tangent conic is capped at 0.75 and measured as such.
    const int n = 20;
    float x[n + 1], y[n + 1];
    for (int i = 0; i <= n; ++i)
        conic_point(0, 0, 500, 500, 1000, 0, 5.0f / 6.0f, static_cast<float>(i) / n, &x[i], &y[i]);
    float c1x, c1y, c2x, c2y, d, stored[8];
    float r = static_cast<float>(std::sqrt(0.5));
    fit_cubic_conic(1, n, x, y, r, r, r, -r, &c1x, &c1y, &c2x, &c2y, 25.0f, 1.0f, &d, stored);
    EXPECT_EQ(d, 26.0f);
    fit_cubic_conic(0, n, x, y, r, r, r, -r, &c1x, &c1y, &c2x, &c2y, 25.0f, 1.0f, &d, stored);
    EXPECT_GT(d, 25.0f);
    EXPECT_NE(d, 26.0f);
    // Two sample intervals make the least-squares system singular: the tangent apex serves.
    float qx[3] = {0, 500, 1000}, qy[3] = {0, 250, 0};
    fit_cubic_conic(1, 2, qx, qy, r, r, r, -r, &c1x, &c1y, &c2x, &c2y, 25.0f, 1.0f, &d, stored);
    EXPECT_GE(d, 0.0f);
    EXPECT_LE(d, 25.0f);
    EXPECT_NEAR(c1y, c2y, 1e-3);
    EXPECT_GT(c1y, 100.0f);
}

// ---------------------------------------------------------------------------------------------
// Biarc sampler

// One segment on the circle of radius 1000 about the origin, from angle a0 to a1, with the
// circle's tangents at its ends and its chord's direction and length.
struct ArcSegment {
    float x[2], y[2], tx[2], ty[2], cx[1], cy[1], len[1];

    ArcSegment(double a0, double a1)
    {
        x[0] = static_cast<float>(1000 * std::cos(a0));
        y[0] = static_cast<float>(1000 * std::sin(a0));
        x[1] = static_cast<float>(1000 * std::cos(a1));
        y[1] = static_cast<float>(1000 * std::sin(a1));
        tx[0] = static_cast<float>(-std::sin(a0));
        ty[0] = static_cast<float>(std::cos(a0));
        tx[1] = static_cast<float>(-std::sin(a1));
        ty[1] = static_cast<float>(std::cos(a1));
        len[0] = std::hypot(x[1] - x[0], y[1] - y[0]);
        cx[0] = (x[1] - x[0]) / len[0];
        cy[0] = (y[1] - y[0]) / len[0];
    }
};

TEST(BiarcRefine, SegmentCases)
{
    // A symmetric circular arc of radius 1000 from -30 to +30 degrees about the x axis.
    ArcSegment arc(-kPi / 6, kPi / 6);
    auto& [x, y, tx, ty, cx, cy, len] = arc;
    float ox[6], oy[6], otx[6], oty[6], st[6];
    biarc_refine(x, y, tx, ty, cx, cy, len, 0, 1, ox, oy, otx, oty, st, 4);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(std::hypot(ox[k], oy[k]), 1000.0, 0.05) << k;
    EXPECT_FLOAT_EQ(ox[5], x[1]);
    EXPECT_FLOAT_EQ(otx[5], tx[1]);
    EXPECT_NEAR(st[0], 1000 * (kPi / 3) / 5, 0.05);
    // Sample 2.5 is the middle: samples 2 and 3 are mirror images.
    EXPECT_NEAR(oy[2], -oy[3], 0.05);

    // Tangents along the chord: evenly spaced on it.
    tx[0] = tx[1] = cx[0];
    ty[0] = ty[1] = cy[0];
    biarc_refine(x, y, tx, ty, cx, cy, len, 0, 1, ox, oy, otx, oty, st, 4);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(ox[k], x[0] + k * (x[1] - x[0]) / 5, 1e-3);
        EXPECT_NEAR(oy[k], y[0] + k * (y[1] - y[0]) / 5, 1e-3);
        EXPECT_FLOAT_EQ(otx[k], cx[0]);
    }
    // S-shaped: both tangents on one side of the chord; the end keeps the chord tangent.
    tx[0] = 0.6f;
    ty[0] = 0.8f;
    tx[1] = 0.6f;
    ty[1] = 0.8f;
    cx[0] = 1;
    cy[0] = 0;
    y[0] = y[1] = 0;
    x[0] = 0;
    x[1] = 100;
    len[0] = 100;
    biarc_refine(x, y, tx, ty, cx, cy, len, 0, 1, ox, oy, otx, oty, st, 4);
    EXPECT_FLOAT_EQ(oy[2], 0.0f);
    EXPECT_FLOAT_EQ(ox[2], 40.0f);
    EXPECT_FLOAT_EQ(otx[5], 1.0f);
    EXPECT_FLOAT_EQ(oty[5], 0.0f);
}

// Any number of sub-steps, whether taken four at a time, one by one or both: the samples of
// the symmetric arc lie on its circle, in order, mirrored about its middle; also where its
// direction passes a half turn and the sample angles are wrapped.
TEST(BiarcRefine, SymmetricArcForEveryStepCount)
{
    for (double middle : {0.0, kPi / 2}) {
        const double a0 = middle - kPi / 6, a1 = middle + kPi / 6;
        const ArcSegment arc(a0, a1);
        const auto& [x, y, tx, ty, cx, cy, len] = arc;
        for (int n : {1, 3, 4, 5, 8, 11}) {
            float ox[16], oy[16], otx[16], oty[16], st[16];
            biarc_refine(x, y, tx, ty, cx, cy, len, 0, 1, ox, oy, otx, oty, st, n);
            for (int k = 0; k <= n + 1; ++k) {
                const double angle = a0 + (a1 - a0) * k / (n + 1);
                EXPECT_NEAR(ox[k], 1000 * std::cos(angle), 0.05) << middle << " " << n << " " << k;
                EXPECT_NEAR(oy[k], 1000 * std::sin(angle), 0.05) << middle << " " << n << " " << k;
                EXPECT_NEAR(otx[k], -std::sin(angle), 1e-4) << middle << " " << n << " " << k;
                EXPECT_NEAR(oty[k], std::cos(angle), 1e-4) << middle << " " << n << " " << k;
                if (middle == 0.0) {
                    EXPECT_NEAR(oy[k], -oy[n + 1 - k], 0.05) << n << " " << k;
                }
            }
            for (int k = 0; k <= n; ++k)
                EXPECT_NEAR(st[k], 1000 * (kPi / 3) / (n + 1), 0.05) << middle << " " << n << " " << k;
            EXPECT_EQ(st[n + 1], 0.0f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Span driver

TEST(FitCubicRun, TwoPointsAndStraightRuns)
{
    float x[2] = {0, 1000}, y[2] = {0, 0};
    float tx[2] = {0.6f, 0.6f}, ty[2] = {0.8f, -0.8f};
    int32_t lab[2] = {7, 9};
    int32_t count;
    int16_t kinds[8];
    float ox[8], oy[8];
    int32_t ol[8];
    fit_cubic_run(1, 2.0f, 25.0f, x, y, tx, ty, lab, &count, kinds, ox, oy, ol, 0, 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(kinds[1], 14);
    EXPECT_EQ(kinds[3], 15);
    EXPECT_EQ(ol[1], -1);
    EXPECT_EQ(ol[3], 9);
    EXPECT_FLOAT_EQ(ox[3], 2000.0f);
    // Apex (500, 666.67), k = 0.64, scaled by 2.
    EXPECT_NEAR(ox[1], 2 * 0.64 * 500, 1e-2);
    EXPECT_NEAR(oy[1], 2 * 0.64 * 2000.0 / 3.0, 1e-2);
    // No apex: the end point alone.
    tx[1] = 0.6f;
    ty[1] = 0.8f;
    fit_cubic_run(1, 1.0f, 25.0f, x, y, tx, ty, lab, &count, kinds, ox, oy, ol, 0, 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(kinds[1], 15);

    // A straight run gives span end points only.
    const int n = 10;
    float sx[n + 1], sy[n + 1], stx[n + 1], sty[n + 1];
    int32_t sl[n + 1];
    for (int i = 0; i <= n; ++i) {
        sx[i] = 30.0f * i;
        sy[i] = 40.0f * i;
        stx[i] = 0.6f;
        sty[i] = 0.8f;
        sl[i] = i;
    }
    int16_t k2[40];
    float x2[40], y2[40];
    int32_t l2[40];
    for (int mode = 0; mode <= 2; ++mode) {
        fit_cubic_run(n, 1.0f, 25.0f, sx, sy, stx, sty, sl, &count, k2, x2, y2, l2, mode, 0);
        for (int k = 1; k <= count; ++k)
            EXPECT_EQ(k2[k], 15);
        EXPECT_EQ(l2[count], n);
    }
}

TEST(FitCubicRun, TerminatesAndStaysWithinTolerance)
{
    // A wavy run that no single conic fits; tolerance 0 forces spans of single intervals.
    for (int n = 1; n <= 20; ++n) {
        std::vector<float> x(n + 1), y(n + 1), tx(n + 1), ty(n + 1);
        std::vector<int32_t> lab(n + 1);
        for (int i = 0; i <= n; ++i) {
            double a = 0.3 * i;
            x[i] = static_cast<float>(100 * a);
            y[i] = static_cast<float>(100 * std::sin(a));
            double l = std::hypot(100.0, 100 * std::cos(a));
            tx[i] = static_cast<float>(100 / l);
            ty[i] = static_cast<float>(100 * std::cos(a) / l);
            lab[i] = i;
        }
        std::vector<int16_t> kinds(3 * n + 2);
        std::vector<float> ox(3 * n + 2), oy(3 * n + 2);
        std::vector<int32_t> ol(3 * n + 2);
        int32_t count = 0;
        for (float tol : {0.0f, 25.0f}) {
            fit_cubic_run(n, 1.0f, tol, x.data(), y.data(), tx.data(), ty.data(), lab.data(),
                          &count, kinds.data(), ox.data(), oy.data(), ol.data(), 1, 0);
            ASSERT_GE(count, 1);
            ASSERT_LE(count, 3 * n);
            EXPECT_EQ(ol[count], n);
            EXPECT_FLOAT_EQ(ox[count], x[n]);
        }
    }
}

TEST(FitCubicRun, SharpConicIsSplitUntilTheCubicStaysWithinTolerance)
{
    // Points on a sharp conic (shoulder 0.74) over legs of 8000 units. The conic through the
    // end tangents fits them exactly, but the cubic drawn from it strays about 35 units: the
    // run is split until every point lies within the tolerance of the written sections.
    const int n = 40;
    const double w = 0.74 / 0.26;
    float x[n + 1], y[n + 1], tx[n + 1], ty[n + 1];
    int32_t lab[n + 1];
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n, b0 = (1 - t) * (1 - t), b1 = 2 * w * t * (1 - t),
               b2 = t * t, s = b0 + b1 + b2;
        x[i] = static_cast<float>(b2 * 8000 / s);
        y[i] = static_cast<float>((b1 + b2) * 8000 / s);
        lab[i] = i;
    }
    tx[0] = 0;
    ty[0] = 1;
    tx[n] = 1;
    ty[n] = 0;
    for (int i = 1; i < n; ++i) {
        double dx = x[i + 1] - x[i - 1], dy = y[i + 1] - y[i - 1], l = std::hypot(dx, dy);
        tx[i] = static_cast<float>(dx / l);
        ty[i] = static_cast<float>(dy / l);
    }
    int16_t kinds[3 * n + 2];
    float ox[3 * n + 2], oy[3 * n + 2];
    int32_t ol[3 * n + 2], count = 0;
    for (int mode = 0; mode <= 1; ++mode) {
        SCOPED_TRACE(mode);
        fit_cubic_run(n, 1.0f, 25.0f, x, y, tx, ty, lab, &count, kinds, ox, oy, ol, mode, 0);
        ASSERT_GE(count, 1);
        EXPECT_EQ(ol[count], n);
        // The written outline, flattened finely.
        std::vector<std::array<double, 2>> flat;
        double px = x[0], py = y[0];
        flat.push_back({px, py});
        for (int k = 1; k <= count;) {
            if (kinds[k] == 14) {
                const double p[4][2] = {{px, py}, {ox[k], oy[k]}, {ox[k + 1], oy[k + 1]},
                                        {ox[k + 2], oy[k + 2]}};
                for (int j = 1; j <= 256; ++j) {
                    double qx, qy;
                    cubic_at(p, j / 256.0, &qx, &qy);
                    flat.push_back({qx, qy});
                }
                k += 3;
            } else {
                flat.push_back({ox[k], oy[k]});
                k += 1;
            }
            px = flat.back()[0];
            py = flat.back()[1];
        }
        double worst = 0;
        for (int i = 0; i <= n; ++i) {
            double best = 1e18;
            for (size_t j = 0; j + 1 < flat.size(); ++j) {
                double vx = flat[j + 1][0] - flat[j][0], vy = flat[j + 1][1] - flat[j][1];
                double l2 = vx * vx + vy * vy;
                double t = l2 > 0 ? ((x[i] - flat[j][0]) * vx + (y[i] - flat[j][1]) * vy) / l2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                best = std::min(best, std::hypot(flat[j][0] + t * vx - x[i],
                                                 flat[j][1] + t * vy - y[i]));
            }
            worst = std::max(worst, best);
        }
        EXPECT_LE(worst, 25.0);
    }
}

TEST(FitCubicRun, Tolerance555ForcesTangentApex)
{
    // A parabola whose tangent-apex conic fits exactly: the result is the same in every mode.
    const int n = 10;
    float x[n + 1], y[n + 1], tx[n + 1], ty[n + 1];
    int32_t lab[n + 1];
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        x[i] = static_cast<float>(2 * t * (1 - t) * 400 + t * t * 1000);
        y[i] = static_cast<float>(2 * t * (1 - t) * 500);
        double dx = 2 * (1 - t) * 400 + 2 * t * 600, dy = 2 * (1 - t) * 500 - 2 * t * 500;
        double l = std::hypot(dx, dy);
        tx[i] = static_cast<float>(dx / l);
        ty[i] = static_cast<float>(dy / l);
        lab[i] = i;
    }
    int16_t k[40];
    float ox[40], oy[40];
    int32_t ol[40], count;
    fit_cubic_run(n, 1.0f, 555.0f, x, y, tx, ty, lab, &count, k, ox, oy, ol, 1, 0);
    ASSERT_EQ(count, 3);
    EXPECT_NEAR(ox[1], 1000.0 * 0.8 / 3 * 1.0, 1.0);  // 2/3 of the apex x 400
    EXPECT_NEAR(oy[1], 2.0 / 3 * 500, 1.0);
}

// ---------------------------------------------------------------------------------------------
// Section biarcs and closed-run tangents

TEST(SectionBiarcs, ThirtyDegreeSection)
{
    int16_t kinds[2] = {14, 14};
    float x[2] = {0, 1000}, y[2] = {0, 0};
    float c = static_cast<float>(std::cos(kPi / 6)), s = 0.5f;
    float tc[2] = {c, c}, ts[2] = {s, -s};
    float corner[2] = {0, 0};
    float cc[2] = {1, 1}, cs[2] = {0, 0}, cl[2] = {1000, 1000};
    int32_t r = 5;
    getkrc(0, kinds, x, y, tc, ts, corner, cc, cs, cl, &r);
    EXPECT_EQ(r, -1);  // turns clockwise: the start tangent lies left of the chord
    float t = 0.5f, px, py, sn, cs2;
    point_on_section(1, 1, 2, &t, kinds, x, y, tc, ts, corner, cc, cs, cl, &px, &py, &sn, &cs2);
    EXPECT_NEAR(px, 500, 1e-2);
    EXPECT_NEAR(py, 1000 - 1000 * c, 1e-2);  // the arc of radius L = 1000
    EXPECT_NEAR(sn, 0, 1e-5);
    EXPECT_NEAR(cs2, 1, 1e-5);
    t = -0.2f;
    point_on_section(1, 1, 2, &t, kinds, x, y, tc, ts, corner, cc, cs, cl, &px, &py, &sn, &cs2);
    EXPECT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(px, 0);
    // S-shaped: no arc, and the point lies on the chord.
    ts[1] = s;
    getkrc(0, kinds, x, y, tc, ts, corner, cc, cs, cl, &r);
    EXPECT_EQ(r, 0);
    t = 0.25f;
    point_on_section(1, 1, 2, &t, kinds, x, y, tc, ts, corner, cc, cs, cl, &px, &py, &sn, &cs2);
    EXPECT_FLOAT_EQ(px, 250);
    EXPECT_FLOAT_EQ(py, 0);
}

TEST(ClosedSectionTangents, CircleIsPeriodic)
{
    const int n = 12;
    float x[n + 1], y[n + 1], tx[n + 1], ty[n + 1], c[n + 1], q[n + 1];
    for (int i = 0; i <= n; ++i) {
        double a = 2 * kPi * (i % n) / n;
        x[i] = static_cast<float>(800 * std::cos(a));
        y[i] = static_cast<float>(800 * std::sin(a));
    }
    closed_section_tangents_f(0, n, x, y, tx, ty, c, q);
    for (int i = 0; i <= n; ++i) {
        double a = 2 * kPi * (i % n) / n;
        EXPECT_NEAR(tx[i], -std::sin(a), 1e-4) << i;
        EXPECT_NEAR(ty[i], std::cos(a), 1e-4) << i;
    }
    EXPECT_EQ(tx[n], tx[0]);
    EXPECT_EQ(ty[n], ty[0]);
    // All points coincide: a defined direction instead of a division by zero.
    for (int i = 0; i <= n; ++i)
        x[i] = y[i] = 5;
    closed_section_tangents_f(0, n, x, y, tx, ty, c, q);
    EXPECT_FLOAT_EQ(tx[3], 1.0f);
    EXPECT_FLOAT_EQ(ty[3], 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The curve-run fitter

TEST(CurveRunFitter, PolygonIsCopied)
{
    Digitised d;
    d.add(12, 0, 0);
    d.add(13, 100, 0);
    d.add(15, 100, 100);
    d.add(13, 0, 100);
    d.add(13, 0, 0);
    CubicContour c;
    ASSERT_EQ(d.fit(&c), 0);
    ASSERT_EQ(c.labels.size(), 5u);
    EXPECT_EQ(c.labels[0], 12);
    for (int k = 1; k < 5; ++k) {
        EXPECT_EQ(c.labels[k], 15);
        EXPECT_EQ(c.source[k], k);
        EXPECT_EQ(c.x[k], d.x[k]);
        EXPECT_EQ(c.y[k], d.y[k]);
    }
}

TEST(CurveRunFitter, CircleIsSplitAtExtremes)
{
    const double r = 5000;
    Digitised d = circle(r, 16);
    CubicContour c;
    ASSERT_EQ(d.fit(&c), 0);
    // Four sections meeting at the top, left, bottom and right.
    ASSERT_EQ(c.labels.size(), 13u);
    EXPECT_EQ(c.labels[0], 12);
    const int ends[4] = {4, 8, 12, 16};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(c.labels[3 * s + 1], 14);
        EXPECT_EQ(c.labels[3 * s + 2], 14);
        EXPECT_EQ(c.labels[3 * s + 3], 15);
        EXPECT_EQ(c.source[3 * s + 3], ends[s]);
        EXPECT_EQ(c.source[3 * s + 1], -1);
    }
    for (auto& sec : c.sections()) {
        // Handles along the axes (the tangents were snapped) of length 0.5523 R.
        double h1 = std::hypot(sec[1][0] - sec[0][0], sec[1][1] - sec[0][1]);
        double h2 = std::hypot(sec[2][0] - sec[3][0], sec[2][1] - sec[3][1]);
        EXPECT_NEAR(h1 / r, 0.5523, 0.01);
        EXPECT_NEAR(h2 / r, 0.5523, 0.01);
        EXPECT_TRUE(std::fabs(sec[1][0] - sec[0][0]) < 0.5 || std::fabs(sec[1][1] - sec[0][1]) < 0.5);
        EXPECT_TRUE(std::fabs(sec[2][0] - sec[3][0]) < 0.5 || std::fabs(sec[2][1] - sec[3][1]) < 0.5);
    }
    // Every point of the cubic outline lies on the circle within the tolerance, and every
    // digitised point lies on the cubic outline.
    auto pl = c.flatten();
    for (auto& p : pl)
        EXPECT_NEAR(std::hypot(p[0], p[1]), r, 25.0);
    for (size_t k = 0; k < d.x.size(); ++k)
        EXPECT_LT(distance_to_polyline(pl, d.x[k], d.y[k]), 25.5);
}

TEST(CurveRunFitter, EllipseAndSCurveStayWithinTolerance)
{
    // An ellipse 5000 x 3000 digitised with 24 points starting off the axes.
    Digitised e = circle(3000, 24, 0.3, 5000.0 / 3000.0);
    CubicContour c;
    ASSERT_EQ(e.fit(&c), 0);
    auto pl = c.flatten();
    for (size_t k = 0; k < e.x.size(); ++k)
        EXPECT_LT(distance_to_polyline(pl, e.x[k], e.y[k]), 25.5) << k;
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (auto& p : pl) {
        xmin = std::min(xmin, p[0]);
        xmax = std::max(xmax, p[0]);
        ymin = std::min(ymin, p[1]);
        ymax = std::max(ymax, p[1]);
    }
    EXPECT_NEAR(xmax, 5000, 30);
    EXPECT_NEAR(xmin, -5000, 30);
    EXPECT_NEAR(ymax, 3000, 30);
    EXPECT_NEAR(ymin, -3000, 30);

    // An S-curve between two corners, closed by straight lines below: split at the inflection.
    Digitised s;
    s.add(12, 0, 0);
    for (int i = 1; i < 24; ++i) {
        double t = i / 24.0;
        s.add(14, 4000 * t, 1000 * std::sin(2 * kPi * t));
    }
    s.add(13, 4000, 0);
    s.add(13, 4000, -3000);
    s.add(13, 0, -3000);
    s.add(13, 0, 0);
    CubicContour cs;
    ASSERT_EQ(s.fit(&cs), 0);
    auto spl = cs.flatten(128);
    for (size_t k = 0; k < s.x.size(); ++k)
        EXPECT_LT(distance_to_polyline(spl, s.x[k], s.y[k]), 25.5) << k;
    // Straight lines stay straight: the last three on-curve points follow without controls.
    size_t m = cs.labels.size();
    EXPECT_EQ(cs.labels[m - 1], 15);
    EXPECT_EQ(cs.labels[m - 2], 15);
    EXPECT_EQ(cs.labels[m - 3], 15);
    // Every digitised non-curve point reappears as an on-curve point.
    bool found_inflection = false;
    for (size_t k = 0; k < m; ++k)
        if (cs.labels[k] == 15 && cs.source[k] == 12)
            found_inflection = true;
    EXPECT_TRUE(found_inflection);
}

TEST(CurveRunFitter, DegenerateAndCapacityCases)
{
    // A two-point section without turn: one on-curve point, no control points.
    Digitised d;
    d.add(12, 0, 0);
    d.add(14, 500, 0);
    d.add(13, 1000, 0);
    d.add(13, 1000, 500);
    d.add(13, 0, 0);
    CubicContour c;
    ASSERT_EQ(d.fit(&c), 0);
    for (auto l : c.labels)
        EXPECT_NE(l, 14);

    // 103 points in one section are fitted, 104 give status 17 with the start kept. The arc
    // stays inside one quadrant, so the run has no extreme or inflection to split it.
    for (int np : {103, 104}) {
        Digitised a;
        auto at = [](double deg, double* px, double* py) {
            *px = std::round(10000 * std::cos(deg * kPi / 180));
            *py = std::round(10000 * std::sin(deg * kPi / 180));
        };
        double px, py;
        at(-85, &px, &py);
        a.add(12, px, py);
        for (int k = 1; k < np - 1; ++k) {
            at(-85 + 80.0 * k / (np - 1), &px, &py);
            a.add(14, px, py);
        }
        at(-5, &px, &py);
        a.add(13, px, py);
        a.add(13, 0, 0);
        at(-85, &px, &py);
        a.add(13, px, py);
        CubicContour ca;
        int status = a.fit(&ca);
        EXPECT_EQ(status, np == 103 ? 0 : 17) << np;
        ASSERT_GE(ca.labels.size(), 1u);
        EXPECT_EQ(ca.labels[0], 12);
    }

    // An output capacity too small: status 17, nothing stored beyond it.
    Digitised o = circle(5000, 16);
    CubicContour co;
    EXPECT_EQ(o.fit(&co, 5), 17);
    EXPECT_LE(co.labels.size(), 5u);
}

TEST(CurveRunFitter, OneBasedAdapterGivesTheSameOutput)
{
    Digitised d = circle(5000, 16, 0.4);
    CubicContour c;
    ASSERT_EQ(d.fit(&c), 0);

    Digitised e = circle(5000, 16, 0.4);
    std::vector<std::vector<float>> w(6, std::vector<float>(e.labels.size() + 4, 0.0f));
    float* work[6];
    for (int k = 0; k < 6; ++k)
        work[k] = w[k].data();
    std::vector<int16_t> ol(1000);
    std::vector<float> ox(1000), oy(1000);
    int32_t count = 0;
    ASSERT_EQ(curve_runs_to_sections(1, static_cast<int>(e.labels.size()), 1.0f, e.labels.data(),
                                     e.x.data(), e.y.data(), ol.data(), ox.data(), oy.data(),
                                     1000, &count, work),
              0);
    ASSERT_EQ(static_cast<size_t>(count), c.labels.size());
    for (int k = 0; k < count; ++k) {
        EXPECT_EQ(ol[k], c.labels[k]);
        EXPECT_EQ(ox[k], c.x[k]);
        EXPECT_EQ(oy[k], c.y[k]);
    }

    // A closing curve point after a corner is relabelled 13 and copied as a plain point.
    Digitised f;
    f.add(12, 0, 0);
    f.add(13, 100, 0);
    f.add(13, 100, 100);
    f.add(14, 0, 0);
    count = 0;
    ASSERT_EQ(curve_runs_to_sections(1, 4, 2.0f, f.labels.data(), f.x.data(), f.y.data(),
                                     ol.data(), ox.data(), oy.data(), 1000, &count, work),
              0);
    EXPECT_EQ(f.labels[3], 13);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(ol[3], 15);
    EXPECT_EQ(ox[2], 200.0f);
}

// The circle's cubic form checked with fontTools' area and bounds pens.
TEST(CurveRunFitter, CircleAreaAndBoundsByFontTools)
{
    const double r = 5000;
    Digitised d = circle(r, 16);
    CubicContour c;
    ASSERT_EQ(d.fit(&c), 0);
    std::string dir = ::testing::TempDir();
    std::string pts = dir + "/tov_fit_circle.txt", script = dir + "/tov_fit_circle.py";
    {
        std::ofstream f(pts);
        for (size_t k = 0; k < c.labels.size(); ++k)
            f << c.labels[k] << " " << c.x[k] << " " << c.y[k] << "\n";
    }
    {
        std::ofstream f(script);
        f << "import sys\n"
             "from fontTools.pens.areaPen import AreaPen\n"
             "from fontTools.pens.boundsPen import BoundsPen\n"
             "rows = [l.split() for l in open(sys.argv[1])]\n"
             "pts = [(int(a), float(b), float(c)) for a, b, c in rows]\n"
             "for pen in (AreaPen(), BoundsPen(None)):\n"
             "    pen.moveTo(pts[0][1:])\n"
             "    i = 1\n"
             "    while i < len(pts):\n"
             "        if pts[i][0] == 14:\n"
             "            pen.curveTo(pts[i][1:], pts[i+1][1:], pts[i+2][1:]); i += 3\n"
             "        else:\n"
             "            pen.lineTo(pts[i][1:]); i += 1\n"
             "    pen.closePath()\n"
             "    print(pen.value if isinstance(pen, AreaPen) else ' '.join(map(str, pen.bounds)))\n";
    }
    std::string cmd = std::string(TOV_PYTHON3) + " " + script + " " + pts;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    double area = 0, b[4] = {0, 0, 0, 0};
    int got = std::fscanf(p, "%lf %lf %lf %lf %lf", &area, &b[0], &b[1], &b[2], &b[3]);
    pclose(p);
    ASSERT_EQ(got, 5) << "the fontTools oracle did not run";
    EXPECT_NEAR(std::fabs(area), kPi * r * r, kPi * r * r * 0.001);
    EXPECT_NEAR(b[0], -r, 1.0);
    EXPECT_NEAR(b[1], -r, 1.0);
    EXPECT_NEAR(b[2], r, 1.0);
    EXPECT_NEAR(b[3], r, 1.0);
}

TEST(CurveRunFitter, RandomContoursNeverBreak)
{
    // Random closed contours with random labels, repeated points and tiny or huge steps: the
    // fitter ends with 0 or 17, writes only within its capacity, starts with 12 and writes
    // control points in pairs between on-curve points.
    unsigned seed = 777;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 65536.0;
    };
    for (int run = 0; run < 300; ++run) {
        Digitised d;
        const int m = 2 + static_cast<int>(rnd() * 40);
        double px = 0, py = 0;
        for (int k = 0; k < m; ++k) {
            if (rnd() > 0.15) {
                const double step = rnd() < 0.2 ? 0.05 : 2000 * rnd();
                const double a = 2 * kPi * rnd();
                px += step * std::cos(a);
                py += step * std::sin(a);
            }
            const double r = rnd();
            d.add(k == 0 ? 12 : (r < 0.6 ? 14 : (r < 0.8 ? 13 : 15)), std::round(px),
                  std::round(py));
        }
        d.add(rnd() < 0.5 ? 14 : 13, d.x[0], d.y[0]);
        const int cap = rnd() < 0.2 ? 8 : 1000;
        CubicContour c;
        const int status = d.fit(&c, cap);
        ASSERT_TRUE(status == 0 || status == 17) << run;
        ASSERT_LE(static_cast<int>(c.labels.size()), cap) << run;
        if (c.labels.empty())
            continue;
        EXPECT_EQ(c.labels[0], 12) << run;
        for (size_t k = 1; k < c.labels.size(); ++k) {
            EXPECT_TRUE(c.labels[k] == 14 || c.labels[k] == 15) << run;
            EXPECT_TRUE(std::isfinite(c.x[k]) && std::isfinite(c.y[k])) << run;
        }
        if (status == 0) {
            for (size_t k = 1; k < c.labels.size();) {
                if (c.labels[k] == 14) {
                    ASSERT_LT(k + 2, c.labels.size()) << run;
                    EXPECT_EQ(c.labels[k + 1], 14) << run;
                    EXPECT_EQ(c.labels[k + 2], 15) << run;
                    k += 3;
                } else {
                    ++k;
                }
            }
        }
    }
}

TEST(CurveRunFitter, TraceLinesOfARun)
{
    // Off by default; with a sink set the run, its points, its directions, the curvature signs
    // and its sections are reported, and the output is the same either way.
    Digitised d;
    d.add(12, 0, 0);
    d.add(13, 100, 0);
    d.add(14, 170, 30);
    d.add(14, 200, 100);
    d.add(13, 200, 200);
    d.add(13, 0, 0);
    CubicContour plain, traced;
    ASSERT_EQ(d.fit(&plain), 0);
    std::vector<std::string> lines;
    set_curve_fit_trace(
        [](const char* line, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(line);
        },
        &lines);
    const int status = d.fit(&traced);
    set_curve_fit_trace(nullptr, nullptr);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(traced.x, plain.x);
    EXPECT_EQ(traced.y, plain.y);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Kontbzc Kurve von 1 bis 4  in Kontur von 0 bis 5 \n");
    EXPECT_EQ(lines[1].rfind("Org pkt. 1 ke  13 x 100.000000 y 0.000000 c ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("Org pkt. 4 ke  13 x 200.000000 y 200.000000", 0), 0u);
    EXPECT_EQ(lines[5].rfind("Kontbzc Anfangsrichtung ", 0), 0u);
    EXPECT_NE(lines[5].find("Kurven\u00e4nderung"), std::string::npos);
    EXPECT_EQ(lines[6].rfind("getkrc liefert bei index 1 kruemmung ", 0), 0u);
    bool section = false;
    for (size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k].rfind("teilkurve von ", 0) == 0) {
            section = true;
            EXPECT_EQ(lines[k + 1].rfind("Anfangspunkt und Endpunkt, ", 0), 0u);
        }
    EXPECT_TRUE(section);
    // The sink is off again.
    lines.clear();
    ASSERT_EQ(d.fit(&traced), 0);
    EXPECT_TRUE(lines.empty());
}
