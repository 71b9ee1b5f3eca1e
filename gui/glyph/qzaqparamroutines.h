#pragma once
// Small routines of the editing functions: the pen-style cycle of compared
// outlines, the stored form of stem triplets and the change tests of the
// interpolation tool's flag words.

#include <QByteArray>
#include <cstdint>

class QPainter;

// Solid -> dash -> dot -> solid; any other style becomes solid.
void cyclePenStyle(QPainter *painter);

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
