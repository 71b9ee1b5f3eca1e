// The glyph generator's composite table, its private glyph names, the code
// lists built from them and the parameter record.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editalgo/editalgo.h"
#include "fontstore/fontstore.h"
#include "util/util.h"

namespace {

// One table row: position is its index in zaq_composite_info, and each part pairs a component code
// with the number stored after it.
struct Entry {
    int position;
    int32_t target, category, sub;
    std::vector<std::pair<int32_t, int32_t>> parts;
};

// The entries a filtered scan takes, as the generator walks the table.
std::vector<Entry> scan(uint32_t kinds, int* endPosition = nullptr)
{
    // kinds is set after the initialisation, which resets it to 0. The walk needs both steps in
    // its loop: jump over rejected rows, then read the accepted one.
    GlyphGenParameter p;
    initGlyphGenParameter(p);
    p.kinds = kinds;
    std::vector<Entry> out;
    int i = 0;
    for (;;) {
        int skip;
        // A skip of 0 means either an accepted row or the end of the table, so the end has to be
        // tested before the row is read.
        while ((skip = compositeEntrySkip(i, kCompositeInfoLength, p)) != 0)
            i += skip;
        if (i >= kCompositeInfoLength)
            break;
        const int32_t* e = zaq_composite_info + i;
        Entry entry{i, e[0], e[1], e[2], {}};
        for (int k = 0; k < e[3]; ++k)
            entry.parts.emplace_back(e[4 + 2 * k], e[5 + 2 * k]);
        out.push_back(entry);
        // A row takes four leading numbers plus two per part, so a row with two parts is 8 numbers
        // long.
        i += 4 + 2 * e[3];
    }
    if (endPosition)
        *endPosition = i;
    return out;
}

// Looks rows up by target code, with every kind bit set so that no kind is filtered out. A
// repeated target would overwrite the earlier row; the full-walk test rules that out by requiring
// strictly ascending targets.
std::map<int32_t, Entry> byTarget()
{
    std::map<int32_t, Entry> m;
    for (const Entry& e : scan(0xFFFFFFFFu))
        m[e.target] = e;
    return m;
}

// Ties the size of the table to its contents: the walk must end exactly at the table length, and
// the expected counts add up to the 985 rows. Strictly ascending targets also exclude duplicates.
TEST(CompositeTable, FullWalkVisitsEveryEntryInOrderWithTheCategoryCounts)
{
    int end = 0;
    const std::vector<Entry> all = scan(0x1FFF, &end);
    EXPECT_EQ(all.size(), 985u);
    EXPECT_EQ(end, kCompositeInfoLength);
    std::map<std::pair<int, int>, int> counts;
    for (size_t i = 0; i < all.size(); ++i) {
        // The sub-category is kept apart only for category 1; the other categories are counted
        // under 0. Comparing whole maps below also catches a category that is not expected at all.
        counts[{all[i].category, all[i].category == 1 ? all[i].sub : 0}]++;
        if (i > 0) {
            EXPECT_LT(all[i - 1].target, all[i].target);
        }
        EXPECT_GE(all[i].parts.size(), 1u);
        EXPECT_LE(all[i].parts.size(), 4u);
    }
    const std::map<std::pair<int, int>, int> expected = {
        {{1, 1}, 415}, {{1, 2}, 56}, {{1, 4}, 38}, {{1, 3}, 94}, {{2, 0}, 20},
        {{3, 0}, 21},  {{4, 0}, 10}, {{6, 0}, 31}, {{7, 0}, 157}, {{8, 0}, 10},
        {{10, 0}, 113}, {{11, 0}, 10}, {{12, 0}, 10}};
    EXPECT_EQ(counts, expected);
}

TEST(CompositeTable, FilteredWalks)
{
    // Starts at -1 so that an end position that was never written would be noticed. With no kinds
    // selected every row is skipped, yet the walk must still stop exactly at the table's end.
    int end = -1;
    EXPECT_TRUE(scan(0, &end).empty());
    EXPECT_EQ(end, kCompositeInfoLength);

    const std::vector<Entry> cyr = scan(kGenCyrillic);
    EXPECT_EQ(cyr.size(), 56u);
    for (const Entry& e : cyr)
        EXPECT_EQ(e.sub, 2);

    // The 31 targets equal the count of category 6 in the full walk. They begin at 0x2161, because
    // 0x2160 is reached through the ligature bit, as the loop further down checks.
    std::set<int32_t> roman;
    for (const Entry& e : scan(kGenRomanNumerals))
        roman.insert(e.target);
    EXPECT_EQ(roman.size(), 31u);
    EXPECT_EQ(*roman.begin(), 0x2161);
    EXPECT_EQ(*roman.rbegin(), 0x217F);
    bool ligatureOne = false;
    for (const Entry& e : scan(kGenLigatures))
        ligatureOne |= e.target == 0x2160;
    EXPECT_TRUE(ligatureOne);
}

// Checks the step width directly: 0 for a row whose kind is selected, the full row length for one
// that is not, and the remaining numbers near the end of the table.
TEST(CompositeTable, EntrySkip)
{
    GlyphGenParameter p;
    initGlyphGenParameter(p);
    const int agrave = byTarget().at(0xC0).position;
    p.kinds = kGenLatin;
    EXPECT_EQ(compositeEntrySkip(agrave, kCompositeInfoLength, p), 0);
    p.kinds = kGenCyrillic;
    // The row for 0xC0 has two parts, hence 4 + 2 * 2 = 8.
    EXPECT_EQ(compositeEntrySkip(agrave, kCompositeInfoLength, p), 8);
    // The table holds 7726 numbers, so 2 are left from 7724 and 3 from 7723. That is too few for
    // the four leading numbers of a row, and the skip goes straight to the end.
    EXPECT_EQ(compositeEntrySkip(7724, kCompositeInfoLength, p), 2);
    EXPECT_EQ(compositeEntrySkip(7723, kCompositeInfoLength, p), 3);
    // Sub-category 0 of the accented letters: any script bit; categories 5
    // and 9: none.
    for (uint32_t bit : {kGenLatin, kGenCyrillic, kGenGreek, kGenVietnamese})
        EXPECT_NE(compositeKindBits(1, 0) & bit, 0u);
    EXPECT_EQ(compositeKindBits(1, 5), 0u);
    EXPECT_EQ(compositeKindBits(5, 0), 0u);
    EXPECT_EQ(compositeKindBits(9, 1), 0u);
    // Category 7 gives the small-capitals bit even with sub-category 9, which the full walk does
    // not count for it separately.
    EXPECT_EQ(compositeKindBits(7, 9), uint32_t(kGenSmallCaps));
}

// Pins selected rows number by number, so a change in a component, its order or its second number
// shows up here even if the row counts stay the same.
TEST(CompositeTable, TellingRows)
{
    using Parts = std::vector<std::pair<int32_t, int32_t>>;
    const std::map<int32_t, Parts> rows = {
        {0xC0, {{0x41, 9}, {0x60, 25}}}, {0xE0, {{0x61, 9}, {0x60, 9}}},
        {0xC1, {{0x41, 8}, {0xB4, 24}}}, {0xE1, {{0x61, 8}, {0xB4, 8}}},
        {0xC2, {{0x41, 0}, {0x2C6, 16}}}, {0xE2, {{0x61, 0}, {0x2C6, 0}}},
        {0xC7, {{0x43, 0}, {0xB8, 0}}}, {0xD8, {{0x4F, 0}, {0x2F, 0}}},
        {0x141, {{0x4C, 0}, {0x2F, 0}}}, {0x13F, {{0x4C, 0}, {0xB7, 0}}},
        {0xEC, {{0x131, 9}, {0x60, 9}}}, {0x17F, {{0x66, 0}}},
        {0x10F, {{0x64, 12}, {0x313, 12}}}, {0x13D, {{0x4C, 0}, {0x313, 14}}},
        {0x149, {{0x6E, 0}, {0x313, 0}}},
        {0x1D5, {{0x55, 0}, {0xA8, 16}, {0xAF, 32}}},
        {0x1EA4, {{0x41, 0}, {0xB4, 32}, {0x2C6, 16}}},
        {0x200, {{0x41, 0}, {0x2DD, 153}}}, {0x201, {{0x61, 0}, {0x2DD, 137}}},
        {0x202, {{0x41, 0}, {0x2D8, 272}}}, {0x203, {{0x61, 0}, {0x2D8, 256}}},
        {0x1E04, {{0x42, 0}, {0x2D9, 64}}}, {0x1EA0, {{0x41, 0}, {0x2D9, 64}}},
        {0x1E06, {{0x42, 0}, {0xAF, 64}}},
        {0x1A0, {{0x4F, 0}, {0x31B, 30}}}, {0x1A1, {{0x6F, 0}, {0x31B, 14}}},
        {0x386, {{0x391, 0}, {0x384, 13}}}, {0x388, {{0x395, 0}, {0x384, 15}}},
        {0x384, {{0x20, 0}, {0xB4, 0}}}, {0x344, {{0xA8, 0}, {0xB4, 16}}},
        {0x4AA, {{0x43, 0}, {0xB8, 0}}}, {0x457, {{0x131, 0}, {0xA8, 0}}},
        {0x419, {{0x418, 0}, {0x2D8, 16}}},
        {0x300C0, {{0x30041, 0}, {0x60, 25}}}, {0x300C1, {{0x30041, 0}, {0xB4, 24}}},
        {0x300C2, {{0x30041, 0}, {0x2C6, 16}}}, {0x300C7, {{0x30043, 0}, {0xB8, 0}}},
        {0x300D8, {{0x3004F, 0}, {0x2F, 0}}}, {0x3013D, {{0x3004C, 0}, {0x313, 28}}},
        {0x301A0, {{0x3004F, 0}, {0x31B, 30}}}, {0x30386, {{0x30391, 0}, {0x384, 13}}},
        {0x3FB01, {{0x30046, 2}, {0x30049, 2}}}, {0x3FB02, {{0x30046, 2}, {0x3004C, 2}}},
        {0xBC, {{0x32071, 2}, {0x2044, 2}, {0x32084, 2}}},
        {0x2152, {{0x32071, 2}, {0x2044, 2}, {0x32081, 2}, {0x32080, 2}}},
        {0x215F, {{0x32071, 2}, {0x2044, 2}}},
        {0xB2, {{0x2082, 0}}}, {0x2070, {{0x2080, 0}}}, {0x2085, {{0x35, 0}}},
        {0x32073, {{0x32083, 0}}}, {0x32089, {{0x39, 0}}},
        {0x2167, {{0x56, 2}, {0x49, 2}, {0x49, 2}, {0x49, 2}}}, {0x217F, {{0x6D, 2}}},
        {0x2160, {{0x49, 2}}}, {0xFB05, {{0x17F, 2}, {0x74, 2}}},
        {0x30041, {{0x41, 10}}}, {0x320AC, {{0x20AC, 10}}},
    };
    const std::map<int32_t, Entry> table = byTarget();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        // Has to come before at(), which would throw for a missing target. An ASSERT leaves the
        // whole test, so the rows after a missing one are not compared; the trace names the target
        // in decimal.
        ASSERT_TRUE(table.count(row.first));
        EXPECT_EQ(table.at(row.first).parts, row.second);
    }
}

