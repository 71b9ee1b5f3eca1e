// Segment classification and the crossings of a segment with a parabola,
// against the closed-form roots of the parabola.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>


namespace {

struct Meet {
    int code = -99;
    float x = 777, y = 777;
};

Meet meet(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    Meet m;
    segments_intersect(x1, y1, x2, y2, x3, y3, x4, y4, 1e-5f, 0.1f, 0.1f, &m.x, &m.y, &m.code);
    return m;
}

}  // namespace

TEST(SegmentsIntersect, Codes)
{
    struct Case {
        float p[8];
        int code;
        float x, y;
    } cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, 2, 5, 5},        // crossing inside both
        {{0, 0, 10, 0, 0, 0, 0, 10}, 8, 0, 0},          // first point of each: 3 + 5
        {{0, 0, 10, 0, 10, -5, 10, 5}, 4, 10, 0},       // second point of segment 1 only
        {{0, 0, 10, 0, 5, 5, 5, 0.05f}, 7, 5, 0},       // second point of segment 2, within 0.1
        {{0, 0, 10, 0, 10, 5, 10, 0}, 11, 10, 0},       // second points of both: 4 + 7
        {{0, 0, 10, 0, 3, 0, 15, 0}, 6, 10, 0},         // one line, same way: segment 1's end
        {{0, 0, 10, 0, 3, 0, 7, 0}, 6, 7, 0},           // inside: segment 2's end
        {{0, 0, 10, 0, 7, 0, -5, 0}, 6, 0, 0},          // running back: the lower end
        {{0, 0, 0, 10, 0, 3, 0, 15}, 6, 0, 10},         // steep line: compared in y
        {{0, 0, 10, 10, 1, 0, 11, 10}, 1, 777, 777},    // parallel, apart
        {{5, 5, 5, 5, 0, 0, 10, 10}, -1, 777, 777},     // degenerate first segment
        {{0, 0, 10, 10, 3, 3, 3, 3}, -2, 777, 777},     // degenerate second segment
        {{0, 0, 10, 0, 0, 1, 10, 1}, 0, 777, 777},      // parallel beyond the margin: boxes apart
    };
    for (const Case& c : cases) {
        const Meet m = meet(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
        EXPECT_EQ(c.code, m.code) << c.p[4] << "," << c.p[5] << " " << c.p[6] << "," << c.p[7];
        EXPECT_NEAR(c.x, m.x, 1e-4);
        EXPECT_NEAR(c.y, m.y, 1e-4);
    }
    // Boxes further apart than the margin: nothing computed.
    Meet m = meet(0, 0, 10, 10, 20, 0, 30, -10);
    EXPECT_EQ(0, m.code);
    EXPECT_EQ(777, m.x);
    // Lines meet, but beyond segment 2's end by more than the margin.
    m = meet(0, 0, 10, 10, 0, 10, 4, 6);
    EXPECT_EQ(0, m.code);
}

TEST(SegmentParabolaIntersections, CrossingsOnTheCurveAndItsExtension)
{
    // P0 = (0, 0) heading at +45 degrees, P2 = (100, 0) arriving at -45
    // degrees: the control point is (50, 50) and the curve is
    // (100 t, 100 t (1 - t)).
    const float r = float(std::sqrt(0.5));
    auto crossings = [&](float y, float* xs, int capacity, int* count) {
        float ys[4];
        return segment_parabola_intersections(-1000, y, 1000, y, 0, 0, r, r, 100, 0, -r, r, xs, ys,
                                              capacity, count);
    };
    // y = 100 t (1 - t) has the roots t = (1 +- sqrt(1 - y / 25)) / 2.
    for (float y : {10.0f, 20.0f, -100.0f, -500.0f}) {
        float xs[4] = {0, 0, 0, 0};
        int count = -1;
        EXPECT_EQ(0, crossings(y, xs, 4, &count));
        ASSERT_EQ(2, count) << y;
        const double root = std::sqrt(1 - y / 25.0);
        // Samples run from t = -3 upwards: the smaller root comes first. The
        // chords lie within 0.0625 of the curve.
        EXPECT_NEAR(100 * (1 - root) / 2, xs[0], 0.2) << y;
        EXPECT_NEAR(100 * (1 + root) / 2, xs[1], 0.2) << y;
    }
    // Beyond t = 4.05 and t = -3: no crossing (roots at about -3.4 and 4.4).
    float xs[4];
    int count = -1;
    EXPECT_EQ(0, crossings(-1500.0f, xs, 4, &count));
    EXPECT_EQ(0, count);
    // Above the apex (y = 25): none.
    EXPECT_EQ(0, crossings(30.0f, xs, 4, &count));
    EXPECT_EQ(0, count);
    // Capacity 1: the second crossing is dropped.
    EXPECT_EQ(0, crossings(10.0f, xs, 1, &count));
    EXPECT_EQ(1, count);
    EXPECT_NEAR(100 * (1 - std::sqrt(0.6)) / 2, xs[0], 0.2);
}

TEST(SegmentParabolaIntersections, ParallelEndTangents)
{
    float xs[2], ys[2];
    int count = -1;
    EXPECT_EQ(1, segment_parabola_intersections(-10, 5, 110, 5, 0, 0, 1, 0, 100, 0, 1, 0, xs, ys, 2,
                                                &count));
    EXPECT_EQ(0, count);
}
