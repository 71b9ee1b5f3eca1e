// Small routines over lists of points: filtering candidates by a box or a
// distance, removing near duplicates, nearest points and sorting by distance,
// a growable point list with a tolerance test, the removal of an enclosing
// rectangle, and two least-squares line fits.
//
// Candidate lists are three parallel arrays (an int32 id per point, float x
// and y). The routines named "1-based" number the points from 1 (point i is
// element i - 1); filtering keeps the survivors in their order at the front
// and updates the count.
#pragma once

#include <cstdint>

// Orders the corners (x1, y1) and (x2, y2) into the box min/max. Returns 0.
int segment_box(const float* x1, const float* y1, const float* x2, const float* y2, float* xmin,
                float* ymin, float* xmax, float* ymax);

// Keeps the points inside the box of the segment (x1,y1)-(x2,y2), bounds
// included (a NaN coordinate fails). 1-based lists. Returns 0.
int filter_points_in_box(float x1, float y1, float x2, float y2, int32_t* ids, float* x,
                         float* y, int* count);

// Keeps the points farther than r from (px, py). 1-based lists. Returns 0.
int filter_points_beyond(float px, float py, float r, int32_t* ids, float* x, float* y,
                         int* count);

// Marks the later point of every pair closer than tolerance (id -1), then
// keeps the unmarked points (0-based lists). Returns count.
int* remove_near_duplicates(int32_t* ids, float* x, float* y, int* count, float tolerance);

// The point (numbered from 1) nearest to (px, py) among *n points (0-based
// arrays) and its distance; the first of equal distances wins. Index 0 and
// distance -1 when there are no points. Returns 0.
int nearest_point_index1(float px, float py, const float* x, const float* y, const int* n,
                         int* index, float* distance);

// A point with its id and its distance from a reference point.
struct PointDistance {
    float x;
    float y;
    int32_t id;
    float distance;
};
// Order of two PointDistance records by their distance: -1, 0 or 1.
int compare_point_distance(const void* a, const void* b);
// Sorts the three arrays (0-based, count entries) together by rising distance
// from (px, py). 0, or 1 when the work records cannot be allocated.
int sort_points_by_distance(float px, float py, int32_t* ids, float* x, float* y, int count);

// A growable list of points, made zeroed.
struct PointListPoint {
    float x;
    float y;
};
struct point_list {
    int32_t count;
    PointListPoint* points;
};
// A new empty list; null when out of memory. Free it with free_and_null after
// point_list_release.
point_list* point_list_new();
// Appends the point. 0; 1 for a null list or when the list cannot grow (the
// list is then unchanged).
int point_list_add(point_list* list, const float* x, const float* y);
// 1 when a point of the list differs from (x, y) by at most tolerance in x and
// in y; 0 otherwise and for a null list.
int point_list_contains(const point_list* list, const float* x, const float* y,
                        const float* tolerance);
// Releases the list's point storage (count 0); a null list is left alone.
void point_list_release(point_list* list);
// A new list of the n points in order, leaving out each point that the list
// built so far already contains within the tolerance; null when out of memory.
point_list* point_list_unique(const PointListPoint* points, int n, const float* tolerance);

// Finds the first contour of exactly five points (four corners and the
// closing point) whose own box equals the box of the whole outline (n points,
// 0-based, contours starting at label 12). With remove set its points are
// removed (*n lowered). The outputs get the whole box then; they stay 0 when
// no such contour exists. 0 found, 1 not found (or out of memory).
int remove_bounding_rectangle(int* n, int16_t* labels, float* x, float* y, int remove,
                              float* xmin, float* xmax, float* ymin, float* ymax);

// Least-squares line y = a + b (x - m) through count points, m the mean of x:
// coef = {a, b}, mean_x = m, msr the mean squared residual. 0; 1 when the fit
// is not possible (count 2 or less, or a determinant below 1e-7; msr 0).
int line_regression(const double* x, const double* y, double* mean_x, int16_t count,
                    double* msr, double coef[2]);

// Least-squares line y = a + b x through the centre (cx, cy): coef = {a, b}.
// 0; 1 when every x equals cx (a vertical line, which this form cannot
// hold): then b = 0 and a = cy.
int line_through_centre(double cx, double cy, const double* x, const double* y, int count,
                        double coef[2]);
