/*
 * Steps indices around a closed contour and searches points for the nearest one, with no state
 * kept between calls.
 */
#include "outline/point_navigation.h"

#include <cmath>
#include <cstdio>

int nextind(int from, int to, int dir, int i)
{
    if (i < from || i > to) {
        std::printf("nextind bad index %d %d %d\n", i, from, to);
        return to;
    }
    if (from == to)
        return from;
    // to repeats from, so both step to from + 1: on 0..4, 4 gives 1.
    if (dir == 1)
        return (i == from || i == to) ? from + 1 : i + 1;
    if (dir == -1) {
        if (i == from || i == to)
            return to - 1;
        // Stepping back reaches the start under its index to: on 0..4, 1 gives 4, then 3.
        if (i == from + 1)
            return to;
        return i - 1;
    }
    std::printf("nextind bad function switch %d\n", dir);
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
        if (best < 0.0f || e < best) {
            best = e;
            result = i;
        }
    }
    *dist = best;
    return result;
}
