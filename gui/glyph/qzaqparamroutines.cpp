// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/qzaqoutline.h"

#include "gui/glyph/qzaqparamroutines.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "gui/glyph/qzaqcharmapping.h"

void cyclePenStyle(QPainter *painter)
{
    if (!painter)
        return;
    QPen pen = painter->pen();
    switch (pen.style()) {
    case Qt::SolidLine:
        pen.setStyle(Qt::DashLine);
        break;
    case Qt::DashLine:
        pen.setStyle(Qt::DotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    painter->setPen(pen);
}

void drawStemNumber(const QPointF &position, const QZAQCharMapping &mapping, float value)
{
    const double w = mapping.scaleX(0.25);
    const double h = mapping.scaleY(0.25);
    const QRectF box = QRectF(position.x() - w, position.y() - h, 2 * w, 2 * h).normalized();
    // Adding 0 turns a rounded -0 into 0, which prints without a sign.
    const double rounded = std::round(static_cast<double>(value)) + 0.0;
    mapping.drawText(box, Qt::AlignCenter, QString::number(rounded, 'f', 0));
}

void drawOutlinePair(QPainter *painter, const QZAQCharMapping *mapping0,
                     const QZAQCharMapping *mapping1, const QZAQOutline *outline0,
                     const QZAQOutline *outline1, const VdxDetailPoint *detail0,
                     const VdxDetailPoint *detail1, int from0, int from1, int to0, int to1,
                     const QColor &color)
{
    if (!painter)
        return;
    QPen pen = painter->pen();
    pen.setColor(color);
    painter->setPen(pen);
    if (outline0 && mapping0)
        outline0->drawSegment(painter, mapping0, from0, to0, detail0);
    if (outline1 && mapping1)
        outline1->drawSegment(painter, mapping1, from1, to1, detail1);
}

void drawOutlinePairRed(QPainter *painter, const QZAQCharMapping *mapping0,
                        const QZAQCharMapping *mapping1, const QZAQOutline *outline0,
                        const QZAQOutline *outline1, const VdxDetailPoint *detail0,
                        const VdxDetailPoint *detail1, int from0, int from1, int to0, int to1)
{
    drawOutlinePair(painter, mapping0, mapping1, outline0, outline1, detail0, detail1, from0,
                    from1, to0, to1, QColor(255, 0, 0, 224));
}

void drawOutlinePairGreen(QPainter *painter, const QZAQCharMapping *mapping0,
                          const QZAQCharMapping *mapping1, const QZAQOutline *outline0,
                          const QZAQOutline *outline1, const VdxDetailPoint *detail0,
                          const VdxDetailPoint *detail1, int from0, int from1, int to0, int to1)
{
    drawOutlinePair(painter, mapping0, mapping1, outline0, outline1, detail0, detail1, from0,
                    from1, to0, to1, QColor(0, 255, 0, 224));
}

void writeStemTriplets(QByteArray &data, const QZAQStemTriplet *items, int n)
{
    data.clear();
    if (!items || n <= 0)
        return;
    data.reserve(n * 12);
    for (int i = 0; i < n; ++i)
        for (int32_t v : items[i].values) {
            const uint32_t u = static_cast<uint32_t>(v);
            for (int s = 0; s < 32; s += 8)
                data.append(static_cast<char>((u >> s) & 0xFF));
        }
}

int readStemTriplets(const QByteArray &data, QZAQStemTriplet *items)
{
    const int n = std::min(data.size() / 12, kMaxStemTriplets);
    if (!items)
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) {
            const unsigned char *b = p + i * 12 + k * 4;
            items[i].values[k] = static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) |
                                                      (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
        }
    return n;
}

namespace {

int32_t roundAway(double v)
{
    return static_cast<int32_t>(v >= 0.0 ? v + 0.5 : v - 0.5);
}

} // namespace

void PosInfo::applyEdit(bool second, int handle, double dx, double dy, bool shift)
{
    adjustTextMetrics(*this, second, handle, dx, dy, shift);
}

void adjustTextMetrics(PosInfo &info, bool second, int handle, double dx, double dy, bool both)
{
    PosInfo::Entry &g = info.entry[second ? 1 : 0];
    const int32_t d = roundAway(dx);
    const int32_t e = roundAway(dy);
    switch (handle) {
    case 0:
        g.left -= d;
        if (!both)
            g.right -= d;
        break;
    case 1:
        if (both)
            g.left = static_cast<int32_t>(g.left + dx / 2);
        g.right += d;
        break;
    case 2:
        g.left += d;
        if (both)
            g.right += d;
        break;
    case 3:
        g.left += d;
        g.top += e;
        break;
    case 4:
    case 5:
        g.right += d;
        break;
    case 6:
        g.bottom += e;
        break;
    case 7:
        info.entry[1].left -= d;
        info.entry[1].top -= e;
        break;
    case 8:
        info.entry[0].left += d;
        info.entry[0].top += e;
        break;
    default:
        break;
    }
}
