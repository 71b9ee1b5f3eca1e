// Composite glyph info files: for some glyphs, the component glyphs they are
// built of and the offset of each. Text, one "key: value" per line; a record
// begins with "Components of GID", a part with "Part #". Also the exact-length
// read of the sfnt table library.
#pragma once

#include <cstdint>
#include <cstdio>

#include "outline/geometry/outline_messages.h"

struct composite_part {
    int32_t gid;
    char* ps_name;  // owned; null until the file gives it
    int32_t xpos, ypos;
};

struct composite_glyph {
    int32_t gid;
    char* ps_name;  // owned; null until the file gives it
    int32_t part_count;
    composite_part* parts;
};

struct composite_info {
    int32_t count;
    composite_glyph* records;
};

// Reads the file ("-" for standard input) into a new table; *status 0. When
// the file cannot be read: null, the reader's non-zero status and a message
// (to the outline routines' message receiver). Lines that are not exactly "key: value"
// are skipped; other keys are reported and skipped; keys before the first
// record (part keys before the record's first part) are skipped.
composite_info* composite_info_read(const char* path, int* status);
// The first record with that PostScript name (records without a name
// skipped), or null.
composite_glyph* composite_info_find(const char* name, composite_info* table);
// Listings, one line at a time to sink (nothing happens without a sink).
void composite_record_dump(const composite_glyph* record, OutlineMessageFunc sink, void* context);
void composite_info_dump(const composite_info* table, OutlineMessageFunc sink, void* context);
// Releases the names, parts, records and the table itself.
void composite_info_free(composite_info* table);

// Reads exactly length bytes: 0 when all were read, 1 otherwise.
int read_exact(std::FILE* file, void* buffer, size_t length);
