// Pixel editing of the glyph image's working copy (kept cropped to its ink),
// the pixel under a device position, and the conversions to and from
// scan-line records and their flat blocks.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "sfnt/sfnt.h"

#include "gui/glyph/qzaqimage.h"

#include "gui/glyph/qzaqcharmapping.h"

#include <QVector>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Closes the run words of every scan line. Readers stop at it, and fromScanLineChar also accepts
// it where a stop position is expected.
const int kLineEnd = 32000;

QVector<QRgb> grayTable()
{
    QVector<QRgb> t(256);
    for (int i = 0; i < 256; ++i)
        t[i] = qRgb(255 - i, 255 - i, 255 - i);
    return t;
}

} // namespace

void QZAQImage::makeGrayImage(QImage &image, const QSize &size)
{
    // An empty size leaves a null image, the state the methods below treat as a glyph without ink,
    // so they test isNull() before touching pixels.
    image = QImage(size, QImage::Format_Indexed8);
    if (!size.isEmpty()) {
        image.setColorTable(grayTable());
        // Index 0 is white in this table, so the fill gives blank paper; a new QImage starts with
        // undefined pixels.
        image.fill(0);
    }
}

// Gives a blank working image but leaves the box, the display key and the cached record alone;
// fromScanLineChar sets those itself afterwards.
bool QZAQImage::resetWorkImage(int width, int height)
{
    prepareWorkImage();
    if (!m_work)
        return false;
    makeGrayImage(*m_work, QSize(std::max(width, 0), std::max(height, 0)));
    return true;
}

// Copies raw index bytes, so both images must have 8 bits per pixel. Pixels outside either image
// are skipped and the target keeps its value there: with srcPos.x -2 and dstPos.x 0, target
// columns 0 and 1 stay as they were and column 2 gets source column 0.
void QZAQImage::copyPixels(QImage &dst, const QImage &src, const QPoint &dstPos,
                           const QPoint &srcPos, const QSize &size)
{
    for (int y = 0; y < size.height(); ++y) {
        const int sy = srcPos.y() + y, dy = dstPos.y() + y;
        if (sy < 0 || sy >= src.height() || dy < 0 || dy >= dst.height())
            continue;
        const uchar *s = src.constScanLine(sy);
        uchar *d = dst.scanLine(dy);
        for (int x = 0; x < size.width(); ++x) {
            const int sx = srcPos.x() + x, dx = dstPos.x() + x;
            if (sx >= 0 && sx < src.width() && dx >= 0 && dx < dst.width())
                d[dx] = s[sx];
        }
    }
}

// The offset is the old pixel that becomes pixel (0, 0) of the new image: positive values crop at
// the left and top, negative ones add paper there.
void QZAQImage::resizeWorkImage(const QPoint &offset, const QSize &size)
{
    prepareWorkImage();
    if (!m_work)
        return;
    QImage fresh;
    makeGrayImage(fresh, size);
    if (!m_work->isNull() && !size.isEmpty())
        copyPixels(fresh, *m_work, QPoint(0, 0), offset, size);
    // A new QImage has a default resolution, so the old one is carried over.
    fresh.setDotsPerMeterX(m_work->dotsPerMeterX());
    fresh.setDotsPerMeterY(m_work->dotsPerMeterY());
    *m_work = fresh;
    // The box moves with the crop so that remaining ink keeps its place in the glyph. With 1000
    // units and 100 pixels per em, offset (-3, 2) lowers xMin by 30 and yMax by 20. The right and
    // lower edges follow from these, so they come after.
    m_xMin += offset.x() * pixelW();
    m_yMax -= offset.y() * pixelH();
    m_xMax = m_xMin + size.width() * pixelW();
    m_yMin = m_yMax - size.height() * pixelH();
    invalidateDisplay();
    dropScanLineChar();
}

void QZAQImage::clearWorkImage()
{
    // The box collapses onto its upper left corner: xMin and yMax stay, xMax and yMin become equal
    // to them.
    resizeWorkImage(QPoint(0, 0), QSize(0, 0));
}

