/*
 * Draws the guidelines of a glyph view and manages the list of guideline items that the underlying
 * record owns. The drawing methods first check painter and mapping, then turn the metrics into a
 * device rectangle with drawingArea or emBox and draw lines across it. Metrics and guideline
 * positions are in glyph units, while slantX and clipLine work on device coordinates, so points
 * are mapped before they are slanted or clipped. Copying goes through assign, which duplicates the
 * list so that two records do not share one.
 */
#include "gui/glyph/qzaqguidelines.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "gui/glyph/qzaqcharmapping.h"

namespace {

// Used to turn the slant angle from degrees into radians.
constexpr double kPi = 3.141592653589793;
// A grid never draws more lines than this in one direction, so that a
// mapping without device cannot make it loop for ever.
constexpr double kMaxGridLines = 20000;

bool canDraw(QPainter *painter, const QZAQCharMapping *mapping)
{
    return painter && mapping && mapping->isValid();
}

// hline and vline have a fixed number of slots; an unused one holds kGuidelineUnset and must be
// skipped before its value is mapped.
bool isSet(int32_t v) { return v != kGuidelineUnset; }

} // namespace

QZAQGuidelines::QZAQGuidelines()
{
    guideline_param_init(this);
}

QZAQGuidelines::QZAQGuidelines(const QZAQGuidelines &other) : ZaqGuidelines()
{
    // The record must be initialised first, because assign clears it before taking over the new
    // contents.
    guideline_param_init(this);
    assign(other);
}

QZAQGuidelines &QZAQGuidelines::operator=(const QZAQGuidelines &other)
{
    if (this != &other)
        assign(other);
    return *this;
}

QZAQGuidelines::~QZAQGuidelines()
{
    guideline_param_clear(this);
}

bool QZAQGuidelines::assign(const ZaqGuidelines &other)
{
    if (&other == static_cast<ZaqGuidelines *>(this))
        return true;
    // The copy is made before the old contents are cleared, so other is read while this record is
    // still intact.
    ZaqGuidelines *copy = guideline_param_dup(&other);
    guideline_param_clear(this);
    if (!copy) {
        // Without a copy the plain fields are still taken over, but the list pointer must not be:
        // both records would then own the same list and clear it twice.
        ZaqGuidelines fields = other;
        fields.guideline_count = 0;
        fields.guidelines = nullptr;
        *static_cast<ZaqGuidelines *>(this) = fields;
        return false;
    }
    *static_cast<ZaqGuidelines *>(this) = *copy;
    // The list now belongs to this record; only the copy's shell goes.
    copy->guideline_count = 0;
    copy->guidelines = nullptr;
    guideline_param_dup_free(copy);
    return true;
}

// Rectangle that the long guidelines span: it encloses em square, advance width, box and vertical
// extents, with half an em of margin on each side. With the default metrics (em 1000, the rest 0)
// it runs from -500 to 1500 in both directions before mapping.
QZAQGuidelines::Area QZAQGuidelines::drawingArea(const QZAQCharMapping *mapping,
                                                 const Metrics &m) const
{
    double left = std::min(m.originX, m.boxLeft);
    double right = std::max({m.originX + m.em, m.advanceX, m.boxRight});
    double top = std::max({m.descender + m.em, m.ascender, m.upperExtent, m.boxTop});
    double bottom = std::min({m.lowerExtent, m.descender, m.boxBottom});
    const double margin = 0.5 * m.em;
    left -= margin;
    right += margin;
    top += margin;
    bottom -= margin;
    Area a;
    // Opposite corners are mapped, so on a device whose y grows downward the top ends up
    // numerically smaller than the bottom.
    mapping->mapToDevice(left, bottom, &a.left, &a.bottom);
    mapping->mapToDevice(right, top, &a.right, &a.top);
    return a;
}

QZAQGuidelines::Area QZAQGuidelines::emBox(const QZAQCharMapping *mapping, bool useParams,
                                           bool inner, const Metrics &m) const
{
    double size = m.em, bottom = m.descender;
    // The record's own em size and offset replace the metrics only when asked for and when a size
    // is set.
    if (useParams && emsize > 0) {
        size = emsize;
        bottom = emoffs;
    }
    // frame is the inner box's size in percent of the em. With frame 80 and size 1000 the inset is
    // 20 * 1000 / 200 = 100 on each side, which leaves 800.
    const double inset = inner ? (100.0 - frame) * size / 200.0 : 0.0;
    Area a;
    mapping->mapToDevice(m.originX + inset, bottom + inset, &a.left, &a.bottom);
    mapping->mapToDevice(m.originX + size - inset, bottom + size - inset, &a.right, &a.top);
    return a;
}

double QZAQGuidelines::emWidthToDevice(const QZAQCharMapping *mapping, bool useParams,
                                       double em) const
{
    return mapping->lengthToDeviceX(useParams && emsize > 0 ? emsize : em);
}

