// The maker's outline font files as repository sources: opening a repository
// over a font file, reading its glyphs, writing changed glyphs back (in place
// or into a copy under another path), and adding empty characters for a
// character set.
#include "truetype/ugl/ugl_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ugl_detail;

int uglRwsFontOpen(const char* path, int32_t mode, UGL** out)
{
    if (!out)
        return 1;
    *out = nullptr;
    UGL* pugl = uglNew();
    if (!pugl)
        return 1;
    RwsFont* font = rws_font_new(0);
    if (!font) {
        uglFree(&pugl);
        return 1;
    }
    int st = rws_open(font, path, nullptr, mode);
    if (!st && (st = uglAddFontRef(pugl, font, UGL_KIND_RWS)) != 0)
        st = 1;
    if (st) {
        rws_font_free(&font);
        uglFree(&pugl);
        return st;
    }
    int32_t* numbers = nullptr;
    int count = 0;
    st = rws_font_charnum_list(font, 0, &numbers, &count);
    if (!st && count > 0 && uglResizeGlyphs(pugl, 0, count) != 0)
        st = 1;
    if (st) {
        std::free(numbers);
        uglFree(&pugl);
        return st;
    }
    for (int i = 0; i < count; ++i) {
        UGLGlyph& g = pugl->glyphs[i];
        g.srcIndex = numbers[i] < 0 ? -1 : numbers[i];
        g.src = &pugl->fonts[0];
        g.fdIndex = -1;
        g.number = -1;
    }
    std::free(numbers);
    if ((st = uglSort(pugl, 1)) != 0) {
        uglFree(&pugl);
        return st;
    }
    *out = pugl;
    return 0;
}

int uglRwsFontReadGlyph(UGL* pugl, int32_t index, RwsChar* record)
{
    UGLGlyph* g = glyph_at(pugl, index);
    RwsFont* font = uglGlyphRwsFont(g);
    if (!font || !record || g->srcIndex < 0)
        return 1;
    return rwbs_read(font, record, g->srcIndex, 0);
}

// Whether a glyph is in place in the repository's own font: it comes from
// reference 0 under its character number, and the file holds that number.
static bool in_place(UGL* pugl, const UGLGlyph* g, int32_t n)
{
    return is_src(pugl, g->src) && g->srcIndex == n && uglFontRefHasGlyph(g->src, n);
}

int uglRwsGlyphRecord(UGL* pugl, RwsFont* target, int32_t index, RwsChar** record, int32_t* status)
{
    if (record)
        *record = nullptr;
    if (status)
        *status = 1;
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g || !record || !status)
        return 0;
    const int32_t n = uglGlyphCharNum(g);
    if (n < 0)
        return 0;
    const bool own = target && (target == uglRwsFont(pugl) || target == context().saveCopy);
    if (own && in_place(pugl, g, n)) {
        *status = 0;
        *record = g->rwb;
        return g->rwb ? 1 : 0;
    }
    RwsChar* rec = uglIndexRwbData(pugl, index, 0);
    if (!rec)
        return 0;
    if (rec != g->rwb && rws_char_status(rec) != 0) {
        // A glyph that could not be loaded or converted is never written.
        *status = rws_char_status(rec);
        rws_char_free(&rec);
        return 0;
    }
    if (rws_char_number(rec) != n) {
        const int st = rws_char_set_number(rec, n);
        if (st) {
            *status = st;
            uglIndexRwbDataFree(pugl, index, &rec);
            return 0;
        }
    }
    *status = 0;
    *record = rec;
    return 1;
}

void uglRwsGlyphRecordFree(UGL* pugl, int32_t index, RwsChar** record)
{
    uglIndexRwbDataFree(pugl, index, record);
}

int uglRwsFontWriteGlyphs(UGL* pugl, uint32_t count, const int32_t* indices, RwsFont* target)
{
    if (!pugl || !target || (indices && count == 0))
        return 0;
    const uint32_t n = indices ? count : pugl->glyphCount;
    for (uint32_t k = 0; k < n; ++k) {
        const int32_t index = indices ? indices[k] : static_cast<int32_t>(k);
        RwsChar* rec = nullptr;
        int32_t st = 0;
        if (uglRwsGlyphRecord(pugl, target, index, &rec, &st)) {
            st = rwbs_write(target, rec);
            uglRwsGlyphRecordFree(pugl, index, &rec);
        }
        if (st)
            return st;
    }
    return 0;
}

int uglRwsFontDeleteObsolete(UGL* pugl, RwsFont* target)
{
    if (!pugl || !target)
        return 1;
    int32_t* numbers = nullptr;
    int32_t count = 0;
    if (uglNumberList(pugl, 1, &numbers, &count))
        return 1;
    // Numberless glyphs sort first and keep nothing.
    int32_t skip = 0;
    while (skip < count && numbers[skip] < 1)
        ++skip;
    const int st = rws_delete_obsolete(target, numbers ? numbers + skip : nullptr, count - skip);
    std::free(numbers);
    return st;
}

