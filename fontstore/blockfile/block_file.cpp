// The block outline font file: open, create, layout check, save, close.
#include "fontstore/blockfile/block_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fontstore/blockfile/block_chars.h"
#include "fontstore/seqfile/seqfile.h"
#include "util/util.h"

using namespace blockfile_detail;

namespace {

// ---- Byte order ----

uint8_t* put32_le(uint32_t v, uint8_t* p)
{
    // The put and get routines return the position behind the value, so calls can be chained over
    // consecutive fields, as in put_header_values.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
    return p + 4;
}
const uint8_t* get32_le(uint32_t* v, const uint8_t* p)
{
    *v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return p + 4;
}
uint8_t* put16_le(uint16_t v, uint8_t* p)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    return p + 2;
}
const uint8_t* get16_le(uint16_t* v, const uint8_t* p)
{
    *v = static_cast<uint16_t>(p[0] | p[1] << 8);
    return p + 2;
}
uint8_t* put32_be(uint32_t v, uint8_t* p)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
    return p + 4;
}
const uint8_t* get32_be(uint32_t* v, const uint8_t* p)
{
    *v = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
    return p + 4;
}
uint8_t* put16_be(uint16_t v, uint8_t* p)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
    return p + 2;
}
const uint8_t* get16_be(uint16_t* v, const uint8_t* p)
{
    *v = static_cast<uint16_t>(p[0] << 8 | p[1]);
    return p + 2;
}

// The order has to match desc_at and the directory positions, which step by 12 from FDBL. VXDT
// must stay last: loops that stop at 7 depend on it to leave out the character data.
const char* const kTags[8] = {"FDBL", "FOHD", "SCAL", "FINF", "FORT", "FOGL", "VXDR", "VXDT"};

RwsBlockDesc* desc_at(RwsBlockTable* t, int i)
{
    // The pointers lead into the table passed in, so the same index also works on the copy of the
    // table that rewrite_file lays out.
    RwsBlockDesc* all[8] = {&t->fdbl, &t->fohd, &t->scal, &t->finf,
                            &t->fort, &t->fogl, &t->vxdr, &t->vxdt};
    return all[i];
}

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

int32_t rdi32(const RwsBlockTable* t, const uint8_t* p) { return static_cast<int32_t>(rd32(t, p)); }
int16_t rdi16(const RwsBlockTable* t, const uint8_t* p) { return static_cast<int16_t>(rd16(t, p)); }

