// Enumerators and builders of the cmap subtable formats 0, 2, 4, 6, 12, 14.
#include "sfnt/cmap_formats.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sfnt/code_runs.h"
#include "sfnt/sfnt_buf.h"
#include "sfnt/sfnt_status.h"
#include "sfnt/sfnt_values.h"

namespace {

// Turns cmap subtable bodies into (code, selector, glyph) entries and builds bodies from such
// entries. For reading, a dispatcher picks the walker of the format, which checks counts against
// the body size and hands each mapping to a callback until that returns nonzero. For writing, a
// second dispatcher picks a builder, whose result goes through hand_over to settle who owns the
// block. Bodies exclude the subtable header and hold machine-order words, except formats 0 and 14,
// which are bytes. The builders of formats 2, 4 and 12 need entries sorted by code; format 14
// needs each selector's entries together.
constexpr uint32_t kNoSelector = 0xE0100;
constexpr uint32_t kDefaultGlyph = 0xFFFF;
constexpr uint32_t kLastScalar = 0x10FFFF;   // codes above it are no Unicode scalar values
constexpr uint32_t kShortLengthMax = 0xFFFF;  // the 16-bit length of formats 0 to 6

// A body of 16-bit words in machine order, seen as the big-endian bytes it
// was read from, so that byte offsets (even or odd) can be followed.
struct WordBody {
    // When size is odd, the last byte lies behind the whole words and belongs to none of them, so
    // at() fetches it through a byte pointer.
    const uint16_t* words;
    uint32_t size;  // bytes

    uint32_t count() const { return size / 2; }
    // The big-endian word at byte position pos; false when it does not lie
    // wholly in the body.
    bool at(uint64_t pos, uint16_t* value) const
    {
        // pos is 64 bits wide, so a position added up from table fields cannot wrap round and pass
        // this test.
        if (pos + 2 > size)
            return false;
        if (pos % 2 == 0) {
            *value = words[pos / 2];
            return true;
        }
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(words);
        // An odd position takes the low byte of one word and the high byte of the next. Words
        // 0x1234 0x5678 at pos 1 give 0x34 and 0x56, so 0x3456, whatever the byte order of the
        // machine.
        const uint8_t hi = static_cast<uint8_t>(words[pos / 2]);
        // The byte after a whole word, or the trailing raw byte of an odd body.
        const uint8_t lo = pos + 1 < uint64_t(count()) * 2 ? static_cast<uint8_t>(words[pos / 2 + 1] >> 8)
                                                            : raw[size - 1];
        *value = static_cast<uint16_t>((hi << 8) | lo);
        return true;
    }
};

WordBody word_body(const SfntCmapSubtable* sub)
{
    return WordBody{static_cast<const uint16_t*>(sub->body), sub->body ? sub->bodySize : 0};
}

// Hands a block to the caller, or frees it on failure.
int hand_over(int status, void* block, uint32_t size, void** body, uint32_t* length)
{
    if (status) {
        std::free(block);
        block = nullptr;
        size = 0;
    }
    // With a null body pointer the finished block is freed but its length is still stored, so a
    // caller can measure a body without keeping it. The price is a full build.
    if (body)
        *body = block;
    else
        std::free(block);
    if (length)
        *length = size;
    return status;
}

}  // namespace

// ---- Enumeration ----

int SfntCmapEnumerate(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback)
{
    if (!subtable)
        return TT_SYNTAX_ERR;
    switch (subtable->format) {
    case 0:
        return SfntCmapEnumFormat0(subtable, context, callback);
    case 2:
        return SfntCmapEnumFormat2(subtable, context, callback);
    case 4:
        return SfntCmapEnumFormat4(subtable, context, callback);
    case 6:
        return SfntCmapEnumFormat6(subtable, context, callback);
    case 12:
        return SfntCmapEnumFormat12(subtable, context, callback);
    case 14:
        return SfntCmapEnumFormat14(subtable, context, callback);
    default:
        return TT_UNSUPPORTED_FORMAT_ERR;
    }
}

int SfntCmapEnumFormat0(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback)
{
    if (!subtable)
        return TT_SYNTAX_ERR;
    // Without a callback the body is not looked at, so a result of 0 then says nothing about its
    // validity. The other walkers do the same.
    if (!callback)
        return 0;
    if (!subtable->body || subtable->bodySize < 256)
        return TT_SYNTAX_ERR;
    const uint8_t* glyphs = static_cast<const uint8_t*>(subtable->body);
    // All 256 codes are reported, those with glyph 0 included. A nonzero callback result ends the
    // walk and is returned as it is.
    for (uint32_t code = 0; code < 256; ++code)
        if (int st = callback(context, code, kNoSelector, glyphs[code]))
            return st;
    return 0;
}

