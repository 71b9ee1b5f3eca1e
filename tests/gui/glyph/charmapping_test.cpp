// The character mapping: conversions, zero scales and resolutions, the device
// values from a painter at 96 and 192 dots per inch, and the static helpers;
// the character settings' schemes.

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqcharsettings.h"

#include <QImage>
#include <QPainter>
#include <QSettings>
#include <cfloat>
#include <gtest/gtest.h>

TEST(CharMapping, DefaultIsIdentityAndRoundTrips)
{
    QZAQCharMapping m;
    double X, Y;
    m.mapToDevice(12.5, -7, &X, &Y);
    EXPECT_EQ(X, 12.5);
    EXPECT_EQ(Y, -7);
    EXPECT_EQ(m.signX(), 1);
    EXPECT_EQ(m.signY(), -1);
    m.setScale(800, -800).setResolution(2048, 2048).setOffset(10, 400).setOrigin(-30, 5);
    ASSERT_TRUE(m.isValid());
    for (double x : {-300.0, 0.0, 1234.5})
        for (double y : {-500.0, 0.0, 2000.0}) {
            double gx, gy;
            m.mapToDevice(x, y, &X, &Y);
            m.mapFromDevice(X, Y, &gx, &gy);
            EXPECT_NEAR(gx, x, 1e-9);
            EXPECT_NEAR(gy, y, 1e-9);
        }
    EXPECT_EQ(m.signY(), 1);  // scale y negative: glyph y up on a y-down surface
}

TEST(CharMapping, ZeroScalesAndResolutionsGiveZero)
{
    QZAQCharMapping m;
    m.setScale(2, 0);
    double u = -1, v = -1;
    m.unscaledFromDevice(6, 9, &u, &v);
    EXPECT_EQ(u, 3);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(m.unitsFromDeviceY(10), 0);
    m.setResolution(0, 1);
    EXPECT_EQ(m.lengthToDeviceX(100), 0);
    EXPECT_FALSE(m.isValid());
    bool ok = true;
    EXPECT_TRUE(m.deviceTransform(QTransform().scale(2, 2), &ok).isIdentity());
    EXPECT_FALSE(ok);
    double X = -1;
    m.setOffset(5, 5);
    m.mapToDevice(100, 100, &X, nullptr);
    EXPECT_EQ(X, 5);  // the scaled term is 0 without a resolution
}

TEST(CharMapping, DeviceTransformsAreConjugates)
{
    QZAQCharMapping m;
    m.setScale(500, -500).setResolution(1000, 1000).setOffset(20, 300);
    bool ok = false;
    const QTransform glyphScale = QTransform::fromScale(2, 2);
    const QTransform logical = m.deviceTransform2(glyphScale, &ok);
    ASSERT_TRUE(ok);
    // Scaling in glyph units about the glyph origin, seen in logical units.
    const QPointF P = m.mapToDevice(100, 50);
    EXPECT_EQ(logical.map(P), m.mapToDevice(200, 100));
    const QTransform back = m.deviceTransform(logical, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back, glyphScale);
}

TEST(CharMapping, NoPainterLeavesDeviceValuesZero)
{
    QZAQCharMapping m;
    m.setPainter(nullptr);
    EXPECT_EQ(m.deviceScaleX(), 0);
    EXPECT_EQ(m.markerSize(), 0);
    EXPECT_EQ(m.zoomFactor(), 0);
    EXPECT_TRUE(m.unscaleMatrix().isIdentity());
    m.drawText(QRectF(0, 0, 10, 10), Qt::AlignCenter, "x");  // nothing, no crash
}

// Dots per inch reach the mapping as the image's dots per metre.
static QZAQCharMapping mappingAtDpi(int dpi, double emPixels)
{
    QImage img(50, 50, QImage::Format_ARGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter p(&img);
    QZAQCharMapping m;
    m.setScale(emPixels, -emPixels).setResolution(1000, 1000);
    m.setPainter(&p);
    QZAQCharMapping copy = m;
    p.end();
    return copy;
}

TEST(CharMapping, MarkerSizeAt96And192Dpi)
{
    QSettings().remove("/tool/gedt/ui");
    QZAQGlyphEditorUiSettingsObject::instance().readSettings();
    const int base = QZAQGlyphEditorUiSettingsObject::instance().prefs().markerSize();
    ASSERT_EQ(base, 4);
    // 96 dpi: a zoom factor of exactly 0.75; the marker uses the device scale.
    QZAQCharMapping m96 = mappingAtDpi(96, 2000);
    EXPECT_EQ(m96.deviceScaleY(), 1);
    EXPECT_DOUBLE_EQ(m96.zoomFactor(), 0.75);
    // An em of 2000 px = 1500 pt is above 1190.55 pt: the full marker.
    EXPECT_DOUBLE_EQ(m96.markerSize(), 4);
    // 192 dpi: 0.375, and the marker takes 0.75 * units per point.
    QZAQCharMapping m192 = mappingAtDpi(192, 4000);
    EXPECT_DOUBLE_EQ(m192.zoomFactor(), 0.375);
    EXPECT_DOUBLE_EQ(m192.markerSize(), 4 * 0.75 * m192.pixelsPerPointY());
    // A small em (20 px = 15 pt at 96 dpi) gets a quarter marker.
    EXPECT_DOUBLE_EQ(mappingAtDpi(96, 20).markerSize(), 1);
}

TEST(CharMapping, StaticHelpers)
{
    EXPECT_EQ(QZAQCharMapping::interpolateClamped(42.52, 1190.55, 1, 4, 42.52), 1);
    EXPECT_EQ(QZAQCharMapping::interpolateClamped(42.52, 1190.55, 1, 4, 1190.55), 4);
    EXPECT_NEAR(QZAQCharMapping::interpolateClamped(42.52, 1190.55, 1, 4, 616.535), 2.5, 1e-12);
    EXPECT_EQ(QZAQCharMapping::roundToInt(-2.5), -3);
    EXPECT_EQ(QZAQCharMapping::roundToInt(2.5), 3);
    const QRectF r = QZAQCharMapping::nonEmptyRect(QRectF(3, 4, 0, -5));
    EXPECT_EQ(r.height(), 5);
    EXPECT_EQ(r.width(), DBL_MIN);
    EXPECT_TRUE(r.isValid());
}

TEST(CharSettings, Schemes)
{
    const QZAQCharSettings s0(0), s1(1), s2(2), s3(3), s7(7);
    EXPECT_EQ(s0.showFlags(), 0x4A0C091u);
    EXPECT_EQ(s0.color(6).rgba(), QColor(255, 127, 127).rgba());
    EXPECT_EQ(s0.color(21), QColor(0, 0, 255, 32));
    EXPECT_EQ(s0.color(40), s0.color(0));
    EXPECT_TRUE(s7 == s0);
    QZAQCharSettings t = s0;
    t.setShowFlags(s1.showFlags());
    QColor c1 = t.color(1);
    c1.setAlpha(196);
    t.setColor(1, c1);
    EXPECT_TRUE(t == s1);  // scheme 1 differs in the show flags and colour 1's alpha only
    EXPECT_EQ(s2.color(0), QColor(85, 85, 85));
    EXPECT_EQ(s2.color(21), QColor(85, 85, 255));
    EXPECT_EQ(s3.color(22).alpha(), 255);
    EXPECT_EQ(QString(QZAQCharSettings::colorKey(27)), "/char/col/stemsg");
    QZAQCharSettings w(2);
    w.readWrite("/x", true);
    QZAQCharSettings r(0);
    r.readWrite("/x", false);
    EXPECT_TRUE(r == w);
}
