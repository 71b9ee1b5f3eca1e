/*
 * Steps between neighbouring contour points and finds the point nearest to a position by linear
 * search. The searches keep a running best and replace it only on a strictly smaller distance, so
 * ties go to the lowest index. They differ in range, in whether marks filter the points and in
 * what an empty search returns. nearest_point and nearest_marked_point share one helper.
 */
#include "outline/geometry/point_navigation.h"
#include "outline/geometry/outline_messages.h"

#include <cmath>
#include <cstdio>

int nextind(int from, int to, int dir, int i)
{
    if (i < from || i > to) {
        outline_message("nextind bad index %d %d %d\n", i, from, to);
        return to;
    }
    if (from == to)
        return from;
    // from and to are the same place, so both step to from + 1. On 3..7, forward from 7 gives 4,
    // back from 4 gives 7, and back from 3 or 7 gives 6.
    if (dir == 1)
        return (i == from || i == to) ? from + 1 : i + 1;
    if (dir == -1) {
        if (i == from || i == to)
            return to - 1;
        if (i == from + 1)
            return to;
        return i - 1;
    }
    outline_message("nextind bad function switch %d\n", dir);
    return to;
}

int nearest_point_p(float px, float py, const float* x, const float* y, int n, float* dist)
{
    float best = -1.0f;
    int result = -1;
    for (int i = 0; i < n; ++i) {
        const float dx = px - x[i];
        const float dy = py - y[i];
        const float e = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        // Distances are not negative, so best below 0 means that no point has been taken yet.
        if (best < 0.0f || e < best) {
            best = e;
            result = i;
        }
    }
    *dist = best;
    return result;
}

void locnex_c(int from, int to, const float* x, const float* y, float px, float py, float* dist,
              int* index)
{
    float best = 1e10f;
    int found = -1;
    for (int i = from; i <= to; ++i) {
        const float dx = px - x[i];
        const float dy = py - y[i];
        const float d = dx * dx + dy * dy;
        // The first point is accepted at any distance, so 1e10 remains only for an empty range and
        // its root gives the distance 100000.
        if (found < 0 || d < best) {
            best = d;
            found = i;
        }
    }
    if (found < 0)
        outline_message("locnex_c: bad from/to %d/%d\n", from, to);
    *index = found;
    *dist = static_cast<float>(std::sqrt(static_cast<double>(best)));
}

namespace {

// Null marks let every point take part. Squared distances are compared, and the root is taken once
// at the end.
int nearest_of(const int32_t* marks, int n, const float* x, const float* y, float px, float py,
               float* dist)
{
    float best = 1e9f;
    int result = -1;
    for (int i = 0; i < n; ++i) {
        if (marks && marks[i] == 0)
            continue;
        const float dx = px - x[i];
        const float dy = py - y[i];
        const float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            result = i;
        }
    }
    *dist = static_cast<float>(std::sqrt(static_cast<double>(best)));
    return result;
}

}  // namespace

int nearest_point(int n, const int16_t* labels, const float* x, const float* y, float px,
                  float py, float* dist)
{
    (void)labels;
    return nearest_of(nullptr, n, x, y, px, py, dist);
}

int nearest_marked_point(const int32_t* marks, int n, const int16_t* labels, const float* x,
                         const float* y, float px, float py, float* dist)
{
    (void)labels;
    return nearest_of(marks, n, x, y, px, py, dist);
}
