// Distances to guidelines, snapping of points and the intersection table.
#include "outline/guidelines/guidelines.h"

#include "outline/geometry/geometry.h"

#include <cmath>
#include <cstdlib>

namespace {

// Finds how far a point lies from horizontal, vertical, diagonal and parabolic guidelines and
// moves it onto the nearest one that the adjust mode lets it reach. Snapping runs from
// guideline_adjust_point through guideline_snap_point, which tries each guideline of a wanted kind
// with guideline_distance and keeps the smallest result that is not negative. Adjust mode 4 works
// in two steps instead: guideline_points_new first collects the crossings in a table, and
// guideline_adjust_point then looks up the nearest stored point. Both paths may work on a
// temporary copy of the record that also holds the fixed heights, so the caller's record is not
// changed.
constexpr float kReach = 20000.f;  // beyond any glyph

// The second point of a diagonal guideline, 20000 units along it in x (flat
// lines) or in y (steep lines).
void diagonal_second_point(const guideline_item* item, float* qx, float* qy)
{
    // The larger of cosine and sine becomes the divisor, so a vertical or horizontal line never
    // divides by a value near zero. At 30 degrees the second point is 20000 to the right and about
    // 11547 up. The point always lies towards growing x or growing y, so at 180 degrees it lies
    // opposite to the stored angle.
    const float c = static_cast<float>(std::cos(item->diagonal.angle));
    const float s = static_cast<float>(std::sin(item->diagonal.angle));
    if (std::fabs(c) > 0.7071067f) {
        *qx = item->diagonal.x + kReach;
        *qy = item->diagonal.y + kReach * s / c;
    } else {
        *qx = item->diagonal.x + kReach * c / s;
        *qy = item->diagonal.y + kReach;
    }
}

// The record with its fixed heights added as horizontal guidelines, when the
// parameters ask for them: a copy that the caller frees, else null.
ZaqGuidelines* with_hlines(const ZaqGuidelines* g, const ZaqGlAdjustParam* p, bool* failed)
{
    *failed = false;
    // Null with failed still false means that no copy is needed and the caller goes on with its
    // own record; only failed tells this from running out of memory.
    if (!g || !p || !p->use_hlines)
        return nullptr;
    ZaqGuidelines* copy = guideline_param_dup(g);
    if (!copy) {
        *failed = true;
        return nullptr;
    }
    for (int k = 0; k < 8; ++k) {
        // A height equal to a listed horizontal guideline is not added twice, and guideline_add
        // reports success for it too. The new items come after the record's own, whose indices
        // stay the same.
        if (g->hline[k] != kGuidelineUnset &&
            guideline_add_horizontal(copy, static_cast<float>(g->hline[k])) != 0) {
            guideline_param_dup_free(copy);
            *failed = true;
            return nullptr;
        }
    }
    return copy;
}

} // namespace

// Projects the point onto the line through the stored base point and a second point far along it.
// The sign of the result and the direction belong together: guideline_distance needs both to work
// out a horizontal or vertical move.
float diagonal_distance(const guideline_item* item, float px, float py, float* ux, float* uy,
                        float* fx, float* fy)
{
    float qx, qy;
    diagonal_second_point(item, &qx, &qy);
    float d = 0.f, vx = 0.f, vy = 0.f, gx = 0.f, gy = 0.f;
    int pos = 0;
    // The outputs are collected in locals first because the caller may pass null for those it does
    // not want.
    project_point_on_segment(px, py, item->diagonal.x, item->diagonal.y, qx, qy, &d, &vx, &vy,
                             &gx, &gy, &pos);
    if (ux)
        *ux = vx;
    if (uy)
        *uy = vy;
    if (fx)
        *fx = gx;
    if (fy)
        *fy = gy;
    return d;
}

