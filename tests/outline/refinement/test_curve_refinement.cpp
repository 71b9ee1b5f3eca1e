// Refinement of curve sections: extra points where tangents turn fast, points on extremes.
#include "outline/geometry/geometry.h"
#include "outline/refinement/refinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Outline {
    int capacity;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<std::vector<float>> t;
    float* tangents[6];
    int n = 0;

    explicit Outline(int cap) : capacity(cap), labels(cap), x(cap), y(cap), t(6, std::vector<float>(cap))
    {
        for (int k = 0; k < 6; ++k)
            tangents[k] = t[k].data();
    }
    void add(int16_t l, double px, double py)
    {
        labels[n] = l;
        x[n] = static_cast<float>(px);
        y[n] = static_cast<float>(py);
        ++n;
    }
    void refine(float* shift)
    {
        int first = 1, last = n;
        extreme_points_contour(&first, &last, labels.data(), x.data(), y.data(), tangents, &n,
                               capacity, shift);
        EXPECT_EQ(last, n);
    }
    // Tangents of every curve run, for the checks.
    void compute_tangents()
    {
        contour_tangents(1, n, labels.data(), x.data(), y.data(), tangents[0], tangents[1],
                         tangents[2], tangents[3], tangents[4], tangents[5]);
    }
};

// A closed circle of m curve points from the angle a0 (radians), counter-clockwise.
Outline circle(double r, int m, double a0, double sx = 1.0, int cap = 400)
{
    Outline o(cap);
    for (int k = 0; k <= m; ++k) {
        double a = a0 + 2 * kPi * (k % m) / m;
        o.add(k == 0 ? 12 : 14, std::round(r * sx * std::cos(a)), std::round(r * std::sin(a)));
    }
    return o;
}

// Points where the x or y steps reverse although the tangent there is not on an axis.
int misplaced_extremes(Outline& o)
{
    o.compute_tangents();
    int bad = 0;
    for (int k = 2; k < o.n; ++k) {
        float dx0 = o.x[k - 1] - o.x[k - 2], dx1 = o.x[k] - o.x[k - 1];
        float dy0 = o.y[k - 1] - o.y[k - 2], dy1 = o.y[k] - o.y[k - 1];
        float atx = std::fabs(o.t[0][k - 1]);
        if ((dx0 * dx1 < 0 || dy0 * dy1 < 0) && atx > 0.04471f && atx < 0.999f)
            ++bad;
    }
    return bad;
}

} // namespace

