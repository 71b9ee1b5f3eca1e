// Area, centroid and principal axes of a polygon.
#include "outline/geometry/outline_moments.h"

#include <cmath>

// Sums signed triangles from the origin to each edge, then shifts the moments to the centroid.
int polygon_moments(int n, float* x, float* y, float* area, float* cx, float* cy, float* angle,
                    float* i1, float* i2, int* status)
{
    if (n < 1) {
        *area = 0.f;
        *status = 1;
        return 0;
    }
    // The first point is repeated to close the polygon, so both arrays need room for n + 1 values.
    x[n] = x[0];
    y[n] = y[0];
    float a = 0.f, sx = 0.f, sy = 0.f, ixx = 0.f, iyy = 0.f, ixy = 0.f;
    for (int i = 0; i < n; ++i) {
        const float x0 = x[i], y0 = y[i], x1 = x[i + 1], y1 = y[i + 1];
        const float c1 = y1 * x0, c2 = y0 * x1, d = c1 - c2;
        const float px = x1 + x0, py = y1 + y0, qx = x1 * x0, qy = y1 * y0;
        // d is twice a triangle's signed area. The square (0,0), (2,0), (2,2), (0,2) sums to 8,
        // hence area 4.
        a += d;
        sx += px * d;
        sy += py * d;
        ixx += d * (py * py - qy);
        iyy += d * (px * px - qx);
        ixy += d * (px * py - (c1 + c2) / 2.f);
    }
    a /= 2.f;
    *area = a;
    // Without area there is no centroid to divide for; the remaining outputs stay unwritten.
    if (a == 0.f) {
        *status = 1;
        return 0;
    }
    sx /= 6.f;
    sy /= 6.f;
    const float gx = sx / a, gy = sy / a;
    ixx /= 12.f;
    iyy /= 12.f;
    // The product moment is held negated, so the shift to the centroid below adds where the others
    // subtract.
    ixy = -ixy / 12.f;
    const float jxy = ixy + a * gx * gy;
    const float jxx = ixx - a * gy * gy;
    const float jyy = iyy - a * gx * gx;
    const float mean = (jxx + jyy) / 2.f, half = (jxx - jyy) / 2.f;
    double phi;
    // phi is twice the axis angle.
    if (jxx - jyy == 0.f)
        phi = 3.1415927f / 2.f;
    else
        phi = std::atan2(2.0 * jxy, static_cast<double>(jxx - jyy));
    const float r = half * static_cast<float>(std::cos(phi)) + jxy * static_cast<float>(std::sin(phi));
    *cx = gx;
    *cy = gy;
    *i1 = mean + r;
    *i2 = mean - r;
    *angle = static_cast<float>(phi / 2.0);
    return 0;
}