int SfntCmapEnumFormat2(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback)
{
    if (!subtable)
        return TT_SYNTAX_ERR;
    if (!callback)
        return 0;
    const WordBody b = word_body(subtable);
    // The least body is the 256 keys and the four words of subheader 0.
    if (b.count() < 256 + 4)
        return TT_SYNTAX_ERR;
    for (uint32_t high = 0; high < 256; ++high) {
        const uint32_t key = b.words[high];
        // A key is 8 times the subheader number, since a subheader is 8 bytes long. Key 8 gives
        // word 256 + 4 = 260; with firstCode 0x40 and entryCount 3 there, high byte 0x81 yields
        // the codes 0x8140 to 0x8142.
        const uint64_t sub = 256 + 4ull * (key / 8);  // word index of the subheader
        if (sub + 4 > b.count())
            return TT_SYNTAX_ERR;
        const uint32_t firstCode = b.words[sub];
        const uint32_t entryCount = b.words[sub + 1];
        const uint16_t idDelta = b.words[sub + 2];
        const uint32_t idRangeOffset = b.words[sub + 3];
        // The glyph array starts idRangeOffset bytes past the idRangeOffset word.
        const uint64_t array = 2 * (sub + 3) + idRangeOffset;
        auto glyph_at = [&](uint32_t index, uint16_t* glyph) {
            uint16_t g = 0;
            // A stored 0 means no glyph and is tested before idDelta is added; afterwards it would
            // look like a real glyph. Positions outside the body count as unmapped too, so they do
            // not fail the walk.
            if (!b.at(array + 2ull * index, &g) || g == 0)
                return false;
            *glyph = static_cast<uint16_t>(g + idDelta);
            return true;
        };
        if (key > 1) {
            // Two-byte codes; low bytes beyond 0xFF belong to no code.
            const uint32_t last = std::min<uint32_t>(firstCode + entryCount, 256);
            for (uint32_t low = firstCode; low < last; ++low) {
                uint16_t glyph;
                if (!glyph_at(low - firstCode, &glyph))
                    continue;
                if (int st = callback(context, (high << 8) | low, kNoSelector, glyph))
                    return st;
            }
        } else if (high >= firstCode && high < firstCode + entryCount) {
            // Here the high byte is itself a one-byte code, looked up by its own value in the
            // subheader.
            uint16_t glyph;
            if (glyph_at(high - firstCode, &glyph))
                if (int st = callback(context, high, kNoSelector, glyph))
                    return st;
        }
    }
    return 0;
}

int SfntCmapEnumFormat4(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback)
{
    if (!subtable)
        return TT_SYNTAX_ERR;
    if (!callback)
        return 0;
    const WordBody b = word_body(subtable);
    if (b.count() < 4)
        return TT_SYNTAX_ERR;
    const uint32_t segs = b.words[0] / 2;
    if (4 + 4ull * segs + 1 > b.count())
        return TT_SYNTAX_ERR;
    // The arrays lie one behind the other, with a pad word after endCode; hence 4 for endCode and
    // 5 for the later ones.
    const uint16_t* endCode = b.words + 4;
    const uint16_t* startCode = b.words + 5 + segs;
    const uint16_t* idDelta = b.words + 5 + 2 * segs;
    const uint16_t* idRangeOffset = b.words + 5 + 3 * segs;
    auto glyph_of = [&](uint32_t i, uint32_t code) -> uint16_t {
        if (idRangeOffset[i] == 0)
            return static_cast<uint16_t>(code + idDelta[i]);
        // idRangeOffset counts bytes from its own word. With 3 segments, i = 1, idRangeOffset 4
        // and a code 2 above the start, pos is 2 * 15 + 4 + 4 = 38, which is word 19, the third
        // word of the glyph array that begins at word 17.
        const uint64_t pos = 2ull * (5 + 3 * segs + i) + idRangeOffset[i] + 2ull * (code - startCode[i]);
        uint16_t g = 0;
        if (!b.at(pos, &g) || g == 0)
            return 0;  // outside the body, or no glyph
        return static_cast<uint16_t>(g + idDelta[i]);
    };
    // Segments that do not overlap, as the format asks, map at most 65536
    // codes; more can only come from overlapping ones.
    uint32_t reported = 0;
    for (uint32_t i = 0; i < segs; ++i) {
        const uint32_t start = startCode[i], end = endCode[i];
        // Only the closing segment 0xFFFF-0xFFFF to glyph 0 is no mapping; a
        // real mapping of U+FFFF, or a segment ending there, is read.
        if (i + 1 == segs && start == 0xFFFF && end == 0xFFFF && glyph_of(i, 0xFFFF) == 0)
            continue;
        // The counter is 32 bits wide so that a segment ending at 0xFFFF terminates; a 16-bit one
        // would wrap to 0. A segment whose start is above its end reports nothing. Unlike in
        // format 2, codes with glyph 0 are reported.
        for (uint32_t code = start; code <= end; ++code) {
            if (++reported > 0x10000)
                return TT_SYNTAX_ERR;
            if (int st = callback(context, code, kNoSelector, glyph_of(i, code)))
                return st;
        }
    }
    return 0;
}

