// sfnt table library: reading, writing and freeing of the tables of OpenType and TrueType fonts.
//
// Holds so far: the status codes (sfnt_status.h); big-endian readers and
// writers, tags and fixed-point conversions (sfnt_values.h); the sectioned
// byte buffer of the table encoders (sfnt_buf.h); the 'cmap' table in its
// reader's form with its checked decoder and its encoder (cmap_table.h), its
// subtable formats (cmap_formats.h) with the delta-coded code runs of format
// 2 (code_runs.h), its editing form of entry lists (cmap_edit.h) and the
// variation sequences text files (cmap_uvs_file.h); the 'avar' table
// (avar_table.h); the records of a font and of a collection in memory with
// the table look-up (sfnt_font.h, sfnt_collection.h).
// May use: util/, outline/ and the font store (fontstore/fontstore.h).
// Entry points: SfntGetBE16 / SfntPutBE16 and their kin (with the bounded
// readers that every decoder uses), SfntTagToString, SfntStringToTag,
// SfntCompareTags, SfntDoubleToFixed, SfntDoubleToF2Dot14; SfntBufNew,
// SfntBufPut*, SfntBufAddLink, SfntBufFinish, SfntBufTake;
// SfntExtIntCmapChecked, SfntIntExtCmap, SfntFreeCmap; SfntCmapEnumerate,
// SfntCmapBuildBody; TtCodeRunInit, TtCodeRunPush, TtCodeRunMerge;
// SfntExtIntCmapEdit, SfntIntExtCmapEdit, SfntFreeCmapEdit and the cmap
// finders; SfntCmapParseUvsLine, SfntCmapScanUvsFile,
// SfntCmapReadUvsFile, ttcmapUvsAllocCodeGidList; SfntExtIntAvar,
// SfntIntExtAvar, SfntFreeAvar; SfntFindTable, findIdenticalTable,
// setDirectorySearchFields. The typed array
// SteArray that the tables are built on lives in the utilities
// (util/typed_array.h).
#pragma once

#include "sfnt/avar_table.h"
#include "sfnt/cmap_edit.h"
#include "sfnt/cmap_formats.h"
#include "sfnt/cmap_table.h"
#include "sfnt/cmap_uvs_file.h"
#include "sfnt/code_runs.h"
#include "sfnt/eblc_glyph.h"
#include "sfnt/sfnt_collection.h"
#include "sfnt/sfnt_buf.h"
#include "sfnt/sfnt_font.h"
#include "sfnt/sfnt_status.h"
#include "sfnt/sfnt_values.h"
