// Contour nesting depths, the header built from labels alone, and the tests
// of whether a point lies in the ink of the other contours.
#pragma once

#include <cstdint>

// Writes a header from the labels of n points alone: addresses and point
// counts of the contours and the length words; sense, depth and spare keep
// what the array held. khead has capacity words. Status 0, 17 when the
// contours do not fit, 108 when a contour has more than 32767 points (the
// header is then not written). Returns the status.
int make_khead_from_labels(const int16_t* labels, int n, int16_t* khead, int capacity);

// On a header in the build layout of fkhvdx (per contour: npoints, xmin, xmax,
// closed mark -1 or open mark -2, ymin, ymax), writes the nesting depth of
// every contour into its word 3: the number of other closed contours that hold
// most of its (up to five) sample points. Open contours get 0. offset is the
// number of points ahead of the first contour.
void khead_nesting(const float* x, const float* y, int offset, int16_t* khead, int count);
// The same with up to 20 sample points per contour.
void khead_nesting_3(const float* x, const float* y, int offset, int16_t* khead, int count);
// The same with up to max_samples sample points per contour.
void khead_nesting_samples(const float* x, const float* y, int offset, int16_t* khead, int count,
                           int max_samples);

// covered = 1 when (px,py) lies in the filled area of the contours other than
// own (0-based): the innermost other contour that encloses it is an outer
// contour (even depth). Returns covered.
int point_covered_by_contours(const int16_t* khead, const int16_t* labels, const float* x,
                              const float* y, float px, float py, int own, int* covered);

// Clears marks[i] (0-based) of every marked point that lies in the filled
// area of the other contours.
void clear_covered_point_marks(const int16_t* khead, const int16_t* labels, const float* x,
                               const float* y, int32_t* marks);

// Appends contour k to the 1-based order list, retires its take mark
// (v = -v - 2) and clears row k of the n x n containment matrix (1-based,
// row-major).
void contour_order_take(int32_t* v, int16_t* list, int* count, int k, int n, int16_t* matrix);