// Python's unicodedata, independent of the table's generator: each accented
// row whose target decomposes canonically into a letter and marks starts
// from that letter (dotless i stands for i under marks above, and for U+0457).
TEST(CompositeTable, AccentedRowsStartFromTheDecomposedLetter)
{
    // Collects the category 1 targets as one blank-separated argument, so a single Python process
    // handles them all.
    std::string codes;
    const std::map<int32_t, Entry> table = byTarget();
    for (const auto& kv : table)
        if (kv.second.category == 1)
            codes += std::to_string(kv.first) + " ";
    // Prints a target and its first decomposed character only if that is a letter followed by
    // nothing but marks. Targets without such a decomposition produce no line and are not checked.
    const std::string script =
        "import sys, unicodedata as u\n"
        "for c in map(int, sys.argv[1].split()):\n"
        "    d = u.normalize('NFD', chr(c))\n"
        "    if len(d) > 1 and u.category(d[0])[0] == 'L' and all(u.category(m)[0] == 'M' for m in d[1:]):\n"
        "        print(c, ord(d[0]))\n";
    // The shell sees the script in double quotes and the codes in single quotes. The script must
    // therefore contain no double quote, dollar sign or backquote.
    const std::string cmd = std::string(TOV_PYTHON3) + " -c \"" + script + "\" '" + codes + "'";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    int target = 0, letter = 0, checked = 0;
    while (std::fscanf(pipe, "%d %d", &target, &letter) == 2) {
        ++checked;
        const int32_t base = table.at(target).parts.at(0).first;
        // Only rows built on dotless i are exempt. U+0457 is listed by its own code because it
        // decomposes to U+0456, not to the Latin letter i.
        if ((letter == 'i' || target == 0x457) && base == 0x131)
            continue;
        EXPECT_EQ(base, letter) << std::hex << "U+" << target;
    }
    // A non-zero exit status means that Python did not run or the script failed, which the reading
    // loop alone would not show.
    EXPECT_EQ(pclose(pipe), 0);
    // Without a lower bound the test would pass when the script prints nothing.
    EXPECT_GT(checked, 500);
}

