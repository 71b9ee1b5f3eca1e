// The check of a union against the region its input means, and the merge
// driver's refusal of a union that fails it.
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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
    // A closed polygon; points in the order given.
    Outline &polygon(const std::vector<std::pair<float, float>> &pts) {
        for (size_t i = 0; i < pts.size(); ++i) add(i == 0 ? 12 : 13, pts[i].first, pts[i].second);
        add(13, pts[0].first, pts[0].second);
        return *this;
    }
    Outline &rect(float x0, float y0, float x1, float y1) {
        return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    Outline &rect_cw(float x0, float y0, float x1, float y1) {
        return polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
    }
    // A circle of curve points.
    Outline &circle(float cx, float cy, float r, int n) {
        const double k = 2 * std::acos(-1.0) / n;
        for (int i = 0; i <= n; ++i) {
            const double a = k * (i % n);
            add(i == 0 ? 12 : 14, static_cast<float>(cx + r * std::cos(a)),
                static_cast<float>(cy + r * std::sin(a)));
        }
        return *this;
    }
};

// The check read from the points; where the result passes the overlap
// judgement, the check on the result that judgement loaded (as the merge
// hands it over) must give the same answer.
bool covers(const Outline &in, const Outline &out, double tolerance = 50.0) {
    const bool by_points =
        tov::union_covers_input(in.n(), in.labels.data(), in.x.data(), in.y.data(), out.n(),
                                out.labels.data(), out.x.data(), out.y.data(), tolerance);
    static tov::HlContourSet loaded;
    if (!tov::result_contours_overlap(loaded, out.n(), out.labels.data(), out.x.data(),
                                      out.y.data())) {
        EXPECT_EQ(tov::union_covers_input(loaded, in.n(), in.labels.data(), in.x.data(),
                                          in.y.data(), tolerance),
                  by_points)
            << "the loaded result is checked otherwise than its points";
    }
    return by_points;
}


// The recorded cases of a fixture file: name and outline.
std::vector<std::pair<std::string, Outline>> recorded(const char *file) {
    std::vector<std::pair<std::string, Outline>> cases;
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + file);
    std::string word, name, rest;
    int n = 0;
    while (in >> word >> name >> rest >> n) {
        std::getline(in, rest);
        Outline o;
        for (int i = 0; i < n; ++i) {
            int lab;
            float px, py;
            in >> lab >> px >> py;
            o.add(static_cast<int16_t>(lab), px, py);
        }
        cases.emplace_back(name, o);
    }
    return cases;
}

// Runs the merge driver's union on a copy of o.
int run(const Outline &o, Outline &out) {
    out = o;
    out.labels.resize(10000);
    out.x.resize(10000);
    out.y.resize(10000);
    std::vector<float> s1(1000), s2(1000), s3(1000);
    float header[17] = {};
    header[7] = static_cast<float>(o.n());
    int step = 1, substep = 1, mode = 3, status = -1;
    hl_driver(&step, &substep, &mode, out.labels.data(), out.x.data(), out.y.data(), s1.data(),
              s2.data(), s3.data(), header, &status);
    const auto n = static_cast<size_t>(header[7]);
    out.labels.resize(n);
    out.x.resize(n);
    out.y.resize(n);
    return status;
}

// Whether some contour of o, read as the polygon through its points, crosses
// or touches itself.
bool crosses_itself(const Outline &o) {
    auto orient = [](double ax, double ay, double bx, double by, double cx, double cy) {
        const double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        return (v > 0) - (v < 0);
    };
    for (int i = 0; i < o.n();) {
        int j = i + 1;
        while (j < o.n() && o.labels[j] != 12) ++j;
        const int sides = j - 1 - i; // the last point repeats the first
        for (int a = 0; a < sides; ++a)
            for (int b = a + 2; b < sides; ++b) {
                if (a == 0 && b == sides - 1) continue;
                const int p = i + a, q = i + b;
                const double ax = o.x[p], ay = o.y[p], bx = o.x[p + 1], by = o.y[p + 1];
                const double cx = o.x[q], cy = o.y[q], dx = o.x[q + 1], dy = o.y[q + 1];
                const int o1 = orient(ax, ay, bx, by, cx, cy), o2 = orient(ax, ay, bx, by, dx, dy);
                const int o3 = orient(cx, cy, dx, dy, ax, ay), o4 = orient(cx, cy, dx, dy, bx, by);
                if (o1 * o2 <= 0 && o3 * o4 <= 0 &&
                    std::max(ax, bx) >= std::min(cx, dx) && std::max(cx, dx) >= std::min(ax, bx) &&
                    std::max(ay, by) >= std::min(cy, dy) && std::max(cy, dy) >= std::min(ay, by))
                    return true;
            }
        i = j;
    }
    return false;
}

} // namespace

