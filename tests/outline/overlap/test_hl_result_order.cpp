// Result contours of a combination: their boxes, the containment test by
// subtended angles, and the nesting and output order.
#include <gtest/gtest.h>

#include "hl_test_combination.h"
#include "hl_test_shapes.h"
#include "outline/overlap/overlap.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace tov;

namespace {

const double kPi = std::acos(-1.0);

struct Prepared {
    std::unique_ptr<HlContourSet> cs = std::make_unique<HlContourSet>();
    std::unique_ptr<HlCombination> cb = std::make_unique<HlCombination>();
};

// Combines the contours added by fill (set 1 ends at the contour number it
// returns) in the given mode and orders the result.
template <class Fill>
Prepared combined(Fill fill, int mode, int &order_status) {
    Prepared p;
    const int end1 = fill(*p.cs);
    int st = 0;
    hltest::prepare_sets(*p.cs, end1, st);
    EXPECT_EQ(st, 0);
    hltest::run_combination(*p.cs, mode, *p.cb, st);
    EXPECT_EQ(st, 0);
    result_contour_boxes(*p.cs, *p.cb);
    order_result_contours(*p.cs, *p.cb, order_status);
    // From the pieces read beforehand, the boxes and the order are the same.
    HlResultPieces pieces;
    hl_read_result_pieces(*p.cs, *p.cb, pieces);
    HlCombination &cb = *p.cb;
    const std::vector<HlContourSet::Box> boxes = cb.result_box;
    const std::vector<int> depth = cb.depth, parent = cb.parent, order = cb.output_order;
    result_contour_boxes(*p.cs, cb, pieces);
    int st2 = -1;
    order_result_contours(*p.cs, cb, pieces, st2);
    EXPECT_EQ(st2, order_status);
    EXPECT_EQ(cb.result_box.size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size() && i < cb.result_box.size(); ++i) {
        EXPECT_EQ(cb.result_box[i].xmin, boxes[i].xmin);
        EXPECT_EQ(cb.result_box[i].xmax, boxes[i].xmax);
        EXPECT_EQ(cb.result_box[i].ymin, boxes[i].ymin);
        EXPECT_EQ(cb.result_box[i].ymax, boxes[i].ymax);
    }
    EXPECT_EQ(cb.depth, depth);
    EXPECT_EQ(cb.parent, parent);
    EXPECT_EQ(cb.output_order, order);
    // The boxes and the order in one go, the pieces walked once: the same
    // again (a lone contour, which the order pairs with none, gets no box);
    // a traced contour whose pieces cannot be walked fails the order.
    int st3 = -1;
    result_boxes_and_order(*p.cs, cb, pieces, st3);
    EXPECT_EQ(st3, order_status);
    EXPECT_EQ(cb.result_box.size(), boxes.size());
    for (std::size_t i = 0; boxes.size() > 1 && i < boxes.size() && i < cb.result_box.size();
         ++i) {
        EXPECT_EQ(cb.result_box[i].xmin, boxes[i].xmin);
        EXPECT_EQ(cb.result_box[i].xmax, boxes[i].xmax);
        EXPECT_EQ(cb.result_box[i].ymin, boxes[i].ymin);
        EXPECT_EQ(cb.result_box[i].ymax, boxes[i].ymax);
    }
    EXPECT_EQ(cb.depth, depth);
    EXPECT_EQ(cb.parent, parent);
    EXPECT_EQ(cb.output_order, order);
    for (std::size_t i = 0; i < pieces.read.size(); ++i) {
        HlResultPieces broken = pieces;
        broken.read[i] = 0;
        int st4 = 0;
        result_boxes_and_order(*p.cs, cb, broken, st4);
        EXPECT_EQ(st4, 1) << "traced contour " << i + 1;
    }
    result_boxes_and_order(*p.cs, cb, pieces, st3);
    result_contour_boxes(*p.cs, cb, pieces);
    return p;
}

float subtended(float ax, float ay, float bx, float by, float r, float cx, float cy, int kind,
                float px, float py) {
    float w = 0.f;
    segment_subtended_angle(ax, ay, bx, by, r, cx, cy, kind, px, py, w);
    return w;
}

// Sum of the angles of a circle of n arcs (counter-clockwise for r > 0)
// about the origin seen from (px,py).
double circle_angle(float r, int n, float px, float py, double a0 = 0.0) {
    double sum = 0.0;
    const double R = std::fabs(r), sense = r > 0 ? 1.0 : -1.0;
    for (int i = 0; i < n; ++i) {
        const double a = (a0 + sense * 360.0 * i / n) * kPi / 180.0;
        const double b = (a0 + sense * 360.0 * (i + 1) / n) * kPi / 180.0;
        sum += subtended(static_cast<float>(R * std::cos(a)), static_cast<float>(R * std::sin(a)),
                         static_cast<float>(R * std::cos(b)), static_cast<float>(R * std::sin(b)),
                         r, 0.f, 0.f, i % 2 ? 11 : 1, px, py);
    }
    return sum;
}

} // namespace

