// Block outline font files ("ib", "ii", "iq").
//
// A block file is a 16-byte header, a directory of 12-byte entries (tag, u32
// offset, u32 length) and the named blocks: FDBL (font description), FOHD
// (font header), SCAL (grid and stem settings), FINF (font information),
// FORT and FOGL (reference tables), VXDR (character directory) and VXDT
// (character data). All numbers are in one byte order, chosen by the word at
// offset 2 (bytes 01 01: little endian, else big endian); a created file is
// little endian. In memory and on every write the directory holds exactly
// the eight entries in that order.
//
// Every offset and length read from a file is checked against the file and
// its block before use. Whole-file saves write a new file beside the font
// through an exclusively created temporary file and rename it over the font.
// Used from the GUI thread only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "fontstore/blockfile/finf.h"
#include "fontstore/blockfile/ii_char.h"

// Status codes of the block layer.
enum RwsBlockStatus : int {
    BLK_OK = 0,
    BLK_NO_FILE = 2,
    BLK_READ_ERROR = 3,
    BLK_WRITE_ERROR = 4,
    BLK_CANNOT_OPEN = 5,
    BLK_EXISTS = 6,
    BLK_NOT_WRITABLE = 7,
    BLK_NOT_READABLE = 8,
    BLK_DELETE_FAILED = 9,
    BLK_RENAME_FAILED = 10,
    BLK_DIRECTORY_FULL = 16,
    BLK_NO_MEMORY = 17,
    BLK_NOT_FOUND = 18,
    BLK_CHAR_EXISTS = 19,
    BLK_LAYOUT = 20,
    BLK_EMPTY_PATH = 21,
    BLK_READ_ONLY = 22,
    BLK_SEEK = 23,
    BLK_BAD_DIRECTORY = 24,
    BLK_NO_DATA = 50,
    BLK_BAD_NAME_BYTES = 60,
    BLK_BAD_RECORD = 61,
    BLK_NO_FREE_NUMBER = 62,
};

// Access modes (rwsiic codes of opening).
enum RwsBlockAccess : uint32_t {
    BLK_ACCESS_WRITE = 1,
    BLK_ACCESS_CREATED = 2,
    BLK_ACCESS_READ_ONLY = 4,
};

// Directory positions of the blocks' offset fields.
enum RwsBlockDirPos : uint32_t {
    BLK_POS_FDBL = 20,
    BLK_POS_FOHD = 32,
    BLK_POS_SCAL = 44,
    BLK_POS_FINF = 56,
    BLK_POS_FORT = 68,
    BLK_POS_FOGL = 80,
    BLK_POS_VXDR = 92,
    BLK_POS_VXDT = 104,
};

constexpr uint32_t kBlockHeaderBytes = 112;  // header and the eight entries
constexpr uint32_t kBlockFdblBytes = 8;
constexpr uint32_t kBlockFohdBytes = 132;
constexpr uint32_t kBlockScalBytes = 16;
constexpr uint32_t kBlockVxdrStep = 1200;    // growth of the VXDR buffer
constexpr uint32_t kBlockMemorySize = 300000; // memory size the font handle gives

// One block of the directory.
struct RwsBlockDesc {
    uint32_t offset;
    uint32_t length;
    uint8_t* buffer;    // owned; may be absent
    uint32_t capacity;  // bytes of the buffer
    uint32_t dir_pos;   // position of the offset field in the directory (0 for the directory)
};

// The four parts of one character record: header, contours, points, hints.
struct RwsRecordBuffers {
    uint8_t* part[4];
    uint32_t length[4];
    uint32_t capacity[4];  // 0 for a part that points into the memory buffer
};

// Byte-order accessors: each converts one number at a byte position and
// returns the position behind it.
typedef uint8_t* (*RwsPut32)(uint32_t value, uint8_t* at);
typedef const uint8_t* (*RwsGet32)(uint32_t* value, const uint8_t* at);
typedef uint8_t* (*RwsPut16)(uint16_t value, uint8_t* at);
typedef const uint8_t* (*RwsGet16)(uint16_t* value, const uint8_t* at);

struct RwsBlockTable {
    uint32_t used_end;   // end of the used part of the file
    uint32_t num_chars;  // entries of VXDR in use (FOHD NumChars)
    // directory, FDBL, FOHD, SCAL, FINF, FORT, FOGL, VXDR, VXDT
    RwsBlockDesc dir, fdbl, fohd, scal, finf, fort, fogl, vxdr, vxdt;
    RwsRecordBuffers read;   // the record last read
    RwsRecordBuffers write;  // the record about to be written
    uint16_t version;         // FDBL Version
    uint16_t char_name_bytes; // FDBL CharNameBytes, 2 or 4
    uint16_t index_bytes;     // FDBL IndexBytes
    uint16_t char_head_bytes; // FDBL CharHeadBytes
    RwsPut32 put32;
    RwsGet32 get32;
    RwsPut16 put16;
    RwsGet16 get16;
};

