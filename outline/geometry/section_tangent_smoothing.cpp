#include "outline/geometry/section_tangent_smoothing.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "outline/geometry/angle_tangent_conic.h"
#include "outline/geometry/line_primitives.h"

namespace {

// One walk over a section; Forward gives its direction, Stored whether it
// reads the section's chords from chord_x, chord_y and chord_len.
template <bool Forward, bool Stored>
struct Walk {
    int first, last;
    const int16_t* labels;
    const float* x;
    const float* y;
    const float* aux;
    const float* in_x;  // tangents read
    const float* in_y;
    float* out_x;       // tangents written
    float* out_y;
    // Unit chords and lengths of the section as chord_vectors leaves them
    // (chord from point p to p + 1 at element p - 1).
    const float* chord_x;
    const float* chord_y;
    const float* chord_len;

    static constexpr float kSign = Forward ? 1.0f : -1.0f;

    // Point number of step k of the walk.
    int pos(int k) const { return Forward ? first + k : last - k; }

    // Tangent of point p in the walk's orientation. In the forward walk a
    // corner takes the tangent arriving at it, kept in its two aux slots.
    void tangent(int p, float* vx, float* vy) const
    {
        if (Forward && labels[p - 1] == 13 && p - 2 >= first) {
            *vx = aux[p - 3];
            *vy = aux[p - 2];
        } else {
            *vx = kSign * in_x[p - 1];
            *vy = kSign * in_y[p - 1];
        }
    }
    void write(int p, float vx, float vy) const
    {
        out_x[p - 1] = kSign * vx;
        out_y[p - 1] = kSign * vy;
    }
    // Unit chord from point a to point b in the walk's orientation. A zero
    // chord counts as direction (1, 0) of the outline, whichever way the walk
    // runs, so that both walks agree on it.
    //
    // Read from the stored forward chords, the backward chord is the forward
    // one negated (a walk's steps join neighbouring points); a zero component
    // is made again from its coordinates so that the sign of the zero is the
    // one the division gives.
    void chord(int a, int b, float* cx, float* cy) const
    {
        if (Stored) {
            const int i = (Forward ? a : b) - 1;
            const float l = chord_len[i];
            if (!(l > 0)) {
                *cx = kSign;
                *cy = 0;
            } else if (Forward) {
                *cx = chord_x[i];
                *cy = chord_y[i];
            } else {
                *cx = chord_x[i] != 0 ? -chord_x[i] : (x[b - 1] - x[a - 1]) / l;
                *cy = chord_y[i] != 0 ? -chord_y[i] : (y[b - 1] - y[a - 1]) / l;
            }
            return;
        }
        float dx = x[b - 1] - x[a - 1];
        float dy = y[b - 1] - y[a - 1];
        float l = std::sqrt(dx * dx + dy * dy);
        if (l > 0) {
            *cx = dx / l;
            *cy = dy / l;
        } else {
            *cx = kSign;
            *cy = 0;
        }
    }

    void run() const
    {
        int m = last - first;
        if (m < 1)
            return;
        float prev_x, prev_y, cur_x, cur_y;
        tangent(pos(0), &prev_x, &prev_y);
        tangent(pos(1), &cur_x, &cur_y);
        float cx, cy, cb0, cc0, db, dc;
        int test_prev;
        chord(pos(0), pos(1), &cx, &cy);
        direction_between(cx, cy, prev_x, prev_y, cur_x, cur_y, &cb0, &cc0, &db, &dc, &test_prev);
        for (int k = 2; k <= m; ++k) {
            int p = pos(k - 1), q = pos(k);
            float next_x, next_y, cb1, cc1;
            int test;
            tangent(q, &next_x, &next_y);
            chord(p, q, &cx, &cy);
            direction_between(cx, cy, cur_x, cur_y, next_x, next_y, &cb1, &cc1, &db, &dc, &test);
            if (test_prev != 0 && test == 0) {
                // The chord no longer lies between the tangents: it becomes
                // the tangent of both its end points.
                cur_x = next_x = cx;
                cur_y = next_y = cy;
                write(p, cur_x, cur_y);
                write(q, next_x, next_y);
            } else if (test_prev != 0 && test == test_prev) {
                int rotated = 0;
                tangent_rotation_correction(test, cb0, cc0, cb1, cc1, &cur_x, &cur_y, &rotated);
                if (rotated)
                    direction_between(cx, cy, cur_x, cur_y, next_x, next_y, &cb1, &cc1, &db, &dc,
                                      &test);
                write(p, cur_x, cur_y);
            }
            prev_x = cur_x;
            prev_y = cur_y;
            cur_x = next_x;
            cur_y = next_y;
            test_prev = test;
            cb0 = cb1;
            cc0 = cc1;
        }
        write(pos(m), cur_x, cur_y);
        (void)prev_x;
        (void)prev_y;
    }
};

}  // namespace

