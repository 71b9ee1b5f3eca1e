// The cmap editing form: default variation sequences, normalising, the
// glyph limit, raw subtables, the finders and the partner choice.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sfnt_test_bytes.h"

using namespace sfnttest;

namespace {

// The selector that entries of formats without variation sequences carry. It equals the real
// selector E0100, so an entry alone does not tell the two apart; the format of its subtable does.
constexpr uint32_t kNoSel = 0xE0100;

// Decodes in the constructor and owns the form until it goes out of scope. Check status or e
// before calling entries(), because e is null after a refusal. Keep one Edit per form, since each
// destructor frees its e.
struct Edit {
    SfntCmapEdit* e = nullptr;
    int status = 0;
    explicit Edit(const std::vector<uint8_t>& bytes)
    {
        status = SfntExtIntCmapEdit(bytes.data(), &e, static_cast<uint32_t>(bytes.size()));
    }
    ~Edit() { SfntFreeCmapEdit(&e); }
    std::vector<Entry> entries(uint32_t i) const { return entries_of(e->subtables[i].codes); }
};

std::vector<uint8_t> encode(const SfntCmapEdit* e, int* status = nullptr)
{
    uint8_t* data = nullptr;
    uint32_t length = 0;
    int st = SfntIntExtCmapEdit(e, &data, &length);
    if (status)
        *status = st;
    std::vector<uint8_t> out;
    // Tests the pointer and not the status, so bytes that come with a non-zero status would still
    // be returned. With no buffer the result is an empty vector.
    if (data)
        out.assign(data, data + length);
    std::free(data);
    return out;
}

// A format-14 subtable: per selector its default ranges (start, extra) and
// its mappings (code, glyph).
struct Uvs {
    uint32_t selector;
    std::vector<std::pair<uint32_t, uint32_t>> ranges, mappings;
};

// Builds the records and the tables they point to side by side and joins them at the end. With two
// records the tables begin at 10 + 22 = 32; two default ranges take 4 + 8 bytes, so the next table
// begins at 44, and one mapping of 4 + 5 bytes ends the subtable at 53.
std::vector<uint8_t> format14(const std::vector<Uvs>& records)
{
    Bytes tables;
    Bytes head;
    // The header takes 10 bytes and each record 11: three for the selector and four for each of
    // its two offsets. Offsets count from the start of the subtable.
    uint32_t offset = 10 + 11 * static_cast<uint32_t>(records.size());
    for (const Uvs& r : records) {
        head.u24(r.selector);
        // Offset 0 says that the selector has no table of this kind; an empty table would change
        // the bytes that the tests compare.
        if (r.ranges.empty()) {
            head.u32(0);
        } else {
            head.u32(offset);
            tables.u32(static_cast<uint32_t>(r.ranges.size()));
            for (auto& g : r.ranges)
                tables.u24(g.first).u8(g.second);
            offset += 4 + 4 * static_cast<uint32_t>(r.ranges.size());
        }
        if (r.mappings.empty()) {
            head.u32(0);
        } else {
            head.u32(offset);
            tables.u32(static_cast<uint32_t>(r.mappings.size()));
            for (auto& m : r.mappings)
                tables.u24(m.first).u16(m.second);
            offset += 4 + 5 * static_cast<uint32_t>(r.mappings.size());
        }
    }
    Bytes b;
    // After the loop the running offset has reached the end of the last table, so it serves as the
    // subtable's length. The records must come before the tables, as the offsets assume.
    b.u16(14).u32(offset).u32(static_cast<uint32_t>(records.size())).raw(head.v).raw(tables.v);
    return b.v;
}

}  // namespace

