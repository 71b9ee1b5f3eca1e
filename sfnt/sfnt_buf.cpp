// The sectioned byte buffer: sections, room, writes, links and the result.
#include "sfnt/sfnt_buf.h"

#include <cstdlib>
#include <cstring>

#include "sfnt/sfnt_status.h"
#include "sfnt/sfnt_values.h"

namespace {

// Callers further up may report a failure that a helper has already recorded: the second call
// finds status set and changes nothing. A null buf is ignored.
void fail(SfntBuf* buf, int status)
{
    if (buf && buf->status == 0)
        buf->status = status;
}

// Sums the lengths of the sections before i and leaves open room out. An index beyond the count,
// kSfntBufWhole included, gives the sum of all sections. The sum is 64 bits wide because 32-bit
// lengths can add up past UINT32_MAX.
uint64_t logical_start(const SfntBuf* buf, uint32_t i)
{
    if (i > buf->sectionCount)
        i = buf->sectionCount;
    uint64_t start = 0;
    for (uint32_t k = 0; k < i; ++k)
        start += buf->sections[k].length;
    return start;
}

// Where section i starts in the block: behind the open room when that lies
// in an earlier section.
uint64_t block_start(const SfntBuf* buf, uint32_t i)
{
    // With lengths 4 and 6 and 2 bytes of room open in section 0, section 1 has logical start 4
    // but begins at byte 6 of the block.
    uint64_t start = logical_start(buf, i);
    if (buf->openSection != kSfntBufWhole && buf->openSection < i && i <= buf->sectionCount)
        start += buf->room;
    return start;
}

// The block reallocated to size bytes (at least 1); false when that fails.
bool resize_block(SfntBuf* buf, uint64_t size)
{
    if (size > UINT32_MAX)
        return false;
    // realloc may free the block and return null for size 0, which would look like a failure,
    // hence the minimum of 1. When it does fail, the old block stays valid and buf->data still
    // points to it.
    void* p = std::realloc(buf->data, size ? static_cast<size_t>(size) : 1);
    if (!p)
        return false;
    buf->data = static_cast<uint8_t*>(p);
    buf->blockSize = static_cast<uint32_t>(size);
    return true;
}

// Inserts n zero bytes at pos (at most the length).
bool insert_bytes(SfntBuf* buf, uint64_t pos, uint64_t n)
{
    const uint64_t len = buf->length;
    // The block grows before the tail moves, because the moved tail ends at len + n. Growing can
    // relocate the block, so pointers into it taken earlier are stale afterwards.
    if (!resize_block(buf, len + n)) {
        fail(buf, TT_NO_MEM_AVAIL);
        return false;
    }
    std::memmove(buf->data + pos + n, buf->data + pos, static_cast<size_t>(len - pos));
    std::memset(buf->data + pos, 0, static_cast<size_t>(n));
    buf->length = static_cast<uint32_t>(len + n);
    if (buf->writePos)
        buf->writePos = nullptr;  // recomputed by whoever opens a room
    return true;
}

// Cuts n bytes out at pos. A range that runs past the length is shortened, and one that starts at
// or beyond it does nothing. The tail moves down before the block shrinks, since shrinking first
// would lose its last bytes.
void remove_bytes(SfntBuf* buf, uint64_t pos, uint64_t n)
{
    const uint64_t len = buf->length;
    if (n == 0 || pos >= len)
        return;
    if (n > len - pos)
        n = len - pos;
    std::memmove(buf->data + pos, buf->data + pos + n, static_cast<size_t>(len - pos - n));
    buf->length = static_cast<uint32_t>(len - n);
    if (!resize_block(buf, buf->length))
        fail(buf, TT_NO_MEM_AVAIL);  // the larger block stays in use
}

// Cuts the unwritten room out of the block, so that section offsets in the block equal those of
// logical_start again. Code that applies a logical_start offset to the block calls this first.
void close_room(SfntBuf* buf)
{
    if (buf->openSection != kSfntBufWhole && buf->room != 0 && buf->data) {
        const uint32_t open = buf->openSection;
        const uint64_t at = logical_start(buf, open) + buf->sections[open].length;
        remove_bytes(buf, at, buf->room);
    }
    buf->openSection = kSfntBufWhole;
    buf->room = 0;
    buf->writePos = nullptr;
}

// Grows the block with zero bytes so that it reaches `end`.
bool reach(SfntBuf* buf, uint64_t end)
{
    if (buf->data && buf->length >= end)
        return true;
    // Without a block a leftover length must not count, so the growth starts from 0.
    const uint64_t have = buf->data ? buf->length : 0;
    if (!buf->data)
        buf->length = 0;
    return insert_bytes(buf, have, end - have);
}

// Room for n bytes at the end of section i.
uint8_t* reserve(SfntBuf* buf, uint32_t i, uint32_t n)
{
    // Room already open here is reused when it is large enough. After 10 bytes are reserved and 4
    // written, a request for up to 6 gets the current write position, while one for 8 gives the 6
    // back and opens 8 new ones.
    if (buf->openSection == i && buf->room >= n && buf->writePos)
        return buf->writePos;
    close_room(buf);
    const uint64_t at = logical_start(buf, i) + buf->sections[i].length;
    if (at + n > UINT32_MAX) {
        fail(buf, TT_NO_MEM_AVAIL);
        return nullptr;
    }
    // At or past the block's end nothing has to shift, so the block grows to at + n, and counted
    // bytes it lacked become zeros. Inside the block, the bytes behind the section move up by n.
    if (!buf->data || at >= buf->length) {
        if (!reach(buf, at + n))
            return nullptr;
    } else if (!insert_bytes(buf, at, n)) {
        return nullptr;
    }
    // These fields are set last: close_room has cleared them, and growing may have moved the
    // block, so writePos must come from the current data pointer.
    buf->openSection = i;
    buf->room = n;
    buf->writePos = buf->data + at;
    return buf->writePos;
}

// Common path of the Put functions: ask for the position, let write fill exactly n bytes there,
// then account for them with SfntBufAdvance. When no position is available, write is not called
// and no length or cursor changes.
template <class Write>
SfntBufSection* put(SfntBuf* buf, uint32_t i, uint32_t n, Write write)
{
    // Zero bytes need no room, yet the section is still created and its record returned.
    if (n == 0)
        return SfntBufSectionAt(buf, i);
    uint8_t* pos = SfntBufWritePos(buf, i, n);
    if (!pos)
        return nullptr;
    write(pos);
    return SfntBufAdvance(buf, i, n);
}

}  // namespace

