#include "outline/geometry/contour_area.h"

#include <cmath>

int contour_area(const float* x, const float* y, int first, int last, float* area, int* open)
{
    *open = (x[first - 1] != x[last - 1] || y[first - 1] != y[last - 1]) ? 1 : 0;
    double s = 0.0;
    for (int k = first; k < last; ++k)
        s += static_cast<double>(x[k - 1]) * y[k] - static_cast<double>(x[k]) * y[k - 1];
    *area = static_cast<float>(std::fabs(s) / 2.0);
    return 0;
}
