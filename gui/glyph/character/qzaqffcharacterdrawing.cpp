// The character's painting: image or filled outline, outline and points,
// character box and metric lines, label, stems, guidelines, numbers,
// anchors, selections, the target outline preview, point marks, or a status
// text when the glyph cannot be shown.
#include "gui/glyph/character/qzaqffcharacter.h"

#include <QPainter>
#include <QRegion>
#include <cmath>

#include "gui/fontfiles/qzaqfffont.h"
#include "gui/glyph/qzaqimage.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/glyph/qzaqparamroutines.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "truetype/truetype.h"

namespace {

// One switch shared by every character in the process. While it is on, the drawing code here turns
// antialiasing off, whatever the show flags ask for.
bool g_fastDisplay = false;

// Colour index of a drawing role and whether its pen is two points wide.
int roleColor(int role, int status)
{
    switch (role) {
    case 1: return 18;
    case 2: return 15;
    case 3: case 4: return 11;
    case 5: return 12;
    case 6: return 13;
    case 7: return 14;
    case 8: case 9: return 10;
    case 10: return 1;
    case 11: case 12: return 2;
    case 13: return 17;
    case 14: return 3;
    case 15: return 4;
    case 16: return 5;
    case 17: return 6;
    case 18: return 28;
    case 19: return 29;
    case 20: case 21: return 25;
    case 22: return 21;
    case 23: return 22;
    case 24: case 25: return 23;
    case 26: return 24;
    case 27: case 28: return 7;
    case 29: return 8;
    case 30: return 9;
    case 31: return 31;
    case 32: return status <= 3 ? 19 : 20;
    default: return 0;
    }
}

// Keep this list in step with pen(): a role named here gets a width tied to the device resolution,
// the others a hairline.
bool wideRole(int role)
{
    return role == 13 || role == 18 || role == 19 || role == 21;
}

// Restores the painter's antialiasing switch when it goes.
class AntialiasGuard {
public:
    // Reads the hint at construction, so build the guard before changing the hint. The painter
    // must outlive the guard.
    explicit AntialiasGuard(QPainter *p) : m_p(p), m_on(p->testRenderHint(QPainter::Antialiasing)) {}
    ~AntialiasGuard() { m_p->setRenderHint(QPainter::Antialiasing, m_on); }

private:
    QPainter *m_p;
    bool m_on;
};

} // namespace

void QZAQffCharacter::setFastDisplayMode(bool on) { g_fastDisplay = on; }
bool QZAQffCharacter::fastDisplayMode() { return g_fastDisplay; }

// ------------------------------------------------------------ pens, brushes, fonts

const QPen &QZAQffCharacter::pen(int role)
{
    const bool mono = showFlags() & 0x80000;
    QColor c;
    if (role == 12) {
        const QColor o = m_settings.color(2);
        // Averages the three channels and then goes halfway to white, since (sum + 765) / 6 equals
        // (sum / 3 + 255) / 2. Black becomes 127 and pure red (255 + 765) / 6 = 170, while the
        // alpha is kept.
        const int g = (o.red() + o.green() + o.blue() + 765) / 6;
        c = QColor(g, g, g, o.alpha());
    } else {
        c = m_settings.color(roleColor(role, m_status));
    }
    // Comes after the colour choice so that it also replaces the grey of role 12, including its
    // alpha.
    if (mono)
        c = Qt::black;
    m_pen = QPen(c);
    // A square cap runs half the pen width past the end of a line. Role 21 uses a flat cap, so its
    // wide lines stop exactly at their end points.
    m_pen.setCapStyle(role == 21 ? Qt::FlatCap : Qt::SquareCap);
    m_pen.setJoinStyle(Qt::BevelJoin);
    if (role >= 3 && role <= 7)
        m_pen.setStyle(Qt::DashLine);
    const double ppp = m_mapping.pixelsPerPointX();
    // Width 0 is Qt's cosmetic pen, one device pixel at any scale. Below a zoom of 0.3 the thin
    // roles get 0.3 point instead, and the wide roles keep 2 points at every zoom.
    double width = 0;
    if (wideRole(role))
        width = 2 * ppp;
    else if (m_mapping.zoomFactor() < 0.3)
        width = 0.3 * ppp;
    m_pen.setWidthF(width);
    return m_pen;
}

