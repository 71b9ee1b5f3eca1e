// Outline drawing, seen through a recording paint engine that tells integer
// from floating geometry: point marks by kind and marker size, handle lines,
// start and direction marks under mirrored mappings, contour paths with their
// warnings, clipping, painter paths and the stem overlay.

#include "glyph_test_util.h"

#include "gui/glyph/qzaqcharsettings.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSettings>
#include <QTextItem>
#include <gtest/gtest.h>

namespace {

struct Event {
    enum Kind { Rect, RectF, Line, LineF, Ellipse, EllipseF, Path, Text } kind;
    QRectF rect;
    QLineF line;
    QPainterPath path;
    QString text;
    QPointF at;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawRects(const QRect *r, int n) override
    {
        for (int i = 0; i < n; ++i)
            events.push_back({Event::Rect, QRectF(r[i]), {}, {}, {}, {}});
    }
    void drawRects(const QRectF *r, int n) override
    {
        for (int i = 0; i < n; ++i)
            events.push_back({Event::RectF, r[i], {}, {}, {}, {}});
    }
    void drawLines(const QLine *l, int n) override
    {
        for (int i = 0; i < n; ++i)
            events.push_back({Event::Line, {}, QLineF(l[i]), {}, {}, {}});
    }
    void drawLines(const QLineF *l, int n) override
    {
        for (int i = 0; i < n; ++i)
            events.push_back({Event::LineF, {}, l[i], {}, {}, {}});
    }
    void drawEllipse(const QRect &r) override
    {
        events.push_back({Event::Ellipse, QRectF(r), {}, {}, {}, {}});
    }
    void drawEllipse(const QRectF &r) override
    {
        events.push_back({Event::EllipseF, r, {}, {}, {}, {}});
    }
    void drawPath(const QPainterPath &p) override
    {
        events.push_back({Event::Path, {}, {}, p, {}, {}});
    }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        events.push_back({Event::Text, {}, {}, {}, item.text(), p});
    }
    std::vector<Event> events;
    int count(Event::Kind k) const
    {
        int n = 0;
        for (const Event &e : events)
            n += e.kind == k;
        return n;
    }
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 400;
        case PdmWidthMM: case PdmHeightMM: return 106;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return 1 * int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
    mutable RecordingEngine engine;
};

// Sets the editor's marker size and flags for one test.
class EditorUi {
public:
    EditorUi(int marker, int flags)
    {
        QSettings().setValue("/tool/gedt/ui/MarkerSize", marker);
        QSettings().setValue("/tool/gedt/ui/Flags", flags);
        QZAQGlyphEditorUiSettingsObject::instance().readSettings();
    }
    ~EditorUi()
    {
        QSettings().remove("/tool/gedt/ui");
        QZAQGlyphEditorUiSettingsObject::instance().readSettings();
    }
};

// A painter on the device with the world transform, and a glyph mapping of
// an em of `em` logical units (glyph units 1:1 when em = 1000).
struct Canvas {
    RecordingDevice device;
    QPainter painter;
    QZAQCharMapping mapping;
    Canvas(double em = 1000, const QTransform &world = QTransform(), double sx = 1, double sy = -1)
    {
        painter.begin(&device);
        painter.setWorldTransform(world);
        mapping.setScale(sx * em, sy * em).setResolution(1000, 1000);
        mapping.setPainter(&painter);
    }
    std::vector<Event> &events() { return device.engine.events; }
};

} // namespace

TEST(OutlineDraw, MarkerSizeTwoAndAHalfAlignedOrNot)
{
    EditorUi ui(10, 1);  // a quarter marker of 10 px for a small em: 2.5
    Canvas aligned(50);
    ASSERT_EQ(aligned.mapping.markerSize(), 2.5);
    QZAQOutline::drawPointMark(&aligned.painter, &aligned.mapping, 100, 100, 13);
    ASSERT_EQ(aligned.events().size(), 1u);
    EXPECT_EQ(aligned.events()[0].kind, Event::Rect);
    EXPECT_EQ(aligned.events()[0].rect.size(), QSizeF(6, 6));
    // One device scale other than 1: floating geometry, 5 x 5.
    Canvas floating(50, QTransform::fromScale(2, 1));
    ASSERT_EQ(floating.mapping.deviceScaleY(), 1);
    ASSERT_EQ(floating.mapping.markerSize(), 2.5);
    QZAQOutline::drawPointMark(&floating.painter, &floating.mapping, 100, 100, 13);
    ASSERT_EQ(floating.events().size(), 1u);
    EXPECT_EQ(floating.events()[0].kind, Event::RectF);
    EXPECT_EQ(floating.events()[0].rect.size(), QSizeF(5, 5));
}

