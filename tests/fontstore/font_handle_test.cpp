// The font handle: seven formats, access modes and defaults, header values,
// reading with array growth, writing, numbers, obsolete characters and
// character sets, and agreement with the sequential layer.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "block_raw.h"

using blocktest::temp_path;

namespace {

// Drives fonts through one handle type over temporary files and checks return codes, header values
// and character data. A test usually opens a path in a create mode, fills a record with set_square
// and a number, writes it, and reads it into a second record so that nothing left in the first can
// hide a loss. Saving is a separate step before closing, because rws_close drops unsaved changes.
// Handle and Char free their objects when a scope ends, also when an ASSERT returns early. Units
// and the message sink are shared by the whole process, so the tests that change them put them
// back.
struct Handle {
    RwsFont* f = rws_font_new(0);
    ~Handle() { rws_font_free(&f); }
};

struct Char {
    RwsChar* c = rws_char_new();
    ~Char() { rws_char_free(&c); }
};

// The -1 defaults make a value that the query did not fill stand out in a comparison.
struct Metrics {
    int32_t cap = -1, body = -1, xh = -1, base = -1;
};

Metrics metrics(RwsFont* f)
{
    // Each pointer set in the items asks for one value, and the 0 passed to rws_font_info_items
    // means read; 1 means set.
    Metrics m;
    RwsFontItems it;
    it.CapHeight = &m.cap;
    it.BodySize = &m.body;
    it.xHeight = &m.xh;
    it.BaseDistance = &m.base;
    rws_font_info_items(f, 0, it);
    return m;
}

// A square of side s at (x0, y0), closed, as points of a record.
void set_square(RwsChar* ch, float x0, float y0, float s)
{
    // Kind 12 begins a contour. The fifth point repeats the first, so the square is closed and
    // counts five points.
    const int16_t k[5] = {12, 13, 13, 13, 13};
    const float x[5] = {x0, x0, x0 + s, x0 + s, x0};
    const float y[5] = {y0, y0 + s, y0 + s, y0, y0};
    ASSERT_EQ(rws_char_set_points(ch, 5, k, x, y), 0);
}

} // namespace

