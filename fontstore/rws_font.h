// The font handle RwsFont: one open outline font file of any of the seven
// formats, its header values and its characters.
//
// The format tag comes from the last component of the path: "be", "vx"
// (".vdx"), "qq" and "sc" are sequential fonts (fontstore/seqfile), "ib",
// "ii" and "iq" block fonts (fontstore/blockfile). Every operation accepts a
// null handle (102) and stores its status in the handle.
#pragma once

#include <cstdint>

#include "util/util.h"

struct RwsBlockFile;
struct RwsChar;

// Status codes of the handle (besides those of the file layers).
enum RwsFontStatus : int {
    RWS_FONT_OK = 0,
    RWS_FONT_NO_MEMORY = 100,
    RWS_FONT_BAD_ARGUMENT = 101,  // no path, a bad number list, or the handle is open already
    RWS_FONT_NO_HANDLE = 102,
    RWS_FONT_NO_UNIT = 104,
    RWS_FONT_UNKNOWN_FORMAT = 105,
};

// Access modes of rws_open.
enum RwsOpenMode : int {
    RWS_OPEN_WRITE = 0,           // read and write
    RWS_OPEN_WRITE_CREATE = 1,    // read and write; a missing file is created
    RWS_OPEN_READ = 2,            // read only
    RWS_OPEN_READ_CREATE = 3,     // read only; a missing file is created (then open for writing)
};

constexpr uint32_t kRwsFontHeaderWords = 300000; // hdr and buf2 of a sequential font

struct RwsFont {
    char kind;            // sequential fonts: 's', 'b' ('S', 'B' in the other byte order)
    char fmt[3];          // format tag, two letters and NUL
    int32_t unit;         // file unit 1..99, 0 = none
    int16_t* hdr;         // sequential fonts: header and directory image
    uint32_t hdr_size;
    int16_t* buf2;        // sequential fonts: the coders' record buffer
    uint32_t buf2_size;
    char* path;           // owned; set exactly while the font is open
    SteMember charnums;   // all character numbers (u32), ascending; built on demand
    uint32_t block_size;  // block fonts: memory size of the block layer
    RwsBlockFile* block;  // block fonts: the open block file
    int32_t status;
};

// ---- Handle ----
RwsFont* rws_font_new(int unit);
int rws_font_init(RwsFont* font, int unit);
// unit 0: the highest free unit that no fixed caller uses (99 down to 1);
// 1..99: that unit when free; else 0.
int rws_unit_alloc(int unit);
// The tag from the extension of the path's last component ("vdx" gives "vx"
// in the same case; no extension gives "be").
void rws_format_from_extension(RwsFont* font);
// Opens (mode 1, 3: creates a missing file) the font; 101 on an open handle.
int rws_open(RwsFont* font, const char* path, const char* tag, int mode);
int rwbs_save(RwsFont* font);
int rws_close(RwsFont* font);
int rws_close_status(RwsFont* font);
void rws_font_free(RwsFont** font);
int rws_font_alloc_buffers(RwsFont* font);
void rws_font_free_buffers(RwsFont* font);
int rws_font_char_count(const RwsFont* font);
// Deletes the lock file (path + "_LOCK") and the file; missing files are no error.
int rwbs_unlock_and_remove(const char* path);

// ---- Queries ----
const char* rws_font_path(const RwsFont* font);
int rws_font_status(const RwsFont* font);
int rws_font_is_open(const RwsFont* font);
RwsBlockFile* rws_font_block_file(const RwsFont* font);
int rws_font_is_be(const RwsFont* font);
int rws_font_is_vdx(const RwsFont* font);
int rws_font_is_qq(const RwsFont* font);
int rws_font_is_sc(const RwsFont* font);
int rws_font_is_ib(const RwsFont* font);
int rws_font_is_ii(const RwsFont* font);
int rws_font_is_iq(const RwsFont* font);
int rws_font_outline_format(const RwsFont* font);

