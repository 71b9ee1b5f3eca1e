#include "gui/glyph/qzaqoutlineselection.h"

#include "gui/glyph/qzaqcharmapping.h"

#include <QPainter>
#include <cstdint>
#include <cstring>

QZAQOutlineSelection::QZAQOutlineSelection(int mode) : m_mode(mode)
{
    resetAnchor();
    clearCurrentPoint();
}

QZAQOutlineSelection::QZAQOutlineSelection(const Base &ranges, int mode) : Base(ranges), m_mode(mode)
{
    resetAnchor();
    clearCurrentPoint();
}

QZAQOutlineSelection::QZAQOutlineSelection(const QZAQOutlineSelection &other)
    : Base(other), m_mode(other.m_mode)
{
    resetAnchor();
    clearCurrentPoint();
}

QZAQOutlineSelection::QZAQOutlineSelection(QZAQOutlineSelection &&other) noexcept
    : Base(other), m_mode(other.m_mode), m_anchor(other.m_anchor),
      m_currentPoint(other.m_currentPoint)
{
}

QZAQOutlineSelection::QZAQOutlineSelection(unsigned first, unsigned last, int mode)
    : Base(first, last), m_mode(mode)
{
    resetAnchor();
    clearCurrentPoint();
}

QZAQOutlineSelection::~QZAQOutlineSelection() = default;

QZAQOutlineSelection &QZAQOutlineSelection::operator=(const QZAQOutlineSelection &other)
{
    assign(other);
    return *this;
}

void QZAQOutlineSelection::assign(const QZAQOutlineSelection &other)
{
    if (&other == this)
        return;
    Base::operator=(other);
    m_mode = other.m_mode;
    m_anchor = other.m_anchor;
    m_currentPoint = other.m_currentPoint;
}

void QZAQOutlineSelection::clearCurrentPoint()
{
    init_point_ref(&m_currentPoint);
}

void QZAQOutlineSelection::clear()
{
    Base::clear();
    resetAnchor();
    clearCurrentPoint();
}

void QZAQOutlineSelection::serialize(void *buffer, size_t *length) const
{
    if (!length)
        return;
    const size_t needed = 8 * size_t(rangeCount()) + 8;
    if (!buffer) {
        *length = needed;
        return;
    }
    if (*length < needed) {
        *length = 0;
        return;
    }
    size_t rangeBytes = needed - 8;
    Base::toArray(buffer, &rangeBytes);
    if (rangeBytes != needed - 8) {
        *length = 0;
        return;
    }
    auto *out = static_cast<unsigned char *>(buffer) + rangeBytes;
    const int32_t tail[2] = {m_mode, m_anchor};
    std::memcpy(out, tail, sizeof tail);
    *length = needed;
}

void QZAQOutlineSelection::deserialize(const void *buffer, size_t *length)
{
    if (!length)
        return;
    if (!buffer || *length < 8) {
        *length = 0;
        return;
    }
    const size_t rangeBytes = (*length - 8) / 8 * 8;
    Base::fromArray(buffer, rangeBytes);
    int32_t tail[2];
    std::memcpy(tail, static_cast<const unsigned char *>(buffer) + rangeBytes, sizeof tail);
    m_mode = tail[0];
    m_anchor = tail[1];
    clearCurrentPoint();
    *length = rangeBytes + 8;
}

void QZAQOutlineSelection::fromArray(const void *array, size_t byteSize)
{
    deserialize(array, &byteSize);
}

QZAQOutlineSelection QZAQOutlineSelection::withRanges(const Base &ranges) const
{
    QZAQOutlineSelection r(ranges, m_mode);
    r.m_anchor = m_anchor;
    r.m_currentPoint = m_currentPoint;
    return r;
}

QZAQOutlineSelection QZAQOutlineSelection::operator&(const QZAQOutlineSelection &other) const
{
    return withRanges(intersected(other));
}

QZAQOutlineSelection QZAQOutlineSelection::operator~() const
{
    return withRanges(inverted());
}

QZAQOutlineSelection QZAQOutlineSelection::operator|(const Base &other) const
{
    return withRanges(united(other));
}

bool QZAQOutlineSelection::operator==(const QZAQOutlineSelection &other) const
{
    return ranges() == other.ranges() && m_mode == other.m_mode && m_anchor == other.m_anchor &&
           m_currentPoint.point == other.m_currentPoint.point &&
           m_currentPoint.contour == other.m_currentPoint.contour &&
           m_currentPoint.x == other.m_currentPoint.x &&
           m_currentPoint.y == other.m_currentPoint.y;
}

QZAQOutlinePath::QZAQOutlinePath() = default;
QZAQOutlinePath::~QZAQOutlinePath() = default;

void QZAQOutlinePath::clear()
{
    const Qt::FillRule rule = m_closed.fillRule();
    m_closed = QPainterPath();
    m_closed.setFillRule(rule);
    m_open.clear();
}

void QZAQOutlinePath::addContour(const QPainterPath &path, bool closed)
{
    if (closed)
        m_closed.addPath(path);
    else
        m_open.append(path);
}

void QZAQOutlinePath::draw(QPainter *painter, const QPen &pen, const QBrush &brush) const
{
    if (!painter)
        return;
    painter->setPen(pen);
    painter->setBrush(brush);
    painter->drawPath(m_closed);
    painter->setBrush(Qt::NoBrush);
    for (const QPainterPath &p : m_open)
        painter->drawPath(p);
    painter->setPen(QPen());
    painter->setBrush(Qt::NoBrush);
}

void QZAQOutlinePath::drawElements(QPainter *painter, const QZAQCharMapping *mapping) const
{
    if (!painter || !mapping)
        return;
    const double s = 2 * mapping->markerSize();
    for (int i = 0; i < m_closed.elementCount(); ++i) {
        const QPainterPath::Element e = m_closed.elementAt(i);
        QColor c = Qt::magenta;
        if (e.isMoveTo())
            c = Qt::black;
        else if (e.isLineTo())
            c = Qt::gray;
        else if (e.isCurveTo())
            c = Qt::red;
        painter->setPen(QPen(c));
        painter->drawLine(QLineF(e.x - s, e.y, e.x + s, e.y));
        painter->drawLine(QLineF(e.x, e.y - s, e.x, e.y + s));
    }
}
