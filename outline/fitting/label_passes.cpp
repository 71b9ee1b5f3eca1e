/*
 * Works on outlines held as parallel arrays of labels, x and y, changing them in place; the passes
 * share no other state. The label passes judge a point by its neighbours and wrap round the
 * closing point, which stands for the contour start. Merging and reordering move points without
 * touching the khead, so a khead made earlier no longer fits their result. The conversion walks
 * the khead contour by contour: orient, move the start, fit, then rebuild the khead from the
 * changed labels before the next contour is looked up. Font header scaling stands apart and works
 * on 16-bit words.
 */
#include "outline/fitting/label_passes.h"

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "outline/geometry/geometry.h"
#include "outline/fitting/curve_fitting.h"

void set_tangent_points(int16_t* labels, const float* x, const float* y, const int16_t* khead)
{
    auto L = [&](int i) -> int16_t& { return labels[i - 1]; };
    // No contour count is read: the walk ends when vdx4poi reports a status for a number past the
    // last contour.
    for (int c = 1;; ++c) {
        int sense, depth, first, last, status = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &status);
        if (status != 0)
            break;
        // The angle at the closing point looks two points past the start:
        // a contour needs three points for it.
        for (int k = first + 1; k <= last; ++k) {
            if (k == last && last - first < 2)
                break;
            // Old tangent labels are dropped first, so the pass can run again after points have
            // moved. Neighbours are tested for 14 only, so their own 13 or 15 does not matter.
            if (L(k) == 15)
                L(k) = 13;
            if (L(k) != 13)
                continue;
            // The closing point lies on the start, so its real successor is first + 1.
            int next = k == last ? first + 1 : k + 1;
            if (next > last || (L(k - 1) != 14 && L(next) != 14))
                continue;
            float angle = 0;
            if (k == last)
                corner_angle(labels, x, y, last, first, &angle);
            else
                corner_angle(labels, x, y, k, k, &angle);
            // The angle is in radians and its sign is ignored: 0.08 is about 4.6 degrees and gives
            // 15, 0.09 is about 5.2 and stays 13.
            if (std::fabs(angle) * 180 / 3.1415f < 5)
                L(k) = 15;
        }
    }
}

void fix_tangent_labels(int first, int last, int16_t* labels, const float* x, const float* y)
{
    (void)x;
    (void)y;
    if (last - first < 3)
        return;
    auto L = [&](int i) -> int16_t& { return labels[i - 1]; };
    // A tangent point with exactly one curve neighbour is a true joint and keeps its 15.
    auto judge = [&](int k, int before, int after) {
        if (L(k) != 15)
            return;
        bool b = L(before) == 14, a = L(after) == 14;
        if (b && a)
            L(k) = 14;
        else if (!b && !a)
            L(k) = 13;
    };
    // The start borrows the closing point's real label, so that first + 1 is judged against it and
    // not against 12. The 12 must be put back at the end, since it marks where the contour begins.
    L(first) = L(last);
    for (int k = first + 1; k <= last - 1; ++k)
        judge(k, k - 1, k + 1);
    judge(last, last - 1, first + 1);
    L(first) = 12;
}

void remove_double_points(int* n, int16_t* labels, float* x, float* y, float tol)
{
    float t2 = tol * tol;
    // Point i (1-based) is element i - 1.
    auto L = [&](int i) -> int16_t& { return labels[i - 1]; };
    auto X = [&](int i) -> float& { return x[i - 1]; };
    auto Y = [&](int i) -> float& { return y[i - 1]; };
    int i = 1;
#if defined(__SSE2__)
    const __m128 limit = _mm_set1_ps(t2);
#endif
    while (i < *n) {
#if defined(__SSE2__)
        // Four pairs at a time while each lies farther apart than tol (most
        // do): every lane makes the scalar distance below in its order.
        if (i + 4 <= *n) {
            const __m128 dx4 = _mm_sub_ps(_mm_loadu_ps(x + i), _mm_loadu_ps(x + i - 1));
            const __m128 dy4 = _mm_sub_ps(_mm_loadu_ps(y + i), _mm_loadu_ps(y + i - 1));
            const __m128 d4 = _mm_add_ps(_mm_mul_ps(dx4, dx4), _mm_mul_ps(dy4, dy4));
            // One close pair among the four sends the step to the scalar code, which advances by
            // one or merges. The test is strict, as in the scalar branch.
            if (_mm_movemask_ps(_mm_cmpgt_ps(d4, limit)) == 0xF) {
                i += 4;
                continue;
            }
        }
#endif
        int j = i + 1;
        float dx = X(j) - X(i), dy = Y(j) - Y(i);
        float d2 = dx * dx + dy * dy;
        if (d2 > t2) {
            ++i;
            continue;
        }
        int li = L(i), lj = L(j), s = li + lj;
        // A start followed by a corner (12 + 13 = 25) is never merged, and a 12 is absorbed only
        // by another 12. Pairs with equal labels up to 25 need a distance strictly below tol.
        bool merge = (li == lj && d2 < t2) || (s > 25 && lj != 12);
        if (!merge) {
            ++i;
            continue;
        }
        // Two tangent points give a curve point, 14 with 15 gives 15, and a corner wins over 14 or
        // 15. A start keeps its 12.
        if (s == 30)
            L(i) = 14;
        else if (s == 29)
            L(i) = 15;
        else if (lj == 13)
            L(i) = 13;
        // Of two starts in a row the later position is kept; other pairs meet halfway, so x 10 and
        // 11 become 10.5.
        if (s == 24) {
            X(i) = X(j);
            Y(i) = Y(j);
        } else {
            X(i) = (X(i) + X(j)) / 2;
            Y(i) = (Y(i) + Y(j)) / 2;
        }
        if (L(i) == 12) {
            // The closing point of this contour keeps the start position (j,
            // which goes, may be a start point itself).
            int c = *n;
            for (int k = j + 1; k <= *n; ++k)
                if (L(k) == 12) {
                    c = k - 1;
                    break;
                }
            if (c > j) {
                X(c) = X(i);
                Y(c) = Y(i);
            }
        }
        if (j == *n || L(j + 1) == 12) {
            // j closed its contour: the contour's start takes the merged position.
            for (int k = i; k >= 1; --k)
                if (L(k) == 12) {
                    X(k) = X(i);
                    Y(k) = Y(i);
                    break;
                }
        }
        // i stays where it is after the removal, so the merged point is compared with its new
        // successor and a whole cluster can shrink to one point.
        for (int k = j; k < *n; ++k) {
            L(k) = L(k + 1);
            X(k) = X(k + 1);
            Y(k) = Y(k + 1);
        }
        --*n;
    }
}

