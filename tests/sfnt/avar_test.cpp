// The avar table: exact bytes, refusals, editing through the typed-array
// accessors, sorting pairs that cross, and round trips with fontTools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

#include "sfnt_test_font.h"

using namespace sfnttest;

namespace {

using Pair = std::pair<int16_t, int16_t>;

// Flattens the table into one list per axis, in table order. An axis without pairs still gets its
// own empty list, so two results compare equal just when the axis count, the pairs and their order
// all agree.
std::vector<std::vector<Pair>> maps_of(const SfntAvarTable* t)
{
    std::vector<std::vector<Pair>> out;
    for (uint64_t i = 0; i < t->axisCount; ++i) {
        out.emplace_back();
        for (uint64_t k = 0; k < t->segmentMaps[i].positionMapCount; ++k)
            out.back().emplace_back(t->segmentMaps[i].axisValueMaps[k].fromCoordinate,
                                    t->segmentMaps[i].axisValueMaps[k].toCoordinate);
    }
    return out;
}

// Writes the table and hands back the bytes as a vector, freeing the writer's buffer itself. On a
// non-zero status it also checks that the writer left a null pointer and length 0, so a refusal
// test needs to look at the status alone.
std::vector<uint8_t> encode(const SfntAvarTable* t, int* status = nullptr)
{
    // Both outputs start with junk. A refusal that left them untouched would fail the two checks
    // below and would pass address 4 to std::free.
    uint8_t* data = reinterpret_cast<uint8_t*>(4);
    uint32_t length = 9;
    const int st = SfntIntExtAvar(t, &data, &length);
    if (status)
        *status = st;
    std::vector<uint8_t> out;
    if (st == 0) {
        out.assign(data, data + length);
    } else {
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(length, 0u);
    }
    std::free(data);
    return out;
}

const char* kAvar = R"PY(
import sys, binascii
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._f_v_a_r import Axis
from fontTools.misc.fixedTools import floatToFixed

def font_with_axes(tags):
    font = TTFont()
    fvar = newTable('fvar')
    for t in tags:
        a = Axis(); a.axisTag = t; a.minValue, a.defaultValue, a.maxValue = 100, 400, 900
        fvar.axes.append(a)
    font['fvar'] = fvar
    return font

cases = [
    (['wght'], [{-1.0: -1.0, 0.0: 0.0, 1.0: 1.0}]),
    (['wght', 'wdth', 'opsz'], [{-1.0: -1.0, -0.5: -0.75, 0.0: 0.0, 0.25: 0.1, 0.5: 0.6, 1.0: 1.0},
                                {}, {-1.0: -1.0, 0.0: 0.0, 0.999: 0.5, 1.0: 1.0}]),
]
if sys.argv[1] == 'make':
    for tags, segs in cases:
        font = font_with_axes(tags)
        avar = newTable('avar')
        avar.segments = {t: s for t, s in zip(tags, segs)}
        print('case', binascii.hexlify(avar.compile(font)).decode())
        for i, s in enumerate(segs):
            print('axis', i)
            for f, to in sorted(s.items()):
                print('pair', floatToFixed(f, 14), floatToFixed(to, 14))
else:
    tags, segs = cases[int(sys.argv[2])]
    font = font_with_axes(tags)
    avar = newTable('avar')
    avar.decompile(open(sys.argv[3], 'rb').read(), font)
    for i, t in enumerate(tags):
        print('axis', i)
        for f, to in sorted(avar.segments[t].items()):
            print('pair', floatToFixed(f, 14), floatToFixed(to, 14))
)PY";

// One case from the script's output. In the output of 'read' there is no hex, so bytes stays empty
// there.
struct Case {
    std::vector<uint8_t> bytes;
    std::vector<std::vector<Pair>> maps;
};

// Reads the output word by word, so line ends do not matter. A 'pair' belongs to the latest 'axis'
// and an 'axis' to the latest 'case'; maps.back() relies on an 'axis' line having come before the
// first 'pair'.
std::vector<Case> parse(const std::string& text)
{
    std::vector<Case> cases;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "case") {
            std::string hex;
            in >> hex;
            cases.emplace_back();
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                cases.back().bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        } else if (word == "axis") {
            // The number is read just to move past it; the order of the lines decides which axis a
            // map belongs to.
            int i;
            in >> i;
            // The output of 'read' begins with 'axis' and has no 'case' line, so the single case
            // is opened here. Without this, back() would be called on an empty vector.
            if (cases.empty())
                cases.emplace_back();
            cases.back().maps.emplace_back();
        } else if (word == "pair") {
            int from, to;
            in >> from >> to;
            cases.back().maps.back().emplace_back(static_cast<int16_t>(from), static_cast<int16_t>(to));
        }
    }
    return cases;
}

}  // namespace

