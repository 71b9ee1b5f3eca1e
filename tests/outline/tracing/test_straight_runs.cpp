// Straight runs, the straight-part search and the line fits of the element chain.
#include "chain_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using chain_fixture::chain;
using chain_fixture::set_params;

namespace {

struct StraightRuns : ::testing::Test {
    void SetUp() override { tracer_state_reset(); }
    void TearDown() override { tracer_state_reset(); }
};

TEST_F(StraightRuns, OneRecordAndNoChord)
{
    set_params(2.0, 8.0, 40.0);
    auto c = chain({{0, 0}, {30, 40}, {0, 0}});
    int16_t flag = -1;
    double area = -1.0, chord = -1.0;
    run_is_straight(&c[1], &c[1], &flag);
    EXPECT_EQ(flag, 1);
    run_line_deviation(&c[1], &c[1], &area, &chord, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(chord, 50.0);  // the segment's own length
    // The run ends where its chord starts.
    run_is_straight(&c[1], &c[2], &flag);
    EXPECT_EQ(flag, 0);
    run_line_deviation(&c[1], &c[2], &area, &chord, &flag);
    EXPECT_EQ(flag, 0);
}

TEST_F(StraightRuns, ZigzagLobesAddUp)
{
    set_params(2.0, 8.0, 40.0);  // the deviation test uses 4.001
    auto c = chain({{0, 0}, {10, 2}, {20, -2}, {30, 2}, {40, 0}});
    int16_t flag = 0;
    double area = 0.0, chord = 0.0;
    run_line_deviation(&c[1], &c[4], &area, &chord, &flag);
    ASSERT_EQ(flag, 1);
    EXPECT_NEAR(area, 15.0 + 10.0 + 15.0, 1e-9);  // three lobes, none cancelled
    EXPECT_EQ(chord, 40.0);
    run_is_straight(&c[1], &c[4], &flag);  // spread 4 exceeds the band of 3
    EXPECT_EQ(flag, 0);
}

TEST_F(StraightRuns, ToleranceBands)
{
    set_params(2.0, 8.0, 40.0);
    // One point 3.5 off the chord: outside the band of 1.5 t = 3, inside 4.001.
    auto c = chain({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}, {70, 0},
                    {80, 0}});
    c[6].y = 3;  // within the band: straight for both
    int16_t flag = 0;
    double area = 0.0, chord = 0.0;
    run_is_straight(&c[1], &c[8], &flag);
    EXPECT_EQ(flag, 1);
    c[6].y = 4;  // the middle record is tested first
    run_is_straight(&c[1], &c[8], &flag);
    EXPECT_EQ(flag, 0);
    run_line_deviation(&c[1], &c[8], &area, &chord, &flag);
    EXPECT_EQ(flag, 1);
    c[6].y = 5;
    run_line_deviation(&c[1], &c[8], &area, &chord, &flag);
    EXPECT_EQ(flag, 0);
    set_params(6.0, 8.0, 40.0);  // above 4: the tolerance itself
    run_line_deviation(&c[1], &c[8], &area, &chord, &flag);
    EXPECT_EQ(flag, 1);
}

TEST_F(StraightRuns, StraightPartOfAnL)
{
    set_params(2.0, 8.0, 40.0);
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i <= 20; ++i)
        pts.push_back({10 * i, 0});
    for (int i = 1; i <= 6; ++i)
        pts.push_back({200, 10 * i});
    auto c = chain(pts);
    const elchain_point *f = nullptr, *l = nullptr;
    int16_t found = 0;
    find_straight_part(&c[1], &c.back(), &c[20], &f, &l, &found);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(f, &c[1]);
    EXPECT_EQ(l, &c[20]);  // up to the corner and no further

    // A zigzag of amplitude 10 has no straight stretch of m / 2.
    std::vector<std::pair<int, int>> zz;
    for (int i = 0; i <= 20; ++i)
        zz.push_back({10 * i, i % 2 ? 10 : 0});
    auto z = chain(zz);
    found = 1;
    find_straight_part(&z[1], &z.back(), &z.back(), &f, &l, &found);
    EXPECT_EQ(found, 0);
}