const QBrush &QZAQffCharacter::brush(int role)
{
    const bool mono = showFlags() & 0x80000;
    if (role == 10) {
        // Selection is tested before the status, so a selected glyph shows the highlight colour
        // even when it has an error status.
        if (m_flags & Selected) {
            m_brush = QPalette().brush(QPalette::Highlight);
        } else if (m_status == 0) {
            m_brush = QBrush(m_settings.color(1));
        } else {
            m_brush = QBrush(mono ? QColor(Qt::black)
                                  : m_settings.color(m_status <= 3 ? 19 : 20));
        }
    } else if (role == 31) {
        m_brush = QBrush(m_settings.color(30));
    } else {
        m_brush = QBrush(Qt::NoBrush);
    }
    return m_brush;
}

const QFont &QZAQffCharacter::textFont(int role)
{
    m_textFont = QFont();
    double lo = 0, hi = 0;
    if (role == 1 || role == 21 || role == 32) {
        lo = 8.25;
        hi = 12.833333333333334;
    } else if (role == 27) {
        lo = 16.5;
        hi = 24.75;
    } else if (role == 28 || role == 30) {
        lo = 5.5;
        hi = 8.25;
    } else {
        return m_textFont;
    }
    const double ppp = m_mapping.pixelsPerPointY();
    // The size of one em on the device, in points; fabs drops the sign of a flipped y axis.
    // Without a usable resolution the value is 40, the lower end of the range, which also avoids a
    // division by zero.
    const double em = ppp > 0 ? std::fabs(m_mapping.scaleY(1)) / ppp : 40;
    m_textFont.setPointSizeF(QZAQCharMapping::interpolateClamped(40, 400, lo, hi, em));
    return m_textFont;
}

// ------------------------------------------------------------ the draw

void QZAQffCharacter::draw(QPainter *painter, const QPalette &palette, const QRegion *region)
{
    if (!painter)
        return;
    // From here on the message state, the painter state and the mapping's painter are all changed
    // and are put back at the end. A return added in between would leave them unbalanced.
    QZAQMessageSink::quietMessages();
    painter->save();
    m_mapping.setPainter(painter);
    m_palette = palette;
    // Must come before m_status and m_outline are looked at below, as those decide what can be
    // drawn.
    loadOutline();
    const unsigned show = showFlags(), guide = m_settings.guideFlags();
    // Antialiasing is on when asked for by 0x40000 or when the fill bit 0x1 is off. With show =
    // 0x2 it is on, with 0x3 it is off, and with 0x40003 it is on again; fast display overrides
    // all three.
    const bool A = !g_fastDisplay && ((show & 0x40000) || !(show & 0x1));
    if (m_status == 0) {
        painter->setRenderHint(QPainter::Antialiasing, A);
        drawSnapshot(painter);
        // Colour tables count only if the font has one of the two and both display bits are set.
        // The glyph then goes through drawImage() even if 0x20000 asks for the plain path.
        const bool colourTables = (m_flags & (HasSbix | HasSvg)) && (show & 0x1000000) &&
                                  (show & 0x2000000);
        if (m_outline && (show & 0x20000) && !colourTables) {
            // Fill and outline are painted in one pass from the same path, according to bits 0x1
            // and 0x2.
            drawOutlinePath(painter, show);
        } else {
            if (show & 0x1)
                drawImage(painter, region);
            // The fill bit is masked out because drawImage() has already painted the interior;
            // leaving it in would cover the image with the plain fill.
            if (show & 0x2)
                drawOutlinePath(painter, show & ~0x1u);
        }
        DrawCharBox(painter);
        if (show & 0x80)
            drawLabel(painter);
        if (show & 0x400000)
            drawStemInfo(painter);
        drawGuidelines(painter);
        if ((show & 0x4) && m_outline) {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(pen(14));
            m_outline->drawOutline(painter, &m_mapping, &m_settings);
        }
        // 0xfe0 is the union of the three groups tested inside: 0x20, 0x40 and 0xf80. These marks
        // are smoothed unless fast display is on, even when A is false, so the hint is set back to
        // A afterwards.
        if (m_outline && (guide & 0xfe0)) {
            painter->setRenderHint(QPainter::Antialiasing, !g_fastDisplay);
            if (guide & 0x20) {
                painter->setBrush(brush(18));
                painter->setPen(pen(18));
                m_outline->drawInflections(painter, &m_mapping, &m_settings);
            }
            if (guide & 0x40) {
                painter->setBrush(brush(19));
                painter->setPen(pen(19));
                m_outline->drawFlatCurves(painter, &m_mapping, &m_settings);
            }
            if (guide & 0xf80) {
                painter->setFont(textFont(21));
                painter->setPen(pen(21));
                m_outline->drawStems(painter, &m_mapping, &m_settings);
            }
            painter->setRenderHint(QPainter::Antialiasing, A);
        }
        if (show & 0x20000000)
            drawContourNumbers(painter);
        if (show & 0x8)
            drawPointNumbers(painter);
        if (show & 0x10000) {
            drawAnchorMarks(painter);
            drawAnchorNumbers(painter);
        }
        painter->setRenderHint(QPainter::Antialiasing, !g_fastDisplay);
        drawSelections(painter);
        painter->setRenderHint(QPainter::Antialiasing, A);
        // 0x1000 asks for the preview's fill and 0x2000 for its outline; either one is enough to
        // start the conversion.
        if (m_outline && (guide & 0x3000))
            drawTargetOutline(painter, A);
        if (m_supData) {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(pen(14));
            m_supData->marks.draw(painter, &m_mapping);
        }
    } else {
        QString text = statusText(m_status);
        // From status 3 on the text takes the glyph id as an argument; lower statuses use their
        // text unchanged.
        if (m_status >= 3)
            text = text.arg(glyphIdText(), 0, QLatin1Char(' '));
        drawStatusText(painter, text);
    }
    // The painter belongs to the caller and may be gone after this call, so the mapping must not
    // keep the pointer.
    m_mapping.setPainter(nullptr);
    painter->restore();
    QZAQMessageSink::restoreMessages();
}

