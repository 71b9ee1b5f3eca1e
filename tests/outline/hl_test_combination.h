// Runs the classification and tracing chain of the overlap removal over a
// prepared contour set, for tests of the stages after it.
#ifndef TOV_TESTS_OUTLINE_HL_TEST_COMBINATION_H
#define TOV_TESTS_OUTLINE_HL_TEST_COMBINATION_H

#include "outline/overlap_engine.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace hltest {

// Set 1 (contours 1 .. set1_end) and set 2 (the rest) prepared up to the
// contact search. status is that of the first stage that failed, else 0.
inline void prepare_sets(tov::HlContourSet &cs, int set1_end, int &status) {
    cs.set_end[0] = set1_end;
    cs.set_end[1] = cs.contour_count;
    cs.mode_word = (set1_end == 0 ? 1 : 0) + (cs.contour_count == set1_end ? 2 : 0);
    tov::contour_set_boxes(cs);
    tov::hl_contour_areas(cs);
    status = 0;
    tov::contour_set_nesting(cs, status);
    if (status != 0) return;
    tov::hl_find_intersections(cs, 1, 0, status);
}

// Fills the event tables from the contact entries of the set, orders both
// sides and records the positions of every event's ends and each contour's
// range of positions.
inline void fill_event_tables(const tov::HlContourSet &cs, tov::HlEventTables &t, int mode) {
    t.clear(cs.contour_count);
    t.count = cs.entry_count;
    for (int e = 1; e <= t.count; ++e) {
        for (int s = 1; s <= 2; ++s) {
            const tov::HlContourSet::EntrySide &E = cs.entry[s - 1][e - 1];
            tov::HlEventTables::Side &S = t.side[s - 1];
            S.kind[e - 1] = cs.entry_kind[e - 1];
            S.cls[e - 1] = E.code;
            S.event[e - 1] = cs.entry_id[e - 1];
            S.contour[e - 1] = E.contour;
            S.seg_point[e - 1] = E.segment;
            S.offset[e - 1] = E.pos;
            S.x[e - 1] = E.x;
            S.y[e - 1] = E.y;
        }
        t.event_count = std::max(t.event_count, cs.entry_id[e - 1]);
    }
    const int signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    t.mode_sign[0] = signs[mode][0];
    t.mode_sign[1] = signs[mode][1];
    for (int s = 1; s <= 2; ++s) {
        tov::order_events_along_outline(t, s);
        for (int P = 1; P <= t.count; ++P) {
            const int e = t.order(s, P);
            const int k = std::abs(t.kind(s, e));
            t.event_pos(s, (k == 11 || k == 16) ? 2 : 1, t.event(s, e)) = P;
            const int c = t.contour(s, e);
            if (t.first_pos[c - 1] == 0) t.first_pos[c - 1] = P;
            t.last_pos[c - 1] = P;
        }
    }
}

// Classifies, traces and selects the result contours of the prepared set in
// the given mode (0 intersection, 1 set 1 - set 2, 2 set 2 - set 1, 3 union).
inline void run_combination(const tov::HlContourSet &cs, int mode, tov::HlCombination &cb,
                            int &status) {
    using namespace tov;
    HlEventTables &t = cb.tables;
    fill_event_tables(cs, t, mode);
    classify_event_sides(cs, t);
    build_contour_runs(cs, t, cb.runs, status);
    if (status != 0) return;
    resolve_shared_events(cs, t, cb.runs, status);
    if (status != 0) return;
    resolve_nested_runs(cs, t, cb.runs);
    flag_shared_lines(t, cb.line_flags);
    order_shared_line_pairs(cs, t, cb.runs, cb.line_flags);
    assign_shared_line_kinds(cs, t, cb.line_flags);
    trace_result_contours(t, cb.trace, status);
    if (status != 0) return;
    cb.whole.clear();
    select_result_contours(cs, t, cb.runs, cb.whole, status);
}

} // namespace hltest

#endif
