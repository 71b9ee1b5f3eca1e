// Writing a character record into a character block, reading it back, and searching lists of
// blocks.
#include "fontstore/charops/record_block.h"

#include "fontstore/charops/charops.h"
#include "fontstore/charops/charops_internal.h"
#include "fontstore/hint_code.h"
#include "fontstore/rws_char.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Offsets of the header fields.
constexpr size_t kOffN = 0, kOffFlags = 4, kOffNumber = 8, kOffBody = 12, kOffAdvance = 16,
                 kOffLsb = 24, kOffVAdvance = 32, kOffTsb = 40, kOffInstr = 48, kOffWords = 56,
                 kOffRuns = 64;

// Copies the bytes instead of casting the pointer, because blocks follow each other without
// padding: a block with one point and no hint code takes 66 bytes, so the doubles of the next one
// are not aligned.
template <typename T>
T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Moves p past the value written, so the order of the calls alone fixes the layout and must agree
// with the kOff offsets that parse_header reads.
template <typename T>
void store(unsigned char*& p, T v)
{
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
}

bool is_scan_flags(uint32_t flags) { return (flags & RWS_FLAG_FORMAT_MASK) == RWS_FORMAT_SCAN; }

// The header values of a block that passed its check.
struct BlockHeader {
    // For scan records parse_header does not check the sign; read_into does.
    int32_t n = 0;
    uint32_t flags = 0;
    int32_t number = 0;
    int32_t body = 0;
    double advance = 0, lsb = 0, vadvance = 0, tsb = 0;
    uint64_t instr = 0, words = 0, runs = 0;
    size_t header = 0;  // 56 or 72
    size_t total = 0;   // header, body and hint code
};

// Reads and checks the header at p with avail bytes; 0 or 110. The sums are formed so that no
// count, however large, can wrap: each term is compared with what is left first.
int parse_header(const unsigned char* p, size_t avail, BlockHeader* h)
{
    if (!p || avail < RWB_BLOCK_HEADER)
        return RWB_BLOCK_BAD;
    h->n = load<int32_t>(p + kOffN);
    h->flags = load<uint32_t>(p + kOffFlags);
    h->number = load<int32_t>(p + kOffNumber);
    h->body = load<int32_t>(p + kOffBody);
    h->advance = load<double>(p + kOffAdvance);
    h->lsb = load<double>(p + kOffLsb);
    h->vadvance = load<double>(p + kOffVAdvance);
    h->tsb = load<double>(p + kOffTsb);
    h->instr = load<uint64_t>(p + kOffInstr);
    h->words = h->runs = 0;
    // Hint code starts with its own four-byte length, so a length of 1 to 3 cannot occur; 0 means
    // that there is none.
    if (h->instr != 0 && h->instr < 4)
        return RWB_BLOCK_BAD;
    uint64_t rest;
    if (is_scan_flags(h->flags)) {
        if (avail < RWB_BLOCK_SCAN_HEADER)
            return RWB_BLOCK_BAD;
        h->words = load<uint64_t>(p + kOffWords);
        h->runs = load<uint64_t>(p + kOffRuns);
        h->header = RWB_BLOCK_SCAN_HEADER;
        rest = avail - RWB_BLOCK_SCAN_HEADER;
        // Dividing what is left avoids the product: 2^62 words times 4 would wrap to 0 and pass.
        if (h->words > rest / 4)
            return RWB_BLOCK_BAD;
        rest -= 4 * h->words;
        if (h->runs > rest / 2)
            return RWB_BLOCK_BAD;
        rest -= 2 * h->runs;
        // The four bytes after the runs hold the lowest y as a float; they are there even when
        // both counts are 0.
        if (rest < 4)
            return RWB_BLOCK_BAD;
        rest -= 4;
    } else {
        if (h->n < 0)
            return RWB_BLOCK_BAD;
        h->header = RWB_BLOCK_HEADER;
        rest = avail - RWB_BLOCK_HEADER;
        // A point takes 10 bytes: 2 for the kind and 4 each for x and y.
        if (static_cast<uint64_t>(h->n) > rest / 10)
            return RWB_BLOCK_BAD;
        rest -= 10 * static_cast<uint64_t>(h->n);
    }
    if (h->instr > rest)
        return RWB_BLOCK_BAD;
    rest -= h->instr;
    // What was not used up is subtracted, so blocks that follow do not count. With 1000 bytes
    // available, 30 points and 20 bytes of hint code, 624 are left and the total is 56 + 300 + 20
    // = 376.
    h->total = avail - static_cast<size_t>(rest);
    return 0;
}

