// Contouring of a letter with the pen thickness (contour_letter_outline).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "generator/generator.h"
#include "generator/generator_internal.h"
#include "outline/contouring/contouring.h"
#include "outline/overlap/overlap.h"
#include "../outline/overlap/hl_flat_rings.h"

namespace {

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    int count = 0;
};

// A square of corners, closed by its first point, in arrays of the driver's
// capacity.
Outline square(float size)
{
    Outline o;
    o.labels = {12, 13, 13, 13, 13};
    o.x = {0, 0, size, size, 0};
    o.y = {0, size, size, 0, 0};
    o.count = 5;
    o.labels.resize(kLetterCapacity);
    o.x.resize(kLetterCapacity);
    o.y.resize(kLetterCapacity);
    return o;
}

// The n "label x y" lines of a fixture's case.
Outline read_points(std::istream& in, int n)
{
    Outline o;
    for (int i = 0; i < n; ++i) {
        int lab;
        float x, y;
        in >> lab >> x >> y;
        o.labels.push_back(static_cast<int16_t>(lab));
        o.x.push_back(x);
        o.y.push_back(y);
    }
    o.count = n;
    return o;
}

// A fixture's case as the letter the finish takes.
void put_points(const Outline& o, letter_outline& letter)
{
    std::copy(o.labels.begin(), o.labels.begin() + o.count, letter.labels);
    std::copy(o.x.begin(), o.x.begin() + o.count, letter.x);
    std::copy(o.y.begin(), o.y.begin() + o.count, letter.y);
    letter.count = o.count;
}

void box(const Outline& o, float* b)
{
    b[0] = *std::min_element(o.x.begin(), o.x.begin() + o.count);
    b[1] = *std::max_element(o.x.begin(), o.x.begin() + o.count);
    b[2] = *std::min_element(o.y.begin(), o.y.begin() + o.count);
    b[3] = *std::max_element(o.y.begin(), o.y.begin() + o.count);
}

TEST(LetterContouring, GrowsAcrossTheNibByHalfTheThickness)
{
    // Thickness, pen angle, and the growth expected in x and in y. A thickness
    // below 5 counts as 5; at 1.5707963 the outline is not turned and grows
    // horizontally, at 0 it is turned by a quarter and grows vertically.
    struct Case {
        float thickness, angle, grow_x, grow_y;
    };
    for (const Case& c : {Case{0.0f, 1.5707963f, 2.5f, 0.0f}, Case{100.0f, 1.5707963f, 50.0f, 0.0f},
                          Case{0.0f, 0.0f, 0.0f, 2.5f}, Case{100.0f, 0.0f, 0.0f, 50.0f}}) {
        SCOPED_TRACE(std::to_string(c.thickness) + " at " + std::to_string(c.angle));
        Outline o = square(1000.0f);
        const int status = contour_letter_outline(301, &o.count, o.labels.data(), o.x.data(),
                                                  o.y.data(), kLetterCapacity, &c.thickness,
                                                  &c.angle);
        ASSERT_EQ(status, 0);
        ASSERT_GT(o.count, 0);
        float b[4];
        box(o, b);
        EXPECT_NEAR(b[0], -c.grow_x, 0.05);
        EXPECT_NEAR(b[1], 1000.0f + c.grow_x, 0.05);
        EXPECT_NEAR(b[2], -c.grow_y, 0.05);
        EXPECT_NEAR(b[3], 1000.0f + c.grow_y, 0.05);
        EXPECT_EQ(o.labels[0], 12);
    }
}

TEST(LetterContouring, TooManyPointsLeaveTheOutlineUnchanged)
{
    // More points than half the capacity: status 1, the outline as it was.
    Outline o;
    const int n = kLetterCapacity / 2 + 1;
    for (int i = 0; i < n - 1; ++i) {
        o.labels.push_back(i == 0 ? 12 : 13);
        o.x.push_back(static_cast<float>(i * 10));
        o.y.push_back(i % 2 ? 100.0f : 0.0f);
    }
    o.labels.push_back(13);
    o.x.push_back(o.x[0]);
    o.y.push_back(o.y[0]);
    o.count = n;
    o.labels.resize(kLetterCapacity);
    o.x.resize(kLetterCapacity);
    o.y.resize(kLetterCapacity);
    const Outline before = o;
    const float thickness = 100.0f, angle = 0.5f;
    const int status = contour_letter_outline(301, &o.count, o.labels.data(), o.x.data(),
                                              o.y.data(), kLetterCapacity, &thickness, &angle);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(o.count, before.count);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(o.labels[i], before.labels[i]) << i;
        EXPECT_EQ(o.x[i], before.x[i]) << i;
        EXPECT_EQ(o.y[i], before.y[i]) << i;
    }
}

}  // namespace

namespace {

// A letter outline from a fixture of "label x y" lines after a point count
// (lines starting with # are notes), in arrays of the driver's capacity.
Outline read_fixture(const std::string& name)
{
    Outline o;
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + name);
    std::string line;
    while (std::getline(in, line) && !line.empty() && line[0] == '#') {
    }
    const int n = std::atoi(line.c_str());
    for (int i = 0; i < n; ++i) {
        int label = 0;
        float x = 0, y = 0;
        in >> label >> x >> y;
        o.labels.push_back(static_cast<int16_t>(label));
        o.x.push_back(x);
        o.y.push_back(y);
    }
    o.count = in ? n : 0;
    o.labels.resize(kLetterCapacity);
    o.x.resize(kLetterCapacity);
    o.y.resize(kLetterCapacity);
    return o;
}

}  // namespace

// Letters of the slider sweep and of the comparison's random sets whose
// contouring used to fail (among them letters whose contours cross themselves
// or each other, their overlap merge refused or never asked for): each comes
// out grown, closed and with no contour that crosses itself or another.
TEST(LetterContouring, SweepLettersContourIntoValidOutlines)
{
    struct Case {
        const char* file;
        float thickness, angle_degrees;
    };
    for (const Case& c : {Case{"a_wide_pen.txt", 514.0f, 24.98f},
                          Case{"e_unmerged.txt", 721.0f, 41.89f},
                          Case{"w_thick_pen.txt", 1684.0f, 58.42317f},
                          Case{"d_thick_pen.txt", 1233.0f, 15.81477f}}) {
        SCOPED_TRACE(c.file);
        Outline o = read_fixture(c.file);
        ASSERT_GT(o.count, 0);
        float before[4];
        box(o, before);
        const float angle = c.angle_degrees * 3.14159265f / 180.0f;
        ASSERT_EQ(contour_letter_outline(301, &o.count, o.labels.data(), o.x.data(), o.y.data(),
                                         kLetterCapacity, &c.thickness, &angle),
                  0);
        float after[4];
        box(o, after);
        EXPECT_LT(after[0], before[0]);
        EXPECT_GT(after[1], before[1]);
        for (int i = 0; i < o.count;) {
            EXPECT_EQ(o.labels[i], 12) << i;
            int j = i + 1;
            while (j < o.count && o.labels[j] != 12) ++j;
            EXPECT_GE(j - i, 4);
            EXPECT_EQ(o.x[j - 1], o.x[i]);
            EXPECT_EQ(o.y[j - 1], o.y[i]);
            i = j;
        }
        EXPECT_FALSE(tov::outline_contours_cross(o.count, o.labels.data(), o.x.data(), o.y.data()));
    }
}

namespace {

// The rings of an outline as the overlap engine reads it (curve runs as
// biarcs), each arc flattened to within 0.05 units; "tag x y x y ..." lines.
void write_rings(std::ostream& out, const char* tag, const Outline& o)
{
    auto set = std::make_unique<tov::HlContourSet>();
    std::vector<int16_t> labels(o.labels.begin(), o.labels.begin() + o.count);
    std::vector<float> x(o.x.begin(), o.x.begin() + o.count), y(o.y.begin(), o.y.begin() + o.count);
    int st = 0;
    tov::hl_build_polygon(*set, o.count, labels.data(), x.data(), y.data(), st);
    ASSERT_EQ(st, 0);
    for (const auto& ring : tov_test::hl_flat_rings(*set)) {
        out << tag;
        for (const auto& [px, py] : ring) out << ' ' << px << ' ' << py;
        out << '\n';
    }
}

// Runs an oracle script over the cases (written to files named from base,
// the shared region oracle put before the script); empty when it passes,
// else what it printed. TOV_SHOW_ORACLE shows its output whatever the
// outcome.
std::string run_oracle(const std::string& base, const std::string& cases, const char* script_text)
{
    const std::string data = base + "_cases.txt", script = base + "_check.py";
    std::ofstream(data) << cases;
    std::ofstream(script) << tov_test::kPyWindingRegion << script_text;
    const std::string cmd = std::string(TOV_PYTHON3) + " " + script + " " + data + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "cannot run the oracle";
    std::string output;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    const int rc = pclose(p);
    std::remove(script.c_str());
    if (std::getenv("TOV_SHOW_ORACLE")) std::fputs(output.c_str(), stderr);
    if (rc == 0) std::remove(data.c_str());
    return rc == 0 ? std::string() : output;
}

// The finished rings must be simple, cross no other and share no stretch with
// another; the regions may differ by 0.5 % in area (and by the case's slack,
// where it gives one, per unit of the finished rings' length) and lie the
// case's distance apart, but where the region between them is thinner than 3
// units. Empty when all agree.
std::string check_finished(const std::string& cases)
{
    const std::string base =
        ::testing::TempDir() + "finished_" + std::to_string(getpid());
    static const char* const script_text = R"PY(
import sys
from shapely.geometry import Polygon, LineString, LinearRing
from shapely.ops import unary_union, polygonize
# A ring that crosses itself means where it winds the way it turns (the
# swallowtails of an offset, which wind the other way, are no part of it).
def region_of(ring):
    poly = Polygon(ring)
    if poly.is_valid: return poly
    turn = 1 if LinearRing(ring).is_ccw else -1
    faces = polygonize(unary_union(LineString(ring + ring[:1])))
    keep = [f for f in faces if winding(ring, f.representative_point().coords[0]) * turn > 0]
    return unary_union(keep) if keep else Polygon()
# The region the letter's rings mean: the rings turning as the largest one
# (the ink) and those turning against it that lie mostly outside it (an arm
# drawn inside out: ink too), less the counters (all of each, also where it
# pokes out across the letter's edge: nonzero winding of all the rings would
# keep that part as ink, and cut holes where a lobe drawn inside out lies
# across the edge).
def letter_less_counters(ins):
    largest = max(ins, key=lambda r: Polygon(r).area)
    ink_ccw = LinearRing(largest).is_ccw
    ink = unary_union([region_of(r) for r in ins if LinearRing(r).is_ccw == ink_ccw])
    other = [region_of(r) for r in ins if LinearRing(r).is_ccw != ink_ccw]
    counters = unary_union([r for r in other if r.intersection(ink).area > 0.5 * r.area])
    ink = unary_union([ink] + [r for r in other if r.intersection(ink).area <= 0.5 * r.area])
    return ink.difference(counters)
bad = 0
def check(c):
    global bad
    if c is None: return
    name, distance, slack, ins, outs = c
    want = letter_less_counters(ins)
    for k, r in enumerate(outs):
        if not LinearRing(r).is_simple:
            bad += 1; print(name, "ring", k, "crosses itself"); return
    # Two rings may meet at points but share no stretch.
    lines = [LinearRing(r) for r in outs]
    for k in range(len(lines)):
        for l in range(k + 1, len(lines)):
            if lines[k].intersection(lines[l]).length > 0.5:
                bad += 1; print(name, "rings", k, "and", l, "share a stretch"); return
    # Two rings overlap where they share more than a square unit and
    # neither lies inside the other (within half a unit).
    polys = [Polygon(r) for r in outs]
    for k in range(len(polys)):
        for l in range(k + 1, len(polys)):
            if (polys[k].intersection(polys[l]).area > 1.0 and
                    not polys[k].buffer(0.5).contains(polys[l]) and
                    not polys[l].buffer(0.5).contains(polys[k])):
                bad += 1; print(name, "rings", k, "and", l, "overlap"); return
    # Every ring turns by its depth among the others: the outer rings one
    # way, the rings inside them the other, and so on.
    turns = set()
    for k in range(len(polys)):
        if polys[k].area <= 2.0: continue
        depth = sum(1 for l in range(len(polys))
                    if l != k and polys[l].buffer(0.5).contains(polys[k]))
        turns.add(LinearRing(outs[k]).is_ccw == (depth % 2 == 0))
    if len(turns) > 1:
        bad += 1; print(name, "rings turn against their depths"); return
    got = Polygon()
    for r in outs: got = got.symmetric_difference(Polygon(r))
    diff = want.symmetric_difference(got)
    haus = want.boundary.hausdorff_distance(got.boundary)
    if diff.area > 0.005 * want.area + slack * got.length or (
            haus > distance and diff.buffer(-1.5).area > 1e-3):
        bad += 1
        print(name, "region differs: area %.1f of %.1f, Hausdorff %.2f" % (diff.area, want.area, haus))
cur = None
for line in open(sys.argv[1]):
    f = line.split()
    if not f: continue
    if f[0] == "case":
        check(cur); cur = (f[1], float(f[2]), float(f[3]) if len(f) > 3 else 0.0, [], [])
    else:
        v = list(map(float, f[1:]))
        (cur[3] if f[0] == "in" else cur[4]).append(list(zip(v[0::2], v[1::2])))
check(cur)
print("bad", bad)
sys.exit(1 if bad else 0)
)PY";
    return run_oracle(base, cases, script_text);
}


// Finishes every letter of a fixture ("case NAME points N", then "label x y"
// lines; count of them unless count is negative), each crossing before its
// finish where crossing_before is set (but a lens too thin for the crossing
// test): finished, no contour crosses itself or another, and the region is
// the ink less the counters, within 3 units, the areas within slack per unit
// of the finished contours' length besides.
void expect_settled(std::istream& in, int count, bool crossing_before, double slack = 0.0,
                    bool on_grid = false, int distance = 3)
{
    ASSERT_TRUE(in.good());
    std::ostringstream cases;
    std::string word, name, rest;
    int letters = 0;
    letter_outline letter{};
    while (in >> word) {
        ASSERT_EQ(word, "case");
        int n = 0;
        in >> name >> word >> n;
        std::getline(in, rest);
        SCOPED_TRACE(name);
        const Outline o = read_points(in, n);
        ASSERT_LE(n, kLetterCapacity);
        // The lens of the w is too thin for the crossing test's contact band.
        if (crossing_before && name.find("lens") == std::string::npos) {
            EXPECT_TRUE(tov::outline_contours_cross(n, o.labels.data(), o.x.data(), o.y.data()));
        }
        put_points(o, letter);
        const bool crossing = on_grid ? finish_letter_on_grid(&letter, 1.0f)
                                      : finish_letter(&letter);
        Outline done;
        done.labels.assign(letter.labels, letter.labels + letter.count);
        done.x.assign(letter.x, letter.x + letter.count);
        done.y.assign(letter.y, letter.y + letter.count);
        done.count = letter.count;
        EXPECT_FALSE(crossing);
        EXPECT_FALSE(tov::outline_contours_cross(done.count, done.labels.data(), done.x.data(),
                                                 done.y.data()));
        // The c's lobe ends in a cusp drawn as a curve point: the merge's
        // result, read back through its whole-unit points, lies up to 15
        // units off the arcs read through that point where it meets the
        // letter's edge at a shallow angle.
        cases << "case " << name << ' '
              << (name == "c_lobe_inside_out_across_its_edge" ? 16 : distance) << ' ' << slack
              << '\n';
        // A contour of the letter that runs out to a point and back encloses
        // nothing, and no ring is made of it.
        std::ostringstream rings;
        write_rings(rings, "in", o);
        std::istringstream lines(rings.str());
        for (std::string line; std::getline(lines, line);)
            if (std::count(line.begin(), line.end(), ' ') >= 6) cases << line << '\n';
        write_rings(cases, "out", done);
        ++letters;
    }
    if (count >= 0) {
        EXPECT_EQ(letters, count);
    }
    EXPECT_EQ(check_finished(cases.str()), "");
}

}  // namespace

// Letters of the slider sweep as the contouring with the pen thickness left
// them (a recorded fixture), whose contours cross each other: counters
// poking out across their letter's edge, lobes drawn inside out (turning
// against the letter, lying outside it) across its edge, a stroke piece
// turning as the letter lying across its counter; and a square with a
// counter poking out and an arm drawn inside out beside it. Besides, a w's
// counter whose arc, leaving the corner at a thin spike's tip, crosses the
// spike's straight side in a lens of a twentieth of a square unit; and an m
// and an n of a wide flat pen whose slit of a counter pokes out across the
// letter's edge, so that taking it out leaves a notch whose sides, less than
// a unit apart at its mouth, swap over on whole units (cut where they cross,
// the slit is a counter of its own); and a u's needle of a counter, a unit
// and a third wide, poking out across the letter's edge at a flat angle,
// whose notch's sides swap over at its mouth by less than the engine's
// searches read as a crossing. Finished, no contour crosses itself or
// another, and the region is the ink less the counters, within 3 units.
// TOV_FINISH_CASES names another file of letters in the same form to finish
// and check (they need not cross).
TEST(LetterFinish, ContoursCrossingEachOtherAreSettled)
{
    const char* other = std::getenv("TOV_FINISH_CASES");
    std::ifstream in(other ? std::string(other)
                           : std::string(TOV_TEST_DATA_DIR) +
                                 "/contouring/letters_crossing_contours.txt");
    expect_settled(in, other ? -1 : 13, !other);
}

// Letters of the wide slider sweep whose ink, united and rid of its counters
// in whole units, holds needles less than a unit wide (hairline arms of an m
// squeezed to a hundredth of its width by the stretch; the tip of a flat
// pen's hairline beside a stroke edge): the needles' tips were taken out as
// folds, and the curve runs of their two sides, ending in a hairpin, were
// read as arcs that bulged across the needle's other side or the edge
// beside it; the letters were left out. Finished, they keep the tips. (The
// m's strokes run 8000 units along slanted edges: their whole-unit points lie
// up to half a unit off them all along.)
TEST(LetterFinish, NeedleTipsThatFoldOnWholeUnitsStay)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_needles_across_on_whole_units.txt");
    expect_settled(in, 2, false, 0.5);
}

// Letters of the wide slider sweep at a pen of about a unit, whose ink
// between a counter and the outer contour is thinner than a unit for
// hundreds of units: with every point on its nearest unit, the n's counter
// crosses its outer contour, and the m's counters run along its outer sides
// (which the merge step could not settle); the letters were left out.
// Finished on the grid, they are settled, their ink grown by less than a
// unit.
TEST(LetterFinish, InkThinnerThanAUnitBetweenCountersAndEdgeIsSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_ink_thinner_than_a_unit.txt");
    expect_settled(in, 3, false, 0.25, true);
}

// Letters of the wide slider sweep at a pen of a unit, squeezed to a
// hundredth of their width, that both finishes left crossing: a y's counter,
// a needle 2000 units tall, whose tip went as a fold with the corner beside
// it, so that its long straight side was read on as the last arc of the
// curve run beyond and bulged 90 units across the letter's edge; and an m's
// and a u's counters, whose long curve runs lie less than a unit inside the
// outer contour and, read through their few points on whole units, swing
// across it by two. Finished on the grid, they are settled (the y's strokes,
// a unit wide, lie up to half a unit off on whole units all along).
TEST(LetterFinish, HairlineCountersCrossingOnWholeUnitsAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_crossing_on_whole_units_at_hairline_pens.txt");
    expect_settled(in, 3, false, 0.5, true);
}

// A g of the wide slider sweep at a hairline pen whose two pieces of ink lie
// apart, the tip of one a third of a unit outside the straight side of the
// other: on its nearest unit the tip lands a few hundredths across that
// side, which the overlap removal reads as a touch and leaves, and every
// finish left the pieces crossing (the g was left out). Finished on the
// grid, the tip keeps its side (its strokes, three units wide, lie up to
// half a unit off on whole units all along).
TEST(LetterFinish, CornersBesideAnotherSideKeepTheirSideOnWholeUnits)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_corners_rounded_across_a_side.txt");
    expect_settled(in, 1, false, 0.5, true);
}

// An o of the wide slider sweep at a hairline pen whose needle ends a tenth
// of a unit above a long straight side of its contour, seven units from the
// side's end: on whole units that end rises by half a unit and the tip by a
// third, so that the tip lands across the side, and no grid point around
// the tip lies above the side as rounded (every finish crossed, the o was
// left out). Finished on the grid, the side's end goes to the unit below
// its place instead and the tip keeps its side.
TEST(LetterFinish, TipsAboveASideTheRoundingLiftsKeepTheirSide)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_tips_above_a_side_lifted_by_rounding.txt");
    expect_settled(in, 1, false, 0.5, true);
}