TEST(FontHandle, OpensAllSevenFormatsByExtensionWithTheirDefaults)
{
    struct Case {
        const char* ext;
        int format, cap, body, xh, base;
    };
    // The block formats ib, ii and iq differ from be, vdx and qq in the default xHeight alone,
    // 7000 against 7500. The sc case has its own small values.
    const Case cases[] = {{"be", 2, 10000, 15000, 7500, 3750}, {"vdx", 1, 10000, 15000, 7500, 3750},
                          {"qq", 4, 10000, 15000, 7500, 3750}, {"sc", 5, 32, 48, 24, 12},
                          {"ib", 2, 10000, 15000, 7000, 3750}, {"ii", 1, 10000, 15000, 7000, 3750},
                          {"iq", 4, 10000, 15000, 7000, 3750}};
    for (const Case& c : cases) {
        std::string path = temp_path(std::string("seven.") + c.ext);
        std::remove(path.c_str());
        Handle h;
        // Neither plain mode creates a missing file, and the failed attempts must leave the handle
        // closed so that it can be used for the next open.
        EXPECT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE), 2) << c.ext;
        EXPECT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_READ), 2) << c.ext;
        EXPECT_FALSE(rws_font_is_open(h.f));
        ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0) << c.ext;
        // A handle that is already open is refused, even for the same path.
        EXPECT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE), RWS_FONT_BAD_ARGUMENT);
        EXPECT_EQ(rws_font_outline_format(h.f), c.format);
        Metrics m = metrics(h.f);
        EXPECT_EQ(m.cap, c.cap) << c.ext;
        EXPECT_EQ(m.body, c.body) << c.ext;
        EXPECT_EQ(m.xh, c.xh) << c.ext;
        EXPECT_EQ(m.base, c.base) << c.ext;
        if (c.format == 5) {
            // The seven items are gathered in one array so that a single comparison covers them.
            int32_t v[7];
            RwsFontItems it;
            it.xPixelSize = &v[0];
            it.yPixelSize = &v[1];
            it.xResolution = &v[2];
            it.yResolution = &v[3];
            it.ScanDirection = &v[4];
            it.CellWidth = &v[5];
            it.CellHeight = &v[6];
            rws_font_info_items(h.f, 0, it);
            EXPECT_EQ(std::vector<int32_t>(v, v + 7), (std::vector<int32_t>{353, 353, 48, 48, 21, 48, 48}));
        }
        // A character written, the font saved, closed and opened read only.
        Char ch;
        // The record takes over the font's format and its body size as the advance, so a vdx
        // record starts with 15000.
        rws_char_init_for_font(h.f, ch.c, 65);
        EXPECT_EQ(rws_char_outline_format(ch.c), c.format);
        EXPECT_EQ(ch.c->advance, c.body);
        // Format 5 is left out of the outline steps here and below, since set_square supplies
        // outline points.
        if (c.format != 5) {
            set_square(ch.c, 10, 20, 30);
            ASSERT_EQ(rwbs_write(h.f, ch.c), 0) << c.ext;
        }
        ASSERT_EQ(rwbs_save(h.f), 0);
        ASSERT_EQ(rws_close(h.f), 0);
        ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_READ), 0);
        if (c.format != 5) {
            Char back;
            ASSERT_EQ(rwbs_read(h.f, back.c, 65, 0), 0) << c.ext;
            EXPECT_EQ(back.c->npoints, 5);
            EXPECT_EQ(back.c->number, 65);
            EXPECT_EQ(rws_char_outline_format(back.c), c.format);
            // The second point is the upper left corner: 20 + 30 = 50.
            EXPECT_EQ(back.c->y[1], 50);
            // The read-only refusal is checked for the formats whose extension begins with i.
            if (c.ext[0] == 'i') {
                EXPECT_EQ(rwbs_write(h.f, back.c), RWS_READ_ONLY);
            }
        }
        rws_close(h.f);
        // Read only, creating a missing file: the new font is open for writing.
        std::remove(path.c_str());
        ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_READ_CREATE), 0) << c.ext;
        if (c.format != 5) {
            Char ch2;
            rws_char_init_for_font(h.f, ch2.c, 66);
            set_square(ch2.c, 0, 0, 10);
            EXPECT_EQ(rwbs_write(h.f, ch2.c), 0) << c.ext;
        }
        rws_close(h.f);
        std::remove(path.c_str());
    }
}

