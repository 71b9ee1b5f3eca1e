// Tags, 2-character codes and fixed-point numbers of the sfnt tables.
//
// A tag is an unsigned 32-bit number whose most significant byte is the first
// of its four characters ('head' is 0x68656164); a 2-character code is built
// the same way in 16 bits. Fixed is a signed 32-bit number with 16 fraction
// bits, F2Dot14 a signed 16-bit number with 14 fraction bits.
#pragma once

#include <cstdint>

// The 4 characters of a tag and a NUL into buf (at least 5 bytes); returns buf.
char* SfntTagToString(uint32_t tag, char* buf);
// The 2 characters of a code and a NUL into buf (at least 3 bytes); returns buf.
char* SfntTag2ToString(uint16_t code, char* buf);
// The tag of the first 4 characters of text, padded with blanks; a null or
// empty text gives 0x20202020.
uint32_t SfntStringToTag(const char* text);
// The code of the first 2 characters of text, padded with blanks.
uint16_t SfntStringToTag2(const char* text);
// x clamped to -32768 .. 32767 + 65535/65536, times 65536, rounded to the
// nearest integer with halves away from zero.
int32_t SfntDoubleToFixed(double x);
// x clamped to -2 .. 0x7FFF/16384 as F2Dot14 (the two's complement bits).
uint16_t SfntDoubleToF2Dot14(double x);
