/*
 * Covers the small string containers: a plain list, a key/value list and a map from a key to
 * several values. Each test sets up its container, fills it, checks order and bounds, and frees it
 * at the end.
 */
#include "util/util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(StringLists, ListCopiesAndBounds)
{
    StrList l;
    strlist_init(&l);
    ASSERT_EQ(strlist_add(&l, "a"), 0);
    ASSERT_EQ(strlist_add(&l, "b"), 0);
    // The item comes back as a separate copy that the caller frees; an index outside the list
    // gives null.
    char* s = strlist_dup_item(&l, 1);
    EXPECT_STREQ(s, "b");
    std::free(s);
    EXPECT_EQ(strlist_dup_item(&l, -1), nullptr);
    EXPECT_EQ(strlist_dup_item(&l, 2), nullptr);
    EXPECT_EQ(strlist_add(nullptr, "x"), 1);
    strlist_free_items(&l);
}

TEST(StringLists, KeyValueSumsLookupsAndTextOrder)
{
    KeyValList l;
    keyval_list_init(&l);
    // Values are text, but equal keys are added up as numbers: "3" and "4" leave one entry, "7".
    keyval_list_add_sum(&l, "a", "3");
    keyval_list_add_sum(&l, "a", "4");
    ASSERT_EQ(l.count, 1);
    EXPECT_STREQ(keyval_list_lookup(&l, "a"), "7");
    keyval_list_free(&l);

    keyval_list_init(&l);
    keyval_list_add(&l, "x", "2");
    keyval_list_add(&l, "y", "10");
    keyval_list_add(&l, "z", "1");
    keyval_list_add(&l, "x", "9");
    EXPECT_STREQ(keyval_list_lookup(&l, "x"), "2"); // the first of equal keys
    EXPECT_EQ(keyval_list_lookup(&l, "w"), nullptr);
    keyval_list_sort_by_value(&l);
    std::string order;
    for (int i = 0; i < l.count; ++i)
        order += l.items[i].key;
    EXPECT_EQ(order, "zyxx"); // "10" sorts before "2"
    keyval_list_free(&l);
}

TEST(StringLists, MultiMapKeepsValuesInOrderPerKey)
{
    MultiMap m;
    multimap_init(&m);
    multimap_add(&m, "k", "1");
    multimap_add(&m, "j", "x");
    multimap_add(&m, "k", "2");
    // Two keys for three additions: the second "k" joins the existing entry, which keeps its place
    // ahead of "j".
    ASSERT_EQ(m.count, 2);
    ASSERT_EQ(m.items[0].values->count, 2);
    EXPECT_STREQ(m.items[0].values->items[0], "1");
    EXPECT_STREQ(m.items[0].values->items[1], "2");
    EXPECT_EQ(multimap_add(nullptr, "k", "v"), 1);
    multimap_free(&m);
    EXPECT_EQ(m.count, 0);
}
