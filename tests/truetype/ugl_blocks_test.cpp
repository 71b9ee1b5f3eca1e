// Character blocks: glyph ranges and index lists serialised with and without
// hint code, inserted at a position as a new source and read back; numbers
// and name SIDs through a code table; the empty record; bad blocks.
#include "ugl_test_util.h"

#include <cstring>

using namespace ugltest;

namespace {

// Makes small font files with known character numbers, opens them as repositories and moves their
// glyphs about as blocks of bytes. block_of hands a block out as a plain vector, so that a test
// can cut, spoil or convert the bytes before they are inserted elsewhere. The results are checked
// through glyph counts, numbers or names, and through records, each of which is given back with
// uglIndexRwbDataFree after use.
std::string open_fixture(const std::string& stem, const std::vector<int>& numbers, Repo* r,
                         const char* ext = "iq")
{
    std::string path = temp_path(stem + "." + ext);
    make_font(path, numbers);
    EXPECT_EQ(uglRwsFontOpen(path.c_str(), RWS_OPEN_WRITE, &r->p), 0);
    return path;
}

// Copies the bytes out and frees the block, so the result does not depend on the repository. When
// no block is made, as for a last index before the first, the vector is empty.
std::vector<uint8_t> block_of(UGL* p, int32_t first, int32_t last, uint32_t flags)
{
    UGLBlockSource* b = nullptr;
    EXPECT_EQ(uglRangeToBlock(p, first, last, flags, &b), 0);
    std::vector<uint8_t> out;
    if (b)
        out.assign(uglBlockData(b), uglBlockData(b) + uglBlockSize(b));
    uglBlockFree(&b);
    return out;
}

}  // namespace

