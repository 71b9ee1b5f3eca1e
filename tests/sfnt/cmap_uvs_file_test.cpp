// Variation sequences text files: the line parser's fields and refusals, the
// line reader's line ends, long lines and stop, and the file's statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "fontstore/fontstore.h"
#include "sfnt/sfnt.h"

namespace {

struct Seq {
    uint32_t code, selector;
    std::string collection;
    int32_t cid;
    std::string name;
    bool operator==(const Seq& o) const
    {
        return code == o.code && selector == o.selector && collection == o.collection &&
               cid == o.cid && name == o.name;
    }
};

void PrintTo(const Seq& s, std::ostream* os)
{
    *os << std::hex << s.code << " " << s.selector << std::dec << " " << s.collection << " "
        << s.cid << " " << s.name;
}

Seq seq_of(const SfntCmapUvsLine& l)
{
    return Seq{l.code, l.selector, l.collection, l.cid, l.glyphName ? l.glyphName : ""};
}

struct Collect {
    std::vector<Seq> seqs;
    size_t stopAfter = SIZE_MAX;
};

int collect(void* context, const SfntCmapUvsLine* line)
{
    auto* c = static_cast<Collect*>(context);
    c->seqs.push_back(seq_of(*line));
    return c->seqs.size() >= c->stopAfter ? 1 : 0;
}

int scan(const std::string& text, Collect* c)
{
    return SfntCmapScanUvsText(text.data(), text.size(), collect, c);
}

}  // namespace

TEST(CmapUvsFile, ParsesSequenceLines)
{
    struct Case {
        const char* line;
        Seq want;
    };
    const Case cases[] = {
        {"3402 E0100; Adobe-Japan1; CID+13698", {0x3402, 0xE0100, "Adobe-Japan1", 13698, ""}},
        {"  3402 E0100;Adobe-Japan1;CID+13698\r\n", {0x3402, 0xE0100, "Adobe-Japan1", 13698, ""}},
        {";x4E08\txE0101 ; Moji_Joho ; uni4E08.alt_1 trailing",
         {0x4E08, 0xE0101, "Moji_Joho", -1, "uni4E08.alt_1"}},
        {"0x20000 0xe0102; Hanyo-Denshi+v1.2; CID+0", {0x20000, 0xE0102, "Hanyo-Denshi+v1.2", 0, ""}},
        {"FFFFFFFF E01EF; A; CID+65535", {0xFFFFFFFFu, 0xE01EF, "A", 65535, ""}},
        {"1 2 c g\n", {1, 2, "c", -1, "g"}},
    };
    for (const Case& c : cases) {
        std::string buf = c.line;
        SfntCmapUvsLine l{};
        ASSERT_EQ(SfntCmapParseUvsLine(&buf[0], &l), 0) << c.line;
        EXPECT_EQ(seq_of(l), c.want) << c.line;
    }
}

TEST(CmapUvsFile, BlankLinesAndRefusals)
{
    for (const char* blank : {"", "   \t", " ; ;", "# 3402 E0100; A; CID+1", "  #x", "\r\n"}) {
        std::string buf = blank;
        SfntCmapUvsLine l{};
        EXPECT_EQ(SfntCmapParseUvsLine(&buf[0], &l), SFNT_UVS_BLANK) << blank;
    }
    const char* bad[] = {
        "3402",                            // no selector
        "3402 E0100",                      // no collection
        "3402 E0100; Adobe-Japan1",        // no identifier
        "3402 E0100; Adobe-Japan1;",       // empty identifier
        "G402 E0100; A; CID+1",            // not hexadecimal
        "3402G E0100; A; CID+1",           // letters after the code
        "x E0100; A; CID+1",               // "x" without digits
        "100000000 E0100; A; CID+1",       // code beyond 32 bits
        "3402 E0100; Adobe@Japan1; CID+1", // character outside collection names
        "3402 E0100; ; CID+1",             // empty collection (the identifier is taken for it)
        "3402 E0100; A; CID+",             // CID without digits
        "3402 E0100; A; CID+65536",        // CID above 65535
        "3402 E0100; A; CID+12a",          // letters after the CID
        "3402 E0100; A; uni-3402",         // '-' is no glyph-name character
        "3402 E0100; A; +x",
    };
    for (const char* line : bad) {
        std::string buf = line;
        SfntCmapUvsLine l{};
        EXPECT_EQ(SfntCmapParseUvsLine(&buf[0], &l), TT_SYNTAX_ERR) << line;
    }
    SfntCmapUvsLine l{};
    EXPECT_EQ(SfntCmapParseUvsLine(nullptr, &l), TT_SYNTAX_ERR);
}

