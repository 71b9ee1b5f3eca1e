// Big-endian numbers, tags, 2-character codes and fixed-point numbers of the
// sfnt tables.
//
// A tag is an unsigned 32-bit number whose most significant byte is the first
// of its four characters ('head' is 0x68656164); a 2-character code is built
// the same way in 16 bits. Fixed is a signed 32-bit number with 16 fraction
// bits, F2Dot14 a signed 16-bit number with 14 fraction bits.
//
// Readers take the variable first and the source second, writers the value
// first and the destination second; both return the position just past the
// bytes they handled, so that calls chain along a buffer. The values are the
// same on every host byte order.
//
// Every table decoder reads through the bounded readers: (variable, address
// of the cursor, end of the bytes). They return 0 and move the cursor on, or
// TT_SYNTAX_ERR (7006) when the value does not lie wholly before the end; the
// cursor then stays and the variable becomes 0.
#pragma once

#include <cstdint>

// ---- Readers ----
const uint8_t* SfntGetBE16(uint16_t* value, const uint8_t* src);
const uint8_t* SfntGetBE16(int16_t* value, const uint8_t* src);
const uint8_t* SfntGetBE24(uint32_t* value, const uint8_t* src);
const uint8_t* SfntGetBE32(uint32_t* value, const uint8_t* src);
const uint8_t* SfntGetBE32(int32_t* value, const uint8_t* src);

// Bounded readers.
int SfntGetByte(uint8_t* value, const uint8_t** src, const uint8_t* end);
int SfntGetBE16(uint16_t* value, const uint8_t** src, const uint8_t* end);
int SfntGetBE16(int16_t* value, const uint8_t** src, const uint8_t* end);
int SfntGetBE24(uint32_t* value, const uint8_t** src, const uint8_t* end);
int SfntGetBE32(uint32_t* value, const uint8_t** src, const uint8_t* end);
int SfntGetBE32(int32_t* value, const uint8_t** src, const uint8_t* end);
// Moves the cursor over n bytes; 7006 when fewer remain.
int SfntSkipBytes(uint32_t n, const uint8_t** src, const uint8_t* end);

// Host-order readers: the bytes copied into the variable in memory order (the
// big-endian value only on a big-endian host). The 24-bit form copies a zero
// byte and then the 3 bytes.
const uint8_t* SfntGetHost16(uint16_t* value, const uint8_t* src);
const uint8_t* SfntGetHost24(uint32_t* value, const uint8_t* src);
const uint8_t* SfntGetHost32(uint32_t* value, const uint8_t* src);

// ---- Writers (the low 16, 24 or 32 bits of value) ----
uint8_t* SfntPutBE16(uint32_t value, uint8_t* dst);
uint8_t* SfntPutBE24(uint32_t value, uint8_t* dst);
uint8_t* SfntPutBE32(uint32_t value, uint8_t* dst);
uint8_t* SfntPutLE16(uint32_t value, uint8_t* dst);
uint8_t* SfntPutLE24(uint32_t value, uint8_t* dst);
uint8_t* SfntPutLE32(uint32_t value, uint8_t* dst);

// ---- Tags and 2-character codes ----
// The 4 (2) bytes, most significant first, no terminator; returns dst + 4 (+ 2).
uint8_t* SfntTagToBytes(uint32_t tag, uint8_t* dst);
uint8_t* SfntTag2ToBytes(uint16_t code, uint8_t* dst);
uint32_t SfntBytesToTag(const uint8_t* src);
uint16_t SfntBytesToTag2(const uint8_t* src);
// The 4 characters of a tag and a NUL into buf (at least 5 bytes); returns buf.
char* SfntTagToString(uint32_t tag, char* buf);
// The 2 characters of a code and a NUL into buf (at least 3 bytes); returns buf.
char* SfntTag2ToString(uint16_t code, char* buf);
// The tag of the first 4 characters of text, padded with blanks; a null or
// empty text gives 0x20202020.
uint32_t SfntStringToTag(const char* text);
// The code of the first 2 characters of text, padded with blanks.
uint16_t SfntStringToTag2(const char* text);
// Every byte from 'A' to 'Z' in lower case.
uint32_t SfntTagToLower(uint32_t tag);
// 0 for equal tags, else the difference of the first differing characters
// (bytes 0 to 255, the most significant first): the order of tag-sorted
// OpenType records.
int SfntCompareTags(uint32_t a, uint32_t b);
// 1 when every byte is printable (0x20 to 0x7E), else 0.
int SfntIsPrintChar(uint8_t c);
int SfntIsPrintTag2(uint16_t code);
int SfntIsPrintTag(uint32_t tag);

// ---- Fixed-point numbers ----
double SfntFixedToDouble(int32_t value);
// value / 65536 into *out, computed from the unsigned low 16 bits and the
// signed high 16 bits; returns out. The second form returns the double.
double* SfntFixedToDoubleOut(int32_t value, double* out);
double SfntFixedToDoubleOut(int32_t value);
// The low 16 bits of value taken signed, / 16384.
double SfntF2Dot14ToDouble(int32_t value);
// x clamped to -32768 .. 32767 + 65535/65536, times 65536, rounded to the
// nearest integer with halves away from zero.
int32_t SfntDoubleToFixed(double x);
// x clamped to -2 .. 0x7FFF/16384 as F2Dot14 (the two's complement bits):
// the Fixed value divided by 4, rounded with halves upwards.
uint16_t SfntDoubleToF2Dot14(double x);
// *v becomes the next multiple of 4 that is not below it (0 stays 0).
void SfntRoundUp4(uint32_t* v);
