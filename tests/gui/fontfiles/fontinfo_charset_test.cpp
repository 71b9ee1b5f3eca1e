// The font info handle (hooks, equality, defaults without a font) and the
// character set (filters, name patterns, clicks, steps, marked texts) over
// the test font file.

#include "test_font.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "gui/fontfiles/qzaqffcharset.h"
#include "gui/fontfiles/qzaqfffontinfo.h"

namespace {

class HookedInfo : public QZAQffFontInfo {
public:
    // One list for all three hooks, so a single comparison shows which hooks ran, in which order
    // and with which char index.
    QStringList calls;

protected:
    void notifyNodeChanged(int c) override { calls << QString("node %1").arg(c); }
    void notifyFontIndexChanged(int c) override { calls << QString("font %1").arg(c); }
    void notifyCharIndexChanged(int c) override { calls << QString("char %1").arg(c); }
};

class CountingCharset : public QZAQffCharset {
public:
    int charsetChanges = 0, markChanges = 0;
    // Every announced index in order, -1 included, so that a repeated or a missing notice shows.
    QList<int> currents;

protected:
    void notifyCharsetChanged() override { ++charsetChanges; }
    void notifyMarkedChanged() override { ++markChanges; }
    void notifyCurrentChanged(int i) override { currents << i; }
};

using Sel = zaqselection<unsigned int>;

// Both ends of a range belong to it: {20, 20} marks one entry.
Sel marks(std::initializer_list<std::pair<unsigned, unsigned>> ranges)
{
    Sel s;
    for (const auto &r : ranges)
        s.addRange(r.first, r.second);
    return s;
}

// Walks the visible positions, so the result follows the filter and its order. Glyphs known by
// number are given as decimal text, which lets one helper serve both kinds of font.
QStringList visibleNames(const QZAQffCharset &set)
{
    QStringList out;
    for (int i = 0; i < set.count(); ++i) {
        ZAQGid g;
        set.entry(i, nullptr, &g, nullptr, nullptr, nullptr);
        out << (g.kind() == UCLNamType ? QString::fromUtf8(g.name()) : QString::number(g.number()));
    }
    return out;
}

} // namespace

TEST(FontInfo, HookOrder)
{
    TestFont a("/fonts/a.otf"), b("/fonts/b.otf");
    HookedInfo info;
    EXPECT_TRUE(info.setFontInfo(&a, 0, 3));
    // A new node brings one hook, which already carries the char index; no font or char hook
    // follows.
    EXPECT_EQ(info.calls, QStringList({"node 3"}));
    info.calls.clear();
    EXPECT_TRUE(info.setFontInfo(&a, 1, 5));  // same node, another font
    // Within the same node the font hook comes first with -1, as the old char index means nothing
    // in another font, and the char hook then brings the 5.
    EXPECT_EQ(info.calls, QStringList({"font -1", "char 5"}));
    info.calls.clear();
    EXPECT_TRUE(info.setFontInfo(&a, 2, -1));
    // The new char index is -1, which the font hook has already told, so the char hook stays
    // silent.
    EXPECT_EQ(info.calls, QStringList({"font -1"}));
    info.calls.clear();
    EXPECT_FALSE(info.setFontInfo(&a, 2, -1));
    EXPECT_TRUE(info.calls.isEmpty());
    EXPECT_TRUE(info.setFontInfo(&b, 0, 7));  // another node: one hook only
    EXPECT_EQ(info.calls, QStringList({"node 7"}));
    EXPECT_EQ(info.fontIndex(), 0);
    EXPECT_EQ(info.charIndex(), 7);
    info.calls.clear();
    // Changing only the font index drops the char index from 7 to -1, again told by the font hook
    // alone.
    EXPECT_TRUE(info.setFontIndex(3));
    EXPECT_EQ(info.calls, QStringList({"font -1"}));
    EXPECT_EQ(info.charIndex(), -1);

    // Without a node the indexes 4 and 5 have nothing to refer to and are dropped to -1.
    const QZAQffFontInfo none(nullptr, 4, 5);
    EXPECT_EQ(none.fontIndex(), -1);
    EXPECT_EQ(none.charIndex(), -1);
    EXPECT_FALSE(none.hasFont());
}

