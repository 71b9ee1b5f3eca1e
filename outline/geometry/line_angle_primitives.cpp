/*
 * Stateless helpers for a vector's angle and a line crossing; the crossing test writes x and y
 * only when it returns 1.
 */
#include "outline/geometry/line_angle_primitives.h"

#include <cmath>

int vector_angle(double dx, double dy, double* angle)
{
    *angle = std::atan2(dy, dx);
    return 0;
}

int16_t ray_line_intersection(float a, float b, float c, float d, float e, float f, float* x,
                              float* y)
{
    const float den = c * f - d * e;
    if (den == 0.0f)
        return 0;
    const float h = a * f - b * e, l = a * d - b * c;
    // Strict comparisons: a zero or NaN h or l gives 0.
    if (!((h > 0.0f && l < 0.0f) || (h < 0.0f && l > 0.0f)))
        return 0;
    const float t = h / den;
    *x = c * t;
    *y = d * t;
    return 1;
}
