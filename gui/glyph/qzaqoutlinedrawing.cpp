// Outline drawing shared by the flavours and the character object: point
// marks, handle lines, start marks, selection marks, contour paths and
// painter paths, and the stem overlay.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "outline/outline.h"

#include "gui/glyph/qzaqoutline.h"

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqcharsettings.h"
#include "gui/nodetree/qzaqmessagesink.h"

#include <QPainter>
#include <QSettings>
#include <cmath>
#include <vector>

namespace {

// The flag is read from the live preferences on every call, so a changed setting shows at the next
// draw. Callers that draw many marks read it once before their loop.
bool roundCurveMarks()
{
    return (QZAQGlyphEditorUiSettingsObject::instance().prefs().flags() & 0x2) != 0;
}

// Exactly one device unit per mapping unit on both axes. Whole-pixel drawing is chosen just for
// this case; any other scale goes through the floating-point calls.
bool pixelAligned(const QZAQCharMapping *m)
{
    return m->deviceScaleX() == 1 && m->deviceScaleY() == 1;
}

// A square (or circle) of the given side centred at the device position.
void markShape(QPainter *p, double X, double Y, double side, bool circle, bool aligned)
{
    // Centre and half side are rounded separately, so the box has an even side and lies evenly
    // around the rounded centre. With X = 10.2 and side = 6, cx is 10 and h is 3, which gives a
    // box from 7 with width 6.
    if (aligned) {
        const int cx = QZAQCharMapping::roundToInt(X), cy = QZAQCharMapping::roundToInt(Y);
        const int h = QZAQCharMapping::roundToInt(side / 2);
        const QRect r(cx - h, cy - h, 2 * h, 2 * h);
        if (circle)
            p->drawEllipse(r);
        else
            p->drawRect(r);
        return;
    }
    const QRectF r(X - side / 2, Y - side / 2, side, side);
    if (circle)
        p->drawEllipse(r);
    else
        p->drawRect(r);
}

// The point type picks shape and size, with s as the marker size: 13 and 15 give a square of side
// 2s, 14 the same size but a circle if the preference asks for it, 101 a circle of side 4s with a
// cross through it, and other kinds, 12 among them, a square of side 4s. A null painter or mapping
// draws nothing.
void drawMark(QPainter *p, const QZAQCharMapping *m, double x, double y, int kind, bool aligned)
{
    if (!p || !m)
        return;
    double X, Y;
    // Only the position is mapped. The marker size is added afterwards in device units, so it must
    // not be passed through the mapping again.
    m->mapToDevice(x, y, &X, &Y);
    const double s = m->markerSize();
    switch (kind) {
    case 13:
    case 15:
        markShape(p, X, Y, 2 * s, false, aligned);
        break;
    case 14:
        markShape(p, X, Y, 2 * s, roundCurveMarks(), aligned);
        break;
    case 101:
        if (aligned) {
            const int cx = QZAQCharMapping::roundToInt(X), cy = QZAQCharMapping::roundToInt(Y);
            // The size is rounded before it is multiplied, so all four arms get the same whole
            // length. With s = 1.4, h is 1 and each arm is 4 long, where rounding 5.6 at the end
            // would give 6.
            const int h = QZAQCharMapping::roundToInt(s);
            p->drawLine(QLine(cx - 4 * h, cy, cx + 4 * h, cy));
            p->drawLine(QLine(cx, cy - 4 * h, cx, cy + 4 * h));
        } else {
            p->drawLine(QLineF(X - 4 * s, Y, X + 4 * s, Y));
            p->drawLine(QLineF(X, Y - 4 * s, X, Y + 4 * s));
        }
        markShape(p, X, Y, 4 * s, true, aligned);
        break;
    default:
        markShape(p, X, Y, 4 * s, false, aligned);
        break;
    }
}

QString widthText(double v)
{
    return QStringLiteral("%1").arg(QZAQCharMapping::roundToInt(v));
}

// The text is centred on the given device point in a box whose sides are the scaled length of 0.5.
// The absolute values keep the box valid when an axis is flipped and its scaled length comes out
// negative. The text is drawn through the mapping, so no painter is passed.
void drawLabel(const QZAQCharMapping *m, const QPointF &at, double value)
{
    const double w = std::fabs(m->scaleX(0.5)), h = std::fabs(m->scaleY(0.5));
    m->drawText(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), Qt::AlignCenter, widthText(value));
}

} // namespace

