// Quadratic sections: evaluation, implied on-curve points and conversion of
// quadratic outlines into cubic sections.
#pragma once

#include <cstdint>

// Point of the quadratic section P0, P1 (control point), P2 at t, in float:
// x = x2 t^2 + x0 (1 - t)^2 + t (2 x1 (1 - t)).
void qbezier_point(float x0, float y0, float x1, float y1, float x2, float y2, float t, float* x,
                   float* y);

// The same point computed in double as P0 - t (2 (P0 - P1) - t (P0 - 2 P1 + P2))
// and stored as float. Note the argument order: start, end, control point, t.
void qbezier_point_v(float x0, float y0, float x2, float y2, float x1, float y1, float t, float* x,
                     float* y);

// The two inner control points of the cubic section equal to the quadratic
// section P0, P1 (control point), P2: two thirds of the way from each end to
// P1; both at the midpoint of P0 and P2 when the three points are collinear.
void quad_to_cubic_section(float x0, float y0, float x1, float y1, float x2, float y2,
                           float* c1x, float* c1y, float* c2x, float* c2y);

// Converts the quadratic outline (labels, x, y with contour header khead)
// into cubic sections in the output arrays (capacity points): 12 contour
// start, 13 on-curve point after a line, 15 on-curve point after a curve, 14
// control point. count is set to 0 first. status 0, or 17 when the capacity
// is exceeded (the points written so far stay).
void qq_outline_to_be(const int16_t* khead, const int16_t* labels, const float* x, const float* y,
                      int16_t* out_labels, float* out_x, float* out_y, int capacity, int* count,
                      int* status);

// Makes the implied on-curve points of a quadratic outline of *n points
// explicit in place (0-based): a corner (13) at the midpoint of every two
// consecutive control points, and at the start of a contour that begins on a
// control point. Status 0; 1 no memory; 2 when the result would exceed
// capacity points. The arrays are unchanged when the status is not 0.
int insert_implied_points(int* n, int16_t* labels, float* x, float* y, int capacity);
// The same, also storing the status in *status.
int insert_implied_points(int* n, int16_t* labels, float* x, float* y, int capacity, int* status);

// insert_implied_points for a whole outline with contour header khead
// (khead_cap words): on a work copy with room for twice the points, every
// contour first starts at a corner or tangent point, then the implied points
// are inserted; marks (one per point, or null) follow their points by
// position (inserted points get 0; marks needs room for capacity entries).
// The result is copied back, *added is the
// number of new points and khead is rebuilt. Status 0; 1 no memory; 2 the
// points exceed capacity; 17 (or another header status) when the header does
// not fit. The caller's arrays are unchanged when the status is not 0.
int insert_implied_points_outline(int16_t* khead, int khead_cap, int* n, int16_t* labels,
                                  float* x, float* y, int32_t* marks, int capacity, int* added);
