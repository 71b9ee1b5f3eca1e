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

// The overlap of a cut: finds the two marked pairs of the outline of *n
// points (counted from 1; two consecutive points labelled 113, the first in
// each contour, a contour's start counting with its closing point's label;
// with one found, a second in the same contour after it), side 1 for the pair
// whose incoming leg turns to the left of the cut direction (cx, cy), side 0
// for the other. Both pairs become corners (13). The segment of the side-0
// pair B, shifted by offset along (cy, -cx), is crossed with the contour of
// the side-1 pair A (contour_tangents into tx .. len, at most 10 crossings);
// the crossings nearest to B's two points are inserted between them (label
// 13, ordered along B), and B's points become curve points where their outer
// neighbour is one. *status 0 (also for 3 points or fewer), 1 a marked point
// without a marked successor, 2 not two pairs, 3 both pairs on one side, 4
// fewer than two crossings, 5 both ends take the same crossing (the
// insertion undone), 6 no room for two points in capacity. On 1 to 4 the
// pairs' labels may already be corners. Returns 0.
int cut_between_marked_pairs(int* n, int16_t* labels, float* x, float* y, float* tx, float* ty,
                             float* w, float* ux, float* uy, float* len, float cx, float cy,
                             float offset, int* status, int capacity);

// Signed turning angle in degrees at point k (1-based) of the closed contour
// first..last: a curve-point neighbour gives the tangent (the incoming one of
// a corner ending a curve run from w, the outgoing one from tx, ty), another
// neighbour the chord. Positive for a left turn.
float turning_angle_deg(int k, int first, int last, const int16_t* labels, const float* x,
                        const float* y, const float* tx, const float* ty, const float* w);

// Over the points first + 1 .. last (1-based) of one closed contour: two
// corners marked 113 with one to six curve points between them, at a
// distance in [dmin, dmax], both turning (times factor) by more than
// threshold degrees and together by more than twice it, whose curve points
// lie within a fifth of their distance from the chord, become one corner
// element: the curve points get label 0 (for the caller to remove), the
// corners 1113 and 2113. Returns 0.
int merge_corner_pairs(int16_t* labels, const float* x, const float* y, const float* tx,
                       const float* ty, const float* w, int first, int last, float factor,
                       float dmin, float dmax, float threshold);
