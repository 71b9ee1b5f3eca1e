// Code lists: lifetime, header, entries, searches and editing.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fontstore/codes/cha_table.h"
#include "fontstore/codes/ucl.h"
#include "fontstore/codes/ucl_internal.h"
#include "util/util.h"

namespace {

int compare_entries(const void* a, const void* b)
{
    return uclEntryCompare(static_cast<const UCLEntry*>(a), static_cast<const UCLEntry*>(b));
}

int compare_entries_by_glyph(const void* a, const void* b)
{
    return uclEntryCompareByGlyph(static_cast<const UCLEntry*>(a),
                                  static_cast<const UCLEntry*>(b));
}

// Gives a new entry a none code and a none glyph. The other modes have nothing to release, since
// names live in the list's string table or are borrowed.
void init_entry(void* element, int mode)
{
    if (mode != 0)
        return;
    auto* e = static_cast<UCLEntry*>(element);
    uclValueReset(&e->code, UCLNoType);
    uclGlyphValueReset(&e->glyph, UCLNoType);
}

// Shared body of the two accessors, which differ only in compare. Modes 0 and 4 describe the
// entries in view, and mode 1 writes the view's buffer and count back to the list.
SteArray* entries_info(void* record, uint64_t member, SteArray* view, int mode,
                       SteCompareFunc compare)
{
    if (!record || member != 0 || !view)
        return nullptr;
    auto* list = static_cast<UCL*>(record);
    if (mode == 0 || mode == 4)
        return ste_init(list->count, list->entries, sizeof(UCLEntry), nullptr, compare,
                        init_entry, view);
    if (mode == 1) {
        // The list counts in 32 bits while the view can count further. Refusing here keeps the
        // count from being cut short.
        if (view->count > UINT32_MAX)
            return nullptr;
        list->count = static_cast<uint32_t>(view->count);
        list->entries = static_cast<UCLEntry*>(view->data);
        return view;
    }
    return nullptr;
}

// A typed-array status as a list status.
int list_status(int steStatus)
{
    // A refused write-back, such as a count too large for the list, becomes UCL_BAD_INPUT; every
    // other failure is reported as UCL_NO_MEMORY.
    if (steStatus == STE_OK)
        return UCL_OK;
    return steStatus == STE_STORE_FAILED ? UCL_BAD_INPUT : UCL_NO_MEMORY;
}

bool in_list(const UCL* list, uint32_t i)
{
    return list && list->entries && i < list->count;
}

UCLValue* value_of(UCLEntry* e, bool glyph)
{
    return glyph ? &e->glyph : &e->code;
}

// Replaces a name pointer by the equal string held in strings; numbers and null names pass through
// unchanged. Entries keep these pointers while further names are added, so the table must not move
// strings it already holds.
int intern_value(UCLValue* v, StrSidTable* strings)
{
    if (v->type != UCLNamType || !v->u.name)
        return 0;
    uint32_t sid = StrSidAdd(strings, v->u.name);
    if (sid == kStrSidNone)
        return UCL_NO_MEMORY;
    v->u.name = StrSidString(strings, sid);
    return 0;
}

// A copy of source in temporary storage, for operations that take a list
// with itself.
struct Snapshot {
    // Filled only when list and source are the same object; otherwise it stays empty and use
    // points at the caller's source. As use may point at this member, a Snapshot must not be
    // copied.
    UCL copy;
    const UCL* use;
    int status = 0;
    Snapshot(const UCL* list, const UCL* source) : use(source)
    {
        uclInit(&copy);
        if (list == source) {
            // Growing the list can move its entries, so reading from the same list meanwhile would
            // follow a stale pointer. The copy has its own buffer and, if the source has a string
            // table, its own strings.
            status = uclCopy(&copy, source);
            use = &copy;
        }
    }
    ~Snapshot() { uclClear(&copy); }
};

}  // namespace

SteArray* ucl_entries_info(void* record, uint64_t member, SteArray* view, int mode)
{
    return entries_info(record, member, view, mode, compare_entries);
}

SteArray* ucl_entries_by_glyph_info(void* record, uint64_t member, SteArray* view, int mode)
{
    return entries_info(record, member, view, mode, compare_entries_by_glyph);
}