// The offset goes through off_t and fseeko, since the positions used here are unsigned and can
// exceed the range of a 32-bit long.
bool seek_to(std::FILE* f, uint64_t offset)
{
    return f && fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int read_at(std::FILE* f, uint64_t offset, void* buffer, uint64_t length)
{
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

// The FOHD date fields: day, month and years since 1900.
void stamp_date(RwsBlockFile* file, uint32_t at)
{
    RwsBlockDesc& d = file->table.fohd;
    // Offset 80 is stamped once, when a font is created, and offset 86 on saving and on opening
    // for writing. At six bytes each the two stamps end just where the body size starts, at 92.
    if (!d.buffer || d.capacity < at + 6)
        return;
    int day, month, year;
    get_date_dmy(&day, &month, &year);
    uint8_t* p = d.buffer + at;
    p = file->table.put16(static_cast<uint16_t>(day), p);
    p = file->table.put16(static_cast<uint16_t>(month), p);
    file->table.put16(static_cast<uint16_t>(year - 1900), p);
}

// Allocates a block buffer of exactly `capacity` bytes (zeroed).
int alloc_block(RwsBlockDesc* d, uint32_t capacity)
{
    // The old buffer goes first and capacity is 0 until the new one exists, so a failed allocation
    // leaves an empty block and no stale size. The length is left to the caller.
    free_and_null(&d->buffer);
    d->capacity = 0;
    d->buffer = static_cast<uint8_t*>(zaqmalloc(capacity ? capacity : 1));
    if (!d->buffer)
        return BLK_NO_MEMORY;
    d->capacity = capacity;
    return 0;
}

void free_block(RwsBlockDesc* d)
{
    free_and_null(&d->buffer);
    d->capacity = 0;
}

void scal_defaults(RwsBlockFile* file)
{
    RwsBlockDesc& s = file->table.scal;
    if (!s.buffer)
        return;
    std::memset(s.buffer, 0, s.capacity);
    // The two fields are guarded separately, so a short block gets just the ones that fit.
    if (s.capacity >= 6)
        file->table.put16(15000, s.buffer + 4);
    if (s.capacity >= 8)
        file->table.put16(15000, s.buffer + 6);
}

// Header and directory of the table as 112 bytes.
void build_directory(RwsBlockTable* t)
{
    // The first eight bytes, which hold the byte order mark, are left as they are. Then come the
    // end of the used file at 8 and the directory length at 12: eight entries of 12 bytes make 96.
    // With the 16 bytes in front this fills the 112 bytes.
    uint8_t* p = t->dir.buffer;
    t->put32(t->used_end, p + 8);
    t->put32(96, p + 12);
    for (int i = 0; i < 8; ++i) {
        uint8_t* e = p + 16 + 12 * i;
        std::memcpy(e, kTags[i], 4);
        RwsBlockDesc* d = desc_at(t, i);
        t->put32(d->offset, e + 4);
        t->put32(d->length, e + 8);
    }
}

// Decodes a FORT or FOGL block into a reference list; 0, 17 or 24.
int decode_reference_block(const RwsBlockTable* t, const RwsBlockDesc& d, RwsFoglList* list,
                           bool keep_heights)
{
    // A missing or tiny block is no error and leaves the list as it was, so heights set earlier
    // stay in force.
    if (d.length < 4 || !d.buffer)
        return 0;
    // Each entry is a 16-bit value and a 16-bit tolerance, so 16 bytes give four entries.
    uint32_t n = d.length / 4;
    if (n > static_cast<uint32_t>(kRwsFoglMaxEntries))
        return BLK_BAD_DIRECTORY;
    if (rws_fogl_list_grow(list, static_cast<int>(n)) != 0)
        return BLK_NO_MEMORY;
    for (uint32_t i = 0; i < n; ++i) {
        list->values[i] = rdi16(t, d.buffer + 4 * i);
        list->tolerances[i] = rdi16(t, d.buffer + 4 * i + 2);
    }
    int count = static_cast<int>(n);
    // The FOGL list already holds the four heights from rws_fogl_set_heights. A block with two
    // entries replaces the first two and the count stays 4, so the other heights are not cut off.
    if (keep_heights && list->count > count)
        count = list->count;
    list->count = static_cast<int16_t>(count);
    return 0;
}

// Encodes a reference list into its block buffer (length 0 for an empty list).
int encode_reference_block(RwsBlockTable* t, RwsBlockDesc* d, const RwsFoglList& list)
{
    // Buffer and length are cleared first, so an empty list ends up as an empty block. The length
    // is set last, once the buffer holds all entries.
    free_block(d);
    d->length = 0;
    if (list.count <= 0)
        return 0;
    uint32_t len = 4u * static_cast<uint32_t>(list.count);
    if (alloc_block(d, len))
        return BLK_NO_MEMORY;
    for (int i = 0; i < list.count; ++i) {
        t->put16(static_cast<uint16_t>(list.values[i]), d->buffer + 4 * i);
        t->put16(static_cast<uint16_t>(list.tolerances[i]), d->buffer + 4 * i + 2);
    }
    d->length = len;
    return 0;
}

// Word 64 of the sequential header is the stroke width: the SCAL block's
// StemWidth (bytes 8-9).
int scal_stem_width_read(void* user, int16_t* value)
{
    // user is the font record itself, entered by rws_block_file_new. Both length and capacity are
    // tested, because a font may have no SCAL block or a shorter one; the result 0 then says that
    // no value was delivered.
    auto* file = static_cast<RwsBlockFile*>(user);
    const RwsBlockDesc& s = file->table.scal;
    if (!s.buffer || s.length < kBlockScalBytes || s.capacity < kBlockScalBytes)
        return 0;
    *value = rdi16(&file->table, s.buffer + 8);
    return 1;
}

void scal_stem_width_write(void* user, int16_t value)
{
    auto* file = static_cast<RwsBlockFile*>(user);
    RwsBlockDesc& s = file->table.scal;
    // Without a full SCAL block the value is dropped silently.
    if (!s.buffer || s.length < kBlockScalBytes || s.capacity < kBlockScalBytes)
        return;
    file->table.put16(static_cast<uint16_t>(value), s.buffer + 8);
}

bool regular_file_exists(const char* path)
{
    struct stat st;
    // stat follows links, so a link to a regular file is accepted while a directory is not.
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Unpacks the header values from the FOHD buffer.
void read_header_values(RwsBlockFile* file)
{
    // These offsets mirror those in put_header_values, and the two have to change together. The
    // buffer needs at least kBlockFohdBytes, which rws_block_open checks before it comes here.
    RwsBlockTable* t = &file->table;
    const uint8_t* b = t->fohd.buffer;
    RwsHeaderValues& h = file->header;
    h.body_size = rdi32(t, b + 92);
    // The replacement goes into the buffer as well as the record, so both hold the same body size.
    if (h.body_size < 1) {
        h.body_size = 15000;
        t->put32(15000, t->fohd.buffer + 92);
    }
    h.cap_height = rdi32(t, b + 96);
    h.x_height = rdi32(t, b + 100);
    h.base_distance = rdi32(t, b + 104);
    h.italic_angle = rdi16(t, b + 108);
    h.angle2 = rdi16(t, b + 110);
    h.min_x = rdi32(t, b + 112);
    h.max_x = rdi32(t, b + 116);
    h.min_y = rdi32(t, b + 120);
    h.max_y = rdi32(t, b + 124);
}

// The block with the largest end among those starting at exactly `offset`
// (ties of the previous-block search go to the longer block).
RwsBlockDesc* prefer_longer(RwsBlockTable* t, RwsBlockDesc* found)
{
    if (!found)
        return nullptr;
    // Empty blocks share their offset with a neighbour. In a new font's first layout FINF, FORT
    // and FOGL all stand at 268 and only FOGL has a length. The search for a previous block meets
    // FINF first, and this picks FOGL, whose end is the one that matters.
    for (int i = 0; i < 8; ++i) {
        RwsBlockDesc* d = desc_at(t, i);
        if (d->offset == found->offset && d->length > found->length)
            found = d;
    }
    return found;
}

// The sum is formed in 64 bits, so damaged offsets and lengths cannot wrap round and pass the
// comparisons.
uint64_t block_end(const RwsBlockDesc* d) { return static_cast<uint64_t>(d->offset) + d->length; }

// The layout check on opening for writing: 0 when the layout stands (the
// directory written), 1 when the file must be rewritten, or a status.
int layout_check(RwsBlockFile* file)
{
    RwsBlockTable* t = &file->table;
    RwsBlockDesc* before = prefer_longer(t, rws_block_prev_block(t, t->vxdt.offset));
    // VXDR has to stand directly in front of VXDT, so that the space between them is free for new
    // entries.
    if (!before || before != &t->vxdr)
        return 1;
    for (int i = 0; i < 8; ++i) {
        RwsBlockDesc* d = desc_at(t, i);
        // VXDT has to be the last block, because new records are put at its end and would run over
        // anything behind it.
        if (d->offset > t->vxdt.offset && d->offset < t->used_end)
            return 1;
    }
    RwsBlockDesc* q = t->fdbl.offset > t->fohd.offset ? &t->fdbl : &t->fohd;
    // q becomes the last of the three leading blocks by offset. An empty SCAL block takes over
    // that offset, so it cannot count as lying anywhere else.
    if (t->scal.offset > q->offset)
        q = &t->scal;
    else if (t->scal.length == 0)
        t->scal.offset = q->offset;
    uint64_t a = block_end(q);
    RwsBlockDesc* r = &t->fort;
    if (t->finf.offset > t->fort.offset)
        r = &t->finf;
    else if (t->fogl.offset > t->fort.offset)
        r = &t->fogl;
    uint64_t d = r->offset ? block_end(r) : a;
    if (d > t->vxdr.offset)
        return 1;
    for (RwsBlockDesc* b : {&t->finf, &t->fort, &t->fogl}) {
        // Offset 0 marks a block that the directory does not list. It gets a position in front of
        // VXDR, so the directory written below holds a usable offset for it.
        if (b->offset == 0)
            b->offset = static_cast<uint32_t>(d);
        if (b->offset < a)
            return 1;
    }
    // Every block in front of VXDR must end before the next one begins.
    RwsBlockDesc* cur = &t->vxdr;
    // The walk goes backwards from VXDR. Each step reaches a strictly smaller offset, so eight
    // blocks are used up before the bound of nine.
    for (int guard = 0; guard < 9; ++guard) {
        RwsBlockDesc* prev = prefer_longer(t, rws_block_prev_block(t, cur->offset));
        if (!prev)
            break;
        if (block_end(prev) > cur->offset)
            return 1;
        cur = prev;
    }
    // Offsets filled in above reach the file here, so the directory on disk matches the record.
    build_directory(t);
    return write_at(file->file, 0, t->dir.buffer, kBlockHeaderBytes);
}

// Lowest record offset of the characters (0 without characters).
uint32_t lowest_record_offset(const RwsBlockTable* t)
{
    RwsCharLoc loc;
    rws_block_first_data(t, &loc);
    return loc.offset;
}

} // namespace

// ---------------------------------------------------------------------------

void rws_block_set_byte_order(uint16_t word, RwsBlockTable* table)
{
    if (!table)
        return;
    // The bytes of 257 are both 1, so the word reads the same in either byte order and can be
    // tested before the order is known. Other words select big-endian access.
    if (word == 257) {
        table->put32 = put32_le;
        table->get32 = get32_le;
        table->put16 = put16_le;
        table->get16 = get16_le;
    } else {
        table->put32 = put32_be;
        table->get32 = get32_be;
        table->put16 = put16_be;
        table->get16 = get16_be;
    }
}

int rws_fread_all(void* buffer, uint64_t length, std::FILE* file)
{
    auto* p = static_cast<uint8_t*>(buffer);
    while (length > 0) {
        // Long transfers are split into pieces below 2 GiB. A short read counts as a failure, even
        // at the end of the file, and leaves the buffer partly filled.
        size_t n = static_cast<size_t>(std::min<uint64_t>(length, 0x7FFFFFFF));
        if (!file || std::fread(p, 1, n, file) != n)
            return BLK_READ_ERROR;
        p += n;
        length -= n;
    }
    return 0;
}

int rws_fwrite_all(const void* data, uint64_t length, std::FILE* file)
{
    BlockContext& ctx = block_context();
    // A countdown makes a chosen write fail on purpose. Set to 3, it lets two calls through, fails
    // the third without writing and then stays at 0, so later calls work again. Calls with length
    // 0 count too.
    if (ctx.fail_write_countdown > 0 && --ctx.fail_write_countdown == 0)
        return BLK_WRITE_ERROR;
    const auto* p = static_cast<const uint8_t*>(data);
    while (length > 0) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(length, 0x7FFFFFFF));
        if (!file || std::fwrite(p, 1, n, file) != n)
            return BLK_WRITE_ERROR;
        p += n;
        length -= n;
    }
    return 0;
}

