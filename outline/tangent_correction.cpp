#include "outline/tangent_correction.h"

#include <cmath>

#include "outline/section_primitives.h"

float angle_diff_f(float a, float b)
{
    const float pi = 3.1415925f;
    const float two_pi = 2.0f * pi;
    if (std::fabs(static_cast<double>(a) - static_cast<double>(b)) - pi > 0.0) {
        if (b < 0.0f)
            b += two_pi;
        if (a < 0.0f)
            a += two_pi;
    }
    return norm_angle(a - b);
}