TEST(CmapUvsFile, ReadsLinesAndRefusesOverlongOnesWhole)
{
    // "1 2 c " and a glyph name make lines of exactly 255 and 256 characters.
    const std::string head = "1 2 c ";
    const std::string fits = head + std::string(255 - head.size(), 'a');
    const std::string over = head + std::string(256 - head.size(), 'b');
    ASSERT_EQ(fits.size(), 255u);

    Collect c;
    // Mixed line ends, a blank and a comment line, a bad line in the middle
    // and a last line without a line end.
    const std::string text = "# IVD\r\n3402 E0100; A; CID+13698\r\n\n" + fits + "\r" + over +
                             "\nnot a line\n4E08 E0101; B; g.1";
    EXPECT_EQ(scan(text, &c), TT_SYNTAX_ERR);
    const std::vector<Seq> want = {{0x3402, 0xE0100, "A", 13698, ""},
                                   {1, 2, "c", -1, std::string(249, 'a')},
                                   {0x4E08, 0xE0101, "B", -1, "g.1"}};
    EXPECT_EQ(c.seqs, want);  // the overlong line gives no second line from its tail

    Collect good;
    EXPECT_EQ(scan("3402 E0100; A; CID+1\n3403 E0100; A; CID+2\n", &good), 0);
    EXPECT_EQ(good.seqs.size(), 2u);

    Collect stop;
    stop.stopAfter = 1;
    EXPECT_EQ(scan("1 2 c g\n3 4 c g\n5 6 c g\n", &stop), 0);
    EXPECT_EQ(stop.seqs.size(), 1u);

    EXPECT_EQ(SfntCmapScanUvsText(nullptr, 0, collect, &good), 0);
    EXPECT_EQ(SfntCmapScanUvsText(nullptr, 3, collect, &good), TT_SYNTAX_ERR);
}

TEST(CmapUvsFile, FileStatuses)
{
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/uvs_sequences.txt";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("# sequences\n3402 E0100; Adobe-Japan1; CID+13698\r\n", f);
        std::fputs("3402 E0101; Adobe-Japan1; CID+1\n", f);
        std::fclose(f);
    }
    Collect c;
    EXPECT_EQ(SfntCmapScanUvsFile(path.c_str(), collect, &c), 0);
    const std::vector<Seq> want = {{0x3402, 0xE0100, "Adobe-Japan1", 13698, ""},
                                   {0x3402, 0xE0101, "Adobe-Japan1", 1, ""}};
    EXPECT_EQ(c.seqs, want);
    std::remove(path.c_str());

    EXPECT_EQ(SfntCmapScanUvsFile((dir + "/no_such_sequences.txt").c_str(), collect, &c),
              TT_OPEN_ERR);
    EXPECT_EQ(SfntCmapScanUvsFile(nullptr, collect, &c), TT_OPEN_ERR);
    // A folder opens but cannot be read.
    EXPECT_EQ(SfntCmapScanUvsFile(dir.c_str(), collect, &c), TT_READ_ERR);
}

// ---- Sequences resolved to glyphs through the code lists ----

