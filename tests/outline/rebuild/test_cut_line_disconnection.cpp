// Cut-line disconnection of digitised, cubic and quadratic outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/outline/rebuild/rebuild_fixture.h"

using rebuild_test::add_circle;
using testing_outline::Outline;

namespace {

constexpr int kCapacity = 400;

// A digitised circle of k curve points.
void circle(Outline& o, float cx, float cy, float r, bool ccw, int k = 32)
{
    // Writes k + 1 points; the last, at a full turn, falls on the first and closes the contour.
    for (int i = 0; i <= k; ++i) {
        const double a = 2 * M_PI * i / k * (ccw ? 1 : -1);
        o.add(i == 0 ? 12 : 14, cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// The stem of an "l": a rectangle with a point on each side at y 300.
void stem(Outline& o, bool side_points)
{
    // Five points without the side points, seven with them. The side points lie on straight sides,
    // so the shape is the same either way.
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    if (side_points)
        o.add(13, 100, 300);
    o.add(13, 100, 700);
    o.add(13, 0, 700);
    if (side_points)
        o.add(13, 0, 300);
    o.add(13, 0, 0);
}

// Holds the buffers for one call of idiscon_c: in is read, out receives the result and n goes in
// as the old count and comes back as the new one. The tests build a fresh one for every call
// because run() changes n and out.
struct Cut {
    Outline in, out;
    std::vector<int32_t> ends, selection;
    std::vector<float> t[6];
    int n = 0;
    uint32_t status = 99;

    explicit Cut(const Outline& o) : in(o), out(o)
    {
        n = o.n();
        in.room(kCapacity);
        out.room(kCapacity);
        // Collects the 1-based number of each contour's last point. A label 12 at index i is point
        // i + 1, so the contour before it ends at point i; two stems of five points give 5 and 10.
        for (int i = 1; i <= n; ++i)
            if (i == n || o.labels[size_t(i)] == 12)
                ends.push_back(i);
        selection.assign(ends.size(), 1);
        for (auto& v : t)
            v.assign(kCapacity, 0.0f);
        // The tangents of the input must exist before run(). They are computed contour by contour,
        // with f moving to the point after the previous end.
        int f = 1;
        for (int32_t e : ends) {
            contour_tangents(f, e, in.labels.data(), in.x.data(), in.y.data(), t[0].data(),
                             t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data());
            f = e + 1;
        }
    }
    uint32_t run(int mode, int sort, float x1, float y1, float x2, float y2, int overlap = 0,
                 int capacity = kCapacity)
    {
        // The ends go in by address and may be moved, as mode 1 does, so they are kept in members
        // where a test can read them after the call.
        lx1 = x1;
        ly1 = y1;
        lx2 = x2;
        ly2 = y2;
        const IdisconTangents tg{t[0].data(), t[1].data(), t[2].data(),
                                 t[3].data(), t[4].data(), t[5].data()};
        // capacity is only what the function is told; the arrays stay kCapacity long, so a small
        // value tests the refusal without shrinking them.
        return idiscon_c(mode, sort, &lx1, &ly1, &lx2, &ly2, overlap, &n, capacity,
                         in.labels.data(), in.x.data(), in.y.data(), int(ends.size()),
                         ends.data(), selection.data(), out.labels.data(), out.x.data(),
                         out.y.data(), tg, &status);
    }
    int contours() const
    {
        int c = 0;
        for (int i = 0; i < n; ++i)
            c += out.labels[size_t(i)] == 12;
        return c;
    }
    float lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
};

// Signed area of every contour of a digitised result.
std::vector<double> areas(const Outline& o, int n)
{
    std::vector<double> a;
    for (int i = 0; i < n; ++i) {
        if (o.labels[size_t(i)] == 12)
            a.push_back(0);
        // Adds the edge from point i to i + 1 unless the next point starts another contour. No
        // closing edge is added, so contours must repeat their start, and the first label must be
        // 12 for a.back() to exist.
        if (i + 1 < n && o.labels[size_t(i + 1)] != 12)
            a.back() += 0.5 * (double(o.x[size_t(i)]) * o.y[size_t(i + 1)] -
                               double(o.x[size_t(i + 1)]) * o.y[size_t(i)]);
    }
    return a;
}

void expect_closed(const Outline& o, int n)
{
    int f = 0;
    // i is the 1-based number of a contour's last point and f the index of its start; after the
    // comparison i is also the index of the next start.
    for (int i = 1; i <= n; ++i)
        if (i == n || o.labels[size_t(i)] == 12) {
            EXPECT_EQ(o.x[size_t(i - 1)], o.x[size_t(f)]) << i;
            EXPECT_EQ(o.y[size_t(i - 1)], o.y[size_t(f)]) << i;
            f = i;
        }
}

}  // namespace

TEST(IdisconC, HorizontalLineAcrossAStemSplitsIt)
{
    // Without side points the line crosses the middle of both sides; with them it meets existing
    // points. The result must be the same.
    for (bool side_points : {false, true}) {
        Outline l;
        stem(l, side_points);
        Cut cut(l);
        const Outline before = cut.in;
        ASSERT_EQ(cut.run(2, 0, -50, 300, 150, 300), IDISCON_OK);
        EXPECT_EQ(cut.contours(), 2);
        expect_closed(cut.out, cut.n);
        const std::vector<double> a = areas(cut.out, cut.n);
        ASSERT_EQ(a.size(), 2u);
        // The stem covers 100 * 700 = 70000 and the cut adds or loses nothing. The pieces are
        // 40000 and 30000, so they differ by 10000; a split at another height would keep the sum
        // but not the difference.
        EXPECT_DOUBLE_EQ(a[0] + a[1], 70000.0);
        EXPECT_DOUBLE_EQ(std::fabs(a[0] - a[1]), 10000.0);  // 400 above, 300 below
        // Label 113 must not be left in the result.
        for (int i = 0; i < cut.n; ++i)
            EXPECT_NE(cut.out.labels[size_t(i)], 113);
        // The input is as it was.
        for (int i = 0; i < l.n(); ++i) {
            EXPECT_EQ(cut.in.labels[size_t(i)], before.labels[size_t(i)]);
            EXPECT_EQ(cut.in.x[size_t(i)], before.x[size_t(i)]);
            EXPECT_EQ(cut.in.y[size_t(i)], before.y[size_t(i)]);
        }
    }
}

TEST(IdisconC, LineFromTheOuterContourIntoTheCounterJoinsThem)
{
    Outline o;
    circle(o, 500, 500, 300, true);
    circle(o, 500, 500, 200, false);
    Cut cut(o);
    // At y 520 the outer circle is crossed near x 200.7 and the inner one near x 301. The line
    // ends at 350, so it meets the ring on one side only, in exactly two points.
    ASSERT_EQ(cut.run(2, 0, 150, 520, 350, 520), IDISCON_OK);
    EXPECT_EQ(cut.contours(), 1);
    expect_closed(cut.out, cut.n);
    // The circles run in opposite directions, so their signed areas add up to that of the ring.
    // The joined contour runs along the cut once each way, which cancels, and should keep that
    // area.
    const std::vector<double> a = areas(cut.out, cut.n);
    const std::vector<double> a0 = areas(o, o.n());
    ASSERT_EQ(a.size(), 1u);
    // The crossings lie on the arcs, a little outside the chords.
    EXPECT_NEAR(a[0], a0[0] + a0[1], 50.0);
    // Sorted by the distance from the middle, the same two crossings.
    Cut sorted(o);
    ASSERT_EQ(sorted.run(2, 1, 150, 520, 350, 520), IDISCON_OK);
    EXPECT_EQ(sorted.contours(), 1);
}

TEST(IdisconC, ModeOneLengthensTheLineOntoTheOutline)
{
    Outline l;
    stem(l, false);
    Cut cut(l);
    // The ends lie exactly on the sides: found only through the lengthening.
    ASSERT_EQ(cut.run(1, 0, 0, 300, 100, 300), IDISCON_OK);
    // Each end was moved outwards by one unit, from 0 to -1 and from 100 to 101, and the caller's
    // values were updated.
    EXPECT_EQ(cut.lx1, -1);
    EXPECT_EQ(cut.lx2, 101);
    EXPECT_EQ(cut.contours(), 2);
    Cut free_line(l);
    EXPECT_EQ(free_line.run(2, 0, 0, 300, 100, 300), IDISCON_OK);
}

TEST(IdisconC, CrossingsOnExistingPointsInsertNone)
{
    Outline l;
    stem(l, true);
    Cut cut(l);
    ASSERT_EQ(cut.run(2, 0, -50, 300, 150, 300), IDISCON_OK);
    // Seven points, split: ten, with no collinear point left to remove but
    // the cut's own corners.
    Outline plain;
    // The same shape without the side points: here the crossings have to be inserted, and both
    // ways must end with the same number of points.
    stem(plain, false);
    Cut other(plain);
    ASSERT_EQ(other.run(2, 0, -50, 300, 150, 300), IDISCON_OK);
    EXPECT_EQ(cut.n, other.n);
    // No two successive points may coincide, also across the boundary between the two pieces.
    for (int i = 0; i + 1 < cut.n; ++i)
        EXPECT_FALSE(cut.out.x[size_t(i)] == cut.out.x[size_t(i + 1)] &&
                     cut.out.y[size_t(i)] == cut.out.y[size_t(i + 1)])
            << i;
}

TEST(IdisconC, Refusals)
{
    Outline l;
    stem(l, true);  // 1 (0,0) 2 (100,0) 3 (100,300) 4 (100,700) 5 (0,700) 6 (0,300) 7
    // Mode 3 takes the outline points nearest to the line's ends. The ends (1, 1) and (1, 299)
    // pick points 1 and 6, which are neighbours across the start because point 7 repeats point 1.
    // In mode 2 the line from (50, 100) to (50, 900) begins inside the stem and crosses just the
    // top side, hence too few.
    struct Case {
        int mode;
        float x1, y1, x2, y2;
        int capacity;
        uint32_t status;
    } cases[] = {
        {0, -50, 300, 150, 300, kCapacity, IDISCON_BAD_MODE},
        {4, -50, 300, 150, 300, kCapacity, IDISCON_BAD_MODE},
        {2, -50, 300, 150, 300, 10, IDISCON_NO_ROOM},
        {2, 500, 300, 600, 300, kCapacity, IDISCON_TOO_FEW},       // touches nothing
        {2, -50, 900, 150, 900, kCapacity, IDISCON_TOO_FEW},
        {3, 101, 301, 99, 299, kCapacity, IDISCON_SAME_POINT},     // both nearest point 3
        {3, 101, 301, 101, 699, kCapacity, IDISCON_NEIGHBOURS},    // points 3 and 4
        {3, 1, 1, 1, 299, kCapacity, IDISCON_NEIGHBOURS},          // 1 and 6 (first, last - 1)
        {3, 100, 1, 0, 1, kCapacity, IDISCON_NEIGHBOURS},          // 1 and 2
        {2, -50, -50, 150, 150, kCapacity, IDISCON_TOO_MANY},       // start (twice) and a side
        {2, 50, 100, 50, 900, kCapacity, IDISCON_TOO_FEW},          // inside the box: one
    };
    // A fresh Cut per case keeps one run from affecting the next.
    for (const Case& c : cases) {
        Cut cut(l);
        const Outline before = cut.out;
        EXPECT_EQ(cut.run(c.mode, 0, c.x1, c.y1, c.x2, c.y2, 0, c.capacity), c.status)
            << c.mode << " " << c.x1 << " " << c.y1;
        if (c.status != IDISCON_OK) {
            EXPECT_EQ(cut.n, l.n());
            EXPECT_EQ(cut.out.labels, before.labels);
        }
    }
    // More than two crossings inside the box; two contours side by side.
    Outline bars;
    stem(bars, false);
    Outline right;
    stem(right, false);
    // Shifts the second stem by 300, so the bars cover x 0..100 and 300..400.
    for (int i = 0; i < right.n(); ++i)
        bars.add(right.labels[size_t(i)], right.x[size_t(i)] + 300, right.y[size_t(i)]);
    // The line at y 300 crosses the sides at x 0, 100, 300 and 400. Unsorted, four crossings are
    // refused; sorted by distance from the middle at 200, the ones at 100 and 300 are used and the
    // bars become one contour.
    Cut many(bars);
    EXPECT_EQ(many.run(2, 0, -50, 300, 450, 300), IDISCON_TOO_MANY);
    Cut nearest(bars);
    EXPECT_EQ(nearest.run(2, 1, -50, 300, 450, 300), IDISCON_OK);  // the two middle ones
    EXPECT_EQ(nearest.contours(), 1);
    // Mode 3 across two contours joins them.
    Cut join(bars);
    EXPECT_EQ(join.run(3, 0, 100, 700, 300, 700), IDISCON_OK);
    EXPECT_EQ(join.contours(), 1);
    // No outline.
    Outline tiny;
    // Two points that do not close are not an outline, whatever the line does.
    tiny.add(12, 0, 0);
    tiny.add(13, 1, 0);
    Cut none(tiny);
    EXPECT_EQ(none.run(2, 0, -50, 300, 150, 300), IDISCON_NO_OUTLINE);
}

TEST(IdisconC, OverlapLetsTheTwoSidesOverlap)
{
    Outline l;
    stem(l, false);
    Cut cut(l);
    // The last argument is the overlap of 20 units. Across the width of 100 it adds 2000 to the
    // total, so the areas come to 72000.
    ASSERT_EQ(cut.run(2, 0, -50, 300, 150, 300, 20), IDISCON_OK);
    EXPECT_EQ(cut.contours(), 2);
    expect_closed(cut.out, cut.n);
    const std::vector<double> a = areas(cut.out, cut.n);
    ASSERT_EQ(a.size(), 2u);
    // One piece reaches 20 units into the other.
    EXPECT_DOUBLE_EQ(a[0] + a[1], 70000.0 + 100 * 20);
}

TEST(Idiscobezier, CubicOJoinsItsCounterKeepingTheFarSections)
{
    Outline be(256);
    add_circle(be, 500, 500, 300, 8, true, true);
    add_circle(be, 500, 500, 200, 8, false, true);
    be.header();
    const Outline before = be;
    std::vector<int16_t> ol(2000);
    std::vector<float> ox(2000), oy(2000);
    int on = 0, status = -1;
    EXPECT_EQ(idiscobezier(2, 0, 150, 520, 350, 520, be.khead.data(), be.n(), be.labels.data(),
                           be.x.data(), be.y.data(), be.n(), &on, ol.data(), ox.data(), oy.data(),
                           2000, 10.0f, &status),
              0);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(be.labels, before.labels);
    EXPECT_EQ(be.x, before.x);
    int starts = 0;
    for (int i = 0; i < on; ++i)
        starts += ol[size_t(i)] == 12;
    EXPECT_EQ(starts, 1);
    // The right half of the outer contour is kept to the bit.
    int kept = 0, right = 0;
    // The cut ends at x 350, so points from x 700 on belong to sections it does not touch. They
    // are looked up by exact value because such sections should be copied, not fitted again.
    for (int i = 0; i < be.n(); ++i) {
        if (be.x[size_t(i)] < 700)
            continue;
        ++right;
        for (int j = 0; j < on; ++j)
            if (ox[size_t(j)] == be.x[size_t(i)] && oy[size_t(j)] == be.y[size_t(i)]) {
                // Leaving the loop at the first match counts an input point once at most, so kept
                // can equal right only if all were found.
                ++kept;
                break;
            }
    }
    // Makes sure there were points to compare; with none, the equality below would hold for
    // nothing.
    EXPECT_GT(right, 4);
    EXPECT_EQ(kept, right);
    // A line that meets nothing fails with status 1 and leaves the result alone.
    std::vector<int16_t> untouched(ol);
    status = -1;
    // The circles end at x 800, so a line from x 2000 to 2100 cannot meet them. The result arrays
    // still hold the previous outcome and have to keep it.
    idiscobezier(2, 0, 2000, 520, 2100, 520, be.khead.data(), be.n(), be.labels.data(),
                 be.x.data(), be.y.data(), be.n(), &on, ol.data(), ox.data(), oy.data(), 2000,
                 10.0f, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ol, untouched);
}

TEST(Idiscoqq, QuadraticStemSplitAndOJoined)
{
    Outline qq(256);
    add_circle(qq, 500, 500, 300, 8, true, false);
    add_circle(qq, 500, 500, 200, 8, false, false);
    qq.header();
    std::vector<int16_t> ol(2000);
    std::vector<float> ox(2000), oy(2000);
    int on = 0, status = -1;
    idiscoqq(2, 0, 150, 520, 350, 520, qq.khead.data(), qq.n(), qq.labels.data(), qq.x.data(),
             qq.y.data(), qq.n(), &on, ol.data(), ox.data(), oy.data(), 2000, 10.0f, &status);
    ASSERT_EQ(status, 0);
    int starts = 0, controls = 0;
    for (int i = 0; i < on; ++i) {
        starts += ol[size_t(i)] == 12;
        // Label 14 marks the control points. A result flattened into lines would have none, so the
        // count shows that curves survived.
        controls += ol[size_t(i)] == 14;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_GE(controls, 12);
    // The quadratic sections far from the cut come back unchanged.
    int kept = 0, right = 0;
    for (int i = 0; i < qq.n(); ++i) {
        if (qq.x[size_t(i)] < 700)
            continue;
        ++right;
        for (int j = 0; j < on; ++j)
            if (ox[size_t(j)] == qq.x[size_t(i)] && oy[size_t(j)] == qq.y[size_t(i)]) {
                ++kept;
                break;
            }
    }
    EXPECT_EQ(kept, right);
}

TEST(IdisconC, SeededSweepOfCutLinesKeepsEveryContourClosed)
{
    // Random cut lines in all modes over an O, a stem and two bars; every
    // result must be a well-formed outline and every refusal leave the input.
    Outline shapes[3];
    circle(shapes[0], 500, 500, 300, true);
    circle(shapes[0], 500, 500, 200, false);
    stem(shapes[1], true);
    stem(shapes[2], false);
    Outline right;
    stem(right, false);
    for (int i = 0; i < right.n(); ++i)
        shapes[2].add(right.labels[size_t(i)], right.x[size_t(i)] + 300, right.y[size_t(i)]);
    uint32_t seed = 12345;
    // A small generator that relies on the wrap of unsigned 32-bit arithmetic. The shift leaves 24
    // bits, which a float holds exactly, so the value is at least 0 and below 1; that keeps 1 +
    // int(next() * 3) within modes 1 to 3.
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / float(1 << 24);
    };
    int ok = 0;
    for (int round = 0; round < 300; ++round) {
        const Outline& o = shapes[round % 3];
        Cut cut(o);
        const int mode = 1 + int(next() * 3);
        const int sort = next() < 0.5f ? 1 : 0;
        // Ends range from -100 to 900, so lines may miss a shape, end inside it or cross it
        // several times. Refusals are therefore expected as well as successes.
        const float x1 = -100 + next() * 1000, y1 = -100 + next() * 1000;
        const float x2 = -100 + next() * 1000, y2 = -100 + next() * 1000;
        const int overlap = next() < 0.3f ? int(next() * 40) : 0;
        const uint32_t st = cut.run(mode, sort, x1, y1, x2, y2, overlap);
        // Checked before looking at the status, because the input must survive both a success and
        // a refusal.
        for (int i = 0; i < o.n(); ++i) {
            ASSERT_EQ(cut.in.labels[size_t(i)], o.labels[size_t(i)]) << round;
            ASSERT_EQ(cut.in.x[size_t(i)], o.x[size_t(i)]) << round;
        }
        // A refusal must leave the count as it was, and there is then no result to examine.
        if (st != IDISCON_OK) {
            EXPECT_EQ(cut.n, o.n()) << round;
            continue;
        }
        ++ok;
        ASSERT_GT(cut.n, 0);
        ASSERT_LE(cut.n, kCapacity);
        EXPECT_EQ(cut.out.labels[0], 12) << round;
        for (int i = 0; i < cut.n; ++i) {
            // Accepts only the ordinary outline labels 12 to 15, so a leftover 113 would fail here
            // too.
            const int16_t l = cut.out.labels[size_t(i)];
            EXPECT_TRUE(l >= 12 && l <= 15) << round << " " << i << " " << l;
        }
        expect_closed(cut.out, cut.n);
    }
    // Guards against a sweep in which nearly every line is refused and the checks on results
    // hardly run.
    EXPECT_GT(ok, 30);
}