// Inputs and candidate unions: the right union passes whatever the turn of
// the input's contours and however its curves are written; a union that lost
// a stroke tip, gained a piece, kept an inner edge, opened a gap, filled a
// hole or lost a contour fails; a sliver or a slit thinner than the rounding
// may go or stay.
TEST(HlUnionCheck, AcceptsTheUnionAndRejectsLostOrGainedGround) {
    // A stem and a bar across it (a cross), and their union.
    Outline cross;
    cross.rect(0, 0, 800, 4000).rect(-1600, 1600, 2400, 2400);
    Outline cross_union;
    cross_union.polygon({{0, 0}, {800, 0}, {800, 1600}, {2400, 1600}, {2400, 2400}, {800, 2400},
                         {800, 4000}, {0, 4000}, {0, 2400}, {-1600, 2400}, {-1600, 1600},
                         {0, 1600}});
    Outline cross_turned; // the bar turning the other way
    cross_turned.rect(0, 0, 800, 4000).rect_cw(-1600, 1600, 2400, 2400);
    // The union without the bar's right arm beyond 1200 (a lost stroke tip).
    Outline tip_lost;
    tip_lost.polygon({{0, 0}, {800, 0}, {800, 1600}, {1200, 1600}, {1200, 2400}, {800, 2400},
                      {800, 4000}, {0, 4000}, {0, 2400}, {-1600, 2400}, {-1600, 1600},
                      {0, 1600}});
    // The union with a slit 2.5 units wide in its stem, and with a gap of 20.
    Outline slit = cross_union, gap = cross_union;
    slit.rect_cw(399, 200, 401.5f, 1400);
    gap.rect_cw(390, 200, 410, 1400);
    Outline piece_gained = cross_union;
    piece_gained.rect(3000, 0, 3300, 300);
    // A square with a square hole, and the hole filled.
    Outline frame;
    frame.rect(0, 0, 1000, 1000).rect_cw(300, 300, 700, 700);
    Outline filled;
    filled.rect(0, 0, 1000, 1000);
    // A stroke with a spike a unit wide and 300 long at its end.
    Outline slivered;
    slivered.rect(0, 0, 1000, 200).polygon({{990, 100}, {1300, 100.5f}, {990, 101}});
    Outline stroke;
    stroke.rect(0, 0, 1000, 200);
    // Two circles of curve points and the same union written back through
    // fewer, rounded points.
    Outline circles, one_circle, nothing;
    circles.circle(0, 0, 1000, 32).circle(1500, 0, 1000, 32);
    one_circle.circle(0, 0, 1000, 32);

    struct Case {
        const char *name;
        const Outline &in, &out;
        bool want;
    } cases[] = {
        {"union", cross, cross_union, true},
        {"union of contours turning both ways", cross_turned, cross_union, true},
        {"stroke tip lost", cross, tip_lost, false},
        {"piece gained", cross, piece_gained, false},
        {"inner edges kept", cross, cross, false},
        {"slit", cross, slit, true},
        {"gap", cross, gap, false},
        {"hole kept", frame, frame, true},
        {"hole filled", frame, filled, false},
        {"sliver dropped", slivered, stroke, true},
        {"contour lost", circles, one_circle, false},
        {"nothing left", cross, nothing, false},
    };
    for (const Case &c : cases) EXPECT_EQ(covers(c.in, c.out), c.want) << c.name;
}

// Long edges whose part on the region's boundary starts and stops at other
// contours crossing them (a bar with teeth across it), and edges that two
// contours share (halves laid edge to edge, a contour given twice): the
// right union passes; a tooth's tip lost, a dent in the bar between two
// teeth or a half lost fails.
TEST(HlUnionCheck, EdgesPartlyOnTheBoundaryAndSharedEdges) {
    // A bar 4000 long with four teeth 200 wide across it, 600 beyond either
    // side; the union drawn round from the bar's lower left corner. dent
    // sinks the bar's top between the second and third tooth; tip shortens
    // the third tooth above the bar.
    auto comb_union = [](float dent, float tip) {
        std::vector<std::pair<float, float>> pts;
        const float teeth[] = {400, 1200, 2000, 2800};
        pts.push_back({0, 0});
        for (float t : teeth) pts.insert(pts.end(), {{t, 0}, {t, -600}, {t + 200, -600}, {t + 200, 0}});
        pts.insert(pts.end(), {{4000, 0}, {4000, 400}});
        for (int k = 3; k >= 0; --k) {
            const float t = teeth[k], top = k == 2 ? 1000 - tip : 1000;
            pts.insert(pts.end(), {{t + 200, 400}, {t + 200, top}, {t, top}, {t, 400}});
            if (k == 2 && dent > 0)
                pts.insert(pts.end(), {{1900, 400}, {1900, 400 - dent}, {1500, 400 - dent}, {1500, 400}});
        }
        pts.push_back({0, 400});
        Outline o;
        o.polygon(pts);
        return o;
    };
    Outline comb;
    comb.rect(0, 0, 4000, 400);
    for (float t : {400.f, 1200.f, 2000.f, 2800.f}) comb.rect(t, -600, t + 200, 1000);
    const Outline comb_right = comb_union(0, 0), comb_dented = comb_union(60, 0),
                  comb_tip_lost = comb_union(0, 300);
    Outline halves, halves_turned, lower, whole, twice, nothing;
    halves.rect(0, 0, 1000, 500).rect(0, 500, 1000, 1000);
    lower.rect(0, 0, 1000, 500);
    halves_turned.rect(0, 0, 1000, 500).rect_cw(0, 500, 1000, 1000);
    whole.rect(0, 0, 1000, 1000);
    twice.rect(0, 0, 1000, 1000).rect(0, 0, 1000, 1000);

    struct Case {
        const char *name;
        const Outline &in, &out;
        bool want;
    } cases[] = {
        {"comb united", comb, comb_right, true},
        {"comb with a dent between teeth", comb, comb_dented, false},
        {"comb with a tooth's tip lost", comb, comb_tip_lost, false},
        {"comb's inner edges kept", comb, comb, false},
        {"halves united", halves, whole, true},
        {"halves turning both ways united", halves_turned, whole, true},
        {"upper half lost", halves, lower, false},
        {"contour given twice, once", twice, whole, true},
        {"contour given twice, nothing", twice, nothing, false},
    };
    for (const Case &c : cases) EXPECT_EQ(covers(c.in, c.out, 20.0), c.want) << c.name;
}

