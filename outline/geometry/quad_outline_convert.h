// Quadratic (TrueType-style) outlines into the cubic or digitised form, scaled from the units
// per em of a font to a body size, with the metrics of the character header.
#pragma once

#include <cstdint>

// Converts the quadratic outline in labels, x, y (*count points; the arrays hold capacity
// points) in place into the cubic form (qq_outline_to_be), or into the digitised form when
// target starts with 'i' (then be_to_vdx), scaled by body / units_per_em (a body of 0 or less
// counts as 15000, units per em of 0 or less as 2048). khead (*khead_cap words) is rebuilt for
// the result and its status stored in *khead_status. On success the header (100 floats)
// receives: [2] 3, [3] *number, [5] 12, [7] the point count, [8] *advance times the scale, [9]
// the xmin of the points (half the advance when there are none), [10] the box width, [11]
// the rest of the advance, [12] 0, [13] the box width, [14], [15] ymin and ymax; and every x
// is moved so that the outline starts at x = 0. With fewer than two points the first point is
// only scaled. Returns 0, 17 when the work storage cannot be allocated or the result exceeds
// capacity, or the status of the first routine that failed (header not filled).
int SfntQuadOutlineConvert(int16_t* labels, float* x, float* y, int32_t* count,
                           const int32_t* number, const float* advance, float* header,
                           int16_t* khead, const int32_t* khead_cap, const char* target,
                           int32_t body, int32_t units_per_em, int32_t* khead_status,
                           int32_t capacity);
