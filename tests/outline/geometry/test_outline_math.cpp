// Outline math helpers: rounding, extents, vectors, angles, rotation, appends.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

TEST(OutlineMath, RoundingHalfAwayFromZero)
{
    EXPECT_EQ(round_to_int(2.5f), 3);
    EXPECT_EQ(round_to_int(-2.5f), -3);
    EXPECT_EQ(round_to_int(0.49f), 0);
    EXPECT_EQ(round_to_short(-1.5f), -2);
    EXPECT_EQ(round_to_short(40000.0f), 32767);  // saturates instead of wrapping
    EXPECT_EQ(round_to_int(1e20f), 2147483647);
    EXPECT_EQ(round_to_int(NAN), 0);
    EXPECT_FLOAT_EQ(round_to_decimals(1.25f, 1), 1.3f);
    EXPECT_FLOAT_EQ(round_to_decimals(-1.25f, 1), -1.3f);
    EXPECT_FLOAT_EQ(round_to_decimals(2.5f, 0), 3.0f);
}

TEST(OutlineMath, TextAndCodePage)
{
    char buf[16] = "unchanged";
    EXPECT_STREQ(long_to_text(-123456, buf, 10), "-123456");
    std::strcpy(buf, "unchanged");
    long_to_text(255, buf, 16);
    EXPECT_STREQ(buf, "unchanged");
    EXPECT_STREQ(short_to_text(65535, buf, 10), "-1");
    EXPECT_EQ(cp1252_to_unicode(128), 128);
    EXPECT_EQ(cp1252_to_unicode(153), 8482);
    EXPECT_EQ(cp1252_to_unicode(130), 8218);
    EXPECT_EQ(cp1252_to_unicode(159), 376);
    EXPECT_EQ(cp1252_to_unicode(142), 142);
    EXPECT_EQ(cp1252_to_unicode(0x100 + 140), 338);  // only the low byte counts
    EXPECT_EQ(cp1252_to_unicode(65), 65);
}

TEST(OutlineMath, MinMax)
{
    const float x[] = {5, 7};
    const int16_t lab[] = {-1, 13};
    float lo, hi;
    coord_minmax(lab, x, 2, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 7);
    const int16_t lab2[] = {12, -1};
    const float x2[] = {5, 100};
    coord_minmax(lab2, x2, 2, &lo, &hi);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 5);
    const float a[] = {3, -2, 8};
    array_minmax(a, 3, &lo, &hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 8);
    float_minmax(a, 0, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
}

// The extents of long arrays are the plain walk's to the bit: of equal
// values the first stays (which decides the sign of a zero), a NaN counts only
// as the first value, and a point labelled below zero is passed over.
TEST(OutlineMath, ExtentsOfLongArraysKeepTheFirstOfEqualValues)
{
    auto walk = [](const int16_t* labels, const float* c, int n, float* lo, float* hi) {
        *lo = *hi = 0;
        if (n > 0 && (!labels || labels[0] >= 0))
            *lo = *hi = c[0];
        for (int i = 1; i < n; ++i) {
            if (labels && labels[i] < 0)
                continue;
            if (c[i] < *lo)
                *lo = c[i];
            if (c[i] > *hi)
                *hi = c[i];
        }
    };
    auto bits = [](float v) {
        uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.5f, NAN, INFINITY, -INFINITY};
    uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(next() % 40);
        std::vector<float> c(n);
        std::vector<int16_t> labels(n);
        // Few distinct values, so that ties (and zeros of both signs) are common.
        const int kinds = 2 + static_cast<int>(next() % 7);
        for (int i = 0; i < n; ++i) {
            c[i] = values[next() % kinds];
            labels[i] = next() % 5 == 0 ? -1 : 13;
        }
        float lo, hi, wlo, whi;
        float_minmax(c.data(), n, &lo, &hi);
        walk(nullptr, c.data(), n, &wlo, &whi);
        ASSERT_EQ(bits(lo), bits(wlo)) << round;
        ASSERT_EQ(bits(hi), bits(whi)) << round;
        coord_minmax(labels.data(), c.data(), n, &lo, &hi);
        walk(labels.data(), c.data(), n, &wlo, &whi);
        ASSERT_EQ(bits(lo), bits(wlo)) << round;
        ASSERT_EQ(bits(hi), bits(whi)) << round;
    }
}

