// Small geometry helpers shared by the outline code.
#include "outline/geometry/geometry_helpers.h"

#include <cmath>

namespace tov {

void arc_midpoint(float x1, float y1, float x2, float y2, float radius, int kind, float &mx,
                  float &my) {
    mx = (x1 + x2) / 2.f;
    my = (y1 + y2) / 2.f;
    if (kind != 1 && kind != 11) return;
    const float dx = x2 - x1, dy = y2 - y1;
    const float l2 = dx * dx + dy * dy;
    if (l2 < 1e-7f) return;
    const float h2 = 4.f * radius * radius - l2;
    // A radius below half the chord has no arc over it: the chord midpoint.
    if (h2 < 0.f) return;
    const float l = static_cast<float>(std::sqrt(static_cast<double>(l2)));
    const float ux = dx / l, uy = dy / l;
    float s = std::fabs(radius) - static_cast<float>(std::sqrt(static_cast<double>(h2))) / 2.f;
    if (radius < 0.f) s = -s;
    mx += s * uy;
    my -= s * ux;
}

} // namespace tov

void point_distance(float x1, float y1, float x2, float y2, float* distance)
{
    float dx = x2 - x1, dy = y2 - y1;
    *distance = std::sqrt(dx * dx + dy * dy);
}
