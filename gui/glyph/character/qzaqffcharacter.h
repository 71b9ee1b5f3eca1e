#pragma once
// One glyph of one font of an open font file, made ready for display and
// editing: it loads its outline and image from the font interface on first
// use, knows the font's and the glyph's metrics, places itself on a device
// through its mapping, paints itself, writes an edited outline or image back
// into the font and keeps earlier states in the per-glyph undo store.
//
// The character never keeps a pointer into the file's node tree: it holds a
// handle on the file node, and the font pointer it caches is dropped as soon
// as the handle has lost its owner (checkFontPointer).
//
// Load status: 0 loaded, 1 no font, 2 no glyph (identifier invalid), 3 glyph
// not in font, 4 failed to load.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QPen>
#include <QRectF>
#include <QString>
#include <vector>

#include "gui/fontfiles/qzaqffcharset.h"
#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqcharsettings.h"
#include "gui/glyph/qzaqguidelines.h"
#include "gui/glyph/qzaqoutlineselection.h"
#include "gui/glyph/qzaqpointmarks.h"
#include "gui/nodetree/qzaqffxnode.h"

class QPainter;
class QRegion;
class QWidget;
class QZAQffFont;
class QZAQffNode;
class QZAQImage;
class QZAQOutline;
class QZAQUndoStack;

// One anchor of a glyph: position in glyph units, the number shown beside
// it and a value carried along.
struct QZAQffAnchor {
    int x = 0;
    int y = 0;
    int number = 0;
    int extra = 0;
};

class QZAQffCharacter {
public:
    // Bits of the state word.
    enum Flag : unsigned {
        VariantLoad = 0x1,
        Compact = 0x2,
        Selected = 0x4,
        OutlineStale = 0x8,
        ImageStale = 0x10,
        PathsStale = 0x20,
        HasSbix = 0x40,
        HasSvg = 0x80,
        OwnVariation = 0x100,
    };

    // Data that only some characters need, made on demand.
    struct SupData {
        SupData();
        ~SupData();
        SupData(const SupData &) = delete;
        SupData &operator=(const SupData &) = delete;

        QZAQGuidelines guidelines;
        QZAQPointMarks marks;
        QZAQffCharset charset;
        QList<const QZAQOutlineSelection *> highlights;  // not owned
        QZAQOutlinePath *snapshot = nullptr;             // owned
        float *coords = nullptr;                          // not owned
        int index = -1;
    };

    QZAQffCharacter();
    QZAQffCharacter(const QZAQffCharacter &) = delete;
    QZAQffCharacter &operator=(const QZAQffCharacter &) = delete;
    virtual ~QZAQffCharacter();

    // ---- Virtual operations
    virtual void setFontInfo(QZAQffNode *file, unsigned fontIndex);
    // -1 selects no glyph.
    virtual void setGid(int number);
    virtual void setCharInfo(const ZAQGid &id);
    // Both take the object over.
    virtual void setImage(QZAQImage *image);
    virtual void setOutline(QZAQOutline *outline);
    virtual bool assignImage(QZAQImage *image);
    virtual bool assignOutline(QZAQOutline *outline);
    virtual bool saveImage();
    virtual bool saveOutline();
    virtual bool storeGlyphData(QZAQUndoStack &stack, const QString &text);
    virtual bool restoreGlyphData(QZAQUndoStack &stack);

    // ---- Font and glyph
    void setFontInfoFrom(const QZAQffCharset &charset);
    void setCharInfoFrom(const ZAQGid &id) { setCharInfo(id); }
    QZAQffNode *fileNode() const { return m_xff.owner(); }
    const QZAQffXNode &fileRef() const { return m_xff; }
    QZAQffFont *font() const;
    unsigned fontIndex() const { return m_fontIndex; }
    const ZAQGid &gid() const { return m_gid; }
    int gidNumber() const { return m_gid.kind() == UCLNumType ? m_gid.number() : -1; }
    int status() const { return m_status; }
    QZAQffFont *checkFontPointer();

    // ---- Outline and image (loaded when stale; null unless the status is 0)
    QZAQOutline *outline();
    QZAQImage *image();
    void clearOutline();
    void clearImage();
    void invalidateOutline();
    void invalidateImage();
    void invalidateMapping();
    QZAQImage *assignedImage();
    void dropAssignedImage();
    void loadOutline();
    void loadImage();
    void makePlaceholderOutline();
    void setDefaultBox();
    void repairFontBox();

    // ---- State
    unsigned flags() const { return m_flags; }
    void setSelected(bool on);
    bool isSelected() const { return m_flags & Selected; }
    void setCompact(bool on);
    bool setVariantLoad(bool on);
    void setPixelSize(int width, int height);
    void setFontBoxOverride(const QRectF *box) { m_fontBoxOverride = box; }

