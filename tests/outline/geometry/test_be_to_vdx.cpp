// Digitising of cubic outlines: be_to_vdx and its variants, checked against the cubic sections
// themselves (every curve point on its section, tangent steps measured independently in
// double precision).
#include "outline/labelled_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using testing_outline::Outline;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKappa = 0.5522847498;

struct Cubic {
    double x[4], y[4];
    void at(double t, double* px, double* py) const
    {
        const double u = 1 - t;
        *px = u * u * u * x[0] + 3 * u * u * t * x[1] + 3 * u * t * t * x[2] + t * t * t * x[3];
        *py = u * u * u * y[0] + 3 * u * u * t * y[1] + 3 * u * t * t * y[2] + t * t * t * y[3];
    }
    double angle(double t) const
    {
        const double u = 1 - t;
        const double dx = 3 * u * u * (x[1] - x[0]) + 6 * u * t * (x[2] - x[1]) +
                          3 * t * t * (x[3] - x[2]);
        const double dy = 3 * u * u * (y[1] - y[0]) + 6 * u * t * (y[2] - y[1]) +
                          3 * t * t * (y[3] - y[2]);
        return std::atan2(dy, dx);
    }
    // Distance of (px, py) from the section and the parameter of its nearest point: a dense
    // search refined by ternary steps.
    double distance(double px, double py, double* t_best = nullptr) const
    {
        double best = 1e300, bt = 0;
        for (int k = 0; k <= 4000; ++k) {
            const double t = k / 4000.0;
            double qx, qy;
            at(t, &qx, &qy);
            const double d = std::hypot(qx - px, qy - py);
            if (d < best) {
                best = d;
                bt = t;
            }
        }
        double lo = std::max(0.0, bt - 1.0 / 4000), hi = std::min(1.0, bt + 1.0 / 4000);
        for (int k = 0; k < 100; ++k) {
            const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            double ax, ay, bx, by;
            at(a, &ax, &ay);
            at(b, &bx, &by);
            if (std::hypot(ax - px, ay - py) < std::hypot(bx - px, by - py))
                hi = b;
            else
                lo = a;
        }
        bt = 0.5 * (lo + hi);
        double qx, qy;
        at(bt, &qx, &qy);
        if (t_best)
            *t_best = bt;
        return std::hypot(qx - px, qy - py);
    }
};

struct Result {
    std::vector<int16_t> k;
    std::vector<float> x, y;
    std::vector<int32_t> src;
    int count = 0;
    int status = -1;
    int ret = -1;
};

using Digitiser = int (*)(const int16_t*, float, int16_t*, float*, float*, int16_t*, float*,
                          float*, int, int*, int*);

Result digitise(Outline o, Digitiser fn = be_to_vdx, int capacity = 1000, float scale = 1.0f)
{
    o.header();
    Result r;
    r.k.assign(static_cast<size_t>(capacity) + 4, -7);
    r.x.assign(r.k.size(), 0.0f);
    r.y.assign(r.k.size(), 0.0f);
    r.ret = fn(o.khead.data(), scale, o.labels.data(), o.x.data(), o.y.data(), r.k.data(),
               r.x.data(), r.y.data(), capacity, &r.count, &r.status);
    return r;
}

// A "D": a corner at the origin, a line to (R, 0), a quarter circle to (0, R) and back.
Outline quarter_d(double r)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, r, 0);
    o.add(14, r, kKappa * r);
    o.add(14, kKappa * r, r);
    o.add(13, 0, r);
    o.add(13, 0, 0);
    return o;
}

Cubic quarter_cubic(double r) { return Cubic{{r, r, kKappa * r, 0}, {0, kKappa * r, r, r}}; }

// A circle of four smooth cubic sections, starting at (r, 0), counter-clockwise.
Outline circle(double r)
{
    Outline o;
    const double k = kKappa * r;
    o.add(12, r, 0);
    o.add(14, r, k);
    o.add(14, k, r);
    o.add(15, 0, r);
    o.add(14, -k, r);
    o.add(14, -r, k);
    o.add(15, -r, 0);
    o.add(14, -r, -k);
    o.add(14, -k, -r);
    o.add(15, 0, -r);
    o.add(14, k, -r);
    o.add(14, r, -k);
    o.add(15, r, 0);
    return o;
}

} // namespace

TEST(BeToVdx, StraightContourKeepsItsPointsAsCorners)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(13, 100, 50);
    o.add(13, 0, 50);
    o.add(13, 0, 0);
    Result r = digitise(o, be_to_vdx, 1000, 2.0f);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 5);
    const int16_t kinds[5] = {12, 13, 13, 13, 13};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.k[i], kinds[i]);
        EXPECT_EQ(r.x[i], 2.0f * o.x[i]);
        EXPECT_EQ(r.y[i], 2.0f * o.y[i]);
    }
}

