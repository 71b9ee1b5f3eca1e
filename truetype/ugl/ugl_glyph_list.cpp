// The repository's glyph list: its order state, sorting, searching by number
// and name, unique names, free numbers, inserting and removing entries, and
// the metric words of the entries.
#include "truetype/ugl/ugl_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace ugl_detail;

// Keeps the glyph array in the order its target font type calls for, by character number or by
// glyph name, and offers lookups and edits on it. Two state bits record whether the list is sorted
// and free of duplicates; when both are set, searches can halve the list instead of scanning it.
// The bits describe the array as last examined, so code that changes keys or inserts entries has
// to refresh them afterwards. Resizing may move the array, which invalidates pointers to entries.
// Names of UFS glyphs resolve through a current SID table, which is selected before keys are
// compared.
int uglSort(UGL* pugl, int32_t dropDuplicates)
{
    if (!pugl)
        return 0;
    // A sorted list may still hold duplicates, so a request to drop them is skipped only if the
    // unique bit is set too.
    if ((pugl->state & UGL_STATE_SORTED) && (!dropDuplicates || (pugl->state & UGL_STATE_UNIQUE)))
        return 0;
    int32_t flag = dropDuplicates ? 1 : 0;
    int st;
    switch (uglSrcFontType(pugl)) {
    case UGL_KIND_RWS:
    case UGL_KIND_BLOCK:
        st = uglNumberSort(pugl, &flag);
        break;
    case UGL_KIND_UFO:
    case UGL_KIND_UFS:
        st = uglNameSort(pugl, &flag);
        break;
    // The unsupported types return before uglUpdateState, leaving both the list and its state as
    // they were.
    case UGL_KIND_GLYF:
        uglMessage("UGL glyph list sorting not supported for OpenType 'glyf' table target font.");
        return 1;
    case UGL_KIND_CFF:
    case UGL_KIND_CID:
        uglMessage("UGL glyph list sorting not supported for OpenType 'CFF ' table target font.");
        return 1;
    case UGL_KIND_CFF2:
        uglMessage("UGL glyph list sorting not supported for OpenType 'CFF2' table target font.");
        return 1;
    default:
        uglMessage("UGL glyph list sorting not supported for undefined target font.");
        return 1;
    }
    uglUpdateState(pugl);
    return st;
}

// Ties in the number are broken so that an entry with a loaded rwb comes last, and duplicate
// removal keeps the last of a run. Of two entries numbered 65, the one with rwb survives.
int uglNumberSort(UGL* pugl, int32_t* flag)
{
    return uglSortBy(pugl, uglNumberSortCompare, flag);
}

// Nameless entries sort to the end and compare equal, so dropping duplicates leaves just one of
// them. Numberless entries behave the same way in uglNumberSort.
int uglNameSort(UGL* pugl, int32_t* flag)
{
    return uglSortBy(pugl, uglNameCompare, flag);
}

// Uses the plain number compare, not the one for sorting: its tie-breaking would make two entries
// with the same number look distinct.
int uglNumberOrder(UGL* pugl, int32_t* ordered, int32_t* unique)
{
    return uglCheckOrder(pugl, uglNumberCompare, ordered, unique);
}

int uglNameOrder(UGL* pugl, int32_t* ordered, int32_t* unique)
{
    return uglCheckOrder(pugl, uglNameCompare, ordered, unique);
}

void uglUpdateState(UGL* pugl)
{
    if (!pugl)
        return;
    // Cleared first, so that types without an order end up with neither bit.
    pugl->state &= ~(UGL_STATE_SORTED | UGL_STATE_UNIQUE);
    int32_t ordered = 0, unique = 0;
    switch (uglSrcFontType(pugl)) {
    case UGL_KIND_RWS:
    case UGL_KIND_BLOCK:
        uglNumberOrder(pugl, &ordered, &unique);
        break;
    case UGL_KIND_UFO:
    case UGL_KIND_UFS:
        uglNameOrder(pugl, &ordered, &unique);
        break;
    default:
        return;
    }
    if (ordered)
        pugl->state |= UGL_STATE_SORTED;
    // Unique means that each key is strictly greater than the one before, so this bit implies the
    // sorted bit. Lists of zero or one entry get both.
    if (unique)
        pugl->state |= UGL_STATE_UNIQUE;
}

// Only adds bits, without checking them against the list. The next uglUpdateState works out the
// sorted and unique bits afresh.
void uglStateSet(UGL* pugl, uint32_t bits)
{
    if (pugl)
        pugl->state |= bits;
}

