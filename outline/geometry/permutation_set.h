// All orderings of a small set of integers, each with a score that its user
// accumulates: the brute-force step of contour sorting scores every
// assignment of the contours of one character to those of another and keeps
// the cheapest.
#pragma once

#include <cstdint>

// The orderings are kept in two contiguous blocks that grow geometrically:
// `values` holds `count` orderings of `size` bytes each, `totals` their
// scores. Owned by its creator (zero-filled, then `size` set) and released
// with perm_set_free.
struct perm_set {
    int32_t size;       // integers per ordering
    int32_t count;      // orderings generated so far
    int32_t capacity;   // orderings the blocks have room for
    uint8_t* values;    // ordering i at values[i * size]: value k at position j pairs j with k
    float* totals;      // score of ordering i, 0 when it is made
};

// Appends every ordering of items[depth..last] (items[0..depth-1] fixed) to
// the set; the first call passes depth 0 and last n - 1. The orderings come
// in the order of the recursive exchange enumeration (for 0 1 2: 012, 021,
// 102, 120, 210, 201), the first being the items as given. Values are kept
// as bytes (items must lie in 0..255). On return the items are in their
// starting order again.
// Returns 0; 87 when set->size is not last + 1 (with last >= 0) or is above
// 11; 83 when the blocks cannot grow (the set keeps the orderings made so far).
int perm_set_generate(int32_t* items, int depth, int last, perm_set* set);

// The ordering i of the set (size bytes), or nullptr outside 0..count-1.
const uint8_t* perm_set_values(const perm_set* set, int i);

// Lists the set through the outline message receiver, one line per ordering
// ("permutation #i: ... Value: total"), then the size and the count.
// A null set lists nothing. Returns 0.
int perm_set_dump(const perm_set* set);

// Frees the blocks and the set and sets *set to null; a null set is ignored.
void perm_set_free(perm_set** set);

// Exchanges two values.
void swap_ints(int32_t* a, int32_t* b);

// Lists count values, each followed by a blank, as one message.
void print_int_list(const int32_t* values, int count);
