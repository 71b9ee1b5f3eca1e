// Deleting, relabelling, inserting and shifting the point at a position of a character record.
#include "fontstore/charops/charops_internal.h"
#include "fontstore/charops/record_edits.h"

#include "fontstore/rws_char.h"
#include "outline/editing/editing.h"
#include "outline/geometry/geometry.h"

#include <cstdlib>

using charops_detail::RecordBackup;

namespace {

// Room for a few more points, so that an insertion does not fail on a full array.
int make_room(RwsChar* ch, int more)
{
    // Added in 64 bits, so the sum can't wrap before it is compared. With 98 points, 4 more and a
    // capacity of 100, need is 102 and the arrays grow.
    const long long need = static_cast<long long>(ch->npoints) + more;
    if (need <= ch->points_cap)
        return 0;
    if (need > INT32_MAX)
        return RWS_NO_MEMORY;
    return rws_char_resize_points(ch, RWS_RESIZE_GROW, static_cast<int>(need));
}

// The six tangent arrays of a digitised record, filled contour by contour.
struct Tangents {
    float* a[6] = {};
    explicit Tangents(RwsChar* ch)
    {
        // At least one element, because calloc may return null for a size of zero and ok() would
        // take that for a failed allocation.
        const size_t n = static_cast<size_t>(ch->npoints > 0 ? ch->npoints : 1);
        for (auto& p : a)
            p = static_cast<float*>(std::calloc(n, sizeof(float)));
        // A partly failed allocation still leaves a complete object, so the destructor frees the
        // arrays that did succeed. Users must ask ok() before reading any of them.
        if (!ok())
            return;
        int contours, points;
        get_contour_count(ch->contours, &contours, &points);
        for (int c = 1; c <= contours; ++c) {
            int sense, depth, first, last, status;
            if (vdx4poi(ch->contours, c, &sense, &depth, &first, &last, &status) != 0)
                break;
            // last counts from 1. The arrays of this contour and the ones after it stay zero.
            if (last > ch->npoints)
                break;
            contour_tangents(first, last, ch->types, ch->x, ch->y, a[0], a[1], a[2], a[3], a[4],
                             a[5]);
        }
    }
    ~Tangents()
    {
        for (auto& p : a)
            std::free(p);
    }
    // A copy would hold the same six pointers and free them a second time.
    Tangents(const Tangents&) = delete;
    Tangents& operator=(const Tangents&) = delete;
    bool ok() const
    {
        for (auto* p : a)
            if (!p)
                return false;
        return true;
    }
};

}  // namespace

int rwb_delete_point_at(RwsChar* ch, float x, float y)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (ch->npoints <= 0 || !ch->types)
        return ch->status = 1;
    float dist;
    const int k = nearest_point(ch->npoints, ch->types, ch->x, ch->y, x, y, &dist);
    if (k < 0)
        return ch->status = 1;
    RecordBackup backup(ch);
    if (backup.status())
        return ch->status = backup.status();
    // The contour table is rebuilt first, since both the search for the point's contour and the
    // removal read it.
    int st = rws_char_rebuild_contours(ch);
    if (st)
        return backup.restore(ch, st);
    int32_t* sel = rws_char_selection(ch, 3);
    if (!sel)
        return backup.restore(ch, RWS_NO_MEMORY);
    sel[k] = 1;
    int f, l, c;
    // A closed contour stores its start twice, at f and at l. Both copies must go together, or the
    // one left behind would keep the deleted position: with f = 0 and l = 4, hitting point 4 also
    // marks point 0.
    if (find_point_contour(k, ch->contours, &f, &l, &c) == 0 && l > f && ch->x[f] == ch->x[l] &&
        ch->y[f] == ch->y[l]) {
        if (k == f)
            sel[l] = 1;
        if (k == l)
            sel[f] = 1;
    }
    // The routine works on a local count; npoints takes the new value only once the edit has
    // succeeded.
    int n = ch->npoints;
    const int result = remove_selected_points(rws_char_outline_format(ch), &n, ch->types, ch->x,
                                              ch->y, ch->points_cap, ch->contours,
                                              ch->contours_len, sel);
    if (result != 0)
        return backup.restore(ch, result);
    ch->npoints = n;
    rws_char_selection(ch, 4);
    st = rws_char_update_header(ch, 0, 1);
    if (st)
        return backup.restore(ch, st);
    return ch->status = 0;
}

