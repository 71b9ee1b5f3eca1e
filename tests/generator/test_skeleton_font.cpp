// Skeleton font: reading, refusals, and the shape of the shipped default.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "generator/generator.h"
#include "road_test_util.h"

using namespace road_test;

namespace {

// Builds a two-point stroke: label 12 opens it and 13 continues it. The bearings differ, 300 and
// 400, so a reader that swapped them would fail the checks on header[9] and header[11].
Glyph bar(int number, float x0, float y0, float x1, float y1)
{
    Glyph g;
    g.number = number;
    g.labels = {12, 13};
    g.x = {x0, x1};
    g.y = {y0, y1};
    g.lsb = 300;
    g.rsb = 400;
    return g;
}

skeleton_font* read_skeleton(const std::string& path, int* status)
{
    return readvdxfont(path.c_str(), status);
}

} // namespace

TEST(SkeletonFont, ReadsCharactersInStoreOrderWithHeaders)
{
    TempDir dir;
    std::string path = dir.file("s.vdx");
    // 109 is written ahead of 101, so the lookup of 101 below has to match by number and cannot
    // just return the first character.
    ASSERT_EQ(write_font(path, {bar(109, 0, 0, 0, 7000), bar(101, 0, 0, 3000, 7000)}, 7000), 0);
    // Starting at -1 proves that the reader itself writes the 0 on success.
    int status = -1;
    skeleton_font* f = read_skeleton(path, &status);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f->count, 2);
    EXPECT_FLOAT_EQ(f->cap_height, 7000.0f);
    const skeleton_char* a = find_skeleton_char(f, 101);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(a->labels[0], 12);
    EXPECT_EQ(a->labels[1], 13);
    EXPECT_FLOAT_EQ(a->x[1], 3000.0f);
    EXPECT_FLOAT_EQ(a->y[1], 7000.0f);
    EXPECT_FLOAT_EQ(a->header[9], 300.0f);
    EXPECT_FLOAT_EQ(a->header[11], 400.0f);
    EXPECT_EQ(find_skeleton_char(f, 102), nullptr);
    free_skeleton_font(&f);
    EXPECT_EQ(f, nullptr);
    free_skeleton_font(&f);  // a second free does nothing
}

TEST(SkeletonFont, EmptyFontAndCapHeightZero)
{
    TempDir dir;
    std::string path = dir.file("empty.vdx");
    // A font without characters still loads, and a stored cap height of 0 reads back as 10000.
    ASSERT_EQ(write_font(path, {}, 0), 0);
    int status = -1;
    skeleton_font* f = read_skeleton(path, &status);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f->count, 0);
    EXPECT_FLOAT_EQ(f->cap_height, 10000.0f);
    free_skeleton_font(&f);

    std::string neg = dir.file("neg.vdx");
    // The fallback is for zero, not for every value below one: -5 comes back unchanged.
    ASSERT_EQ(write_font(neg, {bar(109, 0, 0, 0, 10)}, -5), 0);
    f = read_skeleton(neg, &status);
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->cap_height, -5.0f);
    free_skeleton_font(&f);
}

TEST(SkeletonFont, ThousandPointsReadAThousandAndOneFail)
{
    TempDir dir;
    // Brackets the limit on points in one character: 1000 is the last count accepted, 1001 the
    // first refused.
    for (int n : {1000, 1001}) {
        Glyph g;
        g.number = 101;
        for (int i = 0; i < n; ++i) {
            g.labels.push_back(i == 0 ? 12 : 14);
            g.x.push_back(static_cast<float>(i));
            g.y.push_back(static_cast<float>(i % 7));
        }
        std::string path = dir.file("n" + std::to_string(n) + ".vdx");
        // Writing succeeds for both counts, so the refusal at 1001 comes from the reader.
        ASSERT_EQ(write_font(path, {g}, 7000), 0);
        int status = -1;
        skeleton_font* f = read_skeleton(path, &status);
        if (n == 1000) {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->chars[0].count, 1000);
        } else {
            EXPECT_EQ(f, nullptr);
            EXPECT_EQ(status, 1);
        }
        // After the refusal f is null, and freeing it is harmless.
        free_skeleton_font(&f);
    }
}

