// The cmap editing form: decoding into entry lists, default variation
// sequences, normalising, encoding, finders.
#include "sfnt/cmap_edit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sfnt/cmap_formats.h"
#include "sfnt/cmap_table.h"
#include "sfnt/sfnt_status.h"
#include "util/util.h"

namespace {

// Turns the subtables of a cmap into flat lists of (code, selector, glyph) entries that can be
// edited, and back into table bytes. Decoding enumerates each subtable into a list, then gives
// default variation sequences the glyph of their code in a partner subtable. Encoding works on
// normalised copies, marks such sequences as default again and builds the bodies. A subtable whose
// format cannot be listed travels along as raw bytes. Both directions choose the partner through
// SfntCmapUvsPartner, so they follow the same rules. The finders return an index, or -1, and
// change nothing.
constexpr uint32_t kDefaultGlyph = 0xFFFF;

// Orders by code, then selector, then glyph. As 0xFFFF is the highest glyph value, an explicit
// glyph comes before the default marker of the same sequence, which decides the entry
// SfntCmapNormalizeList looks at.
bool entry_less(const SfntCmapCodeEntry& a, const SfntCmapCodeEntry& b)
{
    if (a.code != b.code)
        return a.code < b.code;
    if (a.selector != b.selector)
        return a.selector < b.selector;
    return a.glyph < b.glyph;
}

// Groups by selector and, within one, puts sequences with an explicit glyph before default ones,
// each part in code order. For one selector, (0x62, glyph 70) therefore precedes (0x61, 0xFFFF)
// although its code is higher.
bool uvs_less(const SfntCmapCodeEntry& a, const SfntCmapCodeEntry& b)
{
    if (a.selector != b.selector)
        return a.selector < b.selector;
    const bool da = a.glyph == kDefaultGlyph, db = b.glyph == kDefaultGlyph;
    if (da != db)
        return db;
    if (a.code != b.code)
        return a.code < b.code;
    return a.glyph < b.glyph;
}

// Makes a -1, 0, 1 comparison from a less-than test by asking it both ways; 0 means that neither
// entry comes first.
template <class Less>
int three_way(const void* a, const void* b, Less less)
{
    const auto& x = *static_cast<const SfntCmapCodeEntry*>(a);
    const auto& y = *static_cast<const SfntCmapCodeEntry*>(b);
    return less(x, y) ? -1 : less(y, x) ? 1 : 0;
}

// Equal neighbouring codes pass: the walk in resolve_defaults needs codes that never fall, not
// distinct ones.
bool sorted_by_code(const SfntCmapCodeList& list)
{
    for (uint32_t i = 1; i < list.count; ++i)
        if (list.entries[i].code < list.entries[i - 1].code)
            return false;
    return true;
}

// The context SfntCmapEnumerate hands to add_entry. It only points to the list; the caller keeps
// it.
struct Filler {
    SfntCmapCodeList* list;
};

// First pass of SfntCmapListFromSubtable: counts the entries so that the array is allocated once.
// It refuses a count whose size in bytes would no longer fit 32 bits.
int count_entry(void* context, uint32_t, uint32_t, uint32_t)
{
    uint32_t* n = static_cast<uint32_t*>(context);
    if (*n >= UINT32_MAX / sizeof(SfntCmapCodeEntry))
        return TT_NO_MEM_AVAIL;
    ++*n;
    return 0;
}

int add_entry(void* context, uint32_t code, uint32_t selector, uint32_t glyph)
{
    SfntCmapCodeList* list = static_cast<Filler*>(context)->list;
    // The capacity comes from the counting pass; an entry beyond it is dropped rather than written
    // past the array.
    if (list->count < list->capacity)
        list->entries[list->count++] = SfntCmapCodeEntry{code, selector, static_cast<uint16_t>(glyph)};
    return 0;
}

// Default sequences of the format-14 subtable `index` take the glyph of
// their code in the partner subtable; 0 when it has none.
int resolve_defaults(SfntCmapEdit* edit, uint32_t index)
{
    SfntCmapCodeList& uvs = edit->subtables[index].codes;
    // Code order is needed here because the walk below moves through the partner's list only
    // forwards.
    if (!std::is_sorted(uvs.entries, uvs.entries + uvs.count, entry_less))
        std::sort(uvs.entries, uvs.entries + uvs.count, entry_less);
    const int partner = SfntCmapUvsPartner(edit, index);
    if (partner < 0)
        return 0;
    // The partner's list is in code order unless its segments were not.
    SfntCmapCodeList sorted{};
    const SfntCmapCodeList* from = &edit->subtables[partner].codes;
    if (!sorted_by_code(*from)) {
        // The partner's own list must keep its order, so a copy is sorted instead.
        if (SfntCmapCopyList(&sorted, from))
            return TT_NO_MEM_AVAIL;
        // Stable, so that among entries with the same code the first in the list stays first and
        // supplies the glyph, as in SfntCmapFindCode.
        std::stable_sort(sorted.entries, sorted.entries + sorted.count,
                         [](const SfntCmapCodeEntry& a, const SfntCmapCodeEntry& b) {
                             return a.code < b.code;
                         });
        from = &sorted;
    }
    uint32_t j = 0;
    for (uint32_t i = 0; i < uvs.count; ++i) {
        SfntCmapCodeEntry& e = uvs.entries[i];
        if (e.glyph != kDefaultGlyph)
            continue;
        // Both lists rise by code, so j never has to go back and the two are walked once. Default
        // sequences for codes 0x61 and 0x63 against a partner with 0x61, 0x62, 0x63 move j from 0
        // to 2.
        while (j < from->count && from->entries[j].code < e.code)
            ++j;
        e.glyph = j < from->count && from->entries[j].code == e.code ? from->entries[j].glyph : 0;
    }
    // Does nothing harmful when no copy was made: the list is then still empty and its null
    // pointer may be freed.
    ttcmapUvsFreeCodeGidList(&sorted);
    return 0;
}

}  // namespace

