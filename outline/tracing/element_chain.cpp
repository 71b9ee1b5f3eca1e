// The element chain's state and its walks.
#include "outline/tracing/element_chain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Keeps the one element chain of the process and answers questions about it. The accessor and the
// reset work on this object, the walks read its first, last and closed fields, and the rotation
// rewrites both its point records and the elements' pointers into them. Pointers to elements and
// records are borrowed: nothing here allocates or frees them.
ElementChain g_chain;

} // namespace

ElementChain& element_chain()
{
    return g_chain;
}

void element_chain_reset()
{
    g_chain = ElementChain{};
}

elchain_point* element_first_point(const elchain_element* e)
{
    if (!e)
        return nullptr;
    // An element's start is not stored but follows from its predecessor's end, so moving an end
    // also moves the start of the next element.
    if (e->prev && e != g_chain.first)
        return e->prev->end + 1;
    return g_chain.first_point;
}

elchain_element* element_next_wrapped(const elchain_element* e)
{
    if (!e)
        return nullptr;
    if (e == g_chain.last)
        return g_chain.closed ? g_chain.first : nullptr;
    return e->next;
}

elchain_element* element_prev_wrapped(const elchain_element* e)
{
    if (!e)
        return nullptr;
    if (e == g_chain.first)
        return g_chain.closed ? g_chain.last : nullptr;
    return e->prev;
}

int knot_key_on_range(const elchain_point* first, const elchain_point* last, double x, double y,
                      elchain_ref* key, double* distance)
{
    if (!first || !last || last < first)
        return 1;
    const elchain_point* best = nullptr;
    double best_d2 = 0.0, best_back = 0.0;
    // Each segment runs from record q - 1 to q. For the segment (0, 0) to (4, 0) and the place (1,
    // 2), t is 0.25, the squared distance 4 and the distance back 3.
    for (const elchain_point* q = first; q <= last; ++q) {
        const elchain_point* p = q - 1;
        const double sx = q->x - p->x, sy = q->y - p->y;
        const double len2 = sx * sx + sy * sy;
        // A segment of no length counts as its end point, which avoids a division by zero.
        double t = 1.0;
        if (len2 > 0.0) {
            t = ((x - p->x) * sx + (y - p->y) * sy) / len2;
            t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        }
        const double dx = p->x + t * sx - x, dy = p->y + t * sy - y;
        const double d2 = dx * dx + dy * dy;
        // The strict comparison keeps the earlier record on a tie, so a place at a shared point is
        // keyed to that record with distance 0.
        if (!best || d2 < best_d2) {
            best = q;
            best_d2 = d2;
            best_back = (1.0 - t) * std::sqrt(len2);
        }
    }
    key->point = const_cast<elchain_point*>(best);
    key->distance = best_back;
    if (distance)
        *distance = std::sqrt(best_d2);
    return 0;
}

void ve_rotate(int32_t shift)
{
    ElementChain& g = g_chain;
    const int32_t n = g.lap_length;
    if (shift <= 0 || !g.closed || n <= 0 || !g.start_point || !g.first_point)
        return;
    shift %= n;
    if (shift == 0)
        return;
    elchain_point* list = g.start_point;  // record 0; records 1..2n follow
    // With n = 4 and shift = 1, records 1 2 3 4 become 2 3 4 1, record 0 a copy of the old record
    // 1, and the second lap repeats the new first one.
    std::rotate(list + 1, list + 1 + shift, list + 1 + n);
    list[0] = list[n];  // the last record moved
    std::copy(list + 1, list + 1 + n, list + 1 + n);
    // Records are addressed by index, so that no pointer leaves the list.
    auto moved = [&](elchain_point* p) -> elchain_point* {
        if (!p)
            return p;
        // With n = 4 and shift = 1, index 6 becomes 5, while index 1 would become 0 and so wraps
        // to 4.
        ptrdiff_t i = p - list - shift;
        if (i < 1)
            i += n;
        return list + i;
    };
    int guard = 0;
    for (elchain_element* e = g.first; e && guard <= 2 * n + 2; e = e->next, ++guard) {
        e->end = moved(e->end);
        e->start_ref.point = moved(e->start_ref.point);
        e->end_ref.point = moved(e->end_ref.point);
        if (e == g.last)
            break;
    }
}
