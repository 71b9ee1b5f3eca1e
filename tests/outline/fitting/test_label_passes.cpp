#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/geometry/geometry.h"
#include "outline/fitting/fitting.h"

#include "outline/labelled_outline.h"

namespace {

const double kPi = 3.14159265358979323846;

using testing_outline::Outline;

// A line along x into the corner at (100, 0), then a curve point leaving
// at angle deg, a corner and back to the start.
Outline line_meets_curve(double deg, int16_t corner_label)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(corner_label, 100, 0);
    o.add(14, 100 + 100 * std::cos(deg * kPi / 180), 100 * std::sin(deg * kPi / 180));
    o.add(13, 200, 200);
    o.add(13, 0, 0);
    o.header();
    return o;
}

}  // namespace

TEST(SetTangentPoints, SmoothJointsBecomeTangentPoints)
{
    struct Case {
        double deg;
        int16_t before, after;
    } cases[] = {{4, 13, 15}, {-4, 13, 15}, {6, 13, 13}, {30, 15, 13}, {2, 15, 15}};
    for (const Case& c : cases) {
        Outline o = line_meets_curve(c.deg, c.before);
        set_tangent_points(o.labels.data(), o.x.data(), o.y.data(), o.khead.data());
        EXPECT_EQ(o.labels[1], c.after) << c.deg;
        EXPECT_EQ(o.labels[0], 12);
    }
    // Between two lines a corner is never changed, however flat.
    Outline lines;
    lines.add(12, 0, 0);
    lines.add(13, 100, 0);
    lines.add(13, 200, 1);
    lines.add(13, 100, 100);
    lines.add(13, 0, 0);
    lines.header();
    set_tangent_points(lines.labels.data(), lines.x.data(), lines.y.data(), lines.khead.data());
    EXPECT_EQ(lines.labels[2], 13);
}

