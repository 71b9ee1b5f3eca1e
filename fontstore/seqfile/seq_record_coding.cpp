/*
 * Tells whether a character held in the font image equals the record a caller has in hand, and
 * codes scan lines between lists of run positions and a packed byte stream. The comparison finds
 * the record through the character directory and walks its header, khead and data, where each
 * length gives the place of the next part. For scan lines, pack and unpack mirror each other
 * through ByteWriter and ByteReader, and rws_sc_codec picks one by its command. In lines, word 1
 * is the line count and the one-based starts in runs follow from word 2.
 */
#include "fontstore/seqfile/seq_record_coding.h"

#include "util/util.h"
#include "fontstore/seqfile/seqfile.h"

#include <cmath>
#include <cstring>

// result ends as 0 for equal and 1 for different or malformed, while a failing directory lookup
// passes on its own status. Setting 1 at the start lets the plain early returns mean "changed".
void rws_char_unchanged(const int32_t* number, const char* kind, int32_t kind_len,
                        int16_t* image, const float* head, const int16_t* khead,
                        const int16_t* data, int32_t* result, int64_t image_words)
{
    if (!result)
        return;
    *result = 1;
    if (!number || !image || !head || !khead || !data)
        return;
    int32_t fn = 1, num = *number, record = 0, word = 0, st = 0, delta = 0;
    vdx_chardir(&fn, &num, &record, &word, image, &delta, &st, image_words);
    if (st != 0) {
        *result = st;
        return;
    }
    char k = (kind && kind_len > 0) ? kind[0] : 'b';
    int64_t start;
    if (k == 's' || k == 'S') {
        if (record < 1 || word < 1 || word > kSeqRecordWords)
            return;
        // Record 3, word 5 gives index 4100. For other kinds word 0 of the image holds the index,
        // read unsigned so that it can reach 65535.
        start = static_cast<int64_t>(record - 1) * kSeqRecordWords + word - 1;
    } else {
        start = static_cast<uint16_t>(image[0]);
    }
    if (start < 0 || start + 3 > image_words)
        return;
    const int16_t* rec = image + start;
    int64_t room = image_words - start;
    int32_t s1 = rec[2];
    if (s1 < 1 || 2 + s1 >= room)
        return;
    int32_t s2 = rec[2 + s1];
    // The header is 2 words plus two groups that start with their own counts: s1 = 17 and s2 = 12
    // give 31 words. Two more must fit, because the length words of khead follow directly.
    int64_t hl = 2 + static_cast<int64_t>(s1) + s2;
    if (s2 < 1 || hl > 100 || hl + 2 > room)
        return;
    int64_t K = radix2048_join(rec[hl], rec[hl + 1]);
    if (K < 2 || hl + K + 2 > room)
        return;
    int64_t P = radix2048_join(rec[hl + K], rec[hl + K + 1]);
    if (P < 2 || hl + K + P > room)
        return;

    const char* tag = reinterpret_cast<const char*>(image) + 98;
    // The tag is the last text word of record 1, word 49. With these tags a difference in header
    // words 4 and 6 does not count as a change.
    bool skip_dates = fstr_compare(tag, "vx", 2, 2) == 0 || fstr_compare(tag, "VX", 2, 2) == 0 ||
                      fstr_compare(tag, "sc", 2, 2) == 0 || fstr_compare(tag, "SC", 2, 2) == 0;
    for (int64_t i = 0; i < hl; ++i) {
        if (skip_dates && (i == 4 || i == 6))
            continue;
        // A float holds any 16-bit integer exactly, so no tolerance is needed; a fraction in head
        // counts as a change.
        if (static_cast<float>(rec[i]) != head[i])
            return;
    }
    // Lengths first: once they agree the caller's arrays hold as many words.
    for (int64_t i = 0; i < K; ++i)
        if (rec[hl + i] != khead[i])
            return;
    for (int64_t i = 0; i < P; ++i)
        if (rec[hl + K + i] != data[i])
            return;
    *result = 0;
}

// ---------------------------------------------------------------------------
// Scan-line coding

