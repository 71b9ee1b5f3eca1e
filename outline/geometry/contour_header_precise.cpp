/*
 * Builds contour headers whose nesting depths are refined beyond the standard build, and writes
 * single contour entries. The refining routines run the standard builder first, so a usable header
 * already stands in khead if the extra step has to be given up. The two that sample the outline
 * themselves build a second header on a denser copy of the points and take over its depth words
 * alone; senses, addresses and counts still describe the original points. For that, the dense copy
 * must keep the contours in their original order. The entry writer is independent of this and
 * works on a header whose length words its caller looks after.
 */
#include "outline/geometry/contour_header_precise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outline/geometry/bezier_primitives.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/contour_nesting_repair.h"
#include "outline/geometry/curve_run_tangents.h"
#include "outline/geometry/intermediate_points.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/outline_messages.h"

int fkhvdx_2(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
             int capacity, int* status)
{
    return fkhvdx(labels, x, y, n, khead, capacity, status);
}

// The outcome is told only through status, which is written on every path and so must not be null;
// the return value is 0 throughout.
int khead_set_entry(int n, int k, int offset, int count, int16_t* khead, int capacity,
                    int* status)
{
    if (n == 0) {
        if (capacity < 2) {
            *status = KHEAD_TOO_SMALL;
            return 0;
        }
        khead[0] = 0;
        khead[1] = 2;
        *status = KHEAD_OK;
        return 0;
    }
    // Dividing the capacity instead of multiplying n avoids an overflow for large n: a capacity of
    // 20 words admits 3 contours.
    if (n < 0 || capacity < 2 || n > (capacity - 2) / 6) {
        *status = KHEAD_TOO_SMALL;
        return 0;
    }
    if (k < 1 || k > n) {
        *status = -2;
        return 0;
    }
    if (count < 0 || count > KHEAD_MAX_CONTOUR_POINTS) {
        *status = KHEAD_CONTOUR_TOO_LONG;
        return 0;
    }
    int16_t* e = khead + 2 + 6 * (k - 1);
    // Offset 3, for the contour that starts at index 0, becomes {0, 3}, the same address the
    // builder writes for first point 1.
    khead_split(offset, &e[0], &e[1]);
    e[4] = 0;
    e[5] = static_cast<int16_t>(count);
    *status = KHEAD_OK;
    return 0;
}

int fkhvdx_3(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
             int capacity, int* status)
{
    // Four times the 5 sample points of fkhvdx, for the same header layout and statuses.
    return fkhvdx_sampled(labels, x, y, n, khead, capacity, status, 20);
}

int fkhvdx_fix(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
               int capacity, int* status)
{
    int st = fkhvdx(labels, x, y, n, khead, capacity, status);
    if (st != 0)
        return st;
    // The outcome of the repair is kept local; the caller sees only the status of the standard
    // build.
    int fix = 0;
    khead_nesting_fix(khead, capacity, labels, x, y, &fix);
    return st;
}

namespace {

// Size of the outline: the larger of its width and height over the points
// whose label is not negative.
float outline_size(const int16_t* labels, const float* x, const float* y, int n)
{
    float xmin, xmax, ymin, ymax;
    coord_minmax(labels, x, n, &xmin, &xmax);
    coord_minmax(labels, y, n, &ymin, &ymax);
    return std::max(xmax - xmin, ymax - ymin);
}

// Copies the depth word of every contour of the dense header into khead.
void take_depths(const int16_t* dense, int16_t* khead)
{
    // Records are paired by position. The smaller count keeps both reads and writes inside the two
    // headers should the numbers of contours differ.
    int nc = std::min(khead_contour_count(dense), khead_contour_count(khead));
    for (int c = 0; c < nc; ++c)
        khead[2 + 6 * c + 3] = dense[2 + 6 * c + 3];
}

}  // namespace

