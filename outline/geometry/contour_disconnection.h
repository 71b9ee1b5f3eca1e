// The cut of a digitised outline between two of its points: one contour
// split into two along the chord between the points, or two contours joined
// into one through a bridge. Points count from 1; the ends of the cut carry
// the working label 113.
#pragma once

#include <cstdint>

// Mode 1 (both points on one contour): disconnect_split_contour; mode 2 (two
// contours): connect_contour_points. The output arrays hold a copy of the
// input made by the caller, with room for capacity points; *n is the point
// count. Any other mode, an outline of more than 10000 contours or a cut the
// routines refuse changes nothing.
void disconnect_cut(int mode, const int16_t* labels, int16_t* out_labels, const float* x,
                    float* out_x, const float* y, float* out_y, int p1, int p2, int* n,
                    int capacity);

// Splits the contour holding points p1 and p2 into two closed contours: the
// first runs from its start through the lower point straight to the higher
// one and on along the rest; the second starts at the lower point, runs to
// the higher one and back. *n grows by 3 and the later contours move up by 3
// (out_ends with them, one table place up). Nothing changes when the points
// are equal, lie outside the outline or the output cannot take three points.
void disconnect_split_contour(int ncont, const int32_t* ends, int32_t* out_ends,
                              const int16_t* labels, int16_t* out_labels, const float* x,
                              float* out_x, const float* y, float* out_y, int p1, int p2, int* n,
                              int capacity);
