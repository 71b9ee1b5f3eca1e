/*
 * Reduces angles by full turns and fits a conic to a run of contour points with given end
 * tangents. The tangents alone fix the conic's control point, while the inner points fix its
 * weight.
 */
#include "outline/geometry/angle_tangent_conic.h"

#include "outline/geometry/geometry.h"
#include "outline/geometry/curve_measures.h"

#include <cmath>

#include "outline/geometry/section_primitives.h"

float angle_diff_f(float a, float b)
{
    const float pi = 3.1415925f;
    const float two_pi = 2.0f * pi;
    if (std::fabs(static_cast<double>(a) - static_cast<double>(b)) - pi > 0.0) {
        // For a = 3 and b = -3, b becomes about 3.2832 and the difference about -0.2832.
        if (b < 0.0f)
            b += two_pi;
        if (a < 0.0f)
            a += two_pi;
    }
    return norm_angle(a - b);
}

void angle_wrap_f(float a, float* out)
{
    *out = a;
    // A single step is not enough beyond 3 pi: 10 becomes 3.71682.
    if (a + 3.14159f < 0.0f)
        *out = a + 6.28318f;
    if (a - 3.14159f > 0.0f)
        *out = a - 6.28318f;
}

void conic_fit_section(int32_t n, const float* x, const float* y, float t0x, float t0y,
                       float t1x, float t1y, float* cx, float* cy, float* h, float* deviation)
{
    *h = 0.0f;
    float det = t0x * t1y - t0y * t1x;
    // cx and cy are not written for parallel tangents, nor is deviation for a straight run, so
    // callers have to look at h first.
    if (std::fabs(det) <= 0.001f) {
        if (t0x * t1x + t0y * t1y < 0.0f) {
            // A U-turn: no conic section joins the two ends.
            *deviation = 99.0f;
            *h = 1.0f;
        }
        return;
    }
    float dx = x[n] - x[0], dy = y[n] - y[0];
    float lambda = (dx * t1y - dy * t1x) / det;
    float kx = lambda * t0x, ky = lambda * t0y;
    float area = 0.5f * (dx * ky - dy * kx);
    float s1 = 0.0f, s2 = 0.0f;
    // The areas l, m and o split the triangle of end points and control point; on a conic of
    // weight w, o * o = 4 * w * w * l * m. With chord (2, 0) and control point (1, 1), the point
    // (1, 0.5) gives o = 0.5 and l = m = 0.25, hence w = 1 and h = 0.5.
    for (int i = 1; i <= n - 1; ++i) {
        float qx = x[i] - x[0], qy = y[i] - y[0];
        float l = 0.5f * (qx * ky - qy * kx);
        float o = 0.5f * (dx * qy - dy * qx);
        float m = area - l - o;
        s1 += o * o;
        s2 += 4.0f * l * m;
    }
    if (s1 != 0.0f && s2 != 0.0f) {
        float ratio = s1 / s2;
        float w = ratio < 0.0f ? 1.0f : std::sqrt(ratio);
        if (w > 0.001f) {
            *cx = x[0] + kx;
            *cy = y[0] + ky;
            *h = w / (1.0f + w);
            // A conic sharper than h 0.75 is measured as the one of h 0.75 (weight 3).
            if (*h > 0.75f) {
                *h = 0.75f;
                conic_max_deviation(n, x, y, kx, ky, 3.0f, deviation);
            } else {
                conic_max_deviation(n, x, y, kx, ky, w, deviation);
            }
        }
    } else {
        *h = 0.0f;
    }
    if (!projects_inside_segment(kx, ky, dx, dy)) {
        if (n > 3)
            *deviation = 99.0f;
        else
            *h = 0.0f;
    }
}
