// Nesting depths of a contour header found again on a flattened, densified
// copy of the outline, where the sample points of the header builder lie too
// far apart to see how a curve passes between two contours.
#pragma once

#include <cstdint>

// Replaces the nesting word of every contour of khead (length words of room)
// by the depth found on a copy of the outline scaled to 1000 units, whose
// cubic sections are flattened into 32 points each and whose pieces are then
// cut below one unit. Status 0; 1 when the flattened copy would exceed 100000
// points or memory is short; 17 too many contours. The header changes only on
// status 0. With fewer than two contours nothing happens.
void khead_nesting_fix(int16_t* khead, int length, const int16_t* labels, const float* x,
                       const float* y, int* status);

// A complete header whose nesting counts a contour as enclosed only when all
// its (up to 200) sample points lie inside the other contour. Status 0 or 17.
void khead_build_full_nesting(const int16_t* labels, const float* x, const float* y, int n,
                              int16_t* khead, int length, int* status);
// The nesting step of khead_build_full_nesting on a header in the build layout.
void khead_full_nesting(const float* x, const float* y, int offset, int16_t* khead, int count);

// Copies each of ncont contours (ends: 1-based last point of each) with
// 1 + (truncated distance) extra points between consecutive points; a closed
// contour gets its closing point once more. out_ends receives the new ends.
// At most capacity points are written: 1 when they do not fit, else 0.
int densify_contours(int ncont, const int32_t* ends, const float* x, const float* y,
                     int32_t* out_ends, float* out_x, float* out_y, int capacity);
