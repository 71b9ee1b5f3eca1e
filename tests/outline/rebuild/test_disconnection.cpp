// Strand search around a click and the rerouting of contours.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/rebuild/rebuild.h"
#include "tests/outline/labelled_outline.h"

using testing_outline::Outline;

namespace {

// Five points make one closed contour: label 12 opens it, and the last 13 repeats the first
// corner, so the closing edge is stored rather than implied.
void square(Outline& o, float x0, float y0, float s)
{
    o.add(12, x0, y0);
    o.add(13, x0 + s, y0);
    o.add(13, x0 + s, y0 + s);
    o.add(13, x0, y0 + s);
    o.add(13, x0, y0);
}

// Two bars crossing as one contour (a plus sign), with a point on the
// horizontal bar's edges at x = 800 when marked.
void plus(Outline& o, bool marked)
{
    // The contour has 13 points unmarked and 15 marked. Counted from 1 in the unmarked form, the
    // inner corners are points 3, 6, 9 and 12, and these are the ones the strand search should
    // find.
    o.add(12, 450, 0);
    o.add(13, 550, 0);
    o.add(13, 550, 450);
    if (marked)
        o.add(13, 800, 450);
    o.add(13, 1000, 450);
    o.add(13, 1000, 550);
    if (marked)
        o.add(13, 800, 550);
    o.add(13, 550, 550);
    o.add(13, 550, 1000);
    o.add(13, 450, 1000);
    o.add(13, 450, 550);
    o.add(13, 0, 550);
    o.add(13, 0, 450);
    o.add(13, 450, 450);
    o.add(13, 450, 0);
}

// An end is the 1-based number of a contour's last point. The 0-based index i of the next start is
// the same number, so i is pushed as it is. For contours of 5, 13 and 5 points the result is 5,
// 18, 23. The loop begins at 1 because the first start closes nothing, and the last contour is
// ended by the point count.
std::vector<int32_t> contour_ends(const Outline& o)
{
    std::vector<int32_t> ends;
    for (int i = 1; i < o.n(); ++i)
        if (o.labels[size_t(i)] == 12)
            ends.push_back(i);
    ends.push_back(o.n());
    return ends;
}

}  // namespace

TEST(TurnAngle, StraightOnIsNearPi)
{
    // The angle is measured at the middle point between its two arms, so going straight on gives
    // half a turn and not zero. Its sign is left open by the fabs, whereas the right angle below
    // must come out positive.
    EXPECT_NEAR(std::fabs(turn_angle(0, 0, 1, 0, 2, 0)), M_PI, 1e-12);
    EXPECT_NEAR(turn_angle(1, 0, 0, 0, 0, 1), M_PI / 2, 1e-12);
}

TEST(Krstring, FourStrandsAroundTheCrossing)
{
    Outline o(32);
    plus(o, false);
    o.header();
    std::vector<int32_t> ends = contour_ends(o), sel(ends.size(), 1);
    int32_t res[5];
    // Starting at -1 makes sure that the 0 expected later was written by the call.
    int st = -1;
    ASSERT_EQ(krstring(500, 500, 150, res, o.labels.data(), o.x.data(), o.y.data(), o.n(),
                       o.khead.data(), ends.data(), sel.data(), int(ends.size()), &st),
              0);
    EXPECT_EQ(st, 0);
    // The four inner corners; the fourth lies opposite the first.
    for (int k = 0; k < 4; ++k) {
        // The entries of res are 1-based point numbers, hence the -1 before each array access.
        float x = o.x[size_t(res[k] - 1)], y = o.y[size_t(res[k] - 1)];
        EXPECT_TRUE((x == 450 || x == 550) && (y == 450 || y == 550)) << k;
    }
    // Differing in both x and y from the first corner makes the fourth its diagonal opposite. The
    // pairs used in the rerouting tests rely on this order.
    EXPECT_NE(o.x[size_t(res[0] - 1)], o.x[size_t(res[3] - 1)]);
    EXPECT_NE(o.y[size_t(res[0] - 1)], o.y[size_t(res[3] - 1)]);
    EXPECT_EQ(res[4], 0);

    // A circle that catches one bar only: two strands.
    Outline m(32);
    // The marks put (800, 450) and (800, 550) at distance 50 from the click, inside the radius of
    // 80. Without them the nearest outline points would be more than 200 away.
    plus(m, true);
    m.header();
    ends = contour_ends(m);
    EXPECT_EQ(krstring(800, 500, 80, res, m.labels.data(), m.x.data(), m.y.data(), m.n(),
                       m.khead.data(), ends.data(), sel.data(), int(ends.size()), &st),
              1);
    EXPECT_EQ(st, 1);
    // Unselected contours open no strand.
    sel[0] = 0;
    // ends still describes the marked outline with 15 points and must be rebuilt for the 13 points
    // of o. sel can be reused because both outlines have a single contour.
    ends = contour_ends(o);
    EXPECT_EQ(krstring(500, 500, 150, res, o.labels.data(), o.x.data(), o.y.data(), o.n(),
                       o.khead.data(), ends.data(), sel.data(), int(ends.size()), &st),
              1);
}

