// Small routines of the core: conversions between blank-padded fixed-length
// text fields and terminated strings, environment values into such fields,
// whole-file reads, the friendly names of OpenType features, zero-filled
// blocks and the clearing of a part's arrays.
#pragma once

#include <cstdint>

// A new terminated string (zaqmalloc) of the field's characters with the
// trailing blanks removed; the caller frees it. Null when out of memory.
char* fstr_to_cstr(const char* field, int32_t length);

// The length of a blank-padded field without its trailing blanks (0 for an
// all-blank field or a length of 0 or less).
int32_t fstr_len(const char* field, int32_t length);

// Fills the value field with blanks, then copies the value of the environment
// variable named by the name field (trailing blanks dropped) into it when the
// variable exists and its value fits. Names over 255 characters are not
// looked up.
void fstr_getenv(const char* name, char* value, int32_t nameLength, int32_t valueLength);
// As fstr_getenv; *length = fstr_len of the value field, *status 1 when that
// is 0 (not set, empty or too long), else 0.
void fstr_getenv_status(const char* name, char* value, int32_t* length, int32_t* status,
                        int32_t nameLength, int32_t valueLength);

// Fills the field with blanks, then copies the string's characters into it
// (no terminator; a longer string is cut at the field's length).
void cstr_to_fstr(const char* string, char* field, int32_t length);

// Reads a whole file into a new buffer of *size + 100 bytes (the extra bytes
// not cleared; the caller frees the buffer). *status and the result: 0 ok, 1
// cannot open, 2 cannot stat, 3 no memory (also for a file larger than the
// program can hold), 9 read error; after a failure *buffer is null and
// *size 0. Messages go to the core's message receiver.
int read_whole_file(const char* path, char** buffer, int64_t* size, int* status);

// The registered friendly name of an OpenType feature tag (exact,
// case-sensitive; "ss01" stands for all stylistic sets), or
// "no_friendly_name_available".
const char* feature_friendly_name(const char* tag);

// A zero-filled block of size bytes; null when out of memory.
void* calloc_bytes(uint32_t size);

// Sets both counters to 0, the first entryCount entries of the three arrays
// and the first kindCount kinds to 0 (null arrays and counters are passed
// over).
void clear_part_arrays(int16_t* kinds, int32_t kindCount, int32_t* first, int32_t* second,
                       int32_t* third, int32_t entryCount, int32_t* counter1, int32_t* counter2);
