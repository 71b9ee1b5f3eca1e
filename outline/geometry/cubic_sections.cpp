/*
 * Repairs, tests and merges cubic Bezier sections held as plain coordinate arrays. The repair
 * functions move only the two control points of a section and leave its end points alone. The
 * inflection test works in two stages: a root of the curvature equation is found first, then kept
 * only if the curve bulges enough on both sides of it. Merging samples a run of sections that
 * share their end points and fits one section to the samples. Functions that take labels walk the
 * contour through nextind, while the others expect the section's four points in consecutive
 * elements or as separate pointers.
 */
#include "outline/geometry/cubic_sections.h"

#include <cmath>
#include <cstddef>

#include "util/util.h"
#include "outline/geometry/bezier_primitives.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/point_navigation.h"
#include "outline/geometry/section_primitives.h"

// Snaps a control point onto its end point when both differences are at most 1, then respaces a
// straight section whose points are out of order. With P0 to P3 at x = 0, 0.5, 60, 90 on one
// horizontal line, P1 snaps to 0, its zero leg fails the order test, and the control points go to
// 30 and 60.
void clean_bezier_section(int i, float* x0, float* y0, float* x1, float* y1, float* x2,
                          float* y2, float* x3, float* y3)
{
    (void)i;
    // Differences before any move.
    float d10x = *x1 - *x0, d10y = *y1 - *y0;
    float d20x = *x2 - *x0, d20y = *y2 - *y0;
    float d21x = *x2 - *x1, d21y = *y2 - *y1;
    float d31x = *x3 - *x1, d31y = *y3 - *y1;
    float d32x = *x3 - *x2, d32y = *y3 - *y2;
    if (std::fabs(d10x) <= 1 && std::fabs(d10y) <= 1) {
        *x1 = *x0;
        *y1 = *y0;
        d10x = d10y = 0;
    }
    if (std::fabs(d32x) <= 1 && std::fabs(d32y) <= 1) {
        *x2 = *x3;
        *y2 = *y3;
        d32x = d32y = 0;
    }
    float cx = *x3 - *x0, cy = *y3 - *y0;
    // Without a chord there is no direction to order the points along; any snapping done above
    // stays.
    if (cx == 0 && cy == 0)
        return;
    // The test is for exactly zero, so a section with the slightest bend keeps its control points,
    // including a snapped one.
    if (d10x * cy - d10y * cx != 0 || d20x * cy - d20y * cx != 0)
        return;
    auto dot = [&](float ax, float ay) { return ax * cx + ay * cy; };
    // All five products are positive only if the points advance strictly from P0 to P3 along the
    // chord.
    if (dot(d10x, d10y) > 0 && dot(d20x, d20y) > 0 && dot(d21x, d21y) > 0 &&
        dot(d31x, d31y) > 0 && dot(d32x, d32y) > 0)
        return;
    *x1 = *x0 + 0.33333334f * cx;
    *y1 = *y0 + 0.33333334f * cy;
    *x2 = *x0 + 0.6666667f * cx;
    *y2 = *y0 + 0.6666667f * cy;
}

// Returns -1 when no section is found at i or its end points coincide, 0 when both legs have
// length, and 1 when control points were moved. i may name either control point or the point just
// before the first one.
int fix_degenerate_section(int i, int from, int to, const int16_t* labels, float* x, float* y)
{
    if (i < from || i > to)
        return -1;
    auto next = [&](int k) { return nextind(from, to, 1, k); };
    auto prev = [&](int k) { return nextind(from, to, -1, k); };
    if (labels[i] != 14) {
        i = next(i);
        if (labels[i] != 14)
            return -1;
    }
    int p = prev(i), n = next(i);
    int q0, q1, q2, q3;
    // A corner or tangent point just before i makes i the first control point; otherwise i is
    // taken as the second and the section starts two points back.
    if (labels[p] == 13 || labels[p] == 15) {
        q0 = p, q1 = i, q2 = n, q3 = next(n);
    } else {
        q0 = prev(p), q1 = p, q2 = i, q3 = n;
    }
    float len, ux, uy;
    unit_vector_2(x[q0], y[q0], x[q3], y[q3], &len, &ux, &uy);
    if (len == 0)
        return -1;
    float chord_x = x[q3] - x[q0], chord_y = y[q3] - y[q0];
    float a, b, l13, u13x, u13y;
    unit_vector_2(x[q0], y[q0], x[q1], y[q1], &a, &ux, &uy);
    unit_vector_2(x[q2], y[q2], x[q3], y[q3], &b, &ux, &uy);
    if (a != 0 && b != 0)
        return 0;
    unit_vector_2(x[q3], y[q3], x[q1], y[q1], &l13, &u13x, &u13y);
    // Only P2 lies on its end point here. It is set back a tenth of the way towards P1, which
    // gives the leg a length and keeps the end direction, since that already ran along the line P1
    // - P3.
    if (a != 0 && l13 != 0) {
        x[q2] = x[q3] + 0.1f * l13 * u13x;
        y[q2] = y[q3] + 0.1f * l13 * u13y;
        return 1;
    }
    // The mirrored case: P1 moves a tenth of the way towards P2, unless P2 itself sits on an end
    // point.
    if (a == 0) {
        float l20, u20x, u20y, l23;
        unit_vector_2(x[q0], y[q0], x[q2], y[q2], &l20, &u20x, &u20y);
        unit_vector_2(x[q3], y[q3], x[q2], y[q2], &l23, &ux, &uy);
        if (l20 != 0 && l23 != 0) {
            x[q1] = x[q0] + 0.1f * l20 * u20x;
            y[q1] = y[q0] + 0.1f * l20 * u20y;
            return 1;
        }
    }
    // What remains has no usable direction from a control point, so both go to the thirds of the
    // chord, which the length check above showed to be non-zero.
    x[q1] = static_cast<float>(x[q0] + 0.33333 * chord_x);
    y[q1] = static_cast<float>(y[q0] + 0.33333 * chord_y);
    x[q2] = static_cast<float>(x[q0] + 0.66667 * chord_x);
    y[q2] = static_cast<float>(y[q0] + 0.66667 * chord_y);
    return 1;
}

