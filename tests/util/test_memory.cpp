// Zero-filling allocation and the StrBuf byte buffer.
#include "util/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// An empty buffer may have null data, which std::string must not be given. Using the stored length
// keeps zero bytes in the text.
std::string contents(const StrBuf* sb)
{
    return std::string(strbuf_data(sb) ? strbuf_data(sb) : "", strbuf_length(sb));
}

// Frees the buffer when the scope ends, including when a failed ASSERT leaves the test early.
struct BufGuard {
    StrBuf* sb = strbuf_new();
    ~BufGuard() { strbuf_free(&sb); }
};

std::string temp_path(const char* name)
{
    return std::string(::testing::TempDir()) + "tov_memory_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace

TEST(Memory, ZaqmallocZeroFillsAndTakesZeroAsOne)
{
    auto* p = static_cast<unsigned char*>(zaqmalloc(0));
    // A request for zero bytes still yields a block with one readable, zeroed byte.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    free_and_null(&p);
    EXPECT_EQ(p, nullptr);

    auto* q = static_cast<unsigned char*>(zaqmalloc(4096));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(q[i], 0);
    void* v = q;
    // The variable is passed by address so that it can be cleared; both typed and void pointers
    // are accepted.
    free_and_null(&v);
    EXPECT_EQ(v, nullptr);
    free_and_null(&v);  // a null variable is fine
}

// Calls on a null buffer return a neutral value: status 3, -1 for a character, or null where the
// buffer would be returned.
TEST(StrBuf, NullBufferAnswersNeutrally)
{
    EXPECT_EQ(strbuf_status(nullptr), 3);
    EXPECT_EQ(strbuf_reset_status(nullptr), 3);
    EXPECT_FALSE(strbuf_ok(nullptr));
    EXPECT_EQ(strbuf_char_at(nullptr, 0), -1);
    EXPECT_EQ(strbuf_append_str(nullptr, "x"), nullptr);
    EXPECT_EQ(strbuf_resize(nullptr, 3), nullptr);
    EXPECT_EQ(strbuf_write_file(nullptr, "x"), 3);
    StrBuf* none = nullptr;
    strbuf_free(&none);
}

TEST(StrBuf, AppendResizeAndCharAt)
{
    BufGuard g;
    StrBuf* sb = g.sb;
    ASSERT_NE(sb, nullptr);
    // Appending returns the buffer, which allows calls to be nested. A null string changes nothing
    // and still returns it.
    EXPECT_EQ(strbuf_append_str(strbuf_append_str(sb, "ab"), "cd"), sb);
    EXPECT_EQ(contents(sb), "abcd");
    EXPECT_EQ(strbuf_append_str(sb, nullptr), sb);
    EXPECT_EQ(strbuf_char_at(sb, 3), 'd');
    EXPECT_EQ(strbuf_char_at(sb, 4), -1);
    // This is the largest 64-bit index; a bounds test that added one to it would wrap round to 0
    // and accept it.
    EXPECT_EQ(strbuf_char_at(sb, static_cast<uint64_t>(-1)), -1);

    ASSERT_EQ(strbuf_resize(sb, 6), sb);
    EXPECT_EQ(strbuf_char_at(sb, 4), 0);  // new bytes are zero
    EXPECT_EQ(strbuf_char_at(sb, 5), 0);
    // Shrinking to zero also drops the storage, so the data pointer becomes null.
    ASSERT_EQ(strbuf_resize(sb, 0), sb);
    EXPECT_EQ(strbuf_data(sb), nullptr);

    // Appending a buffer's own bytes through another buffer of the same text.
    strbuf_append_str(sb, "xy");
    StrBuf other;
    strbuf_init(&other);
    strbuf_append_buf(&other, sb);
    strbuf_append_buf(sb, &other);
    EXPECT_EQ(contents(sb), "xyxy");
    StrBuf empty;
    strbuf_init(&empty);
    EXPECT_EQ(strbuf_append_buf(sb, &empty), sb);
    strbuf_release(&other);
    EXPECT_EQ(other.length, 0u);
}

// Unlike appending, assigning stores the closing zero and counts it, so "abc" has length 4 and a
// null string leaves length 1.
TEST(StrBuf, AssignStoresTerminator)
{
    BufGuard g;
    strbuf_assign_str(g.sb, "abc");
    EXPECT_EQ(strbuf_length(g.sb), 4u);
    EXPECT_EQ(strbuf_char_at(g.sb, 3), 0);
    // Assigning a string that lives in the buffer itself.
    strbuf_assign_str(g.sb, strbuf_data(g.sb) + 1);
    // The source lies in the storage being replaced, so its bytes must be kept until they are
    // copied. The explicit length 3 includes the zero in the comparison.
    EXPECT_EQ(contents(g.sb), std::string("bc\0", 3));
    strbuf_assign_str(g.sb, nullptr);
    EXPECT_EQ(strbuf_length(g.sb), 1u);
}

// Markup characters are escaped, while quotes pass unchanged. A lead byte with nothing after it,
// or a byte that cannot start a sequence, puts the marker in the output and ends it there: "yz"
// after 0xFF is dropped.
TEST(StrBuf, XmlEscapingAndUtf8Check)
{
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"a<b&c>", "a&lt;b&amp;c&gt;"},
        {"ab\xC3", "ab!!! INVALID UTF-8 ENCODING !!!"},
        {"\xC3z", "\xC3z"},  // continuation bytes are not examined
        {"x\xFFyz", "x!!! INVALID UTF-8 ENCODING !!!"},
        {"\xE2\x82\xAC \"'", "\xE2\x82\xAC \"'"},
    };
    for (const Case& c : cases) {
        BufGuard g;
        strbuf_append_xml(g.sb, c.in);
        EXPECT_EQ(contents(g.sb), c.out) << c.in;
    }
    BufGuard g;
    strbuf_append_xml(g.sb, "a<b&c>");
    // The length is 1 + 4 + 1 + 5 + 1 + 4 = 16, so no terminator is stored.
    EXPECT_EQ(strbuf_length(g.sb), 16u);
}

