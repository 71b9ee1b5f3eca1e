// Tests and repairs of single cubic sections of a BE outline, and the merge
// of a run of sections into one.
//
// A section is four consecutive points P0, P1, P2, P3: on-curve points
// (labels 12, 13, 15) around two control points (label 14). A leg is the
// distance from an on-curve point to its neighbouring control point; a
// length below 0.1 counts as zero.
#pragma once

#include <cstdint>

// Tidies the section P0..P3 in place: a control point within 1 unit (in x
// and y) of its anchor moves onto it; when both control points lie exactly
// on the chord but not in order along it they are reset to 1/3 and 2/3 of
// the chord. i is not read.
void clean_bezier_section(int i, float* x0, float* y0, float* x1, float* y1, float* x2,
                          float* y2, float* x3, float* y3);

// Repairs the section around point i (0-based; from..to is its closed
// contour) when a leg has zero length: a collapsed control point moves a
// tenth of the way towards the other control point, or both go to 1/3 and
// 2/3 of the chord. -1 when neither i nor its successor is a control point
// or the chord is zero, 0 when nothing was to do, 1 when repaired.
int fix_degenerate_section(int i, int from, int to, const int16_t* labels, float* x, float* y);

// flag 1 and the parameter t when the section starting at point i (1-based)
// changes the sign of its curvature at 0.1 <= t <= 0.9; else flag 0, t 0.
void bezier_inflections(const float* x, const float* y, int i, int* flag, float* t);

// As bezier_inflections for the section at the start of the arrays; the
// inflection counts only when the curve bulges at least tol from the lines
// P0-Q and Q-P3 on both sides of the inflection point Q.
void significant_inflection(const float* x, const float* y, float tol, int* flag, float* t);

// Largest absolute distance of 11 points of the section at the start of the
// arrays, t0 .. t1 in ten equal steps, from the line (lx1,ly1)-(lx2,ly2).
float max_chord_deviation(const float* x, const float* y, float t0, float t1, float lx1,
                          float ly1, float lx2, float ly2);

// Bit set of the extremes at the on-curve point i (0-based) between two
// cubic sections of the closed contour from..to, compared with the
// neighbouring on-curve points: 1 x maximum, 2 x minimum, 4 y maximum,
// 8 y minimum; 0 none.
int extreme_point_kind(const int16_t* labels, const float* x, const float* y, int i, int from,
                       int to);

// Fits one section to the n sections x, y[0 .. 3n] (sampled ten times per
// section) with the end tangents of the run. sx, sy[0..3] receive the
// section; err the largest deviation. 0 fitted, 1 failed (err 32768, only
// sx[0], sy[0] usable).
int mergenbe(int n, const float* x, const float* y, float* sx, float* sy, float* err);
