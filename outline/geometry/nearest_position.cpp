// Nearest place on an outline.
#include "outline/geometry/nearest_position.h"

#include "outline/geometry/contour_header.h"
#include "outline/geometry/curve_measures.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/outline_search.h"
#include "outline/geometry/section_point_placement.h"

#include <cmath>

void contour_point_range(int n, const int16_t* kinds, int start, int* first, int* last)
{
    *first = -1;
    *last = -1;
    if (start < 0)
        start = 0;
    // For kinds 12 13 13 12 14, start 0 gives 0 to 2 and start 1 gives 3 to 4. Points ahead of the
    // first contour start belong to no range.
    for (int i = start; i < n; ++i)
        if (kinds[i] == 12) {
            *first = i;
            break;
        }
    if (*first < 0)
        return;
    *last = n - 1;
    for (int i = *first + 1; i < n; ++i)
        if (kinds[i] == 12) {
            *last = i - 1;
            break;
        }
}

namespace {

bool on_curve(int16_t k) { return k == 12 || k == 13 || k == 15; }

// Counts the contours and tells whether any point lies on the curve.
int count_contours(int n, const int16_t* kinds, bool* any_on_curve)
{
    int count = 0;
    *any_on_curve = false;
    for (int i = 0; i < n; ++i) {
        if (kinds[i] == 12)
            ++count;
        if (on_curve(kinds[i]))
            *any_on_curve = true;
    }
    return count;
}

// The walk over the pieces of a cubic or quadratic outline. order 4 walks
// cubic sections, 3 quadratic ones. With later_wins a piece at the best
// distance so far replaces it, else only a nearer one does.
void nearest_walk(int order, bool later_wins, int n, const int16_t* kinds, const float* x,
                  const float* y, float px, float py, float* t, int* section, int* flag,
                  float* best_out)
{
    *section = -1;
    *flag = 1;
    bool any = false;
    const int contours = count_contours(n, kinds, &any);
    if (any)
        *flag = 0;
    // best holds a squared distance throughout, so the sign of a returned d has no effect.
    float best = 1e20f;
    auto better = [&](float d2) { return later_wins ? d2 <= best : d2 < best; };
    int start = 0;
    for (int c = 0; c < contours; ++c) {
        int first, last;
        contour_point_range(n, kinds, start, &first, &last);
        if (first < 0)
            break;
        // The next search begins just past this contour; without this step the same contour would
        // be found again.
        start = last + 1;
        int i = first;
        // The walk stops at last and adds no piece from last back to first, so a closing edge
        // counts only if the closing point is stored.
        while (i < last) {
            const int16_t next = kinds[i + 1];
            if (next == 13 || next == 15) {
                float d, ux, uy;
                int position;
                segment_distance(px, py, x[i], y[i], x[i + 1], y[i + 1], &d, &ux, &uy, &position);
                if (position == 0 && better(d * d)) {
                    best = d * d;
                    *section = i;
                }
                i += 1;
                continue;
            }
            // A curve section that would run past its contour ends the walk of it.
            if (i + order - 1 > last)
                break;
            float xmin, xmax, ymin, ymax;
            // A Bezier section stays within the bounding box of its control points, so the box can
            // rule it out before the costly nearest-point solve.
            array_minmax(x + i, order, &xmin, &xmax);
            array_minmax(y + i, order, &ymin, &ymax);
            const float a = px - xmin, b = px - xmax, cc = py - ymin, dd = py - ymax;
            const bool inside = px >= xmin && px <= xmax && py >= ymin && py <= ymax;
            // A section is skipped only if the point is outside the box and farther than best from
            // all four side lines, so no winner is lost. The test is loose: with best 4, box x
            // 5..9, y 0..3 and point (0,1), cc * cc = 1 still lets the section through although it
            // is 5 away. Using <= keeps ties for later_wins.
            if (inside || a * a <= best || b * b <= best || cc * cc <= best || dd * dd <= best) {
                float tt, d, residual;
                if (order == 4)
                    bezier_nearest_t(px, py, x[i], y[i], x[i + 1], y[i + 1], x[i + 2], y[i + 2],
                                     x[i + 3], y[i + 3], &tt, &d, &residual);
                else
                    quad_section_nearest(px, py, x[i], y[i], x[i + 1], y[i + 1], x[i + 2],
                                         y[i + 2], &tt, &d, &residual);
                // Section and t are set together here, but a straight piece that wins later
                // changes only the section. Use t only when the returned section starts a curve.
                if (std::fabs(residual) < 0.01f && better(d * d)) {
                    best = d * d;
                    *section = i;
                    *t = tt;
                }
            }
            // Neighbouring sections share an end point: a cubic over points 0 to 3 is followed by
            // one starting at 3.
            i += order - 1;
        }
    }
    // Whatever the point kinds set at the start, the flag ends as 0 only when a piece was chosen.
    if (*section < 0)
        *flag = 1;
    *best_out = best;
}

}  // namespace