// Checks that the walk reports targets and components alike, and that a non-zero callback result
// ends it at once and becomes its return value.
TEST(CompositeTable, EveryCodeWalkAndItsStop)
{
    struct Count {
        int calls = 0;
        // calls is at least 1 when it is compared, so -1 never matches and the walk runs to the
        // end.
        int stopAt = -1;
    } c;
    auto cb = [](void* ctx, int) {
        Count* k = static_cast<Count*>(ctx);
        ++k->calls;
        return k->calls == k->stopAt ? 7 : 0;
    };
    EXPECT_EQ(forEachCompositeCode(&c, cb), 0);
    // Targets plus components: (7726 - 4 * 985) / 2 components.
    EXPECT_EQ(c.calls, 985 + (kCompositeInfoLength - 4 * 985) / 2);
    Count s;
    s.stopAt = 3;
    EXPECT_EQ(forEachCompositeCode(&s, cb), 7);
    EXPECT_EQ(s.calls, 3);
}

// Small capitals, numerators and denominators have names for their private codes, while an
// ordinary code such as 0x41 and an unlisted private one give null.
TEST(CompositeTable, PrivateGlyphNames)
{
    EXPECT_STREQ(privateGlyphName(0x30041), "A.sc");
    EXPECT_STREQ(privateGlyphName(0x32085), "five.denominator");
    EXPECT_STREQ(privateGlyphName(0x32070), "zero.numerator");
    EXPECT_STREQ(privateGlyphName(0x3FB02), "fl.sc");
    EXPECT_STREQ(privateGlyphName(0x30430), "afii10065.sc");
    EXPECT_EQ(privateGlyphName(0x41), nullptr);
    EXPECT_EQ(privateGlyphName(0x30042 + 0x10000), nullptr);
    // Strictly ascending codes mean that no code is listed twice.
    for (int i = 1; i < kPrivateGlyphNameCount; ++i)
        EXPECT_LT(privateGlyphNames[i - 1].code, privateGlyphNames[i].code);
    // Every small-capital target of the table has a name.
    for (const auto& kv : byTarget())
        if (kv.second.category == 7 || kv.second.category == 10) {
            // Categories 7 and 10 are the ones whose targets must be named.
            EXPECT_NE(privateGlyphName(kv.first), nullptr) << std::hex << kv.first;
        }
}