uint32_t instr_length(const RwsChar* ch) { return InstrBlockLength(ch->instr); }

// The record's scan counts: L line words and R runs (0 without scan storage).
void scan_counts(RwsChar* ch, uint64_t* words, uint64_t* runs)
{
    *words = static_cast<uint64_t>(std::max(0, rws_char_scan_line_count(ch)));
    *runs = static_cast<uint64_t>(std::max(0, rws_char_scan_first_count(ch)));
    // Never more than the storage holds.
    if (!rws_char_scan_lines(ch) || !rws_char_scan_runs(ch)) {
        *words = *runs = 0;
        return;
    }
    *words = std::min<uint64_t>(*words, static_cast<uint64_t>(std::max(0, ch->scan_lines_cap - 2)));
    *runs = std::min<uint64_t>(*runs, static_cast<uint64_t>(std::max(0, ch->scan_runs_cap)));
}

bool finite(double v) { return std::isfinite(v); }

// Rebuilds ch from a checked block; a failure may leave it half rebuilt (the caller restores).
int read_into(RwsChar* ch, const unsigned char* p, const BlockHeader& h)
{
    const uint32_t format = h.flags & RWS_FLAG_FORMAT_MASK;
    const bool scan = format == RWS_FORMAT_SCAN;
    if (format != RWS_FORMAT_UNKNOWN && format != RWS_FORMAT_DIGITISED &&
        format != RWS_FORMAT_CUBIC && format != RWS_FORMAT_QUADRATIC && !scan)
        return RWB_BLOCK_BAD;
    if (!finite(h.advance) || !finite(h.lsb) || !finite(h.vadvance) || !finite(h.tsb))
        return RWB_BLOCK_BAD;
    if (h.body < 0)
        return RWB_BLOCK_BAD;
    const unsigned char* body = p + h.header;
    const unsigned char* code = body;

    // Everything in the block is checked before the record changes.
    std::vector<int16_t> kinds;
    // The arrays are copied out since the block may lie at any address, and so that the checks run
    // on the very values later handed to rws_char_set_points.
    std::vector<float> xs, ys;
    if (scan) {
        // The limits on the counts make the casts to int further down lossless.
        if (h.n < 0 || h.words > static_cast<uint64_t>(INT_MAX / 4) ||
            h.runs > static_cast<uint64_t>(INT_MAX / 2))
            return RWB_BLOCK_BAD;
        code = body + 4 * h.words + 2 * h.runs + 4;
        const int scan_type = rws_scan_type_from_flags(h.flags);
        if (scan_type != 12 && scan_type != 21)
            return RWB_BLOCK_SCAN_TYPE;
    } else {
        const size_t n = static_cast<size_t>(h.n);
        kinds.resize(n);
        xs.resize(n);
        ys.resize(n);
        if (n) {
            std::memcpy(kinds.data(), body, 2 * n);
            std::memcpy(xs.data(), body + 2 * n, 4 * n);
            std::memcpy(ys.data(), body + 6 * n, 4 * n);
        }
        for (size_t i = 0; i < n; ++i) {
            if (kinds[i] < 12 || kinds[i] > 15 || !std::isfinite(xs[i]) || !std::isfinite(ys[i]))
                return RWB_BLOCK_BAD;
        }
        // An outline has to open with a contour start, kind 12; an empty one is accepted.
        if (n && kinds[0] != 12)
            return RWB_BLOCK_BAD;
        code = body + 10 * n;
    }
    // The hint code starts with its own length, which must be the stored length. It is copied
    // to aligned memory first.
    std::vector<uint32_t> instr;
    if (h.instr) {
        if (load<uint32_t>(code) != h.instr)
            return RWB_BLOCK_BAD;
        // The size is rounded up to whole words: 10 bytes take 3 words, and the unused bytes at
        // the end stay 0.
        instr.resize(static_cast<size_t>((h.instr + 3) / 4));
        std::memcpy(instr.data(), code, static_cast<size_t>(h.instr));
    }

    // From here on the record changes, and a failing setter returns at once with the earlier
    // changes in place; rwb_from_block undoes them from its backup.
    int st = rws_char_set_metrics(ch, h.number, h.advance, h.lsb, h.vadvance, h.tsb);
    if (st)
        return st;
    if ((st = rws_char_set_body(ch, h.body)) != 0)
        return st;
    // The digitising state is the editor's and never comes from outside; no selection is
    // stored, so the old one goes.
    if ((st = rws_char_set_flags(ch, h.flags & ~static_cast<uint32_t>(DIG_BITS))) != 0)
        return st;
    rws_char_selection(ch, 4);

    if (scan) {
        const int words = static_cast<int>(h.words), runs = static_cast<int>(h.runs);
        if ((st = rws_char_reserve_points(ch, RWS_RESIZE_GROW, words, runs)) != 0)
            return st;
        // The pointers are fetched after the reservation, which may move the storage. The first
        // two entries hold the counts and the line words start at the third, hence the 2 that
        // scan_counts takes off the capacity.
        int32_t* lines = rws_char_scan_header(ch);
        int16_t* run = rws_char_scan_runs(ch);
        float* head = rws_char_head(ch);
        if (!lines || !run || !head)
            return RWS_NO_MEMORY;
        if (words)
            std::memcpy(lines + 2, body, 4 * static_cast<size_t>(words));
        if (runs)
            std::memcpy(run, body + 4 * static_cast<size_t>(words), 2 * static_cast<size_t>(runs));
        // The run count comes first here, while in the block the word count precedes it.
        lines[0] = runs;
        lines[1] = words;
        // The start values are crossed, so lo < hi fails when no run word counts. Words above
        // 31999 are left out of the range.
        int lo = 32767, hi = -32768;
        for (int i = 0; i < runs; ++i) {
            if (run[i] <= 31999) {
                lo = std::min<int>(lo, run[i]);
                hi = std::max<int>(hi, run[i]);
            }
        }
        const float ymin = load<float>(body + 4 * static_cast<size_t>(words) + 2 * static_cast<size_t>(runs));
        head[RWS_HEAD_YMIN] = head[RWS_HEAD_YMAX] = ymin;
        // Only the lowest y is stored; the rest of the box is derived. With ymin -3, 10 line words
        // and run words from 5 to 20, type 12 gives x 5 to 19 and y -3 to 6; type 21 swaps the
        // roles and gives x 1 to 10 and y -3 to 11.
        if (rws_char_scan_type(ch) == 12) {
            if (lo < hi) {
                head[RWS_HEAD_XMIN] = static_cast<float>(lo);
                head[RWS_HEAD_XMAX] = static_cast<float>(hi - 1);
            } else {
                head[RWS_HEAD_XMIN] = head[RWS_HEAD_XMAX] = 1;
            }
            if (words != 0)
                head[RWS_HEAD_YMAX] += static_cast<float>(words - 1);
        } else {
            head[RWS_HEAD_XMIN] = 1;
            head[RWS_HEAD_XMAX] = words != 0 ? static_cast<float>(words) : 1.0f;
            if (lo < hi)
                head[RWS_HEAD_YMAX] += static_cast<float>(hi - lo - 1);
        }
        // For a scan record the point count is taken over as stored; it does not enter the size of
        // the block.
        if ((st = rws_char_set_npoints(ch, h.n)) != 0)
            return st;
    } else {
        if ((st = rws_char_set_points(ch, h.n, kinds.data(), xs.data(), ys.data())) != 0)
            return st;
    }
    // Without hint code a null pointer is handed on. Otherwise the code is read from the aligned
    // copy, which lives until this function returns.
    const RwsHintCode* hc = h.instr ? reinterpret_cast<const RwsHintCode*>(instr.data()) : nullptr;
    return rws_char_set_instr(ch, hc);
}

}  // namespace

