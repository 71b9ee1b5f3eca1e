// The whole-outline load of the overlap working set (spline tangents per curve
// run), the public biarc conversion of one curve run, the extent record of a
// character and the run tangents they rest on.
#include "outline/overlap/overlap.h"
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

using namespace tov;

namespace {

struct Dig {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    void add(int l, double px, double py) {
        labels.push_back(static_cast<int16_t>(l));
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
    int n() const { return static_cast<int>(labels.size()); }
};

const double kPi = std::acos(-1.0);

// A circle of n curve points, counter-clockwise; its closing point repeats the
// start, moved by `off` in x.
void add_circle(Dig &d, double cx, double cy, double r, int n, double off = 0.0) {
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        d.add(k == 0 ? 12 : 14, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    d.add(14, cx + r + off, cy);
}

void add_rect(Dig &d, float x0, float y0, float x1, float y1) {
    d.add(12, x0, y0);
    d.add(13, x1, y0);
    d.add(13, x1, y1);
    d.add(13, x0, y1);
    d.add(13, x0, y0);
}

} // namespace

TEST(HlPolygonAll, CharacterExtentFromTheHeader) {
    float header[17] = {};
    header[7] = 42;
    header[9] = 30;  // lsb
    header[11] = 20; // rsb
    header[12] = 100;
    header[13] = 500;
    int count = -1;
    float extent[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(hl_char_extent(header, count, extent), 0);
    EXPECT_EQ(count, 42);
    const float want[6] = {100, 500, 70, 520, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(extent[k], want[k]) << k;
    header[7] = std::nanf("");
    hl_char_extent(header, count, extent);
    EXPECT_EQ(count, 0);
}

TEST(HlPolygonAll, CircleBecomesBiarcsClosedOnItsStart) {
    Dig c;
    add_circle(c, 0, 0, 1000, 16, 0.4);
    HlContourSet s;
    HlLoadStatus st;
    st.status = -1;
    hl_build_polygon_all(s, c.n(), c.labels.data(), c.x.data(), c.y.data(), 1, st);
    ASSERT_EQ(st.status, 0);
    EXPECT_EQ(st.error[0], 0);
    ASSERT_EQ(s.contour_count, 1);
    ASSERT_EQ(s.point_count, 32);
    EXPECT_EQ(c.x.back(), c.x.front()); // the closing point moved onto the start
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(s.kind[i], 1) << i;
        EXPECT_EQ(s.label[i], i % 2 ? 0 : 14) << i;
        // The run's spline has natural ends, so the pieces next to the
        // closing point are less round than those in the middle.
        EXPECT_NEAR(s.r[i], 1000.f, i >= 6 && i < 26 ? 25.f : 150.f) << i;
        EXPECT_NEAR(std::hypot(s.x[i], s.y[i]), 1000.0, 2.0) << i;
    }
}

TEST(HlPolygonAll, OpenLoadAndOverflowWords) {
    // Without the closing flag the last contour stays uncounted.
    Dig sq;
    add_rect(sq, 0, 0, 10, 10);
    add_rect(sq, 20, 0, 30, 10);
    HlContourSet s;
    HlLoadStatus st;
    hl_build_polygon_all(s, sq.n(), sq.labels.data(), sq.x.data(), sq.y.data(), 0, st);
    EXPECT_EQ(st.status, 0);
    EXPECT_EQ(s.contour_count, 1);
    EXPECT_EQ(s.point_count, 8);

    // More than 500 contours: status 1 and the words (3, 163).
    s.reset();
    Dig many;
    for (int k = 0; k < 501; ++k) add_rect(many, k * 20.f, 0, k * 20.f + 10, 10);
    st = HlLoadStatus{};
    hl_build_polygon_all(s, many.n(), many.labels.data(), many.x.data(), many.y.data(), 1, st);
    EXPECT_EQ(st.status, 1);
    EXPECT_EQ(st.error[0], 3);
    EXPECT_EQ(st.error[1], 163);
    EXPECT_EQ(s.contour_count, 500);

    // More than 15000 working points: (2, 163); what was appended stays.
    s.reset();
    Dig big;
    for (int k = 0; k < 15001; ++k) big.add(k == 0 ? 12 : 13, k, (k % 2) * 5);
    big.add(13, 0, 0);
    st = HlLoadStatus{};
    hl_build_polygon_all(s, big.n(), big.labels.data(), big.x.data(), big.y.data(), 1, st);
    EXPECT_EQ(st.status, 1);
    EXPECT_EQ(st.error[0], 2);
    EXPECT_EQ(st.error[1], 163);
    EXPECT_EQ(s.point_count, HlContourSet::kMaxPoints);
}

TEST(HlPolygonAll, CurveToArcsKeepsFlatTightAndOneSidedPiecesStraight) {
    // Each case: one piece 1 -> 2 with tangents (angles in degrees against
    // the chord along x) at both ends, and whether it becomes a biarc.
    struct Case {
        const char *what;
        float length, a1, a2;
        bool arc;
    } cases[] = {
        {"quarter circle", 1000, 45, -45, true},
        {"both tangents on one side", 1000, 30, 30, false},
        {"nearly straight (radii above 100000)", 1000, 0.2f, -0.2f, false},
        {"very tight (radii below 10)", 10, 45, -45, false},
    };
    for (const Case &c : cases) {
        const double k = kPi / 180;
        float tx[2] = {static_cast<float>(std::cos(c.a1 * k)), static_cast<float>(std::cos(c.a2 * k))};
        float ty[2] = {static_cast<float>(std::sin(c.a1 * k)), static_cast<float>(std::sin(c.a2 * k))};
        // Two pieces so that the run is not the single-piece shortcut: the
        // second goes on along the end tangent.
        const int16_t l3[3] = {13, 14, 13};
        const float x3[3] = {0, c.length, c.length + 1000 * tx[1]}, y3[3] = {0, 0, 1000 * ty[1]};
        float tx3[3] = {tx[0], tx[1], tx[1]}, ty3[3] = {ty[0], ty[1], ty[1]};
        HlContourSet s;
        int status = -1;
        hl_curve_to_arcs(s, 1, 3, l3, x3, y3, tx3, ty3, status);
        ASSERT_EQ(status, 0) << c.what;
        EXPECT_EQ(s.point_count, c.arc ? 3 : 2) << c.what;
        EXPECT_EQ(s.kind[0], c.arc ? 1 : 0) << c.what;
        if (c.arc) {
            // The quarter circle: both arcs of radius length / sqrt 2 about
            // the chord's middle, the joint at the top of the arc.
            const float r = c.length / std::sqrt(2.f);
            EXPECT_NEAR(s.r[0], -r, 1.f); // clockwise
            EXPECT_NEAR(s.r[1], -r, 1.f);
            EXPECT_EQ(s.label[1], 0);
            EXPECT_NEAR(s.x[1], c.length / 2, 0.5f);
            EXPECT_NEAR(s.y[1], r - c.length / 2, 0.5f);
            EXPECT_NEAR(s.cx[0], c.length / 2, 0.5f);
            EXPECT_NEAR(s.cy[0], -c.length / 2, 0.5f);
        }
    }
    // A run of one piece appends its first point as a line.
    const int16_t l2[2] = {13, 13};
    const float x2[2] = {0, 100}, y2[2] = {0, 100};
    float t2x[2] = {0, 1}, t2y[2] = {1, 0};
    HlContourSet s;
    int status = -1;
    hl_curve_to_arcs(s, 1, 2, l2, x2, y2, t2x, t2y, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(s.point_count, 1);
    EXPECT_EQ(s.kind[0], 0);
}

// A set with room for the whole run settles it and then stores it; one
// without (the set nearly full) settles and stores each piece in turn. Both
// must append the same points and leave the same tangents, in runs whose
// tangents wander far enough off the curve to turn shared tangents, make
// pieces straight and flip turns, at lengths about the loader's groups of
// four pieces and its 64-piece masks.
TEST(HlPolygonAll, CurveToArcsWithAndWithoutRoomAlike) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / (1u << 24); // [0, 1)
    };
    int compared = 0, runs = 0;
    for (const int pieces : {2, 5, 8, 9, 12, 31, 63, 64, 65, 70}) {
        for (int trial = 0; trial < 12; ++trial, ++runs) {
            SCOPED_TRACE(testing::Message() << pieces << " pieces, trial " << trial);
            const int n = pieces + 1;
            std::vector<int16_t> labels(static_cast<std::size_t>(n), 14);
            labels.front() = labels.back() = 13;
            std::vector<float> x(n), y(n), tx(n), ty(n);
            for (int k = 0; k < n; ++k) {
                x[k] = static_cast<float>(100.0 * k);
                y[k] = static_cast<float>(300.0 * std::sin(0.6 * k + trial));
                // The curve's direction, turned by up to 30 degrees, now and
                // then by up to 120.
                const double dy = 180.0 * std::cos(0.6 * k + trial);
                const double spread = next() < 0.1 ? 2.1 : 0.52;
                const double a = std::atan2(dy, 100.0) + spread * (2 * next() - 1);
                tx[k] = static_cast<float>(std::cos(a));
                ty[k] = static_cast<float>(std::sin(a));
            }
            auto load = [&](int before, std::vector<float> &ttx, std::vector<float> &tty,
                            HlContourSet &s) {
                s.point_count = before;
                ttx = tx;
                tty = ty;
                int status = -1;
                hl_curve_to_arcs(s, 1, n, labels.data(), x.data(), y.data(), ttx.data(),
                                 tty.data(), status);
                return status;
            };
            HlContourSet roomy, tight;
            std::vector<float> rtx, rty, ttx, tty;
            ASSERT_EQ(load(0, rtx, rty, roomy), 0);
            const int stored = roomy.point_count;
            // Without room for two points a piece, each piece goes in turn; a
            // run of biarcs only fills exactly the room it needs then.
            if (stored == 2 * pieces) continue;
            const int before = HlContourSet::kMaxPoints - stored;
            ASSERT_EQ(load(before, ttx, tty, tight), 0);
            ASSERT_EQ(tight.point_count, HlContourSet::kMaxPoints);
            ++compared;
            auto part = [&](const std::vector<float> &v, int from) {
                return std::vector<float>(v.begin() + from, v.begin() + from + stored);
            };
            auto ipart = [&](const std::vector<int> &v, int from) {
                return std::vector<int>(v.begin() + from, v.begin() + from + stored);
            };
            EXPECT_EQ(part(tight.x, before), part(roomy.x, 0));
            EXPECT_EQ(part(tight.y, before), part(roomy.y, 0));
            EXPECT_EQ(part(tight.cx, before), part(roomy.cx, 0));
            EXPECT_EQ(part(tight.cy, before), part(roomy.cy, 0));
            EXPECT_EQ(part(tight.r, before), part(roomy.r, 0));
            EXPECT_EQ(ipart(tight.kind, before), ipart(roomy.kind, 0));
            EXPECT_EQ(ipart(tight.label, before), ipart(roomy.label, 0));
            EXPECT_EQ(ttx, rtx);
            EXPECT_EQ(tty, rty);
        }
    }
    // Most runs hold some straight piece, so that both ways are compared.
    EXPECT_GT(compared, runs / 2);
}

TEST(RunTangents, SplineRunEndsAndClosedRuns) {
    // An open arc of curve points between tangent points: the interior
    // tangents follow the circle, the tangent-point ends take their chords.
    Dig d;
    d.add(12, -100, 0);
    d.add(15, 0, 0);
    for (int k = 1; k < 6; ++k) {
        const double a = -kPi / 2 + kPi * k / 6;
        d.add(14, 500 * std::cos(a), 500 + 500 * std::sin(a));
    }
    d.add(15, 0, 1000);
    d.add(13, -100, 1000);
    d.add(13, -100, 0);
    std::vector<float> tx(d.n(), 9.f), ty(d.n(), 9.f), w(d.n());
    EXPECT_EQ(run_tangents(2, 8, d.labels.data(), d.x.data(), d.y.data(), tx.data(), ty.data(),
                           w.data(), 12, 14, 15, 1, d.n()),
              0);
    EXPECT_FLOAT_EQ(tx[1], 1.f);
    EXPECT_FLOAT_EQ(ty[1], 0.f);
    EXPECT_FLOAT_EQ(tx[7], -1.f);
    EXPECT_FLOAT_EQ(ty[7], 0.f);
    EXPECT_FLOAT_EQ(w[5], tx[7]); // the end tangent also at last-2, last-1
    EXPECT_FLOAT_EQ(w[6], ty[7]);
    // The middle point (top right of the arc) has a vertical tangent.
    EXPECT_NEAR(tx[4], 0.f, 0.02f);
    EXPECT_NEAR(ty[4], 1.f, 0.001f);

    // A run of one piece is left alone.
    std::vector<float> keep = tx;
    run_tangents(8, 9, d.labels.data(), d.x.data(), d.y.data(), tx.data(), ty.data(), w.data(), 12,
                 14, 15, 1, d.n());
    EXPECT_EQ(tx, keep);

    // A closed run (last a curve point within 10 units of first): both end
    // tangents are their normalised sum, vertical at the circle's right.
    Dig c;
    add_circle(c, 0, 0, 1000, 12, 3.0);
    std::vector<float> cx(c.n()), cy(c.n()), cw(c.n());
    run_tangents(1, c.n(), c.labels.data(), c.x.data(), c.y.data(), cx.data(), cy.data(),
                 cw.data(), 12, 14, 15, 1, c.n());
    EXPECT_EQ(cx.front(), cx.back());
    EXPECT_EQ(cy.front(), cy.back());
    EXPECT_NEAR(cx.front(), 0.f, 0.01f);
    EXPECT_NEAR(cy.front(), 1.f, 0.001f);
}

namespace {

using Point = std::pair<float, float>;

// The pieces of the first loaded contour read as lines, each as the pair of
// its end points (smaller first), whichever way the contour was run.
std::set<std::pair<Point, Point>> straight_pieces(const HlContourSet &s) {
    std::set<std::pair<Point, Point>> lines;
    const int f = s.contour_first(1), l = s.contour_last(1);
    for (int p = f; p <= l; ++p) {
        const int q = p < l ? p + 1 : f;
        if (s.kind[p - 1] != 0 || s.label[q - 1] == 0) continue;
        const Point a{s.x[p - 1], s.y[p - 1]}, b{s.x[q - 1], s.y[q - 1]};
        lines.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    return lines;
}

// The contour d (one contour, closed by a point on its start) run the other
// way round from the same start.
Dig reversed(const Dig &d) {
    Dig r;
    const int m = d.n();
    r.add(12, d.x[0], d.y[0]);
    for (int k = m - 2; k >= 1; --k) r.add(d.labels[k], d.x[k], d.y[k]);
    r.add(d.labels[m - 1], d.x[0], d.y[0]);
    return r;
}

// What a load of the outline c appended to a set (its points from point
// index from, its contours from contour c0 on), with c's own points.
struct Loaded {
    std::vector<float> x, y, sx, sy, cx, cy, r;
    std::vector<int> kind, label, last;
    bool operator==(const Loaded &o) const {
        return x == o.x && y == o.y && sx == o.sx && sy == o.sy && cx == o.cx && cy == o.cy &&
               r == o.r && kind == o.kind && label == o.label && last == o.last;
    }
};

// Every field of got as in want, each checked on its own (a failure names it).
void expect_same_load(const Loaded &got, const Loaded &want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.sx, want.sx);
    EXPECT_EQ(got.sy, want.sy);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.label, want.label);
    EXPECT_EQ(got.last, want.last);
}

Loaded loaded_since(const HlContourSet &s, const Dig &c, int from, int c0) {
    Loaded out{c.x, c.y, {}, {}, {}, {}, {}, {}, {}, {}};
    for (int p = from; p < s.point_count; ++p) {
        out.sx.push_back(s.x[p]);
        out.sy.push_back(s.y[p]);
        out.cx.push_back(s.cx[p]);
        out.cy.push_back(s.cy[p]);
        out.r.push_back(s.r[p]);
        out.kind.push_back(s.kind[p]);
        out.label.push_back(s.label[p]);
    }
    for (int k = c0; k < s.contour_count; ++k) out.last.push_back(s.last_point[k] - from);
    return out;
}

// The straight pieces of the one contour of c as the slot load reads it, or
// with whole the whole-outline load (none where the load fails).
std::set<std::pair<Point, Point>> loaded_lines(Dig c, bool whole) {
    HlContourSet s;
    int status = -1;
    if (whole) {
        HlLoadStatus st;
        hl_build_polygon_all(s, c.n(), c.labels.data(), c.x.data(), c.y.data(), 1, st);
        status = st.status;
    } else {
        hl_build_polygon(s, c.n(), c.labels.data(), c.x.data(), c.y.data(), status);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.contour_count, 1);
    if (status != 0 || s.contour_count != 1) return {};
    return straight_pieces(s);
}

} // namespace

// A stroke end whose two edges cross: the curve run from one corner goes out
// to its last curve point first and comes back to its first curve point last,
// so that it turns back at both ends. The pieces next to those turns read as
// lines whichever way the contour runs; run one way, the last piece used to
// keep an arc of radius 42 (a loop 17 units off the stroke) where the other
// way reads its mirror image straight.
TEST(HlPolygonAll, RunTurningBackAtBothEndsReadsTheSameEitherWay) {
    Dig d;
    const float pts[][3] = {
        {12, 3808.74512f, 3196.65918f}, {13, 3808.74512f, 942.257812f},
        {14, 3183.23657f, 3351.69092f}, {14, 2839.7085f, 3725.02246f},
        {14, 2469.78613f, 3998.96729f}, {13, 2155.36572f, 4138.91699f},
        {14, 2122.73853f, 6301.70264f}, {14, 2002.42578f, 5802.17578f},
        {14, 1961.38928f, 5266.11768f}, {14, 2002.42578f, 4730.05908f},
        {14, 2122.73853f, 4230.53223f}, {13, 2155.36572f, 6393.31836f},
        {14, 2780.87427f, 3983.88501f}, {14, 3124.40234f, 3610.55371f},
        {14, 3494.32471f, 3336.60889f}, {13, 3808.74512f, 3196.65918f}};
    for (const auto &p : pts) d.add(static_cast<int>(p[0]), p[1], p[2]);
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole-outline load" : "slot load");
        std::set<std::pair<Point, Point>> lines[2];
        for (int pass = 0; pass < 2; ++pass)
            lines[pass] = loaded_lines(pass == 0 ? d : reversed(d), whole);
        EXPECT_EQ(lines[0], lines[1]);
        // Both pieces from a corner out to a turn are lines.
        for (const auto &[a, b] : {std::make_pair(Point{2155.36572f, 4138.91699f},
                                                  Point{2122.73853f, 6301.70264f}),
                                   std::make_pair(Point{2122.73853f, 4230.53223f},
                                                  Point{2155.36572f, 6393.31836f})})
            EXPECT_EQ(lines[0].count(a < b ? std::make_pair(a, b) : std::make_pair(b, a)), 1u)
                << a.first << " " << a.second;
    }
}

