#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/geometry/geometry.h"

namespace {

const double kPi = 3.14159265358979323846;

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    void add(int16_t l, double px, double py)
    {
        labels.push_back(l);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
    int n() const { return static_cast<int>(labels.size()); }
};

// Work arrays of the tangent routines, with room beyond the points.
struct Work {
    std::vector<float> tx, ty, w, ux, uy, len;
    explicit Work(int n) : tx(n + 10), ty(n + 10), w(n + 10), ux(n + 10), uy(n + 10), len(n + 10)
    {
    }
};

// Smooths the tangents of the section 1..n of o twice: in a by
// smooth_section_tangents, in b by smooth_section_tangents_on_chords on the
// chords of chord_vectors, whose copy of the unit chords goes to copy_x and
// copy_y.
void smooth_both(const Outline& o, Work& a, Work& b, std::vector<float>& copy_x,
                 std::vector<float>& copy_y)
{
    const int n = o.n();
    chord_vectors(1, n, 1, n, o.labels.data(), o.x.data(), o.y.data(), b.ux.data(), b.uy.data(),
                  b.len.data());
    copy_x.assign(static_cast<std::size_t>(n) + 10, 0.0f);
    copy_y.assign(static_cast<std::size_t>(n) + 10, 0.0f);
    smooth_section_tangents(1, n, o.labels.data(), o.x.data(), o.y.data(), a.tx.data(),
                            a.ty.data(), a.w.data(), a.ux.data(), a.uy.data(), nullptr);
    smooth_section_tangents_on_chords(1, n, o.labels.data(), o.x.data(), o.y.data(), b.tx.data(),
                                      b.ty.data(), b.w.data(), copy_x.data(), copy_y.data(),
                                      b.ux.data(), b.uy.data(), b.len.data());
}

// Solves the cyclic chord-length spline equations of a closed polygon
// directly (dense Gaussian elimination), for comparison.
std::vector<double> dense_cyclic(const std::vector<double>& px, int m, int axis,
                                 const std::vector<double>& py)
{
    std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0.0));
    auto h = [&](int i) {
        int j = (i + 1) % m;
        double d = std::hypot(px[j] - px[i], py[j] - py[i]);
        return d > 0.1 ? 1.0 / d : 1.0;
    };
    auto u = [&](int i) {
        int j = (i + 1) % m;
        double d = std::hypot(px[j] - px[i], py[j] - py[i]);
        return axis == 0 ? (px[j] - px[i]) / d : (py[j] - py[i]) / d;
    };
    for (int i = 0; i < m; ++i) {
        int p = (i + m - 1) % m, n = (i + 1) % m;
        a[i][p] += h(p);
        a[i][i] += 2 * (h(p) + h(i));
        a[i][n] += h(i);
        a[i][m] = 3 * (h(p) * u(p) + h(i) * u(i));
    }
    for (int c = 0; c < m; ++c) {
        int piv = c;
        for (int r = c + 1; r < m; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c]))
                piv = r;
        std::swap(a[c], a[piv]);
        for (int r = 0; r < m; ++r) {
            if (r == c)
                continue;
            double f = a[r][c] / a[c][c];
            for (int k = c; k <= m; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    std::vector<double> t(m);
    for (int i = 0; i < m; ++i)
        t[i] = a[i][m] / a[i][i];
    return t;
}

}  // namespace

