// Moving points on the outline.
#include "outline/editing/point_moves.h"

#include "outline/editing/editing_internal.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

using editing_detail::Work;

namespace {

// One contour with its neighbour rule: next(l) = f + 1 and prev(f) = l - 1
// when it is closed, none (-1) beyond the ends of an open one.
struct Contour {
    int f, l;
    bool closed;
    int next(int i) const
    {
        if (i < l)
            return i + 1;
        return closed ? f + 1 : -1;
    }
    int prev(int i) const
    {
        if (i > f)
            return i - 1;
        return closed ? l - 1 : -1;
    }
};

// On failure *c is left unset, so callers must test the result before using it.
bool find_contour(const int16_t* khead, const float* x, const float* y, int i, Contour* c)
{
    int first, last, index;
    if (find_point_contour(i, khead, &first, &last, &index) != 0)
        return false;
    c->f = first;
    c->l = last;
    c->closed = last > first && x[first] == x[last] && y[first] == y[last];
    return true;
}

// Adjusts the neighbours of one moved point so that tangent joints stay smooth. It edits the
// caller's arrays in place and owns none of them, and it can also set flags in the caller's
// selection. The contour is held as a copy, so its closed flag stays fixed for the object's
// lifetime.
class Mover {
public:
    Mover(int16_t* labels, float* x, float* y, int32_t* sel, const Contour& c)
        : k_(labels), x_(x), y_(y), sel_(sel), c_(c)
    {
    }
    // The label of a neighbour; the first point of a closed contour reads as
    // its closing point.
    int16_t label(int i) const { return c_.closed && i == c_.f ? k_[c_.l] : k_[i]; }
    // Puts point i at (px, py), with its duplicate in a closed contour.
    void put(int i, float px, float py)
    {
        x_[i] = px;
        y_[i] = py;
        if (c_.closed && (i == c_.f || i == c_.l)) {
            // Both copies have to stay equal, because a contour counts as closed only while its
            // first and last coordinates match exactly.
            const int o = i == c_.f ? c_.l : c_.f;
            x_[o] = px;
            y_[o] = py;
        }
    }
    float dist(int a, int b) const
    {
        float l, ux, uy;
        unit_vector(x_[a], y_[a], x_[b], y_[b], &l, &ux, &uy);
        return l;
    }
    // Unit vector from a to b ((1, 0) between coincident points).
    void unit(int a, int b, float* ux, float* uy) const
    {
        float l;
        unit_vector(x_[a], y_[a], x_[b], y_[b], &l, ux, uy);
    }
    // One side of a moved corner or control point i: n is its neighbour, m the
    // point beyond it.
    void keep_joint(int i, int n, int m)
    {
        // Only an unselected tangent point needs care. Corners may bend freely, and at an open end
        // there is no joint to keep.
        if (n < 0 || m < 0 || sel_[n] || label(n) != 15)
            return;
        // With the points on both sides selected, the joint is flagged as selected and no
        // coordinates are changed here.
        if (sel_[m]) {
            sel_[n] = 1;
            return;
        }
        // The far side is a straight line, which must not turn, so the moved point gives way and
        // drops onto that line. With m at (-5, 0) and n at (0, 0), a point moved to (4, 3) ends at
        // (4, 0). The position result is ignored because i normally lies beyond n.
        if (label(m) != 14) {
            float d, ux, uy, fx, fy;
            int position;
            project_point_on_segment(x_[i], y_[i], x_[n], y_[n], x_[m], y_[m], &d, &ux, &uy, &fx,
                                     &fy, &position);
            put(i, fx, fy);
            return;
        }
        // The far side is a curve, so its control point swings instead. The vector runs from i
        // through n, which puts m on the opposite side of the joint: with i at (0, 4), n at (0, 0)
        // and a distance of 2, m goes to (0, -2).
        const float r = dist(n, m);
        float ux, uy;
        unit(i, n, &ux, &uy);
        put(m, x_[n] + ux * r, y_[n] + uy * r);
    }
    // A moved tangent point i (old place i - d).
    void move_tangent_point(int i, float dx, float dy)
    {
        const int n = c_.next(i), p = c_.prev(i);
        // An end of an open contour has a neighbour on one side only, so there is no tangent to
        // keep.
        if (n < 0 || p < 0)
            return;
        const int16_t ln = label(n), lp = label(p);
        // The point has already been moved, so handle lengths are measured from its old place;
        // measured from the new place, each drag would stretch or shrink the handle.
        const float oldx = x_[i] - dx, oldy = y_[i] - dy;
        auto old_dist = [&](int j) {
            float l, ux, uy;
            unit_vector(oldx, oldy, x_[j], y_[j], &l, &ux, &uy);
            return l;
        };
        // The cases below need a control point on exactly one side. The line from the other
        // neighbour through the moved point gives the new tangent, and the handle is laid along it
        // at its old length. With p at (0, 0), the point moved to (0, 5) and a handle of length 2,
        // n goes to (0, 7).
        if (ln == 14 && lp != 14 && !sel_[n] && !sel_[p]) {
            const float len = old_dist(n);
            float ux, uy;
            unit(p, i, &ux, &uy);
            put(n, x_[i] + len * ux, y_[i] + len * uy);
            const int q = c_.prev(p);
            // The line between p and the moved point has turned. If p is a tangent point too, the
            // control point on its other side must turn with it, or the joint at p would break.
            if (lp == 15 && q >= 0 && label(q) == 14) {
                const float r = dist(p, q);
                put(q, x_[p] - ux * r, y_[p] - uy * r);
            }
        } else if (ln == 14 && lp != 14 && sel_[p] && !sel_[n]) {
            // The neighbour on the line is selected and shifts by the same amount, so the line
            // keeps its direction and the handle only needs the same shift.
            put(n, x_[n] + dx, y_[n] + dy);
        } else if (lp == 14 && ln != 14 && sel_[n] && !sel_[p]) {
            put(p, x_[p] + dx, y_[p] + dy);
        } else if (lp == 14 && ln != 14 && !sel_[n] && !sel_[p]) {
            // The mirror image of the first case, with the handle before the point and the line
            // after it.
            const float len = old_dist(p);
            float ux, uy;
            unit(n, i, &ux, &uy);
            put(p, x_[i] + len * ux, y_[i] + len * uy);
            const int q = c_.next(n);
            if (ln == 15 && q >= 0 && label(q) == 14) {
                const float r = dist(n, q);
                put(q, x_[n] - ux * r, y_[n] - uy * r);
            }
        }
    }

private:
    int16_t* k_;
    float* x_;
    float* y_;
    int32_t* sel_;
    Contour c_;
};

int rebuild(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
            int khead_cap)
{
    int status = 0;
    fkhvdx(labels, x, y, n, khead, khead_cap, &status);
    return status;
}

// The tangent points of the contour first..last (counted from 1) that a
// stretch marked, made smooth again, and those beside a marked control point.
void remake_tangent_points(int16_t* labels, float* x, float* y, int first, int last,
                           const int32_t* marks)
{
    int status;
    for (int m = first; m <= last; ++m) {
        // m counts from 1 as make_tangent_point expects, while marks and labels are indexed from
        // 0.
        if (!marks[m - 1])
            continue;
        if (labels[m - 1] == 15) {
            make_tangent_point(labels, x, y, m, first, last, &status);
        } else if (labels[m - 1] == 14) {
            // Wraps past the duplicate closing point: for a contour 1..5, point 5 is followed by 2
            // and point 1 is preceded by 4. The range tests below reject the results that fall
            // outside a very short contour.
            const int nx = m >= last ? first + 1 : m + 1;
            const int pv = m <= first ? last - 1 : m - 1;
            if (nx <= last && labels[nx - 1] == 15)
                make_tangent_point(labels, x, y, nx, first, last, &status);
            if (pv >= first && labels[pv - 1] == 15)
                make_tangent_point(labels, x, y, pv, first, last, &status);
        }
    }
}

}  // namespace

