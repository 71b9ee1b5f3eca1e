// Code lists: building from code tables and cmap lists, the orders, sorting,
// searching, merging and editing, copies that own their names, the dumps and
// the code set operations.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "codes_test_util.h"

using codestest::temp_path;
using codestest::write_file;

namespace {

struct List {
    UCL l;
    List() { uclInit(&l); }
    ~List() { uclClear(&l); }
    UCL* operator&() { return &l; }
};

UCLValue num(uint32_t n)
{
    UCLValue v;
    uclValueSetNumber(&v, n);
    return v;
}

UCLValue var(uint32_t n, uint32_t selector)
{
    UCLValue v;
    uclValueSetVar(&v, n, selector);
    return v;
}

UCLValue name(const char* s)
{
    UCLValue v;
    uclValueSetName(&v, s);
    return v;
}

UCLValue none()
{
    UCLValue v;
    uclGlyphValueReset(&v, UCLNoType);
    return v;
}

// A numeric list of code -> glyph pairs, header types set.
void fill(UCL* list, const std::vector<std::pair<UCLValue, UCLValue>>& pairs)
{
    uclClear(list);
    ASSERT_EQ(uclResizeRewind(list, static_cast<uint32_t>(pairs.size())), 0);
    for (const auto& p : pairs) {
        UCLEntry* e = uclNext(list);
        uclEntrySetCode(e, &p.first);
        uclEntrySetGlyph(e, &p.second);
    }
    uclSetCodeType(list, pairs.empty() ? UCLNoType : pairs[0].first.type, 4);
    uclSetGlyphType(list, pairs.empty() ? UCLNoType : pairs[0].second.type, 2);
    uclSetFlags(list, UCL_VALID, 1);
}

std::vector<std::pair<uint32_t, uint32_t>> numbers(const UCL* list)
{
    std::vector<std::pair<uint32_t, uint32_t>> v;
    for (uint32_t i = 0; i < uclCount(list); ++i)
        v.emplace_back(uclValueNumber(uclCodeAt(list, i)), uclGlyphValueNumber(uclGlyphAt(list, i)));
    return v;
}

const char kLayout[] = "Version 002.000\nStarttable\nUNINum;ANNum;PSName;GlyInd\n"
                       "65;65;A;36\n"
                       "8226;;bullet;\n"
                       ";97;a;68\n"
                       "66;66;B;37\n"
                       "Endtable\n";

} // namespace

