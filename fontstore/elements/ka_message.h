// The message sink and the field conversion shared by the KA and SMF file routines.
#pragma once

#include <cstdint>

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void ka_message(const char* format, ...);

// A decimal field: leading blanks skipped, an optional sign, digits up to the first other
// character; no digits give 0. Values beyond 32 bits are held at the nearest limit.
int32_t ka_field_int(const char* s);