TEST(InsertPoints, CapacityRule)
{
    std::vector<float> x = {1, 2, 3, 0}, y = {1, 2, 3, 0};
    std::vector<int16_t> l = {12, 14, 13, 0};
    float nx = 9, ny = 9;
    int16_t nl = 14;
    int n = 3, status = 0;
    insert_points(1, 1, &n, 4, &nx, &ny, &nl, x.data(), y.data(), l.data(), &status);
    EXPECT_EQ(status, 1);  // n + m reaches the capacity
    EXPECT_EQ(n, 3);
    x.push_back(0);
    y.push_back(0);
    l.push_back(0);
    insert_points(1, 1, &n, 5, &nx, &ny, &nl, x.data(), y.data(), l.data(), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(x[1], 9);
    EXPECT_EQ(x[2], 2);
    EXPECT_EQ(l[3], 13);
}

TEST(CurveRefinement, CircleGetsPointsOnItsExtremes)
{
    for (double sx : {1.0, 1000.0 / 600.0}) {
        Outline o = circle(600, 8, kPi / 8, sx);
        float shift = 30;
        o.refine(&shift);
        const double rx = 600 * sx, ry = 600;
        const double ex[4][2] = {{rx, 0}, {0, ry}, {-rx, 0}, {0, -ry}};
        o.compute_tangents();
        for (auto& e : ex) {
            int best = -1;
            double bd = 1e9;
            for (int k = 0; k < o.n; ++k) {
                double d = std::hypot(o.x[k] - e[0], o.y[k] - e[1]);
                if (d < bd) {
                    bd = d;
                    best = k;
                }
            }
            // Exact on the circle; on the coarse ellipse the extreme is that of the curve
            // through its eight points, within 1.5 % of the radius of the drawn ellipse.
            EXPECT_LT(bd, sx == 1.0 ? 1.5 : 0.015 * rx) << e[0] << " " << e[1];
            float along = e[0] != 0 ? std::fabs(o.t[1][best]) : std::fabs(o.t[0][best]);
            EXPECT_GT(along, 0.999f);
        }
        EXPECT_EQ(misplaced_extremes(o), 0);
        // Still a closed contour of curve points.
        EXPECT_EQ(o.labels[0], 12);
        EXPECT_EQ(o.x[0], o.x[o.n - 1]);
        EXPECT_EQ(o.y[0], o.y[o.n - 1]);
    }
}

TEST(CurveRefinement, FastTurnsGetBiarcJoints)
{
    // A quarter circle of radius 1000 between a horizontal and a vertical line, with one
    // curve point in its middle: 45 degrees between neighbours is more than 0.71 rad.
    Outline o(100);
    o.add(12, 0, 0);
    o.add(15, 1000, 0);
    o.add(14, 1000 + 1000 * std::sin(kPi / 4), 1000 - 1000 * std::cos(kPi / 4));
    o.add(15, 2000, 1000);
    o.add(13, 2000, 2000);
    o.add(13, 0, 2000);
    o.add(13, 0, 0);
    int end = 4, last = o.n;
    o.compute_tangents();
    refine_curve_section(2, &end, 1, &last, o.labels.data(), o.x.data(), o.y.data(), o.tangents,
                         &o.n, o.capacity);
    EXPECT_EQ(o.n, 9);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(last, 9);
    for (int k = 2; k <= end; ++k) {
        EXPECT_NEAR(std::hypot(o.x[k - 1] - 1000, o.y[k - 1] - 1000), 1000, 3.0) << k;
        if (k > 2 && k < end) {
            EXPECT_EQ(o.labels[k - 1], 14);
        }
    }
    // Non-curve points keep position and label.
    EXPECT_EQ(o.labels[1], 15);
    EXPECT_EQ(o.x[1], 1000);
    EXPECT_EQ(o.labels[end - 1], 15);
    EXPECT_EQ(o.x[end - 1], 2000);
    EXPECT_EQ(o.y[end], 2000);

    // Without room nothing is inserted and nothing is counted.
    Outline p(8);
    p.add(12, 0, 0);
    p.add(15, 1000, 0);
    p.add(14, 1000 + 1000 * std::sin(kPi / 4), 1000 - 1000 * std::cos(kPi / 4));
    p.add(15, 2000, 1000);
    p.add(13, 2000, 2000);
    p.add(13, 0, 2000);
    p.add(13, 0, 0);
    end = 4;
    last = 7;
    p.compute_tangents();
    refine_curve_section(2, &end, 1, &last, p.labels.data(), p.x.data(), p.y.data(), p.tangents,
                         &p.n, p.capacity);
    EXPECT_EQ(p.n, 7);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(last, 7);
}

TEST(CurveRefinement, TurnsJustBelowTheLimitStayAndJustAboveGetAJoint)
{
    // The first piece of an arc of radius 1000 leaving a horizontal line,
    // its curve point b radians on: the tangents at its ends turn by about
    // b, against the limit of 0.71.
    for (auto [b, refined] : {std::pair<double, bool>{0.69, false}, {0.73, true}}) {
        Outline o(100);
        o.add(12, 0, 0);
        o.add(15, 1000, 0);
        o.add(14, 1000 + 1000 * std::sin(b), 1000 - 1000 * std::cos(b));
        const double e = 2 * b;
        const double ex = 1000 + 1000 * std::sin(e), ey = 1000 - 1000 * std::cos(e);
        o.add(15, ex, ey);
        o.add(13, ex + 1000 * std::cos(e), ey + 1000 * std::sin(e));
        o.add(13, 0, ey + 1000 * std::sin(e));
        o.add(13, 0, 0);
        o.compute_tangents();
        int end = 3, last = o.n;
        refine_curve_section(2, &end, 1, &last, o.labels.data(), o.x.data(), o.y.data(),
                             o.tangents, &o.n, o.capacity);
        EXPECT_EQ(o.n > 7, refined) << b;
        EXPECT_EQ(end - 3, o.n - 7) << b;
    }
}

TEST(CurveRefinement, ShiftRuleAndCornerZone)
{
    // A max shift of 70 works as 30 and the caller reads 30.
    Outline o = circle(600, 8, kPi / 8);
    float shift = 70;
    o.refine(&shift);
    EXPECT_EQ(shift, 30.0f);

    // Direct placement on a segment from a corner (point 1) to a curve point (point 2).
    std::vector<int16_t> l = {12, 14, 14, 12, 0, 0};
    std::vector<float> x = {0, 1000, 2000, 0, 0, 0}, y = {0, 0, 500, 0, 0, 0};
    int count = 4, inserted = 0, first = 1, last = 4;
    float rx = 30, ry = 7, pct = 10;  // 3 % from the corner: nothing happens
    insert_point_by_direction(l.data(), x.data(), y.data(), &rx, &ry, 1, 6, &count, nullptr,
                              &inserted, &first, &last, &pct, true);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(x[0], 0);
    rx = 850;  // 85 %: within 20 % of the curve point at the end, which moves
    ry = 7;
    pct = 80;
    insert_point_by_direction(l.data(), x.data(), y.data(), &rx, &ry, 1, 6, &count, nullptr,
                              &inserted, &first, &last, &pct, true);
    EXPECT_EQ(pct, 20.0f);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(x[1], 850);
    EXPECT_EQ(y[1], 7);
    rx = 400;  // the middle: a new curve point
    ry = 9;
    insert_point_by_direction(l.data(), x.data(), y.data(), &rx, &ry, 1, 6, &count, nullptr,
                              &inserted, &first, &last, &pct, true);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(l[1], 14);
    EXPECT_EQ(x[1], 400);
    EXPECT_EQ(x[2], 850);
}

TEST(CurveRefinement, OpenStrokeKeepsItsEnds)
{
    // A C-shaped open stroke: from the top over the left to the bottom.
    Outline o(200);
    const int m = 6;
    for (int k = 0; k <= m; ++k) {
        double a = kPi / 2 + kPi * k / m + 0.2;
        o.add(k == 0 ? 12 : (k == m ? 13 : 14), std::round(800 * std::cos(a)),
              std::round(800 * std::sin(a)));
    }
    const float x0 = o.x[0], y0 = o.y[0], xl = o.x[m], yl = o.y[m];
    float shift = 30;
    o.refine(&shift);
    EXPECT_EQ(o.x[0], x0);
    EXPECT_EQ(o.y[0], y0);
    EXPECT_EQ(o.labels[0], 12);
    EXPECT_EQ(o.x[o.n - 1], xl);
    EXPECT_EQ(o.y[o.n - 1], yl);
    EXPECT_EQ(o.labels[o.n - 1], 13);
    // The leftmost extreme got a point.
    double best = 1e9;
    for (int k = 0; k < o.n; ++k)
        best = std::min(best, static_cast<double>(std::hypot(o.x[k] + 800, o.y[k])));
    EXPECT_LT(best, 3.0);
}

TEST(CurveRefinement, PolygonIsUnchanged)
{
    Outline o(20);
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(15, 100, 100);
    o.add(13, 0, 0);
    auto x = o.x;
    float shift = 30;
    o.refine(&shift);
    EXPECT_EQ(o.n, 4);
    EXPECT_EQ(o.x, x);
}

TEST(CurveRefinement, SCurveGetsItsExtremes)
{
    // An open S stroke: a sine period through six curve points. Its top and bottom (y
    // extremes at a quarter and three quarters) get points with horizontal tangents; the
    // ends stay.
    Outline o(200);
    const int m = 7;
    for (int k = 0; k <= m; ++k) {
        double t = static_cast<double>(k) / m;
        o.add(k == 0 ? 12 : (k == m ? 13 : 14), std::round(2000 * t),
              std::round(600 * std::sin(2 * kPi * t)));
    }
    const float x0 = o.x[0], xl = o.x[m];
    float shift = 30;
    o.refine(&shift);
    EXPECT_EQ(o.x[0], x0);
    EXPECT_EQ(o.x[o.n - 1], xl);
    o.compute_tangents();
    for (double target : {600.0, -600.0}) {
        int best = 0;
        for (int k = 0; k < o.n; ++k)
            if (std::fabs(o.y[k] - target) < std::fabs(o.y[best] - target))
                best = k;
        EXPECT_NEAR(o.y[best], target, 15.0);
        // The extreme is that of the curve through the eight points (free ends), which lies
        // near the sine's own.
        EXPECT_NEAR(o.x[best], target > 0 ? 500 : 1500, 40.0);
        EXPECT_GT(std::fabs(o.t[0][best]), 0.999f);
    }
    EXPECT_EQ(misplaced_extremes(o), 0);
}

TEST(CurveRefinement, RandomContoursNeverBreak)
{
    // Random closed and open contours with random labels and tight capacities: the
    // refinement only inserts what fits, keeps non-curve points and never reads or writes
    // beyond the arrays.
    unsigned seed = 4242;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 65536.0;
    };
    for (int run = 0; run < 300; ++run) {
        const int m = 2 + static_cast<int>(rnd() * 20);
        const int cap = m + 2 + static_cast<int>(rnd() * 30);
        Outline o(cap);
        double px = 0, py = 0;
        for (int k = 0; k < m; ++k) {
            if (rnd() > 0.1) {
                const double a = 2 * kPi * rnd();
                const double step = 50 + 1500 * rnd();
                px += step * std::cos(a);
                py += step * std::sin(a);
            }
            const double r = rnd();
            o.add(k == 0 ? 12 : (r < 0.7 ? 14 : (r < 0.85 ? 13 : 15)), std::round(px),
                  std::round(py));
        }
        if (rnd() < 0.7)
            o.add(13, o.x[0], o.y[0]);
        std::vector<std::pair<float, float>> fixed;
        for (int k = 0; k < o.n; ++k)
            if (o.labels[k] != 14)
                fixed.push_back({o.x[k], o.y[k]});
        float shift = static_cast<float>(100 * rnd());
        o.refine(&shift);
        ASSERT_LT(o.n, cap) << run;
        size_t f = 0;
        for (int k = 0; k < o.n && f < fixed.size(); ++k)
            if (o.labels[k] != 14) {
                EXPECT_EQ(o.x[k], fixed[f].first) << run << " " << k;
                EXPECT_EQ(o.y[k], fixed[f].second) << run << " " << k;
                ++f;
            }
        EXPECT_EQ(f, fixed.size()) << run;
    }
}

