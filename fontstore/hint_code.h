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

// Replaces the code held in *target by a new copy of exactly
// InstrBlockLength(source) bytes (null when that is 0). The old code is freed
// only after the new one was allocated. 0 on success and for a null target;
// 1 when out of memory (*target keeps its old code).
int InstrBlockCopy(RwsHintCode** target, const RwsHintCode* source);

// Frees the code held in *variable and sets it to null.
void InstrCodeFree(RwsHintCode** variable);
