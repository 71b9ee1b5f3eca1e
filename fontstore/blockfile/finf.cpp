// Font information keywords: FINF blocks and KFM keyword sections.
#include "fontstore/blockfile/finf.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "fontstore/blockfile/block_file.h"
#include "fontstore/char_codes.h"
#include "fontstore/codes/cha_table.h"
#include "util/util.h"

namespace {

struct KeyRow {
    const char* name;
    int number;
};

// Row order matters: rws_finf_write_kfm starts after the -1 row, writes in this order and stops at
// the first row whose number is not positive. A new keyword therefore goes before EndFontMetrics,
// and needs a kind in rws_finf_value_kind to be stored.
const KeyRow kKeys[] = {
    {"StartFontMetrics", -1}, {"Comment", 17}, {"Copyright", 18}, {"Notice", 23},
    {"Version", 26}, {"FamilyName", 19}, {"FontName", 20}, {"FullName", 21},
    {"FondName", 65}, {"FaceName", 128}, {"FontFamilyName", 269}, {"SubfamilyName", 270},
    {"TrueTypeID", 268}, {"VendID", 259}, {"Weight", 27}, {"PCWeight", 129},
    {"MacStyle", 67}, {"IsFixedPitch", 22}, {"UnderlinePosition", 24},
    {"UnderlineThickness", 25}, {"Bodysize", 71}, {"CapHeight", 30}, {"XHeight", 31},
    {"PitchAndFamily", 130}, {"Identifier", 32}, {"SubScript", 132}, {"SubScriptSize", 134},
    {"SubscriptXSize", 263}, {"SuperScript", 131}, {"SuperScriptSize", 133},
    {"SuperscriptXSize", 264}, {"UnderlineOffset", 135}, {"UnderlineWidth", 136},
    {"DoubleUpperUnderlineOffset", 137}, {"DoubleUpperUnderlineWidth", 139},
    {"DoubleLowerUnderlineOffset", 138}, {"DoubleLowerUnderlineWidth", 140},
    {"StrikeOutOffset", 141}, {"StrikeOutWidth", 142}, {"InternalLeading", 143},
    {"ExternalLeading", 144}, {"Slant", 145}, {"WidthClass", 256}, {"FamilyClass", 257},
    {"Panose", 258}, {"TypoAscender", 261}, {"TypoDescender", 262}, {"TypoLineGap", 260},
    {"AscenderHHEA", 265}, {"DescenderHHEA", 266}, {"LineGapHHEA", 267},
    {"LowestRecPpem", 283}, {"FsType", 277}, {"WinAscent", 278}, {"WinDescent", 279},
    {"XavgCharWidth", 280}, {"FirstCharIndex", 281}, {"GaspRange", 282}, {"TTBase", 284},
    {"TTName", 285}, {"Unicoderange_0", 286}, {"Unicoderange_1", 287},
    {"Unicoderange_2", 288}, {"Unicoderange_3", 289}, {"Codepagerange_0", 290},
    {"Codepagerange_1", 291}, {"PCLT_Fontnumber", 292}, {"PCLT_Style", 293},
    {"PCLT_Typefamily", 294}, {"PCLT_Typeface", 295}, {"PCLT_CharComp_0", 296},
    {"PCLT_CharComp_1", 297}, {"PCLT_Filename", 298}, {"PCLT_Strokeweight", 299},
    {"PCLT_Widthtype", 300}, {"PCLT_Serifstyle", 301}, {"Default_Char", 302},
    {"Break_Char", 303}, {"MaxContext", 304}, {"AscenderVHEA", 305}, {"DescenderVHEA", 306},
    {"LineGapVHEA", 307}, {"FsSelection", 309}, {"Flags", 308}, {"EndFontMetrics", -2},
    {"StartCharMetrics", -2},
};
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == 86, "86 keyword rows");

// Longest text an entry holds, so that every entry length fits 16 bits.
constexpr uint32_t kMaxText = 65528;

// Reading and writing share this set, so a value of 16 for Flags is written as 00000010 and read
// back in base 16.
bool is_hex_keyword(int k) { return (k >= 286 && k <= 293) || k == 296 || k == 297 || k == 308; }

RwsFinfEntry* entry_of(RwsFinf* list, int k)
{
    if (!list || k < 1 || k > list->count)
        return nullptr;
    return &list->entries[k - 1];
}