// The FOHD values, unpacked.
struct RwsHeaderValues {
    int32_t body_size;
    int32_t cap_height;
    int32_t x_height;
    int32_t base_distance;
    int16_t italic_angle;  // tenths of a degree
    int16_t angle2;        // second angle word, kept
    int32_t min_x, max_x, min_y, max_y;
};

// The callback pair that exchanges header word 64 (the stroke width of the
// sequential header) with the block font.
typedef int (*RwsWord64Read)(void* user, int16_t* value);   // 1 when a value was given
typedef void (*RwsWord64Write)(void* user, int16_t value);

struct RwsBlockFile {
    uint32_t memory_mode;   // 1: the whole VXDT block is held in vxdt.buffer
    uint32_t access;        // RwsBlockAccess
    char* path;             // owned
    std::FILE* file;
    uint64_t spare;
    RwsBlockTable table;
    RwsIiChar scratch;      // scratch character
    RwsFogl* fogl;          // the font's reference tables; owned, always present
    RwsFinf finf;           // font information
    RwsHeaderValues header;
    RwsWord64Read word64_read;
    RwsWord64Write word64_write;
    void* word64_user;
};

// ---- Byte order ----
// Installs the little-endian accessors for the word 257, else the big-endian ones.
void rws_block_set_byte_order(uint16_t word, RwsBlockTable* table);

// ---- Access routine ----
// code 1 open read/write, 4 open read only, 2 create, 3 save, 6 close, 7
// remove. A failed open or create closes and frees the record (*file null).
void rwsiic(int code, RwsBlockFile** file, const char* path, uint32_t memory_size,
            int32_t* status);

// ---- File record ----
RwsBlockFile* rws_block_file_new();
// FOGL entries 0-3 from the header values.
void rws_fogl_set_heights(RwsBlockFile* file);
int rws_block_open(RwsBlockFile* file, int mode, uint32_t memory_size, const char* path);
int rws_block_create(RwsBlockFile* file, const char* path, uint32_t memory_size);
int rws_block_save(RwsBlockFile* file);
void rws_block_file_close(RwsBlockFile* file);
int rws_block_file_remove(RwsBlockFile* file);
void rws_block_file_clear(RwsBlockFile* file);
int rws_block_open_mode(int mode, const char* path, RwsBlockFile* file);

// ---- File helpers ----
// Read or write exactly length bytes: 0, or 3 / 4.
int rws_fread_all(void* buffer, uint64_t length, std::FILE* file);
int rws_fwrite_all(const void* data, uint64_t length, std::FILE* file);

// ---- Blocks ----
RwsBlockDesc* rws_block_desc(RwsBlockTable* table, uint32_t dir_pos);
RwsBlockDesc* rws_block_prev_block(RwsBlockTable* table, uint32_t offset);
RwsBlockDesc* rws_block_next_block(RwsBlockTable* table, uint32_t offset);
RwsBlockDesc* rws_block_find_block(RwsBlockTable* table, uint32_t offset);
// Writes the block's buffer at its offset; 0, 23 or 4.
int rws_block_desc_write(const RwsBlockDesc* desc, std::FILE* file);

// ---- Internal steps shared by the files of the block layer ----
namespace blockfile_detail {
// Writes the header values into the FOHD buffer (offsets 92-127) and the
// character count into NumChars.
void put_header_values(RwsBlockFile* file);
// Writes FOHD and the directory into the file and flushes it.
int write_fohd_and_directory(RwsBlockFile* file);
// Enters a block's offset and length into the directory buffer.
void enter_block(RwsBlockTable* table, const RwsBlockDesc* desc);
// Writes the whole font beside its file and renames it over the file: the
// directory, FDBL ... VXDR, reserve zero bytes, then VXDT moved down by its
// leading gap. The record then holds the new file.
int rewrite_file(RwsBlockFile* file, uint32_t reserve);
// The save: header values, FINF, FORT and FOGL encoded, then rewrite_file.
int save_file(RwsBlockFile* file, uint32_t reserve);

// Test hook: the n-th following call of rws_fwrite_all fails (0 = none).
struct BlockContext {
    int fail_write_countdown = 0;
};
BlockContext& block_context();
void block_context_reset();
} // namespace blockfile_detail