// Shifts a device x in proportion to its distance from the baseline, so points on the baseline
// stay where they are. With y growing downward, a point 100 above the baseline has y - yb = -100;
// an angle of 45 degrees moves it 100 to the left, -45 degrees 100 to the right.
double QZAQGuidelines::slantX(const QZAQCharMapping *mapping, const Metrics &m, double x,
                              double y) const
{
    if (angle == 0.0f)
        return x;
    double yb = 0;
    mapping->mapToDevice(0, m.baseline, nullptr, &yb);
    const double theta = angle * kPi / 180.0;
    return x + std::tan(theta) * (y - yb);
}

void QZAQGuidelines::drawEmFrames(QPainter *painter, const QZAQCharMapping *mapping,
                                  const Metrics &m) const
{
    if (!canDraw(painter, mapping))
        return;
    // The outer frame comes first, then the inner one, each with its own switch. The corners are
    // slanted singly, which turns the square into a parallelogram with level top and bottom.
    for (int inner = 0; inner < 2; ++inner) {
        if (!(inner ? inner_frame : em_frame))
            continue;
        const Area b = emBox(mapping, true, inner != 0, m);
        const double xBL = slantX(mapping, m, b.left, b.bottom);
        const double xTL = slantX(mapping, m, b.left, b.top);
        const double xBR = slantX(mapping, m, b.right, b.bottom);
        const double xTR = slantX(mapping, m, b.right, b.top);
        painter->drawLine(QLineF(xBL, b.bottom, xTL, b.top));
        painter->drawLine(QLineF(xTL, b.top, xTR, b.top));
        painter->drawLine(QLineF(xTR, b.top, xBR, b.bottom));
        painter->drawLine(QLineF(xBR, b.bottom, xBL, b.bottom));
    }
}

void QZAQGuidelines::drawHorizontalLines(QPainter *painter, const QZAQCharMapping *mapping,
                                         const Metrics &m) const
{
    if (!canDraw(painter, mapping))
        return;
    const Area a = drawingArea(mapping, m);
    for (int32_t v : hline) {
        if (!isSet(v))
            continue;
        double y = 0;
        // These values are glyph y coordinates as they stand; neither baseline nor slant is
        // applied.
        mapping->mapToDevice(0, v, nullptr, &y);
        painter->drawLine(QLineF(a.left, y, a.right, y));
    }
}

void QZAQGuidelines::drawVerticalLines(QPainter *painter, const QZAQCharMapping *mapping,
                                       const Metrics &m) const
{
    if (!canDraw(painter, mapping))
        return;
    const Area a = drawingArea(mapping, m);
    // The order must match metric_lines: origin, advance, left and right edge of the box, middle
    // of the box, middle of the advance width.
    const double xs[6] = {m.originX, m.advanceX, m.boxLeft, m.boxRight,
                          (m.boxLeft + m.boxRight) / 2, (m.originX + m.advanceX) / 2};
    // Takes a glyph x, maps it once and slants it separately for both ends, so the line crosses
    // the baseline at its unslanted position.
    auto line = [&](double gx) {
        double x = 0;
        mapping->mapToDevice(gx, 0, &x, nullptr);
        painter->drawLine(QLineF(slantX(mapping, m, x, a.bottom), a.bottom,
                                 slantX(mapping, m, x, a.top), a.top));
    };
    for (int i = 0; i < 6; ++i)
        if (metric_lines[i])
            line(xs[i]);
    for (int32_t v : vline)
        if (isSet(v))
            line(m.originX + v);
}

void QZAQGuidelines::drawGrid(QPainter *painter, const QZAQCharMapping *mapping,
                              const Metrics &m) const
{
    if (!canDraw(painter, mapping))
        return;
    const Area a = grid_in_em ? emBox(mapping, false, false, m) : drawingArea(mapping, m);
    double x0 = 0, y0 = 0;
    // A point of the grid, from which the other lines are counted in whole steps.
    mapping->mapToDevice(grid_xorigin == 2 ? m.boxLeft : m.originX, m.baseline, &x0, &y0);

    // Rows: the step points the way glyph y grows on the device.
    double step = 0;
    if (grid_mode == 1) {
        step = mapping->lengthToDeviceY(ydist);
    } else if (ynum > 0) {
        const double up = mapping->lengthToDeviceY(1) < 0 ? -1.0 : 1.0;
        // Row height comes from the em's device width, not from its height; the sign is put back
        // afterwards so that rows run from bottom to top.
        step = up * std::fabs(emWidthToDevice(mapping, false, m.em) / ynum);
    }
    // Lines closer than 3 units, after the device scale is divided out, are left out altogether. A
    // step of 4 at scale 2 counts as 2 and draws nothing.
    if (mapping->deviceScaleY() != 0 && std::fabs(step / mapping->deviceScaleY()) < 3)
        step = 0;
    if (step != 0) {
        // Finds the first row inside the area that is in step with y0. With y0 700, bottom 850 and
        // step -100 the floor of 1.5 is 1, so the first row is at 800; with top 250 there are
        // floor(5.5) + 1 = 6 rows, down to 300.
        const double first =
            grid_yorigin == 2 ? a.bottom : y0 - step * std::floor((y0 - a.bottom) / step);
        const double rows = std::floor((a.top - first) / step) + 1;
        // The counter is a double because the row count can exceed the int range. Multiplying by i
        // keeps rounding errors from adding up.
        for (double i = 0; i < rows && i < kMaxGridLines; ++i) {
            const double y = first + i * step;
            painter->drawLine(QLineF(a.left, y, a.right, y));
        }
    }

    // Columns.
    step = 0;
    if (grid_mode == 1)
        step = mapping->lengthToDeviceX(xdist);
    else if (xnum > 0)
        step = emWidthToDevice(mapping, false, m.em) / xnum;
    if (mapping->deviceScaleX() != 0 && std::fabs(step / mapping->deviceScaleX()) < 3)
        step = 0;
    if (step != 0) {
        // Same alignment as for the rows, from the left edge. The columns stay upright whatever
        // the slant angle.
        const double first = x0 - step * std::floor((x0 - a.left) / step);
        const double cols = std::floor((a.right - first) / step) + 1;
        for (double i = 0; i < cols && i < kMaxGridLines; ++i) {
            const double x = first + i * step;
            painter->drawLine(QLineF(x, a.top, x, a.bottom));
        }
    }
}

