// Biarc sampling of a run of digitised points: every segment is replaced by sub-steps on the
// two circular arcs that join its end points along their tangents.
#include "outline/fitting/curve_fitting.h"
#include "outline/fitting/float_trig.h"
#include "outline/geometry/geometry.h"

#include <cmath>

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
                float p1 = float_atan2(ty[i], tx[i]);
                float pc = float_atan2(cy[i], cx[i]);
                float b1 = float_atan2(s1, c1);
                float b2 = float_atan2(s2, c2);
                float a1 = r1 * b1, a2 = r2 * b2;
                float total = a1 + a2;
                step[k] = total / fm;
                if (d < 0) {
                    r1 = -r1;
                    r2 = -r2;
                }
                float m1x = x[i] - ty[i] * r1, m1y = y[i] + tx[i] * r1;
                float m2x = x[i + 1] - ty[i + 1] * r2, m2y = y[i + 1] + tx[i + 1] * r2;
                float fd = static_cast<float>(d);
                for (int j = 1; j <= n; ++j) {
                    float s = (static_cast<float>(j) / fm) * total;
                    float q, mx, my, r;
                    if (s <= a1) {
                        q = fd * b1 * (s / a1) + p1;
                        mx = m1x;
                        my = m1y;
                        r = r1;
                    } else {
                        q = fd * b2 * ((s - a1) / a2) + pc;
                        mx = m2x;
                        my = m2y;
                        r = r2;
                    }
                    angle_wrap_f2(q, &q);
                    float sq, cq;
                    float_sin_cos(q, &sq, &cq);
                    ++k;
                    ox[k] = mx + r * sq;
                    oy[k] = my - r * cq;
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
