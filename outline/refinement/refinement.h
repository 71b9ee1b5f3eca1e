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

// Places the extreme E (*ex, *ey) of the segment i -> i + 1 with insert_point_by_projection
// (mode limit_flag); *section_end grows with an insertion.
void place_extreme_point_nudged(int16_t* labels, float* x, float* y, float* ex, float* ey, int i,
                                int capacity, int* n, int16_t* khead, int khead_capacity,
                                int section_start, int* section_end, int contour, int* first,
                                int* last, float* max_shift, int limit_flag);

// ---------------------------------------------------------------------------------------------
// Whole digitised characters

// The preparation of a digitised outline for curve fitting, in place: in every curve section
// of every contour points are inserted where the tangent turns by more than 0.71 rad and on
// the x and y extremes (a curve point within *tex percent of a chord moves onto the extreme;
// extreme_points_contour), every contour then starts at a corner where it has one, and the
// header (100 floats of the character record) gets the new box, the side bearings moved with
// it and the advance as their sum, and the point count. khead (khead_cap words) is rebuilt
// after each contour; the arrays and work (six tangent arrays) hold capacity points; *n grows
// with the insertions. mode is not read. Returns 0.
int rwb_prepare_fit(float* x, float* y, int16_t* labels, float* const work[6], float* header,
                    int16_t* khead, int khead_cap, int capacity, int mode, int* n, float* tex);

// The refinement of a digitised character before its conversion to cubic sections: points
// where the tangent turns by more than 0.71 rad and on the extremes of every curve run
// (place_section_extremes_nudged with limit_flag and *max_shift), start points moved, the
// box and side bearings updated as in rwb_prepare_fit, and the outline shifted so that its
// xmin is 0. Returns 0.
int refine_vdx_character(float* x, float* y, int16_t* labels, float* const work[6],
                         float* header, int16_t* khead, int khead_cap, int capacity,
                         int limit_flag, int* n, float* max_shift);