TEST(UglBlocks, RangesAndListsInsertAtAPositionAndReadBackEqual)
{
    Repo src, dst;
    open_fixture("blk_src", {10, 20, 30, 40}, &src);
    open_fixture("blk_dst", {1, 2}, &dst);
    // A hint code on glyph 20 travels unless left out.
    RwsChar* rec = uglIndexRwbData(src.p, 1, 0);
    // The first four bytes hold the length of the whole code, 12, and the alignment lets the
    // buffer be used as an RwsHintCode.
    alignas(4) uint8_t code[12] = {};
    const uint32_t length = 12;
    std::memcpy(code, &length, 4);
    code[4] = 1;
    code[8] = 7;
    ASSERT_EQ(rws_char_set_instr(rec, reinterpret_cast<RwsHintCode*>(code)), 0);
    // The code was set on the fetched record only; it has to be stored in the repository before
    // block_of can find it there.
    ASSERT_EQ(uglIndexSetRwb(src.p, 1, rec, 0), 0);
    uglIndexRwbDataFree(src.p, 1, &rec);

    const std::vector<uint8_t> with = block_of(src.p, 0, 2, 0);
    const std::vector<uint8_t> without = block_of(src.p, 0, 2, UGL_BLOCK_NO_HINTS);
    EXPECT_GT(with.size(), without.size());
    EXPECT_TRUE(block_of(src.p, 3, 1, 0).empty());  // last before first
    UGLBlockSource* listed = nullptr;
    // The list order is kept, not sorted: indices 3 and 0 give the numbers 40 and 10.
    // uglBlockIndexOf goes the other way, from a number to its place in the block, with -1 for an
    // absent one.
    const uint32_t indices[2] = {3, 0};
    ASSERT_EQ(uglRwbBlockAlloc(src.p, 2, indices, 0, &listed), 0);
    EXPECT_EQ(uglBlockCount(listed), 2u);
    EXPECT_EQ(uglBlockNumberAt(listed, 0), 40);
    EXPECT_EQ(uglBlockNumberAt(listed, 1), 10);
    EXPECT_EQ(uglBlockIndexOf(listed, 10), 1);
    EXPECT_EQ(uglBlockIndexOf(listed, 11), -1);
    uglBlockFree(&listed);

    // Three records at position 1 of two glyphs land at 1 to 3.
    ASSERT_EQ(uglRwbBlockInsert(dst.p, 1, const_cast<uint8_t*>(with.data()), with.size(), 1), 0);
    ASSERT_EQ(uglNumGlyphs(dst.p), 5u);
    const int expect[5] = {1, 10, 20, 30, 2};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(uglIndexNumber(dst.p, i), expect[i]);
    // 30 now stands before 2, so the list no longer counts as sorted.
    EXPECT_EQ(uglTestFlags(dst.p, UGL_STATE_SORTED, 0), 0);
    for (int32_t i = 1; i <= 3; ++i) {
        // The insert at position 1 shifts the places by one: index i here was index i - 1 in the
        // source.
        RwsChar* a = uglIndexRwbData(src.p, i - 1, 0);
        RwsChar* b = uglIndexRwbData(dst.p, i, 0);
        EXPECT_EQ(rws_char_status(b), 0);
        EXPECT_EQ(rws_char_compare(a, b, 1), 0) << i;
        EXPECT_EQ(InstrBlockLength(a->instr), InstrBlockLength(b->instr));
        uglIndexRwbDataFree(src.p, i - 1, &a);
        uglIndexRwbDataFree(dst.p, i, &b);
    }
    int32_t points = 0, body = 0, number = 0;
    // Values that are not wanted are passed as null. Index 2 is the inserted glyph 20.
    ASSERT_EQ(uglRwbBlockHeader(dst.p, 2, &points, nullptr, &number, &body, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(number, 20);
    EXPECT_EQ(body, 15000);
    EXPECT_EQ(points, 5);
    // Glyph 0 still comes from the font file and not from a block, so it has no block header to
    // read and the call gives 1.
    EXPECT_EQ(uglRwbBlockHeader(dst.p, 0, &points, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    // -1 appends; an empty block changes nothing.
    ASSERT_EQ(uglRwbBlockInsert(dst.p, 0xFFFFFFFFu, const_cast<uint8_t*>(without.data()), without.size(), 1), 0);
    // The three records follow five glyphs and take places 5 to 7, so 30 is the last.
    EXPECT_EQ(uglIndexNumber(dst.p, 7), 30);
    // An empty insert must not add a source either, which the glyph count alone would not show.
    const uint32_t refs = dst.p->fontCount;
    ASSERT_EQ(uglRwbBlockInsert(dst.p, 0, nullptr, 0, 1), 0);
    EXPECT_EQ(uglNumGlyphs(dst.p), 8u);
    EXPECT_EQ(dst.p->fontCount, refs);
    // Saved, the foreign glyphs are written; the duplicates were left to the sort.
    ASSERT_EQ(uglSort(dst.p, 1), 0);
    // The eight glyphs held 10, 20 and 30 twice; 1, 2, 10, 20 and 30 are left.
    EXPECT_EQ(uglNumGlyphs(dst.p), 5u);
    // Without a path the font is saved to its own file. The glyph is then read from that file and
    // not through the repository, which proves that it was written.
    ASSERT_EQ(uglRwsFontSave(dst.p, nullptr), 0);
    Char back;
    ASSERT_TRUE(read_char(rws_font_path(uglRwsFont(dst.p)), 20, back.c));
    EXPECT_EQ(rws_char_npoints(back.c), 5);
}

// A record that does not fit ends the insert without an error: the call still returns 0, so the
// glyph count is what tells how much came in.
TEST(UglBlocks, BadBlocksInsertOnlyTheRecordsThatFit)
{
    Repo src, dst;
    open_fixture("bad_src", {10, 20}, &src);
    // This repository has no font file, so the first block inserted becomes its source and sets
    // the source kind.
    dst.p = uglNew();
    std::vector<uint8_t> b = block_of(src.p, 0, 1, 0);
    ASSERT_FALSE(b.empty());
    // Cut inside the second record: one glyph.
    std::vector<uint8_t> cut(b.begin(), b.end() - 3);
    ASSERT_EQ(uglRwbBlockInsert(dst.p, 0, cut.data(), cut.size(), 1), 0);
    EXPECT_EQ(uglNumGlyphs(dst.p), 1u);
    EXPECT_EQ(uglSrcFontType(dst.p), UGL_KIND_BLOCK);
    // A huge point count in the first record: nothing.
    std::vector<uint8_t> huge = b;
    // The point count is the first field of a record. The second record is still whole, yet it is
    // not taken either.
    const int32_t n = 0x7ffffff0;
    std::memcpy(huge.data(), &n, 4);
    ASSERT_EQ(uglRwbBlockInsert(dst.p, 0, huge.data(), huge.size(), 1), 0);
    EXPECT_EQ(uglNumGlyphs(dst.p), 1u);
    // The glyph inserted earlier must have survived the refused block.
    RwsChar* rec = uglIndexRwbData(dst.p, 0, 0);
    EXPECT_EQ(rws_char_status(rec), 0);
    EXPECT_EQ(rws_char_number(rec), 10);
    uglIndexRwbDataFree(dst.p, 0, &rec);
    // Bytes handed over are freed on every path.
    auto* owned = static_cast<uint8_t*>(malloc(b.size()));
    std::memcpy(owned, b.data(), b.size());
    // With a last argument of 0 the call takes over the buffer, so it must come from malloc and is
    // not freed here; with 1, as above, the vector keeps its bytes. Two glyphs join the one
    // already there.
    ASSERT_EQ(uglRwbBlockInsert(dst.p, 1, owned, b.size(), 0), 0);
    EXPECT_EQ(uglNumGlyphs(dst.p), 3u);
    auto* junk = static_cast<uint8_t*>(calloc(1, 10));
    EXPECT_EQ(uglRwbBlockInsert(dst.p, 1, junk, 10, 0), 0);
    EXPECT_EQ(uglRwbBlockInsert(nullptr, 1, static_cast<uint8_t*>(malloc(4)), 4, 0), 1);
}

TEST(UglBlocks, NumbersAndNameSidsThroughACodeTable)
{
    const std::string cha = temp_path("codes.cha");
    write_file(cha, std::vector<unsigned char>(
                        std::begin("Version 002.000\nStarttable\nZAQNum;UNINum;PSName\n65;65;A\n66;66;B\nEndtable\n"),
                        std::end("Version 002.000\nStarttable\nZAQNum;UNINum;PSName\n65;65;A\n66;66;B\nEndtable\n") - 1));
    ChaTable table;
    cha_table_init(&table);
    ASSERT_EQ(cha_table_read(cha.c_str(), &table), 0);
    Repo r;
    // 70 has no row in the table, so it shows what happens to a number without a name: it becomes
    // ZAQ70.
    open_fixture("sid", {65, 66, 70}, &r);
    std::vector<uint8_t> b = block_of(r.p, 0, 2, 0);
    StrSidTable* names = StrSidNew();
    // The block is converted in place: from here on b holds SIDs from names where the numbers
    // were, and the inserts below rely on that.
    ASSERT_EQ(uglRwbToUfs(b.data(), b.size(), &table, names), 0);
    UGLBlockSource* s = nullptr;
    ASSERT_EQ(uglBlockNew(&s, b.data(), b.size(), 1), 0);
    EXPECT_STREQ(StrSidString(names, static_cast<uint32_t>(uglUfsSidAt(s, 0))), "A");
    EXPECT_STREQ(StrSidString(names, static_cast<uint32_t>(uglUfsSidAt(s, 1))), "B");
    EXPECT_STREQ(StrSidString(names, static_cast<uint32_t>(uglUfsSidAt(s, 2))), "ZAQ70");
    uglUfsFree(&s);

    // Into a SID-keyed repository: glyphs named by the table.
    Repo u;
    u.p = uglNew();
    // The table is set before the insert, as the SIDs in the block mean nothing without the table
    // that gave them out.
    uglSetSids(u.p, names);
    ASSERT_EQ(uglUfsFontInsert(u.p, 0, b.data(), b.size(), 1), 0);
    EXPECT_EQ(uglSrcFontType(u.p), UGL_KIND_UFS);
    EXPECT_STREQ(uglIndexName(u.p, 0), "A");
    EXPECT_EQ(uglTestFlags(u.p, UGL_STATE_SORTED | UGL_STATE_UNIQUE, 1), 1);
    EXPECT_EQ(uglIndexOfName(u.p, "ZAQ70"), 2);
    RwsChar* rec = uglIndexRwbData(u.p, 1, 0);
    EXPECT_EQ(rws_char_status(rec), 0);
    EXPECT_EQ(rws_char_npoints(rec), 5);
    uglIndexRwbDataFree(u.p, 1, &rec);
    // A named block of the range carries the SIDs; back to numbers: 70 has
    // no row and keeps its SID, with a note.
    UGLBlockSource* named = nullptr;
    ASSERT_EQ(uglRangeToNamedBlock(u.p, 0, 2, 0, &named), 0);
    // A glyph known by its SID has no character number.
    EXPECT_EQ(uglGlyphNumber(uglIndexGlyph(u.p, 0)), -1);
    // A copy is needed, because the block is freed next and the conversion below writes into the
    // bytes.
    std::vector<uint8_t> nb(uglUfsData(named), uglUfsData(named) + uglUfsSize(named));
    uglUfsFree(&named);
    // The sink gets the address of notes as its context and adds each message to it. It is unset
    // right after the conversion, so no later message can reach the vector.
    std::vector<std::string> notes;
    uglSetMessageSink([](void* c, const char* t) { static_cast<std::vector<std::string>*>(c)->push_back(t); },
                      &notes);
    ASSERT_EQ(uglUfsToRwb(nb.data(), nb.size(), &table, names), 0);
    uglSetMessageSink(nullptr, nullptr);
    EXPECT_EQ(rwb_blocks_number_at(0, nb.data(), nb.size()), 65);
    EXPECT_EQ(rwb_blocks_number_at(1, nb.data(), nb.size()), 66);
    const uint32_t sid70 = StrSidFind(names, "ZAQ70");
    // The field now holds a SID among numbers, so only the note tells the two apart.
    EXPECT_EQ(rwb_blocks_number_at(2, nb.data(), nb.size()), static_cast<int>(sid70));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "*** uglUfsToRwb() : missing character number for SID " + std::to_string(sid70) + " (ZAQ70)");
    // Without a code table a number gives the name ZAQ<number>.
    std::vector<uint8_t> plain = block_of(r.p, 0, 0, 0);
    ASSERT_EQ(uglRwbToUfs(plain.data(), plain.size(), nullptr, names), 0);
    // The name is ZAQ65 here, though the code table would have given A.
    EXPECT_EQ(rwb_blocks_number_at(0, plain.data(), plain.size()), static_cast<int>(StrSidFind(names, "ZAQ65")));
    // A renamed glyph of the source keeps its own name on revert; a pasted
    // one finds its record by name in the source.
    ASSERT_EQ(uglIndexSetName(u.p, 0, "B2"), 0);
    EXPECT_EQ(uglIndexRevertGlyph(u.p, 0), 0);
    EXPECT_STREQ(uglIndexName(u.p, 0), "B2");
    EXPECT_EQ(uglIndexRevertGlyph(u.p, 0), -1 + 1);  // still named: changed
    // The three glyphs land at 3 to 5, so index 4 is B.
    ASSERT_EQ(uglUfsFontInsert(u.p, 3, b.data(), b.size(), 1), 0);
    EXPECT_EQ(uglIndexRevertGlyph(u.p, 4), 0);
    EXPECT_EQ(uglIndexFontRef(u.p, 4), uglSrcFont(u.p));
    // For a glyph found by name, the source index is its SID and not a position.
    EXPECT_EQ(uglIndexSrcIndex(u.p, 4), static_cast<int32_t>(StrSidFind(names, "B")));
    // u lives until the end of the test, longer than names, so the table is detached before it is
    // freed.
    uglSetSids(u.p, nullptr);
    StrSidFree(&names);
    cha_table_free(&table);
}

// Runs the empty record through an outline font (iq) and a scan-line font (sc), whose records
// differ in size, and then through a SID-keyed repository. The body size is saved into the file
// first, as the empty record takes its advance from it.
TEST(UglBlocks, EmptyRecords)
{
    struct Case {
        const char* ext;
        int body;
        uint64_t size;
    } cases[] = {{"iq", 15001, 56}, {"sc", 48, 76}};
    for (const Case& c : cases) {
        const std::string path = temp_path(std::string("empty.") + c.ext);
        std::remove(path.c_str());
        RwsFont* f = rws_font_new(0);
        ASSERT_EQ(rws_open(f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
        int32_t body = c.body;
        RwsFontItems it;
        it.BodySize = &body;
        rws_font_info_items(f, 1, it);
        ASSERT_EQ(rwbs_save(f), 0);
        rws_close(f);
        rws_font_free(&f);
        Repo r;
        ASSERT_EQ(uglRwsFontOpen(path.c_str(), RWS_OPEN_WRITE, &r.p), 0);
        EXPECT_EQ(uglSrcBodySize(r.p), c.body);
        uint64_t size = 0;
        const uint8_t* e = uglRwbEmptyBlock(r.p, &size);
        EXPECT_EQ(size, c.size);
        int32_t n = -1, number = 0, b = 0;
        double lsb = 0, adv = 0;
        // len carries the bytes at hand into the call and the length of the record out of it, so
        // it is set again before the next call.
        size_t len = size;
        ASSERT_EQ(rwb_block_header(&n, nullptr, &number, &b, &adv, &lsb, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   e, &len), 0);
        EXPECT_EQ(number, 101);
        EXPECT_EQ(b, c.body);
        EXPECT_EQ(adv, c.body);
        // This is a whole-number division: 15001 gives 7500.
        EXPECT_EQ(lsb, c.body / 2);
        Char ch;
        len = size;
        EXPECT_EQ(rwb_from_block(ch.c, e, &len), 0);
        EXPECT_EQ(len, size);
        // A scan-line font takes empty characters through the repository.
        const uint32_t numbers[] = {33};
        ASSERT_EQ(uglCharSetAdjust(r.p, 1, numbers, c.body), 0);
        RwsChar* rec = uglIndexRwbData(r.p, 0, 0);
        EXPECT_EQ(rws_char_status(rec), 0);
        EXPECT_EQ(rws_char_outline_format(rec), c.ext[0] == 's' ? 5 : 4);
        uglIndexRwbDataFree(r.p, 0, &rec);
        ASSERT_EQ(uglRwsFontSave(r.p, nullptr), 0);
        // The font was saved without glyphs, so the adjusted set, 33 alone, is all that the file
        // may hold.
        EXPECT_EQ(font_numbers(path), (std::vector<int>{33}));
    }
    StrSidTable* t = StrSidNew();
    Repo u;
    u.p = uglNew();
    uglSetSids(u.p, t);
    uint64_t size = 0;
    const uint8_t* e = uglUfsEmptyBlock(u.p, &size);
    int32_t sid = 0;
    // The SID lies at bytes 8 to 11 of the record; memcpy reads it whatever the alignment of the
    // pointer.
    std::memcpy(&sid, e + 8, 4);
    EXPECT_EQ(static_cast<uint32_t>(sid), StrSidFind(t, "A"));
    StrSidFree(&t);
}
