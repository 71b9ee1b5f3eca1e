// Character blocks as repository sources: serialising glyph ranges and index
// lists into blocks of character records, inserting a block as a new source,
// reading block glyphs, the empty record, and the translation of a block's
// numbers between character numbers and the SIDs of glyph names.
#include "truetype/ugl/ugl_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

using namespace ugl_detail;

namespace {

// Packs glyphs into one contiguous run of variable-length records and turns such a run back into
// glyphs that are looked up by number. A source owns its bytes and an index that is built on the
// first lookup, so numbers in the bytes have to be rewritten before that. Insertion hands the
// source to a font reference, and a new glyph keeps its record's number, through which later reads
// find the data. Block sources hold character numbers there and UFS sources hold SIDs. The number
// sits at byte 8, so changing it leaves the record's length alone.
constexpr size_t kNumberOffset = 8;

void store_i32(uint8_t* p, int32_t v)
{
    // Records follow one another in a byte run, so p need not be aligned for an int32_t; memcpy
    // copes with that and stores the host's byte order.
    std::memcpy(p, &v, sizeof v);
}

void drop_index(UGLBlockSource* s)
{
    // free accepts null, so this also works without an index or when just one of the two arrays
    // was allocated. Clearing indexBuilt lets the next lookup try again.
    std::free(s->index);
    std::free(s->indexNumbers);
    s->index = nullptr;
    s->indexNumbers = nullptr;
    s->indexCount = 0;
    s->indexBuilt = 0;
}

// The records' offsets, sorted by number and then by position, so that a
// number finds its first record by binary search. Records after the first
// bad one are not indexed (a walk ends there).
bool build_index(UGLBlockSource* s)
{
    // An empty block counts as indexed although both arrays are null.
    if (s->indexBuilt)
        return s->index != nullptr || s->indexCount == 0;
    std::vector<uint64_t> offsets;
    std::vector<int32_t> numbers;
    block_walk(s->data, s->size, [&](uint64_t offset, uint64_t, int32_t number) {
        offsets.push_back(offset);
        numbers.push_back(number);
        return true;
    });
    // Positions are sorted instead of the pairs, and the stable sort keeps equal numbers in block
    // order. Numbers 5, 3, 5 give the order 1, 0, 2, so indexNumbers becomes 3, 5, 5 and a search
    // for 5 lands on the record at position 0.
    std::vector<uint32_t> order(offsets.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return numbers[a] < numbers[b]; });
    s->indexBuilt = 1;
    s->indexCount = static_cast<uint32_t>(order.size());
    if (order.empty())
        return true;
    s->index = static_cast<uint64_t*>(std::malloc(order.size() * sizeof(uint64_t)));
    s->indexNumbers = static_cast<int32_t*>(std::malloc(order.size() * sizeof(int32_t)));
    if (!s->index || !s->indexNumbers) {
        drop_index(s);
        return false;
    }
    for (size_t k = 0; k < order.size(); ++k) {
        s->index[k] = offsets[order[k]];
        s->indexNumbers[k] = numbers[order[k]];
    }
    return true;
}

}  // namespace

// Gives the byte offset of the first record with this number. On a miss *offset is not written, so
// callers have to test the result first.
bool ugl_detail::block_find(UGLBlockSource* source, int32_t number, uint64_t* offset)
{
    if (!source || !source->data || number < 0)
        return false;
    if (build_index(source)) {
        const int32_t* begin = source->indexNumbers;
        const int32_t* end = begin + source->indexCount;
        // lower_bound stops at the first of several equal numbers. With an empty index begin
        // equals end and the search simply fails.
        const int32_t* it = std::lower_bound(begin, end, number);
        if (it == end || *it != number)
            return false;
        *offset = source->index[it - source->indexNumbers];
        return true;
    }
    // Without memory for the index: a walk.
    int32_t key = number;
    // The call moves block forward to the record it found, so the distance from data is the
    // offset.
    const void* block = source->data;
    size_t left = static_cast<size_t>(source->size);
    if (rwb_blocks_find(1, &key, &block, &left) != 0 || !block)
        return false;
    *offset = static_cast<uint64_t>(static_cast<const uint8_t*>(block) - source->data);
    return true;
}

// ---- Block sources ----

