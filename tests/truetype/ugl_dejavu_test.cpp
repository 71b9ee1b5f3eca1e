// Real data: quadratic fonts of the maker's format made from the glyphs of
// DejaVu Sans (outlines and metrics read with fontTools), opened as
// repositories, copied whole as a block into a second repository and saved
// under a new path; reopened, every record equals its source and every glyph's
// advance, box and point count equal fontTools' values.
#include "ugl_test_util.h"

#include <cstdio>
#include <map>
#include <sstream>

using namespace ugltest;

namespace {

// The values printed by the Python script serve twice: the fonts are built from them, and the
// saved copy is checked against them at the end. In between, the glyphs pass from repository a
// through one block into b and from there to a new file, opened as c. Records of a and c are
// paired by index, while the script's values are found by character number. The whole round is
// made once for each of the two file formats.
const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The three numbers of a contour point are x, y and a flag that picks the point's kind. extra is
// the count of points a record holds beyond points and the one closing point of each contour.
struct Glyph {
    int code = 0, advance = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0, points = 0, extra = 0;
    std::vector<std::vector<std::array<double, 3>>> contours;
};

// If the command cannot be started the list is empty, which the size check at the start of the
// test turns into a failure.
std::vector<Glyph> oracle_glyphs()
{
    std::vector<Glyph> out;
    const std::string cmd = std::string(TOV_PYTHON3) + " " TOV_SOURCE_DIR "/tests/truetype/data/dejavu_glyphs.py " + kFont;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        text.append(buf, n);
    pclose(p);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        Glyph g;
        in >> g.code >> g.advance >> g.xMin >> g.yMin >> g.xMax >> g.yMax >> g.points >> g.extra;
        std::string tok;
        while (in >> tok) {
            // A bar opens a contour and has to come before the first point, since back() needs a
            // contour to add to.
            if (tok == "|") {
                g.contours.emplace_back();
                continue;
            }
            // tok already holds x, so only y and the flag are still to be read.
            std::array<double, 3> pt{std::stod(tok), 0, 0};
            in >> pt[1] >> pt[2];
            g.contours.back().push_back(pt);
        }
        out.push_back(g);
    }
#ifdef TOV_SANITIZE
    // Every eighth glyph under the sanitizers keeps the suite fast.
    std::vector<Glyph> some;
    for (size_t i = 0; i < out.size(); i += 8)
        some.push_back(out[i]);
    out.swap(some);
#endif
    return out;
}