void QZAQOutline::drawPointMark(QPainter *painter, const QZAQCharMapping *mapping, double x,
                                double y, int kind)
{
    // A null mapping must not reach pixelAligned(), which dereferences it. It takes the other
    // branch, where drawMark() returns at once.
    if (mapping && pixelAligned(mapping))
        drawMark(painter, mapping, x, y, kind, true);
    else
        drawMark(painter, mapping, x, y, kind, false);
}

// Forces whole-pixel drawing at any scale, where drawPointMark() decides from the mapping.
void QZAQOutline::drawPointMarkAligned(QPainter *painter, const QZAQCharMapping *mapping,
                                       double x, double y, int kind)
{
    drawMark(painter, mapping, x, y, kind, true);
}

void QZAQOutline::drawHandleLine(QPainter *painter, const QZAQCharMapping *mapping, double x1,
                                 double y1, double x2, double y2)
{
    if (!painter || !mapping)
        return;
    if (pixelAligned(mapping)) {
        drawHandleLineAligned(painter, mapping, x1, y1, x2, y2);
        return;
    }
    painter->drawLine(QLineF(mapping->mapToDevice(x1, y1), mapping->mapToDevice(x2, y2)));
}

void QZAQOutline::drawHandleLineAligned(QPainter *painter, const QZAQCharMapping *mapping,
                                        double x1, double y1, double x2, double y2)
{
    if (!painter || !mapping)
        return;
    // Points are mapped first and rounded after, just as in the aligned marks, so a handle line
    // ends on the same pixel as the centre of the mark at that point.
    const QPointF a = mapping->mapToDevice(x1, y1), b = mapping->mapToDevice(x2, y2);
    painter->drawLine(QLine(QZAQCharMapping::roundToInt(a.x()), QZAQCharMapping::roundToInt(a.y()),
                            QZAQCharMapping::roundToInt(b.x()),
                            QZAQCharMapping::roundToInt(b.y())));
}

// With a sense of 1 or -1 the start point gets a direction mark; any other value means no known
// direction and falls back to the plain mark of type 12.
void QZAQOutline::drawStartMark(QPainter *painter, const QZAQCharMapping *mapping,
                                const QZAQCharSettings *settings, double x, double y, float inX,
                                float inY, float outX, float outY, int sense)
{
    if (sense != 1 && sense != -1) {
        drawPointMark(painter, mapping, x, y, 12);
        return;
    }
    // The sum of the incoming and outgoing vectors gives the direction of travel through the
    // point. In (1, 0) and out (0, 1) sum to (1, 1), which is scaled to about (0.71, 0.71). The
    // inputs are not normalised first, so the longer vector weighs more.
    double dx = double(inX) + outX, dy = double(inY) + outY;
    const double len = std::hypot(dx, dy);
    if (len > 0) {
        dx /= len;
        dy /= len;
    } else {
        // The two vectors cancel out, as with (1, 0) and (-1, 0), and dividing by the length would
        // be a division by zero. The outgoing vector is used instead, with its length unchanged.
        dx = outX;
        dy = outY;
    }
    QZAQMarkContext context;
    context.painter = painter;
    context.mapping = mapping;
    context.settings = settings;
    context.markerSize = mapping ? float(mapping->markerSize()) : 0.0f;
    QZAQVardusOutline::drawDirectionMark(&context, 0, 0, 12, float(x), float(y), float(dx),
                                         float(dy), outX, outY, float(sense));
}

