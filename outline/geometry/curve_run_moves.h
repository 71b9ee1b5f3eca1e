// A point of a closed contour moved with its curve runs reshaped, and the
// nearest outline segment to a position.
//
// Point numbers count from 1 (point i is array element i - 1); a closed
// contour first..last repeats its first point at last.
#pragma once

#include <cstdint>

// The neighbour of current in a closed contour: direction +1 gives current + 1
// when first < current < last, else first + 1; direction -1 gives current - 1
// when first + 1 < current < last, last when current is first + 1, last - 1
// when current is first or last.
void contour_step(int first, int last, int direction, int current, int* next);

// Moves point k of the closed contour first..last to (nx, ny) and reshapes the
// runs of curve points (14) on both sides: the stretch on a side runs over
// whole curve runs while they keep going the way of the first one (no turn
// back in x or y) and join at a bend of at most 10 degrees; its points are
// scaled in x and y about its far end, which stays, so that the end at k
// follows (not at all when the far end shares an x or a y with k). marks
// (indexed like the points) become 1 for every point moved, k included, and 0
// for the other points of the contour. A move of the first or last point moves
// both.
void move_point_stretch_curves(const int16_t* labels, float* x, float* y, int first, int last,
                               float nx, float ny, int k, int32_t* marks);

// The contour and segment nearest to (px, py): per contour of khead the
// nearest item of nearest_outline_position (ux, uy, len: the chord arrays of
// contour_tangents), the strictly nearest contour winning. status 0 and found
// 1 with segment (the point after which the position lies, counted from 1)
// and contour (counted from 1); status 1 and found 0 when no contour gives
// one. The outputs start at 0.
void nearest_outline_segment(const int16_t* labels, const float* x, const float* y,
                             const float* ux, const float* uy, const float* len,
                             const int16_t* khead, float px, float py, int* segment,
                             int* contour, int* found, int* status);