int SfntCmapEnumFormat6(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback)
{
    if (!subtable)
        return TT_SYNTAX_ERR;
    if (!callback)
        return 0;
    const WordBody b = word_body(subtable);
    if (b.count() < 2)
        return TT_SYNTAX_ERR;
    const uint32_t first = b.words[0], count = b.words[1];
    if (2 + uint64_t(count) > b.count())
        return TT_SYNTAX_ERR;
    const uint16_t* glyphs = b.words + 2;
    const uint32_t end = first + count;
    // A range that ends within the first 256 codes is reported as a full 256-code table, with
    // glyph 0 outside the range. First code 0x20 with count 3 therefore makes 256 callbacks, while
    // first code 0x100 with count 3 makes three.
    if (end > 256) {
        for (uint32_t code = first; code < end; ++code)
            if (int st = callback(context, code, kNoSelector, glyphs[code - first]))
                return st;
        return 0;
    }
    for (uint32_t code = 0; code < 256; ++code) {
        const uint32_t glyph = code >= first && code < end ? glyphs[code - first] : 0;
        if (int st = callback(context, code, kNoSelector, glyph))
            return st;
    }
    return 0;
}

int SfntCmapEnumFormat12(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback)
{
    if (!subtable)
        return TT_SYNTAX_ERR;
    if (!callback)
        return 0;
    const uint32_t* w = static_cast<const uint32_t*>(subtable->body);
    const uint32_t words = w ? subtable->bodySize / 4 : 0;
    if (words < 1)
        return TT_SYNTAX_ERR;
    const uint32_t groups = w[0];
    // The product is taken in 64 bits, since a huge group count would wrap in 32 and pass the
    // test.
    if (1 + 3ull * groups > words)
        return TT_SYNTAX_ERR;
    bool leftOut = false;
    uint32_t reported = 0;
    for (uint32_t g = 0; g < groups; ++g) {
        const uint32_t start = w[1 + 3 * g], end = w[2 + 3 * g], glyph = w[3 + 3 * g];
        if (end < start)
            return TT_SYNTAX_ERR;
        // Codes above the last scalar value are dropped without setting leftOut: the warning
        // concerns glyph numbers only.
        if (start > kLastScalar)
            continue;
        // Only codes up to U+10FFFF and glyphs up to 65534.
        uint32_t last = std::min(end, kLastScalar);
        if (glyph > 0xFFFE) {
            leftOut = true;
            continue;
        }
        // The group is cut at the last allowed glyph. Codes 0x100 to 0x10F starting at glyph 65530
        // leave room for 4 more, so last becomes 0x104 and the remaining 11 codes are left out.
        if (uint64_t(last - start) > 0xFFFEu - glyph) {
            leftOut = true;
            last = start + (0xFFFE - glyph);
        }
        // Groups that do not overlap, as the format asks, map at most
        // 0x110000 codes.
        if (uint64_t(reported) + (last - start) + 1 > kLastScalar + 1)
            return TT_SYNTAX_ERR;
        // last is inclusive, hence the + 1. Cut groups count only the codes that are reported.
        reported += last - start + 1;
        for (uint32_t code = start;; ++code) {
            if (int st = callback(context, code, kNoSelector, glyph + (code - start)))
                return st;
            if (code == last)
                break;
        }
    }
    // The warning is returned only after the complete walk, so the entries delivered with it are
    // usable, unlike those delivered before an error.
    return leftOut ? TT_CMAP_MAXGID_WARNING : 0;
}

int SfntCmapEnumFormat14(const SfntCmapSubtable* subtable, void* context, SfntCmapEnumFunc callback)
{
    if (!subtable)
        return TT_SYNTAX_ERR;
    if (!callback)
        return 0;
    const uint8_t* body = static_cast<const uint8_t*>(subtable->body);
    const uint32_t size = body ? subtable->bodySize : 0;
    const uint8_t* end = body + size;
    const uint8_t* p = body;
    uint32_t records = 0;
    // A record is 11 bytes: a 3-byte selector and two 4-byte offsets. This test covers the whole
    // record array, so the reads at the top of the loop need no status check.
    if (SfntGetBE32(&records, &p, end) || 11ull * records > size - 4)
        return TT_SYNTAX_ERR;
    // Offsets count from the subtable's start, 6 bytes before the body.
    auto table_at = [&](uint32_t offset, const uint8_t** at) {
        // Offset 6 is the first body byte; smaller values would point into the header and wrap in
        // the subtraction.
        if (offset < 6 || offset - 6 >= size)
            return false;
        *at = body + (offset - 6);
        return true;
    };
    for (uint32_t r = 0; r < records; ++r) {
        uint32_t selector = 0, defaultOffset = 0, mappingOffset = 0;
        SfntGetBE24(&selector, &p, end);
        SfntGetBE32(&defaultOffset, &p, end);
        SfntGetBE32(&mappingOffset, &p, end);
        if (defaultOffset != 0) {
            const uint8_t* q = nullptr;
            uint32_t ranges = 0;
            if (!table_at(defaultOffset, &q) || SfntGetBE32(&ranges, &q, end) ||
                4ull * ranges > uint64_t(end - q))
                return TT_SYNTAX_ERR;
            for (uint32_t k = 0; k < ranges; ++k) {
                uint32_t start = 0;
                uint8_t more = 0;
                SfntGetBE24(&start, &q, end);
                SfntGetByte(&more, &q, end);
                // The extra byte counts the codes after the first, so start 0x4E00 with 2 covers
                // 0x4E00 to 0x4E02.
                for (uint32_t code = start; code <= start + more; ++code)
                    if (int st = callback(context, code, selector, kDefaultGlyph))
                        return st;
            }
        }
        // Within a selector, defaults are reported before mappings. Each table is checked only
        // when it is reached, so the callback may already have received entries when an error is
        // returned.
        if (mappingOffset != 0) {
            const uint8_t* q = nullptr;
            uint32_t mappings = 0;
            if (!table_at(mappingOffset, &q) || SfntGetBE32(&mappings, &q, end) ||
                5ull * mappings > uint64_t(end - q))
                return TT_SYNTAX_ERR;
            for (uint32_t k = 0; k < mappings; ++k) {
                uint32_t code = 0;
                uint16_t glyph = 0;
                SfntGetBE24(&code, &q, end);
                SfntGetBE16(&glyph, &q, end);
                if (int st = callback(context, code, selector, glyph))
                    return st;
            }
        }
    }
    return 0;
}