TEST(BeToVdx, QuarterCircleBetweenCornersStepsByThirtyDegrees)
{
    const double R = 1000;
    Result r = digitise(quarter_d(R));
    ASSERT_EQ(r.status, 0);
    const Cubic c = quarter_cubic(R);
    // 12 (0,0), 13 (R,0), curve points, 13 (0,R), closing 13.
    ASSERT_GE(r.count, 7);
    EXPECT_EQ(r.k[0], 12);
    EXPECT_EQ(r.k[1], 13);
    EXPECT_EQ(r.k[r.count - 2], 13);
    EXPECT_EQ(r.k[r.count - 1], 13);
    std::vector<double> ts = {0.0};
    std::vector<double> angles;
    for (int i = 2; i < r.count - 2; ++i) {
        ASSERT_EQ(r.k[i], 14);
        double t = 0;
        EXPECT_LT(c.distance(r.x[i], r.y[i], &t), 1e-3) << "point " << i;
        ts.push_back(t);
        angles.push_back(c.angle(t));
    }
    ts.push_back(1.0);
    // The early point after the corner, the late point before it.
    EXPECT_LE(ts[1], 0.12 + 1e-4);
    EXPECT_GE(ts[ts.size() - 2], 0.88 - 1e-4);
    // The points where the tangent has turned by 30 and 60 degrees (120 and 150 degrees).
    for (double target : {120.0, 150.0}) {
        bool found = false;
        for (double a : angles)
            found = found || std::fabs(a * 180 / kPi - target) < 0.5;
        EXPECT_TRUE(found) << target;
    }
    for (size_t k = 1; k < ts.size(); ++k) {
        EXPECT_GT(ts[k], ts[k - 1]);
        EXPECT_LE(ts[k] - ts[k - 1], 0.3 + 1e-4);
    }
}

TEST(BeToVdx, CircleHasSmoothJoinsAndPointsOnItsSections)
{
    const double R = 5000;
    Outline o = circle(R);
    Result r = digitise(o);
    ASSERT_EQ(r.status, 0);
    // The smooth joins become curve points, the closing point too; no corner, no tangent point.
    EXPECT_EQ(r.k[0], 12);
    for (int i = 1; i < r.count; ++i)
        EXPECT_EQ(r.k[i], 14) << i;
    // Every point lies on one of the four sections, and neighbouring points are at most
    // 30 degrees apart in tangent direction.
    std::vector<Cubic> sections;
    for (int s = 0; s < 4; ++s) {
        Cubic c;
        for (int k = 0; k < 4; ++k) {
            c.x[k] = o.x[3 * s + k];
            c.y[k] = o.y[3 * s + k];
        }
        sections.push_back(c);
    }
    double previous = 0;
    for (int i = 0; i < r.count; ++i) {
        double best = 1e300, angle = 0;
        for (const Cubic& c : sections) {
            double t = 0;
            const double d = c.distance(r.x[i], r.y[i], &t);
            if (d < best) {
                best = d;
                angle = c.angle(t);
            }
        }
        EXPECT_LT(best, 1e-3 * R / 1000) << "point " << i;
        if (i > 0) {
            double step = std::remainder(angle - previous, 2 * kPi);
            EXPECT_GT(step, 0.0);
            EXPECT_LE(step * 180 / kPi, 30.5) << "point " << i;
        }
        previous = angle;
    }
}

TEST(BeToVdx, FortyDegreeTurnStartsFromTheMiddle)
{
    // An arc turning by 40 degrees between two straight sides that join it smoothly: n rounds
    // to 1, so its first curve point is at t = 0.5 before the gaps are filled down to 0.3.
    const double a = 40 * kPi / 180, R = 1000;
    const double h = 4.0 / 3.0 * std::tan(a / 4) * R;
    const double ex = R * std::sin(a), ey = R - R * std::cos(a);
    Outline o;
    o.add(12, -1000, 0);
    o.add(15, 0, 0);
    o.add(14, h, 0);
    o.add(14, ex - h * std::cos(a), ey - h * std::sin(a));
    o.add(15, ex, ey);
    o.add(13, ex + 500 * std::cos(a), ey + 500 * std::sin(a));
    o.add(13, -1000, 0);
    Result r = digitise(o);
    ASSERT_EQ(r.status, 0);
    Cubic c{{o.x[1], o.x[2], o.x[3], o.x[4]}, {o.y[1], o.y[2], o.y[3], o.y[4]}};
    std::vector<double> ts;
    for (int i = 0; i < r.count; ++i)
        if (r.k[i] == 14) {
            double t = 0;
            EXPECT_LT(c.distance(r.x[i], r.y[i], &t), 1e-3);
            ts.push_back(t);
        }
    bool middle = false;
    for (double t : ts)
        middle = middle || std::fabs(t - 0.5) < 1e-6;
    EXPECT_TRUE(middle);
    EXPECT_EQ(ts.size(), 3u);  // 0.5, then one point in each gap of 0.5
    // A straight side joining a curve smoothly gives a tangent point, at both ends.
    int tangents = 0;
    for (int i = 0; i < r.count; ++i)
        tangents += r.k[i] == 15;
    EXPECT_EQ(tangents, 2);
}

