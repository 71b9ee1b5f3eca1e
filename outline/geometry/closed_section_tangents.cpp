// Tangents of a closed curve run by the cyclic chord-length spline solve.
#include "outline/geometry/geometry.h"

#include <cmath>

void closed_section_tangents_f(int32_t s, int32_t e, const float* x, const float* y, float* tx,
                               float* ty, float* c, float* q)
{
    const int n = e - s;  // unknowns T[s..e-1]; T[e] repeats T[s]
    if (n < 1)
        return;
    // Chord k: unit direction and weight 1 / length (a chord below 0.1 weighs 1 along x).
    auto chord = [&](int k, float* ux, float* uy, float* w) {
        float dx = x[k + 1] - x[k], dy = y[k + 1] - y[k];
        float l = std::sqrt(dx * dx + dy * dy);
        if (l < 0.1f) {
            *ux = 1.0f;
            *uy = 0.0f;
            *w = 1.0f;
        } else {
            *ux = dx / l;
            *uy = dy / l;
            *w = 1.0f / l;
        }
    };
    if (n == 1) {
        float ux, uy, w;
        chord(s, &ux, &uy, &w);
        tx[s] = tx[e] = ux;
        ty[s] = ty[e] = uy;
        return;
    }
    // Right side of row j (point s + j): 3 (w[j-1] u[j-1] + w[j] u[j]), cyclic.
    auto rhs = [&](int j, float* rx, float* ry, float* wp, float* wj) {
        int jp = (j == 0) ? n - 1 : j - 1;
        float upx, upy, ujx, ujy;
        chord(s + jp, &upx, &upy, wp);
        chord(s + j, &ujx, &ujy, wj);
        *rx = static_cast<float>(3.0 * (*wp * upx + *wj * ujx));
        *ry = static_cast<float>(3.0 * (*wp * upy + *wj * ujy));
    };
    if (n == 2) {
        // Two unknowns: each row couples T0 and T1 through both chords.
        float r0x, r0y, r1x, r1y, wp, w0, w1, wq;
        rhs(0, &r0x, &r0y, &wp, &w0);
        rhs(1, &r1x, &r1y, &wq, &w1);
        float a = static_cast<float>(2.0 * (wp + w0)), b = wp + w0;
        float cc = w0 + w1, d = static_cast<float>(2.0 * (w0 + w1));
        float det = a * d - b * cc;
        if (det != 0.0f) {
            tx[s] = (r0x * d - b * r1x) / det;
            ty[s] = (r0y * d - b * r1y) / det;
            tx[s + 1] = (a * r1x - cc * r0x) / det;
            ty[s + 1] = (a * r1y - cc * r0y) / det;
        } else {
            tx[s] = tx[s + 1] = 1.0f;
            ty[s] = ty[s + 1] = 0.0f;
        }
    } else {
        // Forward elimination: T[j] = R[j] - c[j] T[j+1] + q[j] T[last unknown].
        float rx, ry, wp, wj;
        rhs(0, &rx, &ry, &wp, &wj);
        float d = static_cast<float>(2.0 * (wp + wj));
        c[s] = wj / d;
        q[s] = -wp / d;
        tx[s] = rx / d;
        ty[s] = ry / d;
        for (int j = 1; j <= n - 2; ++j) {
            rhs(j, &rx, &ry, &wp, &wj);
            float h = 1.0f / (static_cast<float>(2.0 * (wp + wj)) - c[s + j - 1] * wp);
            c[s + j] = wj * h;
            q[s + j] = -q[s + j - 1] * wp * h;
            tx[s + j] = (rx - tx[s + j - 1] * wp) * h;
            ty[s + j] = (ry - ty[s + j - 1] * wp) * h;
        }
        // Back substitution in two parts: T[j] = alpha[j] + beta[j] T[last unknown]; alpha goes
        // to tx/ty in place, beta replaces q.
        const int l = s + n - 2;
        q[l] = q[l] - c[l];
        for (int j = l - 1; j >= s; --j) {
            tx[j] -= c[j] * tx[j + 1];
            ty[j] -= c[j] * ty[j + 1];
            q[j] -= c[j] * q[j + 1];
        }
        // The last row: w[n-2] T[n-2] + 2 (w[n-2] + w[n-1]) T[n-1] + w[n-1] T[0] = r.
        rhs(n - 1, &rx, &ry, &wp, &wj);
        float diag = static_cast<float>(2.0 * (wp + wj)) + wp * q[l] + wj * q[s];
        float lx = (rx - wp * tx[l] - wj * tx[s]) / diag;
        float ly = (ry - wp * ty[l] - wj * ty[s]) / diag;
        for (int j = s; j <= l; ++j) {
            tx[j] += q[j] * lx;
            ty[j] += q[j] * ly;
        }
        tx[e - 1] = lx;
        ty[e - 1] = ly;
    }
    tx[e] = tx[s];
    ty[e] = ty[s];
    for (int k = s; k <= e; ++k) {
        float l = std::sqrt(tx[k] * tx[k] + ty[k] * ty[k]);
        if (l > 0.0f) {
            tx[k] /= l;
            ty[k] /= l;
        } else {
            // All points of the run coincide: no direction to take.
            tx[k] = 1.0f;
            ty[k] = 0.0f;
        }
    }
}
