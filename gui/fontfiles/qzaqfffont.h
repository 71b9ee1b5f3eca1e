#pragma once
// The font interface of a font-file node: the format-independent view of the
// fonts inside one file. Every font-file class derives from QZAQffFile first
// and from this interface second. A least form: the base answers of the
// operations that the node tree and the generator window read, the code-table
// accessors, and (until the character object draws glyphs) the contours of a
// glyph as a painter path for the text view.

#include <QPainterPath>
#include <QString>
#include <vector>

struct ChaTable;
class QZAQffNode;

class QZAQffFont {
public:
    virtual ~QZAQffFont();

    // The interface of a node that is itself a font-file object of a font
    // type (file type 5 to 15, 17 or 24); null otherwise.
    static QZAQffFont *fontOf(QZAQffNode *node);

    // Number of fonts in the file; -1: the file addresses its one font as 0.
    virtual int fontCount();
    // Number of glyphs of font fid; 0 in the base.
    virtual int glyphCount(int fid);
    // The name of the code-table column that holds the glyph identifiers.
    virtual const char *glyphKeyName() const;
    // The code table attached to the font file; null in the base.
    virtual const ChaTable *codeTable() const;
    // The font and glyph index that a glyph node path names; both -1 and
    // false when the path names no glyph.
    virtual bool parseGlyphNodePath(const char *path, int *fid, int *cid);
    // The number of a glyph; -1 when there is none.
    virtual int glyphNumber(int glyphIndex, int fontIndex);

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

    // Least form of the glyph outline: the contours of the glyph with the
    // character number in font units (y up), its advance width in *advance
    // and its font's body size in *body. An empty path when the glyph has
    // no outline to show.
    virtual QPainterPath glyphPainterPath(int fontIndex, int number, double *advance,
                                          double *body);
};
