// Block outline font files: the created file byte for byte, reading fixtures
// in both byte orders, damaged files, characters with hints, memory and file
// mode, reorganisation and the safety of saves and writes.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>

#include "block_raw.h"
#include "util/util.h"

using namespace blocktest;

namespace {

// Holds one font record for a test and gives it up with code 6 when the scope ends, so the font is
// closed even when an ASSERT leaves the test early. Several tests use an inner scope just for
// this: the file has to be closed before its bytes are loaded or it is opened again. Keep one
// BlockFont per record, since a copy would issue code 6 for the same pointer.
struct BlockFont {
    RwsBlockFile* f = nullptr;
    ~BlockFont()
    {
        int32_t st;
        rwsiic(6, &f, nullptr, 0, &st);
    }
    // The codes used here are 2 to create, 1 to open for changes and 4 to open read only. A mem of
    // 0 makes the font work straight in the file, while a larger value lets it hold the blocks in
    // memory up to that size. The status starts at -1 so that a call that sets nothing does not
    // pass for success.
    int open(int code, const std::string& path, uint32_t mem = kBlockMemorySize)
    {
        int32_t st = -1;
        rwsiic(code, &f, path.c_str(), mem, &st);
        return st;
    }
    int save()
    {
        int32_t st = -1;
        rwsiic(3, &f, nullptr, 0, &st);
        return st;
    }
    // Closing does not save. What was changed in memory mode needs save() first, while file mode
    // has already written its characters.
    void close()
    {
        int32_t st;
        rwsiic(6, &f, nullptr, 0, &st);
    }
};

// The 296 bytes of a created font, dates left zero.
std::vector<uint8_t> expected_created()
{
    // The file is put together in order: a 16-byte header, the directory of 8 entries of 12 bytes
    // (96 in all), then the blocks. The first block therefore starts at 16 + 96 = 112.
    Bytes b;
    b.text("II");
    b.u16(257);
    b.u32(0);
    b.u32(296);
    b.u32(96);
    // Offset and length of each block. Each offset is the previous one plus the previous length:
    // 112 + 8 = 120, 120 + 132 = 252, 252 + 16 = 268. Empty blocks keep a valid offset, so FINF,
    // FORT and FOGL all start at 268, and the last block ends at the file size of 296.
    const uint32_t layout[8][2] = {{112, 8}, {120, 132}, {252, 16}, {268, 0},
                                   {268, 0}, {268, 16},  {284, 12}, {296, 0}};
    const char* tags[8] = {"FDBL", "FOHD", "SCAL", "FINF", "FORT", "FOGL", "VXDR", "VXDT"};
    for (int i = 0; i < 8; ++i) {
        b.tag(tags[i]);
        b.u32(layout[i][0]);
        b.u32(layout[i][1]);
    }
    // FDBL, four words. The first is the version and the second the bytes of a character number, 4
    // here and 2 in some older fonts.
    for (int v : {259, 4, 2, 28})
        b.u16(static_cast<uint16_t>(v));
    b.text(std::string(80, ' '));
    b.zeros(12); // dates
    for (int v : {15000, 10000, 7000, 3750})
        b.u32(static_cast<uint32_t>(v));
    // This ends FOHD: 80 + 12 + 16 + 24 = 132 bytes. The last four of them, at offset 128 of the
    // block, are the character count, zero in a created font.
    b.zeros(4 + 16 + 4);
    // SCAL starts here: four bytes and then six words, 16 bytes together.
    b.u32(0);
    for (int v : {15000, 15000, 0, 0, 0, 0})
        b.u16(static_cast<uint16_t>(v));
    // FOGL as pairs of a value and a flag. These four entries take the indices 0 to 3, so the
    // first value a test adds becomes entry 4.
    for (int v : {10000, 0, 7000, 0, 0, 0, -3750, 0})
        b.u16(static_cast<uint16_t>(v));
    // VXDR holds one zero entry of 12 bytes although the font has no characters. The open table
    // still reports a VXDR length of 0.
    b.zeros(12);
    return b.b;
}

// An II character of one square contour with hints of several kinds.
RwsIiChar* hinted_square(uint32_t number, int fort_ref, int fogl_ref)
{
    // Room for one contour and five points. The fifth point repeats the first to close the square,
    // which is why the last point index below is 4.
    RwsIiChar* ch = rws_iichar_new(1, 5);
    const float xs[5] = {0, 0, 300, 300, 0}, ys[5] = {0, 400, 400, 0, 0};
    const int16_t kinds[5] = {12, 13, 13, 13, 13};
    rws_iichar_set_points(5, kinds, xs, ys, &ch->points);
    ch->contours.count = 1;
    ch->contours.last[0] = 4;
    ch->contours.sense[0] = -1;
    ch->number = number;
    ch->advance = 400;
    ch->lsb = 50;
    ch->xmax = 300;
    ch->ymax = 400;
    // Hint lists are indexed by the hint number minus 1. An item of this kind has three words, the
    // third being a FORT index, so two items need 2 * 6 = 12 bytes. The second item always starts
    // with FORT index 0.
    RwsHintList& rel = ch->hints->list[RWS_HINT_RELHORIZLINE - 1];
    rel.items = static_cast<int16_t*>(zaqmalloc(2 * 6));
    rel.capacity = 2;
    rel.usNumOfInstr = 2;
    const int16_t w4[6] = {0, 1, static_cast<int16_t>(fort_ref), 2, 3, 0};
    std::memcpy(rel.items, w4, sizeof w4);
    // Items of this kind have two words, the second being a FOGL index. The first item refers to
    // entry 2 and the second to the entry the caller chose.
    RwsHintList& line = ch->hints->list[RWS_HINT_RELLINEFOGL - 1];
    line.items = static_cast<int16_t*>(zaqmalloc(2 * 4));
    line.capacity = 2;
    line.usNumOfInstr = 2;
    const int16_t w3[4] = {1, 2, 2, static_cast<int16_t>(fogl_ref)};
    std::memcpy(line.items, w3, sizeof w3);
    return ch;
}

} // namespace