TEST(OutlineMath, UnitVectorThreshold)
{
    float len, ux, uy;
    unit_vector(0, 0, 0.05f, 0.05f, &len, &ux, &uy);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(ux, 1);
    EXPECT_EQ(uy, 0);
    unit_vector(0, 0, 0, 0.2f, &len, &ux, &uy);
    EXPECT_FLOAT_EQ(len, 0.2f);
    EXPECT_EQ(ux, 0);
    EXPECT_EQ(uy, 1);
    unit_vector_2(1, 1, 4, 5, &len, &ux, &uy);
    EXPECT_FLOAT_EQ(len, 5);
    EXPECT_FLOAT_EQ(ux, 0.6f);
    EXPECT_FLOAT_EQ(uy, 0.8f);
}

TEST(OutlineMath, DistancesAndProjection)
{
    float d, ux, uy, fx, fy;
    int pos;
    point_line_distance(5, 3, 0, 0, 10, 0, &d, &ux, &uy);
    EXPECT_FLOAT_EQ(d, 3);  // left of the direction is positive
    point_line_distance(5, -3, 0, 0, 10, 0, &d, &ux, &uy);
    EXPECT_FLOAT_EQ(d, -3);

    struct Case {
        float px, py;
        int seg_pos, proj_pos;
        float fx, fy;
    } cases[] = {
        {5, 3, 0, 0, 5, 0},
        {-2, 1, 1, 1, -2, 0},
        {12, -1, 1, 2, 12, 0},
        {0.05f, 0.05f, 0, 0, 0, 0},  // closer than 0.1 to A projects onto A
    };
    for (const Case& c : cases) {
        segment_distance(c.px, c.py, 0, 0, 10, 0, &d, &ux, &uy, &pos);
        EXPECT_EQ(pos, c.seg_pos) << c.px;
        project_point_on_segment(c.px, c.py, 0, 0, 10, 0, &d, &ux, &uy, &fx, &fy, &pos);
        EXPECT_EQ(pos, c.proj_pos) << c.px;
        EXPECT_NEAR(fx, c.fx, 1e-5) << c.px;
        EXPECT_NEAR(fy, c.fy, 1e-5) << c.px;
    }
}

TEST(OutlineMath, VertexAngleIsAlwaysDefined)
{
    EXPECT_NEAR(vertex_angle(10, 0, 0, 0, 0, 10), M_PI / 2, 1e-6);
    EXPECT_NEAR(vertex_angle(-10, 0, 0, 0, 10, 0), M_PI, 1e-6);
    // Collinear legs whose cosine rounds beyond 1 must not give NaN.
    float a = vertex_angle(1e6f + 3, 1e6f + 3, 0.3f, 0.3f, 7e5f + 1, 7e5f + 1);
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, 0, 1e-3);
    // A leg shorter than 0.1: no division by zero, the vertex counts as straight.
    float b = vertex_angle(0, 0, 0.01f, 0, 10, 0);
    EXPECT_FALSE(std::isnan(b));
    EXPECT_NEAR(b, M_PI, 1e-6);
    EXPECT_NEAR(vertex_angle(5, 5, 5, 5, 5, 5), M_PI, 1e-6);
}

