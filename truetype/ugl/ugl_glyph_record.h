// The stem record of one glyph: the edges of its horizontal stems (glyph y)
// and of its vertical stems (x relative to the glyph origin), as a font with
// a glyph repository describes them. The caller owns a record it is given
// and frees it with uglGlyphRecordFree.
#pragma once

#include <cstdint>

#include "outline/outline.h"

struct UglGlyphRecord {
    int32_t hcount;   // horizontal stem edges
    float* hedges;    // y values
    int32_t vcount;   // vertical stem edges
    float* vedges;    // x values relative to the origin
};

// A record with room for the counts given (all edges 0); null when out of
// memory or a count is negative.
UglGlyphRecord* uglGlyphRecordNew(int32_t hcount, int32_t vcount);
// The record as text, one line per group with the count and the edges, each
// line handed to sink (nothing happens without a sink).
void uglGlyphRecordPrint(const UglGlyphRecord* record, OutlineMessageFunc sink, void* context);
// Frees the record and its arrays; null is allowed.
void uglGlyphRecordFree(UglGlyphRecord* record);
