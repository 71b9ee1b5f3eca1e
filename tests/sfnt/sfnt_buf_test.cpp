// The sectioned byte buffer: section order, room, cursor mode, links, the
// finished block and the two-pass form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "sfnt/sfnt.h"

namespace {

// Takes the whole block out of buf and frees it after copying, so buf holds no data afterwards. A
// test must therefore make its checks on buf->data before calling this, and can call it usefully
// once per finish.
std::vector<uint8_t> bytes_of(SfntBuf* buf, uint32_t* length = nullptr)
{
    uint8_t* data = nullptr;
    uint32_t len = 0;
    SfntBufTake(buf, kSfntBufWhole, &data, &len);
    std::vector<uint8_t> out;
    // The copy runs to the next multiple of 4 and so includes the zero padding, while len stays
    // the unpadded table length: 6 bytes give a vector of 8. Reading past len relies on
    // SfntBufFinish having padded the block first.
    if (data)
        out.assign(data, data + ((len + 3) & ~3u));
    std::free(data);
    if (length)
        *length = len;
    return out;
}

}  // namespace

TEST(SfntBuf, SectionsLieBackToBackInIndexOrder)
{
    SfntBuf* buf = SfntBufNew();
    ASSERT_NE(buf, nullptr);
    SfntBufPutBE16(buf, 0, 0x0102);
    SfntBufPutBE16(buf, 1, 0x0304);
    // Section 1 already holds bytes, so this append to section 0 has to push them back: section 1
    // moves from offset 2 to 4, and 5, 6 end up before 3, 4.
    SfntBufPutBE16(buf, 0, 0x0506);
    EXPECT_EQ(buf->length, 6u);
    EXPECT_EQ(SfntBufSectionStart(buf, 1), 4u);
    EXPECT_EQ(SfntBufTotalLength(buf), 6u);
    EXPECT_EQ(SfntBufFinish(buf), 0);
    uint32_t len = 0;
    EXPECT_EQ(bytes_of(buf, &len), (std::vector<uint8_t>{1, 2, 5, 6, 3, 4, 0, 0}));
    EXPECT_EQ(len, 6u);
    EXPECT_EQ(SfntBufStatus(buf), 0);
    SfntBufDelete(&buf);
    EXPECT_EQ(buf, nullptr);
    // The first delete set the pointer to null; a repeated delete must accept that.
    SfntBufDelete(&buf);
    EXPECT_EQ(SfntBufStatus(nullptr), 7006);
}

TEST(SfntBuf, WritesOfEveryWidthAndArrays)
{
    SfntBuf buf;
    SfntBufInit(&buf);
    const uint16_t w16[] = {0x1122, 0x3344};
    const uint32_t w32[] = {0x55667788};
    // Only the low 8 bits are kept, so 0x1AB is stored as 0xAB.
    SfntBufPutByte(&buf, 0, 0x1AB);
    SfntBufPutBE32(&buf, 0, 0xA1B2C3D4);
    SfntBufPutBE16Array(&buf, 0, w16, 2);
    SfntBufPutBE32Array(&buf, 0, w32, 1);
    // A null source still takes up its room, here 2 zero bytes; the null PutBytes below adds 1
    // more in the same way.
    SfntBufPutBE16Array(&buf, 0, nullptr, 1);
    SfntBufPutBytes(&buf, 0, "xy", 2);
    SfntBufPutBytes(&buf, 0, nullptr, 1);
    // Zero bytes from a null source is a valid call that adds nothing, yet its result is non-null,
    // since null signals failure.
    EXPECT_NE(SfntBufPutBytes(&buf, 0, nullptr, 0), nullptr);
    ASSERT_EQ(SfntBufFinish(&buf), 0);
    // 1 + 4 + 4 + 4 + 2 + 2 + 1 = 18 bytes written, then 2 of padding.
    EXPECT_EQ(bytes_of(&buf), (std::vector<uint8_t>{0xAB, 0xA1, 0xB2, 0xC3, 0xD4, 0x11, 0x22, 0x33,
                                                     0x44, 0x55, 0x66, 0x77, 0x88, 0, 0, 'x', 'y', 0,
                                                     0, 0}));
    SfntBufClear(&buf);
}

