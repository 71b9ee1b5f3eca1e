// The outline position reference.
#include "outline/geometry/point_ref.h"

void init_point_ref(point_ref* ref)
{
    if (!ref)
        return;
    // Zero is a valid index, so -1 stands for none.
    ref->point = -1;
    ref->contour = -1;
    ref->x = 0.0f;
    ref->y = 0.0f;
}

int equal_point_ref(const point_ref* a, const point_ref* b)
{
    // Two null references are not equal either.
    if (!a || !b)
        return 0;
    // Coordinates must match exactly; there is no tolerance.
    return a->point == b->point && a->contour == b->contour && a->x == b->x && a->y == b->y ? 1
                                                                                            : 0;
}