// Meant to be called twice: with a null buffer it only reports the bytes needed in *size, then
// with a buffer *size gives the room on entry and the bytes written on return. Both calls need the
// same with_instructions, as the hint code is part of the size.
int rwb_to_block(RwsChar* ch, int with_instructions, void* buffer, size_t* size)
{
    if (!ch) {
        if (size)
            *size = 0;
        return RWS_NO_CHAR;
    }
    int st = rws_char_resize_points(ch, 0, 0);
    if (st) {
        if (size)
            *size = 0;
        return st;
    }
    const bool scan = rws_char_outline_format(ch) == RWS_FORMAT_SCAN;
    const uint64_t instr = with_instructions ? instr_length(ch) : 0;
    uint64_t words = 0, runs = 0;
    const uint64_t n = static_cast<uint64_t>(std::max(0, ch->npoints));
    uint64_t need;
    if (scan) {
        scan_counts(ch, &words, &runs);
        // For 10 line words and 40 run words without hint code this is 72 + 40 + 80 + 4 = 196
        // bytes.
        need = RWB_BLOCK_SCAN_HEADER + 4 * words + 2 * runs + 4 + instr;
    } else {
        need = RWB_BLOCK_HEADER + 10 * n + instr;
    }
    if (!buffer) {
        if (size)
            *size = static_cast<size_t>(need);
        ch->status = 0;
        return 0;
    }
    // The room is checked before the first byte is written, so a buffer that is too small stays
    // untouched.
    if (!size || *size < need) {
        if (size)
            *size = 0;
        return ch->status = RWB_BLOCK_NO_ROOM;
    }
    unsigned char* p = static_cast<unsigned char*>(buffer);
    // Four 4-byte fields, four doubles and the hint code length fill the 56 bytes of the plain
    // header; a scan record adds its two counts for 72.
    store<int32_t>(p, ch->npoints);
    store<uint32_t>(p, ch->flags);
    store<int32_t>(p, ch->number);
    store<int32_t>(p, ch->body);
    store<double>(p, ch->advance);
    store<double>(p, ch->lsb);
    store<double>(p, ch->vadvance);
    store<double>(p, ch->tsb);
    store<uint64_t>(p, instr);
    if (scan) {
        store<uint64_t>(p, words);
        store<uint64_t>(p, runs);
        if (words) {
            std::memcpy(p, rws_char_scan_lines(ch), 4 * static_cast<size_t>(words));
            p += 4 * words;
        }
        if (runs) {
            std::memcpy(p, rws_char_scan_runs(ch), 2 * static_cast<size_t>(runs));
            p += 2 * runs;
        }
        const float* head = rws_char_head(ch);
        store<float>(p, head ? head[RWS_HEAD_YMIN] : 0.0f);
    } else if (n) {
        std::memcpy(p, ch->types, 2 * static_cast<size_t>(n));
        p += 2 * n;
        std::memcpy(p, ch->x, 4 * static_cast<size_t>(n));
        p += 4 * n;
        std::memcpy(p, ch->y, 4 * static_cast<size_t>(n));
        p += 4 * n;
    }
    if (instr)
        std::memcpy(p, ch->instr, static_cast<size_t>(instr));
    *size = static_cast<size_t>(need);
    return ch->status = 0;
}