int32_t uglIndexOfNumber(UGL* pugl, uint32_t start, int32_t backwards, int32_t number)
{
    if (!pugl || number < 0 || pugl->glyphCount == 0)
        return -1;
    const uint32_t count = pugl->glyphCount;
    uglSetCurrentSids(pugl->sids);
    // start and backwards have no effect in this branch.
    if ((pugl->state & (UGL_STATE_SORTED | UGL_STATE_UNIQUE)) == (UGL_STATE_SORTED | UGL_STATE_UNIQUE)) {
        // Numberless glyphs sort last, so the numbers ascend up to them.
        uint32_t lo = 0, hi = count;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            // A numberless entry moves hi down as if it were larger than any number. In 3, 7, 12,
            // -1 a search for 20 passes 12, meets -1 and ends at index 3, where the final
            // comparison fails.
            const int32_t n = uglGlyphCharNum(&pugl->glyphs[mid]);
            if (n != -1 && n < number)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < count && uglGlyphCharNum(&pugl->glyphs[lo]) == number ? static_cast<int32_t>(lo) : -1;
    }
    if (backwards) {
        // 0xFFFFFFFF stands for the natural starting end: the last entry here, the first one in
        // the forward scan. A start past the end is clamped here, but finds nothing going forward.
        uint32_t i = start == 0xFFFFFFFFu || start >= count ? count - 1 : start;
        for (;; --i) {
            if (uglGlyphCharNum(&pugl->glyphs[i]) == number)
                return static_cast<int32_t>(i);
            // Tested before the decrement, because i is unsigned and would wrap below 0.
            if (i == 0)
                break;
        }
        return -1;
    }
    for (uint32_t i = start == 0xFFFFFFFFu ? 0 : start; i < count; ++i)
        if (uglGlyphCharNum(&pugl->glyphs[i]) == number)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t uglIndexOfName(UGL* pugl, const char* name)
{
    if (!pugl || !name || !*name)
        return -1;
    uglSetCurrentSids(pugl->sids);
    const uint32_t count = pugl->glyphCount;
    // The bits mean name order only for these two types; elsewhere the names may be in any order
    // and need the scan.
    if ((pugl->state & (UGL_STATE_SORTED | UGL_STATE_UNIQUE)) == (UGL_STATE_SORTED | UGL_STATE_UNIQUE) &&
        (uglSrcFontType(pugl) == UGL_KIND_UFO || uglSrcFontType(pugl) == UGL_KIND_UFS)) {
        uint32_t lo = 0, hi = count;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            const char* n = uglGlyphSrcName(&pugl->glyphs[mid]);
            // A nameless entry counts as greater than any name, matching its place at the end.
            if (n && std::strcmp(n, name) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        const char* n = lo < count ? uglGlyphSrcName(&pugl->glyphs[lo]) : nullptr;
        return n && std::strcmp(n, name) == 0 ? static_cast<int32_t>(lo) : -1;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const char* n = uglGlyphSrcName(&pugl->glyphs[i]);
        if (n && std::strcmp(n, name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const char* uglUniqueName(UGL* pugl, const char* wish)
{
    // The result is either an interned string or this buffer, which the next call overwrites. The
    // caller must not free it.
    static char buffer[1024];
    std::string name = wish ? wish : "";
    size_t b = 0, e = name.size();
    while (b < e && std::isspace(static_cast<unsigned char>(name[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(name[e - 1])))
        --e;
    // 1000 characters plus at most ten digits and the terminator fit the 1024-byte buffer.
    name = name.substr(b, std::min<size_t>(e - b, 1000));
    if (name.empty())
        name = "noname";
    if (uglIndexOfName(pugl, name.c_str()) != -1) {
        // Trailing digits are dropped before counting: if "glyph12" and "glyph1" are taken, a wish
        // for "glyph12" gives "glyph2". A name made only of digits is kept whole, so "12"
        // continues with "121".
        size_t keep = name.size();
        while (keep > 0 && std::isdigit(static_cast<unsigned char>(name[keep - 1])))
            --keep;
        if (keep > 0)
            name.resize(keep);
        std::string candidate;
        for (uint32_t k = 1;; ++k) {
            candidate = name + std::to_string(k);
            if (uglIndexOfName(pugl, candidate.c_str()) == -1 || k == 0xFFFFFFFFu)
                break;
        }
        name = candidate;
    }
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    if (pugl && pugl->sids) {
        const char* interned = StrSidIntern(pugl->sids, buffer);
        // If the table does not hold the name after interning, the buffer is returned instead.
        if (StrSidFind(pugl->sids, buffer) != kStrSidNone)
            return interned;
    }
    return buffer;
}

// The caller frees the list. An empty repository succeeds with a null list and count 0, and equal
// numbers are not merged.
int uglNumberList(UGL* pugl, int32_t sort, int32_t** numbers, int32_t* count)
{
    if (numbers)
        *numbers = nullptr;
    if (count)
        *count = 0;
    if (!pugl || !numbers || !count || pugl->glyphCount == 0)
        return 0;
    auto* list = static_cast<int32_t*>(std::malloc(pugl->glyphCount * sizeof(int32_t)));
    if (!list)
        return 1;
    for (uint32_t i = 0; i < pugl->glyphCount; ++i)
        list[i] = uglIndexNumber(pugl, static_cast<int32_t>(i));
    if (sort)
        std::sort(list, list + pugl->glyphCount);
    *numbers = list;
    *count = static_cast<int32_t>(pugl->glyphCount);
    return 0;
}

// Returns -1 when the number list cannot be allocated.
int32_t uglFreeNumber(UGL* pugl, int32_t wish, int32_t rangeFlags)
{
    int32_t* numbers = nullptr;
    int32_t count = 0;
    if (uglNumberList(pugl, 1, &numbers, &count))
        return -1;
    const int32_t n = rws_charnum_find_free(numbers, count, wish, rangeFlags | 4);
    std::free(numbers);
    return n;
}

// Opens a gap of n entries or closes one of -n. It neither frees what removed entries own nor
// refreshes the order state; uglRangeRemove and uglSortBy free the entries first.
int uglResizeGlyphs(UGL* pugl, uint32_t position, int32_t n)
{
    if (!pugl)
        return 1;
    const uint32_t count = pugl->glyphCount;
    if (position > count)
        position = count;
    if (n > 0) {
        const uint64_t grown = static_cast<uint64_t>(count) + static_cast<uint64_t>(n);
        // Keeps the count below 0xFFFFFFFF, which the searches and uglClampRange use as a special
        // index, and keeps the byte size from overflowing.
        if (grown >= 0xFFFFFFFFu || grown > SIZE_MAX / sizeof(UGLGlyph))
            return 1;
        auto* glyphs = static_cast<UGLGlyph*>(std::realloc(pugl->glyphs, grown * sizeof(UGLGlyph)));
        if (!glyphs)
            return 1;
        // With 5 entries, position 2 and n = 3, entries 2 to 4 move to 5 to 7 and the gap is
        // zeroed. A zeroed entry has number 0, not the -1 for no number, so the caller must fill
        // it in.
        std::memmove(glyphs + position + n, glyphs + position, (count - position) * sizeof(UGLGlyph));
        std::memset(glyphs + position, 0, static_cast<size_t>(n) * sizeof(UGLGlyph));
        pugl->glyphs = glyphs;
        pugl->glyphCount = static_cast<uint32_t>(grown);
    } else if (n < 0) {
        // Negated in 64 bits, because the smallest int32_t has no positive counterpart.
        uint32_t drop = static_cast<uint32_t>(-static_cast<int64_t>(n));
        drop = std::min(drop, count - position);
        std::memmove(pugl->glyphs + position, pugl->glyphs + position + drop,
                     (count - position - drop) * sizeof(UGLGlyph));
        pugl->glyphCount = count - drop;
        // With a null pointer, the realloc of the next insertion acts as malloc.
        if (pugl->glyphCount == 0) {
            std::free(pugl->glyphs);
            pugl->glyphs = nullptr;
        }
    }
    return 0;
}

uint32_t uglClampRange(uint32_t count, uint32_t* first, uint32_t* last)
{
    if (!first || !last)
        return 0;
    // An empty result is written as first > last, so that a loop from first to last does not run
    // either.
    if (count == 0 || *first >= count || *last < *first) {
        *first = 0xFFFFFFFFu;
        *last = 0;
        return 0;
    }
    if (*last > count - 1)
        *last = count - 1;
    return *last - *first + 1;
}

int uglRangeRemove(UGL* pugl, int32_t first, int32_t last)
{
    if (!pugl)
        return 1;
    uint32_t f = static_cast<uint32_t>(first), l = static_cast<uint32_t>(last);
    const uint32_t n = uglClampRange(pugl->glyphCount, &f, &l);
    if (n == 0)
        return 0;
    // Frees what the entries own while f and l still point at them; closing the gap overwrites
    // them.
    uglGlyphsFree(pugl->glyphCount, pugl->glyphs, f, l);
    return uglResizeGlyphs(pugl, f, -static_cast<int32_t>(n));
}

void uglUpdateGlyph(UGL* pugl, uint32_t index, const char* name, int32_t fd)
{
    UGLGlyph* g = uglIndexGlyph(pugl, index);
    if (!g)
        return;
    bool set = false;
    uglSetCurrentSids(pugl->sids);
    const char* current = uglGlyphSrcName(g);
    // A null name removes the glyph's own name. The copy is made before the old one is freed, so a
    // failed strdup keeps the old name.
    if (!(name && current && std::strcmp(name, current) == 0)) {
        char* copy = name ? strdup(name) : nullptr;
        if (!name || copy) {
            std::free(g->name);
            g->name = copy;
            set = true;
        }
    }
    // If either value is -1 the index counts as changed even when both are equal, which just costs
    // a state update.
    if (fd == -1 || g->fdIndex == -1 || fd != g->fdIndex) {
        g->fdIndex = fd;
        set = true;
    }
    if (set)
        uglUpdateState(pugl);
}

static void read_metric_words(UGL* pugl, uint32_t start, const uint32_t words[], uint32_t n, bool vertical)
{
    if (!pugl || !words)
        return;
    // The sum is formed in 64 bits so that it cannot wrap. words is indexed by glyph, not from
    // start, so the array must reach up to the last glyph read.
    for (uint64_t i = start; i < static_cast<uint64_t>(start) + n && i < pugl->glyphCount; ++i) {
        UGLGlyph& g = pugl->glyphs[i];
        const uint32_t w = words[i];
        if (vertical) {
            g.vadvance = static_cast<uint16_t>(w & 0xFFFF);
            g.tsb = static_cast<int16_t>(w >> 16);
        } else {
            // The word 0xFFF60258 splits into the advance 0x0258 = 600 and the signed bearing
            // 0xFFF6 = -10.
            g.advance = static_cast<uint16_t>(w & 0xFFFF);
            g.lsb = static_cast<int16_t>(w >> 16);
        }
    }
}

void uglReadHmtx(UGL* pugl, uint32_t start, const uint32_t words[], uint32_t n)
{
    read_metric_words(pugl, start, words, n, false);
}

void uglReadVmtx(UGL* pugl, uint32_t start, const uint32_t words[], uint32_t n)
{
    read_metric_words(pugl, start, words, n, true);
}

// Builds the words that read_metric_words takes apart, for all glyphs from index 0. The caller
// frees the array; count may be null, and an empty repository gives a null array with result 0.
static int metric_array(UGL* pugl, uint32_t** words, uint32_t* count, bool vertical)
{
    if (words)
        *words = nullptr;
    if (count)
        *count = 0;
    if (!pugl || !words || pugl->glyphCount == 0)
        return 0;
    auto* out = static_cast<uint32_t*>(std::malloc(pugl->glyphCount * sizeof(uint32_t)));
    if (!out)
        return 1;
    for (uint32_t i = 0; i < pugl->glyphCount; ++i) {
        const UGLGlyph& g = pugl->glyphs[i];
        out[i] = vertical ? (static_cast<uint32_t>(static_cast<uint16_t>(g.tsb)) << 16) | g.vadvance
                          : (static_cast<uint32_t>(static_cast<uint16_t>(g.lsb)) << 16) | g.advance;
    }
    *words = out;
    if (count)
        *count = pugl->glyphCount;
    return 0;
}

int uglHmtxArray(UGL* pugl, uint32_t** words, uint32_t* count)
{
    return metric_array(pugl, words, count, false);
}

int uglVmtxArray(UGL* pugl, uint32_t** words, uint32_t* count)
{
    return metric_array(pugl, words, count, true);
}

// Bit 0 of which fills the horizontal pair and bit 1 the vertical pair; a pair not asked for keeps
// its values.
void uglDefaultMetrics(UGL* pugl, uint32_t which)
{
    if (!pugl)
        return;
    for (uint32_t i = 0; i < pugl->glyphCount; ++i) {
        UGLGlyph& g = pugl->glyphs[i];
        int32_t advance = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0, fd = -1;
        UGLFontRef* ref = nullptr;
        uglItemInfo(pugl, i, nullptr, &ref, nullptr, nullptr, &fd, &advance, &xMin, &yMin, &xMax, &yMax);
        // CFF glyphs take their advance and vertical units from their font
        // dictionary, which comes with the CFF font object.
        const int32_t units = uglFontRefUnitsPerEm(ref, fd);
        if (which & 0x1) {
            g.advance = static_cast<uint16_t>(units);
            g.lsb = static_cast<int16_t>(xMin);
        }
        if (which & 0x2) {
            g.vadvance = static_cast<uint16_t>(units);
            // Places the top of the box below the em's top: 1000 units and a yMax of 880 give 120.
            // The 64-bit difference cannot overflow before it is narrowed to 16 bits.
            g.tsb = static_cast<int16_t>(static_cast<int64_t>(units) - yMax);
        }
    }
}
