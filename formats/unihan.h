// The Unihan database: for a code point of a CJK ideograph, the Unihan fields
// (tag and value) recorded for it. Read from the binary file "unihan.db",
// built from the Unihan text files of the Unicode Character Database.
//
// Binary file, all integers big-endian: magic "UHDB", version 1, the number
// of code points N; per code point its value (4 bytes) and the number of
// tags T (2 bytes, 0 to 32767); per tag the keyword number (2 bytes, 1 to 90)
// and the value length L (2 bytes, 0 to 32767), then L value bytes.
//
// Messages go to the core's message receiver (util/core_message.h).
#pragma once

#include <cstddef>
#include <cstdint>

struct KeyValList;

struct UnihanTag {
    char* tag;    // owned
    char* value;  // owned
};

struct UnihanChar {
    uint32_t code;
    uint32_t count;
    UnihanTag* tags;
};

struct UnihanDb {
    uint32_t count;
    UnihanChar* chars;
};

constexpr uint32_t kUnihanMagic = 0x55484442u;
constexpr int kUnihanKeywordCount = 91;

// A new database from the binary file, or null with a message. The whole
// file is checked against its own length: counts and lengths that the data
// cannot hold, negative 16-bit counts and keyword numbers outside 1-90 are
// refused.
UnihanDb* readbinary(const char* path);
// The same from bytes in memory; name stands for the file in messages.
UnihanDb* unihan_read_buffer(const unsigned char* data, size_t size, const char* name);

// Adds the lines of a Unihan text file (code point, tag and value separated
// by tabs) to db. 0, or 1 when the file cannot be read or a line is bad (the
// lines before it stay).
int unihan_read_text(const char* path, UnihanDb* db);
// Adds one field, appending the code point when it is new. 1 when the code
// point already has that tag (the first value stays), or when memory runs
// out.
int unihan_add_tag(UnihanDb* db, uint32_t code, const char* tag, const char* value);
// Writes db as a binary file (beside path, then renamed over it). 0, or 1
// for an unknown tag, a count or length of 32768 or more, or a write error.
int binarize(const UnihanDb* db, const char* path);

// A new list (free it with unihan_list_free) with copies of the
// fields of the first entry of code, in file order; empty when code is
// absent. Null without database.
KeyValList* unihan_list(const UnihanDb* db, uint32_t code);
// keyval_list_free and the list itself; null is allowed.
void unihan_list_free(KeyValList* list);
// Releases the database and everything it holds.
void unihan_free(UnihanDb* db);

// The keyword number of a tag name (exact comparison), 0 when absent.
int unihan_keyword_number(const char* tag);
// The tag name of a keyword number, or null.
const char* unihan_keyword_name(int number);
