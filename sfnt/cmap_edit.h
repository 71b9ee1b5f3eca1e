// The editing form of the 'cmap' table: a list of subtables, each holding
// its mappings as a plain list of (code, variation selector, glyph) entries
// whatever its format, written back in its format from that list.
//
// Formats 0, 2, 4, 6, 12 and 14 are turned into entries (cmap_formats.h);
// every other format keeps its body bytes in rawData and is written back
// unchanged. A Unicode variation sequences subtable (format 14) is kept in
// step with the Unicode subtable that supplies its default sequences: after
// decoding every sequence holds a real glyph, and writing marks as default
// every sequence whose glyph equals that subtable's glyph for the code.
// Writing never changes the form: normalising and default marking work on
// copies.
#pragma once

#include <cstdint>

#include "fontstore/fontstore.h"

struct SfntCmapSubtable;

struct SfntCmapEditSubtable {
    uint16_t platformID;
    uint16_t encodingID;
    int16_t format;
    uint32_t language;  // the 16-bit field of formats 0 to 6, widened
    uint32_t length;    // subtable length as read, header included
    void* rawData;      // formats without entries: the body bytes after the header; else null
    SfntCmapCodeList codes;
    uint32_t rawSize;   // bytes held in rawData
};

struct SfntCmapEdit {
    int16_t version;
    uint16_t numTables;
    // Entries whose glyph is at or above it are left out when a subtable is
    // written; 0xFFFFFFFF (no limit) after decoding.
    uint32_t glyphLimit;
    SfntCmapEditSubtable* subtables;
};

// ---- The table ----
// Decodes `length` table bytes. 0; the reader's error status; 7002; or
// TT_CMAP_MAXGID_WARNING (8001) when mappings to glyphs above 65534 were left
// out (the form is complete otherwise). On an error *edit is null.
int SfntExtIntCmapEdit(const uint8_t* data, SfntCmapEdit** edit, uint32_t length);
// Encodes the form into a new block (zero-padded to a multiple of 4) and its
// unpadded length. 0, 7002, 7006, or the status of a subtable's encoding.
int SfntIntExtCmapEdit(const SfntCmapEdit* edit, uint8_t** data, uint32_t* length);
void SfntFreeCmapEdit(SfntCmapEdit** edit);
// Frees the entry lists, raw bodies and the subtable array; numTables 0.
void SfntCmapEditClear(SfntCmapEdit* edit);

// ---- Subtables ----
// The body of subtable `index` as it will be written; with a null body
// pointer only its length. 0; 7006 (no form, no subtables, index beyond
// them, or a raw subtable shorter than its format's least length); 7002; or
// a builder's status.
int SfntCmapEncodeSubtable(const SfntCmapEdit* edit, uint32_t index, void** body,
                           uint32_t* bodyLength);
// The byte length of subtable `index` as it would be written, header
// included; 7006 without a length pointer.
int SfntCmapSubtblLength(const SfntCmapEdit* edit, uint32_t index, uint32_t* length);
// Prepares count entries in place for a format (count is updated): codes cut
// to the format's width (8 bits for format 0, 16 for 2, 4 and 6, 24 for 14
// with the selectors), sorted with SfntCmapEntryCompare; then the first entry
// of each code (of each code and selector in format 14) is kept, and dropped
// when its glyph is 0 or at or above the limit (in format 14: at or above
// the limit and not 0xFFFF). Format 0 limits the glyphs to 255.
void SfntCmapNormalizeList(SfntCmapCodeEntry* entries, uint32_t* count, uint32_t glyphLimit,
                           int format);
// The entries of a subtable of the reader's table, glyph 0 included; format
// 2 sorted, the others in the order the format gives. 7022 for a format
// without entries; on an error the list is empty.
int SfntCmapListFromSubtable(const SfntCmapSubtable* subtable, SfntCmapCodeList* list);
// dst becomes a copy of src (capacity = count); dst's old entries are not
// freed. 0 or 7002; a null or empty src gives an empty list.
int SfntCmapCopyList(SfntCmapCodeList* dst, const SfntCmapCodeList* src);
void ttcmapUvsFreeCodeGidList(SfntCmapCodeList* list);

// ---- Finding subtables (an index, or -1) ----
int SfntCmapFindUcs4(const SfntCmapEdit* edit);        // (3, 10, format 12)
int SfntCmapFindUvs(const SfntCmapEdit* edit);         // (0, 5, format 14)
int SfntCmapFindWinUnicode(const SfntCmapEdit* edit);  // the best 16-bit one
int SfntCmapFindUnicode(const SfntCmapEdit* edit);
// The Unicode subtable of format 4 or 12 that supplies the defaults of the
// format-14 subtable `index`.
int SfntCmapUvsPartner(const SfntCmapEdit* edit, uint32_t index);

// ---- Smaller operations ----
// Platform 0 with encoding 0 to 4, or platform 3 with encoding 1 or 10.
int SfntCmapIsUnicodeEncoding(uint32_t platformID, uint32_t encodingID);
int SfntCmapIsUnicode(const SfntCmapEdit* edit, uint32_t index);
// The glyph of the first entry with the code, or 0.
uint32_t SfntCmapGlyphOfCode(const SfntCmapEdit* edit, uint32_t index, uint32_t code);
// glyphs[i] < 0 with codes[i] != 0 becomes the glyph of the code in the
// subtable of SfntCmapFindUnicode.
void SfntCmapFillGlyphIds(const SfntCmapEdit* edit, const uint32_t* codes, int32_t* glyphs,
                          uint32_t n);

// ---- Orders (qsort comparators of SfntCmapCodeEntry / SfntCmapEditSubtable) ----
// Code, selector, glyph ascending.
int SfntCmapEntryCompare(const void* a, const void* b);
// Selector; within it real glyphs before defaults (0xFFFF); then code and glyph.
int SfntCmapUvsOrder(const void* a, const void* b);
// platformID, encodingID, language.
int SfntCmapEditCompare(const void* a, const void* b);

// ---- Entry finders: the index of the first match, or -1 ----
int64_t SfntCmapFindCode(uint32_t code, uint32_t count, const SfntCmapCodeEntry* entries);
int64_t SfntCmapFindSelector(uint32_t selector, uint32_t count, const SfntCmapCodeEntry* entries);
int64_t SfntCmapFindCodeSelector(uint32_t code, uint32_t selector, uint32_t count,
                                 const SfntCmapCodeEntry* entries);
int64_t SfntCmapFindCodeGlyph(uint32_t code, uint32_t glyph, uint32_t count,
                              const SfntCmapCodeEntry* entries);
int64_t SfntCmapFindSelectorGlyph(uint32_t selector, uint32_t glyph, uint32_t count,
                                  const SfntCmapCodeEntry* entries);
int64_t SfntCmapFindEntry(uint32_t code, uint32_t selector, uint32_t glyph, uint32_t count,
                          const SfntCmapCodeEntry* entries);
// From index start on; -1 for a start of -1 or beyond the end.
int64_t SfntCmapFindGlyphFrom(uint32_t glyph, uint32_t count, const SfntCmapCodeEntry* entries,
                              int64_t start);
// Bisection in a list sorted by code, then back to the first entry of the code.
int64_t SfntCmapSearchCode(uint32_t code, uint32_t count, const SfntCmapCodeEntry* entries);
