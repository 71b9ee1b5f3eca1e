/*
 * Evaluates points and tangent directions of cubic sections directly from the four control points,
 * without shared state.
 */
#include "outline/bezier_primitives.h"

#include <cmath>

void bezier_point(const float* x, const float* y, int i, float t, float* px, float* py)
{
    const int p = i - 1;
    const float u = 1.0f - t;
    const float b0 = u * u * u, b1 = 3.0f * t * u * u, b2 = 3.0f * t * t * u, b3 = t * t * t;
    *px = b0 * x[p] + b1 * x[p + 1] + b2 * x[p + 2] + b3 * x[p + 3];
    *py = b0 * y[p] + b1 * y[p + 1] + b2 * y[p + 2] + b3 * y[p + 3];
}

void bezier_tangent_angle(const float* x, const float* y, int i, float t, float* angle)
{
    const int p = i - 1;
    float dx, dy;
    if (t == 0.0f) {
        dx = x[p + 1] - x[p];
        dy = y[p + 1] - y[p];
        // A control point lying on the start point gives no direction, so the next control point
        // supplies it.
        if (dx == 0.0f && dy == 0.0f) {
            dx = x[p + 2] - x[p];
            dy = y[p + 2] - y[p];
        }
    } else if (t == 1.0f) {
        dx = x[p + 3] - x[p + 2];
        dy = y[p + 3] - y[p + 2];
        if (dx == 0.0f && dy == 0.0f) {
            dx = x[p + 3] - x[p + 1];
            dy = y[p + 3] - y[p + 1];
        }
    } else {
        // Derivative without its common factor 3.
        const float u = 1.0f - t;
        // The weights sum to 0, so moving the whole section does not change the direction. At t =
        // 0.5 they are -0.25, -0.25, 0.25 and 0.25.
        const float w0 = -u * u, w1 = 3.0f * t * t - 4.0f * t + 1.0f, w2 = 2.0f * t - 3.0f * t * t,
                    w3 = t * t;
        dx = w0 * x[p] + w1 * x[p + 1] + w2 * x[p + 2] + w3 * x[p + 3];
        dy = w0 * y[p] + w1 * y[p + 1] + w2 * y[p + 2] + w3 * y[p + 3];
    }
    *angle = std::atan2(dy, dx);
}