TEST(SfntBuf, LinksArePatchedAtTheFinish)
{
    // {kind, offset wanted (section 1's start from section 0), status}
    const struct {
        // Selects the width of the patched field: 0 is four bytes, 1 is two, 2 is one. The finish
        // refuses 7, and also an offset too large for its field, such as 256 in one byte.
        uint32_t kind;
        uint32_t before;  // length of section 0
        int status;
    } cases[] = {
        {1, 6, 0},       {1, 65535, 0},   {1, 65536, 7006}, {2, 255, 0},
        {2, 256, 7006},  {0, 70000, 0},   {7, 6, 7006},
    };
    for (const auto& c : cases) {
        SfntBuf* buf = SfntBufNew();
        // The null source fills section 0 with zeros, so section 1 starts at exactly c.before and
        // the field at position 1 has room even at four bytes wide.
        SfntBufPutBytes(buf, 0, nullptr, c.before);
        SfntBufPutBE16(buf, 1, 0xBEEF);
        SfntBufAddLink(buf, 0, 1, 0, 1, c.kind);
        EXPECT_EQ(SfntBufFinish(buf), c.status) << c.kind << " " << c.before;
        if (c.status == 0) {
            const uint8_t* d = buf->data;
            // Reads the field back big-endian from position 1, in the width that its kind gives
            // it.
            uint32_t got = c.kind == 2 ? d[1]
                           : c.kind == 1 ? (d[1] << 8 | d[2])
                                         : (uint32_t(d[1]) << 24 | d[2] << 16 | d[3] << 8 | d[4]);
            EXPECT_EQ(got, c.before);
        }
        SfntBufDelete(&buf);
    }

    // The worked example: a 16-bit link at position 2 of a 6-byte section 0.
    SfntBuf* buf = SfntBufNew();
    SfntBufPutBytes(buf, 0, nullptr, 6);
    SfntBufPutBE16(buf, 1, 7);
    SfntBufLink* link = SfntBufAddLink(buf, 0, 1, 0, 2, 1);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(SfntBufLinkCount(buf), 1u);
    // A link to an empty section patches 0; a second section past the table
    // too.
    SfntBufPutBE16(buf, 0, 0xFFFF);
    // Section 0 has grown to 8 bytes since the first link was added. That link must come out as 8,
    // not 6, because offsets are worked out at the finish. This second field covers the 0xFFFF at
    // positions 6 and 7, so the zeros there prove that it was patched.
    SfntBufAddLink(buf, 0, 2, 0, 6, 1);
    ASSERT_EQ(SfntBufFinish(buf), 0);
    EXPECT_EQ(bytes_of(buf), (std::vector<uint8_t>{0, 0, 0, 8, 0, 0, 0, 0, 0, 7, 0, 0}));
    SfntBufDelete(&buf);

    // A target before its base, and a field outside the block.
    buf = SfntBufNew();
    SfntBufPutBE16(buf, 0, 1);
    SfntBufPutBE16(buf, 1, 2);
    SfntBufAddLink(buf, 1, 0, 1, 0, 1);
    EXPECT_EQ(SfntBufFinish(buf), 7006);
    SfntBufDelete(&buf);
    buf = SfntBufNew();
    SfntBufPutBE16(buf, 0, 1);
    // A link from a section to itself has offset 0, and its field fills bytes 0 and 1 of the
    // 2-byte table exactly, the last position that fits.
    SfntBufAddLink(buf, 0, 0, 0, 0, 1);
    EXPECT_EQ(SfntBufFinish(buf), 0);
    SfntBufDelete(&buf);
    buf = SfntBufNew();
    SfntBufPutBE16(buf, 0, 1);
    SfntBufAddLink(buf, 0, 0, 0, 1, 1);  // bytes 1 and 2: past the 2-byte table
    EXPECT_EQ(SfntBufFinish(buf), 7006);
    SfntBufDelete(&buf);
}

