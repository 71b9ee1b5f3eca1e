// Quadratic sections: evaluation, implied on-curve points and conversion of
// quadratic outlines into cubic sections.
#pragma once

// Point of the quadratic section P0, P1 (control point), P2 at t, in float:
// x = x2 t^2 + x0 (1 - t)^2 + t (2 x1 (1 - t)).
void qbezier_point(float x0, float y0, float x1, float y1, float x2, float y2, float t, float* x,
                   float* y);

// The same point computed in double as P0 - t (2 (P0 - P1) - t (P0 - 2 P1 + P2))
// and stored as float. Note the argument order: start, end, control point, t.
void qbezier_point_v(float x0, float y0, float x2, float y2, float x1, float y1, float t, float* x,
                     float* y);
