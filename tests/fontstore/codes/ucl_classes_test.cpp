// The value classes: codes and glyph identifiers with their orders, the
// owning code list and code set classes with independent copies, and the
// width table of code sets.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "codes_test_util.h"

using codestest::temp_path;
using codestest::write_file;

namespace {

UclCode number(uint32_t n)
{
    UclCode c;
    c.setNumber(n);
    return c;
}

UclCode variation(uint32_t n, uint32_t s)
{
    UclCode c;
    c.setNumberVariation(n, s);
    return c;
}

UclCode named(const char* s)
{
    UclCode c;
    c.setName(s);
    return c;
}

std::vector<uint32_t> numbers(const UclCodeSet& s)
{
    std::vector<uint32_t> v;
    for (int i = 0; i < s.count(); ++i)
        v.push_back(s.at(i).number());
    return v;
}

} // namespace

TEST(UclCodeClass, OrderAndAssignment)
{
    UclCode none;
    std::vector<UclCode> order = {number(0x41), number(0x80000000u), variation(0x41, 0xFE00),
                                  variation(0x41, 0xFE01), named("A"), named("B"), none};
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_TRUE(order[i] < order[i + 1]) << i;
        EXPECT_TRUE(order[i + 1] > order[i]) << i;
        EXPECT_TRUE(order[i] != order[i + 1]) << i;
    }
    EXPECT_NE(number(0x41), variation(0x41, 0));  // the kinds differ
    EXPECT_EQ(none, UclCode());
    UclCode c = number(5);
    c.assign(nullptr);
    EXPECT_FALSE(c.isValid());
    EXPECT_EQ(c.kind(), UCLNoType);
    c.assign(variation(7, 0xFE0F).value());
    EXPECT_EQ(c.number() + c.variation(), 7u + 0xFE0Fu);
    c.setKind(UCLNamType);
    EXPECT_EQ(c.kind(), UCLNamType);
    EXPECT_EQ(c.name(), nullptr);
    c.setKind(17);
    EXPECT_EQ(c.kind(), UCLNoType);
}

TEST(UclCodeClass, NamesWithoutTextAndMixedSorting)
{
    // A name code whose name is not set sorts before every named one, even
    // the empty name, and two of them are equal.
    UclCode unnamed;
    unnamed.setKind(UCLNamType);
    UclCode unnamed2;
    unnamed2.setName(nullptr);
    EXPECT_EQ(unnamed, unnamed2);
    EXPECT_FALSE(unnamed < unnamed2 || unnamed > unnamed2);
    EXPECT_TRUE(unnamed < named(""));
    EXPECT_TRUE(named("") > unnamed);
    EXPECT_TRUE(variation(0xFFFFFFFFu, 0xFFFFFFFFu) < unnamed);
    EXPECT_TRUE(unnamed < UclCode());

    // Names compare by their bytes, not by their address; bytes above 0x7F
    // sort after ASCII.
    char a1[] = "a", a2[] = "a";
    EXPECT_EQ(named(a1), named(a2));
    EXPECT_TRUE(named("Z") < named("a"));
    EXPECT_TRUE(named("ab") > named("a"));
    EXPECT_TRUE(named("z") < named("\xC3\xA9"));

    // A mixed list: numbers, then numbers with selectors, then names, then
    // empty codes; both as values and in a code set.
    const std::vector<UclCode> sorted = {
        number(0),           number(0x41),          number(0x80000000u),
        variation(0x30, 9),  variation(0x41, 0),    variation(0x41, 0xFE00),
        variation(0x41, 0xFE01), unnamed,           named("A"),
        named("A.sc"),       named("a"),            UclCode()};
    std::vector<UclCode> mixed = {sorted[7], sorted[4],  sorted[11], sorted[9], sorted[1],
                                  sorted[6], sorted[10], sorted[0],  sorted[5], sorted[8],
                                  sorted[3], sorted[2]};
    std::sort(mixed.begin(), mixed.end());
    EXPECT_TRUE(mixed == sorted);

    UclCodeSet set;
    for (const UclCode& c : {sorted[9], sorted[5], sorted[11], sorted[2], sorted[7], sorted[0]})
        set.append(c);
    set.sort(0);
    ASSERT_EQ(set.count(), 6);
    const UclCode expected[] = {sorted[0], sorted[2], sorted[5], sorted[7], sorted[9], sorted[11]};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(set.at(i), expected[i]) << i;
}

