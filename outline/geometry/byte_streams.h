// Values in byte streams in the machine's byte order, copied byte by byte so
// that the buffers need no alignment, and the rounding the hint streams use.
// The put and get routines return the pointer moved past the value.
#pragma once

#include <cstdint>

uint16_t bs_peek_u16(const uint8_t* p);
int32_t bs_peek_i32(const uint8_t* p);
const uint8_t* bs_get_i16(int16_t* value, const uint8_t* p);
const uint8_t* bs_get_i32(int32_t* value, const uint8_t* p);
// Writes the low 16 bits of the value.
uint8_t* bs_put_i16(int32_t value, uint8_t* p);
uint8_t* bs_put_i32(int32_t value, uint8_t* p);
uint8_t* bs_put_f32(float value, uint8_t* p);
// Reads the signed 16-bit value at source, scales it by factor, rounds it
// with round_to_u16 and writes it at destination.
uint8_t* bs_scale_i16(const uint8_t* source, float factor, uint8_t* destination);

// Rounds halves away from zero (x - 0.5 below 0, else x + 0.5 in single
// precision, truncated) and keeps the low 16 bits: -2.5 gives -3, stored as
// 65533. Values beyond the 32-bit range are held at its limits first; NaN
// gives 0. (The same rounding to a 32-bit integer is round_to_int,
// outline_math.h.)
uint16_t round_to_u16(float x);
// The low byte of the word, with bit 7 set when the word is negative.
uint8_t flag_byte(int16_t word);
// Sorts a ascending by signed byte value (stable insertion sort), moving the
// element of b at the same index along. n when n < 2, else n - 1.
int16_t sort_chars_with_partner(char* a, char* b, int16_t n);
