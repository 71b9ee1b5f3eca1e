// The check of a union against the region its input means, and the merge
// driver's refusal of a union that fails it.
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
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

bool covers(const Outline &in, const Outline &out, double tolerance = 50.0) {
    return tov::union_covers_input(in.n(), in.labels.data(), in.x.data(), in.y.data(), out.n(),
                                   out.labels.data(), out.x.data(), out.y.data(), tolerance);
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

// The tolerance: a boundary 30 units off passes at 50 and fails at 10.
TEST(HlUnionCheck, Tolerance) {
    Outline in, out;
    in.rect(0, 0, 1000, 1000);
    out.rect(0, 0, 1030, 1000);
    EXPECT_TRUE(covers(in, out, 50.0));
    EXPECT_FALSE(covers(in, out, 10.0));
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