TEST(OutlineMath, ChordVectors)
{
    // One contour of five points (closing copy at 5): square 0,0 10,0 10,10 0,10 0,0.
    const int16_t lab[] = {12, 13, 15, 14, 13};
    const float x[] = {0, 10, 10, 0, 0};
    const float y[] = {0, 0, 10, 10, 0};
    float ux[5], uy[5], len[5];
    for (int i = 0; i < 5; ++i)
        ux[i] = uy[i] = len[i] = -7;
    // Section 3..5 starts at a tangent point: the chord 2->3 is included.
    chord_vectors(3, 5, 1, 5, lab, x, y, ux, uy, len);
    EXPECT_EQ(len[0], -7);
    EXPECT_FLOAT_EQ(len[1], 10);
    EXPECT_FLOAT_EQ(uy[1], 1);
    EXPECT_FLOAT_EQ(ux[2], -1);
    EXPECT_FLOAT_EQ(uy[3], -1);
    EXPECT_EQ(len[4], -7);

    // Section ending on a tangent point at the contour's last point: one more
    // chord to the contour's second point.
    const int16_t lab2[] = {12, 13, 14, 13, 15};
    for (int i = 0; i < 5; ++i)
        ux[i] = uy[i] = len[i] = -7;
    chord_vectors(2, 5, 1, 5, lab2, x, y, ux, uy, len);
    EXPECT_FLOAT_EQ(len[4], 10);
    EXPECT_FLOAT_EQ(ux[4], 1);
    EXPECT_EQ(len[0], -7);

    // A section starting at the contour's first point, a tangent point: no
    // chord before it.
    const int16_t lab3[] = {15, 13, 14, 13, 15};
    for (int i = 0; i < 5; ++i)
        ux[i] = uy[i] = len[i] = -7;
    chord_vectors(1, 2, 1, 5, lab3, x, y, ux, uy, len);
    EXPECT_FLOAT_EQ(len[0], 10);
    EXPECT_EQ(len[1], -7);

    // Zero chord: direction (1, 0).
    const float xz[] = {3, 3};
    const float yz[] = {4, 4};
    const int16_t labz[] = {12, 13};
    chord_vectors(1, 2, 1, 2, labz, xz, yz, ux, uy, len);
    EXPECT_EQ(len[0], 0);
    EXPECT_EQ(ux[0], 1);
    EXPECT_EQ(uy[0], 0);
}

TEST(OutlineMath, ChordVectorsOfALongRunMatchTheFormulaBitForBit)
{
    // Eleven points: chords in groups of four and a tail, with zero chords in
    // different places of a group, negative and odd directions.
    const float x[] = {0, 3, 3, -1.5f, 7.25f, 7.25f, 7.25f, 1e-3f, 1e6f, 1e6f, -2};
    const float y[] = {0, 4, 4, 2.5f, -9.5f, -9.5f, 0.1f, 1e-3f, 3, 3, 1e-7f};
    const int n = 11;
    int16_t lab[n];
    for (int i = 0; i < n; ++i)
        lab[i] = i == 0 ? 12 : 14;
    lab[n - 1] = 13;
    float ux[n + 1], uy[n + 1], len[n + 1];
    for (int i = 0; i <= n; ++i)
        ux[i] = uy[i] = len[i] = -7;
    chord_vectors(1, n, 1, n, lab, x, y, ux, uy, len);
    for (int i = 0; i + 1 < n; ++i) {
        const float dx = x[i + 1] - x[i], dy = y[i + 1] - y[i];
        const float l = std::sqrt(dx * dx + dy * dy);
        const float ex = l == 0 ? 1.0f : dx / l, ey = l == 0 ? 0.0f : dy / l;
        EXPECT_EQ(std::memcmp(&len[i], &l, sizeof l), 0) << i;
        EXPECT_EQ(std::memcmp(&ux[i], &ex, sizeof ex), 0) << i;
        EXPECT_EQ(std::memcmp(&uy[i], &ey, sizeof ey), 0) << i;  // +0 for a zero chord
    }
    EXPECT_EQ(len[n - 1], -7);  // no chord leaves the last point
    EXPECT_EQ(len[n], -7);
}

