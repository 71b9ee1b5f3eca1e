// Stroking of skeleton characters and the corner passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fontstore/fontstore.h"
#include "generator/generator.h"
#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"
#include "road_test_util.h"

using namespace road_test;

namespace {

// True when the overlap merge engine unites two overlapping squares.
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

#define REQUIRE_MERGE_ENGINE()                                                                 \
    if (!merge_engine_available())                                                             \
    GTEST_SKIP() << "the overlap merge engine is not in the outline library"

// A sequential font file that stroked characters are written into, read
// back once closed.
struct SeqFontFile {
    std::string path;
    std::vector<int16_t> image = std::vector<int16_t>(kFontBufferWords),
                         data = std::vector<int16_t>(kFontBufferWords);
    int32_t size = kFontBufferWords, unit = kOutputFontUnit;
    int ic = kFontBufferWords, dc = kFontBufferWords;
    char kind = 's';

    int open(const std::string& file)
    {
        path = file;
        int32_t st = 0, fn = 2;
        rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st,
            static_cast<int32_t>(path.size()));
        if (st == 0) rws_seq_header_init(image.data(), "testwrite", "vx", 9, 2);
        return st;
    }
    std::vector<ReadChar> close(int* status)
    {
        int32_t st = 0;
        for (int32_t fn : {3, 5})
            rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st,
                static_cast<int32_t>(path.size()));
        return read_font(path, false, status);
    }
};

// A written character's contours each start with a contour label and end
// on their start point, none crossing itself or another.
void expect_closed_uncrossed(const ReadChar& c)
{
    const int n = static_cast<int>(c.labels.size());
    ASSERT_GT(n, 0);
    for (int i = 0; i < n;) {
        EXPECT_EQ(c.labels[i], 12);
        int j = i + 1;
        while (j < n && c.labels[j] != 12) ++j;
        EXPECT_EQ(c.x[j - 1], c.x[i]);
        EXPECT_EQ(c.y[j - 1], c.y[i]);
        i = j;
    }
    EXPECT_FALSE(tov::outline_contours_cross(n, c.labels.data(), c.x.data(), c.y.data()));
}

struct Stroked {
    int status = -1;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    float left = 0, right = 0;
};

// Strokes the points with pen W x T at angle alpha, scale 1 (H = top + T).
Stroked stroke(const std::vector<int16_t>& labels, const std::vector<float>& x,
               const std::vector<float>& y, float W, float T, float alpha, float left = -1000,
               float right = 1000)
{
    Stroked r;
    int n = static_cast<int>(labels.size());
    int cap = 10 * n + 100;
    r.labels.resize(cap);
    r.x.resize(cap);
    r.y.resize(cap);
    float header[17] = {};
    float textura = 0, s = 1, italic = 0, asc = 3000, top = 7000, H = top + T;
    int number = 101, out_n = 0;
    r.left = left;
    r.right = right;
    stroke_skeleton_char(&number, header, &n, labels.data(), x.data(), y.data(), &out_n,
                         r.labels.data(), r.x.data(), r.y.data(), &cap, &W, &T, &alpha,
                         &textura, &s, &italic, &asc, &H, &top, &r.left, &r.right, &r.status);
    r.labels.resize(out_n);
    r.x.resize(out_n);
    r.y.resize(out_n);
    return r;
}

double total_area(const Stroked& s)
{
    double a = 0;
    for (auto [f, l] : contours_of(s.labels))
        a += signed_area(s.x, s.y, f, l);
    return std::fabs(a);
}

void expect_box(const Stroked& s, float x0, float x1, float y0, float y1, float tol = 0.01f)
{
    ASSERT_FALSE(s.x.empty());
    float ax = s.x[0], bx = s.x[0], ay = s.y[0], by = s.y[0];
    for (size_t i = 0; i < s.x.size(); ++i) {
        ax = std::fmin(ax, s.x[i]);
        bx = std::fmax(bx, s.x[i]);
        ay = std::fmin(ay, s.y[i]);
        by = std::fmax(by, s.y[i]);
    }
    EXPECT_NEAR(ax, x0, tol);
    EXPECT_NEAR(bx, x1, tol);
    EXPECT_NEAR(ay, y0, tol);
    EXPECT_NEAR(by, y1, tol);
}

} // namespace

