// Point edits at a position and of a selection.
#include "outline/editing/point_editing.h"

#include "outline/editing/editing_internal.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

using editing_detail::Work;

namespace {

int rebuild(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
            int khead_cap)
{
    int status = 0;
    fkhvdx(labels, x, y, n, khead, khead_cap, &status);
    return status;
}

int change_vdx(int n, int16_t* labels, float* x, float* y, const int16_t* khead, float px,
               float py)
{
    float dist;
    int k = nearest_point(n, labels, x, y, px, py, &dist);
    if (k < 0)
        return 1;
    int first, last, c;
    if (find_point_contour(k, khead, &first, &last, &c) != 0)
        return 1;
    // A contour's start carries label 12, which the switch leaves alone, so the label that cycles
    // is the one at the last index.
    if (k == first && last > first)
        k = last;
    switch (labels[k]) {
    case 13:
        labels[k] = 14;
        break;
    case 14:
        labels[k] = 15;
        break;
    case 15:
        labels[k] = 13;
        break;
    default:
        break;
    }
    // find_point_contour gives indices from 0 and move_start_point_ext takes them from 1.
    move_start_point_ext(first + 1, last + 1, labels, x, y);
    return 0;
}

int change_be(int n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
              float px, float py)
{
    float t = 0.0f;
    // These starting values read as "no section found" if the search leaves them untouched.
    int s = -1, flag = 1;
    nearest_outline_position_be(n, labels, x, y, px, py, &t, &s, &flag);
    // A curved section occupies s to s + 3: its start, two control points and its end. The bound
    // on s + 3 keeps the reads below inside the arrays.
    if (flag == 0 && s >= 0 && s + 3 < n && labels[s + 1] == 14) {
        float l1, l2, ux, uy;
        // Only the two lengths matter here; the unit vectors are overwritten and not read. A zero
        // length means that a control point coincides with its own end of the section.
        unit_vector_2(x[s], y[s], x[s + 1], y[s + 1], &l1, &ux, &uy);
        unit_vector_2(x[s + 3], y[s + 3], x[s + 2], y[s + 2], &l2, &ux, &uy);
        int first, last, c;
        if ((l1 == 0.0f || l2 == 0.0f) && find_point_contour(s, khead, &first, &last, &c) == 0)
            fix_degenerate_section(s, first, last, labels, x, y);
    }
    float dist;
    // The nearest point is looked up after the repair, because the repair can change the
    // coordinates the search compares.
    const int k = nearest_point(n, labels, x, y, px, py, &dist);
    if (k < 0)
        return 1;
    toggle_be_point_label(labels, x, y, khead, k, 1);
    rebuild(labels, x, y, n, khead, khead_cap);
    return 0;
}

int change_qq(int* n, int16_t* labels, float* x, float* y, int capacity, int16_t* khead,
              int khead_cap, float px, float py)
{
    // This has to run while khead still matches the arrays; the insertion below shifts the indices
    // that khead holds.
    move_start_points(khead, labels, x, y);
    // The count is worked on in a copy, so a failed insertion leaves *n as it was.
    int m = *n;
    if (insert_implied_points(&m, labels, x, y, capacity) != 0)
        return 1;
    *n = m;
    // find_point_contour below reads khead, which must first describe the longer arrays.
    if (rebuild(labels, x, y, m, khead, khead_cap) != 0)
        return 1;
    float t = 0.0f;
    int s = -1, flag = 1;
    nearest_outline_position_qq(m, labels, x, y, px, py, &t, &s, &flag);
    if (flag != 0 || s < 0)
        return 1;
    int first, last, c;
    if (find_point_contour(s, khead, &first, &last, &c) != 0)
        return 1;
    const int b = nextind(first, last, 1, s);
    // With the implied points made explicit, a curved section has a single control point between
    // its ends, so dropping b makes it straight. Label 0 marks a point for removal, and
    // compact_points closes the gap and lowers m.
    if (labels[b] == 14) {
        labels[b] = 0;
        compact_points(&m, labels, x, y);
    } else {
        float d, ux, uy, fx, fy;
        int position;
        project_point_on_segment(px, py, x[s], y[s], x[b], y[b], &d, &ux, &uy, &fx, &fy,
                                 &position);
        // A foot that falls outside the section adds nothing, and the call still returns 0.
        if (position == 0) {
            if (m + 1 > capacity)
                return 1;
            // The tail moves up by one to free slot b: with m = 10 and b = 4, the six points 4..9
            // go to 5..10.
            move_points(labels, x, y, b, m - b, b + 1);
            labels[b] = 14;
            x[b] = fx;
            y[b] = fy;
            ++m;
        }
    }
    *n = m;
    rebuild(labels, x, y, m, khead, khead_cap);
    return 0;
}

// Works in two passes. The first only sets labels to 0, because the ranges in khead refer to the
// old positions and would be wrong after any compaction. Then the arrays are compacted once, khead
// is rebuilt, and the second pass moves the start points using the new ranges.
int remove_vdx(int* n, int16_t* labels, float* x, float* y, int16_t* khead, int khead_cap,
               const int32_t* selection)
{
    int contours, points;
    get_contour_count(khead, &contours, &points);
    for (int c = 1; c <= contours; ++c) {
        int sense, depth, first, last, status;
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &status) != 0)
            break;
        // vdx4poi counts contours and points from 1; the arrays are indexed from 0.
        const int f = first - 1, l = last - 1;
        if (l < f || l >= *n)
            continue;
        const bool closed = l > f && x[f] == x[l] && y[f] == y[l];
        bool start_deleted = false;
        int first_kept = -1, last_kept = -1;
        for (int i = f; i <= l; ++i) {
            if (selection[i]) {
                // Clearing first_kept as well as start_deleted keeps the takeover below from
                // bringing a start back into a contour that is being removed whole.
                if (l - f <= 1) {
                    labels[f] = 0;
                    labels[l] = 0;
                    start_deleted = false;
                    first_kept = -1;
                    break;
                }
                // In a closed contour the start and the closing point are one place, so deleting
                // either clears both labels. The branch for label 12 covers the start and the
                // other branch covers the closing point.
                if (labels[i] == 12) {
                    labels[i] = 0;
                    if (closed)
                        labels[l] = 0;
                    start_deleted = true;
                } else {
                    labels[i] = 0;
                    if (closed && i == l) {
                        labels[f] = 0;
                        start_deleted = true;
                    }
                }
            } else if (labels[i] != 0) {
                // The label test leaves out a closing point that was already cleared together with
                // its start, although it is not selected itself.
                if (first_kept < 0)
                    first_kept = i;
                last_kept = i;
            }
        }
        if (start_deleted && first_kept >= 0) {
            // Slot f is reused as a copy of the last kept point, which then serves as the closing
            // point. Deleting A from A B C D A clears slots 0 and 4, puts D into slot 0 and leaves
            // D B C D after compaction, closed again.
            if (closed) {
                labels[f] = 12;
                x[f] = x[last_kept];
                y[f] = y[last_kept];
            } else {
                labels[first_kept] = 12;
            }
        }
    }
    compact_points(n, labels, x, y);
    const int st = rebuild(labels, x, y, *n, khead, khead_cap);
    int nc, np;
    get_contour_count(khead, &nc, &np);
    for (int c = 1; c <= nc; ++c) {
        int sense, depth, first, last, status;
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &status) != 0)
            break;
        // first and last already count from 1 here, so they are passed on unchanged.
        move_start_point_ext(first, last, labels, x, y);
    }
    return st == 0 ? 0 : 1;
}

}  // namespace

