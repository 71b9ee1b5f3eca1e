// The quadratic span driver fit_quadratic_run and its parabola deviation.
#include "outline/fitting/fitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct PointRun {
    std::vector<float> x, y, tx, ty;
    std::vector<int32_t> labels;
    void add(double px, double py, double dx, double dy)
    {
        const double l = std::hypot(dx, dy);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
        tx.push_back(static_cast<float>(dx / l));
        ty.push_back(static_cast<float>(dy / l));
        labels.push_back(static_cast<int32_t>(labels.size()) + 100);
    }
    int n() const { return static_cast<int>(x.size()) - 1; }
};

struct Fit {
    int32_t count = 0;
    std::vector<int16_t> kinds = std::vector<int16_t>(400);
    std::vector<float> x = std::vector<float>(400), y = std::vector<float>(400);
    std::vector<int32_t> labels = std::vector<int32_t>(400);
};

Fit fit(const PointRun& r, float tolerance, int mode)
{
    Fit f;
    fit_quadratic_run(r.n(), 1.0f, tolerance, r.x.data(), r.y.data(), r.tx.data(), r.ty.data(),
                      r.labels.data(), &f.count, f.kinds.data(), f.x.data(), f.y.data(),
                      f.labels.data(), mode, 0);
    f.x[0] = r.x[0];
    f.y[0] = r.y[0];
    f.kinds[0] = 15;
    return f;
}

// Largest distance of the run's points from the fitted spans (a span of one control point is
// a quadratic, of two a cubic, of none a line), sampled finely and measured here, apart from
// the fitter.
double largest_distance(const PointRun& r, const Fit& f)
{
    std::vector<double> px, py;
    int i = 0;
    while (i < f.count) {
        int j = i + 1;
        while (f.kinds[j] == 14)
            ++j;
        const int nc = j - i - 1;
        for (int k = 0; k <= 400; ++k) {
            const double t = k / 400.0, u = 1 - t;
            double qx, qy;
            if (nc == 0) {
                qx = u * f.x[i] + t * f.x[j];
                qy = u * f.y[i] + t * f.y[j];
            } else if (nc == 1) {
                qx = u * u * f.x[i] + 2 * u * t * f.x[i + 1] + t * t * f.x[j];
                qy = u * u * f.y[i] + 2 * u * t * f.y[i + 1] + t * t * f.y[j];
            } else {
                qx = u * u * u * f.x[i] + 3 * u * u * t * f.x[i + 1] + 3 * u * t * t * f.x[i + 2] +
                     t * t * t * f.x[j];
                qy = u * u * u * f.y[i] + 3 * u * u * t * f.y[i + 1] + 3 * u * t * t * f.y[i + 2] +
                     t * t * t * f.y[j];
            }
            px.push_back(qx);
            py.push_back(qy);
        }
        i = j;
    }
    double worst = 0;
    for (size_t p = 0; p < r.x.size(); ++p) {
        double best = 1e30;
        for (size_t k = 0; k < px.size(); ++k)
            best = std::min(best, std::hypot(px[k] - r.x[p], py[k] - r.y[p]));
        worst = std::max(worst, best);
    }
    return worst;
}

} // namespace

TEST(QuadraticRun, ParabolaDeviation)
{
    // Points of the parabola from (0,0) with control point (50,100) to (100,0).
    std::vector<float> x, y;
    for (int k = 0; k <= 10; ++k) {
        const float t = k / 10.0f, u = 1 - t;
        x.push_back(2 * u * t * 50 + t * t * 100);
        y.push_back(2 * u * t * 100);
    }
    float dev = -1;
    EXPECT_EQ(parabola_fit_deviation(10, x.data(), y.data(), 50, 100, &dev), 1);
    EXPECT_LT(dev, 0.01f);
    // A wrong control point shows; a vector along the chord is refused with 0.
    EXPECT_EQ(parabola_fit_deviation(10, x.data(), y.data(), 50, 60, &dev), 1);
    EXPECT_GT(dev, 5.0f);
    EXPECT_EQ(parabola_fit_deviation(10, x.data(), y.data(), 30, 0, &dev), 0);
    EXPECT_EQ(dev, 0.0f);
    // The start point alone contributes nothing.
    EXPECT_EQ(parabola_fit_deviation(1, x.data(), y.data(), 50, 60, &dev), 1);
    EXPECT_EQ(dev, 0.0f);
}

