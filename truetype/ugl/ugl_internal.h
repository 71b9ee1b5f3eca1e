// Inner helpers of the glyph repository shared by its source files.
#pragma once

#include "truetype/ugl/ugl.h"

namespace ugl_detail {

// The module's state: the current name table of the name comparisons and the
// message receiver.
struct Context {
    StrSidTable* currentSids = nullptr;
    UglMessageFunc message = nullptr;
    void* messageContext = nullptr;
    // While a save writes into a copy of the repository's own font file: the
    // copy, whose in-place glyphs need no writing.
    RwsFont* saveCopy = nullptr;
};
Context& context();

// The glyph at index, null when out of range (index -1 included).
inline UGLGlyph* glyph_at(const UGL* pugl, int32_t index)
{
    if (!pugl || index < 0 || static_cast<uint32_t>(index) >= pugl->glyphCount)
        return nullptr;
    return &pugl->glyphs[index];
}

// Whether ref is font reference 0 of the repository.
inline bool is_src(const UGL* pugl, const UGLFontRef* ref)
{
    return pugl && ref && pugl->fontCount > 0 && ref == &pugl->fonts[0];
}

// Saves the repository's outline font file, or a copy of it under path:
// writes the listed glyphs (all when indices is null) into a copy beside the
// target, with whole also deletes the characters the list no longer holds,
// and renames the copy over the target when everything succeeded.
int save_font(UGL* pugl, const char* path, uint32_t count, const int32_t* indices, bool whole);

// The glyph count of a source of kinds 3 to 7 (0 for the kinds whose font
// objects are not served here).
uint32_t source_glyph_count(const UGLFontRef* ref);

// Finds a record of a block by number: its offset and the bytes from it to
// the block's end; false when there is none.
bool block_find(UGLBlockSource* source, int32_t number, uint64_t* offset);

// Walks the records of a block: fn(offset, length, number) for each record
// until one fails its check (its status is returned) or fn returns false.
template <typename Fn>
int block_walk(const uint8_t* data, uint64_t size, Fn fn);

// The character number given to an entry's number field when valid, else -1.
inline int32_t valid_number(int64_t n)
{
    return n >= 1 && n <= 0x7fffffff ? static_cast<int32_t>(n) : -1;
}

}  // namespace ugl_detail

template <typename Fn>
int ugl_detail::block_walk(const uint8_t* data, uint64_t size, Fn fn)
{
    uint64_t offset = 0;
    while (data && offset < size) {
        int32_t n = 0, number = 0;
        uint32_t flags = 0;
        uint64_t instr = 0, words = 0, runs = 0;
        size_t length = static_cast<size_t>(size - offset);
        const int st = rwb_block_header(&n, &flags, &number, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, &instr, &words, &runs, data + offset, &length);
        if (st)
            return st;
        // The header check has made sure that the whole record fits.
        uint64_t total = length + instr;
        if (length == RWB_BLOCK_SCAN_HEADER)
            total += 4 * words + 2 * runs + 4;
        else
            total += 10 * static_cast<uint64_t>(n);
        if (!fn(offset, total, number))
            return 0;
        offset += total;
    }
    return 0;
}