void nearest_outline_position_be(int n, const int16_t* kinds, const float* x, const float* y,
                                 float px, float py, float* t, int* section, int* flag)
{
    float best;
    nearest_walk(4, false, n, kinds, x, y, px, py, t, section, flag, &best);
}

void nearest_outline_position_qq(int n, const int16_t* kinds, const float* x, const float* y,
                                 float px, float py, float* t, int* section, int* flag)
{
    float best;
    nearest_walk(3, false, n, kinds, x, y, px, py, t, section, flag, &best);
    // A negative section means no piece improved best, so it is still 1e20 and the fallback below
    // starts afresh from it.
    if (*section >= 0)
        return;
    // Nothing qualified: the nearest infinite line through a point that is no
    // control point and its successor.
    bool any;
    const int contours = count_contours(n, kinds, &any);
    int start = 0;
    for (int c = 0; c < contours; ++c) {
        int first, last;
        contour_point_range(n, kinds, start, &first, &last);
        if (first < 0)
            break;
        start = last + 1;
        for (int i = first; i < last; ++i) {
            // Control points start no line, but the line from a curve point to the control point
            // after it does take part.
            if (kinds[i] == 14)
                continue;
            float d, ux, uy;
            point_line_distance(px, py, x[i], y[i], x[i + 1], y[i + 1], &d, &ux, &uy);
            if (d * d < best) {
                best = d * d;
                *section = i;
            }
        }
    }
    *flag = *section < 0 ? 1 : 0;
}

int be_nearest_section(int n, const int16_t* kinds, const float* x, const float* y, float px,
                       float py, float* t, int* index, int* failure)
{
    float best;
    int section, flag;
    *t = 0.0f;
    // t is cleared before the walk, so it is 0 rather than unset when no curve section ever wins.
    nearest_walk(4, true, n, kinds, x, y, px, py, t, &section, &flag, &best);
    *index = section;
    *failure = flag;
    return section;
}

void vdx_nearest_contour_item(const int16_t* kinds, const float* x, const float* y,
                              const float* ux, const float* uy, const float* len,
                              const int16_t* khead, float px, float py, int* index, int* contour,
                              int* found, int* failure)
{
    *index = 0;
    *contour = 0;
    *found = 0;
    int contours, points;
    get_contour_count(khead, &contours, &points);
    *failure = contours > 0 ? 0 : 1;
    // Unlike in nearest_walk, this is a plain distance, compared with d unsquared.
    float best = 4e7f;
    for (int c = 1; c <= contours; ++c) {
        int sense, depth, first, last, status;
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &status) != 0)
            break;
        if (last < first)
            continue;
        float d;
        int item, side;
        nearest_outline_position(first, last, kinds, x, y, ux, uy, len, px, py, &d, &item, &side);
        // Items count from 1, so index 0 can stand for nothing found in the test after the loop.
        if (d <= best) {
            best = d;
            *index = item;
            *contour = c;
        }
    }
    *found = *index != 0 ? 1 : 0;
}

