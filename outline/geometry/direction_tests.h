// Direction, angle and orientation tests shared by the fitting and contouring code.
#pragma once

#include <cmath>
#include <cstdint>

// Whether the directions b and c lie on opposite sides of a and each makes a proper angle
// with it. Writes |a x b|, |a x c| (signed when b and c lie on the same side), a.b and a.c.
// Returns -1 when a x b > 0 (b to the left of a), +1 otherwise, 0 when the test fails:
// the same side, a sine below `sine_limit`, a cosine below 0.1, or a NaN among them.
// Defined here with the next one: the biarc sampling and the curvature test of the
// fitting call them for every point.
inline int16_t direction_between_limited(float ax, float ay, float bx, float by, float cx,
                                         float cy, float* cross_ab, float* cross_ac,
                                         float* dot_ab, float* dot_ac, double sine_limit)
{
    float cab = ax * by - ay * bx;
    float cac = ax * cy - ay * cx;
    *cross_ab = cab;
    *cross_ac = cac;
    // Both on the same side of a: no single turn joins them.
    if (cab * cac > 0.0f)
        return 0;
    int16_t result = (cab > 0.0f) ? -1 : 1;
    *cross_ab = std::fabs(cab);
    *cross_ac = std::fabs(cac);
    // Written as "not at least" so that a NaN fails the test too.
    if (!(static_cast<double>(*cross_ab) >= sine_limit) ||
        !(static_cast<double>(*cross_ac) >= sine_limit))
        return 0;
    *dot_ab = ax * bx + ay * by;
    *dot_ac = ax * cx + ay * cy;
    // 0.1f is the least float above 0.1: a float lies below the one where it lies below the
    // other, so the test needs no widening.
    if (!(*dot_ab >= 0.1f) || !(*dot_ac >= 0.1f))
        return 0;
    return result;
}

// The same test with the sine limit 0.003.
inline int16_t direction_between_2(float ax, float ay, float bx, float by, float cx, float cy,
                                   float* cross_ab, float* cross_ac, float* dot_ab,
                                   float* dot_ac)
{
    return direction_between_limited(ax, ay, bx, by, cx, cy, cross_ab, cross_ac, dot_ab, dot_ac,
                                     0.003);
}

// The same test in double precision with the limit 0.0015: 2021 when a x b > 0, 2022 for the
// other side, 1007 when it fails.
int16_t direction_between_code(double ax, double ay, double bx, double by, double cx, double cy,
                               double* cross_ab, double* cross_ac, double* dot_ab,
                               double* dot_ac);

// Sense of rotation of the closed polygon pts[first..last] (x, y pairs): 1 counter-clockwise,
// -1 clockwise, and -1 for a run that is not closed.
int16_t polygon_sense(const float* pts, uint16_t first, uint16_t last);

// One step of wrapping an angle into [-pi, pi]. Inline: the biarc sampling calls it for every
// sample.
inline void angle_wrap_f2(float in, float* out)
{
    double a = in;
    double r = a;
    if (a + 3.14159 < 0.0)
        r = a + 6.28318;
    if (a - 3.14159 > 0.0)
        r = a - 6.28318;
    *out = static_cast<float>(r);
}

// The mean direction at a corner from the incoming direction d1 to the outgoing d2, snapped to
// the axes (and to the italic angle when italic snapping is on in the contouring settings).
void corner_bisector_direction(float d1x, float d1y, float d2x, float d2y, float* bx, float* by);

// Of two candidate points e1, e2, the first one near both segments a-b and c-d (within their
// lengths plus the contouring tolerance). Writes it and returns 0; 1 when neither qualifies.
int lens_candidate_check(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                         float dy, float e1x, float e1y, float e2x, float e2y, float* px,
                         float* py);

// Marks the straight segments of every contour of khead (point numbers from 1) that run at
// 45 degrees within tolerance_degrees, but not exactly at 45 degrees: both end labels (13 or
// 15, not yet marked) get 1000 added. A marked segment's end does not start the next pair.
void mark_diagonal_segments(int16_t* labels, const float* x, const float* y,
                            const int16_t* khead, float tolerance_degrees);
