/*
 * Lowers the number of cubic sections in a closed contour: sections are cut at their inner x and y
 * extremes, then runs of sections on both sides of the cuts are fitted with single ones. The main
 * routine splits first, walks both ways from the collected cuts, turns the walks into ranges that
 * don't overlap and only then rewrites points. The contour header must be rebuilt whenever points
 * are added or dropped, since the span is read from it. The last two routines test and carry out
 * the removal of one joint.
 */
#include "outline/fitting/section_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outline/fitting/be_point_deletion.h"
#include "outline/geometry/geometry.h"
#include "outline/fitting/cubic_pair_fitting.h"

namespace {

// Ten degrees with pi taken as 3.14159.
const float kTenDegrees = 0.17453277777777776f;

// A run of whole sections between two on-curve points, three indices per section: 6..15 holds
// three.
struct Range {
    int32_t from;
    int32_t to;
};

// Among equal starts the longer run comes first; the overlap trimming relies on this order.
bool range_desc(const Range& a, const Range& b)
{
    if (a.from != b.from)
        return a.from > b.from;
    return a.to > b.to;
}

// The section starting at s; the closing point stands for the start.
int section_start(int s, int first, int last) { return s == last ? first : s; }

}  // namespace

int compare_int_desc(const void* a, const void* b)
{
    // Comparing instead of subtracting keeps the order right for values so far apart that their
    // difference overflows.
    int32_t va = *static_cast<const int32_t*>(a), vb = *static_cast<const int32_t*>(b);
    return va > vb ? -1 : (va < vb ? 1 : 0);
}

int start_at_non_smooth_point(int16_t* labels, float* x, float* y, int first, int last)
{
    if (labels[nextind(first, last, 1, first)] != 14 || labels[nextind(first, last, -1, last)] != 14)
        return 0;
    float in, out;
    if (std::fabs(point_tangent_angles(labels, x, y, first, &in, &out, first, last)) > kTenDegrees)
        return 0;
    for (int i = first + 1; i <= last - 1; ++i) {
        if (labels[i] == 14)
            continue;
        // A point not followed by a control point starts a line and qualifies whatever its angle.
        if (labels[i + 1] != 14 ||
            std::fabs(point_tangent_angles(labels, x, y, i, &in, &out, first, last)) > kTenDegrees) {
            set_start_point(labels, x, y, i, first, last);
            return 1;
        }
    }
    return -1;
}

int split_section_insert(int* n, int16_t* labels, float* x, float* y, int capacity, int* last,
                         int k, float t)
{
    if (k < 0 || k + 3 >= *n)
        return 1;
    if (*n + 3 > capacity)
        return 17;
    float ox[5], oy[5];
    bezier_split(x + k, y + k, t, ox, oy);
    // The tail must move before the five new points are written, or they would overwrite it. With
    // k = 0 and 7 points, points 3..6 go to 6..9, the new ones fill 1..5 and the count becomes 10.
    move_points(labels, x, y, k + 3, *n - (k + 3), k + 6);
    static const int16_t kinds[5] = {14, 14, 13, 14, 14};
    for (int j = 0; j < 5; ++j) {
        labels[k + 1 + j] = kinds[j];
        x[k + 1 + j] = ox[j];
        y[k + 1 + j] = oy[j];
    }
    *n += 3;
    *last += 3;
    return 0;
}

int merge_run_backward(const int16_t* labels, const float* x, const float* y, int first,
                       int last, int c, float tol)
{
    if (c == first)
        c = last;
    int ref = bezier_turn_sign(x + section_start(c, first, last), y + section_start(c, first, last));
    int result = c;
    for (int i = 0; i < 10; ++i) {
        int p = nextind(first, last, -1, result);
        if (labels[p] != 14)
            break;
        int s = nextind(first, last, -1, nextind(first, last, -1, p));
        int a = section_start(s, first, last);
        int flag;
        float t;
        bezier_inflections(x, y, a + 1, &flag, &t);
        if (flag || bezier_turn_sign(x + a, y + a) != ref)
            break;
        // The section next to c is taken without a fit. From the second on, the i + 1 sections
        // from a to c must fit one section within tol; for i = 1 these are points a..a+6.
        if (i >= 1) {
            float sx[4], sy[4], err;
            if (mergenbe(i + 1, x + a, y + a, sx, sy, &err) != 0 || err > tol)
                break;
        }
        result = s;
        // The walk has come back to the contour's start. It ends there, because a range has to be
        // one block of rising indices.
        if (s == last) {
            result = first;
            break;
        }
        // The section that begins at the extreme still counts, but the run must not cross it.
        if (extreme_point_kind(labels, x, y, s, first, last) != 0)
            break;
    }
    return result;
}

