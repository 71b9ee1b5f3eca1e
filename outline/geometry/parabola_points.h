// Parabolas through three outline points.
#pragma once

// y = a x^2 + b x + c through the three points, in single precision. 0, or 1
// when two of the x values are equal (a, b, c untouched).
int parabola_through_points(float x1, float y1, float x2, float y2, float x3, float y3, float* a,
                            float* b, float* c);

// Control point (cx, cy) of the quadratic section from P1 to P3 through P2:
// the meeting point of the end tangents of the parabola through the three
// points, taken in the frame of the chord P1 -> P3. 0, or 1 when there is
// none (collinear points, equal abscissae or parallel end tangents).
int parabola_control_point(const float xs[3], const float ys[3], float* cx, float* cy);