int ucl_adopt_names(UCL* list, uint32_t from, const StrSidTable* owner)
{
    // With no owner, or with the list's own table, there is nothing to take over. Names without an
    // owner stay borrowed pointers.
    if (!list || !owner || owner == list->strings)
        return 0;
    if (!list->strings && !(list->strings = StrSidNew()))
        return UCL_NO_MEMORY;
    // A failure part way leaves earlier names in the list's table and later ones still pointing
    // into owner's. uclCopy answers this by clearing its target.
    for (uint32_t i = from; in_list(list, i); ++i)
        for (bool glyph : {false, true})
            if (intern_value(value_of(&list->entries[i], glyph), list->strings))
                return UCL_NO_MEMORY;
    return 0;
}

// ---- Lifetime and header ----

void uclInit(UCL* list)
{
    if (!list)
        return;
    // Zeroing sets count, cursor, flags and both pointers. The types are set separately, so that
    // an empty list reads as having none.
    std::memset(list, 0, sizeof *list);
    list->ctype = UCLNoType;
    list->gtype = UCLNoType;
}

UCL* uclNew()
{
    auto* list = static_cast<UCL*>(zaqmalloc(sizeof(UCL)));
    uclInit(list);
    return list;
}

void uclClear(UCL* list)
{
    if (!list)
        return;
    std::free(list->entries);
    // Names in the entries may point into this table, so entries and strings go together. A name
    // pointer taken from the list earlier is stale after this.
    StrSidFree(&list->strings);
    uclInit(list);
}

void uclFree(UCL** list)
{
    if (!list || !*list)
        return;
    uclClear(*list);
    free_and_null(list);
}

// Deep copy of entries and owned names; header fields and cursor are carried over too. A null
// source empties the target and counts as success.
int uclCopy(UCL* target, const UCL* source)
{
    if (!target)
        return UCL_BAD_INPUT;
    if (target == source)
        return UCL_OK;
    uclClear(target);
    if (!source)
        return UCL_OK;
    // The header is taken as a whole, then the owning pointers are cut, so that the copy cannot
    // free the source's entries or strings.
    UCL copy = *source;
    copy.count = 0;
    copy.entries = nullptr;
    copy.strings = nullptr;
    if (source->count > 0) {
        if (!source->entries)
            return UCL_BAD_INPUT;
        copy.entries = static_cast<UCLEntry*>(std::malloc(source->count * sizeof(UCLEntry)));
        if (!copy.entries)
            return UCL_NO_MEMORY;
        std::memcpy(copy.entries, source->entries, source->count * sizeof(UCLEntry));
        copy.count = source->count;
    }
    *target = copy;
    // Up to here the copied entries still point at names in the source's table. Without this step
    // they would dangle once the source is cleared.
    if (ucl_adopt_names(target, 0, source->strings)) {
        uclClear(target);
        return UCL_NO_MEMORY;
    }
    return UCL_OK;
}

// Equality test only: 0 for equal, 1 for different, and 1 if either list is null, even both. The
// cursor is ignored, while the entry order counts.
int uclCompare(const UCL* a, const UCL* b)
{
    if (!a || !b)
        return 1;
    if (a->flags != b->flags || a->ctype != b->ctype || a->gtype != b->gtype ||
        a->csize != b->csize || a->vsize != b->vsize || a->gsize != b->gsize ||
        a->count != b->count)
        return 1;
    for (uint32_t i = 0; i < a->count; ++i)
        if (uclEntryCompare(uclEntryAt(a, i), uclEntryAt(b, i)) != 0)
            return 1;
    return 0;
}

// Returns the masked bits themselves, not 0 or 1, so callers compare with 0.
uint32_t uclTestFlags(const UCL* list, uint32_t mask)
{
    return list ? list->flags & mask : 0;
}

void uclSetFlags(UCL* list, uint32_t bits, int mode)
{
    if (!list)
        return;
    // With flags 5 and bits 4, mode 0 leaves 1, mode 1 leaves 5 and another mode leaves 4.
    if (mode == 0)
        list->flags &= ~bits;
    else if (mode == 1)
        list->flags |= bits;
    else
        list->flags = bits;
}

