// Point-array routines of the contouring: block deletes and the tangents of every curve run.
#include "outline/geometry/geometry.h"

#include "outline/geometry/curve_run_tangents.h"

void delete_points_xy(int k, int m, float* x, float* y, int16_t* labels, int* count)
{
    if (m <= 0 || k < 0)
        return;
    for (int j = k; j + m < *count; ++j) {
        x[j] = x[j + m];
        y[j] = y[j + m];
        labels[j] = labels[j + m];
    }
    *count -= m;
}

void delete_points_xy6(int k, int m, float* x, float* y, float* a, float* b, float* c,
                       int16_t* labels, int* count)
{
    if (m <= 0 || k < 0)
        return;
    for (int j = k; j + m < *count; ++j) {
        x[j] = x[j + m];
        y[j] = y[j + m];
        a[j] = a[j + m];
        b[j] = b[j + m];
        c[j] = c[j + m];
        labels[j] = labels[j + m];
    }
    *count -= m;
}

void curve_run_tangents(int n, const int16_t* labels, const float* x, const float* y, float* t1,
                        float* t2, float* t3, float* chord_length, float* chord_x,
                        float* chord_y)
{
    int c = 1;
    for (int i = 1; i <= n; ++i) {
        if (labels[i - 1] == 12)
            c = i;
        if (labels[i - 1] != 14 || i == 1)
            continue;
        const int s = i - 1;
        while (i < n && labels[i] == 14)
            ++i;
        int e = i;
        if (i < n && labels[i] != 14 && labels[i] > 12)
            e = i + 1;
        if (e - s > 1)
            section_tangents(s, e, c, n, labels, x, y, t1, t2, t3, chord_x, chord_y,
                             chord_length);
        i = e;
        if (i <= n && labels[i - 1] == 12)
            c = i;
    }
}
