// The five-step driver and the export, end to end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generator/generator.h"
#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"
#include "road_test_util.h"

using namespace road_test;

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

pen_model model_of(const comparison_params& p)
{
    pen_params pp;
    pp.pen_width = p.pen_width;
    pp.pen_angle = p.pen_angle;
    pp.second_angle = p.second_angle;
    pp.x_height = p.x_height;
    pp.ascender = p.ascender;
    pp.descender = p.descender;
    pp.stretch = p.stretch;
    pp.textura = p.textura;
    auto m = std::make_unique<pen_model>();
    EXPECT_EQ(make_pen_model(&pp, m.get()), 0);
    return *m;
}

std::map<int, ReadChar> by_number(std::vector<ReadChar> chars)
{
    std::map<int, ReadChar> out;
    for (ReadChar& c : chars)
        out[c.number] = std::move(c);
    return out;
}

bool merge_engine_available()
{
    std::vector<int16_t> l = {12, 13, 13, 13, 13, 12, 13, 13, 13, 13};
    std::vector<float> x = {0, 0, 100, 100, 0, 50, 50, 150, 150, 50};
    std::vector<float> y = {0, 100, 100, 0, 0, 50, 150, 150, 50, 50};
    l.resize(1000);
    x.resize(1000);
    y.resize(1000);
    std::vector<float> s1(1000), s2(1000), s3(1000);
    float header[17] = {};
    header[7] = 10;
    int step = 1, substep = 0, mode = 3, status = 0;
    hl_driver(&step, &substep, &mode, l.data(), x.data(), y.data(), s1.data(), s2.data(),
              s3.data(), header, &status);
    return status == 0 && header[7] > 0;
}

} // namespace

TEST(LetterRoad, TemporaryFontLivesInAPrivateFolder)
{
    std::string folder, font;
    ASSERT_TRUE(make_temporary_font_path(&folder, &font));
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(font.rfind(folder + "/", 0), 0u);
    std::string folder2, font2;
    ASSERT_TRUE(make_temporary_font_path(&folder2, &font2));
    EXPECT_NE(folder, folder2);
    remove_temporary_font_path(folder, font);
    remove_temporary_font_path(folder2, font2);
    EXPECT_NE(::stat(folder.c_str(), &st), 0);
}

TEST(LetterRoad, StepOneWithoutLettersWritesReferenceAndSpace)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    float one = 1;
    int zero = 0, yes = 1, status = -1;
    {
        generate_letters(nullptr, &p.pen_width, &p.pen_thickness, &p.pen_angle, &p.second_angle,
                         &zero, &p.x_height, &p.ascender, &p.descender, &p.italic, &one,
                         &p.textura, &p.style, path.c_str(), "", &yes, &yes, &status, nullptr);
    }
    ASSERT_EQ(status, 0);
    int st = 0;
    auto chars = by_number(read_font(path, false, &st));
    ASSERT_EQ(st, 0);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[1].labels.size(), 168u);
    EXPECT_TRUE(chars[999].labels.empty());
    pen_model m = model_of(p);
    EXPECT_NEAR(chars[999].head[8], m.counter_width, 1.0);
    std::vector<int16_t> h = read_header(path);
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h[59], 10000);
    EXPECT_EQ(h[60], 15000);
    EXPECT_EQ(h[61], static_cast<int16_t>(std::trunc(m.y_top)));
    EXPECT_EQ(h[62], 3750);
}

TEST(LetterRoad, FailuresReturnTheirStatusAndKeepThePreviousFont)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    int step = 0;
    {
        ASSERT_EQ(run_comparison(nullptr, p, path.c_str(), &step, nullptr), 0);
    }
    std::string before = slurp(path);

    // A pen too wide for the x-height: status 1, nothing touched.
    comparison_params wide = p;
    wide.pen_width = 9000;
    std::vector<std::string> wide_said;
    EXPECT_EQ(run_comparison(nullptr, wide, path.c_str(), &step,
                             [&](int, const char* t) { wide_said.push_back(t); }),
              GENERATE_BAD_MODEL);
    ASSERT_FALSE(wide_said.empty());
    EXPECT_EQ(wide_said.back(), "[ERROR] No pen model: the pen is too wide for the bowl of the "
                                "letters at this x-height.");
    EXPECT_EQ(step, 1);
    EXPECT_EQ(slurp(path), before);

    // A path that does not fit the store's field is refused, not cut.
    std::string long_path = dir.path + "/" + std::string(300, 'x') + ".vdx";
    {
        EXPECT_EQ(run_comparison(nullptr, p, long_path.c_str(), &step, nullptr),
                  GENERATE_BAD_PATH);
    }
    // An output folder that does not exist: the callback hears of it.
    std::string said;
    {
        EXPECT_NE(run_comparison(nullptr, p, (dir.path + "/no/such.vdx").c_str(), &step,
                                 [&](int, const char* t) { said += t; }),
                  0);
    }
    EXPECT_NE(said.find("Cannot open temporary vdx file"), std::string::npos);
}

// A skeleton character the pen cannot stroke (here one whose outline needs
// more points than a character may hold) is left out with a warning; the
// step and the comparison still succeed and the other characters are written.
TEST(LetterRoad, CapitalThatCannotBeStrokedIsLeftOutWithAWarning)
{
    TempDir dir;
    Glyph bar;
    bar.number = 109;
    bar.labels = {12, 13};
    bar.x = {0, 0};
    bar.y = {0, 7000};
    bar.lsb = bar.rsb = 400;
    Glyph zigzag;
    zigzag.number = 110;
    for (int i = 0; i < 600; ++i) {
        zigzag.labels.push_back(i == 0 ? 12 : 13);
        zigzag.x.push_back(i * 10.0f);
        zigzag.y.push_back(i % 2 ? 7000.0f : 0.0f);
    }
    zigzag.lsb = zigzag.rsb = 400;
    std::string skel_path = dir.file("skel.vdx");
    ASSERT_EQ(write_font(skel_path, {bar, zigzag}, 7000), 0);
    int status = 0;
    skeleton_font* skel;
    {
        skel = readvdxfont(skel_path.c_str(), &status);
    }
    ASSERT_NE(skel, nullptr);

    std::string path = dir.file("t.vdx");
    comparison_params p;
    int step = -1;
    std::vector<std::string> said;
    {
        status = run_comparison(skel, p, path.c_str(), &step,
                                [&](int, const char* t) { said.push_back(t); });
    }
    free_skeleton_font(&skel);
    EXPECT_EQ(status, 0) << "step " << step;
    int st = 0;
    auto chars = by_number(read_font(path, false, &st));
    ASSERT_EQ(st, 0);
    EXPECT_EQ(chars.count(110), 0u);
    bool warned = false;
    for (const std::string& t : said)
        warned = warned || t.rfind("[WARNING] Character 110 could not be stroked", 0) == 0;
    EXPECT_TRUE(warned);
    if (merge_engine_available()) {
        EXPECT_EQ(chars.count(109), 1u);
    }
}

