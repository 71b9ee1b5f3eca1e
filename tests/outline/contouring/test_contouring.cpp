// Contouring with the pen thickness: point offset, corners and the lgcn driver.
#include "outline/geometry/geometry.h"
#include "outline/contouring/contouring.h"
#include "outline/overlap/overlap.h"

#include "offset_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Letter : testing_outline::OffsetArrays {
    using OffsetArrays::OffsetArrays;

    int contour(double wx, double wy, int corner_mode, bool header = true,
                int khead_capacity = 1000)
    {
        contouring_settings_defaults();
        lgcn_parameters(static_cast<float>(wx), static_cast<float>(wy), 1.0f, corner_mode, 1, 0,
                        0.0f, 2000.0f, 0.1f, 2.0f, 2.0f, 5.0f, 0.1f, 0.00001f, 50.0f, 0.1f,
                        nullptr);
        EXPECT_EQ(fkhvdx(labels.data(), x.data(), y.data(), n, khead.data(), 1000, nullptr), 0);
        int status = -1;
        lgcn(labels.data(), x.data(), y.data(), capacity, work, khead.data(), khead_capacity, &n,
             0, &status, header);
        return status;
    }
    std::vector<std::pair<int, int>> contours() const
    {
        std::vector<std::pair<int, int>> c;
        for (int i = 0; i < n; ++i) {
            if (labels[i] == 12)
                c.push_back({i, i});
            if (!c.empty())
                c.back().second = i;
        }
        return c;
    }
    double area(int a, int b) const
    {
        double s = 0;
        for (int i = a; i < b; ++i)
            s += static_cast<double>(x[i]) * y[i + 1] - static_cast<double>(x[i + 1]) * y[i];
        return s / 2;
    }
};

} // namespace

TEST(Contouring, OffsetPointFormula)
{
    float px = 0, py = 0;
    offset_point(&px, &py, 0.6f, 0.8f, 40, 40, 1);
    EXPECT_FLOAT_EQ(px, -32);
    EXPECT_FLOAT_EQ(py, 24);
    // Unequal widths: the square root of the tangent components (45 degrees: 0.8409).
    float r = static_cast<float>(std::sqrt(0.5));
    px = py = 0;
    offset_point(&px, &py, r, r, 40, 10, 1);
    EXPECT_NEAR(px, -40 * 0.8409, 1e-3);
    EXPECT_NEAR(py, 10 * 0.8409, 1e-3);
    // Generator widths: only x moves, by d sqrt|ty|; a horizontal tangent does not move.
    px = py = 0;
    offset_point(&px, &py, 1, 0, 50, 0, -1);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    offset_point(&px, &py, 0, -1, 50, 0, -1);
    EXPECT_FLOAT_EQ(px, -50);
    EXPECT_EQ(py, 0);
}

TEST(Contouring, SquareGrowsByTheWidthWithMiters)
{
    for (int mode : {1, 2}) {
        Letter l;
        l.rect(0, 0, 1000, 1000);
        ASSERT_EQ(l.contour(40, 40, mode), 0);
        ASSERT_EQ(l.n, 5);
        const float ex[5] = {-40, 1040, 1040, -40, -40}, ey[5] = {-40, -40, 1040, 1040, -40};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(l.x[i], ex[i], 1e-3) << mode << " " << i;
            EXPECT_NEAR(l.y[i], ey[i], 1e-3) << mode << " " << i;
        }
        EXPECT_NEAR(l.area(0, 4), 1080.0 * 1080.0, 1e-3);
        EXPECT_EQ(contour_common.corner_mode, mode);
    }
}

TEST(Contouring, CircleStaysACircle)
{
    Letter l;
    l.circle(0, 0, 1000, 32);
    ASSERT_EQ(l.contour(40, 40, 2), 0);
    ASSERT_EQ(l.n, 33);
    for (int i = 0; i < l.n; ++i)
        EXPECT_NEAR(std::hypot(l.x[i], l.y[i]), 1040, 1.0) << i;
    // The area of the same 32-gon on the radius r + d.
    double gon = 0.5 * 32 * 1040.0 * 1040.0 * std::sin(2 * kPi / 32);
    EXPECT_NEAR(l.area(0, 32), gon, gon * 0.005);
}

TEST(Contouring, GeneratorWidthsMoveHorizontally)
{
    // A rectangle w x h becomes (w + 2d) x h.
    Letter r;
    r.rect(100, 200, 400, 900);
    ASSERT_EQ(r.contour(35, 0, 2), 0);
    ASSERT_EQ(r.n, 5);
    float xmin = *std::min_element(r.x.begin(), r.x.begin() + r.n);
    float xmax = *std::max_element(r.x.begin(), r.x.begin() + r.n);
    float ymin = *std::min_element(r.y.begin(), r.y.begin() + r.n);
    float ymax = *std::max_element(r.y.begin(), r.y.begin() + r.n);
    EXPECT_FLOAT_EQ(xmin, 65);
    EXPECT_FLOAT_EQ(xmax, 435);
    EXPECT_FLOAT_EQ(ymin, 200);
    EXPECT_FLOAT_EQ(ymax, 900);

    // On a circle every point moves by d sgn(cos t) sqrt|cos t| along x and not along y.
    Letter c;
    c.circle(0, 0, 1000, 32);
    const auto x0 = c.x, y0 = c.y;
    ASSERT_EQ(c.contour(50, 0, 2), 0);
    ASSERT_EQ(c.n, 33);
    for (int i = 0; i < 32; ++i) {
        double t = 2 * kPi * i / 32;
        double ct = std::cos(t);
        double expect = 50 * (ct >= 0 ? 1 : -1) * std::sqrt(std::fabs(ct));
        EXPECT_EQ(c.y[i], y0[i]) << i;
        EXPECT_NEAR(c.x[i] - x0[i], expect, 1.0) << i;
    }
}

TEST(Contouring, HolesShrinkAndVanish)
{
    // A ring: the hole of radius 500 shrinks to 460.
    Letter l;
    l.circle(0, 0, 1000, 32);
    l.circle(0, 0, 500, 32, false);
    ASSERT_EQ(l.contour(40, 40, 2), 0);
    auto cs = l.contours();
    ASSERT_EQ(cs.size(), 2u);
    for (int i = cs[1].first; i <= cs[1].second; ++i)
        EXPECT_NEAR(std::hypot(l.x[i], l.y[i]), 460, 1.0);
    for (int i = cs[0].first; i <= cs[0].second; ++i)
        EXPECT_NEAR(std::hypot(l.x[i], l.y[i]), 1040, 1.0);

    // A hole of width 60 against an offset of 40 (60 <= 80) is dropped; the outer stays.
    Letter d;
    d.rect(0, 0, 1000, 1000);
    d.rect(470, 470, 530, 530, false);
    ASSERT_EQ(d.contour(40, 40, 1), 0);
    ASSERT_EQ(d.contours().size(), 1u);
    EXPECT_NEAR(d.area(0, 4), 1080.0 * 1080.0, 1e-2);
}