TEST(FontInfo, EqualityAndLifetime)
{
    QZAQffFontInfo first, second;
    {
        auto file = std::make_unique<TestFont>("/fonts/a.otf");
        file->numbers({0, 5});
        file->flags = 0x101;
        first.setFontInfo(file.get(), 0, 1);
        second = QZAQffFontInfo(file.get(), 0, 0);
        EXPECT_TRUE(first == second);  // the char index is not compared
        // Moves second to font 1 of the same file, which is enough to make the two differ.
        second.setFontIndex(1);
        EXPECT_TRUE(first != second);
        EXPECT_TRUE(first.hasFont());
        EXPECT_EQ(first.glyphIdMode(), 2);
        EXPECT_TRUE(first.hasOutlines());
        EXPECT_EQ(first.notdefGlyph(), ZAQGid(0));
        EXPECT_EQ(first.glyphIndex(ZAQGid(5)), 1);
        file->revertFile();  // the tree is rebuilt on the next access
        EXPECT_TRUE(first.hasFont());
        // The handle keeps indexes, not glyphs, so after the rebuild index 1 gives glyph 5 again.
        EXPECT_EQ(first.glyphId(1), ZAQGid(5));
        const QZAQffFontInfo copy(first);
        EXPECT_EQ(copy, first);
        EXPECT_EQ(copy.charIndex(), 1);
    }
    // The file is gone: the fixed answers.
    EXPECT_FALSE(first.hasFont());
    // The handle outlives the file object and notices that it is gone. From here on each query
    // gives a fixed default or an empty answer, so a caller that still holds a handle needs no
    // check of its own before asking.
    EXPECT_EQ(first.unitsPerEm(), 1000.0);
    EXPECT_EQ(first.descender(), -200.0);
    EXPECT_EQ(first.glyphIdMode(), 1);
    EXPECT_EQ(first.glyphIdKind(), 3);
    EXPECT_EQ(first.unicodeKeyIndex(), -1);
    EXPECT_FALSE(first.glyphId(0).isValid());
    EXPECT_EQ(first.glyphIndex(ZAQGid(5)), -1);
    EXPECT_TRUE(first.glyphPSName(ZAQGid(5)).isEmpty());
    EXPECT_TRUE(first.codeKeyLabel(-1).isEmpty());
    ZAQCodeGidList list;
    EXPECT_FALSE(first.fillGlyphIdList(&list, true));
}

TEST(Charset, NamePatterns)
{
    TestFont font("/fonts/n.ufo", 24);
    font.names({"a", "ab", "b", "bc", "B1", "c"});
    QZAQffCharset set;
    set.setFontInfo(&font, 0, -1);
    EXPECT_EQ(set.count(), 6);
    // A filter is a list of wildcard patterns between commas. Text up to a colon is cut off,
    // blanks around a pattern are dropped and empty pieces skipped. "names: a*, b? " thus leaves
    // "a*", which shows a and ab, and "b?", which shows bc but not b, as "?" needs one character.
    // Upper and lower case differ, so "B*" shows B1 only. If no pattern is left, as with "x:",
    // everything is shown.
    const struct {
        const char *filter;
        QStringList visible;
    } cases[] = {
        {"names: a*, b? ", {"a", "ab", "bc"}},
        {"a*", {"a", "ab"}},
        {",, a ,,", {"a"}},
        {"[ab]*", {"a", "ab", "b", "bc"}},
        {"B*", {"B1"}},
        {"x:", {"a", "ab", "b", "bc", "B1", "c"}},
        {"", {"a", "ab", "b", "bc", "B1", "c"}},
    };
    // One set runs through all the cases, so each text also has to replace the filter before it.
    for (const auto &c : cases) {
        set.setFilterText(c.filter);
        EXPECT_EQ(visibleNames(set), c.visible) << c.filter;
    }
    set.setFilterText("x: a*");
    // The prefix "x:" is gone from the shown text, while the blank behind it stays.
    EXPECT_EQ(set.filterDisplayText(), " a*");
    EXPECT_TRUE(set.isFiltering());
    EXPECT_EQ(set.codeValidatorType(), 1);
    // Under "a*" only a and ab are visible, so ab is at position 1. With 2 as second argument,
    // which is past that position, it is not found.
    EXPECT_EQ(set.indexOfGlyphId(ZAQGid("ab"), 0), 1);
    EXPECT_EQ(set.indexOfGlyphId(ZAQGid("ab"), 2), -1);
}

