// Refinement of digitised curve sections: extra curve points where the tangent turns fast, and
// curve points on the x and y extremes of every section.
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
