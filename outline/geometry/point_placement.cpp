// Placement of a new curve point on a segment of a digitised contour.
#include "outline/geometry/point_placement.h"

#include "outline/geometry/line_primitives.h"
#include "outline/geometry/outline_utilities.h"

#include <cmath>

namespace {

void set_point(float* x, float* y, int p, float px, float py)
{
    x[p - 1] = px;
    y[p - 1] = py;
}

} // namespace

int insert_point_by_direction(int16_t* labels, float* x, float* y, float* rx, float* ry, int i,
                              int capacity, int* count, const float* spare, int* inserted,
                              int* first, int* last, float* percent, bool start_as_plain)
{
    (void)spare;
    const int p = i, q = i + 1;
    const float px = x[p - 1], py = y[p - 1], qx = x[q - 1], qy = y[q - 1];
    const float dx = qx - px, dy = qy - py;
    const float l2 = dx * dx + dy * dy;
    // 100 |PR| |cos(PQ, PR)| / |PQ|: the projection of R on the segment in percent.
    float w = 0.0f;
    if (l2 > 0.0f)
        w = 100.0f * std::fabs((*rx - px) * dx + (*ry - py) * dy) / l2;
    if (*percent > 50.0f)
        *percent = 100.0f - *percent;
    const float s = *percent;

    const bool closed = x[*first - 1] == x[*last - 1] && y[*first - 1] == y[*last - 1] &&
                        *last > *first;
    auto fixed_end = [&](int k) { return !closed && (k == *first || k == *last); };

    if (w >= s && w <= 100.0f - s) {
        int erx = nint_f32(*rx), ery = nint_f32(*ry);
        if (erx == nint_f32(px) || erx == nint_f32(qx) || ery == nint_f32(py) ||
            ery == nint_f32(qy))
            return 0;
    }

    bool insert = false;
    if (w < s) {
        if (labels[p - 1] == 14 && !fixed_end(p)) {
            set_point(x, y, p, *rx, *ry);
            if (closed && p == *first)
                set_point(x, y, *last, *rx, *ry);
        } else if (labels[p - 1] == 12 && closed && p == *first && labels[*last - 1] == 14) {
            set_point(x, y, p, *rx, *ry);
            set_point(x, y, *last, *rx, *ry);
        } else if (labels[p - 1] == 12 && closed && p == *first && !start_as_plain) {
            insert = true;
        } else {
            insert = w >= 5.0f;
        }
    } else if (w > 100.0f - s) {
        if (labels[q - 1] == 14 && !fixed_end(q)) {
            set_point(x, y, q, *rx, *ry);
            if (closed && q == *last)
                set_point(x, y, *first, *rx, *ry);
        } else {
            insert = w <= 95.0f;
        }
    } else {
        insert = true;
    }
    if (insert) {
        int16_t label = 14;
        int status = 0;
        insert_points(p, 1, count, capacity, rx, ry, &label, x, y, labels, &status);
        if (status == 0) {
            ++*inserted;
            ++*last;
        }
    }
    return 0;
}
