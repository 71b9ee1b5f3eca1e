// Outline edit operations: the point under the cursor, rounding, translating
// and transforming the selected points (with stem-keeping scaling and the
// metrics carried along), setting metrics, and appending or removing the
// selected points, contours and components. Every core routine runs inside
// the change bracket; a failing one writes exactly one "[ERROR] " message
// with its status in decimal.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "outline/outline.h"

#include "gui/glyph/qzaqoutline.h"

#include "gui/nodetree/qzaqmatrixutil.h"
#include "gui/nodetree/qzaqmessagesink.h"

#include <QLineF>
#include <cmath>
#include <vector>

void qzaqOutlineConversionParams(ocp_param *params);

namespace {

void reportStatus(const char *text, int status)
{
    QZAQMessageSink::message(QString::fromLatin1(text).arg(status), true);
}

} // namespace

bool QZAQOutline::pointEdit(int which, const QPointF &pos, int mode)
{
    if (!beginSelectionChange(16))
        return true;
    updateOrigin();
    const float x = float(pos.x()), y = float(pos.y());
    int rc = 0;
    const char *text = nullptr;
    switch (which) {
    case 0:
        rc = rwb_shift_point(m_data, x, y, mode);
        text = "[ERROR] Shift point failed with error code %1.";
        break;
    case 1:
        rc = rwb_delete_point_at(m_data, x, y);
        text = "[ERROR] Delete point failed with error code %1.";
        break;
    case 2:
        rc = rwb_insert_point_on_outline(m_data, x, y, mode);
        text = "[ERROR] Insert point failed with error code %1.";
        break;
    default:
        rc = rwb_change_point_kind_at(m_data, x, y);
        text = "[ERROR] Change point label failed with error code %1.";
        break;
    }
    if (rc == 0)
        rws_char_update_header(m_data, 0, 1);
    endSelectionChange();
    updateBearings();
    if (rc != 0) {
        reportStatus(text, rc);
        return false;
    }
    return true;
}

bool QZAQOutline::shiftPoint(const QPointF &pos, int mode) { return pointEdit(0, pos, mode); }
bool QZAQOutline::deletePoint(const QPointF &pos) { return pointEdit(1, pos, 0); }
bool QZAQOutline::insertPoint(const QPointF &pos, int mode) { return pointEdit(2, pos, mode); }
bool QZAQOutline::changePointLabel(const QPointF &pos) { return pointEdit(3, pos, 0); }

bool QZAQOutline::roundCoordinates(int mode)
{
    if (!beginPointChange())
        return true;
    const int rc = rws_char_round_coords(m_data, mode);
    endPointChange();
    if (rc != 0)
        reportStatus("[ERROR] rws_char_round_coords() failed with error code %1.", rc);
    return rc == 0;
}

bool QZAQOutline::translate(float dx, float dy)
{
    if (!beginPointChange())
        return false;
    rwb_translate(m_data, 1, dx, dy);
    endPointChange();
    return true;
}

bool QZAQOutline::setMetrics(double advanceWidth, double lsb, double advanceHeight, double tsb)
{
    return m_data && rws_char_set_metrics(m_data, characterNumber(), advanceWidth, lsb,
                                          advanceHeight, tsb) == 0;
}

bool QZAQOutline::setHorizontalMetrics(double advanceWidth, double lsb)
{
    return m_data && rws_char_set_number_widths(m_data, characterNumber(), advanceWidth, lsb) == 0;
}