// Builds the expected list independently: a set filled by the walk drops repeats, such as 0x41
// used by many rows, and sorts ascending. The built list must agree with it entry by entry.
TEST(CompositeTable, CodeLists)
{
    std::set<uint32_t> walked;
    forEachCompositeCode(&walked, [](void* ctx, int code) {
        static_cast<std::set<uint32_t>*>(ctx)->insert(static_cast<uint32_t>(code));
        return 0;
    });
    ZAQCodeGidList list;
    buildCompositeCodeList(list);
    // An ASSERT, because the loop below advances the set's iterator once per list entry and would
    // run past its end if the counts differed.
    ASSERT_EQ(list.count(), static_cast<int>(walked.size()));
    EXPECT_TRUE(list.isHexCoded());
    auto it = walked.begin();
    for (int i = 0; i < list.count(); ++i, ++it) {
        const UCLValue* code = uclCodeAt(list.ucl(), i);
        EXPECT_EQ(uclValueNumber(code), *it);
        // The glyph side of an entry carries the same number as its code.
        EXPECT_EQ(uclGlyphValueNumber(uclGlyphAt(list.ucl(), i)), *it);
    }

    ZAQCodeGidList names;
    buildSmallCapsCodeList(names);
    ASSERT_EQ(names.count(), kPrivateGlyphNameCount);
    EXPECT_EQ(names.codeType(), uint32_t(UCLNamType));
    // This list is ordered by name, not by code. The names are wrapped in std::string because
    // comparing the raw pointers would compare addresses.
    for (int i = 1; i < names.count(); ++i)
        EXPECT_LT(std::string(uclValueName(uclCodeAt(names.ucl(), i - 1))),
                  std::string(uclValueName(uclCodeAt(names.ucl(), i))));
}

