// The three outline flavours: cubic, quadratic and digitised. Each draws its
// points and the outline between two point indices in its own way, marks its
// inflections and flat curves, and (quadratic and digitised) rebuilds the
// cubic Bezier data after every change.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "outline/outline.h"

#include "gui/glyph/qzaqoutline.h"

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqcharsettings.h"
#include "gui/nodetree/qzaqmessagesink.h"

#include <QPainter>
#include <cmath>

namespace {

using MarkFinder = int (*)(int, const int16_t *, const float *, const float *, const int16_t *,
                           int, float *, float *, int *);

// Marks the positions a finder reports: ellipses (inflections) or rectangles.
void drawFoundMarks(const QZAQOutline *o, QPainter *painter, const QZAQCharMapping *mapping,
                    MarkFinder finder, bool ellipse)
{
    RwsChar *data = o->data();
    if (!painter || !mapping || !data || o->pointCount() <= 0)
        return;
    const double a = (ellipse ? 1.8 : 1.4) * mapping->markerSize();
    float xs[100], ys[100];
    int count = 0;
    finder(rws_char_npoints(data), rws_char_types(data), rws_char_x(data), rws_char_y(data),
           rws_char_contours(data), 100, xs, ys, &count);
    for (int i = 0; i < count && i < 100; ++i) {
        const QPointF P = mapping->mapToDevice(xs[i], ys[i]);
        const QRectF r(P.x() - 2 * a, P.y() - 2 * a, 4 * a, 4 * a);
        if (ellipse)
            painter->drawEllipse(r);
        else
            painter->drawRect(r);
    }
}

// The point marks (and for the cubic flavour the handle lines) of a cubic or
// quadratic outline.
void drawSplinePoints(const QZAQOutline *o, QPainter *painter, const QZAQCharMapping *mapping,
                      const QZAQCharSettings *settings, bool handles)
{
    const int n = o->pointCount();
    if (!painter || !mapping || !mapping->isValid() || n <= 0)
        return;
    const QZAQCharSettings fallback;
    if (!settings)
        settings = &fallback;
    const qreal w = painter->pen().widthF();
    static const int colours[4] = {3, 4, 6, 5};
    QPen pens[4];
    for (int i = 0; i < 4; ++i)
        pens[i] = QPen(QBrush(settings->color(colours[i])), w, Qt::SolidLine, Qt::SquareCap,
                       Qt::BevelJoin);
    const QPen handlePen(QBrush(settings->color(6)), w, Qt::SolidLine, Qt::SquareCap,
                         Qt::BevelJoin);
    const int ui = QZAQGlyphEditorUiSettingsObject::instance().prefs().flags();
    if (!(ui & 0x2))
        pens[2] = QPen(Qt::NoPen);
    QBrush brushes[4] = {QBrush(Qt::NoBrush), QBrush(Qt::NoBrush),
                         QBrush(settings->color(6)), QBrush(Qt::NoBrush)};
    if (ui & 0x1) {
        brushes[1] = QBrush(settings->color(4));
        brushes[3] = QBrush(settings->color(5));
    }
    const int16_t *k = o->pointTypes();
    const float *x = o->xCoordinates(), *y = o->yCoordinates();
    int prevKind = 0;
    float px = 0, py = 0;
    for (int i = 0; i < n; ++i) {
        const int kind = k[i];
        if (kind >= 12 && kind <= 15) {
            painter->setPen(pens[kind - 12]);
            painter->setBrush(brushes[kind - 12]);
        }
        switch (kind) {
        case 12: {
            float ix, iy, ox, oy;
            const int sense = rws_char_point_tangents(o->data(), i, &ix, &iy, &ox, &oy);
            QZAQOutline::drawStartMark(painter, mapping, settings, x[i], y[i], ix, iy, ox, oy,
                                       sense);
            break;
        }
        case 13:
        case 15:
            QZAQOutline::drawPointMark(painter, mapping, x[i], y[i], kind);
            if (handles && prevKind == 14) {
                painter->setPen(handlePen);
                QZAQOutline::drawHandleLine(painter, mapping, px, py, x[i], y[i]);
            }
            break;
        case 14:
            QZAQOutline::drawPointMark(painter, mapping, x[i], y[i], kind);
            if (handles && prevKind != 14) {
                painter->setPen(handlePen);
                QZAQOutline::drawHandleLine(painter, mapping, px, py, x[i], y[i]);
            }
            break;
        default:
            QZAQMessageSink::message(QStringLiteral("[WARNING] invalid point type %1 in glyph %2.")
                                         .arg(kind)
                                         .arg(o->characterNumber()),
                                     true);
            break;
        }
        prevKind = kind;
        px = x[i];
        py = y[i];
    }
}

void strokeAndRestart(QPainter *painter, QPainterPath &path)
{
    if (!path.isEmpty()) {
        painter->drawPath(path);
        path = QPainterPath();
    }
}

QPointF finish(QPainter *painter, QPainterPath &path)
{
    if (path.isEmpty())
        return QPointF();
    painter->drawPath(path);
    return path.pointAtPercent(0.5);
}

bool onCurve(int kind) { return kind == 13 || kind == 15; }

// A segment of one point shows as a dot: a line a thousandth of the pen's
// width long, which the pen's caps make round or square. Every flavour draws
// it, so that a one-point selection looks alike in all three.
void drawSegmentDot(const QZAQOutline *o, QPainter *painter, const QZAQCharMapping *mapping,
                    int i)
{
    const QPointF P = mapping->mapToDevice(o->xCoordinates()[i], o->yCoordinates()[i]);
    const double w = painter->pen().widthF();
    painter->drawLine(QLineF(P.x() - w / 1000, P.y(), P.x() + w / 1000, P.y()));
}

void walkCallback(void *context, int contour, int point, int label, float x, float y, float d1x,
                  float d1y, float d2x, float d2y, float side)
{
    QZAQVardusOutline::drawDirectionMark(context, contour, point, label, x, y, d1x, d1y, d2x, d2y,
                                         side);
}

} // namespace

