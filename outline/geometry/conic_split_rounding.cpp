#include "outline/geometry/conic_split_rounding.h"

#include <cmath>

double anint_f32(const float* x)
{
    const double v = *x;
    if (v >= 0.0)
        return std::floor(v + 0.5);
    return -std::floor(0.5 - v);
}

double transfer_sign(const float* a, const float* b)
{
    const double magnitude = std::fabs(static_cast<double>(*a));
    // A comparison, not the sign bit: -0 counts as positive, NaN as negative.
    return *b >= 0.0f ? magnitude : -magnitude;
}