TEST(HlResultOrder, SubtendedAngleOfALine) {
    struct Case {
        float ax, ay, bx, by, px, py;
        double expected;
    };
    const Case cases[] = {
        {0, 0, 10, 0, 5, 5, kPi / 2},           // below P, left to right
        {0, 0, 10, 0, 5, -5, -kPi / 2},         // seen from below
        {1, 0, 0, 1, 0, 0, kPi / 2},            // perpendicular rays (dot 0)
        {0, 0, 10, 0, 20, 0, 0.0},              // P on the line beyond B
        {0, 0, 10, 0, 0, 0, 0.0},               // P at A
        {3, 4, 3, 4, 0, 0, 0.0},                // degenerate segment
        {-10, 1, 10, 1, 0, 0, std::atan2(-20.0, -99.0)}, // wide angle (dot < 0)
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(subtended(c.ax, c.ay, c.bx, c.by, 0.f, 0.f, 0.f, 0, c.px, c.py), c.expected,
                    1e-6)
            << c.ax << "," << c.ay << " " << c.bx << "," << c.by << " from " << c.px << ","
            << c.py;
        // Kind 10 (a marked line) and an arc seen from outside its circle
        // keep the chord's angle.
        EXPECT_NEAR(subtended(c.ax, c.ay, c.bx, c.by, 0.f, 0.f, 0.f, 10, c.px, c.py), c.expected,
                    1e-6);
    }
    EXPECT_NEAR(subtended(0, 0, 10, 0, 1.f, 5.f, 0.f, 1, 5, 5), kPi / 2, 1e-6);
}

TEST(HlResultOrder, SubtendedAngleOfAnArc) {
    // Upper half circle of radius 10, counter-clockwise from (10,0) to (-10,0).
    // From a point on its chord: half a turn in the arc's sense.
    EXPECT_NEAR(subtended(10, 0, -10, 0, 10.f, 0, 0, 1, 0, 0), kPi, 1e-6);
    EXPECT_NEAR(subtended(-10, 0, 10, 0, -10.f, 0, 0, 1, 3, 0), -kPi, 1e-6);
    // From inside the half disc the arc turns around P.
    const double chord = std::atan2(-100.0, -75.0); // the chord seen from (0,5)
    EXPECT_NEAR(subtended(10, 0, -10, 0, 10.f, 0, 0, 1, 0, 5), chord + 2 * kPi, 1e-5);
    // From inside the circle but on the far side of the chord: the chord's angle.
    EXPECT_NEAR(subtended(10, 0, -10, 0, 10.f, 0, 0, 1, 0, -5), std::atan2(1.0, -0.75), 1e-5);
    // A full circle of arcs: one turn from inside in its sense, none outside.
    for (float r : {10.f, -10.f}) {
        for (int n : {2, 3, 8}) {
            const double turn = r > 0 ? 2 * kPi : -2 * kPi;
            EXPECT_NEAR(circle_angle(r, n, 0, 0), turn, 1e-5) << r << " " << n;
            EXPECT_NEAR(circle_angle(r, n, 9.5f, 0.5f), turn, 1e-5) << r << " " << n;
            EXPECT_NEAR(circle_angle(r, n, -3, -8, 10.0), turn, 1e-5) << r << " " << n;
            EXPECT_NEAR(circle_angle(r, n, 10.5f, 0), 0.0, 1e-5) << r << " " << n;
            EXPECT_NEAR(circle_angle(r, n, 30, -40), 0.0, 1e-5) << r << " " << n;
        }
    }
}

