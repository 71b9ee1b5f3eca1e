// The core's error structure: levels, kept values, the 20-level limit and the dump.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The structure outlives a single test, so it is emptied on both sides: a test starts at depth 0
// and leaves no levels to the next one.
struct ErrorStructureTest : ::testing::Test {
    void SetUp() override { error_clear(); }
    void TearDown() override { error_clear(); }
};

TEST_F(ErrorStructureTest, LevelsKeepTheInnermostTextNumber)
{
    error_push(3, "inner", 0, 0, 83, 0, 0, "first text");
    error_push(7, "a_name_longer_than_fifteen", 0, 0, 0, 0, 0, "0 not stored");
    // A reference, not a copy: the pushes further down show through e without fetching it again.
    const fehlerstruktur& e = error_structure();
    EXPECT_EQ(e.depth, 2);
    EXPECT_EQ(e.levels[0].position, 3);
    EXPECT_STREQ(e.levels[0].name, "inner");
    EXPECT_STREQ(e.levels[1].name, "a_name_longer_t");  // cut to 15 characters
    EXPECT_EQ(e.text_number, 83);                       // a 0 keeps the earlier value
    EXPECT_STREQ(e.text, "first text");                 // a text beginning with '0' keeps it
    error_push(1, "outer", 0, 0, 0, 0, 0, "");
    EXPECT_STREQ(e.text, "");                           // an empty text clears it
    // 0x12345 does not fit 16 bits; its low half 0x2345 is what remains.
    error_push(1, "outer", 0, 0, 0x12345, 0, 0, nullptr);
    EXPECT_EQ(e.text_number, 0x2345);                   // taken as a 16-bit value
}

TEST_F(ErrorStructureTest, TheTwentyFirstPushChangesNothing)
{
    // The text numbers run from 100 to 119, so the 119 checked at the end identifies the twentieth
    // push as the last one stored.
    for (int k = 0; k < 20; ++k)
        error_push(k, "level", 0, 0, 100 + k, 0, 0, "kept");
    fehlerstruktur before;
    // A byte copy, so that memcmp can compare the whole structure, padding included. The extra
    // push carries a non-zero number and a text not starting with '0', values that would show up
    // if it were stored.
    std::memcpy(&before, &error_structure(), sizeof before);
    error_push(99, "dropped", 5, 6, 7, 8, 9, "dropped text");
    EXPECT_EQ(std::memcmp(&before, &error_structure(), sizeof before), 0);
    EXPECT_EQ(error_structure().depth, 20);
    EXPECT_EQ(error_structure().text_number, 119);
}

TEST_F(ErrorStructureTest, DumpText)
{
    testing::internal::CaptureStdout();
    error_dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n Fehlerstruktur: \n"
              "\n Aktionsnummer   : 0"
              "\n Textnummer      : 0"
              "\n Textnummer (Urs): 0"
              "\n Zusatztext: " + std::string(60, ' ') +
              "\n"
              "\n Tiefe         : 0");

    // The dump prints numbers in hexadecimal: 83 appears as 53 and position 26 as 1a. The text is
    // right-aligned in 60 columns, so the 7 characters of "no room" follow 53 spaces, where the
    // empty text gave 60. Levels are numbered from 0, and a final newline appears once a level is
    // listed.
    error_push(26, "getVfMem", 0, 0, 83, 0, 0, "no room");
    testing::internal::CaptureStdout();
    error_dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n Fehlerstruktur: \n"
              "\n Aktionsnummer   : 0"
              "\n Textnummer      : 53"
              "\n Textnummer (Urs): 0"
              "\n Zusatztext: " + std::string(53, ' ') + "no room"
              "\n"
              "\n Tiefe         : 1"
              "\n"
              "\n Ebene              : 0"
              "\n Position           : 1a"
              "\n Funktionsname      : getVfMem\n");
}

} // namespace
