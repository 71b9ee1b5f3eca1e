/*
 * Evaluates a quadratic section at one parameter, once with three weights in float and once as
 * nested differences in double.
 */
#include "outline/quadratic_sections.h"

void qbezier_point(float x0, float y0, float x1, float y1, float x2, float y2, float t, float* x,
                   float* y)
{
    const float u = 1.0f - t;
    *x = x2 * t * t + x0 * u * u + t * (2.0f * x1 * u);
    *y = y2 * t * t + y0 * u * u + t * (2.0f * y1 * u);
}

void qbezier_point_v(float x0, float y0, float x2, float y2, float x1, float y1, float t, float* x,
                     float* y)
{
    const double T = t;
    // Widened before subtracting, so rounding to float happens only at the end.
    const double X0 = x0, X1 = x1, X2 = x2, Y0 = y0, Y1 = y1, Y2 = y2;
    *x = static_cast<float>(X0 - T * (2.0 * (X0 - X1) - T * (X0 - 2.0 * X1 + X2)));
    *y = static_cast<float>(Y0 - T * (2.0 * (Y0 - Y1) - T * (Y0 - 2.0 * Y1 + Y2)));
}
