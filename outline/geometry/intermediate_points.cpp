// Intermediate points of outlines.
#include "outline/geometry/intermediate_points.h"

#include "outline/geometry/bezier_primitives.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/section_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Number of steps of length s in a piece of length l, truncated; -1 when it
// cannot be counted.
int steps_in(float l, float s)
{
    const float q = l / s;
    if (!(q >= 0.0f) || q > 1e8f)
        return -1;
    return static_cast<int>(q);
}

}  // namespace

int zwischenpunkte_be(const int16_t* labels, const float* x, const float* y, int first, int last,
                      int16_t* out_labels, float* out_x, float* out_y, int* pos, int capacity,
                      float s)
{
    int p = *pos;
    if (p >= capacity || !(s > 0.0f) || first < 0 || last < first)
        return 1;
    out_labels[p] = labels[first];
    out_x[p] = x[first];
    out_y[p] = y[first];
    ++p;
    int a = first + 1;
    while (a <= last) {
        const int16_t k = labels[a];
        if (k == 13 || k == 15) {
            float l, ux, uy;
            unit_vector(x[a - 1], y[a - 1], x[a], y[a], &l, &ux, &uy);
            const int n = steps_in(l, s);
            if (n < 0 || p + n >= capacity - 1)
                return 1;
            for (int j = 1; j <= n - 1; ++j) {
                out_labels[p] = 13;
                out_x[p] = x[a - 1] + ux * static_cast<float>(j) * s;
                out_y[p] = y[a - 1] + uy * static_cast<float>(j) * s;
                ++p;
            }
            out_labels[p] = 13;
            out_x[p] = x[a];
            out_y[p] = y[a];
            ++p;
            a += 1;
        } else if (k == 14) {
            if (a + 2 > last)
                return 1;
            float l;
            bezier_length(x + a - 1, y + a - 1, &l);
            int n = steps_in(l, s);
            if (n < 0)
                return 1;
            n += 1;
            if (p + n >= capacity - 1)
                return 1;
            for (int j = 1; j <= n - 1; ++j) {
                float bx, by;
                bezier_point(x, y, a, static_cast<float>(j) / static_cast<float>(n), &bx, &by);
                out_labels[p] = 13;
                out_x[p] = bx;
                out_y[p] = by;
                ++p;
            }
            out_labels[p] = 13;
            out_x[p] = x[a + 2];
            out_y[p] = y[a + 2];
            ++p;
            a += 3;
        } else {
            a += 1;
        }
    }
    *pos = p;
    return 0;
}

void copy_points(int n, const int16_t* labels, const float* x, const float* y, int* count,
                 int16_t* out_labels, float* out_x, float* out_y)
{
    if (n > 0) {
        std::memmove(out_labels, labels, static_cast<size_t>(n) * sizeof(int16_t));
        std::memmove(out_x, x, static_cast<size_t>(n) * sizeof(float));
        std::memmove(out_y, y, static_cast<size_t>(n) * sizeof(float));
    }
    *count = n < 0 ? 0 : n;
}

int densify_contour(const int16_t* labels, const float* x, const float* y, const float* tx,
                    const float* ty, int first, int last, float step, int16_t label,
                    int16_t* out_labels, float* out_x, float* out_y, int* pos, int capacity)
{
    int p = *pos;
    auto put = [&](int16_t l, float px, float py) {
        if (p >= capacity)
            return false;
        out_labels[p] = l;
        out_x[p] = px;
        out_y[p] = py;
        ++p;
        return true;
    };
    if (first < 1 || last < first || !put(12, x[first - 1], y[first - 1]))
        return 1;
    for (int i = first; i < last; ++i) {
        float x0 = x[i - 1], y0 = y[i - 1], x1 = x[i], y1 = y[i];
        float len = std::hypot(x1 - x0, y1 - y0);
        int k = step > 0.0f ? static_cast<int>(std::lround(len / step)) : 1;
        k = std::max(k, 1);
        bool curved = labels[i - 1] == 14 || labels[i] == 14;
        for (int j = 1; j < k; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(k);
            float px, py;
            if (curved) {
                // Hermite cubic with the end tangents scaled by the chord.
                float t2 = t * t, t3 = t2 * t;
                float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
                float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
                px = h00 * x0 + h10 * len * tx[i - 1] + h01 * x1 + h11 * len * tx[i];
                py = h00 * y0 + h10 * len * ty[i - 1] + h01 * y1 + h11 * len * ty[i];
            } else {
                px = x0 + t * (x1 - x0);
                py = y0 + t * (y1 - y0);
            }
            if (!put(label, px, py))
                return 1;
        }
        if (!put(label, x1, y1))
            return 1;
    }
    *pos = p;
    return 0;
}
