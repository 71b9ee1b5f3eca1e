// The 'cmap' table in its reader's form: the encoding records and each
// subtable's header fields and body, as the checked decoder makes them and
// the encoder writes them.
//
// A body is the subtable's bytes after its header: formats 2, 4 and 6 as
// 16-bit words in machine order, format 12 as 32-bit words in machine order
// (the group count first), all other formats (0, 8, 10, 14 and unknown ones)
// as the file's bytes. bodySize counts the bytes the body holds; a trailing
// odd byte of a word format stays as it was read.
#pragma once

#include <cstdint>

struct SfntCmapUvsRange {
    uint32_t startUnicodeValue;  // 24 bits in the file
    uint8_t additionalCount;
};

struct SfntCmapUvsMapping {
    uint32_t unicodeValue;  // 24 bits in the file
    uint16_t glyphID;
};

struct SfntCmapVarSelector {
    uint32_t varSelector;  // 24 bits in the file
    uint32_t defaultUVSOffset;
    uint32_t nonDefaultUVSOffset;
    uint32_t numUnicodeValueRanges;
    SfntCmapUvsRange* ranges;
    uint32_t numUVSMappings;
    SfntCmapUvsMapping* mappings;
};

struct SfntCmapSubtable {
    uint16_t platformID;
    uint16_t encodingID;
    uint16_t format;
    uint16_t language;  // the 16-bit header fields of formats 0 to 6
    uint16_t length;
    uint32_t length32;  // the whole subtable length, header included
    uint32_t language32;
    uint32_t numGroups;              // format 12 (plain decoder)
    uint32_t numVarSelectorRecords;  // format 14 (plain decoder)
    SfntCmapVarSelector* varSelectorRecords;
    void* body;
    uint32_t bodySize;  // bytes held in body
};

struct SfntCmapTable {
    uint16_t version;
    uint16_t numTables;
    SfntCmapSubtable* subtables;
};

// Header size and least subtable length of a format.
uint32_t SfntCmapHeaderSize(int format);
uint32_t SfntCmapMinSize(int format);

// The bytes from the offset of subtable `index` to the next greater offset of
// another subtable or to the table length, whichever is nearer; 0 when the
// offset is not below the table length, the index is out of range or there
// are no offsets.
uint32_t SfntCmapSubtableRoom(uint32_t index, const uint32_t* offsets, uint32_t count,
                              uint32_t length);

// Decodes `length` table bytes (0xFFFFFFFF when the length is unknown: the
// bytes are then trusted) into a new table. Each subtable must fit the room
// to the next subtable: a room of 1 byte or less, below the format's least
// length, or below the subtable's own length gives TT_SYNTAX_ERR (7006); an
// unknown format keeps its room as raw bytes, or gives
// TT_UNSUPPORTED_FORMAT_ERR (7022) when the length is unknown. 0, 7002, 7006
// or 7022; on failure *table is null.
int SfntExtIntCmapChecked(const uint8_t* data, SfntCmapTable** table, uint32_t length);

// Frees the table with its subtables' bodies and format-14 arrays and nulls
// the pointer; a null table is ignored.
void SfntFreeCmap(SfntCmapTable** table);

// Writes the table: version 0, the encoding records, then the subtables one
// after the other in record order, each with its header fields from the
// record (length32 is the whole subtable length) and its body. On success
// *data is a new block of the length rounded up to 4, zero-padded, and
// *length the table length. 0; 7002; 7006 when a subtable's body holds fewer
// bytes than its length needs, or when a subtable of formats 0 to 6 is longer
// than its 16-bit length field can say. On failure *data is null and
// *length 0.
int SfntIntExtCmap(const SfntCmapTable* table, uint8_t** data, uint32_t* length);
