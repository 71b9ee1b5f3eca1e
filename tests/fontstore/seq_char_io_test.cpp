/*
 * Tests sequential fonts one character at a time: records are written, replaced, deleted, appended
 * and read through Rws::io and compared with the Char objects they came from. Several cases also
 * look into the image, where word 58 counts the directory entries and word 71 tells where free
 * space starts. An image holds the whole font (kind 's') or its header alone (kind 'b'), and the
 * same characters must come back either way. A font is created or opened first, then written back
 * with 3 and closed with 5 before another object opens its file. Two tests call vdx_chardir
 * straight on an image.
 */
#include "fontstore/fontstore.h"
#include "seq_raw_words.h"
#include "seq_test_util.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using seqtest::Char;
using seqtest::Rws;
using seqtest::temp_path;

namespace {

// The unit table is shared by the process, so it is reset on both sides of a test and no unit
// stays taken by an earlier one. TearDown runs after a failed ASSERT too, and removes the files
// listed in paths.
class SeqCharIo : public testing::Test {
protected:
    void SetUp() override { seq_unit_table_reset(); }
    void TearDown() override
    {
        seq_unit_table_reset();
        for (const std::string& p : paths)
            std::remove(p.c_str());
    }
    // A new empty "vx" font on unit 20.
    std::unique_ptr<Rws> create(const std::string& name, int32_t size = 300000)
    {
        paths.push_back(temp_path(name));
        auto f = std::make_unique<Rws>(20, paths.back(), size);
        EXPECT_EQ(f->call(2), 0);
        rws_seq_header_init(f->image.data(), "TEST", "vx", 4, 2);
        return f;
    }
    // Word part of the free pointer, counted within a record of 2048 words. Differences between
    // two values are word counts as long as both lie in the same record.
    int16_t free_word(const Rws& f) { return f.image[71]; }
    std::vector<std::string> paths;
};

struct Read {
    int status;
    int32_t number;
    float head[100] = {};
    std::vector<int16_t> khead = std::vector<int16_t>(200);
    std::vector<int16_t> data = std::vector<int16_t>(2000);
};

// number goes in as the one asked for or, for next and prev, the one to start from; r.number then
// holds the character found.
Read read(Rws& f, const char* cmd, int32_t number)
{
    Read r;
    r.number = number;
    r.status = f.io(cmd, &r.number, r.head, r.khead, r.data);
    return r;
}

void expect_same(const Read& r, const Char& c)
{
    ASSERT_EQ(r.status, 0);
    // Entry 3 holds the number in its signed 16-bit form on the written side and comes back as the
    // full number: -25535 + 65535 = 40000.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(r.head[i], i == 3 ? (c.head[3] < 0 ? c.head[3] + 65535 : c.head[3]) : c.head[i]) << i;
    EXPECT_TRUE(std::equal(c.khead.begin(), c.khead.end(), r.khead.begin()));
    EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), r.data.begin()));
}

} // namespace

