// Outline queries and picking: nearest points and outline positions, points
// in a rubber band, contours and components of a selection, contour nesting,
// the selection box, and the pick that turns a click or a rubber band into a
// new selection.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/qzaqoutline.h"

#include "gui/glyph/qzaqcharmapping.h"

#include <cmath>

namespace {

typedef zaqselection<unsigned> Indices;

// Replaces the ranges of a selection, keeping mode, anchor and current point.
void setRanges(QZAQOutlineSelection &s, const Indices &ranges)
{
    static_cast<Indices &>(s) = ranges;
}

bool intersects(const Indices &a, unsigned first, unsigned last)
{
    return a.intersected(Indices(first, last)).hasRanges();
}

bool isSubset(const Indices &a, const Indices &of)
{
    return a.intersected(of) == a;
}

unsigned lowest(const Indices &a) { return a.first(0); }
unsigned highest(const Indices &a) { return a.last(a.rangeCount() - 1); }

} // namespace

int QZAQOutline::pickKindOfMode(int mode)
{
    switch (mode) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

int QZAQOutline::nearestPoint(double X, double Y, const QZAQCharMapping *mapping,
                              double tolerance) const
{
    const int n = pointCount();
    if (n <= 0 || !mapping || !mapping->isValid())
        return -1;
    double gx, gy;
    mapping->mapFromDevice(X, Y, &gx, &gy);
    double limit = mapping->squaredLengthFromDevice(tolerance);
    const float *x = xCoordinates(), *y = yCoordinates();
    int result = -1;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - gx, dy = y[i] - gy;
        const double d = dx * dx + dy * dy;
        if (d <= limit) {
            result = i;
            limit = d;
        }
    }
    return result;
}

bool QZAQOutline::pointsInRect(const QRectF &rect, const QZAQCharMapping *mapping, Indices &out,
                               double tolerance) const
{
    out.clear();
    const int n = pointCount();
    if (n <= 0 || !mapping || !mapping->isValid())
        return false;
    double x1, y1, x2, y2;
    mapping->mapFromDevice(rect.left(), rect.top(), &x1, &y1);
    mapping->mapFromDevice(rect.right(), rect.bottom(), &x2, &y2);
    const double grow = std::fabs(mapping->lengthFromDeviceX(tolerance));
    const double left = std::fmin(x1, x2) - grow, right = std::fmax(x1, x2) + grow;
    const double bottom = std::fmin(y1, y2) - grow, top = std::fmax(y1, y2) + grow;
    const float *x = xCoordinates(), *y = yCoordinates();
    for (int i = 0; i < n; ++i)
        if (x[i] >= left && x[i] <= right && y[i] >= bottom && y[i] <= top)
            out.addIndex(unsigned(i));
    return out.hasRanges();
}

bool QZAQOutline::pointsNear(const QPointF &pos, const QZAQCharMapping *mapping, Indices &out,
                             double tolerance) const
{
    return pointsInRect(QRectF(pos, pos), mapping, out, tolerance);
}

void QZAQOutline::pointWithTwin(int point, Indices &out) const
{
    out.clear();
    if (point < 0 || point >= pointCount())
        return;
    out.addIndex(unsigned(point));
    int first, last;
    bool closed;
    if (contourRangeOfPoint(point, &first, &last, &closed) && closed) {
        if (point == first)
            out.addIndex(unsigned(last));
        else if (point == last)
            out.addIndex(unsigned(first));
    }
}

void QZAQOutline::pointAt(const QPointF &pos, const QZAQCharMapping *mapping, Indices &out,
                          double tolerance) const
{
    pointWithTwin(nearestPoint(pos.x(), pos.y(), mapping, tolerance), out);
}

bool QZAQOutline::outlinePositionAt(const QPointF &pos, const QZAQCharMapping *mapping,
                                    point_ref &out, double tolerance) const
{
    init_point_ref(&out);
    if (pointCount() <= 0 || !mapping || !mapping->isValid())
        return false;
    double gx, gy;
    mapping->mapFromDevice(pos.x(), pos.y(), &gx, &gy);
    if (rwb_nearest_position(m_data, float(gx), float(gy), &out) != 1) {
        init_point_ref(&out);
        return false;
    }
    const double dx = out.x - gx, dy = out.y - gy;
    if (dx * dx + dy * dy > mapping->squaredLengthFromDevice(tolerance) || out.point < 0 ||
        out.point >= pointCount())
        init_point_ref(&out);
    return out.point >= 0;
}

