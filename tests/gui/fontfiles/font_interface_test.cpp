// The font interface: the base answers of a class that overrides nothing,
// the helpers over the operations, code lists from an attached code table,
// and the glyph-list text with malformed input.

#include "test_font.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/nodetree/qzaqffxnode.h"

namespace {

// A font file that overrides nothing of the interface.
class BareFont : public QZAQffFile, public QZAQffFont {
public:
    // Since nothing is overridden, calls through the interface reach the base answers. The
    // constructor sets type 13, as for a real font kind.
    BareFont() : QZAQffFile("/fonts/bare.otf", 3) { setFileType(13); }
};

// EXPECT_EQ cannot compare with a bare braced list, so this gives the list a vector type.
std::vector<unsigned> u(std::initializer_list<unsigned> l)
{
    return std::vector<unsigned>(l);
}

// Writes each pair as "code>glyph", for example "65>36". The kind is checked for both sides
// separately, so a name code can stand beside a glyph number, as in "A>36".
QStringList codesOf(const ZAQCodeGidList &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i) {
        const UclCode c = list.codeAt(i);
        const ZAQGid g = list.glyphAt(i);
        out << QString("%1>%2").arg(c.kind() == UCLNamType ? QString(c.name()) : QString::number(c.number()),
                                    g.kind() == UCLNamType ? QString(g.name()) : QString::number(g.number()));
    }
    return out;
}

} // namespace

