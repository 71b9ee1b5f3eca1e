// The glyph text canvas over a test font that records which glyphs it hands
// out, and over a font of the maker's own format written into a temporary
// folder.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "gui/glyph/character/qzaqfftext.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <set>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/glyph/qzaqoutline.h"

namespace {

// Texts and pixmaps need a GUI application.
class CanvasApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_gui_character";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QGuiApplication(argc, argv);
    }
};
::testing::Environment *const canvasEnvironment =
    ::testing::AddGlobalTestEnvironment(new CanvasApplicationEnvironment);

// Glyph numbers 0 to 199, each a square of 500 units from x 50 to 550 and
// y 0 to 500 in an em of 1000 units; side bearings 50 left and right, 100
// on top. Counts the outlines it hands out by glyph and the outlines saved.
class GridFont : public QZAQffFile, public QZAQffFont {
public:
    explicit GridFont(double rsb = 50) : QZAQffFile(QStringLiteral("/nowhere/grid.otf"), 1u), m_rsb(rsb)
    {
        setFileType(13);
    }
    int fontFlags(int) override { return 0x2; }  // cubic outlines
    int glyphIndex(const ZAQGid &id, int) override
    {
        return id.kind() == UCLNumType && id.number() >= 0 && id.number() < 200 ? id.number() : -1;
    }
    bool fontMetrics(int fid, double *upm, double *xMin, double *yMin, double *xMax,
                     double *yMax, double *asc, double *desc, double *ta, double *td, double *wa,
                     double *wd, int *flags) override
    {
        if (upm)
            *upm = 1000;
        return QZAQffFont::fontMetrics(fid, upm, xMin, yMin, xMax, yMax, asc, desc, ta, td, wa,
                                       wd, flags);
    }
    bool glyphMetrics(int, int cid, int, double *lsb, double *rsb, double *tsb, double *bsb,
                      double *xMin, double *yMin, double *xMax, double *yMax) override
    {
        *lsb = 50;
        *rsb = m_rsb + cid;  // each glyph its own advance
        *tsb = 100;
        *bsb = 0;
        *xMin = 50;
        *yMin = 0;
        *xMax = 550;
        *yMax = 500;
        return true;
    }
    QZAQOutline *glyphOutline(int, int cid, int, int, double, double, int) override
    {
        loaded.push_back(cid);
        RwsChar *ch = rws_char_new();
        const int16_t k[5] = {12, 13, 13, 13, 13};
        const float x[5] = {50, 550, 550, 50, 50};
        const float y[5] = {0, 0, 500, 500, 0};
        rws_char_set_points(ch, 5, k, x, y);
        rws_char_set_metrics(ch, cid, 600 + m_rsb + cid, 50, 1000, 100);
        rws_char_set_body(ch, 1000);
        rws_char_set_outline_format(ch, RWS_FORMAT_CUBIC);
        QZAQOutline *o = QZAQOutline::create(ch);
        rws_char_free(&ch);
        return o;
    }
    bool setOutline(int, int cid, QZAQOutline *) override
    {
        saved.push_back(cid);
        return true;
    }

    double m_rsb;
    std::vector<int> loaded;
    std::vector<int> saved;
};

// Counts the layout notices.
class CountingCanvas : public QZAQffText {
public:
    void layoutChanged() override { ++changes; }
    int changes = 0;
};

QZAQffTextGlyph record(unsigned gid, double x, double y, double size, int flags = 0x200001)
{
    QZAQffTextGlyph g;
    g.gid = gid;
    g.sizeX = g.sizeY = size;
    g.x = x;
    g.y = y;
    g.opacity = 255;
    g.showFlags = flags;
    return g;
}

