// KA record files: the record coder's ranges and packing, and rwskac's
// reading, writing and closing with their statuses.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "kar_" + std::to_string(::getpid()) + "_" + name;
}

void write_text(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string read_text(const std::string& path)
{
    std::string s;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// Gathers the library's messages while it lives. Its address is registered as the sink, so the
// destructor has to unregister it.
struct Quiet {
    std::string text;
    Quiet() { ka_set_message_sink(&Quiet::take, this); }
    ~Quiet() { ka_set_message_sink(nullptr, nullptr); }
    static void take(void* self, const char* t) { static_cast<Quiet*>(self)->text += t; }
};

// The vectors own the memory and s only points into it. Resizing a vector would leave s with stale
// pointers, and a copy would still point at the first object's memory, so the store is passed by
// reference.
struct TestStore {
    std::vector<int16_t> words;
    std::vector<int32_t> starts, keys1, keys2;
    KaRecordStore s{};
    explicit TestStore(int32_t records = 100, int32_t nwords = 4000)
        : words(nwords), starts(records), keys1(records), keys2(records)
    {
        s.words = words.data();
        s.word_capacity = nwords;
        s.starts = starts.data();
        s.keys1 = keys1.data();
        s.keys2 = keys2.data();
        s.record_capacity = records;
    }
};

// One call with function 7 opens the path and fills the store, which keeps the records read before
// an error.
int32_t read_string(const std::string& text, int32_t variant, TestStore& t)
{
    const std::string path = temp_path("in.ka");
    write_text(path, text);
    int32_t fd = -1, status = -1;
    rwskac_store(7, variant, &fd, path.c_str(), &t.s, &status);
    std::remove(path.c_str());
    return status;
}

} // namespace

TEST(KaRecords, PackingAndRanges)
{
    // Tries each value that can be packed. Values above 32767 are stored as v - 65535, so 65534
    // becomes -1.
    for (int32_t v = 0; v <= 65534; ++v) {
        int16_t w = 0;
        int32_t st = 1, back = -1;
        pack_u16_word(v, &w, &st);
        unpack_u16_word(w, &back);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(back, v);
    }
    int16_t w = 5;
    int32_t st = 0;
    pack_u16_word(32768, &w, &st);
    // 32768 - 65535 = -32767.
    EXPECT_EQ(w, -32767);
    // 65535 would become 0 and be taken for a packed 0, so it is refused and the word is set to 0.
    pack_u16_word(65535, &w, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(w, 0);
    pack_u16_word(-1, &w, &st);
    EXPECT_EQ(st, 1);

    // The values are two keys, the entry count and four values per entry; for kind 1 the keys are
    // the character and a 0. Neighbouring cases mark the limits: in kind 2 an entry's first value
    // may be 100 but not 99, and its second 65000 but not 65001. A count of 0 is refused.
    struct Case {
        int32_t kind;
        std::vector<int32_t> values;
        int32_t error;
    } cases[] = {
        {1, {65536, 0, 1, 3, 1, 0, 0}, 0},
        {1, {65535, 0, 1, 3, 1, 0, 0}, 1},      // character part 65535 cannot be packed
        {1, {66, 0, 1, 3, 65535, 0, 0}, 1},     // element 65535 in range, not packable
        {1, {0, 0, 1, 3, 1, 0, 0}, 1},
        {1, {66, 0, 1, 3, 1, 32768, 0}, 1},
        {2, {5, 10, 1, 100, 65000, -32768, 32767}, 0},
        {2, {5, 10, 1, 99, 65000, 0, 0}, 1},
        {2, {5, 10, 1, 100, 65001, 0, 0}, 1},
        {3, {100, 10001, 1, 10, 10001, 0, 0}, 0},
        {3, {99, 10001, 1, 10, 10001, 0, 0}, 1},
        {2, {5, 10, 0}, 1},
    };
    for (const Case& c : cases) {
        int16_t words[200] = {};
        int32_t k1 = 0, k2 = 0, err = -1;
        std::vector<int32_t> v = c.values;
        // Gives the coder a full 200 values to work on, however short the case is. The result is
        // cut back to the case's length before it is compared.
        v.resize(200);
        ka_record_convert(1, c.kind, words, &k1, &k2, v.data(), &err);
        EXPECT_EQ(err, c.error) << c.kind << " " << c.values[0];
        if (err == 0) {
            std::vector<int32_t> back(200);
            ka_record_convert(2, c.kind, words, &k1, &k2, back.data(), &err);
            EXPECT_EQ(err, 0);
            back.resize(c.values.size());
            EXPECT_EQ(back, c.values);
        }
    }
    int16_t words[200] = {};
    std::vector<int32_t> v(200, 0);
    int32_t k1, k2, err;
    v[0] = 5;
    v[1] = 10;
    // Even 44 entries fit the vector, as 3 + 4 * 44 = 179 of 200 values, so the refusal comes from
    // the coder's own limit of 43.
    for (int32_t n : {43, 44}) {
        v[2] = n;
        for (int i = 0; i < n; ++i) {
            v[3 + 4 * i] = 100;
            v[4 + 4 * i] = 10001;
        }
        ka_record_convert(1, 2, words, &k1, &k2, v.data(), &err);
        EXPECT_EQ(err, n == 43 ? 0 : 1);
    }
    // A character takes two words, high part first: 1 * 65536 + 0 = 65536.
    int16_t charWords[7] = {1, 0, 1, 3, 1, 0, 0};
    std::vector<int32_t> out(7);
    ka_record_convert(2, 1, charWords, &k1, &k2, out.data(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(out[0], 65536);
}

TEST(KaRecords, ReadStatuses)
{
    Quiet q;
    // Variant 1 lines leave out the second key. An empty field gives 14, a count that doesn't fit
    // the fields 7 and a value out of range 19. Records before a bad line stay in the store, as
    // the count of 1 beside status 14 shows. A last line without a line feed is dropped with
    // status 0.
    struct Case {
        const char* text;
        int32_t variant, status, count;
    } cases[] = {
        {"", 1, 0, 0},
        {"66,1,12,3,-40,25\n", 1, 0, 1},
        {"66,1,12,3,-40,25,\n67,1,12,3,0,0", 1, 0, 1},  // last line without line feed
        {"66,1,12,3,-40,25,\n67,,1,12,3,0,0,\n", 1, 14, 1},
        {"66,1,12,3,0,0,\n", 1, 0, 1},
        {"66,2,12,3,-40,25,\n", 1, 7, 0},
        {"66,1,12,3,40000,25,\n", 1, 19, 0},
        {"5,10,1,100,10001,0,0,\n", 2, 0, 1},
        {"5,10,1,99,10001,0,0,\n", 2, 19, 0},
        {"\n", 1, 14, 0},
    };
    for (const Case& c : cases) {
        TestStore t;
        EXPECT_EQ(read_string(c.text, c.variant, t), c.status) << c.text;
        EXPECT_EQ(t.s.count, c.count) << c.text;
    }
    TestStore t;
    ASSERT_EQ(read_string("66,1,12,3,-40,25\n", 1, t), 0);
    // Starts count from 1, so the first record begins at words[0].
    EXPECT_EQ(t.starts[0], 1);
    EXPECT_EQ(t.keys1[0], 66);
    // The line has no second key; the reader puts in 0.
    EXPECT_EQ(t.keys2[0], 0);
    // Two words for the character, one for the count and four for the entry.
    EXPECT_EQ(t.s.used, 7);
    EXPECT_EQ(t.words[1], 66);

    // Line length: 255 values in variant 2, 254 in variant 1 (the inserted 0).
    auto line = [](int values) {
        std::string s;
        for (int i = 0; i < values; ++i)
            s += "1,";
        return s + "\n";
    };
    TestStore t2;
    EXPECT_EQ(read_string(line(255), 2, t2), 22);
    EXPECT_EQ(read_string(line(254), 1, t2), 22);
    // 253 values pass the length check, but the count of 1 asks for a single entry, so the result
    // is 7.
    EXPECT_EQ(read_string(line(253), 1, t2), 7);

    // Store limits.
    TestStore few(1, 4000);
    // The second record finds the store full; the first one stays.
    EXPECT_EQ(read_string("66,1,12,3,0,0,\n67,1,12,3,0,0,\n", 1, few), 16);
    EXPECT_EQ(few.s.count, 1);
    // Seven words is exactly what this record uses, and a store of that size still answers 17.
    TestStore small(10, 7);
    EXPECT_EQ(read_string("66,1,12,3,0,0,\n", 1, small), 17);

    int32_t fd = -1, status = 0;
    rwskac_store(7, 1, &fd, temp_path("missing.ka").c_str(), &t.s, &status);
    EXPECT_EQ(status, 2);
    fd = 1;
    rwskac_store(5, 1, &fd, "", &t.s, &status);
    EXPECT_EQ(status, 12);
    rwskac_store(9, 1, &fd, "", &t.s, &status);
    EXPECT_EQ(status, 10);
    EXPECT_NE(q.text.find("rwskac: unknown function switch 9,\n"), std::string::npos);
}

TEST(KaRecords, WriteSkipsBadRecordsAndTruncates)
{
    Quiet q;
    TestStore t;
    ASSERT_EQ(read_string("65536,1,12,3,-40,25,\n70,2,1,1,0,0,2,2,5,5,\n71,1,7,7,1,1,\n", 1, t),
              0);
    ASSERT_EQ(t.s.count, 3);
    EXPECT_EQ(t.words[0], 1);
    EXPECT_EQ(t.words[1], 0);
    // The start counts from 1, hence the - 1. Adding 3 skips the two character words and the count
    // and lands on the first entry's class in record 70.
    t.words[t.starts[1] - 1 + 3] = static_cast<int16_t>(-2);  // unpacks to 65533 > 32767
    for (int32_t code : {3, 8}) {
        const std::string path = temp_path("out.ka");
        // The old content is longer than the new, so any x left at the end would show that the
        // file wasn't cut.
        write_text(path, std::string(500, 'x'));
        int32_t fd = -1, status = -1;
        // The calls must run in this order on one fd: 1 opens the existing file, 3 or 8 writes the
        // store and 6 closes.
        rwskac_store(1, 1, &fd, path.c_str(), &t.s, &status);
        ASSERT_EQ(status, 0);
        rwskac_store(code, 1, &fd, path.c_str(), &t.s, &status);
        // Status 15 reports the skipped record 70, but the records before and after it are still
        // written.
        EXPECT_EQ(status, 15);
        rwskac_store(6, 1, &fd, path.c_str(), &t.s, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(read_text(path), "65536,1,12,3,-40,25,\n71,1,7,7,1,1,\n") << code;
        std::remove(path.c_str());
    }
    EXPECT_NE(q.text.find("bad value - entry skipped 70 0\n"), std::string::npos);

    // A new file left empty is deleted on close; created without write access for others.
    const std::string path = temp_path("new.ka");
    int32_t fd = -1, status = -1;
    // Function 2 creates the file. Nothing is written before the close, so the file is still empty
    // when function 6 runs.
    rwskac_store(2, 1, &fd, path.c_str(), &t.s, &status);
    ASSERT_EQ(status, 0);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0002, 0u);
    rwskac_store(6, 1, &fd, path.c_str(), &t.s, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    // An empty file only read is kept.
    write_text(path, "");
    TestStore e;
    rwskac_store(7, 1, &fd, path.c_str(), &e.s, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(::access(path.c_str(), F_OK), 0);
    std::remove(path.c_str());
}

TEST(KaRecords, ErrorTexts)
{
    // The text fills the field without a NUL, so the string below is built with an explicit
    // length.
    char field[40];
    for (int32_t s : {0, 22, 23, -1}) {
        rwskaerr(&s, field, sizeof field);
        const std::string text(field, sizeof field);
        const char* want = s == 0    ? "successfull completion"
                           : s == 22 ? "too many entries in one record during read"
                                     : "rwskaerr : unknown error";
        // The text for 22 has 42 characters and loses its last two in a field of 40; shorter texts
        // are padded with blanks.
        std::string padded = std::string(want).substr(0, sizeof field);
        padded.resize(sizeof field, ' ');
        EXPECT_EQ(text, padded);
    }
    // Trailing blanks don't count, so a blank field has length 0.
    EXPECT_EQ(fstr_len("abc   ", 6), 3);
    EXPECT_EQ(fstr_len("      ", 6), 0);
}
