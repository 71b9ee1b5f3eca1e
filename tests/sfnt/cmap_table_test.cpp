// The cmap table in its reader's form: the checked decoder's rooms and
// refusals, and the encoder's exact bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "sfnt_test_bytes.h"

using namespace sfnttest;

namespace {

std::vector<uint8_t> encode(const SfntCmapTable* t, int* status = nullptr)
{
    uint8_t* data = reinterpret_cast<uint8_t*>(8);
    uint32_t length = 77;
    int st = SfntIntExtCmap(t, &data, &length);
    if (status)
        *status = st;
    std::vector<uint8_t> out;
    if (st == 0) {
        out.assign(data, data + length);
    } else {
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(length, 0u);
    }
    std::free(data);
    return out;
}

}  // namespace

TEST(CmapTable, SubtableRoom)
{
    const uint32_t offsets[] = {12, 12, 40, 70};
    const struct {
        uint32_t index, length, room;
    } cases[] = {
        {0, 60, 28}, {1, 60, 28}, {2, 60, 20}, {3, 60, 0}, {3, 71, 1}, {4, 60, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SfntCmapSubtableRoom(c.index, offsets, 4, c.length), c.room) << c.index;
    EXPECT_EQ(SfntCmapSubtableRoom(0, nullptr, 4, 60), 0u);
    EXPECT_EQ(SfntCmapSubtableRoom(0, offsets, 0, 60), 0u);
    EXPECT_EQ(SfntCmapHeaderSize(12), 12u);
    EXPECT_EQ(SfntCmapHeaderSize(14), 6u);
    EXPECT_EQ(SfntCmapHeaderSize(13), 2u);
    EXPECT_EQ(SfntCmapMinSize(0), 262u);
    EXPECT_EQ(SfntCmapMinSize(2), 526u);
    EXPECT_EQ(SfntCmapMinSize(8), 8208u);
    EXPECT_EQ(SfntCmapMinSize(99), 2u);
}

TEST(CmapTable, TwoRecordsShareOneSubtable)
{
    // (0,3) and (3,1) point at one format-4 subtable; each one's room reaches
    // to the format-12 subtable behind it, not to the other record.
    auto f4 = format4({{0x41, 0x43, 1}, {0xFFFF, 0xFFFF, 1}});
    auto f12 = format12({{0x41, 0x43, 66}});
    auto bytes = cmap_of({{0, 3, f4}, {3, 1, {}}, {3, 10, f12}});
    SfntCmapTable* t = nullptr;
    ASSERT_EQ(SfntExtIntCmapChecked(bytes.data(), &t, static_cast<uint32_t>(bytes.size())), 0);
    ASSERT_EQ(t->numTables, 3);
    EXPECT_EQ(t->subtables[0].length32, f4.size());
    EXPECT_EQ(t->subtables[1].length32, f4.size());
    EXPECT_EQ(t->subtables[1].language32, 0u);
    EXPECT_EQ(t->subtables[2].format, 12);
    EXPECT_EQ(t->subtables[2].bodySize, 16u);
    EXPECT_EQ(static_cast<uint32_t*>(t->subtables[2].body)[0], 1u);  // the group count, in machine order
    EXPECT_EQ(static_cast<uint16_t*>(t->subtables[0].body)[0], 4);   // segCountX2
    SfntFreeCmap(&t);
    EXPECT_EQ(t, nullptr);
    SfntFreeCmap(&t);
}

TEST(CmapTable, CheckedDecoderRefusals)
{
    auto f4 = format4({{0x41, 0x43, 1}, {0xFFFF, 0xFFFF, 1}});
    auto f12 = format12({{0x41, 0x43, 66}});
    auto longer = f4;
    longer[3] += 8;  // length beyond the room before the next subtable
    Bytes f0;
    f0.u16(0).u16(262).u16(0);
    for (int i = 0; i < 256; ++i)
        f0.u8(i);
    auto shortF0 = f0.v;
    shortF0.resize(100);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int status;
    } cases[] = {
        {"format 4 longer than its room", cmap_of({{3, 1, longer}, {3, 10, f12}}), 7006},
        {"format 0 in a room of 100 bytes", cmap_of({{1, 0, shortF0}}), 7006},
        {"a room of one byte", cmap_of({{1, 0, {0}}}), 7006},
        {"records past the end", Bytes().u16(0).u16(3).u16(3).u16(1).u32(12).v, 7006},
        {"no header", Bytes().u16(0).v, 7006},
        {"offset past the end", Bytes().u16(0).u16(1).u16(3).u16(1).u32(400).v, 7006},
        {"format 12 length below its header", Bytes().u16(0).u16(1).u16(3).u16(10).u32(12)
                                                  .u16(12).u16(0).u32(8).u32(0).u32(0).v, 7006},
        {"empty table", Bytes().u16(0).u16(0).v, 0},
        {"format 0", cmap_of({{1, 0, f0.v}}), 0},
    };
    for (const auto& c : cases) {
        SfntCmapTable* t = reinterpret_cast<SfntCmapTable*>(16);
        EXPECT_EQ(SfntExtIntCmapChecked(c.bytes.data(), &t, static_cast<uint32_t>(c.bytes.size())),
                  c.status)
            << c.what;
        if (c.status) {
            EXPECT_EQ(t, nullptr) << c.what;
        }
        SfntFreeCmap(&t);
    }
    SfntCmapTable* t = nullptr;
    EXPECT_EQ(SfntExtIntCmapChecked(nullptr, &t, 10), 7006);
    EXPECT_EQ(SfntExtIntCmapChecked(f0.v.data(), nullptr, 10), 7006);
}

