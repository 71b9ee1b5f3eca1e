// Block font conversion (cubic characters fitted anew as quadratic ones) and the header copies.
#include "fontstore/fontstore.h"
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 4/3 * (sqrt(2) - 1): with control points this fraction of the radius away from the ends, one
// cubic section follows a quarter circle closely.
constexpr double kKappa = 0.5522847498;

std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "blockconv_" + std::to_string(::getpid()) + "_" + name;
}

// One point per entry of k, x and y: 12 starts a contour, 13 ends a straight line, 14 is a control
// point and 15 ends a cubic section.
struct Char {
    int32_t number;
    std::vector<int16_t> k;
    std::vector<float> x, y;
};

// A cubic circle of radius r around (c, c) and a square beside it.
std::vector<Char> glyphs()
{
    const double r = 4000, c = 5000, k = kKappa * r;
    Char o{111, {}, {}, {}};
    // A start point plus four sections of 14, 14, 15, the last ending where the first began. With
    // k about 2209 the first control point is (9000, 7209), and the box runs from 1000 to 9000
    // both ways.
    const double pts[13][3] = {{12, c + r, c},     {14, c + r, c + k}, {14, c + k, c + r},
                               {15, c, c + r},     {14, c - k, c + r}, {14, c - r, c + k},
                               {15, c - r, c},     {14, c - r, c - k}, {14, c - k, c - r},
                               {15, c, c - r},     {14, c + k, c - r}, {14, c + r, c - k},
                               {15, c + r, c}};
    for (const auto& p : pts) {
        o.k.push_back(static_cast<int16_t>(p[0]));
        o.x.push_back(static_cast<float>(p[1]));
        o.y.push_back(static_cast<float>(p[2]));
    }
    Char sq{65, {12, 13, 13, 13, 13}, {0, 6000, 6000, 0, 0}, {0, 0, 6000, 6000, 0}};
    // Ascending numbers, 65 before 111, so the circle is chars[1] when the font is read back in
    // order.
    return {sq, o};
}

// Writes the characters into a new block font with the given header values.
void write_block_font(const std::string& path, int body, int cap, int xh,
                      const std::vector<Char>& chars)
{
    std::remove(path.c_str());
    RwsBlockFile* f = nullptr;
    // Starts as a failure, so a call that leaves st alone does not pass the check below. ASSERT_EQ
    // leaves just this helper; the calling test runs on.
    int32_t st = -1;
    rwsiic(2, &f, path.c_str(), kBlockMemorySize, &st);
    ASSERT_EQ(st, 0);
    f->header.body_size = body;
    f->header.cap_height = cap;
    f->header.x_height = xh;
    f->header.base_distance = 3750;
    for (Char c : chars) {
        float head[100] = {};
        const int n = static_cast<int>(c.k.size());
        std::vector<int16_t> khead(64);
        int kst = 0;
        // The contour header is derived from the points and must be ready before rwbiic, which is
        // handed both.
        fkhvdx(c.k.data(), c.x.data(), c.y.data(), n, khead.data(), 64, &kst);
        head[7] = static_cast<float>(n);
        coord_minmax(c.k.data(), c.x.data(), n, &head[12], &head[13]);
        coord_minmax(c.k.data(), c.y.data(), n, &head[14], &head[15]);
        head[9] = 500;
        head[10] = head[13] - head[12];
        head[11] = 500;
        // For the circle 500 + 8000 + 500 = 9000, for the square 500 + 6000 + 500 = 7000.
        head[8] = head[9] + head[10] + head[11];
        int32_t num = c.number;
        rwbiic(3, &f, &num, head, khead.data(), 64, c.k.data(), c.x.data(), c.y.data(), n, &st);
        ASSERT_EQ(st, 0) << c.number;
    }
    // Function 3 writes the font out through the open handle, hence no path, and 6 then closes it.
    rwsiic(3, &f, nullptr, 0, &st);
    ASSERT_EQ(st, 0);
    rwsiic(6, &f, nullptr, 0, &st);
}

struct Read {
    int32_t number;
    float head[100];
    std::vector<int16_t> k;
    std::vector<float> x, y;
};