// Samples the curve in steps of 0.05 in t, keeps the sample with the smallest squared distance and
// then measures the point against a chord at that sample. The range goes well beyond 0 to 1, so
// the guideline also acts past its two end points.
float parabola_nearest_point(const guideline_item* item, float px, float py, float* nx,
                             float* ny)
{
    const auto& q = item->parabolic;
    float cx = 0.f, cy = 0.f;
    // The control point is not stored but found here as the meeting point of the end tangents;
    // without one there is no curve to sample. This call takes the x component of a direction
    // first, unlike the record and the crossing functions.
    if (intersect_lines_pd(q.x0, q.y0, q.dx0, q.dy0, q.x1, q.y1, q.dx1, q.dy1, &cx, &cy) != 0)
        return -1.f;
    float t = -3.05f;
    float sx = 0.f, sy = 0.f, prev_x = 0.f, prev_y = 0.f;
    qbezier_point_v(q.x0, q.y0, q.x1, q.y1, cx, cy, t, &sx, &sy);
    float best = (sx - px) * (sx - px) + (sy - py) * (sy - py);
    float bx = sx, by = sy;
    bool first_best = true;
    float before_x = sx, before_y = sy, after_x = sx, after_y = sy;
    while (!(t > 4.f)) {
        prev_x = sx;
        prev_y = sy;
        t += 0.05f;
        qbezier_point_v(q.x0, q.y0, q.x1, q.y1, cx, cy, t, &sx, &sy);
        if (first_best) {
            // The first sample has no predecessor: its chord is the one to
            // the second sample.
            after_x = sx;
            after_y = sy;
        }
        const float d = (sx - px) * (sx - px) + (sy - py) * (sy - py);
        // The strict comparison keeps the earlier of two equally near samples.
        if (d < best) {
            best = d;
            bx = sx;
            by = sy;
            before_x = prev_x;
            before_y = prev_y;
            first_best = false;
        }
    }
    if (first_best) {
        before_x = after_x;
        before_y = after_y;
    }
    float dist = 0.f, ux = 0.f, uy = 0.f, fx = 0.f, fy = 0.f;
    int pos = 0;
    project_point_on_segment(px, py, bx, by, before_x, before_y, &dist, &ux, &uy, &fx, &fy, &pos);
    *nx = fx;
    *ny = fy;
    // The projection gives a signed distance, but callers read a negative result as unreachable,
    // so the sign is dropped.
    return std::fabs(dist);
}

// The answer depends on the kind and on the movement allowed. For a horizontal guideline at 700
// and the point (50, 690), modes 2 and 3 give 10 and the point (50, 700), while mode 1 gives -1
// because a sideways move never changes y. With a result of -1 the reached point stays (0, 0) and
// must not be used.
float guideline_distance(const guideline_item* item, float px, float py, int move_mode,
                         float* nx, float* ny)
{
    *nx = 0.f;
    *ny = 0.f;
    if (!item)
        return -1.f;
    switch (item->kind) {
    case GUIDELINE_HORIZONTAL:
        if (move_mode != 2 && move_mode != 3)
            return -1.f;
        *nx = px;
        *ny = item->value;
        return std::fabs(py - item->value);
    case GUIDELINE_VERTICAL:
        if (move_mode != 1 && move_mode != 3)
            return -1.f;
        *nx = item->value;
        *ny = py;
        return std::fabs(px - item->value);
    case GUIDELINE_DIAGONAL: {
        float ux = 0.f, uy = 0.f, fx = 0.f, fy = 0.f;
        const float d = diagonal_distance(item, px, py, &ux, &uy, &fx, &fy);
        // Dividing the perpendicular distance by a direction component turns it into travel along
        // one axis, with d counted positive to the left of the direction. For a 45 degree line
        // through the origin and the point (0, 10), d is about 7.07 and uy about 0.707, so x moves
        // by 10 to (10, 10).
        if (move_mode == 1) {
            // A line this close to horizontal would need a sideways move of at least 1000 times
            // the distance, so it counts as unreachable.
            if (!(std::fabs(uy) > 0.001f))
                return -1.f;
            *nx = px + d / uy;
            *ny = py;
            return std::fabs(d / uy);
        }
        if (move_mode == 2) {
            // The same limit for a nearly vertical line and a move in y.
            if (!(std::fabs(ux) > 0.001f))
                return -1.f;
            *nx = px;
            *ny = py - d / ux;
            return std::fabs(d / ux);
        }
        *nx = fx;
        *ny = fy;
        return std::fabs(d);
    }
    case GUIDELINE_PARABOLIC: {
        const auto& q = item->parabolic;
        if (move_mode == 1 || move_mode == 2) {
            float ox = 0.f, oy = 0.f, best = 0.f;
            if (parabola_guideline_crossing(move_mode, q.x0, q.y0, q.dy0, q.dx0, q.x1, q.y1,
                                            q.dy1, q.dx1, px, py, &ox, &oy, &best) != 0)
                return -1.f;
            *nx = ox;
            *ny = oy;
            return best;
        }
        return parabola_nearest_point(item, px, py, nx, ny);
    }
    default:
        return -1.f;
    }
}