#ifdef TOV_SKELETON_FONT
// The whole road with the shipped skeleton and the default parameters.
TEST(LetterRoad, DefaultComparisonWithShippedSkeleton)
{
    int status = 0;
    skeleton_font* skel;
    {
        skel = readvdxfont(TOV_SKELETON_FONT, &status);
    }
    ASSERT_NE(skel, nullptr);
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    int step = -1;
    std::vector<std::string> said;
    {
        status = run_comparison(skel, p, path.c_str(), &step,
                                [&](int, const char* t) { said.push_back(t); });
    }
    const bool merging = merge_engine_available();
    if (merging) {
        EXPECT_EQ(status, 0) << "step " << step;
    }
    EXPECT_EQ(said.front(), "step 1 of 5 ");
    int st = 0;
    auto chars = by_number(read_font(path, false, &st));
    ASSERT_EQ(st, 0);
    std::set<int> expected = {1, 999};
    for (int n = 301; n <= 326; ++n)
        expected.insert(n);
    for (int i = 0; i < skel->count; ++i)
        expected.insert(skel->chars[i].number);
    std::set<int> got;
    for (auto& [n, c] : chars)
        got.insert(n);
    if (merging) {
        // Every character of the shipped skeleton is drawn with the default
        // pen; none is left out with a warning.
        for (int n : expected)
            EXPECT_TRUE(got.count(n)) << "character " << n << " missing";
        for (const std::string& t : said)
            EXPECT_NE(t.rfind("[WARNING] ", 0), 0u) << t;
    }

    pen_model m = model_of(p);
    for (auto& [n, c] : chars) {
        SCOPED_TRACE(n);
        if (n == 999 || n == 1)
            continue;
        ASSERT_FALSE(c.labels.empty());
        // Closed contours with proper labels.
        auto contours = contours_of(c.labels);
        for (auto [f, l] : contours) {
            EXPECT_GT(l, f);
            EXPECT_FLOAT_EQ(c.x[f], c.x[l]);
            EXPECT_FLOAT_EQ(c.y[f], c.y[l]);
            for (int i = f; i <= l; ++i)
                EXPECT_TRUE(c.labels[i] >= 12 && c.labels[i] <= 15);
        }
        // Outer contours and holes run in opposite senses.
        int ncont = khead_contour_count(c.khead.data());
        ASSERT_EQ(ncont, static_cast<int>(contours.size()));
        std::set<int> outer_senses, hole_senses;
        for (int k = 1; k <= ncont; ++k) {
            int sense, depth, first, last, vst = 0;
            ASSERT_EQ(vdx4poi(c.khead.data(), k, &sense, &depth, &first, &last, &vst), 0);
            (depth % 2 == 0 ? outer_senses : hole_senses).insert(sense);
        }
        if (merging) {
            EXPECT_EQ(outer_senses.size(), 1u);
            EXPECT_LE(hole_senses.size(), 1u);
            if (!hole_senses.empty()) {
                EXPECT_NE(*outer_senses.begin(), *hole_senses.begin());
            }
            EXPECT_EQ(count_crossings(c.labels, c.x, c.y), 0);
        }
        // The stored widths add up: the advance is the side bearings and
        // the box, all in whole units.
        EXPECT_EQ(c.head[11], c.head[8] - c.head[9] - c.head[10]);
    }
    // The stroked characters keep the counters that their strokes enclose
    // together: the union of the swept pieces leaves each one a hole.
    if (merging) {
        const std::pair<int, int> counters[] = {
            {101, 1}, {102, 2}, {104, 1}, {115, 1}, {116, 1}, {117, 1}, {118, 1},
            {504, 1}, {506, 1}, {508, 2}, {509, 1}, {510, 1}, {638, 1}, {698, 2}};
        for (auto [n, want] : counters) {
            const auto c = chars.find(n);
            ASSERT_NE(c, chars.end()) << n;
            const int16_t* khead = c->second.khead.data();
            int holes = 0;
            for (int k = 1; k <= khead_contour_count(khead); ++k) {
                int sense, depth, first, last, vst = 0;
                ASSERT_EQ(vdx4poi(khead, k, &sense, &depth, &first, &last, &vst), 0);
                holes += depth % 2;
            }
            EXPECT_EQ(holes, want) << "character " << n;
        }
    }
    // Side bearings of the driver's table (stretch 1).
    EXPECT_NEAR(chars[309].head[9], chars[309].head[11], 1.0);  // i
    EXPECT_NEAR(chars[312].head[9], chars[312].head[11], 1.0);  // l
    for (int n = 322; n <= 326; ++n) {
        EXPECT_NEAR(chars[n].head[9], 50, 1.0) << n;
        EXPECT_NEAR(chars[n].head[11], 50, 1.0) << n;
    }
    EXPECT_NEAR(chars[301].head[9], 50, 1.0);
    EXPECT_NEAR(chars[999].head[8], m.counter_width, 1.0);

    // The export: a digitised copy and a cubic font.
    std::string copy = dir.file("copy.VDX"), cubic = dir.file("cubic.ovx");
    {
        ASSERT_EQ(tov_export_font_file(path.c_str(), copy.c_str(), 1, 15000, 7000, 4000, 3000),
                  0);
        status = tov_export_font_file(path.c_str(), cubic.c_str(), 2, 15000, 7000, 4000, 3000);
    }
    ASSERT_EQ(status, 0);
    auto copied = by_number(read_font(copy, false, &st));
    ASSERT_EQ(st, 0);
    ASSERT_EQ(copied.size(), chars.size());
    for (auto& [n, c] : chars) {
        const ReadChar& d = copied[n];
        EXPECT_EQ(d.labels, c.labels) << n;
        EXPECT_EQ(d.x, c.x) << n;
        EXPECT_EQ(d.y, c.y) << n;
        for (int k = 8; k <= 11; ++k)
            EXPECT_FLOAT_EQ(d.head[k], c.head[k]) << n;
    }
    std::vector<int16_t> h = read_header(cubic);
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.data()) + 98, 2), "be");
    EXPECT_EQ(h[59], 7000);
    EXPECT_EQ(h[60], 15000);
    EXPECT_EQ(h[61], 4000);
    EXPECT_EQ(h[62], 3000);

    // Every digitised point lies within the fitting tolerance of the cubic
    // outline of its character.
    auto cubics = by_number(read_font(cubic, true, &st));
    ASSERT_EQ(st, 0);
    ASSERT_EQ(cubics.size(), chars.size());
    for (auto& [n, c] : cubics) {
        for (int k = 8; k <= 11; ++k)
            EXPECT_EQ(c.head[k], chars[n].head[k]) << n;
    }
    double worst = 0;
    for (auto& [n, c] : chars) {
        const ReadChar& b = cubics[n];
        std::vector<std::pair<double, double>> samples;
        auto bc = contours_of(b.labels);
        for (auto [f, l] : bc) {
            int i = f;
            while (i < l) {
                if (i + 3 <= l && b.labels[i + 1] == 14 && b.labels[i + 2] == 14) {
                    for (int k = 0; k <= 64; ++k) {
                        double t = k / 64.0, u = 1 - t;
                        double px = u * u * u * b.x[i] + 3 * u * u * t * b.x[i + 1] +
                                    3 * u * t * t * b.x[i + 2] + t * t * t * b.x[i + 3];
                        double py = u * u * u * b.y[i] + 3 * u * u * t * b.y[i + 1] +
                                    3 * u * t * t * b.y[i + 2] + t * t * t * b.y[i + 3];
                        samples.push_back({px, py});
                    }
                    i += 3;
                } else {
                    for (int k = 0; k <= 64; ++k) {
                        double t = k / 64.0;
                        samples.push_back({b.x[i] + t * (b.x[i + 1] - b.x[i]),
                                           b.y[i] + t * (b.y[i + 1] - b.y[i])});
                    }
                    i += 1;
                }
            }
            samples.push_back({NAN, NAN});  // no segment joins two contours
        }
        for (auto [f, l] : contours_of(c.labels)) {
            if (l == f)
                continue;
            for (int i = f; i <= l; ++i) {
                // Distance to the outline drawn through the samples.
                double best = 1e18;
                for (size_t k = 0; k + 1 < samples.size(); ++k) {
                    auto [ax, ay] = samples[k];
                    auto [bx, by] = samples[k + 1];
                    if (std::isnan(ax) || std::isnan(bx))
                        continue;
                    double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
                    double t = len2 > 0 ? ((c.x[i] - ax) * vx + (c.y[i] - ay) * vy) / len2 : 0;
                    t = std::clamp(t, 0.0, 1.0);
                    best = std::min(best, std::hypot(ax + t * vx - c.x[i], ay + t * vy - c.y[i]));
                }
                worst = std::max(worst, best);
                EXPECT_LE(best, kExportTolerance) << "char " << n << " point " << i;
            }
        }
    }
    RecordProperty("worst_fit_distance", std::to_string(worst));
    free_skeleton_font(&skel);
}
#endif

