// Code tables: character layout files (.cha) read into column tables keyed by
// one of 75 key types, their queries, dump and checks, and the line reader
// that several text readers share.
//
// A layout file is text: the line holding "Version 002.000", the line
// holding "Starttable", then a header line of key names separated by ";",
// one row per further line holding a ";", and the line holding "Endtable".
// Lines starting with c or C are comments wherever they stand. LF, CR and CR
// LF line ends are accepted; a line longer than 255 characters is cut there
// and its rest read as a further line.
#pragma once

#include <cstdint>
#include <cstdio>

// Key types: indices into the fixed table of 75 key names. INDEX (0) is the
// row number and never a stored column; UNKNOWN (74) is every header field
// that names no key.
enum ChaKeyType : int32_t {
    CHA_KEY_NONE = -1,
    CHA_INDEX = 0,
    CHA_ZAQNum = 1,
    CHA_PSNum = 3,
    CHA_PSName = 4,
    CHA_QDNum = 5,
    CHA_ANNum = 6,
    CHA_UNINum = 11,
    CHA_KernClass = 14,
    CHA_GlyInd = 19,
    CHA_YMin = 26,
    CHA_YMax = 27,
    CHA_LSB = 28,
    CHA_RSB = 29,
    CHA_CID = 36,
    CHA_NiceName = 73,
    CHA_UNKNOWN = 74,
};
constexpr int kChaKeyCount = 75;

// Cell kinds (cha_key_width).
enum ChaCellKind : int {
    CHA_CELL_TEXT = 0,
    CHA_CELL_16 = 1,
    CHA_CELL_32 = 2,
};

// The empty value of a number cell; the metric keys YMin .. RSB use
// kChaEmptyMetric so that negative metrics stay usable.
constexpr int32_t kChaEmptyNumber = -1;
constexpr int32_t kChaEmptyMetric = INT32_MIN;

// Statuses of cha_table_read.
enum ChaReadStatus : int {
    CHA_OK = 0,
    CHA_CANNOT_OPEN = 1,
    CHA_NO_MEMORY = 2,
    CHA_BAD_FORMAT = 3,  // a marker or the header line is missing
};

// Statuses of the layout checks (besides those of cha_table_read).
enum ChaCheckStatus : int {
    CHA_CHECK_NO_MEMORY = 1001,
    CHA_CHECK_NO_KEY = 1002,
    CHA_CHECK_FAILED = 1003,  // duplicates, empty values or inconsistent references
};

struct ChaColomn {
    int32_t keyType;  // 1 .. 74
    char* name;       // the canonical key name (owned)
    void* cells;      // lNoOfEntries cells of the key's kind: int16_t, int32_t or char* (owned)
};

struct ChaTable {
    char* pchName;  // the path the table was read from (owned; kept when reading fails)
    FILE* file;     // open only while the table is read
    int16_t sNoOfKeys;
    int32_t lNoOfEntries;
    ChaColomn* pChaColomn;
};

// Message function of the checks: a number (always 0 here) and the text.
typedef void (*ChaMessageFunc)(int32_t code, const char* text);

// ---- Key names ----
// The name of key type k (0 .. 74); null otherwise.
const char* cha_key_type_name(int32_t k);
// The key type of a header field (exact, case-sensitive; 74 when unknown).
int32_t cha_key_type_from_name(const char* name);
// Cell kind of a key type: 0 text, 1 signed 16-bit, 2 signed 32-bit.
int cha_key_width(const ChaTable* table, int32_t keyType);

// ---- Table ----
void cha_table_init(ChaTable* table);
void cha_table_free(ChaTable* table);
// Reads path into table (whatever it held is released first): 0, or 1
// cannot open, 2 out of memory, 3 badly formed.
int cha_table_read(const char* path, ChaTable* table);

int32_t cha_table_rows(const ChaTable* table);
int16_t cha_table_keys(const ChaTable* table);
// 0 for "INDEX"; else the key type of the first column whose name equals
// name; -1 when there is none.
int32_t cha_table_key_type(const ChaTable* table, const char* name);
int32_t cha_table_key_type2(const ChaTable* table, const char* name);
// 1 for INDEX; else the number of columns with that key type.
int cha_table_has_key(const ChaTable* table, int32_t keyType);
// The number of cells with a value over all columns of the key type (the
// row count for INDEX, 0 for -1).
int32_t cha_table_count_values(const ChaTable* table, int32_t keyType);
int32_t cha_table_count_values2(const ChaTable* table, int32_t keyType);
// The largest cell over the columns of the key type (rows - 1 for INDEX; -1
// without rows or columns; the current result at a text column).
int32_t cha_table_max_value(const ChaTable* table, int32_t keyType);
int32_t cha_table_max_value2(const ChaTable* table, int32_t keyType);
// Collects the B values of every row whose A value equals key. key points
// to an int16_t (16-bit A), is the text (text A) or points to an int32_t;
// out is an int16_t, char* or int32_t array by the kind of B (INDEX: row
// numbers as int32_t). 0 done; 1 out full (capacity reached, or capacity
// below 1) or a key type is -1.
int cha_table_lookup(const ChaTable* table, int32_t keyA, int32_t keyB, const void* key,
                     int32_t* count, void* out, int32_t capacity);
int cha_table_lookup32(const ChaTable* table, int32_t keyA, int32_t keyB, const void* key,
                       int32_t* count, void* out, int32_t capacity);
// The cells of the first column with that key type; null for 0 and below or
// when absent.
void* cha_table_column(const ChaTable* table, int32_t keyType);
// The stored name / key type of column index; null / -1 outside the columns.
const char* cha_table_key_name_at(const ChaTable* table, int16_t column);
int32_t cha_table_key_type_at(const ChaTable* table, int16_t column);
// "INDEX" for 0; the stored name of the first column of the type; else null.
const char* cha_table_key_name(const ChaTable* table, int32_t keyType);

// Writes the table as text to outPath (title may be null): 0, 1 when the
// file cannot be created.
int cha_table_dump(const char* outPath, const char* title, const ChaTable* table);

// ---- Checks of a character layout file ----
// flags: 1 read only; 2 the encoding key must exist; 4 no value twice; 8 no
// empty value. 0, 1002, 1003, 1001 or the reader's status.
int cha_layout_check(const char* path, const char* keyName, ChaMessageFunc message, int flags);
// Checks that a 32-bit key and a text key refer to each other consistently.
int cha_layout_check_reference(const char* path, const char* keyName, const char* refKeyName,
                               ChaMessageFunc message);

// ---- Glyph names ----
// Reads the table and builds names[g] = the PSName of the row whose GlyInd
// is g (null when none), count = largest GlyInd + 1: 0, or 1 on failure.
// Each mapping, each glyph without a name and a failure are told to message
// (may be null).
int cha_glyph_names_read(const char* path, char*** names, int32_t* count,
                         ChaMessageFunc message);
// Frees each name (the array itself stays the caller's: std::free); returns
// count.
int32_t cha_glyph_names_free(char** names, int32_t count);

// ---- Text helpers ----
// Reads one line into buffer (size n >= 2): up to a LF, a CR or CR LF (stored
// as one LF), the end of the file, or n - 1 characters (the rest of the line
// stays for the next call). Returns the buffer, or null at the end of the
// file with nothing read or when a character cannot be pushed back.
char* text_read_line(char* buffer, int n, std::FILE* file);
// A new NUL-terminated copy of len bytes; null for len < 1 or > 32767 or
// when out of memory.
char* str_dup_len(const char* bytes, int32_t len);
