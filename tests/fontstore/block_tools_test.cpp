// Stem statistics, hint-generation records and the II test writers.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "block_raw.h"
#include "util/util.h"

using blocktest::temp_path;

namespace {

// Writes a character whose stem hints of kind `kind` refer to the FORT
// entries in refs.
void write_stems(RwsBlockFile* f, uint32_t number, int kind, std::vector<int16_t> refs)
{
    // One contour of two points is outline enough here; the callers are interested in the hints.
    RwsIiChar* ch = rws_iichar_new(1, 2);
    const int16_t k[2] = {12, 13};
    const float x[2] = {0, 10}, y[2] = {0, 10};
    rws_iichar_set_points(2, k, x, y, &ch->points);
    ch->contours.count = 1;
    // Holds the index of the contour's last point, not a count: two points give 1.
    ch->contours.last[0] = 1;
    ch->fogl = f->fogl;
    // Kinds count from 1 and the lists from 0, so kind 4 lands in list[3].
    RwsHintList& l = ch->hints->list[kind - 1];
    // A hint is three 16-bit words, hence 6 bytes; the extra byte keeps the request above zero
    // when refs is empty.
    l.items = static_cast<int16_t*>(zaqmalloc(6 * refs.size() + 1));
    l.capacity = static_cast<uint16_t>(refs.size());
    for (size_t i = 0; i < refs.size(); ++i) {
        l.items[3 * i] = 0;
        l.items[3 * i + 1] = 1;
        // The third word is the index of the stem's entry. It is stored unchecked, so callers can
        // pass indexes such as -1 or 99 that match no entry.
        l.items[3 * i + 2] = refs[i];
    }
    l.usNumOfInstr = static_cast<uint16_t>(refs.size());
    ASSERT_EQ(rws_block_char_io(3, f, ch, &number), 0);
    rws_iichar_free(&ch);
}

} // namespace

TEST(StemStats, CountsTheMostUsedStemsPerDirection)
{
    std::string path = temp_path("stems.ii");
    std::remove(path.c_str());
    RwsBlockFile* f = nullptr;
    int32_t st;
    rwsiic(2, &f, path.c_str(), kBlockMemorySize, &st);
    ASSERT_EQ(st, 0);
    uint16_t idx;
    // Entry i gets the value 100 + 10 * i, so an expected result can be traced back to its entry.
    // Both directions look up their stems in this one list.
    for (int v = 0; v < 14; ++v)
        rws_fogl_list_find_or_add(static_cast<int16_t>(100 + 10 * v), 0, &f->fogl->list[0], &idx);
    int16_t h[16], v[16];
    // Character 1 has not been written yet, so the statistics must come back as zeros.
    const uint32_t none[] = {1};
    rws_block_stem_stats(f, none, 1, 1.0, h, v);
    EXPECT_EQ(h[0], 0);
    EXPECT_EQ(h[13], 0);
    // Kinds 4 and 9 feed the h array. Entry 2 is counted three times over both characters, while
    // -1 and 99 must not count.
    write_stems(f, 1, 4, {2, 2, -1, 99});
    write_stems(f, 2, 9, {2});
    // Character 50 does not exist and must be passed over without spoiling the result.
    const uint32_t one[] = {1, 2, 50};
    rws_block_stem_stats(f, one, 3, 2.0, h, v);
    EXPECT_EQ(h[0], 1);
    // Entry 2 has the value 120, and the factor 2.0 makes it 240. h[0] is the number of stems
    // found, and their values start at h[1].
    EXPECT_EQ(h[1], 240);
    EXPECT_EQ(h[13], 240);
    EXPECT_EQ(h[14], 0);
    EXPECT_EQ(h[15], 240);
    EXPECT_EQ(v[0], 0);
    // Ties go to the lower index; at most 12 stems.
    std::vector<int16_t> all;
    // References run downwards from 13 to 0, so the rising values expected below cannot come from
    // the order of the hints.
    for (int16_t r = 13; r >= 0; --r)
        all.push_back(r);
    write_stems(f, 3, 5, all);
    // Kinds 5 and 10 feed the v array. Entries 5 and 7 now count twice and the other twelve once.
    write_stems(f, 4, 10, {7, 5});
    const uint32_t both[] = {3, 4};
    rws_block_stem_stats(f, both, 2, 0.5, h, v);
    EXPECT_EQ(v[0], 12);
    EXPECT_EQ(v[13], 75);  // entry 5 (value 150), counted twice like 7, lower index
    EXPECT_EQ(v[14], 75);
    EXPECT_EQ(v[15], 85);
    EXPECT_EQ(v[1], 50);
    // Entries 0 to 11 are kept and 12 and 13 drop out. The last one kept is entry 11, with 210 *
    // 0.5 = 105.
    EXPECT_EQ(v[12], 105);
    rwsiic(6, &f, nullptr, 0, &st);
    std::remove(path.c_str());
}