RwsBlockDesc* rws_block_desc(RwsBlockTable* table, uint32_t dir_pos)
{
    // dir_pos is the place of an entry's offset field, four bytes behind its tag. Position 32
    // gives index 1, FOHD; 33 falls between the fields and gives null.
    if (!table || dir_pos < BLK_POS_FDBL || dir_pos > BLK_POS_VXDT || (dir_pos - 20) % 12 != 0)
        return nullptr;
    return desc_at(table, static_cast<int>((dir_pos - 20) / 12));
}

RwsBlockDesc* rws_block_prev_block(RwsBlockTable* table, uint32_t offset)
{
    if (!table)
        return nullptr;
    RwsBlockDesc* best = nullptr;
    for (int i = 0; i < 8; ++i) {
        RwsBlockDesc* d = desc_at(table, i);
        // Unlisted blocks have offset 0 and are shut out by the lower limit. On equal offsets the
        // first in directory order stays, which is why layout_check passes the result to
        // prefer_longer.
        if (d->offset >= 27 && d->offset < offset && (!best || d->offset > best->offset))
            best = d;
    }
    return best;
}

RwsBlockDesc* rws_block_next_block(RwsBlockTable* table, uint32_t offset)
{
    if (!table)
        return nullptr;
    RwsBlockDesc* best = nullptr;
    for (int i = 0; i < 8; ++i) {
        RwsBlockDesc* d = desc_at(table, i);
        // Blocks at or behind used_end do not count. Of blocks with the same offset the first in
        // directory order is returned.
        if (d->offset > offset && d->offset < table->used_end &&
            (!best || d->offset < best->offset))
            best = d;
    }
    return best;
}

RwsBlockDesc* rws_block_find_block(RwsBlockTable* table, uint32_t offset)
{
    if (!table)
        return nullptr;
    for (int i = 0; i < 8; ++i)
        if (desc_at(table, i)->offset == offset)
            return desc_at(table, i);
    return nullptr;
}

int rws_block_desc_write(const RwsBlockDesc* desc, std::FILE* file)
{
    // A block with a length but too small a buffer is refused before the file is touched. VXDT in
    // file mode has no buffer and cannot be written this way.
    if (!desc || (desc->length > 0 && (!desc->buffer || desc->capacity < desc->length)))
        return BLK_WRITE_ERROR;
    return write_at(file, desc->offset, desc->buffer, desc->length);
}

