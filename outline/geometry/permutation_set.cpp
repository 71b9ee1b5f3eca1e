// All orderings of a small set of integers, with a score per ordering.
#include "outline/geometry/permutation_set.h"

#include "outline/geometry/outline_messages.h"
#include "util/util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Contour sorting refuses the brute force from 12 contours on; 12! orderings
// would take over 6 GB.
constexpr int kMaxSize = 11;

// Makes room for at least one more ordering, doubling from 16. A new set has null blocks, which
// realloc treats as a fresh allocation, so it needs no separate first step.
int grow(perm_set* set)
{
    if (set->count < set->capacity)
        return 0;
    const int32_t cap = set->capacity == 0 ? 16 : set->capacity * 2;
    const size_t n = static_cast<size_t>(cap);
    void* v = std::realloc(set->values, n * static_cast<size_t>(set->size));
    if (v == nullptr)
        return 83;
    // Stored at once because realloc has already released the old block. capacity changes only
    // after both blocks have grown, so a failure on the second leaves a set that still describes
    // itself correctly.
    set->values = static_cast<uint8_t*>(v);
    void* t = std::realloc(set->totals, n * sizeof(float));
    if (t == nullptr)
        return 83;
    set->totals = static_cast<float*>(t);
    set->capacity = cap;
    return 0;
}

// Adds one ordering at the end, narrowing each item to a byte. With size 3, ordering 2 starts at
// byte 6. count rises last, once values and score are in place.
int append(const int32_t* items, perm_set* set)
{
    int st = grow(set);
    if (st != 0)
        return st;
    uint8_t* v = set->values + static_cast<size_t>(set->count) * static_cast<size_t>(set->size);
    for (int j = 0; j < set->size; ++j)
        v[j] = static_cast<uint8_t>(items[j]);
    set->totals[set->count] = 0.0f;
    ++set->count;
    return 0;
}

// Puts each remaining item at position depth in turn and recurses on the positions behind it; when
// depth reaches last, the arrangement is complete and is appended.
int generate(int32_t* items, int depth, int last, perm_set* set)
{
    if (depth == last)
        return append(items, set);
    for (int i = depth; i <= last; ++i) {
        // The first pass exchanges an item with itself, which is why the first ordering is the
        // items as given.
        swap_ints(&items[depth], &items[i]);
        int st = generate(items, depth + 1, last, set);
        // Undone before the status is looked at, so the items regain their starting order even
        // when an append failed.
        swap_ints(&items[depth], &items[i]);
        if (st != 0)
            return st;
    }
    return 0;
}

} // namespace

void swap_ints(int32_t* a, int32_t* b)
{
    int32_t t = *a;
    *a = *b;
    *b = t;
}

// Appends behind whatever the set already holds, since count is not reset here. For size 3 and
// last 2 from depth 0 it adds 3! = 6 orderings.
int perm_set_generate(int32_t* items, int depth, int last, perm_set* set)
{
    // An empty list (last = -1) succeeds with nothing added, before the set or the items are
    // checked.
    if (last < 0)
        return 0;
    if (set == nullptr || items == nullptr || set->size != last + 1 || set->size > kMaxSize ||
        depth < 0 || depth > last)
        return 87;
    return generate(items, depth, last, set);
}

// The result points into the values block, so a later perm_set_generate that grows the block makes
// it stale.
const uint8_t* perm_set_values(const perm_set* set, int i)
{
    if (set == nullptr || i < 0 || i >= set->count || set->values == nullptr)
        return nullptr;
    return set->values + static_cast<size_t>(i) * static_cast<size_t>(set->size);
}

int perm_set_dump(const perm_set* set)
{
    if (set == nullptr)
        return 0;
    char buf[32];
    for (int i = 0; i < set->count; ++i) {
        std::string line;
        std::snprintf(buf, sizeof buf, "permutation #%d:    ", i);
        line += buf;
        const uint8_t* v = perm_set_values(set, i);
        for (int j = 0; v != nullptr && j < set->size; ++j) {
            std::snprintf(buf, sizeof buf, "%d ", v[j]);
            line += buf;
        }
        std::snprintf(buf, sizeof buf, " Value: %f ", static_cast<double>(set->totals[i]));
        line += buf;
        // The finished line goes out through "%s", as one message and never as a format itself.
        outline_message("%s", line.c_str());
    }
    outline_message("num_integers: %d", set->size);
    outline_message("num_permutations %d", set->count);
    return 0;
}

void perm_set_free(perm_set** set)
{
    if (set == nullptr || *set == nullptr)
        return;
    // The blocks go first, because their addresses are held in the set that is freed last.
    std::free((*set)->values);
    std::free((*set)->totals);
    free_and_null(set);
}

// Joins the numbers before sending, so a count of 0 still sends one message, an empty one.
void print_int_list(const int32_t* values, int count)
{
    std::string line;
    char buf[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "%d ", values[i]);
        line += buf;
    }
    outline_message("%s", line.c_str());
}
