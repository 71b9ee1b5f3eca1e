// The element check on small hand-built chains: corners, merging of smooth
// curve pieces, straight or curved, tangent and corner knots; and the chain
// operations under it (nearest places, turning a closed contour round,
// merging neighbours).
#include "outline/tracing/tracing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "chain_fixture.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// A traced contour: its records (a closed one with its second lap), its
// elements (by the index of their end records) and the chain state over
// them.
struct Contour {
    std::vector<elchain_point> points;
    std::vector<elchain_element> elements;

    Contour(const Points& pts, bool closed, const std::vector<int>& ends,
            const std::vector<int16_t>& kinds)
    {
        Points all = pts;
        const int n = static_cast<int>(pts.size()) - 1;  // records 1..n
        if (closed)
            all.insert(all.end(), pts.begin() + 1, pts.end());
        points = chain_fixture::chain(all);
        elements.resize(ends.size());
        ElementChain& g = element_chain();
        element_chain_reset();
        g.closed = closed ? 1 : 0;
        g.start_point = &points[0];
        g.first_point = &points[1];
        g.lap_length = closed ? n : 0;
        g.angle_tolerance = 0.3;
        for (size_t i = 0; i < ends.size(); ++i) {
            elchain_element& e = elements[i];
            e = elchain_element{};
            e.kind = kinds[i];
            e.end = &points[static_cast<size_t>(ends[i])];
            const int from = i == 0 ? 1 : ends[i - 1] + 1;
            for (int r = from; r <= ends[i]; ++r)
                e.length += points[static_cast<size_t>(r)].length;
            e.prev = i == 0 ? nullptr : &elements[i - 1];
            e.next = i + 1 < ends.size() ? &elements[i + 1] : nullptr;
        }
        g.first = &elements.front();
        g.last = &elements.back();
        chain_fixture::set_params(2.0, 8.0, 8.0);
        KnotWalkState& w = knot_walk_state();
        w.knot_first = &points[0];
        w.knot_second = &points[1];
        w.ve_width = 8.0;
        w.ve_depth = 2.0;
    }
    ~Contour()
    {
        element_chain_reset();
        knot_walk_state_reset();
        tracer_state_reset();
    }
    int index(const elchain_point* p) const { return static_cast<int>(p - points.data()); }
};

// The sides of a square of the given size, one record per unit, from (0, 0)
// counter-clockwise; ends[i] the last record of side i.
Points square(int size)
{
    Points p{{0, 0}};
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    int x = 0, y = 0;
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < size; ++i) {
            x += dx[side];
            y += dy[side];
            p.push_back({x, y});
        }
    return p;
}

// Records along an arc around (cx, cy) from angle t0 to t1, about one unit
// apart, rounded to whole units, the first one left out.
void add_arc(Points* p, double cx, double cy, double r, double t0, double t1)
{
    const int steps = static_cast<int>(std::ceil(std::fabs(t1 - t0) * r));
    for (int i = 1; i <= steps; ++i) {
        const double t = t0 + (t1 - t0) * i / steps;
        const std::pair<int, int> q{static_cast<int>(std::lround(cx + r * std::cos(t))),
                                    static_cast<int>(std::lround(cy + r * std::sin(t)))};
        if (q != p->back())
            p->push_back(q);
    }
}

// The place a reference stands for.
std::pair<double, double> place(const elchain_ref& r)
{
    return {r.point->x - r.distance * std::cos(r.point->angle),
            r.point->y - r.distance * std::sin(r.point->angle)};
}

constexpr double kPi = 3.14159265358979323846;

} // namespace

TEST(ElementChainOps, NearestPlaceOnARange)
{
    Contour c({{0, 0}, {10, 0}, {10, 10}, {20, 10}}, false, {3}, {ELEMENT_CURVE});
    elchain_ref key{};
    double d = -1;
    ASSERT_EQ(knot_key_on_range(&c.points[1], &c.points[3], 4.0, 3.0, &key, &d), 0);
    EXPECT_EQ(c.index(key.point), 1);  // on the first segment, 6 back from (10, 0)
    EXPECT_DOUBLE_EQ(key.distance, 6.0);
    EXPECT_DOUBLE_EQ(d, 3.0);
    ASSERT_EQ(knot_key_on_range(&c.points[1], &c.points[3], 30.0, 10.0, &key, &d), 0);
    EXPECT_EQ(c.index(key.point), 3);
    EXPECT_DOUBLE_EQ(key.distance, 0.0);
    EXPECT_DOUBLE_EQ(d, 10.0);
    EXPECT_EQ(knot_key_on_range(&c.points[3], &c.points[1], 0, 0, &key, &d), 1);
}