TEST(ClosedRunTangents, MatchesDirectSolveOnIrregularPolygon)
{
    // An irregular closed run of 7 points plus the closing copy.
    std::vector<double> px = {0, 120, 260, 300, 210, 60, -40};
    std::vector<double> py = {0, -30, 40, 170, 260, 240, 110};
    int m = static_cast<int>(px.size());
    std::vector<float> x, y;
    for (int i = 0; i < m; ++i) {
        x.push_back(static_cast<float>(px[i]));
        y.push_back(static_cast<float>(py[i]));
    }
    x.push_back(x[0]);
    y.push_back(y[0]);
    std::vector<float> tx(m + 1), ty(m + 1), diag(m + 1), fill(m + 1);
    EXPECT_EQ(closed_run_tangents(1, m + 1, x.data(), y.data(), tx.data(), ty.data(), diag.data(),
                                  fill.data()),
              0);
    std::vector<double> ex = dense_cyclic(px, m, 0, py), ey = dense_cyclic(px, m, 1, py);
    for (int i = 0; i < m; ++i) {
        double l = std::hypot(ex[i], ey[i]);
        EXPECT_NEAR(tx[i], ex[i] / l, 1e-5) << i;
        EXPECT_NEAR(ty[i], ey[i] / l, 1e-5) << i;
    }
    EXPECT_EQ(tx[m], tx[0]);
    EXPECT_EQ(ty[m], ty[0]);
}

TEST(ClosedRunTangents, ThreePointRunAndTwoPoints)
{
    // Smallest cyclic system: two unknowns (a closed run of three points).
    std::vector<double> px = {0, 100}, py = {0, 0};
    std::vector<float> x = {0, 100, 0}, y = {0, 50, 0};
    std::vector<float> tx(3), ty(3), d(3), f(3);
    closed_run_tangents(1, 3, x.data(), y.data(), tx.data(), ty.data(), d.data(), f.data());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::hypot(tx[i], ty[i]), 1.0, 1e-6);
    // Coincident points give a defined unit tangent, not NaN.
    std::vector<float> x2 = {5, 5}, y2 = {5, 5};
    closed_run_tangents(1, 2, x2.data(), y2.data(), tx.data(), ty.data(), d.data(), f.data());
    EXPECT_EQ(tx[0], 1.0f);
    EXPECT_EQ(ty[0], 0.0f);
}

TEST(SectionTangents, SymmetricArcBetweenCornersGivesTangentParallelToChord)
{
    Outline o;
    o.add(12, 0, -200);
    for (int deg : {150, 120, 90, 60, 30})
        o.add(deg == 150 || deg == 30 ? 13 : 14, 100 * std::cos(deg * kPi / 180),
              100 * std::sin(deg * kPi / 180));
    o.add(13, 0, -200);
    Work wk(o.n());
    section_tangents(2, 6, 1, 7, o.labels.data(), o.x.data(), o.y.data(), wk.tx.data(),
                     wk.ty.data(), wk.w.data(), wk.ux.data(), wk.uy.data(), wk.len.data());
    // The middle point (90 degrees) runs along the chord from 150 to 30
    // degrees, left to right over the top.
    EXPECT_NEAR(wk.tx[3], 1.0f, 1e-6);
    EXPECT_NEAR(wk.ty[3], 0.0f, 1e-6);
    // Symmetric tangents at the two other curve points.
    EXPECT_NEAR(wk.tx[2], wk.tx[4], 1e-5);
    EXPECT_NEAR(wk.ty[2], -wk.ty[4], 1e-5);
    // The tangent arriving at the end corner is kept in the two slots before it.
    EXPECT_FLOAT_EQ(wk.w[3], wk.tx[5]);
    EXPECT_FLOAT_EQ(wk.w[4], wk.ty[5]);
    // Chords are fresh for the caller.
    EXPECT_NEAR(wk.ux[1], std::cos(45 * kPi / 180), 1e-5);
}