TEST(Charset, ClicksInBothMarkModes)
{
    TestFont font("/fonts/a.otf");
    for (int i = 0; i < 30; ++i)
        font.glyphs.push_back(ZAQGid(i));
    // The values of Qt::ControlModifier and Qt::ShiftModifier, as markIndex takes its modifiers as
    // a plain int.
    const int ctrl = 0x4000000, shift = 0x2000000;
    const auto start = marks({{10, 12}, {20, 20}});
    // In mode 2, Shift replaces the marks with the range between the click and 10, the lowest
    // mark: a click on 5 gives 5 to 10, one on 15 gives 10 to 15, and 20 is lost both times. Ctrl
    // toggles one entry, so 11 splits 10 to 12 into 10 and 12. In mode 1, Ctrl can take 20 away
    // but cannot add 4, and Shift does nothing. Mode 0 ignores the click.
    const struct {
        int mode;
        int index;
        int modifiers;
        Sel expected;
    } cases[] = {
        {2, 5, shift, marks({{5, 10}})},
        {2, 15, shift, marks({{10, 15}})},
        {2, 11, 0, start},                 // on a marked entry: all kept
        {2, 4, 0, marks({{4, 4}})},        // on an unmarked one: only it
        {2, 4, ctrl, marks({{4, 4}, {10, 12}, {20, 20}})},
        {2, 11, ctrl, marks({{10, 10}, {12, 12}, {20, 20}})},
        {2, 4, ctrl | shift, start},
        {2, 4, 0x8000000, start},          // Alt: nothing
        {1, 4, ctrl, start},               // single marks: Ctrl only removes
        {1, 20, ctrl, marks({{10, 12}})},
        {1, 4, shift, start},
        {1, 4, 0, marks({{4, 4}})},
        {0, 4, 0, start},
    };
    for (const auto &c : cases) {
        // A new set for each case, so that no marks or counts carry over.
        CountingCharset set;
        set.setFontInfo(&font, 0, -1);
        set.setMarkMode(c.mode);
        set.setMarked(start);
        // Only the notice of the click itself is to be counted, not that of the setup.
        set.markChanges = 0;
        const bool changed = set.markIndex(c.index, c.modifiers);
        EXPECT_EQ(set.markedSet(), c.expected) << c.mode << " " << c.index << " " << c.modifiers;
        // The return value and the notice follow the marks, not the click: a click that leaves the
        // marks as they were returns false and tells nobody.
        EXPECT_EQ(changed, c.expected != start);
        EXPECT_EQ(set.markChanges, changed ? 1 : 0);
    }
    // Shift with nothing marked acts as a plain click.
    QZAQffCharset set;
    set.setFontInfo(&font, 0, -1);
    EXPECT_TRUE(set.markIndex(7, shift));
    EXPECT_EQ(set.markedSet(), marks({{7, 7}}));
    EXPECT_EQ(set.markedCount(), 1);
}

