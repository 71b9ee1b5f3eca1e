// Section biarcs of a digitised outline: the turning direction of a section and points along
// its biarc.
#pragma once

#include <cstdint>

// Turning direction of the section from point i to i + 1 (-1 or +1), 0 when no arc fits. The
// end tangent of a non-curve point i + 1 is read from corner_tangent[i - 1], [i].
void getkrc(int32_t i, const int16_t* kinds, const float* x, const float* y,
            const float* tangent_cos, const float* tangent_sin, const float* corner_tangent,
            const float* chord_cos, const float* chord_sin, const float* chord_length,
            int32_t* result);

// Point and tangent at the fraction t of the arc length of section i (point numbers counted
// from 1, like first and last). A negative t is set to 0 in place.
void point_on_section(int32_t i, int32_t first, int32_t last, float* t, const int16_t* kinds,
                      const float* x, const float* y, const float* tangent_cos,
                      const float* tangent_sin, const float* corner_tangent,
                      const float* chord_cos, const float* chord_sin, const float* chord_length,
                      float* px, float* py, float* sine, float* cosine);
