// A glyph record of an embedded bitmap strike: where the glyph's image lies
// in the EBDT data, its big glyph metrics, and an image of its own (one bit
// per pixel, rows padded to whole bytes, most significant bit first).
//
// Not built yet: the strikes, the EBLC and EBDT tables and their reading;
// only the record and the routine that gives it a bitmap of its own.
#pragma once

#include "util/util.h"

#include <cstdint>

struct SfntEblcGlyph {
    uint32_t flags;        // bits 0-1 the metrics kind of the image data
    uint16_t GID;
    uint16_t indexFormat;
    uint16_t imageFormat;
    uint32_t imageOffset;  // in the EBDT data area
    uint32_t imageSize;
    const uint8_t* image;  // into the EBDT data; not owned
    // height, width (u8), horiBearingX, horiBearingY (i8), horiAdvance (u8),
    // vertBearingX, vertBearingY (i8), vertAdvance (u8)
    uint8_t metrics[8];
    SteArray bitmap;       // one-byte elements
};

// Gives the glyph a cleared bitmap of its own of height x ((width + 7) / 8)
// bytes, drops the image pointer, sets height and width and zeroes the other
// six metric bytes. 4 without a record, 10 when width or height is outside
// 0 .. 255, or the typed array's status.
int SfntEblcNewBitmap(SfntEblcGlyph* glyph, int width, int height);
// Frees the glyph's own bitmap.
void SfntEblcGlyphFreeBitmap(SfntEblcGlyph* glyph);