// The thin counter of an a of the wide slider sweep at a hairline pen, a
// needle 220 units tall and two or three wide, whose tip is a corner between
// two curve runs that leave it less than two degrees apart (as the
// contouring left it, and turned the other way round). The finish made the
// curve point beside the tip on one side a corner, as the arcs through the
// tip crossed, and the arc of the other side then bulged back across that
// straight side by a twentieth of a unit, 30 units on; the searches for
// crossings were not made, as no two sides but those neighbours came near,
// and the a went into the font crossing itself. Finished on the grid, it
// crosses nowhere (its sides, two or three units apart, lie up to half a
// unit off on whole units all along).
TEST(LetterFinish, NeedleTipsBetweenCurveRunsAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_needle_tip_between_curve_runs.txt");
    expect_settled(in, 2, false, 0.5, true);
}

// A k of the wide slider sweep whose contour runs twice through one point
// and crosses itself there (the needle of its arm's tip pokes out across
// the arm's edge), which the crossing test, reading contacts at the ends of
// segments as touches, did not tell: the k went into the font crossing
// itself. Finished, it is settled.
TEST(LetterFinish, CrossingsAtPointsRunThroughTwiceAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_crossing_at_repeated_points.txt");
    expect_settled(in, 1, false);
}

// An e of the wide slider sweep at a hairline pen, steeply slanted, whose
// stroke end shares a straight side with the piece that ends it (two
// contours touching along 146 units): on whole units the two sides lie
// 0.07 units apart, each contour's ink across the other's side, which the
// checks read as a gap; the e went into the font with its contours
// overlapping in that sliver. Finished, it is settled.
TEST(LetterFinish, ContoursOverlappingInASliverOnWholeUnitsAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_overlapping_by_a_sliver_on_whole_units.txt");
    expect_settled(in, 1, false, 0.0, true);
}

// A k of the wide slider sweep squeezed to a hundredth of its width, whose
// leg meets the straight side of its stem at two points on whole units, 27
// units apart: the leg's curve run between them bows 0.13 units across the
// side, a lens of two square units, which the check for a contour passing
// into other ink measured by its one reading point deeper than a tenth
// times the short piece after it (a third of a square unit); the k went
// into the font with its contours crossing. Finished on the grid, it is
// settled.
TEST(LetterFinish, CurvesBowingAcrossATouchingSideAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_curves_bowing_across_a_touching_side.txt");
    expect_settled(in, 1, false, 0.0, true);
}

// An m of a seeded sweep at a hairline pen, slanted and stretched twice,
// whose first counter opens to the outside through a slit 0.9 units wide
// between the tip of one stroke and the side of another, both of one
// contour. On whole units the union joined the tip to the corner across the
// slit's mouth, 1.4 units from it, the counter becoming a contour of its
// own whose corner at the tip lies a tenth of a unit across the outer
// contour's side; every finish left the two crossing (the m was left out).
// Finished on the grid, it is settled.
TEST(LetterFinish, CountersOpenThroughASlitOnWholeUnitsAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_counter_open_through_a_slit_on_whole_units.txt");
    expect_settled(in, 1, false, 0.5, true);
}

// An h and an n of the wide slider sweep at a stretch of 0.03, whose
// contours cross each other: settled, the united letter in whole units ran
// twice through the point at the base of a slit less than a unit wide (a
// touch, no crossing), and went into the font so. Finished, the contour is
// cut there into its loops, each simple.
TEST(LetterFinish, SettledContoursTouchingThemselvesAtAPointAreCutThere)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_touching_themselves_once_settled.txt");
    expect_settled(in, 2, false);
}

// Letters of the slider sweep at thick wide pens as the contouring with the
// pen thickness left them, each with a contour that passes twice through a
// point: the offset's swallowtail at a concave corner of the ink (the foot
// of a k's leg, the end of an e's bar, the turn of a g's ear) or at a
// slit of a counter (the arches of an h and an n) cleaned up into a loop of
// the contour that the ink around it runs through at both its ends. Touching
// itself there without crossing, the contour went into the font so; the
// loop the h's and n's finish cut off at such points, an island of ink in
// the slit meeting it at two corners, was turned as the slit, its depth read
// by those corners. Finished, every contour is simple and turns by its
// depth, the region the letter's. (The slit of the h and the n ends in a
// curve run that turns straight back at a curve point given twice; read as
// it came, its last arcs bulge some 11 units off the arcs the finish reads
// through the run's points in whole units, as they did before.)
TEST(LetterFinish, ContoursTouchingThemselvesWhereTheOffsetFoldsAreCutThere)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_touching_themselves_where_the_offset_folds.txt");
    expect_settled(in, 6, false, 0.0, true, 12);
}

// An f of the wide slider sweep whose counter between the hook and the bar
// ends in a sharp corner half a unit from the corner of the notch outside,
// where both meet: in whole units the counter's corner lay on the outer
// contour's side, and the counter taken out of the ink passed a hundredth of
// a unit across the notch's corner, a crossing the engine's search reads as
// a touch; the f went into the font crossing itself. Finished on the grid,
// it is settled.
TEST(LetterFinish, CounterCornerRoundedOntoANotchCornerIsSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_counter_corner_at_a_notch_corner.txt");
    expect_settled(in, 1, false, 0.0, true);
}

// A b of the slider sweep whose small counter and the letter's edge beside
// it, their curve runs pulled towards their chords by the fullness of textura
// curves, cross (two thirds of the counter lie outside the edge), and whose
// outer contour has a needle hanging on by ink 0.12 units wide (on whole
// units). United, the needle is a contour of its own touching the rest at a
// point; taking the slit counter out then dropped that point from the other
// contour as lying on the line through its neighbours, 0.12 units off it, so
// that the needle's tip crossed that side: the b was left out. Finished on
// the grid, it is settled.
TEST(LetterFinish, CounterFlattenedAcrossItsEdgeIsSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_counter_flattened_across_their_edge.txt");
    expect_settled(in, 1, false, 0.0, true);
}

// A c of the wide slider sweep at a hairline pen whose lower end is a needle
// under a unit wide near its tip, both its sides curves: on whole units the
// curve point beside the tip turned the short chord to it by twenty degrees,
// and the long arc before it sagged across the other side, in a lens less
// than a tenth of a unit thick that the engine's search lets pass as a side
// poking across another; the c went into the font crossing itself. Finished
// on the grid, it is settled (its strokes, a few units wide, lie up to half a
// unit off on whole units all along).
TEST(LetterFinish, NeedleSidesSwappedByAHairOnWholeUnitsAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_needle_sides_crossing_by_a_hair.txt");
    expect_settled(in, 1, false, 0.5, true);
}

// An a of the weighted slider sweep, slanted and stretched wide, whose
// counter narrows to half a unit between two curve runs: on whole units the
// arc of the one came within a hundredth of a unit of the other's, which the
// engine's searches read as a touch and no point of the contour passes
// twice through; read through chords a twentieth of a unit off the arcs, the
// counter crossed itself, and went into the font so. Finished on the grid,
// it is settled. (The loop the counter closes beyond the twist at its other
// end is cut off there as a counter of its own, its side read through the
// few points left of its curve run some 27 units off the arc it came with,
// as before.)
TEST(LetterFinish, CounterGrazingItselfOnWholeUnitsIsSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_counter_grazing_itself.txt");
    expect_settled(in, 1, false, 0.0, true, 27);
}

// A textura m of the wide slider sweep whose slit counters between stem and
// arch each hold a curve run that curls out past its end corner to a needle
// tip and back into that corner: the fullness step put the two curve points
// beyond the run's chord on that corner, so the contour passed it three
// times, and on whole units the slit crossed itself by a hair; the m was left
// out. Finished on the grid, it is settled, the slits keeping their place.
// (The curve point before the corner is read as an arc aimed at the points
// on the corner, from which the run turns straight back: its arc from the
// point before swings 14 units off its chord, against the arcs before it.
// Without them it lies within 3 units of its chord, up to 12 units off that
// reading.)
TEST(LetterFinish, CurveRunsCurlingBackIntoTheirEndCornerAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_curling_back_into_their_run_end.txt");
    expect_settled(in, 1, false, 0.5, true, 15);
}

// An m of a weighted sweep at a hairline pen, squeezed to a hundredth of its
// width, whose ink between a counter and a notch of its outer contour is a
// wall a third of a unit thin for 2400 units: on whole units the counter
// crosses the notch, and settled, the ink kept a needle of that wall a unit
// wide, its side on the notch's side for 48 units, two contours sharing
// that stretch, which the engine's crossing search reads as a touch; the m
// went into the font so. Finished on the grid, it is settled, the counter
// and the notch apart (its strokes, two units wide, lie up to half a unit
// off on whole units all along).
TEST(LetterFinish, InkSettledIntoANeedleAlongANotchIsSettledAgain)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_settled_into_a_needle_along_their_notch.txt");
    expect_settled(in, 1, false, 0.25, true);
}

// An e of a narrow pen (a hairline of a few units between its eye and its
// edge) whose contouring left a fold on the edge where the bowl's stroke
// steps: a corner, 42 units down to a curve point, 12 back up to the next
// curve point, then 570 along the hairline. On whole units the fold's tip
// goes, and the curve run read on from the corner through the next point
// left that point steeply, sagging 26 units off its chord, across the eye:
// the letter went into the font with its contours crossing (the quick search
// read no side near enough), or, once that was seen, had its eye cut open.
// Finished, the eye stays shut, the edge within 5 units of the letter as it
// came (the run's arc beyond the point that became a corner bows 4 units off
// its chord, which the points beside the fold had read as a line).
TEST(LetterFinish, FoldTipsAtCurvePointsLeaveTheRunBesideThemInPlace)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_fold_tip_at_a_curve_point.txt");
    expect_settled(in, 1, false, 0.5, true, 5);
}

// An x of the wide slider sweep whose contouring left a small loop turning
// against the ink at the corner of the notch between two arms, lying in the
// ink and meeting the outer contour at that corner, its points on the outer
// contour's sides by a hair either way: turned by depth, it went into the font
// as ink inside ink, turning as the outer contour around it. Finished, every
// contour lying in another turns the other way.
TEST(LetterFinish, LoopsInTheInkAtANotchCornerTurnByTheirDepth)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_loop_at_a_notch_corner.txt");
    ASSERT_TRUE(in.good());
    std::string word, name, rest;
    int n = 0;
    in >> word >> name >> word >> n;
    std::getline(in, rest);
    const Outline o = read_points(in, n);
    letter_outline letter{};
    put_points(o, letter);
    EXPECT_FALSE(finish_letter(&letter));
    ASSERT_GT(letter.count, 0);
    std::vector<std::pair<int, int>> cs; // first point, the closing point
    for (int i = 0; i < letter.count;) {
        int j = i + 1;
        while (j < letter.count && letter.labels[j] != 12) ++j;
        cs.emplace_back(i, j - 1);
        i = j;
    }
    const auto area = [&](const std::pair<int, int>& c) {
        double a = 0;
        for (int k = c.first; k < c.second; ++k)
            a += static_cast<double>(letter.x[k]) * letter.y[k + 1] -
                 static_cast<double>(letter.x[k + 1]) * letter.y[k];
        return a;
    };
    // Whether (px, py) lies inside contour c's polygon or within a unit of
    // its sides.
    const auto in_or_on = [&](const std::pair<int, int>& c, double px, double py) {
        bool in = false;
        for (int k = c.first; k < c.second; ++k) {
            const double ax = letter.x[k], ay = letter.y[k];
            const double bx = letter.x[k + 1], by = letter.y[k + 1];
            if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
            const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
            const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len, 0.0, 1.0);
            if (std::hypot(ax + t * dx - px, ay + t * dy - py) <= 1.0) return true;
        }
        return in;
    };
    for (const auto& a : cs)
        for (const auto& b : cs) {
            if (&a == &b || std::fabs(area(a)) >= std::fabs(area(b))) continue;
            bool inside = true;
            for (int k = a.first; k < a.second && inside; ++k)
                inside = in_or_on(b, letter.x[k], letter.y[k]);
            if (inside) {
                EXPECT_NE(area(a) > 0, area(b) > 0) << "contour at " << a.first;
            }
        }
}

// Two triangles of one contour that touch at a point without crossing stay a
// letter that does not cross.
TEST(LetterFinish, ContourTouchingItselfAtAPointDoesNotCross)
{
    letter_outline letter{};
    const int16_t labels[] = {12, 13, 13, 13, 13, 13, 13};
    const float x[] = {100, 200, 200, 100, 0, 0, 100};
    const float y[] = {100, 200, 0, 100, 0, 200, 100};
    std::copy(labels, labels + 7, letter.labels);
    std::copy(x, x + 7, letter.x);
    std::copy(y, y + 7, letter.y);
    letter.count = 7;
    EXPECT_FALSE(finish_letter(&letter));
    EXPECT_GT(letter.count, 0);
}

// Finishes the recorded letter of file (its head names the grid it is stored
// on, 2) on that grid and checks it as the font holds it against the letter
// as it came, within limits ("hausdorff area-per-length").
static void expect_finished_on_grid_of_two(const std::string &file, const char *limits)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + file);
    ASSERT_TRUE(in.good());
    std::string word, name, rest;
    int n = 0;
    float grid = 1;
    in >> word >> name >> word >> n >> word >> grid;
    std::getline(in, rest);
    ASSERT_EQ(grid, 2.0f);
    const Outline o = read_points(in, n);
    letter_outline letter{};
    put_points(o, letter);
    EXPECT_FALSE(finish_letter_on_grid(&letter, grid));
    // On the grid, as the font holds it.
    Outline done;
    for (int i = 0; i < letter.count; ++i) {
        done.labels.push_back(letter.labels[i]);
        done.x.push_back(grid * std::round(letter.x[i] / grid));
        done.y.push_back(grid * std::round(letter.y[i] / grid));
    }
    done.count = letter.count;
    std::ostringstream cases;
    cases << "case " << name << " " << limits << "\n";
    write_rings(cases, "in", o);
    write_rings(cases, "out", done);
    EXPECT_EQ(check_finished(cases.str()), "");
}

// An m of the wide slider sweep whose advance spans more than 32767 units,
// so that the font stores it on a grid of two units: finished in whole units
// and then put on that grid by the font, its curve run bulged across a side
// beside it. Finished on the grid, it is settled as the font holds it: its
// rings simple, its region the letter's.
TEST(LetterFinish, LettersStoredOnACoarserGridAreFinishedOnIt)
{
    // The region within 3 steps of the grid (6 units), the areas within the
    // 1.42 units a point moves per unit of length besides.
    expect_finished_on_grid_of_two("letters_stored_on_a_coarser_grid.txt", "6 1.42");
}

// A g of the wide slider sweep stored on a grid of two units, its tail a
// thin lens of curve points (about 9 units across). In steps of the grid its
// long arcs are too flat to read as arcs and the lens is simple; at full
// size, as the font holds it, they read as arcs and cross by a third of a
// unit. Finished on the grid, it is simple as the font holds it. (The finish
// flattens the lens's needle tip, some 600 units of ink a few units wide:
// the region is compared within that.)
TEST(LetterFinish, ThinLensStoredOnACoarserGridIsSimpleAtFullSize)
{
    expect_finished_on_grid_of_two("thin_lens_stored_on_a_coarser_grid.txt", "600 1.42");
}

// Stroked characters of the wide slider sweep (capitals, digits and signs,
// as the stroking gives them, before the font rounds their points) that
// cross themselves as the font holds them: sides that cross cleanly once the
// points are rounded or the character is turned back upright; a side running
// straight back along the one before it once the points are put on the grid
// of two units that a character as wide as a capital at the widest stretch
// is stored on ("grid 2"); arcs that leave the sharp corner of a spike's tip
// and bulge across the straight side before it in a lens too thin for the
// crossing test (one of them with a curve point that the rounding puts onto
// its neighbour earlier in the contour, which once had the wrong point made
// a corner and the character left out); needles whose side leaving the tip, a curve, turns back
// across the side arriving (a curve, or a line) a section on, in lenses of
// half a square unit to three; a straight spike whose way back crosses the
// side it left by 0.9 units past its base, by under a tenth of a unit (the
// crossing search reads that as a touch); straight strokes of a hairline pen
// held almost along them, parallelograms half a unit thick whose long sides
// the rounding swaps over (once settled by the letters' finish, which took
// the whole stroke for a fold and left the character out); a hairline
// stroke a unit thick whose long sides cross at so shallow an angle, or
// touch at a point of one lying on the other, that the crossing search
// reads them as touching (both went into the font so); characters in
// whole units whose chords cross nowhere but whose arcs, as the engine reads
// them, cross a side of their own contour or another's (hairline strokes of
// a flat pen, curve runs rounded onto each other); a needle a quarter of a
// unit wide whose sides, read as lines, the rounding swapped over just below
// its tip, by less than the crossing search's contact band (it went into the
// font so); characters of a hairline pen (a ring a few units wide, a
// character with thin counters, one of a single contour) whose arcs, read
// through their few points on whole units, swing across another contour or
// the contour's own other side, and which the letters' finish settled only
// off their region (they were left out): read through curve points along
// their arcs, they hold on whole units; a diagonal hairline stroke a unit
// wide, one long contour with curves, whose straight sides the rounding
// swapped over, which neither the finish (it cut the stroke in two) nor the
// reading along its arcs settled (it was left out); a needle of a hairline
// pen between two straight sides, the shorter 15 units long after a curve
// run, whose far end the rounding put a tenth of a unit across the longer
// side, so that the run arriving there crossed that side below the tip
// (the finish took the tip off as a fold, 15 units off the character, and
// it was left out); a diagonal hairline stroke half a unit wide whose
// straight sides the rounding put across each other over its last 50 units
// by under a tenth of a unit, the curve run after the corner there crossing
// back (it went into the font so); a bracket of a hairline pen held along
// its slanted stem, the stem a unit wide, whose two corners where the stem
// meets the top bar the rounding puts on one point: the contour touches
// itself there without crossing (it went into the font so); a sign of a
// hairline pen whose arcs cross on whole units, and which, read through
// curve points along its arcs, had a long straight side after a stroke
// end's tangent point read as an arc 8 units off the side (it was left out);
// a counter of a hairline pen a few units wide whose tip lies between two
// curve runs, where the rounding put the curve point before the tip, half a
// unit from the other side, across it (the finish cut 180 units of the tip
// off, and it was left out); a ring of a hairline pen two units wide whose
// inner side is one long arc through few points, bulging two units off its
// chord up to the outer side, a hair across it on whole units (the outer
// side's points lie two units from the arc's chord and the rounding moved
// them a hair away from the arc: it was left out); a sign of a hairline pen
// squeezed narrow whose counter runs along its outer contour for a hundred
// units with under half a unit of ink between them, both sides long arcs
// through few points, which on the nearest units cross in a lens (the
// finish cut the stroke through there, 14 units off, and it was left out);
// an ampersand of a flat pen a unit wide whose upper counter touches the
// outer contour at a point they share, where the stroke runs along the
// pen's edge to nothing, and whose arcs beside that point cross on the
// nearest units: with a point next to it moved to the unit beyond, that
// point lies a step and a fifth from its own x though on a grid point
// around its place (x from the character's left end), and the region check,
// which reads both counters as ink where the arcs of the stroked character
// itself cross by a hair beside that point, refused it (it was left out);
// a 6 of a hairline pen whose counter, a sliver a few units wide between
// two strokes of its bowl, starts at a corner the corner passes made smooth,
// which the rounding put a hundredth of a unit inside the arc leaving the
// sliver's tip six units away: read through chords, that arc passes the
// start (it went into the font so).
// Finished, they are settled: every ring simple, the engine's reading simple
// contours apart from each other, and the region the stroked character's
// within 3 units (rounding moves a point by up to 0.71 units a unit of grid).
TEST(StrokedCharFinish, CrossingsOnWholeUnitsAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/stroked_chars_crossing_on_whole_units.txt");
    ASSERT_TRUE(in.good());
    std::ostringstream cases;
    std::string word, name, rest;
    int chars = 0;
    while (in >> word) {
        ASSERT_EQ(word, "case");
        int n = 0;
        in >> name >> word >> n;
        std::getline(in, rest);
        // A character whose widths span more than 32767 units is stored on
        // a grid of coarser steps ("grid G").
        float grid = 1;
        std::istringstream(rest) >> word >> grid;
        SCOPED_TRACE(name);
        const Outline o = read_points(in, n);
        Outline done = o;
        done.labels.resize(kLetterCapacity);
        done.x.resize(kLetterCapacity);
        done.y.resize(kLetterCapacity);
        EXPECT_TRUE(finish_stroked_char(&done.count, done.labels.data(), done.x.data(),
                                        done.y.data(), kLetterCapacity, grid));
        // On that grid, as the font holds it (x from its left end).
        const float xmin = *std::min_element(done.x.begin(), done.x.begin() + done.count);
        for (int i = 0; i < done.count; ++i) {
            done.x[i] = grid * (std::round((done.x[i] - xmin) / grid) + std::round(xmin / grid));
            done.y[i] = grid * std::round(done.y[i] / grid);
        }
        EXPECT_FALSE(tov::outline_reading_crosses(done.count, done.labels.data(), done.x.data(),
                                                  done.y.data()));
        // Some characters hold a contour that runs out to a point and back
        // (it encloses nothing, and no ring is made of it).
        std::ostringstream rings;
        write_rings(rings, "in", o);
        write_rings(rings, "out", done);
        cases << "case " << name << " 3 0.71\n";
        std::istringstream lines(rings.str());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            int count = 0;
            for (std::string w; words >> w;) ++count;
            if (count >= 7) cases << line << '\n';
        }
        ++chars;
    }
    EXPECT_EQ(chars, 35);
    EXPECT_EQ(check_finished(cases.str()), "");
}

