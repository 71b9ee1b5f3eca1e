// The Unihan database: the binary reader on databases written both by the
// builder and by an independent byte writer here, the lookup, the text
// reader and the reader's refusal of damaged data.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "formats/formats.h"
#include "util/util.h"

namespace {

// Collects the core's messages for as long as the object lives. The sink is global and holds a
// pointer to this object, so it must not be copied or nested: the inner destructor would remove
// the sink of the outer one. The tests therefore end one scope before they create the next object.
struct Messages {
    Messages() { core_set_message_sink(&Messages::take, this); }
    ~Messages() { core_set_message_sink(nullptr, nullptr); }
    static void take(void* self, const char* text) { static_cast<Messages*>(self)->text += text; }
    bool has(const std::string& s) const { return text.find(s) != std::string::npos; }
    std::string text;
};

using Fields = std::vector<std::pair<int, std::string>>;
using Records = std::vector<std::pair<uint32_t, Fields>>;

// An independent writer of the file format, big-endian by hand.
std::string image(const Records& records, uint32_t magic = 0x55484442u, uint32_t version = 1)
{
    // Header: magic, version and record count, 4 bytes each. A record is a 4-byte code point and a
    // 2-byte field count; a field is a 2-byte keyword number, a 2-byte length and the bytes of the
    // value, without a terminator.
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(char((v >> s) & 0xFF));
    };
    // Takes an int so that a test can pass a negative number: -1 is written as FF FF.
    auto u16 = [&](int v) {
        out.push_back(char((v >> 8) & 0xFF));
        out.push_back(char(v & 0xFF));
    };
    u32(magic);
    u32(version);
    u32(uint32_t(records.size()));
    for (const auto& r : records) {
        u32(r.first);
        u16(int(r.second.size()));
        for (const auto& f : r.second) {
            u16(f.first);
            u16(int(f.second.size()));
            out += f.second;
        }
    }
    return out;
}

UnihanDb* read(const std::string& bytes)
{
    // The name is not opened as a file; it only appears in the messages that the tests compare. A
    // non-null result is released with unihan_free.
    return unihan_read_buffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                              "test.db");
}

std::string tempPath(const char* name)
{
    return testing::TempDir() + "tov_unihan_" + name;
}

std::vector<std::pair<std::string, std::string>> listOf(const UnihanDb* db, uint32_t code)
{
    std::vector<std::pair<std::string, std::string>> out;
    KeyValList* l = unihan_list(db, code);
    // A null list, as for an unknown code point, gives an empty result. Key and value are copied
    // into strings, since the list is freed before returning.
    for (int32_t i = 0; l && i < l->count; ++i)
        out.emplace_back(l->items[i].key, l->items[i].value);
    unihan_list_free(l);
    return out;
}

// Covers an empty value, a code point above 16 bits and a repeated code point.
const Records kSample = {
    {0x4E00, {{78, "1.0"}, {14, "one; a, an; alone"}, {85, "1"}, {90, ""}}},
    {0x20000, {{39, "GKX-0075.01"}}},
    {0x4E00, {{78, "9.9"}}},  // a second record of one code point
};

TEST(Unihan, ReadsAndLooksUp)
{
    Messages m;
    UnihanDb* db = read(image(kSample));
    ASSERT_NE(db, nullptr) << m.text;
    // The repeated code point stays a record of its own; the lookup below returns the fields of
    // the first one, in stored order, so "9.9" does not appear.
    EXPECT_EQ(db->count, 3u);
    using KV = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(listOf(db, 0x4E00), (KV{{"kRSUnicode", "1.0"},
                                      {"kDefinition", "one; a, an; alone"},
                                      {"kTotalStrokes", "1"},
                                      {"kZVariant", ""}}));
    EXPECT_EQ(listOf(db, 0x20000), (KV{{"kIRG_GSource", "GKX-0075.01"}}));
    EXPECT_FALSE(m.has("Unicode not found"));
    EXPECT_TRUE(listOf(db, 0x4E01).empty());
    EXPECT_TRUE(m.has("Unicode not found: 4e01 (0,19969)\n"));
    // Without clearing, the message from 4E01 would still be found and the next check for its
    // absence would fail. The code FFFFFFFF gives an empty list silently.
    m.text.clear();
    EXPECT_TRUE(listOf(db, 0xFFFFFFFFu).empty());
    EXPECT_FALSE(m.has("Unicode not found"));
    unihan_free(db);

    EXPECT_EQ(unihan_list(nullptr, 1), nullptr);
    EXPECT_TRUE(m.has("<unihan_list> got null pointer for unihan!\n"));
}

