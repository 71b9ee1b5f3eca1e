// The refinement of a written merge result against the outline it was traced
// from: where the result, read back as biarcs, strays from that outline, a
// curve point of the outline is put in; where it follows it, nothing changes.
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    int n() const { return static_cast<int>(labels.size()); }
    void add(int16_t l, double px, double py) {
        labels.push_back(l);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
    // A closed contour through pts; every point but the first gets label.
    void contour(const std::vector<std::pair<double, double>> &pts, int16_t label) {
        for (size_t i = 0; i < pts.size(); ++i)
            add(i == 0 ? 12 : label, pts[i].first, pts[i].second);
        add(label, pts[0].first, pts[0].second);
    }
};

std::vector<std::pair<double, double>> circle_points(double cx, double cy, double r, int n,
                                                     int bumped = -1, double bump = 0.0) {
    std::vector<std::pair<double, double>> pts;
    const double k = 2 * std::acos(-1.0) / n;
    for (int i = 0; i < n; ++i) {
        const double rr = i == bumped ? r + bump : r;
        pts.push_back({std::round(cx + rr * std::cos(k * i)), std::round(cy + rr * std::sin(k * i))});
    }
    return pts;
}

// The source outline read as the engine reads it, and the refinement of
// result (room for more points beyond its own). With set1 above 0, the source's
// first set1 contours are its set 1, the others its set 2. With
// given_reading, the result's reading is made here and handed to the
// refinement for its first round; without bounds_only, the source is read
// whole. Returns the refined outline.
Outline refine(const Outline &source, const Outline &result, int set1 = 0, int more = 200,
               bool given_reading = false, bool bounds_only = true) {
    auto src = std::make_unique<tov::HlContourSet>();
    auto work = std::make_unique<tov::HlContourSet>();
    Outline s = source;
    int st = 0;
    tov::hl_build_polygon(*src, s.n(), s.labels.data(), s.x.data(), s.y.data(), st);
    EXPECT_EQ(st, 0);
    if (set1 > 0) {
        src->set_end[0] = set1;
        src->set_end[1] = src->contour_count;
    }
    Outline r = result;
    const int capacity = r.n() + more;
    r.labels.resize(static_cast<size_t>(capacity));
    r.x.resize(static_cast<size_t>(capacity));
    r.y.resize(static_cast<size_t>(capacity));
    int n = result.n();
    auto read = std::make_unique<tov::HlContourSet>();
    if (given_reading) {
        Outline copy = result;
        tov::hl_build_polygon(*read, copy.n(), copy.labels.data(), copy.x.data(), copy.y.data(),
                              st);
        EXPECT_EQ(st, 0);
    }
    tov::hl_refine_result(*src, *work, capacity, n, r.labels.data(), r.x.data(), r.y.data(), 1.5,
                          bounds_only, given_reading ? read.get() : nullptr);
    r.labels.resize(static_cast<size_t>(n));
    r.x.resize(static_cast<size_t>(n));
    r.y.resize(static_cast<size_t>(n));
    return r;
}