TEST(UclBuild, FromLayoutColumnsWithTypesSizesAndFlags)
{
    const std::string path = temp_path("ucl.cha");
    write_file(path, kLayout);
    const struct {
        const char* code;
        const char* glyph;
        int mode;
        uint32_t ctype, csize, gtype, gsize, flags, count;
    } cases[] = {
        {"UNINum", "GlyInd", 0, UCLNumType, 4, UCLNumType, 4, 3, 2},
        {"UNINum", "GlyInd", 1, UCLNumType, 4, UCLNumType, 4, 3, 3},
        {"UNINum", "GlyInd", 2, UCLNumType, 4, UCLNumType, 4, 3, 3},
        {"UNINum", "GlyInd", 3, UCLNumType, 4, UCLNumType, 4, 3, 4},
        {"PSName", "GlyInd", 0, UCLNamType, kUclNameSize, UCLNumType, 4, 1, 3},
        {"ANNum", "PSName", 0, UCLNumType, 2, UCLNamType, kUclNameSize, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.glyph + " " + std::to_string(c.mode));
        int st = -1;
        UCL* l = uclNewFromChaFile(path.c_str(), c.code, c.glyph, c.mode, nullptr, &st);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(uclCodeType(l), c.ctype);
        EXPECT_EQ(uclCodeSize(l), c.csize);
        EXPECT_EQ(uclVarSize(l), 0u);
        EXPECT_EQ(uclGlyphType(l), c.gtype);
        EXPECT_EQ(uclGlyphSize(l), c.gsize);
        EXPECT_EQ(uclTestFlags(l, 0xFF), c.flags);
        EXPECT_EQ(uclCount(l), c.count);
        uclFree(&l);
        EXPECT_EQ(l, nullptr);
    }

    // Names without a string table stay readable after the table is gone;
    // with one they are that table's copies.
    int st = -1;
    UCL* own = uclNewFromChaFile(path.c_str(), "PSName", "GlyInd", 1, nullptr, &st);
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(uclValueName(uclCodeAt(own, 1)), "bullet");
    EXPECT_EQ(uclGlyphValueType(uclGlyphAt(own, 1)), UCLNoType);
    StrSidTable* strings = StrSidNew();
    UCL* shared = uclNewFromChaFile(path.c_str(), "PSName", "GlyInd", 0, strings, &st);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->strings, nullptr);
    EXPECT_EQ(uclValueName(uclCodeAt(shared, 1)), StrSidIntern(strings, "a"));
    uclFree(&own);
    uclFree(&shared);
    StrSidFree(&strings);

    // Bad arguments, missing keys and missing files.
    EXPECT_EQ(uclNewFromChaFile(temp_path("none.cha").c_str(), "UNINum", "GlyInd", 0, nullptr, &st),
              nullptr);
    EXPECT_EQ(st, 3);
    EXPECT_EQ(uclNewFromChaFile(path.c_str(), "CID", "GlyInd", 0, nullptr, &st), nullptr);
    EXPECT_EQ(st, 3);
    EXPECT_EQ(uclNewFromChaFile(nullptr, "UNINum", "GlyInd", 0, nullptr, &st), nullptr);
    EXPECT_EQ(st, 3);
    EXPECT_EQ(uclNewFromChaTable(nullptr, "UNINum", "GlyInd", 0, nullptr, &st), nullptr);
    EXPECT_EQ(st, 3);
    EXPECT_EQ(uclFromChaTable(nullptr, nullptr, 11, 19, 0, nullptr), 3);
    std::remove(path.c_str());
}

TEST(UclBuild, FromCmapListsOfEachFormat)
{
    SfntCmapCodeEntry entries[] = {
        {0x41, 0xFE00, 10}, {0x41, 0xFE01, 11}, {0x42, 0xFE00, 12}, {0x43, 0xFE02, 13}};
    SfntCmapCodeList codes{4, 4, entries};
    int st = -1;
    UCL* uvs = uclNewFromCmap(&codes, 14, &st);
    ASSERT_NE(uvs, nullptr);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(uclCodeType(uvs), UCLVarType);
    EXPECT_EQ(uclCodeSize(uvs), 3u);
    EXPECT_EQ(uclVarSize(uvs), 3u);
    EXPECT_EQ(uclGlyphSize(uvs), 2u);
    EXPECT_EQ(uclTestFlags(uvs, 3), 3u);
    UCLValue a01 = var(0x41, 0xFE01), b02 = var(0x42, 0xFE02), z00 = var(0x5A, 0xFE00);
    EXPECT_EQ(uclFindCode(uvs, &a01), 0u);        // the base code, whatever the selector
    EXPECT_EQ(uclFindCodeExact(uvs, &a01), 1u);   // the exact pair only
    EXPECT_EQ(uclFindCodeExact(uvs, &b02), kUclNotFound);
    EXPECT_EQ(uclFindVarCode(uvs, &z00), 0u);     // the selector, whatever the base code
    EXPECT_EQ(uclFindVarCode(uvs, &b02), 3u);
    UCLValue plain = num(0x41), g11 = num(11);
    EXPECT_EQ(uclFindCode(uvs, &plain), kUclNotFound);  // another code type
    EXPECT_EQ(uclFindVarPair(uvs, &a01, &g11), 1u);
    EXPECT_EQ(uclFindVarPairExact(uvs, &a01, &g11), 1u);
    UCLValue a00 = var(0x41, 0xFE00);
    EXPECT_EQ(uclFindVarPairExact(uvs, &a00, &g11), kUclNotFound);
    uclFree(&uvs);

    for (auto f : {std::make_pair(0, 1u), std::make_pair(4, 2u), std::make_pair(12, 4u)}) {
        UCL* l = uclNewFromCmap(&codes, f.first, &st);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(uclCodeType(l), UCLNumType);
        EXPECT_EQ(uclCodeSize(l), f.second);
        EXPECT_EQ(uclVarSize(l), 0u);
        EXPECT_EQ(uclGlyphSize(l), f.first == 0 ? 1u : 2u);
        EXPECT_EQ(numbers(l)[3], std::make_pair(0x43u, 13u));
        uclFree(&l);
    }
    SfntCmapCodeList empty{0, 0, nullptr};
    EXPECT_EQ(uclNewFromCmap(&empty, 4, &st), nullptr);
    EXPECT_EQ(st, 3);
}

