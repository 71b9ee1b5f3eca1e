// Small utilities on the point arrays of digitised outlines.
#include "outline/geometry/outline_utilities.h"

// Opens a gap in three parallel arrays by moving the tail up m places, then fills it from the new
// arrays; all checks come before the first write, so a refused call changes nothing.
void insert_points(int k, int m, int* n, int capacity, const float* new_x, const float* new_y,
                   const int16_t* new_labels, float* x, float* y, int16_t* labels, int* status)
{
    if (m < 0 || k < 0 || k > *n || *n + m >= capacity) {
        *status = 1;
        return;
    }
    // Runs from the last point down so that no point is overwritten before it has moved: with *n =
    // 5, k = 2, m = 1, element 4 goes to 5, then 3 to 4, then 2 to 3.
    for (int p = *n - 1; p >= k; --p) {
        x[p + m] = x[p];
        y[p + m] = y[p];
        labels[p + m] = labels[p];
    }
    for (int j = 0; j < m; ++j) {
        x[k + j] = new_x[j];
        y[k + j] = new_y[j];
        labels[k + j] = new_labels[j];
    }
    *n += m;
    *status = 0;
}