TEST(CmapEdit, DefaultSequencesFollowTheUnicodeSubtable)
{
    // U+4E00..U+4E02 map to 10..12; sequences: 4E00 and 4E01 default with
    // E0100, 4E05 default but unmapped, 4E02 to glyph 99 with E0101.
    auto bytes = cmap_of({{3, 1, format4({{0x4E00, 0x4E02, int16_t(10 - 0x4E00)}, {0xFFFF, 0xFFFF, 1}})},
                          {0, 5, format14({{0xE0100, {{0x4E00, 1}, {0x4E05, 0}}, {}},
                                           {0xE0101, {}, {{0x4E02, 99}}}})}});
    Edit d(bytes);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.e->numTables, 2);
    EXPECT_EQ(d.e->glyphLimit, 0xFFFFFFFFu);
    EXPECT_EQ(SfntCmapUvsPartner(d.e, 1), 0);
    // The range {4E00, 1} opens into two entries that take glyphs 10 and 11 from the partner, and
    // 4E05 gets 0. Entries of both selectors stand in one list ordered by code.
    EXPECT_EQ(d.entries(1), (std::vector<Entry>{{0x4E00, 0xE0100, 10},
                                                {0x4E01, 0xE0100, 11},
                                                {0x4E02, 0xE0101, 99},
                                                {0x4E05, 0xE0100, 0}}));
    // Written back: 4E00-4E01 as a default range; 4E05 (glyph 0, unmapped by
    // the partner) as a mapping to glyph 0; 4E02 as a mapping.
    auto out = encode(d.e);
    auto expect = cmap_of({{3, 1, format4({{0x4E00, 0x4E02, int16_t(10 - 0x4E00)}, {0xFFFF, 0xFFFF, 1}})},
                           {0, 5, format14({{0xE0100, {{0x4E00, 1}}, {{0x4E05, 0}}},
                                            {0xE0101, {}, {{0x4E02, 99}}}})}});
    EXPECT_EQ(out, expect);

    // Without a partner the default sequences keep 0xFFFF and stay defaults.
    auto alone = cmap_of({{0, 5, format14({{0xE0100, {{0x4E00, 1}}, {}}})}});
    Edit a(alone);
    ASSERT_EQ(a.status, 0);
    // With no partner to ask, 0xFFFF stands for a default sequence whose glyph is not known. That
    // mark lets the writer turn the two entries back into one range.
    EXPECT_EQ(a.entries(0), (std::vector<Entry>{{0x4E00, 0xE0100, 0xFFFF}, {0x4E01, 0xE0100, 0xFFFF}}));
    EXPECT_EQ(encode(a.e), alone);

    // A changed glyph in the partner turns the sequence into a mapping to its
    // old glyph.
    d.e->subtables[0].codes.entries[0].glyph = 42;
    // The entry for 4E00 still holds glyph 10 while the partner now says 42, so it no longer
    // counts as a default. For 4E01 both sides still say 11.
    auto changed = encode(d.e);
    Edit c(changed);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.entries(1)[0], (Entry{0x4E00, 0xE0100, 10}));
}

TEST(CmapEdit, Format6IsWrittenWithOnlyItsMappedCodes)
{
    // Codes 32..126 in format 6 read back as 256 entries, mostly glyph 0,
    // and are written from the first code 32 with 95 glyphs.
    Bytes f6;
    // Ten header bytes and two per glyph give a length of 200. The glyph is the code less 29, so
    // code 32 has glyph 3.
    f6.u16(6).u16(10 + 2 * 95).u16(0).u16(32).u16(95);
    for (uint32_t g = 0; g < 95; ++g)
        f6.u16(3 + g);
    auto bytes = cmap_of({{1, 0, f6.v}});
    Edit d(bytes);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.e->subtables[0].codes.count, 256u);
    EXPECT_EQ(d.entries(0)[31], (Entry{31, kNoSel, 0}));
    EXPECT_EQ(d.entries(0)[32], (Entry{32, kNoSel, 3}));
    EXPECT_EQ(encode(d.e), bytes);

    // Codes 32..126 of which only 64..70 keep glyphs.
    for (uint32_t i = 0; i < 256; ++i)
        if (i < 64 || i > 70)
            d.e->subtables[0].codes.entries[i].glyph = 0;
    uint32_t length = 0;
    ASSERT_EQ(SfntCmapSubtblLength(d.e, 0, &length), 0);
    // The length follows from the entries as they are now, not from what was read. Unmapped codes
    // are trimmed at both ends, which leaves first code 64 and seven glyphs: 24 bytes.
    EXPECT_EQ(length, 10u + 2 * 7);
}