TEST(Unihan, EmptyDatabase)
{
    Messages m;
    // Twelve bytes of header with a count of 0 are a valid database, not an error.
    UnihanDb* db = read(image({}));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->count, 0u);
    EXPECT_TRUE(listOf(db, 0x4E00).empty());
    unihan_free(db);
}

TEST(Unihan, RefusesDamagedData)
{
    // The patches below rely on these offsets: record count at 8, code point at 12, field count M
    // at 16, keyword at 18, value length L at 20 and the value "1.0" at 22, 25 bytes in all.
    const std::string good = image({{0x4E00, {{78, "1.0"}}}});
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    std::string negM = good;
    // Only the high byte changes, so 0x0001 becomes 0xFF01, a negative number in 16 signed bits;
    // the expected message therefore ends at the minus sign.
    negM[16] = char(0xFF);  // M = -1 (high byte)
    std::string negL = good;
    // The length 0x0003 becomes 0x8003, which is 32771 - 65536 = -32765.
    negL[20] = char(0x80);  // L = -32765
    std::string bigN = good;
    // The count becomes 0x7F000001, far more records than the remaining 13 bytes can hold.
    bigN[8] = char(0x7F);
    std::string longL = good;
    // The length says 100 while 3 bytes are left.
    longL[21] = char(100);
    // Messages are matched as substrings, so some entries give only the beginning. Keywords 0 and
    // 91 lie just outside the accepted range 1 to 90.
    const std::vector<Case> cases = {
        {"reversed magic", image({}, 0x42444855u), "Error: bad magic number 42444855 expected 55484442 in: test.db\n"},
        {"version 2", image({}, 0x55484442u, 2), "Error: bad version number 2 , 1 expected: test.db\n"},
        {"keyword 91", image({{0x4E00, {{91, "x"}}}}), "bad keyword, exiting.\n"},
        {"keyword 0", image({{0x4E00, {{0, "x"}}}}), "bad keyword, exiting.\n"},
        {"keyword -1", image({{0x4E00, {{-1, "x"}}}}), "bad keyword, exiting.\n"},
        {"negative M", negM, "Error: bad number of fields -"},
        {"negative L", negL, "Error: bad value length -32765"},
        {"N past the data", bigN, "Error: bad number of code points"},
        {"value past the data", longL, "Error: Unihan data ends early"},
        {"cut in a record", good.substr(0, good.size() - 1), "Error: Unihan data ends early"},
        {"cut in the header", good.substr(0, 10), "Error: Unihan data ends early"},
        {"no bytes", std::string(), "Error: Unihan data ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new collector for each case, so that a message from an earlier case cannot satisfy the
        // check.
        Messages m;
        EXPECT_EQ(read(c.bytes), nullptr);
        EXPECT_TRUE(m.has(c.message)) << m.text;
    }
    // Every prefix of a good file is refused without reading past it.
    const std::string sample = image(kSample);
    Messages m;
    // The sample has 89 bytes, so the cuts run from 0 to 88. Cuts between two records are refused
    // too, because the header still announces three.
    for (size_t n = 0; n < sample.size(); ++n)
        EXPECT_EQ(read(sample.substr(0, n)), nullptr) << n;
}

TEST(Unihan, TextToBinaryAndBackAgreesWithTheIndependentWriter)
{
    const std::string text = tempPath("Unihan_Test.txt");
    {
        // The block closes the file, and so flushes it, before the reader opens it. The lines of
        // 4E00 are split by one of 20000, one value has blanks around it, and the last line
        // repeats a tag.
        std::ofstream f(text);
        f << "# Unihan test file\n"
             "\n"
             "U+4E00\tkRSUnicode\t1.0\n"
             "U+4E00\tkDefinition\t one; a, an; alone \n"
             "U+20000\tkIRG_GSource\tGKX-0075.01\n"
             "U+4E00\tkTotalStrokes\t1\n"
             "U+4E00\tkRSUnicode\t2.0\n";
    }
    Messages m;
    UnihanDb db{0, nullptr};
    EXPECT_EQ(unihan_read_text(text.c_str(), &db), 0) << m.text;
    EXPECT_TRUE(m.has("Tag already exists !!!!!!\n"));
    const std::string bin = tempPath("unihan.db");
    EXPECT_EQ(binarize(&db, bin.c_str()), 0) << m.text;
    EXPECT_TRUE(m.has("writing short numerical value 78\n"));
    // The UnihanDb itself is on the stack here, so its parts are freed by hand, from the strings
    // outwards; elsewhere unihan_free gets a struct from calloc.
    for (uint32_t i = 0; i < db.count; ++i)
        for (uint32_t k = 0; k < db.chars[i].count; ++k) {
            std::free(db.chars[i].tags[k].tag);
            std::free(db.chars[i].tags[k].value);
        }
    for (uint32_t i = 0; i < db.count; ++i)
        std::free(db.chars[i].tags);
    std::free(db.chars);

    std::ifstream in(bin, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One record for each code point in order of first appearance, the blanks trimmed and the
    // first kRSUnicode kept over the later 2.0.
    const std::string expected = image({{0x4E00, {{78, "1.0"}, {14, "one; a, an; alone"}, {85, "1"}}},
                                        {0x20000, {{39, "GKX-0075.01"}}}});
    EXPECT_EQ(bytes, expected);

    UnihanDb* a = readbinary(bin.c_str());
    UnihanDb* b = read(expected);
    ASSERT_TRUE(a && b);
    for (uint32_t code : {0x4E00u, 0x20000u})
        EXPECT_EQ(listOf(a, code), listOf(b, code));
    unihan_free(a);
    unihan_free(b);
    std::remove(text.c_str());
    std::remove(bin.c_str());
}

TEST(Unihan, BadTextLinesAndUnwritableData)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // The bad line is the second of the file; the messages call it 1, counting from zero.
    const std::vector<Case> cases = {
        {"U+4E00\tkRSUnicode\n", "Unexpected line with less than 3 cols 1: U+4E00\tkRSUnicode"},
        {"U+4E00\tkRSUnicode\t1.0\tx\n", "Unexpected line with more than 3 cols 1:"},
        {"4E00\tkRSUnicode\t1.0\n", "Unexpected line starting without U+ 1: 4E00"},
    };
    const std::string text = tempPath("bad.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        {
            std::ofstream f(text);
            f << "U+4E01\tkRSUnicode\t1.1\n" << c.line;
        }
        Messages m;
        UnihanDb* db = static_cast<UnihanDb*>(std::calloc(1, sizeof(UnihanDb)));
        EXPECT_EQ(unihan_read_text(text.c_str(), db), 1);
        EXPECT_TRUE(m.has(c.message)) << m.text;
        EXPECT_EQ(db->count, 1u);  // the line before stays
        unihan_free(db);
    }
    std::remove(text.c_str());
    Messages m;
    UnihanDb* db = static_cast<UnihanDb*>(std::calloc(1, sizeof(UnihanDb)));
    EXPECT_EQ(unihan_read_text("/nonexistent/Unihan.txt", db), 1);
    EXPECT_TRUE(m.has("Error during read /nonexistent/Unihan.txt.txt.\n"));
    // Unknown tags and over-long values are not written; the target stays.
    const std::string bin = tempPath("refused.db");
    { std::ofstream f(bin); f << "keep"; }
    // Adding accepts a tag that is not in the keyword table; the refusal comes only when the
    // database is written.
    unihan_add_tag(db, 0x4E00, "kNoSuchTag", "1");
    EXPECT_EQ(binarize(db, bin.c_str()), 1);
    EXPECT_TRUE(m.has("Error: unknown keyword: kNoSuchTag\n"));
    unihan_free(db);
    db = static_cast<UnihanDb*>(std::calloc(1, sizeof(UnihanDb)));
    // 32768 is one more than the largest signed 16-bit length, 32767; the reader would see it as
    // negative.
    unihan_add_tag(db, 0x4E00, "kDefinition", std::string(32768, 'x').c_str());
    EXPECT_EQ(binarize(db, bin.c_str()), 1);
    unihan_free(db);
    std::ifstream in(bin);
    std::string kept;
    in >> kept;
    // The old content survives only if both refusals come before the target is opened for writing.
    EXPECT_EQ(kept, "keep");
    std::remove(bin.c_str());
    EXPECT_EQ(binarize(nullptr, bin.c_str()), 1);
}

TEST(Unihan, KeywordTable)
{
    EXPECT_EQ(unihan_keyword_number("kRSUnicode"), 78);
    // The lookup is case-sensitive, and 0 stands for an unknown keyword. Number 0 still has a
    // name, while numbers outside 0 to 90 give null.
    EXPECT_EQ(unihan_keyword_number("krsunicode"), 0);
    EXPECT_EQ(unihan_keyword_number("kZVariant"), 90);
    EXPECT_STREQ(unihan_keyword_name(0), "UnknownKeyword");
    EXPECT_STREQ(unihan_keyword_name(41), "kIRG_HSource");
    EXPECT_EQ(unihan_keyword_name(91), nullptr);
    EXPECT_EQ(unihan_keyword_name(-1), nullptr);
}

} // namespace
