// Channel snapping: corner and tangent points whose x (or y) lies within a
// tolerance of a channel move exactly onto it, and the curve points between
// two anchors follow in proportion. Italic outlines are sheared upright
// first and sheared back afterwards.
//
// Arrays start at element 0. Labels are 12 to 15 with marks in thousands:
// +1000 from the caller keeps a point from being snapped; every mark is gone
// on return.
#pragma once

#include <cstdint>

// Snaps the n points. xch (nxch channels) and ych (nych) hold the channels,
// capacity entries each; with *collect 1 the channels are first collected
// from the on-curve points (values of at least two points within the
// tolerance of the group's first value, averaged and rounded). add_x and
// add_y (n_add_x, n_add_y values) pull collected channels within the
// tolerance onto them and are added as channels. With n_heights heights,
// start and curve points at a y extremum move onto a height within the
// tolerance (then *collect becomes 2). slant is the tangent of the italic
// angle; shear_mode 2 skips the shear before, 0 the shear back. header: the
// 17-value character header (xmin, xmax, box width and the side bearings
// follow the shear); work: n floats.
void channelize_outline(int16_t* labels, float* x, float* y, int n, float* xch, int* nxch,
                        float* ych, int* nych, int capacity, float* work, float* header,
                        const int16_t* khead, int* collect, int n_add_y, int n_heights,
                        const float* add_y, const float* heights, float tolerance, float slant,
                        int shear_mode, int n_add_x, const float* add_x);

// Marks the extrema of the curve points of every contour in the thousands
// of their labels for the coordinate c (the other one is o).
void mark_curve_extrema(int16_t* labels, const float* c, const float* o, int n,
                        const int16_t* khead, float tolerance);

// Moves the curve points between two anchors in proportion to the move of
// the anchors from old_c to new_c.
void redistribute_curve_points(const int16_t* labels, const float* old_c, const float* o, int n,
                               float* new_c, const int16_t* khead);
