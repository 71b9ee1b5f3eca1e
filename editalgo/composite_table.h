// The glyph generator's built-in table of composite glyphs and the glyph
// names of its private codes.
//
// The table is one flat array of entries back to back, in ascending order of
// their target code. An entry: target code, category, sub-category, n, then
// n pairs (component code, position word); component 0 is the base.
// Categories: 1 accented letters (sub-category: 1 Latin, 2 Cyrillic,
// 3 Vietnamese, 4 Greek, 0 any script), 2 fractions, 3 ligatures, 4 inferior
// figures, 6 Roman numerals, 7 small capitals, 8 superior figures,
// 10 accented small capitals, 11 numerators, 12 denominators.
// Position word: bits 0-3 the horizontal placement of components 1 and up,
// 0x10 and 0x20 the first and second upper-case accent shift (category 10:
// the small-caps accent shift), 0x40 the below shift, 0x80 mirror
// horizontally, 0x100 mirror vertically.
// Private codes: 0x30000 + U the small capital of U, 0x32070 + d the
// numerator digit d, 0x32080 + d the denominator digit d.
#pragma once

#include <cstdint>

struct GlyphGenParameter;
class ZAQCodeGidList;

constexpr int kCompositeInfoLength = 7726;
constexpr int kCompositeInfoEntries = 985;
extern const int32_t zaq_composite_info[kCompositeInfoLength];

constexpr int kPrivateGlyphNameCount = 296;
struct PrivateGlyphName {
    int32_t code;
    const char* name;
};
// Ascending by code.
extern const PrivateGlyphName privateGlyphNames[kPrivateGlyphNameCount];

// The kinds bit that enables an entry of category and sub-category (0 for
// categories that no bit enables).
uint32_t compositeKindBits(int32_t category, int32_t subCategory);
// How far a scan moves from position: end - position when fewer than four
// integers are left; 0 when the entry's kind is enabled in p.kinds; else the
// entry's length 4 + 2n.
int compositeEntrySkip(int position, int end, const GlyphGenParameter& p);
// Calls callback with the target and every component code of each entry, in
// table order, without filter; stops when a call returns non-zero (and
// returns that value; 0 after the whole table).
typedef int (*CompositeCodeFunc)(void* context, int code);
int forEachCompositeCode(void* context, CompositeCodeFunc callback);
// The glyph name of a private code, or null.
const char* privateGlyphName(int32_t code);

// Every code that the table names, once, ascending (numbers of 4 bytes as
// codes and glyphs, marked as encoding codes).
void buildCompositeCodeList(ZAQCodeGidList& list);
// The private glyph names as codes, their private codes as glyph numbers,
// sorted by name without duplicates.
void buildSmallCapsCodeList(ZAQCodeGidList& list);
