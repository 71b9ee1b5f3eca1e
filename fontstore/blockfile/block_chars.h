// Characters of block fonts: the character directory VXDR, the placing of
// records in the character data VXDT, and the character access routine.
#pragma once

#include <cstdint>

#include "fontstore/blockfile/block_file.h"

// The location of one character.
struct RwsCharLoc {
    uint32_t index;   // 0-based position of its VXDR entry
    uint32_t offset;  // offset of its record inside VXDT
    uint32_t length;  // record length
};

// ---- The directory ----
// The first entry with this number; 0 or 18.
int GetActIIChar(const RwsBlockTable* table, uint32_t number, RwsCharLoc* loc);
// The smallest number above *number (replaced by it); 0 or 18.
int rws_block_next_char(const RwsBlockTable* table, uint32_t* number, RwsCharLoc* loc);
// The largest number below *number (replaced by it); 0 or 18.
int rws_block_prev_char(const RwsBlockTable* table, uint32_t* number, RwsCharLoc* loc);
void rws_block_max_number(const RwsBlockTable* table, uint32_t* number);
// The character whose record has the lowest offset (all zero without characters).
void rws_block_first_data(const RwsBlockTable* table, RwsCharLoc* loc);
// The character whose record starts next above loc's offset and inside
// VXDT: its 1-based index (loc replaced), or 0.
uint32_t rws_block_next_data(const RwsBlockTable* table, RwsCharLoc* loc);
// The directory entry at index (number, offset, length); false beyond the count.
bool rws_block_entry(const RwsBlockTable* table, uint32_t index, uint32_t* number,
                     uint32_t* offset, uint32_t* length);

// ---- Records ----
// Loads the record into the read buffers, checking every length: 50, 18
// (outside VXDT), 61 (lengths disagree), 17, 23 or 3.
int GetIIChar(RwsBlockFile* file, const RwsCharLoc* loc);
// Where the record in the write buffers goes (code as rws_block_char_io).
int rws_block_char_slot(const RwsBlockFile* file, int code, uint32_t* number, RwsCharLoc* loc);
// Stores the record in the write buffers as character *number.
int SaveIIChar(RwsBlockFile* file, int code, uint32_t* number);
int rws_block_store_char(RwsBlockFile* file, const RwsCharLoc* loc);
int rws_block_delete_char(RwsBlockFile* file, uint32_t number);
int rws_block_leave_memory_mode(RwsBlockFile* file);

// code 1 read, 2 read next, 7 read previous, 3 write (replace or add), 4
// write as new only (19 when used), 5 write under the largest number plus
// one, 6 delete; other codes do nothing.
int rws_block_char_io(int code, RwsBlockFile* file, RwsIiChar* ch, uint32_t* number);
// Moves characters between two fonts through B's scratch character: codes
// 1, 2, 7 read from A, 3 to 5 write A's scratch character into B, 6 deletes
// from A.
int rws_block_char_copy(int code, uint32_t* number, RwsBlockFile** a, RwsBlockFile** b);