// Two circles of curve points overlapping by different amounts, and their
// union written as two arcs of curve points meeting in corners: each arc
// of the input is on the boundary up to the other circle and not beyond.
// The union passes; the circles kept as they came (the arcs within the
// other circle kept) and one circle alone fail.
TEST(HlUnionCheck, OverlappingCurvedContours) {
    const double pi = std::acos(-1.0), r = 1000;
    for (const double d : {1500.0, 1210.0, 905.0, 333.0}) {
        SCOPED_TRACE(d);
        Outline circles, one, both;
        circles.circle(0, 0, r, 48).circle(static_cast<float>(d), 0, r, 48);
        one.circle(0, 0, r, 48);
        // The corners at angle a0 on the first circle, pi - a0 on the second.
        const double a0 = std::acos(d / 2 / r);
        const int n = 40;
        auto arc = [&](double cx, double from) {
            for (int k = 1; k < n; ++k) {
                const double a = from + (2 * pi - 2 * a0) * k / n;
                both.add(14, static_cast<float>(cx + r * std::cos(a)), static_cast<float>(r * std::sin(a)));
            }
        };
        const auto h = static_cast<float>(r * std::sin(a0)), mid = static_cast<float>(d / 2);
        both.add(12, mid, h);
        arc(0, a0);
        both.add(13, mid, -h);
        arc(d, pi + a0);
        both.add(13, mid, h);
        EXPECT_TRUE(covers(circles, both, 20.0));
        EXPECT_FALSE(covers(circles, circles, 20.0));
        EXPECT_FALSE(covers(circles, one, 20.0));
    }
}

// The tolerance: a boundary 30 units off passes at 50 and fails at 10.
TEST(HlUnionCheck, Tolerance) {
    Outline in, out;
    in.rect(0, 0, 1000, 1000);
    out.rect(0, 0, 1030, 1000);
    EXPECT_TRUE(covers(in, out, 50.0));
    EXPECT_FALSE(covers(in, out, 10.0));
}

