// Glyph sequences and their lists as far as the character-set rows use
// them, and the rows of a character set.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "gui/fontfiles/qzaqffcharset.h"
#include "gui/glyph/character/qzaqffglyphsequence.h"
#include "gui/nodetree/strsidholder.h"

namespace {

// A set over a code list of n codes 100, 101, ...; glyph i is 1000 + i,
// none for the indexes in noGlyph, or the name of names[i] when given.
QZAQffCharset codeListSet(int n, const std::vector<int> &noGlyph,
                          const std::vector<const char *> &names = {})
{
    ZAQCodeGidList list;
    UCL *ucl = list.beginEdit();
    EXPECT_EQ(uclResizeRewind(ucl, uint32_t(n)), UCL_OK);
    for (int i = 0; i < n; ++i) {
        UCLEntry *e = uclNext(ucl);
        uclValueSetNumber(uclEntryCode(e), uint32_t(100 + i));
        if (std::find(noGlyph.begin(), noGlyph.end(), i) != noGlyph.end())
            uclGlyphValueReset(uclEntryGlyph(e), UCLNoType);
        else if (size_t(i) < names.size())
            uclGlyphValueSetName(uclEntryGlyph(e), names[size_t(i)]);
        else
            uclGlyphValueSetNumber(uclEntryGlyph(e), uint32_t(1000 + i));
    }
    uclSetCodeType(ucl, UCLNumType, 4);
    uclSetGlyphType(ucl, names.empty() ? UCLNumType : UCLNamType, names.empty() ? 4 : kUclNameSize);
    uclSetFlags(ucl, UCL_VALID, 1);
    list.endEdit();
    QZAQffCharset set;
    set.setCodeList(list);
    return set;
}

TEST(GlyphSequence, LengthAndGlyphs)
{
    QZAQffGlyphSequence s;
    EXPECT_EQ(s.length(), 0);
    s.setGlyph(0, 5);  // no slot: nothing
    EXPECT_EQ(s.glyph(0), 0u);
    EXPECT_EQ(s.setLength(3), 3);
    s.setGlyph(2, 7);
    s.setGlyph(3, 9);
    s.setGlyph(-1, 9);
    EXPECT_EQ(s.glyph(2), 7u);
    EXPECT_EQ(s.glyph(3), 0u);
    EXPECT_EQ(s.slot(1)->xAdvance, 0);
    EXPECT_EQ(s.slot(3), nullptr);
    EXPECT_EQ(s.setLength(-2), 0);
    // The list keeps its own copy.
    QZAQffGlyphSequenceList list;
    s.setLength(1);
    list.append(s);
    s.setGlyph(0, 4);
    EXPECT_EQ(list.at(0).glyph(0), 0u);
    EXPECT_EQ(list.count(), 1);
    list.clear();
    EXPECT_TRUE(list.isEmpty());
}

TEST(CharsetRows, TensOfEntries)
{
    struct Case {
        int entries;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {0, {}}, {1, {1}}, {10, {10}}, {11, {10, 1}}, {25, {10, 10, 5}}, {30, {10, 10, 10}},
    };
    QZAQffGlyphSequenceList rows;
    rows.append(QZAQffGlyphSequence());  // cleared first
    for (const Case &c : cases) {
        const QZAQffCharset set = codeListSet(c.entries, {});
        ASSERT_EQ(set.count(), c.entries);
        charsetToRows(rows, set);
        std::vector<int> lengths;
        for (int r = 0; r < rows.count(); ++r)
            lengths.push_back(rows.at(r).length());
        EXPECT_EQ(lengths, c.lengths) << c.entries;
        for (int i = 0; i < c.entries; ++i)
            EXPECT_EQ(rows.at(i / 10).glyph(i % 10), uint32_t(1000 + i)) << i;
    }
    // Entries without glyph keep their cell at 0.
    charsetToRows(rows, codeListSet(12, {0, 11}));
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.at(0).glyph(0), 0u);
    EXPECT_EQ(rows.at(0).glyph(1), 1001u);
    EXPECT_EQ(rows.at(1).glyph(1), 0u);
}

TEST(CharsetRows, NamesBecomeTheirStringIds)
{
    static const char *const names[] = {"A.sc", "zero.numerator", "A.sc"};
    QZAQffGlyphSequenceList rows;
    rows.append(QZAQffGlyphSequence());
    charsetToRows(rows, QZAQffCharset());  // an empty set: no rows
    EXPECT_TRUE(rows.isEmpty());
    charsetToRows(rows, codeListSet(3, {}, {names[0], names[1], names[2]}));
    ASSERT_EQ(rows.count(), 1);
    ASSERT_EQ(rows.at(0).length(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(glyphNameTable().string(rows.at(0).glyph(i)), names[i]);
    EXPECT_EQ(rows.at(0).glyph(0), rows.at(0).glyph(2));
    EXPECT_NE(rows.at(0).glyph(0), rows.at(0).glyph(1));
}

} // namespace
