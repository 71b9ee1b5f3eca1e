#pragma once
// The editable outline of one glyph: a character record (RwsChar) in one of
// the three outline forms, with its selection, an optional component list, a
// second record in the cubic form for painter paths and geometry queries,
// the change bracket that every edit by a core routine stands in, copying,
// the block form for undo and clipboard, and clipboard exchange.
//
// Three flavours: QZAQBezierOutline (cubic records, format 3),
// QZAQQSplineOutline (quadratic records, format 2) and QZAQVardusOutline
// (digitised records, format 4). The cubic flavour's Bezier data is its
// working record; the other two rebuild a record of their own after every
// change (outlineChanged).
//
// Block form (serialize, deserialize, fromBlock), little-endian, every
// length a u64:
//   R, the working record in the core's flat record form (with its hints)
//   S, the selection block (QZAQOutlineSelection::serialize)
//   P, the component list block (QZAQOutlineParts::serialize), 0 for none
// The total is R + S + P + 24. A block whose parts do not consume exactly
// their declared lengths is refused as a whole: the length becomes 0 and the
// outline stays as it was.
//
// Point kinds: 12 contour start, 13 corner (anchor), 14 curve (control)
// point, 15 tangent point (smooth anchor). Indices are 0-based.

#include "gui/glyph/qzaqoutlineselection.h"

#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>
#include <cstddef>
#include <cstdint>
#include <functional>

struct RwsChar;
struct RwsHintCode;
struct VdxDetailPoint;
struct ocp_param;
class QPainter;
class QPainterPath;
class QZAQCharMapping;
class QZAQCharSettings;
class QZAQClipboard;

// One component of a composite outline.
struct QZAQOutlinePart {
    int32_t key = -1;         // character number (or font * 65536 + character)
    int32_t firstPoint = 0;   // index of its first point in the composite outline
    float leftSideBearing = 0;
    float yMin = 0;
};

// The component list of a composite outline. Block form, little-endian: u64
// source length L, the L source bytes, then 16 bytes per part (i32 key, i32
// first point, f32 left side bearing, f32 yMin).
class QZAQOutlineParts {
public:
    QZAQOutlineParts();
    QZAQOutlineParts(const QZAQOutlineParts &other) = default;
    QZAQOutlineParts &operator=(const QZAQOutlineParts &other) = default;
    ~QZAQOutlineParts();

    void append(const QZAQOutlinePart &part) { m_parts.append(part); }
    // Returns whether the stored text changed; a null text clears it.
    bool setSource(const QString &source);
    const QString &source() const { return m_source; }
    int count() const { return m_parts.size(); }
    // A copy of part i; key -1 when out of range.
    QZAQOutlinePart partAt(int i) const;
    void setFirstPoint(int i, int first);

    // A null block asks the size; a block too small gives 0.
    void serialize(void *block, size_t *size) const;
    // Clears, then reads as many whole parts as the size holds; the size
    // becomes the bytes consumed (0 for a null block, fewer than 8 bytes or a
    // source length that runs past the block).
    void deserialize(const void *block, size_t *size);

private:
    QString m_source;
    QVector<QZAQOutlinePart> m_parts;
};

class QZAQOutline {
public:
    enum Format {
        NoOutline = 0,
        UnknownOutline = 1,
        QuadraticSplineOutline = 2,
        BezierOutline = 3,
        VardusOutline = 4
    };

    // The flavour by the record's outline format (2 cubic, 4 quadratic, 1
    // digitised), null for any other, and null when the working record cannot
    // be made (after the constructor's message). The record stays the
    // caller's.
    static QZAQOutline *create(RwsChar *record);
    virtual ~QZAQOutline();

