/*
 * Converts between glyph units and logical coordinates by a scale, resolution, origin and offset
 * per axis, and derives device measures from the painter's transform and dpi. The conversions need
 * only the four placement pairs; the device values are a snapshot taken by setPainter or
 * setDeviceMatrix and do not follow later changes to the painter. The marker size in that snapshot
 * also depends on the y scale, so the scale has to be set first. The text functions use the stored
 * painter and the matrix that undoes its zoom.
 */
#include "gui/glyph/qzaqcharmapping.h"

#include "gui/glyph/qzaqcharsettings.h"
#include "gui/nodetree/qzaqmatrixutil.h"

#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <cfloat>
#include <cmath>

QZAQCharMapping::QZAQCharMapping()
{
    updateSigns();
    setPainter(nullptr);
}

// The y sign is reversed against x because logical y grows downwards while glyph y grows upwards.
// A zero product gives 1 on both axes.
void QZAQCharMapping::updateSigns()
{
    m_signX = (m_scaleX * m_resX < 0) ? -1 : 1;
    m_signY = (m_scaleY * m_resY > 0) ? -1 : 1;
}

QZAQCharMapping &QZAQCharMapping::setScale(double x, double y)
{
    m_scaleX = x;
    m_scaleY = y;
    updateSigns();
    return *this;
}

QZAQCharMapping &QZAQCharMapping::setResolution(double x, double y)
{
    m_resX = x;
    m_resY = y;
    updateSigns();
    return *this;
}

QZAQCharMapping &QZAQCharMapping::setOffset(double x, double y)
{
    m_offsetX = x;
    m_offsetY = y;
    return *this;
}

QZAQCharMapping &QZAQCharMapping::setOrigin(double x, double y)
{
    m_originX = x;
    m_originY = y;
    return *this;
}

void QZAQCharMapping::setPainter(QPainter *painter)
{
    m_painter = painter;
    updateFromPainter();
}

void QZAQCharMapping::updateFromPainter()
{
    // Zeros mean "no device"; zoomFactor tests for them before dividing.
    if (!m_painter || !m_painter->device()) {
        m_deviceScaleX = m_deviceScaleY = 0;
        m_unitsPerMmX = m_unitsPerMmY = 0;
        m_unitsPerPointX = m_unitsPerPointY = 0;
        m_markerSize = 0;
        m_unscale.reset();
        return;
    }
    const QTransform world = m_painter->worldTransform();
    m_painter->resetTransform();
    const QTransform base = m_painter->worldTransform();
    m_painter->setWorldTransform(world, false);
    setDeviceMatrix(world, base, m_painter->device()->logicalDpiX(),
                    m_painter->device()->logicalDpiY());
}

void QZAQCharMapping::setDeviceMatrix(const QTransform &world, const QTransform &base, int dpiX,
                                      int dpiY)
{
    const QTransform inv = world.inverted();
    // What the world transform adds to the base, inverted: drawing through it cancels zoom and
    // rotation. The translation is dropped because the text functions position the text
    // themselves.
    const QTransform u = (world * base.inverted()).inverted();
    m_unscale = QTransform(u.m11(), u.m12(), u.m21(), u.m22(), 0, 0);
    // Measures one device pixel in logical units. Taking the length of a mapped unit vector keeps
    // this right under rotation, where a single matrix element would not do. A world scale of 2
    // gives 0.5.
    m_deviceScaleX = QLineF(inv.map(QPointF(0, 0)), inv.map(QPointF(1, 0))).length();
    m_deviceScaleY = QLineF(inv.map(QPointF(0, 0)), inv.map(QPointF(0, 1))).length();
    m_unitsPerMmX = dpiX * m_deviceScaleX / 25.4;
    m_unitsPerMmY = dpiY * m_deviceScaleY / 25.4;
    m_unitsPerPointX = 25.4 * m_unitsPerMmX / 72;
    m_unitsPerPointY = 25.4 * m_unitsPerMmY / 72;
    // The y scale is the logical height of one resolution's worth of glyph units, here turned into
    // points.
    const double em = m_unitsPerPointY != 0 ? std::fabs(m_scaleY) / m_unitsPerPointY : 0;
    const double m = QZAQGlyphEditorUiSettingsObject::instance().prefs().markerSize();
    double t = m_deviceScaleY;
    // At more than 96 dpi the marker is sized from points, so that it does not shrink on dense
    // displays: at 144 dpi t is 1.5 device pixels.
    if (zoomFactor() < 0.75)
        t = 0.75 * m_unitsPerPointY;
    // Markers grow from a quarter of the preferred size to all of it as the em grows. With
    // preference 8 and t 1 the size is 2 up to 42.52 points, 5 at 616.5 and 8 from 1190.55.
    m_markerSize = interpolateClamped(42.52, 1190.55, m / 4 * t, m * t, em);
}

