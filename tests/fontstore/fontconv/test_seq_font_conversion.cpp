// Whole-font conversion of sequential fonts: same-form rescaling, digitised to cubic and back,
// refusals of existing characters, the new font's name, reserved units and the settings reset.
#include "seq_font_fixture.h"

#include <algorithm>

using namespace convtest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The three shapes cover rounding, curves and a character without points; their numbers ascend, so
// they are read back in this order.
std::vector<Glyph> glyphs()
{
    std::vector<Glyph> g(3);
    g[0].number = 65;  // a square with fractional corners
    // The first corner is repeated to close the square. The first pass alone finds k empty and
    // adds a 12; the others add 13.
    for (auto p : {std::make_pair(1500.4, 0.3), std::make_pair(9000.6, 0.3),
                   std::make_pair(9000.6, 10000.0), std::make_pair(1500.4, 10000.0),
                   std::make_pair(1500.4, 0.3)})
        g[0].add(g[0].k.empty() ? 12 : 13, p.first, p.second);
    g[0].lsb = 1500.4f;
    g[0].rsb = 999.6f;
    g[1].number = 111;  // an o: a circle of 16 curve points
    // One point every 22.5 degrees around (5000, 4000), all on the circle of radius 4000. The add
    // after the loop repeats the start, which makes 17 points.
    for (int i = 0; i < 16; ++i)
        g[1].add(i == 0 ? 12 : 14, 5000 + 4000 * std::cos(2 * kPi * i / 16),
                 4000 + 4000 * std::sin(2 * kPi * i / 16));
    g[1].add(14, 9000, 4000);
    g[1].lsb = 1000;
    g[1].rsb = 1000;
    g[2].number = 300;  // an empty character
    g[2].lsb = 2000;
    g[2].rsb = 2000;
    return g;
}

struct Messages {
    std::vector<std::string> lines;
    conv_message sink()
    {
        // The lambda holds a pointer to this object, so the object must outlive the conversion. A
        // flag other than 0 fails the test, but the line is still kept.
        return [this](int flag, const char* text) {
            EXPECT_EQ(flag, 0);
            lines.push_back(text);
        };
    }
};

} // namespace

