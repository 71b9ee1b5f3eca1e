// Glyph sequences and their lists: the text-to-glyph mapping of the text
// view, the lines of a sample text, and the rows of a character set.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include <QTemporaryDir>

#include "fontfiles/test_font.h"
#include "gui/displays/qzaqffglyphsequence.h"
#include "gui/editors/qzaqfftextview.h"
#include "gui/fontfiles/qzaqffcharset.h"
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

// A code list of (code, glyph number) pairs.
ZAQCodeGidList pairs(const std::vector<std::pair<uint32_t, int>> &entries)
{
    ZAQCodeGidList list;
    UCL *ucl = list.beginEdit();
    EXPECT_EQ(uclResizeRewind(ucl, uint32_t(entries.size())), UCL_OK);
    for (const auto &p : entries) {
        UCLEntry *e = uclNext(ucl);
        uclValueSetNumber(uclEntryCode(e), p.first);
        uclGlyphValueSetNumber(uclEntryGlyph(e), uint32_t(p.second));
    }
    uclSetCodeType(ucl, UCLNumType, 4);
    uclSetGlyphType(ucl, UCLNumType, 4);
    uclSetFlags(ucl, UCL_VALID, 1);
    list.endEdit();
    return list;
}

std::vector<int> numbers(const std::vector<ZAQGid> &ids)
{
    std::vector<int> out;
    for (const ZAQGid &g : ids)
        out.push_back(g.kind() == UCLNumType ? g.number() : -100);
    return out;
}

std::vector<uint32_t> glyphsOf(const QZAQffGlyphSequence &s)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < s.length(); ++i)
        out.push_back(s.glyph(i));
    return out;
}

const QString kWarnA = "[WARNING] Failed to map unicode 0x%1 to any glyph in font, using default instead.";
const QString kWarnB = "[WARNING] Failed to map unicode 0x%1 to any glyph in font, default not available.";
const QString kNameA = "[WARNING] Failed to map glyph name \"%1\" to any glyph in font, using default instead.";
const QString kNameB = "[WARNING] Failed to map glyph name \"%1\" to any glyph in font, default not available.";

TEST(TextGlyphs, CharactersAndEscapesWithoutFont)
{
    const ZAQCodeGidList uni = pairs({{'A', 10}, {'a', 11}});
    const ZAQCodeGidList cid = pairs({{7, 10}, {300, 44}});
    struct Case {
        const char *text;
        int defaultGlyph;  // -1: none
        int mode;
        std::vector<int> glyphs;
        QStringList warnings;
    };
    const Case cases[] = {
        {"AB", 99, 1, {10, 99}, {kWarnA.arg("0042")}},
        {"AB", -1, 1, {10}, {kWarnB.arg("0042")}},
        {"", 99, 1, {}, {}},
        // Without font no escape is mapped, not even by its code form.
        {"\\(uni0061)\\(CID300)", 99, 1, {99, 99}, {kNameA.arg("uni0061"), kNameA.arg("CID300")}},
        {"\\(uni0062)", -1, 1, {}, {kNameB.arg("uni0062")}},
        // Without escapes the backslash form is plain text.
        {"\\(A)", 99, 0, {99, 99, 10, 99}, {kWarnA.arg("005c"), kWarnA.arg("0028"), kWarnA.arg("0029")}},
        {"\xc3\xa9", 99, 1, {99}, {kWarnA.arg("00e9")}},
    };
    for (const Case &c : cases) {
        RecordingSink sink;
        const ZAQGid def = c.defaultGlyph < 0 ? ZAQGid() : ZAQGid(c.defaultGlyph);
        const auto ids = QZAQffTextView::textGlyphs(QString::fromUtf8(c.text), uni, cid, def,
                                                    nullptr, 0, nullptr, false, c.mode);
        EXPECT_EQ(numbers(ids), c.glyphs) << c.text;
        EXPECT_EQ(sink.got, c.warnings) << c.text;
    }
    // To CIDs: a glyph the CID list lacks gives 0; an escape is read as a
    // CID name.
    RecordingSink sink;
    const auto ids = QZAQffTextView::textGlyphs("Aa\\(CID12)\\(x)", uni, cid, ZAQGid(), nullptr,
                                                0, nullptr, true, 1);
    EXPECT_EQ(numbers(ids), (std::vector<int>{7, 0, 12, 0}));
    EXPECT_TRUE(sink.got.isEmpty());
}

