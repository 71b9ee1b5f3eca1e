#include "outline/geometry/curve_run_tangents.h"

#include <cmath>
#include <vector>

#include "outline/geometry/groups_of_four.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/section_tangent_smoothing.h"
#include "outline/geometry/spline_tangents.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Divides the vectors (vx, vy) of elements a..b (0-based) by their lengths;
// a vector whose length is not positive stays as it is.
void normalise_range(int a, int b, float* vx, float* vy)
{
    int i = a;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    auto four = [&](int k, __m128& rx, __m128& ry) {
        const __m128 px = _mm_loadu_ps(vx + k), py = _mm_loadu_ps(vy + k);
        const __m128 l = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py)));
        const __m128 ok = _mm_cmpgt_ps(l, zero);
        const __m128 qx = _mm_div_ps(px, l), qy = _mm_div_ps(py, l);
        rx = _mm_or_ps(_mm_and_ps(ok, qx), _mm_andnot_ps(ok, px));
        ry = _mm_or_ps(_mm_and_ps(ok, qy), _mm_andnot_ps(ok, py));
    };
    if (b - a >= 3) {
        store_in_groups_of_four(a, b, vx, vy, four);
        return;
    }
#endif
    for (; i <= b; ++i) {
        float l = std::sqrt(vx[i] * vx[i] + vy[i] * vy[i]);
        if (l > 0) {
            vx[i] /= l;
            vy[i] /= l;
        }
    }
}

}  // namespace

void section_tangents(int start, int end, int first, int last, const int16_t* labels,
                      const float* x, const float* y, float* tx, float* ty, float* w,
                      float* ux, float* uy, float* len)
{
    if (end <= start)
        return;
    // Point i (1-based) is element i - 1.
    auto L = [&](int i) { return labels[i - 1]; };
    auto same_pos = [&](int i, int j) { return x[i - 1] == x[j - 1] && y[i - 1] == y[j - 1]; };

    chord_vectors(start, end, first, last, labels, x, y, ux, uy, len);
    if (L(start) == 12 && L(end) == 14 && same_pos(end, start)) {
        // A closed curve without corners: one cyclic solve on the chords.
        static thread_local std::vector<float> wrap;
        if (wrap.size() < static_cast<size_t>(end))
            wrap.resize(end);
        closed_run_tangents_on_chords(start, end, ux, uy, len, tx, ty, w, wrap.data());
    } else {
        // Start condition.
        int stop;
        if (L(start) == 15) {
            // Fixed to the chord that arrives at the tangent point; at a
            // contour's first point that chord ends the contour.
            int before = start > first ? start - 1 : last - 1;
            if (start == first)
                chord_vectors(before, before + 1, first, last, labels, x, y, ux, uy, len);
            tx[start - 1] = ux[before - 1];
            ty[start - 1] = uy[before - 1];
            w[start - 1] = 0;
            stop = start + 1;
        } else if (L(start) == 14) {
            w[start - 1] = 0;  // the caller's tangent stands
            stop = start + 1;
        } else {
            w[start - 1] = 0.5f;
            tx[start - 1] = 1.5f * ux[start - 1];
            ty[start - 1] = 1.5f * uy[start - 1];
            stop = start;
        }

        // Forward elimination: c_i T_(i-1) + 2 (c_(i-1) + c_i) T_i + c_i T_(i+1)
        // = 3 (c_(i-1) u_(i-1) + c_i u_i) with c = 1 / chord length.
        // The previous step's factor and tangent (w, tx, ty at i - 2) are
        // carried along rather than read back.
        // The first chord only starts the recurrence.
        bool fixed_end = false;
        float c_p = len[start - 1] > 0.1f ? 1.0f / len[start - 1] : 1.0f;
        float r_px = 3 * c_p * ux[start - 1], r_py = 3 * c_p * uy[start - 1];
        float w_p = w[start - 1], t_px = tx[start - 1], t_py = ty[start - 1];
        // One step of the elimination at element e, from the chord before
        // (c_p, r_px, r_py) to the chord at e (c_i, r_ix, r_iy).
        auto step = [&](int e, float c_p, float r_px, float r_py, float* c_i, float* r_ix,
                        float* r_iy) {
            *c_i = len[e] > 0.1f ? 1.0f / len[e] : 1.0f;
            *r_ix = 3 * *c_i * ux[e];
            *r_iy = 3 * *c_i * uy[e];
            const float den = 1.0f / (2 * (*c_i + c_p) - w_p * c_p);
            w_p = *c_i * den;
            t_px = den * (*r_ix + r_px - c_p * t_px);
            t_py = den * (*r_iy + r_py - c_p * t_py);
            w[e] = w_p;
            tx[e] = t_px;
            ty[e] = t_py;
        };
        // Two steps a round, the chord's terms passed on without copies.
        int e = start;
        for (; e + 1 <= end - 2; e += 2) {
            float c_i, r_ix, r_iy;
            step(e, c_p, r_px, r_py, &c_i, &r_ix, &r_iy);
            step(e + 1, c_i, r_ix, r_iy, &c_p, &r_px, &r_py);
        }
        if (e <= end - 2)
            step(e, c_p, r_px, r_py, &c_p, &r_px, &r_py);
        // The end condition, where the run has more than one chord.
        if (end - 1 > start) {
            if (L(end) == 15) {
                tx[end - 1] = ux[end - 1];  // the chord leaving the tangent point
                ty[end - 1] = uy[end - 1];
                fixed_end = true;
            } else if (L(end) == 14 && end != last && L(end + 1) > 12) {
                fixed_end = true;  // the caller's tangent stands
            }
        }

        // Back substitution with the unnormalised successor; the tangents
        // are normalised once all are made.
        float next_x, next_y;
        int top = end - 2;  // the last element to normalise
        if (fixed_end) {
            next_x = tx[end - 1];
            next_y = ty[end - 1];
        } else {
            float d = 2 - w[end - 2];
            next_x = (3 * ux[end - 2] - tx[end - 2]) / d;
            next_y = (3 * uy[end - 2] - ty[end - 2]) / d;
            tx[end - 1] = next_x;
            ty[end - 1] = next_y;
            top = end - 1;
        }
        auto back = [&](int i) {
            next_x = tx[i - 1] - w[i - 1] * next_x;
            next_y = ty[i - 1] - w[i - 1] * next_y;
            tx[i - 1] = next_x;
            ty[i - 1] = next_y;
        };
        int i = end - 1;
        for (; i - 1 >= stop; i -= 2) {
            back(i);
            back(i - 1);
        }
        if (i >= stop)
            back(i);
        normalise_range(stop - 1, top, tx, ty);

        // The tangent arriving at a corner, for the correction pass and for
        // the callers. Its slots lie inside the run (a run of one chord has
        // none).
        if (L(end) == 13 && end - 2 >= start) {
            w[end - 3] = tx[end - 1];
            w[end - 2] = ty[end - 1];
        }
    }

    // The chords stand from here on (the smoothing reads them and keeps its
    // copies apart); the end point's slot takes the smoothing's forward copy
    // unless its own chord is stored there.
    static thread_local std::vector<float> copies;
    const size_t room = 2 * static_cast<size_t>(end);
    if (copies.size() < room)
        copies.resize(room);
    float* copy_x = copies.data();
    float* copy_y = copy_x + end;
    smooth_section_tangents_on_chords(start, end, labels, x, y, tx, ty, w, copy_x, copy_y, ux, uy,
                                      len);
    if (!(L(end) == 15 && end - start > 1)) {
        ux[end - 1] = copy_x[end - 1];
        uy[end - 1] = copy_y[end - 1];
    }

    if (L(end) == 13 && (end >= last || L(end + 1) <= 12) && same_pos(end, start)) {
        tx[end - 1] = tx[first - 1];
        ty[end - 1] = ty[first - 1];
    }
}

