// Intermediate points of outlines: contours densified at a fixed step, and the
// plain copy of points.
#pragma once

#include <cstdint>

// Appends the contour first..last (0-based, inclusive) of a cubic outline to
// the output at *pos, densified at the step s: the first point with its label,
// then along every straight piece (a point of label 13 or 15 after its
// predecessor) points at s, 2 s, ... and along every cubic section (a label 14
// after its start) points at equal parameter steps about s apart, each piece
// ending with its end point; every appended point after the first has label
// 13. Another label prints "<zwischenpunkte_be> - unknown k" and is skipped.
// 0, or 1 when the output (capacity points) would be full or a piece is
// unreadable (*pos then unchanged).
int zwischenpunkte_be(const int16_t* labels, const float* x, const float* y, int first, int last,
                      int16_t* out_labels, float* out_x, float* out_y, int* pos, int capacity,
                      float s);

// Copies n points into the target arrays and sets *count to n.
void copy_points(int n, const int16_t* labels, const float* x, const float* y, int* count,
                 int16_t* out_labels, float* out_x, float* out_y);

// Appends the contour first..last (point numbers from 1) of a digitised
// outline at *pos as a dense polygon: pieces next to a curve point follow the
// cubic through their end points with the unit tangents tx, ty (indexed by
// point number, as contour_tangents leaves them) and are cut into about
// step-long pieces, straight sides into nint(length / step) pieces. The first
// point gets 12, every other point `label`. 0, or 1 when the output
// (capacity points) would be full (*pos then unchanged).
int densify_contour(const int16_t* labels, const float* x, const float* y, const float* tx,
                    const float* ty, int first, int last, float step, int16_t label,
                    int16_t* out_labels, float* out_x, float* out_y, int* pos, int capacity);
