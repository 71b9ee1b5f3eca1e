// Fonts and collections in memory: the table look-up, the search fields of a
// directory (checked against fontTools) and the search for a table that an
// earlier member of a collection already holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sfnt/sfnt.h"
#include "sfnt_test_font.h"

namespace {

// A font whose directory holds the given records (data blocks not owned).
struct FontFixture {
    std::vector<SfntTableRecord> records;
    SfntDirectory directory{};
    SfntFont font{};

    explicit FontFixture(std::vector<SfntTableRecord> r) : records(std::move(r))
    {
        directory.records = records.empty() ? nullptr : records.data();
        directory.numTables = static_cast<uint16_t>(records.size());
        font.directory = &directory;
    }
};

SfntTableRecord rec(const char* tag, uint8_t* data, uint32_t length, uint32_t offset = 0)
{
    SfntTableRecord r{};
    r.tag = SfntStringToTag(tag);
    r.data = data;
    r.length = length;
    r.offset = offset;
    return r;
}

} // namespace

TEST(SfntFindTable, StopsAtTheFirstGreaterTagAndGivesThePlace)
{
    uint8_t a[4] = {}, b[4] = {}, c[4] = {};
    FontFixture f({rec("OS/2", a, 4), rec("cmap", b, 4), rec("head", c, 4)});
    SfntTableRecord* r = nullptr;
    EXPECT_EQ(SfntFindTable(&f.font, SfntStringToTag("cmap"), &r), 1);
    EXPECT_EQ(r, &f.records[1]);
    EXPECT_EQ(SfntFindTable(&f.font, SfntStringToTag("glyf"), &r), 0);
    EXPECT_EQ(r, &f.records[2]);  // where 'glyf' belongs
    EXPECT_EQ(SfntFindTable(&f.font, SfntStringToTag("DSIG"), &r), 0);
    EXPECT_EQ(r, &f.records[0]);  // below every tag
    EXPECT_EQ(SfntFindTable(&f.font, SfntStringToTag("post"), &r), 0);
    EXPECT_EQ(r, f.records.data() + 3);  // past the last

    // A directory out of order is walked as it stands: 'cmap' after 'head'
    // is not found. With two records of one tag the first one is.
    FontFixture unsorted({rec("head", a, 4), rec("cmap", b, 4), rec("head", c, 8)});
    EXPECT_EQ(SfntFindTable(&unsorted.font, SfntStringToTag("cmap"), &r), 0);
    EXPECT_EQ(r, &unsorted.records[0]);
    EXPECT_EQ(SfntFindTable(&unsorted.font, SfntStringToTag("head"), &r), 1);
    EXPECT_EQ(r, &unsorted.records[0]);

    FontFixture empty({});
    r = &f.records[0];
    EXPECT_EQ(SfntFindTable(&empty.font, SfntStringToTag("head"), &r), 0);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(SfntFindTable(nullptr, SfntStringToTag("head"), &r), 0);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(SfntFindTable(&f.font, SfntStringToTag("head"), nullptr), 1);
}

TEST(SfntDirectorySearchFields, EqualFontToolsForZeroTo64Tables)
{
    const char* script =
        "from fontTools.ttLib.ttFont import getSearchRange\n"
        "for n in range(0, 65): print(n, *getSearchRange(n, 16))\n";
    const std::string dir = sfnttest::scratch_dir("searchfields");
    const std::string path = dir + "/search.py";
    {
        std::ofstream out(path);
        out << script;
    }
    int rc = 0;
    const std::string out = sfnttest::run(std::string(TOV_PYTHON3) + " " + path, &rc);
    sfnttest::remove_dir(dir);
    ASSERT_EQ(rc, 0) << out;
    std::istringstream in(out);
    int n, range, selector, shift, lines = 0;
    while (in >> n >> range >> selector >> shift) {
        SfntDirectory d{};
        d.numTables = static_cast<uint16_t>(n);
        d.searchRange = d.entrySelector = d.rangeShift = 0xFFFF;
        SfntDirectory& back = setDirectorySearchFields(d);
        EXPECT_EQ(&back, &d);
        EXPECT_EQ(d.searchRange, range) << n;
        EXPECT_EQ(d.entrySelector, selector) << n;
        EXPECT_EQ(d.rangeShift, shift) << n;
        EXPECT_EQ(d.numTables, n);
        ++lines;
    }
    EXPECT_EQ(lines, 65);

    // The worked rows, and a count whose search range no longer fits 16 bits.
    struct Row {
        uint16_t n, range, selector, shift;
    };
    for (const Row& r : {Row{1, 16, 0, 0}, Row{3, 32, 1, 16}, Row{10, 128, 3, 32},
                         Row{16, 256, 4, 0}, Row{17, 256, 4, 16}, Row{23, 256, 4, 112},
                         Row{4096, 0, 12, 0}, Row{4097, 0, 12, 16}}) {
        SfntDirectory d{};
        d.numTables = r.n;
        setDirectorySearchFields(d);
        EXPECT_EQ(d.searchRange, r.range) << r.n;
        EXPECT_EQ(d.entrySelector, r.selector) << r.n;
        EXPECT_EQ(d.rangeShift, r.shift) << r.n;
    }
}

