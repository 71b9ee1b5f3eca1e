// The contouring driver of cubic outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/rebuild/rebuild.h"
#include "tests/outline/labelled_outline.h"

using testing_outline::Outline;

namespace {

// A cubic outline with the 17 header values the driver reads and rewrites. The point arrays are
// both input and output of run, so a letter that has been run holds the result and no longer its
// source.
struct Letter : Outline {
    float hdr[17] = {};
    explicit Letter() : Outline(2000) {}
    void square(float x0, float y0, float x1, float y1, bool ccw)
    {
        // Five points make a square, the last repeating the first; area relies on that repetition
        // to close its sums.
        add(12, x0, y0);
        if (ccw) {
            add(13, x1, y0);
            add(13, x1, y1);
            add(13, x0, y1);
        } else {
            add(13, x0, y1);
            add(13, x1, y1);
            add(13, x1, y0);
        }
        add(13, x0, y0);
    }
    // Header: advance 1000 with the box of the points.
    void finish()
    {
        Outline::header();
        float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
        for (int i = 0; i < n(); ++i) {
            xmin = std::min(xmin, x[size_t(i)]);
            xmax = std::max(xmax, x[size_t(i)]);
            ymin = std::min(ymin, y[size_t(i)]);
            ymax = std::max(ymax, y[size_t(i)]);
        }
        hdr[7] = float(n());
        hdr[8] = 1000;
        hdr[9] = xmin;
        hdr[10] = xmax - xmin;
        // The three values add up to the advance by construction: for a box from 100 to 900 they
        // are 100, 800 and 100.
        hdr[11] = 1000 - xmax;
        hdr[12] = xmin;
        hdr[13] = xmax;
        hdr[14] = ymin;
        hdr[15] = ymax;
        // The result may have more points than the source, so the arrays get the 3000 places that
        // run states as their capacity.
        room(3000);
    }

    // Offsets the letter in place by ox and oy, the other ten distances being zero, and returns
    // the driver's status. That starts at -1, so a status never set would not pass for success.
    // Without a keep pointer, a local zero is passed.
    int run(float ox, float oy, int keep_sb = 0, int baseline_not_kept = 1, int* keep = nullptr)
    {
        float offsets[12] = {};
        offsets[0] = ox;
        offsets[6] = oy;
        float body = 15000;
        int keep_original = 0, status = -1;
        contour_be_outline(hdr, khead.data(), int(khead.size()), labels.data(), x.data(),
                           y.data(), 3000, &body, 1.0f, 1.0f, offsets, 0, 0,
                           keep ? keep : &keep_original, 1, baseline_not_kept, keep_sb, &status);
        return status;
    }
    // The header is asked, not the arrays, since these keep their spare places after the result.
    int count() const { return int(hdr[7]); }
    // Area of the cubic result, flattened.
    double area() const
    {
        // Copies cut to count() points are flattened, which keeps the spare places out and leaves
        // the letter unchanged.
        std::vector<int16_t> ol(100000);
        std::vector<float> ox(100000), oy(100000);
        int cnt = 0, st = 0;
        std::vector<int16_t> kh = khead;
        std::vector<int16_t> l(labels.begin(), labels.begin() + count());
        std::vector<float> xs(x.begin(), x.begin() + count()), ys(y.begin(), y.begin() + count());
        be_to_polygon(kh.data(), 1.0f, l.data(), xs.data(), ys.data(), ol.data(), ox.data(),
                      oy.data(), 100000, &cnt, &st);
        double a = 0;
        int start = 0;
        // One pass beyond the last point closes the final contour; testing i == cnt first keeps
        // that pass from reading a label past the result. Each contour is summed by the shoelace
        // formula, counter-clockwise positive, so a hole of opposite direction is subtracted.
        for (int i = 0; i <= cnt; ++i) {
            if (i == cnt || (i > start && ol[size_t(i)] == 12)) {
                for (int k = start; k < i - 1; ++k)
                    a += double(ox[size_t(k)]) * oy[size_t(k + 1)] -
                         double(ox[size_t(k + 1)]) * oy[size_t(k)];
                start = i;
            }
        }
        return 0.5 * a;
    }
};

}  // namespace

