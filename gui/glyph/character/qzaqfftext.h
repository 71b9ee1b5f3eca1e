#pragma once
// The glyph text canvas: glyphs of one font placed as records (glyph number,
// em size in pixels, position, extra spacing, show flags, label, colour and
// opacity) and text boxes (a text centred in a grey rectangle), laid out at a
// zoom factor and painted through an off-screen pixmap.
//
// Coordinates: record positions and text-box rectangles are canvas pixels at
// zoom 100. The bounds unite the device boxes of all glyphs and the
// rectangles of all text boxes at the current zoom; the display rectangle is
// the bounds with a margin of 3 pixels, optionally widened to centre the
// canvas in a viewport. Widget pixel (0, 0) is the display rectangle's
// top-left corner.
//
// Each distinct glyph number gets one character object, made on first use
// and owned by the canvas until the font changes or the canvas is cleared.
// The canvas is no Qt object; the text widget of the glyph displays derives
// from it and overrides the virtual hooks.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/character/qzaqffcharacter.h"

#include <QColor>
#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <climits>
#include <map>
#include <memory>

#include "gui/nodetree/qzaqff.h"
#include "gui/nodetree/qzaqffxnode.h"

class QPainter;
class QPalette;
class QZAQffNode;

// One placed glyph.
struct QZAQffTextGlyph {
    unsigned gid = 0;
    // Size of one em in pixels; truncated to whole numbers it is also the
    // hinting pixel size.
    double sizeX = 0, sizeY = 0;
    // Reference point in canvas pixels at zoom 100.
    double x = 0, y = 0;
    double extraLeft = 0, extraTop = 0, extraRight = 0, extraBottom = 0;
    int opacity = 0;
    // Show flags of the character object; 0x40 also centres the glyph on its
    // position (between origin and advance) instead of placing its origin there.
    int showFlags = 0;
    int code = 0, varsel = 0;
    // Byte widths (1 to 4) of code and selector in the label; a code width
    // of 0 or less labels the glyph by its name.
    int cwid = 0, vswid = 0;
    unsigned char bhex = 0;
    QString glyphName;
    QColor glyphColor = Qt::black;
};

// A text centred in a light grey rectangle (canvas pixels at zoom 100).
struct QZAQffTextBox {
    QString text;
    QRectF rect;
};

class QZAQffText : public QZAQff {
public:
    QZAQffText();
    QZAQffText(const QZAQffText &) = delete;
    QZAQffText &operator=(const QZAQffText &) = delete;
    virtual ~QZAQffText();

    // ---- Virtual hooks
    // The font: the file node and the font within it. Drops every cached
    // character object, so that all glyphs load again from the new font.
    virtual void setFontInfo(QZAQffNode *file, unsigned fontIndex);
    virtual void setBackgroundColor(const QColor &color);
    // Writes the outline of the record's character object back into the
    // font; false for an invalid index or when nothing was written.
    virtual bool saveGlyphOutline(int index);
    // Derives the display rectangle from the bounds and the viewport.
    virtual void updateGeometry();
    // Called after every layout change; nothing in the canvas.
    virtual void layoutChanged();

    // ---- Glyph records
    // A record of the current style at (x, y) ems.
    void addGlyph(unsigned gid, double x, double y, int extraLeft = 0, int extraTop = 0,
                  int extraRight = 0, int extraBottom = 0);
    void appendGlyphFields(unsigned gid, int sizeX, int sizeY, int x, int y, int extraLeft,
                           int extraTop, int extraRight, int extraBottom, int opacity,
                           int showFlags, int code, int varsel, int cwid, int vswid,
                           unsigned char bhex, const QString &glyphName, const QColor &glyphColor);
    void appendGlyph(const QZAQffTextGlyph &glyph);
    // addGlyph at the pen, then advancePen.
    void addGlyphAtPen(unsigned gid, int extraLeft = 0, int extraTop = 0, int extraRight = 0,
                       int extraBottom = 0);
    // Moves the pen right by the advance of the last appended glyph and down
    // by its character box's height, both in ems; nothing before the first
    // append.
    void advancePen();
    // Invalid indices are ignored.
    void replaceGlyph(int index, const QZAQffTextGlyph &glyph);
    // A valid index only.
    const QZAQffTextGlyph &glyph(int index) const { return m_glyphs.at(index); }
    int glyphCount() const { return m_glyphs.size(); }
    // The record most recently appended; null before the first append.
    const QZAQffTextGlyph *lastGlyph() const { return m_hasLastGlyph ? &m_lastGlyph : nullptr; }
    // Empties the records and the text boxes and drops the character
    // objects; the pen and the last glyph stay.
    void clear();

    // ---- Text boxes
    // Position and size in ems; a width or height of 0 is measured from the
    // text in the default font (4 pixels longer than the text, a measured
    // box stands above y). Moves the pen to its right edge and y + height.
    void addTextBox(const QString &text, double x, double y, double width = 0,
                    double height = 0);
    void addTextBoxRect(const QString &text, const QRectF &rect);
    void appendTextBox(const QZAQffTextBox &box);
    int textBoxCount() const { return m_textBoxes.size(); }
    const QZAQffTextBox &textBox(int index) const { return m_textBoxes.at(index); }
    // The box with its rectangle mapped through the zoom in whole pixels.
    QZAQffTextBox zoomedTextBox(const QZAQffTextBox &box) const;