// ---- Building ----

int SfntCmapBuildBody(const SfntCmapCodeEntry* entries, uint32_t count, int format, void** body,
                      uint32_t* length)
{
    switch (format) {
    case 0:
        return SfntCmapBuildFormat0(entries, count, body, length);
    case 2:
        return SfntCmapBuildFormat2(entries, count, body, length);
    case 4:
        return SfntCmapBuildFormat4(entries, count, body, length);
    case 6:
        return SfntCmapBuildFormat6(entries, count, body, length);
    case 12:
        return SfntCmapBuildFormat12(entries, count, body, length);
    case 14:
        return SfntCmapBuildFormat14(entries, count, body, length);
    default:
        // Going through hand_over sets the outputs to null and 0 here too, so a caller finds no
        // stale values in them.
        return hand_over(TT_UNSUPPORTED_FORMAT_ERR, nullptr, 0, body, length);
    }
}

int SfntCmapBuildFormat0(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                         uint32_t* length)
{
    uint8_t* glyphs = static_cast<uint8_t*>(std::calloc(1, 256));
    if (!glyphs)
        return hand_over(TT_NO_MEM_AVAIL, nullptr, 0, body, length);
    // Entries that do not fit a byte are skipped, not cut, so they cannot overwrite another code.
    // Of several entries with one code, the last that fits wins.
    for (uint32_t i = 0; i < count; ++i)
        if (entries[i].code < 256 && entries[i].glyph < 256)
            glyphs[entries[i].code] = static_cast<uint8_t>(entries[i].glyph);
    return hand_over(0, glyphs, 256, body, length);
}

int SfntCmapBuildFormat6(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                         uint32_t* length)
{
    uint32_t first = 0, last = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The lowest and highest codes are searched for, so this builder does not need sorted
        // entries.
        const uint32_t code = entries[i].code & 0xFFFF;
        if (i == 0 || code < first)
            first = code;
        if (i == 0 || code > last)
            last = code;
    }
    const uint32_t entryCount = count ? last - first + 1 : 0;
    const uint64_t size = 4 + 2ull * entryCount;
    // Every code between the lowest and highest takes a word, so at most 32762 codes fit. Two
    // entries at 0x0020 and 0xFFFD alone would span 65502 codes and fail.
    if (6 + size > kShortLengthMax)
        return hand_over(TT_SYNTAX_ERR, nullptr, 0, body, length);
    uint16_t* w = static_cast<uint16_t*>(std::calloc(1, size_t(size)));
    if (!w)
        return hand_over(TT_NO_MEM_AVAIL, nullptr, 0, body, length);
    w[0] = static_cast<uint16_t>(first);
    w[1] = static_cast<uint16_t>(entryCount);
    // Codes in gaps keep glyph 0 from calloc, and a later duplicate overwrites an earlier one. The
    // index stays within the block because first is the smallest code.
    for (uint32_t i = 0; i < count; ++i)
        w[2 + ((entries[i].code & 0xFFFF) - first)] = entries[i].glyph;
    return hand_over(0, w, uint32_t(size), body, length);
}

