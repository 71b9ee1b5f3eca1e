/*
 * Checks blank-padded strings that carry explicit lengths and no terminator: copying, comparing
 * and joining them.
 */
#include "util/util.h"

#include <gtest/gtest.h>

#include <string>

TEST(FixedString, CopyPadsOrCuts)
{
    char f5[5];
    fstr_copy(f5, "ab", 5, 2);
    EXPECT_EQ(std::string(f5, 5), "ab   ");
    char f2[2];
    fstr_copy(f2, "abcde", 2, 5);
    EXPECT_EQ(std::string(f2, 2), "ab");
    // A null source fills the field with blanks, whatever source length is passed.
    fstr_copy(f5, nullptr, 5, 3);
    EXPECT_EQ(std::string(f5, 5), "     ");
}

TEST(FixedString, CompareTreatsTrailingBlanksAsPadding)
{
    EXPECT_EQ(fstr_compare("NEXT", "NEXT ", 4, 5), 0);
    EXPECT_EQ(fstr_compare("NEXT  ", "NEXT", 6, 4), 0);
    EXPECT_NE(fstr_compare("read", "READ", 4, 4), 0);
    EXPECT_GT(fstr_compare("NEXTA", "NEXT", 5, 4), 0); // 'A' against a blank
    EXPECT_LT(fstr_compare("ab", "ab\xff", 2, 3), 0);  // bytes compare unsigned
    EXPECT_EQ(fstr_compare("", "   ", 0, 3), 0);
}

TEST(FixedString, ConcatCutsEachPieceToTheRoomLeft)
{
    const char* pieces[] = {"MY FONT   ", ".", "vx"};
    int lengths[] = {10, 1, 2};
    char out[14];
    // The pieces need 10 + 1 + 2 = 13 bytes, so 14 leave one blank. With 12, the last piece has
    // room for "v" alone.
    fstr_concat(out, pieces, lengths, 3, 14);
    EXPECT_EQ(std::string(out, 14), "MY FONT   .vx ");
    char small[12];
    fstr_concat(small, pieces, lengths, 3, 12);
    EXPECT_EQ(std::string(small, 12), "MY FONT   .v");
}
