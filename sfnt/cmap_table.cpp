// The checked 'cmap' decoder, its release and the subtable sizes.
#include "sfnt/cmap_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sfnt/sfnt_status.h"
#include "sfnt/sfnt_values.h"
#include "util/util.h"

uint32_t SfntCmapHeaderSize(int format)
{
    switch (format) {
    case 0:
    case 2:
    case 4:
    case 6:
    case 14:
        return 6;
    case 8:
    case 10:
    case 12:
        return 12;
    default:
        return 2;
    }
}

uint32_t SfntCmapMinSize(int format)
{
    switch (format) {
    case 0:
        return 262;
    case 2:
        return 526;
    case 4:
        return 16;
    case 6:
        return 10;
    case 8:
        return 8208;
    case 10:
        return 20;
    case 12:
        return 16;
    case 14:
        return 10;
    default:
        return 2;
    }
}

uint32_t SfntCmapSubtableRoom(uint32_t index, const uint32_t* offsets, uint32_t count,
                              uint32_t length)
{
    if (!offsets || count == 0 || index >= count)
        return 0;
    const uint32_t at = offsets[index];
    if (at >= length)
        return 0;
    uint32_t next = length;
    for (uint32_t k = 0; k < count; ++k)
        if (offsets[k] > at && offsets[k] < next)
            next = offsets[k];
    return next - at;
}

namespace {

// The room of a subtable from the sorted offsets: the same value as
// SfntCmapSubtableRoom, found by bisection.
uint32_t room_of(uint32_t at, const uint32_t* sorted, uint32_t count, uint32_t length)
{
    if (at >= length)
        return 0;
    const uint32_t* next = std::upper_bound(sorted, sorted + count, at);
    const uint32_t limit = next == sorted + count ? length : std::min(*next, length);
    return limit - at;
}

// Copies a body of `size` file bytes, turning the whole 16-bit or 32-bit words
// of the word formats into machine order.
int take_body(SfntCmapSubtable* sub, const uint8_t* src, uint32_t size)
{
    sub->bodySize = size;
    if (size == 0)
        return 0;
    uint8_t* body = static_cast<uint8_t*>(zaqmalloc((size_t(size) + 3) & ~size_t(3)));
    if (!body)
        return TT_NO_MEM_AVAIL;
    sub->body = body;
    std::memcpy(body, src, size);
    switch (sub->format) {
    case 2:
    case 4:
    case 6: {
        uint16_t* words = reinterpret_cast<uint16_t*>(body);
        for (uint32_t k = 0; k < size / 2; ++k)
            SfntGetBE16(&words[k], src + 2 * k);
        break;
    }
    case 12: {
        uint32_t* words = reinterpret_cast<uint32_t*>(body);
        for (uint32_t k = 0; k < size / 4; ++k)
            SfntGetBE32(&words[k], src + 4 * k);
        break;
    }
    default:
        break;
    }
    return 0;
}

int decode_subtable(const uint8_t* data, uint32_t offset, uint32_t room, bool lengthKnown,
                    SfntCmapSubtable* sub)
{
    if (room <= 1)
        return TT_SYNTAX_ERR;
    const uint8_t* p = data + offset;
    const uint8_t* end = p + room;
    uint16_t format = 0;
    SfntGetBE16(&format, &p, end);
    sub->format = format;
    if (room < SfntCmapMinSize(format))
        return TT_SYNTAX_ERR;
    switch (format) {
    case 0:
    case 2:
    case 4:
    case 6:
        if (SfntGetBE16(&sub->length, &p, end) || SfntGetBE16(&sub->language, &p, end))
            return TT_SYNTAX_ERR;
        sub->length32 = sub->length;
        sub->language32 = sub->language;
        break;
    case 8:
    case 10:
    case 12:
        if (SfntSkipBytes(2, &p, end) || SfntGetBE32(&sub->length32, &p, end) ||
            SfntGetBE32(&sub->language32, &p, end))
            return TT_SYNTAX_ERR;
        break;
    case 14:
        if (SfntGetBE32(&sub->length32, &p, end))
            return TT_SYNTAX_ERR;
        break;
    default:
        if (!lengthKnown)
            return TT_UNSUPPORTED_FORMAT_ERR;
        sub->length32 = room;
        break;
    }
    const uint32_t header = SfntCmapHeaderSize(format);
    if (sub->length32 > room || sub->length32 < header)
        return TT_SYNTAX_ERR;
    return take_body(sub, data + offset + header, sub->length32 - header);
}

}  // namespace

int SfntExtIntCmapChecked(const uint8_t* data, SfntCmapTable** table, uint32_t length)
{
    if (!table)
        return TT_SYNTAX_ERR;
    *table = nullptr;
    if (!data)
        return TT_SYNTAX_ERR;
    const bool known = length != 0xFFFFFFFFu;
    const uint8_t* end = data + length;
    const uint8_t* p = data;
    uint16_t version = 0, count = 0;
    if (SfntGetBE16(&version, &p, end) || SfntGetBE16(&count, &p, end) ||
        static_cast<uint64_t>(end - p) < 8ull * count)
        return TT_SYNTAX_ERR;

    SfntCmapTable* t = static_cast<SfntCmapTable*>(zaqmalloc(sizeof(SfntCmapTable)));
    if (!t)
        return TT_NO_MEM_AVAIL;
    t->version = version;
    uint32_t* offsets = nullptr;
    uint32_t* sorted = nullptr;
    int st = 0;
    if (count > 0) {
        t->subtables = static_cast<SfntCmapSubtable*>(zaqmalloc(count * sizeof(SfntCmapSubtable)));
        offsets = static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
        sorted = static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
        if (!t->subtables || !offsets || !sorted)
            st = TT_NO_MEM_AVAIL;
    }
    if (st == 0) {
        t->numTables = count;
        for (uint32_t i = 0; i < count; ++i) {
            SfntCmapSubtable* sub = &t->subtables[i];
            SfntGetBE16(&sub->platformID, &p, end);
            SfntGetBE16(&sub->encodingID, &p, end);
            SfntGetBE32(&offsets[i], &p, end);
        }
        if (count > 0) {
            std::memcpy(sorted, offsets, count * sizeof(uint32_t));
            std::sort(sorted, sorted + count);
        }
        for (uint32_t i = 0; i < count && st == 0; ++i)
            st = decode_subtable(data, offsets[i], room_of(offsets[i], sorted, count, length), known,
                                 &t->subtables[i]);
    }
    std::free(offsets);
    std::free(sorted);
    if (st) {
        SfntFreeCmap(&t);
        return st;
    }
    *table = t;
    return 0;
}

void SfntFreeCmap(SfntCmapTable** table)
{
    if (!table || !*table)
        return;
    SfntCmapTable* t = *table;
    if (t->subtables) {
        for (uint32_t i = 0; i < t->numTables; ++i) {
            SfntCmapSubtable* sub = &t->subtables[i];
            std::free(sub->body);
            if (sub->varSelectorRecords) {
                for (uint32_t k = 0; k < sub->numVarSelectorRecords; ++k) {
                    std::free(sub->varSelectorRecords[k].ranges);
                    std::free(sub->varSelectorRecords[k].mappings);
                }
                std::free(sub->varSelectorRecords);
            }
        }
        std::free(t->subtables);
    }
    std::free(t);
    *table = nullptr;
}