TEST(LetterRoad, ExportFailureLeavesTheExistingFileAlone)
{
    TempDir dir;
    std::string out = dir.file("out.ovx");
    {
        std::ofstream f(out, std::ios::binary);
        f << "the user's font";
    }
    std::vector<std::string> said;
    auto collect = [&](int, const char* t) { said.push_back(t); };
    const std::string missing = dir.file("missing.vdx");
    const int status =
        tov_export_font_file(missing.c_str(), out.c_str(), 2, 15000, 7000, 4000, 3000, collect);
    EXPECT_NE(status, 0);
    EXPECT_EQ(slurp(out), "the user's font");
    EXPECT_EQ(said, std::vector<std::string>{"[ERROR] Cannot open the font to export " + missing +
                                             " (status 2)."});
    // An output that cannot be created (a name too long for the folder).
    const std::string font = dir.file("font.vdx");
    int step = 0;
    ASSERT_EQ(run_comparison(nullptr, comparison_params{}, font.c_str(), &step, nullptr), 0);
    std::string long_out = dir.path + "/" + std::string(300, 'y');
    said.clear();
    EXPECT_NE(tov_export_font_file(font.c_str(), long_out.c_str(), 1, 15000, 7000, 4000, 3000,
                                   collect),
              0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("[ERROR] Cannot create the exported font beside ", 0), 0u) << said[0];
    // An output that is a folder: the new font cannot take its place.
    const std::string folder = dir.file("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    said.clear();
    EXPECT_EQ(tov_export_font_file(font.c_str(), folder.c_str(), 1, 15000, 7000, 4000, 3000,
                                   collect),
              SEQ_WRITE_ERROR);
    EXPECT_EQ(said, std::vector<std::string>{"[ERROR] " + folder +
                                             " is no plain file; the font is not exported there."});
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    // Only the user's file and the font are left in the folder: no
    // half-written neighbour.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

// A character the fitter cannot convert (a curve run too long for one
// section) is written with straight sections through its digitised points
// and named in a warning; the export goes on and succeeds.
TEST(LetterRoad, ExportWritesAnUnfittableCharacterWithStraightSections)
{
    TempDir dir;
    Glyph fan;
    fan.number = 120;
    fan.labels.push_back(12);
    fan.x.push_back(0);
    fan.y.push_back(0);
    for (int i = 0; i <= 120; ++i) {
        double a = (10.0 + 70.0 * i / 120.0) * M_PI / 180.0;
        fan.labels.push_back(i == 0 || i == 120 ? 13 : 14);
        fan.x.push_back(static_cast<float>(std::round(20000 * std::cos(a))));
        fan.y.push_back(static_cast<float>(std::round(20000 * std::sin(a))));
    }
    fan.labels.push_back(13);
    fan.x.push_back(0);
    fan.y.push_back(0);
    Glyph square;
    square.number = 121;
    square.labels = {12, 13, 13, 13, 13};
    square.x = {0, 0, 100, 100, 0};
    square.y = {0, 100, 100, 0, 0};
    std::string path = dir.file("t.vdx"), out = dir.file("out.ovx");
    ASSERT_EQ(write_font(path, {fan, square}, 7000), 0);

    std::vector<std::string> said;
    int status;
    {
        status = tov_export_font_file(path.c_str(), out.c_str(), 2, 15000, 7000, 4000, 3000,
                                      [&](int, const char* t) { said.push_back(t); });
    }
    ASSERT_EQ(status, 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("[WARNING] Character 120 could not be fitted", 0), 0u) << said[0];
    int st = 0;
    auto cubics = by_number(read_font(out, true, &st));
    ASSERT_EQ(st, 0);
    ASSERT_EQ(cubics.size(), 2u);
    // Read back, a contour start is 12 and an on-curve point 13; no control
    // points: every digitised point is kept in place.
    const ReadChar& c = cubics[120];
    ASSERT_EQ(c.labels.size(), fan.labels.size());
    for (size_t i = 0; i < c.labels.size(); ++i) {
        EXPECT_EQ(c.labels[i], i == 0 ? 12 : 13) << i;
        EXPECT_FLOAT_EQ(c.x[i], fan.x[i]) << i;
        EXPECT_FLOAT_EQ(c.y[i], fan.y[i]) << i;
    }
    EXPECT_EQ(cubics[121].labels, (std::vector<int16_t>{12, 13, 13, 13, 13}));
}

TEST(LetterRoad, ExportReplacesAnExistingFileWhenComplete)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    int step = 0;
    {
        ASSERT_EQ(run_comparison(nullptr, p, path.c_str(), &step, nullptr), 0);
    }
    std::string out = dir.file("out.vdx");
    {
        std::ofstream f(out, std::ios::binary);
        f << "old";
    }
    // A link planted under the name the export once wrote to beside its
    // output is never followed: its target stays as it was.
    const std::string victim = dir.file("victim");
    {
        std::ofstream f(victim, std::ios::binary);
        f << "someone else's file";
    }
    ASSERT_EQ(::symlink(victim.c_str(), (out + "_REO").c_str()), 0);
    {
        ASSERT_EQ(tov_export_font_file(path.c_str(), out.c_str(), 1, 15000, 7000, 4000, 3000), 0);
    }
    EXPECT_EQ(slurp(victim), "someone else's file");
    int st = 0;
    auto a = read_font(path, false, &st);
    auto b = read_font(out, false, &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(a.size(), b.size());
}

// The export keeps its working storage from one call to the next: a small
// font exported after a larger one is written exactly as before it, with
// nothing of the larger font's directory left in the room behind its own.
TEST(LetterRoad, AnExportAfterALargerOneIsTheSame)
{
    TempDir dir;
    const std::string small = dir.file("small.vdx"), large = dir.file("large.vdx");
    comparison_params p;
    float one = 1;
    int zero = 0, yes = 1, status = -1;
    generate_letters(nullptr, &p.pen_width, &p.pen_thickness, &p.pen_angle, &p.second_angle, &zero,
                     &p.x_height, &p.ascender, &p.descender, &p.italic, &one, &p.textura,
                     &p.style, small.c_str(), "", &yes, &yes, &status, nullptr);
    ASSERT_EQ(status, 0);
    int step = 0;
    ASSERT_EQ(run_comparison(nullptr, p, large.c_str(), &step, nullptr), 0);
    int st = 0;
    ASSERT_GT(read_font(large, false, &st).size(), read_font(small, false, &st).size());
    // The dates (header words 50 to 55) may turn over between the calls.
    auto undated = [](std::string bytes) {
        if (bytes.size() >= 112)
            std::fill(bytes.begin() + 100, bytes.begin() + 112, '\0');
        return bytes;
    };
    // A new temporary font made after the larger one is the same file too.
    const std::string small_again = dir.file("small_again.vdx");
    generate_letters(nullptr, &p.pen_width, &p.pen_thickness, &p.pen_angle, &p.second_angle, &zero,
                     &p.x_height, &p.ascender, &p.descender, &p.italic, &one, &p.textura,
                     &p.style, small_again.c_str(), "", &yes, &yes, &status, nullptr);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(slurp(small).empty());
    EXPECT_TRUE(undated(slurp(small)) == undated(slurp(small_again)));

    const std::string first = dir.file("first.ovx"), between = dir.file("between.ovx"),
                      again = dir.file("again.ovx");
    for (int format : {1, 2}) {
        ASSERT_EQ(tov_export_font_file(small.c_str(), first.c_str(), format, 15000, 7000, 4000,
                                       3000),
                  0);
        ASSERT_EQ(tov_export_font_file(large.c_str(), between.c_str(), format, 15000, 7000, 4000,
                                       3000),
                  0);
        ASSERT_EQ(tov_export_font_file(small.c_str(), again.c_str(), format, 15000, 7000, 4000,
                                       3000),
                  0);
        const std::string a = slurp(first), b = slurp(again);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(undated(a) == undated(b)) << "format " << format;
    }
}

// An output name that holds something other than a plain file (a folder, a
// named pipe, a device) is refused before anything is written beside it:
// the export never puts a file in the place of a pipe or a device node.
TEST(LetterRoad, ExportRefusesAnOutputThatIsNoPlainFile)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    int step = 0;
    ASSERT_EQ(run_comparison(nullptr, p, path.c_str(), &step, nullptr), 0);
    const std::string fifo = dir.file("pipe.be"), folder = dir.file("folder.be");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    for (const std::string& out : {fifo, folder}) {
        std::vector<std::string> said;
        EXPECT_NE(tov_export_font_file(path.c_str(), out.c_str(), 2, 15000, 7000, 4000, 3000,
                                       [&](int, const char* t) { said.push_back(t); }),
                  0)
            << out;
        ASSERT_EQ(said.size(), 1u) << out;
        EXPECT_EQ(said[0], "[ERROR] " + out + " is no plain file; the font is not exported there.");
    }
    struct stat st = {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Nothing was left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              3);
}

// Random parameters over the sliders' ranges and beyond: every step ends
// with status 0 or a failure status, never a crash.
TEST(LetterRoad, RandomParametersNeverCrash)
{
    TempDir dir;
    std::string path = dir.file("r.vdx");
    skeleton_font* skel = nullptr;
#ifdef TOV_SKELETON_FONT
    int status = 0;
    {
        skel = readvdxfont(TOV_SKELETON_FONT, &status);
    }
#endif
    std::mt19937 rng(20261216);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    const float deg = 3.1415926f / 180.0f;
    int ok = 0, failed = 0;
    for (int round = 0; round < 12; ++round) {
        comparison_params p;
        bool wild = round % 4 == 3;
        p.pen_width = wild ? uni(-1000, 20000) : uni(100, 5000);
        p.pen_thickness = std::min(p.pen_width, wild ? uni(-100, 5000) : uni(1, 2000));
        p.pen_angle = (wild ? uni(-90, 180) : uni(1, 60)) * deg;
        p.second_angle = (wild ? uni(-90, 180) : uni(30, 60)) * deg;
        p.x_height = wild ? uni(-100, 20000) : uni(1000, 10000);
        p.ascender = wild ? uni(-100, 9000) : uni(100, 5000);
        p.descender = wild ? uni(-100, 9000) : uni(100, 5000);
        p.stretch = wild ? uni(-1, 4) : uni(0.01f, 2);
        p.textura = wild ? uni(-1, 3) : uni(0, 1);
        p.italic = wild ? uni(-120, 120) : uni(-30, 30);
        p.style = 1 + round % 2;
        p.stretch_exceptions = round % 3 == 0 ? "ilj" : "";
        p.angle_exceptions = round % 2 ? "vwxyz" : "kz";
        int step = 0;
        int st;
        {
            st = run_comparison(round % 3 == 1 ? skel : nullptr, p, path.c_str(), &step, nullptr);
        }
        (st == 0 ? ok : failed)++;
        EXPECT_TRUE(seq_unit_is_free(kOutputFontUnit));
    }
    EXPECT_GT(ok, 0);
    free_skeleton_font(&skel);
}

#ifdef TOV_PRESETS_FILE
// Every shipped preset generates, and lies within the sliders' ranges.
TEST(LetterRoad, ShippedPresetsAreValidAndGenerate)
{
    std::string text = slurp(TOV_PRESETS_FILE);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    TempDir dir;
    std::string path = dir.file("p.vdx");
    while (std::getline(lines, line)) {
        ++count;
        std::vector<std::string> f;
        std::string field;
        std::istringstream fields(line);
        while (std::getline(fields, field, ';'))
            f.push_back(field);
        ASSERT_EQ(f.size(), 14u) << line;
        if (count == 1) {
            EXPECT_EQ(f[0], "Default");
        }
        auto num = [&](int i) { return std::atof(f[i].c_str()); };
        struct Range {
            int field;
            double lo, hi;
        } ranges[] = {{1, 1, 50}, {2, 0.01, 20}, {3, 1, 60}, {4, 10, 100}, {5, 1, 50},
                      {6, 1, 50}, {7, 0.01, 2}, {8, 0, 1},  {9, -30, 30}, {12, 30, 60}};
        for (const Range& r : ranges) {
            EXPECT_GE(num(r.field), r.lo) << line;
            EXPECT_LE(num(r.field), r.hi) << line;
        }
        EXPECT_LE(num(2), num(1)) << line;

        comparison_params p;
        const float deg = 3.1415926f / 180.0f;
        p.pen_width = static_cast<float>(num(1) * 100);
        p.pen_thickness = static_cast<float>(num(2) * 100);
        p.pen_angle = static_cast<float>(num(3)) * deg;
        p.x_height = static_cast<float>(num(4) * 100);
        p.ascender = static_cast<float>(num(5) * 100);
        p.descender = static_cast<float>(num(6) * 100);
        p.stretch = static_cast<float>(num(7));
        p.textura = static_cast<float>(num(8));
        p.italic = static_cast<float>(num(9));
        p.stretch_exceptions = f[10];
        p.angle_exceptions = f[11];
        p.second_angle = static_cast<float>(num(12)) * deg;
        int step = 0, st;
        {
            st = run_comparison(nullptr, p, path.c_str(), &step, nullptr);
        }
        EXPECT_EQ(st, 0) << line << " step " << step;
    }
    EXPECT_GE(count, 7);
}
#endif

TEST(LetterRoad, ExportFitContourEdgeCases)
{
    std::vector<float> w[6];
    float* work[6];
    for (int k = 0; k < 6; ++k) {
        w[k].assign(1000, 0.0f);
        work[k] = w[k].data();
    }
    std::vector<int16_t> ol(1000);
    std::vector<float> ox(1000), oy(1000);
    std::vector<int32_t> src(1000);
    int count = -1;
    int32_t mode = 2;

    // No points: nothing written.
    int16_t none_l[1] = {12};
    float none_xy[1] = {0};
    EXPECT_EQ(export_fit_contour(none_l, none_xy, none_xy, 0, 0, nullptr, work, 1.0f, 25.0f,
                                 ol.data(), ox.data(), oy.data(), src.data(), &count, 1000, &mode),
              0);
    EXPECT_EQ(count, 0);

    // One point: kept with its label.
    int16_t one_l[1] = {12};
    float one_x[1] = {5}, one_y[1] = {7};
    int one_last[1] = {0};
    EXPECT_EQ(export_fit_contour(one_l, one_x, one_y, 1, 1, one_last, work, 1.0f, 25.0f,
                                 ol.data(), ox.data(), oy.data(), src.data(), &count, 1000, &mode),
              0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(ol[0], 12);
    EXPECT_FLOAT_EQ(ox[0], 5);

    // A square of corners, then a one-point contour that is dropped: the
    // square becomes a polygon of on-curve points.
    int16_t l[6] = {12, 13, 13, 13, 13, 12};
    float x[6] = {0, 0, 100, 100, 0, 50};
    float y[6] = {0, 100, 100, 0, 0, 50};
    int last[2] = {4, 5};
    {
        EXPECT_EQ(export_fit_contour(l, x, y, 6, 2, last, work, 1.0f, 25.0f, ol.data(),
                                     ox.data(), oy.data(), src.data(), &count, 1000, &mode),
                  0);
    }
    ASSERT_EQ(count, 5);
    EXPECT_EQ(std::vector<int16_t>(ol.begin(), ol.begin() + 5),
              (std::vector<int16_t>{12, 15, 15, 15, 15}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(ox[i], x[i]);
        EXPECT_FLOAT_EQ(oy[i], y[i]);
        EXPECT_EQ(src[i], i);
    }
}

namespace {

// Runs a comparison without skeleton and gives its status, its messages and
// what it printed on standard output.
struct RoadRun {
    int status = -1;
    int step = -1;
    std::vector<std::string> said;
    std::string printed;
};

RoadRun compare(const comparison_params& p, const std::string& path,
            const skeleton_font* skel = nullptr)
{
    RoadRun r;
    testing::internal::CaptureStdout();
    r.status = run_comparison(skel, p, path.c_str(), &r.step,
                              [&](int, const char* t) { r.said.push_back(t); });
    r.printed = testing::internal::GetCapturedStdout();
    return r;
}

bool said_starting(const RoadRun& r, const std::string& start)
{
    for (const std::string& t : r.said)
        if (t.rfind(start, 0) == 0)
            return true;
    return false;
}

// Entry 11 of every character is entry 8 - entry 9 - entry 10, all whole.
void widths_add_up(const std::map<int, ReadChar>& chars)
{
    for (const auto& [n, c] : chars) {
        for (int k = 8; k <= 11; ++k)
            EXPECT_EQ(c.head[k], std::trunc(c.head[k])) << "char " << n << " entry " << k;
        EXPECT_EQ(c.head[11], c.head[8] - c.head[9] - c.head[10]) << "char " << n;
    }
}

} // namespace

// At pen angle 0 the crossbar of f and t has no height: both letters are
// built, with points and a positive advance, and nothing is left out.
TEST(LetterRoad, PenAngleZeroBuildsEveryLetter)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    p.pen_angle = 0.0f;
    RoadRun r = compare(p, path);
    ASSERT_EQ(r.status, 0) << "step " << r.step;
    EXPECT_FALSE(said_starting(r, "[WARNING] Letter "));
    int st = 0;
    auto chars = by_number(read_font(path, false, &st));
    ASSERT_EQ(st, 0);
    for (int n = 301; n <= 326; ++n) {
        ASSERT_EQ(chars.count(n), 1u) << n;
        EXPECT_FALSE(chars[n].labels.empty()) << n;
        EXPECT_GT(chars[n].head[8], 0) << n;
    }
    widths_add_up(chars);
}

// z with a pen thickness beyond the pen width has no sound construction: it
// is left out with a warning that names it, and the step still succeeds.
TEST(LetterRoad, ALetterWithoutAConstructionIsLeftOutWithAWarning)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    float thick = p.pen_width * 1.2f, one = 1.0f;
    int zero = 0, yes = 1, status = -1;
    std::vector<std::string> said;
    generate_letters(nullptr, &p.pen_width, &thick, &p.pen_angle, &p.second_angle, &zero,
                     &p.x_height, &p.ascender, &p.descender, &p.italic, &one, &p.textura,
                     &p.style, path.c_str(), "yz", &yes, &yes, &status,
                     [&](int, const char* t) { said.push_back(t); });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "[WARNING] Letter z could not be built (status 3); it is left out.");
    int st = 0;
    auto chars = by_number(read_font(path, false, &st));
    ASSERT_EQ(st, 0);
    EXPECT_EQ(chars.count(326), 0u);
    EXPECT_EQ(chars.count(325), 1u);
    EXPECT_EQ(chars.count(999), 1u);
}

