// Coding of an II character into the four parts of a block font's character
// record and back.
//
// Points are stored as two i16 values sX = x / Unit - xmin / Unit + 1 and
// sY = y / Unit - ymin / Unit + 1 (rounded half away from zero), the point
// kind in their signs: 12 negates sX, 13 both, 15 sY, 14 neither. The hint
// part is a u32 length followed, per non-empty list in kind order, by the
// kind, the block length (items, plus 4 for FDBL Version 259 and later) and
// the items as 16-bit words.
#pragma once

#include <cstdint>

#include "fontstore/blockfile/block_file.h"

// The read buffers (the record last loaded) into the character: 0, 17 or 61
// (a part whose contents do not fit its length).
int rws_iichar_decode(RwsBlockFile* file, RwsIiChar* ch);
// The character into the write buffers: 0, 17, or 61 when it cannot be coded
// (a contour of more than 32767 points, a hint list too long for its block).
// The points are rounded and moved so that x minimum is 0, in the character.
int rws_iichar_encode(RwsIiChar* ch, RwsBlockFile* file);
// The unit that keeps every stored value of the character within 16 bits.
int rws_iichar_unit(const RwsIiChar* ch);
// Writes the point part into the write buffers; 0 or 17.
int ItoE(RwsIiChar* ch, RwsBlockTable* table);
// Copies the character's lists into `lists` with their references translated
// into the target tables (values appended there when absent). 0 or 17.
int rws_hint_lists_remap(const RwsIiChar* ch, RwsHintLists* lists, RwsFogl* target);
// Length of the hint part for the lists (4 without items).
uint32_t rws_hint_part_length(const RwsHintLists* lists, uint16_t version);
// Writes the hint part of the lists into the write buffers; 0, 17 or 61.
int rws_iichar_put_hints(const RwsHintLists* lists, RwsBlockTable* table);