// The ordering's arc tangent keeps within 1e-8 of the library's all round,
// at the seams of its reduction (the axes, the diagonals, 15 degrees off
// them) and for lengths far apart; a zero keeps its sign.
TEST(HlResultOrder, NearArcTangent) {
    std::vector<std::pair<double, double>> cases = {
        {0.0, 1.0},   {-0.0, 1.0}, {0.0, -1.0}, {-0.0, -1.0},  {1.0, 0.0},   {-1.0, 0.0},
        {1.0, -0.0},  {1.0, 1.0},  {-1.0, 1.0}, {1.0, -1.0},   {-1.0, -1.0}, {1e-300, 1.0},
        {1.0, 1e-300}, {3e8, -2.0}, {-2.0, 3e8}, {1e-12, -1.0}, {-1e-12, -1.0}};
    const double tan15 = std::tan(kPi / 12);
    for (double t : {tan15, std::nextafter(tan15, 0.0), std::nextafter(tan15, 1.0)})
        for (int q = 0; q < 8; ++q) {
            const double y = (q & 1) ? t : 1.0, x = (q & 1) ? 1.0 : t;
            cases.push_back({(q & 2) ? -y : y, (q & 4) ? -x : x});
        }
    for (int k = 0; k < 20000; ++k) {
        const double a = -kPi + 2 * kPi * (k + 0.5) / 20000, len = std::pow(10.0, k % 13 - 6);
        cases.push_back({len * std::sin(a), len * std::cos(a)});
    }
    for (const auto &c : cases) {
        const double near = hl_near_atan2(c.first, c.second), lib = std::atan2(c.first, c.second);
        EXPECT_NEAR(near, lib, 1e-8) << c.first << " " << c.second;
        EXPECT_EQ(std::signbit(near), std::signbit(lib)) << c.first << " " << c.second;
    }
}

namespace {

int two_squares(HlContourSet &s) {
    hltest::add_rect(s, 0, 0, 100, 100);
    hltest::add_rect(s, 50, 50, 150, 150);
    return 1;
}

// A circle of three arcs of radius 50 about the origin (points at 0, 120 and
// 240 degrees), and a bar across its right side.
int arcs_and_bar(HlContourSet &s) {
    hltest::add_circle(s, 0, 0, 50, 3);
    hltest::add_rect(s, 40, -10, 100, 10);
    return 1;
}

// A circle of four arcs whose points lie at 45, 135, 225 and 315 degrees, so
// that every extreme lies inside an arc, with a bar across its right side.
int round_circle_and_bar(HlContourSet &s) {
    hltest::add_circle(s, 0, 0, 50, 4, 45.0);
    hltest::add_rect(s, 40, -10, 100, 10);
    return 1;
}

// A circle of radius 50 about the origin through the points at the given
// angles (degrees, counter-clockwise), and a bar that crosses its last arc
// between -53 and -37 degrees.
template <int N> int arc_points_and_bar(HlContourSet &s, const double (&deg)[N]) {
    float x[N], y[N], cx[N] = {}, cy[N] = {}, r[N];
    int kind[N];
    for (int i = 0; i < N; ++i) {
        x[i] = static_cast<float>(50 * std::cos(deg[i] * kPi / 180));
        y[i] = static_cast<float>(50 * std::sin(deg[i] * kPi / 180));
        r[i] = 50.f;
        kind[i] = 1;
    }
    hl_set_append_contour(s, N, x, y, kind, cx, cy, r, nullptr);
    hltest::add_rect(s, 20, -40, 100, -30);
    return 1;
}

void expect_box(const HlContourSet::Box &b, float xmin, float ymin, float xmax, float ymax,
                float tol = 1e-3f) {
    EXPECT_NEAR(b.xmin, xmin, tol);
    EXPECT_NEAR(b.ymin, ymin, tol);
    EXPECT_NEAR(b.xmax, xmax, tol);
    EXPECT_NEAR(b.ymax, ymax, tol);
}

} // namespace

