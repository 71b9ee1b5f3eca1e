// Angle, tangent and conic routines of the outline improvement code.
#pragma once

#include <cstdint>

// Turns the tangent (tx, ty) at a point by a small angle so that the chords
// on both sides fit better between the neighbouring tangents. sigma is the
// common turning sense (+1 or -1) of the chord tests on both sides; p1, q1
// are the absolute cross products of the chord before the point with the
// previous and with this tangent, p2, q2 those of the chord after it with
// this and with the next tangent. rotated = 1 when the tangent was turned,
// 0 when the correction fell below 0.01.
void tangent_rotation_correction(int sigma, float p1, float q1, float p2, float q2, float* tx,
                                 float* ty, int* rotated);
