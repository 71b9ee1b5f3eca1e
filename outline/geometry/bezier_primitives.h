// Cubic-section primitives on outlines in the BE form: a point on a section,
// the tangent direction at a parameter, the direction change at a point, the
// radius of curvature, a cubic standing for a circular arc and the length of a
// section.
//
// A cubic section is four consecutive points of the x/y arrays starting at
// the 1-based point number i (array elements i - 1 .. i + 2). Float arithmetic.
#pragma once

#include <cstdint>

// Point of the section at t: (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3.
void bezier_point(const float* x, const float* y, int i, float t, float* px, float* py);

// Direction angle atan2(dy, dx) of the tangent of the section at t. At t = 0
// the leg P1 - P0 (P2 - P0 when that is zero), at t = 1 the leg P3 - P2
// (P3 - P1 when that is zero); a zero vector gives 0.
void bezier_tangent_angle(const float* x, const float* y, int i, float t, float* angle);

// Absolute direction change at a point, from the incoming leg ending at the
// 1-based point p to the outgoing leg starting at q (p = q for an inner point;
// for the start of a closed contour p is its last point and q its first). A
// zero leg falls back to the leg over two curve points (label 14); a leg that
// stays zero gives 3.1415925.
void corner_angle(const int16_t* labels, const float* x, const float* y, int p, int q,
                  float* angle);

// Signed radius of curvature at t of the section whose four x coordinates
// start at xs and four y coordinates at ys: positive for a counter-clockwise
// bend, +infinity on a straight stretch, 1e-9 where the speed is 0.
double bezier_radius(const float* xs, const float* ys, double t);
void bezier_radius_at(const float* xs, const float* ys, float t, float* r);
// Smallest and largest absolute radius over t = 0, 0.01, ..., 1.
void bezier_radius_range(const float* xs, const float* ys, float* rmin, float* rmax);

// Inner control points of a cubic standing for the circular arc from
// (x1,y1) to (x2,y2) about (xc,yc) with signed radius r, starting in the
// direction (cos1, sin1); the end direction does not enter the result. A
// radius shorter than half the chord is taken as half the chord.
void arc_to_bezier(float x1, float y1, float x2, float y2, float sin1, float sin2, float cos1,
                   float cos2, float xc, float yc, float r, float* c1x, float* c1y, float* c2x,
                   float* c2y);

// Length of the section whose control points are the first four points of x
// and y, as the sum of n chords between the section points at t = i/n (chords
// below 0.1 count 0). status 0.
void bezier_length_n(const float* x, const float* y, int n, float* length, int* status);
