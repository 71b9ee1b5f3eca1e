// Bezier section rebuild of digitised contours (kontbzc2, kontbzq): sections cut at extremes,
// inflections and marks; the fitted outline measured against the digitised points by dense
// sampling in double precision.
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct PointRun {
    std::vector<int16_t> k;
    std::vector<float> x, y;
    void add(int16_t kind, double px, double py)
    {
        k.push_back(kind);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
    int n() const { return static_cast<int>(k.size()); }
};

using Rebuilder = void (*)(int32_t, int32_t, int32_t, float, int16_t*, const float*,
                           const float*, int16_t*, float*, float*, int32_t, int32_t*,
                           float* const[4], float*, float*, float*, float, int32_t*, int32_t*);

struct Rebuilt {
    std::vector<int16_t> k;
    std::vector<float> x, y;
    std::vector<int32_t> map;
    int32_t last = -1;
    int32_t status = -1;
    int n() const { return last + 1; }
};

Rebuilt rebuild(PointRun& in, Rebuilder fn = kontbzc2, int capacity = 2000, int mode = 2,
                float tol = 25.0f)
{
    const int n = in.n();
    std::vector<float> t0(n), t1(n), t2(n), t3(n), w(n), c(n), s(n);
    float* const tangents[4] = {t0.data(), t1.data(), t2.data(), t3.data()};
    Rebuilt r;
    r.k.assign(static_cast<size_t>(capacity) + 1, -7);
    r.x.assign(r.k.size(), 0.0f);
    r.y.assign(r.k.size(), 0.0f);
    r.map.assign(r.k.size(), -9);
    fn(mode, 0, n - 1, 1.0f, in.k.data(), in.x.data(), in.y.data(), r.k.data(), r.x.data(),
       r.y.data(), capacity, &r.last, tangents, w.data(), c.data(), s.data(), tol, &r.status,
       r.map.data());
    return r;
}

// The output as a dense polyline: a span with two control points is a cubic, with one a
// quadratic, with none a line.
std::vector<std::pair<double, double>> flatten(const Rebuilt& r)
{
    std::vector<std::pair<double, double>> p;
    int i = 0;
    p.emplace_back(r.x[0], r.y[0]);
    while (i + 1 < r.n()) {
        int j = i + 1;
        while (j < r.n() && r.k[j] == 14)
            ++j;
        if (j >= r.n())
            break;
        const int controls = j - i - 1;
        for (int m = 1; m <= 200; ++m) {
            const double t = m / 200.0, u = 1 - t;
            double px, py;
            if (controls == 2) {
                px = u * u * u * r.x[i] + 3 * u * u * t * r.x[i + 1] + 3 * u * t * t * r.x[i + 2] +
                     t * t * t * r.x[j];
                py = u * u * u * r.y[i] + 3 * u * u * t * r.y[i + 1] + 3 * u * t * t * r.y[i + 2] +
                     t * t * t * r.y[j];
            } else if (controls == 1) {
                px = u * u * r.x[i] + 2 * u * t * r.x[i + 1] + t * t * r.x[j];
                py = u * u * r.y[i] + 2 * u * t * r.y[i + 1] + t * t * r.y[j];
            } else {
                px = u * r.x[i] + t * r.x[j];
                py = u * r.y[i] + t * r.y[j];
            }
            p.emplace_back(px, py);
        }
        i = j;
    }
    return p;
}

double distance_to(const std::vector<std::pair<double, double>>& poly, double px, double py)
{
    double best = 1e300;
    for (size_t k = 0; k + 1 < poly.size(); ++k) {
        const double ax = poly[k].first, ay = poly[k].second;
        const double vx = poly[k + 1].first - ax, vy = poly[k + 1].second - ay;
        const double l2 = vx * vx + vy * vy;
        double t = l2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / l2 : 0;
        t = std::fmax(0.0, std::fmin(1.0, t));
        best = std::fmin(best, std::hypot(ax + t * vx - px, ay + t * vy - py));
    }
    return best;
}

PointRun circle(double r, int n)
{
    PointRun c;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        c.add(i == 0 ? 12 : 14, r * std::cos(a), r * std::sin(a));
    }
    c.add(14, r, 0);  // closed: the last point repeats the first exactly
    return c;
}

} // namespace

TEST(SectionRebuild, CircleIsCutAtItsFourExtremes)
{
    const double R = 5000;
    PointRun c = circle(R, 24);
    for (Rebuilder fn : {kontbzc2, kontbzq}) {
        Rebuilt r = rebuild(c, fn);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.k[0], 12);
        // On-curve points at the four extremes, each with its neighbouring control points on
        // the horizontal or vertical tangent there.
        int extremes = 0;
        for (int i = 0; i < r.n(); ++i) {
            if (r.k[i] == 14)
                continue;
            const bool at_x = std::fabs(std::fabs(r.x[i]) - R) < 1e-2;
            const bool at_y = std::fabs(std::fabs(r.y[i]) - R) < 1e-2;
            if (!at_x && !at_y)
                continue;
            ++extremes;
            for (int j : {i - 1, i + 1}) {
                if (j < 0 || j >= r.n() || r.k[j] != 14)
                    continue;
                if (at_x)
                    EXPECT_EQ(r.x[j], r.x[i]) << "vertical tangent at " << i;
                else
                    EXPECT_EQ(r.y[j], r.y[i]) << "horizontal tangent at " << i;
            }
        }
        EXPECT_EQ(extremes, 5);  // the start at (R, 0) is also the closing point
        // Every digitised point lies within the tolerance (plus half a unit) of the result.
        const auto poly = flatten(r);
        for (int i = 0; i < c.n(); ++i)
            EXPECT_LT(distance_to(poly, c.x[i], c.y[i]), 25.5) << i;
        for (int i = 0; i < r.n(); ++i) {
            if (r.k[i] == 14) {
                EXPECT_EQ(r.map[i], -1) << i;
            }
        }
    }
}

