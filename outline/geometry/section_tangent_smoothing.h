// Correction of the tangents of one curve section of a digitised outline
// against its chords.
#pragma once

#include <cstdint>

// Walks the section first..last (1-based point numbers) once forwards and
// once backwards. Where a chord stops lying between the tangents of its end
// points the chord direction replaces both; where the chords on both sides
// of a point turn the same way the point's tangent is turned slightly so
// that it fits between them. Every tangent becomes the normalised sum of the
// two walks ((0, 1) when that sum is zero).
//
// aux holds, for a section that ends at a corner (13), the tangent arriving
// at the corner at points last - 2 and last - 1 (x, y); the forward walk
// reads it, and when the last point is not a curve point its final tangent
// is stored there. work_x and work_y are scratch arrays indexed by point
// number. unused is not read.
void smooth_section_tangents(int first, int last, const int16_t* labels, const float* x,
                             const float* y, float* tx, float* ty, float* aux, float* work_x,
                             float* work_y, const float* unused);

// The same correction with the section's unit chords given as chord_vectors
// leaves them (chord_x, chord_y, chord_len at element p - 1 for the chord from
// point p to p + 1, p = first..last - 1), so that the walks do not make them
// again; work_x and work_y are scratch arrays indexed by point number apart
// from the chords. The results are those of smooth_section_tangents.
void smooth_section_tangents_on_chords(int first, int last, const int16_t* labels,
                                       const float* x, const float* y, float* tx, float* ty,
                                       float* aux, float* work_x, float* work_y,
                                       const float* chord_x, const float* chord_y,
                                       const float* chord_len);

// The point between points i and i + 1 (1-based) where the outline's tangent is vertical or
// horizontal, when the tangent components change sign between them. tx2, ty2 are the
// tangents on the other side of the points (the chord directions between them): a sign
// change between the tangent at i and tx2, ty2 at i lies on the first biarc circle, else on
// the second. kind: 0 none (nothing written), 1 x extremum, 2 y extremum, 3 both (the y
// extremum is written). labels and unused are not read.
void tangent_extremum_point(const int16_t* labels, const float* x, const float* y,
                            const float* tx, const float* ty, const float* tx2, const float* ty2,
                            const float* unused, int i, float* ex, float* ey, int* kind);
