// Spreading a point selection of a digitised outline to the curve points that
// belong to its selected corners and tangent points.
#pragma once

#include <cstdint>

// Per contour of khead (first f, last l, 0-based): in a closed contour a
// selected first point selects the last and then a selected last point the
// first; then for every point i = f + 1 .. l (its successor at l is f + 1) a
// selected corner selects its curve-point neighbours, and a selected tangent
// point selects both neighbours when both are curve points, while its only
// curve-point neighbour is deselected unless the other neighbour is selected
// (the tangent point then slides on its handle). One flag per point.
void spread_point_selection(const int16_t* labels, const float* x, const float* y,
                            const int16_t* khead, int32_t* selection);