TEST(HlResultOrder, BoxesOfTracedUnions) {
    int st = 9;
    Prepared sq = combined(two_squares, 3, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(sq.cb->traced_count(), 1);
    ASSERT_EQ(sq.cb->result_box.size(), 1u);
    expect_box(sq.cb->result_box[0], 0, 0, 150, 150);
    // The intersection of the squares.
    Prepared in = combined(two_squares, 0, st);
    ASSERT_EQ(in.cb->result_count(), 1);
    expect_box(in.cb->result_box[0], 50, 50, 100, 100);

    // The first arc is walked counter-clockwise from the right of its centre
    // to its left: its top is y = 50; the third one gives the bottom.
    Prepared hc = combined(arcs_and_bar, 3, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(hc.cb->traced_count(), 1);
    expect_box(hc.cb->result_box[0], -50, -50, 100, 50);
    // A half circle walked whole, counter-clockwise from (50,0) to (-50,0):
    // its top is y = 50.
    Prepared half = combined(
        [](HlContourSet &s) { return arc_points_and_bar(s, {0.0, 180.0, 270.0}); }, 3, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(half.cb->traced_count(), 1);
    expect_box(half.cb->result_box[0], -50, -50, 100, 50);
    // An arc from 10 to 300 degrees: both its ends lie right of the centre,
    // yet it passes the top, the left and the bottom extremes.
    Prepared major = combined(
        [](HlContourSet &s) { return arc_points_and_bar(s, {10.0, 300.0}); }, 3, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(major.cb->traced_count(), 1);
    expect_box(major.cb->result_box[0], -50, -50, 100, 50);
    // Every extreme of the circle lies inside one of its arcs.
    Prepared rc = combined(round_circle_and_bar, 3, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(rc.cb->traced_count(), 1);
    expect_box(rc.cb->result_box[0], -50, -50, 100, 50);
    // Set 1 minus set 2: the circle without the bar; the bar's inner end
    // (x = 40) bounds the box on the right, walked backwards along it.
    Prepared df = combined(round_circle_and_bar, 1, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(df.cb->traced_count(), 1);
    const float edge = std::sqrt(50.f * 50.f - 10.f * 10.f);
    expect_box(df.cb->result_box[0], -50, -50, edge, 50);
}

TEST(HlResultOrder, PointInATracedContour) {
    int st = 9;
    Prepared p = combined(two_squares, 3, st);
    ASSERT_EQ(st, 0);
    struct Case {
        float x, y;
        int verdict;
    };
    const Case cases[] = {
        {25, 25, -1},   {125, 125, -1}, {75, 75, -1},   {75, 110, -1}, // inside
        {125, 25, 1},   {25, 125, 1},   {200, 200, 1},  {-1, 50, 1},   // outside
        {0, 50, -1},    {150, 100, -1}, {100, 25, -1},  {25, 100, -1}, // on the outline
        {100.2f, 25, 1}, {100, 50, -1},                                // near, at a crossing
    };
    for (const Case &c : cases) {
        int v = 0;
        point_in_result_contour(*p.cs, *p.cb, c.x, c.y, 1, v);
        EXPECT_EQ(v, c.verdict) << c.x << "," << c.y;
    }
    // Result numbers out of range are never containers.
    int v = 0;
    point_in_result_contour(*p.cs, *p.cb, 25, 25, 0, v);
    EXPECT_EQ(v, 1);
    point_in_result_contour(*p.cs, *p.cb, 25, 25, 2, v);
    EXPECT_EQ(v, 1);

    // Inside a traced contour of arcs, and on one of them.
    Prepared rc = combined(round_circle_and_bar, 3, st);
    ASSERT_EQ(st, 0);
    const Case round[] = {{0, 0, -1},   {0, 49.5f, -1}, {-49.9f, 0, -1}, {90, 0, -1},
                          {0, 50.2f, 1}, {36, 36, 1}, {90, 20, 1},  {0, 50, -1}};
    for (const Case &c : round) {
        point_in_result_contour(*rc.cs, *rc.cb, c.x, c.y, 1, v);
        EXPECT_EQ(v, c.verdict) << c.x << "," << c.y;
    }
}

namespace {

// A square with a hole and an island in the hole, all in set 1, listed
// island first; set 2 is empty.
int nested_whole(HlContourSet &s) {
    hltest::add_rect(s, 40, 40, 60, 60);           // island
    hltest::add_rect(s, 20, 20, 80, 80, false);    // hole
    hltest::add_rect(s, 0, 0, 100, 100);           // outer
    return 3;
}

int ring_whole(HlContourSet &s) {
    hltest::add_rect(s, 20, 20, 80, 80, false);
    hltest::add_rect(s, 0, 0, 100, 100);
    return 2;
}

// The outer square of set 1 meets a bar of set 2 (traced); its hole and the
// island in the hole go whole into the union.
int nested_traced(HlContourSet &s) {
    hltest::add_rect(s, 0, 0, 100, 100);
    hltest::add_rect(s, 20, 20, 80, 80, false);
    hltest::add_rect(s, 40, 40, 60, 60);
    hltest::add_rect(s, 90, 45, 150, 55);
    return 3;
}

// A square of set 1 inside a square of set 2; no contact.
int square_in_square(HlContourSet &s) {
    hltest::add_rect(s, 0, 0, 100, 100);
    hltest::add_rect(s, -50, -50, 200, 200);
    return 1;
}

int depth_of(const HlCombination &cb, int q) { return cb.depth[static_cast<std::size_t>(q - 1)]; }
int parent_of(const HlCombination &cb, int q) {
    return cb.parent[static_cast<std::size_t>(q - 1)];
}

} // namespace

TEST(HlResultOrder, RingAndThreeNestedContours) {
    int st = 9;
    // Whole contours only: the nesting comes from the working contours' parents.
    Prepared ring = combined(ring_whole, 3, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(ring.cb->whole, (std::vector<int>{1, 2}));
    EXPECT_EQ(ring.cb->output_order, (std::vector<int>{2, 1})); // outer, hole
    EXPECT_EQ(parent_of(*ring.cb, 1), 2);

    Prepared three = combined(nested_whole, 3, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(three.cb->whole, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(depth_of(*three.cb, 1), 2);
    EXPECT_EQ(parent_of(*three.cb, 1), 2);
    EXPECT_EQ(parent_of(*three.cb, 2), 3);
    EXPECT_EQ(parent_of(*three.cb, 3), 0);
    EXPECT_EQ(three.cb->output_order, (std::vector<int>{1, 3, 2})); // island, outer, hole

    // A traced outer contour: the hole and the island find it by their test
    // points; the island finds the hole through its parent.
    Prepared tr = combined(nested_traced, 3, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(tr.cb->traced_count(), 1);
    ASSERT_EQ(tr.cb->whole, (std::vector<int>{2, 3}));
    EXPECT_EQ(depth_of(*tr.cb, 1), 0);
    EXPECT_EQ(depth_of(*tr.cb, 2), 1);
    EXPECT_EQ(depth_of(*tr.cb, 3), 2);
    EXPECT_EQ(parent_of(*tr.cb, 3), 2);
    EXPECT_EQ(tr.cb->output_order, (std::vector<int>{3, 1, 2}));
    expect_box(tr.cb->result_box[0], 0, 0, 150, 100);
    expect_box(tr.cb->result_box[2], 40, 40, 60, 60);

    // Set 2 minus set 1: the set-2 square around the set-1 square, which
    // becomes its hole; the container comes from the partner chain.
    Prepared sis = combined(square_in_square, 2, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(sis.cb->whole, (std::vector<int>{1, 2}));
    EXPECT_EQ(parent_of(*sis.cb, 1), 2);
    EXPECT_EQ(sis.cb->output_order, (std::vector<int>{2, 1}));
}

TEST(HlResultOrder, TheOnOutlineDistanceIsSharp) {
    // Outside points just within and just beyond 0.05 of a straight edge,
    // of a corner and of an arc: within counts as on the outline (inside).
    int st = 9;
    Prepared p = combined(two_squares, 3, st);
    ASSERT_EQ(st, 0);
    Prepared rc = combined(round_circle_and_bar, 3, st);
    ASSERT_EQ(st, 0);
    const float d = 0.05f / std::sqrt(2.f), in = 0.9995f, out = 1.0005f;
    const double c45 = std::cos(kPi / 4);
    const float a45 = static_cast<float>(50 * c45), n45 = static_cast<float>(50.05 * c45);
    struct Case {
        const Prepared *p;
        float x, y;
        int verdict;
    } cases[] = {
        {&p, -0.0499f, 50, -1},      {&p, -0.0501f, 50, 1},       // straight edge
        {&p, 50, 150.0499f, -1},      {&p, 50, 150.0501f, 1},      // edge of set 2
        {&p, -d * in, -d * in, -1},   {&p, -d * out, -d * out, 1}, // at a corner
        {&rc, 0, 50.0499f, -1},       {&rc, 0, 50.0501f, 1},       // on an arc
        {&rc, -0.0499f, -50, -1},     {&rc, 0, -50.0501f, 1},      // at the arc's bottom
        {&rc, -a45 - 0.0353f, a45 + 0.0353f, -1},                  // an arc's end point
        {&rc, -n45 - 0.0005f, n45 + 0.0005f, 1},
    };
    for (const Case &c : cases) {
        int v = 0;
        point_in_result_contour(*c.p->cs, *c.p->cb, c.x, c.y, 1, v);
        EXPECT_EQ(v, c.verdict) << c.x << "," << c.y;
    }
}

TEST(HlResultOrder, PointOnAnOutlineCountsAsInside) {
    // The test point of the whole hole (the midpoint of its last segment,
    // (100,60)-(100,40)) lies on the outline of the traced contour around
    // it: the traced contour counts as its container.
    int st = 9;
    Prepared p = combined(
        [](HlContourSet &s) {
            hltest::add_rect(s, 0, 0, 100, 100);
            hltest::add_polygon(s, {{60, 40}, {60, 60}, {100, 60}, {100, 40}}); // touching hole
            hltest::add_rect(s, -20, 45, 10, 55);
            return 2;
        },
        3, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(p.cb->traced_count(), 1);
    ASSERT_EQ(p.cb->whole, (std::vector<int>{2}));
    EXPECT_EQ(depth_of(*p.cb, 2), 1);
    EXPECT_EQ(parent_of(*p.cb, 2), 1);
}

TEST(HlResultOrder, TooManyContainersAndBadRecords) {
    // 32 nested squares, each the parent of the next: the innermost lies in
    // 31 others.
    auto cs = std::make_unique<HlContourSet>();
    for (int i = 0; i < 32; ++i) hltest::add_rect(*cs, float(i), float(i), 200.f - i, 200.f - i);
    cs->set_end[0] = cs->set_end[1] = 32;
    contour_set_boxes(*cs);
    for (int c = 1; c <= 32; ++c) cs->parent[static_cast<std::size_t>(c - 1)] = c - 1;
    auto cb = std::make_unique<HlCombination>();
    cb->tables.clear(32);
    for (int c = 1; c <= 32; ++c) cb->whole.push_back(c);
    result_contour_boxes(*cs, *cb);
    int st = 0;
    order_result_contours(*cs, *cb, st);
    EXPECT_EQ(st, 1);
    // 31 contours: 30 containers are allowed.
    cb->whole.pop_back();
    result_contour_boxes(*cs, *cb);
    order_result_contours(*cs, *cb, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(depth_of(*cb, 31), 30);
    EXPECT_EQ(cb->output_order.size(), 31u);

    // Boxes not computed for the present list, a listed contour out of range.
    cb->whole.push_back(32);
    order_result_contours(*cs, *cb, st);
    EXPECT_EQ(st, 1);
    cb->whole.back() = 33;
    result_contour_boxes(*cs, *cb);
    order_result_contours(*cs, *cb, st);
    EXPECT_EQ(st, 1);
    cb->whole.back() = 0;
    result_contour_boxes(*cs, *cb);
    order_result_contours(*cs, *cb, st);
    EXPECT_EQ(st, 1);
}

TEST(HlResultOrder, ContoursThatContainEachOtherAreWrittenOnce) {
    // Two coinciding squares whose parent links point at each other: neither
    // is outermost, yet both are written, once each, and the loop in the
    // parent links ends the chain walk.
    auto cs = std::make_unique<HlContourSet>();
    hltest::add_rect(*cs, 0, 0, 100, 100);
    hltest::add_rect(*cs, 0, 0, 100, 100);
    cs->set_end[0] = cs->set_end[1] = 2;
    contour_set_boxes(*cs);
    cs->parent[0] = 2;
    cs->parent[1] = 1;
    auto cb = std::make_unique<HlCombination>();
    cb->tables.clear(2);
    cb->whole = {1, 2};
    result_contour_boxes(*cs, *cb);
    int st = 9;
    order_result_contours(*cs, *cb, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(depth_of(*cb, 1), 1);
    EXPECT_EQ(depth_of(*cb, 2), 1);
    EXPECT_EQ(cb->output_order, (std::vector<int>{1, 2}));
}
