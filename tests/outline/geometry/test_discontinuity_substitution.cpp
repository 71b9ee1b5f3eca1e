// Rebuilding a digitised outline around two selected points: a contour split
// along the connection, two contours joined through a two-way bridge, and the
// refusals that hand the outline back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "outline/geometry/geometry.h"
#include "tests/outline/labelled_outline.h"

using testing_outline::Outline;

namespace {

// A square of side s from (x0, y0), counter-clockwise unless cw.
void square(Outline& o, float x0, float y0, float s, bool cw = false)
{
    o.add(12, x0, y0);
    if (cw) {
        o.add(13, x0, y0 + s);
        o.add(13, x0 + s, y0 + s);
        o.add(13, x0 + s, y0);
    } else {
        o.add(13, x0 + s, y0);
        o.add(13, x0 + s, y0 + s);
        o.add(13, x0, y0 + s);
    }
    o.add(13, x0, y0);
}

// A T: the stem meets the bar at (400, 600) and (200, 600), the 3rd and 8th
// point of the contour.
void tee(Outline& o)
{
    o.add(12, 200, 0);
    o.add(13, 400, 0);
    o.add(13, 400, 600);
    o.add(14, 600, 600);
    o.add(13, 600, 700);
    o.add(13, 0, 700);
    o.add(13, 0, 600);
    o.add(15, 200, 600);
    o.add(13, 200, 0);
}

struct Sub {
    Outline in;
    std::vector<int32_t> ends, sense, flags;
    std::vector<float> ext[4], t[6];
    std::vector<int16_t> labels_out;
    std::vector<float> x_out, y_out;
    int n = 0;
    int status = 99;

    Sub(const Outline& o, int capacity) : in(o)
    {
        n = o.n();
        for (int i = 1; i <= n; ++i)
            if (i == n || o.labels[size_t(i)] == 12)
                ends.push_back(i);
        int first = 1;
        for (int32_t e : ends) {
            float rot = 0;
            int st = 0;
            contour_rotation(o.labels.data(), o.x.data(), o.y.data(), first, e, &rot, &st);
            sense.push_back(nint_f32(rot));
            first = e + 1;
        }
        flags.assign(ends.size(), 1);
        for (auto& v : ext)
            v.assign(ends.size(), 0.0f);
        in.room(capacity);
        for (auto& v : t)
            v.assign(size_t(capacity), 0.0f);
        labels_out.assign(size_t(capacity), -7);
        x_out.assign(size_t(capacity), -7.0f);
        y_out.assign(size_t(capacity), -7.0f);
    }
    int capacity() const { return in.n(); }
    // The contour (1-based) of point p (1-based).
    int contour_of(int p) const
    {
        size_t c = 1;
        while (c < ends.size() && ends[c - 1] < p)
            ++c;
        return static_cast<int>(c);
    }
    int run(int p1, int p2, int mode = 4424)
    {
        discosub(capacity(), ends.data(), sense.data(), flags.data(), ext[0].data(),
                 ext[1].data(), ext[2].data(), ext[3].data(), in.labels.data(),
                 labels_out.data(), in.x.data(), x_out.data(), in.y.data(), y_out.data(),
                 t[0].data(), t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(),
                 &n, static_cast<int>(ends.size()), mode, 300, p1, p2, contour_of(p1),
                 contour_of(p2), &status);
        return status;
    }
    // The output as contours of (label, x, y).
    std::vector<std::vector<std::vector<float>>> contours() const
    {
        std::vector<std::vector<std::vector<float>>> out;
        for (int i = 0; i < n; ++i) {
            if (labels_out[size_t(i)] == 12 || out.empty())
                out.emplace_back();
            out.back().push_back({float(labels_out[size_t(i)]), x_out[size_t(i)],
                                  y_out[size_t(i)]});
        }
        return out;
    }
};

double signed_area(const std::vector<std::vector<float>>& c)
{
    double a = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i)
        a += double(c[i][1]) * c[i + 1][2] - double(c[i + 1][1]) * c[i][2];
    return a / 2;
}

}  // namespace