    // ---- Settings (each setter returns whether anything changed)
    const QZAQCharSettings &charSettings() const { return m_settings; }
    bool setCharSettings(const QZAQCharSettings &settings);
    bool setShowFlag(bool on, unsigned mask);
    bool setShowFlags(unsigned flags);
    unsigned showFlags() const { return m_settings.showFlags(); }
    QColor glyphColor() const { return m_settings.color(1); }
    bool storeGlyphColor(const QColor &color);
    bool setGlyphColor(const QColor &color);
    bool setGlyphOpacity(int alpha);

    // ---- Texts
    const QString &label() const { return m_label; }
    bool setLabel(const QString &label);
    bool setGlyphName(const QString &extra);
    bool setGlyphCode(unsigned code1, unsigned code2, int bytes1, int bytes2, bool hex);
    void setStatusTexts(const QString &t1, const QString &t2, const QString &t3,
                        const QString &t4);
    QString statusText(int status) const;
    QString glyphIdText();

    // ---- Anchors
    void addAnchor(int x, int y, int number, int extra);
    void clearAnchors() { m_anchors.clear(); }
    const std::vector<QZAQffAnchor> &anchors() const { return m_anchors; }

    // ---- Selection shortcuts
    int selectionMode();
    bool setSelectionMode(int mode);

    // ---- Metrics in glyph units, with the placement adjustments
    void setExtraSpacing(double dx, double dy, double dxAdvance, double dyAdvance);
    double extraLeft() const { return m_dx; }
    double extraTop() const { return m_dy; }
    double extraRight() const { return m_dxAdvance; }
    double extraBottom() const { return m_dyAdvance; }
    double leftSideBearing() const { return m_lsb + m_dx; }
    double rightSideBearing() const { return m_rsb + m_dxAdvance - m_dx; }
    double topSideBearing() const { return m_tsb - m_dy; }
    double bottomExtent() const { return m_bsb + m_dy + m_dyAdvance; }
    double originX() const { return m_xMin - leftSideBearing(); }
    double advanceX() const { return m_xMax + rightSideBearing(); }
    double verticalOriginX() const { return originX(); }
    double verticalOriginY() const { return m_yMax + topSideBearing(); }
    double verticalAdvanceY() const { return m_yMin - bottomExtent(); }
    double advanceWidth() const { return m_xMax - m_xMin + m_lsb + m_rsb + m_dxAdvance; }
    double advanceHeight() const { return m_yMax - m_yMin + m_tsb + m_bsb + m_dyAdvance; }
    double baselineY() const { return -m_dy; }
    double ascenderY() const { return m_ascender - m_dy; }
    double descenderY() const { return m_descender - m_dy; }
    double typoAscenderY() const { return m_typoAscender - m_dy; }
    double typoDescenderY() const { return m_typoDescender - m_dy; }
    double winAscentY() const { return m_winAscent - m_dy; }
    double winDescentDepth() const { return m_winDescent + m_dy; }
    double fontTopY() const { return m_fontYMax - m_dy; }
    double fontBottomY() const { return m_fontYMin - m_dy; }
    double unitsPerEm() const { return m_unitsPerEm; }
    int fontFlags() const { return m_fontFlags; }
    double xMin() const { return m_xMin; }
    double yMin() const { return m_yMin; }
    double xMax() const { return m_xMax; }
    double yMax() const { return m_yMax; }
    QRectF fontBox() const;

    // ---- Device queries
    double deviceAdvanceWidth() const;
    double deviceAdvanceHeight() const;
    double deviceOriginX() const;
    double deviceBaselineY() const;
    QRectF deviceCharBox() const;
    QRectF deviceAdvanceBox() const;
    QRectF deviceBoundingBox() const;
    QRectF deviceEmRect() const;
    QRectF deviceMetricsRect() const;
    QRectF deviceAnchorBox() const;
    QRectF deviceBox() const;
    QRectF selectionDeviceRect(bool retry, bool *found = nullptr);

    // ---- Anchors of mark attachment (kind 1 left to right, 2 right to
    // left, 3 vertical)
    QZAQffAnchor entryAnchor(int kind) const;
    QZAQffAnchor exitAnchor(int kind) const;
    QZAQffAnchor anchorToOrigin(const QZAQffAnchor &anchor) const;

    // ---- Placement
    const QZAQCharMapping &mapping() const { return m_mapping; }
    QZAQCharMapping &mapping() { return m_mapping; }
    void setMapping(const QZAQCharMapping &mapping);
    void setMappingAt(double x, double y, double sizeX, double sizeY, int kind);
    void fitMappingToRect(const QRectF &rect, double marginPercent);
    void centerInEmSquare();