int uglBlockNew(UGLBlockSource** out, const void* bytes, uint64_t size, int32_t copy)
{
    if (!out)
        return 1;
    *out = nullptr;
    // With copy == 0 the source takes over bytes, which therefore must come from malloc: they
    // become s->data, or are freed here if the source cannot be allocated. The caller must not
    // free them after such a failure.
    auto* s = static_cast<UGLBlockSource*>(std::calloc(1, sizeof(UGLBlockSource)));
    if (!s) {
        if (!copy)
            std::free(const_cast<void*>(bytes));
        return 1;
    }
    // Null or empty input still gives a valid source, with null data and size 0. A taken-over
    // buffer of size 0 is freed at once, since nothing would refer to it later.
    if (bytes && size > 0) {
        if (copy) {
            // The SIZE_MAX test matters where size_t is narrower than 64 bits; there malloc would
            // get a truncated size.
            if (size > SIZE_MAX || !(s->data = static_cast<uint8_t*>(std::malloc(size)))) {
                std::free(s);
                return 1;
            }
            std::memcpy(s->data, bytes, size);
        } else {
            s->data = static_cast<uint8_t*>(const_cast<void*>(bytes));
        }
        s->size = size;
    } else if (!copy) {
        std::free(const_cast<void*>(bytes));
    }
    *out = s;
    return 0;
}

// Frees the bytes whether they were copied or taken over, and nulls the caller's pointer so that a
// second call does nothing. A source that was inserted belongs to its font reference and must not
// be freed through another pointer.
void uglBlockFree(UGLBlockSource** source)
{
    if (!source || !*source)
        return;
    drop_index(*source);
    std::free((*source)->data);
    std::free(*source);
    *source = nullptr;
}

const uint8_t* uglBlockData(const UGLBlockSource* source) { return source ? source->data : nullptr; }
uint64_t uglBlockSize(const UGLBlockSource* source) { return source ? source->size : 0; }

// A walk that reports an error counts as 0 records, whereas build_index and uglRwbBlockInsert keep
// the records seen up to that point.
uint32_t uglBlockCount(const UGLBlockSource* source)
{
    if (!source)
        return 0;
    uint32_t count = 0;
    if (block_walk(source->data, source->size, [&](uint64_t, uint64_t, int32_t) {
            ++count;
            return true;
        }) != 0)
        return 0;
    return count;
}

int32_t uglBlockNumberAt(const UGLBlockSource* source, int32_t index)
{
    if (!source || index < 0)
        return -1;
    return rwb_blocks_number_at(index, source->data, static_cast<size_t>(source->size));
}

// The index stores byte offsets, not record positions. It therefore only settles whether the
// number exists, and a second search over the bytes yields the position.
int32_t uglBlockIndexOf(UGLBlockSource* source, int32_t number)
{
    uint64_t offset = 0;
    if (!block_find(source, number, &offset))
        return -1;
    return rwb_blocks_index_of(number, source->data, static_cast<size_t>(source->size));
}

// The uglUfs accessors work on the same source type; the number field is simply read as a SID.
void uglUfsFree(UGLBlockSource** source) { uglBlockFree(source); }
const uint8_t* uglUfsData(const UGLBlockSource* source) { return uglBlockData(source); }
uint64_t uglUfsSize(const UGLBlockSource* source) { return uglBlockSize(source); }
uint32_t uglUfsCount(const UGLBlockSource* source) { return uglBlockCount(source); }
int32_t uglUfsSidAt(const UGLBlockSource* source, int32_t index) { return uglBlockNumberAt(source, index); }
int32_t uglUfsIndexOf(UGLBlockSource* source, int32_t sid) { return uglBlockIndexOf(source, sid); }

// ---- Serialising glyphs ----