uint32_t uclCodeType(const UCL* list)
{
    return list ? list->ctype : UCLNoType;
}

uint32_t uclGlyphType(const UCL* list)
{
    return list ? list->gtype : UCLNoType;
}

uint32_t uclCodeSize(const UCL* list)
{
    return list ? list->csize : 0;
}

uint32_t uclVarSize(const UCL* list)
{
    return list ? list->vsize : 0;
}

uint32_t uclGlyphSize(const UCL* list)
{
    return list ? list->gsize : 0;
}

void uclSetCodeType(UCL* list, uint32_t type, uint32_t size)
{
    if (!list)
        return;
    list->ctype = type;
    list->csize = size;
    // Selector size belongs to variation codes, so setting a type through this function drops it;
    // use uclSetVarCodeType to set both sizes.
    list->vsize = 0;
}

void uclSetVarCodeType(UCL* list, uint32_t size, uint32_t selectorSize)
{
    if (!list)
        return;
    list->ctype = UCLVarType;
    list->csize = size;
    list->vsize = selectorSize;
}

void uclSetGlyphType(UCL* list, uint32_t type, uint32_t size)
{
    if (!list)
        return;
    list->gtype = type;
    list->gsize = size;
}

int uclIsEncodingKey(int32_t keyType)
{
    switch (keyType) {
    case 3:
    case 5: case 6: case 7: case 8: case 9: case 10: case 11:
    case 15: case 16: case 17: case 18:
    case 20: case 21:
    case 30: case 31: case 32: case 33:
    case 35:
    case 39: case 40: case 41:
    case 65:
        return 1;
    default:
        return 0;
    }
}

// ---- Entries and filling ----

uint32_t uclCount(const UCL* list)
{
    return list ? list->count : 0;
}

// Entries can move, so pointers from uclEntryAt, uclCodeAt, uclGlyphAt or uclNext must be fetched
// again afterwards.
int uclResize(UCL* list, uint32_t n)
{
    if (!list)
        return UCL_BAD_INPUT;
    return list_status(ste_resize_sub(list, 0, ucl_entries_info, n));
}

UCLEntry* uclEntryAt(const UCL* list, uint32_t i)
{
    return in_list(list, i) ? &list->entries[i] : nullptr;
}

UCLValue* uclCodeAt(const UCL* list, uint32_t i)
{
    return in_list(list, i) ? &list->entries[i].code : nullptr;
}

UCLValue* uclGlyphAt(const UCL* list, uint32_t i)
{
    return in_list(list, i) ? &list->entries[i].glyph : nullptr;
}

UCLValue* uclEntryCode(UCLEntry* entry)
{
    return entry ? &entry->code : nullptr;
}

UCLValue* uclEntryGlyph(UCLEntry* entry)
{
    return entry ? &entry->glyph : nullptr;
}

void uclEntrySetCode(UCLEntry* entry, const UCLValue* value)
{
    if (entry)
        uclValueCopy(&entry->code, value);
}

void uclEntrySetGlyph(UCLEntry* entry, const UCLValue* value)
{
    if (entry)
        uclValueCopy(&entry->glyph, value);
}

void uclRewind(UCL* list)
{
    if (list)
        list->cursor = 0;
}

// Starts a fill whose final length is not yet known: reserve an upper bound here, take slots with
// uclNext, then drop the rest with uclTruncate. Reserving 10 and taking 7 ends with a count of 7.
// The cursor is reset even if the resize fails.
int uclResizeRewind(UCL* list, uint32_t n)
{
    int st = uclResize(list, n);
    uclRewind(list);
    return st;
}

UCLEntry* uclNext(UCL* list)
{
    // At the end the cursor stays put, so further calls keep returning null until a rewind.
    if (!in_list(list, list ? list->cursor : 0))
        return nullptr;
    return &list->entries[list->cursor++];
}

int uclTruncate(UCL* list)
{
    if (!list)
        return UCL_BAD_INPUT;
    // The cursor may lie beyond a list that was shortened after the last uclNext, and min keeps
    // this call from growing it again.
    int st = uclResize(list, std::min(list->cursor, list->count));
    list->cursor = 0;
    return st;
}

// ---- Searches ----