namespace {

constexpr int16_t kLineEnd = 32000;

// Fills words from data[2] on, high byte first; data[0] and data[1] are left for the length.
// Writing a high byte clears the low one, so an odd stream ends in a zero byte.
struct ByteWriter {
    int16_t* data;
    int32_t cap;
    int64_t pos = 0; // bytes from the high byte of data[2]
    bool put(int v)
    {
        int64_t w = 2 + pos / 2;
        if (w >= cap)
            return false;
        uint16_t word = static_cast<uint16_t>(data[w]);
        if (pos % 2 == 0)
            word = static_cast<uint16_t>(v << 8);
        else
            word = static_cast<uint16_t>((word & 0xff00) | v);
        data[w] = static_cast<int16_t>(word);
        ++pos;
        return true;
    }
    bool value(int32_t v)
    {
        // Up to 127 takes one byte, up to 16383 two: 300 becomes 130, 44, as 2 * 128 + 44. Callers
        // must keep v within 0..16383.
        if (v < 128)
            return put(v);
        return put(128 + v / 128) && put(v % 128);
    }
};

struct ByteReader {
    const int16_t* data;
    int64_t nbytes; // bytes of words 2 .. L - 1
    int64_t pos = 0;
    int byte(int64_t p) const
    {
        uint16_t w = static_cast<uint16_t>(data[2 + p / 2]);
        return p % 2 == 0 ? (w >> 8) : (w & 0xff);
    }
    // -1 when the stream ends inside a value.
    int32_t value()
    {
        if (pos >= nbytes)
            return -1;
        int b0 = byte(pos++);
        if (b0 < 128)
            return b0;
        if (pos >= nbytes)
            return -1;
        return (b0 - 128) * 128 + byte(pos++);
    }
    // A line takes at least two values, so a single byte left over in a low half can only be
    // padding.
    bool done() const { return pos >= nbytes || (pos == nbytes - 1 && pos % 2 == 1); }
};

bool header_groups(const float* head, int* h, int* g)
{
    float hf = head[2];
    // The negated range makes NaN fail too. Together with the test on the second group it keeps h
    // + 13 at 99 or less, so pack and unpack stay within 100 values of head.
    if (!(hf >= 1 && hf <= 80) || hf != std::trunc(hf))
        return false;
    *h = static_cast<int>(hf);
    float gf = head[*h + 2];
    if (!(gf >= 12) || *h + 2 + gf > 100 || gf != std::trunc(gf))
        return false;
    *g = static_cast<int>(gf);
    return true;
}

int pack(bool fold, int16_t* data, int32_t data_cap, float* head, int16_t* khead,
         const int16_t* runs, int32_t runs_cap, const int32_t* lines, int32_t lines_cap)
{
    int h, g;
    if (!header_groups(head, &h, &g))
        return SEQ_BAD_ARGUMENT;
    for (int i = h + 5; i <= h + 12; ++i)
        if (!(std::fabs(head[i]) <= 32767.0f))
            return SEQ_SCAN_SCALE;
    if (data_cap < 2 || lines_cap < 2)
        return data_cap < 2 ? SEQ_NO_ROOM : SEQ_BAD_ARGUMENT;
    int32_t nlines = lines[1];
    if (nlines < 0 || 2 + static_cast<int64_t>(nlines) > lines_cap)
        return SEQ_BAD_ARGUMENT;
    // Extent of line k in runs (0-based first index and the marker's index).
    auto line_span = [&](int32_t k, int32_t* first, int32_t* marker) {
        int32_t p = lines[2 + k];
        if (p < 1 || p > runs_cap)
            return false;
        int32_t i = p - 1;
        while (i < runs_cap && runs[i] != kLineEnd)
            ++i;
        if (i >= runs_cap)
            return false;
        *first = p - 1;
        *marker = i;
        return true;
    };
    ByteWriter out{data, data_cap};
    for (int32_t k = 0; k < nlines;) {
        int32_t first, marker;
        if (!line_span(k, &first, &marker))
            return SEQ_BAD_ARGUMENT;
        int32_t len = marker - first + 1;
        int32_t repeat = 0;
        if (fold) {
            while (k + 1 + repeat < nlines) {
                int32_t f2, m2;
                if (!line_span(k + 1 + repeat, &f2, &m2))
                    return SEQ_BAD_ARGUMENT;
                if (m2 - f2 + 1 != len ||
                    std::memcmp(runs + first, runs + f2, static_cast<size_t>(len) * 2) != 0)
                    break;
                ++repeat;
            }
        }
        if (repeat > 16383)
            return SEQ_BAD_ARGUMENT;
        int32_t npos = marker - first;
        // An empty line puts the repeat count first and then 0: three empty lines give 2, 0 when
        // folded.
        if (npos == 0) {
            if (!out.value(repeat) || !out.value(0))
                return SEQ_NO_ROOM;
        } else {
            if (npos % 2 != 0)
                return SEQ_BAD_ARGUMENT;
            // Positions are stored as steps from 1, and as 0 ends a line only the first step may
            // be 0. Positions 10, 20, 30, 45 give 9, 10, 10, 15, 0; with two repeats a 2 goes
            // before the 0. That makes the count of values odd, which is how unpack tells a repeat
            // from a position and why npos must be even.
            int32_t prev = 1;
            for (int32_t i = first; i < marker; ++i) {
                int32_t d = runs[i] - prev;
                bool first_value = i == first;
                if (d < (first_value ? 0 : 1) || d > 16383)
                    return SEQ_BAD_ARGUMENT;
                if (!out.value(d))
                    return SEQ_NO_ROOM;
                prev = runs[i];
            }
            if (repeat > 0 && !out.value(repeat))
                return SEQ_NO_ROOM;
            if (!out.value(0))
                return SEQ_NO_ROOM;
        }
        k += 1 + repeat;
    }
    int64_t L = 2 + (out.pos + 1) / 2;
    if (L > 65535 * 2048LL)
        return SEQ_NO_ROOM;
    radix2048_split(L, &data[0], &data[1]);
    khead[0] = 0;
    khead[1] = 2;
    int16_t hi, lo;
    // The record length is h + 2 + g header words, 2 for the empty khead, and L: 17, 12 and 5 give
    // 38.
    radix2048_split(h + 4 + g + L, &hi, &lo);
    head[0] = hi;
    head[1] = lo;
    return 0;
}

int unpack(const int16_t* data, int32_t data_cap, const float* head, int16_t* runs,
           int32_t runs_cap, int32_t* lines, int32_t lines_cap)
{
    int h, g;
    if (!header_groups(head, &h, &g))
        return SEQ_READ_ERROR;
    if (std::trunc(head[h + 13]) > 1)
        return SEQ_SCAN_SCALE;
    if (lines_cap < 2)
        return SEQ_NO_ROOM;
    int64_t L = data_cap >= 2 ? radix2048_join(data[0], data[1]) : -1;
    if (L < 2 || L > data_cap)
        return SEQ_READ_ERROR;
    int32_t used = 0, nlines = 0;
    auto store = [&](int32_t v) {
        if (used >= runs_cap)
            return false;
        runs[used++] = static_cast<int16_t>(v);
        return true;
    };
    auto start_line = [&]() {
        if (2 + static_cast<int64_t>(nlines) >= lines_cap)
            return false;
        lines[2 + nlines++] = used + 1;
        return true;
    };
    ByteReader in{data, 2 * (L - 2)};
    while (L > 2 && !in.done()) {
        if (!start_line())
            return SEQ_NO_ROOM;
        int32_t line_first = used;
        // Each initializer is finished before the next starts, so a is read before b. b = 0 marks
        // an empty line with a repeats, since a real second step is at least 1.
        int32_t a = in.value(), b = in.value();
        if (a < 0 || b < 0)
            return SEQ_READ_ERROR;
        if (b == 0) {
            if (!store(kLineEnd))
                return SEQ_NO_ROOM;
            for (int32_t r = 0; r < a; ++r)
                if (!start_line() || !store(kLineEnd))
                    return SEQ_NO_ROOM;
            continue;
        }
        int32_t x = 1 + a;
        if (x + b >= kLineEnd || !store(x) || !store(x + b))
            return x + b >= kLineEnd ? SEQ_READ_ERROR : SEQ_NO_ROOM;
        x += b;
        int32_t count = 2;
        for (;;) {
            int32_t v = in.value();
            if (v < 0)
                return SEQ_READ_ERROR;
            if (v > 0) {
                x += v;
                if (x >= kLineEnd)
                    return SEQ_READ_ERROR;
                if (!store(x))
                    return SEQ_NO_ROOM;
                ++count;
                continue;
            }
            // The repeat count was added to x like a step, so the last difference gives it back:
            // 10, 20, 30, 45, 47 means two repeats. The marker takes the place of 47, and the line
            // is then copied twice.
            if (count % 2 == 1) {
                int32_t n = runs[used - 1] - runs[used - 2];
                runs[used - 1] = kLineEnd;
                int32_t len = used - line_first;
                for (int32_t r = 0; r < n; ++r) {
                    if (!start_line())
                        return SEQ_NO_ROOM;
                    for (int32_t i = 0; i < len; ++i)
                        if (!store(runs[line_first + i]))
                            return SEQ_NO_ROOM;
                }
            } else if (!store(kLineEnd)) {
                return SEQ_NO_ROOM;
            }
            break;
        }
    }
    // Set only on success; the word count includes the end markers.
    lines[0] = used;
    lines[1] = nlines;
    return 0;
}

} // namespace

void rws_sc_codec(const char* command, int32_t command_len, int16_t* data,
                  const int32_t* data_cap, float* head, int16_t* khead, int16_t* runs,
                  const int32_t* runs_cap, int32_t* lines, const int32_t* lines_cap,
                  int32_t* status)
{
    if (!status)
        return;
    *status = 0;
    if (!data || !data_cap || !head || !khead || !runs || !runs_cap || !lines || !lines_cap) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    auto is = [&](const char* w) {
        return fstr_compare(command, w, command_len, static_cast<int>(std::strlen(w))) == 0;
    };
    // WWRF packs without folding, so equal lines are coded one by one. A command outside this list
    // unpacks, and khead must be given even then, though unpacking leaves it unused.
    bool wwrf = is("WWRF") || is("wwrf");
    bool packs = wwrf || is("WRITE") || is("write") || is("NEW") || is("new") || is("APP") ||
                 is("app");
    if (packs)
        *status = pack(!wwrf, data, *data_cap, head, khead, runs, *runs_cap, lines, *lines_cap);
    else
        *status = unpack(data, *data_cap, head, runs, *runs_cap, lines, *lines_cap);
}
