// Small geometry helpers shared across the outline code.
#pragma once

#include <cmath>

// Euclidean distance of (x1, y1) and (x2, y2) from float differences.
void point_distance(float x1, float y1, float x2, float y2, float* distance);

namespace tov {

// Midpoint of the chord (x1,y1)-(x2,y2), or for kinds 1 and 11 of the arc of
// the given signed radius over it.
inline void arc_midpoint(float x1, float y1, float x2, float y2, float radius, int kind,
                         float &mx, float &my) {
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

#include <cstdint>

// Gives the selected contours of an outline a wanted sense of rotation by
// reversing their points (reverse_points) and rebuilds khead (khead_len words)
// when anything was reversed. selection holds one flag per contour (non-zero
// = selected). Wanted sense by mode: 0 the opposite of the present one, 1 -1,
// 2 +1, 3 +1 at odd and -1 at even nesting depth, 4 the reverse of 3, 5 as 3
// but reversed for a cubic outline (format 2). An open contour (sense 0) is
// reversed by every mode but 0. Returns 0 when a contour was reversed (or the
// status of the header rebuild when that failed), -1 when none needed it, 1
// for a mode outside 0 to 5.
int orient_contours(int format, int16_t* labels, float* x, float* y, int16_t* khead,
                    int khead_len, const int32_t* selection, int mode);
