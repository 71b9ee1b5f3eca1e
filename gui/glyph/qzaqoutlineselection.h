#pragma once
// The selection of an outline and the painter form of an outline.
//
// QZAQOutlineSelection: ranges of point indices (always points, whatever the
// mode), a mode telling how the outline expands them into contours (1 points,
// 2 the contours the ranges touch, 3 those with the contours nested in them,
// 4 all contours once anything is selected), an anchor index from which a
// Shift extension starts (the set's upper bound, -1, means none) and a
// current point on the outline between points.
//
// Block form (serialize, deserialize), little-endian: each range as two u32
// (first, last), then i32 mode and i32 anchor; 8 * ranges + 8 bytes.
//
// QZAQOutlinePath: one path of the closed contours (filled and stroked, with
// its fill rule) and one path per open contour (stroked only).

// The core header comes first, and "slots" (a macro of Qt's) is kept out of
// it for readers that included Qt before this header.
#pragma push_macro("slots")
#undef slots
#include "outline/geometry/geometry.h"
#pragma pop_macro("slots")

#include "gui/nodetree/zaqselection.h"

#include <QBrush>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <cstddef>

class QPainter;
class QZAQCharMapping;

class QZAQOutlineSelection : public zaqselection<unsigned int> {
public:
    typedef zaqselection<unsigned int> Base;

    explicit QZAQOutlineSelection(int mode = 1);
    QZAQOutlineSelection(const Base &ranges, int mode);
    // Copies ranges and mode; no anchor, no current point.
    QZAQOutlineSelection(const QZAQOutlineSelection &other);
    // A moved selection keeps everything (results returned by value).
    QZAQOutlineSelection(QZAQOutlineSelection &&other) noexcept;
    QZAQOutlineSelection(unsigned first, unsigned last, int mode);
    ~QZAQOutlineSelection() override;
    // Ranges, current index, mode, anchor and current point.
    QZAQOutlineSelection &operator=(const QZAQOutlineSelection &other);
    void assign(const QZAQOutlineSelection &other);

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    int anchorIndex() const { return m_anchor; }
    void setAnchorIndex(int index) { m_anchor = index; }
    void resetAnchor() { m_anchor = static_cast<int>(upperBound()); }
    bool hasAnchor() const { return m_anchor != static_cast<int>(upperBound()); }
    const point_ref &currentPoint() const { return m_currentPoint; }
    void setCurrentPoint(const point_ref &ref) { m_currentPoint = ref; }
    void clearCurrentPoint();
    bool hasCurrentPoint() const { return m_currentPoint.point >= 0; }
    // Ranges, anchor and current point; the mode stays.
    void clear();

    // A null buffer asks the length only; a buffer too small gives 0.
    void serialize(void *buffer, size_t *length) const;
    // Fewer than 8 bytes give 0 and change nothing; otherwise the length
    // becomes the bytes consumed (length - 8 rounded down to whole ranges,
    // plus 8).
    void deserialize(const void *buffer, size_t *length);
    // The base set's array form is the block form here.
    void toArray(void *array, size_t *byteSize) const override { serialize(array, byteSize); }
    void fromArray(const void *array, size_t byteSize) override;

    QZAQOutlineSelection operator&(const QZAQOutlineSelection &other) const;
    QZAQOutlineSelection operator~() const;
    QZAQOutlineSelection operator|(const Base &other) const;
    bool operator==(const QZAQOutlineSelection &other) const;
    bool operator!=(const QZAQOutlineSelection &other) const { return !(*this == other); }

private:
    QZAQOutlineSelection withRanges(const Base &ranges) const;

    int m_mode;
    int m_anchor;
    point_ref m_currentPoint;
};

class QZAQOutlinePath {
public:
    QZAQOutlinePath();
    ~QZAQOutlinePath();
    QZAQOutlinePath(const QZAQOutlinePath &other) = default;
    QZAQOutlinePath &operator=(const QZAQOutlinePath &other) = default;

    void setFillRule(Qt::FillRule rule) { m_closed.setFillRule(rule); }
    void clear();
    void addContour(const QPainterPath &path, bool closed);
    // Closed path with pen and brush, then the open paths without brush; the
    // painter is left with a default pen and no brush.
    void draw(QPainter *painter, const QPen &pen, const QBrush &brush) const;
    // A cross at every element of the closed path, coloured by element type.
    void drawElements(QPainter *painter, const QZAQCharMapping *mapping) const;

    const QPainterPath &closedPath() const { return m_closed; }
    const QList<QPainterPath> &openPaths() const { return m_open; }

private:
    QPainterPath m_closed;
    QList<QPainterPath> m_open;
};
