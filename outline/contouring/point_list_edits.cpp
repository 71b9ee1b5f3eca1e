// Point-list edits of the contouring: six-array insertion and the bevel of a sharp miter.
#include "outline/contouring/contouring.h"

#include <cstring>

#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The columns an insertion last found apart, and over how many points: the contouring inserts
// into the same work arrays again and again, and columns apart over m points are apart over
// any fewer.
struct ApartColumns {
    const void* at[6] = {};
    int points = -1;
};

bool columns_apart(float* const (&columns)[5], const int16_t* labels, int m)
{
    static thread_local ApartColumns known;
    const void* const at[6] = {columns[0], columns[1], columns[2], columns[3], columns[4], labels};
    bool same = m <= known.points;
    for (int i = 0; i < 6 && same; ++i)
        same = at[i] == known.at[i];
    if (same)
        return true;
    if (!point_columns_apart(columns, labels, m))
        return false;
    std::copy(at, at + 6, known.at);
    known.points = m;
    return true;
}

// Writes the n points given in the places from k on.
void put_points_xy5(int k, int n, const float* nx, const float* ny, const float* ntx,
                    const float* nty, const float* nw, const int16_t* nlabels, float* x, float* y,
                    float* tx, float* ty, float* w, int16_t* labels)
{
    for (int j = 0; j < n; ++j) {
        x[k + j] = nx[j];
        y[k + j] = ny[j];
        tx[k + j] = ntx[j];
        ty[k + j] = nty[j];
        w[k + j] = nw[j];
        labels[k + j] = nlabels[j];
    }
}

} // namespace

void insert_points_xy5(int k, int n, int* count, int capacity, const float* nx, const float* ny,
                       const float* ntx, const float* nty, const float* nw,
                       const int16_t* nlabels, float* x, float* y, float* tx, float* ty,
                       float* w, int16_t* labels, int* status)
{
    *status = 0;
    const int m = *count + n;
    if (n < 0 || k < 0 || k > *count || m >= capacity) {
        *status = 1;
        return;
    }
    // Each column moves on its own where no two of them share storage in the span they
    // move through (as the work lists of the contouring never do); else point by point.
    float* const columns[5] = {x, y, tx, ty, w};
    const bool apart = columns_apart(columns, labels, m);
    if (apart) {
        const auto moved = static_cast<std::size_t>(*count - k);
        for (float* column : columns)
            std::memmove(column + k + n, column + k, moved * sizeof(float));
        std::memmove(labels + k + n, labels + k, moved * sizeof(int16_t));
    } else {
        for (int p = *count - 1; p >= k; --p) {
            x[p + n] = x[p];
            y[p + n] = y[p];
            tx[p + n] = tx[p];
            ty[p + n] = ty[p];
            w[p + n] = w[p];
            labels[p + n] = labels[p];
        }
    }
    put_points_xy5(k, n, nx, ny, ntx, nty, nw, nlabels, x, y, tx, ty, w, labels);
    *count = m;
}

void replace_points_xy5(int k, int removed, int n, int* count, int capacity, const float* nx,
                        const float* ny, const float* ntx, const float* nty, const float* nw,
                        const int16_t* nlabels, float* x, float* y, float* tx, float* ty,
                        float* w, int16_t* labels, int* status)
{
    *status = 0;
    const int m = *count - removed + n;
    if (n < 0 || removed < 0 || k < 0 || k + removed > *count || m >= capacity) {
        *status = 1;
        return;
    }
    float* const columns[5] = {x, y, tx, ty, w};
    if (!columns_apart(columns, labels, std::max(*count, m))) {
        delete_points_xy6(k, removed, x, y, tx, ty, w, labels, count);
        insert_points_xy5(k, n, count, capacity, nx, ny, ntx, nty, nw, nlabels, x, y, tx, ty, w,
                          labels, status);
        return;
    }
    if (removed != n) {
        const auto moved = static_cast<std::size_t>(*count - k - removed);
        for (float* column : columns)
            std::memmove(column + k + n, column + k + removed, moved * sizeof(float));
        std::memmove(labels + k + n, labels + k + removed, moved * sizeof(int16_t));
    }
    put_points_xy5(k, n, nx, ny, ntx, nty, nw, nlabels, x, y, tx, ty, w, labels);
    *count = m;
}

