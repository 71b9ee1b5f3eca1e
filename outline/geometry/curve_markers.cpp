/*
 * Scans an outline and copies the coordinates of points to be marked into buffers owned by the
 * caller. The flat-curve scans slide over the whole point array by label pattern, while the
 * inflection scans walk contour by contour through khead, because a joint at a contour's start
 * needs the section before it. The two VDX routines instead filter the flags of one outline
 * analysis. All of them write through Marks, whose count points at the caller's counter, so a full
 * buffer drops further marks without an error.
 */
#include "outline/geometry/curve_markers.h"

#include <cmath>

#include "outline/geometry/bezier_primitives.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/contour_matching.h"
#include "outline/geometry/cubic_sections.h"
#include "outline/geometry/curve_measures.h"
#include "outline/geometry/outline_detail.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_navigation.h"
#include "outline/geometry/section_primitives.h"

namespace {

// Ten degrees with pi taken as 3.1415.
const float kTenDegrees = 0.17452777777777778f;

// View of the caller's output arrays. add does not check bounds, so room must be asked first for
// as many points as will be added.
struct Marks {
    int capacity;
    float* xs;
    float* ys;
    int* count;
    bool room(int k) const { return *count + k <= capacity; }
    void add(float x, float y)
    {
        xs[*count] = x;
        ys[*count] = y;
        ++*count;
    }
};

int mark_from_detail(bool flat, int n, const int16_t* labels, const float* x, const float* y,
                     const int16_t* khead, int capacity, float* xs, float* ys, int* count)
{
    *count = 0;
    // The analysis returns an array that this routine has to release. On failure count is already
    // 0, so the caller sees an empty result together with the 1.
    VdxDetailPoint* t = vdxdetail(n, khead, labels, x, y);
    if (!t)
        return 1;
    Marks m{capacity, xs, ys, count};
    for (int i = 0; i < n && m.room(1); ++i)
        if ((flat ? t[i].islike : t[i].infl) != 0)
            m.add(t[i].X, t[i].Y);
    free_and_clear(&t);
    return 0;
}

}  // namespace

int mark_flat_cubic(int n, const int16_t* labels, const float* x, const float* y,
                    const int16_t* khead, int capacity, float* xs, float* ys, int* count)
{
    *count = 0;
    Marks m{capacity, xs, ys, count};
    // Neighbouring flat sections both report their shared point: flat sections 0..3 and 3..6 write
    // points 0, 3, 3, 6.
    for (int k = 0; k + 3 < n; ++k) {
        if (labels[k + 1] != 14 || labels[k + 2] != 14)
            continue;
        int flag = 0;
        float t = 0, turn = 0;
        // k counts from 0 but the section routines count from 1, hence k + 1 for the section that
        // starts at k.
        bezier_inflections(x, y, k + 1, &flag, &t);
        bezier_total_turn(x, y, k + 1, &turn);
        // The turn is signed, so the two bends of an S-shaped section can cancel to nearly 0. The
        // inflection flag keeps such a section from passing as flat. Room for two avoids writing
        // half a pair.
        if (!flag && std::fabs(turn) < 0.1f && m.room(2)) {
            m.add(x[k], y[k]);
            m.add(x[k + 3], y[k + 3]);
        }
    }
    return 0;
}

int mark_flat_quadratic(int n, const int16_t* labels, const float* x, const float* y,
                        const int16_t* khead, int capacity, float* xs, float* ys, int* count)
{
    *count = 0;
    Marks m{capacity, xs, ys, count};
    for (int k = 0; k + 2 < n; ++k) {
        if (labels[k + 1] != 14)
            continue;
        float d, ux, uy;
        point_line_distance(x[k + 1], y[k + 1], x[k], y[k], x[k + 2], y[k + 2], &d, &ux, &uy);
        // d carries a sign for the side of the chord, so its size is compared: control points 0.5
        // off on either side both pass.
        if (std::fabs(d) < 1 && m.room(2)) {
            m.add(x[k], y[k]);
            m.add(x[k + 2], y[k + 2]);
        }
    }
    return 0;
}

int mark_flat_vdx(int n, const int16_t* labels, const float* x, const float* y,
                  const int16_t* khead, int capacity, float* xs, float* ys, int* count)
{
    return mark_from_detail(true, n, labels, x, y, khead, capacity, xs, ys, count);
}

int mark_inflections_vdx(int n, const int16_t* labels, const float* x, const float* y,
                         const int16_t* khead, int capacity, float* xs, float* ys, int* count)
{
    return mark_from_detail(false, n, labels, x, y, khead, capacity, xs, ys, count);
}

