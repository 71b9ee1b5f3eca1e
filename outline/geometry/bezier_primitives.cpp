/*
 * Evaluates cubic sections directly from their control points: position, tangent angle, curvature
 * radius and chord length, and it also builds the cubic for a circular arc. The functions keep no
 * state and write their results through pointers or return them. bezier_radius does its work in
 * double and serves the two radius wrappers, while bezier_length_n sums distances between results
 * of bezier_point. Point numbers start at 1 for position, tangent and corner angle; the radius and
 * length functions take pointers to the first control point.
 */
#include "outline/geometry/bezier_primitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "outline/geometry/curve_measures.h"
#include "outline/geometry/outline_math.h"

void bezier_point(const float* x, const float* y, int i, float t, float* px, float* py)
{
    const int p = i - 1;
    const float u = 1.0f - t;
    // The four weights add up to 1. At t = 0 and t = 1 all but one are exactly 0, so finite
    // control points give the section's end points without rounding.
    const float b0 = u * u * u, b1 = 3.0f * t * u * u, b2 = 3.0f * t * t * u, b3 = t * t * t;
    *px = b0 * x[p] + b1 * x[p + 1] + b2 * x[p + 2] + b3 * x[p + 3];
    *py = b0 * y[p] + b1 * y[p + 1] + b2 * y[p + 2] + b3 * y[p + 3];
}

void bezier_tangent_angle(const float* x, const float* y, int i, float t, float* angle)
{
    const int p = i - 1;
    float dx, dy;
    // The ends are handled apart because a control point lying on its end point makes the
    // derivative vanish there; the next control point then gives the direction.
    if (t == 0.0f) {
        dx = x[p + 1] - x[p];
        dy = y[p + 1] - y[p];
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
        // The weights add up to 0, so moving the section does not change its tangent. At t = 0.5
        // they are -0.25, -0.25, 0.25 and 0.25.
        const float w0 = -u * u, w1 = 3.0f * t * t - 4.0f * t + 1.0f, w2 = 2.0f * t - 3.0f * t * t,
                    w3 = t * t;
        dx = w0 * x[p] + w1 * x[p + 1] + w2 * x[p + 2] + w3 * x[p + 3];
        dy = w0 * y[p] + w1 * y[p + 1] + w2 * y[p + 2] + w3 * y[p + 3];
    }
    *angle = std::atan2(dy, dx);
}

void corner_angle(const int16_t* labels, const float* x, const float* y, int p, int q,
                  float* angle)
{
    auto X = [x](int i) { return x[i - 1]; };  // 1-based point numbers
    auto Y = [y](int i) { return y[i - 1]; };
    auto L = [labels](int i) { return labels[i - 1]; };
    // Point 1 has no predecessor, so for p = 1 the incoming leg stays zero and the result is the
    // half turn below.
    float inx = 0, iny = 0;
    if (p >= 2) {
        inx = X(p) - X(p - 1);
        iny = Y(p) - Y(p - 1);
        if (inx == 0 && iny == 0 && p >= 3 && L(p - 1) == 14 && L(p - 2) == 14) {
            inx = X(p) - X(p - 2);
            iny = Y(p) - Y(p - 2);
        }
    }
    float outx = X(q + 1) - X(q);
    float outy = Y(q + 1) - Y(q);
    if (outx == 0 && outy == 0 && L(q + 1) == 14 && L(q + 2) == 14) {
        outx = X(q + 2) - X(q);
        outy = Y(q + 2) - Y(q);
    }
    // Without a direction on one side no angle can be measured. The half turn makes callers with a
    // smaller limit treat the point as a corner.
    if ((inx == 0 && iny == 0) || (outx == 0 && outy == 0)) {
        *angle = 3.1415925f;
        return;
    }
    // Both products carry the same length factor, so the legs need no normalising. Legs (1, 0) and
    // (0, 1) give cross 1 and dot 0, a turn of 90 degrees.
    float cross = inx * outy - outx * iny;
    float dot = inx * outx + iny * outy;
    *angle = std::fabs(std::atan2(cross, dot));
}

