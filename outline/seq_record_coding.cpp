#include "outline/seq_record_coding.h"

#include "fontstore/seqfile/fixed_string.h"
#include "fontstore/seqfile/seqfile.h"

#include <cstring>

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
    bool skip_dates = fstr_compare(tag, "vx", 2, 2) == 0 || fstr_compare(tag, "VX", 2, 2) == 0 ||
                      fstr_compare(tag, "sc", 2, 2) == 0 || fstr_compare(tag, "SC", 2, 2) == 0;
    for (int64_t i = 0; i < hl; ++i) {
        if (skip_dates && (i == 4 || i == 6))
            continue;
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
