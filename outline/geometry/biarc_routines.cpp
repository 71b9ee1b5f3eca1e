// Biarc of one piece of a curve section.
#include "outline/geometry/biarc_routines.h"

#include <algorithm>


#include "outline/geometry/line_primitives.h"

void section_biarc_height(int i, const int16_t* labels, const float* unused_x,
                          const float* unused_y, const float* tx, const float* ty,
                          const float* aux, const float* ux, const float* uy,
                          const float* length, float* height, int* sense)
{
    (void)unused_x;
    (void)unused_y;
    *sense = 0;
    const int a = i - 1, b = i;  // array elements of points i and i + 1
    float tbx, tby;
    if (labels[b] == 14) {
        tbx = tx[b];
        tby = ty[b];
    } else {
        tbx = (a >= 1) ? aux[a - 1] : 0.0f;
        tby = aux[a];
    }
    float sa = 0.0f, sb = 0.0f, ca = 0.0f, cb = 0.0f;
    int o = 0;
    direction_between(ux[a], uy[a], tx[a], ty[a], tbx, tby, &sa, &sb, &ca, &cb, &o);
    if (o == 0 || !(ca < 1.0f))
        return;
    float r = (1.0f - cb) / (1.0f - ca);
    float l2 = length[a] / (sb + r * sa);
    *height = l2 * (1.0f - cb);
    if (l2 == 0.0f)
        return;
    float l1 = l2 * r;
    if (l1 != 0.0f)
        *sense = o;
}

void free_partner_range(int count, const int32_t* partner, int i, int* low, int* high)
{
    *low = 0;
    *high = count - 1;
    for (int k = std::max(i, 0); k < count; ++k)
        if (partner[k] >= 0) {
            *high = partner[k] - 1;
            break;
        }
    for (int k = std::min(i, count - 1); k >= 0; --k)
        if (partner[k] >= 0) {
            *low = partner[k] + 1;
            break;
        }
}

void mark_coinciding_curve_points(int na, int16_t* labels_a, const float* xa, const float* ya,
                                  int nb, const int16_t* labels_b, const float* xb,
                                  const float* yb)
{
    for (int j = 0; j < nb; ++j) {
        if (labels_b[j] == 14)
            continue;
        for (int i = 0; i < na; ++i)
            if (labels_a[i] == 14 && xa[i] == xb[j] && ya[i] == yb[j])
                labels_a[i] = 10014;
    }
}
