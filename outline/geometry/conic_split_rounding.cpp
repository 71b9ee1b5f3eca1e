#include "outline/geometry/conic_split_rounding.h"

#include "outline/geometry/knot_polyline.h"
#include "outline/geometry/line_angle_primitives.h"

#include <cmath>

double transfer_sign(const float* a, const float* b)
{
    const double magnitude = std::fabs(static_cast<double>(*a));
    // A comparison, not the sign bit: -0 counts as positive, NaN as negative.
    return *b >= 0.0f ? magnitude : -magnitude;
}

int trace_element_direction(const TraceElement* element, int end_selector, double* angle)
{
    const KnotWalkState& state = knot_walk_state();
    VeKnot* first = element->first;
    VeKnot* last = element->next ? element->next->first : state.knot_last;
    if (last == nullptr)
        last = first;
    double vx, vy;
    if (element->kind == 3) {
        VeKnotPos reached_at{};
        double rx = 0.0, ry = 0.0, reached = 0.0;
        if (end_selector == 1) {
            walk_polyline(0, VeKnotPos{first, 0.0}, VeKnotPos{last, 0.0}, last->x, last->y,
                          state.walk_length, &reached_at, &rx, &ry, &reached);
            vx = rx - last->x;
            vy = ry - last->y;
        } else {
            walk_polyline(0, VeKnotPos{last, 0.0}, VeKnotPos{first, 0.0}, first->x, first->y,
                          -state.walk_length, &reached_at, &rx, &ry, &reached);
            vx = first->x - rx;
            vy = first->y - ry;
        }
    } else {
        vx = static_cast<double>(first->x) - last->x;
        vy = static_cast<double>(first->y) - last->y;
    }
    if (std::fabs(vx) > 1e-7 || std::fabs(vy) > 1e-7)
        vector_angle(vx, vy, angle);
    else
        *angle = end_selector == 1 ? last->angle : first->angle;
    return 0;
}