int SfntCmapBuildFormat12(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                          uint32_t* length)
{
    uint32_t groups = 0;
    // A group goes on only while code and glyph both rise by one. Glyphs are compared in 32 bits,
    // so glyph 0 after 0xFFFF starts a new group. The filling loop must use the same test, since
    // this count sizes the block.
    for (uint32_t i = 0; i < count; ++i)
        if (i == 0 || entries[i].code != entries[i - 1].code + 1 ||
            entries[i].glyph != uint32_t(entries[i - 1].glyph) + 1)
            ++groups;
    const uint64_t size = 4 + 12ull * groups;
    if (size > 0xFFFFFFFFu - 12)
        return hand_over(TT_SYNTAX_ERR, nullptr, 0, body, length);
    uint32_t* w = static_cast<uint32_t*>(std::malloc(size_t(size)));
    if (!w)
        return hand_over(TT_NO_MEM_AVAIL, nullptr, 0, body, length);
    w[0] = groups;
    uint32_t g = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (i == 0 || entries[i].code != entries[i - 1].code + 1 ||
            entries[i].glyph != uint32_t(entries[i - 1].glyph) + 1) {
            // g is raised first and so counts from 1: group 1 fills words 1 to 3 with start, end
            // and glyph, behind the count in word 0.
            ++g;
            w[3 * g - 2] = entries[i].code;
            w[3 * g] = entries[i].glyph;
        }
        // Each entry moves the end of its group. Entries (0x41, 5), (0x42, 6), (0x43, 9) give the
        // groups 0x41-0x42 from glyph 5 and 0x43-0x43 from glyph 9, 28 bytes in all.
        w[3 * g - 1] = entries[i].code;
    }
    return hand_over(0, w, uint32_t(size), body, length);
}

int SfntCmapBuildFormat4(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                         uint32_t* length)
{
    // Entries whose code does not rise are ignored; runs are maximal
    // stretches of consecutive codes.
    uint32_t runs = 0;
    // Starting at -1 lets code 0 count as rising.
    int64_t prev = -1;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t code = entries[i].code & 0xFFFF;
        if (int64_t(code) <= prev)
            continue;
        if (prev < 0 || int64_t(code) != prev + 1)
            ++runs;
        prev = code;
    }
    // The last segment has to end at 0xFFFF. A run that reaches this code does so itself, and a
    // closing segment is added only when none does.
    const bool closing = prev < 0xFFFF;  // also for an empty list
    const uint32_t segs = runs + (closing ? 1 : 0);
    // Twice the segment count must fit the 16-bit word at the front of the body.
    if (segs > 0x7FFF)
        return hand_over(TT_SYNTAX_ERR, nullptr, 0, body, length);

    // Words: 4 header words, endCode, pad, startCode, idDelta, idRangeOffset,
    // then the glyph array of at most `count` words.
    const uint64_t fixed = 4 + 4ull * segs + 1;
    uint16_t* w = static_cast<uint16_t*>(std::calloc(size_t(fixed + count) ? size_t(fixed + count) : 1, 2));
    if (!w)
        return hand_over(TT_NO_MEM_AVAIL, nullptr, 0, body, length);
    uint16_t* endCode = w + 4;
    uint16_t* startCode = w + 5 + segs;
    uint16_t* idDelta = w + 5 + 2 * segs;
    uint16_t* idRangeOffset = w + 5 + 3 * segs;
    uint16_t* glyphIds = w + fixed;

    uint32_t h = 0;  // fill position of the glyph array
    uint32_t seg = 0;
    prev = -1;
    uint32_t i = 0;
    while (i < count) {
        const uint32_t startAt = entries[i].code & 0xFFFF;
        if (int64_t(startAt) <= prev) {
            ++i;
            continue;
        }
        // One run: delta-coded until an entry leaves the first entry's delta.
        const uint16_t delta = static_cast<uint16_t>(entries[i].glyph - startAt);
        bool arrayCoded = false;
        uint32_t n = 0;
        uint32_t code = startAt;
        // This loop must skip and split entries exactly as the counting pass did. Otherwise seg
        // would not match segs, from which the array positions were computed.
        for (; i < count; ++i) {
            const uint32_t c = entries[i].code & 0xFFFF;
            if (int64_t(c) <= prev)
                continue;  // not rising: ignored
            if (n > 0 && c != code + 1)
                break;
            code = c;
            prev = c;
            if (static_cast<uint16_t>(entries[i].glyph - c) != delta)
                arrayCoded = true;
            // Glyphs are stored before it is known whether the run needs them. h moves on only for
            // an array-coded run, so the words of a delta-coded one are overwritten by the next
            // run or lie beyond the final size.
            glyphIds[h + n] = entries[i].glyph;
            ++n;
        }
        startCode[seg] = static_cast<uint16_t>(startAt);
        endCode[seg] = static_cast<uint16_t>(code);
        if (arrayCoded) {
            idDelta[seg] = 0;
            // The distance is the rest of the idRangeOffset array plus the glyph words already in
            // use. With 3 segments, seg 1 and h 4 it is 2 * (4 + 3 - 1) = 12 bytes. A value too
            // large for 16 bits occurs only in a body that the length test below refuses.
            idRangeOffset[seg] = static_cast<uint16_t>(2 * (h + segs - seg));
            h += n;
        } else {
            idDelta[seg] = delta;
            idRangeOffset[seg] = 0;
        }
        ++seg;
    }
    if (closing) {
        startCode[seg] = 0xFFFF;
        endCode[seg] = 0xFFFF;
        // 0xFFFF + 1 wraps to glyph 0, the form in which SfntCmapEnumFormat4 recognises a closing
        // segment that maps nothing.
        idDelta[seg] = 1;
        idRangeOffset[seg] = 0;
    }
    uint32_t selector = 0;
    // Finds floor(log2 segs). For 5 segments the selector is 2, searchRange 8 and the last header
    // word 10 - 8 = 2.
    while ((2u << selector) <= segs)
        ++selector;
    const uint32_t searchRange = 2u << selector;  // 2 * 2^floor(log2 segs)
    w[0] = static_cast<uint16_t>(2 * segs);
    w[1] = static_cast<uint16_t>(searchRange);
    w[2] = static_cast<uint16_t>(selector);
    w[3] = static_cast<uint16_t>(2 * segs - searchRange);
    const uint64_t size = 2 * (fixed + h);
    if (6 + size > kShortLengthMax)
        return hand_over(TT_SYNTAX_ERR, w, 0, body, length);
    return hand_over(0, w, uint32_t(size), body, length);
}

