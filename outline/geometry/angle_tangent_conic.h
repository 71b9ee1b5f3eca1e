// Angle, tangent and conic routines of the outline improvement code.
#pragma once

#include <cmath>
#include <cstdint>

// a - b in radians brought into [-pi, pi] (pi taken as 3.1415925): when the
// two differ by more than pi, negative angles are first moved up by 2 pi.
float angle_diff_f(float a, float b);

// The smallest e >= 0 with 0.7f * (0.7f * e) >= 0.01f: the turn's dead band
// below, read on the sum e before its two roundings (both are monotonic, so
// |0.7f * (0.7f * e)| < 0.01f exactly when |e| < kTurnDeadBand).
constexpr float kTurnDeadBand = 0x1.4e5e0cp-6f;

// Turns the tangent (tx, ty) at a point by a small angle so that the chords
// on both sides fit better between the neighbouring tangents. sigma is the
// common turning sense (+1 or -1) of the chord tests on both sides; p1, q1
// are the absolute cross products of the chord before the point with the
// previous and with this tangent, p2, q2 those of the chord after it with
// this and with the next tangent. rotated = 1 when the tangent was turned,
// 0 when the correction fell below 0.01.
// Defined here: the smoothing of every curve section calls it at every point.
inline void tangent_rotation_correction(int sigma, float p1, float q1, float p2, float q2,
                                        float* tx, float* ty, int* rotated)
{
    *rotated = 0;
    // Most calls end here with a correction too small to make. For a sense
    // of +1 or -1 the correction q below is 0.7 (0.7 e) with e = 0.7 (p1 -
    // q1) + 0.7 (p2 - q2) to the bit: rounding is symmetric about zero, so
    // the sense's sign passes through every step and cancels in q = f s.
    // Past that test q lies outside (-0.01, 0.01) (NaN included), so only
    // another sense needs the test on q itself.
    const bool unit_sense = sigma == 1 || sigma == -1;
    if (unit_sense && std::fabs(0.7f * (p1 - q1) + 0.7f * (p2 - q2)) < kTurnDeadBand)
        return;
    float f = 0.7f * static_cast<float>(sigma);
    float d1 = f * (p1 - q1);
    float d2 = f * (p2 - q2);
    float s = 0.7f * (d1 + d2);
    float q = f * s;
    // The sign of q, about as often one as the other, is only branched on
    // beyond the dead band.
    const bool up = q >= 0;
    if (!unit_sense && ((up & (q < 0.01f)) | (!up & (q > -0.01f))))
        return;
    if (up) {
        if (q > f * d2)
            s = d2;
    } else {
        if (f * d1 > q)
            s = d1;
    }
    // The sine s of the turn stays well inside [-1, 1]; clamp against
    // rounding all the same (1 - s * s is never -0, and NaN gives 0).
    float cc = 1 - s * s;
    float c = std::sqrt(cc >= 0.0f ? cc : 0.0f);
    float nx = c * *tx - s * *ty;
    float ny = c * *ty + s * *tx;
    *tx = nx;
    *ty = ny;
    *rotated = 1;
}

// a brought into [-pi, pi] by one step of 2 pi (pi taken as 3.14159, 2 pi as 6.28318).
void angle_wrap_f(float a, float* out);

// Conic through the run x[0..n], y[0..n] with unit end tangents t0, t1: its control point
// (cx, cy; the meeting point of the end tangents), shoulder value h = w / (1 + w) and the
// largest deviation of the points from it. Parallel tangents give h = 0 (straight) or, for a
// U-turn, h = 1 and deviation 99; tangents that meet behind the chord give deviation 99 for
// more than three intervals and h = 0 otherwise.
void conic_fit_section(int32_t n, const float* x, const float* y, float t0x, float t0y,
                       float t1x, float t1y, float* cx, float* cy, float* h, float* deviation);