TEST(Avar, ExactBytesAndRefusals)
{
    // Eight bytes with no axes, and the reserved word written as 0.
    const auto empty = Bytes().u16(1).u16(0).u16(0x1234).u16(0).v;
    SfntAvarTable* t = nullptr;
    ASSERT_EQ(SfntExtIntAvar(empty.data(), &t, 8), 0);
    EXPECT_EQ(t->majorVersion, 1);
    EXPECT_EQ(t->axisCount, 0u);
    EXPECT_EQ(encode(t), Bytes().u16(1).u16(0).u16(0).u16(0).v);
    SfntFreeAvar(&t);
    EXPECT_EQ(t, nullptr);

    // An axis with no pairs is written as one zero word.
    const auto noPairs = Bytes().u16(1).u16(0).u16(0).u16(2).u16(0).u16(1).u16(0xC000).u16(0xE000).v;
    ASSERT_EQ(SfntExtIntAvar(noPairs.data(), &t, static_cast<uint32_t>(noPairs.size())), 0);
    // The words are read as signed 2.14 values: 0xC000 is -16384, which is -1.0, and 0xE000 is
    // -8192, which is -0.5.
    EXPECT_EQ(maps_of(t), (std::vector<std::vector<Pair>>{{}, {{-16384, -8192}}}));
    EXPECT_EQ(encode(t), noPairs);

    // Counts above 65535 cannot be written; a count without its array either.
    int st = 0;
    // Just the count changes and the axis still has no pairs behind it, so the writer has to
    // refuse before it reads any. The count goes back to 0 afterwards, so that the next refusal
    // comes from axisCount alone.
    t->segmentMaps[0].positionMapCount = 70000;
    encode(t, &st);
    EXPECT_EQ(st, 7006);
    t->segmentMaps[0].positionMapCount = 0;
    // A shallow copy that shares segmentMaps with t. It must not be freed; t keeps its own
    // axisCount of 2 and is the one released below.
    SfntAvarTable wide = *t;
    wide.axisCount = 65536;
    encode(&wide, &st);
    EXPECT_EQ(st, 7006);
    SfntAvarTable hollow{1, 0, 3, nullptr};
    encode(&hollow, &st);
    EXPECT_EQ(st, 7006);
    EXPECT_EQ(SfntIntExtAvar(nullptr, nullptr, nullptr), 7006);
    SfntFreeAvar(&t);

    // Cut short: 7 bytes; two axes with only the first map; pairs running
    // past the end. Nothing is returned.
    const struct {
        std::vector<uint8_t> bytes;
    } bad[] = {
        {Bytes().u16(1).u16(0).u16(0).u8(0).v},
        {Bytes().u16(1).u16(0).u16(0).u16(2).u16(1).u16(0).u16(0).v},
        {Bytes().u16(1).u16(0).u16(0).u16(1).u16(2).u16(0).u16(0).u16(0x4000).v},
    };
    for (const auto& b : bad) {
        // The pointer starts as junk, so the null check after the call shows that a refusal writes
        // the output. In the third input the count of 2 needs 8 bytes of pairs and 6 follow.
        t = reinterpret_cast<SfntAvarTable*>(8);
        EXPECT_EQ(SfntExtIntAvar(b.bytes.data(), &t, static_cast<uint32_t>(b.bytes.size())), 7006);
        EXPECT_EQ(t, nullptr);
    }
    EXPECT_EQ(SfntExtIntAvar(nullptr, &t, 8), 7006);
}

// A pair comes before another when its from value is smaller and its to value is not larger. Where
// the two coordinates disagree, or the from values are equal, the result is 0. Such a 0 does not
// carry over from pair to pair, which is why the second half sorts random lists.
TEST(Avar, PairOrderAndCrossingPairs)
{
    const SfntAvarValueMap a{0, 0}, b{0x4000, 0x2000}, c{0x4000, 0}, d{0, 0x2000}, e{0, 0x1000};
    EXPECT_EQ(SfntAvarValueMap_compare(&a, &b), -1);
    EXPECT_EQ(SfntAvarValueMap_compare(&b, &a), 1);
    EXPECT_EQ(SfntAvarValueMap_compare(&c, &d), 0);  // crossing
    EXPECT_EQ(SfntAvarValueMap_compare(&d, &e), 0);  // equal from values
    EXPECT_EQ(SfntAvarValueMap_compare(&a, &c), -1);

    // Sorting pairs that cross (no strict order) stays inside the array and
    // keeps every pair; run under the sanitizers in CI.
    std::mt19937 rng(105);
    // The fixed seed gives the same lists in every run. Each has 2 to 201 pairs with coordinates
    // from -16 to 16, so equal from values, crossing pairs and exact duplicates turn up often.
    for (int round = 0; round < 20; ++round) {
        SfntAvarSegmentMap map{0, nullptr};
        const int n = 2 + static_cast<int>(rng() % 200);
        std::vector<Pair> pairs;
        for (int i = 0; i < n; ++i) {
            SfntAvarValueMap v{static_cast<int16_t>(rng() % 33 - 16), static_cast<int16_t>(rng() % 33 - 16)};
            ASSERT_EQ(ste_push_sub(&map, 0, SfntAvarSegmentMap_info, &v), 0);
            pairs.emplace_back(v.fromCoordinate, v.toCoordinate);
        }
        // The sort reports success as 1, while the push reports it as 0.
        EXPECT_EQ(ste_sort_sub(&map, 0, SfntAvarSegmentMap_info, nullptr), 1);
        std::vector<Pair> after;
        for (uint64_t k = 0; k < map.positionMapCount; ++k)
            after.emplace_back(map.axisValueMaps[k].fromCoordinate, map.axisValueMaps[k].toCoordinate);
        // Crossing pairs have no single right order, so both lists are put in plain order first.
        // The comparison then checks that no pair was lost, doubled or changed, duplicates
        // included.
        std::sort(pairs.begin(), pairs.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, pairs);
        // The map itself is on the stack; just the array grown by the pushes is on the heap.
        std::free(map.axisValueMaps);
    }
}

