// Point and direction walk of a digitised outline.
#include "outline/editing/outline_walk.h"

#include "outline/geometry/geometry.h"

#include <cmath>

namespace {

float clamp_unit(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

int vdx_contour_walk(void* context, int contour, int from, int to, int first, int last,
                     int sense, int flags, const int16_t* labels, const float* x, const float* y,
                     const float* tx, const float* ty, vdx_walk_callback callback)
{
    if (!callback)
        return 0;
    float side = sense == 0 ? 1.0f : static_cast<float>(sense);
    if (flags & 1)
        side = -side;
    // Closure is an exact coordinate match, so the closing point is a second copy of the first.
    const bool closed = last > first && x[first] == x[last] && y[first] == y[last];
    auto call = [&](int i, float s, float ax, float ay, float bx, float by) {
        callback(context, contour, i, labels[i], x[i], y[i], clamp_unit(ax), clamp_unit(ay),
                 clamp_unit(bx), clamp_unit(by), s);
    };
    for (int i = from; i <= to; ++i) {
        const float s = i == last ? -side : side;
        // A single point has no neighbours to take a direction from, so it reports the x axis for
        // both.
        if (last == first) {
            call(i, s, 1.0f, 0.0f, 1.0f, 0.0f);
            continue;
        }
        const int16_t label = labels[i];
        int prev = i - 1, next = i + 1;
        // Stepping over the duplicate avoids a zero-length direction: in a closed contour 0..4,
        // point 0 looks back to 3 and point 4 looks ahead to 1. An open end gets -1.
        if (i == first)
            prev = closed ? last - 1 : -1;
        if (i == last)
            next = closed ? first + 1 : -1;
        bool own_tangent = label >= 14 && label != 15;
        if (label == 15)
            own_tangent = (prev >= 0 && labels[prev] == 14) || (next >= 0 && labels[next] == 14);
        if (own_tangent) {
            const float ux = clamp_unit(tx[i]), uy = clamp_unit(ty[i]);
            // Only an axis-parallel tangent is used as it stands; one like (0.6, 0.8) falls
            // through to the bisector below.
            if (ux == 0.0f || uy == 0.0f) {
                call(i, s, ux, uy, ux, uy);
                continue;
            }
        }
        float ix = 0.0f, iy = 0.0f, ox = 0.0f, oy = 0.0f, l;
        // A missing neighbour leaves its vector at zero, so the bisector at an open end is the one
        // existing direction.
        if (prev >= 0)
            unit_vector(x[prev], y[prev], x[i], y[i], &l, &ix, &iy);
        if (next >= 0)
            unit_vector(x[i], y[i], x[next], y[next], &l, &ox, &oy);
        float ax = ix + ox, ay = iy + oy;
        const float sum = std::sqrt(ax * ax + ay * ay);
        // Opposite directions cancel at a spike, (1, 0) plus (-1, 0), and would divide by zero.
        if (sum == 0.0f) {
            ax = 1.0f;
            ay = 0.0f;
        } else {
            ax /= sum;
            ay /= sum;
        }
        call(i, s, ax, ay, ox, oy);
    }
    return 0;
}
