// Searches on digitised outlines.
#include "outline/geometry/outline_search.h"

#include "outline/geometry/outline_math.h"

#include <cmath>

void nearest_outline_position(int first, int last, const int16_t* kinds, const float* x,
                              const float* y, const float* ux, const float* uy,
                              const float* len, float px, float py, float* dist, int* index,
                              int* side)
{
    // Point numbers count from 1: point m is element m - 1.
    auto K = [&](int m) { return kinds[m - 1]; };
    // Holds a squared distance, so the root is taken once at the end. If the range has no second
    // point, index stays 0 and dist becomes the root of 1e9, about 31623.
    float best_vertex = 1e9f;
    int vertex = 0;
    bool have_foot = false;
    float best_foot = 0.0f;
    int foot_index = 0, foot_side = 0;
    // Vector from the previous kept point to the position. Skipped points do not update it, so it
    // matches the segment start j when one point was skipped.
    float rx = px - x[first - 1], ry = py - y[first - 1];
    for (int m = first + 1; m <= last; ++m) {
        if (K(m) < 0)
            continue;
        const float vx = px - x[m - 1], vy = py - y[m - 1];
        // The segment ending at m starts at the point before it, or two before
        // when that one is skipped.
        int j = m - 1;
        float dx, dy, l;
        if (K(m) == 14 || K(m - 1) == 14) {
            if (K(m) == 14 && K(m - 1) < 0 && m - 2 >= first)
                j = m - 2;
            dx = ux[j - 1];
            dy = uy[j - 1];
            l = len[j - 1];
        } else {
            if (K(m - 1) < 0 && m - 2 >= first)
                j = m - 2;
            unit_vector(x[j - 1], y[j - 1], x[m - 1], y[m - 1], &l, &dx, &dy);
        }
        const float along = rx * dx + ry * dy;
        if (along >= 0.0f && along <= l) {
            // The cross product with the unit direction gives the perpendicular distance. For
            // (0,0)->(10,0) and the position (7,2), along is 7 and d is 2; the squared end
            // distances are 53 and 13, so side becomes 1.
            const float d = std::fabs(rx * dy - ry * dx);
            // The strict comparison keeps the earlier segment when two feet are equally near.
            if (!have_foot || d < best_foot) {
                have_foot = true;
                best_foot = d;
                foot_index = j;
                const float v2 = vx * vx + vy * vy, r2 = rx * rx + ry * ry;
                foot_side = v2 < r2 ? 1 : 0;
            }
        }
        const float v2 = vx * vx + vy * vy;
        if (v2 < best_vertex) {
            best_vertex = v2;
            vertex = m;
        }
        rx = vx;
        ry = vy;
    }
    const float dv = std::sqrt(best_vertex);
    if (!have_foot || best_foot > dv) {
        *index = vertex;
        *side = -1;
        *dist = dv;
    } else {
        *index = foot_index;
        *side = foot_side;
        *dist = best_foot;
    }
}