TEST(FontHandle, FormatTagsComeFromTheLastPathComponent)
{
    struct Case {
        const char* path;
        const char* tag;
    };
    // The letter case is kept, so Vdx gives Vx. A missing or empty extension gives be, a dot in a
    // directory name does not count, and a single letter is padded with a blank to two.
    for (Case c : {Case{"x/font.VX", "VX"}, Case{"x/font.Vdx", "Vx"}, Case{"font", "be"},
                   Case{"font.", "be"}, Case{"a.b/font", "be"}, Case{"dir.ii/name.iq", "iq"},
                   Case{"f.q", "q "}}) {
        RwsFont f;
        rws_font_init(&f, 0);
        // The path is borrowed from a literal and set back to null at the end of the round, so the
        // font does not keep a string it did not allocate.
        f.path = const_cast<char*>(c.path);
        rws_format_from_extension(&f);
        EXPECT_STREQ(f.fmt, c.tag) << c.path;
        f.path = nullptr;
    }
    std::string dir = temp_path("with.dot");
    std::filesystem::create_directories(dir);
    // The same rule through a real open: the dot in the directory is passed over and the file
    // becomes a be font, while the extension xx is refused.
    Handle h;
    ASSERT_EQ(rws_open(h.f, (dir + "/font").c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
    EXPECT_TRUE(rws_font_is_be(h.f));
    rws_close(h.f);
    EXPECT_EQ(rws_open(h.f, (dir + "/font.xx").c_str(), nullptr, RWS_OPEN_WRITE_CREATE),
              RWS_FONT_UNKNOWN_FORMAT);
    std::filesystem::remove_all(dir);
}

TEST(FontHandle, UnitsSkipTakenAndReservedSlotsAndFailedOpensFreeThem)
{
    // The table is shared by the process, so it starts from a known state here and is reset again
    // before the test goes on to real opens.
    seq_unit_table_reset();
    seq_unit_slot(99)->block = true;
    seq_unit_slot(98)->block = true;
    // Zero asks for any unit and the search runs downwards: 99 and 98 are taken, so 97 is next. A
    // given number is returned if it can be used; 100, -1 and the taken 99 give 0.
    EXPECT_EQ(rws_unit_alloc(0), 97);
    EXPECT_EQ(rws_unit_alloc(100), 0);
    EXPECT_EQ(rws_unit_alloc(-1), 0);
    EXPECT_EQ(rws_unit_alloc(99), 0);
    EXPECT_EQ(rws_unit_alloc(91), 91);
    // Reserved units are left unmarked on purpose. The 0 that follows shows that the search does
    // not fall back on them.
    for (int u = 97; u >= 1; --u)
        if (!seq_unit_reserved(u))
            seq_unit_slot(u)->block = true;
    EXPECT_EQ(rws_unit_alloc(0), 0);
    Handle h;
    EXPECT_EQ(rws_open(h.f, temp_path("nounit.ii").c_str(), nullptr, RWS_OPEN_WRITE_CREATE),
              RWS_FONT_NO_UNIT);
    seq_unit_table_reset();
    // A failed open leaves its unit free.
    std::string bad = temp_path("bad.ii");
    // Four bytes are too few for a font, so the open fails after the path was found. Unit 99 is
    // the first choice after the reset, which is why it is the one to check.
    ASSERT_TRUE(blocktest::save(bad, {'I', 'I', 1, 1}));
    Handle g;
    EXPECT_NE(rws_open(g.f, bad.c_str(), nullptr, RWS_OPEN_WRITE), 0);
    EXPECT_TRUE(seq_unit_is_free(99));
    std::remove(bad.c_str());
}

TEST(FontHandle, ReadingALargeCharacterGrowsTheArraysInOnePass)
{
    for (const char* ext : {"ib", "vdx"}) {
        std::string path = temp_path(std::string("large.") + ext);
        std::remove(path.c_str());
        Handle h;
        ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
        Char big;
        const int n = 35000;
        std::vector<int16_t> k(n, 14);
        std::vector<float> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            // Points run along rows of 1000, so the last one, 34999, lies at x = 999, y = 34.
            x[static_cast<size_t>(i)] = static_cast<float>(i % 1000);
            y[static_cast<size_t>(i)] = static_cast<float>(i / 1000);
        }
        // The contours start at 0 and 20000 and hold 20000 and 15000 points, both under the limit.
        k[0] = 12;
        k[20000] = 12; // two contours: one may hold 32767 points
        ASSERT_EQ(rws_char_set_points(big.c, n, k.data(), x.data(), y.data()), 0);
        rws_char_set_number_widths(big.c, 7, 1200, 0);
        ASSERT_EQ(rwbs_write(h.f, big.c), 0) << ext;
        // A new record has not grown yet, so this single read call must enlarge the arrays for
        // 35000 points itself. Reading into big would prove nothing, as its arrays are already
        // large enough.
        Char fresh;
        ASSERT_EQ(rwbs_read(h.f, fresh.c, 7, 0), 0) << ext;
        EXPECT_EQ(fresh.c->npoints, n);
        EXPECT_EQ(fresh.c->points_cap, 60000);
        EXPECT_EQ(fresh.c->contours_len, 12008);
        EXPECT_EQ(rws_char_contour_count(fresh.c), 2);
        EXPECT_EQ(fresh.c->x[34999], 999);
        rws_close(h.f);
        std::remove(path.c_str());
    }
}

TEST(FontHandle, WritingKeepsTheRecordsUnroundedMetricsAndWalksInOrder)
{
    for (const char* ext : {"ii", "be"}) {
        std::string path = temp_path(std::string("walk.") + ext);
        std::remove(path.c_str());
        Handle h;
        ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
        Char ch;
        // The square runs from x = -50 to 50, so its left edge is not yet at zero.
        set_square(ch.c, -50, 0, 100);
        rws_char_set_number_widths(ch.c, 300, 500.5, 20.4);
        ASSERT_EQ(rwbs_write(h.f, ch.c), 0);
        // Writing shifts the points in the record by 50, so the left edge is 0 and x[2] is 100.
        // The advance and lsb stay unrounded in the record, while the file gets 501 and 20.
        EXPECT_EQ(ch.c->advance, 500.5);
        EXPECT_EQ(ch.c->lsb, 20.4);
        EXPECT_EQ(rws_char_xmin(ch.c), 0);
        EXPECT_EQ(ch.c->x[2], 100);
        // A second write must not shift the points again, as the left edge is already at zero.
        ASSERT_EQ(rwbs_write(h.f, ch.c), 0);
        EXPECT_EQ(ch.c->x[2], 100);
        Char back;
        ASSERT_EQ(rwbs_read(h.f, back.c, 300, 0), 0);
        EXPECT_EQ(back.c->advance, 501);
        EXPECT_EQ(back.c->lsb, 20);
        // More characters in shuffled order; "next" walks them ascending.
        std::vector<int> numbers = {70, 3, 1000, 45, 9, 65534};
        for (int n : numbers) {
            rws_char_set_number(ch.c, n);
            ASSERT_EQ(rwbs_write(h.f, ch.c), 0);
        }
        // Character 300 was written before the loop, so the walk must meet it between 70 and 1000.
        numbers.push_back(300);
        std::sort(numbers.begin(), numbers.end());
        std::vector<int> walked;
        // With the last argument 1 the read looks for the next character above n, so -1 starts at
        // the lowest. Each result is the start of the next step, and the walk ends at the first
        // nonzero return.
        for (int n = -1; rwbs_read(h.f, back.c, n, 1) == 0; n = back.c->number)
            walked.push_back(back.c->number);
        EXPECT_EQ(walked, numbers) << ext;
        EXPECT_EQ(rws_char_status(back.c), RWS_NO_FURTHER);
        // The read that finds nothing also clears the record, so old points and the old number
        // cannot be taken for a result.
        EXPECT_EQ(back.c->npoints, 0);
        EXPECT_EQ(back.c->number, -1);
        // An exact read of a number that is not there gives the same code as the end of a walk.
        EXPECT_EQ(rwbs_read(h.f, back.c, 4, 0), RWS_NO_FURTHER);
        rws_close(h.f);
        std::remove(path.c_str());
    }
}

TEST(FontHandle, NumberIndexAndDeletion)
{
    std::string path = temp_path("index.ib");
    std::remove(path.c_str());
    Handle h;
    ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
    Char ch;
    set_square(ch.c, 0, 0, 10);
    for (int n : {5, 40000, 12}) {
        rws_char_set_number(ch.c, n);
        ASSERT_EQ(rwbs_write(h.f, ch.c), 0);
    }
    EXPECT_EQ(rws_font_has_char(h.f, 40000), 1);
    // The index counts from 0 in the order of writing here, not by number: 5 is at 0, 40000 at 1
    // and 12 at 2. Index 3 is past the end and gives -1, as does looking up number 0.
    EXPECT_EQ(rws_font_index_of_charnum(h.f, 40000), 1);
    EXPECT_EQ(rws_zaqnum_by_index(h.f, 1), 40000);
    EXPECT_EQ(rws_zaqnum_by_index(h.f, 3), -1);
    EXPECT_EQ(rws_font_index_of_charnum(h.f, 0), -1);
    ASSERT_EQ(rws_delete_char(h.f, 40000), 0);
    EXPECT_EQ(rws_font_has_char(h.f, 40000), 0);
    EXPECT_EQ(rws_delete_char(h.f, 40000), BLK_NOT_FOUND);
    // Writing after a deletion checks that the directory is still usable and that the new number
    // can be found.
    rws_char_set_number(ch.c, 77);
    ASSERT_EQ(rwbs_write(h.f, ch.c), 0);
    EXPECT_EQ(rws_font_has_char(h.f, 77), 1);
    int32_t* list = nullptr;
    int count = 0;
    ASSERT_EQ(rws_font_charnum_list(h.f, 1, &list, &count), 0);
    EXPECT_EQ(std::vector<int32_t>(list, list + count), (std::vector<int32_t>{5, 12, 77}));
    // The list belongs to the caller, who releases it with free.
    std::free(list);
    // The sequential directory stores 40000 as 40001.
    std::string seq = temp_path("index.vdx");
    std::remove(seq.c_str());
    Handle s;
    ASSERT_EQ(rws_open(s.f, seq.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
    rws_char_set_number(ch.c, 40000);
    ASSERT_EQ(rwbs_write(s.f, ch.c), 0);
    int k = rws_font_index_of_charnum(s.f, 40000);
    ASSERT_GE(k, 0);
    SeqHeaderInfo info;
    ASSERT_EQ(seq_header_parse(s.f->hdr, s.f->hdr_size, &info), 0);
    // Three words come before the entries and each entry takes three, so this is the first word of
    // entry k. The cast is needed because 40001 does not fit a signed 16-bit word.
    EXPECT_EQ(static_cast<uint16_t>(s.f->hdr[info.dir + 3 + 3 * k]), 40001);
    EXPECT_EQ(rws_zaqnum_by_index(s.f, k), 40000);
    rws_close(s.f);
    rws_close(h.f);
    std::remove(path.c_str());
    std::remove(seq.c_str());
}

TEST(FontHandle, FreeNumbersAndValidity)
{
    // The flag admits 65535, which is otherwise refused, but it does not admit 0.
    EXPECT_EQ(rws_charnum_valid(65535, 0), 0);
    EXPECT_EQ(rws_charnum_valid(65535, 1), 1);
    EXPECT_EQ(rws_charnum_valid(0, 1), 0);
    struct Case {
        std::vector<int32_t> used;
        int wish, flags, want;
    };
    std::vector<int32_t> all;
    for (int i = 1; i <= 65534; ++i)
        all.push_back(i);
    // A wish of -1 means none, and the answer is then one above the largest number in use, not the
    // gap: {1, 2, 3, 5} gives 6. With 65534 in use nothing is left. A free wish is granted, as
    // 70000 is; a taken one moves on, to 6 for the unsorted {5, 3, 4} and, with flags 3, to 65537
    // or above.
    const std::vector<Case> cases = {
        {{1, 2, 3, 5}, -1, 0, 6},
        {all, -1, 0, -1},
        {{10, 11, 12}, 11, 3, 65537},
        {{65537, 65538}, 65537, 3, 65539},
        {{}, -1, 0, 1},
        {{5, 3, 4}, 4, 1, 6},
        {{65537, 65538}, 70000, 3, 70000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rws_charnum_find_free(c.used.data(), static_cast<int>(c.used.size()), c.wish, c.flags), c.want);
}

TEST(FontHandle, ObsoleteCharactersAndCharacterSets)
{
    std::string path = temp_path("charset.be");
    std::remove(path.c_str());
    const int32_t wanted[] = {3, 5, 9, 70000};
    int added = -1, invalid = -1, failed = -1;
    // The file does not exist yet, so this call creates it. Of the four numbers 3, 5 and 9 are
    // added, and 70000 is counted as invalid instead of stopping the run.
    ASSERT_EQ(rwsfont_charset_adjust(path.c_str(), 1000, 600, wanted, 4, nullptr, &added, &invalid, &failed), 0);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(failed, 0);
    Handle h;
    ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE), 0);
    Metrics m = metrics(h.f);
    EXPECT_EQ(m.body, 1000);
    // The defaults are scaled by 1000 / 15000 and the fraction is cut off: 10000 becomes 666.67
    // and then 666. rws_font_copy_header rounds the same value to 667.
    EXPECT_EQ(m.cap, 666);
    EXPECT_EQ(m.xh, 500);
    EXPECT_EQ(m.base, 250);
    // The first three numbers are in the font already; with nothing to add the return value is -1.
    EXPECT_EQ(rws_charset_fill(h.f, 1000, 600, wanted, 3, nullptr, &added, nullptr, nullptr), -1);
    EXPECT_EQ(rws_font_count_missing(h.f, wanted, 4), 1);
    const int32_t keep[] = {5};
    std::string out;
    // The lambda captures nothing, as it must convert to a plain function pointer, so the string
    // travels through the context argument.
    rwb_set_message_sink(
        [](void* c, const char* text) { *static_cast<std::string*>(c) += std::string(text) + "\n"; },
        &out);
    ASSERT_EQ(rws_delete_obsolete(h.f, keep, 1), 0);
    EXPECT_NE(out.find("character 3 removed from font file"), std::string::npos) << out;
    EXPECT_NE(out.find("character 9 removed"), std::string::npos) << out;
    EXPECT_EQ(rws_font_char_count(h.f), 1);
    // An empty list keeps nothing, so the last character goes too. A null list with a count of 2
    // is a bad argument.
    ASSERT_EQ(rws_delete_obsolete(h.f, nullptr, 0), 0);
    // The sink points to a local string and must be taken out before that string is gone.
    rwb_set_message_sink(nullptr, nullptr);
    EXPECT_EQ(rws_font_char_count(h.f), 0);
    EXPECT_EQ(rws_delete_obsolete(h.f, nullptr, 2), RWS_FONT_BAD_ARGUMENT);
    rws_close(h.f); // closing does not save: the file keeps its characters
    // The file still has 3, 5 and 9, so 70000 alone is missing; had the deletions been saved, the
    // count would be 4.
    EXPECT_EQ(rws_count_missing_chars(path.c_str(), wanted, 4), 1);
    std::remove(path.c_str());
}

TEST(FontHandle, HeaderValuesOfSequentialAndBlockFonts)
{
    // A handle that was never opened still answers, with default values.
    Handle none;
    int32_t type = 0, point = 0, cap = 0;
    RwsFontItems it;
    it.FontType = &type;
    it.PointSize = &point;
    it.CapHeight = &cap;
    rws_font_info_items(none.f, 0, it);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(point, 12);
    EXPECT_EQ(cap, 10000);
    for (const char* ext : {"be", "ii"}) {
        std::string path = temp_path(std::string("header.") + ext);
        std::remove(path.c_str());
        Handle h;
        ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
        double angle = 12.46;
        int32_t stroke = 180;
        // Names are cut to 80 characters, and the buffer needs one more for the terminator.
        char name[81];
        std::string long_name(100, 'n');
        long_name[0] = 'A';
        RwsFontItems set;
        set.ItalicAngle = &angle;
        set.StrokeWidth = &stroke;
        set.FontName = const_cast<char*>(long_name.c_str());
        rws_font_info_items(h.f, 1, set);
        double got = 0;
        int32_t stroke_back = 0;
        RwsFontItems get;
        get.ItalicAngle = &got;
        get.FontName = name;
        get.StrokeWidth = &stroke_back;
        rws_font_info_items(h.f, 0, get);
        // Angles are kept to one decimal, so 12.46 reads back as 12.5. Below, -12.45 becomes
        // -12.5, rounded away from zero.
        EXPECT_EQ(got, 12.5);
        EXPECT_EQ(std::string(name), long_name.substr(0, 80)) << ext;
        EXPECT_EQ(stroke_back, 180) << ext;
        // The items still point to angle, so changing the variable is enough for the next call.
        // The short name must replace the long one without leaving its tail behind.
        angle = -12.45;
        char short_name[] = "abc";
        set.FontName = short_name;
        rws_font_info_items(h.f, 1, set);
        rws_font_info_items(h.f, 0, get);
        EXPECT_EQ(got, -12.5);
        EXPECT_STREQ(name, "abc");
        // The values survive a save and a new open.
        ASSERT_EQ(rwbs_save(h.f), 0);
        rws_close(h.f);
        ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_READ), 0);
        rws_font_info_items(h.f, 0, get);
        EXPECT_STREQ(name, "abc");
        EXPECT_EQ(stroke_back, 180) << ext;
        rws_close(h.f);
        std::remove(path.c_str());
    }
}

