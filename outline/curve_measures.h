// Small curve measures shared by many outline routines.
#pragma once

#include <cstdint>

// a - b in radians, folded into [-pi, pi] (pi taken as 3.1415926).
float angle_diff(float a, float b);

// Sense of rotation of the contour first..last (1-based) from the signed area
// of its points, skipping points with a negative label: rotation +1 when the
// area is not negative, -1 otherwise. status 0 computed, 1 open contour (first
// and last point more than 0.01 apart in x or y), 2 first not below last; the
// rotation is left unchanged for 1 and 2. Returns 0.
int contour_rotation(const int16_t* labels, const float* x, const float* y, int first, int last,
                     float* rotation, int* status);