void QZAQCharMapping::mapToDevice(double x, double y, double *X, double *Y) const
{
    // The origin is added in glyph units, before scaling. Offset 10, scale 100, resolution 1000
    // and origin 50 take x 250 to 10 + 100 * 300 / 1000 = 40.
    if (X)
        *X = m_offsetX + (m_resX != 0 ? m_scaleX * (x + m_originX) / m_resX : 0);
    if (Y)
        *Y = m_offsetY + (m_resY != 0 ? m_scaleY * (y + m_originY) / m_resY : 0);
}

QPointF QZAQCharMapping::mapToDevice(double x, double y) const
{
    double X, Y;
    mapToDevice(x, y, &X, &Y);
    return QPointF(X, Y);
}

void QZAQCharMapping::mapScaledToDevice(double u, double v, double *X, double *Y) const
{
    if (X)
        *X = m_offsetX + m_scaleX * u;
    if (Y)
        *Y = m_offsetY + m_scaleY * v;
}

void QZAQCharMapping::unscaledFromDevice(double X, double Y, double *u, double *v) const
{
    if (u)
        *u = m_scaleX != 0 ? (X - m_offsetX) / m_scaleX : 0;
    if (v)
        *v = m_scaleY != 0 ? (Y - m_offsetY) / m_scaleY : 0;
}

void QZAQCharMapping::mapFromDevice(double X, double Y, double *x, double *y) const
{
    double u, v;
    unscaledFromDevice(X, Y, &u, &v);
    if (x)
        *x = m_resX * u - m_originX;
    if (y)
        *y = m_resY * v - m_originY;
}

// Lengths leave out offset and origin but keep the sign, so a negative scale gives a negative
// length.
double QZAQCharMapping::lengthToDeviceX(double l) const
{
    return m_resX != 0 ? m_scaleX * l / m_resX : 0;
}

double QZAQCharMapping::lengthToDeviceY(double l) const
{
    return m_resY != 0 ? m_scaleY * l / m_resY : 0;
}

double QZAQCharMapping::unitsFromDeviceX(double L) const { return m_scaleX != 0 ? L / m_scaleX : 0; }
double QZAQCharMapping::unitsFromDeviceY(double L) const { return m_scaleY != 0 ? L / m_scaleY : 0; }
double QZAQCharMapping::lengthFromDeviceX(double L) const { return m_resX * unitsFromDeviceX(L); }
double QZAQCharMapping::lengthFromDeviceY(double L) const { return m_resY * unitsFromDeviceY(L); }

// Uses the x scale alone; squaring also removes the sign of a mirrored axis.
double QZAQCharMapping::squaredLengthFromDevice(double L) const
{
    const double l = lengthFromDeviceX(L);
    return l * l;
}

void QZAQCharMapping::directionToDevice(double dx, double dy, double *odx, double *ody) const
{
    if (odx)
        *odx = (m_scaleX * m_resX < 0) ? -dx : dx;
    if (ody)
        *ody = (m_resY * m_scaleY > 0) ? -dy : dy;
}

