// The result walk of a combination: which points of the working contours are
// written between two crossings, with which labels, and where curve points
// are added on cut arcs.
#include <gtest/gtest.h>

#include "hl_test_combination.h"
#include "outline/overlap/overlap.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace tov;

namespace {

const double kDeg = std::acos(-1.0) / 180.0;

// A working point: coordinates, label, and the segment that starts there
// (straight, or an arc about (cx,cy) with signed radius r).
struct WPt {
    float x, y;
    int label;
    float cx = 0.f, cy = 0.f, r = 0.f;
};

// Point at angle a (degrees) on the circle about (zx,zy) of radius R; as a
// working point it starts an arc of signed radius r about that centre.
WPt on_circle(double zx, double zy, double R, double a, int label, float r = 0.f) {
    WPt p{static_cast<float>(zx + R * std::cos(a * kDeg)),
          static_cast<float>(zy + R * std::sin(a * kDeg)), label};
    if (r != 0.f) {
        p.cx = static_cast<float>(zx);
        p.cy = static_cast<float>(zy);
        p.r = r;
    }
    return p;
}

int add_contour(HlContourSet &s, const std::vector<WPt> &pts) {
    std::vector<float> x, y, cx, cy, r;
    std::vector<int> kind, label;
    for (const WPt &p : pts) {
        x.push_back(p.x);
        y.push_back(p.y);
        cx.push_back(p.cx);
        cy.push_back(p.cy);
        r.push_back(p.r);
        kind.push_back(p.r != 0.f ? 1 : 0);
        label.push_back(p.label);
    }
    return hl_set_append_contour(s, static_cast<int>(pts.size()), x.data(), y.data(), kind.data(),
                                 cx.data(), cy.data(), r.data(), label.data());
}

// The union's walk passes the added contour against its stored order: the
// points listed in walking order are stored reversed, each arc carried by the
// point at its other end with the radius negated.
std::vector<WPt> stored_for_walk(const std::vector<WPt> &w) {
    const std::size_t n = w.size();
    std::vector<WPt> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        WPt p = w[n - 1 - i];
        const WPt &seg = w[(2 * n - 2 - i) % n]; // the walking-order point before it
        p.cx = seg.cx;
        p.cy = seg.cy;
        p.r = -seg.r;
        s[i] = p;
    }
    return s;
}

struct OutPt {
    int label;
    float x, y;
};

struct Walked {
    int status = -1, n = 0;
    std::vector<OutPt> pts;
};

// Unites contour c (points in walking order) with the square (0,0)-(1000,1000)
// and walks the result into an outline of at most capacity points. With the
// contour's points listed clockwise the walk passes them in the order listed:
// backwards along the contour as stored (contour 1 in set 1, the square in
// set 2). Mirrored, the contour is reflected about x = 500 and becomes set 2
// after the square; the walk then passes it forwards as stored.
Walked walk_union(const std::vector<WPt> &c, int capacity = 10000, bool mirrored = false) {
    auto cs = std::make_unique<HlContourSet>();
    auto cb = std::make_unique<HlCombination>();
    Walked w;
    const std::vector<WPt> square = {{0, 0, 13}, {1000, 0, 13}, {1000, 1000, 13}, {0, 1000, 13}};
    if (mirrored) {
        std::vector<WPt> m = c;
        for (WPt &p : m) {
            p.x = 1000.f - p.x;
            if (p.r != 0.f) {
                p.cx = 1000.f - p.cx;
                p.r = -p.r;
            }
        }
        EXPECT_EQ(add_contour(*cs, square), 0);
        EXPECT_EQ(add_contour(*cs, m), 0);
    } else {
        EXPECT_EQ(add_contour(*cs, stored_for_walk(c)), 0);
        EXPECT_EQ(add_contour(*cs, square), 0);
    }
    int st = 0;
    hltest::prepare_sets(*cs, 1, st);
    EXPECT_EQ(st, 0);
    hltest::run_combination(*cs, 3, *cb, st);
    EXPECT_EQ(st, 0);
    // Exactly capacity points of room: a walk that runs out of room must
    // not touch the element past the end.
    std::vector<int16_t> labels(static_cast<std::size_t>(capacity));
    std::vector<float> x(labels.size()), y(labels.size());
    hl_trace_result(*cs, *cb, capacity, w.n, labels.data(), x.data(), y.data(), w.status);
    for (int i = 0; i < w.n; ++i) w.pts.push_back({labels[i], x[i], y[i]});
    // Walked from its pieces read beforehand, the result is the same.
    HlResultPieces pieces;
    hl_read_result_pieces(*cs, *cb, pieces);
    std::vector<int16_t> labels2(labels.size());
    std::vector<float> x2(labels.size()), y2(labels.size());
    int n2 = -1, st2 = -1;
    hl_trace_result(*cs, *cb, pieces, capacity, n2, labels2.data(), x2.data(), y2.data(), st2);
    EXPECT_EQ(st2, w.status);
    EXPECT_EQ(n2, w.n);
    for (int i = 0; i < w.n && i < n2; ++i) {
        EXPECT_EQ(labels2[i], labels[i]) << i;
        EXPECT_EQ(x2[i], x[i]) << i;
        EXPECT_EQ(y2[i], y[i]) << i;
    }
    return w;
}