// Counts every non-zero value as ink. The rectangle is null when there is no working image or no
// ink.
QRect QZAQImage::inkRect() const
{
    if (!m_work || m_work->isNull())
        return QRect();
    // The extremes start outside the image, so the first ink pixel replaces all four, and right
    // stays -1 if there is none.
    int left = m_work->width(), right = -1, top = m_work->height(), bottom = -1;
    for (int y = 0; y < m_work->height(); ++y) {
        const uchar *line = m_work->constScanLine(y);
        for (int x = 0; x < m_work->width(); ++x)
            if (line[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return QRect();
    // QRect takes both corners as inclusive: ink in columns 3 to 5 gives a width of 3.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Handles three cases: a pixel inside the image, the first pixel of an empty one, and a pixel
// outside that makes the image grow. Cropping or growing at the left or top renumbers the pixels,
// so a pixel position kept from before the call may name another place afterwards.
void QZAQImage::setPixel(const QPoint &p, int value)
{
    prepareWorkImage();
    if (!m_work)
        return;
    value = std::min(std::max(value, 0), 255);
    const int w = m_work->isNull() ? 0 : m_work->width();
    const int h = m_work->isNull() ? 0 : m_work->height();
    if (p.x() >= 0 && p.y() >= 0 && p.x() < w && p.y() < h) {
        uchar &px = m_work->scanLine(p.y())[p.x()];
        if (px == value)
            return;
        px = uchar(value);
        const QRect ink = inkRect();
        // The ink rectangle lies within the image, so equal sizes mean equal rectangles and
        // nothing needs cropping.
        if (ink.size() != m_work->size()) {
            if (!ink.isEmpty()) {
                resizeWorkImage(ink.topLeft(), ink.size());
            } else {
                // The last ink is gone, so the box returns to the origin, from which the next
                // first pixel is placed.
                makeGrayImage(*m_work, QSize(0, 0));
                m_xMin = m_xMax = m_yMin = m_yMax = 0;
            }
        }
    } else if (w == 0 || h == 0) {
        if (value == 0)
            return;
        makeGrayImage(*m_work, QSize(1, 1));
        // Without an image the pixel grid starts at the origin. With pixels of 10 units, pixel (2,
        // -5) gets x from 20 to 30 and y from 40 to 50.
        m_xMin = p.x() * pixelW();
        m_xMax = m_xMin + pixelW();
        m_yMax = -p.y() * pixelH();
        m_yMin = m_yMax - pixelH();
        m_work->scanLine(0)[0] = uchar(value);
    } else {
        if (value == 0)
            return;  // paper outside the image changes nothing
        // Only a pixel left of or above the image gives a negative offset. For a 10 by 8 image and
        // pixel (-2, 9), the offset is (-2, 0), the new size 12 by 10, and the pixel lands at (0,
        // 9). The growth ends at the new pixel, so a cropped image stays cropped.
        QPoint offset(std::min(p.x(), 0), std::min(p.y(), 0));
        const int nw = std::max(w, p.x() + 1) - offset.x();
        const int nh = std::max(h, p.y() + 1) - offset.y();
        resizeWorkImage(offset, QSize(nw, nh));
        m_work->scanLine(p.y() - offset.y())[p.x() - offset.x()] = uchar(value);
    }
    // Needed for the branches that write pixels without passing through resizeWorkImage.
    invalidateDisplay();
    dropScanLineChar();
}

void QZAQImage::togglePixel(const QPoint &p)
{
    prepareWorkImage();
    int v = 0;
    if (m_work && !m_work->isNull() && m_work->rect().contains(p))
        v = m_work->constScanLine(p.y())[p.x()];
    // Outside the image v is 0, so toggling there sets full ink and enlarges the image. A grey
    // value is mirrored: 100 becomes 155.
    setPixel(p, 255 - v);
}

// The result may lie outside the image, even at negative positions; setPixel accepts these and
// grows the image.
QPoint QZAQImage::pixelAt(const QPointF &pos, const QZAQCharMapping *mapping) const
{
    double x = 0, y = 0;
    if (mapping)
        mapping->mapFromDevice(pos.x(), pos.y(), &x, &y);
    const double pw = pixelW(), ph = pixelH();
    if (pw <= 0 || ph <= 0)
        return QPoint();
    // Rounding down, not towards zero, keeps half a pixel left of the image at -1; truncation
    // would give 0 and hit the first column.
    return QPoint(int(std::floor((x - m_xMin) / pw)), int(std::floor((m_yMax - y) / ph)));
}

// Line and position count from 0 here, while the records count from 1. Being const, it does not
// prepare the working image, so callers do that first; without one, every pixel reads as paper.
int QZAQImage::scanPixel(int scanType, int line, int position) const
{
    if (!m_work || m_work->isNull())
        return 0;
    int col, row;
    if (scanType == 21) {
        col = line;
        row = m_work->height() - 1 - position;
    } else if (scanType == 12) {
        col = position;
        row = m_work->height() - 1 - line;  // line 0 is the lowest row
    } else {
        return 0;
    }
    if (col < 0 || row < 0 || col >= m_work->width() || row >= m_work->height())
        return 0;
    return m_work->constScanLine(row)[col];
}

// ---- scan-line records

void QZAQImage::fromScanLineChar(RwsChar *record)
{
    m_mmPerEm = 0;
    m_filePath.clear();
    m_name = "ScImage";
    m_format = 0;
    m_colorCount = -1;
    m_threshold = 0;
    m_bearingOffset = 0;
    // Only outline format 5 with points supplies pixels. Any other record still sets number, body,
    // box and metrics, with an empty image.
    const bool scan = record && rws_char_outline_format(record) == 5;
    const bool points = scan && rws_char_npoints(record) > 0;
    int w = 0, h = 0;
    if (points) {
        const double bw = rws_char_box_width(record);
        // Both limits are inclusive: ymin 1 and ymax 10 make 10 rows.
        const double bh = double(rws_char_ymax(record)) - rws_char_ymin(record) + 1;
        // A damaged header gets no image larger than any glyph scan needs.
        w = (bw > 0 && bw <= 16384) ? int(bw) : 0;
        h = (bh > 0 && bh <= 16384) ? int(bh) : 0;
        // Each side can pass alone while the area does not: 16384 by 16384 is 2^28 pixels, four
        // times this limit.
        if (int64_t(w) * h > (int64_t(1) << 26))
            w = h = 0;
    }
    // The reset comes first in the condition because it must also run for a zero size, to remove
    // the previous pixels.
    if (resetWorkImage(w, h) && w > 0 && h > 0) {
        const int type = rws_char_scan_type(record);
        const int32_t *lines = rws_char_scan_lines(record);
        const int16_t *runs = rws_char_scan_runs(record);
        const int lineCap = rws_char_scan_run_count(record);
        const int runCap = rws_char_scan_runs_cap(record);
        const int lineCount = std::min(rws_char_scan_line_count(record), lineCap);
        for (int L = 1; lines && runs && L <= lineCount; ++L) {
            int r = lines[L - 1] - 1;  // 1-based index of the line's first run word
            if (r < 0 || r >= runCap)
                break;
            // Words come in pairs, the first inked position and the one after the last: 3, 6 inks
            // positions 3, 4 and 5.
            while (r < runCap && runs[r] != kLineEnd) {
                const int start = runs[r];
                if (r + 1 >= runCap)
                    break;
                const int stop = runs[r + 1];
                r += 2;
                const int limit = type == 21 ? h : w;
                // A line end in place of the stop gives an empty run; a stop past the image is cut
                // to one after the last position.
                const int end = std::min(stop == kLineEnd ? start : stop, limit + 1);
                for (int p = std::max(start, 1); p < end; ++p) {
                    int col = -1, row = -1;
                    if (type == 21) {
                        col = L - 1;
                        row = h - p;
                    } else if (type == 12) {
                        col = p - 1;
                        row = h - L;  // line 1 is the lowest row
                    }
                    // For a scan type other than 21 or 12, col and row are still -1 and nothing is
                    // drawn.
                    if (col >= 0 && row >= 0 && col < w && row < h)
                        m_work->scanLine(row)[col] = 255;
                }
                // The line end was consumed as a stop and r is already past it, so going on would
                // read the next line's words.
                if (stop == kLineEnd)
                    break;
            }
        }
    }
    m_number = record ? rws_char_number(record) : -1;
    const int body = record ? rws_char_body(record, 0) : 0;
    // Without a body size the longer image side serves as the em.
    m_unitsPerEm = body > 0 ? body : std::max(w, h);
    // One pixel is then one unit, which is why w and h can be added to the box directly below.
    m_ppemX = m_ppemY = int(m_unitsPerEm);
    m_xMin = record ? rws_char_xmin(record) : 0;
    m_yMax = record ? rws_char_ymax(record) : 0;
    if (scan) {
        // Record columns count from 1 while the box needs the left edge: xmin 1 becomes 0.
        m_xMin -= 1;
        if (!points)
            m_yMax -= 1;
    }
    m_xMax = m_xMin + w;
    m_yMin = m_yMax - h;
    m_lsb = record ? rws_char_lsb(record) : 0;
    m_advance = record ? rws_char_advance(record) : 0;
    rws_char_free(&m_scan);
    // The image keeps its own copy, so the caller still owns the record, and scanLineChar can hand
    // the copy out without rebuilding it until the pixels change.
    m_scan = record ? rws_char_dup(record) : nullptr;
    invalidateDisplay();
}

// Collects the ink changes of each line, drops empty outer lines, shifts positions to start at 1,
// then adjusts box and bearing for what was removed. The caller owns the result, which is null on
// failure.
RwsChar *QZAQImage::toScanLineChar(int scanType)
{
    prepareWorkImage();
    RwsChar *ch = rws_char_new();
    if (!ch)
        return nullptr;
    rws_char_set_outline_format(ch, 5);
    rws_char_set_scan_type(ch, scanType);
    rws_char_set_body(ch, int(m_unitsPerEm));
    rws_char_set_number(ch, m_number);
    const int w = (m_work && !m_work->isNull()) ? m_work->width() : 0;
    const int h = (m_work && !m_work->isNull()) ? m_work->height() : 0;
    int lineTotal = 0, positions = 0;
    if (scanType == 21) {
        lineTotal = w;
        positions = h;
    } else if (scanType == 12) {
        lineTotal = h;
        positions = w;
    }
    // Gathered first, then stored with one reservation.
    std::vector<int> lineStart;
    std::vector<int> words;
    // Over all lines, e becomes the first inked position and d the one after the last; without ink
    // e stays above d.
    int e = kLineEnd, d = 0;
    for (int L = 0; L < lineTotal; ++L) {
        lineStart.push_back(int(words.size()) + 1);
        bool ink = false;
        for (int p = 0; p < positions; ++p) {
            // Any non-zero value is ink here, whereas toBitmap takes only 255.
            const bool on = scanPixel(scanType, L, p) != 0;
            if (on != ink) {
                words.push_back(p + 1);
                e = std::min(e, p + 1);
                d = std::max(d, p + 1);
                ink = on;
            }
        }
        // Ink touching the last position has no change after it, so the run is closed one past the
        // end.
        if (ink) {
            words.push_back(positions + 1);
            d = std::max(d, positions + 1);
        }
        words.push_back(kLineEnd);
    }
    // Empty leading lines go, or half of them when all are empty; then the
    // empty trailing lines.
    auto emptyLine = [&](size_t L) { return words[size_t(lineStart[L] - 1)] == kLineEnd; };
    size_t lead = 0;
    while (lead < lineStart.size() && emptyLine(lead))
        ++lead;
    // With five empty lines, lead becomes 2, the loop below brings lines down to 2, no line is
    // kept and trail is 3.
    if (lead == lineStart.size())
        lead = lineStart.size() / 2;
    size_t lines = lineStart.size();
    while (lines > lead && emptyLine(lines - 1))
        --lines;
    const size_t trail = lineStart.size() - lines;
    std::vector<int> keptWords;
    std::vector<int> keptStart;
    for (size_t L = lead; L < lines; ++L) {
        // Line starts are 1-based indexes into the words, so they are counted anew once leading
        // lines are gone.
        keptStart.push_back(int(keptWords.size()) + 1);
        for (size_t r = size_t(lineStart[L] - 1); r < words.size(); ++r) {
            keptWords.push_back(words[r]);
            if (words[r] == kLineEnd)
                break;
        }
    }
    // With e = 3, a run 3, 6 becomes 1, 4. Line ends keep their value.
    for (int &v : keptWords)
        if (v >= e && v < kLineEnd)
            v = v - e + 1;
    const int lineCount = int(keptStart.size());
    const int runCount = int(keptWords.size());
    if (rws_char_reserve_points(ch, 1, lineCount + 1, runCount + 2) != 0) {
        rws_char_free(&ch);
        return nullptr;
    }
    int32_t *head = rws_char_scan_header(ch);
    int32_t *lineIndex = rws_char_scan_lines(ch);
    int16_t *runs = rws_char_scan_runs(ch);
    if (!head || !lineIndex || !runs) {
        rws_char_free(&ch);
        return nullptr;
    }
    for (int i = 0; i < lineCount; ++i)
        lineIndex[i] = keptStart[size_t(i)];
    for (int i = 0; i < runCount; ++i)
        runs[i] = int16_t(keptWords[size_t(i)]);
    head[0] = runCount;
    head[1] = lineCount;
    float *hd = rws_char_head(ch);
    double xmin = 1, xmax = 1, ymin = 0, ymax = 0;
    const double ratio = m_unitsPerEm > 0 ? 1.0 / m_unitsPerEm : 0;
    double lsb = QZAQCharMapping::roundToInt(m_ppemX * m_lsb * ratio);
    const double advance = QZAQCharMapping::roundToInt(m_ppemX * m_advance * ratio);
    if (scanType == 12) {
        if (e < d) {
            xmax = d - e;
            // Shifting the positions removed e - 1 empty columns at the left; the bearing takes
            // them over.
            lsb += e - 1;
        }
        ymax = ymin = QZAQCharMapping::roundToInt(m_ppemY * m_yMax * ratio - double(trail));
        if (lineCount > 0)
            ymin = ymax - (lineCount - 1);
    } else if (scanType == 21) {
        if (lineCount > 0)
            xmax = lineCount;
        // The rounded term is the lower edge of the image in pixels; adding e gives the lowest
        // inked row.
        ymin = ymax = e + QZAQCharMapping::roundToInt(m_ppemY * m_yMax * ratio - h);
        if (e < d)
            ymax = ymin + d - e - 1;
        lsb += double(lead);
    }
    if (hd) {
        hd[12] = float(xmin);
        hd[13] = float(xmax);
        hd[14] = float(ymin);
        hd[15] = float(ymax);
    }
    // Counts only start and stop words, so it is 0 without ink, which fromScanLineChar reads as no
    // pixels.
    rws_char_set_npoints(ch, runCount - lineCount);
    rws_char_set_advance(ch, advance);
    rws_char_set_lsb(ch, lsb);
    return ch;
}

// The returned record belongs to the image and lasts until a pixel edit or a request for another
// type replaces it. If building fails, the cached record and *scanType stay unchanged.
RwsChar *QZAQImage::scanLineChar(int *scanType)
{
    int type = scanType ? *scanType : 0;
    if (m_scan && (type == 0 || type == rws_char_scan_type(m_scan))) {
        if (scanType)
            *scanType = rws_char_scan_type(m_scan);
        return m_scan;
    }
    if (type == 0)
        type = 21;
    RwsChar *fresh = toScanLineChar(type);
    if (fresh) {
        rws_char_free(&m_scan);
        m_scan = fresh;
        if (scanType)
            *scanType = type;
    }
    return fresh;
}

int QZAQImage::serialize(void *block, size_t *size)
{
    // Type 0 accepts whichever record is cached, so a call for the size and the following write
    // use the same record if nothing is edited between them.
    int type = 0;
    RwsChar *ch = scanLineChar(&type);
    if (!ch) {
        if (size)
            *size = 0;
        return 100;
    }
    return rwb_to_block(ch, 0, block, size);
}

void QZAQImage::deserialize(const void *block, size_t *size)
{
    if (!size)
        return;
    RwsChar *ch = rws_char_new();
    size_t len = *size;
    // The block is read into a separate record, so the image is touched only after both the read
    // and the format check succeed.
    if (!ch || !block || rwb_from_block(ch, block, &len) != 0 ||
        rws_char_outline_format(ch) != 5) {
        rws_char_free(&ch);
        *size = 0;
        return;
    }
    fromScanLineChar(ch);
    rws_char_free(&ch);
    *size = len;
}

bool QZAQImage::toBitmap(SfntEblcGlyph *glyph)
{
    prepareWorkImage();
    if (!glyph || !m_work)
        return false;
    const int w = m_work->isNull() ? 0 : m_work->width();
    const int h = m_work->isNull() ? 0 : m_work->height();
    // Width and height must each fit in one byte.
    if (w > 255 || h > 255 || SfntEblcNewBitmap(glyph, w, h) != 0)
        return false;
    const int rowBytes = (w + 7) / 8;
    auto *bits = static_cast<uint8_t *>(glyph->bitmap.data);
    for (int y = 0; y < h && bits; ++y) {
        const uchar *line = m_work->constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (line[x] == 255)
                bits[y * rowBytes + x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    const double ratio = m_unitsPerEm > 0 ? 1.0 / m_unitsPerEm : 0;
    // The bearings are signed and stored as two's complement: -3 becomes 253. The advance below is
    // stored unsigned.
    glyph->metrics[2] = uint8_t(int8_t(QZAQCharMapping::roundToInt(m_ppemX * m_xMin * ratio)));
    glyph->metrics[3] = uint8_t(int8_t(QZAQCharMapping::roundToInt(m_ppemY * m_yMax * ratio)));
    glyph->metrics[4] = uint8_t(QZAQCharMapping::roundToInt(m_ppemX * m_advance * ratio));
    glyph->metrics[5] = glyph->metrics[6] = glyph->metrics[7] = 0;
    return true;
}
