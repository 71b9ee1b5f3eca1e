#pragma once
// The font-file node of the maker's outline format. A least form: it reads
// the file's character directory lazily and serves the glyphs' metrics and
// outlines through the font interface from the records it reads with the
// font store; edited outlines stay in memory until a single-glyph save
// writes them into the file. It builds no child nodes yet.

#include <QHash>
#include <QString>
#include <QVector>
#include <map>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"

struct RwsChar;

class QZAQffZAQFont : public QZAQffFile, public QZAQffFont {
    Q_OBJECT
public:
    // flags: 0 as the application opens a font file; 1 read only.
    explicit QZAQffZAQFont(const QString &path, int flags = 0);
    ~QZAQffZAQFont() override;

    // The number of characters in the file's directory (font 0 only).
    int glyphCount(int fid) override;
    // Glyphs are identified by their character numbers.
    ZAQGid glyphId(int cid, int fid) override;
    int glyphIndex(const ZAQGid &id, int fid) override;
    QZAQffPath glyphNodePath(int fid, int cid) override;
    bool parseGlyphNodePath(const char *path, int *fontIndex, int *glyphIndex) override;

    // ---- Metrics, outlines and edits of font 0 (glyph indexes cid)
    // 0xC0, the outline kind of the format and 0x8 (the maker's format).
    int fontFlags(int fid) override;
    // Units per em the body size; ascender the cap height; descender minus
    // the base distance; the box of a sequential font from the descender to
    // 1.2 em above it.
    bool fontMetrics(int fid, double *unitsPerEm, double *xMin, double *yMin, double *xMax,
                     double *yMax, double *ascender, double *descender, double *typoAscender,
                     double *typoDescender, double *winAscent, double *winDescent,
                     int *flags) override;
    bool verticalBounds(int fid, double *yMin, double *unitsPerEm, double *height) override;
    double italicAngle(int fid, bool *ok) override;
    // flags 0x4: the glyph as stored in the file.
    bool glyphMetrics(int fid, int cid, int flags, double *lsb, double *rsb, double *tsb,
                      double *bsb, double *xMin, double *yMin, double *xMax,
                      double *yMax) override;
    QZAQOutline *glyphOutline(int fid, int cid, int xPpem, int yPpem, double xScale,
                              double yScale, int flags) override;
    // The load time; the current version is -1 while the glyph is changed.
    int glyphVersionOriginal(int fid, int cid) override;
    int glyphVersionCurrent(int fid, int cid) override;
    int glyphChanged(int fid, int cid, int increment) override;
    // A copy of the outline's record becomes the glyph's edited record.
    bool setOutline(int fid, int cid, QZAQOutline *outline) override;
    bool revertGlyph(int fid, int cid) override;
    // Writes the glyph's record into the file.
    bool saveGlyph(int fid, int cid) override;
    // The two-letter format tag of the file ("vx", "be", ...); empty when
    // the file could not be read.
    QString formatTag();

public slots:
    // Takes over the current file preferences; nothing to take over yet.
    void updatePrefs();

    // Drops the loaded directory and outlines too.
    void deleteChildNodes() override;

private:
    void load();
    // The glyph's record: the edited one unless stored is set, else the one
    // read from the file (read on first use); null when there is none.
    RwsChar *record(int cid, bool stored);
    bool finishGlyphChange(int status, int fid, int cid);
    void dropRecords();

    bool m_loaded = false;
    QVector<int> m_numbers;  // character numbers in directory order
    QString m_tag;
    double m_body = 15000.0;
    // Header values read with the records.
    bool m_headerRead = false;
    int m_capHeight = 0;
    int m_baseDistance = 0;
    double m_italicAngle = 0;
    std::map<int, RwsChar *> m_stored;  // cid -> record as read from the file
    std::map<int, RwsChar *> m_edited;  // cid -> edited record
    int m_loadTime;
};
