// Point array operations.
#include "outline/geometry/point_arrays.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "util/util.h"
#include "outline/geometry/contour_header.h"

// Moves, rotates and reverses points held in parallel label, x and y arrays, and saves or restores
// whole outlines. move_points picks a copying direction and hands the work to the two copy
// routines, where a negative n copies from the end. The start-point routines differ in how they
// choose the new start, then share reclose, which keeps the doubled first point consistent. An
// outline_copy owns five separate blocks, made by new_outline_copy and released by
// free_outline_copy.
void copy_dig_labels(const int16_t* src, int n, int16_t* dst)
{
    if (n > 0) {
        for (int i = 0; i < n; ++i)
            dst[i] = src[i];
    } else {
        for (int i = -n - 1; i >= 0; --i)
            dst[i] = src[i];
    }
}

// Moves four bytes at a time without reading them as a number, so floats and 32-bit integers pass
// through bit for bit.
void copy_dig_coords(const void* src, int n, void* dst)
{
    auto* s = static_cast<const unsigned char*>(src);
    auto* d = static_cast<unsigned char*>(dst);
    if (n > 0) {
        for (int i = 0; i < n; ++i)
            std::memmove(d + 4 * i, s + 4 * i, 4);
    } else {
        // For n = -3 the elements go in the order 2, 1, 0; n = 0 starts at -1 and copies nothing.
        for (int i = -n - 1; i >= 0; --i)
            std::memmove(d + 4 * i, s + 4 * i, 4);
    }
}

// Only the size of n matters here, since the direction follows from the two positions. Moving 3
// points from 2 to 3 copies 4 to 5, 3 to 4, then 2 to 3, so nothing is lost in the overlap.
void move_points(int16_t* labels, float* x, float* y, int from, int n, int to)
{
    if (n == 0 || from == to)
        return;
    int m = n < 0 ? -n : n;
    int signed_n = from < to ? -m : m;  // backwards when moving up
    copy_dig_labels(labels + from, signed_n, labels + to);
    copy_dig_coords(x + from, signed_n, x + to);
    copy_dig_coords(y + from, signed_n, y + to);
}

namespace {

// Turns the points 2 3 4 5 into 4 5 2 3 for from = 2, to = 5, k = 4. All elements take part, so a
// closing copy is not treated specially as it is in reclose.
template <class T>
void rotate_range(int from, int to, int k, T* a)
{
    if (!(from < k && k <= to))
        return;
    // 1-based from..to are elements from - 1 .. to - 1.
    std::rotate(a + from - 1, a + k - 1, a + to);
}

// Re-closes the contour from..to (element indices) at the new start k.
void reclose(int16_t* labels, float* x, float* y, int k, int from, int to)
{
    // k = to is refused as well, because that element is the same point as from.
    if (!(from < k && k < to))
        return;
    // The start carries 12, so its true label is fetched from the closing copy before the
    // rotation, which leaves element to out. The closing copy is then rewritten from the new start
    // and 12 is set last. Labels 12 14 13 14 15 with k = 2 become 12 14 15 14 13.
    labels[from] = labels[to];
    std::rotate(labels + from, labels + k, labels + to);
    std::rotate(x + from, x + k, x + to);
    std::rotate(y + from, y + k, y + to);
    labels[to] = labels[from];
    x[to] = x[from];
    y[to] = y[from];
    labels[from] = 12;
}

// The comparison is exact, so a contour whose ends differ by mere rounding counts as open.
bool closed(const float* x, const float* y, int from, int to)  // element indices
{
    return x[from] == x[to] && y[from] == y[to];
}

}  // namespace

// Handles one array only; to turn whole points, the labels and both coordinate arrays need the
// same from, to and k.
void rotate_labels(int from, int to, int k, int16_t* labels) { rotate_range(from, to, k, labels); }
void rotate_coords(int from, int to, int k, float* coords) { rotate_range(from, to, k, coords); }

void reverse_points(int from, int to, int16_t* labels, float* x, float* y)
{
    if (from >= to)
        return;
    int f = from - 1, t = to - 1;
    std::reverse(labels + f, labels + t + 1);
    std::reverse(x + f, x + t + 1);
    std::reverse(y + f, y + t + 1);
    // The reversal has carried the 12 to the end, so the end labels are exchanged: 12 13 14 15
    // turns into 15 14 13 12 and then 12 14 13 15.
    std::swap(labels[f], labels[t]);
}

// Does not test that the contour is closed; the caller must know that from and to are the same
// point, as element to is overwritten.
void set_start_point(int16_t* labels, float* x, float* y, int k, int from, int to)
{
    reclose(labels, x, y, k, from, to);
}

void move_start_point(int from, int to, int16_t* labels, float* x, float* y)
{
    int f = from - 1, t = to - 1;
    if (f >= t || !closed(x, y, f, t))
        return;
    // The closing copy shows the true label of the start, so a 13 or 15 there means the start
    // already suits.
    if (labels[t] == 13 || labels[t] == 15)
        return;
    int k = -1;
    // Two separate passes make any 13 win over an earlier 15: labels 12 15 14 13 14 choose element
    // 3, not 1.
    for (int i = f + 1; i < t && k < 0; ++i)
        if (labels[i] == 13)
            k = i;
    for (int i = f + 1; i < t && k < 0; ++i)
        if (labels[i] == 15)
            k = i;
    if (k >= 0)
        reclose(labels, x, y, k, f, t);
}

