// Point deletion in quadratic outlines.
#include "outline/geometry/qq_point_deletion.h"

#include "outline/geometry/contour_header.h"
#include "outline/geometry/implied_points.h"
#include "outline/geometry/intersections.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_arrays.h"
#include "outline/geometry/point_navigation.h"
#include "outline/geometry/quadratic_sections.h"

#include <cstring>

// Works in stages: copy the outline, make implied points explicit, set the labels of deleted
// points to 0, squeeze those out, drop the implied points again, and rebuild the header. Indices
// stay fixed until the squeeze, so the marks and contour ranges remain usable during the repairs.
int qqdelpoints(int mode, int* n, const int16_t* labels, const float* x, const float* y,
                int capacity, int16_t* khead, int khead_len, int32_t* marks, int16_t* out_labels,
                float* out_x, float* out_y)
{
    const int count = *n;
    if (count < 0 || capacity < count)
        return 2;
    int m = count;
    if (count > 0) {
        // memmove allows the work arrays to overlap the input.
        std::memmove(out_labels, labels, static_cast<size_t>(count) * sizeof(int16_t));
        std::memmove(out_x, x, static_cast<size_t>(count) * sizeof(float));
        std::memmove(out_y, y, static_cast<size_t>(count) * sizeof(float));
    }
    int added = 0;
    // With on-curve points written out, the repairs can read each section's end points directly
    // from the neighbours.
    const int st = insert_implied_points_outline(khead, khead_len, &m, out_labels, out_x, out_y,
                                                 marks, capacity, &added);
    if (st == 2)
        return 2;
    int16_t* k = out_labels;
    float* px = out_x;
    float* py = out_y;
    int contours, points;
    get_contour_count(khead, &contours, &points);
    for (int c = 0; c < contours; ++c) {
        int sense, depth, first, last;
        if (get_contour_range0(khead, c, &sense, &depth, &first, &last) != 0)
            break;
        if (last < first || last >= m)
            continue;
        const bool closed = last > first && px[first] == px[last] && py[first] == py[last];
        // Start and closing point are one place, so a mark on either has to count for both.
        if (closed) {
            if (marks[first])
                marks[last] = 1;
            if (marks[last])
                marks[first] = 1;
        }
        // The closing point is not visited by itself; it is dealt with along with the start.
        const int end = closed ? last - 1 : last;
        bool restart = false;
        auto del = [&](int i) { k[i] = 0; };
        // The legs are the lines a-b and c2-d, and their meeting point is written to target.
        auto meet = [&](int a, int b, int c2, int d, int target) {
            float ix, iy;
            int status = 1;
            line_intersection_default(px[a], py[a], px[b], py[b], 0.0f, 0.0f, px[c2], py[c2],
                                      px[d], py[d], &ix, &iy, &status);
            // Parallel or degenerate legs: the merged control point goes midway between the two
            // control points it replaces.
            if (status != 0) {
                ix = (px[b] + px[c2]) / 2.0f;
                iy = (py[b] + py[c2]) / 2.0f;
            }
            px[target] = ix;
            py[target] = iy;
        };
        int i = first;
        while (i <= end) {
            if (!marks[i]) {
                ++i;
                continue;
            }
            const int next = nextind(first, last, 1, i);
            const int next2 = nextind(first, last, 1, next);
            const int prev = nextind(first, last, -1, i);
            const int prev2 = nextind(first, last, -1, prev);
            // A merge relies on two points on each side, so none of them may be due for deletion.
            const bool quiet = !marks[prev2] && !marks[prev] && !marks[next] && !marks[next2];
            const int16_t ki = k[i];
            if (last - first <= 1) {
                del(first);
                del(last);
                break;
            }
            // The merged control point replaces prev, and next2 becomes the new start. In a closed
            // contour 0..4 with control points 1 and 3, deleting 0 leaves 2 as start, 3 as control
            // point and 4 moved onto 2.
            if (ki == 12 && closed && k[next] == 14 && k[prev] == 14 && quiet) {
                meet(prev2, prev, next, next2, prev);
                del(i);
                del(next);
                k[next2] = 12;
                px[last] = px[next2];
                py[last] = py[next2];
                // Point i + 1 is gone and i + 2 is known to be unmarked, so both can be passed
                // over.
                i += 3;
                continue;
            }
            if (ki == 12) {
                del(i);
                if (closed)
                    del(last);
                // The contour has lost its 12; a new start is chosen after the walk, when the
                // survivors are known.
                restart = true;
                if (k[next] == 14)
                    del(next);
                if (k[prev] == 14)
                    del(prev);
            } else if ((ki == 13 || ki == 15) && k[next] == 14 && k[prev] == 14 && quiet) {
                // The deleted point's own slot takes the merged control point, hence its new label
                // 14.
                meet(prev2, prev, next, next2, i);
                k[i] = 14;
                del(next);
                if (closed)
                    del(prev);
                i += 3;
                continue;
            } else if ((ki == 13 || ki == 15) && (k[next] + k[prev] == 27 || k[next] + k[prev] == 29) &&
                       !marks[next] && !marks[prev]) {
                // Such sums arise from one control point beside a corner (14 + 13) or tangent
                // point (14 + 15). The control point stays: in 13, 13, 14, 13, deleting the second
                // point leaves the section 13, 14, 13.
                del(i);
            } else if (ki == 13 || ki == 15) {
                del(i);
                if (k[next] == 14)
                    del(next);
                if (k[prev] == 14)
                    del(prev);
            } else if (ki == 14) {
                // Without its control point the section becomes a straight line between its end
                // points.
                del(i);
            }
            ++i;
        }
        int first_alive = -1, last_alive = -1;
        for (int j = first; j <= end; ++j)
            if (k[j] != 0) {
                if (first_alive < 0)
                    first_alive = j;
                last_alive = j;
            }
        // In a closed contour the first slot is reused at the last survivor's place, which closes
        // the contour again. If 2, 3 and 5 survive of 0..6, the result is 0, 2, 3, 5 with 0 lying
        // on 5.
        if (restart && first_alive >= 0) {
            if (closed) {
                k[first] = 12;
                px[first] = px[last_alive];
                py[first] = py[last_alive];
            } else {
                k[first_alive] = 12;
            }
        }
    }
    compact_points(&m, k, px, py);
    if (added > 0)
        remove_implied_points(&m, k, px, py);
    int status = 0;
    // Compacting shifted the points, so the old ranges no longer hold and the header has to be
    // rebuilt before the contours are read again.
    fkhvdx(k, px, py, m, khead, khead_len, &status);
    int nc, np;
    get_contour_count(khead, &nc, &np);
    // Contours count from 1 for vdx4poi, but from 0 in the loop above.
    for (int c = 1; c <= nc; ++c) {
        int sense, depth, f, l, s;
        if (vdx4poi(khead, c, &sense, &depth, &f, &l, &s) != 0)
            break;
        move_start_point(f, l, k, px, py);
    }
    *n = m;
    return 0;
}