TEST(Avar, EditingThroughTheAccessors)
{
    const auto bytes = Bytes().u16(1).u16(0).u16(0).u16(1).u16(2).u16(0xC000).u16(0xC000).u16(0x4000).u16(0x4000).v;
    SfntAvarTable* t = nullptr;
    ASSERT_EQ(SfntExtIntAvar(bytes.data(), &t, static_cast<uint32_t>(bytes.size())), 0);
    // A second axis, a pair put in and sorted into place, the table copied.
    ASSERT_EQ(ste_push_sub(t, 0, SfntAvarTable_info, nullptr), 0);
    SfntAvarValueMap mid{0x1000, 0x0800};
    ASSERT_EQ(ste_push_sub(&t->segmentMaps[0], 0, SfntAvarSegmentMap_info, &mid), 0);
    EXPECT_EQ(ste_sort_sub(&t->segmentMaps[0], 0, SfntAvarSegmentMap_info, nullptr), 1);
    // The pair 0x1000 was pushed last and has moved between -1.0 and 1.0. The empty second list is
    // the axis pushed with a null element.
    EXPECT_EQ(maps_of(t), (std::vector<std::vector<Pair>>{{{-16384, -16384}, {0x1000, 0x0800}, {0x4000, 0x4000}}, {}}));
    SteArray whole, copy;
    // Wraps t as an array of one table, so that ste_copy can follow its description down to the
    // nested arrays. The copy has its own segmentMaps, and freeing it below leaves t usable for
    // the delete that follows.
    ste_init(1, t, sizeof(SfntAvarTable), SfntAvarTable_info, nullptr, nullptr, &whole);
    ASSERT_EQ(ste_copy(&copy, &whole, STE_WHOLE), 0);
    SfntAvarTable* twin = static_cast<SfntAvarTable*>(copy.data);
    EXPECT_NE(twin->segmentMaps, t->segmentMaps);
    EXPECT_EQ(maps_of(twin), maps_of(t));
    EXPECT_EQ(encode(twin), encode(t));
    SfntFreeAvar(&twin);
    EXPECT_EQ(ste_delete_sub(t, 0, SfntAvarTable_info, 1, 1), 0);
    EXPECT_EQ(encode(t), Bytes().u16(1).u16(0).u16(0).u16(1).u16(3).u16(0xC000).u16(0xC000).u16(0x1000)
                             .u16(0x0800).u16(0x4000).u16(0x4000).v);
    SfntFreeAvar(&t);
}

TEST(Avar, RoundTripsWithFontTools)
{
    const std::string dir = scratch_dir("avar");
    const std::string script = dir + "/avar.py";
    // The range ends at strlen, so the literal's closing zero byte stays out of the script file.
    ASSERT_TRUE(write_file(script, std::vector<uint8_t>(kAvar, kAvar + std::strlen(kAvar))));
    int rc = 0;
    const std::string out = run(std::string(TOV_PYTHON3) + " " + script + " make", &rc);
    ASSERT_EQ(rc, 0) << out;
    const std::vector<Case> cases = parse(out);
    // Must match the number of entries in the script's case list, because k is passed back to
    // 'read' as an index into it.
    ASSERT_EQ(cases.size(), 2u);
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SfntAvarTable* t = nullptr;
        ASSERT_EQ(SfntExtIntAvar(c.bytes.data(), &t, static_cast<uint32_t>(c.bytes.size())), 0);
        EXPECT_EQ(maps_of(t), c.maps) << k;
        EXPECT_EQ(encode(t), c.bytes) << k;
        // An edit: the first axis's middle pair moves; fontTools reads it.
        SfntAvarValueMap& pair = t->segmentMaps[0].axisValueMaps[t->segmentMaps[0].positionMapCount / 2];
        // Only the to value moves, so the pairs stay in the order in which the script sorts them.
        // In the first case index 3 / 2 = 1 goes from (0, 0) to (0, 100); in the second, index 6 /
        // 2 = 3 goes from 1638 to 1738.
        pair.toCoordinate = static_cast<int16_t>(pair.toCoordinate + 100);
        const std::string file = dir + "/edited" + std::to_string(k);
        ASSERT_TRUE(write_file(file, encode(t)));
        const std::string back = run(std::string(TOV_PYTHON3) + " " + script + " read " + std::to_string(k) + " " + file, &rc);
        ASSERT_EQ(rc, 0) << back;
        const std::vector<Case> read = parse(back);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].maps, maps_of(t)) << k;
        SfntFreeAvar(&t);
    }
    remove_dir(dir);
}