// The text is held by length, without a closing NUL. Empty text and a failed allocation both end
// as null text with length 0, so a caller that must tell them apart has to look at what it passed
// in. The argument must not point into the entry, whose text is freed first.
void set_text(RwsFinfEntry* e, const char* text, uint32_t len)
{
    free_and_null(&e->text);
    e->length = 0;
    if (len > kMaxText)
        len = kMaxText;
    if (len == 0)
        return;
    e->text = static_cast<char*>(zaqmalloc(len));
    if (!e->text)
        return;
    std::memcpy(e->text, text, len);
    e->length = static_cast<uint16_t>(len);
}

// Appends text to the entry's text (up to the longest text).
void append_text(RwsFinfEntry* e, const char* text, uint32_t len)
{
    uint32_t old = e->text ? e->length : 0;
    // Text past the limit is cut, not refused: with 65520 bytes held, 8 more go in.
    if (old + len > kMaxText)
        len = kMaxText > old ? kMaxText - old : 0;
    if (len == 0)
        return;
    auto* p = static_cast<char*>(zaqmalloc(old + len));
    if (!p)
        return;
    if (old)
        std::memcpy(p, e->text, old);
    std::memcpy(p + old, text, len);
    std::free(e->text);
    e->text = p;
    e->length = static_cast<uint16_t>(old + len);
}

int count_lines(const char* text, uint32_t len)
{
    int n = 0;
    for (uint32_t i = 0; i < len; ++i)
        if (text[i] == '\n')
            ++n;
    return n;
}

bool ascii_space(unsigned char c)
{
    return !is_high_byte(c) && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
                                c == '\f');
}
// Bytes from 0x80 up count as printable, so text outside ASCII can stand in a keyword; blanks,
// control characters and DEL cannot.
bool printable(unsigned char c) { return c > 0x20 && c != 0x7F; }

// One whole line (up to its LF) into line; false at the end of the file.
// status 17 when out of memory.
bool read_whole_line(std::FILE* f, std::string* line, int* status)
{
    line->clear();
    // Pieces are joined until one ends in LF or the file ends, and the buffer grows by 128 for the
    // next piece. A last line without LF is still returned.
    std::vector<char> buf(128);
    for (;;) {
        if (!text_read_line(buf.data(), static_cast<int>(buf.size()), f)) {
            if (!line->empty())
                return true;
            return false;
        }
        size_t n = std::strlen(buf.data());
        line->append(buf.data(), n);
        if (n > 0 && buf[n - 1] == '\n')
            return true;
        if (std::feof(f))
            return true;
        try {
            buf.resize(buf.size() + 128);
        } catch (...) {
            *status = 17;
            return false;
        }
    }
}

// One line exactly as the file holds it, its line end included; false at
// the end of the file.
bool read_raw_line(std::FILE* f, std::string* line)
{
    // Reads byte by byte so that a NUL inside a line survives the copy in rws_finf_save_kfm;
    // read_whole_line measures with strlen and would cut there.
    line->clear();
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        line->push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !line->empty();
}

// Splits a line into keyword and value; false when the line is too short.
bool split_line(const std::string& raw, std::string* key, std::string* value)
{
    size_t b = 0, e = raw.size();
    while (b < e && !printable(static_cast<unsigned char>(raw[b])))
        ++b;
    while (e > b && ascii_space(static_cast<unsigned char>(raw[e - 1])))
        --e;
    // The trimmed line needs at least 5 characters, so "Flags" passes with an empty value while a
    // line of 4 is skipped.
    if (e - b < 5)
        return false;
    size_t k = b;
    while (k < e && printable(static_cast<unsigned char>(raw[k])))
        ++k;
    key->assign(raw, b, k - b);
    size_t v = k;
    while (v < e && ascii_space(static_cast<unsigned char>(raw[v])))
        ++v;
    value->assign(raw, v, e - v);
    return true;
}

// The keyword of a line as the section rules see it ("" when none).
std::string line_keyword(const std::string& raw)
{
    std::string key, value;
    size_t b = 0;
    while (b < raw.size() && !printable(static_cast<unsigned char>(raw[b])))
        ++b;
    size_t k = b;
    while (k < raw.size() && printable(static_cast<unsigned char>(raw[k])))
        ++k;
    return raw.substr(b, k - b);
}

bool file_exists(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0;
}

} // namespace