    // ---- Marks of a glyph's character object (shown with show flag 0x10000)
    // Makes the character object when missing; the layout is not updated.
    void addGlyphMark(unsigned gid, int a, int b, int c, int d);
    // Makes no character object.
    void clearGlyphMarks(unsigned gid);
    // The cached character object of the glyph number; null when none.
    QZAQffCharacter *cachedCharacter(unsigned gid) const;

    // ---- Layout updates
    void suspendUpdates() { m_updatesSuspended = true; }
    void resumeUpdates();
    bool updatesSuspended() const { return m_updatesSuspended; }
    // Recomputes the bounds, then updateGeometry and layoutChanged; nothing
    // while the updates are suspended.
    void updateLayout();

    // ---- Demonstration layout
    void addDemoGlyphs();
    void showDemo();

    // ---- Zoom, style and view
    void setZoomFactor(int percent);
    int zoomFactor() const { return int(m_zoomFactor); }
    // v at the current zoom, rounded to whole pixels (halves away from zero).
    double zoomed(double v) const;
    // The record with sizes, position and extra spacing at the current zoom.
    QZAQffTextGlyph zoomedGlyph(const QZAQffTextGlyph &glyph) const;
    void setPixelSize(int pixels) { m_pixelSize = pixels; }
    int pixelSize() const { return m_pixelSize; }
    void setDefaultOpacity(int alpha) { m_defaultOpacity = unsigned(alpha); }
    int defaultOpacity() const { return int(m_defaultOpacity); }
    void setShowFlags(int flags) { m_showFlags = unsigned(flags); }
    int setShowFlag(bool on, int bits);
    int showFlags() const { return int(m_showFlags); }
    // 1 centres the display rectangle horizontally in the viewport, 2 vertically.
    void setAlignment(int flags) { m_alignment = unsigned(flags); }
    int alignment() const { return int(m_alignment); }
    void setViewportSize(const QSizeF &size);
    QSizeF viewportSize() const { return m_viewportSize; }
    // The centre of the visible area in pixels at the current zoom; kept
    // unzoomed across zoom changes.
    void setViewCentre(int x, int y);
    QPoint viewCentre() const;
    // Scales the view centre from the current to the new pixel size; called
    // before setPixelSize.
    void rescaleViewCentre(int newPixelSize);
    QColor backgroundColor() const { return m_backgroundColor; }
    double penX() const { return m_penX; }
    double penY() const { return m_penY; }
    QRectF bounds() const { return m_bounds; }
    QRectF displayRect() const { return m_displayRect; }
    QZAQffNode *fontNode() const { return m_fontHandle.node(); }
    unsigned fontIndex() const { return m_fontIndex; }

    // Paints the exposed part (widget pixels) of the display rectangle.
    void paint(QPainter *painter, const QPalette &palette, const QRectF &exposed);

protected:
    // The character object of the glyph number, made (and given the font)
    // when missing and make is set; null otherwise.
    QZAQffCharacter *character(unsigned gid, bool make);

    // A character object and the hinting pixel size it was last given, so
    // that an unchanged size does not make it drop its paths.
    struct CachedCharacter {
        std::unique_ptr<QZAQffCharacter> character;
        int pixelWidth = INT_MIN, pixelHeight = INT_MIN;
    };
    CachedCharacter *cacheEntry(unsigned gid, bool make);
    // Sets the record's (zoomed) spacing, flags and mapping at the position
    // and its unzoomed pixel size.
    void prepareCharacter(CachedCharacter &entry, const QZAQffTextGlyph &glyph,
                          const QZAQffTextGlyph &zoomed, double x, double y);
    void recomputeBounds();
    void dropCharacters();

    mutable QZAQffXNode m_fontHandle;
    unsigned m_fontIndex = 0;
    // The style of new records.
    int m_pixelSize = 64;
    unsigned m_defaultOpacity = 192;
    unsigned m_showFlags = 0x200001;
    int m_code = 0, m_varsel = 0, m_cwid = 0, m_vswid = 0;
    unsigned char m_bhex = 1;
    QString m_glyphName;
    QColor m_glyphColor = Qt::black;
    // The pen in ems.
    double m_penX = 0, m_penY = 0;
    unsigned m_zoomFactor = 100;
    QColor m_backgroundColor = Qt::white;
    unsigned m_alignment = 0;
    bool m_updatesSuspended = false;
    QRectF m_bounds;
    QRectF m_displayRect;
    QSizeF m_viewportSize{-1, -1};
    // Unzoomed pixels.
    QPointF m_viewCentre;
    QZAQffTextGlyph m_lastGlyph;
    bool m_hasLastGlyph = false;
    std::map<unsigned, CachedCharacter> m_characters;
    QVector<QZAQffTextGlyph> m_glyphs;
    QVector<QZAQffTextBox> m_textBoxes;
};
