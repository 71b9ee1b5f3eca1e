// Section biarcs: points along the biarc of a section (its turning direction, getkrc, is
// inline in the header).
#include "outline/geometry/geometry.h"
#include "outline/geometry/direction_tests.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/section_primitives.h"

#include <cmath>

// The section is drawn as two circular arcs that join where the tangent runs parallel to the
// chord; the first leaves along the tangent at i, the second arrives along the tangent at i + 1.
// Where no such pair fits, the point is interpolated on the chord and takes the chord's direction
// as its tangent.
void point_on_section(int32_t i, int32_t first, int32_t last, float* t, const int16_t* kinds,
                      const float* x, const float* y, const float* tangent_cos,
                      const float* tangent_sin, const float* corner_tangent,
                      const float* chord_cos, const float* chord_sin, const float* chord_length,
                      float* px, float* py, float* sine, float* cosine)
{
    const int a = i - 1, b = i;  // array elements of points i and i + 1
    float t1x = tangent_cos[a], t1y = tangent_sin[a];
    float t2x = tangent_cos[b], t2y = tangent_sin[b];
    if (kinds[b] == 13) {
        t2x = (a >= 1) ? corner_tangent[a - 1] : 0.0f;
        t2y = corner_tangent[a];
    }
    float ux = chord_cos[a], uy = chord_sin[a], len = chord_length[a];
    // Only the lower end is clamped; a t above 1 runs on past point i + 1.
    if (*t < 0.0f)
        *t = 0.0f;
    const float tt = *t;

    // The first section tests the kind of point last in place of point first's own.
    bool curved;
    if (i < first)
        curved = true;
    else if (i == first)
        curved = kinds[last - 1] == 14 || kinds[b] == 14;
    else
        curved = kinds[a] == 14 || kinds[b] == 14;

    if (curved) {
        float s1 = 0.0f, s2 = 0.0f, c1 = 0.0f, c2 = 0.0f;
        int o = 0;
        direction_between(ux, uy, t1x, t1y, t2x, t2y, &s1, &s2, &c1, &c2, &o);
        if (o != 0 && c1 < 1.0f) {
            // Equal heights over the chord, r1 (1 - c1) = r2 (1 - c2), and widths r1 s1 + r2 s2 =
            // len fix both radii. With c1 = c2 = 0.8, s1 = s2 = 0.6 and len = 12, f is 1 and both
            // radii are 10.
            float f = (1.0f - c2) / (1.0f - c1);
            float r2 = len / (f * s1 + s2);
            float r1 = f * r2;
            if (r1 >= 1.0f && r2 >= 1.0f) {
                float th1 = static_cast<float>(std::atan2(static_cast<double>(s1), c1));
                float th2 = static_cast<float>(std::atan2(static_cast<double>(s2), c2));
                float a1 = th1 * r1, a2 = th2 * r2;
                float fo = static_cast<float>(o);
                // A negative radius puts the centre on the other side of the tangent, so the same
                // formulas for centre and point serve both turning directions.
                if (o < 0) {
                    r1 = -r1;
                    r2 = -r2;
                }
                float m1x = x[a] + r1 * -t1y, m1y = y[a] + r1 * t1x;
                float m2x = x[b] + r2 * -t2y, m2y = y[b] + r2 * t2x;
                // With arcs of 10 and 30, t = 0.5 gives d = 20, which is 10 into the second arc.
                float d = tt * (a1 + a2);
                float alpha, mx, my, r;
                if (d <= a1) {
                    alpha = static_cast<float>(std::atan2(static_cast<double>(t1y), t1x)) +
                            fo * th1 * d / a1;
                    mx = m1x;
                    my = m1y;
                    r = r1;
                } else {
                    alpha = static_cast<float>(std::atan2(static_cast<double>(uy), ux)) +
                            fo * th2 * (d - a1) / a2;
                    mx = m2x;
                    my = m2y;
                    r = r2;
                }
                alpha = norm_angle(alpha);
                double sa = std::sin(static_cast<double>(alpha));
                double ca = std::cos(static_cast<double>(alpha));
                *px = mx + r * static_cast<float>(sa);
                *py = my - r * static_cast<float>(ca);
                *sine = static_cast<float>(sa);
                *cosine = static_cast<float>(ca);
                return;
            }
        }
    }
    *px = x[a] + tt * (x[b] - x[a]);
    *py = y[a] + tt * (y[b] - y[a]);
    *sine = uy;
    *cosine = ux;
}