// ---- Header values ----
// The items of rws_font_info; every pointer may be null (item not wanted).
// Text outputs need 13, 81 and 3 bytes; text inputs are terminated strings.
struct RwsFontItems {
    int32_t* FontNumber = nullptr;
    char* FileName = nullptr;
    char* FontName = nullptr;
    char* FormatId = nullptr;
    int32_t* CreationDate = nullptr;  // day, month, year
    int32_t* ChangeDate = nullptr;
    int32_t* FontType = nullptr;
    int32_t* NumChars = nullptr;
    int32_t* CapHeight = nullptr;
    int32_t* BodySize = nullptr;
    int32_t* xHeight = nullptr;
    int32_t* BaseDistance = nullptr;
    int32_t* LineDistance = nullptr;
    int32_t* StrokeWidth = nullptr;
    double* ItalicAngle = nullptr;
    int32_t* PointSize = nullptr;
    int32_t* MediumWidth = nullptr;
    int32_t* xPixelSize = nullptr;
    int32_t* yPixelSize = nullptr;
    int32_t* xResolution = nullptr;
    int32_t* yResolution = nullptr;
    int32_t* ScanDirection = nullptr;
    int32_t* CellWidth = nullptr;
    int32_t* CellHeight = nullptr;
};

// mode 0 get, 1 set, 2 set every item (FormatId, the change date, NumChars
// and ScanDirection only then).
void rws_font_info(RwsFont* font, int mode, int32_t* FontNumber, char* FileName, char* FontName,
                   char* FormatId, int32_t* CreationDate, int32_t* ChangeDate, int32_t* FontType,
                   int32_t* NumChars, int32_t* CapHeight, int32_t* BodySize, int32_t* xHeight,
                   int32_t* BaseDistance, int32_t* LineDistance, int32_t* StrokeWidth,
                   double* ItalicAngle, int32_t* PointSize, int32_t* MediumWidth,
                   int32_t* xPixelSize, int32_t* yPixelSize, int32_t* xResolution,
                   int32_t* yResolution, int32_t* ScanDirection, int32_t* CellWidth,
                   int32_t* CellHeight);
void rws_font_info_items(RwsFont* font, int mode, const RwsFontItems& items);
void rws_font_header_io(RwsFont* font, int mode, const RwsFontItems& items);
void rws_font_header_io_block(RwsFont* font, int mode, const RwsFontItems& items);
int rws_font_body_size(RwsFont* font);
int rws_font_scan_type(RwsFont* font);
int rws_font_copy_header(RwsFont* dst, RwsFont* src, int body, int all);
int rws_copy_blank_padded(char* field, const char* text, int width);
char* rws_copy_trimmed(const char* field, char* out, int width);

// ---- Characters ----
int rwbs_read(RwsFont* font, RwsChar* ch, int number, int next);
int rwbs_write(RwsFont* font, RwsChar* ch);
int rws_delete_char(RwsFont* font, int number);
int rws_font_index_of_charnum(RwsFont* font, int number);
int rws_zaqnum_by_index(RwsFont* font, int index);
int rws_font_charnum_at_block(RwsFont* font, int index);
int rws_font_index_of_charnum_block(RwsFont* font, int number);
void rws_font_build_charnum_index(RwsFont* font);
void rws_font_clear_charnum_index(RwsFont* font);
int rws_font_find_charnum(RwsFont* font, int number);
int rws_font_has_char(RwsFont* font, int number);
int rws_font_charnum_list(RwsFont* font, int sorted, int32_t** numbers, int* count);
int rws_charnum_valid(int number, int block);
int rws_font_charnum_valid(const RwsFont* font, int number);
int rws_charnum_compare(const void* a, const void* b);
// flags: 1 block range, 2 numbers from 65537 with the wish's upper 16 bits
// kept, 4 the list is sorted already.
int rws_charnum_find_free(const int32_t* numbers, int count, int wish, int flags);
int rws_delete_obsolete(RwsFont* font, const int32_t* keep, int n);
int rws_font_count_missing(RwsFont* font, const int32_t* numbers, int n);
int rws_count_missing_chars(const char* path, const int32_t* numbers, int n);
int rws_charset_fill(RwsFont* font, int body, double advance, const int32_t* numbers, int n,
                     const void* ignored, int* added, int* invalid, int* failed);
int rwsfont_charset_adjust(const char* path, int body, double advance, const int32_t* numbers,
                           int n, const void* ignored, int* added, int* invalid, int* failed);