// A square with a hole and a separate round contour: straight and curved
// sides, several contours.
Outline shapes(int bumped = -1, double bump = 0.0) {
    Outline o;
    o.contour({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
    o.contour({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
    o.contour(circle_points(3000, 500, 800, 16, bumped, bump), 14);
    return o;
}

// A caller that has read the result already hands that reading to the
// first round: the refinement comes out as from the result's own reading,
// where nothing strays and where points go in over several rounds.
TEST(ResultRefinement, AGivenReadingOfTheResultServesTheFirstRound)
{
    const Outline source = shapes();
    Outline polygon;
    polygon.contour({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
    polygon.contour(circle_points(3000, 500, 800, 16), 13);
    for (const Outline &result : {source, shapes(5, 25.0), polygon}) {
        const Outline own = refine(source, result);
        const Outline given = refine(source, result, 0, 200, true);
        EXPECT_EQ(given.labels, own.labels);
        EXPECT_EQ(given.x, own.x);
        EXPECT_EQ(given.y, own.y);
    }
    EXPECT_GT(refine(source, polygon).n(), polygon.n());
}

// A result with a curve point written twice (a point the rounding put onto
// the one before it), which the reading takes as one: the refinement matches
// the reading's pieces to the sides all the same. Where the reading strays,
// the points go in as they do without the doubled point, which is dropped;
// where nothing strays, the result stays as it came, doubled point and all.
TEST(ResultRefinement, APointWrittenTwiceIsReadAsOne)
{
    const Outline source = shapes();
    auto doubled = [](Outline o) {
        const auto at = o.labels.begin() + 20; // a curve point of the round contour
        EXPECT_EQ(*at, 14);
        o.labels.insert(at + 1, int16_t{14});
        o.x.insert(o.x.begin() + 21, o.x[20]);
        o.y.insert(o.y.begin() + 21, o.y[20]);
        return o;
    };
    const Outline stray = shapes(5, 25.0);
    const Outline plain = refine(source, stray);
    ASSERT_GT(plain.n(), stray.n());
    const Outline out = refine(source, doubled(stray));
    EXPECT_EQ(out.labels, plain.labels);
    EXPECT_EQ(out.x, plain.x);
    EXPECT_EQ(out.y, plain.y);

    const Outline still = doubled(source);
    const Outline same = refine(source, still);
    EXPECT_EQ(same.labels, still.labels);
    EXPECT_EQ(same.x, still.x);
    EXPECT_EQ(same.y, still.y);
}

TEST(ResultRefinement, AResultThatFollowsItsSourceStaysAsItIs)
{
    const Outline source = shapes();
    const Outline out = refine(source, source);
    EXPECT_EQ(out.labels, source.labels);
    EXPECT_EQ(out.x, source.x);
    EXPECT_EQ(out.y, source.y);
}

// A result whose straight side was written with a curve point off the
// side, and one whose round contour has a point moved out: points of the
// source outline are put into the stray sides, nowhere else.
TEST(ResultRefinement, PointsOfTheSourceGoWhereTheReadingStrays)
{
    const Outline source = shapes();
    struct Case {
        const char *name;
        Outline result;
    };
    std::vector<Case> cases;
    {
        Outline r;
        r.add(12, 0, 0);
        r.add(13, 1000, 0);
        r.add(13, 1000, 1000);
        r.add(14, 500, 1012); // the top side bowed out by 12 units
        r.add(13, 0, 1000);
        r.add(13, 0, 0);
        r.contour({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
        r.contour(circle_points(3000, 500, 800, 16), 14);
        cases.push_back({"bowed straight side", r});
    }
    {
        Outline r;
        r.contour({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
        r.contour({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
        r.contour(circle_points(3000, 500, 800, 16, 5, 25.0), 14);
        cases.push_back({"round contour pushed out", r});
    }
    {
        // The points of the source, but written as corners: the sides read
        // as chords, up to 15 units inside the circle.
        Outline r;
        r.contour({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
        r.contour({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
        r.contour(circle_points(3000, 500, 800, 16), 13);
        cases.push_back({"round contour written as a polygon", r});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outline out = refine(source, c.result);
        ASSERT_GT(out.n(), c.result.n());
        // Every point of the result is still there, in order; the new ones
        // are curve points on the source outline.
        size_t k = 0;
        for (int i = 0; i < out.n(); ++i) {
            if (k < c.result.labels.size() && out.labels[i] == c.result.labels[k] &&
                out.x[i] == c.result.x[k] && out.y[i] == c.result.y[k]) {
                ++k;
                continue;
            }
            EXPECT_EQ(out.labels[i], 14);
            const double px = out.x[i], py = out.y[i];
            const bool on_top = std::fabs(py - 1000) <= 1.0 && px > 0 && px < 1000;
            const bool on_circle = std::fabs(std::hypot(px - 3000, py - 500) - 800) <= 2.0;
            EXPECT_TRUE(on_top || on_circle) << px << ", " << py;
        }
        EXPECT_EQ(k, c.result.labels.size());
    }
}

// Each contour is refined as if it stood alone, over as many rounds as it
// needs: a round contour written through too few points (curve points with
// one pushed out, or a polygon) gets points over several rounds, a square
// with a bowed side gets its point in the first, the square's hole none. A
// contour of one stored point, which is not read back, comes first.
TEST(ResultRefinement, EveryContourIsRefinedAsIfItStoodAlone)
{
    const Outline source = shapes();
    Outline square;
    square.add(12, 0, 0);
    square.add(13, 1000, 0);
    square.add(13, 1000, 1000);
    square.add(14, 500, 1012);
    square.add(13, 0, 1000);
    square.add(13, 0, 0);
    Outline hole;
    hole.contour({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
    Outline lone; // of one stored point and its closing one
    lone.add(12, 5000, 5000);
    lone.add(13, 5000, 5000);
    struct Case {
        const char *name;
        Outline round;
    };
    std::vector<Case> cases(2);
    cases[0].name = "eight points, one pushed out";
    cases[0].round.contour(circle_points(3000, 500, 800, 8, 3, 40.0), 14);
    cases[1].name = "polygon";
    cases[1].round.contour(circle_points(3000, 500, 800, 8), 13);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline all, expected;
        const std::vector<const Outline *> parts = {&lone, &square, &hole, &c.round};
        for (const Outline *o : parts) {
            const Outline alone = o == &lone ? lone : refine(source, *o);
            all.labels.insert(all.labels.end(), o->labels.begin(), o->labels.end());
            all.x.insert(all.x.end(), o->x.begin(), o->x.end());
            all.y.insert(all.y.end(), o->y.begin(), o->y.end());
            expected.labels.insert(expected.labels.end(), alone.labels.begin(), alone.labels.end());
            expected.x.insert(expected.x.end(), alone.x.begin(), alone.x.end());
            expected.y.insert(expected.y.end(), alone.y.begin(), alone.y.end());
        }
        // The round contour needs more than one round: it gets more points
        // than it has pieces, and a round puts at most one into each.
        ASSERT_GT(refine(source, c.round).n() - c.round.n(), c.round.n() - 1);
        const Outline out = refine(source, all);
        EXPECT_EQ(out.labels, expected.labels);
        EXPECT_EQ(out.x, expected.x);
        EXPECT_EQ(out.y, expected.y);
    }
}

// Round contours written through their source's curve points with every
// fourth one moved out or in by up to 30 units: each round puts a point into
// every piece that strays, and a point put in turns the reading of the
// pieces beside it, which may then stray in their turn. The rounds go on
// until every point put in has been read back: refined once more, the
// result gains nothing.
TEST(ResultRefinement, TheRoundsEndWhenEveryPointPutInIsReadBack)
{
    std::mt19937 rng(20261219);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int unsettled = 0;
    for (int trial = 0; trial < 100; ++trial) {
        const double rad = 300 + 4700 * unit(rng), turn = 6.3 * unit(rng);
        const int n = 16 + 4 * static_cast<int>(9 * unit(rng));
        std::vector<std::pair<double, double>> pts, moved;
        const double k = 2 * std::acos(-1.0) / n;
        for (int i = 0; i < n; ++i) {
            const double a = turn + k * i, out = i % 4 == 2 ? 60 * unit(rng) - 30 : 0.0;
            pts.push_back({std::round(rad * std::cos(a)), std::round(rad * std::sin(a))});
            moved.push_back({std::round((rad + out) * std::cos(a)), std::round((rad + out) * std::sin(a))});
        }
        Outline source, result;
        source.contour(pts, 14);
        result.contour(moved, 14);
        const Outline once = refine(source, result, 0, 2000);
        const Outline twice = refine(source, once, 0, 2000);
        if (twice.x != once.x) ++unsettled;
    }
    EXPECT_EQ(unsettled, 0);
}

// A square of 1000 units as a source, and the result read back over it
// with its top side written through a curve point 10 units down.
Outline square_1000()
{
    Outline square;
    square.contour({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
    return square;
}

Outline square_with_bowed_top()
{
    Outline result;
    result.add(12, 0, 0);
    result.add(13, 1000, 0);
    result.add(13, 1000, 1000);
    result.add(14, 500, 990);
    result.add(13, 0, 1000);
    result.add(13, 0, 0);
    return result;
}

// A union of two sets whose contours run along one stretch, the region on
// the same side: a square (set 1) and a box on its top edge (set 2) whose
// top lies 0.4 units above the square's, as two readings of one edge may.
// The result's top side, written through a curve point 10 units down, bows
// into the region; its nearest source points lie on the square's top edge,
// inside the box by 0.4 units, and bound the region all the same: as many
// go in as against the square alone, on the square's top. With the box's
// top 2 units above the square's, those points lie inside the region,
// farther than half the tolerance from its bounds, and none goes in.
TEST(ResultRefinement, APointOnAStretchBothSetsShareBoundsTheRegion)
{
    const Outline square = square_1000();
    const Outline result = square_with_bowed_top();
    const Outline alone = refine(square, result);
    ASSERT_GT(alone.n(), result.n());
    for (const double top : {1000.4, 1002.0}) {
        SCOPED_TRACE(top);
        Outline source = square;
        source.contour({{200, 600}, {800, 600}, {800, top}, {200, top}}, 13);
        const Outline out = refine(source, result, 1);
        const Outline &expected = top < 1001.0 ? alone : result;
        EXPECT_EQ(out.labels, expected.labels);
        EXPECT_EQ(out.y, expected.y);
        // Over the box the probes read 0.4 units nearer to the source, so a
        // round may take its worst probe a little further along the side.
        if (top > 1001.0) {
            EXPECT_EQ(out.x, expected.x);
        }
    }
}

// As above, with set 2 a large contour of long arcs or long lines: whether
// the square's top lies inside it is told by its sides that cross the line
// through a point of the top to its right, far from their ends. One round
// the top holds it (one crossing), and no point goes in; one beside the
// square whose sides cross that line twice, far to the right, does not,
// and points go in.
TEST(ResultRefinement, TheSidesOfTheOtherSetThatCrossTheLineTellWhetherAPointBounds)
{
    const Outline square = square_1000();
    const Outline result = square_with_bowed_top();
    ASSERT_GT(refine(square, result).n(), result.n());
    struct Case {
        const char *name;
        std::vector<std::pair<double, double>> points;
        int16_t label;
        bool holds;
    };
    const std::vector<Case> cases = {
        {"circle round the top", circle_points(500, 700, 2000, 16), 14, true},
        {"circle beside", circle_points(3500, 1300, 2000, 16), 14, false},
        {"circle beside, lower", circle_points(3400, 640, 2000, 16), 14, false},
        {"box round the top", {{-500, -2000}, {1500, -2000}, {1500, 3000}, {-500, 3000}}, 13, true},
        {"box beside", {{1500, -1000}, {2500, -1000}, {2500, 3000}, {1500, 3000}}, 13, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline source = square;
        source.contour(c.points, c.label);
        const Outline out = refine(source, result, 1);
        if (c.holds) {
            EXPECT_EQ(out.labels, result.labels);
            EXPECT_EQ(out.x, result.x);
            EXPECT_EQ(out.y, result.y);
        } else {
            EXPECT_GT(out.n(), result.n());
        }
    }
}

// A segment of a read-back outline: a line, or an arc with its centre,
// radius, start angle and signed sweep.
struct ReadSide {
    bool arc;
    double ax, ay, bx, by, cx, cy, rad, a0, sweep;
};

ReadSide read_side(const tov::HlContourSet &s, int i, int j) {
    ReadSide g{};
    g.ax = s.x[i];
    g.ay = s.y[i];
    g.bx = s.x[j];
    g.by = s.y[j];
    g.arc = s.kind[i] % 10 == 1 && s.r[i] != 0.f;
    if (g.arc) {
        const double turn = 2 * std::acos(-1.0);
        g.cx = s.cx[i];
        g.cy = s.cy[i];
        g.rad = std::hypot(g.ax - g.cx, g.ay - g.cy);
        g.a0 = std::atan2(g.ay - g.cy, g.ax - g.cx);
        g.sweep = std::atan2(g.by - g.cy, g.bx - g.cx) - g.a0;
        if (s.r[i] > 0.f) {
            while (g.sweep < 0.0) g.sweep += turn;
        } else {
            while (g.sweep > 0.0) g.sweep -= turn;
        }
    }
    return g;
}

// Distance of q from side g, and g's point nearest to q.
double side_distance(const ReadSide &g, double qx, double qy, double &px, double &py) {
    if (g.arc) {
        const double turn = 2 * std::acos(-1.0);
        const double vx = qx - g.cx, vy = qy - g.cy, vl = std::hypot(vx, vy);
        double o = (g.sweep >= 0 ? 1.0 : -1.0) * (std::atan2(vy, vx) - g.a0);
        while (o < 0.0) o += turn;
        while (o >= turn) o -= turn;
        if (vl > 0.0 && o <= std::fabs(g.sweep)) {
            px = g.cx + g.rad * vx / vl;
            py = g.cy + g.rad * vy / vl;
            return std::fabs(vl - g.rad);
        }
        const double da = std::hypot(qx - g.ax, qy - g.ay), db = std::hypot(qx - g.bx, qy - g.by);
        px = da <= db ? g.ax : g.bx;
        py = da <= db ? g.ay : g.by;
        return std::min(da, db);
    }
    const double dx = g.bx - g.ax, dy = g.by - g.ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0.0 ? std::clamp(((qx - g.ax) * dx + (qy - g.ay) * dy) / l2, 0.0, 1.0) : 0.0;
    px = g.ax + t * dx;
    py = g.ay + t * dy;
    return std::hypot(qx - px, qy - py);
}

std::vector<ReadSide> read_sides(const tov::HlContourSet &s) {
    std::vector<ReadSide> out;
    for (int c = 1; c <= s.contour_count; ++c) {
        const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
        for (int i = f; i <= l; ++i) out.push_back(read_side(s, i, i == l ? f : i + 1));
    }
    return out;
}

// A circle through n whole-unit curve points, and the same points with
// every fourth one (or, in the last trials, a single one) moved out or in by
// up to 30 units: the reading turns at the moved points' neighbours, and the
// pieces beside bend away from the circle by a fraction of that, more or less
// than the tolerance; away from a single moved point the result reads back
// as the source, side for side. Each piece
// of that result whose reading strays beyond the tolerance (judged at the
// probes every 16 units along the read-back sides, against every side of
// the source, by brute force) where a point of the source could go in (well
// away from the piece's ends) must get one: the ways of settling a side
// without probing it may pass only sides that surely stay within the
// tolerance.
TEST(ResultRefinement, EveryPieceThatStraysGetsAPointOfTheSource)
{
    const double tolerance = 1.5;
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int strayed_pieces = 0, all_pieces = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const bool single = trial >= 150;
        const double rad = 300 + 1700 * unit(rng), turn = 6.3 * unit(rng);
        const int n = 16 + 4 * static_cast<int>(9 * unit(rng));
        std::vector<std::pair<double, double>> pts, moved;
        const double k = 2 * std::acos(-1.0) / n;
        for (int i = 0; i < n; ++i) {
            const bool moves = single ? i == 2 : i % 4 == 2;
            const double a = turn + k * i, out = moves ? 60 * unit(rng) - 30 : 0.0;
            pts.push_back({std::round(5000 + rad * std::cos(a)), std::round(5000 + rad * std::sin(a))});
            moved.push_back({std::round(5000 + (rad + out) * std::cos(a)),
                             std::round(5000 + (rad + out) * std::sin(a))});
        }
        Outline source, result;
        source.contour(pts, 14);
        result.contour(moved, 14);
        char name[64];
        std::snprintf(name, sizeof name, "trial %d", trial);
        SCOPED_TRACE(name);

        auto src = std::make_unique<tov::HlContourSet>();
        auto rd = std::make_unique<tov::HlContourSet>();
        int st = 0;
        Outline s = source, r = result;
        tov::hl_build_polygon(*src, s.n(), s.labels.data(), s.x.data(), s.y.data(), st);
        ASSERT_EQ(st, 0);
        tov::hl_build_polygon(*rd, r.n(), r.labels.data(), r.x.data(), r.y.data(), st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(rd->contour_count, 1);
        const std::vector<ReadSide> src_sides = read_sides(*src);
        const Outline out = refine(source, result);

        // The pieces of the result: from written point piece to the next,
        // the read-back sides from one labelled point to the next.
        const int f = rd->contour_first(1) - 1, l = rd->contour_last(1) - 1;
        int piece = -1;
        double worst = 0.0;
        bool insertable = true;
        auto close_piece = [&]() {
            if (piece < 0) return;
            if (worst <= tolerance + 0.05 || !insertable) return;
            ++strayed_pieces;
            // The refined outline holds a point between the piece's ends.
            const float x0 = result.x[piece], y0 = result.y[piece];
            const float x1 = result.x[piece + 1], y1 = result.y[piece + 1];
            bool between = false;
            for (int i = 1; i + 1 < out.n(); ++i)
                if (out.x[i - 1] == x0 && out.y[i - 1] == y0 && !(out.x[i] == x1 && out.y[i] == y1))
                    between = true;
            EXPECT_TRUE(between) << "piece " << piece << " strays " << worst;
        };
        for (int p = f; p <= l; ++p) {
            if (p == f || rd->label[p] != 0) {
                close_piece();
                ++piece;
                worst = 0.0;
                insertable = true;
            }
            const ReadSide g = read_side(*rd, p, p == l ? f : p + 1);
            const double len = g.arc ? std::fabs(g.sweep) * g.rad : std::hypot(g.bx - g.ax, g.by - g.ay);
            const int pieces = std::min(400, std::max(1, static_cast<int>(std::ceil(len / 16.0))));
            // A side too short for a probe within it is probed at the
            // middle of its chord.
            for (int t = pieces == 1 ? 0 : 1; t < std::max(2, pieces); ++t) {
                double qx, qy;
                if (pieces == 1) {
                    qx = 0.5 * (g.ax + g.bx);
                    qy = 0.5 * (g.ay + g.by);
                } else if (g.arc) {
                    const double a = g.a0 + g.sweep * t / pieces;
                    qx = g.cx + g.rad * std::cos(a);
                    qy = g.cy + g.rad * std::sin(a);
                } else {
                    qx = g.ax + (g.bx - g.ax) * t / pieces;
                    qy = g.ay + (g.by - g.ay) * t / pieces;
                }
                double d = 1e30, nx = 0, ny = 0;
                for (const ReadSide &h : src_sides) {
                    double px, py;
                    const double e = side_distance(h, qx, qy, px, py);
                    if (e < d) {
                        d = e;
                        nx = px;
                        ny = py;
                    }
                }
                worst = std::max(worst, d);
                if (d <= tolerance) continue;
                // Any probe beyond the tolerance may be the one whose nearest
                // source point goes in: it must lie well within the piece.
                const double rx = std::round(nx), ry = std::round(ny);
                const double x0 = result.x[piece], y0 = result.y[piece];
                const double x1 = result.x[piece + 1], y1 = result.y[piece + 1];
                const double cx = x1 - x0, cy = y1 - y0, c2 = cx * cx + cy * cy;
                const double u = ((rx - x0) * cx + (ry - y0) * cy) / c2;
                if (u < 0.05 || u > 0.95 || std::hypot(rx - x0, ry - y0) < 14 ||
                    std::hypot(rx - x1, ry - y1) < 14)
                    insertable = false;
            }
        }
        close_piece();
        all_pieces += piece + 1;
    }
    // The sample holds both kinds of pieces.
    EXPECT_GT(strayed_pieces, 100);
    EXPECT_GT(all_pieces - strayed_pieces, 1000);
}

// A stroke's end (points of a slider sweep letter) put on whole units: its
// curve run ends in two curve points a unit apart beside the corner it turns
// into, and the reading's tangent there turns, the arc before them bowing
// 3.9 units the wrong way. The probe that strays furthest has its nearest
// source point 4.5 units from the piece's end, too near it to go in; a point
// of the run further from both ends goes in instead, and the refined reading
// follows the source.
TEST(ResultRefinement, APointTooNearAnEndGivesWayToOneWithinThePiece)
{
    Outline source;
    source.add(12, 86.4537506, 3055.17334);
    source.add(13, 86.4537506, 3155.17334);
    source.add(14, 86.598175, 3155.20728);
    source.add(14, 87.2507629, 3155.79614);
    source.add(13, 92.6646423, 3180.71411);
    source.add(13, 192.664642, 3180.71411);
    source.add(13, 192.664642, 3080.71411);
    source.add(14, 187.250763, 3055.79614);
    source.add(14, 186.598175, 3055.20728);
    source.add(13, 186.453751, 3055.17334);
    source.add(13, 86.4537506, 3055.17334);
    Outline rounded = source;
    for (int i = 0; i < rounded.n(); ++i) {
        rounded.x[i] = std::round(rounded.x[i]);
        rounded.y[i] = std::round(rounded.y[i]);
    }
    const Outline out = refine(source, rounded);
    // A point went in after (193, 3081), within the piece to (187, 3056).
    int at = -1;
    for (int i = 0; i + 1 < out.n(); ++i)
        if (out.x[i] == 193.f && out.y[i] == 3081.f) at = i + 1;
    ASSERT_GT(at, 0);
    EXPECT_EQ(out.labels[at], 14);
    EXPECT_GT(out.y[at], 3062.f);
    EXPECT_LT(out.y[at], 3075.f);
    // The refined outline reads within the tolerance of the source along
    // that end.
    auto src = std::make_unique<tov::HlContourSet>();
    auto rd = std::make_unique<tov::HlContourSet>();
    int st = 0;
    Outline s = source, r = out;
    tov::hl_build_polygon(*src, s.n(), s.labels.data(), s.x.data(), s.y.data(), st);
    ASSERT_EQ(st, 0);
    tov::hl_build_polygon(*rd, r.n(), r.labels.data(), r.x.data(), r.y.data(), st);
    ASSERT_EQ(st, 0);
    const std::vector<ReadSide> src_sides = read_sides(*src);
    double worst = 0.0;
    for (const ReadSide &g : read_sides(*rd)) {
        for (int t = 0; t <= 32; ++t) {
            double qx, qy;
            if (g.arc) {
                const double a = g.a0 + g.sweep * t / 32;
                qx = g.cx + g.rad * std::cos(a);
                qy = g.cy + g.rad * std::sin(a);
            } else {
                qx = g.ax + (g.bx - g.ax) * t / 32;
                qy = g.ay + (g.by - g.ay) * t / 32;
            }
            if (qy < 3058 || qy > 3081 || qx < 150) continue;
            double d = 1e30, px, py;
            for (const ReadSide &h : src_sides) d = std::min(d, side_distance(h, qx, qy, px, py));
            worst = std::max(worst, d);
        }
    }
    EXPECT_LT(worst, 1.5);
}

// Two round contours of the two sets crossing twice 36 units apart: a small
// one (radius 40) whose cap bows 4.3 units beyond the chord between the
// crossings, within a large one (radius 200) whose arc runs within a unit of
// that chord. A result that writes the cap as its chord, as the walk writes a
// cut arc that short, gets a point of the cap: the large one's arc lies
// inside the region there and tells nothing of the stray.
TEST(ResultRefinement, AChordBetweenNearCrossingsFollowsTheArcThatBoundsTheRegion)
{
    Outline source;
    source.contour(circle_points(0, 0, 200, 16), 14);
    source.contour(circle_points(0, 163, 40, 16), 14);
    // The chord from the crossing right of the cap to the one left of it,
    // then the large contour round to the first.
    Outline result;
    result.add(12, 18, 199);
    result.add(13, -18, 199);
    const auto big = circle_points(0, 0, 200, 16);
    for (int i = 5; i < 20; ++i) result.add(14, big[i % 16].first, big[i % 16].second);
    result.add(13, 18, 199);
    const Outline out = refine(source, result, 1);
    ASSERT_GT(out.n(), 2);
    const int at = 1;
    EXPECT_EQ(out.labels[at], 14);
    EXPECT_GT(out.y[at], 201.f);
    EXPECT_LT(std::fabs(std::hypot(out.x[at], out.y[at] - 163.0) - 40.0), 1.5);
}

// A stroke's end whose curve run turns tightly (radius 20) just past a curve
// point, and a result that starts the run at a crossing 40 units on, with
// that curve point rounded: the first piece of its reading, two short arcs
// with one probe each at its middle, strays beyond the tolerance about the
// arcs' joint while both probes come within it. The joint is probed too, and
// a point goes in there.
TEST(ResultRefinement, AJointBetweenShortArcsIsProbed)
{
    Outline source;
    source.add(12, 2493.98486, 3186.23022);
    source.add(14, 2475.67432, 3263.97998);
    source.add(14, 2389.62085, 3324.7019);
    source.add(13, 2306.45801, 3456.10645);
    source.add(13, 2306.45801, 3556.10645);
    source.add(13, 2406.45801, 3556.10645);
    source.add(14, 2489.62085, 3424.7019);
    source.add(14, 2575.67432, 3363.97998);
    source.add(13, 2593.98486, 3286.23022);
    source.add(13, 2593.98486, 3186.23022);
    source.add(13, 2493.98486, 3186.23022);
    Outline result;
    result.add(12, 2489, 3227);
    result.add(14, 2476, 3264);
    result.add(14, 2390, 3325);
    for (int i = 3; i < source.n(); ++i)
        result.add(source.labels[i], std::round(source.x[i]), std::round(source.y[i]));
    result.add(13, 2489, 3227);
    const Outline out = refine(source, result);
    ASSERT_GT(out.n(), result.n());
    // The point went in between the crossing and the curve point.
    int at = -1;
    for (int i = 0; i + 1 < out.n(); ++i)
        if (out.x[i] == 2489.f && out.y[i] == 3227.f && out.labels[i + 1] == 14 &&
            out.y[i + 1] < 3264.f)
            at = i + 1;
    EXPECT_GT(at, 0);
}


// One contour that runs round a circle (radius 100) and then round a smaller
// one within it (joined along a slit on the left) that leaves it on the
// right between two crossings 40 units apart, its arc there bowing 1.3 units
// beyond the large one's: a lens of the contour's region, wound once, beside
// the part wound twice. A result that writes the lens's side as the chord
// between the crossings, refined against the contour read whole, gets points
// of the small circle's arc there: the large one's, nearer to the chord,
// lies inside the region on both hands.
TEST(ResultRefinement, AChordAcrossALensFollowsThePassThatBoundsTheRegion)
{
    const double pi = std::acos(-1.0);
    const double ty = 20.0, tx = std::sqrt(100.0 * 100.0 - ty * ty);
    const double cx = 40.0, r2 = std::hypot(tx - cx, ty);
    Outline source;
    for (int i = 0; i < 12; ++i)
        source.add(i == 0 ? 12 : 14, 100 * std::cos(pi + i * pi / 6),
                   100 * std::sin(pi + i * pi / 6));
    source.add(13, -100, 0);
    for (int i = 0; i < 6; ++i)
        source.add(i == 0 ? 13 : 14, cx + r2 * std::cos(pi + i * pi / 3),
                   r2 * std::sin(pi + i * pi / 3));
    source.add(13, cx - r2, 0);
    source.add(13, -100, 0);
    // The large circle from one crossing round to the other, and the chord.
    Outline result;
    result.add(12, tx, ty);
    for (int i = 1; i < 12; ++i)
        result.add(14, 100 * std::cos(i * pi / 6), 100 * std::sin(i * pi / 6));
    result.add(13, tx, -ty);
    result.add(13, tx, ty);
    const Outline out = refine(source, result, 0, 200, false, false);
    // The points put in on the lens's side (right of the chord).
    int put = 0;
    for (int i = 1; i + 1 < out.n(); ++i) {
        if (out.x[i] <= tx + 0.5) continue;
        ++put;
        EXPECT_EQ(out.labels[i], 14);
        EXPECT_LT(std::fabs(std::hypot(out.x[i] - cx, out.y[i]) - r2), 1.0) << i;
        EXPECT_GT(std::hypot(out.x[i], out.y[i]), 100.6) << i;
    }
    EXPECT_GE(put, 1);
}

} // namespace