TEST(ZAQGidClass, KindsTextsOrderAndCodes)
{
    char buf[32];
    ZAQGid empty(UCLNumType);
    EXPECT_TRUE(empty.isValid());
    EXPECT_EQ(empty.number(), -1);
    for (UCLType k : {UCLNoType, UCLVarType}) {
        ZAQGid g(k);
        EXPECT_FALSE(g.isValid());
        EXPECT_STREQ(g.toText(buf, sizeof buf), ".nogid.");
    }
    EXPECT_STREQ(ZAQGid(65).toText(buf, sizeof buf), "   65 = 0x00000041");
    EXPECT_STREQ(ZAQGid(65).toText(buf, 8), "   65 =");
    EXPECT_EQ(ZAQGid(variation(0x41, 0xFE00)).kind(), UCLNoType);
    EXPECT_EQ(ZAQGid(number(9)).number(), 9);
    EXPECT_EQ(ZAQGid(static_cast<const UCLValue*>(nullptr)).kind(), UCLNoType);

    EXPECT_TRUE(ZAQGid(7) < ZAQGid(-1));
    EXPECT_TRUE(ZAQGid(-1) < ZAQGid("a"));
    EXPECT_TRUE(ZAQGid("z") < ZAQGid());
    char a1[] = "same", a2[] = "same";
    EXPECT_EQ(ZAQGid(a1), ZAQGid(a2));
    UclCode code = ZAQGid(a1).toCode();
    EXPECT_EQ(code.kind(), UCLNamType);
    EXPECT_EQ(code.name(), a1);
    EXPECT_EQ(ZAQGid(12).toCode(), number(12));
    EXPECT_FALSE(ZAQGid().toCode().isValid());
}

TEST(ZAQCodeGidListClass, BuildCopySearchAndLayout)
{
    ZAQCodeGidList missing(temp_path("missing.cha").c_str(), "UNINum", "GlyInd", 0, nullptr);
    EXPECT_EQ(missing.count(), 0);
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(missing.codeType(), UCLNoType);

    const std::string path = temp_path("classes.cha");
    write_file(path, "Version 002.000\nStarttable\nUNINum;PSName;GlyInd\n"
                     "66;B;37\n65;A;36\n97;a;68\nEndtable\n");
    ZAQCodeGidList byCode(path.c_str(), "UNINum", "GlyInd", 0, nullptr);
    ASSERT_TRUE(byCode.isValid());
    EXPECT_TRUE(byCode.isHexCoded());
    EXPECT_EQ(byCode.codeSize(), 4u);
    EXPECT_EQ(static_cast<const void*>(byCode.ucl()), static_cast<const void*>(&byCode));
    ZAQCodeGidList copy(byCode);
    EXPECT_TRUE(copy == byCode);
    EXPECT_EQ(copy.sort(0), 1);
    EXPECT_FALSE(copy == byCode);
    EXPECT_EQ(byCode.codeAt(0).number(), 66u);  // the source keeps its order
    EXPECT_EQ(copy.codeAt(0).number(), 65u);
    EXPECT_EQ(copy.searchCode(number(97)), 2);
    int before = 0, after = 0;
    EXPECT_EQ(copy.searchCodeRange(number(66), &before, &after), 1);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(copy.findPair(number(97), ZAQGid(68)), 2);
    EXPECT_EQ(copy.findGlyph(ZAQGid(36), 1), -1);
    EXPECT_EQ(copy.findVarCode(number(65)), -1);
    EXPECT_FALSE(copy.codeAt(3).isValid());
    EXPECT_FALSE(copy.glyphAt(-1).isValid());
    copy.setGlyphSize(2);
    EXPECT_EQ(copy.glyphSize(), 2u);
    EXPECT_EQ(copy.ucl()->gtype, UCLNumType);
    copy = byCode;
    EXPECT_TRUE(copy == byCode);

    // Names read from the file without a string table outlive the source.
    auto* names = new ZAQCodeGidList(path.c_str(), "PSName", "GlyInd", 0, nullptr);
    ZAQCodeGidList kept;
    kept.assign(*names);
    delete names;
    kept.sort(0);
    EXPECT_STREQ(kept.codeAt(2).name(), "a");
    EXPECT_EQ(kept.searchCode(named("B")), 1);
    UCL* edit = kept.beginEdit();
    uclResize(edit, 1);
    kept.endEdit();
    EXPECT_EQ(kept.count(), 1);
    kept.clear();
    EXPECT_FALSE(kept.isValid());
    std::remove(path.c_str());
}