int reorder_contours(int16_t* labels, float* x, float* y, const int* starts, int ncontours, int n,
                     const int16_t* order, float* tmp_x, float* tmp_y, int16_t* tmp_labels)
{
    if (ncontours < 1 || n < 1)
        return 1;
    // starts must rise inside the n points; order must name every contour once.
    for (int c = 0; c < ncontours; ++c) {
        if (starts[c] > n || (c == 0 ? starts[c] != 1 : starts[c] <= starts[c - 1]))
            return 1;
    }
    // With ncontours entries, all in range and none seen twice, order must be a permutation. The
    // copy below then fills exactly n scratch entries, and all checks come before the first write.
    std::vector<char> seen(ncontours, 0);
    for (int k = 0; k < ncontours; ++k) {
        int c = order[k];
        if (c < 1 || c > ncontours || seen[c - 1])
            return 1;
        seen[c - 1] = 1;
    }
    int m = 0;
    for (int k = 0; k < ncontours; ++k) {
        int c = order[k];
        int from = starts[c - 1];
        int to = c < ncontours ? starts[c] - 1 : n;
        for (int i = from; i <= to; ++i, ++m) {
            tmp_labels[m] = labels[i - 1];
            tmp_x[m] = x[i - 1];
            tmp_y[m] = y[i - 1];
        }
    }
    for (int i = 0; i < n; ++i) {
        labels[i] = tmp_labels[i];
        x[i] = tmp_x[i];
        y[i] = tmp_y[i];
    }
    return 0;
}

void vdx_contours_to_be(const float* header, int16_t* khead, const void* p, int16_t* labels,
                        float* x, float* y, int16_t* out_labels, float* out_x, float* out_y,
                        int capacity, int* count, float* f1, float* f2, float* f3, float* f4,
                        float* f5, float* f6, float* f7, int mode, int* status)
{
    (void)p;
    (void)f7;
    *count = 0;
    *status = 0;
    const int h = static_cast<int>(header[2]);
    // The index comes from the data, so it is bounded before the read; outside the range the
    // character counts as empty.
    const int n = (h >= 0 && h + 4 < 18) ? static_cast<int>(header[h + 4]) : 0;
    if (n <= 1) {
        khead[0] = 0;
        khead[1] = 2;
        return;
    }
    float* const work[6] = {f1, f2, f3, f4, f5, f6};
    const int contours = khead_contour_count(khead);
    for (int c = 1; c <= contours; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0, st = 0;
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &st) != 0)
            break;
        if (sense != 0 && mode <= 0) {
            // Outer contours run clockwise, holes counter-clockwise.
            const int wrong = (depth % 2 == 0) ? 1 : -1;
            if (sense == wrong) {
                reverse_points(first, last, labels, x, y);
                khead[2 + 6 * (c - 1) + 2] = static_cast<int16_t>(-sense);
            }
        } else if (sense == 0 && mode < 2) {
            continue;
        }
        move_start_point_ext(first, last, labels, x, y);
        *status = curve_runs_to_sections(first, last, 1.0f, labels, x, y, out_labels, out_x,
                                         out_y, capacity, count, work);
        if (*status != 0)
            return;
        const int kcap = 2 + 6 * contours;
        // The next turn of the loop reads its range from this khead, so it must match the labels
        // after the start was moved.
        make_khead_from_labels(labels, n, khead, kcap);
    }
}

int scale_font_header(float* body, const int16_t* src, int16_t* dst)
{
    int b = src[1];
    if (b < 1 || b + 12 >= 2048)
        return 1;
    float source_body = src[b + 5];
    if (source_body <= 0)
        source_body = 15000;
    float factor = 1;
    if (*body == 0)
        *body = source_body;
    else
        factor = *body / source_body;
    // This block goes first because the scaled words may lie inside it: with b = 40, words 44 to
    // 48 are overwritten below.
    for (int w = 10; w <= 48; ++w)
        dst[w] = src[w];
    // Scaled words saturate at the 16-bit range instead of wrapping.
    auto to_word = [](long v) {
        return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    };
    for (int w = b + 4; w <= b + 8; ++w)
        dst[w] = to_word(nint_f32(src[w] * factor));
    // A size word that is missing or rounds to zero falls back to the body size, and the word at b
    // + 7 to a quarter of it, rounded up: 10 gives 3.
    if (dst[b + 5] < 1)
        dst[b + 5] = to_word(static_cast<long>(*body));
    if (dst[b + 7] < 1)
        dst[b + 7] = static_cast<int16_t>((dst[b + 5] + 3) / 4);
    for (int w = b + 9; w <= b + 12; ++w)
        dst[w] = src[w];
    return 0;
}
