#include "outline/geometry/contour_line_intersections.h"

#include <cmath>

#include "outline/geometry/intersections.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/nearest_position.h"

namespace {

bool in_box(float px, float py, float ax, float ay, float bx, float by)
{
    return px >= std::fmin(ax, bx) && px <= std::fmax(ax, bx) && py >= std::fmin(ay, by) &&
           py <= std::fmax(ay, by);
}

struct Hits {
    int32_t* seg;
    float* hx;
    float* hy;
    int max;
    int n = 0;
    bool add(int32_t s, float x, float y)
    {
        if (n >= max)
            return false;
        seg[n] = s;
        hx[n] = x;
        hy[n] = y;
        ++n;
        return true;
    }
};

}  // namespace

int contour_line_intersections(int16_t* labels, const float* x, const float* y, const float* tx,
                               const float* ty, const float* w, int first, int last,
                               const float* x1, const float* y1, const float* x2,
                               const float* y2, int32_t* seg, float* hx, float* hy, int max,
                               int* count, int* status)
{
    *count = 0;
    *status = 0;
    if (last - first < 1) {
        *status = 1;
        return 1;
    }
    const int f0 = first - 1;
    const int16_t first_label = labels[f0];
    if (first_label == 12)
        labels[f0] = labels[last - 1];
    Hits hits{seg, hx, hy, max < 0 ? 0 : max};
    const float lx1 = *x1, ly1 = *y1, lx2 = *x2, ly2 = *y2;
    bool full = false;
    auto chord = [&](int i, int j) {
        float sx = 0, sy = 0;
        int st = 0;
        line_intersection_tol(x[i], y[i], x[j], y[j], lx1, ly1, lx2, ly2, 0.00001f, 0.1f, &sx, &sy,
                              &st);
        if (st == 0 && in_box(sx, sy, x[i], y[i], x[j], y[j]))
            return hits.add(i + 1, sx, sy);
        return true;
    };
    auto circle = [&](int i, float cx, float cy, float r, float ax, float ay, float bx, float by) {
        float xa, ya, xb, yb;
        int st = 0;
        circle_line_intersection(cx, cy, r, lx1, ly1, lx2, ly2, &xa, &ya, &xb, &yb, &st);
        if (st != 1)
            return true;
        if (in_box(xa, ya, ax, ay, bx, by) && !hits.add(i + 1, xa, ya))
            return false;
        if (in_box(xb, yb, ax, ay, bx, by) && !hits.add(i + 1, xb, yb))
            return false;
        return true;
    };
    for (int i = f0; i + 1 <= last - 1 && !full; ++i) {
        const int j = i + 1;
        if (labels[i] != 14 && labels[j] != 14) {
            full = !chord(i, j);
            continue;
        }
        float ex, ey;
        vdx_end_tangent(labels, tx, ty, w, j, &ex, &ey);
        float jx, jy, r1, m1x, m1y, r2, m2x, m2y;
        int st = 0;
        tangent_intersection(x[i], y[i], tx[i], ty[i], x[j], y[j], ex, ey, &jx, &jy, &r1, &m1x,
                             &m1y, &r2, &m2x, &m2y, &st);
        if (st != 0) {
            full = !chord(i, j);
            continue;
        }
        full = !circle(i, m1x, m1y, r1, x[i], y[i], jx, jy) ||
               !circle(i, m2x, m2y, r2, jx, jy, x[j], y[j]);
    }
    if (full)
        *status = 2;
    // Doubles: a crossing through a shared point is found on both segments.
    if (!full) {
        for (int k = 0; k + 1 < hits.n;) {
            const float dx = hx[k + 1] - hx[k], dy = hy[k + 1] - hy[k];
            if (seg[k + 1] - seg[k] == 1 && std::sqrt(dx * dx + dy * dy) < 1.0f) {
                for (int m = k + 1; m + 1 < hits.n; ++m) {
                    seg[m] = seg[m + 1];
                    hx[m] = hx[m + 1];
                    hy[m] = hy[m + 1];
                }
                --hits.n;
                seg[k] += 1;
            } else {
                ++k;
            }
        }
    }
    *count = hits.n;
    labels[f0] = first_label;
    return *status;
}
