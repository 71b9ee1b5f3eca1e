// The character object over a test font that counts its requests and over
// fonts of the maker's formats written into a temporary folder.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "gui/glyph/character/qzaqffcharacter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "gui/glyph/qzaqundostack.h"

namespace {

// Texts need the font database of a GUI application.
class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Qt keeps a reference to argc and the argv array for as long as the application object
        // lives, so these must be static. As locals they would dangle once SetUp returned.
        static int argc = 1;
        static char name[] = "test_gui_character";
        static char *argv[] = {name, nullptr};
        // Qt permits one application object per process, so an existing one is kept. The new
        // object is never deleted here and lives until the process ends.
        if (!QCoreApplication::instance())
            new QGuiApplication(argc, argv);
    }
};
::testing::Environment *const guiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

// A square glyph record of the number in a cubic outline.
RwsChar *squareRecord(int number, float x0, float s, double advance, double lsb)
{
    // Builds a closed square of five points, where kind 12 starts the contour and 13 is a corner.
    // The last point repeats the first: x0 = 50 and s = 100 give (50,0), (150,0), (150,100),
    // (50,100), (50,0). The caller owns the record and must release it with rws_char_free, which
    // it may do as soon as an outline has been created from it.
    RwsChar *ch = rws_char_new();
    const int16_t k[5] = {12, 13, 13, 13, 13};
    const float x[5] = {x0, x0 + s, x0 + s, x0, x0};
    const float y[5] = {0, 0, s, s, 0};
    rws_char_set_points(ch, 5, k, x, y);
    rws_char_set_metrics(ch, number, advance, lsb, 1000, 100);
    rws_char_set_body(ch, 1000);
    rws_char_set_outline_format(ch, RWS_FORMAT_CUBIC);
    return ch;
}

// A font of the file type given that hands out squares for the numbers 65 to
// 67, counts its requests and records the variation pointer it is handed.
class CountingFont : public QZAQffFile, public QZAQffFont {
public:
    explicit CountingFont(int flags = 0x2) : QZAQffFile(QStringLiteral("/nowhere/t.otf"), 1u), m_flags(flags)
    {
        setFileType(13);
    }
    int fontFlags(int) override { return m_flags; }
    int glyphIndex(const ZAQGid &id, int) override
    {
        // The numbers 65, 66 and 67 become the glyph indices 0, 1 and 2, and these index the saved
        // map and scale the squares. Anything else, such as 99 or a glyph name, gives -1, which
        // the character reports as status 3.
        return id.kind() == UCLNumType && id.number() >= 65 && id.number() <= 67 ? id.number() - 65
                                                                                  : -1;
    }
    bool fontMetrics(int fid, double *upm, double *xMin, double *yMin, double *xMax,
                     double *yMax, double *asc, double *desc, double *ta, double *td, double *wa,
                     double *wd, int *flags) override
    {
        ++metricsCalls;
        // Stores the pointer in force at the moment of the request, not the coordinates behind it.
        // The variation test compares addresses, so it can tell whose array was active even where
        // the values agree.
        seenCoords.push_back(m_coords);
        if (upm)
            *upm = 1000;
        bool ok = QZAQffFont::fontMetrics(fid, upm, xMin, yMin, xMax, yMax, asc, desc, ta, td, wa,
                                          wd, flags);
        // Applied after the base class call so that the narrow box is what the caller finally
        // sees: 10 to 10.5 is half a unit wide.
        if (degenerateBox && xMin && xMax) {
            *xMin = 10;
            *xMax = 10.5;
        }
        return ok;
    }
    bool glyphMetrics(int, int cid, int, double *lsb, double *rsb, double *tsb, double *bsb,
                      double *xMin, double *yMin, double *xMax, double *yMax) override
    {
        // The box grows with the glyph index: index 0 spans 50 to 150 and index 1 spans 50 to 250.
        // With bearings of 50 and 30 the advance of index 0 comes to 50 + 100 + 30 = 180, the
        // number the placement test relies on.
        ++glyphMetricsCalls;
        seenCoords.push_back(m_coords);
        *lsb = 50;
        *rsb = 30;
        *tsb = 100;
        *bsb = 0;
        *xMin = 50;
        *yMin = 0;
        *xMax = 50 + 100 * (cid + 1);
        *yMax = 100 * (cid + 1);
        return true;
    }
    QZAQOutline *glyphOutline(int, int cid, int, int, double, double, int) override
    {
        // Counted before the early return, so a request that yields no outline still shows up in
        // outlineCalls.
        ++outlineCalls;
        seenCoords.push_back(m_coords);
        if (noOutline || cid < 0)
            return nullptr;
        RwsChar *r = squareRecord(65 + cid, 50, 100 * (cid + 1), 180 + 100 * (cid + 1), 50);
        QZAQOutline *o = QZAQOutline::create(r);
        rws_char_free(&r);
        return o;
    }
    QZAQImage *glyphImage(int, int, int, int, int) override
    {
        // There is never an image to hand out, yet the request is counted. This lets a test check
        // that an empty answer is remembered and not asked for again.
        ++imageCalls;
        seenCoords.push_back(m_coords);
        return nullptr;
    }
    float *variationCoords(int) override { return m_coords; }
    bool setVariationCoords(int, const float *coords) override
    {
        // Keeps the caller's pointer without copying, so the array must outlive its use here. The
        // cast is needed because variationCoords hands the same pointer back as non-const.
        m_coords = const_cast<float *>(coords);
        return true;
    }
    int glyphVersionOriginal(int, int) override { return 7; }
    // A glyph reports its original version 7 until setOutline has stored it, and -1 from then on.
    // revertGlyph erases the entry and so brings the 7 back.
    int glyphVersionCurrent(int, int cid) override { return saved.count(cid) ? -1 : 7; }
    bool setOutline(int, int cid, QZAQOutline *o) override
    {
        // Keeps just the x of the second point, which is enough to recognise a shifted square: 150
        // for the untouched glyph 0 and 160 after a move by 10. The outline itself is neither kept
        // nor freed.
        saved[cid] = o->xCoordinates()[1];
        return true;
    }
    bool revertGlyph(int, int cid) override
    {
        ++reverts;
        saved.erase(cid);
        return true;
    }