// A short dent into the union or bump out of it along a long straight side
// (first, in the middle, in the last stretch of the side; as narrow as the
// samples' spacing and wide): one deeper than the tolerance and half the
// spacing of the samples (twice the tolerance apart) fails wherever it lies,
// a shallow one passes. The check skips runs of samples near one piece of
// the other outline.
TEST(HlUnionCheck, ShortDepartureAnywhereAlongASide) {
    Outline bar;
    bar.rect(0, 0, 1000, 200);
    auto departed = [](float from, float width, float depth) {
        Outline o;
        o.polygon({{0, 0}, {from, 0}, {from, depth}, {from + width, depth}, {from + width, 0},
                   {1000, 0}, {1000, 200}, {0, 200}});
        return o;
    };
    struct Case {
        float from, width, depth;
        bool want;
    } cases[] = {
        {4, 12, 14, false},  {500, 12, 14, false},  {970, 12, 14, false},
        {4, 12, -14, false}, {500, 12, -14, false}, {970, 12, -14, false},
        {300, 10, 14, false}, {300, 400, 8, false},  {300, 400, -8, false},
        {4, 12, 4, true},    {985, 12, -4, true},   {300, 400, 4, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(covers(bar, departed(c.from, c.width, c.depth), 5.0), c.want)
            << "from " << c.from << " width " << c.width << " depth " << c.depth;
}

// A sliver thinner than the rounding, between two squares that hold its
// ends, may go unless a square the union keeps lies within the rounding
// beside a stretch of its long sides: the probes a rounding's width to
// either side of a side meet that square only along that stretch, wherever
// it lies along the side (above and below the sliver, near either end, in
// the middle).
TEST(HlUnionCheck, SliverBesideAKeptContour) {
    struct Case {
        float x0, y0; // the kept square's lower left corner
        bool want;
    } cases[] = {
        {20, 3, false}, {20, -22, false}, {6, 3, false}, {74, -22, false},
        {20, 5, true},  {20, -24, true},
    };
    for (const Case &c : cases) {
        Outline in, out;
        in.rect(0, 0, 100, 1);
        for (Outline *o : {&in, &out})
            o->rect(-5, -5, 5, 6).rect(95, -5, 105, 6).rect(c.x0, c.y0, c.x0 + 20, c.y0 + 20);
        EXPECT_EQ(covers(in, out, 0.5), c.want) << "square at " << c.x0 << ", " << c.y0;
    }
}

// A long sliver that the union drops, between two squares that hold its
// ends: its samples lie away from the union for thousands of units, and the
// check still finds a square the union keeps within the rounding beside its
// far end, wherever along that end it lies; one farther off passes.
TEST(HlUnionCheck, LongSliverBesideAKeptContourNearItsFarEnd) {
    struct Case {
        float x0, y0; // the kept square's lower left corner
        bool want;
    } cases[] = {
        {5000, 3, false}, {5000, -22, false}, {5970, 3, false}, {5000, 5, true}, {5000, -24, true},
    };
    for (const Case &c : cases) {
        Outline in, out;
        in.rect(0, 0, 6000, 1);
        for (Outline *o : {&in, &out})
            o->rect(-5, -5, 5, 6).rect(5995, -5, 6005, 6).rect(c.x0, c.y0, c.x0 + 20, c.y0 + 20);
        EXPECT_EQ(covers(in, out, 0.5), c.want) << "square at " << c.x0 << ", " << c.y0;
    }
}

// A slit thinner than the rounding between a square and a bar thinner still
// beside it (the tip of a stroke beside a slit), which the union fills: the
// probe across the slit from the square's side lies beyond the bar too, a
// nearer one within the bar, and the union covers the input. Across a slit
// wider than the rounding the union does not.
TEST(HlUnionCheck, SlitBesideAThinBarMayBeFilled) {
    struct Case {
        float slit;
        bool want;
    } cases[] = {{0.3f, true}, {3.5f, false}};
    for (const Case &c : cases) {
        Outline in, out;
        in.rect(0, 0, 100, 100).rect(100 + c.slit, 0, 100.8f + c.slit, 100);
        out.rect(0, 0, std::round(100.8f + c.slit), 100);
        EXPECT_EQ(covers(in, out, 0.9), c.want) << "slit " << c.slit;
    }
}

// The other way round: a slit a tenth of a unit wide between a square and a
// bar 2.8 units wide (a flat cap's flap beside a stroke end), which the union
// fills. The bar's side along the slit lies farther from the union's outline
// than the tolerance, and the probe across the bar from it lies beyond the
// bar: the union covers the input where it holds the bar, not where it
// drops the bar or reaches past it. A slit of a unit, which whole units can
// keep, is not filled so.
TEST(HlUnionCheck, ThinBarBesideAHairSlitMayBeFilled) {
    struct Case {
        float slit, right; // of the union
        bool want;
    } cases[] = {{0.1f, 103, true}, {0.1f, 100, false}, {0.1f, 106, false}, {1.0f, 104, false}};
    for (const Case &c : cases) {
        Outline in, out;
        in.rect(0, 0, 100, 100).rect(100 + c.slit, 0, 102.8f + c.slit, 100);
        out.rect(0, 0, c.right, 100);
        EXPECT_EQ(covers(in, out, 2.5), c.want) << "slit " << c.slit << " union to " << c.right;
    }
}

// A counter that ends in a wedge thinner than the probes beside the input's
// sides (a few hundredths of a unit over its last units), kept by a union
// whose points the rounding moved a few thousandths into the counter: the
// union's sides there lie along the counter's, and it covers the input. A
// union whose counter lies 4 units off does not.
TEST(HlUnionCheck, CounterEndingInAWedgeThinnerThanTheProbes) {
    struct Case {
        float dy; // of the union's counter
        bool want;
    } cases[] = {{0.003f, true}, {4.0f, false}};
    for (const Case &c : cases) {
        Outline in, out;
        in.rect(0, 0, 100, 100).polygon({{10, 49.997f}, {90, 51}, {90, 49.997f}});
        out.rect(0, 0, 100, 100)
            .polygon({{10, 49.997f + c.dy}, {90, 51 + c.dy}, {90, 49.997f + c.dy}});
        EXPECT_EQ(covers(in, out, 0.5), c.want) << "counter moved by " << c.dy;
    }
}

// The same question asked again, as the merge may: with the same input, union
// and tolerance the answer stands; another tolerance, another union or a
// contour of the input read as a counter taken out asks anew.
TEST(HlUnionCheck, OneQuestionAskedAgain) {
    auto by_points = [](const Outline &in, const Outline &out, double tolerance) {
        return tov::union_covers_input(in.n(), in.labels.data(), in.x.data(), in.y.data(),
                                       out.n(), out.labels.data(), out.x.data(), out.y.data(),
                                       tolerance);
    };
    Outline in, wide, two, kept;
    in.rect(0, 0, 1000, 1000);
    wide.rect(0, 0, 1030, 1000);
    for (const double tolerance : {50.0, 50.0, 10.0, 10.0, 50.0})
        EXPECT_EQ(by_points(in, wide, tolerance), tolerance > 30.0) << tolerance;
    EXPECT_TRUE(by_points(in, in, 10.0));
    EXPECT_FALSE(by_points(in, wide, 10.0));
    two.rect(0, 0, 100, 100).rect(200, 0, 240, 40);
    kept.rect(0, 0, 100, 100);
    tov::HlCounterPoints counter;
    counter.x.assign(two.x.begin() + 5, two.x.end());
    counter.y.assign(two.y.begin() + 5, two.y.end());
    counter.ends.push_back(counter.x.size());
    EXPECT_FALSE(by_points(two, kept, 5.0));
    {
        const tov::HlCheckTakenOut taken(&counter);
        EXPECT_TRUE(by_points(two, kept, 5.0));
        EXPECT_TRUE(by_points(two, kept, 5.0));
    }
    EXPECT_FALSE(by_points(two, kept, 5.0));
}

// Unions of one input checked in turn, with a contour of it read as a
// counter taken out and then not, and another input read in between: each
// check reads the input's region as it stands.
TEST(HlUnionCheck, OneInputCheckedInTurn) {
    Outline in, both, kept, other;
    in.rect(0, 0, 100, 100).rect(200, 0, 240, 40);
    both = in;
    kept.rect(0, 0, 100, 100);
    other.rect(0, 0, 10, 10);
    tov::HlCounterPoints counter;
    counter.x.assign(in.x.begin() + 5, in.x.end());
    counter.y.assign(in.y.begin() + 5, in.y.end());
    counter.ends.push_back(counter.x.size());
    EXPECT_TRUE(covers(in, both));
    EXPECT_FALSE(covers(in, kept));
    {
        const tov::HlCheckTakenOut taken(&counter);
        EXPECT_TRUE(covers(in, kept));
        EXPECT_FALSE(covers(in, both));
    }
    EXPECT_FALSE(covers(in, kept));
    const double px = 220, py = 20;
    char inside = 0;
    ASSERT_TRUE(tov::input_region_at(other.n(), other.labels.data(), other.x.data(),
                                     other.y.data(), 1, &px, &py, &inside));
    EXPECT_EQ(inside, 0);
    EXPECT_TRUE(covers(in, both));
    EXPECT_FALSE(covers(other, kept));
    EXPECT_FALSE(covers(in, kept));
}

// A counter that heads a chain of its own (listed after a stroke beside its
// holder) is ink to the grouping, and a hole only where it is
// read as a counter taken out. Taken out of the outline with curve points
// added along its sides, or run the other way from its start, it is the
// same counter, but where the counter is read only point for point; a
// contour whose points differ by a unit is not.
TEST(HlUnionCheck, CounterTakenOutOfAMarkedOrReversedOutline) {
    Outline in, filled;
    in.rect(0, 0, 1000, 1000).rect(1100, 0, 1200, 100);
    filled = in;
    in.rect_cw(300, 300, 700, 700);
    using Points = std::vector<std::pair<float, float>>;
    const Points same = {{300, 300}, {300, 700}, {700, 700}, {700, 300}, {300, 300}};
    const Points marked = {{300, 300}, {300, 500}, {300, 700}, {500, 700}, {700, 700},
                           {700, 500}, {700, 300}, {500, 300}, {300, 300}};
    const Points reversed = {{300, 300}, {700, 300}, {700, 700}, {300, 700}, {300, 300}};
    const Points reversed_marked = {{300, 300}, {500, 300}, {700, 300}, {700, 500}, {700, 700},
                                    {500, 700}, {300, 700}, {300, 500}, {300, 300}};
    const Points other = {{300, 300}, {300, 700}, {701, 700}, {700, 300}, {300, 300}};
    EXPECT_TRUE(covers(in, filled));
    const struct {
        const char *name;
        const Points &points;
        bool point_for_point, counter;
    } cases[] = {{"same", same, false, true},
                 {"marked", marked, false, true},
                 {"reversed", reversed, false, true},
                 {"reversed and marked", reversed_marked, false, true},
                 {"a unit off", other, false, false},
                 {"same, point for point", same, true, true},
                 {"marked, point for point", marked, true, false},
                 {"reversed, point for point", reversed, true, false}};
    for (const auto &c : cases) {
        tov::HlCounterPoints counter;
        for (const auto &p : c.points) {
            counter.x.push_back(p.first);
            counter.y.push_back(p.second);
        }
        counter.ends.push_back(counter.x.size());
        if (c.point_for_point) counter.point_for_point_from = 0;
        const tov::HlCheckTakenOut taken(&counter);
        EXPECT_EQ(covers(in, filled), !c.counter) << c.name;
        EXPECT_EQ(covers(in, in), c.counter) << c.name;
    }
}

// A counter taken out clears the ink of the chains about it, not that of an
// island drawn within it (a stroke piece whose tip touches the counter's
// side, so that it heads a chain of its own): a union that loses the island
// does not cover the input. So too an island that starts on the counter's
// side and runs along it before it turns in (a sliver folded up from the
// counter's corner): once read from its first point, on the counter's
// outline, it was cleared with the counter.
TEST(HlUnionCheck, IslandWithinACounterTakenOutStaysInk) {
    const std::vector<std::pair<float, float>> islands[] = {
        {{450, 400}, {550, 400}, {500, 700}},
        {{300, 450}, {300, 350}, {420, 400}},
    };
    for (const auto &island : islands) {
        Outline in, lost;
        in.rect(0, 0, 1000, 1000).polygon({{500, 0}, {480, 50}, {520, 50}});
        in.rect_cw(300, 300, 700, 700);
        lost = in;
        in.polygon(island);
        tov::HlCounterPoints counter;
        counter.x.assign(in.x.begin() + 9, in.x.begin() + 14);
        counter.y.assign(in.y.begin() + 9, in.y.begin() + 14);
        counter.ends.push_back(counter.x.size());
        const tov::HlCheckTakenOut taken(&counter);
        EXPECT_TRUE(covers(in, in)) << island[0].first;
        EXPECT_FALSE(covers(in, lost)) << island[0].first;
    }
}

// A counter taken out, listed after a stroke that crosses its holder and
// holds all of the counter's corners, while a notch of the stroke's side
// cuts across the counter's side: the counter is no hole of the stroke
// (the notch lies in the counter but not in the stroke), and it clears its
// holder's ink, not the stroke's, which is merged over it. Read as nested in
// the stroke, the counter cleared nothing, and the hole the notch leaves in
// the ink was read as ink (a union that filled it passed).
TEST(HlUnionCheck, CounterCrossedByAStrokeAfterIt) {
    Outline in;
    in.rect(0, 0, 1000, 1000);
    in.polygon({{250, 250}, {450, 250}, {500, 350}, {550, 250}, {1100, 250}, {1100, 750},
                {250, 750}});
    in.rect_cw(300, 300, 700, 700);
    tov::HlCounterPoints counter;
    counter.x.assign(in.x.end() - 5, in.x.end());
    counter.y.assign(in.y.end() - 5, in.y.end());
    counter.ends.push_back(counter.x.size());
    const tov::HlCheckTakenOut taken(&counter);
    const struct {
        double x, y;
        char ink;
    } probes[] = {{500, 320, 0},   // in the counter, the notch
                  {400, 500, 1},   // in the counter under the stroke
                  {500, 280, 1},   // in the holder, below the counter
                  {900, 500, 1},   // in the stroke beside the counter
                  {1050, 500, 1}}; // in the stroke beyond the holder
    for (const auto &p : probes) {
        char inside = 2;
        ASSERT_TRUE(tov::input_region_at(in.n(), in.labels.data(), in.x.data(), in.y.data(), 1,
                                         &p.x, &p.y, &inside));
        EXPECT_EQ(inside, p.ink) << p.x << ", " << p.y;
    }
}

// A counter taken out that touches its holder in a corner (so lies not
// clear within it), and a sliver of ink inside the counter whose corner pokes
// a unit out across the counter's side, the sliver starting there: the
// sliver is merged over the counter and stays ink. Read from its first
// point, outside the counter, it was cleared with the counter, and a union
// that kept it did not cover the input.
TEST(HlUnionCheck, InkCrossingACounterThatTouchesItsHolderStaysInk) {
    Outline in;
    in.rect(0, 0, 1000, 1000);
    in.polygon({{1000, 500}, {600, 300}, {600, 700}});
    in.polygon({{850, 576}, {650, 520}, {650, 480}, {850, 480}});
    tov::HlCounterPoints counter;
    counter.x.assign(in.x.begin() + 5, in.x.begin() + 9);
    counter.y.assign(in.y.begin() + 5, in.y.begin() + 9);
    counter.ends.push_back(counter.x.size());
    const tov::HlCheckTakenOut taken(&counter);
    const struct {
        double x, y;
        char ink;
    } probes[] = {{750, 500, 1},  // in the sliver within the counter
                  {700, 400, 0},  // in the counter beside the sliver
                  {300, 500, 1}}; // in the holder
    for (const auto &p : probes) {
        char inside = 2;
        ASSERT_TRUE(tov::input_region_at(in.n(), in.labels.data(), in.x.data(), in.y.data(), 1,
                                         &p.x, &p.y, &inside));
        EXPECT_EQ(inside, p.ink) << p.x << ", " << p.y;
    }
}

// A contour inside the ink that turns against it but crosses itself so that
// a face of it winds the ink's way is a stroke piece, read as ink as one
// touching its holder is; a counter listed after it is still the holder's
// hole.
TEST(HlUnionCheck, FoldedCounterIsAStrokePiece) {
    Outline in;
    in.rect(0, 0, 1000, 1000);
    in.polygon({{120, 150}, {180, 150}, {100, 250}, {100, 700}, {200, 700}, {200, 200},
                {100, 200}});
    in.rect_cw(600, 300, 800, 700);
    const struct {
        double x, y;
        char ink;
    } probes[] = {{150, 475, 1},  // in the folded piece
                  {135, 175, 1},  // in its fold
                  {700, 500, 0},  // in the counter after it
                  {500, 900, 1}}; // in the holder
    for (const auto &p : probes) {
        char inside = 2;
        ASSERT_TRUE(tov::input_region_at(in.n(), in.labels.data(), in.x.data(), in.y.data(), 1,
                                         &p.x, &p.y, &inside));
        EXPECT_EQ(inside, p.ink) << p.x << ", " << p.y;
    }
}

// The same folded contour and counter inside a holder that crosses itself:
// where the holder folds over itself beyond a hair (a loop of it wound twice,
// a hundred units across), it holds no counters as a simple contour does,
// and its chain is read by the winding of the whole outline: the folded
// contour's face that winds against it is a hole, its fold ink, the counter
// a hole. Where the loop is a hair thin (0.3 units), the holder counts as
// simple and the folded contour is a stroke piece as before.
TEST(HlUnionCheck, FoldedCounterInAHolderFoldedOverItself) {
    const struct {
        float loop;     // the height of the holder's loop wound twice
        char face_ink;  // whether the folded contour's main face is ink
    } holders[] = {{100.f, 0}, {0.3f, 1}};
    for (const auto &h : holders) {
        SCOPED_TRACE(h.loop);
        Outline in;
        in.polygon({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 850}, {500, 850},
                    {500, 850 + h.loop}, {400, 850 + h.loop}, {400, 800}, {0, 800}});
        in.polygon({{120, 150}, {180, 150}, {100, 250}, {100, 700}, {200, 700}, {200, 200},
                    {100, 200}});
        in.rect_cw(600, 300, 800, 700);
        const struct {
            double x, y;
            char ink;
        } probes[] = {{150, 475, h.face_ink}, // in the folded contour's main face
                      {135, 175, 1},          // in its fold
                      {700, 500, 0},          // in the counter after it
                      {500, 600, 1},          // in the holder
                      {200, 825, 0}};         // in the notch under the holder's loop
        for (const auto &p : probes) {
            char inside = 2;
            ASSERT_TRUE(tov::input_region_at(in.n(), in.labels.data(), in.x.data(), in.y.data(),
                                             1, &p.x, &p.y, &inside));
            EXPECT_EQ(inside, p.ink) << p.x << ", " << p.y;
        }
    }
}

// An outline with a point at no finite place or far beyond any design is
// not read (it used to hang the sampling along it): as the input it passes,
// as the result it fails.
TEST(HlUnionCheck, OutlinesBeyondReachAreNotRead) {
    const float inf = std::numeric_limits<float>::infinity();
    Outline square;
    square.rect(0, 0, 1000, 1000);
    for (const float far : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 3e38f, 2e7f}) {
        SCOPED_TRACE(far);
        Outline out;
        out.rect(0, 0, far, 1000);
        EXPECT_FALSE(covers(square, out, 5.0));
        EXPECT_TRUE(covers(out, square, 5.0));
    }
}