std::string dump(const std::vector<OutPt> &v) {
    std::string s;
    char buf[64];
    for (const OutPt &p : v) {
        std::snprintf(buf, sizeof buf, " %d(%g,%g)", p.label, p.x, p.y);
        s += buf;
    }
    return s;
}

// The points written after K up to (not including) P along the first result
// contour, which must hold both.
std::vector<OutPt> stretch(const Walked &w, float kx, float ky, float px, float py) {
    std::vector<OutPt> out;
    int n = 1;
    while (n < w.n && w.pts[static_cast<std::size_t>(n)].label != 12) ++n;
    const int m = n - 1; // the closing point repeats the start
    auto at = [&](int i) { return w.pts[static_cast<std::size_t>(i % m)]; };
    int k = -1;
    for (int i = 0; i < m; ++i)
        if (at(i).x == std::round(kx) && at(i).y == std::round(ky)) k = i;
    if (k < 0) {
        ADD_FAILURE() << "no K in" << dump(w.pts);
        return out;
    }
    for (int i = k + 1; i <= k + m; ++i) {
        const OutPt p = at(i);
        if (p.x == std::round(px) && p.y == std::round(py)) {
            EXPECT_TRUE(p.label == 13 || (p.label == 12 && i == m));
            return out;
        }
        out.push_back(p);
    }
    ADD_FAILURE() << "no P in" << dump(w.pts);
    return out;
}

} // namespace

namespace {

// An expected point; tol > 0 for a point placed on an arc (each coordinate
// within tol of the exact place on the circle).
struct Want {
    int label;
    float x, y;
    float tol = 0.f;
};

Want want_on_circle(double zx, double zy, double R, double a, int label = 14) {
    const WPt p = on_circle(zx, zy, R, a, label);
    return {label, p.x, p.y, 1.f};
}

// Angle (degrees) by which a chord of length c turns on a circle of radius R.
double chord_angle(double R, double c) { return 2.0 * std::asin(c / (2.0 * R)) / kDeg; }

struct WalkCase {
    const char *name;
    std::vector<WPt> contour;   // walking order: A below the square's top, ..., B below
    float kx, ky, px, py;       // the crossings K and P with the top edge y = 1000
    std::vector<Want> between;  // what is written after K before P
};

// Each case is walked backwards along its contour and, mirrored, forwards.
void check_cases(const std::vector<WalkCase> &cases) {
    for (const WalkCase &c : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (mirrored ? " (mirrored)" : ""));
            const float f = mirrored ? -1.f : 1.f, o = mirrored ? 1000.f : 0.f;
            const Walked w = walk_union(c.contour, 10000, mirrored);
            ASSERT_EQ(w.status, 0);
            const std::vector<OutPt> got = stretch(w, o + f * c.kx, c.ky, o + f * c.px, c.py);
            ASSERT_EQ(got.size(), c.between.size()) << dump(w.pts);
            for (std::size_t i = 0; i < got.size(); ++i) {
                const Want &e = c.between[i];
                EXPECT_EQ(got[i].label, e.label) << i << dump(got);
                EXPECT_NEAR(got[i].x, o + f * e.x, e.tol) << i << dump(got);
                EXPECT_NEAR(got[i].y, e.y, e.tol) << i << dump(got);
            }
        }
    }
}

} // namespace

// One working point s between the crossings: written as a corner when it is
// close to one crossing and the other is near or on a straight piece, else
// curve points on the arc that was cut.
TEST(HlResultWalk, OnePointBetweenCrossings) {
    // Arc of radius 100 about (500,920) over the top, walked clockwise: s at
    // its top (90 degrees), the top edge cut at 53.13 and 126.87 degrees.
    const double zx = 500, zy = 920, R = 100;
    const float cw = -100.f;
    check_cases({
        {"q 20, u 36, P straight",
         {{500, 900, 13}, {500, 1020, 14}, {680, 900, 13}},
         500, 1000, 530, 1000, {{13, 500, 1020}}},
        {"q 20, u 73, P straight",
         {{500, 900, 13}, {500, 1020, 14}, {920, 900, 13}},
         500, 1000, 570, 1000, {{13, 500, 1020}}},
        {"u 20, q 36",
         {{320, 900, 13}, {500, 1020, 15}, {500, 900, 13}},
         470, 1000, 500, 1000, {{13, 500, 1020}}},
        {"u 20, q 73, K straight",
         {{80, 900, 13}, {500, 1020, 0}, {500, 900, 13}},
         430, 1000, 500, 1000, {{13, 500, 1020}}},
        {"q 20, u 63 on P's arc: its midpoint",
         {{500, 900, 13}, on_circle(zx, zy, R, 90, 14, cw), on_circle(zx, zy, R, 30, 13)},
         500, 1000, 560, 1000, {want_on_circle(zx, zy, R, (90 + 53.1301) / 2)}},
        {"u 20, q 63 on K's arc: its midpoint",
         {on_circle(zx, zy, R, 150, 13, cw), on_circle(zx, zy, R, 90, 14), {500, 900, 13}},
         440, 1000, 500, 1000, {want_on_circle(zx, zy, R, (90 + 126.8699) / 2)}},
        {"both beyond 25: the general case keeps s",
         {{440, 900, 13}, {500, 1060, 14}, {560, 900, 13}},
         477.5f, 1000, 522.5f, 1000, {{14, 500, 1060}}},
        {"both beyond 25: an unlabelled s becomes a curve point",
         {{440, 900, 13}, {500, 1060, 0}, {560, 900, 13}},
         477.5f, 1000, 522.5f, 1000, {{14, 500, 1060}}},
        {"a corner s near K stays",
         {{500, 900, 13}, {500, 1020, 13}, {920, 900, 13}},
         500, 1000, 570, 1000, {{13, 500, 1020}}},
    });

    // A long cut arc gets two curve points, 50 units along it from either end.
    const double bx = 600, by = 600, BR = std::hypot(100.0, 420.0);
    const double as = std::atan2(420.0, -100.0) / kDeg, ap = std::asin(400.0 / BR) / kDeg;
    const double step = chord_angle(BR, 50.0);
    const WPt P = on_circle(bx, by, BR, ap, 0);
    check_cases({
        {"q 20, u 263 on P's arc: two curve points",
         {{500, 900, 13}, {500, 1020, 14, float(bx), float(by), -float(BR)},
          on_circle(bx, by, BR, 60, 13)},
         500, 1000, P.x, 1000,
         {want_on_circle(bx, by, BR, as - step), want_on_circle(bx, by, BR, ap + step)}},
    });
}

