// Boxes, nesting, chains and passes, areas and the contact search of the
// working contour set.
#include "hl_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tov;
using namespace hltest;

namespace {

void one_set(HlContourSet &s) {
    s.set_end[0] = s.set_end[1] = s.contour_count;
    s.mode_word = 2;
}

std::vector<std::vector<int>> passes(const HlContourSet &s) {
    std::vector<std::vector<int>> out;
    int from = 0;
    for (int p = 0; p < s.pass_count; ++p) {
        out.emplace_back(s.pass_list.begin() + from, s.pass_list.begin() + s.pass_end[p]);
        from = s.pass_end[p];
    }
    return out;
}

} // namespace

TEST(HlGrouping, NestingOfALetterWithTwoHoles) {
    HlContourSet s;
    add_rect(s, 0, 0, 100, 200);
    add_rect(s, 20, 20, 80, 90, false);
    add_rect(s, 20, 110, 80, 180, false);
    one_set(s);
    contour_set_boxes(s);
    int status = -1;
    contour_set_nesting(s, status);
    ASSERT_EQ(status, 0);
    const int count[3] = {0, 1, 1}, parent[3] = {0, 1, 1}, sense[3] = {1, -1, -1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.encl_count[k], count[k]);
        EXPECT_EQ(s.parent[k], parent[k]);
        EXPECT_EQ(s.sense[k], sense[k]);
        EXPECT_EQ(s.level[k], 1);
    }
}

TEST(HlGrouping, DeepNestingModulusAndLimit) {
    HlContourSet s;
    for (int k = 0; k < 4; ++k) add_rect(s, 10.f * k, 10.f * k, 100.f - 10.f * k, 100.f - 10.f * k);
    one_set(s);
    s.level_modulus = 2;
    contour_set_boxes(s);
    int status = -1;
    contour_set_nesting(s, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s.encl_count[3], 3);
    EXPECT_EQ(s.sense[3], -1);
    EXPECT_EQ(s.level[3], 2);
    EXPECT_EQ(s.parent[3], 3);

    // Thirty-one enclosing contours are one too many.
    s.reset();
    for (int k = 0; k < 32; ++k) add_rect(s, 2.f * k, 2.f * k, 200.f - 2.f * k, 200.f - 2.f * k);
    one_set(s);
    contour_set_boxes(s);
    contour_set_nesting(s, status);
    EXPECT_EQ(status, 1);
}

TEST(HlGrouping, CoincidentContoursFailNesting) {
    HlContourSet s;
    add_rect(s, 0, 0, 100, 100);
    add_rect(s, 0, 0, 100, 100);
    one_set(s);
    contour_set_boxes(s);
    int status = 0;
    contour_set_nesting(s, status);
    EXPECT_EQ(status, 1);
}

TEST(HlGrouping, ChainsAndPasses) {
    HlContourSet s;
    // One contour: no pass.
    add_rect(s, 0, 0, 10, 10);
    hl_form_chains_and_passes(s);
    EXPECT_EQ(s.chain_count, 1);
    EXPECT_EQ(s.pass_count, 0);
    // Two shapes side by side: two chains in one pass.
    s.reset();
    add_rect(s, 0, 0, 10, 10);
    add_rect(s, 2, 2, 8, 8, false);
    add_rect(s, 50, 0, 60, 10);
    hl_form_chains_and_passes(s);
    ASSERT_EQ(s.chain_count, 2);
    EXPECT_EQ(s.chain_end[0], 2);
    EXPECT_EQ(s.chain_disjoint[1], 0);
    EXPECT_EQ(passes(s), (std::vector<std::vector<int>>{{1, 2, 3}}));
    // Two overlapping circles: two chains, two passes.
    s.reset();
    add_circle(s, 0, 0, 100, 8);
    add_circle(s, 120, 0, 100, 8);
    hl_form_chains_and_passes(s);
    EXPECT_EQ(s.chain_count, 2);
    EXPECT_EQ(passes(s), (std::vector<std::vector<int>>{{1}, {2}}));
    // A square in the notch of an L, inside the L's box but outside it:
    // a disjoint chain that stays in the same pass.
    s.reset();
    add_polygon(s, {{0, 0}, {100, 0}, {100, 30}, {30, 30}, {30, 100}, {0, 100}});
    add_rect(s, 50, 50, 80, 80);
    hl_form_chains_and_passes(s);
    ASSERT_EQ(s.chain_count, 2);
    EXPECT_EQ(s.chain_disjoint[1], 1);
    EXPECT_EQ(passes(s), (std::vector<std::vector<int>>{{1, 2}}));
}

TEST(HlSearch, BoxesAndAreas) {
    HlContourSet s;
    add_rect(s, 0, 0, 10, 10);
    add_circle(s, 0, 0, 50, 2, 0);   // two half circles, counter-clockwise
    add_circle(s, 0, 0, 50, 8, 0);   // arcs of up to a quarter circle
    add_circle(s, 0, 0, -50, 8, 10); // clockwise
    one_set(s);
    contour_set_boxes(s);
    EXPECT_FLOAT_EQ(s.box[1].ymax, 50.f);
    EXPECT_FLOAT_EQ(s.box[1].ymin, -50.f);
    EXPECT_FLOAT_EQ(s.box[1].xmin, -50.f);
    hl_contour_areas(s);
    EXPECT_FLOAT_EQ(s.area[0], 200.f);
    const float circle2 = static_cast<float>(2 * std::acos(-1.0) * 2500);
    EXPECT_NEAR(s.area[2], circle2, circle2 * 1e-5);
    EXPECT_NEAR(s.area[3], -circle2, circle2 * 1e-5);
}

TEST(HlSearch, TwoOverlappingSquares) {
    HlContourSet s;
    add_rect(s, 0, 0, 100, 100);
    add_rect(s, 50, 50, 150, 150);
    s.set_end[0] = 1;
    s.set_end[1] = 2;
    s.mode_word = 0;
    contour_set_boxes(s);
    int status = -1;
    hl_find_intersections(s, 1, 3, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(s.entry_count, 6);
    int crossings = 0;
    for (int e = 0; e < s.entry_count; ++e) {
        if (s.entry_kind[e] != 1) continue;
        ++crossings;
        const float x = s.entry[0][e].x, y = s.entry[0][e].y;
        EXPECT_TRUE((x == 100.f && y == 50.f) || (x == 50.f && y == 100.f));
        EXPECT_EQ(s.entry[0][e].contour, 1);
        EXPECT_EQ(s.entry[1][e].contour, 2);
    }
    EXPECT_EQ(crossings, 2);
    // Each contact's entry and exit share an id; the crossing has its own.
    std::vector<int> ids(s.entry_id.begin(), s.entry_id.begin() + 6);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 1, 3, 4, 3}));

    // Disjoint sets: no entries; an empty set 2: nothing searched.
    s.reset();
    add_rect(s, 0, 0, 100, 100);
    add_rect(s, 110, 0, 200, 100);
    s.set_end[0] = 1;
    s.set_end[1] = 2;
    s.mode_word = 0;
    contour_set_boxes(s);
    hl_find_intersections(s, 1, 3, status);
    EXPECT_EQ(s.entry_count, 0);
    s.mode_word = 2;
    hl_find_intersections(s, 1, 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.entry_count, 0);
}
