// The glyph image: construction from files, images, embedded bitmap bits,
// encoded data and SVG documents, placement, thresholding to the working
// image, the cached display image and drawing.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/qzaqimage.h"

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/nodetree/qzaqmessagesink.h"

#include <QFileInfo>
#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <QVector>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Entry i is the gray 255 - i, so index 0 shows white and 255 black. A pixel value of the working
// image can thus be read as the amount of ink.
QVector<QRgb> invertedGrayTable()
{
    QVector<QRgb> t(256);
    for (int i = 0; i < 256; ++i)
        t[i] = qRgb(255 - i, 255 - i, 255 - i);
    return t;
}

int roundHalfAway(double v)
{
    return QZAQCharMapping::roundToInt(v);
}

} // namespace

// Overwrites the pointers without freeing anything, so it may run only on an object that owns
// nothing yet, as at the start of the constructors. After it, a constructor can return early and
// the destructor still finds valid members.
void QZAQImage::init()
{
    m_source = QImage();
    m_filePath.clear();
    m_displayColor = QColor();
    m_unitsPerEm = 0;
    m_ppemX = m_ppemY = m_mmPerEm = 0;
    m_xMin = m_xMax = m_yMax = m_yMin = 0;
    m_lsb = m_advance = 0;
    m_bearingOffset = 0;
    m_scan = nullptr;
    m_svg = nullptr;
    m_svgElement.clear();
    m_displayMode = 1;
    m_name = "UnknownImage";
    m_number = -1;
    m_format = 0;
    m_colorCount = -1;
    // 0 is outside the accepted range of turnToGray and selects its middle threshold, 128.
    m_threshold = 0;
    m_work = nullptr;
    m_display = nullptr;
    // -1 matches none of the mirror keys 0 to 3.
    m_displayKey = -1;
}

QZAQImage::QZAQImage(RwsChar *record)
{
    init();
    fromScanLineChar(record);
}

QZAQImage::QZAQImage(double bottom, double fontUnitsPerEm, const QString &path, int ppemX,
                     int ppemY, int mmPerEm, int threshold, int displayMode)
{
    init();
    // A file that cannot be loaded leaves the object as init made it, with a null image and no
    // metrics.
    if (!m_source.load(path))
        return;
    // The path must be set before setImageMetrics, which names the file in its messages.
    m_filePath = path;
    m_format = int(m_source.format());
    // A negative count means that the image has no colour table; formatName then leaves the number
    // out.
    m_colorCount = m_source.format() == QImage::Format_Indexed8 ? m_source.colorCount() : -1;
    m_threshold = threshold;
    m_displayMode = displayMode;
    setImageMetrics(bottom, fontUnitsPerEm, ppemX, ppemY, mmPerEm);
}

QZAQImage::QZAQImage(double unitsPerEm, double bottom, int ppemX, int ppemY, int threshold,
                     int displayMode, const QImage &image)
{
    init();
    m_source = image;
    // Without positive sizes the pixels are kept but the box stays empty.
    if (unitsPerEm > 0 && ppemX > 0 && ppemY > 0) {
        m_format = int(m_source.format());
        m_colorCount =
            m_source.format() == QImage::Format_Indexed8 ? m_source.colorCount() : -1;
        m_threshold = threshold;
        m_displayMode = displayMode;
        m_ppemX = ppemX;
        m_ppemY = ppemY;
        m_unitsPerEm = unitsPerEm;
        m_xMax = m_source.width() * unitsPerEm / ppemX;
        const double u = unitsPerEm / ppemY;
        // The bottom is moved to a whole pixel row. With 1000 units and 100 pixels per em a pixel
        // is 10 units, so -204 becomes -20 rows and then -200.
        m_yMin = roundHalfAway(bottom / u) * u;
        m_yMax = m_yMin + m_source.height() * u;
        m_advance = m_xMax;
    }
}

