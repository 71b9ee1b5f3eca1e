// String-to-SID table.
#include "util/str_sid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// StrSidString hands this out for an unknown SID instead of null, so its result can go straight to
// strcmp or printf.
const char kNotDefined[] = ".si.not.defined.";

// Unsorted entries that may wait before a batch sort.
constexpr uint64_t kUnsortedLimit = 256;

// Byte order as strcmp gives it. Sorting, merging and the binary search in StrSidFind must share
// this order, or present strings would be missed.
bool by_string(const StrSidInfo& a, const StrSidInfo& b)
{
    return std::strcmp(a.string, b.string) < 0;
}

bool by_sid(const StrSidInfo& a, const StrSidInfo& b)
{
    return a.sid < b.sid;
}

}  // namespace

StrSidTable* StrSidNew()
{
    auto* t = static_cast<StrSidTable*>(std::malloc(sizeof(StrSidTable)));
    if (t)
        StrSidInit(t);
    return t;
}

void StrSidFree(StrSidTable** table)
{
    if (!table || !*table)
        return;
    StrSidClear(*table);
    std::free(*table);
    *table = nullptr;
}

// Overwrites the pointers without freeing anything, so it suits raw memory or a table whose lists
// are already freed; StrSidClear is the way to empty a table in use.
void StrSidInit(StrSidTable* table)
{
    if (!table)
        return;
    table->pSIList = nullptr;
    table->pSIListR = nullptr;
    table->linfos = 0;
    table->ninfos = 0;
    table->nsorted = 0;
    table->sidnext = 1;
}

void StrSidClear(StrSidTable* table)
{
    if (!table)
        return;
    // The strings are freed through pSIList alone, because pSIListR holds the same pointers and a
    // second pass would free them twice. Going up to ninfos covers the unsorted entries as well.
    for (uint64_t i = 0; table->pSIList && i < table->ninfos; ++i)
        std::free(table->pSIList[i].string);
    std::free(table->pSIList);
    std::free(table->pSIListR);
    StrSidInit(table);
}

int StrSidGrow(StrSidTable* table)
{
    if (!table)
        return 2;
    uint64_t cap = table->linfos + 16;
    if (cap > SIZE_MAX / sizeof(StrSidInfo))
        return 1;
    // A failed realloc leaves the old block in place, so pSIList and linfos change only after
    // success and the table stays usable.
    void* p = std::realloc(table->pSIList, static_cast<size_t>(cap) * sizeof(StrSidInfo));
    if (!p)
        return 1;
    table->pSIList = static_cast<StrSidInfo*>(p);
    table->linfos = cap;
    return 0;
}

// Adds the entry behind the sorted part without looking for a duplicate and without touching
// sidnext; StrSidAdd does both.
int StrSidAppend(StrSidTable* table, const char* string, uint32_t sid)
{
    if (!table || !string)
        return 2;
    if (table->ninfos >= table->linfos && StrSidGrow(table) != 0)
        return 1;
    char* copy = strdup(string);
    if (!copy)
        return 1;
    table->pSIList[table->ninfos].string = copy;
    table->pSIList[table->ninfos].sid = sid;
    // Counted last, so a failed growth or copy leaves the visible entries as they were.
    ++table->ninfos;
    return 0;
}

// Copies the entries and sorts the copy by SID. StrSidSort calls it when all entries are sorted,
// so the list then has nsorted valid entries. When memory runs out pSIListR stays null and
// StrSidString falls back to scanning.
void StrSidRebuildReverse(StrSidTable* table)
{
    if (!table)
        return;
    std::free(table->pSIListR);
    table->pSIListR = nullptr;
    if (table->linfos == 0)
        return;
    // Sized by linfos rather than ninfos, like the block StrSidSort grows; the places past ninfos
    // stay unset.
    auto* r = static_cast<StrSidInfo*>(
        std::malloc(static_cast<size_t>(table->linfos) * sizeof(StrSidInfo)));
    if (!r)
        return;
    std::copy(table->pSIList, table->pSIList + table->ninfos, r);
    std::sort(r, r + table->ninfos, by_sid);
    table->pSIListR = r;
}

void StrSidSort(StrSidTable* table)
{
    if (!table)
        return;
    const uint64_t before = table->nsorted;
    if (table->nsorted < table->ninfos) {
        // The new entries are sorted on their own and merged into the sorted
        // part, which costs one pass over the table per batch.
        StrSidInfo* list = table->pSIList;
        std::sort(list + before, list + table->ninfos, by_string);
        std::inplace_merge(list, list + before, list + table->ninfos, by_string);
        table->nsorted = table->ninfos;
    }
    // The reverse list grows by the new entries, whose SIDs all follow the
    // ones it holds; it is rebuilt whole when it cannot grow.
    StrSidInfo* r = table->pSIListR;
    // Nothing was added since the last sort, so the reverse list is still complete.
    if (r && before > 0 && table->nsorted == before)
        return;
    if (r && before > 0 && table->nsorted > before) {
        auto* grown = static_cast<StrSidInfo*>(
            std::realloc(r, static_cast<size_t>(table->linfos) * sizeof(StrSidInfo)));
        if (grown) {
            table->pSIListR = grown;
            uint64_t k = before;
            // Entries with a SID above the largest one in the reverse list are the new ones. With
            // 257 entries sorted and 257 more added, SIDs 258 to 514 are picked and k goes from
            // 257 to 514. They arrive in string order, hence the sort of just this tail.
            for (uint64_t i = 0; i < table->ninfos; ++i)
                if (table->pSIList[i].sid > grown[before - 1].sid)
                    grown[k++] = table->pSIList[i];
            // A smaller k means that some new entry has a SID not above the old maximum, which
            // StrSidAppend allows since it takes any SID from its caller.
            if (k == table->nsorted) {
                std::sort(grown + before, grown + k, by_sid);
                return;
            }
            // Not the expected entries: the list is made again below.
        }
    }
    // Reached on the first sort, after a failed realloc, or when the tail did not match. In each
    // case pSIListR is a valid block or null, which the rebuild can free.
    StrSidRebuildReverse(table);
}

