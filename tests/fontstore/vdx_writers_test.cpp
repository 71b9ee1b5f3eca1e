/*
 * Exercises the font store's writers by round trip: fonts go to temporary files and read_font
 * reads them back record by record, so labels, coordinates and side bearings can be compared with
 * what went in. The tests that open fonts share the store's table of numbered units and reset it
 * first, so units left over from another test cannot disturb them. Failing input is checked as
 * well: too many points, and folders that do not exist.
 */
#include "fontstore/fontstore.h"
#include "util/util.h"
#include "seq_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

using seqtest::temp_path;

namespace {

struct Glyph {
    std::vector<int16_t> t;
    std::vector<float> x, y;
    float lsb, rsb;
};

// Reads every character of a "vx" font the way the skeleton reader does: a
// "next" loop from -1 with capacities of 1000 points and 1000 header words.
std::map<int, Glyph> read_font(const std::string& path, std::map<int, std::vector<float>>* heads)
{
    std::map<int, Glyph> out;
    std::string field = path;
    // The path is passed as a field of fixed width padded with blanks; the same width goes in as
    // the length at the end of the rws call.
    field.resize(kSeqPathField, ' ');
    std::vector<int16_t> image(100000), data(100000), khead(1000), t(1000);
    std::vector<float> x(1000), y(1000);
    int32_t unit = 91, fn = 4, size = 100000, st = 0, kc = 1000, dc = 100000, pc = 1000;
    char kind = 's';
    rws(&fn, &unit, field.data(), image.data(), &size, &kind, &st, kSeqPathField);
    EXPECT_EQ(st, 0);
    // The number goes in as the last character seen and comes back as the one found, so it has to
    // live outside the loop.
    int32_t number = -1;
    for (;;) {
        float head[100] = {};
        rwbvdx("next ", &unit, &number, &kind, "vx", image.data(), &size, head, khead.data(), &kc,
               data.data(), &dc, t.data(), x.data(), y.data(), &pc, &st, 5, 1, 2);
        if (st != 0)
            break;
        // The point arrays are reused at full capacity, so only the first head[7] entries belong
        // to this character.
        int n = static_cast<int>(head[7]);
        Glyph g{{t.begin(), t.begin() + n}, {x.begin(), x.begin() + n}, {y.begin(), y.begin() + n},
                head[9], head[11]};
        out[number] = g;
        if (heads)
            (*heads)[number] = std::vector<float>(head, head + 17);
    }
    // The loop ends on any nonzero status; only "not found" means that the font was read to its
    // end.
    EXPECT_EQ(st, SEQ_NOT_FOUND);
    fn = 5;
    rws(&fn, &unit, field.data(), image.data(), &size, &kind, &st, kSeqPathField);
    return out;
}

} // namespace

TEST(VdxWriters, GeneratorWritesAreReadBackExactly)
{
    seq_unit_table_reset();
    std::string path = temp_path("generated.vdx");
    std::string field = path;
    field.resize(kSeqPathField, ' ');
    std::vector<int16_t> image(100000), data(100000);
    int32_t unit = 66, fn = 2, size = 100000, st = 0, dcap = 100000;
    char kind = 's';
    rws(&fn, &unit, field.data(), image.data(), &size, &kind, &st, kSeqPathField);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(init_vdx_char_header(image.data(), "tov", "vx", nullptr, 3, 2), 0);
    image[61] = 5000;

    std::map<int, Glyph> written;
    // o: outer contour with a hole; l: a bar; 999: no points.
    written[111] = {{12, 14, 14, 14, 14, 12, 13, 13, 13, 13},
                    {0, 400, 400, 0, 0, 100, 100, 300, 300, 100},
                    {0, 0, 500, 500, 0, 100, 400, 400, 100, 100}, 40, 40};
    written[108] = {{12, 13, 13, 13, 13}, {0, 120, 120, 0, 0}, {-200, -200, 7000, 7000, -200}, 55, 60};
    written[999] = {{}, {}, {}, 0, 300};
    int32_t status = 0;
    for (auto& [n, g] : written) {
        int32_t num = n, np = static_cast<int32_t>(g.t.size());
        testwrite_vdx_record(path.c_str(), &num, &np, g.t.data(), g.x.data(), g.y.data(), &g.lsb,
                             &g.rsb, image.data(), &size, data.data(), &dcap, &kind, &status);
    }
    EXPECT_EQ(status, 0);
    // More than 1000 points: refused with 17, the status stored.
    std::vector<int16_t> many(1001, 14);
    std::vector<float> zeros(1001, 0.0f);
    // Number 5 is not in written, so the size check after reading back also shows that the refused
    // record left nothing in the font.
    int32_t num = 5, np = 1001;
    float zero = 0;
    testwrite_vdx_record(path.c_str(), &num, &np, many.data(), zeros.data(), zeros.data(), &zero,
                         &zero, image.data(), &size, data.data(), &dcap, &kind, &status);
    EXPECT_EQ(status, SEQ_NO_ROOM);
    // Function 3 with the header image, then 5 on the same unit, finish the font before read_font
    // opens the path on unit 91.
    fn = 3;
    rws(&fn, &unit, field.data(), image.data(), &size, &kind, &st, kSeqPathField);
    ASSERT_EQ(st, 0);
    fn = 5;
    rws(&fn, &unit, field.data(), image.data(), &size, &kind, &st, kSeqPathField);

    std::map<int, std::vector<float>> heads;
    std::map<int, Glyph> back = read_font(path, &heads);
    // This has to stop the test on a mismatch, because at() below throws for a missing number.
    ASSERT_EQ(back.size(), written.size());
    for (auto& [n, g] : written) {
        const Glyph& r = back.at(n);
        EXPECT_EQ(r.t, g.t) << n;
        EXPECT_EQ(r.x, g.x) << n;
        EXPECT_EQ(r.y, g.y) << n;
        EXPECT_EQ(r.lsb, g.lsb) << n;
        EXPECT_EQ(r.rsb, g.rsb) << n;
    }
    EXPECT_EQ(heads.at(108)[8], 55 + 120 + 60); // advance = lsb + box width + rsb
    EXPECT_EQ(heads.at(108)[14], -200);
    std::remove(path.c_str());
}