QZAQImage::QZAQImage(double unitsPerEm, double advanceWidth, int ppemX, int ppemY, int left,
                     int top, int width, int height, int bitDepth, int bitsPerPixel,
                     int bitsPerRow, int rowDirection, const unsigned char *data)
{
    init();
    // resetWorkImage stands last so that it runs only on checked arguments. The data must reach as
    // far as the last bit of the last pixel, as its length is not passed in.
    if (data && width > 0 && height > 0 && bitDepth >= 1 && bitDepth <= 8 &&
        bitsPerPixel >= bitDepth && bitsPerRow >= 0 && resetWorkImage(width, height)) {
        const int maxValue = (1 << bitDepth) - 1;
        for (int r = 0; r < height; ++r) {
            // A negative direction means that the first row in the data is the lowest one; 0
            // counts as top to bottom.
            const int src = rowDirection >= 0 ? r : height - 1 - r;
            uchar *line = m_work->scanLine(r);
            for (int c = 0; c < width; ++c) {
                // First bit after this pixel, counted from the start of the data. The 64-bit type
                // keeps the product of row length and row number from overflowing.
                const int64_t end = int64_t(bitsPerRow) * src + int64_t(bitsPerPixel) * (c + 1);
                int value = 0;
                for (int b = bitDepth; b >= 1; --b) {
                    // Takes the last bitDepth bits of the pixel's slot, highest first. With depth
                    // 2 and 4 bits per pixel, the second pixel ends at bit 8 and its value is in
                    // bits 6 and 7 of the first byte.
                    const int64_t bit = end - b;
                    value = (value << 1) | ((data[bit >> 3] >> (7 - (bit & 7))) & 1);
                }
                // Stretches the value to 0 to 255, the range of the working image: at depth 2 the
                // value 2 becomes 2 * 255 / 3 = 170.
                line[c] = uchar(value * 255 / maxValue);
            }
        }
    }
    // The metrics are set even if no pixels could be taken over, so an empty glyph still has its
    // advance width.
    if (ppemX > 0 && ppemY > 0) {
        m_ppemX = ppemX;
        m_ppemY = ppemY;
        m_unitsPerEm = unitsPerEm;
        m_advance = advanceWidth;
        m_xMin = m_lsb = left * unitsPerEm / ppemX;
        // top counts pixel rows from the baseline up to the upper edge. With 1000 units, 20 pixels
        // per em, top 15 and height 18 the box runs from 750 down to -150.
        m_yMax = top * unitsPerEm / ppemY;
        m_xMax = (left + width) * unitsPerEm / ppemX;
        m_yMin = (top - height) * unitsPerEm / ppemY;
    }
}

QZAQImage::QZAQImage(double unitsPerEm, double advanceWidth, int left, int bottom,
                     const unsigned char *data, size_t length, int ppemX, int ppemY, int mmPerEm,
                     int threshold, int displayMode)
{
    init();
    if (!(unitsPerEm > 0 && ppemX > 0 && ppemY > 0) || !data)
        return;
    // The image is loaded by name from a temporary file, which is removed when this object goes
    // out of scope; the load must therefore happen inside this constructor.
    QTemporaryFile file;
    QString name;
    // Only a complete write sets the name. Closing the file first makes sure that the written
    // bytes are on disk when the loader opens it.
    if (file.open() && file.write(reinterpret_cast<const char *>(data), qint64(length)) ==
                           qint64(length)) {
        name = file.fileName();
        file.close();
    }
    if (name.isEmpty() || !m_source.load(name))
        return;
    m_format = int(m_source.format());
    m_colorCount = m_source.format() == QImage::Format_Indexed8 ? m_source.colorCount() : -1;
    m_threshold = threshold;
    m_displayMode = displayMode;
    m_mmPerEm = mmPerEm;
    m_ppemX = ppemX;
    m_ppemY = ppemY;
    m_unitsPerEm = unitsPerEm;
    m_advance = advanceWidth;
    // The cast gives a bearing that was passed as an unsigned 16-bit number its sign back: 65526
    // becomes -10.
    m_xMin = m_lsb = int16_t(left) * unitsPerEm / ppemX;
    // No working image exists yet, so pixelWidth and pixelHeight answer from the source just
    // loaded.
    m_xMax = m_xMin + pixelWidth() * unitsPerEm / ppemX;
    m_yMin = int16_t(bottom) * unitsPerEm / ppemY;
    m_yMax = m_yMin + pixelHeight() * unitsPerEm / ppemY;
}

