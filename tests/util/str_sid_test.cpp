// The string-to-SID table: identifiers in order of addition, batch sorting,
// look-ups both ways and interned copies that stay put.
#include "util/util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StrSid, IdentifiersLookUpsAndBatchSorting)
{
    StrSidTable* t = StrSidNew();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(StrSidAdd(t, "b"), 1u);
    EXPECT_EQ(StrSidAdd(t, "a"), 2u);
    EXPECT_EQ(StrSidAdd(t, "b"), 1u);
    EXPECT_EQ(t->ninfos, 2u);
    EXPECT_EQ(StrSidFind(t, "a"), 2u);
    EXPECT_EQ(StrSidFind(t, nullptr), kStrSidNone);
    EXPECT_EQ(StrSidAdd(t, nullptr), kStrSidNone);
    EXPECT_STREQ(StrSidString(t, 0), ".si.not.defined.");
    EXPECT_STREQ(StrSidString(t, 99), ".si.not.defined.");

    const char* b = StrSidIntern(t, "b");
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("glyph" + std::to_string(299 - i));
    for (const std::string& n : names)
        StrSidAdd(t, n.c_str());
    EXPECT_EQ(t->ninfos, 302u);
    EXPECT_EQ(t->nsorted, 257u);  // sorted when 257 waited
    EXPECT_EQ(StrSidIntern(t, "b"), b);  // the copy stays where it was
    for (uint32_t sid = 1; sid <= 302; ++sid)
        EXPECT_EQ(StrSidFind(t, StrSidString(t, sid)), sid);
    EXPECT_EQ(StrSidFind(t, "glyph0"), 302u);
    StrSidSort(t);
    EXPECT_EQ(t->nsorted, 302u);
    EXPECT_STREQ(StrSidString(t, 3), "glyph299");
    StrSidFree(&t);
    EXPECT_EQ(t, nullptr);
    StrSidFree(&t);
    EXPECT_STREQ(StrSidString(nullptr, 1), ".si.not.defined.");
}