// A run that turns back at both ends as above, of a few dozen curve points
// and of more than 64 (the loader tracks the straight chords of a run in a
// bit mask up to 64 chords, longer runs otherwise): the jumps from the
// corners out to the turns read as lines, and the contour reads the same
// lines whichever way it runs.
TEST(HlPolygonAll, LongRunTurningBackAtBothEndsReadsTheSameEitherWay) {
    for (const int curve_points : {50, 70}) {
        SCOPED_TRACE(curve_points);
        Dig d;
        d.add(12, 1000, 0);
        d.add(13, 0, 0);
        for (int i = 0; i < curve_points; ++i) {
            const double t = static_cast<double>(i) / (curve_points - 1);
            d.add(14, -300 * std::sin(kPi * t), 3000 - 2900 * t);
        }
        d.add(13, 0, 3100);
        d.add(13, 1000, 3100);
        d.add(13, 1000, 0);
        std::set<std::pair<Point, Point>> lines[2];
        for (int pass = 0; pass < 2; ++pass)
            lines[pass] = loaded_lines(pass == 0 ? d : reversed(d), false);
        EXPECT_EQ(lines[0], lines[1]);
        // The jump out from A and the two chords after it, the two chords
        // before the jump back to B and that jump: lines, the chords after
        // the jumps each made straight by the chord before it, round by
        // round (elements of d: 1 is A, curve_points + 2 is B).
        const int m = curve_points;
        for (const auto &[i, j] : {std::make_pair(1, 2), std::make_pair(2, 3),
                                   std::make_pair(3, 4), std::make_pair(m - 1, m),
                                   std::make_pair(m, m + 1), std::make_pair(m + 1, m + 2)}) {
            const Point p{d.x[i], d.y[i]}, q{d.x[j], d.y[j]};
            EXPECT_EQ(lines[0].count(std::make_pair(std::min(p, q), std::max(p, q))), 1u)
                << i << " " << j;
        }
    }
}

