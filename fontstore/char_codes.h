// Small helpers on character codes and character keys.
#pragma once

#include <cstdint>

// The code's bit 0x80: non-zero for the upper half of an 8-bit code page
// (such bytes never count as blanks).
inline int is_high_byte(int code) { return code & 0x80; }

// key = font number * 65536 + character number when both, read as unsigned
// 32-bit numbers, are at most 65535; else 0. Stored through key and returned.
inline uint32_t* make_char_key(const uint32_t* font, const uint32_t* character, uint32_t* key)
{
    *key = (*font <= 65535u && *character <= 65535u) ? *font * 65536u + *character : 0u;
    return key;
}
