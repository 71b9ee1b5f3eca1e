// SfntBuf: the sectioned big-endian byte buffer in which table encoders build
// their tables.
//
// The buffer is divided into numbered sections that lie back to back in
// index order, plus a list of offset links that SfntBufFinish patches. An
// encoder writes a table's header into section 0 and each subtable into a
// section of its own, records for every offset field which section it points
// to and from which section it counts, and lets the finish step compute and
// write the offsets, so subtables can be written in any order and grow after
// later sections exist.
//
// A section is in append mode (cursor -1: writes go to its end and lengthen
// it) or in cursor mode (writes go to the cursor inside it). Room reserved
// for a write lies at the end of the one open section. A section's length may
// run ahead of the data block: such bytes read as zero when the block later
// grows over them.
//
// The status is sticky: the first failure (7006 for a bad section index or a
// write past a section's length, 7002 for exhausted memory) stays until the
// buffer is initialised again; later calls still run, and the writer looks at
// SfntBufStatus at the end. Calls that return a pointer return null when they
// fail. A section index of 0xFFFFFFFF (-1) names no section, except where it
// stands for the whole buffer.
#pragma once

#include <cstdint>

struct SfntBufSection {
    int32_t counter;  // free counter of two-pass writers; -1 when not counting
    uint32_t length;
    uint32_t cursor;  // 0xFFFFFFFF: append mode
};

struct SfntBufLink {
    uint32_t fromSection;  // holds the offset field
    uint32_t toSection;    // the offset points to its start
    uint32_t baseSection;  // the offset counts from its start
    uint32_t position;     // of the offset field inside fromSection
    uint32_t kind;         // 0: 32-bit offset, 1: 16-bit, 2: 8-bit
};

struct SfntBuf {
    int status;
    uint32_t length;       // bytes of the block that belong to the table
    uint8_t* data;
    uint32_t openSection;  // holds the open room; 0xFFFFFFFF when none
    uint32_t room;         // reserved bytes not yet written
    uint8_t* writePos;
    uint32_t sectionCount;
    SfntBufSection* sections;
    uint32_t linkCount;
    SfntBufLink* links;
    uint32_t blockSize;    // allocated bytes of data: length, or more after padding
};

constexpr uint32_t kSfntBufWhole = 0xFFFFFFFFu;   // the whole buffer
constexpr uint32_t kSfntBufAppend = 0xFFFFFFFFu;  // cursor of append mode

// ---- Life cycle ----
SfntBuf* SfntBufNew();
void SfntBufInit(SfntBuf* buf);
void SfntBufClear(SfntBuf* buf);
void SfntBufDelete(SfntBuf** buf);
int SfntBufStatus(const SfntBuf* buf);

// ---- Sections ----
// Section record i, growing the section array to i + 1 records first.
SfntBufSection* SfntBufSectionAt(SfntBuf* buf, uint32_t i);
uint32_t SfntBufSectionCount(const SfntBuf* buf);
uint32_t SfntBufSectionLength(SfntBuf* buf, uint32_t i);
// The sum of the lengths of the sections before i (i limited to the count).
uint32_t SfntBufSectionStart(const SfntBuf* buf, uint32_t i);
uint32_t SfntBufTotalLength(const SfntBuf* buf);
// The address of section i in the block, or the block's start for -1; null
// without a block or when the section starts beyond it.
uint8_t* SfntBufSectionData(SfntBuf* buf, uint32_t i);
SfntBufSection* SfntBufSetCursor(SfntBuf* buf, uint32_t i, uint32_t value);
uint32_t SfntBufCursor(SfntBuf* buf, uint32_t i);

// ---- Writing ----
// Where n bytes for section i are to be written.
uint8_t* SfntBufWritePos(SfntBuf* buf, uint32_t i, uint32_t n);
// Accounts n bytes written at the write position, or skipped, in section i.
SfntBufSection* SfntBufAdvance(SfntBuf* buf, uint32_t i, uint32_t n);
SfntBufSection* SfntBufPutByte(SfntBuf* buf, uint32_t i, uint32_t value);
SfntBufSection* SfntBufPutBE16(SfntBuf* buf, uint32_t i, uint32_t value);
SfntBufSection* SfntBufPutBE32(SfntBuf* buf, uint32_t i, uint32_t value);
// n bytes from src, or n zero bytes when src is null.
SfntBufSection* SfntBufPutBytes(SfntBuf* buf, uint32_t i, const void* src, uint32_t n);
SfntBufSection* SfntBufPutBE16Array(SfntBuf* buf, uint32_t i, const uint16_t* values, uint32_t n);
SfntBufSection* SfntBufPutBE32Array(SfntBuf* buf, uint32_t i, const uint32_t* values, uint32_t n);

// ---- Links and the result ----
SfntBufLink* SfntBufAddLink(SfntBuf* buf, uint32_t fromSection, uint32_t toSection,
                            uint32_t baseSection, uint32_t position, uint32_t kind);
SfntBufLink* SfntBufLinkAt(SfntBuf* buf, uint32_t i);
uint32_t SfntBufLinkCount(const SfntBuf* buf);
// Closes the room, pads the block with zeros to a multiple of 4 and patches
// every link: 0, 7002 or 7006 (a target before its base, an offset too big
// for its field, a field outside the block, an unknown kind). The sticky
// status is not set.
int SfntBufFinish(SfntBuf* buf);
// Index -1: hands the block and the length over and leaves the buffer without
// a block. Any other index, or no buffer: null and 0.
void SfntBufTake(SfntBuf* buf, uint32_t i, uint8_t** data, uint32_t* length);
// Index -1: a zero-filled block of SfntBufTotalLength bytes, after a
// counting pass; 7006, 7002, else the status.
int SfntBufAllocate(SfntBuf* buf, uint32_t i);

// ---- Two-pass counters ----
void SfntBufResetCounters(SfntBuf* buf);
// The counter of section i goes from -1 to 0, or up by 1.
SfntBufSection* SfntBufNextIndex(SfntBuf* buf, uint32_t i);
int32_t SfntBufCounter(SfntBuf* buf, uint32_t i);