TEST(TextGlyphs, NamesThroughTheFont)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("t.cha");
    ASSERT_TRUE(writeCodeTable(table, {"UNINum;GlyInd;PSName", "65;1;A", "66;2;uni0041"}));
    TestFont font(dir.filePath("t.otf"));
    font.numbers({0, 1, 2, 12});
    ASSERT_TRUE(font.attachCodeTable(table));
    const ZAQCodeGidList uni = pairs({{'A', 1}, {'B', 2}, {'C', 12}});
    const ZAQCodeGidList none;
    struct Case {
        const char *name;
        int glyph;  // -1: none
    };
    const Case cases[] = {
        {"A", 1},
        {"uni0041", 2},   // the font's own name comes first
        {"uni0043", 12},  // no such name in the font: the code form
        {"GID12", 12},
        {"GID13", -1},    // not in the font
        {"CID5", -1},
        {"nosuch", -1},
    };
    for (const Case &c : cases) {
        const ZAQGid g = QZAQffTextView::glyphOfName(c.name, &font, 0, uni, none);
        EXPECT_EQ(g.isValid() ? g.number() : -1, c.glyph) << c.name;
    }
    EXPECT_FALSE(QZAQffTextView::glyphOfName("GID12", nullptr, 0, uni, none).isValid());

    // With a SID table: the glyphs' names (or file-name tags) as SIDs; the
    // same character gives the same SID; an escape is interned as it is.
    StrSidHolder sids;
    RecordingSink sink;
    const auto ids = QZAQffTextView::textGlyphs("ACA\\(zz)", uni, none, ZAQGid(), &font, 0,
                                                &sids, false, 1);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_STREQ(sids.string(uint32_t(ids[0].number())), "A");
    EXPECT_STREQ(sids.string(uint32_t(ids[1].number())), "GID12");
    EXPECT_EQ(ids[2], ids[0]);
    EXPECT_STREQ(sids.string(uint32_t(ids[3].number())), "zz");
    EXPECT_TRUE(sink.got.isEmpty());

    // Escapes through the font, with and without default.
    const auto named = QZAQffTextView::textGlyphs("\\(uni0041)\\(GID12)C\\(GID13)", uni, none,
                                                  ZAQGid(), &font, 0, nullptr, false, 1);
    EXPECT_EQ(numbers(named), (std::vector<int>{2, 12, 12}));
    EXPECT_EQ(sink.got, QStringList{kNameB.arg("GID13")});
}

TEST(GlyphSequenceList, OneSequencePerLine)
{
    const ZAQCodeGidList uni = pairs({{'a', 1}, {'b', 2}});
    struct Case {
        const char *text;
        std::vector<std::vector<uint32_t>> rows;
    };
    const Case cases[] = {
        {"", {{}}},
        {"\n", {{}, {}}},
        {"ab", {{1, 2}}},
        {"ab\n", {{1, 2}, {}}},
        {"a\n\nb", {{1}, {}, {2}}},
        {"\na", {{}, {1}}},
        // Only the line feed separates: the carriage return stays and maps
        // to the default glyph.
        {"a\r\nb", {{1, 9}, {2}}},
        {"a\rb", {{1, 9, 2}}},
        {"abababab", {{1, 2, 1, 2, 1, 2, 1, 2}}},
    };
    QZAQffGlyphSequenceList list;
    for (const Case &c : cases) {
        for (int twice = 0; twice < 2; ++twice) {
            RecordingSink sink;
            QZAQffGlyphSequenceList &r = list.buildFromText(c.text, uni, ZAQCodeGidList(), ZAQGid(9),
                                                            nullptr, 0, nullptr, false, 1);
            EXPECT_EQ(&r, &list);
            std::vector<std::vector<uint32_t>> rows;
            for (int i = 0; i < list.count(); ++i)
                rows.push_back(glyphsOf(list.at(i)));
            EXPECT_EQ(rows, c.rows) << c.text;
        }
    }
    // An unmapped character is reported once per occurrence; a name slot or
    // a glyph that is no number holds 0.
    RecordingSink sink;
    list.buildFromText("x\nx\\(A)", uni, ZAQCodeGidList(), ZAQGid("dflt"), nullptr, 0, nullptr,
                       false, 1);
    EXPECT_EQ(sink.got, (QStringList{kWarnA.arg("0078"), kWarnA.arg("0078"), kNameA.arg("A")}));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(glyphsOf(list.at(1)), (std::vector<uint32_t>{0, 0}));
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
