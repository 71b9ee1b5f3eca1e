/*
 * Evaluates quadratic sections, turns whole quadratic outlines into cubic ones and makes implied
 * on-curve points explicit. Two control points in a row stand for an on-curve point at their
 * midpoint: qq_outline_to_be works these midpoints out while converting, whereas
 * insert_implied_points writes them into the arrays. A contour closes by repeating its first
 * point, so a contour whose last label is 14 starts on a control point although its first label is
 * 12. The inserting routines build their result in work arrays and copy it back once it is known
 * to fit; the outline variant also carries marks along and rebuilds the contour header, which goes
 * stale as soon as points are inserted.
 */
#include "outline/geometry/quadratic_sections.h"

#include "util/util.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_arrays.h"

void qbezier_point(float x0, float y0, float x1, float y1, float x2, float y2, float t, float* x,
                   float* y)
{
    // The weights are exact at the ends: t = 0 returns P0 and t = 1 returns P2 without rounding
    // error, so neighbouring sections meet in identical points.
    const float u = 1.0f - t;
    *x = x2 * t * t + x0 * u * u + t * (2.0f * x1 * u);
    *y = y2 * t * t + y0 * u * u + t * (2.0f * y1 * u);
}

void qbezier_point_v(float x0, float y0, float x2, float y2, float x1, float y1, float t, float* x,
                     float* y)
{
    const double T = t;
    const double X0 = x0, X1 = x1, X2 = x2, Y0 = y0, Y1 = y1, Y2 = y2;
    *x = static_cast<float>(X0 - T * (2.0 * (X0 - X1) - T * (X0 - 2.0 * X1 + X2)));
    *y = static_cast<float>(Y0 - T * (2.0 * (Y0 - Y1) - T * (Y0 - 2.0 * Y1 + Y2)));
}

void quad_to_cubic_section(float x0, float y0, float x1, float y1, float x2, float y2,
                           float* c1x, float* c1y, float* c2x, float* c2y)
{
    float cross = (y1 - y0) * (x2 - x0) - (x1 - x0) * (y2 - y0);
    // Twice the signed area of the triangle P0, P1, P2. When it is exactly 0 the position of P1
    // along the line is dropped and the cubic section becomes the straight chord.
    if (cross == 0) {
        *c1x = *c2x = (x0 + x2) / 2;
        *c1y = *c2y = (y0 + y2) / 2;
        return;
    }
    // Example: (0, 0), (30, 30), (60, 0) gives the control points (20, 20) and (40, 20).
    const float k = 0.6666667f;
    *c1x = x0 + k * (x1 - x0);
    *c1y = y0 + k * (y1 - y0);
    *c2x = x2 + k * (x1 - x2);
    *c2y = y2 + k * (y1 - y2);
}

void qq_outline_to_be(const int16_t* khead, const int16_t* labels, const float* x, const float* y,
                      int16_t* out_labels, float* out_x, float* out_y, int capacity, int* count,
                      int* status)
{
    *count = 0;
    *status = 0;
    // Point i (1-based) is element i - 1.
    auto L = [&](int i) { return labels[i - 1]; };
    // Appends one point at scale 1 and returns false once the output is full; the callers then
    // leave at once, with *status already set.
    auto emit = [&](int16_t label, float px, float py) {
        *status = append_scaled_point(capacity, 1.0f, label, px, py, count, out_labels, out_x,
                                      out_y);
        return *status == 0;
    };
    for (int c = 1;; ++c) {
        int sense, depth, first, last, st = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &st);
        // A failing lookup is the normal way out after the last contour, so st is not passed on to
        // *status.
        if (st != 0)
            return;
        bool starts_on_control = L(last) == 14;
        for (int i = first; i <= last; ++i) {
            if (i == first) {
                if (!starts_on_control || last == first) {
                    if (!emit(12, x[i - 1], y[i - 1]))
                        return;
                } else if (L(first + 1) == 14) {
                    // The first two points are both control points, so the contour starts at the
                    // implied point between them.
                    if (!emit(12, (x[first - 1] + x[first]) / 2, (y[first - 1] + y[first]) / 2))
                        return;
                } else {
                    if (!emit(12, x[first], y[first]))
                        return;
                    // The second point is on the curve and has just served as the start; the loop
                    // goes on behind it so that it is not written twice.
                    i = first + 1;
                }
                continue;
            }
            int16_t l = L(i);
            if (l == 13 || l == 15) {
                // The label tells how the point was reached: 15 after a control point, 13 after a
                // line.
                if (!emit(L(i - 1) == 14 ? 15 : 13, x[i - 1], y[i - 1]))
                    return;
            } else if (l == 14) {
                float sx = x[i - 2], sy = y[i - 2];
                // The section starts at the previous point unless that is a control point too,
                // either by its label 14 or as the 12 of a contour that starts on one; then it
                // starts at the midpoint.
                if (L(i - 1) == 14 || (L(i - 1) == 12 && starts_on_control)) {
                    sx = (x[i - 2] + x[i - 1]) / 2;
                    sy = (y[i - 2] + y[i - 1]) / 2;
                }
                // The last point repeats the first, so the one after it is first + 1.
                int n = i == last ? first + 1 : i + 1;
                float ex = x[n - 1], ey = y[n - 1];
                if (L(n) == 14) {
                    ex = (x[i - 1] + x[n - 1]) / 2;
                    ey = (y[i - 1] + y[n - 1]) / 2;
                }
                float c1x, c1y, c2x, c2y;
                quad_to_cubic_section(sx, sy, x[i - 1], y[i - 1], ex, ey, &c1x, &c1y, &c2x, &c2y);
                if (!emit(14, c1x, c1y) || !emit(14, c2x, c2y))
                    return;
                // An explicit end point is written by the next pass of the loop. An implied one
                // has no element of its own, and after the last point there is no next pass, so
                // both are written here.
                if ((L(n) == 14 || i == last) && !emit(15, ex, ey))
                    return;
            }
        }
    }
}

