#pragma once
// The font-file class of KA element files (".ka", file type 12). A KA file
// lists, per character, the elements it is composed of: each element named
// by a classification and a version and placed at a position. The element
// shapes are the glyphs of a linked element font of the block format "ii",
// where the element (c, v) is the glyph numbered c * 65536 + v.
//
// The class reads and writes the KA text file, keeps a baseline copy of the
// characters to tell changed ones, hangs the nodes "/KA/CharacterList" below
// itself, and serves the font interface (one font, index 0): a character is
// one composed outline with a component list per element, and an outline
// whose components were moved in the glyph editor goes back into the
// element positions. Without an element font every element is a single
// start point at its position and the font values are fixed defaults.

// The KA records come from the font store, which the users of this header
// include before Qt (Qt defines "slots" as a macro).
#include <QString>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/fontfiles/qzaqfffontinfo.h"
#include "gui/nodetree/zaqselection.h"

struct KaFile;
struct KaChar;
struct ChaTable;
class QZAQffKAFontMainNode;

class QZAQffKAFont : public QZAQffFile, public QZAQffFont {
    Q_OBJECT
public:
    // Reads the file; one that cannot be read leaves no KA data (after its
    // message) and the file type unset.
    explicit QZAQffKAFont(const QString &path, int accessRights = 0);
    ~QZAQffKAFont() override;

    // ---- Node operations ----
    bool importFile(const QString &path, const char *format) override;
    void createChildNodes() override;
    // Saves to the file's own path (written beside it, then renamed over it).
    bool storeChildNodes() override;
    void deleteChildNodes() override;
    void markChanged(const char *path) override;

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
    bool importCodeTable(const QString &path) override;
    void removeCodeTable() override;
    int glyphIndex(const ZAQGid &id, int fid) override;
    ZAQGid glyphId(int cid, int fid) override;
    QString glyphIdSuffix(const ZAQGid &id, int fid) override;
    ZAQGid codeTableGlyphId(const QString &text, int fid) override;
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
    QString encodingName(int fid, int keyIndex) override;
    QString codeKeyLabel(int fid, int keyIndex) override;

    // ---- The element font ----
    const QZAQffFontInfo &iiFontInfo() const { return m_iiFont; }
    // Links the element font (null drops it); its glyph numbers then show
    // as high and low 16 bits. Returns whether the link changed.
    bool setIIFont(QZAQffNode *fileNode);

    // ---- Queries ----
    KaFile *kaFile() const { return m_ka; }
    bool isCharIndex(int cid) const;
    bool isCharUnchanged(int cid) const;
    // The baseline character with the number of character cid; -1 when none.
    int baselineCharIndex(int cid) const;
    // The keys of all elements of the file (recounted when stale).
    const zaqselection<unsigned int> &elementStatistics();
    // The numbers of the characters that use the element (version 0: any
    // version of the classification); their count.
    uint64_t charsUsingElement(int classification, int version, zaqselection<unsigned int> &out);
    // A new outline without points in the font's outline format.
    QZAQOutline *emptyOutline(int fid, int number);
    // Writes the KA data to path (beside it first, then renamed); false with
    // the writer's message on failure.
    bool writeTo(const QString &path);

    // ---- Finding the class ----
    static bool isKAFormat(const QZAQffNode *node);
    static bool isKAFormat(const QZAQffXNode &handle);
    static QZAQffKAFont *kaFontOf(const QZAQffNode *node);
    static QZAQffKAFontMainNode *kaMainNodeOf(const QZAQffNode *node);

public slots:
    bool autosave();
    void updatePrefs();
    void tellIIFontReplaced();
    void tellIIFontChanged();

private:
    int takeBaseline(bool first);
    void countElements();
    void computeFontBoundingBox();
    // The element font's interface; null without one.
    QZAQffFont *iiFont() const;
    // Rebuilds the nodes from the records and notes the change of cid.
    void charChanged(int fid, int cid);

    ChaTable *m_codeTable = nullptr;
    KaFile *m_ka = nullptr;
    QZAQffFontInfo m_iiFont;
    unsigned m_glyphIdModeBits = 0;
    KaFile *m_baseline = nullptr;  // an embedded record (count, chars), owned
    zaqselection<unsigned int> m_elementStats;
    bool m_elementStatsValid = false;
    double m_fontBox[4] = {0, 0, 0, 0};
    bool m_fontBoxValid = false;
};
