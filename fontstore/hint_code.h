// Hint instruction code of a character: a block of bytes whose first
// unsigned 32-bit word is the block's total length in bytes (the word
// included), followed by 16-bit code words. A length of 4 or less means an
// empty code. One allocation of exactly `length` bytes, owned by its holder.
#pragma once

#include <cstdint>

struct RwsHintCode {
    uint32_t length;
    // (length - 4) / 2 code words follow.
};

// The code's length word when the code exists and the length is at least 4, else 0.
uint32_t InstrBlockLength(const RwsHintCode* code);

// 0 when both codes have the same InstrBlockLength and are byte-equal over
// it (two empty codes are equal, whatever their length words below 4), 1
// otherwise.
int InstrBlockCompare(const RwsHintCode* a, const RwsHintCode* b);

// Replaces the code held in *target by a new copy of exactly
// InstrBlockLength(source) bytes (null when that is 0). The old code is freed
// only after the new one was allocated. 0 on success and for a null target;
// 1 when out of memory (*target keeps its old code).
int InstrBlockCopy(RwsHintCode** target, const RwsHintCode* source);

// Frees the code held in *variable and sets it to null.
void InstrCodeFree(RwsHintCode** variable);

// Frees the code held in *variable when its length is 4 or less.
void InstrCodeDropEmpty(RwsHintCode** variable);

// ---- Stored form in block font files ----
// In a block font's character record the code is the last part, in the
// file's byte order; in files of FDBL Version 258 or less each block's
// length word counts only its items.
struct RwsBlockFile;

// Converts a copy of stored bytes in place to machine order (length word and
// every 16-bit word; the block length words of old files raised by 4).
// Returns its argument.
RwsHintCode* InstrCodeLoadOrder(const RwsBlockFile* file, RwsHintCode* bytes);
// The reverse, in place. Returns its argument.
RwsHintCode* InstrCodeStoreOrder(const RwsBlockFile* file, RwsHintCode* code);
// Frees *variable, then builds a machine-order code from the stored bytes
// of a record's hint part (the first u32 is its length). 0, also for a null
// variable or a stored length below 4 (*variable stays null); 1 when out of
// memory.
int InstrCodeFromStored(const RwsBlockFile* file, const uint8_t* stored, RwsHintCode** variable);
// Puts the stored form of code as a new allocation into *variable (null for
// an empty code), freeing what it held. 0, or 1 when out of memory.
int InstrCodeToStored(const RwsBlockFile* file, const RwsHintCode* code, RwsHintCode** variable);
// Puts a character (its 100-float header, contour header, points and hint
// code) into the block file's write buffers as one record: unit, contour
// part, point part, hint part (the code's stored form, or the empty part)
// and header. x is moved by -head[12] as in the digitised encoder. 0, 17,
// or 61 when the arrays cannot be coded.
int rws_block_set_char(RwsBlockFile* file, uint32_t number, float* head, const int16_t* contours,
                       int32_t contour_len, float* x, float* y, const int16_t* types,
                       const RwsHintCode* code);