void move_start_point_ext(int from, int to, int16_t* labels, float* x, float* y)
{
    int f = from - 1, t = to - 1;
    if (f >= t || !closed(x, y, f, t) || labels[t] == 13)
        return;
    int k = -1;
    for (int i = f + 1; i < t && k < 0; ++i)
        if (labels[i] == 13)
            k = i;
    if (k < 0) {
        // The start and its successor are both 15, so the contour already begins with the wanted
        // stretch.
        if (labels[t] == 15 && labels[f + 1] == 15)
            return;
        // The last pair tested includes the closing copy, whose label is that of the start point.
        for (int i = f + 1; i < t && k < 0; ++i)
            if (labels[i] == 15 && labels[i + 1] == 15)
                k = i;
    }
    if (k < 0) {
        // A negative label anywhere in the contour rules out the search by direction.
        for (int i = f; i <= t; ++i)
            if (labels[i] < 0)
                return;
        float inx = x[t] - x[t - 1], iny = y[t] - y[t - 1];
        float outx = x[f + 1] - x[f], outy = y[f + 1] - y[f];
        // The step into the closing point and the step out of the start show whether the travel
        // already reverses at the start, in which case it stays.
        if (inx * outx < 0 || iny * outy < 0)
            return;
        float px = outx, py = outy;
        for (int i = f + 1; i < t; ++i) {
            float dx = x[i + 1] - x[i], dy = y[i + 1] - y[i];
            // A negative product means that two consecutive steps run opposite ways in that
            // coordinate. Steps of 1, 0, -1 give products of 0 and do not count.
            if (px * dx < 0 || py * dy < 0) {
                k = i;
                break;
            }
            px = dx;
            py = dy;
        }
    }
    if (k >= 0)
        reclose(labels, x, y, k, f, t);
}

void move_start_points(const int16_t* khead, int16_t* labels, float* x, float* y)
{
    int nc = khead_contour_count(khead);
    for (int c = 1; c <= nc; ++c) {
        int first = 0, last = 0;
        // Contours for which the lookup reports a non-zero status are passed over. Moving a start
        // keeps the points within first..last, so the header stays valid throughout the loop.
        if (vdx4poi(khead, c, nullptr, nullptr, &first, &last, nullptr) == 0)
            move_start_point(first, last, labels, x, y);
    }
}

outline_copy* new_outline_copy(int tag, int count, const int16_t* labels, const float* x,
                               const float* y, const int16_t* khead, const float* header)
{
    if (count < 0)
        return nullptr;
    // At least two words are kept, the room the empty header needs.
    int words = khead ? std::max(2, khead_length(khead)) : 2;
    auto* c = static_cast<outline_copy*>(zaqmalloc(sizeof(outline_copy)));
    if (!c)
        return nullptr;
    c->tag = tag;
    c->count = count;
    size_t n = static_cast<size_t>(count);
    c->labels = static_cast<int16_t*>(zaqmalloc(n * sizeof(int16_t)));
    c->x = static_cast<float*>(zaqmalloc(n * sizeof(float)));
    c->y = static_cast<float*>(zaqmalloc(n * sizeof(float)));
    c->khead = static_cast<int16_t*>(zaqmalloc(static_cast<size_t>(words) * sizeof(int16_t)));
    c->header = static_cast<float*>(zaqmalloc(17 * sizeof(float)));
    // One test serves all five blocks, as every pointer has been assigned by now and
    // free_outline_copy can release a partly made copy.
    if (!c->labels || !c->x || !c->y || !c->khead || !c->header) {
        free_outline_copy(&c);
        return nullptr;
    }
    if (n) {
        std::memcpy(c->labels, labels, n * sizeof(int16_t));
        std::memcpy(c->x, x, n * sizeof(float));
        std::memcpy(c->y, y, n * sizeof(float));
    }
    if (khead) {
        std::memcpy(c->khead, khead, static_cast<size_t>(words) * sizeof(int16_t));
    } else {
        // The words 0 and 2 make up the empty header stored in place of a null one.
        c->khead[0] = 0;
        c->khead[1] = 2;
    }
    // Without a header nothing is written, so the promised zeros depend on zaqmalloc clearing the
    // block.
    if (header)
        std::memcpy(c->header, header, 17 * sizeof(float));
    return c;
}

int restore_outline_copy(const outline_copy* copy, int* tag, int* count, int16_t* labels,
                         float* x, float* y, int16_t* khead, float* header, int points_cap,
                         int khead_cap)
{
    if (!copy)
        return 101;
    int words = std::max(2, khead_length(copy->khead));
    // Both sizes are checked before the first copy, so the caller's arrays are never left half
    // restored. khead_cap does not matter when khead is null.
    if (copy->count > points_cap || (khead && words > khead_cap))
        return 17;
    size_t n = static_cast<size_t>(copy->count);
    if (n) {
        std::memcpy(labels, copy->labels, n * sizeof(int16_t));
        std::memcpy(x, copy->x, n * sizeof(float));
        std::memcpy(y, copy->y, n * sizeof(float));
    }
    if (khead)
        std::memcpy(khead, copy->khead, static_cast<size_t>(words) * sizeof(int16_t));
    if (header)
        std::memcpy(header, copy->header, 17 * sizeof(float));
    if (tag)
        *tag = copy->tag;
    if (count)
        *count = copy->count;
    return 0;
}

// Releases the five blocks before the struct that holds their addresses.
void free_outline_copy(outline_copy** copy)
{
    if (!copy || !*copy)
        return;
    outline_copy* c = *copy;
    free_and_null(&c->labels);
    free_and_null(&c->x);
    free_and_null(&c->y);
    free_and_null(&c->khead);
    free_and_null(&c->header);
    free_and_null(copy);
}