TEST(ContourBeOutline, OffsetOfALetterKeepsTheAdvanceAndOrientsTheContours)
{
    Letter o;
    o.square(100, 0, 900, 800, true);
    o.square(300, 200, 700, 600, false);
    o.finish();
    ASSERT_EQ(o.run(40, 40), 0);
    EXPECT_EQ(o.hdr[8], 1000);
    EXPECT_EQ(o.hdr[9] + o.hdr[10] + o.hdr[11], 1000);
    // The box grows by 40 on both sides, from 100 and 900 to 60 and 940; with side bearings of 60
    // and a width of 880 the advance is still 1000.
    EXPECT_NEAR(o.hdr[12], 60, 1);
    EXPECT_NEAR(o.hdr[13], 940, 1);
    int nc = khead_contour_count(o.khead.data());
    ASSERT_EQ(nc, 2);
    for (int c = 1; c <= nc; ++c) {
        int sense, depth, f, l, st;
        vdx4poi(o.khead.data(), c, &sense, &depth, &f, &l, &st);
        // The expected sense follows the parity of the depth, so the outer contour and the hole
        // directly inside it must run in opposite directions.
        EXPECT_EQ(sense, depth % 2 == 0 ? -1 : 1) << c;
    }
}

TEST(ContourBeOutline, RoundOffsetOfASquareCoversTheRoundBuffer)
{
    // The round buffer of a square of side a by r: a^2 + 4 a r + pi r^2 (the
    // area python3-shapely's buffer with round joins tends to).
    Letter o;
    o.square(200, 200, 800, 800, true);
    o.finish();
    ASSERT_EQ(o.run(60, 60, 0, 1), 0);
    const double a = 600, r = 60;
    // 360000 + 144000 + 11310 gives about 515310, and the one percent allows about 5153 either
    // way. The absolute value makes the check independent of the contour's direction.
    const double want = a * a + 4 * a * r + M_PI * r * r;
    EXPECT_NEAR(std::fabs(o.area()), want, 0.01 * want);
}

TEST(ContourBeOutline, BaselineAndFailures)
{
    Letter o;
    o.square(100, 0, 900, 800, true);
    o.finish();
    // Each case runs on its own copy, because a run overwrites the letter and o must stay as the
    // source to compare with.
    Letter kept = o;
    ASSERT_EQ(kept.run(10, 20, 0, 0), 0);
    EXPECT_NEAR(kept.hdr[14], 0, 1);  // raised by 20
    Letter free = o;
    ASSERT_EQ(free.run(10, 20, 0, 1), 0);
    EXPECT_NEAR(free.hdr[14], -20, 1);

    // Offsets 0 everywhere: 11, nothing changed.
    Letter zero = o;
    EXPECT_EQ(zero.run(0, 0), 11);
    EXPECT_EQ(zero.labels, o.labels);
    EXPECT_EQ(zero.x, o.x);
    for (int k = 0; k < 17; ++k)
        EXPECT_EQ(zero.hdr[k], o.hdr[k]);

    // 301 contours: 1.
    Letter many;
    // The squares are 10 wide at a pitch of 30, so even grown by 5 they stay 10 apart. Their 301 *
    // 5 = 1505 points fit into the 3000 places, which leaves the number of contours as the limit
    // being tested.
    for (int k = 0; k < 301; ++k)
        many.square(float(30 * (k % 20)), float(30 * (k / 20)), float(30 * (k % 20) + 10),
                    float(30 * (k / 20) + 10), true);
    many.finish();
    EXPECT_EQ(many.run(5, 5), 1);
}