// Cached path of the outline, rebuilt when PathsStale is set or another fill rule is asked for.
// The path is built through m_mapping, so code that changes the outline or the mapping has to set
// PathsStale or the old shape stays on screen. Without an outline the cached path is empty.
const QZAQOutlinePath &QZAQffCharacter::painterPaths(Qt::FillRule rule)
{
    if ((m_flags & PathsStale) || rule != m_pathRule) {
        m_path.clear();
        if (m_outline)
            m_outline->toPainterPaths(m_path, &m_mapping);
        m_path.setFillRule(rule);
        m_pathRule = rule;
        m_flags &= ~unsigned(PathsStale);
    }
    return m_path;
}

void QZAQffCharacter::drawSnapshot(QPainter *painter)
{
    if (m_supData && m_supData->snapshot)
        m_supData->snapshot->draw(painter, pen(12), QBrush(Qt::NoBrush));
}

// The show bits come as a parameter rather than from showFlags(), so that callers can mask out the
// fill or the outline. With a nonzero status they no longer choose pen and brush: the path is
// filled and gets no pen.
void QZAQffCharacter::drawOutlinePath(QPainter *painter, unsigned show)
{
    QPen p(Qt::NoPen);
    QBrush b(Qt::NoBrush);
    if (m_status != 0) {
        b = brush(10);
    } else {
        if (show & 0x2)
            p = pen(11);
        if (show & 0x1)
            b = brush(10);
    }
    // With neither fill nor outline wanted, the path is not even built. Bit 0x8000000 selects
    // nonzero winding, under which overlapping contours of the same direction stay filled;
    // odd-even leaves a hole there.
    if (m_status != 0 || (show & 0x3))
        painterPaths((show & 0x8000000) ? Qt::WindingFill : Qt::OddEvenFill).draw(painter, p, b);
}

// Prefers the glyph's image and falls back to filling the outline. The region parameter is not
// used.
void QZAQffCharacter::drawImage(QPainter *painter, const QRegion *)
{
    QZAQImage *img = image();
    if (img) {
        img->draw(painter, &m_mapping, brush(10).color());
        return;
    }
    // The fallback skips a glyph whose box has no width or no height, as there is no area to fill.
    if (m_outline && m_xMin < m_xMax && m_yMin < m_yMax) {
        AntialiasGuard guard(painter);
        // The fill has its own smoothing bit, 0x200000. The guard gives the caller's setting back,
        // so the outline drawn next is not affected.
        painter->setRenderHint(QPainter::Antialiasing,
                               !g_fastDisplay && (showFlags() & 0x200000));
        drawOutlinePath(painter, showFlags() & ~0x2u);
    }
}

