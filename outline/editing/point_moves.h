// Moving points of an outline (1 digitised, 2 cubic, 4 quadratic) by (dx, dy):
// the plain translation of a selection that keeps the cubic tangent joints
// smooth, and the drags that let the neighbouring curve runs follow. Arrays
// and indices start at 0; selection holds one flag per point.
#pragma once

#include <cstdint>

// Translates the selected points. In a cubic outline the selection first
// spreads to the handles of selected corners and tangent points, and an
// unselected tangent point beside a moved point keeps its joint smooth: the
// moved point slides onto its line, or the control point beyond it swings
// onto the new line at its old distance; a moved tangent point carries its
// control-point neighbour along the new tangent. khead is rebuilt. 0; 1 for
// another form.
int move_selected_points(int format, int n, int16_t* labels, float* x, float* y, int capacity,
                         float dx, float dy, int16_t* khead, int khead_cap, int32_t* selection);

// Drags the selected on-curve points (not the contour starts) with the curve
// runs beside them reshaped: cubic with the run stretch of the curve runs and
// the tangent points re-made smooth, digitised with the monotone curve runs
// stretched; quadratic outlines move the selection spread to its handles.
// khead is rebuilt. 0; 1 for another form or no memory.
int drag_selected_points(int format, int n, int16_t* labels, float* x, float* y, int capacity,
                         float dx, float dy, int16_t* khead, int khead_cap, int32_t* selection);

// Drags point k alone in the same way; in a cubic outline the tangent points
// are first derived from the geometry again. khead is not rebuilt. 0; 1 for
// another form, a point outside every contour or no memory.
int drag_point(int format, int n, int16_t* labels, float* x, float* y, int capacity, float dx,
               float dy, int16_t* khead, int khead_cap, int k);
