// Placement of new points on segments, the rounding circle of a corner pair and the tangent
// angles at a point of a quadratic contour.
#pragma once

#include <cstdint>

// Places the point R = (*rx, *ry) on the segment from point i to i + 1 (point numbers counted
// from 1) of the contour *first..*last: w is the position of R's projection on the segment in
// percent of its length and *percent the width of the end zones (a value above 50 becomes
// 100 minus itself, in the caller's variable).
// - In the middle zone nothing happens when R, rounded, shares x or y with an end point.
// - Near the start a curve point i moves to R (a contour start moves with the closing point
//   when that is a curve point); another point stays when w < 5, else R is inserted.
// - Near the end a curve point i + 1 moves to R (the start point follows when i + 1 closes
//   the contour); another point stays when w > 95, else R is inserted.
// - Otherwise R is inserted after i as a curve point: *count, *inserted and *last grow by one,
//   but only when the arrays had room.
// The first and last points are moved together only when the contour is closed (its last
// point lies on its first); the ends of an open contour are never moved. With
// start_as_plain, a contour start whose closing point is no curve point is treated like any
// other non-curve point (left alone within 5 %) instead of taking R as a new point.
int insert_point_by_direction(int16_t* labels, float* x, float* y, float* rx, float* ry, int i,
                              int capacity, int* count, const float* spare, int* inserted,
                              int* first, int* last, float* percent, bool start_as_plain = false);

// Places R = (*rx, *ry) on the segment from point i to i + 1 (point numbers
// counted from 1) of contour `contour` (1-based, first..last in khead) like
// insert_point_by_direction, with w the foot of the perpendicular from R on
// the segment (its distance from point i in percent of the segment; nothing
// happens when the perpendicular cannot be dropped). Before placing, R moves
// one unit beside an end point whose rounded x (or y) it shares (to x + 1
// when it lay beyond it, else x - 1); with mode 1 that is all. After an
// insertion khead (khead_capacity words) is rebuilt from the labels and
// *first and *last are read again. *inserted and *count grow only with an
// insertion made. spare is not read. Returns 0.
int insert_point_by_projection(int16_t* labels, float* x, float* y, float* rx, float* ry, int i,
                               int capacity, int* count, int16_t* khead, int khead_capacity,
                               const float* spare, int* inserted, int contour, int* first,
                               int* last, float* percent, int mode);

// The rounding circle of the corner pair *i, j2 (the next point; points
// counted from 1, contour *first..*last): labels 1000..2000 mark the first
// corner, above 1999 the second, labels of 10 and less are passed over. When
// the labels do not make such a pair *not_applicable is 1 and nothing moves.
// Unless *status is 10 on entry it becomes 1 and, with *d > 0, both corners
// first move outwards by *d along their legs. The circle touches the lines
// K-A, A-B and B-L (K, L the live neighbours before A and after B): its radius
// goes to *radius, its touch point on A-B to (*tx, *ty). When the touch points
// on the outer legs lie beyond K or L by more than 0.01, *status becomes 3,
// or 2 when that neighbour is a plain corner (label 13 or less).
void round_corner_pair(const int16_t* labels, float* x, float* y, const int* i, const int* first,
                       const int* last, float* radius, float* tx, float* ty, const float* d,
                       int32_t* status, int32_t* not_applicable);

// Incoming and outgoing tangent angles at point i (0-based) of the quadratic
// contour first..last: a control-point neighbour (14) gives the end or start
// angle of its quadratic section, another neighbour the chord's direction.
// Returns incoming minus outgoing in [-pi, pi] (the opposite sign of the
// cubic point_tangent_angles).
float point_tangent_angles_qq(const int16_t* labels, const float* x, const float* y, int i,
                              float* angle_in, float* angle_out, int first, int last);
