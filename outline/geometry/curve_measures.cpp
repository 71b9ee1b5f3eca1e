// Curve measures: angle differences and the sense of rotation of a contour.
#include "outline/geometry/curve_measures.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

float angle_diff(float a, float b)
{
    if (std::fabs(a - b) - 3.1415926f > 0) {
        if (b < 0)
            b += 6.28318f;
        if (a < 0)
            a += 6.28318f;
    }
    float r = a - b;
    if (r + 3.1415926f < 0)
        return r + 6.28318f;
    if (r - 3.1415926f > 0)
        return r - 6.28318f;
    return r;
}

int contour_rotation(const int16_t* labels, const float* x, const float* y, int first, int last,
                     float* rotation, int* status)
{
    if (first >= last) {
        *status = 2;
        return 0;
    }
    int f = first - 1, l = last - 1;  // element indices
    if (std::fabs(x[f] - x[l]) > 0.01f || std::fabs(y[f] - y[l]) > 0.01f) {
        *status = 1;
        return 0;
    }
    *status = 0;
    // Shoelace sum; accumulated in double so that the sign of a thin contour
    // far from the origin is not lost.
    double area = 0;
    int i = f;
#if defined(__SSE2__)
    // Four terms at a time where points i .. i + 4 are all counted (each
    // term then pairs a point with the next): the products and differences
    // of the terms side by side, exactly as one at a time, added in order.
    for (; i + 4 <= l; i += 4) {
        const __m128i four_labels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(labels + i));
        if (_mm_movemask_epi8(_mm_cmplt_epi16(four_labels, _mm_setzero_si128())) != 0 ||
            labels[i + 4] < 0)
            break;
        const __m128 xa = _mm_loadu_ps(x + i), ya = _mm_loadu_ps(y + i);
        const __m128 xb = _mm_loadu_ps(x + i + 1), yb = _mm_loadu_ps(y + i + 1);
        auto terms = [](__m128 px, __m128 py, __m128 qx, __m128 qy) {
            return _mm_sub_pd(_mm_mul_pd(_mm_cvtps_pd(px), _mm_cvtps_pd(qy)),
                              _mm_mul_pd(_mm_cvtps_pd(py), _mm_cvtps_pd(qx)));
        };
        const __m128d lo = terms(xa, ya, xb, yb);
        const __m128d hi = terms(_mm_movehl_ps(xa, xa), _mm_movehl_ps(ya, ya),
                                 _mm_movehl_ps(xb, xb), _mm_movehl_ps(yb, yb));
        area += _mm_cvtsd_f64(lo);
        area += _mm_cvtsd_f64(_mm_unpackhi_pd(lo, lo));
        area += _mm_cvtsd_f64(hi);
        area += _mm_cvtsd_f64(_mm_unpackhi_pd(hi, hi));
    }
#endif
    for (; i < l; ++i) {
        if (labels[i] < 0)
            continue;
        int j = i + 1;
        if (labels[j] < 0 && j < l)
            j = i + 2;
        area += static_cast<double>(x[i]) * y[j] - static_cast<double>(y[i]) * x[j];
    }
    *rotation = area >= 0 ? 1.0f : -1.0f;
    return 0;
}

int bezier_foot_step(float x0, float x1, float x2, float x3, float y0, float y1, float y2,
                     float y3, float px, float py, float t, float* normal, float* tangential)
{
    const float u = 1.0f - t;
    // Derivative (without its factor 3).
    const float d0 = -u * u, d1 = u * (u - 2.0f * t), d2 = (2.0f * u - t) * t, d3 = t * t;
    float dx = d0 * x0 + d1 * x1 + d2 * x2 + d3 * x3;
    float dy = d0 * y0 + d1 * y1 + d2 * y2 + d3 * y3;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f) {
        // A cusp or a degenerate section: measure against the chord.
        dx = x3 - x0;
        dy = y3 - y0;
        len = std::sqrt(dx * dx + dy * dy);
        if (len == 0.0f) {
            dx = 1.0f;
            dy = 0.0f;
            len = 1.0f;
        }
    }
    const float tx = dx / len, ty = dy / len;
    const float b0 = u * u * u, b1 = 3.0f * t * u * u, b2 = 3.0f * t * t * u, b3 = t * t * t;
    const float bx = b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3;
    const float by = b0 * y0 + b1 * y1 + b2 * y2 + b3 * y3;
    const float ex = px - bx, ey = py - by;
    *normal = tx * ey - ty * ex;
    *tangential = ty * ey + tx * ex;
    return 0;
}

