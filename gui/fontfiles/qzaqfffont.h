#pragma once
// The font interface of a font-file node: the format-independent view of the
// fonts inside one file. Every font-file class derives from QZAQffFile first
// and from this interface second. Fonts are addressed by a font index fid
// (from 0), glyphs by a glyph index cid (from 0, in the font's own order).
// Every operation has a base answer, so a class overrides only what its
// format supports: queries answer with an empty value, glyph edits write an
// "[ERROR] " message naming the operation and report failure.
//
// Glyph identifiers are ZAQGid values (number, name or none); a code key k
// (0 .. codeKeyCount - 1) is an alternative encoding of the glyphs that
// fillCodeList turns into a code list; key -1 is the identifiers themselves.

#include <QString>
#include <QUrl>
#include <QVector>
#include <cstdint>
#include <vector>

#include "gui/nodetree/qzaqffpath.h"
#include "gui/nodetree/qzaqffxnode.h"

// The code-list value classes come from the font store, whose header must be
// included before Qt's (Qt defines "slots" as a macro): the users of this
// interface include it themselves.
class ZAQGid;
class ZAQCodeGidList;
struct ChaTable;
class QZAQffNode;
class QZAQOutline;
class QZAQImage;
class QZAQClipboard;
class QZAQUndoStack;
struct UglGlyphRecord;

typedef QVector<ZAQGid> ZAQGidList;

// The result of the neighbour searches: the indexes carrying the greatest
// value below, an equal one, and the least value above the one asked for.
struct QZAQffNeighbours {
    QZAQffNeighbours() = default;
    QZAQffNeighbours(std::vector<unsigned> b, std::vector<unsigned> e, std::vector<unsigned> a)
        : below(std::move(b)), equal(std::move(e)), above(std::move(a))
    {
    }
    std::vector<unsigned> below;
    std::vector<unsigned> equal;
    std::vector<unsigned> above;
};

class QZAQffFont {
public:
    virtual ~QZAQffFont();

    // ---- Finding the interface ----
    // The interface of a node that is itself a font-file object of a font
    // type (file type 5 to 15, 17 or 24); null otherwise.
    static QZAQffFont *fontOf(QZAQffNode *node);
    // The same for the owner of a handle.
    static QZAQffFont *fontOfHandle(const QZAQffXNode &handle);

    // ---- Fonts ----
    // Number of fonts in the file; -1: the file addresses its one font as 0.
    virtual int fontCount();
    virtual int glyphCount(int fid);
    // Bits 0-3 the outline kinds; bits 8-9 the display of glyph numbers.
    virtual int fontFlags(int fid);
    // Glyph number 0 when the font has it, else none.
    virtual ZAQGid notdefGlyph(int fid);
    // The identifier a new glyph near id would get; the base gives id.
    virtual ZAQGid freeGlyphId(int fid, const ZAQGid &id);
    virtual QString fontNameString(int fid, int nameId, const QString *fallback);
    virtual double xHeight(int fid, bool *ok);
    virtual double capHeight(int fid, bool *ok);
    virtual double italicAngle(int fid, bool *ok);
    virtual double underlinePosition(int fid, bool *ok);
    virtual double underlineThickness(int fid, bool *ok);
    virtual bool isFixedPitch(int fid, bool *ok);
    virtual bool autohintGuidelines(int fid, double size, int codes[11], int glyphs[11],
                                    float values[11]);
    // unitsPerEm is read (0 means 1000) and written; every pointer may be null.
    virtual bool fontMetrics(int fid, double *unitsPerEm, double *xMin, double *yMin,
                             double *xMax, double *yMax, double *ascender, double *descender,
                             double *typoAscender, double *typoDescender, double *winAscent,
                             double *winDescent, int *flags);
    // yMin, units per em and height of the font box; true when both the
    // asked units and height are positive.
    virtual bool verticalBounds(int fid, double *yMin, double *unitsPerEm, double *height);
    virtual QString fontLabel(int fid);
    virtual QZAQffXNode glyphListNode(int fid);
    // The name of the code-table column that holds the glyph identifiers.
    virtual const char *glyphKeyName() const;
    // The code table attached to the font file; null in the base.
    virtual const ChaTable *codeTable() const;
    virtual bool setFontFlags(int fid, int flags, bool notify);