// Modes 0 and 1 mark the selected points one by one. Higher modes draw the full path of each
// contour the selection touches, even if just part of it is selected.
void QZAQOutline::drawSelection(const QZAQOutlineSelection &selection, QPainter *painter,
                                const QZAQCharMapping *mapping) const
{
    if (!painter || !mapping || !selection.hasRanges() || !m_data)
        return;
    const int n = pointCount();
    if (selection.mode() <= 1) {
        const double s = mapping->markerSize();
        const bool round = roundCurveMarks();
        const int16_t *k = pointTypes();
        const float *x = xCoordinates(), *y = yCoordinates();
        // Ranges include their last index. The 64-bit counter cannot wrap when last is the largest
        // unsigned value, and the test against n cuts off a range that runs past the outline: 3 to
        // 10 with n = 8 marks points 3 to 7.
        for (unsigned r = 0; r < selection.rangeCount(); ++r)
            for (uint64_t i = selection.first(r); i <= selection.last(r) && i < uint64_t(n); ++i) {
                const QPointF P = mapping->mapToDevice(x[i], y[i]);
                markShape(painter, P.x(), P.y(), 4 * s, round && k[i] == 14, false);
            }
        return;
    }
    const zaqselection<unsigned> cs = contoursOfSelection(selection);
    for (unsigned r = 0; r < cs.rangeCount(); ++r)
        for (unsigned c = cs.first(r); c <= cs.last(r); ++c) {
            // A new path for each contour, because contourPath() appends to what it is given. Its
            // result is ignored here, so open contours are drawn too.
            QPainterPath path;
            contourPath(path, int(c), mapping);
            painter->drawPath(path);
        }
}

void QZAQOutline::drawSegment(QPainter *painter, const QZAQCharMapping *mapping, int from, int to,
                              const VdxDetailPoint *) const
{
    const int n = pointCount();
    if (!painter || !mapping || from < 0 || to < 0 || from >= n || to >= n)
        return;
    // The selection loop counts upwards, so the ends must be in order: 7 and 2 become the range 2
    // to 7.
    if (from > to)
        std::swap(from, to);
    QZAQOutlineSelection s(unsigned(from), unsigned(to), 1);
    drawSelection(s, painter, mapping);
}

// Appends one contour of the Bezier form, in device coordinates, and returns whether it closed.
// False does not mean that nothing was added: an open contour leaves its path in out, so callers
// must look at the path itself.
bool QZAQOutline::contourPath(QPainterPath &out, int contour, const QZAQCharMapping *mapping) const
{
    int first, last;
    if (!mapping || !mapping->isValid() || !bezierContourRange(contour, &first, &last))
        return false;
    const int16_t *k = bezierPointTypes();
    const float *x = bezierXCoordinates(), *y = bezierYCoordinates();
    // Counts the control points held since the last point on the curve. At the next such point, 0
    // gives a line and 2 a cubic; 1 is invalid. The types 12, 14, 14, 13 thus become a moveTo and
    // one cubicTo.
    int pending = 0;
    QPointF c1, c2, start, lastOn;
    bool started = false, any = false;
    const int number = characterNumber();
    for (int i = first; i <= last; ++i) {
        const QPointF P = mapping->mapToDevice(x[i], y[i]);
        switch (k[i]) {
        case 12:
            out.moveTo(P);
            // A start point discards any control points still held and resets start, so the
            // closing test at the end applies to the last subpath.
            pending = 0;
            start = lastOn = P;
            started = any = true;
            break;
        case 13:
        case 15:
            if (pending == 1) {
                // The lone control point and this point are dropped; the path
                // goes on from the last point on the curve.
                QZAQMessageSink::message(
                    QStringLiteral("[WARNING] Invalid sequence of bezier points in glyph %1.")
                        .arg(number),
                    true);
                pending = 0;
                break;
            }
            // A contour without a leading start point begins at its first point on the curve. Two
            // control points held before that are dropped, as there is no point for the curve to
            // come from.
            if (!started) {
                out.moveTo(P);
                start = P;
                started = true;
            } else if (pending == 2) {
                out.cubicTo(c1, c2, P);
            } else {
                out.lineTo(P);
            }
            pending = 0;
            lastOn = P;
            any = true;
            break;
        case 14:
            if (pending == 2) {
                // A third control point in a row is skipped. The first two stay held and still
                // form a curve with the next point on the curve.
                QZAQMessageSink::message(
                    QStringLiteral("[WARNING] Invalid sequence of bezier points in glyph %1.")
                        .arg(number),
                    true);
                break;
            }
            (pending == 0 ? c1 : c2) = P;
            ++pending;
            break;
        default:
            QZAQMessageSink::message(QStringLiteral("[WARNING] Invalid point type %1 in glyph %2.")
                                         .arg(k[i])
                                         .arg(number),
                                     true);
            break;
        }
    }
    // A contour counts as closed when its last point on the curve repeats the start and no control
    // points are left over. Without that repeated point the path stays open; no closing line is
    // added.
    if (any && pending == 0 && lastOn == start) {
        out.closeSubpath();
        return true;
    }
    return false;
}

