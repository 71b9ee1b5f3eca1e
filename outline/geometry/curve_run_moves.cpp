// Moving a point with its curve runs, and the nearest outline segment.
#include "outline/geometry/curve_run_moves.h"

#include "outline/geometry/bezier_primitives.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/outline_search.h"

// Since first and last are the same point, a walk over three or more points uses only last for it
// and never yields first. For 1..5, forward goes 4, 5, 2 and backward 2, 5, 4.
void contour_step(int first, int last, int direction, int current, int* next)
{
    if (direction > 0)
        *next = first < current && current < last ? current + 1 : first + 1;
    else if (first + 1 < current && current < last)
        *next = current - 1;
    else if (current == first + 1)
        *next = last;
    else
        *next = last - 1;
}

void move_point_stretch_curves(const int16_t* labels, float* x, float* y, int first, int last,
                               float nx, float ny, int k, int32_t* marks)
{
    auto L = [&](int i) { return labels[i - 1]; };
    auto X = [&](int i) -> float& { return x[i - 1]; };
    auto Y = [&](int i) -> float& { return y[i - 1]; };
    for (int i = first; i <= last; ++i)
        marks[i - 1] = 0;
    marks[k - 1] = 1;
    // Ten degrees in radians.
    const float bend_limit = 0.1745329f;
    // The number of points in the contour, used to cap the walks so that labels without a usable
    // run end cannot loop forever.
    const int bound = last - first + 1;
    if (last - first >= 2) {
        // Each side is worked out separately from the old position of k, which is why k itself is
        // written only after both passes.
        for (int d = -1; d <= 1; d += 2) {
            auto step = [&](int i) {
                int j;
                contour_step(first, last, d, i, &j);
                // A neighbour labelled 12 is exchanged for last, and the walk goes on from there.
                if (L(j) == 12)
                    j = last;
                return j;
            };
            // The end of the run of curve points that begins after from.
            auto run_end = [&](int from, int* steps) {
                int j = step(from);
                *steps = 1;
                while (L(j) == 14 && j != k && *steps <= bound) {
                    j = step(j);
                    ++*steps;
                }
                return j;
            };
            // A side that starts with a straight line has no curve to reshape and stays as it is.
            if (L(step(k)) != 14)
                continue;
            int steps;
            const int c = run_end(k, &steps);
            // The displacement of the first run sets the direction in x and y that later runs must
            // keep.
            const float dx0 = X(c) - X(k), dy0 = Y(c) - Y(k);
            int e = c, a = c;
            for (int guard = 0; guard <= bound && a != k; ++guard) {
                const int b = run_end(a, &steps);
                // One step means that no curve point follows a, so the stretch ends there;
                // reaching k means that the walk has gone all round.
                if (steps == 1 || b == k) {
                    e = a;
                    break;
                }
                // A run without progress in x or y also ends the stretch, as its product is 0.
                if ((X(b) - X(a)) * dx0 <= 0.0f || (Y(b) - Y(a)) * dy0 <= 0.0f) {
                    e = a;
                    break;
                }
                if (L(step(b)) != 14) {
                    e = b;
                    break;
                }
                float angle;
                // The joint at the closing point is passed as last and first, so that the angle is
                // taken across the seam.
                if (b == first || b == last)
                    corner_angle(labels, x, y, last, first, &angle);
                else
                    corner_angle(labels, x, y, b, b, &angle);
                // The run up to b belongs to the stretch even if the bend at b is too sharp; the
                // bend only stops it from going further.
                e = b;
                if (angle > bend_limit)
                    break;
                a = b;
            }
            const float sx = X(e) - X(k), sy = Y(e) - Y(k);
            // The scale factors divide by these spans. This also covers a walk that came straight
            // back to k, where both are 0.
            if (sx == 0.0f || sy == 0.0f)
                continue;
            // With e at x = 100 and k moving from 0 to 20, fx is 0.8, and a point at 50 goes to
            // 100 - 50 * 0.8 = 60.
            const float fx = (X(e) - nx) / sx, fy = (Y(e) - ny) / sy;
            for (int i = step(k), guard = 0; i != e && i != k && guard < bound;
                 i = step(i), ++guard) {
                X(i) = X(e) + (X(i) - X(e)) * fx;
                Y(i) = Y(e) + (Y(i) - Y(e)) * fy;
                marks[i - 1] = 1;
                // The walk visits last but not first, so the repeated point is copied to keep the
                // contour closed.
                if (i == last) {
                    X(first) = X(i);
                    Y(first) = Y(i);
                    marks[first - 1] = 1;
                }
            }
        }
    }
    X(k) = nx;
    Y(k) = ny;
    if (k == first || k == last) {
        X(first) = nx;
        Y(first) = ny;
        X(last) = nx;
        Y(last) = ny;
        marks[first - 1] = 1;
        marks[last - 1] = 1;
    }
}

void nearest_outline_segment(const int16_t* labels, const float* x, const float* y,
                             const float* ux, const float* uy, const float* len,
                             const int16_t* khead, float px, float py, int* segment,
                             int* contour, int* found, int* status)
{
    *segment = 0;
    *contour = 0;
    *found = 0;
    *status = 1;
    int contours, points;
    get_contour_count(khead, &contours, &points);
    // Starting limit; a contour whose distance is not below it is not accepted.
    float best = 4e7f;
    int best_item = 0, best_contour = 0;
    for (int c = 1; c <= contours; ++c) {
        int sense, depth, first, last, st;
        // A failed header entry ends the scan, but the best contour found before it still counts.
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &st) != 0)
            break;
        if (last <= first)
            continue;
        float d;
        int item, side;
        nearest_outline_position(first, last, labels, x, y, ux, uy, len, px, py, &d, &item,
                                 &side);
        // On equal distances the contour with the lower number stays.
        if (d < best) {
            best = d;
            best_item = item;
            best_contour = c;
        }
    }
    if (best_item != 0) {
        *segment = best_item;
        *contour = best_contour;
        *found = 1;
        *status = 0;
    }
}