std::vector<Read> read_block_font(const std::string& path, RwsHeaderValues* header)
{
    std::vector<Read> out;
    RwsBlockFile* f = nullptr;
    int32_t st = -1;
    rwsiic(4, &f, path.c_str(), kBlockMemorySize, &st);
    EXPECT_EQ(st, 0);
    if (st != 0)
        return out;
    if (header)
        *header = f->header;
    // Function 2 of rwbiic goes on from number and puts the character found into it; 0 lies below
    // the numbers used here.
    int32_t number = 0;
    for (;;) {
        Read r{};
        std::vector<int16_t> khead(2000);
        r.k.assign(1000, 0);
        r.x.assign(1000, 0);
        r.y.assign(1000, 0);
        rwbiic(2, &f, &number, r.head, khead.data(), 2000, r.k.data(), r.x.data(), r.y.data(),
               1000, &st);
        // Any status ends the walk; the check after the loop tells the normal end, BLK_NOT_FOUND,
        // from a failure.
        if (st != 0)
            break;
        r.number = number;
        const int n = static_cast<int>(r.head[7]);
        r.k.resize(n);
        r.x.resize(n);
        r.y.resize(n);
        out.push_back(r);
    }
    EXPECT_EQ(st, BLK_NOT_FOUND);
    rwsiic(6, &f, nullptr, 0, &st);
    return out;
}

// Collects the messages of a conversion, one per line.
struct QuietOutput {
    std::string said;
    conv_message receiver()
    {
        // The receiver keeps a pointer to this object, which therefore has to outlive the
        // conversion and stay where it is.
        return [this](int, const char* text) { said += std::string(text) + "\n"; };
    }
    std::string text() { return said; }
};

} // namespace

// From body 15000 to 1000 everything is divided by 15, and the heights are cut, not rounded: 10000
// gives 666, 7500 gives 500 and a base distance of 3750 gives 250.
TEST(BlockFontConversion, CubicCharactersBecomeQuadraticAtTheNewBody)
{
    const std::string in = temp_path("in.ib"), out = temp_path("out.iq");
    write_block_font(in, 15000, 10000, 7500, glyphs());
    std::remove(out.c_str());
    const float tol = 25.0f;
    const int body = 1000;
    QuietOutput q;
    EXPECT_EQ(conv_ibiq_1to1(in.c_str(), out.c_str(), &tol, &body, q.receiver()), 0);
    const std::string said = q.text();
    EXPECT_NE(said.find("output BodySize 1000 CapHeight 666 temp xHeight 500 lDescender 250"),
              std::string::npos)
        << said;
    RwsHeaderValues h{};
    const auto chars = read_block_font(out, &h);
    EXPECT_EQ(h.body_size, 1000);
    EXPECT_EQ(h.cap_height, 666);
    EXPECT_EQ(h.x_height, 500);
    ASSERT_EQ(chars.size(), 2u);
    // The circle: two quadratics per cubic section; the on-curve points lie on the circle of
    // radius 266.67 (the character is read relative to its box).
    const Read& o = chars[1];
    EXPECT_EQ(o.number, 111);
    // One start point, then for each of the four sections two quadratics of one control and one
    // curve point.
    ASSERT_EQ(o.k.size(), 1u + 4 * 4);
    float x0, x1, y0, y1;
    coord_minmax(o.k.data(), o.x.data(), static_cast<int>(o.k.size()), &x0, &x1);
    coord_minmax(o.k.data(), o.y.data(), static_cast<int>(o.k.size()), &y0, &y1);
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    int on = 0;
    for (size_t i = 0; i < o.k.size(); ++i) {
        if (o.k[i] == 14)
            continue;
        ++on;
        EXPECT_NEAR(std::hypot(o.x[i] - cx, o.y[i] - cy), 4000.0 / 15, 1.0) << i;
    }
    // The start and eight curve points, the last of which is the start again.
    EXPECT_EQ(on, 9);
    EXPECT_NEAR(o.head[8], 9000.0 / 15, 1.0);  // box 8000 and bearings 500 at body 15000
    std::remove(in.c_str());
    std::remove(out.c_str());
}

