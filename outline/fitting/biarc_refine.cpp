// Biarc sampling of a run of digitised points: every segment is replaced by sub-steps on the
// two circular arcs that join its end points along their tangents.
#include "outline/fitting/curve_fitting.h"
#include "outline/fitting/float_trig.h"
#include "outline/geometry/geometry.h"

#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The two arcs of a segment: their centres, signed radii, lengths and turns, the start
// directions p1 and pc, the sense of turning and the whole length split into fm steps.
struct ArcPair {
    float m1x, m1y, m2x, m2y, r1, r2, a1, a2, b1, b2, p1, pc, fd, total, fm;
};

// Sample j of the arcs: the direction q at it (wrapped into [-pi, pi]) and its arc's centre
// and radius.
struct ArcSample {
    float q, mx, my, r;
};

inline void arc_sample_angle(const ArcPair& a, int j, ArcSample* out)
{
    float s = (static_cast<float>(j) / a.fm) * a.total;
    float q;
    if (s <= a.a1) {
        q = a.fd * a.b1 * (s / a.a1) + a.p1;
        out->mx = a.m1x;
        out->my = a.m1y;
        out->r = a.r1;
    } else {
        q = a.fd * a.b2 * ((s - a.a1) / a.a2) + a.pc;
        out->mx = a.m2x;
        out->my = a.m2y;
        out->r = a.r2;
    }
    angle_wrap_f2(q, &out->q);
}

#ifdef __SSE2__
// The constants of angle_wrap_f2 in both lanes, filled at start-up so that they are read
// from memory rather than widened from a scalar at every use.
// An angle a in float lies below -3.14159 exactly where a <= -above, and above 3.14159 where
// a >= above, with above the least float greater than 3.14159 (which no float equals).
struct WrapConstants {
    __m128d turn, sign;
    __m128 above, below;
    WrapConstants() : turn(_mm_set1_pd(6.28318)), sign(_mm_set1_pd(-0.0))
    {
        float f = static_cast<float>(3.14159);
        if (static_cast<double>(f) < 3.14159)
            f = std::nextafter(f, 4.0f);
        above = _mm_set1_ps(f);
        below = _mm_set1_ps(-f);
    }
};
const WrapConstants kWrap;

// Samples 1 to 4 as arc_sample_angle and the loop of biarc_refine make them, one in each
// lane with the same operations: their points, directions and steps stored from out_x[0] on.
// fractions holds j / fm for them, the same for every segment.
inline void store_four_samples(const ArcPair& a, __m128 fractions, float* out_x, float* out_y,
                               float* out_tx, float* out_ty, float* out_step)
{
    const __m128 s = _mm_mul_ps(fractions, _mm_set1_ps(a.total));
    const __m128 a1 = _mm_set1_ps(a.a1);
    const __m128 first = _mm_cmple_ps(s, a1);
    const __m128 q1 = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(a.fd * a.b1), _mm_div_ps(s, a1)),
                                 _mm_set1_ps(a.p1));
    const __m128 q2 = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(a.fd * a.b2),
                                            _mm_div_ps(_mm_sub_ps(s, a1), _mm_set1_ps(a.a2))),
                                 _mm_set1_ps(a.pc));
    auto pick = [first](__m128 on_first, __m128 on_second) {
        return _mm_or_ps(_mm_and_ps(first, on_first), _mm_andnot_ps(first, on_second));
    };
    const __m128 q = pick(q1, q2);
    const __m128 mx = pick(_mm_set1_ps(a.m1x), _mm_set1_ps(a.m2x));
    const __m128 my = pick(_mm_set1_ps(a.m1y), _mm_set1_ps(a.m2y));
    const __m128 r = pick(_mm_set1_ps(a.r1), _mm_set1_ps(a.r2));
    // angle_wrap_f2 lane by lane, in double: a turn added where the angle lies below -3.14159,
    // taken off where above 3.14159 (adding its negative rounds the same), and elsewhere -0.0
    // added, which leaves every angle as it is, zeros' signs included. The sum's sign in
    // angle_wrap_f2's tests is the exact one's, so the angle's range decides them, in float
    // for all four lanes.
    const __m128 up = _mm_cmple_ps(q, kWrap.below);
    const __m128 moved = _mm_or_ps(up, _mm_cmpge_ps(q, kWrap.above));
    auto wrap = [](__m128d v, __m128 up2, __m128 moved2) {
        const __m128d offset = _mm_or_pd(_mm_and_pd(_mm_castps_pd(moved2), kWrap.turn),
                                         _mm_andnot_pd(_mm_castps_pd(up2), kWrap.sign));
        return _mm_cvtpd_ps(_mm_add_pd(v, offset));
    };
    alignas(16) float qw[4], sq[4], cq[4];
    _mm_store_ps(qw, _mm_movelh_ps(wrap(_mm_cvtps_pd(q), _mm_unpacklo_ps(up, up),
                                        _mm_unpacklo_ps(moved, moved)),
                                   wrap(_mm_cvtps_pd(_mm_movehl_ps(q, q)),
                                        _mm_unpackhi_ps(up, up), _mm_unpackhi_ps(moved, moved))));
    float_sin_cos_pair(qw[0], qw[1], sq, cq);
    float_sin_cos_pair(qw[2], qw[3], sq + 2, cq + 2);
    const __m128 vs = _mm_load_ps(sq), vc = _mm_load_ps(cq);
    _mm_storeu_ps(out_x, _mm_add_ps(mx, _mm_mul_ps(r, vs)));
    _mm_storeu_ps(out_y, _mm_sub_ps(my, _mm_mul_ps(r, vc)));
    _mm_storeu_ps(out_tx, vc);
    _mm_storeu_ps(out_ty, vs);
    _mm_storeu_ps(out_step, _mm_set1_ps(a.total / a.fm));
}
#endif

}  // namespace

