// The permutation set of brute-force contour matching.
#include "outline/geometry/geometry.h"

#include "../outline_messages_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <string>
#include <vector>

namespace {

// calloc leaves count at 0, so size is the one field a caller must choose, and it has to equal the
// number of items later passed to perm_set_generate. Release the set with perm_set_free.
perm_set* new_set(int size)
{
    auto* s = static_cast<perm_set*>(std::calloc(1, sizeof(perm_set)));
    s->size = size;
    return s;
}

std::string ordering(const perm_set* s, int i)
{
    std::string out;
    const uint8_t* v = perm_set_values(s, i);
    // A null block, as returned for an index past the last ordering, gives an empty string. One
    // character per value keeps the text readable for values 0 to 9.
    for (int j = 0; v != nullptr && j < s->size; ++j)
        out += static_cast<char>('0' + v[j]);
    return out;
}

} // namespace

TEST(PermSet, OrderOfGenerationAndItemsRestored)
{
    perm_set* s = new_set(3);
    int32_t items[3] = {0, 1, 2};
    ASSERT_EQ(perm_set_generate(items, 0, 2, s), 0);
    ASSERT_EQ(s->count, 6);
    // The order comes from exchanging each item with the front one: swapping 0 and 2 in 012 gives
    // 210 before 201, where a lexicographic order would put 201 first.
    const char* want[] = {"012", "021", "102", "120", "210", "201"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ordering(s, i), want[i]);
        EXPECT_EQ(s->totals[i], 0.0f);
    }
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 1);
    EXPECT_EQ(items[2], 2);
    EXPECT_EQ(perm_set_values(s, 6), nullptr);
    {
        OutlineMessagesCapture said;
        perm_set_dump(s);
        const std::string text = said.take();
        EXPECT_NE(text.find("permutation #1:    0 2 1  Value: 0.000000 \n"), std::string::npos);
        EXPECT_NE(text.find("num_integers: 3\nnum_permutations 6\n"), std::string::npos);
    }
    perm_set_free(&s);
    EXPECT_EQ(s, nullptr);
    // The first call has set s to null, so this one checks that freeing twice through the same
    // variable is harmless.
    perm_set_free(&s);
}

TEST(PermSet, EmptySingleLargeAndRefusedSets)
{
    perm_set* s = new_set(0);
    int32_t items[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The bounds are inclusive, so 0 to -1 is an empty range; it matches size 0 and succeeds with
    // no orderings.
    EXPECT_EQ(perm_set_generate(items, 0, -1, s), 0);
    EXPECT_EQ(s->count, 0);
    perm_set_free(&s);

    s = new_set(1);
    EXPECT_EQ(perm_set_generate(items, 0, 0, s), 0);
    ASSERT_EQ(s->count, 1);
    EXPECT_EQ(ordering(s, 0), "0");
    perm_set_free(&s);

    // Seven items: 5040 distinct orderings in contiguous blocks, the first the start order.
    s = new_set(7);
    ASSERT_EQ(perm_set_generate(items, 0, 6, s), 0);
    ASSERT_EQ(s->count, 5040);
    EXPECT_EQ(ordering(s, 0), "0123456");
    std::vector<std::string> all;
    for (int i = 0; i < s->count; ++i)
        all.push_back(ordering(s, i));
    // std::unique compares neighbours, so equal orderings must first be sorted together.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
    perm_set_free(&s);

    // A size that does not fit the items, or beyond the brute force: refused, nothing made.
    s = new_set(4);
    EXPECT_EQ(perm_set_generate(items, 0, 2, s), 87);
    EXPECT_EQ(s->count, 0);
    perm_set_free(&s);
    s = new_set(12);
    int32_t twelve[12] = {};
    // Range 0 to 11 does hold twelve items, so this refusal comes from the size limit and not from
    // a mismatch as above.
    EXPECT_EQ(perm_set_generate(twelve, 0, 11, s), 87);
    perm_set_free(&s);
    EXPECT_EQ(perm_set_dump(nullptr), 0);
}
