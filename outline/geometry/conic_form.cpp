#include "outline/geometry/conic_form.h"

void cn_section_to_be(const int16_t* kinds, float* x, float* y, int i)
{
    (void)kinds;
    const float b = static_cast<float>(1.3333333333 * static_cast<double>(x[i + 1]));
    const float ax = x[i], ay = y[i];
    x[i] = x[i - 1] + b * (ax - x[i - 1]);
    y[i] = y[i - 1] + b * (ay - y[i - 1]);
    x[i + 1] = x[i + 2] + b * (ax - x[i + 2]);
    y[i + 1] = y[i + 2] + b * (ay - y[i + 2]);
}
