// Variation sequences text files: the line reader and the line parser, and
// the reader that resolves each sequence to a glyph through the code lists.
#include "sfnt/cmap_uvs_file.h"

#include <cstdio>

#include "fontstore/fontstore.h"
#include "sfnt/cmap_edit.h"
#include "sfnt/sfnt_status.h"
#include "util/util.h"

namespace {

// A fixed set of ASCII characters, whatever the locale. NUL is not among them, so skip_separators
// stops at the end of a line.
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
    // The prefix goes only when a hex digit follows it. For a bare "0x" the 0 is read as the
    // number and the returned pointer stays on the x, which the caller then refuses as no
    // separator.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_digit(p[2]) >= 0)
        p += 2;
    else if (*p == 'x' || *p == 'X')
        ++p;
    uint64_t v = 0;
    int digits = 0;
    for (int d; (d = hex_digit(*p)) >= 0; ++p, ++digits) {
        // The range check after each digit keeps v within 32 bits before the next multiplication,
        // so 64 bits cannot overflow however many digits come: 1FFFFFFFF is refused at its ninth
        // digit.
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
        // The cast keeps a byte such as 0xFF from turning negative and being taken for EOF.
        return p < end ? static_cast<unsigned char>(*p++) : EOF;
    }
    // Takes the '\n' of a "\r\n".
    void after_cr()
    {
        if (file) {
            const int c = std::getc(file);
            // A lone '\r' ends a line too, so any other character belongs to the next line and
            // goes back.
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
        // End of input at the start of a line: a text whose last line has a line end yields no
        // extra line.
        if (c == EOF)
            break;
        for (; c != EOF && c != '\n' && c != '\r'; c = src.get()) {
            // An overlong line is still consumed to its end, so that reading resumes at the next
            // line and not in the middle of this one.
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
                // Stopping here keeps a TT_SYNTAX_ERR that an earlier line has set.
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

    // Filled locally and copied at the end, so a refused line leaves *out untouched, though the
    // line itself may already be cut.
    SfntCmapUvsLine r{};
    p = read_hex(p, &r.code);
    // The terminating NUL is no separator, so a line with nothing after its code is refused; the
    // same holds after the selector.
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
    // The tests stop at the first mismatch and so stay within a short line. A glyph name cannot
    // contain '+', so the prefix takes no valid name away.
    if (p[0] == 'C' && p[1] == 'I' && p[2] == 'D' && p[3] == '+') {
        p += 4;
        uint32_t cid = 0;
        int digits = 0;
        for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
            // With the check after each digit, cid is at most 65535 here and the product fits
            // easily. CID+13698 runs through 1, 13, 136, 1369 and 13698.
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
        // Text after the separator is ignored. The cut also terminates the glyph name, which
        // points into the line.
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
    // A syntax error found earlier takes precedence over the read error. The stream's error flag
    // must be read before fclose.
    if (std::ferror(f) && status == TT_OK)
        status = TT_READ_ERR;
    std::fclose(f);
    return status;
}

// ---- Sequences resolved to glyphs ----

namespace {

struct Resolver {
    const UCL* cidList;
    const UCL* nameList;
    void* list;
    SfntCmapUvsEntryFunc callback;
    bool bad;  // some line did not resolve
};

// The glyph number of the first entry of `list` with the code; false when
// there is none or its glyph is no number that a cmap entry can hold (0xFFFF
// marks a default sequence there).
bool glyph_of(const UCL* list, const UCLValue* code, uint32_t* glyph)
{
    const uint32_t i = uclFindCode(list, code);
    if (i == kUclNotFound)
        return false;
    const UCLValue* g = uclGlyphAt(list, i);
    if (!g || uclGlyphValueType(g) != UCLNumType)
        return false;
    const uint32_t n = uclGlyphValueNumber(g);
    if (n >= 0xFFFF)
        return false;
    *glyph = n;
    return true;
}

int resolve_line(void* context, const SfntCmapUvsLine* line)
{
    auto* r = static_cast<Resolver*>(context);
    UCLValue code;
    const UCL* list;
    if (line->glyphName) {
        uclValueReset(&code, UCLNamType);
        uclValueSetName(&code, line->glyphName);
        list = r->nameList;
    } else {
        uclValueReset(&code, UCLNumType);
        uclValueSetNumber(&code, static_cast<uint32_t>(line->cid));
        list = r->cidList;
    }
    uint32_t glyph = 0;
    if (!glyph_of(list, &code, &glyph)) {
        // Returning 0 lets the scan go on; the flag becomes TT_SYNTAX_ERR once the scan is over.
        r->bad = true;
        return 0;
    }
    if (r->callback)
        return r->callback(r->list, line->code, line->selector, line->collection, glyph);
    return 0;
}

int count_sequence(void* list, uint32_t, uint32_t, const char*, uint32_t)
{
    // Here list is the address of a plain counter, not a code list.
    ++*static_cast<uint32_t*>(list);
    return 0;
}

int store_sequence(void* list, uint32_t code, uint32_t selector, const char*, uint32_t glyph)
{
    auto* l = static_cast<SfntCmapCodeList*>(list);
    if (l->count >= l->capacity)
        return 1;  // the file grew since it was counted
    // glyph_of let only values below 0xFFFF through, so the cast loses nothing. Duplicate
    // sequences are kept as separate entries.
    l->entries[l->count++] = SfntCmapCodeEntry{code, selector, static_cast<uint16_t>(glyph)};
    return 0;
}

}  // namespace

int SfntCmapReadUvsFile(const char* path, const UCL* cidList, const UCL* nameList, void* list,
                        SfntCmapUvsEntryFunc callback)
{
    Resolver r{cidList, nameList, list, callback, false};
    const int status = SfntCmapScanUvsFile(path, resolve_line, &r);
    if (status != TT_OK)
        return status;
    return r.bad ? TT_SYNTAX_ERR : TT_OK;
}

int ttcmapUvsAllocCodeGidList(const char* path, const UCL* cidList, const UCL* nameList,
                              SfntCmapCodeList* list)
{
    if (!list)
        return TT_SYNTAX_ERR;
    *list = SfntCmapCodeList{};
    // The reader's statuses are not failures here: what could not be read
    // is simply not in the list.
    uint32_t n = 0;
    // Counting goes through the same resolving as storing, so n matches what store_sequence will
    // be handed if the file and the lists stay unchanged.
    SfntCmapReadUvsFile(path, cidList, nameList, &n, count_sequence);
    if (n == 0)
        return TT_OK;
    list->entries =
        static_cast<SfntCmapCodeEntry*>(zaqmalloc(size_t(n) * sizeof(SfntCmapCodeEntry)));
    if (!list->entries)
        return TT_NO_MEM_AVAIL;
    // Must be set before the second pass, since store_sequence refuses entries once count reaches
    // capacity.
    list->capacity = n;
    SfntCmapReadUvsFile(path, cidList, nameList, list, store_sequence);
    // The second pass may yield nothing, for instance when the file can no longer be opened; the
    // block is then released.
    if (list->count == 0)
        ttcmapUvsFreeCodeGidList(list);
    return TT_OK;
}