// Whatever fails inside a letter (an overlap removal, a contouring) reaches
// the message callback as a warning naming the letter; nothing is printed
// on standard output.
// The parameter sets are ones that broke letters in a sweep of the sliders.
TEST(LetterRoad, FailuresInsideALetterReachTheCallback)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    const float deg = 3.1415926f / 180.0f;
    struct Params {
        float width, thickness, angle, x_height;
        int style;
    };
    for (const Params& q : {Params{1000, 100, 0, 4000, 1}, Params{1795, 100, 30, 4000, 1},
                            Params{1000, 100, 1, 4000, 2}, Params{1204, 19, 36, 7027, 2}}) {
        comparison_params p;
        p.pen_width = q.width;
        p.pen_thickness = q.thickness;
        p.pen_angle = q.angle * deg;
        p.x_height = q.x_height;
        p.style = q.style;
        RoadRun r = compare(p, path);
        SCOPED_TRACE(std::to_string(q.width) + " " + std::to_string(q.angle));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.printed, "");
        for (const std::string& t : r.said)
            EXPECT_TRUE(t.rfind("step ", 0) == 0 ||
                        t.rfind("[WARNING] Contouring of letter ", 0) == 0 ||
                        t.rfind("[WARNING] Overlap removal of letter ", 0) == 0)
                << t;
    }
}

