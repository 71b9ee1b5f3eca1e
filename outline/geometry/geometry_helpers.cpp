// Small geometry helpers shared by the outline code.
#include "outline/geometry/geometry_helpers.h"

#include "outline/geometry/contour_header.h"
#include "outline/geometry/point_arrays.h"

#include <cmath>

void point_distance(float x1, float y1, float x2, float y2, float* distance)
{
    float dx = x2 - x1, dy = y2 - y1;
    *distance = std::sqrt(dx * dx + dy * dy);
}

int orient_contours(int format, int16_t* labels, float* x, float* y, int16_t* khead,
                    int khead_len, const int32_t* selection, int mode)
{
    if (mode < 0 || mode > 5)
        return 1;
    int contours, points;
    get_contour_count(khead, &contours, &points);
    bool reversed = false;
    int last_point = 0;
    for (int c = 1; c <= contours; ++c) {
        int sense, depth, first, last, status;
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &status) != 0)
            break;
        last_point = last;
        if (!selection || selection[c - 1] == 0)
            continue;
        const bool odd = (depth & 1) != 0;
        int wanted;
        switch (mode) {
        case 0:
            wanted = -sense;
            break;
        case 1:
            wanted = -1;
            break;
        case 2:
            wanted = 1;
            break;
        case 3:
            wanted = odd ? 1 : -1;
            break;
        case 4:
            wanted = odd ? -1 : 1;
            break;
        default:
            wanted = odd ? 1 : -1;
            if (format == 2)
                wanted = -wanted;
            break;
        }
        if (wanted != sense && last > first) {
            reverse_points(first, last, labels, x, y);
            reversed = true;
        }
    }
    if (!reversed)
        return -1;
    int status = 0;
    fkhvdx(labels, x, y, last_point, khead, khead_len, &status);
    return status;
}
