/*
 * Classifies how two straight segments meet, and finds where an extended quadratic curve crosses
 * an axis-parallel line. Both functions take a crossing of unbounded lines from
 * line_intersection_tol and then decide by coordinate tests whether it counts. The curve search
 * walks the curve as short chords and keeps the hit nearest to the given point. Nothing is kept
 * between calls.
 */
#include "outline/geometry/segment_parabola.h"

#include <algorithm>
#include <cmath>

#include "outline/geometry/intersections.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/point_filters.h"
#include "outline/geometry/quadratic_sections.h"

namespace {

// Where the coordinate w lies on the segment u1..u2, with margin m: -1 outside,
// else first_code near u1, second_code near u2, 0 inside.
int locate(float u1, float u2, float w, float m, int first_code, int second_code)
{
    if (w < std::min(u1, u2) - m || w > std::max(u1, u2) + m)
        return -1;
    const bool near1 = std::fabs(w - u1) <= m;
    const bool near2 = std::fabs(w - u2) <= m;
    // On a segment short against the margin both ends can match; the end with the larger
    // coordinate then wins. With w = 0.5 and m = 2, the ends 0, 1 give second_code and 1, 0 give
    // first_code.
    if (near1 && near2)
        return u2 > u1 ? second_code : first_code;
    if (near1)
        return first_code;
    if (near2)
        return second_code;
    return 0;
}

}  // namespace

void segments_intersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, float slope_tolerance, float distance_tolerance, float margin,
                        float* ix, float* iy, int* code)
{
    *code = 0;
    const float m = margin;
    if ((x3 > std::max(x1, x2) + m && x4 > std::max(x1, x2) + m) ||
        (x3 < std::min(x1, x2) - m && x4 < std::min(x1, x2) - m) ||
        (y3 > std::max(y1, y2) + m && y4 > std::max(y1, y2) + m) ||
        (y3 < std::min(y1, y2) - m && y4 < std::min(y1, y2) - m))
        return;

    int s = 0;
    line_intersection_tol(x1, y1, x2, y2, x3, y3, x4, y4, slope_tolerance, distance_tolerance, ix,
                          iy, &s);
    if (s == 0) {
        // Each segment is measured along its longer axis; on the short axis of a steep or flat
        // segment nearly every point would count as close to both ends.
        const bool along_x1 = std::fabs(x2 - x1) > std::fabs(y2 - y1);
        const int e1 = along_x1 ? locate(x1, x2, *ix, m, 3, 4) : locate(y1, y2, *iy, m, 3, 4);
        if (e1 < 0)
            return;
        const bool along_x2 = std::fabs(x4 - x3) > std::fabs(y4 - y3);
        // With 5 and 7 the sums stay distinct (3 + 7 = 10, 4 + 5 = 9) and clear of 6, which means
        // one common line.
        const int e2 = along_x2 ? locate(x3, x4, *ix, m, 5, 7) : locate(y3, y4, *iy, m, 5, 7);
        if (e2 < 0)
            return;
        *code = (e1 == 0 && e2 == 0) ? 2 : e1 + e2;
        return;
    }
    if (s < 0 || s == 1) {
        *code = s;
        return;
    }
    // One line: the end of the common range in segment 2's running direction,
    // compared in y for steep lines (2) and in x for flat ones (3).
    *code = 6;
    const bool in_y = s == 2;
    const float c1 = in_y ? y1 : x1, c2 = in_y ? y2 : x2;
    const float c3 = in_y ? y3 : x3, c4 = in_y ? y4 : x4;
    // Segment 1 from 0 to 10 and segment 2 from 4 to 15 give the end of segment 1 at 10; segment 2
    // from 4 to 7 gives its own end at 7.
    if (c3 <= c4) {
        const bool second_is_high = c2 >= c1;
        const float high = second_is_high ? c2 : c1;
        if (c4 < high) {
            *ix = x4;
            *iy = y4;
        } else {
            *ix = second_is_high ? x2 : x1;
            *iy = second_is_high ? y2 : y1;
        }
    } else {
        const bool second_is_low = c2 <= c1;
        const float low = second_is_low ? c2 : c1;
        if (c4 > low) {
            *ix = x4;
            *iy = y4;
        } else {
            *ix = second_is_low ? x2 : x1;
            *iy = second_is_low ? y2 : y1;
        }
    }
}

int parabola_guideline_crossing(int kind, float x0, float y0, float dy0, float dx0, float x2,
                                float y2, float dy2, float dx2, float x, float y, float* ox,
                                float* oy, float* best)
{
    *best = 1e20f;
    if (kind != 1 && kind != 2)
        return 1;
    float cx = 0.f, cy = 0.f;
    // The parameters arrive as dy before dx, while this call takes dx before dy.
    if (intersect_lines_pd(x0, y0, dx0, dy0, x2, y2, dx2, dy2, &cx, &cy) != 0)
        return 1;
    const float px2 = kind == 1 ? x + 1000.f : x, py2 = kind == 1 ? y : y + 1000.f;
    int result = 1;
    float t = -3.f;
    float ax = 0.f, ay = 0.f;
    qbezier_point_v(x0, y0, x2, y2, cx, cy, t, &ax, &ay);
    // The test comes before the step, so the last chord starts at or below 4 and ends just past
    // it, after about 140 chords.
    while (!(t > 4.f)) {
        t += 0.05f;
        float bx = 0.f, by = 0.f;
        qbezier_point_v(x0, y0, x2, y2, cx, cy, t, &bx, &by);
        const float a = kind == 1 ? ay - y : ax - x, b = kind == 1 ? by - y : bx - x;
        // A chord end exactly on the line counts as a crossing, so a hit at the joint of two
        // chords is not lost.
        if (!((a > 0.f && b > 0.f) || (a < 0.f && b < 0.f))) {
            float ix = 0.f, iy = 0.f;
            int status = 0;
            line_intersection_tol(ax, ay, bx, by, x, y, px2, py2, 1e-5f, 0.1f, &ix, &iy, &status);
            if (status == 0) {
                int32_t id = 0;
                float fx = ix, fy = iy;
                int count = 1;
                filter_points_in_box(ax, ay, bx, by, &id, &fx, &fy, &count);
                const float d = kind == 1 ? std::fabs(x - ix) : std::fabs(y - iy);
                // The strict comparison keeps the first of two equally near hits, such as one
                // reported by both chords at a joint.
                if (count == 1 && d < *best) {
                    *best = d;
                    result = 0;
                    *ox = kind == 1 ? ix : x;
                    *oy = kind == 1 ? y : iy;
                }
            }
        }
        ax = bx;
        ay = by;
    }
    return result;
}