TEST(BlockFile, CreatedFileMatchesTheRawLayout)
{
    std::string path = temp_path("created.ii");
    std::remove(path.c_str());
    {
        BlockFont f;
        ASSERT_EQ(f.open(2, path), 0);
        EXPECT_EQ(f.f->memory_mode, 1u);
        EXPECT_EQ(f.f->table.vxdr.length, 0u);
        EXPECT_EQ(f.open(1, path), BLK_CANNOT_OPEN); // an open record is not opened again
    }
    // Loaded after the inner scope has closed the font, so the bytes compared are the finished
    // file.
    std::vector<uint8_t> got = load(path);
    ASSERT_EQ(got.size(), 296u);
    // The dates: creation at 200, change at 206; today's date in both.
    for (size_t i = 200; i < 212; ++i)
        got[i] = 0;
    EXPECT_EQ(got, expected_created());
    BlockFont again;
    // Code 2 must refuse a path that already exists instead of emptying the font found there.
    EXPECT_EQ(again.open(2, path), BLK_EXISTS);
    std::remove(path.c_str());
}

TEST(BlockFile, CreatedWithoutMemoryWorksInTheFile)
{
    std::string path = temp_path("nomem.ib");
    std::remove(path.c_str());
    BlockFont f;
    ASSERT_EQ(f.open(2, path, 0), 0);
    EXPECT_EQ(f.f->memory_mode, 0u);
    RwsIiChar* ch = hinted_square(65, 0xFFFF, 2);
    // The character's hint references count in the tables that fogl points to. With the font's own
    // tables here, they need no translation when the character is written.
    ch->fogl = f.f->fogl;
    for (uint32_t n = 1; n <= 150; ++n) { // grows the directory past the created room
        uint32_t num = n;
        ch->number = n;
        ASSERT_EQ(rws_block_char_io(3, f.f, ch, &num), 0) << n;
    }
    // Closed without a save on purpose: in file mode each character and its directory entry must
    // already be in the file. 150 characters need 150 * 12 = 1800 bytes of directory, far more
    // than the single entry a created file has room for.
    f.close();
    BlockFont r;
    ASSERT_EQ(r.open(4, path), 0);
    EXPECT_EQ(r.f->table.num_chars, 150u);
    RwsIiChar* back = rws_iichar_new(1, 1);
    for (uint32_t n : {1u, 77u, 150u}) {
        uint32_t num = n;
        ASSERT_EQ(rws_block_char_io(1, r.f, back, &num), 0);
        EXPECT_EQ(back->points.count, 5);
        EXPECT_EQ(back->hints->list[RWS_HINT_RELLINEFOGL - 1].usNumOfInstr, 2);
    }
    rws_iichar_free(&back);
    rws_iichar_free(&ch);
    std::remove(path.c_str());
}

TEST(BlockFile, ReadsFixturesInBothByteOrders)
{
    for (bool big : {false, true}) {
        Font font;
        font.big = big;
        // The two rounds differ in more than byte order: the big endian fixture has version 258
        // with two-byte character numbers, the little endian one version 259 with four-byte
        // numbers.
        font.name_bytes = big ? 2 : 4;
        font.version = big ? 258 : 259;
        font.fort = {{80, 2}, {120, 0}};
        Record r = square_record(300);
        // one RELHORIZLINE item: block length 6 (258) or 10 (259)
        r.hint_words = {4, static_cast<uint16_t>(big ? 6 : 10), 0, 2, 1};
        font.records = {square_record(7), r};
        std::string path = temp_path(big ? "be.ib" : "le.ib");
        ASSERT_TRUE(save(path, font.bytes()));
        BlockFont f;
        ASSERT_EQ(f.open(4, path), 0) << big;
        EXPECT_EQ(f.f->table.char_name_bytes, big ? 2 : 4);
        EXPECT_EQ(f.f->header.body_size, 15000);
        EXPECT_EQ(f.f->fogl->list[0].count, 2);
        EXPECT_EQ(f.f->fogl->list[1].values[3], -3750);
        RwsIiChar* ch = rws_iichar_new(1, 1);
        // Code 2 reads the character after num and puts its number back in num, so starting from 0
        // visits 7 and then 300. Past the last character it reports BLK_NOT_FOUND.
        uint32_t num = 0;
        ASSERT_EQ(rws_block_char_io(2, f.f, ch, &num), 0);
        EXPECT_EQ(num, 7u);
        ASSERT_EQ(rws_block_char_io(2, f.f, ch, &num), 0);
        EXPECT_EQ(num, 300u);
        EXPECT_EQ(ch->points.count, 5);
        EXPECT_EQ(ch->points.kind[0], 12);
        EXPECT_EQ(ch->points.x[2], 100);
        EXPECT_EQ(ch->advance, 140);
        // Kind 4 is found at index 3. Its third word is FORT index 1, which exists because the
        // fixture has two FORT entries.
        const RwsHintList& l = ch->hints->list[3];
        ASSERT_EQ(l.usNumOfInstr, 1);
        EXPECT_EQ(l.items[2], 1);
        EXPECT_EQ(rws_block_char_io(2, f.f, ch, &num), BLK_NOT_FOUND);
        // Code 7 goes the other way, to the character before num. The number is set again first,
        // so the step does not depend on what the failed call left in it.
        num = 300;
        ASSERT_EQ(rws_block_char_io(7, f.f, ch, &num), 0);
        EXPECT_EQ(num, 7u);
        // Read only: every change refused, nothing written.
        for (int code : {3, 4, 5, 6})
            EXPECT_EQ(rws_block_char_io(code, f.f, ch, &num), BLK_READ_ONLY);
        EXPECT_EQ(f.save(), BLK_READ_ONLY);
        rws_iichar_free(&ch);
        f.close();
        // The whole file is compared, so a refused change that still touched a date or a count
        // would show up.
        EXPECT_EQ(load(path), font.bytes());
        std::remove(path.c_str());
    }
}

