// Spline tangents of digitised curves: the cyclic solve of a closed run of
// curve points and the 0-based entry to the section tangent solve.
#pragma once

#include <cstdint>

// Unit tangents of a closed run of curve points first..last (1-based; point
// last repeats point first): the chord-length spline equations taken
// cyclically, point last - 1 being the predecessor of point first.
// diag and fill are scratch arrays indexed by point number (the elimination
// factors and the wrap-around column). The tangent at last equals the one at
// first. A zero tangent (coincident points) becomes (1, 0). Returns 0.
int closed_run_tangents(int first, int last, const float* x, const float* y, float* tx,
                        float* ty, float* diag, float* fill);

// The same solve on the run's chords as chord_vectors leaves them (chord_x,
// chord_y, chord_len at element i - 1 for the chord from point i to i + 1);
// fill must not be one of them. The results are those of closed_run_tangents.
int closed_run_tangents_on_chords(int first, int last, const float* chord_x,
                                  const float* chord_y, const float* chord_len, float* tx,
                                  float* ty, float* diag, float* fill);

// Unit tangents from the spline moments held in tx, ty for the points
// first..last (1-based): each segment's derivative at its start replaces
// the moment there, the last segment also gives the derivative at last.
// A zero derivative keeps the unnormalised value. Returns 0.
int spline_tangents_from_moments(int first, int last, const float* x, const float* y, float* tx,
                                 float* ty);

// Unit tangents of a run first..last (1-based) whose inner points are curve
// points, from the natural chord-length spline (work: one float per point).
// A run of one segment or less is left alone. When point last carries
// curve_label and lies within 10 units of point first, the run is taken as
// closed and both ends get the normalised sum of the end tangents; otherwise
// a tangent point (tangent_label) at first gets the chord from the point
// before it, one at last the chord to its successor (contour_start + 1 when
// last ends its contour: the next label is start_label or less, or last is
// the count-th point). The tangent at last is also written to
// work[last-2] (x) and work[last-1] (y), point-numbered. count is the number
// of points in the arrays. Returns 0.
int run_tangents(int first, int last, const int16_t* labels, const float* x, const float* y,
                 float* tx, float* ty, float* work, int start_label, int curve_label,
                 int tangent_label, int contour_start, int count);

// The section tangent solve with 0-based point indices: from..to is the run,
// first..last its contour. The same routine as section_tangents (which counts
// points from 1); the arrays and their meaning are the same.
void curve_section_tangents(int from, int to, int first, int last, const int16_t* labels,
                            const float* x, const float* y, float* tx, float* ty, float* diag,
                            float* ux, float* uy, float* len);

// Tangents of a closed run s..e (P[e] = P[s]) by the cyclic spline solve. q holds the chord
// lengths on entry and is overwritten; c is work.
void closed_section_tangents_f(int32_t s, int32_t e, const float* x, const float* y, float* tx,
                               float* ty, float* c, float* q);

// Makes point k of the closed contour first..last (all counted from 1; the
// first point stands for its closing copy at last) a tangent point (15): a
// corner or tangent point beside a curve point (14) gets one tangent, the
// normalised sum of its incoming and outgoing directions when both neighbours
// are curve points ((0, 1) when they cancel), else the direction of the leg to
// the other neighbour, and each curve-point neighbour moves onto the tangent
// line through k (its projection onto it). A leg shorter than 1.0 leaves
// everything as it is (status 0); a point that does not qualify gives status 1
// and no change.
void make_tangent_point(int16_t* labels, float* x, float* y, int k, int first, int last,
                        int* status);
