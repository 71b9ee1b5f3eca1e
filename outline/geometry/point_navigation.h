// Stepping from a point to its neighbour on a contour, and the nearest-point
// searches.
#pragma once

#include <cstdint>

// Neighbour of index i on the contour from..to (from < to; a closed contour
// repeats its first point at to), in the caller's index space: dir +1 the next
// index, -1 the previous one. Stepping forward never yields from (the
// successor of from and of to is from + 1); stepping back from from + 1 gives
// to, from from or to gives to - 1. An index outside from..to or another dir
// sends a message to the outline message receiver and gives to; from = to gives from.
int nextind(int from, int to, int dir, int i);

// 0-based index of the point nearest to (px, py) among the first n points
// (Euclidean distance, the first of equal distances wins), and its distance
// in *dist; -1 with *dist = -1 when n <= 0.
int nearest_point_p(float px, float py, const float* x, const float* y, int n, float* dist);

// Nearest point among the 0-based indices from..to (the first of equal
// distances wins) into *index, its distance into *dist. from > to prints a
// message to the outline message receiver and gives index -1 and dist 100000.
void locnex_c(int from, int to, const float* x, const float* y, float px, float py, float* dist,
              int* index);

// 0-based index of the nearest of the first n points, -1 when none lies
// closer than about 31622.78 units (squared distance below 1e9); *dist is the
// distance found, or 31622.78 without a point. Labels are not read.
int nearest_point(int n, const int16_t* labels, const float* x, const float* y, float px,
                  float py, float* dist);
// The same over the points whose mark (0-based, like x and y) is not 0.
int nearest_marked_point(const int32_t* marks, int n, const int16_t* labels, const float* x,
                         const float* y, float px, float py, float* dist);
