// Contour helpers: cut points with collinear points, closing open contours,
// matching senses of rotation.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Outline {
    std::vector<int16_t> l;
    std::vector<float> x, y;
    void add(int16_t label, float px, float py)
    {
        l.push_back(label);
        x.push_back(px);
        y.push_back(py);
    }
    int n() const { return static_cast<int>(l.size()); }
};

TEST(ContourHelpers, CutPointsAndCollinearPoints)
{
    Outline o;
    // A square with a cut point in the middle of its lower side, which goes
    // as a collinear corner; the second cut takes the point after it (the
    // neighbours alternate), a curve point.
    o.add(12, 0, 0);
    o.add(113, 50, 0);
    o.add(13, 100, 0);
    o.add(13, 110, 50);
    o.add(113, 100, 100);
    o.add(14, 50, 110);
    o.add(13, 0, 100);
    o.add(13, 0, 0);
    o.add(12, 200, 0);  // a second contour of three points and its closing
    o.add(13, 300, 0);
    o.add(13, 300, 100);
    o.add(13, 200, 0);
    int n = o.n();
    remove_collinear_points_outline(&n, o.l.data(), o.x.data(), o.y.data());
    ASSERT_EQ(n, 11);
    EXPECT_EQ(o.x[1], 100.f);  // the cut on the lower side is gone
    EXPECT_EQ(o.l[3], 14);
    EXPECT_EQ(o.y[3], 100.f);
    EXPECT_EQ(o.l[7], 12);

    // With the closing point marked and an odd run of marks after the start,
    // the first neighbour chosen is the one after.
    Outline p;
    p.add(12, 0, 0);
    p.add(14, 40, -10);
    p.add(13, 100, 0);
    p.add(13, 100, 100);
    p.add(113, 0, 0);
    n = p.n();
    remove_collinear_points_outline(&n, p.l.data(), p.x.data(), p.y.data());
    EXPECT_EQ(p.l[n - 1], 14);  // its neighbour after the start is a curve point

    Outline small;
    small.add(12, 0, 0);
    small.add(113, 1, 0);
    small.add(13, 0, 0);
    n = small.n();
    remove_collinear_points_outline(&n, small.l.data(), small.x.data(), small.y.data());
    EXPECT_EQ(n, 3);
    EXPECT_EQ(small.l[1], 113);  // fewer than four points: left alone
}

TEST(ContourHelpers, CloseOpenContour)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(14, 50, 50);
    o.add(13, 100, 0);
    o.add(12, 500, 500);  // a following contour moves up
    o.l.resize(20);
    o.x.resize(20);
    o.y.resize(20);
    int first = 1, last = 3, total = 4;
    ASSERT_EQ(close_open_contour(&first, &last, &total, o.l.data(), o.x.data(), o.y.data(), 20), 0);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(total, 8);
    const int16_t el[8] = {12, 14, 13, 13, 14, 13, 13, 12};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(o.l[i], el[i]) << i;
    const float r = 2.f / std::sqrt(2.f);
    EXPECT_NEAR(o.x[3], 100.f + r, 1e-5);  // pushed 2 units to the left of 50,50 -> 100,0
    EXPECT_NEAR(o.y[3], r, 1e-5);
    EXPECT_EQ(o.x[4], 50.f);
    EXPECT_NEAR(o.x[5], -r, 1e-5);  // the copy of the first point
    EXPECT_NEAR(o.y[5], r, 1e-5);
    EXPECT_EQ(o.x[6], 0.f);  // the closing point on the first
    EXPECT_EQ(o.y[6], 0.f);
    EXPECT_EQ(o.x[7], 500.f);

    // A closed contour stays; no room refuses.
    first = 1, last = 7;
    EXPECT_EQ(close_open_contour(&first, &last, &total, o.l.data(), o.x.data(), o.y.data(), 20), 0);
    EXPECT_EQ(total, 8);
    Outline q;
    q.add(12, 0, 0);
    q.add(13, 10, 0);
    first = 1, last = 2, total = 2;
    EXPECT_EQ(close_open_contour(&first, &last, &total, q.l.data(), q.x.data(), q.y.data(), 4), 1);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(q.l[1], 13);
}

TEST(ContourHelpers, MatchSenses)
{
    auto square = [](Outline& o, float x0, bool ccw) {
        const float xs[4] = {x0, x0 + 10, x0 + 10, x0}, ys[4] = {0, 0, 10, 10};
        for (int i = 0; i <= 4; ++i) {
            const int k = ccw ? i % 4 : (4 - i) % 4;
            o.add(i == 0 ? 12 : (i == 4 ? 15 : 13), xs[k], ys[k]);
        }
    };
    Outline a, b;
    square(a, 0, true);
    square(a, 20, true);
    square(b, 0, true);
    square(b, 20, false);
    std::vector<int16_t> ka(14), kb(14);
    int st = 0;
    fkhvdx(a.l.data(), a.x.data(), a.y.data(), a.n(), ka.data(), 14, &st);
    fkhvdx(b.l.data(), b.x.data(), b.y.data(), b.n(), kb.data(), 14, &st);
    EXPECT_EQ(kb[10], -1);
    ASSERT_EQ(match_contour_senses(ka.data(), a.l.data(), a.x.data(), a.y.data(), kb.data(),
                                   b.l.data(), b.x.data(), b.y.data()),
              0);
    EXPECT_EQ(kb[10], 1);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.l[5], 12);
    EXPECT_EQ(b.l[9], 15);  // first and last keep their labels

    std::vector<int16_t> k1(8);
    Outline one;
    square(one, 0, true);
    fkhvdx(one.l.data(), one.x.data(), one.y.data(), one.n(), k1.data(), 8, &st);
    EXPECT_EQ(match_contour_senses(ka.data(), nullptr, nullptr, nullptr, k1.data(),
                                   one.l.data(), one.x.data(), one.y.data()),
              1);
}

} // namespace