// Matching is exact, case included. 0 means unknown, and the section marks give -1 and -2, so a
// caller that wants a real keyword tests for a positive number.
int rws_finf_key_id(const char* name)
{
    if (!name)
        return 0;
    for (const KeyRow& r : kKeys)
        if (std::strcmp(r.name, name) == 0)
            return r.number;
    return 0;
}

const char* rws_finf_key_name(int number)
{
    for (const KeyRow& r : kKeys)
        if (r.number == number)
            return r.name;
    return nullptr;
}

// Covers numbers without a row in kKeys as well, such as 16 and 28, so that entries of a stored
// block can be decoded even though no keyword line names them. The rest, the negative section
// marks included, are not stored.
int rws_finf_value_kind(int k)
{
    if ((k >= 17 && k <= 23) || k == 26 || k == 27 || k == 32 || k == 65 || k == 66 ||
        k == 128 || k == 130 || k == 258 || k == 259 || (k >= 268 && k <= 276) || k == 282 ||
        k == 284 || k == 295 || k == 298)
        return RWS_FINF_TEXT;
    if (k == 285)
        return RWS_FINF_NAMES;
    if (k == 16 || k == 24 || k == 25 || (k >= 28 && k <= 31) || k == 33 || k == 34 ||
        k == 64 || (k >= 67 && k <= 71) || k == 129 || (k >= 131 && k <= 145) || k == 256 ||
        k == 257 || (k >= 260 && k <= 267) || (k >= 277 && k <= 281) || k == 283 ||
        (k >= 286 && k <= 294) || k == 296 || k == 297 || (k >= 299 && k <= 309))
        return RWS_FINF_NUMBER;
    return RWS_FINF_NOT_STORED;
}

// Grows the list and does not shrink it. Entries are copied bytewise, so their text pointers pass
// to the new array and the old array alone is freed. A reference to an entry is invalid after
// growth, which is why callers resize before taking one.
int rws_finf_resize(RwsFinf* list, int n)
{
    if (!list)
        return 17;
    if (n <= 0 || n <= list->count)
        return 0;
    if (n > 0xFFFF)
        return 17;
    auto* p = static_cast<RwsFinfEntry*>(zaqmalloc(static_cast<size_t>(n) * sizeof(RwsFinfEntry)));
    if (!p)
        return 17;
    if (list->count)
        std::memcpy(p, list->entries, list->count * sizeof(RwsFinfEntry));
    std::free(list->entries);
    list->entries = p;
    list->count = static_cast<uint16_t>(n);
    return 0;
}

// Texts go first because the entries hold the pointers to them. The list object itself is left
// empty and can be filled again.
void rws_finf_free(RwsFinf* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; ++i)
        free_and_null(&list->entries[i].text);
    free_and_null(&list->entries);
    list->count = 0;
}

int rws_finf_encode(const RwsFinf* list, RwsBlockTable* t)
{
    if (!t)
        return 17;
    // The old block is dropped before anything else, so encoding an empty or null list removes it
    // from the table.
    free_and_null(&t->finf.buffer);
    t->finf.capacity = 0;
    t->finf.length = 0;
    // An entry takes 4 bytes plus its data rounded up to a multiple of 4: a text of 5 bytes takes
    // 4 + 8 = 12.
    uint64_t size = 0;
    for (int i = 0; list && i < list->count; ++i)
        if (list->entries[i].length > 0)
            size += 4 + ((list->entries[i].length + 3u) & ~3u);
    if (size <= 4)
        return 0;
    if (size > 0xFFFFFFFFu)
        return 17;
    t->finf.buffer = static_cast<uint8_t*>(zaqmalloc(static_cast<size_t>(size)));
    if (!t->finf.buffer)
        return 17;
    t->finf.capacity = static_cast<uint32_t>(size);
    t->finf.length = static_cast<uint32_t>(size);
    uint8_t* p = t->finf.buffer;
    for (int i = 0; i < list->count; ++i) {
        const RwsFinfEntry& e = list->entries[i];
        if (e.length == 0)
            continue;
        uint32_t padded = (e.length + 3u) & ~3u;
        p = t->put16(static_cast<uint16_t>(i + 1), p);
        // The length field holds the padded size, so the exact text length is not kept: a 5-byte
        // text comes back from rws_finf_decode with length 8. The longest text, 65528, gives 65532
        // and still fits 16 bits.
        p = t->put16(static_cast<uint16_t>(4 + padded), p);
        if (e.kind == RWS_FINF_NUMBER)
            t->put32(static_cast<uint32_t>(e.value), p);
        else if (e.text)
            std::memcpy(p, e.text, e.length);
        p += padded;
    }
    return 0;
}

