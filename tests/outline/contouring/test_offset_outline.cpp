// The contouring conversion's driver offset_outline and the marked curve points.
#include "outline/geometry/geometry.h"
#include "outline/contouring/contouring.h"

#include "offset_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Outline : testing_outline::OffsetArrays {
    using OffsetArrays::OffsetArrays;

    // Runs offset_outline with the widths and direction; the refit mode is left as it is
    // when refit < 0.
    int run(float wx, float wy, float direction, int refit = 1, int status_in = 0)
    {
        contour_common.offset_x = wx;
        contour_common.offset_y = wy;
        contour_common.offset_sign = direction;
        if (refit >= 0)
            contour_common.refit_mode = refit;
        EXPECT_EQ(fkhvdx(labels.data(), x.data(), y.data(), n, khead.data(), 1000, nullptr), 0);
        int nc = 0, np = 0;
        get_contour_count(khead.data(), &nc, &np);
        std::vector<int32_t> depths(std::max(nc, 1), 0);
        for (int c = 1; c <= nc; ++c) {
            int sense, depth, first, last, st;
            vdx4poi(khead.data(), c, &sense, &depth, &first, &last, &st);
            depths[c - 1] = depth;
        }
        int status = status_in;
        offset_outline(labels.data(), x.data(), y.data(), capacity, work, khead.data(), 1000,
                       depths.data(), nc, 0, &n, &status);
        return status;
    }
    int contours() const
    {
        int c = 0;
        for (int i = 0; i < n; ++i)
            c += labels[i] == 12;
        return c;
    }
    float min_x() const { return *std::min_element(x.begin(), x.begin() + n); }
    float max_x() const { return *std::max_element(x.begin(), x.begin() + n); }
};

void settings()
{
    contouring_settings_defaults();
    lgcn_parameters(0, 0, 1, 1, 1, 0, 0.0f, 2000.0f, 0.1f, 2.0f, 2.0f, 5.0f, 0.1f, 0.00001f,
                    50.0f, 0.1f, nullptr);
    marked_points_reset();
}

} // namespace

TEST(OffsetOutline, GrowsAndShrinksAndLeavesDirectionMinusTwoAtPlusOne)
{
    settings();
    Outline g;
    g.rect(0, 0, 1000, 1000);
    ASSERT_EQ(g.run(40, 40, 1), 0);
    EXPECT_EQ(g.min_x(), -40);
    EXPECT_EQ(g.max_x(), 1040);
    EXPECT_EQ(contour_common.offset_sign, 1.0f);

    // Negative widths count as their size; -2 shrinks for this run and leaves +1 behind.
    Outline s;
    s.rect(0, 0, 1000, 1000);
    ASSERT_EQ(s.run(-40, -40, -2), 0);
    EXPECT_EQ(s.min_x(), 40);
    EXPECT_EQ(s.max_x(), 960);
    EXPECT_EQ(contour_common.offset_x, 40);
    EXPECT_EQ(contour_common.offset_sign, 1.0f);
    // The next run grows again.
    Outline again;
    again.rect(0, 0, 1000, 1000);
    ASSERT_EQ(again.run(40, 40, contour_common.offset_sign), 0);
    EXPECT_EQ(again.max_x(), 1040);
}

TEST(OffsetOutline, FailuresReportAndStillRestoreTheDirection)
{
    // An incoming failure skips the work but leaves the direction as promised.
    settings();
    Outline f;
    f.rect(0, 0, 1000, 1000);
    EXPECT_EQ(f.run(40, 40, -2, 1, 7), 7);
    EXPECT_EQ(f.max_x(), 1000);
    EXPECT_EQ(contour_common.offset_sign, 1.0f);

    // A contour that shrinks away leaves no point: status 1, the outline and
    // its header come back as they were, direction +1.
    Outline v;
    v.rect(0, 0, 60, 60);
    Outline before(v);
    EXPECT_EQ(v.run(40, 40, -2), 1);
    ASSERT_EQ(v.n, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v.labels[i], before.labels[i]);
        EXPECT_EQ(v.x[i], before.x[i]);
        EXPECT_EQ(v.y[i], before.y[i]);
    }
    EXPECT_EQ(khead_contour_count(v.khead.data()), 1);
    EXPECT_EQ(contour_common.offset_sign, 1.0f);
}

TEST(OffsetOutline, SmallContoursAndTheRefitSwitch)
{
    // A hole of width 30 against an x width of 20 is dropped (30 <= 40); an outer contour of
    // the same size stays.
    settings();
    Outline h;
    h.rect(0, 0, 1000, 1000);
    h.rect(400, 400, 430, 430, false);
    h.rect(2000, 0, 2030, 30);
    ASSERT_EQ(h.run(20, 0, 1), 0);
    EXPECT_EQ(h.contours(), 2);
    EXPECT_EQ(h.max_x(), 2050);

    // With both widths 0 no point moves, but a contour below 100 in area goes, and the refit
    // stays switched off for later runs.
    settings();
    Outline z;
    z.rect(0, 0, 1000, 1000);
    z.rect(2000, 0, 2009, 9);
    ASSERT_EQ(z.run(0, 0, 1), 0);
    EXPECT_EQ(z.contours(), 1);
    EXPECT_EQ(z.max_x(), 1000);
    EXPECT_EQ(contour_common.refit_mode, 0);
    Outline later;
    later.rect(0, 0, 1000, 1000);
    ASSERT_EQ(later.run(0, 0, 1, -1), 0);
    EXPECT_EQ(contour_common.refit_mode, 0);

    // The offset loop leaves open contours alone (the refit, off here, would merge closed
    // contours only).
    settings();
    Outline o;
    o.rect(0, 0, 1000, 1000);
    o.add(12, 3000, 0);
    o.add(13, 3100, 0);
    o.add(13, 3100, 500);
    ASSERT_EQ(o.run(40, 40, 1, 0), 0);
    EXPECT_EQ(o.n, 8);
    EXPECT_EQ(o.x[5], 3000);
    EXPECT_EQ(o.x[7], 3100);
    EXPECT_EQ(o.y[7], 500);
}

TEST(OffsetOutline, MarkedCurvePointsAreListedAndFoundAgain)
{
    settings();
    Outline c;
    c.circle(0, 0, 1000, 32);
    c.labels[8] = 10014;  // on the top of the circle (0, 1000)
    ASSERT_EQ(c.run(40, 40, 1), 0);
    ASSERT_EQ(marked_points.count, 1);
    EXPECT_NEAR(marked_points.x[0], 0, 0.5);
    EXPECT_NEAR(marked_points.y[0], 1040, 0.5);
    for (int i = 0; i < c.n; ++i)
        EXPECT_NE(c.labels[i], 10014);

    // Curve points within one unit of a listed position are marked again, nothing else.
    std::vector<int16_t> labels = {12, 14, 14, 13, 14};
    std::vector<float> x = {0, 0.5f, 0.05f, 0, 3}, y = {0, 1040.5f, 1040, 1040, 1040};
    mark_listed_curve_points(5, labels.data(), x.data(), y.data());
    EXPECT_EQ(labels, (std::vector<int16_t>{12, 10014, 10014, 13, 14}));

    // The list is bounded: a full list fails the pass instead of writing past its end.
    marked_points.count = kMarkedPointCapacity;
    Outline full;
    full.circle(0, 0, 1000, 32);
    full.labels[8] = 10014;
    EXPECT_EQ(full.run(40, 40, 1), 1);
    EXPECT_EQ(marked_points.count, kMarkedPointCapacity);
    marked_points_reset();
}