void bevel_cut_points(float ax, float ay, float cx, float cy, float kx, float ky, float d1x,
                      float d1y, float d2x, float d2y, float dist1, float dist2, float s,
                      float* rx, float* ry, float* sx, float* sy, float* bx, float* by)
{
    *bx = 0.0f;
    *by = 0.0f;
    corner_bisector_direction(d1x, d1y, d2x, d2y, bx, by);
    const float l = dist1 > dist2 ? dist1 : dist2;
    float len = 0.0f, ux = 1.0f, uy = 0.0f;
    unit_vector(ax, ay, cx, cy, &len, &ux, &uy);
    const float p1x = ax + l * ux, p1y = ay + l * uy;
    const float p2x = p1x + 10.0f * *bx, p2y = p1y + 10.0f * *by;
    const float q1x = ax + s * dist1 * -d1y, q1y = ay + s * dist1 * d1x;
    *rx = cx;
    *ry = cy;
    int st = 0;
    line_intersection(q1x, q1y, kx, ky, p1x, p1y, p2x, p2y, rx, ry, &st);
    if (st != 0) {
        *rx = cx;
        *ry = cy;
    }
    const float q2x = ax + s * dist2 * -d2y, q2y = ay + s * dist2 * d2x;
    *sx = cx;
    *sy = cy;
    line_intersection(kx, ky, q2x, q2y, p1x, p1y, p2x, p2y, sx, sy, &st);
    if (st != 0) {
        *sx = cx;
        *sy = cy;
    }
}

void bevel_offset_corner(int capacity, int* count, int16_t* labels, float* x, float* y,
                         float* tx, float* ty, float* w, int k, float ax, float ay, float cx,
                         float cy, float d1x, float d1y, float d2x, float d2y, float dist1,
                         float dist2, float s, int* status)
{
    float rx = cx, ry = cy, sx = cx, sy = cy, bx = 0.0f, by = 0.0f;
    bevel_cut_points(ax, ay, cx, cy, x[k - 1], y[k - 1], d1x, d1y, d2x, d2y, dist1, dist2, s,
                     &rx, &ry, &sx, &sy, &bx, &by);
    // Insert first, so that a refused insertion leaves the corner as it was.
    const float zero = 0.0f;
    const int16_t label = 13;
    insert_points_xy5(k, 1, count, capacity, &sx, &sy, &bx, &by, &zero, &label, x, y, tx, ty, w,
                      labels, status);
    if (*status == 0) {
        x[k - 1] = rx;
        y[k - 1] = ry;
    }
}

namespace {

// Whether a point of the outline (n points) other than the corners a, k and b themselves
// lies in the triangle a-k-b or on its sides: taking k out of the run a-k-b would then cut
// the contour across that point's edges, or make it touch them.
bool triangle_holds_a_point(int n, const float* x, const float* y, int a, int k, int b)
{
    const double ax = x[a - 1], ay = y[a - 1], kx = x[k - 1], ky = y[k - 1];
    const double bx = x[b - 1], by = y[b - 1];
    const double x0 = std::min(ax, std::min(kx, bx)), x1 = std::max(ax, std::max(kx, bx));
    const double y0 = std::min(ay, std::min(ky, by)), y1 = std::max(ay, std::max(ky, by));
    const auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    for (int p = 0; p < n; ++p) {
        const double px = x[p], py = y[p];
        if (px < x0 || px > x1 || py < y0 || py > y1)
            continue;
        if ((px == ax && py == ay) || (px == kx && py == ky) || (px == bx && py == by))
            continue;
        const double s1 = side(ax, ay, kx, ky, px, py), s2 = side(kx, ky, bx, by, px, py),
                     s3 = side(bx, by, ax, ay, px, py);
        if ((s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0))
            return true;
    }
    return false;
}

// The first point from k on, up to before (below the contour's last point, its neighbours
// k - 1 and k + 1 inside the contour), that is no curve point (14) and has none on either
// side, or before where there is none; the labels are read eight at a time.
int next_point_off_curves(const int16_t* labels, int k, int before)
{
#if defined(__SSE2__)
    const __m128i curve = _mm_set1_epi16(14);
    const auto at = [&](int p) {
        return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + p - 1)),
                               curve);
    };
    for (; k + 8 <= before; k += 8) {
        const __m128i near = _mm_or_si128(_mm_or_si128(at(k - 1), at(k)), at(k + 1));
        const int off = ~_mm_movemask_epi8(near) & 0xFFFF;
        if (off != 0)
            return k + __builtin_ctz(static_cast<unsigned>(off)) / 2;
    }
#endif
    while (k < before &&
           (labels[k - 2] == 14 || labels[k - 1] == 14 || labels[k] == 14))
        ++k;
    return k;
}

} // namespace