QZAQImage::QZAQImage(double unitsPerEm, double advanceWidth, int glyphId,
                     const unsigned char *data, size_t length)
{
    init();
    m_unitsPerEm = unitsPerEm;
    m_advance = advanceWidth;
    // Whole pixels per em, truncated; a size beyond the int range counts as none.
    const int ppem = unitsPerEm >= 1 && unitsPerEm < double(INT_MAX) ? int(unitsPerEm) : 0;
    // Pixels and glyph units coincide here, one pixel to a unit.
    m_ppemX = m_ppemY = ppem;
    m_number = uint16_t(glyphId);
    // The element that holds glyph 12 is looked up as "glyph12".
    m_svgElement = QStringLiteral("glyph%1").arg(m_number);
    // The length is narrowed to int below, so anything larger is refused here.
    if (!data || length > size_t(INT_MAX))
        return;
    // QByteArray makes its own copy, so the caller's buffer is not needed afterwards. The renderer
    // is kept even if the checks below fail; the box is then empty and drawSvg draws nothing.
    m_svg = new QSvgRenderer(QByteArray(reinterpret_cast<const char *>(data), int(length)));
    // A missing element has no box: the renderer would answer with the bounds
    // of the whole document instead.
    if (!m_svg->isValid() || !m_svg->elementExists(m_svgElement))
        return;
    const QRectF b = m_svg->boundsOnElement(m_svgElement);
    m_xMin = m_lsb = b.left();
    m_xMax = b.right();
    // SVG y grows downward and glyph y upward, so the signs turn: an element top of -700 gives a
    // maximum of 700.
    m_yMax = -b.top();
    m_yMin = -b.bottom();
}

QZAQImage::~QZAQImage()
{
    delete m_svg;
    delete m_work;
    delete m_display;
    rws_char_free(&m_scan);
}

// Gives up the scan record when bearing, advance or position change, because it belongs to the
// former placement.
void QZAQImage::dropScanLineChar()
{
    rws_char_free(&m_scan);
}

// ---- placement