int insert_implied_points(int* n, int16_t* labels, float* x, float* y, int capacity)
{
    int count = *n;
    if (count <= 0)
        return count > capacity ? 2 : 0;
    // At most one point is inserted behind each point and none behind the last, so twice the count
    // is enough.
    size_t room = 2 * static_cast<size_t>(count);
    auto* wl = static_cast<int16_t*>(zaqmalloc(room * sizeof(int16_t)));
    auto* wx = static_cast<float*>(zaqmalloc(room * sizeof(float)));
    auto* wy = static_cast<float*>(zaqmalloc(room * sizeof(float)));
    int status = 0;
    if (!wl || !wx || !wy) {
        status = 1;
    } else {
        int m = 0;
        // Index of the last point of the current contour, renewed at each 12. Its label decides
        // whether the contour starts on a control point.
        int e = count - 1;
        for (int j = 0; j < count; ++j) {
            if (labels[j] == 12) {
                e = count - 1;
                for (int k = j + 1; k < count; ++k)
                    if (labels[k] == 12) {
                        e = k - 1;
                        break;
                    }
            }
            wl[m] = labels[j];
            wx[m] = x[j];
            wy[m] = y[j];
            ++m;
            // Control points (0, 0) and (10, 20) get the corner (5, 10) between them. The second
            // case covers a 12 that is itself a control point. A 14 followed by the 12 of the next
            // contour gets nothing.
            if (j < count - 1 &&
                ((labels[j] == 14 && labels[j + 1] == 14) ||
                 (labels[j] == 12 && labels[j + 1] == 14 && labels[e] == 14))) {
                wl[m] = 13;
                wx[m] = (x[j] + x[j + 1]) / 2;
                wy[m] = (y[j] + y[j + 1]) / 2;
                ++m;
            }
        }
        if (m > capacity) {
            status = 2;
        } else {
            for (int i = 0; i < m; ++i) {
                labels[i] = wl[i];
                x[i] = wx[i];
                y[i] = wy[i];
            }
            *n = m;
        }
    }
    free_and_null(&wl);
    free_and_null(&wx);
    free_and_null(&wy);
    return status;
}

int insert_implied_points(int* n, int16_t* labels, float* x, float* y, int capacity, int* status)
{
    *status = insert_implied_points(n, labels, x, y, capacity);
    return *status;
}

int insert_implied_points_outline(int16_t* khead, int khead_cap, int* n, int16_t* labels,
                                  float* x, float* y, int32_t* marks, int capacity, int* added)
{
    *added = 0;
    int count = *n;
    if (count < 0 || khead_cap < 2)
        return 1;
    int ncontours = khead_contour_count(khead);
    size_t room = 2 * static_cast<size_t>(count) + 1;
    auto* wl = static_cast<int16_t*>(zaqmalloc(room * sizeof(int16_t)));
    auto* wx = static_cast<float*>(zaqmalloc(room * sizeof(float)));
    auto* wy = static_cast<float*>(zaqmalloc(room * sizeof(float)));
    auto* wm = static_cast<int32_t*>(zaqmalloc(room * sizeof(int32_t)));
    auto* wk = static_cast<int16_t*>(zaqmalloc(static_cast<size_t>(khead_cap) * sizeof(int16_t)));
    int status = 0;
    if (!wl || !wx || !wy || !wm || !wk) {
        status = 1;
    } else {
        for (int i = 0; i < count; ++i) {
            wl[i] = labels[i];
            wx[i] = x[i];
            wy[i] = y[i];
        }
        int wn = count;
        int st = 0;
        // A failure here merely skips the move of the start points; the header built after the
        // insertion decides the status.
        fkhvdx(wl, wx, wy, wn, wk, khead_cap, &st);
        if (st == 0)
            move_start_points(wk, wl, wx, wy);
        status = insert_implied_points(&wn, wl, wx, wy, capacity);
        if (status == 0)
            status = fkhvdx(wl, wx, wy, wn, wk, khead_cap, nullptr);
        if (status == 0) {
            // Moved starts and inserted points change the indices, so a mark is found again by
            // exactly equal coordinates within the contour of the same number. The old spans come
            // from khead, which must not be rebuilt before this loop. Points sharing a position
            // all receive the mark.
            if (marks) {
                for (int c = 0; c < ncontours; ++c) {
                    int f0, l0, f1, l1;
                    if (get_contour_span0(khead, c, &f0, &l0) != 0 ||
                        get_contour_span0(wk, c, &f1, &l1) != 0)
                        continue;
                    l0 = l0 < count - 1 ? l0 : count - 1;
                    l1 = l1 < wn - 1 ? l1 : wn - 1;
                    for (int i = f0; i <= l0; ++i) {
                        if (marks[i] == 0)
                            continue;
                        for (int j = f1; j <= l1; ++j)
                            if (wx[j] == x[i] && wy[j] == y[i])
                                wm[j] = marks[i];
                    }
                }
            }
            for (int i = 0; i < wn; ++i) {
                labels[i] = wl[i];
                x[i] = wx[i];
                y[i] = wy[i];
                if (marks)
                    marks[i] = wm[i];
            }
            *added = wn - count;
            *n = wn;
            // The same points were already fitted into wk with the same capacity, which is why the
            // caller's arrays could be overwritten first.
            status = fkhvdx(labels, x, y, wn, khead, khead_cap, nullptr);
        }
    }
    free_and_null(&wl);
    free_and_null(&wx);
    free_and_null(&wy);
    free_and_null(&wm);
    free_and_null(&wk);
    return status;
}
