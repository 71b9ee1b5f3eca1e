// Precise contour headers: nesting found on dense copies of the outline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/geometry/geometry.h"
#include "tests/outline/labelled_outline.h"
#include "tests/outline/outline_messages_capture.h"

using testing_outline::Outline;

namespace {

void small_square(Outline& o, float cx, float cy, float h)
{
    o.add(12, cx - h, cy - h);
    o.add(13, cx + h, cy - h);
    o.add(13, cx + h, cy + h);
    o.add(13, cx - h, cy + h);
    o.add(13, cx - h, cy - h);
}

// A circle of radius r around (c, c) digitised by four curve points, and a
// small square at radius rs on the diagonal.
Outline sparse_circle_with_square(float scale, float r, float rs)
{
    Outline o(64);
    const float c = 400 * scale;
    o.add(12, c + r * scale, c);
    o.add(14, c, c + r * scale);
    o.add(14, c - r * scale, c);
    o.add(14, c, c - r * scale);
    o.add(14, c + r * scale, c);
    float d = rs * scale / std::sqrt(2.0f);
    small_square(o, c + d, c + d, 5 * scale);
    return o;
}

// The same circle as four cubic sections.
Outline cubic_circle_with_square(float rs)
{
    Outline o(64);
    const float c = 400, r = 300, k = 0.5523f * r;
    o.add(12, c + r, c);
    o.add(14, c + r, c + k); o.add(14, c + k, c + r); o.add(13, c, c + r);
    o.add(14, c - k, c + r); o.add(14, c - r, c + k); o.add(13, c - r, c);
    o.add(14, c - r, c - k); o.add(14, c - k, c - r); o.add(13, c, c - r);
    o.add(14, c + k, c - r); o.add(14, c + r, c - k); o.add(13, c + r, c);
    float d = rs / std::sqrt(2.0f);
    small_square(o, c + d, c + d, 3);
    return o;
}

using Builder = int (*)(const int16_t*, const float*, const float*, int, int16_t*, int, int*);

int depth_of_second(const Outline& o, Builder b, int* status)
{
    std::vector<int16_t> kh(64, -99);
    b(o.labels.data(), o.x.data(), o.y.data(), o.n(), kh.data(), 64, status);
    return kh[2 + 6 + 3];
}

}  // namespace

TEST(PreciseHeader, DigitisedCurveBetweenSparsePointsDecidesTheNesting)
{
    // The square lies outside the polygon of the four curve points but inside
    // the curve through them.
    Outline o = sparse_circle_with_square(1.0f, 300, 250);
    int st = -1;
    EXPECT_EQ(depth_of_second(o, fkhvdx, &st), 0);
    EXPECT_EQ(depth_of_second(o, fkhvdxgenau, &st), 1);
    EXPECT_EQ(st, 0);
    // The words other than the depths are those of the standard builder.
    std::vector<int16_t> a(64), b(64);
    fkhvdx(o.labels.data(), o.x.data(), o.y.data(), o.n(), a.data(), 64, &st);
    fkhvdxgenau(o.labels.data(), o.x.data(), o.y.data(), o.n(), b.data(), 64, &st);
    b[2 + 6 + 3] = a[2 + 6 + 3];
    EXPECT_EQ(a, b);

    // Below 10 units the standard depths stay.
    Outline tiny = sparse_circle_with_square(0.014f, 300, 250);
    EXPECT_EQ(depth_of_second(tiny, fkhvdxgenau, &st), 0);
}

TEST(PreciseHeader, CubicCurveBetweenControlPointsDecidesTheNesting)
{
    // The square lies inside the control polygon but outside the circle.
    Outline o = cubic_circle_with_square(316);
    int st = -1;
    EXPECT_EQ(depth_of_second(o, fkhvdx, &st), 1);
    EXPECT_EQ(depth_of_second(o, fkhbegenau, &st), 0);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(depth_of_second(o, fkhvdx_fix, &st), 0);
    // Inside the circle it stays enclosed.
    Outline in = cubic_circle_with_square(250);
    EXPECT_EQ(depth_of_second(in, fkhbegenau, &st), 1);
    EXPECT_EQ(depth_of_second(in, fkhvdx_fix, &st), 1);
}

