// Crossings of a straight line with a digitised contour: straight segments
// exactly, segments touching a curve point through their biarc.
#pragma once

#include <cstdint>

// Crossings of the infinite line (x1, y1)-(x2, y2) with the segments of the
// points first..last (counted from 1) of a digitised outline. The tangent set
// (tx, ty and the work array w) is that of contour_tangents over the
// contour. A segment between two points that are no curve points is crossed
// exactly (hits inside its box, bounds included); a segment touching a curve
// point is replaced by its two circular arcs, each crossed by its full circle
// (only proper crossings count) with the hits inside the box of the arc's
// ends; without an arc pair the chord stands in. Hits go to seg (the point
// that begins the crossed segment, counted from 1), hx, hy (element k - 1 for
// hit k) up to max hits; neighbouring hits on adjacent segments closer than
// one unit are merged into the later segment. A contour start (12) counts as
// its last point's label during the walk; the labels are unchanged on return.
// status 0 done, 1 empty range (last - first < 1), 2 the output was full (the
// hits found so far stay). Returns the status.
int contour_line_intersections(int16_t* labels, const float* x, const float* y, const float* tx,
                               const float* ty, const float* w, int first, int last,
                               const float* x1, const float* y1, const float* x2,
                               const float* y2, int32_t* seg, float* hx, float* hy, int max,
                               int* count, int* status);
