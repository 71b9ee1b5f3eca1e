// Tangent-length tests of digitised segments, the round-corner refinement of
// the contour element table and the rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "outline/geometry/geometry.h"
#include "tests/outline/labelled_outline.h"

using testing_outline::Outline;

namespace {

// A digitised circle of k curve points (22.5 degrees a segment for 16).
struct Ring {
    Outline o;
    std::vector<float> t[6];
    explicit Ring(float r, int k = 16)
    {
        for (int i = 0; i <= k; ++i) {
            const double a = 2 * M_PI * i / k;
            o.add(i == 0 ? 12 : 14, 500 + r * std::cos(a), 500 + r * std::sin(a));
        }
        tangents();
    }
    Ring() = default;
    void tangents()
    {
        for (auto& v : t)
            v.assign(static_cast<size_t>(o.n()) + 4, 0.0f);
        contour_tangents(1, o.n(), o.labels.data(), o.x.data(), o.y.data(), t[0].data(),
                         t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data());
    }
    int arc(int start, int end, float m, float* measure, float* turn, int* first = nullptr,
            int* after = nullptr)
    {
        int f = 0, e = 0, flag = -1;
        arc_run_check(1, o.n(), o.x.data(), o.y.data(), o.labels.data(), t[0].data(),
                      t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(), start, end,
                      &f, &e, measure, turn, m, &flag);
        if (first)
            *first = f;
        if (after)
            *after = e;
        return flag;
    }
    int refine(int first_element, int* last_element, int mode, float radius)
    {
        int status = -1;
        refine_round_corners(1, o.n(), o.labels.data(), o.x.data(), o.y.data(), t[0].data(),
                             t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(),
                             first_element, last_element, mode, radius, &status);
        return status;
    }
};

void set_element(int e, int kind, int first, int last, float length, float turn)
{
    ContourElementTable& t = contour_element_table;
    const size_t i = static_cast<size_t>(e - 1);
    t.kind[i] = kind;
    t.first[i] = first;
    t.last[i] = last;
    t.sense[i] = turn < 0 ? -1 : 1;
    t.length[i] = length;
    t.turn[i] = turn;
    t.extra[i] = 100 + e;
}

}  // namespace