TEST(PreciseHeader, StrangeSectionKeepsTheStandardHeader)
{
    Outline o = cubic_circle_with_square(316);
    o.labels[11] = 13;  // the last section keeps one control point
    int st = -1;
    OutlineMessagesCapture said;
    int d = depth_of_second(o, fkhbegenau, &st);
    std::string text = said.take();
    EXPECT_EQ(st, 0);
    EXPECT_NE(text.find("fkkbegenau: strange data"), std::string::npos);
    EXPECT_EQ(d, depth_of_second(o, fkhvdx, &st));
}

TEST(PreciseHeader, ManyContoursAndSmallCases)
{
    // 341 contours: L = 2048 is stored as 0, 2048; the precise builders agree.
    Outline o(2100);
    for (int k = 0; k < 341; ++k)
        small_square(o, float(20 * (k % 20)), float(20 * (k / 20)), 4);
    std::vector<int16_t> a(2100), b(2100);
    int st = -1;
    fkhbegenau(o.labels.data(), o.x.data(), o.y.data(), o.n(), a.data(), 2100, &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 2048);
    fkhvdx(o.labels.data(), o.x.data(), o.y.data(), o.n(), b.data(), 2100, &st);
    EXPECT_EQ(a, b);
    fkhvdx_3(o.labels.data(), o.x.data(), o.y.data(), o.n(), a.data(), 2100, &st);
    EXPECT_EQ(a, b);
    // Too little room: 17.
    fkhvdxgenau(o.labels.data(), o.x.data(), o.y.data(), o.n(), a.data(), 100, &st);
    EXPECT_EQ(st, 17);
    // Empty and one-point outlines.
    Outline one(8);
    one.add(12, 5, 5);
    std::vector<int16_t> kh(8, -1);
    fkhbegenau(one.labels.data(), one.x.data(), one.y.data(), 1, kh.data(), 8, &st);
    EXPECT_EQ(kh, (std::vector<int16_t>{0, 8, 0, 3, 0, 0, 0, 1}));
    fkhvdxgenau(one.labels.data(), one.x.data(), one.y.data(), 0, kh.data(), 8, &st);
    EXPECT_EQ(kh[0], 0);
    EXPECT_EQ(kh[1], 2);
}

TEST(NestingRepair, FullNestingNeedsEverySample)
{
    // Outer square, a hole, an island in the hole, and a square overlapping the outer edge.
    Outline o(64);
    small_square(o, 500, 500, 400);
    small_square(o, 500, 500, 200);
    small_square(o, 500, 500, 50);
    small_square(o, 900, 500, 30);
    o.labels[15] = 12;
    std::vector<int16_t> kh(64);
    int st = -1;
    khead_build_full_nesting(o.labels.data(), o.x.data(), o.y.data(), o.n(), kh.data(), 64, &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(kh[2 + 3], 0);
    EXPECT_EQ(kh[8 + 3], 1);
    EXPECT_EQ(kh[14 + 3], 2);
    EXPECT_EQ(kh[20 + 3], 0);
}

TEST(BiarcRoutines, PartnerRangeAndCoincidingCurvePoints)
{
    int lo = -1, hi = -1;
    const int32_t none[4] = {-1, -1, -1, -1};
    free_partner_range(4, none, 2, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 3);
    const int32_t some[5] = {1, -1, -1, 6, -1};
    free_partner_range(5, some, 1, &lo, &hi);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 5);

    int16_t la[3] = {12, 14, 14};
    const float xa[3] = {0, 10, 20}, ya[3] = {0, 5, 5};
    const int16_t lb[3] = {13, 13, 14};
    const float xb[3] = {10, std::nextafter(20.0f, 30.0f), 0}, yb[3] = {5, 5, 0};
    mark_coinciding_curve_points(3, la, xa, ya, 3, lb, xb, yb);
    EXPECT_EQ(la[0], 12);
    EXPECT_EQ(la[1], 10014);
    EXPECT_EQ(la[2], 14);
}
