// Biarc sampling of a run of digitised points: every segment is replaced by sub-steps on the
// two circular arcs that join its end points along their tangents.
#include "outline/fitting/curve_fitting.h"
#include "outline/fitting/float_trig.h"
#include "outline/geometry/geometry.h"

#include <cmath>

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
                // The samples two at a time, their sines and cosines side by side.
                for (int j = 1; j <= n; j += 2) {
                    ArcSample u, v;
                    arc_sample_angle(arcs, j, &u);
                    float sq[2], cq[2];
                    if (j < n) {
                        arc_sample_angle(arcs, j + 1, &v);
                        float_sin_cos_pair(u.q, v.q, sq, cq);
                    } else {
                        float_sin_cos(u.q, &sq[0], &cq[0]);
                    }
                    for (int h = 0; h < 2 && j + h <= n; ++h) {
                        const ArcSample& w = h == 0 ? u : v;
                        ++k;
                        ox[k] = w.mx + w.r * sq[h];
                        oy[k] = w.my - w.r * cq[h];
                        otx[k] = cq[h];
                        oty[k] = sq[h];
                        step[k] = total / fm;
                    }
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
