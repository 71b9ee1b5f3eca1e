/*
 * Pulls outline points that lie near a common coordinate, a channel, onto it, and shifts the curve
 * points between them in proportion. channelize_outline runs the steps: an optional shear, the
 * channels for x, then those for y, then given heights, and the shear back. The steps talk through
 * the labels: mark_curve_extrema adds thousands to them, redistribute_curve_points reads these to
 * tell fixed points from movable ones, and strip_marks takes them off again. That order has to
 * hold, and the coordinates from before the snapping must be kept for the redistribution.
 */
#include "outline/rebuild/channel_snapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "outline/geometry/geometry.h"

namespace {

int code_of(int16_t label)
{
    // The thousands digit alone: 3014 gives 3, 12014 gives 2, and 14 gives 0.
    return label >= 1000 ? (label / 1000) % 10 : 0;
}

// +1 when cross(pred - point, succ - point) is negative, -1 when positive.
int orientation(const float* c, const float* o, int p, int i, int s)
{
    float cr = (c[p] - c[i]) * (o[s] - o[i]) - (o[p] - o[i]) * (c[s] - c[i]);
    return cr < 0 ? 1 : (cr > 0 ? -1 : 0);
}

void strip_marks(int16_t* labels, int n)
{
    // 12014 becomes 14. Labels up to 999 stay, so 414 keeps its 400 until the end of
    // channelize_outline.
    for (int i = 0; i < n; ++i)
        if (labels[i] > 999)
            labels[i] = static_cast<int16_t>(labels[i] % 100);
}

void shear(int16_t* labels, float* x, const float* y, int n, float slant, float* header)
{
    for (int i = 0; i < n; ++i)
        if (labels[i] >= 0)
            x[i] += static_cast<float>(nint_f32(y[i] * slant));
    if (!header)
        return;
    float xmin = 0, xmax = 0;
    coord_minmax(labels, x, n, &xmin, &xmax);
    // Both differences need the old limits, so they come before header[12] and header[13] are
    // replaced. If xmin goes from 50 to 40, header[9] drops by 10.
    header[9] += xmin - header[12];
    header[11] -= xmax - header[13];
    header[12] = xmin;
    header[13] = xmax;
    header[10] = xmax - xmin;
}

bool on_curve(int16_t l)
{
    int k = l % 100;
    // The last two digits decide, so 413 counts like 13; curve points (14) never form a channel.
    return l >= 0 && (k == 12 || k == 13 || k == 15);
}

void collect_channels(const int16_t* labels, const float* c, int n, float tol, float* ch,
                      int* count, int capacity)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i)
        if (on_curve(labels[i]))
            v.push_back(c[i]);
    std::sort(v.begin(), v.end());
    *count = 0;
    for (size_t a = 0; a < v.size();) {
        size_t b = a + 1;
        double sum = v[a];
        // Measured from the group's first value, so a group is never wider than tol. With tol 3,
        // the values 10, 12, 13, 14 give the channel 12 from the first three, while 14 alone gives
        // none.
        while (b < v.size() && v[b] - v[a] <= tol)
            sum += v[b++];
        if (b - a >= 2 && *count < capacity)
            ch[(*count)++] = static_cast<float>(nint_f32(static_cast<float>(sum / double(b - a))));
        a = b;
    }
}

void merge_additional(float* ch, int* count, int capacity, const float* add, int n_add, float tol)
{
    // Near channels first move onto the added value, so the second loop does not append it beside
    // them.
    for (int k = 0; k < n_add; ++k)
        for (int j = 0; j < *count; ++j)
            if (std::fabs(ch[j] - add[k]) <= tol)
                ch[j] = add[k];
    for (int k = 0; k < n_add; ++k)
        if (std::find(ch, ch + *count, add[k]) == ch + *count && *count < capacity)
            ch[(*count)++] = add[k];
}