TEST(Contouring, CornerKinds)
{
    // A 45-degree outer corner with widths of at least 80 in round mode: the moved corner, one
    // arc point and the end point.
    Letter l;
    float s = 1.0f;
    l.add(13, 0, 0);
    l.add(13, 100, 0);
    l.add(13, 200, 100);
    contouring_settings_defaults();
    lgcn_parameters(100, 100, 1, 0, 1, 0, 0, 2000, 0.1f, 2, 2, 5, 0.1f, 1e-5f, 50, 0.1f, nullptr);
    int i = 2, last = 3, status = 0;
    float r = static_cast<float>(std::sqrt(0.5));
    offset_round_corner(l.capacity, &l.n, l.labels.data(), l.x.data(), l.y.data(), l.work[3],
                        l.work[4], l.work[5], &i, 1, 0, r, r, 1, &last, s, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(l.n, 5);
    EXPECT_EQ(i, 4);
    EXPECT_NEAR(l.x[1], 100, 1e-3);
    EXPECT_NEAR(l.y[1], 100, 1e-3);
    EXPECT_NEAR(std::hypot(l.x[2] - 100, l.y[2]), 100, 1e-3);
    EXPECT_NEAR(std::atan2(l.y[2], l.x[2] - 100), kPi / 2 + kPi / 8, 1e-4);
    EXPECT_NEAR(l.x[3], 100 - 100 * r, 1e-3);  // on the side of the moved corner
    EXPECT_NEAR(l.y[3], 100 * r, 1e-3);

    // An inner corner always gives two points, the second labelled 1013.
    Letter m;
    m.add(13, 0, 0);
    m.add(13, 100, 0);
    m.add(13, 100, 100);
    i = 2;
    offset_inner_corner(m.capacity, &m.n, m.labels.data(), m.x.data(), m.y.data(), m.work[3],
                        m.work[4], m.work[5], &i, 1, 0, 0, 1, -1, 10, 10, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(m.n, 4);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(m.labels[2], 1013);
    EXPECT_FLOAT_EQ(m.y[1], -10);
    EXPECT_FLOAT_EQ(m.x[2], 110);
    // No room: nothing changes.
    Letter f(4);
    f.add(13, 0, 0);
    f.add(13, 100, 0);
    f.add(13, 100, 100);
    i = 2;
    offset_inner_corner(f.capacity, &f.n, f.labels.data(), f.x.data(), f.y.data(), f.work[3],
                        f.work[4], f.work[5], &i, 1, 0, 0, 1, -1, 10, 10, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(f.n, 3);
    EXPECT_EQ(f.x[1], 100);
    EXPECT_EQ(f.y[1], 0);
}

TEST(Contouring, HairpinIsBevelledInModeTwo)
{
    // A thin spike: its tip and its start turn by more than 135 degrees (one bevel point each
    // in mode 2); the notch is an inner corner whose loop is cut at the crossing.
    for (int mode : {1, 2}) {
        Letter l;
        l.add(12, 0, 0);
        l.add(13, 2000, 0);
        l.add(13, 2000, 200);
        l.add(13, 0, 200);
        l.add(13, 1000, 100);
        l.add(13, 0, 0);
        ASSERT_EQ(l.contour(20, 20, mode), 0);
        EXPECT_EQ(l.n, mode == 2 ? 8 : 6) << mode;
    }
}

TEST(Contouring, ConcaveCornersLeaveNoLoops)
{
    // An L: its inner corner lies at the crossing of the two offset edges.
    Letter l;
    l.add(12, 0, 0);
    l.add(13, 1000, 0);
    l.add(13, 1000, 300);
    l.add(13, 300, 300);
    l.add(13, 300, 1000);
    l.add(13, 0, 1000);
    l.add(13, 0, 0);
    ASSERT_EQ(l.contour(40, 40, 1), 0);
    ASSERT_EQ(l.n, 7);
    const float ex[7] = {-40, 1040, 1040, 340, 340, -40, -40};
    const float ey[7] = {-40, -40, 340, 340, 1040, 1040, -40};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(l.x[i], ex[i], 0.01) << i;
        EXPECT_NEAR(l.y[i], ey[i], 0.01) << i;
        EXPECT_LT(l.labels[i], 1000);
    }
    // No two non-neighbouring edges cross.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 2; b < 6; ++b) {
            if (a == 0 && b == 5)
                continue;
            float qx, qy;
            int code = 0;
            segments_intersect_ends(l.x[a], l.y[a], l.x[a + 1], l.y[a + 1], l.x[b], l.y[b],
                                    l.x[b + 1], l.y[b + 1], &qx, &qy, &code);
            EXPECT_TRUE(code < 2 || code > 11) << a << " " << b;
        }
}

TEST(Contouring, SegmentsAndCircles)
{
    float qx = 0, qy = 0;
    int code = -9;
    segments_intersect_ends(0, 0, 10, 10, 0, 10, 10, 0, &qx, &qy, &code);
    EXPECT_EQ(code, 2);
    EXPECT_FLOAT_EQ(qx, 5);
    segments_intersect_ends(0, 0, 10, 0, 10, 0, 10, 10, &qx, &qy, &code);
    EXPECT_EQ(code, 4 + 5);
    segments_intersect_ends(0, 0, 10, 0, 20, 5, 30, 5, &qx, &qy, &code);
    EXPECT_EQ(code, 0);
    segments_intersect_ends(0, 0, 10, 0, 5, 0, 15, 0, &qx, &qy, &code);
    EXPECT_EQ(code, 6);
    EXPECT_FLOAT_EQ(qx, 10);

    float xa, ya, xb, yb;
    int st;
    circle_intersection(0, 0, 10, 0, 1, 0, 10, &xa, &ya, &xb, &yb, &st);
    EXPECT_EQ(st, -1);
    circle_intersection(0, 0, 10, 0, 3, 0, 10, &xa, &ya, &xb, &yb, &st);
    EXPECT_EQ(st, 2);
    EXPECT_FLOAT_EQ(xa, 1.5f);
    EXPECT_FLOAT_EQ(xb, 1.5f);
    EXPECT_NEAR(ya, -yb, 1e-5);
    EXPECT_NEAR(std::hypot(xa, ya), 10, 1e-4);
    circle_intersection(0, 0, 10, 0, 20, 0, 10, &xa, &ya, &xb, &yb, &st);
    EXPECT_EQ(st, 3);
    EXPECT_FLOAT_EQ(xa, 10);
    circle_intersection(0, 0, 10, 0, 50, 0, 10, &xa, &ya, &xb, &yb, &st);
    EXPECT_EQ(st, 0);
}

TEST(Contouring, LimitsAndFailuresLeaveTheLetter)
{
    Letter l(20);
    l.rect(0, 0, 1000, 1000);
    l.rect(2000, 0, 3000, 1000);
    l.rect(4000, 0, 5000, 1000);
    // 15 points against a limit of 20 / 2 = 10.
    const auto x0 = l.x;
    EXPECT_EQ(l.contour(40, 40, 1), 1);
    EXPECT_EQ(l.n, 15);
    EXPECT_EQ(l.x, x0);

    // A letter that vanishes entirely is restored and reported.
    contouring_settings_defaults();
    Letter t;
    t.rect(0, 0, 30, 30);
    EXPECT_EQ(t.contour(0, 0, 1), 1);
    EXPECT_EQ(t.n, 5);
    EXPECT_EQ(t.x[1], 30);
}

TEST(Contouring, AreaAndTinyContours)
{
    std::vector<float> x = {0, 10, 10, 0, 0}, y = {0, 0, 10, 10, 0};
    float a;
    int open;
    contour_area(x.data(), y.data(), 1, 5, &a, &open);
    EXPECT_EQ(a, 100);
    EXPECT_EQ(open, 0);
    contour_area(x.data(), y.data(), 1, 4, &a, &open);
    EXPECT_EQ(a, 100);
    EXPECT_EQ(open, 1);

    contouring_settings_defaults();
    Letter l;
    l.rect(0, 0, 40, 40);        // 1600: removed
    l.rect(100, 0, 150, 50);     // 2500: stays
    l.rect(200, 0, 240, 50);     // exactly 2000: stays
    l.add(12, 300, 0);           // open: stays
    l.add(13, 310, 0);
    l.add(13, 310, 10);
    remove_tiny_contours(l.labels.data(), l.x.data(), l.y.data(), &l.n, &open);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(l.n, 13);
    EXPECT_EQ(l.x[0], 100);
    EXPECT_EQ(l.x[5], 200);
}

TEST(Contouring, CoincidentPointsMerge)
{
    Letter l;
    l.add(12, 0, 0);
    l.add(13, 100, 0);
    l.add(13, 100.4f, 0.3f);
    l.add(13, 100, 100);
    l.add(13, 0, 100);
    l.add(13, 0, 0);
    int first = 1, last = 6;
    remove_coincident_points(&first, &last, &l.n, l.x.data(), l.y.data(), l.labels.data(),
                             l.work[0], l.work[1], l.work[2], 2, 2);
    EXPECT_EQ(l.n, 5);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(l.x[1], 100);
    EXPECT_EQ(l.y[1], 0);
    // Two points closer than a unit merge into the first, rounded to whole units; with a curve
    // point a few units beyond the pair it keeps its place: rounded, it would turn the short
    // chord to that curve point.
    for (const bool curve : {false, true}) {
        Letter u;
        u.add(12, 0, 0);
        u.add(13, 100.4f, 0.3f);
        u.add(13, 100, 0);
        u.add(curve ? 14 : 13, 102, 3);
        u.add(13, 100, 100);
        u.add(13, 0, 100);
        u.add(13, 0, 0);
        first = 1;
        last = 7;
        remove_coincident_points(&first, &last, &u.n, u.x.data(), u.y.data(), u.labels.data(),
                                 u.work[0], u.work[1], u.work[2], 0.5f, 0.5f);
        EXPECT_EQ(u.n, 6);
        EXPECT_EQ(u.labels[1], 13);
        EXPECT_EQ(u.x[1], curve ? 100.4f : 100.0f);
        EXPECT_EQ(u.y[1], curve ? 0.3f : 0.0f);
        EXPECT_EQ(u.x[2], 102);
    }
    // Corners 1.5 apart, within the corner tolerance but not within a unit,
    // on a straight side well into the contour: they merge at their midpoint.
    Letter c;
    c.add(12, 0, 0);
    for (const float px : {20.0f, 40.0f, 60.0f, 61.5f, 100.0f})
        c.add(13, px, 0);
    c.add(13, 100, 100);
    c.add(13, 0, 100);
    c.add(13, 0, 0);
    first = 1;
    last = 9;
    remove_coincident_points(&first, &last, &c.n, c.x.data(), c.y.data(), c.labels.data(),
                             c.work[0], c.work[1], c.work[2], 2, 0.5f);
    EXPECT_EQ(c.n, 8);
    EXPECT_EQ(last, 8);
    EXPECT_EQ(c.x[3], 60.75f);
    EXPECT_EQ(c.y[3], 0);
    EXPECT_EQ(c.x[4], 100);
    // A closed contour of two coincident points vanishes.
    Letter t;
    t.add(12, 5, 5);
    t.add(13, 5, 5);
    first = 1;
    last = 2;
    remove_coincident_points(&first, &last, &t.n, t.x.data(), t.y.data(), t.labels.data(),
                             t.work[0], t.work[1], t.work[2], 2, 2);
    EXPECT_EQ(t.n, 0);
    EXPECT_EQ(last, 0);
}

// Replacing points leaves every element of the six arrays, past the count too, as a delete
// of the replaced points followed by an insert of the new ones does; a replacement that does
// not fit, or runs past the points, changes nothing.
TEST(Contouring, ReplacingPointsIsADeleteAndAnInsert)
{
    constexpr int kRoom = 16;
    struct Arrays {
        std::vector<float> col[5];
        std::vector<int16_t> labels;
        int count = 10;
        Arrays()
        {
            for (int c = 0; c < 5; ++c)
                for (int i = 0; i < kRoom; ++i)
                    col[c].push_back(static_cast<float>(100 * c + i));
            for (int i = 0; i < kRoom; ++i)
                labels.push_back(static_cast<int16_t>(i));
        }
        bool operator==(const Arrays& o) const
        {
            for (int c = 0; c < 5; ++c)
                if (col[c] != o.col[c])
                    return false;
            return labels == o.labels && count == o.count;
        }
    };
    const float nx[4] = {-1, -2, -3, -4}, ny[4] = {-5, -6, -7, -8}, ntx[4] = {-9, -10, -11, -12},
                nty[4] = {-13, -14, -15, -16}, nw[4] = {0, 0, 0, 0};
    const int16_t nl[4] = {13, 14, 14, 13};
    struct Case {
        int k, removed, n;
    };
    for (const Case c : {Case{2, 3, 1}, Case{2, 1, 3}, Case{0, 2, 2}, Case{7, 3, 4},
                         Case{4, 0, 2}, Case{3, 4, 0}, Case{10, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.k << " " << c.removed << " " << c.n);
        Arrays a, b;
        int st = -1;
        replace_points_xy5(c.k, c.removed, c.n, &a.count, kRoom, nx, ny, ntx, nty, nw, nl,
                           a.col[0].data(), a.col[1].data(), a.col[2].data(), a.col[3].data(),
                           a.col[4].data(), a.labels.data(), &st);
        EXPECT_EQ(st, 0);
        delete_points_xy6(c.k, c.removed, b.col[0].data(), b.col[1].data(), b.col[2].data(),
                          b.col[3].data(), b.col[4].data(), b.labels.data(), &b.count);
        insert_points_xy5(c.k, c.n, &b.count, kRoom, nx, ny, ntx, nty, nw, nl, b.col[0].data(),
                          b.col[1].data(), b.col[2].data(), b.col[3].data(), b.col[4].data(),
                          b.labels.data(), &st);
        EXPECT_EQ(st, 0);
        EXPECT_TRUE(a == b);
    }
    // Past the room (10 - 1 + 7 points in 16) or past the points: refused, nothing changed.
    for (const Case c : {Case{2, 1, 7}, Case{8, 3, 1}, Case{-1, 1, 1}}) {
        Arrays a;
        int st = 0;
        replace_points_xy5(c.k, c.removed, c.n, &a.count, kRoom, nx, ny, ntx, nty, nw, nl,
                           a.col[0].data(), a.col[1].data(), a.col[2].data(), a.col[3].data(),
                           a.col[4].data(), a.labels.data(), &st);
        EXPECT_EQ(st, 1);
        EXPECT_TRUE(a == Arrays());
    }
}

TEST(Contouring, RandomOutlinesNeverBreak)
{
    // Random star-shaped contours of corners and curve points, contoured with random widths
    // and corner modes: every run ends with status 0 and closed, plainly labelled contours,
    // or with status 1 and the outline unchanged.
    unsigned seed = 12345;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 65536.0;
    };
    for (int run = 0; run < 200; ++run) {
        Letter l;
        const int contours = 1 + static_cast<int>(rnd() * 3);
        for (int c = 0; c < contours; ++c) {
            const double cx = 3000 * c, cy = 0;
            const int m = 5 + static_cast<int>(rnd() * 20);
            const bool ccw = rnd() < 0.8;
            double x0 = 0, y0 = 0;
            for (int k = 0; k < m; ++k) {
                double a = (ccw ? 1 : -1) * 2 * kPi * k / m;
                double r = 400 + 800 * rnd();
                double px = std::round(cx + r * std::cos(a)), py = std::round(cy + r * std::sin(a));
                if (k == 0) {
                    x0 = px;
                    y0 = py;
                }
                l.add(k == 0 ? 12 : (rnd() < 0.5 ? 14 : 13), px, py);
            }
            l.add(13, x0, y0);
        }
        const auto x0 = std::vector<float>(l.x.begin(), l.x.begin() + l.n);
        const int n0 = l.n;
        const double wx = 5 + 100 * rnd();
        const double wy = rnd() < 0.5 ? 0.0 : wx * rnd();
        const int mode = static_cast<int>(rnd() * 3);
        int status = l.contour(wx, wy, mode);
        ASSERT_TRUE(status == 0 || status == 1) << run;
        if (status == 1) {
            ASSERT_EQ(l.n, n0) << run;
            EXPECT_TRUE(std::equal(x0.begin(), x0.end(), l.x.begin())) << run;
            continue;
        }
        for (auto& c : l.contours()) {
            EXPECT_EQ(l.labels[c.first], 12) << run;
            EXPECT_EQ(l.x[c.first], l.x[c.second]) << run;
            EXPECT_EQ(l.y[c.first], l.y[c.second]) << run;
            for (int i = c.first + 1; i <= c.second; ++i)
                EXPECT_TRUE(l.labels[i] >= 13 && l.labels[i] <= 15) << run << " " << l.labels[i];
        }
    }
}

TEST(Contouring, WithoutAHeaderTheResultIsTheSame)
{
    // Random outlines as above, and three squares whose header takes 20 words (fitting in 20,
    // not in 19 or 14): contoured with and without the header of the result, the status, the
    // points and their labels come out the same to the bit, and with the header it is the
    // result's.
    unsigned seed = 777;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 65536.0;
    };
    struct Case {
        Letter letter;
        double wx, wy;
        int mode, khead_capacity;
    };
    std::vector<Case> cases;
    for (int run = 0; run < 60; ++run) {
        Case c{Letter{}, 5 + 100 * rnd(), 0.0, static_cast<int>(rnd() * 3), 1000};
        c.wy = rnd() < 0.5 ? 0.0 : c.wx * rnd();
        const int contours = 1 + static_cast<int>(rnd() * 3);
        for (int k = 0; k < contours; ++k) {
            const int m = 5 + static_cast<int>(rnd() * 20);
            double x0 = 0, y0 = 0;
            for (int p = 0; p < m; ++p) {
                const double a = 2 * kPi * p / m, r = 400 + 800 * rnd();
                const double px = std::round(3000 * k + r * std::cos(a));
                const double py = std::round(r * std::sin(a));
                if (p == 0) {
                    x0 = px;
                    y0 = py;
                }
                c.letter.add(p == 0 ? 12 : (rnd() < 0.5 ? 14 : 13), px, py);
            }
            c.letter.add(13, x0, y0);
        }
        cases.push_back(c);
    }
    for (const int words : {20, 19, 14}) {
        Case c{Letter{}, 40.0, 40.0, 1, words};
        for (int k = 0; k < 3; ++k)
            c.letter.rect(2000 * k, 0, 2000 * k + 1000, 1000);
        cases.push_back(c);
    }
    int done = 0;
    std::vector<int> statuses;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        Letter with(cases[k].letter), without(cases[k].letter);
        const int a = with.contour(cases[k].wx, cases[k].wy, cases[k].mode, true,
                                   cases[k].khead_capacity);
        const int b = without.contour(cases[k].wx, cases[k].wy, cases[k].mode, false,
                                      cases[k].khead_capacity);
        ASSERT_EQ(a, b) << k;
        statuses.push_back(a);
        ASSERT_EQ(with.n, without.n) << k;
        EXPECT_TRUE(std::equal(with.labels.begin(), with.labels.begin() + with.n,
                               without.labels.begin()))
            << k;
        EXPECT_EQ(std::memcmp(with.x.data(), without.x.data(), sizeof(float) * with.n), 0) << k;
        EXPECT_EQ(std::memcmp(with.y.data(), without.y.data(), sizeof(float) * with.n), 0) << k;
        if (a != 0)
            continue;
        ++done;
        std::vector<int16_t> header(1000);
        ASSERT_EQ(fkhvdx(with.labels.data(), with.x.data(), with.y.data(), with.n,
                         header.data(), 1000, nullptr),
                  0);
        EXPECT_TRUE(std::equal(header.begin(), header.begin() + khead_length(header.data()),
                               with.khead.begin()))
            << k;
    }
    EXPECT_GT(done, 40);
    // The squares' contouring fits in 20 words and in no fewer.
    EXPECT_EQ(std::vector<int>(statuses.end() - 3, statuses.end()), (std::vector<int>{0, 1, 1}));
}