TEST(FixTangentLabels, TangentPointsFollowTheirNeighbours)
{
    struct Case {
        std::vector<int16_t> in, out;
    } cases[] = {
        {{12, 13, 14, 15, 14, 13}, {12, 13, 14, 14, 14, 13}},
        {{12, 13, 13, 15, 13, 13}, {12, 13, 13, 13, 13, 13}},
        {{12, 13, 14, 15, 13, 13}, {12, 13, 14, 15, 13, 13}},
        // The closing point is judged with its neighbours last - 1 and first + 1.
        {{12, 14, 13, 13, 14, 15}, {12, 14, 13, 13, 14, 14}},
        // The start point reads the closing point's label meanwhile.
        {{12, 15, 14, 13, 13, 14}, {12, 14, 14, 13, 13, 14}},
        // Too short: nothing changes.
        {{12, 15, 14}, {12, 15, 14}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> l = c.in;
        fix_tangent_labels(1, static_cast<int>(l.size()), l.data(), nullptr, nullptr);
        EXPECT_EQ(l, c.out);
    }
}

TEST(RemoveDoublePoints, MergesPairsByTheirLabels)
{
    struct Case {
        int16_t a, b;
        double gap;
        int n_after;
        int16_t merged;
    } cases[] = {
        {14, 14, 0.5, 5, 14},  // two curve points: one, at the midpoint
        {14, 13, 0.5, 5, 13},  // a curve point and a corner: a corner
        {13, 14, 0.5, 5, 13},
        {15, 15, 0.5, 5, 14},  // two tangent points: a curve point
        {14, 15, 0.5, 5, 15},
        {13, 13, 1.0, 5, 13},  // two corners exactly 1 apart (s = 26)
        {13, 15, 2.0, 6, 13},  // too far apart
    };
    for (const Case& c : cases) {
        Outline o;
        o.add(12, 0, 0);
        o.add(c.a, 100, 0);
        o.add(c.b, 100 + c.gap, 0);
        o.add(13, 100, 100);
        o.add(13, 0, 100);
        o.add(13, 0, 0);
        int n = o.n();
        remove_double_points(&n, o.labels.data(), o.x.data(), o.y.data(), 1.0f);
        EXPECT_EQ(n, c.n_after) << c.a << " " << c.b;
        EXPECT_EQ(o.labels[1], c.merged) << c.a << " " << c.b;
        if (n == 5) {
            EXPECT_FLOAT_EQ(o.x[1], static_cast<float>(100 + c.gap / 2));
        }
    }
}

TEST(RemoveDoublePoints, StartPointsAndClosingPoints)
{
    // The second contour's start lies 1 from the first one's closing
    // corner: s = 25, never merged.
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(13, 100, 100);
    o.add(13, 0, 0);
    o.add(12, 0, 1);
    o.add(13, 50, 50);
    o.add(13, 0, 1);
    int n = o.n();
    remove_double_points(&n, o.labels.data(), o.x.data(), o.y.data(), 1.0f);
    EXPECT_EQ(n, 7);

    // A closing point within the tolerance of the point before it: the two
    // merge and the start moves along, so the contour stays closed.
    Outline c;
    c.add(12, 0, 0);
    c.add(13, 100, 0);
    c.add(13, 100, 100);
    c.add(13, 0.4, 0.2);
    c.add(13, 0, 0);
    n = c.n();
    remove_double_points(&n, c.labels.data(), c.x.data(), c.y.data(), 1.0f);
    ASSERT_EQ(n, 4);
    EXPECT_FLOAT_EQ(c.x[3], 0.2f);
    EXPECT_FLOAT_EQ(c.x[0], c.x[3]);
    EXPECT_FLOAT_EQ(c.y[0], c.y[3]);

    // Two start points exactly 1 apart (s = 24) stay; within the tolerance
    // the first takes the second's position.
    for (double gap : {1.0, 0.5}) {
        Outline s;
        s.add(12, 0, 0);
        s.add(12, gap, 0);
        s.add(13, 100, 0);
        s.add(13, 0, 0);
        n = s.n();
        remove_double_points(&n, s.labels.data(), s.x.data(), s.y.data(), 1.0f);
        EXPECT_EQ(n, gap == 1.0 ? 4 : 3) << gap;
        if (n == 3) {
            EXPECT_FLOAT_EQ(s.x[0], 0.5f);
            EXPECT_FLOAT_EQ(s.x[2], 0.5f);  // the closing point keeps the start
        }
    }
}

TEST(ReorderContours, FollowsTheOrder)
{
    std::vector<int16_t> l = {12, 13, 13, 13, 13, 12, 13, 13, 13};
    std::vector<float> x = {0, 1, 2, 3, 4, 5, 6, 7, 8}, y(9, 0);
    std::vector<float> tx(9), ty(9);
    std::vector<int16_t> tl(9);
    int starts[2] = {1, 6};
    int16_t order[2] = {2, 1};
    EXPECT_EQ(reorder_contours(l.data(), x.data(), y.data(), starts, 2, 9, order, tx.data(),
                               ty.data(), tl.data()),
              0);
    EXPECT_EQ(x, (std::vector<float>{5, 6, 7, 8, 0, 1, 2, 3, 4}));
    EXPECT_EQ(l[0], 12);
    EXPECT_EQ(l[4], 12);
    // An order that is no permutation changes nothing.
    int16_t bad[2] = {2, 2};
    EXPECT_EQ(reorder_contours(l.data(), x.data(), y.data(), starts, 2, 9, bad, tx.data(),
                               ty.data(), tl.data()),
              1);
    EXPECT_EQ(x[0], 5.0f);
}

TEST(VdxContoursToBe, OrientsByNestingAndFits)
{
    // An outer square drawn counter-clockwise with a circular hole drawn clockwise.
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    auto add = [&](int16_t l, float px, float py) {
        labels.push_back(l);
        x.push_back(px);
        y.push_back(py);
    };
    add(12, 0, 0);
    add(13, 4000, 0);
    add(13, 4000, 4000);
    add(13, 0, 4000);
    add(13, 0, 0);
    const int m = 16;
    for (int k = 0; k <= m; ++k) {
        double a = -2 * 3.14159265358979 * (k % m) / m;
        add(k == 0 ? 12 : 14, static_cast<float>(std::round(2000 + 1000 * std::cos(a))),
            static_cast<float>(std::round(2000 + 1000 * std::sin(a))));
    }
    const int n = static_cast<int>(labels.size());
    std::vector<int16_t> khead(100);
    ASSERT_EQ(fkhvdx(labels.data(), x.data(), y.data(), n, khead.data(), 100, nullptr), 0);
    float header[18] = {};
    header[2] = 3;
    header[7] = static_cast<float>(n);
    std::vector<std::vector<float>> w(7, std::vector<float>(n + 4));
    std::vector<int16_t> ol(1000);
    std::vector<float> ox(1000), oy(1000);
    int count = -1, status = -1;
    vdx_contours_to_be(header, khead.data(), nullptr, labels.data(), x.data(), y.data(), ol.data(),
                       ox.data(), oy.data(), 1000, &count, w[0].data(), w[1].data(), w[2].data(),
                       w[3].data(), w[4].data(), w[5].data(), w[6].data(), 0, &status);
    ASSERT_EQ(status, 0);
    int sense = 0, depth = 0, first = 0, last = 0, st = 0;
    vdx4poi(khead.data(), 1, &sense, &depth, &first, &last, &st);
    EXPECT_EQ(sense, -1);  // the outer contour now runs clockwise
    EXPECT_EQ(x[1], 0.0f);
    EXPECT_EQ(y[1], 4000.0f);
    vdx4poi(khead.data(), 2, &sense, &depth, &first, &last, &st);
    EXPECT_EQ(sense, 1);  // the hole counter-clockwise
    // The square as five on-curve points, then the circle in four cubic sections.
    ASSERT_EQ(count, 5 + 13);
    EXPECT_EQ(ol[0], 12);
    EXPECT_EQ(ol[5], 12);
    int controls = 0;
    for (int k = 0; k < count; ++k)
        controls += ol[k] == 14;
    EXPECT_EQ(controls, 8);

    // One point or none: an empty header and nothing else.
    header[7] = 1;
    vdx_contours_to_be(header, khead.data(), nullptr, labels.data(), x.data(), y.data(), ol.data(),
                       ox.data(), oy.data(), 1000, &count, w[0].data(), w[1].data(), w[2].data(),
                       w[3].data(), w[4].data(), w[5].data(), w[6].data(), 0, &status);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(khead[0], 0);
    EXPECT_EQ(khead[1], 2);
}

TEST(ScaleFontHeader, ScalesTheHeightsToTheNewBody)
{
    std::vector<int16_t> src(2048, 0), dst(2048, -1);
    src[1] = 55;
    for (int w = 10; w <= 48; ++w)
        src[w] = static_cast<int16_t>(w);
    src[59] = 10000;
    src[60] = 15000;
    src[61] = 7500;
    src[62] = 3750;
    src[63] = 9;
    src[64] = 44;
    float body = 1000;
    EXPECT_EQ(scale_font_header(&body, src.data(), dst.data()), 0);
    EXPECT_EQ(dst[59], 667);
    EXPECT_EQ(dst[60], 1000);
    EXPECT_EQ(dst[61], 500);
    EXPECT_EQ(dst[62], 250);
    EXPECT_EQ(dst[63], 1);
    EXPECT_EQ(dst[64], 44);
    EXPECT_EQ(dst[30], 30);
    EXPECT_EQ(dst[0], -1);  // words outside the copied ranges stay

    // A body size of 0 counts as 15000; target 0 copies at factor 1.
    src[60] = 0;
    body = 0;
    EXPECT_EQ(scale_font_header(&body, src.data(), dst.data()), 0);
    EXPECT_EQ(body, 15000.0f);
    EXPECT_EQ(dst[59], 10000);
    EXPECT_EQ(dst[60], 15000);  // a scaled body below 1 becomes the target
    // Growing the body saturates instead of wrapping.
    src[60] = 15000;
    body = 60000;
    EXPECT_EQ(scale_font_header(&body, src.data(), dst.data()), 0);
    EXPECT_EQ(dst[59], 32767);

    src[1] = 5000;
    EXPECT_EQ(scale_font_header(&body, src.data(), dst.data()), 1);
}