namespace ugl_detail {

static int errno_status()
{
    return errno ? errno : EIO;
}

int save_font(UGL* pugl, const char* path, uint32_t count, const int32_t* indices, bool whole)
{
    RwsFont* font = uglRwsFont(pugl);
    const char* ownPath = rws_font_path(font);
    if (!font || !ownPath)
        return 1;
    const std::string own = ownPath;
    const std::string target = path && *path ? path : own;
    const bool inPlace = target == own;
    const std::string tag = font->fmt;

    // The new file is made beside the target from a copy of the font file,
    // and replaces the target only when it is complete.
    std::string tmp;
    errno = 0;
    const int fd = create_beside(target.c_str(), &tmp);
    if (fd < 0)
        return errno_status();
    ::close(fd);
    int st = duFileCopy(own.c_str(), tmp.c_str());
    RwsFont* copy = nullptr;
    if (!st) {
        copy = rws_font_new(0);
        st = copy ? rws_open(copy, tmp.c_str(), tag.c_str(), RWS_OPEN_WRITE) : RWS_FONT_NO_MEMORY;
    }
    if (!st)
        st = rws_font_copy_header(copy, font, rws_font_body_size(font), 0);
    int pending = 0;
    if (!st) {
        context().saveCopy = copy;
        st = uglRwsFontWriteGlyphs(pugl, indices ? count : 0, indices, copy);
        context().saveCopy = nullptr;
        if (st == RWS_SEQ_NO_FIT) {
            pending = st;
            st = 0;
        }
    }
    if (!st && whole)
        st = uglRwsFontDeleteObsolete(pugl, copy);
    if (!st)
        st = rwbs_save(copy);
    if (copy) {
        const int closed = rws_close(copy);
        if (!st)
            st = closed;
        rws_font_free(&copy);
    }
    if (st) {
        rwbs_unlock_and_remove(tmp.c_str());
        return st;
    }
    if (!inPlace) {
        if (std::rename(tmp.c_str(), target.c_str()) != 0) {
            st = errno_status();
            rwbs_unlock_and_remove(tmp.c_str());
            return st;
        }
        return pending;
    }
    // In place: the open font lets go of the old file, the copy takes its
    // name, and the font opens again on it.
    rws_close(font);
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        st = errno_status();
        rwbs_unlock_and_remove(tmp.c_str());
    }
    int reopened = rws_open(font, own.c_str(), tag.c_str(), RWS_OPEN_WRITE);
    if (reopened)
        reopened = rws_open(font, own.c_str(), tag.c_str(), RWS_OPEN_READ);
    if (st)
        return st;
    if (reopened) {
        uglMessage("[ERROR] the font file %s was saved but could not be opened again (error code %d).",
                   own.c_str(), reopened);
        return reopened;
    }
    // The written glyphs are now in the file under their numbers.
    const uint32_t n = indices ? count : pugl->glyphCount;
    for (uint32_t k = 0; k < n; ++k) {
        UGLGlyph* g = glyph_at(pugl, indices ? indices[k] : static_cast<int32_t>(k));
        const int32_t number = uglGlyphCharNum(g);
        if (g && number > 0 && rws_font_has_char(font, number)) {
            g->src = &pugl->fonts[0];
            g->srcIndex = number;
        }
    }
    uglUpdateState(pugl);
    return pending;
}

}  // namespace ugl_detail

int uglRwsFontSave(UGL* pugl, const char* path)
{
    if (!uglRwsFont(pugl))
        return 1;
    return save_font(pugl, path, 0, nullptr, true);
}

int uglRwbToBlocks(RwsChar* templ, int32_t count, const int32_t* numbers, uint8_t* output, uint64_t* size)
{
    if (!size)
        return 1;
    const uint64_t room = *size;
    *size = 0;
    if (!templ || count < 0 || (count > 0 && !numbers))
        return 1;
    uint64_t total = 0;
    for (int32_t k = 0; k < count; ++k) {
        int st = rws_char_set_number(templ, numbers[k]);
        size_t length = output ? static_cast<size_t>(room - total) : 0;
        if (!st)
            st = rwb_to_block(templ, 0, output ? output + total : nullptr, &length);
        if (st)
            return st;
        total += length;
    }
    *size = total;
    return 0;
}

int uglRwsCharSetAdjust(UGL* pugl, uint32_t count, const uint32_t* numbers, double width)
{
    RwsFont* font = uglRwsFont(pugl);
    if (!font)
        return 1;
    int st = uglSort(pugl, 1);
    if (st)
        return st;
    std::vector<int32_t> missing;
    for (uint32_t k = 0; numbers && k < count; ++k) {
        const int32_t n = valid_number(numbers[k]);
        if (n != -1 && uglIndexOfNumber(pugl, 0xFFFFFFFFu, 0, n) == -1)
            missing.push_back(n);
    }
    if (missing.empty())
        return 0;
    RwsChar* rec = rws_char_new();
    if (!rec)
        return 100;
    st = rws_char_init_for_font(font, rec, 1);
    if (!st)
        st = rws_char_set_metrics(rec, 1, width, width / 2, 0, 0);
    size_t one = 0;
    if (!st)
        st = rwb_to_block(rec, 0, nullptr, &one);
    uint8_t* bytes = nullptr;
    uint64_t size = static_cast<uint64_t>(one) * missing.size();
    if (!st && (bytes = static_cast<uint8_t*>(std::malloc(size))) == nullptr)
        st = 100;
    if (!st)
        st = uglRwbToBlocks(rec, static_cast<int32_t>(missing.size()), missing.data(), bytes, &size);
    rws_char_free(&rec);
    if (st) {
        std::free(bytes);
        return st;
    }
    st = uglRwbBlockInsert(pugl, 0xFFFFFFFFu, bytes, size, 0);
    if (st)
        return st == 1 ? 100 : st;
    return uglSort(pugl, 1);
}

int uglCharSetAdjust(UGL* pugl, int32_t count, const uint32_t* numbers, double value)
{
    if (uglSrcFontType(pugl) != UGL_KIND_RWS || count < 0)
        return 1;
    return uglRwsCharSetAdjust(pugl, static_cast<uint32_t>(count), numbers, value);
}