namespace {

typedef int (*ValueOrder)(const UCLValue*, const UCLValue*);

// Linear scan behind all the find functions. A null code or glyph means that side is not tested,
// so codeOrder may be null when code is.
uint32_t find_first(const UCL* list, uint32_t from, const UCLValue* code, ValueOrder codeOrder,
                    const UCLValue* glyph)
{
    for (uint32_t i = from; in_list(list, i); ++i) {
        const UCLEntry& e = list->entries[i];
        if (code && codeOrder(&e.code, code) != 0)
            continue;
        if (glyph && uclGlyphValueCompare(&e.glyph, glyph) != 0)
            continue;
        return i;
    }
    return kUclNotFound;
}

// The first entry from `from` on whose value (code or glyph) is not below
// value, by binary search.
uint32_t lower_bound(const UCL* list, uint32_t from, const UCLValue* value, bool glyph)
{
    // Entries from `from` on must already be in the order of the value compared; the entries
    // before it are not looked at. The result is list->count when all are below value, so callers
    // test the bound before reading. On codes 5, 7, 7, 9 a search for 7 returns 1, the first of
    // the run.
    uint32_t lo = from, hi = list->count;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        const UCLEntry& e = list->entries[mid];
        int c = glyph ? uclGlyphValueCompare(&e.glyph, value) : uclValueCompare(&e.code, value);
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace

uint32_t uclFindCode(const UCL* list, const UCLValue* code)
{
    // The wanted type must equal the list's declared one. After uclAppend has mixed code types,
    // ctype is none and number or name codes are no longer found here; uclSearchCode makes no such
    // check.
    if (!list || !code || code->type != list->ctype)
        return kUclNotFound;
    return find_first(list, 0, code, uclValueCompare, nullptr);
}

// Needs a list sorted by code, as uclSort leaves it without flag 2. It returns the first of
// several equal codes, which uclSearchCodeRange builds on.
uint32_t uclSearchCode(const UCL* list, const UCLValue* code)
{
    if (!code || !in_list(list, 0))
        return kUclNotFound;
    uint32_t i = lower_bound(list, 0, code, false);
    return i < list->count && uclValueCompare(&list->entries[i].code, code) == 0 ? i
                                                                                 : kUclNotFound;
}

uint32_t uclSearchCodeRange(const UCL* list, const UCLValue* code, uint32_t* before,
                            uint32_t* after)
{
    uint32_t i = uclSearchCode(list, code);
    if (i == kUclNotFound)
        return i;
    // Walks to the end of the equal run. For codes 5, 7, 7, 9 and a search for 7, i is 1 and end
    // stops at 3, so before is 0 and after is 3. At either edge of the list the output is
    // kUclNotFound.
    uint32_t end = i + 1;
    while (end < list->count && uclValueCompare(&list->entries[end].code, code) == 0)
        ++end;
    if (before)
        *before = i == 0 ? kUclNotFound : i - 1;
    if (after)
        *after = end < list->count ? end : kUclNotFound;
    return i;
}

uint32_t uclFindVarCode(const UCL* list, const UCLValue* code)
{
    if (!list || !code || list->ctype != UCLVarType || code->type != UCLVarType)
        return kUclNotFound;
    return find_first(list, 0, code, uclValueCompareVariation, nullptr);
}

uint32_t uclFindCodeExact(const UCL* list, const UCLValue* code)
{
    if (!list || !code || list->ctype != UCLVarType || code->type != UCLVarType)
        return kUclNotFound;
    return find_first(list, 0, code, uclValueCompareExact, nullptr);
}

// To visit every entry of a glyph, call again with the last result plus one; a start at or past
// the end finds nothing.
uint32_t uclFindGlyph(const UCL* list, const UCLValue* glyph, uint32_t from)
{
    if (!list || !glyph || glyph->type != list->gtype)
        return kUclNotFound;
    return find_first(list, from, nullptr, nullptr, glyph);
}

uint32_t uclSearchGlyph(const UCL* list, const UCLValue* glyph, uint32_t from)
{
    // The part from `from` on must be sorted by glyph, as uclSort leaves it with flag 2.
    if (!glyph || !in_list(list, from))
        return kUclNotFound;
    uint32_t i = lower_bound(list, from, glyph, true);
    return i < list->count && uclGlyphValueCompare(&list->entries[i].glyph, glyph) == 0
               ? i
               : kUclNotFound;
}

uint32_t uclFindPair(const UCL* list, const UCLValue* code, const UCLValue* glyph)
{
    if (!list || !code || !glyph || code->type != list->ctype || glyph->type != list->gtype)
        return kUclNotFound;
    return find_first(list, 0, code, uclValueCompare, glyph);
}

uint32_t uclFindVarPair(const UCL* list, const UCLValue* code, const UCLValue* glyph)
{
    if (!list || !code || !glyph || list->ctype != UCLVarType || code->type != UCLVarType ||
        glyph->type != list->gtype)
        return kUclNotFound;
    return find_first(list, 0, code, uclValueCompareVariation, glyph);
}

uint32_t uclFindVarPairExact(const UCL* list, const UCLValue* code, const UCLValue* glyph)
{
    if (!list || !code || !glyph || list->ctype != UCLVarType || code->type != UCLVarType ||
        glyph->type != list->gtype)
        return kUclNotFound;
    return find_first(list, 0, code, uclValueCompareExact, glyph);
}

// ---- Editing ----

int uclSort(UCL* list, int flags)
{
    // Fewer than two entries are in order already, and the test also keeps a null list away from
    // the ste calls.
    if (!list || list->count < 2)
        return 0;
    SteInfoFunc info = (flags & 2) ? ucl_entries_by_glyph_info : ucl_entries_info;
    return (flags & 1) ? ste_sort_unique_sub(list, 0, info, nullptr)
                       : ste_sort_sub(list, 0, info, nullptr);
}

int uclAppend(UCL* target, const UCL* source)
{
    if (!target || !source)
        return UCL_BAD_INPUT;
    // A source without UCL_VALID is skipped and reported as success, even if it holds entries.
    if (!(source->flags & UCL_VALID) || source->count == 0)
        return UCL_OK;
    Snapshot snap(target, source);
    if (snap.status)
        return snap.status;
    const UCL* src = snap.use;
    const uint32_t old = target->count;
    SteArray dst, from;
    ucl_entries_info(target, 0, &dst, 0);
    ucl_entries_info(const_cast<UCL*>(src), 0, &from, 0);
    int st = ste_append(&dst, &from);
    // The append worked on the view, so its buffer and count go back to the list before st is
    // looked at. Returning first could leave the list with a pointer the append had replaced.
    if (!ucl_entries_info(target, 0, &dst, 1))
        return UCL_BAD_INPUT;
    if (st)
        return list_status(st);
    // Only the new entries, from old on, can hold names of the other table. This must run while
    // snap is alive, because for a self-append those names belong to its copy.
    if (ucl_adopt_names(target, old, src->strings))
        return UCL_NO_MEMORY;
    if (target->flags & UCL_VALID) {
        // Mixed code types have no common type, so the header falls back to none with sizes 0.
        // When the types agree, the target's own sizes stay.
        if (target->ctype != source->ctype) {
            target->ctype = UCLNoType;
            target->csize = 0;
            target->vsize = 0;
        }
        if (target->gtype != source->gtype) {
            target->gtype = UCLNoType;
            target->gsize = 0;
        }
    } else {
        // A target without UCL_VALID has no header worth keeping and takes over the source's.
        target->flags = source->flags;
        target->ctype = source->ctype;
        target->gtype = source->gtype;
        target->csize = source->csize;
        target->vsize = source->vsize;
        target->gsize = source->gsize;
    }
    return UCL_OK;
}

// Entries of other win: a glyph mapped in both lists keeps only the codes from other. Both lists
// must come in sorted by glyph, because the walk below advances through them in step.
int uclMerge(UCL* list, const UCL* other)
{
    if (!list || !other || other->count == 0)
        return UCL_OK;
    Snapshot snap(list, other);
    if (snap.status)
        return snap.status;
    const UCL* src = snap.use;
    const uint32_t m = list->count, n = src->count;
    // Tested by subtraction, since m + n itself would wrap in 32 bits.
    if (n > UINT32_MAX - m)
        return UCL_NO_MEMORY;
    int st = uclResize(list, m + n);
    if (st)
        return st;
    // Every old entry of a glyph that other maps loses its glyph.
    for (uint32_t j = 0, k = 0; j < m && k < n;) {
        int c = uclGlyphValueCompare(&list->entries[j].glyph, &src->entries[k].glyph);
        if (c < 0) {
            ++j;
        } else if (c > 0) {
            ++k;
        } else {
            uclGlyphValueReset(&list->entries[j].glyph, UCLNoType);
            // Only j moves on a match, so further old entries of the same glyph are compared with
            // the same k and lose their glyph as well.
            ++j;
        }
    }
    std::memcpy(list->entries + m, src->entries, n * sizeof(UCLEntry));
    if (ucl_adopt_names(list, m, src->strings))
        return UCL_NO_MEMORY;
    uclSort(list, 3);
    uint32_t keep = list->count;
    // Entries stripped above are dropped from the tail, which relies on the glyph-first sort
    // placing none glyphs last. Entries that already had a none glyph go with them.
    while (keep > 0 && list->entries[keep - 1].glyph.type == UCLNoType)
        --keep;
    return uclResize(list, keep);
}

// Treats each glyph as a code to look up in map and puts the glyph found there in its place. With
// glyph 12 in the list and a map entry from code 12 to glyph 40, the result is glyph 40. The map
// must be sorted by code.
int uclMapGlyphs(UCL* list, const UCL* map)
{
    if (!list)
        return UCL_OK;
    const uint32_t n = list->count;
    for (uint32_t i = 0; i < n; ++i) {
        UCLValue& glyph = list->entries[i].glyph;
        UCLValue code;
        if (glyph.type == UCLNumType)
            uclValueSetNumber(&code, glyph.u.num.number);
        else if (glyph.type == UCLNamType)
            uclValueSetName(&code, glyph.u.name);
        else
            uclValueReset(&code, glyph.type);
        uint32_t j = uclSearchCode(map, &code);
        // A glyph that map does not know becomes none, and the entry with its code stays. A null
        // map therefore clears every glyph.
        if (j == kUclNotFound)
            uclGlyphValueReset(&glyph, UCLNoType);
        else
            glyph = map->entries[j].glyph;
    }
    // Mapped name glyphs point into map's string table and are moved to the list's own, so that
    // map can be freed later.
    if (map && map != list && map->strings && ucl_adopt_names(list, 0, map->strings))
        return UCL_NO_MEMORY;
    return UCL_OK;
}

// Replaces all codes of one glyph by the given numbers; with n 0 the glyph just loses its entries.
// The list must be sorted by glyph on entry, or the binary search can miss the old run.
int uclAddCodesForGlyph(UCL* list, const UCLValue* glyph, const uint32_t* numbers, uint32_t n)
{
    if (!list || !glyph || (!numbers && n != 0))
        return UCL_OK;
    const UCLValue g = *glyph;  // glyph may point into the list
    // The glyph's old run goes first, then its new codes are added: a code
    // given twice or an emptied entry never leaves a none/none entry behind.
    uint32_t first = uclSearchGlyph(list, &g, 0);
    if (first != kUclNotFound) {
        // Equal glyphs lie next to each other in this order, so the run is first up to end and
        // goes in one deletion.
        uint32_t end = first + 1;
        while (end < list->count && uclGlyphValueCompare(&list->entries[end].glyph, &g) == 0)
            ++end;
        int st = list_status(ste_delete_sub(list, 0, ucl_entries_info, first, end - first));
        if (st)
            return st;
    }
    if (n > 0) {
        const uint32_t c = list->count;
        if (n > UINT32_MAX - c)
            return UCL_NO_MEMORY;
        int st = uclResize(list, c + n);
        if (st)
            return st;
        for (uint32_t i = 0; i < n; ++i) {
            uclValueSetNumber(&list->entries[c + i].code, numbers[i]);
            list->entries[c + i].glyph = g;
        }
    }
    // The new entries were put at the tail. Sorting by glyph without duplicates restores the order
    // the next call needs, and numbers 65, 65, 66 leave two entries.
    uclSort(list, 3);
    return UCL_OK;
}