TEST(Charset, CurrentAndSteps)
{
    TestFont font("/fonts/a.otf");
    font.numbers({1, 2, 3, 4, 5});
    CountingCharset set;
    set.setFontInfo(&font, 0, -1);
    // The first flag steps backwards, the second lets the step wrap around. Without a current
    // entry only a wrapping step leads anywhere: forwards to 0, backwards to 4, the last.
    EXPECT_EQ(set.stepIndex(false, false), -1);  // no current entry
    EXPECT_EQ(set.stepIndex(false, true), 0);
    EXPECT_EQ(set.stepIndex(true, true), 4);
    EXPECT_EQ(set.stepIndex(true, false), -1);
    EXPECT_EQ(set.setCurrentIndex(4), 4);
    // Entry 4 is the last of five, so a step forwards ends here unless it may wrap to 0.
    EXPECT_EQ(set.stepIndex(false, false), -1);
    EXPECT_EQ(set.stepIndex(false, true), 0);
    EXPECT_EQ(set.stepIndex(true, false), 3);
    // count() is 5, one past the last index; an index out of range clears the current entry
    // instead of being ignored.
    EXPECT_EQ(set.setCurrentIndex(set.count()), -1);
    EXPECT_EQ(set.setCurrentGlyphId(ZAQGid(3)), 2);
    EXPECT_EQ(set.setCurrentGlyphId(ZAQGid(3)), 2);
    // Choosing glyph 3 twice returns its index 2 both times but is announced once, so the list
    // ends with a single 2.
    EXPECT_EQ(set.currents, QList<int>({4, -1, 2}));
    EXPECT_EQ(set.currentGlyphId(), ZAQGid(3));

    // A code filter without key filters glyph numbers.
    set.setFilterText("2-3, 5");
    EXPECT_EQ(visibleNames(set), QStringList({"2", "3", "5"}));
    // Visible position 2 is glyph 5, which lies at index 4 of the whole set. Position 3 is past
    // the three visible entries.
    EXPECT_EQ(set.unfilteredIndex(2), 4);
    EXPECT_EQ(set.unfilteredIndex(3), -1);
    EXPECT_EQ(set.filterText(), "2-3, 5");
    EXPECT_EQ(set.codeValidatorType(), 17);

    QZAQffCharset copy(set);
    EXPECT_TRUE(copy == set);
    EXPECT_EQ(copy.count(), 3);
    // An empty selection means no filter, not an empty result: all five entries are back. The copy
    // keeps its own filter and so is no longer equal.
    set.setFilter(Sel());
    EXPECT_TRUE(copy != set);
    EXPECT_EQ(set.count(), 5);
}

TEST(Charset, MarkedTextsAndSelectionString)
{
    TestFont font("/fonts/m.otf");
    font.numbers({64, 65, 66, 67});
    QZAQffCharset set;
    set.setFontInfo(&font, 0, -1);
    ZAQCodeGidList list;
    ASSERT_TRUE(font.fillGlyphIdList(0, &list, true));
    set.setCodeList(list);
    // Entries 1 and 2 are the codes 65 and 66.
    set.setMarked(marks({{1, 2}}));
    EXPECT_EQ(set.markedCodesText(), "65,66");
    uclSetFlags(list.beginEdit(), UCL_ENCODING, 1);
    // The changed list is handed over again and the marks are set anew before the text is read.
    // The same codes 65 and 66 then come out as 0x41 and 0x42.
    set.setCodeList(list);
    EXPECT_TRUE(set.codesInHex());
    set.setMarked(marks({{1, 2}}));
    EXPECT_EQ(set.markedCodesText(), "0x41,0x42");
    EXPECT_EQ(set.codeValidatorMode(), 1);  // no key: the font's mode

    // The marked glyphs travel as a glyph-list text and come back.
    TestFont named("/fonts/names.ufo", 24);
    named.names({"a", "a,b", "50%", "c"});
    QZAQffCharset names;
    names.setFontInfo(&named, 0, -1);
    names.setMarked(marks({{0, 2}}));
    // The plain text joins the names without escaping, so the comma inside "a,b" cannot be told
    // from one between names. It is for reading only; the selection string below brings back
    // exactly three names.
    EXPECT_EQ(names.markedCodesText(), "a,a,b,50%");
    QString file;
    int fid = -1;
    ZAQGidList ids;
    QZAQffFont::parseGlyphListString(names.markedSelectionString(), &file, &fid, &ids);
    EXPECT_EQ(file, "/fonts/names.ufo");
    EXPECT_EQ(fid, 0);
    EXPECT_EQ(ids, names.markedGlyphIds());
    ASSERT_EQ(ids.size(), 3);
    EXPECT_STREQ(ids[1].name(), "a,b");
    const auto map = names.markedGlyphIndexMap();
    EXPECT_EQ(map.size(), 3u);
    // The map leads from a glyph id to its index: "50%" is glyph 2.
    EXPECT_EQ(map.at(ZAQGid(named.glyphs[2].name())), 2);
}

