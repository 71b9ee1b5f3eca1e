// Structure queries on a character record with 0-based indices: the points
// of a contour, the contour of a point, the neighbours of a point inside its
// contour and the directions in and out of it, the boxes of a point range, a
// contour and the selection, and the detailed analysis of the outline.
// Scan-line characters have no contours.
#pragma once

#include <cstdint>

struct RwsChar;
struct VdxDetailPoint;

// First and last point of contour n (last = first + npoints - 1); closed
// (when given) = 1 when the contour has at least two points and its last
// point lies exactly on its first. 0, or 101 when the record is null or n is
// out of range (outputs then untouched).
int rws_char_contour_range(RwsChar* ch, int n, int* first, int* last, int* closed);
// The contour holding point i, -1 when none.
int rws_char_contour_of_point(const RwsChar* ch, int i);
// -1 when the first point of contour a lies inside contour b, 1 when outside
// (or b is not closed), 0 when either contour has no points.
int rws_char_contour_inside(const RwsChar* ch, int a, int b);

// The points before and after point i inside its contour, skipping the
// closing copy of a start point. 0 when both were found, 1 when not (the
// outputs are then -1), or the status of making the arrays exist.
int rws_char_neighbour_points(RwsChar* ch, int i, int* prev, int* next);
// Unit directions from the previous point to point i and from point i to the
// next point (a distance below 0.1 gives (1, 0)); the result is the
// contour's orientation +1 or -1 (its sense, inverted for a hole), or 0 when
// the contour or the neighbours cannot be found (directions (1, 0)).
int rws_char_point_tangents(RwsChar* ch, int i, float* in_x, float* in_y, float* out_x,
                            float* out_y);

// Detailed analysis of the whole character (null without points); release
// it with free_and_clear.
VdxDetailPoint* rws_char_detail(RwsChar* ch);
// The same for contour n alone; count, first and last of the contour are
// given back (0, 0, -1 when n is out of range; the result is then null).
VdxDetailPoint* rws_char_contour_detail(RwsChar* ch, int n, int* count, int* first, int* last);

// Boxes; every output may be null. The result is the number of points boxed.
// start is raised to 0 and lowered to the last point; an end that is
// negative or beyond the points means the last point; start and end are
// swapped when end < start.
int rws_char_range_box(const RwsChar* ch, int start, int end, float* xmin, float* xmax,
                       float* ymin, float* ymax);
int rws_char_contour_box(const RwsChar* ch, int n, float* xmin, float* xmax, float* ymin,
                         float* ymax);
// Point mode: the selected points; contour mode: the selected contours (the
// result adds their point counts); other modes and no selection: 0.
int rws_char_selection_box(const RwsChar* ch, float* xmin, float* xmax, float* ymin,
                           float* ymax);
