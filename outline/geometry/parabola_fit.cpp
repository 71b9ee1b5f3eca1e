// Least-squares parabola through a run of points.
#include "outline/geometry/parabola_fit.h"

#include <cmath>

namespace {

// Expands the determinant along its first row, the elements given row by row. For Cramer's rule
// parabola_fit passes the matrix of power sums with one column replaced by the right-hand side.
double det3(double a11, double a12, double a13, double a21, double a22, double a23, double a31,
            double a32, double a33)
{
    return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) +
           a13 * (a21 * a32 - a22 * a31);
}

} // namespace

int16_t parabola_fit(const double* x, const double* y, double* mean, int16_t n, double* variance,
                     double coefficients[3], int16_t* sign_changes, int16_t* reversals)
{
    if (n <= 3) {
        *variance = 0.0;
        return 1;
    }
    double m = 0.0;
    for (int i = 0; i < n; ++i)
        m += x[i];
    // Centring x keeps the power sums small and makes s1 zero apart from rounding; it is still
    // carried through the equations below.
    m /= n;
    *mean = m;

    double s1 = 0, s2 = 0, s3 = 0, s4 = 0, sy = 0, suy = 0, su2y = 0;
    for (int i = 0; i < n; ++i) {
        const double u = x[i] - m, u2 = u * u;
        s1 += u;
        s2 += u2;
        s3 += u2 * u;
        s4 += u2 * u2;
        sy += y[i];
        suy += u * y[i];
        su2y += u2 * y[i];
    }
    const double N = n;
    // The determinant of the rows (N s1 s2), (s1 s2 s3), (s2 s3 s4), written out. For x = 0, 1, 2,
    // 3 the sums are s2 = 5, s4 = 10.25 and s1 = s3 = 0, giving 4 * 51.25 - 5 * 25 = 80.
    const double det = s2 * (s3 * s1 - s2 * s2) + N * (s4 * s2 - s3 * s3) - s1 * (s4 * s1 - s3 * s2);
    // The negated comparison also turns away a NaN determinant, which a plain "less than" would
    // let through.
    if (!(std::fabs(det) >= 1e-7))
        return 1;
    const double a = det3(sy, s1, s2, suy, s2, s3, su2y, s3, s4) / det;
    const double b = det3(N, sy, s2, s1, suy, s3, s2, su2y, s4) / det;
    const double c = det3(N, s1, sy, s1, s2, suy, s2, s3, su2y) / det;

    double sum = 0.0, prev_r = 0.0, prev_d = 0.0;
    int16_t changes = 0, turns = 0;
    for (int i = 0; i < n; ++i) {
        const double u = x[i] - m;
        // prev_r starts at 0, so the first residual cannot count as a change.
        const double r = a + b * u + c * u * u - y[i];
        if (r * prev_r < 0.0)
            ++changes;
        prev_r = r;
        sum += r * r;
        if (i >= 1) {
            const double d = y[i] - y[i - 1];
            if (d * prev_d < 0.0)
                ++turns;
            // Level steps are not remembered, so y = 0, 1, 1, 0 still counts one reversal.
            if (d != 0.0)
                prev_d = d;
        }
    }
    coefficients[0] = a;
    coefficients[1] = b;
    coefficients[2] = c;
    *sign_changes = changes;
    *reversals = turns;
    *variance = sum / (n - 3);
    return 0;
}