int merge_run_forward(const int16_t* labels, const float* x, const float* y, int first, int last,
                      int c, float tol)
{
    int ref = bezier_turn_sign(x + section_start(c, first, last), y + section_start(c, first, last));
    int result = c;
    for (int i = 0; i < 10; ++i) {
        int q = nextind(first, last, 1, result);
        if (labels[q] != 14)
            break;
        int a = section_start(result, first, last);
        int flag;
        float t;
        bezier_inflections(x, y, a + 1, &flag, &t);
        if (flag)
            break;
        int g = nextind(first, last, 1, nextind(first, last, 1, q));
        // The section beyond g is examined one step ahead: the walk goes on only if its control
        // points lie before the closing point and it bends like the reference.
        if (g + 2 < last && labels[g + 1] == 14 && bezier_turn_sign(x + g, y + g) == ref) {
            if (i >= 1) {
                int from = section_start(c, first, last);
                float sx[4], sy[4], err;
                if (mergenbe(i + 1, x + from, y + from, sx, sy, &err) != 0 || err > tol)
                    break;
            }
            result = g;
            if (g == last || extreme_point_kind(labels, x, y, g, first, last) != 0)
                break;
        } else {
            result = g;
            break;
        }
    }
    return result;
}

int merge_sections_between_extremes(int* n, int16_t* labels, float* x, float* y, int capacity,
                                    int c, int16_t* khead, int khead_cap, float tol, int* status)
{
    *status = 0;
    if (tol < 5)
        tol = 5;
    int first, last;
    if (get_contour_span0(khead, c, &first, &last) != 0 || last >= *n || last - first < 1) {
        *status = 1;
        return *status;
    }
    if (x[first] != x[last] || y[first] != y[last]) {
        *status = 1;
        return *status;
    }
    int r = start_at_non_smooth_point(labels, x, y, first, last);

    // Split the sections at their inner extremes.
    std::vector<int32_t> junctions;
    // A split shifts the points and may move the start, so the scan begins again with the span
    // from the new header. It comes to an end because a split puts the extreme on a section end,
    // where the distance test rejects it.
    for (bool split = true; split;) {
        split = false;
        get_contour_span0(khead, c, &first, &last);
        for (int k = first; k <= last - 3; ++k) {
            if (labels[k + 1] != 14 || labels[k + 2] != 14)
                continue;
            float t = 0, ex, ey, d0, d3;
            int found = 0;
            for (int axis = 0; axis < 2 && !split; ++axis) {
                if (axis == 0)
                    bezier_x_extremum(x + k, y + k, &t, &ex, &ey, &found);
                else
                    bezier_y_extremum(x + k, y + k, &t, &ex, &ey, &found);
                if (!found)
                    continue;
                // An extreme closer than 10 units to either end is left alone, which avoids tiny
                // sections.
                point_distance(ex, ey, x[k], y[k], &d0);
                point_distance(ex, ey, x[k + 3], y[k + 3], &d3);
                if (d0 < 10 || d3 < 10)
                    continue;
                if (split_section_insert(n, labels, x, y, capacity, &last, k, t) != 0) {
                    *status = 17;
                    make_khead_from_labels(labels, *n, khead, khead_cap);
                    return *status;
                }
                split = true;
            }
            if (!split)
                continue;
            // Junctions behind the split point moved up with the points.
            for (int32_t& j : junctions)
                if (j > k)
                    j += 3;
            // r is -1 only until the first split, whose point then becomes the start. No junction
            // has been stored by then, so rotating the points can't make a stored index stale.
            if (r == -1) {
                set_start_point(labels, x, y, k + 3, first, last);
                junctions.push_back(first);
                r = 0;
            } else {
                junctions.push_back(k + 3);
            }
            int st = make_khead_from_labels(labels, *n, khead, khead_cap);
            if (st != 0) {
                *status = st;
                return *status;
            }
            break;
        }
    }
    get_contour_span0(khead, c, &first, &last);

    // The runs around each junction that may become one section.
    std::vector<Range> ranges;
    for (int32_t j : junctions) {
        // A junction at the start stands for both ends of the contour: the backward walk leaves
        // from last, the forward walk from first.
        int back = merge_run_backward(labels, x, y, first, last, j == first ? last : j, tol);
        int fwd = merge_run_forward(labels, x, y, first, last, j == last ? first : j, tol);
        ranges.push_back({back, j == first ? last : j});
        ranges.push_back({j == last ? first : j, fwd});
    }
    std::sort(ranges.begin(), ranges.end(), range_desc);
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                [](const Range& g) { return g.to - g.from <= 3; }),
                 ranges.end());
    size_t prev = 0;
    for (size_t i = 1; i < ranges.size();) {
        Range& cur = ranges[i];
        const Range& p = ranges[prev];
        // Starts never rise along the list, so an overlap means this run reaches past the start of
        // the kept one before it. After 12..21, a run 6..18 is cut to 6..12, while 9..18 shrinks
        // to 9..12, a single section with nothing to merge, and is removed.
        if (p.from < cur.to) {
            if (cur.from == p.from && p.to >= cur.to) {
                ranges.erase(ranges.begin() + static_cast<long>(i));
                continue;
            }
            cur.to = p.from;
            if (cur.to - cur.from <= 3) {
                ranges.erase(ranges.begin() + static_cast<long>(i));
                continue;
            }
        }
        prev = i;
        ++i;
    }
    std::sort(ranges.begin(), ranges.end(), range_desc);

    // Points are only relabelled in this loop and dropped afterwards, so the indices of the
    // remaining ranges stay valid.
    for (const Range& g : ranges) {
        float sx[4], sy[4], err;
        int st = mergenbe((g.to - g.from) / 3, x + g.from, y + g.from, sx, sy, &err);
        if (st != 0) {
            outline_message("       unexpected bad status %d \n", st);
            continue;
        }
        // For a run 6..15, points 9..14 get label 0 and points 7 and 8 take the fitted control
        // points, so that 6, 7, 8 and 15 form the new section.
        for (int i = g.from + 3; i <= g.to - 1; ++i)
            labels[i] = 0;
        for (int k = 1; k <= 2; ++k) {
            labels[g.from + k] = 14;
            x[g.from + k] = sx[k];
            y[g.from + k] = sy[k];
        }
    }
    compact_points(n, labels, x, y);
    int st = make_khead_from_labels(labels, *n, khead, khead_cap);
    if (st != 0)
        *status = st;
    return *status;
}

