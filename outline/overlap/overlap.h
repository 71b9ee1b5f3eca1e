// Overlap removal engine: unites the overlapping contours of a digitised outline held in three
// parallel arrays (labels, x, y).
//
// Holds: the merge driver (overlap_merge.cpp), the two-outline entry, the fold of a character
// about its middle (fold_character.cpp), the working set of line and arc segments with its
// loader, the contact kernels, and the stages of one combination (grouping, event tables,
// sides, shared stretches, result selection, ordering and walk).
// May use: util/ and the geometry core (outline/geometry/geometry.h).
// Entry points: hl_driver, combine_two_outlines and fold_character below. The working records
// and the stages follow from overlap_engine.h: the engine's own tests drive them one by one;
// callers use the entry points.
#pragma once

#include <cstdint>

// Overlap merge of an outline of at most 10000 points.
//
// step 1 merges all overlapping contours of the outline in one call (mode 3:
// union). step 2 builds and combines two sets over three calls (substep 1
// loads set 1, substep 2 set 2, substep 3 combines them and writes back).
// header is the 17-float character header; element 7 holds the point count
// on entry and the new count on return. scratch1..3 are caller work arrays.
// Status 0 on success; 1 for more than 10000 points, a point that is not finite or lies beyond
// ten million units, or when the merge fails (a refinement of a try that runs out of work fails
// it too).
// On failure the arrays and the header keep their input.
void hl_driver(int* step, int* substep, int* mode, int16_t* labels, float* x, float* y,
               float* scratch1, float* scratch2, float* scratch3, float* header, int* status);

// Combines two outlines held one after the other in labels/x/y (*count points in all, the
// first of them made of the points before point m, counted from 1) in the engine's mode
// (0 intersection, 1 first minus second, 3 union) and writes the result in their place
// (*count updated, at most capacity points). status 0; 20 when an outline cannot be loaded
// (too many points, or a point that is not finite);
// 22 when the combination fails or its result does not fit. On failure the arrays keep
// their input.
void combine_two_outlines(int mode, int capacity, int* count, int16_t* labels, float* x,
                          float* y, int m, int* status);

// Makes a digitised character symmetric about the middle of its box: the
// lower (direction 1), upper (2), left (3) or right (4) half is kept, mirrored
// over the cut and united with itself. header is the 17-float character
// header (point count in element 7, read and updated); the arrays need room
// for 10000 points; work1..3 are caller work arrays. status 0; 1 for another
// direction or when a step of the merge fails, the character then unchanged.
void fold_character(int direction, int16_t* labels, float* x, float* y, float* work1,
                    float* work2, float* work3, float* header, int* status);