TEST(SfntBuf, PaddingAndCountedBytes)
{
    // A table of 5 bytes becomes a block of 8 whose last 3 bytes are 0.
    SfntBuf* buf = SfntBufNew();
    SfntBufPutBytes(buf, 0, "abcde", 5);
    ASSERT_EQ(SfntBufFinish(buf), 0);
    uint32_t len = 0;
    EXPECT_EQ(bytes_of(buf, &len), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 0, 0, 0}));
    EXPECT_EQ(len, 5u);
    SfntBufDelete(&buf);

    // Advancing the last section of a buffer with a block only counts; the
    // bytes are zeros after the finish.
    buf = SfntBufNew();
    SfntBufPutBE16(buf, 0, 0x0101);
    SfntBufPutBE16(buf, 1, 0x0202);
    SfntBufAdvance(buf, 1, 4);
    // buf->length covers just the bytes present in the block, 2 + 2. The 4 advanced bytes show up
    // in the section length at once, but reach the block at the finish.
    EXPECT_EQ(buf->length, 4u);
    EXPECT_EQ(SfntBufSectionLength(buf, 1), 6u);
    ASSERT_EQ(SfntBufFinish(buf), 0);
    EXPECT_EQ(bytes_of(buf, &len), (std::vector<uint8_t>{1, 1, 2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(len, 8u);
    SfntBufDelete(&buf);

    // Advancing an earlier section inserts zero bytes in front of the later
    // ones.
    buf = SfntBufNew();
    SfntBufPutBE16(buf, 0, 0x0101);
    SfntBufPutBE16(buf, 1, 0x0202);
    SfntBufAdvance(buf, 0, 2);
    // Appends behind the inserted zeros, at offset 4, and moves section 1 on to offset 5.
    SfntBufPutByte(buf, 0, 9);
    ASSERT_EQ(SfntBufFinish(buf), 0);
    EXPECT_EQ(bytes_of(buf, &len), (std::vector<uint8_t>{1, 1, 0, 0, 9, 2, 2, 0}));
    EXPECT_EQ(len, 7u);
    SfntBufDelete(&buf);
}

TEST(SfntBuf, CursorMode)
{
    SfntBuf* buf = SfntBufNew();
    SfntBufAdvance(buf, 0, 10);  // no block yet: only counted
    EXPECT_EQ(buf->data, nullptr);
    SfntBufSetCursor(buf, 0, 8);
    // Writing at a cursor overwrites existing bytes, so it needs a block. Counted room alone is
    // not enough: the write returns null and the buffer keeps status 7006.
    EXPECT_EQ(SfntBufPutBE32(buf, 0, 0x01020304), nullptr);
    EXPECT_EQ(SfntBufStatus(buf), 7006);
    SfntBufDelete(&buf);

    buf = SfntBufNew();
    SfntBufAdvance(buf, 0, 10);
    // This first real write creates the block, with the 10 counted bytes of section 0 as zeros in
    // front, which makes the cursor write below possible.
    SfntBufPutBE16(buf, 1, 0xAAAA);
    SfntBufSetCursor(buf, 0, 6);
    // Covers positions 6 to 9 and ends exactly at the section's end, so the cursor moves to 10
    // while the length stays 10.
    EXPECT_NE(SfntBufPutBE32(buf, 0, 0x01020304), nullptr);
    EXPECT_EQ(SfntBufCursor(buf, 0), 10u);
    EXPECT_EQ(SfntBufSectionLength(buf, 0), 10u);
    // Back in append mode the next byte goes in at position 10 and shifts section 1 to 11.
    SfntBufSetCursor(buf, 0, kSfntBufAppend);
    SfntBufPutByte(buf, 0, 0xEE);
    EXPECT_EQ(SfntBufStatus(buf), 0);
    ASSERT_EQ(SfntBufFinish(buf), 0);
    EXPECT_EQ(bytes_of(buf), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0xEE, 0xAA, 0xAA,
                                                    0, 0, 0}));
    SfntBufDelete(&buf);
}

