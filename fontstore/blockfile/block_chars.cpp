// Characters of block fonts: directory search, record placing and storing,
// and the character access routine.
#include "fontstore/blockfile/block_chars.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fontstore/blockfile/ii_coding.h"
#include "util/util.h"

using namespace blockfile_detail;

namespace {

// The table carries its byte order as function pointers, so values from the file have to be read
// through these helpers and not by a cast.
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

// An entry is the character number (2 or 4 bytes), a 4-byte offset and a 4-byte length, which
// makes 10 or 12 bytes.
uint32_t entry_size(const RwsBlockTable* t) { return t->char_name_bytes + 8u; }

uint32_t read_number(const RwsBlockTable* t, const uint8_t* p)
{
    return t->char_name_bytes == 2 ? rd16(t, p) : rd32(t, p);
}

void write_number(const RwsBlockTable* t, uint32_t number, uint8_t* p)
{
    // A 2-byte table keeps just the low half of the number, so rws_block_char_slot refuses numbers
    // above 65535 before it calls this.
    if (t->char_name_bytes == 2)
        t->put16(static_cast<uint16_t>(number), p);
    else
        t->put32(number, p);
}

bool valid_table(const RwsBlockTable* t)
{
    // The product is formed in 64 bits, so a huge character count cannot wrap round and seem to
    // fit the buffer. The directory searches below all pass this test through rws_block_entry.
    return t && t->get32 && (t->num_chars == 0 || t->vxdr.buffer) &&
           static_cast<uint64_t>(t->num_chars) * entry_size(t) <= t->vxdr.capacity;
}

bool seek_to(std::FILE* f, uint64_t offset)
{
    return f && fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int read_at(std::FILE* f, uint64_t offset, void* buffer, uint64_t length)
{
    // An empty range succeeds before the seek, so it needs neither a stream nor a valid offset.
    if (length == 0)
        return 0;
    if (!seek_to(f, offset))
        return BLK_SEEK;
    return rws_fread_all(buffer, length, f);
}

int write_at(std::FILE* f, uint64_t offset, const void* data, uint64_t length)
{
    if (length == 0)
        return 0;
    if (!seek_to(f, offset))
        return BLK_SEEK;
    return rws_fwrite_all(data, length, f);
}

// Grows an owned part buffer to n bytes (contents not kept).
int grow_part(RwsRecordBuffers* b, int i, uint32_t n)
{
    // A part that is large enough is reused. Capacity 0 marks a pointer that this record does not
    // own, because in memory mode the parts point into the character data; such a pointer is
    // replaced without being freed.
    if (b->capacity[i] >= n && b->part[i])
        return 0;
    if (b->capacity[i] > 0)
        free_and_null(&b->part[i]);
    b->part[i] = static_cast<uint8_t*>(zaqmalloc(n ? n : 1));
    b->capacity[i] = b->part[i] ? n : 0;
    return b->part[i] ? 0 : BLK_NO_MEMORY;
}

uint32_t write_length(const RwsBlockTable* t)
{
    // Summed in 64 bits and capped, so an overlong record cannot wrap to a small length that
    // happens to match the one in the location.
    uint64_t n = 0;
    for (int i = 0; i < 4; ++i)
        n += t->write.length[i];
    return static_cast<uint32_t>(std::min<uint64_t>(n, 0xFFFFFFFFu));
}

// Makes room for one more VXDR entry in memory; 0 or 17.
int grow_directory(RwsBlockTable* t)
{
    // Capacity grows in whole steps until the extra entry fits. When the size would pass 32 bits
    // or realloc fails, buffer and capacity are still the old ones, so the existing directory
    // stays usable.
    uint64_t need = static_cast<uint64_t>(t->num_chars + 1) * entry_size(t);
    if (need <= t->vxdr.capacity)
        return 0;
    uint64_t cap = t->vxdr.capacity + kBlockVxdrStep;
    while (cap < need)
        cap += kBlockVxdrStep;
    if (cap > 0xFFFFFFFFu)
        return BLK_NO_MEMORY;
    auto* p = static_cast<uint8_t*>(std::realloc(t->vxdr.buffer, static_cast<size_t>(cap)));
    if (!p)
        return BLK_NO_MEMORY;
    // realloc leaves the added bytes undefined, so the new tail is cleared here.
    std::memset(p + t->vxdr.capacity, 0, static_cast<size_t>(cap - t->vxdr.capacity));
    t->vxdr.buffer = p;
    t->vxdr.capacity = static_cast<uint32_t>(cap);
    return 0;
}

// Widens the font box by the box of the record in the write buffers.
void widen_box(RwsBlockFile* file)
{
    const RwsBlockTable* t = &file->table;
    // Behind the character number, bytes 14 to 21 of the head hold min x, max x, min y and max y
    // as signed 16-bit values, and byte 22 starts their unit. A stored -20 with unit 10 stands for
    // -200. The font box can only grow here: replacing or deleting a character does not shrink it.
    const uint8_t* h = t->write.part[0] + t->char_name_bytes + 14;
    int unit = rd16(t, t->write.part[0] + t->char_name_bytes + 22);
    int32_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = static_cast<int16_t>(rd16(t, h + 2 * i)) * unit;
    RwsHeaderValues& b = file->header;
    b.min_x = std::min(b.min_x, v[0]);
    b.max_x = std::max(b.max_x, v[1]);
    b.min_y = std::min(b.min_y, v[2]);
    b.max_y = std::max(b.max_y, v[3]);
}

} // namespace

// ---- The directory ----

bool rws_block_entry(const RwsBlockTable* t, uint32_t index, uint32_t* number, uint32_t* offset,
                     uint32_t* length)
{
    // False means an unusable table as well as an index past the end, and it is what ends the
    // search loops below. Each of the three outputs may be null.
    if (!valid_table(t) || index >= t->num_chars)
        return false;
    const uint8_t* e = t->vxdr.buffer + static_cast<size_t>(index) * entry_size(t);
    uint32_t n = read_number(t, e);
    e += t->char_name_bytes;
    if (number)
        *number = n;
    if (offset)
        *offset = rd32(t, e);
    if (length)
        *length = rd32(t, e + 4);
    return true;
}

// A linear search, because the directory is not sorted: new entries go to the end and a deletion
// moves the last entry into the gap. With duplicate numbers the lowest index wins. loc may be null
// for a mere existence test.
int GetActIIChar(const RwsBlockTable* t, uint32_t number, RwsCharLoc* loc)
{
    uint32_t n, o, l;
    for (uint32_t i = 0; rws_block_entry(t, i, &n, &o, &l); ++i) {
        if (n == number) {
            if (loc)
                *loc = {i, o, l};
            return 0;
        }
    }
    return BLK_NOT_FOUND;
}

int rws_block_next_char(const RwsBlockTable* t, uint32_t* number, RwsCharLoc* loc)
{
    // Stopping at 0xFFFFFFFE keeps want + 1 below from overflowing.
    if (!number || *number >= 0xFFFFFFFEu)
        return BLK_NOT_FOUND;
    uint32_t want = *number, n, o, l;
    bool found = false;
    RwsCharLoc best = {0, 0, 0};
    uint32_t best_n = 0;
    for (uint32_t i = 0; rws_block_entry(t, i, &n, &o, &l); ++i) {
        // Keeps the smallest number above want over the whole directory. With entries 3, 9, 5 and
        // want 3 it takes 9 first and then 5. A hit on want + 1 cannot be bettered, so the scan
        // ends there. On failure *number is left as it was.
        if (n > want && (!found || n < best_n)) {
            found = true;
            best_n = n;
            best = {i, o, l};
            if (n == want + 1)
                break;
        }
    }
    if (!found)
        return BLK_NOT_FOUND;
    *number = best_n;
    if (loc)
        *loc = best;
    return 0;
}

int rws_block_prev_char(const RwsBlockTable* t, uint32_t* number, RwsCharLoc* loc)
{
    // Number 0 is never delivered by this search, so nothing can lie below 1.
    if (!number || *number <= 1)
        return BLK_NOT_FOUND;
    uint32_t want = *number, n, o, l;
    bool found = false;
    RwsCharLoc best = {0, 0, 0};
    uint32_t best_n = 0;
    for (uint32_t i = 0; rws_block_entry(t, i, &n, &o, &l); ++i) {
        // The mirror image of the upward search: the largest number below want is kept, and want -
        // 1 ends the scan early.
        if (n > 0 && n < want && (!found || n > best_n)) {
            found = true;
            best_n = n;
            best = {i, o, l};
            if (n == want - 1)
                break;
        }
    }
    if (!found)
        return BLK_NOT_FOUND;
    *number = best_n;
    if (loc)
        *loc = best;
    return 0;
}

void rws_block_max_number(const RwsBlockTable* t, uint32_t* number)
{
    // An empty directory gives 0, so the first character written with code 5 gets number 1.
    uint32_t best = 0, n;
    for (uint32_t i = 0; rws_block_entry(t, i, &n, nullptr, nullptr); ++i)
        best = std::max(best, n);
    if (number)
        *number = best;
}

void rws_block_first_data(const RwsBlockTable* t, RwsCharLoc* loc)
{
    RwsCharLoc best = {0, 0, 0};
    bool found = false;
    uint32_t o, l;
    for (uint32_t i = 0; rws_block_entry(t, i, nullptr, &o, &l); ++i) {
        // Finds the start of the used character data. rewrite_file takes this offset as the size
        // of the unused gap at the front; entries with equal offsets leave the first one in place.
        if (!found || o < best.offset) {
            best = {i, o, l};
            found = true;
        }
    }
    if (loc)
        *loc = best;
}

uint32_t rws_block_next_data(const RwsBlockTable* t, RwsCharLoc* loc)
{
    if (!loc || !t)
        return 0;
    uint32_t o, l, found = 0;
    RwsCharLoc best = {0, 0, 0};
    for (uint32_t i = 0; rws_block_entry(t, i, nullptr, &o, &l); ++i) {
        // The comparison with loc is strict, so records sharing its offset are passed over. found
        // holds the index plus one, which leaves 0 free to mean that no record follows.
        if (o > loc->offset && o < t->vxdt.length && (!found || o < best.offset)) {
            best = {i, o, l};
            found = i + 1;
        }
    }
    if (found)
        *loc = best;
    return found;
}

// ---- Records ----

int GetIIChar(RwsBlockFile* file, const RwsCharLoc* loc)
{
    if (!file || !loc)
        return BLK_NOT_FOUND;
    RwsBlockTable* t = &file->table;
    if (t->vxdt.length == 0)
        return BLK_NO_DATA;
    // Added in 64 bits, so a large offset plus length cannot wrap and pass as lying inside the
    // data.
    if (static_cast<uint64_t>(loc->offset) + loc->length > t->vxdt.length)
        return BLK_NOT_FOUND;
    const uint32_t chb = t->char_head_bytes;
    // A record is a head of char_head_bytes and three parts, each starting with its own 4-byte
    // length. With a 28-byte head the shortest possible record is therefore 40 bytes.
    if (loc->length < chb + 12u)
        return BLK_BAD_RECORD;
    RwsRecordBuffers* r = &t->read;
    uint32_t pos = chb;
    if (file->memory_mode) {
        if (!t->vxdt.buffer)
            return BLK_NO_DATA;
        // In memory mode nothing is copied: the read parts point straight into the character data.
        // They become stale when that buffer is moved or freed, which is why rewrite_file and
        // rws_block_leave_memory_mode reset them.
        uint8_t* base = t->vxdt.buffer + loc->offset;
        r->part[0] = base;
        r->length[0] = chb;
        for (int i = 1; i < 4; ++i) {
            if (pos + 4u > loc->length)
                return BLK_BAD_RECORD;
            uint32_t n = rd32(t, base + pos);
            // The part length counts its own four bytes, so less than 4 is impossible. The check
            // just above guarantees that the subtraction does not go below zero.
            if (n < 4 || n > loc->length - pos)
                return BLK_BAD_RECORD;
            r->part[i] = base + pos;
            r->length[i] = n;
            pos += n;
        }
    } else {
        const uint64_t at = static_cast<uint64_t>(t->vxdt.offset) + loc->offset;
        int st = grow_part(r, 0, chb);
        if (!st)
            st = read_at(file->file, at, r->part[0], chb);
        if (st)
            return st;
        r->length[0] = chb;
        for (int i = 1; i < 4; ++i) {
            if (pos + 4u > loc->length)
                return BLK_BAD_RECORD;
            // The length is read on its own first, to size the buffer. The part is then read again
            // from the same position, so the buffer starts with the length word just as in memory
            // mode.
            uint8_t w[4];
            if ((st = read_at(file->file, at + pos, w, 4)))
                return st;
            uint32_t n = rd32(t, w);
            if (n < 4 || n > loc->length - pos)
                return BLK_BAD_RECORD;
            if ((st = grow_part(r, i, n)) || (st = read_at(file->file, at + pos, r->part[i], n)))
                return st;
            r->length[i] = n;
            pos += n;
        }
    }
    // Three lengths have to agree: the total stored behind the number in the head, the length in
    // the directory, and the sum of head and parts.
    uint32_t total = rd32(t, r->part[0] + t->char_name_bytes);
    if (total != loc->length || pos != loc->length)
        return BLK_BAD_RECORD;
    return 0;
}

int rws_block_char_slot(const RwsBlockFile* file, int code, uint32_t* number, RwsCharLoc* loc)
{
    const RwsBlockTable* t = &file->table;
    if (code == 5) {
        // The new number is derived from the directory each time. Calling this again before the
        // record is stored gives the same number, which SaveIIChar relies on when it repeats the
        // call.
        uint32_t max;
        rws_block_max_number(t, &max);
        if (max >= 0xFFFFFFFEu)
            return BLK_NO_FREE_NUMBER;
        *number = max + 1;
    }
    if (t->char_name_bytes == 2 && *number > 0xFFFFu)
        return BLK_NO_FREE_NUMBER; // a 2-byte directory cannot hold the number
    if (!t->write.part[0] || t->write.length[0] < t->char_name_bytes + 4u)
        return BLK_BAD_RECORD;
    // The number is put into the encoded record itself, so the head and the directory entry, which
    // is copied from it, carry the same value.
    write_number(t, *number, t->write.part[0]);
    uint32_t length = rd32(t, t->write.part[0] + t->char_name_bytes);
    RwsCharLoc found;
    bool exists = code != 5 && GetActIIChar(t, *number, &found) == 0;
    // An index equal to num_chars tells the callers that an entry has to be appended.
    if (!exists) {
        *loc = {t->num_chars, t->vxdt.length, length};
        return 0;
    }
    if (code == 4)
        return BLK_CHAR_EXISTS;
    *loc = found;
    // In the file a record is never overwritten: the new one goes behind all
    // data, so that a failed write leaves the old one as it was.
    bool keep = file->memory_mode != 0;
    // In memory a record may be overwritten if the new one ends before the next record starts.
    // With the old one at 100 and the next at 180, a length of 80 stays in place and 81 goes
    // behind all data. The last record has no neighbour and may grow where it is.
    if (keep) {
        RwsCharLoc next = found;
        if (rws_block_next_data(t, &next) != 0 && next.offset - found.offset < length)
            keep = false;
    }
    if (!keep)
        loc->offset = t->vxdt.length;
    loc->length = length;
    return 0;
}

int rws_block_leave_memory_mode(RwsBlockFile* file)
{
    if (!file || !file->memory_mode)
        return BLK_DIRECTORY_FULL;
    // Saving comes first, since the buffer freed below holds the current character data. If the
    // save fails, memory mode goes on with nothing lost.
    int st = save_file(file, 0);
    if (st)
        return st;
    RwsBlockTable* t = &file->table;
    file->memory_mode = 0;
    // The read parts point into the data buffer, so they are dropped before it is freed. Capacity
    // 0 makes grow_part allocate buffers of their own at the next read. The write buffers are
    // untouched, so a pending record survives the switch.
    for (int i = 0; i < 4; ++i) {
        t->read.part[i] = nullptr;
        t->read.length[i] = 0;
        t->read.capacity[i] = 0;
    }
    free_and_null(&t->vxdt.buffer);
    t->vxdt.capacity = 0;
    return 0;
}

int rws_block_store_char(RwsBlockFile* file, const RwsCharLoc* loc)
{
    if (!file || !loc)
        return BLK_NOT_FOUND;
    if (file->access == BLK_ACCESS_READ_ONLY)
        return BLK_READ_ONLY;
    RwsBlockTable* t = &file->table;
    const uint32_t es = entry_size(t);
    const uint64_t end = static_cast<uint64_t>(loc->offset) + loc->length;
    if (loc->length != write_length(t) || loc->index > t->num_chars)
        return BLK_BAD_RECORD;
    // Growing may move the directory buffer, so the entry pointer is taken only after this.
    if (loc->index == t->num_chars && grow_directory(t) != 0)
        return BLK_DIRECTORY_FULL;
    uint8_t* entry = t->vxdr.buffer + static_cast<size_t>(loc->index) * es;
    // Twelve bytes hold the longest entry: a 4-byte number, offset and length.
    uint8_t new_entry[12];
    std::memcpy(new_entry, t->write.part[0], t->char_name_bytes);
    t->put32(loc->offset, new_entry + t->char_name_bytes);
    t->put32(loc->length, new_entry + t->char_name_bytes + 4);
    const bool added = loc->index == t->num_chars;

    if (file->memory_mode) {
        if (end > t->vxdt.capacity)
            return BLK_NO_MEMORY;
        uint8_t* p = t->vxdt.buffer + loc->offset;
        for (int i = 0; i < 4; ++i) {
            std::memcpy(p, t->write.part[i], t->write.length[i]);
            p += t->write.length[i];
        }
    } else {
        const uint64_t at = static_cast<uint64_t>(t->vxdt.offset) + loc->offset;
        // Directory offsets have 32 bits, so a record that would end beyond them is refused before
        // a byte is written.
        if (at + loc->length > 0xFFFFFFFFu)
            return BLK_WRITE_ERROR;
        uint64_t pos = at;
        for (int i = 0; i < 4; ++i) {
            int st = write_at(file->file, pos, t->write.part[i], t->write.length[i]);
            if (st)
                return st;
            pos += t->write.length[i];
        }
        // The record is flushed before the directory refers to it.
        if (std::fflush(file->file) != 0)
            return BLK_WRITE_ERROR;
    }
    // The data stand; now the block lengths, the entry and the count.
    if (end > t->vxdt.length)
        t->vxdt.length = static_cast<uint32_t>(end);
    t->used_end = std::max<uint32_t>(t->used_end, t->vxdt.offset + t->vxdt.length);
    if (added)
        t->vxdr.length = std::max<uint32_t>(t->vxdr.length, (t->num_chars + 1) * es);
    if (!file->memory_mode) {
        // The header goes out with the new block lengths but the old count, then the entry. An
        // added entry lies beyond the count until the final write below raises it, so a failure in
        // between leaves the character unlisted and not half stored.
        int st = write_fohd_and_directory(file);
        if (!st)
            st = write_at(file->file,
                          static_cast<uint64_t>(t->vxdr.offset) + static_cast<uint64_t>(loc->index) * es,
                          new_entry, es);
        if (st)
            return st;
    }
    std::memcpy(entry, new_entry, es);
    if (added)
        ++t->num_chars;
    widen_box(file);
    put_header_values(file);
    if (!file->memory_mode)
        return write_fohd_and_directory(file);
    return 0;
}

int SaveIIChar(RwsBlockFile* file, int code, uint32_t* number)
{
    if (!file || !number)
        return BLK_NOT_FOUND;
    if (file->access == BLK_ACCESS_READ_ONLY)
        return BLK_READ_ONLY;
    RwsBlockTable* t = &file->table;
    RwsCharLoc loc;
    int st = rws_block_char_slot(file, code, number, &loc);
    if (st)
        return st;
    const bool added = loc.index == t->num_chars;
    if (added && grow_directory(t) != 0) {
        if (!file->memory_mode)
            return BLK_DIRECTORY_FULL;
        // Without room for a larger directory in memory, the character data are saved and their
        // buffer freed, and the directory is tried once more. The slot is then computed again
        // because saving may have shifted the records.
        if ((st = rws_block_leave_memory_mode(file)))
            return st;
        if (grow_directory(t) != 0)
            return BLK_DIRECTORY_FULL;
        if ((st = rws_block_char_slot(file, code, number, &loc)))
            return st;
    }
    if (file->memory_mode) {
        // The test assumes the record goes to the end, even when the slot found would overwrite an
        // old record in place. If it does not fit, the font goes on in file mode.
        if (static_cast<uint64_t>(t->vxdt.length) + loc.length <= t->vxdt.capacity)
            return rws_block_store_char(file, &loc);
        if ((st = rws_block_leave_memory_mode(file)))
            return st;
        if ((st = rws_block_char_slot(file, code, number, &loc)))
            return st;
    }
    // In the file the directory must not reach into the character data: the
    // font is then written anew with room for further entries.
    const uint64_t entries = static_cast<uint64_t>(t->num_chars) + (loc.index == t->num_chars ? 1 : 0);
    // A new font has 12 bytes between the starts of VXDR and VXDT, room for one 4-byte-number
    // entry. A second character would reach into the data, so the font is rewritten with a
    // reserve, and the slot is found again at the new offsets.
    if (static_cast<uint64_t>(t->vxdr.offset) + entries * entry_size(t) > t->vxdt.offset) {
        if ((st = save_file(file, kBlockVxdrStep)))
            return st;
        if ((st = rws_block_char_slot(file, code, number, &loc)))
            return st;
    }
    return rws_block_store_char(file, &loc);
}

int rws_block_delete_char(RwsBlockFile* file, uint32_t number)
{
    if (!file)
        return BLK_NOT_FOUND;
    if (file->access == BLK_ACCESS_READ_ONLY)
        return BLK_READ_ONLY;
    RwsBlockTable* t = &file->table;
    RwsCharLoc loc;
    int st = GetActIIChar(t, number, &loc);
    if (st)
        return st;
    const uint32_t es = entry_size(t);
    // The character was found, so num_chars is at least 1 here.
    const uint32_t last = t->num_chars - 1;
    if (loc.index != last) {
        uint8_t* dst = t->vxdr.buffer + static_cast<size_t>(loc.index) * es;
        // The last entry fills the gap, so deleting changes the order of the directory. The
        // record's bytes stay in VXDT without an entry. In the file the moved entry is written
        // before the count drops, so the last character is listed twice for a moment and not
        // missing.
        std::memcpy(dst, t->vxdr.buffer + static_cast<size_t>(last) * es, es);
        if (!file->memory_mode &&
            (st = write_at(file->file,
                           static_cast<uint64_t>(t->vxdr.offset) + static_cast<uint64_t>(loc.index) * es,
                           dst, es)))
            return st;
    }
    t->num_chars = last;
    t->vxdr.length = t->vxdr.length >= es ? t->vxdr.length - es : 0;
    put_header_values(file);
    if (!file->memory_mode)
        return write_fohd_and_directory(file);
    return 0;
}

int rws_block_char_io(int code, RwsBlockFile* file, RwsIiChar* ch, uint32_t* number)
{
    if (!file || !number)
        return BLK_NOT_FOUND;
    RwsBlockTable* t = &file->table;
    RwsCharLoc loc;
    int st;
    switch (code) {
    case 1:
    case 2:
    case 7:
        if (!ch)
            return BLK_NOT_FOUND;
        // The searches for next and previous set *number before the record is loaded. A caller
        // stepping through a font can therefore go on past a record that fails to load or decode.
        st = code == 1 ? GetActIIChar(t, *number, &loc)
                       : code == 2 ? rws_block_next_char(t, number, &loc)
                                   : rws_block_prev_char(t, number, &loc);
        if (!st)
            st = GetIIChar(file, &loc);
        if (!st)
            st = rws_iichar_decode(file, ch);
        return st;
    case 3:
    case 4:
    case 5:
        if (!ch)
            return BLK_NOT_FOUND;
        if (file->access == BLK_ACCESS_READ_ONLY)
            return BLK_READ_ONLY;
        // Encoding fills the write buffers, and SaveIIChar takes the record from there. The access
        // check stands in front so that a read-only font keeps its buffers unchanged.
        if ((st = rws_iichar_encode(ch, file)))
            return st;
        return SaveIIChar(file, code, number);
    case 6:
        return rws_block_delete_char(file, *number);
    default:
        return 0;
    }
}

int rws_block_char_copy(int code, uint32_t* number, RwsBlockFile** a, RwsBlockFile** b)
{
    if (!a || !b || !*a || !*b)
        return 0;
    switch (code) {
    case 1:
    case 2:
    case 7:
        return rws_block_char_io(code, *a, &(*b)->scratch, number);
    case 3:
    case 4:
    case 5:
        return rws_block_char_io(code, *b, &(*a)->scratch, number);
    case 6:
        // Deleting needs no character, so null is passed.
        return rws_block_char_io(6, *a, nullptr, number);
    default:
        return 0;
    }
}
