#pragma once
// What the character comparison draws around two compared glyphs: the
// colour that tells whether their contours correspond, and the horizontal
// layout of one compared glyph in its cell.

#include <QColor>

class QZAQffCharacter;

// Black unless both characters exist, are two and have outlines; then green
// when every contour of a has a compatible contour in b, else red. Frees the
// point marks of a's record afterwards.
QColor compatibilityColor(QZAQffCharacter *a, QZAQffCharacter *b);

// The horizontal layout of one of count compared characters: with
// f = 1.2 for more than two (else 3.6 / count) and w = 120 f, width becomes
// the greater of w and the device width spanned by origin, advance and the
// outline's extent plus 24; u moves left by the device offset of the
// mapping less half the excess of width over w, v moves right by that half
// plus half of 120 - width. A count below 1 counts as 1; nothing without
// character.
void compareCellLayout(const QZAQffCharacter *character, int count, double &u, double &v,
                       double &width);
