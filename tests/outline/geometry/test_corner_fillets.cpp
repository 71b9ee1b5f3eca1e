// The corner marks of the rounding, the merge of corner pairs joined by a
// short curve, and fillets of shallow corners and of corners with short
// curve legs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "outline/outline.h"
#include "tests/outline/labelled_outline.h"

namespace {

using testing_outline::Outline;

// Builds one closed contour: the first vertex gets label 12, the others 13, and the first is
// repeated at the end as 13. So k vertices give k + 1 points, and p must not be empty.
Outline polygon(const std::vector<std::pair<double, double>>& p)
{
    Outline o;
    o.add(12, p[0].first, p[0].second);
    for (size_t i = 1; i < p.size(); ++i)
        o.add(13, p[i].first, p[i].second);
    o.add(13, p[0].first, p[0].second);
    o.header();
    return o;
}

// Marks the corners of o in place and returns the label at zero-based index at. dmin and dmax are
// plain lengths, squared here for the call. The turn limits of 20 and 140 degrees decide which
// cases below are marked.
int16_t marked(Outline& o, float roc, float ric, float dmin, float dmax, int at)
{
    const float rocs[2] = {roc, roc}, rics[2] = {ric, ric};
    const float angles[4] = {20, 140, 20, 140};
    mark_rounding_corners(o.labels.data(), o.x.data(), o.y.data(), o.n(), o.khead.data(), rocs,
                          rics, angles, dmin * dmin, dmax * dmax, nullptr);
    return o.labels[static_cast<size_t>(at)];
}

TEST(RoundingCornerMarks, TurnAndDirectionDecideTheMark)
{
    struct Case {
        double turn;  // degrees, positive to the left (with the contour)
        float ric;
        int16_t want;
    };
    // With limits of 20 and 140, turns of 10 and 150 degrees keep 13 while 90 becomes 113. A turn
    // of -90 is marked, as 213, only when ric is not zero.
    for (const Case& c : {Case{90, 0, 113}, Case{10, 0, 13}, Case{150, 0, 13},
                          Case{-90, 50, 213}, Case{-90, 0, 13}}) {
        SCOPED_TRACE(c.turn);
        const double a = c.turn * M_PI / 180;
        // The leg after the corner at (1000, 0) is 1000 long whatever the turn, so only the angle
        // varies.
        const double bx = 1000 + 1000 * std::cos(a), by = 1000 * std::sin(a);
        // A right turn leads below the first side, so the contour has to go round by x = 3000 to
        // keep its inside on the left.
        Outline o = c.turn > 0 ? polygon({{0, 0}, {1000, 0}, {bx, by}, {bx, 3000}, {0, 3000}})
                               : polygon({{0, 0}, {1000, 0}, {bx, by}, {3000, by}, {3000, 3000},
                                          {0, 3000}});
        EXPECT_EQ(marked(o, 40, c.ric, 0, 0, 1), c.want);
    }
}

TEST(RoundingCornerMarks, CloseConvexCornersBecomeDoubleCorners)
{
    // The short sides are 300, less than dmin = 500, so the corners stay single. The start keeps
    // 12; its closing copy carries the mark.
    Outline wide = polygon({{0, 0}, {300, 0}, {300, 2000}, {0, 2000}});
    marked(wide, 40, 0, 500, 1000, 0);
    EXPECT_EQ(wide.labels, (std::vector<int16_t>{12, 113, 113, 113, 113}));
    // 600 apart: the two ends pair up, the closing pair across the start too.
    Outline narrow = polygon({{0, 0}, {600, 0}, {600, 2000}, {0, 2000}});
    marked(narrow, 40, 0, 500, 1000, 0);
    // In contour order 1113 opens a pair and 2113 ends it: points 2 and 3 pair along the top, and
    // closing point 4 pairs with point 1 along the bottom.
    EXPECT_EQ(narrow.labels, (std::vector<int16_t>{12, 2113, 1113, 2113, 1113}));
}

TEST(MergeCornerPairs, ShortFlatCurveBetweenTwoCornersBecomesOneElement)
{
    for (int curves = 1; curves <= 7; ++curves) {
        SCOPED_TRACE(curves);
        Outline o;
        // Starting halfway up the left side puts both corners of the pair inside the list, at
        // indices 1 and curves + 2.
        o.add(12, 0, 500);
        o.add(113, 0, 0);
        for (int i = 1; i <= curves; ++i)
            o.add(14, 100.0 * i / (curves + 1), -2);
        o.add(113, 100, 0);
        o.add(13, 100, 1000);
        o.add(13, 0, 1000);
        o.add(13, 0, 500);
        const int n = o.n();
        // One buffer holds six runs of n floats, one for each pointer in tan, so it must outlive
        // both calls below.
        std::vector<float> t(6 * static_cast<size_t>(n));
        std::vector<int16_t> kinds(static_cast<size_t>(n));
        RoundingTangents tan{&t[0], &t[n], &t[2 * n], &t[3 * n], &t[4 * n], &t[5 * n]};
        rounding_tangents(n, o.labels.data(), o.x.data(), o.y.data(), kinds.data(), tan);
        merge_corner_pairs(o.labels.data(), o.x.data(), o.y.data(), tan.tx, tan.ty, tan.w, 1, n,
                           1.0f, 50, 150, 20);
        // Up to six curve points are merged: the corners become 1113 and 2113 and the points
        // between get label 0. With seven the labels stay as they were.
        if (curves <= 6) {
            EXPECT_EQ(o.labels[1], 1113);
            EXPECT_EQ(o.labels[static_cast<size_t>(curves + 2)], 2113);
            for (int i = 1; i <= curves; ++i)
                EXPECT_EQ(o.labels[static_cast<size_t>(i + 1)], 0);
        } else {
            EXPECT_EQ(o.labels[1], 113);
            EXPECT_EQ(o.labels[2], 14);
        }
    }
}

struct Rounded {
    Outline o{64};
    float header[17] = {};
    std::vector<int32_t> sel;
};

// Rounds the corners at the given zero-based indices. header[7] carries the point count into the
// call, and the tests read the new count from it afterwards.
int round_selected(Rounded* r, const std::vector<int>& selected, float radius)
{
    const int cap = 2000;
    r->header[7] = static_cast<float>(r->o.n());
    r->o.room(cap);
    r->sel.assign(cap, 0);
    for (int i : selected)
        r->sel[static_cast<size_t>(i)] = 1;
    CornerRoundingParams p;
    p.mode = 1;
    p.outer_radius[0] = radius;
    // Starts at -1 so that a returned 0 must have been written by the call.
    int status = -1;
    lgron1vdx(p, r->header, r->o.khead.data(), static_cast<int>(r->o.khead.size()),
              r->o.labels.data(), r->o.x.data(), r->o.y.data(), r->sel.data(), cap, &status);
    return status;
}

// The radius is 50 / sin²(30°) = 50 / 0.25 = 200.
TEST(CornerFillets, ShallowCornerGetsTheRadiusOverSineSquared)
{
    // A corner turning by 30 degrees: the radius grows from 50 to 200.
    const double a = M_PI / 6;
    const double bx = 1000 + 1000 * std::cos(a), by = 1000 * std::sin(a);
    Rounded r;
    r.o = polygon({{0, 0}, {1000, 0}, {bx, by}, {bx, 3000}, {0, 3000}});
    ASSERT_EQ(round_selected(&r, {1}, 50), 0);
    // Centre of the expected arc: it touches the lower side 200 · tan(15°), about 53.6, before the
    // corner, and lies 200 above that side.
    const double mx = 1000 - 200 * std::tan(a / 2), my = 200;
    int arcs = 0;
    for (int i = 0; i < static_cast<int>(r.header[7]); ++i) {
        if (r.o.labels[static_cast<size_t>(i)] != 14)
            continue;
        ++arcs;
        EXPECT_NEAR(std::hypot(r.o.x[static_cast<size_t>(i)] - mx,
                               r.o.y[static_cast<size_t>(i)] - my),
                    200.0, 0.05);
    }
    EXPECT_EQ(arcs, 3);
    // Only the selected corner changed.
    EXPECT_EQ(static_cast<int>(r.header[7]), 6 - 1 + 5);
}

TEST(CornerFillets, ShortCurveLegIsTakenIntoTheFillet)
{
    Rounded r;
    r.o.add(12, 0, 0);
    r.o.add(13, 400, 0);
    r.o.add(14, 700, -3);
    r.o.add(14, 900, -1);
    r.o.add(14, 970, 0);
    r.o.add(13, 1000, 0);
    r.o.add(13, 1000, 1000);
    r.o.add(13, 0, 1000);
    r.o.add(13, 0, 0);
    r.o.header();
    // Point 5 is the right-angled corner (1000, 0). A radius of 100 needs 100 units of each leg,
    // but the last curve point is only 30 away, so the fillet has to reach past it.
    ASSERT_EQ(round_selected(&r, {5}, 100), 0);
    const int n = static_cast<int>(r.header[7]);
    // Nine points went in and at least two are dropped, so more than nine means that the fillet
    // added three or more.
    ASSERT_GT(n, 9);
    EXPECT_EQ(r.o.x[0], r.o.x[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(r.o.y[0], r.o.y[static_cast<size_t>(n - 1)]);
    for (int i = 0; i < n; ++i) {
        const float x = r.o.x[static_cast<size_t>(i)], y = r.o.y[static_cast<size_t>(i)];
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y));
        // The fillet must not bulge out of the old outline, whose lowest point is at y = -3; 0.01
        // is allowed for rounding.
        EXPECT_GE(x, -0.01f);
        EXPECT_LE(x, 1000.01f);
        EXPECT_GE(y, -3.01f);
        // The curve point 30 units before the corner is gone, and so is the corner.
        EXPECT_GT(std::hypot(x - 970.0f, y), 1.0f);
        EXPECT_GT(std::hypot(x - 1000.0f, y), 1.0f);
    }
}

}  // namespace