TEST(QuadraticRun, CurvesStayWithinTheTolerance)
{
    PointRun arc;  // a quarter circle of radius 1000
    for (int k = 0; k <= 24; ++k) {
        const double a = (3.14159265358979 / 2) * k / 24;
        arc.add(1000 * std::cos(a), 1000 * std::sin(a), -std::sin(a), std::cos(a));
    }
    PointRun wave;  // an S-curve: its end tangents are parallel and meet nowhere
    for (int k = 0; k <= 40; ++k) {
        const double t = 2 * 3.14159265358979 * k / 40;
        wave.add(100 * t, 150 * std::sin(t), 100, 150 * std::cos(t));
    }
    for (int mode : {0, 1, 2}) {
        for (const PointRun* r : {&arc, &wave}) {
            const Fit f = fit(*r, 2.0f, mode);
            ASSERT_GT(f.count, 0);
            EXPECT_EQ(f.kinds[f.count], 15);
            EXPECT_EQ(f.labels[f.count], r->labels.back());
            EXPECT_EQ(f.x[f.count], r->x.back());
            EXPECT_LE(largest_distance(*r, f), 2.0 + 0.05) << "mode " << mode;
            for (int i = 1; i <= f.count; ++i)
                EXPECT_EQ(f.labels[i] == -1, f.kinds[i] == 14);
        }
    }
    // A quarter circle is one quadratic at a coarse tolerance.
    const Fit coarse = fit(arc, 80.0f, 0);
    EXPECT_EQ(coarse.count, 2);
    EXPECT_EQ(coarse.kinds[1], 14);
}

TEST(QuadraticRun, StraightAndShortRuns)
{
    PointRun line;
    for (int k = 0; k <= 8; ++k)
        line.add(10 * k, 5 * k, 2, 1);
    const Fit f = fit(line, 1.0f, 1);
    for (int i = 1; i <= f.count; ++i)
        EXPECT_EQ(f.kinds[i], 15);
    EXPECT_EQ(f.x[f.count], 80);

    // Two points: the end point, with one control point when the tangents meet.
    PointRun two;
    two.add(0, 0, 1, 1);
    two.add(100, 0, 1, -1);
    const Fit t = fit(two, 1.0f, 0);
    ASSERT_EQ(t.count, 2);
    EXPECT_NEAR(t.x[1], 50, 1e-3);
    EXPECT_NEAR(t.y[1], 50, 1e-3);
    PointRun flat;
    flat.add(0, 0, 1, 0);
    flat.add(100, 0, 1, 0);
    EXPECT_EQ(fit(flat, 1.0f, 0).count, 1);

    Fit none;
    fit_quadratic_run(0, 1.0f, 1.0f, two.x.data(), two.y.data(), two.tx.data(), two.ty.data(),
                      two.labels.data(), &none.count, none.kinds.data(), none.x.data(),
                      none.y.data(), none.labels.data(), 0, 0);
    EXPECT_EQ(none.count, 0);
}

TEST(QuadraticRun, RefinedSpanCubicFitsItsLegs)
{
    // Points of a cubic with unequal legs: the cubic drawn from the parabola through the
    // tangents' meeting point is off; the legs fitted along the same tangents find the cubic.
    const double px[4] = {0, 200, 1000, 1000}, py[4] = {0, 0, 600, 1000};
    std::vector<float> x, y;
    for (int k = 0; k <= 40; ++k) {
        const double t = k / 40.0, u = 1 - t;
        x.push_back(static_cast<float>(u * u * u * px[0] + 3 * u * u * t * px[1] +
                                       3 * u * t * t * px[2] + t * t * t * px[3]));
        y.push_back(static_cast<float>(u * u * u * py[0] + 3 * u * u * t * py[1] +
                                       3 * u * t * t * py[2] + t * t * t * py[3]));
    }
    // The end tangents (1, 0) and (0, 1) meet at (1000, 0); the parabola through that point
    // gives the cubic (0, 0), (666.67, 0), (1000, 333.33), (1000, 1000).
    auto deviation = [&](double ax, double ay, double bx, double by) {
        double worst = 0;
        for (size_t i = 1; i + 1 < x.size(); ++i) {
            double best = 1e300;
            for (int k = 0; k <= 2000; ++k) {
                const double t = k / 2000.0, u = 1 - t;
                const double qx = 3 * u * u * t * ax + 3 * u * t * t * bx + t * t * t * 1000;
                const double qy = 3 * u * u * t * ay + 3 * u * t * t * by + t * t * t * 1000;
                best = std::min(best, std::hypot(qx - x[i], qy - y[i]));
            }
            worst = std::max(worst, best);
        }
        return worst;
    };
    const double derived = deviation(2000.0 / 3, 0, 1000, 1000.0 / 3);
    float c1x, c1y, c2x, c2y, error;
    refine_span_cubic(40, x.data(), y.data(), 1000.0f, 0.0f, 1.0f, 1, 0, 0, 1, 1.0f, &c1x, &c1y,
                      &c2x, &c2y, &error);
    EXPECT_LT(error, 0.5 * derived);
    EXPECT_NEAR(error, deviation(c1x, c1y, c2x, c2y), 0.5);
    // The control points stay on the end tangents.
    EXPECT_EQ(c1y, 0.0f);
    EXPECT_EQ(c2x, 1000.0f);
    // Two intervals or fewer: only the derived cubic, measured.
    refine_span_cubic(1, x.data(), y.data(), 1000.0f, 0.0f, 1.0f, 1, 0, 0, 1, 1.0f, &c1x, &c1y,
                      &c2x, &c2y, &error);
    EXPECT_EQ(error, 0.0f);
}