// Must return void, because the ASSERT macros leave a function by a plain return. Such a failure
// ends only this function, not the test that called it.
void make_dejavu_font(const std::string& path, const std::vector<Glyph>& glyphs, int limit)
{
    // A file left by an earlier run must not add its glyphs to this one.
    std::remove(path.c_str());
    RwsFont* f = rws_font_new(0);
    ASSERT_EQ(rws_open(f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
    int32_t body = 2048;
    RwsFontItems it;
    it.BodySize = &body;
    rws_font_info_items(f, 1, it);
    Char ch;
    for (const Glyph& g : glyphs) {
        if (g.code > limit)
            continue;
        // ch is used for all glyphs, so it is set up anew for each.
        ASSERT_EQ(rws_char_init_for_font(f, ch.c, g.code), 0);
        std::vector<int16_t> k;
        std::vector<float> x, y;
        for (const auto& c : g.contours)
            for (size_t i = 0; i <= c.size(); ++i) {
                // The loop runs one step past the last point and the remainder leads back to the
                // first, which closes the contour: 4 points give 5 entries. The first entry is
                // always 12; the closing one gets 13 or 14 by the flag of the first point.
                const auto& pt = c[i % c.size()];
                k.push_back(i == 0 ? 12 : (pt[2] != 0 ? 13 : 14));
                x.push_back(static_cast<float>(pt[0]));
                y.push_back(static_cast<float>(pt[1]));
            }
        ASSERT_EQ(rws_char_set_points(ch.c, static_cast<int>(k.size()), k.data(), x.data(), y.data()), 0);
        ASSERT_EQ(rws_char_set_metrics(ch.c, g.code, g.advance, g.xMin, 0, 0), 0);
        ASSERT_EQ(rwbs_write(f, ch.c), 0) << g.code;
    }
    ASSERT_EQ(rwbs_save(f), 0);
    rws_close(f);
    rws_font_free(&f);
}

}  // namespace

TEST(UglDejaVu, CopiedWholeAndSavedEveryGlyphMatchesFontTools)
{
    const std::vector<Glyph> glyphs = oracle_glyphs();
    ASSERT_GT(glyphs.size(), 700u);
    std::map<int, const Glyph*> byCode;
    // The map points into glyphs, which is const and outlives it.
    for (const Glyph& g : glyphs)
        byCode[g.code] = &g;
    for (const char* ext : {"iq", "qq"}) {
        SCOPED_TRACE(ext);
        // Only qq has a limit on codes, 65534; the other value lets all through. The expected
        // count below applies the same limit as make_dejavu_font.
        const int limit = ext[0] == 'q' ? 65534 : 0x7fffffff;
        const std::string src = temp_path(std::string("dejavu.") + ext);
        make_dejavu_font(src, glyphs, limit);
        Repo a;
        ASSERT_EQ(uglRwsFontOpen(src.c_str(), RWS_OPEN_READ, &a.p), 0);
        const uint32_t count = uglNumGlyphs(a.p);
        size_t expected = 0;
        for (const Glyph& g : glyphs)
            expected += g.code <= limit;
        ASSERT_EQ(count, expected);
        EXPECT_EQ(uglSrcBodySize(a.p), 2048);
        for (uint32_t i = 0; i < count; ++i) {
            RwsChar* rec = uglIndexRwbData(a.p, static_cast<int32_t>(i), UGL_RWB_PREPARE);
            ASSERT_EQ(rws_char_status(rec), 0) << i;
            uglIndexRwbDataFree(a.p, static_cast<int32_t>(i), &rec);
        }
        // The whole list as one block into a second repository.
        UGLBlockSource* block = nullptr;
        // A last index of -1 stands for the end of the list.
        ASSERT_EQ(uglRangeToBlock(a.p, 0, -1, 0, &block), 0);
        ASSERT_NE(block, nullptr);
        const std::string emptyPath = temp_path(std::string("dejavu_empty.") + ext);
        const std::string copyPath = temp_path(std::string("dejavu_copy.") + ext);
        make_font(emptyPath, {});
        {
            RwsFont* f = rws_font_new(0);
            // Gives the still empty target the body size of the source, 2048, before it is opened
            // as a repository.
            ASSERT_EQ(rws_open(f, emptyPath.c_str(), nullptr, RWS_OPEN_WRITE), 0);
            int32_t body = 2048;
            RwsFontItems it;
            it.BodySize = &body;
            rws_font_info_items(f, 1, it);
            ASSERT_EQ(rwbs_save(f), 0);
            rws_close(f);
            rws_font_free(&f);
        }
        Repo b;
        ASSERT_EQ(uglRwsFontOpen(emptyPath.c_str(), RWS_OPEN_WRITE, &b.p), 0);
        ASSERT_EQ(uglRwbBlockInsert(b.p, 0xFFFFFFFFu, block->data, block->size, 1), 0);
        // The block can go before the save, as the last argument of 1 above left its bytes with
        // the caller.
        uglBlockFree(&block);
        ASSERT_EQ(uglNumGlyphs(b.p), count);
        ASSERT_EQ(uglRwsFontSave(b.p, copyPath.c_str()), 0);
        // Saving under another path must leave the file that was opened without glyphs.
        EXPECT_TRUE(font_numbers(emptyPath).empty());

        Repo c;
        ASSERT_EQ(uglRwsFontOpen(copyPath.c_str(), RWS_OPEN_READ, &c.p), 0);
        ASSERT_EQ(uglNumGlyphs(c.p), count);
        for (uint32_t i = 0; i < count; ++i) {
            const int32_t idx = static_cast<int32_t>(i);
            RwsChar* x = uglIndexRwbData(a.p, idx, 0);
            RwsChar* y = uglIndexRwbData(c.p, idx, 0);
            ASSERT_EQ(rws_char_status(y), 0);
            EXPECT_EQ(rws_char_compare(x, y, 1), 0) << rws_char_number(x);
            // at() throws for a number the script never gave, so a stray glyph cannot pass
            // unnoticed.
            const Glyph& g = *byCode.at(rws_char_number(y));
            EXPECT_EQ(y->advance, g.advance) << g.code;
            const int ncontours = static_cast<int>(g.contours.size());
            // Takes off the closing points: 8 points in 2 contours make 10 in the record when
            // extra is 0, and 10 - 2 gives 8 again.
            EXPECT_EQ(rws_char_npoints(y) - ncontours - g.extra, g.points) << g.code;
            // A glyph without points, such as a space, has no box to compare.
            if (g.points > 0) {
                EXPECT_EQ(y->lsb, g.xMin) << g.code;
                // Only the width is taken from the record's x values, and the left bearing places
                // it: a width of 300 and a bearing of 50 give 350. The y values are compared as
                // they stand.
                EXPECT_EQ(rws_char_xmax(y) - rws_char_xmin(y) + y->lsb, g.xMax) << g.code;
                EXPECT_EQ(rws_char_ymin(y), g.yMin) << g.code;
                EXPECT_EQ(rws_char_ymax(y), g.yMax) << g.code;
            }
            uglIndexRwbDataFree(a.p, idx, &x);
            uglIndexRwbDataFree(c.p, idx, &y);
        }
        std::remove(src.c_str());
        std::remove(emptyPath.c_str());
        std::remove(copyPath.c_str());
    }
}
