// Point insertion and point edits on outlines.
#include "outline/geometry/point_insertion_edits.h"

#include "outline/geometry/nearest_position.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_arrays.h"
#include "outline/geometry/section_primitives.h"

int splitqq(int* n, int16_t* labels, float* x, float* y, int capacity, float px, float py)
{
    float t = 0.0f;
    int a = -1, flag = 1;
    nearest_outline_position_qq(*n, labels, x, y, px, py, &t, &a, &flag);
    if (flag != 0 || a < 0 || a + 1 >= *n)
        return 0;
    if (labels[a + 1] == 14) {
        if (a + 2 >= *n)
            return 0;
        if (*n + 2 > capacity)
            return 1;
        float ox[3], oy[3];
        qbezier_tangent_at(x + a, y + a, t, ox, oy);
        move_points(labels, x, y, a + 2, *n - (a + 2), a + 4);
        static const int16_t kinds[3] = {14, 13, 14};
        for (int k = 0; k < 3; ++k) {
            labels[a + 1 + k] = kinds[k];
            x[a + 1 + k] = ox[k];
            y[a + 1 + k] = oy[k];
        }
        *n += 2;
        return 0;
    }
    float d, ux, uy, fx, fy;
    int position;
    project_point_on_segment(px, py, x[a], y[a], x[a + 1], y[a + 1], &d, &ux, &uy, &fx, &fy,
                             &position);
    if (position != 0)
        return 0;
    if (*n + 1 > capacity)
        return 1;
    move_points(labels, x, y, a + 1, *n - (a + 1), a + 2);
    labels[a + 1] = 13;
    x[a + 1] = fx;
    y[a + 1] = fy;
    *n += 1;
    return 0;
}

namespace {

int sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

}  // namespace

void move_point_stretch_curves(const int16_t* labels, float* x, float* y, int first, int last,
                               float nx, float ny, int k, int* low, int* high)
{
    // Point numbers count from 1.
    auto L = [&](int i) { return labels[i - 1]; };
    auto X = [&](int i) -> float& { return x[i - 1]; };
    auto Y = [&](int i) -> float& { return y[i - 1]; };
    *low = k;
    *high = k;
    if (first < 1 || last <= first || k < first || k > last) {
        // Without a contour range there is nothing to stretch.
        X(k) = nx;
        Y(k) = ny;
        return;
    }
    const bool closed = X(first) == X(last) && Y(first) == Y(last);
    // The neighbour in direction dir; 0 beyond the end of an open contour.
    auto step = [&](int i, int dir) {
        int j = i + dir;
        if (j < first || j > last) {
            if (!closed)
                return 0;
            j = j < first ? last - 1 : first + 1;
        }
        if (L(j) == 12 && closed)
            j = last;
        return j;
    };
    const int bound = last - first + 1;
    for (int dir = -1; dir <= 1; dir += 2) {
        const int n = step(k, dir);
        if (n == 0 || L(n) != 14)
            continue;
        const int rsx = sign(X(n) - X(k)), rsy = sign(Y(n) - Y(k));
        int j = n;
        for (int guard = 0; L(j) == 14 && guard < bound; ++guard) {
            const int m = step(j, dir);
            if (m == 0 || m == k)
                break;
            if (sign(X(m) - X(j)) != rsx || sign(Y(m) - Y(j)) != rsy)
                break;
            j = m;
        }
        const float ex = X(j) - X(k), ey = Y(j) - Y(k);
        if (ex == 0.0f || ey == 0.0f)
            continue;
        const float sx = (X(j) - nx) / ex, sy = (Y(j) - ny) / ey;
        if (dir < 0)
            *low = j;
        else
            *high = j;
        for (int i = step(k, dir), guard = 0; i != 0 && i != j && guard < bound + 1;
             i = step(i, dir), ++guard) {
            X(i) = X(j) + (X(i) - X(j)) * sx;
            Y(i) = Y(j) + (Y(i) - Y(j)) * sy;
            if (closed && i == last) {
                X(first) = X(i);
                Y(first) = Y(i);
            }
        }
    }
    X(k) = nx;
    Y(k) = ny;
    if (closed && (k == first || k == last)) {
        X(first) = nx;
        Y(first) = ny;
        X(last) = nx;
        Y(last) = ny;
    }
}
