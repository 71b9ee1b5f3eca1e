#pragma once
// The font-file node of the maker's outline format. A least form: it reads
// the file's character directory lazily and, for a digitised font, the
// contours of its characters for display; it builds no child nodes yet.

#include <QHash>
#include <QPainterPath>
#include <QString>
#include <QVector>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"

struct skeleton_font;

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

    // The contours of the character with that number in font units (y up),
    // its advance width in *advance and its font's body size in *body. An
    // empty path when the character has no outline to show.
    QPainterPath glyphPainterPath(int fontIndex, int number, double *advance, double *body);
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

    bool m_loaded = false;
    QVector<int> m_numbers;  // character numbers in directory order
    QString m_tag;
    double m_body = 15000.0;
    skeleton_font *m_outlines = nullptr;  // digitised fonts only, read on first use
    bool m_outlinesRead = false;
};
