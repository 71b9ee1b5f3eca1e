// Piecewise cubic fitting of a run of points: the span driver.
#include "outline/curve_fitting.h"
#include "outline/conic_split_rounding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDeviationSteps = 64;  // pieces of the flattened section

// Whether every point of the span x[0..m] lies within tolerance of the
// section as it will be stored: end points and control points multiplied by
// scale and rounded to whole units, a straight line when there are no
// control points. The span's error measures the conic the control points
// come from; the cubic drawn from a sharp conic can stray further, so the
// driver shortens such a span as it does one whose conic is off.
bool stored_section_within(int32_t m, const float* x, const float* y, bool controls, float c1x,
                           float c1y, float c2x, float c2y, float scale, float tolerance)
{
    if (!(scale != 0.0f) || !std::isfinite(scale))
        return true;
    float raw[8] = {x[0] * scale, c1x * scale, c2x * scale, x[m] * scale,
                    y[0] * scale, c1y * scale, c2y * scale, y[m] * scale};
    if (!controls) {
        raw[1] = raw[0];
        raw[2] = raw[3];
        raw[5] = raw[4];
        raw[6] = raw[7];
    }
    double p[8];
    for (int k = 0; k < 8; ++k)
        p[k] = anint_f32(&raw[k]);
    double fx[kDeviationSteps + 1], fy[kDeviationSteps + 1];
    for (int k = 0; k <= kDeviationSteps; ++k) {
        double t = static_cast<double>(k) / kDeviationSteps, u = 1.0 - t;
        double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        fx[k] = b0 * p[0] + b1 * p[1] + b2 * p[2] + b3 * p[3];
        fy[k] = b0 * p[4] + b1 * p[5] + b2 * p[6] + b3 * p[7];
    }
    const double limit = static_cast<double>(tolerance) * std::fabs(scale);
    const double limit2 = limit * limit;
    for (int32_t i = 1; i < m; ++i) {
        const double qx = static_cast<double>(x[i]) * scale, qy = static_cast<double>(y[i]) * scale;
        double best = HUGE_VAL;
        for (int k = 0; k < kDeviationSteps && best > limit2; ++k) {
            double vx = fx[k + 1] - fx[k], vy = fy[k + 1] - fy[k];
            double len2 = vx * vx + vy * vy;
            double t = len2 > 0.0 ? ((qx - fx[k]) * vx + (qy - fy[k]) * vy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            double dx = fx[k] + t * vx - qx, dy = fy[k] + t * vy - qy;
            best = std::min(best, dx * dx + dy * dy);
        }
        if (best > limit2)
            return false;
    }
    return true;
}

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
            if (accept && !stored_section_within(m, px, py, controls, c1x, c1y, c2x, c2y, scale,
                                                 tolerance))
                accept = false;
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
