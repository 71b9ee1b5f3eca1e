// Prepares two contour sets and runs the linking stage of the overlap
// removal over them, for tests of the stages after it.
#ifndef TOV_TESTS_OUTLINE_HL_TEST_COMBINATION_H
#define TOV_TESTS_OUTLINE_HL_TEST_COMBINATION_H

#include "outline/overlap/overlap.h"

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

// Classifies, traces and selects the result contours of the prepared set in
// the given mode (0 intersection, 1 set 1 - set 2, 2 set 2 - set 1, 3 union).
inline void run_combination(const tov::HlContourSet &cs, int mode, tov::HlCombination &cb,
                            int &status) {
    tov::contour_set_link_intersections(cs, cb, mode, status);
}

} // namespace hltest

#endif