int fkhbegenau(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
               int capacity, int* status)
{
    int st = fkhvdx(labels, x, y, n, khead, capacity, status);
    if (st != 0 || n <= 1)
        return st;
    const int nc = khead_contour_count(khead);
    const float size = outline_size(labels, x, y, n);
    // The standard header, already complete, is the result for small outlines.
    if (size < 10.0f)
        return st;
    // An outline 500 units across is sampled every 5 units.
    const float step = size / 100.0f;
    std::vector<int16_t> dl, dk;
    std::vector<float> dx, dy;
    const size_t room = static_cast<size_t>(n) * 150u;
    try {
        dl.resize(room);
        dx.resize(room);
        dy.resize(room);
        // The dense header needs 6 * nc + 2 words, so this leaves ten to spare.
        dk.resize(static_cast<size_t>(6 * nc + 12));
    } catch (...) {
        outline_message("info: fkhbegenau giving up (malloc failed), using standard result ");
        return st;
    }
    size_t p = 0;
    auto put = [&](int16_t l, float px, float py) {
        if (p < room) {
            dl[p] = l;
            dx[p] = px;
            dy[p] = py;
            ++p;
        }
    };
    // The first point goes in ahead of the loop because the straight-side branch reads the last
    // point put, dx[p - 1].
    put(labels[0], x[0], y[0]);
    for (int i = 1; i < n; ++i) {
        // Runs over the control points of one section from its on-curve start a. Labels 13, 14,
        // 14, 13 at indices 4 to 7 give a = 4 and e = 7, the required a + 3; when the run is
        // followed by a label such as 12, e falls back to the last control point and the check
        // fails.
        if (labels[i] == 14) {
            int a = i - 1;
            while (i + 1 < n && labels[i] == 14)
                ++i;
            int e = (labels[i] == 13 || labels[i] == 14 || labels[i] == 15) ? i : i - 1;
            if (e != a + 3) {
                outline_message("fkkbegenau: strange data");
                return st;
            }
            float chord2 = (x[e] - x[a]) * (x[e] - x[a]) + (y[e] - y[a]) * (y[e] - y[a]);
            // Estimates the curve length as about 1.22 times the chord. A chord of 100 with step 5
            // gives dt of about 0.041 and 24 inner points.
            float length = std::sqrt(1.5f * chord2);
            // Coinciding end points give length 0, which would make the division fail; such a
            // section adds only its end point.
            if (length > 0.0f) {
                float dt = step / length;
                for (float t = dt; t < 1.0f; t += dt) {
                    float px = 0, py = 0;
                    bezier_point(x, y, a + 1, t, &px, &py);
                    put(13, px, py);
                }
            }
            // The end point is copied exactly rather than computed at t = 1, so the closing test
            // on equal coordinates still holds in the dense copy.
            put(13, x[e], y[e]);
            // The loop's own increment then moves on to the point after the section.
            i = e;
        } else if (labels[i] == 12) {
            put(12, x[i], y[i]);
        } else {
            float len = 0, ux = 1, uy = 0;
            float lx = dx[p - 1], ly = dy[p - 1];
            unit_vector(lx, ly, x[i], y[i], &len, &ux, &uy);
            // Stops a step short of the end, so the end point is not doubled: a side of 12 with
            // step 5 gets points at 5 and 10, and one of 10 gets only 5.
            for (float walked = 0.0f; walked < len - step; walked += step)
                put(13, lx + (walked + step) * ux, ly + (walked + step) * uy);
            put(13, x[i], y[i]);
        }
    }
    int dst = 0;
    fkhvdx_3(dl.data(), dx.data(), dy.data(), static_cast<int>(p), dk.data(),
             static_cast<int>(dk.size()), &dst);
    // khead has not been touched since the standard build, so its first depths stay.
    if (dst != 0) {
        outline_message("fkhbegenau: bad status fkhvdx %d ", dst);
        return st;
    }
    take_depths(dk.data(), khead);
    return st;
}

int fkhvdxgenau(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
                int capacity, int* status)
{
    int st = fkhvdx_2(labels, x, y, n, khead, capacity, status);
    if (st != 0 || n <= 1)
        return st;
    const int nc = khead_contour_count(khead);
    const float size = outline_size(labels, x, y, n);
    if (size < 10.0f)
        return st;
    const float step = size / 100.0f;
    const size_t m = static_cast<size_t>(n) + 10u;
    const int room = 100 * n;
    std::vector<float> tx, ty, w, ux, uy, len, dx, dy;
    std::vector<int16_t> dl, dk;
    try {
        tx.resize(m);
        ty.resize(m);
        w.resize(m);
        ux.resize(m);
        uy.resize(m);
        len.resize(m);
        dl.resize(static_cast<size_t>(room));
        dx.resize(static_cast<size_t>(room));
        dy.resize(static_cast<size_t>(room));
        dk.resize(static_cast<size_t>(6 * nc + 12));
    } catch (...) {
        return st;
    }
    // Shared by all contours: the densifier moves pos on, so each contour is appended behind the
    // one before.
    int pos = 0;
    for (int k = 1; k <= nc; ++k) {
        int sense = 0, depth = 0, first = 0, last = 0, rs = 0;
        vdx4poi(khead, k, &sense, &depth, &first, &last, &rs);
        if (rs != 0) {
            if (status)
                *status = rs;
            return rs;
        }
        contour_tangents(first, last, labels, x, y, tx.data(), ty.data(), w.data(), ux.data(),
                         uy.data(), len.data());
        int ds = densify_contour(labels, x, y, tx.data(), ty.data(), first, last, step, 13,
                                 dl.data(), dx.data(), dy.data(), &pos, room);
        if (ds != 0) {
            // The standard header stands; the densifier's status is reported.
            fkhvdx_2(labels, x, y, n, khead, capacity, status);
            // Stored after the rebuild, which has just written its own status to the same place.
            if (status)
                *status = ds;
            return ds;
        }
    }
    int dst = 0;
    fkhvdx_3(dl.data(), dx.data(), dy.data(), pos, dk.data(), static_cast<int>(dk.size()), &dst);
    // A failed dense build passes without a message and leaves the standard depths and status.
    if (dst == 0)
        take_depths(dk.data(), khead);
    return st;
}
