// Joining two contours of a digitised outline into one through a two-way
// bridge between a point of each, and the contour tables the joins use.
//
// Points count from 1 (point i is element i - 1); every contour ends with a
// repeat of its first point. ends[k] is the number of the last point of
// contour k + 1. Bridge points carry the working label 113 (a marked corner).
#pragma once

#include <cstdint>

// The contour (counted from 1) of point p: the first of the ncont contours
// whose end is not below p; ncont + 1 when p lies behind the last one.
int find_first_not_below(int ncont, const int32_t* ends, int p);

// The ends of the contours of n points: a contour starts at every label 12
// (and at point 1). Writes at most max ends (ends may be null with max 0);
// returns the number of contours.
int contour_ends_from_labels(int n, const int16_t* labels, int32_t* ends, int max);

// Joins the contours of points a and b (in either order, on different
// contours): the output (a copy of the input made by the caller, room for
// capacity points) runs from a over to b, around b's contour, back to b, over
// to a and on around a's contour; the contours between and after follow. The
// way around b's contour keeps the result a proper outline: forwards when one
// contour holds the other and their senses differ or when they lie side by
// side with equal senses, backwards otherwise. *n grows by 1; nothing
// changes when a = b, either lies outside the outline or the output cannot
// take the point. out_ends[c] receives the merged contour's end.
void connect_contour_points(int ncont, const int32_t* ends, int32_t* out_ends,
                            const int32_t* senses, const int16_t* labels, int16_t* out_labels,
                            const float* x, float* out_x, const float* y, float* out_y, int a,
                            int b, int* n, int capacity);

// Two nested contours (a's contour ca, b's db, counted from 1): the reversing
// bridge when their senses are equal, the forward bridge otherwise.
void connect_contours_by_sense(const int32_t* ends, int32_t* out_ends, const int32_t* senses,
                               const int16_t* labels, int16_t* out_labels, const float* x,
                               float* out_x, const float* y, float* out_y, int a, int b, int ca,
                               int db);

// Two contours side by side: the forward bridge when their senses are equal,
// the reversing bridge otherwise.
void connect_contours_apart(const int32_t* ends, int32_t* out_ends, const int32_t* senses,
                            const int16_t* labels, int16_t* out_labels, const float* x,
                            float* out_x, const float* y, float* out_y, int a, int b, int ca,
                            int db);

// The merged contour with b's contour walked forwards from b (a < b, a on
// contour ca, b on contour db): written into the output from point a on.
void bridge_contours(const int32_t* ends, int32_t* out_ends, const int16_t* labels,
                     int16_t* out_labels, const float* x, float* out_x, const float* y,
                     float* out_y, int a, int b, int ca, int db);

// The same with b's contour walked backwards from b.
void connect_contours_same_sense(const int32_t* ends, int32_t* out_ends, const int16_t* labels,
                                 int16_t* out_labels, const float* x, float* out_x,
                                 const float* y, float* out_y, int a, int b, int ca, int db);
