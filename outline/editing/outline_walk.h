// The point and direction walk of a digitised outline, for drawing its point
// markers.
#pragma once

#include <cstdint>

// Called for every point: the caller's context, the contour (0-based), the
// point (0-based), its label and position, the first direction (the bisector
// of the incoming and outgoing directions, or the point's own tangent), the
// second direction (outgoing) and the side factor. Directions are clamped to
// [-1, 1] per component.
using vdx_walk_callback = void (*)(void* context, int contour, int point, int label, float x,
                                   float y, float d1x, float d1y, float d2x, float d2y,
                                   float side);

// Reports the points from..to of the contour first..last (0-based) of a
// digitised outline. tx, ty are the unit tangents of its curve runs
// (contour_tangents). The side factor is the contour's sense (1 for 0),
// negated when bit 0 of flags is set, and negated once more at the last point.
// A curve point whose tangent has a zero component, and a tangent point beside
// a curve point with such a tangent, report that tangent for both directions.
// Returns 0.
int vdx_contour_walk(void* context, int contour, int from, int to, int first, int last,
                     int sense, int flags, const int16_t* labels, const float* x, const float* y,
                     const float* tx, const float* ty, vdx_walk_callback callback);
