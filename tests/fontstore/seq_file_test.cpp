#include "fontstore/fontstore.h"
#include "seq_raw_words.h"
#include "seq_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using seqtest::RawWords;
using seqtest::Rws;
using seqtest::Char;
using seqtest::temp_path;

namespace {

// Golden one-character "vx" font: header words count from 0; record words
// (in comments) count from 1 from the record's first word at file word 1024.
RawWords one_char_font()
{
    RawWords r = seqtest::empty_font("MYFONT.vx     ", "vx", 12);
    r.set(0, 75);       // L: one directory entry
    r.set(58, 1);       // NumChars
    r.set(69, 6);       // D
    r.set(70, 1);       // free pointer record
    r.set(71, 1024 + 35); // free pointer word: last word of the record
    r.set(72, 65);      // entry: number 65 at record 1, word 1025
    r.set(73, 1);
    r.set(74, 1025);
    const size_t a = 1024; // record word 1
    const int rec[] = {0, 35, 3, 65, 0, 12, 1, 4, 700, 50, 600, 50, 0, 600, 0, 700, 1,
                       /* khead, record words 18..25 */ 0, 8, 0, 3, 1, 0, 0, 4,
                       /* data, record words 26..35 */ 0, 10, -1, 1, -1, -701, -601, -701, -601, -1};
    for (size_t i = 0; i < sizeof rec / sizeof rec[0]; ++i)
        r.set(a + i, rec[i]);
    return r;
}

} // namespace

class SeqFile : public testing::Test {
protected:
    void SetUp() override { seq_unit_table_reset(); }
    void TearDown() override { seq_unit_table_reset(); }
};

TEST_F(SeqFile, NewHeaderMatchesGoldenWords)
{
    struct Case {
        const char* name;
        const char* tag;
        const char* text;
        int b;
    } cases[] = {
        {"MY FONT   ", "vx", "MYFONT.vx     ", 12},
        {"ABCDEFGHIJ", "be", "ABCDEFGHIJ.be ", 12}, // 13 characters: e lands in word 9
        {"SCANS     ", "sc", "SCANS.sc      ", 19},
        {"          ", "vx", ".vx           ", 12},
    };
    for (const Case& c : cases) {
        std::string path = temp_path(std::string("hdr_") + c.tag);
        Rws f(7, path);
        ASSERT_EQ(f.call(2), 0);
        EXPECT_EQ(f.kind, 's');
        rws_seq_header_init(f.image.data(), c.name, c.tag, 10, 2);
        ASSERT_EQ(f.call(3), 0);
        ASSERT_EQ(f.call(5), 0);
        std::vector<unsigned char> got = seqtest::read_file(path);
        std::vector<unsigned char> want = seqtest::empty_font(c.text, c.tag, c.b).bytes();
        ASSERT_EQ(got.size(), 4096u) << c.tag;
        // Dates (words 50..55) are today's; the rest must agree byte for byte.
        for (size_t i = 100; i < 112; ++i)
            got[i] = want[i] = 0;
        EXPECT_EQ(got, want) << c.tag;
        std::remove(path.c_str());
    }
}

TEST_F(SeqFile, OpensEitherByteOrderAndReadsTheRecord)
{
    for (bool big : {false, true}) {
        std::string path = temp_path(big ? "be_order" : "le_order");
        ASSERT_TRUE(one_char_font().save(path, big));
        Rws f(3, path);
        ASSERT_EQ(f.call(1), 0);
        EXPECT_EQ(f.kind, big ? 'S' : 's');
        EXPECT_EQ(std::string(reinterpret_cast<char*>(f.image.data()) + 6, 9), "MYFONT.vx");
        EXPECT_EQ(std::string(reinterpret_cast<char*>(f.image.data()) + 98, 2), "vx");
        float head[100] = {};
        std::vector<int16_t> kh(100), data(100);
        int32_t number = 65;
        ASSERT_EQ(f.io("read ", &number, head, kh, data), 0);
        EXPECT_EQ(head[3], 65);
        EXPECT_EQ(head[8], 700);
        EXPECT_EQ(kh[7], 4);
        EXPECT_EQ(data[1], 10);
        EXPECT_EQ(data[4], -1);
        EXPECT_EQ(data[5], -701);
        std::remove(path.c_str());
    }
}

