/*
 * Gives a glyph record a bitmap sized from range-checked dimensions and releases it again;
 * allocation frees the previous bitmap first, so the record's data pointer must be null or valid
 * beforehand.
 */
#include "sfnt/eblc_glyph.h"

int SfntEblcNewBitmap(SfntEblcGlyph* glyph, int width, int height)
{
    if (!glyph)
        return 4;
    if (width < 0 || width > 255 || height < 0 || height > 255)
        return 10;
    SfntEblcGlyphFreeBitmap(glyph);
    ste_init_empty(1, nullptr, nullptr, nullptr, nullptr, &glyph->bitmap);
    // Width 9 and height 4 give 4 x 2 = 8 one-byte elements.
    glyph->bitmap.count = uint64_t(height) * uint64_t((width + 7) / 8);
    const int status = ste_alloc(&glyph->bitmap);
    if (status != 0)
        return status;
    glyph->image = nullptr;
    for (int i = 2; i < 8; ++i)
        glyph->metrics[i] = 0;
    glyph->metrics[0] = uint8_t(height);
    glyph->metrics[1] = uint8_t(width);
    return 0;
}

void SfntEblcGlyphFreeBitmap(SfntEblcGlyph* glyph)
{
    if (glyph && glyph->bitmap.data)
        ste_free(&glyph->bitmap, STE_WHOLE);
    if (glyph) {
        glyph->bitmap.data = nullptr;
        glyph->bitmap.count = 0;
    }
}