int remove_flat_points(int* count, float* x, float* y, int16_t* labels, int max_contours,
                       int* work_list, int* status)
{
    int nstarts = 0;
    // The list is not read below: its status says whether the outline has
    // contours within the limit.
    collect_start_points(labels, *count, max_contours, &nstarts, work_list, status);
    if (*status != 0)
        return *status;
    const float t = contour_common.collinearity_tolerance;
    // The sense of the outline's ink: its largest contour's. Its contours
    // turn by their depths, so a point turning that way, wherever it lies,
    // bulges its contour out into the ink's surroundings, and taking it out
    // takes ink off.
    double largest = 0.0;
    for (int i = 0; i < *count;) {
        int j = i + 1;
        while (j < *count && labels[j] != 12) ++j;
        double a = 0.0;
        for (int k = i; k + 1 < j; ++k)
            a += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
        if (std::fabs(a) > std::fabs(largest)) largest = a;
        i = j;
    }
    const double ink_turn = largest > 0.0 ? 1.0 : largest < 0.0 ? -1.0 : 0.0;
    // How far the offset moved a side of direction (ux, uy) out across itself.
    const auto growth = [](float ux, float uy) {
        const float wx = contour_common.offset_x, wy = contour_common.offset_y;
        const float ax = std::fabs(ux), ay = std::fabs(uy);
        return wx == wy ? wx : wx * ay * std::sqrt(ay) + wy * ax * std::sqrt(ax);
    };
    int after = 0;
    while (after < *count) {
        int first = after, last = 0;
        next_contour_range(after, *count, labels, &first, &last);
        if (first <= after)
            break;
        after = last;
        if (last - first <= 2)
            continue;
        // Each round either moves k on or deletes a point, so the walk ends.
        for (int k = first + 1; k <= last && last - first > 2;) {
            // Points inside the contour kept for a curve point are passed over at once.
            if (k > first + 1)
                k = next_point_off_curves(labels, k, last);
            const int next = (k == last) ? first + 1 : k + 1;
            const int prev = (k == first + 1) ? last : k - 1;
            bool keep = labels[k - 1] == 14 || labels[next - 1] == 14 || labels[prev - 1] == 14;
            if (!keep) {
                float l, ux, uy;
                unit_vector(x[prev - 1], y[prev - 1], x[next - 1], y[next - 1], &l, &ux, &uy);
                const float d = ux * (y[k - 1] - y[next - 1]) - uy * (x[k - 1] - x[next - 1]);
                const float e = ux * (x[next - 1] - x[k - 1]) + uy * (y[next - 1] - y[k - 1]);
                // Within the tolerance of either neighbour along the chord, k ends a short
                // side: taking it out would swing the long side next to it.
                keep = std::fabs(d) > t || e <= t || e >= l || l - e <= t;
                // A point bulging out of the ink goes only as far in as the
                // offset grew its sides (at least half a unit, which the
                // rounding takes anyway): a deeper cut takes ink off, the
                // offset of a thin pen reaching less than the tolerance.
                if (!keep && ink_turn != 0.0) {
                    const double turn = (static_cast<double>(x[k - 1]) - x[prev - 1]) *
                                            (static_cast<double>(y[next - 1]) - y[k - 1]) -
                                        (static_cast<double>(y[k - 1]) - y[prev - 1]) *
                                            (static_cast<double>(x[next - 1]) - x[k - 1]);
                    if (turn * ink_turn > 0.0) {
                        float la, ax, ay, lb, bx, by;
                        unit_vector(x[prev - 1], y[prev - 1], x[k - 1], y[k - 1], &la, &ax, &ay);
                        unit_vector(x[k - 1], y[k - 1], x[next - 1], y[next - 1], &lb, &bx, &by);
                        const float reach = std::min(growth(ax, ay), growth(bx, by));
                        keep = std::fabs(d) > std::max(0.5f, reach);
                    } else if (turn * ink_turn < 0.0) {
                        // Likewise a point dented into the ink of an offset
                        // outline goes only as far out as the pen reaches
                        // all round: a deeper cut puts ink beyond the grown
                        // outline, where a thin pen reaches less than the
                        // tolerance.
                        const float all_round =
                            std::max(contour_common.offset_x, contour_common.offset_y);
                        keep = all_round > 0.0f && std::fabs(d) > std::max(0.5f, all_round);
                    }
                }
                // A point of another part of the outline in the corner that goes (a
                // notch of a contour, another contour) would end up across the chord.
                keep = keep || triangle_holds_a_point(*count, x, y, prev, k, next);
            }
            if (keep) {
                ++k;
                continue;
            }
            delete_points_xy(k - 1, 1, x, y, labels, count);
            --last;
            after = last;
        }
        x[first - 1] = x[last - 1];
        y[first - 1] = y[last - 1];
        move_start_point_ext(first, last, labels, x, y);
    }
    return 0;
}