// With the pen upright (angle 0) the pen frame is the upright frame: a
// stroke is the Minkowski sum of its path and the W x T rectangle, raised by
// T / 2 so that the pen's foot stands on the baseline.
TEST(SkeletonStroking, VerticalBarIsOneRectangle)
{
    REQUIRE_MERGE_ENGINE();
    Stroked s = stroke({12, 13}, {0, 0}, {0, 1000}, 1000, 100, 0);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(contours_of(s.labels).size(), 1u);
    expect_box(s, -500, 500, 0, 1100);
    EXPECT_NEAR(total_area(s), 1000.0 * 1100.0, 1.0);
}

TEST(SkeletonStroking, LShapeIsTheUnionOfTwoSweeps)
{
    REQUIRE_MERGE_ENGINE();
    Stroked s = stroke({12, 13, 13}, {0, 0, 600}, {1000, 0, 0}, 1000, 100, 0);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(contours_of(s.labels).size(), 1u);
    expect_box(s, -500, 1100, 0, 1100);
    EXPECT_NEAR(total_area(s), 1000.0 * 1100.0 + 600.0 * 100.0, 1.0);
    EXPECT_EQ(count_crossings(s.labels, s.x, s.y), 0);
}

TEST(SkeletonStroking, DotIsTheNibRectangle)
{
    REQUIRE_MERGE_ENGINE();
    Stroked s = stroke({12}, {0}, {0}, 1000, 100, 0);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(contours_of(s.labels).size(), 1u);
    expect_box(s, -500, 500, 0, 100);
    EXPECT_NEAR(total_area(s), 1000.0 * 100.0, 1.0);

    // At 90 degrees the nib stands upright: raised by W / 2.
    const float quarter = 1.5707963f;
    Stroked u = stroke({12}, {0}, {0}, 1000, 100, quarter);
    ASSERT_EQ(u.status, 0);
    expect_box(u, -50, 50, 0, 1000, 0.5f);
}

TEST(SkeletonStroking, CircleBecomesARingWithAHole)
{
    REQUIRE_MERGE_ENGINE();
    std::vector<int16_t> l;
    std::vector<float> x, y;
    const double pi = 3.14159265358979323846;
    for (int k = 0; k <= 72; ++k) {
        double a = pi / 2 - k * 5.0 * pi / 180.0;  // clockwise from the top
        l.push_back(k == 0 ? 12 : 14);
        x.push_back(k % 18 == 0 && k % 36 != 0 ? (k == 18 ? 1000.0f : -1000.0f)
                                                 : static_cast<float>(1000.0 * std::cos(a)));
        y.push_back(k % 36 == 0 ? (k == 36 ? -1000.0f : 1000.0f)
                                : static_cast<float>(1000.0 * std::sin(a)));
    }
    Stroked s = stroke(l, x, y, 1000, 100, 0);
    ASSERT_EQ(s.status, 0);
    auto contours = contours_of(s.labels);
    ASSERT_EQ(contours.size(), 2u);
    expect_box(s, -1500, 1500, -1000, 1100, 1.0f);
    double a0 = signed_area(s.x, s.y, contours[0].first, contours[0].second);
    double a1 = signed_area(s.x, s.y, contours[1].first, contours[1].second);
    EXPECT_LT(a0 * a1, 0) << "outer contour and hole run in opposite senses";
    EXPECT_EQ(count_crossings(s.labels, s.x, s.y), 0);
    for (auto [f, l2] : contours) {
        EXPECT_FLOAT_EQ(s.x[f], s.x[l2]);
        EXPECT_FLOAT_EQ(s.y[f], s.y[l2]);
    }
}

TEST(SkeletonStroking, RefusesUnusableValues)
{
    Stroked s = stroke({12, 13}, {0, 0}, {0, 1000}, NAN, 100, 0);
    EXPECT_EQ(s.status, STROKE_BAD_PARAMETER);
    EXPECT_TRUE(s.labels.empty());
}

