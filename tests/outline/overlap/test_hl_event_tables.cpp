// Event tables of the overlap removal: ordering, side classification, runs,
// gap and relation queries, point directions and result tracing.
#include <gtest/gtest.h>

#include "hl_test_combination.h"
#include "hl_test_shapes.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

using namespace tov;

namespace {

void load_tables(const HlContourSet &cs, HlEventTables &t, int mode) {
    int st = 0;
    hl_fill_event_tables(cs, t, mode, st);
    EXPECT_EQ(st, 0);
}

// Set 1 and set 2 prepared up to the contact search.
std::unique_ptr<HlContourSet> prepared(void (*fill)(HlContourSet &, int &)) {
    auto cs = std::make_unique<HlContourSet>();
    int set1_end = 0;
    fill(*cs, set1_end);
    int st = 0;
    hltest::prepare_sets(*cs, set1_end, st);
    EXPECT_EQ(st, 0);
    return cs;
}

void two_squares(HlContourSet &s, int &end1) {
    hltest::add_rect(s, 0, 0, 100, 100);
    end1 = 1;
    hltest::add_rect(s, 50, 50, 150, 150);
}

} // namespace

TEST(HlEventTables, OrderAlongTheOutlineFollowsSegmentAndPosition) {
    auto cs = prepared(two_squares);
    auto t = std::make_unique<HlEventTables>();
    load_tables(*cs, *t, 3);
    ASSERT_GT(t->count, 0);
    for (int s = 1; s <= 2; ++s) {
        for (int P = 2; P <= t->count; ++P) {
            const int a = t->order(s, P - 1), b = t->order(s, P);
            const bool ok = t->seg_point(s, a) < t->seg_point(s, b) ||
                            (t->seg_point(s, a) == t->seg_point(s, b) &&
                             t->offset(s, a) <= t->offset(s, b) + 1e-4f);
            EXPECT_TRUE(ok) << "side " << s << " position " << P;
        }
    }
}

// An entry whose event or contour is out of range fails the tables: the
// entries before it are written on both sides, the failing one on side 1
// only where its side 2 alone is out of range, and the event count is that
// of the entries before it.
TEST(HlEventTables, BadEntryEndsTheTablesAfterTheEntriesBeforeIt) {
    struct Case {
        const char *name;
        bool bad_event;
        int bad_side; // 0 or 1 (the set's entry sides), -1 none
        bool side1_written;
    };
    const Case cases[] = {
        {"event out of range", true, -1, false},
        {"side 1 contour out of range", false, 0, false},
        {"side 2 contour out of range", false, 1, true},
    };
    auto cs = prepared(two_squares);
    ASSERT_GE(cs->entry_count, 2);
    const int id1 = cs->entry_id[0], id2 = cs->entry_id[1];
    const int c1 = cs->entry[0][1].contour, c2 = cs->entry[1][1].contour;
    for (const Case &k : cases) {
        if (k.bad_event) cs->entry_id[1] = HlEventTables::kMaxEvents + 1;
        if (k.bad_side >= 0) cs->entry[k.bad_side][1].contour = cs->contour_count + 1;
        auto t = std::make_unique<HlEventTables>();
        for (int s = 0; s < 2; ++s) std::fill(t->side[s].contour.begin(), t->side[s].contour.end(), -7);
        int st = 0;
        hl_fill_event_tables(*cs, *t, 3, st);
        EXPECT_EQ(st, 1) << k.name;
        EXPECT_EQ(t->event_count, id1) << k.name;
        for (int s = 1; s <= 2; ++s) {
            EXPECT_EQ(t->contour(s, 1), cs->entry[s - 1][0].contour) << k.name;
            EXPECT_EQ(t->event(s, 1), id1) << k.name;
        }
        EXPECT_EQ(t->contour(1, 2), k.side1_written ? c1 : -7) << k.name;
        EXPECT_EQ(t->contour(2, 2), -7) << k.name;
        cs->entry_id[1] = id2;
        cs->entry[0][1].contour = c1;
        cs->entry[1][1].contour = c2;
    }
}