namespace {

// The one case of a stroked-character fixture, as the finish takes it.
Outline read_stroked_char(const std::string& file)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + file);
    EXPECT_TRUE(in.good()) << file;
    std::string word, name, rest;
    int n = 0;
    in >> word >> name >> word >> n;
    std::getline(in, rest);
    return read_points(in, n);
}

// o finished on whole units by finish_stroked_char, in the room of a letter;
// false where the finish leaves it out.
bool finish_stroked_copy(const Outline& o, Outline& done)
{
    done = o;
    done.labels.resize(kLetterCapacity);
    done.x.resize(kLetterCapacity);
    done.y.resize(kLetterCapacity);
    return finish_stroked_char(&done.count, done.labels.data(), done.x.data(), done.y.data(),
                               kLetterCapacity, 1.0f);
}

}  // namespace

// A hairline character (an @ of the sweep) whose counter in its tail runs
// 0.02 units from the tail's outer side, the corners there made smooth by
// the corner passes: as read, the two sides cross by a tenth of a unit, and
// on whole units too. The letters' finish opens the counter into a notch,
// reading it through curve points along its arcs takes more points than the
// writer holds, and its long curve runs swing by almost 5 units on whole
// units alone (it was left out). With the sides kept apart on the grid
// points around their places it is settled: every point within a unit of
// its place, the counter kept, no contour crossing itself or another as
// read.
TEST(StrokedCharFinish, CounterByAHairFromItsHolderIsKeptApart)
{
    const Outline o = read_stroked_char("stroked_char_counter_by_a_hair.txt");
    ASSERT_EQ(o.count, 310);
    Outline done;
    ASSERT_TRUE(finish_stroked_copy(o, done));
    ASSERT_EQ(done.count, o.count);
    int contours = 0;
    for (int i = 0; i < o.count; ++i) {
        EXPECT_EQ(done.labels[i], o.labels[i]) << i;
        EXPECT_EQ(done.x[i], std::round(done.x[i])) << i;
        EXPECT_EQ(done.y[i], std::round(done.y[i])) << i;
        EXPECT_LE(std::fabs(done.x[i] - o.x[i]), 1.0f) << i;
        EXPECT_LE(std::fabs(done.y[i] - o.y[i]), 1.0f) << i;
        contours += done.labels[i] == 12;
    }
    EXPECT_EQ(contours, 3);
    EXPECT_FALSE(tov::outline_reading_crosses(done.count, done.labels.data(), done.x.data(),
                                              done.y.data()));
    EXPECT_FALSE(tov::outline_contours_cross(done.count, done.labels.data(), done.x.data(),
                                             done.y.data()));
}

// The grid of a character: whole units, but two where its advance (the box
// and its side bearings) spans more than 32767 units, and three above 65534.
TEST(StrokedCharFinish, GridCoarsensAboveTheStoredSpan)
{
    const float x[] = {0, 20000}, y[] = {0, 5000};
    EXPECT_EQ(stored_char_grid(2, x, y, 100, 100), 1.0f);
    EXPECT_EQ(stored_char_grid(2, x, y, 6000, 6767), 1.0f);
    EXPECT_EQ(stored_char_grid(2, x, y, 6000, 6768), 2.0f);
    EXPECT_EQ(stored_char_grid(2, x, y, 30000, 20000), 3.0f);
}

// A stroked character that does not cross in whole units (nor has an arc
// bulging across a side at a sharp corner) is left as the stroking gave it
// (the font rounds its points), and so is one with too few points to
// enclose anything.
TEST(StrokedCharFinish, OthersStayAsStroked)
{
    const std::vector<int16_t> labels = {12, 13, 14, 14, 14, 13, 13, 13};
    const std::vector<float> x = {0.4f, 0.4f, 300.2f, 500.7f, 700.1f, 1000.6f, 1000.6f, 0.4f};
    const std::vector<float> y = {0.3f, 500.2f, 800.6f, 850.1f, 800.4f, 500.5f, 0.3f, 0.3f};
    std::vector<int16_t> l = labels;
    std::vector<float> px = x, py = y;
    int n = static_cast<int>(l.size());
    EXPECT_TRUE(finish_stroked_char(&n, l.data(), px.data(), py.data(), n));
    EXPECT_EQ(n, 8);
    EXPECT_EQ(l, labels);
    EXPECT_EQ(px, x);
    EXPECT_EQ(py, y);
    n = 3;
    EXPECT_TRUE(finish_stroked_char(&n, l.data(), px.data(), py.data(), n));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(px, x);
}

namespace {

// Checks every case's contoured rings ("out") against the region of its
// letter ("in": the nonzero-winding region of all its rings together): the
// offset moves each side across the nib by at most half the
// thickness d (by d times the root of the side's slope across the nib), so
// the contoured region holds the letter's and lies within the letter's
// Minkowski sum with the segment of d each way along (ux, uy), grown by d
// all round for the corners, and more round a corner the offset mitres: the
// miter of a corner turning by t reaches d / cos(t / 2) past it, 2.6 d at
// 135 degrees (sharper corners it cuts). The contoured rings must be simple;
// each bound may be missed by 0.2 % of the letter's area (the offset rebuilds
// curves as arcs). Empty when all agree.
std::string check_grown(const std::string& cases)
{
    const std::string base = ::testing::TempDir() + "grown_" + std::to_string(getpid());
    static const char* const script_text = R"PY(
import math, sys
from shapely.geometry import Polygon, LineString, LinearRing, Point
from shapely.ops import unary_union, polygonize
from shapely import affinity
def mitres(region, d):
    parts = []
    polys = list(region.geoms) if hasattr(region, "geoms") else [region]
    for p in polys:
        for ring in [p.exterior] + list(p.interiors):
            c = list(ring.coords)[:-1]
            for k in range(len(c)):
                (ax, ay), (bx, by), (cx, cy) = c[k - 1], c[k], c[(k + 1) % len(c)]
                ix, iy, ox, oy = bx - ax, by - ay, cx - bx, cy - by
                li, lo = math.hypot(ix, iy), math.hypot(ox, oy)
                if li == 0 or lo == 0: continue
                turn = math.acos(max(-1.0, min(1.0, (ix * ox + iy * oy) / (li * lo))))
                if turn > math.radians(45):
                    r = d / math.cos(min(turn, math.radians(135)) / 2)
                    parts.append(Point(bx, by).buffer(1.01 * r, 16))
    return unary_union(parts) if parts else Polygon()
def grown(region, d, ux, uy):
    dx, dy = d * ux, d * uy
    parts = [affinity.translate(region, dx, dy), affinity.translate(region, -dx, -dy)]
    polys = list(region.geoms) if hasattr(region, "geoms") else [region]
    for p in polys:
        for ring in [p.exterior] + list(p.interiors):
            c = list(ring.coords)
            for (ax, ay), (bx, by) in zip(c, c[1:]):
                q = Polygon([(ax - dx, ay - dy), (bx - dx, by - dy), (bx + dx, by + dy), (ax + dx, ay + dy)])
                if q.area > 1e-9: parts.append(q)
    return unary_union(parts)
bad = 0
lines = [l.split() for l in open(sys.argv[1])]
i = 0
while i < len(lines):
    head = lines[i]; i += 1
    name, d, ux, uy = head[1], float(head[2]), float(head[3]), float(head[4])
    ins, outs = [], []
    while i < len(lines) and lines[i][0] in ("in", "out"):
        v = list(map(float, lines[i][1:]))
        (ins if lines[i][0] == "in" else outs).append(list(zip(v[0::2], v[1::2])))
        i += 1
    letter = nonzero_region(ins)
    most = grown(letter, d, ux, uy).buffer(d).union(mitres(letter, d))
    simple = True
    for k, r in enumerate(outs):
        if not LinearRing(r).is_simple:
            bad += 1; simple = False; print(name, "ring", k, "crosses itself"); break
    if not simple: continue
    got = Polygon()
    for r in outs: got = got.symmetric_difference(Polygon(r))
    beyond = got.difference(most).area
    short = letter.difference(got).area
    print(name, "area %.1f beyond the grown letter, %.1f of the letter left out, of %.1f"
          % (beyond, short, letter.area))
    if beyond > 0.002 * letter.area or short > 0.002 * letter.area:
        bad += 1
        print(name, "region differs")
print("bad", bad)
sys.exit(1 if bad else 0)
)PY";
    return run_oracle(base, cases, script_text);
}


// The contoured region must hold the letter grown in full: the offset moves
// each side of the letter across the nib (along (ux, uy)) by d times the
// root of the side's share across the nib, away from the letter's ink, so
// the letter with each side swept that far must lie in the contoured region
// (its rings read even-odd) but for a strip within 0.1 d + 2 of the region's
// edge (the offset rebuilds curves as arcs). A lobe drawn inside out that the
// offset shrank instead, or a lens left inside the grown ink, falls short of
// it. Empty when all agree.
std::string check_grown_no_less(const std::string& cases)
{
    const std::string base = ::testing::TempDir() + "grown_no_less_" + std::to_string(getpid());
    static const char* const script_text = R"PY(
import math, sys
from shapely.geometry import Polygon, Point
from shapely.ops import unary_union
def rings_of(region):
    polys = list(region.geoms) if hasattr(region, "geoms") else [region]
    for p in polys:
        for ring in [p.exterior] + list(p.interiors):
            yield list(ring.coords)
def swept(region, d, ux, uy):
    parts = [region]
    for c in rings_of(region):
        for (ax, ay), (bx, by) in zip(c, c[1:]):
            tx, ty = bx - ax, by - ay
            l = math.hypot(tx, ty)
            if l == 0: continue
            m = d * math.sqrt(abs(tx * uy - ty * ux) / l)
            mx, my, e = (ax + bx) / 2, (ay + by) / 2, 0.01
            ahead = region.contains(Point(mx + e * ux, my + e * uy))
            if m < 1e-6 or ahead == region.contains(Point(mx - e * ux, my - e * uy)): continue
            s = -m if ahead else m
            q = Polygon([(ax, ay), (bx, by), (bx + s * ux, by + s * uy), (ax + s * ux, ay + s * uy)])
            if q.area > 1e-9: parts.append(q.buffer(0))
    return unary_union(parts)
bad = 0
lines = [l.split() for l in open(sys.argv[1])]
i = 0
while i < len(lines):
    head = lines[i]; i += 1
    name, d, ux, uy = head[1], float(head[2]), float(head[3]), float(head[4])
    ins, outs = [], []
    while i < len(lines) and lines[i][0] in ("in", "out"):
        v = list(map(float, lines[i][1:]))
        (ins if lines[i][0] == "in" else outs).append(list(zip(v[0::2], v[1::2])))
        i += 1
    got = Polygon()
    for r in outs: got = got.symmetric_difference(Polygon(r))
    short = swept(nonzero_region(ins), d, ux, uy).difference(got).buffer(-(0.1 * d + 2))
    print(name, "area %.1f of the growth left out beyond the slack" % short.area)
    if short.area > 1e-3:
        bad += 1
        print(name, "grows short at", [round(b) for b in short.bounds])
print("bad", bad)
sys.exit(1 if bad else 0)
)PY";
    return run_oracle(base, cases, script_text);
}

}  // namespace

namespace {

// One letter of a contouring fixture: a "case NAME points N T t alpha a" line,
// then N "label x y" lines. false at the end of the file.
bool read_fixture_letter(std::istream& in, std::string& name, float& T, float& alpha,
                         Outline& o)
{
    std::string word;
    if (!(in >> word))
        return false;
    EXPECT_EQ(word, "case");
    int n = 0;
    in >> name >> word >> n >> word >> T >> word >> alpha;
    o = read_points(in, n);
    return true;
}

// A copy of an outline in arrays of the driver's capacity.
Outline at_capacity(const Outline& o)
{
    Outline c = o;
    c.labels.resize(kLetterCapacity);
    c.x.resize(kLetterCapacity);
    c.y.resize(kLetterCapacity);
    return c;
}

// The letter o without its curve points that lie within hair of a corner
// beside them on their contour.
Outline without_curve_points_at_corners(const Outline& o, float hair)
{
    const auto corner = [&](int j) { return o.labels[j] == 12 || o.labels[j] == 13; };
    const auto near = [&](int i, int j) {
        return std::hypot(o.x[j] - o.x[i], o.y[j] - o.y[i]) < hair;
    };
    Outline d;
    for (int i = 0; i < o.count; ++i) {
        if (o.labels[i] == 14 && i > 0 && i + 1 < o.count &&
            ((corner(i - 1) && near(i, i - 1)) || (corner(i + 1) && near(i, i + 1))))
            continue;
        d.labels.push_back(o.labels[i]);
        d.x.push_back(o.x[i]);
        d.y.push_back(o.y[i]);
        ++d.count;
    }
    return d;
}

// Contours every letter of a fixture ("case NAME points N T t alpha a", then
// "label x y" lines), finished as the letter assembly does where finish is
// set, and gives the cases of check_grown; *letters counts them. Where hair
// is set, each letter is given without its curve points within hair of a
// corner beside them.
void contour_fixture(const char* file, std::ostringstream& cases, int* letters,
                     bool finish = false, float hair = 0.0f)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + file);
    ASSERT_TRUE(in.good());
    std::string name;
    float T = 0, alpha = 0;
    Outline o;
    while (read_fixture_letter(in, name, T, alpha, o)) {
        SCOPED_TRACE(name);
        Outline c = at_capacity(o);
        ASSERT_EQ(contour_letter_outline(301, &c.count, c.labels.data(), c.x.data(), c.y.data(),
                                         kLetterCapacity, &T, &alpha),
                  0);
        if (finish) {
            letter_outline letter{};
            std::copy(c.labels.begin(), c.labels.begin() + c.count, letter.labels);
            std::copy(c.x.begin(), c.x.begin() + c.count, letter.x);
            std::copy(c.y.begin(), c.y.begin() + c.count, letter.y);
            letter.count = c.count;
            EXPECT_FALSE(finish_letter(&letter));
            c.count = letter.count;
            std::copy(letter.labels, letter.labels + letter.count, c.labels.begin());
            std::copy(letter.x, letter.x + letter.count, c.x.begin());
            std::copy(letter.y, letter.y + letter.count, c.y.begin());
        }
        EXPECT_FALSE(
            tov::outline_contours_cross(c.count, c.labels.data(), c.x.data(), c.y.data()));
        c.labels.resize(static_cast<size_t>(c.count));
        c.x.resize(static_cast<size_t>(c.count));
        c.y.resize(static_cast<size_t>(c.count));
        // The offset moves every point across the nib: along x once the
        // letter is turned by a quarter turn less the pen angle.
        const double turn = 1.5707963 - alpha;
        cases << "case " << name << ' ' << std::max(T, 5.0f) / 2.0f << ' ' << std::cos(turn)
              << ' ' << -std::sin(turn) << '\n';
        write_rings(cases, "in", hair > 0.0f ? without_curve_points_at_corners(o, hair) : o);
        write_rings(cases, "out", c);
        ++*letters;
    }
}

// Contours the letters of a fixture (finished where finish is set) and
// expects `letters` of them, each grown across the nib.
void expect_grown(const char* file, int letters, bool finish = false, float hair = 0.0f)
{
    std::ostringstream cases;
    int contoured = 0;
    contour_fixture(file, cases, &contoured, finish, hair);
    EXPECT_EQ(contoured, letters);
    EXPECT_EQ(check_grown(cases.str()), "");
}

// As expect_grown, each letter grown in full besides (check_grown_no_less).
void expect_grown_in_full(const char* file, int letters, bool finish = false)
{
    std::ostringstream cases;
    int contoured = 0;
    contour_fixture(file, cases, &contoured, finish);
    EXPECT_EQ(contoured, letters);
    EXPECT_EQ(check_grown(cases.str()), "");
    EXPECT_EQ(check_grown_no_less(cases.str()), "");
}

}  // namespace

// Letters of the slider sweep whose contours cross themselves (an arm drawn
// over the letter's counter, a bowl or a tail drawn across the stem, arms
// crossing): their offsets cut into pieces crossed each other (a counter
// poking out across the letter's edge, a lobe drawn inside out) before the
// letter was contoured from the region its contours wind. Contoured, no
// contour crosses itself or another, and the region is the letter's grown
// across the nib by half the thickness each way.
TEST(LetterContouring, LettersCrossingThemselvesContourIntoTheirGrownRegion)
{
    expect_grown("letters_crossing_themselves.txt", 5);
}

// Letters of the comparison's random sets whose contours the cutting after
// the offset splits (a loop pinched off at a corner) and whose counter then
// came after the pieces split off its outer contour: the merge of the offsets
// took the counter for an outer contour of its own and filled it. Contoured,
// each keeps its counter: the region is the letter's grown across the nib.
TEST(LetterContouring, CountersStayAfterTheCuttingSplitsTheirOuterContour)
{
    expect_grown("letters_with_counters.txt", 3);
}

// Letters of the comparison's random sets whose notch grows shut at its mouth
// (the serif tips of v, w and y and the arms of x and u reaching into each
// other across the nib): the offset crosses itself a few points from a sharp
// turn, and the clean-up took the whole notch for a fold there and cut it
// out, filling it. Contoured, each keeps its notch as a counter.
TEST(LetterContouring, NotchesGrownShutStayCounters)
{
    expect_grown("letters_with_notches_grown_shut.txt", 5);
}

// Letters of the comparison's random sets whose notch or counter the offset
// closes off at its mouth where the loop it leaves is less than four offsets
// wide, as wide as a fold at a sharp turn may be: the v of set 175 (its w
// and y share the notch) and the u of set 306 between serif tips, and a u,
// an f and a k of other sets. Such a loop turns against the contour, a fold
// with it; the clean-up took it for a fold, cut it out and filled it.
// Contoured, each keeps its notch as a counter.
TEST(LetterContouring, WideNotchesGrownShutStayCounters)
{
    expect_grown("letters_with_wide_notches_grown_shut.txt", 8);
}

// Letters of the comparison's random sets (an n, a k) whose offset crosses
// itself beside a sharp turn in a loop turning against the contour yet a
// hundredth of a unit wide, where its sides run along each other: such a
// sliver is still cut as a fold (left to the rebuild, it came out as a
// contour crossing itself). Contoured, no contour crosses itself.
TEST(LetterContouring, SliversAtSharpTurnsAreCut)
{
    expect_grown("letters_with_slivers_at_sharp_turns.txt", 2);
}

// An e of the comparison's random sets (set 193) at a thicker pen (1443.4
// units, 33.1 degrees): the cutting after the offset splits its outer
// contour, its counter goes back after the piece that holds it, and the merge
// of the offsets fails in that order, grouped and as a whole; in the order
// the cutting left the contours it succeeds (without that second try the
// contouring fails and the letter is left out). That merge group by group
// leaves the counters cut ahead of the outer contour crossing it, and a contour
// crossing itself; united once more as a whole, the contouring alone (the
// editor's road, which finishes nothing) gives the letter grown across the nib.
TEST(LetterContouring, MergeFailingWithTheCounterMovedIsTriedInTheCutOrder)
{
    expect_grown("letters_merged_in_the_cut_order.txt", 1);
}