// The characters go in unsorted, and 40000 does not fit a signed word. The walk must still give
// 65, 66, 70, 40000, so the order follows the number and not the stored word or the place in the
// directory.
TEST_F(SeqCharIo, WritesReadsAndWalksInNumberOrder)
{
    auto f = create("walk");
    std::map<int, Char> chars;
    for (int n : {70, 65, 40000, 66}) {
        chars.emplace(n, Char(n, 4 + n % 7, n));
        int32_t number = n;
        ASSERT_EQ(f->io("write", &number, chars.at(n).head, chars.at(n).khead, chars.at(n).data), 0);
        EXPECT_EQ(number, n);
    }
    // 40000 goes into the directory and record word 4 as -25535.
    EXPECT_EQ(chars.at(40000).head[3], -25535);
    bool stored = false;
    // An entry is number, record and word; image[58] of them start at index 72.
    for (int k = 0; k < f->image[58]; ++k)
        stored |= f->image[72 + 3 * k] == -25535;
    EXPECT_TRUE(stored);

    std::vector<int> walk;
    int32_t number = -1;
    // Each read starts from the number the last one found, and the walk ends with the first status
    // that is not 0. Upper case, lower case and a trailing blank are all accepted.
    for (Read r = read(*f, "NEXT", number); r.status == 0; r = read(*f, "next ", r.number)) {
        expect_same(r, chars.at(r.number));
        walk.push_back(r.number);
    }
    EXPECT_EQ(walk, (std::vector<int>{65, 66, 70, 40000}));
    EXPECT_EQ(read(*f, "PREV", -1).status, SEQ_NOT_FOUND);
    EXPECT_EQ(read(*f, "prev", 66).number, 65);
    EXPECT_EQ(read(*f, "PREV", 40000).number, 70);
    EXPECT_EQ(read(*f, "read", 67).status, SEQ_NOT_FOUND);
    EXPECT_EQ(read(*f, "Read", 65).status, SEQ_BAD_ARGUMENT); // only the two spellings

    // Written back and opened again (whole and header-only), the same.
    ASSERT_EQ(f->call(3), 0);
    ASSERT_EQ(f->call(5), 0);
    for (char kind : {'s', 'b'}) {
        Rws g(21, paths.back());
        g.kind = kind;
        ASSERT_EQ(g.call(4), 0);
        EXPECT_EQ(g.kind, kind);
        for (auto& [n, c] : chars)
            expect_same(read(g, "READ", n), c);
    }
}

// Six points make a record of 17 header words, 8 contour header words and 2 + 2 * 6 = 14 data
// words, 39 in all. The free pointer moves by that much for each record appended and stays put
// when nothing is written.
TEST_F(SeqCharIo, WriteSkipsAnUnchangedCharacterAndOverDoesNot)
{
    auto f = create("unchanged");
    Char c(65, 6);
    int32_t number = 65;
    ASSERT_EQ(f->io("write", &number, c.head, c.khead, c.data), 0);
    int16_t after_first = free_word(*f);
    ASSERT_EQ(f->io("WRITE", &number, c.head, c.khead, c.data), 0);
    EXPECT_EQ(free_word(*f), after_first);
    ASSERT_EQ(f->io("over", &number, c.head, c.khead, c.data), 0);
    EXPECT_EQ(free_word(*f), after_first + 17 + 8 + 14); // a second record, a gap of R words
    EXPECT_EQ(f->image[58], 1);
    EXPECT_EQ(f->io("NEW", &number, c.head, c.khead, c.data), SEQ_EXISTS);
    c.data[5] = 999; // changed: WRITE appends
    ASSERT_EQ(f->io("write", &number, c.head, c.khead, c.data), 0);
    EXPECT_EQ(free_word(*f), after_first + 2 * 39);
    expect_same(read(*f, "read", 65), c);
}

// Space comes back when the record next to the free pointer goes. Deleting 1 first leaves a gap
// under 2; deleting 2 then moves the pointer to the end of 1's old record, not down over the gap.
TEST_F(SeqCharIo, DeletingTheHighestRecordFreesItsSpace)
{
    auto f = create("delete");
    Char a(1, 4), b(2, 4, 5);
    int32_t n = 1;
    ASSERT_EQ(f->io("write", &n, a.head, a.khead, a.data), 0);
    int16_t after_a = free_word(*f);
    n = 2;
    ASSERT_EQ(f->io("write", &n, b.head, b.khead, b.data), 0);
    int16_t after_b = free_word(*f);
    n = 1;
    ASSERT_EQ(f->io("del", &n, a.head, a.khead, a.data), 0); // not the highest
    EXPECT_EQ(free_word(*f), after_b);
    EXPECT_EQ(read(*f, "read", 1).status, SEQ_NOT_FOUND);
    n = 2;
    ASSERT_EQ(f->io("DEL", &n, b.head, b.khead, b.data), 0);
    EXPECT_EQ(free_word(*f), after_a);
    EXPECT_EQ(f->image[0], 72);
    EXPECT_EQ(f->io("DEL", &n, b.head, b.khead, b.data), SEQ_NOT_FOUND);
}