// The loader keeps the contours it read lately and appends a contour it finds
// there as it was read: a load that finds them gives the same working set and
// moves the same closing points as a fresh one, whatever the set held before.
TEST(HlPolygonLoad, ContoursFoundAgainLoadAsReadAfresh) {
    Dig d;
    add_circle(d, 0, 0, 300, 12, 0.4); // its closing point is moved onto the start
    // A square with a doubled corner and a curve point a hair beside a corner.
    d.add(12, 1000, 0);
    d.add(13, 1400, 0);
    d.add(13, 1400.01, 0.01);
    d.add(14, 1500, 200);
    d.add(13, 1400, 400);
    d.add(14, 1400.02, 400.0);
    d.add(13, 1000, 400);
    d.add(13, 1000, 0);
    auto load = [&](int before) {
        HlContourSet s;
        int status = -1;
        if (before > 0) {
            // Something else in the set first: the contours land elsewhere.
            Dig sq;
            sq.add(12, -900, -900);
            for (int k = 1; k < before; ++k) sq.add(13, -900 + 10 * k, -900 - 5 * (k % 2));
            sq.add(13, -900, -900);
            hl_build_polygon(s, sq.n(), sq.labels.data(), sq.x.data(), sq.y.data(), status);
        }
        const int from = s.point_count, c0 = s.contour_count;
        Dig c = d;
        hl_build_polygon(s, c.n(), c.labels.data(), c.x.data(), c.y.data(), status);
        EXPECT_EQ(status, 0);
        return loaded_since(s, c, from, c0);
    };
    hl_forget_loaded_contours();
    const Loaded fresh = load(0);
    ASSERT_EQ(fresh.last.size(), 2u);
    EXPECT_EQ(fresh.x.back(), 1000.f); // the square's closing point stays
    EXPECT_EQ(fresh.x[12], d.x[0]);   // the circle's is put on its start
    for (const int before : {0, 5}) {
        SCOPED_TRACE(before);
        for (const bool forget : {false, true}) {
            if (forget) hl_forget_loaded_contours();
            expect_same_load(load(before), fresh);
        }
    }
}

