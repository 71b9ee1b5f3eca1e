// Contour matching helpers.
#pragma once

// 1 when points i and j (indices into x and y) lie exactly on each other
// (a NaN is never equal), else 0.
int same_point(const float* x, const float* y, int i, int j);