// Grown outlines (a letter after its offset, before the merge of the offsets)
// whose counters come before their outer contour or among other contours,
// united as a whole as the merge of the offsets does where its merge group
// by group fails: the counters stay holes, the specks that the offset leaves
// inside the ink among them, and where two counters meet, the larger one
// does; two counters that cross each other are both holes, their overlap
// too (the union used to fill most of one of them). So are three counters
// of a letter of the slider sweep, drawn in an outer contour of their own,
// the third within the second and the first crossing both: united by their
// depth, the third was a hole of the counters' union and came back as ink
// inside the second counter (some 620 square units, 22 units off the
// letter's region). No contour crosses itself or another, and the region is
// the ink less the counters, within 3 units.
TEST(LetterContouring, WholeUnionOfAGrownOutlineKeepsItsCounters)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/grown_outlines_with_counters.txt");
    ASSERT_TRUE(in.good());
    std::ostringstream cases;
    std::string word, name, rest;
    int letters = 0;
    while (in >> word) {
        ASSERT_EQ(word, "case");
        int n = 0;
        in >> name >> word >> n;
        std::getline(in, rest);
        SCOPED_TRACE(name);
        const Outline o = read_points(in, n);
        Outline u = o;
        u.labels.resize(kLetterCapacity);
        u.x.resize(kLetterCapacity);
        u.y.resize(kLetterCapacity);
        int status = 1;
        unite_grown_outline(kLetterCapacity, &u.count, u.labels.data(), u.x.data(), u.y.data(),
                            &status);
        ASSERT_EQ(status, 0);
        EXPECT_FALSE(
            tov::outline_contours_cross(u.count, u.labels.data(), u.x.data(), u.y.data()));
        u.labels.resize(static_cast<size_t>(u.count));
        u.x.resize(static_cast<size_t>(u.count));
        u.y.resize(static_cast<size_t>(u.count));
        cases << "case " << name << " 3\n";
        write_rings(cases, "in", o);
        write_rings(cases, "out", u);
        ++letters;
    }
    EXPECT_EQ(letters, 7);
    EXPECT_EQ(check_finished(cases.str()), "");
}

// A g of the comparison's random sets whose contours cross themselves and
// whose first contouring leaves pieces crossing each other: united, its lower
// lobe touches its body in one point, and the contouring of the union grows
// lobe and body into each other. That result, united once more, is the grown
// letter; the first contouring, kept before, lost the upper bowl once the
// letter was finished. Contoured and finished, the region is the letter's
// grown across the nib.
TEST(LetterContouring, PartsTouchingInAPointGrowIntoOneOutline)
{
    expect_grown("letters_touching_in_a_point.txt", 1, true);
}

// Letters of the comparison's random sets whose contours cross themselves
// while the first contouring leaves no crossing to tell that it went wrong:
// a d whose stem endings twist into lobes drawn inside out (their offsets
// shrank them), an h whose arch crosses its own stem (the arch was lost), a
// j whose flag, drawn inside out, is thinner than the pen: shrunk by more
// than its thickness it turns right way out again, a sliver in the middle of
// where the flag was, every point of the letter short of it by less than
// half the offset.
// They are contoured from the region their contours wind, and that keeps
// what the union gives: the counter of a b, whose union turns the other way
// than the letter (a counter put back as it came turned as the ink and was
// filled), and the hole that an h's arch over its stem leaves, which touches
// its outer contour where the arch crossed the stem (left after another
// contour, it was taken for that one's hole and filled). Contoured, each
// region is the letter's grown across the nib.
TEST(LetterContouring, ContoursCrossingThemselvesGrowFromTheRegionTheyWind)
{
    expect_grown("letters_crossing_themselves_uncrossed_offsets.txt", 5);
}
// An e contoured at a pen 1049 units thick whose bowl's side carries a
// tongue a few units long where its stroke meets itself, ending in hairpins
// whose sides run nearly along the direction the letter grows in: their
// bevels cut back across the corners into the ink of the bowl's foot, and
// every road lost that ink. Contoured, the letter is grown across the nib.
TEST(LetterContouring, HairpinsAlongTheGrowthKeepTheInkAroundThem)
{
    expect_grown("letters_with_hairpins_along_the_growth.txt", 1);
}
// The contouring as the editor calls it, with the letters' settings, on
// letters whose merge of the offsets left a contour crossing itself (in the
// order the cutting left the contours, or in the first): it succeeds with no
// contour crossing itself, or fails and gives the outline back as it came.
TEST(LetterContouring, ContouringHandsOnNoContourCrossingItself)
{
    int contoured = 0;
    for (const char* file :
         {"letters_merged_in_the_cut_order.txt", "letters_merged_crossing_themselves.txt"}) {
        std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + file);
        ASSERT_TRUE(in.good());
        std::string name;
        float T = 0, alpha = 0;
        Outline o;
        while (read_fixture_letter(in, name, T, alpha, o)) {
            SCOPED_TRACE(name);
            rotate_points(o.count, o.x.data(), o.y.data(), 0.0f, 0.0f, 1.5707963f - alpha);
            Outline c = o;
            c.labels.resize(kLetterCapacity);
            c.x.resize(kLetterCapacity);
            c.y.resize(kLetterCapacity);
            contouring_settings_defaults();
            const float table[44] = {};
            lgcn_parameters(std::max(T, 5.0f) / 2.0f, 0.0f, 1.0f, 2, 1, 0, 0.0f, 2000.0f, 0.1f,
                            2.0f, 2.0f, 5.0f, 0.1f, 0.00001f, 50.0f, 0.1f, table);
            std::vector<int16_t> khead(1000);
            std::vector<std::vector<float>> work(9, std::vector<float>(kLetterCapacity));
            float* w[9];
            for (int k = 0; k < 9; ++k) w[k] = work[k].data();
            ASSERT_EQ(fkhvdx(c.labels.data(), c.x.data(), c.y.data(), c.count, khead.data(), 1000,
                             nullptr),
                      0);
            int status = -1;
            lgcn(c.labels.data(), c.x.data(), c.y.data(), kLetterCapacity, w, khead.data(), 1000,
                 &c.count, 0, &status);
            if (status != 0) {
                ASSERT_EQ(c.count, o.count);
                EXPECT_TRUE(std::equal(o.x.begin(), o.x.end(), c.x.begin()));
                EXPECT_TRUE(std::equal(o.y.begin(), o.y.end(), c.y.begin()));
                continue;
            }
            ++contoured;
            for (int i = 0; i < c.count;) {
                int j = i + 1;
                while (j < c.count && c.labels[j] != 12) ++j;
                EXPECT_FALSE(tov::outline_contours_cross(j - i, c.labels.data() + i,
                                                         c.x.data() + i, c.y.data() + i))
                    << "contour from point " << i;
                i = j;
            }
        }
    }
    EXPECT_EQ(contoured, 5);
}

// Letters of the comparison's random sets (an x at the thinnest pen, an a, two
// w's) whose merge of the offsets leaves a contour crossing itself, which the
// contouring handed on as its result: the contouring alone (no finishing, as
// the editor contours an outline) gives the letter grown across the nib, with
// no contour crossing itself or another.
TEST(LetterContouring, MergeLeavingAContourCrossingItselfIsSettled)
{
    expect_grown("letters_merged_crossing_themselves.txt", 4);
}

// The e of set 193 at thinner pens and a b of set 300, whose merge of the
// offsets failed in both orders (and the contouring with it): the first
// contouring failing, the letter is contoured from the region its contours
// wind, and that gives the letter grown across the nib.
TEST(LetterContouring, ContouringThatFailsIsTriedFromTheUnitedLetter)
{
    expect_grown("letters_failing_in_both_merge_orders.txt", 4);
}

// Letters of the comparison's random sets (a d, a g and two q's) where the
// search for the crossing of a loop meets the piece from an offset contour's
// last point to the point after its start: read from the last point, its
// tangent there (or, at a corner after the start, the tangent arriving at the
// corner) came from elements no tangent pass had written for the contour, and
// the contouring took what the work arrays held before. With the arrays filled
// beforehand with zeros, NaNs, ones or large values, the contouring is the
// same; each letter is grown across the nib.
TEST(LetterContouring, ContouringReadsNoTangentLeftInTheWorkArrays)
{
    const char* const file = "letters_searched_for_loops_across_the_offset_start.txt";
    expect_grown(file, 4);
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + file);
    ASSERT_TRUE(in.good());
    std::string name;
    float T = 0, alpha = 0;
    Outline o;
    while (read_fixture_letter(in, name, T, alpha, o)) {
        SCOPED_TRACE(name);
        rotate_points(o.count, o.x.data(), o.y.data(), 0.0f, 0.0f, 1.5707963f - alpha);
        contouring_settings_defaults();
        const float table[44] = {};
        lgcn_parameters(std::max(T, 5.0f) / 2.0f, 0.0f, 1.0f, 2, 1, 0, 0.0f, 2000.0f, 0.1f,
                        2.0f, 2.0f, 5.0f, 0.1f, 0.00001f, 50.0f, 0.1f, table);
        Outline first;
        int first_status = -1;
        for (const float fill : {0.0f, std::nanf(""), 1.0f, -30000.0f}) {
            Outline c = at_capacity(o);
            std::vector<int16_t> khead(1000);
            std::vector<std::vector<float>> work(9, std::vector<float>(kLetterCapacity, fill));
            float* w[9];
            for (int k = 0; k < 9; ++k) w[k] = work[k].data();
            ASSERT_EQ(fkhvdx(c.labels.data(), c.x.data(), c.y.data(), c.count, khead.data(), 1000,
                             nullptr),
                      0);
            int status = -1;
            lgcn(c.labels.data(), c.x.data(), c.y.data(), kLetterCapacity, w, khead.data(), 1000,
                 &c.count, 0, &status);
            c.labels.resize(static_cast<size_t>(c.count));
            c.x.resize(static_cast<size_t>(c.count));
            c.y.resize(static_cast<size_t>(c.count));
            if (fill == 0.0f) {
                first = c;
                first_status = status;
                continue;
            }
            SCOPED_TRACE(fill);
            EXPECT_EQ(status, first_status);
            EXPECT_EQ(c.labels, first.labels);
            EXPECT_EQ(c.x, first.x);
            EXPECT_EQ(c.y, first.y);
        }
    }
}

// The o of one of the comparison's random sets (set 300) at thicker pens, and
// its d: where the offset turns at a corner, the loop cutting cuts off a
// swallowtail, a sliver turning against the contour that lies outside its
// offset and touches it in the point where it was cut off. Read as ink
// touching the offset in a point, it made the merge of the offsets fail, and
// the o's contouring with it. Contoured, each letter is grown across the nib.
TEST(LetterContouring, SwallowtailsCutOffAtCornersGo)
{
    expect_grown("letters_with_swallowtails_at_corners.txt", 3);
}

// An a and a w of the comparison's random sets (sets 231 and 301) whose
// offsets are ink pieces crossing each other (the a's hook across its bowl,
// the w's halves), one of which the nesting test puts inside another: the
// merge group by group took it for a hole of the contour before it and
// failed. Merged with those pieces as ink, the letters are grown across the
// nib.
TEST(LetterContouring, InkPiecesInsideOthersMergeAsInk)
{
    expect_grown("letters_with_ink_pieces_inside_others.txt", 2);
}

// The p of one of the comparison's random sets (set 300) at a thinner pen:
// where its offset turns at a corner, the loop cutting leaves a fold (the
// offset runs 47 units back along itself, less than 2 units wide), and the
// union of the offsets failed on it in every order, the contouring with it.
// Without the fold the union holds; contoured, the p is grown across the nib.
TEST(LetterContouring, FoldLeftAtACornerGoesWhenTheUnionFails)
{
    expect_grown("letters_with_folds_at_corners.txt", 1);
}

// A g and an m of the comparison's random sets at other pens (sets 120 and
// 303, thicker and turned), contoured from the region their contours wind:
// the grown parts of the united letter cross each other, and the ink does
// not unite without its counters (or the counters put back cross it). The
// first contouring, kept before, had lost ink (the g a tenth of its own).
// United as a whole with its counters, each is the letter grown across the
// nib. So is set 231's b, whose counter crosses itself and meets its outer
// contour at two corners (the union of the letter was refused before, and
// its first contouring grew hundreds of units off).
TEST(LetterContouring, GrownLetterWhoseInkDoesNotUniteAloneUnitesWithItsCounters)
{
    expect_grown("letters_whose_grown_ink_unites_with_its_counters.txt", 3);
}

// The w of one of the comparison's random sets (set 59): the cutting of its
// offset leaves loops of a few hundred square units turning against the ink
// inside it, two of which cross, and the merge group by group failed on them
// (the whole union covered it, at more cost). The contouring drops such
// loops after the merge; dropped before it, the merge group by group holds,
// and the w is grown across the nib.
TEST(LetterContouring, TinyLoopsInsideTheInkGoBeforeTheMerge)
{
    expect_grown("letters_with_tiny_loops_inside_the_ink.txt", 1);
}

// The v of a weighted slider sweep's set (seed 2294, set 35: a pen 1732 units
// wide and as thick at 51.15 degrees, basic serifs) whose union leaves a notch
// a unit deep in its top side beside the right serif: the side dips a unit
// and climbs back over 1125 units. Its dip turns against the nib, and the
// offset of that side runs back across the top side's, throwing a swallowtail
// out above the letter, which the loop cutting cut off as a loop of 13600
// square units turning against the contour. It was kept as a counter though
// it lies outside the grown letter, and the v went into the font with a
// triangle beside its top side, sharing that stretch with it. Contoured, the
// v is one contour grown across the nib.
TEST(LetterContouring, SwallowtailsThrownOutAtNotchesAUnitDeepGo)
{
    expect_grown("letters_with_notches_a_unit_deep.txt", 1);
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_notches_a_unit_deep.txt");
    std::string name;
    float T = 0, alpha = 0;
    Outline o;
    ASSERT_TRUE(read_fixture_letter(in, name, T, alpha, o));
    Outline c = at_capacity(o);
    ASSERT_EQ(contour_letter_outline(301, &c.count, c.labels.data(), c.x.data(), c.y.data(),
                                     kLetterCapacity, &T, &alpha),
              0);
    EXPECT_EQ(std::count(c.labels.begin(), c.labels.begin() + c.count, 12), 1);
}

// A k of the slider sweep (set 80, contoured 233 units thick at 25.4 degrees)
// whose counter between stem and leg, shrunk by the offset, turns
// back at a corner in a notch a few units deep. Taking the flat points out
// cut the corner after the notch across it, and the counter crossed itself
// on every road, so the letter was left out. Contoured, the k is grown across
// the nib.
TEST(LetterContouring, FlatPointAfterANotchStays)
{
    expect_grown("letters_with_notches_at_flat_points.txt", 1);
}

// A w of the comparison's random sets whose first contouring leaves a piece
// of a shrunk counter, a triangle of 2800 square units, poking out across the
// grown edge of the ink. United, the ink with its counters put back crosses
// again, and the whole union fails; the letter's finish settles it, taking the
// counters out of the united ink. Contoured (and finished as the letter
// assembly does), the w is grown across the nib.
TEST(LetterContouring, CounterPokingOutAcrossTheInkIsTakenOut)
{
    expect_grown("letters_with_counters_poking_out.txt", 1);
    expect_grown("letters_with_counters_poking_out.txt", 1, true);
}

// g's of seeded sweeps (thin pens, most a unit or a few thick) whose upper
// bowl's counter, put back after the ink was united, crosses it: where the
// hairline bowl runs along its counter, the counter pokes out across the
// ink's edge, or runs across a stem. The merge of the offsets read the
// counter as ink of its own and filled it, every road bulged far beyond the
// letter's growth, and the g was left out. With the counters united and
// taken out of the ink, their parts outside it kept as ink, each g contours
// (and finishes) into its grown region. Last, a hairline r whose lens-shaped
// counter, kept whole by the union, ends in a corner of the outer contour:
// contoured, the grown ink crossed the shrunk counter at that tip, and every
// road filled the counter (the counters put back had not crossed the united
// ink, so none took them out); it grows with its counter now.
TEST(LetterContouring, CountersCrossingTheUnitedInkAreTakenOutOfIt)
{
    expect_grown("letters_with_counters_across_the_united_ink.txt", 8);
    expect_grown("letters_with_counters_across_the_united_ink.txt", 8, true);
}

// Letters of the comparison's random sets and of seeded sweeps at the
// ranges' ends (thin and thickest pens, stretched, slanted back) whose single
// contour crosses itself many times, running back along itself where serifs
// and stems are drawn over each other: the offset of such a contour keeps
// only its widest piece (an n and an m lost a half and a third of their
// grown region), the union of the letter fails on it or gives more points
// than the contouring takes, and every road from it lost ink, so the letter
// was left out. Cut into the loops of the region it winds, its folds out
// first, each contour grows: contoured, and finished as the letter assembly
// does, each letter is grown across the nib. (The last, an m, has serif tips
// that the chords through the points of its contouring's curves pass, where
// its arcs hold them.)
TEST(LetterContouring, ContoursRunningBackAlongThemselvesGrowFromTheirLoops)
{
    expect_grown("letters_running_back_along_themselves.txt", 10);
    expect_grown("letters_running_back_along_themselves.txt", 10, true);
}

// An f and an s of a seeded sweep (pen 743 units held at 56 degrees), each a
// single contour crossing itself, whose stem's side is drawn up from the foot
// of a slanted stroke and later down over itself past that foot: the region
// the contour winds turns there by 127 degrees where the contour as drawn
// turns by 53, and the offset of the united letter mitres that corner twice
// as far out as the reach read on the drawn corners allowed. Every road's
// contouring grew just past that reach, and both letters were left out.
// Contoured, and finished as the letter assembly does, each is grown across
// the nib.
TEST(LetterContouring, CornersOfTheWoundRegionWhereSidesRunBackGrow)
{
    expect_grown("letters_with_sides_running_back_over_a_corner.txt", 2);
    expect_grown("letters_with_sides_running_back_over_a_corner.txt", 2, true);
}

// Corners of a seeded sweep's letters at the thickest pens that turn by 130
// degrees (an f's crossbar serif, an m's foot serif), which the offset mitres:
// the miter reaches 1.8 offsets past the corner, where the letter grown by
// the offset all round ends after one. The serif corner contoured alone (an
// outline the first contouring settles) reaches as far as in its letter, which
// is contoured from the loops of the region its contours wind. Contoured, and
// finished as the letter assembly does, each is grown across the nib.
TEST(LetterContouring, MitredCornersReachPastTheGrownLetter)
{
    expect_grown("letters_with_mitred_corners.txt", 3);
    expect_grown("letters_with_mitred_corners.txt", 3, true);
}

// Two g's of a seeded sweep (pen angles 57 and 60 degrees) with a large body
// turning clockwise and a small counter-clockwise contour that crosses itself
// and lies across the body. United with the contours joined at their shared
// corners, the overlap of the two is a hole, as the joined outline winds; read
// contour by contour the small contour would be ink there, and a union judged
// that way was refused, so that every road failed and the g was left out.
// Contoured, and finished as the letter assembly does, each is grown across
// the nib.
TEST(LetterContouring, CounterCrossingOverItsBodyGrowsWithTheBody)
{
    expect_grown("letters_with_counters_crossing_the_body.txt", 2);
    expect_grown("letters_with_counters_crossing_the_body.txt", 2, true);
}

// An m of a seeded sweep whose contour crosses itself and runs back along
// itself, two of its arcs running nearly along each other across the middle
// stem: they cross twice a hair apart (0.0015 units), and the two crossings
// came back from their rounded places in the other order. The cutting into
// loops took the arc between them as nearly a full turn, and the lens it cut
// there kept that arc's middle 18,000 units off, far outside the letter, so
// no loop was taken and the letter was left out. Its loops lie within the
// letter's box; contoured, and finished as the letter assembly does, the m
// is grown across the nib.
TEST(LetterContouring, CrossingsAHairApartCutNoLoopOutsideTheLetter)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_crossings_a_hair_apart.txt");
    std::string name;
    float T = 0, alpha = 0;
    Outline o;
    ASSERT_TRUE(read_fixture_letter(in, name, T, alpha, o));
    float b[4];
    box(o, b);
    Outline loops = at_capacity(o);
    int n = loops.count;
    bool cut = false;
    ASSERT_EQ(tov::untangle_outline(kLetterCapacity / 2, n, loops.labels.data(), loops.x.data(),
                                    loops.y.data(), cut),
              0);
    EXPECT_TRUE(cut);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(loops.x[i] >= b[0] && loops.x[i] <= b[1] && loops.y[i] >= b[2] &&
                    loops.y[i] <= b[3])
            << i << ": " << loops.x[i] << ' ' << loops.y[i];
    }
    expect_grown("letters_with_crossings_a_hair_apart.txt", 1, true);
}

