#include "outline/geometry/contour_disconnection.h"

#include <cstddef>
#include <vector>

#include "outline/geometry/contour_bridging.h"
#include "outline/geometry/curve_measures.h"

namespace {
constexpr int kMaxContours = 10000;
}

void disconnect_split_contour(int ncont, const int32_t* ends, int32_t* out_ends,
                              const int16_t* labels, int16_t* out_labels, const float* x,
                              float* out_x, const float* y, float* out_y, int p1, int p2, int* n,
                              int capacity)
{
    const int lo = p1 < p2 ? p1 : p2, hi = p1 < p2 ? p2 : p1;
    const int count = *n;
    if (lo == hi || lo < 1 || hi > count || count + 3 > capacity)
        return;
    const int k = find_first_not_below(ncont, ends, lo);
    if (k > ncont || ends[k - 1] < hi)
        return;
    const int end = ends[k - 1];
    auto put = [&](int at, int16_t label, int from) {
        out_labels[at - 1] = label;
        out_x[at - 1] = x[from - 1];
        out_y[at - 1] = y[from - 1];
    };
    const bool lo_start = labels[lo - 1] == 12;
    // The later contours first: they move up by three.
    for (int p = count; p > end; --p)
        put(p + 3, labels[p - 1], p);
    int pos = lo;
    if (!lo_start)
        out_labels[lo - 1] = 113;
    put(++pos, 113, hi);
    for (int p = hi + 1; p <= end; ++p)
        put(++pos, labels[p - 1], p);
    if (lo_start)
        out_labels[pos - 1] = 113;
    const int first_end = pos;
    put(++pos, 12, lo);
    for (int p = lo + 1; p < hi; ++p)
        put(++pos, labels[p - 1], p);
    put(++pos, 113, hi);
    put(++pos, 113, lo);
    for (int c = ncont; c > k; --c)
        out_ends[c] = ends[c - 1] + 3;
    out_ends[k - 1] = first_end;
    out_ends[k] = pos;
    *n = count + 3;
}

void disconnect_cut(int mode, const int16_t* labels, int16_t* out_labels, const float* x,
                    float* out_x, const float* y, float* out_y, int p1, int p2, int* n,
                    int capacity)
{
    if (mode != 1 && mode != 2)
        return;
    const int ncont = contour_ends_from_labels(*n, labels, nullptr, 0);
    if (ncont < 1 || ncont > kMaxContours)
        return;
    std::vector<int32_t> ends(static_cast<std::size_t>(ncont) + 1), out_ends(ends.size()),
        senses(ends.size());
    contour_ends_from_labels(*n, labels, ends.data(), ncont);
    contour_ends_from_labels(*n, out_labels, out_ends.data(), ncont);
    for (int c = 0; c < ncont; ++c) {
        const int first = c > 0 ? ends[std::size_t(c - 1)] + 1 : 1;
        float rotation = 0;
        int st = 0;
        contour_rotation(labels, x, y, first, ends[std::size_t(c)], &rotation, &st);
        senses[std::size_t(c)] = static_cast<int32_t>(rotation);
    }
    if (mode == 1)
        disconnect_split_contour(ncont, ends.data(), out_ends.data(), labels, out_labels, x, out_x,
                                 y, out_y, p1, p2, n, capacity);
    else
        connect_contour_points(ncont, ends.data(), out_ends.data(), senses.data(), labels,
                               out_labels, x, out_x, y, out_y, p1, p2, n, capacity);
}
