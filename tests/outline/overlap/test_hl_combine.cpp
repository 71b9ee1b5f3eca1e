// Combination of two sets of digitised contours by the merge step.
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace tov;

namespace {

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    int n() const { return static_cast<int>(labels.size()); }
    void add(int16_t l, float px, float py) {
        labels.push_back(l);
        x.push_back(px);
        y.push_back(py);
    }
};

void add_rect(Outline &o, float x0, float y0, float x1, float y1, bool ccw = true) {
    if (ccw) {
        o.add(12, x0, y0);
        o.add(13, x1, y0);
        o.add(13, x1, y1);
        o.add(13, x0, y1);
    } else {
        o.add(12, x0, y0);
        o.add(13, x0, y1);
        o.add(13, x1, y1);
        o.add(13, x1, y0);
    }
    o.add(13, x0, y0);
}

void add_circle(Outline &o, float cx, float cy, float r, int n) {
    const double k = 2 * std::acos(-1.0) / n;
    for (int i = 0; i <= n; ++i) {
        const double a = k * (i % n);
        o.add(i == 0 ? 12 : 14, static_cast<float>(cx + r * std::cos(a)),
              static_cast<float>(cy + r * std::sin(a)));
    }
}

// Twice the signed area of each contour of a digitised outline (polygon of
// its points).
std::vector<double> contour_areas(const Outline &o) {
    std::vector<double> out;
    int i = 0;
    while (i < o.n()) {
        int j = i + 1;
        while (j < o.n() && o.labels[j] != 12) ++j;
        double a = 0;
        for (int k = i; k < j - 1; ++k) a += double(o.x[k]) * o.y[k + 1] - double(o.x[k + 1]) * o.y[k];
        out.push_back(a);
        i = j;
    }
    return out;
}

int combine(Outline a, Outline b, int mode, Outline &out) {
    static HlDriverState d;
    auto load = [](HlDriverState &st, const Outline &o) {
        std::copy(o.labels.begin(), o.labels.end(), st.labels.begin());
        std::copy(o.x.begin(), o.x.end(), st.x.begin());
        std::copy(o.y.begin(), o.y.end(), st.y.begin());
        st.n = o.n();
    };
    int st = 0;
    load(d, a);
    hl_load_slot(d, 1, st);
    if (st) return st;
    load(d, b);
    hl_load_slot(d, 2, st);
    if (st) return st;
    d.mode = mode;
    hl_merge_step(d, st);
    out.labels.assign(d.labels.begin(), d.labels.begin() + d.n);
    out.x.assign(d.x.begin(), d.x.begin() + d.n);
    out.y.assign(d.y.begin(), d.y.begin() + d.n);
    return st;
}

} // namespace

TEST(HlCombine, TwoOverlappingSquares) {
    Outline a, b, out;
    add_rect(a, 0, 0, 100, 100);
    add_rect(b, 50, 50, 150, 150);
    ASSERT_EQ(combine(a, b, 3, out), 0);
    ASSERT_EQ(out.n(), 9);
    const auto areas = contour_areas(out);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_DOUBLE_EQ(std::fabs(areas[0]), 35000.0);
    int corners13 = 0;
    for (int i = 0; i < out.n(); ++i) {
        EXPECT_EQ(out.x[i], std::round(out.x[i]));
        if ((out.x[i] == 100 && out.y[i] == 50) || (out.x[i] == 50 && out.y[i] == 100)) {
            EXPECT_TRUE(out.labels[i] == 13 || out.labels[i] == 12);
            ++corners13;
        }
    }
    EXPECT_EQ(out.labels[0], 12);
    EXPECT_EQ(out.x[8], out.x[0]);
    EXPECT_EQ(out.y[8], out.y[0]);
    EXPECT_GE(corners13, 2);
}

TEST(HlCombine, Modes) {
    Outline a, b, out;
    add_rect(a, 0, 0, 100, 100);
    add_rect(b, 50, 50, 150, 150);
    const double want[4] = {2500, 7500, 7500, 17500};
    for (int mode = 0; mode < 4; ++mode) {
        ASSERT_EQ(combine(a, b, mode, out), 0) << mode;
        double total = 0;
        for (double ar : contour_areas(out)) total += ar;
        EXPECT_DOUBLE_EQ(total / 2, want[mode]) << mode;
    }
}