// Finds where first and second derivative are parallel. In the differences d1, d2, d3 their cross
// product reduces to c12 + c13 t + c23 t^2 = 0. i counts from 1 and names P0.
void bezier_inflections(const float* x, const float* y, int i, int* flag, float* t)
{
    *flag = 0;
    *t = 0;
    const float* px = x + (i - 1);
    const float* py = y + (i - 1);
    float d1x = px[1] - px[0], d1y = py[1] - py[0];
    float d2x = px[2] - 2 * px[1] + px[0], d2y = py[2] - 2 * py[1] + py[0];
    float d3x = px[3] - 3 * px[2] + 3 * px[1] - px[0];
    float d3y = py[3] - 3 * py[2] + 3 * py[1] - py[0];
    auto cross = [](float ax, float ay, float bx, float by) { return ax * by - ay * bx; };
    float c23 = cross(d2x, d2y, d3x, d3y);
    float c13 = cross(d1x, d1y, d3x, d3y);
    float c12 = cross(d1x, d1y, d2x, d2y);
    float tt;
    // The quadratic term vanishes and one root is left. For (0, 0), (1, 1), (2, -1), (3, 0): c13 =
    // 6, c12 = -3, so t = 0.5.
    if (c23 == 0) {
        if (c13 == 0)
            return;
        tt = -c12 / c13;
    } else {
        float h = 0.5f * c13 / c23;
        float q = c12 / c23;
        float disc = h * h - q;
        if (disc < 0)
            return;
        float s = std::sqrt(disc);
        float t1 = s - h, t2 = -h - s;
        bool in1 = t1 > 0 && t1 < 1, in2 = t2 > 0 && t2 < 1;
        if (!in1 && !in2)
            return;
        // Of two inner roots the one with more room to its end wins: for 0.3 and 0.6 the margins
        // are 0.3 and 0.4, so 0.6 is taken. If that one misses the 0.1 to 0.9 window below, the
        // other would miss it too.
        if (in1 && in2) {
            float lo = t1 < t2 ? t1 : t2, hi = t1 < t2 ? t2 : t1;
            tt = lo > 1 - hi ? lo : hi;
        } else if (t1 < 1 && t2 <= 0) {
            tt = t1;
        } else if (t1 <= 0 && t2 < 1) {
            tt = t2;
        } else if (t1 >= 1 && t2 < 1) {
            tt = t2;
        } else if (t1 < 1 && t2 >= 1) {
            tt = t1;
        } else {
            tt = t1 < t2 ? t1 : t2;
        }
    }
    if (tt < 0.1f || tt > 0.9f)
        return;
    *flag = 1;
    *t = tt;
}

// Takes the largest distance over eleven evenly spaced parameters, both ends included, so a peak
// between samples can be slightly higher than the result.
float max_chord_deviation(const float* x, const float* y, float t0, float t1, float lx1,
                          float ly1, float lx2, float ly2)
{
    float step = (t1 - t0) / 10;
    float t = t0;
    float worst = 0;
    for (int k = 0; k <= 10; ++k) {
        float px, py, d, ux, uy;
        bezier_point(x, y, 1, t, &px, &py);
        point_line_distance(px, py, lx1, ly1, lx2, ly2, &d, &ux, &uy);
        if (std::fabs(d) > worst)
            worst = std::fabs(d);
        t += step;
    }
    return worst;
}

