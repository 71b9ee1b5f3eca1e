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
#include <algorithm>
#include <cmath>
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

// The elements of a path as letters: M move, L line, C curve (the control
// points of a curve are not listed).
std::string shapeOf(const QPainterPath &p)
{
    std::string s;
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        s += e.isMoveTo() ? "M" : e.isLineTo() ? "L" : e.isCurveTo() ? "C" : "";
    }
    return s;
}

TEST(OutlineDraw, QuadraticPiecesNeedAControlBetweenTwoPointsOnTheOutline)
{
    // No on-curve point is implied between two controls in a row: such a run
    // is stroked as lines through its control points, never as two quadratic
    // pieces, and never as a curve that starts at a control point.
    struct Case {
        std::vector<int> kinds;
        const char *shape;
    };
    const Case cases[] = {
        {{13, 14, 14, 13}, "MLLL"},
        {{13, 14, 14, 14, 13}, "MLLLL"},
        {{13, 14, 13}, "MC"},
        {{12, 14, 13}, "MC"},
        {{13, 14, 15}, "MC"},
        {{13, 14, 12}, "ML"},  // a start point ends the piece (its own path is empty)
        {{13, 14, 13, 14, 14, 13}, "MCLLL"},
        {{13, 14, 14, 13, 14, 13}, "MLLLC"},
    };
    for (const Case &c : cases) {
        std::vector<Pt> pts = {{12, -10, 0}};
        for (size_t i = 0; i < c.kinds.size(); ++i)
            pts.push_back({c.kinds[i], float(10 * i), float(i % 2 ? 10 : 0)});
        auto o = makeOutline(4, pts);
        const int last = int(pts.size()) - 1;
        Canvas canvas(2000);
        o->drawSegment(&canvas.painter, &canvas.mapping, 1, last);
        std::string shape;
        QVector<QPointF> ends;
        for (const Event &e : canvas.events()) {
            ASSERT_EQ(e.kind, Event::Path);
            shape += shapeOf(e.path);
            for (int i = 0; i < e.path.elementCount(); ++i)
                if (!e.path.elementAt(i).isCurveTo() &&
                    e.path.elementAt(i).type != QPainterPath::CurveToDataElement)
                    ends << QPointF(e.path.elementAt(i));
        }
        EXPECT_EQ(shape, c.shape) << testing::PrintToString(c.kinds);
        // Lines run through every point they reach, the controls included.
        if (std::string(c.shape).find('C') != std::string::npos || c.kinds.back() == 12)
            continue;
        for (int i = 1; i <= last; ++i) {
            EXPECT_TRUE(ends.contains(canvas.mapping.mapToDevice(pts[size_t(i)].x,
                                                                 pts[size_t(i)].y)))
                << testing::PrintToString(c.kinds) << " point " << i;
        }
    }
}

