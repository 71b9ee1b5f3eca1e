// The contour knot list: the points (knots) that one traced contour will have
// in the digitised form, each with its kind, its position (quarter pixels)
// and a key that places it along the traced contour. Keys order by the chain
// record (rising), then by the distance back from it (falling). One list per
// process, built for one contour at a time.
#pragma once

#include "outline/tracing/element_chain.h"

#include <cstdint>

struct KnotKind {
    int16_t kind;  // 12 contour start, 13 corner, 14 curve point, 15 tangent point
    int16_t spare[3];
};
struct KnotCoords {
    double x, y;
    double more[6];
};

struct KnotList {
    KnotKind* kinds = nullptr;
    KnotCoords* coords = nullptr;
    elchain_ref* keys = nullptr;
    int capacity = 0;
    int count = 0;
};
KnotList& knot_list();

// Statuses of the knot list.
enum KnotListStatus : int { KNOT_LIST_FULL = 92, KNOT_NO_MEMORY = 83, KNOT_DUPLICATE = 94 };
constexpr int kKnotListFirst = 256;
constexpr int kKnotListMost = 32767;

// Empties the list with room for 256 knots. 0 or 83 (the list then freed).
int ini_coknot();

// Inserts a knot: at the end, or (sorted set) after the last knot whose key
// does not come after the new one. A knot within 1e-7 of its neighbour in
// both coordinates is refused with 94, except that a corner meeting a corner
// is dropped with a note to the outline message receiver and status 0. The list doubles
// when full, up to 32767 knots (92 beyond, 83 without memory). Failures are
// recorded in the error structure. Returns the status.
int ins_coknot(int kind, double x, double y, elchain_ref key, int sorted);

// The list's arrays and its count.
int get_knot_arrays(KnotKind** kinds, KnotCoords** coords, int* count);

// Frees the list.
void free_coknot();