int rws_finf_decode(const RwsBlockTable* t, RwsFinf* list)
{
    if (!t || !list)
        return 17;
    const uint32_t len = t->finf.length;
    // An absent or tiny block is no error and leaves the list as it was.
    if (len <= 4 || !t->finf.buffer || t->finf.capacity < len)
        return 0;
    const uint8_t* b = t->finf.buffer;
    uint32_t pos = 0;
    while (pos < len) {
        if (len - pos < 4)
            return BLK_BAD_DIRECTORY;
        uint16_t k, n;
        t->get16(&k, b + pos);
        t->get16(&n, b + pos + 2);
        // A length under 4 would not move the walk past its own entry header, and one beyond the
        // rest would read outside the block. Entries decoded before a bad one stay in the list.
        if (k == 0 || n < 4 || n > len - pos)
            return BLK_BAD_DIRECTORY;
        if (rws_finf_resize(list, k))
            return 17;
        RwsFinfEntry& e = list->entries[k - 1];
        free_and_null(&e.text);
        e.number = k;
        e.kind = static_cast<int16_t>(rws_finf_value_kind(k));
        e.length = 0;
        e.lines = 0;
        if (n > 4) {
            if (e.kind == RWS_FINF_NUMBER) {
                if (n < 8)
                    return BLK_BAD_DIRECTORY;
                uint32_t v;
                t->get32(&v, b + pos + 4);
                e.value = static_cast<int32_t>(v);
                e.length = 4;
            } else {
                set_text(&e, reinterpret_cast<const char*>(b + pos + 4), n - 4u);
                // The text has at least one byte here, so null means out of memory.
                if (!e.text)
                    return 17;
                if (e.kind == RWS_FINF_NAMES)
                    e.lines = static_cast<int16_t>(count_lines(e.text, e.length));
            }
        }
        pos += n;
    }
    return 0;
}

// Takes keyword lines between StartFontMetrics and the next end mark and merges them into the
// list. Entries stored before an error stay.
int rws_finf_read_kfm(const char* path, int overwrite, RwsFinf* list)
{
    if (!path || !*path)
        return 21;
    if (!file_exists(path))
        return 2;
    if (::access(path, R_OK) != 0)
        return 8;
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return 5;
    int status = 0;
    bool in_section = false, comment_taken = false;
    std::string raw, key, value;
    while (read_whole_line(f, &raw, &status)) {
        if (!split_line(raw, &key, &value))
            continue;
        int k = rws_finf_key_id(key.c_str());
        if (k == -1) {
            in_section = true;
            continue;
        }
        if (k == -2) {
            if (in_section)
                break;
            continue;
        }
        if (k <= 0 || !in_section || value.empty())
            continue;
        int kind = rws_finf_value_kind(k);
        if (kind == RWS_FINF_NOT_STORED)
            continue;
        if (rws_finf_resize(list, k)) {
            status = 17;
            break;
        }
        RwsFinfEntry& e = list->entries[k - 1];
        // Without overwrite a stored value wins, with two exceptions. Once the file's first
        // Comment line has been taken, later ones are added to it, and TTName lines are added to
        // the names already held, with or without overwrite.
        bool has_value = e.length > 0;
        bool take = overwrite || !has_value;
        if (k == RWS_FINF_COMMENT && comment_taken)
            take = true;
        if (k == RWS_FINF_TTNAME && has_value)
            take = true;
        if (!take)
            continue;
        if (!has_value) {
            e.lines = 0;
            free_and_null(&e.text);
        }
        e.number = static_cast<uint16_t>(k);
        e.kind = static_cast<int16_t>(kind);
        if (kind == RWS_FINF_TEXT) {
            // Control characters become blanks, so a line feed in the stored text marks a line end
            // added here and nothing else.
            for (char& c : value)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    c = ' ';
            if (k == RWS_FINF_COMMENT) {
                value += '\n';
                if (comment_taken)
                    append_text(&e, value.data(), static_cast<uint32_t>(value.size()));
                else
                    set_text(&e, value.data(), static_cast<uint32_t>(value.size()));
                comment_taken = true;
            } else {
                set_text(&e, value.data(), static_cast<uint32_t>(value.size()));
            }
        } else if (kind == RWS_FINF_NAMES) {
            value += '\n';
            if (!has_value)
                set_text(&e, value.data(), static_cast<uint32_t>(value.size()));
            else
                append_text(&e, value.data(), static_cast<uint32_t>(value.size()));
            e.lines = static_cast<int16_t>(count_lines(e.text, e.length));
        } else {
            long v;
            // Two numbers share one value: "8 2" becomes 8 * 65536 + 2 = 524290. An absent second
            // number counts as 0.
            if (k == RWS_FINF_FAMILY_CLASS) {
                char* end = nullptr;
                long cls = std::strtol(value.c_str(), &end, 10);
                long sub = std::strtol(end, nullptr, 10);
                v = cls * 65536 + sub;
            } else {
                // strtoul takes the full 32 bits, so FFFFFFFF in a hex keyword becomes -1 and
                // prints as FFFFFFFF again. A minus sign is accepted as well: -100 wraps around
                // and the cast to 32 bits gives -100.
                v = static_cast<long>(std::strtoul(value.c_str(), nullptr, is_hex_keyword(k) ? 16 : 10));
            }
            e.value = static_cast<int32_t>(v);
            // Length 4 marks the number as present, so a value of 0 is still stored and written.
            e.length = 4;
        }
    }
    std::fclose(f);
    return status;
}