TEST(Charset, VariationFilterAndKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.cha");
    ASSERT_TRUE(writeCodeTable(path, {"UNINum;GlyInd", "65;1", "66;2", "67;9"}));
    TestFont font(dir.filePath("v.otf"));
    font.numbers({1, 2, 3});
    ASSERT_TRUE(font.attachCodeTable(path));

    CountingCharset set;
    set.setFontInfo(&font, 0, -1);
    set.setCodeKeyIndex(0);
    EXPECT_EQ(set.codeKeyIndex(), 0);
    EXPECT_EQ(set.count(), 2);  // glyph 9 is not in the font
    EXPECT_EQ(set.codeKeyLabel(), "t.cha; UNINum");
    // The two SMF keys behind the font's keys while the SMF tool is off.
    set.setCodeKeyIndex(1);
    EXPECT_EQ(set.codeKeyIndex(), -1);
    set.setCodeKeyIndex(2);
    EXPECT_EQ(set.codeKeyIndex(), -1);
    EXPECT_EQ(set.count(), 3);
    // Another font index resets the key.
    set.setCodeKeyIndex(0);
    // Index 1 has no glyphs in the test font, so besides the lost key the set becomes empty.
    set.setFontIndex(1);
    EXPECT_EQ(set.codeKeyIndex(), -1);
    EXPECT_EQ(set.count(), 0);

    // A list of numbers with variation selectors.
    ZAQCodeGidList vs;
    UCL *l = vs.beginEdit();
    ASSERT_EQ(uclResize(l, 4), 0);
    // The entries get glyphs 1 to 4. Entries 0, 1 and 3 share the code 0x845B, but only 0 and 1 of
    // them have a selector; entry 2 has another code with the selector of entry 0.
    const struct {
        uint32_t code, selector;
        int kind;
    } entries[] = {{0x845B, 0xE0100, 1}, {0x845B, 0xE0101, 1}, {0x8FBB, 0xE0100, 1}, {0x845B, 0, 0}};
    for (uint32_t i = 0; i < 4; ++i) {
        UCLEntry *e = uclEntryAt(l, i);
        // The kind decides which setter writes the code. The selector 0 of the last entry is never
        // written.
        if (entries[i].kind == 1)
            uclValueSetVar(&e->code, entries[i].code, entries[i].selector);
        else
            uclValueSetNumber(&e->code, entries[i].code);
        uclGlyphValueSetNumber(&e->glyph, i + 1);
    }
    uclSetVarCodeType(l, 4, 3);
    uclSetGlyphType(l, UCLNumType, 4);
    uclSetFlags(l, UCL_VALID | UCL_ENCODING, 2);
    set.setCodeList(vs);
    EXPECT_EQ(set.count(), 4);
    Sel codes(0x845B), selectors(0xE0100);
    // The code filter leaves entries 0, 1 and 3, and the selector filter then takes out entry 1
    // with its 0xE0101.
    set.setFilters(codes, selectors);
    EXPECT_EQ(set.count(), 2);
    EXPECT_EQ(set.unfilteredIndex(0), 0);
    EXPECT_EQ(set.unfilteredIndex(1), 3);  // kind 0 ignores the selector filter
    EXPECT_EQ(set.filterDisplayText(), "0x0000845b / 0x0e0100");
    // With the selector alone, entry 2 comes back and entry 1 stays out: 0, 2 and 3 are left.
    set.setFilters(Sel(), selectors);
    EXPECT_EQ(set.count(), 3);
    EXPECT_EQ(set.filterDisplayText(), " - / 0x0e0100");
    set.setFilters(codes, Sel());
    EXPECT_EQ(set.filterDisplayText(), "0x0000845b / -");
    set.setMarked(marks({{0, 0}}));
    // The code asked for is 0x845B with 0xE0101. Below it only the nearest code is given, position
    // 0 with 0xE0100; position 2, the entry of kind 0, sorts lower still and is not listed. The
    // higher 0x8FBB is filtered out, so nothing is above.
    const QZAQffNeighbours n = set.codeNeighbours(set.codeList().codeAt(1));
    // Filtered positions; kind 0 sorts before kind 1.
    EXPECT_EQ(n.below, std::vector<unsigned>({0}));
    EXPECT_EQ(n.equal, std::vector<unsigned>({1}));
    EXPECT_TRUE(n.above.empty());
    EXPECT_TRUE(set.codeNeighbours(UclCode()).below.empty());
}
