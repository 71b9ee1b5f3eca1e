/*
 * Picks the fixed point for scaling or rotating by kind, asking the character for its mapping, em
 * rectangle or selection. Without a character even the given point is ignored.
 */
#include "gui/glyph/character/qzaqtransformreference.h"

#include "gui/glyph/character/qzaqffcharacter.h"

QPointF transformReferencePoint(int kind, QZAQffCharacter *character, const QPointF &given)
{
    if (!character)
        return QPointF(0, 0);
    switch (kind) {
    case 0: {
        double x = 0;
        character->mapping().mapToDevice(character->originX(), 0, &x, nullptr);
        return QPointF(x, 0);
    }
    case 1:
        return character->deviceEmRect().center();
    case 2:
        return character->selectionDeviceRect(true).center();
    case 3:
        return given;
    default:
        return QPointF(0, 0);
    }
}