TEST(StrBuf, NormalizeNewlines)
{
    BufGuard g;
    strbuf_append_str(g.sb, "a\r\nb\rc\n");
    // A carriage return followed by a line feed becomes one line feed, not two; a lone carriage
    // return becomes one as well.
    strbuf_normalize_newlines(g.sb);
    EXPECT_EQ(contents(g.sb), "a\nb\nc\n");
}

TEST(StrBuf, AdoptAndDetach)
{
    BufGuard g;
    char* block = static_cast<char*>(std::malloc(3));
    std::memcpy(block, "xyz", 3);
    // The buffer takes over the malloc block without copying it, and detaching hands back the same
    // address. From then on the caller must free it, and the buffer is empty and can be used
    // again.
    strbuf_adopt(g.sb, block, 3);
    EXPECT_EQ(contents(g.sb), "xyz");
    char* out = nullptr;
    uint64_t len = 0;
    strbuf_detach(g.sb, &out, &len);
    EXPECT_EQ(out, block);
    EXPECT_EQ(len, 3u);
    EXPECT_EQ(strbuf_length(g.sb), 0u);
    EXPECT_EQ(strbuf_data(g.sb), nullptr);
    std::free(out);
    strbuf_append_str(g.sb, "gone");
    strbuf_detach(g.sb, nullptr, nullptr);  // freed, not leaked
    EXPECT_EQ(strbuf_length(g.sb), 0u);
}

TEST(StrBuf, FilesRoundTripAndFailures)
{
    std::string path = temp_path("rt.txt");
    BufGuard g;
    strbuf_append_str(g.sb, "one\r\ntwo\r");
    ASSERT_EQ(strbuf_write_file(g.sb, path.c_str()), 0);

    // With a null buffer the call creates one, which must be freed here. The last argument selects
    // newline conversion; with 0 the bytes stay as they are in the file.
    StrBuf* in = strbuf_read_file(nullptr, path.c_str(), 1);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(strbuf_status(in), 0);
    EXPECT_EQ(contents(in), "one\ntwo\n");
    // Reading into a buffer in use replaces its contents.
    strbuf_read_file(in, path.c_str(), 0);
    EXPECT_EQ(contents(in), "one\r\ntwo\r");

    // Missing file: empty buffer, status 2.
    strbuf_read_file(in, (path + ".missing").c_str(), 0);
    EXPECT_EQ(strbuf_status(in), 2);
    EXPECT_EQ(strbuf_length(in), 0u);
    strbuf_free(&in);

    // An empty buffer writes an empty file.
    BufGuard e;
    // The file already has text from the first write, so the empty buffer must cut it to zero
    // bytes.
    ASSERT_EQ(strbuf_write_file(e.sb, path.c_str()), 0);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), EOF);
    std::fclose(f);

    // A write that cannot happen leaves the existing file as it was.
    ASSERT_EQ(strbuf_write_file(g.sb, path.c_str()), 0);
    std::string dir_target = temp_path("nodir") + "/sub/file.txt";
    // The parent folder does not exist, so the write returns status 2.
    EXPECT_EQ(strbuf_write_file(g.sb, dir_target.c_str()), 2);
    StrBuf* again = strbuf_read_file(nullptr, path.c_str(), 0);
    EXPECT_EQ(contents(again), "one\r\ntwo\r");
    strbuf_free(&again);

    // A link planted under the name the write once used beside its target
    // ("_REO") is not followed: its target stays as it was.
    const std::string victim = temp_path("victim.txt");
    {
        FILE* v = std::fopen(victim.c_str(), "wb");
        ASSERT_NE(v, nullptr);
        std::fputs("untouched", v);
        std::fclose(v);
    }
    const std::string planted = path + "_REO";
    // symlink fails if the name is taken, so any leftover is removed first.
    std::remove(planted.c_str());
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    // The buffer written is empty, so following the link would show up as an emptied victim file.
    ASSERT_EQ(strbuf_write_file(e.sb, path.c_str()), 0);
    StrBuf* v = strbuf_read_file(nullptr, victim.c_str(), 0);
    EXPECT_EQ(contents(v), "untouched");
    strbuf_free(&v);
    std::remove(planted.c_str());
    std::remove(victim.c_str());
    std::remove(path.c_str());
}

TEST(StrBuf, TypedArrayMember)
{
    StrBuf sb;
    strbuf_init(&sb);
    strbuf_append_str(&sb, "abc");
    // strbuf_info presents the bytes as an array, member 0, which lets the general ste functions
    // count and resize them. Growing from 3 to 5 keeps the text and adds zero bytes; resizing to 0
    // releases the data.
    EXPECT_EQ(ste_count_sub(&sb, 0, strbuf_info), 3u);
    ASSERT_EQ(ste_resize_sub(&sb, 0, strbuf_info, 5), 0);
    EXPECT_EQ(strbuf_length(&sb), 5u);
    EXPECT_EQ(strbuf_char_at(&sb, 4), 0);
    EXPECT_EQ(strbuf_char_at(&sb, 2), 'c');
    ASSERT_EQ(ste_resize_sub(&sb, 0, strbuf_info, 0), 0);
    EXPECT_EQ(strbuf_data(&sb), nullptr);
    SteArray v;
    // A StrBuf has no member 1, so the description is refused with null.
    EXPECT_EQ(strbuf_info(&sb, 1, &v, 0), nullptr);
    strbuf_release(&sb);
}
