// Section extremes and point deletion on cubic (BE) outlines.
#pragma once

#include <cstdint>

// The point of the cubic section x[0..3], y[0..3] where x (bezier_x_extremum)
// or y (bezier_y_extremum) has a local extreme strictly inside the section,
// provided it lies at least 2 units off the line through the start and the
// first control point and off the line through the second control point and
// the end. flag 1 with t and the point, else flag 0 and zeros. Returns 0.
int bezier_x_extremum(const float* x, const float* y, float* t, float* px, float* py, int* flag);
int bezier_y_extremum(const float* x, const float* y, float* t, float* px, float* py, int* flag);

// Removes the marked points (marks[i] != 0, one per point) from the cubic
// outline of *n points so that a valid cubic outline remains, into the
// output arrays (room for *n points): a deleted control point takes its
// partner along, a deleted on-curve point between two sections takes both
// neighbouring control points along. With mode 1 the two sections around a
// single deleted on-curve point (or around a closed contour's start, marked
// at both copies) are merged into one. A contour that lost its start starts
// again at a corner or tangent point and stays closed; lone control points
// left over are dropped. *n becomes the output count and khead (khead_cap
// words) is rebuilt for the output. The input points stay unchanged; marks
// receive the marks the routine adds. Returns 0.
int be_delete_marked_points(int mode, int* n, const int16_t* labels, const float* x,
                            const float* y, int16_t* khead, int khead_cap, int32_t* marks,
                            int16_t* out_labels, float* out_x, float* out_y);
