// Digitising of a cubic (BE) outline: curve points placed on every cubic section at regular
// steps of its tangent direction, and every on-curve point labelled corner, tangent point or
// curve point by the direction change at it.
//
// Input: the BE outline (kinds 12 start, 13 corner, 14 control point, 15 tangent point; x, y)
// with its contour header khead; contours are closed (the last point repeats the first) and
// addressed through vdx4poi (point numbers from 1). A section is an on-curve point, two
// control points and an on-curve end. A contour whose control points do not come in such
// pairs is digitised as a polygon of all its points.
//
// Output: kinds 12, 13, 14 (curve point), 15 and the coordinates times scale, from element 0;
// *count is the number of points written. *status is 0, or 17 when capacity points did not
// suffice (the points written so far stay, and *count says how many).
#pragma once

#include <cstdint>

// The conversion of a cubic outline into the digitised form: one curve point per 30 degrees of
// turn, joins that turn by more than 10 degrees become corners, nearly straight S-shaped
// sections keep one curve point at their inflection, and every output contour finally starts
// at a corner where it has one (move_start_point_ext). The input sections are tidied in place
// (clean_bezier_section), and a degenerate first section hands the start label to its end
// point. Returns 0.
int be_to_vdx(const int16_t* khead, float scale, int16_t* kinds, float* x, float* y,
              int16_t* out_kinds, float* out_x, float* out_y, int capacity, int* count,
              int* status);

// The same with a 10 degree step and a 0.1 parameter gap; every join without an inflection is
// a corner, and no start point is moved.
int betovdxnostpcor(const int16_t* khead, float scale, int16_t* kinds, float* x, float* y,
                    int16_t* out_kinds, float* out_x, float* out_y, int capacity, int* count,
                    int* status);

// The same with a 15 degree step.
int be_to_vdx_nostpcor15(const int16_t* khead, float scale, int16_t* kinds, float* x,
                         float* y, int16_t* out_kinds, float* out_x, float* out_y,
                         int capacity, int* count, int* status);

// Simple digitising: six curve points per section at t = 0.1, 0.2, 0.4, 0.6, 0.8, 0.9, joins
// judged against 0.17 rad, nothing dropped or moved. source_index[k] receives the input point
// number (from 1) that output point k comes from (for a curve point: its section's start).
// Returns 1 after the last contour, 17 (also in *status) when the capacity is exceeded.
int be_to_vdx_simple(const int16_t* khead, float scale, int16_t* kinds, float* x, float* y,
                     int16_t* out_kinds, float* out_x, float* out_y, int capacity,
                     int32_t* source_index, int* count, int* status);

// Polygon of the outline: every cubic section becomes the 32 points at t = 1/32 .. 1, all
// other points are copied; kinds 12 (contour start) and 13. *status 0, or 1 when the capacity
// is exceeded. Returns *status.
int be_to_polygon(const int16_t* khead, float scale, const int16_t* kinds, const float* x,
                  const float* y, int16_t* out_kinds, float* out_x, float* out_y, int capacity,
                  int* count, int* status);
