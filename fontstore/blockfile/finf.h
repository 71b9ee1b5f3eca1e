// Font information keywords: the FINF block of a block font and the
// font-metrics keyword section of KFM text files.
//
// The list RwsFinf is indexed by keyword number - 1. A keyword holds a number,
// a text, or name records (several lines, each ending in a line feed).
#pragma once

#include <cstdint>
#include <cstdio>

struct RwsBlockTable;
struct RwsBlockFile;

// Value kinds of a keyword.
enum RwsFinfKind : int16_t {
    RWS_FINF_NUMBER = 0,
    RWS_FINF_TEXT = 1,
    RWS_FINF_NAMES = 2,
    RWS_FINF_NOT_STORED = 3,
};

// Keywords the code names.
enum RwsFinfKeyword : int {
    RWS_FINF_COMMENT = 17,
    RWS_FINF_FAMILY_CLASS = 257,
    RWS_FINF_TTNAME = 285,
    RWS_FINF_LAST_KEYWORD = 309,  // the block file grows its list to this many entries
};

struct RwsFinfEntry {
    uint16_t number;   // keyword number; 0 = unused entry
    int16_t kind;      // RwsFinfKind
    int32_t value;     // kind 0
    char* text;        // kinds 1 and 2: owned, `length` bytes, no terminator
    int16_t lines;     // kind 2: number of lines
    uint16_t length;   // value length in bytes (4 for a number); 0 = empty
};

struct RwsFinf {
    RwsFinfEntry* entries;  // owned
    uint16_t count;
};

// Grows the list to n entries (new entries empty); nothing for n 0 or not
// above the count. 0 or 17.
int rws_finf_resize(RwsFinf* list, int n);
// Frees every text and the array; the list is left empty.
void rws_finf_free(RwsFinf* list);
// The number of a keyword name (0 when unknown) and the name of a number
// (null when none). -1 is "StartFontMetrics", -2 "EndFontMetrics".
int rws_finf_key_id(const char* name);
const char* rws_finf_key_name(int number);
int rws_finf_value_kind(int number);

// The FINF block buffer of the block table from the list, and back. 0 or 17;
// decoding also gives 24 for an entry with keyword 0, an entry length below 4
// or an entry running past the block (the entries before it are kept).
int rws_finf_encode(const RwsFinf* list, RwsBlockTable* table);
int rws_finf_decode(const RwsBlockTable* table, RwsFinf* list);

// Reads the keyword section of a KFM file into the list (see the file's
// comment for the rules of overwrite). 0, 2, 3, 5, 8, 17 or 21.
int rws_finf_read_kfm(const char* path, int overwrite, RwsFinf* list);
// Writes the keyword lines of the list; 0 or 4.
int rws_finf_write_kfm(const RwsFinf* list, std::FILE* file);
// Writes a KFM file; an existing one is replaced (replace set, else 6) by a
// copy with the new section, keeping the lines before, the unknown keywords
// inside and everything after the old section.
int rws_finf_save_kfm(const RwsFinf* list, int replace, const char* path);
// Sets one entry of the font's list: 19 when it holds a value and replace is
// not set.
int rws_finf_set(RwsBlockFile** file, int keyword, int32_t number, const char* text,
                 int replace);
// code 4 reads, code 3 writes the KFM file beside the font (its path with the
// last two characters replaced by "kfm").
int rws_finf_kfm_io(int code, int replace, RwsBlockFile** file);