TEST(HlCombine, SharedEdgeIdenticalAndDisjoint) {
    Outline a, b, out;
    add_rect(a, 0, 0, 100, 50);
    add_rect(b, 0, 50, 100, 100);
    ASSERT_EQ(combine(a, b, 3, out), 0);
    auto areas = contour_areas(out);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_DOUBLE_EQ(areas[0], 20000.0);
    EXPECT_EQ(out.n(), 5);

    a = Outline{};
    b = Outline{};
    add_rect(a, 0, 0, 100, 100);
    add_rect(b, 0, 0, 100, 100);
    ASSERT_EQ(combine(a, b, 3, out), 0);
    areas = contour_areas(out);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_DOUBLE_EQ(areas[0], 20000.0);

    a = Outline{};
    b = Outline{};
    add_rect(a, 0, 0, 100, 100);
    add_rect(b, 110, 0, 200, 100);
    ASSERT_EQ(combine(a, b, 3, out), 0);
    EXPECT_EQ(contour_areas(out).size(), 2u);
}

TEST(HlCombine, CirclesOfCurvePoints) {
    Outline a, b, out;
    add_circle(a, 0, 0, 1000, 64);
    add_circle(b, 1200, 0, 1000, 64);
    ASSERT_EQ(combine(a, b, 3, out), 0);
    const auto areas = contour_areas(out);
    ASSERT_EQ(areas.size(), 1u);
    const double pi = std::acos(-1.0), r = 1000, d = 1200;
    const double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
    const double want = 2 * pi * r * r - lens;
    EXPECT_NEAR(areas[0] / 2, want, want * 0.003);
    int near_crossings = 0;
    for (int i = 0; i < out.n(); ++i) {
        if (std::hypot(out.x[i] - 600, std::fabs(out.y[i]) - 800) <= 1.0) {
            EXPECT_EQ(out.labels[i] == 13 || out.labels[i] == 12, true);
            ++near_crossings;
        }
    }
    EXPECT_GE(near_crossings, 2);
}

TEST(HlLoader, CurveRunsBecomeBiarcs) {
    HlContourSet s;
    Outline c;
    add_circle(c, 0, 0, 1000, 16);
    c.x.back() += 0.3f; // the closing point a little off the start
    int st = -1;
    hl_build_polygon(s, c.n(), c.labels.data(), c.x.data(), c.y.data(), st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(s.contour_count, 1);
    ASSERT_EQ(s.point_count, 32);
    EXPECT_EQ(c.x.back(), c.x.front());
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(s.kind[i], 1);
        EXPECT_EQ(s.label[i], i % 2 ? 0 : 14);
        EXPECT_NEAR(std::hypot(s.cx[i], s.cy[i]), 0.0, 5.0);
        EXPECT_NEAR(s.r[i], 1000.f, 10.f);
        EXPECT_NEAR(std::hypot(s.x[i], s.y[i]), 1000.0, 2.0);
    }

    // Lines stay lines; a closing point is never stored.
    s.reset();
    Outline sq;
    add_rect(sq, 0, 0, 10, 10);
    hl_build_polygon(s, sq.n(), sq.labels.data(), sq.x.data(), sq.y.data(), st);
    ASSERT_EQ(s.point_count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.kind[i], 0);
    EXPECT_EQ(s.label[0], 13);

    // A nearly straight run stays straight; so does an S-shaped piece.
    s.reset();
    Outline flat;
    flat.add(12, 0, 0);
    flat.add(14, 500, 0.5f);
    flat.add(13, 1000, 0);
    flat.add(13, 1000, 100);
    flat.add(13, 0, 0);
    hl_build_polygon(s, flat.n(), flat.labels.data(), flat.x.data(), flat.y.data(), st);
    for (int i = 0; i < s.point_count; ++i) EXPECT_EQ(s.kind[i], 0) << i;

    // Capacity: more than 500 contours.
    s.reset();
    Outline many;
    for (int k = 0; k < 501; ++k) add_rect(many, k * 20.f, 0, k * 20.f + 10, 10);
    hl_build_polygon(s, many.n(), many.labels.data(), many.x.data(), many.y.data(), st);
    EXPECT_EQ(st, 1);
}