TEST_F(SeqFile, BigEndianFileIsWrittenBackBigEndian)
{
    std::string path = temp_path("be_back");
    ASSERT_TRUE(one_char_font().save(path, true));
    {
        Rws f(3, path);
        ASSERT_EQ(f.call(1), 0);
        Char c(66, 5, 3);
        int32_t number = 66;
        ASSERT_EQ(f.io("write", &number, c.head, c.khead, c.data), 0);
        ASSERT_EQ(f.call(3), 0);
    }
    std::vector<unsigned char> bytes = seqtest::read_file(path);
    ASSERT_GE(bytes.size(), 4096u);
    EXPECT_EQ(bytes.size() % 4096, 0u);
    EXPECT_EQ(bytes[2], 0x00); // word 1 = 55, big-endian
    EXPECT_EQ(bytes[3], 0x37);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data()) + 6, 9), "MYFONT.vx");
    Rws g(3, path);
    ASSERT_EQ(g.call(4), 0);
    EXPECT_EQ(g.kind, 'S');
    float head[100] = {};
    std::vector<int16_t> kh(100), data(100);
    int32_t number = -1;
    std::vector<int> seen;
    while (g.io("next", &number, head, kh, data) == 0)
        seen.push_back(number);
    EXPECT_EQ(seen, (std::vector<int>{65, 66}));
    std::remove(path.c_str());
}

TEST_F(SeqFile, BigEndianHeaderOnlyFontKeepsItsOrder)
{
    std::string path = temp_path("be_b");
    ASSERT_TRUE(one_char_font().save(path, true));
    {
        Rws f(3, path);
        f.kind = 'b';
        ASSERT_EQ(f.call(1), 0);
        EXPECT_EQ(f.kind, 'B');
        Char c(67, 6, 9);
        int32_t number = 67;
        ASSERT_EQ(f.io("new", &number, c.head, c.khead, c.data), 0);
        ASSERT_EQ(f.call(3), 0);
    }
    std::vector<unsigned char> bytes = seqtest::read_file(path);
    EXPECT_EQ(bytes[3], 0x37);
    Rws g(3, path);
    ASSERT_EQ(g.call(4), 0);
    EXPECT_EQ(g.kind, 'S');
    float head[100] = {};
    std::vector<int16_t> kh(100), data(100);
    int32_t number = 65;
    ASSERT_EQ(g.io("read", &number, head, kh, data), 0);
    EXPECT_EQ(data[5], -701);
    number = 67;
    ASSERT_EQ(g.io("read", &number, head, kh, data), 0);
    Char c(67, 6, 9);
    EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), data.begin()));
    std::remove(path.c_str());
}

TEST_F(SeqFile, RefusesBadUnitsSizesAndPaths)
{
    std::string path = temp_path("refuse");
    Rws f(0, path);
    EXPECT_EQ(f.call(1), SEQ_BAD_UNIT);
    f.unit = 100;
    EXPECT_EQ(f.call(1), SEQ_BAD_UNIT);
    f.unit = 4;
    EXPECT_EQ(f.call(1), SEQ_NO_FILE);
    f.image.resize(2047);
    EXPECT_EQ(f.call(2), SEQ_NO_ROOM);
    f.image.resize(4096);

    // A path that does not fit the 256-character field is refused, not cut.
    Rws longp(5, std::string(300, 'a'));
    int32_t fn = 2, st = -1, size = 4096;
    char kind = 's';
    rws(&fn, &longp.unit, longp.path.data(), longp.image.data(), &size, &kind, &st, 300);
    EXPECT_EQ(st, SEQ_BAD_UNIT);
    EXPECT_TRUE(seq_unit_is_free(5));

    // A taken slot is refused; close always empties it.
    ASSERT_EQ(f.call(2), 0);
    EXPECT_EQ(f.call(2), SEQ_BAD_UNIT);
    EXPECT_EQ(f.call(5), 0);
    EXPECT_TRUE(seq_unit_is_free(4));
    EXPECT_EQ(f.call(5), 0); // an empty slot is no error
    EXPECT_TRUE(seq_unit_reserved(66));
    EXPECT_FALSE(seq_unit_reserved(65));
    std::remove(path.c_str());
}

TEST_F(SeqFile, FailedWriteBackLeavesTheFileUntouched)
{
    std::string path = temp_path("readonly");
    ASSERT_TRUE(one_char_font().save(path));
    std::vector<unsigned char> before = seqtest::read_file(path);
    Rws f(9, path);
    ASSERT_EQ(f.call(4), 0); // read-only
    f.image[60] = 1234;
    EXPECT_EQ(f.call(3), SEQ_WRITE_ERROR);
    EXPECT_EQ(seqtest::read_file(path), before);

    // A held image whose header chain is broken is not written.
    Rws g(10, path);
    ASSERT_EQ(g.call(1), 0);
    g.image[56] = 900;
    EXPECT_NE(g.call(3), 0);
    EXPECT_EQ(seqtest::read_file(path), before);
    std::remove(path.c_str());
}