// A load reads nothing that an earlier load left in the thread's tangent
// work: loaded after outlines whose curve runs cover the same elements with
// other tangents and chords, each contour comes out as it did the first
// time. The contours read tangents that no run of theirs makes first: a
// contour starting on a curve point, a run closing on a corner at a start
// that no run leaves from, and a run ending on a curve point before a point
// of another kind.
TEST(HlPolygonLoad, ALoadReadsNothingEarlierLoadsLeft) {
    Dig starts_curved;
    starts_curved.add(14, 0, 0);
    starts_curved.add(14, 300, 120);
    starts_curved.add(14, 520, 400);
    starts_curved.add(13, 480, 800);
    starts_curved.add(13, -200, 700);
    starts_curved.add(13, 0, 0);
    Dig closes_on_corner;
    closes_on_corner.add(12, 0, 0);
    closes_on_corner.add(13, 600, 0);
    closes_on_corner.add(14, 700, 300);
    closes_on_corner.add(14, 500, 650);
    closes_on_corner.add(14, 150, 500);
    closes_on_corner.add(13, 0, 0);
    Dig odd_label = closes_on_corner;
    odd_label.labels[5] = 14;
    odd_label.add(16, -100, 200);
    odd_label.add(13, 0, 0);
    // Outlines of long curve runs over the elements the contours take.
    auto other = [](double r, int n) {
        Dig o;
        add_circle(o, 200, 300, r, n);
        return o;
    };
    for (const Dig &d : {starts_curved, closes_on_corner, odd_label}) {
        SCOPED_TRACE(d.n());
        auto load = [&](double r, int n) {
            Dig o = other(r, n);
            HlContourSet first;
            int status = -1;
            hl_build_polygon(first, o.n(), o.labels.data(), o.x.data(), o.y.data(), status);
            hl_forget_loaded_contours();
            HlContourSet s;
            Dig c = d;
            hl_build_polygon(s, c.n(), c.labels.data(), c.x.data(), c.y.data(), status);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(s.contour_count, 1);
            return loaded_since(s, c, 0, 0);
        };
        const Loaded want = load(250, 40);
        expect_same_load(load(900, 29), want);
        expect_same_load(load(40, 47), want);
    }
}

