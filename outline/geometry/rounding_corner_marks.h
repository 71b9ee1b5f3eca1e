// Marks on the corners of a digitised outline that the corner rounding is to
// replace by arcs.
//
// Point numbers count from 1 in the contour header; arrays are indexed from
// 0. A mark is added to the corner kind 13: +100 a convex corner of its shape
// (the outline turns with its contour), +200 a concave one; +1000 and +2000
// the first and second corner of a double corner (two convex corners close
// together, such as the ends of a stroke).
#pragma once

#include <cstdint>

#include "outline/geometry/curve_run_tangents.h"

// Marks the corners of every contour of more than three points. A contour of
// even nesting depth uses the outer set (roc[0], ric[0], angles[0..1]), an odd
// one the inner set (roc[1], ric[1], angles[2..3]); reverse (one flag per
// contour, may be null) swaps the set where it is 1. A corner is looked at
// when it turns by at most the set's largest angle (degrees); it is marked
// 113 when it turns with its contour by more than the smallest angle and roc
// is not 0, 213 when it turns against it and ric is not 0. Two neighbouring
// 113 corners whose edge's squared length lies in [dmin2, dmax2] become 1113
// and 2113 (also the pair of the contour's last and second point). n is not
// read. Returns 0.
int mark_rounding_corners(int16_t* kinds, const float* x, const float* y, int n,
                          const int16_t* khead, const float roc[2], const float ric[2],
                          const float angles[4], float dmin2, float dmax2,
                          const int32_t* reverse);

// The six tangent arrays of outline_tangents, each of the outline's capacity.
using RoundingTangents = OutlineTangentArrays;

// The tangents of the n points from their kinds alone (marks left out).
// kinds is scratch of n labels.
void rounding_tangents(int n, const int16_t* labels, const float* x, const float* y,
                       int16_t* kinds, const RoundingTangents& t);

// Marks double corners that have one to six curve points between them
// (merge_corner_pairs on every contour, with the smallest angle of its set
// and the distance window [dmin, dmax]); the curve points between are
// removed. When points were removed the contour header (khead_capacity
// words), the tangents and the selection (one int32 per point, may be null)
// follow the compacted outline; kinds is scratch of *n labels. Status 0, or
// the status of fkhvdx.
int mark_double_corners(int* n, int16_t* labels, float* x, float* y, int16_t* khead,
                        int khead_capacity, int32_t* selection, const RoundingTangents& t,
                        int16_t* kinds, float dmin, float dmax, const float angles[4]);