// ---- Lists ----

int SfntCmapListFromSubtable(const SfntCmapSubtable* subtable, SfntCmapCodeList* list)
{
    if (!list)
        return TT_SYNTAX_ERR;
    *list = SfntCmapCodeList{};
    uint32_t n = 0;
    // The subtable is enumerated twice, first to count and then to fill. A status that is not an
    // error, such as a warning, does not stop the work and is returned at the end.
    int st = SfntCmapEnumerate(subtable, &n, count_entry);
    if (SfntIsError(st))
        return st;
    if (n > 0) {
        list->entries = static_cast<SfntCmapCodeEntry*>(zaqmalloc(size_t(n) * sizeof(SfntCmapCodeEntry)));
        if (!list->entries)
            return TT_NO_MEM_AVAIL;
        list->capacity = n;
    }
    Filler filler{list};
    st = SfntCmapEnumerate(subtable, &filler, add_entry);
    if (SfntIsError(st)) {
        ttcmapUvsFreeCodeGidList(list);
        return st;
    }
    // Format 2 is the one format whose list is sorted here; other lists keep the order in which
    // they were enumerated.
    if (subtable->format == 2 && list->count > 1)
        std::sort(list->entries, list->entries + list->count, entry_less);
    return st;
}

int SfntCmapCopyList(SfntCmapCodeList* dst, const SfntCmapCodeList* src)
{
    if (!dst)
        return TT_SYNTAX_ERR;
    *dst = SfntCmapCodeList{};
    // An empty source gives an empty list without an allocation, so a null entries pointer after
    // status 0 means no entries, not a failure.
    if (!src || src->count == 0 || !src->entries)
        return 0;
    dst->entries = static_cast<SfntCmapCodeEntry*>(std::malloc(size_t(src->count) * sizeof(SfntCmapCodeEntry)));
    if (!dst->entries)
        return TT_NO_MEM_AVAIL;
    std::memcpy(dst->entries, src->entries, size_t(src->count) * sizeof(SfntCmapCodeEntry));
    dst->count = dst->capacity = src->count;
    return 0;
}

void ttcmapUvsFreeCodeGidList(SfntCmapCodeList* list)
{
    if (!list)
        return;
    // The struct is then reset, so freeing the list again does nothing.
    std::free(list->entries);
    *list = SfntCmapCodeList{};
}