// The number given out is one more than the larger of the number passed in and the highest one in
// the font: -1 in an empty font gives 1, 100 over 50 gives 101, and 20 over 101 gives 102.
TEST_F(SeqCharIo, AppendTakesTheNextFreeNumber)
{
    auto f = create("append");
    Char c(0, 3);
    int32_t n = -1;
    ASSERT_EQ(f->io("app", &n, c.head, c.khead, c.data), 0);
    EXPECT_EQ(n, 1);
    Char d(50, 3);
    n = 50;
    ASSERT_EQ(f->io("write", &n, d.head, d.khead, d.data), 0);
    n = 100;
    ASSERT_EQ(f->io("APP", &n, c.head, c.khead, c.data), 0);
    EXPECT_EQ(n, 101);
    n = 20;
    ASSERT_EQ(f->io("APP", &n, c.head, c.khead, c.data), 0);
    EXPECT_EQ(n, 102);
    EXPECT_EQ(read(*f, "read", 102).status, 0);
}

TEST_F(SeqCharIo, DirectoryGrowthKeepsEveryCharacterReadable)
{
    // Whole image ('s'), and header-only ('b') where the data moves on disk.
    for (char kind : {'s', 'b'}) {
        auto f = create(std::string("grow_") + kind);
        ASSERT_EQ(f->call(3), 0);
        // The new font is written back, closed and opened again as header-only, so the records
        // that follow go to the file and growth has to move them there.
        if (kind == 'b') {
            ASSERT_EQ(f->call(5), 0);
            f->kind = 'b';
            ASSERT_EQ(f->call(1), 0);
            ASSERT_EQ(f->kind, 'b');
        }
        // The first record starts at index 1024. Entries take three words from 72 on, so 317 of
        // them fill up to index 1022 and the next would cover 1024; 700 entries reach 2172, which
        // forces the data to move.
        const int count = 700;
        for (int n = 1; n <= count; ++n) {
            Char c(n, 3 + n % 5, n);
            int32_t number = n;
            ASSERT_EQ(f->io("new", &number, c.head, c.khead, c.data), 0) << kind << n;
        }
        EXPECT_EQ(f->image[58], count);
        for (int n = 1; n <= count; ++n)
            expect_same(read(*f, "read", n), Char(n, 3 + n % 5, n));
        ASSERT_EQ(f->call(3), 0);
        ASSERT_EQ(f->call(5), 0);
        Rws g(21, paths.back());
        ASSERT_EQ(g.call(4), 0);
        int seen = 0;
        for (Read r = read(g, "next", -1); r.status == 0; r = read(g, "next", r.number)) {
            expect_same(r, Char(r.number, 3 + r.number % 5, r.number));
            ++seen;
        }
        EXPECT_EQ(seen, count) << kind;
    }
}

