// A place on an outline, as the hit tests of the glyph editor fill it: the
// point that starts the segment or section holding the place, its contour and
// the coordinates of the place. No place is (-1, -1, 0, 0).
#pragma once

#include <cstdint>

struct point_ref {
    int32_t point;    // first point of the segment or section (0-based); -1 none
    int32_t contour;  // its contour (0-based); -1 none
    float x;
    float y;
};
static_assert(sizeof(point_ref) == 16, "a point reference is four 4-byte fields");

// Sets (-1, -1, 0, 0); a null reference is ignored.
void init_point_ref(point_ref* ref);
// 1 when both indices and both coordinates are equal (a NaN is never equal), else 0.
int equal_point_ref(const point_ref* a, const point_ref* b);
