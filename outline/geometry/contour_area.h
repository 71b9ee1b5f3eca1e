// Area of a contour given as a run of points.
#pragma once

// Area enclosed by the run first..last (point numbers counted from 1; shoelace, absolute
// value) and whether it is open (its last point differs from its first).
int contour_area(const float* x, const float* y, int first, int last, float* area, int* open);
