// The font handle: units, format tags, opening, creating, saving, closing.
#include "fontstore/rws_font.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fontstore/blockfile/block_file.h"
#include "fontstore/seqfile/seqfile.h"
#include "util/util.h"

namespace {

bool tag_is(const RwsFont* font, const char* tag)
{
    return font && std::tolower(static_cast<unsigned char>(font->fmt[0])) == tag[0] &&
           std::tolower(static_cast<unsigned char>(font->fmt[1])) == tag[1];
}

bool is_sequential(const RwsFont* f)
{
    return tag_is(f, "be") || tag_is(f, "vx") || tag_is(f, "qq") || tag_is(f, "sc");
}
bool is_block(const RwsFont* f) { return tag_is(f, "ib") || tag_is(f, "ii") || tag_is(f, "iq"); }

// The last path component.
const char* last_component(const char* path)
{
    const char* p = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\' || *c == ':')
            p = c + 1;
    return p;
}

int call_rws(RwsFont* font, int fn)
{
    int32_t f = fn, unit = font->unit, st = 0, size = static_cast<int32_t>(font->hdr_size);
    const char* path = font->path ? font->path : "";
    rws(&f, &unit, path, font->hdr, &size, &font->kind, &st, static_cast<int32_t>(std::strlen(path)));
    return st;
}

int open_seq(RwsFont* font, int mode)
{
    int st = rws_font_alloc_buffers(font);
    if (st)
        return st;
    font->kind = ' ';
    st = call_rws(font, mode <= RWS_OPEN_WRITE_CREATE ? 1 : 4);
    if (st == SEQ_NO_FILE && (mode == RWS_OPEN_WRITE_CREATE || mode == RWS_OPEN_READ_CREATE)) {
        if ((st = call_rws(font, 2)))
            return st;
        const bool scan = tag_is(font, "sc");
        const int body = scan ? 48 : 15000;
        // The name: the last path component without its extension, 10 characters.
        std::string name = last_component(font->path);
        size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.resize(dot);
        name.resize(10, ' ');
        std::memset(font->hdr, 0, font->hdr_size * sizeof(int16_t));
        rws_seq_header_init(font->hdr, name.data(), font->fmt, 10, 2);
        int16_t* h = font->hdr;
        h[59] = static_cast<int16_t>(2 * body / 3);
        h[60] = static_cast<int16_t>(body);
        h[61] = static_cast<int16_t>(body / 2);
        h[62] = static_cast<int16_t>(body / 4);
        if (scan) {
            h[68] = 353;
            h[69] = 353;
            h[70] = static_cast<int16_t>(body);
            h[71] = static_cast<int16_t>(body);
            h[72] = 21;
            h[73] = static_cast<int16_t>(body);
            h[74] = static_cast<int16_t>(body);
        }
        font->kind = 's';
        return rwbs_save(font);
    }
    if (st)
        return st;
    int16_t* h = font->hdr;
    int body = h[60];
    if (body <= 0) {
        body = 15000;
        h[60] = 15000;
    }
    if (h[59] == 0)
        h[59] = static_cast<int16_t>(2 * body / 3);
    if (h[61] == 0)
        h[61] = static_cast<int16_t>(body / 2);
    return 0;
}

int open_block(RwsFont* font, int mode)
{
    font->block_size = kBlockMemorySize;
    int32_t st = 0;
    rwsiic(mode <= RWS_OPEN_WRITE_CREATE ? 1 : 4, &font->block, font->path, font->block_size, &st);
    if (st == BLK_NO_FILE && (mode == RWS_OPEN_WRITE_CREATE || mode == RWS_OPEN_READ_CREATE))
        rwsiic(2, &font->block, font->path, font->block_size, &st);
    return st;
}

int set_status(RwsFont* font, int st)
{
    font->status = st;
    return st;
}

} // namespace