int QZAQOutline::nearestPointOrPosition(const QPointF &pos, const QZAQCharMapping *mapping,
                                        double tolerance) const
{
    point_ref ref;
    const bool found = outlinePositionAt(pos, mapping, ref, tolerance);
    const int p = nearestPoint(pos.x(), pos.y(), mapping, tolerance);
    if (!found)
        return p;
    if (p < 0)
        return ref.point;
    double gx, gy;
    mapping->mapFromDevice(pos.x(), pos.y(), &gx, &gy);
    const double px = xCoordinates()[p] - gx, py = yCoordinates()[p] - gy;
    const double rx = ref.x - gx, ry = ref.y - gy;
    return (px * px + py * py < rx * rx + ry * ry) ? p : ref.point;
}

static bool recordContourRange(RwsChar *record, int c, int *first, int *last, bool *closed)
{
    int f = -1, l = -1, cl = 0;
    const int n = record ? rws_char_npoints(record) : 0;
    if (!record || c < 0 || rws_char_contour_range(record, c, &f, &l, &cl) != 0 || f < 0 ||
        l < f || l >= n) {
        if (first)
            *first = -1;
        if (last)
            *last = -1;
        if (closed)
            *closed = false;
        return false;
    }
    if (first)
        *first = f;
    if (last)
        *last = l;
    if (closed)
        *closed = cl != 0;
    return true;
}

bool QZAQOutline::contourRange(int contour, int *first, int *last, bool *closed) const
{
    return recordContourRange(m_data, contour, first, last, closed);
}

bool QZAQOutline::bezierContourRange(int contour, int *first, int *last, bool *closed) const
{
    return recordContourRange(m_bezier, contour, first, last, closed);
}

int QZAQOutline::contourOfPoint(int point) const
{
    if (!m_data || point < 0 || point >= pointCount())
        return -1;
    return rws_char_contour_of_point(m_data, point);
}

bool QZAQOutline::contourRangeOfPoint(int point, int *first, int *last, bool *closed) const
{
    return contourRange(contourOfPoint(point), first, last, closed);
}

void QZAQOutline::addContourOfPoint(int point, Indices &out) const
{
    int first, last;
    if (contourRangeOfPoint(point, &first, &last))
        out.addRange(unsigned(first), unsigned(last));
}

void QZAQOutline::contourPointsAt(const QPointF &pos, const QZAQCharMapping *mapping, Indices &out,
                                  double tolerance) const
{
    out.clear();
    addContourOfPoint(nearestPointOrPosition(pos, mapping, tolerance), out);
}

bool QZAQOutline::contourInside(int a, int b) const
{
    if (!m_bezier || a < 0 || b < 0)
        return false;
    const int nc = rws_char_contour_count(m_bezier);
    if (a >= nc || b >= nc)
        return false;
    return rws_char_contour_inside(m_bezier, a, b) == -1;
}

int QZAQOutline::outermostContour(int c, const Indices &contours) const
{
    int result = -1;
    for (unsigned r = 0; r < contours.rangeCount(); ++r) {
        const unsigned last = contours.last(r);
        for (uint64_t j = contours.first(r); j <= last && j < uint64_t(contourCount()); ++j) {
            const int jj = int(j);
            if ((jj == c || contourInside(c, jj)) && (result < 0 || contourInside(result, jj)))
                result = jj;
        }
    }
    return result;
}

Indices QZAQOutline::contoursOfSelection(const QZAQOutlineSelection &selection) const
{
    Indices out;
    const int nc = contourCount();
    if (nc <= 0)
        return out;
    if (selection.mode() == 4) {
        if (selection.hasRanges())
            out.addRange(0, unsigned(nc - 1));
        return out;
    }
    for (int c = 0; c < nc; ++c) {
        int first, last;
        if (contourRange(c, &first, &last) && intersects(selection, unsigned(first), unsigned(last)))
            out.addIndex(unsigned(c));
    }
    if (selection.mode() == 3 && out.hasRanges()) {
        const Indices found = out;
        for (int c = 0; c < nc; ++c) {
            if (found.contains(unsigned(c)))
                continue;
            for (unsigned r = 0; r < found.rangeCount() && !out.contains(unsigned(c)); ++r)
                for (unsigned j = found.first(r); j <= found.last(r); ++j)
                    if (contourInside(c, int(j))) {
                        out.addIndex(unsigned(c));
                        break;
                    }
        }
    }
    return out;
}

