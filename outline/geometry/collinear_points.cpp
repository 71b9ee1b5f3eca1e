// Removal of collinear points from one contour.
#include "outline/geometry/outline_moments.h"

#include <cmath>

int remove_collinear_points(int* n, const int* first, int* last, int16_t* labels, float* x,
                            float* y)
{
    const int f = *first;
    int i = f;
    // Every round removes a point (last falls) or moves on (i rises).
    while (i < *last) {
        const int c = i + 1, p = i;
        const int q = c == *last ? f + 1 : i + 2;
        const int lp = p == f ? labels[*last - 1] : labels[p - 1];
        if (lp == 14 || labels[c - 1] == 14 || labels[q - 1] == 14) {
            ++i;
            continue;
        }
        const float xp = x[p - 1], yp = y[p - 1], xc = x[c - 1], yc = y[c - 1];
        const float xq = x[q - 1], yq = y[q - 1];
        float k = (yq - yc) * (xc - xp) - (yc - yp) * (xq - xc);
        const float l1 = std::sqrt((xc - xp) * (xc - xp) + (yc - yp) * (yc - yp));
        if (l1 != 0.f)
            k /= l1;
        const float l2 = std::sqrt((xq - xc) * (xq - xc) + (yq - yc) * (yq - yc));
        if (l2 != 0.f)
            k /= l2;
        if (std::fabs(k) > 0.01f) {
            ++i;
            continue;
        }
        const bool closing = c == *last;
        for (int j = c; j < *n; ++j) {
            labels[j - 1] = labels[j];
            x[j - 1] = x[j];
            y[j - 1] = y[j];
        }
        --*n;
        --*last;
        if (closing) {
            x[f - 1] = x[*last - 1];
            y[f - 1] = y[*last - 1];
        }
    }
    return 0;
}