int merge_pair_test(const int16_t* labels, const float* x, const float* y, int i, int first,
                    int last, float tol, float* deviation)
{
    *deviation = 0;
    int b1 = nextind(first, last, -1, i), b2 = nextind(first, last, -1, b1);
    int a1 = nextind(first, last, 1, i), a2 = nextind(first, last, 1, a1);
    if (labels[b1] != 14 || labels[b2] != 14 || labels[a1] != 14 || labels[a2] != 14)
        return 0;
    // Near the contour's start the seven points wrap round and are not consecutive, so they are
    // copied into order for the fit.
    const int idx[7] = {nextind(first, last, -1, b2), b2, b1, i, a1, a2,
                        nextind(first, last, 1, a2)};
    float px[7], py[7];
    for (int k = 0; k < 7; ++k) {
        px[k] = x[idx[k]];
        py[k] = y[idx[k]];
    }
    float sx[4], sy[4], err;
    if (mergenbe(2, px, py, sx, sy, &err) != 0)
        return 0;
    int which;
    float t;
    // The decision rests on this deviation from the two old sections, not on the fit's own err.
    section_pair_deviation(px, py, sx, sy, &which, &t, deviation);
    return *deviation <= tol ? 1 : 0;
}

int remove_point_refit(int* n, int16_t* labels, float* x, float* y, int i, int16_t* khead,
                       int khead_cap, int first, int last)
{
    int count = *n;
    if (i < 0 || i >= count)
        return 0;
    std::vector<int32_t> marks(static_cast<size_t>(count), 0);
    std::vector<int16_t> ol(static_cast<size_t>(count));
    std::vector<float> ox(static_cast<size_t>(count)), oy(static_cast<size_t>(count));
    marks[i] = 1;
    // Start and closing point are one point stored twice; dropping a single copy would open the
    // contour.
    if (i == first && last < count)
        marks[last] = 1;
    else if (i == last && first >= 0)
        marks[first] = 1;
    be_delete_marked_points(1, &count, labels, x, y, khead, khead_cap, marks.data(), ol.data(),
                            ox.data(), oy.data());
    for (int k = 0; k < count; ++k) {
        labels[k] = ol[k];
        x[k] = ox[k];
        y[k] = oy[k];
    }
    *n = count;
    return 0;
}