    int m_flags;
    float *m_coords = nullptr;
    float ownCoords[2] = {0.5f, 0.5f};
    bool noOutline = false;
    bool degenerateBox = false;
    int metricsCalls = 0, glyphMetricsCalls = 0, outlineCalls = 0, imageCalls = 0, reverts = 0;
    std::vector<float *> seenCoords;
    std::map<int, float> saved;
};

// Records the lines drawn through it.
class LineEngine : public QPaintEngine {
public:
    // AllFeatures tells QPainter that the engine handles everything itself, so the painter does
    // not emulate missing features and convert lines into other primitives. Polygons and pixmaps
    // are dropped, which leaves got with nothing but lines, in drawing order.
    LineEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *lines, int n) override
    {
        for (int i = 0; i < n; ++i)
            got.push_back(lines[i]);
    }
    Type type() const override { return User; }
    std::vector<QLineF> got;
};

class LineDevice : public QPaintDevice {
public:
    // paintEngine is const in QPaintDevice but must return a non-const pointer, hence the mutable
    // engine member.
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 1000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        // Qt expects this metric as a fixed-point number with 65536 standing for a ratio of 1.
        case PdmDevicePixelRatioScaled: return 1 * 65536;
        default: return 1;
        }
    }
    mutable LineEngine engine;
};

QZAQCharMapping unitMapping()
{
    // One glyph unit is one device unit, y up, baseline at 500.
    QZAQCharMapping m;
    // A glyph point (x, y) lands on the device at (100 + x, 500 - y). A descender of -200 is
    // therefore at 700 and a top of 800 at -300. The expected numbers of the guideline tests
    // follow from this.
    m.setResolution(1, 1).setScale(1, -1).setOffset(100, 500);
    return m;
}

} // namespace

// ---------------------------------------------------------------- life cycle

TEST(Character, StatusesAndDefaultBox)
{
    QZAQffCharacter ch;
    EXPECT_EQ(ch.status(), 1);
    EXPECT_EQ(ch.unitsPerEm(), 1000);
    EXPECT_EQ(ch.outline(), nullptr);
    EXPECT_EQ(ch.statusText(1), "no font selected");

    CountingFont font;
    ch.setFontInfo(&font, 0);
    EXPECT_EQ(ch.status(), 2);  // setGid(-1)
    // Without a glyph the box is a default one, stated for an em of 15000 and scaled to the font's
    // own: 9999 * 1000 / 15000 = 666.6.
    EXPECT_DOUBLE_EQ(ch.xMax(), 1000.0 / 15000 * 9999);
    EXPECT_DOUBLE_EQ(ch.yMax(), 1000.0 / 15000 * 9999);
    EXPECT_TRUE(ch.label().isEmpty());
    ch.setGid(99);
    EXPECT_EQ(ch.status(), 3);
    ch.setGid(66);
    EXPECT_EQ(ch.status(), 0);
    EXPECT_EQ(ch.xMax(), 250);
    // Set before the next glyph is chosen. Choosing a glyph does not fetch its outline, so status
    // 4 can appear only after outline() has asked the font and got nothing; the status is read
    // after that call for this reason.
    font.noOutline = true;
    ch.setGid(65);
    EXPECT_EQ(ch.outline(), nullptr);
    EXPECT_EQ(ch.status(), 4);
}

TEST(Character, FontBoxRepair)
{
    // Derives from the character to reach its protected font box, which has no public getter used
    // here.
    struct Probe : QZAQffCharacter {
        double width() const { return m_fontXMax - m_fontXMin; }
        double left() const { return m_fontXMin; }
    } ch;
    CountingFont font;
    // Must be set before setFontInfo, because that call reads the font box. A box this narrow is
    // replaced by one from 0 to the em of 1000.
    font.degenerateBox = true;  // 0.5 units wide
    ch.setFontInfo(&font, 0);
    EXPECT_EQ(ch.left(), 0);
    EXPECT_EQ(ch.width(), 1000);
}