TEST(SkeletonStroking, GenCapitalSpacesByTheSideBearingEdges)
{
    REQUIRE_MERGE_ENGINE();
    TempDir dir;
    Glyph bar;
    bar.number = 109;
    bar.labels = {12, 13};
    bar.x = {0, 0};
    bar.y = {0, 7000};
    bar.lsb = 400;
    bar.rsb = 600;
    std::string skel_path = dir.file("skel.vdx");
    ASSERT_EQ(write_font(skel_path, {bar}, 7000), 0);
    int status = 0;
    skeleton_font* font = readvdxfont(skel_path.c_str(), &status);
    ASSERT_NE(font, nullptr);

    std::string out = dir.file("out.vdx");
    std::vector<int16_t> image(kFontBufferWords), data(kFontBufferWords);
    int32_t size = kFontBufferWords, unit = kOutputFontUnit, st = 0, fn = 2;
    char kind = 's';
    rws(&fn, &unit, out.c_str(), image.data(), &size, &kind, &st,
        static_cast<int32_t>(out.size()));
    ASSERT_EQ(st, 0);
    rws_seq_header_init(image.data(), "testwrite", "vx", 9, 2);

    float W = 1000, T = 100, alpha = 0, textura = 0, s = 1, italic = 0, asc = 3000;
    float H = 7000 + 50 + 100;  // so that the scale q is 1
    int ic = kFontBufferWords, dc = kFontBufferWords;
    int missing = 102, present = 109;
    EXPECT_EQ(gen_capital(font, &missing, &W, &T, &alpha, &textura, &s, &italic, &asc, &H,
                          image.data(), &ic, data.data(), &dc, &kind),
              STROKE_NOT_IN_SKELETON);
    EXPECT_EQ(gen_capital(font, &present, &W, &T, &alpha, &textura, &s, &italic, &asc, &H,
                          image.data(), &ic, data.data(), &dc, &kind),
              0);
    fn = 3;
    rws(&fn, &unit, out.c_str(), image.data(), &size, &kind, &st,
        static_cast<int32_t>(out.size()));
    fn = 5;
    rws(&fn, &unit, out.c_str(), image.data(), &size, &kind, &st,
        static_cast<int32_t>(out.size()));

    auto chars = read_font(out, false, &st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(chars.size(), 1u);
    const ReadChar& c = chars[0];
    EXPECT_EQ(c.number, 109);
    // Edges: left = 0 - 400 - 500, right = 0 + 600 + 500; the stem spans
    // -500..500, so the bearings are 400 and 600 and the advance 2000.
    EXPECT_NEAR(c.head[9], 400, 1);
    EXPECT_NEAR(c.head[11], 600, 1);
    EXPECT_NEAR(c.head[8], 2000, 1);
    free_skeleton_font(&font);
}

// A left bracket of a hairline pen (314 by 1 units at 60 degrees), squeezed
// to an eighth of its width and slanted by 30 degrees (a position of the
// slider sweep, recorded): its stem runs along the nib's thickness, a unit
// wide, and the union ends it where it meets the foot bar in a flat end two
// units across. Merging the outline's close points took those two corners
// to their midpoint, which put the stem's far side onto the corner where the
// stem's near side meets the foot bar: the stem pinched to nothing there,
// and no rounding to whole units left that contour simple (the character was
// left out). It is written, its contours closed, none crossing itself or
// another as read.
TEST(SkeletonStroking, HairlineStemEndingInAFlatEndAtItsFootBarIsWritten)
{
    REQUIRE_MERGE_ENGINE();
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/hairline_bracket_squeezed_narrow.txt");
    ASSERT_TRUE(in.good());
    std::string line, word;
    while (std::getline(in, line) && line.rfind('#', 0) == 0) {
    }
    // The pen's values, as hex floats.
    float pen[8] = {};
    {
        std::istringstream words(line);
        words >> word;
        ASSERT_EQ(word, "pen");
        for (float& v : pen) {
            words >> word >> word;
            v = std::strtof(word.c_str(), nullptr);
        }
    }
    Glyph bracket;
    int cap = 0, count = 0;
    in >> word >> bracket.number >> word >> bracket.lsb >> word >> bracket.rsb >> word >> cap >>
        word >> count;
    for (int i = 0; i < count; ++i) {
        int label = 0;
        float x = 0, y = 0;
        in >> label >> x >> y;
        bracket.labels.push_back(static_cast<int16_t>(label));
        bracket.x.push_back(x);
        bracket.y.push_back(y);
    }
    ASSERT_TRUE(in) << "the fixture";
    TempDir dir;
    const std::string skel_path = dir.file("skel.vdx");
    ASSERT_EQ(write_font(skel_path, {bracket}, cap), 0);
    int status = 0;
    skeleton_font* font = readvdxfont(skel_path.c_str(), &status);
    ASSERT_NE(font, nullptr);

    SeqFontFile out;
    ASSERT_EQ(out.open(dir.file("out.vdx")), 0);
    EXPECT_EQ(gen_capital(font, &bracket.number, &pen[0], &pen[1], &pen[2], &pen[3], &pen[4],
                          &pen[5], &pen[6], &pen[7], out.image.data(), &out.ic, out.data.data(),
                          &out.dc, &out.kind),
              0);
    free_skeleton_font(&font);
    int st = 0;
    const auto chars = out.close(&st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(chars.size(), 1u);
    const ReadChar& c = chars[0];
    expect_closed_uncrossed(c);
    EXPECT_FALSE(tov::outline_reading_crosses(static_cast<int>(c.labels.size()),
                                              c.labels.data(), c.x.data(), c.y.data()));
}

#ifdef TOV_SKELETON_FONT
// The O and Q of the shipped skeleton at a hairline pen a millimetre wide
// and a hundredth thick, held nearly flat, stretched twice and slanted (two
// sets of the wide slider sweep): the bowl is four strokes a unit thick at
// its top and bottom, their curve runs some 15000 units long. Their union is
// refused as the strokes come (its runs read through the few points a merge
// step leaves them stray across a stroke's other edge) and given with curve
// points along the arcs, and holds more points than ten a skeleton point:
// each character is stroked, and written closed with no contour crossing.
TEST(SkeletonStroking, HairlineBowlsOfLongCurveRunsAreStroked)
{
    REQUIRE_MERGE_ENGINE();
    int status = 0;
    skeleton_font* font = readvdxfont(TOV_SKELETON_FONT, &status);
    ASSERT_NE(font, nullptr);
    struct Set {
        float alpha, textura, stretch, italic, asc, H;
    };
    const Set sets[] = {{0x1.3d68e6p-5f, 0.0f, 2.0f, 30.0f, 3248.0f, 0x1.799bcp+13f},
                        {0x1.34d4c6p-6f, 1.0f, 0x1.f5c29p+0f, 27.5f, 5000.0f, 0x1.d1a9dp+13f}};
    for (const Set& p : sets) {
        TempDir dir;
        SeqFontFile out;
        ASSERT_EQ(out.open(dir.file("out.vdx")), 0);
        float W = 100, T = 1, alpha = p.alpha, textura = p.textura, stretch = p.stretch,
              italic = p.italic, asc = p.asc, H = p.H;
        for (int number : {115, 117})
            EXPECT_EQ(gen_capital(font, &number, &W, &T, &alpha, &textura, &stretch, &italic,
                                  &asc, &H, out.image.data(), &out.ic, out.data.data(), &out.dc,
                                  &out.kind),
                      0)
                << number;
        int st = 0;
        const auto chars = out.close(&st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(chars.size(), 2u);
        for (const ReadChar& c : chars) {
            SCOPED_TRACE(c.number);
            expect_closed_uncrossed(c);
        }
    }
    free_skeleton_font(&font);
}
#endif

// ---------------------------------------------------------------------------
// Corner passes

namespace {

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<int16_t> khead = std::vector<int16_t>(200);
    int n() const { return static_cast<int>(labels.size()); }
    void header()
    {
        int st = 0;
        fkhvdx(labels.data(), x.data(), y.data(), n(), khead.data(), 200, &st);
    }
};

using Pass = void (*)(int*, int16_t*, float*, float*, int16_t*, int, const float*, const float*,
                      int*);

void run(Pass pass, Outline* o, float W = 1000, float T = 100)
{
    o->header();
    int n = o->n(), st = -1;
    pass(&n, o->labels.data(), o->x.data(), o->y.data(), o->khead.data(), 200, &W, &T, &st);
    EXPECT_EQ(st, 0);
    o->labels.resize(n);
    o->x.resize(n);
    o->y.resize(n);
}

} // namespace

TEST(CornerPasses, PlainRectangleIsLeftAlone)
{
    for (Pass pass : {corner_pass_a, corner_pass_b, corner_pass_c, corner_pass_d}) {
        Outline o;
        o.labels = {12, 13, 13, 13, 13};
        o.x = {0, 0, 1000, 1000, 0};
        o.y = {0, 100, 100, 0, 0};
        Outline before = o;
        run(pass, &o);
        EXPECT_EQ(o.labels, before.labels);
        EXPECT_EQ(o.x, before.x);
    }
}

TEST(CornerPasses, PassAJoinsFlatEndsOfPenThickness)
{
    // turn at p and next is about 0.13 rad (below ten degrees)... the ends
    // must be nearly straight: build them collinear with their curves.
    for (auto [dy, joined] : {std::pair<float, bool>{110, true}, {110.5f, false}}) {
        Outline o;
        o.labels = {12, 14, 14, 13, 13, 14, 14, 13, 13};
        // x stays 900 near the corners so the direction change there is small.
        o.x = {0, 880, 895, 900, 900, 895, 880, 0, 0};
        o.y = {-3000, -600, -300, 0, dy, dy + 300, dy + 600, dy + 3000, -3000};
        run(corner_pass_a, &o, 1000, 100);
        EXPECT_EQ(o.labels[3] == 14 && o.labels[4] == 14, joined) << dy;
    }
}

TEST(CornerPasses, PassCRemovesACornerBetweenCurvesOnePenThicknessApart)
{
    Outline o;
    // prev (14) at x 0 and next (14) at x 100 = T; the corner turns by 0.78.
    const float d = 0.78f;
    o.labels = {12, 14, 13, 14, 13, 13};
    o.x = {-500, 0, 50, 100, 100, -500};
    float rise = 50.0f * std::tan(d);
    o.y = {0, 0, 0, rise, 1000, 0};
    // p = 2: incoming along x, outgoing turned by d.
    o.x[3] = 50 + 50.0f;
    o.y[3] = rise;
    run(corner_pass_c, &o, 1000, 100);
    EXPECT_EQ(o.n(), 5);
    EXPECT_EQ(o.labels, (std::vector<int16_t>{12, 14, 14, 13, 13}));
}

TEST(CornerPasses, PassesAAndCNeedBothThePenSpanAndTheSmallTurn)
{
    // Pass A: flat ends 110 apart at pen thickness T; the curves arrive
    // nearly along the ends (turns below ten degrees) or at a slant (above).
    struct FlatEnds {
        float near_x; // x of the curve point next to each corner
        float T;
        bool joined;
    };
    for (const FlatEnds c : {FlatEnds{895, 100, true}, FlatEnds{895, 99, false},
                             FlatEnds{700, 100, false}}) {
        Outline o;
        o.labels = {12, 14, 14, 13, 13, 14, 14, 13, 13};
        o.x = {0, 880, c.near_x, 900, 900, c.near_x, 880, 0, 0};
        o.y = {-3000, -600, -300, 0, 110, 410, 710, 3110, -3000};
        run(corner_pass_a, &o, 1000, c.T);
        EXPECT_EQ(o.labels[3] == 14 && o.labels[4] == 14, c.joined) << c.near_x << " " << c.T;
    }
    // Pass C: a corner between curve points 100 apart across, turning by d.
    struct Between {
        float d;
        float T;
        bool removed;
    };
    for (const Between c : {Between{0.78f, 100, true}, Between{0.78f, 111, false},
                            Between{0.9f, 100, false}}) {
        Outline o;
        o.labels = {12, 14, 13, 14, 13, 13};
        o.x = {-500, 0, 50, 100, 100, -500};
        o.y = {0, 0, 0, 50.0f * std::tan(c.d), 1000, 0};
        run(corner_pass_c, &o, 1000, c.T);
        EXPECT_EQ(o.n() == 5, c.removed) << c.d << " " << c.T;
    }
}

TEST(CornerPasses, PassDMakesANearlyStraightCornerBesideACurveATangentPoint)
{
    Outline o;
    o.labels = {12, 14, 13, 13, 13, 13};
    o.x = {0, 1000, 2000, 3000, 3000, 0};
    o.y = {0, 0, 1, 0, 2000, 0};
    run(corner_pass_d, &o);
    EXPECT_EQ(o.labels[2], 15);  // between a curve point and a corner, nearly straight
    EXPECT_EQ(o.labels[3], 13);  // its neighbours now sum to 28
    EXPECT_EQ(o.labels[4], 13);  // a sharp corner
}

TEST(CornerPasses, ResultDoesNotHangOnTheOutlinesPassedBefore)
{
    // The passes keep the analysis of the outline they saw last and make a
    // contour's only when they read it: the same outline must come out the
    // same whatever outline the passes saw before, also where a contour is
    // shared, moved to another place or relabelled by an earlier pass.
    Outline flat;  // pass A joins its flat ends
    flat.labels = {12, 14, 14, 13, 13, 14, 14, 13, 13};
    flat.x = {0, 880, 895, 900, 900, 895, 880, 0, 0};
    flat.y = {-3000, -600, -300, 0, 110, 410, 710, 3110, -3000};
    Outline corner;  // pass C removes a corner
    corner.labels = {12, 14, 13, 14, 13, 13};
    corner.x = {-500, 0, 50, 100, 100, -500};
    corner.y = {0, 0, 0, 50.0f * std::tan(0.78f), 1000, 0};
    Outline straight;  // pass D makes a tangent point
    straight.labels = {12, 14, 13, 13, 13, 13};
    straight.x = {0, 1000, 2000, 3000, 3000, 0};
    straight.y = {0, 0, 1, 0, 2000, 0};
    auto joined = [](std::initializer_list<const Outline*> parts) {
        Outline o;
        for (const Outline* p : parts) {
            o.labels.insert(o.labels.end(), p->labels.begin(), p->labels.end());
            o.x.insert(o.x.end(), p->x.begin(), p->x.end());
            o.y.insert(o.y.end(), p->y.begin(), p->y.end());
        }
        return o;
    };
    Outline bent = straight;  // as long and labelled alike, its corner too sharp for pass D
    bent.y[2] = 400;
    Outline rect;
    rect.labels = {12, 13, 13, 13, 13};
    rect.x = {0, 0, 1000, 1000, 0};
    rect.y = {0, 100, 100, 0, 0};
    const std::vector<Outline> outlines = {flat,
                                           corner,
                                           straight,
                                           bent,
                                           joined({&bent, &straight}),
                                           joined({&straight, &flat}),
                                           joined({&corner, &flat, &straight})};
    auto all_passes = [](Outline o) {
        for (Pass pass : {corner_pass_a, corner_pass_b, corner_pass_c, corner_pass_d})
            run(pass, &o);
        return o;
    };
    for (const Outline& before : outlines) {
        for (const Outline& o : outlines) {
            all_passes(rect);
            const Outline fresh = all_passes(o);
            all_passes(before);
            const Outline after = all_passes(o);
            EXPECT_EQ(after.labels, fresh.labels);
            EXPECT_EQ(after.x, fresh.x);
            EXPECT_EQ(after.y, fresh.y);
        }
    }
    // Each contour is judged by its own points: of the two alike, only the
    // nearly straight corner becomes a tangent point.
    for (int k = 0; k < 2; ++k) {
        all_passes(k == 0 ? bent : straight);
        const Outline both = all_passes(outlines[4]);
        EXPECT_EQ(both.labels[2], 13);
        EXPECT_EQ(both.labels[6 + 2], 15);
    }
}
