#pragma once
// How a glyph view draws a glyph: a table of 32 colours with their keys in
// the settings store and two flag words (what to show, which guides to
// show), with the colour schemes 0 to 3. Beside it the user-interface
// settings of the glyph editor (marker size and drawing flags) with their
// one process-wide object.
//
// These value types need Qt Core and Gui only, so that the outline classes
// can draw with them.
//
// Not built yet: the display profiles (QZAQProfiles, QZAQCharProfiles), the
// remaining fields of the user-interface settings (snap distance, zoom rate
// and icon size are stored and read but used nowhere yet).

#include <QColor>
#include <QObject>
#include <QString>

class QZAQCharSettings {
public:
    enum { colorCount = 32 };

    explicit QZAQCharSettings(int scheme = 0);
    QZAQCharSettings(const QZAQCharSettings &other) = default;
    QZAQCharSettings &operator=(const QZAQCharSettings &other) = default;

    // Colours and both flag words of a scheme (0 to 3; any other is 0).
    void setDefaults(int scheme);

    // Colour index i; an index outside 0 to 31 gives colour 0.
    QColor color(int index) const;
    // Returns whether the colour was replaced.
    bool setColor(int index, const QColor &color);
    // The settings key of colour index (below the caller's prefix), null
    // outside 0 to 31.
    static const char *colorKey(int index);

    unsigned showFlags() const { return m_showFlags; }
    bool setShowFlags(unsigned flags);
    bool setShowFlag(bool on, unsigned mask);
    unsigned guideFlags() const { return m_guideFlags; }
    bool setGuideFlags(unsigned flags);
    bool setGuideFlag(bool on, unsigned mask);

    bool operator==(const QZAQCharSettings &other) const;
    bool operator!=(const QZAQCharSettings &other) const { return !(*this == other); }

    // Reads (write false) or writes all 34 keys below prefix; a missing key
    // keeps the current value.
    void readWrite(const QString &prefix, bool write);

private:
    QColor m_colors[colorCount];
    unsigned m_showFlags = 0;
    unsigned m_guideFlags = 0;
};

class QZAQGlyphEditorUiSettings {
public:
    QZAQGlyphEditorUiSettings() { setDefaults(); }
    void setDefaults();

    // Bit 1: fill anchor point marks; bit 2: draw control points as circles.
    int flags() const { return m_flags; }
    int pointDistanceTolerance() const { return m_pointDistanceTolerance; }
    int zoomRate() const { return m_zoomRate; }
    int iconSize() const { return m_iconSize; }
    // The base marker size in device pixels.
    int markerSize() const { return m_markerSize; }
    bool setFlags(int v);
    bool setPointDistanceTolerance(int v);
    bool setZoomRate(int v);
    bool setIconSize(int v);
    bool setMarkerSize(int v);

    bool operator==(const QZAQGlyphEditorUiSettings &o) const;
    bool operator!=(const QZAQGlyphEditorUiSettings &o) const { return !(*this == o); }

    // The keys "/Flags", "/PDTolLow", "/ZoomRate", "/IconSize" and
    // "/MarkerSize" below prefix.
    void readWrite(const QString &prefix, bool write);

private:
    int m_flags;
    int m_pointDistanceTolerance;
    int m_zoomRate;
    int m_iconSize;
    int m_markerSize;
};

// The target outline of the glyph editor: a preview of the glyph converted
// to another outline form (format 14 and 18 to 21 cubic, 15 to 17 quadratic,
// 6 and 10 digitised) on a target grid; showflags bit 4 draws its points.
class QZAQTargetSettings {
public:
    QZAQTargetSettings() { setDefaults(); }
    void setDefaults();

    unsigned format() const { return m_format; }
    int grid() const { return m_grid; }
    float tolerance() const { return m_tolerance; }
    int showflags() const { return m_showflags; }
    bool setFormat(unsigned v);
    bool setGrid(int v);
    bool setTolerance(float v);
    bool setShowflags(int v);

    bool operator==(const QZAQTargetSettings &o) const;
    bool operator!=(const QZAQTargetSettings &o) const { return !(*this == o); }

    // The keys "/targetoutline/format", "/grid", "/tolerance" and
    // "/showflags" below prefix.
    void readWrite(const QString &prefix, bool write);

private:
    unsigned m_format;
    int m_grid;
    float m_tolerance;
    int m_showflags;
};

class QZAQGlyphEditorUiSettingsObject : public QObject {
    Q_OBJECT
public:
    // The one object of the process.
    static QZAQGlyphEditorUiSettingsObject &instance();

    // The cached settings, read from the store under "/tool/gedt/ui" on first
    // use.
    const QZAQGlyphEditorUiSettings &prefs();
    // Reads the store again; returns whether anything changed and tells
    // whether the icon size and the marks (marker size or flags) changed.
    bool readSettings(bool *iconChanged = nullptr, bool *markChanged = nullptr);

signals:
    void prefsChanged();
    void iconChanged();
    void markChanged();

public slots:
    void checkPrefs();

private:
    QZAQGlyphEditorUiSettingsObject();
    QZAQGlyphEditorUiSettings m_prefs;
    bool m_loaded = false;
};
