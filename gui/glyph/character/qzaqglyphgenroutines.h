#pragma once
// What the glyph generator asks of a font and a character for one category
// of generated glyphs: the metrics set-up, the shift and scale of figures
// and small capitals, whether a glyph is there to be generated or kept, the
// height of a reference letter and the codes of a set of glyphs.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <QTransform>
#include <set>

class QZAQffCharacter;
class QZAQffFont;
struct BatchMetricsParameter;
struct GlyphGenParameter;

// Category 2 (fractions) with the monospaced-fractions layout bit, or 6
// (Roman numerals) with the monospaced-numerals bit: mode 4 (centre in the
// total width) with that category's total width; true. Otherwise false,
// the record unchanged.
bool setBatchMetricsForCategory(BatchMetricsParameter &metrics, const GlyphGenParameter &param,
                                int category);

// The generator's transform of a category, in glyph units: 4 (inferior
// figures) and 12 (denominators) scale by the category's factors about the
// device origin of the character's mapping, then move up by the category's
// y shift; 7 (small capitals) only scales. These set mode to 32 (the whole
// outline by contours) and return true. Other categories, a missing
// character or a mapping that cannot be inverted return false with out and
// mode unchanged.
bool categoryTransform(QTransform &out, int &mode, const QZAQffCharacter *character,
                       const GlyphGenParameter &param, int category);

// 0x1 the font has the glyph; then 0x2 no selection is given or the glyph
// is in it; then 0x4 checkContent is false, or the glyph's outline (at
// scale 1) cannot be loaded or has points. A later bit is never set without
// the earlier ones; 0 without font.
int glyphStatusFlags(QZAQffFont *font, int fontIndex, const ZAQGid &id, bool checkContent,
                     const std::set<ZAQGid> *selection);

// The maximum y of the glyph that code maps to in codes (a list sorted by
// code), in font units. ok (may be null) is false and the result 0 when
// there is no font, the code is not in the list or its glyph not in the
// font; otherwise ok is the success of the metrics query (0 when it
// fails).
double letterTop(QZAQffFont *font, int fontIndex, const ZAQCodeGidList &codes,
                 const UclCode &code, bool *ok);

// result becomes one entry per glyph of the set, in set order: the glyph,
// with the smallest code that source gives it (none when it gives none),
// marked valid. The names of the source's codes stay in result's own
// string table where the source owns them. A list that cannot be sized is
// left empty. Returns result.
ZAQCodeGidList &buildGlyphCodeList(ZAQCodeGidList &result, const std::set<ZAQGid> &glyphs,
                                   const ZAQCodeGidList &source);