// An input without characters still hands its header on: a cap height of 10000 becomes 1333 at
// body 2000.
TEST(BlockFontConversion, EmptyFontsAndExistingOutputs)
{
    const std::string empty = temp_path("empty.ib"), out = temp_path("copy.iq");
    write_block_font(empty, 15000, 10000, 7500, {});
    std::remove(out.c_str());
    const float tol = 25.0f;
    const int body = 2000;
    {
        QuietOutput q;
        EXPECT_EQ(conv_ibiq_1to1(empty.c_str(), out.c_str(), &tol, &body, q.receiver()), 0);
        q.text();
    }
    RwsHeaderValues h{};
    EXPECT_TRUE(read_block_font(out, &h).empty());
    EXPECT_EQ(h.body_size, 2000);
    EXPECT_EQ(h.cap_height, 1333);
    // Converting into the existing font replaces its characters of the same numbers.
    const std::string in = temp_path("full.ib");
    write_block_font(in, 15000, 10000, 7500, glyphs());
    {
        QuietOutput q;
        EXPECT_EQ(conv_ibiq_1to1(in.c_str(), out.c_str(), &tol, &body, q.receiver()), 0);
        q.text();
    }
    EXPECT_EQ(read_block_font(out, &h).size(), 2u);
    {
        // A second run over the same output must leave two characters, not four.
        QuietOutput q;
        EXPECT_EQ(conv_ibiq_1to1(in.c_str(), out.c_str(), &tol, &body, q.receiver()), 0);
        q.text();
    }
    EXPECT_EQ(read_block_font(out, &h).size(), 2u);
    // A missing input font.
    {
        QuietOutput q;
        EXPECT_EQ(conv_ibiq_1to1((in + ".none").c_str(), out.c_str(), &tol, &body, q.receiver()), 2);
        // Equality and not a search, so a second message would fail here.
        EXPECT_EQ(q.text(), "Error while opening input font " + in + ".none\n");
    }
    for (const std::string& p : {empty, out, in})
        std::remove(p.c_str());
}

TEST(BlockFontConversion, HeaderCopies)
{
    const std::string a = temp_path("a.ib"), b = temp_path("b.iq");
    write_block_font(a, 15000, 10000, 7500, {});
    write_block_font(b, 1000, 700, 500, {});
    RwsBlockFile* src = nullptr;
    RwsBlockFile* dst = nullptr;
    int32_t st = 0;
    // Function 1 opens a font that exists already; both stay open together, and the checks look at
    // their headers in memory.
    rwsiic(1, &src, a.c_str(), kBlockMemorySize, &st);
    ASSERT_EQ(st, 0);
    rwsiic(1, &dst, b.c_str(), kBlockMemorySize, &st);
    ASSERT_EQ(st, 0);
    // Eight bytes without a terminating zero, which is why memcmp compares the same eight later.
    std::memcpy(src->table.fohd.buffer, "Testfont", 8);
    src->header.italic_angle = 125;
    src->table.scal.buffer[3] = 0x5a;
    // To the source's own body nothing changes.
    const int own = 15000;
    // dst began with 1000, 700 and 500, so the values below can only come from src.
    conv_copy_header_scaled(src, dst, &own);
    EXPECT_EQ(dst->header.body_size, 15000);
    EXPECT_EQ(dst->header.cap_height, 10000);
    EXPECT_EQ(dst->header.x_height, 7500);
    EXPECT_EQ(dst->header.base_distance, 3750);
    EXPECT_EQ(dst->header.italic_angle, 125);
    EXPECT_EQ(std::memcmp(dst->table.fohd.buffer, "Testfont", 8), 0);
    EXPECT_EQ(dst->table.scal.buffer[3], 0x5a);
    const int small = 1000;
    conv_copy_header_scaled(src, dst, &small);
    EXPECT_EQ(dst->header.cap_height, 666);
    EXPECT_EQ(dst->header.base_distance, 250);
    // A source without a body size gives 15000.
    src->header.body_size = 0;
    conv_copy_header(src, dst);
    EXPECT_EQ(dst->header.body_size, 15000);
    int body = 0, cap = 0, xh = 0, angle = 0;
    conv_get_heights(dst, &body, &cap, &xh, &angle);
    // The default covers the body alone; the cap height comes over unscaled.
    EXPECT_EQ(cap, 10000);
    const int nb = 2048, big = 0x12345;
    // A null pointer leaves its field as it was, as the cap height shows. The angle keeps its low
    // 16 bits, so 0x12345 becomes 0x2345.
    conv_set_heights(dst, &nb, nullptr, nullptr, nullptr, &big, nullptr);
    EXPECT_EQ(dst->header.body_size, 2048);
    EXPECT_EQ(dst->header.cap_height, 10000);
    EXPECT_EQ(dst->header.italic_angle, 0x2345);
    rwsiic(6, &src, nullptr, 0, &st);
    rwsiic(6, &dst, nullptr, 0, &st);
    std::remove(a.c_str());
    std::remove(b.c_str());
}