TEST(FontInterfaceBase, QueriesAnswerEmptyWithoutMessage)
{
    RecordingSink sink;
    // Declared after the sink, so messages written while the file is built or used are all caught.
    BareFont file;
    QZAQffFont &f = file;
    EXPECT_EQ(f.fontCount(), -1);
    EXPECT_EQ(f.glyphCount(0), 0);
    EXPECT_EQ(f.fontFlags(0), 0);
    EXPECT_FALSE(f.notdefGlyph(0).isValid());
    // With no glyphs in the font no identifier is taken, and the wish comes back as it is.
    EXPECT_EQ(f.freeGlyphId(0, ZAQGid(5)), ZAQGid(5));
    // Without a fallback the answer is a placeholder text that holds both the font index 2 and the
    // name id 4.
    EXPECT_EQ(f.fontNameString(2, 4, nullptr), "font-index2-name-string-id4-not-available");
    const QString fallback("Fallback");
    EXPECT_EQ(f.fontNameString(2, 4, &fallback), "Fallback");
    // Set to true beforehand, so that the false below proves the call wrote it. Callers may also
    // pass null, as italicAngle shows.
    bool ok = true;
    EXPECT_EQ(f.xHeight(0, &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.italicAngle(0, nullptr), 0.0);
    ok = true;
    EXPECT_FALSE(f.isFixedPitch(0, &ok));
    EXPECT_FALSE(ok);
    float values[11];
    // Filled with 9 so that the zero in the last of the eleven values must come from the call.
    std::fill(values, values + 11, 9.0f);
    EXPECT_TRUE(f.autohintGuidelines(0, 12, nullptr, nullptr, values));
    EXPECT_EQ(values[10], 0.0f);
    double yMin = 0, upm = 0, height = 0;
    EXPECT_TRUE(f.verticalBounds(0, &yMin, &upm, &height));
    EXPECT_EQ(yMin, -250.0);
    EXPECT_EQ(upm, 1000.0);
    EXPECT_EQ(height, 1000.0);
    EXPECT_EQ(f.unitsPerEm(0), 1000.0);
    EXPECT_EQ(f.descender(0), -200.0);
    double m[10];
    // The size goes in through the pointer and the default metrics are fractions of it: m[3]
    // becomes 0.75 * 2048 = 1536 and m[9] 0.2 * 2048 = 409.6.
    double scaled = 2048;
    EXPECT_TRUE(f.fontMetrics(0, &scaled, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7],
                              &m[8], &m[9], nullptr));
    EXPECT_EQ(m[3], 0.75 * 2048);
    EXPECT_EQ(m[9], 0.2 * 2048);
    EXPECT_EQ(f.fontLabel(3), "Font 3");
    EXPECT_TRUE(f.glyphListNode(0).isNull());
    EXPECT_EQ(f.codeTable(), nullptr);
    EXPECT_FALSE(f.setFontFlags(0, 1, true));
    EXPECT_FALSE(f.importCodeTable("/x.cha"));
    EXPECT_EQ(f.glyphIndex(ZAQGid(0), 0), -1);
    EXPECT_FALSE(f.glyphId(0, 0).isValid());
    EXPECT_TRUE(f.glyphNodePath(0, 0).empty());
    EXPECT_EQ(f.glyphOutline(0, 0, 10, 10, 1, 1, 0), nullptr);
    EXPECT_EQ(f.glyphImage(0, 0, 10, 10, 0), nullptr);
    EXPECT_EQ(f.uglGlyphRecord(0, 0), nullptr);
    EXPECT_EQ(f.glyphPointListNode(0, 0), nullptr);
    double lsb = 5;
    EXPECT_TRUE(f.glyphMetrics(0, 0, 0, &lsb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(lsb, 0.0);
    // A glyph without identifier is asked to have none, which is already so and counts as success.
    // Setting a real identifier on the next line fails.
    EXPECT_TRUE(f.setGlyphId(0, 0, ZAQGid()));  // already none
    EXPECT_FALSE(f.setGlyphId(0, 0, ZAQGid(1)));
    EXPECT_EQ(f.encodingCount(0), 0);
    EXPECT_EQ(f.unicodeCmapIndex(0), -1);
    EXPECT_EQ(f.encodingName(0, 0), "Unknown Glyph Encoding");
    // Every start value differs from the expected one, so the checks show that all outputs are
    // written although the call returns false.
    int count = 7, fk = 0, vk = 9, ck = 0;
    bool cmap = false;
    // Any non-null address will do: the pointer is not read here, it is there to be reset to null.
    const uint32_t *pairs = reinterpret_cast<const uint32_t *>(values);
    EXPECT_FALSE(f.codeKeyInfo(0, 0, &count, &pairs, &fk, &vk, &ck, &cmap));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(pairs, nullptr);
    EXPECT_EQ(fk, 4);
    EXPECT_EQ(vk, 0);
    EXPECT_EQ(ck, 2);
    EXPECT_TRUE(cmap);
    EXPECT_EQ(f.codeKeyCount(0), 0);
    EXPECT_EQ(f.unicodeKeyIndex(0), -1);
    EXPECT_EQ(f.cidKeyIndex(0), -1);
    EXPECT_EQ(f.psNameKeyIndex(0), -1);
    EXPECT_EQ(f.uvsCmapIndex(0), -1);
    EXPECT_EQ(f.axisCount(0), -1);
    EXPECT_EQ(f.instanceCount(0), -1);
    EXPECT_TRUE(f.axisName(0, 0).isEmpty());
    EXPECT_EQ(f.instanceCoords(0, 0), nullptr);
    EXPECT_EQ(f.variationCoords(0), nullptr);
    EXPECT_FALSE(f.setVariationCoords(0, nullptr));
    EXPECT_FALSE(f.clipboardGlyphId(nullptr).isValid());
    EXPECT_EQ(f.undoStack(0), nullptr);
    EXPECT_EQ(f.redoStack(0), nullptr);
    EXPECT_TRUE(f.glyphNeighbours(ZAQGid(1), 0).equal.empty());
    EXPECT_FALSE(f.addMissingGlyphs(0, nullptr, 500));
    // The base queries stay silent, so a caller may probe a font for what it offers without
    // filling the message log.
    EXPECT_TRUE(sink.got.isEmpty()) << sink.got.join('\n').toStdString();
}

TEST(FontInterfaceBase, GlyphEditsReportOnceAndFail)
{
    BareFont file;
    QZAQffFont &f = file;
    const struct {
        // Each call returns true when the operation gave its failure answer: false, 0, -1 or null
        // handling aside, whatever the row compares with.
        std::function<bool()> call;
        const char *message;
    } cases[] = {
        {[&] { return !f.newGlyph(1, ZAQGid("a")); }, "[ERROR] newGlyph(fontindex=1,a) not yet implemented."},
        {[&] { return f.glyphVersionOriginal(1, 2) == 0; }, "[ERROR] glyphVersionOriginal(fid=1,cid=2) not yet implemented."},
        {[&] { return f.glyphVersionCurrent(1, 2) == 0; }, "[ERROR] glyphVersionCurrent(fid=1,cid=2) not yet implemented."},
        {[&] { return f.glyphChanged(1, 2, -1) == -1; }, "[ERROR] glyphChanged(fid=1,cid=2,incr=-1) not yet implemented."},
        {[&] { return f.glyphFlags(1, 2) == 0; }, "[ERROR] glyphFlags(fid=1,cid=2) not yet implemented."},
        {[&] { return !f.setOutline(1, 2, nullptr); }, "[ERROR] setOutline(fid=1,cid=2,outline) not yet implemented."},
        {[&] { return !f.setImage(1, 2, nullptr); }, "[ERROR] setImage(fid=1,cid=2,image) not yet implemented."},
        {[&] { return !f.setHorizontalMetrics(1, 2, 12.5, 600); }, "[ERROR] setHorizontalMetrics(fid=1,cid=2,lsb=12.5,adw=600) not yet implemented."},
        {[&] { return !f.setVerticalMetrics(1, 2, -3, 1e7); }, "[ERROR] setVerticalMetrics(fid=1,cid=2,tsb=-3,adh=1e+07) not yet implemented."},
        {[&] { return !f.revertGlyph(1, 2); }, "[ERROR] revertGlyph(fid=1,cid=2) not yet implemented."},
        {[&] { return !f.saveGlyph(1, 2); }, "[ERROR] saveGlyph(fid=1,cid=2) not supported."},
    };
    for (const auto &c : cases) {
        // A fresh sink for each row, so the comparison demands exactly one message from that call.
        RecordingSink sink;
        EXPECT_TRUE(c.call()) << c.message;
        EXPECT_EQ(sink.got, QStringList({c.message}));
    }
}

TEST(FontInterface, SuffixesNeighboursAndIdentifierTexts)
{
    TestFont font("/fonts/a.otf");
    // Glyph number 9 stands twice, at the indices 1 and 2, for the neighbour search below.
    font.numbers({4, 9, 9, 10, 12, 15});
    QZAQffFont &f = font;
    EXPECT_EQ(f.glyphIdSuffix(ZAQGid(7), 0), "GID7");
    // With several fonts the suffix starts with the font index, which a single font leaves out.
    font.fonts = 3;
    EXPECT_EQ(f.glyphIdSuffix(ZAQGid(5), 1), ".1GID5");
    // Three fonts have the indices 0 to 2, so 3 and -1 both give ".nofont".
    EXPECT_EQ(f.glyphIdSuffix(ZAQGid(5), 3), ".nofontGID5");
    EXPECT_EQ(f.glyphIdSuffix(ZAQGid(5), -1), ".nofontGID5");
    EXPECT_EQ(f.glyphIdSuffix(ZAQGid("a"), 0), ".0a");
    // The cast selects the name constructor; a bare null could also be meant as a number. The
    // identifier then is of the name kind but has no name.
    EXPECT_EQ(f.glyphIdSuffix(ZAQGid(static_cast<const char *>(nullptr)), 0), ".0.noname.");
    EXPECT_EQ(f.glyphIdSuffix(ZAQGid(), 0), ".0.noname.");
    font.fonts = -1;

    // The lists hold glyph indices, not numbers. Around 10 the next lower number is 9, found at 1
    // and 2, and the next higher is 12 at index 4. The more distant 4 and 15 are left out.
    const QZAQffNeighbours n = f.glyphNeighbours(ZAQGid(10), 0);
    EXPECT_EQ(n.below, u({1, 2}));
    EXPECT_EQ(n.equal, u({3}));
    EXPECT_EQ(n.above, u({4}));
    // 1 lies below every number in the font, so nothing is below and the smallest number, at index
    // 0, is above.
    const QZAQffNeighbours low = f.glyphNeighbours(ZAQGid(1), 0);
    EXPECT_TRUE(low.below.empty());
    EXPECT_EQ(low.above, u({0}));
    EXPECT_TRUE(f.glyphNeighbours(ZAQGid(), 0).above.empty());

    // No glyph has the number 0 yet, so there is no notdef glyph to report.
    EXPECT_EQ(f.notdefGlyph(0), ZAQGid());
    // Adds to the glyphs already there: index 1 still answers 9 below.
    font.numbers({0});
    EXPECT_EQ(f.notdefGlyph(0), ZAQGid(0));
    EXPECT_EQ(f.glyphNumber(1, 0), 9);
    EXPECT_EQ(f.glyphNumber(99, 0), -1);
    EXPECT_EQ(f.glyphIdKind(0), 0);
    EXPECT_EQ(f.glyphIdKind(1), 3);
    EXPECT_TRUE(f.containsGlyphNumber(15, 0));
    EXPECT_EQ(f.glyphIndexOfNumber(12, 0), 4);
    EXPECT_EQ(f.glyphNumberSuffix(12, 0), "GID12");

    // The two flag bits under 0x300 choose the text form. For 0x12345 that is decimal 74565,
    // hexadecimal padded to eight digits, or the halves "1;9029", since 1 * 65536 + 9029 = 74565.
    // With both bits set the form falls back to decimal.
    const struct {
        int flags;
        int mode;
        const char *text;  // of 0x12345
    } modes[] = {{0, 1, "74565"}, {0x100, 2, "0x00012345"}, {0x200, 4, "1;9029"}, {0x300, 1, "74565"}};
    for (const auto &m : modes) {
        font.flags = m.flags;
        EXPECT_EQ(f.glyphIdMode(0), m.mode) << m.flags;
        EXPECT_EQ(f.glyphIdText(ZAQGid(0x12345), 0), m.text) << m.flags;
        // A negative number is refused in each of the modes.
        EXPECT_EQ(f.glyphIdText(ZAQGid(-1), 0), "<no valid glyph identifier number>");
    }
    EXPECT_EQ(f.glyphIdText(ZAQGid("x"), 0), "x");
    EXPECT_EQ(f.glyphIdText(ZAQGid(static_cast<const char *>(nullptr)), 0), "<no valid glyph identifier name>");
    EXPECT_EQ(f.glyphIdText(ZAQGid(), 0), "<no valid glyph identifier>");

    // The display mode of glyph numbers through the font flags.
    font.flags = 0x21;
    EXPECT_FALSE(f.canSetGlyphIdMode(0));
    font.flagsSettable = true;
    EXPECT_TRUE(f.canSetGlyphIdMode(0));
    // Asking whether the mode can be set must leave the flags as they were.
    EXPECT_EQ(font.flags, 0x21);
    EXPECT_TRUE(f.setGlyphIdMode(0, 4));
    EXPECT_EQ(font.flags, 0x221);
    EXPECT_TRUE(QZAQffFont::hasOutlines(&f, 0));
    EXPECT_TRUE(QZAQffFont::lacksOutlines(nullptr, 0));
    // Overwrites the low bits 0x21 as well, and without them the font counts as having no
    // outlines. A null font counts the same way.
    font.flags = 0x300;
    EXPECT_TRUE(QZAQffFont::lacksOutlines(&f, 0));
}

TEST(FontInterface, CodeTableLookupsAndCodeLists)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("latin.cha");
    // GlyInd is the glyph key. The row of 8226 has no glyph, and glyph 99 of the row of 67 is
    // missing from the font set up below; these two rows tell the lookups apart.
    ASSERT_TRUE(writeCodeTable(path, {"UNINum;PSName;GlyInd;ANNum;CID", "65;A;36;36;1", "66;B;37;37;2",
                                      "97;a;68;40000;3", "8226;bullet;;;", "67;C;99;99;4"}));
    TestFont font(dir.filePath("t.otf"));
    font.numbers({36, 37, 68});
    QZAQffFont &f = font;
    // Index -1 stands for the glyph identifier itself and has a label even without a code table;
    // index 0 needs the table.
    EXPECT_EQ(f.codeKeyLabel(0, -1), "Glyph Identifier (GID)");
    EXPECT_EQ(f.codeKeyLabel(0, 0), "invalid encoding at index 0");
    ASSERT_TRUE(font.attachCodeTable(path));
    EXPECT_EQ(f.codeKeyLabel(0, -1), "Glyph Identifier (GID)");
    EXPECT_EQ(f.codeKeyLabel(0, 0), "latin.cha; UNINum");
    EXPECT_EQ(f.codeKeyLabel(0, 9), "latin.cha; invalid key at index 9");
    EXPECT_EQ(f.codeKeyCount(0), 4);  // UNINum, PSName, ANNum, CID
    EXPECT_EQ(f.unicodeKeyIndex(0), 0);
    EXPECT_EQ(f.psNameKeyIndex(0), 1);
    // Key indices skip the glyph column: CID is column 4 of the table but key 3. For the same
    // reason "GlyInd" has no key index below.
    EXPECT_EQ(f.cidKeyIndex(0), 3);
    EXPECT_EQ(f.codeKeyType("INDEX"), 0);
    EXPECT_STREQ(f.codeKeyName(0), "INDEX");
    EXPECT_EQ(f.codeKeyName(-1), nullptr);
    EXPECT_EQ(f.codeKeyIndexOf("GlyInd"), -1);

    ZAQCodeGidList list;
    // With 0 as last argument the list is not limited to the font's glyphs, so 67>99 stays. The
    // row of 8226 gives no pair because its glyph cell is empty.
    ASSERT_TRUE(f.fillCodeList(0, 0, &list, 0));
    EXPECT_EQ(codesOf(list), QStringList({"65>36", "66>37", "67>99", "97>68"}));
    // With 1 the pairs whose glyph the font lacks are dropped, here 67>99.
    ASSERT_TRUE(f.fillUnicodeList(0, &list, 1));
    EXPECT_EQ(codesOf(list), QStringList({"65>36", "66>37", "97>68"}));
    EXPECT_TRUE(list.isValid());
    // Key 1 is PSName, so the codes are names, and capitals sort before small letters.
    ASSERT_TRUE(f.fillCodeList(0, 1, &list, 1));
    EXPECT_EQ(codesOf(list), QStringList({"A>36", "B>37", "a>68"}));
    {
        RecordingSink sink;
        // The table has the keys 0 to 3. On failure the pairs from the call before are cleared and
        // the list becomes invalid, so stale codes cannot be taken for a result.
        EXPECT_FALSE(f.fillCodeList(0, 7, &list, 1));
        EXPECT_EQ(list.count(), 0);
        EXPECT_FALSE(list.isValid());
        EXPECT_EQ(sink.got, QStringList({"[ERROR] Failed to fill code to gid list by CHA file code index 7."}));
        EXPECT_TRUE(f.fillCodeList(0, 7, nullptr, 1));  // no list: nothing to do
        EXPECT_EQ(sink.got.size(), 1);
    }
    EXPECT_FALSE(f.fillUvsList(0, &list, 1));

    // Looks for 68 in the glyph column and takes the name from the same row; a glyph without a row
    // gives an empty text.
    EXPECT_EQ(f.glyphPSName(ZAQGid(68), 0), "a");
    EXPECT_EQ(f.glyphPSName(ZAQGid(5), 0), "");
    EXPECT_EQ(f.codeTableGlyphId("B", 0), ZAQGid(37));
    EXPECT_EQ(f.codeTableGlyphId("C", 0), ZAQGid());  // glyph 99 is not in the font
    EXPECT_EQ(f.codeTableGlyphId("Z", 0), ZAQGid());
    // A 16-bit glyph key column is searched for numbers up to 32767 only.
    font.keyName = "ANNum";
    EXPECT_EQ(f.glyphPSName(ZAQGid(37), 0), "B");
    // The row of "a" does hold 40000 in this column, but the number is above 32767 and is not
    // looked for.
    EXPECT_EQ(f.glyphPSName(ZAQGid(40000), 0), "");
    EXPECT_EQ(f.glyphPSName(ZAQGid("a"), 0), "");
}

TEST(FontInterface, GlyphIdListAndFilter)
{
    TestFont font("/fonts/g.otf");
    // The double 5 and the missing order show what the last argument of fillGlyphIdList does:
    // false keeps both, true sorts and drops the repeat.
    font.numbers({5, 3, 5, 9});
    QZAQffFont &f = font;
    ZAQCodeGidList list;
    ASSERT_TRUE(f.fillGlyphIdList(0, &list, false));
    EXPECT_EQ(codesOf(list), QStringList({"5>5", "3>3", "5>5", "9>9"}));
    ASSERT_TRUE(f.fillGlyphIdList(0, &list, true));
    EXPECT_EQ(codesOf(list), QStringList({"3>3", "5>5", "9>9"}));
    // There is no font 1, so the call fails and empties the list, which is why it is filled again
    // before filtering.
    EXPECT_FALSE(f.fillGlyphIdList(1, &list, true));
    EXPECT_EQ(list.count(), 0);

    // All glyphs present: the list is left as it is, not even resized.
    ASSERT_TRUE(f.fillGlyphIdList(0, &list, true));
    // Kept for comparing addresses only: the same pointer after filtering shows that the entries
    // were not allocated anew.
    const UCLEntry *entries = list.ucl()->entries;
    f.filterCodeList(0, &list);
    EXPECT_EQ(list.ucl()->entries, entries);
    EXPECT_EQ(list.count(), 3);
    // The glyphs are 5, 3, 5, 9, so the second one is number 3. The filter then has to remove the
    // pair 3>3.
    font.glyphs.erase(font.glyphs.begin() + 1);  // drops glyph 3
    f.filterCodeList(0, &list);
    EXPECT_EQ(codesOf(list), QStringList({"5>5", "9>9"}));

    TestFont named("/fonts/n.ufo", 24);
    named.names({"b", "a"});
    ASSERT_TRUE(named.fillGlyphIdList(0, &list, true));
    EXPECT_EQ(codesOf(list), QStringList({"a>a", "b>b"}));
    // The list last held numbers; filling it from a font with glyph names switches its code type
    // too.
    EXPECT_EQ(list.codeType(), static_cast<uint32_t>(UCLNamType));
}

TEST(GlyphListText, RoundTripAndExample)
{
    const QString path = "/fonts/sub dir/a.otf";
    // The last identifier is invalid and is left out of the text, so two of the three come back.
    ZAQGidList ids{ZAQGid(65), ZAQGid("A"), ZAQGid()};
    const QUrl url = QZAQffFont::glyphListString(path, 0, ids);
    // The font index comes first, then the identifiers, separated by commas.
    EXPECT_EQ(url.fragment(), "0,65,A");
    EXPECT_EQ(url.toString(), "file:///fonts/sub dir/a.otf#0,65,A");
    QString file;
    int fid = 9;
    ZAQGidList back;
    QZAQffFont::parseGlyphListString(url, &file, &fid, &back);
    EXPECT_EQ(file, path);
    EXPECT_EQ(fid, 0);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0], ZAQGid(65));
    EXPECT_STREQ(back[1].name(), "A");

    // Names that hold the separators travel escaped and come back whole.
    const ZAQGidList odd{ZAQGid("a,b"), ZAQGid("c#d"), ZAQGid("50%"), ZAQGid("é.alt"), ZAQGid("007")};
    const QUrl oddUrl = QZAQffFont::glyphListString(path, 2, odd);
    // The path is not wanted here; null is accepted for it.
    QZAQffFont::parseGlyphListString(oddUrl, nullptr, &fid, &back);
    EXPECT_EQ(fid, 2);
    // Has to stop the test on a mismatch, because the loop below indexes back by the size of odd.
    ASSERT_EQ(back.size(), odd.size());
    for (int i = 0; i < odd.size(); ++i)
        EXPECT_STREQ(back[i].name(), odd[i].name()) << i;
}