TEST(VdxWriters, AppendCreatesTheFontAndNumbersOnward)
{
    seq_unit_table_reset();
    std::string path = temp_path("append.vdx");
    // With a file left from an earlier run the first call would append to it, and the number 1
    // expected below would be wrong.
    std::remove(path.c_str());
    std::vector<int16_t> t = {112, 113, 113, 113, 113}; // labels taken modulo 100
    std::vector<float> x = {0, 50, 50, 0, 0}, y = {0, 0, 50, 50, 0};
    // With -1 the writer picks the number and stores it back in n: 1 in a new font, then 2. The
    // explicit 40 further down leaves a gap, which is allowed.
    int32_t n = -1;
    ASSERT_EQ(testwritevdxc_append(path.c_str(), &n, 5, t.data(), x.data(), y.data()), 0);
    EXPECT_EQ(n, 1);
    n = -1;
    ASSERT_EQ(testwritevdxc_append(path.c_str(), &n, 5, t.data(), x.data(), y.data()), 0);
    EXPECT_EQ(n, 2);
    n = 40;
    ASSERT_EQ(testwritevdxc_append(path.c_str(), &n, 5, t.data(), x.data(), y.data()), 0);
    // The writer works on unit 61 and has to release it, after a success here and after a failed
    // creation below.
    EXPECT_TRUE(seq_unit_is_free(61));
    std::map<int, Glyph> back = read_font(path, nullptr);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back.at(2).t, (std::vector<int16_t>{12, 13, 13, 13, 13}));
    // A path that cannot be created stops the writer with a status.
    n = -1;
    EXPECT_NE(testwritevdxc_append("/nonexistent-dir/x.vdx", &n, 5, t.data(), x.data(), y.data()), 0);
    EXPECT_TRUE(seq_unit_is_free(61));
    std::remove(path.c_str());
}

TEST(CoreStrings, FieldToTerminatedString)
{
    // The result is a heap string that the caller releases with std::free. A field of blanks gives
    // an empty string, not null.
    char* s = fstr_to_cstr("name    ", 8);
    EXPECT_STREQ(s, "name");
    std::free(s);
    s = fstr_to_cstr("    ", 4);
    EXPECT_STREQ(s, "");
    std::free(s);
}

TEST(VdxWriters, RebuildDebugFilesGoIntoTheCallersFolder)
{
    seq_unit_table_reset();
    const std::string folder = temp_path("bbe_debug");
    // A vdxold.vdx left from an earlier run would make the check for its absence fail.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::vector<int16_t> t = {12, 13, 13, 13, 13};
    std::vector<float> x = {0, 50, 50, 0, 0}, y = {0, 0, 50, 50, 0};
    const int32_t five = 5;
    const DebugOutline o{&five, t.data(), x.data(), y.data()};
    // An outline with null pointers counts as absent: passed second, it makes the call leave out
    // vdxold.vdx and still return 0.
    const DebugOutline none{nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(bbe_write_debug_files(folder.c_str(), 7, o, none, o, o), 0);
    for (const char* name : {"beold.be", "vdxnew.vdx", "benew.be"}) {
        // The .be files are read as "vx" too, so all three hold digitised records whatever their
        // extension.
        std::map<int, Glyph> back = read_font(folder + "/" + name, nullptr);
        ASSERT_EQ(back.size(), 1u) << name;
        EXPECT_EQ(back.at(7).x, x) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/vdxold.vdx"));
    EXPECT_NE(bbe_write_debug_files("/nonexistent-dir", 7, o, o, o, o), 0);
    std::filesystem::remove_all(folder);
}
