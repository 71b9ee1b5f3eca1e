// Tags, 2-character codes and fixed-point conversions.

#include <gtest/gtest.h>

#include "sfnt/sfnt.h"

// Checks that doubles turn into fixed-point values by rounding to the nearest unit and clamping at
// the ends of the range, and that strings turn into tags and back.
TEST(SfntValues, DoubleToFixed)
{
    // A unit is 1/65536: -1.25 gives -81920, or 0xFFFEC000, and half a unit rounds away from zero.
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
    // A unit is 1/16384, so 1.99993896484375 is 32767 units, the greatest value.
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
    // Short strings are padded with spaces, long ones cut.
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