TEST(GlyphListText, MalformedTexts)
{
    // No identifiers gives font index -1, while an index that is no number or too large for an int
    // gives 0 and the rest is still read. Empty parts become empty names. "-3" is read as a
    // number, but "+7" and "007" remain names.
    const struct {
        const char *url;
        int fid;
        QStringList ids;  // "#n" numbers, else names
    } cases[] = {
        {"file:///a.otf", -1, {}},
        {"file:///a.otf#", -1, {}},
        {"file:///a.otf#x,5", 0, {"#5"}},
        {"file:///a.otf#3,,7", 3, {"", "#7"}},
        {"file:///a.otf#1,", 1, {""}},
        {"file:///a.otf#1,+7,007,-3", 1, {"+7", "007", "#-3"}},
        // One stray "%" makes the tolerant parser take every "%" as it stands.
        {"file:///a.otf#1,%,%zz,%41", 1, {"%", "%zz", "%41"}},
        {"file:///a.otf#1,%41,b%2Cc", 1, {"A", "b,c"}},
        {"file:///a.otf#99999999999,1", 0, {"#1"}},
        {"not a url at all", -1, {}},
    };
    for (const auto &c : cases) {
        // 42 is expected by no row, so an index left unwritten would be noticed.
        int fid = 42;
        ZAQGidList ids;
        QString file;
        QZAQffFont::parseGlyphListString(QUrl(QString::fromUtf8(c.url), QUrl::TolerantMode), &file, &fid, &ids);
        EXPECT_EQ(fid, c.fid) << c.url;
        QStringList got;
        for (const ZAQGid &g : ids)
            got << (g.kind() == UCLNumType ? "#" + QString::number(g.number()) : QString::fromUtf8(g.name()));
        EXPECT_EQ(got, c.ids) << c.url;
    }
    // A long drop text.
    QString text = "file:///a.otf#0";
    // After the font index 0 follow 20000 identifiers, even ones as numbers and odd ones as names,
    // so the last is "g19999".
    for (int i = 0; i < 20000; ++i)
        text += i % 2 ? QString(",g%1").arg(i) : QString(",%1").arg(i);
    ZAQGidList ids;
    int fid = -1;
    QZAQffFont::parseGlyphListString(QUrl(text), nullptr, &fid, &ids);
    EXPECT_EQ(ids.size(), 20000);
    EXPECT_STREQ(ids.last().name(), "g19999");
}

