#pragma once
// The point about which the transform functions scale and rotate a
// character.

#include <QPointF>

class QZAQffCharacter;

// The reference point in device coordinates: kind 0 the glyph origin on
// the baseline (device x of the origin, y 0), 1 the centre of the em square,
// 2 the centre of the selection (a lone point widens to the next selection
// mode), 3 the given point; (0, 0) for any other kind and without character.
QPointF transformReferencePoint(int kind, QZAQffCharacter *character, const QPointF &given);