float* bezier_nearest_t(float px, float py, float x0, float y0, float x1, float y1, float x2,
                        float y2, float x3, float y3, float* t, float* normal,
                        float* tangential)
{
    float tt = 0.5f, lo = 0.0f, hi = 1.0f, previous = 100.0f;
    for (int round = 0; round < 49; ++round) {
        bezier_foot_step(x0, x1, x2, x3, y0, y1, y2, y3, px, py, tt, normal, tangential);
        if (tt == previous)
            break;
        previous = tt;
        if (*tangential <= 0.0f)
            hi = tt;
        else
            lo = tt;
        tt = 0.5f * (lo + hi);
    }
    *t = tt;
    return t;
}

void conic_max_deviation(int n, const float* x, const float* y, float kx, float ky, float w,
                         float* maximum)
{
    *maximum = 0.0f;
    if (n < 1)
        return;
    const float dx = x[n] - x[0], dy = y[n] - y[0];
    const float g = 2.0f * (dx * ky - kx * dy);
    if (g == 0.0f || w == 0.0f)
        return;
    const float o = (1.0f - w * w) / (w * w);
    const float r = dx - 2.0f * kx, s = dy - 2.0f * ky;
    const float cu = -(r * s + o * dx * dy) / g;
    const float cv = (r * r + o * dx * dx) / g;
    const float cw = (s * s + o * dy * dy) / g;
    float result = 0.0f;
    int k = 0;
#if defined(__SSE2__)
    // Four points at a time; every lane computes what the loop below computes for its point,
    // operation for operation, so the largest deviation is the same float.
    {
        const __m128 x0 = _mm_set1_ps(x[0]), y0 = _mm_set1_ps(y[0]);
        const __m128 vcw = _mm_set1_ps(cw), vcv = _mm_set1_ps(cv), vcu = _mm_set1_ps(cu);
        const __m128 cu2 = _mm_set1_ps(2.0f * cu), kx2 = _mm_set1_ps(2.0f * kx),
                     ky2 = _mm_set1_ps(2.0f * ky), vkx = _mm_set1_ps(kx), vky = _mm_set1_ps(ky);
        const __m128 two = _mm_set1_ps(2.0f), zero = _mm_setzero_ps(),
                     huge = _mm_set1_ps(HUGE_VALF);
        const __m128 abs_mask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        __m128 worst = zero;
        for (; k + 4 <= n; k += 4) {
            const __m128 X = _mm_sub_ps(_mm_loadu_ps(x + k), x0);
            const __m128 Y = _mm_sub_ps(_mm_loadu_ps(y + k), y0);
            __m128 q = _mm_mul_ps(_mm_mul_ps(vcw, X), X);
            q = _mm_add_ps(q, _mm_mul_ps(_mm_mul_ps(cu2, X), Y));
            q = _mm_add_ps(q, _mm_mul_ps(_mm_mul_ps(vcv, Y), Y));
            q = _mm_add_ps(q, _mm_mul_ps(kx2, Y));
            q = _mm_sub_ps(q, _mm_mul_ps(ky2, X));
            const __m128 gx = _mm_mul_ps(
                two, _mm_sub_ps(_mm_add_ps(_mm_mul_ps(vcw, X), _mm_mul_ps(vcu, Y)), vky));
            const __m128 gy = _mm_mul_ps(
                two, _mm_add_ps(_mm_add_ps(_mm_mul_ps(vcv, Y), _mm_mul_ps(vcu, X)), vkx));
            const __m128 glen =
                _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(gx, gx), _mm_mul_ps(gy, gy)));
            const __m128 aq = _mm_and_ps(q, abs_mask);
            // glen > 0: |q| / glen; otherwise 0 for q == 0, else HUGE_VALF.
            const __m128 positive = _mm_cmpgt_ps(glen, zero);
            const __m128 quotient = _mm_div_ps(aq, glen);
            const __m128 other = _mm_andnot_ps(_mm_cmpeq_ps(q, zero), huge);
            const __m128 dev =
                _mm_or_ps(_mm_and_ps(positive, quotient), _mm_andnot_ps(positive, other));
            // Takes dev where dev > worst, as the scalar comparison does (a NaN never): maxps
            // gives its first operand where that is the greater, else its second.
            worst = _mm_max_ps(dev, worst);
        }
        float lanes[4];
        _mm_storeu_ps(lanes, worst);
        for (float v : lanes)
            if (v > result)
                result = v;
    }
#endif
    for (; k < n; ++k) {
        const float X = x[k] - x[0], Y = y[k] - y[0];
        const float q = cw * X * X + 2.0f * cu * X * Y + cv * Y * Y + 2.0f * kx * Y - 2.0f * ky * X;
        const float gx = 2.0f * (cw * X + cu * Y - ky);
        const float gy = 2.0f * (cv * Y + cu * X + kx);
        const float glen = std::sqrt(gx * gx + gy * gy);
        float dev;
        if (glen > 0.0f)
            dev = std::fabs(q) / glen;
        else
            dev = q == 0.0f ? 0.0f : HUGE_VALF;
        if (dev > result)
            result = dev;
    }
    *maximum = result;
}