// Replaces the content of out with one path per chosen contour. Null contourFlags takes all
// contours, and a null clip leaves the paths whole.
void QZAQOutline::toPainterPaths(QZAQOutlinePath &out, const QZAQCharMapping *mapping,
                                 const int *contourFlags, const QRectF *clip) const
{
    out.clear();
    const int nc = m_bezier ? rws_char_contour_count(m_bezier) : 0;
    const int flagCount = contourCount();
    for (int c = 0; c < nc; ++c) {
        // The loop runs over the contours of the Bezier form while the flags are sized by
        // contourCount(). The bound check keeps a larger Bezier count from reading past the flags.
        if (contourFlags && (c >= flagCount || !contourFlags[c]))
            continue;
        QPainterPath path;
        const bool closed = contourPath(path, c, mapping);
        if (path.isEmpty())
            continue;
        // Set operations on a QPainterPath treat it as an area and implicitly close open paths, so
        // just the closed contours are clipped. Open ones are passed on at full length.
        if (closed && clip) {
            QPainterPath box;
            box.addRect(*clip);
            path = path.intersected(box);
        }
        out.addContour(path, closed);
    }
}

// ---- stem overlay

namespace {

// Owns the buffers that the recognisers fill through the raw pointers in out. The vectors must not
// be resized after construction, and a copy of the struct would still point into the buffers of
// the first one.
struct StemArrays {
    std::vector<float> coord, width;
    std::vector<int32_t> kind, ind, hPairs, vPairs;
    StemOutput out;
    explicit StemArrays(int capacity)
        : coord(size_t(64 * capacity)), width(size_t(8 * capacity)), kind(size_t(8 * capacity)),
          ind(size_t(32 * capacity)), hPairs(size_t(2 * capacity)), vPairs(size_t(2 * capacity))
    {
        // The counts start at zero, so record() gives an empty result if a recogniser writes
        // nothing.
        out.count = 0;
        out.pfCoord = coord.data();
        out.pfWidth = width.data();
        out.plstchar = kind.data();
        out.plIndStm = ind.data();
        out.capacity = int16_t(capacity);
        out.lNumHCExtr = 0;
        out.indHCExtr = hPairs.data();
        out.lNumVCExtr = 0;
        out.indVCExtr = vPairs.data();
    }
    // Copies the results into containers of their own, so the record may outlive the arrays. Each
    // stem takes four point indices, so stem 2 reads ind[8] to ind[11]; each pair takes two.
    QZAQOutline::StemRecord record() const
    {
        QZAQOutline::StemRecord r;
        for (int i = 0; i < out.count; ++i) {
            QZAQOutline::Stem s;
            s.kind = kind[size_t(i)];
            for (int k = 0; k < 4; ++k)
                s.point[k] = ind[size_t(4 * i + k)];
            s.width = width[size_t(i)];
            r.stems.append(s);
        }
        for (int i = 0; i < out.lNumHCExtr; ++i)
            r.heightPairs.append(qMakePair(hPairs[size_t(2 * i)], hPairs[size_t(2 * i + 1)]));
        for (int i = 0; i < out.lNumVCExtr; ++i)
            r.widthPairs.append(qMakePair(vPairs[size_t(2 * i)], vPairs[size_t(2 * i + 1)]));
        return r;
    }
};

// Picks the recogniser by outline format: 2, 4, or the vdx one for the rest. The stems in a hold
// indices into the points of copy as it stands after this call, so they must be used with that
// same copy.
void recognise(RwsChar *copy, int mode, int tolerance, bool insertImplied, StemArrays &a)
{
    const int f = rws_char_outline_format(copy);
    int16_t status = 0;
    const float body = float(rws_char_body(copy, 15000));
    if (f == 2) {
        stem_recognition_be(int16_t(mode), tolerance, rws_char_contours(copy),
                            rws_char_npoints(copy), rws_char_types(copy), rws_char_x(copy),
                            rws_char_y(copy), &a.out, &status, body);
    } else if (f == 4) {
        // This changes the outline, so it has to run before the point count and arrays are fetched
        // for the recogniser.
        if (insertImplied)
            rwb_qq_insert_implied_points(copy);
        stem_recognition_qq(int16_t(mode), tolerance, rws_char_contours(copy),
                            rws_char_npoints(copy), rws_char_types(copy), rws_char_x(copy),
                            rws_char_y(copy), &a.out, &status, body);
    } else {
        // The contour header has 2 leading entries and then 6 per contour, of which entries 3 and
        // 4 are passed on. For contour 1 these are kh[11] and kh[12]. The vectors get at least one
        // element, so there is a real buffer even with no contours.
        const int nc = rws_char_contour_count(copy);
        const int16_t *kh = rws_char_contours(copy);
        std::vector<int32_t> v1(size_t(nc > 0 ? nc : 1)), v2(v1.size());
        for (int c = 0; c < nc && kh; ++c) {
            v1[size_t(c)] = kh[2 + 6 * c + 3];
            v2[size_t(c)] = kh[2 + 6 * c + 4];
        }
        stem_recognition_vdx(int16_t(mode), tolerance, rws_char_npoints(copy), v1.data(),
                             v2.data(), rws_char_types(copy), rws_char_x(copy), rws_char_y(copy),
                             &a.out, &status, body);
    }
    // A nonzero status discards whatever stems were written before the failure.
    if (status != 0)
        a.out.count = 0;
}

// A marked working copy with its contours oriented, or null.
RwsChar *stemCopy(RwsChar *data, int extraPoints)
{
    // The caller owns the result and must release it with rws_char_free().
    RwsChar *copy = rws_char_dup(data);
    if (!copy)
        return nullptr;
    // The steps run from left to right and stop at the first failure: make room, then mark, then
    // orient. Each failure frees the copy, so no half-prepared one gets out.
    if ((extraPoints > 0 &&
         rws_char_resize_points(copy, 1, rws_char_npoints(copy) + extraPoints) != 0) ||
        !rws_char_selection(copy, 5) || rwb_sense_of_rotation(copy, 1) != 0) {
        rws_char_free(&copy);
        return nullptr;
    }
    return copy;
}

// Finds the point midway between the two edges, at the middle of the stretch they share along the
// main axis. Edges (0,0)-(10,0) and (4,6)-(20,6) overlap from 4 to 10, so the label goes to (7,
// 3). If they do not overlap, the middle falls in the gap between them.
QPointF labelPosition(const QPointF &P1, const QPointF &P2, const QPointF &Q1, const QPointF &Q2)
{
    if (std::fabs(P2.x() - P1.x()) >= std::fabs(P2.y() - P1.y())) {
        const double lo = std::fmax(std::fmin(P1.x(), P2.x()), std::fmin(Q1.x(), Q2.x()));
        const double hi = std::fmin(std::fmax(P1.x(), P2.x()), std::fmax(Q1.x(), Q2.x()));
        const double m = (lo + hi) / 2;
        const double dx = P2.x() - P1.x();
        // The slope of the first edge serves for both, which relies on stem edges being nearly
        // parallel. In this branch dx is zero only if both ends coincide, and the slope is then
        // taken as 0.
        const double k = dx != 0 ? (P2.y() - P1.y()) / dx : 0;
        return QPointF(m, (P1.y() + Q1.y() - k * (P1.x() + Q1.x() - 2 * m)) / 2);
    }
    const double lo = std::fmax(std::fmin(P1.y(), P2.y()), std::fmin(Q1.y(), Q2.y()));
    const double hi = std::fmin(std::fmax(P1.y(), P2.y()), std::fmax(Q1.y(), Q2.y()));
    const double m = (lo + hi) / 2;
    // No zero test is needed: this branch is reached only when the y distance is greater than the
    // x distance.
    const double k = (P2.x() - P1.x()) / (P2.y() - P1.y());
    return QPointF((P1.x() + Q1.x() - k * (P1.y() + Q1.y() - 2 * m)) / 2, m);
}

void drawStraightStem(QPainter *painter, const QZAQCharMapping *mapping,
                      const QZAQCharSettings *settings, RwsChar *copy,
                      const QZAQOutline::Stem &s)
{
    const int n = rws_char_npoints(copy);
    // Stems may come from a stored record, so all four indices are checked before use. One bad
    // index drops the whole stem.
    for (int k = 0; k < 4; ++k)
        if (s.point[k] < 0 || s.point[k] >= n)
            return;
    const float *x = rws_char_x(copy), *y = rws_char_y(copy);
    QPen pen = painter->pen();
    pen.setColor(settings->color(s.kind == 5 ? 26 : 25));
    painter->setPen(pen);
    QPointF d[4];
    for (int k = 0; k < 4; ++k)
        d[k] = mapping->mapToDevice(x[s.point[k]], y[s.point[k]]);
    // Points 0 and 1 are one edge, 2 and 3 the other. The label shows the stem's recorded width,
    // not a distance measured on the device.
    painter->drawLine(QLineF(d[0], d[1]));
    painter->drawLine(QLineF(d[2], d[3]));
    drawLabel(mapping, labelPosition(d[0], d[1], d[2], d[3]), s.width);
}

} // namespace

