// The conic fit of a digitised outline: every curve run becomes conic arcs in the conic form
// that the cubic conversion reads, and the quadratic fit of whole outlines.
#pragma once

#include <cstdint>

// Fits the digitised outline (labels, x, y with contour header khead; contours addressed
// through vdx4poi) with conic arcs and writes the conic form from element 0: per contour the
// start point (12), then for every straight step or unfitted on-curve point its end point
// (15), and for every arc its apex (13, where the end tangents meet), a ratio point (14: x the
// shape value of the arc, y 0) and its end point (15). Coordinates are multiplied by scale.
// Each contour first starts at a corner where it has one (move_start_point_ext, closed
// contours only); curve runs are cut into pieces at inflections and at x and y extremes (where
// a tangent within 0.999 of an axis is laid onto it), densified on biarcs and fitted with
// conics along the sample tangents at their ends, so that arcs join smoothly; a piece is
// halved until its conic lies within tol of the samples, and a span of two sample steps that
// still does not fit takes the least-squares conic through its ends (fit_conic_section) or
// lines. With
// mode 2 open contours are fitted as well; with any other mode they are left out. Contours
// keep their sense of rotation. work holds six arrays of one float per point (tangent x, y,
// solver work, chord x, y, length). *count receives the number of points written. Returns 0,
// or 17 when capacity does not suffice.
int vdx_arc_fit(const int16_t* khead, int16_t* labels, float* x, float* y, float* const work[6],
                float scale, float tol, int mode, int16_t* out_labels, float* out_x,
                float* out_y, int capacity, int* count);

// Quadratic fit of whole outlines: every contour of more than three points (its last index in
// ends, 0-based) is fitted by kontbzq with fitting type qq_type (0 or 2) into the output from
// element 0; index_map as kontbzq's. No points give one start point at (0, 0), one point a
// scaled copy. work holds six arrays of one float per point (tangent x, y, solver work, chord
// length, chord x, y). *count receives the number of points written. Returns the first
// non-zero status of kontbzq (17 when capacity does not suffice).
int vdx_qq_fit_contours(int16_t* labels, const float* x, const float* y, int n, int ncontours,
                        const int32_t* ends, float* const work[6], float scale, float tol,
                        int16_t* out_labels, float* out_x, float* out_y, int32_t* index_map,
                        int* count, int capacity, int qq_type);
// The entry of the conversion to the quadratic form: hands its arguments to
// vdx_qq_fit_contours.
int vdx_to_qq_sections(int16_t* labels, const float* x, const float* y, int n, int ncontours,
                       const int32_t* ends, float* const work[6], float scale, float tol,
                       int16_t* out_labels, float* out_x, float* out_y, int32_t* index_map,
                       int* count, int capacity, int qq_type);