// The side bearings follow the driver's table at stretch factors other than
// 1: each computed bearing is multiplied by the factor, so the advances are
// the table's reference distances times the factor, and the fixed bearings
// 50 times the factor; character 999 keeps the unstretched counter width.
// The stored widths add up. (The store keeps the points from xmin = 0, so
// the bearings show through the advances and the fixed sides.)
TEST(LetterRoad, SideBearingsFollowTheTableWhenStretched)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    for (float s : {0.8f, 1.3f}) {
        SCOPED_TRACE(s);
        comparison_params p;
        p.stretch = s;
        p.angle_exceptions.clear();  // one model for every letter
        RoadRun r = compare(p, path);
        ASSERT_EQ(r.status, 0);
        int st = 0;
        auto chars = by_number(read_font(path, false, &st));
        ASSERT_EQ(st, 0);
        widths_add_up(chars);
        pen_model m = model_of(p);
        const double L = m.left_reference, R = m.right_reference, w = m.counter_width;
        const double x77 = m.points.x[77];
        const double fixed = 50.0 * s;
        for (int n = 301; n <= 326; ++n) {
            const ReadChar& c = chars[n];
            ASSERT_FALSE(c.x.empty()) << n;
            const char letter = static_cast<char>('a' + n - 301);
            SCOPED_TRACE(std::string(1, letter));
            const bool left_fixed = std::strchr("avwxyz", letter) != nullptr;
            const bool right_fixed = std::strchr("certvwxyz", letter) != nullptr;
            if (left_fixed) {
                EXPECT_EQ(c.head[9], std::round(fixed));
            }
            if (right_fixed) {
                EXPECT_NEAR(c.head[11], fixed, 1.0);
            }
            if (letter == 'i' || letter == 'l') {
                EXPECT_NEAR(c.head[11], c.head[9], 1.0);
            }
            // From the left reference line to the right one (or its variant).
            double span = 0;
            if (std::strchr("bdghknopqu", letter))
                span = R - L;
            else if (letter == 'm')
                span = R + w - L;
            else if (letter == 'j')
                span = w;
            else if (letter == 'f' || letter == 's')
                span = x77 + 50 - L;
            if (span != 0) {
                EXPECT_NEAR(c.head[8], s * span, 1.0);
            }
        }
        EXPECT_EQ(chars[999].head[8], std::round(w));
        EXPECT_EQ(chars[999].head[9], std::round(w));
        EXPECT_EQ(chars[1].head[9], std::round(m.half_pen_width));
    }
}