// Codes are first cut to the width the format can hold, so 0x10041 becomes 0x41 in format 4 and
// 0x141 does in format 0, while format 12 keeps it whole. Equal codes are then ordered by glyph,
// so of 9 and 5 the 5 stays. Glyph 0 is dropped outside format 14, and format 0 also drops glyphs
// above 255.
TEST(CmapEdit, NormalisingKeepsTheFirstEntryOfEachCode)
{
    // {format, entries in, glyph limit, entries out}
    const struct {
        int format;
        std::vector<Entry> in;
        // The limit is the first glyph number not allowed: with 100, glyph 99 stays and 100 goes.
        uint32_t limit;
        std::vector<Entry> out;
    } cases[] = {
        {4, {{0x41, kNoSel, 9}, {0x41, kNoSel, 5}, {0x42, kNoSel, 0}}, 0xFFFFFFFF, {{0x41, kNoSel, 5}}},
        {4, {{0x10041, kNoSel, 7}, {0x43, kNoSel, 100}, {0x44, kNoSel, 99}}, 100,
         {{0x41, kNoSel, 7}, {0x44, kNoSel, 99}}},
        {0, {{0x141, kNoSel, 7}, {0x42, kNoSel, 255}, {0x43, kNoSel, 256}}, 0xFFFFFFFF,
         {{0x41, kNoSel, 7}, {0x42, kNoSel, 255}}},
        {12, {{0x10041, kNoSel, 7}, {0x41, kNoSel, 0}}, 0xFFFFFFFF, {{0x10041, kNoSel, 7}}},
        // The first entry of a code decides: glyph 0 first drops the code.
        {4, {{0x41, kNoSel, 0}, {0x41, kNoSel, 8}}, 0xFFFFFFFF, {}},
        {14,
         {{0x4E00, 0xE0101, 300}, {0x4E00, 0xE0100, 0xFFFF}, {0x4E00, 0xE0100, 7}, {0x1004E00, 0x10E0100, 0},
          {0x4E01, 0xE0100, 500}},
         400,
         // The cut entry (0x1004E00, 0x10E0100) joins U+4E00 with E0100 and
         // comes first with its glyph 0, which format 14 keeps.
         {{0x4E00, 0xE0100, 0}, {0x4E00, 0xE0101, 300}}},
    };
    for (const auto& c : cases) {
        auto e = code_entries(c.in);
        uint32_t n = static_cast<uint32_t>(e.size());
        // The list is reworked in place and n is both input and output. Entries past the new n are
        // left over, so they are cut off before comparing.
        SfntCmapNormalizeList(e.data(), &n, c.limit, c.format);
        e.resize(n);
        std::vector<Entry> got;
        for (auto& x : e)
            got.emplace_back(x.code, x.selector, x.glyph);
        EXPECT_EQ(got, c.out) << c.format;
    }
}

TEST(CmapEdit, GlyphLimitAndDuplicateEntries)
{
    auto bytes = cmap_of({{3, 1, format4({{0x41, 0x44, int16_t(98 - 0x41)}, {0xFFFF, 0xFFFF, 1}})}});
    Edit d(bytes);
    ASSERT_EQ(d.status, 0);
    // Glyphs 98..101; with the limit 100 only 98 and 99 are written.
    d.e->glyphLimit = 100;
    // The encoded vector is gone once this line ends, so the decoded form has to hold its own
    // entries for the check below.
    Edit back(encode(d.e));
    ASSERT_EQ(back.status, 0);
    EXPECT_EQ(back.entries(0), (std::vector<Entry>{{0x41, kNoSel, 98}, {0x42, kNoSel, 99}}));

    // Two entries of one code: only the smaller glyph is written.
    d.e->glyphLimit = 0xFFFFFFFF;
    // Index 1 held code 0x42, so that code disappears and 0x41 now stands twice, with glyphs 98
    // and 3.
    d.e->subtables[0].codes.entries[1] = SfntCmapCodeEntry{0x41, kNoSel, 3};
    Edit dup(encode(d.e));
    EXPECT_EQ(dup.entries(0), (std::vector<Entry>{{0x41, kNoSel, 3}, {0x43, kNoSel, 100}, {0x44, kNoSel, 101}}));
    // Writing leaves the form as it was.
    EXPECT_EQ(d.entries(0)[1], (Entry{0x41, kNoSel, 3}));
    // Both entries of 0x41 are still there, which shows that normalising for output does not touch
    // the caller's list.
    EXPECT_EQ(d.e->subtables[0].codes.count, 4u);
}

