// The character block: a character record written into one contiguous byte sequence (for the
// clipboard, the glyph repository and the character lists of font files) and rebuilt from it.
// Blocks written back to back form a block list, which can be counted and searched.
//
// Layout, native byte order, no padding, no magic number:
//   0 i32 point count n (a scan-line character's count field as it is)
//   4 u32 the record's flags word            8 i32 character number
//  12 i32 body size                          16 f64 advance    24 f64 left side bearing
//  32 f64 vertical advance                   40 f64 top side bearing
//  48 u64 I, byte length of the hint code at the end of the block (0 = none)
//  56 u64 L, 32-bit scan-line words          64 u64 R, 16-bit scan runs (scan lines only)
// then n kinds (i16), n x (f32), n y (f32); or for scan lines L words, R runs and the header's
// ymin (f32); then I bytes of hint code. The contour header and the selection are not stored.
//
// Statuses: 0 success, 103 no record, 109 output buffer too small, 110 missing argument or a
// short or inconsistent block, 112 unsupported scan type, 100 out of memory, or the status of a
// record setter. A block comes from outside: every count and length is checked against the
// bytes available before use, and the digitising state bits of its flags word are not taken.
#pragma once

#include <cstddef>
#include <cstdint>

struct RwsChar;

constexpr int RWB_BLOCK_NO_ROOM = 109;
constexpr int RWB_BLOCK_BAD = 110;
constexpr int RWB_BLOCK_SCAN_TYPE = 112;
constexpr size_t RWB_BLOCK_HEADER = 56;
constexpr size_t RWB_BLOCK_SCAN_HEADER = 72;

// Writes the block of ch, with its hint code when with_instructions is not 0. *size is the
// buffer's capacity on entry and the block length on return. Without a buffer only the length
// is returned (0). A capacity below the length (or no size) gives 109 and *size 0.
int rwb_to_block(RwsChar* ch, int with_instructions, void* buffer, size_t* size);

// Reads the header values into those outputs that are given and checks the block. *length is
// the bytes available on entry and the header length (56 or 72) on return, 0 on failure. The
// scan counts are 0 for other formats.
int rwb_block_header(int32_t* n, uint32_t* flags, int32_t* number, int32_t* body, double* advance,
                     double* lsb, double* vadvance, double* tsb, uint64_t* instruction_length,
                     uint64_t* scan_words, uint64_t* scan_runs, const void* block, size_t* length);

// Rebuilds ch from the block. *length is the bytes available on entry, the bytes consumed on
// success, 0 on failure; a failure leaves the record as it was.
int rwb_from_block(RwsChar* ch, const void* block, size_t* length);

// Searches a block list: mode 0 for the 0-based position *key (which becomes the block's
// character number), mode 1 for the character number *key (which becomes its position).
// *block and *length are the list and its length on entry; the found block and the bytes from
// it to the list's end on success, null and 0 on failure (a header that fails its check gives
// its status; reaching the end gives 0 with *block null).
int rwb_blocks_find(int mode, int32_t* key, const void** block, size_t* length);

// rwb_blocks_find, then rwb_from_block on the found block; on success *length becomes the
// offset of the byte after the found block from the list's start. 110 without a list or length.
int rwb_blocks_get_char(RwsChar* ch, int mode, int32_t* key, const void* list, size_t* length);

// rwb_blocks_find, then rwb_block_header on the found block; on success *length becomes the
// offset of the byte after its header. 110 without a list or length.
int rwb_blocks_get_info(int32_t* n, uint32_t* flags, int32_t* number, int32_t* body,
                        double* advance, double* lsb, double* vadvance, double* tsb, int mode,
                        int32_t* key, const void* list, size_t* length);

// The number of blocks read one after the other until a header fails its check.
int rwb_blocks_count(const void* list, size_t length);
// The character number of the block at position index, or -1.
int rwb_blocks_number_at(int index, const void* list, size_t length);
// The position of the first block of character number, or -1.
int rwb_blocks_index_of(int number, const void* list, size_t length);