TEST(ElementChainOps, MergingNeighboursAndAcrossTheStart)
{
    // A square of side 4: sides end at records 4, 8, 12 and 16.
    Contour c(square(4), true, {4, 8, 12, 16},
              {ELEMENT_CURVE, ELEMENT_CURVE, ELEMENT_CURVE, ELEMENT_CURVE});
    ElementChain& g = element_chain();
    elchain_element* e = c.elements.data();
    elchain_element* result = nullptr;
    EXPECT_EQ(element_merge(&e[0], &e[2], &result), ELEMENT_NOT_NEIGHBOURS);
    EXPECT_EQ(element_merge(&e[1], &e[1], &result), ELEMENT_NOT_NEIGHBOURS);

    // Neighbours in either order: the earlier absorbs the later.
    e[2].junction_label = 13;
    ASSERT_EQ(element_merge(&e[2], &e[1], &result), 0);
    EXPECT_EQ(result, &e[1]);
    EXPECT_EQ(c.index(e[1].end), 12);
    EXPECT_DOUBLE_EQ(e[1].length, 8.0);
    EXPECT_EQ(e[1].junction_label, 13);
    EXPECT_EQ(e[1].next, &e[3]);
    EXPECT_EQ(e[3].prev, &e[1]);

    // The last absorbs the first: the lap turns by the first's 4 records.
    e[0].end_ref = elchain_ref{&c.points[4], 0.0};
    ASSERT_EQ(element_merge(&e[0], &e[3], &result), 0);
    EXPECT_EQ(result, &e[3]);
    EXPECT_EQ(g.first, &e[1]);
    EXPECT_EQ(g.last, &e[3]);
    EXPECT_EQ(e[1].prev, nullptr);
    EXPECT_EQ(c.index(e[1].end), 8);   // was 12
    EXPECT_EQ(c.index(e[3].end), 16);  // the lap end
    EXPECT_EQ(c.index(e[3].end_ref.point), 16);
    EXPECT_DOUBLE_EQ(e[3].length, 8.0);
    // Record 1 is the old record 5, the start the old record 4, and the
    // second lap repeats the first.
    EXPECT_EQ(c.points[0].x, 4);
    EXPECT_EQ(c.points[0].y, 0);
    EXPECT_EQ(c.points[1].x, 4);
    EXPECT_EQ(c.points[1].y, 1);
    EXPECT_EQ(c.points[16].x, 4);
    EXPECT_EQ(c.points[16].y, 0);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(c.points[static_cast<size_t>(16 + i)].x, c.points[static_cast<size_t>(i)].x);
        EXPECT_EQ(c.points[static_cast<size_t>(16 + i)].y, c.points[static_cast<size_t>(i)].y);
    }
    // The first element now runs up the right side and along the top.
    EXPECT_EQ(element_first_point(&e[1]), &c.points[1]);
    EXPECT_EQ(element_first_point(&e[3]), &c.points[9]);
}

TEST(ElementCheck, ClosedSingleCurveIsJoinedToItself)
{
    Points circle{{40, 0}};
    add_arc(&circle, 0, 0, 40, 0, 2 * kPi);
    const int n = static_cast<int>(circle.size()) - 1;
    Contour c(circle, true, {n}, {ELEMENT_CURVE});
    EXPECT_EQ(elcheck(), 0);
    const elchain_element& e = c.elements[0];
    EXPECT_EQ(e.junction_label, 14);
    EXPECT_EQ(e.kind, ELEMENT_CURVE);
    EXPECT_EQ(e.start_ref.point, &c.points[0]);
    EXPECT_EQ(e.start_ref.distance, 0.0);
    EXPECT_EQ(e.end_ref.point, e.end);
    EXPECT_EQ(e.end_ref.distance, 0.0);
}

