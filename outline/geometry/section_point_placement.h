// Point placement on outline sections: the nearest point of a quadratic
// section, and the insertion of a point into a cubic outline at a position.
#pragma once

#include <cstdint>

// Parameter t of the point of the quadratic section P0, P1 (control point), P2
// nearest to (qx, qy), through the equal cubic section (bezier_nearest_t); a
// and b are the normal and tangential distance of the last evaluation.
void quad_section_nearest(float qx, float qy, float x0, float y0, float x1, float y1, float x2,
                          float y2, float* t, float* a, float* b);

// Inserts a point into the cubic outline of *n points (0-based arrays of
// capacity points) at the place nearest to (px, py) (nearest_outline_position_be):
// a curve section is split there (de Casteljau; the new on-curve point is a
// tangent point between two new pairs of control points, three points more),
// a straight piece gets a corner at the foot of the perpendicular. 0 inserted;
// 1 nothing changed: no nearest place, a foot beyond the straight piece, or no
// room.
int insert_point_be(int* n, int16_t* labels, float* x, float* y, int capacity, float px,
                    float py);