TEST(CmapTable, UnknownFormatsAreKeptRawWhenTheLengthIsKnown)
{
    // A format-13 subtable: its room as raw bytes; with an unknown table
    // length nothing tells where it ends.
    Bytes f13;
    f13.u16(13).u16(0).u32(28).u32(0).u32(1).u32(0x20).u32(0x7E).u32(3);
    auto bytes = cmap_of({{3, 10, f13.v}});
    SfntCmapTable* t = nullptr;
    ASSERT_EQ(SfntExtIntCmapChecked(bytes.data(), &t, static_cast<uint32_t>(bytes.size())), 0);
    EXPECT_EQ(t->subtables[0].format, 13);
    EXPECT_EQ(t->subtables[0].length32, 28u);
    EXPECT_EQ(t->subtables[0].bodySize, 26u);
    EXPECT_EQ(std::memcmp(t->subtables[0].body, f13.v.data() + 2, 26), 0);
    EXPECT_EQ(encode(t), bytes);
    SfntFreeCmap(&t);
    EXPECT_EQ(SfntExtIntCmapChecked(bytes.data(), &t, 0xFFFFFFFFu), 7022);
    EXPECT_EQ(t, nullptr);
}

TEST(CmapTable, DecodedTablesEncodeToTheSameBytes)
{
    // Formats 4, 6 (with an odd length: a trailing byte outside the words),
    // 12 and 14, one record sharing a subtable.
    Bytes f6;
    f6.u16(6).u16(13).u16(0).u16(0x41).u16(1).u16(7).u8(0xAB);
    Bytes f14;
    f14.u16(14).u32(21).u32(1).u24(0xFE00).u32(0).u32(0);
    auto bytes = cmap_of({{0, 3, format4({{0x20, 0x7E, -29}, {0xFFFF, 0xFFFF, 1}})},
                          {3, 1, {}},
                          {1, 0, f6.v},
                          {3, 10, format12({{0x20, 0x7E, 3}, {0x1F600, 0x1F64F, 200}})},
                          {0, 5, f14.v}},
                         1);
    SfntCmapTable* t = nullptr;
    ASSERT_EQ(SfntExtIntCmapChecked(bytes.data(), &t, static_cast<uint32_t>(bytes.size())), 0);
    EXPECT_EQ(t->version, 1);
    EXPECT_EQ(t->subtables[2].bodySize, 7u);
    EXPECT_EQ(static_cast<uint16_t*>(t->subtables[2].body)[2], 7);
    auto out = encode(t);
    // The shared subtable is written twice; the version as 0.
    auto expect = cmap_of({{0, 3, format4({{0x20, 0x7E, -29}, {0xFFFF, 0xFFFF, 1}})},
                           {3, 1, format4({{0x20, 0x7E, -29}, {0xFFFF, 0xFFFF, 1}})},
                           {1, 0, f6.v},
                           {3, 10, format12({{0x20, 0x7E, 3}, {0x1F600, 0x1F64F, 200}})},
                           {0, 5, f14.v}});
    EXPECT_EQ(out, expect);
    SfntFreeCmap(&t);
}

TEST(CmapTable, EncoderBytes)
{
    // One format-4 subtable of length 24: 12 + 24 bytes, offset 12, the 9
    // body numbers behind the 6-byte header.
    uint16_t words[9] = {2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0};
    SfntCmapSubtable sub{};
    sub.platformID = 3;
    sub.encodingID = 1;
    sub.format = 4;
    sub.length32 = 24;
    sub.language32 = 0x10002;
    sub.body = words;
    sub.bodySize = sizeof words;
    SfntCmapTable t{1, 1, &sub};
    auto out = encode(&t);
    ASSERT_EQ(out.size(), 36u);
    EXPECT_EQ(out, (Bytes().u16(0).u16(1).u16(3).u16(1).u32(12).u16(4).u16(24).u16(2)
                        .u16(2).u16(2).u16(0).u16(0).u16(0xFFFF).u16(0).u16(0xFFFF).u16(1).u16(0).v));

    // No subtables: the 4 bytes 00 00 00 00.
    SfntCmapTable empty{0, 0, nullptr};
    EXPECT_EQ(encode(&empty), (std::vector<uint8_t>{0, 0, 0, 0}));

    // Format 14 of length 10: format, 32-bit length, 4 body bytes as held.
    uint8_t raw[4] = {9, 8, 7, 6};
    SfntCmapSubtable uvs{};
    uvs.platformID = 0;
    uvs.encodingID = 5;
    uvs.format = 14;
    uvs.length32 = 10;
    uvs.body = raw;
    uvs.bodySize = 4;
    SfntCmapTable t14{0, 1, &uvs};
    EXPECT_EQ(encode(&t14), (Bytes().u16(0).u16(1).u16(0).u16(5).u32(12).u16(14).u32(10).u32(0x09080706).v));

    // Refusals: a 16-bit length that would be cut, a body shorter than the
    // length, a length below the header.
    int st = 0;
    sub.length32 = 70000;
    encode(&t, &st);
    EXPECT_EQ(st, 7006);
    sub.length32 = 26;
    encode(&t, &st);
    EXPECT_EQ(st, 7006);
    sub.length32 = 4;
    encode(&t, &st);
    EXPECT_EQ(st, 7006);
    EXPECT_EQ(SfntIntExtCmap(nullptr, nullptr, nullptr), 7006);
}