QTransform QZAQCharMapping::glyphMatrix() const
{
    const double m11 = m_resX != 0 ? m_scaleX / m_resX : 0;
    const double m22 = m_resY != 0 ? m_scaleY / m_resY : 0;
    // Folds origin and offset into the translation, so the matrix agrees with mapToDevice.
    return QTransform(m11, 0, 0, m22, m11 * m_originX + m_offsetX, m22 * m_originY + m_offsetY);
}

QTransform QZAQCharMapping::deviceTransform(const QTransform &t, bool *ok) const
{
    if (!isValid()) {
        if (ok)
            *ok = false;
        return QTransform();
    }
    const QTransform g = glyphMatrix();
    // QTransform products apply the left factor first: glyph to logical, then t, then back. The
    // isValid test above ensures that the matrix has an inverse.
    QTransform r = g * t * g.inverted();
    QZAQ::cleanTransform(r);
    if (ok)
        *ok = true;
    return r;
}

QTransform QZAQCharMapping::deviceTransform2(const QTransform &t, bool *ok) const
{
    if (!isValid()) {
        if (ok)
            *ok = false;
        return QTransform();
    }
    const QTransform g = glyphMatrix();
    QTransform r = g.inverted() * t * g;
    QZAQ::cleanTransform(r);
    if (ok)
        *ok = true;
    return r;
}

// The world scale cancels out and leaves 72 / dpi: 0.75 at 96 dpi, 0.5 at 144.
double QZAQCharMapping::zoomFactor() const
{
    return m_unitsPerPointY != 0 ? m_deviceScaleY / m_unitsPerPointY : 0;
}

bool QZAQCharMapping::isValid() const
{
    return m_scaleX != 0 && m_scaleY != 0 && m_resX != 0 && m_resY != 0;
}

void QZAQCharMapping::drawText(const QRectF &rect, int flags, const QString &text) const
{
    if (!m_painter)
        return;
    if (m_unscale.isIdentity()) {
        m_painter->drawText(rect, flags, text);
        return;
    }
    m_painter->save();
    m_painter->setWorldTransform(m_unscale, true);
    // The rectangle goes through the inverse of the matrix just combined, so it lands where the
    // caller put it while the text keeps its device size.
    m_painter->drawText(nonEmptyRect(m_unscale.inverted().mapRect(rect)), flags, text);
    m_painter->restore();
}

void QZAQCharMapping::drawTextAt(const QPointF &position, const QString &text) const
{
    if (!m_painter)
        return;
    if (m_unscale.isIdentity()) {
        m_painter->drawText(position, text);
        return;
    }
    m_painter->save();
    // Moving to the position must come before the unscaling; the other way round the position
    // itself would be unscaled and the text misplaced.
    m_painter->translate(position);
    m_painter->setWorldTransform(m_unscale, true);
    m_painter->drawText(QPointF(0, 0), text);
    m_painter->restore();
}

int QZAQCharMapping::roundToInt(double x)
{
    // Values beyond the int range (and NaN) are clamped rather than overflow.
    if (!(x == x))
        return 0;
    if (x >= 2147483647.0)
        return 2147483647;
    if (x <= -2147483648.0)
        return -2147483647 - 1;
    // The cast truncates towards zero, so half is added away from zero: 2.5 gives 3 and -2.5 gives
    // -3.
    return x >= 0 ? int(x + 0.5) : int(x - 0.5);
}

double QZAQCharMapping::interpolateClamped(double x0, double x1, double y0, double y1, double x)
{
    if (x0 >= x)
        return y0;
    if (x >= x1)
        return y1;
    // For ordinary numbers this is reached only with x0 < x < x1, so the divisor is positive.
    return ((y1 - y0) * x + (y0 * x1 - y1 * x0)) / (x1 - x0);
}

QRectF QZAQCharMapping::nonEmptyRect(const QRectF &rect)
{
    QRectF r = rect.normalized();
    // After normalizing, an invalid rectangle has a zero side; only that side gets the smallest
    // normal width or height.
    if (!r.isValid()) {
        if (r.width() == 0)
            r.setWidth(DBL_MIN);
        if (r.height() == 0)
            r.setHeight(DBL_MIN);
    }
    return r;
}
