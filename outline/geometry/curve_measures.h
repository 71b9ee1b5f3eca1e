// Small curve measures shared by many outline routines.
#pragma once

#include <cstdint>

// a - b in radians, folded into [-pi, pi] (pi taken as 3.1415926).
float angle_diff(float a, float b);

// Sense of rotation of the contour first..last (1-based) from the signed area
// of its points, skipping points with a negative label: rotation +1 when the
// area is not negative, -1 otherwise. status 0 computed, 1 open contour (first
// and last point more than 0.01 apart in x or y), 2 first not below last; the
// rotation is left unchanged for 1 and 2. Returns 0.
int contour_rotation(const int16_t* labels, const float* x, const float* y, int first, int last,
                     float* rotation, int* status);

// Normal and tangential distance of the point (px, py) from the cubic section
// x0..x3, y0..y3 at parameter t: with the unit tangent (tx, ty) at t and the
// offset (ex, ey) of the point from the curve point, normal = tx ey - ty ex
// (positive left of the direction of travel) and tangential = tx ex + ty ey.
// Where the derivative vanishes the chord direction stands in for the
// tangent. Returns 0.
int bezier_foot_step(float x0, float x1, float x2, float x3, float y0, float y1, float y2,
                     float y3, float px, float py, float t, float* normal, float* tangential);

// Parameter of the point of the cubic section nearest to (px, py), by
// bisection on the sign of the tangential distance (at most 49 rounds). normal
// and tangential are those of the last evaluation. Returns t.
float* bezier_nearest_t(float px, float py, float x0, float y0, float x1, float y1, float x2,
                        float y2, float x3, float y3, float* t, float* normal,
                        float* tangential);

// Largest distance of the points 0 .. n - 1 of x[0..n], y[0..n] from the
// conic from point 0 to point n whose control point lies at (kx, ky) relative
// to point 0 (the start direction, not normalised) with weight w: each point's
// |Q| divided by the length of the gradient of the conic's implicit form Q.
// 0 when the chord is parallel to the start direction or w is 0 (no conic).
// A point off the conic where the gradient vanishes cannot be measured and
// counts as infinitely far.
void conic_max_deviation(int n, const float* x, const float* y, float kx, float ky, float w,
                         float* maximum);