// With the second model the reference lines are read after it: they follow
// the moved stem corners of the letters in the pen angle exception list
// (here n and b), whose side bearings are measured from them.
TEST(LetterRoad, SecondModelLettersTakeTheirMeasuresFromTheSecondModel)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    p.angle_exceptions = "nb";
    RoadRun r = compare(p, path);
    ASSERT_EQ(r.status, 0);
    int st = 0;
    auto chars = by_number(read_font(path, false, &st));
    ASSERT_EQ(st, 0);
    pen_params pp;
    pp.pen_width = p.pen_width;
    pp.pen_angle = p.pen_angle;
    pp.second_angle = p.second_angle;
    pp.second_model = 1;
    pp.x_height = p.x_height;
    pp.ascender = p.ascender;
    pp.descender = p.descender;
    auto second = std::make_unique<pen_model>();
    ASSERT_EQ(make_pen_model(&pp, second.get()), 0);
    const pen_model first = model_of(p);
    // The second model moves the left top corners of both stems alike: the
    // counter width stays, the reference lines move by half the shift.
    const float shift = second->points.x[150] - first.points.x[150];
    ASSERT_GT(std::fabs(shift), 20.0f);
    EXPECT_FLOAT_EQ(second->counter_width, first.counter_width);
    EXPECT_NEAR(second->left_reference - first.left_reference, shift / 2, 0.01);
    EXPECT_NEAR(second->right_reference - first.right_reference, shift / 2, 0.01);
    // The letters' extent, built as the driver builds it (no textura, no
    // slant, stretch 1), gives the bearings against the second model's lines.
    letter_params lp;
    lp.style = p.style;
    lp.pen_width = p.pen_width;
    lp.pen_thickness = p.pen_thickness;
    for (char letter : {'b', 'n'}) {
        SCOPED_TRACE(std::string(1, letter));
        auto out = std::make_unique<letter_outline>();
        ASSERT_EQ(letter_recipe_for(letter)(second.get(), &lp, out.get()), 0);
        ASSERT_EQ(contour_letter_outline(0, &out->count, out->labels, out->x, out->y,
                                         kLetterCapacity, &p.pen_thickness, &p.pen_angle),
                  0);
        float xmin = 0, xmax = 0;
        array_minmax(out->x, out->count, &xmin, &xmax);
        const ReadChar& c = chars[301 + letter - 'a'];
        EXPECT_EQ(c.head[9], std::round(xmin - second->left_reference));
        EXPECT_NEAR(c.head[11], second->right_reference - xmax, 1.0);
    }
}

