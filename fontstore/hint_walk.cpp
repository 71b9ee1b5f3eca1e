/*
 * Steps through a hint code as a small state machine and tells a callback what each word means.
 * InstrCodeWalk turns the byte length into a word count and feeds InstrLoopNext the word at
 * loop.consumed until it returns 0. The loop's state is the role expected next: a kind code, a
 * block length, then item roles looked up by kind and position until the block length is used up.
 */
#include "fontstore/hint_walk.h"

#include <cstring>

namespace {

// Item bytes of the kinds 1..26.
const uint8_t kItemBytes[26] = {2, 2, 4, 6, 6, 2, 2, 4, 6, 6, 6, 6, 2,
                                4, 8, 6, 6, 6, 6, 2, 2, 8, 8, 8, 8, 8};

// Roles of the words of one item, per kind (0 ends the list).
const uint8_t kRoles[26][4] = {
    {3}, {3}, {3, 17}, {3, 4, 19}, {3, 4, 19}, {5}, {5}, {3, 17}, {3, 4, 19}, {3, 4, 19},
    {3, 4, 19}, {3, 4, 19}, {6}, {6, 17}, {8, 7, 20, 18}, {9, 10, 20}, {11, 12, 21},
    {3, 4, 19}, {3, 4, 19}, {3}, {3}, {15, 16, 13, 14}, {15, 16, 13, 14}, {15, 16, 13, 14},
    {15, 16, 13, 14}, {15, 16, 13, 14}};

// An unknown kind gets size 1, so the remainder test on the block length always passes, and
// nextRole sees 0 words and asks for role 22.
uint16_t itemSizeOf(int kind)
{
    return (kind >= 1 && kind <= 26) ? kItemBytes[kind - 1] : 1;
}

uint32_t nextRole(const InstrLoop* loop)
{
    const uint32_t words = loop->itemSize / 2u;
    // consumed already points at the next word, and the 2 skips kind code and length. For kind 4
    // (3 words per item) in a block starting at 0, consumed 2, 3, 4, 5 gives positions 0, 1, 2, 0.
    const uint32_t p = words == 0 ? 0 : (loop->consumed - loop->blockStart - 2u) % words;
    return InstrWordRole(loop->kind, p);
}

} // namespace

uint32_t InstrWordRole(int kind, uint32_t position)
{
    if (kind < 1 || kind > 26)
        return 22;
    if (position >= 4)
        return 0;
    return kRoles[kind - 1][position];
}

void InstrLoopInit(InstrLoop* loop, uint32_t total, void* user, InstrWalkFunc callback)
{
    if (!loop)
        return;
    std::memset(loop, 0, sizeof *loop);
    loop->total = total;
    loop->userData = user;
    loop->callback = callback;
    loop->state = 1;
}

int InstrLoopNext(InstrLoop* loop, uint16_t word)
{
    if (!loop || loop->consumed >= loop->total || loop->state == 0)
        return 0;
    auto call = [loop](uint32_t role, uint16_t w) {
        loop->status = loop->callback ? loop->callback(loop->userData, role, w) : 0;
        return loop->status;
    };
    if (loop->state == 1) {
        loop->kind = word;
        loop->itemSize = itemSizeOf(word);
        if (call(1, word) != 0) {
            loop->fault = 1;
            loop->state = 0;
        } else {
            loop->blockStart = loop->consumed;
            ++loop->consumed;
            loop->state = 2;
        }
    } else if (loop->state == 2) {
        loop->blockLength = word;
        // The length includes the 4 bytes of kind code and length word, and the rest must be whole
        // items. With 6-byte items 10 and 16 pass, while 12 leaves 2 over and is refused.
        if (word <= 3 || (word - 4u) % loop->itemSize != 0) {
            loop->fault = 2;
            loop->state = 0;
        } else if (call(2, word) != 0) {
            loop->fault = 2;
            loop->state = 0;
        } else {
            ++loop->consumed;
            loop->state = nextRole(loop);
            if (loop->state == 0)
                loop->state = 1;
        }
    } else if (2u * (loop->consumed - loop->blockStart) >= loop->blockLength) {
        // Nothing is consumed here, so the caller offers the same word again, this time as a kind
        // code.
        loop->state = 1;  // the block is complete; the word is the next kind code
    } else if (call(loop->state, word) != 0) {
        loop->state = 0;
    } else {
        ++loop->consumed;
        loop->state = nextRole(loop);
        if (loop->state == 0)
            loop->state = 1;
    }
    return (loop->consumed < loop->total && loop->state != 0) ? 1 : 0;
}

int InstrCodeWalk(const RwsHintCode* code, void* user, InstrWalkFunc callback, int* fault)
{
    if (fault)
        *fault = 0;
    const uint32_t length = InstrBlockLength(code);
    if (length <= 4)
        return 0;
    const uint32_t total = (length - 4u) / 2u;
    const uint8_t* words = reinterpret_cast<const uint8_t*>(code) + 4;
    InstrLoop loop;
    InstrLoopInit(&loop, total, user, callback);
    uint16_t w = 0;
    do {
        std::memcpy(&w, words + 2u * loop.consumed, 2);
    } while (InstrLoopNext(&loop, w));
    if (fault)
        *fault = loop.fault;
    return loop.status;
}
