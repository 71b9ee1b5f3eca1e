#pragma once
// Glyph lists dropped from the font views: the first URL of the drop is a
// glyph-list text (font file path, "#", font index and the glyph
// identifiers) of a font file that is open in the program.

class QDropEvent;
class QZAQffCharset;

// Whether the drop holds such a list with at least one glyph.
bool acceptsGlyphDrop(const QDropEvent *event);
// The set is emptied, then shows the dropped glyphs of that font (filter
// text: the identifiers, numbers in decimal, separated by commas); whether
// it then has entries.
bool dropGlyphListOnCharset(QZAQffCharset &charset, const QDropEvent *event);
