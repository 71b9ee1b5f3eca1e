// The pen-style cycle, the stored stem triplets and the interpolation flag
// tests.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "gui/glyph/qzaqparamroutines.h"

namespace {

TEST(ParamRoutines, PenStyleCycle)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 2, Qt::SolidLine));
    const Qt::PenStyle expected[] = {Qt::DashLine, Qt::DotLine, Qt::SolidLine};
    for (Qt::PenStyle s : expected) {
        cyclePenStyle(&p);
        EXPECT_EQ(p.pen().style(), s);
    }
    EXPECT_EQ(p.pen().width(), 2);
    p.setPen(QPen(Qt::DashDotLine));
    cyclePenStyle(&p);
    EXPECT_EQ(p.pen().style(), Qt::SolidLine);
    cyclePenStyle(nullptr);
}

TEST(ParamRoutines, StemTriplets)
{
    QZAQStemTriplet items[2] = {{{1, -2, 0x12345678}}, {{-1, 0, 7}}};
    QByteArray data;
    writeStemTriplets(data, items, 2);
    ASSERT_EQ(data.size(), 24);
    EXPECT_EQ(data.left(8), QByteArray("\x01\x00\x00\x00\xfe\xff\xff\xff", 8));
    QZAQStemTriplet back[kMaxStemTriplets] = {};
    EXPECT_EQ(readStemTriplets(data + "xx", back), 2);
    EXPECT_EQ(back[0].values[2], 0x12345678);
    EXPECT_EQ(back[1].values[0], -1);
    EXPECT_EQ(readStemTriplets(QByteArray(1300, '\0'), back), 100);
    EXPECT_EQ(readStemTriplets(QByteArray(11, '\0'), back), 0);
}

TEST(ParamRoutines, InterpolationFlagChanges)
{
    EXPECT_TRUE(bit4000Set(0, 0x4000));
    EXPECT_FALSE(bit4000Set(0x4000, 0x4000));
    EXPECT_TRUE(bit2000Set(0x4000, 0x2000));
    EXPECT_FALSE(bit2000Set(0x2000, 0x2000));
    EXPECT_TRUE(bit2000Cleared(0x2000, 0));
    EXPECT_FALSE(bit2000Cleared(0, 0));
}

} // namespace