// Brings a list into the form the encoder needs: codes cut to the width of the format, sorted, one
// entry per code (per code and selector in format 14), and glyphs out of range removed. It works
// in place and only lowers *count; the array keeps its size.
void SfntCmapNormalizeList(SfntCmapCodeEntry* entries, uint32_t* count, uint32_t glyphLimit,
                           int format)
{
    if (!entries || !count)
        return;
    // Formats not named below keep 32-bit codes. In format 4 the code 0x1F600 becomes 0xF600 and
    // may then meet an entry that already has this code, which is why masking comes before sorting
    // and removing duplicates.
    uint32_t mask = 0xFFFFFFFFu;
    if (format == 0) {
        mask = 0xFF;
        // Glyphs of format 0 are limited to 0..255, whatever the limit of the table.
        glyphLimit = std::min<uint32_t>(glyphLimit, 256);
    } else if (format == 2 || format == 4 || format == 6) {
        mask = 0xFFFF;
    } else if (format == 14) {
        mask = 0xFFFFFF;
    }
    const uint32_t n = *count;
    for (uint32_t i = 0; i < n; ++i) {
        entries[i].code &= mask;
        if (format == 14)
            entries[i].selector &= mask;
    }
    // Decoded lists are mostly in code order already.
    if (!std::is_sorted(entries, entries + n, entry_less))
        std::sort(entries, entries + n, entry_less);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const SfntCmapCodeEntry& e = entries[i];
        // Only the first entry of a run with the same key is considered, the one with the lowest
        // glyph in format 14. Comparing with entries[i - 1] is sound although the list is packed
        // in place: kept never passes i, so a slot behind i - 1 at most has been overwritten.
        const bool first = i == 0 || e.code != entries[i - 1].code ||
                           (format == 14 && e.selector != entries[i - 1].selector);
        if (!first)
            continue;
        // Format 14 keeps the default marker, which lies above most limits, and also glyph 0.
        // Elsewhere glyph 0 is dropped, since a missing code gives 0 anyway.
        const bool keep = format == 14 ? e.glyph == kDefaultGlyph || e.glyph < glyphLimit
                                       : e.glyph != 0 && e.glyph < glyphLimit;
        if (keep)
            entries[kept++] = e;
    }
    *count = kept;
}

// ---- The table ----

int SfntExtIntCmapEdit(const uint8_t* data, SfntCmapEdit** edit, uint32_t length)
{
    if (!edit)
        return TT_SYNTAX_ERR;
    *edit = nullptr;
    SfntCmapTable* table = nullptr;
    int st = SfntExtIntCmapChecked(data, &table, length);
    if (st)
        return st;
    // From here a null e stands for either allocation having failed, so one test below covers
    // both.
    SfntCmapEdit* e = static_cast<SfntCmapEdit*>(zaqmalloc(sizeof(SfntCmapEdit)));
    if (e && table->numTables > 0) {
        e->subtables = static_cast<SfntCmapEditSubtable*>(
            zaqmalloc(table->numTables * sizeof(SfntCmapEditSubtable)));
        if (!e->subtables)
            free_and_null(&e);
    }
    if (!e) {
        SfntFreeCmap(&table);
        return TT_NO_MEM_AVAIL;
    }
    e->version = static_cast<int16_t>(table->version);
    e->numTables = table->numTables;
    // Above every 16-bit glyph, so encoding drops none for its size until a lower limit is set.
    e->glyphLimit = 0xFFFFFFFFu;
    bool leftOut = false;
    for (uint32_t i = 0; i < table->numTables && st == 0; ++i) {
        SfntCmapSubtable& in = table->subtables[i];
        SfntCmapEditSubtable& out = e->subtables[i];
        out.platformID = in.platformID;
        out.encodingID = in.encodingID;
        out.format = static_cast<int16_t>(in.format);
        // The size includes the header. SfntCmapEncodeSubtable needs it to copy a subtable that is
        // kept as raw bytes.
        out.length = in.length32;
        out.language = in.language32;
        int ls = SfntCmapListFromSubtable(&in, &out.codes);
        if (ls == TT_UNSUPPORTED_FORMAT_ERR) {
            out.rawData = in.body;  // taken over
            out.rawSize = in.bodySize;
            // The block now belongs to the edit form and is freed by SfntCmapEditClear; without
            // the null, SfntFreeCmap below would still hold it.
            in.body = nullptr;
            in.bodySize = 0;
        } else if (SfntIsError(ls)) {
            st = ls;
        } else if (ls == TT_CMAP_MAXGID_WARNING) {
            leftOut = true;
        }
    }
    // A second loop, because the partner of a format-14 subtable may stand after it and its list
    // must be complete first.
    for (uint32_t i = 0; i < e->numTables && st == 0; ++i)
        if (e->subtables[i].format == 14)
            st = resolve_defaults(e, i);
    SfntFreeCmap(&table);
    if (st) {
        SfntFreeCmapEdit(&e);
        return st;
    }
    *edit = e;
    // The warning is returned together with a usable edit form, so a caller must not treat every
    // status other than 0 as a failure.
    return leftOut ? TT_CMAP_MAXGID_WARNING : 0;
}

