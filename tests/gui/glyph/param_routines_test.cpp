// The pen-style cycle, the stem numbers, the outline pairs, the stored stem
// triplets and the interpolation flag tests.

#include "glyph_test_util.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "gui/glyph/qzaqcharmapping.h"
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

// Texts need the font database of a GUI application.
void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "test_gui_glyph";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

QImage blankImage()
{
    QImage image(200, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The box of the pixels that are not white; empty when there are none.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(ParamRoutines, StemNumberRoundsAwayFromZeroAndCentres)
{
    ensureGuiApplication();
    // An em of 80 logical units: the number sits in a 40 by 40 square.
    const struct {
        float value;
        const char *text;
    } cases[] = {{2.5f, "3"}, {-2.5f, "-3"}, {-0.2f, "0"}, {118.49f, "118"}, {-7.5f, "-8"}};
    for (const auto &c : cases) {
        QImage drawn = blankImage(), expected = blankImage();
        {
            QPainter p(&drawn);
            QZAQCharMapping m;
            m.setScale(80, -80);
            m.setPainter(&p);
            drawStemNumber(QPointF(100, 60), m, c.value);
        }
        {
            QPainter p(&expected);
            p.drawText(QRectF(80, 40, 40, 40), Qt::AlignCenter, QString::fromLatin1(c.text));
        }
        EXPECT_EQ(drawn, expected) << c.text;
        EXPECT_FALSE(inkBox(drawn).isEmpty()) << c.text;
    }
    // Without a painter nothing is drawn (and nothing fails).
    drawStemNumber(QPointF(0, 0), QZAQCharMapping(), 1.0f);
}

TEST(ParamRoutines, OutlinePairInOneColour)
{
    ensureGuiApplication();
    auto left = makeOutline(2, square(0, 0, 500));
    auto right = makeOutline(2, square(0, 0, 500));
    QZAQCharMapping m0 = unitMapping(), m1 = unitMapping();
    // 1000 glyph units are 60 logical units; the squares sit side by side.
    m0.setScale(60, -60).setOffset(20, 80);
    m1.setScale(60, -60).setOffset(120, 80);
    QImage image = blankImage();
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 3, Qt::DashLine));
    drawOutlinePairRed(&p, &m0, &m1, left.get(), right.get(), nullptr, nullptr, 0, 0, 4, 4);
    EXPECT_EQ(p.pen().color(), QColor(255, 0, 0, 224));
    EXPECT_EQ(p.pen().width(), 3);
    EXPECT_EQ(p.pen().style(), Qt::DashLine);
    drawOutlinePairGreen(&p, &m0, &m1, left.get(), nullptr, nullptr, nullptr, 0, 0, 4, 4);
    EXPECT_EQ(p.pen().color(), QColor(0, 255, 0, 224));
    p.end();
    const QRect ink = inkBox(image);
    EXPECT_TRUE(ink.intersects(QRect(15, 45, 40, 40)));
    EXPECT_TRUE(ink.intersects(QRect(115, 45, 40, 40)));
    // The left square went green over red, the right one stayed red.
    const QImage leftHalf = image.copy(0, 0, 100, 120), rightHalf = image.copy(100, 0, 100, 120);
    auto has = [](const QImage &im, auto test) {
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (test(QColor(im.pixel(x, y))))
                    return true;
        return false;
    };
    auto greenish = [](const QColor &c) { return c.green() > 200 && c.red() < 100; };
    auto reddish = [](const QColor &c) { return c.red() > 200 && c.green() < 100; };
    EXPECT_TRUE(has(leftHalf, greenish));
    EXPECT_FALSE(has(rightHalf, greenish));
    EXPECT_TRUE(has(rightHalf, reddish));
    drawOutlinePair(nullptr, &m0, &m1, left.get(), right.get(), nullptr, nullptr, 0, 0, 4, 4,
                    Qt::black);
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