TEST(BlockFile, DamagedFilesGiveStatuses)
{
    struct Case {
        const char* what;
        int status;
        std::function<std::vector<uint8_t>()> make;
    };
    // Turns an edit into a function that builds a fresh two-character font, lets the edit damage
    // its blocks and returns the bytes. The edit is captured by value because the returned
    // function is called long after this one has ended.
    auto with = [](std::function<void(Font&, std::vector<Block>&)> edit) {
        return [edit]() {
            Font font;
            font.records = {square_record(1), square_record(2)};
            std::vector<Block> b = font.blocks();
            edit(font, b);
            return font.bytes(b);
        };
    };
    // Finds the first block with the tag, so a later duplicate is not reached. An unknown tag
    // gives the first block, which means a mistyped tag in a case would damage FDBL's place in the
    // list without any message.
    auto blk = [](std::vector<Block>& b, const char* tag) -> Block& {
        for (Block& x : b)
            if (x.tag == tag)
                return x;
        return b[0];
    };
    // Each case breaks one rule. A length of 0xFFFFFFF0 wraps when added to an offset in 32 bits:
    // 0xFFFFFFF0 + 112 becomes 96, which looks as if it lay inside the file. The VXDT inside the
    // directory is emptied so that its offset alone is wrong. Byte 128 of FOHD is the character
    // count, and byte 2 of FDBL the size of a character number. A FINF item starts with keyword
    // and length, so a length of 2 is shorter than that start and 40 is longer than the 8-byte
    // block.
    const std::vector<Case> cases = {
        {"FDBL of 6 bytes", BLK_BAD_DIRECTORY, with([&](Font&, std::vector<Block>& b) { blk(b, "FDBL").data.resize(6); })},
        {"FOHD of 131 bytes", BLK_BAD_DIRECTORY, with([&](Font&, std::vector<Block>& b) { blk(b, "FOHD").data.resize(131); })},
        {"VXDT inside the directory", BLK_BAD_DIRECTORY, with([&](Font&, std::vector<Block>& b) { blk(b, "VXDT").offset = 20; blk(b, "VXDT").length = 0; blk(b, "VXDT").data.clear(); })},
        {"VXDT past the end", BLK_BAD_DIRECTORY, with([&](Font&, std::vector<Block>& b) { blk(b, "VXDT").length = 0x7FFFFFFF; })},
        {"length past 4 GiB", BLK_BAD_DIRECTORY, with([&](Font&, std::vector<Block>& b) { blk(b, "VXDR").length = 0xFFFFFFF0; })},
        {"CharNameBytes 3", BLK_BAD_NAME_BYTES, with([&](Font&, std::vector<Block>& b) { blk(b, "FDBL").data[2] = 3; })},
        {"count beyond the directory", BLK_BAD_DIRECTORY, with([&](Font&, std::vector<Block>& b) { blk(b, "FOHD").data[128] = 200; })},
        {"FINF keyword 0", BLK_BAD_DIRECTORY, with([&](Font&, std::vector<Block>& b) { b.push_back({"FINF", {0, 0, 8, 0, 1, 0, 0, 0}}); })},
        {"FINF length 2", BLK_BAD_DIRECTORY, with([&](Font&, std::vector<Block>& b) { b.push_back({"FINF", {30, 0, 2, 0, 1, 0, 0, 0}}); })},
        {"FINF past the block", BLK_BAD_DIRECTORY, with([&](Font&, std::vector<Block>& b) { b.push_back({"FINF", {30, 0, 40, 0, 1, 0, 0, 0}}); })},
    };
    std::string path = temp_path("damaged.ii");
    for (const Case& c : cases) {
        ASSERT_TRUE(save(path, c.make()));
        // Both ways of opening must give the same status and leave the pointer null, so a caller
        // never holds a half-built record.
        for (int code : {4, 1}) {
            BlockFont f;
            EXPECT_EQ(f.open(code, path), c.status) << c.what;
            EXPECT_EQ(f.f, nullptr);
        }
    }
    // A file shorter than its header, and every truncation of a good file.
    Font good;
    good.records = {square_record(1), square_record(2)};
    std::vector<uint8_t> bytes = good.bytes();
    // Cuts the file at 0, 7, 14 and so on. The status depends on where the cut falls, so the check
    // is just that opening fails.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        ASSERT_TRUE(save(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n))));
        BlockFont f;
        EXPECT_NE(f.open(4, path), 0) << n;
    }
    std::remove(path.c_str());
}