// ---------------------------------------------------------------------------

RwsBlockFile* rws_block_file_new()
{
    auto* file = static_cast<RwsBlockFile*>(zaqmalloc(sizeof(RwsBlockFile)));
    if (!file)
        return nullptr;
    file->fogl = rws_fogl_new();
    // Room for four entries is made at once, because list 1 takes the four heights. On failure
    // everything allocated so far is released and the caller gets null.
    if (!file->fogl || rws_fogl_list_grow(&file->fogl->list[1], 4) != 0) {
        if (file->fogl)
            rws_fogl_free_contents(file->fogl);
        std::free(file->fogl);
        std::free(file);
        return nullptr;
    }
    RwsBlockTable* t = &file->table;
    // enter_block relies on these positions, so they are set before a block is used.
    for (int i = 0; i < 8; ++i)
        desc_at(t, i)->dir_pos = BLK_POS_FDBL + 12u * static_cast<uint32_t>(i);
    // Little-endian access is the starting state; opening a file replaces it with the order found
    // there.
    rws_block_set_byte_order(257, t);
    file->header.body_size = 15000;
    file->header.cap_height = 10000;
    file->header.x_height = 7000;
    file->header.base_distance = 3750;
    file->word64_read = scal_stem_width_read;
    file->word64_write = scal_stem_width_write;
    file->word64_user = file;
    return file;
}

void rws_fogl_set_heights(RwsBlockFile* file)
{
    if (!file || !file->fogl)
        return;
    RwsFoglList& l = file->fogl->list[1];
    if (rws_fogl_list_grow(&l, 4) != 0)
        return;
    const RwsHeaderValues& h = file->header;
    // Narrowed to 16 bits, the width of a list entry. The default header gives 10000, 7000, 0 and
    // -3750.
    int16_t v[4] = {static_cast<int16_t>(h.cap_height), static_cast<int16_t>(h.x_height), 0,
                    static_cast<int16_t>(-h.base_distance)};
    for (int i = 0; i < 4; ++i) {
        l.values[i] = v[i];
        l.tolerances[i] = 0;
    }
    // The count is raised and never lowered, so entries behind the four heights are kept.
    if (l.count < 4)
        l.count = 4;
}

int rws_block_open_mode(int mode, const char* path, RwsBlockFile* file)
{
    if (!file)
        return BLK_CANNOT_OPEN;
    if (!path || !*path)
        return BLK_EMPTY_PATH;
    if (mode == BLK_ACCESS_WRITE || mode == BLK_ACCESS_READ_ONLY) {
        if (!regular_file_exists(path))
            return BLK_NO_FILE;
        if (::access(path, R_OK) != 0)
            return BLK_NOT_READABLE;
        if (mode == BLK_ACCESS_WRITE && ::access(path, W_OK) != 0)
            return BLK_NOT_WRITABLE;
    } else if (mode == BLK_ACCESS_CREATED) {
        struct stat st;
        // lstat does not follow links, so even a link that leads nowhere counts as existing and
        // creation is refused.
        if (::lstat(path, &st) == 0)
            return BLK_EXISTS;
    } else {
        return BLK_CANNOT_OPEN;
    }
    std::FILE* f = nullptr;
    if (mode == BLK_ACCESS_CREATED) {
        // O_EXCL makes the creation fail if the path has appeared since the lstat above, so an
        // existing file is not truncated.
        int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            f = ::fdopen(fd, "w+b");
            if (!f)
                ::close(fd);
        }
    } else {
        f = std::fopen(path, mode == BLK_ACCESS_READ_ONLY ? "rb" : "r+b");
    }
    if (!f)
        return BLK_CANNOT_OPEN;
    // The stream is stored at once. From here on a failing step simply returns, and the caller's
    // rws_block_file_close closes it, as rwsiic does.
    file->file = f;
    size_t n = std::strlen(path);
    file->path = static_cast<char*>(zaqmalloc(n + 1));
    if (!file->path)
        return BLK_NO_MEMORY;
    std::memcpy(file->path, path, n + 1);
    file->memory_mode = 0;
    file->access = static_cast<uint32_t>(mode);
    uint16_t word = 257;
    if (mode != BLK_ACCESS_CREATED) {
        uint8_t b[2];
        // Bytes 2 and 3 hold the byte order word. They are compared one by one, since no order has
        // been chosen yet. A new file has nothing to read and is little-endian.
        int st = read_at(f, 2, b, 2);
        if (st)
            return st;
        word = b[0] == 1 && b[1] == 1 ? 257 : 0;
    }
    rws_block_set_byte_order(word, &file->table);
    return 0;
}