int SfntIntExtCmapEdit(const SfntCmapEdit* edit, uint8_t** data, uint32_t* length)
{
    if (data)
        *data = nullptr;
    if (length)
        *length = 0;
    if (!edit || !data || !length || (edit->numTables > 0 && !edit->subtables))
        return TT_SYNTAX_ERR;
    // A temporary table collects the encoded bodies, and SfntIntExtCmap then writes it out. The
    // edit form itself is not changed.
    SfntCmapTable* table = static_cast<SfntCmapTable*>(zaqmalloc(sizeof(SfntCmapTable)));
    if (!table)
        return TT_NO_MEM_AVAIL;
    int st = 0;
    if (edit->numTables > 0) {
        table->subtables = static_cast<SfntCmapSubtable*>(zaqmalloc(edit->numTables * sizeof(SfntCmapSubtable)));
        if (!table->subtables)
            st = TT_NO_MEM_AVAIL;
        else
            table->numTables = edit->numTables;
    }
    table->version = static_cast<uint16_t>(edit->version);
    for (uint32_t i = 0; i < table->numTables && st == 0; ++i) {
        const SfntCmapEditSubtable& in = edit->subtables[i];
        SfntCmapSubtable& out = table->subtables[i];
        out.platformID = in.platformID;
        out.encodingID = in.encodingID;
        out.format = static_cast<uint16_t>(in.format);
        uint32_t size = 0;
        st = SfntCmapEncodeSubtable(edit, i, &out.body, &size);
        if (st)
            break;
        // Added in 64 bits, so that a sum beyond 32 bits is noticed and refused instead of
        // wrapping to a small size.
        const uint64_t whole = uint64_t(size) + SfntCmapHeaderSize(in.format);
        if (whole > 0xFFFFFFFFu) {
            st = TT_SYNTAX_ERR;
            break;
        }
        out.bodySize = size;
        // Size and language are stored twice: the 32-bit fields hold the full values, the 16-bit
        // ones their low halves.
        out.length32 = static_cast<uint32_t>(whole);
        out.language32 = in.language;
        out.length = static_cast<uint16_t>(whole);
        out.language = static_cast<uint16_t>(in.language);
    }
    if (st == 0)
        st = SfntIntExtCmap(table, data, length);
    SfntFreeCmap(&table);
    return st;
}

// Frees the contents but not the edit struct, whose version and glyph limit stay. The lists and
// raw blocks go first, as they are reached through the array.
void SfntCmapEditClear(SfntCmapEdit* edit)
{
    if (!edit)
        return;
    if (edit->subtables) {
        for (uint32_t i = 0; i < edit->numTables; ++i) {
            ttcmapUvsFreeCodeGidList(&edit->subtables[i].codes);
            std::free(edit->subtables[i].rawData);
        }
        std::free(edit->subtables);
        edit->subtables = nullptr;
    }
    edit->numTables = 0;
}

void SfntFreeCmapEdit(SfntCmapEdit** edit)
{
    if (!edit || !*edit)
        return;
    SfntCmapEditClear(*edit);
    free_and_null(edit);
}

// ---- Subtables ----

