// Curve measures: angle differences and the sense of rotation of a contour.
#include "outline/curve_measures.h"

#include <cmath>

float angle_diff(float a, float b)
{
    if (std::fabs(a - b) - 3.1415926f > 0) {
        if (b < 0)
            b += 6.28318f;
        if (a < 0)
            a += 6.28318f;
    }
    float r = a - b;
    if (r + 3.1415926f < 0)
        return r + 6.28318f;
    if (r - 3.1415926f > 0)
        return r - 6.28318f;
    return r;
}

int contour_rotation(const int16_t* labels, const float* x, const float* y, int first, int last,
                     float* rotation, int* status)
{
    if (first >= last) {
        *status = 2;
        return 0;
    }
    int f = first - 1, l = last - 1;  // element indices
    if (std::fabs(x[f] - x[l]) > 0.01f || std::fabs(y[f] - y[l]) > 0.01f) {
        *status = 1;
        return 0;
    }
    *status = 0;
    // Shoelace sum; accumulated in double so that the sign of a thin contour
    // far from the origin is not lost.
    double area = 0;
    for (int i = f; i < l; ++i) {
        if (labels[i] < 0)
            continue;
        int j = i + 1;
        if (labels[j] < 0 && j < l)
            j = i + 2;
        area += static_cast<double>(x[i]) * y[j] - static_cast<double>(y[i]) * x[j];
    }
    *rotation = area >= 0 ? 1.0f : -1.0f;
    return 0;
}
