// Merging elements and the knots at the joints of fitted elements.
#include "outline/tracing/element_pipeline.h"

#include <cmath>
#include <cstddef>

#include "outline/tracing/tracer_memory.h"

namespace {

// Joins neighbouring elements of the chain and finds the knots where fitted elements meet. Merging
// changes the shared chain, including its first and last element and, across the contour start,
// the numbering of its records. The knot functions only read records and lines: they choose a
// position first and then look up the nearest places on the elements' records as references.
constexpr double kRightAngle = 1.570796327;

// Leaves the end record, kind and line alone: the callers set the end, which may need moving by a
// lap, and the survivor keeps its own kind and line until changed elsewhere.
void take_end(elchain_element* to, const elchain_element* from)
{
    to->length += from->length;
    to->end_ref = from->end_ref;
    to->junction_label = from->junction_label;
    to->junction_x = from->junction_x;
    to->junction_y = from->junction_y;
    to->junction_angle = from->junction_angle;
}

double distance(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by);
}

} // namespace

int element_merge(elchain_element* element, elchain_element* neighbour, elchain_element** result)
{
    ElementChain& g = element_chain();
    if (!element || !neighbour || element == neighbour)
        return ELEMENT_NOT_NEIGHBOURS;
    elchain_element* earlier = nullptr;
    elchain_element* later = nullptr;
    // Plain list neighbours are tried first, so the two elements of a two-element closed contour
    // merge without turning the lap.
    if (element->next == neighbour && element != g.last) {
        earlier = element;
        later = neighbour;
    } else if (neighbour->next == element && neighbour != g.last) {
        earlier = neighbour;
        later = element;
    } else if (g.closed && element == g.last && neighbour == g.first) {
        earlier = element;
        later = neighbour;
    } else if (g.closed && neighbour == g.last && element == g.first) {
        earlier = neighbour;
        later = element;
    } else {
        return ELEMENT_NOT_NEIGHBOURS;
    }

    if (earlier == g.last && later == g.first) {
        // Across the start: the first element's records are taken on in
        // the second lap, then the lap is turned so that they end it.
        const int32_t n = g.lap_length;
        // The number of records in the first element. With n = 10 and that element ending at
        // record 3, h is 3, the merged end becomes 13, and turning by 3 brings it to 10, the end
        // of the first lap. An h of n would be a turn of 0 and leave the end in the second lap.
        const ptrdiff_t h = later->end - g.first_point + 1;
        if (n <= 0 || !g.start_point || h < 1 || h >= n)
            return ELEMENT_NOT_NEIGHBOURS;
        take_end(earlier, later);
        earlier->end = later->end + n;
        // The reference has to lie in the same lap as the new end; one already in the second lap
        // stays as it is.
        if (earlier->end_ref.point && earlier->end_ref.point - g.start_point <= n)
            earlier->end_ref.point += n;
        // The list is relinked before the turn, because ve_rotate walks from the first element to
        // the last and must move the pointers of exactly those that remain.
        g.first = later->next;
        g.first->prev = nullptr;
        later->next = later->prev = nullptr;
        ve_rotate(static_cast<int32_t>(h));
        *result = earlier;
        return 0;
    }

    take_end(earlier, later);
    earlier->end = later->end;
    earlier->next = later->next;
    if (later->next)
        later->next->prev = earlier;
    if (g.last == later)
        g.last = earlier;
    later->next = later->prev = nullptr;
    *result = earlier;
    return 0;
}

int corner_knot_keys(const elchain_point* e_first, const elchain_point* e_last,
                     const elchain_point* n_first, const elchain_point* n_last, int16_t kind1,
                     const double line1[2], int16_t kind2, const double line2[2],
                     elchain_ref* end_ref, elchain_ref* start_ref, double* x, double* y,
                     double* angle)
{
    const TraceParams& params = tracer_state().params;
    const double tol = params.tolerance;
    const double jx = e_last->x, jy = e_last->y;
    double ix = jx, iy = jy;
    bool at_joint = intersect_slope_lines(&ix, &iy, &kind1, &kind2, line1, line2, angle) != 0;
    // A sharp turn can put the intersection far out. With smoothing 8 and tolerance 1, a distance
    // of 5 exceeds both 4 and 1 and is given up, while 3 is kept.
    if (!at_joint && std::fabs(*angle) > kRightAngle) {
        const double d = distance(ix, iy, jx, jy);
        at_joint = d > 0.5 * params.smoothing && d > tol;
    }
    // Only the two distances matter in this test. The references are looked up again below, since
    // the knot may still move to the midpoint.
    elchain_ref key{};
    double d1 = 0.0, d2 = 0.0;
    if (!at_joint) {
        if (knot_key_on_range(e_first, e_last, ix, iy, &key, &d1) != 0 ||
            knot_key_on_range(n_first, n_last, ix, iy, &key, &d2) != 0 || d1 > tol || d2 > tol)
            at_joint = true;
    }
    if (at_joint)
        midpoint_of_feet(line1, line2, kind1, kind2, jx, jy, &ix, &iy);
    *x = ix;
    *y = iy;
    // An empty range gives no place, so the reference falls back to the joint record.
    if (knot_key_on_range(e_first, e_last, ix, iy, end_ref, nullptr) != 0)
        *end_ref = elchain_ref{const_cast<elchain_point*>(e_last), 0.0};
    if (knot_key_on_range(n_first, n_last, ix, iy, start_ref, nullptr) != 0)
        *start_ref = elchain_ref{const_cast<elchain_point*>(e_last), 0.0};
    return 0;
}

int tangent_knot_keys(const elchain_point* e_first, const elchain_point* e_last,
                      const elchain_point* n_first, const elchain_point* n_last, int16_t kind,
                      const double line[2], int side, elchain_ref* end_ref, elchain_ref* start_ref,
                      double* x, double* y)
{
    // The foot on the one line: the midpoint of its two equal feet.
    midpoint_of_feet(line, line, kind, kind, e_last->x, e_last->y, x, y);
    // Preset to the joint record, so that an empty range still leaves a usable reference.
    elchain_ref key{const_cast<elchain_point*>(e_last), 0.0};
    if (side == 1)
        knot_key_on_range(e_first, e_last, *x, *y, &key, nullptr);
    else
        knot_key_on_range(n_first, n_last, *x, *y, &key, nullptr);
    *end_ref = key;
    *start_ref = key;
    return 0;
}