// The loader keeps the curve runs it read lately too, for contours that share
// runs with earlier ones and differ elsewhere: a run it finds there is
// appended as it was read, wherever it lies in its contour, and only where the
// points the run reads beside its own (the point before a tangent point it
// starts on, the contour's last two when that is the contour's start, the
// point after a tangent point it ends on) are the same as well.
TEST(HlPolygonLoad, CurveRunsSharedWithEarlierContoursLoadAsReadAfresh) {
    // The run (400, 0) .. (400, 600) bulging out to x = 520, between corners.
    auto bulge = [](Dig &d, int first_label) {
        d.add(first_label, 400, 0);
        d.add(14, 500, 150);
        d.add(14, 520, 300);
        d.add(14, 480, 450);
    };
    std::vector<Dig> cases;
    { // between corners, and the same run with other corners round it
        Dig a;
        a.add(12, 0, 0);
        bulge(a, 13);
        a.add(13, 400, 600);
        a.add(13, 0, 600);
        a.add(13, 0, 0);
        cases.push_back(a);
        Dig b;
        b.add(12, 0, -50);
        bulge(b, 13);
        b.add(13, 400, 600);
        b.add(13, -30, 620);
        b.add(13, 0, -50);
        cases.push_back(b);
    }
    for (const float before : {300.f, 350.f}) { // from a tangent point: the point before
        Dig c;
        c.add(12, 0, 0);
        c.add(13, before, before == 300.f ? 0.f : 40.f);
        bulge(c, 15);
        c.add(13, 400, 600);
        c.add(13, 0, 600);
        c.add(13, 0, 0);
        cases.push_back(c);
    }
    for (const float after : {300.f, 330.f}) { // to a tangent point: the point after
        Dig e;
        e.add(12, 0, 0);
        bulge(e, 13);
        e.add(15, 400, 600);
        e.add(13, after, after == 300.f ? 600.f : 660.f);
        e.add(13, 0, 600);
        e.add(13, 0, 0);
        cases.push_back(e);
    }
    for (const float last : {-100.f, -60.f}) { // a tangent point starting the input
        Dig f;
        bulge(f, 15);
        f.add(13, 400, 600);
        f.add(13, 0, 600);
        f.add(13, last, last == -100.f ? 0.f : -80.f);
        f.add(13, 400, 0);
        cases.push_back(f);
    }
    { // the run of the first case starting the input, on the corner it starts on there
        Dig h;
        bulge(h, 13);
        h.add(13, 400, 600);
        h.add(13, 0, 600);
        h.add(13, 0, 0);
        h.add(13, 400, 0);
        cases.push_back(h);
    }
    // A run from the contour's start back to a corner on it: where that
    // corner ends the contour the run ends with the tangent it starts with,
    // and where the contour goes on from there it does not.
    for (const bool ends : {true, false}) {
        Dig l;
        l.add(12, 0, 0);
        l.add(14, 150, 100);
        l.add(14, 100, 250);
        l.add(14, -80, 120);
        l.add(13, 0, 0);
        if (!ends) {
            l.add(13, 200, -300);
            l.add(13, -100, -200);
            l.add(13, 0, 0);
        }
        cases.push_back(l);
    }
    { // a run closing the contour on its start, the closing point a hair off
        Dig g;
        g.add(12, 400, 600);
        g.add(13, 0, 600);
        g.add(13, 0, 0);
        bulge(g, 13);
        g.add(14, 400.02f, 600);
        cases.push_back(g);
    }
    // A contour whose last run closes on a corner at the contour's start
    // away from it: that run ends with the tangent the contour starts with,
    // made by its first run (loaded first as the run of another contour).
    auto opening = [](Dig &d, float bend) {
        d.add(12, 0, 0);
        d.add(14, 100, bend);
        d.add(14, 250, bend + 10);
        d.add(13, 400, 0);
    };
    {
        Dig q;
        opening(q, 80);
        q.add(13, 300, -200);
        q.add(13, 350, 300);
        q.add(13, 0, 0);
        cases.push_back(q);
    }
    for (const float bend : {80.f, 120.f}) {
        Dig p;
        opening(p, bend);
        p.add(13, 300, -200);
        p.add(13, 0, 0);
        p.add(14, 60, -250);
        p.add(14, -20, -120);
        p.add(13, 0, 0);
        cases.push_back(p);
    }
    auto load = [](Dig c, int before) {
        HlContourSet s;
        int status = -1;
        if (before > 0) {
            Dig sq;
            add_rect(sq, -900, -900, -900 + 10.f * before, -800);
            hl_build_polygon(s, sq.n(), sq.labels.data(), sq.x.data(), sq.y.data(), status);
        }
        const int from = s.point_count, c0 = s.contour_count;
        hl_build_polygon(s, c.n(), c.labels.data(), c.x.data(), c.y.data(), status);
        EXPECT_EQ(status, 0);
        return loaded_since(s, c, from, c0);
    };
    std::vector<Loaded> fresh;
    for (const Dig &c : cases) {
        hl_forget_loaded_contours();
        fresh.push_back(load(c, 0));
        EXPECT_GT(std::count(fresh.back().kind.begin(), fresh.back().kind.end(), 1), 0);
    }
    // The neighbours the runs read change their arcs: a run taken over from
    // the wrong contour would show.
    for (const std::size_t k : {2u, 4u, 6u}) EXPECT_NE(fresh[k].cx, fresh[k + 1].cx) << k;
    // The run's end tangent shows in its arcs (the first six points of both).
    ASSERT_GE(std::min(fresh[9].cx.size(), fresh[10].cx.size()), 6u);
    EXPECT_NE(std::vector<float>(fresh[9].cx.begin(), fresh[9].cx.begin() + 6),
              std::vector<float>(fresh[10].cx.begin(), fresh[10].cx.begin() + 6));
    hl_forget_loaded_contours();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(load(cases[k], round * 3 + 1) == fresh[k]);
        }
    }
}

