// Compaction of a held font image and the unchanged-record test, on images
// assembled word by word (header words counted from 0, record words from 1).
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// An empty "vx" header (L = 72, directory at word 69) with records of
// `words` length placed at the given file words (counted from 1), numbers
// given in directory order. Record word 4 holds the number; the contour
// header is empty and the data words fill the rest.
std::vector<int16_t> image_with(const std::vector<std::pair<int, int>>& number_at, int words,
                                int free_word)
{
    std::vector<int16_t> im(8192, 0);
    im[1] = 55;
    im[56] = 12;
    im[57] = 1;
    im[68] = 1;
    std::memcpy(reinterpret_cast<char*>(im.data()) + 98, "vx", 2);
    int n = static_cast<int>(number_at.size());
    im[0] = static_cast<int16_t>(72 + 3 * n);
    im[58] = static_cast<int16_t>(n);
    im[69] = static_cast<int16_t>(3 + 3 * n);
    im[70] = 1;
    im[71] = static_cast<int16_t>(free_word);
    for (int k = 0; k < n; ++k) {
        auto [number, at] = number_at[static_cast<size_t>(k)];
        im[72 + 3 * k] = static_cast<int16_t>(number);
        im[73 + 3 * k] = 1;
        im[74 + 3 * k] = static_cast<int16_t>(at);
        int16_t* r = im.data() + at - 1; // record word 1
        r[0] = 0;
        r[1] = static_cast<int16_t>(words);
        r[2] = 3;
        r[3] = static_cast<int16_t>(number);
        r[5] = 12;
        r[6] = 1;
        r[16] = 1;
        r[17] = 0; // contour header words 18, 19: empty
        r[18] = 2;
        r[19] = 0; // data words: length words 20, 21
        r[20] = static_cast<int16_t>(words - 19);
        for (int w = 22; w <= words; ++w)
            r[w - 1] = static_cast<int16_t>(number * 100 + w);
    }
    return im;
}

} // namespace

TEST(SeqCompact, SortsTheDirectoryAndClosesTheGaps)
{
    // Records of 30 words: number 9 at 1100, 5 at 1200 (gaps before both).
    std::vector<int16_t> im = image_with({{9, 1100}, {5, 1200}}, 30, 1229);
    std::vector<int16_t> rec9(im.begin() + 1099, im.begin() + 1129);
    std::vector<int16_t> rec5(im.begin() + 1199, im.begin() + 1229);
    int32_t st = -1;
    rws_seq_compact(im.data(), &st, static_cast<int64_t>(im.size()));
    ASSERT_EQ(st, 0);
    // Directory sorted by number; records keep their address order behind
    // the header, three words after it left free.
    // L = 78: the first record starts at file word 82.
    EXPECT_EQ(im[72], 5);
    EXPECT_EQ(im[74], 112);
    EXPECT_EQ(im[75], 9);
    EXPECT_EQ(im[77], 82);
    EXPECT_EQ(std::vector<int16_t>(im.begin() + 81, im.begin() + 111), rec9);
    EXPECT_EQ(std::vector<int16_t>(im.begin() + 111, im.begin() + 141), rec5);
    EXPECT_EQ(im[71], 141); // free pointer: last word in use
    EXPECT_EQ(im[78] | im[79] | im[80], 0); // the words behind the header zeroed

    std::vector<int16_t> empty = image_with({}, 30, 1024);
    rws_seq_compact(empty.data(), &st, static_cast<int64_t>(empty.size()));
    EXPECT_EQ(st, SEQ_NOT_FOUND);

    // Overlapping records are refused before anything moves.
    std::vector<int16_t> bad = image_with({{1, 1100}, {2, 1110}}, 30, 1139);
    std::vector<int16_t> copy = bad;
    rws_seq_compact(bad.data(), &st, static_cast<int64_t>(bad.size()));
    EXPECT_EQ(st, SEQ_READ_ERROR);
    EXPECT_EQ(bad, copy);
}

TEST(SeqUnchanged, ComparesHeaderContourHeaderAndDataSkippingDates)
{
    std::vector<int16_t> im = image_with({{7, 1025}}, 30, 1054);
    const int16_t* r = im.data() + 1024;
    float head[100] = {};
    for (int i = 0; i < 17; ++i)
        head[i] = r[i];
    std::vector<int16_t> khead(r + 17, r + 19), data(r + 19, r + 30);
    int32_t number = 7, result = -1;
    rws_char_unchanged(&number, "s", 1, im.data(), head, khead.data(), data.data(), &result,
                       static_cast<int64_t>(im.size()));
    EXPECT_EQ(result, 0);
    head[4] = 1234; // record word 5: a date word of "vx" fonts
    head[6] = 99;   // record word 7
    rws_char_unchanged(&number, "s", 1, im.data(), head, khead.data(), data.data(), &result,
                       static_cast<int64_t>(im.size()));
    EXPECT_EQ(result, 0);
    data[5] += 1;
    rws_char_unchanged(&number, "s", 1, im.data(), head, khead.data(), data.data(), &result,
                       static_cast<int64_t>(im.size()));
    EXPECT_EQ(result, 1);
    number = 8;
    rws_char_unchanged(&number, "s", 1, im.data(), head, khead.data(), data.data(), &result,
                       static_cast<int64_t>(im.size()));
    EXPECT_EQ(result, SEQ_NOT_FOUND);
}