namespace {

// A code list of (code, glyph number) entries with numeric or name codes.
struct CodeList {
    UCL* list = uclNew();
    ~CodeList() { uclFree(&list); }
};

void fill_cids(UCL* list, std::initializer_list<std::pair<uint32_t, uint32_t>> pairs)
{
    uclSetCodeType(list, UCLNumType, 2);
    uclSetGlyphType(list, UCLNumType, 2);
    ASSERT_EQ(uclResize(list, static_cast<uint32_t>(pairs.size())), 0);
    uint32_t i = 0;
    for (const auto& p : pairs) {
        uclValueSetNumber(uclCodeAt(list, i), p.first);
        uclGlyphValueSetNumber(uclGlyphAt(list, i), p.second);
        ++i;
    }
}

void fill_names(UCL* list, std::initializer_list<std::pair<const char*, uint32_t>> pairs)
{
    uclSetCodeType(list, UCLNamType, kUclNameSize);
    uclSetGlyphType(list, UCLNumType, 2);
    ASSERT_EQ(uclResize(list, static_cast<uint32_t>(pairs.size())), 0);
    uint32_t i = 0;
    for (const auto& p : pairs) {
        uclValueSetName(uclCodeAt(list, i), p.first);
        uclGlyphValueSetNumber(uclGlyphAt(list, i), p.second);
        ++i;
    }
}

struct Resolved {
    uint32_t code, selector, glyph;
    std::string collection;
    bool operator==(const Resolved& o) const
    {
        return code == o.code && selector == o.selector && glyph == o.glyph &&
               collection == o.collection;
    }
};

void PrintTo(const Resolved& r, std::ostream* os)
{
    *os << std::hex << r.code << " " << r.selector << std::dec << " " << r.collection << " "
        << r.glyph;
}

struct ResolvedList {
    std::vector<Resolved> seqs;
    size_t stopAfter = SIZE_MAX;
};

int collect_resolved(void* list, uint32_t code, uint32_t selector, const char* collection,
                     uint32_t glyph)
{
    auto* l = static_cast<ResolvedList*>(list);
    l->seqs.push_back(Resolved{code, selector, glyph, collection});
    return l->seqs.size() >= l->stopAfter ? 1 : 0;
}

const std::string kFixture = std::string(TOV_TEST_DATA_DIR) + "/sfnt/uvs_sequences.txt";

// The fixture's lists: CID 77 maps to 0xFFFF, which no cmap entry can hold;
// CID 9 and "missing.name" are in neither list.
struct FixtureLists {
    CodeList cids, names;
    FixtureLists()
    {
        fill_cids(cids.list, {{0, 0}, {1, 5}, {2, 6}, {77, 0xFFFF}, {13698, 4}});
        fill_names(names.list, {{"uni4E08", 7}, {"uni4E08.alt", 8}, {"uni4E08", 9}});
    }
};

void write_file(const std::string& path, const char* text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
}

}  // namespace