// A contour whose load runs out of room is not kept, nor are the curve runs
// it read before it ran out: a later contour with one of those runs reads it
// afresh, as a load that never met the failed one does.
TEST(HlPolygonLoad, RunsOfAContourThatRanOutOfRoomAreNotKept) {
    auto with_bulge = [](Dig &d, float x0, float y0) {
        d.add(12, x0, y0);
        d.add(13, 400, 0);
        d.add(14, 500, 150);
        d.add(14, 520, 300);
        d.add(14, 480, 450);
        d.add(13, 400, 600);
    };
    Dig a; // the run, then corners that no longer fit
    with_bulge(a, 0, 0);
    for (const auto &[px, py] : {std::make_pair(300.f, 700.f), std::make_pair(200.f, 700.f),
                                 std::make_pair(100.f, 650.f), std::make_pair(0.f, 600.f)})
        a.add(13, px, py);
    a.add(13, 0, 0);
    Dig b; // the same run among other corners
    with_bulge(b, 0, -50);
    b.add(13, -30, 620);
    b.add(13, 0, -50);
    auto load = [](Dig c, HlContourSet &s, int &status) {
        const int from = s.point_count, c0 = s.contour_count;
        hl_build_polygon(s, c.n(), c.labels.data(), c.x.data(), c.y.data(), status);
        return loaded_since(s, c, from, c0);
    };
    int status = -1;
    hl_forget_loaded_contours();
    HlContourSet fresh_set;
    const Loaded fresh = load(b, fresh_set, status);
    ASSERT_EQ(status, 0);
    ASSERT_GT(std::count(fresh.kind.begin(), fresh.kind.end(), 1), 0);
    hl_forget_loaded_contours();
    HlContourSet whole;
    load(a, whole, status);
    ASSERT_EQ(status, 0);
    hl_forget_loaded_contours();
    // Room for all of a but its last two corners.
    HlContourSet full;
    full.point_count = HlContourSet::kMaxPoints - (whole.point_count - 2);
    load(a, full, status);
    EXPECT_EQ(status, 1);
    HlContourSet s;
    EXPECT_TRUE(load(b, s, status) == fresh);
    EXPECT_EQ(status, 0);
}