// Two working points s and e, each within 25 units of its crossing: the
// corners of a straight top, or curve points on an arc from s to e.
TEST(HlResultWalk, TwoPointsNearTheCrossings) {
    const double zx = 600, zy = 920, R = std::hypot(100.0, 100.0);
    check_cases({
        {"straight: both corners",
         {{500, 900, 13}, {500, 1020, 14}, {700, 1020, 14}, {700, 900, 13}},
         500, 1000, 700, 1000, {{13, 500, 1020}, {13, 700, 1020}}},
        {"arc from s to e: its midpoint",
         {{500, 900, 13}, {500, 1020, 14, float(zx), float(zy), -float(R)}, {700, 1020, 14},
          {700, 900, 13}},
         500, 1000, 700, 1000, {want_on_circle(zx, zy, R, 90)}},
        // e a corner: the general case drops s (K stands for it) and puts a
        // curve point between s and the far point after it.
        {"e a corner",
         {{500, 900, 13}, {500, 1020, 14}, {700, 1020, 13}, {700, 900, 13}},
         500, 1000, 700, 1000, {{14, 600, 1020}, {13, 700, 1020}}},
        {"both tangent points: the tangent rule makes corners",
         {{500, 900, 13}, {500, 1020, 15}, {700, 1020, 15}, {700, 900, 13}},
         500, 1000, 700, 1000, {{13, 500, 1020}, {13, 700, 1020}}},
    });
}