TEST(GlyphGenParameter, DefaultsAndScaling)
{
    GlyphGenParameter p;
    initGlyphGenParameter(p);
    EXPECT_EQ(p.kinds, 0u);
    EXPECT_EQ(p.accentShiftBelow, -11250);
    EXPECT_EQ(p.fractionsTotalWidth, 12000.0);
    // Multiplies the lengths by 2048 / 15000: -11250 becomes -1536, and 12000 becomes 1638.4,
    // which is rounded to 1638 although the field holds a double.
    scaleGlyphGenParameter(p, 2048.0 / 15000.0);
    EXPECT_EQ(p.accentShift1, 273);
    EXPECT_EQ(p.accentShift2, 546);
    EXPECT_EQ(p.accentShiftBelow, -1536);
    EXPECT_EQ(p.superiorShiftY, 696);
    EXPECT_EQ(p.inferiorShiftY, -205);
    EXPECT_EQ(p.fractionsTotalWidth, 1638.0);
    EXPECT_EQ(p.romanTotalWidth, 2048.0);
    EXPECT_EQ(p.smallCapsContourX, 22.0f);
    EXPECT_EQ(p.denominatorFactorX, 0.63f);
    EXPECT_EQ(p.denominatorFactorY, 0.59f);
    EXPECT_EQ(p.smallCapsFactorY, 0.78f);
    // Half away from zero: 0.5 -> 1, -0.5 -> -1.
    GlyphGenParameter h{};
    // One unit scaled by 0.5 lands exactly on a half, on either side of zero.
    h.accentShift1 = 1;
    h.accentShift2 = -1;
    scaleGlyphGenParameter(h, 0.5);
    EXPECT_EQ(h.accentShift1, 1);
    EXPECT_EQ(h.accentShift2, -1);
}

TEST(CnParam, DefaultsAndTheGeneratorsCategories)
{
    CN_PARAM cn;
    // Filling the record with a non-zero pattern first exposes any checked field that the
    // initialisation leaves unset.
    std::memset(&cn, 0xA5, sizeof cn);
    EXPECT_EQ(&initCnParam(cn), &cn);
    const float distances[6] = {300, 300, 0, 0, 0, 0};
    // Compares six consecutive floats starting at contour1x, so the check depends on the order in
    // which the record declares its fields. The six switches from with_original are compared in
    // the same way.
    EXPECT_EQ(std::memcmp(&cn.contour1x, distances, sizeof distances), 0);
    EXPECT_EQ(cn.factor_x, 1.0f);
    EXPECT_EQ(cn.factor_y, 1.0f);
    const int32_t switches[6] = {1, 0, 0, 1, 1, 0};
    EXPECT_EQ(std::memcmp(&cn.with_original, switches, sizeof switches), 0);

    GlyphGenParameter p;
    initGlyphGenParameter(p);
    struct Case {
        int category;
        bool result;
        float x, y;
    };
    for (const Case& c : {Case{4, true, 100, 90}, Case{7, true, 160, 100}, Case{12, true, 80, 50}}) {
        CN_PARAM r;
        initCnParam(r);
        // Values unlike the defaults show what the call touches: factor_x must return to 1 while
        // contour2x keeps its 7.
        r.factor_x = 3;
        r.contour2x = 7;
        EXPECT_EQ(setCnParamForCategory(r, p, c.category), c.result) << c.category;
        EXPECT_EQ(r.contour1x, c.x);
        EXPECT_EQ(r.contour1y, c.y);
        EXPECT_EQ(r.factor_x, 1.0f);
        EXPECT_EQ(r.with_original, 0);
        EXPECT_EQ(r.contour2x, 7.0f);  // the other contours stay
        EXPECT_EQ(r.remove_overlaps, 1);
    }
    // Contour values of zero are set but give false; one of them non-zero
    // is enough. Other categories change nothing.
    p.inferiorContourX = 0;
    // Category 4 now has both contours at zero. Category 7 loses only its X value and keeps Y at
    // 100, so it still gives true.
    p.inferiorContourY = 0;
    p.smallCapsContourX = 0;
    CN_PARAM r;
    initCnParam(r);
    // A false result does not mean an untouched record: the zero contour and with_original have
    // been written all the same.
    EXPECT_FALSE(setCnParamForCategory(r, p, 4));
    EXPECT_EQ(r.contour1x, 0.0f);
    EXPECT_EQ(r.with_original, 0);
    EXPECT_TRUE(setCnParamForCategory(r, p, 7));
    // For these categories false does mean untouched, which the bytewise comparison with a copy
    // made before the call confirms.
    for (int category : {0, 1, 2, 3, 5, 6, 8, 10, 11, 13, -1}) {
        CN_PARAM before;
        initCnParam(before);
        CN_PARAM after = before;
        EXPECT_FALSE(setCnParamForCategory(after, p, category)) << category;
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << category;
    }
}

} // namespace
