// The cmap subtable formats: the builders' exact layouts, enumeration of
// hand-made bodies, round trips of random lists, and the code runs of
// format 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "sfnt_test_bytes.h"

using namespace sfnttest;

namespace {

constexpr uint32_t kNoSel = 0xE0100;

std::vector<SfntCmapCodeEntry> simple(const std::vector<std::pair<uint32_t, uint32_t>>& pairs)
{
    std::vector<SfntCmapCodeEntry> out;
    for (auto& p : pairs)
        out.push_back(SfntCmapCodeEntry{p.first, kNoSel, static_cast<uint16_t>(p.second)});
    return out;
}

int build(int format, const std::vector<SfntCmapCodeEntry>& e, Body* body)
{
    return SfntCmapBuildBody(e.data(), static_cast<uint32_t>(e.size()), format, &body->data, &body->length);
}

// A body held as the reader holds it: words in machine order.
Body words_body(const std::vector<uint16_t>& words)
{
    Body b;
    b.length = static_cast<uint32_t>(words.size() * 2);
    b.data = std::malloc(b.length ? b.length : 1);
    std::copy(words.begin(), words.end(), static_cast<uint16_t*>(b.data));
    return b;
}

std::vector<Entry> mapped(const std::vector<Entry>& in)
{
    std::vector<Entry> out;
    for (auto& e : in)
        if (std::get<2>(e) != 0)
            out.push_back(e);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(CmapFormats, Format4Layouts)
{
    // 0x20..0x7E to glyphs 3..97: one delta segment and the closing one.
    std::vector<std::pair<uint32_t, uint32_t>> run;
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        run.emplace_back(c, c - 29);
    Body b;
    ASSERT_EQ(build(4, simple(run), &b), 0);
    ASSERT_EQ(b.length, 26u);
    const uint16_t* w = b.words();
    EXPECT_EQ(std::vector<uint16_t>(w, w + 13),
              (std::vector<uint16_t>{4, 4, 1, 0, 0x7E, 0xFFFF, 0, 0x20, 0xFFFF, 0xFFE3, 1, 0, 0}));

    // 0x41, 0x42, 0x43 to 5, 9, 7: one array segment.
    Body a;
    ASSERT_EQ(build(4, simple({{0x41, 5}, {0x42, 9}, {0x43, 7}}), &a), 0);
    ASSERT_EQ(a.length, 32u);
    w = a.words();
    EXPECT_EQ(std::vector<uint16_t>(w, w + 16),
              (std::vector<uint16_t>{4, 4, 1, 0, 0x43, 0xFFFF, 0, 0x41, 0xFFFF, 0, 1, 4, 0, 5, 9, 7}));

    // The empty list: only the closing segment, an 18-byte body.
    Body e;
    ASSERT_EQ(build(4, {}, &e), 0);
    EXPECT_EQ(e.length, 18u);
    EXPECT_EQ(e.words()[0], 2);
    EXPECT_EQ(e.words()[1], 2);

    // A list ending at U+FFFF needs no closing segment, and reads back whole.
    Body f;
    ASSERT_EQ(build(4, simple({{0xFFF0, 10}, {0xFFFF, 30}}), &f), 0);
    EXPECT_EQ(f.words()[0], 4);
    int st = 0;
    EXPECT_EQ(enumerate(subtable_of(4, f), &st), (std::vector<Entry>{{0xFFF0, kNoSel, 10}, {0xFFFF, kNoSel, 30}}));
    EXPECT_EQ(st, 0);
}

TEST(CmapFormats, Format4ReadsEverySegmentButTheClosingOne)
{
    // Segments: 0x41..0x42 delta 1; U+FFFF alone to glyph 7 (not closing:
    // it maps); a closing 0xFFFF segment to glyph 0 is left out.
    auto read = [](const std::vector<std::tuple<uint16_t, uint16_t, int16_t>>& segs) {
        auto raw = format4(segs);
        SfntCmapTable* t = nullptr;
        auto bytes = cmap_of({{3, 1, raw}});
        EXPECT_EQ(SfntExtIntCmapChecked(bytes.data(), &t, static_cast<uint32_t>(bytes.size())), 0);
        auto out = enumerate(t->subtables[0]);
        SfntFreeCmap(&t);
        return out;
    };
    EXPECT_EQ(read({{0x41, 0x42, 1}, {0xFFFF, 0xFFFF, 1}}),
              (std::vector<Entry>{{0x41, kNoSel, 0x42}, {0x42, kNoSel, 0x43}}));
    EXPECT_EQ(read({{0x41, 0x41, 1}, {0xFFFF, 0xFFFF, 8}}),
              (std::vector<Entry>{{0x41, kNoSel, 0x42}, {0xFFFF, kNoSel, 7}}));
    EXPECT_EQ(read({{0xFFFE, 0xFFFF, 3}}),
              (std::vector<Entry>{{0xFFFE, kNoSel, 1}, {0xFFFF, kNoSel, 2}}));
    // A closing-like segment before the last one is an ordinary segment.
    EXPECT_EQ(read({{0xFFFF, 0xFFFF, 1}, {0xFFFF, 0xFFFF, 1}}),
              (std::vector<Entry>{{0xFFFF, kNoSel, 0}}));
}

TEST(CmapFormats, SmallFormats)
{
    // Format 0 drops a glyph of 300 and codes above 255.
    Body f0;
    ASSERT_EQ(build(0, simple({{0x20, 3}, {0x21, 300}, {0x141, 5}}), &f0), 0);
    ASSERT_EQ(f0.length, 256u);
    EXPECT_EQ(f0.bytes()[0x20], 3);
    EXPECT_EQ(f0.bytes()[0x21], 0);
    EXPECT_EQ(f0.bytes()[0x41], 0);
    EXPECT_EQ(mapped(enumerate(subtable_of(0, f0))), (std::vector<Entry>{{0x20, kNoSel, 3}}));

    // Format 6: first code, count, glyphs with gaps zero.
    Body f6;
    ASSERT_EQ(build(6, simple({{0x20, 3}, {0x23, 6}}), &f6), 0);
    EXPECT_EQ(std::vector<uint16_t>(f6.words(), f6.words() + f6.length / 2),
              (std::vector<uint16_t>{0x20, 4, 3, 0, 0, 6}));
    // Within the first 256 codes all 256 are reported.
    auto all = enumerate(subtable_of(6, f6));
    EXPECT_EQ(all.size(), 256u);
    EXPECT_EQ(mapped(all), (std::vector<Entry>{{0x20, kNoSel, 3}, {0x23, kNoSel, 6}}));
    Body high;
    ASSERT_EQ(build(6, simple({{0x3000, 3}, {0x3002, 6}}), &high), 0);
    EXPECT_EQ(enumerate(subtable_of(6, high)).size(), 3u);
    Body none;
    ASSERT_EQ(build(6, {}, &none), 0);
    EXPECT_EQ(none.length, 4u);
    // Too long for the 16-bit length field.
    Body wide;
    EXPECT_EQ(build(6, simple({{0, 3}, {40000, 4}}), &wide), 7006);
    EXPECT_EQ(wide.data, nullptr);
    EXPECT_EQ(wide.length, 0u);

    // Format 12: c, c+1 consecutive in glyphs, c+3 a second group.
    Body f12;
    ASSERT_EQ(build(12, simple({{0x10000, 10}, {0x10001, 11}, {0x10003, 12}}), &f12), 0);
    EXPECT_EQ(std::vector<uint32_t>(f12.words32(), f12.words32() + f12.length / 4),
              (std::vector<uint32_t>{2, 0x10000, 0x10001, 10, 0x10003, 0x10003, 12}));
    Body e12;
    ASSERT_EQ(build(12, {}, &e12), 0);
    EXPECT_EQ(e12.length, 4u);

    Body other;
    EXPECT_EQ(build(8, simple({{1, 1}}), &other), 7022);
}

TEST(CmapFormats, Format12Bounds)
{
    auto read = [](const std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>& groups, int* st) {
        auto raw = format12(groups);
        auto bytes = cmap_of({{3, 10, raw}});
        SfntCmapTable* t = nullptr;
        EXPECT_EQ(SfntExtIntCmapChecked(bytes.data(), &t, static_cast<uint32_t>(bytes.size())), 0);
        auto out = enumerate(t->subtables[0], st);
        SfntFreeCmap(&t);
        return out;
    };
    int st = 0;
    // Glyphs beyond 65534 are left out with the warning.
    auto out = read({{0x20, 0x22, 65533}}, &st);
    EXPECT_EQ(st, 8001);
    EXPECT_EQ(out, (std::vector<Entry>{{0x20, kNoSel, 65533}, {0x21, kNoSel, 65534}}));
    // A group up to 0xFFFFFFFF stops at U+10FFFF; one above it gives nothing.
    out = read({{0x10FFFE, 0xFFFFFFFF, 5}, {0x110000, 0xFFFFFFFF, 9}}, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(out, (std::vector<Entry>{{0x10FFFE, kNoSel, 5}, {0x10FFFF, kNoSel, 6}}));
    // A group ending before it starts.
    read({{0x30, 0x20, 5}}, &st);
    EXPECT_EQ(st, 7006);
    // Overlapping groups that map more codes than the code space holds.
    {
        auto bytes = cmap_of({{3, 10, format12(std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>(
                                          18, {0, 0xFFFE, 0}))}});
        SfntCmapTable* t = nullptr;
        ASSERT_EQ(SfntExtIntCmapChecked(bytes.data(), &t, static_cast<uint32_t>(bytes.size())), 0);
        uint64_t calls = 0;
        auto count = [](void* c, uint32_t, uint32_t, uint32_t) {
            ++*static_cast<uint64_t*>(c);
            return 0;
        };
        EXPECT_EQ(SfntCmapEnumerate(&t->subtables[0], &calls, count), 7006);
        EXPECT_EQ(calls, 17u * 0xFFFF);
        SfntFreeCmap(&t);
    }
    // More groups than the body holds.
    auto raw = format12({{1, 2, 3}});
    raw[15] = 2;
    auto bytes = cmap_of({{3, 10, raw}});
    SfntCmapTable* t = nullptr;
    ASSERT_EQ(SfntExtIntCmapChecked(bytes.data(), &t, static_cast<uint32_t>(bytes.size())), 0);
    enumerate(t->subtables[0], &st);
    EXPECT_EQ(st, 7006);
    SfntFreeCmap(&t);
}

TEST(CmapFormats, Format14)
{
    // A default run of 300 codes: ranges of 256 and 44; then two mappings.
    std::vector<SfntCmapCodeEntry> e;
    for (uint32_t c = 0x4E00; c < 0x4E00 + 300; ++c)
        e.push_back(SfntCmapCodeEntry{c, 0xE0100, 0xFFFF});
    e.insert(e.begin(), SfntCmapCodeEntry{0x4E01, 0xE0100, 77});
    e.push_back(SfntCmapCodeEntry{0x82A6, 0xE0101, 12});
    Body b;
    ASSERT_EQ(build(14, e, &b), 0);
    Bytes expect;
    expect.u32(2);
    expect.u24(0xE0100).u32(6 + 4 + 22).u32(6 + 4 + 22 + 12);
    expect.u24(0xE0101).u32(0).u32(6 + 4 + 22 + 12 + 9);
    expect.u32(2).u24(0x4E00).u8(255).u24(0x4E00 + 256).u8(43);
    expect.u32(1).u24(0x4E01).u16(77);
    expect.u32(1).u24(0x82A6).u16(12);
    EXPECT_EQ(std::vector<uint8_t>(b.bytes(), b.bytes() + b.length), expect.v);

    int st = 0;
    auto back = enumerate(subtable_of(14, b), &st);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(back.size(), 302u);
    EXPECT_EQ(back[0], (Entry{0x4E00, 0xE0100, 0xFFFF}));
    EXPECT_EQ(back[299], (Entry{0x4E00 + 299, 0xE0100, 0xFFFF}));
    EXPECT_EQ(back[300], (Entry{0x4E01, 0xE0100, 77}));
    EXPECT_EQ(back[301], (Entry{0x82A6, 0xE0101, 12}));

    Body empty;
    ASSERT_EQ(build(14, {}, &empty), 0);
    EXPECT_EQ(empty.length, 4u);

    // Bodies that break the format.
    const std::vector<std::vector<uint8_t>> bad = {
        Bytes().u16(0).v,                                               // no count
        Bytes().u32(2).u24(0xFE00).u32(0).u32(0).v,                     // records past the end
        Bytes().u32(1).u24(0xFE00).u32(3).u32(0).v,                     // offset into the header
        Bytes().u32(1).u24(0xFE00).u32(21).u32(0).u32(5).u24(1).u8(0).v,  // ranges past the end
        Bytes().u32(1).u24(0xFE00).u32(0).u32(21).u32(1).u24(1).v,      // mapping cut short
        Bytes().u32(1).u24(0xFE00).u32(500).u32(0).v,                   // offset past the end
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        Body raw;
        raw.length = static_cast<uint32_t>(bad[i].size());
        raw.data = std::malloc(raw.length);
        std::copy(bad[i].begin(), bad[i].end(), static_cast<uint8_t*>(raw.data));
        enumerate(subtable_of(14, raw), &st);
        EXPECT_EQ(st, 7006) << i;
    }
}

TEST(CmapFormats, Format2Layouts)
{
    // The empty list: all keys 0, one empty subheader 0 whose idRangeOffset
    // points at array position 0, and 256 array words.
    Body e;
    ASSERT_EQ(build(2, {}, &e), 0);
    ASSERT_EQ(e.length, 2u * (256 + 4 + 256));
    EXPECT_TRUE(std::all_of(e.words(), e.words() + 256, [](uint16_t k) { return k == 0; }));
    EXPECT_EQ(std::vector<uint16_t>(e.words() + 256, e.words() + 260), (std::vector<uint16_t>{0, 0, 0, 2}));
    EXPECT_TRUE(enumerate(subtable_of(2, e)).empty());

    // Two lead bytes whose runs have the same steps share their array
    // entries and differ in idDelta; a third equal in everything shares the
    // subheader too.
    auto list = simple({{0x41, 3}, {0x42, 4},
                        {0x8140, 10}, {0x8141, 12}, {0x8143, 13},
                        {0x8240, 20}, {0x8241, 22}, {0x8243, 23},
                        {0x8340, 10}, {0x8341, 12}, {0x8343, 13}});
    Body b;
    ASSERT_EQ(build(2, list, &b), 0);
    const uint16_t* w = b.words();
    EXPECT_EQ(w[0x81], 8);
    EXPECT_EQ(w[0x82], 16);
    EXPECT_EQ(w[0x83], 8);
    EXPECT_EQ(w[0x41], 0);
    // Subheaders 0 (single bytes), 1 and 2; a glyph array of 256 + 4.
    ASSERT_EQ(b.length, 2u * (256 + 12 + 260));
    const uint16_t* s1 = w + 256 + 4;
    const uint16_t* s2 = w + 256 + 8;
    EXPECT_EQ(s1[0], 0x40);
    EXPECT_EQ(s1[1], 4);
    EXPECT_EQ(s2[1], 4);
    EXPECT_EQ(static_cast<uint16_t>(s2[2] - s1[2]), 10);           // idDelta differs by 10
    EXPECT_EQ(s1[3] - 8, s2[3]);                                  // the same array position
    std::vector<Entry> want;
    for (auto& x : list)
        want.emplace_back(x.code, kNoSel, x.glyph);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(mapped(enumerate(subtable_of(2, b))), want);
}

TEST(CmapFormats, Format2ArrayValuesAreNeverZero)
{
    // Glyph steps of 32767, 32767 and 1 make the running sum reach 65536
    // above its start: taken plainly, the fourth code's array value would be
    // 0, which means "no glyph".
    auto list = simple({{0x8140, 10}, {0x8141, 32777}, {0x8142, 8}, {0x8143, 9}});
    Body b;
    ASSERT_EQ(build(2, list, &b), 0);
    std::vector<Entry> want;
    for (auto& x : list)
        want.emplace_back(x.code, kNoSel, x.glyph);
    EXPECT_EQ(mapped(enumerate(subtable_of(2, b))), want);
}

TEST(CmapFormats, EnumeratorsRefuseBodiesThatBreakTheirFormat)
{
    int st = 0;
    const struct {
        int format;
        std::vector<uint16_t> words;
    } cases[] = {
        {4, {}},
        {4, {8, 8, 2, 0, 1, 2}},         // four segments announced, few words
        {6, {0x20}},
        {6, {0x20, 5, 1, 2}},            // five glyphs announced
        {2, std::vector<uint16_t>(100)}, // no room for the keys
        {2, [] {                         // a key pointing past the subheaders
             std::vector<uint16_t> v(256 + 4 + 256);
             v[7] = 800;
             return v;
         }()},
    };
    for (const auto& c : cases) {
        Body b = words_body(c.words);
        enumerate(subtable_of(c.format, b), &st);
        EXPECT_EQ(st, 7006) << c.format << " " << c.words.size();
    }
    Body short0;
    short0.length = 100;
    short0.data = std::calloc(1, 100);
    enumerate(subtable_of(0, short0), &st);
    EXPECT_EQ(st, 7006);
    EXPECT_EQ(SfntCmapEnumerate(nullptr, nullptr, collect), 7006);
    SfntCmapSubtable odd{};
    odd.format = 10;
    EXPECT_EQ(SfntCmapEnumerate(&odd, nullptr, collect), 7022);
    Body f4;
    build(4, simple({{1, 2}}), &f4);
    SfntCmapSubtable s = subtable_of(4, f4);
    EXPECT_EQ(SfntCmapEnumerate(&s, nullptr, nullptr), 0);

    // Overlapping format-4 segments that map more codes than 16 bits hold.
    std::vector<std::tuple<uint16_t, uint16_t, int16_t>> segs(3, {0, 0xFFFE, 1});
    segs.emplace_back(0xFFFF, 0xFFFF, 1);
    auto bytes = cmap_of({{3, 1, format4(segs)}});
    SfntCmapTable* t = nullptr;
    ASSERT_EQ(SfntExtIntCmapChecked(bytes.data(), &t, static_cast<uint32_t>(bytes.size())), 0);
    enumerate(t->subtables[0], &st);
    EXPECT_EQ(st, 7006);
    SfntFreeCmap(&t);
}

TEST(CmapFormats, RandomListsComeBackFromEveryFormat)
{
    std::mt19937 rng(24);
    // A code in the code space of the format; format 2 as a double-byte
    // encoding whose lead bytes are no single-byte codes.
    auto code_for = [&](int format, uint32_t previous) -> uint32_t {
        const bool jump = rng() % 4 == 0;
        switch (format) {
        case 0:
            return jump ? rng() % 256 : (previous + 1 + rng() % 3) % 256;
        case 2:
            if (rng() % 5 == 0)
                return 0x20 + rng() % 0x5F;
            return jump ? (0x81 + rng() % 0x1F) << 8 | (0x40 + rng() % 0xBD)
                        : previous + 1 + rng() % 2;
        case 6:
            return 0x3000 + rng() % 600;
        case 12:
            return jump ? rng() % 0x110000 : (previous + 1 + rng() % 3) % 0x110000;
        default:
            return jump ? rng() % 0x10000 : (previous + 1 + rng() % 3) % 0x10000;
        }
    };
    for (int round = 0; round < 40; ++round) {
        for (int format : {0, 2, 4, 6, 12}) {
            const uint32_t glyphs = format == 0 ? 255 : 65534;
            std::map<uint32_t, uint32_t> m;
            const int n = static_cast<int>(rng() % 900);
            uint32_t code = 0x8140;
            for (int i = 0; i < n; ++i) {
                code = code_for(format, code);
                if (format == 2 && (code > 0xFFFF || (code < 0x100 && code >= 0x80) ||
                                    ((code >> 8) != 0 && (code & 0xFF) > 0xFC)))
                    continue;
                // Runs whose glyphs follow their codes, and jumps.
                m[code] = 1 + (rng() % 2 ? code % glyphs : rng() % glyphs);
            }
            std::vector<std::pair<uint32_t, uint32_t>> pairs(m.begin(), m.end());
            std::vector<Entry> want;
            for (auto& p : pairs)
                want.emplace_back(p.first, kNoSel, p.second);
            Body b;
            ASSERT_EQ(build(format, simple(pairs), &b), 0) << format << " " << round;
            int est = 0;
            EXPECT_EQ(mapped(enumerate(subtable_of(format, b), &est)), want) << format << " " << round;
            EXPECT_EQ(est, 0);
        }
    }
}

TEST(CodeRuns, PushMatchAndOffsets)
{
    TtCodeRun run;
    ASSERT_EQ(TtCodeRunInit(&run, 3), 0);
    EXPECT_EQ(run.capacity, 2);
    EXPECT_EQ(TtCodeRunPush(&run, 0x8140, 10), 0);
    EXPECT_EQ(TtCodeRunPush(&run, 0x8140, 11), 1);  // not above the last code
    EXPECT_EQ(TtCodeRunPush(&run, 0x8142, 8), 0);
    EXPECT_EQ(TtCodeRunPush(&run, 0x8143, 9), 0);
    EXPECT_EQ(TtCodeRunPush(&run, 0x8144, 10), 1);  // full
    EXPECT_EQ(run.entryCount, 4);
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(run.codeSteps[0], 2);
    EXPECT_EQ(run.glyphSteps[0], -2);
    EXPECT_EQ(run.lastGlyph, 9);

    // A shared run with steps (2,+1) (2,-2) (1,+1) (1,+1): the run's (2,-2)
    // (1,+1) matches at offset 1; the search goes outward from the middle.
    TtCodeRun shared;
    ASSERT_EQ(TtCodeRunInit(&shared, 20), 0);
    for (auto p : {std::pair<int, int>{1, 1}, {3, 2}, {5, 0}, {6, 1}, {7, 2}})
        TtCodeRunPush(&shared, static_cast<uint16_t>(p.first), static_cast<uint16_t>(p.second));
    EXPECT_EQ(TtCodeRunMatches(&run, &shared, 1), 1);
    EXPECT_EQ(TtCodeRunMatches(&run, &shared, 0), 0);
    EXPECT_EQ(TtCodeRunMatches(&run, &shared, 4), 1);   // no overlap
    EXPECT_EQ(TtCodeRunMatches(&run, &shared, -2), 1);  // no overlap
    EXPECT_EQ(TtCodeRunFindOffset(&run, &shared), 1);

    // Merging at that offset adds nothing; the position counts the shared
    // run's code steps before the offset.
    shared.position = 100;
    int32_t pos = 0;
    ASSERT_EQ(TtCodeRunMerge(&run, &shared, &pos), 0);
    EXPECT_EQ(pos, 102);
    EXPECT_EQ(shared.steps, 4);
    EXPECT_EQ(shared.firstCode, 1);
    EXPECT_EQ(shared.entryCount, 7);

    // A run that matches nowhere inside goes behind the shared run (the
    // search tries 1, 2, 0, 3, -1, then 4)...
    TtCodeRun other;
    ASSERT_EQ(TtCodeRunInit(&other, 3), 0);
    for (auto p : {std::pair<int, int>{0, 50}, {4, 40}, {12, 30}})
        TtCodeRunPush(&other, static_cast<uint16_t>(p.first), static_cast<uint16_t>(p.second));
    EXPECT_EQ(TtCodeRunFindOffset(&other, &shared), 4);
    ASSERT_EQ(TtCodeRunMerge(&other, &shared, &pos), 0);
    EXPECT_EQ(pos, 100 + 6);
    EXPECT_EQ(shared.steps, 6);
    EXPECT_EQ(shared.position, 100);
    // ... and one longer than the shared run starts below the middle and
    // lands in front of it, moving the base.
    TtCodeRun longer;
    ASSERT_EQ(TtCodeRunInit(&longer, 9), 0);
    for (int c = 0; c < 9; ++c)
        TtCodeRunPush(&longer, static_cast<uint16_t>(3 * c), static_cast<uint16_t>(500 - 7 * c));
    const int32_t at = TtCodeRunFindOffset(&longer, &shared);
    EXPECT_EQ(at, -8);
    ASSERT_EQ(TtCodeRunMerge(&longer, &shared, &pos), 0);
    EXPECT_EQ(pos, 100 - 24);
    EXPECT_EQ(shared.position, 100 - 24);
    EXPECT_EQ(shared.steps, 14);
    // Every value the shared run stores is at least 1.
    int32_t value = shared.firstGlyph;
    int32_t lowest = value;
    for (uint32_t k = 0; k < shared.steps; ++k) {
        value += shared.glyphSteps[k];
        lowest = std::min(lowest, value);
    }
    EXPECT_EQ(lowest, 1);

    // No room: nothing changes.
    TtCodeRun tiny;
    ASSERT_EQ(TtCodeRunInit(&tiny, 2), 0);
    TtCodeRun wide;
    ASSERT_EQ(TtCodeRunInit(&wide, 4), 0);
    for (int c = 0; c < 4; ++c)
        TtCodeRunPush(&wide, static_cast<uint16_t>(c), static_cast<uint16_t>(c * 3));
    EXPECT_EQ(TtCodeRunMerge(&wide, &tiny, &pos), 1);
    EXPECT_EQ(tiny.steps, 0);

    for (TtCodeRun* r : {&run, &shared, &other, &longer, &tiny, &wide}) {
        TtCodeRunFree(r);
        EXPECT_EQ(r->codeSteps, nullptr);
    }
}
