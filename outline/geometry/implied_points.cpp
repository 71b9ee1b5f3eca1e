#include "outline/geometry/implied_points.h"

#include "outline/geometry/outline_math.h"

#include <cmath>

int remove_implied_points(int* n, int16_t* labels, float* x, float* y)
{
    bool marked = false;
    for (int i = 1; i <= *n - 3; ++i) {
        if (labels[i] != 13 || labels[i - 1] != 14 || labels[i + 1] != 14)
            continue;
        if (std::fabs((x[i - 1] + x[i + 1]) / 2 - x[i]) < 1.0f &&
            std::fabs((y[i - 1] + y[i + 1]) / 2 - y[i]) < 1.0f) {
            labels[i] = 0;
            marked = true;
        }
    }
    if (marked)
        compact_points(n, labels, x, y);
    return 0;
}
