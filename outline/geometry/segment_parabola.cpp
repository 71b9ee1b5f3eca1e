#include "outline/geometry/segment_parabola.h"

#include <algorithm>
#include <cmath>

#include "outline/geometry/intersections.h"

namespace {

// Where the coordinate w lies on the segment u1..u2, with margin m: -1 outside,
// else first_code near u1, second_code near u2, 0 inside.
int locate(float u1, float u2, float w, float m, int first_code, int second_code)
{
    if (w < std::min(u1, u2) - m || w > std::max(u1, u2) + m)
        return -1;
    const bool near1 = std::fabs(w - u1) <= m;
    const bool near2 = std::fabs(w - u2) <= m;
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
        const bool along_x1 = std::fabs(x2 - x1) > std::fabs(y2 - y1);
        const int e1 = along_x1 ? locate(x1, x2, *ix, m, 3, 4) : locate(y1, y2, *iy, m, 3, 4);
        if (e1 < 0)
            return;
        const bool along_x2 = std::fabs(x4 - x3) > std::fabs(y4 - y3);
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