TEST(UclValues, OrdersTextsAndResets)
{
    // Types first (number < selector < name < none), numbers unsigned, a
    // name without text before every named value.
    UCLValue order[] = {num(0x41), num(0x80000000u), var(0x41, 0xFE00), var(0x41, 0xFE01),
                        name(nullptr), name("A"), name("B"), none()};
    for (size_t i = 0; i + 1 < sizeof order / sizeof order[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(uclValueCompareExact(&order[i], &order[i + 1]), 0);
        EXPECT_GT(uclValueCompareExact(&order[i + 1], &order[i]), 0);
    }
    EXPECT_EQ(uclValueCompare(&order[2], &order[3]), 0);  // selectors ignored
    EXPECT_EQ(uclValueCompareVariation(&order[2], &order[3]) < 0, true);
    UCLValue other = var(0x99, 0xFE00);
    EXPECT_EQ(uclValueCompareVariation(&order[2], &other), 0);  // numbers ignored
    UCLValue n1 = name(nullptr), n2 = name(nullptr);
    EXPECT_EQ(uclValueCompare(&n1, &n2), 0);
    EXPECT_EQ(uclGlyphValueCompare(&n1, &order[5]), -1);
    EXPECT_EQ(uclValueCompare(nullptr, &order[7]), 0);  // a null value is none

    char buf[32];
    UCLValue g = num(65);
    EXPECT_STREQ(uclGlyphValueToText(buf, sizeof buf, &g), "   65 = 0x00000041");
    EXPECT_STREQ(uclGlyphValueToText(buf, sizeof buf, nullptr), ".nogid.");
    UCLValue bad = num(1);
    bad.type = 1;
    EXPECT_STREQ(uclGlyphValueToText(buf, sizeof buf, &bad), "invalid type 1");
    EXPECT_STREQ(uclGlyphValueToText(buf, 8, &g), "   65 =");

    UCLValue v = var(7, 8);
    uclValueReset(&v, UCLVarType);
    EXPECT_EQ(v.type, UCLVarType);
    EXPECT_EQ(uclValueNumber(&v) + uclValueVariation(&v), 0u);
    uclValueReset(&v, 9);
    EXPECT_EQ(v.type, UCLNoType);
    uclGlyphValueReset(&v, UCLNumType);
    EXPECT_EQ(uclGlyphValueNumber(&v), kUclNoGlyph);
    EXPECT_EQ(uclGlyphValueNumber(&order[5]), kUclNoGlyph);
    EXPECT_EQ(uclValueName(&order[0]), nullptr);
    EXPECT_EQ(uclCodeTypeIndex(7), 3u);
    EXPECT_EQ(uclGlyphTypeIndex(1), 3u);
}

TEST(UclEdit, SortSearchAndRanges)
{
    List l;
    fill(&l, {{num(66), num(7)}, {none(), num(1)}, {num(65), num(9)}, {num(65), num(9)},
              {num(65), num(8)}, {num(67), none()}});
    EXPECT_EQ(uclSort(&l, 1), 1);
    EXPECT_EQ(numbers(&l), (std::vector<std::pair<uint32_t, uint32_t>>{
                               {65, 8}, {65, 9}, {66, 7}, {67, kUclNoGlyph}, {0, 1}}));
    UCLValue c65 = num(65), c66 = num(66), c67 = num(67), c99 = num(99);
    uint32_t before = 5, after = 5;
    EXPECT_EQ(uclSearchCodeRange(&l, &c65, &before, &after), 0u);
    EXPECT_EQ(before, kUclNotFound);
    EXPECT_EQ(after, 2u);
    EXPECT_EQ(uclSearchCodeRange(&l, &c66, &before, nullptr), 2u);
    EXPECT_EQ(before, 1u);
    EXPECT_EQ(uclSearchCode(&l, &c67), 3u);
    EXPECT_EQ(uclSearchCode(&l, &c99), kUclNotFound);
    EXPECT_EQ(uclSearchCode(&l, nullptr), kUclNotFound);
    UCLValue g9 = num(9);
    EXPECT_EQ(uclFindPair(&l, &c65, &g9), 1u);
    EXPECT_EQ(uclFindGlyph(&l, &g9, 2), kUclNotFound);

    EXPECT_EQ(uclSort(&l, 2), 1);  // by glyph: none last
    EXPECT_EQ(numbers(&l), (std::vector<std::pair<uint32_t, uint32_t>>{
                               {0, 1}, {66, 7}, {65, 8}, {65, 9}, {67, kUclNoGlyph}}));
    EXPECT_EQ(uclSearchGlyph(&l, &g9, 0), 3u);
    EXPECT_EQ(uclSearchGlyph(&l, &g9, 4), kUclNotFound);
    EXPECT_EQ(uclSearchGlyph(&l, &g9, 9), kUclNotFound);

    // Resizing and filling.
    ASSERT_EQ(uclResize(&l, 0), 0);
    ASSERT_EQ(uclResize(&l, 2), 0);
    EXPECT_EQ(uclValueType(uclCodeAt(&l, 1)), UCLNoType);
    EXPECT_EQ(uclGlyphValueNumber(uclGlyphAt(&l, 1)), kUclNoGlyph);
    EXPECT_EQ(uclCodeAt(&l, 2), nullptr);
    uclRewind(&l);
    EXPECT_NE(uclNext(&l), nullptr);
    EXPECT_EQ(uclTruncate(&l), 0);
    EXPECT_EQ(uclCount(&l), 1u);
    EXPECT_EQ(uclSort(nullptr, 0), 0);
    EXPECT_EQ(uclResize(nullptr, 1), 3);
}

TEST(UclEdit, AddCodesForGlyph)
{
    List l;
    fill(&l, {{num(66), num(7)}, {num(40), num(3)}, {num(70), num(9)}});
    uclSort(&l, 2);
    UCLValue g7 = num(7), g9 = num(9);
    const uint32_t codes[] = {65, 97};
    ASSERT_EQ(uclAddCodesForGlyph(&l, &g7, codes, 2), 0);
    EXPECT_EQ(numbers(&l),
              (std::vector<std::pair<uint32_t, uint32_t>>{{40, 3}, {65, 7}, {97, 7}, {70, 9}}));
    // The last run of the list; a code given twice; no codes at all.
    const uint32_t twice[] = {71, 71};
    ASSERT_EQ(uclAddCodesForGlyph(&l, &g9, twice, 2), 0);
    EXPECT_EQ(numbers(&l),
              (std::vector<std::pair<uint32_t, uint32_t>>{{40, 3}, {65, 7}, {97, 7}, {71, 9}}));
    ASSERT_EQ(uclAddCodesForGlyph(&l, &g7, nullptr, 0), 0);
    EXPECT_EQ(numbers(&l), (std::vector<std::pair<uint32_t, uint32_t>>{{40, 3}, {71, 9}}));
    EXPECT_EQ(uclAddCodesForGlyph(&l, &g7, nullptr, 1), 0);  // refused without effect
    EXPECT_EQ(uclCount(&l), 2u);
}

TEST(UclEdit, MergeAppendAndMapGlyphs)
{
    List l, other;
    fill(&l, {{num(1), num(1)}, {num(2), num(2)}, {num(3), num(2)}, {num(4), num(3)}});
    fill(&other, {{num(20), num(2)}, {num(50), num(5)}});
    ASSERT_EQ(uclMerge(&l, &other), 0);
    EXPECT_EQ(numbers(&l), (std::vector<std::pair<uint32_t, uint32_t>>{
                               {1, 1}, {20, 2}, {4, 3}, {50, 5}}));
    ASSERT_EQ(uclMerge(&l, &l), 0);  // with itself: unchanged
    EXPECT_EQ(uclCount(&l), 4u);

    // Appending: the header follows a first source, mixed types become none.
    List t;
    ASSERT_EQ(uclAppend(&t, &l), 0);
    EXPECT_EQ(uclCount(&t), 4u);
    EXPECT_EQ(uclCodeType(&t), UCLNumType);
    EXPECT_EQ(uclTestFlags(&t, UCL_VALID), UCL_VALID);
    List names;
    fill(&names, {{name("x"), num(9)}});
    ASSERT_EQ(uclAppend(&t, &names), 0);
    EXPECT_EQ(uclCount(&t), 5u);
    EXPECT_EQ(uclCodeType(&t), UCLNoType);
    EXPECT_EQ(uclCodeSize(&t), 0u);
    EXPECT_EQ(uclGlyphType(&t), UCLNumType);
    ASSERT_EQ(uclAppend(&t, &t), 0);
    EXPECT_EQ(uclCount(&t), 10u);
    List invalid;
    EXPECT_EQ(uclAppend(&t, &invalid), 0);
    EXPECT_EQ(uclCount(&t), 10u);
    EXPECT_EQ(uclAppend(nullptr, &l), 3);

    // Glyphs renamed through a map sorted by code.
    List map;
    fill(&map, {{num(1), name("one")}, {num(3), name("three")}});
    ASSERT_EQ(uclMapGlyphs(&l, &map), 0);
    EXPECT_STREQ(uclGlyphValueName(uclGlyphAt(&l, 0)), "one");
    EXPECT_EQ(uclGlyphValueType(uclGlyphAt(&l, 1)), UCLNoType);
    EXPECT_STREQ(uclGlyphValueName(uclGlyphAt(&l, 2)), "three");
}

TEST(UclLifetime, CopiesAreIndependentAndKeepTheirNames)
{
    const std::string path = temp_path("copy.cha");
    write_file(path, kLayout);
    int st = -1;
    UCL* source = uclNewFromChaFile(path.c_str(), "PSName", "GlyInd", 0, nullptr, &st);
    ASSERT_NE(source, nullptr);
    List copy;
    ASSERT_EQ(uclCopy(&copy, source), 0);
    source->cursor = 2;
    EXPECT_EQ(uclCompare(&copy, source), 0);  // the cursor is not compared
    uclSort(&copy, 2);
    EXPECT_NE(uclCompare(&copy, source), 0);
    EXPECT_STREQ(uclValueName(uclCodeAt(source, 0)), "A");
    List appended;
    ASSERT_EQ(uclAppend(&appended, source), 0);
    uclFree(&source);
    // Both still read their names.
    EXPECT_STREQ(uclValueName(uclCodeAt(&copy, 2)), "a");
    EXPECT_STREQ(uclValueName(uclCodeAt(&appended, 1)), "a");
    EXPECT_EQ(uclCopy(nullptr, &copy), 3);
    EXPECT_EQ(uclCopy(&copy, nullptr), 0);
    EXPECT_EQ(uclCount(&copy), 0u);
    EXPECT_EQ(uclCompare(&copy, nullptr), 1);
    std::remove(path.c_str());
}

TEST(UclDump, ListsAndCodeSets)
{
    List l;
    fill(&l, {{num(65), num(3)}, {var(0x41, 0xFE00), name("A")}, {none(), none()}});
    l.l.flags = 3;
    testing::internal::CaptureStdout();
    uclDump(&l);
    std::string out = testing::internal::GetCapturedStdout();
    char p[32];
    std::snprintf(p, sizeof p, "%p", static_cast<void*>(&l.l));
    EXPECT_EQ(out, std::string("begin uclDump(pucl=") + p + ")\n"
                   "pucl->flags = 0x00000003\n"
                   "pucl->ctype = UCLNumType\n"
                   "pucl->gtype = UCLNumType\n"
                   "pucl->csize = 4\n"
                   "pucl->vsize = 0\n"
                   "pucl->gsize = 2\n"
                   "pucl->count = 3\n"
                   "\n     # |  Code Type   |       Code Value       |   Gid Type   |     Gid Value\n" +
                   std::string(85, '-') + "\n"
                   "     0 |   UCLNumType |     0x00000041 =    65 |   UCLNumType |       3 = 0x00000003\n"
                   "     1 |   UCLVarType | 0x00000041, 0x0000fe00 |   UCLNamType |                    A\n"
                   "     2 |    UCLNoType |       type 3 unencoded |    UCLNoType |       invalid type 3\n"
                   "end uclDump(pucl=" + p + ")\n\n");

    UCLCodeList set;
    uclCodeListInit(&set);
    uclValueSetNumber(uclCodeListAppend(&set), 7);
    uclValueSetName(uclCodeListAppend(&set), "space");
    testing::internal::CaptureStdout();
    uclCodeListDump(&set);
    out = testing::internal::GetCapturedStdout();
    std::snprintf(p, sizeof p, "%p", static_cast<void*>(&set));
    EXPECT_EQ(out, std::string("begin uclCodeListDump(pcl=") + p + ")\n"
                   "pcl->count = 2\n"
                   "\n     # |  Code Type   |       Code Value\n" + std::string(42, '-') + "\n"
                   "     0 |   UCLNumType |     0x00000007 =     7 \n"
                   "     1 |   UCLNamType |                  space \n"
                   "end uclCodeListDump(pcl=" + p + ")\n\n");
    uclCodeListClear(&set);
    testing::internal::CaptureStdout();
    uclDump(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "begin uclDump(pucl=(nil))\nend uclDump(pucl=(nil))\n\n");
}

TEST(UclCodeSet, SetOperations)
{
    auto make = [](std::vector<uint32_t> v) {
        UCLCodeList* s = uclCodeListAlloc();
        for (uint32_t n : v)
            uclValueSetNumber(uclCodeListAppend(s), n);
        return s;
    };
    auto values = [](const UCLCodeList* s) {
        std::vector<uint32_t> v;
        for (uint64_t i = 0; i < uclCodeListCount(s); ++i)
            v.push_back(uclValueNumber(uclCodeListAt(s, i)));
        return v;
    };
    UCLCodeList* a = make({5, 1, 3, 3});
    UCLCodeList* b = make({3, 4, 5});
    UCLValue five = num(5), two = num(2);
    EXPECT_EQ(uclCodeListFind(a, &five), 0);
    EXPECT_EQ(uclValueType(uclCodeListAt(a, 0)), UCLNumType);
    EXPECT_EQ(uclCodeListSort(a, 1), a);
    EXPECT_EQ(values(a), (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(uclCodeListSearch(a, &five), 2);
    EXPECT_EQ(uclCodeListSearch(a, &two), -1);
    UCLCodeList* c = uclCodeListAlloc();
    EXPECT_EQ(uclCodeListCopy(c, a), c);
    EXPECT_EQ(uclCodeListCompare(a, c), 0);
    EXPECT_EQ(uclCodeListAdd(c, b), c);
    EXPECT_EQ(values(c), (std::vector<uint32_t>{1, 3, 4, 5}));
    EXPECT_EQ(uclCodeListIntersect(a, uclCodeListSort(b, 0)), a);
    EXPECT_EQ(values(a), (std::vector<uint32_t>{3, 5}));
    EXPECT_EQ(uclCodeListSubtract(c, a), c);
    EXPECT_EQ(values(c), (std::vector<uint32_t>{1, 4}));
    EXPECT_NE(uclCodeListCompare(a, c), 0);
    EXPECT_EQ(uclCodeListAdd(c, c), c);
    EXPECT_EQ(values(c), (std::vector<uint32_t>{1, 4}));
    EXPECT_EQ(uclCodeListAt(c, 2), nullptr);
    uclCodeListFree(&a);
    uclCodeListFree(&b);
    uclCodeListFree(&c);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(uclCodeListCount(nullptr), 0u);
}
