// Cubic section construction from end points and end tangents.
#include "outline/geometry/cubic_section_construction.h"

#include "outline/geometry/section_primitives.h"

#include <cmath>

namespace {

float length_of(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

}  // namespace

// Leg length and curve length depend on each other, so each round measures the curve built with
// the last d and sets d to a third of that length. For a straight section of 90 units with both
// unit tangents along it, d starts at 30, the eight chords sum to 90 and d stays 30.
int cubic_by_arc_thirds(float x0, float y0, float x3, float y3, float chord, float t0x, float t0y,
                        float t1x, float t1y, float scale, float* out_x, float* out_y,
                        int16_t* out_kinds)
{
    float d = chord / 3.0f;
    float x1 = x0 + d * t0x, y1 = y0 + d * t0y;
    float x2 = x3 - d * t1x, y2 = y3 - d * t1y;
    for (int round = 0; round < 3; ++round) {
        float length = 0.0f, px = x0, py = y0;
        for (int k = 1; k <= 8; ++k) {
            float qx, qy;
            if (k == 8) {
                qx = x3;
                qy = y3;
            } else {
                const float t = static_cast<float>(k) / 8.0f, s = 1.0f - t;
                qx = s * s * s * x0 + 3.0f * t * s * s * x1 + 3.0f * t * t * s * x2 + t * t * t * x3;
                qy = s * s * s * y0 + 3.0f * t * s * s * y1 + 3.0f * t * t * s * y2 + t * t * t * y3;
            }
            length += length_of(qx - px, qy - py);
            px = qx;
            py = qy;
        }
        d = length / 3.0f;
        x1 = x0 + d * t0x;
        y1 = y0 + d * t0y;
        x2 = x3 - d * t1x;
        y2 = y3 - d * t1y;
    }
    // The iteration runs in unscaled units; scale enters only here, so it cannot affect the leg
    // lengths relative to the section.
    out_x[1] = x1 * scale;
    out_y[1] = y1 * scale;
    out_x[2] = x2 * scale;
    out_y[2] = y2 * scale;
    out_x[3] = x3 * scale;
    out_y[3] = y3 * scale;
    out_kinds[1] = 14;
    out_kinds[2] = 14;
    out_kinds[3] = 15;
    return 0;
}

int biarc_joint(float ax, float ay, float bx, float by, float t0x, float t0y, float t1x,
                float t1y, float* jx, float* jy, float* c, float* d)
{
    const float dx = bx - ax, dy = by - ay;
    const float l = length_of(dx, dy);
    // The unit chord below divides by l, so coincident ends leave early with all four outputs set.
    if (l == 0.0f) {
        *jx = ax;
        *jy = ay;
        *c = 0.0f;
        *d = 0.0f;
        return 1;
    }
    // A tangent along the chord gives 0 and counts with the positive side. With both tangents
    // along the chord the signs agree, and the fallback puts the joint at the midpoint.
    const float cross0 = dx * t0y - dy * t0x, cross1 = dx * t1y - dy * t1x;
    bool fallback = true;
    if ((cross0 < 0.0f) != (cross1 < 0.0f)) {
        const float ux = dx / l, uy = dy / l;
        const float a0x = ux + t0x, a0y = uy + t0y, a1x = ux + t1x, a1y = uy + t1y;
        const float w = a0x * a1y - a0y * a1x;
        if (w != 0.0f) {
            // Crossing A + lambda a0 = B + mu a1 with a1 removes mu. For A (0, 0), B (10, 0), t0
            // (0.6, 0.8), t1 (0.6, -0.8): w = -2.56, lambda = -8 / -2.56 = 3.125 and the joint is
            // (5, 2.5).
            const float lambda = (dx * a1y - dy * a1x) / w;
            *jx = ax + lambda * a0x;
            *jy = ay + lambda * a0y;
        } else {
            *jx = 0.5f * (ax + bx);
            *jy = 0.5f * (ay + by);
        }
        *c = length_of(*jx - ax, *jy - ay);
        *d = length_of(bx - *jx, by - *jy);
        // A joint closer to an end than 1/1024 of the chord would leave one arc with almost no
        // length, so it is replaced.
        fallback = l > 1024.0f * *c || l > 1024.0f * *d;
    }
    if (fallback) {
        *jx = 0.5f * (ax + bx + 0.5f * l * (t0x - t1x));
        *jy = 0.5f * (ay + by + 0.5f * l * (t0y - t1y));
        *c = length_of(*jx - ax, *jy - ay);
        *d = length_of(bx - *jx, by - *jy);
    }
    return 0;
}

int cubic_through_three_points(const float* x, const float* y, const float* chord,
                               const float* tx, const float* ty, float scale, float tol,
                               float* deviation, float* out_x, float* out_y, int16_t* out_kinds)
{
    // Input points take the even slots and joints the odd ones; ch[k] is the distance from point k
    // to point k + 1, the order the fit receives.
    float px[5], py[5], ch[4];
    px[0] = x[0];
    py[0] = y[0];
    px[2] = x[1];
    py[2] = y[1];
    px[4] = x[2];
    py[4] = y[2];
    biarc_joint(x[0], y[0], x[1], y[1], tx[0], ty[0], tx[1], ty[1], &px[1], &py[1], &ch[0], &ch[1]);
    biarc_joint(x[1], y[1], x[2], y[2], tx[1], ty[1], tx[2], ty[2], &px[3], &py[3], &ch[2], &ch[3]);
    // The middle tangent is not passed on; it acts only through the two joints.
    fit_bezier_section(5, px, py, ch, tx[0], ty[0], tx[2], ty[2], scale, tol, deviation, out_x,
                       out_y, out_kinds);
    return 0;
}
