#pragma once
// The placement of one glyph on a drawing surface: glyph units to logical
// coordinates (a scene item, a widget, a printer page) and back, with what
// the current painter says about the device (logical units per device pixel,
// per millimetre and per typographic point) and the size at which point
// markers are drawn. A value type, copied freely; the painter is not owned.
//
// Glyph (x, y) maps to X = offset x + scale x * (x + origin x) / resolution x,
// likewise for y. Conversions through a zero scale or resolution give 0.
//
// The view form of the device setting (from a QGraphicsView) belongs to the
// widget layers; they call setDeviceMatrix with the view's transform.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;

class QZAQCharMapping {
public:
    QZAQCharMapping();
    QZAQCharMapping(const QZAQCharMapping &other) = default;
    QZAQCharMapping &operator=(const QZAQCharMapping &other) = default;

    QZAQCharMapping &setScale(double x, double y);
    QZAQCharMapping &setResolution(double x, double y);
    QZAQCharMapping &setOffset(double x, double y);
    QZAQCharMapping &setOrigin(double x, double y);
    // Stores the painter (null detaches) and takes the device values from it.
    void setPainter(QPainter *painter);
    QPainter *painter() const { return m_painter; }
    // The device values from a world transform, the base transform of the
    // device and its logical dots per inch.
    void setDeviceMatrix(const QTransform &world, const QTransform &base, int dpiX, int dpiY);

    // Conversions; every output may be null.
    void mapToDevice(double x, double y, double *X, double *Y) const;
    QPointF mapToDevice(double x, double y) const;
    void mapScaledToDevice(double u, double v, double *X, double *Y) const;
    void mapFromDevice(double X, double Y, double *x, double *y) const;
    void unscaledFromDevice(double X, double Y, double *u, double *v) const;
    double lengthToDeviceX(double l) const;
    double lengthToDeviceY(double l) const;
    double lengthFromDeviceX(double L) const;
    double lengthFromDeviceY(double L) const;
    double unitsFromDeviceX(double L) const;
    double unitsFromDeviceY(double L) const;
    double squaredLengthFromDevice(double L) const;
    double scaleX(double v) const { return m_scaleX * v; }
    double scaleY(double v) const { return m_scaleY * v; }
    void directionToDevice(double dx, double dy, double *odx, double *ody) const;
    // A transform in logical coordinates expressed in glyph units, and a
    // glyph-unit transform expressed in logical coordinates; identity and ok
    // false when a scale or resolution is zero.
    QTransform deviceTransform(const QTransform &t, bool *ok) const;
    QTransform deviceTransform2(const QTransform &t, bool *ok) const;
    // The glyph matrix (glyph units to logical coordinates).
    QTransform glyphMatrix() const;

    double markerSize() const { return m_markerSize; }
    double deviceScaleX() const { return m_deviceScaleX; }
    double deviceScaleY() const { return m_deviceScaleY; }
    double unitsPerMillimetreX() const { return m_unitsPerMmX; }
    double unitsPerMillimetreY() const { return m_unitsPerMmY; }
    double pixelsPerPointX() const { return m_unitsPerPointX; }
    double pixelsPerPointY() const { return m_unitsPerPointY; }
    // Points per device pixel; 0 without a device.
    double zoomFactor() const;
    const QTransform &unscaleMatrix() const { return m_unscale; }
    bool isValid() const;
    double signX() const { return m_signX; }
    double signY() const { return m_signY; }

    // Text at a fixed device size at its logical place; nothing without a
    // painter.
    void drawText(const QRectF &rect, int flags, const QString &text) const;
    void drawTextAt(const QPointF &position, const QString &text) const;

    static int roundToInt(double x);
    static double interpolateClamped(double x0, double x1, double y0, double y1, double x);
    static QRectF nonEmptyRect(const QRectF &rect);

private:
    void updateSigns();
    void updateFromPainter();

    double m_scaleX = 1, m_scaleY = 1;
    double m_offsetX = 0, m_offsetY = 0;
    double m_resX = 1, m_resY = 1;
    double m_originX = 0, m_originY = 0;
    double m_signX = 1, m_signY = -1;
    double m_deviceScaleX = 0, m_deviceScaleY = 0;
    double m_unitsPerMmX = 0, m_unitsPerMmY = 0;
    double m_unitsPerPointX = 0, m_unitsPerPointY = 0;
    double m_markerSize = 0;
    QTransform m_unscale;
    QPainter *m_painter = nullptr;
};