TEST(OutlineDraw, MarkShapesByKind)
{
    struct Case {
        int flags, kind;
        Event::Kind shape;
        double side;
        int lines;
    };
    // Marker size 4 (an em of 2000 px): sides 2s and 4s.
    const Case cases[] = {
        {1, 12, Event::Rect, 16, 0},   {1, 13, Event::Rect, 8, 0},
        {1, 15, Event::Rect, 8, 0},    {1, 14, Event::Rect, 8, 0},
        {3, 14, Event::Ellipse, 8, 0}, {1, 7, Event::Rect, 16, 0},
        {1, 101, Event::Ellipse, 16, 2},
    };
    for (const Case &c : cases) {
        EditorUi ui(4, c.flags);
        Canvas canvas(2000);
        ASSERT_EQ(canvas.mapping.markerSize(), 4);
        QZAQOutline::drawPointMark(&canvas.painter, &canvas.mapping, 10, 10, c.kind);
        EXPECT_EQ(canvas.device.engine.count(c.shape), 1) << c.kind;
        EXPECT_EQ(canvas.device.engine.count(Event::Line), c.lines) << c.kind;
        for (const Event &e : canvas.events()) {
            if (e.kind == c.shape) {
                EXPECT_EQ(e.rect.width(), c.side) << c.kind;
            }
        }
    }
    // Selected curve points: squares or circles of side 4s.
    for (int flags : {1, 3}) {
        EditorUi ui(4, flags);
        Canvas canvas(2000);
        auto o = makeOutline(2, {{12, 0, 0}, {14, 50, 0}, {14, 50, 50}, {13, 0, 50}});
        o->setSelection(QZAQOutlineSelection(1, 1, 1));
        o->drawCurrentSelection(&canvas.painter, &canvas.mapping);
        ASSERT_EQ(canvas.events().size(), 1u);
        EXPECT_EQ(canvas.events()[0].kind, flags == 3 ? Event::EllipseF : Event::RectF);
        EXPECT_EQ(canvas.events()[0].rect.width(), 16);
    }
}

TEST(OutlineDraw, CubicPointsHandlesAndStartMark)
{
    EditorUi ui(4, 3);
    Canvas canvas(2000);
    auto o = makeOutline(2, {{12, 0, 0}, {14, 0, 100}, {14, 100, 200}, {13, 200, 200},
                             {13, 200, 0}, {13, 0, 0}});
    QZAQCharSettings settings;
    o->drawOutline(&canvas.painter, &canvas.mapping, &settings);
    // Start mark: three lines; handles: start to control 1, control 2 to anchor.
    EXPECT_EQ(canvas.device.engine.count(Event::Line), 2);
    EXPECT_EQ(canvas.device.engine.count(Event::LineF), 3);
    EXPECT_EQ(canvas.device.engine.count(Event::Ellipse), 2);  // two control points
    EXPECT_EQ(canvas.device.engine.count(Event::Rect), 3);     // three anchors
    // One cubic curve for the segment from point 0 to point 3, in either order.
    for (auto range : {std::make_pair(0, 3), std::make_pair(3, 0)}) {
        canvas.events().clear();
        o->drawSegment(&canvas.painter, &canvas.mapping, range.first, range.second);
        ASSERT_EQ(canvas.events().size(), 1u);
        const QPainterPath &p = canvas.events()[0].path;
        ASSERT_EQ(p.elementCount(), 4);
        EXPECT_TRUE(p.elementAt(1).isCurveTo());
    }
    // A control, control, start run is stroked as straight lines.
    auto odd = makeOutline(2, {{12, 0, 0}, {14, 10, 0}, {14, 20, 0}, {12, 30, 0}, {13, 40, 0}});
    canvas.events().clear();
    odd->drawSegment(&canvas.painter, &canvas.mapping, 0, 4);
    ASSERT_EQ(canvas.events().size(), 2u);  // the start point begins a second path
    EXPECT_TRUE(canvas.events()[0].path.elementAt(1).isLineTo());
}

