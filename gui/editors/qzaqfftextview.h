#pragma once
// The text view: rows of glyph items, each a glyph of a font file at a size
// with show flags and a colour. A least form: each item is a character
// object drawn side by side on a baseline, until the text layout places
// the items.

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QVector>
#include <memory>
#include <vector>

class QZAQffNode;
class QZAQffCharacter;
class QZAQffFont;
class ZAQGid;
class ZAQCodeGidList;
class StrSidHolder;

class QZAQffTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit QZAQffTextView(QWidget *parent = nullptr);
    ~QZAQffTextView() override;

    // Makes the row hold count items; new items are empty.
    void resize(int row, int count);
    // Suspends the view's updates until endUpdate; always true.
    bool beginUpdate();
    // Shows the glyph of the file as that item.
    void setItem(int row, int item, QZAQffNode *file, int fontIndex, int glyph, double sizeX,
                 double sizeY, double, double, double, double, int showFlags,
                 const QColor &colour, int);
    // Ends the suspension and redraws.
    void endUpdate();

    // The glyphs of a text typed by the user, one per character or glyph-name
    // escape (QZAQ::nextTextToken with escapeMode). Characters go through
    // unicodes, escapes through glyphOfName; what maps to nothing becomes
    // defaultGlyph with a warning, or is left out when that is none. With
    // toCid the result holds the CIDs that cids pairs with the glyphs (0 for a
    // glyph without CID; an escape is read as a CID name); otherwise with a
    // SID table (and for characters a font) the glyph names' SIDs in it.
    static std::vector<ZAQGid> textGlyphs(const QString &text, const ZAQCodeGidList &unicodes,
                                          const ZAQCodeGidList &cids,
                                          const ZAQGid &defaultGlyph, QZAQffFont *font,
                                          int fontIndex, StrSidHolder *sids, bool toCid,
                                          int escapeMode);
    // The glyph of a name: the font's code table ("PSName"), then "uniXXXX"
    // through unicodes, "CIDn" through cids and "GIDn" when the font holds
    // that glyph; none when nothing matches.
    static ZAQGid glyphOfName(const QString &name, QZAQffFont *font, int fontIndex,
                              const ZAQCodeGidList &unicodes, const ZAQCodeGidList &cids);

    int rowCount() const { return m_rows.size(); }
    int itemCount(int row) const;
    // The glyph of an item; -1 for an empty item or one outside the rows.
    int itemGlyph(int row, int item) const;

    struct Item {
        QPointer<QZAQffNode> file;
        int fontIndex = -1;
        int glyph = -1;
        double sizeX = 0.0;
        double sizeY = 0.0;
        int showFlags = 0;
        QColor colour;
        // The glyph as drawn; made on the first paint of the item.
        std::shared_ptr<QZAQffCharacter> character;
    };
    // The character of an item (null before its first paint).
    QZAQffCharacter *itemCharacter(int row, int item) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<QVector<Item>> m_rows;
    int m_suspended = 0;
};
