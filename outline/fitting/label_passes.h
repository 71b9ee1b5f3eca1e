// Label passes and preparation of digitised (VDX) outlines: smooth joints,
// tangent labels after point removal, merging of coincident points, contour
// order, and the scaling of a sequential font header to a new body size.
//
// Point numbers count from 1 (point i is array element i - 1). Labels: 12
// contour start, 13 corner, 14 curve point, 15 tangent point; a closed
// contour repeats its start position as its closing point, which carries the
// start position's real label.
#pragma once

#include <cstdint>

// Per contour, over the points after the start: every tangent point becomes
// a corner, then every corner next to a curve point whose direction change
// is below 5 degrees becomes a tangent point (15).
void set_tangent_points(int16_t* labels, const float* x, const float* y, const int16_t* khead);

// Repairs the tangent labels of the contour first..last: a tangent point
// between two curve points becomes a curve point, one with no curve-point
// neighbour a corner. Coordinates are not read.
void fix_tangent_labels(int first, int last, int16_t* labels, const float* x, const float* y);

// Merges each point with its successor when they lie within tol of each
// other, keeping every contour closed; *n is updated.
void remove_double_points(int* n, int16_t* labels, float* x, float* y, float tol);

// Rewrites the outline of n points so that its contours follow order (1-based
// contour numbers, a permutation of 1..ncontours); starts holds the first
// point of each contour in the present order. tmp_* are scratch of n
// entries. Returns 0, or 1 (nothing changed) when order is no permutation or
// starts do not describe the n points.
int reorder_contours(int16_t* labels, float* x, float* y, const int* starts, int ncontours, int n,
                     const int16_t* order, float* tmp_x, float* tmp_y, int16_t* tmp_labels);

// Orients every contour of a VDX character by nesting and converts it into
// cubic sections, appending to the output arrays (labels 12, 14, 15; count
// starts at 0). header is the character header (its point count at index
// header[2] + 4, usually 7). With mode <= 0 an outer contour is turned
// clockwise and a hole counter-clockwise (the khead sense follows); with
// mode > 0 nothing is turned; open contours are converted only with mode >= 2.
// Each converted contour gets its start moved (move_start_point_ext), is
// fitted by curve_runs_to_sections and the khead is rebuilt from the labels.
// f1..f6 are the fitter's work arrays (one float per point), f7 and p are not
// read. status: 0, or the fitter's 17 (output capacity too small).
void vdx_contours_to_be(const float* header, int16_t* khead, const void* p, int16_t* labels,
                        float* x, float* y, int16_t* out_labels, float* out_x, float* out_y,
                        int capacity, int* count, float* f1, float* f2, float* f3, float* f4,
                        float* f5, float* f6, float* f7, int mode, int* status);

// Copies the header words of a sequential font (src, words from 0) into dst,
// scaled to the body size *body (0: the source's body size, which is then
// stored into *body). Both headers hold at least 2048 words. Returns 0, or 1
// (dst untouched) when the source's section length word is out of range.
int scale_font_header(float* body, const int16_t* src, int16_t* dst);