// A letter's contour recorded from the generator's slider sweep whose union
// used to come out wrong with success: a reversed lobe whose straight edge
// runs a few units beside the contour's own. Its union lost the lobe, and a
// later try (the points moved by hundredths) found no crossing in it and left
// it crossing itself as it came. The lobe is told by the winding beside the
// contour as it came and kept, but its tip was read 6 to 8 units off along
// the cut curve and the union reported as a success, later refused. Tried
// again with curve points along the tight arcs of its curve runs, its union
// covers the strokes' region within the rounding.
TEST(HlUnionCheck, LobeBesideItsContourIsRight) {
    int cases = 0;
    for (const auto &[name, o] : recorded("/overlap/union_check_unmerged.txt")) {
        if (name.find("lobe_beside_its_contour") == std::string::npos) continue;
        SCOPED_TRACE(name);
        Outline out;
        ASSERT_EQ(run(o, out), 0);
        EXPECT_FALSE(crosses_itself(out));
        EXPECT_TRUE(covers(o, out, 3.0));
        ++cases;
    }
    EXPECT_EQ(cases, 1);
}

// A y recorded from the sweep whose union came out with a contour twisted
// across itself by the rounding of its points to whole units: the twist is
// cut off and the union still covers the strokes' region.
TEST(HlUnionCheck, TwistsOfTheRoundingAreCut) {
    int cases = 0;
    for (const auto &[name, o] : recorded("/overlap/union_check_unmerged.txt")) {
        if (name.find("twisted") == std::string::npos) continue;
        SCOPED_TRACE(name);
        Outline out;
        ASSERT_EQ(run(o, out), 0);
        EXPECT_FALSE(crosses_itself(out));
        EXPECT_TRUE(covers(o, out));
        ++cases;
    }
    EXPECT_EQ(cases, 1);
}

