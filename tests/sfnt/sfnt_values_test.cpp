// Big-endian readers and writers, tags, 2-character codes and fixed-point
// conversions.

#include <gtest/gtest.h>

#include <cstring>

#include "sfnt/sfnt.h"

TEST(SfntValues, DoubleToFixed)
{
    const struct {
        double x;
        uint32_t bits;
    } cases[] = {
        {-1.25, 0xFFFEC000u}, {1.5, 0x00018000u},     {0.99999999, 0x00010000u},
        {-0.000001, 0u},      {40000, 0x7FFFFFFFu},   {-40000, 0x80000000u},
        {0.5 / 65536, 1u},    {-0.5 / 65536, 0xFFFFFFFFu},
    };
    for (const auto &c : cases)
        EXPECT_EQ(static_cast<uint32_t>(SfntDoubleToFixed(c.x)), c.bits) << c.x;
}

TEST(SfntValues, DoubleToF2Dot14)
{
    const struct {
        double x;
        uint16_t bits;
    } cases[] = {
        {-2, 0x8000}, {-3, 0x8000},  {1.99993896484375, 0x7FFF}, {5, 0x7FFF},
        {0.5, 0x2000}, {-0.5, 0xE000}, {1.0, 0x4000},            {0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SfntDoubleToF2Dot14(c.x), c.bits) << c.x;
}

TEST(SfntValues, Tags)
{
    EXPECT_EQ(SfntStringToTag("cv"), 0x63762020u);
    EXPECT_EQ(SfntStringToTag("abcdef"), SfntStringToTag("abcd"));
    EXPECT_EQ(SfntStringToTag(nullptr), 0x20202020u);
    EXPECT_EQ(SfntStringToTag(""), 0x20202020u);
    EXPECT_EQ(SfntStringToTag("head"), 0x68656164u);
    EXPECT_EQ(SfntStringToTag2("A"), 0x4120);
    EXPECT_EQ(SfntStringToTag2("xyz"), 0x7879);
    char buf[5];
    EXPECT_STREQ(SfntTagToString(0x68656164u, buf), "head");
    char two[3];
    EXPECT_STREQ(SfntTag2ToString(0x4142, two), "AB");
}

TEST(SfntValues, F2Dot14AndFixedToDouble)
{
    EXPECT_EQ(SfntF2Dot14ToDouble(0x8000), -2.0);
    EXPECT_EQ(SfntF2Dot14ToDouble(0x7FFF), 1.99993896484375);
    EXPECT_EQ(SfntF2Dot14ToDouble(0x12C000), -1.0);  // only the low 16 bits count
    EXPECT_EQ(SfntFixedToDouble(static_cast<int32_t>(0xFFFF8000u)), -0.5);
    for (uint32_t bits : {0u, 1u, 0x00018000u, 0xFFFF8000u, 0x80000000u, 0x7FFFFFFFu, 0xFFFEC000u}) {
        double d = 7;
        EXPECT_EQ(SfntFixedToDoubleOut(static_cast<int32_t>(bits), &d), &d);
        EXPECT_EQ(d, static_cast<int32_t>(bits) / 65536.0) << bits;
        EXPECT_EQ(SfntFixedToDoubleOut(static_cast<int32_t>(bits)), d);
    }
}

TEST(SfntValues, BigEndianReadersAndWriters)
{
    const uint8_t src[] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE};
    uint32_t v32 = 0;
    EXPECT_EQ(SfntGetBE24(&v32, src), src + 3);
    EXPECT_EQ(v32, 0x00010203u);
    EXPECT_EQ(SfntGetBE32(&v32, src), src + 4);
    EXPECT_EQ(v32, 0x01020304u);
    uint16_t u16 = 0;
    int16_t s16 = 0;
    EXPECT_EQ(SfntGetBE16(&u16, src + 4), src + 6);
    EXPECT_EQ(u16, 0xFFFE);
    SfntGetBE16(&s16, src + 4);
    EXPECT_EQ(s16, -2);
    int32_t s32 = 0;
    const uint8_t neg[] = {0xFF, 0xFF, 0xFF, 0xFE};
    SfntGetBE32(&s32, neg);
    EXPECT_EQ(s32, -2);

    uint8_t out[4] = {0, 0, 0, 0};
    EXPECT_EQ(SfntPutBE24(0x12345678u, out), out + 3);
    EXPECT_EQ(std::memcmp(out, "\x34\x56\x78", 3), 0);
    EXPECT_EQ(SfntPutBE16(0x12345678u, out), out + 2);
    EXPECT_EQ(std::memcmp(out, "\x56\x78", 2), 0);
    EXPECT_EQ(SfntPutBE32(0x12345678u, out), out + 4);
    EXPECT_EQ(std::memcmp(out, "\x12\x34\x56\x78", 4), 0);
    EXPECT_EQ(SfntPutLE32(0x12345678u, out), out + 4);
    EXPECT_EQ(std::memcmp(out, "\x78\x56\x34\x12", 4), 0);
    EXPECT_EQ(SfntPutLE24(0x12345678u, out), out + 3);
    EXPECT_EQ(std::memcmp(out, "\x78\x56\x34", 3), 0);
    EXPECT_EQ(SfntPutLE16(0x12345678u, out), out + 2);
    EXPECT_EQ(std::memcmp(out, "\x78\x56", 2), 0);

    // Host order: the bytes as they lie.
    uint32_t h32 = 0;
    EXPECT_EQ(SfntGetHost24(&h32, src), src + 3);
    const uint8_t expect24[4] = {0, 1, 2, 3};
    EXPECT_EQ(std::memcmp(&h32, expect24, 4), 0);
    EXPECT_EQ(SfntGetHost32(&h32, src), src + 4);
    EXPECT_EQ(std::memcmp(&h32, src, 4), 0);
    uint16_t h16 = 0;
    EXPECT_EQ(SfntGetHost16(&h16, src), src + 2);
    EXPECT_EQ(std::memcmp(&h16, src, 2), 0);
}