// Binary search in the sorted part, then a linear scan of the waiting entries. StrSidAdd sorts
// once more than 256 wait, which keeps the scan short.
uint32_t StrSidFind(const StrSidTable* table, const char* string)
{
    if (!table || !table->pSIList || !string)
        return kStrSidNone;
    if (table->nsorted > 0) {
        // The cast only lets the borrowed string fit the key; by_string reads it and nothing
        // writes to it.
        StrSidInfo key{const_cast<char*>(string), 0};
        const StrSidInfo* end = table->pSIList + table->nsorted;
        const StrSidInfo* it = std::lower_bound(static_cast<const StrSidInfo*>(table->pSIList), end, key, by_string);
        if (it != end && std::strcmp(it->string, string) == 0)
            return it->sid;
    }
    for (uint64_t i = table->nsorted; i < table->ninfos; ++i)
        if (std::strcmp(table->pSIList[i].string, string) == 0)
            return table->pSIList[i].sid;
    return kStrSidNone;
}

const char* StrSidString(const StrSidTable* table, uint32_t sid)
{
    if (!table || !table->pSIList)
        return kNotDefined;
    uint64_t from = table->nsorted;
    if (table->pSIListR && table->nsorted > 0) {
        // by_sid looks at the SID alone, so the key needs no string.
        StrSidInfo key{nullptr, sid};
        const StrSidInfo* end = table->pSIListR + table->nsorted;
        const StrSidInfo* it = std::lower_bound(static_cast<const StrSidInfo*>(table->pSIListR), end, key, by_sid);
        if (it != end && it->sid == sid)
            return it->string;
    } else {
        // Without the reverse list (it could not be allocated) the sorted
        // entries are scanned too, so that no string is lost.
        from = 0;
    }
    // After a miss in the reverse list just the unsorted tail is left to search, since the list
    // covers the first nsorted entries.
    for (uint64_t i = from; i < table->ninfos; ++i)
        if (table->pSIList[i].sid == sid)
            return table->pSIList[i].string;
    return kNotDefined;
}

uint32_t StrSidAdd(StrSidTable* table, const char* string)
{
    if (!table || !string)
        return kStrSidNone;
    uint32_t sid = StrSidFind(table, string);
    if (sid != kStrSidNone)
        return sid;
    // Refusing to add at kStrSidNone keeps that value from being given to a string and stops the
    // counter before it wraps to 0.
    if (table->sidnext == kStrSidNone || StrSidAppend(table, string, table->sidnext) != 0)
        return kStrSidNone;
    // The 257th waiting entry triggers the sort. Sorting moves entries but not the string blocks,
    // so pointers handed out earlier stay good.
    if (table->ninfos - table->nsorted > kUnsortedLimit)
        StrSidSort(table);
    // The counter advances after a successful append, so a failure uses up no number.
    return table->sidnext++;
}

const char* StrSidIntern(StrSidTable* table, const char* string)
{
    // Equal strings yield the same pointer as long as the table is not cleared. When the string
    // cannot be added, the result is the ".si.not.defined." text and not null.
    return StrSidString(table, StrSidAdd(table, string));
}

// Orders by text, not by number. Two different unknown SIDs compare equal, as both stand for the
// same placeholder.
int StrSidCompare(const StrSidTable* table, uint32_t sidA, uint32_t sidB)
{
    return std::strcmp(StrSidString(table, sidA), StrSidString(table, sidB));
}

uint64_t StrSidCount(const StrSidTable* table)
{
    return table ? table->ninfos : 0;
}

void StrSidDump(const StrSidTable* table, std::FILE* out)
{
    if (!out)
        return;
    std::fprintf(out, "Begin string to sid lookup table dump:\n");
    if (table) {
        std::fprintf(out, "pSIList = %p\n", static_cast<const void*>(table->pSIList));
        std::fprintf(out, "pSIListR = %p\n", static_cast<const void*>(table->pSIListR));
        std::fprintf(out, "linfos = %llu\n", static_cast<unsigned long long>(table->linfos));
        std::fprintf(out, "ninfos = %llu\n", static_cast<unsigned long long>(table->ninfos));
        std::fprintf(out, "nsorted = %llu\n", static_cast<unsigned long long>(table->nsorted));
        std::fprintf(out, "sidnext = %lu\n", static_cast<unsigned long>(table->sidnext));
        std::fprintf(out, "Begin normal string to sid lookup list:\n");
        for (uint64_t i = 0; table->pSIList && i < table->ninfos; ++i)
            std::fprintf(out, "#%llu, sid = %lu, string = \"%s\"\n", static_cast<unsigned long long>(i),
                         static_cast<unsigned long>(table->pSIList[i].sid), table->pSIList[i].string);
        std::fprintf(out, "End normal string to sid lookup list.\n");
        std::fprintf(out, "Begin reverse string to sid lookup list:\n");
        // Bounded by nsorted, because the reverse list has no entries for strings still waiting to
        // be sorted.
        for (uint64_t i = 0; table->pSIListR && i < table->nsorted; ++i)
            std::fprintf(out, "#%llu, sid = %lu, string = \"%s\"\n", static_cast<unsigned long long>(i),
                         static_cast<unsigned long>(table->pSIListR[i].sid), table->pSIListR[i].string);
        std::fprintf(out, "End reverse string to sid lookup list.\n");
    }
    std::fprintf(out, "End string to sid lookup table dump.\n");
}
