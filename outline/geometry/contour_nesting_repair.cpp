// Contour nesting found again on a dense polygonal copy of the outline.
#include "outline/geometry/contour_nesting_repair.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "outline/geometry/be_to_vdx.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/curve_measures.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/outline_math.h"

void khead_full_nesting(const float* x, const float* y, int offset, int16_t* khead, int count)
{
    auto rec = [khead](int b) { return khead + 2 + 6 * b; };
    std::vector<int> firsts(static_cast<size_t>(count) + 1);
    int f = offset + 1;
    for (int b = 0; b < count; ++b) {
        firsts[static_cast<size_t>(b)] = f;
        f += rec(b)[0];
    }
    std::vector<int16_t> depth(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        const int16_t* ri = rec(i);
        if (ri[3] == -2)
            continue;
        int fi = firsts[static_cast<size_t>(i)];
        int d = ri[0] - 1;
        int m = std::min(d, 200);
        for (int j = 0; j < count; ++j) {
            const int16_t* rj = rec(j);
            if (j == i || rj[3] == -2)
                continue;
            if (!(rj[2] >= ri[1] && ri[2] >= rj[1] && rj[5] >= ri[4] && ri[5] >= rj[4]))
                continue;
            int fj = firsts[static_cast<size_t>(j)], lj = fj + rj[0] - 1;
            bool all = true;
            for (int k = 1; k <= m && all; ++k) {
                int idx = fi + nint_f32(static_cast<float>(d) * static_cast<float>(k - 1) /
                                        static_cast<float>(m));
                all = point_in_contour(x, y, fj, lj, x[idx - 1], y[idx - 1], nullptr) == -1;
            }
            if (all)
                ++depth[static_cast<size_t>(i)];
        }
    }
    for (int b = 0; b < count; ++b)
        rec(b)[3] = depth[static_cast<size_t>(b)];
}

void khead_build_full_nesting(const int16_t* labels, const float* x, const float* y, int n,
                              int16_t* khead, int length, int* status)
{
    *status = 0;
    if (n <= 1) {
        fkhvdx(labels, x, y, n, khead, length, status);
        return;
    }
    int start = 0;
    while (start < n && labels[start] != 12)
        ++start;
    if (start == n) {
        khead[0] = 0;
        khead[1] = 2;
        return;
    }
    float xmin, xmax, ymin, ymax;
    coord_minmax(labels, x, n, &xmin, &xmax);
    coord_minmax(labels, y, n, &ymin, &ymax);
    float mm = std::max(std::max(std::fabs(xmin), xmax), std::max(std::fabs(ymin), ymax));
    float s = std::max(1.0f, mm / 30000.0f);
    auto box = [s](float v) { return static_cast<int16_t>(nint_f32(v / s)); };
    int room = length >= 2 ? (length - 2) / 6 : 0;
    int nc = 0;
    for (int f = start; f < n;) {
        int e = f + 1;
        while (e < n && labels[e] != 12)
            ++e;
        if (nc + 1 > room || e - f > KHEAD_MAX_CONTOUR_POINTS) {
            *status = 17;
            return;
        }
        int16_t* r = khead + 2 + 6 * nc;
        int16_t bx0 = box(x[f]), bx1 = bx0, by0 = box(y[f]), by1 = by0;
        for (int i = f + 1; i < e; ++i) {
            bx0 = std::min(bx0, box(x[i]));
            bx1 = std::max(bx1, box(x[i]));
            by0 = std::min(by0, box(y[i]));
            by1 = std::max(by1, box(y[i]));
        }
        r[0] = static_cast<int16_t>(e - f);
        r[1] = bx0;
        r[2] = bx1;
        r[3] = (x[f] == x[e - 1] && y[f] == y[e - 1]) ? -1 : -2;
        r[4] = by0;
        r[5] = by1;
        ++nc;
        f = e;
    }
    khead_split(6 * nc + 2, &khead[0], &khead[1]);
    khead_full_nesting(x, y, start, khead, nc);
    int first = start + 1;
    for (int c = 0; c < nc; ++c) {
        int16_t* r = khead + 2 + 6 * c;
        int count = r[0];
        int last = first + count - 1;
        int16_t depth = r[3];
        float rotation = 0;
        int st = 0;
        contour_rotation(labels, x, y, first, last, &rotation, &st);
        khead_split(2 * first + 1, &r[0], &r[1]);
        r[2] = st == 0 ? static_cast<int16_t>(rotation) : 0;
        r[3] = depth;
        r[4] = 0;
        r[5] = static_cast<int16_t>(count);
        first = last + 1;
    }
}