int rws_block_open(RwsBlockFile* file, int mode, uint32_t memory_size, const char* path)
{
    if (!file)
        return BLK_CANNOT_OPEN;
    int st = rws_block_open_mode(mode, path, file);
    if (st)
        return st;
    RwsBlockTable* t = &file->table;
    t->num_chars = 0;
    if (fseeko(file->file, 0, SEEK_END) != 0)
        return BLK_SEEK;
    const uint64_t file_size = static_cast<uint64_t>(ftello(file->file));
    if (file_size < 16)
        return BLK_BAD_DIRECTORY;

    // Header and directory.
    uint8_t head[16];
    if ((st = read_at(file->file, 0, head, 16)))
        return st;
    uint32_t dir_len = rd32(t, head + 12);
    // Checked against the file size before the length is used to allocate. The subtraction cannot
    // go below zero, because files under 16 bytes were refused above.
    if (dir_len > file_size - 16)
        return BLK_BAD_DIRECTORY;
    const uint64_t dir_end = 16 + static_cast<uint64_t>(dir_len);
    std::vector<uint8_t> dir(static_cast<size_t>(dir_end));
    if ((st = read_at(file->file, 0, dir.data(), dir.size())))
        return st;
    // Unknown tags are skipped and an incomplete entry at the end is ignored. If a tag occurs
    // twice, the later entry wins.
    for (uint32_t i = 0; i + 12 <= dir_len; i += 12) {
        const uint8_t* e = dir.data() + 16 + i;
        for (int k = 0; k < 8; ++k) {
            if (std::memcmp(e, kTags[k], 4) == 0) {
                desc_at(t, k)->offset = rd32(t, e + 4);
                desc_at(t, k)->length = rd32(t, e + 8);
            }
        }
    }
    for (int k = 0; k < 8; ++k) {
        const RwsBlockDesc* d = desc_at(t, k);
        // All blocks are checked against the file before a buffer is sized from their lengths. A
        // block that is not empty may not overlap the header and directory.
        if (block_end(d) > file_size)
            return BLK_BAD_DIRECTORY;
        if (d->length > 0 && d->offset < dir_end)
            return BLK_BAD_DIRECTORY;
    }
    // FDBL, FOHD, VXDR and VXDT are required, while SCAL, FINF, FORT and FOGL may be missing. VXDR
    // and VXDT may be empty but need a real offset, since characters can be added later.
    if (t->fdbl.offset < dir_end || t->fdbl.length < kBlockFdblBytes ||
        t->fohd.offset < dir_end || t->fohd.length < kBlockFohdBytes ||
        t->vxdr.offset < dir_end || t->vxdt.offset < dir_end)
        return BLK_BAD_DIRECTORY;
    if ((st = alloc_block(&t->dir, kBlockHeaderBytes)))
        return st;
    // Only the first 12 bytes are taken over. The directory length is rewritten for the eight
    // known blocks, whatever number of entries the file had.
    std::memcpy(t->dir.buffer, head, 12);
    t->dir.length = kBlockHeaderBytes;
    t->used_end = rd32(t, head + 8);
    uint64_t last_end = 0;
    for (int k = 0; k < 8; ++k)
        last_end = std::max(last_end, block_end(desc_at(t, k)));
    // The stored end is brought between the last block's end and the file size. With blocks ending
    // at 500 in a file of 600 bytes, a stored 900 becomes 600 and a stored 300 becomes 500.
    if (t->used_end < last_end || t->used_end > file_size)
        t->used_end = static_cast<uint32_t>(std::max(last_end, std::min<uint64_t>(t->used_end, file_size)));
    build_directory(t);

    // The blocks apart from VXDT.
    for (int k = 0; k < 7; ++k) {
        RwsBlockDesc* d = desc_at(t, k);
        if (d->length == 0)
            continue;
        // VXDR gets a spare step, so the first additions need no reallocation. Its length still
        // counts just the bytes read from the file.
        uint64_t cap = static_cast<uint64_t>(d->length) + (d == &t->vxdr ? kBlockVxdrStep : 0);
        if (cap > 0xFFFFFFFFu)
            return BLK_BAD_DIRECTORY;
        if ((st = alloc_block(d, static_cast<uint32_t>(cap))))
            return st;
        if (d == &t->scal)
            scal_defaults(file);
        if ((st = read_at(file->file, d->offset, d->buffer, d->length)))
            return st;
    }
    t->version = rd16(t, t->fdbl.buffer);
    t->char_name_bytes = rd16(t, t->fdbl.buffer + 2);
    t->index_bytes = rd16(t, t->fdbl.buffer + 4);
    t->char_head_bytes = rd16(t, t->fdbl.buffer + 6);
    if (t->char_name_bytes != 2 && t->char_name_bytes != 4)
        return BLK_BAD_NAME_BYTES;
    // A head needs 24 bytes behind the number, because widen_box reads up to there. With 4-byte
    // numbers the least is 28, the size given to new fonts.
    if (t->char_head_bytes < t->char_name_bytes + 24u || t->char_head_bytes > 4096)
        return BLK_BAD_NAME_BYTES;
    t->num_chars = rd32(t, t->fohd.buffer + 128);
    // The count has to fit the VXDR length, which keeps every search inside the buffer.
    if (static_cast<uint64_t>(t->num_chars) * (t->char_name_bytes + 8u) > t->vxdr.length)
        return BLK_BAD_DIRECTORY;
    read_header_values(file);
    // Runs before the FOGL block is decoded, so entries from the file replace these heights and
    // not the other way round.
    rws_fogl_set_heights(file);

    if (mode == BLK_ACCESS_WRITE) {
        stamp_date(file, 86);
        // This has to come while the block buffers are still loaded, because rewrite_file copies
        // them and refuses a non-empty block without one. FORT and FOGL lose theirs further down.
        int check = layout_check(file);
        if (check == 1)
            check = rewrite_file(file, 0);
        if (check != 0)
            return BLK_LAYOUT;
        if (std::fflush(file->file) != 0)
            return BLK_LAYOUT;
    }

    if (t->finf.length > 4) {
        if (rws_finf_resize(&file->finf, RWS_FINF_LAST_KEYWORD))
            return BLK_NO_MEMORY;
        if ((st = rws_finf_decode(t, &file->finf)))
            return st;
    } else {
        t->finf.length = 0;
    }
    if (t->fort.length < 4)
        t->fort.length = 0;
    if (t->fogl.length < 4)
        t->fogl.length = 0;
    if ((st = decode_reference_block(t, t->fort, &file->fogl->list[0], false)))
        return st;
    if ((st = decode_reference_block(t, t->fogl, &file->fogl->list[1], true)))
        return st;
    // The lists now hold the values, and save_file encodes them anew. The file's own entries for
    // these blocks survive until then, since write_fohd_and_directory enters just VXDR and VXDT.
    free_block(&t->fort);
    free_block(&t->fogl);
    t->fort.length = 0;
    t->fogl.length = 0;

    // Memory mode needs a buffer that holds all character data. When memory_size is too small or
    // the allocation fails, the font opens in file mode with status 0, so the caller has to look
    // at memory_mode to know.
    if (memory_size > 0 && memory_size >= t->vxdt.length) {
        t->vxdt.buffer = static_cast<uint8_t*>(zaqmalloc(memory_size));
        if (t->vxdt.buffer) {
            t->vxdt.capacity = memory_size;
            if ((st = read_at(file->file, t->vxdt.offset, t->vxdt.buffer, t->vxdt.length))) {
                free_block(&t->vxdt);
                return st;
            }
            file->memory_mode = 1;
        }
    }
    return 0;
}

