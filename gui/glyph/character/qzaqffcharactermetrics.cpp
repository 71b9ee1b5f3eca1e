// The character's placement: font box, device rectangles, anchors of mark
// attachment and the mapping that puts the glyph on a device.
#include "gui/glyph/character/qzaqffcharacter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "gui/fontfiles/qzaqfffont.h"
#include "gui/glyph/qzaqoutline.h"

namespace {

// Turns the character's metrics, held in font units, into device rectangles, and sets up
// m_mapping, the transform they all go through. setMappingAt and fitMappingToRect build a new
// mapping and hand it to setMapping, which marks the cached image and paths stale. The device
// methods then read that mapping, so their results hold only until the next change of mapping.
// deviceBox gathers the partial rectangles and adds a margin for the guides and marks shown.
// Anchors stay in font units and are rounded to whole numbers.
int roundAway(double v)
{
    return v >= 0 ? static_cast<int>(v + 0.5) : static_cast<int>(v - 0.5);
}

// A normalised rectangle whose zero width or height is replaced by the
// smallest positive normalised double, so that it counts as valid.
QRectF validRect(double x1, double y1, double x2, double y2)
{
    // The mapping usually flips the y axis, so callers may pass the corners in either order;
    // normalising removes the negative height.
    QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (r.width() == 0)
        r.setWidth(DBL_MIN);
    if (r.height() == 0)
        r.setHeight(DBL_MIN);
    return r;
}

QRectF unite(const QRectF &a, const QRectF &b)
{
    // QRectF::united ignores only null rectangles. Testing isEmpty also leaves out those with a
    // single side of zero or less.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.united(b);
}

} // namespace

void QZAQffCharacter::setExtraSpacing(double dx, double dy, double dxAdvance, double dyAdvance)
{
    // Marks nothing stale. setMappingAt takes m_dy into the mapping's origin, so the spacing has
    // to be set before the mapping.
    m_dx = dx;
    m_dy = dy;
    m_dxAdvance = dxAdvance;
    m_dyAdvance = dyAdvance;
}

QRectF QZAQffCharacter::fontBox() const
{
    if (m_fontBoxOverride)
        return *m_fontBoxOverride;
    double yMin = 0, upm = 0, height = 0;
    // The box from the font counts only if verticalBounds succeeds; otherwise the character's own
    // top and bottom serve. Either way y() is the lower edge in font units and y() + height() the
    // upper one.
    if (m_pfont && m_xff.owner() &&
        m_pfont->verticalBounds(static_cast<int>(m_fontIndex), &yMin, &upm, &height))
        return QRectF(0, yMin, upm, height);
    return QRectF(0, fontBottomY(), m_unitsPerEm, fontTopY() - fontBottomY());
}

QRectF QZAQffCharacter::mappedRect(double x1, double y1, double x2, double y2) const
{
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    m_mapping.mapToDevice(x1, y1, &X1, &Y1);
    m_mapping.mapToDevice(x2, y2, &X2, &Y2);
    return validRect(X1, Y1, X2, Y2);
}

double QZAQffCharacter::deviceAdvanceWidth() const
{
    return m_mapping.lengthToDeviceX(advanceWidth());
}

double QZAQffCharacter::deviceAdvanceHeight() const
{
    // The minus sign answers the negative y scale that setMappingAt and fitMappingToRect give the
    // mapping.
    return -m_mapping.lengthToDeviceY(advanceHeight());
}

double QZAQffCharacter::deviceOriginX() const
{
    double x = 0;
    m_mapping.mapToDevice(originX(), 0, &x, nullptr);
    return x;
}

double QZAQffCharacter::deviceBaselineY() const
{
    double y = 0;
    m_mapping.mapToDevice(0, (showFlags() & 0x40) ? verticalOriginY() : baselineY(), nullptr, &y);
    return y;
}

QRectF QZAQffCharacter::deviceAdvanceBox() const
{
    // Flag 0x40 selects the vertical metrics: the cell then runs from the vertical origin to the
    // vertical advance instead of over the height of the font box.
    if (showFlags() & 0x40)
        return mappedRect(originX(), verticalAdvanceY(), advanceX(), verticalOriginY());
    const QRectF b = fontBox();
    return mappedRect(originX(), b.y(), advanceX(), b.y() + b.height());
}

QRectF QZAQffCharacter::deviceCharBox() const
{
    const unsigned show = showFlags();
    // Either of 0x20 and 0x40 asks for the advance cell. With 0x20 alone deviceAdvanceBox still
    // returns the horizontal one.
    if (show & 0x60)
        return deviceAdvanceBox();
    // The font box's width centred in the em cell of the mapping.
    const QRectF b = fontBox();
    double y1 = 0, y2 = 0, x0 = 0, x1 = 0;
    m_mapping.mapToDevice(0, b.y(), nullptr, &y1);
    m_mapping.mapToDevice(0, b.y() + b.height(), nullptr, &y2);
    m_mapping.mapScaledToDevice(0, 0, &x0, nullptr);
    m_mapping.mapScaledToDevice(1, 0, &x1, nullptr);
    const double w = m_mapping.lengthToDeviceX(b.width());
    // With an em cell from x0 = 100 to x1 = 300 and a font box 120 wide on the device, the centre
    // is 200 and the box runs from 140 to 260.
    const double c = (x0 + x1) / 2;
    return validRect(c - w / 2, y1, c + w / 2, y2);
}