TEST(BlockFile, InconsistentRecordsGiveStatuses)
{
    // Damage inside a single record does not stop the font from opening. It shows when that
    // character is read, and the characters around it stay readable.
    Font font;
    Record bad_total = square_record(2);
    bad_total.total_override = 10;
    Record too_many_points = square_record(3);
    too_many_points.contours[0][3] = 9; // contour runs past the points
    font.records = {square_record(1), bad_total, too_many_points};
    std::vector<Block> b = font.blocks();
    // A fourth entry whose record lies beyond VXDT.
    Block& vxdr = b[b.size() - 2];
    // A directory entry is number, offset and length, 12 bytes. Offset 5000 is far beyond the few
    // records of this font.
    Bytes e;
    e.u32(4);
    e.u32(5000);
    e.u32(80);
    vxdr.data.insert(vxdr.data.end(), e.b.begin(), e.b.end());
    // Raises the count in FOHD to match the added entry. Without this the fourth entry would not
    // belong to the directory at all, and the test would repeat the case of number 9.
    b[1].data[128] = 4;
    std::string path = temp_path("records.ii");
    ASSERT_TRUE(save(path, font.bytes(b)));
    for (uint32_t mem : {0u, kBlockMemorySize}) {
        BlockFont f;
        ASSERT_EQ(f.open(4, path, mem), 0);
        RwsIiChar* ch = rws_iichar_new(1, 1);
        // Records 2 and 3 exist but contradict themselves, so they are bad records. Number 4 has
        // an entry without a reachable record and counts as not found, just like number 9, which
        // has no entry. Both memory modes must agree on this.
        const std::pair<uint32_t, int> want[] = {{1, 0}, {2, BLK_BAD_RECORD}, {3, BLK_BAD_RECORD},
                                                 {4, BLK_NOT_FOUND}, {9, BLK_NOT_FOUND}};
        for (auto [n, st] : want) {
            uint32_t num = n;
            EXPECT_EQ(rws_block_char_io(1, f.f, ch, &num), st) << n << " mem " << mem;
        }
        rws_iichar_free(&ch);
    }
    std::remove(path.c_str());
}