// The index counts in the list actually searched. When use_hlines is set, a result at or past the
// record's own guideline_count means that a fixed height was the nearest.
int guideline_snap_point(const ZaqGuidelines* g, const ZaqGlAdjustParam* p, float px, float py,
                         int kind_mask, float* nx, float* ny, float* dist)
{
    *nx = 0.f;
    *ny = 0.f;
    float best = -1.f;
    int index = -1;
    bool failed = false;
    ZaqGuidelines* copy = with_hlines(g, p, &failed);
    const ZaqGuidelines* use = copy ? copy : g;
    const int mode = p ? p->adjust_mode : 3;
    // If the copy could not be made, nothing is searched and the result is the same as for no
    // guideline found.
    if (use && !failed) {
        for (uint64_t k = 0; k < use->guideline_count; ++k) {
            const guideline_item* item = &use->guidelines[k];
            if (!(item->kind & kind_mask))
                continue;
            float qx = 0.f, qy = 0.f;
            const float d = guideline_distance(item, px, py, mode, &qx, &qy);
            // Negative distances mark unreachable guidelines and must not win as the smallest.
            // Among equal distances the first in the list wins.
            if (d >= 0.f && (index < 0 || d < best)) {
                best = d;
                index = static_cast<int>(k);
                *nx = qx;
                *ny = qy;
            }
        }
    }
    guideline_param_dup_free(copy);
    if (dist)
        *dist = best;
    return index;
}

int guideline_intersections(const ZaqGuidelines* g, float* xs, float* ys, int capacity,
                            guideline_points* table)
{
    if (!g || !table || g->guideline_count == 0)
        return 0;
    const guideline_item* items = g->guidelines;
    const int n = static_cast<int>(g->guideline_count);
    // Adds at table->count without resetting it, so the count has to be set before the call. False
    // means full and ends the whole search.
    auto store = [&](float x, float y) {
        if (table->count >= capacity)
            return false;
        xs[table->count] = x;
        ys[table->count] = y;
        ++table->count;
        return true;
    };
    auto line_of = [&](const guideline_item& it, float* x1, float* y1, float* x2, float* y2) {
        const float c = static_cast<float>(std::cos(it.diagonal.angle));
        const float s = static_cast<float>(std::sin(it.diagonal.angle));
        *x1 = it.diagonal.x;
        *y1 = it.diagonal.y;
        *x2 = it.diagonal.x + kReach * c;
        *y2 = it.diagonal.y + kReach * s;
    };
    // 1: horizontal with vertical.
    for (int i = 0; i < n; ++i) {
        if (items[i].kind != GUIDELINE_HORIZONTAL)
            continue;
        for (int j = 0; j < n; ++j)
            if (items[j].kind == GUIDELINE_VERTICAL && !store(items[j].value, items[i].value))
                return 1;
    }
    // 2: horizontal or vertical with diagonal.
    for (int i = 0; i < n; ++i) {
        const int k = items[i].kind;
        if (k != GUIDELINE_HORIZONTAL && k != GUIDELINE_VERTICAL)
            continue;
        const float v = items[i].value;
        // The straight guideline is given by two of its points: a horizontal one at 700 by (0,
        // 700) and (1000, 700).
        const float ax = k == GUIDELINE_HORIZONTAL ? 0.f : v, ay = k == GUIDELINE_HORIZONTAL ? v : 0.f;
        const float bx = k == GUIDELINE_HORIZONTAL ? 1000.f : v;
        const float by = k == GUIDELINE_HORIZONTAL ? v : 1000.f;
        for (int j = 0; j < n; ++j) {
            if (items[j].kind != GUIDELINE_DIAGONAL)
                continue;
            const float c = static_cast<float>(std::cos(items[j].diagonal.angle));
            const float s = static_cast<float>(std::sin(items[j].diagonal.angle));
            const float x = items[j].diagonal.x, y = items[j].diagonal.y;
            float ix = 0.f, iy = 0.f;
            int st = 0;
            line_intersection_tol(ax, ay, bx, by, x - kReach * c, y - kReach * s, x + kReach * c,
                                  y + kReach * s, 1e-5f, 0.1f, &ix, &iy, &st);
            if (st == 0 && !store(ix, iy))
                return 1;
        }
    }
    // 3: pairs of diagonals.
    for (int i = 0; i < n; ++i) {
        if (items[i].kind != GUIDELINE_DIAGONAL)
            continue;
        // Starting after i takes each pair once and never a line with itself.
        for (int j = i + 1; j < n; ++j) {
            if (items[j].kind != GUIDELINE_DIAGONAL)
                continue;
            float a1, b1, a2, b2, c1, d1, c2, d2;
            line_of(items[i], &a1, &b1, &a2, &b2);
            line_of(items[j], &c1, &d1, &c2, &d2);
            float ix = 0.f, iy = 0.f;
            int st = 0;
            line_intersection_tol(a1, b1, a2, b2, c1, d1, c2, d2, 1e-5f, 0.1f, &ix, &iy, &st);
            if (st == 0 && !store(ix, iy))
                return 1;
        }
    }
    // 4: parabolic with every straight guideline.
    for (int i = 0; i < n; ++i) {
        if (items[i].kind != GUIDELINE_PARABOLIC)
            continue;
        const auto& q = items[i].parabolic;
        for (int j = 0; j < n; ++j) {
            const int k = items[j].kind;
            float x1, y1, x2, y2;
            if (k == GUIDELINE_HORIZONTAL) {
                x1 = -kReach, y1 = items[j].value, x2 = kReach, y2 = items[j].value;
            } else if (k == GUIDELINE_VERTICAL) {
                x1 = items[j].value, y1 = -kReach, x2 = items[j].value, y2 = kReach;
            } else if (k == GUIDELINE_DIAGONAL) {
                x1 = items[j].diagonal.x;
                y1 = items[j].diagonal.y;
                diagonal_second_point(&items[j], &x2, &y2);
            } else {
                continue;
            }
            // A straight line meets a quadratic curve in at most two points.
            float px[2], py[2];
            int found = 0;
            if (segment_parabola_intersections(x1, y1, x2, y2, q.x0, q.y0, q.dy0, q.dx0, q.x1,
                                               q.y1, q.dy1, q.dx1, px, py, 2, &found) != 0)
                continue;
            for (int m = 0; m < found; ++m)
                if (!store(px[m], py[m]))
                    return 1;
        }
    }
    // 5: pairs of parabolic guidelines.
    for (int i = 0; i < n; ++i) {
        if (items[i].kind != GUIDELINE_PARABOLIC)
            continue;
        for (int j = i + 1; j < n; ++j) {
            if (items[j].kind != GUIDELINE_PARABOLIC)
                continue;
            const auto& a = items[i].parabolic;
            const auto& b = items[j].parabolic;
            // Two parabolas cross in at most four points unless they coincide.
            float px[4], py[4];
            int found = 0;
            if (parabola_intersections(a.x0, a.y0, a.dy0, a.dx0, a.x1, a.y1, a.dy1, a.dx1, b.x0,
                                       b.y0, b.dy0, b.dx0, b.x1, b.y1, b.dy1, b.dx1, px, py, 4,
                                       &found) != 0)
                continue;
            for (int m = 0; m < found; ++m)
                if (!store(px[m], py[m]))
                    return 1;
        }
    }
    return 0;
}

