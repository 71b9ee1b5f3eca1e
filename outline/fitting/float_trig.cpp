/*
 * Slow paths behind the inline routines: single arguments go to the C library in double, pairs are
 * split into two single calls.
 */
#include "outline/fitting/float_trig.h"

// The library's answers, out of line: they are rarely needed.
float float_trig_detail::library_atan2(float y, float x)
{
    // Widened on purpose: the inline path matches this rounding bit for bit, which a float
    // overload need not.
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

void float_trig_detail::library_sin_cos(float q, float* s, float* c)
{
    *s = static_cast<float>(std::sin(static_cast<double>(q)));
    *c = static_cast<float>(std::cos(static_cast<double>(q)));
}

// Each argument is tested afresh, so one doubtful lane does not force the other into the library.
void float_trig_detail::sin_cos_each(float q0, float q1, float* s, float* c)
{
    float_sin_cos(q0, &s[0], &c[0]);
    float_sin_cos(q1, &s[1], &c[1]);
}

void float_trig_detail::atan2_each(float y0, float x0, float y1, float x1, float* a)
{
    a[0] = float_atan2(y0, x0);
    a[1] = float_atan2(y1, x1);
}