bool hasInk(const QImage &img, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- layout

TEST(TextCanvas, NewCanvasAndEmptyLayout)
{
    QZAQffText t;
    EXPECT_EQ(t.bounds(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(t.displayRect(), QRectF(-3, -3, 7, 7));
    EXPECT_EQ(t.pixelSize(), 64);
    EXPECT_EQ(t.defaultOpacity(), 192);
    EXPECT_EQ(t.showFlags(), 0x200001);
    EXPECT_EQ(t.zoomFactor(), 100);
    EXPECT_EQ(t.backgroundColor(), QColor(Qt::white));
    EXPECT_FALSE(t.viewportSize().isValid());
    EXPECT_EQ(t.fontNode(), nullptr);
    EXPECT_EQ(t.lastGlyph(), nullptr);
    t.clear();
    EXPECT_EQ(t.bounds(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(t.glyphCount(), 0);
}

TEST(TextCanvas, CentringInTheViewport)
{
    struct Case {
        int alignment;
        QSizeF viewport;
        QRectF box;  // a text box of this rectangle is all the canvas holds
        QRectF display;
    } cases[] = {
        // 100 x 100 grows to the viewport around its centre.
        {3, {400, 300}, {0, 0, 94, 94}, {-153, -103, 400, 300}},
        {1, {400, 300}, {0, 0, 94, 94}, {-153, -3, 400, 100}},
        {2, {400, 300}, {0, 0, 94, 94}, {-3, -103, 100, 300}},
        // Larger than the viewport: unchanged.
        {3, {400, 300}, {0, 0, 500, 400}, {-3, -3, 506, 406}},
        // No viewport size: no centring.
        {3, {-1, -1}, {0, 0, 94, 94}, {-3, -3, 100, 100}},
        {0, {400, 300}, {0, 0, 94, 94}, {-3, -3, 100, 100}},
    };
    for (const Case &c : cases) {
        QZAQffText t;
        t.setAlignment(c.alignment);
        t.addTextBoxRect(QStringLiteral("x"), c.box);
        t.setViewportSize(c.viewport);
        EXPECT_EQ(t.displayRect(), c.display) << c.alignment << " " << c.box.width();
    }
}

TEST(TextCanvas, ZoomMapsHalvesAwayFromZero)
{
    CountingCanvas t;
    t.appendGlyph(record(1, 10, 3, 64));
    const int after = t.changes;
    t.setZoomFactor(100);
    EXPECT_EQ(t.changes, after);  // the same factor does nothing
    t.setZoomFactor(150);
    EXPECT_EQ(t.changes, after + 1);
    EXPECT_EQ(t.zoomedGlyph(t.glyph(0)).x, 15);
    t.setZoomFactor(50);
    EXPECT_EQ(t.zoomed(3), 2);
    EXPECT_EQ(t.zoomed(-3), -2);
    EXPECT_EQ(t.zoomedGlyph(t.glyph(0)).y, 2);
    EXPECT_EQ(t.zoomedGlyph(t.glyph(0)).sizeX, 32);

    // A text box counts and paints at its zoomed rectangle.
    QZAQffText boxes;
    boxes.setZoomFactor(50);
    boxes.addTextBoxRect(QStringLiteral("b"), QRectF(3, 3, 5, 5));
    EXPECT_EQ(boxes.zoomedTextBox(boxes.textBox(0)).rect, QRectF(2, 2, 3, 3));
    EXPECT_EQ(boxes.bounds(), QRectF(0, 0, 5, 5));
    // The zoom applies even while the updates are suspended.
    boxes.suspendUpdates();
    boxes.setZoomFactor(100);
    EXPECT_EQ(boxes.bounds(), QRectF(0, 0, 8, 8));
}

TEST(TextCanvas, SuspendedUpdatesLeaveTheBounds)
{
    CountingCanvas t;
    const QRectF bounds = t.bounds(), display = t.displayRect();
    const int changes = t.changes;
    t.suspendUpdates();
    t.appendTextBox({QStringLiteral("a"), QRectF(10, 10, 100, 50)});
    t.appendGlyph(record(1, 200, 200, 64));
    t.clear();
    t.appendTextBox({QStringLiteral("b"), QRectF(10, 10, 100, 50)});
    EXPECT_EQ(t.bounds(), bounds);
    EXPECT_EQ(t.displayRect(), display);
    EXPECT_EQ(t.changes, changes);
    t.resumeUpdates();
    EXPECT_FALSE(t.updatesSuspended());
    EXPECT_EQ(t.bounds(), QRectF(0, 0, 110, 60));
    EXPECT_EQ(t.displayRect(), QRectF(-3, -3, 116, 66));
    EXPECT_EQ(t.changes, changes + 1);
}

// ---------------------------------------------------------------- records

TEST(TextCanvas, RecordsFromTheStyle)
{
    QZAQffText t;
    t.setPixelSize(10);
    t.setDefaultOpacity(77);
    t.setShowFlags(0x3);
    EXPECT_EQ(t.setShowFlag(true, 0x40), 0x43);
    EXPECT_EQ(t.setShowFlag(false, 0x1), 0x42);
    t.addGlyph(7, 0.25, -0.25, 1, 2, 3, 4);
    ASSERT_EQ(t.glyphCount(), 1);
    const QZAQffTextGlyph &g = t.glyph(0);
    EXPECT_EQ(g.gid, 7u);
    EXPECT_EQ(g.sizeX, 10);
    EXPECT_EQ(g.sizeY, 10);
    EXPECT_EQ(g.x, 3);   // 2.5 away from zero
    EXPECT_EQ(g.y, -3);  // -2.5 away from zero
    EXPECT_EQ(g.extraLeft, 1);
    EXPECT_EQ(g.extraBottom, 4);
    EXPECT_EQ(g.opacity, 77);
    EXPECT_EQ(g.showFlags, 0x42);
    EXPECT_EQ(g.bhex, 1);
    EXPECT_EQ(g.glyphColor, QColor(Qt::black));
    ASSERT_NE(t.lastGlyph(), nullptr);
    EXPECT_EQ(t.lastGlyph()->gid, 7u);

    // Invalid indices are ignored.
    t.replaceGlyph(1, record(9, 0, 0, 64));
    t.replaceGlyph(-1, record(9, 0, 0, 64));
    EXPECT_EQ(t.glyph(0).gid, 7u);
    t.replaceGlyph(0, record(9, 0, 0, 64));
    EXPECT_EQ(t.glyph(0).gid, 9u);
    // replaceGlyph leaves the last glyph.
    EXPECT_EQ(t.lastGlyph()->gid, 7u);
    EXPECT_FALSE(t.saveGlyphOutline(1));
    EXPECT_FALSE(t.saveGlyphOutline(-1));
}

TEST(TextCanvas, GlyphsAreOriginPlacedOrCentred)
{
    // Two glyphs of different advances at one position: without flag 0x40
    // their origins meet there, with it their advance boxes share a centre.
    GridFont font;
    QZAQffText t;
    t.setFontInfo(&font, 0);
    t.appendGlyph(record(0, 100, 100, 100, 0x2));
    t.appendGlyph(record(40, 300, 100, 100, 0x2));
    ASSERT_EQ(t.cachedCharacter(0)->status(), 0);
    EXPECT_DOUBLE_EQ(t.cachedCharacter(0)->deviceOriginX(), 100);
    EXPECT_DOUBLE_EQ(t.cachedCharacter(40)->deviceOriginX(), 300);
    EXPECT_DOUBLE_EQ(t.cachedCharacter(0)->deviceBaselineY(), 100);

    QZAQffText c;
    c.setFontInfo(&font, 0);
    c.appendGlyph(record(0, 100, 100, 100, 0x42));
    c.appendGlyph(record(40, 100, 100, 100, 0x42));
    const QRectF a = c.cachedCharacter(0)->deviceAdvanceBox();
    const QRectF b = c.cachedCharacter(40)->deviceAdvanceBox();
    EXPECT_NEAR(a.center().x(), b.center().x(), 1e-9);
    EXPECT_NEAR(b.width() - a.width(), 4.0, 1e-9);  // 40 units at 100 pixels per em
}

TEST(TextCanvas, PenAdvancesByTheLastGlyph)
{
    GridFont font;
    QZAQffText t;
    t.setFontInfo(&font, 0);
    t.advancePen();  // before the first append: nothing
    EXPECT_EQ(t.penX(), 0);
    EXPECT_EQ(t.penY(), 0);
    // Glyph 0: advance 650 units (50 + 500 + 50, plus the 50 of extra right
    // spacing), height 600 (500 plus the top side bearing of 100).
    t.addGlyphAtPen(0, 0, 0, 50, 0);
    EXPECT_NEAR(t.penX(), 0.65, 1e-12);
    EXPECT_NEAR(t.penY(), 0.6, 1e-12);
    ASSERT_EQ(t.glyphCount(), 1);
    EXPECT_EQ(t.glyph(0).x, 0);
    // Glyph 10: 610 units; it is placed at the pen, rounded to whole pixels.
    t.addGlyphAtPen(10);
    EXPECT_EQ(t.glyph(1).x, std::round(0.65 * 64));
    EXPECT_EQ(t.glyph(1).y, std::round(0.6 * 64));
    EXPECT_NEAR(t.penX(), 0.65 + 0.61, 1e-12);

    // clear keeps the pen and the last glyph.
    const double x = t.penX(), y = t.penY();
    t.clear();
    EXPECT_EQ(t.glyphCount(), 0);
    EXPECT_EQ(t.cachedCharacter(10), nullptr);
    EXPECT_EQ(t.penX(), x);
    EXPECT_EQ(t.penY(), y);
    ASSERT_NE(t.lastGlyph(), nullptr);
    EXPECT_EQ(t.lastGlyph()->gid, 10u);
    t.advancePen();
    EXPECT_NEAR(t.penX(), x + 0.61, 1e-12);

    // A record of em size 0 does not move the pen.
    QZAQffText z;
    z.setFontInfo(&font, 0);
    z.appendGlyph(record(0, 0, 0, 0));
    z.advancePen();
    EXPECT_EQ(z.penX(), 0);
    EXPECT_EQ(z.penY(), 0);
}

TEST(TextCanvas, TextBoxesGivenAndMeasured)
{
    QZAQffText t;
    t.addTextBox(QStringLiteral("given"), 1, 0.5, 2, 1);
    ASSERT_EQ(t.textBoxCount(), 1);
    EXPECT_EQ(t.textBox(0).rect, QRectF(64, 32, 128, 64));
    EXPECT_EQ(t.textBox(0).text, QStringLiteral("given"));
    EXPECT_EQ(t.penX(), 3);
    EXPECT_EQ(t.penY(), 1.5);

    const QString text = QStringLiteral("Measured text");
    const QFontMetrics metrics{QFont()};
    t.addTextBox(text, 0, 0.5, 0, 0);
    const QRectF r = t.textBox(1).rect;
    EXPECT_EQ(r.bottom(), 32);  // a measured box stands above its y
    EXPECT_EQ(r.height(), metrics.height() + 4);
    EXPECT_EQ(r.width(), metrics.horizontalAdvance(text) + 4);
    EXPECT_EQ(r.left(), 0);
    EXPECT_DOUBLE_EQ(t.penX(), (metrics.horizontalAdvance(text) + 4) / 64.0);

    // At pixel size 0 nothing can be measured: an empty box, no division.
    QZAQffText z;
    z.setPixelSize(0);
    z.addTextBox(text, 1, 1, 0, 0);
    EXPECT_EQ(z.textBox(0).rect, QRectF(0, 0, 0, 0));
    EXPECT_EQ(z.penX(), 1);
}

TEST(TextCanvas, MarksOfCharacterObjects)
{
    GridFont font;
    QZAQffText t;
    t.setFontInfo(&font, 0);
    t.clearGlyphMarks(5);
    EXPECT_EQ(t.cachedCharacter(5), nullptr);
    t.addGlyphMark(5, 100, 200, 7, 0);
    t.addGlyphMark(5, 300, 400, 8, 1);
    ASSERT_NE(t.cachedCharacter(5), nullptr);
    ASSERT_EQ(t.cachedCharacter(5)->anchors().size(), 2u);
    EXPECT_EQ(t.cachedCharacter(5)->anchors()[1].number, 8);
    t.clearGlyphMarks(5);
    EXPECT_TRUE(t.cachedCharacter(5)->anchors().empty());
    // A new font drops the character objects with their marks.
    t.addGlyphMark(5, 1, 2, 3, 4);
    t.setFontInfo(&font, 0);
    EXPECT_EQ(t.cachedCharacter(5), nullptr);
}

TEST(TextCanvas, DemonstrationLayout)
{
    QZAQffText t;
    t.addDemoGlyphs();
    EXPECT_EQ(t.backgroundColor(), QColor(QStringLiteral("#ccaa00")));
    ASSERT_EQ(t.glyphCount(), 78);
    // The colour turns before the second and third record of a pass and after it.
    EXPECT_EQ(t.glyph(0).glyphColor, QColor(255, 0, 0));
    EXPECT_EQ(t.glyph(1).glyphColor, QColor(75, 99, 53));
    EXPECT_EQ(t.glyph(2).glyphColor, QColor(150, 198, 106));
    EXPECT_EQ(t.glyph(3).glyphColor, QColor(225, 42, 159));
    EXPECT_EQ(t.glyph(4).x, 160);
    EXPECT_EQ(t.glyph(4).y, 200);
    EXPECT_EQ(t.glyph(5).y, 360);

    QZAQffText s;
    s.showDemo();
    EXPECT_EQ(s.backgroundColor(), QColor(Qt::white));
    ASSERT_EQ(s.glyphCount(), 78);
    const QZAQffTextGlyph &first = s.glyph(0), &last = s.glyph(77);
    EXPECT_EQ(first.gid, 101u);
    EXPECT_EQ(QPointF(first.x, first.y), QPointF(0, 800));
    EXPECT_EQ(QSizeF(first.sizeX, first.sizeY), QSizeF(200, 400));
    EXPECT_EQ(first.opacity, 128);
    EXPECT_EQ(first.showFlags, 0x4200027);
    EXPECT_EQ(last.gid, 126u);
    EXPECT_EQ(QPointF(last.x, last.y), QPointF(0, 9120));
    EXPECT_EQ(QSizeF(last.sizeX, last.sizeY), QSizeF(1700, 1400));
    // Without a font each glyph is still placed.
    EXPECT_GT(s.bounds().width(), 1000);
    EXPECT_GT(s.bounds().height(), 9120);
}

TEST(TextCanvas, ViewCentreAcrossZoomAndPixelSize)
{
    QZAQffText t;
    t.setZoomFactor(200);
    t.setViewCentre(101, -50);
    EXPECT_EQ(t.viewCentre(), QPoint(101, -50));
    t.setZoomFactor(100);
    EXPECT_EQ(t.viewCentre(), QPoint(51, -25));  // 50.5 away from zero
    t.rescaleViewCentre(128);
    EXPECT_EQ(t.viewCentre(), QPoint(101, -50));
    t.setPixelSize(0);
    t.rescaleViewCentre(64);  // nothing to scale from
    EXPECT_EQ(t.viewCentre(), QPoint(101, -50));
    t.setZoomFactor(0);
    t.setViewCentre(10, 10);
    EXPECT_EQ(t.viewCentre(), QPoint(0, 0));
}

// ---------------------------------------------------------------- fonts and painting

TEST(TextCanvas, NewFontReloadsEveryGlyph)
{
    GridFont a, b(150);
    QZAQffText t;
    t.setFontInfo(&a, 0);
    EXPECT_EQ(t.fontNode(), &a);
    t.appendGlyph(record(3, 10, 80, 64));
    t.appendGlyph(record(4, 80, 80, 64));
    QImage img(200, 120, QImage::Format_ARGB32);
    QPainter p(&img);
    t.paint(&p, QPalette(), QRectF(0, 0, 200, 120));
    EXPECT_EQ(std::set<int>(a.loaded.begin(), a.loaded.end()), (std::set<int>{3, 4}));
    const double before = t.cachedCharacter(3)->advanceWidth();
    t.setFontInfo(&b, 0);
    EXPECT_EQ(t.fontNode(), &b);
    t.paint(&p, QPalette(), QRectF(0, 0, 200, 120));
    p.end();
    EXPECT_EQ(std::set<int>(b.loaded.begin(), b.loaded.end()), (std::set<int>{3, 4}));
    EXPECT_EQ(t.cachedCharacter(3)->advanceWidth(), before + 100);
    // The loaded outline writes back into the new font.
    EXPECT_TRUE(t.saveGlyphOutline(0));
    EXPECT_EQ(b.saved, std::vector<int>{3});
    EXPECT_TRUE(a.saved.empty());
}

TEST(TextCanvas, PaintDrawsOnlyTheExposedGlyphs)
{
    GridFont font;
    QZAQffText t;
    t.setFontInfo(&font, 0);
    // Three glyphs of 100 pixels per em, far apart on one line.
    t.appendGlyph(record(1, 0, 100, 100));
    t.appendGlyph(record(2, 1000, 100, 100));
    t.appendGlyph(record(3, 2000, 100, 100));
    t.addTextBoxRect(QStringLiteral("box"), QRectF(1000, 150, 80, 30));
    const QRectF d = t.displayRect();

    // The exposed part of the widget holds the second glyph only.
    const QRectF exposed(1000 - d.x() - 20, 0, 200, d.height());
    QImage img(int(d.width()), int(d.height()), QImage::Format_ARGB32);
    img.fill(Qt::blue);
    QPainter p(&img);
    t.paint(&p, QPalette(), exposed);
    p.end();
    EXPECT_EQ(font.loaded, std::vector<int>{2});

    // Only the exposed rectangle was painted, white where no glyph is.
    const QRect e(int(exposed.x()), int(exposed.y()), int(exposed.width()), int(exposed.height()));
    EXPECT_EQ(img.pixelColor(e.left() - 1, 5), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(e.right() + 1, 5), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(e.left() + 1, 5), QColor(Qt::white));
    // The square of glyph 2 from 5 to 55 pixels right of its origin and 50
    // pixels up from its baseline, in widget pixels.
    const int ox = int(1000 - d.x()), by = int(100 - d.y());
    EXPECT_TRUE(hasInk(img, QRect(ox + 10, by - 40, 30, 30)));
    EXPECT_FALSE(hasInk(img, QRect(ox + 60, by - 40, 10, 30)));
    // The text box, light grey, over the glyphs.
    EXPECT_EQ(img.pixelColor(ox + 2, int(150 - d.y()) + 27), QColor(Qt::lightGray));

    // Nothing exposed: nothing painted.
    QImage none(10, 10, QImage::Format_ARGB32);
    none.fill(Qt::blue);
    QPainter q(&none);
    t.paint(&q, QPalette(), QRectF(0, 0, 0, 10));
    t.paint(&q, QPalette(), QRectF(0, 0, -5, -5));
    t.paint(nullptr, QPalette(), QRectF(0, 0, 5, 5));
    q.end();
    EXPECT_EQ(none.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(font.loaded, std::vector<int>{2});
}

TEST(TextCanvas, OwnFormatFontRendersWhereTheLayoutSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.be");
    {
        RwsFont *f = rws_font_new(0);
        ASSERT_EQ(rws_open(f, QFile::encodeName(path).constData(), nullptr, RWS_OPEN_WRITE_CREATE),
                  0);
        RwsChar *ch = rws_char_new();
        const int16_t k[5] = {12, 13, 13, 13, 13};
        const float x[5] = {1500, 9000, 9000, 1500, 1500};
        const float y[5] = {0, 0, 7500, 7500, 0};
        rws_char_set_points(ch, 5, k, x, y);
        rws_char_set_metrics(ch, 65, 10500, 1500, 15000, 100);
        rws_char_set_body(ch, 15000);
        rws_char_set_outline_format(ch, RWS_FORMAT_CUBIC);
        ASSERT_EQ(rwbs_write(f, ch), 0);
        rws_char_free(&ch);
        ASSERT_EQ(rwbs_save(f), 0);
        rws_close(f);
        rws_font_free(&f);
    }
    QZAQffZAQFont font(path);
    QZAQffText t;
    t.setFontInfo(&font, 0);
    t.setPixelSize(100);
    t.addGlyphAtPen(65);
    t.addGlyph(66, 2, 1);  // not in the font: placed, drawn as its status
    ASSERT_EQ(t.cachedCharacter(65)->status(), 0);
    EXPECT_EQ(t.cachedCharacter(66)->status(), 3);
    EXPECT_NEAR(t.penX(), 10500.0 / 15000, 1e-9);

    const QRectF d = t.displayRect();
    QImage img(int(std::ceil(d.width())), int(std::ceil(d.height())), QImage::Format_ARGB32);
    QPainter p(&img);
    t.paint(&p, QPalette(), QRectF(QPointF(0, 0), d.size()));
    p.end();
    // The square spans 10 to 60 pixels right of the origin, 0 to 50 up.
    const int ox = int(-d.x()), by = int(-d.y());
    EXPECT_TRUE(hasInk(img, QRect(ox + 12, by - 48, 46, 46)));
    EXPECT_FALSE(hasInk(img, QRect(ox + 62, by - 48, 10, 46)));
    EXPECT_FALSE(hasInk(img, QRect(ox + 12, by - 60, 46, 8)));
}

TEST(TextCanvas, OddRecordsArePlacedWithoutHarm)
{
    // Glyph numbers beyond the int range, sizes of 0 and below, positions
    // that are not numbers: laid out and painted without a fault.
    GridFont font;
    QZAQffText t;
    t.setFontInfo(&font, 0);
    t.appendGlyph(record(0xFFFFFFFFu, 10, 10, 64));
    t.appendGlyph(record(1, 10, 10, 0));
    t.appendGlyph(record(2, 10, 10, -64));
    t.appendGlyph(record(3, std::nan(""), 10, 64));
    t.appendGlyph(record(4, 10, 10, 1e12));
    EXPECT_EQ(t.cachedCharacter(0xFFFFFFFFu)->status(), 2);
    t.addGlyphAtPen(0xFFFFFFFFu);
    t.setZoomFactor(0);
    t.setZoomFactor(6400);
    QImage img(64, 64, QImage::Format_ARGB32);
    QPainter p(&img);
    t.paint(&p, QPalette(), QRectF(0, 0, 64, 64));
    t.paint(&p, QPalette(), QRectF(1e15, 1e15, 64, 64));
    p.end();
    EXPECT_EQ(t.glyphCount(), 6);
}
