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
