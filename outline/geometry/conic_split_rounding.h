// Conic split, trace directions and the rounding routines shared by the
// outline modules.
#pragma once

#include <cmath>
#include <cstdint>

// Nearest whole number of *x, halves away from zero (floor(x + 0.5) for
// x >= 0, -floor(0.5 - x) otherwise), computed in double. -0.4 gives -0.
// Defined here: the fitting rounds every stored control point with it.
// x + 0.5 and 0.5 - x are exact in double and not negative, so truncation
// rounds them down; beyond 2^62, and for NaN, floor does it.
inline double anint_f32(const float* x)
{
    const double v = *x;
    if (v >= 0.0)
        return v < 0x1p62 ? static_cast<double>(static_cast<int64_t>(v + 0.5))
                          : std::floor(v + 0.5);
    if (v > -0x1p62)
        return -static_cast<double>(static_cast<int64_t>(0.5 - v));
    return -std::floor(0.5 - v);
}

// |a| with the sign of b: +|a| when b >= 0 (also for -0), -|a| otherwise
// (a NaN b gives -|a|).
double transfer_sign(const float* a, const float* b);

struct TraceElement;

// Direction (radians) at the end (end_selector 1) or the start (any other) of an element of a
// traced outline, pointing back against the walk: for a curve the vector from the element's
// last point to the point the walking length away inside it (walk_polyline), or from that
// point to its first point; for any other element from its last to its first point. A vector
// of two components within 1e-7 of 0 gives the stored angle of that end's knot. The walk state
// (knot_walk_state) gives the element list's last knot and the walking length. Returns 0.
int trace_element_direction(const TraceElement* element, int end_selector, double* angle);