QRectF QZAQffCharacter::deviceBoundingBox() const
{
    return mappedRect(m_xMin, m_yMax, m_xMax, m_yMin);
}

QRectF QZAQffCharacter::deviceEmRect() const
{
    return mappedRect(originX(), descenderY(), originX() + m_unitsPerEm,
                      descenderY() + m_unitsPerEm);
}

QRectF QZAQffCharacter::deviceMetricsRect() const
{
    QRectF r = deviceCharBox();
    const unsigned show = showFlags();
    double top = r.top(), bottom = r.bottom(), left = r.left(), right = r.right();
    // Stretches the vertical range to take in one metric line. The range starts at the character
    // box and can only grow.
    auto addY = [&](double gy) {
        double y = 0;
        m_mapping.mapToDevice(0, gy, nullptr, &y);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    if (show & 0x4000000)
        addY(baselineY());
    if (show & 0x100)
        addY(ascenderY());
    if (show & 0x200)
        addY(descenderY());
    if (show & 0x400)
        addY(typoAscenderY());
    if (show & 0x800)
        addY(typoDescenderY());
    if (show & 0x1000)
        addY(winAscentY());
    // The depth is counted downwards, so its sign is turned to make it a y coordinate.
    if (show & 0x2000)
        addY(-winDescentDepth());
    if (show & 0x8000) {
        addY(verticalOriginY());
        addY(verticalAdvanceY());
    }
    if (show & 0x4000) {
        for (double gx : {originX(), advanceX()}) {
            double x = 0;
            m_mapping.mapToDevice(gx, 0, &x, nullptr);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return validRect(left, top, right, bottom);
}

QRectF QZAQffCharacter::deviceAnchorBox() const
{
    // The null rectangle returned here drops out in unite, so deviceBox is not pulled towards the
    // origin.
    if (!(showFlags() & 0x10000) || m_anchors.empty())
        return QRectF();
    int x0 = m_anchors[0].x, x1 = x0, y0 = m_anchors[0].y, y1 = y0;
    for (const QZAQffAnchor &a : m_anchors) {
        x0 = std::min(x0, a.x);
        x1 = std::max(x1, a.x);
        y0 = std::min(y0, a.y);
        y1 = std::max(y1, a.y);
    }
    // A single anchor gives two equal corners; validRect then widens the point just enough for
    // unite to keep it.
    return mappedRect(x0, y1, x1, y0);
}

QRectF QZAQffCharacter::deviceBox() const
{
    QRectF r = unite(unite(deviceBoundingBox(), deviceCharBox()), deviceMetricsRect());
    r = unite(r, deviceAnchorBox());
    const unsigned show = showFlags(), guide = m_settings.guideFlags();
    double f = 0;
    // The first case that matches wins, from the widest margin to the narrowest. Without guides,
    // show flags 0x40 give 0.02, while 0x44 gives 0.2 because of bit 0x4; a guide bit of 0x40001f
    // gives 1 whatever is shown.
    if (guide & 0x40001f)
        f = 1;
    else if ((show & 0x2001c00c) || (guide & 0x3fe0))
        f = 0.2;
    else if (show & 0x4003f72)
        f = 0.02;
    if (f == 0)
        return r;
    // The y scale is normally negative, and a negative margin would shrink the box.
    const double mx = std::fabs(m_mapping.scaleX(f)), my = std::fabs(m_mapping.scaleY(f));
    return r.adjusted(-mx, -my, mx, my);
}

QRectF QZAQffCharacter::selectionDeviceRect(bool retry, bool *found)
{
    if (found)
        *found = false;
    QZAQOutline *o = outline();
    if (!o)
        return QRectF();
    QRectF r;
    if (o->selection().rangeCount() > 0 || o->selection().mode() > 3) {
        if (found)
            *found = true;
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        o->selectionBox(&xMin, &xMax, &yMin, &yMax);
        r = mappedRect(xMin, yMax, xMax, yMin);
    }
    const int m = o->selection().mode();
    // A second attempt with the next mode: 0 and 1 try 2, 2 tries 3, and 3 tries 4, which passes
    // the test above without any range. Passing false stops further recursion, and the null
    // pointer leaves *found telling of the first attempt only. The old mode is put back
    // afterwards.
    if (r.isEmpty() && retry && m <= 3) {
        o->selection().setMode(m <= 1 ? 2 : m + 1);
        r = selectionDeviceRect(false, nullptr);
        o->selection().setMode(m);
    }
    return r;
}

QZAQffAnchor QZAQffCharacter::entryAnchor(int kind) const
{
    // The first anchor is the entry. Without anchors, kind 2 enters at the advance side, kind 3 at
    // the vertical origin and other kinds at the horizontal origin.
    if (!m_anchors.empty())
        return m_anchors.front();
    QZAQffAnchor a;
    if (kind == 2) {
        a.x = roundAway(advanceX());
    } else if (kind == 3) {
        a.x = roundAway(originX());
        a.y = roundAway(verticalOriginY());
    } else {
        a.x = roundAway(originX());
    }
    return a;
}

QZAQffAnchor QZAQffCharacter::exitAnchor(int kind) const
{
    // A lone anchor counts as the entry, so an exit needs at least two; otherwise the side
    // opposite to entryAnchor's is used.
    if (m_anchors.size() > 1)
        return m_anchors.back();
    QZAQffAnchor a;
    if (kind == 2) {
        a.x = roundAway(originX());
    } else if (kind == 3) {
        a.x = roundAway(originX());
        a.y = roundAway(verticalAdvanceY());
    } else {
        a.x = roundAway(advanceX());
    }
    return a;
}

QZAQffAnchor QZAQffCharacter::anchorToOrigin(const QZAQffAnchor &anchor) const
{
    QZAQffAnchor a = anchor;
    // Takes out the shift between xMin and the left side bearing: with m_xMin 50 and m_lsb 30, x =
    // 200 becomes 180. The y value stays.
    a.x = roundAway(anchor.x - (m_xMin - m_lsb));
    return a;
}

void QZAQffCharacter::setMapping(const QZAQCharMapping &mapping)
{
    m_mapping = mapping;
    // The outline goes stale only if a pixel dimension is unset and font flag 0x20 is on; image
    // and paths go stale on each call, even for an equal mapping.
    if ((m_pixelWidth <= 0 || m_pixelHeight <= 0) && (m_fontFlags & 0x20))
        m_flags |= OutlineStale;
    m_flags |= ImageStale | PathsStale;
}

void QZAQffCharacter::setMappingAt(double x, double y, double sizeX, double sizeY, int kind)
{
    double rx = originX(), ry = baselineY();
    if (kind == 2) {
        rx = advanceX();
    } else if (kind == 3) {
        // Centres an em-wide cell on the advance: from 0 to 600 at 1000 units per em, rx is -200
        // and the cell spans -200 to 800.
        rx = (originX() + advanceX() - m_unitsPerEm) / 2;
        ry = verticalOriginY();
    }
    const double left = std::min({m_xMin, originX(), advanceX()});
    const double right = std::max({m_xMax, originX(), advanceX()});
    const double upm = m_unitsPerEm;
    QZAQCharMapping m = m_mapping;
    // Centres the glyph's full extent in the em. For left -50, right 650 and upm 1000, ox is 200,
    // so the extent lies from 150 to 850.
    const double ox = (upm - (right - left)) / 2 - left;
    m.setResolution(upm, upm);
    m.setOrigin(ox, m_dy);
    m.setScale(sizeX, -sizeY);
    // Takes the scaled reference point back out, so that it lands on x. In y the correction is
    // zero except for kind 3, as ry otherwise equals the baseline.
    m.setOffset(x - (upm != 0 ? sizeX * (rx + ox) / upm : 0),
                y + (upm != 0 ? sizeY * (ry - baselineY()) / upm : 0));
    setMapping(m);
}

void QZAQffCharacter::fitMappingToRect(const QRectF &rect, double marginPercent)
{
    const QRectF b = fontBox();
    const double f = (100 - marginPercent) / 100;
    const double upm = m_unitsPerEm;
    double sx = b.width() != 0 ? rect.width() * f * upm / b.width() : 0;
    double sy = b.height() != 0 ? rect.height() * f * upm / b.height() : 0;
    // The smaller scale serves both axes, which keeps the proportions. A 200 by 100 rectangle with
    // a 10 percent margin and a 1000 by 1250 box at upm 1000 gives 180 and 72, so 72 is used.
    sx = sy = std::min(sx, sy);
    QZAQCharMapping m = m_mapping;
    m.setScale(sx, -sy);
    m.setOffset(rect.x() + (rect.width() - sx) / 2,
                rect.y() + rect.height() / 2 + (upm != 0 ? b.center().y() * sy / upm : 0));
    setMapping(m);
}

void QZAQffCharacter::centerInEmSquare()
{
    const double left = std::min({m_xMin, originX(), advanceX()});
    const double right = std::max({m_xMax, originX(), advanceX()});
    m_mapping.setResolution(m_unitsPerEm, m_unitsPerEm);
    // The same horizontal centring as in setMappingAt, but the vertical origin becomes 0 and scale
    // and offset stay as they are.
    m_mapping.setOrigin((m_unitsPerEm - (right - left)) / 2 - left, 0);
}
