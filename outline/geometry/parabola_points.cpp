// Parabolas through three outline points.
#include "outline/geometry/parabola_points.h"

#include "outline/geometry/intersections.h"
#include "outline/geometry/outline_math.h"

#include <cmath>

// Finds the coefficients of a parabola through three points and, from them, the control point
// where its end tangents meet. parabola_control_point turns the points into the frame of their
// chord, calls parabola_through_points there, intersects the two tangents and turns the result
// back.
int parabola_through_points(float x1, float y1, float x2, float y2, float x3, float y3, float* a,
                            float* b, float* c)
{
    if (x1 == x2 || x1 == x3 || x2 == x3)
        return 1;
    *a = ((y1 - y2) * x3 + (y2 - y3) * x1 + (y3 - y1) * x2) / ((x3 - x2) * (x1 - x2) * (x1 - x3));
    *b = (x3 * x3 * (y1 - y2) + x1 * x1 * (y2 - y3) + x2 * x2 * (y3 - y1)) /
         ((x2 - x3) * (x1 - x2) * (x1 - x3));
    *c = ((x2 - x3) * x2 * x3 * y1 + x1 * x1 * (x2 * y3 - x3 * y2) + (x3 * x3 * y2 - x2 * x2 * y3) * x1) /
         ((x2 - x3) * (x1 - x2) * (x1 - x3));
    return 0;
}

int parabola_control_point(const float xs[3], const float ys[3], float* cx, float* cy)
{
    float l, ux, uy;
    unit_vector_2(xs[0], ys[0], xs[2], ys[2], &l, &ux, &uy);
    const float alpha = std::atan2(uy, ux);
    // Copies are turned, since rotate_points works in place and the caller's points are const.
    float rx[3] = {xs[0], xs[1], xs[2]}, ry[3] = {ys[0], ys[1], ys[2]};
    rotate_points(3, rx, ry, xs[0], ys[0], -alpha);
    float a, b, c;
    if (parabola_through_points(rx[0], ry[0], rx[1], ry[1], rx[2], ry[2], &a, &b, &c) != 0)
        return 1;
    // The slope at x is b + 2 a x. For (0,0), (1,1), (2,0) the fit gives a = -1, b = 2, so the end
    // slopes are 2 and -2 and the tangents meet at (1,2).
    const float t1 = std::atan(b + 2.0f * a * rx[0]);
    const float t3 = std::atan(b + 2.0f * a * rx[2]);
    float ix, iy;
    int status = 0;
    // Each tangent is given as a piece 100 units long, forward from P1 and backward from P3.
    line_intersection_tol(rx[0], ry[0], rx[0] + 100.0f * std::cos(t1), ry[0] + 100.0f * std::sin(t1),
                          rx[2], ry[2], rx[2] - 100.0f * std::cos(t3), ry[2] - 100.0f * std::sin(t3),
                          1e-5f, 0.1f, &ix, &iy, &status);
    if (status != 0)
        return 1;
    rotate_points(1, &ix, &iy, xs[0], ys[0], alpha);
    *cx = ix;
    *cy = iy;
    return 0;
}