TEST(ZaqFont, AnswersThroughTheInterface)
{
    const QString three = QStringLiteral(TOV_SOURCE_DIR) + "/fuzz/corpus/seqfont/three.vdx";
    QZAQffZAQFont font(three, 1);
    QZAQffFont *f = QZAQffFont::fontOf(&font);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->glyphCount(0), 4);
    // The identifier is taken from the font and fed back into glyphIndex, so the test does not
    // depend on which number the character has.
    const ZAQGid id = f->glyphId(2, 0);
    EXPECT_EQ(id.kind(), static_cast<uint32_t>(UCLNumType));
    EXPECT_EQ(f->glyphIndex(id, 0), 2);
    EXPECT_EQ(f->glyphIndex(id, 1), -1);
    // Four glyphs have the indices 0 to 3, so 4 gives an invalid identifier.
    EXPECT_FALSE(f->glyphId(4, 0).isValid());
    // Mind the argument order: here the font index comes first, while glyphId and glyphIndex take
    // it last.
    const QZAQffPath path = f->glyphNodePath(0, 2);
    int fid = -1, cid = -1;
    EXPECT_TRUE(f->parseGlyphNodePath(path.c_str(), &fid, &cid));
    EXPECT_EQ(cid, 2);
    EXPECT_EQ(path.str(), "/ZAQVX/CharacterList#2");
    // A negative glyph index or a font the file lacks gives an empty path, not one that would fail
    // to resolve later.
    EXPECT_TRUE(f->glyphNodePath(0, -1).empty());
    EXPECT_TRUE(f->glyphNodePath(1, 2).empty());
}