TEST(SfntBuf, SectionsLinksAndIndexMinusOne)
{
    SfntBuf* buf = SfntBufNew();
    // Asking for section 5 creates sections 0 to 5, all empty, with counter -1 and in append mode.
    ASSERT_NE(SfntBufSectionAt(buf, 5), nullptr);
    EXPECT_EQ(SfntBufSectionCount(buf), 6u);
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(SfntBufSectionLength(buf, i), 0u);
        EXPECT_EQ(SfntBufCounter(buf, i), -1);
        EXPECT_EQ(SfntBufCursor(buf, i), kSfntBufAppend);
    }
    // Links grow on demand too, and a new one starts as kind 1, the two-byte field.
    ASSERT_NE(SfntBufLinkAt(buf, 2), nullptr);
    EXPECT_EQ(SfntBufLinkCount(buf), 3u);
    EXPECT_EQ(buf->links[0].kind, 1u);
    EXPECT_EQ(SfntBufStatus(buf), 0);
    EXPECT_EQ(SfntBufSectionAt(buf, kSfntBufWhole), nullptr);
    EXPECT_EQ(SfntBufStatus(buf), 7006);
    SfntBufDelete(&buf);

    buf = SfntBufNew();
    EXPECT_EQ(SfntBufLinkAt(buf, kSfntBufWhole), nullptr);
    EXPECT_EQ(SfntBufStatus(buf), 7006);
    EXPECT_EQ(SfntBufPutBE16(buf, kSfntBufWhole, 1), nullptr);
    SfntBufDelete(&buf);

    // Take with a section index hands nothing over.
    buf = SfntBufNew();
    SfntBufPutBE16(buf, 0, 1);
    // Both outputs start with non-zero values to show that a refused take still clears them, while
    // the block stays with the buffer.
    uint8_t* data = reinterpret_cast<uint8_t*>(1);
    uint32_t len = 9;
    SfntBufTake(buf, 0, &data, &len);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(len, 0u);
    EXPECT_NE(buf->data, nullptr);
    EXPECT_EQ(SfntBufSectionData(buf, kSfntBufWhole), buf->data);
    EXPECT_EQ(SfntBufSectionData(buf, 0), buf->data);
    SfntBufTake(buf, kSfntBufWhole, nullptr, &len);  // nobody takes it: freed
    EXPECT_EQ(len, 2u);
    EXPECT_EQ(buf->data, nullptr);
    EXPECT_EQ(SfntBufSectionData(buf, 0), nullptr);
    SfntBufDelete(&buf);
}

TEST(SfntBuf, TwoPasses)
{
    // Count: section 0 a 2-byte count, section 1 three 4-byte items.
    SfntBuf* buf = SfntBufNew();
    // The first pass only adds up sizes, and no block exists until SfntBufAllocate.
    SfntBufAdvance(buf, 0, 2);
    for (int k = 0; k < 3; ++k) {
        SfntBufAdvance(buf, 1, 4);
        SfntBufNextIndex(buf, 1);
    }
    // Counters start at -1 and step before use, so three items leave 2, the index of the last one.
    EXPECT_EQ(SfntBufCounter(buf, 1), 2);
    EXPECT_EQ(buf->data, nullptr);
    // A section index is refused, but the refusal does not stick: the allocation and the finish
    // below still return 0.
    EXPECT_EQ(SfntBufAllocate(buf, 0), 7006);
    ASSERT_EQ(SfntBufAllocate(buf, kSfntBufWhole), 0);
    EXPECT_EQ(buf->length, 14u);
    // Without the reset the second pass would go on at index 3, beyond the room counted for
    // section 1.
    SfntBufResetCounters(buf);
    EXPECT_EQ(SfntBufCounter(buf, 1), -1);
    SfntPutBE16(3, SfntBufSectionData(buf, 0));
    for (uint32_t k = 0; k < 3; ++k) {
        // Yields 0, 1, 2, so the items go to offsets 0, 4 and 8 of section 1, which are bytes 2, 6
        // and 10 of the block.
        int32_t at = SfntBufNextIndex(buf, 1)->counter;
        SfntPutBE32(0x10 + k, SfntBufSectionData(buf, 1) + 4 * at);
    }
    ASSERT_EQ(SfntBufFinish(buf), 0);
    EXPECT_EQ(bytes_of(buf), (std::vector<uint8_t>{0, 3, 0, 0, 0, 0x10, 0, 0, 0, 0x11, 0, 0, 0,
                                                    0x12, 0, 0}));
    SfntBufDelete(&buf);
}