TEST(UclCodeSetClass, SetsAndAssignedGlyphs)
{
    UclCodeSet a;
    for (uint32_t n : {5u, 1u, 3u, 3u})
        a.append(number(n));
    a.sort(1);
    EXPECT_EQ(numbers(a), (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(a.search(number(5)), 2);
    EXPECT_EQ(a.search(number(4)), -1);
    EXPECT_FALSE(a.at(3).isValid());
    UclCodeSet b(a);
    b.append(number(4));
    b.sort(0);
    EXPECT_EQ(a.count(), 3);  // the copy is its own
    UclCodeSet c;
    c = b;
    c.subtract(a);
    EXPECT_EQ(numbers(c), (std::vector<uint32_t>{4}));
    c.add(a).intersect(b);
    EXPECT_EQ(numbers(c), (std::vector<uint32_t>{1, 3, 4, 5}));
    const ZAQGid glyphs[] = {ZAQGid(9), ZAQGid("nine"), ZAQGid()};
    EXPECT_EQ(c.assignValues(glyphs, 3), 3);
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(c.at(0), number(9));
    EXPECT_STREQ(c.at(1).name(), "nine");
    EXPECT_FALSE(c.at(2).isValid());
}

TEST(CodeSetWidthTableClass, CollectWithinTheToleranceAndPrint)
{
    CodeSetWidthTable table;
    const float widths[] = {599.4f, 599.5f, 600.0f, 600.49f, 600.5f};
    uint32_t n = 1;
    for (float w : widths) {
        table.widths[w][1].append(number(n++));
        table.widths[w][2].append(number(100 + n));
    }
    table.widths[600.0f][2].append(named("dash"));
    table.widths[600.0f][3].append(UclCode());
    const int32_t one[] = {1};
    UclCodeSet got;
    EXPECT_EQ(table.collect(600.0f, 0.5f, 1, one, &got), 3);
    EXPECT_EQ(numbers(got), (std::vector<uint32_t>{2, 3, 4}));
    const int32_t both[] = {1, 2, 7};
    UclCodeSet exact;
    EXPECT_EQ(table.collect(600.0f, 0.0f, 3, both, &exact), 3);
    EXPECT_EQ(exact.count(), 3);
    UclCodeSet nothing;
    EXPECT_EQ(table.collect(601.0f, 0.0f, 3, both, &nothing), 0);

    CodeSetWidthTable small;
    small.widths[250.0f][1].append(number(32));
    small.widths[600.0f][2].append(named("dash"));
    small.widths[600.0f][2].append(variation(0x2014, 0xFE00));
    small.widths[600.0f][3].append(UclCode());
    testing::internal::CaptureStdout();
    small.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "===> width[0] 250\n     type 1 32\n"
              "===> width[1] 600\n     type 2 dash 8212\n     type 3 void\n");
}
