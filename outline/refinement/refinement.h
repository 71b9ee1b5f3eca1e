// Curve refinement engine: extra curve points where the tangent of a digitised curve section
// turns fast, and curve points on the x and y extremes of every section.
//
// May use: util/ and the geometry core (outline/geometry/geometry.h).
// Entry points: extreme_points_contour (one contour), refine_curve_section,
// place_section_extremes and place_section_extremes_nudged (one section).
//
// Point numbers count from 1 (point p is array element p - 1). The tangent set is six float
// arrays indexed like the points: unit tangent x, unit tangent y, the solver work array
// (holding the incoming tangent of a non-curve section end at end - 2, end - 1), chord unit
// vector x, y and chord length. The arrays must hold `capacity` points.
#pragma once

#include <cstdint>

// Processes the curve sections of the contour *first..*last: refine_curve_section, then
// place_section_extremes. *last and *n grow by the points inserted. *max_shift (percent of a
// chord) above 50 becomes 100 minus itself, in the caller's variable.
void extreme_points_contour(int* first, int* last, int16_t* labels, float* x, float* y,
                            float* const tangents[6], int* n, int capacity, float* max_shift);

// Inserts a curve point at the biarc joint of every pair of neighbours in the section whose
// tangents turn by more than 0.71 rad. *section_end, *last and *n grow by one per insertion.
int refine_curve_section(int section_start, int* section_end, int first, int* last,
                         int16_t* labels, float* x, float* y, float* const tangents[6], int* n,
                         int capacity);

// Moves a curve point onto, or inserts one at, every x and y extreme of the section.
int place_section_extremes(int section_start, int* section_end, int first, int* last,
                           int16_t* labels, float* x, float* y, float* const tangents[6], int* n,
                           int capacity, float* max_shift);

// place_section_extremes for a caller that keeps the contour header in step: extremes are
// placed with place_extreme_point_nudged (contour is the contour's number in khead), the
// segments are not tested afterwards and nothing is restored; with limit_flag 1 nothing is
// moved or inserted and only one pass is made.
int place_section_extremes_nudged(int section_start, int* section_end, int first, int* last,
                                  int16_t* labels, float* x, float* y, float* const tangents[6],
                                  int contour, int16_t* khead, int khead_capacity, int* n,
                                  int capacity, float* max_shift, int limit_flag);

// Places the extreme E (*ex, *ey) of the segment i -> i + 1 like insert_point_by_direction,
// with t measured by the foot of the perpendicular from E on the chord: nothing happens when
// t lies in the middle zone and E, rounded, shares x or y with an end point; otherwise E first
// moves one unit away from each end point whose rounded x (or y) it shares, and with
// limit_flag 1 nothing more is done. After an insertion *section_end grows, khead is rebuilt
// from the labels and *first, *last are read again for the contour.
void place_extreme_point_nudged(int16_t* labels, float* x, float* y, float* ex, float* ey, int i,
                                int capacity, int* n, int16_t* khead, int khead_capacity,
                                int section_start, int* section_end, int contour, int* first,
                                int* last, float* max_shift, int limit_flag);
