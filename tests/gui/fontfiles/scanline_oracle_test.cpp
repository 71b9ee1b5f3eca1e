// Scan-line fonts against FreeType: DejaVu Sans rendered in monochrome by
// FreeType becomes scan-line records that this test encodes itself (rows or
// columns to toggle positions, placed by the bitmap's left and top), written
// through the font store. The images that the font file hands out must equal
// FreeType's bitmaps pixel for pixel and in place, and the glyph model's own
// encoder must give back the records the test wrote, word for word.
//
// This also fixes the row order of scan type 12: line 1 is the lowest row,
// as the positions of scan type 21 count upwards from the bottom row, so that
// both types run with growing x and y.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "test_font.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/glyph/qzaqimage.h"

namespace {

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kLineEnd = 32000;

// One glyph as FreeType renders it: ink pixels by absolute place (x of the
// pixel's left edge, y of its top edge, in pixels from the origin).
struct Rendered {
    int code = 0;
    int advance = 0;
    std::set<std::pair<int, int>> ink;
};

// A scan-line record as the test encodes it.
struct Encoded {
    std::vector<int16_t> runs;
    std::vector<int32_t> lineStarts;
    int xmin = 1, xmax = 1, ymin = 1, ymax = 1;
    int lsb = 0, advance = 0;
};

std::vector<Rendered> renderDejaVu(int ppem, const std::vector<int> &codes)
{
    std::vector<Rendered> out;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
        return out;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, kDejaVu, 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem)) == 0) {
        for (int code : codes) {
            if (FT_Get_Char_Index(face, FT_ULong(code)) == 0)
                continue;
            if (FT_Load_Char(face, FT_ULong(code),
                             FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap &bm = slot->bitmap;
            if (bm.rows > 0 && bm.pixel_mode != FT_PIXEL_MODE_MONO)
                continue;
            Rendered g;
            g.code = code;
            g.advance = int(slot->advance.x >> 6);
            for (unsigned r = 0; r < bm.rows; ++r) {
                const unsigned char *row = bm.buffer + std::ptrdiff_t(r) * bm.pitch;
                for (unsigned c = 0; c < bm.width; ++c)
                    if (row[c >> 3] & (0x80 >> (c & 7)))
                        g.ink.insert({slot->bitmap_left + int(c), slot->bitmap_top - int(r)});
            }
            out.push_back(std::move(g));
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return out;
}

// Toggle positions of one line: the 1-based positions where the state
// changes, starting from paper, one past the end when the line ends in ink,
// then the end word.
void appendLine(const std::vector<bool> &line, std::vector<int16_t> *runs)
{
    bool ink = false;
    for (size_t p = 0; p < line.size(); ++p)
        if (line[p] != ink) {
            runs->push_back(int16_t(p + 1));
            ink = line[p];
        }
    if (ink)
        runs->push_back(int16_t(line.size() + 1));
    runs->push_back(kLineEnd);
}

// The record of a glyph, cropped to its ink. Type 12: one line per row from
// the lowest row up, positions from the left; type 21: one line per column
// from the left, positions from the bottom row up. The box gives the first
// and last position in x from 1 and the top edges of the lowest and the
// highest row in y; the side bearing places the first column.
Encoded encode(const Rendered &g, int type)
{
    Encoded e;
    e.advance = g.advance;
    if (g.ink.empty())
        return e;
    int left = g.ink.begin()->first, right = left, bottom = g.ink.begin()->second, top = bottom;
    for (const auto &p : g.ink) {
        left = std::min(left, p.first);
        right = std::max(right, p.first);
        bottom = std::min(bottom, p.second);
        top = std::max(top, p.second);
    }
    const int cols = right - left + 1, rows = top - bottom + 1;
    auto at = [&](int x, int y) { return g.ink.count({x, y}) != 0; };
    const int lines = type == 12 ? rows : cols;
    for (int L = 0; L < lines; ++L) {
        e.lineStarts.push_back(int32_t(e.runs.size() + 1));
        std::vector<bool> line(size_t(type == 12 ? cols : rows));
        for (size_t p = 0; p < line.size(); ++p)
            line[p] = type == 12 ? at(left + int(p), bottom + L) : at(left + L, bottom + int(p));
        appendLine(line, &e.runs);
    }
    e.xmax = cols;
    e.ymin = bottom;
    e.ymax = top;
    e.lsb = left;
    return e;
}

bool writeRecord(RwsFont *font, int code, const Encoded &e)
{
    RwsChar *ch = rws_char_new();
    bool ok = ch && rws_char_init_for_font(font, ch, code) == 0;
    const int lines = int(e.lineStarts.size()), runs = int(e.runs.size());
    ok = ok && rws_char_reserve_points(ch, 1, lines + 1, runs + 2) == 0;
    int32_t *head = ok ? rws_char_scan_header(ch) : nullptr;
    ok = ok && head && rws_char_scan_runs(ch);
    if (ok) {
        head[0] = runs;
        head[1] = lines;
        std::copy(e.lineStarts.begin(), e.lineStarts.end(), rws_char_scan_lines(ch));
        std::copy(e.runs.begin(), e.runs.end(), rws_char_scan_runs(ch));
        float *h = rws_char_head(ch);
        h[12] = float(e.xmin);
        h[13] = float(e.xmax);
        h[14] = float(e.ymin);
        h[15] = float(e.ymax);
        ok = rws_char_set_npoints(ch, runs - lines) == 0 && rws_char_set_advance(ch, e.advance) == 0 &&
             rws_char_set_lsb(ch, e.lsb) == 0 && rwbs_write(font, ch) == 0;
    }
    rws_char_free(&ch);
    return ok;
}

// The ink of an image by absolute place, as the image places its pixels:
// column px at the side bearing plus the box's x offset, row py with its top
// edge py pixels below the box's top.
std::set<std::pair<int, int>> inkOf(QZAQImage &image)
{
    std::set<std::pair<int, int>> ink;
    const QImage *work = image.workImage();
    if (!work || work->isNull())
        return ink;
    const int x0 = int(image.leftSideBearing() + image.xMin());
    const int top = int(image.yMax());
    for (int py = 0; py < work->height(); ++py)
        for (int px = 0; px < work->width(); ++px)
            if (work->constScanLine(py)[px] != 0)
                ink.insert({x0 + px, top - py});
    return ink;
}

} // namespace

TEST(ZaqScanLineFont, ImagesEqualFreeTypeBitmapsAndEncodeBackToTheSameRecords)
{
    ensureApplication();
    std::vector<int> codes;
    for (int c = 0x20; c <= 0x7E; ++c)
        codes.push_back(c);
    for (int c = 0xA0; c <= 0xFF; ++c)
        codes.push_back(c);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int ppem : {11, 40}) {
        const std::vector<Rendered> glyphs = renderDejaVu(ppem, codes);
        ASSERT_GT(glyphs.size(), 180u) << "FreeType could not render " << kDejaVu;
        for (int type : {12, 21}) {
            const QString path = dir.filePath(QString("dejavu%1_%2.sc").arg(ppem).arg(type));
            std::vector<Encoded> encoded;
            {
                RwsFont *font = rws_font_new(0);
                ASSERT_EQ(rws_open(font, QFile::encodeName(path).constData(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
                int32_t scan = type, body = ppem;
                RwsFontItems scanItem;
                scanItem.ScanDirection = &scan;
                rws_font_info_items(font, 2, scanItem);
                RwsFontItems bodyItem;
                bodyItem.BodySize = &body;
                rws_font_info_items(font, 1, bodyItem);
                for (const Rendered &g : glyphs) {
                    encoded.push_back(encode(g, type));
                    ASSERT_TRUE(writeRecord(font, g.code, encoded.back())) << g.code;
                }
                ASSERT_EQ(rwbs_save(font), 0);
                rws_close(font);
                rws_font_free(&font);
            }

            QZAQffZAQFont font(path, 1);
            ASSERT_EQ(font.fileType(), 8);
            ASSERT_EQ(font.glyphCount(0), int(glyphs.size()));
            for (size_t i = 0; i < glyphs.size(); ++i) {
                const Rendered &g = glyphs[i];
                const int cid = font.glyphIndexOfNumber(g.code, 0);
                ASSERT_GE(cid, 0) << g.code;
                std::unique_ptr<QZAQImage> image(font.glyphImage(0, cid, ppem, ppem, 0));
                ASSERT_TRUE(image) << g.code;
                EXPECT_EQ(inkOf(*image), g.ink) << "type " << type << " ppem " << ppem << " code " << g.code;
                EXPECT_EQ(image->advanceWidth(), g.advance) << g.code;
                EXPECT_EQ(image->unitsPerEm(), ppem);
                if (g.ink.empty()) {
                    // No points: an empty image whose box sits one below the
                    // record's minimum.
                    EXPECT_EQ(image->xMax(), image->xMin()) << g.code;
                    EXPECT_EQ(image->yMax(), image->yMin()) << g.code;
                    EXPECT_EQ(image->xMin(), 0) << g.code;
                    EXPECT_EQ(image->yMax(), 0) << g.code;
                    continue;
                }
                // The glyph model's encoder gives the same record back.
                RwsChar *back = image->toScanLineChar(type);
                ASSERT_NE(back, nullptr);
                const Encoded &e = encoded[i];
                ASSERT_EQ(rws_char_scan_first_count(back), int(e.runs.size())) << g.code;
                ASSERT_EQ(rws_char_scan_line_count(back), int(e.lineStarts.size())) << g.code;
                EXPECT_TRUE(std::equal(e.runs.begin(), e.runs.end(), rws_char_scan_runs(back))) << g.code;
                EXPECT_TRUE(std::equal(e.lineStarts.begin(), e.lineStarts.end(), rws_char_scan_lines(back)))
                    << g.code;
                EXPECT_EQ(rws_char_xmin(back), e.xmin) << g.code;
                EXPECT_EQ(rws_char_xmax(back), e.xmax) << g.code;
                EXPECT_EQ(rws_char_ymin(back), e.ymin) << "type " << type << " code " << g.code;
                EXPECT_EQ(rws_char_ymax(back), e.ymax) << "type " << type << " code " << g.code;
                EXPECT_EQ(rws_char_lsb(back), e.lsb) << g.code;
                EXPECT_EQ(rws_char_advance(back), e.advance) << g.code;
                rws_char_free(&back);
            }
        }
    }
}
