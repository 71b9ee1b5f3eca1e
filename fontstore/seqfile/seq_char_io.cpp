// Character records of sequential fonts: find, read, write, append, delete.
//
// A record, words counted from 1: length R (2048-radix), s1 = 3, number,
// next, s2 = 12, type, point count, 8 metrics, unit (17 header words); the
// contour header (K words, its length in its own first two words); the data
// words (P words, likewise). R = 17 + K + P. Records lie between the header
// and the free pointer; a write always goes behind the free pointer.
#include "fontstore/seqfile/seqfile.h"

#include "util/util.h"
#include "fontstore/seqfile/seq_compact.h"
#include "fontstore/seqfile/seq_record_coding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace seqfile_detail {

SeqCommand parse_command(const char* command, int32_t len)
{
    struct Word {
        const char* upper;
        const char* lower;
        int32_t length;
        SeqCommand cmd;
    };
    static const Word words[] = {
        {"READ", "read", 4, SeqCommand::Read},    {"NEXT", "next", 4, SeqCommand::Next},
        {"PREV", "prev", 4, SeqCommand::Prev},    {"WRITE", "write", 5, SeqCommand::Write},
        {"OVER", "over", 4, SeqCommand::Over},    {"NEW", "new", 3, SeqCommand::New},
        {"APP", "app", 3, SeqCommand::App},       {"DEL", "del", 3, SeqCommand::Del},
        {"CHECK", "check", 5, SeqCommand::Check}, {"WWRF", "wwrf", 4, SeqCommand::Wwrf},
    };
    if (!command || len <= 0)
        return SeqCommand::Other;
    // A field matches a word when it holds the word followed by blanks only.
    int32_t used = len;
    while (used > 0 && command[used - 1] == ' ')
        --used;
    // A spelling can match only where its first letter does.
    for (const Word& w : words) {
        if (w.length != used)
            continue;
        const char* spelling = command[0] == w.upper[0]   ? w.upper
                               : command[0] == w.lower[0] ? w.lower
                                                          : nullptr;
        if (spelling && std::memcmp(command, spelling, static_cast<size_t>(used)) == 0)
            return w.cmd;
    }
    return SeqCommand::Other;
}

} // namespace seqfile_detail