void QZAQffCharacter::DrawCharBox(QPainter *painter)
{
    if (!painter || !m_mapping.isValid()) {
        QZAQMessageSink::message(
            QStringLiteral("[WARNING] no valid input for QZAQffCharacter::DrawCharBox()."), true);
        return;
    }
    const unsigned show = showFlags();
    const QRectF B = deviceCharBox();
    double sx = 1, sy = 1;
    // sx and sy carry the direction of the device axes, and marker offsets are multiplied by them
    // so the marks follow an axis that is flipped.
    m_mapping.directionToDevice(1, 1, &sx, &sy);
    const double m = markerLength();
    // devX and devY map one coordinate and pass 0 for the other. That is valid only as long as the
    // mapping has no rotation or shear.
    auto devX = [this](double x) {
        double X = 0;
        m_mapping.mapToDevice(x, 0, &X, nullptr);
        return X;
    };
    auto devY = [this](double y) {
        double Y = 0;
        m_mapping.mapToDevice(0, y, nullptr, &Y);
        return Y;
    };
    auto across = [&](double y) { painter->drawLine(QLineF(B.left(), y, B.right(), y)); };
    painter->setBrush(Qt::NoBrush);
    if (show & 0x70) {
        painter->setPen(pen(2));
        painter->drawRect(B);
    }
    const double base = devY(baselineY());
    if (show & 0x4000000) {
        painter->setPen(pen(3));
        across(base);
        if (m_fontFlags & 0x10) {
            painter->setPen(pen(4));
            const double x = devX(verticalOriginX());
            painter->drawLine(QLineF(x, B.bottom(), x, B.top()));
        }
    }
    if (show & 0x4000) {
        painter->setPen(pen(8));
        const double xo = devX(originX()), xa = devX(advanceX());
        if (show & 0x10000000) {
            bool ok = false;
            double a = m_pfont ? m_pfont->italicAngle(static_cast<int>(m_fontIndex), &ok) : 0;
            // The angle is in degrees and the minus sign turns a negative italic angle into a
            // positive slope. For -12 degrees t is about 0.21, so the line shifts sideways by 0.21
            // of the vertical distance from the baseline.
            const double t = -std::tan(3.141592653589793 * a / 180);
            // Both lines cross the baseline exactly at the origin and at the advance, since the
            // shift is zero there, and run the full height of the box. Without a font the angle is
            // 0 and they are upright.
            for (double x : {xo, xa}) {
                const double xb = x + (base - B.bottom()) * sy * t;
                const double xt = x + (base - B.top()) * sy * t;
                painter->drawLine(QLineF(xb, B.bottom(), xt, B.top()));
            }
        } else {
            // Each mark reaches m to both sides of the baseline and has a foot of m / 2 at the y1
            // end. The feet point away from each other, outward from the advance width.
            const double y1 = base + sy * m;
            painter->drawLine(QLineF(xo, y1, xo, base - sy * m));
            painter->drawLine(QLineF(xo - sx * m / 2, y1, xo, y1));
            painter->drawLine(QLineF(xa, y1, xa, base - sy * m));
            painter->drawLine(QLineF(xa, y1, xa + sx * m / 2, y1));
        }
    }
    if ((show & 0x8000) && (m_fontFlags & 0x10)) {
        painter->setPen(pen(9));
        const double x = devX(verticalOriginX());
        const double y0 = devY(verticalOriginY()), y1 = devY(verticalAdvanceY());
        // The same kind of mark turned sideways for vertical setting: bars of m to either side of
        // the vertical origin line, with feet of m / 2 that point away from the vertical advance.
        painter->drawLine(QLineF(x - sx * m, y0, x + sx * m, y0));
        painter->drawLine(QLineF(x - sx * m, y1, x + sx * m, y1));
        painter->drawLine(QLineF(x - sx * m, y0 - sy * m / 2, x - sx * m, y0));
        painter->drawLine(QLineF(x - sx * m, y1 + sy * m / 2, x - sx * m, y1));
    }
    // Each row ties a show bit to a pen role and a height in font units. The win descent is stored
    // as a depth, so it is negated to lie below the baseline: 200 is drawn at y = -200.
    const struct {
        unsigned flag;
        int role;
        double y;
    } lines[] = {{0x100, 5, ascenderY()},     {0x200, 5, descenderY()},
                 {0x400, 6, typoAscenderY()}, {0x800, 6, typoDescenderY()},
                 {0x1000, 7, winAscentY()},   {0x2000, 7, -winDescentDepth()}};
    for (const auto &l : lines) {
        if (show & l.flag) {
            painter->setPen(pen(l.role));
            across(devY(l.y));
        }
    }
}