    // ---- virtual operations
    virtual int format() const { return UnknownOutline; }
    virtual void drawOutline(QPainter *, const QZAQCharMapping *, const QZAQCharSettings *) const {}
    virtual void drawInflections(QPainter *, const QZAQCharMapping *,
                                 const QZAQCharSettings *) const {}
    virtual void drawFlatCurves(QPainter *, const QZAQCharMapping *,
                                const QZAQCharSettings *) const {}
    virtual VdxDetailPoint *createDetail() const { return nullptr; }
    virtual void releaseDetail(VdxDetailPoint **) const {}
    virtual void drawSegment(QPainter *painter, const QZAQCharMapping *mapping, int from, int to,
                             const VdxDetailPoint *detail = nullptr) const;
    virtual QZAQOutline *clone() const = 0;
    virtual bool acceptChange(int pointCount, int selectionMode, bool updateOrigin);
    virtual void outlineChanged() {}

    // ---- accessors
    bool isValid() const { return m_data != nullptr; }
    RwsChar *data() const { return m_data; }
    RwsChar *bezierData() const { return m_bezier; }
    int pointCount() const;
    int contourCount() const;
    const int16_t *pointTypes() const;
    const float *xCoordinates() const;
    const float *yCoordinates() const;
    const RwsHintCode *hintData() const;
    int bezierPointCount() const;
    const int16_t *bezierPointTypes() const;
    const float *bezierXCoordinates() const;
    const float *bezierYCoordinates() const;
    int characterNumber() const;
    int unitsPerEm() const;
    double advanceWidth() const;
    double leftSideBearing() const;
    double advanceHeight() const;
    double topSideBearing() const;
    void boundingBox(double *xMin, double *xMax, double *yMin, double *yMax) const;
    float xMin() const;
    float xMax() const;
    float yMin() const;
    float yMax() const;
    float xFromOrigin(float x) const;
    float pointXFromOrigin(int i) const;
    const char *formatName() const { return formatName(format()); }
    static const char *formatName(int format);

    const QZAQOutlineParts *parts() const { return m_parts; }
    void setParts(const QZAQOutlineParts *parts);
    int findPart(int key, int start) const;

    QZAQOutlineSelection &selection() { return m_selection; }
    const QZAQOutlineSelection &selection() const { return m_selection; }
    void setSelection(const QZAQOutlineSelection &selection);
    const int *pointSelectionFlags() const;
    const int *contourSelectionFlags() const;
    void updateOrigin();
    void updateBearings();

    // ---- change bracket
    bool beginChange(int pointCount, int selectionMode, bool updateOrigin);
    void endChange(int header, int selection, bool bearings, bool dropHints);
    bool beginSelectionChange(int mode) { return beginChange(-1, mode, false); }
    bool beginResize(int n) { return beginChange(n, -1, false); }
    bool beginPointChange() { return beginResize(pointCount()); }
    void endSelectionChange() { endChange(-1, 0, false, true); }
    void endPointChange() { endChange(0, -1, false, true); }
    // Rebuilds the selection from the record's marks and frees them.
    void selectionFromMarks();

    // ---- copying, block form, clipboard
    void serialize(void *buffer, size_t *length) const;
    void deserialize(const void *buffer, size_t *length);
    static QZAQOutline *fromBlock(const void *buffer, size_t *length);
    int toClipboard(QZAQClipboard *clipboard) const;
    static QZAQOutline *fromClipboard(QZAQClipboard *clipboard);
    bool acceptsFormat(const char *name) const;
    bool canPaste(QZAQClipboard *clipboard) const;