// The chords of a run, between corners or around a closed curve, are left
// for the caller as unit vectors with their lengths, however the tangents
// were smoothed.
TEST(SectionTangents, ChordsStandForTheCallerAfterTheSmoothing)
{
    for (bool closed : {false, true}) {
        Outline o;
        const int m = 9;
        for (int i = 0; i <= m; ++i) {
            double a = 2 * kPi * i / m;
            double r = 300 + 40 * (i % 3);  // uneven, so that the smoothing turns tangents
            int16_t l = i == 0 ? 12 : (closed ? 14 : (i == 3 || i == 7 ? 13 : 14));
            o.add(l, r * std::cos(a), r * std::sin(a));
        }
        o.x[m] = o.x[0];
        o.y[m] = o.y[0];
        if (!closed)
            o.labels[m] = 13;
        Work wk(o.n());
        const int start = closed ? 1 : 3, end = closed ? m + 1 : 7;
        section_tangents(start, end, 1, m + 1, o.labels.data(), o.x.data(), o.y.data(),
                         wk.tx.data(), wk.ty.data(), wk.w.data(), wk.ux.data(), wk.uy.data(),
                         wk.len.data());
        for (int i = start; i < end; ++i) {
            float dx = o.x[i] - o.x[i - 1], dy = o.y[i] - o.y[i - 1];
            float l = std::sqrt(dx * dx + dy * dy);
            EXPECT_EQ(wk.len[i - 1], l) << closed << " " << i;
            EXPECT_EQ(wk.ux[i - 1], dx / l) << closed << " " << i;
            EXPECT_EQ(wk.uy[i - 1], dy / l) << closed << " " << i;
        }
    }
}

TEST(SectionTangents, TangentPointStartKeepsTheIncomingLine)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(15, 100, 0);  // a horizontal line meets the curve here
    for (int deg : {-60, -30})
        o.add(14, 100 + 100 * std::cos(deg * kPi / 180), 100 + 100 * std::sin(deg * kPi / 180));
    o.add(13, 200, 100);
    o.add(13, 0, 0);
    Work wk(o.n());
    section_tangents(2, 5, 1, 6, o.labels.data(), o.x.data(), o.y.data(), wk.tx.data(),
                     wk.ty.data(), wk.w.data(), wk.ux.data(), wk.uy.data(), wk.len.data());
    EXPECT_EQ(wk.tx[1], 1.0f);
    EXPECT_EQ(wk.ty[1], 0.0f);
}

TEST(SectionTangents, CurvePointEndKeepsTheCallersTangent)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 0, 100);
    o.add(14, 50, 140);
    o.add(14, 100, 150);  // the run ends here, another curve point follows
    o.add(14, 150, 140);
    o.add(13, 200, 100);
    o.add(13, 0, 0);
    Work wk(o.n());
    wk.tx[3] = 1;
    wk.ty[3] = 0;
    section_tangents(2, 4, 1, 7, o.labels.data(), o.x.data(), o.y.data(), wk.tx.data(),
                     wk.ty.data(), wk.w.data(), wk.ux.data(), wk.uy.data(), wk.len.data());
    EXPECT_FLOAT_EQ(wk.tx[3], 1.0f);
    EXPECT_FLOAT_EQ(wk.ty[3], 0.0f);
    EXPECT_GT(wk.tx[2], 0.8f);
}

TEST(SectionTangents, ClosedCurveContourIsSolvedCyclically)
{
    Outline o;
    const int m = 8;
    for (int i = 0; i <= m; ++i) {
        double a = 2 * kPi * i / m;
        o.add(i == 0 ? 12 : 14, 300 * std::cos(a), 300 * std::sin(a));
    }
    o.x[m] = o.x[0];
    o.y[m] = o.y[0];
    Work wk(o.n());
    contour_tangents(1, m + 1, o.labels.data(), o.x.data(), o.y.data(), wk.tx.data(),
                     wk.ty.data(), wk.w.data(), wk.ux.data(), wk.uy.data(), wk.len.data());
    for (int i = 0; i <= m; ++i) {
        double a = 2 * kPi * i / m;
        EXPECT_NEAR(wk.tx[i], -std::sin(a), 1e-5) << i;
        EXPECT_NEAR(wk.ty[i], std::cos(a), 1e-5) << i;
    }
}