TEST_F(SeqCharIo, GrowthMovesTheDataOnlyForARecordRightBehindTheDirectory)
{
    // Twenty entries (two groups of eight and four more); the one at each place in turn has
    // the address of the case, the others lie about two records behind the directory, each at
    // another word.
    auto dir = [](Rws& f, int32_t fn, int32_t* num, int32_t* rec, int32_t* wd) {
        // Function 1 looks up an entry, 3 stores one and 4 sets the free pointer. st starts at -1,
        // so an untouched status counts as a failure.
        int32_t st = -1, delta = 0;
        vdx_chardir(&fn, num, rec, wd, f.image.data(), &delta, &st,
                    static_cast<int64_t>(f.image.size()));
        return st;
    };
    // Turns an index from 0 into a record and a word counted from 1: with L = 132, L + 2 * 2048 =
    // 4228 gives record 3, word 133.
    auto address = [](int64_t index, int32_t* rec, int32_t* wd) {
        *rec = static_cast<int32_t>(index / 2048 + 1);
        *wd = static_cast<int32_t>(index + 1 - 2048 * (*rec - 1));
    };
    // The 21st entry will take the three words at L. A record at L is in its way, one at L + 3
    // just clears it, and word 3000 lies beyond the 2048 of a record.
    enum Case { AtTheEnd, BehindTheNewEntry, BadWordLowest };
    for (Case kase : {AtTheEnd, BehindTheNewEntry, BadWordLowest}) {
        for (int place = 0; place < 20; ++place) {
            auto f = create("grow_at");
            const int64_t L = f->image[0] + 60; // the directory's end with the twenty entries
            for (int k = 0; k < 20; ++k) {
                int32_t num = 100 + k, rec, wd;
                address(L + 2 * 2048 + 7 * k, &rec, &wd);
                if (k == place && kase == AtTheEnd) {
                    address(L, &rec, &wd);
                } else if (k == place && kase == BehindTheNewEntry) {
                    address(L + 3, &rec, &wd);
                } else if (k == place) {
                    // One record below all the others, so this bad address is the lowest.
                    rec -= 1;
                    wd = 3000;
                }
                ASSERT_EQ(dir(*f, 3, &num, &rec, &wd), 0);
            }
            ASSERT_EQ(f->image[0], L);
            int32_t num = 0, rec, wd;
            address(L + 3 * 2048, &rec, &wd);
            ASSERT_EQ(dir(*f, 4, &num, &rec, &wd), 0);

            Char c(500, 3);
            int32_t number = 500;
            const int st = f->io("new", &number, c.head, c.khead, c.data);
            if (kase == BadWordLowest) {
                EXPECT_EQ(st, SEQ_READ_ERROR) << place;
                continue;
            }
            ASSERT_EQ(st, 0) << kase << " " << place;
            int32_t at = 100 + place, r = 0, w = 0, r0, w0;
            ASSERT_EQ(dir(*f, 1, &at, &r, &w), 0);
            // When a record is in the way, the data moves up by one whole record of 2048 words and
            // the address with it; otherwise the address stays as stored.
            address(kase == AtTheEnd ? L + 2048 : L + 3, &r0, &w0);
            EXPECT_EQ(r, r0) << kase << " " << place;
            EXPECT_EQ(w, w0) << kase << " " << place;
        }
    }
}

TEST_F(SeqCharIo, HeaderValuesOutsideSixteenBitsAreRefusedInEveryEntry)
{
    // Entries of the second to fourth group of four and the last one (the first group holds
    // the lengths and the number); a value is stored with its fraction cut off when its
    // whole part fits 16 bits.
    const float inf = std::numeric_limits<float>::infinity();
    // The range applies to the value after the cut towards zero: 32767.9 passes as 32767 and
    // -32768.9 as -32768, while 32768 is refused. NaN has to be refused as well, though it
    // compares false with every limit.
    const struct {
        float value;
        int stored; // 1 for a refused value
    } values[] = {{32767.9f, 32767}, {-32768.9f, -32768}, {12.75f, 12}, {-7.75f, -7},
                  {32768.0f, 1},     {-32769.0f, 1},      {inf, 1},    {-inf, 1},
                  {std::numeric_limits<float>::quiet_NaN(), 1}};
    auto f = create("header_values");
    int32_t next = 1;
    for (int at : {6, 8, 11, 12, 16}) {
        for (const auto& v : values) {
            // A number is used up for refused values too, so new never meets an existing character
            // and SEQ_EXISTS cannot hide the result.
            const int32_t number = next++;
            Char c(number, 4, number);
            c.head[at] = v.value;
            int32_t n = number;
            const int st = f->io("new", &n, c.head, c.khead, c.data);
            if (v.stored == 1) {
                EXPECT_EQ(st, SEQ_BAD_ARGUMENT) << at << " " << v.value;
                continue;
            }
            ASSERT_EQ(st, 0) << at << " " << v.value;
            Read r = read(*f, "read", number);
            ASSERT_EQ(r.status, 0);
            EXPECT_EQ(r.head[at], static_cast<float>(v.stored)) << at << " " << v.value;
        }
    }
}