Indices QZAQOutline::pointsOfSelection(const QZAQOutlineSelection &selection) const
{
    Indices out;
    if (selection.mode() == 1) {
        out = selection;
    } else {
        const Indices cs = contoursOfSelection(selection);
        for (unsigned r = 0; r < cs.rangeCount(); ++r)
            for (unsigned c = cs.first(r); c <= cs.last(r); ++c) {
                int first, last;
                if (contourRange(int(c), &first, &last))
                    out.addRange(unsigned(first), unsigned(last));
            }
    }
    if (selection.hasAnchor())
        out.setCurrent(unsigned(selection.anchorIndex()));
    return out;
}

void QZAQOutline::completeSelection(QZAQOutlineSelection &selection) const
{
    selection.unite(pointsOfSelection(selection));
}

void QZAQOutline::selectContours(const Indices &contours, QZAQOutlineSelection &selection,
                                 bool add, bool complete) const
{
    QZAQOutlineSelection t(selection.mode());
    for (unsigned r = 0; r < contours.rangeCount(); ++r)
        for (uint64_t c = contours.first(r); c <= contours.last(r) && c < uint64_t(contourCount());
             ++c) {
            int first, last;
            if (contourRange(int(c), &first, &last))
                t.addRange(unsigned(first), unsigned(last));
        }
    if (complete)
        completeSelection(t);
    if (add)
        selection.unite(t);
    else
        setRanges(selection, selection.intersected(t.inverted()));
}

void QZAQOutline::selectAlongContours(RwsChar *record, Indices &out, int a, int b)
{
    const int n = record ? rws_char_npoints(record) : 0;
    if (a < 0 || b < 0 || a >= n || b >= n)
        return;
    const int ca = rws_char_contour_of_point(record, a);
    const int cb = rws_char_contour_of_point(record, b);
    if (ca < 0 || cb < 0)
        return;
    int fa, la, fb, lb;
    bool closedA, closedB;
    if (!recordContourRange(record, ca, &fa, &la, &closedA) ||
        !recordContourRange(record, cb, &fb, &lb, &closedB))
        return;
    auto add = [&out](int first, int last) { out.addRange(unsigned(first), unsigned(last)); };
    // The contours strictly between, in either direction.
    for (int c = (ca < cb ? ca : cb) + 1; c < (ca < cb ? cb : ca); ++c) {
        int f, l;
        if (recordContourRange(record, c, &f, &l, nullptr))
            add(f, l);
    }
    if (ca == cb) {
        const int f = fa, l = la;
        const bool closed = closedA;
        if (b >= a) {
            const int end = (closed && a == f && b == l) ? a : b;
            add(a, end);
            if (closed) {
                if (a == f)
                    add(l, l);
                if (end == l)
                    add(f, f);
            }
        } else if (closed && b != f) {
            add(f, b);
            add(a, l);
        } else if (closed && b == f && a == l) {
            add(f, f);
            add(l, l);
        } else {
            add(b, a);
            if (closed) {
                if (b == f)
                    add(l, l);
                if (a == l)
                    add(f, f);
            }
        }
        return;
    }
    if (b > a) {
        if (closedA) {
            add(fa, fa);
            add(la, la);
        }
        if (!(closedA && a == fa))
            add(a, la);
        if (closedB) {
            add(fb, fb);
            add(lb, lb);
        }
        if (!(closedB && b == lb))
            add(fb, b);
    } else {
        add(b, a);
        if (closedA) {
            add(fa, fa);
            add(la, la);
        }
        if (closedB) {
            add(fb, fb);
            add(lb, lb);
        }
    }
}

bool QZAQOutline::isAllSelected() const
{
    const int n = pointCount();
    return n > 0 && m_selection.rangeCount() == 1 && m_selection.first(0) == 0 &&
           m_selection.last(0) == unsigned(n - 1);
}

