#include "gui/glyph/qzaqparamroutines.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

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