TEST(SectionTangents, ShortChordCountsAsLengthOne)
{
    // Two curve points 0.05 apart: the chord weighs 1, not 20, and every
    // tangent stays a finite unit vector.
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 0, 100);
    o.add(14, 100, 180);
    o.add(14, 100.05, 180);
    o.add(14, 200, 150);
    o.add(13, 300, 100);
    o.add(13, 0, 0);
    Work wk(o.n());
    section_tangents(2, 6, 1, 7, o.labels.data(), o.x.data(), o.y.data(), wk.tx.data(),
                     wk.ty.data(), wk.w.data(), wk.ux.data(), wk.uy.data(), wk.len.data());
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(std::isfinite(wk.tx[i]));
        EXPECT_NEAR(std::hypot(wk.tx[i], wk.ty[i]), 1.0, 1e-5);
    }
    EXPECT_GT(wk.tx[2], 0.5f);
    EXPECT_GT(wk.tx[3], 0.5f);
}

TEST(SectionTangents, ZeroBasedEntryIsTheSameRoutine)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 0, 100);
    o.add(14, 60, 170);
    o.add(14, 150, 160);
    o.add(13, 200, 100);
    o.add(13, 0, 0);
    Work a(o.n()), b(o.n());
    section_tangents(2, 5, 1, 6, o.labels.data(), o.x.data(), o.y.data(), a.tx.data(),
                     a.ty.data(), a.w.data(), a.ux.data(), a.uy.data(), a.len.data());
    curve_section_tangents(1, 4, 0, 5, o.labels.data(), o.x.data(), o.y.data(), b.tx.data(),
                           b.ty.data(), b.w.data(), b.ux.data(), b.uy.data(), b.len.data());
    EXPECT_EQ(a.tx, b.tx);
    EXPECT_EQ(a.ty, b.ty);
    EXPECT_EQ(a.w, b.w);
}

TEST(SectionTangents, OutlineTangentsCoverEveryRunOfEveryContour)
{
    // Two contours: a corner contour with one curve run, then a closed
    // circle of curve points.
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 0, 100);
    o.add(14, 50, 150);
    o.add(13, 100, 100);
    o.add(13, 0, 0);
    const int m = 6;
    for (int i = 0; i <= m; ++i) {
        double a = 2 * kPi * i / m;
        o.add(i == 0 ? 12 : 14, 500 + 100 * std::cos(a), 100 * std::sin(a));
    }
    o.x.back() = o.x[5];
    o.y.back() = o.y[5];
    Work wk(o.n());
    outline_tangents(o.n(), o.labels.data(), o.x.data(), o.y.data(), wk.tx.data(), wk.ty.data(),
                     wk.w.data(), wk.ux.data(), wk.uy.data(), wk.len.data());
    EXPECT_NEAR(wk.tx[2], 1.0f, 1e-5);  // top of the first arc
    EXPECT_NEAR(wk.ty[2], 0.0f, 1e-5);
    // The circle's run stops before the end of the outline: it ends at its
    // last curve point, point n, and is handed over as one closed run.
    for (int i = 0; i <= m; ++i) {
        double a = 2 * kPi * i / m;
        EXPECT_NEAR(wk.tx[5 + i], -std::sin(a), 1e-4) << i;
        EXPECT_NEAR(wk.ty[5 + i], std::cos(a), 1e-4) << i;
    }
}

TEST(SmoothSectionTangents, CircleTangentsKeepTheirDirection)
{
    Outline o;
    for (int deg = 0; deg <= 90; deg += 15)
        o.add(deg == 0 || deg == 90 ? 13 : 14, 100 * std::cos(deg * kPi / 180),
              100 * std::sin(deg * kPi / 180));
    int n = o.n();
    Work wk(n);
    for (int i = 0; i < n; ++i) {
        double a = 15 * i * kPi / 180;
        wk.tx[i] = static_cast<float>(-std::sin(a));
        wk.ty[i] = static_cast<float>(std::cos(a));
    }
    std::vector<float> before_x = wk.tx, before_y = wk.ty;
    wk.w[n - 3] = wk.tx[n - 1];
    wk.w[n - 2] = wk.ty[n - 1];
    smooth_section_tangents(1, n, o.labels.data(), o.x.data(), o.y.data(), wk.tx.data(),
                            wk.ty.data(), wk.w.data(), wk.ux.data(), wk.uy.data(), nullptr);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(wk.tx[i], before_x[i], 1e-5) << i;
        EXPECT_NEAR(wk.ty[i], before_y[i], 1e-5) << i;
    }
}