// Room is made before the edit, because change_point_label_at gets the arrays and their capacity
// but no record through which it could grow them. A failure at any step after the backup goes
// through restore.
int rwb_change_point_kind_at(RwsChar* ch, float x, float y)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (!ch->types || ch->npoints <= 0)
        return ch->status = 1;
    RecordBackup backup(ch);
    if (backup.status())
        return ch->status = backup.status();
    int st = rws_char_rebuild_contours(ch);
    if (st == 0)
        st = make_room(ch, ch->npoints + 1);  // implied points at most double them
    if (st)
        return backup.restore(ch, st);
    int n = ch->npoints;
    const int result = change_point_label_at(rws_char_outline_format(ch), &n, ch->types, ch->x,
                                             ch->y, ch->points_cap, ch->contours,
                                             ch->contours_len, x, y);
    if (result != 0)
        return backup.restore(ch, result);
    ch->npoints = n;
    st = rws_char_update_header(ch, 0, 1);
    if (st)
        return backup.restore(ch, st);
    return ch->status = 0;
}

// Unlike the other edits here it accepts a record without points and allocates the arrays itself.
int rwb_insert_point_on_outline(RwsChar* ch, float x, float y, int mode)
{
    if (!ch)
        return RWS_NO_CHAR;
    RecordBackup backup(ch);
    if (backup.status())
        return ch->status = backup.status();
    int st = rws_char_alloc(ch);
    if (st == 0)
        st = rws_char_rebuild_contours(ch);
    if (st == 0)
        st = make_room(ch, 4);
    if (st)
        return backup.restore(ch, st);
    // Local copies, because the routine takes the position by address; whatever it writes there
    // isn't passed on to the caller.
    float px = x, py = y;
    int n = ch->npoints;
    const int result = insert_point_on_outline(rws_char_outline_format(ch), &n, ch->types, ch->x,
                                               ch->y, ch->points_cap, ch->contours,
                                               ch->contours_len, &px, &py, mode);
    if (result != 0)
        return backup.restore(ch, result);
    ch->npoints = n;
    rws_char_selection(ch, 4);
    st = rws_char_update_header(ch, 0, 1);
    if (st)
        return backup.restore(ch, st);
    return ch->status = 0;
}

