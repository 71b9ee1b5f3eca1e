// Header chain, character directory and the header of a new font.
#include "fontstore/seqfile/seqfile.h"

#include "util/util.h"

#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Follows a chain of lengths: each section starts with a word holding its own length, which leads
// to the next section, and the directory comes last. Positions are 0-based indexes into image.
// With sections of 55, 12 and 1 words they start at 1, 56 and 68, the directory starts at 69, and
// an empty directory of 3 words makes L 72.
int seq_header_parse(const int16_t* image, int64_t image_words, SeqHeaderInfo* info)
{
    *info = SeqHeaderInfo();
    if (!image || image_words < 60)
        return SEQ_READ_ERROR;
    auto word = [&](int64_t i) -> int32_t { return image[i]; };
    // L and the directory length are read unsigned because they can pass 32767. The section
    // lengths are signed, and the checks against small values keep the chain moving forward.
    int32_t L = static_cast<uint16_t>(image[0]);
    int32_t s1 = word(1);
    if (s1 < 1)
        return SEQ_READ_ERROR;
    int64_t p2 = 1 + static_cast<int64_t>(s1);
    if (p2 + 2 >= image_words)
        return SEQ_READ_ERROR;
    int32_t b = word(p2);
    if (b < 3) // FontType and NumChars belong to section 2
        return SEQ_READ_ERROR;
    int64_t p3 = p2 + b;
    if (p3 >= image_words)
        return SEQ_READ_ERROR;
    int32_t c = word(p3);
    if (c < 1)
        return SEQ_READ_ERROR;
    int64_t dir = p3 + c;
    if (dir + 2 >= image_words)
        return SEQ_READ_ERROR;
    int32_t D = static_cast<uint16_t>(image[dir]);
    // The directory has three leading words and three more per entry, and it must end exactly
    // where the header ends.
    if (D < 3 || (D - 3) % 3 != 0 || dir + D != L)
        return SEQ_READ_ERROR;
    info->L = L;
    info->b = b;
    info->c = c;
    info->dir = static_cast<int32_t>(dir);
    info->D = D;
    info->entries = (D - 3) / 3;
    info->free_record = word(dir + 1);
    info->free_word = word(dir + 2);
    info->free_index =
        static_cast<int64_t>(info->free_record - 1) * kSeqRecordWords + info->free_word;
    // info is already filled in here, so the sizes can be read even when SEQ_NO_ROOM is returned.
    if (L > image_words)
        return SEQ_NO_ROOM;
    return 0;
}

namespace {

// A widened copy of one directory entry; changing it does not change the image.
struct Entry {
    int32_t number; // stored form
    int32_t record;
    int32_t word;
};

// Numbers compared unsigned: stored forms converted back.
int32_t unsigned_number(int32_t stored) { return charnum_from_stored(stored); }

// The order is strict: an address is not less than itself, which lets function 9 step past the
// record it is given.
bool addr_less(int32_t r1, int32_t w1, int32_t r2, int32_t w2)
{
    return r1 < r2 || (r1 == r2 && w1 < w2);
}

// The first of the n directory entries (number, record, word) at e whose stored number is
// number, or -1. Eight entries at a time where SSE2 is there: their 24 words are compared at
// once and only the number words of the result are looked at.
int32_t first_entry_of(const int16_t* e, int32_t n, int32_t number)
{
    int32_t k = 0;
#if defined(__SSE2__)
    // A number outside 16 bits can equal no entry, but the cast below would shorten it and could
    // produce a false hit. It goes to the plain loop instead.
    if (number >= -32768 && number <= 32767) {
        const __m128i v = _mm_set1_epi16(static_cast<int16_t>(number));
        for (; k + 8 <= n; k += 8) {
            const int16_t* g = e + 3 * k;
            auto hits = [&](int at) {
                return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(
                    _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g + at)),
                                    v))));
            };
            // Words 0, 3, ..., 21 hold the numbers: bits 2 * word of the three masks.
            const uint64_t m = (hits(0) & 0x1041) | (hits(8) & 0x4104) << 16 |
                               (hits(16) & 0x0410) << 32;
            // An entry takes six mask bits, so the lowest set bit divided by 6 is the first match
            // in the group. Entry 4 has its number in word 12, which is bit 24, and 24 / 6 gives
            // 4. The test for zero is needed because __builtin_ctzll is undefined there.
            if (m)
                return k + __builtin_ctzll(m) / 6;
        }
    }
