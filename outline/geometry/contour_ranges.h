// Contour limits in a label array. Point numbers count from 1 (point p is array element p - 1).
#pragma once

#include <cstdint>

// The contour after point `after`: *first = the first point after it labelled 12 (unchanged
// when there is none), *last = the point before the next label 12, or n.
void next_contour_range(int after, int n, const int16_t* labels, int* first, int* last);