// The general case: the points near K are thinned or completed by their
// distance to K, their labels and the kind of K's piece; the same rules,
// mirrored, apply before P.
TEST(HlResultWalk, PointsAfterACrossing) {
    // s at height h above K = (500,1000) on a vertical line, then the top
    // (f1 at x1 on the same height, f2 above it) and e, B on the right.
    auto top = [](float h, int ls, float x1, int l1, float y2 = 1200.f) {
        return std::vector<WPt>{{500, 900, 13}, {500, h, ls}, {x1, h, l1}, {x1, y2, 13},
                                {900, 1200, 13}, {900, 900, 13}};
    };
    const float K[2] = {500, 1000}, P[2] = {900, 1000};
    auto c = [&](const char *name, std::vector<WPt> pts, std::vector<Want> w) {
        return WalkCase{name, std::move(pts), K[0], K[1], P[0], P[1], std::move(w)};
    };
    const Want f2{13, 650, 1200}, e{13, 900, 1200};
    check_cases({
        // s within 25 units of K.
        c("near: s dropped, a curve point halfway to a far f1", top(1010, 14, 650, 13),
          {{14, 575, 1010}, {13, 650, 1010}, f2, e}),
        // The walk turns by a right angle at s, which stands 10 units off
        // the chord from K to f1: s stays, and the joint f1 becomes a curve
        // point.
        c("near: s at a sharp turn before an unlabelled f1 stays", top(1010, 14, 550, 0),
          {{14, 500, 1010}, {14, 550, 1010}, {13, 550, 1200}, e}),
        // Turning by less than 45 degrees there, s goes as before, though it
        // stands 3 units off that chord.
        c("near: s at a gentle turn before an unlabelled f1 is dropped",
          {{500, 900, 13}, {500, 1010, 14}, {520, 1060, 0}, {520, 1200, 13}, {900, 1200, 13},
           {900, 900, 13}},
          {{14, 520, 1060}, {13, 520, 1200}, e}),
        // A tip: the walk turns back at s, which stands 10 units off the
        // chord from K to f1; left out, the tip would be cut off. Kept, s
        // holds the run as loaded, and the joint f1 is not written.
        c("near: a tip s before an unlabelled f1 stays",
          {{500, 900, 13}, {500, 1010, 14}, {560, 1004, 0}, {560, 1200, 13}, {900, 1200, 13},
           {900, 900, 13}},
          {{14, 500, 1010}, {13, 560, 1200}, e}),
        // f1 is left out, and s stands off the chord from K to f2 (read
        // along it, the corner at s would be cut off): s stays.
        c("near: an unlabelled f1 close to f2 is left out", top(1010, 14, 550, 0, 1030),
          {{14, 500, 1010}, {13, 550, 1030}, e}),
        // f1 between 25 and 100 units along a straight side: no point goes
        // between s and f1, and s, 10 units off the chord from K to f1,
        // stays.
        c("near: s before a curve point along a straight side stays", top(1010, 14, 550, 14),
          {{14, 500, 1010}, {14, 550, 1010}, {13, 550, 1200}, e}),
        c("near: the tangent rule keeps s as a corner", top(1010, 15, 650, 13),
          {{13, 500, 1010}, {13, 650, 1010}, f2, e}),
        c("near: a tangent s before a curve point is dropped", top(1010, 15, 650, 14),
          {{14, 575, 1010}, {14, 650, 1010}, f2, e}),
        c("near: a corner after a straight cut stays", top(1010, 13, 650, 13),
          {{13, 500, 1010}, {13, 650, 1010}, f2, e}),
        // s between 25 and 100 units from K.
        c("middle: the tangent rule", top(1050, 15, 650, 13),
          {{13, 500, 1050}, {13, 650, 1050}, f2, e}),
        c("middle: a tangent s before a curve point stays", top(1050, 15, 650, 14),
          {{15, 500, 1050}, {14, 650, 1050}, f2, e}),
        c("middle: an unlabelled s becomes a curve point", top(1050, 0, 650, 13),
          {{14, 500, 1050}, {13, 650, 1050}, f2, e}),
        c("middle: an unlabelled s close to f1 is left out", top(1050, 0, 510, 13),
          {{13, 510, 1050}, {13, 510, 1200}, e}),
        c("middle: a curve point stays", top(1050, 14, 650, 13),
          {{14, 500, 1050}, {13, 650, 1050}, f2, e}),
        // s 100 units or more from K.
        c("far: the tangent rule after a straight cut", top(1150, 15, 650, 13),
          {{13, 500, 1150}, {13, 650, 1150}, f2, e}),
        c("far: a tangent s before a curve point stays", top(1150, 15, 650, 14),
          {{15, 500, 1150}, {14, 650, 1150}, f2, e}),
        c("far: a curve point halfway on the straight cut", top(1150, 14, 650, 13),
          {{14, 500, 1075}, {14, 500, 1150}, {13, 650, 1150}, f2, e}),
        c("far: a corner stays", top(1150, 13, 650, 13),
          {{13, 500, 1150}, {13, 650, 1150}, f2, e}),
        // A point that rounds to the last one written is not written again.
        c("s rounds to K",
          {{500, 900, 13}, {500.4f, 1000.4f, 13}, {650, 1150, 13}, {900, 1200, 13}, {900, 900, 13}},
          {{13, 650, 1150}, e}),
        // Mirrored before P: e within 25 units of P, the point before it far.
        c("before P: e dropped, a curve point halfway from the point before",
          {{500, 900, 13}, {500, 1150, 13}, {750, 1010, 13}, {900, 1010, 14}, {900, 900, 13}},
          {{13, 500, 1150}, {13, 750, 1010}, {14, 825, 1010}}),
        c("before P: the tangent rule",
          {{500, 900, 13}, {500, 1150, 13}, {750, 1010, 13}, {900, 1010, 15}, {900, 900, 13}},
          {{13, 500, 1150}, {13, 750, 1010}, {13, 900, 1010}}),
        // Mirrored: e 10 units off the chord from the point before it to P
        // stays.
        c("before P: e after a curve point along a straight side stays",
          {{500, 900, 13}, {500, 1150, 13}, {850, 1010, 14}, {900, 1010, 14}, {900, 900, 13}},
          {{13, 500, 1150}, {14, 850, 1010}, {14, 900, 1010}}),
        c("before P: a curve point halfway after a far e",
          {{500, 900, 13}, {500, 1150, 13}, {900, 1150, 14}, {900, 900, 13}},
          {{13, 500, 1150}, {14, 900, 1150}, {14, 900, 1075}}),
    });
}