    // ---- Glyphs ----
    // Adds a glyph with the identifier; false on failure.
    virtual bool newGlyph(int fid, const ZAQGid &id);
    virtual bool addMissingGlyphs(int fid, ZAQCodeGidList *codes, double advanceWidth);
    virtual bool importCodeTable(const QString &path);
    virtual void removeCodeTable();
    virtual QZAQffNeighbours glyphNeighbours(const ZAQGid &id, int fid);
    virtual int glyphIndex(const ZAQGid &id, int fid);
    virtual ZAQGid glyphId(int cid, int fid);
    // A tag for file names: ".<fid>" (or ".nofont") in files that count
    // their fonts, then "GID<n>" or the name.
    virtual QString glyphIdSuffix(const ZAQGid &id, int fid);
    // The glyph whose "PSName" cell in the code table is psName.
    virtual ZAQGid codeTableGlyphId(const QString &psName, int fid);
    virtual QZAQffPath glyphNodePath(int fid, int cid);
    // The font and glyph index that a glyph node path names; both -1 and
    // false when the path names no glyph.
    virtual bool parseGlyphNodePath(const char *path, int *fid, int *cid);
    // flags 0x4: the glyph as stored in the file, without edits.
    virtual bool glyphMetrics(int fid, int cid, int flags, double *lsb, double *rsb, double *tsb,
                              double *bsb, double *xMin, double *yMin, double *xMax,
                              double *yMax);
    // The caller owns the results of glyphOutline and glyphImage.
    virtual QZAQOutline *glyphOutline(int fid, int cid, int xPpem, int yPpem, double xScale,
                                      double yScale, int flags);
    virtual QZAQImage *glyphImage(int fid, int cid, int xPpem, int yPpem, int flags);
    virtual UglGlyphRecord *uglGlyphRecord(int fid, int cid);
    virtual QZAQffNode *glyphPointListNode(int fid, int cid);
    virtual int glyphVersionOriginal(int fid, int cid);
    virtual int glyphVersionCurrent(int fid, int cid);
    // The changed glyph at cid (increment 0), after it (> 0) or before it
    // (< 0); -1 when there is none.
    virtual int glyphChanged(int fid, int cid, int increment);
    virtual int glyphFlags(int fid, int cid);
    virtual bool setOutline(int fid, int cid, QZAQOutline *outline);
    virtual bool setImage(int fid, int cid, QZAQImage *image);
    virtual bool setHorizontalMetrics(int fid, int cid, double lsb, double advanceWidth);
    virtual bool setVerticalMetrics(int fid, int cid, double tsb, double advanceHeight);
    // Whether glyph cid then carries id; the base cannot change identifiers.
    virtual bool setGlyphId(int fid, int cid, const ZAQGid &id);
    virtual bool revertGlyph(int fid, int cid);
    virtual bool saveGlyph(int fid, int cid);

    // ---- Encodings and code keys ----
    virtual int encodingCount(int fid);
    virtual int unicodeCmapIndex(int fid);
    virtual QString encodingName(int fid, int keyIndex);
    // The code-key map of a key: count pairs of (code, glyph) numbers.
    virtual bool codeKeyInfo(int fid, int keyIndex, int *count, const uint32_t **pairs,
                             int *formatKind, int *variationKind, int *codeKind, bool *isCmap);
    virtual int codeKeyCount(int fid);
    virtual int unicodeKeyIndex(int fid);
    virtual int cidKeyIndex(int fid);
    virtual int uvsCmapIndex(int fid);
    virtual int psNameKeyIndex(int fid);
    virtual QString codeKeyLabel(int fid, int keyIndex);
    // Fills list with the codes of a key; mode 1 keeps only codes whose
    // glyph the font has. A null list is left alone (true).
    virtual bool fillCodeList(int fid, int keyIndex, ZAQCodeGidList *list, int mode);