TEST(SmoothSectionTangents, TurnsATangentThatLeansTooFar)
{
    // A quarter circle whose middle tangent is turned 12 degrees too far
    // counter-clockwise: the walks turn it back towards the circle's tangent.
    Outline o;
    for (int deg = 0; deg <= 90; deg += 15)
        o.add(deg == 0 || deg == 90 ? 13 : 14, 100 * std::cos(deg * kPi / 180),
              100 * std::sin(deg * kPi / 180));
    int n = o.n();
    Work wk(n);
    for (int i = 0; i < n; ++i) {
        double a = (15 * i + (i == 3 ? 12 : 0)) * kPi / 180;
        wk.tx[i] = static_cast<float>(-std::sin(a));
        wk.ty[i] = static_cast<float>(std::cos(a));
    }
    wk.w[n - 3] = wk.tx[n - 1];
    wk.w[n - 2] = wk.ty[n - 1];
    smooth_section_tangents(1, n, o.labels.data(), o.x.data(), o.y.data(), wk.tx.data(),
                            wk.ty.data(), wk.w.data(), wk.ux.data(), wk.uy.data(), nullptr);
    double got = std::atan2(wk.ty[3], wk.tx[3]) * 180 / kPi;
    // The circle's tangent there points at 135 degrees; it was given 147.
    EXPECT_LT(got, 146.0);
    EXPECT_GT(got, 133.0);
}

// The walks read the chords given to them exactly as they would make them:
// bit for bit the same tangents on random sections with repeated points,
// axis-parallel chords and zeros of both signs among the coordinates.
TEST(SmoothSectionTangents, GivenChordsGiveTheSameBits)
{
    uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const float coords[] = {0.0f, -0.0f, 1.0f, -3.5f, 7.25f, 100.0f};
    const int16_t ends[] = {13, 14, 15};
    for (int round = 0; round < 30000; ++round) {
        int n = 3 + static_cast<int>(next() % 9);
        Outline o;
        for (int i = 0; i < n; ++i) {
            float px = coords[next() % 6], py = coords[next() % 6];
            if (next() % 3 == 0) {
                px += static_cast<float>(next() % 1000) / 37.0f;
                py -= static_cast<float>(next() % 1000) / 41.0f;
            }
            if (i > 0 && next() % 5 == 0) {
                px = o.x.back();
                py = o.y.back();
            }
            o.add(i == 0 ? ends[next() % 3] : i == n - 1 ? ends[next() % 3] : 14, px, py);
        }
        Work a(n), b(n);
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>(next() % 628) / 100.0f;
            a.tx[i] = b.tx[i] = std::cos(t);
            a.ty[i] = b.ty[i] = std::sin(t);
            a.w[i] = b.w[i] = std::sin(2 * t);
        }
        std::vector<float> copy_x, copy_y;
        smooth_both(o, a, b, copy_x, copy_y);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(std::signbit(a.tx[i]), std::signbit(b.tx[i])) << round << " " << i;
            ASSERT_EQ(std::signbit(a.ty[i]), std::signbit(b.ty[i])) << round << " " << i;
            ASSERT_EQ(a.tx[i], b.tx[i]) << round << " " << i;
            ASSERT_EQ(a.ty[i], b.ty[i]) << round << " " << i;
            ASSERT_EQ(a.w[i], b.w[i]) << round << " " << i;
            ASSERT_EQ(a.ux[i], copy_x[i]) << round << " " << i;
            ASSERT_EQ(a.uy[i], copy_y[i]) << round << " " << i;
        }
    }
}

