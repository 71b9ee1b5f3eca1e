/*
 * Replaces pairs of cubic sections by one, measures how far such a replacement strays, and fits
 * chains of cubics to point runs. A pair is seven points, with point 3 shared as the end of the
 * first section and the start of the second; a chain shares its joints in the same way. The
 * fitting itself is mostly left to fit_bezier_section, whose error value decides whether a result
 * is used. The functions keep no state between calls, so a merged section can be passed straight
 * on to the deviation check.
 */
#include "outline/fitting/cubic_pair_fitting.h"

#include <cmath>

#include "outline/geometry/geometry.h"

void merge_cubic_sections(const float* x, const float* y, float* sx, float* sy, int* status)
{
    *status = 0;
    float l, ux, uy;
    auto near = [&](int a, int b) {
        unit_vector_2(x[a], y[a], x[b], y[b], &l, &ux, &uy);
        return l == 0;
    };
    const int* pick = nullptr;
    static const int keep_second[4] = {0, 4, 5, 6};
    static const int keep_first[4] = {0, 1, 2, 6};
    // A section whose start meets its end or its far control point is treated as empty, and the
    // other section's control points are kept between the outer ends. If both are empty, the first
    // test wins.
    if (near(0, 3) || near(0, 2))
        pick = keep_second;
    else if (near(3, 6) || near(3, 5))
        pick = keep_first;
    if (pick) {
        for (int k = 0; k < 4; ++k) {
            sx[k] = x[pick[k]];
            sy[k] = y[pick[k]];
        }
        return;
    }
    float tsx, tsy, tex, tey;
    // A control point lying on the end gives no direction, so the next one is used. Point 2 is
    // known to differ from point 0 here, because near(0, 2) has already been ruled out.
    if (x[1] == x[0] && y[1] == y[0])
        unit_vector_2(x[0], y[0], x[2], y[2], &l, &tsx, &tsy);
    else
        unit_vector_2(x[0], y[0], x[1], y[1], &l, &tsx, &tsy);
    if (x[5] == x[6] && y[5] == y[6])
        unit_vector_2(x[4], y[4], x[6], y[6], &l, &tex, &tey);
    else
        unit_vector_2(x[5], y[5], x[6], y[6], &l, &tex, &tey);
    // Ten samples per section at t = 0 to 0.9, plus the final end, make 21; the joint is therefore
    // sampled once, as px[10].
    float px[21], py[21], chord[20];
    for (int s = 0; s < 2; ++s) {
        px[10 * s] = x[3 * s];
        py[10 * s] = y[3 * s];
        for (int k = 1; k <= 9; ++k)
            bezier_point(x, y, 3 * s + 1, static_cast<float>(0.1 * k), &px[10 * s + k],
                         &py[10 * s + k]);
    }
    px[20] = x[6];
    py[20] = y[6];
    for (int k = 0; k < 20; ++k) {
        float dx = px[k + 1] - px[k], dy = py[k + 1] - py[k];
        chord[k] = std::sqrt(dx * dx + dy * dy);
    }
    float err = 0, ox[4] = {}, oy[4] = {};
    int16_t kinds[4] = {};
    fit_bezier_section(21, px, py, chord, tsx, tsy, tex, tey, 1.0f, 15.0f, &err, ox, oy, kinds);
    sx[0] = x[0];
    sy[0] = y[0];
    for (int k = 1; k <= 3; ++k) {
        sx[k] = ox[k];
        sy[k] = oy[k];
    }
    // Only an error above 32767 counts as failure: an error of 20, though above the 15 passed in,
    // still returns status 0. After a failure only the two ends are meaningful.
    if (err > 32767) {
        *status = 1;
        sx[3] = x[6];
        sy[3] = y[6];
    }
}

void section_pair_deviation(const float* x, const float* y, const float* sx, const float* sy,
                            int* which, float* t, float* deviation)
{
    *deviation = -1;
    *which = 0;
    *t = 0;
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k <= 50; ++k) {
            float px, py;
            bezier_point(x, y, 3 * s + 1, 0.02f * k, &px, &py);
            float tt = 0, normal = 0, tangential = 0;
            bezier_nearest_t(px, py, sx[0], sy[0], sx[1], sy[1], sx[2], sy[2], sx[3], sy[3], &tt,
                             &normal, &tangential);
            float d = std::fabs(normal);
            // The start value -1 lets the first sample in even at distance 0. On a tie the earlier
            // sample stays, so an equal deviation at the joint is credited to section 0. t belongs
            // to the merged section, not to the pair.
            if (d > *deviation) {
                *deviation = d;
                *which = s;
                *t = tt;
            }
        }
    }
}

namespace {

int round_half_away(float v) { return v < 0.0f ? -static_cast<int>(-v + 0.5f) : static_cast<int>(v + 0.5f); }

}  // namespace

