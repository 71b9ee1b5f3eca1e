// Unit tangents along the curve runs of a digitised outline.
//
// A curve run is a stretch of curve points (label 14) between two other
// points. The tangent at each point comes from a spline condition on the
// chord lengths (a tridiagonal solve), with end conditions chosen by the
// labels of the run's end points: 12 start, 13 corner, 14 curve point,
// 15 tangent point.
//
// Point indices count from 1: point i is array element i - 1. All arrays are
// indexed by point number over the whole outline.
#pragma once

#include <cstdint>

// Tangents of the run start..end (start is the point before the first curve
// point, end the point after the last one) of the contour first..last.
//
// tx, ty   out: unit tangent at every point of the run. A start or end
//          point that is itself a curve point keeps the tangent the caller
//          placed there (see below).
// w        scratch: the elimination factors. After a run that ends at a
//          corner (13), w at points end - 2 and end - 1 holds the incoming
//          tangent at that corner (x, y).
// ux, uy, len  out: chord unit vector and length from each point to the
//          next (chord_vectors).
//
// A run whose start is a contour start (12), whose end is a curve point and
// whose end lies exactly on its start is a closed curve: it is solved
// cyclically (closed_run_tangents).
void section_tangents(int start, int end, int first, int last, const int16_t* labels,
                      const float* x, const float* y, float* tx, float* ty, float* w,
                      float* ux, float* uy, float* len);

// Tangents of every curve run of the contour from..to, then the chords of the
// whole contour. Pieces between two points that are not curve points and
// that hold at least one curve point are solved with section_tangents.
void contour_tangents(int from, int to, const int16_t* labels, const float* x, const float* y,
                      float* tx, float* ty, float* w, float* ux, float* uy, float* len);

// The six tangent arrays outline_tangents and contour_tangents fill (unit
// tangent x and y, the work array, chord unit vectors and lengths), for the
// routines that read them together.
struct OutlineTangentArrays {
    float* tx;
    float* ty;
    float* w;
    float* ux;
    float* uy;
    float* len;
};

// Tangents of every curve run of an outline of n points.
void outline_tangents(int n, const int16_t* labels, const float* x, const float* y,
                      float* tx, float* ty, float* w, float* ux, float* uy, float* len);