bool QZAQImage::setImageMetrics(double bottom, double fontUnitsPerEm, int ppemX, int ppemY,
                                int mmPerEm)
{
    std::printf("QZAQImage::setImageMetrics(mmpem=%d)\n", mmPerEm);
    if (isNull())
        return false;
    // The replacement 150 serves the calculation only; m_mmPerEm below keeps the value as passed
    // in.
    const int m = mmPerEm < 1 ? 150 : mmPerEm;
    // Number of ems in a metre, 6.67 for 150 mm. Rounded up to 7 it is the lowest resolution
    // accepted from the file, which still gives at least one pixel per em.
    const double f = 1000.0 / m;
    const int fmin = int(std::ceil(f));
    int dpmX = dotsPerMeterX(), dpmY = dotsPerMeterY();
    // A missing vertical size takes the horizontal one, so the file's vertical resolution counts
    // only if neither size was given.
    if (ppemY < 1)
        ppemY = ppemX;
    const QString file = QFileInfo(m_filePath).fileName();
    // A given size wins over the file's resolution; failing both, the other axis is used and then
    // a fixed value. 100 pixels per em at 150 mm give int(666.67) = 666 dots per metre.
    if (ppemX > 0) {
        dpmX = int(ppemX * f);
    } else if (dpmX < fmin) {
        dpmX = dpmY >= fmin ? dpmY : 11811;
        QZAQMessageSink::message(
            QStringLiteral("[WARNING] Horizontal resolution not available for image file \"%1\", "
                           "defaulting to %2 dpm.")
                .arg(file)
                .arg(dpmX),
            true);
    }
    if (ppemY > 0) {
        dpmY = int(ppemY * f);
    } else if (dpmY < fmin) {
        // dpmX is settled by now, so it can stand in for the vertical value. This is why the
        // horizontal axis comes first.
        dpmY = dpmX;
        QZAQMessageSink::message(
            QStringLiteral("[WARNING] Vertical resolution not available for image file \"%1\", "
                           "defaulting to %2 dpm.")
                .arg(file)
                .arg(dpmY),
            true);
    }
    if (dpmX != dpmY) {
        QZAQMessageSink::message(QStringLiteral("[NOTE] Image file \"%1\" has different "
                                                "resolutions in vertical (%2 dpm) and horizontal "
                                                "(%3 dpm) direction.")
                                     .arg(file)
                                     .arg(dpmY)
                                     .arg(dpmX),
                                 true);
        QZAQMessageSink::message(
            QStringLiteral("[WARNING] Different horizontal and vertical resolutions not fully "
                           "supported."),
            true);
    }
    // The way back from resolution to size: 11811 dots per metre at 150 mm give 1772 pixels per
    // em.
    if (ppemX < 1)
        ppemX = roundHalfAway(dpmX / f);
    if (ppemY < 1)
        ppemY = roundHalfAway(dpmY / f);
    // Up to here no member has been changed, so a failure keeps the former placement.
    if (ppemX < 1 || ppemY < 1)
        return false;
    m_ppemX = ppemX;
    m_ppemY = ppemY;
    m_mmPerEm = mmPerEm;
    // One glyph unit is one pixel row from here on. The height of the box equals the row count,
    // and the width is scaled by the aspect: 40 columns at 50 by 100 pixels per em are 80 units
    // wide.
    m_unitsPerEm = ppemY;
    const double aspect = double(ppemY) / ppemX;
    // Converts the bottom from font units to rows, -200 of 1000 at 100 pixels per em being -20.
    // Without a font size it is taken as rows already.
    const double b = fontUnitsPerEm > 0 ? bottom * ppemY / fontUnitsPerEm : bottom;
    m_xMin = 0;
    m_xMax = pixelWidth() * aspect;
    m_yMin = roundHalfAway(b);
    m_yMax = m_yMin + pixelHeight();
    m_lsb = 0;
    m_advance = m_xMax;
    return true;
}

// Changes the two numbers only; the box and the pixels stay where they are.
bool QZAQImage::setHorizontalMetrics(double advanceWidth, double leftSideBearing)
{
    m_advance = advanceWidth;
    m_lsb = leftSideBearing;
    dropScanLineChar();
    return true;
}

// Moves the box but not the left side bearing or the advance width.
void QZAQImage::translate(double dx, double dy)
{
    m_xMin += dx;
    m_xMax += dx;
    m_yMin += dy;
    m_yMax += dy;
    dropScanLineChar();
}

// Call this before moving the box and restoreBearingOffset afterwards, to carry the bearing along.
// With the box at 50 and bearing 40 the offset is 10; after a move by 20 the bearing becomes 70 -
// 10 = 60.
void QZAQImage::saveBearingOffset() { m_bearingOffset = m_xMin - m_lsb; }

void QZAQImage::restoreBearingOffset()
{
    m_lsb = m_xMin - m_bearingOffset;
    dropScanLineChar();
}

// ---- working image

void QZAQImage::turnToGray(QImage &image, int threshold)
{
    if (image.isNull())
        return;
    std::printf("QZAQImage::turnToGray : start\n");
    // Remembered here and set again at the end, so that the result has the resolution of the input
    // whatever the conversions do to it.
    const int dpmX = image.dotsPerMeterX(), dpmY = image.dotsPerMeterY();
    std::printf("dpmx = %d, dpmy = %d\n", dpmX, dpmY);
    if (image.hasAlphaChannel()) {
        // Dropping the alpha channel turns a fully transparent pixel black. Inverting before and
        // after makes it white, so that empty background does not count as ink.
        image.invertPixels();
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image = image.convertToFormat(QImage::Format_RGB32);
        image.invertPixels();
        std::printf("QZAQImage::turnToGray : alpha chanel removed\n");
    }
    const QVector<QRgb> table = invertedGrayTable();
    // ThresholdDither picks the closest gray for each pixel instead of spreading the error over
    // its neighbours, which would put noise along the edges.
    image = image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    std::printf("QZAQImage::turnToGray : converted to gray levels\n");
    const int t = (threshold >= 1 && threshold <= 255) ? threshold : 128;
    const QVector<QRgb> colours = image.colorTable();
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // The gray is looked up in the image's actual table, so the order of its entries does
            // not matter. An index beyond the table counts as white.
            const int gray = line[x] < colours.size() ? qGray(colours[line[x]]) : 255;
            // Dark becomes ink: with threshold 128 a gray of 100 gives 255 and a gray of 200 gives
            // 0.
            line[x] = gray < t ? 255 : 0;
        }
    }
    image.setColorTable(table);
    image.setDotsPerMeterX(dpmX);
    image.setDotsPerMeterY(dpmY);
    std::printf("QZAQImage::turnToGray : threshold applied\n");
}

