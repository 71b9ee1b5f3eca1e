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
    if (x[1] == x[0] && y[1] == y[0])
        unit_vector_2(x[0], y[0], x[2], y[2], &l, &tsx, &tsy);
    else
        unit_vector_2(x[0], y[0], x[1], y[1], &l, &tsx, &tsy);
    if (x[5] == x[6] && y[5] == y[6])
        unit_vector_2(x[4], y[4], x[6], y[6], &l, &tex, &tey);
    else
        unit_vector_2(x[5], y[5], x[6], y[6], &l, &tex, &tey);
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
            if (d > *deviation) {
                *deviation = d;
                *which = s;
                *t = tt;
            }
        }
    }
}
