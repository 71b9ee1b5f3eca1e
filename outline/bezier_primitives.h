// Cubic-section primitives on outlines in the BE form: a point on a section
// and the tangent direction at a parameter.
//
// A cubic section is four consecutive points of the x/y arrays starting at
// the 1-based point number i (array elements i - 1 .. i + 2). Float arithmetic.
#pragma once

// Point of the section at t: (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3.
void bezier_point(const float* x, const float* y, int i, float t, float* px, float* py);

// Direction angle atan2(dy, dx) of the tangent of the section at t. At t = 0
// the leg P1 - P0 (P2 - P0 when that is zero), at t = 1 the leg P3 - P2
// (P3 - P1 when that is zero); a zero vector gives 0.
void bezier_tangent_angle(const float* x, const float* y, int i, float t, float* angle);