// Both parts must deviate from their own chords by at least tol: with tol 5, deviations of 8 and 3
// clear the flag. *t keeps the root even then.
void significant_inflection(const float* x, const float* y, float tol, int* flag, float* t)
{
    bezier_inflections(x, y, 1, flag, t);
    if (*flag != 1)
        return;
    float qx, qy;
    bezier_point(x, y, 1, *t, &qx, &qy);
    if (max_chord_deviation(x, y, 0, *t, x[0], y[0], qx, qy) < tol ||
        max_chord_deviation(x, y, *t, 1, qx, qy, x[3], y[3]) < tol)
        *flag = 0;
}

// Returns bits for a point between two curve sections: 1 and 2 for greatest and least x, 4 and 8
// for greatest and least y, compared with the far end points of both sections. With x = 50 between
// 20 and 30 and y = 10 between 5 and 15 the result is 1.
int extreme_point_kind(const int16_t* labels, const float* x, const float* y, int i, int from,
                       int to)
{
    if (i < from || i > to)
        return 0;
    // The first point carries the start label, so its real kind is read from the last point, which
    // repeats it.
    int c = i == from ? labels[to] : labels[i];
    if (c != 13 && c != 15)
        return 0;
    int b1 = nextind(from, to, -1, i), b2 = nextind(from, to, -1, b1);
    int a1 = nextind(from, to, 1, i), a2 = nextind(from, to, 1, a1);
    if (labels[b1] != 14 || labels[b2] != 14 || labels[a1] != 14 || labels[a2] != 14)
        return 0;
    int e = nextind(from, to, -1, b2), f = nextind(from, to, 1, a2);
    int bits = 0;
    // The product is positive only when both neighbours lie strictly on the same side; a tie sets
    // no bit.
    if ((x[i] - x[e]) * (x[i] - x[f]) > 0)
        bits |= x[i] > x[e] ? 1 : (x[i] < x[e] ? 2 : 0);
    if ((y[i] - y[e]) * (y[i] - y[f]) > 0)
        bits |= y[i] > y[e] ? 4 : (y[i] < y[e] ? 8 : 0);
    return bits;
}

// x and y hold 3n + 1 points. Returns 0 with the merged section in sx, sy, or 1 with only element
// 0 written.
int mergenbe(int n, const float* x, const float* y, float* sx, float* sy, float* err)
{
    *err = FIT_BEZIER_FAILED;
    sx[0] = x[0];
    sy[0] = y[0];
    if (n < 1)
        return 1;
    // Ten samples per section plus the final end point: two sections give 21. Shared end points
    // are stored once, as the start of the following section.
    int m = 10 * n + 1;
    auto* smp_x = static_cast<float*>(zaqmalloc(sizeof(float) * m));
    auto* smp_y = static_cast<float*>(zaqmalloc(sizeof(float) * m));
    auto* chord = static_cast<float*>(zaqmalloc(sizeof(float) * m));
    int status = 1;
    if (smp_x && smp_y && chord) {
        for (int s = 0; s < n; ++s) {
            smp_x[10 * s] = x[3 * s];
            smp_y[10 * s] = y[3 * s];
            for (int k = 1; k <= 9; ++k) {
                float t = static_cast<float>(0.1 * k);
                bezier_point(x, y, 3 * s + 1, t, &smp_x[10 * s + k], &smp_y[10 * s + k]);
            }
        }
        smp_x[10 * n] = x[3 * n];
        smp_y[10 * n] = y[3 * n];
        for (int k = 0; k < m - 1; ++k) {
            float dx = smp_x[k + 1] - smp_x[k], dy = smp_y[k + 1] - smp_y[k];
            chord[k] = std::sqrt(dx * dx + dy * dy);
        }
        float l1, l2, ss, sc, sa, es, ec, ea;
        bezier_legs(x, y, &l1, &l2, &ss, &sc, &sa, &es, &ec, &ea);
        // The second bezier_legs call reuses the same variables, so the start direction of the
        // first section must be saved before it.
        float start_s = ss, start_c = sc;
        bezier_legs(x + 3 * (n - 1), y + 3 * (n - 1), &l1, &l2, &ss, &sc, &sa, &es, &ec, &ea);
        float out_x[4] = {}, out_y[4] = {};
        int16_t kinds[4] = {};
        fit_bezier_section(m, smp_x, smp_y, chord, start_c, start_s, ec, es, 1.0f, 15.0f, err,
                           out_x, out_y, kinds);
        // The fit writes to local arrays, and the caller's elements 1 to 3 change only once it has
        // succeeded.
        if (*err <= 32767) {
            for (int k = 1; k <= 3; ++k) {
                sx[k] = out_x[k];
                sy[k] = out_y[k];
            }
            status = 0;
        }
    } else {
        *err = FIT_BEZIER_FAILED;
    }
    free_and_null(&smp_x);
    free_and_null(&smp_y);
    free_and_null(&chord);
    return status;
}