#endif
    // Takes the last entries, fewer than eight, or all of them when the block above did not run.
    for (; k < n; ++k)
        if (e[3 * k] == number)
            return k;
    return -1;
}

// The new entry of function 3 behind the last one (its number not in the
// directory): 0, or 17 when the header has no room for it.
int32_t append_entry(int16_t* image, const SeqHeaderInfo& h, int64_t limit, int32_t number,
                     int32_t record, int32_t word)
{
    // The lengths are unsigned 16-bit words: 65532 + 3 still fits, while 65533 + 3 would wrap to
    // 0.
    if (h.L >= 65533 || h.D >= 65533 || h.L + 3 > limit)
        return SEQ_NO_ROOM;
    const int32_t num_chars_word = 1 + image[1] + 2;
    // The entry goes directly behind the header, into the three words that rws_seq_compact keeps
    // open. The character count, directory length and header length must all grow with it, or the
    // next parse fails or the count disagrees.
    image[h.L] = static_cast<int16_t>(number);
    image[h.L + 1] = static_cast<int16_t>(record);
    image[h.L + 2] = static_cast<int16_t>(word);
    image[num_chars_word] = static_cast<int16_t>(image[num_chars_word] + 1);
    image[h.dir] = static_cast<int16_t>(static_cast<uint16_t>(h.D + 3));
    image[0] = static_cast<int16_t>(static_cast<uint16_t>(h.L + 3));
    return 0;
}

} // namespace

// Appends without searching, so the caller has to know that the number is not in the directory; a
// repeated number would get a second entry. Any header failure, including SEQ_NO_ROOM, is reported
// as SEQ_READ_ERROR.
int seq_dir_append_absent(int16_t* image, int64_t image_words, int32_t number, int32_t record,
                          int32_t word)
{
    SeqHeaderInfo h;
    // A negative size means no bound. The quarter of the maximum leaves headroom for adding to the
    // limit without overflow.
    int64_t limit = image_words < 0 ? std::numeric_limits<int64_t>::max() / 4 : image_words;
    if (seq_header_parse(image, limit, &h) != 0)
        return SEQ_READ_ERROR;
    return seqfile_detail::append_absent_parsed(h, image, limit, number, record, word);
}

// h must describe the image as it is now. After a successful append its L, D and entries are out
// of date, so the header has to be parsed again before the next call.
int32_t seqfile_detail::append_absent_parsed(const SeqHeaderInfo& h, int16_t* image,
                                             int64_t limit, int32_t number, int32_t record,
                                             int32_t word)
{
    if (number > 32767)
        number = charnum_to_stored(number);
    return append_entry(image, h, limit, number, record, word);
}

// Parses the header anew on each call, so changes made by an earlier call are seen. delta may be
// null, as only function 8 reads it. status is cleared first, so a result left from an earlier
// call does not survive.
void vdx_chardir(const int32_t* function, int32_t* number, int32_t* record, int32_t* word,
                 int16_t* image, const int32_t* delta, int32_t* status, int64_t image_words)
{
    if (!status)
        return;
    *status = 0;
    if (!function || !number || !record || !word || !image) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    SeqHeaderInfo h;
    int64_t limit = image_words < 0 ? std::numeric_limits<int64_t>::max() / 4 : image_words;
    if (seq_header_parse(image, limit, &h) != 0) {
        if (*number > 32767)
            *number = charnum_to_stored(*number);
        *status = SEQ_READ_ERROR;
        return;
    }
    *status = seqfile_detail::chardir_parsed(h, *function, number, record, word, image, delta,
                                             limit);
}

