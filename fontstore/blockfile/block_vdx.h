// Characters of block fonts as the arrays of the digitised form: a header of
// float values, the contour header khead, point kinds, x and y.
#pragma once

#include <cstdint>

#include "fontstore/blockfile/block_file.h"

// rwbiic(code, file, number, head, khead, khead capacity, kinds, x, y, point
// capacity, status): code 1 read, 2 read next, 7 read previous, 3 write
// unless the font holds exactly this character, 4 write as new only, 5
// write under the largest number plus one, 8 compare only (9999 when it
// differs), 6 delete. Reading through a font opened for writing repairs a
// stored box that does not match the points. A write stores no hints.
void rwbiic(int code, RwsBlockFile** file, int32_t* number, float* head, int16_t* khead,
            int32_t khead_cap, int16_t* kinds, float* x, float* y, int32_t point_cap,
            int32_t* status);

// The unit for a digitised header: every stored value within 16 bits.
void rws_vdx_unit(const float* head, int* unit);
// The same for the header and the points (n of them) that are to be coded.
int rws_vdx_unit_points(const float* head, const float* x, const float* y, int32_t n);
// Encodes the arrays into the write buffers (empty hint part). x is moved by
// -head[12] and head[12], head[13] follow, in the caller's arrays. 0, 17, or
// 61 when the arrays do not describe a character that can be coded.
int rws_vdx_to_ii(RwsBlockTable* table, uint32_t number, float* head, const int16_t* khead,
                  float* x, float* y, const int16_t* kinds);
// The steps of rws_vdx_to_ii; each reports the bytes of its part.
int rws_vdx_put_contours(RwsBlockTable* table, const int16_t* khead, uint32_t* bytes);
int rws_vdx_put_points(RwsBlockTable* table, float* head, float* x, float* y,
                       const int16_t* kinds, int unit, uint32_t* bytes);
int rws_vdx_put_no_hints(RwsBlockTable* table, uint32_t* bytes);
int rws_vdx_put_head(RwsBlockTable* table, uint32_t number, const float* head, int unit,
                     uint32_t record_length);
// Decodes the read buffers into the arrays: 0, 30 (arrays too small) or 61.
int rws_ii_to_vdx(const RwsBlockTable* table, float* head, int16_t* khead, int32_t khead_cap,
                  float* x, float* y, int16_t* kinds, int32_t point_cap);
// 0 when the font holds the number with a record equal to the write buffers
// in everything but number, length, reserved word and hints; else 1.
int rws_vdx_char_differs(RwsBlockFile* file, uint32_t number);
