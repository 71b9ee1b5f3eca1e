// The contour knot list.
#include "outline/tracing/knot_list.h"

#include "outline/geometry/geometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stores the knots of one contour in three parallel arrays that share one index, one capacity and
// one count. ini_coknot empties them for a new contour, ins_coknot finds the place, refuses
// duplicates and shifts the later entries, and get_knot_arrays lends out the result. The arrays
// belong to this list until free_coknot releases them.
KnotList g_knots;

// When realloc fails, the old block stays valid and block still points to it.
template <class T>
bool resize(T*& block, int n)
{
    auto* grown = static_cast<T*>(std::realloc(block, static_cast<size_t>(n) * sizeof(T)));
    if (!grown)
        return false;
    block = grown;
    return true;
}

// Whether key a comes after key b along the contour.
bool after(const elchain_ref& a, const elchain_ref& b)
{
    // A larger distance back lies earlier: on the same record, a key with distance 3 comes before
    // one with distance 1.
    if (a.point != b.point)
        return a.point > b.point;
    return a.distance < b.distance;
}

int fail(int position, int status)
{
    error_push(position, "ins_coknot", 0, 0, status, 0, 0, "");
    return status;
}

} // namespace

KnotList& knot_list()
{
    return g_knots;
}

int ini_coknot()
{
    KnotList& l = g_knots;
    l.count = 0;
    // Only a list of exactly the first size is reused; one that has grown is cut back to it.
    if (l.capacity == kKnotListFirst && l.kinds && l.coords && l.keys)
        return 0;
    const bool first = l.capacity == 0;
    if (!resize(l.kinds, kKnotListFirst) || !resize(l.coords, kKnotListFirst) ||
        !resize(l.keys, kKnotListFirst)) {
        free_coknot();
        error_push(first ? 1 : 2, "ini_coknot", 0, 0, KNOT_NO_MEMORY, 0, 0, "");
        return KNOT_NO_MEMORY;
    }
    l.capacity = kKnotListFirst;
    return 0;
}

int ins_coknot(int kind, double x, double y, elchain_ref key, int sorted)
{
    KnotList& l = g_knots;
    if (l.count >= l.capacity) {
        if (l.capacity >= kKnotListMost)
            return fail(1, KNOT_LIST_FULL);
        // Doubling runs from 256 to 16384; the next step, 32768, is cut to 32767.
        int grown = l.capacity > 0 ? 2 * l.capacity : kKnotListFirst;
        if (grown > kKnotListMost)
            grown = kKnotListMost;
        if (!resize(l.kinds, grown) || !resize(l.coords, grown) || !resize(l.keys, grown))
            return fail(2, KNOT_NO_MEMORY);
        // Raised only after all three arrays have grown. After a partial failure some blocks are
        // larger than recorded, but the knots are kept.
        l.capacity = grown;
    }
    int place = l.count;
    if (sorted) {
        // Searching from the end puts a knot with an equal key after those already there.
        while (place > 0 && after(l.keys[place - 1], key))
            --place;
    }
    auto same = [&](int i) {
        return std::fabs(l.coords[i].x - x) <= 1e-7 && std::fabs(l.coords[i].y - y) <= 1e-7;
    };
    // An appended knot has no follower, marked by -1, and is compared with the last one only.
    const int neighbours[2] = {place - 1, place < l.count ? place : -1};
    for (int i : neighbours) {
        if (i < 0 || !same(i))
            continue;
        if (kind == 13 && l.kinds[i].kind == 13) {
            outline_message("doppelter Eckpunkt !! \n");
            return 0;
        }
        return fail(3, KNOT_DUPLICATE);
    }
    // All three arrays must shift alike, or the entries at one index would belong to different
    // knots.
    const int tail = l.count - place;
    if (tail > 0) {
        std::memmove(l.kinds + place + 1, l.kinds + place, static_cast<size_t>(tail) * sizeof(KnotKind));
        std::memmove(l.coords + place + 1, l.coords + place,
                     static_cast<size_t>(tail) * sizeof(KnotCoords));
        std::memmove(l.keys + place + 1, l.keys + place, static_cast<size_t>(tail) * sizeof(elchain_ref));
    }
    // Clears the remaining fields, which may hold values of the knot shifted away or unset memory.
    std::memset(&l.kinds[place], 0, sizeof(KnotKind));
    std::memset(&l.coords[place], 0, sizeof(KnotCoords));
    l.kinds[place].kind = static_cast<int16_t>(kind);
    l.coords[place].x = x;
    l.coords[place].y = y;
    l.keys[place] = key;
    ++l.count;
    return 0;
}

// The pointers are the list's own arrays: a later insertion that grows the list, or freeing it,
// can make them invalid.
int get_knot_arrays(KnotKind** kinds, KnotCoords** coords, int* count)
{
    *kinds = g_knots.kinds;
    *coords = g_knots.coords;
    *count = g_knots.count;
    return 0;
}

void free_coknot()
{
    std::free(g_knots.kinds);
    std::free(g_knots.coords);
    std::free(g_knots.keys);
    g_knots = KnotList{};
}