void QZAQOutline::selectionBox(double *xMin, double *xMax, double *yMin, double *yMax) const
{
    float bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
    int count = 0;
    const int *flags = pointSelectionFlags();
    if (m_data && flags) {
        QVector<int32_t> marks(pointCount());
        for (int i = 0; i < marks.size(); ++i)
            marks[i] = flags[i];
        if (rws_char_set_selection(m_data, marks.constData(), 0x10) == 0)
            count = rws_char_selection_box(m_data, &bx0, &bx1, &by0, &by1);
    }
    if (count <= 0)
        bx0 = bx1 = by0 = by1 = 0;
    double r0 = bx0, r1 = bx1, s0 = by0, s1 = by1;
    if (m_selection.mode() >= 4 && m_data) {
        double left = this->xMin() - leftSideBearing();
        double right = this->xMax() + rws_char_rsb(m_data);
        double bottom = this->yMin() - rws_char_bsb(m_data);
        double top = this->yMax() + topSideBearing();
        if (left > right)
            std::swap(left, right);
        if (bottom > top)
            std::swap(bottom, top);
        if (count <= 0) {
            r0 = left, r1 = right, s0 = bottom, s1 = top;
        } else {
            r0 = std::fmin(r0, left), r1 = std::fmax(r1, right);
            s0 = std::fmin(s0, bottom), s1 = std::fmax(s1, top);
        }
    }
    if (xMin)
        *xMin = r0;
    if (xMax)
        *xMax = r1;
    if (yMin)
        *yMin = s0;
    if (yMax)
        *yMax = s1;
}

bool QZAQOutline::canRemoveSelected() const
{
    if (!m_parts)
        return m_selection.hasRanges();
    bool clean = false;
    return partSelectionState(&clean) && clean;
}

// ---- components

bool QZAQOutline::partRange(int i, int *first, int *last) const
{
    int f = -1, l = -1;
    bool ok = false;
    if (m_parts && i >= 0 && i < m_parts->count()) {
        const int n = pointCount();
        f = m_parts->partAt(i).firstPoint;
        const int end = (i + 1 < m_parts->count()) ? m_parts->partAt(i + 1).firstPoint : n;
        ok = f >= 0 && f < end && end <= n;
        l = end - 1;
    }
    if (!ok)
        f = l = -1;
    if (first)
        *first = f;
    if (last)
        *last = l;
    return ok;
}

QZAQOutlineSelection QZAQOutline::partSelection(int i) const
{
    QZAQOutlineSelection s(2);
    int first, last;
    if (partRange(i, &first, &last))
        s.addRange(unsigned(first), unsigned(last));
    return s;
}

bool QZAQOutline::isPartSelected(int i, bool *untouched) const
{
    int first, last;
    bool all = false, none = true;
    if (partRange(i, &first, &last)) {
        const Indices pts = selectedPoints();
        const Indices part(static_cast<unsigned>(first), static_cast<unsigned>(last));
        const Indices common = pts.intersected(part);
        all = common == part;
        none = !common.hasRanges();
    }
    if (untouched)
        *untouched = none;
    return all;
}

bool QZAQOutline::partSelectionState(bool *clean) const
{
    bool any = false, tidy = true;
    const int count = m_parts ? m_parts->count() : 0;
    for (int i = 0; i < count; ++i) {
        bool untouched = false;
        const bool whole = isPartSelected(i, &untouched);
        any = any || whole;
        tidy = tidy && (whole || untouched);
    }
    if (clean)
        *clean = m_parts ? tidy : false;
    return any;
}

bool QZAQOutline::partOrigin(int i, double *xMin, double *yMin) const
{
    int first, last;
    if (!partRange(i, &first, &last))
        return false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (rws_char_range_box(m_data, first, last, &x0, &x1, &y0, &y1) <= 0)
        return false;
    if (xMin)
        *xMin = x0;
    if (yMin)
        *yMin = y0;
    return true;
}