// The same stop where the failing entry comes after a run of good ones (four
// and more): the event count is the largest event of all the entries before
// it, and every one of them is written on both sides.
TEST(HlEventTables, BadEntryAfterManyGoodOnesKeepsTheirEventsAndColumns) {
    auto cs = prepared(two_squares);
    ASSERT_GE(cs->entry_count, 6);
    for (int bad = 4; bad < cs->entry_count; ++bad) {
        for (int bad_side = 0; bad_side < 2; ++bad_side) {
            const int kept = cs->entry[bad_side][bad].contour;
            cs->entry[bad_side][bad].contour = 0;
            auto t = std::make_unique<HlEventTables>();
            for (int s = 0; s < 2; ++s)
                std::fill(t->side[s].contour.begin(), t->side[s].contour.end(), -7);
            int st = 0;
            hl_fill_event_tables(*cs, *t, 3, st);
            EXPECT_EQ(st, 1) << bad;
            EXPECT_EQ(t->event_count, *std::max_element(cs->entry_id.begin(), cs->entry_id.begin() + bad))
                << bad;
            for (int s = 1; s <= 2; ++s)
                for (int e = 1; e <= bad; ++e) {
                    EXPECT_EQ(t->contour(s, e), cs->entry[s - 1][e - 1].contour) << bad << " " << e;
                    EXPECT_EQ(t->event(s, e), cs->entry_id[e - 1]) << bad << " " << e;
                }
            EXPECT_EQ(t->contour(1, bad + 1), bad_side == 1 ? cs->entry[0][bad].contour : -7) << bad;
            EXPECT_EQ(t->contour(2, bad + 1), -7) << bad;
            cs->entry[bad_side][bad].contour = kept;
        }
    }
}

// Two clean crossings (begin 10, crossing 1, end 11) on one segment of
// contour 1: where their bands overlap, the ordering interleaves their
// entries and then lays them out one crossing after the other; crossings
// apart keep the order by position, and so do entries of other kinds.
TEST(HlEventTables, CloseCrossingsAreLaidOutOneAfterTheOther) {
    struct Case {
        const char *name;
        int kinds[6];
        float offsets[6];
        int order[6];
    };
    const Case cases[] = {
        {"bands overlap", {10, 1, 11, 10, 1, 11}, {1.0f, 1.5f, 2.0f, 1.2f, 1.7f, 2.2f},
         {1, 2, 3, 4, 5, 6}},
        {"crossings apart", {10, 1, 11, 10, 1, 11}, {1.0f, 1.5f, 2.0f, 3.0f, 3.5f, 4.0f},
         {1, 2, 3, 4, 5, 6}},
        {"second crossing first", {10, 1, 11, 10, 1, 11}, {3.0f, 3.5f, 4.0f, 1.0f, 1.5f, 2.0f},
         {4, 5, 6, 1, 2, 3}},
        {"no clean crossing", {15, 1, 16, 15, 1, 16}, {1.0f, 1.5f, 2.0f, 1.2f, 1.7f, 2.2f},
         {1, 4, 2, 5, 3, 6}},
    };
    for (const Case &k : cases) {
        auto t = std::make_unique<HlEventTables>();
        t->count = 6;
        for (int e = 1; e <= 6; ++e) {
            t->kind(1, e) = k.kinds[e - 1];
            t->side[0].contour[e - 1] = 1;
            t->side[0].seg_point[e - 1] = 1;
            t->side[0].offset[e - 1] = k.offsets[e - 1];
        }
        order_events_along_outline(*t, 1);
        for (int P = 1; P <= 6; ++P) EXPECT_EQ(t->order(1, P), k.order[P - 1]) << k.name << " " << P;
    }
}

TEST(HlEventTables, ClassifiedCrossingsOfTwoSquares) {
    auto cs = prepared(two_squares);
    auto t = std::make_unique<HlEventTables>();
    load_tables(*cs, *t, 3);
    classify_event_sides(*cs, *t);
    // Every line end is decided (no tangent contact here); the two ends of one
    // clean crossing lie on opposite sides of the other contour, and the two
    // crossings of a side enter and leave it.
    int signs[2][2] = {{0, 0}, {0, 0}};
    for (int s = 1; s <= 2; ++s) {
        int lines = 0;
        for (int e = 1; e <= t->count; ++e) {
            const int k = std::abs(t->kind(s, e));
            if (k == 1) continue;
            EXPECT_NE(t->cls(s, e) % 10, 0);
            EXPECT_LE(std::abs(t->cls(s, e)), 3);
            if (k == 10) {
                const int end = t->order(s, t->event_pos(s, 2, t->event(s, e)));
                EXPECT_LT(t->cls(s, e) * t->cls(s, end), 0);
                // The two ends of a crossing keep one sign (a line of flag 1).
                EXPECT_GT(static_cast<long>(t->kind(s, e)) * t->kind(s, end), 0);
                if (lines < 2) signs[s - 1][lines] = t->cls(s, e) > 0 ? 1 : -1;
                ++lines;
            }
        }
        EXPECT_EQ(lines, 2);
        EXPECT_EQ(signs[s - 1][0], -signs[s - 1][1]);
    }
}

