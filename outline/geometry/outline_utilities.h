// Small utilities on the point arrays of digitised outlines.
#pragma once

#include <cstdint>

// Inserts m points after point k (point numbers counted from 1; k = 0 inserts at the front)
// into an outline of *n points held in arrays of `capacity` entries. status 1 and nothing
// changed when *n + m reaches the capacity (or k lies outside 0..*n); else the points
// k+1 .. *n move up by m, the new points take k+1 .. k+m, *n grows by m and status is 0.
void insert_points(int k, int m, int* n, int capacity, const float* new_x, const float* new_y,
                   const int16_t* new_labels, float* x, float* y, int16_t* labels, int* status);
