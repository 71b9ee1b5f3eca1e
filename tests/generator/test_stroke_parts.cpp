// Stroke parts, slant and stretch.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "generator/generator.h"

namespace {

std::vector<int> indices(const stroke_part& p)
{
    return std::vector<int>(p.index, p.index + p.count);
}

std::vector<int> run(int from, int to)
{
    std::vector<int> v;
    for (int i = from;; i += from <= to ? 1 : -1) {
        v.push_back(i);
        if (i == to) break;
    }
    return v;
}

TEST(StrokeParts, ArcWalksOfAThirtyDegreePen)
{
    pen_params p;
    p.pen_width = 1200.0f;
    p.pen_angle = static_cast<float>(30.0 * 3.1415926 / 180.0);
    p.x_height = 5000.0f;
    p.ascender = 3000.0f;
    p.descender = 3000.0f;
    p.stretch = 1.0f;
    auto m = std::make_unique<pen_model>();
    ASSERT_EQ(make_pen_model(&p, m.get()), GEN_OK);
    const std::vector<int> want[12] = {
        run(46, 49), run(26, 28), run(29, 33), run(34, 36), run(40, 37), run(45, 41),
        {3, 2, 1, 24}, run(8, 4), run(9, 12), run(13, 15), run(16, 20), run(21, 23)};
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(indices(m->parts[k]), want[k]);
        for (int i = 0; i < m->parts[k].count; ++i)
            EXPECT_EQ(m->parts[k].label[i], m->points.labels[m->parts[k].index[i]]);
    }
    // The fixed ranges.
    const int ranges[24][2] = {{70, 63},   {92, 85},   {59, 52},   {81, 74},   {103, 96},
                               {114, 107}, {125, 118}, {136, 129}, {176, 175}, {186, 185},
                               {171, 170}, {181, 180}, {191, 190}, {196, 195}, {201, 200},
                               {206, 205}, {239, 241}, {243, 246}, {228, 231}, {233, 236},
                               {211, 208}, {216, 213}, {221, 218}, {226, 223}};
    for (int k = 12; k < 36; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(indices(m->parts[k]), run(ranges[k - 12][0], ranges[k - 12][1]));
    }
    EXPECT_EQ(m->parts[28].count, 3);
    EXPECT_EQ(m->parts[29].count, 4);
}

// A closed 9-point contour 0..8 (8 repeats 0) with x = index, the closing
// point at x 0 like the first.
struct ring {
    int16_t labels[9];
    float x[9];
    float y[9] = {};
    ring()
    {
        for (int i = 0; i < 9; ++i) {
            labels[i] = i == 0 ? 12 : 14;
            x[i] = static_cast<float>(i % 8);
        }
    }
};

TEST(StrokeParts, WalkBandsAndWrapping)
{
    ring r;
    stroke_part part;
    // Forward from 5: 5, 6, 7 are inside (4.5, 100); then the closing point
    // 8 (x 0) leaves the band.
    EXPECT_EQ(stroke_part_walk(r.labels, r.x, r.y, 0, 8, 5, 1, 4.5f, 100.0f, &part), 0);
    EXPECT_EQ(indices(part), (std::vector<int>{5, 6, 7}));
    // Backward from 2 passes the start of the contour and continues with the
    // closing point, never with point 0: band (-1, 2.5) holds 2, 1, then 8
    // (the closing point stands for point 0).
    EXPECT_EQ(stroke_part_walk(r.labels, r.x, r.y, 0, 8, 2, -1, -1.0f, 2.5f, &part), 0);
    EXPECT_EQ(indices(part), (std::vector<int>{2, 1, 8}));
    // Limits equal to a point's x exclude it.
    EXPECT_EQ(stroke_part_walk(r.labels, r.x, r.y, 0, 8, 1, 1, 2.0f, 5.0f, &part), 0);
    EXPECT_EQ(indices(part), (std::vector<int>{3, 4}));
    // A walk that never enters the band leaves the part empty and gives 1.
    EXPECT_EQ(stroke_part_walk(r.labels, r.x, r.y, 0, 8, 1, 1, 50.0f, 60.0f, &part), 1);
    EXPECT_EQ(part.count, 0);
}

TEST(StrokeParts, WalksAndRangesNeverOverflowAPart)
{
    // 31 points all inside the band: only the first 20 are kept.
    int16_t labels[31];
    float x[31];
    float y[31] = {};
    for (int i = 0; i < 31; ++i) {
        labels[i] = i == 0 ? 12 : 14;
        x[i] = 1.0f;
    }
    stroke_part part;
    stroke_part_walk(labels, x, y, 0, 30, 0, 1, 0.0f, 2.0f, &part);
    EXPECT_EQ(part.count, kStrokePartMax);
    EXPECT_EQ(part.index[19], 19);
    EXPECT_EQ(stroke_part_range(labels, x, y, 0, 30, &part), 1);
    EXPECT_EQ(part.count, kStrokePartMax);
    EXPECT_EQ(stroke_part_range(labels, x, y, 5, 3, &part), 0);
    EXPECT_EQ(indices(part), (std::vector<int>{5, 4, 3}));
}

TEST(StrokeParts, SlantShearAndStretch)
{
    struct slant_case {
        float angle;
        float want_x;  // x of the point (10, 100) after the slant
    };
    const double t20 = std::tan(20.0f / 180 * 3.1415926);
    for (const slant_case& c : {slant_case{0.0f, 10.0f}, slant_case{90.0f, 10.0f},
                                slant_case{-95.0f, 10.0f},
                                slant_case{20.0f, static_cast<float>(10 + t20 * 100)},
                                slant_case{-20.0f, static_cast<float>(10 - t20 * 100)}}) {
        SCOPED_TRACE(c.angle);
        float x[2] = {10.0f, 5.0f};
        float y[2] = {100.0f, 0.0f};
        slant_points(x, y, 2, c.angle);
        EXPECT_NEAR(x[0], c.want_x, 1e-3);
        EXPECT_EQ(x[1], 5.0f);  // the baseline stays
        EXPECT_EQ(y[0], 100.0f);
    }
    float x[1] = {1.0f};
    float y[1] = {1.0f};
    int status = 0;
    shear_points(x, y, 1, 3, 0.5f, &status);
    EXPECT_EQ(status, 1);
    shear_points(x, y, 1, 1, NAN, &status);
    EXPECT_EQ(status, 1);
    shear_points(x, y, 1, 1, 1.5707964f, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(x[0], 1.0f);

    float sx[2] = {3.0f, -2.0f};
    float sy[2] = {7.0f, 8.0f};
    stretch_x(sx, sy, 2, 1.0f);
    EXPECT_EQ(sx[0], 3.0f);
    stretch_x(sx, sy, 2, 1.5f);
    EXPECT_EQ(sx[0], 4.5f);
    EXPECT_EQ(sx[1], -3.0f);
    EXPECT_EQ(sy[0], 7.0f);
}

}  // namespace
