#pragma once
// The guideline set of a glyph view as an object: the guideline record
// (fixed horizontal and vertical lines, em frames, grid, the glyph's own
// guideline list) with the drawing of each group on a painter through a
// character mapping. Every line is one QLineF in device coordinates, drawn
// with the painter's current pen; nothing is drawn without a painter or with
// an invalid mapping.

#include "outline/outline.h"

#include <QLineF>
#include <QRectF>

class QPainter;
class QZAQCharMapping;

class QZAQGuidelines : public ZaqGuidelines {
public:
    // The glyph's metrics in glyph units, as the character gives them.
    struct Metrics {
        double em = 1000;
        double baseline = 0;
        double descender = 0;
        double ascender = 0;
        double boxLeft = 0;
        double boxRight = 0;
        double originX = 0;
        double advanceX = 0;
        double boxBottom = 0;
        double boxTop = 0;
        double upperExtent = 0;
        double lowerExtent = 0;
    };
    // A rectangle in device coordinates by its four edges (bottom is the
    // edge of the smaller glyph y, whatever the device's direction).
    struct Area {
        double left = 0, right = 0, top = 0, bottom = 0;
    };

    QZAQGuidelines();
    QZAQGuidelines(const QZAQGuidelines &other);
    QZAQGuidelines &operator=(const QZAQGuidelines &other);
    ~QZAQGuidelines();

    ZaqGuidelines *param() { return this; }
    const ZaqGuidelines *param() const { return this; }
    // Copies the record with its own copy of the list; false when the list
    // could not be copied (this one is then left with an empty list).
    bool assign(const ZaqGuidelines &other);

    void drawGrid(QPainter *painter, const QZAQCharMapping *mapping, const Metrics &m) const;
    void drawHorizontalLines(QPainter *painter, const QZAQCharMapping *mapping,
                             const Metrics &m) const;
    void drawVerticalLines(QPainter *painter, const QZAQCharMapping *mapping,
                           const Metrics &m) const;
    void drawEmFrames(QPainter *painter, const QZAQCharMapping *mapping, const Metrics &m) const;
    void drawGlyphGuidelines(QPainter *painter, const QZAQCharMapping *mapping,
                             const Metrics &m) const;

    Area drawingArea(const QZAQCharMapping *mapping, const Metrics &m) const;
    Area emBox(const QZAQCharMapping *mapping, bool useParams, bool inner, const Metrics &m) const;
    double emWidthToDevice(const QZAQCharMapping *mapping, bool useParams, double em) const;
    double slantX(const QZAQCharMapping *mapping, const Metrics &m, double x, double y) const;
    // Up to two points where the line through (x0, y0) with the direction
    // angle theta crosses the area's border; returns how many.
    static int clipLine(const Area &area, double x0, double y0, double theta, QPointF out[2]);
};