// ---- path drawers

QPointF drawBezierSegmentPath(QPainter *painter, const int16_t *k, const float *x, const float *y,
                              int n, int from, int to, const QZAQCharMapping *m)
{
    if (!painter || !m || !k || from < 0 || to < 0 || from >= n || to >= n || from == to)
        return QPointF();
    if (from > to)
        std::swap(from, to);
    QPainterPath path;
    for (int i = from; i <= to; ++i) {
        const QPointF P = m->mapToDevice(x[i], y[i]);
        if (i == from || k[i] == 12) {
            strokeAndRestart(painter, path);
            path.moveTo(P);
        } else if (k[i] == 14 && i + 2 < n && k[i + 1] == 14 && onCurve(k[i + 2])) {
            path.cubicTo(P, m->mapToDevice(x[i + 1], y[i + 1]), m->mapToDevice(x[i + 2], y[i + 2]));
            i += 2;
        } else {
            path.lineTo(P);
        }
    }
    return finish(painter, path);
}

QPointF drawQSplineSegmentPath(QPainter *painter, const int16_t *k, const float *x, const float *y,
                               int n, int from, int to, const QZAQCharMapping *m)
{
    if (!painter || !m || !k || from < 0 || to < 0 || from >= n || to >= n || from == to)
        return QPointF();
    if (from > to)
        std::swap(from, to);
    QPainterPath path;
    for (int i = from; i <= to; ++i) {
        const QPointF P = m->mapToDevice(x[i], y[i]);
        if (i == from || k[i] == 12) {
            strokeAndRestart(painter, path);
            path.moveTo(P);
        } else if (k[i] == 14 && (k[i - 1] == 12 || onCurve(k[i - 1])) && i + 1 < n &&
                   onCurve(k[i + 1])) {
            // A quadratic piece is a control point between two points on the
            // outline. No point is implied between two controls in a row: such
            // a run is drawn as lines through its control points.
            path.quadTo(P, m->mapToDevice(x[i + 1], y[i + 1]));
            i += 1;
        } else {
            path.lineTo(P);
        }
    }
    return finish(painter, path);
}

QPointF drawVardusSegmentPath(QPainter *painter, const VdxDetailPoint *d, int n, int from, int to,
                              const QZAQCharMapping *m)
{
    if (!painter || !d || !m || from < 0 || to < 0 || from >= n || to >= n || from == to)
        return QPointF();
    if (from > to)
        std::swap(from, to);
    QPainterPath path;
    for (int i = from; i <= to; ++i) {
        const QPointF P = m->mapToDevice(d[i].X, d[i].Y);
        if (i == from || d[i].ke == 12) {
            strokeAndRestart(painter, path);
            path.moveTo(P);
        } else if (d[i - 1].has_circles) {
            const VdxDetailPoint &p = d[i - 1], &r = d[i];
            float c1x, c1y, c2x, c2y;
            arc_to_bezier(p.X, p.Y, p.xh, p.yh, p.tsin, p.csin, p.tcos, p.ccos, p.xm1, p.ym1, p.r1,
                          &c1x, &c1y, &c2x, &c2y);
            path.cubicTo(m->mapToDevice(c1x, c1y), m->mapToDevice(c2x, c2y),
                         m->mapToDevice(p.xh, p.yh));
            arc_to_bezier(p.xh, p.yh, r.X, r.Y, p.csin, r.tsin, p.ccos, r.tcos, p.xm2, p.ym2, p.r2,
                          &c1x, &c1y, &c2x, &c2y);
            path.cubicTo(m->mapToDevice(c1x, c1y), m->mapToDevice(c2x, c2y), P);
        } else {
            path.lineTo(P);
        }
    }
    return finish(painter, path);
}