    // ---- queries and picking (device positions, tolerances in device units)
    int nearestPoint(double x, double y, const QZAQCharMapping *mapping, double tolerance) const;
    bool pointsInRect(const QRectF &rect, const QZAQCharMapping *mapping,
                      zaqselection<unsigned> &out, double tolerance) const;
    bool pointsNear(const QPointF &pos, const QZAQCharMapping *mapping,
                    zaqselection<unsigned> &out, double tolerance) const;
    void pointWithTwin(int point, zaqselection<unsigned> &out) const;
    void pointAt(const QPointF &pos, const QZAQCharMapping *mapping, zaqselection<unsigned> &out,
                 double tolerance) const;
    bool outlinePositionAt(const QPointF &pos, const QZAQCharMapping *mapping, point_ref &out,
                           double tolerance) const;
    int nearestPointOrPosition(const QPointF &pos, const QZAQCharMapping *mapping,
                               double tolerance) const;
    bool contourRange(int contour, int *first, int *last, bool *closed = nullptr) const;
    bool bezierContourRange(int contour, int *first, int *last, bool *closed = nullptr) const;
    int contourOfPoint(int point) const;
    bool contourRangeOfPoint(int point, int *first, int *last, bool *closed = nullptr) const;
    void addContourOfPoint(int point, zaqselection<unsigned> &out) const;
    void contourPointsAt(const QPointF &pos, const QZAQCharMapping *mapping,
                         zaqselection<unsigned> &out, double tolerance) const;
    bool contourInside(int a, int b) const;
    int outermostContour(int c, const zaqselection<unsigned> &contours) const;
    zaqselection<unsigned> contoursOfSelection(const QZAQOutlineSelection &selection) const;
    zaqselection<unsigned> selectedContours() const { return contoursOfSelection(m_selection); }
    zaqselection<unsigned> pointsOfSelection(const QZAQOutlineSelection &selection) const;
    zaqselection<unsigned> selectedPoints() const { return pointsOfSelection(m_selection); }
    void completeSelection(QZAQOutlineSelection &selection) const;
    void completeOwnSelection() { completeSelection(m_selection); }
    void selectContours(const zaqselection<unsigned> &contours, QZAQOutlineSelection &selection,
                        bool add, bool complete) const;
    static void selectAlongContours(RwsChar *record, zaqselection<unsigned> &out, int a, int b);
    bool isAllSelected() const;
    void selectionBox(double *xMin, double *xMax, double *yMin, double *yMax) const;
    bool canRemoveSelected() const;

    bool partRange(int i, int *first, int *last) const;
    QZAQOutlineSelection partSelection(int i) const;
    bool isPartSelected(int i, bool *untouched = nullptr) const;
    bool partSelectionState(bool *clean = nullptr) const;
    bool partOrigin(int i, double *xMin, double *yMin) const;
    bool partsAt(const QPointF &pos, const QZAQCharMapping *mapping, zaqselection<unsigned> &out,
                 double tolerance) const;
    int partAt(const QPointF &pos, const QZAQCharMapping *mapping, double tolerance) const;
    bool partsInRect(const QRectF &rect, const QZAQCharMapping *mapping,
                     zaqselection<unsigned> &out, double tolerance) const;

    // Pick flags: 0x07 kind (0 points, 1 contours, 2 contour groups, 3 all, 4
    // by the selection's mode), 0x08 may place the current point, 0x10
    // replace, 0x20 toggle, 0x40 extend, 0x80 click, 0x100 rectangle; out:
    // 0x200 hit, 0x400 hit selected, 0x600 current point placed.
    bool pick(QZAQOutlineSelection &result, int &flags, const QPointF &p, const QPointF &q,
              double tolerance, const QZAQCharMapping *mapping) const;
    bool pickFrom(QZAQOutlineSelection &result, int &flags, const QZAQOutlineSelection &current,
                  const QPointF &p, const QPointF &q, double tolerance,
                  const QZAQCharMapping *mapping) const;
    static int pickKindOfMode(int mode);