bool QZAQImage::prepareWorkImage(bool release)
{
    // Releasing is how a new threshold takes effect, since an existing working image is used as it
    // is. An image made from bitmap bits has no source to rebuild from and would come back empty.
    if (release) {
        delete m_work;
        m_work = nullptr;
        return true;
    }
    if (!m_work) {
        if (m_source.isNull()) {
            // An empty image instead of a null pointer, so callers have to test isNull() to learn
            // whether there are pixels.
            m_work = new QImage;
        } else {
            // QImage copies share their pixels until one is written to, so the source stays
            // unchanged by the thresholding.
            m_work = new QImage(m_source);
            turnToGray(*m_work, m_threshold);
        }
    }
    return m_work != nullptr;
}

// The object keeps ownership; the pointer is valid until the working image is released or
// replaced.
const QImage *QZAQImage::workImage()
{
    prepareWorkImage();
    return m_work;
}

// ---- drawing

bool QZAQImage::updateDisplayImage(const QColor &color, bool mirrorX, bool mirrorY)
{
    const int key = (mirrorX ? 1 : 0) | (mirrorY ? 2 : 0);
    // The cache is matched by mirroring and colour alone. A change of display mode or working
    // image needs m_display dropped to become visible.
    if (m_display && m_displayKey == key && m_displayColor == color)
        return true;
    // Deleted before the rebuild, so that after a failure no outdated image is left to draw.
    delete m_display;
    m_display = nullptr;
    int mode = m_displayMode;
    // Mode 2 shows the source itself; without one the tinted working image takes its place.
    if (mode == 2 && m_source.isNull())
        mode = 1;
    if (mode == 0 || mode == 1) {
        if (!prepareWorkImage() || m_work->isNull())
            return false;
        const int w = m_work->width(), h = m_work->height();
        const int a = color.alpha();
        QColor c = color;
        c.setAlpha(255);
        auto *img = new QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < h; ++i) {
            const uchar *src = m_work->constScanLine(mirrorY ? h - 1 - i : i);
            auto *dst = reinterpret_cast<QRgb *>(img->scanLine(i));
            for (int j = 0; j < w; ++j) {
                // Ink times the colour's opacity is the pixel's alpha, and the channels are
                // multiplied by it as the premultiplied format demands. Full ink in red with alpha
                // 128 gives (128, 0, 0, 128).
                const int v = src[mirrorX ? w - 1 - j : j] * a / 255;
                dst[j] = qRgba(c.red() * v / 255, c.green() * v / 255, c.blue() * v / 255, v);
            }
        }
        m_display = img;
    } else if (mode == 2) {
        // The source keeps its own colours here; the colour passed in only takes part in the cache
        // test.
        m_display = new QImage((mirrorX || mirrorY) ? m_source.mirrored(mirrorX, mirrorY)
                                                    : m_source);
        if (m_display->isNull()) {
            delete m_display;
            m_display = nullptr;
            return false;
        }
    } else {
        return false;
    }
    m_displayKey = key;
    m_displayColor = color;
    return true;
}

