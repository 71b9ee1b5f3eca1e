// The glyph image: thresholding, missing resolutions, the cached display
// image, embedded bitmap bits, SVG glyphs, pixel edits that keep the image
// cropped to its ink, and the scan-line records of types 21 and 12 with their
// flat blocks and through a scan-line font file.

#include "glyph_test_util.h"

#include "gui/glyph/qzaqimage.h"
#include "sfnt/sfnt.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int px(QZAQImage &img, int x, int y) { return img.workImage()->constScanLine(y)[x]; }

// A w x h working image with ink where the pattern has '#' (rows from the top).
std::unique_ptr<QZAQImage> fromPattern(const std::vector<std::string> &rows)
{
    QImage src(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, rows[size_t(y)][size_t(x)] == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return std::unique_ptr<QZAQImage>(new QZAQImage(100, 0, 100, 100, 128, 1, src));
}

std::vector<std::string> pattern(QZAQImage &img)
{
    std::vector<std::string> rows;
    const QImage *w = img.workImage();
    for (int y = 0; y < w->height(); ++y) {
        std::string r;
        for (int x = 0; x < w->width(); ++x)
            r += w->constScanLine(y)[x] ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

// The gzip member of some data (as SVG tables may hold their documents):
// the deflate stream of Qt's zlib form between a gzip header and trailer.
QByteArray gzipped(const QByteArray &data)
{
    const QByteArray z = qCompress(data, 9);  // 4 length bytes, zlib header, ..., Adler-32
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out += z.mid(6, z.size() - 10);
    const uint32_t size = uint32_t(data.size());
    for (uint32_t v : {crc, size})
        for (int k = 0; k < 4; ++k)
            out += char((v >> (8 * k)) & 0xFF);
    return out;
}

// Draws the image on a 100 x 100 transparent canvas at 0.1 pixel per unit:
// y up with the baseline at row 80, or (mirrored) y down from row 10.
QImage drawn(QZAQImage &img, bool mirrored)
{
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    QZAQCharMapping m;
    m.setScale(100, mirrored ? 100 : -100)
        .setResolution(1000, 1000)
        .setOffset(0, mirrored ? 10 : 80);
    m.setPainter(&p);
    img.draw(&p, &m, Qt::black);
    p.end();
    return canvas;
}

bool blank(const QImage &canvas)
{
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

TEST(GlyphImage, SvgGlyphs)
{
    // Glyph 7: a red bar from x 100 to 400 and from the baseline to 700 units
    // up, with a blue cap 100 units high on top (SVG y runs downwards).
    const QByteArray doc(R"(<svg xmlns="http://www.w3.org/2000/svg">
<g id="glyph7"><rect x="100" y="-700" width="300" height="700" fill="#ff0000"/>
<rect x="100" y="-700" width="300" height="100" fill="#0000ff"/></g>
<rect id="glyph8" x="0" y="-10" width="10" height="10"/></svg>)");
    for (const QByteArray &data : {doc, gzipped(doc)}) {
        QZAQImage img(1000.7, 500, 7, reinterpret_cast<const unsigned char *>(data.constData()),
                      size_t(data.size()));
        ASSERT_NE(img.svgRenderer(), nullptr);
        EXPECT_EQ(img.xMin(), 100);
        EXPECT_EQ(img.xMax(), 400);
        EXPECT_EQ(img.yMax(), 700);
        EXPECT_EQ(img.yMin(), 0);
        EXPECT_EQ(img.leftSideBearing(), 100);
        EXPECT_EQ(img.advanceWidth(), 500);
        EXPECT_EQ(img.unitsPerEm(), 1000.7);
        EXPECT_EQ(img.ppemX(), 1000);
        EXPECT_EQ(img.ppemY(), 1000);
        EXPECT_EQ(img.characterNumber(), 7);
        // In its own colours, over x 10..40 and rows 10..80, the cap on top.
        const QImage up = drawn(img, false);
        EXPECT_EQ(up.pixel(25, 14), qRgb(0, 0, 255));
        EXPECT_EQ(up.pixel(25, 70), qRgb(255, 0, 0));
        for (QPoint outside : {QPoint(5, 50), QPoint(45, 50), QPoint(25, 5), QPoint(25, 85)})
            EXPECT_EQ(qAlpha(up.pixel(outside)), 0) << outside.x() << "," << outside.y();
        // A mapping with y up on the device mirrors the glyph: the cap below.
        const QImage down = drawn(img, true);
        EXPECT_EQ(down.pixel(25, 76), qRgb(0, 0, 255));
        EXPECT_EQ(down.pixel(25, 20), qRgb(255, 0, 0));
        EXPECT_EQ(qAlpha(down.pixel(25, 85)), 0);
    }
    // The glyph id is an unsigned 16-bit value.
    QZAQImage wrapped(1000, 500, 65536 + 7, reinterpret_cast<const unsigned char *>(doc.constData()),
                      size_t(doc.size()));
    EXPECT_EQ(wrapped.characterNumber(), 7);
    EXPECT_EQ(wrapped.xMax(), 400);
    // A document without the glyph's element, one that does not parse, and no
    // data: the box stays 0 and nothing is drawn (not the whole document).
    const QByteArray junk("<svg><rect");
    for (const QByteArray &data : {doc, junk, QByteArray()}) {
        QZAQImage none(1000, 500, 9,
                       data.isNull() ? nullptr
                                     : reinterpret_cast<const unsigned char *>(data.constData()),
                       size_t(data.size()));
        EXPECT_EQ(none.xMin(), 0);
        EXPECT_EQ(none.xMax(), 0);
        EXPECT_EQ(none.yMax(), 0);
        EXPECT_EQ(none.yMin(), 0);
        EXPECT_TRUE(blank(drawn(none, false)));
    }
}

TEST(GlyphImage, EncodedColourBitmaps)
{
    // A 3 x 2 PNG of a colour font: left -2 and bottom 0xFFFF (-1 as a signed
    // 16-bit pixel value), 100 pixels per em in 1000 units.
    QImage png(3, 2, QImage::Format_ARGB32);
    png.fill(qRgba(0, 128, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(png.save(&buffer, "PNG"));
    QZAQImage img(1000, 600, -2, 0xFFFF, reinterpret_cast<const unsigned char *>(bytes.constData()),
                  size_t(bytes.size()), 100, 100, 0, 0, 2);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.xMin(), -20);
    EXPECT_EQ(img.leftSideBearing(), -20);
    EXPECT_EQ(img.xMax(), 10);
    EXPECT_EQ(img.yMin(), -10);
    EXPECT_EQ(img.yMax(), 10);
    EXPECT_EQ(img.advanceWidth(), 600);
    EXPECT_EQ(img.displayMode(), 2);
    // Display mode 2 shows the image's own colours, whatever the colour asked.
    ASSERT_TRUE(img.updateDisplayImage(Qt::red, false, false));
    EXPECT_EQ(img.displayImage()->pixel(1, 1), qRgba(0, 128, 0, 255));
    // Data that no reader takes, and sizes of zero: a null image, box 0.
    const QByteArray junk("not an image at all");
    QZAQImage bad(1000, 600, 0, 0, reinterpret_cast<const unsigned char *>(junk.constData()),
                  size_t(junk.size()), 100, 100, 0, 0, 2);
    EXPECT_TRUE(bad.isNull());
    EXPECT_EQ(bad.xMax(), 0);
    QZAQImage unsized(0, 600, 0, 0, reinterpret_cast<const unsigned char *>(bytes.constData()),
                      size_t(bytes.size()), 100, 100, 0, 0, 2);
    EXPECT_TRUE(unsized.isNull());
}

TEST(GlyphImage, ThresholdAndTransparency)
{
    QImage rgba(4, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, qRgba(0, 0, 0, 0));        // transparent: paper
    rgba.setPixel(1, 0, qRgba(0, 0, 0, 255));      // black: ink
    rgba.setPixel(2, 0, qRgba(128, 128, 128, 255));  // exactly the threshold: paper
    rgba.setPixel(3, 0, qRgba(127, 127, 127, 255));  // below: ink
    for (int t : {0, 128, 300}) {
        QImage img = rgba;
        QZAQImage::turnToGray(img, t);
        ASSERT_EQ(img.format(), QImage::Format_Indexed8);
        const uchar *l = img.constScanLine(0);
        EXPECT_EQ(l[0], 0) << t;
        EXPECT_EQ(l[1], 255) << t;
        EXPECT_EQ(l[2], 0) << t;
        EXPECT_EQ(l[3], 255) << t;
        EXPECT_EQ(qGray(img.color(255)), 0);
    }
}

TEST(GlyphImage, MissingResolutionsDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.png");
    QImage src(20, 10, QImage::Format_RGB32);
    src.fill(Qt::white);
    src.setDotsPerMeterX(0);
    src.setDotsPerMeterY(0);
    ASSERT_TRUE(src.save(path));
    {
        MessageCollector messages;
        QZAQImage img(0, 1000, path, 0, 0, 0, 128, 1);
        // PNG files may carry no resolution; Qt then reads a default.
        if (img.dotsPerMeterX() < 7 && img.dotsPerMeterY() < 7) {
            EXPECT_EQ(img.ppemX(), 1772);
            EXPECT_EQ(img.ppemY(), 1772);
            EXPECT_EQ(messages.count("[WARNING] Horizontal resolution not available"), 1);
            EXPECT_EQ(messages.count("[WARNING] Vertical resolution not available"), 1);
        }
    }
    MessageCollector messages;
    QZAQImage given(-200, 1000, path, 100, 0, 0, 128, 1);
    EXPECT_EQ(given.ppemX(), 100);
    EXPECT_EQ(given.ppemY(), 100);
    EXPECT_EQ(given.unitsPerEm(), 100);
    EXPECT_EQ(given.yMin(), -20);
    EXPECT_EQ(given.yMax(), -10);
    EXPECT_EQ(messages.count("[WARNING] "), 0);
    QZAQImage missing(0, 1000, dir.filePath("none.png"), 100, 0, 0, 128, 1);
    EXPECT_TRUE(missing.isNull());
    EXPECT_FALSE(missing.setImageMetrics(0, 1000, 100, 100, 0));
}

TEST(GlyphImage, DisplayImageIsCachedMirroredAndColoured)
{
    auto img = fromPattern({"#.", ".."});
    const QColor half(255, 0, 0, 128);
    ASSERT_TRUE(img->updateDisplayImage(half, false, true));
    const QImage *first = img->displayImage();
    // Mirrored in y: the ink is in the lower row now.
    EXPECT_EQ(qAlpha(first->pixel(0, 1)), 128);
    EXPECT_EQ(qAlpha(first->pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(first->pixel(1, 1)), 0);
    ASSERT_TRUE(img->updateDisplayImage(half, false, true));
    EXPECT_EQ(img->displayImage(), first);  // reused
    ASSERT_TRUE(img->updateDisplayImage(half, false, false));
    EXPECT_EQ(qAlpha(img->displayImage()->pixel(0, 0)), 128);
}

TEST(GlyphImage, EmbeddedBitmapBits)
{
    // Two rows of 3 pixels at 2 bits each, 8 bits per row: 2 1 3 / 0 0 2.
    const unsigned char bits[2] = {0x9C, 0x08};
    QZAQImage img(1000, 500, 10, 10, 1, 2, 3, 2, 2, 2, 8, 1, bits);
    EXPECT_EQ(px(img, 0, 0), 170);
    EXPECT_EQ(px(img, 1, 0), 85);
    EXPECT_EQ(px(img, 2, 0), 255);
    EXPECT_EQ(px(img, 2, 1), 170);
    EXPECT_EQ(img.xMin(), 100);
    EXPECT_EQ(img.yMax(), 200);
    EXPECT_EQ(img.yMin(), 0);
    // Bottom-up rows.
    QZAQImage up(1000, 500, 10, 10, 1, 2, 3, 2, 2, 2, 8, -1, bits);
    EXPECT_EQ(px(up, 2, 0), 170);
    EXPECT_EQ(QZAQImage::formatName(3, -1), "8-bit colortable");
    EXPECT_EQ(QZAQImage::formatName(3, 16), "8-bit colortable (16 colors)");
    EXPECT_EQ(QZAQImage::formatName(17, 0), "unknown format");
}

TEST(GlyphImage, PixelEditsKeepTheImageCroppedToItsInk)
{
    std::vector<std::string> full(10, std::string(10, '#'));
    auto img = fromPattern(full);
    const double x0 = img->xMin();
    img->setPixel(QPoint(-3, 4), 255);
    EXPECT_EQ(img->workImage()->size(), QSize(13, 10));
    EXPECT_DOUBLE_EQ(img->xMin(), x0 - 3);
    img->setPixel(QPoint(0, 4), 0);
    EXPECT_EQ(img->workImage()->size(), QSize(10, 10));
    EXPECT_DOUBLE_EQ(img->xMin(), x0);
    // Toggling twice leaves the image as it was.
    const auto before = pattern(*img);
    img->togglePixel(QPoint(4, 4));
    img->togglePixel(QPoint(4, 4));
    EXPECT_EQ(pattern(*img), before);
    // The last ink pixel gone: 0 x 0 and a zero box; the next makes 1 x 1.
    auto one = fromPattern({"...", ".#.", "..."});
    one->workImage();
    EXPECT_EQ(one->inkRect(), QRect(1, 1, 1, 1));
    one->setPixel(QPoint(1, 1), 255);  // same value: nothing happens
    EXPECT_EQ(one->workImage()->size(), QSize(3, 3));
    one->setPixel(QPoint(0, 0), 255);
    one->setPixel(QPoint(0, 0), 0);
    EXPECT_EQ(one->workImage()->size(), QSize(1, 1));
    one->setPixel(QPoint(0, 0), 0);
    EXPECT_EQ(one->workImage()->size(), QSize(0, 0));
    EXPECT_EQ(one->xMin(), 0);
    EXPECT_EQ(one->yMax(), 0);
    one->setPixel(QPoint(5, 2), 255);
    EXPECT_EQ(one->workImage()->size(), QSize(1, 1));
    EXPECT_EQ(one->xMin(), 5);
    EXPECT_EQ(one->yMax(), -2);
    QZAQCharMapping m = unitMapping(100);
    EXPECT_EQ(one->pixelAt(QPointF(5.5, 2.5), &m), QPoint(0, 0));
}

TEST(GlyphImage, ScanLinesOfTypes21And12)
{
    // One column, ink in rows 3 to 5 from the bottom of 8.
    auto column = fromPattern({".", ".", ".", "#", "#", "#", ".", "."});
    RwsChar *rec = column->toScanLineChar(21);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rws_char_scan_line_count(rec), 1);
    const int16_t *runs = rws_char_scan_runs(rec);
    EXPECT_EQ(runs[0], 1);
    EXPECT_EQ(runs[1], 4);
    EXPECT_EQ(runs[2], 32000);
    rws_char_free(&rec);
    auto blank = fromPattern({"...", "..."});
    rec = blank->toScanLineChar(21);
    ASSERT_NE(rec, nullptr);
    EXPECT_LE(rws_char_scan_line_count(rec), 1);
    rws_char_free(&rec);
    // Image -> record -> block -> record -> image keeps the pixels, both types.
    const std::vector<std::string> glyph = {"#..#", "#..#", "####", "#..#", ".##."};
    for (int type : {21, 12}) {
        auto img = fromPattern(glyph);
        RwsChar *r = img->toScanLineChar(type);
        ASSERT_NE(r, nullptr) << type;
        EXPECT_EQ(rws_char_scan_type(r), type);
        size_t len = 0;
        ASSERT_EQ(rwb_to_block(r, 0, nullptr, &len), 0);
        std::vector<unsigned char> block(len);
        ASSERT_EQ(rwb_to_block(r, 0, block.data(), &len), 0);
        // The fuzz target's seeds are these blocks (written on request).
        if (qEnvironmentVariableIsSet("TOV_WRITE_FUZZ_SEEDS")) {
            QFile seed(qEnvironmentVariable("TOV_WRITE_FUZZ_SEEDS") + QString("/image_%1").arg(type));
            if (seed.open(QIODevice::WriteOnly)) {
                seed.write("\x06", 1);
                seed.write(reinterpret_cast<const char *>(block.data()), qint64(block.size()));
            }
        }
        QZAQImage back(r);
        EXPECT_EQ(pattern(back), glyph) << type;
        size_t blen = block.size();
        QZAQImage fromBlock(static_cast<RwsChar *>(nullptr));
        fromBlock.deserialize(block.data(), &blen);
        EXPECT_EQ(blen, block.size());
        EXPECT_EQ(pattern(fromBlock), glyph) << type;
        // A second conversion of the read image gives the same record.
        RwsChar *again = back.toScanLineChar(type);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(rws_char_scan_first_count(again), rws_char_scan_first_count(r));
        for (int i = 0; i < rws_char_scan_first_count(r); ++i)
            EXPECT_EQ(rws_char_scan_runs(again)[i], rws_char_scan_runs(r)[i]) << type << " " << i;
        rws_char_free(&again);
        rws_char_free(&r);
        // A cut block leaves the image as it was.
        blen = block.size() - 1;
        fromBlock.deserialize(block.data(), &blen);
        EXPECT_EQ(blen, 0u);
        EXPECT_EQ(pattern(fromBlock), glyph);
    }
}

TEST(GlyphImage, DamagedScanRecordsStopReading)
{
    auto img = fromPattern({"##", "##"});
    RwsChar *r = img->toScanLineChar(21);
    ASSERT_NE(r, nullptr);
    // A line index pointing far past the run words, and a run word past the
    // image: the reading stops or skips, nothing is written outside.
    rws_char_scan_lines(r)[1] = 1 << 30;
    rws_char_scan_runs(r)[0] = -5;
    QZAQImage back(r);
    EXPECT_EQ(back.workImage()->size(), QSize(2, 2));
    rws_char_free(&r);
}

TEST(GlyphImage, EbdtBitsAreMostSignificantFirstInBytePaddedRows)
{
    auto img = fromPattern({"#........#", "..........", ".#.......#"});
    SfntEblcGlyph glyph = {};
    ASSERT_TRUE(img->toBitmap(&glyph));
    EXPECT_EQ(glyph.metrics[0], 3);  // height
    EXPECT_EQ(glyph.metrics[1], 10); // width
    ASSERT_EQ(glyph.bitmap.count, 6u);
    const auto *b = static_cast<const uint8_t *>(glyph.bitmap.data);
    EXPECT_EQ(b[0], 0x80);
    EXPECT_EQ(b[1], 0x40);
    EXPECT_EQ(b[2], 0x00);
    EXPECT_EQ(b[3], 0x00);
    EXPECT_EQ(b[4], 0x40);
    EXPECT_EQ(b[5], 0x40);
    SfntEblcGlyphFreeBitmap(&glyph);
    QImage wide(256, 1, QImage::Format_RGB32);
    wide.fill(Qt::black);
    QZAQImage big(100, 0, 100, 100, 128, 1, wide);
    EXPECT_FALSE(big.toBitmap(&glyph));
}

// Images -> scan-line records -> a scan-line font file written by the font
// store -> records read back -> images: the pixels, the box and the metrics
// come back, and the records read equal the records written, for both types.
TEST(GlyphImage, ScanLineRecordsThroughAFontFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<std::vector<std::string>> glyphs = {
        {"#..#", "#..#", "####", "#..#", ".##."},
        {"..........#", ".#########.", "#.........#"},  // wider than high, first column apart
        {"#"},
        {"###", "#.#", "###", "...", "..#"},  // a hole, and a last row apart
    };
    for (int type : {21, 12}) {
        const QString path = dir.filePath(QString("img%1.sc").arg(type));
        RwsFont *font = rws_font_new(0);
        ASSERT_EQ(rws_open(font, QFile::encodeName(path).constData(), nullptr,
                           RWS_OPEN_WRITE_CREATE),
                  0);
        int32_t scan = type, body = 100;
        RwsFontItems set;
        set.ScanDirection = &scan;
        rws_font_info_items(font, 2, set);
        RwsFontItems bodyItem;
        bodyItem.BodySize = &body;
        rws_font_info_items(font, 1, bodyItem);
        ASSERT_EQ(rws_font_scan_type(font), type);
        std::vector<RwsChar *> written;
        std::vector<std::unique_ptr<QZAQImage>> direct;
        for (size_t g = 0; g < glyphs.size(); ++g) {
            auto img = fromPattern(glyphs[g]);
            img->translate(7, -3);
            img->setHorizontalMetrics(12 + double(g), 2);
            RwsChar *r = img->toScanLineChar(type);
            ASSERT_NE(r, nullptr);
            rws_char_set_number(r, 101 + int(g));
            ASSERT_EQ(rwbs_write(font, r), 0) << type << " " << g;
            direct.emplace_back(new QZAQImage(r));
            written.push_back(r);
        }
        ASSERT_EQ(rwbs_save(font), 0);
        ASSERT_EQ(rws_close(font), 0);
        ASSERT_EQ(rws_open(font, QFile::encodeName(path).constData(), nullptr, RWS_OPEN_READ),
                  0);
        ASSERT_EQ(rws_font_scan_type(font), type);
        for (size_t g = 0; g < glyphs.size(); ++g) {
            RwsChar *r = rws_char_new();
            ASSERT_EQ(rwbs_read(font, r, 101 + int(g), 0), 0) << type << " " << g;
            EXPECT_EQ(rws_char_scan_type(r), type);
            ASSERT_EQ(rws_char_scan_first_count(r), rws_char_scan_first_count(written[g]));
            ASSERT_EQ(rws_char_scan_line_count(r), rws_char_scan_line_count(written[g]));
            for (int i = 0; i < rws_char_scan_first_count(r); ++i)
                EXPECT_EQ(rws_char_scan_runs(r)[i], rws_char_scan_runs(written[g])[i])
                    << type << " " << g << " word " << i;
            for (int i = 0; i < rws_char_scan_line_count(r); ++i)
                EXPECT_EQ(rws_char_scan_lines(r)[i], rws_char_scan_lines(written[g])[i]);
            QZAQImage back(r);
            const QZAQImage &want = *direct[g];
            EXPECT_EQ(pattern(back), glyphs[g]) << type << " " << g;
            EXPECT_EQ(back.characterNumber(), 101 + int(g));
            EXPECT_EQ(back.unitsPerEm(), want.unitsPerEm());
            EXPECT_EQ(back.xMin(), want.xMin()) << type << " " << g;
            EXPECT_EQ(back.xMax(), want.xMax()) << type << " " << g;
            EXPECT_EQ(back.yMin(), want.yMin()) << type << " " << g;
            EXPECT_EQ(back.yMax(), want.yMax()) << type << " " << g;
            EXPECT_EQ(back.leftSideBearing(), want.leftSideBearing());
            EXPECT_EQ(back.advanceWidth(), want.advanceWidth());
            // Rows keep their height above the baseline (the record keeps no
            // x placement beyond the side bearing).
            EXPECT_EQ(back.yMax(), double(glyphs[g].size()) - 3) << type << " " << g;
            EXPECT_EQ(back.yMin(), -3) << type << " " << g;
            rws_char_free(&r);
        }
        rws_close(font);
        rws_font_free(&font);
        for (RwsChar *&r : written)
            rws_char_free(&r);
    }
}
