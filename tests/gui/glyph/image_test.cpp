// The glyph image: thresholding, missing resolutions, the cached display
// image, embedded bitmap bits, pixel edits that keep the image cropped to its
// ink, and the scan-line records of types 21 and 12 with their flat blocks.

#include "glyph_test_util.h"

#include "gui/glyph/qzaqimage.h"
#include "sfnt/sfnt.h"

#include <QFile>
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

} // namespace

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