void contour_tangents(int from, int to, const int16_t* labels, const float* x, const float* y,
                      float* tx, float* ty, float* w, float* ux, float* uy, float* len)
{
    // The chords of the whole contour as chord_vectors(from, to) makes them.
    // A curve run leaves its own chords; only the one at its end point holds
    // the smoothing's tangent, and the piece that starts there makes that
    // chord again. So the chords left to make are those of the straight
    // pieces and the one leaving a tangent point at the contour's end.
    int s = from;
    for (int i = from + 1; i <= to; ++i) {
        if (labels[i - 1] == 14 && i != to)
            continue;
        if (i - s > 1)
            section_tangents(s, i, from, to, labels, x, y, tx, ty, w, ux, uy, len);
        else
            store_chord(s, i, x, y, ux, uy, len);
        s = i;
    }
    if (labels[to - 1] == 15 && to - from > 1)
        store_chord(to, from + 1, x, y, ux, uy, len);
}

void outline_tangents(int n, const int16_t* labels, const float* x, const float* y,
                      float* tx, float* ty, float* w, float* ux, float* uy, float* len)
{
    int cstart = 1;
    int i = 1;
    while (i <= n) {
        if (labels[i - 1] == 12)
            cstart = i;
        if (labels[i - 1] != 14 || i == 1) {
            ++i;
            continue;
        }
        int start = i - 1;
        int j = i;
        while (j < n && labels[j] == 14)  // point j + 1 is a curve point
            ++j;
        int end;
        if (j < n && labels[j] > 12)
            end = j + 1;  // the first point that is not a curve point
        else
            end = j;  // the run stops before a contour start or the outline end
        if (end - start > 1)
            section_tangents(start, end, cstart, n, labels, x, y, tx, ty, w, ux, uy, len);
        i = end + 1;
    }
}
