// Numeric routines on one cubic or quadratic section: the least-squares fit
// of one cubic section with fixed end tangents, total turn, length, legs,
// turn sign and split of a cubic section, the parameter at a tangent
// direction, the tangent directions at an outline point, the split of a
// quadratic section by a tangent, and the normalisation of an angle.
//
// A cubic section is four control points in separate x and y arrays, either
// the first four entries (x[0..3]) or the section starting at a 1-based point
// number i of an outline (elements i - 1 .. i + 2). Angles are radians from
// atan2 (y first); t runs from 0 at P0 to 1 at the end point.
#pragma once

#include <cstdint>

// Largest number of points fit_bezier_section accepts.
constexpr int FIT_BEZIER_MAX_POINTS = 512;

// Deviation that fit_bezier_section reports for a failed fit.
constexpr float FIT_BEZIER_FAILED = 32768.0f;

// Fits one cubic section to the n points x[0..n-1], y[0..n-1] (points 1..n;
// P0 is point 1, P3 point n). chord[k - 1] is the distance from point k to
// point k + 1 (k = 1 .. n - 1). (tsx, tsy) is the unit tangent at the start,
// pointing into the curve, (tex, tey) the unit tangent at the end in the
// direction of travel; tol the largest allowed normal distance of a point.
// On success P1, P2 and P3 times scale go to out_x/out_y[1..3] and the kinds
// 14, 14, 15 to out_kinds[1..3] (position 0 is not written), and max_dev is
// the largest normal distance of the last round. On failure max_dev is
// FIT_BEZIER_FAILED, nothing else is written and the reason is kept (see
// fit_bezier_section_reason). Returns 0 in both cases.
int fit_bezier_section(int n, const float* x, const float* y, const float* chord, float tsx,
                       float tsy, float tex, float tey, float scale, float tol, float* max_dev,
                       float* out_x, float* out_y, int16_t* out_kinds);

// Reason of the last failure of fit_bezier_section: 32 characters, blank
// padded (NUL-terminated after them); all blanks after a reset.
const char* fit_bezier_section_reason();
// Clears the fitter's state (for tests).
void fit_bezier_section_reset();

// Signed total turn of the section starting at point i (1-based): the sum of
// the wrapped tangent-angle differences over t = 0, 0.01 .. 1. 0 when the
// first or the last leg has no direction. Returns 0.
int bezier_total_turn(const float* x, const float* y, int i, float* turn);

// Length of the section x[0..3], y[0..3] as the sum of 100 chords. Returns 0.
int bezier_length(const float* x, const float* y, float* length);

// Parameter t in [t_low, t_high] at which the tangent angle of the section at
// point i (1-based) equals target, by bisection; turn >= 0 means the angle
// grows along t. A target that is never reached gives a t at a bound.
// Returns 0.
int bezier_find_angle_t(const float* x, const float* y, int i, float* t, float t_low,
                        float t_high, float turn, float target);

// Lengths of the two legs |P0 P1| and |P3 P2| and the directions at both
// ends of the section x[0..3], y[0..3] (sine, cosine and angle). Lengths
// below 0.1 count as 0. Returns 1, with all outputs 0, when the chord P0 P3
// is shorter than 0.1; else 0.
int bezier_legs(const float* x, const float* y, float* leg1, float* leg2, float* start_sin,
                float* start_cos, float* start_angle, float* end_sin, float* end_cos,
                float* end_angle);

// +1, -1 or 0: the sign of the end angle minus the start angle of the section
// x[0..3], y[0..3].
int bezier_turn_sign(const float* x, const float* y);

// Incoming and outgoing direction at point i of the closed contour
// first..last (0-based indices; the contour repeats its first point at last).
// A neighbour that is a control point (kind 14) gives the direction of the
// cubic section on that side. Returns angle_out - angle_in in [-pi, pi].
float point_tangent_angles(const int16_t* kinds, const float* x, const float* y, int i,
                           float* angle_in, float* angle_out, int first, int last);

// Splits the cubic x[0..3], y[0..3] at t by de Casteljau. out receives five
// values per coordinate [Q01, R0, S, R1, Q23]: the left half is P0, Q01, R0, S,
// the right half S, R1, Q23, P3.
void bezier_split(const float* x, const float* y, float t, float* out_x, float* out_y);

// Splits the quadratic x[0..2], y[0..2] at t by its tangent there. out
// receives [I1, Pt, I2]: the halves are P0, I1, Pt and Pt, I2, P2.
void qbezier_tangent_at(const float* x, const float* y, float t, float* out_x, float* out_y);

// a brought into [-pi, pi] by one correction of 2 pi at most (pi taken as
// 3.14159, 2 pi as 6.28318).
float norm_angle(float a);
