// Direction angles of vectors and the meeting point of a ray with a line.
#pragma once

#include <cstdint>

// angle = atan2(dy, dx). Returns 0.
int vector_angle(double dx, double dy, double* angle);

// Where the line through the origin along V = (c, d) meets the line through A = (a, b) along
// E = (e, f): with den = c f - d e, h = a f - b e and l = a d - b c, the point t V with
// t = h / den when den is not 0 and h and l have opposite signs; then 1, else 0 with nothing
// written. Float arithmetic.
int16_t ray_line_intersection(float a, float b, float c, float d, float e, float f, float* x,
                              float* y);