RwsFont* rws_font_new(int unit)
{
    auto* font = static_cast<RwsFont*>(zaqmalloc(sizeof(RwsFont)));
    if (font)
        rws_font_init(font, unit);
    return font;
}

int rws_font_init(RwsFont* font, int unit)
{
    if (!font)
        return RWS_FONT_NO_HANDLE;
    std::memset(font, 0, sizeof(*font));
    font->kind = ' ';
    font->fmt[0] = ' ';
    font->fmt[1] = ' ';
    font->unit = unit;
    return 0;
}

int rws_unit_alloc(int unit)
{
    if (unit == 0) {
        for (int u = 99; u >= 1; --u)
            if (!seq_unit_reserved(u) && seq_unit_is_free(u))
                return u;
        return 0;
    }
    return seq_unit_is_free(unit) ? unit : 0;
}

void rws_format_from_extension(RwsFont* font)
{
    if (!font)
        return;
    font->fmt[0] = 'b';
    font->fmt[1] = 'e';
    font->fmt[2] = '\0';
    if (!font->path)
        return;
    const char* name = last_component(font->path);
    const char* dot = std::strrchr(name, '.');
    if (!dot || !dot[1])
        return;
    const char* ext = dot + 1;
    if (std::strlen(ext) == 3 && std::tolower(static_cast<unsigned char>(ext[0])) == 'v' &&
        std::tolower(static_cast<unsigned char>(ext[1])) == 'd' &&
        std::tolower(static_cast<unsigned char>(ext[2])) == 'x') {
        font->fmt[0] = ext[0];
        font->fmt[1] = ext[2];
        return;
    }
    font->fmt[0] = ext[0];
    font->fmt[1] = ext[1] ? ext[1] : ' ';
}

int rws_open(RwsFont* font, const char* path, const char* tag, int mode)
{
    if (!font)
        return RWS_FONT_NO_HANDLE;
    if (!path)
        return RWS_FONT_BAD_ARGUMENT;
    if (font->path)
        return set_status(font, RWS_FONT_BAD_ARGUMENT); // close first
    size_t n = std::strlen(path);
    font->path = static_cast<char*>(zaqmalloc(n + 1));
    if (!font->path)
        return set_status(font, RWS_FONT_NO_MEMORY);
    std::memcpy(font->path, path, n + 1);
    if (tag) {
        font->fmt[0] = tag[0] ? tag[0] : ' ';
        font->fmt[1] = tag[0] && tag[1] ? tag[1] : ' ';
        font->fmt[2] = '\0';
    } else {
        rws_format_from_extension(font);
    }
    int st;
    const int requested = font->unit;
    const int unit = rws_unit_alloc(requested);
    if (unit == 0) {
        st = RWS_FONT_NO_UNIT;
    } else {
        font->unit = unit;
        if (is_sequential(font)) {
            st = open_seq(font, mode);
        } else if (is_block(font)) {
            st = open_block(font, mode);
            if (!st)
                seq_unit_slot(unit)->block = true;
        } else {
            st = RWS_FONT_UNKNOWN_FORMAT;
        }
        if (st) {
            seq_unit_close(unit); // a failed open leaves its unit free
            font->unit = requested;
        }
    }
    if (st)
        free_and_null(&font->path);
    return set_status(font, st);
}

int rwbs_save(RwsFont* font)
{
    if (!font)
        return RWS_FONT_NO_HANDLE;
    if (!font->path)
        return set_status(font, 0);
    if (font->block) {
        int32_t st = 0;
        rwsiic(3, &font->block, font->path, 0, &st);
        return set_status(font, st);
    }
    if (!font->hdr)
        return set_status(font, 0);
    SeqHeaderInfo info;
    if (seq_header_parse(font->hdr, font->hdr_size, &info) == 0)
        font->hdr[58] = static_cast<int16_t>(info.entries);
    return set_status(font, call_rws(font, 3));
}

