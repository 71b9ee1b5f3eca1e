// The 'avar' table: accessors, decoding, encoding, freeing.
#include "sfnt/avar_table.h"

#include <cstdlib>

#include "sfnt/sfnt_buf.h"
#include "sfnt/sfnt_status.h"
#include "sfnt/sfnt_values.h"

// Converts the axis maps between big-endian bytes and nested arrays, and describes those arrays to
// the generic array routines. The decoder sizes the arrays through the accessors and fills them in
// file order; the encoder checks the whole table before it writes through a byte buffer. Freeing
// goes through the same accessors, so a table that was only partly decoded is released the same
// way as a finished one. The accessors rely on each count standing directly before its pointer,
// which the size checks here guard in part.
static_assert(sizeof(SfntAvarSegmentMap) == 16, "a segment map is a (count, pointer) pair");
static_assert(sizeof(SfntAvarValueMap) == 4, "a pair is two F2Dot14 values");

SteArray* SfntAvarSegmentMaps_info(void* record, uint64_t member, SteArray* view, int mode)
{
    if (!record || member != 0)
        return nullptr;
    SteMember* pair = static_cast<SteMember*>(record);
    // Bit 0 of mode gives the direction: set, the view's count and pointer are stored into the
    // record; clear, the view is filled from the record. A resize needs both, or the record would
    // keep its old array.
    if (mode & 1) {
        pair->count = view->count;
        pair->data = view->data;
        return view;
    }
    return ste_init(pair->count, pair->data, sizeof(SfntAvarSegmentMap), SfntAvarSegmentMap_info,
                    nullptr, nullptr, view);
}

SteArray* SfntAvarTable_info(void* record, uint64_t member, SteArray* view, int mode)
{
    if (!record)
        return nullptr;
    // Passing the address of axisCount works only while segmentMaps follows it directly, as the
    // two are then read as one (count, pointer) pair.
    return SfntAvarSegmentMaps_info(&static_cast<SfntAvarTable*>(record)->axisCount, member, view,
                                    mode);
}

SteArray* SfntAvarSegmentMap_info(void* record, uint64_t member, SteArray* view, int mode)
{
    if (!record || member != 0)
        return nullptr;
    SfntAvarSegmentMap* map = static_cast<SfntAvarSegmentMap*>(record);
    if (mode & 1) {
        map->positionMapCount = view->count;
        map->axisValueMaps = static_cast<SfntAvarValueMap*>(view->data);
        return view;
    }
    return ste_init(map->positionMapCount, map->axisValueMaps, sizeof(SfntAvarValueMap), nullptr,
                    SfntAvarValueMap_compare, nullptr, view);
}

// A result of 0 does not mean equal: (10, 40) and (20, 30) give 0 because from rises while to
// falls. The order is therefore only partial.
int SfntAvarValueMap_compare(const void* a, const void* b)
{
    const SfntAvarValueMap* x = static_cast<const SfntAvarValueMap*>(a);
    const SfntAvarValueMap* y = static_cast<const SfntAvarValueMap*>(b);
    if (x->fromCoordinate > y->fromCoordinate && x->toCoordinate >= y->toCoordinate)
        return 1;
    if (x->fromCoordinate < y->fromCoordinate && x->toCoordinate <= y->toCoordinate)
        return -1;
    return 0;
}

