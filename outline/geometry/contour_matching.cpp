#include "outline/geometry/contour_matching.h"

int same_point(const float* x, const float* y, int i, int j)
{
    return x[i] == x[j] && y[i] == y[j] ? 1 : 0;
}
