/*
 * Packs the character records of a font image together so that the gaps between them close. The
 * header and every directory entry are checked first, so a damaged image is refused before a word
 * changes. The directory is then sorted, and vdx_chardir is used to visit the records from the
 * lowest address up and to rewrite the entry of each one moved. That order is essential: a record
 * slides down only into space that earlier records have already given up.
 */
#include "fontstore/seqfile/seq_compact.h"

#include "fontstore/seqfile/seqfile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Splits a 1-based file word into a 1-based record and word. Subtracting 1 first keeps the last
// word of a record in it: kSeqRecordWords gives (1, kSeqRecordWords), the next word gives (2, 1).
void address_of(int64_t word1, int32_t* record, int32_t* word)
{
    *record = static_cast<int32_t>((word1 - 1) / kSeqRecordWords + 1);
    *word = static_cast<int32_t>(word1 - static_cast<int64_t>(kSeqRecordWords) * (*record - 1));
}

} // namespace

void rws_seq_compact(int16_t* image, int32_t* status, int64_t image_words)
{
    if (!status)
        return;
    SeqHeaderInfo h;
    if (!image || seq_header_parse(image, image_words, &h) != 0) {
        *status = SEQ_READ_ERROR;
        return;
    }
    const int32_t m = h.entries;
    if (m == 0) {
        *status = SEQ_NOT_FOUND;
        return;
    }
    int16_t* dir = image + h.dir + 3;

    // Check every record before anything moves: inside the record area,
    // well-formed lengths, no two records overlapping.
    struct Span {
        int64_t start; // 1-based file word
        int64_t length;
    };
    std::vector<Span> spans;
    spans.reserve(static_cast<size_t>(m));
    const int64_t end = std::min<int64_t>(h.free_index, image_words);
    for (int32_t k = 0; k < m; ++k) {
        int32_t r = dir[3 * k + 1], w = dir[3 * k + 2];
        if (r < 1 || w < 1 || w > kSeqRecordWords) {
            *status = SEQ_READ_ERROR;
            return;
        }
        int64_t s = static_cast<int64_t>(r - 1) * kSeqRecordWords + w;
        // Both words of the length must lie behind the header and inside the used area before they
        // are read.
        if (s <= h.L || s + 1 > end) {
            *status = SEQ_READ_ERROR;
            return;
        }
        int64_t len = radix2048_join(image[s - 1], image[s]);
        if (len < 2 || s + len - 1 > end) {
            *status = SEQ_READ_ERROR;
            return;
        }
        spans.push_back({s, len});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    // After sorting, comparing neighbours is enough. Two entries with the same address fail too,
    // as each length is at least 2.
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].start < spans[i - 1].start + spans[i - 1].length) {
            *status = SEQ_READ_ERROR;
            return;
        }
    }

    // Bubble sort of the entries by number, small numbers to the front.
    for (int32_t p = 2; p <= m; ++p) {
        bool exchanged = false;
        for (int32_t j = m; j >= p; --j) {
            int16_t* a = dir + 3 * (j - 1);
            int16_t* b = dir + 3 * (j - 2);
            // Stored forms compare as signed values, so negative ones come first.
            if (a[0] < b[0]) {
                int16_t t[3];
                std::memcpy(t, a, sizeof t);
                std::memcpy(a, b, sizeof t);
                std::memcpy(b, t, sizeof t);
                exchanged = true;
            }
        }
        if (!exchanged)
            break;
    }

    int32_t fn, number = 0, record = 0, word = 0, st = 0, delta = 0;
    fn = 5;
    vdx_chardir(&fn, &number, &record, &word, image, &delta, &st, image_words);
    if (st != 0) {
        *status = st;
        return;
    }
    const int64_t U = h.L;
    int64_t S = static_cast<int64_t>(record - 1) * kSeqRecordWords + word;
    for (int64_t i = U + 1; i <= S - 1; ++i)
        image[i - 1] = 0;
    // With a header of 100 words, the first record goes to word 104 and 101 to 103 stay zero.
    int64_t T = U + 4;
    int64_t L = radix2048_join(image[S - 1], image[S]);
    for (int32_t k = 0; k < m; ++k) {
        int32_t old_record = record, old_word = word;
        if (S > T) {
            std::memmove(image + T - 1, image + S - 1, static_cast<size_t>(L) * sizeof(int16_t));
            int32_t r, w;
            address_of(T, &r, &w);
            fn = 3;
            int32_t num = number;
            vdx_chardir(&fn, &num, &r, &w, image, &delta, &st, image_words);
            if (st != 0) {
                *status = st;
                return;
            }
        }
        fn = 9;
        // The search continues from the old address; the entry just moved now lies below it and is
        // not found again.
        record = old_record;
        word = old_word;
        vdx_chardir(&fn, &number, &record, &word, image, &delta, &st, image_words);
        if (st != 0)
            break;
        T += L;
        S = static_cast<int64_t>(record - 1) * kSeqRecordWords + word;
        L = radix2048_join(image[S - 1], image[S]);
    }
    int32_t r, w;
    // The free position is the last used word: a final record of 10 words at 104 gives 113.
    address_of(T + L - 1, &r, &w);
    fn = 4;
    vdx_chardir(&fn, &number, &r, &w, image, &delta, &st, image_words);
    *status = st;
}
