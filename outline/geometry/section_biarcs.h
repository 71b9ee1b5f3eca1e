// Section biarcs of a digitised outline: the turning direction of a section and points along
// its biarc.
#pragma once

#include "outline/geometry/direction_tests.h"

#include <cstdint>

// Turning direction of the section from point i to i + 1 (-1 or +1), 0 when no arc fits. The
// end tangent of a non-curve point i + 1 is read from corner_tangent[i - 1], [i]. Inline: the
// fitters call it for every point of a curve run.
inline void getkrc(int32_t i, const int16_t* kinds, const float* x, const float* y,
                   const float* tangent_cos, const float* tangent_sin,
                   const float* corner_tangent, const float* chord_cos, const float* chord_sin,
                   const float* chord_length, int32_t* result)
{
    (void)x;
    (void)y;
    float t1x = tangent_cos[i], t1y = tangent_sin[i];
    float t2x, t2y;
    if (kinds[i + 1] == 14) {
        t2x = tangent_cos[i + 1];
        t2y = tangent_sin[i + 1];
    } else {
        // The incoming tangent of a non-curve end is stashed in the two entries before it.
        t2x = (i >= 1) ? corner_tangent[i - 1] : 0.0f;
        t2y = corner_tangent[i];
    }
    float s1, s2, c1, c2;
    int16_t o = direction_between_2(chord_cos[i], chord_sin[i], t1x, t1y, t2x, t2y, &s1, &s2,
                                    &c1, &c2);
    *result = 0;
    if (o == 0 || !(c1 < 1.0f))
        return;
    float f = (1.0f - c2) / (1.0f - c1);
    float r2 = chord_length[i] / (f * s1 + s2);
    float r1 = f * r2;
    if (r1 == 0.0f || r2 == 0.0f)
        return;
    *result = o;
}

// Point and tangent at the fraction t of the arc length of section i (point numbers counted
// from 1, like first and last). A negative t is set to 0 in place.
void point_on_section(int32_t i, int32_t first, int32_t last, float* t, const int16_t* kinds,
                      const float* x, const float* y, const float* tangent_cos,
                      const float* tangent_sin, const float* corner_tangent,
                      const float* chord_cos, const float* chord_sin, const float* chord_length,
                      float* px, float* py, float* sine, float* cosine);