// A letter whose contour crosses itself twice between two long curve runs,
// leaving a lens counter some 3.3 units across over 25 units of its length:
// the chords a unit inside each run read it a unit or more thinner, as a
// sliver a union may fill. The check reads the input's arcs closely enough to
// refuse the union that filled it and to pass the one that keeps it.
TEST(HlUnionCheck, LensCounterBetweenLongCurveRunsIsKept) {
    const auto input = recorded("/overlap/lens_counter_unmerged.txt");
    const auto unions = recorded("/overlap/lens_counter_unions.txt");
    ASSERT_EQ(input.size(), 1u);
    ASSERT_EQ(unions.size(), 2u);
    const Outline &in = input[0].second;
    EXPECT_FALSE(covers(in, unions[0].second, 2.5)) << unions[0].first;
    EXPECT_TRUE(covers(in, unions[1].second, 2.5)) << unions[1].first;
}

// Three letters of the slider sweep and the unions their merges came out with.
// The tip of a counter, a wedge of 30 degrees where a contour crosses
// itself, filled from 7.8 units up one side to 11.4 up the other: the
// samples along its sides, twice the tolerance apart, fell where the tip is
// thinner than the rounding and where the union's side is near again. A
// notch 6 units deep cut into the ink beside a slit 2 units wide: every
// sample of the slit's near side lies within the tolerance of the union's
// side of the slit's far side, which bounds the ink the other way. A notch
// 4 units deep and 14 long cut into the ink beside a curve run: its tip lies
// within the tolerance of one piece of the input only, filed in two cells of
// the check's grid, and was read as lying within reach of two pieces, as a
// corner at a crossing does, and not probed. The check refuses all three and
// passes the unions that keep the tip and the ink.
TEST(HlUnionCheck, TipFilledAndNotchBesideASlitAreSeen) {
    for (const char *name : {"counter_tip_filled", "notch_beside_a_slit",
                             "curve_runs_leaving_a_shared_corner_side_by_side"}) {
        SCOPED_TRACE(name);
        const std::string dir = "/overlap/" + std::string(name);
        const auto input = recorded((dir + "_unmerged.txt").c_str());
        const auto unions = recorded((dir + "_unions.txt").c_str());
        ASSERT_EQ(input.size(), 1u);
        ASSERT_EQ(unions.size(), 2u);
        const Outline &in = input[0].second;
        EXPECT_FALSE(covers(in, unions[0].second, 2.5)) << unions[0].first;
        EXPECT_TRUE(covers(in, unions[1].second, 2.5)) << unions[1].first;
    }
}

