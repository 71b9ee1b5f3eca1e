// KA record files: records of keyed element lists, one text line of decimal
// values per record, held in memory packed into 16-bit words with three
// directory tables (first word, first key, second key of each record).
//
// Record layout (n elements, 3 + 4n words): first key, second key, n, then
// class, element number, x, y per element. Keys, classes and element numbers
// are unsigned values up to 65534 packed into signed words (values above
// 32767 as value - 65535). The variant (1 characters, 2 elements, 3
// sub-elements) fixes the range of every field; in variant 1 the character
// number is split into its high and low 16 bits and the file leaves out the
// second key.
#pragma once

#include <cstdint>

// Packs 0..65534 into a word (status 0); anything else gives word 0, status 1.
void pack_u16_word(int32_t value, int16_t* word, int32_t* status);
// The inverse: the word, plus 65535 when negative.
void unpack_u16_word(int16_t word, int32_t* value);

// Converts one record: direction 1 from values (4n + 3 integers) to words,
// giving the two keys; direction 2 from words to values. kind 1, 2 or 3.
// *error 1 when a value is out of its range (n outside 1..43 included); the
// words or values written before that stay.
void ka_record_convert(int32_t direction, int32_t kind, int16_t* words, int32_t* key1,
                       int32_t* key2, int32_t* values, int32_t* error);

// The record store of one file. starts[i] is the 1-based index of record i's
// first word (0 or less: deleted).
struct KaRecordStore {
    int16_t* words;
    int32_t word_capacity;
    int32_t used;
    int32_t count;
    int32_t* starts;
    int32_t* keys1;
    int32_t* keys2;
    int32_t record_capacity;
};

// Status codes of rwskac (rwskaerr gives their texts).
enum KaRecordStatus : int32_t {
    KA_OK = 0,
    KA_CANNOT_OPEN_OLD = 1,
    KA_NOT_FOUND = 2,
    KA_READ_ERROR = 3,
    KA_WRITE_ERROR = 4,
    KA_CANNOT_CREATE = 5,
    KA_NO_READ_PERMISSION = 6,
    KA_COUNT_MISMATCH = 7,
    KA_TRUNCATE_FAILED = 8,
    KA_NO_WRITE_PERMISSION = 9,
    KA_UNKNOWN_FUNCTION = 10,
    KA_CANNOT_OPEN_READONLY = 11,
    KA_BAD_DESCRIPTOR = 12,
    KA_CANNOT_STAT = 13,
    KA_BAD_RECORD = 14,
    KA_ENTRY_SKIPPED = 15,
    KA_TOO_MANY_RECORDS = 16,
    KA_TOO_MANY_WORDS = 17,
    KA_NO_MEMORY = 18,
    KA_OUT_OF_RANGE = 19,
    KA_SEEK_FAILED = 20,
    KA_CLOSE_FAILED = 21,
    KA_RECORD_TOO_LONG = 22,
};

// The one access routine. code: 1 open read/write, 2 create, 3 write the
// store, 4 open read-only, 5 read into the store, 6 close (an empty file
// opened for writing is deleted), 7 = 4, 5, 6, 8 as 3 value by value.
// Messages go to the KA message sink (ka_set_message_sink, ka_file.h).
void rwskac(const int32_t* code, const int32_t* variant, int32_t* fd, const char* path,
            int16_t* words, const int32_t* word_capacity, int32_t* starts, int32_t* keys1,
            int32_t* keys2, const int32_t* record_capacity, int32_t* count, int32_t* used,
            int32_t* status);
// The same over a store.
void rwskac_store(int32_t code, int32_t variant, int32_t* fd, const char* path,
                  KaRecordStore* store, int32_t* status);
// The message of a status, blank-padded into a field of length characters.
void rwskaerr(const int32_t* status, char* field, int32_t length);

// Sets every directory entry and word of a store to zero, count and used 0.
void ka_store_clear(KaRecordStore* store);

// The KA record parts of the current font: part 1 ("e", variant 1), part 2
// ("s", variant 2), part 3 ("p", variant 3). Single GUI-thread state.
struct KaPartStores {
    char font_name[10];   // blank-padded; the part name drops its last character
    char dir_code[4];     // archive code of ka_archive_path
    char message[80];     // rwskaerr text of the last failure, blank-padded
    KaRecordStore parts[3];
};
KaPartStores& ka_part_stores();
// Frees the stores and blanks the fields (tests).
void ka_part_stores_reset();
// Reads parts 1 to *parts (1..3; other values do nothing) of the font named in
// ka_part_stores() into its stores. Stops at the first failure with rwskac's
// status and its text in the message field; a path that does not fit gives 2.
void readka_parts(const int32_t* parts, int32_t* status);