TEST(CmapUvsFile, ResolvesIdentifiersThroughTheCodeLists)
{
    FixtureLists lists;
    ResolvedList got;
    // Unresolved and unreadable lines are skipped and make the status 7006.
    EXPECT_EQ(SfntCmapReadUvsFile(kFixture.c_str(), lists.cids.list, lists.names.list, &got,
                                  collect_resolved),
              TT_SYNTAX_ERR);
    const std::vector<Resolved> want = {
        {0x3402, 0xE0100, 4, "Adobe-Japan1"}, {0x3402, 0xE0101, 5, "Adobe-Japan1"},
        {0x4E08, 0xE0100, 7, "Moji_Joho"},    {0x4E08, 0xE0101, 8, "Moji_Joho"},
        {0x20000, 0xE0100, 6, "Adobe-Japan1"}};
    EXPECT_EQ(got.seqs, want);

    // Without lists nothing resolves; the file is still read to its end.
    ResolvedList none;
    EXPECT_EQ(SfntCmapReadUvsFile(kFixture.c_str(), nullptr, nullptr, &none, collect_resolved),
              TT_SYNTAX_ERR);
    EXPECT_TRUE(none.seqs.empty());

    // A CID list is not searched for names, nor a name list for CIDs.
    ResolvedList swapped;
    SfntCmapReadUvsFile(kFixture.c_str(), lists.names.list, lists.cids.list, &swapped,
                        collect_resolved);
    EXPECT_TRUE(swapped.seqs.empty());

    // A non-zero return of the callback stops the reading, and is no failure.
    ResolvedList stop;
    stop.stopAfter = 2;
    EXPECT_EQ(SfntCmapReadUvsFile(kFixture.c_str(), lists.cids.list, lists.names.list, &stop,
                                  collect_resolved),
              0);
    EXPECT_EQ(stop.seqs.size(), 2u);

    const std::string dir = ::testing::TempDir();
    const std::string good = dir + "/uvs_resolved.txt";
    write_file(good, "# all found\n3402 E0100; A; CID+13698\n4E08 E0101; B; uni4E08.alt");
    ResolvedList clean;
    EXPECT_EQ(SfntCmapReadUvsFile(good.c_str(), lists.cids.list, lists.names.list, &clean,
                                  collect_resolved),
              0);
    EXPECT_EQ(clean.seqs.size(), 2u);
    // A single name that no list holds.
    write_file(good, "4E09 E0100; B; absent\n");
    EXPECT_EQ(SfntCmapReadUvsFile(good.c_str(), lists.cids.list, lists.names.list, &clean,
                                  collect_resolved),
              TT_SYNTAX_ERR);
    std::remove(good.c_str());

    EXPECT_EQ(SfntCmapReadUvsFile((dir + "/no_such_sequences.txt").c_str(), lists.cids.list,
                                  lists.names.list, &clean, collect_resolved),
              TT_OPEN_ERR);
    EXPECT_EQ(SfntCmapReadUvsFile(dir.c_str(), lists.cids.list, lists.names.list, &clean,
                                  collect_resolved),
              TT_READ_ERR);
}

TEST(CmapUvsFile, AllocatesTheEntryList)
{
    FixtureLists lists;
    SfntCmapCodeList got{};
    EXPECT_EQ(ttcmapUvsAllocCodeGidList(kFixture.c_str(), lists.cids.list, lists.names.list, &got),
              0);
    const std::vector<std::vector<uint32_t>> want = {{0x3402, 0xE0100, 4},
                                                     {0x3402, 0xE0101, 5},
                                                     {0x4E08, 0xE0100, 7},
                                                     {0x4E08, 0xE0101, 8},
                                                     {0x20000, 0xE0100, 6}};
    ASSERT_EQ(got.count, want.size());
    EXPECT_EQ(got.capacity, got.count);
    for (uint32_t i = 0; i < got.count; ++i)
        EXPECT_EQ((std::vector<uint32_t>{got.entries[i].code, got.entries[i].selector,
                                         got.entries[i].glyph}),
                  want[i])
            << i;
    ttcmapUvsFreeCodeGidList(&got);
    EXPECT_EQ(got.entries, nullptr);

    // A missing file, or one whose lines all fail, gives an empty list and
    // no failure.
    const std::string dir = ::testing::TempDir();
    SfntCmapCodeList empty{};
    EXPECT_EQ(ttcmapUvsAllocCodeGidList((dir + "/no_such_sequences.txt").c_str(),
                                        lists.cids.list, lists.names.list, &empty),
              0);
    EXPECT_EQ(empty.count, 0u);
    EXPECT_EQ(empty.entries, nullptr);
    EXPECT_EQ(ttcmapUvsAllocCodeGidList(kFixture.c_str(), nullptr, nullptr, &empty), 0);
    EXPECT_EQ(empty.count, 0u);
    EXPECT_EQ(empty.entries, nullptr);
    EXPECT_EQ(ttcmapUvsAllocCodeGidList(kFixture.c_str(), nullptr, nullptr, nullptr),
              TT_SYNTAX_ERR);
}
