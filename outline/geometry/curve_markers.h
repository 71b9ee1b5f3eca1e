// Inflection points and the ends of flat curve stretches of an outline, for
// marking them in the glyph editor. One pair of routines per outline format:
// cubic (BE), digitised (VDX) and quadratic (QQ).
//
// Every routine takes the n points (labels, x, y; 0-based), the contour
// header khead and the room of xs and ys (capacity points); count is set to
// 0 and then to the number of points written. Routines that append pairs
// need room for both points.
#pragma once

#include <cstdint>

// Both ends of every cubic section without an inflection that turns by less
// than 0.1 radian. khead is not read. Returns 0.
int mark_flat_cubic(int n, const int16_t* labels, const float* x, const float* y,
                    const int16_t* khead, int capacity, float* xs, float* ys, int* count);
// Both ends of every quadratic section whose control point lies less than 1
// unit off its chord. khead is not read. Returns 0.
int mark_flat_quadratic(int n, const int16_t* labels, const float* x, const float* y,
                        const int16_t* khead, int capacity, float* xs, float* ys, int* count);
// The points the outline analysis marks as on a flat stretch (islike) or as
// inflections (infl). 1 when the analysis fails, else 0.
int mark_flat_vdx(int n, const int16_t* labels, const float* x, const float* y,
                  const int16_t* khead, int capacity, float* xs, float* ys, int* count);
int mark_inflections_vdx(int n, const int16_t* labels, const float* x, const float* y,
                         const int16_t* khead, int capacity, float* xs, float* ys, int* count);
// The inflection point inside every cubic section that has one, and every
// joint of two sections that bend opposite ways and meet within 10 degrees.
// Returns 0.
int mark_inflections_cubic(int n, const int16_t* labels, const float* x, const float* y,
                           const int16_t* khead, int capacity, float* xs, float* ys, int* count);
// Every on-curve point between two quadratic sections that bend opposite
// ways (or one is straight) and meet within 10 degrees. Returns 0.
int mark_inflections_quadratic(int n, const int16_t* labels, const float* x, const float* y,
                               const int16_t* khead, int capacity, float* xs, float* ys,
                               int* count);
