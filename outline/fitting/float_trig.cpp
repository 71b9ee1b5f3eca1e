#include "outline/fitting/float_trig.h"

// The library's answers, out of line: they are rarely needed.
float float_trig_detail::library_atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

void float_trig_detail::library_sin_cos(float q, float* s, float* c)
{
    *s = static_cast<float>(std::sin(static_cast<double>(q)));
    *c = static_cast<float>(std::cos(static_cast<double>(q)));
}
