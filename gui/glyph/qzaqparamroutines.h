#pragma once
// Small routines of the editing functions: the pen-style cycle of compared
// outlines, the stem numbers of the stem display, a pair of outline parts in
// one colour, the stored form of stem triplets, the edit arithmetic of the
// text metrics function and the change tests of the interpolation tool.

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

// The interpolation parameters changed: bit 0x8 of flags differs from the
// old record's flags, or x from its fx, or y from its fy.
template <class Record>
bool interpolationChanged(int flags, double x, double y, const Record &old)
{
    return ((flags ^ old.flags) & 0x8) != 0 || x != old.fx || y != old.fy;
}

// The edit record of the text metrics function: two glyph entries, the
// edited glyph and the one after it. flags is 15 for a filled entry; glyph
// is its number (or a name's index in the glyph-name table); the four
// values are the glyph's extra spacing in glyph units.
struct PosInfo {
    struct Entry {
        int32_t flags;
        int32_t glyph;
        int32_t left;
        int32_t top;
        int32_t right;
        int32_t bottom;
    };
    Entry entry[2] = {};

    // adjustTextMetrics on this record.
    void applyEdit(bool second, int handle, double dx, double dy, bool shift);
};

// Moves an edge of the first (or the second) entry by a handle drag of
// (dx, dy) glyph units, rounded half away from zero:
//   0 origin: left -= dx, and unless both also right -= dx;
//   1 advance point: with both, left += dx / 2 (truncated) first; right += dx;
//   2 box edge: left += dx, with both also right += dx;
//   3 left and top; 4, 5 right; 6 bottom += dy;
//   7 the second entry's left and top -= (dx, dy); 8 the first entry's
//   left and top += (dx, dy), whichever entry was chosen; others nothing.
void adjustTextMetrics(PosInfo &info, bool second, int handle, double dx, double dy, bool both);