bool QZAQOutline::partsAt(const QPointF &pos, const QZAQCharMapping *mapping, Indices &out,
                          double tolerance) const
{
    out.clear();
    if (!m_parts || !mapping || !mapping->isValid())
        return false;
    double gx, gy;
    mapping->mapFromDevice(pos.x(), pos.y(), &gx, &gy);
    const double grow = std::fabs(mapping->lengthFromDeviceX(tolerance));
    for (int i = 0; i < m_parts->count(); ++i) {
        int first, last;
        float x0, x1, y0, y1;
        if (partRange(i, &first, &last) &&
            rws_char_range_box(m_data, first, last, &x0, &x1, &y0, &y1) > 0 &&
            gx >= x0 - grow && gx <= x1 + grow && gy >= y0 - grow && gy <= y1 + grow)
            out.addIndex(unsigned(i));
    }
    return out.hasRanges();
}

int QZAQOutline::partAt(const QPointF &pos, const QZAQCharMapping *mapping, double tolerance) const
{
    if (!m_parts)
        return -1;
    Indices contour;
    contourPointsAt(pos, mapping, contour, tolerance);
    if (!contour.hasRanges())
        return -1;
    for (int i = 0; i < m_parts->count(); ++i) {
        int first, last;
        if (partRange(i, &first, &last) &&
            isSubset(contour, Indices(unsigned(first), unsigned(last))))
            return i;
    }
    return -1;
}

bool QZAQOutline::partsInRect(const QRectF &rect, const QZAQCharMapping *mapping, Indices &out,
                              double tolerance) const
{
    out.clear();
    Indices pts;
    if (!m_parts || !pointsInRect(rect, mapping, pts, tolerance))
        return false;
    for (int i = 0; i < m_parts->count(); ++i) {
        int first, last;
        if (partRange(i, &first, &last) && intersects(pts, unsigned(first), unsigned(last)))
            out.addIndex(unsigned(i));
    }
    return out.hasRanges();
}

// ---- picking

bool QZAQOutline::pick(QZAQOutlineSelection &result, int &flags, const QPointF &p,
                       const QPointF &q, double tolerance, const QZAQCharMapping *mapping) const
{
    return pickFrom(result, flags, m_selection, p, q, tolerance, mapping);
}