// ---- Life cycle ----

SfntBuf* SfntBufNew()
{
    SfntBuf* buf = static_cast<SfntBuf*>(std::malloc(sizeof(SfntBuf)));
    if (buf)
        SfntBufInit(buf);
    return buf;
}

// Overwrites the pointers without freeing what they point to, so it suits raw memory or a buffer
// whose blocks are already released. openSection needs its own value because the 0 from memset
// would name section 0.
void SfntBufInit(SfntBuf* buf)
{
    if (!buf)
        return;
    std::memset(buf, 0, sizeof *buf);
    buf->openSection = kSfntBufWhole;
}

// Frees the block, the sections and the links and starts afresh, which also clears the status. The
// SfntBuf itself stays usable and is not freed.
void SfntBufClear(SfntBuf* buf)
{
    if (!buf)
        return;
    std::free(buf->data);
    std::free(buf->sections);
    std::free(buf->links);
    SfntBufInit(buf);
}

// Takes the address of the caller's pointer in order to null it, so a second call does nothing.
// The buffer must come from malloc, as in SfntBufNew.
void SfntBufDelete(SfntBuf** buf)
{
    if (!buf || !*buf)
        return;
    SfntBufClear(*buf);
    std::free(*buf);
    *buf = nullptr;
}

int SfntBufStatus(const SfntBuf* buf)
{
    return buf ? buf->status : TT_SYNTAX_ERR;
}

// ---- Sections ----

SfntBufSection* SfntBufSectionAt(SfntBuf* buf, uint32_t i)
{
    if (!buf)
        return nullptr;
    if (i == kSfntBufWhole) {
        fail(buf, TT_SYNTAX_ERR);
        return nullptr;
    }
    // The array grows to exactly i + 1 records and may move, so section pointers from earlier
    // calls can be stale once a higher index is used. New records are empty, in append mode and
    // not counting.
    if (i >= buf->sectionCount) {
        const uint64_t n = uint64_t(i) + 1;
        void* p = std::realloc(buf->sections, static_cast<size_t>(n * sizeof(SfntBufSection)));
        if (!p) {
            fail(buf, TT_NO_MEM_AVAIL);
            return nullptr;
        }
        buf->sections = static_cast<SfntBufSection*>(p);
        for (uint64_t k = buf->sectionCount; k < n; ++k)
            buf->sections[k] = SfntBufSection{-1, 0, kSfntBufAppend};
        buf->sectionCount = static_cast<uint32_t>(n);
    }
    return &buf->sections[i];
}