TEST_F(SeqCharIo, FullImageCompactsThenHoldsTheHeaderOnly)
{
    // A record takes 1827 words, the first from index 1024 on. After write and over the image is
    // filled to 4678 of 5000. Character 2 fits once the gap is closed, again up to 4678; character
    // 3 would reach 6505, so the image switches to the header and the data goes to the file.
    auto f = create("switch", 5000);
    Char big(1, 900, 1); // 17 + 8 + 1802 words
    int32_t n = 1;
    ASSERT_EQ(f->io("write", &n, big.head, big.khead, big.data), 0);
    ASSERT_EQ(f->io("over", &n, big.head, big.khead, big.data), 0); // leaves a gap
    EXPECT_EQ(f->kind, 's');
    Char other(2, 900, 2);
    n = 2;
    ASSERT_EQ(f->io("write", &n, other.head, other.khead, other.data), 0); // compacted
    EXPECT_EQ(f->kind, 's');
    Char third(3, 900, 3);
    n = 3;
    ASSERT_EQ(f->io("write", &n, third.head, third.khead, third.data), 0); // switched
    EXPECT_EQ(f->kind, 'b');
    expect_same(read(*f, "read", 1), big);
    expect_same(read(*f, "read", 2), other);
    expect_same(read(*f, "read", 3), third);
    ASSERT_EQ(f->call(3), 0);
}

