// Searches on digitised outlines: the nearest vertex or the nearest foot on the
// segments of a contour range.
#pragma once

#include <cstdint>

// Nearest item of the points first..last (counted from 1) to (px, py): the
// nearest vertex (the range's first point excluded) or the nearest foot of the
// perpendicular on a segment. Points of negative kind are skipped. The
// direction and length of the segment ending at point m come from the chord
// arrays ux, uy, len (indexed like the points; entry i is the chord from point
// i to the next) when m or its predecessor is a curve point (14), else from
// the points. Results: dist, index (counted from 1; 0 when the range holds no
// second point) and side: -1 the index is a vertex; 0 or 1 it starts the
// segment holding the foot, 1 when the position lies nearer to the segment's
// end than to its start. A foot wins a tie with the vertex.
void nearest_outline_position(int first, int last, const int16_t* kinds, const float* x,
                              const float* y, const float* ux, const float* uy,
                              const float* len, float px, float py, float* dist, int* index,
                              int* side);
