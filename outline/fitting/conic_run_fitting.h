// Thinning of the curve runs of a digitised outline by conic arcs.
#pragma once

#include <cstdint>

// Thins the curve runs of contour `contour` (1-based) that overlap the point
// window from..to (point numbers from 1): each run is cut into pieces of one
// turning sense turning by at most 0.7 pi, a conic is fitted to each piece
// within the tolerance, and the piece's inner points are replaced in the
// output copy by one to four points on the conic (never more than it had).
// The input (in_*) stays unchanged; the output copy (out_*, a copy of the
// input on the first call) is thinned and its header (out_khead_cap words)
// rebuilt. tangents are six work arrays of the input's point capacity (tx,
// ty, w, ux, uy, len). The first piece of a run that does not fit ends the
// work on that run. Returns 0.
int fit_conic_runs(const int16_t* in_khead, const int16_t* in_labels, const float* in_x,
                   const float* in_y, int16_t* out_khead, int out_khead_cap, int16_t* out_labels,
                   float* out_x, float* out_y, float* const tangents[6], const int* from,
                   const int* to, const int* contour, float tolerance);

// The conic thinning of the selected contours of a digitised outline (every
// contour with a selected point), or, without a selected point, of the curve
// run nearest to the reference position (nothing when that point is no curve
// point). The arrays (capacity points, khead of khead_len words) change in
// place and *n receives the new point count; the counts before and after go
// to the outline message receiver. An outline without points, or working
// storage that cannot be had, leaves everything unchanged. Returns 0.
int fitconic(int32_t* n, int16_t* labels, float* x, float* y, int32_t capacity, int16_t* khead,
             int32_t khead_len, const float* tolerance, const int32_t* selection,
             const float* ref_x, const float* ref_y);
