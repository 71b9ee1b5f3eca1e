// Conic split into two parabolas, the flagged chord apex and the digitising of quadratic
// outlines.
#include "outline/fitting/conic_split.h"

#include "outline/fitting/curve_fitting.h"
#include "outline/geometry/geometry.h"
#include "util/util.h"

#include <cmath>

// Works relative to point 0 and adds x[0], y[0] only on output. Both control points are written
// before any deviation is measured, so they are filled even when the tolerance is exceeded.
void conic_split_two_parabolas(int n, const float* x, const float* y, float cx, float cy,
                               float ratio, float t0x, float t0y, float t1x, float t1y,
                               float tolerance, float* c1x, float* c1y, float* c2x, float* c2y,
                               float* deviation)
{
    constexpr int kMaxSamples = 512;
    if (n < 1 || n > kMaxSamples || !(ratio > 0.0f && ratio < 1.0f)) {
        *c1x = *c2x = x[0];
        *c1y = *c2y = y[0];
        *deviation = 3.4e38f;
        return;
    }
    const float dx = x[n] - x[0], dy = y[n] - y[0];
    const float w = ratio / (1.0f - ratio);
    // The weights at t = 0.5 sum to 1/4 + w/2 + 1/4. With ratio 0.5, w and l are 1: a chord (8, 0)
    // and control point (4, 4) give the shoulder (4, 2).
    const float l = (1.0f + w) / 2.0f;
    // The shoulder: the point of the rational quadratic at t = 0.5, relative to point 0.
    const float mx = (dx / 4.0f + w * cx / 2.0f) / l;
    const float my = (dy / 4.0f + w * cy / 2.0f) / l;
    const float dl = std::sqrt(dx * dx + dy * dy);
    const float ux = dl > 0.0f ? dx / dl : 1.0f, uy = dl > 0.0f ? dy / dl : 0.0f;
    float k1x = 0.0f, k1y = 0.0f, k2x = 0.0f, k2y = 0.0f;
    // The conic's tangent at the shoulder is parallel to the chord, so each control point lies
    // where an end tangent crosses the line through the shoulder along (ux, uy). The second is
    // solved relative to the shoulder.
    ray_line_intersection(mx, my, t0x, t0y, ux, uy, &k1x, &k1y);
    ray_line_intersection(dx - mx, dy - my, ux, uy, t1x, t1y, &k2x, &k2y);
    *c1x = x[0] + k1x;
    *c1y = y[0] + k1y;
    *c2x = x[0] + mx + k2x;
    *c2y = y[0] + my + k2y;
    // The first sample at least as far from point 0 as the shoulder.
    const float reach = std::sqrt(mx * mx + my * my);
    int d = 0;
    // The bound n - 1 ends the search when no sample lies that far out; the second part is then
    // the shoulder alone (m = 0).
    while (d < n - 1 &&
           std::sqrt((x[d] - x[0]) * (x[d] - x[0]) + (y[d] - y[0]) * (y[d] - y[0])) < reach)
        ++d;
    float dev = 0.0f;
    parabola_fit_deviation(d, x, y, k1x, k1y, &dev);
    *deviation = dev;
    if (dev > tolerance)
        return;
    // The second part: the shoulder followed by the samples d + 1 .. n - 1.
    float sx[kMaxSamples + 1], sy[kMaxSamples + 1];
    int m = 0;
    sx[0] = x[0] + mx;
    sy[0] = y[0] + my;
    for (int k = d + 1; k <= n - 1; ++k) {
        ++m;
        sx[m] = x[k];
        sy[m] = y[k];
    }
    parabola_fit_deviation(m, sx, sy, k2x, k2y, &dev);
    *deviation = dev;
}

int chord_apex_flagged(int32_t i, const float* x, const float* y, float t0x, float t0y,
                       float t1x, float t1y, float* apex_x, float* apex_y, int16_t* flag)
{
    float ax = 0.0f, ay = 0.0f, sharpness = 0.0f;
    const int result = chord_tangent_apex(i, x, y, t0x, t0y, t1x, t1y, &ax, &ay, &sharpness);
    // Only the low 16 bits count: a result of 0x10000 leaves flag as the caller set it, since it
    // is not cleared here.
    if ((result & 0xFFFF) != 0) {
        *apex_x = ax;
        *apex_y = ay;
        *flag = 1;
    }
    return result;
}

int qq_to_vdx_outline(const int16_t* labels, const float* x, const float* y, int n,
                      const int16_t* khead, int16_t* out_labels, float* out_x, float* out_y,
                      int* out_count, int capacity)
{
    *out_count = 0;
    if (n < 0)
        return 1;
    const int room = 2 * n + 2;
    const int contours = khead_contour_count(khead);
    // 3 contours give 20 words, none gives 8. The input header serves only for this count;
    // be_to_vdx gets the one made by fkhvdx.
    const int header_words = 6 * (contours > 0 ? contours : 1) + 2;
    auto* wl = static_cast<int16_t*>(zaqmalloc(room * sizeof(int16_t)));
    auto* wx = static_cast<float*>(zaqmalloc(room * sizeof(float)));
    auto* wy = static_cast<float*>(zaqmalloc(room * sizeof(float)));
    auto* wk = static_cast<int16_t*>(zaqmalloc(header_words * sizeof(int16_t)));
    // Failure is the default and only the last stage clears it, so each failing step falls through
    // to the releases below.
    int result = 1;
    if (wl && wx && wy && wk) {
        int wn = 0;
        if (qq_to_be_outline(labels, x, y, n, wl, wx, wy, &wn, room) == 0) {
            int st = 0;
            fkhvdx(wl, wx, wy, wn, wk, header_words, &st);
            if (st == 0) {
                be_to_vdx(wk, 1.0f, wl, wx, wy, out_labels, out_x, out_y, capacity, out_count,
                          &st);
                if (st == 0)
                    result = 0;
            }
        }
    }
    free_and_null(&wl);
    free_and_null(&wx);
    free_and_null(&wy);
    free_and_null(&wk);
    return result;
}