TEST(DiscoSub, SplitsATeeAlongTheConnectionAndKeepsTheOtherContoursBehind)
{
    Outline o;
    square(o, -500, 0, 100);
    tee(o);  // points 6 to 14
    square(o, 1000, 0, 100);
    Sub s(o, 64);
    ASSERT_EQ(s.run(13, 8), 0);
    const auto c = s.contours();
    ASSERT_EQ(c.size(), 4u);
    // The bar from the lower point on, the stem from the higher one; the
    // connection's ends are corners, the other points keep their kinds.
    const std::vector<std::vector<float>> bar = {{12, 400, 600}, {14, 600, 600}, {13, 600, 700},
                                                 {13, 0, 700},   {13, 0, 600},   {13, 200, 600},
                                                 {13, 400, 600}};
    const std::vector<std::vector<float>> stem = {
        {12, 200, 600}, {13, 200, 0}, {13, 400, 0}, {13, 400, 600}, {13, 200, 600}};
    EXPECT_EQ(c[0], bar);
    EXPECT_EQ(c[1], stem);
    EXPECT_EQ(c[2].front(), (std::vector<float>{12, -500, 0}));
    EXPECT_EQ(c[3].front(), (std::vector<float>{12, 1000, 0}));
    EXPECT_EQ(s.n, 22);
    EXPECT_DOUBLE_EQ(signed_area(c[0]) + signed_area(c[1]), 600.0 * 100 + 200.0 * 600);
}