TEST(OutlineDraw, OnePointSegmentsShowAsADotInEveryForm)
{
    for (int format : {1, 2, 4}) {
        auto o = makeOutline(format, square(0, 0, 100));
        Canvas canvas(1000);
        canvas.painter.setPen(QPen(Qt::black, 4));
        o->drawSegment(&canvas.painter, &canvas.mapping, 2, 2);
        ASSERT_EQ(canvas.events().size(), 1u) << format;
        const Event &e = canvas.events()[0];
        EXPECT_EQ(e.kind, Event::LineF) << format;
        EXPECT_EQ(e.line.center(), canvas.mapping.mapToDevice(100, 100)) << format;
        EXPECT_NEAR(e.line.length(), 0.008, 1e-12) << format;
        // Out of range: nothing.
        canvas.events().clear();
        o->drawSegment(&canvas.painter, &canvas.mapping, 5, 5);
        o->drawSegment(&canvas.painter, &canvas.mapping, -1, 2);
        EXPECT_TRUE(canvas.events().empty()) << format;
    }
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

namespace {

// The centres of the marks of one kind that the outline's inflection or
// flat-curve drawing leaves on the canvas, with their sides.
struct Marks {
    std::vector<QPointF> centres;
    std::vector<double> sides;
};

Marks marksOf(const QZAQOutline &o, Canvas &canvas, bool inflections)
{
    canvas.events().clear();
    if (inflections)
        o.drawInflections(&canvas.painter, &canvas.mapping, nullptr);
    else
        o.drawFlatCurves(&canvas.painter, &canvas.mapping, nullptr);
    Marks m;
    for (const Event &e : canvas.events()) {
        EXPECT_EQ(e.kind, inflections ? Event::EllipseF : Event::RectF);
        EXPECT_EQ(e.rect.width(), e.rect.height());
        m.centres.push_back(e.rect.center());
        m.sides.push_back(e.rect.width());
    }
    return m;
}

double distanceToPolygons(const QPointF &p, const QList<QPolygonF> &polys)
{
    double best = 1e300;
    for (const QPolygonF &poly : polys)
        for (int i = 0; i + 1 < poly.size(); ++i) {
            const QPointF a = poly[i], d = poly[i + 1] - a;
            const double len2 = QPointF::dotProduct(d, d);
            const double t =
                len2 > 0 ? std::max(0.0, std::min(1.0, QPointF::dotProduct(p - a, d) / len2)) : 0;
            const QPointF q = a + t * d - p;
            best = std::min(best, std::hypot(q.x(), q.y()));
        }
    return best;
}

} // namespace

TEST(OutlineDraw, InflectionAndFlatCurveMarksByFlavour)
{
    EditorUi ui(4, 1);
    Canvas canvas(2000);
    const double s = canvas.mapping.markerSize();
    ASSERT_GT(s, 0);
    struct Case {
        const char *name;
        int format;
        std::vector<Pt> pts;
        bool inflections;
        std::vector<QPointF> at;  // glyph units
    };
    const Case cases[] = {
        // An S-shaped cubic section: its inflection at t = 1/2.
        {"cubic S", 2,
         {{12, 0, 0}, {14, 100, 100}, {14, 200, -100}, {13, 300, 0}, {13, 300, -200},
          {13, 0, -200}, {13, 0, 0}},
         true, {{150, 0}}},
        // A cubic section with its controls on the chord is flat (both ends);
        // the half turn after it is not, and straight lines are no sections.
        {"cubic flat", 2,
         {{12, 0, 0}, {14, 100, 0}, {14, 200, 0}, {13, 300, 0}, {14, 400, 0}, {14, 400, 100},
          {13, 300, 100}, {13, 0, 100}, {13, 0, 0}},
         false, {{0, 0}, {300, 0}}},
        {"cubic round", 2,
         {{12, 0, 0}, {14, 100, 0}, {14, 200, 0}, {13, 300, 0}, {14, 400, 0}, {14, 400, 100},
          {13, 300, 100}, {13, 0, 100}, {13, 0, 0}},
         true, {}},
        // Two quadratic sections that bend opposite ways and meet smoothly.
        {"quadratic S", 4,
         {{12, 0, 0}, {14, 50, 50}, {13, 100, 0}, {14, 150, -50}, {13, 200, 0}, {13, 200, -300},
          {13, 0, -300}, {13, 0, 0}},
         true, {{100, 0}}},
        // A control point half a unit off its chord.
        {"quadratic flat", 4,
         {{12, 0, 0}, {14, 100, 0.5f}, {13, 200, 0}, {13, 200, 100}, {13, 0, 100}, {13, 0, 0}},
         false, {{0, 0}, {200, 0}}},
    };
    for (const Case &c : cases) {
        auto o = makeOutline(c.format, c.pts);
        ASSERT_TRUE(o) << c.name;
        const Marks m = marksOf(*o, canvas, c.inflections);
        ASSERT_EQ(m.centres.size(), c.at.size()) << c.name;
        for (size_t i = 0; i < c.at.size(); ++i) {
            const QPointF want = canvas.mapping.mapToDevice(c.at[i].x(), c.at[i].y());
            EXPECT_NEAR(m.centres[i].x(), want.x(), 1e-3) << c.name << " " << i;
            EXPECT_NEAR(m.centres[i].y(), want.y(), 1e-3) << c.name << " " << i;
            // Inside the rectangle (X - 2a, Y - 2a, 4a, 4a): a = 1.8 s or 1.4 s.
            EXPECT_NEAR(m.sides[i], 4 * (c.inflections ? 1.8 : 1.4) * s, 1e-9) << c.name;
        }
    }
    // At most 100 marks per outline: 60 flat sections have 120 ends.
    std::vector<Pt> many = {{12, 0, 0}};
    for (int j = 0; j < 60; ++j) {
        many.push_back({14, float(10 * j + 3), 0});
        many.push_back({14, float(10 * j + 6), 0});
        many.push_back({13, float(10 * j + 10), 0});
    }
    many.insert(many.end(), {{13, 600, 100}, {13, 0, 100}, {13, 0, 0}});
    auto longOne = makeOutline(2, many);
    EXPECT_EQ(marksOf(*longOne, canvas, false).centres.size(), 100u);
    // Nothing without a painter or for an empty outline.
    longOne->drawFlatCurves(nullptr, &canvas.mapping, nullptr);
    auto empty = makeOutline(2, {});
    if (empty) {
        EXPECT_TRUE(marksOf(*empty, canvas, false).centres.empty());
        EXPECT_TRUE(marksOf(*empty, canvas, true).centres.empty());
    }
}

// Every character of the skeleton font (strokes) in all three forms: every
// inflection and flat-curve mark lies on the outline that the glyph's painter
// paths draw.
TEST(OutlineDraw, MarksOfTheSkeletonFontLieOnItsOutlines)
{
#ifndef TOV_SKELETON_FONT
    GTEST_SKIP() << "no skeleton font in this build";
#else
    std::vector<RwsChar *> chars;
    RwsFont *font = rws_font_new(0);
    ASSERT_NE(font, nullptr);
    if (rws_open(font, TOV_SKELETON_FONT, nullptr, RWS_OPEN_READ) == 0) {
        for (int n = -1;;) {
            RwsChar *ch = rws_char_new();
            if (rwbs_read(font, ch, n, 1) != 0) {
                rws_char_free(&ch);
                break;
            }
            n = rws_char_number(ch);
            chars.push_back(ch);
        }
        rws_close(font);
    }
    rws_font_free(&font);
    if (chars.empty())
        GTEST_SKIP() << "skeleton font not built";
    EditorUi ui(4, 1);
    Canvas canvas(100);
    int marks[2] = {0, 0};
    for (RwsChar *c : chars) {
        for (int format : {1, 2, 4}) {
            RwsChar *copy = rws_char_dup(c);
            const bool converted = format == 1 || rwb_convert(copy, 0, format, 0, nullptr) == 0;
            std::unique_ptr<QZAQOutline> o(converted ? QZAQOutline::create(copy) : nullptr);
            rws_char_free(&copy);
            if (!o || o->pointCount() == 0)
                continue;
            QZAQOutlinePath paths;
            o->toPainterPaths(paths, &canvas.mapping);
            QList<QPolygonF> polys = paths.closedPath().toSubpathPolygons();
            for (const QPainterPath &open : paths.openPaths())
                polys += open.toSubpathPolygons();
            for (bool infl : {true, false}) {
                const Marks m = marksOf(*o, canvas, infl);
                marks[infl] += int(m.centres.size());
                for (const QPointF &p : m.centres)
                    EXPECT_LT(distanceToPolygons(p, polys), 0.5)
                        << "character " << rws_char_number(c) << " form " << format
                        << (infl ? " inflection " : " flat ") << p.x() << "," << p.y();
            }
        }
    }
    // The strokes have a few of each (5 flat-curve ends and 12 inflections).
    EXPECT_GE(marks[0], 3);
    EXPECT_GE(marks[1], 6);
    for (RwsChar *&c : chars)
        rws_char_free(&c);
#endif
}
