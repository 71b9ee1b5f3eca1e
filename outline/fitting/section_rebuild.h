// Bezier section rebuild of a digitised contour: every run of curve points is cut into
// sections at x and y extremes, at changes of the curvature sign and (cubic variant) at curve
// points marked 10014, and each section is densified on biarcs and fitted with cubic
// (kontbzc2) or quadratic (kontbzq) spans. All other points are copied.
//
// Indices are 0-based. first..last is the contour range (a closed contour repeats its first
// point at last). The output is appended after *out_last (-1 before the first point): labels
// 12 contour start, 15 every other on-curve point, 14 control points; coordinates times
// scale; index_map[k] the input point an on-curve output point stands on, -1 for control
// points (and where a span ends between two input points).
//
// tangents holds four float arrays indexed like the points (tangent x, tangent y, the solver
// work array, a spare); weight, dcos and dsin receive the chord lengths and unit chords of the
// runs (the direction that replaces the tangent where the curvature sign is 0). mode 0 fits
// with the tangent apex, 1 least squares first, 2 least squares except for sections that start
// or end at an extreme. The status is 0, or 17 when a section has more than 102 intervals or
// the output would exceed capacity (the points written so far stay).
#pragma once

#include <cstdint>

// Cubic sections. A curve point labelled 10014 keeps a section boundary; the marks in
// labels[first..last] are turned back into 14 before the work starts.
void kontbzc2(int32_t mode, int32_t first, int32_t last, float scale, int16_t* labels,
              const float* x, const float* y, int16_t* out_labels, float* out_x, float* out_y,
              int32_t capacity, int32_t* out_last, float* const tangents[4], float* weight,
              float* dcos, float* dsin, float tolerance, int32_t* status, int32_t* index_map);

// Quadratic sections (one control point per span where a parabola fits, two otherwise).
void kontbzq(int32_t mode, int32_t first, int32_t last, float scale, int16_t* labels,
             const float* x, const float* y, int16_t* out_labels, float* out_x, float* out_y,
             int32_t capacity, int32_t* out_last, float* const tangents[4], float* weight,
             float* dcos, float* dsin, float tolerance, int32_t* status, int32_t* index_map);