// Values that end in a 16-bit header word are checked before the
// conversion: an x-height line beyond it is refused before anything is
// written, and so are the export's body size and heights.
TEST(LetterRoad, HeaderValuesThatDoNotFitAreRefused)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    ASSERT_EQ(compare(p, path).status, 0);
    const std::string before = slurp(path);
    comparison_params high = p;
    high.x_height = 40000.0f;
    RoadRun r = compare(high, path);
    EXPECT_EQ(r.status, GENERATE_BAD_MODEL);
    EXPECT_EQ(r.step, 1);
    ASSERT_FALSE(r.said.empty());
    EXPECT_EQ(r.said.back().rfind("[ERROR] No pen model: the x-height line", 0), 0u)
        << r.said.back();
    EXPECT_EQ(slurp(path), before);

    std::string out = dir.file("out.be");
    {
        std::ofstream f(out, std::ios::binary);
        f << "the user's font";
    }
    struct Case {
        int body, cap, x, desc;
    };
    for (const Case& c : {Case{99999, 7000, 4000, 3000}, Case{0, 7000, 4000, 3000},
                          Case{-1, 7000, 4000, 3000}, Case{15000, 40000, 4000, 3000},
                          Case{15000, 7000, -40000, 3000}, Case{15000, 7000, 4000, 32768}}) {
        std::vector<std::string> said;
        EXPECT_EQ(tov_export_font_file(path.c_str(), out.c_str(), 2, c.body, c.cap, c.x, c.desc,
                                       [&](int, const char* t) { said.push_back(t); }),
                  SEQ_BAD_ARGUMENT);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("[ERROR] ", 0), 0u);
    }
    EXPECT_EQ(slurp(out), "the user's font");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              2);
}

// A comparison that fails names its cause in the callback, whatever the
// failing value: a pen thickness below zero (also after the window has
// limited it to a negative width), or heights so large that a character
// cannot be written. Nothing of it is only printed: standard output holds
// at most the character writer's own report of its failure.
TEST(LetterRoad, AFailedComparisonSaysWhy)
{
    TempDir dir;
    const std::string path = dir.file("t.vdx");
    struct Case {
        const char* what;
        float thickness, width, ascender, descender;
        const char* cause;
    };
    const Case cases[] = {
        {"negative thickness", -500.0f, 1000.0f, 3000.0f, 3000.0f,
         "[ERROR] No pen model: the pen thickness is not usable."},
        {"negative width", -500.0f, -500.0f, 3000.0f, 3000.0f,
         "[ERROR] No pen model: a pen or height value is not usable."},
        {"huge ascender", 100.0f, 1000.0f, 1e32f, 3000.0f, "[ERROR] Character "},
        {"huge descender", 100.0f, 1000.0f, 3000.0f, 1e32f, "[ERROR] Character "},
    };
    for (const Case& c : cases) {
        comparison_params p;
        p.pen_thickness = c.thickness;
        p.pen_width = c.width;
        p.ascender = c.ascender;
        p.descender = c.descender;
        RoadRun r = compare(p, path);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_TRUE(said_starting(r, c.cause)) << c.what << ": " << (r.said.empty() ? "" : r.said.back());
        std::istringstream printed(r.printed);
        for (std::string line; std::getline(printed, line);)
            EXPECT_EQ(line.rfind(" testwrite: error rwbvdx status ", 0), 0u) << c.what << ": " << line;
    }
}

