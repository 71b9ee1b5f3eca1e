// The cmap subtable formats 0, 2, 4, 6, 12 and 14 in both directions: the
// mappings of a subtable body as the checked reader holds it (cmap_table.h)
// are reported one by one as (code, selector, glyph), and a body is built
// from a list of such entries.
//
// Every format but 14 reports the selector 0xE0100. Format 14 reports its
// default variation sequences with the glyph 0xFFFF. The builders expect the
// list prepared for their format (SfntCmapNormalizeList, cmap_edit.h): sorted
// by code, one entry per code (per code and selector in format 14), codes cut
// to the format's width, glyph 0 left out except in format 14; format 14 in
// the variation order (SfntCmapUvsOrder).
#pragma once

#include <cstdint>

#include "fontstore/fontstore.h"
#include "sfnt/cmap_table.h"

// A non-zero return ends the enumeration with that status.
typedef int (*SfntCmapEnumFunc)(void* context, uint32_t code, uint32_t selector, uint32_t glyph);

// Dispatches on the subtable's format. 7006 for a null subtable, 7022 for a
// format without an enumerator, else the enumerator's status; a null
// callback gives 0. A body that breaks its format (counts or offsets leading
// outside it, a format-12 group that ends before it starts, more mappings
// than the format's code space holds) gives TT_SYNTAX_ERR (7006); format 12
// leaves out glyphs above 65534 and then gives TT_CMAP_MAXGID_WARNING (8001),
// unless the callback ended the walk.
int SfntCmapEnumerate(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback);
int SfntCmapEnumFormat0(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback);
int SfntCmapEnumFormat2(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback);
int SfntCmapEnumFormat4(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback);
int SfntCmapEnumFormat6(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback);
int SfntCmapEnumFormat12(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback);
int SfntCmapEnumFormat14(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback);

// Builds the body of a subtable of the format into a new block that the
// caller owns. 0; 7002; 7006 when a subtable of formats 0 to 6 would be too
// long for its 16-bit length field; 7022 for another format. On failure
// *body is null and *length 0.
int SfntCmapBuildBody(const SfntCmapCodeEntry* entries, uint32_t count, int format, void** body,
                      uint32_t* length);
int SfntCmapBuildFormat0(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                         uint32_t* length);
int SfntCmapBuildFormat2(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                         uint32_t* length);
int SfntCmapBuildFormat4(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                         uint32_t* length);
int SfntCmapBuildFormat6(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                         uint32_t* length);
int SfntCmapBuildFormat12(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                          uint32_t* length);
int SfntCmapBuildFormat14(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                          uint32_t* length);