TEST(ElementCheck, SmoothCurvePiecesMergeIntoOne)
{
    // A circle in four curve pieces: every junction is smooth, the pieces
    // merge into one element joined to itself.
    Points circle{{40, 0}};
    std::vector<int> ends;
    for (int q = 0; q < 4; ++q) {
        add_arc(&circle, 0, 0, 40, q * kPi / 2, (q + 1) * kPi / 2);
        ends.push_back(static_cast<int>(circle.size()) - 1);
    }
    Contour c(circle, true, ends,
              {ELEMENT_CURVE, ELEMENT_UNDECIDED, ELEMENT_CURVE, ELEMENT_CURVE});
    double total = 0.0;
    for (const elchain_element& e : c.elements)
        total += e.length;
    EXPECT_EQ(elcheck(), 0);
    const ElementChain& g = element_chain();
    ASSERT_EQ(g.first, g.last);
    EXPECT_EQ(g.first->kind, ELEMENT_CURVE);
    EXPECT_EQ(g.first->junction_label, 14);
    EXPECT_EQ(c.index(g.first->end), ends.back());
    EXPECT_NEAR(g.first->length, total, 1e-9);
    EXPECT_EQ(g.first->start_ref.point, &c.points[0]);

    // A D: a straight side up, then a half circle in three pieces back
    // down. The pieces merge; the corner before them is judged again and
    // stays one, as does the one after.
    Points d{{0, -40}};
    for (int y = -39; y <= 40; ++y)
        d.push_back({0, y});
    std::vector<int> dends{static_cast<int>(d.size()) - 1};
    for (int piece = 0; piece < 3; ++piece) {
        add_arc(&d, 0, 0, 40, kPi / 2 - piece * kPi / 3, kPi / 2 - (piece + 1) * kPi / 3);
        dends.push_back(static_cast<int>(d.size()) - 1);
    }
    Contour dc(d, true, dends, {ELEMENT_STRAIGHT, ELEMENT_CURVE, ELEMENT_CURVE, ELEMENT_CURVE});
    EXPECT_EQ(elcheck(), 0);
    const ElementChain& h = element_chain();
    ASSERT_EQ(h.first, &dc.elements[0]);
    ASSERT_EQ(h.last, &dc.elements[1]);
    EXPECT_EQ(h.first->next, h.last);
    EXPECT_EQ(h.last->kind, ELEMENT_CURVE);
    EXPECT_EQ(h.first->kind, ELEMENT_STRAIGHT);
    EXPECT_EQ(h.first->junction_label, 13);
    EXPECT_EQ(h.last->junction_label, 13);
    // The corners lie where the side meets the half circle.
    EXPECT_NEAR(h.first->junction_x, 0.0, 1.0);
    EXPECT_NEAR(h.first->junction_y, 40.0, 1.0);
    EXPECT_NEAR(h.last->junction_x, 0.0, 1.0);
    EXPECT_NEAR(h.last->junction_y, -40.0, 1.0);
}

TEST(ElementCheck, UndecidedBetweenCornersBecomeStraight)
{
    // A square of four undecided sides: every junction is a corner (the
    // first side's predecessor is the last), every side becomes straight
    // and the knots sit on the square's corners.
    Contour c(square(12), true, {12, 24, 36, 48},
              {ELEMENT_UNDECIDED, ELEMENT_UNDECIDED, ELEMENT_UNDECIDED, ELEMENT_UNDECIDED});
    EXPECT_EQ(elcheck(), 0);
    const double corners[4][2] = {{12, 0}, {12, 12}, {0, 12}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        const elchain_element& e = c.elements[static_cast<size_t>(i)];
        EXPECT_EQ(e.kind, ELEMENT_STRAIGHT) << i;
        EXPECT_EQ(e.junction_label, 13) << i;
        EXPECT_NEAR(e.junction_x, corners[i][0], 1e-9) << i;
        EXPECT_NEAR(e.junction_y, corners[i][1], 1e-9) << i;
        EXPECT_NEAR(std::fabs(e.junction_angle), kPi / 2, 1e-6) << i;
        const auto end = place(e.end_ref);
        EXPECT_NEAR(end.first, corners[i][0], 1e-9) << i;
        EXPECT_NEAR(end.second, corners[i][1], 1e-9) << i;
        const auto start = place(c.elements[static_cast<size_t>((i + 1) % 4)].start_ref);
        EXPECT_NEAR(start.first, corners[i][0], 1e-9) << i;
        EXPECT_NEAR(start.second, corners[i][1], 1e-9) << i;
    }
}