// K on an arc: a tangent point within 100 units becomes a corner whatever
// follows it; farther away a curve point 50 units along the arc is added.
TEST(HlResultWalk, PointsAfterACrossingOnAnArc) {
    // A counter-clockwise arc about (300,1000) of radius 200 from A (at -20
    // degrees) up through K = (500,1000) to s.
    const double zx = 300, zy = 1000, R = 200;
    auto cut = [&](double chord, int ls, int l1) {
        const WPt s = on_circle(zx, zy, R, chord_angle(R, chord), ls);
        return std::vector<WPt>{on_circle(zx, zy, R, -20, 13, 200.f), s, {650, s.y, l1},
                                {650, 1200, 13}, {900, 1200, 13}, {900, 900, 13}};
    };
    auto sp = [&](double chord, int label) {
        const WPt s = on_circle(zx, zy, R, chord_angle(R, chord), label);
        return Want{label, std::round(s.x), std::round(s.y)};
    };
    auto f1 = [&](double chord, int label) {
        return Want{label, 650, std::round(on_circle(zx, zy, R, chord_angle(R, chord), 0).y)};
    };
    const Want f2{13, 650, 1200}, e{13, 900, 1200};
    const Want along = want_on_circle(zx, zy, R, chord_angle(R, 50));
    auto c = [&](const char *name, std::vector<WPt> pts, std::vector<Want> w) {
        return WalkCase{name, std::move(pts), 500, 1000, 900, 1000, std::move(w)};
    };
    check_cases({
        c("near: tangent s", cut(20, 15, 14), {sp(20, 13), f1(20, 14), f2, e}),
        c("middle: tangent s", cut(60, 15, 14), {sp(60, 13), f1(60, 14), f2, e}),
        c("far: a curve point on the arc, then s", cut(150, 15, 14),
          {along, sp(150, 15), f1(150, 14), f2, e}),
        // A corner 20 units along the arc stays: leaving it out would cut
        // the corner of the region (s lies 20 units off the chord from K to
        // the point after it).
        c("near: a corner s stays after a cut arc", cut(20, 13, 13),
          {sp(20, 13), f1(20, 13), f2, e}),
        // Farther along, the cut arc up to the corner keeps its midpoint:
        // read from K straight to s, it would lose 14 units of its bulge.
        c("far: a corner s after a cut arc, and the arc's midpoint", cut(150, 13, 13),
          {want_on_circle(zx, zy, R, chord_angle(R, 150) / 2), sp(150, 13), f1(150, 13), f2, e}),
    });
    // A curve point where the cut arc meets a long straight side, which
    // leaves it at less than a right angle (no tip), stays too, before the
    // point put in halfway along that side: left out, the chord from K to
    // that point would cut 12 units off the corner.
    const WPt s20 = on_circle(zx, zy, R, chord_angle(R, 20), 14);
    check_cases({
        c("near: a curve point s where the cut arc meets a straight side stays",
          {on_circle(zx, zy, R, -20, 13, 200.f), s20, {s20.x + 110.f, s20.y + 110.f, 13},
           {900, 1200, 13}, {900, 900, 13}},
          {sp(20, 14), {14, s20.x + 55.f, s20.y + 55.f, 1.f},
           {13, std::round(s20.x + 110.f), std::round(s20.y + 110.f)}, e}),
    });
    // Mirrored before P: P on an arc that comes down from e, 20 units above
    // it, after a long straight side.
    const WPt pe = on_circle(1100, 1000, R, 180 - chord_angle(R, 20), 14, 200.f);
    check_cases({
        c("before P: a curve point e where a straight side meets the cut arc stays",
          {{500, 900, 13}, {500, 1150, 13}, {pe.x - 110.f, pe.y + 110.f, 13}, pe,
           on_circle(1100, 1000, R, 200, 13)},
          {{13, 500, 1150}, {13, std::round(pe.x - 110.f), std::round(pe.y + 110.f)},
           {14, pe.x - 55.f, pe.y + 55.f, 1.f}, {14, std::round(pe.x), std::round(pe.y)}}),
    });
}

// With s the only point between the crossings, the point after it on the walk
// is P (a corner), not the working point beyond P.
TEST(HlResultWalk, TheOnlyPointLooksAtTheCrossings) {
    const double zx = 300, zy = 1000, R = 200;
    const WPt s = on_circle(zx, zy, R, chord_angle(R, 20), 13);
    check_cases({
        // A tangent point between two straight cuts becomes a corner.
        {"tangent s between corners",
         {{440, 900, 14}, {500, 1060, 15}, {560, 900, 14}},
         477.5f, 1000, 522.5f, 1000, {{13, 500, 1060}}},
        // A corner near a cut arc stays a corner between the crossings, and
        // adds no point beyond P (the point halfway to B would lie inside
        // the square).
        {"corner s near a cut arc, P close",
         {on_circle(zx, zy, R, -20, 13, 200.f), s, {s.x + 60.f, s.y - 120.f, 13}},
         500, 1000, s.x + 10.f, 1000, {{13, std::round(s.x), std::round(s.y)}}},
    });
}

// Two crossings on one arc, walked directly: curve points on that arc.
TEST(HlResultWalk, CrossingsOnOneArc) {
    // A clockwise arc of radius 400 about (500,700) from 135 to 45 degrees
    // rises above the top edge; it is cut at 131.41 and 48.59 degrees.
    const double zx = 500, zy = 700, R = 400, a = std::asin(0.75) / kDeg;
    const double step = chord_angle(R, 50);
    const WPt K = on_circle(zx, zy, R, 180 - a, 0), P = on_circle(zx, zy, R, a, 0);
    check_cases({
        {"long cut arc: two points 50 units from its ends",
         {on_circle(zx, zy, R, 135, 13, -400.f), on_circle(zx, zy, R, 45, 13), {500, 900, 13}},
         K.x, K.y, P.x, P.y,
         {want_on_circle(zx, zy, R, 180 - a - step), want_on_circle(zx, zy, R, a + step)}},
    });
    // Radius 120 about (500,900): cut at 56.44 and 123.56 degrees, 133 apart.
    const double r2 = 120, b = std::asin(100.0 / 120.0) / kDeg;
    const WPt K2 = on_circle(500, 900, r2, 180 - b, 0), P2 = on_circle(500, 900, r2, b, 0);
    check_cases({
        {"shorter cut arc: its midpoint",
         {on_circle(500, 900, r2, 150, 13, -120.f), on_circle(500, 900, r2, 30, 13),
          {500, 800, 13}},
         K2.x, K2.y, P2.x, P2.y, {want_on_circle(500, 900, r2, 90)}},
    });
}