// Points the loader reads as one with the point before them (a curve point
// on or a hair beside its neighbour, at a corner, at the start and just
// before the closing point) are dropped from the outline as the load drops
// them: the outline without them loads to the same set, and has none left to
// drop. Two corners a hair apart are read as two points and stay.
TEST(HlPolygonLoad, AnOutlineWithoutItsDoubledPointsLoadsTheSame) {
    Dig d;
    d.add(12, 1000, 0);
    d.add(13, 1400, 0);
    d.add(13, 1400.01, 0.01);
    d.add(14, 1500, 200);
    d.add(13, 1400, 400);
    d.add(14, 1400.02, 400.0); // onto the corner before it
    d.add(13, 1000, 400);
    d.add(13, 1000, 0);
    // A round contour with a curve point doubled after its start and one
    // doubled before its closing point.
    d.add(12, 3000, 0);
    d.add(14, 3000, 0);
    for (int k = 1; k < 12; ++k) {
        const double a = 2 * kPi * k / 12;
        d.add(14, 2700 + 300 * std::cos(a), 300 * std::sin(a));
    }
    d.add(14, d.x.back(), d.y.back());
    d.add(14, 3000, 0);
    // A contour with none.
    add_rect(d, 5000, 0, 5100, 100);
    auto load = [](Dig c) {
        HlContourSet s;
        int status = -1;
        hl_build_polygon(s, c.n(), c.labels.data(), c.x.data(), c.y.data(), status);
        EXPECT_EQ(status, 0);
        Loaded l = loaded_since(s, c, 0, 0);
        l.x.clear();
        l.y.clear();
        return l;
    };
    Dig kept = d;
    int n = kept.n();
    ASSERT_TRUE(hl_has_doubled_points(n, kept.labels.data(), kept.x.data(), kept.y.data()));
    ASSERT_TRUE(hl_drop_doubled_points(n, kept.labels.data(), kept.x.data(), kept.y.data()));
    EXPECT_EQ(n, d.n() - 3);
    kept.labels.resize(static_cast<size_t>(n));
    kept.x.resize(static_cast<size_t>(n));
    kept.y.resize(static_cast<size_t>(n));
    EXPECT_TRUE(load(kept) == load(d));
    EXPECT_FALSE(hl_has_doubled_points(n, kept.labels.data(), kept.x.data(), kept.y.data()));
    const Dig again = kept;
    EXPECT_FALSE(hl_drop_doubled_points(n, kept.labels.data(), kept.x.data(), kept.y.data()));
    EXPECT_EQ(kept.x, again.x);
    EXPECT_EQ(kept.labels, again.labels);
}

// A curve point a hundredth of a unit beside the point before it is found
// wherever it lies in its contour (the points are searched four at a time
// with a tail), and only that point is dropped.
TEST(HlPolygonLoad, ADoubledPointIsFoundAtEveryPlaceOfItsContour) {
    for (int n = 5; n <= 14; ++n) {
        for (int at = 1; at < n; ++at) {
            Dig d;
            add_rect(d, 5000, 0, 5100, 100);
            for (int k = 0; k < n; ++k) {
                const double a = 2 * kPi * k / n;
                d.add(k == 0 ? 12 : 14, 300 * std::cos(a), 300 * std::sin(a));
                if (k == at) d.add(14, d.x.back() + 0.01, d.y.back() - 0.01);
            }
            d.add(14, 300, 0);
            int count = d.n();
            Dig kept = d;
            ASSERT_TRUE(hl_drop_doubled_points(count, kept.labels.data(), kept.x.data(),
                                               kept.y.data()))
                << n << " " << at;
            EXPECT_EQ(count, d.n() - 1) << n << " " << at;
        }
    }
}