// Scales the selected contours (those whose first point is selected) about
// the fixed point while keeping their stems; the scaled contours move to the
// front and become the selection. An adjustment that changes the number of
// points leaves the outline as it was (after its message); false then.
bool QZAQOutline::stemScale(double sx, double sy, double dx, double dy, int options)
{
    const int n = pointCount();
    const int nc = contourCount();
    const int *flags = pointSelectionFlags();
    if (n <= 0 || nc <= 0 || !flags)
        return true;
    std::vector<int> chosen, rest;
    for (int c = 0; c < nc; ++c) {
        int first, last;
        if (!contourRange(c, &first, &last))
            continue;
        (flags[first] ? chosen : rest).push_back(c);
    }
    if (chosen.empty())
        return true;
    const int cap = n + 25;
    std::vector<int16_t> k;
    std::vector<float> x, y;
    k.reserve(size_t(cap));
    x.reserve(size_t(cap));
    y.reserve(size_t(cap));
    const int16_t *kinds = pointTypes();
    const float *px = xCoordinates(), *py = yCoordinates();
    auto copyContour = [&](int c) {
        int first, last;
        contourRange(c, &first, &last);
        for (int i = first; i <= last; ++i) {
            k.push_back(kinds[i]);
            x.push_back(px[i]);
            y.push_back(py[i]);
        }
    };
    for (int c : chosen)
        copyContour(c);
    const int copied = int(k.size());
    k.resize(size_t(cap));
    x.resize(size_t(cap));
    y.resize(size_t(cap));
    std::vector<int16_t> khead(size_t(2 + 6 * (nc + 25)));
    int status = 0;
    fkhvdx(k.data(), x.data(), y.data(), copied, khead.data(), int(khead.size()), &status);
    const float fx = std::fabs(sx - 1) < 0.001 ? 0.0f : float(dx / (1 - sx));
    const float fy = std::fabs(sy - 1) < 0.001 ? 0.0f : float(dy / (1 - sy));
    const int32_t word = (options & 0x04) ? 1 : 0;
    int32_t count = copied;
    const float body = float(unitsPerEm());
    if (format() == BezierOutline) {
        set_tangent_points(k.data(), x.data(), y.data(), khead.data());
        move_start_points(khead.data(), k.data(), x.data(), y.data());
        status = stem_scale_be(word, k.data(), x.data(), y.data(), &count, khead.data(),
                               float(sx), float(sy), fx, fy, body);
    } else {
        int32_t st = 0;
        stem_scale_vdx(word, k.data(), x.data(), y.data(), &count, float(sx), float(sy), fx, fy,
                       &st, body);
        status = st;
    }
    if (status != 0 || count != copied) {
        QZAQMessageSink::message(
            QStringLiteral("[ERROR] Stem-keeping scaling failed with error code %1 (%2 points "
                           "expected, got %3).")
                .arg(status)
                .arg(copied)
                .arg(count),
            true);
        return false;
    }
    for (int c : rest)
        copyContour(c);
    std::vector<int16_t> allK(k.begin(), k.begin() + copied);
    std::vector<float> allX(x.begin(), x.begin() + copied), allY(y.begin(), y.begin() + copied);
    allK.insert(allK.end(), k.begin() + cap, k.end());
    allX.insert(allX.end(), x.begin() + cap, x.end());
    allY.insert(allY.end(), y.begin() + cap, y.end());
    if (int(allK.size()) != n || rws_char_set_points(m_data, n, allK.data(), allX.data(),
                                                      allY.data()) != 0)
        return false;
    if (format() == BezierOutline) {
        rws_char_update_header(m_data, 0, 1);
        rwb_set_tangent_points(m_data);
    }
    QZAQOutlineSelection s(m_selection.mode());
    s.addRange(0, unsigned(copied - 1));
    setSelection(s);
    return true;
}

bool QZAQOutline::transformSelectedPoints(const QTransform &t, int options)
{
    if (t.isIdentity())
        return false;
    const bool hasCurrent = m_selection.hasCurrentPoint() && !(options & 0x01);
    if (!m_selection.hasRanges() && !hasCurrent && !(options & 0x20))
        return false;
    if (!beginPointChange())
        return false;
    updateOrigin();
    const double oxMin = xMin(), oxMax = xMax(), oyMin = yMin(), oyMax = yMax();
    const double left = oxMin - leftSideBearing();
    const double right = oxMax + rws_char_rsb(m_data);
    const double bottom = oyMin - rws_char_bsb(m_data);
    const double top = oyMax + topSideBearing();
    const int n = pointCount();
    const int *pf = pointSelectionFlags();
    QVector<int32_t> flags(n);
    bool anySelected = false;
    for (int i = 0; i < n && pf; ++i) {
        flags[i] = pf[i];
        anySelected = anySelected || pf[i];
    }
    bool dragFailed = false;
    bool changed = true;
    double dx = 0, dy = 0, sx = 1, sy = 1, fx = 0, fy = 0;
    if (QZAQ::translationOf(t, &dx, &dy)) {
        if (anySelected) {
            rws_char_set_selection(m_data, flags.constData(), 0x10);
            int rc;
            if (options & 0x01)
                rc = rwb_drag_selection(m_data, float(dx), float(dy));
            else if (options & 0x08)
                rc = rwb_move_selection_constrained(m_data, float(dx), float(dy));
            else if (options & 0x10)
                rc = rwb_move_handles_paired(m_data, float(dx), float(dy));
            else
                rc = rwb_move_selection(m_data, float(dx), float(dy));
            if (rc != 0)
                reportStatus("[ERROR] Shifting the selected points failed with error code %1.", rc);
        } else if (hasCurrent) {
            const point_ref ref = m_selection.currentPoint();
            dragFailed = format() != BezierOutline ||
                         rwb_drag_section(m_data, &ref, float(dx), float(dy)) != 0;
            changed = !dragFailed;
        }
    } else if ((options & 0x02) && QZAQ::scalingOf(t, &sx, &sy, &dx, &dy, &fx, &fy)) {
        changed = stemScale(sx, sy, dx, dy, options);
    } else {
        float *x = rws_char_x(m_data), *y = rws_char_y(m_data);
        for (int i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            const QPointF q = t.map(QPointF(x[i], y[i]));
            x[i] = float(q.x());
            y[i] = float(q.y());
        }
    }
    rws_char_selection(m_data, 4);
    if (changed) {
        endPointChange();
        updateBearings();
    } else {
        // Nothing moved: close the bracket without dropping the hints.
        endChange(-1, -1, false, false);
    }
    if (options & 0x20) {
        auto dist = [&t](double x1, double y1, double x2, double y2) {
            return QLineF(t.map(QPointF(x1, y1)), t.map(QPointF(x2, y2))).length();
        };
        double nl = dist(left, 0, oxMin, 0);
        double nr = dist(right, 0, oxMax, 0);
        double nt = dist(left, top, left, oyMax);
        double nb = dist(left, bottom, left, oyMin);
        if (left > oxMin)
            nl = -nl;
        if (oxMax > right)
            nr = -nr;
        if (oyMax > top)
            nt = -nt;
        if (bottom > oyMin)
            nb = -nb;
        setMetrics(xMax() - xMin() + nl + nr, nl, yMax() - yMin() + nt + nb, nt);
    }
    return !dragFailed;
}