int rws_finf_write_kfm(const RwsFinf* list, std::FILE* file)
{
    if (!file)
        return 4;
    bool started = false;
    for (const KeyRow& r : kKeys) {
        if (!started) {
            started = r.number == -1;
            continue;
        }
        if (r.number <= 0)
            break;
        RwsFinfEntry* e = entry_of(const_cast<RwsFinf*>(list), r.number);
        if (!e || e->length == 0)
            continue;
        int ok = 1;
        if (e->kind == RWS_FINF_NUMBER) {
            if (is_hex_keyword(r.number))
                ok = std::fprintf(file, "%s %08X\n", r.name, static_cast<uint32_t>(e->value)) > 0;
            else if (r.number == RWS_FINF_FAMILY_CLASS)
                ok = std::fprintf(file, "%s %d %d\n", r.name, (e->value / 65536) & 0xFFF,
                                  e->value & 0xFFFF) > 0;
            else
                ok = std::fprintf(file, "%s %d\n", r.name, e->value) > 0;
        } else if (!e->text) {
            continue;
        } else if (r.number == RWS_FINF_COMMENT || e->kind == RWS_FINF_NAMES) {
            // One entry becomes several lines with the same keyword, so a comment of two LF-ended
            // lines gives two Comment lines. Writing stops at the last LF, so the text has to end
            // in one to come out whole, and padding after it drops out.
            uint32_t start = 0;
            for (uint32_t i = 0; i < e->length && ok; ++i) {
                if (e->text[i] != '\n')
                    continue;
                ok = std::fprintf(file, "%s ", r.name) > 0 &&
                     std::fwrite(e->text + start, 1, i - start, file) == i - start &&
                     std::fputc('\n', file) != EOF;
                start = i + 1;
            }
        } else {
            // Trailing NULs can be padding from the rounding in rws_finf_encode and are not
            // written as text.
            uint32_t n = e->length;
            while (n > 0 && e->text[n - 1] == '\0')
                --n;
            ok = std::fprintf(file, "%s ", r.name) > 0 && std::fwrite(e->text, 1, n, file) == n &&
                 std::fputc('\n', file) != EOF;
        }
        if (!ok)
            return 4;
    }
    return std::ferror(file) ? 4 : 0;
}