int move_selected_points(int format, int n, int16_t* labels, float* x, float* y, int capacity,
                         float dx, float dy, int16_t* khead, int khead_cap, int32_t* selection)
{
    if (format != 1 && format != 2 && format != 4)
        return 1;
    // Digitised and quadratic outlines are only translated; no joint is adjusted for them.
    if (format != 2) {
        for (int i = 0; i < n; ++i)
            if (selection[i]) {
                x[i] += dx;
                y[i] += dy;
            }
        rebuild(labels, x, y, n, khead, khead_cap);
        return 0;
    }
    spread_point_selection(labels, x, y, khead, selection);
    // Points are handled one by one in index order, so each adjustment works on coordinates that
    // earlier turns of the loop may have changed.
    for (int i = 0; i < n; ++i) {
        if (!selection[i])
            continue;
        x[i] += dx;
        y[i] += dy;
        Contour c;
        // A point outside every contour stays moved but has no joints to look after.
        if (!find_contour(khead, x, y, i, &c))
            continue;
        Mover mv(labels, x, y, selection, c);
        const int16_t li = labels[i];
        // A start point carries 12 and not its kind, so the label of the contour's last point
        // tells whether it is a corner.
        if (li == 14 || li == 13 || (li == 12 && labels[c.l] == 13)) {
            const int nx = c.next(i), pv = c.prev(i);
            // Each side is handled separately, going outwards from the moved point; a -1 makes
            // keep_joint return at once.
            mv.keep_joint(i, nx, nx >= 0 ? c.next(nx) : -1);
            mv.keep_joint(i, pv, pv >= 0 ? c.prev(pv) : -1);
        } else if (li == 15) {
            mv.move_tangent_point(i, dx, dy);
        }
    }
    // The status of the rebuild is not passed on, so the 0 returned says only that the format was
    // accepted and the moves were made.
    rebuild(labels, x, y, n, khead, khead_cap);
    return 0;
}

