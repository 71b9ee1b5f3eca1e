#include "outline/geometry/section_tangent_smoothing.h"

#include <cmath>
#include <vector>

#include "outline/geometry/angle_tangent_conic.h"
#include "outline/geometry/line_primitives.h"

namespace {

struct Walk {
    int first, last;
    bool forward;
    const int16_t* labels;
    const float* x;
    const float* y;
    const float* aux;
    const float* in_x;  // tangents read
    const float* in_y;
    float* out_x;       // tangents written
    float* out_y;
    // The unit chord of each piece (from point first + k to the next) as the
    // forward walk makes it, and whether the piece has no length; the
    // backward walk reads them.
    float* chord_x;
    float* chord_y;
    char* chord_none;

    // Point number of step k of the walk.
    int pos(int k) const { return forward ? first + k : last - k; }
    float sign() const { return forward ? 1.0f : -1.0f; }

    // Tangent of point p in the walk's orientation. In the forward walk a
    // corner takes the tangent arriving at it, kept in its two aux slots.
    void tangent(int p, float* vx, float* vy) const
    {
        if (forward && labels[p - 1] == 13 && p - 2 >= first) {
            *vx = aux[p - 3];
            *vy = aux[p - 2];
        } else {
            *vx = sign() * in_x[p - 1];
            *vy = sign() * in_y[p - 1];
        }
    }
    void write(int p, float vx, float vy) const
    {
        out_x[p - 1] = sign() * vx;
        out_y[p - 1] = sign() * vy;
    }
    // Unit chord from point a to point b in the walk's orientation. A zero
    // chord counts as direction (1, 0) of the outline, whichever way the walk
    // runs, so that both walks agree on it.
    // The backward walk takes the forward walk's chord reversed: the
    // differences change sign exactly, the length stays, and a difference of
    // zero keeps its own sign.
    void chord(int a, int b, float* cx, float* cy) const
    {
        float dx = x[b - 1] - x[a - 1];
        float dy = y[b - 1] - y[a - 1];
        if (!forward) {
            const int k = b - first;  // the piece from point b to point a
            if (chord_none[k]) {
                *cx = sign();
                *cy = 0;
            } else {
                *cx = dx == 0 ? dx : -chord_x[k];
                *cy = dy == 0 ? dy : -chord_y[k];
            }
            return;
        }
        float l = std::sqrt(dx * dx + dy * dy);
        const int k = a - first;
        if (l > 0) {
            *cx = dx / l;
            *cy = dy / l;
        } else {
            *cx = sign();
            *cy = 0;
        }
        chord_x[k] = *cx;
        chord_y[k] = *cy;
        chord_none[k] = !(l > 0);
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

void smooth_section_tangents(int first, int last, const int16_t* labels, const float* x,
                             const float* y, float* tx, float* ty, float* aux, float* work_x,
                             float* work_y, const float* unused)
{
    (void)unused;
    if (last - first < 1)
        return;
    for (int i = first; i <= last; ++i) {
        work_x[i - 1] = tx[i - 1];
        work_y[i - 1] = ty[i - 1];
    }
    // Forward over the copies, then backward over the tangents themselves
    // (the backward walk reads tangents negated and in reverse order).
    thread_local std::vector<float> chord_x, chord_y;
    thread_local std::vector<char> chord_none;
    const auto pieces = static_cast<std::size_t>(last - first);
    if (chord_x.size() < pieces) {
        chord_x.resize(pieces);
        chord_y.resize(pieces);
        chord_none.resize(pieces);
    }
    Walk{first, last, true, labels, x, y, aux, work_x, work_y, work_x, work_y,
         chord_x.data(), chord_y.data(), chord_none.data()}.run();
    Walk{first, last, false, labels, x, y, aux, tx, ty, tx, ty,
         chord_x.data(), chord_y.data(), chord_none.data()}.run();

    for (int i = first; i <= last; ++i) {
        float sx = work_x[i - 1] + tx[i - 1];
        float sy = work_y[i - 1] + ty[i - 1];
        float l = std::sqrt(sx * sx + sy * sy);
        if (l > 0) {
            tx[i - 1] = sx / l;
            ty[i - 1] = sy / l;
        } else {
            tx[i - 1] = 0;
            ty[i - 1] = 1;
        }
    }
    if (labels[last - 1] != 14 && last - 2 >= first) {
        aux[last - 3] = tx[last - 1];
        aux[last - 2] = ty[last - 1];
    }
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