// An n, an m and an h of a seeded sweep at the thinnest pen and the least
// stretch (contoured 40000 units wide, their stems 3 units wide), each a
// single contour running back along itself, whose serifs are curves of
// 10000 units through four points. Their loops grew by a few hundred
// thousand square units, but the contouring put more points on those curves,
// and read through their points (chords 700 units off the arcs) the loops
// seemed to grow by eight million, more than growing them can give, so every
// road failed and the letters were left out. Contoured, and finished as the
// letter assembly does, each is grown across the nib.
TEST(LetterContouring, LongCurvesBetweenTheirPointsGrowAsArcs)
{
    expect_grown("letters_with_curves_long_between_points.txt", 3);
    expect_grown("letters_with_curves_long_between_points.txt", 3, true);
}

// An m of a seeded sweep at a thin pen (27 units) whose loops, cut from its
// contour running back along itself, still pass the corner at a stem's top
// twice: the serif tip between the passes, a sliver 5 units wide hanging
// from that corner with its far side along the stem's edge, turns against
// the loop it belongs to. The offset moved its sides inwards, it shrank to
// a speck and went, and the tip was lost by 50 units, so the letter was left
// out. Set apart as contours of their own, turned as their loops, the tips
// grow and join the stems: contoured, and finished as the letter assembly
// does, the m is grown across the nib.
TEST(LetterContouring, SerifTipsDrawnInsideOutGrowWithTheirStems)
{
    expect_grown("letters_with_lobes_inside_out_at_serif_tips.txt", 1);
    expect_grown("letters_with_lobes_inside_out_at_serif_tips.txt", 1, true);
}

// A u of a seeded sweep at the thinnest pen and the least stretch (the n of
// the test above turned over): contoured from its loops, its offset's
// finish leaves the contour crossing itself by a hair (a fifth of a unit)
// where a stem's slit meets a bowl's tip, and the letter was left out. Cut
// into the loops of the region it winds the way it turns, as the merge of
// the offsets settles such crossings, the u is grown across the nib.
TEST(LetterContouring, LoopsGrownCrossingByAHairAreSettled)
{
    expect_grown("letters_whose_loops_grow_crossing_by_a_hair.txt", 1);
    expect_grown("letters_whose_loops_grow_crossing_by_a_hair.txt", 1, true);
}

// Letters whose strokes are drawn twice where a counter crosses them (a
// bowl drawn over the stem, serifs crossing), so the ink winds twice there
// and the counter once against it leaves it ink, and letters whose contours
// cross themselves into such places: every road that reads the contours by
// their nesting took those parts for counters (left the ink out) or filled
// the counters (bulged beyond the growth), and the letters were left out. A
// d and a b and an o of the comparison's random sets (sets 358 and 140), and
// letters of a seeded sweep, from hairline to wide pens. Contoured from the
// region all their contours wind together, each grows across the nib.
TEST(LetterContouring, StrokesInkedTwiceAcrossACounterStayInk)
{
    expect_grown("letters_inked_twice_across_counters.txt", 11);
}

// A hairline p of a seeded sweep whose foot serif, drawn over the stem and
// across the corner of the counter, winds twice there, while the outer
// contour and the counter run along the same stretch of the stem's edge and
// meet in a point at each end of the bowl, its wall drawn to nothing there.
// Read by nesting, the counter took the serif's part inside it out as a hole;
// the region all the contours wind falls into two pieces touching at those
// points, which the offset grows into each other, and the merge of their
// offsets read the counter's long arc from such a point as little more than
// its chord. Every road lost ink or bulged past the letter's growth, and the
// letter was left out. Contoured, it is grown across the nib, also finished
// as the letter assembly does.
TEST(LetterContouring, WindingPiecesTouchingInAPointKeepTheirArcs)
{
    expect_grown("letters_whose_winding_pieces_touch_in_a_point.txt", 1);
    expect_grown("letters_whose_winding_pieces_touch_in_a_point.txt", 1, true);
}

// Letters of a seeded sweep whose contours cross themselves with straight
// sides laid over each other: a hairline d whose stem's triangle drawn over
// the bowl winds twice, beside a sliver where the bowl's curve, ending on the
// stem's edge, bulges a few units past it; and f's of thick pens whose stem,
// bar and hook are drawn over each other along the same lines. The cutting
// of the region all their contours wind into loops read a loop's side beside
// a stretch other passes run along, and took a part wound twice out as a
// hole (4 % of the d), so every road left ink out and the letters were left
// out. Read beside a stretch its own pass alone runs along, each grows
// across the nib, also finished as the letter assembly does.
TEST(LetterContouring, LoopsReadBesidePassesOverEachOtherKeepTheirInk)
{
    expect_grown("letters_with_loops_read_beside_passes_over_each_other.txt", 3);
    expect_grown("letters_with_loops_read_beside_passes_over_each_other.txt", 3, true);
}

// Round letters of a seeded sweep (and of the comparison's random sets) whose
// counter crosses itself: drawn with lobes inside out along the bowl's edge,
// it winds the way it turns in the counter's lens and in slits along the
// bowls, against it in the lobes. Read whole, the union took it for ink and
// filled the lens, and every road bulged beyond the letter's growth by 1-9 %
// of its area, so the letter was left out. Taken apart, its own turn's loops
// are counters and the rest of its region is ink: contoured, and finished as
// the letter assembly does, each is grown across the nib.
TEST(LetterContouring, CountersCrossingThemselvesStayCounters)
{
    expect_grown("letters_with_counters_crossing_themselves.txt", 11);
    expect_grown("letters_with_counters_crossing_themselves.txt", 11, true);
}

// Round letters of a seeded sweep at the thinnest pens (1 to 50 units thick
// on a 100-unit nib), whose counter pokes out across the bowl's hairlines by
// up to 10 units: there only the counter winds, and that lens is ink. Put
// back whole after the union, the counter still crossed the grown ink, and
// united with it as a whole it filled the bowl, so the letter was left out.
// Taken out of the ink where it crosses it, the rest added to the ink, the
// letter contours, and finished as the letter assembly does, each is grown
// across the nib.
TEST(LetterContouring, CountersCrossingTheHairlinesAreTakenOutOfTheInk)
{
    expect_grown("letters_with_counters_crossing_the_ink.txt", 4);
    expect_grown("letters_with_counters_crossing_the_ink.txt", 4, true);
}

// An outline that no road settles: a made-up star of seven arms, drawn as
// one curve run through its sharp tips and through its inner points a
// hundred units from its middle, at a pen 2000 units thick, which no road contours within the letter checks
// (the p of sweep set 8333 held this place until its pieces touching in a
// point were contoured with every curve pinned to its arcs). The contouring
// fails (status 2) and gives the outline back as it came, for the caller to
// report the letter.
TEST(LetterContouring, LetterNoRoadSettlesFailsUnchanged)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/letters_no_road_settles.txt");
    ASSERT_TRUE(in.good());
    std::string name;
    float T = 0, alpha = 0;
    Outline o;
    int letters = 0;
    while (read_fixture_letter(in, name, T, alpha, o)) {
        SCOPED_TRACE(name);
        Outline c = at_capacity(o);
        ASSERT_EQ(contour_letter_outline(301, &c.count, c.labels.data(), c.x.data(), c.y.data(),
                                         kLetterCapacity, &T, &alpha),
                  2);
        ASSERT_EQ(c.count, o.count);
        EXPECT_TRUE(std::equal(o.labels.begin(), o.labels.end(), c.labels.begin()));
        EXPECT_TRUE(std::equal(o.x.begin(), o.x.end(), c.x.begin()));
        EXPECT_TRUE(std::equal(o.y.begin(), o.y.end(), c.y.begin()));
        ++letters;
    }
    EXPECT_EQ(letters, 1);
}

// Letters of seeded sweeps no road settled: a q of hairline sides at a pen
// thickness of 100 units held at 43.7 degrees, and a p at 12 units held at
// 50.7 degrees. A long curve of the bowl ends (or starts) in a corner that
// turns a few degrees, its sides nearly along the nib: offset across the nib
// only, the miter point fell back behind the curve's own offset end, the
// curve ran on to it and back, and read through its points after the
// clean-up it came out nearly straight where the letter's bows, some 14
// units inside the letter's edge along it (11 K square units of ink left
// out of the q). With both offset ends of such corners kept, each grows
// across the nib.
TEST(LetterContouring, CurvesBesideFoldingMitersGrow)
{
    expect_grown("letters_whose_miters_fold_back_along_their_curves.txt", 2);
    expect_grown("letters_whose_miters_fold_back_along_their_curves.txt", 2, true);
}

// An e of a seeded sweep at a hairline pen (1 unit) held nearly flat (2.5
// degrees) with a thin counter of 1700 square units by its terminal: the
// offset across the nib keeps it open at 900, and the finish of the offset
// dropped it as tiny, filling it, on every road. A pen that thin keeps such a
// counter: the letter grows across the nib.
TEST(LetterContouring, SmallCountersOfThinPensStayOpen)
{
    expect_grown("letters_with_small_counters_at_thin_pens.txt", 1);
    expect_grown("letters_with_small_counters_at_thin_pens.txt", 1, true);
}

// A b of a weighted sweep at the thinnest pen (seed 9612, set 104: 0.01 mm
// held at 60 degrees, a pen width of 30 mm) whose bowl is two circles: its
// lens-shaped counter ends at a corner of the outer contour, and the counter's
// run back up the lower circle goes by that corner 0.106 units off. The first
// contouring's contours crossed, the unions by nesting lost or grew 0.3 to
// 0.5 % of the ink, and the region all the contours wind was cut with the lens
// in a loop turning as the ink (a million square units filled), so the letter
// was left out. Contoured, it is the letter's region grown across the nib.
TEST(LetterContouring, CounterCurvesPassingATenthOffACornerStayCounters)
{
    expect_grown("letters_whose_counter_curve_passes_a_tenth_off_its_corner.txt", 1);
    expect_grown("letters_whose_counter_curve_passes_a_tenth_off_its_corner.txt", 1, true);
}

// An n of a seeded sweep at the thinnest pen whose serifs end in spikes a few
// degrees wide crossing each other: the contouring of its loops falls short of
// their tips by many times the offset. With the merges' result check reading
// a fold's tip against a curve that bulges well beyond it by the arcs, the
// letter contours into its grown region.
TEST(LetterContouring, SpikesCrossingAtTheSerifsGrow)
{
    expect_grown("spikes_crossing_at_the_serifs.txt", 1);
}

// Letters of seeded sweeps at thick pens (and v's at thin ones) whose offset
// crossed itself where a part of the letter joins the rest by a neck thinner
// than the pen (a serif triangle on its stroke, a serif whose neighbour's
// miter reaches over the stroke between them, an arm whose serif's miter
// crosses it): the clean-up of the offset took the loop holding that part for
// a fold and cut it out, or kept only the widest piece of the offset, and the
// part's ink was lost (a tenth of a v, a quarter of an n). Among them an a
// whose bowl's foot, a hairline, meets the stem in a point and lies half under
// the stem's grown offset, and an x whose serif flag stands across a
// hairline's end with its foot running nearly along the nib, so that its
// corners stay on the sides of the flag's grown loop. Each grows across the
// nib with every part.
TEST(LetterContouring, PartsCutOffByTheOffsetKeepTheirInk)
{
    expect_grown("letters_whose_offset_cuts_off_a_part.txt", 10);
}

// V's of seeded sweeps whose arms meet at a tip running nearly along the nib:
// the offset cuts the tip's miter into two points 4 units apart, and the
// second went as a flat point (within the tolerance of the chord past it),
// swinging the long side after it 4 units into the tip's ink. Both stay, and
// each v grows across the nib.
TEST(LetterContouring, SharpTipsKeepTheirCutMiters)
{
    expect_grown("letters_with_sharp_tips_cut_by_their_miters.txt", 4);
}

// An x of a seeded sweep at a pen far thicker than its parts, whose lower
// left and upper right sides end in jogs a few units long: the offset of each
// jog lands deep inside the ink of the arm beside it, and the loop its sides
// close with the arm's offset was kept as a hole, a triangle some 100 units
// wide cut out of the ink. An e of a seeded sweep at a pen of 1511 units
// held at 15.6 degrees, whose bowl's foot runs nearly along the nib: its
// offset closes a hole 300 units wide across the letter's edge there, a
// triangle lying partly in the ink, 6000 square units of it. No hole of the
// grown region lies in the letter's ink, even in part: without them each
// letter grows across the nib.
TEST(LetterContouring, HolesGrownInTheInkGo)
{
    expect_grown("letters_with_holes_grown_in_the_ink.txt", 2);
}

// Letters of the comparison's random sets whose first contouring crossed
// nothing yet lost ink or grew beyond the letter's reach, with no word said:
// an s whose bowl runs back along its spine lost the bowl (two fifths of its
// ink), three u's lost a third, a v and a y 3-5 %, an a, h, n and r of a thin
// pen fell short by a few tenths of a percent where their offsets cut inside
// the letter, an o bulged 3 % past its growth. Held to the letter's reach and
// ink as the other roads are, each takes another road and grows across the
// nib.
TEST(LetterContouring, FirstContouringsLosingInkTakeAnotherRoad)
{
    expect_grown("letters_whose_offset_loses_ink.txt", 17);
}

// Letters of a seeded sweep whose first contouring lost ink or grew beyond
// the letter's reach only where their curves are read as the arcs the
// engine follows: hairline letters (a 100-unit nib) whose long curve runs
// bulge far past the chords through their points (an s 1 % short where its
// contouring fell inside such a bulge, a strip 70 units wide along 800 of
// its spine; c, o, p, u a few tenths of a percent), an r and an s of the
// thinnest pen bulging past their reach, a j and an l of the thickest pens
// a third and a quarter of a percent short. Read through the chords at a few
// heights, the quick check passed them unread and they were written short
// or bulging with no word said. Held to the arcs, each takes another road
// and grows across the nib.
TEST(LetterContouring, FirstContouringsLosingInkAlongTheirArcsTakeAnotherRoad)
{
    expect_grown("letters_losing_ink_along_their_arcs.txt", 12);
}

// Bowl letters of a seeded sweep at the thinnest pens (1 and 5 units) whose
// first contouring left a piece of the grown bowl crossing the counter:
// settled as the letter's finish settles it, the counter taken out of the
// united ink took 0.3-1.6 % of the ink with it, and as only the letter's
// points were checked there, the letter was written so. Held to the letter's
// reach and ink as the other roads are, that road is passed over and each
// letter grows across the nib.
TEST(LetterContouring, FinishedFirstContouringIsHeldToTheInk)
{
    expect_grown("letters_finished_short_of_their_ink.txt", 5);
}

// Letters of a seeded sweep at the thickest pens whose bowl's counter is
// shut by the pen: drawn inside out, it turns as the ink does and lies
// inside it, ink by its winding. The offset read it as a counter by its
// nesting, and the checks read the contouring by winding too, where the
// finish turns every contour by its depth and makes that contour a counter:
// the letters were written 1.1-8.4 % short with no word said. Read by depth
// as the finish writes it, that first contouring is passed over and each
// letter grows across the nib.
TEST(LetterContouring, ShutCountersTurningAsTheInkStayInk)
{
    expect_grown("letters_with_shut_counters_turning_as_the_ink.txt", 4);
}

// Letters of a seeded sweep whose recipe drew a stroke to nothing: a contour
// running straight back along itself (the tail of a j of the shortest
// descender, the spine's end of an s, the arm of an f), no ink. The offset
// grew it into a stroke of the pen's thickness, and the checks read it as
// ink the letter reaches from and its tip as a corner the offset mitres, and
// read the reach only amid the tall bands between the contouring's points,
// past the grown tip, so the letters were written with that stroke, 0.6-7.5 %
// of their area beyond the letter grown across the nib. A fold reaching
// nowhere and read closely about its tip, the first contouring is passed over
// and each letter is contoured united, grown across the nib.
TEST(LetterContouring, StrokesDrawnToNothingAreNotGrown)
{
    expect_grown("letters_with_strokes_drawn_to_nothing.txt", 6);
}

// Letters of a seeded sweep with strokes drawn to a hairline: a v at a pen
// of 100 units whose right arm is a wedge 4400 units long and half a unit
// wide at its foot, an x and two a's at pens of 77-100 units whose serifs
// are wedges 50-280 units long and a unit or two wide, an f at a pen of
// 2000 units with such a wedge at its bar. The fold search reads each wedge
// as a fold and its tip as no corner, while the wedge holds ink the offset
// grows into a stroke ending about the tip as a sharp corner's mitre: the
// checks read that end (155-6000 square units) beyond the letter's reach on
// every road, and the letters were left out. Each grows across the nib.
TEST(LetterContouring, WedgesDrawnToAHairlineGrowToTheirTips)
{
    expect_grown("letters_with_wedges_thinner_than_a_fold.txt", 5);
}

namespace {

// Contours the `letters` letters of a fixture, each of which must either be
// left out (status 2, the outline given back as it came) or grow across the
// nib: never written short or bulging.
void expect_left_out_or_grown(const char* file, int letters)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + file);
    ASSERT_TRUE(in.good());
    std::string name;
    float T = 0, alpha = 0;
    Outline o;
    int read = 0, grown = 0;
    std::ostringstream cases;
    while (read_fixture_letter(in, name, T, alpha, o)) {
        SCOPED_TRACE(name);
        ++read;
        Outline c = at_capacity(o);
        const int status = contour_letter_outline(301, &c.count, c.labels.data(), c.x.data(),
                                                  c.y.data(), kLetterCapacity, &T, &alpha);
        if (status == 2) {
            ASSERT_EQ(c.count, o.count);
            EXPECT_TRUE(std::equal(o.labels.begin(), o.labels.end(), c.labels.begin()));
            EXPECT_TRUE(std::equal(o.x.begin(), o.x.end(), c.x.begin()));
            EXPECT_TRUE(std::equal(o.y.begin(), o.y.end(), c.y.begin()));
            continue;
        }
        ASSERT_EQ(status, 0);
        c.labels.resize(static_cast<size_t>(c.count));
        c.x.resize(static_cast<size_t>(c.count));
        c.y.resize(static_cast<size_t>(c.count));
        const double turn = 1.5707963 - alpha;
        cases << "case " << name << ' ' << std::max(T, 5.0f) / 2.0f << ' ' << std::cos(turn)
              << ' ' << -std::sin(turn) << '\n';
        write_rings(cases, "in", o);
        write_rings(cases, "out", c);
        ++grown;
    }
    EXPECT_EQ(read, letters);
    if (grown > 0) {
        EXPECT_EQ(check_grown(cases.str()), "");
    }
}

}  // namespace

// Hairline b's and o's of the same sweep whose first contouring lost ink
// along their arcs likewise: where no road settles such a letter it must be
// left out (status 2, the outline given back as it came), not written
// short; where one does, it grows across the nib.
TEST(LetterContouring, FirstContouringsLosingInkAlongTheirArcsAreNeverWrittenShort)
{
    expect_left_out_or_grown("letters_losing_ink_along_their_arcs_left_out.txt", 4);
}

// A q of the slider sweep (a 25-unit pen at 59 degrees) whose lens-shaped
// counter ends at a corner that the outer contour and a curve of the counter
// itself pass too, the curve a tenth of a unit off the corner as the engine
// reads its arcs; a lobe of the counter pokes out past the bowl, and a
// sliver of it along the stem winds with the outer contour. Cut at the
// crossings alone, the region all the contours wind ran the curve on past
// the corner and filled the lens, and cut one contour at a time the sliver
// read as a counter, so every road was left with ink lost or added. Cut with
// the curve touching the corner, the letter grows across the nib.
TEST(LetterContouring, LensCountersEndingWhereACurvePassesStayCounters)
{
    expect_grown("letters_with_lens_counters_ending_where_a_curve_passes.txt", 1);
    expect_grown("letters_with_lens_counters_ending_where_a_curve_passes.txt", 1, true);
}

// A p of the slider sweep (a 12-unit pen) whose counter crosses the outer
// contour in a thin lens by a corner where they meet: united, the counter
// fills; taken out of the grown ink, along a hairline the offset of the
// outer contour lands inside the ink. It must be left out as it came rather
// than written with ink lost or added, or grow across the nib.
TEST(LetterContouring, LensCountersAtSharedCornersAreNeverWrittenWrong)
{
    expect_left_out_or_grown("letters_with_lens_counters_at_shared_corners.txt", 1);
}

// An i of a seeded sweep at the thinnest pen, its serifs curving away from
// sharp corners: the offset starts each curve with a point a unit or two from
// its corner, and the merge of the corner's points rounds the corner to whole
// units, which turns that short chord by many degrees. Spread along the curve
// as that chord read it, the curve point went onto the chord, the serif's
// curves moved by 20 units, and every road grew beyond the letter's reach.
// Spread along the curve as read without it, the letter grows across the nib.
TEST(LetterContouring, CurvePointsAHairFromTheirCornersKeepTheCurve)
{
    expect_grown("letters_with_curve_ends_a_hair_from_corners.txt", 1);
    expect_grown("letters_with_curve_ends_a_hair_from_corners.txt", 1, true);
}