// Reads the header without needing a record. *length goes in as the bytes available and comes back
// as the header size, 56 or 72, which is the offset of the body. Null outputs are skipped; on
// failure none is written and *length becomes 0.
int rwb_block_header(int32_t* n, uint32_t* flags, int32_t* number, int32_t* body, double* advance,
                     double* lsb, double* vadvance, double* tsb, uint64_t* instruction_length,
                     uint64_t* scan_words, uint64_t* scan_runs, const void* block, size_t* length)
{
    if (!length)
        return RWB_BLOCK_BAD;
    BlockHeader h;
    const int st = parse_header(static_cast<const unsigned char*>(block), *length, &h);
    if (st) {
        *length = 0;
        return st;
    }
    if (n) *n = h.n;
    if (flags) *flags = h.flags;
    if (number) *number = h.number;
    if (body) *body = h.body;
    if (advance) *advance = h.advance;
    if (lsb) *lsb = h.lsb;
    if (vadvance) *vadvance = h.vadvance;
    if (tsb) *tsb = h.tsb;
    if (instruction_length) *instruction_length = h.instr;
    if (scan_words) *scan_words = h.words;
    if (scan_runs) *scan_runs = h.runs;
    *length = h.header;
    return 0;
}

// Replaces the contents of ch by the block. *length goes in as the bytes available and comes back
// as the size of this one block, so a caller can step to the next; on failure it is 0.
int rwb_from_block(RwsChar* ch, const void* block, size_t* length)
{
    if (!ch) {
        if (length)
            *length = 0;
        return RWS_NO_CHAR;
    }
    if (!length)
        return ch->status = RWB_BLOCK_BAD;
    BlockHeader h;
    const unsigned char* p = static_cast<const unsigned char*>(block);
    int st = parse_header(p, *length, &h);
    if (st) {
        *length = 0;
        return ch->status = st;
    }
    // The backup is taken after the header check, so a bad header costs no copy and changes
    // nothing in the record but its status.
    charops_detail::RecordBackup backup(ch);
    if ((st = backup.status()) != 0) {
        *length = 0;
        return ch->status = st;
    }
    st = read_into(ch, p, h);
    if (st) {
        *length = 0;
        return backup.restore(ch, st);
    }
    *length = h.total;
    return ch->status = 0;
}

