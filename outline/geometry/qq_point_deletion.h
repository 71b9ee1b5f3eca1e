// Deletion of marked points in quadratic outlines.
#pragma once

#include <cstdint>

// Writes the quadratic outline of *n points without its marked points into
// the work arrays and repairs it around each deleted point so that valid
// quadratic sections remain: an on-curve point between two control points is
// merged away (one control point where the outer legs meet), a contour start
// between two control points likewise, another start point or corner takes
// its neighbouring control points along, a contour of two points goes whole.
// A contour that lost its start starts again at its last surviving point
// (closed) or its first surviving point; finally every contour starts at its
// first corner or tangent point.
//
// capacity is the room of the work arrays and of marks (one int32 per point,
// non-zero = delete; the routine adds marks and carries them along the
// implied points it makes explicit); it must be at least *n. khead (khead_len
// words) is rebuilt for the work arrays and *n becomes their count. mode is
// not read.
// Returns 0; 2 (nothing written, *n unchanged) when the implied points do not
// fit the capacity.
int qqdelpoints(int mode, int* n, const int16_t* labels, const float* x, const float* y,
                int capacity, int16_t* khead, int khead_len, int32_t* marks, int16_t* out_labels,
                float* out_x, float* out_y);