TEST(Contouring, ReadsOnlyTheCountsAndDepthsOfTheHeader)
{
    // Random outlines of one to three contours, the second of three inside the first: each
    // contoured from its header and from a copy whose other words (address, sense, box) are
    // junk comes out the same to the bit. An outline of one contour is at depth 0, and its
    // header from the labels alone with that depth serves as well.
    unsigned seed = 4242;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 65536.0;
    };
    int ones = 0;
    for (int run = 0; run < 60; ++run) {
        Letter l;
        const int contours = 1 + static_cast<int>(rnd() * 3);
        for (int k = 0; k < contours; ++k) {
            const bool inner = contours == 3 && k == 1;
            const double cx = inner ? 0.0 : 3000.0 * k, scale = inner ? 0.2 : 1.0;
            const int m = 5 + static_cast<int>(rnd() * 20);
            double x0 = 0, y0 = 0;
            for (int p = 0; p < m; ++p) {
                const double a = (inner ? -1 : 1) * 2 * kPi * p / m;
                const double r = scale * (400 + 800 * rnd());
                const double px = std::round(cx + r * std::cos(a));
                const double py = std::round(r * std::sin(a));
                if (p == 0) {
                    x0 = px;
                    y0 = py;
                }
                l.add(p == 0 ? 12 : (rnd() < 0.5 ? 14 : 13), px, py);
            }
            l.add(13, x0, y0);
        }
        const double wx = 5 + 100 * rnd();
        contouring_settings_defaults();
        lgcn_parameters(static_cast<float>(wx), 0.0f, 1.0f, 1, 1, 0, 0.0f, 2000.0f, 0.1f, 2.0f,
                        2.0f, 5.0f, 0.1f, 0.00001f, 50.0f, 0.1f, nullptr);
        Letter as_built(l), junk(l);
        ASSERT_EQ(fkhvdx(as_built.labels.data(), as_built.x.data(), as_built.y.data(), as_built.n,
                         as_built.khead.data(), 1000, nullptr),
                  0);
        junk.khead = as_built.khead;
        for (int c = 0; c < khead_contour_count(junk.khead.data()); ++c)
            for (const int w : {0, 1, 2, 4})
                junk.khead[2 + 6 * c + w] = static_cast<int16_t>(7777 + w);
        std::vector<Letter*> letters{&as_built, &junk};
        Letter from_labels(l);
        if (contours == 1) {
            ++ones;
            EXPECT_EQ(as_built.khead[2 + 3], 0) << run;
            ASSERT_EQ(make_khead_from_labels(from_labels.labels.data(), from_labels.n,
                                             from_labels.khead.data(), 1000),
                      0);
            from_labels.khead[2 + 3] = 0;
            letters.push_back(&from_labels);
        }
        std::vector<int> status(letters.size(), -1);
        for (std::size_t k = 0; k < letters.size(); ++k)
            lgcn(letters[k]->labels.data(), letters[k]->x.data(), letters[k]->y.data(),
                 letters[k]->capacity, letters[k]->work, letters[k]->khead.data(), 1000,
                 &letters[k]->n, 0, &status[k]);
        for (std::size_t k = 1; k < letters.size(); ++k) {
            ASSERT_EQ(status[k], status[0]) << run;
            ASSERT_EQ(letters[k]->n, as_built.n) << run;
            EXPECT_TRUE(std::equal(as_built.labels.begin(), as_built.labels.begin() + as_built.n,
                                   letters[k]->labels.begin()))
                << run;
            EXPECT_EQ(std::memcmp(as_built.x.data(), letters[k]->x.data(),
                                  sizeof(float) * as_built.n),
                      0)
                << run;
            EXPECT_EQ(std::memcmp(as_built.y.data(), letters[k]->y.data(),
                                  sizeof(float) * as_built.n),
                      0)
                << run;
        }
    }
    EXPECT_GT(ones, 10);
}