TEST(BeToVdx, DegenerateFirstSectionIsDroppedAndZeroAreaContourSkipped)
{
    Outline o;
    // A zero-area contour of four points.
    o.add(12, 0, 0);
    o.add(13, 10, 0);
    o.add(13, 20, 0);
    o.add(13, 0, 0);
    // A square whose first section starts and ends at the same place.
    o.add(12, 100, 100);
    o.add(14, 150, 150);
    o.add(14, 50, 150);
    o.add(13, 100, 100);
    o.add(13, 200, 100);
    o.add(13, 200, 200);
    o.add(13, 100, 200);
    o.add(13, 100, 100);
    Result r = digitise(o);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 5);
    EXPECT_EQ(r.k[0], 12);
    EXPECT_EQ(r.x[0], 100.0f);
    EXPECT_EQ(r.y[0], 100.0f);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(r.k[i], 13);
}

TEST(BeToVdx, VariantsMakeEveryJoinACornerAndKeepTheStart)
{
    const double R = 1000;
    Outline o = circle(R);
    // Start the circle in the middle of a section side: be_to_vdx moves nothing (no corner),
    // the variants write the section joins as corners.
    for (Digitiser fn : {betovdxnostpcor, be_to_vdx_nostpcor15}) {
        Result r = digitise(o, fn);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.k[0], 12);
        EXPECT_EQ(r.x[0], static_cast<float>(R));
        int corners = 0, curves = 0;
        for (int i = 1; i < r.count; ++i) {
            corners += r.k[i] == 13;
            curves += r.k[i] == 14;
        }
        EXPECT_EQ(corners, 4);  // three joins and the closing point
        const int per_quarter = fn == betovdxnostpcor ? 8 : 5;  // 90 / step - 1 at least
        EXPECT_GE(curves, 4 * per_quarter);
    }
}

TEST(BeToVdx, CapacityAndMalformedContours)
{
    // Too little room: status 17, and no point beyond the capacity.
    Result r = digitise(circle(1000), be_to_vdx, 7);
    EXPECT_EQ(r.status, 17);
    EXPECT_EQ(r.count, 7);
    EXPECT_EQ(r.k[7], -7);
    // A lone control point: the contour comes out as the polygon of its points.
    Outline o;
    o.add(12, 0, 0);
    o.add(14, 50, 50);
    o.add(13, 100, 0);
    o.add(14, 100, 100);
    o.add(13, 0, 0);
    r = digitise(o);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.x[i], o.x[i]);
        EXPECT_EQ(r.k[i], i == 0 ? 12 : 13);
    }
}

TEST(BeToVdx, SimpleDigitisingAndPolygon)
{
    Outline o = quarter_d(1000);
    o.header();
    std::vector<int16_t> k(64);
    std::vector<float> x(64), y(64);
    std::vector<int32_t> src(64, -1);
    int count = 0, status = -1;
    Outline copy = o;
    int ret = be_to_vdx_simple(copy.khead.data(), 1.0f, copy.labels.data(), copy.x.data(),
                               copy.y.data(), k.data(), x.data(), y.data(), 64, src.data(),
                               &count, &status);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(status, 0);
    // 12, 13 (the section start), six curve points, 13, closing 13.
    ASSERT_EQ(count, 10);
    const Cubic c = quarter_cubic(1000);
    const double params[6] = {0.1, 0.2, 0.4, 0.6, 0.8, 0.9};
    for (int i = 0; i < 6; ++i) {
        double px, py;
        c.at(params[i], &px, &py);
        EXPECT_NEAR(x[2 + i], px, 1e-2);
        EXPECT_NEAR(y[2 + i], py, 1e-2);
        EXPECT_EQ(src[2 + i], 2);
    }
    EXPECT_EQ(src[8], 5);
    EXPECT_EQ(src[9], 6);

    count = 0;
    status = -1;
    EXPECT_EQ(be_to_polygon(o.khead.data(), 1.0f, o.labels.data(), o.x.data(), o.y.data(),
                            k.data(), x.data(), y.data(), 64, &count, &status),
              0);
    // 12, 13, 32 points of the section (the last its end), the closing 13.
    ASSERT_EQ(count, 2 + 32 + 1);
    for (int i = 2; i < 34; ++i) {
        double px, py;
        c.at((i - 1) / 32.0, &px, &py);
        EXPECT_NEAR(x[i], px, 1e-2);
        EXPECT_EQ(k[i], 13);
    }
    EXPECT_EQ(be_to_polygon(o.khead.data(), 1.0f, o.labels.data(), o.x.data(), o.y.data(),
                            k.data(), x.data(), y.data(), 10, &count, &status),
              1);
}
