/*
 * Finds the four strands of selected contours that pass through a circle and gives, for each, its
 * point nearest to the centre. One pass over the points records where each strand enters and
 * leaves; the nearest points are then picked and must lie at four different places. Last, the
 * points after the first are ordered by the angles measured at the first. Point numbers in the
 * results count from 1, while the loops index from 0.
 */
#include <cmath>
#include <utility>

#include "outline/rebuild/disconnection.h"

namespace {

// 0-based index of the point nearest to (px, py); of equal distances the
// first wins, so a closing point gives its contour's first point.
int nearest_point(const float* x, const float* y, int n, float px, float py)
{
    int best = 0;
    float bd = INFINITY;
    for (int i = 0; i < n; ++i) {
        float d = std::hypot(x[i] - px, y[i] - py);
        if (d < bd) {
            bd = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

// Compares the three pairs of points 1 to 3 by the angle at point 0. The pair with the largest
// value ends up in places 1 and 2, the remaining point in place 3. With 0.5, 1.2 and 1.7 for f, m
// and r, pair 2-3 is largest, so 1 and 3 are swapped.
void middle_direction_last(int32_t* p, const float* x, const float* y)
{
    auto at = [&](int a, int b) {
        int i0 = p[0] - 1, ia = p[a] - 1, ib = p[b] - 1;
        return std::fabs(turn_angle(x[ia], y[ia], x[i0], y[i0], x[ib], y[ib]));
    };
    double f = at(1, 2), m = at(1, 3), r = at(2, 3);
    if ((f <= m && m <= r) || (m <= f && f <= r))
        std::swap(p[1], p[3]);
    else if ((f <= r && r <= m) || (r <= f && f <= m))
        std::swap(p[2], p[3]);
}

int krstring(float cx, float cy, float r, int32_t* result, const int16_t* labels,
             const float* x, const float* y, int n, const int16_t* khead, const int32_t* ends,
             const int32_t* selection, int ncont, int* status)
{
    (void)khead;
    for (int k = 0; k < 5; ++k)
        result[k] = 0;
    int entry[4] = {0, 0, 0, 0}, exit[4] = {0, 0, 0, 0};
    int strands = 0;
    bool open = false;
    int open_first = 0;  // 0-based first point of the open strand's contour
    // Counting goes on past four so that surplus strands are noticed; only the first four are
    // stored.
    for (int i = 0; i < n && strands < 6; ++i) {
        float d = std::hypot(x[i] - cx, y[i] - cy);
        if (!open && d < r) {
            int c = 0;
            while (c < ncont && ends[c] < i + 1)
                ++c;
            if (c >= ncont || !selection[c])
                continue;
            // The last point number of the contour before equals the 0-based index of this one's
            // first point: with ends 5 and 12, the second contour starts at index 5.
            int first = c == 0 ? 0 : ends[c - 1];
            int near = nearest_point(x, y, n, x[i], y[i]);
            // A closing point opens no strand, since the nearest search leads it to its contour's
            // start, labelled 12.
            if (labels[i] == 12 || labels[near] != 12) {
                open = true;
                open_first = first;
                if (strands < 4)
                    entry[strands] = i + 1;
            }
        } else if (open && d >= r) {
            int near = nearest_point(x, y, n, x[i - 1], y[i - 1]);
            if (strands < 4)
                exit[strands] = labels[near] == 12 ? near + 1 : i;
            ++strands;
            // The strand is not counted and its slot is used again. The stretch that left from the
            // start point has its own entry.
            open = false;
        } else if (open && x[i] == x[open_first] && y[i] == y[open_first]) {
            open = false;  // the contour closes inside the circle
        }
    }
    *status = 0;
    if (strands != 4) {
        *status = 1;
        return 1;
    }
    // At equal distance the earlier point stays.
    for (int s = 0; s < 4; ++s) {
        int best = entry[s];
        float bd = std::hypot(x[best - 1] - cx, y[best - 1] - cy);
        for (int k = entry[s] + 1; k <= exit[s]; ++k) {
            float d = std::hypot(x[k - 1] - cx, y[k - 1] - cy);
            if (d < bd) {
                bd = d;
                best = k;
            }
        }
        result[s] = best;
    }
    // Coinciding points would leave no direction between them for the ordering below.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (x[result[a] - 1] == x[result[b] - 1] && y[result[a] - 1] == y[result[b] - 1]) {
                *status = 1;
                return 1;
            }
    middle_direction_last(result, x, y);
    return 0;
}
