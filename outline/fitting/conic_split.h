// The split of a conic section into two quadratic sections, the flagged apex of a chord, and
// the digitising of quadratic outlines through the cubic form.
#pragma once

#include <cstdint>

// Replaces the conic over the samples x[0..n], y[0..n] (n at most 512; control point (cx, cy)
// relative to point 0, shoulder ratio in (0, 1), unit tangents t0 at the start and t1 at the
// end) by two quadratic sections meeting at the conic's shoulder point: (c1x, c1y) and
// (c2x, c2y) receive their control points (absolute), and deviation the largest distance of
// the samples from the first parabola, and when that is within the tolerance from the second.
// A control point whose tangent lines do not meet on the proper side falls on the section's
// start (point 0 or the shoulder). Out-of-range n or ratio give a deviation of 3.4e38 with
// both control points on point 0.
void conic_split_two_parabolas(int n, const float* x, const float* y, float cx, float cy,
                               float ratio, float t0x, float t0y, float t1x, float t1y,
                               float tolerance, float* c1x, float* c1y, float* c2x, float* c2y,
                               float* deviation);

// chord_tangent_apex over the chord from point 0 to point i; when it finds an apex (non-zero
// low 16 bits of its result) the apex is written and flag set to 1, otherwise nothing is
// written. Returns the result of chord_tangent_apex.
int chord_apex_flagged(int32_t i, const float* x, const float* y, float t0x, float t0y,
                       float t1x, float t1y, float* apex_x, float* apex_y, int16_t* flag);

// Digitises the quadratic outline (labels, x, y, n points with contour header khead) through
// the cubic form (qq_to_be_outline, be_to_vdx with scale 1) into the output (capacity points);
// *out_count receives the points written. 0, or 1 on any failure.
int qq_to_vdx_outline(const int16_t* labels, const float* x, const float* y, int n,
                      const int16_t* khead, int16_t* out_labels, float* out_x, float* out_y,
                      int* out_count, int capacity);