    // ---- Drawing
    void draw(QPainter *painter, const QPalette &palette, const QRegion *region);
    const QPen &pen(int role);
    const QBrush &brush(int role);
    const QFont &textFont(int role);
    void DrawCharBox(QPainter *painter);
    // Background auto-fill with white as the window colour of the active
    // and inactive groups (glyph widgets and text widgets call it when they
    // are built; a template, so that this library needs no widgets).
    template <class Widget>
    static void initWidgetPalette(Widget *widget)
    {
        widget->setAutoFillBackground(true);
        QPalette p = widget->palette();
        p.setColor(QPalette::Active, QPalette::Window, Qt::white);
        p.setColor(QPalette::Inactive, QPalette::Window, Qt::white);
        widget->setPalette(p);
    }
    void drawSnapshot(QPainter *painter);
    void drawImage(QPainter *painter, const QRegion *region);
    void drawOutlinePath(QPainter *painter, unsigned showFlags);
    void drawLabel(QPainter *painter);
    void drawStemInfo(QPainter *painter);
    void drawGuidelines(QPainter *painter);
    void drawContourNumbers(QPainter *painter);
    void drawPointNumbers(QPainter *painter);
    void drawAnchorMarks(QPainter *painter);
    void drawAnchorNumbers(QPainter *painter);
    void drawSelections(QPainter *painter);
    void drawTargetOutline(QPainter *painter, bool antialias);
    void drawStatusText(QPainter *painter, const QString &text);
    void drawNumber(QPainter *painter, double x, double y, int n);
    const QZAQOutlinePath &painterPaths(Qt::FillRule rule);
    double markerLength() const { return 10.0 * m_mapping.markerSize(); }
    // The glyph editor's fast display: every antialiasing switch of the
    // glyph drawing is off while it is on (one switch for all windows).
    static void setFastDisplayMode(bool on);
    static bool fastDisplayMode();

    // ---- Saving and undo
    bool revertGlyph();
    static int outlineRoundingMode(int fileType, int fontFlags);
    const char *glyphDataFormat();
    const char *serializeGlyphData(void *buffer, size_t *size);
    bool deserializeGlyphData(const void *buffer, size_t *size);

    // ---- Supplementary data and variation coordinates
    bool useSupData(bool release);
    SupData *supData();
    bool setGuidelines(const ZaqGuidelines &guidelines);
    QZAQPointMarks::Header &pointMarks();
    QZAQffCharset &charset();
    QList<const QZAQOutlineSelection *> &highlightSelections();
    void setOutlineSnapshot(bool release);
    bool setVariation(bool on, float *coords, int index);
    const float *variationCoords() const { return m_supData ? m_supData->coords : nullptr; }
    int supDataIndex() const { return m_supData ? m_supData->index : -1; }
    void applyVariation();
    void undoVariation();
    // The block that serves characters whose own block could not be made.
    static SupData &globalSupData();

protected:
    int loadOptions() const;
    void pixelSizes(int *width, int *height) const;
    void setStatusFromFont();
    QRectF mappedRect(double x1, double y1, double x2, double y2) const;
    void swapVariation();

    unsigned m_flags = 0x38;
    QString m_label;
    QFont m_textFont;
    QPen m_pen;
    QBrush m_brush;
    QPalette m_palette;
    int m_pixelWidth = 0, m_pixelHeight = 0;
    QZAQCharSettings m_settings;
    QZAQCharMapping m_mapping;
    QZAQffXNode m_xff;
    unsigned m_fontIndex = 0;
    double m_unitsPerEm = 0;
    double m_ascender = 0, m_descender = 0;
    double m_typoAscender = 0, m_typoDescender = 0;
    double m_winAscent = 0, m_winDescent = 0;
    double m_fontXMin = 0, m_fontYMin = 0, m_fontXMax = 0, m_fontYMax = 0;
    int m_fontFlags = 0;
    const QRectF *m_fontBoxOverride = nullptr;
    ZAQGid m_gid;
    double m_lsb = 0, m_rsb = 0, m_tsb = 0, m_bsb = 0;
    double m_xMin = 0, m_yMin = 0, m_xMax = 0, m_yMax = 0;
    QZAQOutline *m_outline = nullptr;
    QZAQImage *m_image = nullptr;
    QZAQOutlinePath m_path;
    Qt::FillRule m_pathRule = Qt::OddEvenFill;
    SupData *m_supData = nullptr;
    std::vector<QZAQffAnchor> m_anchors;
    double m_dx = 0, m_dy = 0, m_dxAdvance = 0, m_dyAdvance = 0;
    int m_status = 1;
    QString m_statusText[4];
    QZAQffFont *m_pfont = nullptr;
    QByteArray m_formatName;  // the format name glyphDataFormat hands out
};

// The font handle of a character: a QZAQffCharInfo is a font info with a
// glyph identifier (none at construction).
class QZAQffCharInfo : public QZAQffFontInfo {
public:
    QZAQffCharInfo() = default;
    ZAQGid gid;
};
