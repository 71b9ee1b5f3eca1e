#include "outline/stems/stems.h"

#include "outline/geometry/geometry.h"

#include <cstring>

namespace {

void noStems(StemOutput* out, int16_t* status)
{
    if (status)
        *status = 0;
    if (!out)
        return;
    out->count = 0;
    out->lNumHCExtr = 0;
    out->lNumVCExtr = 0;
}

void scalePoints(float* x, float* y, int n, float sx, float sy, float fx, float fy)
{
    if (sx == 0)
        sx = 1;
    if (sy == 0)
        sy = 1;
    for (int i = 0; i < n; ++i) {
        x[i] = fx + sx * (x[i] - fx);
        y[i] = fy + sy * (y[i] - fy);
    }
}

} // namespace

void stem_recognition_vdx(int16_t, int32_t, int32_t, const int32_t*, const int32_t*,
                          const int16_t*, const float*, const float*, StemOutput* out,
                          int16_t* status, float)
{
    noStems(out, status);
}

void stem_recognition_be(int16_t, int32_t, const int16_t*, int32_t, const int16_t*,
                         const float*, const float*, StemOutput* out, int16_t* status, float)
{
    noStems(out, status);
}

void stem_recognition_qq(int16_t, int32_t, const int16_t*, int32_t, const int16_t*,
                         const float*, const float*, StemOutput* out, int16_t* status, float)
{
    noStems(out, status);
}

int add_frame_contour(int32_t* n, int16_t* labels, float* x, float* y, int16_t* khead,
                      int32_t khead_len, float body, float* left, float* bottom, float* right,
                      float* top)
{
    const float d = body / 10.0f;
    const int count = *n;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < count; ++i) {
        if (i == 0 || x[i] < xmin)
            xmin = x[i];
        if (i == 0 || x[i] > xmax)
            xmax = x[i];
        if (i == 0 || y[i] < ymin)
            ymin = y[i];
        if (i == 0 || y[i] > ymax)
            ymax = y[i];
    }
    if (count > 0) {
        std::memmove(labels + 5, labels, sizeof(int16_t) * size_t(count));
        std::memmove(x + 5, x, sizeof(float) * size_t(count));
        std::memmove(y + 5, y, sizeof(float) * size_t(count));
    }
    const float l = xmin - d, b = ymin - d, r = xmax + d, t = ymax + d;
    const int16_t k[5] = {12, 13, 13, 13, 13};
    const float fx[5] = {l, l, r, r, l};
    const float fy[5] = {b, t, t, b, b};
    for (int i = 0; i < 5; ++i) {
        labels[i] = k[i];
        x[i] = fx[i];
        y[i] = fy[i];
    }
    *n = count + 5;
    if (left)
        *left = l;
    if (bottom)
        *bottom = b;
    if (right)
        *right = r;
    if (top)
        *top = t;
    int status = 0;
    fkhvdx(labels, x, y, *n, khead, khead_len, &status);
    return 0;
}

int drop_frame_stems(int16_t count, float* pfWidth, const int32_t* plIndStm, const float* x,
                     float left, float right)
{
    for (int i = 0; i < count; ++i) {
        if (pfWidth[i] == 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            const float v = x[plIndStm[4 * i + k]];
            if (v == left || v == right) {
                pfWidth[i] = 0;
                break;
            }
        }
    }
    return 0;
}

void stem_scale_vdx(int32_t, int16_t*, float* x, float* y, int32_t* n, float sx, float sy,
                    float fx, float fy, int32_t* status, float)
{
    scalePoints(x, y, *n, sx, sy, fx, fy);
    if (status)
        *status = 0;
}

int stem_scale_be(int32_t, int16_t*, float* x, float* y, int32_t* n, const int16_t*, float sx,
                  float sy, float fx, float fy, float)
{
    scalePoints(x, y, *n, sx, sy, fx, fy);
    return 0;
}