TEST(HintRecords, MakesTheIiFormAndTablesOfACharacter)
{
    RwsFogl* fogl = nullptr;
    RwsIiChar* ii = nullptr;
    // Null arguments are accepted and reported as success.
    EXPECT_EQ(rws_char_hint_prepare(nullptr, nullptr, nullptr), 0);
    RwsChar* ch = rws_char_new();
    // Two closed squares, the second inside the first; each opens with 12 and ends on its first
    // point again.
    const int16_t k[10] = {12, 13, 13, 13, 13, 12, 13, 13, 13, 13};
    const float x[10] = {0, 0, 100, 100, 0, 20, 20, 80, 80, 20};
    const float y[10] = {0, 100, 100, 0, 0, 20, 80, 80, 20, 20};
    ASSERT_EQ(rws_char_set_points(ch, 10, k, x, y), 0);
    rws_char_set_number_widths(ch, 42, 140, 20);
    ASSERT_EQ(rws_char_hint_prepare(ch, &fogl, &ii), 0);
    ASSERT_NE(fogl, nullptr);
    EXPECT_EQ(fogl->list[0].capacity, 4);
    EXPECT_EQ(fogl->list[0].count, 0);
    ASSERT_NE(ii, nullptr);
    EXPECT_EQ(ii->hints, nullptr);
    EXPECT_EQ(ii->number, 42u);
    EXPECT_EQ(ii->contours.count, 2u);
    // Last points are counted through the whole character, so two contours of five points end at 4
    // and 9.
    EXPECT_EQ(ii->contours.last[0], 4u);
    EXPECT_EQ(ii->contours.last[1], 9u);
    EXPECT_EQ(ii->contours.flags[1], 1); // the inner square is nested once
    EXPECT_EQ(ii->points.count, 10);
    EXPECT_EQ(ii->xmax, 100);
    EXPECT_EQ(ii->advance, 140);
    // Takes the addresses of both pointers so that it can reset them to null.
    rws_char_hint_release(&fogl, &ii);
    EXPECT_EQ(fogl, nullptr);
    EXPECT_EQ(ii, nullptr);
    rws_char_free(&ch);
}

TEST(IiTestWriters, WriteCharactersAndReport)
{
    std::string path = temp_path("writers.ii");
    std::remove(path.c_str());
    // 112 modulo 100 is 12, the kind expected when the character is read back.
    const int16_t k[5] = {112, 13, 13, 13, 13};
    const float x[5] = {10, 10, 60, 60, 10}, y[5] = {0, 50, 50, 0, 0};
    // 3 * 65536 + 65 is 196673; the message prints it both whole and as its two halves, 3 and 65.
    int32_t key = 65536 * 3 + 65, n = 5;
    testing::internal::CaptureStdout();
    ASSERT_EQ(testwriteiic(path.c_str(), &key, &n, k, x, y, nullptr, nullptr), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("testwriteiic: writing char 196673 (3;65) into"), std::string::npos);
    RwsFont* font = rws_font_new(0);
    ASSERT_EQ(rws_open(font, path.c_str(), nullptr, RWS_OPEN_READ), 0);
    RwsChar* ch = rws_char_new();
    ASSERT_EQ(rwbs_read(font, ch, key, 0), 0);
    EXPECT_EQ(ch->lsb, 10);      // left side bearing = x minimum
    EXPECT_EQ(rws_char_rsb(ch), 0);
    EXPECT_EQ(ch->types[0], 12); // types taken modulo 100
    rws_close(font);
    // The squares writer stops adding squares near 990 points.
    std::vector<float> cx(40), cy(40);
    // Forty positions ask for more points than the writer accepts, so the count read back shows
    // where it stops.
    for (int i = 0; i < 40; ++i) {
        cx[static_cast<size_t>(i)] = 2000.0f * static_cast<float>(i);
        cy[static_cast<size_t>(i)] = 1000;
    }
    std::string neu = temp_path("squares.ii");
    std::remove(neu.c_str());
    testing::internal::CaptureStdout();
    ASSERT_EQ(testwriteiineu_squares(neu.c_str(), 7, 40, cx.data(), cy.data()), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(rws_open(font, neu.c_str(), nullptr, RWS_OPEN_READ), 0);
    ASSERT_EQ(rwbs_read(font, ch, 7, 0), 0);
    EXPECT_EQ(ch->npoints, 990);
    rws_close(font);
    // An error goes to standard output and to the error stream.
    std::string err = temp_path("errors.txt");
    std::FILE* e = std::fopen(err.c_str(), "w+");
    testing::internal::CaptureStdout();
    EXPECT_NE(testwriteiineu1("", 1, 5, k, x, y, nullptr, nullptr, 15000, 1, e), 0);
    out = testing::internal::GetCapturedStdout();
    // Must be closed before the file is loaded, or the message might still sit in the stream's
    // buffer.
    std::fclose(e);
    EXPECT_NE(out.find("<testwriteiicx> cannot open output ii file"), std::string::npos);
    std::vector<uint8_t> logged = blocktest::load(err);
    EXPECT_EQ(std::string(logged.begin(), logged.end()), "<testwriteiicx> cannot open output ii file \n");
    rws_char_free(&ch);
    rws_font_free(&font);
    std::remove(path.c_str());
    std::remove(neu.c_str());
    std::remove(err.c_str());
}