// The write-back creates its new file exclusively beside the font: a link
// planted under the name it once used ("<font>_REO") is never followed, so
// the link's target stays untouched, and the font keeps its permissions.
// The same holds for a new font created beside a target.
TEST_F(SeqFile, WriteBesideFollowsNoPlantedLink)
{
    std::string path = temp_path("planted");
    std::string victim = temp_path("victim");
    ASSERT_TRUE(one_char_font().save(path));
    {
        FILE* v = std::fopen(victim.c_str(), "wb");
        ASSERT_NE(v, nullptr);
        std::fputs("someone else's file", v);
        std::fclose(v);
    }
    const std::string planted = path + "_REO";
    std::remove(planted.c_str());
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    ::chmod(path.c_str(), 0640);
    {
        Rws f(11, path);
        ASSERT_EQ(f.call(1), 0);
        f.image[60] = 1234;
        ASSERT_EQ(f.call(3), 0);
    }
    std::vector<unsigned char> v = seqtest::read_file(victim);
    EXPECT_EQ(std::string(v.begin(), v.end()), "someone else's file");
    struct stat st;
    ASSERT_EQ(::lstat(planted.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    {
        Rws g(12, path);
        ASSERT_EQ(g.call(4), 0);
        EXPECT_EQ(g.image[60], 1234);
    }

    // A new font beside the target: created under a fresh name with the
    // target's permissions, the target itself untouched until renamed.
    std::string temp;
    int32_t unit = 13, status = -1;
    char kind = 'x';
    rws_create_beside(&unit, path.c_str(), &temp, &kind, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(kind, 's');
    EXPECT_EQ(temp.rfind(path + "_REO", 0), 0u);
    EXPECT_NE(temp, planted);
    ASSERT_EQ(::stat(temp.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_size, 0);
    rws_create_beside(&unit, path.c_str(), &temp, &kind, &status);
    EXPECT_EQ(status, SEQ_BAD_UNIT);  // the unit is taken
    seq_unit_close(unit);
    std::remove(temp.c_str());
    std::remove(planted.c_str());
    std::remove(victim.c_str());
    std::remove(path.c_str());
}

TEST_F(SeqFile, DamagedHeadersGiveAStatus)
{
    struct Case {
        const char* what;
        size_t word;
        int value;
    } cases[] = {
        {"byte-order mark", 1, 54},
        {"section 2 length", 56, 2000},
        {"section 3 length", 68, 0},
        {"directory length", 69, 7},
        {"total length", 0, 200},
        {"free pointer word", 71, 0},
        {"free pointer record", 70, 900},
        {"free pointer below header", 71, 10},
    };
    for (const Case& c : cases) {
        std::string path = temp_path("damaged");
        RawWords r = one_char_font();
        r.set(c.word, c.value);
        ASSERT_TRUE(r.save(path));
        Rws f(11, path);
        EXPECT_EQ(f.call(1), SEQ_READ_ERROR) << c.what;
        EXPECT_TRUE(seq_unit_is_free(11)) << c.what;
        std::remove(path.c_str());
    }
    // A file shorter than one record.
    std::string path = temp_path("short");
    std::vector<unsigned char> b = one_char_font().bytes();
    b.resize(1000);
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), fp);
    std::fclose(fp);
    Rws f(11, path);
    EXPECT_EQ(f.call(4), SEQ_READ_ERROR);
    std::remove(path.c_str());
}

TEST_F(SeqFile, HeaderOnlyWhenAskedOrTooLarge)
{
    std::string path = temp_path("hold");
    ASSERT_TRUE(one_char_font().save(path));
    Rws f(12, path);
    f.kind = 'b';
    ASSERT_EQ(f.call(4), 0);
    EXPECT_EQ(f.kind, 'b');
    EXPECT_EQ(f.call(5), 0);
    Rws small(13, path, 2048); // 2048 * 1 is not below 2048
    ASSERT_EQ(small.call(4), 0);
    EXPECT_EQ(small.kind, 'b');
    float head[100] = {};
    std::vector<int16_t> kh(100), data(100);
    int32_t number = 65;
    // 'b' reads the record into the image behind the header: 75 + 35 words fit.
    EXPECT_EQ(small.io("read", &number, head, kh, data), 0);
    EXPECT_EQ(data[5], -701);
    std::remove(path.c_str());
}