int uglRwbBlockWrite(UGL* pugl, uint32_t count, const uint32_t* indices, uint32_t flags, uint8_t* output,
                     uint64_t* size)
{
    if (!size)
        return 1;
    // *size is the capacity on entry and the bytes used on return, so it has to be read before it
    // is cleared. With a null output the call only measures. After any error *size stays 0, even
    // if some records were already written.
    const uint64_t room = output ? *size : UINT64_MAX;
    *size = 0;
    if (!pugl)
        return 1;
    // Without an index list count is ignored and the whole repository is written.
    const uint32_t n = indices ? count : pugl->glyphCount;
    uint64_t total = 0;
    for (uint32_t k = 0; k < n; ++k) {
        const int32_t index = static_cast<int32_t>(indices ? indices[k] : k);
        RwsChar* rec = nullptr;
        int32_t st = 0;
        if (!uglRwsGlyphRecord(pugl, nullptr, index, &rec, &st))
            return st ? st : 1;
        // length goes in as the room left after the earlier records and comes back as the size of
        // this one. With a capacity of 500 and 180 bytes used, the next record is offered 320.
        size_t length = output ? static_cast<size_t>(std::min<uint64_t>(room - total, SIZE_MAX)) : 0;
        st = rwb_to_block(rec, (flags & UGL_BLOCK_NO_HINTS) ? 0 : 1, output ? output + total : nullptr, &length);
        // Released before the status is tested, so that a failed conversion does not leak the
        // record.
        uglRwsGlyphRecordFree(pugl, index, &rec);
        if (st)
            return st;
        total += length;
    }
    *size = total;
    return 0;
}

// Runs the writer twice, first to measure and then to fill a buffer of exactly that size, so the
// glyphs must not change in between. An empty selection succeeds with *out left null, which
// callers have to allow for.
int uglRwbBlockAlloc(UGL* pugl, uint32_t count, const uint32_t* indices, uint32_t flags, UGLBlockSource** out)
{
    if (!out)
        return 1;
    *out = nullptr;
    uint64_t size = 0;
    int st = uglRwbBlockWrite(pugl, count, indices, flags, nullptr, &size);
    if (st)
        return st;
    if (size == 0)
        return 0;
    if (size > SIZE_MAX)
        return 1;
    auto* bytes = static_cast<uint8_t*>(std::malloc(size));
    if (!bytes)
        return 1;
    uint64_t written = size;
    st = uglRwbBlockWrite(pugl, count, indices, flags, bytes, &written);
    if (st) {
        std::free(bytes);
        return st;
    }
    // The buffer now belongs to uglBlockNew, also if that fails, so it is not freed here.
    return uglBlockNew(out, bytes, written, 0);
}

// Does not turn names into SIDs by itself; uglRangeToNamedBlock does that around the
// serialisation.
int uglUfsAlloc(UGL* pugl, uint32_t count, const uint32_t* indices, uint32_t flags, UGLBlockSource** out)
{
    return uglRwbBlockAlloc(pugl, count, indices, flags, out);
}

int uglRangeToBlock(UGL* pugl, int32_t first, int32_t last, uint32_t flags, UGLBlockSource** out)
{
    if (out)
        *out = nullptr;
    if (!pugl || !out)
        return 1;
    // Both ends are inclusive. As unsigned, a last of -1 becomes the largest value and is clamped
    // to the final glyph: with 10 glyphs, 4 and -1 select 4 to 9, six glyphs. A negative first
    // lies past the end and selects nothing.
    uint32_t f = static_cast<uint32_t>(first), l = static_cast<uint32_t>(last);
    const uint32_t n = uglClampRange(pugl->glyphCount, &f, &l);
    if (n == 0)
        return 0;
    auto* indices = static_cast<uint32_t*>(std::malloc(n * sizeof(uint32_t)));
    if (!indices)
        return 1;
    for (uint32_t k = 0; k < n; ++k)
        indices[k] = f + k;
    const int st = uglRwbBlockAlloc(pugl, n, indices, flags, out);
    std::free(indices);
    return st;
}

int uglRangeToNamedBlock(UGL* pugl, int32_t first, int32_t last, uint32_t flags, UGLBlockSource** out)
{
    // Lends the glyphs' number fields to the SIDs while the block is made. Values set there
    // earlier are lost, because the range ends up with -1 throughout, also after an error.
    uglRangeNamesToNumbers(pugl, first, last);
    int st = uglRangeToBlock(pugl, first, last, flags, out);
    // Every record carries its glyph's name SID, also where the name has the
    // form "ZAQ<number>" (which would give that number as the key).
    if (st == 0 && out && *out) {
        uint32_t f = static_cast<uint32_t>(first), l = static_cast<uint32_t>(last);
        uglClampRange(pugl->glyphCount, &f, &l);
        uint32_t k = 0;
        // The block has one record per glyph in range order, so record k belongs to glyph f + k.
        // The source is fresh and has no index yet that could hold the old numbers. For the range
        // 4 to 9 the walk stops when k reaches 6.
        block_walk((*out)->data, (*out)->size, [&](uint64_t offset, uint64_t, int32_t) {
            store_i32((*out)->data + offset + kNumberOffset, pugl->glyphs[f + k].number);
            return ++k <= l - f;
        });
    }
    uglRangeClearNumbers(pugl, first, last);
    return st;
}

