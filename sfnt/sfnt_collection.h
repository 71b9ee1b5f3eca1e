// A TrueType collection held in memory: a header with one SfntFont per
// member font. Two records of different members share a table when their
// data fields hold the same block.
//
// Not built yet: reading, writing, sharing and unsharing a collection; only
// the records, and the two routines with which the collection layout of the
// font-file classes shares identical tables and fills each member's
// directory header before the collection is written.
#pragma once

#include "sfnt/sfnt_font.h"

#include <cstdint>
#include <cstdio>

struct SfntTtcHeader {
    uint32_t ttcTag;      // 'ttcf'
    uint32_t version;     // 0x00010000 or 0x00020000, written back unchanged
    uint32_t numFonts;
    uint32_t capacity;    // entries that offsets and fonts hold
    uint32_t* offsets;    // file offsets of the members' table directories
    SfntFont** fonts;     // one per member, in font order
};

struct SfntCollection {
    char* path;
    FILE* file;
    SfntTtcHeader* header;
    SfntFontInfo* info;   // never used
};

// The table record of the first of the fonts 0 to n - 1 (and only those the
// collection holds) that has a table with the record's tag and length whose
// data is the record's own block or has the same first length bytes; null
// when there is none (always for n = 0).
SfntTableRecord* findIdenticalTable(const SfntCollection* collection, const SfntTableRecord& record,
                                    unsigned n);

// Sets searchRange, entrySelector and rangeShift from numTables n: p is the
// largest power of 2 not above n (1 for n = 0) and entrySelector its base-2
// logarithm; searchRange = 16 p, rangeShift = 16 n - searchRange (0 for
// n = 0), each kept to 16 bits. Returns the directory.
SfntDirectory& setDirectorySearchFields(SfntDirectory& directory);