double bezier_radius(const float* xs, const float* ys, double t)
{
    auto derivs = [t](const float* p, double* d1, double* d2) {
        // a is the first derivative at t = 0, b the second one there, and c the coefficient of t
        // cubed. Widening to double before subtracting limits rounding in the small differences of
        // nearby points.
        double a = 3.0 * (static_cast<double>(p[1]) - p[0]);
        double b = 6.0 * (static_cast<double>(p[0]) - 2.0 * p[1] + p[2]);
        double c = -static_cast<double>(p[0]) + 3.0 * p[1] - 3.0 * p[2] + p[3];
        *d1 = a + t * b + 3.0 * t * t * c;
        *d2 = b + 6.0 * t * c;
    };
    double x1, x2, y1, y2;
    derivs(xs, &x1, &x2);
    derivs(ys, &y1, &y2);
    double k = x1 * y2 - x2 * y1;
    double s = std::pow(x1 * x1 + y1 * y1, 1.5);
    // Zero speed would divide by zero, so a huge curvature is used instead, which comes out as a
    // radius of 1e-9.
    double curvature = s == 0 ? 1e9 : k / s;
    if (curvature == 0)
        return std::numeric_limits<double>::infinity();
    return 1.0 / curvature;
}

void bezier_radius_at(const float* xs, const float* ys, float t, float* r)
{
    *r = static_cast<float>(bezier_radius(xs, ys, t));
}

void bezier_radius_range(const float* xs, const float* ys, float* rmin, float* rmax)
{
    // Because lo starts at 1e9, a straight section reports 1e9 as its smallest radius, while its
    // largest is infinite.
    double lo = 1e9, hi = 0;
    for (int i = 0; i <= 100; ++i) {
        double v = std::fabs(bezier_radius(xs, ys, i / 100.0));
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    *rmin = static_cast<float>(lo);
    *rmax = static_cast<float>(hi);
}

void arc_to_bezier(float x1, float y1, float x2, float y2, float sin1, float sin2, float cos1,
                   float cos2, float xc, float yc, float r, float* c1x, float* c1y, float* c2x,
                   float* c2y)
{
    (void)sin2;
    (void)cos2;
    const double four_thirds = 1.3333333333333333;
    float len, ux, uy;
    unit_vector(x1, y1, x2, y2, &len, &ux, &uy);
    float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    float b = len / 2;
    // A radius below half the chord has no arc: take the half circle.
    float c = std::sqrt(std::max(0.0f, r * r - b * b));
    // h is the signed height of the arc over its chord. Radius 5 and half chord 3 give c = 4 and h
    // = 1; radius -5 gives h = -1, and the sign choice at ax and ay brings both to the same side.
    float h = r > 0 ? r - c : r + c;
    float vlen, vx, vy;
    unit_vector(xc, yc, mx, my, &vlen, &vx, &vy);
    // The middle of a cubic lies at three quarters of the height of its control points, so 4/3 of
    // h puts it on the arc.
    float hh = static_cast<float>(four_thirds * h);
    float ax = r >= 0 ? mx + hh * vx : mx - hh * vx;
    float ay = r >= 0 ? my + hh * vy : my - hh * vy;
    float theta = std::atan2(uy, ux);
    float phi = std::atan2(sin1, cos1);
    float tau = std::tan(angle_diff(theta, phi));
    if (std::fabs(tau) > 1e-4f) {
        // k is the distance along the chord at which the start tangent reaches the control height,
        // so the first control point lies on that tangent and the second mirrors it. With tau near
        // 0 this division would blow up, and the control points fall on the end points instead.
        float k = static_cast<float>(four_thirds * h / tau);
        float e = b - k;
        *c1x = ax - e * ux;
        *c1y = ay - e * uy;
        *c2x = ax + e * ux;
        *c2y = ay + e * uy;
    } else {
        *c1x = x1;
        *c1y = y1;
        *c2x = x2;
        *c2y = y2;
    }
}

void bezier_length_n(const float* x, const float* y, int n, float* length, int* status)
{
    float total = 0;
    float px = x[0], py = y[0];
    // Each chord starts where the previous one ended, and the last ends at t = 1. For n below 1
    // the loop does not run and the length is 0.
    for (int i = 1; i <= n; ++i) {
        float qx, qy;
        bezier_point(x, y, 1, static_cast<float>(i) / static_cast<float>(n), &qx, &qy);
        float l, ux, uy;
        unit_vector(px, py, qx, qy, &l, &ux, &uy);
        total += l;
        px = qx;
        py = qy;
    }
    *length = total;
    if (status)
        *status = 0;
}
