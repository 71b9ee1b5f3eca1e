/*
 * Turns each contour of a cubic outline into scaled points on the curve: a section gives its start
 * and the points at one and two thirds of its parameter, a line just its start. The outer loop
 * takes contours until the header yields no more, the inner ones follow chains of adjoining
 * sections. The closing point is written once, after the walk. A failed append ends the routine
 * with its status set and the earlier points kept.
 */
#include "outline/geometry/be_digitise.h"

#include "outline/geometry/bezier_primitives.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/cubic_sections.h"
#include "outline/geometry/outline_math.h"

void bevdx121(const int16_t* khead, float scale, int16_t* labels, float* x, float* y,
              int16_t* out_labels, float* out_x, float* out_y, int capacity, int* count,
              int* status)
{
    const float threshold = 0.1745329f;
    *count = 0;
    *status = 0;
    // Point i (1-based) is element i - 1.
    auto L = [&](int i) { return labels[i - 1]; };
    auto append = [&](int16_t label, float px, float py) {
        *status = append_scaled_point(capacity, scale, label, px, py, count, out_labels, out_x,
                                      out_y);
        return *status == 0;
    };
    auto angle_at = [&](int p, int q) {
        float a = 0;
        corner_angle(labels, x, y, p, q, &a);
        return a;
    };

    // The lookup's own st ends the loop, so running out of contours leaves *status at 0.
    for (int c = 1;; ++c) {
        int sense, depth, first, last, st = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &st);
        if (st != 0)
            break;
        int k = first;
        while (k < last) {
            // A section needs its two control points and its end inside the
            // contour; anything else is taken as a line.
            if (L(k + 1) != 14 || k + 3 > last) {
                if (!append(k == first ? 12 : 13, x[k - 1], y[k - 1]))
                    return;
                ++k;
                continue;
            }
            float end_angle = 0;
            bool to_closing = false;
            for (;;) {
                clean_bezier_section(k, &x[k - 1], &y[k - 1], &x[k], &y[k], &x[k + 1], &y[k + 1],
                                     &x[k + 2], &y[k + 2]);
                int16_t label = 12;
                if (k != first) {
                    // Past the contour start, a turn above ten degrees makes a corner, 13. A
                    // smooth point gets 14 between two sections and 15 where a line runs into the
                    // curve.
                    if (angle_at(k, k) > threshold)
                        label = 13;
                    else
                        label = L(k - 1) == 14 ? 14 : 15;
                }
                if (!append(label, x[k - 1], y[k - 1]))
                    return;
                // Measured before k advances, because the end of a chain is labelled only after
                // the loop. An end on the closing point takes its outgoing side from first.
                end_angle = k + 3 == last ? angle_at(last, first) : angle_at(k + 3, k + 3);
                float px, py;
                bezier_point(x, y, k, 0.33333334f, &px, &py);
                if (!append(14, px, py))
                    return;
                bezier_point(x, y, k, 0.6666667f, &px, &py);
                if (!append(14, px, py))
                    return;
                k += 3;
                if (k >= last) {
                    to_closing = true;
                    break;
                }
                if (L(k + 1) != 14 || k + 3 > last)
                    break;
            }
            if (to_closing)
                break;
            // The chain stopped before a line, so its end point has not been written yet. It gets
            // 15 for a smooth passage and 13 for a corner.
            if (!append(end_angle <= threshold ? 15 : 13, x[k - 1], y[k - 1]))
                return;
            ++k;
        }
        // The closing point.
        int16_t label = 13;
        // The same rule for the closing point: 14 needs a smooth joint with sections on both
        // sides, 15 a smooth one with a section on one side, and between two lines it stays 13.
        if (last - first >= 2 && (L(first + 1) == 14 || L(last - 1) == 14)) {
            if (angle_at(last, first) <= threshold)
                label = L(first + 1) == 14 && L(last - 1) == 14 ? 14 : 15;
        }
        if (!append(label, x[last - 1], y[last - 1]))
            return;
    }
}
