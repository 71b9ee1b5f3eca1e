/*
 * Decides whether a stretch of a contour is a round section, from its chords and tangents. Each
 * segment is modelled as a pair of circular arcs, a walk along the contour adds up the lengths and
 * turns of the accepted segments, and limits on the sums give the verdict. The functions return 0
 * in every case, so the result has to be read from the flag outputs. The point coordinates are
 * passed along but not used.
 */
#include "outline/geometry/tangent_length_tests.h"

#include <cmath>

#include "outline/geometry/angle_tangent_conic.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/section_primitives.h"

int segment_tangent_lengths(int i, const int16_t* labels, const float* x, const float* y,
                            const float* tx, const float* ty, const float* w, const float* ux,
                            const float* uy, const float* len, float* angle, float* turn,
                            float* measure, float* min_length, int* flag)
{
    (void)x;
    (void)y;
    const int a = i - 2, b = i - 1;  // elements of points i - 1 and i
    const float t1x = tx[a], t1y = ty[a];
    float t2x = tx[b], t2y = ty[b];
    // At a point labelled 13 the tangent comes from w, from the elements where run_tangents stores
    // the tangent of its last point. The test on i keeps the index from going negative.
    if (labels[b] == 13 && i >= 3) {
        t2x = w[i - 3];
        t2y = w[i - 2];
    }
    const float dx = ux[a], dy = uy[a], l = len[a];
    *measure = l;
    float c1 = 0, c2 = 0, d1 = 0, d2 = 0;
    int r = 0;
    direction_between(dx, dy, t1x, t1y, t2x, t2y, &c1, &c2, &d1, &d2, &r);
    if (r != 0 && d1 != 1.0f) {
        // Taking c as sines and d as cosines, g and g * f are the radii of two arcs that meet
        // where the tangent is parallel to the chord. Equal heights r (1 - cos) fix f, and the
        // sines adding up to l fix g. With l = 10 and 30 degrees at both ends, f is 1, g is 10 and
        // the arc length is 10.47.
        const float f = (1.0f - d2) / (1.0f - d1);
        const float g = l / (c2 + f * c1);
        // Both radii must be at least 1; otherwise the segment is reported as straight, with flag
        // 0 and its chord length as the measure.
        if (g >= 1.0f && g * f >= 1.0f) {
            const float a1 = norm_angle(std::atan2(t1y, t1x));
            *angle = a1;
            *turn = angle_diff_f(norm_angle(std::atan2(t2y, t2x)), a1);
            const float al1 = norm_angle(std::atan2(c1, d1));
            const float al2 = norm_angle(std::atan2(c2, d2));
            *measure = al2 * g + al1 * g * f;
            *min_length = std::fabs(g * f) > std::fabs(g) ? g : g * f;
            *flag = r;
            return 0;
        }
    }
    *flag = 0;
    *turn = 0;
    *angle = norm_angle(std::atan2(dy, dx));
    *min_length = 0;
    *measure = l;
    return 0;
}

int arc_run_check(int contour_first, int contour_last, const float* x, const float* y,
                  const int16_t* labels, const float* tx, const float* ty, const float* w,
                  const float* ux, const float* uy, const float* len, int run_start, int run_end,
                  int* first_out, int* end_out, float* measure_sum, float* turn_sum, float m,
                  int* flag)
{
    *flag = 0;
    *measure_sum = 0;
    *turn_sum = 0;
    *first_out = 0;
    *end_out = 0;
    const int length = contour_last - contour_first;  // segments of the contour
    if (length < 1 || run_start < contour_first || run_start > contour_last ||
        run_end < contour_first || run_end > contour_last)
        return 0;
    int accepted = 0, last_accepted = 0, steps_first = -1, steps_last = -1, total = 0;
    bool broken = false;
    int k = run_start == contour_last ? contour_first : run_start;
    // k wraps before it reaches contour_last, so a walk from contour_first to contour_last is
    // ended by the step limit after one lap.
    for (int step = 0; step < length && k != run_end; ++step) {
        float angle, turn, measure, min_length;
        int f = 0;
        segment_tangent_lengths(k + 1, labels, x, y, tx, ty, w, ux, uy, len, &angle, &turn,
                                &measure, &min_length, &f);
        ++total;
        // min_length is the smaller of the two radii, so a segment counts when its tighter arc has
        // a radius of at most m.
        if (f != 0 && std::fabs(min_length) <= m) {
            if (accepted == 0) {
                *first_out = k;
                steps_first = step;
            } else if (step != steps_last + 1) {
                broken = true;
            }
            steps_last = step;
            last_accepted = k;
            ++accepted;
            *turn_sum += turn;
            *measure_sum += measure;
        }
        k = k + 1 == contour_last ? contour_first : k + 1;
    }
    if (accepted == 0)
        return 0;
    *end_out = last_accepted + 1 == contour_last ? contour_first : last_accepted + 1;
    if (last_accepted + 1 == contour_last && run_end == contour_last)
        *end_out = contour_last;
    const bool whole = steps_first == 0 && steps_last == total - 1;
    // The arcs may be no longer than a quarter circle of radius m, 78.54 for m = 50. A turn of
    // 1.45 is enough for part of the walked range, but not when every walked segment was accepted.
    if (!broken && *measure_sum <= 1.5708f * m && std::fabs(*turn_sum) >= 1.3962667f &&
        (!whole || std::fabs(*turn_sum) >= 1.5708f))
        *flag = 1;
    return 0;
}

int find_round_section(int first, int last, const float* x, const float* y,
                       const int16_t* labels, const float* tx, const float* ty, const float* w,
                       const float* ux, const float* uy, const float* len, int start, int end,
                       int* rs, int* re, float* length, float* turn, float radius, int* found)
{
    // The start, end, length and turn are filled in for the accepted segments even when found
    // stays 0.
    arc_run_check(first, last, x, y, labels, tx, ty, w, ux, uy, len, start, end, rs, re, length,
                  turn, radius, found);
    return 0;
}