namespace {

// The entries of one high byte and their place in the body. Groups come from calloc, so the runs
// of unused ones are zeroed when the cleanup goes over all 256.
struct Group {
    uint32_t high;   // high byte
    uint32_t first;  // index of the first entry
    uint32_t count;
    uint32_t span;   // last code - first code + 1
    TtCodeRun run;
    // First relative to the shared run, as the merge gives it; after the shift, an index into the
    // glyph array.
    int32_t position;
    // Added by the reader to each stored glyph, which lets groups with different glyphs but equal
    // steps use the same array words.
    uint16_t idDelta;
    // Its number, which several groups may have in common; 0 is kept for one-byte codes.
    uint32_t subheader;
};

}  // namespace

int SfntCmapBuildFormat2(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                         uint32_t* length)
{
    // Groups of one high byte each, in code order; high byte 0 is the group
    // of single-byte codes.
    Group* groups = static_cast<Group*>(std::calloc(256, sizeof(Group)));
    uint32_t* order = static_cast<uint32_t*>(std::malloc(256 * sizeof(uint32_t)));
    uint16_t* w = nullptr;
    TtCodeRun shared{};
    // Each later stage runs only while st is 0, so a failure falls through to the common cleanup
    // at the end.
    int st = groups && order ? 0 : TT_NO_MEM_AVAIL;
    uint32_t ngroups = 0;
    bool single = false;
    for (uint32_t i = 0; st == 0 && i < count; ++i) {
        const uint32_t code = entries[i].code & 0xFFFF;
        if (ngroups == 0 || groups[ngroups - 1].high != code >> 8) {
            if (ngroups == 256 || (ngroups > 0 && groups[ngroups - 1].high > code >> 8)) {
                st = TT_SYNTAX_ERR;  // not sorted by code
                break;
            }
            groups[ngroups].high = code >> 8;
            groups[ngroups].first = i;
            ++ngroups;
        }
        Group& g = groups[ngroups - 1];
        ++g.count;
        // The span is taken from the latest entry, so codes must also rise within a high byte;
        // only the order of the high bytes is checked above.
        g.span = code - (entries[g.first].code & 0xFFFF) + 1;
    }
    single = ngroups > 0 && groups[0].high == 0;

    // Each two-byte group's run is laid over the shared run, the largest span
    // first.
    uint32_t twoByte = 0, pairs = 0;
    for (uint32_t k = single ? 1 : 0; st == 0 && k < ngroups; ++k) {
        Group& g = groups[k];
        st = TtCodeRunInit(&g.run, g.count);
        for (uint32_t i = 0; st == 0 && i < g.count; ++i)
            TtCodeRunPush(&g.run, static_cast<uint16_t>(entries[g.first + i].code),
                          entries[g.first + i].glyph);
        order[twoByte++] = k;
        pairs += g.count;
    }
    if (st == 0)
        st = TtCodeRunInit(&shared, pairs);
    // A stable sort keeps groups of equal span in code order, so the layout depends on the entries
    // alone. After an error the range is empty, because order may be null or only partly filled.
    std::stable_sort(order, order + (st == 0 ? twoByte : 0),
                     [&](uint32_t a, uint32_t b) { return groups[a].span > groups[b].span; });
    for (uint32_t k = 0; st == 0 && k < twoByte; ++k)
        if (TtCodeRunMerge(&groups[order[k]].run, &shared, &groups[order[k]].position))
            st = TT_NO_MEM_AVAIL;  // the shared run has room for every entry

    // Subheaders: 0 is the single-byte group or an empty one; a two-byte
    // group equal to an earlier one in low byte of first code, span, idDelta
    // and array position shares its subheader.
    uint32_t arrayWords = 256 + (twoByte > 0 ? shared.entryCount : 0);
    uint32_t nsub = 1;
    if (st == 0) {
        // Moves the shared run's first word to index 256, behind the one-byte area. If
        // shared.position is -3, shift is 259 and a group at position 2 ends up at 261.
        const int32_t shift = 256 - shared.position;
        for (uint32_t k = single ? 1 : 0; k < ngroups; ++k)
            groups[k].position += shift;
        const uint64_t words = 256 + 4ull * 256 + arrayWords;
        w = static_cast<uint16_t*>(std::calloc(size_t(words), 2));
        if (!w)
            st = TT_NO_MEM_AVAIL;
    }
    if (st == 0) {
        // Glyph array, after room for every possible subheader; moved up
        // behind the real subheaders at the end.
        uint16_t* array = w + 256 + 4 * 256;
        if (single) {
            for (uint32_t i = 0; i < groups[0].count; ++i)
                array[entries[i].code & 0xFF] = entries[i].glyph;
        }
        if (twoByte > 0) {
            uint32_t index = 256;
            uint16_t value = shared.firstGlyph;
            // The shared run is unrolled from its first glyph by adding code and glyph steps.
            // Words that are stepped over stay 0, which the reader takes as no glyph.
            array[index] = value;
            for (uint32_t k = 0; k < shared.steps; ++k) {
                index += shared.codeSteps[k];
                value = static_cast<uint16_t>(value + shared.glyphSteps[k]);
                array[index] = value;
            }
        }
        uint16_t* subs = w + 256;
        if (single) {
            const uint32_t firstCode = entries[0].code & 0xFF;
            subs[0] = static_cast<uint16_t>(firstCode);
            subs[1] = static_cast<uint16_t>(groups[0].span);
            subs[2] = 0;
            subs[3] = static_cast<uint16_t>(firstCode);  // array position; made an offset below
            groups[0].subheader = 0;
        }
        for (uint32_t k = single ? 1 : 0; k < ngroups; ++k) {
            Group& g = groups[k];
            g.run.storedFirst = static_cast<int16_t>(array[g.position]);
            // A run beginning with glyph 100 that lies over a stored 40 gets idDelta 60, so a
            // stored 43 reads back as 103.
            g.idDelta = static_cast<uint16_t>(g.run.firstGlyph - array[g.position]);
            const uint32_t low = entries[g.first].code & 0xFF;
            // Assume a new subheader; the search below replaces the number if an equal one exists.
            // nsub starts at 1, so a two-byte group never gets key 0, which would mark its high
            // byte as a one-byte code.
            g.subheader = nsub;
            for (uint32_t e = single ? 1 : 0; e < k; ++e) {
                const Group& o = groups[e];
                if ((entries[o.first].code & 0xFF) == low && o.span == g.span &&
                    o.idDelta == g.idDelta && o.position == g.position) {
                    g.subheader = o.subheader;
                    break;
                }
            }
            if (g.subheader == nsub) {
                uint16_t* s = subs + 4 * nsub;
                s[0] = static_cast<uint16_t>(low);
                s[1] = static_cast<uint16_t>(g.span);
                s[2] = g.idDelta;
                s[3] = static_cast<uint16_t>(g.position);
                ++nsub;
            }
            w[g.high] = static_cast<uint16_t>(8 * g.subheader);
        }
        // idRangeOffset: from each subheader's idRangeOffset word to its
        // array position.
        for (uint32_t k = 0; k < nsub; ++k)
            subs[4 * k + 3] = static_cast<uint16_t>(8 * (nsub - k) - 6 + 2 * subs[4 * k + 3]);
        // Closes the gap left by unused subheaders. Source and target can overlap, so memcpy would
        // not do.
        std::memmove(subs + 4 * nsub, array, size_t(arrayWords) * 2);
        const uint64_t size = 2 * (256 + 4ull * nsub + arrayWords);
        if (6 + size > kShortLengthMax)
            st = TT_SYNTAX_ERR;
        if (st == 0) {
            for (uint32_t k = 0; k < 256; ++k)
                TtCodeRunFree(&groups[k].run);
            TtCodeRunFree(&shared);
            std::free(groups);
            std::free(order);
            return hand_over(0, w, uint32_t(size), body, length);
        }
    }
    if (groups)
        for (uint32_t k = 0; k < 256; ++k)
            TtCodeRunFree(&groups[k].run);
    TtCodeRunFree(&shared);
    std::free(groups);
    std::free(order);
    return hand_over(st, w, 0, body, length);
}

