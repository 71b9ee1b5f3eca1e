// Length, copy and release of hint instruction code.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Builds a code block with malloc: a 4-byte length in host byte order, then the 16-bit words. The
// length counts itself, so three words give 4 + 2 * 3 = 10. A nonzero length_word changes only the
// stored length, not the allocation. The caller must release the block.
RwsHintCode* make_code(std::initializer_list<uint16_t> words, uint32_t length_word = 0)
{
    uint32_t len = 4 + 2 * static_cast<uint32_t>(words.size());
    auto* bytes = static_cast<unsigned char*>(std::malloc(len));
    uint32_t lw = length_word ? length_word : len;
    std::memcpy(bytes, &lw, 4);
    size_t i = 4;
    for (uint16_t w : words) {
        std::memcpy(bytes + i, &w, 2);
        i += 2;
    }
    return reinterpret_cast<RwsHintCode*>(bytes);
}

}  // namespace

TEST(HintCode, LengthOfEmptyAndShortCodes)
{
    EXPECT_EQ(InstrBlockLength(nullptr), 0u);
    RwsHintCode* four = make_code({});
    EXPECT_EQ(InstrBlockLength(four), 4u);
    RwsHintCode* three = make_code({}, 3);
    EXPECT_EQ(InstrBlockLength(three), 0u);
    InstrCodeFree(&four);
    EXPECT_EQ(four, nullptr);
    // The first call left the pointer null, so this one checks that releasing an absent code is
    // harmless.
    InstrCodeFree(&four);
    std::free(three);
}

TEST(HintCode, CopyReplacesTarget)
{
    // Kind 1 (one point per item), block length 6, point 7.
    RwsHintCode* src = make_code({1, 6, 7});
    // The target already holds a block, so the copy has to replace it rather than fill a null
    // pointer.
    RwsHintCode* dst = make_code({2, 6, 3});
    ASSERT_EQ(InstrBlockCopy(&dst, src), 0);
    ASSERT_NE(dst, src);
    EXPECT_EQ(std::memcmp(dst, src, 10), 0);

    // A source whose length word is below 4 leaves no code.
    RwsHintCode* bad = make_code({}, 2);
    ASSERT_EQ(InstrBlockCopy(&dst, bad), 0);
    EXPECT_EQ(dst, nullptr);
    ASSERT_EQ(InstrBlockCopy(&dst, nullptr), 0);
    EXPECT_EQ(dst, nullptr);
    EXPECT_EQ(InstrBlockCopy(nullptr, src), 0);

    // Copying a code onto itself keeps it.
    RwsHintCode* self = make_code({1, 6, 9});
    // Source and target are the same block here; releasing the target before reading the source
    // would lose the code.
    ASSERT_EQ(InstrBlockCopy(&self, self), 0);
    EXPECT_EQ(InstrBlockLength(self), 10u);
    InstrCodeFree(&self);
    std::free(src);
    std::free(bad);
}

TEST(HintCode, CompareByLengthThenBytes)
{
    RwsHintCode* three = make_code({}, 3);  // empty, like a missing code
    RwsHintCode* four = make_code({});
    RwsHintCode* a = make_code({0x0102, 0x0304});
    RwsHintCode* same = make_code({0x0102, 0x0304});
    // Same length as a, 8 bytes, and different only in the final word, so a comparison that stops
    // early would miss it.
    RwsHintCode* last = make_code({0x0102, 0x0305});
    RwsHintCode* longer = make_code({0x0102, 0x0304, 0});
    struct Case {
        const RwsHintCode *x, *y;
        int want;
    };
    for (const Case& c : {Case{nullptr, nullptr, 0}, Case{nullptr, three, 0}, Case{a, same, 0},
                          Case{a, a, 0}, Case{four, four, 0}, Case{nullptr, four, 1},
                          Case{a, last, 1}, Case{a, longer, 1}, Case{a, nullptr, 1}}) {
        EXPECT_EQ(InstrBlockCompare(c.x, c.y), c.want);
        // Swapped arguments must give the same result: 1 means different, not greater.
        EXPECT_EQ(InstrBlockCompare(c.y, c.x), c.want);
    }
    for (RwsHintCode* code : {three, four, a, same, last, longer})
        std::free(code);
}
