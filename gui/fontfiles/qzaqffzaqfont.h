#pragma once
// The font-file node of the maker's outline formats: the sequential fonts
// "be", "vx" (".vdx"), "qq" and "sc" and the block fonts "ib", "ii" and "iq".
// It opens the file as a glyph repository, shows the font header, the block
// records and every character field as nodes, serves the font interface for
// its one font (index 0), autosaves, saves and saves copies.

#include <QByteArray>
#include <QString>
#include <ctime>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"

struct UGL;
struct ChaTable;
class QZAQUndoStack;
class QZAQffZAQFontMainNode;
class QZAQffZAQFontCharList;

class QZAQffZAQFont : public QZAQffFile, public QZAQffFont {
    Q_OBJECT
public:
    // accessRights: 0 takes the rights from the file system; 1 read only.
    explicit QZAQffZAQFont(const QString &path, int accessRights = 0);
    ~QZAQffZAQFont() override;

    // ---- Node operations ----
    bool importFile(const QString &path, const char *format) override;
    bool exportFile(const QString &path, const char *format) override;
    void createChildNodes() override;
    bool storeChildNodes() override;
    void deleteChildNodes() override;
    void markChanged(const char *path) override;

    // ---- Own operations ----
    int openRepository();
    int saveRepository();
    bool saveCopy(const QString &path);
    void freeRepository();
    QByteArray formatRootName() const;
    bool autosaveIfPending();
    UGL *repository() const { return m_pugl; }

    static QZAQffZAQFont *fontOf(const QZAQffNode *node);
    static QZAQffZAQFontMainNode *mainNodeOf(const QZAQffNode *node);
    static QZAQffZAQFontCharList *characterListOf(const QZAQffNode *node);
    static bool isZaqFontFile(QZAQffNode *node);
    static bool isZaqFontFile(const QZAQffXNode &handle);

    // ---- Font interface (font index 0) ----
    int glyphCount(int fid) override;
    int fontFlags(int fid) override;
    ZAQGid notdefGlyph(int fid) override;
    ZAQGid freeGlyphId(int fid, const ZAQGid &id) override;
    double xHeight(int fid, bool *ok) override;
    double capHeight(int fid, bool *ok) override;
    double italicAngle(int fid, bool *ok) override;
    bool fontMetrics(int fid, double *unitsPerEm, double *xMin, double *yMin, double *xMax,
                     double *yMax, double *ascender, double *descender, double *typoAscender,
                     double *typoDescender, double *winAscent, double *winDescent,
                     int *flags) override;
    bool verticalBounds(int fid, double *yMin, double *unitsPerEm, double *height) override;
    QZAQffXNode glyphListNode(int fid) override;
    const char *glyphKeyName() const override;
    const ChaTable *codeTable() const override;
    bool setFontFlags(int fid, int flags, bool notify) override;
    bool newGlyph(int fid, const ZAQGid &id) override;
    bool addMissingGlyphs(int fid, ZAQCodeGidList *codes, double advanceWidth) override;
    bool importCodeTable(const QString &path) override;
    void removeCodeTable() override;
    int glyphIndex(const ZAQGid &id, int fid) override;
    ZAQGid glyphId(int cid, int fid) override;
    QString glyphIdSuffix(const ZAQGid &id, int fid) override;
    ZAQGid codeTableGlyphId(const QString &psName, int fid) override;
    QZAQffPath glyphNodePath(int fid, int cid) override;
    bool parseGlyphNodePath(const char *path, int *fid, int *cid) override;
    bool glyphMetrics(int fid, int cid, int flags, double *lsb, double *rsb, double *tsb,
                      double *bsb, double *xMin, double *yMin, double *xMax,
                      double *yMax) override;
    QZAQOutline *glyphOutline(int fid, int cid, int xPpem, int yPpem, double xScale,
                              double yScale, int flags) override;
    QZAQImage *glyphImage(int fid, int cid, int xPpem, int yPpem, int flags) override;
    QZAQffNode *glyphPointListNode(int fid, int cid) override;
    int glyphVersionOriginal(int fid, int cid) override;
    int glyphVersionCurrent(int fid, int cid) override;
    int glyphChanged(int fid, int cid, int increment) override;
    bool setOutline(int fid, int cid, QZAQOutline *outline) override;
    bool setImage(int fid, int cid, QZAQImage *image) override;
    bool setGlyphId(int fid, int cid, const ZAQGid &id) override;
    bool revertGlyph(int fid, int cid) override;
    bool saveGlyph(int fid, int cid) override;
    QString encodingName(int fid, int keyIndex) override;
    QString codeKeyLabel(int fid, int keyIndex) override;
    ZAQGid clipboardGlyphId(const QZAQClipboard *clipboard) override;
    QZAQUndoStack *undoStack(int fid) override;
    QZAQUndoStack *redoStack(int fid) override;

    // The glyph-changing operations: the list's nodes are rebuilt from the
    // changed data, and a successful change is announced.
    bool prepareGlyphChange(int fid, int cid);
    bool finishGlyphChange(int status, int fid, int cid);

public slots:
    bool autosave();
    void updatePrefs();

private:
    // Runs fn on the glyph's record of mode 1 (edited or converted) or 3
    // (as stored in the file), with the load message of the operation.
    template <class Fn>
    bool withGlyphRecord(int cid, int flags, const char *what, Fn fn);

    ChaTable *m_codeTable = nullptr;
    UGL *m_pugl = nullptr;
    time_t m_loadTime = 0;
    int m_idFlags = 0;
    QZAQUndoStack *m_undo = nullptr;
    QZAQUndoStack *m_redo = nullptr;
};