// Moves the point nearest to (x, y) onto that position. With snap, on a digitised outline, the
// position is first brought onto one of the two segments meeting at the point, so the point slides
// along the outline.
int rwb_shift_point(RwsChar* ch, float x, float y, int snap)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (!ch->types || ch->npoints <= 0)
        return ch->status = 1;
    const int format = rws_char_outline_format(ch);
    if (format != RWS_FORMAT_DIGITISED && format != RWS_FORMAT_CUBIC &&
        format != RWS_FORMAT_QUADRATIC)
        return ch->status = 1;
    RecordBackup backup(ch);
    if (backup.status())
        return ch->status = backup.status();
    int st = rws_char_rebuild_contours(ch);
    if (st)
        return backup.restore(ch, st);
    float dist;
    const int k = nearest_point(ch->npoints, ch->types, ch->x, ch->y, x, y, &dist);
    if (k < 0)
        return backup.restore(ch, 1);
    int f, l, c;
    if (find_point_contour(k, ch->contours, &f, &l, &c) != 0)
        return backup.restore(ch, 1);
    const bool closed = l > f && ch->x[f] == ch->x[l] && ch->y[f] == ch->y[l];
    int32_t* sel = rws_char_selection(ch, 3);
    if (!sel)
        return backup.restore(ch, RWS_NO_MEMORY);
    rws_char_set_selection_mode(ch, RWS_FLAG_SEL_POINTS);
    sel[k] = 1;
    // Both copies of a closed contour's start are marked so that they move by the same amount and
    // the contour stays closed.
    if (closed && k == f)
        sel[l] = 1;
    if (closed && k == l)
        sel[f] = 1;
    float tx = x, ty = y;
    if (snap && format == RWS_FORMAT_DIGITISED && l > f) {
        Tangents t(ch);
        if (!t.ok())
            return backup.restore(ch, RWS_NO_MEMORY);
        // The neighbours of the nearest point, across the start of a closed contour.
        int p = k - 1, q = k + 1;
        // The duplicate end is skipped, as it coincides with the start. For a closed contour with
        // f = 0 and l = 5, both k = 0 and k = 5 get the neighbours 4 and 1.
        if (k == f)
            p = closed ? l - 1 : -1;
        if (k == l)
            q = closed ? f + 1 : -1;
        float le, ex, ey, la, ax, ay, lb, bx, by;
        unit_vector(tx, ty, ch->x[k], ch->y[k], &le, &ex, &ey);
        int s;
        if (p < 0) {
            s = k;
        } else if (q < 0) {
            s = p;
        } else {
            unit_vector(tx, ty, ch->x[p], ch->y[p], &la, &ax, &ay);
            unit_vector(tx, ty, ch->x[q], ch->y[q], &lb, &bx, &by);
            // A target between the ends of a segment sees them in opposite directions, so the
            // smaller product marks the segment to use. With p (0,0), k (10,0), q (10,10) and
            // target (6,0), p gives -1 and q about 0.37, so the segment from p is taken.
            s = ax * ex + ay * ey < bx * ex + by * ey ? p : k;
        }
        // On a closed contour the segment after the last point is the one after the first; without
        // this, j would leave the contour.
        if (s == l)
            s = f;
        const int j = s + 1;
        const int16_t* kinds = ch->types;
        const float cx = t.a[3][s], cy = t.a[4][s];
        bool foot = true;
        if (kinds[s] == 14 || kinds[j] == 14) {
            float etx, ety;
            if (kinds[j] == 14) {
                etx = t.a[0][j];
                ety = t.a[1][j];
            } else {
                vdx_end_tangent(kinds, t.a[0], t.a[1], t.a[2], j, &etx, &ety);
            }
            const int r = vdx_snap_on_arcs(ch->x[s], ch->y[s], t.a[0][s], t.a[1][s], ch->x[j],
                                           ch->y[j], etx, ety, cx, cy, &tx, &ty);
            if (r == 1)  // the position lies on neither arc: ambiguous
                return backup.restore(ch, 1);
            // A result of 2 falls back to the straight segment; otherwise tx and ty are used as
            // vdx_snap_on_arcs left them.
            foot = r == 2;
        }
        if (foot) {
            // Perpendicular foot on the line through s along (cx, cy). With s at (0,0), direction
            // (1,0) and target (6,3), along is 6 and the target becomes (6,0).
            const float along = (tx - ch->x[s]) * cx + (ty - ch->y[s]) * cy;
            tx = ch->x[s] + along * cx;
            ty = ch->y[s] + along * cy;
        }
    }
    // The shift is measured from the point itself, so the marked points land on the target
    // whatever the distance of the original hit.
    const int result =
        move_selected_points(format, ch->npoints, ch->types, ch->x, ch->y, ch->points_cap,
                             tx - ch->x[k], ty - ch->y[k], ch->contours, ch->contours_len, sel);
    if (result != 0)
        return backup.restore(ch, result);
    st = rws_char_update_header(ch, 0, 1);
    if (st)
        return backup.restore(ch, st);
    return ch->status = 0;
}