guideline_points* guideline_points_new(const ZaqGuidelines* g, const ZaqGlAdjustParam* p)
{
    if (!p || p->adjust_mode != 4)
        return nullptr;
    constexpr int kCapacity = 500;
    // Zeroed memory gives a count of 0 and null arrays, so guideline_points_free can also clean up
    // a table that is only partly built.
    auto* table = static_cast<guideline_points*>(std::calloc(1, sizeof(guideline_points)));
    if (!table)
        return nullptr;
    table->capacity = kCapacity;
    table->xs = static_cast<float*>(std::malloc(kCapacity * sizeof(float)));
    table->ys = static_cast<float*>(std::malloc(kCapacity * sizeof(float)));
    bool failed = false;
    ZaqGuidelines* copy = table->xs && table->ys ? with_hlines(g, p, &failed) : nullptr;
    if (!table->xs || !table->ys || failed) {
        guideline_points_free(&table);
        return nullptr;
    }
    // The result is not needed: a full table keeps its first 500 points and remains usable. A null
    // record leaves the table empty.
    guideline_intersections(copy ? copy : g, table->xs, table->ys, kCapacity, table);
    guideline_param_dup_free(copy);
    return table;
}

void guideline_points_free(guideline_points** table)
{
    // Clearing the caller's pointer at the end makes a second call do nothing.
    if (!table || !*table)
        return;
    std::free((*table)->xs);
    std::free((*table)->ys);
    std::free(*table);
    *table = nullptr;
}

int guideline_adjust_point(float* x, float* y, const ZaqGuidelines* g, const ZaqGlAdjustParam* p,
                           const guideline_points* table)
{
    if (!x || !y || !g || !p)
        return 0;
    // The table is used as it was built, so it has to be made anew after the guidelines change.
    if (p->adjust_mode == 4) {
        if (!table || table->count <= 0)
            return 0;
        float d = 0.f;
        const int k = nearest_point_p(*x, *y, table->xs, table->ys, table->count, &d);
        if (k >= 0) {
            *x = table->xs[k];
            *y = table->ys[k];
        }
        return 0;
    }
    // The masks are sums of the kind bits: 14 = 2 + 4 + 8 leaves out horizontal guidelines, which
    // a sideways move cannot reach, 13 = 1 + 4 + 8 leaves out vertical ones, and 15 takes all
    // four.
    const int mask = p->adjust_mode == 1 ? 14 : p->adjust_mode == 2 ? 13 : 15;
    float nx = 0.f, ny = 0.f, d = 0.f;
    // Without a match nx and ny are zero, so the point is written only when an index was found.
    if (guideline_snap_point(g, p, *x, *y, mask, &nx, &ny, &d) >= 0) {
        *x = nx;
        *y = ny;
    }
    return 0;
}