namespace {

// Every tangent of elements a..b (0-based) becomes the normalised sum of
// both walks' tangents ((0, 1) when that sum is zero). Four at a time where
// the vector unit allows: every lane does the scalar operations in their
// order, and its square root and divisions are rounded as the scalar ones.
void normalise_sums(int a, int b, const float* fx, const float* fy, float* tx, float* ty)
{
    int i = a;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    for (; i + 3 <= b; i += 4) {
        const __m128 sx = _mm_add_ps(_mm_loadu_ps(fx + i), _mm_loadu_ps(tx + i));
        const __m128 sy = _mm_add_ps(_mm_loadu_ps(fy + i), _mm_loadu_ps(ty + i));
        const __m128 l = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(sx, sx), _mm_mul_ps(sy, sy)));
        const __m128 ok = _mm_cmpgt_ps(l, zero);
        _mm_storeu_ps(tx + i, _mm_and_ps(ok, _mm_div_ps(sx, l)));
        _mm_storeu_ps(ty + i, _mm_or_ps(_mm_and_ps(ok, _mm_div_ps(sy, l)), _mm_andnot_ps(ok, one)));
    }
#endif
    for (; i <= b; ++i) {
        float sx = fx[i] + tx[i];
        float sy = fy[i] + ty[i];
        float l = std::sqrt(sx * sx + sy * sy);
        if (l > 0) {
            tx[i] = sx / l;
            ty[i] = sy / l;
        } else {
            tx[i] = 0;
            ty[i] = 1;
        }
    }
}

void smooth(int first, int last, const int16_t* labels, const float* x, const float* y, float* tx,
            float* ty, float* aux, float* work_x, float* work_y, const float* chord_x,
            const float* chord_y, const float* chord_len)
{
    if (last - first < 1)
        return;
    for (int i = first; i <= last; ++i) {
        work_x[i - 1] = tx[i - 1];
        work_y[i - 1] = ty[i - 1];
    }
    // Forward over the copies, then backward over the tangents themselves
    // (the backward walk reads tangents negated and in reverse order).
    if (chord_x) {
        Walk<true, true>{first, last, labels, x, y, aux, work_x, work_y, work_x, work_y,
                         chord_x, chord_y, chord_len}.run();
        Walk<false, true>{first, last, labels, x, y, aux, tx, ty, tx, ty,
                          chord_x, chord_y, chord_len}.run();
    } else {
        Walk<true, false>{first, last, labels, x, y, aux, work_x, work_y, work_x, work_y,
                          nullptr, nullptr, nullptr}.run();
        Walk<false, false>{first, last, labels, x, y, aux, tx, ty, tx, ty,
                           nullptr, nullptr, nullptr}.run();
    }
    normalise_sums(first - 1, last - 1, work_x, work_y, tx, ty);
    if (labels[last - 1] != 14 && last - 2 >= first) {
        aux[last - 3] = tx[last - 1];
        aux[last - 2] = ty[last - 1];
    }
}

}  // namespace

void smooth_section_tangents(int first, int last, const int16_t* labels, const float* x,
                             const float* y, float* tx, float* ty, float* aux, float* work_x,
                             float* work_y, const float* unused)
{
    (void)unused;
    smooth(first, last, labels, x, y, tx, ty, aux, work_x, work_y, nullptr, nullptr, nullptr);
}

void smooth_section_tangents_on_chords(int first, int last, const int16_t* labels,
                                       const float* x, const float* y, float* tx, float* ty,
                                       float* aux, float* work_x, float* work_y,
                                       const float* chord_x, const float* chord_y,
                                       const float* chord_len)
{
    smooth(first, last, labels, x, y, tx, ty, aux, work_x, work_y, chord_x, chord_y, chord_len);
}

void tangent_extremum_point(const int16_t* labels, const float* x, const float* y,
                            const float* tx, const float* ty, const float* tx2, const float* ty2,
                            const float* unused, int i, float* ex, float* ey, int* kind)
{
    (void)labels;
    (void)unused;
    const int a = i - 1, b = i;  // array elements of points i and i + 1
    int k = 0;
    if (tx[a] * tx[b] < 0.0f)
        k += 1;
    if (ty[a] * ty[b] < 0.0f)
        k += 2;
    *kind = k;
    if (k == 0)
        return;
    float hx, hy, r1, m1x, m1y, r2, m2x, m2y;
    int status = 0;
    tangent_intersection(x[a], y[a], tx[a], ty[a], x[b], y[b], tx[b], ty[b], &hx, &hy, &r1, &m1x,
                         &m1y, &r2, &m2x, &m2y, &status);
    if (status != 0) {
        *kind = 0;
        return;
    }
    if (k == 1) {
        if (tx[a] * tx2[a] <= 0.0f) {
            float s = ty[a] < 0.0f ? -1.0f : 1.0f;
            *ex = m1x + s * r1;
            *ey = m1y;
        } else {
            float s = ty2[a] < 0.0f ? -1.0f : 1.0f;
            *ex = m2x + s * r2;
            *ey = m2y;
        }
    } else {
        if (ty[a] * ty2[a] <= 0.0f) {
            float s = tx[a] < 0.0f ? -1.0f : 1.0f;
            *ex = m1x;
            *ey = m1y - s * r1;
        } else {
            float s = tx2[a] < 0.0f ? -1.0f : 1.0f;
            *ex = m2x;
            *ey = m2y - s * r2;
        }
    }
}
