// The pen-style cycle, the stem numbers, the outline pairs, the stored stem
// triplets, the text metrics edit arithmetic and the interpolation tests.

#include "glyph_test_util.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <gtest/gtest.h>

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqparamroutines.h"

namespace {

// The cycle runs solid, dash, dot and back to solid; a style outside it, such as DashDotLine, goes
// to solid too. The width of 2 must survive the three steps, so the style has to change on the pen
// already set. The last call has no check: the test passes if a null painter simply returns.
TEST(ParamRoutines, PenStyleCycle)
{
    // Nothing is drawn on this image; a painter needs a device to be active and hold a pen.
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
    // QGuiApplication keeps references to argc and argv, so they are static and outlive this call.
    // The application is not deleted here, and later calls find it through instance().
    static int argc = 1;
    static char name[] = "test_gui_glyph";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

QImage blankImage()
{
    // A new QImage holds undefined pixels; without the fill, two images could differ where nothing
    // was drawn.
    QImage image(200, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The box of the pixels that are not white; empty when there are none.
QRect inkBox(const QImage &image)
{
    // A null rectangle united with another gives the other, so the first ink pixel starts the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The expected picture is drawn with the same default font and pen, so the comparison does not
// depend on which font the machine has. Note that -0.2 gives 0 without a minus sign.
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
            // Both painters live in blocks of their own, so that they have finished before the
            // images are compared.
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
        // Two blank images would compare equal, so some ink is required as well.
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
    // The left square covers x 20 to 50 and the right one x 120 to 150, both y 50 to 80, since 500
    // units are 30 logical units and the negative scale turns y upwards. The boxes checked below
    // add a margin of about 5.
    m1.setScale(60, -60).setOffset(120, 80);
    QImage image = blankImage();
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 3, Qt::DashLine));
    drawOutlinePairRed(&p, &m0, &m1, left.get(), right.get(), nullptr, nullptr, 0, 0, 4, 4);
    EXPECT_EQ(p.pen().color(), QColor(255, 0, 0, 224));
    EXPECT_EQ(p.pen().width(), 3);
    EXPECT_EQ(p.pen().style(), Qt::DashLine);
    // The right outline is null here, so this call draws on the left half alone.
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
    // At alpha 224, red on white gives about (255, 31, 31), and green over that about (31, 228,
    // 4). The limits 200 and 100 lie well between, and one matching pixel is enough because the
    // dashed line leaves gaps.
    auto greenish = [](const QColor &c) { return c.green() > 200 && c.red() < 100; };
    auto reddish = [](const QColor &c) { return c.red() > 200 && c.green() < 100; };
    EXPECT_TRUE(has(leftHalf, greenish));
    EXPECT_FALSE(has(rightHalf, greenish));
    EXPECT_TRUE(has(rightHalf, reddish));
    drawOutlinePair(nullptr, &m0, &m1, left.get(), right.get(), nullptr, nullptr, 0, 0, 4, 4,
                    Qt::black);
}

// Two triplets of three 32-bit values take 24 bytes, lowest byte first. The reader counts whole
// triplets: 26 bytes give 2 and 11 give none. 1300 bytes would hold 108, but the count stops at
// 100, so the caller's array must have room for that many.
TEST(ParamRoutines, StemTriplets)
{
    QZAQStemTriplet items[2] = {{{1, -2, 0x12345678}}, {{-1, 0, 7}}};
    QByteArray data;
    writeStemTriplets(data, items, 2);
    ASSERT_EQ(data.size(), 24);
    // The length is passed because the literal contains zero bytes, at which a plain conversion
    // would stop.
    EXPECT_EQ(data.left(8), QByteArray("\x01\x00\x00\x00\xfe\xff\xff\xff", 8));
    QZAQStemTriplet back[kMaxStemTriplets] = {};
    EXPECT_EQ(readStemTriplets(data + "xx", back), 2);
    EXPECT_EQ(back[0].values[2], 0x12345678);
    EXPECT_EQ(back[1].values[0], -1);
    EXPECT_EQ(readStemTriplets(QByteArray(1300, '\0'), back), 100);
    EXPECT_EQ(readStemTriplets(QByteArray(11, '\0'), back), 0);
}

// The old flags come first and the new ones second; a bit that was already set does not count as
// set again.
TEST(ParamRoutines, InterpolationFlagChanges)
{
    EXPECT_TRUE(bit4000Set(0, 0x4000));
    EXPECT_FALSE(bit4000Set(0x4000, 0x4000));
    EXPECT_TRUE(bit2000Set(0x4000, 0x2000));
    EXPECT_FALSE(bit2000Set(0x2000, 0x2000));
    EXPECT_TRUE(bit2000Cleared(0x2000, 0));
    EXPECT_FALSE(bit2000Cleared(0, 0));

    // A type local to this test is accepted as the old state, so interpolationChanged has to stay
    // generic in its last argument.
    struct Old {
        int flags;
        double fx;
        double fy;
    } old{0x5FD, 50.0, 40.0};
    EXPECT_FALSE(interpolationChanged(0x5FD & ~0x4, 50.0, 40.0, old));  // other bits ignored
    EXPECT_TRUE(interpolationChanged(0x5F5, 50.0, 40.0, old));          // bit 0x8
    EXPECT_TRUE(interpolationChanged(0x5FD, 50.5, 40.0, old));
    EXPECT_TRUE(interpolationChanged(0x5FD, 50.0, -40.0, old));
}

// The flag second chooses the entry for handles 0 to 6. Handle 0 subtracts the drag from left and
// right (10 and 30 become 7 and 27), but with both set it moves left alone. Handle 7 also
// subtracts: 110 - 3 = 107 and 120 + 2 = 122. Handles outside 0 to 8 change nothing.
TEST(ParamRoutines, TextMetricsEveryHandle)
{
    // Entries (left, top, right, bottom); every drag is (2.5, -1.5), which
    // rounds to (3, -2).
    using E = std::array<int32_t, 4>;
    struct Case {
        int handle;
        bool second;
        bool both;
        E first;
        E next;
    };
    const E f0{10, 20, 30, 40};
    const E n0{110, 120, 130, 140};
    const Case cases[] = {
        {0, false, false, {7, 20, 27, 40}, n0},
        {0, false, true, {7, 20, 30, 40}, n0},
        {0, true, false, f0, {107, 120, 127, 140}},
        {1, false, false, {10, 20, 33, 40}, n0},
        {1, false, true, {11, 20, 33, 40}, n0},  // 10 + 1.25 truncated
        {2, false, false, {13, 20, 30, 40}, n0},
        {2, true, true, f0, {113, 120, 133, 140}},
        {3, true, false, f0, {113, 118, 130, 140}},
        {4, false, true, {10, 20, 33, 40}, n0},
        {5, true, false, f0, {110, 120, 133, 140}},
        {6, false, false, {10, 20, 30, 38}, n0},
        {6, true, false, f0, {110, 120, 130, 138}},
        // 7 and 8 change fixed entries whichever is chosen.
        {7, false, false, f0, {107, 122, 130, 140}},
        {7, true, true, f0, {107, 122, 130, 140}},
        {8, true, false, {13, 18, 30, 40}, n0},
        {8, false, true, {13, 18, 30, 40}, n0},
        {9, false, false, f0, n0},
        {-1, true, true, f0, n0},
    };
    // The edit works in place, so every case starts from a fresh copy.
    auto make = [&]() {
        PosInfo p;
        p.entry[0] = {15, 1, f0[0], f0[1], f0[2], f0[3]};
        p.entry[1] = {15, 2, n0[0], n0[1], n0[2], n0[3]};
        return p;
    };
    auto values = [](const PosInfo::Entry &e) { return E{e.left, e.top, e.right, e.bottom}; };
    for (const Case &c : cases) {
        PosInfo p = make();
        adjustTextMetrics(p, c.second, c.handle, 2.5, -1.5, c.both);
        EXPECT_EQ(values(p.entry[0]), c.first) << c.handle << c.second << c.both;
        EXPECT_EQ(values(p.entry[1]), c.next) << c.handle << c.second << c.both;
        EXPECT_EQ(p.entry[0].glyph, 1);
        EXPECT_EQ(p.entry[1].flags, 15);
    }
    // Negative drags round away from zero; the half step truncates toward it.
    PosInfo p = make();
    // Right goes from 30 to 27. Left gets half the drag: 10 - 1.5 = 8.5, stored as 8; cutting the
    // half step itself to -1 would give 9.
    p.applyEdit(false, 1, -3.0, -2.5, true);
    EXPECT_EQ(values(p.entry[0]), (E{8, 20, 27, 40}));
    // This edit continues from the result above: left 8 - 3 = 5 and top 20 - 3 = 17.
    p.applyEdit(false, 3, -2.5, -2.5, false);
    EXPECT_EQ(values(p.entry[0]), (E{5, 17, 27, 40}));
}

} // namespace
