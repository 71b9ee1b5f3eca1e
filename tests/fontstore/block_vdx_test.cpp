// Digitised characters of block fonts: reading into arrays, the box repair
// on fonts opened for writing, writing back, comparing and removing fonts.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <vector>

#include "block_raw.h"
#include "outline/geometry/geometry.h"

using namespace blocktest;

namespace {

// Tests the passage of single characters between a block font and plain arrays. rwsiic opens,
// closes or removes the font according to its code, and rwbiic moves or compares a character.
// Arrays keeps its buffers from one call to the next, so what one code has read can be handed
// straight to another. shifted_font supplies a font whose stored box disagrees with its coded
// points, which separates read-only behaviour from the repair done on writable fonts.
struct Arrays {
    float head[100] = {};
    std::vector<int16_t> khead = std::vector<int16_t>(200);
    std::vector<int16_t> kinds = std::vector<int16_t>(100);
    std::vector<float> x = std::vector<float>(100), y = std::vector<float>(100);
    int io(int code, RwsBlockFile** f, int32_t* number, int32_t pcap = 100)
    {
        // Starts at -1 so that a call which never sets the status is not taken for success.
        int32_t st = -1;
        rwbiic(code, f, number, head, khead.data(), static_cast<int32_t>(khead.size()),
               kinds.data(), x.data(), y.data(), pcap, &st);
        return st;
    }
};

// A font whose character 5 stores x minimum 10 for points that start at 10,
// with one hint item.
std::string shifted_font(const std::string& name)
{
    Font font;
    font.fort = {{80, 0}};
    Record r = square_record(5);
    // Only the box moves by 10; the coded points still start at 0, so an unrepaired read gives x
    // from 10 to 110.
    r.xmin = 10;
    r.xmax = 110;
    // One hint of kind 4: five words make the block length of 10 bytes, and the last three are the
    // item.
    r.hint_words = {4, 10, 0, 2, 0};
    font.records = {r, square_record(6)};
    std::string path = temp_path(name);
    EXPECT_TRUE(save(path, font.bytes()));
    return path;
}

} // namespace

TEST(BlockVdx, ReadOnlyFontReturnsTheStoredBox)
{
    std::string path = shifted_font("box_ro.ii");
    RwsBlockFile* f = nullptr;
    int32_t st;
    rwsiic(4, &f, path.c_str(), kBlockMemorySize, &st);
    ASSERT_EQ(st, 0);
    Arrays a;
    int32_t num = 5;
    ASSERT_EQ(a.io(1, &f, &num), 0);
    EXPECT_EQ(a.head[12], 0);
    EXPECT_EQ(a.x[0], 10);
    EXPECT_EQ(a.head[7], 5);
    EXPECT_EQ(a.khead[1], 8);
    EXPECT_EQ(a.kinds[0], 12);
    num = 5;
    // The character has five points, one more than the capacity of 4 passed here.
    EXPECT_EQ(a.io(1, &f, &num, 4), 30); // point arrays too small
    num = 99;
    // 9999 is the status for a number the font does not hold.
    EXPECT_EQ(a.io(8, &f, &num), 9999);
    rwsiic(7, &f, nullptr, 0, &st);      // removing a read-only font only closes it
    EXPECT_EQ(f, nullptr);
    EXPECT_FALSE(load(path).empty());
    std::remove(path.c_str());
}

TEST(BlockVdx, WritableFontRepairsTheBoxOnReadingAndKeepsHints)
{
    // Runs once with the block memory and once with size 0; both must behave alike. The fixture is
    // rebuilt each time because code 7 deletes it.
    for (uint32_t mem : {kBlockMemorySize, 0u}) {
        std::string path = shifted_font("box_rw.ii");
        RwsBlockFile* f = nullptr;
        int32_t st;
        rwsiic(1, &f, path.c_str(), mem, &st);
        ASSERT_EQ(st, 0);
        Arrays a;
        int32_t num = 5;
        ASSERT_EQ(a.io(1, &f, &num), 0);
        // The repair takes the false 10 out of the x values: 10 becomes 0, and 110 becomes 100.
        EXPECT_EQ(a.x[0], 0);
        EXPECT_EQ(a.x[2], 100);
        EXPECT_EQ(a.head[13], 100);
        RwsIiChar* ii = rws_iichar_new(1, 1);
        uint32_t n = 5;
        ASSERT_EQ(rws_block_char_io(1, f, ii, &n), 0);
        EXPECT_EQ(ii->hints->list[3].usNumOfInstr, 1);
        // Writing back what was read stores nothing: the hints stay.
        RwsCharLoc before, after;
        ASSERT_EQ(GetActIIChar(&f->table, 5, &before), 0);
        num = 5;
        ASSERT_EQ(a.io(3, &f, &num), 0);
        ASSERT_EQ(GetActIIChar(&f->table, 5, &after), 0);
        // An unchanged offset shows that the directory still points at the old record, the one
        // with the hints.
        EXPECT_EQ(after.offset, before.offset);
        num = 5;
        EXPECT_EQ(a.io(8, &f, &num), 0);
        // Code 5 copies it under a new number without hints.
        num = 0;
        ASSERT_EQ(a.io(5, &f, &num), 0);
        EXPECT_EQ(num, 7);
        n = 7;
        ASSERT_EQ(rws_block_char_io(1, f, ii, &n), 0);
        EXPECT_EQ(ii->hints->list[3].usNumOfInstr, 0);
        num = 6;
        // Code 4 refuses a number already in use, whereas code 3 above accepted the existing 5.
        EXPECT_EQ(a.io(4, &f, &num), BLK_CHAR_EXISTS);
        rws_iichar_free(&ii);
        rwsiic(7, &f, nullptr, 0, &st);
        EXPECT_TRUE(load(path).empty()); // removed
    }
}

TEST(BlockVdx, ArraysThatCannotBeCodedAreRefused)
{
    std::string path = temp_path("refuse.ii");
    std::remove(path.c_str());
    RwsBlockFile* f = nullptr;
    int32_t st;
    rwsiic(2, &f, path.c_str(), kBlockMemorySize, &st);
    ASSERT_EQ(st, 0);
    Arrays a;
    const int16_t k[5] = {12, 13, 13, 13, 13};
    const float xs[5] = {0, 0, 50, 50, 0}, ys[5] = {0, 50, 50, -20, 0};
    for (int i = 0; i < 5; ++i) {
        a.kinds[static_cast<size_t>(i)] = k[i];
        a.x[static_cast<size_t>(i)] = xs[i];
        a.y[static_cast<size_t>(i)] = ys[i];
    }
    int sc = 0;
    // Fills khead from the point arrays, so it has to run before the character is written.
    fkhvdx(a.kinds.data(), a.x.data(), a.y.data(), 5, a.khead.data(), 200, &sc);
    // Element 7 is the point count; the character number travels separately in num. Elements 12 to
    // 15 hold the box as x minimum, x maximum, y minimum, y maximum.
    a.head[7] = 5;
    a.head[13] = 50;
    a.head[14] = 0; // stale: a point lies below it
    a.head[15] = 50;
    int32_t num = 3;
    EXPECT_EQ(a.io(3, &f, &num), BLK_BAD_RECORD);
    // With the box reaching down to the point at -20, the same arrays are accepted.
    a.head[14] = -20;
    EXPECT_EQ(a.io(3, &f, &num), 0);
    // A count of one shows that the refused write left no entry behind.
    EXPECT_EQ(f->table.num_chars, 1u);
    rwsiic(6, &f, nullptr, 0, &st);
    std::remove(path.c_str());
}