int densify_contours(int ncont, const int32_t* ends, const float* x, const float* y,
                     int32_t* out_ends, float* out_x, float* out_y, int capacity)
{
    int p = 0, first = 1;
    for (int c = 0; c < ncont; ++c) {
        int last = ends[c];
        if (p >= capacity)
            return 1;
        out_x[p] = x[first - 1];
        out_y[p] = y[first - 1];
        ++p;
        for (int i = first; i < last; ++i) {
            float x0 = x[i - 1], y0 = y[i - 1], x1 = x[i], y1 = y[i];
            float dist = std::hypot(x1 - x0, y1 - y0);
            if (!(dist < 1e6f))
                return 1;
            int k = 1 + static_cast<int>(dist);
            if (p + k > capacity)
                return 1;
            for (int j = 1; j <= k; ++j) {
                float t = static_cast<float>(j) / static_cast<float>(k);
                out_x[p] = x0 + t * (x1 - x0);
                out_y[p] = y0 + t * (y1 - y0);
                ++p;
            }
        }
        if (last > first && x[first - 1] == x[last - 1] && y[first - 1] == y[last - 1]) {
            if (p >= capacity)
                return 1;
            out_x[p] = x[last - 1];
            out_y[p] = y[last - 1];
            ++p;
        }
        out_ends[c] = p;
        first = last + 1;
    }
    return 0;
}

void khead_nesting_fix(int16_t* khead, int length, const int16_t* labels, const float* x,
                       const float* y, int* status)
{
    *status = 0;
    int nc = 0, np = 0;
    get_contour_count(khead, &nc, &np);
    if (nc < 2)
        return;
    float xmin, xmax, ymin, ymax;
    array_minmax(x, np, &xmin, &xmax);
    array_minmax(y, np, &ymin, &ymax);
    float a = std::max(xmax, ymax);
    if (!(a > 0.0f))
        return;  // nothing to scale by: the first depths stay
    const float f = 1000.0f / a;
    constexpr int kRoom = 100000;
    std::vector<int16_t> sl, fl(kRoom), dl;
    std::vector<float> sx, sy, fx(kRoom), fy(kRoom), dx, dy;
    std::vector<int32_t> ends(static_cast<size_t>(nc)), dends(static_cast<size_t>(nc));
    std::vector<int16_t> work(static_cast<size_t>(std::max(length, 2)));
    sl.assign(labels, labels + np);
    sx.resize(static_cast<size_t>(np));
    sy.resize(static_cast<size_t>(np));
    for (int i = 0; i < np; ++i) {
        sx[static_cast<size_t>(i)] = x[i] * f;
        sy[static_cast<size_t>(i)] = y[i] * f;
    }
    int count = 0, st = 0;
    be_to_polygon(khead, 1.0f, sl.data(), sx.data(), sy.data(), fl.data(), fx.data(), fy.data(),
                  kRoom, &count, &st);
    if (st != 0) {
        *status = 1;
        return;
    }
    int ce = 0;
    for (int i = 0; i < count; ++i)
        if (fl[static_cast<size_t>(i)] == 12 && i > 0)
            ends[static_cast<size_t>(ce++)] = i;
    if (count > 0)
        ends[static_cast<size_t>(ce++)] = count;
    if (ce != nc) {
        *status = 1;
        return;
    }
    dx.resize(kRoom);
    dy.resize(kRoom);
    if (densify_contours(nc, ends.data(), fx.data(), fy.data(), dends.data(), dx.data(), dy.data(),
                         kRoom) != 0) {
        *status = 1;
        return;
    }
    int dn = dends[static_cast<size_t>(nc - 1)];
    dl.assign(static_cast<size_t>(dn), 13);
    int first = 0;
    for (int c = 0; c < nc; ++c) {
        dl[static_cast<size_t>(first)] = 12;
        first = dends[static_cast<size_t>(c)];
    }
    khead_build_full_nesting(dl.data(), dx.data(), dy.data(), dn, work.data(), length, status);
    if (*status != 0)
        return;
    for (int c = 0; c < nc; ++c)
        khead[2 + 6 * c + 3] = work[static_cast<size_t>(2 + 6 * c + 3)];
}