int SfntCmapEncodeSubtable(const SfntCmapEdit* edit, uint32_t index, void** body,
                           uint32_t* bodyLength)
{
    if (body)
        *body = nullptr;
    if (bodyLength)
        *bodyLength = 0;
    if (!edit || !edit->subtables || edit->numTables == 0 || index >= edit->numTables)
        return TT_SYNTAX_ERR;
    // With no output wanted, only the arguments are checked.
    if (!body && !bodyLength)
        return 0;
    const SfntCmapEditSubtable& sub = edit->subtables[index];
    SfntCmapCodeList list{}, partner{};
    // Normalising sorts and drops entries, so it is done on copies; the edit form stays as the
    // user left it.
    int st = SfntCmapCopyList(&list, &sub.codes);
    if (st == 0) {
        SfntCmapNormalizeList(list.entries, &list.count, edit->glyphLimit, sub.format);
        if (sub.format == 14) {
            const int p = SfntCmapUvsPartner(edit, index);
            if (p >= 0)
                st = SfntCmapCopyList(&partner, &edit->subtables[p].codes);
            // The partner is normalised by its own format, which leaves one entry per code and so
            // one clear glyph to compare with.
            if (st == 0 && p >= 0)
                SfntCmapNormalizeList(partner.entries, &partner.count, edit->glyphLimit,
                                      edit->subtables[p].format);
            // A sequence with the glyph the partner gives its code is a
            // default one. Both lists are in code order.
            uint32_t j = 0;
            for (uint32_t i = 0; st == 0 && i < list.count; ++i) {
                SfntCmapCodeEntry& e = list.entries[i];
                while (j < partner.count && partner.entries[j].code < e.code)
                    ++j;
                // Reverses resolve_defaults. If the partner maps 0x61 to glyph 68, a sequence for
                // 0x61 with glyph 68 becomes default, while one with glyph 90 keeps its own glyph.
                if (j < partner.count && partner.entries[j].code == e.code &&
                    partner.entries[j].glyph == e.glyph)
                    e.glyph = kDefaultGlyph;
            }
            // The walk above needed code order; the body is built from groups by selector, so the
            // list is sorted again only now.
            if (list.count > 1)
                std::sort(list.entries, list.entries + list.count, uvs_less);
        }
    }
    void* built = nullptr;
    uint32_t size = 0;
    if (st == 0)
        st = SfntCmapBuildBody(list.entries, list.count, sub.format, &built, &size);
    if (st == TT_UNSUPPORTED_FORMAT_ERR) {
        // Kept as read.
        const uint32_t header = SfntCmapHeaderSize(sub.format);
        st = 0;
        // The stored length must cover the header, and the rest must be present in rawData. If the
        // header takes 6 bytes, a length of 30 asks for 24 raw bytes. The test of length against
        // header comes before the subtraction, which would otherwise wrap.
        if (sub.length < SfntCmapMinSize(sub.format) || sub.length < header ||
            sub.length - header > sub.rawSize || (sub.length > header && !sub.rawData)) {
            st = TT_SYNTAX_ERR;
        } else {
            size = sub.length - header;
            // At least one byte is requested, so that null means out of memory and never an empty
            // body.
            built = std::malloc(size ? size : 1);
            if (!built)
                st = TT_NO_MEM_AVAIL;
            else if (size)
                std::memcpy(built, sub.rawData, size);
        }
    }
    ttcmapUvsFreeCodeGidList(&list);
    ttcmapUvsFreeCodeGidList(&partner);
    if (st) {
        std::free(built);
        return st;
    }
    if (body)
        *body = built;
    else
        std::free(built);
    if (bodyLength)
        *bodyLength = size;
    return 0;
}

int SfntCmapSubtblLength(const SfntCmapEdit* edit, uint32_t index, uint32_t* length)
{
    if (!length)
        return TT_SYNTAX_ERR;
    uint32_t size = 0;
    // The body is built and discarded just to learn its size, so this costs as much as encoding.
    // The format is read only after status 0, which proves that the index is valid.
    int st = SfntCmapEncodeSubtable(edit, index, nullptr, &size);
    *length = st ? 0 : size + SfntCmapHeaderSize(edit->subtables[index].format);
    return st;
}

// ---- Finding subtables ----