TEST(CmapEdit, RawSubtablesAndWarnings)
{
    // Format 13 is kept raw and written back unchanged; format 12 glyphs
    // beyond 65534 are left out with the warning 8001.
    Bytes f13;
    f13.u16(13).u16(0).u32(28).u32(0).u32(1).u32(0x20).u32(0x7E).u32(3);
    auto bytes = cmap_of({{3, 10, format12({{0x20, 0x21, 65534}})}, {0, 6, f13.v}});
    Edit d(bytes);
    // 8001 is a warning, so a form comes back with it, unlike 7006 further down, where the pointer
    // is null. Code 0x21 would get glyph 65535 and is the one left out.
    EXPECT_EQ(d.status, 8001);
    ASSERT_NE(d.e, nullptr);
    EXPECT_EQ(d.entries(0), (std::vector<Entry>{{0x20, kNoSel, 65534}}));
    EXPECT_EQ(d.e->subtables[1].codes.count, 0u);
    // Two bytes fewer than the 28 of f13, which is the size of the format word; the format has a
    // field of its own.
    EXPECT_EQ(d.e->subtables[1].rawSize, 26u);
    auto out = encode(d.e);
    auto expect = cmap_of({{3, 10, format12({{0x20, 0x20, 65534}})}, {0, 6, f13.v}});
    EXPECT_EQ(out, expect);

    // A raw subtable shorter than its format's least length, or one whose
    // length was raised past its bytes, cannot be written.
    d.e->subtables[1].length = 40;
    int st = 0;
    encode(d.e, &st);
    EXPECT_EQ(st, 7006);
    // Format 8 includes an array of 8192 bytes, so 28 bytes cannot hold it. From here on the form
    // as a whole cannot be written, but the calls below that use subtable 0 still work.
    d.e->subtables[1].format = 8;
    d.e->subtables[1].length = 28;
    encode(d.e, &st);
    EXPECT_EQ(st, 7006);

    // A body that breaks its format stops decoding: nothing is returned.
    auto bad = cmap_of({{3, 10, format12({{0x30, 0x20, 5}})}});
    Edit b(bad);
    EXPECT_EQ(b.status, 7006);
    EXPECT_EQ(b.e, nullptr);

    // Arguments.
    void* body = reinterpret_cast<void*>(1);
    uint32_t len = 9;
    EXPECT_EQ(SfntCmapEncodeSubtable(nullptr, 0, &body, &len), 7006);
    EXPECT_EQ(body, nullptr);
    // Index 2 is one past the last of the two subtables.
    EXPECT_EQ(SfntCmapEncodeSubtable(d.e, 2, &body, &len), 7006);
    // The encoder accepts null outputs and reports success, while the length function refuses a
    // null output, as the next line shows.
    EXPECT_EQ(SfntCmapEncodeSubtable(d.e, 0, nullptr, nullptr), 0);
    EXPECT_EQ(SfntCmapSubtblLength(d.e, 0, nullptr), 7006);
    EXPECT_EQ(SfntIntExtCmapEdit(nullptr, nullptr, nullptr), 7006);
    SfntCmapEdit* none = nullptr;
    EXPECT_EQ(SfntExtIntCmapEdit(bytes.data(), &none, 3), 7006);
    EXPECT_EQ(none, nullptr);
}

