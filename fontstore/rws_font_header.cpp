// Header values of an open font, for sequential and block fonts alike.
#include <cctype>
#include <cmath>
#include <cstring>

#include "fontstore/blockfile/block_file.h"
#include "fontstore/blockfile/block_header_words.h"
#include "fontstore/rws_font.h"
#include "util/util.h"

namespace {

double round_away(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

bool is_sc(const RwsFont* f)
{
    return f && std::tolower(static_cast<unsigned char>(f->fmt[0])) == 's' &&
           std::tolower(static_cast<unsigned char>(f->fmt[1])) == 'c';
}

char* text_bytes(int16_t* hdr, int word) { return reinterpret_cast<char*>(hdr) + 2 * word; }

void get_text(int16_t* hdr, int word, int width, char* out)
{
    if (out)
        rws_copy_trimmed(text_bytes(hdr, word), out, width);
}

void set_text(int16_t* hdr, int word, int width, const char* in)
{
    if (in)
        rws_copy_blank_padded(text_bytes(hdr, word), in, width);
}

} // namespace

int rws_copy_blank_padded(char* field, const char* text, int width)
{
    int i = 0;
    for (; text && i < width && text[i]; ++i)
        field[i] = text[i];
    for (; i < width; ++i)
        field[i] = ' ';
    return width;
}

char* rws_copy_trimmed(const char* field, char* out, int width)
{
    int b = 0, e = width;
    while (b < e && field[b] == ' ')
        ++b;
    while (e > b && (field[e - 1] == ' ' || field[e - 1] == '\0'))
        --e;
    std::memcpy(out, field + b, static_cast<size_t>(e - b));
    out[e - b] = '\0';
    return out + (e - b);
}

void rws_font_header_io(RwsFont* font, int mode, const RwsFontItems& it)
{
    int16_t* h = font && font->path && font->hdr && font->hdr_size >= 75 ? font->hdr : nullptr;
    const bool sc = is_sc(font);
    struct Num {
        int32_t* item;
        int word;
        int32_t def;
        bool scan;
    };
    const Num nums[] = {
        {it.FontNumber, 2, 0, false},    {it.FontType, 57, 1, false},
        {it.CapHeight, 59, 10000, false}, {it.BodySize, 60, 15000, false},
        {it.xHeight, 61, 7500, false},   {it.BaseDistance, 62, 3750, false},
        {it.LineDistance, 63, 0, false}, {it.StrokeWidth, 64, 0, false},
        {it.PointSize, 66, 12, false},   {it.MediumWidth, 67, 0, false},
        {it.xPixelSize, 68, 0, true},    {it.yPixelSize, 69, 0, true},
        {it.xResolution, 70, 0, true},   {it.yResolution, 71, 0, true},
        {it.CellWidth, 73, 0, true},     {it.CellHeight, 74, 0, true},
    };
    if (mode == 0) {
        for (const Num& n : nums)
            if (n.item)
                *n.item = !h ? n.def : (n.scan && !sc) ? 0 : h[n.word];
        if (!h) {
            for (char* t : {it.FileName, it.FontName, it.FormatId})
                if (t)
                    t[0] = '\0';
        } else {
            get_text(h, 3, 12, it.FileName);
            get_text(h, 9, 80, it.FontName);
            get_text(h, 49, 2, it.FormatId);
        }
        for (int k = 0; k < 3; ++k) {
            if (it.CreationDate)
                it.CreationDate[k] = h ? h[50 + k] : 0;
            if (it.ChangeDate)
                it.ChangeDate[k] = h ? h[53 + k] : 0;
        }
        if (it.NumChars)
            *it.NumChars = h ? h[58] : 0;
        if (it.ItalicAngle)
            *it.ItalicAngle = h ? h[65] / 10.0 : 0.0;
        if (it.ScanDirection)
            *it.ScanDirection = !h || !sc ? 0 : (h[72] == 0 ? 21 : h[72]);
        return;
    }
    if ((mode != 1 && mode != 2) || !h)
        return;
    for (const Num& n : nums)
        if (n.item && (!n.scan || sc))
            h[n.word] = static_cast<int16_t>(*n.item);
    set_text(h, 3, 12, it.FileName);
    set_text(h, 9, 80, it.FontName);
    for (int k = 0; k < 3; ++k)
        if (it.CreationDate)
            h[50 + k] = static_cast<int16_t>(it.CreationDate[k]);
    if (it.ItalicAngle)
        h[65] = static_cast<int16_t>(round_away(10.0 * *it.ItalicAngle));
    if (mode == 2) {
        set_text(h, 49, 2, it.FormatId);
        for (int k = 0; k < 3; ++k)
            if (it.ChangeDate)
                h[53 + k] = static_cast<int16_t>(it.ChangeDate[k]);
        if (it.NumChars)
            h[58] = static_cast<int16_t>(*it.NumChars);
        if (it.ScanDirection && sc)
            h[72] = static_cast<int16_t>(*it.ScanDirection);
    }
}

void rws_font_header_io_block(RwsFont* font, int mode, const RwsFontItems& it)
{
    if (!font || !font->block) {
        rws_font_header_io(nullptr, mode, it);
        return;
    }
    RwsBlockFile* b = font->block;
    int16_t image[100] = {};
    block_header_to_words(b, image);
    int16_t* saved = font->hdr;
    uint32_t saved_size = font->hdr_size;
    font->hdr = image;
    font->hdr_size = 100;
    rws_font_header_io(font, mode, it);
    font->hdr = saved;
    font->hdr_size = saved_size;
    // The name maps onto the block font's 80-character name directly.
    RwsBlockDesc& fohd = b->table.fohd;
    const bool has_name = fohd.buffer && fohd.capacity >= 80;
    if (mode == 0) {
        if (it.NumChars)
            *it.NumChars = rws_font_char_count(font);
        if (it.FontName) {
            if (has_name)
                rws_copy_trimmed(reinterpret_cast<const char*>(fohd.buffer), it.FontName, 80);
            else
                it.FontName[0] = '\0';
        }
        return;
    }
    if (mode != 1 && mode != 2)
        return;
    words_to_block_header(image, b);
    if (it.FontName && has_name)
        rws_copy_blank_padded(reinterpret_cast<char*>(fohd.buffer), it.FontName, 80);
}

void rws_font_info_items(RwsFont* font, int mode, const RwsFontItems& items)
{
    if (font && font->block)
        rws_font_header_io_block(font, mode, items);
    else
        rws_font_header_io(font, mode, items);
}

void rws_font_info(RwsFont* font, int mode, int32_t* FontNumber, char* FileName, char* FontName,
                   char* FormatId, int32_t* CreationDate, int32_t* ChangeDate, int32_t* FontType,
                   int32_t* NumChars, int32_t* CapHeight, int32_t* BodySize, int32_t* xHeight,
                   int32_t* BaseDistance, int32_t* LineDistance, int32_t* StrokeWidth,
                   double* ItalicAngle, int32_t* PointSize, int32_t* MediumWidth,
                   int32_t* xPixelSize, int32_t* yPixelSize, int32_t* xResolution,
                   int32_t* yResolution, int32_t* ScanDirection, int32_t* CellWidth,
                   int32_t* CellHeight)
{
    RwsFontItems it;
    it.FontNumber = FontNumber;
    it.FileName = FileName;
    it.FontName = FontName;
    it.FormatId = FormatId;
    it.CreationDate = CreationDate;
    it.ChangeDate = ChangeDate;
    it.FontType = FontType;
    it.NumChars = NumChars;
    it.CapHeight = CapHeight;
    it.BodySize = BodySize;
    it.xHeight = xHeight;
    it.BaseDistance = BaseDistance;
    it.LineDistance = LineDistance;
    it.StrokeWidth = StrokeWidth;
    it.ItalicAngle = ItalicAngle;
    it.PointSize = PointSize;
    it.MediumWidth = MediumWidth;
    it.xPixelSize = xPixelSize;
    it.yPixelSize = yPixelSize;
    it.xResolution = xResolution;
    it.yResolution = yResolution;
    it.ScanDirection = ScanDirection;
    it.CellWidth = CellWidth;
    it.CellHeight = CellHeight;
    rws_font_info_items(font, mode, it);
}

int rws_font_body_size(RwsFont* font)
{
    int32_t body = 15000;
    RwsFontItems it;
    it.BodySize = &body;
    rws_font_info_items(font, 0, it);
    return body;
}

int rws_font_scan_type(RwsFont* font)
{
    int32_t v = 0;
    RwsFontItems it;
    it.ScanDirection = &v;
    rws_font_info_items(font, 0, it);
    return v;
}

int rws_font_copy_header(RwsFont* dst, RwsFont* src, int body, int all)
{
    if (!dst)
        return RWS_FONT_NO_HANDLE;
    int32_t number = 0, type = 0, chars = 0, cap = 0, sbody = 0, xh = 0, base = 0, line = 0,
            stroke = 0, point = 0, medium = 0, xpix = 0, ypix = 0, xres = 0, yres = 0, scan = 0,
            cw = 0, chh = 0;
    int32_t created[3] = {}, changed[3] = {};
    char file_name[13] = {}, font_name[81] = {}, format[3] = {};
    double angle = 0;
    RwsFontItems it;
    it.FontNumber = &number;
    it.FileName = file_name;
    it.FontName = font_name;
    it.FormatId = format;
    it.CreationDate = created;
    it.ChangeDate = changed;
    it.FontType = &type;
    it.NumChars = &chars;
    it.CapHeight = &cap;
    it.BodySize = &sbody;
    it.xHeight = &xh;
    it.BaseDistance = &base;
    it.LineDistance = &line;
    it.StrokeWidth = &stroke;
    it.ItalicAngle = &angle;
    it.PointSize = &point;
    it.MediumWidth = &medium;
    it.xPixelSize = &xpix;
    it.yPixelSize = &ypix;
    it.xResolution = &xres;
    it.yResolution = &yres;
    it.ScanDirection = &scan;
    it.CellWidth = &cw;
    it.CellHeight = &chh;
    rws_font_info_items(src, 0, it);
    if (body == 0)
        body = 15000;
    if (sbody == 0)
        sbody = 15000;
    double f = 1;
    if (body != sbody) {
        f = static_cast<double>(body) / sbody;
        sbody = body;
        for (int32_t* v : {&cap, &xh, &base, &line, &stroke})
            *v = static_cast<int32_t>(round_away(*v * f));
    }
    if (all) {
        rws_font_info_items(dst, 2, it);
    } else {
        RwsFontItems set = it;
        set.FileName = nullptr;
        set.FormatId = nullptr;
        set.CreationDate = nullptr;
        set.ChangeDate = nullptr;
        set.FontType = nullptr;
        set.NumChars = nullptr;
        rws_font_info_items(dst, 1, set);
    }
    int st = 0;
    if (dst->block && src && src->block) {
        RwsBlockFile* d = dst->block;
        const RwsBlockFile* s = src->block;
        // The description block only while the target has no characters: a
        // character directory cannot change its number width.
        if (d->table.num_chars == 0 && d->table.fdbl.buffer && d->table.fdbl.capacity >= 8) {
            d->table.version = s->table.version;
            d->table.char_name_bytes = s->table.char_name_bytes;
            d->table.index_bytes = s->table.index_bytes;
            d->table.char_head_bytes = s->table.char_head_bytes;
            uint8_t* p = d->table.put16(d->table.version, d->table.fdbl.buffer);
            p = d->table.put16(d->table.char_name_bytes, p);
            p = d->table.put16(d->table.index_bytes, p);
            d->table.put16(d->table.char_head_bytes, p);
        }
        if (d->fogl && s->fogl) {
            for (int l = 0; l < 2 && !st; ++l) {
                RwsFoglList& dl = d->fogl->list[l];
                const RwsFoglList& sl = s->fogl->list[l];
                dl.count = 0;
                if (rws_fogl_list_grow(&dl, sl.count) != 0) {
                    st = RWS_FONT_NO_MEMORY;
                    break;
                }
                for (int i = 0; i < sl.count; ++i) {
                    dl.values[i] = sl.values[i];
                    dl.tolerances[i] = sl.tolerances[i];
                }
                dl.count = sl.count;
            }
        }
        const RwsBlockDesc& ss = s->table.scal;
        RwsBlockDesc& ds = d->table.scal;
        if (!st && ss.buffer && ds.buffer && ss.length >= 16 && ds.length >= 16 &&
            ss.capacity >= 16 && ds.capacity >= 16) {
            uint32_t v32;
            s->table.get32(&v32, ss.buffer);
            d->table.put32(v32, ds.buffer);
            for (int k = 0; k < 6; ++k) {
                uint16_t v16;
                s->table.get16(&v16, ss.buffer + 4 + 2 * k);
                d->table.put16(v16, ds.buffer + 4 + 2 * k);
            }
        }
        if (!st && f != 1 && d->fogl) {
            for (RwsFoglList& l : d->fogl->list)
                for (int i = 0; i < l.count; ++i) {
                    l.values[i] = static_cast<int16_t>(round_away(l.values[i] * f));
                    l.tolerances[i] = static_cast<int16_t>(round_away(l.tolerances[i] * f));
                }
        }
    }
    dst->status = st;
    return st;
}
