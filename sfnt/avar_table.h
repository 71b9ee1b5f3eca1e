// The 'avar' table (axis variations): per axis a piecewise-linear map of
// normalised coordinates, kept as typed arrays so that the node tree copies,
// pastes and frees them through the accessors below.
//
// External form, big-endian: u16 majorVersion, u16 minorVersion, u16
// reserved (dropped on reading, written as 0), u16 axisCount, then per axis
// u16 positionMapCount and that many (F2Dot14 from, F2Dot14 to) pairs.
#pragma once

#include <cstdint>

#include "util/util.h"

struct SfntAvarValueMap {
    int16_t fromCoordinate;  // F2Dot14
    int16_t toCoordinate;    // F2Dot14
};

struct SfntAvarSegmentMap {
    uint64_t positionMapCount;
    SfntAvarValueMap* axisValueMaps;
};

struct SfntAvarTable {
    uint16_t majorVersion;
    uint16_t minorVersion;
    uint64_t axisCount;
    SfntAvarSegmentMap* segmentMaps;
};

// Member 0 of a table: its segment maps (16-byte elements with the nested
// accessor SfntAvarSegmentMap_info).
SteArray* SfntAvarTable_info(void* record, uint64_t member, SteArray* view, int mode);
// Member 0 of a segment map: its pairs (4-byte elements ordered by
// SfntAvarValueMap_compare).
SteArray* SfntAvarSegmentMap_info(void* record, uint64_t member, SteArray* view, int mode);
// Member 0 of a bare (count, pointer) pair of segment maps.
SteArray* SfntAvarSegmentMaps_info(void* record, uint64_t member, SteArray* view, int mode);
// Orders two pairs only when both coordinates agree in direction: 1 when
// a.from > b.from and a.to >= b.to, -1 when a.from < b.from and a.to <=
// b.to, else 0 (equal from values, or crossing pairs).
int SfntAvarValueMap_compare(const void* a, const void* b);

// Decodes `length` bytes into a new table; the pairs stay in file order.
// 0, TT_NO_MEM_AVAIL (7002) or TT_SYNTAX_ERR (7006: no data, fewer than 8
// bytes, or a segment map running past the end). On failure *table is null.
int SfntExtIntAvar(const uint8_t* data, SfntAvarTable** table, uint32_t length);
// Encodes a table into a new block (zero-padded to a multiple of 4) that the
// caller owns. 0, 7002, 7006 (no table or output, a count above 65535, a
// count without its array), or a status of the byte buffer. On failure
// *data is null and *length 0.
int SfntIntExtAvar(const SfntAvarTable* table, uint8_t** data, uint32_t* length);
// Frees the table with all its arrays and nulls the pointer.
void SfntFreeAvar(SfntAvarTable** table);