// A font written over the file of an earlier, longer one (rws_create_over)
// comes out byte for byte as the same font written into a new file, held
// whole ('s') or header-only ('b'); a link under the name is not followed,
// and a file that has another name is not written over.
TEST_F(SeqCharIo, CreateOverLeavesNothingOfTheOldFile)
{
    // Writes count characters of 300 points into a font at path, over the
    // file there or into a new one; the file's bytes, dates left out.
    auto write_font = [](const std::string& path, bool over, int32_t size, int count,
                         char* kind, bool header_only = false) {
        {
            Rws f(22, path, size);
            if (over) {
                // The call takes a field of fixed length, filled up with blanks, not a terminated
                // string.
                std::string field = path;
                field.resize(kSeqPathField, ' ');
                int32_t st = -1;
                // Neither 's' nor 'b', so the check below shows that the call sets the kind.
                f.kind = 'x';
                rws_create_over(&f.unit, field.data(), kSeqPathField, &f.kind, &st);
                EXPECT_EQ(st, 0);
                EXPECT_EQ(f.kind, 's');
            } else {
                EXPECT_EQ(f.call(2), 0);
            }
            rws_seq_header_init(f.image.data(), "TEST", "vx", 4, 2);
            if (header_only)
                f.kind = 'b';
            for (int n = 1; n <= count; ++n) {
                Char c(n, 300, n);
                int32_t number = n;
                EXPECT_EQ(f.io("new", &number, c.head, c.khead, c.data), 0) << n;
            }
            EXPECT_EQ(f.call(3), 0);
            *kind = f.kind;
        }
        std::vector<unsigned char> bytes = seqtest::read_file(path);
        for (size_t i = 100; i < 112 && i < bytes.size(); ++i)
            bytes[i] = 0;
        return bytes;
    };
    const std::string fresh = temp_path("over_fresh"), over = temp_path("over_old");
    const std::string victim = temp_path("over_victim"), other = temp_path("over_other");
    paths.insert(paths.end(), {fresh, over, victim, other});
    // Each record has 17 + 8 + 602 = 627 words. Three end at 1024 + 1881 = 2905 and fit 300000
    // words, while ten would need 7294, so the 5000-word image switches to 'b' by itself.
    struct Case {
        int32_t size;
        int old_count, count;
        bool header_only; // asked for, rather than switched to when the image is full
        char kind;
    } cases[] = {{300000, 12, 3, false, 's'}, {5000, 20, 10, false, 'b'},
                 {300000, 12, 3, true, 'b'}};
    for (const Case& c : cases) {
        std::remove(fresh.c_str());
        std::remove(over.c_str());
        char kind = 0;
        const std::vector<unsigned char> want =
            write_font(fresh, false, c.size, c.count, &kind, c.header_only);
        EXPECT_EQ(kind, c.kind);
        const std::vector<unsigned char> old =
            write_font(over, true, c.size, c.old_count, &kind, c.header_only);
        // Without a longer old file, a leftover tail could not show.
        ASSERT_GT(old.size(), want.size());
        EXPECT_EQ(write_font(over, true, c.size, c.count, &kind, c.header_only), want)
            << c.kind << c.header_only;
        EXPECT_EQ(kind, c.kind);
    }

    // A link under the name is replaced, its target untouched; so is a file
    // that has another name.
    {
        FILE* v = std::fopen(victim.c_str(), "wb");
        ASSERT_NE(v, nullptr);
        std::fputs("someone else's file", v);
        std::fclose(v);
    }
    const std::vector<unsigned char> victim_bytes = seqtest::read_file(victim);
    char kind = 0;
    const std::vector<unsigned char> want = write_font(fresh, false, 300000, 3, &kind);
    std::remove(over.c_str());
    ASSERT_EQ(::symlink(victim.c_str(), over.c_str()), 0);
    EXPECT_EQ(write_font(over, true, 300000, 3, &kind), want);
    EXPECT_EQ(seqtest::read_file(victim), victim_bytes);
    struct stat st;
    // lstat looks at the name itself. stat would follow a link and report the victim as a regular
    // file, and the check would prove nothing.
    ASSERT_EQ(::lstat(over.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    std::remove(over.c_str());
    // A hard link is a second name of the same file, so writing in place would change victim too;
    // the font must go into a new file.
    ASSERT_EQ(::link(victim.c_str(), over.c_str()), 0);
    EXPECT_EQ(write_font(over, true, 300000, 3, &kind), want);
    EXPECT_EQ(seqtest::read_file(victim), victim_bytes);
}

TEST_F(SeqCharIo, DamagedRecordsGiveAStatus)
{
    auto f = create("damaged");
    Char c(65, 4);
    int32_t n = 65;
    ASSERT_EQ(f->io("write", &n, c.head, c.khead, c.data), 0);
    // Record word w is image[a + w - 1]. The contour header starts at word 18 and the data at word
    // 26, so words 19 and 27 in the table are the second words of the two.
    const size_t a = 1024; // record word 1 at file word 1025
    struct Case {
        const char* what;
        size_t word; // record word, counted from 1
        int value;
    } cases[] = {
        {"record length disagrees", 2, 40},
        {"record length radix", 2, 0},
        {"negative record length", 1, -3},
        {"record beyond free pointer", 1, 5},
        {"header part 1 length", 3, 500},
        {"header part 2 length", 6, -2},
        {"contour header length", 19, 3000},
        {"data length", 27, 900},
    };
    for (const Case& k : cases) {
        Rws& g = *f;
        int16_t saved = g.image[a + k.word - 1];
        g.image[a + k.word - 1] = static_cast<int16_t>(k.value);
        EXPECT_EQ(read(g, "read", 65).status, SEQ_READ_ERROR) << k.what;
        // Put back before the next case, so each status comes from one damaged word.
        g.image[a + k.word - 1] = saved;
    }
    // A directory address outside the record area.
    f->image[74] = 10;
    // Record 1, word 10 lies in the font header, in front of the directory. Records count from 1,
    // so 0 is refused next.
    EXPECT_EQ(read(*f, "read", 65).status, SEQ_READ_ERROR);
    f->image[73] = 0;
    EXPECT_EQ(read(*f, "read", 65).status, SEQ_READ_ERROR);
    f->image[73] = 1;
    f->image[74] = 1025;
    // Arrays too small: 17 so the caller can grow them.
    Read r;
    r.khead.resize(4);
    r.number = 65;
    EXPECT_EQ(f->io("read", &r.number, r.head, r.khead, r.data), SEQ_NO_ROOM);
    // A caller's record whose lengths disagree is not written.
    c.head[1] += 1;
    n = 65;
    EXPECT_EQ(f->io("over", &n, c.head, c.khead, c.data), SEQ_BAD_ARGUMENT);
}

TEST(SeqDirectory, LooksUpEveryEntryAndTheNearestNumbers)
{
    // Twenty entries, more than two groups of eight: numbers 1000, 997, ... and then 998
    // and 2000, each with another entry's number as its record and word, so that only
    // the number words may match.
    std::vector<int16_t> image(4000, 0);
    rws_seq_header_init(image.data(), "T", "vx", 1, 2);
    std::vector<int32_t> numbers;
    // 1000 down to 949 in steps of 3, so the entries are not in ascending order and a lookup or
    // walk cannot rely on their place.
    for (int k = 0; k < 18; ++k)
        numbers.push_back(1000 - 3 * k);
    numbers.push_back(998);
    numbers.push_back(2000);
    const int n = static_cast<int>(numbers.size());
    auto dir = [&](int32_t fn, int32_t* number, int32_t* record, int32_t* word) {
        int32_t st = -1, delta = 0;
        vdx_chardir(&fn, number, record, word, image.data(), &delta, &st,
                    static_cast<int64_t>(image.size()));
        return st;
    };
    for (int k = 0; k < n; ++k) {
        int32_t num = numbers[k], rec = numbers[(k + 1) % n], wd = numbers[(k + 2) % n];
        ASSERT_EQ(dir(3, &num, &rec, &wd), 0);
    }
    for (int k = 0; k < n; ++k) {
        int32_t num = numbers[k], rec = 0, wd = 0;
        ASSERT_EQ(dir(1, &num, &rec, &wd), 0) << numbers[k];
        EXPECT_EQ(rec, numbers[(k + 1) % n]) << numbers[k];
        EXPECT_EQ(wd, numbers[(k + 2) % n]) << numbers[k];
    }
    for (int32_t absent : {999, 5, -3}) {
        int32_t num = absent, rec = 0, wd = 0;
        EXPECT_EQ(dir(1, &num, &rec, &wd), SEQ_NOT_FOUND) << absent;
    }
    // Storing an address again replaces the entry's and adds none.
    const int16_t count = image[58];
    int32_t num = 2000, rec = 7, wd = 9;
    ASSERT_EQ(dir(3, &num, &rec, &wd), 0);
    EXPECT_EQ(image[58], count);
    num = 2000;
    ASSERT_EQ(dir(1, &num, &rec, &wd), 0);
    EXPECT_EQ(rec, 7);
    EXPECT_EQ(wd, 9);

    // Next (2) and previous (10) by number: the nearest one on that side.
    const struct {
        // The starting number need not be stored: 999 has no entry, and the previous one is 998.
        // The step from 1000 to 2000 crosses from the first entry to the last.
        int32_t fn, from, expected;
    } walks[] = {{2, 997, 998}, {2, 998, 1000}, {2, 1000, 2000}, {2, 949, 952},
                 {10, 999, 998}, {10, 998, 997}, {10, 2000, 1000}, {10, 950, 949}};
    for (const auto& w : walks) {
        int32_t from = w.from, r = 0, d = 0;
        ASSERT_EQ(dir(w.fn, &from, &r, &d), 0) << w.fn << " " << w.from;
        EXPECT_EQ(from, w.expected) << w.fn << " " << w.from;
    }
    int32_t last = 2000, r = 0, d = 0;
    EXPECT_EQ(dir(2, &last, &r, &d), SEQ_NOT_FOUND);

    // Around the stored forms: 40000 is stored as -25535, and -32768 counts as 32767.
    std::fill(image.begin(), image.end(), 0);
    rws_seq_header_init(image.data(), "T", "vx", 1, 2);
    // Compared as full numbers the order is 32766, then 32767 for the stored -32768, then 40000.
    // The number comes back as -32768 all the same, and a search from 32767 passes over it both
    // ways.
    for (int32_t stored : {40000, -32768, 32766}) {
        int32_t num = stored, rec = 1, wd = 1;
        ASSERT_EQ(dir(3, &num, &rec, &wd), 0);
    }
    const struct {
        int32_t fn, from, expected;
    } edges[] = {{2, 32765, 32766}, {2, 32766, -32768}, {2, 32767, 40000},
                 {10, 40000, -32768}, {10, 32767, 32766}};
    for (const auto& w : edges) {
        int32_t from = w.from, r2 = 0, d2 = 0;
        ASSERT_EQ(dir(w.fn, &from, &r2, &d2), 0) << w.fn << " " << w.from;
        EXPECT_EQ(from, w.expected) << w.fn << " " << w.from;
    }
}
