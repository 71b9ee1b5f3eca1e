// Straight lines in slope form and angle differences, for the element
// corrections and straight-run tests of the traced outlines.
//
// A line is two doubles (c0, c1) and a signed kind: |kind| 1 is y = c0 + c1 x
// with the direction (s, s c1), |kind| 2 is x = c0 + c1 y with the direction
// (s c1, s), s the sign of the kind.
#pragma once

#include <cstdint>

// Intersection of two lines (tolerance 1e-7) and the angle from the direction
// of line 1 to that of line 2 (atan2 of their cross and dot products). 0 with
// x, y and the angle written; 1 for parallel lines or a kind other than +-1,
// +-2 (x and y untouched, angle 0).
int16_t intersect_slope_lines(double* x, double* y, const int16_t* kind1, const int16_t* kind2,
                              const double line1[2], const double line2[2], double* angle);

// Midpoint of the feet of the perpendiculars from (px, py) onto the two lines.
// Returns 0.
int midpoint_of_feet(const double line1[2], const double line2[2], int16_t kind1, int16_t kind2,
                     double px, double py, double* x, double* y);

// a - b taken the shorter way round (pi as 3.141592654, tolerance 1e-7).
double angle_diff_d(double a, double b);

// angle = atan2(dy, dx) of an integer vector. Returns 0.
int vector_angle_i(int32_t dx, int32_t dy, double* angle);
