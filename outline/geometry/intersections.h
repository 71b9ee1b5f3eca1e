// Line and circle intersection kernels shared by the letter generator, the
// fitting, contouring, guideline and element-correction code.
//
// All work in single precision and report their outcome through an int status
// out-parameter; the function result is 0 unless said otherwise. Outputs are
// written only for the success statuses.
#pragma once

#include <cstdint>

// Points where the infinite line through (x1, y1), (x2, y2) meets the circle
// around (cx, cy) with radius |r|.
// status -1: radius below 0.1, or the two line points closer than 0.1 in both
//            x and y;
//         0: the line misses the circle;
//         1: two points (xa, ya) and (xb, yb);
//         2: the line touches the circle (squared distance of the line within
//            0.2 r of r*r): both outputs are the foot of the perpendicular.
int circle_line_intersection(float cx, float cy, float r, float x1, float y1, float x2, float y2,
                             float* xa, float* ya, float* xb, float* yb, int* status);

// Meeting point of the line through points 1 and 2 with the line through
// points 3 and 4, with the tolerances of contour_common
// (line_slope_tolerance, line_distance_tolerance).
// status 0: (x, y) written; -1: points 1 and 2 identical; -2: points 3 and 4
// identical; 1: parallel and apart; 2: the same line (both steep); 3: the same
// line (both flat). For statuses other than 0, x and y are left unchanged.
int line_intersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4, float* x, float* y, int* status);

// The same with the two tolerances given by the caller.
int line_intersection_tol(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                          float y4, float slope_tolerance, float distance_tolerance, float* x, float* y, int* status);

// Crossings of the segment (x1, y1)-(x2, y2) with the quadratic curve from
// P0 = (x0, y0) to P2 = (x2p, y2p) whose control point is the meeting point of
// the two end tangents (direction (c0, s0) at P0, (c2, s2) at P2: sine first,
// cosine second). The curve is followed beyond its ends, from t = -3 to about
// 4.05, as 141 chords; only a crossing inside a chord and inside the segment,
// away from their ends, counts. Up to capacity crossings go to xs[], ys[]
// (further ones are dropped); count says how many were stored.
// Returns 0, or 1 (no points) when the end tangents are parallel.
int segment_parabola_intersections(float x1, float y1, float x2, float y2, float x0, float y0,
                                   float s0, float c0, float x2p, float y2p, float s2, float c2,
                                   float* xs, float* ys, int capacity, int* count);

// One record of a point chain walked by chain_position_at_projection.
struct chain_record {
    int32_t x;
    int32_t y;
    double angle;   // not read here
    double length;  // length of the piece from the previous record to this one
    double user;    // the caller's own field
};

// Finds where the projection of the point (px, py) onto the direction of the
// line (kind 1: y = a + b x walked towards +x, -1 towards -x, 2: x = a + b y
// walked towards +y, -2 towards -y) falls along the chain first..last, walked
// forward (direction 1) or backward (any other value). The record before
// `first` belongs to the chain and is read: `first` must not be the first
// element of its array. On success *hit is the record reached and *distance
// the distance measured back from it along its piece.
// Returns 0 found, 1 not found.
int chain_position_at_projection(const chain_record* first, const chain_record* last,
                                 int16_t direction, int16_t kind, double a, double b,
                                 double px, double py,
                                 const chain_record** hit, double* distance);

// Crossings of two parabolic curves given as for
// segment_parabola_intersections: every chord of the first (t from -3 in
// steps of 0.05 to about 4.05) against the second. Up to capacity crossings
// go to xs, ys; count says how many. 0, or 1 (none) when the first curve's
// tangents are parallel.
int parabola_intersections(float x0, float y0, float s0, float c0, float x2, float y2, float s2,
                           float c2, float u0, float v0, float p0, float q0, float u2, float v2,
                           float p2, float q2, float* xs, float* ys, int capacity, int* count);
// line_intersection_tol with the slope tolerance 0.00001 and the distance
// tolerance 0.1. The fifth and sixth arguments (a point between the two lines)
// are not read. Returns 0.
int line_intersection_default(float x1, float y1, float x2, float y2, float unused_x,
                              float unused_y, float x3, float y3, float x4, float y4, float* x,
                              float* y, int* status);