namespace {

int find_first(const SfntCmapEdit* edit, uint32_t platform, uint32_t encoding, int format)
{
    if (!edit || !edit->subtables)
        return -1;
    for (uint32_t i = 0; i < edit->numTables; ++i) {
        const SfntCmapEditSubtable& s = edit->subtables[i];
        if (s.platformID == platform && s.encodingID == encoding && s.format == format)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int SfntCmapFindUcs4(const SfntCmapEdit* edit)
{
    return find_first(edit, 3, 10, 12);
}

int SfntCmapFindUvs(const SfntCmapEdit* edit)
{
    return find_first(edit, 0, 5, 14);
}

// Ranks format-4 subtables: platform 3 with encoding 1 first, then platform 3, then others, the
// earlier one winning a tie. The search starts from subtable 0 and moves only to a better one, so
// without any format 4 the answer is 0, not -1; callers that need format 4 must test it.
int SfntCmapFindWinUnicode(const SfntCmapEdit* edit)
{
    if (!edit || !edit->subtables || edit->numTables == 0)
        return -1;
    uint32_t taken = 0;
    for (uint32_t i = 1; i < edit->numTables; ++i) {
        const SfntCmapEditSubtable& t = edit->subtables[taken];
        if (t.platformID == 3 && t.encodingID == 1 && t.format == 4)
            break;
        const SfntCmapEditSubtable& s = edit->subtables[i];
        if (s.format != 4)
            continue;
        if (t.format != 4 || (t.platformID != 3 && s.platformID == 3) ||
            (t.platformID == 3 && s.platformID == 3 && t.encodingID != 1 && s.encodingID == 1))
            taken = i;
    }
    return static_cast<int>(taken);
}

int SfntCmapFindUnicode(const SfntCmapEdit* edit)
{
    const int ucs4 = SfntCmapFindUcs4(edit);
    return ucs4 >= 0 ? ucs4 : SfntCmapFindWinUnicode(edit);
}

// Picks the subtable that supplies the glyphs of default sequences. Format 12 beats format 4;
// within one format the lower platform wins, then the higher encoding. Of (0, 3) and (3, 1) in
// format 4 the first is taken, but a (3, 10) in format 12 beats both.
int SfntCmapUvsPartner(const SfntCmapEdit* edit, uint32_t index)
{
    if (!edit || !edit->subtables || index >= edit->numTables || edit->subtables[index].format != 14)
        return -1;
    int taken = -1;
    for (uint32_t i = 0; i < edit->numTables; ++i) {
        const SfntCmapEditSubtable& s = edit->subtables[i];
        if ((s.format != 4 && s.format != 12) || !SfntCmapIsUnicodeEncoding(s.platformID, s.encodingID))
            continue;
        if (taken < 0) {
            taken = static_cast<int>(i);
            continue;
        }
        const SfntCmapEditSubtable& t = edit->subtables[taken];
        if (s.format == 12 && t.format == 4) {
            taken = static_cast<int>(i);
        } else if (s.format == t.format &&
                   (s.platformID < t.platformID ||
                    (s.platformID == t.platformID && s.encodingID > t.encodingID))) {
            taken = static_cast<int>(i);
        }
    }
    return taken;
}

// ---- Smaller operations ----

int SfntCmapIsUnicodeEncoding(uint32_t platformID, uint32_t encodingID)
{
    // Encoding 5 of platform 0 is left out: SfntCmapFindUvs looks there for variation sequences,
    // which are not a plain code map.
    return (platformID == 0 && encodingID <= 4) ||
                   (platformID == 3 && (encodingID == 1 || encodingID == 10))
               ? 1
               : 0;
}

int SfntCmapIsUnicode(const SfntCmapEdit* edit, uint32_t index)
{
    if (!edit || !edit->subtables || index >= edit->numTables)
        return 0;
    return SfntCmapIsUnicodeEncoding(edit->subtables[index].platformID,
                                     edit->subtables[index].encodingID);
}

uint32_t SfntCmapGlyphOfCode(const SfntCmapEdit* edit, uint32_t index, uint32_t code)
{
    if (!edit || !edit->subtables || index >= edit->numTables)
        return 0;
    const SfntCmapCodeList& list = edit->subtables[index].codes;
    // Searched linearly, as an edited list need not be in code order; the first match counts.
    const int64_t at = SfntCmapFindCode(code, list.count, list.entries);
    return at >= 0 ? list.entries[at].glyph : 0;
}

void SfntCmapFillGlyphIds(const SfntCmapEdit* edit, const uint32_t* codes, int32_t* glyphs,
                          uint32_t n)
{
    const int index = SfntCmapFindUnicode(edit);
    if (index < 0 || !codes || !glyphs)
        return;
    // Only negative glyphs are filled, so the caller marks open places with -1 and known ones
    // stay. A code that is not found becomes 0 and no longer counts as open; code 0 is skipped and
    // stays negative.
    for (uint32_t i = 0; i < n; ++i)
        if (glyphs[i] < 0 && codes[i] != 0)
            glyphs[i] = static_cast<int32_t>(SfntCmapGlyphOfCode(edit, uint32_t(index), codes[i]));
}

// ---- Orders ----

int SfntCmapEntryCompare(const void* a, const void* b)
{
    return three_way(a, b, entry_less);
}

int SfntCmapUvsOrder(const void* a, const void* b)
{
    return three_way(a, b, uvs_less);
}

// Format is not compared, so two subtables that differ only in format give 0.
int SfntCmapEditCompare(const void* a, const void* b)
{
    const auto& x = *static_cast<const SfntCmapEditSubtable*>(a);
    const auto& y = *static_cast<const SfntCmapEditSubtable*>(b);
    if (x.platformID != y.platformID)
        return x.platformID < y.platformID ? -1 : 1;
    if (x.encodingID != y.encodingID)
        return x.encodingID < y.encodingID ? -1 : 1;
    if (x.language != y.language)
        return x.language < y.language ? -1 : 1;
    return 0;
}

// ---- Entry finders ----

namespace {

// Shared scan of the finders below: returns the first match at or after start in list order,
// whatever the sorting. A start past the end gives -1, like an empty list.
template <class Match>
int64_t find_from(uint32_t count, const SfntCmapCodeEntry* entries, int64_t start, Match match)
{
    if (!entries || start < 0)
        return -1;
    for (int64_t i = start; i < int64_t(count); ++i)
        if (match(entries[i]))
            return i;
    return -1;
}

}  // namespace

int64_t SfntCmapFindCode(uint32_t code, uint32_t count, const SfntCmapCodeEntry* entries)
{
    return find_from(count, entries, 0, [&](const SfntCmapCodeEntry& e) { return e.code == code; });
}

int64_t SfntCmapFindSelector(uint32_t selector, uint32_t count, const SfntCmapCodeEntry* entries)
{
    return find_from(count, entries, 0,
                     [&](const SfntCmapCodeEntry& e) { return e.selector == selector; });
}

int64_t SfntCmapFindCodeSelector(uint32_t code, uint32_t selector, uint32_t count,
                                 const SfntCmapCodeEntry* entries)
{
    return find_from(count, entries, 0, [&](const SfntCmapCodeEntry& e) {
        return e.code == code && e.selector == selector;
    });
}

int64_t SfntCmapFindCodeGlyph(uint32_t code, uint32_t glyph, uint32_t count,
                              const SfntCmapCodeEntry* entries)
{
    return find_from(count, entries, 0, [&](const SfntCmapCodeEntry& e) {
        return e.code == code && e.glyph == glyph;
    });
}

int64_t SfntCmapFindSelectorGlyph(uint32_t selector, uint32_t glyph, uint32_t count,
                                  const SfntCmapCodeEntry* entries)
{
    return find_from(count, entries, 0, [&](const SfntCmapCodeEntry& e) {
        return e.selector == selector && e.glyph == glyph;
    });
}

int64_t SfntCmapFindEntry(uint32_t code, uint32_t selector, uint32_t glyph, uint32_t count,
                          const SfntCmapCodeEntry* entries)
{
    return find_from(count, entries, 0, [&](const SfntCmapCodeEntry& e) {
        return e.code == code && e.selector == selector && e.glyph == glyph;
    });
}

// To visit each entry of a glyph, call again with start one above the last result until -1 comes
// back.
int64_t SfntCmapFindGlyphFrom(uint32_t glyph, uint32_t count, const SfntCmapCodeEntry* entries,
                              int64_t start)
{
    return find_from(count, entries, start, [&](const SfntCmapCodeEntry& e) { return e.glyph == glyph; });
}

// Needs entries in rising code order, as after SfntCmapNormalizeList for a format other than 14;
// on an unsorted list use SfntCmapFindCode. Among equal codes it returns the first, because
// lower_bound stops at the first code that is not smaller.
int64_t SfntCmapSearchCode(uint32_t code, uint32_t count, const SfntCmapCodeEntry* entries)
{
    if (!entries || count == 0)
        return -1;
    const SfntCmapCodeEntry* end = entries + count;
    const SfntCmapCodeEntry* at = std::lower_bound(
        entries, end, code, [](const SfntCmapCodeEntry& e, uint32_t c) { return e.code < c; });
    return at != end && at->code == code ? at - entries : -1;
}
