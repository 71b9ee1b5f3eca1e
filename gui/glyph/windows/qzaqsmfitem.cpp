/*
 * Joins one cursor over the program's SMF data with one mapping, so the box reported to the scene
 * and the picture drawn come from the same two objects. Changes to the cursor run between
 * beginEdit and endEdit, and a refused edit leaves it as it was.
 */
#include "gui/glyph/windows/qzaqsmfitem.h"

QZAQSmfItem::QZAQSmfItem(QGraphicsItem *parent, QGraphicsScene *scene)
    : QZAQGraphicsEditorItem(parent, scene)
{
    m_mapping.setScale(1.0, -1.0);
}

QZAQSmfItem::~QZAQSmfItem() = default;

bool QZAQSmfItem::setGlyph(int glyph)
{
    if (!beginEdit())
        return false;
    m_cursor.setGlyph(QZAQSmfData::instance(), glyph);
    return endEdit();
}

bool QZAQSmfItem::stepElement(bool backwards, bool apply)
{
    // The trial step moves nothing, so no edit bracket is opened for a step that cannot be made.
    const bool possible = m_cursor.step(backwards, false);
    if (apply && possible && beginEdit()) {
        const bool further = m_cursor.step(backwards, true);
        endEdit();
        return further;
    }
    return possible;
}

bool QZAQSmfItem::currentElement(int *element, const char **name, bool *canBack,
                                 bool *canForward) const
{
    return m_cursor.info(element, name, canBack, canForward);
}

QRectF QZAQSmfItem::boundingRect() const
{
    return smfCharDeviceRect(m_cursor.character(), m_mapping);
}

void QZAQSmfItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    m_cursor.draw(painter, m_mapping);
}