int change_point_label_at(int format, int* n, int16_t* labels, float* x, float* y, int capacity,
                          int16_t* khead, int khead_cap, float px, float py)
{
    if (*n <= 0)
        return 1;
    switch (format) {
    case 1:
        return change_vdx(*n, labels, x, y, khead, px, py);
    case 2:
        return change_be(*n, labels, x, y, khead, khead_cap, px, py);
    case 4:
        return change_qq(n, labels, x, y, capacity, khead, khead_cap, px, py);
    default:
        return 1;
    }
}

int remove_selected_points(int format, int* n, int16_t* labels, float* x, float* y,
                           int capacity, int16_t* khead, int khead_cap, int32_t* selection)
{
    int status = 1;
    if (format == 1) {
        status = remove_vdx(n, labels, x, y, khead, khead_cap, selection);
    } else if (format == 2 || format == 4) {
        // The factor is a long long so that doubling a large count cannot overflow an int, and an
        // empty outline still gets room for two entries.
        const long long room = 2LL * (*n > 0 ? *n : 1);
        Work<int16_t> wl(room);
        Work<float> wx(room), wy(room);
        if (wl && wx && wy) {
            // *n keeps its old value until the result is known to be good, so a failure leaves the
            // count matching the arrays.
            int m = *n;
            int st;
            if (format == 2) {
                st = be_delete_marked_points(1, &m, labels, x, y, khead, khead_cap, selection,
                                             wl.get(), wx.get(), wy.get());
            } else {
                const int cap = static_cast<int>(room < capacity ? room : capacity);
                st = qqdelpoints(1, &m, labels, x, y, cap, khead, khead_cap, selection, wl.get(),
                                 wx.get(), wy.get());
            }
            // The work arrays can hold more points than the caller's arrays, so the count is
            // checked against capacity before copying back.
            if (st == 0 && m >= 0 && m <= capacity) {
                copy_points(m, wl.get(), wx.get(), wy.get(), n, labels, x, y);
                status = 0;
            }
        }
    }
    // Runs after failures too. For digitised outlines it also takes in the start points that
    // remove_vdx moved after its own rebuild.
    rebuild(labels, x, y, *n, khead, khead_cap);
    return status;
}