uint32_t SfntBufSectionCount(const SfntBuf* buf)
{
    return buf ? buf->sectionCount : 0;
}

// Asking for a length can create sections: index 5 on a fresh buffer adds records 0 to 5 and
// returns 0. A failure returns 0 as well.
uint32_t SfntBufSectionLength(SfntBuf* buf, uint32_t i)
{
    SfntBufSection* s = SfntBufSectionAt(buf, i);
    return s ? s->length : 0;
}

uint32_t SfntBufSectionStart(const SfntBuf* buf, uint32_t i)
{
    return buf ? static_cast<uint32_t>(logical_start(buf, i)) : 0;
}

uint32_t SfntBufTotalLength(const SfntBuf* buf)
{
    return buf ? static_cast<uint32_t>(logical_start(buf, buf->sectionCount)) : 0;
}

uint8_t* SfntBufSectionData(SfntBuf* buf, uint32_t i)
{
    if (!buf || !buf->data)
        return nullptr;
    if (i == kSfntBufWhole)
        return buf->data;
    const uint64_t at = block_start(buf, i);
    // Equality is allowed, so an empty section at the very end yields the address one past the
    // last byte instead of null.
    return at <= buf->length ? buf->data + at : nullptr;
}

// Stores the value without a range test; SfntBufWritePos compares it with the section length when
// bytes are requested. Passing kSfntBufAppend returns the section to append mode.
SfntBufSection* SfntBufSetCursor(SfntBuf* buf, uint32_t i, uint32_t value)
{
    SfntBufSection* s = SfntBufSectionAt(buf, i);
    if (s)
        s->cursor = value;
    return s;
}

uint32_t SfntBufCursor(SfntBuf* buf, uint32_t i)
{
    SfntBufSection* s = SfntBufSectionAt(buf, i);
    return s ? s->cursor : kSfntBufAppend;
}

// ---- Writing ----

uint8_t* SfntBufWritePos(SfntBuf* buf, uint32_t i, uint32_t n)
{
    SfntBufSection* s = SfntBufSectionAt(buf, i);
    if (!s)
        return nullptr;
    if (s->cursor == kSfntBufAppend)
        return reserve(buf, i, n);
    // A cursor write only replaces bytes the section already counts: with length 8 and cursor 6,
    // two bytes fit and three are refused. The 64-bit sum cannot wrap.
    if (uint64_t(s->cursor) + n > s->length) {
        fail(buf, TT_SYNTAX_ERR);
        return nullptr;
    }
    close_room(buf);
    const uint64_t start = logical_start(buf, i);
    const uint64_t end = start + buf->sections[i].length;
    // The length may be ahead of the block, so the block is extended to the section's end before
    // an address inside it is handed out.
    if (end > UINT32_MAX || !reach(buf, end)) {
        fail(buf, TT_NO_MEM_AVAIL);
        return nullptr;
    }
    buf->openSection = i;
    buf->room = 0;
    buf->writePos = buf->data + end;
    return buf->data + start + buf->sections[i].cursor;
}

// In cursor mode only the cursor moves. In append mode the bytes come out of the open room if it
// covers them; otherwise they count as skipped and lengthen the section, which lets a first pass
// measure a table without any block.
SfntBufSection* SfntBufAdvance(SfntBuf* buf, uint32_t i, uint32_t n)
{
    SfntBufSection* s = SfntBufSectionAt(buf, i);
    if (!s)
        return nullptr;
    if (s->cursor != kSfntBufAppend) {
        s->cursor += n;
        return s;
    }
    if (uint64_t(s->length) + n > UINT32_MAX) {
        fail(buf, TT_SYNTAX_ERR);
        return nullptr;
    }
    if (buf->openSection == i && buf->room >= n && buf->writePos) {
        buf->writePos += n;
        buf->room -= n;
        s->length += n;
        return s;
    }
    // Room that does not cover the bytes is given back first, so that it
    // always lies at the end of its section.
    close_room(buf);
    // If block bytes lie behind this section's end, n zeros go in between so that later sections
    // keep their contents. At the block's end only the length grows, and the bytes are supplied
    // when the block is next extended.
    if (buf->data && i + 1 < buf->sectionCount) {
        const uint64_t end = logical_start(buf, i) + s->length;
        if (end < buf->length && !insert_bytes(buf, end, n))
            return nullptr;
    }
    s->length += n;
    return s;
}

