/*
 * Tracks the area an item covers while its shape is edited. beginEdit records the current bounds,
 * continueEdit records them again after each step, and endEdit repaints the old and new areas
 * together. Unmatched calls are reported but still carried out. While updates are suspended, only
 * the open flag changes.
 */
#include "gui/glyph/windows/qzaqgraphicseditoritem.h"

#include <QGraphicsScene>
#include <QObject>

#include "gui/nodetree/qzaqmessagesink.h"

QZAQGraphicsEditorItem::QZAQGraphicsEditorItem(QGraphicsItem *parent, QGraphicsScene *scene)
    : QGraphicsItem(parent)
{
    // A child item enters the scene through its parent, so scene is ignored when a parent is
    // given.
    if (!parent && scene)
        scene->addItem(this);
}

QZAQGraphicsEditorItem::~QZAQGraphicsEditorItem() = default;

bool QZAQGraphicsEditorItem::beginEdit()
{
    if (isEditing())
        QZAQMessageSink::message(
            QObject::tr("[ERROR] Begin edit item that is being edited already."), true);
    // The bounds are taken before the caller changes the shape; afterwards the old area could not
    // be found.
    if (!updatesSuspended()) {
        m_savedRect = boundingRect();
        prepareGeometryChange();
    }
    m_editFlags |= kOpen;
    return true;
}

void QZAQGraphicsEditorItem::continueEdit()
{
    if (!isEditing())
        QZAQMessageSink::message(
            QObject::tr("[ERROR] Continue edit item without matching begin edit item."), true);
    if (!updatesSuspended())
        updateGeometry(false);
}

bool QZAQGraphicsEditorItem::endEdit()
{
    if (!isEditing())
        QZAQMessageSink::message(
            QObject::tr("[ERROR] End edit item without matching begin edit item."), true);
    if (!updatesSuspended())
        updateGeometry(true);
    else
        m_editFlags &= ~kOpen;
    return true;
}

void QZAQGraphicsEditorItem::updateGeometry(bool final)
{
    // Joins old and new areas: saved (0, 0, 10, 10) and current (5, 0, 10, 10) give (0, 0, 15,
    // 10). If the item has become empty, the saved area alone is used.
    QRectF r = boundingRect();
    if (!r.isValid())
        r = m_savedRect;
    else if (m_savedRect.isValid())
        r = r.united(m_savedRect);
    if (final) {
        m_editFlags &= ~kOpen;
        if (QGraphicsScene *s = scene())
            s->update(mapRectToScene(r));
        // Emptied so that the next edit does not repaint an area from this one.
        m_savedRect = QRectF();
    } else {
        // The present bounds become the old area of the next step, announced to the scene before
        // the shape changes again.
        m_savedRect = boundingRect();
        prepareGeometryChange();
    }
}

void QZAQGraphicsEditorItem::setUpdatesSuspended(bool suspended)
{
    if (suspended)
        m_editFlags |= kSuspended;
    else
        m_editFlags &= ~kSuspended;
}
