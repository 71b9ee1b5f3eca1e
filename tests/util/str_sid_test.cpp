// The string-to-SID table: identifiers in order of addition, batch sorting,
// look-ups both ways and interned copies that stay put.
#include "util/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Identifiers count up from 1 in order of addition, and adding a known string returns the one it
// already has. Identifiers that are not in use give a fixed placeholder string instead of null.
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
    // The names run from "glyph299" down to "glyph0", so string order and identifier order differ.
    for (int i = 0; i < 300; ++i)
        names.push_back("glyph" + std::to_string(299 - i));
    for (const std::string& n : names)
        StrSidAdd(t, n.c_str());
    EXPECT_EQ(t->ninfos, 302u);
    // "b", "a" and the first 255 glyph names make 257 waiting entries, which sets off a sort. The
    // other 45 stay unsorted until StrSidSort, so the look-ups below must search both parts.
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
    // Freeing sets the variable to null, and a second call accepts that.
    StrSidFree(&t);
    EXPECT_STREQ(StrSidString(nullptr, 1), ".si.not.defined.");
}

TEST(StrSid, BatchesMergeAndBothLookUpsHoldAcrossManySorts)
{
    StrSidTable* t = StrSidNew();
    std::vector<std::string> names;
    // 10007 is prime and does not divide 7919, so the 3000 numbers are all different and
    // scrambled. With no duplicates, name i must get identifier i + 1.
    for (int i = 0; i < 3000; ++i)
        names.push_back("n" + std::to_string((i * 7919) % 10007));
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(StrSidAdd(t, names[i].c_str()), i + 1);
        // Each run of 500 additions is sorted once automatically at 257 and once here with the
        // remaining 243, so batches of different sizes are merged.
        if (i % 500 == 499)
            StrSidSort(t);  // sorts between the automatic batches too
    }
    EXPECT_LE(t->ninfos - t->nsorted, 256u);
    // The strict comparison also rules out duplicate entries.
    for (uint64_t i = 1; i < t->nsorted; ++i)
        EXPECT_LT(std::string(t->pSIList[i - 1].string), std::string(t->pSIList[i].string));
    for (uint64_t i = 1; i < t->nsorted; ++i)
        EXPECT_LT(t->pSIListR[i - 1].sid, t->pSIListR[i].sid);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(StrSidFind(t, names[i].c_str()), i + 1);
        EXPECT_EQ(StrSidString(t, static_cast<uint32_t>(i + 1)), names[i]);
    }
    EXPECT_EQ(StrSidCount(t), 3000u);
    EXPECT_EQ(StrSidCount(nullptr), 0u);
    // Ordered by string, not by number.
    const uint32_t b = StrSidAdd(t, "b"), a = StrSidAdd(t, "a");
    EXPECT_GT(StrSidCompare(t, b, a), 0);
    EXPECT_LT(StrSidCompare(t, a, b), 0);
    EXPECT_EQ(StrSidCompare(t, a, a), 0);
    EXPECT_LT(StrSidCompare(t, 0, a), 0);  // ".si.not.defined." before "a"

    // Without the reverse list every entry is still found by its SID.
    StrSidSort(t);
    std::free(t->pSIListR);
    // The pointer is cleared after the free so that the table no longer refers to the list and
    // StrSidFree does not release it again.
    t->pSIListR = nullptr;
    for (uint32_t sid = 1; sid <= 3002; sid += 97)
        EXPECT_EQ(StrSidFind(t, StrSidString(t, sid)), sid);
    StrSidFree(&t);
}

TEST(StrSid, DumpPrintsFieldsAndBothLists)
{
    StrSidTable* t = StrSidNew();
    StrSidAdd(t, "x");
    StrSidAdd(t, "a");
    StrSidSort(t);
    // Added after the sort, "q" waits at the end of the normal list and is absent from the reverse
    // list, which holds the two sorted entries. Hence nsorted is 2 while ninfos is 3.
    StrSidAdd(t, "q");
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    StrSidDump(t, f);
    // open_memstream brings text and len up to date on a flush or close, so the stream is closed
    // before they are read. The memory belongs to the caller.
    std::fclose(f);
    const std::string s(text, len);
    std::free(text);
    EXPECT_NE(s.find("Begin string to sid lookup table dump:\n"), std::string::npos);
    EXPECT_NE(s.find("pSIList = 0x"), std::string::npos);
    EXPECT_NE(s.find("ninfos = 3\nnsorted = 2\nsidnext = 4\n"), std::string::npos);
    EXPECT_NE(s.find("#0, sid = 2, string = \"a\"\n#1, sid = 1, string = \"x\"\n#2, sid = 3, string = \"q\"\n"
                     "End normal string to sid lookup list.\n"),
              std::string::npos);
    EXPECT_NE(s.find("Begin reverse string to sid lookup list:\n#0, sid = 1, string = \"x\"\n"
                     "#1, sid = 2, string = \"a\"\nEnd reverse"),
              std::string::npos);
    EXPECT_NE(s.find("End string to sid lookup table dump.\n"), std::string::npos);
    StrSidFree(&t);
    f = open_memstream(&text, &len);
    StrSidDump(nullptr, f);
    std::fclose(f);
    EXPECT_EQ(std::string(text, len), "Begin string to sid lookup table dump:\nEnd string to sid lookup table dump.\n");
    std::free(text);
}
