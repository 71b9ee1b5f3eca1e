// Least-squares parabola through a run of points, for judging whether the
// run follows a smooth curve and for tangent estimates on traced contours.
#pragma once

#include <cstdint>

// Fits y = a + b (x - mean) + c (x - mean)^2 to the n points (x[i], y[i]),
// 0-based, in double precision, by the normal equations (Cramer's rule).
// variance is the sum of the squared residuals over n - 3; sign_changes
// counts the sign changes of successive residuals (a zero residual breaks a
// run), reversals the sign changes of successive non-zero y differences.
// 0; 1 for n <= 3 (variance 0, nothing else written) or a determinant below
// 1e-7 in magnitude (mean written, the rest not).
int16_t parabola_fit(const double* x, const double* y, double* mean, int16_t n, double* variance,
                     double coefficients[3], int16_t* sign_changes, int16_t* reversals);