TEST(FontHandle, CopyHeaderScalesMetricsAndReferenceTables)
{
    std::string pa = temp_path("copy_a.ii"), pb = temp_path("copy_b.ii");
    std::remove(pa.c_str());
    std::remove(pb.c_str());
    Handle a, b;
    ASSERT_EQ(rws_open(a.f, pa.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
    ASSERT_EQ(rws_open(b.f, pb.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
    uint16_t idx;
    rws_fogl_list_find_or_add(7, -7, &a.f->block->fogl->list[0], &idx);
    // Set apart from the ii default of 7000, so that the copy can be told from a value that b
    // already had.
    int32_t xh = 7500;
    RwsFontItems it;
    it.xHeight = &xh;
    rws_font_info_items(a.f, 1, it);
    // The new body size is half the old 15000, so lengths are halved: 10000 to 5000 and 7500 to
    // 3750.
    ASSERT_EQ(rws_font_copy_header(b.f, a.f, 7500, 0), 0);
    Metrics m = metrics(b.f);
    EXPECT_EQ(m.body, 7500);
    EXPECT_EQ(m.cap, 5000);
    EXPECT_EQ(m.xh, 3750);
    const RwsFoglList& fort = b.f->block->fogl->list[0];
    ASSERT_EQ(fort.count, 1);
    // Table values and tolerances are scaled as well, with halves rounded away from zero: 3.5
    // becomes 4 and -3.5 becomes -4.
    EXPECT_EQ(fort.values[0], 4);
    EXPECT_EQ(fort.tolerances[0], -4);
    Handle none;
    // A source that is not open supplies defaults, scaled to 1000. The xHeight of 500 comes from
    // 7500; the ii default of 7000 would give 467.
    ASSERT_EQ(rws_font_copy_header(b.f, none.f, 1000, 0), 0);
    m = metrics(b.f);
    EXPECT_EQ(m.cap, 667);
    EXPECT_EQ(m.xh, 500);
    rws_close(a.f);
    rws_close(b.f);
    std::remove(pa.c_str());
    std::remove(pb.c_str());
}

TEST(FontHandle, HintCodeSurvivesReadAndWriteInBothVersions)
{
    for (uint16_t version : {259, 258}) {
        blocktest::Font font;
        font.version = version;
        font.fort = {{80, 0}};
        blocktest::Record r = blocktest::square_record(66);
        // Two blocks, each a type word, a length word and a body: 3 body words after type 4, one
        // after type 1. From version 259 the length includes the 4 bytes of the first two words,
        // giving 10 and 6; in 258 it counts the body alone, giving 6 and 2.
        r.hint_words = {4, static_cast<uint16_t>(version >= 259 ? 10 : 6), 0, 2, 0,
                        1, static_cast<uint16_t>(version >= 259 ? 6 : 2), 3};
        font.records = {r};
        std::string path = temp_path("hints.ii");
        ASSERT_TRUE(blocktest::save(path, font.bytes()));
        Handle h;
        ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE), 0);
        Char ch;
        ASSERT_EQ(rwbs_read(h.f, ch.c, 66, 0), 0);
        ASSERT_NE(ch.c->instr, nullptr);
        // Memory form: both block lengths count their 4 bytes.
        const auto* w = reinterpret_cast<const uint16_t*>(ch.c->instr) + 2;
        EXPECT_EQ(ch.c->instr->length, 4u + 16u);
        EXPECT_EQ(w[1], 10);
        EXPECT_EQ(w[6], 6);
        // Renumbering the record copies the character, so its hints go through the write path as
        // well.
        rws_char_set_number(ch.c, 67);
        ASSERT_EQ(rwbs_write(h.f, ch.c), 0);
        RwsIiChar* ii = rws_iichar_new(1, 1);
        uint32_t num = 67;
        // Reads below the handle, from the block itself, to see the hints as separate lists. Type
        // 4 lands in list[3] and type 1 in list[0], whose single item is the last word, 3.
        ASSERT_EQ(rws_block_char_io(1, h.f->block, ii, &num), 0);
        EXPECT_EQ(ii->hints->list[3].usNumOfInstr, 1);
        EXPECT_EQ(ii->hints->list[0].usNumOfInstr, 1);
        EXPECT_EQ(ii->hints->list[0].items[0], 3);
        rws_iichar_free(&ii);
        rws_close(h.f);
        std::remove(path.c_str());
    }
}

TEST(FontHandle, AgreesWithTheSequentialLayer)
{
    std::string path = temp_path("agree.vdx");
    std::remove(path.c_str());
    {
        Handle h;
        ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
        Char ch;
        set_square(ch.c, 0, -100, 250);
        rws_char_set_number_widths(ch.c, 97, 300, 25);
        ASSERT_EQ(rwbs_write(h.f, ch.c), 0);
        // The save is needed because the inner scope only frees the handle, and the direct calls
        // below load the file from disk.
        ASSERT_EQ(rwbs_save(h.f), 0);
    }
    // Read directly.
    std::vector<int16_t> image(300000), data(300000), khead(100), types(100);
    std::vector<float> x(100), y(100);
    float head[100] = {};
    int32_t unit = 40, fn = 1, size = 300000, st = -1;
    char kind = 's';
    // Arguments are passed by address, and the integers at the end are string lengths: here the
    // path, and below 4, 1 and 2 for "read", the kind and "vx".
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st, static_cast<int32_t>(path.size()));
    ASSERT_EQ(st, 0);
    int32_t num = 97, kc = 100, dc = 300000, pc = 100;
    rwbvdx("read", &unit, &num, &kind, "vx", image.data(), &size, head, khead.data(), &kc,
           data.data(), &dc, types.data(), x.data(), y.data(), &pc, &st, 4, 1, 2);
    ASSERT_EQ(st, 0);
    // head[7] is the number of points and head[8] the advance; y[1] is the top edge, -100 + 250 =
    // 150.
    EXPECT_EQ(head[7], 5);
    EXPECT_EQ(head[8], 300);
    EXPECT_EQ(y[1], 150);
    // Written directly, read through the handle.
    head[3] = 98;
    x[2] = 260;
    x[3] = 260;
    head[13] = 260;
    head[10] = 260;
    num = 98;
    rwbvdx("write", &unit, &num, &kind, "vx", image.data(), &size, head, khead.data(), &kc,
           data.data(), &dc, types.data(), x.data(), y.data(), &pc, &st, 5, 1, 2);
    ASSERT_EQ(st, 0);
    // Functions 3 and 5 come before the open, since character 98 has to be in the file for the
    // handle to find it.
    fn = 3;
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st, static_cast<int32_t>(path.size()));
    fn = 5;
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st, static_cast<int32_t>(path.size()));
    Handle h;
    ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_READ), 0);
    Char back;
    ASSERT_EQ(rwbs_read(h.f, back.c, 98, 0), 0);
    EXPECT_EQ(back.c->x[2], 260);
    EXPECT_EQ(back.c->advance, 300);
    // The top side bearing is what remains of the body above the outline: 15000 - 150 - 3750 =
    // 11100.
    EXPECT_EQ(back.c->tsb, 15000 - 150 - 3750);
    rws_close(h.f);
    std::remove(path.c_str());
}