// Counters that meet their holder in a point or along a side are holes of
// it: a hairline ampersand whose upper counter shares a corner with its
// outer contour passes against itself, and a union that fills a counter
// touching its holder fails where the union the driver gives passes.
TEST(HlUnionCheck, CounterTouchingItsHolderIsAHole) {
    {
        const auto c = recorded("/contouring/stroked_char_counter_touching_at_a_corner.txt");
        ASSERT_EQ(c.size(), 1u);
        EXPECT_TRUE(covers(c[0].second, c[0].second, 2.5));
    }
    const auto c = recorded("/overlap/counter_cut_beside_hair_crossed_holder_unmerged.txt");
    ASSERT_EQ(c.size(), 1u);
    const Outline &in = c[0].second;
    Outline merged;
    ASSERT_EQ(run(in, merged), 0);
    EXPECT_TRUE(covers(in, merged, 2.5));
    // The input without its counter, the second contour.
    Outline filled;
    int contour = 0;
    for (int i = 0; i < in.n(); ++i) {
        contour += in.labels[i] == 12 ? 1 : 0;
        if (contour != 2) filled.add(in.labels[i], in.x[i], in.y[i]);
    }
    EXPECT_FALSE(covers(in, filled, 2.5));
}

// A counter's tip runs a few units past the foot of a stroke that crosses
// it, so that the tip beyond the foot's side is ink again. A union whose
// counter runs on to the tip drops that ink: a wedge up to four units wide,
// thinner than the probes across the result's sides except within reach of
// the foot's side, yet farther than the tolerance from it. (The outline is
// the letter's without the tips of its spikes, as the driver tried it.)
TEST(HlUnionCheck, CounterTipPastACrossingFootIsInk) {
    const auto input = recorded("/overlap/sweep_3702_64_spikes_dropped.txt");
    const auto unions = recorded("/overlap/sweep_3702_64_unions.txt");
    ASSERT_EQ(input.size(), 1u);
    ASSERT_EQ(unions.size(), 1u);
    EXPECT_FALSE(covers(input[0].second, unions[0].second, 2.5));
}

// A needle 1.3 units wide and 1000 long (a stroke piece of a letter), its
// curved side meeting its straight one at a tip so sharp that its last
// units are a few thousandths across, thinner than the probes beside the
// input's sides. The needle covers itself, run either way round and moved
// by hundredths; with a square 10 units across gained 2 units past its tip,
// it does not.
TEST(HlUnionCheck, NeedleWithATipThinnerThanTheProbes) {
    const float px[] = {-1675.026f, -1559.013f, -1449.f,    -1354.987f,
                        -1258.974f, -1120.961f, -959.039f,  -1675.026f};
    const float py[] = {1637.f, 1530.966f, 1429.017f, 1340.983f,
                        1251.034f, 1122.f, 968.966f, 1637.f};
    const int16_t pl[] = {12, 14, 14, 14, 14, 14, 13, 14};
    auto needle = [&](bool reversed, float dx) {
        Outline o;
        o.add(pl[0], px[0] + dx, py[0]);
        for (int k = 1; k < 7; ++k) {
            const int i = reversed ? 7 - k : k;
            o.add(pl[i], px[i] + dx, py[i]);
        }
        o.add(pl[7], px[7] + dx, py[7]);
        return o;
    };
    struct Case {
        bool in_reversed, out_reversed;
        float dx; // of the union
        bool square, want;
    } cases[] = {{false, false, 0.f, false, true}, {false, true, 0.f, false, true},
                 {true, false, 0.f, false, true},  {true, true, 0.f, false, true},
                 {false, true, 0.01f, false, true}, {false, true, 0.f, true, false}};
    for (const Case &c : cases) {
        Outline out = needle(c.out_reversed, c.dx);
        if (c.square) out.rect(-957.f, 964.f, -947.f, 974.f);
        EXPECT_EQ(covers(needle(c.in_reversed, 0.f), out, 1.5), c.want)
            << "input reversed " << c.in_reversed << ", union reversed " << c.out_reversed
            << ", moved by " << c.dx << (c.square ? ", a square past the tip" : "");
    }
}

