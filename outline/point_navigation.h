// Stepping along a closed contour and finding the point nearest to a position.
//
// A closed contour from..to stores its first point twice: at from (label 12)
// and again at to, with the point's true label and equal coordinates.
#pragma once

// The neighbouring index of i on the contour from..to, in the caller's own
// index space (0- or 1-based alike). dir +1 steps forward: from and to both
// lead to from + 1. dir -1 steps back: from and to lead to to - 1, from + 1
// leads to to. An index outside from..to or another direction prints a line
// on standard output and gives to; from == to gives from.
int nextind(int from, int to, int dir, int i);

// 0-based index of the point nearest to (px, py) among the first n points
// (Euclidean distance, the first of equal distances wins), and its distance
// in *dist; -1 with *dist = -1 when n <= 0.
int nearest_point_p(float px, float py, const float* x, const float* y, int n, float* dist);