void QZAQffCharacter::drawLabel(QPainter *painter)
{
    if (m_label.isEmpty())
        return;
    painter->setFont(textFont(1));
    painter->setPen(pen(1));
    painter->setBrush(brush(1));
    painter->drawText(deviceCharBox(), Qt::AlignTop | Qt::AlignRight, m_label);
}

void QZAQffCharacter::drawStatusText(QPainter *painter, const QString &text)
{
    const unsigned show = showFlags();
    // With 0x800000 the outline is painted first, as a backdrop, and the text moves from the
    // middle to the bottom of the box. TextDontClip lets a long message run past a small box
    // instead of being cut.
    if (show & 0x800000) {
        AntialiasGuard guard(painter);
        painter->setRenderHint(QPainter::Antialiasing, !g_fastDisplay && (show & 0x40000));
        drawOutlinePath(painter, show);
    }
    painter->setFont(textFont(32));
    painter->setPen(pen(32));
    painter->setBrush(brush(32));
    const int align = Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextDontClip |
                      ((show & 0x800000) ? Qt::AlignBottom : Qt::AlignVCenter);
    painter->drawText(deviceCharBox(), align, text);
}

// Takes font units. The mapped point is the left end of the text's baseline, so the number stands
// up and to the right of its point. Font and pen must already be set.
void QZAQffCharacter::drawNumber(QPainter *painter, double x, double y, int n)
{
    painter->drawText(m_mapping.mapToDevice(x, y), QString::number(n));
}

void QZAQffCharacter::drawPointNumbers(QPainter *painter)
{
    if (!m_outline || !m_mapping.isValid())
        return;
    const int n = m_outline->pointCount();
    const int16_t *types = m_outline->pointTypes();
    const float *x = m_outline->xCoordinates(), *y = m_outline->yCoordinates();
    if (n <= 0 || !types || !x || !y)
        return;
    painter->setFont(textFont(28));
    painter->setPen(pen(28));
    painter->setBrush(brush(28));
    // Decides whether a closing point that repeats the start of its contour uses up a number. It
    // is never labelled. For a contour of five stored points whose last equals the first, the
    // labels are 0 to 3, and the next contour starts at 4, or at 5 with this flag.
    const bool countClosing = m_fontFlags & 0x8;
    int number = 0;
    for (int c = 0; c < m_outline->contourCount(); ++c) {
        int first = 0, last = 0;
        if (!m_outline->contourRange(c, &first, &last))
            continue;
        for (int i = first; i <= last && i < n; ++i) {
            // The i != first test keeps a contour of a single point from being taken as its own
            // closing point and losing its label.
            const bool closing = i == last && i != first && x[i] == x[first] && y[i] == y[first];
            if (closing) {
                if (countClosing)
                    ++number;
                continue;
            }
            drawNumber(painter, x[i], y[i], number++);
        }
    }
}

void QZAQffCharacter::drawContourNumbers(QPainter *painter)
{
    if (!m_outline || !m_mapping.isValid())
        return;
    const float *x = m_outline->xCoordinates(), *y = m_outline->yCoordinates();
    if (!x || !y)
        return;
    painter->setFont(textFont(27));
    painter->setPen(pen(27));
    painter->setBrush(brush(27));
    // The label is the contour's index, so a contour without a valid range leaves a gap and does
    // not shift the numbers after it.
    for (int c = 0; c < m_outline->contourCount(); ++c) {
        int first = 0, last = 0;
        if (m_outline->contourRange(c, &first, &last))
            drawNumber(painter, x[first], y[first], c);
    }
}

void QZAQffCharacter::drawAnchorMarks(QPainter *painter)
{
    if (!(showFlags() & 0x10000) || !m_mapping.isValid() || m_anchors.empty())
        return;
    painter->setPen(pen(29));
    painter->setBrush(brush(29));
    for (const QZAQffAnchor &a : m_anchors)
        QZAQOutline::drawPointMark(painter, &m_mapping, a.x, a.y, 101);
}

void QZAQffCharacter::drawAnchorNumbers(QPainter *painter)
{
    if (!(showFlags() & 0x10000) || !m_mapping.isValid() || m_anchors.empty())
        return;
    painter->setFont(textFont(30));
    painter->setPen(pen(30));
    painter->setBrush(brush(30));
    for (const QZAQffAnchor &a : m_anchors)
        drawNumber(painter, a.x, a.y, a.number);
}

