// The background glyph parameters derived from their font, and the show
// flags of the property slots.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fontfiles/test_font.h"
#include "gui/dialogs/qzaqcharsettingsmediator.h"
#include "gui/glyph/windows/qzaqbkgparam.h"

namespace {

// Checks how the background parameters of a glyph follow from the font file they point to, and
// which show bits belong to a property slot. The tests fill a parameter object, call one update
// function and read the changed fields back. The font class here runs the base metrics first and
// then replaces the units per em, so font 0 reports 2048 and other fonts 1000.
class UpmFont : public TestFont {
public:
    using TestFont::TestFont;
    bool fontMetrics(int fid, double *unitsPerEm, double *xMin, double *yMin, double *xMax,
                     double *yMax, double *ascender, double *descender, double *typoAscender,
                     double *typoDescender, double *winAscent, double *winDescent,
                     int *fontFlags) override
    {
        TestFont::fontMetrics(fid, unitsPerEm, xMin, yMin, xMax, yMax, ascender, descender,
                              typoAscender, typoDescender, winAscent, winDescent, fontFlags);
        // The output may be null when a caller does not want it. Writing after the base call lets
        // this value win.
        if (unitsPerEm)
            *unitsPerEm = fid == 0 ? 2048.0 : 1000.0;
        return true;
    }
};

TEST(BkgParam, PropertyShowFlags)
{
    // Slot 2 carries the same 0x60001 that the bitmap test below expects for a shown image. The
    // slots without bits and the indices -1 and 37 give 0.
    const struct {
        int slot;
        quint32 bits;
    } cases[] = {{2, 0x60001}, {10, 0x400C000}, {27, 0x400000}, {1, 0x3000001},
                 {0, 0},       {16, 0},         {35, 0},        {36, 0},
                 {-1, 0},      {37, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(QZAQCharSettingsMediator::propertyShowFlag(c.slot), c.bits) << c.slot;
}

TEST(BkgParam, UnitsPerEmOfTheFont)
{
    QTemporaryDir dir;
    UpmFont font(dir.filePath("b.otf"));
    font.numbers({0, 1});
    QZAQffFuncCharBkgParam p;
    // The 77 shows that a missing file resets the field to 0 instead of leaving it alone.
    p.units = 77.0;
    EXPECT_EQ(updateBkgUnitsPerEm(p), 0.0);  // no file
    EXPECT_EQ(p.units, 0.0);
    p.file = &font;
    EXPECT_EQ(updateBkgUnitsPerEm(p), 2048.0);
    EXPECT_EQ(p.units, 2048.0);
    QZAQffNode plain(nullptr, "plain", 0);
    // units still holds 2048 from the font, so a node that is no font must yield 0 by itself.
    p.file = &plain;
    EXPECT_EQ(updateBkgUnitsPerEm(p), 0.0);
}

TEST(BkgParam, BitmapShowFlagsAndOffsets)
{
    QTemporaryDir dir;
    TestFont outlines(dir.filePath("o.otf"));
    outlines.flags = 0x1;
    TestFont bitmaps(dir.filePath("s.otf"));
    bitmaps.flags = 0;
    const int32_t bitmap = 0x60001;
    struct Case {
        TestFont *font;
        int32_t flags;
        int32_t showFlags;
        int32_t expected;
    };
    // The bits are added when flag 0x1 is set and either flag 0x2 is set or the font has no
    // outlines: 0x100 becomes 0x60101. If showFlags already holds 0x1, nothing is added, so 0x101
    // stays 0x101.
    const Case cases[] = {
        {&outlines, 0x1, 0x100, 0x100},           // a shown outline glyph
        {&outlines, 0x3, 0x100, 0x100 | bitmap},  // a shown image
        {&bitmaps, 0x1, 0x100, 0x100 | bitmap},   // a font without outlines
        {nullptr, 0x1, 0x100, 0x100 | bitmap},    // no font: no outlines either
        {&bitmaps, 0x0, 0x100, 0x100},            // not shown
        {&bitmaps, 0x3, 0x101, 0x101},            // bit 0x1 set already
    };
    for (const Case &c : cases) {
        QZAQffFuncCharBkgParam p;
        if (c.font)
            p.file = c.font;
        p.flags = c.flags;
        p.showFlags = c.showFlags;
        updateBkgShowImage(p);
        EXPECT_EQ(p.showFlags, c.expected) << c.flags << " " << c.showFlags;
    }

    QZAQffFuncCharBkgParam p;
    // A marker that proves the x offsets are set without touching the y offsets.
    p.yoff[2] = 9;
    setBkgXOffsets(p, -12);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.xoff[i], -12);
    EXPECT_EQ(p.yoff[2], 9);
    EXPECT_EQ(p.mode, 2);
    EXPECT_EQ(p.imageState, -1);
}

} // namespace