SfntBufSection* SfntBufPutByte(SfntBuf* buf, uint32_t i, uint32_t value)
{
    return put(buf, i, 1, [&](uint8_t* p) { p[0] = static_cast<uint8_t>(value); });
}

SfntBufSection* SfntBufPutBE16(SfntBuf* buf, uint32_t i, uint32_t value)
{
    return put(buf, i, 2, [&](uint8_t* p) { SfntPutBE16(value, p); });
}

SfntBufSection* SfntBufPutBE32(SfntBuf* buf, uint32_t i, uint32_t value)
{
    return put(buf, i, 4, [&](uint8_t* p) { SfntPutBE32(value, p); });
}

SfntBufSection* SfntBufPutBytes(SfntBuf* buf, uint32_t i, const void* src, uint32_t n)
{
    return put(buf, i, n, [&](uint8_t* p) {
        if (src)
            std::memcpy(p, src, n);
        else
            std::memset(p, 0, n);
    });
}

SfntBufSection* SfntBufPutBE16Array(SfntBuf* buf, uint32_t i, const uint16_t* values, uint32_t n)
{
    // Keeps 2 * n from wrapping: 0x80000000 values would otherwise request 0 bytes.
    if (n > UINT32_MAX / 2) {
        fail(buf, TT_SYNTAX_ERR);
        return nullptr;
    }
    return put(buf, i, 2 * n, [&](uint8_t* p) {
        for (uint32_t k = 0; k < n; ++k)
            p = SfntPutBE16(values ? values[k] : 0, p);
    });
}

SfntBufSection* SfntBufPutBE32Array(SfntBuf* buf, uint32_t i, const uint32_t* values, uint32_t n)
{
    // The same guard for four bytes per value, which admits at most 0x3FFFFFFF of them.
    if (n > UINT32_MAX / 4) {
        fail(buf, TT_SYNTAX_ERR);
        return nullptr;
    }
    return put(buf, i, 4 * n, [&](uint8_t* p) {
        for (uint32_t k = 0; k < n; ++k)
            p = SfntPutBE32(values ? values[k] : 0, p);
    });
}

// ---- Links and the result ----

SfntBufLink* SfntBufLinkAt(SfntBuf* buf, uint32_t i)
{
    if (!buf)
        return nullptr;
    if (i == kSfntBufWhole) {
        fail(buf, TT_SYNTAX_ERR);
        return nullptr;
    }
    // Grows like the section array, so earlier link pointers can become stale. A record passed
    // over by a high index is a real 16-bit link at position 0 of section 0, and SfntBufFinish
    // patches it like the others.
    if (i >= buf->linkCount) {
        const uint64_t n = uint64_t(i) + 1;
        void* p = std::realloc(buf->links, static_cast<size_t>(n * sizeof(SfntBufLink)));
        if (!p) {
            fail(buf, TT_NO_MEM_AVAIL);
            return nullptr;
        }
        buf->links = static_cast<SfntBufLink*>(p);
        for (uint64_t k = buf->linkCount; k < n; ++k)
            buf->links[k] = SfntBufLink{0, 0, 0, 0, 1};
        buf->linkCount = static_cast<uint32_t>(n);
    }
    return &buf->links[i];
}

SfntBufLink* SfntBufAddLink(SfntBuf* buf, uint32_t fromSection, uint32_t toSection,
                            uint32_t baseSection, uint32_t position, uint32_t kind)
{
    if (!buf)
        return nullptr;
    SfntBufLink* link = SfntBufLinkAt(buf, buf->linkCount);
    if (link)
        *link = SfntBufLink{fromSection, toSection, baseSection, position, kind};
    return link;
}

uint32_t SfntBufLinkCount(const SfntBuf* buf)
{
    return buf ? buf->linkCount : 0;
}

