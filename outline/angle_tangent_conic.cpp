/*
 * Turns a tangent by an angle whose sine is estimated from the cross products on both sides.
 */
#include "outline/angle_tangent_conic.h"

#include <cmath>

void tangent_rotation_correction(int sigma, float p1, float q1, float p2, float q2, float* tx,
                                 float* ty, int* rotated)
{
    float f = 0.7f * static_cast<float>(sigma);
    float d1 = f * (p1 - q1);
    float d2 = f * (p2 - q2);
    float s = 0.7f * (d1 + d2);
    float q = f * s;
    *rotated = 0;
    if (q >= 0) {
        if (q < 0.01f)
            return;
        // Both sides carry the factor f, whose sign is that of sigma, so for sigma = -1 this asks
        // whether s is below d2.
        if (q > f * d2)
            s = d2;
    } else {
        if (q > -0.01f)
            return;
        if (f * d1 > q)
            s = d1;
    }
    // The sine s of the turn stays well inside [-1, 1]; clamp against
    // rounding all the same.
    float c = std::sqrt(std::fmax(0.0f, 1 - s * s));
    float nx = c * *tx - s * *ty;
    float ny = c * *ty + s * *tx;
    *tx = nx;
    *ty = ny;
    *rotated = 1;
}