TEST(TangentLengthTests, SegmentsOfACircleMeasureTheirArcs)
{
    Ring ring(100);
    const float step = float(2 * M_PI / 16);
    for (int i = 2; i <= ring.o.n(); ++i) {
        float angle, turn, measure, min_length;
        int flag = 0;
        segment_tangent_lengths(i, ring.o.labels.data(), ring.o.x.data(), ring.o.y.data(),
                                ring.t[0].data(), ring.t[1].data(), ring.t[2].data(),
                                ring.t[3].data(), ring.t[4].data(), ring.t[5].data(), &angle,
                                &turn, &measure, &min_length, &flag);
        ASSERT_NE(flag, 0) << i;
        EXPECT_NEAR(turn, step, 0.01f) << i;
        EXPECT_NEAR(measure, 100 * step, 0.2f) << i;
        EXPECT_NEAR(min_length, 100, 0.5f) << i;  // the radius
    }
    // A straight segment: no arc, the chord's length.
    Outline sq;
    sq.add(12, 0, 0);
    sq.add(13, 100, 0);
    sq.add(13, 100, 100);
    sq.add(13, 0, 0);
    std::vector<float> t[6];
    for (auto& v : t)
        v.assign(8, 0.0f);
    contour_tangents(1, 4, sq.labels.data(), sq.x.data(), sq.y.data(), t[0].data(), t[1].data(),
                     t[2].data(), t[3].data(), t[4].data(), t[5].data());
    float angle, turn, measure, min_length;
    int flag = 1;
    segment_tangent_lengths(2, sq.labels.data(), sq.x.data(), sq.y.data(), t[0].data(),
                            t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(),
                            &angle, &turn, &measure, &min_length, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(turn, 0.0f);
    EXPECT_FLOAT_EQ(measure, 100.0f);
}

TEST(TangentLengthTests, ArcRunsOfAQuarterCircleAtMost)
{
    Ring ring(100);
    float measure = 0, turn = 0;
    int first = 0, after = 0;
    // Five segments (112.5 degrees, 196 long) within 1.5708 * 130.
    EXPECT_EQ(ring.arc(2, 7, 130, &measure, &turn, &first, &after), 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(after, 7);
    EXPECT_NEAR(turn, 5 * 2 * M_PI / 16, 0.02);
    // Three segments turn by 67.5 degrees only; five are too long for m 100.
    EXPECT_EQ(ring.arc(2, 5, 130, &measure, &turn), 0);
    EXPECT_EQ(ring.arc(2, 7, 100, &measure, &turn), 0);
    // Across the contour's end.
    EXPECT_EQ(ring.arc(15, 4, 130, &measure, &turn, &first, &after), 1);
    EXPECT_EQ(first, 15);
    EXPECT_EQ(after, 4);
    // Segments of a larger radius than m are left out: none accepted.
    EXPECT_EQ(ring.arc(2, 7, 10, &measure, &turn), 0);
}

TEST(ContourElementTable, RoundCornersFromShortSharpCurves)
{
    Ring ring(100);
    contour_element_table_reset(20);
    // Four curve elements of five, three, five and three segments.
    set_element(1, CEL_CURVE, 1, 6, 196.3f, 1.9635f);
    set_element(2, CEL_CURVE, 6, 9, 117.8f, 1.1781f);
    set_element(3, CEL_CURVE, 9, 14, 196.3f, 1.9635f);
    set_element(4, CEL_CURVE, 14, 17, 117.8f, 1.1781f);
    const ContourElementTable before = contour_element_table;
    int last = 4;
    // Mode 0 or radius 0: nothing.
    EXPECT_EQ(ring.refine(1, &last, 0, 130), 0);
    EXPECT_EQ(ring.refine(1, &last, 1, 0), 0);
    EXPECT_EQ(contour_element_table.kind, before.kind);
    // Mode 1: the sharp ones within a quarter circle become round corners,
    // the ones turning less than 80 degrees stay, nothing is split.
    EXPECT_EQ(ring.refine(1, &last, 1, 130), 0);
    EXPECT_EQ(last, 4);
    const std::vector<int32_t> kinds = {CEL_ROUND_CORNER, CEL_CURVE, CEL_ROUND_CORNER, CEL_CURVE};
    EXPECT_EQ(std::vector<int32_t>(contour_element_table.kind.begin(),
                                   contour_element_table.kind.begin() + 4),
              kinds);
}

TEST(ContourElementTable, LongCurvesHaveTheirRoundSectionCutOut)
{
    // A contour with a straight run and then a quarter circle, one curve
    // element over both: the arc at its end becomes a round corner.
    Ring r;
    r.o.add(12, 0, 0);
    r.o.add(13, 300, 0);
    r.o.add(15, 400, 0);
    for (int i = 1; i <= 4; ++i) {
        const double a = -M_PI / 2 + M_PI / 2 * i / 4;
        r.o.add(i == 4 ? 15 : 14, 400 + 100 * std::cos(a), 100 + 100 * std::sin(a));
    }
    r.o.add(13, 500, 400);
    r.o.add(13, 0, 400);
    r.o.add(13, 0, 0);
    r.tangents();
    contour_element_table_reset(8);
    set_element(1, CEL_CURVE, 2, 7, 257.0f, 1.5708f);
    set_element(2, CEL_LINE, 7, 8, 300.0f, 0.0f);
    int last = 2;
    EXPECT_EQ(r.refine(1, &last, 2, 110), 0);
    ASSERT_EQ(last, 3);
    const ContourElementTable& t = contour_element_table;
    EXPECT_EQ(t.kind[0], CEL_CURVE);
    EXPECT_EQ(t.kind[1], CEL_ROUND_CORNER);
    EXPECT_EQ(t.kind[2], CEL_LINE);
    EXPECT_EQ(t.first[1], t.last[0]);
    EXPECT_EQ(t.last[1], 7);
    EXPECT_EQ(t.extra[2], 102);  // the line moved with its extra word
    EXPECT_NEAR(t.turn[1], 1.5708f, 0.02f);
    EXPECT_NEAR(t.length[0] + t.length[1], 257.0f, 0.001f);
    // A full table takes no split.
    contour_element_table_reset(2);
    set_element(1, CEL_CURVE, 2, 7, 257.0f, 1.5708f);
    set_element(2, CEL_LINE, 7, 8, 300.0f, 0.0f);
    last = 2;
    EXPECT_EQ(r.refine(1, &last, 2, 110), 0);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(contour_element_table.kind[0], CEL_CURVE);
}

TEST(ContourElementTable, ZeroLengthCurvesAreRemoved)
{
    Ring ring(100);
    contour_element_table_reset(10);
    set_element(1, CEL_CORNER, 1, 1, 0, 0);
    set_element(2, CEL_CURVE, 1, 1, 0, 0);  // zero length inside
    set_element(3, CEL_LINE, 2, 5, 50, 0);
    set_element(4, CEL_ROUND_CORNER, 5, 9, 0, 1);  // zero length, last
    int last = 4;
    EXPECT_EQ(ring.refine(1, &last, 1, 50), 0);
    EXPECT_EQ(last, 2);
    const ContourElementTable& t = contour_element_table;
    EXPECT_EQ(t.kind[0], CEL_CORNER);
    EXPECT_EQ(t.kind[1], CEL_LINE);
    EXPECT_EQ(t.last[1], 9);  // took the removed last element's end
    EXPECT_EQ(t.kind[2], 0);
    EXPECT_EQ(t.kind[3], 0);
}

TEST(ContourElementTable, Rotations)
{
    // rotate_ints over every shift of a range, and its no-op cases.
    for (int shift = 0; shift <= 7; ++shift) {
        std::vector<int32_t> a = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        rotate_ints(2, 7, 2 + shift, a.data());
        std::vector<int32_t> want = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        if (shift >= 1 && shift <= 5)
            std::rotate(want.begin() + 1, want.begin() + 1 + shift, want.begin() + 7);
        EXPECT_EQ(a, want) << shift;
    }
    // rotate_block: k = 0 leaves the records; 3 of 5 records of 6 bytes.
    char rec[31] = "aaaaaabbbbbbccccccddddddeeeeee";
    EXPECT_EQ(rotate_block(rec, 5, 6, 0), 0);
    EXPECT_STREQ(rec, "aaaaaabbbbbbccccccddddddeeeeee");
    EXPECT_EQ(rotate_block(rec, 5, 6, 3), 0);
    EXPECT_STREQ(rec, "ddddddeeeeeeaaaaaabbbbbbcccccc");
    std::vector<char> big(5000 * 2);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i / 2 % 100);
    EXPECT_EQ(rotate_block(big.data(), 5000, 2, 4000), 0);  // grows the buffer past 4096
    EXPECT_EQ(big[0], char(4000 % 100));
    EXPECT_EQ(rotate_block_free(), 0);
    // rotate_contour_pairs: the start keeps its label, the contour stays closed.
    std::vector<int16_t> labels = {12, 13, 14, 13, 13};
    std::vector<float> c[8];
    for (int k = 0; k < 8; ++k)
        c[k] = {0.0f + k, 10.0f + k, 20.0f + k, 30.0f + k, 0.0f + k};
    rotate_contour_pairs(1, 5, 3, labels.data(), c[0].data(), c[1].data(), c[2].data(),
                         c[3].data(), c[4].data(), c[5].data(), c[6].data(), c[7].data());
    EXPECT_EQ(labels, (std::vector<int16_t>{12, 13, 13, 13, 14}));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(c[k], (std::vector<float>{20.0f + k, 30.0f + k, 0.0f + k, 10.0f + k,
                                            20.0f + k}));
    // rotate_element_table moves all fields but the extra word.
    contour_element_table_reset(4);
    for (int e = 1; e <= 4; ++e)
        set_element(e, e, e, e + 1, float(e), 0.5f * e);
    rotate_element_table(1, 4, 3);
    const ContourElementTable& t = contour_element_table;
    EXPECT_EQ(t.kind, (std::vector<int32_t>{3, 4, 1, 2}));
    EXPECT_EQ(t.length, (std::vector<float>{3, 4, 1, 2}));
    EXPECT_EQ(t.extra, (std::vector<int32_t>{101, 102, 103, 104}));
}
