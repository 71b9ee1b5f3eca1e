// Coding of II characters into block font records and back.
#include "fontstore/blockfile/ii_coding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "util/util.h"

namespace {

uint32_t rd32(const RwsBlockTable* t, const uint8_t* p)
{
    uint32_t v;
    t->get32(&v, p);
    return v;
}
uint16_t rd16(const RwsBlockTable* t, const uint8_t* p)
{
    uint16_t v;
    t->get16(&v, p);
    return v;
}
// The cast brings back the sign, so 0xFFFF reads as -1; the point decoding takes the point kind
// from these signs.
int16_t rdi16(const RwsBlockTable* t, const uint8_t* p) { return static_cast<int16_t>(rd16(t, p)); }

// Half away from zero.
double round_away(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// Makes part i of the write record n bytes long. A larger buffer is reused, while a smaller one is
// replaced without copying, so a part must be written completely after this call. Even n = 0 gives
// a non-null buffer.
int grow_write(RwsBlockTable* t, int i, uint32_t n)
{
    RwsRecordBuffers* b = &t->write;
    if (b->capacity[i] < n || !b->part[i]) {
        free_and_null(&b->part[i]);
        b->capacity[i] = 0;
        b->part[i] = static_cast<uint8_t*>(zaqmalloc(n ? n : 1));
        if (!b->part[i])
            return BLK_NO_MEMORY;
        b->capacity[i] = n;
    }
    b->length[i] = n;
    return 0;
}

// -32768 is left out so that every accepted value can also be negated within 16 bits.
bool fits16(double v) { return v >= -32767.0 && v <= 32767.0; }

// Tests whether unit u brings the six header measures and the largest point codes into 16 bits. It
// uses the same rounding as the header and ItoE, so the answer matches what is stored later.
bool unit_fits(const RwsIiChar* ch, int u)
{
    const double vals[6] = {ch->advance, ch->lsb, ch->xmin, ch->xmax, ch->ymin, ch->ymax};
    for (double v : vals)
        if (!fits16(round_away(v / u)))
            return false;
    // Point codes run from 1 to (max - min) / unit + 1.
    const double x0 = round_away(ch->xmin / u), y0 = round_away(ch->ymin / u);
    // With ymin -10, ymax 6 and unit 2, y0 is -5 and the highest code is 3 + 5 + 1 = 9.
    if (!fits16(round_away(ch->xmax / u - x0 + 1)) || !fits16(round_away(ch->ymax / u - y0 + 1)))
        return false;
    return true;
}

// Hides the point kind in the signs of the two codes: 12 is (-,+), 13 is (-,-), 15 is (+,-), and
// 14, like any other kind, stays (+,+). It works only because codes start at 1, as a 0 could not
// carry a sign. rws_iichar_decode holds the reverse mapping, and the two must change together.
uint16_t point_code_signs(int kind, int16_t* sx, int16_t* sy)
{
    if (kind == 12)
        *sx = static_cast<int16_t>(-*sx);
    else if (kind == 13) {
        *sx = static_cast<int16_t>(-*sx);
        *sy = static_cast<int16_t>(-*sy);
    } else if (kind == 15)
        *sy = static_cast<int16_t>(-*sy);
    return 0;
}

} // namespace

// Finds the divisor that lets the character's measures be stored as 16-bit words; the decoder
// multiplies by it again. A unit above 1 costs precision, since coordinates come back as multiples
// of it.
int rws_iichar_unit(const RwsIiChar* ch)
{
    if (!ch)
        return 1;
    double m = ch->advance;
    for (double v : {ch->lsb, ch->xmin, ch->xmax, ch->ymin, ch->ymax})
        m = std::max(m, std::fabs(v));
    // The extent counts with 2 added because point codes run one past the plain difference, which
    // leaves room for rounding too.
    m = std::max(m, static_cast<double>(ch->xmax) - ch->xmin + 2);
    m = std::max(m, static_cast<double>(ch->ymax) - ch->ymin + 2);
    // Written as a negation so that a NaN advance also ends here; the bound keeps the conversion
    // to int below in range.
    if (!(m < 1e12))
        return 65535;
    // A largest measure of 1000 gives unit 1; 40000 gives floor(40000.5 / 32768) + 1 = 2.
    int u = static_cast<int>(std::floor((m + 0.5) / 32768.0)) + 1;
    // The formula alone lets a value of 65535 round to 32768: raise the unit
    // until every stored value fits.
    while (u < 65535 && !unit_fits(ch, u))
        ++u;
    return u;
}

// Counts a 4-byte length word plus, for each kind in use, a 4-byte block head and its items. Three
// items of kind 4 make 4 + 4 + 18 = 26 bytes. A result of 4 therefore means that there are no
// hints, and callers test for exactly that.
uint32_t rws_hint_part_length(const RwsHintLists* lists, uint16_t version)
{
    uint64_t len = 4;
    if (lists)
        for (const RwsHintList& l : lists->list)
            if (l.usNumOfInstr > 0)
                len += static_cast<uint64_t>(l.usNumOfInstr) * l.usNumOfBytes + 4;
    (void)version;
    return static_cast<uint32_t>(std::min<uint64_t>(len, 0xFFFFFFFFu));
}

int rws_iichar_put_hints(const RwsHintLists* lists, RwsBlockTable* t)
{
    uint32_t len = rws_hint_part_length(lists, t->version);
    int st = grow_write(t, 3, len);
    if (st)
        return st;
    uint8_t* p = t->put32(len, t->write.part[3]);
    // Leaving here also covers a null set, which the loop below would dereference.
    if (len == 4)
        return 0;
    for (const RwsHintList& l : lists->list) {
        if (l.usNumOfInstr == 0)
            continue;
        uint32_t bytes = static_cast<uint32_t>(l.usNumOfInstr) * l.usNumOfBytes;
        // From version 259 on the length word of a block includes its own 4-byte head: 18 bytes of
        // items are announced as 22, before that as 18. The decoder makes the same distinction.
        uint32_t block = bytes + (t->version >= 259 ? 4 : 0);
        // The length word has 16 bits, so a larger block is refused, as is a count without item
        // storage.
        if (block > 0xFFFF || !l.items)
            return BLK_BAD_RECORD;
        p = t->put16(l.kind, p);
        p = t->put16(static_cast<uint16_t>(block), p);
        for (uint32_t w = 0; w < bytes / 2; ++w)
            p = t->put16(static_cast<uint16_t>(l.items[w]), p);
    }
    return 0;
}

// Copies the character's hints into another set and rewrites their table indexes for the target
// tables, adding missing entries there. The character's own lists stay as they are, so it can
// still be used with its original tables.
int rws_hint_lists_remap(const RwsIiChar* ch, RwsHintLists* lists, RwsFogl* target)
{
    if (!ch || !lists || !ch->hints)
        return 0;
    const RwsFogl* src = ch->fogl;
    for (int k = 0; k < kRwsHintKinds; ++k) {
        const RwsHintList& s = ch->hints->list[k];
        RwsHintList& d = lists->list[k];
        // Reset before anything is skipped, so a kind that is not copied ends up empty instead of
        // keeping earlier items.
        d.usNumOfInstr = 0;
        if (s.usNumOfInstr == 0 || !s.items)
            continue;
        const int words = s.usNumOfBytes / 2;
        free_and_null(&d.items);
        d.capacity = 0;
        d.items = static_cast<int16_t*>(
            zaqmalloc(static_cast<size_t>(s.usNumOfInstr) * s.usNumOfBytes + 1));
        if (!d.items)
            return BLK_NO_MEMORY;
        d.capacity = s.usNumOfInstr;
        const int kind = k + 1;
        const bool plain = kind == 1 || kind == 2 || kind == 6 || kind == 7 || kind == 13 ||
                           kind == 20 || kind == 21 || kind >= 22;
        // Items of these kinds are copied word for word, without any index being translated.
        if (plain || kind == 18 || kind == 19) {
            std::memcpy(d.items, s.items, static_cast<size_t>(s.usNumOfInstr) * s.usNumOfBytes);
            d.usNumOfInstr = s.usNumOfInstr;
            continue;
        }
        // Without both tables the indexes cannot be translated, so the items of this kind are left
        // out and its count stays 0.
        if (!src || !target)
            continue;
        // Which word of the item refers to which table: 0 FORT, 1 FOGL.
        int fort_word = -1, fogl_word = -1;
        // The word positions follow the item sizes: kinds 3, 8 and 14 have two words with the
        // height index second, kind 15 has four with the stem index third and the height index
        // fourth, and the others have three with the stem index last.
        if (kind == 3 || kind == 8 || kind == 14)
            fogl_word = 1;
        else if (kind == 15) {
            fort_word = 2;
            fogl_word = 3;
        } else
            fort_word = 2;
        uint16_t kept = 0;
        for (uint16_t i = 0; i < s.usNumOfInstr; ++i) {
            const int16_t* item = s.items + static_cast<size_t>(i) * words;
            // Output goes to the next kept slot, which closes gaps: if the second of three items
            // is dropped, the third lands in slot 1 and the count becomes 2.
            int16_t* out = d.items + static_cast<size_t>(kept) * words;
            std::memcpy(out, item, static_cast<size_t>(s.usNumOfBytes));
            bool keep = true;
            int refs[2] = {fort_word, fogl_word};
            for (int which = 0; which < 2 && keep; ++which) {
                int w = refs[which];
                if (w < 0 || w >= words)
                    continue;
                uint16_t r = static_cast<uint16_t>(item[w]);
                // Alignment heights 0 to 3 mean the same in every font, so their index carries
                // over unchanged; a stem width index of 0 to 3 does get translated.
                if (r == kRwsNoReference || (which == 1 && r <= 3))
                    continue;
                const RwsFoglList& sl = src->list[which];
                // An index past the end of the source table has no value to look up, so the whole
                // item is dropped. A negative count is treated as an empty table.
                if (r >= static_cast<uint16_t>(std::max<int16_t>(sl.count, 0))) {
                    keep = false;
                    continue;
                }
                uint16_t idx;
                // Equal pairs share one target entry, so coding many characters adds each value
                // and tolerance only once.
                if (rws_fogl_list_find_or_add(sl.values[r], sl.tolerances[r], &target->list[which],
                                              &idx) != 0)
                    return BLK_NO_MEMORY;
                out[w] = static_cast<int16_t>(idx);
            }
            if (keep)
                ++kept;
        }
        d.usNumOfInstr = kept;
    }
    return 0;
}

// Writes the point part of the record from the character's points. The header part must be
// complete before the call, since the unit is read back from it, and xmin and ymin must be those
// the header was made from.
int ItoE(RwsIiChar* ch, RwsBlockTable* t)
{
    if (!ch || !t)
        return BLK_NOT_FOUND;
    const uint32_t n = ch->points.count > 0 ? static_cast<uint32_t>(ch->points.count) : 0;
    uint64_t len = 4 + 4ull * n;
    if (len > 0xFFFFFFFFu)
        return BLK_BAD_RECORD;
    int st = grow_write(t, 2, static_cast<uint32_t>(len));
    if (st)
        return st;
    uint16_t unit;
    // The unit follows the character number, the 4-byte total, a 2-byte zero, the 4-byte point
    // count and six 2-byte measures: 4 + 2 + 4 + 12 = 22.
    t->get16(&unit, t->write.part[0] + t->char_name_bytes + 22);
    if (unit == 0)
        unit = 1;
    const double x0 = round_away(ch->xmin / unit), y0 = round_away(ch->ymin / unit);
    uint8_t* p = t->put32(static_cast<uint32_t>(len), t->write.part[2]);
    for (uint32_t i = 0; i < n; ++i) {
        // Codes count from 1 at the box minimum. With unit 2 and ymin -10, y = 6 becomes 3 + 5 + 1
        // = 9, and decoding gives 2 * (-5 + 9 - 1) = 6 again.
        double cx = round_away(ch->points.x[i] / unit - x0 + 1);
        double cy = round_away(ch->points.y[i] / unit - y0 + 1);
        // A point outside the box would give a code below 1, or one too large for the sign scheme,
        // and is refused.
        if (cx < 1 || cy < 1 || cx > 32767 || cy > 32767)
            return BLK_BAD_RECORD;
        int16_t sx = static_cast<int16_t>(cx), sy = static_cast<int16_t>(cy);
        point_code_signs(ch->points.kind[i], &sx, &sy);
        p = t->put16(static_cast<uint16_t>(sx), p);
        p = t->put16(static_cast<uint16_t>(sy), p);
    }
    return 0;
}

// Fills the four write parts: 0 header, 1 contours, 2 points, 3 hints. Hints and contours come
// first because the header stores the total length, and points come last because they need the
// header's unit. The character itself changes: its points are rounded and shifted and its box is
// recomputed. On an error, parts already written stay in the buffers.
int rws_iichar_encode(RwsIiChar* ch, RwsBlockFile* file)
{
    if (!ch || !file)
        return BLK_NOT_FOUND;
    RwsBlockTable* t = &file->table;
    // 1-2. The hint part, translated when the character refers to the tables
    // of another font.
    const RwsHintLists* lists = ch->hints;
    RwsHintLists* remapped = nullptr;
    // Indexes only mean something within one set of tables, so comparing the pointers decides
    // whether to translate. A character without hints skips this and does not cause tables to be
    // created.
    if (rws_hint_part_length(lists, t->version) > 4 && ch->fogl != file->fogl) {
        if (!file->fogl && !(file->fogl = rws_fogl_new()))
            return BLK_NO_MEMORY;
        remapped = rws_hint_lists_new();
        if (!remapped)
            return BLK_NO_MEMORY;
        int st = rws_hint_lists_remap(ch, remapped, file->fogl);
        if (st) {
            rws_hint_lists_free(remapped);
            std::free(remapped);
            return st;
        }
        lists = remapped;
    }
    // The temporary set is released right after writing and before the status is looked at, so
    // success and failure share one cleanup.
    int st = rws_iichar_put_hints(lists, t);
    if (remapped) {
        rws_hint_lists_free(remapped);
        std::free(remapped);
    }
    if (st)
        return st;
    const uint32_t hint_len = t->write.length[3];

    // 3. Contours.
    const uint32_t nc = ch->contours.count;
    uint64_t clen = 4 + 12ull * nc;
    if (clen > 0xFFFFFFFFu)
        return BLK_BAD_RECORD;
    if ((st = grow_write(t, 1, static_cast<uint32_t>(clen))))
        return st;
    uint8_t* p = t->put32(static_cast<uint32_t>(clen), t->write.part[1]);
    uint32_t first = 0;
    for (uint32_t c = 0; c < nc; ++c) {
        uint32_t last = ch->contours.last[c];
        // Computed in 64 bits so that a last index before the first shows up as a negative count
        // instead of wrapping. Last points 3 and 7 give the records (first 0, count 4) and (first
        // 4, count 4).
        int64_t count = static_cast<int64_t>(last) - first + 1;
        if (count < 0 || count > 32767)
            return BLK_BAD_RECORD;
        p = t->put32(first, p);
        p = t->put16(static_cast<uint16_t>(ch->contours.sense[c]), p);
        p = t->put16(static_cast<uint16_t>(ch->contours.flags[c]), p);
        p = t->put16(static_cast<uint16_t>(ch->contours.spare[c]), p);
        p = t->put16(static_cast<uint16_t>(count), p);
        first = last + 1;
    }

    // 4. Points rounded, the box from them, x minimum moved to 0.
    const int32_t n = std::max(ch->points.count, 0);
    ch->npoints = n;
    for (int32_t i = 0; i < n; ++i) {
        // Rounding comes before the box is taken, so that the box edges are whole numbers
        // belonging to the stored points.
        ch->points.x[i] = static_cast<float>(round_away(ch->points.x[i]));
        ch->points.y[i] = static_cast<float>(round_away(ch->points.y[i]));
    }
    if (n > 0) {
        float xmin = ch->xmax, xmax = ch->xmin, ymin = ch->ymax, ymax = ch->ymin;
        for (int32_t i = 0; i < n; ++i) {
            xmin = std::min(xmin, ch->points.x[i]);
            xmax = std::max(xmax, ch->points.x[i]);
            ymin = std::min(ymin, ch->points.y[i]);
            ymax = std::max(ymax, ch->points.y[i]);
        }
        ch->xmin = xmin;
        ch->xmax = xmax;
        ch->ymin = ymin;
        ch->ymax = ymax;
        // Only x is moved; ymin keeps its value and is stored in the header. The advance and lsb
        // are left alone as well.
        if (ch->xmin != 0) {
            for (int32_t i = 0; i < n; ++i)
                ch->points.x[i] -= xmin;
            ch->xmax -= xmin;
            ch->xmin = 0;
        }
    }

    // 5. Header.
    const int unit = rws_iichar_unit(ch);
    const uint32_t chb = t->char_head_bytes;
    if ((st = grow_write(t, 0, chb)))
        return st;
    // The header size comes from the table and may exceed the fields written below; the rest stays
    // zero.
    std::memset(t->write.part[0], 0, chb);
    // The last 4 bytes are the length word of the point part, which ItoE has yet to write. Eight
    // points and two contours without hints add 4 + 28 + 36 to the header size.
    uint64_t total = static_cast<uint64_t>(hint_len) + clen + chb + 4ull * static_cast<uint32_t>(n) + 4;
    if (total > 0xFFFFFFFFu)
        return BLK_BAD_RECORD;
    if (t->char_name_bytes == 2) {
        p = t->put16(static_cast<uint16_t>(ch->number), t->write.part[0]);
    } else {
        p = t->put32(ch->number, t->write.part[0]);
    }
    p = t->put32(static_cast<uint32_t>(total), p);
    p = t->put16(0, p);
    p = t->put32(static_cast<uint32_t>(n), p);
    // This order is what the decoder reads as sv[0] to sv[5]. The cast through int16_t keeps
    // negative values such as an lsb of -12 in two's complement.
    for (float v : {ch->advance, ch->lsb, ch->xmin, ch->xmax, ch->ymin, ch->ymax})
        p = t->put16(static_cast<uint16_t>(static_cast<int16_t>(round_away(v / unit))), p);
    t->put16(static_cast<uint16_t>(unit), p);

    // 6. Points.
    return ItoE(ch, t);
}

// Rebuilds a character from the four read parts, which must be loaded already. Existing arrays are
// reused when large enough. The header values are stored before the other parts are checked, so
// after an error the character may be partly overwritten.
int rws_iichar_decode(RwsBlockFile* file, RwsIiChar* ch)
{
    if (!file || !ch)
        return BLK_NOT_FOUND;
    const RwsBlockTable* t = &file->table;
    const RwsRecordBuffers& r = t->read;
    for (int i = 0; i < 4; ++i)
        if (!r.part[i])
            return BLK_BAD_RECORD;
    // The decoded hint indexes refer to this file's tables, which the character only borrows; they
    // must outlive its use of them.
    ch->fogl = file->fogl;

    // Header.
    const uint8_t* h = r.part[0];
    ch->number = t->char_name_bytes == 2 ? rd16(t, h) : rd32(t, h);
    // Skips the total length and the zero word behind the character number.
    h += t->char_name_bytes + 6;
    uint32_t npoints = rd32(t, h);
    h += 4;
    int16_t sv[6];
    for (int i = 0; i < 6; ++i)
        sv[i] = rdi16(t, h + 2 * i);
    const int unit = rd16(t, h + 12);
    // A zero unit would collapse every coordinate to 0, so such a record is refused.
    if (unit == 0)
        return BLK_BAD_RECORD;
    // The count in the header must be covered by the bytes of the point part, 4 a point after the
    // length word; this bounds the point loop below.
    if (npoints > (r.length[2] - 4) / 4)
        return BLK_BAD_RECORD;
    ch->npoints = static_cast<int32_t>(npoints);
    ch->advance = static_cast<float>(sv[0] * unit);
    ch->lsb = static_cast<float>(sv[1] * unit);
    ch->xmin = 0;
    ch->box_width = static_cast<float>((sv[3] - sv[2]) * unit);
    ch->xmax = ch->box_width;
    ch->rsb = ch->advance - ch->lsb - ch->box_width;
    ch->ymin = static_cast<float>(sv[4] * unit);
    ch->ymax = static_cast<float>(sv[5] * unit);
    ch->header_flag = 1;

    // Contours.
    const uint32_t nc = (r.length[1] - 4) / 12;
    if (rws_iichar_contours_grow(&ch->contours, nc))
        return BLK_NO_MEMORY;
    const uint8_t* c = r.part[1] + 4;
    for (uint32_t i = 0; i < nc; ++i, c += 12) {
        uint32_t first = rd32(t, c);
        int16_t count = rdi16(t, c + 10);
        // The sum is formed in 64 bits, so a large first index cannot wrap round and pass the
        // test.
        if (count < 0 || static_cast<uint64_t>(first) + static_cast<uint16_t>(count) > npoints)
            return BLK_BAD_RECORD;
        ch->contours.last[i] = first + static_cast<uint32_t>(count) - 1;
        ch->contours.sense[i] = rdi16(t, c + 4);
        ch->contours.flags[i] = rdi16(t, c + 6);
        ch->contours.spare[i] = rdi16(t, c + 8);
    }
    ch->contours.count = nc;

    // Points.
    if (rws_iichar_points_grow(&ch->points, npoints))
        return BLK_NO_MEMORY;
    const uint8_t* pp = r.part[2] + 4;
    for (uint32_t i = 0; i < npoints; ++i, pp += 4) {
        int sx = rdi16(t, pp), sy = rdi16(t, pp + 2);
        // Reads the signs set by point_code_signs: codes (-5, 9) are a contour start, and the
        // magnitudes 5 and 9 give the position.
        ch->points.kind[i] = static_cast<int16_t>(sx < 0 ? (sy < 0 ? 13 : 12) : (sy < 0 ? 15 : 14));
        ch->points.x[i] = static_cast<float>(unit * (sv[2] + std::abs(sx) - 1));
        ch->points.y[i] = static_cast<float>(unit * (sv[4] + std::abs(sy) - 1));
    }
    ch->points.count = static_cast<int32_t>(npoints);

    // Hints.
    uint32_t hlen = r.length[3];
    if (hlen <= 4) {
        if (ch->hints)
            for (RwsHintList& l : ch->hints->list)
                l.usNumOfInstr = 0;
        return 0;
    }
    if (!ch->hints && !(ch->hints = rws_hint_lists_new()))
        return BLK_NO_MEMORY;
    // Kinds without a block in the record must end up empty even when the character was used
    // before; item storage is kept for reuse.
    for (RwsHintList& l : ch->hints->list)
        l.usNumOfInstr = 0;
    const uint8_t* p = r.part[3] + 4;
    const uint8_t* end = r.part[3] + hlen;
    while (end - p >= 2) {
        uint16_t kind = rd16(t, p);
        if (kind < 1 || kind > kRwsHintKinds) {
            p += 2; // not a kind: the next word is taken as one
            continue;
        }
        if (end - p < 4)
            break;
        uint32_t block = rd16(t, p + 2);
        p += 4;
        uint32_t payload = block;
        // Takes off the block head that newer versions count in. A length below 4 gives an empty
        // payload instead of wrapping to a huge number.
        if (t->version >= 259)
            payload = block >= 4 ? block - 4 : 0;
        if (payload > static_cast<uint32_t>(end - p))
            payload = static_cast<uint32_t>(end - p); // the part ends first
        RwsHintList& l = ch->hints->list[kind - 1];
        // Only whole items count: 20 bytes of 6-byte items give 3. The 2 bytes left over are still
        // passed by, since the position moves on by the payload.
        uint32_t count = payload / l.usNumOfBytes;
        if (l.capacity < count) {
            free_and_null(&l.items);
            l.capacity = 0;
            l.items = static_cast<int16_t*>(zaqmalloc(static_cast<size_t>(count) * l.usNumOfBytes));
            if (!l.items)
                return BLK_NO_MEMORY;
            l.capacity = static_cast<uint16_t>(count);
        }
        for (uint32_t w = 0; w < count * l.usNumOfBytes / 2; ++w)
            l.items[w] = rdi16(t, p + 2 * w);
        // Replaces the count instead of adding to it, so if a kind occurs in two blocks the later
        // one wins.
        l.usNumOfInstr = static_cast<uint16_t>(count);
        p += payload;
    }
    return 0;
}
