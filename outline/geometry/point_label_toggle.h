// Switching an on-curve point of a cubic outline between corner and tangent
// point.
#pragma once

#include <cstdint>

// Point k (0-based) of the cubic outline with contour header khead: at a
// contour's first point the test and the change apply to its closing point.
// In mode 1 a tangent point (15) becomes a corner (13) and a corner becomes a
// tangent point with its neighbouring control points set on one tangent
// (make_tangent_point); in other modes every on-curve point goes the second
// way. A control point (14) is left as it is. Returns 0.
int toggle_be_point_label(int16_t* labels, float* x, float* y, const int16_t* khead, int k,
                          int mode);
