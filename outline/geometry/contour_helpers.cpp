// Contour helpers: cut points, closing open contours, matching senses.
#include "outline/geometry/contour_helpers.h"

#include "outline/geometry/contour_header.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/outline_moments.h"
#include "outline/geometry/point_arrays.h"

void remove_collinear_points_outline(int* n, int16_t* labels, float* x, float* y)
{
    if (*n < 4)
        return;
    int s = 1;
    // Every round moves past one contour.
    while (s <= *n) {
        // s and e are 1-based, so labels[e] belongs to the point after e; the loop stops on the
        // last point before the next 12.
        int e = s;
        while (e < *n && labels[e] != 12)
            ++e;
        if (s != e) {
            // Neighbouring 113 labels are resolved in pairs, the first from the point before it
            // and the second from the point after. The closing point is handled first, so its
            // place in a pair follows from the 113s behind the start: none or two make it the
            // second of a pair, one makes it the first.
            bool previous = true;
            if (labels[e - 1] == 113) {
                int j = s + 1;
                while (j <= e && labels[j - 1] == 113)
                    ++j;
                if ((j - s) % 2 == 1)
                    previous = false;
            }
            for (int k = s; k <= e; ++k) {
                const int at = k == s ? e : k;  // the start's real label is at e
                if (labels[at - 1] != 113)
                    continue;
                int j;
                if (previous) {
                    j = k == s ? e - 1 : k - 1;
                    if (j == s)
                        j = e;
                } else {
                    j = k == e ? s + 1 : k + 1;
                }
                labels[at - 1] = labels[j - 1] == 14 ? 14 : 13;
                previous = !previous;
            }
        }
        const int first = s;
        remove_collinear_points(n, &first, &e, labels, x, y);
        // Uses e as the call left it, since the end is passed by address along with the point
        // count.
        s = e + 1;
    }
}

int close_open_contour(int* first, int* last, int* total, int16_t* labels, float* x, float* y,
                       int capacity)
{
    const int f = *first, l = *last;
    if (x[f - 1] == x[l - 1] && y[f - 1] == y[l - 1])
        return 0;
    // A way back of l - f + 1 points plus the closing point: 3 points gain 4 and become 7.
    const int k = l - f + 2;
    if (*total + k > capacity)
        return 1;
    labels[l - 1] = 13;
    // Room behind the contour.
    for (int i = *total; i > l; --i) {
        labels[i + k - 1] = labels[i - 1];
        x[i + k - 1] = x[i - 1];
        y[i + k - 1] = y[i - 1];
    }
    // The way back: last, last - 1, ..., first.
    for (int j = 0; j < k - 1; ++j) {
        labels[l + j] = labels[l - 1 - j];
        x[l + j] = x[l - 1 - j];
        y[l + j] = y[l - 1 - j];
    }
    // This copy of the first point carries its 12, which would start a new contour here.
    labels[l + k - 2] = 13;
    labels[l + k - 1] = 13;
    x[l + k - 1] = x[f - 1];
    y[l + k - 1] = y[f - 1];
    float len, ux, uy;
    // Moves the copy of the last point 2 units to the left of the final side: for a side along +x
    // it goes up by 2. The copy of the first point is moved likewise off the first side, so the
    // ends of the way back do not lie on the originals.
    unit_vector(x[l - 2], y[l - 2], x[l - 1], y[l - 1], &len, &ux, &uy);
    x[l] += -2.f * uy;
    y[l] += 2.f * ux;
    unit_vector(x[f - 1], y[f - 1], x[f], y[f], &len, &ux, &uy);
    x[l + k - 2] += -2.f * uy;
    y[l + k - 2] += 2.f * ux;
    *total += k;
    *last += k;
    return 0;
}

int match_contour_senses(const int16_t* khead_a, const int16_t* labels_a, const float* xa,
                         const float* ya, int16_t* khead_b, int16_t* labels_b, float* xb,
                         float* yb)
{
    (void)labels_a;
    (void)xa;
    (void)ya;
    const int count = khead_contour_count(khead_a);
    // Contours are paired by number, so differing counts end the call before anything is changed.
    if (count != khead_contour_count(khead_b))
        return 1;
    for (int i = 1; i <= count; ++i) {
        int sa, da, fa, la, sb, db, fb, lb, st = 0;
        if (vdx4poi(khead_a, i, &sa, &da, &fa, &la, &st) != 0 ||
            vdx4poi(khead_b, i, &sb, &db, &fb, &lb, &st) != 0)
            continue;
        if (sa != sb)
            reverse_points(fb, lb, labels_b, xb, yb);
        // Index 6 * (i - 1) + 4 is the sense word of record i. Address and count stay valid, as
        // the reversal is given only the range fb to lb.
        khead_b[6 * (i - 1) + 4] = static_cast<int16_t>(sa);
    }
    return 0;
}