// An e of a seeded sweep at a thick pen whose terminal ends in a curve point
// where the contour turns back by 130 degrees: the offset along the curve's
// tangent there cut across the tip and every road left 570 square units of
// the letter out. The point is offset as a corner, mitred: the letter grows
// across the nib.
TEST(LetterContouring, CurvePointsTurningBackSharplyAreMitred)
{
    expect_grown("letters_with_cusps_at_curve_points.txt", 1);
    expect_grown("letters_with_cusps_at_curve_points.txt", 1, true);
}

// Letters of a seeded sweep whose serif wedges meet a stroke at a flat pen:
// there the offset grows a side by a unit or two across itself (the offset
// across the nib moves a side nearly along the nib very little), less than
// the tolerance within which the finish of the offset takes points off
// straight runs. The bevel at a wedge's tip went as a point on the run, the
// side from it cut into the wedge, and the letter lost ink on every road.
// Points bulging out of the ink go only as far in as the offset grew their
// sides: each letter grows across the nib.
TEST(LetterContouring, FlatPointsGoOnlyAsDeepAsTheOffsetGrew)
{
    expect_grown("letters_with_flat_points_beyond_a_thin_growth.txt", 2);
    expect_grown("letters_with_flat_points_beyond_a_thin_growth.txt", 2, true);
}

// A v of a seeded sweep at a hairline pen whose left arm meets its serif at
// a corner turning 3 degrees, dented into the ink: the offset reaches 2.5
// units all round, and the finish of the offset took the corner off as a
// point within 5 units of the chord past it, the chord running up to 5 units
// past the grown arm, 700 square units beyond the letter grown across the
// nib on every road. The corner stays: the letter grows across the nib.
TEST(LetterContouring, DentsGoOnlyAsFarOutAsThePenReaches)
{
    expect_grown("letters_with_shallow_dents_at_thin_pens.txt", 1);
}

namespace {

// Finishes every letter of a fixture ("case NAME points N", then "label x y"
// lines) and expects count of them, each contour turning by its depth among
// the others as read through the curves.
void expect_turning_by_depth(const char* file, int count)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + file);
    ASSERT_TRUE(in.good());
    std::string word, name;
    int n = 0, letters = 0;
    letter_outline letter{};
    while (in >> word >> name >> word >> n) {
        SCOPED_TRACE(name);
        const Outline o = read_points(in, n);
        put_points(o, letter);
        EXPECT_FALSE(finish_letter(&letter));
        auto set = std::make_unique<tov::HlContourSet>();
        int st = 0;
        tov::hl_build_polygon(*set, letter.count, letter.labels, letter.x, letter.y, st);
        ASSERT_EQ(st, 0);
        const auto rings = tov_test::hl_flat_rings(*set);
        ASSERT_GE(rings.size(), 3u);
        const auto twice_area = [](const tov_test::FlatRing& r) {
            double a = 0;
            for (std::size_t k = 0; k < r.size(); ++k) {
                const auto& p = r[k];
                const auto& q = r[(k + 1) % r.size()];
                a += p.first * q.second - q.first * p.second;
            }
            return a;
        };
        const auto inside = [](const tov_test::FlatRing& r, double px, double py) {
            bool in = false;
            for (std::size_t k = 0; k < r.size(); ++k) {
                const auto& a = r[k];
                const auto& b = r[(k + 1) % r.size()];
                if ((a.second > py) != (b.second > py) &&
                    px < a.first + (py - a.second) * (b.first - a.first) / (b.second - a.second))
                    in = !in;
            }
            return in;
        };
        std::size_t largest = 0;
        for (std::size_t c = 0; c < rings.size(); ++c)
            if (std::fabs(twice_area(rings[c])) > std::fabs(twice_area(rings[largest])))
                largest = c;
        const bool outer_ccw = twice_area(rings[largest]) > 0;
        for (std::size_t a = 0; a < rings.size(); ++a) {
            int depth = 0;
            for (std::size_t b = 0; b < rings.size(); ++b) {
                if (a == b) continue;
                std::size_t held = 0;
                for (const auto& [px, py] : rings[a]) held += inside(rings[b], px, py);
                depth += 2 * held > rings[a].size();
            }
            EXPECT_EQ(twice_area(rings[a]) > 0, (depth % 2 == 0) == outer_ccw) << "ring " << a;
        }
        ++letters;
    }
    EXPECT_EQ(letters, count);
}

}  // namespace

// Finished letters of a seeded sweep at a thick pen (d, o, p, q) whose
// contouring leaves a small loop in the ink between a long curve of the bowl
// and that curve's chords: nested by the polygons of their points, the loop
// lay outside the bowl and kept its turn, the bowl's, though read through
// the curves (as the font's readers read it) it lies inside the bowl. And a
// p of the wide sweep at a hairline pen whose counter beside the bowl is a
// thin crescent, both its sides curves bulging the same way: its chords
// cross in a figure of eight that turns the other way, and the counter was
// turned round into ink inside ink. Finished, each contour turns by its
// depth among the others as read through the curves.
TEST(LetterFinish, LoopsBetweenACurveAndItsChordsTurnByTheirDepth)
{
    expect_turning_by_depth("letters_with_loops_between_curves_and_chords.txt", 5);
}

// Letters of a seeded sweep whose long curves (hairline bowls and tails, a
// piece of a bowl over a thousand units long) end a few units from their
// corner. The offset's corner and the corner point it put beside it merged
// and were rounded to whole units, which turned the short chord to the curve
// point by a few degrees, and the clean-up carried that curve point a third
// of the long piece back along an arc the short chord bends: either bent the
// long piece by ten units and more, so that no road kept the letter within
// its reach and every one was left out. With the merged point kept where it
// lies and the curve point moved by the clean-up's threshold at most, each
// grows across the nib.
TEST(LetterContouring, CurvesEndingByTheirCornersKeepTheirCourse)
{
    expect_grown("letters_with_curves_ending_by_their_corners.txt", 5);
}

// Letters of a seeded sweep, most of them hairline round letters (b, d, g,
// o, q) with two bowls drawn over each other and lens-shaped counters
// crossing the ink, some o's and b's at thin pens whose offset loses pieces
// of ink standing apart from the bowls, a c and a t. Read by nesting, the
// first contouring fills the lenses or loses those pieces; united, the
// counters put back fill the bowl or take ink with them; and cut at its
// crossings into the loops of the region the letter winds, every long curve
// cut there was read again from the points left on its piece, up to several
// units off the letter's arc: each letter lost ink (up to half a percent) or
// grew beyond its reach (over 3 %) on every road and was left out. With
// the curves cut pinned to their arcs before the cut (every curve where
// nothing is cut), each contours, and finished as the letter assembly does
// (an offset's fold touching itself in a point settled), grows across the
// nib.
TEST(LetterContouring, CurvesCutAtTheCrossingsKeepTheirCourse)
{
    expect_grown("letters_with_curves_cut_at_their_crossings.txt", 17, true);
}

// Bowl letters of the wide slider sweep (thick pens, and one hairline d)
// whose bowl's counter crosses the stem, or whose stroke is drawn twice where
// the counter crosses it: contoured from the loops of the region their
// contours wind, the counter was taken out across the stem's ink, 0.6-1.6 %
// of the letter, and as that road checked only that the letter's points lay
// inside, the letter was written so. Held to the
// letter's reach and ink as the other roads are, that road is passed over
// and each letter grows across the nib.
TEST(LetterContouring, ContouringFromTheLoopsIsHeldToTheInk)
{
    expect_grown("letters_whose_loops_leave_ink_out.txt", 6);
}

// A c of a seeded sweep at a wide pen (48 units) with a hairline thickness,
// drawn as one contour that crosses itself: its bowls overlap in a lens
// (a counter) and small lobes drawn inside out touch the body. United, a
// gap where a lobe touches the body is a counter held by neither, which the
// nesting reads at an even depth; in the merge of the offsets it headed a
// group of its own, the lens after it was taken for its hole, and the lens
// was filled (the letter 9 % beyond its growth), so the c was left out. With
// that counter merged last, a group of its own, and the lens after the body it
// lies in, the c is grown across the nib.
TEST(LetterContouring, CounterAfterAGapBetweenTouchingPartsStaysACounter)
{
    expect_grown("letters_with_a_counter_between_touching_parts.txt", 1);
    expect_grown("letters_with_a_counter_between_touching_parts.txt", 1, true);
}

// A v and a y of a seeded sweep (a pen 188 units wide at 59 degrees, the
// least stretch) whose serif wedges are drawn inside out: the curve of each
// meets the wedge's straight side at a curve point, within a tenth of a unit,
// and goes on past it, so the contour touches itself there without crossing
// and reads as one loop. The offset shrank the tips (1 % of the ink lost),
// and every road from the united letter kept them so: both were left out.
// Cut where they touch themselves into the loops of the region they wind,
// each grows across the nib, also finished as the letter assembly does.
TEST(LetterContouring, SerifWedgesTouchingThemselvesGrowFromTheirLoops)
{
    expect_grown("letters_touching_themselves_at_serif_wedges.txt", 2);
    expect_grown("letters_touching_themselves_at_serif_wedges.txt", 2, true);
}

namespace {

// Checks that no part of a case's letter ("in", its nonzero-winding region)
// that its contouring ("out") leaves out reaches more than `depth` units
// into the letter: a piece cut off by a chord stays within the area check
// of check_grown where the letter is large. Empty when all agree.
std::string check_left_out_depth(const std::string& cases, double depth)
{
    const std::string base = ::testing::TempDir() + "left_out_" + std::to_string(getpid());
    const std::string script_text = R"PY(
import sys
from shapely.geometry import Polygon
bad = 0
lines = [l.split() for l in open(sys.argv[1])]
i = 0
while i < len(lines):
    head = lines[i]; i += 1
    name = head[1]
    ins, outs = [], []
    while i < len(lines) and lines[i][0] in ("in", "out"):
        v = list(map(float, lines[i][1:]))
        (ins if lines[i][0] == "in" else outs).append(list(zip(v[0::2], v[1::2])))
        i += 1
    letter = nonzero_region(ins)
    got = Polygon()
    for r in outs: got = got.symmetric_difference(Polygon(r))
    deep = letter.difference(got.buffer(DEPTH, 16)).area
    print(name, "%.1f of the letter left out deeper than %g units" % (deep, DEPTH))
    if deep > 1.0:
        bad += 1
        print(name, "too deep")
print("bad", bad)
sys.exit(1 if bad else 0)
)PY";
    const std::string bound = "DEPTH = " + std::to_string(depth) + "\n";
    return run_oracle(base, cases, (bound + script_text).c_str());
}

}  // namespace

// Letters of the sweep cut at their crossings into the loops of the region
// their contours wind: b, g and q at a thick pen whose round stroke end is
// cut near its tip, and two g's at thin pens whose long curves are cut
// where the strokes cross. Each curve cut was read again from the points
// left on its piece: the round ends came back as little more than their
// chords, 47-55 units short of the letter, the long curves up to 48 units
// short, all within a share of the letter the checks allow. With the cut
// curves pinned to their arcs first, each grows across the nib, nothing of
// the letter left out deeper than 3 units. The hairline g's loops hold an
// island of ink within a counter: united with the ink alone, apart from the
// counter, it lay within ink of its own turn and went, and the g lost it.
TEST(LetterContouring, RoundEndsCutAtTheCrossingsKeepTheirCourse)
{
    std::ostringstream cases;
    int contoured = 0;
    contour_fixture("letters_with_round_ends_cut_at_their_crossings.txt", cases, &contoured);
    EXPECT_EQ(contoured, 5);
    EXPECT_EQ(check_grown(cases.str()), "");
    EXPECT_EQ(check_left_out_depth(cases.str(), 3.0), "");
}

// An l and two i of the slider sweep (pens of 100 and 5 units) whose stems
// run nearly along the nib: the offset of a cap's curve ends less than
// a unit from the miter point with the stem's side, and the merge of the two
// kept the curve's end as the corner, turning the whole side by more than a
// unit into the letter (up to 2.3 % of it left out). The corner stays at the
// miter point: the region is the letter's grown across the nib.
TEST(LetterContouring, SidesAlongTheNibKeepTheirMiterCorners)
{
    expect_grown("letters_with_sides_along_the_nib.txt", 3);
}

// Hairline letters of a seeded sweep (a b at a pen 50 units wide and the
// most stretch, its bowls crossing each other and themselves; an m at a pen
// one unit wide and the least stretch) whose sound road from the united
// letter takes more points than half the letter's room: for the b, its
// curves pinned to their arcs to within half a unit, a union of near 800
// points. That road was passed over for coarser ones, which grew beyond the
// letter's reach, and every road failed. Contoured in a room of their own
// and taken where the result fits the letter's, each grows across the nib.
TEST(LetterContouring, PinnedUnionsBeyondHalfTheRoomContour)
{
    expect_grown("letters_whose_pinned_union_outgrows_half_the_room.txt", 2);
}

// A g of a seeded sweep at a pen of 2000 units, far wider than the letter's
// parts: the grown outer contour folds over itself round the upper bowl's
// counter, and the union of the offsets, cutting that contour into its loops
// in the company of the counter, failed on every road. Cut into its loops
// first, the letter contours into its grown region with the counter kept.
TEST(LetterContouring, GrownContoursFoldingRoundTheirCounterUnite)
{
    expect_grown("letters_whose_grown_bowl_folds_round_its_counter.txt", 1);
}

// A hairline b and a q at a pen of 82 units of seeded sweeps whose bowl's
// counter crosses the stem and itself: a lens-shaped counter between the
// bowl's two strokes ends where both contours pass one corner and within a
// few hundredths of a unit of the letter's edge, and the cutting of the
// region all their contours wind traced the lens as ink, so every road from
// there filled it (1.5 and 2 % of the letter beyond its reach). A b at a pen
// of 48 units whose lens ends at a corner both contours pass, a curve of the
// bowl going by it 0.03 units off: no touch read the curve there, and every
// cutting traced the lens as ink. With the passes within the contact band of
// such a corner joined into it, each letter contours into its grown region
// with the lens kept.
TEST(LetterContouring, LensCountersEndingAHairFromTheEdgeStayCounters)
{
    expect_grown("letters_with_lens_counters_touching_the_edge.txt", 3);
}

// Italic f's of a seeded sweep (pens of 30 to 70 units) whose contour runs
// straight back along itself: a stem's side drawn up past a notch and back
// down, a stem's side drawn down the whole stem over the crossbar and back.
// Such a fold holds no ink, but the offset grew it into a stroke of the
// pen's thickness beside the notch or along the stem, beyond the letter's
// reach, on every road that keeps it, and each f was left out. United with
// its folds out first, each f grows across the nib.
TEST(LetterContouring, FoldsAlongTheStemsAreNotGrownIntoStrokes)
{
    expect_grown("letters_with_folds_grown_into_strokes.txt", 3);
    expect_grown("letters_with_folds_grown_into_strokes.txt", 3, true);
}

// Two x's of a seeded sweep at pens of 100 and 132 units whose serif wedges
// stand apart from their strokes, each with a needle a few units long at its
// tip, and one such wedge alone: the offset of a wedge crosses itself where
// the grown needle meets the grown side, and the cut at that crossing took
// the wedge off and kept the needle's sliver, which then went as a speck, so
// every road lost the wedges and the x was left out (the wedge alone failed
// to contour). Cut so that the sliver goes, the wedges grow across the nib
// with the strokes.
TEST(LetterContouring, WedgesWithANeedleAtTheTipGrow)
{
    expect_grown("letters_with_needles_at_wedge_tips.txt", 3);
    expect_grown("letters_with_needles_at_wedge_tips.txt", 3, true);
}

// An x of a seeded sweep at a pen of 835 units held at 40 degrees whose top
// left serif wedge hangs from its arm by a neck of some 23 units, the wedge's
// foot running nearly along the nib. Offset across the nib only, the foot
// stays where it was, and the wedge's grown loop crossed the grown arm at the
// neck: every point of the wedge lay on that loop's sides (the foot's ends,
// within half a unit) or by the rest of the offset (the neck's, 23 units
// outside the grown arm and 147 inside the loop, short of the 0.6 offsets a
// part must lie apart), so the loop was read as a fold and cut off, every
// road lost the wedge (855 K square units, a tenth of the letter) and the x
// was left out. Read at the middles of its straight sides too, the wedge
// holds its ink and grows across the nib with the x.
TEST(LetterContouring, WedgesHangingFromANeckGrow)
{
    expect_grown("letters_with_wedges_hanging_from_a_neck.txt", 1);
    expect_grown("letters_with_wedges_hanging_from_a_neck.txt", 1, true);
}

// An e of a seeded sweep at a pen of 1974 units (wider than the letter) held
// at 11 degrees whose two stroke ends are drawn to points that zigzag two
// units off their line: up 20 units, back down 40 past the start and up again.
// Grown across the nib, the zigzags' sides run nearly along it, and their
// offset tore a notch of 7,300 square units into the ink at the foot and
// left a sliver of a hole in the mouth; no fold lay within a unit of its
// line, so every road kept the zigzags and the e was left out. With the folds
// read within a share of the pen's width, the e grows across the nib.
TEST(LetterContouring, StrokeEndsZigzaggingToPointsGrowAtAWidePen)
{
    expect_grown("letters_with_stroke_ends_zigzagging_to_points.txt", 1);
    expect_grown("letters_with_stroke_ends_zigzagging_to_points.txt", 1, true);
}

// A d and a p of a seeded sweep at an x-height of 10 mm with a pen 8 mm thick
// and less wide: where two strokes meet, the top edge of the bowl jogs back
// three units and goes on, the jog two units off the edge's line. Grown
// across the nib, the edge runs nearly along it, and the offset of the jog
// tore a notch some 45 units deep and 1,700 square units into the ink; no
// fold lay within 1/256 of the pen's width of its line, so every road kept
// the jog and both letters were left out. With the folds read within twice
// that share, each grows across the nib.
TEST(LetterContouring, JogsAlongAnEdgeGrowAtAWidePen)
{
    expect_grown("letters_with_a_jog_along_an_edge_at_a_wide_pen.txt", 2);
    expect_grown("letters_with_a_jog_along_an_edge_at_a_wide_pen.txt", 2, true);
}

// A k of a seeded sweep with a pen 959 units thick held at 60 degrees whose
// edge, where an arm's curve meets the stem, runs up, some 950 units back
// down along the stem's side and up again, each pass 20 to 40 units off the
// last (a zigzag no thicker than a twentieth of the pen). Grown across the nib, the offset of the zigzag tore
// a notch of 550,000 square units into the ink; no fold lay within 1/128 of
// the pen's width of its line, so every road kept it and the k was left
// out. With the folds read within wider shares, nearest first, it grows
// across the nib.
TEST(LetterContouring, EdgesZigzaggingBackAlongThemselvesGrowAtAWidePen)
{
    expect_grown("letters_with_an_edge_zigzagging_back_along_itself.txt", 1);
    expect_grown("letters_with_an_edge_zigzagging_back_along_itself.txt", 1, true);
}

// Letters of the slider sweep at an x-height of 100 mm with a pen 0.01 mm
// thick (a bowl, an arm, a spine, a hook) whose curves start a hair, 0.07
// units, off the stem's corner: offset, that span turned and the curve read
// through it ran 45 units off the letter's, so every road failed as lost ink
// and thirteen letters of the set were left out. Contoured, each is the
// letter grown across the nib, the letter read with its curves starting at
// the corner (in whole units they start there).
TEST(LetterContouring, CurvesStartingAHairOffTheirCornersAreContoured)
{
    expect_grown("letters_with_curves_a_hair_off_their_corners.txt", 4, false, 0.5f);
}


// A u of the slider sweep at the narrowest stretch (201 units wide, 5000
// tall) whose counter lies half a unit from its outer contour along the
// first stem: united in whole units, the ink there left two needles no wider
// than a unit. Without their tips the curve runs of a needle's two sides
// ended in a hairpin that their arcs bulged across, so the letter kept its
// folds, and one of them, a straight side running back through the curve
// point of its other side, crossed itself there, which the crossing
// searches read as a touch; the u went into the font so. Finished, the
// needles go with their corners kept, and no contour crosses itself. (The
// region is held within 51 units: the needles' tips, up to 150 units long
// and under a unit wide, go; and above the first stem's foot the finished u
// lies up to 3.5 units inside the letter's side over some 90 units, as the
// finish left it before.)
TEST(LetterFinish, NeedlesAlongThemselvesOnWholeUnitsGoWithTheirCorners)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_united_keeping_a_needle_along_itself.txt");
    expect_settled(in, 1, false, 0.5, true, 51);
}