// Runs one directory function on a header that is already parsed. number is turned into its stored
// form on entry, because the entries are compared in that form, and back again on exit. Functions
// that change the directory leave h behind the image.
int32_t seqfile_detail::chardir_parsed(const SeqHeaderInfo& h, int32_t function,
                                       int32_t* number, int32_t* record, int32_t* word,
                                       int16_t* image, const int32_t* delta, int64_t limit)
{
    if (*number > 32767)
        *number = charnum_to_stored(*number);
    const int32_t base = h.dir + 3; // first entry
    const int32_t n = h.entries;
    auto entry = [&](int32_t k) {
        int16_t* e = image + base + 3 * k;
        return Entry{e[0], e[1], e[2]};
    };
    // The entry k a search found (none where k < 0), handed to the caller.
    auto give = [&](int32_t k) -> int {
        // When nothing is found, the caller's number, record and word keep their values.
        if (k < 0)
            return SEQ_NOT_FOUND;
        const Entry e = entry(k);
        *number = e.number;
        *record = e.record;
        *word = e.word;
        return 0;
    };
    const int32_t num_chars_word = 1 + image[1] + 2;

    int32_t st = 0;
    switch (function) {
    case 1: {
        const int32_t k = first_entry_of(image + base, n, *number);
        if (k < 0) {
            st = SEQ_NOT_FOUND;
        } else {
            *record = image[base + 3 * k + 1];
            *word = image[base + 3 * k + 2];
        }
        break;
    }
    case 2:
    case 10: {
        // Nearness is judged on the unsigned scale, so a stored negative is raised first: -1
        // becomes 65534 and ranks above 32767.
        int32_t g = *number;
        if (g >= -32767 && g <= -1)
            g += 65535;
        const bool up = function == 2;
        // No number lies nearer to g than its neighbour: when the neighbour has one stored
        // form (32767 has two, 32767 and -32768), the first entry of that form is the one.
        const int32_t beside = up ? g + 1 : g - 1;
        if (beside >= 0 && beside <= 65534 && beside != 32767) {
            const int32_t k = first_entry_of(image + base, n, charnum_to_stored(beside));
            if (k >= 0) {
                st = give(k);
                break;
            }
        }
        // Full scan for the closest number on the wanted side. The comparisons are strict, so of
        // several equal numbers the first entry wins, and reaching the direct neighbour ends the
        // search early.
        int32_t best = -1, best_u = 0;
        for (int32_t k = 0; k < n; ++k) {
            int32_t u = unsigned_number(entry(k).number);
            if (!(up ? u > g : u < g))
                continue;
            if (best < 0 || (up ? u < best_u : u > best_u)) {
                best = k;
                best_u = u;
                if (u == beside)
                    break;
            }
        }
        st = give(best);
        break;
    }
    case 3: {
        const int32_t k = first_entry_of(image + base, n, *number);
        if (k < 0) {
            // A known number only gets a new address, and the header keeps its size. An unknown
            // one lengthens the directory, which can fail for lack of room.
            st = append_entry(image, h, limit, *number, *record, *word);
        } else {
            image[base + 3 * k + 1] = static_cast<int16_t>(*record);
            image[base + 3 * k + 2] = static_cast<int16_t>(*word);
        }
        break;
    }
    case 4:
        image[h.dir + 1] = static_cast<int16_t>(*record);
        image[h.dir + 2] = static_cast<int16_t>(*word);
        break;
    case 7:
        *record = h.free_record;
        *word = h.free_word;
        break;
    case 5: {
        // The first entry of the lowest address: (record, word) in the order
        // of addr_less. An entry of a higher record is passed over on its record
        // word alone (most entries are: records are filed in rising order).
        const int16_t* e0 = image + base;
        // Entry 0 is the starting candidate, and its words are read only if there is one. An empty
        // directory gives -1 and so SEQ_NOT_FOUND.
        int32_t best = n > 0 ? 0 : -1;
        int16_t best_record = n > 0 ? e0[1] : 0, best_word = n > 0 ? e0[2] : 0;
        for (int32_t k = 1; k < n; ++k) {
            const int16_t* e = e0 + 3 * k;
            if (e[1] > best_record)
                continue;
            // Higher records were skipped above, so the word decides only between entries of the
            // same record.
            if (e[1] < best_record || e[2] < best_word) {
                best = k;
                best_record = e[1];
                best_word = e[2];
            }
        }
        st = give(best);
        break;
    }
    case 9: {
        int32_t best = -1, best_record = 0, best_word = 0;
        for (int32_t k = 0; k < n; ++k) {
            Entry e = entry(k);
            // Only addresses strictly behind the given one count, and the lowest of them is
            // returned. The given address need not belong to an entry any more, so a caller may
            // move a record and still continue from where it was.
            if (!addr_less(*record, *word, e.record, e.word))
                continue;
            if (best < 0 || addr_less(e.record, e.word, best_record, best_word)) {
                best = k;
                best_record = e.record;
                best_word = e.word;
            }
        }
        st = give(best);
        break;
    }
    case 6: {
        int32_t found = -1, highest = -1;
        for (int32_t k = 0; k < n; ++k) {
            Entry e = entry(k);
            if (found < 0 && e.number == *number)
                found = k;
            // The scan also finds the entry with the highest address, since only the removal of
            // the last record lets the used area shrink.
            if (highest < 0) {
                highest = k;
            } else {
                Entry hb = entry(highest);
                if (addr_less(hb.record, hb.word, e.record, e.word))
                    highest = k;
            }
        }
        if (found < 0) {
            st = SEQ_NOT_FOUND;
            break;
        }
        // The free position moves back to the word before the removed record. If that record began
        // at word 1 of record 3, this is the last word of record 2. Removing any other record
        // leaves the free position alone, and its space stays as a gap until compaction.
        if (found == highest) {
            Entry e = entry(found);
            int32_t r = e.record, w = e.word - 1;
            if (w < 1) {
                r -= 1;
                w = kSeqRecordWords;
            }
            image[h.dir + 1] = static_cast<int16_t>(r);
            image[h.dir + 2] = static_cast<int16_t>(w);
        }
        int16_t* at = image + base + 3 * found;
        // Later entries move down over the removed one, keeping their order. With 5 entries and
        // index 1 removed, 3 entries or 9 words move, and the last three words of the old header
        // are cleared.
        int32_t after = (n - found - 1) * 3;
        std::memmove(at, at + 3, static_cast<size_t>(after) * sizeof(int16_t));
        std::memset(image + h.L - 3, 0, 3 * sizeof(int16_t));
        image[0] = static_cast<int16_t>(static_cast<uint16_t>(h.L - 3));
        image[num_chars_word] = static_cast<int16_t>(image[num_chars_word] - 1);
        image[h.dir] = static_cast<int16_t>(static_cast<uint16_t>(h.D - 3));
        break;
    }
    case 8: {
        // A null delta counts as 0 and is refused like any other value out of range, before an
        // address has changed.
        int32_t d = delta ? *delta : 0;
        if (d < 1 || d > kSeqRecordWords) {
            st = SEQ_BAD_ARGUMENT;
            break;
        }
        auto shift = [&](int16_t* rec, int16_t* wd) {
            // A shift is at most one record long, so a single carry is enough: the last word of a
            // record shifted by 1 becomes word 1 of the next.
            int32_t w = *wd + d, r = *rec;
            if (w > kSeqRecordWords) {
                w -= kSeqRecordWords;
                r += 1;
            }
            *rec = static_cast<int16_t>(r);
            *wd = static_cast<int16_t>(w);
        };
        for (int32_t k = 0; k < n; ++k)
            shift(image + base + 3 * k + 1, image + base + 3 * k + 2);
        // The free position shifts along with the entries so that it still matches them. Only
        // addresses change here; the record contents are not moved.
        shift(image + h.dir + 1, image + h.dir + 2);
        break;
    }
    case 11: {
        int32_t high = 0;
        for (int32_t k = 0; k < n; ++k) {
            int32_t u = unsigned_number(entry(k).number);
            if (u > high)
                high = u;
        }
        int32_t g = *number <= 32767 ? *number : high;
        // The result lies above both the given number and the highest one in use: with 200 as the
        // highest, 500 gives 501 and 100 gives 201.
        int32_t next = (g > high ? g : high) + 1;
        if (next > 65534)
            st = SEQ_NO_ROOM;
        else
            *number = charnum_to_stored(next);
        break;
    }
    default:
        st = SEQ_BAD_ARGUMENT;
        break;
    }
    // Reached by failing functions too. A stored -25535 goes back to the caller as 40000, while
    // -32768 lies outside the range and stays as it is.
    if (*number < 0 && *number >= -32767)
        *number += 65535;
    return st;
}