void QZAQffCharacter::drawSelections(QPainter *painter)
{
    if (m_outline) {
        painter->setPen(pen(13));
        painter->setBrush(brush(13));
        m_outline->drawCurrentSelection(painter, &m_mapping);
    }
    if (!m_supData || !m_outline)
        return;
    // Starts the highlights from the plain role 13 pen. cyclePenStyle() then changes the painter's
    // pen before each one to tell them apart; null entries are skipped first and use up no style.
    painter->setPen(pen(13));
    for (const QZAQOutlineSelection *s : qAsConst(m_supData->highlights)) {
        if (!s)
            continue;
        cyclePenStyle(painter);
        m_outline->drawSelection(*s, painter, &m_mapping);
    }
}

// Writes the stem record to the message sink as text and draws its edges as lines. The record is
// owned here from the moment it is fetched, so a return added further down must free it first.
void QZAQffCharacter::drawStemInfo(QPainter *painter)
{
    QZAQffFont *f = checkFontPointer();
    if (!f || gidNumber() < 0)
        return;
    UglGlyphRecord *rec = f->uglGlyphRecord(static_cast<int>(m_fontIndex), gidNumber());
    if (!rec) {
        QZAQMessageSink::message(QStringLiteral("*** stem info not available ***"), true);
        return;
    }
    const QString gid = QString::number(gidNumber());
    QZAQMessageSink::message(QStringLiteral("*** begin stem info for gid = %1 ***").arg(gid), true);
    uglGlyphRecordPrint(
        rec, [](void *, const char *line) { QZAQMessageSink::messageLine(line, true); }, nullptr);
    QZAQMessageSink::message(QStringLiteral("*** end stem info for gid = %1 ***").arg(gid), true);
    painter->setPen(pen(20));
    double xl = 0, xr = 0, yt = 0, yb = 0;
    // The lines run from -0.5 to 1.5 in scaled coordinates, so their length does not depend on the
    // glyph's own box.
    m_mapping.mapScaledToDevice(-0.5, 0, &xl, nullptr);
    m_mapping.mapScaledToDevice(1.5, 0, &xr, nullptr);
    m_mapping.mapScaledToDevice(0, 1.5, nullptr, &yt);
    m_mapping.mapScaledToDevice(0, -0.5, nullptr, &yb);
    for (int32_t i = 0; i < rec->hcount && rec->hedges; ++i) {
        double y = 0;
        m_mapping.mapToDevice(0, rec->hedges[i], nullptr, &y);
        painter->drawLine(QLineF(xl, y, xr, y));
    }
    for (int32_t i = 0; i < rec->vcount && rec->vedges; ++i) {
        double x = 0;
        // Vertical edges are measured with the left side bearing as reference and are moved to the
        // outline's real position. With m_xMin = 50, m_lsb = 30 and an edge at 100, the line
        // stands at 120. Horizontal edges need no such shift.
        m_mapping.mapToDevice(m_xMin + rec->vedges[i] - m_lsb, 0, &x, nullptr);
        painter->drawLine(QLineF(x, yt, x, yb));
    }
    uglGlyphRecordFree(rec);
}

// Collects the character's metrics once and hands them to every guideline group. The groups are
// painted in the order of the tests below, so the grid lies beneath the others.
void QZAQffCharacter::drawGuidelines(QPainter *painter)
{
    if (!m_supData)
        return;
    const unsigned guide = m_settings.guideFlags();
    QZAQGuidelines::Metrics m;
    m.em = m_unitsPerEm;
    m.baseline = baselineY();
    m.descender = descenderY();
    m.ascender = ascenderY();
    m.boxLeft = m_xMin;
    m.boxRight = m_xMax;
    m.originX = originX();
    m.advanceX = advanceX();
    m.boxBottom = m_yMin;
    m.boxTop = m_yMax;
    m.upperExtent = verticalOriginY();
    m.lowerExtent = verticalAdvanceY();
    const QZAQGuidelines &g = m_supData->guidelines;
    painter->setBrush(Qt::NoBrush);
    if (guide & 0x8) {
        painter->setPen(pen(22));
        g.drawGrid(painter, &m_mapping, m);
    }
    if (guide & 0x1) {
        painter->setPen(pen(23));
        g.drawHorizontalLines(painter, &m_mapping, m);
    }
    if (guide & 0x2) {
        painter->setPen(pen(24));
        g.drawVerticalLines(painter, &m_mapping, m);
    }
    if (guide & 0x4) {
        painter->setPen(pen(25));
        g.drawEmFrames(painter, &m_mapping, m);
    }
    if (guide & 0x10) {
        painter->setPen(pen(26));
        g.drawGlyphGuidelines(painter, &m_mapping, m);
    }
}

