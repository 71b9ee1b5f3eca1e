// Piecewise cubic fitting of a run of points: the span driver.
#include "outline/curve_fitting.h"

namespace {

void append_entry(int32_t* count, int16_t* kinds, float* ox, float* oy, int32_t* olabels,
                  int16_t kind, float x, float y, int32_t label)
{
    ++*count;
    kinds[*count] = kind;
    ox[*count] = x;
    oy[*count] = y;
    olabels[*count] = label;
}

} // namespace

void fit_cubic_run(int32_t n, float scale, float tolerance, const float* x, const float* y,
                   const float* tx, const float* ty, const int32_t* labels, int32_t* count,
                   int16_t* kinds, float* ox, float* oy, int32_t* olabels, int32_t mode,
                   int16_t flag)
{
    *count = 0;
    if (n < 1)
        return;
    int fit_mode = mode;
    if (mode == 2)
        fit_mode = (flag == 0) ? 1 : 0;
    if (tolerance == 555.0f)
        fit_mode = 0;

    int start = 0, end = n, parts = 1;
    // The shortened end never grows and reaches a span of one interval, which is always
    // accepted, before the span could become empty; every accepted span moves the start up.
    while (true) {
        const int m = end - start;
        const float* px = x + start;
        const float* py = y + start;
        float c1x = 0.0f, c1y = 0.0f, c2x = 0.0f, c2y = 0.0f;
        bool controls = false;
        bool accept = true;
        if (m == 1) {
            controls = fit_cubic_apex(1, px, py, tx[start], ty[start], tx[end], ty[end], &c1x,
                                      &c1y, &c2x, &c2y) == 0;
        } else {
            float d = 0.0f;
            fit_cubic_conic(fit_mode, m, px, py, tx[start], ty[start], tx[end], ty[end], &c1x,
                            &c1y, &c2x, &c2y, tolerance, scale, &d);
            if (d > tolerance && fit_mode == 1) {
                fit_mode = 0;
                fit_cubic_conic(fit_mode, m, px, py, tx[start], ty[start], tx[end], ty[end],
                                &c1x, &c1y, &c2x, &c2y, tolerance, scale, &d);
            }
            if (d > tolerance)
                accept = false;
            else
                controls = d >= 0.0f;
        }
        if (!accept) {
            ++parts;
            int new_end = start + static_cast<int>((n - start) / static_cast<float>(parts) + 0.5f);
            if (end < parts)
                new_end = end - 1;
            if (new_end <= start)
                new_end = start + 1;
            end = new_end;
            continue;
        }
        if (controls) {
            append_entry(count, kinds, ox, oy, olabels, 14, c1x * scale, c1y * scale, -1);
            append_entry(count, kinds, ox, oy, olabels, 14, c2x * scale, c2y * scale, -1);
        }
        append_entry(count, kinds, ox, oy, olabels, 15, x[end] * scale, y[end] * scale,
                     labels[end]);
        if (end >= n)
            break;
        start = end;
        end = n;
        parts = 1;
    }
}