int drag_selected_points(int format, int n, int16_t* labels, float* x, float* y, int capacity,
                         float dx, float dy, int16_t* khead, int khead_cap, int32_t* selection)
{
    if (format != 1 && format != 2 && format != 4)
        return 1;
    // Allocated before anything is changed, so running out of memory leaves both the outline and
    // the selection as they were.
    Work<int32_t> marks(n);
    if (!marks)
        return 1;
    if (format == 2 || format == 4)
        spread_point_selection(labels, x, y, khead, selection);
    for (int i = 0; i < n; ++i) {
        if (!selection[i])
            continue;
        if (format == 4) {
            x[i] += dx;
            y[i] += dy;
            continue;
        }
        // Label 14 means a control point in a cubic outline but a curve point in a digitised one,
        // so only the cubic form skips it. The skipped control points include those added by the
        // spread, and the stretch below reshapes the curves.
        if (labels[i] == 12 || (format == 2 && labels[i] == 14))
            continue;
        int first, last, c;
        if (find_point_contour(i, khead, &first, &last, &c) != 0)
            continue;
        // The target is taken from the point's present place, which the stretch for an earlier
        // selected point may already have altered.
        const float tx = x[i] + dx, ty = y[i] + dy;
        if (format == 2) {
            // The stretch fills marks, which remake_tangent_points then reads, so the two calls
            // must stay in this order. Both count points from 1.
            move_point_stretch_curves(labels, x, y, first + 1, last + 1, tx, ty, i + 1,
                                      marks.get());
            remake_tangent_points(labels, x, y, first + 1, last + 1, marks.get());
        } else {
            int low, high;
            move_point_stretch_curves(labels, x, y, first + 1, last + 1, tx, ty, i + 1, &low,
                                      &high);
        }
    }
    rebuild(labels, x, y, n, khead, khead_cap);
    return 0;
}

int drag_point(int format, int n, int16_t* labels, float* x, float* y, int capacity, float dx,
               float dy, int16_t* khead, int khead_cap, int k)
{
    if (format != 1 && format != 2 && format != 4)
        return 1;
    if (k < 0 || k >= n)
        return 1;
    Work<int32_t> marks(n);
    if (!marks)
        return 1;
    int first, last, c;
    if (find_point_contour(k, khead, &first, &last, &c) != 0)
        return 1;
    const float tx = x[k] + dx, ty = y[k] + dy;
    if (format == 2) {
        // All tangent labels in the outline are cleared first, not only those of the dragged
        // contour, so that set_tangent_points decides each one anew. This comes before the
        // stretch, while the geometry is still undisturbed by the drag.
        for (int i = 0; i < n; ++i)
            if (labels[i] == 15)
                labels[i] = 13;
        set_tangent_points(labels, x, y, khead);
        move_point_stretch_curves(labels, x, y, first + 1, last + 1, tx, ty, k + 1, marks.get());
        remake_tangent_points(labels, x, y, first + 1, last + 1, marks.get());
    } else if (format == 1) {
        int low, high;
        move_point_stretch_curves(labels, x, y, first + 1, last + 1, tx, ty, k + 1, &low, &high);
    } else {
        // A quadratic point moves alone here; its neighbours keep their places.
        x[k] = tx;
        y[k] = ty;
    }
    return 0;
}
