// Quadratic-to-cubic conversion and the conic apex of a chord between two tangents.
#include "outline/fitting/curve_fitting.h"

#include <cmath>

int chord_tangent_apex(int32_t i, const float* x, const float* y, float t0x, float t0y,
                       float t1x, float t1y, float* apex_x, float* apex_y, float* sharpness)
{
    float cx = x[i] - x[0], cy = y[i] - y[0];
    float l = std::sqrt(cx * cx + cy * cy);
    if (l == 0.0f)
        return 0;
    float ux = cx / l, uy = cy / l;
    // A tangent that runs along the chord gives no apex.
    if (std::fabs(t0y * ux - t0x * uy) <= 0.001f || std::fabs(t1y * ux - t1x * uy) <= 0.001f)
        return 0;
    float w = t1y * t0x - t1x * t0y;
    if (w == 0.0f)
        return 0;
    float e1 = t1y * cx - t1x * cy;
    float e2 = t0y * cx - t0x * cy;
    if (!((e1 > 0.0f && e2 < 0.0f) || (e1 < 0.0f && e2 > 0.0f)))
        return 0;
    *apex_x = x[0] + (e1 / w) * t0x;
    *apex_y = y[0] + (e1 / w) * t0y;
    *sharpness = 0.48f;
    return 1;
}
