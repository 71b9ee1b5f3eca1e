// Outline font store: character records and the maker's outline font files.
//
// Holds: the character record RwsChar with its selection, copy, queries and
// rounding (rws_char*.h, char_rounding.h), its hint code (hint_code.h), the
// sequential outline font files with their record coding, compaction and the
// header of a new font (seqfile/), and the writers of digitised characters
// (vdx_writers.h); the block outline font files with their II characters,
// font information keywords and KFM files (blockfile/); the code tables of
// character layout files with their checks and line reader, the code lists
// and code sets built from them or from cmap subtables, and their value
// classes ZAQCodeGidList, UclCodeSet, UclCode and ZAQGid, the re-encoding of
// whole fonts zaq2zaq (codes/); the KA element files, the KA record files
// with their archive paths, the SMF element and stroke files (elements/);
// the hint-generation records
// (rws_char_hint.h); the font handle RwsFont for all seven formats with its
// header values and character access (rws_font.h); the record operations:
// outline conversion, digitising, transforms, the sense of rotation of the
// contours, mirroring, folding and adjusting the selection to guidelines
// (charops/); the whole-font conversions (fontconv/); the code-to-glyph list
// of a cmap subtable and the value widths per cmap format
// (codes/cmap_code_list.h).
// May use: util/ and outline/ (the geometry of the outlines it stores).
// Entry points: rws_char_init / rws_char_alloc / rws_char_free and the other
// rws_char_* operations; the sequential file functions rws, rws_seq_char_io,
// rwbvdx and rws_sc_char_io with the unit table seq_unit_* (seqfile.h); the
// record coders rws_*_coder; testwrite_vdx_record (vdx_writers.h);
// cha_table_read and the cha_table_* queries, cha_layout_check,
// text_read_line (codes/cha_table.h); ucl* (codes/ucl.h); ZAQCodeGidList,
// UclCodeSet (codes/ucl_classes.h); zaq2zaq, unicode_to_cp1252
// (codes/reencode.h); rwb_sense_of_rotation (charops/record_edits.h);
// rwb_convert and the other rwb_* record operations (charops/charops.h);
// conv_font_1to1 and conv_ibiq_1to1 (fontconv/font_conversion.h);
// SfntCmapFormatKind, SfntCmapUvsKind, SfntCmapGlyphKind
// (codes/cmap_code_list.h).
#pragma once

#include "fontstore/blockfile/block_chars.h"
#include "fontstore/blockfile/block_file.h"
#include "fontstore/blockfile/block_header_words.h"
#include "fontstore/blockfile/block_vdx.h"
#include "fontstore/blockfile/finf.h"
#include "fontstore/blockfile/ii_char.h"
#include "fontstore/blockfile/ii_coding.h"
#include "fontstore/blockfile/ii_test_writers.h"
#include "fontstore/blockfile/stem_stats.h"
#include "fontstore/char_codes.h"
#include "fontstore/char_rounding.h"
#include "fontstore/charops/charops.h"
#include "fontstore/charops/mirror_fold.h"
#include "fontstore/charops/record_digitise.h"
#include "fontstore/charops/record_block.h"
#include "fontstore/charops/record_compare.h"
#include "fontstore/charops/record_edits.h"
#include "fontstore/charops/record_import.h"
#include "fontstore/charops/record_interpolation.h"
#include "fontstore/codes/cha_table.h"
#include "fontstore/codes/cmap_code_list.h"
#include "fontstore/codes/reencode.h"
#include "fontstore/codes/ucl.h"
#include "fontstore/codes/ucl_classes.h"
#include "fontstore/codes/ucl_code.h"
#include "fontstore/codes/zaq_gid.h"
#include "fontstore/elements/ka_archive_path.h"
#include "fontstore/elements/ka_file.h"
#include "fontstore/elements/ka_records.h"
#include "fontstore/elements/smf_file.h"
#include "fontstore/fontconv/font_conversion.h"
#include "fontstore/hint_code.h"
#include "fontstore/hint_walk.h"
#include "fontstore/rws_char.h"
#include "fontstore/rws_char_hint.h"
#include "fontstore/rws_char_queries.h"
#include "fontstore/rws_font.h"
#include "fontstore/seqfile/seq_compact.h"
#include "fontstore/seqfile/seq_record_coding.h"
#include "fontstore/seqfile/seqfile.h"
#include "fontstore/seqfile/vdx_font_header.h"
#include "fontstore/vdx_writers.h"