    // ---- Variations ----
    virtual int axisCount(int fid);
    virtual QString axisName(int fid, int axis);
    virtual int instanceCount(int fid);
    virtual QString instanceName(int fid, int instance);
    virtual const float *instanceCoords(int fid, int instance);
    virtual float *variationCoords(int fid);
    virtual bool setVariationCoords(int fid, const float *coords);

    // ---- Clipboard and undo ----
    virtual ZAQGid clipboardGlyphId(const QZAQClipboard *clipboard);
    virtual QZAQUndoStack *undoStack(int fid);
    virtual QZAQUndoStack *redoStack(int fid);

    // ---- Metrics helpers ----
    double unitsPerEm(int fid);
    double descender(int fid);
    static void defaultFontMetrics(double *unitsPerEm, double *xMin, double *yMin, double *xMax,
                                   double *yMax, double *ascender, double *descender,
                                   double *typoAscender, double *typoDescender, double *winAscent,
                                   double *winDescent, int *flags);

    // ---- Glyph numbers and identifiers ----
    // The validator mode of glyph numbers: 1 decimal, 2 hexadecimal, 4 pair.
    int glyphIdMode(int fid);
    bool setGlyphIdMode(int fid, int mode);
    bool canSetGlyphIdMode(int fid);
    static bool hasOutlines(QZAQffFont *font, int fid);
    static bool lacksOutlines(QZAQffFont *font, int fid);
    // The number of glyph cid; -1 when its identifier is no number.
    int glyphNumber(int cid, int fid);
    // How the font identifies its glyphs: 0 numbers, 2 names, 3 no glyph.
    int glyphIdKind(int fid);
    int glyphIndexOfNumber(int number, int fid);
    bool containsGlyph(const ZAQGid &id, int fid);
    bool containsGlyphNumber(int number, int fid);
    QString glyphNumberSuffix(int number, int fid);
    QString glyphIdText(const ZAQGid &id, int fid);
    // The "PSName" cell of the code-table row of the glyph; empty when none.
    QString glyphPSName(const ZAQGid &id, int fid);

    // ---- Glyph-list text ----
    // file URL "#" fid ("," identifier)*. Names holding ",", "#" or "%" are
    // percent-encoded in their part.
    static QUrl glyphListString(const QString &filePath, int fid, const ZAQGidList &ids);
    // Each output may be null. A URL without fragment gives font -1 and no
    // identifiers. Names read here stay valid for the whole program.
    static void parseGlyphListString(const QUrl &url, QString *filePath, int *fid,
                                     ZAQGidList *ids);

    // ---- Code table ----
    // The name stored in the code table; null without one.
    const char *codeTableName() const;
    // The number of its columns; 0 without code table.
    int codeColumnCount() const;
    // The key kind of a column; -1 without table or outside the columns.
    int codeColumnKey(int column) const;
    // The key kind of the column named glyphKeyName ("INDEX" is 0); -1 when
    // there is none.
    int glyphKeyKind() const;
    // For every column in order, its key kind when that is 0 or more and not
    // the kind of the column named glyphKey.
    std::vector<int> codeKeyKinds(const char *glyphKey) const;
    std::vector<int> codeKeyKinds() const;
    // Element i of codeKeyKinds(); -1 when i is 0xFFFFFFFF or beyond.
    int codeKeyAt(unsigned i) const;
    // The key kind of the column of that name ("INDEX" 0); -1 without.
    int codeKeyType(const char *name) const;
    // The table's name of a key kind; null without table or for unknown.
    const char *codeKeyName(int keyType) const;
    // The position of the named column among the usable keys; -1 without.
    int codeKeyIndexOf(const char *name) const;

    // ---- Code lists ----
    bool fillUnicodeList(int fid, ZAQCodeGidList *list, int mode);
    bool fillCidList(int fid, ZAQCodeGidList *list, int mode);
    bool fillUvsList(int fid, ZAQCodeGidList *list, int mode);
    // One entry per glyph: code and glyph its identifier; sorted on request.
    bool fillGlyphIdList(int fid, ZAQCodeGidList *list, bool sort);
    // Keeps the entries whose glyph the font has.
    void filterCodeList(int fid, ZAQCodeGidList *list);
};