TEST(SfntValues, BoundedReadersStopAtTheEnd)
{
    const uint8_t src[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    const uint8_t* end = src + sizeof src;
    const struct {
        int width;
        ptrdiff_t at;
        int status;
        uint32_t value;
    } cases[] = {
        {1, 4, 0, 0x05},       {1, 5, 7006, 0},      {2, 3, 0, 0x0405},  {2, 4, 7006, 0},
        {3, 2, 0, 0x030405},   {3, 3, 7006, 0},      {4, 1, 0, 0x02030405}, {4, 2, 7006, 0},
        {4, 5, 7006, 0},
    };
    for (const auto& c : cases) {
        const uint8_t* p = src + c.at;
        uint32_t got = 99;
        int st = 0;
        if (c.width == 1) {
            uint8_t v = 99;
            st = SfntGetByte(&v, &p, end);
            got = v;
        } else if (c.width == 2) {
            uint16_t v = 99;
            st = SfntGetBE16(&v, &p, end);
            got = v;
        } else if (c.width == 3) {
            st = SfntGetBE24(&got, &p, end);
        } else {
            st = SfntGetBE32(&got, &p, end);
        }
        EXPECT_EQ(st, c.status) << c.width << " at " << c.at;
        EXPECT_EQ(got, c.value) << c.width << " at " << c.at;
        EXPECT_EQ(p, src + c.at + (st ? 0 : c.width));
    }
    // A cursor past the end, a null cursor and signed forms.
    const uint8_t* past = end + 0;
    int16_t s16 = 5;
    EXPECT_EQ(SfntGetBE16(&s16, &past, src + 1), 7006);
    const uint8_t* none = nullptr;
    uint32_t v = 5;
    EXPECT_EQ(SfntGetBE32(&v, &none, end), 7006);
    const uint8_t neg[] = {0xFF, 0xFF, 0xFF, 0xFE};
    const uint8_t* p = neg;
    int32_t s32 = 0;
    EXPECT_EQ(SfntGetBE32(&s32, &p, neg + 4), 0);
    EXPECT_EQ(s32, -2);
    p = neg;
    EXPECT_EQ(SfntSkipBytes(4, &p, neg + 4), 0);
    EXPECT_EQ(p, neg + 4);
    EXPECT_EQ(SfntSkipBytes(1, &p, neg + 4), 7006);
    EXPECT_EQ(p, neg + 4);
}

TEST(SfntValues, TagOperations)
{
    EXPECT_LT(SfntCompareTags(SfntStringToTag("DFLT"), SfntStringToTag("arab")), 0);
    EXPECT_EQ(SfntCompareTags(SfntStringToTag("DFLT"), SfntStringToTag("arab")), 0x44 - 0x61);
    EXPECT_EQ(SfntCompareTags(SfntStringToTag("abcd"), SfntStringToTag("abce")), -1);
    EXPECT_EQ(SfntCompareTags(SfntStringToTag("head"), SfntStringToTag("head")), 0);
    // Bytes above 0x7F are compared as 0 to 255, not as signed characters.
    EXPECT_GT(SfntCompareTags(0xE0000000u, 0x41000000u), 0);
    EXPECT_EQ(SfntTagToLower(SfntStringToTag("GsUB")), SfntStringToTag("gsub"));
    EXPECT_EQ(SfntTagToLower(0x5B40417Au), 0x5B40617Au);
    EXPECT_EQ(SfntIsPrintTag(SfntStringToTag("cvt ")), 1);
    EXPECT_EQ(SfntIsPrintTag(0x6376741Fu), 0);
    EXPECT_EQ(SfntIsPrintTag2(0x417F), 0);
    EXPECT_EQ(SfntIsPrintChar(0x7E), 1);
    uint8_t bytes[4];
    EXPECT_EQ(SfntTagToBytes(0x68656164u, bytes), bytes + 4);
    EXPECT_EQ(std::memcmp(bytes, "head", 4), 0);
    EXPECT_EQ(SfntBytesToTag(bytes), 0x68656164u);
    EXPECT_EQ(SfntTag2ToBytes(0x4142, bytes), bytes + 2);
    EXPECT_EQ(SfntBytesToTag2(bytes), 0x4142);
}

TEST(SfntValues, RoundUp4)
{
    const uint32_t cases[][2] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {0xFFFFFFFCu, 0xFFFFFFFCu}};
    for (const auto& c : cases) {
        uint32_t v = c[0];
        SfntRoundUp4(&v);
        EXPECT_EQ(v, c[1]) << c[0];
    }
}
