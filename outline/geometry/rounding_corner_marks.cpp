// Marks on the corners that the corner rounding replaces by arcs.
#include "outline/geometry/rounding_corner_marks.h"

#include <cmath>

#include "outline/geometry/contour_header.h"
#include "outline/geometry/curve_run_tangents.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_insertion_edits.h"

// Compares the directions before and after each corner: their dot product is the cosine of the
// turn, their cross product its sine. Even depths use the first entry of roc and ric and the first
// two angles (degrees), odd depths the others. Kinds are 113 and 213 for the two turning senses,
// 1113 and 2113 for the first and second corner of a close pair.
int mark_rounding_corners(int16_t* kinds, const float* x, const float* y, int n,
                          const int16_t* khead, const float roc[2], const float ric[2],
                          const float angles[4], float dmin2, float dmax2,
                          const int32_t* reverse)
{
    (void)n;
    const float deg = 0.0174533f;
    const float cos_max[2] = {std::cos(angles[1] * deg), std::cos(angles[3] * deg)};
    const float sin_min[2] = {std::sin(angles[0] * deg), std::sin(angles[2] * deg)};
    const int nc = khead_contour_count(khead);
    // dmin2 and dmax2 are limits for the squared length, both inclusive.
    auto in_window = [&](float len) { return len * len >= dmin2 && len * len <= dmax2; };
    for (int c = 1; c <= nc; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0, status = 0;
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &status) != 0 || last - first <= 2)
            continue;
        bool outer = depth % 2 == 0;
        if (reverse && reverse[c - 1] == 1)
            outer = !outer;
        const int set = outer ? 0 : 1;
        float s = outer ? 1.0f : -1.0f;
        // s makes cr positive for the corners marked 113, whichever way the contour runs.
        if (sense <= 0)
            s = -s;
        for (int k = first + 1; k <= last; ++k) {
            if (kinds[k - 1] != 13)
                continue;
            // The first point is not tested itself: the last point repeats it, and its successor
            // is first + 1.
            const int next = k == last ? first + 1 : k + 1;
            float l1 = 0.0f, u1x = 0.0f, u1y = 0.0f, l2 = 0.0f, u2x = 0.0f, u2y = 0.0f;
            unit_vector(x[k - 2], y[k - 2], x[k - 1], y[k - 1], &l1, &u1x, &u1y);
            unit_vector(x[k - 1], y[k - 1], x[next - 1], y[next - 1], &l2, &u2x, &u2y);
            // With angles 10 and 120 a turn of 90 degrees has cosine 0 >= -0.5 and sine 1 > 0.174
            // and is marked; one of 150 degrees has cosine -0.87 and stays 13.
            if (u1x * u2x + u1y * u2y >= cos_max[set]) {
                const float cr = s * (u1x * u2y - u1y * u2x);
                if (roc[set] != 0.0f && cr > sin_min[set])
                    kinds[k - 1] = 113;
                else if (ric[set] != 0.0f && cr < -sin_min[set])
                    kinds[k - 1] = 213;
            }
            // A corner already paired is no longer 113, so of three close corners the first two
            // pair up and the third keeps 113.
            if (kinds[k - 1] == 113 && k - 1 > first && kinds[k - 2] == 113 && in_window(l1)) {
                kinds[k - 1] = 2113;
                kinds[k - 2] = 1113;
            }
        }
        // The loop cannot see the pair across the closing point, which is the last point followed
        // by first + 1.
        if (kinds[last - 1] == 113 && kinds[first] == 113) {
            float len = 0.0f, ux = 0.0f, uy = 0.0f;
            unit_vector(x[last - 1], y[last - 1], x[first], y[first], &len, &ux, &uy);
            if (in_window(len)) {
                kinds[last - 1] = 1113;
                kinds[first] = 2113;
            }
        }
    }
    return 0;
}

void rounding_tangents(int n, const int16_t* labels, const float* x, const float* y,
                       int16_t* kinds, const RoundingTangents& t)
{
    // Drops the hundreds, so 113, 213, 1113 and 2113 all become 13 before the tangents are
    // computed.
    for (int i = 0; i < n; ++i)
        kinds[i] = static_cast<int16_t>(labels[i] % 100);
    outline_tangents(n, kinds, x, y, t.tx, t.ty, t.w, t.ux, t.uy, t.len);
}

int mark_double_corners(int* n, int16_t* labels, float* x, float* y, int16_t* khead,
                        int khead_capacity, int32_t* selection, const RoundingTangents& t,
                        int16_t* kinds, float dmin, float dmax, const float angles[4])
{
    const int nc = khead_contour_count(khead);
    for (int c = 1; c <= nc; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0, status = 0;
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &status) != 0 || last - first <= 2)
            continue;
        const bool outer = depth % 2 == 0;
        const float factor = static_cast<float>(sense) * (outer ? 1.0f : -1.0f);
        merge_corner_pairs(labels, x, y, t.tx, t.ty, t.w, first, last, factor, dmin, dmax,
                           outer ? angles[0] : angles[2]);
    }
    int removed = 0;
    // A label of 0 after merge_corner_pairs stands for a point to be removed.
    for (int i = 0; i < *n; ++i)
        removed += labels[i] == 0 ? 1 : 0;
    if (removed == 0)
        return 0;
    int m = 0;
    for (int i = 0; i < *n; ++i) {
        if (labels[i] == 0)
            continue;
        // Must run before compact_points, while the zero labels still show which entries go.
        // Labels 12, 13, 0, 13 with selection 5, 6, 7, 8 leave 5, 6, 8.
        if (selection)
            selection[m] = selection[i];
        ++m;
    }
    compact_points(n, labels, x, y);
    int status = 0;
    fkhvdx(labels, x, y, *n, khead, khead_capacity, &status);
    // The points are already compacted at this return, while kinds and t still belong to the old
    // indices.
    if (status != 0)
        return status;
    rounding_tangents(*n, labels, x, y, kinds, t);
    return 0;
}