TEST(OutlineDraw, QuadraticControlsInARowAreJoinedByALine)
{
    Canvas canvas(2000);
    // 13, 14, 14, 13: no on-curve point is implied between the two controls;
    // the first control is reached by a straight line, and only the second,
    // followed by an anchor, makes a quadratic piece.
    auto o = makeOutline(4, {{12, 0, 0}, {13, 10, 0}, {14, 20, 10}, {14, 30, 10}, {13, 40, 0}});
    o->drawSegment(&canvas.painter, &canvas.mapping, 1, 4);
    ASSERT_EQ(canvas.events().size(), 1u);
    const QPainterPath &p = canvas.events()[0].path;
    ASSERT_EQ(p.elementCount(), 5);
    EXPECT_TRUE(p.elementAt(1).isLineTo());
    EXPECT_EQ(QPointF(p.elementAt(1)), canvas.mapping.mapToDevice(20, 10));
    EXPECT_TRUE(p.elementAt(2).isCurveTo());
    EXPECT_EQ(QPointF(p.elementAt(4)), canvas.mapping.mapToDevice(40, 0));
}

TEST(OutlineDraw, DirectionMarksUnderMirroredMappings)
{
    QZAQCharSettings settings;
    auto firstLine = [&](double sx, double sy, float sense) {
        Canvas canvas(1000, QTransform(), sx, sy);
        QZAQMarkContext ctx;
        ctx.painter = &canvas.painter;
        ctx.mapping = &canvas.mapping;
        ctx.settings = &settings;
        ctx.markerSize = 1;
        QZAQVardusOutline::drawDirectionMark(&ctx, 0, 0, 13, 0, 0, 1, 0, 1, 0, sense);
        EXPECT_EQ(canvas.events().size(), 1u);
        return canvas.events().empty() ? QLineF() : canvas.events()[0].line;
    };
    // y up on a y-down surface (the usual view): the mark stands at +y device.
    const QLineF usual = firstLine(1, -1, 1);
    EXPECT_EQ(usual, QLineF(0, 2, 0, 7));
    // Exactly one axis mirrored: the sense is negated first.
    EXPECT_EQ(firstLine(1, 1, 1), QLineF(0, -2, 0, -7));
    // Both mirrored: the sense is used unchanged (the outward normal flips with x).
    EXPECT_EQ(firstLine(-1, 1, 1), QLineF(0, -2, 0, -7));
    EXPECT_EQ(firstLine(1, -1, 0), usual);
    EXPECT_EQ(firstLine(1, -1, 2.5f), usual);
}