namespace tov {

// How the union of step 1 of hl_driver reads a contour that turns against the
// largest contour of the outline and lies within a contour of the largest
// one's turn, in the company of no other ink: by default by its depth among
// the contours the grouping chains, so that one heading a chain of its own
// (it touches its holder or another counter, or a chain comes between them)
// is ink; set, as a letter means it, a counter of that contour, taken out
// of it. Set, where no contour crosses itself, a contour that meets no
// other (or only others of its own turn) and lies within ink of its own
// turn (ink inside ink, a hole by its depth) goes too, in an outline of one
// part or of several. Returns the setting as it was.
bool hl_read_counters_by_turn(bool on);

// How many times on this thread step 1 of hl_driver gave, for an outline
// that would have come back as it came, the outline with one point moved a
// unit: a contour's reading passed a hair across a side of its own there
// (see outline_reading_grazes), which left it no simple contour. A caller
// that rounded an outline before its union reads from a change that the
// union may lie further than that unit from the outline before the rounding.
int hl_graze_steps();

// Counters read by their turn while it lives, then as they were read before.
struct HlCountersByTurn {
    HlCountersByTurn() : was(hl_read_counters_by_turn(true)) {}
    ~HlCountersByTurn() { hl_read_counters_by_turn(was); }
    HlCountersByTurn(const HlCountersByTurn &) = delete;
    HlCountersByTurn &operator=(const HlCountersByTurn &) = delete;
    const bool was;
};

// Cuts every closed contour of a digitised outline (n points) that crosses or
// touches itself into the loops that bound the region where it winds the way
// it turns (an offset contour's swallowtails, which wind the other way, go;
// stretches it passes twice in its own sense stay), each loop turning as the
// contour did; changed tells whether any contour was cut. Returns 1, leaving
// the outline alone, when the loops would exceed capacity points; else 0
// with n updated. A point closer than touch (at least 0.02) to another
// segment of its contour touches it there.
int untangle_outline_along_turn(int capacity, int &n, int16_t *labels, float *x, float *y,
                                bool &changed, float touch = 0.02f);

// Cuts every closed contour of a digitised outline that crosses or touches
// itself into the loops that bound the region where it winds at all (nonzero
// winding): outer loops, each followed by the loops of the holes it holds. A
// loop's side is read beside a stretch that no other pass of the contour runs
// along, where it has one.
// Returns and changes as untangle_outline_along_turn.
int untangle_outline(int capacity, int &n, int16_t *labels, float *x, float *y, bool &changed,
                     float touch = 0.02f);

// Whether the closed contour of points first..last (last repeating first)
// is a convex polygon of corners alone (labels 12 and 13) whose sides are a
// unit long or more, turn by a clear angle at every corner (a hair where
// they turn by less than a right angle) and keep every corner a unit or
// more from the sides that do not end there: one that
// neither crosses nor touches itself, nor meets itself again next to a
// corner, as the search of untangle_outline would find, without loading it
// (the merge driver's untangling asks this first).
bool hl_plainly_simple_corners(const int16_t *labels, const float *x, const float *y, int first,
                               int last);

// Takes the folds out of every closed contour of a digitised outline (n
// points): a point where the contour turns back along itself into a spike no
// wider than width at its base (a stroke tip flattened to a line by rounding,
// a curve point put behind its corner) goes, and so does a point that repeats
// its predecessor; a contour that is nothing but folds goes whole. Returns
// how many points went; n is updated. With curve_tips, a spike whose shorter
// side ends at a curve point is no fold: its sides are read as curves that
// part beyond that point (the tip of a needle between two curve runs). With
// bowing_runs, nor is a spike whose longer side is the last arc of a curve
// run that bows off its chord (read on the circle through the run's point
// before; the tip of a slit between a curve run and a straight side), its
// shorter side longer than a unit.
// With fold_corners, a corner that goes leaves the curve points beside it
// corners: the curve runs it ended still end there, and the straight sides
// it joined stay straight (a needle's tip gone, its long straight side read
// on as the last arc of the curve run beside it would bulge far across the
// needle's other side). So does a curve point that goes (but a contour's
// start): the run read on through it would turn sharply at the point beside
// it and leave that point steeply, sagging far off the next chord.
// With start_on_corner, a contour whose start goes and leaves a curve point
// to start it starts at the first corner after that point instead, where it
// has one: the reading takes a contour's start for a corner, and would break
// the curve run through that point there.
int drop_contour_folds(int &n, int16_t *labels, float *x, float *y, float width,
                       bool curve_tips = false, bool fold_corners = false,
                       bool start_on_corner = false, bool bowing_runs = false);

// Whether a contour of a digitised outline (n points, curve runs read as the
// overlap engine reads them) crosses itself or another contour: some two
// segments cross cleanly (neighbours away from the point they share).
// Touching is no crossing.
bool outline_contours_cross(int n, const int16_t *labels, const float *x, const float *y);
// Whether some contour of the outline crosses itself, as outline_contours_cross
// reads it (its crossings with other contours aside).
bool some_contour_crosses_itself(int n, const int16_t *labels, const float *x, const float *y);

} // namespace tov

// The working set, the contact kernels and the stages of a combination.
#include "outline/overlap/overlap_engine.h"