// Searches by position (mode 0) or by character number (mode 1) and swaps *key for the other of
// the two. On a hit *length is the number of bytes from the found block to the end of the list,
// not the size of that block.
int rwb_blocks_find(int mode, int32_t* key, const void** block, size_t* length)
{
    if (!key || !block || !length || !*block) {
        if (block)
            *block = nullptr;
        if (length)
            *length = 0;
        return RWB_BLOCK_BAD;
    }
    const unsigned char* p = static_cast<const unsigned char*>(*block);
    size_t left = *length;
    int32_t position = 0;
    if ((mode != 0 && mode != 1) || *key < 0) {
        // A negative key or an unknown mode finds nothing and is no error.
        *block = nullptr;
        *length = 0;
        return 0;
    }
    // The only way to the next block is the size of the current one, so a bad block ends the
    // search with its error even if the wanted one lies behind it. Blocks after a hit are not
    // looked at. Each step moves at least 56 bytes, so the loop ends.
    while (left > 0) {
        BlockHeader h;
        const int st = parse_header(p, left, &h);
        if (st) {
            *block = nullptr;
            *length = 0;
            return st;
        }
        if (mode == 0 && position == *key) {
            *key = h.number;
            *block = p;
            *length = left;
            return 0;
        }
        // If a number occurs more than once, the first block wins.
        if (mode == 1 && h.number == *key) {
            *key = position;
            *block = p;
            *length = left;
            return 0;
        }
        p += h.total;
        left -= h.total;
        ++position;
    }
    *block = nullptr;
    *length = 0;
    // Finding nothing also returns 0; callers have to test *block for null, and *key keeps its
    // value.
    return 0;
}

// Finds the block and loads it into ch. On success *length is the offset in the list just behind
// that block: if the first block has 376 bytes and the second 196, loading position 1 gives 572.
int rwb_blocks_get_char(RwsChar* ch, int mode, int32_t* key, const void* list, size_t* length)
{
    if (!list || !length)
        return ch ? ch->status = RWB_BLOCK_BAD : RWB_BLOCK_BAD;
    const void* found = list;
    size_t left = *length;
    int st = rwb_blocks_find(mode, key, &found, &left);
    // Here a search without a hit counts as an error, unlike in rwb_blocks_find.
    if (st == 0 && !found)
        st = RWB_BLOCK_BAD;
    if (st) {
        *length = 0;
        return ch ? ch->status = st : st;
    }
    st = rwb_from_block(ch, found, &left);
    if (st) {
        *length = 0;
        return st;
    }
    *length = static_cast<size_t>(static_cast<const unsigned char*>(found) -
                                  static_cast<const unsigned char*>(list)) +
              left;
    return 0;
}

// Works like rwb_blocks_get_char but reads only the header, so *length ends at the body of the
// found block: behind a first block of 376 bytes, a scan block gives 376 + 72 = 448.
int rwb_blocks_get_info(int32_t* n, uint32_t* flags, int32_t* number, int32_t* body,
                        double* advance, double* lsb, double* vadvance, double* tsb, int mode,
                        int32_t* key, const void* list, size_t* length)
{
    if (!list || !length)
        return RWB_BLOCK_BAD;
    const void* found = list;
    size_t left = *length;
    int st = rwb_blocks_find(mode, key, &found, &left);
    if (st == 0 && !found)
        st = RWB_BLOCK_BAD;
    if (st == 0)
        st = rwb_block_header(n, flags, number, body, advance, lsb, vadvance, tsb, nullptr,
                              nullptr, nullptr, found, &left);
    if (st) {
        *length = 0;
        return st;
    }
    *length = static_cast<size_t>(static_cast<const unsigned char*>(found) -
                                  static_cast<const unsigned char*>(list)) +
              left;
    return 0;
}

// Counts the blocks up to the end or to the first one that fails its check. The failure itself is
// not reported, so a damaged list gives the number of good blocks before the damage, and a null
// list gives 0.
int rwb_blocks_count(const void* list, size_t length)
{
    const unsigned char* p = static_cast<const unsigned char*>(list);
    int count = 0;
    BlockHeader h;
    while (p && length > 0 && count < INT_MAX && parse_header(p, length, &h) == 0) {
        p += h.total;
        length -= h.total;
        ++count;
    }
    return count;
}

// The key goes in as the position and comes back as the character number. A negative index, one
// past the end, or a bad block on the way gives -1.
int rwb_blocks_number_at(int index, const void* list, size_t length)
{
    int32_t key = index;
    const void* block = list;
    if (rwb_blocks_find(0, &key, &block, &length) != 0 || !block)
        return -1;
    return key;
}

// The reverse lookup: the key goes in as the number and comes back as the position of its first
// block. Negative numbers are not searched for and give -1.
int rwb_blocks_index_of(int number, const void* list, size_t length)
{
    int32_t key = number;
    const void* block = list;
    if (rwb_blocks_find(1, &key, &block, &length) != 0 || !block)
        return -1;
    return key;
}
