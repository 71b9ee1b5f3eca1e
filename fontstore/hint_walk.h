// The walk over a hint instruction code word by word: each word gets its
// role (1 kind code, 2 block length, 3 to 22 the item words by kind and
// position), handed to a callback that may stop the walk.
#pragma once

#include <cstdint>

#include "fontstore/hint_code.h"

// Called once per word with its role; a non-zero result stops the walk.
typedef int (*InstrWalkFunc)(void* user, uint32_t role, uint16_t word);

struct InstrLoop {
    uint16_t kind;
    uint16_t itemSize;
    uint16_t blockLength;
    uint32_t blockStart;
    uint32_t consumed;
    uint32_t total;
    uint32_t state;  // 1 kind code, 2 block length, 3..22 item word, 0 stopped
    void* userData;
    InstrWalkFunc callback;
    int status;      // value of the last callback call
    int fault;       // 1 refused kind code, 2 bad block length; 0 none
};

void InstrLoopInit(InstrLoop* loop, uint32_t total, void* user, InstrWalkFunc callback);
// Offers the word at index loop->consumed; 1 while the walk goes on and words
// remain, 0 when it is over or stopped.
int InstrLoopNext(InstrLoop* loop, uint16_t word);
// The role of the word at position (0-based) within an item of kind; 22 for
// a kind outside 1..26, 0 past the item's words.
uint32_t InstrWordRole(int kind, uint32_t position);
// Walks an in-memory code; returns the last callback value (0 when never
// called). When fault is not null it receives the loop's fault (0 none).
int InstrCodeWalk(const RwsHintCode* code, void* user, InstrWalkFunc callback, int* fault = nullptr);
