// Collinear points and outline moments of digitised outlines.
//
// Points are numbered from 1 in these routines (point i is element i - 1);
// labels 12 contour start, 13 corner, 14 curve point, 15 tangent point; a
// closed contour repeats its first point as its last.
#pragma once

#include <cstdint>

// Removes the points of contour *first..*last that lie on the straight line
// through their neighbours (cross product of the unit legs within 0.01) and
// whose neighbours are no curve points; the start point is tested last, as
// the closing point. Removed points close up the arrays of the whole outline
// (*n points); *n and *last are lowered. When the closing point goes, the
// start takes the position of the new closing point. The contour header is
// not touched. Returns 0.
int remove_collinear_points(int* n, const int* first, int* last, int16_t* labels, float* x,
                            float* y);

// Area, centroid, principal-axis angle and the two principal second moments
// of the closed polygon of the n points; x and y need room for n + 1 points
// (point 1 is copied behind point n). Single precision. status 1 when the
// area is 0 (only the area written), else left as it was. Returns 0.
int polygon_moments(int n, float* x, float* y, float* area, float* cx, float* cy, float* angle,
                    float* i1, float* i2, int* status);

// The moments of a whole outline as one filled shape: its contours, taken
// relative to the centre of the box in header[12..15] (n in header[7]), are
// chained into one polygon, each turned so that outer contours count positive
// and holes negative. work_labels/x/y need room for n + contours + 1 points.
// status 0; 1 for an open contour or a bad contour header, or a zero area.
// Returns the status.
int outline_moments(const int16_t* labels, const float* x, const float* y, const int16_t* khead,
                    const float* header, int16_t* work_labels, float* work_x, float* work_y,
                    float* area, float* cx, float* cy, float* angle, float* i1, float* i2,
                    int* status);

// The same for n points given alone: the contour header and the box are made
// here. A failure leaves the outputs as the computation left them. Returns 0.
int outline_moments(int n, const int16_t* labels, const float* x, const float* y, float* area,
                    float* cx, float* cy, float* angle, float* i1, float* i2);
int outline_moments_f(const int* n, const int16_t* labels, const float* x, const float* y,
                      float* area, float* cx, float* cy, float* angle, float* i1, float* i2);