TEST(ElementCheck, StraightOrCurvedAfterASmoothJoin)
{
    // Open: a straight piece along the x axis, then an undecided piece that
    // goes straight on. Its records lie on its line: it becomes straight,
    // and the junction between two straight pieces is a corner knot at the
    // joint (the lines are parallel).
    Points line;
    for (int x = 0; x <= 40; ++x)
        line.push_back({x, 0});
    {
        Contour c(line, false, {20, 40}, {ELEMENT_STRAIGHT, ELEMENT_UNDECIDED});
        EXPECT_EQ(elcheck(), 0);
        EXPECT_EQ(c.elements[1].kind, ELEMENT_STRAIGHT);
        EXPECT_EQ(c.elements[0].junction_label, 13);
        EXPECT_NEAR(c.elements[0].junction_x, 20.0, 1e-9);
        EXPECT_NEAR(c.elements[0].junction_y, 0.0, 1e-9);
        // The open contour's end is a corner at its last record, its start
        // the start record.
        EXPECT_EQ(c.elements[1].junction_label, 13);
        EXPECT_EQ(c.elements[1].junction_x, 40.0);
        EXPECT_EQ(c.elements[0].start_ref.point, &c.points[0]);
        EXPECT_EQ(element_chain().start_x, 0.0);
    }

    // The same straight piece, then an undecided quarter circle leaving it
    // tangentially: it becomes a curve, and the knot between them is a
    // tangent point on the straight piece's line.
    Points hook;
    for (int x = 0; x <= 40; ++x)
        hook.push_back({x, 0});
    add_arc(&hook, 40, 80, 80, -kPi / 2, 0);
    const int end = static_cast<int>(hook.size()) - 1;
    Contour c(hook, false, {40, end}, {ELEMENT_STRAIGHT, ELEMENT_UNDECIDED});
    EXPECT_EQ(elcheck(), 0);
    EXPECT_EQ(c.elements[1].kind, ELEMENT_CURVE);
    EXPECT_EQ(c.elements[0].junction_label, 15);
    EXPECT_NEAR(c.elements[0].junction_x, 40.0, 1e-9);
    EXPECT_NEAR(c.elements[0].junction_y, 0.0, 1e-9);
    const auto start = place(c.elements[1].start_ref);
    EXPECT_NEAR(start.first, 40.0, 1e-9);
    EXPECT_NEAR(start.second, 0.0, 1e-9);
    EXPECT_EQ(c.elements[1].junction_label, 13);
    EXPECT_EQ(c.elements[1].junction_x, 120.0);
    EXPECT_EQ(c.elements[1].junction_y, 80.0);
}

TEST(ElementCheck, CornerKnotFallsBackToTheJoint)
{
    // Records along the x axis to the joint (20, 0), then up and to the
    // left.
    Contour c({{0, 0}, {10, 0}, {20, 0}, {10, 10}, {0, 20}}, false, {2, 4},
              {ELEMENT_STRAIGHT, ELEMENT_STRAIGHT});
    const double along[2] = {0.0, 0.0};            // y = 0, towards larger x
    const double back[2] = {100.0, -1.0};          // y = 100 - x, towards smaller x
    const double through[2] = {20.0, -1.0};        // y = 20 - x through the joint
    elchain_ref end{}, start{};
    double x = 0, y = 0, angle = 0;
    // The lines meet at 135 degrees far from the joint: the midpoint of the
    // joint's feet on both lines, (20, 0) and (60, 40).
    corner_knot_keys(&c.points[1], &c.points[2], &c.points[3], &c.points[4], 1, along, -1, back,
                     &end, &start, &x, &y, &angle);
    EXPECT_NEAR(x, 40.0, 1e-9);
    EXPECT_NEAR(y, 20.0, 1e-9);
    EXPECT_NEAR(angle, 3 * kPi / 4, 1e-9);
    // Through the joint: the intersection itself, keyed on both pieces.
    corner_knot_keys(&c.points[1], &c.points[2], &c.points[3], &c.points[4], 1, along, -1,
                     through, &end, &start, &x, &y, &angle);
    EXPECT_NEAR(x, 20.0, 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-9);
    EXPECT_EQ(end.point, &c.points[2]);
    EXPECT_NEAR(end.distance, 0.0, 1e-9);
    const auto s = place(start);
    EXPECT_NEAR(s.first, 20.0, 1e-9);
    EXPECT_NEAR(s.second, 0.0, 1e-9);
    // Parallel lines: the joint's foot.
    corner_knot_keys(&c.points[1], &c.points[2], &c.points[3], &c.points[4], 1, along, 1, along,
                     &end, &start, &x, &y, &angle);
    EXPECT_NEAR(x, 20.0, 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-9);
    EXPECT_EQ(angle, 0.0);
}

