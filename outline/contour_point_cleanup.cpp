// Clean-up of digitised contour points.
#include "outline/contour_point_cleanup.h"

#include "outline/line_primitives.h"

#include <cmath>

namespace tov {

namespace {

void delete_point(int &count, int16_t *labels, float *x, float *y, int j) {
    // j is a 1-based number, so labels[m] is already the point after m.
    for (int m = j; m < count; ++m) {
        labels[m - 1] = labels[m];
        x[m - 1] = x[m];
        y[m - 1] = y[m];
    }
    --count;
}

// Whether point j lies within 0.2 of the line from i to k and between them.
bool on_line(const float *x, const float *y, int j, int i, int k) {
    const float dx = x[k - 1] - x[i - 1], dy = y[k - 1] - y[i - 1];
    const float l2 = dx * dx + dy * dy;
    // Coinciding end points define no direction; the answer is no, which also avoids a division by
    // zero.
    if (l2 < 1e-6f) return false;
    const float l = std::sqrt(l2);
    const float ux = dx / l, uy = dy / l;
    // The cross product with the unit direction is the distance from the line; t below is the
    // position along it.
    const float d = ux * (y[j - 1] - y[i - 1]) - uy * (x[j - 1] - x[i - 1]);
    if (std::fabs(d) > 0.2f) return false;
    const float t = (x[j - 1] - x[i - 1]) * ux + (y[j - 1] - y[i - 1]) * uy;
    return t >= 0.f && t <= l;
}

} // namespace

int drop_points_on_lines(int &count, int16_t *labels, float *x, float *y) {
    int j = 1;
    // Every round deletes a point or advances j.
    while (j + 1 <= count) {
        const int i = j + 1;
        const int lj = labels[j - 1], li = labels[i - 1];
        if (lj == 14 || (li != 13 && li != 15)) {
            j = i;
            continue;
        }
        if (lj == 13 || lj == 15) {
            const int k = j - 1;
            // Without advancing j, the next round tests the point that has moved into its place
            // against the same predecessor.
            if (k >= 1 && labels[k - 1] != 14 && on_line(x, y, j, i, k)) {
                delete_point(count, labels, x, y, j);
                continue;
            }
            j = i;
            continue;
        }
        // The start point has no predecessor in the arrays, so its neighbour is the point before
        // the closing one. For a contour of points 1 to 5, k becomes 4.
        if (lj == 12) {
            int last = j + 1;
            while (last < count && labels[last] != 12) ++last; // labels[last] is point last+1
            int k = last;
            if (labels[k - 1] == 13) {
                k = k - 1;
                const bool k_ok = !(i < k) || labels[k - 1] == 13 || labels[k - 1] == 15;
                if (i < k && k_ok && on_line(x, y, j, i, k)) {
                    // Either way the redundant start point disappears. Here point i becomes the
                    // new start, and the closing point is set to the same position.
                    if (li == 13) {
                        delete_point(count, labels, x, y, j);
                        labels[j - 1] = 12;
                        const int closing = last - 1; // moved down by the deletion
                        x[closing - 1] = x[j - 1];
                        y[closing - 1] = y[j - 1];
                        labels[closing - 1] = 13;
                    } else {
                        // Otherwise the start moves back onto k and the old closing point is
                        // deleted, which leaves k as the closing point.
                        x[j - 1] = x[k - 1];
                        y[j - 1] = y[k - 1];
                        delete_point(count, labels, x, y, last);
                    }
                    continue;
                }
            }
        }
        j = i;
    }
    return 0;
}

int append_rounded_point(int capacity, int &count, int16_t *labels, float *xs, float *ys,
                         int label, float x, float y, int &rx, int &ry, int &status) {
    status = 0;
    // The count rises before the check, so a full array gives status 1 with count at capacity + 1
    // and nothing stored.
    ++count;
    if (count > capacity) {
        status = 1;
        return 0;
    }
    // The rounded values are both stored and returned, so the caller sees exactly the position in
    // the arrays.
    rx = nint_f32(x);
    ry = nint_f32(y);
    labels[count - 1] = static_cast<int16_t>(label);
    xs[count - 1] = static_cast<float>(rx);
    ys[count - 1] = static_cast<float>(ry);
    return 0;
}

} // namespace tov