void QZAQOutline::appendSelected(QZAQOutline *other)
{
    if (!other || !other->m_data || !m_data)
        return;
    QZAQOutlineParts successor;
    if (m_parts) {
        successor = *m_parts;
        if (other->m_parts) {
            bool clean = false;
            other->partSelectionState(&clean);
            if (!clean)
                return;
            int running = pointCount();
            for (int i = 0; i < other->m_parts->count(); ++i) {
                if (!other->isPartSelected(i))
                    continue;
                int first, last;
                other->partRange(i, &first, &last);
                QZAQOutlinePart part = other->m_parts->partAt(i);
                part.firstPoint = running;
                successor.append(part);
                running += last - first + 1;
            }
        } else {
            QZAQOutlinePart part;
            part.key = other->characterNumber();
            part.firstPoint = pointCount();
            part.leftSideBearing = float(other->leftSideBearing());
            part.yMin = other->yMin();
            successor.append(part);
        }
    }
    ocp_param params;
    qzaqOutlineConversionParams(&params);
    int rc = 0;
    const int mode = other->selection().mode();
    if (mode == 1) {
        if (!beginChange(-1, 16, true))
            return;
        const int *pf = other->pointSelectionFlags();
        QVector<int32_t> marks(other->pointCount());
        for (int i = 0; i < marks.size() && pf; ++i)
            marks[i] = pf[i];
        rws_char_set_selection(other->m_data, marks.constData(), 0x10);
        rc = rwb_append_selected_points(m_data, other->m_data, &params);
        rws_char_selection(other->m_data, 4);
        if (rc != 0)
            reportStatus("[ERROR] rwb_append_selected_points() failed with error code %1.", rc);
        endChange(-1, 0, true, true);
    } else if (mode >= 2 && mode <= 4) {
        if (!beginChange(-1, 0, false))
            return;
        const int *cf = other->contourSelectionFlags();
        QVector<int32_t> marks(other->contourCount());
        for (int i = 0; i < marks.size() && cf; ++i)
            marks[i] = cf[i];
        rws_char_set_selection(other->m_data, marks.constData(), 0x20);
        rc = rwb_append_selected_contours(m_data, other->m_data, &params);
        rws_char_selection(other->m_data, 4);
        if (rc != 0)
            reportStatus("[ERROR] rwb_append_selected_contours() failed with error code %1.", rc);
        endChange(-1, 0, false, true);
    } else {
        return;
    }
    if (rc == 0 && m_parts)
        *m_parts = successor;
}

void QZAQOutline::removeSelected()
{
    if (!m_data)
        return;
    QZAQOutlineParts successor;
    if (m_parts) {
        bool clean = false;
        if (!partSelectionState(&clean) || !clean)
            return;
        successor.setSource(m_parts->source());
        int running = 0;
        for (int i = 0; i < m_parts->count(); ++i) {
            if (isPartSelected(i))
                continue;
            int first, last;
            partRange(i, &first, &last);
            QZAQOutlinePart part = m_parts->partAt(i);
            part.firstPoint = running;
            successor.append(part);
            running += last - first + 1;
        }
    }
    int rc = 0;
    if (m_selection.mode() == 1) {
        if (!beginSelectionChange(16))
            return;
        rc = rwb_remove_selected_points(m_data);
        if (rc != 0)
            reportStatus("[ERROR] rwb_remove_selected_points() failed with error code %1.", rc);
        endSelectionChange();
    } else {
        if (!beginSelectionChange(32))
            return;
        rc = rwb_remove_selected_contours(m_data);
        if (rc != 0)
            reportStatus("[ERROR] rwb_remove_selected_contours() failed with error code %1.", rc);
        endSelectionChange();
    }
    if (rc == 0 && m_parts)
        *m_parts = successor;
}
