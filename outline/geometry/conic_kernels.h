// Conic, Bezier and spline kernels shared by the angle and tangent routines and the curve
// fitting.
//
// Arrays start at element 0. Where a routine takes point numbers counted from 1, its comment
// says so.
#pragma once

#include <cstdint>

// 1 when the projection of v onto d falls within d (ends included), else 0.
int projects_inside_segment(float vx, float vy, float dx, float dy);

// The cubic control points of a conic section from P to E with middle control point P + u and
// sharpness s: k = 4s/3, c1 = P + k u, c2 = E + k (P1 - E) with e = E - P.
void bezier_control_points(float px, float py, float ux, float uy, float s, float ex, float ey,
                           float* c1x, float* c1y, float* c2x, float* c2y);

// The point at parameter t of the conic section P0, P1, P2 with sharpness s (s < 1).
void conic_point(float p0x, float p0y, float p1x, float p1y, float p2x, float p2y, float s,
                 float t, float* x, float* y);

// The conic section from A to B with unit end tangents d1, d2: middle control point and
// sharpness. status 15 when it exists, 0 otherwise.
void conic_from_tangents(float ax, float bx, float ay, float by, float d1x, float d1y, float d2x,
                         float d2y, float* p1x, float* p1y, float* sharpness, int32_t* status);

// The conic with end tangents d1, d2 that best fits the inner points of x[0..n-1], y[0..n-1]
// (n points). deviation stays 1000 when no fit is made.
void conic_fit_points(int32_t n, const float* x, const float* y, float d1x, float d1y, float d2x,
                      float d2y, float* p1x, float* p1y, float* sharpness, float* deviation);

// Second-derivative moments of the natural cubic spline through the points first..last
// (point numbers counted from 1), chord-length parameterised. The caller sets the end moments.
void spline_moments(int32_t first, int32_t last, const float* x, const float* y, float* mx,
                    float* my, float* c);
