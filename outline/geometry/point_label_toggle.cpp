// Corner and tangent point of a cubic outline.
#include "outline/geometry/point_label_toggle.h"

#include "outline/geometry/contour_header.h"
#include "outline/geometry/spline_tangents.h"

int toggle_be_point_label(int16_t* labels, float* x, float* y, const int16_t* khead, int k,
                          int mode)
{
    int first, last, c;
    if (k < 0 || find_point_contour(k, khead, &first, &last, &c) != 0)
        return 0;
    // The closing point holds the kind of a closed contour's start, so the label is read and
    // changed there.
    if (k == first && last > first && x[first] == x[last] && y[first] == y[last])
        k = last;
    const int16_t kind = labels[k];
    if (kind == 14)
        return 0;
    if (mode == 1 && kind == 15) {
        labels[k] = 13;
        return 0;
    }
    // In mode 1 other labels, such as the 12 of an open contour's start, stay unchanged.
    if (mode == 1 && kind != 13)
        return 0;
    int status;
    // make_tangent_point counts points from 1, hence the added ones; its status does not affect
    // the result.
    make_tangent_point(labels, x, y, k + 1, first + 1, last + 1, &status);
    return 0;
}
