// The column lookups of a code table.

#include <gtest/gtest.h>

#include "fontstore/fontstore.h"

TEST(ChaTable, ColumnLookups)
{
    char glyph[] = "GlyInd", name[] = "PSName", uni[] = "UNINum";
    ChaColomn columns[] = {{19, glyph, nullptr}, {4, name, nullptr}, {11, uni, nullptr}};
    ChaTable t;
    cha_table_init(&t);
    // A freshly initialised table has no columns, so even index 0 is out of range and gives -1.
    EXPECT_EQ(cha_table_keys(&t), 0);
    EXPECT_EQ(cha_table_key_type_at(&t, 0), -1);
    t.sNoOfKeys = 3;
    t.pChaColomn = columns;
    EXPECT_EQ(cha_table_keys(&t), 3);
    EXPECT_EQ(cha_table_key_type_at(&t, 1), 4);
    EXPECT_EQ(cha_table_key_type_at(&t, 3), -1);
    EXPECT_EQ(cha_table_key_type_at(&t, -1), -1);
    // INDEX gives 0 although no column bears that name; the -1 for an unknown or null name stays
    // distinct from it.
    EXPECT_EQ(cha_table_key_type(&t, "INDEX"), 0);
    EXPECT_EQ(cha_table_key_type(&t, "UNINum"), 11);
    EXPECT_EQ(cha_table_key_type(&t, "CID"), -1);
    EXPECT_EQ(cha_table_key_type(&t, nullptr), -1);
    EXPECT_EQ(cha_table_keys(nullptr), 0);
}
