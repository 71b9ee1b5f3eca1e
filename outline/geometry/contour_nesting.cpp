// Contour nesting depths, the labels-only header and covered-point tests.
#include "outline/geometry/contour_nesting.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "outline/geometry/contour_header.h"
#include "outline/geometry/line_primitives.h"


int make_khead_from_labels(const int16_t* labels, int n, int16_t* khead, int capacity)
{
    const int start = next_contour_start(labels, 0, n);
    if (start >= n) {
        if (capacity < 2)
            return KHEAD_TOO_SMALL;
        khead[0] = 0;
        khead[1] = 2;
        return KHEAD_OK;
    }
    // Check every contour before anything is written; the end of each is
    // kept for the writing.
    static thread_local std::vector<int> ends;
    int nc = 0;
    for (int f = start; f < n;) {
        const int e = next_contour_start(labels, f + 1, n);
        if (e - f > KHEAD_MAX_CONTOUR_POINTS)
            return KHEAD_CONTOUR_TOO_LONG;
        if (ends.size() <= static_cast<size_t>(nc))
            ends.resize(2 * static_cast<size_t>(nc) + 16);
        ends[static_cast<size_t>(nc)] = e;
        ++nc;
        f = e;
    }
    if (capacity < 6 * nc + 2)
        return KHEAD_TOO_SMALL;
    int c = 0;
    for (int f = start; f < n; ++c) {
        const int e = ends[static_cast<size_t>(c)];
        int16_t* r = khead + 2 + 6 * c;
        khead_split(2 * (f + 1) + 1, &r[0], &r[1]);
        r[5] = static_cast<int16_t>(e - f);
        f = e;
    }
    khead_split(6 * nc + 2, &khead[0], &khead[1]);
    return KHEAD_OK;
}

void khead_nesting(const float* x, const float* y, int offset, int16_t* khead, int count)
{
    khead_nesting_samples(x, y, offset, khead, count, 5);
}

void khead_nesting_3(const float* x, const float* y, int offset, int16_t* khead, int count)
{
    khead_nesting_samples(x, y, offset, khead, count, 20);
}

void khead_nesting_samples(const float* x, const float* y, int offset, int16_t* khead, int count,
                           int max_samples)
{
    // Build layout per contour: npoints, xmin, xmax, mark, ymin, ymax.
    auto rec = [khead](int b) { return khead + 2 + 6 * (b - 1); };  // 1-based contour
    // First point (1-based) of every contour.
    int first_b = offset + 1;
    for (int b = 1; b <= count; ++b) {
        int16_t* rb = rec(b);
        int mb = rb[0];
        int fb = first_b;
        first_b += mb;
        if (rb[3] == -2)
            continue;
        int samples = std::min(mb - 1, max_samples);
        int depth = 0;
        int first_k = offset + 1;
        for (int k = 1; k <= count; ++k) {
            const int16_t* rk = rec(k);
            int fk = first_k;
            int lk = fk + rk[0] - 1;
            first_k += rk[0];
            if (k == b || rk[3] == -2)
                continue;
            bool overlap = rk[2] >= rb[1] && rb[2] >= rk[1] && rk[5] >= rb[4] && rb[5] >= rk[4];
            if (!overlap)
                continue;
            // b lies in k when more than half its samples do; the count
            // stops once the remaining samples cannot change that.
            const int needed = samples / 2 + 1;
            int inside = 0;
            for (int j = 1; j <= samples && inside < needed &&
                            inside + (samples - j + 1) >= needed;
                 ++j) {
                int idx = fb + nint_f32(static_cast<float>(mb - 1) * static_cast<float>(j - 1) /
                                        static_cast<float>(samples));
                if (point_in_contour(x, y, fk, lk, x[idx - 1], y[idx - 1], nullptr) != 1)
                    ++inside;
            }
            if (inside >= needed)
                ++depth;
        }
        rb[3] = static_cast<int16_t>(depth);
    }
    for (int b = 1; b <= count; ++b)
        if (rec(b)[3] == -2)
            rec(b)[3] = 0;
}

int point_covered_by_contours(const int16_t* khead, const int16_t* labels, const float* x,
                              const float* y, float px, float py, int own, int* covered)
{
    (void)labels;
    int deepest = -1;
    int nc = khead_contour_count(khead);
    for (int a = 0; a < nc; ++a) {
        if (a == own)
            continue;
        int depth = 0, first0 = 0, last0 = 0;
        if (get_contour_range0(khead, a, nullptr, &depth, &first0, &last0) != 0)
            continue;
        if (point_in_contour(x, y, first0 + 1, last0 + 1, px, py, nullptr) == -1)
            deepest = std::max(deepest, depth);
    }
    int cov = (deepest >= 0 && deepest % 2 == 0) ? 1 : 0;
    if (covered)
        *covered = cov;
    return cov;
}

void clear_covered_point_marks(const int16_t* khead, const int16_t* labels, const float* x,
                               const float* y, int32_t* marks)
{
    int nc = khead_contour_count(khead);
    for (int a = 0; a < nc; ++a) {
        int first0 = 0, last0 = 0;
        if (get_contour_span0(khead, a, &first0, &last0) != 0)
            continue;
        for (int i = first0; i <= last0; ++i)
            if (marks[i] != 0 &&
                point_covered_by_contours(khead, labels, x, y, x[i], y[i], a, nullptr))
                marks[i] = 0;
    }
}

void contour_order_take(int32_t* v, int16_t* list, int* count, int k, int n, int16_t* matrix)
{
    ++*count;
    *v = -*v - 2;
    list[*count - 1] = static_cast<int16_t>(k);
    for (int j = 1; j <= n; ++j)
        matrix[(k - 1) * n + j - 1] = 0;
}