TEST(CurveRefinement, NudgedPlacementKeepsTheHeaderInStep)
{
    // A circle followed by a square: the nudged placement puts points on the circle's extremes
    // and the header then finds the square after the inserted points.
    auto make = []() {
        Outline o = circle(600, 8, kPi / 8);
        o.add(12, 1000, 0);
        o.add(13, 1100, 0);
        o.add(13, 1100, 100);
        o.add(13, 1000, 100);
        o.add(13, 1000, 0);
        return o;
    };
    std::vector<int16_t> khead(200);
    for (int limit : {0, 1}) {
        Outline o = make();
        const int n0 = o.n;
        const auto x0 = o.x;
        ASSERT_EQ(fkhvdx(o.labels.data(), o.x.data(), o.y.data(), o.n, khead.data(), 200,
                         nullptr), 0);
        o.compute_tangents();
        int first = 1, last = 9, end = 9;
        float shift = 70;  // works as 30 and reads 30 afterwards
        place_section_extremes_nudged(1, &end, first, &last, o.labels.data(), o.x.data(),
                                      o.y.data(), o.tangents, 1, khead.data(), 200, &o.n,
                                      o.capacity, &shift, limit);
        EXPECT_EQ(shift, 30);
        if (limit == 1) {
            // Measuring only: nothing moves and nothing is inserted.
            EXPECT_EQ(o.n, n0);
            EXPECT_EQ(o.x, x0);
            continue;
        }
        EXPECT_GT(o.n, n0);
        EXPECT_EQ(last, 9 + (o.n - n0));
        EXPECT_EQ(end, last);
        int sense, depth, f2, l2, st;
        ASSERT_EQ(vdx4poi(khead.data(), 2, &sense, &depth, &f2, &l2, &st), 0);
        EXPECT_EQ(f2, last + 1);
        EXPECT_EQ(o.x[f2 - 1], 1000);
        // The extremes of the curve through the eight rounded points, which nothing checks or
        // restores here, lie within 1.5 % of the radius of the circle's.
        for (const auto& e : {std::pair<float, float>{600, 0}, {0, 600}, {-600, 0}, {0, -600}}) {
            bool found = false;
            for (int k = 0; k < last; ++k)
                found |= std::hypot(o.x[k] - e.first, o.y[k] - e.second) < 9.0;
            EXPECT_TRUE(found) << e.first << " " << e.second;
        }
    }

    // An extreme that shares its rounded x with an end of a short segment moves to a unit
    // beside that end before it is placed; with the limit flag only the move is made.
    std::vector<int16_t> labels = {12, 14, 13, 0};
    std::vector<float> x = {0, 100, 200, 0}, y = {0, 50, 0, 0};
    int n = 3, first = 1, last = 3, end = 3;
    float ex = 99.8f, ey = 60, shift = 30;
    place_extreme_point_nudged(labels.data(), x.data(), y.data(), &ex, &ey, 1, 4, &n,
                               khead.data(), 200, 1, &end, 1, &first, &last, &shift, 1);
    EXPECT_EQ(ex, 99.0f);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(x[1], 100);
}
