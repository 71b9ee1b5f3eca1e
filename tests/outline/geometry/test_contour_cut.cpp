// Crossings of a line with a contour, the split of one contour and the
// bridge between two, and the overlap of a cut.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/geometry/geometry.h"
#include "tests/outline/labelled_outline.h"

using testing_outline::Outline;

namespace {

void square(Outline& o, float x0, float y0, float s, bool ccw = true)
{
    o.add(12, x0, y0);
    if (ccw) {
        o.add(13, x0 + s, y0);
        o.add(13, x0 + s, y0 + s);
        o.add(13, x0, y0 + s);
    } else {
        o.add(13, x0, y0 + s);
        o.add(13, x0 + s, y0 + s);
        o.add(13, x0 + s, y0);
    }
    o.add(13, x0, y0);
}

// A digitised circle of 32 curve points.
void circle(Outline& o, float cx, float cy, float r)
{
    const int k = 32;
    for (int i = 0; i <= k; ++i) {
        const double a = 2 * M_PI * i / k;
        o.add(i == 0 ? 12 : 14, cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

struct Tangents {
    std::vector<float> t[6];
    explicit Tangents(const Outline& o)
    {
        for (auto& v : t)
            v.assign(static_cast<size_t>(o.n()) + 8, 0.0f);
    }
};

struct Hits {
    int32_t seg[16];
    float x[16], y[16];
    int count = -1, status = -1;
};

Hits cross(Outline& o, int first, int last, float x1, float y1, float x2, float y2, int max = 16)
{
    Tangents t(o);
    contour_tangents(first, last, o.labels.data(), o.x.data(), o.y.data(), t.t[0].data(),
                     t.t[1].data(), t.t[2].data(), t.t[3].data(), t.t[4].data(), t.t[5].data());
    Hits h;
    contour_line_intersections(o.labels.data(), o.x.data(), o.y.data(), t.t[0].data(),
                               t.t[1].data(), t.t[2].data(), first, last, &x1, &y1, &x2, &y2,
                               h.seg, h.x, h.y, max, &h.count, &h.status);
    return h;
}

}  // namespace

TEST(ContourLineIntersections, StraightSegmentsCornersAndSeams)
{
    Outline sq;
    square(sq, 0, 0, 100);  // 1 (0,0) 2 (100,0) 3 (100,100) 4 (0,100) 5 (0,0)
    const std::vector<int16_t> labels = sq.labels;
    // Across both vertical sides.
    Hits h = cross(sq, 1, 5, -50, 40, 150, 40);
    ASSERT_EQ(h.status, 0);
    ASSERT_EQ(h.count, 2);
    EXPECT_EQ(h.seg[0], 2);
    EXPECT_FLOAT_EQ(h.x[0], 100);
    EXPECT_FLOAT_EQ(h.y[0], 40);
    EXPECT_EQ(h.seg[1], 4);
    EXPECT_FLOAT_EQ(h.x[1], 0);
    // Through the corner shared by segments 2 and 3: one hit, on the second.
    h = cross(sq, 1, 5, 50, 150, 150, 50);
    ASSERT_EQ(h.count, 1);
    EXPECT_EQ(h.seg[0], 3);
    EXPECT_FLOAT_EQ(h.x[0], 100);
    EXPECT_FLOAT_EQ(h.y[0], 100);
    // Through the start of the closed contour: on the first and the last
    // segment, not merged (they are not next to each other in the list).
    h = cross(sq, 1, 5, -50, 50, 50, -50);
    ASSERT_EQ(h.count, 2);
    EXPECT_EQ(h.seg[0], 1);
    EXPECT_EQ(h.seg[1], 4);
    // A full output keeps what it found and restores the start's label.
    h = cross(sq, 1, 5, -50, 40, 150, 40, 1);
    EXPECT_EQ(h.status, 2);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(sq.labels, labels);
    // An empty range.
    h = cross(sq, 3, 3, -50, 40, 150, 40);
    EXPECT_EQ(h.status, 1);
    EXPECT_EQ(h.count, 0);
    // A parallel line meets nothing.
    h = cross(sq, 1, 5, -50, 0, 150, 0.5f);
    EXPECT_EQ(h.status, 0);
}

TEST(ContourLineIntersections, CurveSegmentsAreCrossedOnTheirArcs)
{
    Outline c;
    circle(c, 500, 500, 300);
    for (float y : {510.0f, 650.0f, 780.0f}) {
        Hits h = cross(c, 1, c.n(), 0, y, 1000, y);
        ASSERT_EQ(h.status, 0);
        ASSERT_EQ(h.count, 2) << y;
        const float expect = std::sqrt(300.0f * 300.0f - (y - 500) * (y - 500));
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(std::fabs(h.x[k] - 500), expect, 0.5f) << y;
            EXPECT_FLOAT_EQ(h.y[k], y);
            // The hit lies on the segment that begins at its point.
            const int s = h.seg[k] - 1;
            EXPECT_GE(h.y[k], std::fmin(c.y[s], c.y[s + 1]) - 0.5f);
            EXPECT_LE(h.y[k], std::fmax(c.y[s], c.y[s + 1]) + 0.5f);
        }
    }
    // Through the start point (800, 500) and point 17 (200, 500): the start
    // on the first and the last segment.
    Hits s = cross(c, 1, c.n(), 0, 500, 1000, 500);
    ASSERT_EQ(s.count, 3);
    EXPECT_EQ(s.seg[0], 1);
    EXPECT_EQ(s.seg[1], 17);
    EXPECT_EQ(s.seg[2], 32);
    // Outside the circle.
    Hits h = cross(c, 1, c.n(), 0, 850, 1000, 850);
    EXPECT_EQ(h.count, 0);
}

TEST(ContourSplit, SquareBetweenOppositeCornersGivesTwoTriangles)
{
    Outline o;
    square(o, 0, 0, 100);
    square(o, 300, 0, 50);  // a later contour
    Outline out = o;
    out.room(20);
    int n = o.n();
    disconnect_cut(1, o.labels.data(), out.labels.data(), o.x.data(), out.x.data(), o.y.data(),
                   out.y.data(), 2, 4, &n, 20);
    ASSERT_EQ(n, 13);
    // First contour: start, corner 2 (113), straight to 4 (113), back to start.
    const int16_t labels[] = {12, 113, 113, 13, 12, 13, 113, 113, 12, 13, 13, 13, 13};
    const float xs[] = {0, 100, 0, 0, 100, 100, 0, 100, 300, 350, 350, 300, 300};
    const float ys[] = {0, 0, 100, 0, 0, 100, 100, 0, 0, 0, 50, 50, 0};
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(out.labels[size_t(i)], labels[i]) << i;
        EXPECT_EQ(out.x[size_t(i)], xs[i]) << i;
        EXPECT_EQ(out.y[size_t(i)], ys[i]) << i;
    }
}

TEST(ContourSplit, StartPointCutAndRefusals)
{
    Outline o;
    square(o, 0, 0, 100);
    Outline out = o;
    out.room(20);
    int n = o.n();
    // From the start: the start keeps 12, the first contour's closing point is 113.
    disconnect_cut(1, o.labels.data(), out.labels.data(), o.x.data(), out.x.data(), o.y.data(),
                   out.y.data(), 1, 3, &n, 20);
    ASSERT_EQ(n, 8);
    const int16_t labels[] = {12, 113, 13, 113, 12, 13, 113, 113};
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(out.labels[size_t(i)], labels[i]) << i;
    EXPECT_EQ(out.x[3], 0);
    EXPECT_EQ(out.y[3], 0);
    // Equal points, a bad mode, no room: nothing changes.
    struct Case {
        int mode, p1, p2, capacity;
    } cases[] = {{1, 2, 2, 20}, {3, 1, 3, 20}, {1, 1, 3, 7}, {1, 0, 3, 20}, {1, 2, 9, 20}};
    for (const Case& c : cases) {
        Outline copy = o;
        copy.room(20);
        n = o.n();
        disconnect_cut(c.mode, o.labels.data(), copy.labels.data(), o.x.data(), copy.x.data(),
                       o.y.data(), copy.y.data(), c.p1, c.p2, &n, c.capacity);
        EXPECT_EQ(n, o.n());
        for (int i = 0; i < o.n(); ++i)
            EXPECT_EQ(copy.labels[size_t(i)], o.labels[size_t(i)]);
    }
}

TEST(ContourBridge, CounterJoinsItsOuterContour)
{
    for (bool same_sense : {false, true}) {
        Outline o;
        square(o, 0, 0, 300);                   // 1..5, ccw
        square(o, 100, 100, 100, same_sense);   // 6..10, hole
        Outline out = o;
        out.room(20);
        int n = o.n();
        // From the outer's left side (point 5 is the closing point; use 4 = (0,300)) to
        // the hole's point 9.
        disconnect_cut(2, o.labels.data(), out.labels.data(), o.x.data(), out.x.data(),
                       o.y.data(), out.y.data(), 4, 9, &n, 20);
        ASSERT_EQ(n, 11);
        int starts = 0, marks = 0;
        for (int i = 0; i < n; ++i) {
            starts += out.labels[size_t(i)] == 12;
            marks += out.labels[size_t(i)] == 113;
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(marks, 4);
        // One closed contour whose area is the outer's less the hole's.
        double area = 0;
        for (int i = 0; i + 1 < n; ++i)
            area += double(out.x[size_t(i)]) * out.y[size_t(i + 1)] -
                    double(out.x[size_t(i + 1)]) * out.y[size_t(i)];
        EXPECT_EQ(out.x[size_t(n - 1)], out.x[0]);
        EXPECT_EQ(out.y[size_t(n - 1)], out.y[0]);
        EXPECT_DOUBLE_EQ(area / 2, 300.0 * 300 - 100.0 * 100) << same_sense;
    }
}

TEST(ContourBridge, SideBySideAndStartPoints)
{
    for (bool same_sense : {true, false}) {
        for (int b : {6, 8}) {
            Outline o;
            square(o, 0, 0, 100);
            square(o, 200, 0, 100, same_sense);
            Outline out = o;
            out.room(20);
            int n = o.n();
            disconnect_cut(2, o.labels.data(), out.labels.data(), o.x.data(), out.x.data(),
                           o.y.data(), out.y.data(), 2, b, &n, 20);
            ASSERT_EQ(n, 11);
            double area = 0;
            for (int i = 0; i + 1 < n; ++i)
                area += double(out.x[size_t(i)]) * out.y[size_t(i + 1)] -
                        double(out.x[size_t(i + 1)]) * out.y[size_t(i)];
            // Both squares keep the first one's sense.
            EXPECT_DOUBLE_EQ(area / 2, 20000.0) << same_sense << " " << b;
            int starts = 0;
            for (int i = 0; i < n; ++i)
                starts += out.labels[size_t(i)] == 12;
            EXPECT_EQ(starts, 1);
        }
    }
}

TEST(CutOverlap, MarkedPairsOfASplitStem)
{
    // A stem split across: two closed contours whose cut edges carry 113.
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(13, 100, 500);
    o.add(13, 0, 500);
    o.add(13, 0, 0);
    o.add(13, 0, 0);  // spare
    Outline stem;
    for (int i = 0; i < 5; ++i)
        stem.add(o.labels[size_t(i)], o.x[size_t(i)], o.y[size_t(i)]);
    // Points on the sides at y 250.
    stem.labels.insert(stem.labels.begin() + 2, 13);
    stem.x.insert(stem.x.begin() + 2, 100);
    stem.y.insert(stem.y.begin() + 2, 250);
    stem.labels.insert(stem.labels.begin() + 5, 13);
    stem.x.insert(stem.x.begin() + 5, 0);
    stem.y.insert(stem.y.begin() + 5, 250);
    Outline out = stem;
    out.room(40);
    int n = stem.n();
    disconnect_cut(1, stem.labels.data(), out.labels.data(), stem.x.data(), out.x.data(),
                   stem.y.data(), out.y.data(), 3, 6, &n, 40);
    ASSERT_EQ(n, 10);
    std::vector<float> t[6];
    for (auto& v : t)
        v.assign(40, 0.0f);
    int status = -1;
    const int before = n;
    cut_between_marked_pairs(&n, out.labels.data(), out.x.data(), out.y.data(), t[0].data(),
                             t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(), 1,
                             0, 20, &status, 40);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(n, before + 2);
    for (int i = 0; i < n; ++i)
        EXPECT_NE(out.labels[size_t(i)], 113);
    // The side-0 edge reaches 20 units into the other piece.
    int moved = 0;
    for (int i = 0; i < n; ++i)
        moved += std::fabs(std::fabs(out.y[size_t(i)] - 250) - 20) < 1e-3f;
    EXPECT_EQ(moved, 2);
    // Without marks: status 2; with a lone mark: 1.
    Outline plain;
    square(plain, 0, 0, 100);
    n = plain.n();
    cut_between_marked_pairs(&n, plain.labels.data(), plain.x.data(), plain.y.data(), t[0].data(),
                             t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(), 1,
                             0, 20, &status, 40);
    EXPECT_EQ(status, 2);
    plain.labels[2] = 113;
    cut_between_marked_pairs(&n, plain.labels.data(), plain.x.data(), plain.y.data(), t[0].data(),
                             t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(), 1,
                             0, 20, &status, 40);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(n, 5);
}