// ---- Inserting blocks ----

int uglRwbBlockInsert(UGL* pugl, uint32_t position, void* bytes, uint64_t size, int32_t copy)
{
    // With copy == 0 the bytes belong to this function from the start, so they are freed here too.
    if (!pugl) {
        if (!copy)
            std::free(bytes);
        return 1;
    }
    UGLBlockSource* source = nullptr;
    if (uglBlockNew(&source, bytes, size, copy))
        return 1;
    // The records up to the first that fails its check become glyphs.
    std::vector<int32_t> numbers;
    block_walk(source->data, source->size, [&](uint64_t, uint64_t, int32_t number) {
        numbers.push_back(number);
        return true;
    });
    // A block without usable records is dropped and reported as success, with no font reference
    // added. uglUfsFontInsert recognises this case by the unchanged fontCount.
    if (numbers.empty() || numbers.size() >= 0x7fffffffu) {
        uglBlockFree(&source);
        return 0;
    }
    if (uglAddFontRef(pugl, source, UGL_KIND_BLOCK)) {
        uglBlockFree(&source);
        return 1;
    }
    // Fetched after uglAddFontRef, which appends the new entry at the end. From here on the
    // reference owns the source.
    UGLFontRef* ref = &pugl->fonts[pugl->fontCount - 1];
    // uglResizeGlyphs clamps only its own copy of position, and the loop below needs the same
    // value.
    if (position > pugl->glyphCount)
        position = pugl->glyphCount;
    if (uglResizeGlyphs(pugl, position, static_cast<int32_t>(numbers.size()))) {
        // The reference stays (it owns the block) without glyphs.
        return 1;
    }
    for (size_t k = 0; k < numbers.size(); ++k) {
        UGLGlyph& g = pugl->glyphs[position + k];
        // srcIndex holds the record's number, not its position, because reading goes through
        // block_find. Two records with the same number therefore give two glyphs that both read
        // the first one.
        g.srcIndex = numbers[k];
        g.src = ref;
        g.number = -1;
    }
    uglUpdateState(pugl);
    return 0;
}

int uglUfsFontInsert(UGL* pugl, uint32_t position, void* bytes, uint64_t size, int32_t copy)
{
    const uint32_t before = pugl ? pugl->fontCount : 0;
    const int st = uglRwbBlockInsert(pugl, position, bytes, size, copy);
    // Retags the font only if one was really added; otherwise the last entry would be an unrelated
    // font. Under the new kind srcIndex is a SID that names the glyph, so the order state has to
    // be worked out again.
    if (st == 0 && pugl && pugl->fontCount > before) {
        pugl->fonts[pugl->fontCount - 1].kind = UGL_KIND_UFS;
        uglUpdateState(pugl);
    }
    return st;
}

// ---- Reading block glyphs ----

static int read_block_glyph(UGL* pugl, int32_t index, RwsChar* record, uint32_t kind)
{
    UGLGlyph* g = glyph_at(pugl, index);
    // The kind test also guards the cast below: src->font is taken as a UGLBlockSource only for
    // the kind the caller asked for.
    if (!g || !record || uglGlyphKind(g) != kind)
        return 1;
    auto* source = static_cast<UGLBlockSource*>(g->src->font);
    uint64_t offset = 0;
    if (!source || !source->data || g->srcIndex == -1)
        return 1;
    // A number missing from the block gets its own code, distinct from the 1 for unusable
    // arguments.
    if (!block_find(source, g->srcIndex, &offset))
        return RWS_NO_CHAR;
    // This is the space up to the end of the block, an upper limit and not the record's own size.
    size_t length = static_cast<size_t>(source->size - offset);
    return rwb_from_block(record, source->data + offset, &length);
}