int mark_inflections_cubic(int n, const int16_t* labels, const float* x, const float* y,
                           const int16_t* khead, int capacity, float* xs, float* ys, int* count)
{
    *count = 0;
    Marks m{capacity, xs, ys, count};
    // Contours are numbered from 1. The walk ends when the header has no usable entry for c or
    // when an entry reaches beyond the n points.
    for (int c = 1;; ++c) {
        int sense, depth, first, last, st = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &st);
        if (st != 0 || last > n)
            break;
        // A cubic section needs four points, so last - first must be at least 3.
        if (last - first <= 2)
            continue;
        int f = first - 1, l = last - 1;
        bool closed = same_point(x, y, f, l) != 0;
        auto step = [&](int k, int dir) { return nextind(f, l, dir, k); };
        // k stops at l - 3, the last start whose fourth point is still l.
        for (int k = f; k < l - 2; ++k) {
            int a1 = step(k, 1), a2 = step(a1, 1), a3 = step(a2, 1);
            if (labels[a1] != 14 || labels[a2] != 14)
                continue;
            // This section, gathered by navigation so that it may wrap.
            float sx[4] = {x[k], x[a1], x[a2], x[a3]}, sy[4] = {y[k], y[a1], y[a2], y[a3]};
            int flag = 0;
            float t = 0;
            // The gathered arrays hold just one section, so its 1-based start is 1.
            bezier_inflections(sx, sy, 1, &flag, &t);
            if (flag) {
                if (m.room(1)) {
                    float u = 1 - t;
                    // Bernstein form of the cubic at t; for t = 0.5 it gives (x0 + 3 x1 + 3 x2 +
                    // x3) / 8.
                    m.add(t * t * (t * sx[3] + 3 * u * sx[2]) + u * u * (3 * t * sx[1] + u * sx[0]),
                          t * t * (t * sy[3] + 3 * u * sy[2]) + u * u * (3 * t * sy[1] + u * sy[0]));
                }
                // A section with its own inflection bends both ways, so its total turn gives no
                // single sense to compare at the joint. The test of pflag below excludes such a
                // previous section likewise.
                continue;
            }
            // Each joint is tested from the section that leaves it. At the first point the section
            // before is found by wrapping round, which makes sense only when the contour closes.
            if (k == f && !closed)
                continue;
            int b1 = step(k, -1), b2 = step(b1, -1), b3 = step(b2, -1);
            if (labels[b1] != 14 || labels[b2] != 14)
                continue;
            // Stored in the direction of travel, so that t = 1 of the previous section and t = 0
            // of this one meet at point k.
            float px[4] = {x[b3], x[b2], x[b1], x[k]}, py[4] = {y[b3], y[b2], y[b1], y[k]};
            int pflag = 0;
            float pt = 0, turn = 0, pturn = 0, a_this = 0, a_prev = 0;
            bezier_inflections(px, py, 1, &pflag, &pt);
            bezier_total_turn(sx, sy, 1, &turn);
            bezier_total_turn(px, py, 1, &pturn);
            bezier_tangent_angle(sx, sy, 1, 0.0f, &a_this);
            bezier_tangent_angle(px, py, 1, 1.0f, &a_prev);
            // Folding matters near the ends of the angle range: directions 3.1 and -3.1 differ by
            // about 0.08 radian, not 6.2, and so count as a smooth joint.
            float delta = angle_diff(a_this, a_prev);
            // The product is strictly negative only for opposite turns; a section with zero turn
            // marks nothing here, unlike in the quadratic routine.
            if (!pflag && turn * pturn < 0 && std::fabs(delta) < kTenDegrees && m.room(1))
                m.add(x[k], y[k]);
        }
    }
    return 0;
}

int mark_inflections_quadratic(int n, const int16_t* labels, const float* x, const float* y,
                               const int16_t* khead, int capacity, float* xs, float* ys,
                               int* count)
{
    *count = 0;
    Marks m{capacity, xs, ys, count};
    for (int c = 1;; ++c) {
        int sense, depth, first, last, st = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &st);
        if (st != 0 || last > n)
            break;
        if (last - first <= 1)
            continue;
        int f = first - 1, l = last - 1;
        bool closed = same_point(x, y, f, l) != 0;
        // Point l is left out because in a closed contour it repeats f, which is tested already;
        // in an open one it is no joint.
        for (int k = f; k <= l - 1; ++k) {
            if (labels[k] == 14 || (k == f && !closed))
                continue;
            int b1 = nextind(f, l, -1, k), a1 = nextind(f, l, 1, k);
            if (labels[b1] != 14 || labels[a1] != 14)
                continue;
            int b2 = nextind(f, l, -1, b1), a2 = nextind(f, l, 1, a1);
            float d1, d2, ux, uy, len, inx, iny, outx, outy;
            // The sign of each distance tells on which side of its chord the control point lies,
            // and thereby which way the section bends.
            point_line_distance(x[b1], y[b1], x[b2], y[b2], x[k], y[k], &d1, &ux, &uy);
            point_line_distance(x[a1], y[a1], x[k], y[k], x[a2], y[a2], &d2, &ux, &uy);
            // A quadratic leaves and reaches its end points along the lines to the control point,
            // so these two unit vectors are the tangents at k.
            unit_vector(x[b1], y[b1], x[k], y[k], &len, &inx, &iny);
            unit_vector(x[k], y[k], x[a1], y[a1], &len, &outx, &outy);
            float delta = angle_diff(std::atan2(outy, outx), std::atan2(iny, inx));
            // Distances 2 and -3 give -6 and mark the joint, 2 and 3 do not; a straight section
            // gives 0 and marks it too.
            if (d1 * d2 <= 0 && std::fabs(delta) <= kTenDegrees && m.room(1))
                m.add(x[k], y[k]);
        }
    }
    return 0;
}