TEST(OutlineDraw, ContourPathsWarningsAndClipping)
{
    MessageCollector messages;
    const QZAQCharMapping m = unitMapping();
    auto closed = makeOutline(2, {{12, 0, 0}, {14, 0, 100}, {14, 100, 100}, {13, 0, 0}});
    QPainterPath path;
    EXPECT_TRUE(closed->contourPath(path, 0, &m));
    ASSERT_EQ(path.elementCount(), 4);  // move, one cubic (3 elements)
    EXPECT_TRUE(path.elementAt(1).isCurveTo());
    auto open = makeOutline(2, {{12, 0, 0}, {13, 100, 0}, {13, 100, 100}});
    QPainterPath openPath;
    EXPECT_FALSE(open->contourPath(openPath, 0, &m));
    // A corner after a single control point: one warning, the path goes on.
    auto bad = makeOutline(2, {{12, 0, 0}, {14, 50, 50}, {13, 100, 0}, {13, 100, 100},
                               {13, 0, 0}});
    QPainterPath badPath;
    EXPECT_TRUE(bad->contourPath(badPath, 0, &m));
    EXPECT_EQ(messages.count("[WARNING] Invalid sequence of bezier points in glyph 65."), 1);
    // Clipping cuts closed contours and keeps open ones whole.
    auto both = makeOutline(2, concat({square(0, 0, 500), {{12, 0, 600}, {13, 900, 600}}}));
    QZAQOutlinePath out;
    const QRectF clip(0, -250, 250, 250);
    both->toPainterPaths(out, &m, nullptr, &clip);
    ASSERT_EQ(out.openPaths().size(), 1);
    EXPECT_EQ(out.openPaths()[0].boundingRect().width(), 900);
    EXPECT_EQ(out.closedPath().boundingRect(), clip);
    // Per-contour flags choose the contours.
    const int flags[2] = {0, 1};
    both->toPainterPaths(out, &m, flags, nullptr);
    EXPECT_TRUE(out.closedPath().isEmpty());
    EXPECT_EQ(out.openPaths().size(), 1);
}

TEST(OutlineDraw, PainterPathsCoverTheInsideNotTheCounters)
{
    const QZAQCharMapping m = unitMapping();
    for (int f : {1, 2, 4}) {
        auto o = makeOutline(f, concat({square(0, 0, 500), square(100, 100, 300, false)}));
        for (Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
            QZAQOutlinePath p;
            p.setFillRule(rule);
            o->toPainterPaths(p, &m);
            EXPECT_TRUE(p.closedPath().contains(QPointF(50, -250))) << f;
            EXPECT_FALSE(p.closedPath().contains(QPointF(250, -250))) << f << rule;
            EXPECT_FALSE(p.closedPath().contains(QPointF(600, -250))) << f;
        }
    }
}

TEST(OutlineDraw, StemOverlayFromTheStemRecord)
{
    // Labels need the font database of a GUI application.
    static int argc = 1;
    static char name[] = "test_gui_glyph";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    QZAQCharSettings settings;
    // A vertical stem between x = 100 and x = 180, edges from y 0 to 500.
    auto o = makeOutline(2, concat({{{12, 100, 0}, {13, 100, 500}, {13, 180, 500},
                                     {13, 180, 0}, {13, 100, 0}}}));
    QZAQOutline::Stem stem;
    stem.kind = 2;
    stem.point[0] = 0;
    stem.point[1] = 1;
    stem.point[2] = 3;
    stem.point[3] = 2;
    stem.width = 80.4f;
    QZAQOutline::Stem empty = stem;
    empty.width = 0;
    o->stemRecord().stems = {stem, empty};
    {
        settings.setGuideFlags(0x100);
        Canvas canvas(1000);
        o->drawStems(&canvas.painter, &canvas.mapping, &settings);
        EXPECT_EQ(canvas.device.engine.count(Event::LineF), 2);  // the zero-width one is not drawn
        ASSERT_EQ(canvas.device.engine.count(Event::Text), 1);
        for (const Event &e : canvas.events())
            if (e.kind == Event::Text) {
                EXPECT_EQ(e.text, "80");
                // The label box is centred at (140, -250) in device units.
                EXPECT_NEAR(e.at.x(), 140, 30);
            }
    }
    {
        // Guide flag 0x800 alone: no first-pass stems, only the frame pass.
        QZAQOutline::Stem white = stem;
        white.kind = 1;
        white.point[0] = 5;  // indices into the copy with the frame in front
        white.point[1] = 8;
        white.point[2] = 6;
        white.point[3] = 7;
        white.width = 500;
        o->stemRecord().frameStems = {white};
        settings.setGuideFlags(0x800);
        Canvas canvas(1000);
        o->drawStems(&canvas.painter, &canvas.mapping, &settings);
        EXPECT_EQ(canvas.device.engine.count(Event::LineF), 2);
        ASSERT_EQ(canvas.device.engine.count(Event::Text), 1);
        for (const Event &e : canvas.events()) {
            if (e.kind == Event::Text) {
                EXPECT_EQ(e.text, "500");
            }
        }
    }
}