TEST(Contouring, FlatPointsAndTangentRuns)
{
    contouring_settings_defaults();
    // A square with a corner 3 units off the middle of its bottom edge (deleted) and one 8
    // units off the middle of its top edge (kept).
    Letter l;
    l.add(12, 0, 0);
    l.add(13, 500, 3);
    l.add(13, 1000, 0);
    l.add(13, 1000, 1000);
    l.add(13, 500, 1008);
    l.add(13, 0, 1000);
    l.add(13, 0, 0);
    std::vector<int> work(10);
    int st = -1;
    remove_flat_points(&l.n, l.x.data(), l.y.data(), l.labels.data(), 10, work.data(), &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(l.n, 6);
    for (int i = 0; i < l.n; ++i)
        EXPECT_FALSE(l.x[i] == 500 && l.y[i] == 3) << i;
    // A point next to a curve point stays, whatever its place.
    Letter c;
    c.add(12, 0, 0);
    c.add(13, 500, 0);
    c.add(14, 1000, 0);
    c.add(13, 1000, 1000);
    c.add(13, 0, 0);
    remove_flat_points(&c.n, c.x.data(), c.y.data(), c.labels.data(), 10, work.data(), &st);
    EXPECT_EQ(c.n, 5);

    // Tangent points between corners or tangent points become corners; next to a curve
    // point they stay.
    std::vector<int16_t> k = {12, 15, 13, 15, 14, 15, 13};
    std::vector<int> starts(4);
    tangent_runs_to_corners(k.data(), 7, 4, starts.data(), &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(k[1], 13);
    EXPECT_EQ(k[3], 15);
    EXPECT_EQ(k[5], 15);
}

// Past a long curve run, the points of a straight side still go, each one as it comes: a
// square whose top is an arch of twelve curve points and whose left side holds three corners
// on its line. The corners beside the arch stay.
TEST(Contouring, FlatPointsAfterALongCurveRunGo)
{
    contouring_settings_defaults();
    Letter l;
    l.add(12, 0, 0);
    l.add(13, 1000, 0);
    l.add(13, 1000, 1000);
    for (int i = 1; i <= 12; ++i) {
        const double a = kPi * i / 13;
        l.add(14, 500 + 500 * std::cos(a), 1000 + 300 * std::sin(a));
    }
    l.add(13, 0, 1000);
    l.add(13, 0, 700);
    l.add(13, 0, 500);
    l.add(13, 0, 300);
    l.add(13, 0, 0);
    std::vector<int> work(10);
    int st = -1;
    remove_flat_points(&l.n, l.x.data(), l.y.data(), l.labels.data(), 10, work.data(), &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(l.n, 17);
    int curve_points = 0;
    for (int i = 0; i < l.n; ++i) {
        curve_points += l.labels[i] == 14;
        EXPECT_FALSE(l.x[i] == 0 && l.y[i] > 0 && l.y[i] < 1000) << i;
    }
    EXPECT_EQ(curve_points, 12);
}

// A point dented 3 units into the ink of an offset outline goes only where the pen reaches
// that far all round: taking it out puts the chord past it into the letter's surroundings.
TEST(Contouring, FlatPointDentedIntoTheInkGoesWithinThePensReach)
{
    for (const auto& [offset, kept] : {std::pair<float, bool>{2.5f, true}, {4.0f, false}}) {
        contouring_settings_defaults();
        contour_common.offset_x = offset;
        Letter l;
        l.add(12, 0, 0);
        l.add(13, 500, 3);
        l.add(13, 1000, 0);
        l.add(13, 1000, 1000);
        l.add(13, 0, 1000);
        l.add(13, 0, 0);
        std::vector<int> work(10);
        int st = -1;
        remove_flat_points(&l.n, l.x.data(), l.y.data(), l.labels.data(), 10, work.data(), &st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(l.n, kept ? 6 : 5) << offset;
    }
    contouring_settings_defaults();
}

// A sharp tip cut by its miter (two points 4 units apart, the long sides running on from
// them) keeps both points, whichever way its contour turns: taking out the end of the short
// side, within the tolerance of the chord past it, would swing the long side next to it into
// the tip by those 4 units.
TEST(Contouring, FlatPointEndingAShortSideStays)
{
    contouring_settings_defaults();
    const std::array<std::array<float, 2>, 4> tip = {
        {{0, 1000}, {10000, 54}, {10000, 50}, {0, -100}}};
    for (const bool forwards : {true, false}) {
        SCOPED_TRACE(forwards ? "forwards" : "backwards");
        Letter l;
        for (int i = 0; i <= 4; ++i) {
            const auto& p = tip[forwards ? i % 4 : (4 - i) % 4];
            l.add(i == 0 ? 12 : 13, p[0], p[1]);
        }
        std::vector<int> work(10);
        int st = -1;
        remove_flat_points(&l.n, l.x.data(), l.y.data(), l.labels.data(), 10, work.data(), &st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(l.n, 5);
    }
}

// A flat point goes only where no point of the outline lies in the corner it cuts off: a
// counter of an offset letter whose corner turns back in a notch a few units deep (the point
// after the notch 3.8 units off the long chord past it, the notch's first corner inside that
// sliver), and a square whose bottom corner 4 units high stands over the tip of another
// contour 2 units high. Taken out, each would leave a side across the other point's edges;
// kept, no contour crosses itself or another. A point with nothing in its corner still goes.
TEST(Contouring, FlatPointStaysWhereItsCornerHoldsAPoint)
{
    contouring_settings_defaults();
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> first, second;
        int kept;
    };
    const std::vector<Case> cases = {
        {"notch",
         {{794.618286, 2116.07397},
          {746.246582, 2116.07397},
          {719.529236, 2043.51929},
          {724.095093, 2043.51929},
          {722.180908, 2040.23438},
          {75.0023575, 2347.67578},
          {794.618286, 2116.07397}},
         {},
         7},
        {"tip of another contour",
         {{0, 0}, {500, 4}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}},
         {{400, -100}, {600, -100}, {500, 2}, {400, -100}},
         10},
        {"nothing in the corner",
         {{0, 0}, {500, 4}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}},
         {{400, -100}, {600, -100}, {500, -2}, {400, -100}},
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Letter l;
        for (const auto& part : {c.first, c.second})
            for (size_t i = 0; i < part.size(); ++i)
                l.add(i == 0 ? 12 : 13, part[i][0], part[i][1]);
        std::vector<int> work(10);
        int st = -1;
        remove_flat_points(&l.n, l.x.data(), l.y.data(), l.labels.data(), 10, work.data(), &st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(l.n, c.kept);
        EXPECT_FALSE(tov::outline_contours_cross(l.n, l.labels.data(), l.x.data(), l.y.data()));
    }
}

TEST(Contouring, PinchedHoleFallsApart)
{
    // A dumbbell-shaped hole whose neck (60 high) closes under an offset of 40: it becomes two
    // holes, and the inverted neck is dropped.
    Letter l;
    l.rect(-1000, -1000, 1000, 1000);
    const float hx[12] = {-500, -100, -100, 100, 100, 500, 500, 100, 100, -100, -100, -500};
    const float hy[12] = {-200, -200, -30, -30, -200, -200, 200, 200, 30, 30, 200, 200};
    // Drawn clockwise, as a hole.
    l.add(12, hx[0], hy[0]);
    for (int k = 11; k >= 1; --k)
        l.add(13, hx[k], hy[k]);
    l.add(13, hx[0], hy[0]);
    ASSERT_EQ(l.contour(40, 40, 1), 0);
    auto cs = l.contours();
    ASSERT_EQ(cs.size(), 3u);
    double holes = 0;
    for (size_t c = 1; c < cs.size(); ++c) {
        double a = l.area(cs[c].first, cs[c].second);
        EXPECT_LT(a, 0);  // still clockwise
        EXPECT_NEAR(-a, 320.0 * 320.0, 1.0);
        holes += -a;
        for (int i = cs[c].first; i <= cs[c].second; ++i)
            EXPECT_LE(std::fabs(l.x[i]), 460.01f);
    }
    EXPECT_NEAR(holes, 2 * 320.0 * 320.0, 2.0);
}

TEST(Contouring, UnequalWidthsSearchTheMiter)
{
    // Widths 40 and 10: the miter point lies behind the incoming offset edge at every corner,
    // so the searches place it; the square grows by 40 in x and 10 in y.
    for (int mode : {1, 2}) {
        Letter l;
        l.rect(0, 0, 1000, 1000);
        ASSERT_EQ(l.contour(40, 10, mode), 0);
        auto cs = l.contours();
        ASSERT_EQ(cs.size(), 1u);
        float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
        for (int i = 0; i < l.n; ++i) {
            xmin = std::min(xmin, l.x[i]);
            xmax = std::max(xmax, l.x[i]);
            ymin = std::min(ymin, l.y[i]);
            ymax = std::max(ymax, l.y[i]);
        }
        EXPECT_NEAR(xmin, -40, 0.01) << mode;
        EXPECT_NEAR(xmax, 1040, 0.01) << mode;
        EXPECT_NEAR(ymin, -10, 0.01) << mode;
        EXPECT_NEAR(ymax, 1010, 0.01) << mode;
        EXPECT_NEAR(l.area(cs[0].first, cs[0].second), 1080.0 * 1020.0, 1.0) << mode;
    }
}

namespace {

// A lens between (-100, 0) and (100, 0), bulging by `bulge`: two curves meeting at corner tips
// whose sides run nearly along x.
void lens(Letter* l, double bulge)
{
    const int m = 8;
    l->add(12, -100, 0);
    for (int k = 1; k < m; ++k) {
        const double t = -100 + 200.0 * k / m;
        l->add(14, t, -bulge * (1 - (t / 100) * (t / 100)));
    }
    l->add(13, 100, 0);
    for (int k = 1; k < m; ++k) {
        const double t = 100 - 200.0 * k / m;
        l->add(14, t, bulge * (1 - (t / 100) * (t / 100)));
    }
    l->add(13, -100, 0);
}

} // namespace

TEST(Contouring, MitersThatWouldUnfoldAreNoted)
{
    // Offset across x only, a tip whose miter point falls back along a curve beside it is
    // noted whether or not the miters are unfolded; where none is, unfolding them changes
    // nothing of the contouring, to the bit.
    struct Case {
        double bulge, width;
        bool folds;
    };
    for (const Case& c : {Case{10, 10, true}, Case{40, 30, true}, Case{80, 30, false},
                          Case{20, 10, false}}) {
        Letter plain, unfolded;
        lens(&plain, c.bulge);
        lens(&unfolded, c.bulge);
        offset_context_reset();
        ASSERT_EQ(plain.contour(c.width, 0, 2), 0) << c.bulge;
        EXPECT_EQ(offset_context().miters_would_unfold, c.folds) << c.bulge;
        offset_context_reset();
        offset_context().unfold_miters = true;
        ASSERT_EQ(unfolded.contour(c.width, 0, 2), 0) << c.bulge;
        EXPECT_EQ(offset_context().miters_would_unfold, c.folds) << c.bulge;
        offset_context_reset();
        if (c.folds)
            continue;
        ASSERT_EQ(unfolded.n, plain.n) << c.bulge;
        for (int i = 0; i < plain.n; ++i) {
            EXPECT_EQ(unfolded.labels[i], plain.labels[i]) << c.bulge << " " << i;
            EXPECT_EQ(std::memcmp(&unfolded.x[i], &plain.x[i], sizeof(float)), 0) << i;
            EXPECT_EQ(std::memcmp(&unfolded.y[i], &plain.y[i], sizeof(float)), 0) << i;
        }
    }
}

TEST(Contouring, LetterOWithGeneratorWidths)
{
    // An "o": the outer contour grows by 2d across, the counter shrinks by 2d; the heights
    // stay; no contour crosses itself.
    Letter l;
    const int m = 28;
    for (int k = 0; k <= m; ++k) {
        double a = 2 * kPi * (k % m) / m;
        l.add(k == 0 ? 12 : 14, std::round(2400 * std::cos(a)), std::round(3600 * std::sin(a)));
    }
    for (int k = 0; k <= m; ++k) {
        double a = -2 * kPi * (k % m) / m;
        l.add(k == 0 ? 12 : 14, std::round(1500 * std::cos(a)), std::round(2800 * std::sin(a)));
    }
    const double d = 60;
    ASSERT_EQ(l.contour(d, 0, 2), 0);
    auto cs = l.contours();
    ASSERT_EQ(cs.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
        float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
        for (int i = cs[c].first; i <= cs[c].second; ++i) {
            xmin = std::min(xmin, l.x[i]);
            xmax = std::max(xmax, l.x[i]);
            ymin = std::min(ymin, l.y[i]);
            ymax = std::max(ymax, l.y[i]);
        }
        const double rx = c == 0 ? 2400 + d : 1500 - d, ry = c == 0 ? 3600 : 2800;
        EXPECT_NEAR(xmax, rx, 1.0) << c;
        EXPECT_NEAR(-xmin, rx, 1.0) << c;
        EXPECT_NEAR(ymax, ry, 1.0) << c;
        EXPECT_NEAR(-ymin, ry, 1.0) << c;
        for (int a = cs[c].first; a < cs[c].second; ++a)
            for (int b = a + 2; b < cs[c].second; ++b) {
                if (a == cs[c].first && b == cs[c].second - 1)
                    continue;
                float qx, qy;
                int code = 0;
                segments_intersect_ends(l.x[a], l.y[a], l.x[a + 1], l.y[a + 1], l.x[b], l.y[b],
                                        l.x[b + 1], l.y[b + 1], &qx, &qy, &code);
                EXPECT_TRUE(code < 2 || code > 11) << c << " " << a << " " << b;
            }
    }
}

TEST(Contouring, CoincidentPointsOfAllContoursAndCurveEnds)
{
    contouring_settings_defaults();
    Letter l;
    l.rect(0, 0, 100, 100);
    l.add(12, 200, 0);
    l.add(13, 300, 0);
    l.add(13, 300.5f, 0.5f);
    l.add(13, 300, 100);
    l.add(13, 200, 100);
    l.add(13, 200, 0);
    std::vector<int> starts(10);
    int st = -1;
    remove_coincident_points_contours(l.labels.data(), l.x.data(), l.y.data(), &l.n, l.work[0],
                                      l.work[1], l.work[2], 10, starts.data(), &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(l.n, 10);

    // A curve section whose first chord is short: the curve point after the start moves to
    // 0.3 of the next piece.
    Letter c;
    c.add(12, 0, 0);
    c.add(13, 1000, 0);
    c.add(14, 1030, 10);
    c.add(14, 1300, 300);
    c.add(14, 1400, 700);
    c.add(13, 1400, 1000);
    c.add(13, 0, 0);
    const float x2 = c.x[2];
    relax_curve_ends(1, c.n, c.labels.data(), c.x.data(), c.y.data(), c.work[3], c.work[4],
                     c.work[5], c.work[1], c.work[2], c.work[0], 100.0f);
    EXPECT_GT(c.x[2], x2 + 50);
    EXPECT_LT(c.x[2], 1300);
    EXPECT_EQ(c.x[1], 1000);
    EXPECT_EQ(c.x[5], 1400);

    // A long curve (a circle of radius 5000, its points 15 degrees apart, 1300 units) that
    // ends 3 units before its corner, the short chord turned 7 degrees off the circle: the
    // arc of the last piece bends with that chord, and the point, carried to 0.7 of it (390
    // units), would redraw the curve's end on it. It moves back along the piece by the
    // threshold only.
    Letter r;
    const double kPi = 3.14159265358979;
    r.add(12, 0, 0);
    for (int k = 0; k <= 4; ++k) {
        const double a = (90.0 - 15.0 * k) * kPi / 180.0;
        r.add(k == 0 ? 13 : 14, 5000 * std::cos(a), 5000 * std::sin(a));
    }
    const double end = 30.0 * kPi / 180.0, off = end - (90.0 + 7.0) * kPi / 180.0;
    const float ex = r.x[5], ey = r.y[5];
    r.add(13, ex + 3 * std::cos(off), ey + 3 * std::sin(off));
    r.add(13, 0, 0);
    relax_curve_ends(1, r.n, r.labels.data(), r.x.data(), r.y.data(), r.work[3], r.work[4],
                     r.work[5], r.work[1], r.work[2], r.work[0], 100.0f);
    const double moved = std::hypot(r.x[5] - ex, r.y[5] - ey);
    EXPECT_GT(moved, 95.0);
    EXPECT_LT(moved, 105.0);
    EXPECT_GT(r.y[5], ey); // towards the curve point before it
    EXPECT_EQ(r.x[6], static_cast<float>(ex + 3 * std::cos(off)));
}

TEST(Contouring, OverlappingOffsetsAreUnited)
{
    // Two squares 50 apart grown by 40 overlap and are united into one rectangle.
    Letter l;
    l.rect(0, 0, 1000, 1000);
    l.rect(1050, 0, 2050, 1000);
    ASSERT_EQ(l.contour(40, 40, 1), 0);
    auto cs = l.contours();
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_NEAR(std::fabs(l.area(cs[0].first, cs[0].second)), 2130.0 * 1080.0, 2.0);
    // With the merge skipped the two offset squares stay apart.
    Letter m;
    m.rect(0, 0, 1000, 1000);
    m.rect(1050, 0, 2050, 1000);
    contouring_settings_defaults();
    lgcn_parameters(40, 40, 1, 1, 1, 0, 0, 2000, 0.1f, 2, 2, 5, 0.1f, 1e-5f, 50, 0.1f, nullptr);
    ASSERT_EQ(fkhvdx(m.labels.data(), m.x.data(), m.y.data(), m.n, m.khead.data(), 1000, nullptr),
              0);
    int status = -1;
    lgcn(m.labels.data(), m.x.data(), m.y.data(), m.capacity, m.work, m.khead.data(), 1000, &m.n,
         1, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(m.contours().size(), 2u);
}

TEST(Contouring, InwardOffsetsUniteTheHolesOfEachOuterContour)
{
    // An outer square with two holes that overlap; an outer square without holes before it.
    // With an inward merge the holes are united and the group keeps one hole; the lone outer
    // contour is not touched.
    Letter l;
    l.rect(-3000, 0, -2000, 1000);
    l.rect(0, 0, 1000, 1000);
    l.rect(100, 100, 500, 500, false);
    l.rect(400, 100, 800, 500, false);
    contouring_settings_defaults();
    contour_common.offset_sign = -1.0f;
    const int32_t levels[3 + 1] = {0, 0, 1, 1};
    const int32_t starts[4] = {1, 6, 11, 16};
    const std::vector<float> lone_x(l.x.begin(), l.x.begin() + 5);
    int status = -1;
    merge_offset_contours(l.capacity, &l.n, l.labels.data(), l.x.data(), l.y.data(), 4, levels,
                          starts, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(std::vector<float>(l.x.begin(), l.x.begin() + 5), lone_x);
    auto cs = l.contours();
    ASSERT_EQ(cs.size(), 3u);
    double outer = 0, holes = 0;
    for (size_t c = 1; c < cs.size(); ++c) {
        const double a = l.area(cs[c].first, cs[c].second);
        (a > 0 ? outer : holes) += a;
    }
    EXPECT_NEAR(outer, 1000.0 * 1000.0, 1.0);
    EXPECT_NEAR(-holes, 2 * 400.0 * 400.0 - 100.0 * 400.0, 1.0);

    // Outward: a single outer contour only seeds the merge and stays as it is.
    Letter o;
    o.rect(0, 0, 1000, 1000);
    o.rect(100, 100, 500, 500, false);
    contour_common.offset_sign = 1.0f;
    const std::vector<float> ox(o.x.begin(), o.x.begin() + o.n);
    const int32_t olevels[2] = {0, 1}, ostarts[2] = {1, 6};
    merge_offset_contours(o.capacity, &o.n, o.labels.data(), o.x.data(), o.y.data(), 2, olevels,
                          ostarts, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::vector<float>(o.x.begin(), o.x.begin() + o.n), ox);

    // The two-outline entry refuses a split beyond the points, leaving them alone.
    int n = o.n;
    combine_two_outlines(3, o.capacity, &n, o.labels.data(), o.x.data(), o.y.data(), n + 5,
                         &status);
    EXPECT_EQ(status, 20);
    EXPECT_EQ(n, o.n);
    contouring_settings_defaults();
}

TEST(Contouring, MergedOffsetsKeepNoFoldBackAlongASide)
{
    // The lower square's bottom side runs on past a point and comes back
    // along itself (a fold the loop cutting of an offset can leave, a few
    // hundredths of a unit wide); the upper square overlaps it, so the merge
    // group by group unites them at the first try. The fold lies on the
    // united outline's edge and would come out of it as a point out and back,
    // which the whole units of the result turn into a contour crossing
    // itself: the merge leaves it out as its retries do.
    Letter l;
    l.add(12, 0, 0);
    l.add(13, 700, 0);
    l.add(13, 600.4, 0.37);
    l.add(13, 1000, 0);
    l.add(13, 1000, 1000);
    l.add(13, 0, 1000);
    l.add(13, 0, 0);
    l.rect(200, 800, 800, 1500);
    contouring_settings_defaults();
    contour_common.offset_sign = 1.0f;
    const int32_t levels[2] = {0, 0}, starts[2] = {1, 8};
    int status = -1;
    merge_offset_contours(l.capacity, &l.n, l.labels.data(), l.x.data(), l.y.data(), 2, levels,
                          starts, &status);
    contouring_settings_defaults();
    ASSERT_EQ(status, 0);
    auto cs = l.contours();
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_NEAR(std::fabs(l.area(cs[0].first, cs[0].second)), 1000.0 * 1000.0 + 600.0 * 500.0,
                2.0);
    EXPECT_FALSE(tov::outline_contours_cross(l.n, l.labels.data(), l.x.data(), l.y.data()));
    std::vector<int16_t> fl(l.labels.begin(), l.labels.begin() + l.n);
    std::vector<float> fx(l.x.begin(), l.x.begin() + l.n), fy(l.y.begin(), l.y.begin() + l.n);
    int m = l.n;
    EXPECT_EQ(tov::drop_contour_folds(m, fl.data(), fx.data(), fy.data(), 0.5f), 0);
}

// An offset contour whose side runs on past a corner and back across itself, turning sharply
// twice: the clean-up's walk cuts the loop off at the crossing, wherever the two turns fall
// among the contour's points (a run of 8 to 11 curve points before them), and leaves one
// contour. Turning the other way round, the loop is no fold and stays, a piece of its own.
TEST(Contouring, CleanUpCutsTheLoopBetweenTwoSharpTurns)
{
    contouring_settings_defaults();
    lgcn_parameters(20.0f, 20.0f, 1.0f, 1, 1, 0, 0.0f, 2000.0f, 0.1f, 2.0f, 2.0f, 5.0f, 0.1f,
                    0.00001f, 50.0f, 0.1f, nullptr);
    for (int before = 8; before <= 11; ++before) {
        SCOPED_TRACE(before);
        Letter l;
        l.add(12, 0, 0);
        for (int i = 1; i <= before; ++i)
            l.add(14, 480.0 * i / (before + 1), -3.0 * std::sin(i * 0.7));
        l.add(14, 480, 0);
        l.add(14, 540, 0);
        l.add(14, 540, 40);
        l.add(14, 480, -40);
        l.add(14, 420, -120);
        l.add(14, 360, -200);
        l.add(13, 360, -600);
        l.add(13, 0, -600);
        l.add(13, 0, 0);
        for (const int sense : {1, -1}) {
            Letter c(l);
            int last = c.n, pieces = 0, st = -1;
            clean_offset_contour(c.capacity, &c.n, c.labels.data(), c.x.data(), c.y.data(),
                                 c.work, sense, 0, 1, &last, &pieces, &st);
            EXPECT_EQ(st, 0);
            EXPECT_EQ(pieces, sense > 0 ? 1 : 2) << sense;
            if (sense < 0)
                continue;
            EXPECT_EQ(last, c.n);
            for (int i = 0; i < c.n; ++i)
                EXPECT_LT(c.x[i], 530.0f) << i;
        }
    }
}

// A point that turns back from both its neighbours, the two turns opposite ways (a zigzag),
// goes half way to the next point, which goes: wherever the zigzag falls among the
// contour's points (5 to 8 curve points before it).
TEST(Contouring, CleanUpSmoothsAZigzag)
{
    contouring_settings_defaults();
    lgcn_parameters(20.0f, 20.0f, 1.0f, 1, 2, 0, 0.0f, 2000.0f, 0.1f, 2.0f, 2.0f, 5.0f, 0.1f,
                    0.00001f, 50.0f, 0.1f, nullptr);
    for (int before = 5; before <= 8; ++before) {
        SCOPED_TRACE(before);
        Letter l;
        l.add(12, 0, 0);
        for (int i = 1; i <= before; ++i)
            l.add(14, 100.0 * i, 0);
        const double zx = 100.0 * before + 200;
        l.add(14, zx, 0);
        l.add(14, zx - 50, 10);
        for (int i = 1; i <= 4; ++i)
            l.add(14, zx - 50 + 100.0 * i, 10);
        l.add(13, zx + 350, -500);
        l.add(13, 0, -500);
        l.add(13, 0, 0);
        const int n = l.n;
        int last = l.n, pieces = 0, st = -1;
        clean_offset_contour(l.capacity, &l.n, l.labels.data(), l.x.data(), l.y.data(), l.work,
                             1, 0, 1, &last, &pieces, &st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(l.n, n - 1);
        bool middle = false;
        for (int i = 0; i < l.n; ++i)
            middle = middle || (l.x[i] == static_cast<float>(zx - 25) && l.y[i] == 5.0f);
        EXPECT_TRUE(middle);
    }
}

// A contour turning against the ink at an even depth (a counter the nesting reads there),
// followed by a hole of the outer contour before it that it cannot hold (the hole's box
// reaches out of its own): grown, the counter goes to the end of the outline, a group of its
// own, and the hole stays the outer contour's.
TEST(Contouring, OutwardMergeKeepsAHoleFromACounterThatCannotHoldIt)
{
    Letter l;
    l.rect(0, 0, 1000, 1000);
    l.rect(2000, 0, 2400, 400, false);
    l.rect(100, 100, 500, 500, false);
    contouring_settings_defaults();
    contour_common.offset_sign = 1.0f;
    const int32_t levels[3] = {0, 0, 1};
    const int32_t starts[3] = {1, 6, 11};
    int status = -1;
    merge_offset_contours(l.capacity, &l.n, l.labels.data(), l.x.data(), l.y.data(), 3, levels,
                          starts, &status);
    EXPECT_EQ(status, 0);
    const auto cs = l.contours();
    ASSERT_EQ(cs.size(), 3u);
    int holes = 0;
    for (const auto& c : cs)
        holes += std::fabs(l.area(c.first, c.second) + 400.0 * 400.0) < 1.0;
    EXPECT_EQ(holes, 1);
    contouring_settings_defaults();
}

// A loop cut off a grown offset whose contour's top runs along the nib: the top stays on the
// loop's sides, a few units in, and only a little way out of the rest, so no point of the
// contour lies deep in the loop and far out of the rest. The loop holds ink of its own where
// the ink it holds beyond the rest is more than a sliver of the contour's: a rest reaching up
// to 50 leaves a quarter of the contour's ink to the loop, one reaching up to 108 only the tip.
TEST(Contouring, LoopsHoldingInkAlongTheirSidesStay)
{
    contouring_settings_defaults();
    contour_common.offset_x = 347.0f;
    const std::vector<int16_t> labels = {12, 13, 13, 13, 13, 13};
    const std::vector<float> sx = {-90, 90, 90, 0, -90, -90};
    const std::vector<float> sy = {-100, -100, 100, 110, 100, -100};
    offset_source_contour source;
    set_offset_source_outline(&source, 6, labels.data(), sx.data(), sy.data());
    set_offset_source_contour(&source, labels.data(), sx.data(), sy.data(), 1, 6);
    const float lx[4] = {-100, 100, 100, -100};
    const float ly[4] = {40, 40, 120, 120};
    const struct {
        float rest_top;
        bool holds;
    } cases[] = {{50.0f, true}, {108.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest_top);
        const float rx[4] = {-300, 300, 300, -300};
        const float ry[4] = {-300, -300, c.rest_top, c.rest_top};
        EXPECT_EQ(offset_loop_holds_ink(&source, 4, lx, ly, 4, rx, ry), c.holds);
    }
    contouring_settings_defaults();
}

// A contour that starts at a smooth point reached by one straight side from a corner (the left
// side running down into the curve of the foot): that side grows across the nib as a straight
// side, the corner above it mitred, whatever the work arrays held before, which the offset
// reads no tangent of that it has not made.
TEST(Contouring, StraightSideIntoTheStartPointGrowsWhateverTheWorkArraysHeld)
{
    for (const float held : {0.0f, 1e6f}) {
        SCOPED_TRACE(held);
        Letter l;
        l.add(12, 0, 0);
        l.add(14, 100, -50);
        l.add(14, 200, 0);
        l.add(13, 200, 300);
        l.add(13, 0, 300);
        l.add(14, 0, 0);
        for (auto& w : l.w)
            std::fill(w.begin(), w.end(), held);
        ASSERT_EQ(l.contour(40, 0, 2), 0);
        bool foot = false, corner = false;
        for (int i = 0; i < l.n; ++i) {
            foot = foot || (l.x[i] == -40.0f && l.y[i] == 0.0f);
            corner = corner || (l.x[i] == -40.0f && l.y[i] == 300.0f);
        }
        EXPECT_TRUE(foot);
        EXPECT_TRUE(corner);
        EXPECT_EQ(l.n, 6);
    }
}

// An outline whose counter is listed after another outer contour than its own (as a union
// lists a counter after a part that touches its own in a point): grown, the counter stays a
// counter of the contour that holds it, shrunk, and the other outer contour grows alone;
// whether the other contour's box holds the counter's or not (an L whose notch holds the
// counter's contour). Listed after its own outer contour, the counter comes out the same.
TEST(Contouring, CounterListedAfterAnotherOuterContourStaysACounter)
{
    const auto l_shape = [](Letter& l) {
        l.add(12, 0, 0);
        l.add(13, 4000, 0);
        l.add(13, 4000, 1000);
        l.add(13, 1000, 1000);
        l.add(13, 1000, 4000);
        l.add(13, 0, 4000);
        l.add(13, 0, 0);
    };
    const auto square = [](Letter& l) { l.rect(0, 0, 1000, 1000); };
    struct Case {
        const char* name;
        void (*other)(Letter&);
        double x0, y0, other_area; // the counter's outer contour: a square of 1000 from x0, y0
        bool after_its_own;
    };
    const Case cases[] = {
        {"beside a square", square, 2000, 0, 1080.0 * 1080.0, false},
        {"in the notch of an L", l_shape, 2000, 2000, 4080.0 * 1080.0 + 1080.0 * 3000.0, false},
        {"after its own", square, 2000, 0, 1080.0 * 1080.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Letter l;
        c.other(l);
        if (c.after_its_own)
            l.rect(c.x0, c.y0, c.x0 + 1000, c.y0 + 1000);
        l.rect(c.x0 + 100, c.y0 + 100, c.x0 + 500, c.y0 + 500, false);
        if (!c.after_its_own)
            l.rect(c.x0, c.y0, c.x0 + 1000, c.y0 + 1000);
        ASSERT_EQ(l.contour(40, 40, 1), 0);
        std::vector<double> areas;
        for (const auto& k : l.contours()) areas.push_back(l.area(k.first, k.second));
        std::sort(areas.begin(), areas.end());
        ASSERT_EQ(areas.size(), 3u);
        EXPECT_NEAR(areas[0], -320.0 * 320.0, 1.0);
        EXPECT_NEAR(areas[1], std::min(c.other_area, 1080.0 * 1080.0), 2.0);
        EXPECT_NEAR(areas[2], std::max(c.other_area, 1080.0 * 1080.0), 2.0);
    }
}

namespace {

// Whether (px, py) lies inside the contours of l (read even-odd through their points).
bool holds(const Letter& l, double px, double py)
{
    bool in = false;
    for (const auto& [a, b] : l.contours())
        for (int i = a; i < b; ++i) {
            const double x0 = l.x[i], y0 = l.y[i], x1 = l.x[i + 1], y1 = l.y[i + 1];
            if ((y0 > py) != (y1 > py) && px < x0 + (py - y0) * (x1 - x0) / (y1 - y0))
                in = !in;
        }
    return in;
}

} // namespace

TEST(Contouring, HairpinAlongTheAxisOfAOneAxisOffsetKeepsTheInkAroundIt)
{
    // Offset across x only, a tongue hanging below the bottom edge ends in a hairpin whose
    // sides run nearly along x: the offset ends lie on either side of the tip, the miter point
    // far out, and a bevel at the sides' slopes would cut back across the bottom edge into
    // the ink above the tip. The contouring holds all of the ink, in either corner mode.
    for (int mode : {1, 2}) {
        Letter l;
        l.add(12, -400, 300);
        l.add(13, -400, 120);
        l.add(13, -285, 94);
        l.add(13, -304, 98);
        l.add(13, -268, 87);
        l.add(13, -284, 94);
        l.add(14, -228, 84);
        l.add(14, -200, 82);
        l.add(14, -112, 90);
        l.add(14, -28, 119);
        l.add(13, 55, 172);
        l.add(13, 55, 300);
        l.add(13, -400, 300);
        const Letter letter = l;
        ASSERT_EQ(l.contour(524.5, 0, mode), 0) << mode;
        EXPECT_FALSE(tov::outline_contours_cross(l.n, l.labels.data(), l.x.data(), l.y.data()))
            << mode;
        // (The bottom curve is read through its points by the check, and by the contouring
        // through its offset ones: the few units above it are left out of the check.)
        int left_out = 0;
        for (double py = 87; py < 300; py += 2)
            for (double px = -398; px < 55; px += 2)
                left_out += holds(letter, px, py) && !holds(l, px, py);
        EXPECT_EQ(left_out, 0) << mode;
    }
}

// The tip of a wedge whose sides the offset moves apart across the nib lies on the loop's
// side along the nib, deep in no loop. Where the rest leaves the tip out by more than two
// units, the loop holds its ink; where the rest covers it, or leaves it out by a unit, the
// loop holds nothing of its own, nor does a speck of a loop about the tip (a swallowtail at a
// hairline's tip), wherever the rest lies.
TEST(Contouring, LoopsHoldingAWedgeTipOnTheirSidesStay)
{
    contouring_settings_defaults();
    contour_common.offset_x = 250.0f;
    const std::vector<int16_t> labels = {12, 13, 13, 13, 13, 13, 13, 13};
    const std::vector<float> sx = {-300, 0, 0, 400, 400, 0, 0, -300};
    const std::vector<float> sy = {0, 30, 200, 200, -200, -200, -10, 0};
    offset_source_contour source;
    set_offset_source_outline(&source, 8, labels.data(), sx.data(), sy.data());
    set_offset_source_contour(&source, labels.data(), sx.data(), sy.data(), 1, 8);
    const struct {
        float lx[3], ly[3];
        float rest_left;
        bool holds;
    } cases[] = {
        {{-800, -100, -400}, {0, 0, 300}, -250.0f, true},
        {{-800, -100, -400}, {0, 0, 300}, -299.0f, false},
        {{-800, -100, -400}, {0, 0, 300}, -350.0f, false},
        {{-310, -295, -305}, {0, 0, 5}, -250.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lx[0] << ' ' << c.rest_left);
        const float rx[4] = {c.rest_left, 1000, 1000, c.rest_left};
        const float ry[4] = {-1000, -1000, 1000, 1000};
        EXPECT_EQ(offset_loop_holds_ink(&source, 3, c.lx, c.ly, 4, rx, ry), c.holds);
    }
    contouring_settings_defaults();
}

namespace {

// The letter of a contouring fixture ("case NAME points N T t alpha a", then N "label x y"
// lines), turned as the letter contouring turns it (by a quarter turn less the pen angle), and
// the half thickness it is grown by.
bool read_turned_letter(const char* file, Letter* l, float* width, float* turn)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + file);
    std::string word, name;
    int n = 0;
    float T = 0, alpha = 0;
    if (!(in >> word >> name >> word >> n >> word >> T >> word >> alpha))
        return false;
    for (int i = 0; i < n; ++i) {
        int label = 0;
        double px = 0, py = 0;
        in >> label >> px >> py;
        l->add(static_cast<int16_t>(label), px, py);
    }
    *width = std::max(T, 5.0f) / 2.0f;
    *turn = 1.5707963f - alpha;
    rotate_points(l->n, l->x.data(), l->y.data(), 0.0f, 0.0f, *turn);
    return static_cast<bool>(in);
}

// How many closed contours of the letter wind about (px, py).
int contours_about(const Letter& l, float px, float py)
{
    int about = 0;
    for (const auto& c : l.contours()) {
        bool inside = false;
        for (int i = c.first; i < c.second; ++i) {
            const float ax = l.x[i], ay = l.y[i], bx = l.x[i + 1], by = l.y[i + 1];
            if ((ay > py) != (by > py) && px < ax + (py - ay) / (by - ay) * (bx - ax))
                inside = !inside;
        }
        about += inside ? 1 : 0;
    }
    return about;
}

} // namespace

// Pieces of a grown offset turning against the contour with a point deep in its ink. A w of a
// slider sweep (a hairline pen 100 units thick, serifs) has a counter closed by two serifs
// grown shut, its side stepping a unit back against the nib below one of them: the loops of its
// offset are cut so that the counter keeps the tip of the step's swallowtail, three units inside
// the stroke beside it, and holds next to no ink. The rebuild drops it as a swallowtail lying in
// the ink and notes it (tipped_counters_would_stay); with keep_tipped_counters set the counter
// stays, about a point in the middle of the letter's counter. The swallowtails an x at a pen
// 1425 units thick throws back into its strokes lie in the ink whole: they go either way, none
// is noted, and keeping such pieces changes nothing of its contouring, to the bit.
TEST(Contouring, CountersKeepingASwallowtailTipAreNoted)
{
    struct Case {
        const char* file;
        bool noted;
        float px, py; // a point inside the letter's counter (letter frame)
    };
    for (const Case& c : {Case{"w_counter_between_serifs_keeping_a_swallowtail_tip.txt", true,
                               812.0f, 1500.0f},
                          Case{"letters_with_steps_swept_back_inside_the_ink.txt", false, 0, 0}}) {
        SCOPED_TRACE(c.file);
        Letter plain(4000), kept(4000);
        float width = 0, turn = 0;
        ASSERT_TRUE(read_turned_letter(c.file, &plain, &width, &turn));
        ASSERT_TRUE(read_turned_letter(c.file, &kept, &width, &turn));
        offset_context_reset();
        ASSERT_EQ(plain.contour(width, 0, 2), 0);
        EXPECT_EQ(offset_context().tipped_counters_would_stay, c.noted);
        offset_context_reset();
        offset_context().keep_tipped_counters = true;
        ASSERT_EQ(kept.contour(width, 0, 2), 0);
        EXPECT_EQ(offset_context().tipped_counters_would_stay, c.noted);
        offset_context_reset();
        if (c.noted) {
            float px = c.px, py = c.py;
            rotate_points(1, &px, &py, 0.0f, 0.0f, turn);
            EXPECT_EQ(contours_about(plain, px, py), 1);
            EXPECT_EQ(contours_about(kept, px, py), 2);
            continue;
        }
        ASSERT_EQ(kept.n, plain.n);
        for (int i = 0; i < plain.n; ++i) {
            EXPECT_EQ(kept.labels[i], plain.labels[i]) << i;
            EXPECT_EQ(std::memcmp(&kept.x[i], &plain.x[i], sizeof(float)), 0) << i;
            EXPECT_EQ(std::memcmp(&kept.y[i], &plain.y[i], sizeof(float)), 0) << i;
        }
    }
}