TEST(RerouteContours, CrossingSplitsIntoTwoStrokes)
{
    Outline o(64);
    square(o, -300, -300, 50);  // before the involved contour
    plus(o, false);
    square(o, 2000, 0, 50);  // behind it
    // The header and the ends are taken before the pair points are appended, so they describe the
    // 23 outline points alone.
    o.header();
    std::vector<int32_t> ends = contour_ends(o), sel(ends.size(), 1);
    int32_t res[5];
    int st = -1;
    ASSERT_EQ(krstring(500, 500, 150, res, o.labels.data(), o.x.data(), o.y.data(), o.n(),
                       o.khead.data(), ends.data(), sel.data(), int(ends.size()), &st),
              0);
    const int first_pair = o.n();
    // These are the four sides of the square between the inner corners. Corners 0 and 3 are
    // opposite, as are 1 and 2, so neither diagonal is listed, and each corner belongs to two
    // pairs, one for each stroke.
    const int pairs[4][2] = {{0, 1}, {0, 2}, {2, 3}, {1, 3}};
    for (const auto& p : pairs)
        for (int k : p) {
            int idx = res[k];
            // A pair point carries the 1-based number of its outline point in the label field,
            // next to a copy of the coordinates.
            o.add(int16_t(idx), o.x[size_t(idx - 1)], o.y[size_t(idx - 1)]);
        }
    std::vector<int16_t> lo(200);
    std::vector<float> xo(200), yo(200);
    int n = o.n();
    ASSERT_EQ(reroute_contours(int(ends.size()), ends.data(), o.labels.data(), lo.data(),
                               o.x.data(), xo.data(), o.y.data(), yo.data(), first_pair, &n, 200),
              0);
    // The label held a corner's number before the call, one of 8, 11, 14 or 17 here, so reading 13
    // shows that the input labels are rewritten too.
    EXPECT_EQ(o.labels[size_t(first_pair)], 13);
    // Each stroke has its four outer corners, the four inner corners and a closing point, which
    // makes nine. The squares keep their five points each.
    ASSERT_EQ(n, 5 + 9 + 9 + 5);
    // The square in front stays in front, the one behind follows.
    EXPECT_EQ(xo[0], -300);
    EXPECT_EQ(xo[size_t(n - 1)], 2000);
    Outline r(64);
    // The output marks some points with 113. They are turned into plain 13 so that the header is
    // built from ordinary labels.
    for (int i = 0; i < n; ++i)
        r.add(lo[size_t(i)] == 113 ? 13 : lo[size_t(i)], xo[size_t(i)], yo[size_t(i)]);
    r.header();
    ASSERT_EQ(khead_contour_count(r.khead.data()), 4);
    int count113 = 0;
    for (int i = 0; i < n; ++i)
        count113 += lo[size_t(i)] == 113;
    // Eight agrees with four pairs of two ends each.
    EXPECT_EQ(count113, 8);
    // Every rebuilt contour is closed, and one is the vertical stroke.
    for (int c = 1; c <= 2; ++c) {
        int sense = 0, depth = 0, f = 0, l = 0;
        // The number passed is c + 1, so contours 2 and 3 are read, the two strokes between the
        // squares. f and l are 1-based.
        vdx4poi(r.khead.data(), c + 1 - 1 + 1, &sense, &depth, &f, &l, &st);
        EXPECT_EQ(xo[size_t(f - 1)], xo[size_t(l - 1)]);
        EXPECT_EQ(yo[size_t(f - 1)], yo[size_t(l - 1)]);
        EXPECT_NE(sense, 0);
    }
    float xmin = 1e9f, xmax = -1e9f;
    // Indices 5 to 13 are the nine points behind the first square. An x range of 450 to 550
    // identifies the vertical stroke, since the horizontal one would span 0 to 1000.
    for (int i = 5; i < 14; ++i) {
        xmin = std::min(xmin, xo[size_t(i)]);
        xmax = std::max(xmax, xo[size_t(i)]);
    }
    EXPECT_EQ(xmin, 450);
    EXPECT_EQ(xmax, 550);

    // A pair naming no point of the outline is refused.
    o.labels[size_t(first_pair)] = 999;
    // n is both input and output. The successful call left 28 in it, so the full count with the
    // pair points is set again, and a refusal must leave that count alone.
    n = o.n();
    EXPECT_EQ(reroute_contours(int(ends.size()), ends.data(), o.labels.data(), lo.data(),
                               o.x.data(), xo.data(), o.y.data(), yo.data(), first_pair, &n, 200),
              1);
    EXPECT_EQ(n, o.n());
}

TEST(XDisconBezier, CubicCrossingSplitsIntoTwoStrokes)
{
    Outline o(64);
    plus(o, false);
    o.header();
    std::vector<int32_t> ends = contour_ends(o), sel(ends.size(), 1);
    int32_t res[5];
    int st = -1;
    ASSERT_EQ(krstring(500, 500, 150, res, o.labels.data(), o.x.data(), o.y.data(), o.n(),
                       o.khead.data(), ends.data(), sel.data(), int(ends.size()), &st),
              0);
    // n is taken before the pairs are added, so it counts the outline only and the pair points
    // start right behind it.
    const int n = o.n();
    const int pairs[4][2] = {{0, 1}, {0, 2}, {2, 3}, {1, 3}};
    // Here the label is 0 and names no point, unlike in the rerouting test, so a pair point is
    // given by its coordinates alone.
    for (const auto& p : pairs)
        for (int k : p)
            o.add(0, o.x[size_t(res[k] - 1)], o.y[size_t(res[k] - 1)]);
    std::vector<int16_t> lo(500);
    std::vector<float> xo(500), yo(500);
    int out_n = 0;
    xdisconbezier(1, n, &out_n, o.labels.data(), o.x.data(), o.y.data(), lo.data(), xo.data(),
                  yo.data(), 500, &st);
    ASSERT_EQ(st, 0);
    Outline r(64);
    for (int i = 0; i < out_n; ++i)
        r.add(lo[size_t(i)], xo[size_t(i)], yo[size_t(i)]);
    r.header();
    EXPECT_EQ(khead_contour_count(r.khead.data()), 2);
    // Too little room: status 1.
    xdisconbezier(1, n, &out_n, o.labels.data(), o.x.data(), o.y.data(), lo.data(), xo.data(),
                  yo.data(), 4, &st);
    EXPECT_EQ(st, 1);
}
