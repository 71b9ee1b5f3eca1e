// Inserting a point on the outline.
#include "outline/editing/point_insertion.h"

#include "outline/editing/editing_internal.h"
#include "outline/geometry/geometry.h"


using editing_detail::TangentArrays;

namespace {

// Computes tangents and chord directions for each contour, finds the chord nearest to the
// position, settles the new point's place and label, and only then inserts it. Every return of 1
// before insert_points leaves the outline unchanged.
int insert_vdx(int* n, int16_t* labels, float* x, float* y, int capacity, int16_t* khead,
               int khead_cap, float* px, float* py, int mode)
{
    // Sized for the points before the insertion, so these arrays are indexed with i and j only
    // until insert_points shifts the outline.
    TangentArrays t(*n);
    if (!t.ok())
        return 1;
    int contours, points;
    get_contour_count(khead, &contours, &points);
    for (int c = 1; c <= contours; ++c) {
        int sense, depth, first, last, status;
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &status) != 0)
            break;
        contour_tangents(first, last, labels, x, y, t.tx.get(), t.ty.get(), t.w.get(),
                         t.ux.get(), t.uy.get(), t.len.get());
    }
    int segment, contour, found, status;
    nearest_outline_segment(labels, x, y, t.ux.get(), t.uy.get(), t.len.get(), khead, *px, *py,
                            &segment, &contour, &found, &status);
    if (!found)
        return 1;
    int sense, depth, first, last, st;
    if (vdx4poi(khead, contour, &sense, &depth, &first, &last, &st) != 0)
        return 1;
    // The segment number counts from 1, so i is the array index of the chord's start and j that of
    // its end.
    int i = segment - 1;
    // In a closed contour with first 1 and last 5, segment 5 gives i = 4, which becomes 0, and the
    // new point goes between points 0 and 1.
    if (i == last - 1) {
        // The closing point stands for the first; past the end of an open
        // contour there is no chord.
        const bool closed = x[first - 1] == x[last - 1] && y[first - 1] == y[last - 1];
        if (!closed || last == first)
            return 1;
        i = first - 1;
    }
    const int j = i + 1;
    if (j >= *n)
        return 1;
    int16_t label = 14;
    float qx = *px, qy = *py;
    if (mode == 1) {
        const float cx = t.ux.get()[i], cy = t.uy.get()[i];
        bool foot = true;
        if (labels[i] == 14 || labels[j] == 14) {
            float ex, ey;
            // A curve point at the far end supplies its own tangent; at any other label the run
            // stops there, and the tangent is worked out from the run.
            if (labels[j] == 14) {
                ex = t.tx.get()[j];
                ey = t.ty.get()[j];
            } else {
                vdx_end_tangent(labels, t.tx.get(), t.ty.get(), t.w.get(), j, &ex, &ey);
            }
            const int r = vdx_snap_on_arcs(x[i], y[i], t.tx.get()[i], t.ty.get()[i], x[j], y[j],
                                           ex, ey, cx, cy, &qx, &qy);
            if (r == 1) {
                return 1;
            }
            // Result 2 falls back to the foot on the chord while the label stays 14; any other
            // remaining result keeps the position from the arcs.
            foot = r == 2;
        } else {
            label = 13;
        }
        if (foot) {
            // The chord direction has unit length, so the dot product is the distance along the
            // chord. From (0, 0) along (1, 0), a click at (3, 2) gives 3 and the foot (3, 0).
            const float along = (qx - x[i]) * cx + (qy - y[i]) * cy;
            qx = x[i] + along * cx;
            qy = y[i] + along * cy;
        }
        *px = qx;
        *py = qy;
    }
    int result = 0;
    insert_points(i + 1, 1, n, capacity, &qx, &qy, &label, x, y, labels, &result);
    int rebuilt = 0;
    fkhvdx(labels, x, y, *n, khead, khead_cap, &rebuilt);
    return result != 0 || rebuilt != 0 ? 1 : 0;
}

}  // namespace

int kelto_be_k5(int* n, int16_t* labels, float* x, float* y, int capacity, float px, float py,
                int fit_mode)
{
    float t = 0.0f;
    int k = -1, flag = 1;
    nearest_outline_position_be(*n, labels, x, y, px, py, &t, &k, &flag);
    if (flag != 0 || k < 0 || k + 1 >= *n)
        return 1;
    // The bound on k + 2 guards a section that ends at the last point of the arrays.
    const bool c1 = labels[k + 1] == 14, c2 = k + 2 < *n && labels[k + 2] == 14;
    if (c1 && c2) {
        labels[k + 1] = 0;
        labels[k + 2] = 0;
        compact_points(n, labels, x, y);
        return 0;
    }
    if (c1) {
        return 1;
    }
    if (*n + 2 > capacity)
        return 1;
    // The ends are read before the tail is shifted, which overwrites slot k + 1.
    const float x0 = x[k], y0 = y[k], x3 = x[k + 1], y3 = y[k + 1];
    // Control points at the thirds leave the drawn shape a straight line: from (0, 0) to (9, 3)
    // they are (3, 1) and (6, 2).
    float c1x = x0 + (x3 - x0) / 3.0f, c1y = y0 + (y3 - y0) / 3.0f;
    float c2x = x0 + 2.0f * (x3 - x0) / 3.0f, c2y = y0 + 2.0f * (y3 - y0) / 3.0f;
    if (fit_mode == 1) {
        const float xs[3] = {x0, px, x3}, ys[3] = {y0, py, y3};
        float qx, qy;
        if (parabola_control_point(xs, ys, &qx, &qy) == 0)
            quad_to_cubic_section(x0, y0, qx, qy, x3, y3, &c1x, &c1y, &c2x, &c2y);
    }
    // Opens two slots: with 8 points and k = 3, points 4..7 move to 6..9 and slots 4 and 5 take
    // the control points.
    move_points(labels, x, y, k + 1, *n - (k + 1), k + 3);
    labels[k + 1] = 14;
    x[k + 1] = c1x;
    y[k + 1] = c1y;
    labels[k + 2] = 14;
    x[k + 2] = c2x;
    y[k + 2] = c2y;
    *n += 2;
    return 0;
}

int insert_point_on_outline(int format, int* n, int16_t* labels, float* x, float* y,
                            int capacity, int16_t* khead, int khead_cap, float* px, float* py,
                            int mode)
{
    int result = 1;
    switch (format) {
    case 1:
        // insert_vdx rebuilds khead itself, so it returns directly; the cubic and quadratic cases
        // share the rebuild below.
        return insert_vdx(n, labels, x, y, capacity, khead, khead_cap, px, py, mode);
    case 2:
        if (mode == 1)
            result = kelto_be_k5(n, labels, x, y, capacity, *px, *py, 0) != 0 ? 1 : 0;
        else
            result = insert_point_be(n, labels, x, y, capacity, *px, *py) != 0 ? 1 : 0;
        break;
    case 4:
        result = splitqq(n, labels, x, y, capacity, *px, *py) != 0 ? 1 : 0;
        break;
    default:
        return 1;
    }
    int rebuilt = 0;
    fkhvdx(labels, x, y, *n, khead, khead_cap, &rebuilt);
    return result;
}