// A curve run that lies whole between two crossings is written through its
// own points, its biarc joints (label 0) left out, so that it is read back
// as it was loaded; its joints stay where its points are not whole units and
// a piece of it is longer than 500 units, and where it leaves a corner within
// 10 degrees of the side before that corner.
TEST(HlResultWalk, JointsOfAWholeRun) {
    // A clockwise arc of radius 250 about (700,1000) from C1 over M to C2,
    // with a joint halfway on either side of M, each 115 units from both
    // neighbours; shifted up by a quarter unit its points are no whole units.
    auto small = [](float dy) {
        const float r = -250.f;
        auto on = [&](double a, int label) { return on_circle(700, 1000 + dy, 250, a, label, r); };
        return std::vector<WPt>{{500, 900 + dy, 13}, on(180 - 36.8699, 13), on(116.5651, 0),
                                on(90, 14), on(63.4349, 0), {900, 1150 + dy, 13},
                                {900, 900 + dy, 13}};
    };
    // One piece of 1000 units, an arc of radius 901 about (1000,400) with its
    // joint at the top, then a side into the square's right edge.
    const double LR = std::hypot(500.0, 750.0);
    auto wide = [&](float dy) {
        const float r = -static_cast<float>(LR);
        return std::vector<WPt>{{500, 900 + dy, 13},
                                {500, 1150 + dy, 13, 1000, 400 + dy, r},
                                {1000, static_cast<float>(400 + LR) + dy, 0, 1000, 400 + dy, r},
                                {1500, 1150 + dy, 13},
                                {900, 900 + dy, 13}};
    };
    const float py = 1150.f - 250.f * 500.f / 600.f;
    // The same kind of run after a side that it leaves 5.7 degrees apart
    // (a needle tip), and 33.7 degrees apart.
    auto after_corner = [](float jx, float jy) {
        return std::vector<WPt>{{500, 900, 13}, {500, 1300, 13}, {jx, jy, 0}, {700, 1050, 14},
                                {900, 1150, 13}, {900, 900, 13}};
    };
    check_cases({
        {"whole units", small(0), 500, 1000, 900, 1000, {{13, 500, 1150}, {14, 700, 1250}, {13, 900, 1150}}},
        {"short pieces off whole units", small(0.25f), 500, 1000, 900, 1000,
         {{13, 500, 1150}, {14, 700, 1250}, {13, 900, 1150}}},
        {"a long piece on whole units", wide(0), 500, 1000, 1000, py, {{13, 500, 1150}, {13, 1500, 1150}}},
        {"a long piece off whole units", wide(0.25f), 500, 1000, 1000, py + 0.25f,
         {{13, 500, 1150}, {14, 1000, std::round(static_cast<float>(400 + LR + 0.25))}, {13, 1500, 1150}}},
        {"a needle tip", after_corner(520, 1100), 500, 1000, 900, 1000,
         {{13, 500, 1300}, {14, 520, 1100}, {14, 700, 1050}, {13, 900, 1150}}},
        {"a corner apart from the side", after_corner(600, 1150), 500, 1000, 900, 1000,
         {{13, 500, 1300}, {14, 700, 1050}, {13, 900, 1150}}},
    });
}