TEST(Character, LazyLoadingAndStaleness)
{
    CountingFont font;
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(65);
    EXPECT_EQ(font.outlineCalls, 0);
    ASSERT_NE(ch.outline(), nullptr);
    ch.outline();
    EXPECT_EQ(font.outlineCalls, 1);
    // Marks the loaded outline as out of date, so the next outline() asks the font again although
    // the glyph is the same. Without this call the second request above was answered from the
    // character.
    ch.invalidateOutline();
    ch.outline();
    EXPECT_EQ(font.outlineCalls, 2);
    ch.setGid(66);
    ch.outline();
    EXPECT_EQ(font.outlineCalls, 3);
    ch.image();
    ch.image();
    EXPECT_EQ(font.imageCalls, 1);
}

TEST(Character, PlaceholderOutline)
{
    QZAQffCharacter ch;
    // With no font there is nothing to load, so the placeholder is built instead. It is meant for
    // drawing alone: outline() still returns null, and code that edits outlines never gets hold of
    // it.
    ch.loadOutline();
    // The placeholder stands in while the status is not 0.
    EXPECT_EQ(ch.outline(), nullptr);
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    ch.setShowFlags(0x800000);
    ch.centerInEmSquare();
    ch.fitMappingToRect(QRectF(0, 0, 200, 200), 10);
    QPainter p(&img);
    ch.draw(&p, QPalette(), nullptr);
    p.end();
    int dark = 0;
    // Samples every second pixel both ways, 10000 in all. More than 200 of them, 2 %, must be
    // darker than the white background, which proves that something was drawn without fixing its
    // exact look.
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 200; x += 2)
            dark += qGray(img.pixel(x, y)) < 250;
    EXPECT_GT(dark, 200);
}

TEST(Character, PlaceholderShape)
{
    // 142 points in 10 contours: 10 starts, 52 corners, 80 curve points.
    struct Probe : QZAQffCharacter {
        QZAQOutline *placeholder()
        {
            makePlaceholderOutline();
            return m_outline;
        }
    } ch;
    QZAQOutline *o = ch.placeholder();
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->pointCount(), 142);
    EXPECT_EQ(o->contourCount(), 10);
    // Indexed directly by point type, so types must stay below 16. The three counts checked add up
    // to 142, which leaves no room for a point of another kind.
    int kinds[16] = {};
    for (int i = 0; i < 142; ++i)
        ++kinds[o->pointTypes()[i]];
    EXPECT_EQ(kinds[12], 10);
    EXPECT_EQ(kinds[13], 52);
    EXPECT_EQ(kinds[14], 80);
    // The contours have 13, 15, 18 and 18 points, then six times 13; the running sums give these
    // starts and end at 142.
    const int starts[10] = {0, 13, 28, 46, 64, 77, 90, 103, 116, 129};
    for (int c = 0; c < 10; ++c) {
        int first = 0, last = 0;
        ASSERT_TRUE(o->contourRange(c, &first, &last));
        EXPECT_EQ(first, starts[c]);
    }
}

TEST(Character, MetricsAfterAssign)
{
    CountingFont font;
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(65);
    RwsChar *r = squareRecord(65, 100, 200, 500, 100);
    ch.setOutline(QZAQOutline::create(r));
    rws_char_free(&r);
    EXPECT_EQ(ch.xMin(), 100);
    EXPECT_EQ(ch.xMax(), 300);
    // The right bearing is what the advance leaves after the left bearing and the box: 500 - 100 -
    // 200 = 200. It is taken from the record assigned, not from the bearing of 30 the font
    // reports.
    EXPECT_DOUBLE_EQ(ch.rightSideBearing(), 500 - 100 - 200);
    ch.setOutline(nullptr);
    EXPECT_DOUBLE_EQ(ch.advanceWidth(), 500);  // the advance stays
    // Without font, assignOutline takes the outline's units per em.
    QZAQffCharacter free;
    r = squareRecord(65, 0, 100, 300, 0);
    rws_char_set_body(r, 2048);
    free.assignOutline(QZAQOutline::create(r));
    rws_char_free(&r);
    EXPECT_EQ(free.status(), 0);
    EXPECT_EQ(free.unitsPerEm(), 2048);
}

TEST(Character, DeletedFileNode)
{
    // On the heap so that it can be destroyed while the character still refers to it. The
    // character must notice this by itself, since nothing tells it through its public calls.
    auto *font = new CountingFont;
    QZAQffCharacter ch;
    ch.setFontInfo(font, 0);
    ch.setGid(65);
    EXPECT_NE(ch.checkFontPointer(), nullptr);
    delete font;
    ::testing::internal::CaptureStdout();
    // Capturing starts after the deletion, so the text compared holds just what this call prints.
    // The call also drops the character back to status 1 and clears the file node.
    EXPECT_EQ(ch.checkFontPointer(), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "QZAQffCharacter::gid=65 : [WARNING] m_xff is NULL but m_pfont is not.\n");
    EXPECT_EQ(ch.status(), 1);
    EXPECT_EQ(ch.fileNode(), nullptr);
}

