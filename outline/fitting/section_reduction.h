// Section reduction of a cubic (BE) outline between its extremes: every
// extreme in x or y that lies well inside a section becomes an on-curve
// point, and around each such junction the runs of sections that bend the
// same way, up to the neighbouring extremes, are replaced by single fitted
// sections while the fit stays within a tolerance.
//
// Indices are 0-based. A contour first..last is closed: P[first] = P[last],
// and label[last] carries the first point's true label.
#pragma once

#include <cstdint>

// Reduces contour c (0-based) of the outline of *n points (room for capacity
// points) with contour header khead (khead_cap words). tol is raised to 5 at
// least. status 0; 1 when the contour is not closed (nothing changes); 17
// when a split needs more room than capacity (the splits made so far stay:
// they do not change the shape, and the header describes them). *n and
// khead are updated. Returns the status.
int merge_sections_between_extremes(int* n, int16_t* labels, float* x, float* y, int capacity,
                                    int c, int16_t* khead, int khead_cap, float tol, int* status);

// Moves the start of the closed contour first..last to an on-curve point
// where a line starts or the direction turns by more than 10 degrees, when
// the start is a smooth joint of two sections. 1 moved, 0 not needed (the
// start is no joint of two sections, or a corner already), -1 every joint is
// smooth.
int start_at_non_smooth_point(int16_t* labels, float* x, float* y, int first, int last);

// Splits the section starting at point k at t: three points more, *n and
// *last grow by 3. 17 (nothing changes) when *n + 3 exceeds capacity, 1 when
// the section does not lie inside the points, else 0.
int split_section_insert(int* n, int16_t* labels, float* x, float* y, int capacity, int* last,
                         int k, float t);

// The earliest section start reached walking back from the on-curve point c
// (the last point stands for the first) over sections that bend like the
// one at c, have no inflection, fit one section within tol, and stop at an
// extreme; at most ten sections.
int merge_run_backward(const int16_t* labels, const float* x, const float* y, int first,
                       int last, int c, float tol);
// The same forwards: the farthest section end reached.
int merge_run_forward(const int16_t* labels, const float* x, const float* y, int first, int last,
                      int c, float tol);

// Orders int32 values from the largest down (for qsort).
int compare_int_desc(const void* a, const void* b);

// 1 when the two sections on either side of the on-curve point i of the
// closed contour first..last (its four neighbouring points are control
// points) can be replaced by one: the merged section deviates at most tol
// from them (deviation out). 0 otherwise; deviation 0 when the neighbours
// are not control points.
int merge_pair_test(const int16_t* labels, const float* x, const float* y, int i, int first,
                    int last, float tol, float* deviation);

// Removes point i (both copies when it is a contour's start or closing
// point) from the cubic outline of *n points, merging the two sections
// around it into one where it joins two sections; khead (khead_cap words) is
// rebuilt. 0, or 1 (nothing changes) when memory is short.
int remove_point_refit(int* n, int16_t* labels, float* x, float* y, int i, int16_t* khead,
                       int khead_cap, int first, int last);
