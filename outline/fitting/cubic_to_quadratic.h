// Cubic outlines into quadratic outlines: every cubic section becomes two quadratic sections
// that meet at the section's point at t = 8/15, each control point where the tangents at the
// ends of its half meet.
#pragma once

#include <cstdint>

// Converts all contours of a cubic outline (kinds 12, 13, 14, 15; x, y; npoints points in
// ncontours contours whose last indices, 0-based, are in ends) into quadratic sections: a
// start stays 12, every other on-curve point becomes 15, every cubic section is written as
// control point (14), meeting point (15), control point (14) and its end (15). Contours of
// three points or fewer are left out. Coordinates are multiplied by scale; source_index[k] is
// the input index of an output point that is an input on-curve point, else -1. *out_last
// receives the number of points written. tol is not read; qq_type is set to 2 when a curved
// section was written. Returns 0, or 17 when capacity points do not suffice (the points
// written so far stay). No points give one start point at (0, 0); one point a scaled copy.
int beqq2(const int16_t* kinds, const float* x, const float* y, int npoints, int ncontours,
          const int32_t* ends, float scale, float tol, int16_t* out_kinds, float* out_x,
          float* out_y, int32_t* source_index, int* out_last, int capacity, int* qq_type);
// beqq2 under the name of its older entry.
int beqq2_entry(const int16_t* kinds, const float* x, const float* y, int npoints, int ncontours,
                const int32_t* ends, float scale, float tol, int16_t* out_kinds, float* out_x,
                float* out_y, int32_t* source_index, int* out_last, int capacity, int* qq_type);

// One contour first..last (0-based) appended at *out_index; *status 0 or 17.
void kontbeqq2(int* qq_type, int first, int last, float scale, const int16_t* kinds,
               const float* x, const float* y, int16_t* out_kinds, float* out_x, float* out_y,
               int capacity, int* out_index, float tol, int* status, int32_t* source_index);

// The two quadratic sections of one cubic from its samples sx, sy [0..n] (n = 15) with the
// tangent cosines and sines and the source indices of the samples: control point (14),
// sample 8 (15), control point (14), sample n (15), appended after *written entries of the
// output arrays (coordinates times scale). tol is not read.
void cubic_to_two_quadratics(int n, float scale, float tol, const float* sx, const float* sy,
                             const float* cosines, const float* sines, const int32_t* sources,
                             int* written, int16_t* out_kinds, float* out_x, float* out_y,
                             int32_t* out_source);

// The control point of the quadratic over the samples 0..n with the given end tangents (the
// conic apex of the chord, chord_tangent_apex); found 1 when there is one, else 0.
void quadratic_half_control(int n, const float* sx, const float* sy, float c0, float s0,
                            float c1, float s1, float* cx, float* cy, int* found);
