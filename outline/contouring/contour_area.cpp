// The removal of tiny contours.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"

#include <cmath>

int remove_tiny_contours(int16_t* labels, float* x, float* y, int* count, int* open)
{
    *open = 0;
    int p = 0;
    // Every round either moves p past a contour or deletes one, so the loop ends.
    while (p < *count) {
        int first = p, last = 0;
        next_contour_range(p, *count, labels, &first, &last);
        if (first <= p)
            break;  // no further contour start
        float area = 0.0f;
        int is_open = 0;
        contour_area(x, y, first, last, &area, &is_open);
        if (is_open) {
            *open = 1;
            p = last;
        } else if (area < contour_common.area_limit) {
            delete_points_xy(first - 1, last - first + 1, x, y, labels, count);
            p = first - 1;
        } else {
            p = last;
        }
    }
    return 0;
}
