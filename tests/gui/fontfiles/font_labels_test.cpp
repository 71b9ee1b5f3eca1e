// Fonts and code-table keys as texts, and the replacement glyph of a code
// without glyph.

#include "test_font.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gui/fontfiles/qzaqfffontinfo.h"
#include "gui/fontfiles/qzaqfontlabels.h"

namespace {

// Keys labelled with the code table's file name, as the font classes do.
class LabelFont : public TestFont {
public:
    using TestFont::TestFont;
    // Both the key count and the labels come from this list, so a test adds or drops keys just by
    // editing it. An index outside the list gives a null QString.
    QStringList labels;
    ZAQGid notdef;
    int codeKeyCount(int) override { return labels.size(); }
    QString codeKeyLabel(int, int k) override { return k >= 0 && k < labels.size() ? labels[k] : QString(); }
    QString instanceName(int, int i) override { return QString("Bold %1").arg(i); }
    ZAQGid notdefGlyph(int) override { return notdef; }
};

TEST(FontLabels, FileAndInstanceLabels)
{
    LabelFont one("/fonts/a.otf");
    EXPECT_EQ(fontFileLabel(&one, 0, false), "a.otf");
    EXPECT_EQ(fontFileLabel(&one, 0, true), "/fonts/a.otf");
    LabelFont several("/fonts/c.ttc");
    // With three fonts in the file the labels carry the font index as "#2"; the single font above
    // gets none.
    several.fonts = 3;
    EXPECT_EQ(fontFileLabel(&several, 2, false), "c.ttc#2");
    // The first flag chooses the full path over the file name, the second a line break over a
    // blank before the instance name. Instance -1 drops the name and the separator with it.
    EXPECT_EQ(fontInstanceLabel(&several, 1, 4, false, true), "c.ttc#1\nBold 4");
    EXPECT_EQ(fontInstanceLabel(&several, 1, 4, true, false), "/fonts/c.ttc#1 Bold 4");
    EXPECT_EQ(fontInstanceLabel(&several, 1, -1, false, true), "c.ttc#1");
    EXPECT_EQ(fontFileLabel(nullptr, 0, true), QString());
}

TEST(FontLabels, CodeKeyTextsRoundTrip)
{
    QTemporaryDir dir;
    LabelFont font(dir.filePath("v.otf"));
    font.labels = QStringList{"UNINum (Latin.cha)", "PSName (Latin.cha)", "UNINum (latin.cha)",
                   "Latin.cha/Latin.cha"};
    // Without a table the labels stay as they are.
    EXPECT_EQ(codeKeyComboText(&font, 0, 0), "UNINum (Latin.cha)");
    EXPECT_EQ(codeKeyIndexOfText(&font, 0, "UNINum (*.cha)"), -1);

    const QString path = dir.filePath("Latin.cha");
    ASSERT_TRUE(writeCodeTable(path, {"UNINum;GlyInd", "65;1"}));
    ASSERT_TRUE(font.attachCodeTable(path));
    EXPECT_EQ(codeKeyComboText(&font, 0, 0), "UNINum (*.cha)");
    EXPECT_EQ(codeKeyComboText(&font, 0, 2), "UNINum (latin.cha)");  // case counts
    EXPECT_EQ(codeKeyComboText(&font, 0, 3), "*.cha/*.cha");
    // The way back works only while the shortened texts stay distinct. If case were ignored,
    // labels 0 and 2 would both become "UNINum (*.cha)" and one of the two keys could not be found
    // again.
    for (int k = 0; k < font.labels.size(); ++k)
        EXPECT_EQ(codeKeyIndexOfText(&font, 0, codeKeyComboText(&font, 0, k)), k);
    EXPECT_EQ(codeKeyIndexOfText(&font, 0, "nothing"), -1);
    // The table stays attached here, so the search has to cope with a key count of 0.
    font.labels.clear();
    EXPECT_EQ(codeKeyIndexOfText(&font, 0, "UNINum (*.cha)"), -1);
}

TEST(FontLabels, ReplacementGlyph)
{
    LabelFont font("/fonts/r.otf");
    font.numbers({5, 6, 7});
    ZAQCodeGidList codes;
    UCL *ucl = codes.beginEdit();
    uclResizeRewind(ucl, 2);
    // Code 65 leads to glyph 6, and 63, the code of "?", to glyph 7.
    UCLEntry *e = uclNext(ucl);
    uclValueSetNumber(uclEntryCode(e), 65);
    uclGlyphValueSetNumber(uclEntryGlyph(e), 6);
    e = uclNext(ucl);
    uclValueSetNumber(uclEntryCode(e), 63);
    uclGlyphValueSetNumber(uclEntryGlyph(e), 7);
    uclSetCodeType(ucl, UCLNumType, 4);
    uclSetGlyphType(ucl, UCLNumType, 4);
    codes.endEdit();

    QZAQffFontInfo info(&font, 0, -1);
    // The hook returns this member anew on each call, so setting it after info was built still
    // counts.
    uclGlyphValueSetNumber(font.notdef.value(), 0);
    EXPECT_EQ(replacementGlyph(info, codes).number(), 0);  // notdef first
    font.notdef = ZAQGid();
    EXPECT_EQ(replacementGlyph(info, codes).number(), 7);  // then "?"
    ZAQCodeGidList none;
    EXPECT_EQ(replacementGlyph(info, none).number(), 5);   // then glyph index 0
    QZAQffFontInfo noFont;
    // Without a font the code list alone decides; with that empty too, the result is an invalid
    // id.
    EXPECT_EQ(replacementGlyph(noFont, codes).number(), 7);
    EXPECT_FALSE(replacementGlyph(noFont, none).isValid());
}

} // namespace
