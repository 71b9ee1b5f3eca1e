// Point edits on outlines held as parallel arrays: a point inserted into a
// quadratic outline at a position, and one point of a digitised contour moved
// with the monotone curve runs beside it stretched along.
#pragma once

#include <cstdint>

// Inserts a point into the quadratic outline of *n points (0-based arrays of
// capacity points) at the place nearest to (px, py)
// (nearest_outline_position_qq): a curve section is split by its tangent at
// the nearest parameter (two points more: control point, on-curve corner,
// control point), a straight piece gets a corner at the foot of the
// perpendicular when the foot lies on it. 0, also when nothing was to change;
// 1 when the arrays have no room (nothing changed).
int splitqq(int* n, int16_t* labels, float* x, float* y, int capacity, float px, float py);

// Moves point k of the contour first..last (counted from 1; a closed contour
// repeats its first point at last) to (nx, ny). On each side of k the run of
// curve points (14) that continues in the direction of the chord leaving k
// (x and y differences of unchanged sign) up to its end j is scaled about P[j]
// in x and y so that its end at k follows: by (P[j] - N) / (P[j] - P[k]) per
// coordinate, not at all when a component of P[j] - P[k] is 0. low and high
// receive the run ends on the side before and after k (k when none). A closed
// contour wraps around (its start is taken as its closing point, which moves
// the start along) and a move of its first or last point moves both; an open
// one does not wrap. Without a valid range only point k moves.
void move_point_stretch_curves(const int16_t* labels, float* x, float* y, int first, int last,
                               float nx, float ny, int k, int* low, int* high);
