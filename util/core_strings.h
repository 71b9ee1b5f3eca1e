// Conversion of the core's fixed-length text fields to terminated strings.
#pragma once

#include <cstdint>

// A new terminated string (zaqmalloc) of the field's characters with the
// trailing blanks removed; the caller frees it. Null when out of memory.
char* fstr_to_cstr(const char* field, int32_t length);

// The length of a blank-padded field without its trailing blanks (0 for an
// all-blank field or a length of 0 or less).
int32_t fstr_len(const char* field, int32_t length);