// An m of the slider sweep at the narrowest stretch whose last stem's foot
// stroke, a contour of its own, touches the stem along its side: on whole
// units both run along one line there for 20 units, and the stem's curve
// run between two points of that line bulges 0.2 units into the stroke, a
// lens of 2.4 square units that the crossing searches read as two touches
// (the m went into the font so). Finished, the two are united and no ring
// overlaps another.
TEST(LetterFinish, CurveRunsBulgingIntoAStrokeAlongThemAreUnited)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_touching_along_a_side_on_whole_units.txt");
    expect_settled(in, 1, false, 0.5, true);
}

// An m of the slider sweep squeezed to a hundredth of its width at a pen 100
// units wide: its arches, drawn as half circles 10000 units across, stand on
// strokes a few units thick that run along the letter's line between them,
// and two of its lobes turn against the rest, so the first contouring shrinks
// them. Its union writes the half circles through a point every hundred
// units or so, and every contouring of it held more points than a letter
// does: the m failed (status 2). Contoured, it is the letter grown across the
// nib and no contour crosses itself or another.
TEST(LetterContouring, LettersSqueezedAtAWidePenAreContoured)
{
    expect_grown("letters_squeezed_at_a_wide_pen.txt", 1);
}

// A k of a seeded sweep at an x-height of 100 mm and a pen 50 mm wide, 0.01
// mm thick: its arms and bowls, curves some ten thousand units long, come
// from the overlap removal written through a point every fifty units or so,
// 532 points in all, more than the half of the letter's room the contouring
// works in, and the k was left out (status 1) before any road was tried.
// Read with the curve points its runs are read through as well without
// taken out, it contours into the letter grown across the nib.
TEST(LetterContouring, LettersOfMorePointsThanHalfTheRoomAreContoured)
{
    expect_grown("letters_of_more_points_than_half_the_room.txt", 1);
}

// A q of a seeded sweep at a pen of 161 units whose counter crosses itself:
// a lens-shaped counter between two of its curves ends at a corner that
// both contours pass, and a third curve, the counter's loop coming back
// down, goes by that corner 0.02 units off, within the touch. The touch
// search keeps one touch to a point, that of the other pass through the
// corner, and the passes near the place were joined into it only beyond the
// touch: the curve was cut nowhere there, the cutting of the region all the
// contours wind traced the lens as ink, and every road either filled it or
// lost ink (the q was left out). Cut there too, the q contours into its
// grown region with the lens kept.
TEST(LetterContouring, LensCountersEndingWithinTheTouchOfACurveStayCounters)
{
    expect_grown("letters_with_lens_counters_ending_within_the_touch.txt", 1);
}

// A q of a seeded sweep with basic serifs, slanted and squeezed, whose bowl
// comes down to within 0.15 units of the top edge of its foot serif, one
// contour: on whole units its arc dips 0.004 units across that straight side
// in a lens 5 units long. The search for crossings by a hair read the arc
// through points 8 units apart, which all stayed on their side, so the q
// went into the font crossing itself. Finished, it crosses nowhere, as read
// to the hundredth and as the font reads it.
TEST(LetterFinish, ArcsGrazingAStraightSideOfTheirOwnContourAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_grazing_a_side_of_their_own_on_whole_units.txt");
    expect_settled(in, 1, false, 0.0, true);
}

namespace {

// The first letter of the fixture at path, read into o, finished on whole
// units in letter: the finish's answer (true where it still crosses, or
// where the fixture cannot be read).
bool finish_first_letter(const std::string& path, Outline& o, letter_outline& letter)
{
    std::ifstream in(path);
    std::string word, name;
    int n = 0;
    if (!(in >> word >> name >> word >> n)) {
        ADD_FAILURE() << "cannot read " << path;
        return true;
    }
    o = read_points(in, n);
    put_points(o, letter);
    return finish_letter_on_grid(&letter, 1.0f);
}

}  // namespace

// An i of a seeded sweep with basic serifs, thinnest pen, squeezed to a fifth
// and slanted: its foot serif, a contour of its own, stands back to back with
// the stem, their sides running up a fifth of a unit apart over 4 units. On
// whole units both sides lie on one line, which the reading of the letter
// takes for two contours sharing a stretch; the quick test of the chords
// told no two sides near enough to cross (the sides' points on one line, so
// that they stray nowhere from their chords), the reading was never asked,
// and the i went into the font so (as did eight other letters with that
// foot). Finished, the serif and the stem share no stretch, as read.
TEST(LetterFinish, ContoursRoundedOntoOneLineBackToBackAreSettled)
{
    const std::string path =
        std::string(TOV_TEST_DATA_DIR) + "/contouring/letters_rounded_onto_a_neighbour_side.txt";
    {
        Outline o;
        letter_outline letter{};
        EXPECT_FALSE(finish_first_letter(path, o, letter));
        EXPECT_FALSE(
            tov::outline_reading_crosses(letter.count, letter.labels, letter.x, letter.y));
    }
    std::ifstream in(path);
    expect_settled(in, 1, false, 0.5, true);
}

// A k of a seeded sweep at a pen twice its width and a small x-height, one
// contour with a tiny counter: the top of its bowl, nearly along the nib,
// lies between two notches that the offset grows shut, and the offset of the
// stem's side crosses the bowl's offset below that top. Cut there, the loop
// of the bowl's top turned as the contour but was narrower than the rest, and
// no point of the k lay deep in it and far out of the rest (the top's offset
// across the nib stays on the top): it was dropped, 3 % of the k's ink with
// it, and no road settled the letter (it was left out). The loop holds that
// ink beyond the rest and stays: the k grows across the nib.
TEST(LetterContouring, BowlTopsBetweenNotchesGrownShutKeepTheirInk)
{
    expect_grown("letters_with_bowl_tops_between_notches_grown_shut.txt", 1);
}

// An h and a q of seeded sweeps at thick pens with textura curves whose
// contouring leaves a counter of a few units, a triangle of a straight side
// and a curve (the h's at a corner of its ink, the q's all that its counter
// keeps): the fullness of textura curves puts the curve point on its end
// corner, and on whole units the counter is its side there and back. Read
// as an open run of three points it stayed, lying across the ink, and both
// letters were left out. Finished, the counter goes, no contour crosses
// itself or another, and the region is the ink within 3 units.
TEST(LetterFinish, CountersRoundedToASideThereAndBackGo)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_counter_slivers_rounded_to_a_side.txt");
    expect_settled(in, 2, false, 0.0, true);
}

// A character of a hairline pen (width 1, thickness 0.01) holding a
// contour that runs out to a point and back (a stroke of no width) whose
// start lies 0.3 units beside a straight side of the character's other
// contour, a stroke 42 units wide beside a needle: on whole units that start
// goes 0.09 units inside the stroke and the run crosses its side. The
// letters' finish read the run, three points, as open and kept it, and the
// character was left out. Finished, it holds the stroke alone, point for
// point (the run encloses nothing), crossing nowhere as the font holds it.
TEST(StrokedCharFinish, RunOutAndBackIntoAStrokeOnWholeUnitsGoes)
{
    const Outline o = read_stroked_char("stroked_char_run_out_and_back_into_a_stroke.txt");
    ASSERT_EQ(o.count, 9);
    Outline done;
    ASSERT_TRUE(finish_stroked_copy(o, done));
    ASSERT_EQ(done.count, 6);
    for (int i = 0; i < done.count; ++i) {
        EXPECT_EQ(done.labels[i], o.labels[i + 3]) << i;
        EXPECT_LE(std::fabs(done.x[i] - o.x[i + 3]), 0.5f) << i;
        EXPECT_LE(std::fabs(done.y[i] - o.y[i + 3]), 0.5f) << i;
        done.x[i] = std::round(done.x[i]);
        done.y[i] = std::round(done.y[i]);
    }
    EXPECT_FALSE(tov::outline_reading_crosses(done.count, done.labels.data(), done.x.data(),
                                              done.y.data()));
    EXPECT_FALSE(tov::outline_contours_cross(done.count, done.labels.data(), done.x.data(),
                                             done.y.data()));
}

namespace {

// Finishes the recorded stroked character of a fixture (count points):
// every point keeps its label and stays within a unit of its place, the
// character on whole units, as the font holds it (x from its left end),
// crosses nowhere as read, and its rings are simple and its region the
// input's within 3.5 units.
void expect_stroked_finish_within_a_unit(const char* fixture, int count, const char* name)
{
    const Outline o = read_stroked_char(fixture);
    ASSERT_EQ(o.count, count);
    Outline done;
    ASSERT_TRUE(finish_stroked_copy(o, done));
    ASSERT_EQ(done.count, o.count);
    const float xmin = *std::min_element(done.x.begin(), done.x.begin() + done.count);
    for (int i = 0; i < done.count; ++i) {
        EXPECT_EQ(done.labels[i], o.labels[i]) << i;
        EXPECT_LE(std::fabs(done.x[i] - o.x[i]), 1.0f) << i;
        EXPECT_LE(std::fabs(done.y[i] - o.y[i]), 1.0f) << i;
        done.x[i] = std::round(done.x[i] - xmin) + std::round(xmin);
        done.y[i] = std::round(done.y[i]);
    }
    EXPECT_FALSE(tov::outline_reading_crosses(done.count, done.labels.data(), done.x.data(),
                                              done.y.data()));
    std::ostringstream cases;
    cases << "case " << name << " 3.5 0.71\n";
    write_rings(cases, "in", o);
    write_rings(cases, "out", done);
    EXPECT_EQ(check_finished(cases.str()), "");
}

}  // namespace

// A stroked 3 of the wide sweep (a flat pen 12 units thick) whose upper
// arm's inner side ends in a sharp corner on the long curve run of the arm's
// other side, 0.4 units inside that run's arc: on whole units the corner
// lands within a hundredth of a unit of the arc, on its inner side, where
// the searches read a touch, yet the arc read through chords passes across
// the corner (it went into the font crossing itself). Finished, every point
// stays within a unit of its place, the character crosses nowhere as read
// and every ring is simple, the region the stroked character's (within 3.5
// units: the arm's outer side, an arc through two points a thousand units
// apart, swings by 3 units on whole units alone).
TEST(StrokedCharFinish, CornerRoundedOntoItsOwnArcGoesOff)
{
    expect_stroked_finish_within_a_unit("stroked_char_corner_rounded_onto_its_own_arc.txt", 85,
                                        "corner_rounded_onto_its_own_arc");
}

// A stroked tilde of a seeded sweep (a square pen 190 units wide, slanted,
// squeezed to a twelfth of its width) whose strokes meet in a notch that
// ends in a crack 41 units deep and half a unit wide at its mouth: the
// corner at the mouth lies 0.47 units beside the crack's far side, a run of
// curve points that the rounding puts on one line. On whole units the corner
// lands on that line, the crack's near side running in across it, and the
// character went into the font crossing itself there (the searches read a
// touch). Finished, every point stays within a unit of its place, the
// character crosses nowhere as read and its ring is simple, the region the
// stroked character's (within 3.5 units: the arc round the tilde's upper
// end, through two points 200 units apart, swings by 3.1 units on whole
// units alone).
TEST(StrokedCharFinish, CrackMouthRoundedOntoItsFarSideGoesOff)
{
    expect_stroked_finish_within_a_unit("stroked_char_crack_mouth_on_its_far_side.txt", 56,
                                        "crack_mouth_on_its_far_side");
}

// An m of a seeded sweep at the narrowest pen, squeezed to a hundredth of its
// width, whose outer contour reaches down in a needle of a notch between two
// counters, the ink on either side of it thinner than a unit: on whole units
// a side of the notch and a side of a counter fall onto one line for two
// units, and the finish leaves the two one contour that runs back along
// itself there. No two pieces of its reading cross cleanly, so the m went
// into the font crossing itself. Finished, it crosses nowhere and runs along
// itself nowhere, its sides within half a unit of their places.
TEST(LetterFinish, ContoursRunningAlongThemselvesAreSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_running_along_themselves_on_whole_units.txt");
    expect_settled(in, 1, false, 0.5, true);
}

// A hairline u of a seeded sweep, italic, whose counter ends below in a
// needle between a straight side and a curve run half a unit apart at its
// base: on whole units the straight side's far end lands across the curve
// run's chord beside it, the arc there crosses the side, and the character
// was left out. Finished (by the letters' finish, which cuts the needle's
// tip off the counter as a loop of its own, now that the union check reads
// the counter's sides along the needle, a few thousandths inside it, as its
// boundary), every point lies within a unit of one of the character's, and
// the character crosses nowhere and keeps its region.
TEST(StrokedCharFinish, CounterNeedleSwappedOnWholeUnitsIsSettled)
{
    const Outline o = read_stroked_char("stroked_char_counter_needle_by_a_hair.txt");
    ASSERT_EQ(o.count, 120);
    Outline done;
    ASSERT_TRUE(finish_stroked_copy(o, done));
    for (int i = 0; i < done.count; ++i) {
        double nearest = std::numeric_limits<double>::infinity();
        for (int k = 0; k < o.count; ++k)
            nearest = std::min(nearest, std::hypot(static_cast<double>(done.x[i]) - o.x[k],
                                                   static_cast<double>(done.y[i]) - o.y[k]));
        EXPECT_LE(nearest, 1.0) << i;
        done.x[i] = std::round(done.x[i]);
        done.y[i] = std::round(done.y[i]);
    }
    EXPECT_FALSE(tov::outline_reading_crosses(done.count, done.labels.data(), done.x.data(),
                                              done.y.data()));
    EXPECT_FALSE(tov::outline_contours_cross(done.count, done.labels.data(), done.x.data(),
                                             done.y.data()));
    EXPECT_TRUE(tov::union_covers_input(o.count, o.labels.data(), o.x.data(), o.y.data(),
                                        done.count, done.labels.data(), done.x.data(),
                                        done.y.data(), 3.0));
}

// An f of a seeded sweep, slanted and stretched at a thick wide pen, whose
// arch ends on its bar: the corner of the arch's stroke end and the corner
// of the counter beneath the arch lie a quarter unit apart, the ink between
// them that thin. On whole units the counter's corner lands a unit beyond
// the outer contour's, on its side; settled, the united letter is one
// contour whose corner at the arch's end lies on the side along the bar's
// top (a touch, no crossing), and the f went into the font so. Finished, the
// contour is cut there into its loops, each simple.
TEST(LetterFinish, SettledCornerOnASideOfItsOwnContourIsCutThere)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_corner_rounded_onto_a_side_of_their_own.txt");
    expect_settled(in, 1, false, 0.0, true);
}

// A hairline character of a seeded sweep (a pen 1 unit wide and 0.01 thick)
// whose counter touches its outer contour at a corner of both, the stroke
// running to nothing there between two curve runs 0.6 degrees apart: on
// whole units the counter's arc beside the shared corner goes a tenth of a
// unit across the outer contour's arc, the finish that settled that moved
// the corner by 6 units, and the character was left out. Finished, it keeps
// its points, each within a unit of its place and the corner shared, and
// crosses nowhere.
TEST(StrokedCharFinish, CounterTouchingAtACornerOnWholeUnitsIsSettled)
{
    const Outline o = read_stroked_char("stroked_char_counter_touching_at_a_corner.txt");
    ASSERT_EQ(o.count, 205);
    Outline done;
    ASSERT_TRUE(finish_stroked_copy(o, done));
    ASSERT_EQ(done.count, o.count);
    for (int i = 0; i < done.count; ++i) {
        EXPECT_EQ(done.labels[i], o.labels[i]) << i;
        EXPECT_LE(std::fabs(done.x[i] - o.x[i]), 1.0f) << i;
        EXPECT_LE(std::fabs(done.y[i] - o.y[i]), 1.0f) << i;
        done.x[i] = std::round(done.x[i]);
        done.y[i] = std::round(done.y[i]);
    }
    EXPECT_EQ(done.x[0], done.x[141]);
    EXPECT_EQ(done.y[0], done.y[141]);
    EXPECT_FALSE(tov::outline_reading_crosses(done.count, done.labels.data(), done.x.data(),
                                              done.y.data()));
    EXPECT_FALSE(tov::outline_contours_cross(done.count, done.labels.data(), done.x.data(),
                                             done.y.data()));
}

// The hairline ampersand of another sweep position (a pen 1 unit wide and
// 0.01 thick) whose counter touches its outer contour at the outer contour's
// start, the two running along one line through the shared point: on whole
// units their arcs cross by a hair on both sides of it, no one point moved
// beside it settles both, and the character was left out. Finished, it keeps
// its points, each within a unit of its place and the start shared, and
// crosses nowhere.
TEST(StrokedCharFinish, CounterTouchingItsHolderAlongALineIsSettled)
{
    const Outline o = read_stroked_char("stroked_char_counter_touching_its_holder.txt");
    ASSERT_EQ(o.count, 173);
    Outline done;
    ASSERT_TRUE(finish_stroked_copy(o, done));
    ASSERT_EQ(done.count, o.count);
    for (int i = 0; i < done.count; ++i) {
        EXPECT_EQ(done.labels[i], o.labels[i]) << i;
        EXPECT_LE(std::fabs(done.x[i] - o.x[i]), 1.0f) << i;
        EXPECT_LE(std::fabs(done.y[i] - o.y[i]), 1.0f) << i;
        done.x[i] = std::round(done.x[i]);
        done.y[i] = std::round(done.y[i]);
    }
    EXPECT_EQ(done.x[0], done.x[122]);
    EXPECT_EQ(done.y[0], done.y[122]);
    EXPECT_FALSE(tov::outline_reading_crosses(done.count, done.labels.data(), done.x.data(),
                                              done.y.data()));
    EXPECT_FALSE(tov::outline_contours_cross(done.count, done.labels.data(), done.x.data(),
                                             done.y.data()));
}

// An n of a seeded sweep at a hairline pen 40 mm wide, its one contour drawn
// over itself: united, it falls into parts touching in a point, and the union
// lists a thin lens-shaped counter of the body after another part, which
// touches the body there. The merge of the offsets took the counter as that
// part's hole and filled it (0.4 % of the letter), and every road grew beyond
// the letter's reach. Put after the body before the merge, it stays a
// counter: the letter grows across the nib.
TEST(LetterContouring, CountersListedAfterATouchingPartStayCounters)
{
    expect_grown("letters_with_counters_listed_after_a_touching_part.txt", 1);
    expect_grown("letters_with_counters_listed_after_a_touching_part.txt", 1, true);
}

// A character of a seeded sweep at a pen 1 unit wide and 1683 thick whose
// strokes meet round a sliver of a counter 0.6 units wide and 39 long, a
// triangle: on whole units its points fall across each other's line, and it
// went into the font turning as the ink around it, though it crosses
// nothing. Finished, on whole units every ring is simple and turns by its
// depth, and the region is the stroked character's within 3 units.
TEST(StrokedCharFinish, SliverCounterTurnedByTheRoundingIsSettled)
{
    const Outline o = read_stroked_char("stroked_char_sliver_counter_turned_on_whole_units.txt");
    ASSERT_EQ(o.count, 274);
    Outline done;
    ASSERT_TRUE(finish_stroked_copy(o, done));
    const float xmin = *std::min_element(done.x.begin(), done.x.begin() + done.count);
    for (int i = 0; i < done.count; ++i) {
        done.x[i] = std::round(done.x[i] - xmin) + std::round(xmin);
        done.y[i] = std::round(done.y[i]);
    }
    std::ostringstream cases;
    cases << "case sliver 3 0.71\n";
    write_rings(cases, "in", o);
    write_rings(cases, "out", done);
    EXPECT_EQ(check_finished(cases.str()), "");
}

// A long s of a seeded sweep at a wide pen with textura curves: the fullness
// pass put a curve point of the stem's inner edge on the corner that ends its
// run, so that the run passes that corner in its middle, and the finish cut
// the contour there into the letter and a small loop, a hole of the ink.
// Read with the corner ending it, the run's last arc bows into the letter past
// its chord, over the loop: the loop lies outside the letter as read, inside
// the polygon of its points. Nested by that polygon alone, the loop kept the
// turn of a hole and went into the font turning against its depth. Finished,
// every contour turns by its depth as read through the curves, and the region
// is the letter's within 35 units (the last arc of the cut run bows up to 32
// units off the course the run took through the corner).
TEST(LetterFinish, LoopsBetweenAnArcBowingInAndItsChordTurnByTheirDepth)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_loop_cut_off_at_a_curve_run_end.txt");
    expect_settled(in, 1, false, 0.5, true, 35);
}

// A v of a 1 mm pen contoured 100 units thick, its strokes hairlines a unit
// wide whose sides cross each other at a slant of some thousandths of a
// degree: for a hundred units about the crossing its stroke is thinner than
// a fold, and the checks of the reach read it as one, which reaches nowhere,
// so that every road growing the stroke grew beyond the letter's reach and
// the letter was left out. Contoured, it is grown across the nib.
TEST(LetterContouring, HairlinesWhoseSidesCrossAreGrownAsInk)
{
    expect_grown("letters_with_hairlines_whose_sides_cross.txt", 1);
}

