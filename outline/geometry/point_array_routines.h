// Point-array routines of the contouring and the overlap removal: block deletes and the
// tangents of every curve run. Point numbers count from 1 (point p is array element p - 1).
#pragma once

#include <cstdint>

// Whether the five float columns and the labels, each of m elements, share no storage: each
// column may then be moved on its own (memmove) instead of point by point.
bool point_columns_apart(float* const (&columns)[5], const int16_t* labels, int m);

// Removes the points k+1 .. k+m (point numbers): the later points move down, *count drops by m.
void delete_points_xy(int k, int m, float* x, float* y, int16_t* labels, int* count);
// The same for x, y, three further float arrays and the labels.
void delete_points_xy6(int k, int m, float* x, float* y, float* a, float* b, float* c,
                       int16_t* labels, int* count);

// Tangents of every run of curve points of points 1..n (the ranges begin with a start point):
// unit tangents (t1, t2), incoming tangents of non-curve run ends in t3 at end - 2, end - 1,
// chord lengths and unit chords.
void curve_run_tangents(int n, const int16_t* labels, const float* x, const float* y, float* t1,
                        float* t2, float* t3, float* chord_length, float* chord_x,
                        float* chord_y);

// Moves count element records of the contour element table from element
// from to element to (a negative count copies |count| records from the end,
// for moves to higher places) and clears the places the move frees. Nothing
// when from equals to or a record would fall outside the table.
void move_element_records(int from, int count, int to);
