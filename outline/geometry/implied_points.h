// Removal of the implied on-curve points of a quadratic outline.
#pragma once

#include <cstdint>

// Removes every corner (13) at index 1 .. n - 3 that lies between two control points (14)
// and within 1 unit of their midpoint in x and in y; the arrays are compacted and *n
// lowered. The contour header is not rebuilt. Returns 0.
int remove_implied_points(int* n, int16_t* labels, float* x, float* y);
