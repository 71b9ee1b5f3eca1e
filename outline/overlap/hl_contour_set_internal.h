// Helpers shared by the steps of the overlap removal (internal to outline/).
#ifndef TOV_OUTLINE_HL_CONTOUR_SET_INTERNAL_H
#define TOV_OUTLINE_HL_CONTOUR_SET_INTERNAL_H

#include "outline/overlap/overlap_engine.h"

#include <cstddef>

namespace tov {

// Box of the segment from element i to element next (0-based), widened to
// the circle's extreme points that an arc passes.
void hl_segment_box(const HlContourSet &s, int i, int next, HlContourSet::Box &b);

// Closed overlap of two boxes, the first grown by grow on every side.
bool hl_boxes_overlap(const HlContourSet::Box &a, const HlContourSet::Box &b, float grow);

// inner lies within outer, with a tolerance of tol.
bool hl_box_within(const HlContourSet::Box &inner, const HlContourSet::Box &outer, float tol);

// The kernel for two segments (elements ia->na and ib->nb), straight segment
// first; a_first tells whether column 0 holds segment a.
int hl_segment_contact(const HlContourSet &s, int ia, int na, int ib, int nb, HlContact &c,
                       bool &a_first);

} // namespace tov

#endif