namespace {

// Walks the default entries (glyph 0xFFFF) of one selector's entries as
// ranges of consecutive codes of at most 256 codes each: visit(start, size).
template <class Visit>
uint32_t default_ranges(const SfntCmapCodeEntry* entries, uint32_t first, uint32_t end, Visit visit)
{
    uint32_t ranges = 0;
    uint32_t start = 0, size = 0;
    for (uint32_t k = first; k < end; ++k) {
        if (entries[k].glyph != kDefaultGlyph)
            continue;
        // A range stores its size less one in a byte, so it ends at 256 codes: 300 consecutive
        // codes become ranges of 256 and 44. A code that does not directly follow, a duplicate
        // included, opens a new range.
        if (size > 0 && size < 256 && entries[k].code == start + size) {
            ++size;
            continue;
        }
        if (size > 0)
            visit(start, size);
        start = entries[k].code;
        size = 1;
        ++ranges;
    }
    // The last range is still open when the entries run out; without this call it would be counted
    // but not visited.
    if (size > 0)
        visit(start, size);
    return ranges;
}

}  // namespace

int SfntCmapBuildFormat14(const SfntCmapCodeEntry* entries, uint32_t count, void** body,
                          uint32_t* length)
{
    // Section 0: the record count; 1: the selector records (11 bytes each);
    // selector k's default table in section 2k + 2 and its mapping table in
    // 2k + 3. The first pass measures on a buffer without a block, the second
    // writes into the allocated block.
    SfntBuf* buf = SfntBufNew();
    if (!buf)
        return hand_over(TT_NO_MEM_AVAIL, nullptr, 0, body, length);
    uint64_t total = 4;
    SfntBufAdvance(buf, 0, 4);
    uint32_t sel = 0;
    for (uint32_t i = 0; i < count; ++sel) {
        uint32_t end = i;
        uint32_t mappings = 0;
        // Only neighbouring entries are gathered. A selector that turns up again later would get a
        // second record.
        for (; end < count && entries[end].selector == entries[i].selector; ++end)
            if (entries[end].glyph != kDefaultGlyph)
                ++mappings;
        // The empty visitor only counts. Using the same function in both passes keeps the space
        // reserved equal to the ranges written.
        const uint32_t ranges = default_ranges(entries, i, end, [](uint32_t, uint32_t) {});
        SfntBufAdvance(buf, 1, 11);
        SfntBufNextIndex(buf, 1);
        SfntBufSectionAt(buf, 2 * sel + 3);
        // A table without entries reserves nothing; its length of 0 later makes its offset in the
        // record 0.
        if (ranges > 0)
            SfntBufAdvance(buf, 2 * sel + 2, 4 + 4 * ranges);
        if (mappings > 0)
            SfntBufAdvance(buf, 2 * sel + 3, 4 + 5 * mappings);
        // One selector with one range and two mappings adds 11 + 8 + 14 = 33, for a body of 37
        // bytes.
        total += 11 + (ranges ? 4 + 4ull * ranges : 0) + (mappings ? 4 + 5ull * mappings : 0);
        i = end;
    }
    if (total > 0xFFFFFFF0u) {
        SfntBufDelete(&buf);
        return hand_over(TT_SYNTAX_ERR, nullptr, 0, body, length);
    }

    SfntBufAllocate(buf, kSfntBufWhole);
    // The first pass advanced the record counter; it must start again so that the first selector
    // is written to record 0.
    SfntBufResetCounters(buf);
    if (SfntBufStatus(buf) == 0) {
        SfntPutBE32(SfntBufSectionLength(buf, 1) / 11, SfntBufSectionData(buf, 0));
        sel = 0;
        for (uint32_t i = 0; i < count; ++sel) {
            uint32_t end = i;
            while (end < count && entries[end].selector == entries[i].selector)
                ++end;
            const uint32_t defs = 2 * sel + 2, maps = 2 * sel + 3;
            const uint32_t defLen = SfntBufSectionLength(buf, defs);
            const uint32_t mapLen = SfntBufSectionLength(buf, maps);
            // Offsets count from the subtable's start, 6 bytes before the body.
            uint8_t* rec = SfntBufSectionData(buf, 1) + 11 * SfntBufNextIndex(buf, 1)->counter;
            rec = SfntPutBE24(entries[i].selector, rec);
            rec = SfntPutBE32(defLen ? SfntBufSectionStart(buf, defs) + 6 : 0, rec);
            SfntPutBE32(mapLen ? SfntBufSectionStart(buf, maps) + 6 : 0, rec);
            if (defLen) {
                // The count comes back from the reserved length: 4 bytes for the count itself,
                // then 4 for each range; mappings below take 5 each.
                uint8_t* d = SfntPutBE32((defLen - 4) / 4, SfntBufSectionData(buf, defs));
                default_ranges(entries, i, end, [&](uint32_t start, uint32_t size) {
                    d = SfntPutBE24(start, d);
                    *d++ = static_cast<uint8_t>(size - 1);
                });
            }
            if (mapLen) {
                uint8_t* m = SfntPutBE32((mapLen - 4) / 5, SfntBufSectionData(buf, maps));
                for (uint32_t k = i; k < end; ++k) {
                    if (entries[k].glyph == kDefaultGlyph)
                        continue;
                    m = SfntPutBE24(entries[k].code, m);
                    m = SfntPutBE16(entries[k].glyph, m);
                }
            }
            i = end;
        }
    }
    // The status is read before the buffer is deleted, and the finished block is taken out first,
    // so that hand_over can pass it on.
    int st = SfntBufStatus(buf);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (st == 0)
        SfntBufTake(buf, kSfntBufWhole, &data, &size);
    SfntBufDelete(&buf);
    return hand_over(st, data, size, body, length);
}
