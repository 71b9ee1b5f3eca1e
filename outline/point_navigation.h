// Stepping from a point to its neighbour on a contour.
#pragma once

// Neighbour of index i on the contour from..to (from < to; a closed contour
// repeats its first point at to), in the caller's index space: dir +1 the next
// index, -1 the previous one. Stepping forward never yields from (the
// successor of from and of to is from + 1); stepping back from from + 1 gives
// to, from from or to gives to - 1. An index outside from..to or another dir
// prints a message on standard output and gives to; from = to gives from.
int nextind(int from, int to, int dir, int i);

// 0-based index of the point nearest to (px, py) among the first n points
// (Euclidean distance, the first of equal distances wins), and its distance
// in *dist; -1 with *dist = -1 when n <= 0.
int nearest_point_p(float px, float py, const float* x, const float* y, int n, float* dist);