TEST(CmapEdit, FindingSubtables)
{
    // Builds a form with just the identifiers and formats, which is what the finders are tested
    // on; the zeroed memory leaves the code lists empty. It uses calloc because the form is
    // released with std::free, after SfntCmapEditClear has emptied it.
    auto edit_of = [](const std::vector<std::tuple<int, int, int>>& subs) {
        SfntCmapEdit* e = static_cast<SfntCmapEdit*>(std::calloc(1, sizeof(SfntCmapEdit)));
        e->numTables = static_cast<uint16_t>(subs.size());
        e->subtables = static_cast<SfntCmapEditSubtable*>(std::calloc(subs.size() + 1, sizeof(SfntCmapEditSubtable)));
        for (size_t i = 0; i < subs.size(); ++i) {
            e->subtables[i].platformID = static_cast<uint16_t>(std::get<0>(subs[i]));
            e->subtables[i].encodingID = static_cast<uint16_t>(std::get<1>(subs[i]));
            e->subtables[i].format = static_cast<int16_t>(std::get<2>(subs[i]));
        }
        return e;
    };
    const struct {
        std::vector<std::tuple<int, int, int>> subs;
        // Expected indexes, with -1 for none. Without a (3, 1) subtable win falls back to index 0,
        // even for a lone (1, 0). ucs4 is -1 in the row where (3, 10) has format 4. unicode is
        // ucs4 where there is one and win otherwise. The partner prefers platform 0 over 3 and, in
        // the row with (0, 3) and (0, 4), the higher encoding; a (1, 0) subtable is not taken.
        int win, ucs4, uvs, unicode, partnerOfUvs;
    } cases[] = {
        {{{1, 0, 0}}, 0, -1, -1, 0, -1},
        {{{0, 3, 4}, {3, 1, 4}}, 1, -1, -1, 1, -1},
        {{{1, 0, 6}, {0, 3, 4}, {3, 0, 4}, {3, 1, 4}, {3, 10, 4}}, 3, -1, -1, 3, -1},
        {{{3, 10, 12}, {0, 4, 12}, {3, 1, 4}, {0, 5, 14}}, 2, 0, 3, 0, 1},
        {{{3, 1, 4}, {0, 3, 4}, {0, 5, 14}}, 0, -1, 2, 0, 1},
        {{{0, 3, 4}, {0, 4, 4}, {0, 5, 14}}, 0, -1, 2, 0, 1},
        {{{3, 10, 12}, {3, 1, 4}, {0, 5, 14}}, 1, 0, 2, 0, 0},
        {{{1, 0, 0}, {0, 5, 14}}, 0, -1, 1, 0, -1},
    };
    for (const auto& c : cases) {
        SfntCmapEdit* e = edit_of(c.subs);
        EXPECT_EQ(SfntCmapFindWinUnicode(e), c.win);
        EXPECT_EQ(SfntCmapFindUcs4(e), c.ucs4);
        EXPECT_EQ(SfntCmapFindUvs(e), c.uvs);
        EXPECT_EQ(SfntCmapFindUnicode(e), c.unicode);
        // Without a format-14 subtable uvs is -1, which would turn into a huge index in the cast.
        if (c.uvs >= 0) {
            EXPECT_EQ(SfntCmapUvsPartner(e, static_cast<uint32_t>(c.uvs)), c.partnerOfUvs) << c.subs.size();
        }
        // No row has format 14 at index 0, so each expects -1 here: a subtable of another format
        // has no partner.
        EXPECT_EQ(SfntCmapUvsPartner(e, 0), e->subtables[0].format == 14 ? c.partnerOfUvs : -1);
        SfntCmapEditClear(e);
        EXPECT_EQ(e->numTables, 0);
        std::free(e);
    }
    SfntCmapEdit empty{};
    // With no subtables there is no index 0 to fall back to, so the answer is -1.
    EXPECT_EQ(SfntCmapFindWinUnicode(&empty), -1);
    EXPECT_EQ(SfntCmapIsUnicodeEncoding(0, 4), 1);
    // Encoding 5 of platform 0 is for variation sequences, and encoding 0 of platform 3 is for
    // symbol fonts; neither maps plain Unicode codes.
    EXPECT_EQ(SfntCmapIsUnicodeEncoding(0, 5), 0);
    EXPECT_EQ(SfntCmapIsUnicodeEncoding(3, 10), 1);
    EXPECT_EQ(SfntCmapIsUnicodeEncoding(3, 0), 0);
}