// Greedy: each section first tries to reach the last point, then ever nearer ends until one fits,
// and the next section starts there. The output holds one start point plus three per section,
// already scaled.
int fit_cubic_run(int n, float scale, float tol, const float* x, const float* y, const float* tx,
                  const float* ty, const float* len, int* count, int16_t* kinds, float* ox,
                  float* oy, int capacity)
{
    *count = 0;
    if (n < 1)
        return 0;
    if (capacity < 1)
        return 17;
    kinds[0] = 13;
    ox[0] = x[0] * scale;
    oy[0] = y[0] * scale;
    int c = 0;  // the start slot of the next section
    // Point numbers s, e count from 1.
    int s = 1, e = n, parts = 1, failed_end = -1;
    while (s < n) {
        const int m = e - s + 1;
        const bool coincide = x[s - 1] == x[e - 1] && y[s - 1] == y[e - 1];
        bool accepted = false;
        float sx[4], sy[4];
        int16_t sk[4];
        // Spans above 256 points are only shortened: 1000 points from s = 1 try ends 1000, 501 and
        // 334 unfitted, and fit first at 251. failed_end avoids refitting an end that rounding
        // left unchanged.
        if (m >= 2 && m <= 256 && !coincide && e != failed_end) {
            float err = FIT_BEZIER_FAILED;
            if (m == 2) {
                const float chord = std::sqrt((x[e - 1] - x[s - 1]) * (x[e - 1] - x[s - 1]) +
                                              (y[e - 1] - y[s - 1]) * (y[e - 1] - y[s - 1]));
                cubic_by_arc_thirds(x[s - 1], y[s - 1], x[e - 1], y[e - 1], chord, tx[s - 1],
                                    ty[s - 1], tx[e - 1], ty[e - 1], scale, sx, sy, sk);
                err = 0.0f;
            } else if (m == 3) {
                cubic_through_three_points(x + s - 1, y + s - 1, len + s - 1, tx + s - 1,
                                           ty + s - 1, scale, tol, &err, sx, sy, sk);
            } else {
                fit_bezier_section(m, x + s - 1, y + s - 1, len + s - 1, tx[s - 1], ty[s - 1],
                                   tx[e - 1], ty[e - 1], scale, tol, &err, sx, sy, sk);
            }
            accepted = err <= tol;
            if (!accepted)
                failed_end = e;
        }
        if (accepted) {
            // Slots c + 1 to c + 3 must exist, so a capacity of 4 to 6 holds one section. On 17
            // the sections already written stay valid and counted.
            if (c + 3 >= capacity) {
                *count = c + 1;
                return 17;
            }
            for (int j = 1; j <= 3; ++j) {
                kinds[c + j] = sk[j];
                ox[c + j] = sx[j];
                oy[c + j] = sy[j];
            }
            c += 3;
            s = e;
            e = n;
            parts = 1;
            failed_end = -1;
            continue;
        }
        ++parts;
        // With s = 1 and n = 13 the ends tried are 13, 7, 5, 4, 3, 2; the last two come from the e
        // - 1 branch.
        const int shorter = parts >= e ? e - 1 : s + round_half_away(static_cast<float>(n - s) / static_cast<float>(parts));
        if (shorter <= s) {
            // No section can start at s (its neighbour lies on it): the point is dropped.
            ++s;
            // Slot c can stay as it is: with a tolerance of zero or more, a distinct neighbour is
            // accepted as a two-point section, so the dropped point has the same position as the
            // next.
            e = n;
            parts = 1;
            failed_end = -1;
            continue;
        }
        // The parts grow every round, so the end comes down to s + 1 at last.
        e = shorter < e ? shorter : e;
    }
    *count = c + 1;
    return 0;
}

int section_through_point(float* x, float* y, int p, float qx, float qy, float tsx, float tsy,
                          float tex, float tey)
{
    float sx[3] = {x[p], qx, x[p + 3]}, sy[3] = {y[p], qy, y[p + 3]};
    float ch[2], ux, uy;
    unit_vector(x[p], y[p], qx, qy, &ch[0], &ux, &uy);
    unit_vector(x[p + 3], y[p + 3], qx, qy, &ch[1], &ux, &uy);
    float dev, ox[4], oy[4];
    int16_t ok[4];
    fit_bezier_section(3, sx, sy, ch, tsx, tsy, tex, tey, 1.0f, 10.0f, &dev, ox, oy, ok);
    // Only the failure value rejects the fit; a deviation above the 10 passed in is still
    // accepted. The section's ends are never written, and on failure its control points stay
    // unchanged too.
    if (dev == FIT_BEZIER_FAILED)
        return 1;
    x[p + 1] = ox[1];
    y[p + 1] = oy[1];
    x[p + 2] = ox[2];
    y[p + 2] = oy[2];
    return 0;
}