// Shows how the glyph would look after conversion to the target format and grid. The settings are
// read and the conversion is run on every draw, so this step costs far more than the other
// overlays.
void QZAQffCharacter::drawTargetOutline(QPainter *painter, bool antialias)
{
    if (!m_outline || !m_outline->data())
        return;
    QZAQTargetSettings target;
    target.readWrite(QStringLiteral("/tool/gedt/func"), false);
    const unsigned tf = target.format();
    // Zero stands for a target format without a preview; the function then leaves before anything
    // is allocated.
    int to = 0;
    if (tf == 6 || tf == 10)
        to = RWS_FORMAT_DIGITISED;
    else if (tf == 14 || (tf >= 18 && tf <= 21))
        to = RWS_FORMAT_CUBIC;
    else if (tf >= 15 && tf <= 17)
        to = RWS_FORMAT_QUADRATIC;
    if (!to)
        return;
    ocp_param params;
    QZAQOutline::conversionParams(&params);
    // The converters work in place, so they get a duplicate and the character's own outline stays
    // unchanged.
    RwsChar *rec = rws_char_dup(m_outline->data());
    if (!rec)
        return;
    typedef int (*Convert)(RwsChar *, int, const ocp_param *);
    Convert convert = nullptr;
    // The source format selects the row and the target format the converter within it. Equal
    // formats still go through a converter, because the target grid has to be applied. An unknown
    // source leaves convert null and nothing is drawn.
    switch (rws_char_outline_format(rec)) {
    case RWS_FORMAT_DIGITISED:
        convert = to == RWS_FORMAT_DIGITISED ? rwb_grid_vdx_vdx
                  : to == RWS_FORMAT_CUBIC   ? rwb_grid_vdx_be
                                             : rwb_grid_vdx_qq;
        break;
    case RWS_FORMAT_CUBIC:
        convert = to == RWS_FORMAT_DIGITISED ? rwb_grid_be_vdx
                  : to == RWS_FORMAT_CUBIC   ? rwb_grid_be_be
                                             : rwb_grid_be_qq;
        break;
    case RWS_FORMAT_QUADRATIC:
        convert = to == RWS_FORMAT_DIGITISED ? rwb_grid_qq_vdx
                  : to == RWS_FORMAT_CUBIC   ? rwb_grid_qq_be
                                             : rwb_grid_qq_qq;
        break;
    default:
        break;
    }
    QZAQOutline *converted = nullptr;
    // A converter returns 0 on success. After a failure converted stays null and only the cleanup
    // below is left to do.
    if (convert && convert(rec, target.grid(), &params) == 0)
        converted = QZAQOutline::create(rec);
    if (converted) {
        AntialiasGuard guard(painter);
        painter->setRenderHint(QPainter::Antialiasing, antialias);
        const unsigned guide = m_settings.guideFlags();
        QZAQOutlinePath paths;
        converted->toPainterPaths(paths, &m_mapping);
        paths.setFillRule((showFlags() & 0x8000000) ? Qt::WindingFill : Qt::OddEvenFill);
        const QPen p = (guide & 0x2000) ? pen(31) : QPen(Qt::NoPen);
        const QBrush b = (guide & 0x1000) ? brush(31) : QBrush(Qt::NoBrush);
        paths.draw(painter, p, b);
        // The preview's points need both the preview outline and the target's own 0x4 bit. They
        // are drawn with the settings read from the bkg group, not with this character's settings.
        if ((guide & 0x2000) && (target.showflags() & 0x4)) {
            QZAQCharSettings bkg(2);
            bkg.readWrite(QStringLiteral("/tool/gedt/bkg"), false);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(pen(14));
            converted->drawOutline(painter, &m_mapping, &bkg);
        }
    }
    // Both lines run on success and on failure alike, and deleting a null pointer is harmless. The
    // outline goes first, so the record it was created from outlives it.
    delete converted;
    rws_char_free(&rec);
}