namespace {

using seqfile_detail::SeqCommand;

void address_of_index(int64_t index, int32_t* record, int32_t* word)
{
    // index is 0-based; the address names file word index + 1.
    *record = static_cast<int32_t>(index / kSeqRecordWords + 1);
    *word = static_cast<int32_t>(index + 1 - static_cast<int64_t>(kSeqRecordWords) * (*record - 1));
}

int dir_call(int32_t fn, int32_t* number, int32_t* record, int32_t* word, int16_t* image,
             int32_t size, int32_t delta = 0)
{
    int32_t st = 0;
    vdx_chardir(&fn, number, record, word, image, &delta, &st, size);
    return st;
}

// The same on an image whose header chain hi was parsed with the bound size and has not
// changed since, without parsing it again.
int dir_call(const SeqHeaderInfo& hi, int32_t fn, int32_t* number, int32_t* record,
             int32_t* word, int16_t* image, int32_t size)
{
    const int32_t delta = 0;
    return seqfile_detail::chardir_parsed(hi, fn, number, record, word, image, &delta, size);
}

struct Ctx {
    int32_t unit;
    char* kind;
    int16_t* image;
    int32_t size;
    std::FILE* stream() const
    {
        SeqUnitSlot* s = seq_unit_slot(unit);
        return s ? s->stream : nullptr;
    }
    bool held_whole() const { return *kind == 's' || *kind == 'S'; }
    void switch_to_header_only() { *kind = (*kind == 'S' || *kind == 'B') ? 'B' : 'b'; }
};

// Layout of a record that starts at rec with R words: header length h,
// contour header K and data P. 0 when consistent, else 3.
int parse_record(const int16_t* rec, int64_t R, int64_t* h, int64_t* K, int64_t* P)
{
    if (R < 7)
        return SEQ_READ_ERROR;
    int32_t s1 = rec[2];
    if (s1 < 1 || 2 + s1 >= R)
        return SEQ_READ_ERROR;
    int32_t s2 = rec[2 + s1];
    int64_t hl = 2 + static_cast<int64_t>(s1) + s2;
    if (s2 < 1 || hl > kSeqHeadEntries || hl + 2 > R)
        return SEQ_READ_ERROR;
    int64_t k = radix2048_join(rec[hl], rec[hl + 1]);
    if (k < 2 || hl + k + 2 > R)
        return SEQ_READ_ERROR;
    int64_t p = radix2048_join(rec[hl + k], rec[hl + k + 1]);
    if (p < 2 || hl + k + p != R)
        return SEQ_READ_ERROR;
    *h = hl;
    *K = k;
    *P = p;
    return 0;
}

// Brings the record at (record, word) into the image: in place for a font
// held whole, else read from the file behind the header. start is its image
// index. 0, 3 or 17.
int load_record(const Ctx& c, const SeqHeaderInfo& hi, int32_t record, int32_t word,
                int64_t* start, int64_t* length)
{
    if (record < 1 || word < 1 || word > kSeqRecordWords)
        return SEQ_READ_ERROR;
    int64_t a = static_cast<int64_t>(record - 1) * kSeqRecordWords + word - 1;
    if (a < hi.L || a + 2 > hi.free_index)
        return SEQ_READ_ERROR;
    int64_t R;
    if (c.held_whole()) {
        if (hi.free_index > c.size)
            return SEQ_READ_ERROR;
        R = radix2048_join(c.image[a], c.image[a + 1]);
        if (R < 2 || a + R > hi.free_index)
            return SEQ_READ_ERROR;
        *start = a;
    } else {
        int16_t len[2];
        if (seqfile_detail::read_span(c.stream(), a, 2, len, *c.kind))
            return SEQ_READ_ERROR;
        R = radix2048_join(len[0], len[1]);
        if (R < 2 || a + R > hi.free_index)
            return SEQ_READ_ERROR;
        if (hi.L + R > c.size)
            return SEQ_NO_ROOM;
        if (seqfile_detail::read_span(c.stream(), a, R, c.image + hi.L, *c.kind))
            return SEQ_READ_ERROR;
        *start = hi.L;
    }
    *length = R;
    return 0;
}

int read_character(const Ctx& c, const SeqHeaderInfo& hi, int32_t record, int32_t word,
                   float* head, int16_t* khead, int32_t khead_cap, int16_t* data,
                   int32_t data_cap)
{
    int64_t start, R, h, K, P;
    int st = load_record(c, hi, record, word, &start, &R);
    if (st)
        return st;
    const int16_t* rec = c.image + start;
    if (parse_record(rec, R, &h, &K, &P))
        return SEQ_READ_ERROR;
    for (int64_t i = 0; i < h; ++i)
        head[i] = static_cast<float>(rec[i]);
    if (head[3] < 0)
        head[3] += 65535.0f;
    if (K > khead_cap)
        return SEQ_NO_ROOM;
    std::memcpy(khead, rec + h, static_cast<size_t>(K) * sizeof(int16_t));
    if (P > data_cap)
        return SEQ_NO_ROOM;
    std::memcpy(data, rec + h + K, static_cast<size_t>(P) * sizeof(int16_t));
    return 0;
}

// Assembles the record of the caller's arrays at out. The lengths are
// checked against each other and the capacities; header values must be
// whole 16-bit numbers. 0 or 101.
struct Assembled {
    int64_t h = 0, K = 0, P = 0, R = 0;
    int16_t header[kSeqHeadEntries];
};

int check_record(const float* head, const int16_t* khead, int32_t khead_cap,
                 const int16_t* data, int32_t data_cap, Assembled* out)
{
    // A value whose whole part lies in -32768..32767: exactly the values above -32769
    // and below 32768 (NaN and the infinities are neither), whose conversion truncates.
    auto whole = [](float v, int32_t* w) {
        if (!(v > -32769.0f && v < 32768.0f))
            return false;
        *w = static_cast<int32_t>(v);
        return true;
    };
    int32_t s1, s2;
    if (!whole(head[2], &s1) || s1 < 1 || 2 + s1 >= kSeqHeadEntries)
        return SEQ_BAD_ARGUMENT;
    if (!whole(head[2 + s1], &s2) || s2 < 1 || 2 + s1 + s2 > kSeqHeadEntries)
        return SEQ_BAD_ARGUMENT;
    out->h = 2 + s1 + s2;
    if (khead_cap < 2 || data_cap < 2)
        return SEQ_BAD_ARGUMENT;
    out->K = radix2048_join(khead[0], khead[1]);
    out->P = radix2048_join(data[0], data[1]);
    if (out->K < 2 || out->K > khead_cap || out->P < 2 || out->P > data_cap)
        return SEQ_BAD_ARGUMENT;
    for (int64_t i = 0; i < out->h; ++i) {
        float v = head[i];
        if (i == 3 && v > 32767.0f)
            v -= 65535.0f;
        int32_t w;
        if (!whole(v, &w))
            return SEQ_BAD_ARGUMENT;
        out->header[i] = static_cast<int16_t>(w);
    }
    int32_t r0 = out->header[0], r1 = out->header[1];
    out->R = radix2048_join(static_cast<int16_t>(r0), static_cast<int16_t>(r1));
    if (out->R != out->h + out->K + out->P)
        return SEQ_BAD_ARGUMENT;
    return 0;
}

void put_record(int16_t* dst, const Assembled& a, const int16_t* khead, const int16_t* data)
{
    std::memcpy(dst, a.header, static_cast<size_t>(a.h) * sizeof(int16_t));
    std::memcpy(dst + a.h, khead, static_cast<size_t>(a.K) * sizeof(int16_t));
    std::memcpy(dst + a.h + a.K, data, static_cast<size_t>(a.P) * sizeof(int16_t));
}

// Makes room for one more directory entry (3 words) by moving the character
// data up when the first record lies too close behind the header. hi is the
// image's header chain as parsed with the bound c.size; moved tells whether the
// image may have changed (the data and the addresses moved).
int grow_directory(Ctx& c, const SeqHeaderInfo& hi, bool* moved)
{
    *moved = false;
    int64_t L2 = static_cast<int64_t>(hi.L) + 3;
    if (hi.L >= 65533 || hi.D >= 65533 || L2 > c.size)
        return SEQ_NO_ROOM;
    int32_t num = 0, rec = 0, wd = 0;
    int st = dir_call(hi, 5, &num, &rec, &wd, c.image, c.size);
    if (st == SEQ_NOT_FOUND)
        return 0;
    if (st)
        return st;
    if (rec < 1 || wd < 1 || wd > kSeqRecordWords)
        return SEQ_READ_ERROR;
    int64_t g = static_cast<int64_t>(rec - 1) * kSeqRecordWords + wd - 1;
    if (g >= L2)
        return 0;
    if (g < hi.L || g > hi.free_index)
        return SEQ_READ_ERROR;
    *moved = true;
    int32_t d = kSeqRecordWords;
    const int64_t F = hi.free_index;

    if (c.held_whole()) {
        if (static_cast<int64_t>(hi.L) + kSeqRecordWords >= 65536)
            d = 65536 - hi.L;
        if (F + d <= c.size) {
            if ((F + d - 1) / kSeqRecordWords + 1 > 32767)
                return SEQ_NO_ROOM;
            std::memmove(c.image + g + d, c.image + g, static_cast<size_t>(F - g) * sizeof(int16_t));
            std::memset(c.image + hi.L, 0, static_cast<size_t>(g + d - hi.L) * sizeof(int16_t));
            int32_t n0 = 0, r0 = 0, w0 = 0;
            return dir_call(8, &n0, &r0, &w0, c.image, c.size, d);
        }
        st = seqfile_detail::write_back(c.unit, c.image, c.size, *c.kind);
        if (st)
            return st;
        c.switch_to_header_only();
    }

    // On disk: the data moves up by d words; the new file is written beside
    // the old one with the moved addresses already in its header.
    SeqUnitSlot* slot = seq_unit_slot(c.unit);
    if (!slot || !slot->stream || !slot->writable)
        return SEQ_WRITE_ERROR;
    if ((F + d - 1) / kSeqRecordWords + 1 > 32767)
        return SEQ_NO_ROOM;
    std::vector<int16_t> saved(c.image, c.image + hi.L);
    int32_t n0 = 0, r0 = 0, w0 = 0;
    st = dir_call(8, &n0, &r0, &w0, c.image, c.size, d);
    if (st)
        return st;
    std::FILE* in = slot->stream;
    const char kind = *c.kind;
    st = seqfile_detail::rewrite_beside(slot, [&](std::FILE* out) {
        if (seqfile_detail::write_span(out, 0, hi.L, c.image, kind))
            return static_cast<int>(SEQ_WRITE_ERROR);
        std::vector<int16_t> chunk(kSeqRecordWords);
        int64_t gap = g + d - hi.L;
        std::vector<int16_t> zeros(static_cast<size_t>(gap), 0);
        if (seqfile_detail::write_span(out, hi.L, gap, zeros.data(), 's'))
            return static_cast<int>(SEQ_WRITE_ERROR);
        for (int64_t pos = g; pos < F; pos += kSeqRecordWords) {
            int64_t n = std::min<int64_t>(kSeqRecordWords, F - pos);
            if (seqfile_detail::read_span(in, pos, n, chunk.data(), kind))
                return static_cast<int>(SEQ_READ_ERROR);
            if (seqfile_detail::write_span(out, pos + d, n, chunk.data(), kind))
                return static_cast<int>(SEQ_WRITE_ERROR);
        }
        int64_t end = F + d;
        int64_t pad = (kSeqRecordWords - end % kSeqRecordWords) % kSeqRecordWords;
        std::vector<int16_t> tail(static_cast<size_t>(pad), 0);
        return seqfile_detail::write_span(out, end, pad, tail.data(), 's');
    });
    if (st) {
        std::memcpy(c.image, saved.data(), saved.size() * sizeof(int16_t));
        return st;
    }
    if (c.size > hi.L)
        std::memset(c.image + hi.L, 0, static_cast<size_t>(c.size - hi.L) * sizeof(int16_t));
    return 0;
}

// absent: the directory is known to hold no entry of the record's number
// (its lookup failed and nothing filed a character since), so that the
// record's address goes in as a new entry without searching for an old one.
// parsed, when given, is the image's header chain as it stands (parsed with the
// bound c.size).
int write_character(Ctx& c, const Assembled& a, const int16_t* khead, const int16_t* data,
                    int32_t* number, bool absent, const SeqHeaderInfo* parsed)
{
    SeqHeaderInfo hi;
    bool compacted = false;
    int64_t F;
    for (;;) {
        if (parsed)
            hi = *parsed;
        else if (seq_header_parse(c.image, c.size, &hi))
            return SEQ_READ_ERROR;
        parsed = nullptr;
        F = hi.free_index;
        if (hi.free_record < 1 || hi.free_word < 1 || hi.free_word > kSeqRecordWords || F < hi.L)
            return SEQ_READ_ERROR;
        if (!c.held_whole())
            break;
        if (F + a.R <= c.size) {
            put_record(c.image + F, a, khead, data);
            break;
        }
        if (!compacted) {
            compacted = true;
            int32_t st = 0;
            rws_seq_compact(c.image, &st, c.size);
            if (st != 0 && st != SEQ_NOT_FOUND)
                return st;
            continue;
        }
        int st = seqfile_detail::write_back(c.unit, c.image, c.size, *c.kind);
        if (st)
            return st;
        c.switch_to_header_only();
    }
    if ((F + a.R - 1) / kSeqRecordWords + 1 > 32767)
        return SEQ_NO_ROOM;
    if (!c.held_whole()) {
        if (hi.L + a.R > c.size)
            return SEQ_NO_ROOM;
        SeqUnitSlot* slot = seq_unit_slot(c.unit);
        if (!slot || !slot->stream || !slot->writable ||
            seqfile_detail::forget_reused_words(slot) != 0)
            return SEQ_WRITE_ERROR;
        put_record(c.image + hi.L, a, khead, data);
        if (seqfile_detail::write_span(slot->stream, F, a.R, c.image + hi.L, *c.kind))
            return SEQ_WRITE_ERROR;
        // Keep the file whole records long.
        int64_t end = F + a.R;
        int64_t pad = (kSeqRecordWords - end % kSeqRecordWords) % kSeqRecordWords;
        if (pad) {
            std::vector<int16_t> zeros(static_cast<size_t>(pad), 0);
            if (seqfile_detail::write_span(slot->stream, end, pad, zeros.data(), 's'))
                return SEQ_WRITE_ERROR;
        }
    }
    int32_t num = a.header[3];
    int32_t fr, fw, sr, sw;
    address_of_index(F + a.R - 1, &fr, &fw);
    address_of_index(F, &sr, &sw);
    // The header chain is hi still: the record went behind it. Setting the free
    // pointer leaves the directory's place and length as they were.
    int st = dir_call(hi, 4, &num, &fr, &fw, c.image, c.size);
    if (!st)
        st = absent ? seqfile_detail::append_absent_parsed(hi, c.image, c.size, num, sr, sw)
                    : dir_call(hi, 3, &num, &sr, &sw, c.image, c.size);
    *number = charnum_from_stored(a.header[3]);
    return st;
}

} // namespace