TEST(FontHandle, FormatIdScanTypeAndRemoval)
{
    std::string path = temp_path("misc.sc");
    std::remove(path.c_str());
    Handle h;
    ASSERT_EQ(rws_open(h.f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
    EXPECT_EQ(rws_font_scan_type(h.f), 21);
    // A zero in this header word is read as the default, so the answer stays 21.
    h.f->hdr[72] = 0;
    EXPECT_EQ(rws_font_scan_type(h.f), 21);
    char tag[3] = "zz", got[3];
    RwsFontItems it;
    it.FormatId = tag;
    // Mode 1 leaves the format tag alone, so sc is still there; mode 2 is needed to change it to
    // zz.
    rws_font_info_items(h.f, 1, it);
    it.FormatId = got;
    rws_font_info_items(h.f, 0, it);
    EXPECT_STREQ(got, "sc");
    it.FormatId = tag;
    rws_font_info_items(h.f, 2, it);
    it.FormatId = got;
    rws_font_info_items(h.f, 0, it);
    EXPECT_STREQ(got, "zz");
    rws_close(h.f);
    std::string be = temp_path("misc.be");
    ASSERT_EQ(rws_open(h.f, be.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
    EXPECT_EQ(rws_font_scan_type(h.f), 0);
    rws_close(h.f);
    // A lock file is put beside the font by hand, and one call must remove both. An empty load
    // stands for a file that is gone.
    ASSERT_TRUE(blocktest::save(be + "_LOCK", {1}));
    EXPECT_EQ(rwbs_unlock_and_remove(be.c_str()), 0);
    EXPECT_TRUE(blocktest::load(be).empty());
    EXPECT_TRUE(blocktest::load(be + "_LOCK").empty());
    // This font has no lock file, which is not an error.
    EXPECT_EQ(rwbs_unlock_and_remove(path.c_str()), 0);
    EXPECT_EQ(rwbs_unlock_and_remove(nullptr), RWS_FONT_BAD_ARGUMENT);
}