TEST(OutlineMath, AppendsAndCompaction)
{
    int16_t lab[3] = {0, 0, 0};
    float x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
    int count = 2;
    EXPECT_EQ(append_scaled_point(3, 2.0f, 13, 1, 2, &count, lab, x, y), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lab[2], 13);
    EXPECT_EQ(x[2], 2);
    EXPECT_EQ(y[2], 4);
    EXPECT_EQ(append_scaled_point(3, 2.0f, 14, 9, 9, &count, lab, x, y), 17);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(lab[2], 13);

    int n0 = 2;
    EXPECT_EQ(append_point(15, 5, 6, &n0, lab, x, y, 3), 0);
    EXPECT_EQ(n0, 3);
    EXPECT_EQ(x[2], 5);
    EXPECT_EQ(append_point(15, 7, 8, &n0, lab, x, y, 3), 1);
    EXPECT_EQ(n0, 3);

    int16_t cl[] = {12, 0, 13, 0};
    float cx[] = {1, 2, 3, 4}, cy[] = {5, 6, 7, 8};
    int n = 4;
    compact_points(&n, cl, cx, cy);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(cl[0], 12);
    EXPECT_EQ(cl[1], 13);
    EXPECT_EQ(cx[1], 3);
    EXPECT_EQ(cy[1], 7);
}

TEST(OutlineMath, RotationExactForQuarterAndHalfTurns)
{
    float x[] = {20, 13}, y[] = {0, -4};
    rotate_points(2, x, y, 10, 0, static_cast<float>(M_PI / 2));
    EXPECT_EQ(x[0], 10);
    EXPECT_EQ(y[0], 10);
    EXPECT_EQ(x[1], 14);
    EXPECT_EQ(y[1], 3);
    rotate_points(2, x, y, 10, 0, static_cast<float>(-M_PI / 2));
    EXPECT_EQ(x[0], 20);
    EXPECT_EQ(y[0], 0);
    rotate_points(1, x, y, 10, 0, static_cast<float>(M_PI));
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(y[0], 0);
    rotate_points(1, x, y, 10, 0, 0);
    EXPECT_EQ(x[0], 0);
    float gx[] = {1}, gy[] = {0};
    rotate_points(1, gx, gy, 0, 0, static_cast<float>(M_PI / 4));
    EXPECT_NEAR(gx[0], std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(gy[0], std::sqrt(0.5), 1e-6);
}

TEST(OutlineMath, AngularOrderOfFourPoints)
{
    // Points 0..3 of a square given in a scrambled order.
    const float x[] = {10, 0, 0, 10};
    const float y[] = {10, 0, 10, 0};
    int idx[4] = {0, 1, 2, 3};
    sort_four_points(idx, x, y);
    // Angles about (5,5): (10,0) 315, (10,10) 45, (0,10) 135, (0,0) 225 degrees.
    EXPECT_EQ(idx[0], 0);
    EXPECT_EQ(idx[1], 2);
    EXPECT_EQ(idx[2], 1);
    EXPECT_EQ(idx[3], 3);
    int q[4] = {3, 2, 1, 0};
    sort_quad_corners(q, x, y);
    EXPECT_EQ(q[0], 0);
    EXPECT_EQ(q[3], 3);
}

TEST(OutlineMath, AllocationWrappers)
{
    EXPECT_EQ(alloc_bytes(-1), nullptr);
    EXPECT_EQ(alloc_array(-1, 4), nullptr);
    EXPECT_EQ(alloc_array(4, 0), nullptr);
    EXPECT_EQ(realloc_bytes(nullptr, 8), nullptr);
    void* p = alloc_array(4, 8);
    ASSERT_NE(p, nullptr);
    p = realloc_array(p, 4, 16, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(realloc_array(p, 16, -1, 8), nullptr);  // freed
    void* q = plain_calloc(2, 4);
    EXPECT_EQ(static_cast<int*>(q)[1], 0);
    EXPECT_EQ(free_and_null_ret(&q), &q);
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(free_and_null_ret(&q), nullptr);
    free_if_set(nullptr);
    free_block(plain_malloc(3));
}