// A contour that runs a stretch of a curve run twice in a row (it comes to
// the stretch's end, jumps back to its start and runs it once more through
// the same points) reads both passes alike, as the stretch between the
// points beside it: the contour without its second pass, with the jump back
// as a line and the stretch's pieces again. Read by its points alone, the
// tangent solve took the jump into the end of the first pass and the start
// of the second, and the two passes came out as different arcs. The same
// with a doubled point before the stretch, with two such stretches, and with
// a stretch of six points, whose first pass does not start a whole number
// of its lengths after the start of its row of curve points (the search
// compares such rows point by point at steps of the stretch's length).
TEST(HlPolygonLoad, AStretchRunTwiceReadsAlikeOnBothPasses) {
    struct Case {
        std::vector<int> twice; // the first point of each repeated stretch
        int k;                  // its points after the first
        bool doubled;           // a doubled point before the first stretch
    };
    for (const Case &c : {Case{{5}, 2, false}, Case{{5}, 1, false}, Case{{2}, 5, false},
                          Case{{5}, 2, true}, Case{{3, 10}, 2, false}}) {
        SCOPED_TRACE(c.twice.size() * 10 + c.k + (c.doubled ? 100 : 0));
        // Curve points on a circle with a corner, the repeats left out.
        Dig plain, d;
        std::vector<int> starts; // where each stretch's first pass starts in plain
        const int n = 16;
        for (int k = 0; k <= n; ++k) {
            const double a = 2 * kPi * k / n;
            const int label = k == 0 ? 12 : (k == 8 || k == n ? 13 : 14);
            const double px = 1000 * std::cos(a), py = 1000 * std::sin(a);
            plain.add(label, px, py);
            d.add(label, px, py);
            if (c.doubled && k == c.twice[0] - 1) d.add(14, px + 0.01, py);
            for (const int t : c.twice)
                if (k == t + c.k) {
                    starts.push_back(t);
                    for (int m = t; m <= t + c.k; ++m)
                        d.add(14, 1000 * std::cos(2 * kPi * m / n),
                              1000 * std::sin(2 * kPi * m / n));
                }
        }
        auto load = [](Dig e) {
            HlContourSet s;
            int status = -1;
            hl_build_polygon(s, e.n(), e.labels.data(), e.x.data(), e.y.data(), status);
            EXPECT_EQ(status, 0);
            return loaded_since(s, e, 0, 0);
        };
        hl_forget_loaded_contours();
        const Loaded once = load(plain);
        // The reading of plain with each stretch's pieces put in again after
        // a line from its end back to its start.
        Loaded want = once;
        std::vector<int> at; // the set index of each point of plain
        for (int p = 0; p < static_cast<int>(once.label.size()); ++p)
            if (once.label[static_cast<std::size_t>(p)] != 0) at.push_back(p);
        ASSERT_EQ(static_cast<int>(at.size()), n);
        for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
            const int a = at[static_cast<std::size_t>(*it)];
            const int b = at[static_cast<std::size_t>(*it + c.k)];
            auto again = [&](auto &v, auto jump) {
                auto copy = v;
                copy.insert(copy.begin() + b, jump);
                copy.insert(copy.begin() + b + 1, v.begin() + a, v.begin() + b);
                v = copy;
            };
            again(want.sx, once.sx[static_cast<std::size_t>(b)]);
            again(want.sy, once.sy[static_cast<std::size_t>(b)]);
            again(want.cx, 0.f);
            again(want.cy, 0.f);
            again(want.r, 0.f);
            again(want.kind, 0);
            again(want.label, 14);
            want.last[0] += b - a + 1;
        }
        for (const bool forget : {true, false}) { // read afresh, then found again
            if (forget) hl_forget_loaded_contours();
            Loaded got = load(d);
            got.x = want.x;
            got.y = want.y;
            expect_same_load(got, want);
        }
    }
}

// A stretch run twice whose second pass stands at -0 where the first stands
// at 0 (every point of it on the baseline) passes the same places: it reads
// as the same contour given with 0 on both passes, the second pass as the
// first one's pieces. (Its places were once filed by their bits, so the
// second pass went unseen and the contour read as lines.)
TEST(HlPolygonLoad, AStretchRunTwiceAtZeroOfEitherSignReadsAlike) {
    const float r = 707.106781f;
    auto contour = [&](float zero) {
        Dig d;
        d.add(12, 500 + r, 500);
        d.add(14, 1000, 1000);
        d.add(14, 0, 1000);
        d.add(14, 0, 0);
        d.add(14, 1000, 0);
        d.add(14, 0, zero); // the stretch once more
        d.add(14, 1000, zero);
        d.add(13, 500 + r, 500);
        return d;
    };
    auto load = [](Dig e) {
        hl_forget_loaded_contours();
        HlContourSet s;
        int status = -1;
        hl_build_polygon(s, e.n(), e.labels.data(), e.x.data(), e.y.data(), status);
        EXPECT_EQ(status, 0);
        return loaded_since(s, e, 0, 0);
    };
    const Loaded plus = load(contour(0.0f));
    // Each pass: the arc out of (0, 0) and the arc's joint on to (1000, 0).
    ASSERT_EQ(plus.r.size(), 13u);
    EXPECT_EQ(plus.r[6], plus.r[9]);
    EXPECT_NE(plus.r[6], 0.0f);
    EXPECT_EQ(plus.sy[7], plus.sy[10]);
    expect_same_load(load(contour(-0.0f)), plus);
}
