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

class QZAQffNode;
class QZAQffCharacter;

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