// ---- cubic

QZAQBezierOutline::QZAQBezierOutline(int n, const float *x, const float *y, const int16_t *kinds,
                                     const RwsHintCode *hints, int number, double advanceWidth,
                                     double lsb, double advanceHeight, double tsb, int body)
    : QZAQOutline(n, x, y, kinds, hints, number, advanceWidth, lsb, advanceHeight, tsb, body, 2)
{
    m_bezier = m_data;
}

QZAQBezierOutline::~QZAQBezierOutline() = default;

void QZAQBezierOutline::drawOutline(QPainter *p, const QZAQCharMapping *m,
                                    const QZAQCharSettings *s) const
{
    drawSplinePoints(this, p, m, s, true);
}

void QZAQBezierOutline::drawInflections(QPainter *p, const QZAQCharMapping *m,
                                        const QZAQCharSettings *) const
{
    drawFoundMarks(this, p, m, mark_inflections_cubic, true);
}

void QZAQBezierOutline::drawFlatCurves(QPainter *p, const QZAQCharMapping *m,
                                       const QZAQCharSettings *) const
{
    drawFoundMarks(this, p, m, mark_flat_cubic, false);
}

void QZAQBezierOutline::drawSegment(QPainter *painter, const QZAQCharMapping *mapping, int from,
                                    int to, const VdxDetailPoint *) const
{
    const int n = pointCount();
    if (!painter || !mapping || from < 0 || to < 0 || from >= n || to >= n)
        return;
    if (from == to) {
        drawSegmentDot(this, painter, mapping, from);
        return;
    }
    drawBezierSegmentPath(painter, pointTypes(), xCoordinates(), yCoordinates(), n, from, to,
                          mapping);
}

// ---- quadratic

QZAQQSplineOutline::QZAQQSplineOutline(int n, const float *x, const float *y,
                                       const int16_t *kinds, const RwsHintCode *hints, int number,
                                       double advanceWidth, double lsb, double advanceHeight,
                                       double tsb, int body)
    : QZAQOutline(n, x, y, kinds, hints, number, advanceWidth, lsb, advanceHeight, tsb, body, 4)
{
    if (m_data)
        updateBezierData();
}

QZAQQSplineOutline::~QZAQQSplineOutline() = default;

bool QZAQQSplineOutline::updateBezierData()
{
    return rebuildBezierData([](RwsChar *ch, int body) { return rwb_qq_to_be(ch, body); });
}

void QZAQQSplineOutline::drawOutline(QPainter *p, const QZAQCharMapping *m,
                                     const QZAQCharSettings *s) const
{
    drawSplinePoints(this, p, m, s, false);
}

void QZAQQSplineOutline::drawInflections(QPainter *p, const QZAQCharMapping *m,
                                         const QZAQCharSettings *) const
{
    drawFoundMarks(this, p, m, mark_inflections_quadratic, true);
}

void QZAQQSplineOutline::drawFlatCurves(QPainter *p, const QZAQCharMapping *m,
                                        const QZAQCharSettings *) const
{
    drawFoundMarks(this, p, m, mark_flat_quadratic, false);
}

void QZAQQSplineOutline::drawSegment(QPainter *painter, const QZAQCharMapping *mapping, int from,
                                     int to, const VdxDetailPoint *) const
{
    const int n = pointCount();
    if (!painter || !mapping || from < 0 || to < 0 || from >= n || to >= n)
        return;
    if (from == to) {
        drawSegmentDot(this, painter, mapping, from);
        return;
    }
    drawQSplineSegmentPath(painter, pointTypes(), xCoordinates(), yCoordinates(), pointCount(),
                           from, to, mapping);
}

// ---- digitised

QZAQVardusOutline::QZAQVardusOutline(int n, const float *x, const float *y, const int16_t *kinds,
                                     const RwsHintCode *hints, int number, double advanceWidth,
                                     double lsb, double advanceHeight, double tsb, int body)
    : QZAQOutline(n, x, y, kinds, hints, number, advanceWidth, lsb, advanceHeight, tsb, body, 1)
{
    if (m_data)
        updateBezierData();
}

QZAQVardusOutline::~QZAQVardusOutline() = default;

bool QZAQVardusOutline::updateBezierData()
{
    return rebuildBezierData([](RwsChar *ch, int) { return rwb_vdx_to_be_rounded(ch); });
}