bool QZAQOutline::pickFrom(QZAQOutlineSelection &result, int &flags,
                           const QZAQOutlineSelection &current, const QPointF &p,
                           const QPointF &q, double tolerance,
                           const QZAQCharMapping *mapping) const
{
    result.assign(current);
    flags &= ~0x600;
    int hit = -1;
    int kind = flags & 0x07;
    if (kind == 4)
        kind = pickKindOfMode(current.mode());
    const bool click = flags & 0x80;
    const bool rect = !click && (flags & 0x100);
    const bool replace = flags & 0x10;
    const bool ctrl = flags & 0x20;
    const bool shift = flags & 0x40;

    Indices picked;
    if (click) {
        hit = kind == 0 ? nearestPoint(p.x(), p.y(), mapping, tolerance)
                        : nearestPointOrPosition(p, mapping, tolerance);
        pointWithTwin(hit, picked);
        if (picked.hasRanges())
            flags |= 0x200;
    } else if (rect) {
        pointsInRect(QRectF(p, q), mapping, picked, tolerance);
    }

    if (kind == 0) {
        if (click && picked.hasRanges()) {
            if (replace) {
                if (!isSubset(picked, result))
                    setRanges(result, picked);
                flags |= 0x400;
                result.setAnchorIndex(int(lowest(picked)));
            } else if (shift && result.hasAnchor()) {
                const int last = int(highest(picked));
                Indices run;
                selectAlongContours(m_data, run, result.anchorIndex(), last);
                if (result.anchorIndex() >= 0 && result.contains(unsigned(result.anchorIndex()))) {
                    result.unite(run);
                    flags |= 0x400;
                } else {
                    setRanges(result, result.intersected(run.inverted()));
                }
                result.setAnchorIndex(last);
            } else {
                if (result.intersected(picked).hasRanges()) {
                    setRanges(result, result.intersected(picked.inverted()));
                } else {
                    result.unite(picked);
                    flags |= 0x400;
                }
                result.setAnchorIndex(int(lowest(picked)));
            }
        } else if (rect) {
            bool acted = true;
            if (replace) {
                setRanges(result, picked);
            } else if (picked.hasRanges() && ctrl && shift) {
                const Indices both = result.intersected(picked);
                setRanges(result, result.united(picked).intersected(both.inverted()));
            } else if (picked.hasRanges() && shift) {
                if (!result.intersected(picked).hasRanges())
                    result.unite(picked);
                else
                    setRanges(result, result.intersected(picked.inverted()));
            } else if (picked.hasRanges() && ctrl) {
                if (isSubset(picked, result))
                    setRanges(result, result.intersected(picked.inverted()));
                else
                    result.unite(picked);
            } else {
                acted = false;
            }
            if (acted) {
                if (result.hasRanges())
                    result.setAnchorIndex(int(lowest(result)));
                else
                    result.resetAnchor();
            }
        }
    } else if (kind >= 1 && kind <= 3) {
        const int remembered = result.mode();
        if (remembered <= 1)
            result.setMode(2);
        Indices pickedContours;
        for (unsigned r = 0; r < picked.rangeCount(); ++r)
            for (unsigned i = picked.first(r); i <= picked.last(r); ++i) {
                const int c = contourOfPoint(int(i));
                if (c >= 0)
                    pickedContours.addIndex(unsigned(c));
            }
        Indices selected = contoursOfSelection(result);
        int anchorContour = -1;
        if (click && pickedContours.hasRanges()) {
            if (kind == 2) {
                const int outer = outermostContour(int(lowest(pickedContours)), selected);
                if (outer >= 0)
                    pickedContours = Indices(unsigned(outer));
            }
            if (replace) {
                if (!isSubset(pickedContours, selected)) {
                    setRanges(result, Indices());
                    selectContours(pickedContours, result, true, true);
                } else {
                    completeSelection(result);
                }
                anchorContour = int(lowest(pickedContours));
            } else if (shift && result.hasAnchor()) {
                const int anchor = result.anchorIndex();
                const int A = contourOfPoint(anchor);
                const int L = int(highest(pickedContours));
                int fL, lL;
                contourRange(L, &fL, &lL);
                const int e = A < L ? lL : fL;
                QZAQOutlineSelection run(remembered);
                selectAlongContours(m_data, run, anchor, e);
                if (fL >= 0)
                    run.addRange(unsigned(fL), unsigned(lL));
                completeSelection(run);
                const bool anchorSelected =
                    remembered <= 1 ? (anchor >= 0 && result.contains(unsigned(anchor)))
                                    : (A >= 0 && selected.contains(unsigned(A)));
                if (anchorSelected)
                    result.unite(run);
                else
                    setRanges(result, result.intersected(run.inverted()));
                if (remembered > 1)
                    completeSelection(result);
                anchorContour = L;
            } else {
                if (pickedContours.intersected(selected).hasRanges())
                    selectContours(pickedContours, result, false, true);
                else
                    selectContours(pickedContours, result, true, true);
                if (remembered > 1)
                    completeSelection(result);
                anchorContour = int(lowest(pickedContours));
            }
            if (hit >= 0 && result.contains(unsigned(hit)))
                flags |= 0x400;
        } else if (rect) {
            if (replace) {
                setRanges(result, Indices());
                selectContours(pickedContours, result, true, true);
            } else if (pickedContours.hasRanges()) {
                const Indices in = pickedContours.intersected(selected);
                const Indices out = pickedContours.intersected(selected.inverted());
                if (ctrl && shift) {
                    selectContours(in, result, false, true);
                    selectContours(out, result, true, true);
                } else if (ctrl) {
                    selectContours(pickedContours, result, !(in == pickedContours), true);
                } else if (shift) {
                    selectContours(pickedContours, result, !in.hasRanges(), true);
                }
            }
            completeSelection(result);
        }
        int first = -1;
        if (anchorContour >= 0 && contourRange(anchorContour, &first, nullptr))
            result.setAnchorIndex(first);
        else if (pickedContours.hasRanges())
            result.resetAnchor();
        if (remembered <= 1)
            result.setMode(remembered);
    }

    bool placed = false;
    if (kind == 0 && (flags & 0x08) && click && replace && !(flags & 0x200)) {
        point_ref ref;
        if (outlinePositionAt(p, mapping, ref, tolerance)) {
            result.clear();
            result.setCurrentPoint(ref);
            flags |= 0x600;
            placed = true;
        }
    }
    if (!placed)
        result.clearCurrentPoint();
    return result != current;
}