// A contour that meets nothing is copied: labelled points in order, rounded
// (halves away from zero), the start as 12 and the closing point with the
// start's own label; arc joints (label 0) are left out.
TEST(HlResultWalk, WholeContourIsCopied) {
    auto cs = std::make_unique<HlContourSet>();
    auto cb = std::make_unique<HlCombination>();
    ASSERT_EQ(add_contour(*cs, {{0, 0, 13}, {1000, 0, 13}, {1000, 1000, 13}, {0, 1000, 13}}), 0);
    ASSERT_EQ(add_contour(*cs, {{1100.5f, 10.4f, 14, 1200, 300, 300},
                                {1200, 10, 0, 1200, 300, 300},
                                {1300.5f, -10.5f, 15},
                                {1300, 400, 13}}),
              0);
    int st = 0;
    hltest::prepare_sets(*cs, 1, st);
    ASSERT_EQ(st, 0);
    hltest::run_combination(*cs, 3, *cb, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(cb->result_count(), 2);
    std::vector<int16_t> labels(20);
    std::vector<float> x(20), y(20);
    int n = 0;
    hl_trace_result(*cs, *cb, 20, n, labels.data(), x.data(), y.data(), st);
    ASSERT_EQ(st, 0);
    std::vector<OutPt> got;
    for (int i = 0; i < n; ++i) got.push_back({labels[i], x[i], y[i]});
    const std::string all = dump(got);
    EXPECT_NE(all.find(" 12(0,0) 13(1000,0) 13(1000,1000) 13(0,1000) 13(0,0)"), std::string::npos)
        << all;
    EXPECT_NE(all.find(" 12(1101,10) 15(1301,-11) 13(1300,400) 14(1101,10)"), std::string::npos)
        << all;
    EXPECT_EQ(n, 9) << all;
}

// Writing past the capacity fails with status 1; exactly enough room passes.
TEST(HlResultWalk, Capacity) {
    const std::vector<WPt> c = {{500, 900, 13}, {500, 1150, 13}, {900, 1150, 14}, {900, 900, 13}};
    const Walked full = walk_union(c);
    ASSERT_EQ(full.status, 0);
    ASSERT_GT(full.n, 5);
    const Walked exact = walk_union(c, full.n);
    EXPECT_EQ(exact.status, 0);
    EXPECT_EQ(exact.n, full.n);
    // Out of room at the last point, or long before it (inside a contour's
    // pieces, where the walk still has crossings to tidy).
    for (int capacity : {full.n - 1, 3, 1}) {
        const Walked over = walk_union(c, capacity);
        EXPECT_EQ(over.status, 1) << capacity;
        EXPECT_EQ(over.n, 0) << capacity;
    }
}

// Through the merge step: two digitised circles of radius 1000 (24 curve
// points each) about (0,0) and (1200,0). The crossings (600,+-800) become
// corners; every point written lies on one of the circles, the curve points
// added near the crossings included.
TEST(HlResultWalk, CirclesThroughTheMergeStep) {
    auto d = std::make_unique<HlDriverState>();
    auto load = [&](double zx, int slot) {
        d->n = 0;
        for (int i = 0; i <= 24; ++i) {
            const double a = 15.0 * (i % 24) * kDeg;
            d->labels[static_cast<std::size_t>(d->n)] = i == 0 ? 12 : 14;
            d->x[static_cast<std::size_t>(d->n)] = static_cast<float>(zx + 1000 * std::cos(a));
            d->y[static_cast<std::size_t>(d->n)] = static_cast<float>(1000 * std::sin(a));
            ++d->n;
        }
        int st = 0;
        hl_load_slot(*d, slot, st);
        ASSERT_EQ(st, 0);
    };
    load(0, 1);
    load(1200, 2);
    d->mode = 3;
    int st = 0;
    hl_merge_step(*d, st);
    ASSERT_EQ(st, 0);
    std::vector<OutPt> got;
    for (int i = 0; i < d->n; ++i)
        got.push_back({d->labels[static_cast<std::size_t>(i)], d->x[static_cast<std::size_t>(i)],
                       d->y[static_cast<std::size_t>(i)]});
    int crossings = 0, added = 0;
    for (std::size_t i = 0; i + 1 < got.size(); ++i) {
        const OutPt &p = got[i];
        const double r1 = std::hypot(p.x, p.y), r2 = std::hypot(p.x - 1200.0, p.y);
        EXPECT_LE(std::fmin(std::fabs(r1 - 1000), std::fabs(r2 - 1000)), 1.0) << i << dump(got);
        if (std::fabs(p.x - 600) < 0.5 && std::fabs(std::fabs(p.y) - 800) < 0.5) {
            EXPECT_TRUE(p.label == 13 || (i == 0 && p.label == 12)) << dump(got);
            ++crossings;
            continue;
        }
        EXPECT_EQ(p.label, i == 0 ? 12 : 14) << i << dump(got);
        // A point of the input lies at a multiple of 15 degrees.
        const double a = (r1 < r2 ? std::atan2(p.y, p.x) : std::atan2(p.y, p.x - 1200.0)) / kDeg;
        if (std::fabs(a / 15.0 - std::round(a / 15.0)) * 15.0 > 0.2) ++added;
    }
    EXPECT_EQ(crossings, 2) << dump(got);
    EXPECT_GT(added, 0) << dump(got);
    EXPECT_EQ(got.back().x, got.front().x);
    EXPECT_EQ(got.back().y, got.front().y);
}

// Tables that do not form closed pieces fail the walk with status 1 (never a
// read outside them).
TEST(HlResultWalk, InconsistentTablesFail) {
    struct Corruption {
        const char *name;
        void (*apply)(HlCombination &);
    };
    const Corruption cases[] = {
        {"entry 0", [](HlCombination &cb) { cb.trace.events[0] = 0; }},
        {"entry past the tables", [](HlCombination &cb) { cb.trace.events[1] = 5000; }},
        {"list end past the list",
         [](HlCombination &cb) { cb.trace.contour_end[0] = static_cast<int>(cb.trace.events.size()) + 3; }},
        {"whole contour out of range", [](HlCombination &cb) { cb.whole.push_back(77); }},
        {"order out of range",
         [](HlCombination &cb) { cb.output_order.assign(static_cast<std::size_t>(cb.result_count()), 9); }},
    };
    for (const Corruption &k : cases) {
        SCOPED_TRACE(k.name);
        auto cs = std::make_unique<HlContourSet>();
        auto cb = std::make_unique<HlCombination>();
        ASSERT_EQ(add_contour(*cs, {{0, 0, 13}, {100, 0, 13}, {100, 100, 13}, {0, 100, 13}}), 0);
        ASSERT_EQ(add_contour(*cs, {{50, 50, 13}, {150, 50, 13}, {150, 150, 13}, {50, 150, 13}}), 0);
        int st = 0;
        hltest::prepare_sets(*cs, 1, st);
        ASSERT_EQ(st, 0);
        hltest::run_combination(*cs, 3, *cb, st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(cb->traced_count(), 1);
        ASSERT_GE(cb->trace.events.size(), 2u);
        k.apply(*cb);
        std::vector<int16_t> labels(100);
        std::vector<float> x(100), y(100);
        int n = -1;
        hl_trace_result(*cs, *cb, 100, n, labels.data(), x.data(), y.data(), st);
        EXPECT_EQ(st, 1);
        // The same from the pieces read for the corrupted tables.
        HlResultPieces pieces;
        hl_read_result_pieces(*cs, *cb, pieces);
        st = 0;
        hl_trace_result(*cs, *cb, pieces, 100, n, labels.data(), x.data(), y.data(), st);
        EXPECT_EQ(st, 1);
    }
}

// Two overlapping squares: one contour whose crossings are corners.
TEST(HlResultWalk, TwoSquares) {
    const Walked w = walk_union({{500, 900, 13}, {500, 1100, 13}, {700, 1100, 13}, {700, 900, 13}});
    ASSERT_EQ(w.status, 0);
    EXPECT_EQ(dump(w.pts), " 12(700,1000) 13(1000,1000) 13(1000,0) 13(0,0) 13(0,1000)"
                           " 13(500,1000) 13(500,1100) 13(700,1100) 13(700,1000)");
}

// Random pairs of a digitised circle and a turned rectangle, or of two
// circles, combined by the merge step in every mode: every point written lies
// on one outline, on the right side of the other, with whole-unit coordinates
// and a point label.
TEST(HlResultWalk, RandomPairsStayOnTheOutlines) {
    unsigned seed = 12345u;
    auto rnd = [&seed](double lo, double hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * ((seed >> 8) & 0xffff) / 65535.0;
    };
    // A shape: a circle (corners 0) or a rectangle of half sides (a, b)
    // turned by ang about its centre.
    struct Shape {
        double zx, zy, a, b, ang;
        int points; // curve points of a circle, 0 for a rectangle
        // Signed distance to the outline (negative inside).
        double sdist(double px, double py) const {
            if (points > 0) return std::hypot(px - zx, py - zy) - a;
            const double c = std::cos(ang * kDeg), s = std::sin(ang * kDeg);
            const double u = std::fabs((px - zx) * c + (py - zy) * s) - a;
            const double v = std::fabs(-(px - zx) * s + (py - zy) * c) - b;
            if (u > 0 && v > 0) return std::hypot(u, v);
            return std::fmax(u, v);
        }
    };
    auto d = std::make_unique<HlDriverState>();
    auto load = [&](const Shape &sh, int slot) {
        d->n = 0;
        auto put = [&](int label, double x, double y) {
            const std::size_t k = static_cast<std::size_t>(d->n++);
            d->labels[k] = static_cast<int16_t>(label);
            d->x[k] = static_cast<float>(x);
            d->y[k] = static_cast<float>(y);
        };
        if (sh.points > 0) {
            for (int i = 0; i <= sh.points; ++i) {
                const double a = (sh.ang + 360.0 * (i % sh.points) / sh.points) * kDeg;
                put(i == 0 ? 12 : 14, sh.zx + sh.a * std::cos(a), sh.zy + sh.a * std::sin(a));
            }
        } else {
            const double c = std::cos(sh.ang * kDeg), s = std::sin(sh.ang * kDeg);
            const double u[5] = {-1, 1, 1, -1, -1}, v[5] = {-1, -1, 1, 1, -1};
            for (int i = 0; i < 5; ++i) {
                const double lx = u[i] * sh.a, ly = v[i] * sh.b;
                put(i == 0 ? 12 : 13, sh.zx + lx * c - ly * s, sh.zy + lx * s + ly * c);
            }
        }
        int st = 0;
        hl_load_slot(*d, slot, st);
        ASSERT_EQ(st, 0);
    };
    int refused = 0;
    for (int t = 0; t < 300; ++t) {
        SCOPED_TRACE(t);
        const Shape one{0, 0, rnd(200, 1500), 0, rnd(0, 360), static_cast<int>(rnd(8, 48))};
        Shape two{rnd(-1200, 1200), rnd(-1200, 1200), rnd(100, 1200), rnd(100, 1200), rnd(0, 360),
                  t % 2 ? static_cast<int>(rnd(8, 48)) : 0};
        if (two.points > 0) two.b = two.a;
        load(one, 1);
        load(two, 2);
        const int mode = (t / 2) % 4;
        d->mode = mode;
        int st = 0;
        hl_merge_step(*d, st);
        if (st != 0) {
            ++refused; // a refused combination leaves the input as it was
            continue;
        }
        for (int i = 0; i < d->n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const double px = d->x[k], py = d->y[k];
            const double e1 = one.sdist(px, py), e2 = two.sdist(px, py);
            EXPECT_LE(std::fmin(std::fabs(e1), std::fabs(e2)), 2.0) << "point " << i;
            // Outside (or on) a region the result leaves out, inside (or on)
            // one it keeps from.
            EXPECT_GE(mode == 0 || mode == 1 ? -e1 : e1, -2.0) << "mode " << mode << " point " << i;
            EXPECT_GE(mode == 0 || mode == 2 ? -e2 : e2, -2.0) << "mode " << mode << " point " << i;
            EXPECT_EQ(px, std::round(px));
            EXPECT_EQ(py, std::round(py));
            EXPECT_TRUE(d->labels[k] >= 12 && d->labels[k] <= 15);
        }
    }
    EXPECT_LT(refused, 10);
}
