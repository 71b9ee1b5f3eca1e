/*
 * Relabels points whose chords do not run between the tangents at their ends. A single pass goes
 * from point 2 to n: a curve point is first judged with both neighbours through a table, and what
 * the table does not settle is judged as a pair with the point before it. Each step reads labels
 * that earlier steps may have changed, so the direction of the pass affects the result.
 */
#include "outline/geometry/point_type_fix.h"

#include "outline/geometry/line_primitives.h"

int vdx_fix_point_types(int n, int16_t* types, const float* x, const float* y, const float* tx,
                        const float* ty, const float* w, const float* ux, const float* uy,
                        const float* len)
{
    (void)x;
    (void)y;
    (void)len;
    // Point numbers count from 1 here (point k is element k - 1).
    auto T = [&](int k) -> int16_t& { return types[k - 1]; };
    // Whether the chord from point k lies between the two directions.
    auto between = [&](int k, float bx, float by, float cx, float cy) {
        float cb = 0, cc = 0, db = 0, dc = 0;
        int r = 0;
        direction_between(ux[k - 1], uy[k - 1], bx, by, cx, cy, &cb, &cc, &db, &dc, &r);
        return r != 0;
    };
    auto tan_between = [&](int k, int a, int b) {
        return between(k, tx[a - 1], ty[a - 1], tx[b - 1], ty[b - 1]);
    };
    // The incoming tangent of point k held in the work array: odd(k) = (w(k - 1), w(k)).
    auto odd_between = [&](int k, int a, int b) {
        // The first point has no element before its own, so 0 stands in for it.
        const float ox = b >= 2 ? w[b - 2] : 0.0f, oy = w[b - 1];
        return between(k, tx[a - 1], ty[a - 1], ox, oy);
    };
    for (int k = 2; k <= n; ++k) {
        // Label 12 starts a contour, and no chord leads into it from the contour before.
        if (T(k) == 12)
            continue;
        int16_t prev = T(k - 1);
        const int16_t cur = T(k);
        int P = k - 1;
        if (k < n) {
            const int16_t next = T(k + 1);
            // After a contour start, the neighbour before k is the contour's last point. With
            // starts at 1 and 6 and n = 10, k = 2 takes point 5 and k = 7 takes point 10.
            if (prev == 12) {
                int e = n;
                for (int j = k + 1; j <= n; ++j)
                    if (T(j) == 12) {
                        e = j - 1;
                        break;
                    }
                prev = T(e);
                P = e;
            }
            if (cur == 14) {
                // One fitting chord, before or after k, is enough to keep the table from being
                // used.
                bool ok = tan_between(k - 1, k - 1, k);
                if (!ok) {
                    if (next == 14 || next == 15)
                        ok = tan_between(k, k, k + 1);
                    else if (next == 13)
                        ok = odd_between(k, k, k);
                }
                if (!ok) {
                    struct Row {
                        int16_t prev, next, p, k, k1;
                    };
                    // 0 leaves a kind unchanged.
                    static const Row rows[] = {
                        {14, 14, 15, 13, 15}, {14, 15, 15, 13, 13}, {14, 13, 15, 13, 13},
                        {15, 14, 13, 13, 15}, {15, 15, 13, 13, 13}, {15, 13, 13, 13, 0},
                        {13, 14, 0, 13, 15},  {13, 15, 0, 13, 13},  {13, 13, 0, 13, 0},
                    };
                    bool done = false;
                    for (const Row& r : rows) {
                        if (r.prev != prev || r.next != next)
                            continue;
                        if (r.p)
                            T(P) = r.p;
                        T(k) = r.k;
                        if (r.k1)
                            T(k + 1) = r.k1;
                        done = true;
                        break;
                    }
                    // The row has settled this point; the pair test below would work with the old
                    // kinds in prev and cur.
                    if (done)
                        continue;
                }
            }
        }
        // The pair (prev, cur).
        bool test = true;
        // These are written only when a test fails, and each branch that tests also sets both, so
        // 0 never reaches a label.
        int16_t set_p = 0, set_k = 0;
        if (prev == 14 && (cur == 14 || cur == 15)) {
            test = tan_between(k - 1, k - 1, k);
            set_p = 15;
            set_k = cur == 14 ? 15 : 13;
        } else if (prev == 14 && cur == 13) {
            test = odd_between(k - 1, k - 1, k - 1);
            set_p = 15;
            set_k = 13;
        } else if ((prev == 15 || prev == 13) && cur == 14) {
            test = tan_between(k - 1, k - 1, k);
            set_p = 13;
            set_k = 15;
        }
        if (!test) {
            // P rather than k - 1 takes the new kind, so a contour start keeps its 12.
            T(P) = set_p;
            T(k) = set_k;
        }
    }
    return 0;
}
