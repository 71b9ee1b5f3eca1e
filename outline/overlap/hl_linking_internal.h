// Steps of the linking stage that pass on to each other what they know of the
// sorted order of the event tables (internal to outline/overlap/).
#ifndef TOV_OUTLINE_HL_LINKING_INTERNAL_H
#define TOV_OUTLINE_HL_LINKING_INTERNAL_H

#include "outline/overlap/overlap_engine.h"

#include <vector>

namespace tov {

// order_events_by_groups, telling in in_order whether the order it leaves
// holds no entry that lies before the entry at the position before it (by
// segment, then offset).
void hl_order_events_by_groups(HlEventTables &t, int s, const std::vector<int> &starts,
                               bool &in_order);

// separate_adjacent_stretches, telling in moved_side[s - 1] whether it moved an
// entry of side s (left as it was where it moved none).
void hl_separate_adjacent_stretches(const HlContourSet &cs, HlEventTables &t,
                                    bool moved_side[2]);

// snap_adjacent_stretch_ends, passing over every side s with in_order[s - 1]:
// one whose sorted positions hold no entry that lies before the entry at the
// position before it (by segment, then offset). That step moves an end only
// where it lies after the begin that follows it, or the entry before it lies
// after it: on such a side it moves nothing.
void hl_snap_adjacent_stretch_ends(const HlContourSet &cs, HlEventTables &t,
                                   const bool in_order[2]);

// Where two contours run along each other through a place where each crosses
// itself (a needle-thin tip whose curve side crosses its straight side just
// before the tip, drawn twice along one stretch), their crossings of each
// other there lie within the stretch they share, on both sides. A stretch
// reads as a run that holds at most one such crossing; an even number of
// crossings of the stretch's partner within it, all lying within the stretch
// on the partner's side too, changes no side of the union and is dropped
// from both sides (kinds 0, their crossing points 5). True where some were.
bool hl_drop_crossings_within_stretches(const HlContourSet &cs, HlEventTables &t);

} // namespace tov

#endif