void QZAQImage::draw(QPainter *painter, const QZAQCharMapping *mapping, const QColor &color)
{
    if (!painter || !mapping)
        return;
    // An SVG glyph has no pixel image, so it must branch off before the display image is asked
    // for.
    if (m_svg) {
        drawSvg(painter, mapping);
        return;
    }
    double x1, y1, x2, y2;
    // Maps the upper left and lower right corner of the box. If they come out in reverse order on
    // an axis, the image is mirrored there, because the normalised rectangle no longer shows it.
    mapping->mapToDevice(m_xMin, m_yMax, &x1, &y1);
    mapping->mapToDevice(m_xMax, m_yMin, &x2, &y2);
    QRectF r = QRectF(x1, y1, x2 - x1, y2 - y1).normalized();
    const QTransform world = painter->worldTransform();
    const QRectF d = world.mapRect(r);
    // Position and size are rounded to whole device pixels and mapped back through the painter's
    // transform, so that the image lands on the pixel grid.
    r = world.inverted().mapRect(QRectF(qRound(d.x()), qRound(d.y()), qRound(d.width()),
                                        qRound(d.height())));
    if (updateDisplayImage(color, x2 < x1, y2 < y1))
        painter->drawImage(r, *m_display);
}

// The SVG glyph in its own colours, its element stretched over the box. The
// renderer only takes a rectangle of positive size (any other one means the
// whole device), so a mapping that mirrors an axis mirrors the painter about
// the rectangle's centre instead.
void QZAQImage::drawSvg(QPainter *painter, const QZAQCharMapping *mapping)
{
    // An element that was not found left the box empty, and this test stops it here.
    if (!m_svg->isValid() || !(m_xMin < m_xMax && m_yMin < m_yMax))
        return;
    const QPointF a = mapping->mapToDevice(m_xMin, m_yMax);
    const QPointF b = mapping->mapToDevice(m_xMax, m_yMin);
    const QRectF r = QRectF(a, b).normalized();
    // Written as a negated comparison so that a NaN size is refused too; infinite sizes need the
    // extra test.
    if (!(r.width() > 0 && r.height() > 0) || !std::isfinite(r.width()) ||
        !std::isfinite(r.height()))
        return;
    const bool mirrorX = b.x() < a.x(), mirrorY = b.y() < a.y();
    painter->save();
    if (mirrorX || mirrorY) {
        // The three steps flip about the centre and map the rectangle onto itself: with the centre
        // at x 50, a point at 30 goes to 70. The save and restore around them keep the flip from
        // later drawing.
        painter->translate(r.center());
        painter->scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
        painter->translate(-r.center());
    }
    m_svg->render(painter, m_svgElement, r);
    painter->restore();
}

// ---- texts and accessors

QString QZAQImage::formatName(int format, int colorCount)
{
    // The numbers are values of QImage::Format, as the constructors store them.
    switch (format) {
    case 1: case 2: return QStringLiteral("1-bit monochrome");
    case 3:
        return colorCount >= 0 ? QStringLiteral("8-bit colortable (%1 colors)").arg(colorCount)
                               : QStringLiteral("8-bit colortable");
    case 4: return QStringLiteral("32-bit RGB");
    case 5: case 6: return QStringLiteral("32-bit ARGB");
    case 7: case 11: case 14: return QStringLiteral("16-bit RGB");
    case 8: case 10: case 12: return QStringLiteral("24-bit ARGB");
    case 9: case 13: return QStringLiteral("24-bit RGB");
    case 15: return QStringLiteral("16-bit ARGB");
    default: return QStringLiteral("unknown format");
    }
}

// This and the accessors below prefer the working image, because an image made from bitmap bits
// has no source.
int QZAQImage::pixelWidth() const { return m_work ? m_work->width() : m_source.width(); }
int QZAQImage::pixelHeight() const { return m_work ? m_work->height() : m_source.height(); }
int QZAQImage::dotsPerMeterX() const
{
    return m_work ? m_work->dotsPerMeterX() : m_source.dotsPerMeterX();
}
int QZAQImage::dotsPerMeterY() const
{
    return m_work ? m_work->dotsPerMeterY() : m_source.dotsPerMeterY();
}
bool QZAQImage::isNull() const { return m_work ? m_work->isNull() : m_source.isNull(); }
bool QZAQImage::hasPixels() const
{
    return m_work ? !m_work->size().isEmpty() : !m_source.size().isEmpty();
}
