#pragma once
// The graphics item that draws the SMF character of one glyph, its current
// element in red, in SMF coordinates mapped with y up.

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqsmfdata.h"
#include "gui/glyph/windows/qzaqgraphicseditoritem.h"

class QZAQSmfItem : public QZAQGraphicsEditorItem {
public:
    explicit QZAQSmfItem(QGraphicsItem *parent = nullptr, QGraphicsScene *scene = nullptr);
    ~QZAQSmfItem() override;

    // Shows the SMF character of a glyph of the program's SMF data (-1:
    // nothing) inside an edit bracket; false when the edit was refused.
    bool setGlyph(int glyph);
    // Whether a step to the next (previous) element is possible; with
    // apply, makes it and tells whether a further step is possible.
    bool stepElement(bool backwards, bool apply);
    // The current element's identifier and name, and whether a step back
    // and forward is possible; false (and -1, null, false, false) without.
    bool currentElement(int *element, const char **name, bool *canBack, bool *canForward) const;

    QZAQCharMapping &mapping() { return m_mapping; }
    const QZAQSmfCursor &cursor() const { return m_cursor; }

    // The union of the element boxes in device coordinates, one unit
    // larger; (0, 0, 0, 0) for boxes without width or height.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

private:
    QZAQSmfCursor m_cursor;
    QZAQCharMapping m_mapping;
};