TEST(BlockFile, UnknownAndDuplicateTagsAreNormalisedOnSave)
{
    Font font;
    font.records = {square_record(5)};
    std::vector<Block> b = font.blocks();
    b.insert(b.begin() + 2, Block{"XTRA", {1, 2, 3, 4}});
    b.push_back(Block{"SCAL", std::vector<uint8_t>(16, 0)}); // the later SCAL counts
    std::string path = temp_path("tags.iq");
    ASSERT_TRUE(save(path, font.bytes(b)));
    {
        BlockFont f;
        ASSERT_EQ(f.open(1, path), 0);
        ASSERT_EQ(f.save(), 0);
    }
    std::vector<uint8_t> got = load(path);
    // The tags below are read up to byte 16 + 96 = 112, so a shorter file has to stop the test
    // here.
    ASSERT_GE(got.size(), 112u);
    // Low byte of the directory length: 8 entries of 12 bytes. It shows that the entries for the
    // unknown tag and the second SCAL are gone.
    EXPECT_EQ(got[12], 96);
    const char* tags[8] = {"FDBL", "FOHD", "SCAL", "FINF", "FORT", "FOGL", "VXDR", "VXDT"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(std::string(reinterpret_cast<char*>(got.data()) + 16 + 12 * i, 4), tags[i]);
    BlockFont r;
    ASSERT_EQ(r.open(4, path), 0);
    RwsIiChar* ch = rws_iichar_new(1, 1);
    uint32_t num = 5;
    EXPECT_EQ(rws_block_char_io(1, r.f, ch, &num), 0);
    rws_iichar_free(&ch);
    std::remove(path.c_str());
}

TEST(BlockFile, OverlappingLayoutIsRewrittenBesideInAFolderWithADot)
{
    std::string dir = temp_path("fonts.v2");
    ::mkdir(dir.c_str(), 0755);
    std::string path = dir + "/font";
    for (int chars : {2, 8}) {
        Font font;
        // Each character gets its own width, 101, 102 and so on. A record that ends up under the
        // wrong number after the rewrite is then noticed.
        for (int i = 1; i <= chars; ++i)
            font.records.push_back(square_record(static_cast<uint32_t>(i), static_cast<int16_t>(100 + i)));
        std::vector<Block> b = font.blocks();
        // FOGL reaches into VXDR.
        for (Block& x : b)
            if (x.tag == "FOGL")
                x.length = 40;
        b.back().offset = -1;
        ASSERT_TRUE(save(path + ".ii", font.bytes(b)));
        {
            BlockFont f;
            // Opening for changes is enough to have the layout put right, as no save follows. The
            // characters must still read correctly from the rewritten font.
            ASSERT_EQ(f.open(1, path + ".ii"), 0) << chars;
            RwsIiChar* ch = rws_iichar_new(1, 1);
            for (uint32_t n = 1; n <= static_cast<uint32_t>(chars); ++n) {
                uint32_t num = n;
                ASSERT_EQ(rws_block_char_io(1, f.f, ch, &num), 0);
                EXPECT_EQ(ch->xmax, 100 + n);
            }
            rws_iichar_free(&ch);
        }
        // No temporary file is left behind.
        std::string listing;
        // Runs after the font is closed. With one file expected, the unspecified order of the
        // directory listing does not matter.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            listing += e.path().filename().string() + " ";
        EXPECT_EQ(listing, "font.ii ");
    }
    std::filesystem::remove_all(dir);
}

TEST(BlockFile, CharactersWriteReplaceDeleteInMemoryAndFileMode)
{
    for (uint32_t mem : {kBlockMemorySize, 0u}) {
        std::string path = temp_path(mem ? "mem.ii" : "file.ii");
        std::remove(path.c_str());
        BlockFont f;
        ASSERT_EQ(f.open(2, path, mem), 0);
        RwsIiChar* ch = hinted_square(10, 0xFFFF, 1);
        uint32_t num = 0;
        // Code 5 picks the number itself, one above the highest in use, and returns it in num.
        // Code 4 below refuses a number that exists, while code 3 writes a new character or
        // replaces the old one.
        ASSERT_EQ(rws_block_char_io(5, f.f, ch, &num), 0);
        EXPECT_EQ(num, 1u); // code 5 on an empty font
        num = 1;
        EXPECT_EQ(rws_block_char_io(4, f.f, ch, &num), BLK_CHAR_EXISTS);
        num = 40;
        ASSERT_EQ(rws_block_char_io(3, f.f, ch, &num), 0);
        // A shorter record keeps its place in memory; in the file it goes behind.
        RwsCharLoc before, after;
        ASSERT_EQ(GetActIIChar(&f.f->table, 1, &before), 0);
        // Setting the item count to 0 leaves out this hint list, which makes the next record of
        // character 1 shorter than the stored one.
        ch->hints->list[RWS_HINT_RELLINEFOGL - 1].usNumOfInstr = 0;
        num = 1;
        ASSERT_EQ(rws_block_char_io(3, f.f, ch, &num), 0);
        ASSERT_EQ(GetActIIChar(&f.f->table, 1, &after), 0);
        // In file mode the old record must stay whole until the new one is complete, so the
        // replacement is put behind it. In memory the space can be used again at once.
        if (mem)
            EXPECT_EQ(after.offset, before.offset);
        else
            EXPECT_GT(after.offset, before.offset);
        num = 1;
        ASSERT_EQ(rws_block_char_io(6, f.f, ch, &num), 0);
        EXPECT_EQ(f.f->table.num_chars, 1u);
        num = 1;
        EXPECT_EQ(rws_block_char_io(1, f.f, ch, &num), BLK_NOT_FOUND);
        ASSERT_EQ(f.save(), 0);
        f.close();
        BlockFont r;
        ASSERT_EQ(r.open(4, path), 0);
        EXPECT_EQ(r.f->table.num_chars, 1u);
        // The deleted record in front was dropped by the save.
        RwsCharLoc loc;
        ASSERT_EQ(GetActIIChar(&r.f->table, 40, &loc), 0);
        // Offsets count from the start of VXDT. Character 40 was stored behind character 1, so
        // offset 0 means the save closed the gap.
        EXPECT_EQ(loc.offset, 0u);
        rws_iichar_free(&ch);
        std::remove(path.c_str());
    }
}

TEST(BlockFile, MemoryOverflowSwitchesToFileMode)
{
    std::string path = temp_path("overflow.ii");
    std::remove(path.c_str());
    BlockFont f;
    // 300 bytes are enough to create the font but not for eight characters.
    ASSERT_EQ(f.open(2, path, 300), 0);
    RwsIiChar* ch = hinted_square(1, 0xFFFF, 1);
    for (uint32_t n = 1; n <= 8; ++n) {
        uint32_t num = n;
        ASSERT_EQ(rws_block_char_io(3, f.f, ch, &num), 0);
    }
    // Nothing is saved before the close, so the switch has to carry over to the file the
    // characters that were still held in memory.
    EXPECT_EQ(f.f->memory_mode, 0u);
    f.close();
    BlockFont r;
    ASSERT_EQ(r.open(4, path), 0);
    EXPECT_EQ(r.f->table.num_chars, 8u);
    uint32_t num = 8;
    EXPECT_EQ(rws_block_char_io(1, r.f, ch, &num), 0);
    rws_iichar_free(&ch);
    std::remove(path.c_str());
}

TEST(BlockFile, FailedWriteInFileModeKeepsThePreviousRecord)
{
    std::string path = temp_path("failwrite.ii");
    std::remove(path.c_str());
    {
        BlockFont f;
        ASSERT_EQ(f.open(2, path, 0), 0);
        RwsIiChar* ch = hinted_square(3, 0xFFFF, 1);
        uint32_t num = 3;
        ASSERT_EQ(rws_block_char_io(3, f.f, ch, &num), 0);
        // Lets the first, second and up to the sixth write of a replacement fail. The status is
        // not checked, because a replacement that needs fewer writes than the countdown succeeds.
        for (int fail = 1; fail <= 6; ++fail) {
            ch->advance = 900 + fail;
            blockfile_detail::block_context().fail_write_countdown = fail;
            num = 3;
            rws_block_char_io(3, f.f, ch, &num);
            // Clears a countdown that was not used up. Otherwise it would go on into the next
            // round or into closing the font.
            blockfile_detail::block_context_reset();
        }
        rws_iichar_free(&ch);
    }
    BlockFont r;
    ASSERT_EQ(r.open(4, path), 0);
    RwsIiChar* back = rws_iichar_new(1, 1);
    uint32_t num = 3;
    ASSERT_EQ(rws_block_char_io(1, r.f, back, &num), 0);
    EXPECT_EQ(back->points.count, 5);
    // Either the first version (400) or one of the complete replacements (901 to 906) may be
    // found. What must not appear is an unreadable or mixed record.
    EXPECT_TRUE(back->advance == 400 || back->advance > 900);
    rws_iichar_free(&back);
    std::remove(path.c_str());
}

TEST(BlockFile, FailedSaveLeavesTheFileAndNoTemporary)
{
    std::string path = temp_path("failsave.ii");
    std::remove(path.c_str());
    BlockFont f;
    ASSERT_EQ(f.open(2, path), 0);
    RwsIiChar* ch = hinted_square(3, 0xFFFF, 1);
    uint32_t num = 3;
    ASSERT_EQ(rws_block_char_io(3, f.f, ch, &num), 0);
    ASSERT_EQ(f.save(), 0);
    std::vector<uint8_t> saved = load(path);
    num = 4;
    ASSERT_EQ(rws_block_char_io(3, f.f, ch, &num), 0);
    blockfile_detail::block_context().fail_write_countdown = 3;
    EXPECT_EQ(f.save(), BLK_WRITE_ERROR);
    blockfile_detail::block_context_reset();
    EXPECT_EQ(load(path), saved);
    // A link planted under a temporary name is never followed.
    ASSERT_EQ(::symlink("/nonexistent_target", (path + "_REO").c_str()), 0);
    // The symlink call just above fails if the name is taken, so its success also shows that the
    // failed save left no such file. The save here shows that the font is still usable after the
    // failure.
    EXPECT_EQ(f.save(), 0);
    struct stat st;
    // lstat looks at the link itself. The target does not exist, so stat would report an error
    // even with the link in place.
    EXPECT_EQ(::lstat((path + "_REO").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::remove((path + "_REO").c_str());
    rws_iichar_free(&ch);
    std::remove(path.c_str());
}

TEST(BlockFile, HintReferencesAreRemappedBetweenFonts)
{
    std::string pa = temp_path("remap_a.ii"), pb = temp_path("remap_b.ii");
    std::remove(pa.c_str());
    std::remove(pb.c_str());
    BlockFont a, b;
    ASSERT_EQ(a.open(2, pa), 0);
    ASSERT_EQ(b.open(2, pb), 0);
    // FORT is list 0 and FOGL list 1. A created font has an empty FORT, so 30, 40 and 50 become
    // entries 0, 1 and 2.
    RwsFoglList& fort = a.f->fogl->list[0];
    uint16_t idx;
    for (int16_t v : {30, 40, 50})
        rws_fogl_list_find_or_add(v, 1, &fort, &idx);
    rws_fogl_list_find_or_add(555, 0, &a.f->fogl->list[1], &idx); // FOGL entry 4
    rws_fogl_list_find_or_add(77, 0, &b.f->fogl->list[0], &idx);  // b's FORT 0 differs
    // FORT 2 (value 50) moves to b's entry 1; FORT 5 is beyond a's table: dropped.
    RwsIiChar* ch = hinted_square(9, 2, 4);
    // Tells the write that the references count in a's tables. Since they differ from b's, each
    // reference must be translated by its value and not copied as a number.
    ch->fogl = a.f->fogl;
    ch->hints->list[RWS_HINT_RELHORIZLINE - 1].items[5] = 5;
    ch->hints->list[RWS_HINT_RELLINEFOGL - 1].items[1] = 2;
    uint32_t num = 9;
    ASSERT_EQ(rws_block_char_io(3, b.f, ch, &num), 0);
    // Just the value in use is brought over: b has 77 and 50, but neither 30 nor 40.
    EXPECT_EQ(b.f->fogl->list[0].count, 2);
    EXPECT_EQ(b.f->fogl->list[0].values[1], 50);
    EXPECT_EQ(b.f->fogl->list[1].values[4], 555);
    RwsIiChar* back = rws_iichar_new(1, 1);
    ASSERT_EQ(rws_block_char_io(1, b.f, back, &num), 0);
    const RwsHintList& rel = back->hints->list[RWS_HINT_RELHORIZLINE - 1];
    // The item with FORT index 5 had no value to translate and was dropped, while the other item
    // of the same list was kept with its new index 1.
    ASSERT_EQ(rel.usNumOfInstr, 1);
    EXPECT_EQ(rel.items[2], 1);
    const RwsHintList& line = back->hints->list[RWS_HINT_RELLINEFOGL - 1];
    ASSERT_EQ(line.usNumOfInstr, 2);
    EXPECT_EQ(line.items[1], 2); // references 0 to 3 are kept
    EXPECT_EQ(line.items[3], 4);
    // The stored hint part covers only the item kept: 4 + (4 + 6) + (4 + 8).
    RwsCharLoc loc;
    // GetActIIChar finds the place of the record and GetIIChar reads it into table.read, whose
    // part 3 holds the hints.
    ASSERT_EQ(GetActIIChar(&b.f->table, 9, &loc), 0);
    ASSERT_EQ(GetIIChar(b.f, &loc), 0);
    EXPECT_EQ(b.f->table.read.length[3], 26u);
    rws_iichar_free(&back);
    rws_iichar_free(&ch);
    std::remove(pa.c_str());
    std::remove(pb.c_str());
}

// The unit is the whole number by which values are divided so that they fit 16 signed bits. An
// advance of 40000 needs 2, giving 20000. For 65535 a unit of 2 gives 32767.5, which would round
// to 32768, so it needs 3. Box values change over slightly below the limit: 32765 still has unit
// 1, but 32766 takes 2.
TEST(BlockFile, UnitKeepsEveryValueWithin16Bits)
{
    RwsIiChar ch;
    rws_iichar_init(&ch);
    struct Case {
        float adv, xmax, ymax;
        int unit;
    };
    for (Case c : {Case{400, 300, 400, 1}, Case{40000, 300, 400, 2}, Case{65535, 300, 400, 3},
                   Case{500, 32766, 10, 2}, Case{500, 10, 32765, 1}}) {
        ch.advance = c.adv;
        ch.xmax = c.xmax;
        ch.ymax = c.ymax;
        EXPECT_EQ(rws_iichar_unit(&ch), c.unit) << c.adv << " " << c.xmax << " " << c.ymax;
    }
    float head[100] = {};
    head[7] = 0;
    struct VCase {
        float v;
        int entry, unit;
    };
    // The sign does not matter, as -40000 needs the same unit as 40000. For 70000 a unit of 2
    // leaves 35000, still too large, so it becomes 3.
    for (VCase c : {VCase{32767, 15, 2}, VCase{40000, 8, 2}, VCase{-40000, 8, 2}, VCase{70000, 8, 3},
                    VCase{32000, 8, 1}}) {
        std::fill(head, head + 100, 0.0f);
        head[c.entry] = c.v;
        int u;
        rws_vdx_unit(head, &u);
        EXPECT_EQ(u, c.unit) << c.v;
    }
}

TEST(BlockFile, EncodingMovesToXMinimumZeroAndCodesKinds)
{
    std::string path = temp_path("encode.ii");
    std::remove(path.c_str());
    BlockFont f;
    ASSERT_EQ(f.open(2, path), 0);
    RwsIiChar* ch = hinted_square(2, 0xFFFF, 1);
    for (int i = 0; i < 5; ++i)
        ch->points.x[i] -= 50;
    ch->xmin = -50;
    ch->xmax = 250;
    ch->advance = 40000;
    // Encoding changes the character itself: it is moved right by 50 so that its x minimum becomes
    // 0. A caller that needs the old position has to keep it.
    ASSERT_EQ(rws_iichar_encode(ch, f.f), 0);
    EXPECT_EQ(ch->xmin, 0);
    EXPECT_EQ(ch->points.x[2], 300);
    const RwsBlockTable& t = f.f->table;
    // Part 2 holds the points, with the first x at byte 4 and the first y at byte 6, low byte
    // first in an II font. The cast to 16 bits brings back the sign, which carries the kind of the
    // point. The corner at 0 is stored with magnitude 1, since 0 could not have a sign.
    int16_t sx = static_cast<int16_t>(t.write.part[2][4] | t.write.part[2][5] << 8);
    int16_t sy = static_cast<int16_t>(t.write.part[2][6] | t.write.part[2][7] << 8);
    EXPECT_EQ(sx, -1); // kind 12 on the box minimum
    EXPECT_EQ(sy, 1);
    EXPECT_EQ(t.write.part[0][4 + 10] | t.write.part[0][4 + 11] << 8, 20000); // advance / unit 2
    rws_iichar_free(&ch);
    std::remove(path.c_str());
}

TEST(BlockFile, SeededRoundTripOfRandomCharacters)
{
    // The fixed seed makes a failing run repeatable.
    std::mt19937 rng(19);
    for (uint32_t mem : {kBlockMemorySize, 0u}) {
        std::string path = temp_path("random.ib");
        std::remove(path.c_str());
        // What the font should contain, by character number; slot 0 stays unused. An empty list
        // means that the character is absent, which is clear because a written one has at least
        // two points.
        std::vector<std::vector<std::array<float, 3>>> written(41);
        {
            BlockFont f;
            ASSERT_EQ(f.open(2, path, mem), 0);
            for (int round = 0; round < 120; ++round) {
                uint32_t n = 1 + rng() % 40;
                if (rng() % 5 == 0) {
                    uint32_t num = n;
                    int st = rws_block_char_io(6, f.f, nullptr, &num);
                    EXPECT_EQ(st, written[n].empty() ? BLK_NOT_FOUND : 0);
                    written[n].clear();
                    continue;
                }
                int np = 2 + static_cast<int>(rng() % 300);
                RwsIiChar* ch = rws_iichar_new(1, static_cast<uint32_t>(np));
                ch->number = n;
                // The factor 7 takes x up to 139993, so part of the characters need a unit above
                // 1: with 5 the largest value becomes about 27999.
                float scale = (rng() % 3 == 0) ? 7 : 1;
                for (int i = 0; i < np; ++i) {
                    ch->points.kind[i] = static_cast<int16_t>(i == 0 ? 12 : 13 + rng() % 3);
                    ch->points.x[i] = static_cast<float>(rng() % 20000) * scale;
                    ch->points.y[i] = static_cast<float>(static_cast<int>(rng() % 20000) - 5000);
                }
                ch->points.count = np;
                ch->contours.count = 1;
                ch->contours.last[0] = static_cast<uint32_t>(np - 1);
                ch->advance = 1000;
                uint32_t num = n;
                ASSERT_EQ(rws_block_char_io(3, f.f, ch, &num), 0);
                // Taken after the write, because writing moves the character to x minimum 0. The
                // expected values must start from the moved points, rounded to whole multiples of
                // the unit, as the file cannot hold anything finer.
                int unit = rws_iichar_unit(ch);
                written[n].clear();
                for (int i = 0; i < np; ++i) {
                    float q = static_cast<float>(unit) * std::round(ch->points.x[i] / unit);
                    written[n].push_back({static_cast<float>(ch->points.kind[i]), q, 0});
                }
                rws_iichar_free(&ch);
            }
            ASSERT_EQ(f.save(), 0);
        }
        BlockFont r;
        ASSERT_EQ(r.open(4, path), 0);
        RwsIiChar* back = rws_iichar_new(1, 1);
        for (uint32_t n = 1; n <= 40; ++n) {
            uint32_t num = n;
            int st = rws_block_char_io(1, r.f, back, &num);
            if (written[n].empty()) {
                EXPECT_EQ(st, BLK_NOT_FOUND);
                continue;
            }
            ASSERT_EQ(st, 0) << n;
            ASSERT_EQ(back->points.count, static_cast<int32_t>(written[n].size()));
            for (size_t i = 0; i < written[n].size(); ++i) {
                EXPECT_EQ(back->points.kind[i], written[n][i][0]);
                EXPECT_EQ(back->points.x[i], written[n][i][1]) << n << " " << i;
            }
        }
        rws_iichar_free(&back);
        std::remove(path.c_str());
    }
}

TEST(BlockFile, WritesInFileModeKeepTheReferenceTablesOfTheFile)
{
    Font font;
    font.fort = {{80, 2}, {120, 0}};
    font.fogl = {{10000, 0}, {7000, 0}, {0, 0}, {-3750, 0}, {500, 5}};
    font.records = {square_record(1)};
    std::string path = temp_path("keeptables.ii");
    ASSERT_TRUE(save(path, font.bytes()));
    {
        BlockFont f;
        ASSERT_EQ(f.open(1, path, 0), 0);
        RwsIiChar* ch = hinted_square(2, 0xFFFF, 1);
        ch->fogl = f.f->fogl;
        uint32_t num = 2;
        ASSERT_EQ(rws_block_char_io(3, f.f, ch, &num), 0);
        num = 1;
        ASSERT_EQ(rws_block_char_io(6, f.f, ch, &num), 0);
        rws_iichar_free(&ch);
        // A save that fails keeps the file's tables reachable too.
        uint16_t idx;
        // Adds a third FORT value in memory without a successful save. The file must keep its own
        // two entries, and the count checked at the end proves that it does.
        rws_fogl_list_find_or_add(999, 0, &f.f->fogl->list[0], &idx);
        blockfile_detail::block_context().fail_write_countdown = 2;
        EXPECT_NE(f.save(), 0);
        blockfile_detail::block_context_reset();
        num = 3;
        // A write after the failed save shows that the font still works on the old file and its
        // tables.
        RwsIiChar* again = hinted_square(3, 0xFFFF, 1);
        again->fogl = f.f->fogl;
        ASSERT_EQ(rws_block_char_io(3, f.f, again, &num), 0);
        rws_iichar_free(&again);
    } // closed without saving
    BlockFont r;
    ASSERT_EQ(r.open(4, path), 0);
    // Character 1 was deleted and 2 and 3 were written, so two remain.
    EXPECT_EQ(r.f->table.num_chars, 2u);
    ASSERT_EQ(r.f->fogl->list[0].count, 2);
    EXPECT_EQ(r.f->fogl->list[0].values[1], 120);
    ASSERT_EQ(r.f->fogl->list[1].count, 5);
    EXPECT_EQ(r.f->fogl->list[1].values[4], 500);
    std::remove(path.c_str());
}

TEST(BlockFile, BigEndianTwoByteFontsAreWrittenInTheirOwnOrder)
{
    for (uint32_t mem : {kBlockMemorySize, 0u}) {
        Font font;
        font.big = true;
        font.name_bytes = 2;
        font.version = 258;
        font.records = {square_record(9)};
        std::string path = temp_path("bigwrite.ii");
        ASSERT_TRUE(save(path, font.bytes()));
        {
            BlockFont f;
            ASSERT_EQ(f.open(1, path, mem), 0);
            RwsIiChar* ch = hinted_square(0, 0xFFFF, 2);
            ch->fogl = f.f->fogl;
            uint32_t num = 0;
            ASSERT_EQ(rws_block_char_io(5, f.f, ch, &num), 0);
            EXPECT_EQ(num, 10u);
            // Two-byte character numbers end at 65535, so 70000 cannot be stored and is refused
            // before it could be cut to 4464.
            num = 70000;
            EXPECT_EQ(rws_block_char_io(3, f.f, ch, &num), BLK_NO_FREE_NUMBER);
            ASSERT_EQ(f.save(), 0);
            rws_iichar_free(&ch);
        }
        std::vector<uint8_t> bytes = load(path);
        ASSERT_GT(bytes.size(), 16u);
        // The word 257 is 01 01 in either byte order and belongs to files in the II form. A font
        // kept in big endian order must have something else here.
        EXPECT_FALSE(bytes[2] == 1 && bytes[3] == 1);
        EXPECT_EQ(bytes[12], 0); // directory length 96, big endian
        EXPECT_EQ(bytes[15], 96);
        BlockFont r;
        ASSERT_EQ(r.open(4, path), 0);
        RwsIiChar* back = rws_iichar_new(1, 1);
        uint32_t num = 10;
        ASSERT_EQ(rws_block_char_io(1, r.f, back, &num), 0);
        EXPECT_EQ(back->points.x[2], 300);
        EXPECT_EQ(back->hints->list[RWS_HINT_RELLINEFOGL - 1].usNumOfInstr, 2);
        EXPECT_EQ(back->hints->list[RWS_HINT_RELLINEFOGL - 1].items[3], 2);
        // The character from the fixture must survive next to the new one, which would fail if the
        // save mixed the byte orders.
        num = 9;
        EXPECT_EQ(rws_block_char_io(1, r.f, back, &num), 0);
        rws_iichar_free(&back);
        std::remove(path.c_str());
    }
}