TEST_F(StraightRuns, FitLine)
{
    set_params(2.0, 8.0, 40.0);
    int16_t kind = 0;
    double a = 0.0, b = 0.0, dev = -1.0;
    // Vertical runs downwards: through its points, and a free fit of a run
    // with a bump that leaves the fitted line vertical.
    auto v = chain({{5, 100}, {5, 80}, {5, 60}, {5, 40}, {5, 20}, {5, 0}});
    ASSERT_EQ(elchain_fit_line(&v[1], &v[5], &kind, &a, &b, &dev), 0);
    EXPECT_EQ(kind, -2);
    EXPECT_EQ(a, 5.0);
    EXPECT_EQ(b, 0.0);
    auto bump = chain({{5, 100}, {5, 80}, {9, 50}, {5, 20}, {5, 0}});
    ASSERT_EQ(elchain_fit_line(&bump[1], &bump[4], &kind, &a, &b, &dev), 0);
    EXPECT_EQ(kind, -2);
    EXPECT_GT(a, 5.0);
    EXPECT_LT(a, 9.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_GT(dev, 0.0);
    // One straight line, walked towards smaller x.
    auto s = chain({{100, 50}, {80, 40}, {60, 30}, {40, 20}, {20, 10}});
    ASSERT_EQ(elchain_fit_line(&s[1], &s[4], &kind, &a, &b, &dev), 0);
    EXPECT_EQ(kind, -1);
    EXPECT_NEAR(b, 0.5, 1e-12);
    EXPECT_NEAR(a, 0.0, 1e-9);
    EXPECT_EQ(dev, 0.0);
    // A run of one record is the line through its segment.
    ASSERT_EQ(elchain_fit_line(&s[2], &s[2], &kind, &a, &b, &dev), 0);
    EXPECT_NEAR(b, 0.5, 1e-12);
    // A bent run: a free fit with a residual.
    auto bent = chain({{0, 0}, {10, 3}, {20, 5}, {30, 6}, {40, 6}, {50, 5}, {60, 3}, {70, 0}});
    ASSERT_EQ(elchain_fit_line(&bent[1], &bent[7], &kind, &a, &b, &dev), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_NEAR(b, 0.0, 1e-9);
    EXPECT_GT(dev, 0.0);
}

TEST_F(StraightRuns, DominantLine)
{
    set_params(2.0, 10.0, 40.0);
    int16_t code = -1;
    const elchain_point* hit = nullptr;
    // Six collinear segments of 10: 80 % of 60 is reached at the fifth.
    auto c = chain({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}});
    dominant_line_of_run(&c[1], &c[6], 60.0, &code, &hit);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(hit, &c[5]);
    // Vertical segments are keyed by their x.
    auto v = chain({{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 40}, {0, 50}});
    dominant_line_of_run(&v[1], &v[5], 50.0, &code, &hit);
    EXPECT_EQ(code, 1);
    // A staircase of 30 distinct lines stops after the 20th with no result;
    // L below 4 steps leaves it at 0.
    std::vector<std::pair<int, int>> st{{0, 0}};
    for (int i = 1; i <= 30; ++i)
        st.push_back({st.back().first + (i % 2 ? 10 : 0), st.back().second + (i % 2 ? 0 : 10)});
    auto s = chain(st);
    dominant_line_of_run(&s[1], &s[30], 39.0, &code, &hit);
    EXPECT_EQ(code, 0);
    // Long first and last segments.
    auto e = chain({{0, 0}, {50, 0}, {52, 2}, {54, 0}, {56, 2}, {58, 0}, {58, 50}});
    dominant_line_of_run(&e[1], &e[6], 100.0, &code, &hit);
    EXPECT_EQ(code, 3);
    auto e2 = chain({{0, 0}, {50, 0}, {52, 2}, {54, 0}, {56, 2}, {58, 0}, {60, 2}});
    dominant_line_of_run(&e2[1], &e2[6], 70.0, &code, &hit);
    EXPECT_EQ(code, 2);
}

TEST_F(StraightRuns, SectionAcceptance)
{
    set_params(2.0, 8.0, 40.0);
    int16_t v = -1;
    section_acceptable(0.0, 0.76 * 40.0, &v);
    EXPECT_EQ(v, 1);
    section_acceptable(0.0, 0.75 * 40.0, &v);
    EXPECT_EQ(v, 0);
    section_acceptable(1.0, 80.0, &v);  // (80 / 40) (1 - 1/2) = 1
    EXPECT_EQ(v, 1);
    set_params(2.0, 8.0, 0.0);
    section_acceptable(100.0, 1.0, &v);
    EXPECT_EQ(v, 1);
}

TEST_F(StraightRuns, ChordReachAndMoves)
{
    set_params(2.0, 8.0, 40.0);
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i <= 60; ++i)
        pts.push_back({10 * i, 0});
    auto c = chain(pts);
    int back = -1, forward = -1;
    // The chord from record 20 to 40: 20 records before it, 20 after, all
    // collinear.
    chord_extension_reach(&c[1], &c[60], &c[21], &c[40], &back, &forward);
    EXPECT_EQ(back, 20);
    EXPECT_EQ(forward, 20);
    // Records whose line through the far chord end passes the near end
    // farther than 2 t away stop the extension just before them (fewer than
    // 40 records: one by one).
    c[15].y = 20;   // 5 places before A: A lies about 16 from the line
    c[47].y = -30;  // 7 places after B
    chord_extension_reach(&c[1], &c[60], &c[21], &c[40], &back, &forward);
    EXPECT_EQ(back, 4);
    EXPECT_EQ(forward, 6);

    double L[4][4] = {}, A[4][4] = {};
    int16_t row = -1, col = -1, found = -1;
    L[0][0] = 100.0;
    chord_move_choice(L, A, 3, &row, &col, &found);
    EXPECT_EQ(found, 0);
    L[0][1] = 110.0;
    A[0][1] = 5.0;   // 0.5 per unit of length
    L[2][0] = 120.0;
    A[2][0] = 4.0;   // 0.2 per unit: chosen
    chord_move_choice(L, A, 3, &row, &col, &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 0);
    A[2][0] = 60.0;  // 3 per unit, 0.5 at best is still below t
    chord_move_choice(L, A, 3, &row, &col, &found);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 1);
    // Shortening: the most area removed per length removed, above t.
    double Ls[4][4] = {}, As[4][4] = {};
    Ls[0][0] = 100.0;
    As[0][0] = 50.0;
    Ls[0][1] = 90.0;
    As[0][1] = 10.0;  // 4 per unit
    Ls[1][0] = 95.0;
    As[1][0] = 45.0;  // 1 per unit: below t
    chord_move_choice(Ls, As, 0, &row, &col, &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(col, 1);
}

} // namespace
