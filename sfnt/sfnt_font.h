// One OpenType or TrueType font held in memory: its table directory with the
// raw big-endian bytes of every table, and three values the writer puts back
// into 'head', 'hhea' and 'maxp'.
//
// Not built yet: reading and writing a font file, adding and removing tables;
// only the records and the look-up of a table by its tag.
#pragma once

#include <cstdint>
#include <cstdio>

// One table. The data block holds at least length rounded up to a multiple
// of 4 bytes, and the bytes after length are zero.
struct SfntTableRecord {
    uint8_t* data;
    uint32_t tag;       // first character of the tag in the most significant byte
    uint32_t checkSum;
    uint32_t offset;    // in the file the table was read from
    uint32_t length;    // without padding
};

// The table directory: numTables records in ascending order of tag (as
// unsigned numbers); records is null when the font has no tables.
struct SfntDirectory {
    SfntTableRecord* records;
    uint32_t sfntVersion;  // 0x00010000 for TrueType outlines, 'OTTO' for CFF
    uint16_t numTables;
    uint16_t searchRange;
    uint16_t entrySelector;
    uint16_t rangeShift;
};

struct SfntFontInfo {
    uint32_t modified;           // low 32 bits of head.modified
    uint16_t numberLongMetrics;  // hhea.numberOfHMetrics
    uint16_t numGlyphs;          // maxp.numGlyphs
};

// A font owns its path, its directory, the records and their data blocks, and
// its info. The file is open only while the font is read or written.
struct SfntFont {
    char* path;
    FILE* file;
    SfntDirectory* directory;
    SfntFontInfo* info;
};

// Walks the records from the first: 1 at the first record with the tag; 0 at
// the first record with a greater tag or after the last. *record (when
// record is not null) receives the record found, or the place where a record
// with the tag belongs (the first greater record, or one past the last; null
// for a font without directory or records).
int SfntFindTable(SfntFont* font, uint32_t tag, SfntTableRecord** record);