// The load keeps the contours it loaded lately and appends a contour it
// meets again from them: a second load must give what a first one gives,
// the closing point set again, and no more than the set has room for.
TEST(HlCombine, ContourLoadedAgainGivesWhatItsFirstLoadGave) {
    Outline c;
    add_circle(c, 0, 0, 1000, 16);
    c.x.back() += 0.3f;
    auto load = [](Outline o, HlContourSet &s, int &st) {
        hl_build_polygon(s, o.n(), o.labels.data(), o.x.data(), o.y.data(), st);
        return o;
    };
    HlContourSet first, again;
    int st = -1;
    load(c, first, st);
    ASSERT_EQ(st, 0);
    const Outline second = load(c, again, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(second.x.back(), second.x.front());
    ASSERT_EQ(again.point_count, first.point_count);
    ASSERT_EQ(again.contour_count, 1);
    for (int i = 0; i < first.point_count; ++i) {
        EXPECT_EQ(again.x[i], first.x[i]);
        EXPECT_EQ(again.cx[i], first.cx[i]);
        EXPECT_EQ(again.r[i], first.r[i]);
        EXPECT_EQ(again.kind[i], first.kind[i]);
        EXPECT_EQ(again.label[i], first.label[i]);
    }
    // A point moved by one step of the float is a contour of its own.
    Outline moved = c;
    moved.x[3] = std::nextafter(moved.x[3], 1e9f);
    HlContourSet other;
    load(moved, other, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(other.x[6], moved.x[3]);
    EXPECT_NE(other.x[6], first.x[6]);
    // Left open (closing 0), the last contour is appended but not counted,
    // even when a closed load of it was kept.
    Outline open = c;
    HlContourSet open_set;
    hl_build_polygon(open_set, open.n(), open.labels.data(), open.x.data(), open.y.data(), st, 0);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(open_set.contour_count, 0);
    EXPECT_EQ(open_set.point_count, first.point_count);
    // Without room for its points the contour is refused, as on a first load.
    HlContourSet full;
    full.point_count = HlContourSet::kMaxPoints - 5;
    load(c, full, st);
    EXPECT_EQ(st, 1);
}

TEST(HlCombine, TangentPointWithoutItsCurveBecomesACorner) {
    Outline a, b, out;
    // A D shape: straight sides, tangent points at (100,0) and (100,100) and
    // a curve bulging to x = 150; the bar cuts the whole curve away.
    a.add(12, 0, 0);
    a.add(15, 100, 0);
    const double pi = std::acos(-1.0);
    for (int k = 1; k < 8; ++k) {
        const double t = -pi / 2 + pi * k / 8;
        a.add(14, static_cast<float>(100 + 50 * std::cos(t)), static_cast<float>(50 + 50 * std::sin(t)));
    }
    a.add(15, 100, 100);
    a.add(13, 0, 100);
    a.add(13, 0, 0);
    add_rect(b, 101, -10, 200, 110);
    ASSERT_EQ(combine(a, b, 1, out), 0);
    for (int i = 0; i < out.n(); ++i) EXPECT_NE(out.labels[i], 14) << i;
    for (int i = 0; i < out.n(); ++i) EXPECT_NE(out.labels[i], 15) << i;
    double total = 0;
    for (double ar : contour_areas(out)) total += ar;
    EXPECT_NEAR(total / 2, 10100.0, 60.0);
}

// Placement of the two slots and the extent record of the result. Both slots
// hold the square (0,0)-(100,100) with an advance from 0 to 120.
TEST(HlCombine, SlotPlacementAndResultExtent) {
    struct Case {
        int mode, shift_mode, pass;
        float overlap;
        int contours;
        double area;
        float frame[4]; // xmin, xmax, origin, end
        float offset;
    };
    const Case cases[] = {
        // After slot 1: two squares side by side, the advance of both.
        {3, 1, 1, 0.f, 2, 20000, {0, 100, 0, 240}, 120},
        // Moved left by the overlap: one contour; pass 2 measures the result.
        {3, 0, 2, 30.f, 1, 13000, {-30, 100, -30, 120}, 90},
        // Set 2 minus set 1: set 1 moves right instead; slot 2's extent.
        {2, 0, 1, 30.f, 1, 3000, {0, 100, 0, 120}, 90},
        // An empty intersection: no points, xmin = xmax = 0.
        {0, 1, 1, 0.f, 0, 0, {0, 0, 0, 120}, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.shift_mode);
        auto d = std::make_unique<HlDriverState>();
        Outline sq;
        add_rect(sq, 0, 0, 100, 100);
        const float frame[6] = {0, 100, 0, 120, 0, 0};
        int st = 0;
        for (int slot = 1; slot <= 2; ++slot) {
            std::copy(sq.labels.begin(), sq.labels.end(), d->labels.begin());
            std::copy(sq.x.begin(), sq.x.end(), d->x.begin());
            std::copy(sq.y.begin(), sq.y.end(), d->y.begin());
            d->n = sq.n();
            std::copy(frame, frame + 6, d->frame);
            hl_load_slot(*d, slot, st);
            ASSERT_EQ(st, 0);
        }
        d->mode = c.mode;
        d->shift_mode = c.shift_mode;
        d->overlap = c.overlap;
        d->pass = c.pass;
        hl_merge_step(*d, st);
        ASSERT_EQ(st, 0);
        Outline out;
        out.labels.assign(d->labels.begin(), d->labels.begin() + d->n);
        out.x.assign(d->x.begin(), d->x.begin() + d->n);
        out.y.assign(d->y.begin(), d->y.begin() + d->n);
        const auto areas = contour_areas(out);
        EXPECT_EQ(static_cast<int>(areas.size()), c.contours);
        double total = 0;
        for (double ar : areas) total += ar;
        EXPECT_DOUBLE_EQ(total / 2, c.area);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(d->frame[k], c.frame[k]) << k;
        EXPECT_EQ(d->offset, c.offset);
    }
}

// A part merged in a later pass shares an edge (run the other way) with a
// part of the first pass, whose coordinates the first merge rounded to whole
// units: the edge must still be shared, and the union is one contour.
TEST(HlCombine, EdgeSharedWithAnEarlierPassStaysShared) {
    Outline o;
    add_rect(o, 0, 0, 100, 100.4f);      // pass 1
    // A triangle crossing it (pass 2) whose box holds the next rectangle's.
    o.add(12, 50, 50);
    o.add(13, 150, 50);
    o.add(13, 150, 250);
    o.add(13, 50, 50);
    add_rect(o, 0, 100.4f, 60, 200);     // on the first one's top: pass 3
    std::vector<int16_t> labels(10000);
    std::vector<float> x(10000), y(10000), scratch(1000);
    std::copy(o.labels.begin(), o.labels.end(), labels.begin());
    std::copy(o.x.begin(), o.x.end(), x.begin());
    std::copy(o.y.begin(), o.y.end(), y.begin());
    float header[17] = {};
    header[7] = static_cast<float>(o.n());
    int step = 1, substep = 1, mode = 3, status = -1;
    hl_driver(&step, &substep, &mode, labels.data(), x.data(), y.data(), scratch.data(),
              scratch.data(), scratch.data(), header, &status);
    ASSERT_EQ(status, 0);
    Outline out;
    const int n = static_cast<int>(header[7]);
    out.labels.assign(labels.begin(), labels.begin() + n);
    out.x.assign(x.begin(), x.begin() + n);
    out.y.assign(y.begin(), y.begin() + n);
    const auto areas = contour_areas(out);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0] / 2, 24125, 50);
}

// A contour of a few curve points far apart holds far more than the polygon
// of its points (its arcs bow off their chords by a fifth of its area and
// more): a small counter inside it comes out, and a small square inside it
// goes in, leaving the contour as its arcs read it, not a failed combination.
TEST(HlCombine, FewCurvePointsBowingFarOffTheirChords) {
    const double pi = std::acos(-1.0), r = 1000;
    for (const int points : {5, 6, 8}) {
        for (const int mode : {1, 3}) {
            SCOPED_TRACE(std::to_string(points) + " points, mode " + std::to_string(mode));
            Outline a, b, out;
            add_circle(a, 0, 0, r, points);
            add_rect(b, -100, -100, 100, 100, mode == 3);
            ASSERT_EQ(combine(a, b, mode, out), 0);
            const auto areas = contour_areas(out);
            ASSERT_EQ(areas.size(), mode == 1 ? 2u : 1u);
            // The polygon of the circle's points, and the square within it.
            const double chords = points * r * r * std::sin(2 * pi / points) / 2;
            EXPECT_NEAR(areas[0] / 2, chords, 0.01 * chords);
            if (mode == 1) {
                EXPECT_DOUBLE_EQ(areas[1] / 2, -40000.0);
            }
        }
    }
}