// The export keeps the permissions of the file it replaces and writes every
// character with widths that add up, in both forms.
TEST(LetterRoad, ExportKeepsThePermissionsAndTheWidths)
{
    TempDir dir;
    std::string path = dir.file("t.vdx");
    comparison_params p;
    p.stretch = 1.3f;
    ASSERT_EQ(compare(p, path).status, 0);
    for (const char* name : {"out.vdx", "out.be"}) {
        std::string out = dir.file(name);
        {
            std::ofstream f(out, std::ios::binary);
            f << "old";
        }
        ::chmod(out.c_str(), 0640);
        const int format = std::string(name) == "out.vdx" ? 1 : 2;
        ASSERT_EQ(tov_export_font_file(path.c_str(), out.c_str(), format, 15000, 7000, 4000, 3000),
                  0);
        struct stat st;
        ASSERT_EQ(::stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << name;
        int status = 0;
        auto chars = by_number(read_font(out, format == 2, &status));
        ASSERT_EQ(status, 0);
        EXPECT_GT(chars.size(), 27u);
        widths_add_up(chars);
    }
}

// The driver and the export keep their buffers from call to call: a second
// run, after other parameters, gives the same characters as the first.
TEST(LetterRoad, RepeatedRunsGiveTheSameCharacters)
{
    TempDir dir;
    std::string a = dir.file("a.vdx"), b = dir.file("b.vdx");
    comparison_params p;
    comparison_params other;
    other.pen_width = 1500;
    other.pen_angle = 0.3f;
    other.style = 2;
    other.textura = 0.5f;
    ASSERT_EQ(compare(p, a).status, 0);
    ASSERT_EQ(compare(other, b).status, 0);
    ASSERT_EQ(compare(p, b).status, 0);
    auto same = [](const std::string& x, const std::string& y, bool cubic) {
        int st = 0;
        auto cx = read_font(x, cubic, &st);
        EXPECT_EQ(st, 0);
        auto cy = read_font(y, cubic, &st);
        EXPECT_EQ(st, 0);
        ASSERT_EQ(cx.size(), cy.size());
        for (size_t i = 0; i < cx.size(); ++i) {
            EXPECT_EQ(cx[i].number, cy[i].number);
            EXPECT_EQ(cx[i].labels, cy[i].labels) << cx[i].number;
            EXPECT_EQ(cx[i].x, cy[i].x) << cx[i].number;
            EXPECT_EQ(cx[i].y, cy[i].y) << cx[i].number;
            for (int k = 7; k <= 15; ++k)
                EXPECT_EQ(cx[i].head[k], cy[i].head[k]) << cx[i].number;
        }
    };
    same(a, b, false);
    std::string ea = dir.file("a.be"), eb = dir.file("b.be");
    ASSERT_EQ(tov_export_font_file(a.c_str(), ea.c_str(), 2, 15000, 7000, 4000, 3000), 0);
    // A failed export in between (no such font).
    ASSERT_NE(tov_export_font_file(dir.file("other.vdx").c_str(), eb.c_str(), 2, 15000, 7000,
                                   4000, 3000),
              0);
    ASSERT_EQ(compare(other, dir.file("o.vdx")).status, 0);
    ASSERT_EQ(tov_export_font_file(dir.file("o.vdx").c_str(), eb.c_str(), 2, 15000, 7000, 4000,
                                   3000),
              0);
    ASSERT_EQ(tov_export_font_file(b.c_str(), eb.c_str(), 2, 15000, 7000, 4000, 3000), 0);
    same(ea, eb, true);
}

#ifdef TOV_SKELETON_FONT
// A comparison keeps its temporary font open from step to step and writes it
// back once: the font is the one that the steps write when each opens,
// writes and closes the font itself (the date words aside), with the
// reference character written again by step 2 and a step left out.
TEST(LetterRoad, ComparisonWritesWhatItsStepsWriteOneByOne)
{
    int status = 0;
    skeleton_font* skel = readvdxfont(TOV_SKELETON_FONT, &status);
    ASSERT_NE(skel, nullptr);
    TempDir dir;
    comparison_params p;
    p.stretch = 1.2f;
    p.stretch_exceptions = "il";
    p.angle_exceptions = "vwy";
    const std::string whole = dir.file("whole.vdx"), steps = dir.file("steps.vdx");
    int step = -1;
    ASSERT_EQ(run_comparison(skel, p, whole.c_str(), &step, nullptr), 0);

    std::string groups[4];
    comparison_letter_groups(p.angle_exceptions, p.stretch_exceptions, groups);
    ASSERT_TRUE(groups[3].empty()); // step 4 is left out
    const float one = 1.0f;
    const struct {
        const char* letters;
        int second;
        const float* stretch;
        int new_file, refchar;
    } runs[4] = {{groups[0].c_str(), 0, &p.stretch, 1, 1},
                 {groups[1].c_str(), 0, &one, 0, 1},
                 {groups[2].c_str(), 1, &p.stretch, 0, 0},
                 {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, &p.stretch, 0, 0}};
    for (const auto& r : runs) {
        int st = -1;
        generate_letters(skel, &p.pen_width, &p.pen_thickness, &p.pen_angle, &p.second_angle,
                         &r.second, &p.x_height, &p.ascender, &p.descender, &p.italic,
                         r.stretch, &p.textura, &p.style, steps.c_str(), r.letters,
                         &r.new_file, &r.refchar, &st, nullptr);
        ASSERT_EQ(st, 0) << r.letters;
    }
    free_skeleton_font(&skel);
    std::string a = slurp(whole), b = slurp(steps);
    ASSERT_GT(a.size(), 112u);
    ASSERT_EQ(a.size(), b.size());
    // Words 53 to 55 hold the date of the write-back.
    a.replace(106, 6, 6, '\0');
    b.replace(106, 6, 6, '\0');
    EXPECT_TRUE(a == b);
}
#endif

// A later step that finds no pen model ends the comparison with its number;
// what the earlier steps wrote is in the font.
TEST(LetterRoad, ALaterStepThatFailsKeepsWhatTheEarlierStepsWrote)
{
    TempDir dir;
    const std::string path = dir.file("t.vdx");
    comparison_params p;
    p.second_angle = std::nanf("");
    int step = -1;
    EXPECT_EQ(run_comparison(nullptr, p, path.c_str(), &step, nullptr), GENERATE_BAD_MODEL);
    EXPECT_EQ(step, 3);
    int st = -1;
    const auto chars = read_font(path, false, &st);
    ASSERT_EQ(st, 0);
    std::set<int> numbers;
    for (const auto& c : chars)
        numbers.insert(c.number);
    EXPECT_TRUE(numbers.count(1) && numbers.count(301) && numbers.count(999));
    EXPECT_FALSE(numbers.count(322)); // v belongs to the failed step
}

#ifdef TOV_SKELETON_FONT
// Real fonts of other kinds and damaged copies of the road's own fonts (cut
// short, bytes changed) through the skeleton reader, a comparison with what
// it reads, and the export: each gives a font or a status with its cause in
// the callback, never a crash, and a failed export leaves the existing file.
TEST(LetterRoad, ForeignAndDamagedFontsGiveAStatus)
{
    TempDir dir;
    const std::string generated = dir.file("generated.vdx");
    ASSERT_EQ(compare(comparison_params{}, generated).status, 0);
    const std::string exported = dir.file("exported.ovx");
    ASSERT_EQ(tov_export_font_file(generated.c_str(), exported.c_str(), 2, 15000, 7000, 4000, 3000),
              0);
    std::vector<std::string> sources = {TOV_SKELETON_FONT, generated, exported};
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSerif-Bold.ttf"}) {
        const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + name;
        if (!slurp(path).empty())
            sources.push_back(path);
    }
    std::vector<std::string> bytes;
    for (const std::string& s : sources) {
        bytes.push_back(slurp(s));
        ASSERT_FALSE(bytes.back().empty()) << s;
    }
    const std::string input = dir.file("input.vdx"), out = dir.file("out.ovx"),
                      font = dir.file("t.vdx");
    auto probe = [&](const std::string& what, bool run) {
        SCOPED_TRACE(what);
        std::vector<std::string> said;
        auto collect = [&](int, const char* t) { said.push_back(t); };
        int status = -1;
        skeleton_font* skel = readvdxfont(input.c_str(), &status, collect);
        if (!skel) {
            EXPECT_NE(status, 0);
            ASSERT_FALSE(said.empty());
            EXPECT_EQ(said[0].rfind("[ERROR] ", 0), 0u) << said[0];
        } else if (run) {
            EXPECT_EQ(compare(comparison_params{}, font, skel).status, 0);
        }
        free_skeleton_font(&skel);
        for (int format : {1, 2}) {
            {
                std::ofstream f(out, std::ios::binary);
                f << "the user's font";
            }
            said.clear();
            const int st = tov_export_font_file(input.c_str(), out.c_str(), format, 15000, 7000,
                                                4000, 3000, collect);
            if (st != 0) {
                EXPECT_EQ(slurp(out), "the user's font");
                bool error = false;
                for (const std::string& t : said)
                    error = error || t.rfind("[ERROR] ", 0) == 0;
                EXPECT_TRUE(error) << st;
            }
        }
    };
    for (size_t i = 0; i < sources.size(); ++i) {
        std::ofstream(input, std::ios::binary) << bytes[i];
        probe(sources[i], true);
    }
    std::mt19937 rng(2017);
    for (int i = 0; i < 200; ++i) {
        const size_t k = rng() % bytes.size();
        std::string b = bytes[k];
        if (rng() % 2) {
            b.resize(rng() % b.size());
        } else {
            for (int j = 1 + static_cast<int>(rng() % 20); j > 0; --j)
                b[rng() % b.size()] ^= static_cast<char>(1 + rng() % 255);
        }
        std::ofstream(input, std::ios::binary) << b;
        probe(sources[k] + " damaged " + std::to_string(i), i % 20 == 0);
    }
}
#endif