    // ---- drawing
    static void drawPointMark(QPainter *painter, const QZAQCharMapping *mapping, double x,
                              double y, int kind);
    static void drawPointMarkAligned(QPainter *painter, const QZAQCharMapping *mapping, double x,
                                     double y, int kind);
    static void drawHandleLine(QPainter *painter, const QZAQCharMapping *mapping, double x1,
                               double y1, double x2, double y2);
    static void drawHandleLineAligned(QPainter *painter, const QZAQCharMapping *mapping,
                                      double x1, double y1, double x2, double y2);
    static void drawStartMark(QPainter *painter, const QZAQCharMapping *mapping,
                              const QZAQCharSettings *settings, double x, double y, float inX,
                              float inY, float outX, float outY, int sense);
    void drawSelection(const QZAQOutlineSelection &selection, QPainter *painter,
                       const QZAQCharMapping *mapping) const;
    void drawCurrentSelection(QPainter *painter, const QZAQCharMapping *mapping) const
    {
        drawSelection(m_selection, painter, mapping);
    }
    bool contourPath(QPainterPath &out, int contour, const QZAQCharMapping *mapping) const;
    void toPainterPaths(QZAQOutlinePath &out, const QZAQCharMapping *mapping,
                        const int *contourFlags = nullptr, const QRectF *clip = nullptr) const;
    void drawStems(QPainter *painter, const QZAQCharMapping *mapping,
                   const QZAQCharSettings *settings) const;
    // The stems drawStems shows; filled by the stem recognition (a seam for
    // the tests: a filled record is drawn as it stands).
    struct Stem {
        int kind = 0;
        int point[4] = {0, 0, 0, 0};
        float width = 0;
    };
    struct StemRecord {
        QVector<Stem> stems;
        QVector<QPair<int, int>> heightPairs;  // labelled with |y(a) - y(b)|
        QVector<QPair<int, int>> widthPairs;   // labelled with |x(a) - x(b)|
        // The white-space stems of the frame pass (indices into the copy
        // with the five frame points in front).
        QVector<Stem> frameStems;
    };
    StemRecord &stemRecord() { return m_stems; }
    const StemRecord &stemRecord() const { return m_stems; }

    // ---- edits (positions in glyph units)
    bool shiftPoint(const QPointF &pos, int mode);
    bool deletePoint(const QPointF &pos);
    bool insertPoint(const QPointF &pos, int mode);
    bool changePointLabel(const QPointF &pos);
    bool roundCoordinates(int mode);
    bool translate(float dx, float dy);
    bool transformSelectedPoints(const QTransform &t, int options);
    bool setMetrics(double advanceWidth, double leftSideBearing, double advanceHeight,
                    double topSideBearing);
    bool setHorizontalMetrics(double advanceWidth, double leftSideBearing);
    void appendSelected(QZAQOutline *other);
    void removeSelected();

    // The conversion parameters appendSelected passes on: the file
    // settings' parameters, installed by the layer that owns them; the
    // defaults until then.
    static void setConversionParamsProvider(std::function<void(ocp_param *)> provider);
    // The parameters that provider gives (the defaults without one).
    static void conversionParams(ocp_param *params);

protected:
    QZAQOutline(int n, const float *x, const float *y, const int16_t *kinds,
                const RwsHintCode *hints, int number, double advanceWidth, double lsb,
                double advanceHeight, double tsb, int body, int recordFormat);
    QZAQOutline *cloneBezier() const;
    QZAQOutline *cloneVardus() const;
    QZAQOutline *cloneQSpline() const;
    void copyStateTo(QZAQOutline *copy) const;
    // Makes the Bezier data a converted copy of the working record
    // (converter: rwb_qq_to_be or the digitised-to-cubic conversion).
    bool rebuildBezierData(int (*convert)(RwsChar *, int));

    RwsChar *m_data = nullptr;
    RwsChar *m_bezier = nullptr;

private:
    bool pointEdit(int which, const QPointF &pos, int mode);
    bool stemScale(double sx, double sy, double dx, double dy, int options);
    static bool readBlock(const void *buffer, size_t *length, RwsChar *record,
                          QZAQOutlineSelection *selection, QZAQOutlineParts **parts);

    QZAQOutlineParts *m_parts = nullptr;
    QZAQOutlineSelection m_selection;
    mutable QVector<int> m_contourFlags;
    mutable QVector<int> m_pointFlags;
    StemRecord m_stems;
};

// Segment path drawers: stroke the outline between two point indices and
// return the point at half the path's length (a default point when nothing
// was drawn).
QPointF drawBezierSegmentPath(QPainter *painter, const int16_t *kinds, const float *x,
                              const float *y, int n, int from, int to,
                              const QZAQCharMapping *mapping);