void QZAQVardusOutline::drawOutline(QPainter *p, const QZAQCharMapping *m,
                                    const QZAQCharSettings *s) const
{
    if (!p || !m || !m_data)
        return;
    QZAQMarkContext context;
    context.painter = p;
    context.mapping = m;
    context.settings = s;
    context.markerSize = float(m->markerSize());
    vdx_outline_walk(m_data, &context, walkCallback);
}

void QZAQVardusOutline::drawInflections(QPainter *p, const QZAQCharMapping *m,
                                        const QZAQCharSettings *) const
{
    drawFoundMarks(this, p, m, mark_inflections_vdx, true);
}

void QZAQVardusOutline::drawFlatCurves(QPainter *p, const QZAQCharMapping *m,
                                       const QZAQCharSettings *) const
{
    drawFoundMarks(this, p, m, mark_flat_vdx, false);
}

VdxDetailPoint *QZAQVardusOutline::createDetail() const
{
    return (m_data && pointCount() > 0) ? rws_char_detail(m_data) : nullptr;
}

void QZAQVardusOutline::releaseDetail(VdxDetailPoint **detail) const
{
    if (detail && *detail)
        free_and_clear(detail);
}

void QZAQVardusOutline::drawSegment(QPainter *painter, const QZAQCharMapping *mapping, int from,
                                    int to, const VdxDetailPoint *detail) const
{
    const int n = pointCount();
    if (!painter || !mapping || from < 0 || to < 0 || from >= n || to >= n)
        return;
    if (from == to) {
        drawSegmentDot(this, painter, mapping, from);
        return;
    }
    VdxDetailPoint *own = nullptr;
    if (!detail)
        detail = own = createDetail();
    drawVardusSegmentPath(painter, detail, n, from, to, mapping);
    releaseDetail(&own);
}

int QZAQVardusOutline::drawDirectionMark(void *context, int, int, int kind, float x, float y,
                                         float inX, float inY, float outX, float outY,
                                         float sense)
{
    const auto *c = static_cast<const QZAQMarkContext *>(context);
    if (!c || !c->painter || !c->mapping || !c->settings || !(c->markerSize > 0))
        return 0;
    QPainter *p = c->painter;
    const QZAQCharMapping *m = c->mapping;
    const double ms = c->markerSize;
    const QPointF P = m->mapToDevice(x, y);
    double ix, iy, ox, oy, sx, sy;
    m->directionToDevice(inX, inY, &ix, &iy);
    m->directionToDevice(outX, outY, &ox, &oy);
    double s = sense;
    m->directionToDevice(s, s, &sx, &sy);
    if (sx * sy < 0)
        s = -s;
    if (s == 0 || s < -1 || s > 1 || std::isnan(s))
        s = 1;
    const QPointF nIn(iy * s, -ix * s), nOut(oy * s, -ox * s), dOut(ox, oy), dIn(ix, iy);
    auto at = [](const QPointF &a, const QPointF &v, double f) {
        return QPointF(a.x() + f * v.x(), a.y() - f * v.y());
    };
    const QPointF B = at(P, nIn, ms);
    static const int colours[4] = {3, 4, 6, 5};
    if (kind < 12 || kind > 15)
        return 0;
    QPen pen = p->pen();
    pen.setColor(c->settings->color(colours[kind - 12]));
    p->setPen(pen);
    switch (kind) {
    case 12: {
        const QPointF E1 = at(B, nIn, 5 * ms);
        const QPointF E2 = at(E1, dOut, 7.5 * ms);
        const QPointF K = at(at(E2, dOut, -ms), nOut, -ms);
        p->drawLine(QLineF(B, E1));
        p->drawLine(QLineF(E1, E2));
        p->drawLine(QLineF(K, at(K, nOut, 2 * ms)));
        break;
    }
    case 13:
        p->drawLine(QLineF(at(B, nIn, ms), at(B, nIn, 6 * ms)));
        break;
    case 14:
        p->drawLine(QLineF(B, at(B, nIn, 2 * ms)));
        break;
    case 15:
        p->drawLine(QLineF(B, at(at(B, nIn, 5 * ms), dIn, 2 * ms)));
        p->drawLine(QLineF(B, at(at(B, nIn, 5 * ms), dIn, -2 * ms)));
        break;
    }
    return 0;
}

// ---- Bezier data of the converted flavours

bool QZAQOutline::rebuildBezierData(int (*convert)(RwsChar *, int))
{
    if (!m_data)
        return false;
    if (!m_bezier)
        m_bezier = rws_char_new();
    bool ok = m_bezier && rws_char_copy(m_bezier, m_data) == 0;
    if (ok) {
        rws_char_selection(m_bezier, 4);
        ok = convert(m_bezier, rws_char_body(m_data, 2048)) == 0;
    }
    if (!ok)
        QZAQMessageSink::message(QStringLiteral("[ERROR] update bezier data failed."), true);
    return ok;
}
