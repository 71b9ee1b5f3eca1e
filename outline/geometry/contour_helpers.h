// Routines on whole contours of a digitised outline: cut points resolved
// with collinear points removed, an open polyline closed into a hairline
// contour, and the senses of rotation of two outlines matched contour by
// contour. Points are numbered from 1 (point i is element i - 1).
#pragma once

#include <cstdint>

// Contour by contour: the points that contour joining marked as cut points
// (label 113) become corners (13), or curve points (14) where the chosen
// neighbour is a curve point (the neighbour alternates between the one before
// and the one after, starting with the one after when the contour's closing
// point begins an odd run of marks); then remove_collinear_points. *n
// shrinks. Outlines of fewer than 4 points are left alone.
void remove_collinear_points_outline(int* n, int16_t* labels, float* x, float* y);

// Closes the open contour *first..*last (of *total points in use) into a
// hairline contour: the way back over its points follows it, the turning
// points pushed 2 units apart, and a closing copy of the first point ends it
// (all new points after the first copy are corners where the copies were
// corners). *last and *total grow by last - first + 2. Nothing changes when
// first and last point coincide. 0; 1 when the arrays (capacity points)
// cannot take the new points (nothing changed).
int close_open_contour(int* first, int* last, int* total, int16_t* labels, float* x, float* y,
                       int capacity);

// Gives every contour of outline B the sense of rotation of the same contour
// of outline A (B's points reversed where they differ, its header's sense
// word set). A's point arrays are not read. 0; 1 when the contour counts
// differ (nothing changed).
int match_contour_senses(const int16_t* khead_a, const int16_t* labels_a, const float* xa,
                         const float* ya, int16_t* khead_b, int16_t* labels_b, float* xb,
                         float* yb);
