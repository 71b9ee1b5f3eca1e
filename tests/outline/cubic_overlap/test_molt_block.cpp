// The packed contour block of the cubic overlap removal and the behl run.
#include "outline/cubic_overlap/cubic_overlap.h"

#include <gtest/gtest.h>

#include "outline/outline_messages_capture.h"

#include <cstring>
#include <vector>

namespace {

// Three parallel arrays, one entry per point. n() reads the length of k alone, so points go in
// through add, which grows all three together.
struct Cubic {
    std::vector<int16_t> k;
    std::vector<float> x, y;
    void add(int16_t kind, float px, float py)
    {
        k.push_back(kind);
        x.push_back(px);
        y.push_back(py);
    }
    int n() const { return static_cast<int>(k.size()); }
};

// Two cubic contours: a rounded one with tangent and control points, and a
// square of corners.
Cubic two_contours()
{
    // Points 0 to 5 form the first contour and 6 to 9 the second. Each contour ends on a copy of
    // its start, and the tests below rely on these indexes.
    Cubic c;
    c.add(12, 0, 0);
    c.add(14, 50, 0);
    c.add(14, 100, 50);
    c.add(15, 100, 100);
    c.add(13, 0, 100);
    c.add(13, 0, 0);
    c.add(12, 200, 0);
    c.add(13, 300, 0);
    c.add(13, 300, 100);
    c.add(13, 200, 0);
    return c;
}

// Reads a signed 16-bit value, so -10 compares directly. The memcpy works at any byte offset,
// aligned or not.
int16_t u16(const uint8_t* b, long at)
{
    int16_t v;
    std::memcpy(&v, b + at, 2);
    return v;
}

TEST(MoltBlock, LayoutAndRoundTrip)
{
    Cubic c = two_contours();
    // Fractions of both signs tell truncation from the alternatives: rounding would give 11 and
    // -11, and flooring would give -11 for the second.
    c.x[1] = 10.7f;
    c.y[1] = -10.7f;
    outline_memobj* b = nullptr;
    int contours = 0;
    ASSERT_EQ(molt_memobj_from_outline(c.k.data(), c.x.data(), c.y.data(), c.n(), &contours, &b),
              0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(contours, 2);
    // 16 bytes per contour and 9 per point on top of a fixed 128: 2 * 16 = 32 and 10 * 9 = 90.
    EXPECT_EQ(molt_block_size(10, 2), 128 + 32 + 90);
    EXPECT_EQ(u16(b, 24), 1);
    EXPECT_EQ(u16(b, 72), 1);
    EXPECT_EQ(u16(b, 90), 1);
    EXPECT_EQ(u16(b, 94), 2);
    // The block holds absolute addresses into itself: the contour table at 96 and the byte after
    // its two 12-byte entries. A plain byte copy would still point into the old block.
    const uint8_t* ref = nullptr;
    std::memcpy(&ref, b + 48, sizeof ref);
    EXPECT_EQ(ref, b + 96);
    std::memcpy(&ref, b + 56, sizeof ref);
    // The box is taken from the truncated coordinates and includes control points: y runs from -10
    // to 100, hence height 110.
    EXPECT_EQ(ref, b + 96 + 24);
    // Contour table: first, count, xmin, ymax, width, height.
    const int16_t e0[6] = {0, 6, 0, 100, 100, 110}, e1[6] = {6, 4, 200, 100, 100, 100};
    for (int w = 0; w < 6; ++w) {
        EXPECT_EQ(u16(b, 96 + 2 * w), e0[w]) << w;
        EXPECT_EQ(u16(b, 108 + 2 * w), e1[w]) << w;
    }
    // Points stored last first: the start comes last with flag 0x87;
    // 10.7 and -10.7 are truncated.
    const long xs = 128 + 32, ys = xs + 20, flags = xs + 40;
    EXPECT_EQ(u16(b, xs), 0);           // the closing point (0, 0)
    // Reversal is within each contour: point 1 of six lands in slot 5 - 1 = 4.
    EXPECT_EQ(u16(b, xs + 2 * 4), 10);  // point 1
    EXPECT_EQ(u16(b, ys + 2 * 4), -10);
    // Corners (13) and tangent points (15) share 0x80, so the way back has to derive the label
    // from the preceding point.
    const uint8_t ef[10] = {0x80, 0x80, 0x80, 0x00, 0x00, 0x87, 0x80, 0x80, 0x80, 0x87};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(b[flags + i], ef[i]) << i;

    std::vector<int16_t> k(10);
    std::vector<float> x(10), y(10);
    int n = 0, nc = 0;
    ASSERT_EQ(molt_memobj_to_outline(b, k.data(), x.data(), y.data(), &n, &nc, 10), 0);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(nc, 2);
    // Starts 12, control points 14; other points 15 after a control point,
    // else 13.
    const int16_t ek[10] = {12, 14, 14, 15, 13, 13, 12, 13, 13, 13};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(k[i], ek[i]) << i;
        EXPECT_EQ(x[i], i == 1 ? 10.f : c.x[i]) << i;
        EXPECT_EQ(y[i], i == 1 ? -10.f : c.y[i]) << i;
    }
    // The capacity counts points: 10 was enough above, 9 is one short.
    EXPECT_EQ(molt_memobj_to_outline(b, k.data(), x.data(), y.data(), &n, &nc, 9), 17);
    molt_memobj_free(&b);
    EXPECT_EQ(b, nullptr);
}

TEST(MoltBlock, OnePointContourAndLimits)
{
    Cubic c;
    c.add(12, 5, 7);
    outline_memobj* b = nullptr;
    int nc = 0;
    ASSERT_EQ(molt_memobj_from_outline(c.k.data(), c.x.data(), c.y.data(), 1, &nc, &b), 0);
    // With a single point, x and y take two bytes each, so its flag is at offset 4 of the point
    // data.
    EXPECT_EQ(b[128 + 16 + 4], 0x87);
    EXPECT_EQ(u16(b, 96 + 8), 0);   // width
    EXPECT_EQ(u16(b, 96 + 10), 0);  // height
    molt_memobj_free(&b);

    // One contour of 7265 points takes 65529 bytes; 7266 points would reach
    // 65538.
    std::vector<int16_t> k(7266, 13);
    // Every point has the same small coordinates, so only the count can cause the refusal: 128 +
    // 16 + 9 * 7265 = 65529.
    std::vector<float> x(7266, 1.f), y(7266, 2.f);
    k[0] = 12;
    EXPECT_EQ(molt_memobj_from_outline(k.data(), x.data(), y.data(), 7265, &nc, &b), 0);
    molt_memobj_free(&b);
    EXPECT_EQ(molt_memobj_from_outline(k.data(), x.data(), y.data(), 7266, &nc, &b),
              MOLT_TOO_LARGE);
    EXPECT_EQ(b, nullptr);
    // 40000 exceeds the int16_t maximum of 32767. Passing just 10 points keeps the size limit out
    // of play.
    x[3] = 40000.f;
    EXPECT_EQ(molt_memobj_from_outline(k.data(), x.data(), y.data(), 10, &nc, &b),
              MOLT_BAD_COORDINATE);
}

TEST(MoltBlock, BehlRunLeavesTheOutline)
{
    Cubic c = two_contours();
    const Cubic before = c;
    int n = c.n(), nc = 0;
    OutlineMessagesCapture messages;
    // The call returns 0 although the text it prints reports 1; the two values are checked
    // separately.
    EXPECT_EQ(behl_run(c.k.data(), c.x.data(), c.y.data(), &n, &nc, 0, 1), 0);
    const std::string out = messages.take();
    EXPECT_NE(out.find("behl return value: 1 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("runtime: 0.000000 sec\n"), std::string::npos) << out;
    EXPECT_EQ(n, 10);
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(c.x, before.x);
    EXPECT_EQ(c.k[3], 15);
}

} // namespace
