// The code-to-glyph list of a cmap subtable, as the cmap readers fill it, and
// the widths of codes, variation selectors and glyph numbers per cmap
// format. Plain records below the sfnt library, so that the code lists of
// the font store can be built from them.
#pragma once

#include <cstdint>

struct SfntCmapCodeEntry {
    uint32_t code;      // character code
    uint32_t selector;  // variation selector (format 14); 0xE0100 in the other formats
    uint16_t glyph;     // glyph index
};

struct SfntCmapCodeList {
    uint32_t count;
    uint32_t capacity;
    SfntCmapCodeEntry* entries;
};

// The selector of entries decoded from formats other than 14.
constexpr uint32_t kSfntCmapNoSelector = 0xE0100;

// The width of a code in bytes: 1 for format 0; 2 for formats 2, 4 and 6;
// 3 for format 14; 4 for the others.
uint32_t SfntCmapFormatKind(int format);
// The width of a variation selector: 3 for format 14, else 0.
uint32_t SfntCmapUvsKind(int format);
// The width of a glyph number: 1 for format 0, else 2.
uint32_t SfntCmapGlyphKind(int format);