namespace seqfile_detail {

void seq_char_io(const char* command, int32_t command_len, int32_t unit, int32_t* number,
                 char* kind, int16_t* image, int32_t size, float* head, int16_t* khead,
                 int32_t khead_cap, int16_t* data, int32_t data_cap, int32_t* status,
                 bool* did_read)
{
    seq_char_io(parse_command(command, command_len), unit, number, kind, image, size, head,
                khead, khead_cap, data, data_cap, status, did_read);
}

void seq_char_io(SeqCommand cmd, int32_t unit, int32_t* number, char* kind, int16_t* image,
                 int32_t size, float* head, int16_t* khead, int32_t khead_cap, int16_t* data,
                 int32_t data_cap, int32_t* status, bool* did_read)
{
    *did_read = false;
    *status = 0;
    if (!number || !kind || !image || !head || !khead || !data) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    if (cmd == SeqCommand::Other || cmd == SeqCommand::Wwrf) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    if (*kind != 's' && *kind != 'S' && *kind != 'b' && *kind != 'B') {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    Ctx c{unit, kind, image, size};
    SeqHeaderInfo hi;
    if (seq_header_parse(image, size, &hi)) {
        *status = SEQ_READ_ERROR;
        return;
    }
    if (!c.held_whole() && !c.stream()) {
        *status = SEQ_READ_ERROR;
        return;
    }
    if (cmd == SeqCommand::Del) {
        int32_t r = 0, w = 0;
        *status = dir_call(6, number, &r, &w, image, size);
        return;
    }

    const bool writes = cmd == SeqCommand::Write || cmd == SeqCommand::Over ||
                        cmd == SeqCommand::New || cmd == SeqCommand::App;
    Assembled rec;
    // Written characters are filed under head entry 3 (0..65534, or its
    // stored form).
    auto head_number = [&](int32_t* n) {
        float v = head[3];
        if (!(v >= -32767.0f && v <= 65534.0f))
            return false;
        *n = charnum_from_stored(static_cast<int32_t>(v)); // truncated
        return true;
    };
    int32_t key = *number;
    if (cmd == SeqCommand::Write || cmd == SeqCommand::Over || cmd == SeqCommand::New) {
        if (!head_number(&key)) {
            *status = SEQ_BAD_ARGUMENT;
            return;
        }
    }
    int32_t record = 0, word = 0;
    int st;
    // The stored number of the last look-up by number (function 1), which
    // the directory holds no entry of when that look-up fails.
    int32_t looked_up = 0;
    auto look_up = [&](int32_t* n) {
        looked_up = charnum_to_stored(*n);
        return dir_call(hi, 1, n, &record, &word, image, size);
    };
    // The directory lookup of a WRITE, kept for the write that follows when the character
    // turns out changed (or new): the image does not change in between.
    bool probed = false;
    int probe_st = 0;

    if (cmd == SeqCommand::Write) {
        int st2 = check_record(head, khead, khead_cap, data, data_cap, &rec);
        if (st2) {
            *status = st2;
            return;
        }
        int32_t probe = key;
        probe_st = look_up(&probe);
        probed = true;
        if (probe_st == 0) {
            bool comparable = true;
            if (!c.held_whole()) {
                int64_t start, R;
                comparable = load_record(c, hi, record, word, &start, &R) == 0;
            }
            if (comparable) {
                float copy[kSeqHeadEntries];
                std::memcpy(copy, head, sizeof copy);
                copy[3] = static_cast<float>(rec.header[3]);
                int32_t result = 1, n = key;
                rws_char_unchanged(&n, kind, 1, image, copy, khead, data, &result, size);
                if (result == 0) {
                    *number = key;
                    return;
                }
            }
        }
    }

    switch (cmd) {
    case SeqCommand::Next:
    case SeqCommand::Prev: {
        int32_t n = key == -1 ? -33000 : key;
        st = dir_call(hi, cmd == SeqCommand::Next ? 2 : 10, &n, &record, &word, image, size);
        if (st == 0)
            key = n;
        break;
    }
    case SeqCommand::App: {
        int32_t n = key;
        st = dir_call(11, &n, &record, &word, image, size);
        if (st) {
            *status = st;
            return;
        }
        key = n;
        head[3] = static_cast<float>(n);
        st = look_up(&n);
        break;
    }
    default: {
        if (probed) {
            st = probe_st;
            break;
        }
        int32_t n = key;
        st = look_up(&n);
        break;
    }
    }

    bool found = st == 0;
    if (st != 0 && st != SEQ_NOT_FOUND) {
        *status = st;
        return;
    }
    bool do_write;
    if (!found) {
        if (cmd == SeqCommand::Read || cmd == SeqCommand::Next || cmd == SeqCommand::Prev) {
            *status = SEQ_NOT_FOUND;
            return;
        }
        do_write = true;
    } else {
        if (cmd == SeqCommand::New) {
            *status = SEQ_EXISTS;
            return;
        }
        do_write = writes;
    }

    if (!do_write) {
        st = read_character(c, hi, record, word, head, khead, khead_cap, data, data_cap);
        *did_read = st == 0 || st == SEQ_NO_ROOM;
        if (st == 0 || st == SEQ_NO_ROOM)
            *number = key;
        *status = st;
        return;
    }

    // A CHECK that writes files the character under the number asked for.
    int32_t filed = -1;
    if (cmd == SeqCommand::Check && (!head_number(&filed) || filed != key)) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    if (cmd != SeqCommand::Write) {
        st = check_record(head, khead, khead_cap, data, data_cap, &rec);
        if (st) {
            *status = st;
            return;
        }
    }
    bool moved = false;
    if (!found) {
        st = grow_directory(c, hi, &moved);
        if (st) {
            *status = st;
            return;
        }
    }
    st = write_character(c, rec, khead, data, number, !found && looked_up == rec.header[3],
                         moved ? nullptr : &hi);
    if (st == 0 && head[3] > 32767.0f)
        head[3] -= 65535.0f; // the stored form, as in the record
    *status = st;
}

} // namespace seqfile_detail

void rws_seq_char_io(const char* command, const int32_t* unit, int32_t* number, char* kind,
                     int16_t* image, const int32_t* size, float* head, int16_t* khead,
                     const int32_t* khead_cap, int16_t* data, const int32_t* data_cap,
                     int32_t* status, int32_t command_len)
{
    if (!status)
        return;
    if (!unit || !size || !khead_cap || !data_cap) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    bool did_read = false;
    seqfile_detail::seq_char_io(command, command_len, *unit, number, kind, image, *size, head,
                                khead, *khead_cap, data, *data_cap, status, &did_read);
}
