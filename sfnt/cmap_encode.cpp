// The 'cmap' table encoder: encoding records, subtable headers and bodies.
#include <cstdlib>
#include <cstring>

#include "sfnt/cmap_table.h"
#include "sfnt/sfnt_status.h"
#include "sfnt/sfnt_values.h"

namespace {

// Serialises a cmap table into one zero-padded heap block. The encoder first checks each subtable
// and sums the lengths in 64 bits, then allocates, writes the encoding records with running
// offsets, and last writes headers and bodies. Both writing loops must visit the subtables in the
// same order, or the offsets would point at the wrong bodies. On failure the outputs stay null and
// 0.
bool has_short_header(int format)
{
    return format == 0 || format == 2 || format == 4 || format == 6;
}

// The body bytes of a subtable: the words of the word formats big-endian,
// everything else (and a trailing part-word) as held.
uint8_t* write_body(const SfntCmapSubtable& sub, uint32_t size, uint8_t* out)
{
    const uint8_t* body = static_cast<const uint8_t*>(sub.body);
    uint32_t done = 0;
    if (sub.format == 2 || sub.format == 4 || sub.format == 6) {
        const uint16_t* words = static_cast<const uint16_t*>(sub.body);
        for (; done + 2 <= size; done += 2)
            out = SfntPutBE16(words[done / 2], out);
    } else if (sub.format == 12) {
        const uint32_t* words = static_cast<const uint32_t*>(sub.body);
        for (; done + 4 <= size; done += 4)
            out = SfntPutBE32(words[done / 4], out);
    }
    if (size > done)
        std::memcpy(out, body + done, size - done);
    return out + (size - done);
}

}  // namespace

int SfntIntExtCmap(const SfntCmapTable* table, uint8_t** data, uint32_t* length)
{
    if (data)
        *data = nullptr;
    if (length)
        *length = 0;
    if (!table || !data || !length || (table->numTables > 0 && !table->subtables))
        return TT_SYNTAX_ERR;
    const uint32_t n = table->numTables;
    uint64_t total = 4 + 8ull * n;
    for (uint32_t i = 0; i < n; ++i) {
        const SfntCmapSubtable& sub = table->subtables[i];
        const uint32_t header = SfntCmapHeaderSize(sub.format);
        if (sub.length32 < header)
            return TT_SYNTAX_ERR;
        const uint32_t need = sub.length32 - header;
        // length32 decides how many body bytes are written; bodySize may be larger, but not
        // smaller, or write_body would read past the body.
        if (need > sub.bodySize || (need > 0 && !sub.body))
            return TT_SYNTAX_ERR;
        // A cut 16-bit length would make a corrupt table.
        if (has_short_header(sub.format) && sub.length32 > 0xFFFF)
            return TT_SYNTAX_ERR;
        total += sub.length32;
    }
    if (total > 0xFFFFFFFCu)
        return TT_SYNTAX_ERR;
    // The limit above keeps this rounding from wrapping. The zeros from calloc serve as padding,
    // which *length does not count: a total of 282 allocates 284.
    const uint32_t padded = (static_cast<uint32_t>(total) + 3) & ~3u;
    uint8_t* block = static_cast<uint8_t*>(std::calloc(1, padded));
    if (!block)
        return TT_NO_MEM_AVAIL;

    uint8_t* p = SfntPutBE16(0, block);
    p = SfntPutBE16(n, p);
    uint32_t offset = 4 + 8 * n;
    for (uint32_t i = 0; i < n; ++i) {
        const SfntCmapSubtable& sub = table->subtables[i];
        p = SfntPutBE16(sub.platformID, p);
        p = SfntPutBE16(sub.encodingID, p);
        p = SfntPutBE32(offset, p);
        // Subtables follow each other without alignment. With two of them the first starts at 4 +
        // 16 = 20; if it is 262 bytes long, the second starts at 282.
        offset += sub.length32;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const SfntCmapSubtable& sub = table->subtables[i];
        p = SfntPutBE16(sub.format, p);
        if (has_short_header(sub.format)) {
            p = SfntPutBE16(sub.length32, p);
            p = SfntPutBE16(sub.language32, p);
        } else if (sub.format == 8 || sub.format == 10 || sub.format == 12) {
            p = SfntPutBE16(0, p);
            p = SfntPutBE32(sub.length32, p);
            p = SfntPutBE32(sub.language32, p);
        } else if (sub.format == 14) {
            // Format 14 has no language field, so language32 is dropped here.
            p = SfntPutBE32(sub.length32, p);
        }
        p = write_body(sub, sub.length32 - SfntCmapHeaderSize(sub.format), p);
    }
    *data = block;
    *length = static_cast<uint32_t>(total);
    return 0;
}