TEST(CmapEdit, EntryFindersAndGlyphLookups)
{
    // Ordered by code and then selector. Code 0x42 stands at indexes 1 and 2 with different
    // selectors, and glyph 5 at 0 and 3, so the finders have duplicates to choose from.
    const auto e = code_entries({{0x41, kNoSel, 5}, {0x42, kNoSel, 7}, {0x42, 0xE0101, 7},
                                 {0x43, kNoSel, 5}, {0x45, kNoSel, 9}});
    const uint32_t n = static_cast<uint32_t>(e.size());
    EXPECT_EQ(SfntCmapFindCode(0x42, n, e.data()), 1);
    EXPECT_EQ(SfntCmapFindCode(0x44, n, e.data()), -1);
    EXPECT_EQ(SfntCmapFindSelector(0xE0101, n, e.data()), 2);
    EXPECT_EQ(SfntCmapFindCodeSelector(0x42, 0xE0101, n, e.data()), 2);
    EXPECT_EQ(SfntCmapFindCodeGlyph(0x43, 5, n, e.data()), 3);
    EXPECT_EQ(SfntCmapFindSelectorGlyph(kNoSel, 9, n, e.data()), 4);
    EXPECT_EQ(SfntCmapFindEntry(0x42, 0xE0101, 7, n, e.data()), 2);
    EXPECT_EQ(SfntCmapFindEntry(0x42, 0xE0101, 8, n, e.data()), -1);
    // The search begins at index 1, so it passes over the glyph 5 at index 0 and finds the one at
    // 3. A start of -1 or 9 lies outside the list and gives -1.
    EXPECT_EQ(SfntCmapFindGlyphFrom(5, n, e.data(), 1), 3);
    EXPECT_EQ(SfntCmapFindGlyphFrom(5, n, e.data(), -1), -1);
    EXPECT_EQ(SfntCmapFindGlyphFrom(5, n, e.data(), 9), -1);
    // Two entries have this code, and the search returns the first of them, as SfntCmapFindCode
    // does.
    EXPECT_EQ(SfntCmapSearchCode(0x42, n, e.data()), 1);
    EXPECT_EQ(SfntCmapSearchCode(0x45, n, e.data()), 4);
    EXPECT_EQ(SfntCmapSearchCode(0x40, n, e.data()), -1);
    EXPECT_EQ(SfntCmapSearchCode(0x41, 0, e.data()), -1);

    // The orders.
    SfntCmapCodeEntry a{0x41, 0xE0100, 0xFFFF}, b{0x42, 0xE0100, 3}, c{0x41, 0xE0101, 1};
    // This order goes by code and then selector: a comes before b by code, and before c by
    // selector.
    EXPECT_LT(SfntCmapEntryCompare(&a, &b), 0);
    EXPECT_LT(SfntCmapEntryCompare(&a, &c), 0);
    EXPECT_GT(SfntCmapUvsOrder(&a, &b), 0);  // the default after the real glyph
    // This order puts the selector before the code: b comes first although its code 0x42 is larger
    // than the 0x41 of c.
    EXPECT_LT(SfntCmapUvsOrder(&b, &c), 0);
    EXPECT_EQ(SfntCmapUvsOrder(&a, &a), 0);
    SfntCmapEditSubtable s1{}, s2{};
    s1.platformID = s2.platformID = 3;
    s1.encodingID = s2.encodingID = 1;
    // Platform and encoding are equal, so the language decides.
    s2.language = 1;
    EXPECT_LT(SfntCmapEditCompare(&s1, &s2), 0);
    EXPECT_EQ(SfntCmapEditCompare(&s1, &s1), 0);

    // Glyph lookups through the Unicode subtable.
    auto bytes = cmap_of({{3, 1, format4({{0x41, 0x43, 1}, {0xFFFF, 0xFFFF, 1}})}});
    Edit d(bytes);
    ASSERT_EQ(d.status, 0);
    // The delta of 1 makes each glyph its code plus one. An unmapped code and a subtable index
    // past the end both give 0.
    EXPECT_EQ(SfntCmapGlyphOfCode(d.e, 0, 0x42), 0x43u);
    EXPECT_EQ(SfntCmapGlyphOfCode(d.e, 0, 0x50), 0u);
    EXPECT_EQ(SfntCmapGlyphOfCode(d.e, 1, 0x42), 0u);
    EXPECT_EQ(SfntCmapIsUnicode(d.e, 0), 1);
    const uint32_t codes[] = {0x41, 0x43, 0, 0x50};
    // Only slots holding -1 are filled, so the 9 stays. The slot with code 0 keeps its -1, while
    // the unmapped 0x50 becomes 0.
    int32_t glyphs[] = {-1, 9, -1, -1};
    SfntCmapFillGlyphIds(d.e, codes, glyphs, 4);
    EXPECT_EQ(std::vector<int32_t>(glyphs, glyphs + 4), (std::vector<int32_t>{0x42, 9, -1, 0}));

    // Lists.
    SfntCmapCodeList src{n, n, const_cast<SfntCmapCodeEntry*>(e.data())};
    // src borrows the vector's memory, so it must not go to the list's free function. The cast is
    // needed because the field is not const; copy gets memory of its own.
    SfntCmapCodeList copy{};
    ASSERT_EQ(SfntCmapCopyList(&copy, &src), 0);
    EXPECT_EQ(entries_of(copy), entries_of(src));
    EXPECT_EQ(copy.capacity, n);
    ttcmapUvsFreeCodeGidList(&copy);
    EXPECT_EQ(copy.count, 0u);
    EXPECT_EQ(copy.entries, nullptr);
    // The free above reset the list, so it can be used again. A null source counts as an empty
    // list and not as an error.
    ASSERT_EQ(SfntCmapCopyList(&copy, nullptr), 0);
    EXPECT_EQ(copy.count, 0u);
}