int rws_block_create(RwsBlockFile* file, const char* path, uint32_t memory_size)
{
    if (!file)
        return BLK_CANNOT_OPEN;
    int st = rws_block_open_mode(BLK_ACCESS_CREATED, path, file);
    if (st)
        return st;
    RwsBlockTable* t = &file->table;
    // Offset and length of each block in tag order, one behind the other: 112 + 8 = 120, 120 + 132
    // = 252, 252 + 16 = 268. FOGL's 16 bytes are the four heights, and VXDR's 12 bytes are room
    // for one entry.
    const uint32_t layout[8][2] = {{112, 8},  {120, 132}, {252, 16}, {268, 0},
                                   {268, 0},  {268, 16},  {284, 12}, {296, 0}};
    for (int k = 0; k < 8; ++k) {
        desc_at(t, k)->offset = layout[k][0];
        desc_at(t, k)->length = layout[k][1];
    }
    t->used_end = 296;
    t->num_chars = 0;
    if ((st = alloc_block(&t->dir, kBlockHeaderBytes)) || (st = alloc_block(&t->fdbl, 8)) ||
        (st = alloc_block(&t->fohd, kBlockFohdBytes)) ||
        (st = alloc_block(&t->scal, kBlockScalBytes)) ||
        (st = alloc_block(&t->vxdr, 12 + kBlockVxdrStep)))
        return st;
    t->dir.length = kBlockHeaderBytes;
    std::memcpy(t->dir.buffer, "II", 2);
    t->put16(257, t->dir.buffer + 2);
    scal_defaults(file);
    // An allocation that fails here is no error; the font then works in file mode.
    if (memory_size > 0) {
        t->vxdt.buffer = static_cast<uint8_t*>(zaqmalloc(memory_size));
        if (t->vxdt.buffer) {
            t->vxdt.capacity = memory_size;
            file->memory_mode = 1;
        }
    }
    // The first 80 bytes of FOHD are filled with blanks, and the creation date follows them.
    std::memset(t->fohd.buffer, ' ', 80);
    stamp_date(file, 80);
    rws_fogl_set_heights(file);
    t->version = 259;
    t->char_name_bytes = 4;
    t->index_bytes = 2;
    t->char_head_bytes = 28;
    // FDBL is filled from the fields just set, in the order in which rws_block_open reads them:
    // version, number size, index size, head size.
    uint8_t* p = t->put16(t->version, t->fdbl.buffer);
    p = t->put16(t->char_name_bytes, p);
    p = t->put16(t->index_bytes, p);
    t->put16(t->char_head_bytes, p);
    build_directory(t);
    // Nothing has been written up to here. The save encodes the lists and writes the whole file,
    // so the fields and blocks above have to be complete first.
    st = rws_block_save(file);
    // The file keeps 12 bytes for the first entry, but the record counts no entries yet. Storing a
    // character raises the length again.
    t->vxdr.length = 0;
    return st;
}

int rws_block_save(RwsBlockFile* file) { return save_file(file, 0); }

int blockfile_detail::save_file(RwsBlockFile* file, uint32_t reserve)
{
    if (!file)
        return BLK_CANNOT_OPEN;
    if (file->access == BLK_ACCESS_READ_ONLY)
        return BLK_READ_ONLY;
    RwsBlockTable* t = &file->table;
    stamp_date(file, 86);
    put_header_values(file);
    // The block lengths as the file holds them, for a save that fails.
    const RwsBlockDesc kept[3] = {t->finf, t->fort, t->fogl};
    // The three variable blocks are encoded from their records first, since rewrite_file needs
    // their lengths for the layout and their buffers for the contents. The first error skips the
    // remaining steps.
    int st = rws_finf_encode(&file->finf, t);
    if (!st)
        st = encode_reference_block(t, &t->fort, file->fogl->list[0]);
    if (!st)
        st = encode_reference_block(t, &t->fogl, file->fogl->list[1]);
    if (!st)
        st = rewrite_file(file, reserve);
    // The buffers served this one save and go in either case. Lengths without buffers remain, and
    // rewrite_file refuses those, so a later rewrite has to come through this function and encode
    // again.
    free_block(&t->finf);
    free_block(&t->fort);
    free_block(&t->fogl);
    if (st) {
        RwsBlockDesc* now[3] = {&t->finf, &t->fort, &t->fogl};
        for (int i = 0; i < 3; ++i) {
            now[i]->offset = kept[i].offset;
            now[i]->length = kept[i].length;
        }
    }
    return st;
}

void rws_block_file_clear(RwsBlockFile* file)
{
    if (!file)
        return;
    free_and_null(&file->path);
    RwsBlockTable* t = &file->table;
    free_block(&t->dir);
    // Blocks include the character data, which the read parts may point into. Those pointers are
    // only reset below and not followed.
    for (int k = 0; k < 8; ++k)
        free_block(desc_at(t, k));
    for (int i = 0; i < 4; ++i) {
        if (t->read.capacity[i] > 0) // parts of memory mode point into the data
            free_and_null(&t->read.part[i]);
        t->read.part[i] = nullptr;
        t->read.capacity[i] = 0;
        t->read.length[i] = 0;
        free_and_null(&t->write.part[i]);
        t->write.capacity[i] = 0;
        t->write.length[i] = 0;
    }
    rws_iichar_free_contents(&file->scratch);
    rws_finf_free(&file->finf);
    // Frees what the lists hold but not the fogl record itself, which rwsiic releases after
    // closing.
    if (file->fogl)
        rws_fogl_free_contents(file->fogl);
}