// One pass over coordinate c (o the other one).
void snap_pass(int16_t* labels, float* c, const float* o, int n, const float* ch, int nch,
               float* old_c, const int16_t* khead, float tol)
{
    // Saved before anything moves: the test on first points and the redistribution both need the
    // old positions.
    std::copy(c, c + n, old_c);
    const int nc = khead_contour_count(khead);
    for (int k = 0; k < nch; ++k) {
        for (int i = 0; i < n; ++i)
            if ((labels[i] == 13 || labels[i] == 15) && std::fabs(c[i] - ch[k]) <= tol)
                c[i] = ch[k];
        for (int q = 0; q < nc; ++q) {
            int f = 0, l = 0;
            if (get_contour_range0(khead, q, nullptr, nullptr, &f, &l) != 0 || l >= n)
                continue;
            // The first point is judged by the label of its repeat l, and both are set together so
            // that the contour stays closed.
            if ((labels[l] == 13 || labels[l] == 15) && std::fabs(old_c[f] - ch[k]) <= tol)
                c[f] = c[l] = ch[k];
        }
    }
    mark_curve_extrema(labels, c, o, n, khead, tol);
    redistribute_curve_points(labels, old_c, o, n, c, khead);
    strip_marks(labels, n);
}

}  // namespace

// Adds a code in thousands to the label of points where the curve turns back: 1 or 2 for an
// extremum in c, 3 or 4 for one in o. Coordinates are not touched.
void mark_curve_extrema(int16_t* labels, const float* c, const float* o, int n,
                        const int16_t* khead, float tol)
{
    const int nc = khead_contour_count(khead);
    for (int q = 0; q < nc; ++q) {
        int sense = 0, depth = 0, f = 0, l = 0;
        if (get_contour_range0(khead, q, &sense, &depth, &f, &l) != 0 || l >= n || l - f < 2)
            continue;
        for (int i = f; i < l; ++i) {
            // Point f is repeated at l, and the label there is the one used for it; the
            // predecessor of f + 1 is read at l for the same reason.
            int own = i == f ? l : i;
            if (labels[own] <= 0 || labels[own] >= 100)
                continue;
            int p = i == f ? l - 1 : (i == f + 1 ? l : i - 1);
            int s = i + 1;
            int16_t lp = labels[p], ls = labels[s], li = labels[own];
            int orient = orientation(c, o, p, i, s) * sense;
            if (depth % 2 == 1 && lp == 14 && li == 15 && ls == 15 && std::fabs(c[i] - c[s]) <= tol) {
                if (orient <= 0)
                    labels[i] = static_cast<int16_t>(labels[i] + 21000 + (c[i] > c[p] ? 1000 : 0));
                continue;
            }
            if (li % 100 != 14 || lp % 100 != 14 || ls % 100 != 14)
                continue;
            float dc1 = c[i] - c[p], do1 = o[i] - o[p], dc2 = c[s] - c[i], do2 = o[s] - o[i];
            int add = 0;
            // c turns back while o runs on. For c = 0, 10, 5 and o = 0, 5, 10 the first step rises
            // in both, so 14 becomes 2014.
            if (dc1 * dc2 < 0 && do1 * do2 > 0)
                add = 1000;
            else if (do1 * do2 < 0 && dc1 * dc2 > 0)
                add = 3000;
            else
                continue;
            if (dc1 > 0 && do1 > 0)
                add += 1000;
            if (dc2 < 0 && do2 < 0)
                add += 1000;
            // The extra 10000 leaves the thousands digit as it is, so code_of gives the same
            // answer.
            if (depth % 2 == 0 && orient > 0)
                add += 10000;
            labels[i] = static_cast<int16_t>(labels[i] + add);
        }
    }
}

