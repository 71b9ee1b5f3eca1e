// Helpers shared by the curve-run fitters of this engine.
#pragma once

namespace fitting_detail {

// Snaps a unit tangent onto an axis when it lies within 0.999 of it.
inline void snap_to_axis(float* tx, float* ty)
{
    if (*tx > 0.999f || *tx < -0.999f) {
        *tx = *tx > 0.0f ? 1.0f : -1.0f;
        *ty = 0.0f;
    } else if (*ty > 0.999f || *ty < -0.999f) {
        *tx = 0.0f;
        *ty = *ty > 0.0f ? 1.0f : -1.0f;
    }
}

}  // namespace fitting_detail