// The same on long runs along smooth curves with their tangents a little
// off, as the loads of outlines give them: most steps of both walks find
// the tangents as they came and change nothing, a few turn a tangent or put
// a chord in its place.
TEST(SmoothSectionTangents, GivenChordsGiveTheSameBitsOnSmoothRuns)
{
    uint32_t seed = 777;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const int16_t ends[] = {13, 14, 15};
    int turned = 0;
    for (int round = 0; round < 4000; ++round) {
        const int n = 2 + static_cast<int>(next() % 40);
        const double r = 50 + next() % 2000, bend = (next() % 2 ? 1 : -1) * 0.02 * (next() % 20);
        double a = (next() % 628) / 100.0, px = 0, py = 0;
        Outline o;
        std::vector<double> dir;
        for (int i = 0; i < n; ++i) {
            o.add(i == 0 ? ends[next() % 3] : i == n - 1 ? ends[next() % 3] : 14, px, py);
            dir.push_back(a);
            const double step = r * (0.05 + (next() % 100) / 400.0);
            px += step * std::cos(a);
            py += step * std::sin(a);
            a += bend + ((next() % 7) == 0 ? (next() % 100 - 50) / 100.0 : 0.0);
        }
        Work wa(n), wb(n);
        for (int i = 0; i < n; ++i) {
            const double t = dir[i] + (next() % 200 - 100) / 2000.0;
            wa.tx[i] = wb.tx[i] = static_cast<float>(std::cos(t));
            wa.ty[i] = wb.ty[i] = static_cast<float>(std::sin(t));
        }
        if (n >= 3) { // the tangent arriving at a corner end
            wa.w[n - 3] = wb.w[n - 3] = static_cast<float>(std::cos(dir[n - 1] + 0.05));
            wa.w[n - 2] = wb.w[n - 2] = static_cast<float>(std::sin(dir[n - 1] + 0.05));
        }
        const std::vector<float> before = wa.tx;
        std::vector<float> copy_x, copy_y;
        smooth_both(o, wa, wb, copy_x, copy_y);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(wa.tx[i], wb.tx[i]) << round << " " << i;
            ASSERT_EQ(wa.ty[i], wb.ty[i]) << round << " " << i;
            ASSERT_EQ(wa.w[i], wb.w[i]) << round << " " << i;
            ASSERT_EQ(wa.ux[i], copy_x[i]) << round << " " << i;
            ASSERT_EQ(wa.uy[i], copy_y[i]) << round << " " << i;
            if (std::fabs(wa.tx[i] - before[i]) > 1e-3f) ++turned;
        }
    }
    EXPECT_GT(turned, 1000); // the walks did turn tangents
}

// The same with corners among the inner points of the section (a corner's
// arriving tangent in its two slots of w): the forward walk makes every step
// that ends on one, wherever it lies in the groups the tests are made in.
TEST(SmoothSectionTangents, GivenChordsGiveTheSameBitsWithInnerCorners)
{
    uint32_t seed = 4242;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const int16_t ends[] = {13, 14, 15};
    int corners = 0;
    for (int round = 0; round < 4000; ++round) {
        const int n = 4 + static_cast<int>(next() % 21);
        const double r = 50 + next() % 500, bend = (next() % 2 ? 1 : -1) * 0.03 * (next() % 10);
        double a = (next() % 628) / 100.0, px = 0, py = 0;
        Outline o;
        std::vector<double> dir;
        for (int i = 0; i < n; ++i) {
            int16_t l = 14;
            if (i == 0 || i == n - 1)
                l = ends[next() % 3];
            else if (i >= 2 && next() % 5 == 0)
                l = 13;
            o.add(l, px, py);
            dir.push_back(a);
            const double step = r * (0.05 + (next() % 100) / 400.0);
            px += step * std::cos(a);
            py += step * std::sin(a);
            a += bend;
        }
        Work wa(n), wb(n);
        for (int i = 0; i < n; ++i) {
            const double t = dir[i] + (next() % 200 - 100) / 2000.0;
            wa.tx[i] = wb.tx[i] = static_cast<float>(std::cos(t));
            wa.ty[i] = wb.ty[i] = static_cast<float>(std::sin(t));
        }
        for (int i = 2; i < n; ++i) {
            if (o.labels[i] != 13)
                continue;
            ++corners;
            const double t = dir[i] + (next() % 200 - 100) / 1000.0;
            wa.w[i - 2] = wb.w[i - 2] = static_cast<float>(std::cos(t));
            wa.w[i - 1] = wb.w[i - 1] = static_cast<float>(std::sin(t));
        }
        std::vector<float> copy_x, copy_y;
        smooth_both(o, wa, wb, copy_x, copy_y);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(wa.tx[i], wb.tx[i]) << round << " " << i;
            ASSERT_EQ(wa.ty[i], wb.ty[i]) << round << " " << i;
            ASSERT_EQ(wa.w[i], wb.w[i]) << round << " " << i;
            ASSERT_EQ(wa.ux[i], copy_x[i]) << round << " " << i;
            ASSERT_EQ(wa.uy[i], copy_y[i]) << round << " " << i;
        }
    }
    EXPECT_GT(corners, 1000);
}