// Three counters in a row inside a square, each touching the next corner on
// corner, crossing none: all three are holes of the square (the outline
// itself passes), and a union that fills the second, or the second and the
// third, fails.
TEST(HlUnionCheck, CountersTouchingCornerOnCornerAreHoles) {
    Outline in;
    in.rect(0, 0, 1000, 1000);
    in.rect_cw(100, 100, 200, 400).rect_cw(200, 400, 300, 700).rect_cw(300, 700, 400, 900);
    EXPECT_TRUE(covers(in, in, 2.5));
    Outline one_hole;
    one_hole.rect(0, 0, 1000, 1000).rect_cw(100, 100, 200, 400);
    Outline two_holes = one_hole;
    two_holes.rect_cw(300, 700, 400, 900);
    EXPECT_FALSE(covers(in, one_hole, 2.5));
    EXPECT_FALSE(covers(in, two_holes, 2.5));
    // The region read at the middle of each counter and beside them.
    const double qx[] = {150, 250, 350, 150, 250}, qy[] = {250, 550, 800, 550, 250};
    char inside[5] = {};
    ASSERT_TRUE(tov::input_region_at(in.n(), in.labels.data(), in.x.data(), in.y.data(), 5, qx,
                                     qy, inside));
    EXPECT_EQ(std::string(inside, 5), std::string("\0\0\0\1\1", 5));
}

// A counter that crosses its holder's side is ink, a stroke drawn inside
// out, as the letter reads it. Beside a counter of two lobes whose waist
// crosses itself twice about a face winding against them (which the letter
// reads as ink, the holder's chain as a hole), the crossing counter is read
// by the winding of all the contours too: within the holder a hole, outside
// it ink. Beside a simple counter it stays ink.
TEST(HlUnionCheck, CounterAcrossItsHolderBesideATwistedCounter) {
    const struct {
        bool twisted;
        char within_holder; // the crossing counter's place within the holder
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.twisted);
        Outline in;
        in.rect(0, 0, 1000, 1000);
        if (c.twisted)
            in.polygon({{300, 505}, {100, 300}, {100, 700}, {300, 495}, {500, 700}, {500, 300}});
        else
            in.rect_cw(100, 300, 500, 700);
        in.rect_cw(900, 400, 1100, 600);
        const double qx[] = {950, 1050, 200, 700}, qy[] = {500, 500, 500, 900};
        char inside[4] = {};
        ASSERT_TRUE(tov::input_region_at(in.n(), in.labels.data(), in.x.data(), in.y.data(), 4,
                                         qx, qy, inside));
        EXPECT_EQ(inside[0], c.within_holder);
        EXPECT_EQ(std::string(inside + 1, 3), std::string("\1\0\1", 3));
    }
}

// A slit counter (up to nine units wide, 190 long, as a backslanted letter's
// contouring leaves it on whole units) whose side runs a spike back up past
// the side it came down: the spike's sides cross so that a face winds the
// holder's way. Where that face is a tenth of a unit thin (2.65 square units
// along 53), the crossing is a touch and the slit a counter, a hole of the
// holder; a union that fills it fails. Where the face is a unit or more
// across (the spike's tip two units further out), the contour is a stroke
// piece folded over itself, ink as the letter reads it.
TEST(HlUnionCheck, SlitCounterFoldedByAHairIsAHole) {
    const struct {
        float tip_x;
        bool hole;
    } cases[] = {{1728, true}, {1726, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip_x);
        Outline holder;
        holder.rect(1600, 1500, 1900, 1900);
        Outline in = holder;
        in.polygon({{1730, 1644}, {1723, 1727}, {1716, 1810}, {1729, 1710}, {c.tip_x, 1763},
                    {1729, 1704}, {1741, 1622}, {1731, 1630}, {1731, 1631}, {1730, 1631}});
        // Within the slit, in the holder's ink beside it.
        const double qx[] = {1734.3, 1800}, qy[] = {1637.9, 1800};
        char inside[2] = {};
        ASSERT_TRUE(tov::input_region_at(in.n(), in.labels.data(), in.x.data(), in.y.data(), 2,
                                         qx, qy, inside));
        EXPECT_EQ(inside[0], c.hole ? 0 : 1);
        EXPECT_EQ(inside[1], 1);
        EXPECT_EQ(covers(in, holder, 2.5), !c.hole);
    }
}

// A contour that runs twice round (a square, then a square within it, the
// two joined by sides that cross), a counter clear within its once-wound
// band, and a triangle turning against it whose side lies on one of its
// sides. Where the contour winds once about the triangle, the triangle is a
// hole as the counter is (read by the winding with the contour); where it
// winds twice (the triangle on the inner square's side), the winding of the
// whole outline leaves the triangle ink, and so does the region.
TEST(HlUnionCheck, CounterOnATwiceWoundHeadsSideIsInk) {
    const struct {
        std::vector<std::pair<float, float>> triangle;
        double px, py; // within the triangle
        char inside;
    } cases[] = {{{{300, 100}, {500, 300}, {700, 100}}, 500, 150, 1},
                 {{{300, 0}, {350, 50}, {400, 0}}, 350, 20, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.py);
        Outline in;
        in.polygon({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {100, 100}, {900, 100},
                    {900, 900}, {100, 900}});
        in.rect_cw(920, 400, 980, 600);
        in.polygon(c.triangle);
        // Within the triangle, the counter, the inner square and the band.
        const double qx[] = {c.px, 950, 500, 500}, qy[] = {c.py, 500, 500, 60};
        char inside[4] = {};
        ASSERT_TRUE(tov::input_region_at(in.n(), in.labels.data(), in.x.data(), in.y.data(), 4,
                                         qx, qy, inside));
        EXPECT_EQ(inside[0], c.inside);
        EXPECT_EQ(std::string(inside + 1, 3), std::string("\0\1\1", 3));
    }
}
