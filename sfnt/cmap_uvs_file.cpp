// Variation sequences text files: the line reader and the line parser.
#include "sfnt/cmap_uvs_file.h"

#include <cstdio>

#include "sfnt/sfnt_status.h"

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool is_separator(char c)
{
    return is_space(c) || c == ';';
}

bool is_alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char* skip_separators(char* p)
{
    while (is_separator(*p))
        ++p;
    return p;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A hexadecimal number after an optional "x" or "0x", up to 0xFFFFFFFF;
// null when there are no digits or the value does not fit.
char* read_hex(char* p, uint32_t* value)
{
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_digit(p[2]) >= 0)
        p += 2;
    else if (*p == 'x' || *p == 'X')
        ++p;
    uint64_t v = 0;
    int digits = 0;
    for (int d; (d = hex_digit(*p)) >= 0; ++p, ++digits) {
        v = v * 16 + static_cast<uint64_t>(d);
        if (v > 0xFFFFFFFFu)
            return nullptr;
    }
    if (digits == 0)
        return nullptr;
    *value = static_cast<uint32_t>(v);
    return p;
}

// The end of a field: the line's end or a separator, which is cut off.
bool end_field(char* p)
{
    if (*p == '\0')
        return true;
    if (!is_separator(*p))
        return false;
    *p = '\0';
    return true;
}

// Characters are taken from a byte range or from a file.
struct Source {
    const char* p;
    const char* end;
    std::FILE* file;

    int get()
    {
        if (file)
            return std::getc(file);
        return p < end ? static_cast<unsigned char>(*p++) : EOF;
    }
    // Takes the '\n' of a "\r\n".
    void after_cr()
    {
        if (file) {
            const int c = std::getc(file);
            if (c != '\n' && c != EOF)
                std::ungetc(c, file);
        } else if (p < end && *p == '\n') {
            ++p;
        }
    }
};

int scan(Source& src, SfntCmapUvsLineFunc callback, void* context)
{
    int status = TT_OK;
    char line[SFNT_UVS_LINE_MAX + 1];
    for (;;) {
        size_t n = 0;
        bool tooLong = false;
        int c = src.get();
        if (c == EOF)
            break;
        for (; c != EOF && c != '\n' && c != '\r'; c = src.get()) {
            if (n < SFNT_UVS_LINE_MAX)
                line[n++] = static_cast<char>(c);
            else
                tooLong = true;
        }
        if (c == '\r')
            src.after_cr();
        line[n] = '\0';
        if (tooLong) {
            status = TT_SYNTAX_ERR;
        } else {
            SfntCmapUvsLine parsed;
            const int r = SfntCmapParseUvsLine(line, &parsed);
            if (r == TT_OK) {
                if (callback && callback(context, &parsed) != 0)
                    break;
            } else if (r != SFNT_UVS_BLANK) {
                status = TT_SYNTAX_ERR;
            }
        }
        if (c == EOF)
            break;
    }
    return status;
}

}  // namespace

int SfntCmapParseUvsLine(char* line, SfntCmapUvsLine* out)
{
    if (!line || !out)
        return TT_SYNTAX_ERR;
    char* p = skip_separators(line);
    if (*p == '\0' || *p == '#')
        return SFNT_UVS_BLANK;

    SfntCmapUvsLine r{};
    p = read_hex(p, &r.code);
    if (!p || !is_separator(*p))
        return TT_SYNTAX_ERR;
    p = read_hex(skip_separators(p), &r.selector);
    if (!p || !is_separator(*p))
        return TT_SYNTAX_ERR;

    p = skip_separators(p);
    char* name = p;
    while (is_alnum(*p) || *p == '+' || *p == '-' || *p == '.' || *p == '_')
        ++p;
    if (p == name || !is_separator(*p))
        return TT_SYNTAX_ERR;
    *p++ = '\0';
    r.collection = name;

    p = skip_separators(p);
    if (p[0] == 'C' && p[1] == 'I' && p[2] == 'D' && p[3] == '+') {
        p += 4;
        uint32_t cid = 0;
        int digits = 0;
        for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
            cid = cid * 10 + static_cast<uint32_t>(*p - '0');
            if (cid > 0xFFFF)
                return TT_SYNTAX_ERR;
        }
        if (digits == 0 || !end_field(p))
            return TT_SYNTAX_ERR;
        r.cid = static_cast<int32_t>(cid);
        r.glyphName = nullptr;
    } else {
        char* glyph = p;
        while (is_alnum(*p) || *p == '.' || *p == '_')
            ++p;
        if (p == glyph || !end_field(p))
            return TT_SYNTAX_ERR;
        r.cid = -1;
        r.glyphName = glyph;
    }
    *out = r;
    return TT_OK;
}

int SfntCmapScanUvsText(const char* text, size_t length, SfntCmapUvsLineFunc callback,
                        void* context)
{
    if (!text && length != 0)
        return TT_SYNTAX_ERR;
    Source src{text, text + length, nullptr};
    return scan(src, callback, context);
}

int SfntCmapScanUvsFile(const char* path, SfntCmapUvsLineFunc callback, void* context)
{
    if (!path)
        return TT_OPEN_ERR;
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return TT_OPEN_ERR;
    Source src{nullptr, nullptr, f};
    int status = scan(src, callback, context);
    if (std::ferror(f) && status == TT_OK)
        status = TT_READ_ERR;
    std::fclose(f);
    return status;
}
