// Straight lines in slope form and angle differences.
#include "outline/geometry/slope_lines.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;
constexpr double kTol = 1e-7;

void direction(int kind, double c1, double* dx, double* dy)
{
    const double s = kind < 0 ? -1.0 : 1.0;
    if (std::abs(kind) == 1) {
        *dx = s;
        *dy = s * c1;
    } else {
        *dx = s * c1;
        *dy = s;
    }
}

} // namespace

int16_t intersect_slope_lines(double* x, double* y, const int16_t* kind1, const int16_t* kind2,
                              const double line1[2], const double line2[2], double* angle)
{
    *angle = 0.0;
    const int k1 = std::abs(*kind1), k2 = std::abs(*kind2);
    const double r0 = line1[0], r1 = line1[1], q0 = line2[0], q1 = line2[1];
    double px, py;
    if (k1 == 1 && k2 == 1) {
        // Equal slopes would divide by almost zero below. For y = 1 + x and y = 3 - x the result
        // is px = (1 - 3) / (-1 - 1) = 1 and py = 2.
        if (std::fabs(q1 - r1) < kTol)
            return 1;
        px = (r0 - q0) / (q1 - r1);
        py = r1 * px + r0;
    } else if (k1 == 1 && k2 == 2) {
        // Putting y = r0 + r1 x into x = q0 + q1 y leaves x (1 - q1 r1) = q0 + q1 r0, so the lines
        // are parallel when q1 r1 is 1.
        if (std::fabs(1.0 - q1 * r1) < kTol)
            return 1;
        px = (r0 * q1 + q0) / (1.0 - q1 * r1);
        py = r1 * px + r0;
    } else if (k1 == 2 && k2 == 1) {
        if (std::fabs(1.0 - q1 * r1) < kTol)
            return 1;
        px = (q0 * r1 + r0) / (1.0 - q1 * r1);
        py = q1 * px + q0;
    } else if (k1 == 2 && k2 == 2) {
        if (std::fabs(q1 - r1) < kTol)
            return 1;
        py = (r0 - q0) / (q1 - r1);
        px = r1 * py + r0;
    } else {
        return 1;
    }
    *x = px;
    *y = py;
    double d1x, d1y, d2x, d2y;
    // The signed kinds go in here, so flipping one sign turns the angle by half a turn without
    // moving the intersection.
    direction(*kind1, r1, &d1x, &d1y);
    direction(*kind2, q1, &d2x, &d2y);
    *angle = std::atan2(d1x * d2y - d1y * d2x, d1x * d2x + d1y * d2y);
    return 0;
}

int midpoint_of_feet(const double line1[2], const double line2[2], int16_t kind1, int16_t kind2,
                     double px, double py, double* x, double* y)
{
    double fx[2] = {px, px}, fy[2] = {py, py};
    const double* lines[2] = {line1, line2};
    const int16_t kinds[2] = {kind1, kind2};
    for (int i = 0; i < 2; ++i) {
        const double c0 = lines[i][0], c1 = lines[i][1];
        const int k = std::abs(kinds[i]);
        // The slope -1 / c1 of the perpendicular would blow up here, but the foot just takes c0 in
        // one coordinate and keeps the point's other one.
        if (std::fabs(c1) < kTol) {
            if (k == 1)
                fy[i] = c0;
            else
                fx[i] = c0;
            continue;
        }
        // The perpendicular through the point, in the same form, turned the
        // other way.
        const double m = -1.0 / c1;
        // For the line y = x and the point (2, 0), m is -1 and the perpendicular is y = 2 - x,
        // which gives the foot (1, 1).
        const double perp[2] = {k == 1 ? py - m * px : px - m * py, m};
        const int16_t pk = static_cast<int16_t>(-kinds[i]);
        double a = 0.0;
        intersect_slope_lines(&fx[i], &fy[i], &kinds[i], &pk, lines[i], perp, &a);
    }
    *x = 0.5 * (fx[0] + fx[1]);
    *y = 0.5 * (fy[0] + fy[1]);
    return 0;
}

double angle_diff_d(double a, double b)
{
    // Across the cut at pi, a = 3 and b = -3 differ by 6; b is lifted to about 3.283 and the
    // result is about -0.283.
    if (std::fabs(a - b) - kPi > kTol) {
        if (a < kTol)
            a += kTwoPi;
        if (b < kTol)
            b += kTwoPi;
    }
    const double d = a - b;
    if (d - kPi > kTol)
        return d - kTwoPi;
    // A difference of -pi comes out as +pi, so opposite directions give one sign. At most one turn
    // is added or removed here.
    if (d + kPi < kTol)
        return d + kTwoPi;
    return d;
}

int vector_angle_i(int32_t dx, int32_t dy, double* angle)
{
    *angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    return 0;
}