int rws_close(RwsFont* font)
{
    if (!font)
        return RWS_FONT_NO_HANDLE;
    if (!font->path)
        return set_status(font, 0);
    if (font->block) {
        int32_t st = 0;
        rwsiic(6, &font->block, font->path, 0, &st);
        font->block = nullptr;
        font->block_size = 0;
    } else {
        call_rws(font, 5);
        rws_font_free_buffers(font);
    }
    seq_unit_close(font->unit);
    font->unit = 0;
    free_and_null(&font->path);
    rws_font_clear_charnum_index(font);
    font->kind = ' ';
    return set_status(font, 0);
}

int rws_close_status(RwsFont* font)
{
    rws_close(font);
    return rws_font_status(font);
}

void rws_font_free(RwsFont** font)
{
    if (!font || !*font)
        return;
    rws_close(*font);
    rws_font_free_buffers(*font);
    rws_font_clear_charnum_index(*font);
    free_and_null(font);
}

int rws_font_alloc_buffers(RwsFont* font)
{
    if (!font)
        return RWS_FONT_NO_HANDLE;
    if (font->hdr)
        return 0;
    font->hdr = static_cast<int16_t*>(zaqmalloc(kRwsFontHeaderWords * sizeof(int16_t)));
    font->buf2 = static_cast<int16_t*>(zaqmalloc(kRwsFontHeaderWords * sizeof(int16_t)));
    if (!font->hdr || !font->buf2) {
        rws_font_free_buffers(font);
        return set_status(font, RWS_FONT_NO_MEMORY);
    }
    font->hdr_size = kRwsFontHeaderWords;
    font->buf2_size = kRwsFontHeaderWords;
    return 0;
}

void rws_font_free_buffers(RwsFont* font)
{
    if (!font)
        return;
    free_and_null(&font->hdr);
    free_and_null(&font->buf2);
    font->hdr_size = 0;
    font->buf2_size = 0;
    font->status = 0;
}

int rws_font_char_count(const RwsFont* font)
{
    if (!font || !font->path)
        return 0;
    if (font->block)
        return static_cast<int>(font->block->table.num_chars);
    SeqHeaderInfo info;
    if (!font->hdr || seq_header_parse(font->hdr, font->hdr_size, &info) != 0)
        return 0;
    return info.entries;
}

int rwbs_unlock_and_remove(const char* path)
{
    if (!path)
        return RWS_FONT_BAD_ARGUMENT;
    std::string lock = std::string(path) + "_LOCK";
    std::remove(lock.c_str());
    std::remove(path);
    return 0;
}

const char* rws_font_path(const RwsFont* font) { return font ? font->path : nullptr; }
int rws_font_status(const RwsFont* font) { return font ? font->status : -1; }
int rws_font_is_open(const RwsFont* font) { return font && font->path ? 1 : 0; }
RwsBlockFile* rws_font_block_file(const RwsFont* font) { return font ? font->block : nullptr; }
int rws_font_is_be(const RwsFont* font) { return tag_is(font, "be"); }
int rws_font_is_vdx(const RwsFont* font) { return tag_is(font, "vx"); }
int rws_font_is_qq(const RwsFont* font) { return tag_is(font, "qq"); }
int rws_font_is_sc(const RwsFont* font) { return tag_is(font, "sc"); }
int rws_font_is_ib(const RwsFont* font) { return tag_is(font, "ib"); }
int rws_font_is_ii(const RwsFont* font) { return tag_is(font, "ii"); }
int rws_font_is_iq(const RwsFont* font) { return tag_is(font, "iq"); }

int rws_font_outline_format(const RwsFont* font)
{
    if (tag_is(font, "be") || tag_is(font, "ib"))
        return 2;
    if (tag_is(font, "vx") || tag_is(font, "ii"))
        return 1;
    if (tag_is(font, "qq") || tag_is(font, "iq"))
        return 4;
    if (tag_is(font, "sc"))
        return 5;
    return 0;
}