int QZAQGuidelines::clipLine(const Area &area, double x0, double y0, double theta,
                             QPointF out[2])
{
    int n = 0;
    const double c = std::cos(theta), s = std::sin(theta);
    // A line with zero sine is parallel to the top and bottom edges, and dividing by s would fail.
    // With edges 0 and 100 and a level line through (50, 50), only the left and right edges give
    // points: (0, 50) and (100, 50).
    if (s != 0) {
        for (double edge : {area.bottom, area.top}) {
            const double x = (edge - y0) * c / s + x0;
            if (n < 2 && area.left <= x && x <= area.right)
                out[n++] = QPointF(x, edge);
        }
    }
    if (n == 2 || c == 0)
        return n;
    // The edges' device y values in numeric order, whichever way the device
    // axis points.
    const double lo = std::min(area.bottom, area.top), hi = std::max(area.bottom, area.top);
    for (double edge : {area.left, area.right}) {
        const double y = (edge - x0) * s / c + y0;
        if (n < 2 && lo <= y && y <= hi)
            out[n++] = QPointF(edge, y);
    }
    return n;
}

void QZAQGuidelines::drawGlyphGuidelines(QPainter *painter, const QZAQCharMapping *mapping,
                                         const Metrics &m) const
{
    if (!canDraw(painter, mapping))
        return;
    const Area a = drawingArea(mapping, m);
    // The pointer is tested along with the count, so a record with a count but no list draws
    // nothing.
    for (uint64_t i = 0; i < guideline_count && guidelines; ++i) {
        const guideline_item &g = guidelines[i];
        switch (g.kind) {
        case GUIDELINE_HORIZONTAL: {
            double y = 0;
            mapping->mapToDevice(0, g.value, nullptr, &y);
            painter->drawLine(QLineF(a.left, y, a.right, y));
            break;
        }
        case GUIDELINE_VERTICAL: {
            double x = 0;
            mapping->mapToDevice(m.originX + g.value, 0, &x, nullptr);
            painter->drawLine(QLineF(x, a.top, x, a.bottom));
            break;
        }
        case GUIDELINE_DIAGONAL: {
            double px = 0, py = 0;
            mapping->mapToDevice(m.originX + g.diagonal.x, g.diagonal.y, &px, &py);
            QPointF p[2];
            // The angle goes to sine and cosine directly and so is in radians, unlike the slant
            // angle. With fewer than two crossings there is no segment to draw.
            if (clipLine(a, px, py, g.diagonal.angle, p) == 2)
                painter->drawLine(QLineF(p[0], p[1]));
            break;
        }
        case GUIDELINE_PARABOLIC: {
            const auto &q = g.parabolic;
            const float ax = static_cast<float>(m.originX + q.x0), ay = q.y0;
            const float bx = static_cast<float>(m.originX + q.x1), by = q.y1;
            float kx = 0, ky = 0;
            // The control point of the curve is where the tangents at its two ends meet. A nonzero
            // result means there is none to use, and the break skips just this item.
            if (intersect_lines_pd(ax, ay, q.dx0, q.dy0, bx, by, q.dx1, q.dy1, &kx, &ky) != 0)
                break;
            float x = 0, y = 0;
            // The end points lie at t 0 and 1; running from -3 to just past 4 extends the parabola
            // well beyond both. Steps of 0.05 make about 140 short chords.
            float t = -3.0f;
            qbezier_point_v(ax, ay, bx, by, kx, ky, t, &x, &y);
            QPointF prev = mapping->mapToDevice(x, y);
            while (t <= 4.0f) {
                t += 0.05f;
                qbezier_point_v(ax, ay, bx, by, kx, ky, t, &x, &y);
                const QPointF next = mapping->mapToDevice(x, y);
                painter->drawLine(QLineF(prev, next));
                prev = next;
            }
            break;
        }
        default:
            break;
        }
    }
}