int vdx_snap_on_arcs(float xi, float yi, float tix, float tiy, float xj, float yj, float tjx,
                     float tjy, float cx, float cy, float* px, float* py)
{
    float hx, hy, r0, c0x, c0y, r1, c1x, c1y;
    int status = 0;
    tangent_intersection(xi, yi, tix, tiy, xj, yj, tjx, tjy, &hx, &hy, &r0, &c0x, &c0y, &r1, &c1x,
                         &c1y, &status);
    if (status != 0)
        return 2;
    // The junction tangent is parallel to the chord, so both centres and the junction lie on one
    // line across the chord. d1 tells on which side of that line the position is: arc 1 up to it,
    // arc 2 beyond. d2 and d3 reject positions behind point i's radius or past point j's.
    const float d1 = (*px - c0x) * cx + (*py - c0y) * cy;
    const float d2 = (*px - c0x) * tix + (*py - c0y) * tiy;
    const float d3 = (*px - c1x) * tjx + (*py - c1y) * tjy;
    float l, ux, uy;
    if (d1 <= 0.0f && d2 >= 0.0f) {
        // The position moves along the ray from the centre to the circle; fabs is needed because
        // clockwise arcs have a negative radius. With centre (4,-3) and radius -5, the position
        // (4,0) goes to (4,2).
        unit_vector(c0x, c0y, *px, *py, &l, &ux, &uy);
        *px = c0x + std::fabs(r0) * ux;
        *py = c0y + std::fabs(r0) * uy;
        return 0;
    }
    if (d1 > 0.0f && d3 <= 0.0f) {
        unit_vector(c1x, c1y, *px, *py, &l, &ux, &uy);
        *px = c1x + std::fabs(r1) * ux;
        *py = c1y + std::fabs(r1) * uy;
        return 0;
    }
    return 1;
}

void vdx_end_tangent(const int16_t* kinds, const float* tx, const float* ty, const float* w,
                     int j, float* ex, float* ey)
{
    // The test on j keeps w[j - 2] inside the array; for a corner at j = 5 the tangent is read
    // from w[3] and w[4].
    if (kinds[j] == 13 && j >= 2) {
        *ex = w[j - 2];
        *ey = w[j - 1];
    } else {
        *ex = tx[j];
        *ey = ty[j];
    }
}

int vdx_position_on_segment(const int16_t* kinds, const float* x, const float* y,
                            const float* tx, const float* ty, const float* w, const float* ux,
                            const float* uy, int i, float* px, float* py)
{
    const int j = i + 1;
    auto foot = [&](bool limited) {
        float wl, wx, wy, l, u_x, u_y;
        unit_vector_2(x[i], y[i], x[j], y[j], &wl, &wx, &wy);
        unit_vector_2(x[i], y[i], *px, *py, &l, &u_x, &u_y);
        // c is the signed length of the position's projection on the line. On (0,0) to (4,0),
        // position (3,2) gives c = 3 and moves to (3,0), (6,1) moves to (6,0) past the end, and
        // (-1,1) gives c = -1 and fails.
        const float c = l * (u_x * wx + u_y * wy);
        if (limited && c < 0.0f)
            return 1;
        *px = x[i] + c * wx;
        *py = y[i] + c * wy;
        return 0;
    };
    // A single curve point at either end is enough to use the arcs.
    if (kinds[i] != 14 && kinds[j] != 14)
        return foot(true);
    float ex, ey;
    if (kinds[j] == 14) {
        ex = tx[j];
        ey = ty[j];
    } else {
        vdx_end_tangent(kinds, tx, ty, w, j, &ex, &ey);
    }
    const int r = vdx_snap_on_arcs(x[i], y[i], tx[i], ty[i], x[j], y[j], ex, ey, ux[i], uy[i], px,
                                   py);
    // The snap writes nothing when it returns 2, so foot still works from the caller's position. A
    // result of 1 is passed on without trying the chord.
    if (r == 2)
        return foot(true);
    return r;
}