// The same where the section ends on a corner whose slots in w hold the
// tangent it came with, as section_tangents leaves them (the forward walk
// then judges its last step from the tests made before), with corners among
// the inner points now and then and tangents a little or far off.
TEST(SmoothSectionTangents, GivenChordsGiveTheSameBitsEndingOnACornerAsItCame)
{
    uint32_t seed = 9090;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const int16_t starts[] = {13, 14, 15};
    int changed_last = 0;
    for (int round = 0; round < 6000; ++round) {
        const int n = 3 + static_cast<int>(next() % 30);
        const double r = 50 + next() % 1000, bend = (next() % 2 ? 1 : -1) * 0.02 * (next() % 20);
        const double off = next() % 4 == 0 ? 0.5 : 0.05;
        double a = (next() % 628) / 100.0, px = 0, py = 0;
        Outline o;
        std::vector<double> dir;
        for (int i = 0; i < n; ++i) {
            int16_t l = 14;
            if (i == 0)
                l = starts[next() % 3];
            else if (i == n - 1)
                l = 13;
            else if (i >= 2 && next() % 9 == 0)
                l = 13;
            if (i > 0 && next() % 11 == 0) {
                px = o.x.back(); // a repeated point: a zero chord
                py = o.y.back();
            }
            o.add(l, px, py);
            dir.push_back(a);
            const double step = r * (0.05 + (next() % 100) / 400.0);
            px += step * std::cos(a);
            py += step * std::sin(a);
            a += bend + ((next() % 5) == 0 ? (next() % 100 - 50) / 100.0 : 0.0);
        }
        Work wa(n), wb(n);
        for (int i = 0; i < n; ++i) {
            const double t = dir[i] + off * ((next() % 200) - 100.0) / 100.0;
            wa.tx[i] = wb.tx[i] = static_cast<float>(std::cos(t));
            wa.ty[i] = wb.ty[i] = static_cast<float>(std::sin(t));
        }
        for (int i = 2; i < n - 1; ++i) {
            if (o.labels[i] != 13)
                continue;
            const double t = dir[i] + (next() % 200 - 100) / 1000.0;
            wa.w[i - 2] = wb.w[i - 2] = static_cast<float>(std::cos(t));
            wa.w[i - 1] = wb.w[i - 1] = static_cast<float>(std::sin(t));
        }
        wa.w[n - 3] = wb.w[n - 3] = wa.tx[n - 1];
        wa.w[n - 2] = wb.w[n - 2] = wa.ty[n - 1];
        const float last_x = wa.tx[n - 1];
        std::vector<float> copy_x, copy_y;
        smooth_both(o, wa, wb, copy_x, copy_y);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(std::signbit(wa.tx[i]), std::signbit(wb.tx[i])) << round << " " << i;
            ASSERT_EQ(std::signbit(wa.ty[i]), std::signbit(wb.ty[i])) << round << " " << i;
            ASSERT_EQ(wa.tx[i], wb.tx[i]) << round << " " << i;
            ASSERT_EQ(wa.ty[i], wb.ty[i]) << round << " " << i;
            ASSERT_EQ(wa.w[i], wb.w[i]) << round << " " << i;
            ASSERT_EQ(wa.ux[i], copy_x[i]) << round << " " << i;
            ASSERT_EQ(wa.uy[i], copy_y[i]) << round << " " << i;
        }
        if (std::fabs(wa.tx[n - 1] - last_x) > 1e-3f)
            ++changed_last;
    }
    EXPECT_GT(changed_last, 100); // the walks did reach the corner
}