void redistribute_curve_points(const int16_t* labels, const float* old_c, const float* o, int n,
                               float* new_c, const int16_t* khead)
{
    (void)o;
    const int nc = khead_contour_count(khead);
    for (int q = 0; q < nc; ++q) {
        int f = 0, l = 0;
        if (get_contour_range0(khead, q, nullptr, nullptr, &f, &l) != 0 || l >= n || l - f < 2)
            continue;
        const int m = l - f;  // points f .. l - 1, l repeats f
        // Wraps positions round the contour: with f = 10 and m = 8, k = 9 gives index 11.
        auto at = [&](int k) { return f + ((k % m) + m) % m; };
        auto continues = [&](int idx) {
            int code = code_of(labels[idx]);
            // Extrema in o (3, 4) move along with the stretch; extrema in c (1, 2) end it and act
            // as fixed points.
            return labels[idx] % 100 == 14 && (labels[idx] == 14 || code == 3 || code == 4);
        };
        // Start the walk at a point that does not continue a stretch.
        int s0 = -1;
        for (int k = 0; k < m && s0 < 0; ++k)
            if (!continues(at(k)))
                s0 = k;
        if (s0 < 0)
            continue;  // a contour of curve points only has no anchor
        for (int k = s0; k < s0 + m;) {
            int a = at(k);
            if (labels[a] < 0 || !continues(at(k + 1))) {
                ++k;
                continue;
            }
            int e = k + 1;
            while (e < k + m && continues(at(e)))
                ++e;
            int ei = at(e);
            // A point with a negative label cannot be the far anchor, so the last curve point
            // before it serves.
            if (labels[ei] < 0) {
                --e;
                ei = at(e);
            }
            float den = old_c[a] - old_c[ei];
            if (den != 0.0f) {
                // Ratio of new to old anchor distance: anchors 0 and 100 moved to 0 and 110 give
                // 1.1, and a point at 50 goes to 55.
                float t = (new_c[a] - new_c[ei]) / den;
                // Both anchors ended on one value; scaling would flatten the whole stretch onto
                // it.
                if (t != 0.0f)
                    for (int j = k + 1; j < e; ++j) {
                        int ji = at(j);
                        new_c[ji] = new_c[a] + (old_c[ji] - old_c[a]) * t;
                    }
            }
            k = std::max(e, k + 1);
        }
        new_c[l] = new_c[f];
    }
}

void channelize_outline(int16_t* labels, float* x, float* y, int n, float* xch, int* nxch,
                        float* ych, int* nych, int capacity, float* work, float* header,
                        const int16_t* khead, int* collect, int n_add_y, int n_heights,
                        const float* add_y, const float* heights, float tol, float slant,
                        int shear_mode, int n_add_x, const float* add_x)
{
    // Mode 2 leaves out this shear and mode 0 the one at the end; other modes do both.
    if (slant != 0.0f && shear_mode != 2)
        shear(labels, x, y, n, slant, header);
    // Otherwise the channels the caller passed in are used as they are.
    if (*collect > 0) {
        collect_channels(labels, x, n, tol, xch, nxch, capacity);
        collect_channels(labels, y, n, tol, ych, nych, capacity);
    }
    if (n_add_x > 0)
        merge_additional(xch, nxch, capacity, add_x, n_add_x, tol);
    if (*nxch > 0)
        snap_pass(labels, x, y, n, xch, *nxch, work, khead, tol);
    if (n_add_y > 0)
        merge_additional(ych, nych, capacity, add_y, n_add_y, tol);
    if (*nych > 0)
        snap_pass(labels, y, x, n, ych, *nych, work, khead, tol);
    if (n_heights > 0) {
        // The steps of snap_pass are spelled out here because the marks are still needed to pick
        // the points for the heights.
        std::copy(y, y + n, work);
        mark_curve_extrema(labels, y, x, n, khead, tol);
        const int nc = khead_contour_count(khead);
        for (int q = 0; q < nc; ++q) {
            int f = 0, l = 0;
            // Carries the mark of f over to its repeat: 1012 at f turns 14 at l into 1014, so both
            // move to the same height.
            if (get_contour_range0(khead, q, nullptr, nullptr, &f, &l) == 0 && l < n &&
                code_of(labels[l]) == 0 && labels[f] >= 1000)
                labels[l] = static_cast<int16_t>(labels[l] % 1000 + labels[f] / 1000 * 1000);
        }
        // Only extrema in y, codes 1 and 2 with or without the 10000, are drawn to a height.
        static const int16_t kExtremes[] = {1012, 1014, 2012, 2014, 11012, 11014, 12012, 12014};
        for (int h = 0; h < n_heights; ++h)
            for (int i = 0; i < n; ++i)
                if (std::find(std::begin(kExtremes), std::end(kExtremes), labels[i]) !=
                        std::end(kExtremes) &&
                    std::fabs(y[i] - heights[h]) < tol)
                    y[i] = heights[h];
        redistribute_curve_points(labels, work, x, n, y, khead);
        strip_marks(labels, n);
        *collect = 2;
    }
    strip_marks(labels, n);
    // Done last: labels 412 to 415 do not pass the snapping tests for 13 and 15.
    for (int i = 0; i < n; ++i)
        if (labels[i] > 100 && labels[i] - 400 >= 12 && labels[i] - 400 <= 15)
            labels[i] = static_cast<int16_t>(labels[i] - 400);
    if (slant != 0.0f && shear_mode != 0)
        shear(labels, x, y, n, -slant, header);
}
