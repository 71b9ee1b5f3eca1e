// Moving a point along a circle by a given chord length.
#include "outline/overlap/overlap_engine.h"

#include <cmath>

namespace tov {

int rotate_by_chord(float x, float y, float radius, float cx, float cy, float chord, float &out_x,
                    float &out_y) {
    const float dx = x - cx, dy = y - cy;
    const float ar = std::fabs(radius);
    // A zero radius has no circle to move along: the point stays.
    if (!(ar > 0.f)) {
        out_x = x;
        out_y = y;
        return 0;
    }
    // sin(t/2) = chord / 2R. A chord longer than the diameter is clamped to
    // the diameter: the farthest point of the circle, never a point off it.
    float d = chord / (2.f * ar);
    if (d > 1.f) d = 1.f;
    if (d < -1.f) d = -1.f;
    const float d2 = d * d;
    const float c = 1.f - 2.f * d2;
    out_x = c * dx + cx;
    out_y = c * dy + cy;
    const float h = 4.f * (d2 - d2 * d2);
    if (h < 1e-36f) return 0;
    float s = static_cast<float>(std::sqrt(static_cast<double>(h)));
    if (radius < 0.f) s = -s;
    out_x = out_x - dy * s;
    out_y = out_y + dx * s;
    return 0;
}

} // namespace tov