TEST(ContourBeOutline, OnePointCharacterBecomesEmpty)
{
    Letter o;
    o.add(12, 500, 500);
    o.finish();
    // These replace the bearings finish derived from the point, so they have to be set after it
    // and before the run.
    o.hdr[9] = 100;
    o.hdr[10] = 0;
    o.hdr[11] = 200;
    ASSERT_EQ(o.run(30, 30, 1), 0);
    EXPECT_EQ(o.hdr[7], 0);
    EXPECT_EQ(o.hdr[9], 130);
    EXPECT_EQ(o.hdr[11], 230);
    // With the side bearings kept in step, each grows by 30, and the advance becomes 130 + 0 + 230
    // = 360.
    EXPECT_EQ(o.hdr[8], 360);
    EXPECT_EQ(o.khead[0], 0);
    EXPECT_EQ(o.khead[1], 2);
}

TEST(ContourVdxOutline, SlotsSelectionKeepOriginalAndOpenContours)
{
    Outline o(64);
    auto sq = [&](float x0, float y0, float s) {
        o.add(12, x0, y0);
        o.add(13, x0 + s, y0);
        o.add(13, x0 + s, y0 + s);
        o.add(13, x0, y0 + s);
        o.add(13, x0, y0);
    };
    sq(100, 100, 400);
    sq(1000, 100, 100);  // not selected
    o.add(12, 2000, 100);  // an open stroke
    o.add(13, 2000, 500);
    o.header();
    // One entry per contour, in the order they were added: the large square and the stroke are
    // selected, the small square is not.
    const int32_t sel[3] = {1, 0, 1};
    float offsets[14] = {20, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 1, 1};
    std::vector<std::vector<float>> w(9, std::vector<float>(3000));
    float* work[9];
    for (int k = 0; k < 9; ++k)
        work[k] = w[size_t(k)].data();
    std::vector<int16_t> ol(3000);
    std::vector<float> ox(3000), oy(3000);
    float header[17] = {};
    int st = -1;
    // The call rewrites the contour header it is given, so it gets a copy, and o.khead remains for
    // the later calls and the last comparison.
    std::vector<int16_t> kh = o.khead;
    contour_vdx_outline(o.labels.data(), o.x.data(), o.y.data(), ol.data(), ox.data(), oy.data(),
                        work, 3000, header, kh.data(), int(kh.size()), offsets, 1, 0, 0, sel,
                        &st);
    ASSERT_EQ(st, 0);
    const int n = int(header[7]);
    ASSERT_GT(n, 10);
    float xmin = 1e9f;
    for (int i = 0; i < n; ++i)
        xmin = std::min(xmin, ox[size_t(i)]);
    EXPECT_NEAR(xmin, 80, 0.5);
    // The grown square, the stroke, then the unselected square and the
    // originals (keep original).
    const int nc = khead_contour_count(kh.data());
    // Two offset contours, the unselected square, and the originals of the two selected contours
    // make five.
    EXPECT_EQ(nc, 5);
    for (int c = 1; c <= nc; ++c) {
        int sense, depth, f, l, s2;
        vdx4poi(kh.data(), c, &sense, &depth, &f, &l, &s2);
        // A sense of 0 is left out, as the parity rule yields only 1 or -1.
        if (sense != 0) {
            EXPECT_EQ(sense, depth % 2 == 0 ? -1 : 1) << c;
        }
    }
    // Without any distance nothing is offset, and the input comes back.
    float none[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    kh = o.khead;
    contour_vdx_outline(o.labels.data(), o.x.data(), o.y.data(), ol.data(), ox.data(), oy.data(),
                        work, 3000, header, kh.data(), int(kh.size()), none, 0, 0, 0, sel, &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(int(header[7]), 5);  // the unselected square only
    // Too little room: nothing of the caller's changes.
    kh = o.khead;
    // The -1 is a marker the failing call must leave alone. A capacity of 8 cannot even hold the
    // 12 input points.
    header[7] = -1;
    contour_vdx_outline(o.labels.data(), o.x.data(), o.y.data(), ol.data(), ox.data(), oy.data(),
                        work, 8, header, kh.data(), int(kh.size()), offsets, 1, 0, 0, sel, &st);
    EXPECT_NE(st, 0);
    EXPECT_EQ(header[7], -1);
    EXPECT_EQ(kh, o.khead);
}