TEST(TangentRotationCorrection, DeadBandAndTurn)
{
    float tx = 1, ty = 0;
    int rotated = 5;
    tangent_rotation_correction(1, 0.3f, 0.3f, 0.2f, 0.2f, &tx, &ty, &rotated);
    EXPECT_EQ(rotated, 0);
    EXPECT_EQ(tx, 1.0f);
    EXPECT_EQ(ty, 0.0f);
    // Both chords find the tangent too far counter-clockwise: it turns back.
    tangent_rotation_correction(1, 0.1f, 0.3f, 0.1f, 0.3f, &tx, &ty, &rotated);
    EXPECT_EQ(rotated, 1);
    EXPECT_LT(ty, 0.0f);
    EXPECT_NEAR(std::hypot(tx, ty), 1.0, 1e-6);
}

// The dead band read on the unrounded sum gives the turn of the full
// formula bit for bit: at the band's edge, where the two roundings decide,
// and on random cross products of both senses.
TEST(TangentRotationCorrection, DeadBandOnTheSumIsExact)
{
    auto reference = [](int sigma, float p1, float q1, float p2, float q2, float* tx, float* ty) {
        float f = 0.7f * static_cast<float>(sigma);
        float d1 = f * (p1 - q1), d2 = f * (p2 - q2);
        float s = 0.7f * (d1 + d2);
        float q = f * s;
        const bool up = q >= 0;
        if ((up && q < 0.01f) || (!up && q > -0.01f))
            return 0;
        if (up ? q > f * d2 : f * d1 > q)
            s = up ? d2 : d1;
        float cc = 1 - s * s;
        float c = std::sqrt(cc >= 0.0f ? cc : 0.0f);
        float nx = c * *tx - s * *ty, ny = c * *ty + s * *tx;
        *tx = nx;
        *ty = ny;
        return 1;
    };
    volatile float seven = 0.7f;  // kept from folding at compile time
    const float edge = kTurnDeadBand, below = std::nextafter(edge, 0.0f);
    EXPECT_GE(seven * (seven * edge), 0.01f);
    EXPECT_LT(seven * (seven * below), 0.01f);

    uint32_t seed = 987;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int round = 0; round < 200000; ++round) {
        const int sigma = round % 2 ? 1 : -1;
        // Around the band's edge half of the time, anywhere in [0, 0.05] else.
        const float p1 = 0.05f * next(), p2 = 0.05f * next();
        float q1 = 0.05f * next(), q2 = p2;
        if (round % 4 < 2) {
            const float want = (next() < 0.5f ? -1.0f : 1.0f) * (edge + (next() - 0.5f) * 1e-6f);
            q1 = p1 - want / 0.7f;
        }
        float ax = 0.6f, ay = 0.8f, bx = ax, by = ay;
        int rotated = 5;
        tangent_rotation_correction(sigma, p1, q1, p2, q2, &ax, &ay, &rotated);
        const int want = reference(sigma, p1, q1, p2, q2, &bx, &by);
        ASSERT_EQ(rotated, want) << round;
        ASSERT_EQ(ax, bx) << round;
        ASSERT_EQ(ay, by) << round;
    }
}