TEST(HlEventTables, RunsOfTwoSquaresAndTheirGapSides) {
    auto cs = prepared(two_squares);
    auto t = std::make_unique<HlEventTables>();
    load_tables(*cs, *t, 3);
    classify_event_sides(*cs, *t);
    auto runs = std::make_unique<HlRunList>();
    int st = 0;
    build_contour_runs(*cs, *t, *runs, st);
    ASSERT_EQ(st, 0);
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(runs->count[s - 1], 2);
        EXPECT_EQ(runs->nested_runs[s - 1], 0);
        EXPECT_EQ(runs->run_first[s - 1], 1);
        EXPECT_EQ(runs->run_last[s - 1], 2);
        for (int k = 1; k <= 2; ++k) {
            EXPECT_GT(runs->event(s, k), 0);
            EXPECT_EQ(runs->opens(s, k), 1);
            EXPECT_EQ(runs->closes(s, k), 1);
        }
        // Outer runs: the answer is the sign of the previous run's end class.
        int g1 = 0, g2 = 0;
        run_gap_side(*cs, *t, *runs, s, 1, g1);
        run_gap_side(*cs, *t, *runs, s, 2, g2);
        EXPECT_EQ(g1, -g2);
    }
}

TEST(HlEventTables, RunsReportBadNestingAndWrapOverTheClosingPoint) {
    auto cs = std::make_unique<HlContourSet>();
    hltest::add_rect(*cs, 0, 0, 100, 100);
    hltest::add_rect(*cs, 50, 50, 150, 150);
    cs->set_end[0] = 1;
    cs->set_end[1] = 2;
    auto t = std::make_unique<HlEventTables>();
    t->clear(2);
    // Side 1, contour 1: event 1 begins at position 3 and ends at position 1
    // (over the closing point), event 2 lies between.
    auto put = [&](int e, int kind, int ev, int P) {
        for (int s = 1; s <= 2; ++s) {
            t->side[s - 1].kind[e - 1] = kind;
            t->side[s - 1].event[e - 1] = ev;
            t->side[s - 1].contour[e - 1] = s;
            t->order(s, P) = e;
            t->event_pos(s, (kind == 11 || kind == 16) ? 2 : 1, ev) = P;
        }
    };
    t->count = 4;
    t->event_count = 2;
    put(1, 11, 1, 1);
    put(2, 10, 2, 2);
    put(3, 11, 2, 3);
    put(4, 10, 1, 4);
    t->first_pos[0] = t->first_pos[1] = 1;
    t->last_pos[0] = t->last_pos[1] = 4;
    auto runs = std::make_unique<HlRunList>();
    int st = 0;
    build_contour_runs(*cs, *t, *runs, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(runs->count[0], 2);
    EXPECT_EQ(runs->event(1, 1), 2); // the walk starts after the wrapped end
    EXPECT_EQ(runs->event(1, 2), 1);
    // A second nested begin inside one outer run: status 1.
    put(1, 10, 1, 1);
    put(2, 10, 2, 2);
    put(3, 10, 3, 3);
    put(4, 10, 4, 4);
    t->count = 8;
    t->event_count = 4;
    put(5, 11, 4, 5);
    put(6, 11, 3, 6);
    put(7, 11, 2, 7);
    put(8, 11, 1, 8);
    t->last_pos[0] = t->last_pos[1] = 8;
    build_contour_runs(*cs, *t, *runs, st);
    EXPECT_EQ(st, 1);
}

TEST(HlEventTables, AWrappedContourLeavesTheRunsBeforeItAsTheyWere) {
    // Side 1 holds two contours and side 2 none. Contour 1: event 2 nested
    // in event 1, so its last run does not close. Contour 2: event 4 ends
    // at position 6 and begins at 8 (over the closing point); read from its
    // first position, the end of event 4 would take the run before it for
    // the contour's first.
    auto cs = std::make_unique<HlContourSet>();
    hltest::add_rect(*cs, 0, 0, 100, 100);
    hltest::add_rect(*cs, 200, 0, 300, 100);
    hltest::add_rect(*cs, 50, 50, 150, 150);
    cs->set_end[0] = 2;
    cs->set_end[1] = 3;
    auto t = std::make_unique<HlEventTables>();
    t->clear(3);
    auto put = [&](int P, int kind, int ev, int c) {
        HlEventTables::Side &S = t->side[0];
        S.kind[P - 1] = kind;
        S.event[P - 1] = ev;
        S.contour[P - 1] = c;
        t->order(1, P) = P;
        t->event_pos(1, kind == 11 ? 2 : 1, ev) = P;
    };
    const int kinds[] = {10, 10, 11, 11, 10, 11, 11, 10}, events[] = {1, 2, 2, 1, 3, 4, 3, 4};
    for (int P = 1; P <= 8; ++P) put(P, kinds[P - 1], events[P - 1], P <= 4 ? 1 : 2);
    t->count = 8;
    t->event_count = 4;
    t->first_pos[0] = 1;
    t->last_pos[0] = 4;
    t->first_pos[1] = 5;
    t->last_pos[1] = 8;
    auto runs = std::make_unique<HlRunList>();
    int st = 0;
    build_contour_runs(*cs, *t, *runs, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(runs->count[0], 4);
    EXPECT_EQ(runs->nested_runs[0], 2);
    const int event[] = {-1, -2, -4, -3}, closes[] = {1, 0, 0, 1};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(runs->event(1, k), event[k - 1]) << k;
        EXPECT_EQ(runs->closes(1, k), closes[k - 1]) << k;
    }
    EXPECT_EQ(runs->run_first[1], 3);
    EXPECT_EQ(runs->run_last[1], 4);
}

TEST(HlEventTables, PointDirections) {
    auto cs = std::make_unique<HlContourSet>();
    hltest::add_polygon(*cs, {{0, 0}, {100, 0}, {100, 0.01f}, {100, 100}, {0, 100}});
    hltest::add_polygon(*cs, {{0, 0}, {0.01f, 0}, {0.02f, 0.01f}});
    hltest::add_circle(*cs, 0, 0, 100, 4);
    float dx[2], dy[2];
    int st = 0;
    hl_point_directions(*cs, 1, 2, dx, dy, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(dx[0], 1.f, 1e-6f); // into (100,0): along +x
    EXPECT_NEAR(dy[1], 1.f, 1e-6f); // out: the coincident point is passed over
    hl_point_directions(*cs, 2, cs->contour_first(2), dx, dy, st);
    EXPECT_EQ(st, 1);
    hl_point_directions(*cs, 2, 1, dx, dy, st); // not a point of contour 2
    EXPECT_EQ(st, 1);
    // Circle point (100,0): into it along the arc upwards, out of it upwards.
    const int p = cs->contour_first(3);
    hl_point_directions(*cs, 3, p, dx, dy, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(dx[0], 0.f, 1e-5f);
    EXPECT_NEAR(dy[0], 1.f, 1e-5f);
    EXPECT_NEAR(dy[1], 1.f, 1e-5f);
}

// The threshold test of the length along a contour gives what the whole
// length compared with the limit gives: within a segment, across segments,
// the long way round, and where a point of the contour is no number (the
// length then none either, which reaches no limit).
TEST(HlEventTables, LengthReachesLimitAsTheWholeLength) {
    // A square of side 100 through 40 points, 10 units apart (segment k
    // starts at point k).
    std::vector<std::pair<float, float>> pts;
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 10; ++k) {
            const float u = 10.f * static_cast<float>(k);
            const float xy[4][2] = {{u, 0.f}, {100.f, u}, {100.f - u, 100.f}, {0.f, 100.f - u}};
            pts.emplace_back(xy[side][0], xy[side][1]);
        }
    auto cs = std::make_unique<HlContourSet>();
    hltest::add_polygon(*cs, pts);
    auto t = std::make_unique<HlEventTables>();
    t->clear(1);
    // Entries on contour 1: segment, offset along it, and the point there.
    const struct {
        int seg;
        float off, x, y;
    } entries[] = {{1, 1.f, 1.f, 0.f}, {1, 1.03f, 1.03f, 0.f}, {22, 5.f, 85.f, 100.f},
                   {40, 9.98f, 0.f, 0.02f}};
    t->count = 4;
    for (int e = 1; e <= 4; ++e) {
        HlEventTables::Side &S = t->side[0];
        S.contour[e - 1] = 1;
        S.seg_point[e - 1] = entries[e - 1].seg;
        S.offset[e - 1] = entries[e - 1].off;
        S.x[e - 1] = entries[e - 1].x;
        S.y[e - 1] = entries[e - 1].y;
        t->order(1, e) = e;
    }
    const float limits[] = {0.02f, 0.05f, 0.5f, 100.f, 224.f, 225.f, 1000.f};
    for (int round = 0; round < 2; ++round) {
        // The second round with a corner that is no number, on the way of
        // the walks that go round.
        if (round == 1) cs->x[29] = std::nanf("");
        EXPECT_EQ(hl_contour_points_finite(*cs, 1), round == 0);
        // What the calls find of the contour's points, kept from call to call.
        int finite = -1;
        for (int from = 1; from <= 4; ++from)
            for (int to = 1; to <= 4; ++to)
                for (float limit : limits)
                    EXPECT_EQ(isect_arc_length_reaches(*cs, *t, 1, from, to, limit, finite),
                              isect_arc_length(*cs, *t, 1, from, to) >= limit)
                        << "round " << round << " from " << from << " to " << to << " limit "
                        << limit;
        EXPECT_EQ(finite, round == 0 ? 1 : 0);
    }
}

TEST(HlEventTables, GapsLengthsNeighboursAndNesting) {
    auto cs = std::make_unique<HlContourSet>();
    hltest::add_rect(*cs, 0, 0, 100, 100);
    hltest::add_rect(*cs, 0, 0, 100, 100);
    cs->set_end[0] = 1;
    cs->set_end[1] = 2;
    auto t = std::make_unique<HlEventTables>();
    t->clear(2);
    // Side 1 entries on the bottom edge of contour 1: event 1 spans 10..20,
    // event 2 spans 20.1..30 (gap 0.1), event 3 spans 30.25..40 (gap 0.25).
    const float spans[3][2] = {{10, 20}, {20.1f, 30}, {30.25f, 40}};
    t->count = 6;
    t->event_count = 3;
    for (int n = 1; n <= 3; ++n) {
        for (int q = 1; q <= 2; ++q) {
            const int e = 2 * (n - 1) + q;
            HlEventTables::Side &S = t->side[0];
            S.kind[e - 1] = q == 1 ? 15 : 16;
            S.event[e - 1] = n;
            S.contour[e - 1] = 1;
            S.seg_point[e - 1] = 1;
            S.offset[e - 1] = spans[n - 1][q - 1];
            S.x[e - 1] = spans[n - 1][q - 1];
            S.y[e - 1] = 0;
            t->order(1, e) = e;
            t->event_pos(1, q, n) = e;
        }
    }
    int r = 0;
    stretch_gap_test(*cs, *t, 2, 1, 1, 1, r); // begins of 2 and 1
    EXPECT_EQ(r, 1);
    stretch_gap_test(*cs, *t, 1, 2, 1, 2, r); // end of 1 to end of 2
    EXPECT_EQ(r, 1);
    EXPECT_NEAR(isect_arc_length(*cs, *t, 1, 2, 3), 0.1f, 1e-4f);
    EXPECT_NEAR(isect_arc_length(*cs, *t, 1, 4, 5), 0.25f, 1e-4f);
    // Across the segment end: rest of segment 1 plus the offset on segment 2.
    t->side[0].seg_point[5] = 2;
    t->side[0].offset[5] = 7;
    EXPECT_NEAR(isect_arc_length(*cs, *t, 1, 5, 6), 69.75f + 7.f, 1e-3f);

    auto runs = std::make_unique<HlRunList>();
    runs->count[0] = 3;
    const int seq[3] = {5, -7, -9}, flags[3] = {1, 1, 0};
    for (int k = 0; k < 3; ++k) {
        runs->run_event[0][k] = seq[k];
        runs->run_opens[0][k] = flags[k];
    }
    pair_list_neighbour(*runs, 7, 9, 1, r);
    EXPECT_EQ(r, 1);
    pair_list_neighbour(*runs, 9, 7, 1, r);
    EXPECT_EQ(r, 2);
    pair_list_neighbour(*runs, 5, 7, 1, r);
    EXPECT_EQ(r, 0);
    runs->run_opens[0][1] = 0;
    pair_list_neighbour(*runs, 7, 5, 1, r); // element 1 is no negated event
    EXPECT_EQ(r, 0);

    cs->parent[0] = 0;
    cs->parent[1] = 1;
    cs->contour_count = 3;
    cs->parent[2] = 2;
    int rel = 0;
    contour_nesting_relation(*cs, 3, 1, rel);
    EXPECT_EQ(rel, 2);
    contour_nesting_relation(*cs, 1, 3, rel);
    EXPECT_EQ(rel, 1);
    cs->parent[2] = 0;
    contour_nesting_relation(*cs, 3, 1, rel);
    EXPECT_EQ(rel, 0);
}

TEST(HlEventTables, ContourPointRelationInModeZero) {
    auto t = std::make_unique<HlEventTables>();
    auto runs = std::make_unique<HlRunList>();
    // Entries 1 and 2 of event 1 (kinds 31 and 33, forward), offsets 5 and 9.
    HlEventTables::Side &S = t->side[0];
    S.kind[0] = 31;
    S.kind[1] = 33;
    S.event[0] = S.event[1] = 1;
    S.offset[0] = 5;
    S.offset[1] = 9;
    t->event_pos(1, 1, 1) = 1;
    t->event_pos(1, 2, 1) = 2;
    int r = -1;
    contour_point_relation(*t, *runs, 1, 2, 1, 0, r);
    EXPECT_EQ(r, 0); // e2 ahead: positions rise, offsets rise
    S.kind[0] = -31;
    contour_point_relation(*t, *runs, 1, 2, 1, 0, r);
    EXPECT_EQ(r, 2); // walking backwards, e2 lies behind
    // Different events that are no neighbours: decided by the offsets.
    S.event[1] = 2;
    S.kind[0] = 31;
    S.offset[1] = 3;
    contour_point_relation(*t, *runs, 1, 2, 1, 0, r);
    EXPECT_EQ(r, 2);
    S.offset[1] = 8;
    contour_point_relation(*t, *runs, 1, 2, 1, 0, r);
    EXPECT_EQ(r, 0);
    // Mode not 0: a kind of magnitude 30 gives 0.
    S.kind[1] = -30;
    contour_point_relation(*t, *runs, 1, 2, 1, 1, r);
    EXPECT_EQ(r, 0);
}

TEST(HlEventTables, MarksKeepTheirSignAndTracesAlternateSides) {
    auto t = std::make_unique<HlEventTables>();
    // Two events (1 and 2) on contour 1 (side 1) and contour 2 (side 2), both
    // chosen (kinds 21), forward on both sides: one result contour 1, 2.
    t->count = 2;
    t->event_count = 2;
    for (int s = 1; s <= 2; ++s) {
        for (int e = 1; e <= 2; ++e) {
            t->side[s - 1].kind[e - 1] = 21;
            t->side[s - 1].event[e - 1] = e;
            t->side[s - 1].contour[e - 1] = s;
            t->order(s, e) = e;
            t->event_pos(s, 1, e) = e;
            t->event_pos(s, 2, e) = e;
        }
    }
    t->first_pos[0] = t->first_pos[1] = 1;
    t->last_pos[0] = t->last_pos[1] = 2;
    t->side[1].kind[1] = -7;
    mark_crossing_parts(*t, 2, 7, 8, 1);
    EXPECT_EQ(t->kind(1, 2), 8);  // side 1: begin then end at the same entry
    EXPECT_EQ(t->kind(2, 2), -8); // negative stays negative
    for (int s = 1; s <= 2; ++s) t->side[s - 1].kind[1] = 21;
    HlTraceResult res;
    int st = 0;
    trace_result_contours(*t, res, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(res.contour_end.size(), 1u);
    EXPECT_EQ(res.events, (std::vector<int>{1, 2}));
    EXPECT_EQ(t->kind(1, 1), 31);
    // Tracing again meets traced entries only: nothing more is found.
    trace_result_contours(*t, res, st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(res.events.empty());
    // A walk that reaches an already traced entry fails.
    t->side[0].kind[0] = 21;
    t->side[1].kind[1] = 31;
    trace_result_contours(*t, res, st);
    EXPECT_EQ(st, 1);
}

namespace {

void square_in_square(HlContourSet &s, int &end1) {
    hltest::add_rect(s, 0, 0, 100, 100);
    end1 = 1;
    hltest::add_rect(s, -50, -50, 200, 200);
}

void one_square(HlContourSet &s, int &end1) {
    hltest::add_rect(s, 0, 0, 100, 100);
    hltest::add_rect(s, 20, 20, 80, 80, false);
    end1 = 2;
}

} // namespace

TEST(HlEventTables, WholeContoursByModeAndContainer) {
    // A set-1 contour inside an outer set-2 contour, both outermost: listed
    // with modes 0 and 2, not with 1 and 3; the container is its partner.
    const bool inner_listed[4] = {true, false, true, false};
    const bool outer_listed[4] = {false, false, true, true};
    for (int mode = 0; mode < 4; ++mode) {
        auto cs = prepared(square_in_square);
        auto t = std::make_unique<HlEventTables>();
        load_tables(*cs, *t, mode);
        ASSERT_EQ(t->count, 0);
        auto runs = std::make_unique<HlRunList>();
        int st = 0;
        build_contour_runs(*cs, *t, *runs, st);
        std::vector<int> res;
        select_result_contours(*cs, *t, *runs, res, st);
        ASSERT_EQ(st, 0);
        const bool has1 = std::find(res.begin(), res.end(), 1) != res.end();
        const bool has2 = std::find(res.begin(), res.end(), 2) != res.end();
        EXPECT_EQ(has1, inner_listed[mode]) << "mode " << mode;
        EXPECT_EQ(has2, outer_listed[mode]) << "mode " << mode;
        EXPECT_EQ(t->partner[0], 2);
        EXPECT_EQ(t->partner[1], 0);
    }
    // An empty side 2: every side-1 contour with mode 3, none with mode 0.
    for (int mode : {0, 3}) {
        auto cs = prepared(one_square);
        auto t = std::make_unique<HlEventTables>();
        load_tables(*cs, *t, mode);
        auto runs = std::make_unique<HlRunList>();
        int st = 0;
        build_contour_runs(*cs, *t, *runs, st);
        std::vector<int> res;
        select_result_contours(*cs, *t, *runs, res, st);
        EXPECT_EQ(res.size(), mode == 3 ? 2u : 0u);
    }
}

TEST(HlEventTables, ContourInANegativeStateHidesItsEvents) {
    auto cs = prepared(two_squares);
    auto t = std::make_unique<HlEventTables>();
    load_tables(*cs, *t, 3);
    classify_event_sides(*cs, *t);
    auto runs = std::make_unique<HlRunList>();
    int st = 0;
    build_contour_runs(*cs, *t, *runs, st);
    ASSERT_EQ(st, 0);
    t->state[0] = -2;
    resolve_nested_runs(*cs, *t, *runs);
    for (int e = 1; e <= t->count; ++e) {
        const int k = std::abs(t->kind(1, e));
        EXPECT_TRUE(k == 7 || k == 8 || k == 1) << e;
    }
    // A contour in state -2 is never listed whole.
    std::vector<int> res;
    select_result_contours(*cs, *t, *runs, res, st);
    EXPECT_EQ(std::count(res.begin(), res.end(), 1), 0);
}

TEST(HlEventTables, CrossingsOfTwoSquaresTraceIntoOneContourPerMode) {
    // Union and intersection give one traced contour through both crossings;
    // the differences each one as well (the walk direction differs).
    for (int mode = 0; mode < 4; ++mode) {
        auto cs = prepared(two_squares);
        auto t = std::make_unique<HlEventTables>();
        load_tables(*cs, *t, mode);
        classify_event_sides(*cs, *t);
        auto runs = std::make_unique<HlRunList>();
        int st = 0;
        build_contour_runs(*cs, *t, *runs, st);
        ASSERT_EQ(st, 0);
        resolve_shared_events(*cs, *t, *runs, st);
        ASSERT_EQ(st, 0);
        resolve_nested_runs(*cs, *t, *runs);
        std::vector<int> flags;
        flag_shared_lines(*t, flags);
        order_shared_line_pairs(*cs, *t, *runs, flags);
        assign_shared_line_kinds(*cs, *t, flags);
        EXPECT_EQ(t->state[0], 2);
        EXPECT_EQ(t->state[1], 2);
        HlTraceResult res;
        trace_result_contours(*t, res, st);
        ASSERT_EQ(st, 0) << "mode " << mode;
        ASSERT_EQ(res.contour_end.size(), 1u) << "mode " << mode;
        EXPECT_EQ(res.events.size(), 2u);
        // Both crossing entries were traced on both sides.
        for (int s = 1; s <= 2; ++s)
            for (int e = 1; e <= t->count; ++e)
                if (std::abs(t->kind(s, e)) >= 20) {
                    EXPECT_GE(std::abs(t->kind(s, e)), 30);
                }
        std::vector<int> whole;
        select_result_contours(*cs, *t, *runs, whole, st);
        EXPECT_TRUE(whole.empty());
    }
}

TEST(HlEventTables, PieceTestPoints) {
    auto cs = prepared(two_squares);
    auto t = std::make_unique<HlEventTables>();
    load_tables(*cs, *t, 3);
    classify_event_sides(*cs, *t);
    auto runs = std::make_unique<HlRunList>();
    int st = 0;
    build_contour_runs(*cs, *t, *runs, st);
    resolve_nested_runs(*cs, *t, *runs);
    std::vector<int> flags;
    flag_shared_lines(*t, flags);
    assign_shared_line_kinds(*cs, *t, flags);
    HlTraceResult res;
    trace_result_contours(*t, res, st);
    ASSERT_EQ(st, 0);
    // The union's piece: its test point lies on the outline of set 2's
    // square, outside set 1's square.
    float x = 0, y = 0;
    hl_piece_test_point(*cs, *t, *runs, res, {}, 1, x, y);
    int loc2 = 9, loc1 = 9;
    locate_point_in_contour(*cs, x, y, 2, loc2);
    locate_point_in_contour(*cs, x, y, 1, loc1);
    EXPECT_EQ(loc2, 0) << x << " " << y;
    EXPECT_EQ(loc1, 1) << x << " " << y;
    // A whole contour: the midpoint of its last segment, (100,100) to (0,100).
    hl_piece_test_point(*cs, *t, *runs, res, {1}, 2, x, y);
    EXPECT_FLOAT_EQ(x, 50.f);
    EXPECT_FLOAT_EQ(y, 100.f);
}

TEST(HlEventTables, ReorderedLinePairTakesThePairsPositions) {
    auto t = std::make_unique<HlEventTables>();
    auto runs = std::make_unique<HlRunList>();
    // Lines 1 and 2 (shared stretches) at positions 2,3 and 4,1 of side 1
    // (line 2 wraps); the pair is swapped (choice 2).
    const int pos[2][2] = {{2, 3}, {4, 1}};
    t->count = 4;
    t->event_count = 2;
    for (int l = 1; l <= 2; ++l)
        for (int q = 1; q <= 2; ++q) {
            const int e = 2 * (l - 1) + q;
            t->side[0].kind[e - 1] = q == 1 ? -15 : 16;
            t->side[0].event[e - 1] = l;
            t->order(1, pos[l - 1][q - 1]) = e;
            t->event_pos(1, q, l) = pos[l - 1][q - 1];
        }
    runs->count[0] = 2;
    runs->run_event[0][0] = -1;
    runs->run_event[0][1] = -2;
    reorder_line_pair(*t, *runs, 1, 1, 2);
    // From position 2 on, cyclically: line 2's ends, then line 1's.
    EXPECT_EQ(t->event_pos(1, 1, 2), 2);
    EXPECT_EQ(t->event_pos(1, 2, 2), 3);
    EXPECT_EQ(t->event_pos(1, 1, 1), 4);
    EXPECT_EQ(t->event_pos(1, 2, 1), 1);
    EXPECT_EQ(t->order(1, 2), 3);
    EXPECT_EQ(t->order(1, 3), 4);
    EXPECT_EQ(t->order(1, 4), 1);
    EXPECT_EQ(t->order(1, 1), 2);
}

namespace {

void same_square_twice(HlContourSet &s, int &end1) {
    hltest::add_rect(s, 0, 0, 100, 100);
    end1 = 1;
    hltest::add_rect(s, 0, 0, 100, 100);
}

void rect_on_rect(HlContourSet &s, int &end1) {
    // The shared stretch runs over two segments of the lower rectangle.
    hltest::add_polygon(s, {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {0, 50}});
    end1 = 1;
    hltest::add_rect(s, 20, 50, 80, 100);
}

} // namespace

TEST(HlEventTables, CommonStretches) {
    // Crossing squares: no shared stretch, nothing changes.
    {
        auto cs = prepared(two_squares);
        auto t = std::make_unique<HlEventTables>();
        load_tables(*cs, *t, 3);
        std::vector<int> before(t->side[0].kind.begin(), t->side[0].kind.begin() + t->count);
        int st = 0;
        merge_common_stretches(*cs, *t, 1, 2, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(std::vector<int>(t->side[0].kind.begin(), t->side[0].kind.begin() + t->count), before);
    }
    // The same square twice: the stretches close into a loop; with equal
    // senses in union mode contour 1 stands for both.
    {
        auto cs = prepared(same_square_twice);
        auto t = std::make_unique<HlEventTables>();
        load_tables(*cs, *t, 3);
        ASSERT_GT(t->count, 0);
        int st = 0;
        merge_common_stretches(*cs, *t, 1, 2, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(t->state[0], -1);
        EXPECT_EQ(t->partner[0], 2);
        EXPECT_EQ(t->state[1], -2);
        for (int e = 1; e <= t->count; ++e) {
            const int k = t->kind(1, e);
            EXPECT_TRUE(k == 0 || k == 5) << e << " " << k;
        }
    }
    // A rectangle standing on another: one merged stretch, one begin (15)
    // and one end (16) on each side.
    {
        auto cs = prepared(rect_on_rect);
        auto t = std::make_unique<HlEventTables>();
        load_tables(*cs, *t, 3);
        int before = 0;
        for (int i = 1; i <= t->count; ++i) before += t->kind(1, i) == 15;
        EXPECT_GE(before, 2); // a chain of small events
        int st = 0;
        merge_common_stretches(*cs, *t, 1, 2, st);
        EXPECT_EQ(st, 0);
        for (int s = 1; s <= 2; ++s) {
            int b = 0, e = 0;
            for (int i = 1; i <= t->count; ++i) {
                b += t->kind(s, i) == 15;
                e += t->kind(s, i) == 16;
            }
            EXPECT_EQ(b, 1) << "side " << s;
            EXPECT_EQ(e, 1) << "side " << s;
        }
    }
}