void rws_block_file_close(RwsBlockFile* file)
{
    if (!file)
        return;
    if (file->file)
        std::fclose(file->file);
    // Cleared at once, so closing a record twice does not close the stream twice.
    file->file = nullptr;
    rws_block_file_clear(file);
}

int rws_block_file_remove(RwsBlockFile* file)
{
    if (!file)
        return BLK_CANNOT_OPEN;
    // A refused call leaves the stream open and the record whole, so the caller still has to close
    // it, as rwsiic does for code 7.
    if (file->access == BLK_ACCESS_READ_ONLY)
        return BLK_READ_ONLY;
    if (file->file)
        std::fclose(file->file);
    // The stream is closed before the file is removed by path, and the path is freed only
    // afterwards.
    file->file = nullptr;
    if (file->path)
        std::remove(file->path);
    rws_block_file_clear(file);
    return 0;
}

void rwsiic(int code, RwsBlockFile** file, const char* path, uint32_t memory_size,
            int32_t* status)
{
    int32_t dummy = 0;
    if (!status)
        status = &dummy;
    if (!file)
        return;
    // The fogl record is freed after the close, which still needs it to release the lists, and the
    // font record goes last. The caller's pointer becomes null, so the same variable can be used
    // to open again.
    auto drop = [&]() {
        rws_block_file_close(*file);
        if ((*file)->fogl)
            std::free((*file)->fogl);
        free_and_null(file);
    };
    switch (code) {
    // Code 2 creates; 1 and 4 open, with the code itself as access mode. If that fails the
    // half-built record is dropped, so the caller holds either an open font or null.
    case 1:
    case 2:
    case 4:
        if (*file) {
            *status = BLK_CANNOT_OPEN; // an open record is never opened again
            return;
        }
        *file = rws_block_file_new();
        if (!*file) {
            *status = BLK_NO_MEMORY;
            return;
        }
        *status = code == 2 ? rws_block_create(*file, path, memory_size)
                            : rws_block_open(*file, code, memory_size, path);
        if (*status != 0)
            drop();
        return;
    case 3:
        // Without an open font the status is left as it was, so the caller should set it before
        // the call.
        if (*file)
            *status = rws_block_save(*file);
        return;
    case 6:
        if (*file)
            drop();
        *status = 0;
        return;
    case 7:
        if (*file) {
            // A read-only font is not removed. It is just closed, and the record is released
            // either way with status 0.
            if (rws_block_file_remove(*file) != 0)
                rws_block_file_close(*file);
            drop();
        }
        *status = 0;
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------

namespace blockfile_detail {

BlockContext& block_context()
{
    // One context for the whole process, built at the first call. Changes to it affect all open
    // fonts.
    static BlockContext ctx;
    return ctx;
}

void block_context_reset() { block_context() = BlockContext(); }

void enter_block(RwsBlockTable* t, const RwsBlockDesc* d)
{
    if (!t->dir.buffer || d->dir_pos < BLK_POS_FDBL)
        return;
    // Touches a single entry of the directory in memory; the tag stays, and nothing reaches the
    // file until the directory is written.
    t->put32(d->offset, t->dir.buffer + d->dir_pos);
    t->put32(d->length, t->dir.buffer + d->dir_pos + 4);
}

void put_header_values(RwsBlockFile* file)
{
    RwsBlockTable* t = &file->table;
    if (!t->fohd.buffer || t->fohd.capacity < kBlockFohdBytes)
        return;
    const RwsHeaderValues& h = file->header;
    // Four 32-bit values lead from 92 to 108, two 16-bit ones to 112 and the box to 128, where the
    // character count ends the block. rws_block_open reads the count from there.
    uint8_t* p = t->fohd.buffer + 92;
    p = t->put32(static_cast<uint32_t>(h.body_size), p);
    p = t->put32(static_cast<uint32_t>(h.cap_height), p);
    p = t->put32(static_cast<uint32_t>(h.x_height), p);
    p = t->put32(static_cast<uint32_t>(h.base_distance), p);
    p = t->put16(static_cast<uint16_t>(h.italic_angle), p);
    p = t->put16(static_cast<uint16_t>(h.angle2), p);
    p = t->put32(static_cast<uint32_t>(h.min_x), p);
    p = t->put32(static_cast<uint32_t>(h.max_x), p);
    p = t->put32(static_cast<uint32_t>(h.min_y), p);
    p = t->put32(static_cast<uint32_t>(h.max_y), p);
    t->put32(t->num_chars, p);
}

int write_fohd_and_directory(RwsBlockFile* file)
{
    RwsBlockTable* t = &file->table;
    put_header_values(file);
    // Only the character blocks change between saves: the entries of the
    // other blocks stay as the file holds them.
    enter_block(t, &t->vxdr);
    enter_block(t, &t->vxdt);
    t->put32(t->used_end, t->dir.buffer + 8);
    // FOHD with the count goes out before the directory, and the flush makes sure that a delayed
    // write error is reported here and not at some later call.
    int st = rws_block_desc_write(&t->fohd, file->file);
    if (!st)
        st = write_at(file->file, 0, t->dir.buffer, kBlockHeaderBytes);
    if (!st && std::fflush(file->file) != 0)
        st = BLK_WRITE_ERROR;
    return st;
}

int rewrite_file(RwsBlockFile* file, uint32_t reserve)
{
    RwsBlockTable* t = &file->table;
    if (!file->path || !t->dir.buffer)
        return BLK_WRITE_ERROR;
    if (!file->file)
        return BLK_CANNOT_OPEN;
    const uint32_t es = t->char_name_bytes + 8u;
    const uint64_t vxdr_bytes = static_cast<uint64_t>(t->num_chars) * es;
    // The directory has to cover all counted characters, because the offsets are adjusted below
    // entry by entry.
    if (t->vxdr.length < vxdr_bytes || (t->vxdr.length > 0 && !t->vxdr.buffer))
        return BLK_WRITE_ERROR;
    // Unused bytes in front of the first record are dropped. With records at 40 and 100 in 160
    // bytes the gap is 40, the new offsets are 0 and 60, and 120 bytes remain. Without characters
    // the gap is 0.
    uint32_t gap = std::min(lowest_record_offset(t), t->vxdt.length);

    // The new layout: the blocks one behind the other from 112.
    RwsBlockTable nt = *t;
    uint64_t pos = kBlockHeaderBytes;
    for (int k = 0; k < 7; ++k) {
        RwsBlockDesc* d = desc_at(&nt, k);
        // May be cut to 32 bits for the moment. pos only grows, so the single check at the end
        // covers the earlier offsets too.
        d->offset = static_cast<uint32_t>(pos);
        pos += d->length;
    }
    // The reserve lies between VXDR and VXDT and belongs to no block length. SaveIIChar finds it
    // by comparing the end of the directory with the start of the data.
    pos += reserve;
    nt.vxdt.offset = static_cast<uint32_t>(pos);
    nt.vxdt.length = t->vxdt.length - gap;
    pos += nt.vxdt.length;
    if (pos > 0xFFFFFFFFu)
        return BLK_WRITE_ERROR;
    nt.used_end = static_cast<uint32_t>(pos);
    std::vector<uint8_t> dir(t->dir.buffer, t->dir.buffer + kBlockHeaderBytes);
    nt.dir.buffer = dir.data();
    build_directory(&nt);
    // The offsets are changed in a copy, since the directory in memory has to keep matching the
    // old file if writing fails.
    std::vector<uint8_t> vxdr(t->vxdr.buffer, t->vxdr.buffer + t->vxdr.length);
    for (uint32_t i = 0; i < t->num_chars && gap > 0; ++i) {
        uint8_t* off = vxdr.data() + static_cast<size_t>(i) * es + t->char_name_bytes;
        uint32_t o = rd32(t, off);
        t->put32(o >= gap ? o - gap : o, off);
    }
    for (int k = 0; k < 7; ++k) {
        const RwsBlockDesc* d = desc_at(t, k);
        // Tested for all seven blocks before the new file is begun, so a missing buffer does not
        // cost a half-written one.
        if (d->length > 0 && (!d->buffer || d->capacity < d->length))
            return BLK_WRITE_ERROR;
    }

    // The font's write-beside routine: a file created exclusively beside the
    // font, renamed over it when complete; the stream then follows the new file.
    std::FILE* old = file->file;
    SeqUnitSlot slot;
    slot.stream = old;
    slot.path = file->path;
    slot.writable = true;
    int st = seqfile_detail::rewrite_beside(&slot, [&](std::FILE* out) -> int {
        // The order of the writes has to match the layout computed above: header, seven blocks,
        // reserve, character data. There are no seeks, so one wrong length would shift everything
        // behind it.
        int s = rws_fwrite_all(dir.data(), kBlockHeaderBytes, out);
        for (int k = 0; k < 7 && !s; ++k) {
            const RwsBlockDesc* d = desc_at(t, k);
            s = rws_fwrite_all(d == &t->vxdr ? vxdr.data() : d->buffer, d->length, out);
        }
        if (!s && reserve > 0) {
            std::vector<uint8_t> zeros(reserve, 0);
            s = rws_fwrite_all(zeros.data(), reserve, out);
        }
        if (s)
            return s;
        if (file->memory_mode)
            return rws_fwrite_all(t->vxdt.buffer + gap, nt.vxdt.length, out);
        // The character data come from the old file, in chunks.
        uint64_t from = static_cast<uint64_t>(t->vxdt.offset) + gap;
        uint64_t left = nt.vxdt.length;
        // The extra byte keeps the buffer from being empty when there are no data. Longer data
        // pass through in pieces of about 1 MiB, so a large font need not fit into memory.
        std::vector<uint8_t> chunk(static_cast<size_t>(std::min<uint64_t>(left, 1 << 20)) + 1);
        while (left > 0) {
            uint64_t n = std::min<uint64_t>(left, chunk.size());
            if ((s = read_at(old, from, chunk.data(), n)))
                return s;
            if ((s = rws_fwrite_all(chunk.data(), n, out)))
                return s;
            from += n;
            left -= n;
        }
        return 0;
    });
    if (slot.stream != old || st == 0)
        file->file = slot.stream; // the old stream was closed and the new file opened
    // On failure the offsets, lengths and directory in memory are still the old ones.
    if (st != 0)
        return st;
    // The new file stands: the record follows it.
    for (int k = 0; k < 8; ++k) {
        desc_at(t, k)->offset = desc_at(&nt, k)->offset;
        desc_at(t, k)->length = desc_at(&nt, k)->length;
    }
    t->used_end = nt.used_end;
    std::memcpy(t->dir.buffer, dir.data(), kBlockHeaderBytes);
    if (t->vxdr.length > 0)
        std::memcpy(t->vxdr.buffer, vxdr.data(), t->vxdr.length);
    // The ranges overlap, so memmove is needed. The length was replaced in the loop above and is
    // already the one without the gap.
    if (file->memory_mode && gap > 0 && t->vxdt.buffer)
        std::memmove(t->vxdt.buffer, t->vxdt.buffer + gap, t->vxdt.length);
    if (file->memory_mode) {
        // The data under these pointers may have moved. A character has to be loaded again before
        // its parts are used.
        for (int i = 0; i < 4; ++i) {
            t->read.part[i] = nullptr;
            t->read.length[i] = 0;
        }
    }
    // The new file can be in place while no stream is open on it, so this is reported separately.
    return file->file ? 0 : BLK_CANNOT_OPEN;
}

} // namespace blockfile_detail