TEST(SfntFindIdenticalTable, SearchesTheFontsBeforeN)
{
    uint8_t mine[8] = {1, 2, 3, 4, 5, 0, 0, 0};
    uint8_t other[8] = {1, 2, 3, 4, 6, 0, 0, 0};
    uint8_t same[8] = {1, 2, 3, 4, 5, 0, 0, 0};
    uint8_t longer[8] = {1, 2, 3, 4, 5, 6, 0, 0};
    // Font 0: 'glyf' of the same length with other bytes, 'loca' longer.
    // Font 1: equal 'glyf' bytes in another block. Font 2: the block itself.
    FontFixture f0({rec("glyf", other, 5, 100), rec("loca", longer, 6, 200)});
    FontFixture f1({rec("glyf", same, 5, 300)});
    FontFixture f2({rec("glyf", mine, 5, 400)});
    SfntFont* fonts[] = {&f0.font, &f1.font, &f2.font};
    SfntTtcHeader header{};
    header.numFonts = header.capacity = 3;
    header.fonts = fonts;
    SfntCollection ttc{};
    ttc.header = &header;

    const SfntTableRecord glyf = rec("glyf", mine, 5);
    EXPECT_EQ(findIdenticalTable(&ttc, glyf, 0), nullptr);
    EXPECT_EQ(findIdenticalTable(&ttc, glyf, 1), nullptr);  // other bytes
    EXPECT_EQ(findIdenticalTable(&ttc, glyf, 2), &f1.records[0]);
    EXPECT_EQ(findIdenticalTable(&ttc, glyf, 3), &f1.records[0]);  // the first one wins
    EXPECT_EQ(findIdenticalTable(&ttc, glyf, 100), &f1.records[0]);

    // The same block counts without comparing bytes; a length that differs
    // never matches; an absent tag gives none.
    FontFixture shared({rec("glyf", mine, 5)});
    SfntFont* sharedFonts[] = {&shared.font};
    SfntTtcHeader sharedHeader{};
    sharedHeader.numFonts = sharedHeader.capacity = 1;
    sharedHeader.fonts = sharedFonts;
    SfntCollection sharedTtc{};
    sharedTtc.header = &sharedHeader;
    EXPECT_EQ(findIdenticalTable(&sharedTtc, glyf, 1), &shared.records[0]);
    EXPECT_EQ(findIdenticalTable(&ttc, rec("loca", longer, 5), 3), nullptr);
    EXPECT_EQ(findIdenticalTable(&ttc, rec("loca", longer, 6), 3), &f0.records[1]);
    EXPECT_EQ(findIdenticalTable(&ttc, rec("hmtx", mine, 5), 3), nullptr);

    // Members the arrays do not hold are never read, nor are missing fonts.
    header.capacity = 1;
    EXPECT_EQ(findIdenticalTable(&ttc, glyf, 3), nullptr);
    header.capacity = 3;
    fonts[1] = nullptr;
    EXPECT_EQ(findIdenticalTable(&ttc, glyf, 3), &f2.records[0]);
    EXPECT_EQ(findIdenticalTable(nullptr, glyf, 3), nullptr);
}
