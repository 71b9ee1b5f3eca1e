// A TrueType collection held in memory: finding a table to share and the
// search fields of a member's directory.
#include "sfnt/sfnt_collection.h"

#include <cstring>

SfntTableRecord* findIdenticalTable(const SfntCollection* collection, const SfntTableRecord& record,
                                    unsigned n)
{
    if (!collection || !collection->header || !collection->header->fonts)
        return nullptr;
    const SfntTtcHeader& h = *collection->header;
    // Fonts the arrays do not hold are never looked at.
    uint32_t count = h.numFonts < h.capacity ? h.numFonts : h.capacity;
    if (n < count)
        count = n;
    for (uint32_t i = 0; i < count; ++i) {
        SfntTableRecord* found = nullptr;
        if (!SfntFindTable(h.fonts[i], record.tag, &found))
            continue;
        if (found->length != record.length)
            continue;
        if (found->data == record.data || record.length == 0)
            return found;
        if (found->data && record.data && std::memcmp(found->data, record.data, record.length) == 0)
            return found;
    }
    return nullptr;
}

SfntDirectory& setDirectorySearchFields(SfntDirectory& directory)
{
    const uint32_t n = directory.numTables;
    uint32_t p = 1;
    uint16_t e = 0;
    while (p * 2 <= n) {
        p *= 2;
        ++e;
    }
    directory.searchRange = static_cast<uint16_t>(16 * p);
    directory.entrySelector = e;
    // With no tables p is 1 and above n: the shift is 0, not negative.
    directory.rangeShift = static_cast<uint16_t>(n > p ? 16 * (n - p) : 0);
    return directory;
}