TEST(SectionRebuild, SCurveIsCutAtItsInflection)
{
    // Two half circles, turning left then right, between two corners.
    const double R = 2000;
    PointRun s;
    s.add(12, 0, -R);
    for (int i = 1; i < 12; ++i) {
        const double a = -kPi / 2 + kPi * i / 12;
        s.add(14, R * std::cos(a), R * std::sin(a));
    }
    s.add(14, 0, R);  // the inflection point
    for (int i = 1; i < 12; ++i) {
        const double a = -kPi / 2 - kPi * i / 12;
        s.add(14, R * std::cos(a), 2 * R + R * std::sin(a));
    }
    s.add(13, 0, 3 * R);
    s.add(13, -3 * R, 3 * R);
    s.add(13, 0, -R);
    Rebuilt r = rebuild(s, kontbzc2);
    ASSERT_EQ(r.status, 0);
    // The inflection point (12) comes out as an on-curve point.
    bool at_inflection = false;
    for (int i = 0; i < r.n(); ++i)
        at_inflection = at_inflection || (r.k[i] == 15 && r.map[i] == 12);
    EXPECT_TRUE(at_inflection);
    // No fitted section bends both ways: the cross product of first and second derivative
    // keeps its sign over (0.05, 0.95).
    for (int i = 0; i + 3 < r.n(); ++i) {
        if (r.k[i] == 14 || r.k[i + 1] != 14 || r.k[i + 2] != 14)
            continue;
        int sign = 0;
        for (double t = 0.05; t <= 0.95; t += 0.01) {
            const double u = 1 - t;
            auto d1 = [&](const std::vector<float>& v) {
                return 3 * u * u * (v[i + 1] - v[i]) + 6 * u * t * (v[i + 2] - v[i + 1]) +
                       3 * t * t * (v[i + 3] - v[i + 2]);
            };
            auto d2 = [&](const std::vector<float>& v) {
                return 6 * u * (v[i + 2] - 2 * v[i + 1] + v[i]) +
                       6 * t * (v[i + 3] - 2 * v[i + 2] + v[i + 1]);
            };
            const double cr = d1(r.x) * d2(r.y) - d1(r.y) * d2(r.x);
            const int sg = cr > 1e-6 ? 1 : (cr < -1e-6 ? -1 : 0);
            if (sg != 0 && sign != 0) {
                EXPECT_EQ(sg, sign) << "section at " << i;
            }
            if (sg != 0)
                sign = sg;
        }
    }
    // Every corner comes out as 15, the start as 12.
    EXPECT_EQ(r.k[0], 12);
    EXPECT_EQ(r.k[r.n() - 1], 15);
    EXPECT_EQ(r.k[r.n() - 2], 15);
}

TEST(SectionRebuild, MarksStraightPiecesAndCapacity)
{
    const double R = 5000;
    PointRun c = circle(R, 24);
    // A mark at point 2 (30 degrees) ends a section there.
    c.k[2] = 10014;
    Rebuilt r = rebuild(c, kontbzc2);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(c.k[2], 14);  // the mark is gone from the caller's labels
    bool at_mark = false;
    for (int i = 0; i < r.n(); ++i)
        at_mark = at_mark || (r.k[i] == 15 && r.map[i] == 2);
    EXPECT_TRUE(at_mark);
    // A run of one interval without curvature: a single on-curve point.
    PointRun line;
    line.add(12, 0, 0);
    line.add(14, 100, 0);
    line.add(13, 200, 0);
    line.add(13, 200, 100);
    line.add(13, 0, 0);
    r = rebuild(line, kontbzc2);
    ASSERT_EQ(r.status, 0);
    for (int i = 0; i < r.n(); ++i)
        EXPECT_NE(r.k[i], 14);
    // Too little room: 17, nothing beyond the capacity.
    PointRun again = circle(R, 24);
    r = rebuild(again, kontbzq, 6);
    EXPECT_EQ(r.status, 17);
    EXPECT_LE(r.n(), 6);
    EXPECT_EQ(r.k[6], -7);
    // A section of more than 102 intervals does not fit the sample buffer: 17.
    for (int intervals : {102, 103}) {
        PointRun arc;
        for (int i = 0; i <= intervals; ++i) {
            const double a = (200.0 + 60.0 * i / intervals) * kPi / 180;
            arc.add(i == 0 ? 12 : (i == intervals ? 13 : 14), R * std::cos(a), R * std::sin(a));
        }
        arc.add(13, 0, 0);
        arc.add(13, arc.x[0], arc.y[0]);
        r = rebuild(arc, kontbzq);
        EXPECT_EQ(r.status, intervals > 102 ? 17 : 0) << intervals;
    }
}

TEST(SectionRebuild, QuadraticOutputHasOneControlPointPerSection)
{
    // Where a parabola is not close enough the quadratic fitter ends a span with two cubic
    // control points; read as a quadratic outline such a pair would stand for two parabolas
    // around its midpoint, so the rebuild writes quadratic sections instead.
    for (int n : {8, 12, 16}) {
        PointRun c = circle(5250, n);
        Rebuilt r = rebuild(c, kontbzq, 2000, 2, 15.0f);
        ASSERT_EQ(r.status, 0);
        for (int i = 0; i + 1 < r.n(); ++i)
            EXPECT_FALSE(r.k[i] == 14 && r.k[i + 1] == 14) << n << " at " << i;
        const auto poly = flatten(r);
        for (int i = 0; i < c.n(); ++i)
            EXPECT_LT(distance_to(poly, c.x[i], c.y[i]), 2 * 15.0 + 0.5) << n << " " << i;
    }
}