int SfntBufFinish(SfntBuf* buf)
{
    if (!buf)
        return TT_SYNTAX_ERR;
    // The offsets below are logical ones, which match the block only once the room is gone.
    close_room(buf);
    const uint64_t total = logical_start(buf, buf->sectionCount);
    // Rounds up to a multiple of 4: 10 becomes 12 and 12 stays 12.
    const uint64_t padded = (total + 3) & ~uint64_t(3);
    if (padded > UINT32_MAX)
        return TT_NO_MEM_AVAIL;
    const uint64_t have = buf->data ? buf->blockSize : 0;
    if (have < padded) {
        // The zeros cover the padding and also any counted bytes the block lacked. length is then
        // set to the unpadded total, so the field checks below do not accept a position in the
        // padding.
        const uint64_t old = buf->data ? buf->length : 0;
        if (!resize_block(buf, padded))
            return TT_NO_MEM_AVAIL;
        std::memset(buf->data + old, 0, static_cast<size_t>(padded - old));
        buf->length = static_cast<uint32_t>(total);
    }
    // With section lengths 10, 6 and 8, a 16-bit link from section 0 to section 2, based on
    // section 0 at position 4, stores 16 in bytes 4 and 5.
    for (uint32_t k = 0; k < buf->linkCount; ++k) {
        const SfntBufLink& l = buf->links[k];
        const uint64_t c = logical_start(buf, l.baseSection);
        const uint64_t p = logical_start(buf, l.fromSection) + l.position;
        const uint64_t t = logical_start(buf, l.toSection);
        // Tested before the empty case, so a link to an empty section fails too when that section
        // starts before the base.
        if (t < c)
            return TT_SYNTAX_ERR;
        // An empty or absent target gets offset 0, the null offset of OpenType tables, rather than
        // the start of whatever section follows.
        const bool empty = l.toSection >= buf->sectionCount || buf->sections[l.toSection].length == 0;
        const uint64_t offset = empty ? 0 : t - c;
        switch (l.kind) {
        case 2:
            if (p + 1 > buf->length || offset > 0xFF)
                return TT_SYNTAX_ERR;
            buf->data[p] = static_cast<uint8_t>(offset);
            break;
        case 1:
            if (p + 2 > buf->length || offset > 0xFFFF)
                return TT_SYNTAX_ERR;
            SfntPutBE16(static_cast<uint32_t>(offset), buf->data + p);
            break;
        case 0:
            if (p + 4 > buf->length || offset > UINT32_MAX)
                return TT_SYNTAX_ERR;
            SfntPutBE32(static_cast<uint32_t>(offset), buf->data + p);
            break;
        default:
            return TT_SYNTAX_ERR;
        }
    }
    return 0;
}

// The receiver owns the block and releases it with std::free. Section lengths, links and the
// status stay as they were.
void SfntBufTake(SfntBuf* buf, uint32_t i, uint8_t** data, uint32_t* length)
{
    uint8_t* block = nullptr;
    uint32_t len = 0;
    if (buf && i == kSfntBufWhole) {
        block = buf->data;
        len = buf->length;
        buf->data = nullptr;
        buf->length = 0;
        buf->blockSize = 0;
        buf->openSection = kSfntBufWhole;
        buf->room = 0;
        buf->writePos = nullptr;
    }
    if (data)
        *data = block;
    else
        std::free(block);  // handed over to nobody: not lost
    if (length)
        *length = len;
}

// Section lengths stay as counted, so a second pass fills the block through cursors; appending
// would lengthen the sections further. An error from the counting pass is returned even when the
// block was obtained.
int SfntBufAllocate(SfntBuf* buf, uint32_t i)
{
    if (!buf || i != kSfntBufWhole)
        return TT_SYNTAX_ERR;
    const uint64_t total = logical_start(buf, buf->sectionCount);
    uint8_t* block = total <= UINT32_MAX
                         ? static_cast<uint8_t*>(std::calloc(1, total ? static_cast<size_t>(total) : 1))
                         : nullptr;
    if (!block) {
        fail(buf, TT_NO_MEM_AVAIL);
        return TT_NO_MEM_AVAIL;
    }
    std::free(buf->data);
    buf->data = block;
    buf->length = static_cast<uint32_t>(total);
    buf->blockSize = buf->length;
    buf->openSection = kSfntBufWhole;
    buf->room = 0;
    buf->writePos = nullptr;
    return buf->status;
}

// ---- Two-pass counters ----

void SfntBufResetCounters(SfntBuf* buf)
{
    if (!buf)
        return;
    // Restarting at -1 lets a second pass draw the same indexes 0, 1, 2 and so on as the first.
    for (uint32_t k = 0; k < buf->sectionCount; ++k)
        buf->sections[k].counter = -1;
}

SfntBufSection* SfntBufNextIndex(SfntBuf* buf, uint32_t i)
{
    SfntBufSection* s = SfntBufSectionAt(buf, i);
    if (s)
        s->counter = s->counter < 0 ? 0 : s->counter + 1;
    return s;
}

int32_t SfntBufCounter(SfntBuf* buf, uint32_t i)
{
    SfntBufSection* s = SfntBufSectionAt(buf, i);
    return s ? s->counter : -1;
}