// An x of the slider sweep at a pen 1425 units thick on an x-height of some
// 3400: each stroke end steps a few units back against the nib beside the
// notch between the arms. The offset of the step throws swallowtails back
// across the ink, and the rebuild kept them as counters of the grown contour
// (a notch grown shut at its mouth), taking ink out of the letter's own
// strokes; every road then failed and the letter was left out. Contoured, it
// is grown across the nib.
TEST(LetterContouring, SwallowtailsThrownBackIntoTheInkAreNoCounters)
{
    expect_grown("letters_with_steps_swept_back_inside_the_ink.txt", 1);
}

// An x of the slider sweep at a pen 2000 units thick on an x-height of some 5900: each arm
// ends in a thin wedge pointing across the nib beside the stem. The offset moves the wedge's
// sides apart across the nib, so the tip lies on the side along the nib of the loop its
// offset makes where it crosses the stem's; the loop went as a fold, and with it the grown
// tips some 300 units beyond the stem's offset, so every road failed and the letter was left
// out. Contoured, it is grown across the nib.
TEST(LetterContouring, WedgeTipsOnTheSideOfALoopAlongTheNibKeepTheirGrowth)
{
    expect_grown("letters_with_tips_cut_off_by_a_strokes_offset.txt", 1);
}

// A v and a y of a seeded sweep at a thick pen, squeezed to a hundredth of
// their width and slanted: a counter ends in a needle 17 units long and a
// few wide, between a straight side 960 units long and a curve run, and a
// small counter of three points lies a few units beside that straight side.
// The needle's tip is a fold on whole units; taken out with its corner, the
// straight side was read on as the first arc of the curve run, bulging 27
// units out over the small counter, which then lay inside the other counter
// turning as it (both holes). Keeping the corners moved the counter less
// than that but still further than the rounding, and they were not kept.
// Finished, each contour turns by its depth among the others.
TEST(LetterFinish, CountersBesideANeedleOfAnotherCounterTurnByTheirDepth)
{
    expect_turning_by_depth("letters_with_a_counter_beside_a_needle_tip.txt", 2);
}

namespace {

// The distance from (px, py) to the nearest side of the rings.
double distance_to_rings(const std::vector<tov_test::FlatRing>& rings, double px, double py)
{
    double best = std::numeric_limits<double>::infinity();
    for (const auto& r : rings)
        for (std::size_t k = 0; k < r.size(); ++k) {
            const auto& a = r[k];
            const auto& b = r[(k + 1) % r.size()];
            const double dx = b.first - a.first, dy = b.second - a.second;
            const double len2 = dx * dx + dy * dy;
            double t = len2 > 0 ? ((px - a.first) * dx + (py - a.second) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(px - a.first - t * dx, py - a.second - t * dy));
        }
    return best;
}

std::vector<tov_test::FlatRing> flat_rings_of(int n, const int16_t* labels, const float* x,
                                              const float* y)
{
    auto set = std::make_unique<tov::HlContourSet>();
    std::vector<int16_t> l(labels, labels + n);
    std::vector<float> px(x, x + n), py(y, y + n);
    int st = 0;
    tov::hl_build_polygon(*set, n, l.data(), px.data(), py.data(), st);
    EXPECT_EQ(st, 0);
    return tov_test::hl_flat_rings(*set);
}

} // namespace

// An r of a weighted sweep with textura curves, squeezed to a third of its
// width and slanted, whose slit between arm and stem closes in a needle: the
// curve run of the arm's side, flattened by the fullness, runs into the tip
// along the stem's straight side. On whole units the arc into the tip leaves
// it two thousandths of a degree off that side, its circle (its centre in
// floats) passes a ten thousandth of a unit beside the tip, and the straight
// side comes out across the arc a third of a unit from it; the
// straightening of arcs at needle tips passed over crossings within half a
// unit of the corner, the search by a hair read this one, every finish
// crossed there and the r was left out. Finished, the curve point before the
// tip is a corner: the letter is simple and turns by its depths, its slit
// reaching to the tip (the reading as it came crosses itself 20 units before
// it, the lens beyond a tenth of a unit wide), and its contour lies within
// 3.5 units of the reading as it came (the run's next arc, read anew up to
// the new corner, swings by 3.4 units).
TEST(LetterFinish, NeedleSideLeavingAlongTheArcOfItsTipIsSettled)
{
    const std::string file = std::string(TOV_TEST_DATA_DIR) +
                             "/contouring/letters_with_a_needle_side_leaving_along_its_arc.txt";
    std::ifstream in(file);
    expect_settled(in, 1, false, 0.0, true, 21);
    Outline o;
    letter_outline letter{};
    ASSERT_FALSE(finish_first_letter(file, o, letter));
    const auto before = flat_rings_of(o.count, o.labels.data(), o.x.data(), o.y.data());
    const auto after = flat_rings_of(letter.count, letter.labels, letter.x, letter.y);
    double worst = 0;
    for (const auto& r : before)
        for (const auto& [px, py] : r) worst = std::max(worst, distance_to_rings(after, px, py));
    for (const auto& r : after)
        for (const auto& [px, py] : r) worst = std::max(worst, distance_to_rings(before, px, py));
    EXPECT_LT(worst, 3.5);
}

// A v and a y of a seeded sweep whose first arch ends in a curve run down
// its flank to a corner that folds back a few units, beside a needle of the
// counter 17 units long. Taking the needle's tip out moves the contour
// further than the rounding with or without the corners kept, and the two
// differ by more than that, so the corners were kept: the curve point that
// ends the flank's run became a corner and the flank came out straight, 13
// units inside the curve it had. Finished, the flank stays within a few units
// of its curve.
TEST(LetterFinish, ArchFlanksBesideAFoldKeepTheirCurve)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_an_arch_flank_beside_a_fold.txt");
    ASSERT_TRUE(in.good());
    // The flank's curve run, between its arch and the fold at its foot.
    const double x0 = -210, x1 = 620, y0 = 4850, y1 = 6150;
    const auto rings_of = [](const letter_outline& l) {
        return flat_rings_of(l.count, l.labels, l.x, l.y);
    };
    std::string word, name;
    int n = 0, letters = 0;
    letter_outline letter{};
    while (in >> word >> name >> word >> n) {
        SCOPED_TRACE(name);
        const Outline o = read_points(in, n);
        put_points(o, letter);
        const auto before = rings_of(letter);
        EXPECT_FALSE(finish_letter(&letter));
        const auto after = rings_of(letter);
        int seen = 0;
        double worst = 0;
        for (const auto& r : before)
            for (const auto& [px, py] : r)
                if (px > x0 && px < x1 && py > y0 && py < y1) {
                    ++seen;
                    worst = std::max(worst, distance_to_rings(after, px, py));
                }
        EXPECT_GT(seen, 10);
        EXPECT_LT(worst, 4.0);
        ++letters;
    }
    EXPECT_EQ(letters, 2);
}

// A u of a weighted sweep at a hairline pen, squeezed to three hundredths of
// its width, whose ink over the counter's arch is a few units thick and runs
// down its right side into a needle under half a unit wide. United and on
// whole units, the needle went as a fold, and its new tip was a curve point
// whose two arcs, turning back there at half a degree, crossed again six
// units on in a lens a hundredth of a unit thick, which no search read:
// the u went into the font with that contour crossing itself. Finished on
// the grid, it is settled, and the arch keeps its ink down to that tip.
TEST(LetterFinish, HairlineArchWhoseFoldLeavesACurvePointTipIsSettled)
{
    const std::string file = std::string(TOV_TEST_DATA_DIR) +
                             "/contouring/letters_with_a_hairline_arch_crossing_itself.txt";
    std::ifstream in(file);
    expect_settled(in, 1, false, 0.5, true);
    std::ifstream again(file);
    std::string word, name;
    int n = 0;
    ASSERT_TRUE(again >> word >> name >> word >> n);
    const Outline o = read_points(again, n);
    letter_outline letter{};
    put_points(o, letter);
    EXPECT_FALSE(finish_letter_on_grid(&letter, 1.0f));
    const auto after = flat_rings_of(letter.count, letter.labels, letter.x, letter.y);
    // The arch's ink above the needle: each side within the rounding of the
    // finished contours.
    int seen = 0;
    double worst = 0;
    for (const auto& r : flat_rings_of(n, o.labels.data(), o.x.data(), o.y.data()))
        for (const auto& [px, py] : r)
            if (px > 20 && px < 95 && py > 5185) {
                ++seen;
                worst = std::max(worst, distance_to_rings(after, px, py));
            }
    EXPECT_GT(seen, 20);
    EXPECT_LT(worst, 1.5);
}

// A g of a weighted sweep at a hairline pen, slanted back, whose tail is a
// needle a few units wide drawn inside out, its tip a curve point once on
// whole units. Finished, it passed every crossing search and was then turned
// to lie as ink: read the other way round, the arcs of its two sides cross
// in a lens a fifth of a unit wide over 140 units, and the g went into the
// font with that contour crossing itself. Finished on the grid, it is
// settled.
TEST(LetterFinish, HairlineTailDrawnInsideOutIsSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/letters_with_a_hairline_tail_drawn_inside_out.txt");
    expect_settled(in, 1, false, 0.0, true);
}

// Three g's of the slider sweep (a hairline pen a unit wide, some textura,
// slanted and stretched) whose descender comes to nothing: the bowl's bottom
// lowered by a hundred units runs along the bowl and back, a few units off
// it, and the passes cross, twisting a slit between them. The first
// contouring kept the offset of the twist, a sliver two to four units wide
// lying partly in the grown ink: in the first (seed 7845, set 222) a hole,
// in the second (seed 7903, set 4, slanted the other way) a contour crossing
// itself whose lobes turn both ways, turning as the ink on the whole while
// its smaller lobes cut holes in the band. The textura fullness then lifted
// the bowl off it, and finished on whole units it went into the font as a
// sliver outside the letter, crossing itself near its corner (the searches
// of the finish read the crossing sides as a needle's tip) or turning as a
// hole where nothing holds it. In the third (seed 8372, set 244, a pen a
// hundred units thick) the descender runs back along itself some fifty
// units off, the slit between its passes fully grown over, and the first
// contouring kept a contour five units wide turning as the ink inside the
// ink, written as a hole by its depth and carried out below the bowl by the
// fullness. Contoured, each g is its letter grown across the nib; written
// as the font takes it, every contour is simple and turns by its depth, and
// the region is the contoured letter's (within 5 units: the long arcs of
// the slanted bowl, read through their points on whole units, swing by four
// and a half units off the arcs as they came).
TEST(LetterContouring, TwistedSlitBesideAFlatDescenderLeavesNoHole)
{
    struct Case {
        const char* file;
        float textura, italic, stretch;
    };
    const Case cases_[] = {
        {"g_descender_along_its_bowl.txt", 0.17f, -25.67f, 1.85f},
        {"g_descender_twisted_in_its_band.txt", 0.16f, 22.18f, 1.94f},
        {"g_descender_drawn_back_below_its_bowl.txt", 0.44f, -27.56f, 1.61f},
    };
    for (const Case& k : cases_) {
        SCOPED_TRACE(k.file);
        expect_grown(k.file, 1);
        std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + k.file);
        std::string name;
        float T = 0, alpha = 0;
        Outline o;
        ASSERT_TRUE(read_fixture_letter(in, name, T, alpha, o));
        Outline c = at_capacity(o);
        ASSERT_EQ(contour_letter_outline(307, &c.count, c.labels.data(), c.x.data(), c.y.data(),
                                         kLetterCapacity, &T, &alpha),
                  0);
        letter_outline letter{};
        put_points(c, letter);
        scale_curve_fullness(&letter, k.textura);
        slant_points(letter.x, letter.y, letter.count, k.italic);
        stretch_x(letter.x, letter.y, letter.count, k.stretch);
        Outline before;
        before.labels.assign(letter.labels, letter.labels + letter.count);
        before.x.assign(letter.x, letter.x + letter.count);
        before.y.assign(letter.y, letter.y + letter.count);
        before.count = letter.count;
        EXPECT_FALSE(finish_letter_on_grid(&letter, 1.0f));
        Outline done;
        done.labels.assign(letter.labels, letter.labels + letter.count);
        done.x.assign(letter.x, letter.x + letter.count);
        done.y.assign(letter.y, letter.y + letter.count);
        done.count = letter.count;
        std::ostringstream cases;
        cases << "case " << name << " 5 0.5\n";
        write_rings(cases, "in", before);
        write_rings(cases, "out", done);
        EXPECT_EQ(check_finished(cases.str()), "");
    }
}

// A hairline @ of a seeded sweep (a pen 1 unit wide and 0.01 thick) whose
// outer contour runs along the foot of its bowl as a stroke about a unit
// thick, through curve points some 1400 units apart, to the nib's flat end
// there (points 139 and 140), which the corner passes made smooth: read
// through that end on its tangents, the long run before it bends up across
// the stroke's other side in a lens 215 units long and a fifth of a unit
// thick, and on whole units every finish either left it crossing or swung
// the arcs by more than 3 units to settle it, and the character was left
// out. The union left that end as two corners, and read so the stroke
// crosses nowhere. Finished, the character crosses nowhere, every contour
// turns by its depth, and the region is the stroked one read with that end's
// corners, within 4 units (a counter's long arc swings by 3.1 on whole units),
// the areas within half a unit per unit of the finished contours' length
// (the long curve runs of a hairline, through few points, swing by more).
TEST(StrokedCharFinish, FlatEndBendingAHairlineAcrossItselfIsSettled)
{
    const Outline o = read_stroked_char("stroked_char_flat_end_bending_a_hairline.txt");
    ASSERT_EQ(o.count, 403);
    ASSERT_EQ(o.labels[139], 15);
    ASSERT_EQ(o.labels[140], 15);
    Outline done;
    ASSERT_TRUE(finish_stroked_copy(o, done));
    for (int i = 0; i < done.count; ++i) {
        done.x[i] = std::round(done.x[i]);
        done.y[i] = std::round(done.y[i]);
    }
    EXPECT_FALSE(tov::outline_contours_cross(done.count, done.labels.data(), done.x.data(),
                                             done.y.data()));
    Outline cornered = o;
    cornered.labels[139] = cornered.labels[140] = 13;
    std::ostringstream cases;
    cases << "case flat_end 4 0.5\n";
    write_rings(cases, "in", cornered);
    write_rings(cases, "out", done);
    EXPECT_EQ(check_finished(cases.str()), "");
}

// A p of a weighted slider sweep (seed 8097, set 46: a pen 1543 units thick
// at 1 degree, serifs) whose foot serif wedge is drawn inside out: its curve
// dips below its chord, crossing it by the stem. The offset moved that
// lobe's sides into its ink, the foot came out up to 170 units short of its
// growth, and the shrunk curve's offset closed two lenses with the bowl's
// grown bottom, which the finish wrote as ink within ink. Every point of the
// letter lay inside and no ink was lost by area. Contoured, and finished as
// the letter assembly does, the p is grown in full.
TEST(LetterContouring, FootSerifWedgesDrawnInsideOutGrowInFull)
{
    expect_grown_in_full("letters_with_foot_serif_wedges_inside_out.txt", 1);
    expect_grown_in_full("letters_with_foot_serif_wedges_inside_out.txt", 1, true);
}

// A g of a seeded sweep at a hairline pen whose two contours cross
// themselves: the counter runs straight down the bowl's side and back up
// along it, and shares a corner with the outer contour, which winds twice
// where the bowls overlap. Every road but the region all the contours wind
// lost or grew some 0.4 % of its ink, and that region's cutting gave the
// counter's loop the ink's turn, so the offset filled the counter (some
// 2.95 million square units) and the letter was left out. Contoured, it is
// the letter's region grown across the nib.
TEST(LetterContouring, HolesOfTheWoundRegionStayHoles)
{
    expect_grown("g_counter_folded_back_along_its_bowl.txt", 1);
}

// A u of a seeded sweep at the thinnest pen, squeezed to a hundredth and
// slanted: the notch between its stems comes down beside the needle of a
// counter, the ink between them a third of a unit thick over 600 units. On
// whole units a curve point of the counter lands on the notch's straight
// side, and the counter's side runs on across it by half a unit over 260
// units to a point of the notch's side on its own. Measured only along the
// notch's side through that point, the counter went a third of a unit
// across, which the search read as a point poking across a side, and the u
// went into the font with its counter crossing its outer contour. Finished,
// no contour crosses another and the region is the ink less the counter (the
// wall between them, thinner than the rounding, may go; the long arcs of a
// letter that narrow swing by units on whole units).
TEST(LetterFinish, CounterAThirdOfAUnitInsideItsNotchIsSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/u_counter_a_third_of_a_unit_inside_its_notch.txt");
    expect_settled(in, 1, false, 0.5, true);
}

// A w of a weighted slider sweep (seed 19831, set 237: a pen 1 unit wide and
// 100 thick at 7.5 degrees, serifs) whose left counter is closed at its top
// but for a slit a unit wide where the serifs of two stems meet, and whose
// side steps a unit back against the nib just below the serif. Grown across
// the nib the serifs close the counter, and the offset of the step throws a
// swallowtail back into the stroke beside it; the loops were cut so that the
// counter kept its tip, three units inside the stroke, and the counter,
// nearly all of it outside the ink, was dropped as a piece lying in the ink.
// The counter filled, every road failed and the letter was left out.
// Contoured, the w is grown across the nib with its counter open.
TEST(LetterContouring, CounterKeepingASwallowtailTipStaysACounter)
{
    expect_grown("w_counter_between_serifs_keeping_a_swallowtail_tip.txt", 1);
}

// A y of a weighted slider sweep (seed 20821, set 175: a hairline pen at 53
// degrees, the letter squeezed to a tenth of its width) whose counter, a
// triangle, shares two of its three corners with the outer contour, its
// side running along the outer contour's a unit off at most. The contouring
// nests a contour by a few of its points, and read the two shared corners
// outside the outer contour: the counter was grown as ink, every road
// filled it and the letter was left out. Contoured, the y is grown across
// the nib with its counter kept.
TEST(LetterContouring, CounterSharingTwoCornersWithItsHolderStaysACounter)
{
    expect_grown("y_counter_sharing_two_corners_with_its_holder.txt", 1);
}

// An x of a weighted slider sweep (seed 25533, set 101: a pen 1394 units
// thick at 21 degrees, the letter drawn at a hairline) whose three contours
// are needles a unit wide, from the crossing to each arm's end. The reach
// of a contouring takes the folds out before it reads the letter's corners,
// and each needle went whole with them: the ends of the arms were read
// without their corners, and the end of the upper left arm, grown some 700
// units past it across the nib, lay 18 units beyond the growth all round
// (2845 square units, where a letter of 3014 square units allows 6). Every
// road failed so and the letter was left out. Contoured, the x is grown
// across the nib.
TEST(LetterContouring, NeedleArmsAreGrownWithTheirEnds)
{
    expect_grown("x_three_needle_arms_at_a_thick_pen.txt", 1);
}

// A y of a weighted slider sweep (seed 26436, set 104: a hairline pen 20
// units thick at 21 degrees, the letter squeezed to a hundredth of its
// width, slanted back 30 degrees) whose contour runs up the descender's
// straight left side to a corner and turns back there down a curve run into
// the crotch, ink a few tenths of a unit wide. On whole units the corner and
// the first curve point after it fall a unit apart on one vertical, a fold
// that goes: the curve point (239, -247) becomes the tip, and the arc that
// leaves it (a circle of 20.4 units) heads 0.3 degrees past the straight
// side from (223, -1951), crossing it again 0.21 units down in a lens three
// ten thousandths of a unit deep. Every finish left it so and the y was left
// out of the font. Finished on the grid, no contour crosses.
TEST(LetterFinish, NeedleTipWhoseArcLeavesPastItsStraightSideIsSettled)
{
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) +
                     "/contouring/y_needle_tip_arc_leaving_past_its_straight_side.txt");
    std::string word, name;
    int n = 0;
    ASSERT_TRUE(in >> word >> name >> word >> n);
    const Outline o = read_points(in, n);
    letter_outline letter{};
    put_points(o, letter);
    EXPECT_FALSE(finish_letter_on_grid(&letter, 1.0f));
    ASSERT_GT(letter.count, 0);
    EXPECT_FALSE(tov::outline_contours_cross(letter.count, letter.labels, letter.x, letter.y));
    EXPECT_FALSE(tov::outline_reading_crosses(letter.count, letter.labels, letter.x, letter.y));
}
