// Intersection of two straight segments with the classification of where they meet.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"

#include <cmath>

int segments_intersect_ends(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                            float y4, float* xs, float* ys, int* code)
{
    *code = 0;
    const float tol = contour_common.contour_tolerance;
    const float xmin1 = std::fmin(x1, x2), xmax1 = std::fmax(x1, x2);
    const float ymin1 = std::fmin(y1, y2), ymax1 = std::fmax(y1, y2);
    if ((x3 > xmax1 + tol && x4 > xmax1 + tol) || (x3 < xmin1 - tol && x4 < xmin1 - tol) ||
        (y3 > ymax1 + tol && y4 > ymax1 + tol) || (y3 < ymin1 - tol && y4 < ymin1 - tol))
        return 0;
    float px = 0.0f, py = 0.0f;
    int st = 0;
    line_intersection(x1, y1, x2, y2, x3, y3, x4, y4, &px, &py, &st);
    if (st < 0) {
        *code = st;
        return 0;
    }
    if (st == 1) {
        *code = 1;
        return 0;
    }
    if (st == 2 || st == 3) {
        // One line: the end of the overlap farthest in the direction from P3 to P4.
        const bool along_x = st == 3;
        const float c1 = along_x ? x1 : y1, c2 = along_x ? x2 : y2;
        const float c3 = along_x ? x3 : y3, c4 = along_x ? x4 : y4;
        *code = 6;
        if (c3 <= c4) {
            const bool p2_larger = c2 >= c1;
            const float big = p2_larger ? c2 : c1;
            if (c4 < big) {
                *xs = x4;
                *ys = y4;
            } else {
                *xs = p2_larger ? x2 : x1;
                *ys = p2_larger ? y2 : y1;
            }
        } else {
            const bool p2_smaller = c2 <= c1;
            const float small = p2_smaller ? c2 : c1;
            if (c4 > small) {
                *xs = x4;
                *ys = y4;
            } else {
                *xs = p2_smaller ? x2 : x1;
                *ys = p2_smaller ? y2 : y1;
            }
        }
        return 0;
    }
    if (st != 0)
        return 0;
    *xs = px;
    *ys = py;
    // Where the crossing lies on each segment, tested along its longer extent.
    auto end_code = [&](float ax, float ay, float bx, float by, int code_a, int code_b,
                        int* out) -> bool {
        const bool along_x = std::fabs(bx - ax) > std::fabs(by - ay);
        const float ca = along_x ? ax : ay, cb = along_x ? bx : by;
        const float v = along_x ? px : py;
        const float lo = v - tol, hi = v + tol;
        const float a = std::fmin(ca, cb), b = std::fmax(ca, cb);
        if (a > hi || b < lo)
            return false;
        const bool at_a = a > lo, at_b = b < hi;
        *out = 0;
        if (at_b)
            *out = (cb >= ca) ? code_b : code_a;
        else if (at_a)
            *out = (ca <= cb) ? code_a : code_b;
        return true;
    };
    int e1 = 0, e2 = 0;
    if (!end_code(x1, y1, x2, y2, 3, 4, &e1) || !end_code(x3, y3, x4, y4, 5, 7, &e2))
        return 0;
    if (e1 != 0)
        *code = e1 + e2;
    else if (e2 != 0)
        *code = e2;
    else
        *code = 2;
    return 0;
}

void circle_intersection(float x1, float y1, float r1, int selector, float x2, float y2,
                         float r2, float* xa, float* ya, float* xb, float* yb, int* status)
{
    const double R1 = std::fabs(static_cast<double>(r1)), R2 = std::fabs(static_cast<double>(r2));
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    const double d2 = dx * dx + dy * dy;
    if (d2 <= 2.0) {
        *status = std::fabs(R1 - R2) < 1.0 ? -1 : 5;
        return;
    }
    const double s = R1 + R2;
    if (d2 > s * s + 2.0 * s) {
        *status = 0;
        return;
    }
    if (d2 >= s * s - 2.0 * s) {
        *status = 3;
        *xa = static_cast<float>(x1 + R1 / s * dx);
        *ya = static_cast<float>(y1 + R1 / s * dy);
        return;
    }
    const double t = std::fabs(R1 - R2);
    if (d2 < (R1 - R2) * (R1 - R2) - 2.0 * t) {
        *status = 1;
        return;
    }
    const double d = std::sqrt(d2);
    if (d2 <= (R1 - R2) * (R1 - R2) + 2.0 * t) {
        *status = 4;
        const double ex = dx / d, ey = dy / d;
        if (R1 > R2) {
            *xa = static_cast<float>(x2 + R2 * ex);
            *ya = static_cast<float>(y2 + R2 * ey);
        } else {
            *xa = static_cast<float>(x1 - R1 * ex);
            *ya = static_cast<float>(y1 - R1 * ey);
        }
        return;
    }
    *status = 2;
    const double q = (d2 + R2 * R2 - R1 * R1) / (2.0 * d2);
    const double fx = x2 - q * dx, fy = y2 - q * dy;
    const double rad = R2 * R2 / d2 - q * q;
    const double h = rad > 0.0 ? std::sqrt(rad) : 0.0;
    const double rx = fx + h * dy, ry = fy - h * dx;
    const double lx = fx - h * dy, ly = fy + h * dx;
    int k = selector;
    if (k == 0)
        k = r1 < 0.0f ? -1 : 1;
    const bool left_first = (k > 0 && q * q <= d2) || (k < 0 && q * q > d2);
    if (left_first) {
        *xa = static_cast<float>(lx);
        *ya = static_cast<float>(ly);
        *xb = static_cast<float>(rx);
        *yb = static_cast<float>(ry);
    } else {
        *xa = static_cast<float>(rx);
        *ya = static_cast<float>(ry);
        *xb = static_cast<float>(lx);
        *yb = static_cast<float>(ly);
    }
}