TEST(DiscoSub, JoinsTwoContoursSoThatTheBridgedContourCoversTheirRegion)
{
    // The second contour is walked backwards when nested equals same_sense:
    // either way the joined contour encloses the outer minus the hole, or
    // both side by side.
    struct Case {
        const char* what;
        float hx;   // hole (or second square) corner
        bool cw;    // second contour clockwise
        double area;
    };
    const Case cases[] = {
        {"hole of opposite sense", 200, true, 1e6 - 36e4},
        {"hole of the same sense", 200, false, 1e6 - 36e4},
        {"apart, same sense", 2000, false, 1e6 + 36e4},
        {"apart, opposite sense", 2000, true, 1e6 + 36e4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Outline o;
        square(o, 0, 0, 1000);
        square(o, k.hx, 200, 600, k.cw);
        Sub s(o, 64);
        ASSERT_EQ(s.run(1, 6), 0);
        const auto c = s.contours();
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(c[0].size(), 11u);
        EXPECT_EQ(c[0][0], (std::vector<float>{12, 0, 0}));
        EXPECT_EQ(c[0][1], (std::vector<float>{13, k.hx, 200}));
        EXPECT_EQ(c[0][5], (std::vector<float>{13, k.hx, 200}));
        EXPECT_EQ(c[0][6], (std::vector<float>{13, 0, 0}));
        EXPECT_EQ(c[0][10], (std::vector<float>{13, 0, 0}));
        EXPECT_DOUBLE_EQ(signed_area(c[0]), k.area);
    }
}

TEST(DiscoSub, RefusalsHandTheOutlineBackUnchanged)
{
    struct Case {
        const char* what;
        int p1, p2, mode, capacity, status;
    };
    // The T is points 6 to 14 behind a square; a square follows.
    const Case cases[] = {
        {"one point twice", 8, 8, 4424, 64, -1},
        {"first and last point of a contour", 6, 14, 4424, 64, -1},
        {"neighbours", 8, 9, 4424, 64, -2},
        {"neighbours across the contour start", 6, 13, 4424, 64, -2},
        {"a point outside the outline", 8, 40, 4424, 64, -1},
        {"the corner cut is not built", 8, 13, 8192, 64, -128},
        {"an unknown mode", 8, 13, 3 * 4096, 64, -128},
        {"no room for the untouched contours behind the new ones", 8, 13, 4424, 21, -3},
        {"no room for the new contours", 3, 8, 4424, 11, -3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The last case has the T alone.
        const bool alone = &k == &cases[std::size(cases) - 1];
        Outline o;
        if (!alone)
            square(o, -500, 0, 100);
        tee(o);
        if (!alone)
            square(o, 1000, 0, 100);
        Sub s(o, k.capacity);
        EXPECT_EQ(s.run(k.p1, k.p2, k.mode), k.status);
        ASSERT_EQ(s.n, o.n());
        for (int i = 0; i < o.n(); ++i) {
            EXPECT_EQ(s.labels_out[size_t(i)], o.labels[size_t(i)]) << i;
            EXPECT_EQ(s.x_out[size_t(i)], o.x[size_t(i)]) << i;
            EXPECT_EQ(s.y_out[size_t(i)], o.y[size_t(i)]) << i;
        }
    }
}

TEST(DiscoSub, ModeZeroSplitsLikeTheTwoPointMode)
{
    Outline o;
    tee(o);
    Sub a(o, 32), b(o, 32);
    ASSERT_EQ(a.run(3, 8, 4424), 0);
    ASSERT_EQ(b.run(3, 8, 0), 0);
    EXPECT_EQ(a.contours(), b.contours());
}

TEST(DiscoSub, SeededSweepKeepsPointsAreaAndClosure)
{
    // Random outlines of one to four contours and random point pairs: a
    // refusal hands the outline back, a split adds three points and keeps the
    // summed signed area, a join adds one point and leaves one contour less;
    // every new contour is closed and made of input points.
    uint32_t seed = 12345;
    auto next = [&seed](int m) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % uint32_t(m));
    };
    int splits = 0, joins = 0;
    for (int round = 0; round < 400; ++round) {
        Outline o;
        const int contours = 1 + next(4);
        for (int c = 0; c < contours; ++c) {
            const int k = 2 + next(10);
            const double cx = 3000.0 * c, r = 100 + next(900);
            const bool cw = next(2) == 1;
            for (int i = 0; i <= k; ++i) {
                const double a = 2 * M_PI * (i % k) / k * (cw ? -1 : 1);
                const int16_t l = i == 0 ? 12 : static_cast<int16_t>(13 + next(3));
                o.add(l, std::round(cx + r * std::cos(a)), std::round(r * std::sin(a)));
            }
        }
        const int p1 = 1 + next(o.n()), p2 = 1 + next(o.n());
        Sub s(o, o.n() + next(8));
        const int status = s.run(p1, p2);
        SCOPED_TRACE(round);
        if (status != 0) {
            EXPECT_TRUE(status == -1 || status == -2 || status == -3) << status;
            ASSERT_EQ(s.n, o.n());
            for (int i = 0; i < o.n(); ++i)
                ASSERT_EQ(s.x_out[size_t(i)], o.x[size_t(i)]);
            continue;
        }
        const bool same = s.contour_of(p1) == s.contour_of(p2);
        (same ? splits : joins)++;
        EXPECT_EQ(s.n, o.n() + (same ? 3 : 1));
        const auto out = s.contours();
        EXPECT_EQ(out.size(), same ? s.ends.size() + 1 : s.ends.size() - 1);
        double area_in = 0, area_out = 0;
        Sub whole(o, o.n());
        whole.n = o.n();
        for (int i = 0; i < o.n(); ++i) {
            whole.labels_out[size_t(i)] = o.labels[size_t(i)];
            whole.x_out[size_t(i)] = o.x[size_t(i)];
            whole.y_out[size_t(i)] = o.y[size_t(i)];
        }
        for (const auto& c : whole.contours())
            area_in += signed_area(c);
        for (const auto& c : out) {
            ASSERT_GE(c.size(), 3u);
            EXPECT_EQ(c.front()[0], 12);
            EXPECT_EQ(c.front()[1], c.back()[1]);
            EXPECT_EQ(c.front()[2], c.back()[2]);
            area_out += signed_area(c);
            for (const auto& p : c) {
                EXPECT_TRUE(p[0] >= 12 && p[0] <= 15);
                bool found = false;
                for (int i = 0; i < o.n() && !found; ++i)
                    found = o.x[size_t(i)] == p[1] && o.y[size_t(i)] == p[2];
                EXPECT_TRUE(found);
            }
        }
        if (same) {
            EXPECT_NEAR(area_out, area_in, 1e-6 * std::fabs(area_in) + 1e-3);
        }
    }
    EXPECT_GT(splits, 20);
    EXPECT_GT(joins, 20);
}