// Works in two passes, each on its own copy, so m_data is not altered: first the stems and pairs
// of the character, then, with guide flag 0x800, the stems found with a frame contour added. The
// painter's pen and brush are changed and not restored.
void QZAQOutline::drawStems(QPainter *painter, const QZAQCharMapping *mapping,
                            const QZAQCharSettings *settings) const
{
    if (!painter || !mapping || !settings || !m_data || pointCount() <= 0)
        return;
    // The setting is read as a float and cut to a whole number, so 2.7 gives 2. A missing setting
    // gives 0.
    const int tolerance =
        int(QSettings().value("/function/stemadjust/parallelism_tol", 0.0f).toFloat());
    const unsigned g = settings->guideFlags();
    const int capacity = 500;

    if (RwsChar *copy = stemCopy(m_data, 0)) {
        // A stored record takes precedence. Recognition runs only when all three of its lists are
        // empty, and its result is used for this drawing without being stored.
        StemRecord rec = m_stems;
        if (rec.stems.isEmpty() && rec.heightPairs.isEmpty() && rec.widthPairs.isEmpty()) {
            StemArrays a(capacity);
            recognise(copy, (g & 0x400) ? 1 : 0, tolerance, true, a);
            rec = a.record();
        }
        VdxDetailPoint *detail = nullptr;
        bool detailTried = false;
        // Read after recognise(), which may have inserted points; the index checks below depend on
        // the final count.
        const int n = rws_char_npoints(copy);
        for (const Stem &s : rec.stems) {
            if (s.width == 0)
                continue;
            // Each straight kind has its own guide bit. With g = 0x280, kinds 1 and 5 are drawn
            // and kind 2 is not.
            const bool straight = ((g & 0x80) && s.kind == 1) || ((g & 0x100) && s.kind == 2) ||
                                  ((g & 0x200) && s.kind == 5);
            if (straight) {
                drawStraightStem(painter, mapping, settings, copy, s);
                continue;
            }
            if (!(g & 0x400) || s.kind < 8 || s.kind > 11)
                continue;
            const int f = rws_char_outline_format(copy);
            // The detail points are built when the first curved stem needs them and shared by the
            // later ones. detailTried also remembers a failure, so a null result is not requested
            // again for each stem.
            if (f == 1 && !detailTried) {
                detail = rws_char_detail(copy);
                detailTried = true;
            }
            if (f == 1 && !detail)
                continue;
            QPen pen = painter->pen();
            pen.setColor(settings->color(27));
            painter->setPen(pen);
            // Keeps a brush left by the caller from filling the curved edges.
            painter->setBrush(Qt::NoBrush);
            for (int e = 0; e < 2; ++e) {
                const int a = s.point[2 * e], b = s.point[2 * e + 1];
                if (f == 2)
                    drawBezierSegmentPath(painter, rws_char_types(copy), rws_char_x(copy),
                                          rws_char_y(copy), n, a, b, mapping);
                else if (f == 4)
                    drawQSplineSegmentPath(painter, rws_char_types(copy), rws_char_x(copy),
                                           rws_char_y(copy), n, a, b, mapping);
                else
                    drawVardusSegmentPath(painter, detail, n, a, b, mapping);
            }
        }
        if (detail)
            free_and_clear(&detail);
        const float *x = rws_char_x(copy), *y = rws_char_y(copy);
        for (int list = 0; list < 2; ++list) {
            for (const QPair<int, int> &pr : (list == 0 ? rec.heightPairs : rec.widthPairs)) {
                if (pr.first < 0 || pr.first >= n || pr.second < 0 || pr.second >= n)
                    continue;
                QPen pen = painter->pen();
                pen.setColor(settings->color(27));
                painter->setPen(pen);
                const QPointF A = mapping->mapToDevice(x[pr.first], y[pr.first]);
                const QPointF B = mapping->mapToDevice(x[pr.second], y[pr.second]);
                // Heights are measured along y and widths along x, in outline units, so the label
                // does not change with the zoom. Points at y = 0 and y = 700 give 700.
                const double v = list == 0 ? std::fabs(y[pr.first] - y[pr.second])
                                           : std::fabs(x[pr.first] - x[pr.second]);
                drawLabel(mapping, (A + B) / 2, v);
            }
        }
        rws_char_free(&copy);
    }

    if (!(g & 0x800))
        return;
    // Reserves room for five more points, so the frame contour can be appended in the copy's own
    // arrays.
    RwsChar *copy = stemCopy(m_data, 5);
    if (!copy)
        return;
    int32_t n = rws_char_npoints(copy);
    float left = 0, bottom = 0, right = 0, top = 0;
    // Scratch header with room for two contours more than the copy has: 3 contours give 2 + 6 * 5
    // = 32 entries.
    std::vector<int16_t> khead(size_t(2 + 6 * (rws_char_contour_count(copy) + 2)));
    add_frame_contour(&n, rws_char_types(copy), rws_char_x(copy), rws_char_y(copy), khead.data(),
                      int32_t(khead.size()), float(rws_char_body(copy, 15000)), &left, &bottom,
                      &right, &top);
    // The frame points do not belong to the copy until its count and header are updated, so both
    // calls must come before recognition.
    rws_char_set_npoints(copy, n);
    rws_char_update_header(copy, 0, 1);
    QVector<Stem> stems = m_stems.frameStems;
    if (stems.isEmpty()) {
        StemArrays a(capacity);
        recognise(copy, 0, tolerance, false, a);
        // Works on the raw arrays, so it must run before record() copies them. It needs the left
        // and right frame edges that add_frame_contour() returned.
        drop_frame_stems(a.out.count, a.width.data(), a.ind.data(), rws_char_x(copy), left,
                         right);
        stems = a.record().stems;
    }
    // The bits for the single stem kinds are not consulted here; flag 0x800 alone turns on all
    // three straight kinds.
    for (const Stem &s : stems)
        if (s.width != 0 && (s.kind == 1 || s.kind == 2 || s.kind == 5))
            drawStraightStem(painter, mapping, settings, copy, s);
    rws_char_free(&copy);
}
