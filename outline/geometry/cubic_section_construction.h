// Cubic sections built from their end points and end tangents for runs of two
// and of three points. The start tangent points into the section, the end
// tangent along the direction of travel. The results go to elements 1 .. 3 of
// the output arrays (first control point, second control point, end point,
// each times scale, kinds 14, 14, 15); element 0 is the caller's start point.
#pragma once

#include <cstdint>

// Both legs a third of the section's own length, refined three times (the
// length as eight chords). chord is the distance P0 - P3. Returns 0.
int cubic_by_arc_thirds(float x0, float y0, float x3, float y3, float chord, float t0x, float t0y,
                        float t1x, float t1y, float scale, float* out_x, float* out_y,
                        int16_t* out_kinds);

// The joint of the biarc from A (tangent t0) to B (tangent t1) and the
// lengths A - joint and joint - B: the meeting point of the lines along the
// bisectors of chord and tangent when the tangents lie on opposite sides of
// the chord, else (and when the joint falls at an end) the point
// (A + B + |AB| (t0 - t1) / 2) / 2. 0, or 1 for coincident A and B (the joint
// is A, both lengths 0).
int biarc_joint(float ax, float ay, float bx, float by, float t0x, float t0y, float t1x,
                float t1y, float* jx, float* jy, float* c, float* d);

// The section through three points with their tangents: the biarc joints
// between them are added and the five points fitted (fit_bezier_section with
// scale and tol). deviation is the fit's (32768 when it failed, the outputs
// then untouched). chord is not read. Returns 0.
int cubic_through_three_points(const float* x, const float* y, const float* chord,
                               const float* tx, const float* ty, float scale, float tol,
                               float* deviation, float* out_x, float* out_y, int16_t* out_kinds);
