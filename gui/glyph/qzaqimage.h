#pragma once
// The picture of a glyph beside or instead of its outline: a background scan
// loaded from a file, the bitmap of a scan-line character, or an embedded or
// colour bitmap of an OpenType font. The image is placed in the glyph's
// coordinates (box, side bearing, advance, units per em, pixels per em),
// keeps a black-and-white working copy made by thresholding (8-bit indexed,
// entry i of the gray table has gray 255 - i, so a pixel value is an amount
// of ink: 0 paper, 255 full ink) on which pixels are edited and from which
// scan-line records are made, and a coloured display copy for drawing.
//
// Pixel (px, py) of the working image, px from the left and py from the top,
// covers x from xMin + px * unitsPerEm / ppemX and y from
// yMax - py * unitsPerEm / ppemY downwards. After every pixel edit the working
// image is cropped to its ink.
//
// Scan-line records: type 21 has one line per column from the left with
// positions counted upwards from the bottom row; type 12 one line per row,
// line 1 being the lowest row, with positions counted from the left.
//
// An SVG glyph of a colour font has no pixels: it keeps the parsed document
// and draws the glyph's element into its box in the document's own colours.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstddef>
#include <cstdint>

struct RwsChar;
struct SfntEblcGlyph;
class QPainter;
class QSvgRenderer;
class QZAQCharMapping;

class QZAQImage {
public:
    // From a scan-line record (outline format 5).
    explicit QZAQImage(RwsChar *record);
    // From an image file.
    QZAQImage(double bottom, double fontUnitsPerEm, const QString &path, int ppemX, int ppemY,
              int mmPerEm, int threshold, int displayMode);
    // From a QImage (the scan import).
    QZAQImage(double unitsPerEm, double bottom, int ppemX, int ppemY, int threshold,
              int displayMode, const QImage &image);
    // From the bits of an embedded bitmap.
    QZAQImage(double unitsPerEm, double advanceWidth, int ppemX, int ppemY, int left, int top,
              int width, int height, int bitDepth, int bitsPerPixel, int bitsPerRow,
              int rowDirection, const unsigned char *data);
    // From encoded image data (PNG and the like).
    QZAQImage(double unitsPerEm, double advanceWidth, int left, int bottom,
              const unsigned char *data, size_t length, int ppemX, int ppemY, int mmPerEm,
              int threshold, int displayMode);
    // From an SVG document of a colour font (plain or gzip-compressed) holding
    // the element "glyph<glyphId>"; SVG y runs downwards from the baseline.
    QZAQImage(double unitsPerEm, double advanceWidth, int glyphId, const unsigned char *data,
              size_t length);
    ~QZAQImage();
    QZAQImage(const QZAQImage &) = delete;
    QZAQImage &operator=(const QZAQImage &) = delete;

    // ---- placement
    bool setImageMetrics(double bottom, double fontUnitsPerEm, int ppemX, int ppemY, int mmPerEm);
    bool setHorizontalMetrics(double advanceWidth, double leftSideBearing);
    void translate(double dx, double dy);
    void saveBearingOffset();
    void restoreBearingOffset();
    double xFromOrigin(double x) const { return m_lsb + x - m_xMin; }

    // ---- working image
    static void turnToGray(QImage &image, int threshold);
    bool prepareWorkImage(bool release = false);
    const QImage *workImage();
    static void makeGrayImage(QImage &image, const QSize &size);
    bool resetWorkImage(int width, int height);
    void resizeWorkImage(const QPoint &offset, const QSize &size);
    void clearWorkImage();
    static void copyPixels(QImage &dst, const QImage &src, const QPoint &dstPos,
                           const QPoint &srcPos, const QSize &size);
    void setPixel(const QPoint &pixel, int value);
    void togglePixel(const QPoint &pixel);
    QPoint pixelAt(const QPointF &devicePosition, const QZAQCharMapping *mapping) const;
    QRect inkRect() const;
    int scanPixel(int scanType, int line, int position) const;

    // ---- drawing
    void draw(QPainter *painter, const QZAQCharMapping *mapping, const QColor &color);
    bool updateDisplayImage(const QColor &color, bool mirrorX, bool mirrorY);
    const QImage *displayImage() const { return m_display; }

    // ---- conversions
    void fromScanLineChar(RwsChar *record);
    RwsChar *toScanLineChar(int scanType);
    RwsChar *scanLineChar(int *scanType);
    // The flat block of the scan-line record (type 0: the cached type or 21);
    // a null block asks the size. 0 or the status of the block writer.
    int serialize(void *block, size_t *size);
    // Reads a flat block; a block that does not read leaves the image as it
    // was. *size becomes the bytes consumed, 0 on failure.
    void deserialize(const void *block, size_t *size);

    // Fills an embedded bitmap glyph record: one bit per ink pixel (value
    // 255), most significant bit first, rows padded to whole bytes, and the
    // horizontal metrics in pixels. False for an image wider or higher than
    // 255 pixels.
    bool toBitmap(SfntEblcGlyph *glyph);

    static QString formatName(int format, int colorCount);

    // ---- accessors
    double unitsPerEm() const { return m_unitsPerEm; }
    int ppemX() const { return m_ppemX; }
    int ppemY() const { return m_ppemY; }
    int mmPerEm() const { return m_mmPerEm; }
    double xMin() const { return m_xMin; }
    double xMax() const { return m_xMax; }
    double yMin() const { return m_yMin; }
    double yMax() const { return m_yMax; }
    double leftSideBearing() const { return m_lsb; }
    double advanceWidth() const { return m_advance; }
    int displayMode() const { return m_displayMode; }
    int threshold() const { return m_threshold; }
    const char *name() const { return m_name; }
    int characterNumber() const { return m_number; }
    const QString &filePath() const { return m_filePath; }
    int format() const { return m_format; }
    int colorCount() const { return m_colorCount; }
    const QImage &sourceImage() const { return m_source; }
    // The SVG document of an SVG glyph (null for every other image).
    const QSvgRenderer *svgRenderer() const { return m_svg; }
    int pixelWidth() const;
    int pixelHeight() const;
    int dotsPerMeterX() const;
    int dotsPerMeterY() const;
    bool isNull() const;
    bool hasPixels() const;

private:
    void init();
    void drawSvg(QPainter *painter, const QZAQCharMapping *mapping);
    void dropScanLineChar();
    void invalidateDisplay() { m_displayKey = -1; }
    double pixelW() const { return m_ppemX > 0 ? m_unitsPerEm / m_ppemX : 0; }
    double pixelH() const { return m_ppemY > 0 ? m_unitsPerEm / m_ppemY : 0; }

    QImage m_source;
    double m_unitsPerEm;
    int m_ppemX, m_ppemY, m_mmPerEm;
    double m_xMin, m_xMax, m_yMax, m_yMin;
    double m_lsb, m_advance;
    RwsChar *m_scan;
    QSvgRenderer *m_svg;
    QString m_svgElement;
    int m_displayMode;
    const char *m_name;
    int m_number;
    QString m_filePath;
    int m_format;
    int m_colorCount;
    int m_threshold;
    QImage *m_work;
    QImage *m_display;
    int m_displayKey;
    QColor m_displayColor;
    double m_bearingOffset;
};