// ---------------------------------------------------------------------------

namespace {

// Decides the size of the second header section from a two-character tag.
bool tag_has_long_section(const char* tag, int32_t tag_len)
{
    static const char* const tags[] = {"SC", "sc", "BI", "bi", "SN", "sn", "GS", "gs", "G1",
                                       "g1", "G2", "g2", "G3", "g3", "G4", "g4", "G5", "g5",
                                       "VC", "vc", "VS", "vs", "V1", "v1", "VE", "ve"};
    for (const char* t : tags)
        if (fstr_compare(tag, t, tag_len, 2) == 0)
            return true;
    return false;
}

} // namespace

// Writes the header of a font without characters, laid out so that seq_header_parse can follow it.
// No size is passed in, so image must have room for 79 words with a long second section, or 72
// otherwise.
void rws_seq_header_init(int16_t* image, const char* name, const char* tag, int32_t name_len,
                         int32_t tag_len)
{
    if (!image)
        return;
    if (!name)
        name_len = 0;
    if (!tag)
        tag_len = 0;
    char joined[14];
    const char* pieces[] = {name ? name : "", ".", tag ? tag : ""};
    int lengths[] = {name_len, 1, tag_len};
    fstr_concat(joined, pieces, lengths, 3, 14);
    char packed[14];
    int n = 0;
    // Removes all blanks, also those between name and dot, and pads the end again, so a name "AB
    // " with tag "SC" becomes "AB.SC".
    for (char ch : joined)
        if (ch != ' ')
            packed[n++] = ch;
    std::memset(packed + n, ' ', static_cast<size_t>(14 - n));

    int b = tag_has_long_section(tag, tag_len) ? 19 : 12;
    int L = 1 + 55 + b + 1 + 3;
    std::memset(image, 0, static_cast<size_t>(L) * sizeof(int16_t));
    image[0] = static_cast<int16_t>(L);
    image[1] = 55;
    char* bytes = reinterpret_cast<char*>(image);
    std::memcpy(bytes + 6, packed, 14);
    // Blanks fill words 10 to 48, two bytes each. The name before them takes words 3 to 9, and the
    // tag follows at byte 98, which is word 49.
    std::memset(bytes + 20, ' ', (48 - 10 + 1) * 2);
    char tag2[2];
    fstr_copy(tag2, tag ? tag : "", 2, tag_len);
    std::memcpy(bytes + 98, tag2, 2);
    int d, m, y;
    get_date_dmy(&d, &m, &y);
    image[50] = image[53] = static_cast<int16_t>(d);
    image[51] = image[54] = static_cast<int16_t>(m);
    image[52] = image[55] = static_cast<int16_t>(y);
    // The second section starts at word 56, right after the 55 words of the first. Its character
    // count in word 58 is left at the zero set above.
    image[56] = static_cast<int16_t>(b);
    image[57] = 1;
    // The third section consists of its length word alone, and the directory length of 3 means no
    // entries yet.
    image[56 + b] = 1;
    image[57 + b] = 3;
    image[58 + b] = 1;
    image[59 + b] = 1024;
}
