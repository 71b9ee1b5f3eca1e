// Direction, angle and orientation tests.
#include "outline/direction_tests.h"

#include <cmath>

// Decides by the signs of cross products whether direction a lies between b and c, sums a closed
// polygon's signed area and wraps an angle by one turn. The three betweenness tests reject b and c
// on one side of a, near-parallel pairs, and dot products below 0.1. The crosses are stored signed
// before the first rejection and as magnitudes after it, while the dots stay unwritten until the
// sine test passes.
int16_t direction_between_limited(float ax, float ay, float bx, float by, float cx, float cy,
                                  float* cross_ab, float* cross_ac, float* dot_ab,
                                  float* dot_ac, double sine_limit)
{
    float cab = ax * by - ay * bx;
    float cac = ax * cy - ay * cx;
    *cross_ab = cab;
    *cross_ac = cac;
    // Both on the same side of a: no single turn joins them.
    if (cab * cac > 0.0f)
        return 0;
    int16_t result = (cab > 0.0f) ? -1 : 1;
    *cross_ab = std::fabs(cab);
    *cross_ac = std::fabs(cac);
    if (static_cast<double>(*cross_ab) < sine_limit || static_cast<double>(*cross_ac) < sine_limit)
        return 0;
    *dot_ab = ax * bx + ay * by;
    *dot_ac = ax * cx + ay * cy;
    if (static_cast<double>(*dot_ab) < 0.1 || static_cast<double>(*dot_ac) < 0.1)
        return 0;
    return result;
}

int16_t direction_between_2(float ax, float ay, float bx, float by, float cx, float cy,
                            float* cross_ab, float* cross_ac, float* dot_ab, float* dot_ac)
{
    return direction_between_limited(ax, ay, bx, by, cx, cy, cross_ab, cross_ac, dot_ab, dot_ac,
                                      0.003);
}

// With a = (1, 0), b = (0.8, 0.6) and c = (0.8, -0.6) the crosses are 0.6 and -0.6 and both dots
// 0.8, giving 2021.
int16_t direction_between_code(double ax, double ay, double bx, double by, double cx, double cy,
                               double* cross_ab, double* cross_ac, double* dot_ab,
                               double* dot_ac)
{
    double cab = ax * by - ay * bx;
    double cac = ax * cy - ay * cx;
    *cross_ab = cab;
    *cross_ac = cac;
    if (cab * cac > 0.0)
        return 1007;
    int16_t result = (cab > 0.0) ? 2021 : 2022;
    *cross_ab = std::fabs(cab);
    *cross_ac = std::fabs(cac);
    if (*cross_ab < 0.0015 || *cross_ac < 0.0015)
        return 1007;
    *dot_ab = ax * bx + ay * by;
    *dot_ac = ax * cx + ay * cy;
    if (*dot_ab < 0.1 || *dot_ac < 0.1)
        return 1007;
    return result;
}

int16_t polygon_sense(const float* pts, uint16_t first, uint16_t last)
{
    if (first >= last)
        return -1;
    if (pts[2 * first] != pts[2 * last] || pts[2 * first + 1] != pts[2 * last + 1])
        return -1;
    double s = 0.0;
    // The wider index can pass last = 65535, where a uint16_t would wrap to 0 and loop on.
    for (unsigned i = first + 1u; i <= last; ++i) {
        double x0 = pts[2 * (i - 1)], y0 = pts[2 * (i - 1) + 1];
        double x1 = pts[2 * i], y1 = pts[2 * i + 1];
        s += x0 * y1 - x1 * y0;
    }
    return s > 0.0 ? 1 : -1;
}

void angle_wrap_f2(float in, float* out)
{
    double a = in;
    double r = a;
    // One turn at most is added or removed: 4.0 becomes -2.28318, but 10.0 becomes 3.71682, still
    // above the upper bound.
    if (a + 3.14159 < 0.0)
        r = a + 6.28318;
    if (a - 3.14159 > 0.0)
        r = a - 6.28318;
    *out = static_cast<float>(r);
}