int uglRwbBlockRead(UGL* pugl, int32_t index, RwsChar* record)
{
    return read_block_glyph(pugl, index, record, UGL_KIND_BLOCK);
}

int uglUfsReadGlyph(UGL* pugl, int32_t index, RwsChar* record)
{
    return read_block_glyph(pugl, index, record, UGL_KIND_UFS);
}

// Reads the header fields without building a record. Unlike read_block_glyph it reports a number
// missing from the block as 1, and it refuses UFS glyphs.
int uglRwbBlockHeader(UGL* pugl, int32_t index, int32_t* points, int32_t* flags, int32_t* number,
                      int32_t* body, double* advance, double* lsb, double* vadvance, double* tsb)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (uglGlyphKind(g) != UGL_KIND_BLOCK)
        return 1;
    auto* source = static_cast<UGLBlockSource*>(g->src->font);
    uint64_t offset = 0;
    if (!source || !source->data || g->srcIndex == -1 || !block_find(source, g->srcIndex, &offset))
        return 1;
    size_t length = static_cast<size_t>(source->size - offset);
    uint32_t f = 0;
    const int st = rwb_block_header(points, &f, number, body, advance, lsb, vadvance, tsb, nullptr, nullptr,
                                    nullptr, source->data + offset, &length);
    // The flags pass through an unsigned local and reach the caller only on success.
    if (!st && flags)
        *flags = static_cast<int32_t>(f);
    return st;
}

// ---- The empty record ----

static const uint8_t* empty_block(UGL* pugl, int32_t number, uint64_t* size)
{
    // One buffer serves both public functions, so the result is valid until the next call of
    // either and must not be freed. A caller that needs two empty records has to copy the first.
    static uint8_t record[76];
    std::memset(record, 0, sizeof record);
    int32_t format = uglSrcFormat(pugl);
    const int32_t body = uglSrcBodySize(pugl);
    uint32_t flags = static_cast<uint32_t>(format);
    if (format == RWS_FORMAT_SCAN)
        flags |= rws_scan_type_to_flags(uglSrcScanType(pugl));
    // body / 2 is an integer division: a body size of 1001 gives an lsb of 500.
    const double advance = body, lsb = body / 2, vadvance = body, tsb = 0;
    store_i32(record + 0, 0);
    std::memcpy(record + 4, &flags, 4);
    store_i32(record + kNumberOffset, number);
    store_i32(record + 12, body);
    std::memcpy(record + 16, &advance, 8);
    std::memcpy(record + 24, &lsb, 8);
    std::memcpy(record + 32, &vadvance, 8);
    std::memcpy(record + 40, &tsb, 8);
    // Formats other than the scan format end with the header.
    uint64_t length = RWB_BLOCK_HEADER;
    if (format == RWS_FORMAT_SCAN) {
        // Two zero counts and the float 1.0.
        const float one = 1.0f;
        std::memcpy(record + 72, &one, 4);
        length = 76;
    }
    if (size)
        *size = length;
    return record;
}

const uint8_t* uglRwbEmptyBlock(UGL* pugl, uint64_t* size)
{
    return empty_block(pugl, 101, size);
}

const uint8_t* uglUfsEmptyBlock(UGL* pugl, uint64_t* size)
{
    // Adds "A" to the repository's table if it is not there yet. A SID that does not fit a
    // positive int32_t becomes -1.
    uint32_t sid = pugl && pugl->sids ? StrSidAdd(pugl->sids, "A") : kStrSidNone;
    return empty_block(pugl, sid <= 0x7fffffffu ? static_cast<int32_t>(sid) : -1, size);
}

// ---- Numbers and name SIDs ----

// The code table's columns "ZAQNum" and "PSName", or false.
static bool code_columns(const ChaTable* codes, int32_t* zaq, int32_t* ps)
{
    if (!codes)
        return false;
    *zaq = cha_table_key_type(codes, "ZAQNum");
    *ps = cha_table_key_type(codes, "PSName");
    // Both columns are needed, since one is the key and the other the result.
    return *zaq > 0 && *ps > 0;
}

