// Conversion of the core's fixed-length text fields to terminated strings.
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