// ---------------------------------------------------------------- variation

TEST(Character, VariationSwapsAroundEveryRequest)
{
    CountingFont font;
    float fontOwn[2] = {0, 0};
    font.m_coords = fontOwn;
    QZAQffCharacter ch;
    EXPECT_EQ(ch.supDataIndex(), -1);
    // The result says whether anything changed: switching off what is off gives false, and so does
    // setting the same array and index a second time.
    EXPECT_FALSE(ch.setVariation(false, nullptr, 0));
    EXPECT_TRUE(ch.setVariation(true, font.ownCoords, 3));
    EXPECT_FALSE(ch.setVariation(true, font.ownCoords, 3));
    EXPECT_EQ(ch.supDataIndex(), 3);
    ch.setFontInfo(&font, 0);
    ch.setGid(66);
    ch.outline();
    ch.image();
    // The font may be shared, so its own pointer must be back in place once the requests are done.
    // The character's array is active just while a request runs, as the four recorded pointers
    // show: font box, glyph metrics, outline and image.
    EXPECT_EQ(font.m_coords, fontOwn);
    ASSERT_EQ(font.seenCoords.size(), 4u);
    for (float *seen : font.seenCoords)
        EXPECT_EQ(seen, font.ownCoords);
    EXPECT_EQ(ch.variationCoords(), font.ownCoords);
    EXPECT_TRUE(ch.setVariation(false, nullptr, 0));
    EXPECT_FALSE(ch.flags() & QZAQffCharacter::OwnVariation);
}

// ---------------------------------------------------------------- placement

TEST(Character, PlacementQueries)
{
    CountingFont font;
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(65);  // box 50..150, lsb 50, rsb 30
    EXPECT_EQ(ch.originX(), 0);
    EXPECT_EQ(ch.advanceX(), 180);
    EXPECT_EQ(ch.advanceX() - ch.originX(), ch.advanceWidth());
    // The first value shifts the origin and the advance point alike, from 0 and 180 to -100 and
    // 80, so their distance stays 180. The third value, tried next, moves the advance point alone,
    // to 280.
    ch.setExtraSpacing(100, 0, 0, 0);
    EXPECT_EQ(ch.originX(), -100);
    EXPECT_EQ(ch.advanceX(), 80);
    ch.setExtraSpacing(0, 0, 100, 0);
    EXPECT_EQ(ch.originX(), 0);
    EXPECT_EQ(ch.advanceX(), 280);
    ch.setExtraSpacing(0, 0, 0, 0);

    // Each kind puts another reference point on the device position (300, 400): the origin for 1,
    // the advance point for 2, and for 3 the left edge of an em centred on the advance. For kind 3
    // that x is (0 + 180 - 1000) / 2 = -410, and y is not checked.
    for (int kind : {1, 2, 3}) {
        ch.setMappingAt(300, 400, 50, 60, kind);
        double rx = ch.originX(), ry = ch.baselineY();
        if (kind == 2)
            rx = ch.advanceX();
        if (kind == 3) {
            rx = (ch.originX() + ch.advanceX() - ch.unitsPerEm()) / 2;
            ry = ch.verticalOriginY();
        }
        const QPointF d = ch.mapping().mapToDevice(rx, ry);
        EXPECT_NEAR(d.x(), 300, 1e-9) << kind;
        if (kind != 3) {
            EXPECT_NEAR(d.y(), 400, 1e-9) << kind;
        }
    }

    ch.addAnchor(10, 20, 1, 0);
    EXPECT_EQ(ch.entryAnchor(1).x, 10);
    // No exit anchor was added for this class, so the advance point at 180 stands in for it.
    EXPECT_EQ(ch.exitAnchor(1).x, 180);
}

TEST(Character, FitMappingToRect)
{
    QZAQffCharacter ch;
    const QRectF box(0, -200, 1000, 1200);
    ch.setFontBoxOverride(&box);
    ch.fitMappingToRect(QRectF(0, 0, 200, 100), 10);
    // Height is the tighter side: 90 of the 100 units remain after the margin, and 90 / 1200 *
    // 1000 gives 75 for a whole em. The vertical scale has the opposite sign because device y
    // grows downwards.
    EXPECT_DOUBLE_EQ(ch.mapping().scaleX(1), 75);
    EXPECT_DOUBLE_EQ(ch.mapping().scaleY(1), -75);
}

TEST(Character, DeviceBoxMargins)
{
    CountingFont font;
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(65);
    ch.setMapping(unitMapping());
    QZAQCharSettings s = ch.charSettings();
    s.setShowFlags(0);
    s.setGuideFlags(0);
    ch.setCharSettings(s);
    const QRectF plain = ch.deviceBox();
    s.setShowFlags(0x2);  // group of 0.02 em
    ch.setCharSettings(s);
    EXPECT_NEAR(ch.deviceBox().width(), plain.width() + 2 * 0.02, 1e-9);
    // The show flag is still set, yet the width grows by 2 and not by 2.04. The margins of the
    // flags are thus not added up; the largest one wins. The mapping's scale of 1 makes an em
    // count as one device unit here.
    s.setGuideFlags(0x1);  // a full em
    ch.setCharSettings(s);
    EXPECT_NEAR(ch.deviceBox().width(), plain.width() + 2, 1e-9);
}