TEST(SeqFontConversion, SameFormRoundsAndNamesTheNewFont)
{
    // mkdtemp replaces the six X in place, hence a writable string. The folder of its own lets the
    // file be named without the prefix of temp_path.
    std::string folder = temp_path("folderXXXXXX");
    ASSERT_NE(::mkdtemp(&folder[0]), nullptr);
    const std::string in = temp_path("same.vdx"), out = folder + "/abcdefghijkl.vdx";
    ASSERT_EQ(write_font(in, "vx", 15000, glyphs()), 0);
    std::remove(out.c_str());
    Messages m;
    int status = -1;
    // Body 0 means the input's own body, as the 15000 in header word 60 confirms.
    EXPECT_EQ(conv_font_1to1(in.c_str(), out.c_str(), "vx", "vx", 0, 1, &status, m.sink()), 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(m.lines.empty());
    int st = 0;
    std::vector<int16_t> header;
    auto chars = read_font(out, false, &st, &header);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(header[60], 15000);
    EXPECT_EQ(header[64], 120);
    // The name starts at word 3 and is compared over ten bytes, so the twelve letters of the file
    // name are cut to abcdefghij.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&header[3]), 10), "abcdefghij");
    for (const ReadChar& c : chars)
        for (size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_EQ(c.x[i], std::round(c.x[i]));
            EXPECT_EQ(c.y[i], std::round(c.y[i]));
        }
    // Characters are read relative to their box: the square's side is 7500.2 long.
    EXPECT_EQ(chars[0].x[1], 7500.0f);
    EXPECT_EQ(chars[0].head[9], 1500.0f);
    std::remove(in.c_str());
    std::remove(out.c_str());
    ::rmdir(folder.c_str());
}

// Goes from body 15000 to 1000 on the way to cubic and stays at 1000 on the way back, so lengths
// end up at a fifteenth of the original.
TEST(SeqFontConversion, DigitisedToCubicAndBack)
{
    const std::string vdx = temp_path("dig.vdx"), be = temp_path("cub.be"),
                      back = temp_path("back.vdx");
    ASSERT_EQ(write_font(vdx, "vx", 15000, glyphs()), 0);
    for (const std::string& p : {be, back})
        std::remove(p.c_str());
    Messages m;
    int status = -1;
    ASSERT_EQ(conv_font_1to1(vdx.c_str(), be.c_str(), "vx", "be", 1000, 1, &status, m.sink()), 0)
        << (m.lines.empty() ? "" : m.lines[0]);
    int st = 0;
    std::vector<int16_t> header;
    auto cubic = read_font(be, true, &st, &header);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(cubic.size(), 3u);
    EXPECT_EQ(header[60], 1000);
    EXPECT_EQ(header[64], 8);  // 120 * 1000 / 15000
    EXPECT_EQ(header[67], 6);
    for (const ReadChar& c : cubic) {
        // Whole side bearings in the 15000 body, scaled to 1000 and stored as whole numbers
        // each: the parts add up to the advance within the rounding of the three.
        EXPECT_NEAR(c.head[8], c.head[9] + c.head[10] + c.head[11], 1.5) << c.number;
        // Counts the control points since the last point on the outline: a line has none and a
        // cubic section two, so an odd count means a broken section.
        int controls = 0;
        for (size_t i = 0; i < c.k.size(); ++i) {
            if (c.k[i] == 14) {
                ++controls;
                continue;
            }
            EXPECT_EQ(controls % 2, 0) << c.number;
            controls = 0;
        }
    }
    // The o is a circle of radius 266.67 at body 1000: its on-curve points lie on it.
    auto centre = [](const ReadChar& c, double* cx, double* cy) {
        // Characters come back shifted to their box, so the original centre (5000, 4000) is of no
        // use; the middle of the box takes its place.
        float x0, x1, y0, y1;
        coord_minmax(c.k.data(), c.x.data(), static_cast<int>(c.k.size()), &x0, &x1);
        coord_minmax(c.k.data(), c.y.data(), static_cast<int>(c.k.size()), &y0, &y1);
        *cx = (x0 + x1) / 2.0;
        *cy = (y0 + y1) / 2.0;
    };
    const ReadChar& o = cubic[1];
    EXPECT_EQ(o.number, 111);
    // A start and four cubic sections of three points each, 1 + 4 * 3, are the least accepted.
    ASSERT_GE(o.k.size(), 13u);
    double cx, cy;
    centre(o, &cx, &cy);
    for (size_t i = 0; i < o.k.size(); ++i) {
        const double r = std::hypot(o.x[i] - cx, o.y[i] - cy);
        if (o.k[i] != 14) {
            EXPECT_NEAR(r, 800.0 / 3, 1.0) << i;
        }
    }
    ASSERT_EQ(conv_font_1to1(be.c_str(), back.c_str(), "be", "vx", 0, 1, &status, m.sink()), 0);
    auto dig = read_font(back, false, &st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(dig.size(), 3u);
    centre(dig[1], &cx, &cy);
    // No point is left out here: in the digitised form 14 marks points on the curve, not control
    // points. The margin is wider than above, 1.5 instead of 1.
    for (size_t i = 0; i < dig[1].k.size(); ++i) {
        const double r = std::hypot(dig[1].x[i] - cx, dig[1].y[i] - cy);
        EXPECT_NEAR(r, 800.0 / 3, 1.5) << i;
    }
    // The square's corners come back as corners (turned clockwise as an outer contour), whole
    // numbers at body 1000.
    ASSERT_EQ(dig[0].k.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(dig[0].k[i], i == 0 ? 12 : 13);
        // 7500.2 / 15 is about 500.01 and rounds to 500, so x is 0 or 500.
        EXPECT_TRUE(dig[0].x[i] == 0.0f || dig[0].x[i] == std::round(7500.2f / 15)) << i;
    }
    // At the input's own body the whole side bearings are kept exactly.
    const std::string same = temp_path("same.be");
    std::remove(same.c_str());
    ASSERT_EQ(conv_font_1to1(vdx.c_str(), same.c_str(), "vx", "be", 0, 1, &status, m.sink()), 0);
    for (const ReadChar& c : read_font(same, true, &st)) {
        EXPECT_EQ(c.head[8], c.head[9] + c.head[10] + c.head[11]) << c.number;
        EXPECT_EQ(c.head[9], std::round(c.head[9]));
    }
    std::remove(same.c_str());
    for (const std::string& p : {vdx, be, back})
        std::remove(p.c_str());
}

// The first run fills the output and the second finds all three numbers taken. A refusal is a
// warning: one line per character in number order, with status and result still 0.
TEST(SeqFontConversion, ExistingCharactersAreRefusedOnce)
{
    const std::string in = temp_path("refuse_in.vdx"), out = temp_path("refuse_out.vdx");
    ASSERT_EQ(write_font(in, "vx", 15000, glyphs()), 0);
    std::remove(out.c_str());
    Messages first, second;
    int status = -1;
    ASSERT_EQ(conv_font_1to1(in.c_str(), out.c_str(), "vx", "vx", 0, 0, &status, first.sink()),
              0);
    EXPECT_EQ(conv_font_1to1(in.c_str(), out.c_str(), "vx", "vx", 0, 0, &status, second.sink()),
              0);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(second.lines.size(), 3u);
    EXPECT_EQ(second.lines[0], "*** warning : refused to override existing character 65 ***");
    EXPECT_EQ(second.lines[2], "*** warning : refused to override existing character 300 ***");
    std::remove(in.c_str());
    std::remove(out.c_str());
}

TEST(SeqFontConversion, FailuresCloseEverything)
{
    const std::string in = temp_path("fail_in.vdx"), out = temp_path("fail_out.be");
    ASSERT_EQ(write_font(in, "vx", 15000, glyphs()), 0);
    std::remove(out.c_str());
    Messages m;
    int status = -1;
    EXPECT_EQ(conv_font_1to1((in + ".missing").c_str(), out.c_str(), "vx", "be", 0, 1, &status,
                             m.sink()),
              CONV_OPEN_INPUT);
    ASSERT_EQ(m.lines.size(), 1u);
    EXPECT_EQ(m.lines[0], "*** error while opening input font ***");
    // Units 10 and 11 are the ones the conversion reserves; one left open would block the next
    // conversion, as the last case shows for unit 10.
    EXPECT_TRUE(seq_unit_is_free(10));
    EXPECT_TRUE(seq_unit_is_free(11));
    // An output in a missing folder cannot be created: the input is closed again.
    EXPECT_EQ(conv_font_1to1(in.c_str(), (out + ".d/x.be").c_str(), "vx", "be", 0, 1, &status,
                             m.sink()),
              CONV_CREATE_OUTPUT);
    EXPECT_TRUE(seq_unit_is_free(10));
    EXPECT_TRUE(seq_unit_is_free(11));
    // A reserved unit that is in use refuses the conversion and keeps its stream.
    std::vector<int16_t> image(kWords);
    char kind = 's';
    ASSERT_EQ(rws_call(4, 10, in, image, &kind), 0);
    // The stream is compared before and after, so a conversion that closed or replaced the one
    // held here would be noticed.
    std::FILE* held = seq_unit_slot(10)->stream;
    EXPECT_EQ(conv_font_1to1(in.c_str(), out.c_str(), "vx", "be", 0, 1, &status, m.sink()),
              CONV_OPEN_INPUT);
    EXPECT_EQ(seq_unit_slot(10)->stream, held);
    rws_call(5, 10, in, image, &kind);
    std::remove(in.c_str());
    std::remove(out.c_str());
}

// offset_x and corner_mode have to survive the call, while area_limit and line_slope_tolerance go
// back to 2000 and 0.00001.
TEST(SeqFontConversion, SettingsResetKeepsTheFirstFourWords)
{
    contour_common.offset_x = 11.0f;
    contour_common.corner_mode = 2;
    contour_common.area_limit = 5.0f;
    contour_common.line_slope_tolerance = 0.5f;
    EXPECT_EQ(conv_param_defaults(), 0);
    EXPECT_EQ(contour_common.offset_x, 11.0f);
    EXPECT_EQ(contour_common.corner_mode, 2);
    EXPECT_EQ(contour_common.area_limit, 2000.0f);
    EXPECT_EQ(contour_common.line_slope_tolerance, 0.00001f);
    // contour_common is shared by the whole process, so the values that survived would otherwise
    // reach the tests run later.
    contouring_settings_defaults();
}
