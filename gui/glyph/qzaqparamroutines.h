#pragma once
// Small routines of the editing functions: the pen-style cycle of compared
// outlines, the stem numbers of the stem display, a pair of outline parts in
// one colour, the stored form of stem triplets and the change tests of the
// interpolation tool's flag words.

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <cstdint>

class QPainter;
class QZAQCharMapping;
class QZAQOutline;
struct VdxDetailPoint;

// Solid -> dash -> dot -> solid; any other style becomes solid.
void cyclePenStyle(QPainter *painter);

// The value rounded half away from zero, centred in a square of half an em
// centred on position (logical coordinates), at the mapping's fixed device
// text size; nothing without the mapping's painter.
void drawStemNumber(const QPointF &position, const QZAQCharMapping &mapping, float value);

// Sets the painter's pen colour (the pen otherwise kept, not restored) and
// draws the part of outline i from point from_i to point to_i with mapping i,
// for i = 0 and 1. A missing outline or mapping is skipped.
void drawOutlinePair(QPainter *painter, const QZAQCharMapping *mapping0,
                     const QZAQCharMapping *mapping1, const QZAQOutline *outline0,
                     const QZAQOutline *outline1, const VdxDetailPoint *detail0,
                     const VdxDetailPoint *detail1, int from0, int from1, int to0, int to1,
                     const QColor &color);
// The same in translucent red (255, 0, 0, 224) and green (0, 255, 0, 224).
void drawOutlinePairRed(QPainter *painter, const QZAQCharMapping *mapping0,
                        const QZAQCharMapping *mapping1, const QZAQOutline *outline0,
                        const QZAQOutline *outline1, const VdxDetailPoint *detail0,
                        const VdxDetailPoint *detail1, int from0, int from1, int to0, int to1);
void drawOutlinePairGreen(QPainter *painter, const QZAQCharMapping *mapping0,
                          const QZAQCharMapping *mapping1, const QZAQOutline *outline0,
                          const QZAQOutline *outline1, const VdxDetailPoint *detail0,
                          const VdxDetailPoint *detail1, int from0, int from1, int to0, int to1);

// One stem item: three 32-bit integers.
struct QZAQStemTriplet {
    int32_t values[3];
};
constexpr int kMaxStemTriplets = 100;
// The array becomes the n triplets, 12 bytes each, little-endian.
void writeStemTriplets(QByteArray &data, const QZAQStemTriplet *items, int n);
// Reads at most 100 triplets (size / 12) into items; their number.
int readStemTriplets(const QByteArray &data, QZAQStemTriplet *items);

// 0x4000 clear in old and set in new; the same for 0x2000; 0x2000 set in old
// and clear in new.
inline bool bit4000Set(int oldFlags, int newFlags)
{
    return !(oldFlags & 0x4000) && (newFlags & 0x4000);
}
inline bool bit2000Set(int oldFlags, int newFlags)
{
    return !(oldFlags & 0x2000) && (newFlags & 0x2000);
}
inline bool bit2000Cleared(int oldFlags, int newFlags)
{
    return (oldFlags & 0x2000) && !(newFlags & 0x2000);
}