int rws_finf_save_kfm(const RwsFinf* list, int replace, const char* path)
{
    if (!path || !*path)
        return 21;
    std::FILE* old = nullptr;
    if (file_exists(path)) {
        if (!replace)
            return 6;
        old = std::fopen(path, "r");
        if (!old)
            return 5;
    }
    // The new file is written beside the old one, created exclusively, and
    // renamed over it when complete.
    std::string temp;
    std::FILE* out = fopen_beside(path, &temp);
    if (!out) {
        if (old)
            std::fclose(old);
        return 5;
    }
    // Builds the new file in four steps: old text up to the section, the list's keywords, old
    // section lines whose keywords are not in kKeys, then the rest of the old file. An old file
    // without a section is copied whole and the new section follows it.
    auto produce = [&]() -> int {
        std::string raw;
        bool found_section = false;
        if (old) {
            while (read_raw_line(old, &raw)) {
                if (line_keyword(raw) == "StartFontMetrics") {
                    found_section = true;
                    break;
                }
                if (std::fwrite(raw.data(), 1, raw.size(), out) != raw.size())
                    return 4;
            }
        }
        if (std::fputs("StartFontMetrics\n", out) == EOF || rws_finf_write_kfm(list, out))
            return 4;
        std::string tail;
        if (found_section) {
            std::string key, value;
            while (read_raw_line(old, &raw)) {
                std::string kw = line_keyword(raw);
                int k = rws_finf_key_id(kw.c_str());
                if (k == -2) {
                    if (kw != "EndFontMetrics")
                        tail = raw; // StartCharMetrics belongs to what follows
                    break;
                }
                // Known keywords were written from the list already, and a known one that the list
                // lacks disappears from the file. Unknown ones are carried over as they stand,
                // except lines too short for split_line.
                if (k != 0 || !split_line(raw, &key, &value))
                    continue;
                if (std::fwrite(raw.data(), 1, raw.size(), out) != raw.size())
                    return 4;
            }
        }
        if (std::fputs("EndFontMetrics\n", out) == EOF)
            return 4;
        if (found_section) {
            if (!tail.empty() && std::fwrite(tail.data(), 1, tail.size(), out) != tail.size())
                return 4;
            while (read_raw_line(old, &raw))
                if (std::fwrite(raw.data(), 1, raw.size(), out) != raw.size())
                    return 4;
        }
        // A read error ends the loops just as the end of the file does, so it is tested here;
        // otherwise a shortened copy would replace the old file.
        return old && std::ferror(old) ? 3 : 0;
    };
    int st = produce();
    // Buffered data may fail to reach the disk at flush or close, so both count. The first error
    // is the one reported.
    if (std::fflush(out) != 0 || std::ferror(out))
        st = st ? st : 4;
    if (std::fclose(out) != 0)
        st = st ? st : 4;
    if (old)
        std::fclose(old);
    // The rename waits until everything has succeeded; on failure the temporary file is removed
    // and the old one stays as it was.
    if (st == 0 && std::rename(temp.c_str(), path) != 0)
        st = 10;
    if (st != 0)
        std::remove(temp.c_str());
    return st;
}

// A null font or a keyword outside 1 to 65535 is ignored with result 0, the same as success.
int rws_finf_set(RwsBlockFile** file, int keyword, int32_t number, const char* text, int replace)
{
    if (!file || !*file || keyword == 0)
        return 0;
    if (keyword < 0 || keyword > 0xFFFF)
        return 0;
    RwsFinf* list = &(*file)->finf;
    if (rws_finf_resize(list, keyword))
        return 17;
    RwsFinfEntry& e = list->entries[keyword - 1];
    if (e.length > 0 && !replace)
        return 19;
    // Replacing a text keyword with null text clears it, as length 0 keeps it out of the encoded
    // block. The text argument must not be the entry's own, which is freed here.
    free_and_null(&e.text);
    e.length = 0;
    e.lines = 0;
    e.number = static_cast<uint16_t>(keyword);
    e.kind = static_cast<int16_t>(rws_finf_value_kind(keyword));
    if (e.kind == RWS_FINF_TEXT || e.kind == RWS_FINF_NAMES) {
        if (text) {
            set_text(&e, text, static_cast<uint32_t>(std::strlen(text)));
            if (e.kind == RWS_FINF_NAMES)
                e.lines = static_cast<int16_t>(count_lines(e.text, e.length));
        }
    } else if (e.kind == RWS_FINF_NUMBER) {
        e.value = number;
        e.length = 4;
    }
    return 0;
}

// Code 4 reads the keyword file and 3 saves it; other codes do nothing and return 0.
int rws_finf_kfm_io(int code, int replace, RwsBlockFile** file)
{
    if (!file || !*file)
        return 0;
    const char* p = (*file)->path;
    if (!p || !*p)
        return 21;
    std::string path(p);
    if (path.size() < 2)
        return 21;
    // The last two characters of the font's path are replaced, so "demo.xy" becomes "demo.kfm".
    path.replace(path.size() - 2, 2, "kfm");
    if (code == 4)
        return rws_finf_read_kfm(path.c_str(), replace, &(*file)->finf);
    if (code == 3)
        return rws_finf_save_kfm(&(*file)->finf, replace, path.c_str());
    return 0;
}
