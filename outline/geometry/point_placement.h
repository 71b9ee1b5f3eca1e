// Placement of a new curve point on a segment of a digitised contour.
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