TEST(ElementCheck, SeededChainsStayWellFormed)
{
    // Random star-shaped contours, open and closed, in random pieces of
    // random kinds: the check ends, leaves a consistent list of decided
    // elements and never points outside the records.
    unsigned seed = 20261217u;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    for (int round = 0; round < 150; ++round) {
        const bool closed = round % 3 != 0;
        const int corners = 3 + next(6);
        Points pts;
        for (int k = 0; k <= corners; ++k) {
            const double t = 2 * kPi * (k % corners) / corners;
            const double r = 20 + next(60);
            const std::pair<int, int> v{static_cast<int>(std::lround(r * std::cos(t))),
                                        static_cast<int>(std::lround(r * std::sin(t)))};
            if (pts.empty()) {
                pts.push_back(v);
                continue;
            }
            // Unit steps towards the next vertex, with some wobble.
            const std::pair<int, int> from = pts.back();
            const int steps = std::max(std::abs(v.first - from.first), std::abs(v.second - from.second));
            for (int s = 1; s <= steps; ++s) {
                std::pair<int, int> q{from.first + (v.first - from.first) * s / steps,
                                      from.second + (v.second - from.second) * s / steps};
                if (s < steps && next(4) == 0)
                    q.second += next(3) - 1;
                if (q != pts.back())
                    pts.push_back(q);
            }
        }
        if (!closed)
            pts.pop_back();
        const int n = static_cast<int>(pts.size()) - 1;
        ASSERT_GT(n, 4);
        const int pieces = 1 + next(std::min(6, n / 2));
        std::vector<int> ends;
        for (int i = 1; i < pieces; ++i)
            ends.push_back(n * i / pieces);
        ends.push_back(n);
        std::vector<int16_t> kinds;
        for (int i = 0; i < pieces; ++i)
            kinds.push_back(static_cast<int16_t>(2 + next(3)));
        Contour c(pts, closed, ends, kinds);
        ASSERT_EQ(elcheck(), 0);

        const ElementChain& g = element_chain();
        const elchain_point* lo = c.points.data();
        const elchain_point* hi = lo + c.points.size();
        auto inside = [&](const elchain_point* p) { return p >= lo && p < hi; };
        int count = 0;
        const elchain_element* prev = nullptr;
        for (const elchain_element* e = g.first; e; e = e->next) {
            ASSERT_LE(++count, pieces) << round;
            EXPECT_EQ(e->prev, prev) << round;
            prev = e;
            EXPECT_TRUE(inside(e->end)) << round;
            EXPECT_TRUE(inside(e->end_ref.point)) << round;
            EXPECT_TRUE(inside(e->start_ref.point) || (e != g.first && !closed)) << round;
            EXPECT_TRUE(std::isfinite(e->junction_x) && std::isfinite(e->junction_y)) << round;
            const bool single_smooth = g.first == g.last && e->junction_label == 14;
            if (single_smooth) {
                EXPECT_TRUE(closed) << round;
            } else {
                EXPECT_TRUE(e->kind == ELEMENT_CURVE || e->kind == ELEMENT_STRAIGHT) << round;
                EXPECT_TRUE(e->junction_label == 13 || e->junction_label == 15) << round;
            }
            if (e == g.last)
                break;
        }
        EXPECT_EQ(prev, g.last) << round;
        if (closed) {
            EXPECT_EQ(g.last->end - c.points.data(), n) << round;  // the lap end
        }
    }
}
