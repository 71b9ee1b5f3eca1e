/*
 * Joins a character object to a graphics scene. Each setter brackets the character's own setter
 * between prepareGeometryChange and update, so the scene drops the old bounds and repaints with
 * the new ones. The scene then asks boundingRect for the area and calls paint, which hands over to
 * the character's draw.
 */
#include "gui/glyph/windows/qzaqffcharacteritem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

QZAQffCharacterItem::QZAQffCharacterItem(QGraphicsItem *parent) : QGraphicsItem(parent) {}

QZAQffCharacterItem::~QZAQffCharacterItem() = default;

QRectF QZAQffCharacterItem::boundingRect() const
{
    return deviceBox();
}

void QZAQffCharacterItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *,
                                QWidget *widget)
{
    // A paint without a widget, such as rendering the scene to an image, uses a default palette.
    draw(painter, widget ? widget->palette() : QPalette(), nullptr);
}

// Each change of the glyph may change the item's bounds.
void QZAQffCharacterItem::setFontInfo(QZAQffNode *file, unsigned fontIndex)
{
    // Must come before the change: the scene still needs the old bounds to repaint the area being
    // left and to keep its item index right.
    prepareGeometryChange();
    QZAQffCharacter::setFontInfo(file, fontIndex);
    update();
}

void QZAQffCharacterItem::setGid(int number)
{
    prepareGeometryChange();
    QZAQffCharacter::setGid(number);
    update();
}

void QZAQffCharacterItem::setCharInfo(const ZAQGid &id)
{
    prepareGeometryChange();
    QZAQffCharacter::setCharInfo(id);
    update();
}

void QZAQffCharacterItem::setImage(QZAQImage *image)
{
    prepareGeometryChange();
    QZAQffCharacter::setImage(image);
    update();
}

void QZAQffCharacterItem::setOutline(QZAQOutline *outline)
{
    prepareGeometryChange();
    QZAQffCharacter::setOutline(outline);
    update();
}

bool QZAQffCharacterItem::assignImage(QZAQImage *image)
{
    prepareGeometryChange();
    // The result is held back so that the repaint is requested whether or not the assignment
    // succeeded.
    const bool ok = QZAQffCharacter::assignImage(image);
    update();
    return ok;
}

bool QZAQffCharacterItem::assignOutline(QZAQOutline *outline)
{
    prepareGeometryChange();
    const bool ok = QZAQffCharacter::assignOutline(outline);
    update();
    return ok;
}