TEST(Character, SelectionRectRetry)
{
    CountingFont font;
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(65);
    ch.setMapping(unitMapping());
    QZAQOutline *o = ch.outline();
    ASSERT_NE(o, nullptr);
    o->selection().setMode(1);
    o->selection().appendIndex(1);
    bool found = false;
    // A single selected point has no extent, so the size of the rectangle cannot tell whether
    // anything was selected. The found flag does that.
    const QRectF point = ch.selectionDeviceRect(false, &found);
    EXPECT_TRUE(found);
    EXPECT_LT(point.width(), 1e-100);  // one point: no extent
    const QRectF wider = ch.selectionDeviceRect(true);
    EXPECT_GE(wider.width(), 0);
    // The wider lookup must leave the selection mode as the user set it, even if it tries another
    // one on the way.
    EXPECT_EQ(o->selection().mode(), 1);
}

// ---------------------------------------------------------------- drawing

namespace {
int countColour(const QImage &img, QRgb colour)
{
    int n = 0;
    // Alpha is masked out, and the match is exact. Blended pixels at antialiased edges do not
    // count, so the tests compare against loose lower bounds.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

class QuietSink : public QZAQMessageSink {
public:
    // Installs itself for its own lifetime, so messages are swallowed from the declaration to the
    // end of the scope. Declared after the set-up calls, it records the levels of the draws alone.
    QuietSink() { install(this); }
    ~QuietSink() override { uninstall(this); }
    void dispatchMessage(const QString &, bool) override {}
    void setMessageLevel(int level) override { levels.push_back(level); }
    std::vector<int> levels;
};
} // namespace

TEST(CharacterDrawing, StatusTextInWarningColour)
{
    CountingFont font;
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(99);
    QZAQCharSettings s = ch.charSettings();
    s.setColor(19, QColor(255, 0, 0));
    s.setShowFlags(0x10);
    ch.setCharSettings(s);
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    ch.centerInEmSquare();
    ch.fitMappingToRect(QRectF(0, 0, 300, 300), 10);
    QuietSink sink;
    {
        QPainter p(&img);
        ch.draw(&p, QPalette(), nullptr);
        // A nested draw keeps the level quiet until the outer one ends.
        QZAQMessageSink::quietMessages();
        ch.draw(&p, QPalette(), nullptr);
        QZAQMessageSink::restoreMessages();
    }
    EXPECT_GT(countColour(img, qRgb(255, 0, 0)), 10);
    // Each pair is one switch to quiet and one back. The second pair covers both the explicit
    // quietMessages and the draw inside it; if the nesting were not counted, the inner draw would
    // add a pair of its own.
    EXPECT_EQ(sink.levels, (std::vector<int>{1, 2, 1, 2}));
}

TEST(CharacterDrawing, GlyphFillAndMonochrome)
{
    CountingFont font;
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(66);
    ch.setShowFlags(0x1 | 0x2 | 0x80000);
    ch.setGlyphColor(QColor(0, 0, 255));
    QZAQCharSettings s = ch.charSettings();
    s.setColor(2, QColor(0, 255, 0));
    ch.setCharSettings(s);
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    ch.centerInEmSquare();
    ch.fitMappingToRect(QRectF(0, 0, 300, 300), 10);
    QPainter p(&img);
    ch.draw(&p, QPalette(), nullptr);
    p.end();
    EXPECT_GT(countColour(img, qRgb(0, 0, 255)), 100);  // the fill keeps its colour
    EXPECT_EQ(countColour(img, qRgb(0, 255, 0)), 0);    // the stroke is black
    // Drawing rebuilds the painter paths from the outline and must clear the mark, or each later
    // draw would build them again.
    EXPECT_FALSE(ch.flags() & QZAQffCharacter::PathsStale);
}

TEST(CharacterDrawing, TargetOutlineOnlyForKnownFormats)
{
    CountingFont font;
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(66);
    QZAQCharSettings s = ch.charSettings();
    s.setShowFlags(0);
    s.setGuideFlags(0x1000);  // the target outline filled
    s.setColor(30, QColor(0, 200, 0));
    ch.setCharSettings(s);
    ch.centerInEmSquare();
    ch.fitMappingToRect(QRectF(0, 0, 300, 300), 10);
    for (int format : {11, 14, 15, 6}) {
        // The same character is drawn in every round with nothing reset in between, so the
        // settings have to be read anew at each draw for the format to take effect.
        QSettings().setValue("/tool/gedt/func/targetoutline/format", format);
        QSettings().setValue("/tool/gedt/func/targetoutline/grid", 0);
        QImage img(300, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        ch.draw(&p, QPalette(), nullptr);
        p.end();
        // The gtest macros are built to be used as a single statement, so the else below belongs
        // to this if even without braces.
        if (format == 11)
            EXPECT_EQ(countColour(img, qRgb(0, 200, 0)), 0);
        else
            EXPECT_GT(countColour(img, qRgb(0, 200, 0)), 100) << format;
    }
    // QSettings persists beyond the process, so the keys are removed to keep them from steering
    // other tests or later runs.
    QSettings().remove("/tool/gedt/func/targetoutline");
}

TEST(CharacterDrawing, RoundingModes)
{
    const struct {
        // Type 13 shows that the flags matter: flag 1 gives mode 2 and flag 2 gives mode 1. Types
        // 5, 6 and 11 give 0, while 3, 8 and 12 give -1.
        int type, flags, mode;
    } cases[] = {{5, 0, 0}, {6, 0, 0}, {11, 0, 0}, {8, 0, -1}, {12, 0, -1},
                 {13, 1, 2}, {13, 2, 1}, {17, 0, 1}, {24, 1, 2}, {3, 0, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(QZAQffCharacter::outlineRoundingMode(c.type, c.flags), c.mode) << c.type;
}

// ---------------------------------------------------------------- guidelines

TEST(Guidelines, DefaultsDrawFrameAndTwoLines)
{
    QZAQGuidelines g;
    QZAQGuidelines::Metrics m;
    m.em = 1000;
    m.descender = -200;
    m.ascender = 800;
    m.advanceX = 600;
    m.boxRight = 500;
    m.boxTop = 700;
    const QZAQCharMapping map = unitMapping();
    LineDevice dev;
    {
        QPainter p(&dev);
        g.drawEmFrames(&p, &map, m);
        g.drawVerticalLines(&p, &map, m);
        g.drawHorizontalLines(&p, &map, m);
        g.drawGrid(nullptr, &map, m);
        QZAQCharMapping invalid;
        invalid.setScale(0, 0);
        g.drawGrid(&p, &invalid, m);
    }
    const auto &l = dev.engine.got;
    // Four lines of the frame, the origin line and the advance line. The horizontal lines add
    // nothing by default, and the grid is skipped both for a null painter and for a mapping with
    // scale 0.
    ASSERT_EQ(l.size(), 6u);
    // Frame: origin 0 (device 100) to 1000, descender -200 (device 700) up.
    EXPECT_EQ(l[0], QLineF(100, 700, 100, -300));
    EXPECT_EQ(l[3], QLineF(1100, 700, 100, 700));
    EXPECT_EQ(l[4].x1(), 100);  // the origin line
    EXPECT_EQ(l[5].x1(), 700);  // the advance line
}

TEST(Guidelines, SlantEmSizeInnerFrame)
{
    QZAQGuidelines g;
    // The slant turns about the baseline, so points there keep their x. With tan 12° = 0.2126 the
    // left side runs from about x = 185.0 at the bottom to -250.3 at the top.
    g.angle = 12;
    g.emsize = 2048;
    g.emoffs = -400;
    g.inner_frame = 1;
    QZAQGuidelines::Metrics m;
    const QZAQCharMapping map = unitMapping();
    LineDevice dev;
    {
        QPainter p(&dev);
        g.drawEmFrames(&p, &map, m);
    }
    const auto &l = dev.engine.got;
    ASSERT_EQ(l.size(), 8u);
    const double t = std::tan(12 * 3.141592653589793 / 180);
    // Outer left side from bottom (-400) to top (1648); baseline at device 500.
    EXPECT_NEAR(l[0].x1(), 100 + t * (900 - 500), 1e-9);
    EXPECT_NEAR(l[0].y1(), 900, 1e-9);
    EXPECT_NEAR(l[0].x2(), 100 + t * (500 - 1648 - 500), 1e-9);
    // Inner frame inset by 5 % of 2048.
    EXPECT_NEAR(l[4].y1(), 900 - 102.4, 1e-9);
    // At 100 the inset vanishes and the inner frame falls on the outer one, so the first line of
    // each is the same.
    g.frame = 100;
    LineDevice dev2;
    {
        QPainter p(&dev2);
        g.drawEmFrames(&p, &map, m);
    }
    EXPECT_EQ(dev2.engine.got[0], dev2.engine.got[4]);
}

TEST(Guidelines, GridByCountAndTooDense)
{
    QZAQGuidelines g;
    g.grid_in_em = 1;
    QZAQGuidelines::Metrics m;
    m.descender = -200;
    QZAQCharMapping map = unitMapping();
    LineDevice dev;
    {
        QPainter p(&dev);
        g.drawGrid(&p, &map, m);
    }
    // 11 rows and 11 columns over the em square, 100 apart.
    ASSERT_EQ(dev.engine.got.size(), 22u);
    // Rows are drawn first, so index 11 is the first column, at glyph x 0, and index 12 the next,
    // at 100.
    EXPECT_EQ(dev.engine.got[11].x1(), 100);
    EXPECT_EQ(dev.engine.got[12].x1(), 200);
    g.xnum = 0;
    g.ynum = 1000;  // one unit apart: too dense on a device of one unit per pixel
    // The density check needs to know how device units relate to pixels, which this supplies. 1000
    // divisions of an em of 1000 are one unit apart, and the grid is then left out entirely.
    map.setDeviceMatrix(QTransform(), QTransform(), 72, 72);
    LineDevice dev2;
    {
        QPainter p(&dev2);
        g.drawGrid(&p, &map, m);
    }
    EXPECT_TRUE(dev2.engine.got.empty());
}

TEST(Guidelines, DiagonalAndParabolic)
{
    QZAQGuidelines g;
    guideline_add_diagonal(&g, 0, 0, 100, 100);
    guideline_add_parabolic(&g, 0, 0, 1, 0, 100, 100, 0, 1);  // tangents meet at (100, 0)
    guideline_add_parabolic(&g, 0, 0, 0, 1, 100, 100, 0, 1);  // parallel
    QZAQGuidelines::Metrics m;
    const QZAQCharMapping map = unitMapping();
    LineDevice dev;
    {
        QPainter p(&dev);
        g.drawGlyphGuidelines(&p, &map, m);
    }
    const auto &l = dev.engine.got;
    ASSERT_GE(l.size(), 2u);
    // The diagonal runs between two border points through (100, 500).
    const QLineF d = l[0];
    // The cross product of the line's direction with the vector from its start to (100, 500) is
    // zero exactly when that point lies on the line. This holds whichever two border points the
    // line ends at.
    const double cross = (d.x2() - d.x1()) * (500 - d.y1()) - (d.y2() - d.y1()) * (100 - d.x1());
    EXPECT_NEAR(cross, 0, 1e-6);
    // The parabola from t = -3 by 0.05 past 4: 141 segments; the parallel one none.
    EXPECT_EQ(l.size(), 1u + 141u);
}

// ---------------------------------------------------------------- undo store

TEST(UndoStack, PushTopPopAndNames)
{
    QZAQUndoStack s;
    EXPECT_EQ(s.count(ZAQGid(65)), 0);
    EXPECT_TRUE(s.top(ZAQGid(65)).isEmpty());
    // push returns a reference to the new empty entry, which the caller fills in place. Each glyph
    // has its own stack, and top or pop on an empty one gives an empty entry instead of failing.
    s.push(ZAQGid(65)).setText("a");
    s.push(ZAQGid(65)).setText("b");
    EXPECT_EQ(s.top(ZAQGid(65)).text(), "b");
    EXPECT_EQ(s.pop(ZAQGid(65)).text(), "b");
    EXPECT_EQ(s.count(ZAQGid(65)), 1);
    EXPECT_EQ(s.pop(ZAQGid(65)).text(), "a");
    EXPECT_TRUE(s.pop(ZAQGid(65)).isEmpty());
    {
        std::string name = "A";
        s.push(ZAQGid(name.c_str())).setText("n");
    }  // the key outlives the text it was made from
    // A second buffer with the same text must find the entry, which shows that names are compared
    // by content and not by address.
    std::string other = "A";
    EXPECT_EQ(s.top(ZAQGid(other.c_str())).text(), "n");
    for (int n : {3, 7, 12})
        s.push(ZAQGid(n));
    EXPECT_EQ(s.adjacentGlyph(ZAQGid(7), false, ZAQGid()).number(), 12);
    EXPECT_EQ(s.adjacentGlyph(ZAQGid(7), true, ZAQGid()).number(), 3);
    // The starting glyph needs no entry of its own: 5 was never pushed, and the next number above
    // it is 7.
    EXPECT_EQ(s.adjacentGlyph(ZAQGid(5), false, ZAQGid()).number(), 7);
    s.clear();
    EXPECT_EQ(s.count(ZAQGid(7)), 0);
}

TEST(CharacterUndo, StoreRestoreRevertsOrWritesBack)
{
    CountingFont font;
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(65);
    QZAQUndoStack stack;
    ASSERT_NE(ch.outline(), nullptr);
    // The selection travels with the stored glyph data, so one range is expected again after the
    // restore although the outline itself has been fetched anew.
    ch.outline()->selection().appendIndex(2);
    ASSERT_TRUE(ch.storeGlyphData(stack, "first"));
    ASSERT_TRUE(ch.restoreGlyphData(stack));  // unchanged: reverts through the font
    EXPECT_EQ(font.reverts, 1);
    ASSERT_NE(ch.outline(), nullptr);
    EXPECT_EQ(ch.outline()->selection().rangeCount(), 1u);

    // Changed and saved: the store after the change writes it back.
    ch.outline()->translate(10, 0);
    ASSERT_TRUE(ch.saveOutline());
    const float moved = ch.outline()->xCoordinates()[1];
    ASSERT_TRUE(ch.storeGlyphData(stack, "second"));
    // Two entries after two stores, with a restore in between: restoring reads the top entry and
    // leaves it on the stack. Removing it is up to the caller.
    EXPECT_EQ(stack.count(ch.gid()), 2);
    EXPECT_EQ(stack.top(ch.gid()).text(), "second");
    // Emptied so that an entry for glyph index 0 can come from nothing but the restore. The x
    // expected is 150 + 10 = 160.
    font.saved.clear();
    ASSERT_TRUE(ch.restoreGlyphData(stack));
    ASSERT_EQ(font.saved.count(0), 1u);
    EXPECT_EQ(font.saved[0], moved);

    // A damaged entry is refused and changes nothing.
    QZAQClipboard &bad = stack.push(ch.gid());
    const char junk[40] = {1};
    // The format name is the right one, so the refusal has to come from checking the content. The
    // entry pushed after this one has the same bytes under a foreign name and must fail as well.
    bad.setData(junk, sizeof junk, ch.outline()->formatName(), 0xFFFFFFFFu);
    font.saved.clear();
    EXPECT_FALSE(ch.restoreGlyphData(stack));
    EXPECT_TRUE(font.saved.empty());
    // Another format: refused.
    QZAQClipboard &other = stack.push(ch.gid());
    other.setData(junk, sizeof junk, "VardusOutline", 0xFFFFFFFFu);
    EXPECT_FALSE(ch.restoreGlyphData(stack));
}

// ---------------------------------------------------------------- own format

TEST(OwnFormatFont, MetricsOutlinesAndSaveRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.be");
    {
        RwsFont *f = rws_font_new(0);
        ASSERT_EQ(rws_open(f, QFile::encodeName(path).constData(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
        for (int n : {65, 66}) {
            RwsChar *ch = squareRecord(n, 200, 1000 + 10 * n, 3000 + n, 200);
            // Replaces the body of 1000 set by squareRecord. Glyph 66 gets a side of 1660, a box
            // from 200 to 1860 and an advance of 3066.
            rws_char_set_body(ch, 15000);
            ASSERT_EQ(rwbs_write(f, ch), 0);
            rws_char_free(&ch);
        }
        ASSERT_EQ(rwbs_save(f), 0);
        rws_close(f);
        rws_font_free(&f);
    }
    // Opens the file afresh on each call, so it sees what is on disk and not what the font object
    // holds in memory. The record returned belongs to the caller.
    auto readBack = [&](int n) {
        RwsFont *f = rws_font_new(0);
        RwsChar *ch = rws_char_new();
        rws_open(f, QFile::encodeName(path).constData(), nullptr, RWS_OPEN_READ);
        rwbs_read(f, ch, n, 0);
        rws_close(f);
        rws_font_free(&f);
        return ch;
    };
    QZAQffZAQFont font(path);
    QZAQffCharacter ch;
    ch.setFontInfo(&font, 0);
    ch.setGid(66);
    ASSERT_EQ(ch.status(), 0);
    // Read before any edit and kept to the end: it is the original against which both the restored
    // and the rewritten glyph are compared.
    RwsChar *ref = readBack(66);
    EXPECT_EQ(ch.xMin(), rws_char_xmin(ref));
    EXPECT_EQ(ch.xMax(), rws_char_xmax(ref));
    EXPECT_EQ(ch.yMax(), rws_char_ymax(ref));
    EXPECT_DOUBLE_EQ(ch.advanceWidth(), rws_char_advance(ref));
    ASSERT_NE(ch.outline(), nullptr);
    EXPECT_EQ(ch.outline()->pointCount(), rws_char_npoints(ref));
    EXPECT_EQ(ch.unitsPerEm(), 15000);

    QZAQUndoStack stack;
    ASSERT_TRUE(ch.storeGlyphData(stack, "before"));
    ch.outline()->translate(12.25f, 0);
    ASSERT_TRUE(ch.saveOutline());
    // Glyph 66 has index 1 in this file, since 65 was written as well and comes first. The -1
    // shows that the saved edit replaced the original version.
    EXPECT_EQ(font.glyphVersionCurrent(0, 1), -1);
    ASSERT_TRUE(ch.restoreGlyphData(stack));
    // The font hands out the original record again.
    RwsChar *now = rws_char_dup(ch.outline()->data());
    EXPECT_EQ(rws_char_compare(now, ref, 1), 0);
    rws_char_free(&now);

    // Edited, saved into the file: the record read back carries the change.
    ASSERT_TRUE(ch.outline()->beginPointChange());
    // Writes straight into the record's coordinates, which is allowed between beginPointChange and
    // endPointChange. The upper right corner moves from y 1660 to 1710.
    rws_char_y(ch.outline()->data())[2] += 50;
    ch.outline()->endPointChange();
    ASSERT_TRUE(ch.saveOutline());
    // saveOutline hands the edit to the font object, and this call puts it into the file. The two
    // comparisons below belong together: the record read back must match the edited outline and
    // differ from the original, so a file left untouched would fail.
    ASSERT_TRUE(font.saveGlyph(0, 1));
    RwsChar *written = readBack(66);
    EXPECT_EQ(rws_char_compare(written, ch.outline()->data(), 0), 0);
    EXPECT_NE(rws_char_compare(written, ref, 0), 0);
    rws_char_free(&written);
    rws_char_free(&ref);
}
