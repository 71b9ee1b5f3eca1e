#pragma once
// The font interface of a font-file node. A least form: it answers the
// questions the generator window asks (code table, glyph node paths, glyph
// numbers) and hands the contours of a glyph to the text view as a painter
// path, until the font-file classes and the character object draw glyphs.

#include <QPainterPath>
#include <QString>

class QZAQffNode;

class QZAQffFont {
public:
    virtual ~QZAQffFont();

    // The font interface of a node that is a font file; null otherwise.
    static QZAQffFont *fontOf(QZAQffNode *node);

    // The name of the code table attached to the font; null when none.
    virtual const char *codeTableName() const;
    // Number of fonts in the file; -1 for kinds without collections.
    virtual int fontCount() const;
    // The font and glyph index that a glyph node path names; both stay -1
    // when the path names no glyph.
    virtual void parseGlyphNodePath(const char *path, int *fontIndex, int *glyphIndex);
    // The number of a glyph; -1 when there is none.
    virtual int glyphNumber(int glyphIndex, int fontIndex);

    // Least form of the glyph outline: the contours of the glyph with the
    // character number in font units (y up), its advance width in *advance
    // and its font's body size in *body. An empty path when the glyph has
    // no outline to show.
    virtual QPainterPath glyphPainterPath(int fontIndex, int number, double *advance,
                                          double *body);
};
