/*
 * Finds an interior extreme of a cubic section in x or in y. Both entry points share one solver,
 * which takes the examined coordinate as p and still needs x and y for the point and its
 * distances.
 */
#include "outline/be_point_deletion.h"

#include <cmath>

#include "outline/bezier_primitives.h"
#include "outline/outline_math.h"

namespace {

// Extreme of the coordinate p[0..3] of the section x, y.
int section_extremum(const float* p, const float* x, const float* y, float* t, float* px,
                     float* py, int* flag)
{
    *flag = 0;
    *t = *px = *py = 0;
    // Coefficients of the derivative a*t^2 + b*t + c. For p = 0, 10, 10, 0 they are 0, -60 and 30,
    // so the linear branch gives t = 0.5.
    float a = 3 * p[3] + 9 * p[1] - 3 * p[0] - 9 * p[2];
    float b = 6 * p[0] - 12 * p[1] + 6 * p[2];
    float c = 3 * p[1] - 3 * p[0];
    float tt = -1;
    auto inside = [](float v) { return v > 0 && v < 1; };
    if (a != 0) {
        float d = b * b - 4 * a * c;
        if (d < 0)
            return 0;
        float s = std::sqrt(d);
        float t1 = (s - b) / (2 * a), t2 = (-b - s) / (2 * a);
        // With both roots inside, t1 alone is examined, even if its point then fails the distance
        // test.
        if (inside(t1))
            tt = t1;
        else if (inside(t2))
            tt = t2;
    } else if (b != 0) {
        tt = -c / b;
    }
    if (!inside(tt))
        return 0;
    float qx, qy;
    bezier_point(x, y, 1, tt, &qx, &qy);
    float d1, d2, ux, uy;
    int pos;
    segment_distance(qx, qy, x[0], y[0], x[1], y[1], &d1, &ux, &uy, &pos);
    segment_distance(qx, qy, x[2], y[2], x[3], y[3], &d2, &ux, &uy, &pos);
    if (std::fabs(d1) >= 2 && std::fabs(d2) >= 2) {
        *flag = 1;
        *t = tt;
        *px = qx;
        *py = qy;
    }
    return 0;
}

}  // namespace

int bezier_x_extremum(const float* x, const float* y, float* t, float* px, float* py, int* flag)
{
    return section_extremum(x, x, y, t, px, py, flag);
}

int bezier_y_extremum(const float* x, const float* y, float* t, float* px, float* py, int* flag)
{
    return section_extremum(y, x, y, t, px, py, flag);
}