int SfntExtIntAvar(const uint8_t* data, SfntAvarTable** table, uint32_t length)
{
    if (!table)
        return TT_SYNTAX_ERR;
    *table = nullptr;
    // The header takes 8 bytes, so the four reads below cannot run short and their results are not
    // tested.
    if (!data || length < 8)
        return TT_SYNTAX_ERR;
    SfntAvarTable* t = static_cast<SfntAvarTable*>(zaqmalloc(sizeof(SfntAvarTable)));
    if (!t)
        return TT_NO_MEM_AVAIL;
    const uint8_t* p = data;
    const uint8_t* end = data + length;
    uint16_t reserved = 0, axes = 0;
    SfntGetBE16(&t->majorVersion, &p, end);
    SfntGetBE16(&t->minorVersion, &p, end);
    SfntGetBE16(&reserved, &p, end);
    SfntGetBE16(&axes, &p, end);
    // Every segment map takes at least its 2-byte count: a table too short
    // for them all is refused before anything is allocated for them.
    int st = uint64_t(end - p) < 2ull * axes ? TT_SYNTAX_ERR : 0;
    if (st == 0 && ste_resize_sub(t, 0, SfntAvarTable_info, axes))
        st = TT_NO_MEM_AVAIL;
    for (uint32_t i = 0; st == 0 && i < axes; ++i) {
        uint16_t pairs = 0;
        // Checking the room for all pairs here, 12 bytes for 3 pairs, bounds the allocation by the
        // input and lets the inner loop read without tests.
        if (SfntGetBE16(&pairs, &p, end) || uint64_t(end - p) < 4ull * pairs) {
            st = TT_SYNTAX_ERR;  // cut short
            break;
        }
        SfntAvarSegmentMap* map = &t->segmentMaps[i];
        if (ste_resize_sub(map, 0, SfntAvarSegmentMap_info, pairs)) {
            st = TT_NO_MEM_AVAIL;
            break;
        }
        for (uint32_t k = 0; k < pairs; ++k) {
            SfntGetBE16(&map->axisValueMaps[k].fromCoordinate, &p, end);
            SfntGetBE16(&map->axisValueMaps[k].toCoordinate, &p, end);
        }
    }
    // Arrays made so far are released with the table, and the caller's pointer stays null as set
    // at the start.
    if (st) {
        SfntFreeAvar(&t);
        return st;
    }
    *table = t;
    return 0;
}

int SfntIntExtAvar(const SfntAvarTable* table, uint8_t** data, uint32_t* length)
{
    if (data)
        *data = nullptr;
    if (length)
        *length = 0;
    if (!table || !data || !length)
        return TT_SYNTAX_ERR;
    // Counts are 16-bit fields: larger ones would be written cut.
    if (table->axisCount > 0xFFFF || (table->axisCount > 0 && !table->segmentMaps))
        return TT_SYNTAX_ERR;
    // The whole table is checked before the buffer is created, so the refusals need no cleanup.
    for (uint64_t i = 0; i < table->axisCount; ++i) {
        const SfntAvarSegmentMap& map = table->segmentMaps[i];
        if (map.positionMapCount > 0xFFFF || (map.positionMapCount > 0 && !map.axisValueMaps))
            return TT_SYNTAX_ERR;
    }
    SfntBuf* buf = SfntBufNew();
    if (!buf)
        return TT_NO_MEM_AVAIL;
    SfntBufPutBE16(buf, 0, table->majorVersion);
    SfntBufPutBE16(buf, 0, table->minorVersion);
    SfntBufPutBE16(buf, 0, 0);
    SfntBufPutBE16(buf, 0, static_cast<uint32_t>(table->axisCount));
    for (uint64_t i = 0; i < table->axisCount; ++i) {
        const SfntAvarSegmentMap& map = table->segmentMaps[i];
        SfntBufPutBE16(buf, 0, static_cast<uint32_t>(map.positionMapCount));
        for (uint64_t k = 0; k < map.positionMapCount; ++k) {
            // The cast to 16 bits comes first so that a negative value is not sign-extended:
            // -16384 is passed as 0xC000, not 0xFFFFC000.
            SfntBufPutBE16(buf, 0, static_cast<uint16_t>(map.axisValueMaps[k].fromCoordinate));
            SfntBufPutBE16(buf, 0, static_cast<uint16_t>(map.axisValueMaps[k].toCoordinate));
        }
    }
    // The single writes are not tested; the buffer's status is asked once after the last one. One
    // axis with 3 pairs makes 8 + 2 + 12 = 22 bytes before padding.
    int st = SfntBufStatus(buf);
    if (st == 0)
        st = SfntBufFinish(buf);
    // The block is handed over only on success, so after a failure the outputs keep the null and 0
    // set at the top.
    if (st == 0)
        SfntBufTake(buf, kSfntBufWhole, data, length);
    SfntBufDelete(&buf);
    return st;
}

void SfntFreeAvar(SfntAvarTable** table)
{
    if (!table || !*table)
        return;
    SteArray view;
    // The table is presented as an array of one element, so that ste_free can reach the segment
    // maps and their pairs through the nested accessors.
    ste_init(1, *table, sizeof(SfntAvarTable), SfntAvarTable_info, nullptr, nullptr, &view);
    ste_free(&view, STE_WHOLE);
    *table = nullptr;
}