TEST(SkeletonFont, BadInputIsRefusedAndThePreviousSkeletonKept)
{
    TempDir dir;
    std::string good = dir.file("good.vdx");
    ASSERT_EQ(write_font(good, {bar(109, 0, 0, 0, 7000)}, 7000), 0);
    std::string cubic = dir.file("cubic.vdx");
    // Same glyph and cap height as the good font; the last argument alone makes this file
    // unacceptable.
    ASSERT_EQ(write_font(cubic, {bar(109, 0, 0, 0, 7000)}, 7000, "be"), 0);
    std::string damaged = dir.file("damaged.vdx");
    {
        std::ofstream out(damaged, std::ios::binary);
        out << std::string(5000, '\x7f');
    }
    std::string truncated = dir.file("truncated.vdx");
    {
        // The inner scope closes both streams, so the shortened file is flushed to disk before the
        // loop opens it. A 2048-byte font, for instance, would keep 1025 bytes.
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(truncated, std::ios::binary);
        out << bytes.substr(0, bytes.size() / 2 + 1);
    }
    // The path comes to 5 + 260 + 4 = 269 characters.
    std::string too_long = "/tmp/" + std::string(260, 'a') + ".vdx";

    skeleton_font* held = nullptr;
    ASSERT_EQ(replace_skeleton_font(&held, good.c_str(), nullptr), 0);
    ASSERT_NE(held, nullptr);
    // A second pointer to the same font, kept for comparing addresses; held remains the one to
    // free.
    skeleton_font* first = held;

    for (const std::string& bad :
         {dir.file("missing.vdx"), cubic, damaged, truncated, too_long}) {
        SCOPED_TRACE(bad.substr(0, 60));
        // Made anew for each path, so the count of two messages below belongs to a single load.
        std::vector<std::string> said;
        int st = replace_skeleton_font(&held, bad.c_str(),
                                       [&](int, const char* text) { said.push_back(text); });
        EXPECT_NE(st, 0);
        // A failed replacement must neither free nor swap the font already held.
        EXPECT_EQ(held, first);
        // The cause reaches the callback first, then the window's line.
        ASSERT_EQ(said.size(), 2u);
        // rfind with position 0 matches at the start of the text only, so this is a prefix test.
        EXPECT_EQ(said[0].rfind("[ERROR] ", 0), 0u) << said[0];
        EXPECT_EQ(said[1], "Cannot open VDX font with skeleton data " + bad);
        int status = 0;
        // The direct reader is held to exactly 1, where the replacement above need only return
        // something non-zero.
        EXPECT_EQ(readvdxfont(bad.c_str(), &status), nullptr);
        EXPECT_EQ(status, 1);
    }
    // Each bad path was tried twice, and a failure that left the unit open would show up here.
    EXPECT_TRUE(seq_unit_is_free(kSkeletonUnit));
    free_skeleton_font(&held);
}

#ifdef TOV_SKELETON_FONT
// The default skeleton: 68 upright characters at a cap height of 7000, the
// numbers of the stroked-character table other than the lowercase letters.
TEST(SkeletonFont, ShippedSkeletonHoldsTheCapitalsDigitsAndSigns)
{
    int status = -1;
    skeleton_font* f = read_skeleton(TOV_SKELETON_FONT, &status);
    ASSERT_NE(f, nullptr) << TOV_SKELETON_FONT;
    EXPECT_GE(f->cap_height, 7000.0f);
    EXPECT_LE(f->cap_height, 10000.0f);

    std::set<int> expected;
    for (int n : kStrokedChars)
        if (n < 301 || n > 326)
            expected.insert(n);
    // Guards the table itself, so a changed kStrokedChars fails here before the font is compared
    // with it.
    ASSERT_EQ(expected.size(), 68u);
    std::set<int> got;
    for (int i = 0; i < f->count; ++i)
        got.insert(f->chars[i].number);
    EXPECT_EQ(got, expected);

    // The characters that must contain a stroke of a single point; the check after the inner loop
    // also demands that no other character has one.
    const std::set<int> dotted = {601, 602, 608, 614, 616};
    for (int i = 0; i < f->count; ++i) {
        const skeleton_char& c = f->chars[i];
        SCOPED_TRACE(c.number);
        ASSERT_GT(c.count, 0);
        EXPECT_EQ(c.labels[0], 12);
        EXPECT_GT(c.header[9], 0.0f);
        EXPECT_GT(c.header[11], 0.0f);
        int one_point = 0;
        for (int p = 0; p < c.count; ++p) {
            EXPECT_TRUE(c.labels[p] >= 12 && c.labels[p] <= 15);
            EXPECT_GE(c.y[p], -1600.0f);
            EXPECT_LE(c.y[p], 7600.0f);
            bool starts = c.labels[p] == 12;
            // A stroke ends at the last point or just before the next 12. Labels 12, 13, 12 give
            // one single-point stroke, the last. Testing the count first keeps labels[p + 1]
            // inside the character.
            bool ends = p + 1 == c.count || c.labels[p + 1] == 12;
            if (starts && ends)
                ++one_point;
        }
        EXPECT_EQ(one_point > 0, dotted.count(c.number) == 1);
    }
    // Closed contours repeat their first point: the O is one closed curve.
    const skeleton_char* o = find_skeleton_char(f, 115);
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->x[0], o->x[o->count - 1]);
    EXPECT_FLOAT_EQ(o->y[0], o->y[o->count - 1]);
    free_skeleton_font(&f);
}
#endif