QPointF drawQSplineSegmentPath(QPainter *painter, const int16_t *kinds, const float *x,
                               const float *y, int n, int from, int to,
                               const QZAQCharMapping *mapping);
QPointF drawVardusSegmentPath(QPainter *painter, const VdxDetailPoint *detail, int n, int from,
                              int to, const QZAQCharMapping *mapping);

// What the direction mark of a digitised point is drawn with.
struct QZAQMarkContext {
    QPainter *painter = nullptr;
    const QZAQCharMapping *mapping = nullptr;
    const QZAQCharSettings *settings = nullptr;
    float markerSize = 0;
};

class QZAQBezierOutline : public QZAQOutline {
public:
    QZAQBezierOutline(int n, const float *x, const float *y, const int16_t *kinds,
                      const RwsHintCode *hints, int number, double advanceWidth, double lsb,
                      double advanceHeight, double tsb, int body);
    ~QZAQBezierOutline() override;
    int format() const override { return BezierOutline; }
    void drawOutline(QPainter *, const QZAQCharMapping *, const QZAQCharSettings *) const override;
    void drawInflections(QPainter *, const QZAQCharMapping *,
                         const QZAQCharSettings *) const override;
    void drawFlatCurves(QPainter *, const QZAQCharMapping *, const QZAQCharSettings *) const override;
    void drawSegment(QPainter *painter, const QZAQCharMapping *mapping, int from, int to,
                     const VdxDetailPoint *detail = nullptr) const override;
    QZAQOutline *clone() const override { return cloneBezier(); }
};

class QZAQQSplineOutline : public QZAQOutline {
public:
    QZAQQSplineOutline(int n, const float *x, const float *y, const int16_t *kinds,
                       const RwsHintCode *hints, int number, double advanceWidth, double lsb,
                       double advanceHeight, double tsb, int body);
    ~QZAQQSplineOutline() override;
    int format() const override { return QuadraticSplineOutline; }
    void drawOutline(QPainter *, const QZAQCharMapping *, const QZAQCharSettings *) const override;
    void drawInflections(QPainter *, const QZAQCharMapping *,
                         const QZAQCharSettings *) const override;
    void drawFlatCurves(QPainter *, const QZAQCharMapping *, const QZAQCharSettings *) const override;
    void drawSegment(QPainter *painter, const QZAQCharMapping *mapping, int from, int to,
                     const VdxDetailPoint *detail = nullptr) const override;
    QZAQOutline *clone() const override { return cloneQSpline(); }
    void outlineChanged() override { updateBezierData(); }
    bool updateBezierData();
};

class QZAQVardusOutline : public QZAQOutline {
public:
    QZAQVardusOutline(int n, const float *x, const float *y, const int16_t *kinds,
                      const RwsHintCode *hints, int number, double advanceWidth, double lsb,
                      double advanceHeight, double tsb, int body);
    ~QZAQVardusOutline() override;
    int format() const override { return VardusOutline; }
    void drawOutline(QPainter *, const QZAQCharMapping *, const QZAQCharSettings *) const override;
    void drawInflections(QPainter *, const QZAQCharMapping *,
                         const QZAQCharSettings *) const override;
    void drawFlatCurves(QPainter *, const QZAQCharMapping *, const QZAQCharSettings *) const override;
    VdxDetailPoint *createDetail() const override;
    void releaseDetail(VdxDetailPoint **detail) const override;
    void drawSegment(QPainter *painter, const QZAQCharMapping *mapping, int from, int to,
                     const VdxDetailPoint *detail = nullptr) const override;
    QZAQOutline *clone() const override { return cloneVardus(); }
    void outlineChanged() override { updateBezierData(); }
    bool updateBezierData();
    // The point-walk callback: one direction mark (context: QZAQMarkContext).
    static int drawDirectionMark(void *context, int contour, int point, int kind, float x,
                                 float y, float inX, float inY, float outX, float outY,
                                 float sense);
};