// Replaces character numbers by SIDs in place. A second run over the same bytes would take the
// SIDs for character numbers.
int uglRwbToUfs(uint8_t* block, uint64_t size, const ChaTable* codes, StrSidTable* names)
{
    if (!names || !block)
        return 0;
    int32_t zaq = -1, ps = -1;
    const bool table = code_columns(codes, &zaq, &ps);
    block_walk(block, size, [&](uint64_t offset, uint64_t, int32_t number) {
        const char* name = nullptr;
        char* found[1] = {nullptr};
        int32_t n = 0;
        if (table) {
            cha_table_lookup32(codes, zaq, ps, &number, &n, found, 1);
            if (n >= 1 && found[0] && *found[0])
                name = found[0];
        }
        char fallback[32];
        if (!name) {
            // Without a table name, 345 becomes "ZAQ345", from which uglNumberOfName can recover
            // the number. The longest int needs 15 bytes with the terminator.
            std::snprintf(fallback, sizeof fallback, "ZAQ%d", number);
            name = fallback;
        }
        const uint32_t sid = StrSidAdd(names, name);
        // If no usable SID is returned, the record keeps its character number.
        if (sid != kStrSidNone && sid <= 0x7fffffffu)
            store_i32(block + offset + kNumberOffset, static_cast<int32_t>(sid));
        return true;
    });
    return 0;
}

// The way back depends on the code table. A SID that it cannot resolve stays in the record and is
// reported by a message, while the result is still 0.
int uglUfsToRwb(uint8_t* block, uint64_t size, const ChaTable* codes, StrSidTable* names)
{
    if (!names || !block)
        return 0;
    int32_t zaq = -1, ps = -1;
    const bool table = code_columns(codes, &zaq, &ps);
    block_walk(block, size, [&](uint64_t offset, uint64_t, int32_t sid) {
        const char* name = StrSidString(names, static_cast<uint32_t>(sid));
        int32_t number = -1;
        // Looking the string up again and getting the same SID back proves that the table knows
        // this SID.
        if (table && StrSidFind(names, name) == static_cast<uint32_t>(sid)) {
            int32_t found[1] = {-1};
            int32_t n = 0;
            cha_table_lookup32(codes, ps, zaq, name, &n, found, 1);
            if (n >= 1)
                number = found[0];
        }
        if (number == -1)
            uglMessage("*** uglUfsToRwb() : missing character number for SID %d (%s)", sid, name);
        else
            store_i32(block + offset + kNumberOffset, number);
        return true;
    });
    return 0;
}

void uglRangeFreeNames(UGL* pugl, int32_t first, int32_t last)
{
    if (!pugl)
        return;
    uint32_t f = static_cast<uint32_t>(first), l = static_cast<uint32_t>(last);
    // uglClampRange runs in the loop's initialiser, so f is already clamped when the body uses it.
    for (uint32_t k = 0, n = uglClampRange(pugl->glyphCount, &f, &l); k < n; ++k) {
        std::free(pugl->glyphs[f + k].name);
        // uglGlyphSrcName returns any non-null name first; once it is null, a UFS glyph falls back
        // to the name of its SID.
        pugl->glyphs[f + k].name = nullptr;
    }
}

void uglRangeNamesToNumbers(UGL* pugl, int32_t first, int32_t last)
{
    if (!pugl)
        return;
    // uglGlyphSrcName resolves UFS names through the current table, so this has to come before the
    // loop.
    uglSetCurrentSids(pugl->sids);
    uint32_t f = static_cast<uint32_t>(first), l = static_cast<uint32_t>(last);
    for (uint32_t k = 0, n = uglClampRange(pugl->glyphCount, &f, &l); k < n; ++k) {
        UGLGlyph& g = pugl->glyphs[f + k];
        const char* name = uglGlyphSrcName(&g);
        const uint32_t sid = name && pugl->sids ? StrSidAdd(pugl->sids, name) : kStrSidNone;
        // A glyph without a name gets -1, the mark for no number.
        g.number = sid <= 0x7fffffffu ? static_cast<int32_t>(sid) : -1;
    }
}

void uglRangeClearNumbers(UGL* pugl, int32_t first, int32_t last)
{
    if (!pugl)
        return;
    uint32_t f = static_cast<uint32_t>(first), l = static_cast<uint32_t>(last);
    for (uint32_t k = 0, n = uglClampRange(pugl->glyphCount, &f, &l); k < n; ++k)
        pugl->glyphs[f + k].number = -1;
}
