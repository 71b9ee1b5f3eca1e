// Conic split into two parabolas, the flagged chord apex, quadratic outlines through the cubic
// form.
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(ConicSplit, ParabolaSplitsAtItsMiddle)
{
    // The quadratic (0, 0), (100, 0), (100, 100) sampled at 33 points; ratio 0.5 is the plain
    // parabola, whose halves are parabolas with the de Casteljau control points.
    std::vector<float> x, y;
    for (int k = 0; k <= 32; ++k) {
        const double t = k / 32.0, u = 1 - t;
        x.push_back(static_cast<float>(2 * u * t * 100 + t * t * 100));
        y.push_back(static_cast<float>(t * t * 100));
    }
    float c1x, c1y, c2x, c2y, dev;
    conic_split_two_parabolas(32, x.data(), y.data(), 100, 0, 0.5f, 1, 0, 0, 1, 0.5f, &c1x, &c1y,
                              &c2x, &c2y, &dev);
    EXPECT_NEAR(c1x, 50.0f, 1e-3);
    EXPECT_NEAR(c1y, 0.0f, 1e-3);
    EXPECT_NEAR(c2x, 100.0f, 1e-3);
    EXPECT_NEAR(c2y, 50.0f, 1e-3);
    EXPECT_LT(dev, 1.0f);  // the first part ends at the sample past the shoulder
    // A sharper conic through the same ends is further from the two parabolas of its shoulder
    // than the parabola itself; beyond the tolerance the first deviation is reported.
    conic_split_two_parabolas(32, x.data(), y.data(), 100, 0, 0.8f, 1, 0, 0, 1, 0.01f, &c1x,
                              &c1y, &c2x, &c2y, &dev);
    EXPECT_GT(dev, 0.01f);
    // Out of range: no split.
    conic_split_two_parabolas(32, x.data(), y.data(), 100, 0, 1.0f, 1, 0, 0, 1, 1.0f, &c1x,
                              &c1y, &c2x, &c2y, &dev);
    EXPECT_EQ(c1x, x[0]);
    EXPECT_GT(dev, 1e30f);
}

TEST(ConicSplit, FlaggedApex)
{
    const float x[3] = {0, 50, 100}, y[3] = {0, 30, 0};
    float ax = -1, ay = -1;
    int16_t flag = 0;
    EXPECT_NE(chord_apex_flagged(2, x, y, 0.6f, 0.8f, 0.6f, -0.8f, &ax, &ay, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_NEAR(ax, 50.0f, 1e-3);
    EXPECT_NEAR(ay, 66.6667f, 1e-2);
    // Tangents along the chord: no apex, nothing written.
    ax = ay = -1;
    flag = 0;
    EXPECT_EQ(chord_apex_flagged(2, x, y, 1, 0, 1, 0, &ax, &ay, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ax, -1.0f);
}

TEST(ConicSplit, QuadraticOutlineDigitisesThroughCubics)
{
    // A square whose top side is a quadratic bulge; the last control point closes onto the
    // start.
    std::vector<int16_t> k = {12, 13, 13, 14, 13, 13};
    std::vector<float> x = {0, 100, 100, 50, 0, 0}, y = {0, 0, 100, 160, 100, 0};
    std::vector<int16_t> khead(32);
    int st = 0;
    fkhvdx(k.data(), x.data(), y.data(), 6, khead.data(), 32, &st);
    ASSERT_EQ(st, 0);
    std::vector<int16_t> ok(100);
    std::vector<float> ox(100), oy(100);
    int count = 0;
    ASSERT_EQ(qq_to_vdx_outline(k.data(), x.data(), y.data(), 6, khead.data(), ok.data(),
                                ox.data(), oy.data(), &count, 100),
              0);
    ASSERT_GT(count, 6);
    int curve = 0;
    for (int i = 0; i < count; ++i) {
        if (ok[i] != 14)
            continue;
        ++curve;
        // On the parabola y = 100 + 30 (1 - ((x - 50) / 50)^2) of the quadratic section.
        const double u = (ox[i] - 50.0) / 50.0;
        EXPECT_NEAR(oy[i], 100 + 30 * (1 - u * u), 1e-2) << i;
    }
    EXPECT_GE(curve, 2);
    EXPECT_EQ(qq_to_vdx_outline(k.data(), x.data(), y.data(), 6, khead.data(), ok.data(),
                                ox.data(), oy.data(), &count, 3),
              1);
    // qq_to_be_outline keeps corners and raises each quadratic exactly; a contour may end on
    // its control point.
    std::vector<int16_t> q = {12, 13, 14};
    std::vector<float> qx = {0, 100, 50}, qy = {0, 0, 80};
    std::vector<int16_t> bk(8);
    std::vector<float> bx(8), by(8);
    ASSERT_EQ(qq_to_be_outline(q.data(), qx.data(), qy.data(), 3, bk.data(), bx.data(), by.data(),
                               &count, 8),
              0);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(bk[2], 14);
    EXPECT_NEAR(bx[2], 100 + 2.0 / 3 * (50 - 100), 1e-3);
    EXPECT_NEAR(by[3], 2.0 / 3 * 80, 1e-3);
    EXPECT_EQ(bk[4], 13);
    EXPECT_EQ(bx[4], 0.0f);
    EXPECT_EQ(qq_to_be_outline(q.data(), qx.data(), qy.data(), 3, bk.data(), bx.data(), by.data(),
                               &count, 4),
              17);
}

TEST(CubicToQuadratic, CapacityIsCheckedBeforeWriting)
{
    // A square with one cubic side: 1 + 1 + 4 + 1 + 1 points as quadratic sections.
    const std::vector<int16_t> k = {12, 13, 14, 14, 13, 13, 13};
    const std::vector<float> x = {0, 100, 150, 150, 100, 0, 0};
    const std::vector<float> y = {0, 0, 30, 70, 100, 100, 0};
    const int32_t ends[1] = {6};
    for (int capacity : {3, 5, 8}) {
        std::vector<int16_t> ok(capacity + 4, -7);
        std::vector<float> ox(capacity + 4, -1), oy(capacity + 4, -1);
        std::vector<int32_t> src(capacity + 4, -9);
        int last = 0, type = 0;
        const int st = beqq2(k.data(), x.data(), y.data(), 7, 1, ends, 1.0f, 15.0f, ok.data(),
                             ox.data(), oy.data(), src.data(), &last, capacity, &type);
        EXPECT_EQ(st, capacity < 8 ? 17 : 0) << capacity;
        EXPECT_LE(last, capacity);
        for (int i = capacity; i < capacity + 4; ++i)
            EXPECT_EQ(ok[i], -7) << capacity;
        if (st == 0) {
            EXPECT_EQ(type, 2);
            EXPECT_EQ(ok[2], 14);
            EXPECT_EQ(ok[3], 15);
            EXPECT_EQ(src[5], 4);
        }
    }
}