void biarc_refine(const float* x, const float* y, const float* tx, const float* ty,
                  const float* cx, const float* cy, const float* len, int32_t first,
                  int32_t last, float* ox, float* oy, float* otx, float* oty, float* step,
                  int32_t n, double sine_limit)
{
    if (n < 0)
        n = 0;
    const int m = n + 1;
    const float fm = static_cast<float>(m);
#ifdef __SSE2__
    const __m128 fractions = _mm_div_ps(_mm_setr_ps(1.0f, 2.0f, 3.0f, 4.0f), _mm_set1_ps(fm));
#endif
    int k = 0;
    bool last_on_chord = false;
    for (int i = first; i < last; ++i) {
        ox[k] = x[i];
        oy[k] = y[i];
        otx[k] = tx[i];
        oty[k] = ty[i];
        float s1 = 0.0f, s2 = 0.0f, c1 = 0.0f, c2 = 0.0f;
        int16_t d = direction_between_limited(cx[i], cy[i], tx[i], ty[i], tx[i + 1], ty[i + 1],
                                              &s1, &s2, &c1, &c2, sine_limit);
        bool on_arc = false;
        if (d != 0 && c1 < 1.0f) {
            float e = (1.0f - c2) / (1.0f - c1);
            float r2 = len[i] / (s2 + s1 * e);
            float r1 = e * r2;
            if (r1 != 0.0f && r2 != 0.0f && std::isfinite(r1) && std::isfinite(r2)) {
                on_arc = true;
                float p1c[2], b12[2];
                float_atan2_pair(ty[i], tx[i], cy[i], cx[i], p1c);
                float_atan2_pair(s1, c1, s2, c2, b12);
                const float p1 = p1c[0], pc = p1c[1], b1 = b12[0], b2 = b12[1];
                float a1 = r1 * b1, a2 = r2 * b2;
                float total = a1 + a2;
                step[k] = total / fm;
                if (d < 0) {
                    r1 = -r1;
                    r2 = -r2;
                }
                const ArcPair arcs = {x[i] - ty[i] * r1,     y[i] + tx[i] * r1,
                                      x[i + 1] - ty[i + 1] * r2, y[i + 1] + tx[i + 1] * r2,
                                      r1, r2, a1, a2, b1, b2, p1, pc,
                                      static_cast<float>(d), total, fm};
                // Four sub-steps, as the fitting asks for, in the lanes of a vector; other
                // counts (and all without the vector unit) one by one.
                int j = 1;
#ifdef __SSE2__
                if (n == 4) {
                    store_four_samples(arcs, fractions, ox + k + 1, oy + k + 1, otx + k + 1,
                                       oty + k + 1, step + k + 1);
                    k += 4;
                    j = 5;
                }
#endif
                for (; j <= n; ++j) {
                    ArcSample u;
                    arc_sample_angle(arcs, j, &u);
                    float sq, cq;
                    float_sin_cos(u.q, &sq, &cq);
                    ++k;
                    ox[k] = u.mx + u.r * sq;
                    oy[k] = u.my - u.r * cq;
                    otx[k] = cq;
                    oty[k] = sq;
                    step[k] = total / fm;
                }
            }
        }
        if (!on_arc) {
            step[k] = len[i] / fm;
            for (int j = 1; j <= n; ++j) {
                ++k;
                float fj = static_cast<float>(j);
                ox[k] = x[i] + fj * (x[i + 1] - x[i]) / fm;
                oy[k] = y[i] + fj * (y[i + 1] - y[i]) / fm;
                otx[k] = cx[i];
                oty[k] = cy[i];
                step[k] = step[k - 1];
            }
        }
        last_on_chord = !on_arc;
        ++k;
    }
    ox[k] = x[last];
    oy[k] = y[last];
    otx[k] = tx[last];
    oty[k] = ty[last];
    if (last_on_chord && k > 0) {
        otx[k] = otx[k - 1];
        oty[k] = oty[k - 1];
    }
    step[k] = 0.0f;
}

void biarc_densify(const float* x, const float* y, const float* tx, const float* ty,
                   const float* ux, const float* uy, const float* length, int32_t first,
                   int32_t last, float* xs, float* ys, float* txs, float* tys, float* step)
{
    biarc_refine(x, y, tx, ty, ux, uy, length, first - 1, last - 1, xs, ys, txs, tys, step, 4,
                 0.0015);
}
