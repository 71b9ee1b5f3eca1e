// Conic, Bezier and spline kernels of the curve fitting.
#include "outline/geometry/geometry.h"

#include <cmath>

int projects_inside_segment(float vx, float vy, float dx, float dy)
{
    float a = vx * dx + vy * dy;
    float b = (dx - vx) * dx + (dy - vy) * dy;
    return (a >= 0.0f && b >= 0.0f) ? 1 : 0;
}

void bezier_control_points(float px, float py, float ux, float uy, float s, float ex, float ey,
                           float* c1x, float* c1y, float* c2x, float* c2y)
{
    float k = 4.0f * s / 3.0f;
    *c1x = px + k * ux;
    *c1y = py + k * uy;
    *c2x = px + ex + k * (ux - ex);
    *c2y = py + ey + k * (uy - ey);
}

void conic_point(float p0x, float p0y, float p1x, float p1y, float p2x, float p2y, float s,
                 float t, float* x, float* y)
{
    if (s == 0.0f) {
        *x = p0x + t * (p2x - p0x);
        *y = p0y + t * (p2y - p0y);
        return;
    }
    if (!(s < 1.0f)) {
        // Infinite weight: the section degenerates into the two legs through P1.
        if (t <= 0.0f) {
            *x = p0x;
            *y = p0y;
        } else if (t >= 1.0f) {
            *x = p2x;
            *y = p2y;
        } else {
            *x = p1x;
            *y = p1y;
        }
        return;
    }
    float w = s / (1.0f - s);
    float d = 1.0f - (1.0f - w) * 2.0f * t * (1.0f - t);
    *x = (p0x - t * (2.0f * (p0x - w * p1x) - t * (p2x + p0x - 2.0f * w * p1x))) / d;
    *y = (p0y - t * (2.0f * (p0y - w * p1y) - t * (p2y + p0y - 2.0f * w * p1y))) / d;
}

void conic_from_tangents(float ax, float bx, float ay, float by, float d1x, float d1y, float d2x,
                         float d2y, float* p1x, float* p1y, float* sharpness, int32_t* status)
{
    *status = 0;
    float cx = bx - ax, cy = by - ay;
    float l = std::sqrt(cx * cx + cy * cy);
    if (l == 0.0f)
        return;
    float ux = cx / l, uy = cy / l;
    float c1 = ux * d1y - uy * d1x;
    float c2 = ux * d2y - uy * d2x;
    if (std::fabs(c1) + std::fabs(c2) < 0.001f || c1 * c2 >= 0.0f)
        return;
    float d = d1x * d2y - d1y * d2x;
    if (std::fabs(d) < 0.001f)
        return;
    *status = 15;
    float tau = (cx * d2y - cy * d2x) / d;
    *p1x = ax + tau * d1x;
    *p1y = ay + tau * d1y;
    float q = d1x * d2x + d1y * d2y + 1.0f;
    if (q > 1.99f)
        *sharpness = 0.37468f + 0.06266f * q;
    else
        *sharpness = (std::sqrt(2.0f * q) - q) / (2.0f - q);
}

void conic_fit_points(int32_t n, const float* x, const float* y, float d1x, float d1y, float d2x,
                      float d2y, float* p1x, float* p1y, float* sharpness, float* deviation)
{
    *deviation = 1000.0f;
    if (n < 2)
        return;
    double p0x = x[0], p0y = y[0], p2x = x[n - 1], p2y = y[n - 1];
    double d = static_cast<double>(d1x) * d2y - static_cast<double>(d1y) * d2x;
    if (std::fabs(d) < 0.001)
        return;
    double tau = ((p2x - p0x) * d2y - (p2y - p0y) * d2x) / d;
    float q1x = static_cast<float>(p0x + tau * d1x);
    float q1y = static_cast<float>(p0y + tau * d1y);
    *p1x = q1x;
    *p1y = q1y;
    // Oblique frame: origin Q = P0 + P2 - P1, axes a = P1 - P0 and b = P1 - P2.
    double qx = p0x + p2x - q1x, qy = p0y + p2y - q1y;
    double ax = q1x - p0x, ay = q1y - p0y;
    double bx = q1x - p2x, by = q1y - p2y;
    double axb = ax * by - ay * bx;
    if (axb == 0.0)
        return;
    auto frame = [&](int k, double* u, double* v) {
        double px = x[k] - qx, py = y[k] - qy;
        *u = (px * by - py * bx) / axb;
        *v = (ax * py - ay * px) / axb;
    };
    double s1 = 0.0, s2 = 0.0;
    for (int k = 1; k <= n - 2; ++k) {
        double u, v;
        frame(k, &u, &v);
        s1 += 1.0 - u * u - v * v;
        s2 += u + v - u * v - 1.0;
    }
    if (s2 == 0.0)
        return;
    double lambda = s1 / (2.0 * s2);
    if (lambda <= -0.5)
        return;
    double e = 1.0 - lambda;
    if (std::fabs(e) < 0.01)
        *sharpness = static_cast<float>(0.5 + 0.0625 * e);
    else
        *sharpness = static_cast<float>((std::sqrt(2.0 * (lambda + 1.0)) - (lambda + 1.0)) / e);
    double dev = 0.0;
    for (int k = 1; k <= n - 2; ++k) {
        double u, v;
        frame(k, &u, &v);
        double r = std::sqrt(u * u + v * v);
        if (r == 0.0)
            continue;
        u /= r;
        v /= r;
        double p = lambda * (u + v);
        double g = 1.0 - 2.0 * lambda * u * v;
        if (g == 0.0)
            continue;
        double disc = (p / g) * (p / g) + (2.0 * lambda + 1.0) / g;
        if (disc < 0.0)
            continue;
        double root = std::sqrt(disc);
        double rho1 = -p / g + root, rho2 = -p / g - root;
        double rho = (std::fabs(rho1 - r) <= std::fabs(rho2 - r)) ? rho1 : rho2;
        double cx = qx + rho * (u * ax + v * bx);
        double cy = qy + rho * (u * ay + v * by);
        double dist = std::hypot(cx - x[k], cy - y[k]);
        if (dist > dev)
            dev = dist;
    }
    *deviation = static_cast<float>(dev);
}

void spline_moments(int32_t first, int32_t last, const float* x, const float* y, float* mx,
                    float* my, float* c)
{
    int f = first - 1, l = last - 1;
    if (f < 0 || l <= f)
        return;
    c[f] = 0.0f;
    float hp = 0.0f, epx = 0.0f, epy = 0.0f;
    for (int i = f; i <= l - 1; ++i) {
        float dx = x[i + 1] - x[i], dy = y[i + 1] - y[i];
        float h = std::sqrt(dx * dx + dy * dy);
        float ex = 1.0f, ey = 1.0f;
        if (h != 0.0f) {
            ex = dx / h;
            ey = dy / h;
        }
        if (i > f) {
            float d = 2.0f * (h + hp) - hp * c[i - 1];
            float fac = (d == 0.0f) ? 1.0f : 1.0f / d;
            c[i] = h * fac;
            mx[i] = fac * (6.0f * (ex - epx) - mx[i - 1] * hp);
            my[i] = fac * (6.0f * (ey - epy) - my[i - 1] * hp);
        }
        hp = h;
        epx = ex;
        epy = ey;
    }
    if (last - first > 2) {
        for (int i = l - 2; i >= f + 1; --i) {
            mx[i] -= mx[i + 1] * c[i];
            my[i] -= my[i + 1] * c[i];
        }
    }
}
