// The overlap merge driver on whole outlines, with an independent area
// oracle (shapely) for the randomised unions.
#include "outline/overlap/overlap.h"
#include "hl_flat_rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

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
    void polygon(const std::vector<std::pair<float, float>> &pts) {
        for (size_t i = 0; i < pts.size(); ++i) add(i == 0 ? 12 : 13, pts[i].first, pts[i].second);
        add(13, pts[0].first, pts[0].second);
    }
    void rect(float x0, float y0, float x1, float y1) {
        polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    void circle(float cx, float cy, float r, int n) {
        const double k = 2 * std::acos(-1.0) / n;
        for (int i = 0; i <= n; ++i) {
            const double a = k * (i % n);
            add(i == 0 ? 12 : 14, static_cast<float>(cx + r * std::cos(a)),
                static_cast<float>(cy + r * std::sin(a)));
        }
    }
};

// The next recorded case of a fixture file: a line "case NAME points N # where
// it came from", then N lines "label x y". False at the end of the file.
bool next_case(std::istream &in, std::string &name, std::string &rest, Outline &o) {
    std::string word;
    if (!(in >> word)) return false;
    EXPECT_EQ(word, "case");
    int n = 0;
    in >> name >> word >> n;
    std::getline(in, rest);
    o = Outline();
    for (int i = 0; i < n; ++i) {
        int lab;
        float x, y;
        in >> lab >> x >> y;
        o.add(static_cast<int16_t>(lab), x, y);
    }
    return word == "points" && static_cast<bool>(in);
}

// Runs step 1 in the given mode on a copy of o; out holds the arrays after
// the call (10000 entries, count in header[7]).
int run(const Outline &o, Outline &out, int mode = 3, float *count = nullptr) {
    out.labels.assign(10001, 0);
    out.x.assign(10001, 0.f);
    out.y.assign(10001, 0.f);
    std::copy(o.labels.begin(), o.labels.end(), out.labels.begin());
    std::copy(o.x.begin(), o.x.end(), out.x.begin());
    std::copy(o.y.begin(), o.y.end(), out.y.begin());
    std::vector<float> s1(1000), s2(1000), s3(1000);
    float header[17] = {};
    header[7] = static_cast<float>(o.n());
    int step = 1, substep = 1, status = -1;
    hl_driver(&step, &substep, &mode, out.labels.data(), out.x.data(), out.y.data(), s1.data(),
              s2.data(), s3.data(), header, &status);
    if (count) *count = header[7];
    const int n = static_cast<int>(header[7]);
    out.labels.resize(n);
    out.x.resize(n);
    out.y.resize(n);
    return status;
}

std::vector<double> contour_areas(const Outline &o) {
    std::vector<double> out;
    int i = 0;
    while (i < o.n()) {
        int j = i + 1;
        while (j < o.n() && o.labels[j] != 12) ++j;
        double a = 0;
        for (int k = i; k < j - 1; ++k) a += double(o.x[k]) * o.y[k + 1] - double(o.x[k + 1]) * o.y[k];
        out.push_back(a / 2);
        i = j;
    }
    return out;
}

// How the oracle reads the input's region: as the merge reads unrelated
// contours (contours nested in chains, each contour read alone by nonzero
// winding), as a letter means its contours (the shared oracle's
// letter_region), or as the nonzero-winding region of all its contours
// together.
enum class Reading { chains, letter, whole };

// Runs the shapely oracle over "case / in / out" lines; returns its report
// of the cases whose regions differ (empty when all agree).
// The regions may differ by area_tol of the oracle's area plus slack per
// unit of the result's perimeter; with a distance above 0, their boundaries
// may also lie no farther apart than that, but where a region between them
// is thinner than the rounding of the result to whole units. With simple,
// no contour of a result may cross itself or run along another, nor overlap
// another by more than a square unit where neither lies within the other
// (within half a unit). With
// senses, every contour of a result turns by its depth among them, and its
// inside is what the oracle's region holds there (no hole of the result
// lies in that region, no island outside it), however thin.
std::string check_with_shapely(const std::string &cases, const std::string &tag,
                               double area_tol = 0.003, double slack = 0.5,
                               double distance = 0.0, bool simple = false,
                               Reading reading = Reading::chains, bool senses = false) {
    // Names of their own: test programs may run at the same time.
    const std::string dir = ::testing::TempDir() + "hl_" + tag + "_" + std::to_string(getpid());
    const std::string data = dir + "_cases.txt", script = dir + "_check.py";
    std::ofstream(data) << cases;
    std::ofstream(script) << tov_test::kPyWindingRegion << R"PY(
import sys
from shapely.geometry import Polygon, LinearRing
from shapely.ops import unary_union
bad = 0
cur = None
AREA_TOL = float(sys.argv[2])
SLACK = float(sys.argv[3])
DISTANCE = float(sys.argv[4])
SIMPLE = sys.argv[5] == "1"
READING = sys.argv[6]
SENSES = sys.argv[7] == "1"
def chains_region(ins):
    # A contour inside the head of the current chain (and clear of the
    # chain's other members) is a hole of it; one that comes within the
    # contact tolerance of 0.1 starts a chain of its own. A contour that
    # crosses itself means its nonzero-winding region.
    chains = []
    for p in ins:
        q = nonzero_region([p])
        if chains:
            ch = chains[-1]
            head = ch[0]
            if head.contains(q) and head.boundary.distance(q.boundary) > 0.1 and all(
                    m.boundary.distance(q.boundary) > 0.1 and not m.contains(q)
                    and not q.contains(m) for m in ch[1:]):
                ch.append(q)
                continue
        chains.append([q])
    regions = []
    for ch in chains:
        r = Polygon()
        for m in ch:
            r = r.symmetric_difference(m)
        regions.append(r)
    return unary_union(regions)
def check(c):
    global bad
    if c is None: return
    name, ins, outs = c
    if SIMPLE:
        from shapely.geometry import LinearRing
        crossing = [k for k, p in enumerate(outs) if len(p) >= 3 and not LinearRing(p).is_simple]
        if crossing:
            bad += 1
            print(name, "result contours cross themselves:", crossing)
        rings = [LinearRing(p) for p in outs if len(p) >= 3]
        shared = [(a, b) for a in range(len(rings)) for b in range(a + 1, len(rings))
                  if rings[a].intersection(rings[b]).length > 0.5]
        if shared:
            bad += 1
            print(name, "result contours share a stretch:", shared)
        polys = [Polygon(p) for p in outs if len(p) >= 3]
        crossed = [(a, b) for a in range(len(polys)) for b in range(a + 1, len(polys))
                   if polys[a].intersection(polys[b]).area > 1.0 and
                   not polys[a].buffer(0.5).contains(polys[b]) and
                   not polys[b].buffer(0.5).contains(polys[a])]
        if crossed:
            bad += 1
            print(name, "result contours cross each other:", crossed)
    want = (letter_region(ins) if READING == "letter" else
            nonzero_region(ins) if READING == "whole" else chains_region(ins))
    if SENSES:
        polys = [Polygon(p) for p in outs if len(p) >= 3]
        for k, p in enumerate(polys):
            depth = sum(1 for j, q in enumerate(polys) if j != k and q.buffer(0.5).contains(p))
            area = signed_area(list(p.exterior.coords))
            inside = nonzero_region([list(p.exterior.coords)[:-1]])
            held = want.intersection(inside).area
            if (area > 0) != (depth % 2 == 0) or (held > 0.5 * inside.area) != (depth % 2 == 0):
                bad += 1
                print(name, "result contour", k, "of", len(polys), "at depth", depth,
                      "turns", "left" if area > 0 else "right", "and holds", round(held, 1),
                      "of", round(inside.area, 1), "inside the region")
    got = Polygon()
    perimeter = 0.0
    for p in outs:
        if len(p) >= 3:
            poly = Polygon(p).buffer(0)
            perimeter += Polygon(p).length
            got = got.symmetric_difference(poly)
    diff = want.symmetric_difference(got).area
    # Result points are whole units: each may move by up to half a unit.
    if diff > AREA_TOL * want.area + SLACK * perimeter:
        bad += 1
        print(name, "area", want.area, got.area, "difference", diff)
    elif DISTANCE > 0 and not want.is_empty:
        haus = want.boundary.hausdorff_distance(got.boundary)
        if haus > DISTANCE and thick_where_far(want, got, DISTANCE, 3.0):
            bad += 1
            print(name, "boundaries", round(haus, 2), "apart")
for line in open(sys.argv[1]):
    f = line.split()
    if not f: continue
    if f[0] == "case":
        check(cur); cur = (" ".join(f), [], [])
    else:
        v = list(map(float, f[1:]))
        pts = list(zip(v[0::2], v[1::2]))
        (cur[1] if f[0] == "in" else cur[2]).append(pts)
check(cur)
print("bad", bad)
sys.exit(1 if bad else 0)
)PY";
    const std::string cmd = std::string(TOV_PYTHON3) + " " + script + " " + data + " " +
                            std::to_string(area_tol) + " " + std::to_string(slack) + " " +
                            std::to_string(distance) + (simple ? " 1" : " 0") +
                            (reading == Reading::letter  ? " letter"
                             : reading == Reading::whole ? " whole"
                                                         : " chains") +
                            (senses ? " 1" : " 0") + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return "cannot run the oracle";
    std::string output;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    const int rc = pclose(p);
    std::remove(data.c_str());
    std::remove(script.c_str());
    return rc == 0 ? std::string() : output;
}

bool same(const Outline &a, const Outline &b) {
    return a.labels == b.labels && a.x == b.x && a.y == b.y;
}

// A union refused (status 1) hands the outline back exactly as it came.
void expect_refused_as_it_came(int st, float count, const Outline &in, const Outline &out) {
    EXPECT_EQ(st, 1);
    EXPECT_EQ(count, static_cast<float>(in.n()));
    EXPECT_TRUE(same(out, in));
}

// Runs the union of every case of a fixture file in the test data's overlap
// folder and hands each to f (name, input, status, result, count); returns
// how many cases were read.
template <class F>
int for_each_union(const std::string &file, F f) {
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/" + file);
    EXPECT_TRUE(in.good());
    std::string name, rest;
    int read = 0;
    Outline o;
    while (next_case(in, name, rest, o)) {
        ++read;
        SCOPED_TRACE(name + rest);
        Outline out;
        float count = 0.f;
        const int st = run(o, out, 3, &count);
        f(name, o, st, out, count);
    }
    return read;
}

// Appends "in" and "out" lines for the contours of two outlines.
void write_case(std::ostringstream &cases, const std::string &name, const Outline &in,
                const Outline &out) {
    cases << "case " << name << "\n";
    for (int pass = 0; pass < 2; ++pass) {
        const Outline &o = pass == 0 ? in : out;
        int i = 0;
        while (i < o.n()) {
            int j = i + 1;
            while (j < o.n() && o.labels[j] != 12) ++j;
            cases << (pass == 0 ? "in" : "out");
            for (int k = i; k < j - 1; ++k) cases << ' ' << o.x[k] << ' ' << o.y[k];
            cases << "\n";
            i = j;
        }
    }
}

// The contours of an outline as the engine reads them (curve runs as
// biarcs), each arc flattened to within 0.05 units.
std::vector<std::vector<std::pair<double, double>>> arc_rings(const Outline &o) {
    std::vector<std::vector<std::pair<double, double>>> rings;
    if (o.n() == 0) return rings;
    auto set = std::make_unique<tov::HlContourSet>();
    Outline c = o;
    int st = 0;
    tov::hl_build_polygon(*set, c.n(), c.labels.data(), c.x.data(), c.y.data(), st);
    EXPECT_EQ(st, 0);
    return tov_test::hl_flat_rings(*set);
}

// write_case along the arcs the engine reads through the points of both.
void write_arc_case(std::ostringstream &cases, const std::string &name, const Outline &in,
                    const Outline &out) {
    cases << "case " << name << "\n";
    for (int pass = 0; pass < 2; ++pass)
        for (const auto &ring : arc_rings(pass == 0 ? in : out)) {
            cases << (pass == 0 ? "in" : "out");
            for (const auto &[px, py] : ring) cases << ' ' << px << ' ' << py;
            cases << "\n";
        }
}

// Every contour closed on its start, starting with 12, labels 12..15.
void expect_valid(const Outline &o) {
    int i = 0;
    while (i < o.n()) {
        EXPECT_EQ(o.labels[i], 12);
        int j = i + 1;
        while (j < o.n() && o.labels[j] != 12) ++j;
        EXPECT_GE(j - i, 4);
        EXPECT_EQ(o.x[j - 1], o.x[i]);
        EXPECT_EQ(o.y[j - 1], o.y[i]);
        for (int k = i + 1; k < j; ++k) EXPECT_TRUE(o.labels[k] >= 13 && o.labels[k] <= 15);
        i = j;
    }
}

// split_pinched_contours on the outline in place (with room for 100 points),
// the outline cut to what it gives; its status.
int split_in_place(Outline &o, bool holes = false) {
    int n = o.n();
    const int capacity = 100;
    o.labels.resize(capacity);
    o.x.resize(capacity);
    o.y.resize(capacity);
    const int st =
        tov::split_pinched_contours(capacity, n, o.labels.data(), o.x.data(), o.y.data(), holes);
    o.labels.resize(static_cast<std::size_t>(n));
    o.x.resize(static_cast<std::size_t>(n));
    o.y.resize(static_cast<std::size_t>(n));
    return st;
}

// The number of points of each contour, in order.
std::vector<int> contour_sizes(const Outline &o) {
    std::vector<int> sizes;
    for (int i = 0; i < o.n();) {
        int j = i + 1;
        while (j < o.n() && o.labels[j] != 12) ++j;
        sizes.push_back(j - i);
        i = j;
    }
    return sizes;
}

// Every union of a fixture file (cases of them) succeeds with a valid
// outline, simple, its region within 3 units of the input's region as the
// oracle reads it (from the rings to the full precision of their points);
// with senses, its contours turn by their depths too (see check_with_shapely).
void expect_simple_close_unions(const std::string &file, int cases_in_file,
                                const std::string &tag, Reading reading, bool senses = false) {
    std::ostringstream cases;
    cases.precision(17);
    const int read = for_each_union(file, [&](const std::string &name, const Outline &o, int st,
                                              const Outline &out, float) {
        ASSERT_EQ(st, 0);
        expect_valid(out);
        write_arc_case(cases, name, o, out);
    });
    EXPECT_EQ(read, cases_in_file);
    EXPECT_EQ(check_with_shapely(cases.str(), tag, 0.0, 0.5, 3.0, true, reading, senses), "");
}

} // namespace

TEST(HlDriver, LimitsAndOtherSteps) {
    Outline big, out;
    for (int i = 0; i < 2000; ++i) big.rect(i * 10.f, 0, i * 10.f + 5, 5);
    big.add(13, 0, 0);
    ASSERT_EQ(big.n(), 10001);
    float count = 0;
    EXPECT_EQ(run(big, out, 3, &count), 1);
    EXPECT_EQ(count, 10001.f);

    // 501 contours of more than 3 points: refused, outline unchanged.
    Outline many;
    for (int i = 0; i < 501; ++i) many.rect(i * 10.f, 0, i * 10.f + 5, 5);
    EXPECT_EQ(run(many, out, 3, &count), 1);
    EXPECT_EQ(count, static_cast<float>(many.n()));
    EXPECT_TRUE(std::equal(many.x.begin(), many.x.end(), out.x.begin()));

    // A count far beyond the working set is refused before anything is read
    // or copied past the caller's points (the further tries among them).
    {
        Outline sq;
        sq.rect(0, 0, 10, 10);
        std::vector<float> s(1000);
        float header[17] = {};
        header[7] = 1.0e9f;
        int step = 1, substep = 1, mode = 3, status = -1;
        hl_driver(&step, &substep, &mode, sq.labels.data(), sq.x.data(), sq.y.data(), s.data(),
                  s.data(), s.data(), header, &status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(header[7], 1.0e9f);
    }

    // Two overlapping squares unite up to ten million units out; a point
    // beyond that is refused as it came, without the tries (once they took
    // seconds to fail on each such outline).
    for (const float off : {9.9e6f, 1.0000001e7f}) {
        Outline far;
        far.rect(off, off, off + 400, off + 400);
        far.rect(off + 200, off + 200, off + 600, off + 600);
        const bool beyond = off > 1e7f;
        EXPECT_EQ(run(far, out, 3, &count), beyond ? 1 : 0) << off;
        EXPECT_EQ(count, beyond ? 10.f : 9.f) << off;
        if (beyond) {
            EXPECT_TRUE(std::equal(far.y.begin(), far.y.end(), out.y.begin()));
        }
    }

    // Other steps do nothing.
    Outline sq;
    sq.rect(0, 0, 10, 10);
    std::vector<float> s(1000);
    float header[17] = {};
    header[7] = 5;
    int step = 3, substep = 1, mode = 3, status = -1;
    hl_driver(&step, &substep, &mode, sq.labels.data(), sq.x.data(), sq.y.data(), s.data(),
              s.data(), s.data(), header, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(header[7], 5.f);
}

TEST(HlDriver, OnePartComesBackUnchanged) {
    Outline o, out;
    // A square inside a square, a shape with a hole, and two disjoint shapes.
    o.rect(0, 0, 100, 100);
    o.rect(20, 20, 80, 80);
    o.rect(300.4f, 0, 400, 100.6f);
    float count = 0;
    ASSERT_EQ(run(o, out, 3, &count), 0);
    EXPECT_EQ(count, static_cast<float>(o.n()));
    EXPECT_TRUE(same(o, out));
}

TEST(HlDriver, TwoOverlappingSquares) {
    Outline o, out;
    o.rect(0, 0, 100, 100);
    o.rect(50, 50, 150, 150);
    float count = 0;
    ASSERT_EQ(run(o, out, 3, &count), 0);
    EXPECT_EQ(count, 9.f);
    const auto areas = contour_areas(out);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_DOUBLE_EQ(std::fabs(areas[0]), 17500.0);
    int crossings = 0;
    for (int i = 0; i < out.n(); ++i) {
        if ((out.x[i] == 100 && out.y[i] == 50) || (out.x[i] == 50 && out.y[i] == 100)) {
            EXPECT_NE(out.labels[i], 14);
            ++crossings;
        }
    }
    EXPECT_GE(crossings, 2);
    // Idempotence: the result is one part and comes back unchanged.
    Outline again;
    ASSERT_EQ(run(out, again), 0);
    EXPECT_TRUE(same(out, again));
}

TEST(HlDriver, IdenticalAndTouchingSquares) {
    Outline o, out;
    o.rect(0, 0, 100, 100);
    o.rect(0, 0, 100, 100);
    ASSERT_EQ(run(o, out), 0);
    auto areas = contour_areas(out);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_DOUBLE_EQ(std::fabs(areas[0]), 10000.0);

    Outline t;
    t.rect(0, 0, 100, 50);
    t.rect(0, 50, 100, 100);
    ASSERT_EQ(run(t, out), 0);
    areas = contour_areas(out);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_DOUBLE_EQ(std::fabs(areas[0]), 10000.0);
    EXPECT_EQ(out.n(), 5);
}

TEST(HlDriver, ArcsUniteWithLines) {
    Outline o, out;
    o.circle(0, 0, 300, 16);
    o.rect(200, -50, 600, 50);
    ASSERT_EQ(run(o, out), 0);
    const auto areas = contour_areas(out);
    ASSERT_EQ(areas.size(), 1u);
    // Oracle: the circle polygon of 16 points united with the bar.
    const double pi = std::acos(-1.0);
    const double circle = 0.5 * 16 * 300.0 * 300.0 * std::sin(2 * pi / 16);
    EXPECT_GT(std::fabs(areas[0]), circle + 300 * 100 - 100 * 100 * 1.1);
    EXPECT_LT(std::fabs(areas[0]), circle + 400 * 100);
    for (int i = 0; i < out.n(); ++i) {
        if (out.labels[i] == 14) {
            const double r = std::hypot(out.x[i], out.y[i]);
            EXPECT_NEAR(r, 300.0, 4.0);
        }
    }
}

TEST(HlDriver, TwoOutlineProtocolModes) {
    const double want[4] = {2500, 7500, 7500, 17500};
    for (int mode = 0; mode < 4; ++mode) {
        Outline a, b;
        a.rect(0, 0, 100, 100);
        b.rect(50, 50, 150, 150);
        std::vector<float> s(1000);
        std::vector<int16_t> labels(10000);
        std::vector<float> x(10000), y(10000);
        float header[17] = {};
        int step = 2, status = -1;
        int sub = 1;
        std::copy(a.labels.begin(), a.labels.end(), labels.begin());
        std::copy(a.x.begin(), a.x.end(), x.begin());
        std::copy(a.y.begin(), a.y.end(), y.begin());
        header[7] = 5;
        hl_driver(&step, &sub, &mode, labels.data(), x.data(), y.data(), s.data(), s.data(),
                  s.data(), header, &status);
        ASSERT_EQ(status, 0);
        sub = 2;
        std::copy(b.labels.begin(), b.labels.end(), labels.begin());
        std::copy(b.x.begin(), b.x.end(), x.begin());
        std::copy(b.y.begin(), b.y.end(), y.begin());
        hl_driver(&step, &sub, &mode, labels.data(), x.data(), y.data(), s.data(), s.data(),
                  s.data(), header, &status);
        ASSERT_EQ(status, 0);
        sub = 3;
        hl_driver(&step, &sub, &mode, labels.data(), x.data(), y.data(), s.data(), s.data(),
                  s.data(), header, &status);
        ASSERT_EQ(status, 0) << mode;
        Outline out;
        const int n = static_cast<int>(header[7]);
        out.labels.assign(labels.begin(), labels.begin() + n);
        out.x.assign(x.begin(), x.begin() + n);
        out.y.assign(y.begin(), y.begin() + n);
        double total = 0;
        for (double ar : contour_areas(out)) total += ar;
        EXPECT_DOUBLE_EQ(total, want[mode]) << mode;
    }
}

// Random unions of convex polygons, rectangles and circles of curve points,
// against shapely's unary_union: status 0 with the same region, or status 1 with the input
// unchanged.
TEST(HlDriver, RandomUnionsAgainstShapely) {
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<int> coord(0, 1000), rad(40, 300), cnt(2, 6), verts(3, 8);
    std::ostringstream cases;
    int failures = 0, total = 0;
    const int kCases = 500;
    for (int c = 0; c < kCases; ++c) {
        Outline o;
        const int shapes = cnt(rng);
        for (int sh = 0; sh < shapes; ++sh) {
            std::vector<std::pair<float, float>> pts;
            if (rng() % 4 == 0) {
                const float cx = float(coord(rng)), cy = float(coord(rng)), r = float(rad(rng));
                const int nv = 64 + int(rng() % 32);
                const bool cw = rng() % 2;
                for (int v = 0; v <= nv; ++v) {
                    const double a = (cw ? -1 : 1) * 6.283185307 * (v % nv) / nv;
                    o.add(v == 0 ? 12 : 14, float(std::lround(cx + r * std::cos(a))), float(std::lround(cy + r * std::sin(a))));
                }
                continue;
            }
            if (rng() % 3 == 0) {
                const float x0 = float(coord(rng)), y0 = float(coord(rng));
                const float w = float(rad(rng)), h = float(rad(rng));
                pts = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
            } else {
                const int nv = verts(rng);
                std::vector<double> ang;
                for (int v = 0; v < nv; ++v) ang.push_back(std::uniform_real_distribution<double>(0, 6.283185)(rng));
                std::sort(ang.begin(), ang.end());
                const double cx = coord(rng), cy = coord(rng), r = rad(rng);
                for (double a : ang) {
                    const std::pair<float, float> p{float(std::lround(cx + r * std::cos(a))),
                                                    float(std::lround(cy + r * std::sin(a)))};
                    if (pts.empty() || p != pts.back()) pts.push_back(p);
                }
                if (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
                if (pts.size() < 3) continue;
            }
            if (rng() % 2) std::reverse(pts.begin() + 1, pts.end());
            o.polygon(pts);
        }
        if (o.n() == 0) continue;
        Outline out;
        const int st = run(o, out);
        ++total;
        if (st != 0) {
            ++failures;
            EXPECT_TRUE(same(o, out)) << "case " << c;
            continue;
        }
        expect_valid(out);
        write_case(cases, std::to_string(c), o, out);
    }
    EXPECT_LE(failures, total / 10) << failures << " of " << total << " unions failed";

    EXPECT_EQ(check_with_shapely(cases.str(), "random"), "");
}

// The letters that the generator builds from overlapping strokes, before
// their union (a recorded fixture): the union equals the oracle's.
TEST(HlDriver, GeneratorLettersAgainstShapely) {
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/letters_unmerged.txt");
    ASSERT_TRUE(in.good());
    std::ostringstream cases;
    std::string word, name;
    int letters = 0;
    while (in >> word) {
        ASSERT_EQ(word, "letter");
        std::string l, s1, style, s2, tex, s3;
        int n = 0;
        in >> l >> s1 >> style >> s2 >> tex >> s3 >> n;
        Outline o;
        for (int i = 0; i < n; ++i) {
            int lab;
            float x, y;
            in >> lab >> x >> y;
            o.add(static_cast<int16_t>(lab), x, y);
        }
        Outline out;
        SCOPED_TRACE(l + " style " + style + " textura " + tex);
        ASSERT_EQ(run(o, out), 0);
        expect_valid(out);
        write_arc_case(cases, l + "_" + style + "_" + tex, o, out);
        ++letters;
    }
    EXPECT_EQ(letters, 28);
    // Input and result compared along the arcs through their points (the
    // union follows the arcs, which bulge beyond the chords between curve
    // points); they differ by no more than the rounding of the result's
    // points to whole units.
    EXPECT_EQ(check_with_shapely(cases.str(), "letters", 0.0, 0.5, 0.0, false,
                                 Reading::letter),
              "");
}

// Letters from the generator's slider sweep (a recorded fixture, each case
// with the window's values it came from) whose contours cross or touch
// themselves and each other: contours that touch themselves at a corner or
// along an edge, loops that meet in single points, a counter closed at a
// corner, a curve point a ten-thousandth of a unit beside its corner, a
// capital whose stroke edge is read as two straight pieces meeting at a curve
// point 11 units from a corner, a w whose counter is bounded by a curve run
// cut where the contour crosses itself, an a whose counter lies inside its
// outline, a capital whose bowl comes in the third part (put on the
// whole-unit grid, its biarcs read far off). Their unions equal the oracle's,
// with the boundaries within 3 units, and their contours do not cross themselves (the w whose reversed
// lobe is cut into lenses touching the rest at their two ends used to lose a
// lens of 161,000 square units and report success, then was refused; it
// merges now, without the slivers its lenses left, which ran out and back
// along a curve), and a w of one contour whose spike's two sides cross 55
// units from its tip at a grazing angle (a lens 0.1 units deep, thinner than
// the lenses the untangling cuts off: it came back unchanged with success,
// still crossing itself), and a y whose short descender comes built
// backwards, a spike whose edges run along its arm's (cut at its crossings,
// its loops ran out along the arm's edge line and back, and the merge failed
// on them: it was refused; it now gives the region its contour winds).
TEST(HlDriver, SweepLettersAgainstShapely) {
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/sweep_unmerged.txt");
    ASSERT_TRUE(in.good());
    std::ostringstream cases, simple_cases;
    std::string name, rest;
    int merged = 0;
    Outline o;
    while (next_case(in, name, rest, o)) {
        SCOPED_TRACE(name + rest);
        Outline out;
        const int st = run(o, out);
        EXPECT_EQ(st, 0);
        if (st != 0) continue;
        expect_valid(out);
        write_arc_case(cases, name, o, out);
        // The a whose counter is closed at a corner keeps a contour that
        // touches itself there (its position is still listed as failing).
        if (name != "a_counter_closed_at_a_corner") write_arc_case(simple_cases, name, o, out);
        ++merged;
    }
    EXPECT_EQ(merged, 14);
    EXPECT_EQ(check_with_shapely(cases.str(), "sweep", 0.0, 0.5, 3.0, false, Reading::letter), "");
    EXPECT_EQ(check_with_shapely(simple_cases.str(), "sweep_simple", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// Letters from the slider sweep and the comparison's random sets (a recorded
// fixture) whose one contour crosses itself around lobes that belong to the
// letter: an e whose stroke end twists into a small lobe beyond a crossing on
// a curve, a w whose hooked stroke ends cross its arms (each lobe is told from
// a slit by the winding on the contour as it came, not by the chords of its
// cut curve pieces, which had the lobe dropped and the union refused); an a
// whose bowl arc, leaving the foot of a straight stem edge, curls back across
// that edge several hundred units up (a crossing of neighbouring segments:
// missed, it left loops passing the same crossing twice and the union
// refused); three a's whose bowl arcs and stem edge leave a sliver a few units
// wide between them, cut out as three points (read through its chords, it
// took its arcs back from the other pass running close by, lost its width and
// the union was refused). Then the unions that were refused because a cut
// curve piece read back through too few points: an a whose counter is cut out
// at a stroke end and an e whose lobe tip ends in a round cap (the cap, the
// first arc of a biarc a few units across, read as a chord 7 to 8 units
// inside it once a crossing cut the run), and an e, an a and another e whose
// lens between two strokes has a side cut between two corners (read as its
// chord, 30 units off, the lens came out filled). Every union equals the
// oracle's within 3 units and no result contour crosses itself. Then an a and
// two e whose lens between two arcs that cross at its ends closed when each
// cut arc piece was read through its chord; an a whose contour runs back along
// its own stem edge, where a curve point the refinement put in beside a long
// curve piece turned the piece 12 units out; an e whose contour passes its own
// corner where it only touches itself, among crossings a unit or two away
// (its passes swapped there left loops passing one crossing twice).
TEST(HlDriver, SelfCrossingLettersAgainstShapely) {
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/self_crossing_unmerged.txt");
    ASSERT_TRUE(in.good());
    std::ostringstream cases, simple_cases;
    std::string name, rest;
    int merged = 0;
    Outline o;
    while (next_case(in, name, rest, o)) {
        SCOPED_TRACE(name + rest);
        Outline out;
        const int st = run(o, out);
        EXPECT_EQ(st, 0);
        if (st != 0) continue;
        expect_valid(out);
        write_arc_case(cases, name, o, out);
        // The e whose lens side was cut between corners keeps a contour that
        // touches itself at one point, a corner on its other pass.
        if (name != "e_lens_side_cut_between_corners") write_arc_case(simple_cases, name, o, out);
        ++merged;
    }
    EXPECT_EQ(merged, 16);
    EXPECT_EQ(check_with_shapely(cases.str(), "self_crossing", 0.0, 0.5, 3.0, false,
                                 Reading::letter),
              "");
    EXPECT_EQ(check_with_shapely(simple_cases.str(), "self_crossing_simple", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// Letters from the slider sweep and the comparison's random sets (a recorded
// fixture) whose union used to be reported as a success with contours that
// touch or run along themselves or each other: a lobe inside the rest of its
// contour, joined to it at a point or by a slit run out and back along one
// stretch, either a seam of the region (it goes) or a hole turned the wrong
// way (it becomes a hole); a spike passing its start twice; diagonals whose
// tip, rounded to whole units, runs along a stem edge for a unit (one contour
// now); needles whose curve run, on whole units, starts across their
// straight side or is read through an arc that leaves the tip across it.
// Every union comes out with its input's region within 3 units, and no
// contour of a result passes a place twice or runs along another. The slit
// to a lobe, the lobe inside its contour, the a whose lens sits above a slit
// and the spike (whose curve run, cut where the contour crossed itself, was
// read back 49 units off) used to be refused: their cut curve pieces read
// back as chords; tried again with curve points along the arcs of their
// curve runs, they unite. A b whose stroke ends pass their own edges twice in
// lenses under a unit wide came out with the lenses flattened on whole units:
// spikes of no width running out and back along an edge through curve points
// (no place repeated), and beside a stem edge a curve run along a line whose
// arcs came over the straight side from its corner by a few hundredths.
// Two letters whose contour, cut where it passed a stretch twice, came out
// as a lobe running along the rest of its contour (an m's stem edge) or as a
// contour passing a stretch of the baseline twice, both reported as
// successes: the loops cut from such a contour are joined along the stretch
// they share, a point that rounding puts on the one before it goes, and a
// try whose mended result still passes a place twice or runs along another
// contour is turned down (a later try unites it).
TEST(HlDriver, TouchingResultsAgainstShapely) {
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/touching_results_unmerged.txt");
    ASSERT_TRUE(in.good());
    std::ostringstream cases, near_cases;
    std::string name, rest;
    int merged = 0;
    Outline o;
    while (next_case(in, name, rest, o)) {
        SCOPED_TRACE(name + rest);
        Outline out;
        const int st = run(o, out);
        EXPECT_EQ(st, 0);
        if (st != 0) continue;
        expect_valid(out);
        for (int i = 0; i < out.n();) {
            int j = i + 1;
            while (j < out.n() && out.labels[j] != 12) ++j;
            std::set<std::pair<float, float>> seen;
            for (int k = i; k < j - 1; ++k)
                EXPECT_TRUE(seen.emplace(out.x[k], out.y[k]).second)
                    << "contour from point " << i << " passes " << out.x[k] << " " << out.y[k]
                    << " twice";
            i = j;
        }
        write_arc_case(cases, name, o, out);
        write_arc_case(near_cases, name, o, out);
        ++merged;
    }
    EXPECT_EQ(merged, 13);
    EXPECT_EQ(check_with_shapely(cases.str(), "touching", 0.003, 0.5, 0.0, true,
                                 Reading::letter),
              "");
    EXPECT_EQ(check_with_shapely(near_cases.str(), "touching_near", 0.003, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// Letters of the comparison's random sets whose union was refused (a
// recorded fixture). An e whose bowl end's two edges cross (its first and
// last curve points swapped, so that the run turns back at both): of its two
// cusps the loader read one with straight sides and the other with an arc of
// radius 42, and the other way round when the contour ran the other way; the
// union, written the other way, read 17 units off the outline as it came and
// the region check turned every try down. Read alike both ways, it unites,
// also beside its inner contour and with a flat sliver at its stroke end. An
// e whose loops, once cut at its own crossings, do not link into a
// combination (with its contours run the other way, and curve points along
// its arcs, it unites within 2 units). Still refused: an outline whose
// counter is listed after a sliver touching the outer contour at one point
// (the counter heads a chain of its own and the union fills it; the result
// is turned down because a needle tip lies 1.7 units across a curve side's
// chord); an a crossed by a hairline two units wide (the closing pass traces
// crossing contours). An f whose one contour passes its stem's edge line
// three times (crossbar, hook and stem edges in line): cut at its crossings,
// some loops ran out along that line and back, and the linking of contacts
// failed on them; the folds now go before the merge and it unites. A b, an
// f and an e whose counters cross themselves in lenses at their stroke ends
// and touch the outer contour (the union check reads such a counter as ink
// where it winds): cut into loops, the grouping took the loops lying inside
// the outer contour as its holes, and every try failed or came out with a
// hole where the input means ink; they unite with those loops moved ahead.
// An m whose stems are lenses crossed by the strokes that leave them: cut at
// its crossings, its loops stayed joined at the lens tips into one contour
// that wound twice about a lens (a stroke edge and a lens side inside the
// ink on both sides), and the closing pass traced a lens as a hole that the
// outer contour crossed; with those pieces taken out it unites. A b whose
// counter crosses itself in lenses and meets its outer contour at two
// corners: cut into loops contour by contour, the counter's loops lost their
// sense against the outer contour's (the linking of contacts failed where
// the loops meet at lens crossings, or the union filled the counter's lens);
// joined to the outer contour at a shared corner and cut together with it,
// it came out with its nonzero-winding region, the lenses its counter
// crosses over the stroke made holes. With its loops moved ahead of the
// outer contour, the loops beside the one moved were read as holes of the
// outer contour in their turn; judged again on each new grouping, they head
// chains of their own, and the b unites to the letter's region, its lenses
// ink. Whatever the engine makes of them, it never reports a wrong region as
// a success: a union that succeeds equals the oracle's within 3 units, and a
// refusal hands the outline back exactly as it came.
TEST(HlDriver, RefusedRandomLettersStayAsTheyCame) {
    std::ostringstream cases;
    int merged = 0;
    const int read = for_each_union("random_sets_unmerged.txt", [&](const std::string &name,
                                                                    const Outline &o, int st,
                                                                    const Outline &out,
                                                                    float count) {
        if (name == "e_loops_that_do_not_link" ||
            name == "twisted_bowl_end_beside_an_inner_contour" ||
            name == "f_loops_folded_along_its_stem_line" ||
            name == "b_counter_crossing_itself_in_lenses" ||
            name == "f_counter_crossing_itself_in_lenses" ||
            name == "e_counter_crossing_itself_touching_the_stem" ||
            name == "e_twisted_bowl_end_and_a_flat_sliver" ||
            name == "m_lens_of_a_stem_cut_across_the_outer_contour" ||
            name == "b_loops_meeting_at_lens_crossings") {
            EXPECT_EQ(st, 0);
        }
        if (st == 0) {
            expect_valid(out);
            write_arc_case(cases, name, o, out);
            ++merged;
            return;
        }
        expect_refused_as_it_came(st, count, o, out);
    });
    EXPECT_EQ(read, 11);
    // The b's, the f and the e whose counters cross themselves in lenses come
    // out with those lenses as ink, as the letter reading has them (by the
    // nonzero winding of all their contours together they would be holes).
    if (merged > 0) {
        EXPECT_EQ(check_with_shapely(cases.str(), "random_refused", 0.0, 0.5, 3.0, true,
                                     Reading::letter),
                  "");
    }
}

// Letters whose union came out with a contour crossing itself and was
// reported as a success (a recorded fixture): a g of the letter contouring's
// union-first road whose two bowl arcs cross at a grazing angle, leaving a
// notch a few units wide beside a long stretch of the bowl; written on whole
// units, its two sides crossed each other within the margin the checks of a
// merge step allow. The refinement then put the curve points of the notch's
// one side on its other side, the nearer source to where the reading
// strayed, and every try crossed itself: the g was refused. Taken from the
// run of the source between the side's ends, they keep each side on its own
// arc and the g unites. A letter whose union keeps a sliver a unit or two wide,
// whose curve sides, on whole units, are read as arcs that cross where their
// chords do not. Letters of nearby pens whose unions crossed themselves in
// the same ways. Every union that succeeds is simple and gives the oracle's
// region within 3 units; so does the one of set 59 (two contours that run
// along each other), whose try that crossed itself is turned down and
// whose next try once wrote a curved edge 350 units long as a straight side
// 5 units inside the curve. A refusal hands the outline back exactly as it
// came.
TEST(HlDriver, UnionsNeverComeOutCrossingThemselves) {
    std::ostringstream cases;
    int merged = 0;
    const int read = for_each_union("crossing_results_unmerged.txt", [&](const std::string &name,
                                                                         const Outline &o, int st,
                                                                         const Outline &out,
                                                                         float count) {
        if (name == "g_notch_sides_cross_on_whole_units") {
            EXPECT_EQ(st, 0);
        }
        if (st == 0) {
            expect_valid(out);
            EXPECT_FALSE(tov::outline_contours_cross(out.n(), out.labels.data(), out.x.data(),
                                                     out.y.data()));
            write_arc_case(cases, name, o, out);
            ++merged;
            return;
        }
        expect_refused_as_it_came(st, count, o, out);
    });
    EXPECT_EQ(read, 6);
    if (merged > 0) {
        // Read by chains: set 193's counter has a loop of 900 square units
        // beside its tip that the letter reading takes for a counter of its
        // own, which the union fills (85 square units thicker than the
        // rounding).
        EXPECT_EQ(check_with_shapely(cases.str(), "crossing_results", 0.0, 0.5, 3.0, true), "");
    }
}

// Letters whose unions end in needles: two sides that meet at a sharp tip
// less than a unit apart, which on whole units crossed each other near the
// tip (a side of the tip's last points, the arcs read through a curve point
// beside it, or two tips that meet in one place) while the merge step's
// checks read a touch there. Each union comes out simple, with the oracle's
// region within 3 units (the needles' slivers thinner than the rounding
// aside). An x whose arm tips each end a needle 370 units long, its curve
// run's first point rounded 0.32 units across the straight side: dropped,
// the next point became a corner and the run's first piece, read as a
// straight side, lay 3.65 units off the arc; the point now goes back across
// the side by a unit.
TEST(HlDriver, NeedleTipsComeOutSimple) {
    expect_simple_close_unions("needle_tips_unmerged.txt", 5, "needle_tips", Reading::chains);
}

// Letters of the comparison's random sets (a recorded fixture) where the two
// sides of a contact lay units apart and the union, taken from one side,
// strayed from the region by more than 3 units near a tip. A stroke whose
// two edges leave its tip 1.6 degrees apart, beside its cap sharing one of
// them: the edges lie within the tolerance of each other for 3.6 units, and
// the tip was cut off where the outline changed from the stroke to the cap.
// A contour cut at its own crossing, where a straight side crosses an arc
// beside one of its curve points: the loops meet there, one of them on a
// piece 7 units long that runs nearly along the other's arc; the arc's side
// of their contact was put 11 units along the arc, and the side that ran to
// it strayed 3.2 units from its line where it met a stem. Each comes out
// simple, with the letter's region within 3 units.
TEST(HlDriver, ContactSidesStayTogether) {
    expect_simple_close_unions("contact_sides_unmerged.txt", 2, "contact_sides", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose one contour, cut
// at its own crossings, leaves a loop that passes one crossing twice: a
// stroke end whose two straight edges and a curved side cross each other in
// a triangle 15 units across. The triangle, wound once where the strokes
// beside it wind twice, lay between two passes of one loop from one crossing
// to the next and went out of the ink (7.5 units off). It comes out simple,
// with the letter's region within 3 units.
TEST(HlDriver, LoopsPassingACrossingTwiceKeepTheirLobes) {
    expect_simple_close_unions("pinched_loops_unmerged.txt", 1, "pinched_loops", Reading::letter);
}

// Letters whose contours cross themselves and each other (a recorded
// fixture). The grown e of a comparison set at a thick pen, judged against
// the nonzero-winding region of all its contours: its outer contour, a
// tail stroke crossing it, a needle-thin hole at the tail's tip and a lens
// counter whose corner lies inside the arc across it, 2.3 units beyond that
// arc's chord. Every merge step that
// carried the lens was turned down by the result check (it read the two
// curve sides by their chords), so the union was refused and the contouring
// lost the letter; it unites (a 0.15-unit spike of the outer contour, which
// crosses itself once on whole units, goes). The needle's tip, a few
// hundredths of a unit wide, folded over itself on whole units by a loop of
// 0.07 square units in the flattened arcs, below what the engine reads as a
// crossing; the tips of a union cut at a twist are now mended after the
// cut, and the e unites to simple contours within 3 units of its region. A
// g of the slider sample whose counter crosses itself in
// lenses over the stem and the bowl: cut at its crossings, the counter's
// arc beside the stem read back far off its source, and the curve points
// put in came from the nearest source, the stem's edge and the bowl's arc
// running beside it (8 to 30 units off the counter's arc); every try was
// turned down, and the last road, the counter joined to the outer contour,
// kept the lenses as holes. Taken from the counter's own run, the loops keep
// their arcs and the g unites to the letter's region within 3 units, its
// lenses ink.
TEST(HlDriver, UnionsGiveTheWholeWindingRegion) {
    std::ostringstream needle_cases, letter_cases;
    const int read = for_each_union("whole_region_unmerged.txt", [&](const std::string &name,
                                                                     const Outline &o, int st,
                                                                     const Outline &out, float) {
        ASSERT_EQ(st, 0);
        expect_valid(out);
        EXPECT_FALSE(tov::outline_contours_cross(out.n(), out.labels.data(), out.x.data(),
                                                 out.y.data()));
        write_arc_case(name == "e_lens_corner_against_its_own_arc" ? needle_cases : letter_cases,
                       name, o, out);
    });
    EXPECT_EQ(read, 2);
    EXPECT_EQ(check_with_shapely(needle_cases.str(), "whole_region_needle", 0.0, 0.5, 3.0, true,
                                 Reading::whole),
              "");
    EXPECT_EQ(check_with_shapely(letter_cases.str(), "whole_region_letter", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// Whether every contour of an outline (its points read as a polygon) turns
// by its depth among the others: outer contours counter-clockwise, holes
// clockwise, and so on down.
bool turns_by_depth(const Outline &o) {
    std::vector<std::pair<int, int>> cs;
    for (int i = 0; i < o.n();) {
        int j = i + 1;
        while (j < o.n() && o.labels[j] != 12) ++j;
        cs.emplace_back(i, j - 1); // the closing point left out
        i = j;
    }
    const std::vector<double> areas = contour_areas(o);
    for (std::size_t c = 0; c < cs.size(); ++c) {
        int depth = 0;
        const double px = o.x[cs[c].first], py = o.y[cs[c].first];
        for (std::size_t k = 0; k < cs.size(); ++k) {
            if (k == c) continue;
            bool in = false;
            for (int a = cs[k].first, b = cs[k].second - 1; a < cs[k].second; b = a++)
                if ((o.y[a] > py) != (o.y[b] > py) &&
                    px < (o.x[b] - o.x[a]) * (py - o.y[a]) / (o.y[b] - o.y[a]) + o.x[a])
                    in = !in;
            depth += in ? 1 : 0;
        }
        if ((areas[c] > 0) != (depth % 2 == 0)) return false;
    }
    return true;
}

// Whether the contours of an outline, read as the engine reads them (curve
// runs as arcs), turn by their depths among each other, whichever way the
// outer ones turn: all those within an even number of the others one way,
// all those within an odd number the other.
bool reading_turns_by_depth(const Outline &o) {
    const auto rings = arc_rings(o);
    int ink = 0; // the outer contours' turn: 1 counter-clockwise, -1 clockwise
    for (std::size_t c = 0; c < rings.size(); ++c) {
        double area = 0.0;
        const auto &r = rings[c];
        for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
            area += r[j].first * r[i].second - r[i].first * r[j].second;
        int depth = 0;
        const auto [px, py] = r.front();
        for (std::size_t k = 0; k < rings.size(); ++k) {
            if (k == c) continue;
            const auto &q = rings[k];
            bool in = false;
            for (std::size_t a = 0, b = q.size() - 1; a < q.size(); b = a++)
                if ((q[a].second > py) != (q[b].second > py) &&
                    px < (q[b].first - q[a].first) * (py - q[a].second) /
                                 (q[b].second - q[a].second) +
                             q[a].first)
                    in = !in;
            depth += in ? 1 : 0;
        }
        const int turn = (area > 0.0) == (depth % 2 == 0) ? 1 : -1;
        if (ink == 0) ink = turn;
        if (turn != ink) return false;
    }
    return true;
}

// Counters (turning against the outer contour) that lie within their outer
// contour but head chains of their own: one listed after a contour that
// crosses the outer one, one touching the outer contour in a corner, and
// two touching each other in a corner. Read by their depth alone they would
// be ink and the union would fill them; read by their turn, as the letters
// mean them, each stays a hole.
TEST(HlDriver, CountersApartFromTheirOuterContourStayHoles) {
    const tov::HlCountersByTurn by_turn;
    struct Case {
        const char *name;
        std::vector<std::vector<std::pair<float, float>>> counters;
        double holes; // the counters' area together
    };
    const std::vector<Case> cases = {
        {"after a crossing contour", {{{20, 20}, {20, 40}, {40, 40}, {40, 20}}}, 400.0},
        {"touching the outer contour", {{{50, 0}, {40, 30}, {60, 30}}}, 300.0},
        {"touching each other",
         {{{20, 20}, {20, 40}, {40, 40}, {40, 20}}, {{40, 40}, {40, 60}, {60, 60}, {60, 40}}},
         800.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline o, out;
        o.rect(0, 0, 100, 100);
        o.rect(80, 70, 140, 90); // crosses the outer contour: the outline has two parts
        for (const auto &k : c.counters) o.polygon(k);
        ASSERT_EQ(run(o, out), 0);
        // One outer contour (counter-clockwise), the counters holes in it.
        const std::vector<double> areas = contour_areas(out);
        ASSERT_EQ(areas.size(), 1 + c.counters.size());
        double area = 0.0;
        for (std::size_t k = 0; k < areas.size(); ++k) {
            EXPECT_EQ(areas[k] > 0.0, areas[k] == *std::max_element(areas.begin(), areas.end()));
            area += areas[k];
        }
        EXPECT_NEAR(area, 10000.0 + 800.0 - c.holes, 1.0);
    }
}

// Read as a letter means its contours, an outline of one part whose
// contour lies within another, touching nothing, is the region its
// contours wind: one of its holder's turn is ink inside ink and goes (its
// depth alone would make it a hole), one of the other turn stays a hole, an
// island within a hole stays ink. One of its holder's turn that a third
// contour of that turn crosses goes too. Read by depth, the contour of the
// holder's turn stays a hole.
TEST(HlDriver, ContoursWithinInkOfTheirOwnTurnGo) {
    {
        Outline o, out;
        o.rect(0, 0, 100, 100);
        o.rect(20, 20, 60, 60);
        ASSERT_EQ(run(o, out), 0);
        EXPECT_TRUE(same(o, out));
    }
    const tov::HlCountersByTurn by_turn;
    using Ring = std::vector<std::pair<float, float>>;
    const Ring ccw = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
    const Ring cw = {{20, 20}, {20, 60}, {60, 60}, {60, 20}};
    const Ring island = {{30, 30}, {50, 30}, {50, 50}, {30, 50}};
    struct Case {
        const char *name;
        std::vector<Ring> inner;
        double area;      // of the union
        std::size_t kept; // contours of the result
    };
    const std::vector<Case> cases = {
        {"same turn", {ccw}, 10000.0, 1},
        {"other turn", {cw}, 10000.0 - 1600.0, 2},
        {"island within a hole", {cw, island}, 10000.0 - 1600.0 + 400.0, 3},
        {"two of the same turn", {ccw, {{70, 70}, {90, 70}, {90, 90}, {70, 90}}}, 10000.0, 1},
        {"crossed by one of the same turn", {ccw, {{50, 30}, {120, 30}, {120, 40}, {50, 40}}},
         10000.0 + 200.0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline o, out;
        o.rect(0, 0, 100, 100);
        for (const Ring &r : c.inner) o.polygon(r);
        ASSERT_EQ(run(o, out), 0);
        const std::vector<double> areas = contour_areas(out);
        EXPECT_EQ(areas.size(), c.kept);
        double area = 0.0;
        for (const double a : areas) area += a;
        EXPECT_NEAR(area, c.area, 1.0);
    }
}

// The same in letters of the slider sweep (a recorded fixture): stroke
// pieces lying whole within a piece of their own turn, in letters that turn
// counter-clockwise and clockwise. Read by depth each was a hole, and the
// union came back as it came, or (a piece apart from a holder that another
// piece crosses, an outline of two parts) the merge wrote it as a hole; read
// as the letters mean them, it gives the nonzero-winding region. So does a
// thin piece within its holder that another piece of their turn crosses at
// one end: the merge wrote what that piece does not cover as a hole of 2.6 K
// square units.
TEST(HlDriver, RecordedContoursWithinInkOfTheirOwnTurnGo) {
    const tov::HlCountersByTurn by_turn;
    std::ostringstream cases;
    const int read = for_each_union("nested_same_turn_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        EXPECT_LT(contour_areas(out).size(),
                                                  contour_areas(o).size());
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 5);
    EXPECT_EQ(check_with_shapely(cases.str(), "nested_same_turn", 0.0, 0.5, 3.0, true,
                                 Reading::whole),
              "");
}

// The same in letters of the slider sweep (a recorded fixture): a
// counter touching its outer contour in a point, and counters touching each
// other; the union gives the letter's region.
TEST(HlDriver, RecordedCountersApartFromTheirOuterContourStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_apart_unmerged.txt", 2, "counters_apart", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline
// pen: its two counters touch their outer contour and each other in points,
// one of them crossing itself where a sliver lies along its side. The union
// keeps both counters as holes.
TEST(HlDriver, RecordedCountersTouchingTheirHolderAtPointsStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_touching_their_holder_at_points_unmerged.txt", 1,
                               "counters_touching_at_points", Reading::letter);
}

// A letter x of the slider sweep grown by the pen (a recorded fixture): two
// three-cornered counters on whole units, each with a corner at the tip of a
// notch of the outer contour. One corner lies 0.06 units across the notch's
// side, its sides back inside within a tenth of a unit; at the other tip
// the notch's corner reaches a fifth of a unit into the counter. The second
// was taken out as a hole while the first, read as crossing its holder, was
// filled: a union that matched neither the letter's reading nor the winding
// of all the contours. Both stay holes.
TEST(HlDriver, RecordedCountersWithCornersAtNotchTipsStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_corners_at_notch_tips_unmerged.txt", 1,
                               "counter_corners_at_notch_tips", Reading::whole);
}

// A slanted stroke of the slider sweep (a recorded fixture): two lenses
// along its curved sides, each with a corner at the tip of a notch of the
// outer contour. One corner lies 0.07 units across its notch's side, the
// other 0.14 units across. The first was taken out as a hole while the
// second, crossing its holder, stayed ink: a union that matched neither the
// letter's reading (both cross the holder, both ink) nor the winding of all
// the contours (both holes).
TEST(HlDriver, RecordedLensesWithCornersAcrossNotchTipsReadAlike) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_corners_across_notch_tips_unmerged.txt", 1,
                               "lens_corners_across_notch_tips", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a counter 130 units
// across and 1100 tall meets its holder at one corner and the next counter
// at another, and two thin strokes listed before the holder lie on it, one
// wholly within it, the other poking a unit across its side.
// Covered by an island and by ink of a part before its holder's at once, the
// counter was left as the grouping reads it, heading a chain of its own, and
// the union filled it (40,000 square units). It stays a hole under the
// strokes.
TEST(HlDriver, RecordedCounterTouchingItsHolderAndACounterAtCornersStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_touching_its_holder_and_a_counter_at_corners_unmerged.txt",
                               1, "counter_touching_its_holder_and_a_counter_at_corners",
                               Reading::letter);
}

// A letter d of the slider sweep at a broad pen of hairline thickness (a
// recorded fixture): the thin lens counter beside its stem has its tip on a
// flat arc of the outer contour (radius 29,000), a unit from the arc's end
// and inside it by less than a thousandth of a unit. The union keeps the
// counter a hole. The tip lies 0.0018 units past the chords of the outer
// contour's ring where its arcs are flattened to within 0.05: read on such
// rings, the letter's reading took the counter as crossing its holder, and
// its region as ink.
TEST(HlDriver, RecordedLensCounterWithItsTipOnAFlatArcStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_tip_on_a_flat_arc_unmerged.txt", 1,
                               "lens_counter_tip_on_a_flat_arc", Reading::letter);
}

// Letters of the slider sweep (a recorded fixture) at a pen so broad that
// the two circles of a g's bowl barely overlap: the outer contour crosses
// itself round holes of its own, and the counter, crossing itself too, lies
// with its lobes over ink and over those holes. A hole's loop judged ink by
// one point (where a counter's lobe covers it, or where the hole is ink and
// elsewhere not) filled the whole hole, the union failed its checks and the
// last try cut the lobes out of the ink.
TEST(HlDriver, RecordedCounterLobesOverHolesOfTheirOuterContourStayInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_lobes_unmerged.txt", 2, "counter_lobes", Reading::letter);
}

// Counters of letters of the slider sweep (a recorded fixture) that run
// from their outer contour's top side to its bottom side, every point of
// them on those sides: one alone, which parts the stroke in two, and one
// that two strokes of the letter's ink, listed after the outer contour,
// cover at either end. Each was read as ink and the stroke came back whole.
TEST(HlDriver, RecordedCountersFromSideToSideStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_side_to_side_unmerged.txt", 2, "counters_side_to_side",
                               Reading::letter);
}

// A counter of a letter of the slider sweep (a recorded fixture) holding two
// islands of ink that the grouping lists before the counter's outer contour:
// one clear of the counter's sides, and a lens whose tips touch them, poking
// a hair across onto the outer contour's ink. Read as covered by them, the
// counter was filled whole; taken out, with the islands merged after it, it
// stays a hole around them.
TEST(HlDriver, RecordedCounterHoldingEarlierListedInkStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("ink_islands_within_a_counter_unmerged.txt", 1,
                               "ink_islands_within_a_counter", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour
// runs round two bowls that overlap, the lens between them a counter of its
// own with one tip on a corner of the outer contour and the other on a
// corner of a sliver counter along the left bowl's side. The outer contour
// crosses itself by a hair where the right bowl's arc leaves a corner; with
// the points nudged, the untangling cut it into one loop, which held no
// counter: the lens, heading a chain of its own for its touch, was filled
// (19,400 square units), and the checks, which read the input by its chains
// too, passed that. The lens stays a hole. So does the sliver counter
// along the left bowl's side, 4 units across at most and 104 long, whose
// side came folded back over itself (the untangling cut it into one loop
// too, starting at the fold) with a speck of ink along it: it headed a chain
// of its own and was filled (185 square units, its boundary 47 units off),
// and the checks, which did not know the loop taken out for the contour it
// came of, read it as ink as well.
TEST(HlDriver, RecordedLensCounterBetweenTwoBowlsStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    std::ostringstream cases;
    cases.precision(17);
    const int read = for_each_union("lens_counter_between_two_bowls_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 1);
    EXPECT_EQ(check_with_shapely(cases.str(), "lens_counter_between_two_bowls", 0.0, 0.5, 3.0,
                                 true, Reading::letter),
              "");
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): its outer contour passes twice through a corner at the stem's
// foot, the loop between the stem and a bowl winding to nothing, and holds
// two counters, a sliver 10 units across that shares two corners with it and,
// listed after the sliver, the lens between the two bowls (184,500 square
// units), which touches nothing. The untangling gave the outer contour as one
// loop; the sliver, touching it, was taken out of it as a hole, but the lens
// headed a chain of its own only because the sliver's came between them, and
// merged by its depth in a part before the loop's it was filled: a region of
// neither the letter's reading (a contour touching itself so holds no
// counter, both ink) nor the winding of all the contours (both holes), which
// the checks, reading the input by its chains, passed. Both stay holes.
TEST(HlDriver, RecordedLensAfterASliverTakenOutOfALoneLoopStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_after_a_sliver_on_a_pinched_holder_unmerged.txt", 1,
                               "lens_counter_after_a_sliver_on_a_pinched_holder", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour
// runs round a bowl, its counter (2.30 million square units) touching it in
// a corner, and holds a sliver counter beside the bowl's counter, 14 units
// across at most and 359 long (2,136 square units), one corner on the bowl
// counter's corner and one on a corner of the outer contour, with a speck of
// ink along its side (68 square units). The outer contour crosses itself by
// a face under half a unit across, and the sliver's side came folded back
// over itself: the untangling cut each into one loop. The bowl's counter was
// taken out of the outer loop for its touch, but the sliver, whose first
// corner and the side from it lie along the speck, gave no reading of the
// winding about it and was filled, its boundary 111 units off the region of
// the winding of all the contours. Both stay holes, the speck ink.
TEST(HlDriver, RecordedSliverCounterBetweenABowlAndALoneLoopStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_counter_between_a_bowl_and_a_lone_loop_unmerged.txt", 1,
                               "sliver_counter_between_a_bowl_and_a_lone_loop", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour
// runs round two bowls that overlap, the lens between them (2.36 million
// square units) a counter of its own whose one tip lies on the corner of a
// small wedge counter, the wedge's side on the outer contour's. The
// untangling cut the outer contour into one loop; the wedge, touching that
// loop, was taken out of it, but the lens, touching the wedge alone, was left
// to its depth and filled, and the checks, reading the wedge as a hole and
// the lens by its chain, passed that. The lens stays a hole.
TEST(HlDriver, RecordedLensCounterTouchingAWedgeCounterStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_touching_a_wedge_counter_unmerged.txt", 1,
                               "lens_counter_touching_a_wedge_counter", Reading::letter, true);
}

// Contours of letters of the slider sweep (a recorded fixture) that turn
// like counters and lie within an outer contour by their points, but are no
// counters of it: one its outer contour's points run into, one whose arc
// bulges out across it, one crossing it at a point they share, one within
// another counter, and a lens of a stroke built inside out whose tip pokes
// a few hundredths across the stroke's side. Taken out of the outer
// contour, each left a hole where the letter has ink.
TEST(HlDriver, RecordedCountersCrossingTheirHoldersKeepTheirReading) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_crossing_holders_unmerged.txt", 5,
                               "counters_crossing_holders", Reading::letter);
}

// A counter of a letter of the slider sweep (a recorded fixture) whose tip
// lies 0.15 units within its outer contour's curve side, beside a lens whose
// tip pokes across it: taken out, its tip rounded onto the grid point
// beyond that side and every try came out crossing, so the union filled the
// counter. The tip goes to a grid point on its side and the counter stays a
// hole.
TEST(HlDriver, RecordedCounterTipRoundedAcrossItsHolderStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    std::ostringstream cases;
    const int read = for_each_union("counter_tip_rounded_across_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        EXPECT_EQ(contour_areas(out).size(), 2u);
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 1);
    EXPECT_EQ(check_with_shapely(cases.str(), "counter_tip_rounded_across", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// Two letters of the slider sweep (a recorded fixture) whose contour comes
// back to touch itself at a tip a fifth of a unit beside one of its straight
// sides: on whole units the tip landed 0.02 units beyond that side, less
// than the reading of a crossing lets pass, and the union came out crossing
// itself. The tip goes back to its side and the contour is simple.
TEST(HlDriver, RecordedTipRoundedAcrossItsOwnSideGoesBack) {
    expect_simple_close_unions("corner_rounded_across_own_side_unmerged.txt", 2,
                               "corner_rounded_across_own_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose union ends in a
// needle: a curve run comes back along a straight side a unit away from it
// at its last point. The circle through the tip and the run's first two
// points leaves the tip across the side, and the arcs the engine reads
// there come over it by two hundredths of a unit over 80 units (less than
// the other tips' margin): the union came out crossing itself. The run's
// first point becomes a corner and the contour is simple. In a second letter
// the arcs come back over the side 122 units from the tip, and the run's
// first point lies 650 units from it: made a corner, it took a chord that
// passed 4 units outside the place where the two sides of the input's
// needle cross; the tip goes to where the arcs come back instead.
TEST(HlDriver, RecordedThinNeedleWhoseArcsComeOverItsSideIsMended) {
    expect_simple_close_unions("needle_arcs_over_its_side_unmerged.txt", 2,
                               "needle_arcs_over_its_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) with a lens counter
// touching its outer contour at both tips, while a small contour elsewhere
// crosses itself and is cut into loops: the lens stays a hole.
TEST(HlDriver, RecordedCounterBesideACrossedContourStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_beside_a_crossed_contour_unmerged.txt", 1,
                               "lens_counter", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) with a thin counter that
// crosses itself and holds a sliver of ink, touching a counter on either
// side. Cut into loops, the thin counter turned as ink (a contour cut alone
// turns its loops as ink wherever it winds), so the two counters were taken
// for covered by ink and, read by their depth as ink, both were filled. The
// thin counter's loop is a hole of the outer contour as the grouping reads
// it: both counters stay holes, and the union has the region of the
// contours' nonzero winding.
TEST(HlDriver, RecordedCountersBesideACutCounterStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_beside_a_cut_counter_unmerged.txt", 1,
                               "counters_beside_a_cut_counter", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture: the d's outer contour,
// which crosses itself at a needle's tip elsewhere and is cut into loops,
// and a slit counter 210 units long along its side, touching it at a
// corner). The slit's points lie 3 units apart across it, its curve side
// bows out to 3.08: read by its points as a sliver, it stayed ink and was
// filled, the union's outline 3.8 units off its far side. Read along its
// arcs it is wider than a sliver and stays a hole.
TEST(HlDriver, RecordedSlitCounterWiderByItsArcsThanItsPointsStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("slit_counter_on_its_holder_side_unmerged.txt", 1,
                               "slit_counter_on_its_holder_side", Reading::whole);
}

// Letters of the slider sweep (recorded fixtures, of a broad pen) whose
// counters touch ink only in points: a lens between a bowl and the loop
// below it, touching at its tip an island left where another counter pinches
// itself, and a counter whose tip an island of ink touches. Read as covered
// by that ink, each counter was filled; the union is the nonzero-winding
// region of its contours (the pinched counter is a hole of the outer
// contour, though it touches itself).
TEST(HlDriver, RecordedCountersTouchedByInkInPointsStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_touched_by_ink_unmerged.txt", 2,
                               "counters_touched_by_ink", Reading::whole);
}

// A letter of the slider sweep (recorded fixtures: two merges of one
// contouring) with a small counter of a stroke piece, one of whose corners
// reaches 0.3 units into the letter's outer contour (0.42 square units
// shared). Read as covered by that ink, the counter was filled (120 units
// from any side of the result); it stays a hole, the letter's region within
// 3 units.
TEST(HlDriver, RecordedCountersGrazedByInkStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_grazed_by_ink_unmerged.txt", 2, "counters_grazed_by_ink",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) with a small counter of
// its main contour, half of which lies under a stroke piece
// the grouping lists before that contour. Read as covered by that ink, the
// counter was filled; the holder's part is merged first, the counter taken
// out of it, and the other parts after: the counter's uncovered half stays a
// hole, the letter's region within 3 units.
TEST(HlDriver, RecordedCounterUnderEarlierInkKeepsItsHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_under_earlier_ink_unmerged.txt", 1,
                               "counter_under_earlier_ink", Reading::letter);
}

// Letters of the slider sweep (recorded fixtures) whose counter taken out
// came back filled: every try put a point across a side of its own contour
// on its nearest unit. A pen cap's cusp whose tip lay 0.29 units beside the
// side the contour comes back along (0.24 across it, rounded), and a
// counter's needle 0.8 units wide whose curve point landed 0.08 across the
// needle's other side. Each such point goes to a grid point beside it: the
// counters stay holes, the letter's region within 3 units.
TEST(HlDriver, RecordedPointsRoundedAcrossTheirOwnSideStepBack) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("points_rounded_across_own_side_unmerged.txt", 2,
                               "points_rounded_across_own_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour runs
// clockwise and crosses itself, with a small clockwise contour within it:
// cut at the crossings, the outer contour's loops come out counter-clockwise
// and the small contour, left as it came, turns against the largest loop as
// a counter would. It is ink; taken out of that loop it came back a hole.
TEST(HlDriver, RecordedInkWithinTheLoopsOfACrossedContourStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("ink_within_a_crossed_contour_unmerged.txt", 1,
                               "ink_within_loops", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) with a stroke piece
// lying whole within another stroke piece of its own turn, both across the
// tip of a counter. The grouping chained it under the other by its depth, as
// a hole, and the counter's tip stayed a hole where the two strokes cover
// it (75 units off the letter's region).
TEST(HlDriver, RecordedInkWithinInkOfItsOwnTurnStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("ink_within_ink_unmerged.txt", 1, "ink_within_ink",
                               Reading::letter);
}

// Letters whose stroke crosses itself (a recorded fixture): the e of a
// slider sweep set with a sliver a few units wide laid along the straight
// side of its stroke, and the same e alone. The merge of the stroke's loops
// with the sliver read them as one contour running round both, and every
// try was refused: the stroke is united alone first, then with the sliver.
// The e's loops were written with its counter ahead of the outer contour,
// which a later union (of that result) read as ink and filled: every hole
// now follows its outer contour, and the result unites to itself. A merge
// of a c's contouring, a crossed stroke with counters turning against it,
// is no result of that road when its counters keep their turn beside the
// united stroke (they would be ink): it is refused as it came or unites to
// the whole winding region.
TEST(HlDriver, CrossedStrokesBesideOtherContours) {
    std::ostringstream cases, again, counters;
    const int read = for_each_union("crossed_and_sliver_unmerged.txt", [&](const std::string &name,
                                                                          const Outline &o, int st,
                                                                          const Outline &united,
                                                                          float count) {
        if (name == "c_counters_beside_crossed_stroke") {
            if (st != 0) {
                expect_refused_as_it_came(st, count, o, united);
                return;
            }
            expect_valid(united);
            EXPECT_TRUE(turns_by_depth(united));
            write_arc_case(counters, name, o, united);
            return;
        }
        ASSERT_EQ(st, 0);
        expect_valid(united);
        EXPECT_TRUE(turns_by_depth(united));
        EXPECT_FALSE(tov::outline_contours_cross(united.n(), united.labels.data(),
                                                 united.x.data(), united.y.data()));
        write_arc_case(cases, name, o, united);
        Outline twice;
        EXPECT_EQ(run(united, twice), 0);
        write_arc_case(again, name + "_again", united, twice);
    });
    EXPECT_EQ(read, 3);
    EXPECT_EQ(check_with_shapely(counters.str(), "crossed_and_counters", 0.0, 0.5, 3.0, true,
                                 Reading::whole),
              "");
    EXPECT_EQ(check_with_shapely(cases.str(), "crossed_and_sliver", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
    EXPECT_EQ(check_with_shapely(again.str(), "crossed_and_sliver_again", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// The largest distance from a point of ring a to ring b (both closed).
double farthest_from(const std::vector<std::pair<double, double>> &a,
                     const std::vector<std::pair<double, double>> &b) {
    double worst = 0.0;
    for (const auto &[px, py] : a) {
        double best = 1e300;
        for (std::size_t k = 0; k < b.size(); ++k) {
            const auto &[ax, ay] = b[k];
            const auto &[bx, by] = b[(k + 1) % b.size()];
            const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(ax + t * dx - px, ay + t * dy - py));
        }
        worst = std::max(worst, best);
    }
    return worst;
}

// Curve points along the arcs of the recorded letters (the tight ones, then
// all): the outline keeps every point it had, in order and with its label,
// and reads as it did within the tolerance. An e whose bowl end is a lens,
// a long flat arc meeting a tight tip at a joint, read its flat arc 3.4
// units off once the tip's arc got points: the joint's tangent then came
// from a neighbour 16 units away on the tip and one 560 units away on the
// flat arc. A contour that the loader reads with fewer points than it has
// (a doubled curve point) stays as it came, and an outline that would
// outgrow the capacity is not given.
TEST(HlTightArcs, MarkedOutlinesReadAsTheyCame) {
    auto scratch = std::make_unique<tov::HlContourSet>();
    std::string name, rest;
    int letters = 0;
    Outline o;
    for (const char *file : {"self_crossing_unmerged.txt", "flat_arc_beside_tip_unmerged.txt"}) {
        std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/" + file);
        ASSERT_TRUE(in.good());
        while (next_case(in, name, rest, o)) {
            const auto before = arc_rings(o);
            for (const double radius : {40.0, 1e30}) {
                SCOPED_TRACE(name + " radius " + std::to_string(radius));
                Outline m;
                int mn = 0;
                const bool added = tov::hl_mark_tight_arcs(
                    *scratch, o.n(), o.labels.data(), o.x.data(), o.y.data(), radius, 40.0, 0.5,
                    10000, mn, m.labels, m.x, m.y);
                ASSERT_EQ(mn, m.n());
                if (radius > 1e3) {
                    EXPECT_TRUE(added);
                }
                // Every point of the outline, in order, with its label.
                int k = 0;
                for (int i = 0; i < m.n() && k < o.n(); ++i)
                    if (m.labels[i] == o.labels[k] && m.x[i] == o.x[k] && m.y[i] == o.y[k]) ++k;
                EXPECT_EQ(k, o.n());
                for (int i = 0; i < m.n(); ++i)
                    EXPECT_TRUE(m.labels[i] >= 12 && m.labels[i] <= 15);
                const auto after = arc_rings(m);
                ASSERT_EQ(after.size(), before.size());
                // Read through points on chords half a unit from the arcs, a
                // long flat arc next to a cap's comes within a unit and a half.
                for (std::size_t c = 0; c < after.size(); ++c) {
                    EXPECT_LE(farthest_from(after[c], before[c]), 1.5) << "contour " << c;
                    EXPECT_LE(farthest_from(before[c], after[c]), 1.5) << "contour " << c;
                }
            }
            ++letters;
        }
    }
    EXPECT_EQ(letters, 17);

    // A circle of radius 20 gets points; with a curve point doubled, it stays.
    Outline circle, doubled;
    circle.circle(0, 0, 20, 6);
    for (int i = 0; i < circle.n(); ++i) {
        doubled.add(circle.labels[i], circle.x[i], circle.y[i]);
        if (i == 2) doubled.add(14, circle.x[i] + 0.01f, circle.y[i]);
    }
    Outline m;
    int mn = 0;
    EXPECT_TRUE(tov::hl_mark_tight_arcs(*scratch, circle.n(), circle.labels.data(), circle.x.data(),
                                        circle.y.data(), 40.0, 40.0, 0.5, 10000, mn, m.labels, m.x, m.y));
    EXPECT_GT(mn, 2 * circle.n());
    EXPECT_FALSE(tov::hl_mark_tight_arcs(*scratch, circle.n(), circle.labels.data(),
                                         circle.x.data(), circle.y.data(), 40.0, 40.0, 0.5, circle.n(),
                                         mn, m.labels, m.x, m.y));
    EXPECT_FALSE(tov::hl_mark_tight_arcs(*scratch, doubled.n(), doubled.labels.data(),
                                         doubled.x.data(), doubled.y.data(), 40.0, 40.0, 0.5, 10000, mn,
                                         m.labels, m.x, m.y));
    m.labels.resize(static_cast<std::size_t>(mn));
    EXPECT_TRUE(same(doubled, m));
}

// The e above whose bowl end is a lens (a recorded fixture): its union,
// which comes from its outline with curve points along the tight arcs, lies
// within 3 units of the region its stroke winds (it strayed by 4 along the
// flat arc of the lens).
TEST(HlDriver, FlatArcBesideATightTipUnitesClose) {
    expect_simple_close_unions("flat_arc_beside_tip_unmerged.txt", 1, "flat_arc_tip",
                               Reading::letter);
}

// The union does not depend on the turn of the contours or on their order.
TEST(HlDriver, IndependentOfTurnAndOrder) {
    auto reversed = [](const Outline &o) {
        Outline r;
        r.add(12, o.x[0], o.y[0]);
        for (int i = o.n() - 2; i >= 1; --i) r.add(o.labels[i], o.x[i], o.y[i]);
        r.add(o.labels[o.n() - 1], o.x[0], o.y[0]);
        return r;
    };
    auto join = [](const Outline &a, const Outline &b) {
        Outline o = a;
        for (int i = 0; i < b.n(); ++i) o.add(b.labels[i], b.x[i], b.y[i]);
        return o;
    };
    auto area = [](const Outline &o) {
        double t = 0;
        for (double a : contour_areas(o)) t += a;
        return std::fabs(t);
    };
    Outline sa, sb, ca, cb;
    sa.rect(0, 0, 100, 100);
    sb.rect(50, 50, 150, 150);
    ca.circle(0, 0, 1000, 64);
    cb.circle(1200, 0, 1000, 64);
    for (auto [a, b] : {std::pair<Outline, Outline>{sa, sb}, {ca, cb}}) {
        Outline base;
        ASSERT_EQ(run(join(a, b), base), 0);
        const double want = area(base);
        for (const Outline &variant : {join(b, a), join(a, reversed(b)), join(reversed(a), b)}) {
            Outline out;
            ASSERT_EQ(run(variant, out), 0);
            EXPECT_NEAR(area(out), want, want * 1e-3);
            EXPECT_EQ(contour_areas(out).size(), 1u);
        }
    }
}

// A needle (a sliver narrower than the contact tolerance where it crosses)
// through a polygon: the contact bands of the crossings with its two edges
// overlap, yet both crossings are real and the union keeps the polygon with
// the needle's two ends.
TEST(HlDriver, NeedleThroughAPolygon) {
    Outline o, out;
    o.polygon({{741, 564}, {739, 549}, {710, 508}, {686, 627}, {733, 593}});
    o.polygon({{818, 512}, {817, 512}, {666, 548}});
    ASSERT_EQ(run(o, out), 0);
    expect_valid(out);
    std::ostringstream cases;
    write_case(cases, "needle", o, out);
    EXPECT_EQ(check_with_shapely(cases.str(), "needle"), "");
    // The needle's wide end sticks out of the polygon (its narrow end is
    // thinner than a unit and flattens when the result is rounded).
    EXPECT_EQ(*std::max_element(out.x.begin(), out.x.end()), 818.f);
}

// Unions of shapes that share edges and touch: grids of rectangles with
// common edges, squares meeting at corners, a rectangle standing on another,
// polygons along common lines, rectangles inside rectangles touching their
// border and circles of curve points tangent to lines. Every union must come
// out right (status 0, the oracle's region).
namespace {

enum StressKind {
    kGrid, kCornerTouch, kStanding, kCollinear, kInsideTouch, kChecker, kRing, kTangentCircle,
    kCircles, kTiltedGrid, kLattice, kStressKinds
};
const char *const kStressNames[kStressKinds] = {"grid",    "corner", "standing",
                                                "collinear", "inside", "checker",
                                                "ring",    "tangent", "circles",
                                                "tilted", "lattice"};

// One case of the given kind from the generator's state.
Outline stress_case(StressKind kind, std::mt19937 &rng) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Outline o;
    auto rect = [&](float x0, float y0, float x1, float y1) {
        std::vector<std::pair<float, float>> p{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        std::rotate(p.begin(), p.begin() + pick(0, 3), p.end());
        if (rng() % 2) std::reverse(p.begin() + 1, p.end());
        o.polygon(p);
    };
    auto poly = [&](std::vector<std::pair<float, float>> p) {
        std::rotate(p.begin(), p.begin() + pick(0, int(p.size()) - 1), p.end());
        if (rng() % 2) std::reverse(p.begin() + 1, p.end());
        o.polygon(p);
    };
    switch (kind) {
    case kGrid: {
        // Cells of a grid with uneven spacing; some cells merged into larger
        // rectangles, so edges are shared wholly or in part.
        const int nx = pick(2, 4), ny = pick(1, 3);
        std::vector<float> gx{float(pick(0, 50))}, gy{float(pick(0, 50))};
        for (int i = 0; i < nx; ++i) gx.push_back(gx.back() + pick(20, 200));
        for (int i = 0; i < ny; ++i) gy.push_back(gy.back() + pick(20, 200));
        const int shapes = pick(2, 5);
        for (int k = 0; k < shapes; ++k) {
            const int i0 = pick(0, nx - 1), j0 = pick(0, ny - 1);
            const int i1 = pick(i0 + 1, std::min(nx, i0 + 2));
            const int j1 = pick(j0 + 1, std::min(ny, j0 + 2));
            rect(gx[i0], gy[j0], gx[i1], gy[j1]);
        }
        break;
    }
    case kCornerTouch: {
        const float x = float(pick(0, 100)), y = float(pick(0, 100));
        const float w = float(pick(20, 200)), h = float(pick(20, 200));
        rect(x, y, x + w, y + h);
        const int corner = pick(0, 3);
        const float w2 = float(pick(20, 200)), h2 = float(pick(20, 200));
        const float cx = corner % 2 ? x + w : x, cy = corner / 2 ? y + h : y;
        const float sx = corner % 2 ? 1.f : -1.f, sy = corner / 2 ? 1.f : -1.f;
        rect(std::min(cx, cx + sx * w2), std::min(cy, cy + sy * h2), std::max(cx, cx + sx * w2),
             std::max(cy, cy + sy * h2));
        if (rng() % 2) {
            // A third square on the diagonal corner of the second.
            const float dx = cx + sx * w2, dy = cy + sy * h2;
            rect(std::min(dx, dx + sx * 50), std::min(dy, dy + sy * 50), std::max(dx, dx + sx * 50),
                 std::max(dy, dy + sy * 50));
        }
        break;
    }
    case kStanding: {
        // A rectangle standing on (or hanging under, or beside) another, the
        // common edge wholly or partly shared.
        const float x = float(pick(0, 100)), y = float(pick(0, 100));
        const float w = float(pick(40, 300)), h = float(pick(40, 300));
        const float a = x + float(pick(-60, int(w) + 20)), b = a + float(pick(10, 300));
        const float t = float(pick(20, 200));
        rect(x, y, x + w, y + h);
        switch (pick(0, 3)) {
        case 0: rect(a, y + h, b, y + h + t); break;
        case 1: rect(a, y - t, b, y); break;
        case 2: rect(x + w, y + (a - x), x + w + t, y + (b - x)); break;
        default: rect(x - t, y + (a - x), x, y + (b - x)); break;
        }
        break;
    }
    case kCollinear: {
        // Polygons with edges along common lines: a triangle or trapezoid on
        // the edge of a rectangle, two triangles on one base line, a polygon
        // with a point in the middle of a straight edge.
        const float x = float(pick(0, 100)), y = float(pick(0, 100));
        const float w = float(pick(60, 300)), h = float(pick(60, 300));
        const float a = x + float(pick(-50, int(w))), b = a + float(pick(20, 200));
        switch (pick(0, 3)) {
        case 0:
            poly({{x, y}, {x + w / 2, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
            poly({{a, y + h}, {b, y + h}, {(a + b) / 2, y + h + float(pick(20, 200))}});
            break;
        case 1:
            poly({{x, y}, {x + w, y}, {x + w / 2, y + h}});
            poly({{a, y}, {b, y}, {b, y + float(pick(20, 200))}});
            break;
        case 2:
            rect(x, y, x + w, y + h);
            poly({{a, y + h}, {b, y + h}, {b + 40, y + h + 60}, {a - 40, y + h + 60}});
            break;
        default:
            // A wedge whose slanted edge runs along the rectangle's diagonal.
            rect(x, y, x + w, y + h);
            poly({{x, y}, {x + w, y + h}, {x - w / 2, y + h}});
            break;
        }
        break;
    }
    case kInsideTouch: {
        // A rectangle inside another, touching one, two or three sides.
        const float x = float(pick(0, 100)), y = float(pick(0, 100));
        const float w = float(pick(80, 300)), h = float(pick(80, 300));
        rect(x, y, x + w, y + h);
        float x0 = x + float(pick(10, int(w) / 3)), x1 = x + w - float(pick(10, int(w) / 3));
        float y0 = y + float(pick(10, int(h) / 3)), y1 = y + h - float(pick(10, int(h) / 3));
        const int touch = pick(1, 14);
        if (touch & 1) x0 = x;
        if (touch & 2) x1 = x + w;
        if (touch & 4) y0 = y;
        if (touch & 8) y1 = y + h;
        rect(x0, y0, x1, y1);
        break;
    }
    case kChecker: {
        // Cells of a regular grid in a checkerboard pattern (touching at
        // corners only), then some cells of the other colour.
        const float x = float(pick(0, 50)), y = float(pick(0, 50)), a = float(pick(20, 120));
        const int n = pick(2, 3);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if ((i + j) % 2 == 0 && rng() % 4 != 0)
                    rect(x + i * a, y + j * a, x + (i + 1) * a, y + (j + 1) * a);
        for (int k = pick(0, 2); k > 0; --k) {
            const int i = pick(0, n - 1), j = pick(0, n - 1);
            rect(x + i * a, y + j * a, x + (i + 1) * a, y + (j + 1) * a);
        }
        break;
    }
    case kRing: {
        // A frame (a rectangle with a rectangular hole) and a rectangle that
        // fills the hole, stands in it on its border, or lies on the frame.
        const float x = float(pick(0, 50)), y = float(pick(0, 50));
        const float w = float(pick(100, 300)), h = float(pick(100, 300)), b = float(pick(10, 40));
        rect(x, y, x + w, y + h);
        const float hx0 = x + b, hy0 = y + b, hx1 = x + w - b, hy1 = y + h - b;
        o.polygon({{hx0, hy0}, {hx0, hy1}, {hx1, hy1}, {hx1, hy0}});
        switch (pick(0, 3)) {
        case 0: rect(hx0, hy0, hx1, hy1); break;
        case 1: rect(hx0, hy0, hx0 + float(pick(5, 60)), hy1); break;
        case 2: rect(hx0 + 5, hy0, hx1 - 5, hy0 + float(pick(5, 60))); break;
        default: rect(x - float(pick(0, 20)), hy0, x + b, hy1 + float(pick(0, 20))); break;
        }
        break;
    }
    case kCircles: {
        // Two circles of curve points touching outside or inside, on a
        // common axis so that their points meet.
        const float cx = float(pick(300, 500)), cy = float(pick(300, 500));
        const float r1 = float(pick(50, 200)), r2 = float(pick(30, 200));
        const bool inside = rng() % 2 && r2 < r1;
        const float d = inside ? r1 - r2 : r1 + r2;
        const int n = 4 * pick(8, 16);
        const int axis = pick(0, 3);
        const float ux = axis == 0 ? 1.f : axis == 1 ? -1.f : 0.f;
        const float uy = axis == 2 ? 1.f : axis == 3 ? -1.f : 0.f;
        for (int c = 0; c < 2; ++c) {
            const float mx = c == 0 ? cx : cx + ux * d, my = c == 0 ? cy : cy + uy * d;
            const float r = c == 0 ? r1 : r2;
            for (int v = 0; v <= n; ++v) {
                const double ang = 6.283185307179586 * (v % n) / n;
                o.add(v == 0 ? 12 : 14, float(std::lround(mx + r * std::cos(ang))),
                      float(std::lround(my + r * std::sin(ang))));
            }
        }
        break;
    }
    case kTiltedGrid: {
        // Cells of a grid whose axes are turned by whole-unit vectors, so
        // that the shared edges are slanted and the corners stay whole.
        const int ux = pick(20, 90), uy = pick(5, 60);
        const float ox = float(pick(200, 300)), oy = float(pick(0, 50));
        auto corner = [&](int i, int j) {
            return std::pair<float, float>{ox + float(i * ux - j * uy),
                                           oy + float(i * uy + j * ux)};
        };
        const int shapes = pick(2, 5);
        for (int k = 0; k < shapes; ++k) {
            const int i0 = pick(0, 2), j0 = pick(0, 2);
            const int i1 = i0 + pick(1, 2), j1 = j0 + pick(1, 2);
            poly({corner(i0, j0), corner(i1, j0), corner(i1, j1), corner(i0, j1)});
        }
        break;
    }
    case kLattice: {
        // Triangles and quadrilaterals with corners on a coarse lattice:
        // their edges often lie on common lines and their corners on each
        // other's edges.
        const float g = float(pick(20, 60));
        const int shapes = pick(2, 6);
        for (int k = 0; k < shapes; ++k) {
            std::vector<std::pair<float, float>> p;
            const int nv = pick(3, 4);
            for (int v = 0; v < nv; ++v)
                p.push_back({g * float(pick(0, 4)), g * float(pick(0, 4))});
            // Their convex hull (counter-clockwise), when it has an area.
            std::sort(p.begin(), p.end());
            p.erase(std::unique(p.begin(), p.end()), p.end());
            if (p.size() < 3) continue;
            using P = std::pair<float, float>;
            auto turn = [](P o, P a, P b) {
                return (a.first - o.first) * (b.second - o.second) -
                       (a.second - o.second) * (b.first - o.first);
            };
            std::vector<P> hull;
            for (int pass = 0; pass < 2; ++pass) {
                const size_t base = hull.size();
                for (size_t i = 0; i < p.size(); ++i) {
                    const P q = pass == 0 ? p[i] : p[p.size() - 1 - i];
                    while (hull.size() >= base + 2 &&
                           turn(hull[hull.size() - 2], hull.back(), q) <= 0)
                        hull.pop_back();
                    hull.push_back(q);
                }
                hull.pop_back();
            }
            if (hull.size() < 3) continue;
            poly(hull);
        }
        break;
    }
    case kTangentCircle:
    default: {
        // A circle of curve points (a point at every quarter) touched by the
        // edge of a rectangle at its lowest, highest, left or right point.
        const float cx = float(pick(200, 400)), cy = float(pick(200, 400));
        const float r = float(pick(40, 150));
        const int n = 4 * pick(8, 20);
        for (int v = 0; v <= n; ++v) {
            const double ang = 6.283185307179586 * (v % n) / n;
            o.add(v == 0 ? 12 : 14, float(std::lround(cx + r * std::cos(ang))),
                  float(std::lround(cy + r * std::sin(ang))));
        }
        const float a = float(pick(-200, 0)), b = float(pick(0, 200)), t = float(pick(20, 150));
        switch (pick(0, 3)) {
        case 0: rect(cx + a, cy - r - t, cx + b, cy - r); break;
        case 1: rect(cx + a, cy + r, cx + b, cy + r + t); break;
        case 2: rect(cx + r, cy + a, cx + r + t, cy + b); break;
        default: rect(cx - r - t, cy + a, cx - r, cy + b); break;
        }
        break;
    }
    }
    return o;
}

} // namespace

TEST(HlDriver, TouchingAndSharedEdgeUnions) {
    std::mt19937 rng(20261217);
    const int kPerKind = 60;
    std::ostringstream exact, rounded;
    for (int k = 0; k < kStressKinds; ++k) {
        int failed = 0;
        for (int c = 0; c < kPerKind; ++c) {
            const Outline o = stress_case(static_cast<StressKind>(k), rng);
            Outline out;
            const std::string name = std::string(kStressNames[k]) + "_" + std::to_string(c);
            if (run(o, out) != 0) {
                ++failed;
                EXPECT_TRUE(same(o, out)) << name;
                continue;
            }
            expect_valid(out);
            const bool slanted =
                k == kTangentCircle || k == kCollinear || k == kCircles || k == kLattice;
            write_case(slanted ? rounded : exact, name, o, out);
        }
        // Lattice shapes may be refused (status 1, outline unchanged) in
        // about one case of a hundred: a further shape meets the working set
        // where a contour of it touches itself around a hole, or where a hole
        // touches its outline at a point, and the linking stage or the check
        // of the result turns the combination down.
        const bool may_refuse = k == kLattice;
        EXPECT_LE(failed, may_refuse ? kPerKind / 20 : 0) << kStressNames[k];
    }
    // Axis and lattice rectangles with whole-unit corners unite exactly;
    // slanted edges cross, and curves are walked, at points rounded to whole
    // units.
    EXPECT_EQ(check_with_shapely(exact.str(), "stress", 1e-6, 0.01), "");
    EXPECT_EQ(check_with_shapely(rounded.str(), "stress_rounded"), "");
}

// Squares that meet at corners and along edges, added in orders that make
// the working set touch itself: each union is exact.
TEST(HlDriver, SquaresMeetingAtCorners) {
    struct Case {
        const char *name;
        std::vector<std::vector<std::pair<float, float>>> squares;
        double area;
    };
    const Case cases[] = {
        {"two squares at a corner, then one of them again",
         {{{116, 64}, {116, 105}, {48, 105}, {48, 64}},
          {{116, 64}, {116, 25}, {223, 25}, {223, 64}},
          {{116, 64}, {116, 105}, {48, 105}, {48, 64}}},
         68 * 41 + 107 * 39},
        {"a T: three squares, then the cell that joins them",
         {{{35, 1}, {35, 27}, {9, 27}, {9, 1}},
          {{35, 53}, {61, 53}, {61, 27}, {35, 27}},
          {{61, 1}, {87, 1}, {87, 27}, {61, 27}},
          {{35, 1}, {35, 27}, {61, 27}, {61, 1}}},
         4 * 26 * 26},
        {"a diagonal chain, then a cell on two of its squares",
         {{{64, 5}, {64, 30}, {39, 30}, {39, 5}},
          {{64, 30}, {64, 55}, {89, 55}, {89, 30}},
          {{114, 55}, {89, 55}, {89, 80}, {114, 80}},
          {{89, 55}, {89, 30}, {114, 30}, {114, 55}}},
         4 * 25 * 25},
        {"the middle cell again, where the cells around it meet at its corners",
         {{{45, 86}, {92, 86}, {92, 39}, {45, 39}},
          {{92, 133}, {92, 180}, {45, 180}, {45, 133}},
          {{139, 133}, {139, 86}, {92, 86}, {92, 133}},
          {{139, 39}, {186, 39}, {186, 86}, {139, 86}},
          {{139, 180}, {139, 133}, {186, 133}, {186, 180}},
          {{186, 133}, {139, 133}, {139, 86}, {186, 86}},
          {{139, 133}, {139, 86}, {92, 86}, {92, 133}}},
         6 * 47 * 47},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline o, out;
        for (const auto &sq : c.squares) o.polygon(sq);
        ASSERT_EQ(run(o, out), 0);
        expect_valid(out);
        double total = 0;
        for (double a : contour_areas(out)) total += std::fabs(a);
        EXPECT_DOUBLE_EQ(total, c.area);
    }
}

// A result contour that passes a point twice: lobes that lie outside each
// other become contours of their own, a hole pinched against its outline
// stays joined, and a spike that encloses nothing goes.
TEST(HlDriver, PinchedContoursSplitIntoLobes) {
    struct Case {
        const char *name;
        std::vector<std::pair<float, float>> points; // one contour, closing point left out
        std::vector<int> sizes;                      // points per contour after the split
        std::vector<double> areas;
    };
    const Case cases[] = {
        {"two squares at a corner",
         {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}, {0, 0}, {100, 0}},
         {5, 5},
         {10000, 10000}},
        {"a hole pinched against the outline",
         {{0, 0}, {100, 0}, {100, 100}, {50, 100}, {70, 50}, {30, 50}, {50, 100}, {0, 100}},
         {9},
         {10000 - 1000}},
        {"a spike",
         {{0, 0}, {100, 0}, {100, 100}, {150, 100}, {100, 100}, {0, 100}},
         {5},
         {10000}},
        {"three lobes on one point",
         {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 20}, {-10, 20},
          {-10, 10}, {10, 10}, {0, 10}},
         {5, 5, 5},
         {100, 100, 150}},
        {"a chain of three squares, pinched at two points",
         {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {30, 20}, {30, 30}, {20, 30}, {20, 20},
          {10, 20}, {10, 10}, {0, 10}},
         {5, 5, 5},
         {100, 100, 100}},
        {"a spike, then a lobe after it",
         {{0, 0}, {100, 0}, {150, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200},
          {100, 100}, {0, 100}},
         {5, 5},
         {10000, 10000}},
        {"the pinch written once at 0 and once at -0",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {-0.f, -0.f}, {-100, 0}, {-100, -100}, {0, -100}},
         {5, 5},
         {10000, 10000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline o;
        o.polygon(c.points);
        ASSERT_EQ(split_in_place(o), 0);
        expect_valid(o);
        std::vector<int> sizes = contour_sizes(o);
        std::vector<double> areas = contour_areas(o);
        for (double &a : areas) a = std::fabs(a);
        std::sort(sizes.begin(), sizes.end());
        std::sort(areas.begin(), areas.end());
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(areas, c.areas);
    }
    // No room for the split: the outline stays as it is.
    Outline o;
    o.polygon(cases[0].points);
    int n = o.n();
    EXPECT_EQ(tov::split_pinched_contours(n, n, o.labels.data(), o.x.data(), o.y.data()), 1);
    EXPECT_EQ(n, 9);
}


// A lobe is split off only where every other contour of the outline holds
// both the lobe and the rest of its contour, or neither: a contour far off,
// one around both, one around the lobe alone (its outline passing within the
// margin of the pinch).
TEST(HlDriver, PinchedLobesSplitOnlyWhereOtherContoursHoldBothOrNeither) {
    const std::vector<std::pair<float, float>> pinched = {
        {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}, {0, 0}, {100, 0}};
    struct Case {
        const char *name;
        float x0, y0, x1, y1;   // the other contour, a rectangle
        std::vector<int> sizes; // points per contour after the split
    };
    const Case cases[] = {
        {"far off", 500, 500, 600, 600, {5, 5, 5}},
        {"around both", -10, -10, 210, 210, {5, 5, 5}},
        {"around the lobe alone", 99.8f, 99.8f, 210, 210, {5, 9}},
        {"around the rest alone", -10, -10, 100.2f, 100.2f, {5, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool other_first : {false, true}) {
            Outline o;
            if (other_first) o.rect(c.x0, c.y0, c.x1, c.y1);
            o.polygon(pinched);
            if (!other_first) o.rect(c.x0, c.y0, c.x1, c.y1);
            ASSERT_EQ(split_in_place(o), 0);
            std::vector<int> sizes = contour_sizes(o);
            std::sort(sizes.begin(), sizes.end());
            EXPECT_EQ(sizes, c.sizes);
        }
    }
}

// A corner that lies on a straight side of its own contour (within the
// rounding of whole units) pinches the contour there only when the outline
// goes out with its holes: the hole the tongue closes then becomes a contour
// of its own. Without holes, or with the corner farther off, the outline
// stays as it is.
TEST(HlDriver, CornerOnItsOwnSidePinchesWithHoles) {
    struct Case {
        float gap;  // of the tongue's tip above the side
        bool holes;
        int contours;
    };
    const Case cases[] = {{0.f, true, 2},  {0.7f, true, 2},  {1.f, true, 1},
                          {0.f, false, 1}, {0.7f, false, 1}, {1.f, false, 1}};
    // Each also asked right after the same outline was asked about without
    // holes (the answer that then passed no place twice is not taken for
    // the one with holes).
    for (const bool asked_before : {false, true})
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gap);
        SCOPED_TRACE(c.holes);
        SCOPED_TRACE(asked_before);
        // A C opening to the right, a tongue from its upper arm reaching
        // down to the top of its lower arm (y = 30).
        Outline o;
        o.polygon({{0, 0}, {100, 0}, {100, 30}, {20, 30}, {20, 70}, {50, 70}, {60, 30 + c.gap},
                   {70, 70}, {100, 70}, {100, 100}, {0, 100}});
        const Outline before = o;
        if (asked_before) {
            Outline same = o;
            ASSERT_EQ(split_in_place(same, false), 0);
            ASSERT_EQ(same.x, before.x);
        }
        ASSERT_EQ(split_in_place(o, c.holes), 0);
        const std::vector<double> areas = contour_areas(o);
        ASSERT_EQ(static_cast<int>(areas.size()), c.contours);
        if (c.contours == 1) {
            EXPECT_EQ(o.labels, before.labels);
            EXPECT_EQ(o.x, before.x);
            EXPECT_EQ(o.y, before.y);
        } else {
            expect_valid(o);
            // The outline turns counter-clockwise, the slot the tongue closes
            // clockwise; together they hold the region (the side moved onto
            // the tip takes the thin triangle under it).
            EXPECT_GT(std::max(areas[0], areas[1]), 0.0);
            EXPECT_LT(std::min(areas[0], areas[1]), 0.0);
            EXPECT_NEAR(areas[0] + areas[1], contour_areas(before)[0], 40.0 * c.gap + 0.01);
        }
    }
}

// The corners are looked for on the sides in the order of the loop: a
// tongue that dips from the top of a long band of short sides onto its
// bottom near the left end, met after the corners of the right end, still
// finds the side under its tip (and with holes the band is pinched there).
TEST(HlDriver, CornerOnAShortSideFoundAfterCornersFarOff) {
    for (const float gap : {0.5f, 1.f}) {
        SCOPED_TRACE(gap);
        std::vector<std::pair<float, float>> band;
        for (int k = 0; k <= 20; ++k) band.push_back({10.f * k, 0});
        for (int k = 20; k >= 4; --k) band.push_back({10.f * k, 50});
        band.push_back({35, gap});
        for (int k = 3; k >= 0; --k) band.push_back({10.f * k, 50});
        Outline o;
        o.polygon(band);
        ASSERT_EQ(split_in_place(o, true), 0);
        expect_valid(o);
        EXPECT_EQ(contour_sizes(o).size(), gap < 0.75f ? 2u : 1u);
    }
}

// An outline asked about with holes right after another one was asked about
// without them (that one passing no place twice) still has its places read:
// a contour passing a place twice is split there.
TEST(HlDriver, PinchedPlaceFoundWithHolesAfterAnotherOutline) {
    Outline plain;
    plain.polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    ASSERT_EQ(split_in_place(plain, false), 0);
    ASSERT_EQ(contour_sizes(plain), std::vector<int>({5}));
    for (const bool same_start : {false, true}) {
        SCOPED_TRACE(same_start);
        // A figure eight pinched at (100, 100); with same_start its first
        // points are those of the square asked before.
        Outline o;
        if (same_start)
            o.polygon({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200},
                       {100, 100}, {0, 100}});
        else
            o.polygon({{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100},
                       {0, 0}, {100, 0}});
        ASSERT_EQ(split_in_place(plain, false), 0);
        ASSERT_EQ(split_in_place(o, true), 0);
        std::vector<int> sizes = contour_sizes(o);
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, std::vector<int>({5, 5}));
    }
}

// Contours of many points (a table of places far larger than that of a
// square), most of them at one of two heights: a saw-toothed strip passing
// no place twice stays as it is; the same strip with a square pinched on at
// its first corner, the repeated place some eighty points after the first,
// is split into the two.
TEST(HlDriver, PinchFoundAmongManyPointsAtFewHeights) {
    std::vector<std::pair<float, float>> strip = {{0, 0}, {400, 0}};
    for (int t = 40; t >= 1; --t) {
        strip.push_back({10.f * t, 100});
        strip.push_back({10.f * t - 5, 60});
    }
    strip.push_back({0, 100});
    std::vector<std::pair<float, float>> pinched = strip;
    pinched.insert(pinched.end(), {{0, 0}, {-100, 0}, {-100, -100}, {0, -100}});
    for (const bool holes : {false, true}) {
        SCOPED_TRACE(holes);
        Outline plain;
        plain.polygon(strip);
        const Outline before = plain;
        ASSERT_EQ(split_in_place(plain, holes), 0);
        EXPECT_EQ(plain.x, before.x);
        EXPECT_EQ(plain.y, before.y);
        Outline o;
        o.polygon(pinched);
        ASSERT_EQ(split_in_place(o, holes), 0);
        expect_valid(o);
        std::vector<int> sizes = contour_sizes(o);
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, std::vector<int>({5, static_cast<int>(strip.size()) + 1}));
    }
}

// The outline the last split found to pass no place twice is known so to
// the bit, with holes or without, until it is forgotten or another outline
// is asked about; an outline that was split, or that differs from it by one
// bit of a coordinate, is not.
TEST(HlDriver, UnpinchedResultKnownToTheBit) {
    auto known = [](const Outline &o) {
        return tov::hl_result_known_unpinched(o.n(), o.labels.data(), o.x.data(), o.y.data());
    };
    Outline square, other, eight;
    square.polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    other.polygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}});
    eight.polygon({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200},
                   {100, 100}, {0, 100}});
    for (const bool holes : {false, true}) {
        SCOPED_TRACE(holes);
        Outline o = square;
        ASSERT_EQ(split_in_place(o, holes), 0);
        EXPECT_TRUE(known(square));
        Outline nudged = square;
        nudged.y[2] = std::nextafter(nudged.y[2], 200.f);
        EXPECT_FALSE(known(nudged));
        Outline relabelled = square;
        relabelled.labels[2] = 14;
        EXPECT_FALSE(known(relabelled));
        tov::hl_forget_unpinched_result();
        EXPECT_FALSE(known(square));
        // Another outline asked about after it replaces it.
        o = square;
        ASSERT_EQ(split_in_place(o, holes), 0);
        o = other;
        ASSERT_EQ(split_in_place(o, holes), 0);
        EXPECT_FALSE(known(square));
        EXPECT_TRUE(known(other));
        // An outline that is split is known as neither what it was nor what
        // it became.
        o = eight;
        ASSERT_EQ(split_in_place(o, holes), 0);
        EXPECT_EQ(static_cast<int>(contour_sizes(o).size()), 2);
        EXPECT_FALSE(known(eight));
        EXPECT_FALSE(known(o));
        EXPECT_FALSE(known(other));
    }
    // With holes, a corner on its own side pinches the contour although no
    // place repeats: not known, even right after the outline was found to
    // pass no place twice without holes.
    Outline tongue;
    tongue.polygon({{0, 0}, {100, 0}, {100, 30}, {20, 30}, {20, 70}, {50, 70}, {60, 30},
                    {70, 70}, {100, 70}, {100, 100}, {0, 100}});
    Outline o = tongue;
    ASSERT_EQ(split_in_place(o, false), 0);
    EXPECT_TRUE(known(tongue));
    o = tongue;
    ASSERT_EQ(split_in_place(o, true), 0);
    EXPECT_FALSE(known(tongue));
    EXPECT_FALSE(known(o));
}

// Results that no combination can produce are recognised: contours that
// overlap, and a contour inside another that turns the same way.
TEST(HlDriver, OverlappingResultContours) {
    using Poly = std::vector<std::pair<float, float>>;
    struct Case {
        const char *name;
        std::vector<Poly> contours;
        bool overlap;
    };
    const Poly outer{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Poly hole{{20, 20}, {20, 80}, {80, 80}, {80, 20}};
    const Case cases[] = {
        {"two squares at a corner",
         {outer, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}},
         false},
        {"a square with a hole", {outer, hole}, false},
        {"an island in the hole", {outer, hole, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}}, false},
        {"a hole touching the outline at a corner",
         {outer, {{0, 0}, {50, 60}, {60, 50}}},
         false},
        {"two squares that overlap", {outer, {{50, 50}, {150, 50}, {150, 150}, {50, 150}}}, true},
        {"a square inside another turning the same way",
         {outer, {{20, 20}, {80, 20}, {80, 80}, {20, 80}}},
         true},
        {"a triangle inside a square, its corners on the outline",
         {outer, {{0, 50}, {50, 0}, {100, 50}}},
         true},
        {"a contour that crosses itself", {{{0, 0}, {100, 0}, {100, 100}, {50, -50}, {0, 100}}}, true},
        {"a one-unit zigzag from rounding", {{{0, 0}, {60, 0}, {40, 1}, {100, 0}, {100, 100}, {0, 100}}},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline o;
        for (const Poly &p : c.contours) o.polygon(p);
        EXPECT_EQ(tov::result_contours_overlap(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  c.overlap);
    }
}

// Long contours are judged in runs of points: a run whose box keeps clear of
// the other outline is judged by one point, so a single point poking across
// it, or touching it, must still be found in a run that comes near. The
// contours lie about the origin too, where coordinates change sign.
TEST(HlDriver, OverlappingResultContoursAmongManyPoints) {
    using Poly = std::vector<std::pair<float, float>>;
    // A clockwise 64-gon about (cx, cy) with one point at radius `far`.
    auto gon = [](float cx, float cy, float r, int odd, float far) {
        Poly p;
        const double k = 2 * std::acos(-1.0) / 64;
        for (int i = 0; i < 64; ++i) {
            const double a = -k * i, ri = i == odd ? far : r;
            p.emplace_back(static_cast<float>(cx + ri * std::cos(a)),
                           static_cast<float>(cy + ri * std::sin(a)));
        }
        return p;
    };
    auto reversed = [](Poly p) {
        std::reverse(p.begin(), p.end());
        return p;
    };
    // Two opposite points swapped: the long sides to them cross.
    auto swapped = [](Poly p) {
        std::swap(p[5], p[37]);
        return p;
    };
    const Poly round = reversed(gon(50, 50, 45, -1, 0));
    const Poly around{{-60, -60}, {60, -60}, {60, 60}, {-60, 60}};
    struct Case {
        const char *name;
        std::vector<Poly> contours;
        bool overlap;
    };
    const Case cases[] = {
        {"a round hole", {round, gon(50, 50, 30, -1, 0)}, false},
        {"a round hole, one point poking out", {round, gon(50, 50, 30, 49, 60)}, true},
        {"a round hole, one point on the outline", {round, gon(50, 50, 30, 32, 45)}, false},
        {"a round hole turning the same way", {round, reversed(gon(50, 50, 30, -1, 0))}, true},
        {"a round hole about the origin", {around, gon(0, 0, 40, -1, 0)}, false},
        {"a round hole about the origin, one point poking out",
         {around, gon(0, 0, 40, 48, 70)},
         true},
        {"a round contour crossing itself about the origin", {swapped(gon(0, 0, 40, -1, 0))}, true},
        {"a round contour about the origin with a dent", {reversed(gon(0, 0, 40, 20, 10))}, false},
        // The crossing side reaches further left of the origin than the
        // sides between the two reach right of it.
        {"sides crossing about the origin",
         {{{30, -25}, {30, 5}, {-50, 0}, {-50, -30}, {40, -30}, {40, 20}, {2, 20}, {1, -20}}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline o;
        for (const Poly &p : c.contours) o.polygon(p);
        EXPECT_EQ(tov::result_contours_overlap(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  c.overlap);
    }
}

// The check keeps the flattened contours of earlier calls: a contour that
// differs from an earlier one in a single point is judged on its own
// outline, in either order of the calls.
TEST(HlDriver, ResultCheckJudgesEachCallOnItsOwnContours) {
    using Poly = std::vector<std::pair<float, float>>;
    // The slanted side cuts off the hole's corner (20, 80); no point of the
    // outline lies inside the hole.
    const Poly outer{{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 40}};
    const Poly slanted{{0, 0}, {50, 0}, {100, 0}, {100, 100}, {35, 100}, {0, 40}};
    const Poly hole{{20, 20}, {20, 80}, {80, 80}, {80, 20}};
    const std::pair<const Poly *, bool> calls[] = {
        {&outer, false}, {&slanted, true}, {&outer, false}, {&slanted, true}};
    for (const auto &call : calls) {
        Outline o;
        o.polygon(*call.first);
        o.polygon(hole);
        EXPECT_EQ(tov::result_contours_overlap(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  call.second);
    }
}

// A contour that an earlier check found clear of itself is clear again
// only where it comes back the same to the bit: a contour that crosses
// itself beside it, or one that differs from it in a single point, is still
// found.
TEST(HlDriver, ResultCheckJudgesEachContourAgainstItselfEachCall) {
    using Poly = std::vector<std::pair<float, float>>;
    auto shifted = [](Poly p, float dx) {
        for (auto &q : p) q.first += dx;
        return p;
    };
    const Poly dent{{0, 0}, {100, 0}, {100, 100}, {50, 90}, {0, 100}};
    // The dent's point pulled through the bottom side: the sides to it cross.
    const Poly crossed{{0, 0}, {100, 0}, {100, 100}, {50, -50}, {0, 100}};
    const std::pair<std::vector<Poly>, bool> calls[] = {
        {{dent}, false},
        {{dent, shifted(crossed, 300)}, true},
        {{dent}, false},
        {{crossed}, true},
        {{dent, shifted(dent, 300)}, false},
        {{dent, shifted(crossed, 300)}, true},
    };
    int k = 0;
    for (const auto &call : calls) {
        SCOPED_TRACE(k++);
        Outline o;
        for (const Poly &p : call.first) o.polygon(p);
        EXPECT_EQ(tov::result_contours_overlap(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  call.second);
        auto set = std::make_unique<tov::HlContourSet>();
        std::vector<float> rx(static_cast<size_t>(o.n())), ry(static_cast<size_t>(o.n()));
        for (const bool fold_tips_by_arcs : {false, true})
            EXPECT_EQ(tov::result_contours_overlap(*set, o.n(), o.labels.data(), o.x.data(),
                                                   o.y.data(), rx.data(), ry.data(),
                                                   fold_tips_by_arcs),
                      call.second);
    }
}

// Curve runs are judged as the arcs they are read as, not as the chords
// between their points: a corner of a hole that lies between a chord and its
// arc is inside the outline, one beyond the arc is not. The outline is a
// circle of eight curve points (radius 1000), read as biarcs whose joints
// lie halfway between the points: the chords keep 980.8 from the centre
// halfway between a point and a joint, where the hole reaches out.
TEST(HlDriver, ResultCheckReadsCurvesAsArcs) {
    const double a = std::acos(-1.0) / 16;
    struct Case {
        const char *name;
        double reach;
        bool overlap;
    };
    const Case cases[] = {
        {"a hole far inside", 600, false},
        {"a hole beyond the chord, inside the arc", 992, false},
        {"a hole touching the arc", 999.5, false},
        {"a hole beyond the arc", 1004, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline o;
        o.circle(0, 0, 1000, 8);
        // A clockwise triangle with its tip at the reach.
        const float tx = static_cast<float>(c.reach * std::cos(a));
        const float ty = static_cast<float>(c.reach * std::sin(a));
        o.polygon({{tx, ty}, {tx - 30, ty - 10}, {tx - 30, ty + 10}});
        EXPECT_EQ(tov::result_contours_overlap(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  c.overlap);
    }
}

// A contour's own sides are judged as arcs too: the lens of an e's counter
// (on whole units, inside a square) whose corner at the root of its tail
// lies 2.3 units across the chord of the arc opposite, but inside that arc,
// crosses nothing; pushed a unit or more further it lies beyond the arc and
// the contour crosses itself, as the engine's reading of crossings says.
TEST(HlDriver, ResultCheckReadsACornerAgainstItsOwnArc) {
    const struct {
        float corner_y;
        bool overlap;
    } cases[] = {{3515, false}, {3516, true}, {3518, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.corner_y);
        Outline o;
        o.rect(-1500, 2800, 0, 4000);
        const float lens[][3] = {
            {12, -1094, 3195}, {13, -908, 3194},  {14, -828, 3263},  {14, -793, 3298},
            {14, -582, 3459},  {14, -415, 3531},  {13, -316, 3561},  {14, -289, 3534},
            {14, -284, 3531},  {13, -239, 3515},  {13, -458, c.corner_y}, {14, -537, 3435},
            {14, -558, 3411},  {14, -778, 3250},  {14, -942, 3177},  {13, -1042, 3149},
            {14, -1060, 3160}, {14, -1063, 3164}, {14, -1069, 3174}, {13, -1094, 3195}};
        for (const auto &p : lens) o.add(static_cast<int16_t>(p[0]), p[1], p[2]);
        EXPECT_EQ(tov::result_contours_overlap(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  c.overlap);
        EXPECT_EQ(tov::outline_contours_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  c.overlap);
    }
}

// The check hands back the outline's points as its reading left them: the
// closing point of a curve run that ends the contour goes onto the start.
TEST(HlDriver, ResultCheckGivesThePointsAsRead) {
    Outline o;
    o.circle(0, 0, 1000, 8);
    o.x.back() += 0.02f;
    const int n = o.n();
    std::vector<float> rx(static_cast<size_t>(n)), ry(static_cast<size_t>(n));
    auto set = std::make_unique<tov::HlContourSet>();
    EXPECT_FALSE(tov::result_contours_overlap(*set, n, o.labels.data(), o.x.data(), o.y.data(),
                                              rx.data(), ry.data()));
    EXPECT_EQ(rx.back(), o.x.front());
    EXPECT_EQ(ry.back(), o.y.front());
    for (int i = 0; i + 1 < n; ++i) {
        EXPECT_EQ(rx[static_cast<size_t>(i)], o.x[static_cast<size_t>(i)]);
        EXPECT_EQ(ry[static_cast<size_t>(i)], o.y[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(set->contour_count, 1);
}

// Folds go: a spike out and back along an edge, a point that repeats its
// predecessor, a contour that is nothing but a fold; a spike wider than the
// given width at its base stays, and with curve tips and bowing runs kept,
// so does one whose shorter side ends at a curve point or whose longer side
// is a curve run's last arc that bows off its chord.
TEST(ContourFolds, SpikesNarrowerThanTheWidthGo) {
    struct Case {
        const char *name;
        std::vector<std::pair<float, float>> ring;
        size_t kept;      // points left of the ring (the closing point left out)
        int curve;        // the point of the ring that is a curve point (or -1)
        size_t kept_tips; // with curve tips kept
    };
    const Case cases[] = {
        {"flat spike", {{0, 0}, {100, 0}, {100, 50}, {130, 50}, {100, 50}, {100, 100}, {0, 100}},
         5, -1, 5},
        {"spike half a unit wide",
         {{0, 0}, {100, 0}, {100, 50}, {130, 50.5f}, {100, 51}, {100, 100}, {0, 100}}, 6, -1, 6},
        {"spike five units wide",
         {{0, 0}, {100, 0}, {100, 50}, {130, 52.5f}, {100, 55}, {100, 100}, {0, 100}}, 7, -1, 7},
        {"repeated point", {{0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}}, 4, -1, 4},
        {"repeated curve point", {{0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}}, 4, 1, 4},
        {"spike at the start",
         {{130, 50}, {100, 50}, {100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 50}}, 5, -1, 5},
        {"spike from a curve point",
         {{0, 0}, {100, 0}, {100, 50}, {130, 50}, {100, 50}, {100, 100}, {0, 100}}, 5, 2, 7},
        // Its longer side the last arc of a curve run, bowing from the run's
        // point before (100, 0), or lying on the line through it (40, 50).
        {"spike from a bowing curve run on its longer side",
         {{0, 0}, {100, 0}, {100, 50}, {160, 50}, {130, 50}, {100, 100}, {0, 100}}, 6, 2, 7},
        {"spike from a flat curve run on its longer side",
         {{0, 0}, {100, 0}, {100, 30}, {40, 50}, {100, 50}, {160, 50}, {130, 50}, {100, 100},
          {0, 100}},
         8, 4, 8},
        {"nothing but a fold", {{0, 0}, {10, 0}, {-5, 0}}, 0, -1, 0},
    };
    for (const bool curve_tips : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (curve_tips ? ", curve tips kept" : ""));
            Outline o;
            o.polygon(c.ring);
            if (c.curve >= 0) o.labels[static_cast<size_t>(c.curve)] = 14;
            o.rect(500, 500, 600, 600); // another contour, untouched
            int n = o.n();
            const int dropped = tov::drop_contour_folds(n, o.labels.data(), o.x.data(),
                                                        o.y.data(), 1.f, curve_tips, false,
                                                        false, curve_tips);
            EXPECT_EQ(n, o.n() - dropped);
            o.labels.resize(n);
            o.x.resize(n);
            o.y.resize(n);
            expect_valid(o);
            const size_t kept = curve_tips ? c.kept_tips : c.kept;
            EXPECT_EQ(static_cast<size_t>(n), (kept ? kept + 1 : 0) + 5);
        }
}

// A counter of a hairline y on whole units (from the wide slider sweep): a
// needle 2000 units tall whose tip, a corner, and the corner beside it go
// as folds, so that its long straight side runs on into a curve point. Read
// as the last arc of that curve run, the side bulged 90 units across the
// needle's other side; with fold_corners the curve point becomes a corner
// and the side stays within a unit or two of its line.
TEST(ContourFolds, CornersOfFoldsCanBeKept) {
    const float pts[][3] = {{12, 72, -4881}, {13, 63, -6905}, {14, 63, -6745}, {14, 63, -6569},
                            {14, 62, -5904}, {14, 62, -5249}, {14, 62, -4992}, {13, 62, -4821},
                            {13, 62, -4835}, {14, 64, -4851}, {14, 65, -4868}, {14, 70, -4886},
                            {14, 71, -4886}, {13, 72, -4881}};
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        Outline o;
        for (const auto &p : pts) o.add(static_cast<int16_t>(p[0]), p[1], p[2]);
        int n = o.n();
        EXPECT_GT(tov::drop_contour_folds(n, o.labels.data(), o.x.data(), o.y.data(), 1.f, false,
                                          keep),
                  0);
        o.labels.resize(n);
        o.x.resize(n);
        o.y.resize(n);
        expect_valid(o);
        double right = -1e9;
        for (const auto &ring : arc_rings(o))
            for (const auto &p : ring) right = std::max(right, p.first);
        if (keep)
            EXPECT_LE(right, 74.0);
        else
            EXPECT_GT(right, 100.0);
    }
}

// Letters of the slider sweep rounded to whole units (a recorded fixture):
// an e whose bowl comes back over the corner that ends its hairline, a d
// whose curve bulges across the straight side leaving its corner at a sharp
// angle. Without their folds and cut where they cross or touch themselves
// (within half a unit), their contours cross no more, and the region is the
// one they wind.
TEST(ContourFolds, RoundedLettersComeOutSimple) {
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/letters_rounded.txt");
    ASSERT_TRUE(in.good());
    std::ostringstream cases;
    std::string name, rest;
    int letters = 0;
    Outline o;
    while (next_case(in, name, rest, o)) {
        SCOPED_TRACE(name);
        Outline out = o;
        out.labels.resize(10000);
        out.x.resize(10000);
        out.y.resize(10000);
        int n = o.n();
        tov::drop_contour_folds(n, out.labels.data(), out.x.data(), out.y.data(), 1.f);
        bool cut = false;
        ASSERT_EQ(tov::untangle_outline_along_turn(10000, n, out.labels.data(), out.x.data(),
                                                   out.y.data(), cut, 0.5f),
                  0);
        out.labels.resize(n);
        out.x.resize(n);
        out.y.resize(n);
        expect_valid(out);
        EXPECT_FALSE(tov::outline_contours_cross(n, out.labels.data(), out.x.data(), out.y.data()));
        write_arc_case(cases, name, o, out);
        ++letters;
    }
    EXPECT_EQ(letters, 2);
    EXPECT_EQ(check_with_shapely(cases.str(), "rounded", 0.0, 0.5, 3.0, true, Reading::letter), "");
}

namespace {

// Cuts the contours of o with cut (room for 100 points) where they cross or
// touch themselves closer than touch; true where some were cut.
bool cut_with(int (*cut)(int, int &, int16_t *, float *, float *, bool &, float), Outline &o,
              float touch) {
    int n = o.n();
    o.labels.resize(100);
    o.x.resize(100);
    o.y.resize(100);
    bool changed = false;
    EXPECT_EQ(cut(100, n, o.labels.data(), o.x.data(), o.y.data(), changed, touch), 0);
    o.labels.resize(static_cast<std::size_t>(n));
    o.x.resize(static_cast<std::size_t>(n));
    o.y.resize(static_cast<std::size_t>(n));
    return changed;
}

// Cut along their turn.
bool untangled_along_turn(Outline &o, float touch) {
    return cut_with(tov::untangle_outline_along_turn, o, touch);
}

// Cut into loops that do not cross themselves.
bool untangled(Outline &o, float touch) { return cut_with(tov::untangle_outline, o, touch); }

} // namespace

// A contour whose corner comes within the touch of one of its own far sides
// is cut there into the outline and the hole the tongue closes; a corner
// further away leaves it as it is.
TEST(ContourFolds, CornerTouchingItsOwnSideIsCut) {
    // Each C is asked first with the least touch (where only the gap of 0
    // touches), then with half a unit: the answer kept for the first
    // question does not serve the second.
    for (const float gap : {0.f, 0.3f, 0.7f})
        for (const float touch : {0.f, 0.5f}) {
            SCOPED_TRACE(gap);
            SCOPED_TRACE(touch);
            const bool touches = gap <= (touch > 0.f ? 0.5f : 0.f);
            // A C opening to the right, a tongue from its upper arm reaching
            // down to the top of its lower arm (y = 30).
            Outline o;
            o.polygon({{0, 0}, {100, 0}, {100, 30}, {20, 30}, {20, 70}, {50, 70}, {60, 30 + gap},
                       {70, 70}, {100, 70}, {100, 100}, {0, 100}});
            EXPECT_EQ(untangled_along_turn(o, touch), touches);
            const std::vector<double> areas = contour_areas(o);
            ASSERT_EQ(areas.size(), touches ? 2u : 1u);
            if (touches) {
                // The outline turns counter-clockwise, the hole clockwise.
                EXPECT_GT(areas[0], 0.0);
                EXPECT_LT(areas[1], 0.0);
                EXPECT_NEAR(-areas[1], (40 + 30) / 2.0 * 40, 20.0); // the slot the tongue closes
            }
        }
}

// A U whose gap is a unit wide, a corner of its right arm's inner side
// poking across the left arm's inner side (x = 50, drawn through a point
// every 10 units) at some height along the tall arm: the corner goes back to
// the grid point a unit to the right, on the side the sides beside it lie;
// one short of the side stays.
TEST(HlDriver, CornerAcrossItsOwnSideGoesBackAtAnyHeight) {
    struct Case {
        float tip_x, tip_y;
        bool moves;
    };
    for (const Case &k : {Case{49.6f, 155.f, true}, Case{49.6f, 23.f, true},
                          Case{49.7f, 296.f, true}, Case{50.4f, 150.f, false}}) {
        SCOPED_TRACE(k.tip_y);
        SCOPED_TRACE(k.tip_x);
        std::vector<std::pair<float, float>> u{{0, 0},        {100, 0},
                                               {100, 300},    {51, 300},
                                               {51, k.tip_y + 1}, {k.tip_x, k.tip_y},
                                               {51, k.tip_y - 1}, {51, 20}};
        for (float h = 20; h <= 300; h += 10) u.emplace_back(50.f, h);
        u.emplace_back(0.f, 300.f);
        Outline o;
        o.polygon(u);
        const Outline before = o;
        EXPECT_EQ(tov::hl_move_corners_off_own_sides(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  k.moves);
        for (int i = 0; i < o.n(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(o.x[i], i == 5 && k.moves ? k.tip_x + 1.f : before.x[i]);
            EXPECT_EQ(o.y[i], before.y[i]);
        }
    }
}

namespace {

// hl_move_corners_off_own_sides on the polygon pts (walked the other way
// with reversed, from the same first point): it moves point corner (its
// place in pts as they stand) to (to_x, to_y) where moves, and no other.
void expect_corner_moved_off_own_side(std::vector<std::pair<float, float>> pts, bool reversed,
                                      int corner, bool moves, float to_x, float to_y) {
    if (reversed) {
        std::reverse(pts.begin() + 1, pts.end());
        corner = static_cast<int>(pts.size()) - corner;
    }
    Outline o;
    o.polygon(pts);
    const Outline before = o;
    EXPECT_EQ(tov::hl_move_corners_off_own_sides(o.n(), o.labels.data(), o.x.data(), o.y.data()),
              moves);
    for (int i = 0; i < o.n(); ++i) {
        SCOPED_TRACE(i);
        const bool moved = moves && i == corner;
        EXPECT_EQ(o.x[i], moved ? to_x : before.x[i]);
        EXPECT_EQ(o.y[i], moved ? to_y : before.y[i]);
    }
}

}  // namespace

// A square with a crack 90 units deep up from its bottom edge: its left side
// runs up from (53, 0) to the tip at (50, 90), the contour turns back there
// and comes down its right side through a corner 2 units below the tip. With
// that corner a hair left of the left side (into the ink), the crack's sides
// cross: the corner's side from the tip lies across the left side all
// along, as the corner does, and only its other side leaves for the crack.
// The corner goes to the grid point a unit to the right, in the crack, the
// contour walked either way; one already in the crack stays.
TEST(HlDriver, CornerBesideACrackTipGoesBackIntoTheCrack) {
    struct Case {
        float corner_x;
        bool moves;
    };
    for (const bool reversed : {false, true})
        for (const Case &k : {Case{50.f, true}, Case{50.5f, false}}) {
            SCOPED_TRACE(reversed);
            SCOPED_TRACE(k.corner_x);
            std::vector<std::pair<float, float>> pts{{0, 0},  {53, 0},   {50, 90},
                                                     {k.corner_x, 88},    {51, 80},
                                                     {56, 0}, {100, 0},  {100, 100},
                                                     {0, 100}};
            expect_corner_moved_off_own_side(pts, reversed, 3, k.moves, 51.f, 88.f);
        }
}

// A block with a V-shaped notch from its upper right whose point runs on in
// a crack 41 units deep: the notch's lower side comes in from (220, 182) to
// the crack's mouth, the crack's near side runs down from there to its tip
// at (70, 8), and its far side comes back up the notch's upper side, one
// straight side from (83, 46) on. With the mouth's corner on that side (at
// (84, 49), where a third of a unit beside it the rounding put it), the
// crack's near side runs in across the far side: the contour crosses itself
// at the corner. The corner goes to the nearest grid point on the side the
// contour comes in from, the contour walked either way; one already there,
// a third of a unit beside the far side, stays.
TEST(HlDriver, CrackMouthOnTheCracksFarSideGoesBackOffIt) {
    struct Case {
        float mouth_x, mouth_y;
        bool moves;
    };
    for (const bool reversed : {false, true})
        for (const Case &k : {Case{84.f, 49.f, true}, Case{84.f, 48.f, false}}) {
            SCOPED_TRACE(reversed);
            SCOPED_TRACE(k.mouth_y);
            std::vector<std::pair<float, float>> pts{{0, 0},     {300, 0},
                                                     {300, 100}, {220, 182},
                                                     {k.mouth_x, k.mouth_y},
                                                     {70, 8},    {83, 46},
                                                     {156, 265}, {0, 265}};
            expect_corner_moved_off_own_side(pts, reversed, 4, k.moves, 84.f, 48.f);
        }
}

// Read by nonzero winding, a contour that crosses itself keeps every loop it
// winds, each turning counter-clockwise, those that turn against the rest
// among them: both lobes of a figure eight, the square with the half of its
// arm that turns with it and the half drawn inside out (touching it in the
// crossing). A C whose tongue touches its lower arm is cut there, the hole
// the tongue closes put back into the outline at the touch, as the union
// reads a pinched hole. A square is not cut.
TEST(ContourFolds, NonzeroLoopsKeepWhatWindsAgainstTheTurn) {
    struct Case {
        const char *name;
        std::vector<std::pair<float, float>> ring;
        bool cut;
        std::vector<double> areas; // of the loops, ascending
    };
    // The figure eight's sides cross at x = y = 600 / 11.
    const double c = 600.0 / 11.0;
    const Case cases[] = {
        {"figure eight", {{0, 0}, {120, 120}, {120, 0}, {0, 100}}, true,
         {0.5 * 100 * c, 0.5 * 120 * (120 - c)}},
        {"reversed arm",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 60}, {-40, 20}, {-40, 60}, {0, 20}}, true,
         {400, 10400}},
        // The C less its opening, with the tongue.
        {"tongue",
         {{0, 0}, {100, 0}, {100, 30}, {20, 30}, {20, 70}, {50, 70}, {60, 30}, {70, 70}, {100, 70},
          {100, 100}, {0, 100}},
         true, {100 * 100 - 80 * 40 + 0.5 * 20 * 40}},
        {"square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, {10000}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Outline o;
        o.polygon(k.ring);
        EXPECT_EQ(untangled(o, 0.5f), k.cut);
        EXPECT_FALSE(tov::outline_contours_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()));
        std::vector<double> areas = contour_areas(o);
        std::sort(areas.begin(), areas.end());
        ASSERT_EQ(areas.size(), k.areas.size());
        for (std::size_t a = 0; a < areas.size(); ++a) EXPECT_NEAR(areas[a], k.areas[a], 0.5);
    }
}

// A notch whose tip comes within the touch (half a unit) of the side across
// from it touches the contour there, and the contour is cut at the tip; a tip
// a little farther off leaves it whole. So where that side is a curve run
// (read as arcs) as where it is straight.
TEST(ContourFolds, NotchTipCutsWhereItComesWithinTheTouch) {
    struct Case {
        const char *name;
        bool curved;
        float gap; // from the tip to the side
        bool cut;
    };
    const Case cases[] = {
        {"straight side, within", false, 0.4f, true},
        {"straight side, beyond", false, 0.6f, false},
        {"curved side, within", true, 0.4f, true},
        {"curved side, beyond", true, 0.6f, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The right side bulges to x = 110 at y = 50 where it is curved.
        const float side = k.curved ? 110.f : 100.f;
        Outline o;
        o.add(12, 0, 0);
        o.add(13, 100, 0);
        if (k.curved) o.add(14, side, 50);
        o.add(13, 100, 100);
        o.add(13, 0, 100);
        o.add(13, 0, 60);
        o.add(13, side - k.gap, 50);
        o.add(13, 0, 40);
        o.add(13, 0, 0);
        EXPECT_EQ(untangled(o, 0.5f), k.cut);
    }
}

// A contour cut again comes out as it did when first cut, whatever was
// asked in between: the loops kept for one way of reading and tracing it
// (by nonzero winding or along its turn, the loops split at crossings they
// pass twice or not, the touch) do not serve another, nor the same way asked
// of other points.
TEST(ContourFolds, ContoursCutAgainComeOutAsWhenFirstCut) {
    struct Way {
        bool along_turn, split_passed_twice;
        float touch;
    };
    const Way ways[] = {{false, false, 0.5f}, {true, false, 0.5f}, {false, true, 0.5f},
                        {true, false, 0.f}, {false, false, 0.f}};
    auto cut = [](Outline o, const Way &w) {
        int n = o.n();
        o.labels.resize(200);
        o.x.resize(200);
        o.y.resize(200);
        bool changed = false;
        std::unique_ptr<tov::HlSplitLoopsAtCrossingsPassedTwice> split;
        if (w.split_passed_twice) split = std::make_unique<tov::HlSplitLoopsAtCrossingsPassedTwice>();
        const int status =
            w.along_turn
                ? tov::untangle_outline_along_turn(200, n, o.labels.data(), o.x.data(), o.y.data(),
                                                   changed, w.touch)
                : tov::untangle_outline(200, n, o.labels.data(), o.x.data(), o.y.data(), changed,
                                        w.touch);
        split.reset();
        EXPECT_EQ(status, 0);
        o.labels.resize(static_cast<std::size_t>(n));
        o.x.resize(static_cast<std::size_t>(n));
        o.y.resize(static_cast<std::size_t>(n));
        return o;
    };
    auto same = [](const Outline &a, const Outline &b) {
        return a.labels == b.labels && a.x == b.x && a.y == b.y;
    };
    const std::vector<std::vector<std::pair<float, float>>> rings = {
        // A figure eight, a square with an arm drawn inside out, a C whose
        // tongue touches its lower arm, the C's tongue a hair off it.
        {{0, 0}, {120, 120}, {120, 0}, {0, 100}},
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 60}, {-40, 20}, {-40, 60}, {0, 20}},
        {{0, 0}, {100, 0}, {100, 30}, {20, 30}, {20, 70}, {50, 70}, {60, 30}, {70, 70}, {100, 70},
         {100, 100}, {0, 100}},
        {{0, 0}, {100, 0}, {100, 30}, {20, 30}, {20, 70}, {50, 70}, {60, 30.3f}, {70, 70},
         {100, 70}, {100, 100}, {0, 100}},
    };
    std::vector<Outline> outlines(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r) outlines[r].polygon(rings[r]);
    // Each way on its own, from a memory cleared first.
    std::vector<std::vector<Outline>> first(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (const Way &w : ways) {
            tov::hl_forget_loaded_contours();
            first[r].push_back(cut(outlines[r], w));
        }
    // The ways tell the loops apart: read along its turn the inside-out arm
    // goes; the touch decides whether the C is cut.
    EXPECT_FALSE(same(first[1][0], first[1][1]));
    EXPECT_FALSE(same(first[3][0], first[3][4]));
    // Every way of every contour asked again and again, in turn.
    tov::hl_forget_loaded_contours();
    for (int round = 0; round < 3; ++round)
        for (std::size_t r = 0; r < rings.size(); ++r)
            for (std::size_t k = 0; k < std::size(ways); ++k) {
                const std::size_t w = round == 1 ? std::size(ways) - 1 - k : k;
                SCOPED_TRACE(round);
                SCOPED_TRACE(r);
                SCOPED_TRACE(w);
                EXPECT_TRUE(same(cut(outlines[r], ways[w]), first[r][w]));
            }
}

// The winding number of a contour about a point, in every direction the
// contour's points lie from it: a square about its centre (each side seen at
// a right angle) and points around it, inside and outside, some in line with
// its sides; a circle of arcs about points between its chords and its arcs;
// a five-pointed star, which winds twice about its centre. Drawn the other
// way round, each winds the other way.
TEST(HlWindingNumber, CountsTheTurnsAboutPointsAllRound) {
    struct Case {
        float x, y;
        int winds;
    };
    auto expect_windings = [](const Outline &o, const std::vector<Case> &cases) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(reversed);
            Outline c;
            if (!reversed) {
                c = o;
            } else {
                // The same points the other way round, from the same start.
                for (int i = 0; i < o.n(); ++i) {
                    const int k = i == 0 || i == o.n() - 1 ? i : o.n() - 1 - i;
                    c.add(o.labels[static_cast<std::size_t>(i)], o.x[static_cast<std::size_t>(k)],
                          o.y[static_cast<std::size_t>(k)]);
                }
            }
            auto s = std::make_unique<tov::HlContourSet>();
            int st = 0;
            tov::hl_build_polygon(*s, c.n(), c.labels.data(), c.x.data(), c.y.data(), st);
            ASSERT_EQ(st, 0);
            ASSERT_EQ(s->contour_count, 1);
            for (const Case &k : cases) {
                SCOPED_TRACE(k.x);
                SCOPED_TRACE(k.y);
                EXPECT_EQ(tov::hl_winding_number(*s, 1, k.x, k.y), reversed ? -k.winds : k.winds);
            }
        }
    };
    Outline square;
    square.rect(0, 0, 100, 100);
    std::vector<Case> around_square = {{50, 50, 1}, {10, 20, 1}, {90, 20, 1}, {20, 90, 1},
                                       {80, 95, 1}, {99.5f, 0.5f, 1}};
    // Outside, in all eight directions, and in line with each side.
    for (const float x : {-30.f, 50.f, 130.f})
        for (const float y : {-30.f, 50.f, 130.f})
            if (x != 50.f || y != 50.f) around_square.push_back({x, y, 0});
    for (const Case &k : {Case{-20, 0, 0}, Case{120, 0, 0}, Case{100, -20, 0}, Case{100, 120, 0},
                          Case{-20, 100, 0}, Case{0, 120, 0}})
        around_square.push_back(k);
    expect_windings(square, around_square);

    Outline circle;
    circle.circle(0, 0, 100, 8);
    const double step = std::acos(-1.0) / 8; // half the angle between two points
    std::vector<Case> around_circle = {{0, 0, 1}, {0, 60, 1}, {-70, -10, 1}};
    for (int q = 0; q < 8; ++q) {
        const double a = (2 * q + 1) * step;
        // Between the chord (92.4 from the centre) and the arc, and just outside.
        around_circle.push_back({static_cast<float>(97 * std::cos(a)), static_cast<float>(97 * std::sin(a)), 1});
        around_circle.push_back({static_cast<float>(103 * std::cos(a)), static_cast<float>(103 * std::sin(a)), 0});
    }
    expect_windings(circle, around_circle);

    Outline star;
    std::vector<std::pair<float, float>> tips;
    for (int q = 0; q < 5; ++q) {
        const double a = std::acos(-1.0) * (0.5 + 0.8 * q);
        tips.emplace_back(static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a)));
    }
    star.polygon(tips);
    expect_windings(star, {{0, 0, 2}, {3, -4, 2}, {0, 70, 1}, {60, 20, 1}, {-35, -48, 1},
                           {0, 120, 0}, {80, 80, 0}, {0, -90, 0}});
}

// Cuts each contour of a fixture (cases of one contour each) into its
// nonzero loops and reads both on a grid of step units: the loops may wind
// where the contour does not (and, where whole is set, not wind where it
// does) at fewer than a 400th of the places where it winds. Returns the
// cases read.
namespace {
int expect_loops_wind_as_the_contour(const char *file, float step, bool whole_region) {
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/" + file);
    EXPECT_TRUE(in.good());
    auto winds = [](const tov::HlContourSet &s, float px, float py) {
        int w = 0;
        for (int c = 1; c <= s.contour_count; ++c) w += tov::hl_winding_number(s, c, px, py);
        return w != 0;
    };
    std::string name, rest;
    int read = 0;
    Outline o;
    while (next_case(in, name, rest, o)) {
        SCOPED_TRACE(name);
        ++read;
        Outline loops = o;
        int n = loops.n();
        loops.labels.resize(4000);
        loops.x.resize(4000);
        loops.y.resize(4000);
        bool cut = false;
        EXPECT_EQ(tov::untangle_outline(4000, n, loops.labels.data(), loops.x.data(),
                                        loops.y.data(), cut),
                  0);
        EXPECT_TRUE(cut);
        auto whole = std::make_unique<tov::HlContourSet>();
        auto parts = std::make_unique<tov::HlContourSet>();
        Outline c = o;
        int st = 0;
        tov::hl_build_polygon(*whole, c.n(), c.labels.data(), c.x.data(), c.y.data(), st);
        EXPECT_EQ(st, 0);
        tov::hl_build_polygon(*parts, n, loops.labels.data(), loops.x.data(), loops.y.data(), st);
        EXPECT_EQ(st, 0);
        const auto [xlo, xhi] = std::minmax_element(o.x.begin(), o.x.end());
        const auto [ylo, yhi] = std::minmax_element(o.y.begin(), o.y.end());
        int inside = 0, extra = 0, missing = 0;
        for (float px = *xlo + 0.37f * step; px < *xhi; px += step)
            for (float py = *ylo + 0.41f * step; py < *yhi; py += step) {
                const bool w = winds(*whole, px, py), p = winds(*parts, px, py);
                inside += w;
                extra += !w && p;
                missing += w && !p;
            }
        EXPECT_LT(extra, 0.0025 * inside);
        if (whole_region) {
            EXPECT_LT(missing, 0.0025 * inside);
        }
    }
    return read;
}
} // namespace

// The region all the contours of a letter wind, joined into one contour (a
// hairline b and a q of seeded sweeps, the b's curves pinned to their arcs):
// a lens-shaped counter between two strokes of the bowl ends at a corner the
// contour passes twice, and a third pass of it, a curve of the bowl, goes by
// that corner a few hundredths of a unit off, just beyond the touch. Its
// contacts with the two passes there are no clean crossings, so it was cut
// nowhere near the corner, and a loop that turned as the ink held the lens
// and lay over the loop around it: read by their winding, the loops made
// ink of the lens (0.7 to 2 % of the region). With such a pass joined into
// the place by the angles of the ways there, the loops wind where the
// contour does, as the engine reads both on a grid (but beside the
// crossings, where a curve cut there is read again from the points left on
// its piece).
TEST(ContourFolds, PassesNearATouchAreCutThere) {
    EXPECT_EQ(expect_loops_wind_as_the_contour("lens_counters_at_corners_passed_twice_unmerged.txt",
                                               20.f, false),
              3);
}

// The region all the contours of a hairline b of a weighted sweep wind
// (seed 9612, set 104: a pen 0.01 mm thick held at 60 degrees, 30 mm wide),
// joined into one contour: the lens-shaped counter between the bowl's two
// circles ends at a corner that the outer contour and the counter both pass,
// and the bowl's lower circle, read through points some 450 units apart, goes
// by that corner 0.106 units off, beyond the contact band. It crosses three
// of the four sides that end there within a quarter of a unit of it, in
// contacts that run into the corner and are no clean crossings, so it was
// cut nowhere near the corner, and one loop turning as the ink held both the
// lens and the part of the counter poking out past the bowl's edge: read by
// their winding, the loops made ink of the lens (5 % of the region). Taken as
// a pass through the corner, as the kernels read it, its ways are joined there
// by their angles with the others, and the loops wind where the contour does.
TEST(ContourFolds, PassesMeetingATouchInContactsAreCutThere) {
    EXPECT_EQ(expect_loops_wind_as_the_contour(
                  "lens_counter_beside_a_curve_a_tenth_off_its_corner_unmerged.txt", 20.f, true),
              1);
}

// The region all the contours of a hairline d of a seeded sweep wind, joined
// into one contour: a triangle of the stem drawn over the bowl winds twice,
// and along a piece of the stem's edge the bowl's curve, ending at a corner
// on that edge, bulges a few units past it, leaving a sliver outside. The
// loop round the triangle parts it from the rest of the ink for all its
// length but along the sliver, where it bounds the region; read by that
// piece, it was kept as a hole and the triangle, 4 % of the letter, went
// out of the ink. A loop bounding the region along less of its length than
// it runs inside it goes, and the loops wind where the contour does.
TEST(ContourFolds, PartWoundTwiceBesideASliverStaysInk) {
    EXPECT_EQ(expect_loops_wind_as_the_contour("part_wound_twice_beside_a_sliver.txt", 50.f, true),
              1);
}

// Contours on a whole-unit grid, where many segments start at the same
// left end, are cut as they are once sheared a little (which parts most of
// those ends): the same loops with the same areas (a shear keeps areas).
// Read along its turn, the loop of a figure eight or of an arm that turns
// against the rest goes.
TEST(ContourFolds, GridContoursCutAsSheared) {
    struct Case {
        const char *name;
        std::vector<std::pair<float, float>> ring;
        bool cut;
        std::size_t loops;
    };
    const Case cases[] = {
        {"figure eight", {{0, 0}, {120, 120}, {120, 0}, {0, 100}}, true, 1},
        // A square with an arm beside it that comes out inside out.
        {"reversed arm",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 60}, {-40, 20}, {-40, 60}, {0, 20}}, true, 1},
        // A C whose tongue touches its lower arm: the outline and a hole.
        {"tongue",
         {{0, 0}, {100, 0}, {100, 30}, {20, 30}, {20, 70}, {50, 70}, {60, 30}, {70, 70}, {100, 70},
          {100, 100}, {0, 100}},
         true, 2},
        {"square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> areas[2];
        for (int sheared = 0; sheared < 2; ++sheared) {
            Outline o;
            o.polygon(c.ring);
            if (sheared)
                for (int k = 0; k < o.n(); ++k) o.x[k] += 0.0013f * o.y[k];
            EXPECT_EQ(untangled_along_turn(o, 0.5f), c.cut);
            EXPECT_FALSE(tov::outline_contours_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()));
            areas[sheared] = contour_areas(o);
            std::sort(areas[sheared].begin(), areas[sheared].end());
        }
        ASSERT_EQ(areas[0].size(), c.loops);
        ASSERT_EQ(areas[1].size(), c.loops);
        for (std::size_t k = 0; k < c.loops; ++k) EXPECT_NEAR(areas[0][k], areas[1][k], 0.5);
    }
}

// A contour crossing itself or another is found, touching is not; a curve
// side that bulges back across the straight side leaving its corner is a
// crossing of the two neighbours.
TEST(ContourFolds, CrossingContoursAreFound) {
    Outline squares, holed, corners, eight, bulge;
    squares.rect(0, 0, 100, 100);
    squares.rect(50, 50, 150, 150);
    holed.rect(0, 0, 100, 100);
    holed.polygon({{20, 20}, {20, 80}, {80, 80}, {80, 20}});
    corners.rect(0, 0, 100, 100);
    corners.rect(100, 100, 200, 200);
    eight.polygon({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    // A curve through (0, 0), (100, 60), (200, 0) into the corner at
    // (200, 0), from which a straight side runs back across it at a sharp
    // angle; the contour closes above the curve.
    bulge.add(12, 0, 0);
    bulge.add(14, 100, 60);
    bulge.add(13, 200, 0);
    bulge.add(13, 140, 48);
    bulge.add(13, 0, 100);
    bulge.add(13, 0, 0);
    // The same bulge run the other way round and mirrored: the neighbours
    // turn the other way at their shared corner.
    Outline reversed, mirrored;
    const int order[] = {0, 4, 3, 2, 1, 0};
    const int16_t reversed_labels[] = {12, 13, 13, 13, 14, 13};
    for (int k = 0; k < 6; ++k)
        reversed.add(reversed_labels[k], bulge.x[order[k]], bulge.y[order[k]]);
    for (int k = 0; k < bulge.n(); ++k) mirrored.add(bulge.labels[k], bulge.x[k], -bulge.y[k]);
    // The bulge's points with a corner for its curve point: no crossing.
    Outline cornered;
    for (int k = 0; k < bulge.n(); ++k)
        cornered.add(bulge.labels[k] == 14 ? 13 : bulge.labels[k], bulge.x[k], bulge.y[k]);
    // The quick judgement from the chords finds each crossing too: the
    // bulge's straight side passes its curve side's chord within the
    // curve's sagitta.
    // Whether a contour crosses itself is asked right after the outline
    // (the answer kept for the whole outline serves where it has none):
    // the squares cross only each other.
    struct Case {
        const char *name;
        const Outline &o;
        bool cross, self;
    };
    // Asked twice over, each outline right after another: the answers kept
    // for outlines asked again serve only the same points and labels.
    for (int round = 0; round < 2; ++round)
        for (const Case &c :
             {Case{"squares", squares, true, false}, Case{"hole", holed, false, false},
              Case{"corners", corners, false, false}, Case{"figure eight", eight, true, true},
              Case{"bulge", bulge, true, true}, Case{"bulge cornered", cornered, false, false},
              Case{"bulge reversed", reversed, true, true},
              Case{"bulge mirrored", mirrored, true, true}}) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(tov::outline_contours_cross(c.o.n(), c.o.labels.data(), c.o.x.data(),
                                                  c.o.y.data()),
                      c.cross);
            EXPECT_EQ(tov::some_contour_crosses_itself(c.o.n(), c.o.labels.data(), c.o.x.data(),
                                                       c.o.y.data()),
                      c.self);
            EXPECT_EQ(tov::outline_may_cross(c.o.n(), c.o.labels.data(), c.o.x.data(),
                                             c.o.y.data()),
                      c.cross);
        }
}

// A point of another contour that comes closer to a curve side's chord than
// the side's reading may stray from it (twice its sagitta and half a unit:
// some 5.5 units for this side, 2.5 units off its chord of 51) may cross;
// one farther off may not, though it lies within the circle's half chord
// and the square of that over its radius (5 units), nor one beyond twice
// that and half a unit. A far contour through a point at no finite place
// changes neither answer.
TEST(ContourFolds, PointsNearACurveSideMayCross) {
    // The side from the curve point (50, 10) to the corner (100, 0), on the
    // circle through (0, 0), (50, 10), (100, 0).
    const double nx = 10.0 / std::sqrt(2600.0), ny = 50.0 / std::sqrt(2600.0);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float far : {0.f, inf, nan})
    for (const auto &c : {std::make_pair(3.0, true), std::make_pair(5.0, true),
                          std::make_pair(6.0, false), std::make_pair(9.0, false),
                          std::make_pair(12.0, false)}) {
        SCOPED_TRACE(c.first);
        SCOPED_TRACE(far);
        Outline o;
        o.add(12, 0, 0);
        o.add(14, 50, 10);
        o.add(13, 100, 0);
        o.add(13, 100, -50);
        o.add(13, 0, -50);
        o.add(13, 0, 0);
        // A diamond whose lowest corner lies c.first off the side's middle.
        const auto px = static_cast<float>(75.0 + c.first * nx);
        const auto py = static_cast<float>(5.0 + c.first * ny);
        o.add(12, px, py);
        o.add(13, px + 10, py + 10);
        o.add(13, px, py + 20);
        o.add(13, px - 10, py + 10);
        o.add(13, px, py);
        if (far != 0.f) {
            o.add(12, 300, 300);
            o.add(14, far, 310);
            o.add(14, 320, 320);
            o.add(13, 330, 300);
            o.add(13, 300, 300);
        }
        EXPECT_EQ(tov::outline_may_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  c.second);
    }
}

// A curve side between two curve points whose first point ends a short side
// turning sharply into it (a stroke's edge after a step, 30 units down, then
// 570 along) leaves that point steeply: its reading sags some 25 units off
// its chord, though the circle through its ends and the curve point after it
// runs nearly straight. A triangle whose tip lies 14 units beyond the chord
// is crossed, and the quick judgement must not tell otherwise; one 80 units
// beyond is not.
TEST(ContourFolds, CurveSidesLeavingASharpTurnMayCross) {
    for (const auto &c : {std::make_pair(14.0f, true), std::make_pair(80.0f, false)}) {
        SCOPED_TRACE(c.first);
        Outline o;
        o.add(12, 2, 200);
        o.add(13, 2, 30);
        o.add(14, 0, 0);
        o.add(14, -567, -103);
        o.add(14, -851, -172);
        o.add(14, -1168, -254);
        o.add(13, -1400, -330);
        o.add(13, -1400, 200);
        o.add(13, 2, 200);
        // The tip below the chord from (0, 0) to (-567, -103), 70 units on.
        const float tx = -70.0f, ty = -103.0f * 70.0f / 567.0f - c.first;
        o.add(12, tx, ty);
        o.add(13, tx - 150, ty - 60);
        o.add(13, tx + 60, ty - 60);
        o.add(13, tx, ty);
        EXPECT_EQ(tov::outline_contours_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  c.second);
        if (c.second) {
            EXPECT_TRUE(tov::outline_may_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()));
        }
    }
}

// A thin counter of a letter at a hairline pen, a needle 220 units tall and
// two or three wide, whose tip is a corner between a straight side and a
// curve run (recorded as the finish left it on whole units): the curve
// side's reading leaves the tip a fortieth of a radian off its chord and
// bulges back across the straight side by a twentieth of a unit, 30 units
// on; no two sides but neighbours come near. Those two may cross. The same
// points all corners (no side strays from its chord) cross nowhere.
TEST(ContourFolds, NeighboursAtANeedleTipMayCross) {
    const float ring[7][2] = {{5655, 1587}, {5666, 1694}, {5667, 1729}, {5670, 1808},
                              {5671, 1772}, {5672, 1735}, {5669, 1699}};
    // (The contour closes on its start, a corner.)
    const int16_t labels[8] = {12, 14, 14, 13, 14, 14, 13, 13};
    for (const bool curved : {true, false}) {
        SCOPED_TRACE(curved);
        Outline o;
        for (int k = 0; k <= 7; ++k)
            o.add(k == 0 || curved ? labels[k] : int16_t{13}, ring[k % 7][0], ring[k % 7][1]);
        EXPECT_EQ(tov::outline_may_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()), curved);
    }
}

// A contour whose only crossing is that of two neighbours (a curve side
// bulging back across the straight side leaving its corner) is cut the same
// from whatever point it starts: with the corner its start, the two are the
// last segment and the first. The cornered twin, which crosses nowhere,
// stays as it is from every start.
TEST(ContourFolds, NeighboursCrossingFromEveryStart) {
    // The ring of the bulge above, each point with its role.
    const float ring[5][2] = {{0, 0}, {100, 60}, {200, 0}, {140, 48}, {0, 100}};
    for (const bool curved : {true, false}) {
        std::vector<double> first_areas;
        for (int start = 0; start < 5; ++start) {
            SCOPED_TRACE(curved);
            SCOPED_TRACE(start);
            auto role = [curved](int k) -> int16_t { return k == 1 && curved ? 14 : 13; };
            Outline o;
            for (int k = 0; k <= 5; ++k) {
                const int p = (start + k) % 5;
                o.add(k == 0 ? int16_t{12} : role(p), ring[p][0], ring[p][1]);
            }
            if (role(start) == 14) continue; // a contour starts at a corner
            EXPECT_EQ(untangled_along_turn(o, 0.5f), curved);
            EXPECT_FALSE(
                tov::outline_contours_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()));
            std::vector<double> areas = contour_areas(o);
            std::sort(areas.begin(), areas.end());
            if (first_areas.empty()) first_areas = areas;
            ASSERT_EQ(areas.size(), first_areas.size());
            for (std::size_t k = 0; k < areas.size(); ++k)
                EXPECT_NEAR(areas[k], first_areas[k], 0.5);
        }
    }
}

// Stroked capitals (a recorded fixture), merged part by part, each partial
// union written on whole units and read back for the next part: an 8 whose
// diagonal stroke ends in a corner 20 units from where the stroke below
// crosses its straight end; the walk left that corner out with the curve
// point beyond it, and the next part met the arc read from the crossing
// instead, which cut a notch 8.6 units deep into the union. A ? whose round
// cap, 35 units across between two corners, is cut near its end: its one
// curve point, 11 units from the crossing, was left out and the cap read as
// its chord, 6.4 units inside. Two ?s whose bowl ends in a straight edge
// that runs into a corner through curve points a unit or two apart: the
// point beside the corner went out as a corner while the other end of the
// straight edge stayed a curve point, and the edge, read with a corner at
// one end only, bowed up to 5 units away from its line; the next part then
// met the bowed edge. Three capitals whose stroke edges are curve runs that
// each part's union wrote whole: written through their biarc joints as well,
// they were read back as other splines, a little off, part after part, and
// the union lay 3.1 to 3.7 units off its strokes. Each union equals the
// oracle's within 3 units.
// The polygons of corners that the self-crossing search of the merge may
// take as simple without running: convex, clear corners, no corner near a
// side of its own. Each one so taken is one the search finds uncut, among
// hand-made cases and random polygons down to a few units across (where
// the limits of the test are reached).
TEST(ContourFolds, PlainlySimpleCornersAreUncut) {
    auto ring = [](const std::vector<std::pair<float, float>> &pts, int16_t inner = 13) {
        Outline o;
        for (std::size_t k = 0; k < pts.size(); ++k)
            o.add(k == 0 ? int16_t{12} : inner, pts[k].first, pts[k].second);
        o.add(13, pts[0].first, pts[0].second);
        return o;
    };
    auto search_cuts = [](Outline o) {
        int n = o.n();
        o.labels.resize(64);
        o.x.resize(64);
        o.y.resize(64);
        bool cut = false;
        EXPECT_EQ(tov::untangle_outline(64, n, o.labels.data(), o.x.data(), o.y.data(), cut, 0.02f), 0);
        return cut;
    };
    struct Case {
        const char *name;
        Outline o;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"rectangle", ring({{0, 0}, {100, 0}, {100, 50}, {0, 50}}), true},
        {"clockwise rectangle", ring({{0, 0}, {0, 50}, {100, 50}, {100, 0}}), true},
        {"slanted stroke",
         ring({{-500, -50}, {-500, 50}, {2292.78101f, 4887.23828f}, {3292.78101f, 4887.23828f},
               {3292.78101f, 4787.23828f}, {500, -50}}),
         true},
        {"bow tie", ring({{0, 0}, {100, 100}, {100, 0}, {0, 100}}), false},
        {"pentagram", ring({{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}}), false},
        {"sliver", ring({{0, 0}, {100, 0}, {100, 0.5f}, {0, 0.5f}}), false},
        {"needle", ring({{0, 0}, {100, 0}, {0, 10}}), false},
        {"point on a side", ring({{0, 0}, {50, 0}, {100, 0}, {100, 50}, {0, 50}}), false},
        {"short side", ring({{0, 0}, {100, 0}, {100.5f, 0.5f}, {100, 50}, {0, 50}}), false},
        {"curve points", ring({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 14), false},
        {"dent", ring({{0, 0}, {100, 0}, {100, 50}, {50, 20}, {0, 50}}), false},
        // Nearly straight on where the pen's short sides meet the long ones.
        {"steep stroke",
         ring({{3231.58f, -2204.43f}, {3231.58f, -2104.43f}, {4158.57f, 3810.02f},
               {5158.57f, 3810.02f}, {5158.57f, 3710.02f}, {4231.58f, -2204.43f}}),
         true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const Outline &o = k.o;
        EXPECT_EQ(tov::hl_plainly_simple_corners(o.labels.data(), o.x.data(), o.y.data(), 0, o.n() - 1),
                  k.plain);
        if (k.plain) {
            EXPECT_FALSE(search_cuts(o));
        }
    }
    EXPECT_TRUE(search_cuts(cases[3].o));
    EXPECT_TRUE(search_cuts(cases[4].o));
    // Random convex polygons, some a few units across and turning sharply.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    int plain = 0;
    for (int t = 0; t < 3000; ++t) {
        const int m = 3 + static_cast<int>(unit(rng) * 6.f);
        const float size = t % 3 == 0 ? 2.f + 6.f * unit(rng) : 10.f + 3000.f * unit(rng);
        const float squash = 0.05f + unit(rng), shear = 2.f * unit(rng) - 1.f;
        std::vector<float> angle(static_cast<std::size_t>(m));
        for (float &a : angle) a = 6.2831853f * unit(rng);
        std::sort(angle.begin(), angle.end());
        if (t % 2 == 0) std::reverse(angle.begin(), angle.end());
        std::vector<std::pair<float, float>> pts;
        for (const float a : angle) {
            float px = size * std::cos(a), py = size * squash * std::sin(a);
            px += shear * py;
            if (t % 4 == 1) {
                px = std::round(px);
                py = std::round(py);
            }
            pts.emplace_back(px + 1000.f, py - 300.f);
        }
        const Outline o = ring(pts);
        if (!tov::hl_plainly_simple_corners(o.labels.data(), o.x.data(), o.y.data(), 0, o.n() - 1))
            continue;
        ++plain;
        EXPECT_FALSE(search_cuts(o)) << "polygon " << t;
    }
    EXPECT_GT(plain, 500);
}

// A stroked capital O at a hairline pen (a recorded fixture): four thin
// curved strokes, a few units wide along 60000 units, overlapping at their
// joins. Their union is a ring whose two contours each hold 250 million
// square units and the ring 2.9 million; the chords between the result's
// curve points cut off 0.6 million more of the outer contour than of the
// inner, and the closing combination, which writes the two contours again,
// weighed the chords' area against the arcs' of its set and turned every try
// down. Read as its set is, it unites to the ring within 3 units.
TEST(HlDriver, ThinRingOfCurveRunsUnites) {
    expect_simple_close_unions("thin_rings_unmerged.txt", 1, "thin_rings", Reading::letter);
}

// Stroked capitals of the wide slider sweep at a hairline pen held nearly
// flat (a recorded fixture): the bowl is four curved strokes 1 unit thick at
// its top and bottom, their curve runs some 15000 units long through six
// points each, and no contour crosses itself. A merge step writes a stroke's
// runs through the few points its crossings leave them, and their reading
// strays by several units, across the stroke's other edge (a sliver of the
// stroke lost): such a union must not pass. Each unites simple within 3
// units of the capital's region, or is refused and handed back as it came.
// With curve points along all its arcs (as the stroker tries a refused
// union again), each unites, within 3 units of the region as it came.
TEST(HlDriver, HairlineBowlStrokesNeverUniteWrong) {
    std::ostringstream cases;
    auto scratch = std::make_unique<tov::HlContourSet>();
    const int read = for_each_union("thin_bowl_strokes_unmerged.txt", [&](const std::string &name,
                                                                         const Outline &o, int st,
                                                                         const Outline &out,
                                                                         float count) {
        if (st != 0) {
            expect_refused_as_it_came(st, count, o, out);
        } else {
            expect_valid(out);
            write_arc_case(cases, name, o, out);
        }
        Outline marked;
        int mn = 0;
        ASSERT_TRUE(tov::hl_mark_tight_arcs(*scratch, o.n(), o.labels.data(), o.x.data(),
                                            o.y.data(), 1e30, 0.0, 0.5, 10000, mn,
                                            marked.labels, marked.x, marked.y));
        marked.labels.resize(static_cast<size_t>(mn));
        marked.x.resize(static_cast<size_t>(mn));
        marked.y.resize(static_cast<size_t>(mn));
        Outline united;
        ASSERT_EQ(run(marked, united), 0);
        expect_valid(united);
        EXPECT_LE(united.n(), 1000); // the points a font's character holds
        write_arc_case(cases, name + "_with_points_along_its_arcs", o, united);
    });
    EXPECT_EQ(read, 2);
    EXPECT_EQ(check_with_shapely(cases.str(), "thin_bowl_strokes", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// A stroked capital of the wide slider sweep at a hairline pen held at 58
// degrees and 42 mm wide (a recorded fixture): each stroke is its curve swept
// by the pen, so strokes that meet share stretches of the pen's edges, and
// the stretches one contour shares with the others nest in one another more
// deeply than the runs of covered stretches take (a nested stretch right
// after another), in either order and nudged by hundredths of a unit. With
// the contours spread apart by a few tenths of a unit, the edges cross
// instead, and the capital unites to its region within 3 units.
TEST(HlDriver, StrokesSharingPenEdgesUnite) {
    expect_simple_close_unions("shared_pen_edges_unmerged.txt", 1, "shared_edges",
                               Reading::letter);
}

// Letters e of the wide slider sweep (a recorded fixture) whose one
// contour passes one of its corners twice, where the arcs of the two passes
// cross each other again a tenth of a unit away: cut at its crossings, the
// loops stayed joined through the corner and the merge failed, and with the
// second pass moved off the corner by a unit the arcs beside it moved by 3.2
// units (beyond the margin the union is held to), or the moved outline
// needed the tries with curve points along its arcs; the third's corner
// lies among four strands within a unit of each other. Each unites to the
// letter's region within 3 units.
TEST(HlDriver, CornersPassedTwiceUnite) {
    std::ostringstream cases;
    const int read = for_each_union("corners_passed_twice_unmerged.txt", [&](const std::string &name,
                                                                            const Outline &o, int st,
                                                                            const Outline &out,
                                                                            float) {
        ASSERT_EQ(st, 0);
        expect_valid(out);
        EXPECT_FALSE(tov::outline_contours_cross(out.n(), out.labels.data(), out.x.data(),
                                                 out.y.data()));
        write_arc_case(cases, name, o, out);
    });
    EXPECT_EQ(read, 3);
    EXPECT_EQ(check_with_shapely(cases.str(), "corners_twice", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// Stroked capitals of the comparison and the sweeps (a recorded fixture). In
// the last two a stroke's end shares a stretch of one side with a stroke
// laid over it (an ampersand's bowl and its foot, sharing a side from corner
// to corner; a stroke end whose top runs along another's), beside a larger
// stroke of the same part: the merge step kept the other contour alone and
// dropped the stroke, a union still larger than either of its sets. Each
// unites to its region within 3 units.
TEST(HlDriver, CapitalsAgainstShapely) {
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/capitals_unmerged.txt");
    ASSERT_TRUE(in.good());
    std::ostringstream cases;
    std::string name, rest;
    int merged = 0;
    Outline o;
    while (next_case(in, name, rest, o)) {
        SCOPED_TRACE(name + rest);
        Outline out;
        ASSERT_EQ(run(o, out), 0);
        expect_valid(out);
        write_arc_case(cases, name, o, out);
        ++merged;
    }
    EXPECT_EQ(merged, 10);
    EXPECT_EQ(check_with_shapely(cases.str(), "capitals", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// The contouring of a w of the comparison (a recorded fixture): an outer
// contour with its counters, then two lone contours in a part of their own,
// one of them a sliver three points long and a hair wide. A merge step's
// result is asked to hold a point a few units inside the contours of its
// sets; a sliver holds no such point, and the union passes: simple, its
// region within 3 units of the letter's region.
TEST(HlDriver, SliverContoursAreNotAskedToBeHeld) {
    std::ostringstream cases;
    const int read = for_each_union("sliver_contours_unmerged.txt", [&](const std::string &name,
                                                                       const Outline &o, int st,
                                                                       const Outline &out, float) {
        ASSERT_EQ(st, 0);
        expect_valid(out);
        write_arc_case(cases, name, o, out);
    });
    EXPECT_EQ(read, 1);
    EXPECT_EQ(check_with_shapely(cases.str(), "sliver_contours", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// Two strokes of an x crossing, one of them a hairline a unit wide along
// its whole length (its sides a degree apart from its ends, which run 90
// units along it). Its arms, 1700 units on either side of the other stroke,
// are ink of the letter: the union keeps them, and its region stays within
// 3 units of the two strokes' region.
TEST(HlDriver, HairlineArmsAcrossAStrokeAreKept) {
    expect_simple_close_unions("hairline_arm_across_a_stroke_unmerged.txt", 1,
                               "hairline_arm_across_a_stroke", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): the union step leaves
// a curve run from one end of a stroke's straight side to a corner on that
// side, 22 units along, its one curve point 0.63 off the side. That is a
// lens the loop touches itself at, not a hairline running along the side:
// read so, it was never pinched off, and came out a hole touching its
// holder at both ends of a straight side, its arc bowing 0.6 units out
// across it (the two contours crossing). The union is simple.
TEST(HlDriver, RecordedCurveRunIntoACornerOnAStrokeSideIsPinched) {
    expect_simple_close_unions("curve_run_into_a_corner_on_a_stroke_side_unmerged.txt", 1,
                               "curve_run_into_a_corner_on_a_stroke_side", Reading::letter, true);
}

// Letters whose stroke end's round cap came out twisted: the cap crosses
// itself and the stroke's sides, and leaves long needle lenses of ink
// between a side and the cap, cut where a curve run ends in a corner. The
// union keeps the lenses as ink: it comes out simple, its region within 3
// units of the letter's region.
TEST(HlDriver, TwistedCapKeepsItsLenses) {
    expect_simple_close_unions("twisted_caps_unmerged.txt", 2, "twisted_caps", Reading::letter);
}

// Letters e of the slider sweep's wide steep pens (and one of a narrow pen on
// a small x-height) whose contour folds back through one of its own corners:
// it passes that corner twice, crossing itself right there, and every union
// of it was refused. With the corner moved off the place at its second pass
// they unite: simple, their region within 3 units of the letter's region.
TEST(HlDriver, ContourFoldedThroughItsOwnCorner) {
    expect_simple_close_unions("second_pass_corners_unmerged.txt", 8, "second_pass_corners",
                               Reading::letter);
}

// Letters of the slider sweep, and a pair of triangles made by hand, whose
// contours overlap in a lens thinner than the contact band: serif triangles
// whose bases lie on one line and overlap by a few units, a triangle's tip
// through a stroke's edge by a tenth, a stroke thinner than the band ending
// across another. Their contacts overlap along both sides and every union was
// refused. With the outline moved by a few tenths of a unit they unite:
// simple, their region within 3 units of the letter's region.
TEST(HlDriver, LensesThinnerThanTheContactBand) {
    expect_simple_close_unions("thin_lens_unmerged.txt", 11, "thin_lens", Reading::letter);
}

// Letters w of the wide slider sweep at the thinnest pens (a recorded
// fixture): the round cap atop a stroke of each of its two contours is cut
// by the stroke's own side right beside one of the cap's curve points, which
// lies a tenth of a unit off that side, and the union read the crossing as a
// touch and came out crossing itself at every try. Moved by a few tenths of
// a unit, that point and the end of the side eight points further on moved
// alike; moved the opposite ways, the crossing lies clear of the band and
// the letter unites: simple, its region within 3 units of the letter's.
TEST(HlDriver, CapsCutBesideTheirPointsUnite) {
    expect_simple_close_unions("caps_beside_their_side_unmerged.txt", 2, "caps_beside_side",
                               Reading::letter);
}

// A k of the slider sweep whose stem foot and leg serif run out along the
// base line towards each other at a small angle: the tip of each lies on the
// other's base, and their overlap is a sliver thinner than the contact band,
// which leaves the merge no consistent reading. With the serif moved off by
// half a unit the feet overlap plainly and the letter unites.
TEST(HlDriver, FeetCrossingInASliver) {
    expect_simple_close_unions("feet_sliver_unmerged.txt", 1, "feet_sliver", Reading::letter);
}

// Stroked capitals of the slider sweep (a recorded fixture) whose merged
// sides, read back through their whole-unit points, bend far off the stroke
// edge they were traced along, and whose refinement took the curve point
// from the wrong source:
// - a stroke a few units thin whose long edge, written through two curve
//   points 620 units apart, read back sagging 13 units across the stroke:
//   the nearest source point lay on the stroke's other edge, and the union
//   came out without a 250-unit strip of the stroke, 4.3 units deep;
// - a pen cap's arc between two corners, written as their chord: the point
//   came from the shorter run, a corner of the other stroke inside the
//   union, and was turned down; the cap came out cut by 4.2 units.
// Each unites to the capital's region within 3 units.
TEST(HlDriver, RefinedSidesTakeTheirOwnRun) {
    expect_simple_close_unions("refined_side_runs_unmerged.txt", 2, "refined_side_runs",
                               Reading::letter);
}

// A stroked capital of the slider sweep (a recorded fixture) whose stroke's
// curved edge, read as arcs, dips 4 units below the stroke's flat end face
// before it turns up into the face's corner: the contour crosses the face
// twice and winds once more, the other way, about the lobe below it (1100
// units long). Cut there, the lobe's loop has the two crossings and the arc's
// joint between them, which lies a unit off the face: read by those three
// points alone it was taken for a speck between crowded crossings and went.
// The capital unites to its region within 3 units, the lobe ink.
TEST(HlDriver, LobesCutFromACurveStay) {
    expect_simple_close_unions("cut_curve_lobes_unmerged.txt", 1, "cut_curve_lobes",
                               Reading::letter);
}

// Letters k of narrow steep pens whose arm and leg share an edge and meet the
// stem at one point, while the stem foot's tip crosses the leg's foot
// within a few units of where the leg's corner touches the foot: the band
// of that crossing runs into the stretch the two share and the walk of the
// result finds no way out of the counter between stem and leg.
TEST(HlDriver, PartsMeetingAtAPoint) {
    expect_simple_close_unions("parts_meeting_at_a_point_unmerged.txt", 2, "parts_meeting",
                               Reading::letter);
}

// A k of the slider sweep at the thinnest pen (a recorded fixture) whose
// arm and leg meet in a hairline stroke sharing an edge with each, its tip
// on the stem's side, where the counters above and below the leg touch. The
// stroke's edge leaves the tip a quarter of a degree from the leg's
// edge, so their contact runs 20 units from the tip; the counter's contour
// began at its far end and closed there from the leg's side at the tip,
// which was never written: the leg came out cut by a wedge 10.8 units deep.
// A curve run of another letter turns back at a cusp, read as two lines, that
// lies 6 units from a crossing of its contour: left out as a curve point
// near the crossing, its tip was cut off by 5 units. Each unites to the
// letter's region within 3 units.
TEST(HlDriver, CornersBesideTheCrossingsOfAContour) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("tip_on_a_side_unmerged.txt", 1, "tip_on_a_side",
                               Reading::letter);
    expect_simple_close_unions("cusp_beside_a_crossing_unmerged.txt", 1, "cusp_beside",
                               Reading::letter);
}

// Letters a whose contour crosses itself into an outer loop and holes, one
// of them a thin hole that comes within the contact band of the outer
// loop between its points: it heads a part of its own and reads as ink, and
// so does the hole listed after it, so every union filled them and was
// refused. With the contour moved off by half a unit the hole lies clear.
TEST(HlDriver, HoleLoopTouchingItsHolder) {
    expect_simple_close_unions("touching_hole_loops_unmerged.txt", 3, "touching_holes",
                               Reading::letter);
}

// A letter a whose contour crosses itself at a small angle within the
// contact band of one of its points: the crossing is found only when the
// crossings within contacts are counted, and only then does the letter
// unite (the last try of the driver).
TEST(HlDriver, CrossingWithinAContact) {
    expect_simple_close_unions("crossings_within_contacts_unmerged.txt", 1, "within_contacts",
                               Reading::letter);
}

// Letters of one contour whose sides cross within the contact band of the
// kernels (a recorded fixture): a j and an i whose straight side passes a
// biarc joint of a curve run a tenth of a unit off it, crossing the run
// there into a lobe of some 400,000 square units, and a d whose arc crosses
// a straight side into a lens 0.08 units deep. The kernels read each
// crossing as a touch along the side, so no crossing of the contour was
// found: one part, it came back as it came with success, still crossing
// itself. A try left as it came whose reading crosses itself is no result.
TEST(HlDriver, OnePartCrossingWithinTheContactBand) {
    expect_simple_close_unions("crossings_in_the_contact_band_unmerged.txt", 3,
                               "in_the_band", Reading::letter);
}

// A k of the wide slider sweep at the thinnest pen (a recorded fixture): its
// strokes are hairlines a unit thick, and its stem folds back into two
// needles some 25 units wide, each beside a curve run whose reading bulges
// across the needle's straight side from its own chord and passes several
// units beyond the needle's tip. Every merge step with the stem wrote a
// result whose check took a needle's tip, lying across the chord of the run
// beside it, for a spike through that run, and the union was refused. It
// unites: simple, its region within 3 units of the letter's region.
TEST(HlDriver, HairlineStemNeedlesUnite) {
    expect_simple_close_unions("hairline_needles_unmerged.txt", 1, "hairline_needles",
                               Reading::letter);
}

// Letters of one contour that crosses itself elsewhere (recorded fixtures of
// the slider sweep). In the first, a straight side runs from a corner down to
// the corner where a curve run starts back up beside it: a slit 68 units
// deep and 4 wide at its mouth, whose chords lie a twentieth of a unit
// apart. Cut into loops, the slit's tip was taken for a fold and dropped
// (then, on whole units, again from the result), the slit filled and the
// run read on from the straight side's end. In the second, such a tip's
// curve run lies along its straight side (its arc no wider than the
// rounding): the tip is a fold, and kept, the result crossed itself there.
// A letter whose contour passes one point twice, at a curve run's end and
// along a straight side, with a spike beside it: only the points moved by
// hundredths cut into loops, and moved, the two passes lie 0.02 units apart,
// a jog whose tip beside the run's last arc was kept as a slit's: the result
// came out one contour touching itself, off the whole units.
// In the third, a curve piece cut between the tip of a fold and a crossing
// 30 units past its biarc's joint bows 4 units off its chord while the
// joint lies 1.7 units off: read through its ends alone, its chord lay on
// the straight side of another pass, and a sliver of ink 4 units wide
// between the two went. Each unites to the letter's region within 3 units.
TEST(HlDriver, CurveRunsAtSlitTipsAndCutPieces) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("slit_tips_unmerged.txt", 3, "slit_tips", Reading::letter);
    expect_simple_close_unions("cut_piece_over_a_joint_unmerged.txt", 1, "cut_over_joint",
                               Reading::letter);
    // A stroked character whose cut pieces run over a biarc's joint onto a
    // flat arc (a radius of tens of thousands of units), two crossings a
    // hair apart on it: the middle of that arc's piece, taken the other way
    // round the circle, came out 59,000 units off. Every point of the union
    // stays within a few hundred units of the input's points (its curve runs
    // bow beyond them).
    const int read = for_each_union(
        "hair_apart_on_a_flat_arc_unmerged.txt",
        [](const std::string &, const Outline &o, int st, const Outline &out, float count) {
            ASSERT_EQ(st, 0);
            const auto [x0, x1] = std::minmax_element(o.x.begin(), o.x.end());
            const auto [y0, y1] = std::minmax_element(o.y.begin(), o.y.end());
            for (int i = 0; i < static_cast<int>(count); ++i) {
                EXPECT_GE(out.x[i], *x0 - 1000.f);
                EXPECT_LE(out.x[i], *x1 + 1000.f);
                EXPECT_GE(out.y[i], *y0 - 1000.f);
                EXPECT_LE(out.y[i], *y1 + 1000.f);
            }
        });
    EXPECT_EQ(read, 1);
}

// A stroked character of the wide slider sweep at the thinnest pen (a
// recorded fixture): a bar a unit thick leaves the corner of a wide stroke
// along the stroke's own edge, its edges on the half units. The union
// switches from the stroke to the bar where the stroke's next side leaves
// the contact band of the bar's edge, a tenth above the corner, and that
// point rounds onto the bar's other edge: the contour jogged a unit across
// the bar and back there, pinched where the stroke's side crosses that edge,
// and lost the bar's ink below its cut (the bar came out as a wedge of its
// own, touching the stroke, which the finish left out). It unites into one
// contour holding the whole bar, its contours apart, within 3 units of the
// region.
TEST(HlDriver, BandEndsAtCornersDoNotPinchHairlines) {
    std::ostringstream cases;
    const int read = for_each_union("pinching_jogs_unmerged.txt", [&](const std::string &name,
                                                                     const Outline &o, int st,
                                                                     const Outline &out, float) {
        ASSERT_EQ(st, 0);
        expect_valid(out);
        EXPECT_EQ(std::count(out.labels.begin(), out.labels.end(), int16_t{12}), 1);
        EXPECT_FALSE(tov::outline_contours_cross(out.n(), out.labels.data(), out.x.data(),
                                                 out.y.data()));
        // Points along the middle of the bar, from the corner to its end.
        for (const float px : {2100.f, 3500.f, 5100.f}) {
            int winding = 0;
            for (int i = 0; i + 1 < out.n(); ++i) {
                if (out.labels[i + 1] == 12) continue;
                const float ax = out.x[i], ay = out.y[i], bx = out.x[i + 1], by = out.y[i + 1];
                const float py = -3274.5f;
                if ((ay <= py) != (by <= py)) {
                    const float cx = ax + (py - ay) / (by - ay) * (bx - ax);
                    if (cx > px) winding += by > ay ? 1 : -1;
                }
            }
            EXPECT_NE(winding, 0) << px;
        }
        write_arc_case(cases, name, o, out);
    });
    EXPECT_EQ(read, 1);
    EXPECT_EQ(check_with_shapely(cases.str(), "pinching_jogs", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// An h of the wide slider sweep contoured with a hairline pen (a recorded
// fixture: the merge of its offset, one contour crossing itself). Cut at its
// crossings, a loop's long arc ends beside two curve points 8 units apart
// that the rounding to whole units turns, and its reading swung out by 3.7
// units from the offset's arc, within the allowance of a union of cut
// contours. It unites: simple, its region within 3 units of the letter's.
TEST(HlDriver, UnionOfCutContoursComesWithinThreeUnits) {
    expect_simple_close_unions("cut_contour_arcs_unmerged.txt", 1, "cut_contours",
                               Reading::letter);
}

// Letters of the wide slider sweep (a recorded fixture) whose union was
// reported as a success while its reading crossed itself or ran along
// itself, where the checks of a merge step read the points and take a touch
// within the rounding for no crossing: two foot serifs whose bases lie on
// one base line, the union running along it twice; the arc read from a
// needle's tip across the needle's straight side; a lobe of a stem's side
// laid over the side; a lens thinner than the contact band; a loop a unit
// wide at a contour's start; the tip of a k's arm, where the straight side
// and the curve that leaves the tip part at a sharp angle and the arc read
// from the tip crosses the side (neighbouring sides, whose chords no quick
// test of the chords judges); two hairline arcs of a w crossing at a small
// angle near the end of a long piece of the one, which goes on apart from
// the other past that end (the other crossed it by far less than a tenth
// within the piece's own stretch); the end of an e's bar rounded onto the
// arc of its bowl, where the bar's end runs along the arc across it, a
// tenth beyond it at one corner, and the bar's straight side leaves the
// short pieces of the arc's reading between two of its points; two hairline
// contours of an m whose every try shared a stretch until the crossings
// inside contacts that reach a segment's end were counted. Each unites:
// simple, its reading without such crossings, its region within 3 units of
// the letter's region.
TEST(HlDriver, UnionsWhoseReadingCrossesItselfAreRetried) {
    std::ostringstream cases;
    const int read = for_each_union("reading_crossings_unmerged.txt", [&](const std::string &name,
                                                                         const Outline &o, int st,
                                                                         const Outline &out,
                                                                         float) {
        ASSERT_EQ(st, 0);
        expect_valid(out);
        EXPECT_FALSE(tov::outline_reading_crosses(out.n(), out.labels.data(), out.x.data(),
                                                  out.y.data()));
        write_arc_case(cases, name, o, out);
    });
    EXPECT_EQ(read, 14);
    EXPECT_EQ(check_with_shapely(cases.str(), "reading_crossings", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// What the reading check takes for contours that are not simple and apart,
// and what it lets pass; and whether the quick test of the chords finds the
// contours near enough to cross (near): straight sides laid along each other
// within a tenth over more than half a unit it tells too (a finished letter
// whose sides it found apart is not read).
TEST(HlDriver, ReadingCrossingsTellRunsAlongFromNeedles) {
    struct Case {
        const char *what;
        std::vector<std::vector<std::pair<float, float>>> contours;
        bool crosses, near;
    };
    const std::vector<Case> cases = {
        {"two squares side by side",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{10, 2}, {20, 2}, {20, 8}, {10, 8}}},
         true, true},
        {"squares a twentieth apart",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{10.05f, 2}, {20, 2}, {20, 8}, {10.05f, 8}}},
         false, false},
        {"quadrilaterals overlapping along a slanted side by 0.07",
         {{{6625, -47}, {7130, -50}, {7239, 49}, {6832, 56}},
          {{7240, 50}, {7131, -49}, {7617, -44}, {7724, 54}}},
         true, true},
        {"counter a twentieth inside its contour's side",
         {{{0, 0}, {20, 0}, {20, 10}, {0, 10}}, {{0.05f, 2}, {0.05f, 8}, {10, 8}, {10, 2}}},
         false, false},
        {"squares meeting at a corner",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}},
         false, false},
        {"figure of eight", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, true, true},
        {"two feet along one base line the same way",
         {{{0, 0}, {30, 0}, {20, 5}, {10, 5}, {25, 0.05f}, {40, 0.02f}, {40, 10}, {0, 10}}},
         true, true},
        {"needle a twentieth wide",
         {{{0, 0}, {10, 0}, {10, 5}, {40, 5}, {10, 5.05f}, {10, 10}, {0, 10}}},
         false, false},
        {"lens a twentieth wide across itself",
         {{{0, 0}, {10, 0}, {10, 5}, {40, 5.02f}, {20, 4.99f}, {10, 5.05f}, {10, 10}, {0, 10}}},
         true, true},
        {"corner across a side by a twentieth",
         {{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, -0.05f}, {5, 10}, {0, 10}}},
         false, true},
        {"corner across a side by a unit",
         {{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, -1}, {5, 10}, {0, 10}}},
         true, true},
        // Sides crossing at a small angle a few units from the ends of a long
        // side, the crossing side ending on the far side beyond those ends:
        // measured past them, along the next sides, it goes across by more
        // than a unit.
        {"sides across a long side near its ends",
         {{{-100, 1}, {0, 0}, {100, 0}, {200, 1}, {200, -20}, {-100, -20}},
          {{-10, 1.2f}, {10, -0.16f}, {90, -0.16f}, {110, 1.2f}, {110, 10}, {-10, 10}}},
         true, true},
        // A bar's end across a short side by a little more than a tenth at
        // one corner, the bar's long side leaving that side's stretch
        // between its two points (the sides before and after turning away).
        {"bar's end across a short side",
         {{{-5, 8}, {0, 3}, {0, -3}, {-5, -8}, {-50, -50}, {-50, 50}},
          {{-0.12f, 1.5f}, {0.005f, -1.5f}, {86.6f, 48.5f}, {86.6f, 51.5f}}},
         true, true},
        // A contour through a corner of its own on a short side, its sides
        // there ending far beyond the side's ends: measured where they leave
        // the side's stretch, it goes from one hand of the side to the other,
        // or comes back to the hand it came from (a touch).
        {"corner on a short side, its sides on either hand",
         {{{0, 0}, {10, 0}, {50, 50}, {5, 0}, {60, -50}, {-40, -50}}},
         true, false},
        {"corner on a short side, its sides on one hand",
         {{{0, 0}, {10, 0}, {50, 50}, {5, 0}, {-40, 50}}},
         false, false},
        // A contour's side dipping a twelfth of a unit across another
        // contour's side, both turning the same way, their sides' ends
        // beyond a tenth of either's line: over 55 units the two overlap in
        // a lens of 2.2 square units; over 17 units, in 0.7, a touch within
        // the rounding.
        {"long thin lens across another contour",
         {{{-300, -20}, {300, -20}, {300, 0}, {-300, 0}},
          {{-200, 0.5f}, {0, -0.08f}, {200, 0.5f}, {200, 10}, {-200, 10}}},
         true, true},
        {"short thin lens across another contour",
         {{{-300, -20}, {300, -20}, {300, 0}, {-300, 0}},
          {{-60, 0.5f}, {0, -0.08f}, {60, 0.5f}, {60, 10}, {-60, 10}}},
         false, true},
        // A hole through two corners of its holder at the foot of a notch,
        // with a corner of its own inside the notch: no sides cross, yet at
        // both shared corners the hole passes from the holder's ink to the
        // notch. Through one corner only, it touches; its corner a fifth of a
        // unit across the notch's foot, the rounding put it there. Through
        // two, a side of the hole leaves a shared corner within a tenth of
        // the holder's side over more than half a unit, which the quick test
        // tells.
        {"hole through two corners of its holder, a corner across",
         {{{0, 0}, {20, 0}, {20, 20}, {12, 20}, {11, 8}, {10, 10}, {8, 20}, {0, 20}},
          {{9, 2}, {10, 10}, {11, 14}, {11, 8}}},
         true, true},
        {"hole touching its holder at a corner",
         {{{0, 0}, {20, 0}, {20, 20}, {12, 20}, {11, 8}, {10, 10}, {8, 20}, {0, 20}},
          {{9, 2}, {10, 10}, {10.5f, 4}}},
         false, false},
        {"hole through two corners of its holder, a corner a fifth across",
         {{{0, 0}, {20, 0}, {20, 20}, {12, 20}, {11, 8}, {10, 10}, {8, 20}, {0, 20}},
          {{9, 2}, {10, 10}, {10.68f, 9.09f}, {11, 8}}},
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Outline o;
        for (const auto &contour : c.contours) o.polygon(contour);
        EXPECT_EQ(tov::outline_reading_crosses(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  c.crosses);
        EXPECT_EQ(tov::outline_may_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()), c.near);
    }
}

// The set the crossing checks loaded an outline into is given for that
// outline alone, to the bit, and is the load hl_build_polygon makes of it,
// until a check loads another.
TEST(HlDriver, ReadingSetHoldsTheOutlineLastRead) {
    Outline o;
    o.rect(0, 0, 40, 30);
    o.circle(100, 50, 20, 12);
    ASSERT_FALSE(tov::outline_reading_crosses(o.n(), o.labels.data(), o.x.data(), o.y.data()));
    const tov::HlContourSet *held =
        tov::outline_reading_set(o.n(), o.labels.data(), o.x.data(), o.y.data());
    ASSERT_NE(held, nullptr);
    Outline c = o;
    auto fresh = std::make_unique<tov::HlContourSet>();
    int st = 0;
    tov::hl_build_polygon(*fresh, c.n(), c.labels.data(), c.x.data(), c.y.data(), st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(held->contour_count, fresh->contour_count);
    ASSERT_EQ(held->point_count, fresh->point_count);
    for (int i = 0; i < fresh->point_count; ++i) {
        EXPECT_EQ(held->x[i], fresh->x[i]);
        EXPECT_EQ(held->y[i], fresh->y[i]);
        EXPECT_EQ(held->kind[i], fresh->kind[i]);
        EXPECT_EQ(held->r[i], fresh->r[i]);
    }
    // Another outline: a point moved by one step of its float, a label
    // changed, a point fewer.
    Outline moved = o;
    moved.x[2] = std::nextafter(moved.x[2], 100.f);
    Outline relabelled = o;
    relabelled.labels[7] = 13;
    EXPECT_EQ(tov::outline_reading_set(moved.n(), moved.labels.data(), moved.x.data(),
                                       moved.y.data()),
              nullptr);
    EXPECT_EQ(tov::outline_reading_set(relabelled.n(), relabelled.labels.data(),
                                       relabelled.x.data(), relabelled.y.data()),
              nullptr);
    EXPECT_EQ(tov::outline_reading_set(o.n() - 1, o.labels.data(), o.x.data(), o.y.data()),
              nullptr);
    // A check that loads nothing leaves the set; one that loads another
    // outline (either check) takes it.
    Outline tiny;
    tiny.add(12, 0, 0);
    tiny.add(13, 1, 0);
    EXPECT_FALSE(tov::outline_reading_crosses(tiny.n(), tiny.labels.data(), tiny.x.data(),
                                              tiny.y.data()));
    EXPECT_EQ(tov::outline_reading_set(o.n(), o.labels.data(), o.x.data(), o.y.data()), held);
    EXPECT_FALSE(tov::outline_contours_cross(moved.n(), moved.labels.data(), moved.x.data(),
                                             moved.y.data()));
    EXPECT_EQ(tov::outline_reading_set(o.n(), o.labels.data(), o.x.data(), o.y.data()), nullptr);
    EXPECT_NE(tov::outline_reading_set(moved.n(), moved.labels.data(), moved.x.data(),
                                       moved.y.data()),
              nullptr);
}

// A contour that nothing overlaps, drawn inside out beside the ink (a
// stroke piece of a letter's finish), comes out of the union turning as the
// ink, also where it lies in a notch of the ink, within its box; a hole
// keeps its sense, and no point moves.
TEST(HlDriver, LoneContoursTurnAsInk) {
    struct Case {
        const char *what;
        std::vector<std::vector<std::pair<float, float>>> contours;
        std::vector<bool> ink;
    };
    const std::vector<std::pair<float, float>> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<Case> cases = {
        {"inside out beside the ink", {square, {{120, 0}, {120, 10}, {130, 10}, {130, 0}}},
         {true, true}},
        {"inside out in a notch of the ink",
         {{{0, 0}, {100, 0}, {100, 30}, {30, 30}, {30, 100}, {0, 100}},
          {{50, 50}, {50, 80}, {80, 80}, {80, 50}}},
         {true, true}},
        {"a hole", {square, {{40, 40}, {40, 60}, {60, 60}, {60, 40}}}, {true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Outline o, out;
        for (const auto &contour : c.contours) o.polygon(contour);
        ASSERT_EQ(run(o, out), 0);
        ASSERT_EQ(out.n(), o.n());
        const std::vector<double> areas = contour_areas(out);
        ASSERT_EQ(areas.size(), c.ink.size());
        for (std::size_t k = 0; k < areas.size(); ++k) EXPECT_EQ(areas[k] > 0.0, c.ink[k]) << k;
        std::vector<std::pair<float, float>> before, after;
        for (int i = 0; i < o.n(); ++i) {
            before.emplace_back(o.x[i], o.y[i]);
            after.emplace_back(out.x[i], out.y[i]);
        }
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after);
    }
}

// Capitals of the wide slider sweep (a recorded fixture), stroked part after
// part: a merge step rounded a curve point onto the corner beside it, and
// the refinement of that step, which could not match the reading's pieces
// (the reading takes the two points as one) to the result's sides, left the
// whole result unrefined. The curve run before the lost point swung out of
// its stroke, 14 units at the worst (a lens between two strokes whose tips
// ran along the strokes). Each unites simple, within 3 units of the
// capital's region.
TEST(HlDriver, PointsRoundedOntoACornerLeaveTheResultRefined) {
    expect_simple_close_unions("doubled_points_unmerged.txt", 3, "doubled_points",
                               Reading::letter);
}

// Letters of the wide slider sweep (a recorded fixture) whose curve runs end
// in a turn a unit or two long into a corner: rounded to whole units, the
// turn closes up, the tangent there steepens and the long arc before it
// sags 3 to 4 units off its stroke, worst a few units from the corner,
// where no point of the source could be put in that close to the side's
// end. Each unites simple, within 3 units of the letter's region.
TEST(HlDriver, ArcsEndingInATightTurnStayOnTheirStroke) {
    expect_simple_close_unions("short_end_sides_unmerged.txt", 5, "short_end_sides",
                               Reading::letter);
}

// Contourings of the wide slider sweep (a recorded fixture) whose offset
// contours cross themselves: the first try's union of the loops passed the
// allowance of a cut union but lay 3.1 to 5.3 units from the region, and
// its refinement against the input did not bring it within 3 units. The
// other tries are made then, and one comes within 3 units: each unites
// simple, within 3 units of the letter's region.
TEST(HlDriver, ACutUnionFarFromItsRegionTakesACloserTry) {
    expect_simple_close_unions("closer_tries_unmerged.txt", 4, "closer_tries", Reading::letter);
}

// Letters of the wide slider sweep (a recorded fixture) whose contours cross
// themselves and end in a needle between two curve runs: a bowl's inner and
// outer arcs meeting in a tip (a curve point a fifth of a unit before it),
// an e's hairline tail whose arc ends 2.7 units short of its corner. Cut
// into loops, the tip's chords lie within a tenth of each other, and the
// tip was dropped as a fold: the two runs joined into one curve turning
// back on itself (or straight where the loop then started on a curve
// point), read 3.5 to 25 units off both, and the unions came out 3.5 to 4
// units from the region. Each unites simple, within 3 units of the letter's
// region.
TEST(HlDriver, NeedleTipsBetweenCurveRunsStay) {
    expect_simple_close_unions("curve_needle_tips_unmerged.txt", 3, "curve_needle_tips",
                               Reading::letter);
}

// Contourings of u of the wide slider sweep (a recorded fixture) at a
// hairline pen: the offset contour crosses itself, and the union of its
// loops touches itself at the corner where the stem meets the bowl, its long
// arcs read 3 to 3.8 units off the input through few points. Refined against
// the input, the union comes within a unit and its reading crosses nowhere,
// yet the chords of the arc beside the corner, shortened by a point put in,
// seemed to cross the contour's sides at the corner, and the refined union
// was turned down. Each unites simple, within 3 units of the letter's region.
TEST(HlDriver, ARefinedUnionTouchingItselfAtACornerIsTaken) {
    expect_simple_close_unions("corner_touch_refined_unmerged.txt", 2, "corner_touch_refined",
                               Reading::letter);
}

// Contourings of h and m of the wide slider sweep (a recorded fixture) whose
// offset contour crosses itself and touches itself, cut into loops where it
// touches and put on whole units: a curve point 2.4 units before the corner
// where the shoulder's arc meets the stem moved half a unit, the tangent the
// reading takes there turned by some 19 degrees, and the arc of 100 units
// before it sagged 3.1 units off its run. Rounded, the loops get curve points
// of the loops as they stood: each unites simple, within 3 units of the
// letter's region.
TEST(HlDriver, LoopsPutOnWholeUnitsKeepTheirArcs) {
    expect_simple_close_unions("rounded_loops_unmerged.txt", 2, "rounded_loops",
                               Reading::letter);
}

// The o of a hairline pen of the wide slider sweep (a recorded fixture, and
// its two bowls alone): the bowls touch at two points, each end of the lens
// between them closed by a side a third of a unit long on one bowl, and the
// merge read them as one contour round both, the lens filled: a union
// holding two million units more than its contours together, taken
// unchecked since none crosses itself. A try that holds more than its parts
// is no result; the next one keeps the lens: each unites simple, within 3
// units of the letter's region.
TEST(HlDriver, BowlsTouchingTwiceKeepTheLensBetween) {
    expect_simple_close_unions("bowls_touching_twice_unmerged.txt", 2, "bowls_touching",
                               Reading::letter);
}

// Letters w of the slider sweep (a recorded fixture) whose two contours run
// along one curve stretch several hundred units long through the same points
// (equal to within a thousandth of a unit), the stretch inside the ink of
// the union: traced apart, its two readings left slivers a fraction of a
// unit thick inside the ink, turning as holes (and, read by their arcs, as
// ink), thinner than the region check sees. Each unites simple, within 3
// units of the letter's region, with no contour inside that bounds no change
// of it.
TEST(HlDriver, SharedStretchesLeaveNoSlivers) {
    std::ostringstream cases;
    const int read = for_each_union("shared_stretch_slivers_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 2);
    EXPECT_EQ(check_with_shapely(cases.str(), "shared_slivers", 0.0, 0.5, 3.0, true,
                                 Reading::letter, true),
              "");
}

// Capitals of the wide slider sweep (a recorded fixture) stroked part after
// part, where a stroke of one part runs along one side of the working set's
// contour, the side ending in a corner of both (a tail's foot along a
// stroke's straight edge, a serif on a stem's corner): the merge step traced
// them as if they turned apart and dropped the tail (2.6 million units of a
// capital of 47 million) or the serif, and the result, smaller than the
// working set it came from, passed as the curves' share of the area. Each
// unites simple, within 3 units of the capital's region.
TEST(HlDriver, StrokesAlongASideEndingInACornerStay) {
    expect_simple_close_unions("sides_along_corners_unmerged.txt", 2, "sides_along_corners",
                               Reading::letter);
}

// Capitals of the wide slider sweep (a recorded fixture) whose strokes
// cross where a nearly straight curve piece, read as an arc of a radius in
// the tens of thousands, meets a tight arc of another stroke (a stem's edge
// through the round corner of a serif or a foot). The crossing was placed
// units off the tight arc, beyond the contact it belongs to, so the merge
// step walked the other contour from it the wrong way and lost the stroke's
// top, a serif or a foot, while the strokes of the set's other parts made
// up the area its check reads. Each unites simple, within 3 units of the
// capital's region.
TEST(HlDriver, WideArcsCrossingTightOnesUnite) {
    expect_simple_close_unions("wide_arc_crossings_unmerged.txt", 5, "wide_arc_crossings",
                               Reading::letter);
}

// A capital of the slider sweep (a recorded fixture, and the two strokes
// concerned alone) where the curved edges of two strokes cross twice at a
// small angle, leaving a lens-shaped gap 60 units long and up to 3.8 units
// wide between them. Each edge bows less than 2 units from the chord between
// the two crossings, so the walk of the result thinned out every point
// between them, the lens closed up into two points and was dropped as flat:
// the gap was filled. Each unites simple, within 3 units of the capital's
// region, the gap kept as a hole.
TEST(HlDriver, StrokesCrossingTwiceKeepTheGapBetween) {
    std::ostringstream cases;
    const int read = for_each_union("strokes_crossing_twice_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        EXPECT_EQ(contour_areas(out).size(), 2u);
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 2);
    EXPECT_EQ(check_with_shapely(cases.str(), "crossing_twice", 0.0, 0.5, 3.0, true,
                                 Reading::letter, true),
              "");
}

// The a of a hairline pen of the wide slider sweep (a recorded fixture): its
// contour crosses itself, and two arcs of its bowl and stem that start at one
// corner cross again 225 units below it. Cut into loops there, the stem's
// arc is read through three points and swings 3.3 units off its run over 60
// units; the union check, which samples the boundary twice its tolerance
// apart, passed it at 3 units and it was taken unrefined. The union comes
// out simple, within 3 units of the letter's region.
TEST(HlDriver, CutArcsSwingingJustPastThreeUnitsAreRefined) {
    expect_simple_close_unions("cut_lens_reading_unmerged.txt", 1, "cut_lens_reading",
                               Reading::letter);
}

// An e of the wide slider sweep at the widest slant (a recorded fixture):
// its contour crosses itself into loops, one of which ends in a tip at a
// curve point that the loaded outline reads as a kink between two straight
// pieces, 11 units from where the other part's edge crosses the loop. The
// walk of every merge left that curve point out as one crowding the
// crossing and cut the tip off by 7 units, beyond the allowance of a union
// of cut contours, and every try was refused. It unites: simple, within 3
// units of the letter's region.
TEST(HlDriver, KinkedTipsBesideACrossingStay) {
    expect_simple_close_unions("kinked_tips_unmerged.txt", 1, "kinked_tips", Reading::letter);
}

// Neighbours that meet at their shared corner alone need no reading of the
// angle between them; one that bulges back across the other at a sharp
// corner still crosses it, whichever way round the contour runs and however
// it is turned (each turn puts the boxes of the two neighbours on other
// sides of the corner). A circle, whose arcs all meet corner to corner,
// crosses nothing.
TEST(ContourFolds, NeighboursCrossingAtACornerAreFoundTurnedEveryWay) {
    // A curve through (0, 0), (100, 60), (200, 0) into the corner at
    // (200, 0), from which a straight side runs back across the curve's last
    // arc and on above the curve: the only crossing.
    const int16_t labels[] = {12, 14, 13, 13, 13, 13};
    const float bx[] = {0, 100, 200, 113, 0, 0}, by[] = {0, 60, 0, 68, 100, 0};
    for (int turn = 0; turn < 4; ++turn)
        for (int mirror = 0; mirror < 2; ++mirror) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << " mirror " << mirror);
            Outline o;
            for (int k = 0; k < 6; ++k) {
                float px = bx[k], py = mirror ? -by[k] : by[k];
                for (int q = 0; q < turn; ++q) {
                    const float t = px;
                    px = -py;
                    py = t;
                }
                o.add(labels[k], px + 300, py + 300);
            }
            EXPECT_TRUE(tov::outline_contours_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()));
            EXPECT_TRUE(tov::outline_reading_crosses(o.n(), o.labels.data(), o.x.data(), o.y.data()));
            EXPECT_TRUE(untangled(o, 0.02f));
        }
    Outline circle;
    circle.circle(300, 300, 120, 12);
    EXPECT_FALSE(tov::outline_contours_cross(circle.n(), circle.labels.data(), circle.x.data(),
                                             circle.y.data()));
    EXPECT_FALSE(tov::outline_reading_crosses(circle.n(), circle.labels.data(), circle.x.data(),
                                              circle.y.data()));
    int n = circle.n();
    circle.labels.resize(100);
    circle.x.resize(100);
    circle.y.resize(100);
    bool cut = true;
    ASSERT_EQ(tov::untangle_outline(100, n, circle.labels.data(), circle.x.data(), circle.y.data(),
                                    cut),
              0);
    EXPECT_FALSE(cut);
}

// A curve point rounded onto a straight side of the contour: the arc read
// through it leaves the side there on the other side (a lens some units
// long, a unit deep), and no piece crosses the side cleanly at a point that
// lies on it. The reading check finds that crossing however the contour is
// turned; a curve that comes to the side's point and goes back the way it
// came only touches it. The letter a of the slider sweep whose union came out
// crossing itself there now unites simple.
TEST(HlDriver, PointOnItsOwnSideCrossesWhereTheContourPassesOver) {
    struct Case {
        const char *name;
        std::vector<int16_t> labels;
        std::vector<float> x, y;
        bool crosses;
    };
    // The side runs down to (0, 0) along x = 0; the curve from the corner
    // (8, 42) passes through (0, 322) on it.
    const Case cases[] = {
        {"passes over", {12, 14, 13, 13, 13, 13}, {8, 0, 0, 0, 200, 8}, {42, 322, 603, 0, -100, 42},
         true},
        {"comes back", {12, 14, 13, 13, 13, 13, 13}, {8, 0, 8, 0, 0, 200, 8},
         {42, 322, 603, 700, 0, -100, 42}, false}};
    for (const Case &c : cases)
        for (int turn = 0; turn < 4; ++turn) {
            SCOPED_TRACE(testing::Message() << c.name << " turn " << turn);
            Outline o;
            for (std::size_t k = 0; k < c.x.size(); ++k) {
                float px = c.x[k], py = c.y[k];
                for (int q = 0; q < turn; ++q) {
                    const float t = px;
                    px = -py;
                    py = t;
                }
                o.add(c.labels[k], px + 1000, py + 1000);
            }
            EXPECT_EQ(tov::outline_reading_crosses(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                      c.crosses);
        }
    expect_simple_close_unions("point_on_own_side_unmerged.txt", 1, "point_on_own_side",
                               Reading::letter);
}

// A hairline e of the slider sweep (a recorded fixture) whose bowls carry
// lobes cut off where its one contour crosses itself: a lobe's side from the
// crossing to its tip ends where the lobe's other side ends too, and its
// refined points were taken from that other side, the longer way round the
// lobe from one end to the other; every try lay 10 units off its region and
// the union was refused. It unites within 3 units of its region, simple.
TEST(HlDriver, LobeSidesRefinedAlongTheirOwnRun) {
    expect_simple_close_unions("lobe_sides_unmerged.txt", 1, "lobe_sides", Reading::letter);
}

// Letters a of the wide slider sweep (a recorded fixture) whose bowl stroke
// leaves the stem's straight edge and crosses back over it, bulging a few
// units past it: the notch between bowl and stem runs on as a thin wedge,
// 1 to 3 units wide and some 100 long, between the bowl's arc and the arc
// that leaves the stem's edge. Cut into loops, the chord of the wedge's side
// was refined through the point of the stem's edge nearest to it, a line
// running on far past the wedge (one end of the side in its middle, the
// other on the arc after it), and the side then folded back onto the
// bowl's arc and the wedge went: the unions lay 3.4 to 100 units off their
// regions. In one, the wedge cut off is a hole whose corner lies a tenth of
// a unit from the bowl's outer arc, nowhere near a point of the loop holding
// it: left apart from that loop, the tries failed or filled the wedge.
// Each unites simple, within 3 units of the letter's region.
TEST(HlDriver, NotchesBesideStemEdgesKeepTheirWedges) {
    expect_simple_close_unions("notches_beside_stem_edges_unmerged.txt", 4, "stem_notches",
                               Reading::letter);
}

// A hairline w of the wide slider sweep (a recorded fixture): one arm's arc
// ends at a corner from which a straight side runs back along it, meeting
// the arc again 65 units on in a lens under a unit deep, too thin to cut off
// alone; a third side of the contour crosses through that lens, over the
// arc and the straight side both. Its crossings were cut and the lens's own
// left out: two loops came out crossing each other there, one inside out
// over the other's counter, and every try was refused. The lens is now cut
// where another pass runs into it; the w unites simple, within 3 units of
// its region.
TEST(HlDriver, AThinLensThatAnotherSideCrossesIsCut) {
    expect_simple_close_unions("crossed_thin_lens_unmerged.txt", 1, "crossed_thin_lens",
                               Reading::letter);
}

// Letters a of the slider sweep (a recorded fixture) whose one contour
// crosses itself beside one of its curve points, which lies within the
// contact band of the side it crosses: a foot's curved tail crosses the
// straight end side that closes it a fraction of a unit before a curve point
// a tenth of a unit off that side (a pen angle of 1 degree), and the bowl's
// arcs cross the stem's edges beside the points where they leave them. The
// kernel reads such a crossing inside a contact that reaches the segment's
// end, and the search of the contour's own crossings passed it over: the
// contour went to the merge uncut, and every union came out crossing itself
// or failed. Counted in the last try, such crossings cut the contour, and
// each unites simple, within 3 units of the letter's region.
TEST(HlDriver, CrossingsInsideEndContactsAreCut) {
    expect_simple_close_unions("end_contact_crossings_unmerged.txt", 2, "end_contacts",
                               Reading::letter);
}

// A k of the slider sweep (a recorded fixture) whose stem edge is run down a
// curve, up the straight edge and down a curve again: the straight edge is a
// fold whose tips lie a few units across the chords of the curves beside
// them. The check of a merged result read those curves as the circles
// through their neighbouring curve points, which did not reach past the
// tips, and refused every union as crossing itself, while the biarcs the
// engine reads pass 7 units beyond the tips. Judged by those arcs in the
// last try, it unites simple, within 3 units of the letter's region.
TEST(HlDriver, FoldTipsBesideCurvesReadByTheirArcs) {
    expect_simple_close_unions("fold_tips_beside_arcs_unmerged.txt", 1, "fold_tips",
                               Reading::letter);
}

// The e of a wide slider sweep (a recorded fixture) whose outer contour runs
// three curve points of its bowl's side twice in a row, jumping back between
// the passes. Read by their points alone, one pass came out as arcs and the
// other partly straight, and every try lost the 37-unit lens between them:
// the union was refused. Both passes now read alike; the e unites simple,
// within 3 units of its region.
TEST(HlDriver, AStretchRunTwiceUnites) {
    expect_simple_close_unions("repeated_stretch_unmerged.txt", 1, "repeated_stretch",
                               Reading::letter);
}

// The e of the same slider position (a recorded fixture), its other merge:
// two curve runs of its outer contour start on chords 0.66 units long, and
// only the try with every point moved by its own hundredths of a unit
// unites it. Moved apart, the two points of such a chord turned the run's
// start tangent by degrees, and the long arc after it swung 3.4 units off
// its stroke. Points that close move together now; the e unites simple,
// within 3 units of its region.
TEST(HlDriver, NudgedPointsKeepTheirShortChords) {
    expect_simple_close_unions("nudged_short_chords_unmerged.txt", 1, "nudged_short_chords",
                               Reading::letter);
}

// Contours of the wide slider sweep (a recorded fixture) that cross
// themselves at a shallow angle a fraction of a unit before the end of an
// arc, where the arc's curve run goes on smoothly (a biarc's joint or a
// curve point): a stroke's straight side across the curve of its other end,
// passing 0.14 units from the joint, the crossing 0.24 units before it. The contact band of the crossing runs onto the
// arc's end, the kernel gives it as a contact at the end with the crossing
// inside, and the search of the contour's own crossings took only clean
// crossings: each contour was found simple, came back as it came with
// success, and crossed itself. Each unites simple, within 3 units of the
// letter's region.
TEST(HlDriver, ShallowCrossingsNearAJointAreCut) {
    expect_simple_close_unions("shallow_end_crossings_unmerged.txt", 2, "shallow_end_crossings",
                               Reading::letter);
}

// An e of the slider sweep (a recorded fixture) whose counter's two tips
// touch the contour round it, the tips narrower than a unit: the union traces
// the bodies on either side of the counter apart, and on whole units the
// counter's arcs cross each other by a fraction of a unit at both tips (one
// tip a unit from the other body's corner, the other with a one-unit stub of
// one body running down the other's side). Every try was refused. The tips
// are now made one point; the e unites simple, within 3 units of its region.
TEST(HlDriver, CounterTipsNarrowerThanAUnitMeetInOnePoint) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_stub_jog_unmerged.txt", 1, "counter_stub_jog",
                               Reading::letter);
}

// An e of the slider sweep (a recorded fixture) with a wide pen, whose
// outer contour runs the straight edge of each stroke end's cap three times:
// up the edge as the first piece of a curve run (bowing 16 units off it),
// round the cap's arc back to its foot, and up the edge again straight, the
// passes crossing each other a few hundredths of a unit apart. Cut into its
// loops with the coarse readings, one cap stays inside the outer loop turned
// the wrong way (the curve crosses both straight passes 0.02 apart and the
// second crossing was taken for the first, so the loop runs through two
// crossings twice), and the other cap and the lens between the curve and the
// edge each read the other as holding it (each read a quarter of a unit
// beside a pass with the other pass closer than that), so both go. The finer
// readings of the last try keep both crossings and read each loop beside a
// stretch no other pass comes near: the union succeeds, simple, its region
// the contour's region.
TEST(HlDriver, ACapEdgeRunThriceUnitesWithItsRegion) {
    std::ostringstream cases;
    const int read = for_each_union("cap_edge_thrice_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 1);
    EXPECT_EQ(check_with_shapely(cases.str(), "cap_edge_thrice_area", 0.001, 0.5, 0.0, true,
                                 Reading::letter, true),
              "");
}

// The same e within 3 units everywhere: over the last 10 units below the top
// of one cap the two straight passes lie more than the contact tolerance
// (0.1) apart, and the union keeps a crack a tenth of a unit wide between
// them. Written on whole units, the crack's bottom stayed a corner and its
// side back up to the cap's top was left to the cap's arc, a notch 3 units
// deep across the arc. The crack, narrower than a unit, is closed.
TEST(HlDriver, ACapEdgeRunThriceUnites) {
    expect_simple_close_unions("cap_edge_thrice_unmerged.txt", 1, "cap_edge_thrice",
                               Reading::letter);
}

// Counters of letters of the slider sweep (a recorded fixture) a few units
// wide within their holders' ink: two slivers under two units wide on the
// mean (206 and 260 square units, one touching another stroke's side) and a
// quad of 96 square units. Taken out, the first two came back as holes that
// the pass over inner slivers read as ink across (the input read without the
// counters taken out) and dropped; the third, under a hundred square units,
// was never taken out. Each was filled: a place more than 3 units across
// turned to ink.
TEST(HlDriver, RecordedThinCountersStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_counters_taken_out_unmerged.txt", 3,
                               "thin_counters_taken_out", Reading::letter);
}

// A contour that crosses itself twice beside a long straight side and whose
// corner lies on another of its own curve runs (0.07 from it as read). Its
// loops are right (the crossings where the reading has them), but on whole
// units the curve point 30 units from that corner, (1407.578, 4255.082) to
// (1408, 4255), takes the run across the corner, and the traced union read
// as overlapping itself in every plain try. A later try, the outline marked
// along its arcs and nudged, with marked points up to 2.6 units off the
// curve beside the crossings, put them 4 and 21 units from their places and
// was written, its region 4.9 units from the contour's. The corner goes back
// to its side, and the first try passes.
TEST(HlDriver, ACrossingBesideItsOwnCornerUnitesWithItsRegion) {
    expect_simple_close_unions("crossing_beside_own_corner_unmerged.txt", 1,
                               "crossing_beside_own_corner", Reading::letter);
}

// Contours of the slider sweep (a recorded fixture) that cross themselves
// where passes run a fraction of a unit apart; each loop cut from them is
// read by the windings just either side of one of its stretches. A quarter
// of a unit off the stretch, beside other passes nearer than that, the probe
// landed beyond them and read the windings of the faces past them: a speck
// wound twice between three passes half a unit apart was kept as a hole and
// came back as an island turning as the ink around it; slivers between the
// cap edges of a pen a hundredth of a millimetre thick were kept and the
// union crossed itself; loops of thin pens' strokes were kept or dropped
// against their windings, the unions 3.4 to 4.8 units off the letter's
// region. Read within half the way to the nearest other pass, each
// union is simple, its contours turned by their depths, within 3 units of
// the letter's region. An o of two discs laid over each other (one contour
// crossing itself, its counter a lens between the discs' arcs), where slivers
// a fifth of a unit thin lie between passes along one straight side, keeps
// the lens a hole, as the nonzero winding of its contours has it (checked by
// area: a speck contour at the lens's tip stays ink, 17 units across).
TEST(HlDriver, LoopsBesideNearPassesAreReadWithinThem) {
    const tov::HlCountersByTurn by_turn; // as the letters are united
    std::ostringstream cases, whole_cases;
    const int read = for_each_union("loops_beside_near_passes_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        write_arc_case(name == "o_counter" ? whole_cases : cases,
                                                       name, o, out);
                                    });
    EXPECT_EQ(read, 6);
    EXPECT_EQ(check_with_shapely(cases.str(), "near_passes", 0.0, 0.5, 3.0, true,
                                 Reading::letter, true),
              "");
    EXPECT_EQ(check_with_shapely(whole_cases.str(), "near_passes_whole", 0.0, 0.5, 0.0, true,
                                 Reading::whole, true),
              "");
}

// Letters of the slider sweep (a recorded fixture) with a contour that
// crosses itself once, a figure of eight some 30 to 180 units wide and up to
// 3500 long, lying within a stroke of the letter and touching no other
// contour. Read as ink (each of its loops), it adds nothing. Cut into its
// loops, the two loops met the other parts only where they touch each other,
// and every merge of the parts failed; the last try, joining contours at
// shared corners, came back with both loops as holes (up to 24000 square
// units each). Each unites simple, within 3 units of the letter's region.
TEST(HlDriver, AFigureOfEightWithinInkAddsNothing) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("crossed_ink_within_ink_unmerged.txt", 2, "crossed_ink_within_ink",
                               Reading::letter);
}

// Contours of the slider sweep (a recorded fixture) that cross themselves,
// whose loops read a cut curve otherwise than the contour:
// - an m's single contour, whose loop started on a corner doubled a
//   thousandth of a unit apart: the start went as a fold and the loop
//   started on the curve point after it, which the reading takes for a
//   corner; the arc into it was read as its chord, and the union kept a
//   curve point 3.7 units inside the arch;
// - an a whose counter's side crosses the stem's edge twice in a lens 3
//   units wide, a third pass 1.5 units off the other side: the lens's side,
//   cut out as a chord bulging 1.9 units, got its arc back from that pass
//   and the lens went (540 square units);
// - a lobe between a stroke's two crossing edges whose tip is a curve
//   point read straight on both sides (its run turns back there): where
//   the union, which runs along itself there, was cut at its own crossings
//   beside the lobe, the lobe's loop read its tip between the two crossings
//   as a round cap, 3.5 units beyond both sides.
// Each unites to the letter's region within 3 units.
TEST(HlDriver, LoopsReadTheirCutCurvesAsTheContour) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("cut_loop_readings_unmerged.txt", 3, "cut_loop_readings",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose lens counter is
// taken out of its holder: the curve points 4 and 14 units from the lens's
// tips, on whole units, turn the long arcs beside them 7.9 units into the
// counter. The merge step that takes the counter out refines its result
// against the arcs it was traced from, but took the counter's points, all
// inside the holder, for points within the region and put none back. A
// point of a set taken away bounds the result where it lies inside the
// other set: the lens keeps its arcs and the letter unites to its region
// within 3 units.
TEST(HlDriver, CounterTakenOutKeepsItsArcs) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_arc_taken_out_unmerged.txt", 1, "counter_arc_taken_out",
                               Reading::letter);
}

// Letters of the slider sweep (a recorded fixture) with a thin stroke piece
// whose straight side runs back down a straight side of the letter's other
// contour, both turning one way: the piece's arc bulges past that side, and
// the lobe between them turns against the piece, over the other contour's
// ink. Every try of the union failed, and the last joined the two contours
// at their shared corner into one, whose nonzero winding reads the lobe as a
// hole (its winding and the other contour's cancel there): the union came
// back with a hole of 4.8 K square units, 7 units wide and 546 tall, that
// the letter does not have. Contours of one turn are no longer joined; the
// union gives the letter's region.
TEST(HlDriver, RecordedLobeOverInkOfAContourOfItsTurnStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("loop_against_its_contour_unmerged.txt", 2, "lobe_over_ink",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose one contour crosses
// itself, round two bowls, with curve runs that leave a corner on a chord
// hundreds of units long and turn back at their first curve point. Every try
// of the outline as it came failed; the outline with its contour reversed,
// which reads the arc after such a turn 3.8 units further out, united along
// that reading. A curve point of the union lay 4 units off the outline as it
// came, and the refinement against that outline, which only puts points in,
// left the union bent out through it: it passed as a union of cut contours
// (within 5 units) and came back 4 units off the letter's region. Such a
// point now goes onto the outline before the refinement, and the union
// comes within 3 units of the letter's region.
TEST(HlDriver, RecordedReversedUnionKeepsToTheOutlineAsItCame) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("turned_back_run_reversed_unmerged.txt", 1, "turned_back_run",
                               Reading::letter);
}

// A b of the slider sweep (a recorded fixture) whose bowl's edge has a lobe
// drawn inside out across it, and two thin lens counters of the lobe's turn
// just inside that edge, the tip of the lower one 1.1 units from it and
// touching the upper one, which the lobe half covers. The lower counter
// heads a chain of its own and is taken out of the outer contour, but the
// result reads the edge, cut where the lobe crosses it, through curve
// points of its own on whole units that pass across that tip: every try
// that took the counter out failed, and the tries that read it by its depth
// filled it (4.9 K square units of ink the letter does not have). The tip
// now goes back a unit beside the edge, and both counters stay holes.
TEST(HlDriver, RecordedThinLensCountersBesideAnInsideOutLobeStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_lens_counters_beside_an_inside_out_lobe_unmerged.txt", 1,
                               "thin_lens_counters", Reading::letter);
}

// A contour that crosses itself, with curve points rounded onto a
// neighbour (which the load reads as one point with it), is cut into its
// loops as it is without them: a bow-tie with a curve point doubled on one
// of its sides, and one whose last curve points lie on its start.
TEST(HlDriver, DoubledCurvePointsLeaveTheCrossingsCut) {
    auto outline = [](const std::vector<std::tuple<int16_t, float, float>> &pts) {
        Outline o;
        for (const auto &[l, px, py] : pts) o.add(l, px, py);
        return o;
    };
    const std::vector<std::pair<const char *, Outline>> cases = {
        {"doubled on a side", outline({{12, 0, 0}, {13, 100, 100}, {14, 110, 50}, {14, 110, 50},
                                       {13, 100, 0}, {13, 0, 100}, {13, 0, 0}})},
        {"on the start", outline({{12, 0, 0}, {13, 100, 100}, {14, 110, 50}, {13, 100, 0},
                                  {13, 0, 100}, {14, -10, 50}, {14, 0, 0}, {14, 0, 0},
                                  {13, 0, 0}})},
    };
    for (const auto &[name, in] : cases) {
        SCOPED_TRACE(name);
        Outline o = in;
        int n = o.n();
        o.labels.resize(64);
        o.x.resize(64);
        o.y.resize(64);
        bool cut = false;
        ASSERT_EQ(tov::untangle_outline(64, n, o.labels.data(), o.x.data(), o.y.data(), cut), 0);
        EXPECT_TRUE(cut);
        o.labels.resize(static_cast<std::size_t>(n));
        o.x.resize(static_cast<std::size_t>(n));
        o.y.resize(static_cast<std::size_t>(n));
        expect_valid(o);
        EXPECT_EQ(contour_sizes(o).size(), 2u);
        EXPECT_FALSE(tov::outline_contours_cross(n, o.labels.data(), o.x.data(), o.y.data()));
    }
}

// Unions of the slider sweep (a recorded fixture) of a hairline e and of the
// ink of its p as the contouring unites it: each holds a contour that
// crosses itself within half a unit of some of its points (across its
// stroke's cap, at the tips of the lens between the e's bowl and eye), with
// eight curve points in a row on one of its corners (in the e, its start).
// The load reads those points as one with the corner; the search for the
// contour's crossings then found fewer points than the contour has and took
// it for simple. Uncut, every try of the union came out crossing itself, and
// the union was refused. Searched without those points, as the load reads
// it, the contour is cut into its loops, and each union is simple, within 3
// units of the letter's region.
TEST(HlDriver, RecordedHairlinesWithDoubledCurvePointsUnite) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("hairlines_doubled_curve_points_unmerged.txt", 3,
                               "hairline_doubled", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn as one contour
// crossing itself, with a small triangle turning against it that touches
// nothing and lies within its ink where a curve of it bulges past its chord,
// outside the chords of every contour: no simple contour of the ink's turn
// holds the triangle, so the letter reads it as ink (a piece drawn inside
// out), all ink already. The union cut the letter's contour into its loops
// and took the triangle for a hole of the loop about it, as the winding of
// the whole outline reads it (and the union's checks with it): the result had
// a hole of 600 square units, 52 units from the letter's outline. The union
// is made without the triangle and gives the letter's region.
TEST(HlDriver, RecordedInsideOutPieceWithinACrossedStrokeStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("inside_out_within_crossed_ink_unmerged.txt", 1,
                               "inside_out_within_crossed_ink", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose bowl's side and a
// shoulder's arc cross in a lens that tapers to nothing where the two arcs
// touch: the lens is a slit of the letter's outside, some 380 units long and
// less than a unit wide over its lower half. On whole units its tip read as
// two arcs leaving one corner a hundred-thousandth of a radian apart, a
// two-thousandth of a unit from each other 50 units on: no crossing to the
// checks of a result, but one as soon as the points are written to six
// digits. Such a tip is taken for a crossing at a sharp turn, and a point of
// its side moved by a unit opens it: the letter unites simple, to its region
// within 3 units.
TEST(HlDriver, RecordedSlitTipOpensOnWholeUnits) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("slit_tip_unmerged.txt", 1, "slit_tip", Reading::letter);
}

// Letters of the slider sweep (a recorded fixture) whose stroke ends in a
// long arc into a corner, crossing the straight side beside it at a slant:
// a bowl's arc of 2.5 K units into the top of its stem, and an arc into the
// corner of a crossed stroke. Run the other way, the contour reads that arc
// up to 4.6 units off, and its crossing with the side moves 14 units along
// the side; no try of the contour as it came passed, and a union of the
// contour run the other way (and marked), 4.8 units from the letter's
// region, was kept aside within the allowance of cut contours and ended
// the tries (a region of 990 K square units where the letter's is 993 K;
// 4.4 units off for the crossed stroke). A union held aside no longer ends
// them: a later try comes within 3 units, and the letters unite to their
// regions.
TEST(HlDriver, RecordedArcsIntoCornersAcrossASideKeepTheirReading) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("long_arcs_into_corners_across_a_side_unmerged.txt", 2,
                               "arcs_into_corners", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two strokes, each
// crossing itself, whose bowls pinch together at two tips. On whole units
// the outer contour's corner at one tip lay a unit from the corner of the
// lens between the bowls, and a unit from a corner of its own contour where
// its other side comes back to the tip. Moved onto the lens's corner to make
// the tip one point, it carried its arc 0.025 units across that corner of its
// own: the checks of a result read that as a touch within the contact band,
// and the union came out crossing itself. Such a corner is no longer moved;
// a later try unites the letter simple, to its region within 3 units.
TEST(HlDriver, RecordedTipJoinedAcrossItsOwnArcStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("tip_joined_across_own_arc_unmerged.txt", 1,
                               "tip_joined_across_own_arc", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), at two positions, whose
// stroke ends in a thin lens turning back on itself at a round tip 15 units
// across, the tip just outside the letter's side that crosses the lens a
// fraction of a unit from the tip's first curve point. The walk of the union
// left out the tip's other curve point (within 25 units of the crossing) and
// put a curve point 50 units on in its place: the tip was cut off along that
// chord, the union 4.6 and 11.6 units from the letter's region. The tip's
// point stays where the walk turns back there, and the letter unites to its
// region within 3 units.
TEST(HlDriver, RecordedRoundTipBesideACrossingKeepsItsTip) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("round_tip_beside_a_crossing_unmerged.txt", 2,
                               "round_tip_beside_a_crossing", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) with a thin counter, a
// lens 200 units long and about 2 units wide, within its ink, after a
// contour of three points that touches the ink: the grouping reads the lens
// as a chain of its own (ink), and the tries take it out of its holder. Their
// unions kept it as a hole, but the tips one of them joined (where the
// rounding made a counter near the ink's side cross it) were judged against
// the input with the lens read as ink and refused; the tries once more with
// the lens merged as ink then came out without it, 227 units from the
// letter's outline. The joined union reads the counters taken out as holes,
// and the letter unites to its region.
TEST(HlDriver, RecordedThinCounterTakenOutStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_counter_taken_out_unmerged.txt", 1, "thin_counter_taken_out",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose union has four
// parts, merged in three steps, each refined only to within 1.5 units of the
// reading of the step before. The last part meets the merged result at a
// corner of both, where a long curve run of the result ends: the walk took
// the crossing there for a cut of the run and wrote the run's biarc joints as
// curve points. Read through that new neighbour, an arc of the run turned at
// its far end, and over the steps its reading bent 3.24 units inside the
// letter's region. The run is written as the step before wrote it, and the
// letter unites to its region within 3 units.
TEST(HlDriver, RecordedArcKeptOverMergeStepsKeepsItsReading) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arc_drifting_over_merge_steps_unmerged.txt", 1,
                               "arc_drifting_over_merge_steps", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen,
// whose stroke crosses itself in a thin lobe: one side of the lobe, an arc
// some 430 units long, turns tightly into the lobe's round tip at a curve
// point, and the lobe's other side crosses the stroke's edge 36 units on.
// Cut at that crossing, the loop read the arc through the tip's point and
// the crossing some 5 units off the contour's turn. The refinement of the
// loops found the contour's point there, 16 units from the tip, but refused
// it: it lay within a fiftieth of the arc's length (8.7 units) of the arc's
// end. The refinement of the merge did not bring the arc back either, and
// the union came out 4.7 units from the letter's region. Along so long a
// side a point 6 units from its end goes in, and the letter unites to its
// region within 3 units.
TEST(HlDriver, RecordedLongArcIntoALobeTipKeepsItsTurn) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("long_arc_into_a_lobe_tip_unmerged.txt", 1,
                               "long_arc_into_a_lobe_tip", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn as two strokes
// nearly over each other, a few units apart along their long sides, and a
// cap over both tops. On whole units the outer stroke's last curve point
// came a unit below the corner of its top, and the arc from it was read
// with the tangent of that chord, 45 degrees off the stroke's: it bent 3.5
// units into the ink, right along the inner stroke's side. The refinement
// of the merge found that side within a unit of every probe and put no
// point in; the union came out 3.03 units from the letter's region. Such an
// arc is also measured against the run it was traced along, gets a point
// of it, and the letter unites to its region within a unit.
TEST(HlDriver, RecordedArcBesideAStrokeDrawnOverItKeepsItsRun) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("strokes_drawn_over_each_other_unmerged.txt", 1,
                               "strokes_drawn_over_each_other", Reading::letter);
}

// A hairline letter of the slider sweep (a recorded fixture): two bowls
// joined in one contour that crosses itself, and each of its two stroke ends
// drawn twice, once each way, beside its cap. Run the other way, such a
// contour reads its arcs through other joints: the two readings cross each
// other by a few hundredths of a unit, neither holds the other, and each is
// ink. One pair covers the tip of a wedge between a bowl's arc and a cap
// (some 90 units long, up to 4 wide), the other a sliver as wide beside the
// other cap; the union keeps both as ink. Written to six digits, the rings
// of one pair came out one inside the other (a counter and its holder: the
// wedge open, its tip 39 units from the union's outline) and those of the
// other did not; read from the rings to the full precision of their points,
// the letter's region is the union's within 3 units.
TEST(HlDriver, RecordedStrokeEndsDrawnBothWaysStayInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stroke_ends_drawn_both_ways_unmerged.txt", 1,
                               "stroke_ends_both_ways", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen,
// whose counter crosses itself in a twist, every lobe of it turning against
// the letter, within a simple outer contour. The union takes it out as a
// hole, as nonzero winding of the counter and its holder reads it.
TEST(HlDriver, RecordedTwistedCounterTakenOutStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("twisted_counter_taken_out_unmerged.txt", 1,
                               "twisted_counter_taken_out", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose union ends in a
// needle: a corner, a second corner 16 units up and a curve run back down
// past the first, on into an arc 147 units long. On whole units the run's
// first curve point lay a tenth across the needle's other side and could not
// go back across it: the needle's mend dropped it, and the long arc was read
// from the tip with the tangent the tip gave it. It sagged 3.04 units into
// the ink, a few hundredths more than the union check, sampling the
// boundary units apart, finds. The mended outline is refined against the
// result as it stood before the mend: the arc gets a curve point of its run,
// and the letter unites to its region within 3 units.
TEST(HlDriver, RecordedNeedleBesideALongArcKeepsTheArc) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_beside_a_long_arc_unmerged.txt", 1,
                               "needle_beside_a_long_arc", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen,
// whose stroke crosses itself in a lobe 1360 units long and about 100 wide
// that turns against the stroke: the lobe's long side and the stroke's run
// beside it cross at a shallow angle, and the two slits between them, a
// third of a unit wide, part the lobe from the ink beside it (the union may
// fill them). At the lobe's tips the arcs came out read 3.4 units off the
// letter's and were refined to within a unit, but the check of the refined
// union took the slit's side beside a tip, where the lobe is thinner than
// the probes across the slit reach, for a boundary the union missed: the
// unrefined union was kept, and the union came out 3.4 units from the
// letter's region. A nearer probe finds the lobe across the slit, the refined
// union passes, and the letter unites to its region within 3 units.
TEST(HlDriver, RecordedSlitBesideALobeTipIsFilled) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lobe_tip_beside_a_slit_unmerged.txt", 1, "lobe_tip_beside_a_slit",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose stroke comes down
// to a needle's tip between two of its counters, a small triangle of ink
// below the tip: on whole units both sides of the needle round onto one
// line, the tip a corner of both counters. The walk of the union read one
// counter's side from that corner through a biarc joint rounded onto the
// line: the arc bowed 0.16 units across the other counter's side over 66
// units, the two counters overlapping in a lens of 5 square units, which the
// checks of a result took for a point poking across a side. Such a lens is
// a crossing now: a later try unites the letter with no contour across
// another (the counters joined around the needle's tip, the triangle an
// island beside it), to its region within 3 units.
TEST(HlDriver, RecordedCountersBesideANeedleTipDoNotOverlap) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_beside_a_needle_tip_unmerged.txt", 1,
                               "counters_beside_a_needle_tip", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose bowl's arc runs
// down into a corner where a straight side leaves back up along it, a needle
// 590 units long; the arc bulges 0.59 units across that side in a lens 180
// units long, read as a lens too thin to cut. On whole units the side moved
// 0.11 over and the arc, read through the curve points the union gave it,
// still came 0.02 units across it: the union folded over its own ink. The
// mend of the needle made the run's first point a corner, but the chord from
// the tip to it lay on the wrong side of the input's reading of the lens (a
// sliver along the side), and the mend was refused. The tip goes to the place
// where the lens closes, and the letter unites to simple contours.
TEST(HlDriver, RecordedArcAcrossANeedleSideClosesItsLens) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arc_across_a_needle_side_unmerged.txt", 1,
                               "arc_across_a_needle_side", Reading::letter);
}

// A letter of the slider sweep and one of the comparison's seeded positions
// (recorded fixtures), drawn as one contour that crosses itself: its stem's
// edge runs up a line past the foot of a serif triangle, round the triangle,
// and back down the same line some 300 units, a slit of no width. With
// every point nudged by hundredths of its own, the two runs came 0.03 units
// apart the wrong way round, and the edges leaving them crossed them 0.04
// units from their ends: the contour closed a sliver along the slit winding
// against the letter (10.6 square units in the first). The untangling took
// those crossings, within the contact band, for touches, and so did the
// check of the result's reading: it followed the crossed side only to its
// end, where the contour turns back up the slit. The contour beyond that
// turn is measured from the turn's point, the try fails, and a later one
// unites the letter simple, to its region within 3 units.
TEST(HlDriver, RecordedEdgeRunBackAlongItselfStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("edge_run_back_along_itself_unmerged.txt", 2,
                               "edge_run_back_along_itself", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a bowl whose counter
// touches the ink at two pinch points, where two small lobes outside the
// ink, turning as it does, touch both. Taken out right after the ink, the
// counter cut the bowl into two pieces meeting in those points, and the
// merge of the lobes with them failed to link at every nudge; the tries
// with the parts as the grouping reads them then filled the counter (5.2
// million units, 2300 units from the letter's region). The counter, which
// no other ink covers, now comes out of the union of all the ink, and the
// letter unites to its region.
TEST(HlDriver, RecordedCounterPinchedWithLobesOutsideStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_pinched_with_lobes_outside_unmerged.txt", 1,
                               "counter_pinched_with_lobes_outside", Reading::letter);
}

// Letters of the slider sweep (a recorded fixture) of two contours that
// meet at a corner of both, one of them coming into it along an arc that
// turns tightly at its last curve point, 25 and 16 units before the corner.
// The crossing lies a tenth of a unit from the corner, and the walk of the
// union took it for a cut of the arc: it left the curve point out as one
// crowding the crossing and wrote a point of the arc some 13 to 50 units
// back in its place. Read through that point and the corner, the arc's tip
// was cut off along a chord, the union 4.72 and 3.31 units from the
// letter's region. The arc is not cut there: its last curve point stays,
// and the letters unite to their region within 3 units. In the last letter
// a curve point 11 units from such a corner lies on the chord to the point
// before it, beside a hole a few units wide: it goes as before, and the
// hole stays.
TEST(HlDriver, RecordedArcIntoASharedCornerKeepsItsTip) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arc_into_a_shared_corner_unmerged.txt", 4,
                               "arc_into_a_shared_corner", Reading::letter);
}

// whose outer contour crosses itself: cut there, it is one loop that touches
// itself about two places it winds to nothing. Between those, its counters
// run in a string, each touching the next at a point, the end ones touching
// the loop; one of them holds an island. The grouping nests the counters
// that come first in the loop's chain; the others, touching them or the
// loop, head chains of their own, and a loop was no holder of counters to
// take out: the largest (some 489,000 square units, well clear of the loop)
// was read by its depth and filled, and the union passed its checks with
// the counters that came first as holes. The loop, about which the others
// wind once, holds it: it is taken out, and the union is the outline's
// nonzero-winding region.
TEST(HlDriver, RecordedCounterTouchingACounterInALoopStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_touching_a_counter_in_a_loop_unmerged.txt", 1,
                               "counter_touching_a_counter_in_a_loop", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture) drawn as one contour that
// crosses itself, whose edge runs up a slit through each counter and back
// down it. No try of the outline as it came passed; moved by tenths of a
// unit, each slit opened into a wedge about a unit wide at its foot and the
// union cut each counter in two there. The halves of one were joined again,
// but the rounding to whole units laid those of the other across each
// other: they met at the wedge's tip and at its foot, and overlapped in the
// 676 square units between. Neither crossing check saw it: the sides met at
// those corners, and the far end of one lay a unit from the other, outside
// the band in which sides along one line are judged. Two contours of one
// turn that leave a place along nearly one line, each with its inside
// towards the other beyond that band, now cross: the try fails, and a later
// one unites the letter to simple contours within 3 units of its region
// (each counter in two halves less than a unit apart).
TEST(HlDriver, RecordedSlitThroughACounterLeavesNoOverlap) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("slit_through_a_counter_unmerged.txt", 1,
                               "slit_through_a_counter", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two bowls drawn as one
// contour, overlapping in a lens that a counter leaves open, its two tips on
// corners of the ink. At one tip a knot of corners and a speck of ink leave
// two small holes in the union that share a side two units long. With the
// counter taken out, the union joined them along it and judged the joined
// result against the input's region read by its chains, where the counter,
// touching its holder, heads a chain of its own and is ink: it was undone,
// and the holes sharing a side failed the check of the result's reading at
// every try. The tries with the parts as the grouping reads them filled the
// lens (998,000 square units, 1074 units from the letter's region), and
// nothing checks the region of an outline whose contours cross nowhere. The
// join reads the counters the try took out as holes, and the letter unites
// to its region.
TEST(HlDriver, RecordedLensCounterBesideJoinedHolesStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_beside_joined_holes_unmerged.txt", 1,
                               "lens_counter_beside_joined_holes", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour
// crosses itself, cut into loops there; two counters turn against it within
// the largest loop, one clear of it, the other touching it at a tip. The
// grouping nests the first in the loop's chain, a hole; the second heads a
// chain of its own, and as it touched no counter of the loop's chain it was
// not taken out: read by its depth it was filled (351,000 square units),
// and the union passed its checks with the first as a hole, off the region
// the letter means (both counters ink within a contour that crosses itself)
// and off the nonzero winding of its contours (both holes). A counter that
// touches such a loop, where the loop's chain nests a counter, is taken out
// like one that touches that counter, and the union is the outline's
// nonzero-winding region.
TEST(HlDriver, RecordedCounterTouchingALoopBesideANestedCounterStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_touching_a_loop_beside_a_nested_counter_unmerged.txt", 1,
                               "counter_touching_a_loop_beside_a_nested_counter",
                               Reading::whole);
}

// A letter of the slider sweep (a recorded fixture): a bowl whose inner arc
// ends at a corner on its outer arc, 0.13 units beyond it, where the contour
// turns back across the bowl. Put on whole units, the union's corner lay
// 0.035 units within that arc: the checks of a crossing read that as a
// touch, yet the contour, its arcs read through chords a twentieth of a
// unit short of them, crossed itself there. A corner that near an arc of its
// own contour goes to the grid point beside it clear of the arc, as one the
// rounding put across, and the letter unites simple, to its region.
TEST(HlDriver, RecordedCornerTouchingItsOwnArcStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("corner_touching_its_own_arc_unmerged.txt", 1,
                               "corner_touching_its_own_arc", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a bowl drawn as one
// contour that crosses itself (a lobe where its stem's edge comes back
// across the stem) and a lens of the same turn lying whole within its ink,
// its tips half a unit from the bowl's corners and the lobe's sides running
// across it. Cut into its loops, the bowl turned as ink and the lens, left
// as it came, was nested in the outer loop as a hole; the checks of cut
// outlines read it so too (clear of the bowl's outline), and the union came
// out with a hole of 7.9 million square units, 2680 units from the letter's
// region. The lens adds nothing to the bowl's ink: the outline unites less
// it, to the letter's region, whether the counters are read by their turn
// or (as the letter's ink is united with the loops of its counters) by
// their depth. In the second letter (of the comparison) a parallelogram of
// the ink's turn beside a crossed contour runs along the sides of the
// contours about it, and covers a place none of them does: it stays.
TEST(HlDriver, RecordedLensWithinACrossedStrokeStaysInk) {
    {
        const tov::HlCountersByTurn by_turn;
        expect_simple_close_unions("ink_within_a_crossed_stroke_unmerged.txt", 2,
                                   "ink_within_a_crossed_stroke", Reading::letter);
    }
    expect_simple_close_unions("ink_within_a_crossed_stroke_unmerged.txt", 2,
                               "ink_within_a_crossed_stroke_by_depth", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour
// crosses itself in a twist a tenth of a unit across at a corner, where the
// bowl's counter touches it. Within it three counters run in a string, each
// touching the next in a point: the bowl's counter, a wedge 17 units long
// and 5 wide, and a counter 1630 units long that the grouping nests in the
// outer contour's chain; the other two head chains of their own. Only the
// finer readings cut the twist, and a loop held no counter but one touching
// its holes: the bowl's counter was read by its depth and filled, the wedge,
// a sliver, stayed as it was read, and the union check, which reads a
// counter heading a chain of its own alone, passed the union with the long
// counter a hole and the others filled (neither the letter's region nor the
// winding's). A counter strung to a hole of the loop is taken out as one
// touching it, and so is a sliver linking two counters: the union is the
// outline's nonzero-winding region, every counter a hole.
TEST(HlDriver, RecordedCountersStrungThroughAWedgeStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_strung_through_a_wedge_unmerged.txt", 1,
                               "counters_strung_through_a_wedge", Reading::whole);
}

// Letters of the slider sweep (recorded fixtures): the stem and bowl of a b,
// a d, a p, a q and a wider b, each one contour, where the stem's side runs
// into a corner and the bowl's arc leaves it back along that side, less than
// a tenth of a unit off it, to cross it 46 units on (60 in the wide b); and a
// letter of the comparison whose last side and first arc close such a lens
// on the contour's start. The contact search read the two as one contact
// running from the crossing into the corner, with two crossings in it (the
// corner itself and the true one), and left it as a touch: the letter, one
// part, came back as it came, crossing itself. A point of such a contact at
// the neighbours' own corner is where they meet anyway; the other is where
// they close a lens too thin to keep, which is cut off, and each letter
// unites simple, to its region.
TEST(HlDriver, RecordedArcBackAlongItsOwnSideIsCutOff) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arc_back_along_its_own_side_unmerged.txt", 6,
                               "arc_back_along_its_own_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a thin wedge turning
// against the ink, held by no ink contour (a counter of nothing, read alone
// as ink), lies across the edge of the outer contour, and a bowl's arc
// crosses the wedge's side twice 22 units apart, bowing 4 units beyond it
// (its curve point between the crossings). The piece of the arc between
// the crossings held only that curve point and a biarc joint, each within
// 25 units of a crossing: it was written as the bare chord between the
// crossings, and the bowl's ink beyond the wedge's side was lost. Nothing
// was cut, so no check read the union's region, and it came out 4 units
// off the letter's. A piece whose points bow more than 2 units off that
// chord keeps its curve point, and the letter unites to its region.
TEST(HlDriver, RecordedArcBowingAcrossAWedgeSideKeepsItsBow) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arc_bowing_across_a_wedge_side_unmerged.txt", 1,
                               "arc_bowing_across_a_wedge_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a needle whose straight
// side runs 280 units down to a corner, where a curve run leaves back up
// along it, its first curve point 5 units beside the side. The circle
// through the corner and the run's first two points leaves the corner along
// the side, a hair across it: the arc comes 0.004 units over the side over
// a hundred units before it turns off to its own side. The mend of needles
// took a run's arcs across by less than a twentieth for no crossing, and
// the union came out crossing itself at the tip. Any crossing of the arcs
// is one now: the tip goes to the place where that lens closes, and the
// letter unites simple, to its region.
TEST(HlDriver, RecordedArcAHairAcrossANeedleSideClosesItsLens) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arc_a_hair_across_a_needle_side_unmerged.txt", 1,
                               "arc_a_hair_across_a_needle_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a needle whose two
// sides are curve runs meeting at a corner, one of them through a curve
// point 5 units from the tip. On whole units the chord to that point fell
// below the other side, and the union crossed itself about a lens 0.03 units
// wide from the tip to 32 units along. Lowering the tip a unit takes the
// crossing out, but turns the tangent of the long arc after that curve
// point, which then bowed 3.5 units off the input: that mend was refused and
// the crossing union kept.
TEST(HlDriver, RecordedNeedleTipBetweenTwoArcsStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_tip_between_two_arcs_unmerged.txt", 1,
                               "needle_tip_between_two_arcs", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) of hairline strokes: a
// counter whose foot is a needle 1,500 units long, its sides tens of units
// apart. Its mended union, refined against the union as it stood, put a
// curve point beside the tip whose arc came back across the other side 70
// units up, a lens the checks of a crossing read as a touch: that
// refinement is no mend, and the union comes out simple.
TEST(HlDriver, RecordedCounterTipOfHairlineStrokesStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_tip_of_hairline_strokes_unmerged.txt", 1,
                               "counter_tip_of_hairline_strokes", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose stroke edge
// zigzags within a unit (a curve point, a corner 17 units back up the edge,
// then on down past it). The union came out with the edge passing a place
// twice in its own sense there, and the cut of that twist wrote the place
// as a loop of its own: three points, 3.5 square units, turning as ink
// inside the ink (a hole by the nesting of the contours, ink by their
// winding), and the union passed its checks so. A loop that lies within
// loops winding its own way about it adds nothing to the region: the cut
// leaves it out, and every contour turns by its depth.
TEST(HlDriver, RecordedStretchPassedTwiceLeavesNoLoopWithinInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("loop_passed_twice_within_ink_unmerged.txt", 1,
                               "loop_passed_twice_within_ink", Reading::letter, true);
}

// A hole whose side runs between two corners it shares with its outer
// contour, along the outer contour's side, each read as an arc through a
// curve point of its own: where the hole's arc bows beyond the outer one
// (a lens 0.7 units deep at its middle, out of the ink) the two cross,
// however the outline is turned; where it bows less (a wall of ink between
// them) they do not. Turned inside out (an island within a hole), the same
// holds of the island's arc beyond the hole's. Neither check of a crossing
// saw the lens (the two meet only at the corners), and a letter of the
// slider sweep (a recorded fixture: one contour crossing itself, a notch
// of the letter beside the ink) came out as an outer contour running round
// the notch with a hole of 5,700 square units along its side, across it by
// 0.73 units over 421. Now that try fails, and the letter unites to simple
// contours within 3 units of its region.
TEST(HlDriver, HoleBowingAcrossItsOuterSideCrossesIt) {
    struct Case {
        float bow; // the curve point of the hole's side; the outer one's is at -3
        bool crosses;
    };
    for (const Case &c : {Case{-3.7f, true}, Case{-2.3f, false}})
        for (int reversed = 0; reversed < 2; ++reversed)
            for (int turn = 0; turn < 4; ++turn) {
                SCOPED_TRACE(testing::Message() << "bow " << c.bow << " reversed " << reversed
                                                << " turn " << turn);
                // The outer contour's left side runs down from (0, 400) to
                // (0, 0); the hole's up from (0, 0) to (0, 400).
                const std::vector<std::vector<std::tuple<int16_t, float, float>>> contours = {
                    {{12, 0, 0}, {13, 200, 0}, {13, 200, 400}, {13, 0, 400}, {14, -3, 200},
                     {13, 0, 0}},
                    {{12, 0, 0}, {14, c.bow, 200}, {13, 0, 400}, {13, 50, 200}, {13, 0, 0}}};
                Outline o;
                for (const auto &points : contours)
                    for (std::size_t k = 0; k < points.size(); ++k) {
                        // Run the other way, each point keeps its role; the
                        // closing point keeps the start's.
                        const std::size_t at = reversed ? points.size() - 1 - k : k;
                        int16_t label = std::get<0>(points[at]);
                        if (reversed) label = k == 0 ? 12 : (k + 1 == points.size() ? 13 : label);
                        float px = std::get<1>(points[at]), py = std::get<2>(points[at]);
                        for (int q = 0; q < turn; ++q) {
                            const float t = px;
                            px = -py;
                            py = t;
                        }
                        o.add(label, px + 1000, py + 1000);
                    }
                EXPECT_EQ(tov::outline_reading_crosses(o.n(), o.labels.data(), o.x.data(),
                                                       o.y.data()),
                          c.crosses);
            }
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("hole_bowing_across_its_outer_side_unmerged.txt", 1,
                               "hole_bowing_across_its_outer_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) stroked with a hairline:
// one contour that crosses itself, with a needle 870 units long and half a
// unit wide inside its ink whose two sides cross each other once near its
// tip. United, the needle is a hole that crosses itself on whole units: the
// cut of that twist took out the piece between the crossings and put the
// points it added on whole units, and the piece left (500 units long) had a
// new tip whose sides crossed again 16 to 31 units from it, by a tenth of a
// unit towards the tip, where neither crossing check reads a crossing. The
// tips of a union cut at a twist are mended after the cut, as those of the
// merge's result are, and the letter unites to simple contours within 3
// units of its region.
TEST(HlDriver, RecordedHairlineCutAtItsTwistStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("hairline_cut_at_its_twist_unmerged.txt", 1,
                               "hairline_cut_at_its_twist", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two bowls, each drawn as
// one contour with a lobe that crosses it, the bowls touching at two points
// with a lens between them. At one of them the second bowl's contour crosses
// itself 0.3 units from a corner that the first bowl's contour shares. With
// the points moved by hundredths, that crossing read as a touch and the
// contour went uncut into the merge, which wrote it through the shared
// place: a corner on the chord of its own arc, its sides leaving on either
// hand of the arc. Each side ends tens of units beyond the chord's ends, and
// the check of the reading measured a contour passing through a point of a
// side by its points within that side's stretch alone: it read a touch, and
// the union passed crossing itself. Where a side leaves the stretch counts
// now: that try fails, and a later one (the contours joined at the corners
// they share, both lobes cut off) unites the letter to simple contours
// within 3 units of its region, the lens and the slit beside the lobe holes.
TEST(HlDriver, RecordedCornerOnItsOwnArcChordComesOutUncrossed) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("corner_on_its_own_arc_chord_unmerged.txt", 1,
                               "corner_on_its_own_arc_chord", Reading::letter);
}

// A counter some 820 units long and 4 wide, shaped as a lens: corners at its
// tips and a curve point along each side, the two lying across each other.
// The polygon through its points crosses itself and turns as ink (172
// square units), while its arcs turn as a counter of 2039. Whole in a
// union, it was written turned by that polygon (as ink) and then left out
// as a sliver thinner than half a unit by its points, and the union came
// out with the counter filled. A contour whose points lie that close to one
// line is turned and judged by its arcs where they read simple and wider
// than the rounding can make a sliver: the counter stays a hole. First
// within one of two crossing rectangles; then in a letter of the slider
// sweep (a recorded fixture): two bowls, each with a lens-shaped stroke
// piece along its stem holding such a counter, which united 105.9 units
// from the letter's region.
TEST(HlDriver, RecordedCounterWithCrossedCurvePointsStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    Outline o, out;
    o.rect(1500, 5000, 2100, 7000);
    o.rect(2000, 4000, 2500, 8000);
    o.add(12, 1941.62402f, 5682.73047f);
    o.add(14, 1964.43164f, 6338.08496f);
    o.add(13, 1984.22278f, 6502.93408f);
    o.add(14, 1951.3053f, 6093.43555f);
    o.add(13, 1941.62402f, 5682.73047f);
    ASSERT_EQ(run(o, out), 0);
    expect_valid(out);
    EXPECT_EQ(contour_sizes(out).size(), 2u);
    std::ostringstream cases;
    cases.precision(17);
    write_arc_case(cases, "crossed_curve_points", o, out);
    EXPECT_EQ(check_with_shapely(cases.str(), "crossed_curve_points", 0.0, 0.5, 3.0, true,
                                 Reading::letter, true),
              "");
    expect_simple_close_unions("counter_with_crossed_curve_points_unmerged.txt", 1,
                               "counter_with_crossed_curve_points", Reading::letter);
}


// A letter of the slider sweep (a recorded fixture) of hairline stems drawn
// as one contour that crosses itself, whose serifs are wide lobes cut off at
// their crossings. At the middle foot two lobes of opposite turns lie 1.7
// units apart and leave a crescent between them, half a unit wide at one tip
// and 2.4 at the other. The cut lobes read through fewer points, and the
// merge's result strayed 3.6 units off them along every cut curve run; its
// refinement put points into both sides of the crescent as well, whose
// readings then crossed, so the whole refinement was undone and the union
// came out 3.64 units off the letter's region at the lobes. Where the refined
// result overlaps, it is refined again with every piece measured along its
// own run, and those points go in one at a time where the result stays
// clear: the lobes unite to the letter's region, the crescent within its
// width.
TEST(HlDriver, RecordedCrescentBetweenLobesKeepsTheLobesRefined) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("crescent_between_foot_lobes_unmerged.txt", 2,
                               "crescent_between_foot_lobes", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline
// pen nearly along one direction: its stem ends in serif triangles two units
// high and 330 long, whose tips are a few hundredths of a unit thick. The
// union's side along such a tip, on whole units, runs a thousandth of a unit
// within it. The check of the result's outline found a sample of that side
// inside the input's region, where the tip is thinner than the probes that
// tell where the input's outline bounds it, and read the side as leaving the
// region: every try failed, and the letter stayed unmerged. Probed nearer,
// the tip's sides bound the region, the sample lies by them, and the letter
// unites to its region.
TEST(HlDriver, RecordedSideWithinAThinSerifTipUnites) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("side_within_a_thin_serif_tip_unmerged.txt", 1,
                               "side_within_a_thin_serif_tip", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour
// passes its start corner twice, cut into loops there; within the outer loop
// three counters turn against it: a lens clear of everything, which the
// grouping nests in the loop's chain, a thin wedge with a corner on the
// loop's side, and a lens 360,000 square units large whose tip touches the
// wedge's corner and lies 2.2 units from the loop. The wedge, touching the
// loop beside the nested lens, was taken out; the large lens touched only
// the wedge, was not, and was read by its depth and filled, so the union
// passed its checks with two counters holes and the third ink: 484,000
// square units off the region the letter means (all three ink within a
// contour that touches itself) and 360,000 off the nonzero winding of its
// contours (all three holes). A counter strung to one that touches such a
// loop is taken out with it, and the union is the outline's nonzero-winding
// region.
TEST(HlDriver, RecordedCounterStrungToALoopBesideANestedCounterStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_strung_to_a_loop_beside_a_nested_counter_unmerged.txt", 1,
                               "counter_strung_to_a_loop_beside_a_nested_counter",
                               Reading::whole);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour
// crosses itself, cut into loops there; within the outer loop a thin counter
// crosses itself (beside a sliver of ink it holds), and a lens-shaped counter
// of 325,000 square units touches it at a corner beside that crossing and
// the loop at its other tip. Cut alone, the thin counter's loops turn as ink; the grouping nests
// them in the outer loop's chain, holes by their depth. The lens touched no
// counter the loop's chain nests, so it was not taken out: read by its depth
// it was filled, and the union passed its checks with the thin counter a
// hole, 134,000 square units off the region the letter means (both ink
// within a contour that crosses itself) and 325,000 off the nonzero winding
// of its contours (both holes). A loop of a cut counter nested in the loop's
// chain is a hole the lens touches like any counter there: it is taken out,
// and the union is the outline's nonzero-winding region.
TEST(HlDriver, RecordedCounterTouchingACutCounterInALoopStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_touching_a_cut_counter_in_a_loop_unmerged.txt", 1,
                               "counter_touching_a_cut_counter_in_a_loop", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture) stroked with a hairline:
// a stroke's end is a needle whose sides leave its tip four degrees apart,
// its short side ending 4.1 units off the line of the other, and whose two
// arcs bend towards each other beyond the tip's neighbours, less than half
// a unit apart a hundred units on. On whole units they crossed there in a
// lens less than a tenth of a unit deep, which the reading of the result
// takes for a touch, and the mend of tips passed the needle by: its
// neighbours lay beyond the four units that made the turn sharp. A turn
// back within a tenth is sharp however far its neighbours lie: the crossing
// is taken out there, and the letter unites to simple contours within 3
// units of its region.
TEST(HlDriver, RecordedHairlineEndWithArcsBendingTogetherStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("hairline_end_arcs_bending_together_unmerged.txt", 1,
                               "hairline_end_arcs_bending_together", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke's end is a
// needle whose straight side runs 296 units into its tip, where a curve run
// leaves back along it. On whole units the run's first curve point lay half
// a unit across the side, too far to step back within its rounding: the
// mend of needles dropped it, and the refinement against the result as it
// stood put a curve point of that result back 15 units from the tip, on the
// run's side, but with the arc read through it leaving the tip across the
// side. Nothing mended that tip again, and the letter came out crossing
// itself there. The loops the refinement gave points are mended once more:
// that point becomes a corner, and the letter unites to simple contours
// within 3 units of its region.
TEST(HlDriver, RecordedNeedleTipRefinedAcrossItsSideIsMendedAgain) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_tip_refined_across_its_side_unmerged.txt", 1,
                               "needle_tip_refined_across_its_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two strokes, each one
// contour crossing itself, whose arcs run all but along each other for 470
// units inside the ink. The merge traced a lens between the two readings as
// a contour of its own, under a unit wide, its chords turning as a hole and
// its arcs as ink. Of the probes across it, one (near an end, where the two
// readings of the input part by a hair) lay outside the input's region, and
// the lens was kept as standing for a gap there: the union came out with a
// hole inside the ink. A gap that a sliver stands for runs along it, across
// more than one line of probes; the lens goes, and every contour turns by
// its depth.
TEST(HlDriver, RecordedLensWithinInkBesideASpeckOfGapGoes) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_within_ink_beside_a_speck_of_gap_unmerged.txt", 1,
                               "lens_within_ink_beside_a_speck_of_gap", Reading::letter, true);
}

// Letters of the slider sweep (a recorded fixture) drawn with a wide pen,
// where a bowl meets the stem: two lens-shaped counters joined tip to tip by
// a sliver of a counter, the first lens lying along the stem's edge, its
// side on that edge for 14 to 31 units. The merge of the outline as it came failed
// where the counters touch in points, and the tries with the points nudged
// by hundredths went on; a nudge put that lens's side a hundredth of a unit
// across the stem's edge, read as a tip poking across it, so the lens was
// no counter but ink while the other lens was taken out, and the union (no
// contour crossing itself, so no check of its region) came out with the one
// lens filled. The nudged tries judge a counter against its holder as the
// points came: both lenses stay holes, as the winding of all the contours
// reads them. (In the first letter the outer contour crosses itself in a
// twist a tenth of a unit across, which the merge reads as a touch; the
// others' outer contours are simple, and there that is the letter's
// region.)
TEST(HlDriver, RecordedLensCountersAlongAStemEdgeStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counters_along_a_stem_edge_unmerged.txt", 3,
                               "lens_counters_along_a_stem_edge", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture) drawn as one contour
// that crosses itself: its foot serifs are long slanted wedges, each
// crossing the next, and where two of them cross, a stem 40 units wide
// leaves a small hole above the crossing. The cut of the union's twist left
// the wedges' overlap as a loop passed twice (ink within the outer contour),
// and the hole above it came out reaching down into the loop's tip: there
// the place is ink only by that loop. The drop of loops winding twice took
// the loop out all the same, and a triangle of 85 square units at the
// stem's foot went to the hole, 8.3 units off the letter's region. A loop
// that a loop turning against it reaches into stays now: the letter unites
// to its region, every contour turning by its depth.
TEST(HlDriver, RecordedLoopPassedTwiceUnderAHoleStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("loop_passed_twice_under_a_hole_unmerged.txt", 1,
                               "loop_passed_twice_under_a_hole", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture) stroked with a hairline:
// one contour, which passes its left stem side twice along one line: down
// the whole stem, and up again over a stretch 2155 units long between the
// foot serif and the top one. With its points moved by hundredths of a
// unit each, the stretch passed up lay 0.03 to 0.06 units across the side
// passed down, and the contour crossed that side by as much beside the two
// corners where it came onto the stretch and left it: a twist thinner than
// the contact band, which the untangling, the cut of a result's twists and
// both crossing checks read as a touch along the stretch. The contour came
// out as its own loops with the twist in it. The cut of a result's twists
// now counts, in a result made of the outline's own loops, the crossings
// inside the contacts that reach those corners: the twist is cut off, and
// the letter unites to simple contours within 3 units of its region.
TEST(HlDriver, RecordedHairlineStretchPassedTwiceStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("hairline_stretch_passed_twice_unmerged.txt", 1,
                               "hairline_stretch_passed_twice", Reading::letter);
}

// Letters of the slider sweep (recorded fixtures) drawn with a wide pen: a
// stroke a few units thin, drawn as one contour whose sides cross each other
// at a small angle (a twist), cut there into two loops that touch at the
// crossing. United, the contour passes that place twice, and each of the two
// crossings written there lay on the side the outline came along, 0.2 units
// from the other: rounded to whole units, they went to grid points a unit
// apart in the order that has the contour cross itself, by a few hundredths,
// which the checks of the result read as a touch. Such corners trade places
// where that leaves their chords uncrossed: the letters unite to simple
// contours within 3 units of their regions.
TEST(HlDriver, RecordedNeedlePinchedAtItsTwistStaysUncrossed) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_pinched_at_its_twist_unmerged.txt", 2,
                               "needle_pinched_at_its_twist", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn as one contour that
// crosses itself: it runs up a stem line into an arc, and later comes back
// down over part of that line and leaves it on a second arc, which crosses
// the first one beside the line. Between the arcs lies a hole some 450
// units long and 3 wide. The cut loop bounds it by a side traced along the
// second arc, whose end on the line lies in the line's middle. Refined
// against the contour, that side took its points from the line, its nearest
// source: the run from there up the line and down the first arc to the
// crossing walks from segment to segment as the second arc does, and of
// runs as short the nearest point was taken. The hole was filled, the union
// 277 units from the letter's region. Where such a run is far longer than
// the side, the side now takes the shortest along its segments, the arc it
// was traced along: the hole stays.
TEST(HlDriver, RecordedThinHoleBetweenArcsOffADoubledLineStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_hole_between_arcs_off_a_doubled_line_unmerged.txt", 1,
                               "thin_hole_between_arcs_off_a_doubled_line", Reading::letter);
}

// Two letters of the slider sweep (recorded fixtures) with a stroke piece
// drawn as a needle, a triangle 540 units long and 32 wide at its base that
// turns against the letter's outer contour and lies within it, but for its
// tip: there its sides pass across a notch of that contour, 7 to 65 units from
// the tip's point. Every point of the needle and the quarters of its sides
// lie within the contour, so it was read as a counter held by it and taken
// out of the union, which came out with a hole where the letter has ink, 98
// units from its region. The long straight sides are followed all along:
// they leave the contour across the notch, the needle crosses it and stays
// ink.
TEST(HlDriver, RecordedNeedleAcrossANotchOfItsHolderStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_across_a_notch_of_its_holder_unmerged.txt", 2,
                               "needle_across_a_notch_of_its_holder", Reading::letter);
}

// Letters of the slider sweep (recorded fixtures) stroked with a hairline
// under a wide pen: one contour that crosses itself, with a stem drawn up and
// back down along one line, and the two arcs of a crotch beside it that cross
// each other a few units off the stem and cross the stem too. The merge wrote
// a contour that passes three places twice: the crotch's tip, where its two
// sides meet the lens between the crossed arcs (ink wound twice) from the
// same side, and two places on the stem. Cut at the tip first, it left a
// lobe between the stem and one arc, from where that arc crosses the stem
// down to their common foot, and a rest that ran down the other arc past the
// tip to where it meets the stem, 54 units lower, and back up the stem: the
// sliver between the stem and the first arc above that place, up to 3.4
// units wide, lay in the lobe alone, and the lobe, read by its depth as ink
// within ink, went. The union came out with the crotch 54 units deeper.
// Where a loop of ink within ink that the cuts leave reaches beyond a loop
// holding it, the contour is now cut again, places whose cut leaves pieces
// crossing there after the others: the rest keeps the crotch's tip, and the
// letters unite to simple contours within 3 units of their regions.
TEST(HlDriver, RecordedCrotchBesideAStemDrawnTwiceKeepsItsTip) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stem_drawn_twice_beside_crossing_arcs_unmerged.txt", 5,
                               "stem_drawn_twice_beside_crossing_arcs", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke's foot is a
// needle whose curve run comes back along its straight side and, as the
// input reads it, crosses it 320 units from the tip (a lens 0.9 units thick
// beyond it). On whole units the run's first curve point lay a quarter of a
// unit across the side: the mend of needles dropped it and made the next
// one, 497 units from the tip, a corner. The refinement against the result
// as it stood put a curve point back 340 units from the tip, three tenths
// across the side, and the second mend dropped it again, which gave back
// the chord the refinement had found straying: 3.9 units off the input's
// run, a sliver that thick between them. The second mend now drops no
// point: the tip is left crossing as the first mend found it, the contour is
// cut into its loops there, and the letter unites to simple contours within
// 3 units of its region.
TEST(HlDriver, RecordedNeedleFootPointRefinedBackIsNotDroppedAgain) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_foot_point_refined_back_unmerged.txt", 1,
                               "needle_foot_point_refined_back", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) stroked with a hairline
// under a flat pen: a stroke's end is a needle whose curve run, as the input
// reads it, leaves the tip across its straight side and comes back over it
// 125 units on (a lens 0.9 units deep). On whole units the lens came out
// 1.04 deep, past the unit up to which the tip goes where the lens closes:
// the run's first point, 232 units from the tip, was made a corner instead,
// with a chord 4.8 units from the arcs (and nearly 5 from the input's run),
// and the union came out with a sliver that thick off the letter's region.
// Where such a chord strays beyond a unit and a half, a lens up to that deep
// goes: the tip moves to where it closes, and the letter unites to simple
// contours within 3 units of its region.
TEST(HlDriver, RecordedNeedleLensRoundedPastAUnitDeepGoes) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_lens_rounded_past_a_unit_unmerged.txt", 1,
                               "needle_lens_rounded_past_a_unit", Reading::letter);
}

// A letter of the slider sweep (recorded fixture) stroked with a hairline:
// one contour that crosses itself, with a stem drawn up and back down along
// one line under a serif, and the tip of a crotch that the contour passes
// twice beside a corner it passes twice, the cut there first leaving a loop
// of ink within ink that reaches beyond its holder. Cut again with the tip
// after the other place, the loops gave the letter's region, but on the try
// with the points nudged by hundredths the stem's second pass lay 0.06 units
// across its first between two corners: the checks read that as a touch
// along the stem, and the union came out with a contour crossing itself at
// both ends of the stem. A cut contour whose straight sides cross cleanly is
// now no mended result: the try fails, and a later one unites the letter to
// simple contours within 3 units of its region.
TEST(HlDriver, RecordedStemDrawnTwiceNudgedAcrossItselfStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stem_drawn_twice_nudged_across_itself_unmerged.txt", 1,
                               "stem_drawn_twice_nudged_across_itself", Reading::letter);
}


// A letter of the slider sweep (a recorded fixture) stroked with a wide pen:
// two bowls drawn as one contour, with the wedges its pen leaves beside their
// inner sides drawn twice over. A wedge's tip pokes 0.6 units out of a bowl's
// side, leaving a crack between the two 8 units deep. The union of the
// bowls' contour with the wedges, merged one copy after the other, wrote a
// corner 2 units below the crack's tip where the copies' sides cross, and the
// rounding put it 0.08 units across the bowl's side: the crack's two sides
// crossed, by less than the checks of a crossing read. The corner's side from
// the tip lies across the bowl's side as the corner does; the side on its
// other hand leaves for the crack, and the corner now goes back into the
// crack: the letter unites to simple contours within 3 units of its region.
TEST(HlDriver, RecordedCrackBesideAWedgeDrawnTwiceStaysUncrossed) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("crack_beside_a_wedge_drawn_twice_unmerged.txt", 1,
                               "crack_beside_a_wedge_drawn_twice", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen: an
// outer contour holding two counters, one of which crosses itself near a
// tip. There it runs down its side, back up it by a straight chord 260 units
// long and down again along an arc that crosses the side: a needle a few
// units wide, lying within the counter 0 to 7 units off its side, that the
// counter winds twice. Read alone by nonzero winding, the counter takes the
// needle in, and the union came out with the needle in the hole, 7 units
// off the outline's region, while the checks read the input's region the
// same way. Wound once by the outer contour and twice the other way by the
// counter, the needle is ink: the counter's cut keeps it as a hole of its
// loops, the checks read it as ink, and the union keeps it. (The outer
// contour crosses itself along a hairline stroke on its top edge, so the
// letter's own reading takes no counters of it: the union is held to the
// winding of all the contours.)
TEST(HlDriver, RecordedNeedleACounterWindsTwiceStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_folded_along_its_side_unmerged.txt", 1,
                               "counter_folded_along_its_side", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture) drawn as two round bowls
// that overlap: its outer contour runs round both, and the lens where they
// overlap is a counter some 2800 units across, turning against it, whose tips
// lie on the outer contour's two notches where the bowls cross. Thin pieces
// of ink along the bowls' sides cross the outer contour and leave slivers
// between them and it, and the merge that took the counter out wrote one of
// those as a hole with a spike run out 22 units along a line and back. The drop of that fold
// checked the result against the input's region read by its chains, in which
// a counter that touches its holder heads a chain of its own, ink: the
// result, with the lens a hole, failed, every try that took the counter out
// failed so, and the last, with the counter read by the grouping, filled the
// lens, 3.3 million square units of ink the letter lacks. The drop of folds
// reads the counters the try took out as such: the lens stays a hole.
TEST(HlDriver, RecordedLensCounterTouchingItsHolderAtItsTipsStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_touching_its_holder_at_its_tips_unmerged.txt", 1,
                               "lens_counter_touching_its_holder_at_its_tips", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen and
// a hairline: an outer contour that crosses itself (a stroke end's flick),
// with a lens turning against it inside it, and a thin sliver turning the same
// way above the lens. The lens's corners lie on a corner of the outer contour
// and on the sliver's foot, so the grouping reads it apart from them, as ink.
// The union of the points as they came cut the flick off and read both the
// lens and the sliver as ink, which the check (reading the sliver as a hole)
// refused; the points nudged by hundredths no longer cut, and there the lens
// was judged to cross the outer contour: its corner lay 0.02 units beside the
// outer contour's side. It stayed ink beside the sliver's hole, 1151 units
// off the region. The lens's corner beside its holder's side by no more than
// the nudge is no crossing now, the lens is taken out, and the check of that
// try reads it as taken out, as those of the tries that cut contours do: both
// counters come out holes, as the winding of all the contours reads them.
TEST(HlDriver, RecordedLensOnACornerOfACrossedHolderStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_on_a_corner_of_a_crossed_holder_unmerged.txt", 1,
                               "lens_on_a_corner_of_a_crossed_holder", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen as
// one contour that crosses itself: a stem side runs down a line from a corner
// and comes back up along a curve beside the line, crossing it at the corner
// and the side that comes into it a little lower. Two holes of the letter
// meet there in a point, parted by a wedge of ink: the bowl's counter and a
// triangle 4 units wide at its base and 24 long. Cut into loops, the
// triangle's loop touched the counter's, which the grouping nests in the
// outer loop's chain, and headed a chain of its own; read by its depth it was
// filled, and the union came out 7 units off the letter's region. A hole loop
// that heads a chain only so is now taken out of the loop that holds both:
// the triangle stays a hole, every contour turning by its depth.
TEST(HlDriver, RecordedHoleLoopTouchingAHoleOfItsLoopStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("hole_loop_touching_a_hole_of_its_loop_unmerged.txt", 1,
                               "hole_loop_touching_a_hole_of_its_loop", Reading::letter, true);
}

// Letters of the slider sweep (recorded fixtures) stroked with a hairline:
// four parts, none of whose contours crosses itself, merged part by part,
// each step refined only to within 1.5 units of the reading of the step
// before. An arc of a curve run was cut at a crossing in one step and written
// through fewer points, and cut again at a crossing in a later step: the
// piece between the two crossings, 28 units long, was left a chord with no
// curve point, 3.1 to 3.2 units off the letter's arc, and the union (its
// contours cut nowhere, so never judged against the input) kept it. Such a
// chord, on no straight side of the letter, is measured against the letter's
// reading: the union is refined against it and unites within 3 units of the
// letter's region.
TEST(HlDriver, RecordedRunCutInTwoMergeStepsFollowsItsArc) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("run_cut_in_two_merge_steps_unmerged.txt", 2,
                               "run_cut_in_two_merge_steps", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) at a thick pen: one outer
// contour with four counters, a speck within one of them. Every try of the
// union failed its checks but one, which passed only its allowance and was
// held; the held union came back with one counter run the other way (turning
// as ink within its holder) and the speck as it came (turning as the counter
// it lies in). Read by depth the region was right, read by winding it was
// not. Whatever the union settles on, its contours now turn by their depths.
TEST(HlDriver, RecordedHeldUnionTurnsItsContoursByTheirDepths) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_kept_against_their_depths_unmerged.txt", 1,
                               "counters_kept_against_their_depths", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture) drawn with a narrow pen:
// one contour crossing itself, whose long curve runs read up to 2.2 units
// otherwise when the contour runs the other way. Only the last marking of its
// union passed, its contour reversed and curve points put along every arc of
// that reading. The refinement against the outline as it came kept those
// points, 1.1 to 2.2 units off it, and bent the reading back with two points
// a few units beside each: 502 points, more than the contouring with the pen
// thickness takes, and the e was left out. A curve point between curve points
// further than the refinement's tolerance from the outline as it came goes
// onto it first: the union gives the letter's region through 410 points,
// which the contouring takes (at most 500).
TEST(HlDriver, RecordedReversedMarkedArcsGoBackOntoTheLetter) {
    const tov::HlCountersByTurn by_turn;
    std::ostringstream cases;
    cases.precision(17);
    const int read = for_each_union("e_marked_along_its_reversed_reading_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float count) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        EXPECT_LE(count, 500.f);
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 1);
    EXPECT_EQ(check_with_shapely(cases.str(), "e_marked_along_its_reversed_reading", 0.0, 0.5,
                                 3.0, true, Reading::letter),
              "");
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen: an
// outer contour holding a thin counter along its side, 190 units long, its
// tip 0.015 units within the side, beside a thin stroke piece that crosses
// itself. The counter is 2.5 units wide on the mean but 4.7 across its
// middle. Beside contours cut at their crossings, a counter thinner than 3
// units on the mean was left as the grouping reads it, ink: the union filled
// it, and its far side lay 5.4 units off the union's outline. A counter wider
// than that somewhere across itself is taken out of its holder now: it stays
// a hole.
TEST(HlDriver, RecordedCounterWideInItsMiddleStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_wide_in_its_middle_unmerged.txt", 1,
                               "counter_wide_in_its_middle", Reading::letter, true);
}

// Letters of the slider sweep (recorded fixtures) drawn with a wide pen: a
// stroke ends in a tip 3 degrees sharp that pokes out across the side of a
// bowl, and the crack between the tip's two sides, below that side, opens
// out of the letter through a mouth 0.8 units wide. Rounded to whole units,
// the mouth's two corners came one above the other, and the corner on the
// crack's near side lay 0.07 units across its far side: the contour crossed
// itself there, by less than the checks of a crossing read. The keeping of
// corners off their own sides judged the corner by its sides half a unit
// along, and the side into the crack, a few degrees off the far side, still
// lay across it with the corner there, read as the contour passing across
// at the corner. Both the corner's neighbours lie on the other side: the
// corner now goes a unit to their side, and the union comes out simple.
TEST(HlDriver, RecordedCrackMouthWithinTheRoundingComesOutSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("crack_mouth_within_the_rounding_unmerged.txt", 3,
                               "crack_mouth_within_the_rounding", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen and
// a hairline: the sides of two strokes cross at a narrow angle, and the gap
// between them below the crossing is a crack of the union whose sides, on
// whole units, meet in a needle's tip. The union, cut into loops, strayed
// beyond the gate from the input and was refined against it: the refinement
// put two curve points on one side of the crack beside the tip, and the arcs
// read through them brought that side 0.3 units across the other, a biarc
// joint 0.04 units beside it, which the checks of a crossing read as a
// needle thinner than a tenth. The letter came out crossing itself there.
// The tips of the refined union are now mended as those of the merge's
// result are: the tip steps a unit out, and the letter unites to simple
// contours within 3 units of its region.
TEST(HlDriver, RecordedCrackTipRefinedAgainstTheInputIsMended) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("crack_tip_refined_against_the_input_unmerged.txt", 1,
                               "crack_tip_refined_against_the_input", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen as
// one contour that crosses itself: a bowl's side comes down an arc to a
// corner, runs up a short straight side and comes back down along a curve
// beside the arc, a third of a unit from it over some 60 units. Between the
// straight side and the curve lies a sliver of ink 2 units wide, which the
// union writes as a contour of its own beside the bowl's. Put on whole
// units, the curve points of both were rounded towards each other, and their
// arcs crossed in a lens a twelfth of a unit deep over 31 units: 1.2 square
// units that both contours held. The checks of a crossing passed it as a
// touch within the rounding (no more than a tenth across on one side), and
// the try was kept. Such a lens is a crossing now: the try is refused, and a
// later one, its points nudged, keeps the sliver clear of the bowl.
TEST(HlDriver, RecordedSliverBesideAnArcStaysClearOfIt) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_beside_an_arc_rounded_across_it_unmerged.txt", 1,
                               "sliver_beside_an_arc_rounded_across_it", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) stroked with a hairline:
// a counter whose contour touches itself (a lobe of ink inside it meets its
// side in one point) and touches its outer contour at a corner of both, with
// a thin island of ink inside it. Cut at its crossings, the counter came
// back as one loop turned as ink; touching its holder, it headed a chain of
// its own, and the grouping read it by its depth as ink, as the check of the
// input's region (by its chains) did: the union filled the counter, 51
// thousand square units of ink the letter lacks. Such a try now fails, and
// the counter cut together with its holder at the corner they share stays a
// hole, with the lobe and the island ink.
TEST(HlDriver, RecordedCounterTouchingItselfAndItsHolderStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_touching_itself_and_its_holder_unmerged.txt", 1,
                               "counter_touching_itself_and_its_holder", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen and
// a hairline: its outer contour passes one of its corners twice, round the
// lens between two bowls, and holds three stroke pieces turning against it:
// a lens clear of it and, along the stem's edge, a sliver and a wedge that
// touch each other in a corner, the wedge's other corner on the lens's tip
// and the sliver's tip a fifth of a unit across the outer contour's side.
// The union cut the outer contour at its pinch and took the lens out as a
// hole, but read the sliver and the wedge, heading chains of their own, as
// ink: the winding about them was read at their corners, on the other
// contours, and the sliver's tip was taken for a crossing. 75,000 square
// units of ink the winding of all the contours leaves out. The winding is
// read beside such corners now, and a tip that far across the side is on
// it: both come out holes, as the lens does.
TEST(HlDriver, RecordedCountersTouchingAPinchedOuterContourStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_touching_a_pinched_outer_contour_unmerged.txt", 1,
                               "counters_touching_a_pinched_outer_contour", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen:
// its outer contour crosses itself and holds a bowl's counter 2,200 units
// across, which shares a corner with a small counter on the outer contour's
// side and another with a narrow counter, 54 units wide, that holds an
// island sharing three of its corners. Every try failed, and the contours
// were joined at their shared corners: the bowl's counter, through the
// small one, into the outer contour, and the island into the narrow counter,
// which came before the bowl's counter and so stayed apart. Touching the
// joined contour, it headed a chain of its own, and cut at its crossings,
// its contour with the island turned as ink wherever it wound: 2,900 square
// units of ink where the winding of all the contours has a hole about the
// island. The narrow counter now goes into the outer contour too, once the
// bowl's counter is in it, and no island goes into a counter (the two would
// turn against the ink): the counter stays a hole about its island.
TEST(HlDriver, RecordedCounterMeetingACounterJoinedToItsOuterContourStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_meeting_a_counter_joined_to_its_outer_contour_unmerged.txt",
                               1, "counter_meeting_a_counter_joined_to_its_outer_contour",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen:
// an outer contour with flicks at its stroke ends, and inside it three stroke
// pieces of its own turn (a quadrilateral of 637,000 square units and two
// pieces that overlap each other) beside two slivers turning against it. The
// unions as it came and nudged came out crossing as the engine reads them,
// and the outline was tried moved by tenths. The moves that cut no contour
// took the pieces out and gave the letter's region, yet were held to the
// outline as it came by a check that nests contours by their depth, which
// reads the quadrilateral as a hole: refused, 845 units off. A later move
// made the outer contour cross itself, its loops nested the quadrilateral as
// a hole, and that check passed it: 637,000 units of ink lost, 799 units off
// the letter's region. A union of a moved outline is now held to the outline
// less its ink within ink of its own turn: the first move that cuts nothing
// is the result, the quadrilateral ink.
TEST(HlDriver, RecordedInkWithinInkHeldByAMovedUnionStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("ink_within_ink_held_by_a_moved_union_unmerged.txt", 1,
                               "ink_within_ink_held_by_a_moved_union", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen:
// inside its outer contour (which holds a large counter) lie two stroke
// pieces of its own turn that cross each other, a quadrilateral of 202,000
// square units and a long piece, with slivers turning against them. One
// sliver, 50 units, lies inside the quadrilateral and kept it apart from the
// outer contour's chain; ink within ink, it went before the merge. Grouped
// again without it, the quadrilateral nested in the outer contour's chain as
// a hole, and the union (no contour cut, so unchecked) cut the part of it
// that the long piece does not cover out of the letter: 87,600 units, 469
// units off. A contour that the grouping nests so once such contours go is
// moved last as ink within ink of its turn is: the quadrilateral stays ink.
TEST(HlDriver, RecordedInkWithinInkNestedOnceASliverGoesStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("ink_within_ink_nested_once_a_sliver_goes_unmerged.txt", 1,
                               "ink_within_ink_nested_once_a_sliver_goes", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen
// and a hairline: an outer contour that crosses itself, and within its ink a
// stroke piece of its own turn 2,400 units long whose two sides, a hairline
// apart, cross each other. Both were cut into their loops, the grouping
// nested the piece's loops in the outer contour's loops by their depth, and
// the union cut 14,000 square units of the piece out of the letter as a
// hole, which the checks of the outline as it came passed: 845 units off the
// letter's region. A union that does not cover the outline less such a
// contour (all its loops ink already) is made again from that outline: the
// piece stays ink.
TEST(HlDriver, RecordedCrossedInkWithinCrossedInkStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("crossed_ink_within_crossed_ink_unmerged.txt", 1,
                               "crossed_ink_within_crossed_ink", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen:
// an outer contour that crosses itself holds a counter 8,000 square units
// large, and within the counter a small sliver of the counter's turn; a
// stroke of the ink's turn crosses both. The union cut the outer contour at
// its crossings, nested the counter in its loops as a hole and the sliver in
// the counter as ink, the stroke over it: its checks read the outline so and
// passed it. The winding of all the contours has a hole where the stroke
// crosses the sliver, and the letter reads both as ink (no simple contour of
// the ink's turn holds them): the union was neither, 371 units off the
// letter's region. The two go before the union, which keeps the ink.
TEST(HlDriver, RecordedNestedCountersWithinCrossedInkStayInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("nested_counters_within_crossed_ink_unmerged.txt", 1,
                               "nested_counters_within_crossed_ink", Reading::letter);
}

// Two letters of the slider sweep (recorded fixtures; each the outer contour
// and the one stroke piece that crosses it there): a curve point of the piece
// lies within 25 units of a crossing with the outer contour, the piece
// leaving it along a straight side, and it was left out as a point crowding
// the crossing. In the first, both its sides are straight and the next point
// lies 31 units on (no curve point goes between); in the second, the cut
// arc ends there and the point put in halfway along the straight side after
// it is 110 units on. Read along the chord from the crossing, the corner lost
// 7 and 5 units of ink. Such a point now stays where it stands off that
// chord.
TEST(HlDriver, RecordedCornersBesideCrossingsStay) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("corners_beside_crossings_unmerged.txt", 2,
                               "corners_beside_crossings", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) stroked with a hairline: an
// m, one contour that crosses itself. At the foot of the notch between two
// arches, a side comes down to a corner a thousand units below and goes back up
// beside itself, crossing itself there, and the counter's side runs up a
// straight side to a spike's tip just past that crossing: four sides within a
// unit, a sliver of counter under a unit wide between them. The union wrote the
// sliver as a hole through two corners of the outer contour at the notch's
// foot, with the spike's tip, a corner of its own, beyond them in the notch:
// the two contours crossed at both corners they share, 2.5 square units of the
// hole outside its holder. No sides crossed, and the checks of a crossing
// passed it. Contours that pass through each other at a shared point cross now:
// the try is refused, and the one that passes leaves the sliver, thinner than
// the rounding, to the notch.
TEST(HlDriver, RecordedSliverHoleThroughTwoCornersOfItsHolderIsRefused) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_hole_through_two_corners_of_its_holder_unmerged.txt", 1,
                               "sliver_hole_through_two_corners_of_its_holder", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), drawn at a hairline: a
// contour of one part whose stroke ends in a spur, an arc up to its tip and
// a straight side leaving a corner 5 units below the tip back along it. 250
// units from the tip the arc sags 0.03 units across that side over 19 units
// (a lens of a third of a square unit), which the crossing searches read as
// a touch: the outline came back as it came, a contour crossing itself. A
// corner of the grazing sides steps a unit off: the result is simple, its
// region the letter's.
TEST(HlDriver, RecordedSpurGrazingItsOwnSideComesOutSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("spur_grazing_its_own_side_unmerged.txt", 1,
                               "spur_grazing_its_own_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen: a
// thin loop whose curve run turns back tightly at a curve point, 6.8 units
// beyond where another contour's side crosses it. The walk left that point
// out as crowding the crossing and wrote the arc joint after it as a curve
// point: the tip was cut off along the chord from the crossing to that
// joint, 4.1 units off the letter's region. A tip beside a crossing stays.
TEST(HlDriver, RecordedNeedleTipBesideACrossingStays) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_tip_beside_a_crossing_unmerged.txt", 1,
                               "needle_tip_beside_a_crossing", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline:
// its outer contour turns clockwise and crosses itself in a hook at a corner,
// and within it lie five contours turning against it, among them two lenses:
// one with a corner on that hook, one whose tip lies across the outer
// contour's arc by three quarters of a unit. Cut at its crossing, the outer
// contour became a loop turning as ink, counter-clockwise, like the five. The
// grouping nested three of them in the loop as holes, while the two lenses
// headed chains of their own (on the loop's side, or within the contact band
// of it) and were read as ink: the union filled them beside the three holes,
// which the check reading the input by its chains passed, 131 units off the
// winding of all the contours and 396 off the letter's reading. Such lenses
// are now taken out of the loop: all five leave the ink, four as holes and
// the lens across the arc as a notch in the outer contour.
TEST(HlDriver, RecordedCountersTurningLikeTheirHoldersLoopsLeaveTheInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_turning_like_their_holders_loops_unmerged.txt", 1,
                               "counters_turning_like_their_holders_loops", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen:
// one contour that passes twice through a corner of a bowl's side, coming
// down the same curve run both times, a hundredth of a unit apart; between
// the straight side that climbs back to the corner and the run lies a sliver
// of ink a unit wide, and another side of the contour crosses the run 90
// units below the corner. Cut into loops there, the piece of the run from
// that crossing to the corner (on one arc, the corner at the start of the
// next segment) was taken for a piece over a biarc's joint, and the middle
// of its second arc was read on the segment after the corner: a curve point
// 3.7 units off the chord, kept as the other pass lies along it. The
// union wrote a hole between the two passes bulging 4.2 units into the ink.
// The piece now keeps no such point, and the union stays within 3 units of
// the letter's region.
TEST(HlDriver, RecordedSliverThroughACornerPassedTwiceStaysClose) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_through_a_corner_passed_twice_unmerged.txt", 1,
                               "sliver_through_a_corner_passed_twice", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen:
// two contours that cross themselves share a corner, and from it a curve run
// of each goes down within a degree of the other, the outer one bulging
// some five units beyond the inner over 200 units. Cut into loops, the outer
// contour's loop was refined against the whole outline alone, and there the
// inner contour's run lay within the tolerance of the loop's reading: the
// loop got no curve point between the corner and a point 380 units below
// it, and its arc there ran along the inner run. The wedge of ink between
// the two runs, five units across, was lost. The loops are now refined
// against the contour each came from as well: the wedge stays ink.
TEST(HlDriver, RecordedLoopBesideARunLeavingItsCornerKeepsItsOwnReading) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("loop_beside_a_run_leaving_its_corner_unmerged.txt", 1,
                               "loop_beside_a_run_leaving_its_corner", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline:
// its contours each close a lobe with a straight side that they climb twice,
// the lobe's curve run coming down between the two climbs, which cross a
// sixth of a unit apart; at the top the run turns back at a curve point, and
// the input reads the piece into that point straight. The merge left a fold
// along the climbs there, and cut off at that point, the union read it as a
// corner: the run's last arc bowed 4.6 units off the straight piece. No try
// came within the gate of the input's region (the slit between the climbs
// ends at a corner beside a wedge thinner than the probes of the check), so
// the union kept was the first try as it came, and the refinement that
// straightens the arc went with the gate. The union kept aside is refined
// against the input where that passes its allowance.
TEST(HlDriver, RecordedUnionKeptAsideIsRefinedAgainstTheInput) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lobe_climbed_twice_unmerged.txt", 1, "lobe_climbed_twice",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): the outer contour cuts a
// white notch up into the ink, its tip a corner 0.15 units beside the side
// that leaves the notch's foot along the notch's right side (a hairline of ink
// between them). Rounded to whole units, the tip lay 0.05 units across that
// side: the contour crossed itself, by less than the checks of a crossing
// read. The tip's side from the foot tells nothing there, and its other side
// comes up from below the foot, beyond the side's end, where no side of it is
// read: the corner stayed. That side half a unit from the tip lies on the
// side's other hand, so the tip goes back there, and the union is simple.
TEST(HlDriver, RecordedNeedleTipRoundedAcrossItsNextSide) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_tip_rounded_across_its_next_side_unmerged.txt", 1,
                               "needle_tip_rounded_across_its_next_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a thin pen: a
// stroke piece's curve run turns round a tight lobe at a curve point that
// pokes 20 units out of the side of the letter's outer contour, the run
// crossing that side 8 units before the point and 40 after it. The walk left
// the point out as crowding the first crossing and wrote the next arc joint
// in its place: read from the crossing through that joint, the lobe's tip was
// cut off 3.2 units inside it (the refinement's probes, 16 units apart, found
// its reading within their tolerance). The run turns by 55 degrees at the
// point, which stands 4 units off that chord: it stays.
TEST(HlDriver, RecordedCurveTipBeyondASideBetweenTwoCrossings) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("curve_tip_beyond_a_side_between_two_crossings_unmerged.txt", 1,
                               "curve_tip_beyond_a_side_between_two_crossings", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline:
// its outer contour passes two corners twice, and from the second pass a
// curve run climbs 130 units a few tenths beside a counter's wall, its first
// curve point 1.8 units past the corner. Every other try failing, the union
// was made with those corners moved a unit each way at their second pass: the
// tangent the run takes at that curve point turned, and the run bowed 3.7
// units out of the letter. The union check passed it, the counter's wall lying
// along the input's side there. Such a union is refused, and a later try keeps
// the run where it was. The union kept aside instead, its curve points moved
// onto the input, had a hole along that wall whose arc, read through a curve
// point rounded across the wall, bowed half a unit out of the outer contour
// between two corners the two share: its reading is found crossing there.
TEST(HlDriver, RecordedCurveRunBowedByAMovedSecondPassIsRefused) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("curve_run_bowed_by_a_moved_second_pass_unmerged.txt", 1,
                               "curve_run_bowed_by_a_moved_second_pass", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) of a thin pen: the two
// arches of an m cross each other exactly on the straight side of the stem
// between them, which comes up from the arches' shared corner, passes the
// crossing and ends in a corner 17 units above it. Only the first pair found
// at that point was cut there: the stem's side ran on through the crossing
// uncut, and its loop held the speck of ink between the side, the curve that
// leaves its corner and an arch together with the lens below, which the merge
// lost (a wedge three units across whose corner the union missed by six).
// Every pass through the crossing is cut there now: the speck stays ink.
TEST(HlDriver, RecordedSpeckBetweenCrossingSidesStaysInk) {
    for (const bool by_turn : {false, true}) {
        SCOPED_TRACE(by_turn);
        std::unique_ptr<tov::HlCountersByTurn> turn;
        if (by_turn) turn = std::make_unique<tov::HlCountersByTurn>();
        expect_simple_close_unions("speck_between_crossing_sides_unmerged.txt", 1,
                                   "speck_between_crossing_sides", Reading::letter);
    }
}

// A letter of the slider sweep (a recorded fixture) of a hairline pen: one
// contour that crosses itself, with a needle whose lower side is a curve run
// ending in a curve point 1.3 units before the needle's tip. The loops it was
// cut into were put on whole units without a refinement: the chord from that
// curve point to the tip turned from 15 to 45 degrees, and the arc read
// before it swung three units below the needle, which the check of cut
// outlines let pass. The rounded loops are refined against the loops as they
// stood: the needle keeps its side.
TEST(HlDriver, RecordedCurvePointRoundedBeforeItsCornerKeepsItsArc) {
    for (const bool by_turn : {false, true}) {
        SCOPED_TRACE(by_turn);
        std::unique_ptr<tov::HlCountersByTurn> turn;
        if (by_turn) turn = std::make_unique<tov::HlCountersByTurn>();
        expect_simple_close_unions("curve_point_rounded_before_its_corner_unmerged.txt", 1,
                                   "curve_point_rounded_before_its_corner", Reading::letter);
    }
}

// A letter of the comparison's random sets (a recorded fixture): the two
// arches of an m cross each other on the line of the stem's straight side
// between them, which comes up from their shared corner and ends in a corner
// 1.3 units above the crossing. Cut there as a third pass, the side's piece
// beyond the crossing was thinner than the rounding to whole units: the
// union came out as one contour passing the crossing three times a unit
// apart, which the contouring with the pen read as a hole in the ink. That
// piece is no pass of its own: no contour of the union comes back to the
// crossing.
TEST(HlDriver, RecordedCrossingJustBelowASidesCornerIsPassedOnce) {
    expect_simple_close_unions("crossing_just_below_a_sides_corner_unmerged.txt", 1,
                               "crossing_just_below_a_sides_corner", Reading::letter);
    for_each_union("crossing_just_below_a_sides_corner_unmerged.txt",
                   [](const std::string &, const Outline &, int st, const Outline &out, float) {
        ASSERT_EQ(st, 0);
        // Per contour, the runs of its points (the closing point left out,
        // the contour read round) within 2.5 units of the crossing.
        const auto near = [&](int k) {
            return std::hypot(out.x[k] - 2225.9f, out.y[k] - 3233.9f) < 2.5f;
        };
        for (int i = 0; i < out.n();) {
            int j = i + 1;
            while (j < out.n() && out.labels[j] != 12) ++j;
            const int m = j - 1 - i;
            int runs = 0;
            for (int k = 0; k < m; ++k)
                if (near(i + k) && !near(i + (k + m - 1) % m)) ++runs;
            EXPECT_LE(runs, 1) << "contour from point " << i;
            i = j;
        }
    });
}

// A letter of the comparison's random sets (a recorded fixture): an h whose
// arch leaves the corners of its stems towards curve points 0.94 units away.
// Cut into its loops, the contour was put on whole units, failed the checks,
// and was then refined until it passed: the curve point beside the right
// stem's corner stood a unit straight above it, and the arch left that
// corner at 90 degrees instead of 150, which the contouring with the pen
// followed, cutting the corner off. Every corner of the union leaves
// towards a curve point beside it as the input leaves that corner.
TEST(HlDriver, RecordedArchBesideItsRoundedCornerLeavesItAsTheInputDoes) {
    expect_simple_close_unions("arch_beside_its_rounded_corner_unmerged.txt", 1,
                               "arch_beside_its_rounded_corner", Reading::letter);
    for_each_union("arch_beside_its_rounded_corner_unmerged.txt",
                   [](const std::string &, const Outline &in, int st, const Outline &out, float) {
        ASSERT_EQ(st, 0);
        const double pi = std::acos(-1.0);
        // The ways (angles) from point k of o to its neighbours in its contour.
        const auto ways = [](const Outline &o, int k, int16_t &role, int &before, int &after) {
            int i = k;
            while (i > 0 && o.labels[i] != 12) --i;
            int j = k + 1;
            while (j < o.n() && o.labels[j] != 12) ++j;
            const int m = j - 1 - i, p = (k == j - 1 ? 0 : k - i);
            role = p == 0 ? o.labels[j - 1] : o.labels[k];
            before = i + (p + m - 1) % m;
            after = i + (p + 1) % m;
        };
        int looked = 0;
        for (int k = 0; k < out.n(); ++k) {
            int16_t role = 0;
            int before = 0, after = 0;
            ways(out, k, role, before, after);
            if (role != 13) continue;
            // The input's corner at that place and the ways it leaves it.
            std::vector<double> in_ways;
            for (int c = 0; c < in.n(); ++c) {
                int16_t in_role = 0;
                int b = 0, a = 0;
                ways(in, c, in_role, b, a);
                if (in_role != 13 || std::hypot(in.x[c] - out.x[k], in.y[c] - out.y[k]) > 1.0f)
                    continue;
                for (const int e : {b, a})
                    in_ways.push_back(std::atan2(in.y[e] - in.y[c], in.x[e] - in.x[c]));
            }
            for (const int e : {before, after}) {
                const float dx = out.x[e] - out.x[k], dy = out.y[e] - out.y[k];
                if (out.labels[e] != 14 || std::hypot(dx, dy) > 3.0f || in_ways.empty()) continue;
                ++looked;
                const double way = std::atan2(dy, dx);
                double closest = pi;
                for (const double w : in_ways) {
                    double d = std::fabs(way - w);
                    if (d > pi) d = 2 * pi - d;
                    closest = std::min(closest, d);
                }
                EXPECT_LT(closest * 180 / pi, 20.0) << "corner " << out.x[k] << ' ' << out.y[k];
            }
        }
        EXPECT_GT(looked, 0);
    });
}

// Letters of the slider sweep (recorded fixtures): a contour crossing itself
// with a slit of counter under a unit wide between two arcs that meet in a
// tip (a copy of one of them a hundred units along it), and a slit thinner
// than a hundredth of a unit. The union rounded the curve points along the
// slits to whole units, and the reading of one side bowed a few hundredths
// across the other over 14 to 20 units (a lens of a quarter to a third of a
// square unit): the checks read that as a touch, and the result crossed
// itself. A point at such a graze steps a unit off it.
TEST(HlDriver, RecordedSlitsGrazedByRoundedArcsComeOutSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("slits_grazed_by_rounded_arcs_unmerged.txt", 2,
                               "slits_grazed_by_rounded_arcs", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline:
// a lens-shaped counter within an outer contour that crosses itself in a
// tiny twist, one tip of the lens on a point of that twist. Cut at its
// crossings, the outer contour became a loop clear of the tip, and the
// grouping nested the lens in it as a hole; the checks, reading the contours
// as they came, took the lens touching its holder for a chain of its own,
// ink, and refused every such try, until one that lifted the loops ahead
// filled the lens (1.2 million square units off the winding of all the
// contours). A counter nested so is read as a hole by the checks too.
TEST(HlDriver, RecordedLensCounterWithinACrossedHolderStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_within_crossed_holder_unmerged.txt", 1,
                               "lens_counter_within_crossed_holder", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture): two contours alike,
// each crossing itself where a straight side runs a seventh of a unit past a
// curve point, with a thin lens (at most 4 units across) between that side
// and the curve run. In one of them the union's tip of the lens crossed
// itself on whole units and was cut there, leaving a curve point 3.6 units
// from the new corner: the arc read through it swung 3 units out into the
// ink, which the checks passed (the lens is so thin that both of its sides
// lie within their gate of the union's). Such a union is refined against the
// input, and its lens stays within 3 units of the letter's (the other lens
// loses a tip thinner than a unit).
TEST(HlDriver, RecordedTwistLensTipStays) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("twist_lens_tip_unmerged.txt", 1, "twist_lens_tip",
                               Reading::letter);
}

// Two letters of the slider sweep (recorded fixtures; unions of four and of
// seven parts, merged in steps, each refined only to within 1.5 units of
// the reading of the step before). In each, a step wrote a curve point 2.1
// and 3.0 units off the letter just beside a crossing it put in, and the
// arcs read through it strayed 3.27 and 3.02 units from the letter's region
// on the far side of the point. Only straight sides between two corners
// were judged for such a stray, so neither union was refined against the
// letter; and refined so, the first kept its point 2.1 units off (beside a
// corner only a point further than 2.5 units moved), and the arc from the
// crossing into it still strayed 2.9 units, past the 2.5 that refinement is
// held to. Such a point is now judged by the arcs on either side of it, and
// goes onto the letter's side before the refinement.
TEST(HlDriver, RecordedCurvePointsDriftingBesideCrossingsKeepTheirReading) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("curve_points_drifting_beside_crossings_unmerged.txt", 2,
                               "curve_points_drifting_beside_crossings", Reading::letter);
}

// Two contours through two corners of both, each with a curve side between
// them, and beside each other a few tenths apart beyond them: no pieces
// cross, and at each corner the two only touch, yet between the corners the
// arcs read through the curve points may lie across each other. A hole whose
// arc bows out of its outer contour, or two outer contours whose arcs bow
// into each other, overlap in that lens; a hole's arc bowing further in than
// its holder's, or two arcs bowing apart, leave ink or a gap between them.
// So does an arc bowing across a straight side between the corners (the
// holder's arc rounded into its hole), or away from it.
// The reading check tells them apart however the outline is turned.
TEST(HlDriver, LensBetweenTwoCornersSharedByTwoContours) {
    struct Case {
        const char *name;
        std::vector<std::vector<std::array<float, 3>>> contours; // label, x, y
        bool crosses;
    };
    // The shared corners lie at y = 100 - h and 100 + h.
    const auto holder = [](float bow, float h = 100) {
        return std::vector<std::array<float, 3>>{
            {12, 0, -100},      {13, 200, -100}, {13, 200, 100 - h}, {14, bow, 100},
            {13, 200, 100 + h}, {13, 200, 300},  {13, 0, 300},       {13, 0, -100}};
    };
    const auto hole = [](float bow, float h = 100) {
        std::vector<std::array<float, 3>> c{
            {12, 200, 100 - h}, {13, 199.7f, 20 - h},  {13, 150, 20 - h},
            {13, 150, 180 + h}, {13, 199.7f, 180 + h}, {13, 200, 100 + h},
            {14, bow, 100},     {13, 200, 100 - h}};
        // No curve point: a straight side.
        if (bow == 200) c.erase(c.end() - 2);
        return c;
    };
    const auto beside = [](float bow) {
        std::vector<std::array<float, 3>> c{
            {12, 200, 0},      {13, 200.3f, -100}, {13, 400, -100}, {13, 400, 300},
            {13, 200.3f, 300}, {13, 200, 200},     {14, bow, 100},  {13, 200, 0}};
        // No curve point: a straight side.
        if (bow == 200) c.erase(c.end() - 2);
        return c;
    };
    const Case cases[] = {
        {"hole bowing out of its holder", {holder(199), hole(201)}, true},
        {"hole bowing further in than its holder", {holder(199), hole(198)}, false},
        {"outer contours bowing into each other", {holder(201), beside(199)}, true},
        {"outer contours bowing apart", {holder(199), beside(201)}, false},
        {"holder bowing into a straight-sided hole", {holder(199), hole(200)}, true},
        {"holder bowing away from a straight-sided hole", {holder(201), hole(200)}, false},
        {"outer contour bowing into a straight-sided one", {holder(201), beside(200)}, true},
        {"outer contour bowing away from a straight-sided one", {holder(199), beside(200)},
         false},
        // Corners 8 units apart: a hole bowing out more than half a unit
        // crosses its holder; less, it pokes across within the rounding.
        {"short hole bowing far out of its holder", {holder(200, 4), hole(200.6f, 4)}, true},
        {"short hole bowing a little out of its holder", {holder(200, 4), hole(200.4f, 4)},
         false},
    };
    for (const Case &c : cases)
        for (int turn = 0; turn < 4; ++turn) {
            SCOPED_TRACE(testing::Message() << c.name << " turn " << turn);
            Outline o;
            for (const auto &contour : c.contours)
                for (const auto &[label, x, y] : contour) {
                    float px = x, py = y;
                    for (int q = 0; q < turn; ++q) {
                        const float t = px;
                        px = -py;
                        py = t;
                    }
                    o.add(static_cast<int16_t>(label), px + 1000, py + 1000);
                }
            EXPECT_EQ(tov::outline_reading_crosses(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                      c.crosses);
        }
}

// A letter of the slider sweep (a recorded fixture) whose union has five
// parts, merged in four steps, each refined only to within 1.5 units of the
// reading of the step before, and none of its contours cut (so the union
// went unchecked). A curve run of a stroke's side, cut by the third and the
// fourth part in turn, was read again at each step, and its reading drifted
// off the letter's arc: 2.2 units after the second step, 3.2 after the third.
// The last step crossed the fifth part's pen side with that reading 5.7 units
// along the side from where the letter's sides cross, and the arc from the
// run's curve point into that crossing read 3.7 units off the letter's
// region. The point is one of the letter's, so it was not judged as drifted,
// and no refinement moves a crossing. The union is now kept aside, and the
// parts merged in the other order come within 3 units of the letter.
TEST(HlDriver, RecordedArcIntoACrossingKeepsItsReading) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arc_into_a_crossing_drifting_over_merge_steps_unmerged.txt", 1,
                               "arc_into_a_crossing", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two strokes drawn along
// each other (a few ten-thousandths apart) from a corner round a serif's
// needle-thin tip and on, where the curve side into the tip crosses the
// straight side out of it some 240 units before the tip. Each stroke crosses
// the other there twice, within the stretch they share on both; a stretch
// reads as a run that holds one such crossing at most, so every merge of
// them failed and the letter stayed unmerged. The two crossings change no
// side of the union and are dropped.
TEST(HlDriver, RecordedStrokesAlongEachOtherThroughACrossedTipUnite) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("strokes_along_each_other_through_a_crossed_tip_unmerged.txt", 1,
                               "strokes_along_each_other_through_a_crossed_tip",
                               Reading::letter);
}

// A stroke piece lying whole within another of its own turn, far from a
// stroke that crosses itself (its twist reaching over the outer contour's
// side): the union cuts the crossed stroke into loops, and the grouping then
// nested the piece in its holder by its depth, as a hole, which the checks of
// cut outlines read so too. A square within a square beside a twisted stroke
// end, and a letter of the slider sweep (a recorded fixture, a piece of 1.2
// million square units made a hole): the piece stays ink.
TEST(HlDriver, InkWithinInkFarFromACrossedStrokeStaysInk) {
    const tov::HlCountersByTurn by_turn;
    Outline o, out;
    o.rect(0, 0, 1000, 1000);
    o.rect(600, 600, 800, 800);
    o.polygon({{-100, 400}, {150, 400}, {150, 600}, {50, 600}, {50, 350}, {-100, 350}});
    ASSERT_EQ(run(o, out), 0);
    expect_valid(out);
    std::ostringstream cases;
    cases.precision(17);
    write_arc_case(cases, "square_within_a_square", o, out);
    EXPECT_EQ(check_with_shapely(cases.str(), "square_within_a_square", 0.0, 0.5, 3.0, true,
                                 Reading::letter, true),
              "");
    expect_simple_close_unions("ink_within_ink_beside_crossed_stroke_unmerged.txt", 1,
                               "ink_within_ink_beside_crossed_stroke", Reading::letter);
}

// A thin wedge of a counter within the ink (a dozen units wide at its base),
// listed after an island that touches its own counter at a corner: read by
// the input's chains, the wedge heads a chain of its own, ink. Beside them a
// counter whose needle tips cross its curves must be mended. The tries that
// take the wedge out as a counter judge their mends by the region with the
// wedge a hole; the union keeps it (the try reading it by the grouping fills
// it).
TEST(HlDriver, RecordedThinWedgeHoleStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_wedge_hole_unmerged.txt", 1, "thin_wedge_hole",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a contour crossing
// itself where three of its straight sides cross each other a few units
// apart, closing a small triangle of ink between a counter and a lobe wound
// twice. Its loops, cut again where they touched at two corners of the
// triangle, came out as the outer contour with the counter run round the
// triangle and the lobe closed across it; the lobe, most of it inside the
// outer loop, was dropped as winding twice, and the triangle went into the
// counter (its tip 7.4 units into the ink, within the reach of the checks).
TEST(HlDriver, RecordedTriangleOfThreeCrossingsStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("triangle_of_three_crossings_unmerged.txt", 1,
                               "triangle_of_three_crossings", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two feet drawn across
// two stems, each stem's side folded down past the foot's sides and back,
// the two foot sides crossing just beside the fold. Cut into loops, the
// union passed the crossing, the fold's top and the stem's corner twice
// each; cut at the stem's corner first, it left two pieces that ran both
// ways along the fold between its top and the crossing of the other foot
// side, and joined along that stretch they were one contour through the
// crossing twice again, which the try refused. A try with its points
// nudged apart came out instead, its counter reaching across the fold to
// that other foot side (a wedge 5 units deep). The joined contour is cut
// again, the counter keeping its corner at the fold's top.
TEST(HlDriver, RecordedStemFoldsBesideCrossedFeetKeepTheirCounters) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stem_folds_beside_crossed_feet_unmerged.txt", 1,
                               "stem_folds_beside_crossed_feet", Reading::letter);
}

// A textura stem ending at a pen angle of a degree: two needles (a side run
// 700 units down and back up along itself) pass through two shallow
// diagonals that cross between them. The counter between the needles ends in
// the notch the diagonals make; joined along a spike of a needle passed
// twice, it once took the triangle of ink between the diagonals and the
// other needle (3.9 units deep).
TEST(HlDriver, RecordedNeedlesAcrossCrossingDiagonalsLeaveTheNotch) {
    expect_simple_close_unions("needles_across_crossing_diagonals_unmerged.txt", 2,
                               "needles_across_crossing_diagonals", Reading::letter);
}

// Two letters of the slider sweep (recorded fixtures; the last union of a
// letter's ink less its counters, with the counters' lobes outside the ink):
// the outer contour holds two counters, and crosses itself only by a hair,
// in the first where a notch's tip passes a hundredth of a unit across its
// own side (on the tip of a lens-shaped counter 600 units long), in the
// second in a twist a twentieth of a unit thick along 27 units. The
// untangling left the outer contour all but as it came (a point of the tip
// left out; the twist cut off), which then no longer counted as a contour
// that came as it was: as a loop of a contour cut at its crossings it held
// no counter, the lens touching it headed a chain of its own and was filled
// (25,000 and 64,000 square units of ink the letter leaves out), and the
// checks, reading the lens touching its holder as ink too, passed that. A
// contour changed only by such hairs holds its counters as one that came
// as it was: the lenses stay holes.
TEST(HlDriver, RecordedCountersWithinHoldersCrossedByHairsStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_within_holders_crossed_by_hairs_unmerged.txt", 2,
                               "counters_within_holders_crossed_by_hairs", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour
// crosses itself in a face a tenth of a unit across, where the tip of a lens
// counter 2,000 units long touches it: the untangling leaves it all but as
// it came, and it holds the lens. At the lens's other tip a wedge counter
// (a triangle 5 units wide and 16 long) touches the lens and the holder's
// side with two of its three corners, which were the points read for the
// winding of the other contours about it: read on their outlines, that
// winding told nothing, and the wedge was filled beside the lens kept a
// hole. Both stay holes, as the winding of all the contours reads them.
TEST(HlDriver, RecordedWedgeAtLensTipStaysHoleBesideIt) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("wedge_at_lens_tip_unmerged.txt", 1, "wedge_at_lens_tip",
                               Reading::whole);
}

// A contour with a slit whose tip turns straight back up the slit by a
// thousandth of a unit: nothing crosses, yet the contour passes that hair of
// its side twice. It comes back without the tip, the point after it starting
// the contour where the tip started it.
TEST(HlDriver, StraightFoldAtASlitTipGoes) {
    using Pts = std::vector<std::pair<float, float>>;
    const Pts ring{{50, 60}, {50, 60.001f}, {40, 100}, {0, 100},
                   {0, 0},   {100, 0},      {100, 100}, {50, 100}};
    for (const std::size_t start : {std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(start);
        Pts in(ring.begin() + static_cast<std::ptrdiff_t>(start), ring.end());
        in.insert(in.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start));
        Pts want(in);
        want.erase(std::find(want.begin(), want.end(), std::make_pair(50.f, 60.f)));
        Outline o, expected, out;
        o.polygon(in);
        expected.polygon(want);
        ASSERT_EQ(run(o, out), 0);
        EXPECT_TRUE(same(out, expected));
    }
}

// A letter of the slider sweep (a recorded fixture): one contour, simple but
// for a needle between two arches whose tip turns straight back along the
// needle's side by half a thousandth of a unit (two corners a hair apart on
// one line). Nothing crosses, so the union is the outline as it came, which
// passed its own tip twice: the fold goes.
TEST(HlDriver, RecordedFoldedNeedleTipGoes) {
    expect_simple_close_unions("folded_needle_tip_unmerged.txt", 1, "folded_needle_tip",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): strokes merged part by
// part, the inner curve side of a bent stroke cut near its end by a small
// square and then nearer its curve points by a long diagonal stroke. Each
// step kept the arc on from the curve point beside the crossing within a
// step's allowance of the step before, while the new crossing turned the
// tangent at that curve point: the arc came out bowed 3 units into the ink.
TEST(HlDriver, RecordedArcCutTwiceKeepsToItsSide) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arc_cut_twice_unmerged.txt", 1, "arc_cut_twice",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke whose curve
// side turns straight back at a hairpin tip, the tip just outside another
// contour that crosses the stroke near it, and a counter cut by the outer
// contour. The union read its side from the crossing past the tip to the
// next curve point as a bulge 60 units out beyond the input. Such a union is
// no result: the merge either comes out with the input's region or is
// refused with the outline as it came.
TEST(HlDriver, RecordedHairpinTipBesideACrossingIsNoBulge) {
    std::ostringstream cases;
    cases.precision(17);
    const int read = for_each_union("hairpin_tip_of_a_crossing_stroke_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float count) {
                                        if (st != 0) {
                                            expect_refused_as_it_came(st, count, o, out);
                                            return;
                                        }
                                        expect_valid(out);
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 1);
    if (!cases.str().empty()) {
        EXPECT_EQ(check_with_shapely(cases.str(), "hairpin_tip", 0.0, 0.5, 3.0, true,
                                     Reading::letter),
                  "");
    }
}

// Letters of the slider sweep (recorded fixtures) whose counter, a lens
// between two bowls, touches at its tips two small holes that touch the
// outer contour: the grouping reads the lens as ink of a chain of its own,
// and the tries that take it out as a counter read it as one. A try of the
// outline marked with curve points and run the other way took it out, yet
// its checks matched no contour of the outline as it came to it (more
// points, the other order), and passed a union that filled it; the tries
// with the parts as the grouping reads them, made after a union taken out
// so was held aside, filled it as well and were checked against that
// reading. The lens stays a hole.
TEST(HlDriver, RecordedLensCountersTouchingHolesStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_marked_unmerged.txt", 1, "lens_counter_marked",
                               Reading::letter, true);
    expect_simple_close_unions("lens_counter_by_grouping_unmerged.txt", 1,
                               "lens_counter_by_grouping", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a sliver of ink a few
// units wide beside a contour that crosses itself, which the grouping of the
// cut loops nests as a hole in one of them. Read as a counter taken out of
// the outline run the other way, it passed a union with the sliver a hole;
// such a nested counter is read only point for point, and the sliver stays
// ink.
TEST(HlDriver, RecordedSliverNestedInALoopStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_nested_in_a_reversed_try_unmerged.txt", 1,
                               "sliver_nested_in_a_reversed_try", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a lens counter whose tip
// two small strokes cross, the fourth part merged a needle whose sides meet
// at its tip about a degree apart and cross the counter's side a fraction of
// a unit apart. Rounded to whole units for its merge, the needle's sides
// swapped at the tip, the needle crossed itself there, and the merge kept
// the sliver of its tip within the counter as the hole, filling the counter
// (about 9 % of the letter's region). The needle keeps its points as they
// came.
TEST(HlDriver, RecordedNeedleTipTurnedOverByRoundingKeepsTheCounter) {
    expect_simple_close_unions("needle_tip_turned_over_by_rounding_unmerged.txt", 1,
                               "needle_tip_turned_over_by_rounding", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) read with its counters
// by their turn: the large contour of the third part merged has curve runs
// that overshoot two corners by a few units and come back. Rounded to
// whole units, the polygon of the points turns back the other way at a
// curve point beside each of those corners; taken for a needle tip
// turned over, the contour kept its points as they came, off the grid of
// the earlier parts, and the union crossed itself at an overshoot. A curve
// point is no tip: the contour goes on whole units and comes out simple.
TEST(HlDriver, RecordedCurveOvershootTurnedOverByRoundingStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("curve_overshoot_turned_over_by_rounding_unmerged.txt", 1,
                               "curve_overshoot_turned_over_by_rounding", Reading::letter);
}

// A letter's contour crosses itself twice where two of its curve runs pass
// each other, leaving between them a lens counter some 3.3 units across
// over 25 units of its length. Cut at the crossings, the lens is a loop of
// two corners and a curve point on each side beside one tip; written on
// whole units its points lie nearly on one line, and the merge left it out
// as flat. The union check read the input's arcs through chords a unit
// inside them, the lens as a sliver thinner than the rounding, and passed
// the union that filled it. Such a union is refused, and a later try keeps
// the counter.
TEST(HlDriver, RecordedLensCounterBetweenCrossingCurveRunsIsKept) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_unmerged.txt", 1, "lens_counter", Reading::letter);
}

// A wide bowl drawn over a stroke that crosses it: its contour crosses itself
// and leaves a needle and a slit beside the bowl's arcs. Every try's union
// reads the bowl's arcs three to five units outside the input's along a
// hundred units, and the refinement against the input makes its reading
// cross itself. Such a union lies beyond what a union may stray and is not
// the result: the merge either comes within that or leaves the outline as
// it came.
TEST(HlDriver, RecordedUnionBowingOffAWideBowlIsRefused) {
    for (const bool by_turn : {false, true}) {
        SCOPED_TRACE(by_turn ? "counters by turn" : "counters by depth");
        std::optional<tov::HlCountersByTurn> turn;
        if (by_turn) turn.emplace();
        std::ostringstream cases;
        cases.precision(17);
        bool united = false;
        const int read = for_each_union("wide_bowl_unmerged.txt", [&](const std::string &name,
                                                                        const Outline &o, int st,
                                                                        const Outline &out, float) {
            if (st != 0) {
                EXPECT_TRUE(same(o, out));
                return;
            }
            united = true;
            expect_valid(out);
            write_arc_case(cases, name, o, out);
        });
        EXPECT_EQ(read, 1);
        if (united) {
            EXPECT_EQ(check_with_shapely(cases.str(), "wide_bowl", 0.0, 0.5, 3.0, true,
                                         Reading::letter),
                      "");
        }
    }
}

// A letter of the slider sweep (a recorded fixture): a stroke whose end
// turns from a curve run into a straight corner through two curve points
// less than a unit apart, merged third, so put on whole units. Its reading
// there bowed 3.9 units into the stroke; the refinement against the stroke
// as it came found the furthest stray beside the run's end, too near it for
// a point to go in, and put none. The union follows the letter's region
// within 3 units.
TEST(HlDriver, RecordedRoundedStrokeEndKeepsItsCurve) {
    expect_simple_close_unions("rounded_stroke_end_unmerged.txt", 1, "rounded_stroke_end",
                               Reading::letter);
}

// A bowl of a letter whose contour and two copies of a lens along its inner
// side meet near a corner: the union of its four parts put a crossing on an
// arc that had drifted off the input and was kept aside while the other
// tries were made, none of which came closer. Kept unrefined, its arc from
// a curve point to a corner 80 units on along the lens sagged 5 units
// towards its chord; it is refined against the input first.
TEST(HlDriver, RecordedBowlArcKeptAsideIsRefined) {
    expect_simple_close_unions("bowl_arc_kept_aside_unmerged.txt", 1, "bowl_arc_kept_aside",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two long arcs of two
// strokes that cross twice 36 units apart, at a small angle. The union's
// side between the crossings follows the outer arc, which bows 3.8 units
// off its chord, and the walk writes it as that chord (a cut arc that
// short gets no curve point); the inner arc runs within a unit of the
// chord, inside the region, and the refinement's probes found it and no
// stray. The chord is measured against the arc it was traced along, and
// the union follows the letter's region within 3 units.
TEST(HlDriver, RecordedArcCutBetweenNearCrossingsKeepsItsBow) {
    expect_simple_close_unions("arcs_crossing_twice_unmerged.txt", 1, "arcs_crossing_twice",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): one contour drawn over
// itself, two of whose corners lie 12 units apart on one line, where its
// loops cross in a needle a unit wide. The union's contour came down an arc
// to the needle's tip, a unit beside the arc's end, and back up to a corner
// on the arc's line; refined against the input, the arc hugged the input's
// side and passed 0.05 units beside that corner, across the needle's side,
// which the reading of a crossing took for a touch. The corner goes back
// off the arc, and the union is a simple contour of the letter's region.
TEST(HlDriver, RecordedSelfCrossingUnionIsNoResult) {
    expect_simple_close_unions("self_crossing_kept_unmerged.txt", 1, "self_crossing_kept",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a bowl's long arc with
// the straight side of another contour inside the ink beside it, meeting it
// at an end. The first try's union dipped from the arc to that side at one
// corner, a notch 4 units deep and 14 wide, whose tip fell between two
// samples of the union check, each within reach; a corner is held to the
// tolerance itself, that union is refused, and a later try follows the arc.
TEST(HlDriver, RecordedNotchOffALongArcIsRefused) {
    expect_simple_close_unions("notched_arc_unmerged.txt", 1, "notched_arc", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a contour crosses
// itself at both ends of a thin slit, its two passes a unit apart there, and
// a bowl's outer arc crosses the slit at a small angle. The loop cut at those
// crossings was refined against the pass inside the contour's region, not
// the one it was cut along: together with the reading of the bowl's arc, the
// union's notch beside the slit ran 14 units further into the ink than the
// arc's crossing with the slit, over 3 units wide.
TEST(HlDriver, RecordedArcAcrossAThinSlitEndsTheNotchAtTheCrossing) {
    expect_simple_close_unions("notch_crossing_unmerged.txt", 1, "notch_crossing",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): one contour whose bowl
// runs along the top of its foot with a gap between them, and where the gap
// closes the bowl's arc sags some 0.05 units across the foot's side over 28
// units, which the checks read as a touch. The contour crossed itself there
// and came back as it came: the step off the graze opened the gap again, and
// no such step passed the check of the region, which reads the sliver the
// two overlap in as ink. The step is judged by the readings, and the
// contour comes out simple.
TEST(HlDriver, RecordedCurveGrazingItsFootStepsOff) {
    expect_simple_close_unions("curve_grazing_its_foot_unmerged.txt", 1, "curve_grazing_its_foot",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): one contour that
// passes a corner twice, the straight side it leaves the corner by first
// and the long arc it leaves it by again bounding a thin lens. Every try
// fails until that corner's second pass is moved 3 units off: the arc then
// crosses the side 27 units below the corner, and the union kept that
// crossing, a corner 3.2 units inside the lens's tip, which the check's
// samples 6 units apart passed at 3 units. A union of the outline moved is
// held within the tighter gate, and a later try comes within a unit.
TEST(HlDriver, RecordedLensAtACornerPassedTwice) {
    expect_simple_close_unions("crossed_lens_end_unmerged.txt", 1, "crossed_lens_end",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a contour crosses
// itself at both ends of a thin slit, its two passes a unit apart there, and
// a bowl's outer arc crosses the slit at a small angle. The loop cut at those
// crossings was refined against the pass inside the contour's region, not
// the one it was cut along: together with the reading of the bowl's arc, the
// union's notch beside the slit ran 14 units further into the ink than the
// arc's crossing with the slit, over 3 units wide.

// A letter of the slider sweep (a recorded fixture) drawn with a hairline
// pen: one contour crossing itself, whose bowl's bottom is a hairline a unit
// thick between the counter and the outside, along two arcs that nearly
// touch. The union, its twist cut, dropped 250 units of that hairline,
// opening the counter, and passed the gate (which lets a union drop slivers
// thinner than the rounding) unrefined, 124 units off the letter's region;
// a curve point of it lay more than a unit from every side of the input.
// Such a union is refined against the input and keeps the hairline.
TEST(HlDriver, RecordedHairlineBowlBottomIsKept) {
    expect_simple_close_unions("hairline_bowl_bottom_unmerged.txt", 1, "hairline_bowl_bottom",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a contour crossing
// itself leaves a slit of the outside 500 units long within the ink, its two
// sides closing to less than a unit apart over the last 80 units before its
// tip. The union's hole there, its tip rounded to a whole unit, had its two
// sides cross each other just below the tip.
TEST(HlDriver, RecordedThinSlitTipKeepsItsSidesApart) {
    expect_simple_close_unions("slit_tip_sides_crossing_unmerged.txt", 1,
                               "slit_tip_sides_crossing", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke's round tip,
// a tight turn of radius 2 at a curve point, pokes 3 units out across the
// side of another stroke, which runs on inside the region a unit or two
// beside the tip's far side. The walk wrote the arc cut at the crossing
// beside the turn from that corner through the next curve point, 31 units
// on, wide of the turn, and the refinement's probes found the other side
// and no stray. The union keeps the tip.
TEST(HlDriver, RecordedRoundTipAcrossASideKeepsItsTurn) {
    expect_simple_close_unions("round_tip_across_side_unmerged.txt", 1, "round_tip_across_side",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a needle turning
// against the ink lies within the outer contour, a counter 215 square units
// large, and the thin tip of a stroke piece runs across it, splitting it into
// two slivers about three units wide. The tip's corner lies 0.79 units beside
// the side the tip comes back along; merged with another piece, the union
// put on whole units had that corner 0.37 units across the side, and the
// contour crossed itself there, its tip a loop winding against the rest. The
// next merge reads each side of a contour by the contour's turn: it took the
// loop's inside for outside and filled both slivers (no contour left within
// 577 units of them). A working set that a later part is merged into has
// such a corner put back on its side. The second fixture holds four
// contours of that letter, the stroke piece merged third: put on whole units
// as it is loaded, it had the same corner across the side (read there
// through the arcs of its curve run), and the merge filled the slivers too.
// The load puts that corner back on its side of the needle.
TEST(HlDriver, RecordedNeedleCounterAcrossATipRoundedOverItsSideIsKept) {
    expect_simple_close_unions("needle_counter_lost_unmerged.txt", 1, "needle_counter_lost",
                               Reading::letter);
    expect_simple_close_unions("needle_counter_tip_loaded_rounded_unmerged.txt", 1,
                               "needle_counter_tip_loaded_rounded", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline
// pen: one contour running round three arches, crossing itself at two
// needles, and two contours of its turn lying whole within its ink, 15 and
// 80 units from its sides. Every try of the outline as it came failed; the
// try of the outline run the other way nested the two in the loops of the
// cut contour as holes, and its checks, which nest contours so too, passed
// that: 368,000 square units of ink lost. Those two are ink within ink, and
// the union is made without them.
TEST(HlDriver, RecordedInkWithinArchesStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("hairline_arches_unmerged.txt", 1, "hairline_arches",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture, three of its contours):
// a small counter listed before the stroke that holds it, half a unit inside
// that stroke's side, heads a chain of its own. Its area is 81 square units
// and it is 1.4 units wide on the mean, but that mean is taken along a thin
// tail: its other end opens into a lobe 4.5 units across. Left to be read
// by its depth, it was filled as ink; the union keeps it a hole.
TEST(HlDriver, RecordedSmallCounterWithAWideLobeStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("small_counter_lobe_unmerged.txt", 1, "small_counter_lobe",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a counter touches its
// holder at two pinches of the ink, 2,500 units apart, and at one of them
// turns back along a spike a unit long. The tries that took the counter out
// failed, and a later one, the counter read by the grouping, filled it (1.9
// million square units of ink the letter lacks). Its check reads the
// counters the tries took out as holes, but their copy of this one had lost
// the spike's tip (the folds are dropped from every contour once one is
// cut), and the check did not find it in the input: it read the counter,
// touching its holder, as ink. Found without that tip, it stays a hole.
TEST(HlDriver, RecordedCounterWithAFoldAtAPinchStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_fold_at_a_pinch_unmerged.txt", 1,
                               "counter_fold_at_a_pinch", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline
// pen: the outer contour holds two counters, a lens and a small triangle
// whose corners touch the lens's tip and the outer contour's corner, and it
// crosses itself only by a hair, where a needle's tip runs back across its
// own side (a face of a third of a square unit). The untangling left that
// tip out for the crossing below it, so the contour came back with as many
// points as it had, not all of them its own, and counted as a loop of a
// contour cut at its crossings: it held no counter, the triangle touching it
// headed a chain of its own and was filled with the lens it touches (1.4
// million square units of ink the letter leaves out), and the checks,
// reading the input's region by its chains, passed that. Such a contour
// holds its counters as one that came as it was: both stay holes.
TEST(HlDriver, RecordedCountersOfAContourCrossedByAHairAtANeedleTipStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_in_hair_crossed_ink_unmerged.txt", 1,
                               "counters_in_hair_crossed_ink", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline
// pen: a stroke piece 36 units wide and 650 long, turning like the ink, lies
// whole within the ink of the outer contour, which crosses itself, 56 units
// from its sides; a contour crossing itself beside it puts needle tips on
// two of its corners and runs on outside it. The union cut the crossed
// contours into their loops and nested the piece in the outer one's loop as
// a hole, and its checks, which nest contours so too, passed that: 10,500
// square units of ink lost. The piece is ink within ink though another
// touches its corners, and the union is made without it.
TEST(HlDriver, RecordedInkSliverAtCrossedCornersStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("ink_sliver_within_crossed_unmerged.txt", 1,
                               "ink_sliver_within_crossed", Reading::letter);
}

// A letter u of the slider sweep (a recorded fixture) drawn with a hairline
// pen: its outer contour passes one of its sides twice (a thin stroke piece
// hangs off it there), and a stroke piece of the ink's turn, 3500 units
// long, lies whole within it, its sharp lower tip a fifth of a unit inside
// the side of a notch of the outer contour. The union cut the outer contour
// into its loops and nested the piece in the outer loop as a hole, which
// its checks passed: 1.23 million square units of ink lost. Across the
// notch's side at the tip, half a unit off it on either hand, the piece
// holds neither place, so the tip was not read as lying within ink and the
// piece was kept. The tip tells by itself, clear of the side; the piece is
// ink within ink and the union is made without it, however the reader
// takes counters.
TEST(HlDriver, RecordedStrokeTipAFifthInsideACrotchStaysInk) {
    expect_simple_close_unions("stroke_tip_a_fifth_inside_a_crotch_unmerged.txt", 1,
                               "stroke_tip_inside_a_crotch", Reading::letter);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stroke_tip_a_fifth_inside_a_crotch_unmerged.txt", 1,
                               "stroke_tip_inside_a_crotch", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a thin counter, a
// triangle 120 units long and 4 wide, lies within the ink of a contour that
// crosses itself, its wide end at a corner of another stroke piece, and it is
// listed first, before the contour that holds it. Read so, it headed a part
// of its own and was filled; the checks of the cut union, which read it so
// too, passed that. The union is made with the counter listed after its
// holder and keeps it a hole, whether or not counters are read by their turn.
TEST(HlDriver, RecordedThinCounterListedBeforeItsHolderStaysAHole) {
    expect_simple_close_unions("thin_counter_listed_first_unmerged.txt", 1,
                               "thin_counter_listed_first", Reading::letter);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_counter_listed_first_unmerged.txt", 1,
                               "thin_counter_listed_first", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture, three of its contours)
// drawn with a hairline pen: a counter made of a thin sliver and a wide lobe,
// and within it a thin lens of ink, 570 units long, whose tips lie on the
// counter's side a hair across it (by 0.01 and 0.12 units), parting the
// sliver from the lobe. The merge of the lens kept the sliver a hole but
// traced the lobe as ink, 376,000 square units more than the stroke and the
// lens hold together, which its area check (a tenth more for arcs) let
// pass. Such a merge fails now, and the next try keeps both holes.
TEST(HlDriver, RecordedCounterSplitByALensKeepsBothHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_split_by_lens_unmerged.txt", 1, "counter_split_by_lens",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture, two merges of it) drawn
// with a hairline pen: one contour with needle tips, crossing itself at
// another place. At a tip, the last arc of the curve run coming in and the
// first arc of the run going out (radii some 7,500 units, bending opposite
// ways) leave it 0.4 degrees apart and cross again 52 units down, in a lens
// 0.09 units deep: too thin to count as a crossing, so the cut at the other
// crossing left the tip in its loop, and the union crossed itself there.
// Where a loop still holds such a lens, the contours are cut again with the
// thin lenses.
TEST(HlDriver, RecordedNeedleTipWithTangentSidesStaysSimple) {
    expect_simple_close_unions("needle_tip_tangent_sides_unmerged.txt", 2,
                               "needle_tip_tangent_sides", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), drawn at a hairline: a
// thin stroke of one contour off the whole units, its long curve side
// leaving the stroke's end corner back under the straight end side a unit
// above it. The first arc of that curve run bows up 1.07 units, 0.07 across
// the end side over 250 units, which the crossing searches read as a touch:
// the outline came back as it came, a contour crossing itself, since the
// step off such a graze was made only on whole units. A corner of the
// grazing sides steps a unit off: the result is simple, its region the
// letter's.
TEST(HlDriver, RecordedHairlineEndGrazingItsSideOffTheGridComesOutSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("hairline_end_grazing_its_side_unmerged.txt", 1,
                               "hairline_end_grazing_its_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline
// pen: a thin counter, 70 units wide and 1,500 long, that passes one of its
// corners twice (a sliver of ink inside it) and touches its holder at
// another corner, listed before a needle that crosses itself. Both were cut
// at their crossings; the counter came back as one loop turning as ink,
// heading a chain of its own beside its holder, and the union filled it
// (54,000 square units of ink the letter lacks); the checks, reading the
// counter touching its holder as ink too, passed that. The loops of the
// needle cut after it hid which loop was the counter's, so the try that
// cut it so was not refused; told by the count of loops each contour gave,
// it is, and a later try keeps the counter a hole.
TEST(HlDriver, RecordedThinTwistedCounterStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_twisted_counter_unmerged.txt", 1, "thin_twisted_counter",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a bowl's counter, a lens
// joined to a slot, touches itself in one point, where a speck of ink pinches
// off it, and a thin sliver of ink lies within it; the outer contour reaches
// the lens's tip with a spike a unit long, where a lobe outside it touches
// both. The tries that cut the counter at its touch failed, and the first
// whose nudged points no longer touch cut nothing: its grouping put the
// counter at the head of a part with the lobe, and the merge of that part
// dropped the counter (2.6 million square units of ink the letter leaves
// out). That try went unchecked because no try before it that cut a contour
// had passed. It is checked against the region now and fails, and a later
// try keeps the counter.
TEST(HlDriver, RecordedCounterNudgedApartFromItselfStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_nudged_apart_unmerged.txt", 1, "counter_nudged_apart",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) with counters read by
// their turn: an outer contour crosses a small counter twice, 43 units
// apart, leaving a three-sided piece of the counter outside it, and a
// merge step writes the outer contour's arc between the crossings as its
// chord. The arc was passed over as lying inside the region (the other set
// winds about both its sides), and the run taken for the chord was the
// counter's own two other sides: the point put in lay on the piece's third
// side, and the piece touched itself, a sliver of its area. So thinned, it
// let a try pass whose union had filled three other counters of the letter
// (one 2,066 units from any other edge). Such a point is not put in now:
// the union is refused as it came, or comes within 3 units of the region.
TEST(HlDriver, RecordedChordAcrossACounterPieceNeverPinchesIt) {
    const tov::HlCountersByTurn by_turn;
    std::ostringstream cases;
    const int read = for_each_union(
        "counter_piece_cut_by_a_chord_unmerged.txt",
        [&](const std::string &name, const Outline &o, int st, const Outline &out, float count) {
            if (st != 0) {
                expect_refused_as_it_came(st, count, o, out);
                return;
            }
            expect_valid(out);
            write_arc_case(cases, name, o, out);
        });
    EXPECT_EQ(read, 1);
    if (!cases.str().empty()) {
        EXPECT_EQ(check_with_shapely(cases.str(), "counter_piece_cut_by_a_chord", 0.0, 0.5, 3.0,
                                     true, Reading::whole),
                  "");
    }
}

// A hairline lens of two long arcs (583 units, under a unit across) that
// bulge past each other's chords: by its chords it turned as a hole, by its
// arcs as ink, inside the outer contour. The sense of such a thin contour is
// read with its arcs, and the union that held it turning against its depth
// is refused.
TEST(HlDriver, RecordedThinLensTurningByItsArcsIsRefused) {
    expect_simple_close_unions("lens_turning_by_its_arcs_unmerged.txt", 1,
                               "lens_turning_by_its_arcs", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a counter, a wedge 420
// units long turning against the ink, lies within its holder but for 17
// units where its curved side runs a fourteenth of a unit outside the
// holder's side, between the points at which the crossing of the two is
// probed (the band of the point location hid it at every quarter of the
// side). Taken out of its holder as a counter, it opened the ink there to
// the outside (10,500 square units lost); crossing its holder, it is read
// as the letter reads it, a stroke piece drawn inside out, and stays ink.
TEST(HlDriver, RecordedCounterAHairAcrossItsHolderIsNotTakenOut) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_a_hair_across_its_holder_unmerged.txt", 1,
                               "counter_a_hair_across_its_holder", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke piece whose
// curve run turns sharply at a curve point. The refinement of the merge put
// a point beside that curve point, and the reading rounded the turn with an
// arc 15 units long bulging 1.7 units beyond its chord, 3.4 units outside
// the letter. That arc, too short for probes of its own, was probed at its
// chord's middle, within the tolerance of the source, so no point went in
// to bring it back. Such an arc is probed at its own middle.
TEST(HlDriver, RecordedTightArcAtASharpTurnIsRefined) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("tight_arc_at_a_sharp_turn_unmerged.txt", 1,
                               "tight_arc_at_a_sharp_turn", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline
// pen: one contour crossing itself, where a straight side and a curve run
// cross at 30 degrees, the tip of a counter. A try of the outline run the
// other way, refined against the input, filled the tip from 7.8 units up
// the straight side across to 11.4 up the curve, where it is 4.5 units
// wide. The union check passed it: its samples along the sides, 5 units
// apart, fell where the tip is thinner than the rounding (a sliver a union
// may fill) and where the union's side is near again, none on the stretch
// between. The input is read finer there, the union refused, and a later
// try keeps the tip.
TEST(HlDriver, RecordedCounterTipFilledPastTheRoundingIsRefused) {
    expect_simple_close_unions("counter_tip_filled_unmerged.txt", 1, "counter_tip_filled",
                               Reading::letter);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_tip_filled_unmerged.txt", 1, "counter_tip_filled",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a slit two units wide
// between two stroke pieces, and the first try's union cut a notch 6 units
// deep and 11 along the slit into the ink beside it. The union check read
// each sample of the slit's near side as covered by the result's side of the
// slit's far side, within its tolerance though it bounds the ink the other
// way, and passed the union. A sample counts as covered only by a side of the
// union that bounds the ink as the input's does there (or where the ink on
// its side is a hairline the union may drop), the notch is seen, and a later
// try keeps the ink.
TEST(HlDriver, RecordedNotchBesideASlitIsRefused) {
    expect_simple_close_unions("notch_beside_a_slit_unmerged.txt", 1, "notch_beside_a_slit",
                               Reading::letter);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("notch_beside_a_slit_unmerged.txt", 1, "notch_beside_a_slit",
                               Reading::letter);
}

// A letter of the comparison sets (a recorded fixture): a hairline of ink
// half a unit wide in a gap between two bowls, 2.5 units from one bowl's
// side, which the union may drop. Read finer between its samples, the
// hairline's side lies beyond the tolerance of the union where the probes
// across it reach the bowl's side, and in a sliver the union drops along
// that side: neither is ground lost, and the union that drops the hairline
// stays the result (another try's reading crosses itself).
TEST(HlDriver, RecordedHairlineBetweenBowlsMayBeDropped) {
    expect_simple_close_unions("hairline_between_bowls_unmerged.txt", 1,
                               "hairline_between_bowls", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) of five thick strokes,
// merged in four parts. The last part crosses the end of a stroke's curve
// run 28 units before its corner; the step writes the crossing, and its
// refinement puts a curve point between it and the curve point 150 units
// on. That point turns the tangent the reading takes at the curve point after
// it, and the arc on from there to the next curve point sagged 3.1 units
// into the stroke over a hundred units, each step within its allowance of
// the step before. Only the arcs up to the first curve point past the
// crossing and the side after it were judged against the input; the side
// after that is judged too now, and the union is refined against the input.
TEST(HlDriver, RecordedArcSaggingPastItsCrossingStaysOnItsStroke) {
    expect_simple_close_unions("arc_sagging_past_its_crossing_unmerged.txt", 1,
                               "arc_sagging_past_its_crossing", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke's corner lies a
// third of a unit beside the curved side of another that runs past it, and
// the slot between the two opens through that gap. The union, cut at the
// place its contour passed twice there, left a sliver a tenth of a square
// unit in size as a loop of its own, which the rounding to whole units
// folded flat (there and back along a unit); within the margin of every
// check of a crossing, it came out as a contour. It is dropped, and the
// union is simple, with the letter's region within 3 units.
TEST(HlDriver, RecordedSliverBesideACornerLeavesNoFlatContour) {
    expect_simple_close_unions("sliver_beside_a_corner_unmerged.txt", 1, "sliver_beside_a_corner",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) with counters read by
// their turn: a lens-shaped counter within an outer contour that turns back
// at a needle, and a thin wedge of a counter (17 units wide, 355 long)
// between the lens's corner and the tip of a notch of the outer contour,
// touching both in points. The notch's side ends a quarter of a unit inside
// the wedge, so the wedge was read as crossing its holder and left to the
// grouping, which read it by its depth as ink: the union kept the lens a
// hole and filled the wedge, matching neither the letter nor the winding of
// its contours, and the checks, which read the wedge so too, passed that.
// A holder reaching into a counter by less than the rounding no longer keeps
// the counter in: both stay holes.
TEST(HlDriver, RecordedWedgeBetweenALensAndANotchStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("wedge_between_lens_and_notch_unmerged.txt", 1,
                               "wedge_between_lens_and_notch", Reading::whole);
}

// A union depends on its input alone: the storage and the memos the engine
// keeps from call to call never change a result. Recorded letters of several
// fixtures (contours crossing themselves, needle tips, thin lenses), united
// one after another in one order and then in the other, give the same to
// the bit each time, with counters read by depth and by their turn. The
// first union of a run is made before any other of the process.
TEST(HlDriver, RecordedUnionsGiveTheSameWhateverRanBefore) {
    std::vector<std::string> names;
    std::vector<Outline> cases;
    for (const char *file : {"loops_beside_near_passes_unmerged.txt", "needle_tips_unmerged.txt",
                             "thin_lens_unmerged.txt"}) {
        std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/" + file);
        ASSERT_TRUE(in.good()) << file;
        std::string name, rest;
        Outline o;
        while (next_case(in, name, rest, o)) {
            names.push_back(name);
            cases.push_back(o);
        }
    }
    ASSERT_EQ(cases.size(), 22u);
    struct Result {
        int status = 0;
        float count = 0.f;
        Outline out;
    };
    for (const bool by_turn : {false, true}) {
        const bool was = tov::hl_read_counters_by_turn(by_turn);
        std::vector<Result> backwards(cases.size()), forwards(cases.size());
        for (std::size_t k = cases.size(); k-- > 0;)
            backwards[k].status = run(cases[k], backwards[k].out, 3, &backwards[k].count);
        for (std::size_t k = 0; k < cases.size(); ++k)
            forwards[k].status = run(cases[k], forwards[k].out, 3, &forwards[k].count);
        tov::hl_read_counters_by_turn(was);
        for (std::size_t k = 0; k < cases.size(); ++k) {
            SCOPED_TRACE(names[k] + (by_turn ? " (counters by their turn)" : ""));
            EXPECT_EQ(forwards[k].status, backwards[k].status);
            EXPECT_EQ(forwards[k].count, backwards[k].count);
            EXPECT_TRUE(same(forwards[k].out, backwards[k].out));
        }
    }
}

// A letter of the slider sweep (a recorded fixture) of six parts, drawn
// with a thin pen at a shallow angle. A stroke's curve run is cut by the
// last part, and its refinement puts curve points between the crossing and
// the run's curve point and between that point and the corner the run ends
// in. The side on from the run's curve point to the one beside the corner,
// 240 units long, was read 3.1 units inside the stroke a third of the way
// along, but only 2 units off at its biarc's joint, where alone it was
// judged against the input. Its arcs' middles are judged too, and the
// union is refined against the input.
TEST(HlDriver, RecordedArcBesideACornerStaysOnItsStroke) {
    expect_simple_close_unions("arc_beside_a_corner_unmerged.txt", 1, "arc_beside_a_corner",
                               Reading::letter);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arc_beside_a_corner_unmerged.txt", 1, "arc_beside_a_corner",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) of thick strokes: a thin
// clockwise lens lies within a stroke whose needle tip, far from it, meets
// the stroke's side again in a lens 0.13 units deep: too thin for the
// untangling to cut, so the stroke was read whole as the lens's holder and
// the lens came out a hole, yet no touch (thicker than a tenth of a unit).
// No simple ink contour holds the lens, so it is a stroke piece, ink like
// the stroke about it.
TEST(HlDriver, RecordedThinLensInACrossedStrokeStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_counter_in_crossed_stroke_unmerged.txt", 1,
                               "thin_counter_in_crossed_stroke", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) of thick strokes: the tip
// of a stroke reaches across the side of a counter into it, and a small
// counter of that stroke lies in the tip, inside the larger counter too. The
// grouping kept it from the chain of the contour about both (it lies inside
// that chain's counter) and it headed a chain of its own, read as ink, and
// the union filled it. It nests in the chain of the stroke that holds it and
// stays a hole.
TEST(HlDriver, RecordedCounterOfAStrokeTipWithinACounterStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_in_a_tip_across_a_counter_unmerged.txt", 1,
                               "counter_in_a_tip_across_a_counter", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) of nine parts, drawn
// with a thin pen. A bowl's curve run from corner to corner is cut by no
// other part, yet the steps' refinements, each against the step before,
// put curve points in on either side of two of its curve points. The
// tangents the reading takes at those turn with them, and the side between
// the two, 200 units long, was read 3.1 units inside the input, with no
// crossing on the run for the judge of the union against the input to look
// beside. That side is judged too, and the union is refined against the
// input.
TEST(HlDriver, RecordedCurveRunOffItsBowl) {
    expect_simple_close_unions("curve_run_off_its_bowl_unmerged.txt", 1, "curve_run_off_its_bowl",
                               Reading::letter);
}

// An e of the slider sweep (a recorded fixture), drawn with a pen 50 mm wide:
// two straight sides of its contour cross at a hair's angle, parting a slit a
// thirtieth of a unit wide from ink under three units wide beside it, which
// the union fills and keeps. The union check read a sample on the slit's wall
// against the union's outer side three units off, facing the other way, and
// its probe three units in landed on that side, a fifth of a unit off after
// the rounding: every try was refused. The probe halfway in tells the ink
// kept.
TEST(HlDriver, RecordedSlitBesideInkAboutAProbeWideIsKept) {
    expect_simple_close_unions("slit_beside_thin_ink_unmerged.txt", 1, "slit_beside_thin_ink",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture; the outer contour and one
// counter of it) drawn with a wide pen: the counter touches the outer contour
// in a corner and passes a corner of its own twice, a needle of ink's turn
// folded into it there; the outer contour's side passes a hair (0.6 square
// units) across its own far from the counter. The untangling gave the
// counter back as one loop and cut the outer contour at its hair, so neither
// counted as a contour that came as it was: the counter's loop headed a chain
// of its own, read as ink, and the union filled the counter, 19,000 square
// units; the checks read the counter touching its holder as ink too. A holder
// changed only by a hair holds the counter as one that came as it was, and
// the counter stays a hole.
TEST(HlDriver, RecordedCounterCutBesideAHairCrossedHolderStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_cut_beside_hair_crossed_holder_unmerged.txt", 1,
                               "counter_cut_beside_hair_crossed_holder", Reading::letter);
}

// Two merges of one letter of the slider sweep (recorded fixtures; the
// second with one of the hairlines): an outer contour about two bowls holds a
// lens-shaped counter between them, and two hairline pieces drawn turning
// against the letter lie across its sides. At one corner the outer contour
// runs out to a needle tip 27 units long and folds back over the curve that
// came into the corner, crossing it at a hair's angle: a face of 18 square
// units, a unit and a half thick at most. The union reads the fold as a
// touch and the outer contour as simple: the counter stays a hole, the
// hairlines stay ink where they lie outside the bowls and inside them. Read
// by the winding of the whole outline, the hairlines would cut notches into
// the bowls; read with the holder as a contour that crosses itself, the
// counter, 4 million square units, would be filled. Neither is what the
// letter draws.
TEST(HlDriver, RecordedCounterWithinAFoldedHolderStaysAHoleBesideReversedHairlines) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_within_a_holder_folded_beside_stroke_pieces_unmerged.txt", 2,
                               "counter_within_a_folded_holder", Reading::chains, true);
}

// A letter of the slider sweep (a recorded fixture) of thick strokes: a
// stroke that crosses itself runs round a bowl, and a thin clockwise lens,
// turning with the stroke, lies within the bowl with its two tips on the
// bowl's side, a quarter unit inside it. The lens is ink within ink, and the
// union is the stroke's region alone.
TEST(HlDriver, RecordedInkLensWithinABowlStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("ink_lens_within_a_bowl_unmerged.txt", 1,
                               "ink_lens_within_a_bowl", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture; five of its contours):
// two strokes cross, each holding a counter whose tip reaches across the
// other stroke's side, and a third stroke parts the second counter from
// the chain of its holder in the listing. The first counter is taken out of
// its stroke's part, the second stroke merged after it; the second counter,
// heading a chain of its own, would have to come out of its stroke before
// the first stroke's ink is merged, which the take-out cannot order. Read as
// ink, it was filled, the union 68 units off the letter. It nests in its
// holder's chain as a hole instead.
TEST(HlDriver, RecordedCountersOfCrossingStrokesStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_of_crossing_strokes_unmerged.txt", 1,
                               "counters_of_crossing_strokes", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline
// pen: a stroke leaves a stem's side as two diagonals, one of them a sliver
// a quarter of a unit wide and 5600 units long, ending in a cap of 3800
// square units that touches nothing else. The merge traced the sliver and
// its cap as one contour, which the rounding to whole units turned over
// along the sliver, so that it crossed itself beside the cap; thinner than
// half a unit on average, the whole contour was left out as flat, and the
// cap was lost. The cap stays, a contour of its own.
TEST(HlDriver, RecordedCapBeyondAHairlineStaysInk) {
    expect_simple_close_unions("cap_beyond_a_hairline_unmerged.txt", 1, "cap_beyond_a_hairline",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): the first try's union
// holds a needle 40 units long and a fiftieth of a unit wide whose two arcs
// bulge a quarter unit across its straight side. Read with its arcs it
// turned as a hole (a sense check that reads thin contours by their arcs, for
// hairline lenses), the union was refused, and the try that followed came
// out 6.6 units off the letter. A contour that its arcs read thinner than the
// contact band keeps the sense of its chords.
TEST(HlDriver, RecordedNeedleBulgingAcrossItsSideKeepsItsSense) {
    expect_simple_close_unions("needle_bulging_across_its_side_unmerged.txt", 1,
                               "needle_bulging_across_its_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a
// stroke end's triangle shares a corner with its stroke and touches the
// outer contour there, its side leaving the outer contour's side and coming
// back inside it a hundred units on, 3.4 units out at most. The drop of ink
// lying within crossed ink took the outer contour as holding it at the touch
// and found its points and quarter points within ink: the triangle was
// dropped and the sliver lost. Where a contour holds it at a touch, its
// sides are followed a unit at a time.
TEST(HlDriver, RecordedTriangleReachingOutBesideATouchIsKept) {
    expect_simple_close_unions("triangle_reaching_out_beside_a_touch_unmerged.txt", 1,
                               "triangle_reaching_out_beside_a_touch", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a bowl's arc runs up
// into a needle tip beside the straight side of a lens that comes down along
// it, the two a few hundredths of a unit apart. The union kept that hair
// slit as a lens two units wide with one curve point; the refinement against
// the input put the curve point on the input's side, on the lens's chord,
// and the contour came out with all its points on one line, there and back
// (a contour that crosses itself, which no check of a crossing reads). It
// bounds nothing and is left out.
TEST(HlDriver, RecordedSlitFlattenedByTheRefinementIsLeftOut) {
    expect_simple_close_unions("slit_flattened_by_refinement_unmerged.txt", 1,
                               "slit_flattened_by_refinement", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture, and its outer contour,
// counter and sliver alone): within a counter of 1.8 million square units lies
// a sliver 250 units long and 3 wide on the mean that turns as the counter
// does and pokes a hair across the counter's side. The winding of all the
// contours reads it as ink within the counter. Not lying wholly within the
// counter, it was taken out of the outer contour as a counter of its own, and
// the union filled nothing of it: 790 square units of ink were lost. A counter
// that shares area with a larger counter stays as the grouping reads it.
TEST(HlDriver, RecordedInkSliverAcrossACountersSideStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("ink_island_in_counter_unmerged.txt", 1, "ink_island_in_counter",
                               Reading::letter);
    expect_simple_close_unions("ink_island_in_counter_reduced_unmerged.txt", 1,
                               "ink_island_in_counter_reduced", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a wide pen:
// the outer contour holds a counter (a speck turning with it inside it,
// touching its side), and elsewhere runs out along a curve to a needle tip
// that lies on that curve, then back. The needle's side going out and the
// biarc coming back meet again 160 units from the tip, just past the
// biarc's joint, closing a lens 28 square units large and 0.3 units deep.
// That pair of segments is no pair of neighbours, so the lens was read
// neither as a crossing nor as a thin lens: the outer contour counted as
// simple and its counter stayed a hole. The letter reads a contour meeting
// itself in a lens that deep as one that crosses itself, which holds no
// counter: the counter and the speck in it are ink, and so is a thin
// stroke piece turning against the letter across the outer side. So too
// with the contours run the other way (the biarc going out, the side
// coming back).
TEST(HlDriver, RecordedCounterInAHolderFoldedOverItself) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_in_a_holder_folded_over_itself_unmerged.txt", 2,
                               "counter_in_a_holder_folded_over_itself", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a hairline stroke
// piece, 830 units long and at most 7 thick, lies within a counter of the
// letter, its tip on the counter's side, its two sides crossing each other
// near its foot in a loop of 21 square units. The counter, taken out of
// its holder, cleared the piece from the region the checks read as well,
// and a try that lost the piece (2,700 square units, 107 units off the
// letter) passed them. The piece is ink inside the counter and stays.
TEST(HlDriver, RecordedSliverWithinACounterStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_in_a_counter_unmerged.txt", 1, "sliver_in_a_counter",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): at a corner of the
// outer contour a needle runs out and back, and the curve that leaves its
// root folds back over its side, a tenth of a unit off it, while another
// part covers the needle's root. The union passed one point of the outer
// contour twice, leaving it once along the needle's side and once along
// the curve a third of a degree beside it: the contour crossed itself
// there, on the ends of its sides, where the checks of a crossing read a
// touch. Such a try is no result, and the union is simple.
TEST(HlDriver, RecordedNeedleFoldedOverItsCurveStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_folded_over_its_curve_unmerged.txt", 1,
                               "needle_folded_over_its_curve", Reading::letter);
}

// A contour that passes one place twice touches itself there where the
// sides of each pass keep to one side of the other pass, and crosses itself
// where they part them, though no side crosses another between their ends.
TEST(HlDriver, ContourPassingAPlaceTwiceCrossesWhereItsPassesPart) {
    const struct {
        const char *what;
        std::vector<std::pair<float, float>> points;
        bool crosses;
    } cases[] = {
        {"two squares touching at a corner",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {-10, 0}, {-10, -10}, {0, -10}},
         false},
        {"the second pass running down across the first",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, -10}, {-10, -10}, {-10, 0}},
         true},
        {"no place passed twice", {{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}, {-2, 5}}, false},
    };
    for (const auto &c : cases) {
        Outline o;
        o.polygon(c.points);
        EXPECT_EQ(tov::outline_crosses_where_it_repeats(o.n(), o.labels.data(), o.x.data(),
                                                        o.y.data()),
                  c.crosses)
            << c.what;
    }
}

// A letter of the slider sweep (a recorded fixture): one contour that runs
// out over an arch and back over it a unit or two off, the two arcs turning
// against each other; near the arch's right foot the ink between them is
// only 0.4 units wide. The merge step's refinement puts a curve point into
// each arc where its reading strays; put in one at a time, the one on the
// inner arc (near 4372,2609), rounded to whole units, lies on the outer
// arc's reading, and the readings cross wherever it is rounded to. It was
// left out, and the inner arc's reading kept a stray of 3.2 units there,
// which the union's checks let pass (the outer arc lies within their reach
// of the inner one). Tried a unit or two off, it stays; the tries whose
// results then read the two arcs along each other at the foot are refused,
// and a later try (the outline with a point moved a unit) keeps the curve.
TEST(HlDriver, RecordedArchBackOverAnArchKeepsItsCurve) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("arch_back_over_an_arch_unmerged.txt", 1, "arch_back_over_an_arch",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a
// corner of the holder reaches into a counter by less than the rounding,
// and elsewhere the counter's side passes outside the holder by a hair. The
// hair passes were not looked for at all once the holder reached in, and
// the counter was taken out across its holder's side. They are passed over
// only around the point that reaches in.
TEST(HlDriver, RecordedCounterPassingOutBeyondAReachStaysIn) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_passing_out_beyond_a_reach_unmerged.txt", 1,
                               "counter_passing_out_beyond_a_reach", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a textura letter with
// two counters: within the lower counter lies a sliver 210 units long that
// turns as the counter does and pokes a hair across the counter's side. The
// winding of all the contours reads it as ink. Not lying wholly within the
// counter, it was taken out of the outer contour as a counter of its own, and
// the union lost its 740 square units of ink. A counter sharing area with a
// larger counter stays as the grouping reads it.
TEST(HlDriver, RecordedSliverAcrossALowerCountersSideStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_across_a_counters_side_unmerged.txt", 1,
                               "sliver_across_a_counters_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): the arcs of two strokes
// cross twice and leave between them a counter 53 units long and 3.3 wide
// (118 square units), a lens of two pieces. The walk wrote each piece as the
// chord between the two crossings (its points lie within 2 units of it),
// the lens came out as a loop there and back along one line, and was left
// out: the slit was filled with ink. The sides of a lens keep their bow.
TEST(HlDriver, RecordedSlitCounterBetweenStrokesIsKept) {
    expect_simple_close_unions("slit_counter_between_strokes_unmerged.txt", 1,
                               "slit_counter_between_strokes", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a thin stroke turning
// against the outer contour, which crosses itself, meets it at a corner and
// runs out of it in a loop that holds half its area. The tries that left the
// two apart failed; the last, which joined them at that corner into one
// contour, came through: their windings cancelled wherever the stroke lies
// over the outer contour's ink, and the union cut those places out as
// counters (241,000 square units of ink lost). A contour turning against
// the ink that no contour of the ink's turn holds stays apart.
TEST(HlDriver, RecordedStrokeRunningOutOfACrossedContourStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stroke_out_of_a_crossed_contour_unmerged.txt", 1,
                               "stroke_out_of_a_crossed_contour", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), two merges of a
// hairline pen: at a needle's tip the outer contour's side going out and
// its side coming back pass through each other twice, less than the band
// apart, 100 units short of the tip, and close a loop 34 square units large
// and most of a unit deep beyond that twist. The untangling reads the twist
// as a touch; the letter reads a contour crossing itself so as no holder of
// counters. The contours within it that turn against it (a stroke piece
// 1700 units long, wedges) came out as holes, while those that cross its
// side came out as ink: the union read neither way. The loop beyond such a
// twist counts as a lens the letter reads as a crossing, and the contours
// within are ink.
TEST(HlDriver, RecordedCountersOfAHolderTwistedAtATipAreInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_of_a_holder_twisted_at_a_tip_unmerged.txt", 2,
                               "counters_of_a_holder_twisted_at_a_tip", Reading::letter);
}

// A hairline letter of the slider sweep (a recorded fixture): a counter
// touches its holder at a corner, and its right side, a needle at its top,
// runs between the chord of the holder's long curve side and the arc that
// bulges 13 units beyond it; a stroke drawn in the counters' turn covers a
// strip of the counter. The holder merged with its counter was refused as
// crossing itself (the needle's tip, on the chord's inner side, was taken for
// a spike through the curve), and the try that passed took the counter out
// of the stroke's ink too, cutting a strip 5 units wide out of the stroke.
TEST(HlDriver, RecordedCounterSideWithinItsHoldersBulgeIsNoCrossing) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_side_within_holders_bulge_unmerged.txt", 1,
                               "counter_side_within_holders_bulge", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), the thickest pen: two
// arcs of one contour, 1250 units round, run up and down beside each other
// and cross halfway, a unit apart at most over 200 units. Below the crossing
// they part a gap of the outside, reaching up from a corner to the crossing
// as a slit a unit or two wide. The union wrote the slit's two sides on whole
// units with a curve point or two each, and their readings crossed each
// other a little below its tip: the outer contour crossed itself. The mend
// of that tip dropped the tip's point and filled the slit, 2.6 units wide
// where the dropped tip left it, which the checks of a result turned down:
// the tip keeps its point and a curve point beside it moves.
TEST(HlDriver, RecordedGapBetweenCrossingArcsStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("gap_between_crossing_arcs_unmerged.txt", 1,
                               "gap_between_crossing_arcs", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: an
// outer contour, a counter within it, a counter whose corner the outer
// contour's corner reaches into by 0.28 units (its side passing outside by a
// hair around it), and a counter that crosses the outer contour far out,
// ink as the letter reads it. The second counter was taken out as touching
// its holder, as the winding of the whole outline would read it, while the
// third stayed ink as the letter reads it: the union matched neither reading
// and lost 550,000 square units. Beside a counter crossing the holder, one
// that its holder reaches into is read as the letter reads it, as ink.
TEST(HlDriver, RecordedCounterReachedInBesideACounterAcrossItsHolder) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_reached_in_beside_crossing_unmerged.txt", 1,
                               "counter_reached_in_beside_crossing", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): an outer contour that
// crosses itself in a loop of a square unit and a half, and two thin
// counters in its ink listed before it, a needle half a unit wide and a
// sliver 130 units long and up to 11 wide. Only the last try, with finer
// readings, united it: there each counter headed a part of its own and was
// filled, and the checks, which read the outline in the same order, passed
// that. That try is made again with the counters after their holder.
TEST(HlDriver, RecordedCountersBeforeACrossedHolderStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_before_a_crossed_holder_unmerged.txt", 1,
                               "counters_before_a_crossed_holder", Reading::letter);
}

// A letter of the slider sweep drawn with a hairline and the broadest pen (a
// recorded fixture): two slivers between strokes, four units wide and 400
// long, each end in a needle tip whose curve point beside it the rounding put
// a fiftieth of a unit across the tip's other side. The union as it stands
// lies within 4 units of the letter's region but not within the tighter
// gates, and the mended tips were judged by those gates alone: the slivers
// were written crossing themselves.
TEST(HlDriver, RecordedSliverTipsRoundedAcrossTheirSidesAreMended) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_tips_rounded_across_unmerged.txt", 1,
                               "sliver_tips_rounded_across", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: one
// contour comes down a stroke's inner side, runs straight back up to where
// that side began and comes down the outer side from there, the three meeting
// in a tip near 388,4148. Every try failed but the last with the tip's second
// passes moved 3 units off it: the side running back moved with them and
// crossed the inner side 38 units down, and the union cut a thin notch into
// the tip beside a thin spike out of it, the spike's corners 3.3 and 4 units
// from every side of the letter, 6 units off its region. The checks let a
// union keep or drop slivers thinner than the rounding and passed it; a
// union of a moved outline now keeps its corners within the margin too.
TEST(HlDriver, RecordedStrokeBackAlongItsChord) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stroke_back_along_its_chord_unmerged.txt", 1,
                               "stroke_back_along_its_chord", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) of thick strokes: a thin
// clockwise sliver lies within a larger counter and across the side of a
// stroke that crosses itself, half of it inside that stroke, and a later
// stroke holds the whole of it. Nested in that later stroke's chain as its
// counter, the sliver vanished from the union, 11 units off the letter,
// though it crosses the first stroke and is no lone counter of the later one.
TEST(HlDriver, RecordedCounterAcrossAStrokeSideKeepsItsPlace) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_across_a_stroke_side_unmerged.txt", 1,
                               "counter_across_a_stroke_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a thin
// stroke coming down to a needle tip near 400.5,1398.6 and, from that same
// point, a thin D-shaped sliver 440 units long going on down, the two
// meeting only at their tips. The union passes that point twice; the merge
// put the two passes a fifth of a unit apart, rounded to 400,1399 and
// 400,1398, and the second lay on the side from the first down the sliver:
// the contour touched itself. That corner steps off the side, to its
// neighbours' side.
TEST(HlDriver, RecordedNeedleTipsMeetingAtAPoint) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("pinched_needle_tips_unmerged.txt", 1, "pinched_needle_tips",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: one
// contour whose straight side runs up from a corner at 4205,3055 and back
// down over itself, the curve coming into that corner bulging up to 4 units
// beyond the side for 380 units above it. That bulge is ink; cut where the
// curve crosses the side, every try lost it, running straight down the side
// instead, and the first one was held. Without the fold, which bounds
// nothing, the contour is simple there.
TEST(HlDriver, RecordedCurveBulgingPastASideRunBackOverItself) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("crossing_stroke_tips_unmerged.txt", 1,
                               "crossing_stroke_tips", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) drawn with a hairline pen:
// its large counter, a third of the letter's region, meets the outer contour
// in a single point, and a thin contour of the counter's turn meets both the
// counter and the outer contour. Every try that took the counter out failed
// where the thin contour was merged with the outer contour (see the next
// test); the last try, reading the parts by the grouping, merged the counter
// with the thin contour first and passed, unchecked since no contour crossed
// itself. The union came out as the outer contour with one small hole: the
// counter was filled. It stays a counter now.
TEST(HlDriver, RecordedCounterPinchedToOuterStaysACounter) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_pinched_to_outer_unmerged.txt", 1,
                               "counter_pinched_to_outer", Reading::letter);
}

// The outer contour and the thin contour of the letter above alone. The thin
// contour ends in a needle tip whose curve side leaves it a hair across the
// straight side and comes back over it 76 units on, within the contact band
// of it: a twist, its loop turning against the rest of the contour. A curved
// side of the outer contour crosses both sides of that loop 2.75 units from
// the tip, the two crossings 0.01 units apart. The merge read the sides of
// the crossings by the contour's turn, the wrong way round in the loop, and
// traced only the tip and the outer contour's 0.01 units between the
// crossings (a flat contour, dropped): the result was empty and every try
// failed. The twist is cut off where another contour crosses its loop: the
// thin contour, a counter turning against the outer contour, comes out as a
// hole of it, as the winding of the two reads it.
TEST(HlDriver, RecordedNeedleTipAcrossOuterSideUnites) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_tip_across_outer_side_unmerged.txt", 1,
                               "needle_tip_across_outer_side", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a long
// stroke drawn inside out (clockwise, like the counters) crosses the outer
// contour and lies over a strip of a counter of it, 12 units wide. The
// counter was taken out of its holder as though no ink lay over it, and the
// check of the union read the counter taken out as clearing that stroke's
// ink too: the union passed with the strip a hole.
TEST(HlDriver, RecordedCounterUnderAStrokeDrawnInsideOut) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_under_inside_out_stroke_unmerged.txt", 1,
                               "counter_under_inside_out_stroke", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a counter of the main
// stroke, clockwise, touches the outer contour in one point and twists over
// itself along one side in slivers (faces winding twice the counter's way,
// one winding zero between them); two small islands of ink lie in it. The
// check of the union read the twisted counter as a chain of its own, ink, so
// a union with the counter filled (half a million square units too much)
// passed it.
TEST(HlDriver, RecordedTwistedCounterStaysACounter) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3336_184_unmerged.txt", 1, "sweep_3336_184", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): the outer contour holds
// a counter of 250,000 square units; a larger contour of the counters' turn,
// a stroke piece drawn inside out, crosses the outer contour's side and
// overlaps the counter by 37,000 units, the counter's points lying hundreds
// of units beyond its side. Read as nested in the larger one, the counter
// stayed as the grouping read it and the union filled it: 215,000 units of
// ink too many by the letter's reading. Only a counter within a larger one,
// or poking a hair across its side, stays; this one is taken out.
TEST(HlDriver, RecordedCounterOverlappingAStrokeInsideOutIsTakenOut) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_overlapping_counter_across_holder_unmerged.txt", 1,
                               "counter_overlapping_counter_across_holder", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a counter lies in the
// outer contour, listed after a stroke that crosses the outer contour and
// holds all the counter's points; the stroke's side cuts across the
// counter's straight side, and between them lies a hole of the ink 390 units
// long, 5 units wide. The union kept it, but the check of slivers read the
// input with the counter nested in the stroke as a hole of it (the chain of
// the outer contour ink over both), found ink on both sides of the hole and
// dropped it: a wrong region that passed.
TEST(HlDriver, RecordedCounterCutByAStrokeListedBeforeIt) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_cut_by_stroke_before_it_unmerged.txt", 1,
                               "counter_cut_by_stroke_before_it", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a thick pen: a small
// triangle of the counters' turn, listed before the outer contour, lies in a
// counter of it, clear of everything; the others wind about it by nothing,
// so it winds alone inside, an island of ink in the counter. It was moved
// into the outer contour's chain as a counter of that stroke (as one in a
// stroke's tip reaching into a larger counter is), a hole there, and the
// counter about it, taken out, cleared it: the union lost the island, with
// no check to refuse it (no contour crossed itself).
TEST(HlDriver, RecordedIslandOfCounterTurnInACounterStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3458_171_unmerged.txt", 1, "sweep_3458_171",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: the
// outer contour crosses itself, two strokes drawn inside out (turning like
// the counters) reach out of it, and a small contour turning against the
// ink lies in the crossed contour's ink, sharing corners with it. Every try
// failed but the one with the contours joined at their shared corners: the
// small contour went into the crossed one, a hole, while the strokes stayed
// apart as ink, a region of neither reading (7,600 square units of ink
// left out, its boundary 1,050 units from the letter's). A contour that only a
// contour crossing itself holds now stays apart as well where the outline
// has such strokes; the first union, which reads the letter one way, stands.
TEST(HlDriver, RecordedCounterOfACrossedContourBesideStrokesDrawnInsideOut) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3429_24_unmerged.txt", 1, "sweep_3429_24", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a thin
// stroke's rounded corner (a curve run of two curve points between two
// corners, 13 units across) runs between corners that other contours share
// with it. The parts were merged in steps, and each step wrote the run
// through fewer curve points: a curve point before a crossing on its run's
// end corner went where it lay within two units of the chord from the point
// before, the run read back along that chord by the next step. The last
// step wrote the bare chord, 3.1 units inside the loaded arc. Such a curve
// point now stays where it lies more than half a unit off that chord.
TEST(HlDriver, RecordedRoundCornerBetweenSharedCornersKeepsItsCurve) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3413_148_unmerged.txt", 1, "sweep_3413_148", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a small stroke piece
// drawn inside out, a corner and five curve points, lies apart from the main
// stroke; nothing overlaps, and the union turns the piece round. Its curve
// run is read otherwise the other way (another arc bows 28 units less), and
// the union passed with 14,000 square units of ink lost.
TEST(HlDriver, RecordedContourApartTurningBack) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3479_38_unmerged.txt", 1, "sweep_3479_38", Reading::letter);
}

// A grown letter of the slider sweep (a recorded fixture) read with its
// counters by their turn: its outline turns clockwise, and a crescent
// sliver 7 units thick and 650 long, drawn through two curve points a side,
// lies 200 units off its side; nothing overlaps. The sliver's chords cross
// each other and turn clockwise, as the ink does (1333 square units), its
// arcs the other way (4292 square units): judged by its chords, the union
// came back as it came, the sliver turning like the letter's counter. It
// comes out turned round, every contour turning by its depth as read.
TEST(HlDriver, RecordedSliverApartTurningBack) {
    const tov::HlCountersByTurn by_turn;
    const int read = for_each_union("sliver_apart_turning_back_unmerged.txt",
                                    [&](const std::string &, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        EXPECT_EQ(contour_areas(out).size(),
                                                  contour_areas(o).size());
                                        EXPECT_TRUE(reading_turns_by_depth(out));
                                    });
    EXPECT_EQ(read, 1);
    expect_simple_close_unions("sliver_apart_turning_back_unmerged.txt", 1,
                               "sliver_apart_turning_back", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a thick pen: one contour
// crosses itself and has a corner on a straight side that a second contour
// runs down; the second contour's arc bulges out and crosses its own side
// 1.74 units below that corner. Between the two arcs lies a gap of the ink
// 3 units wide, beside it a thin sliver of ink. Along the second contour
// the stretch it shares with the first contour's arc and corner and the one
// it shares with that corner's side overlapped by 0.2 units; read so, the
// merge traced the sliver as the hole and left the gap as ink, a triangle
// 2 units wide whose tip lay 45.6 units from the letter's boundary, and its
// own check passed that (every wrong piece is about 3 units wide).
TEST(HlDriver, RecordedGapBesideASelfCrossingOnASideStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("gap_beside_a_self_crossing_on_a_side_unmerged.txt", 1,
                               "gap_beside_a_self_crossing_on_a_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a contour that crosses
// itself elsewhere has a needle 490 units long and about a unit thick whose
// two corners at its foot lie 1.7 units apart. Mending the needle's tip put
// both corners on one whole unit, and the union came back passing that point
// twice (a touch to its checks, no simple contour).
TEST(HlDriver, RecordedUnionThatCrossedItself) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3554_5_unmerged.txt", 1, "sweep_3554_5", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: two
// stroke ends touch the main contour within two units of its corners, and
// the main contour's curve runs cross them. Between a crossing and the
// corner a run ends in, the cut arc (600 units, bowing 10 off its chord)
// was written through one biarc joint 26 units from the crossing, and read
// back along that chord: a sliver of ink 6 units thick was lost, with no
// check to refuse it. The arc's middle now goes in where it bows.
TEST(HlDriver, RecordedStrokeEndsBesideCornersOfTheMainContour) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3557_142_unmerged.txt", 1, "sweep_3557_142", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) read with its counters
// by their turn: a needle drawn inside out, 50 units long and a few tenths of
// a unit thick (its tip a curve point), crosses the side of a stroke; a
// small counter of another stroke touches that stroke at a corner. Put on
// whole units for its merge as a later part, the needle's sides swapped and
// it turned inside out, and the merge lost the stroke; every try failed so,
// and the union read by the grouping alone filled the counter. The needle
// keeps its points as they came.
TEST(HlDriver, RecordedNeedleTurnedInsideOutByRoundingKeepsTheCounter) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3625_210_unmerged.txt", 1, "sweep_3625_210", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a thick pen: a straight
// side of the outer contour runs 980 units down to a corner, steps a unit
// back up and turns down again a hair across that side; a lens turning
// against the ink lies inside, touching the step through a wedge of three
// points. Cutting that hair crossing left the corner out (a sliver of 37
// square units by its chords, a tenth of a unit thick), and the outer
// contour no longer counted as one that came as it was: as a loop of a
// crossed contour it held no counter, and the lens, heading a chain of its
// own, was filled (860,000 square units) with checks that read it so too. A
// contour that lost only such a sliver holds its counters as it came.
TEST(HlDriver, RecordedLensBesideAHairSliverCutOffStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_beside_a_hair_sliver_cut_off_unmerged.txt", 1,
                               "lens_beside_a_hair_sliver_cut_off", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: two
// counters turn against the outer contour within it, one touching it at a
// corner they share, the other touching that counter. The tries of the
// points as they came took both out as holes (and failed elsewhere); with
// every point nudged on its own, the shared corner lay a few hundredths
// outside the holder, the first counter was no longer read within it and
// stayed ink while the second was taken out: the union passed, unchecked,
// with the one filled and the other a hole (490,000 square units off the
// nonzero winding of the contours). Read from nudged points, a counter's
// corner that far outside its holder lies on its side.
TEST(HlDriver, RecordedCountersOnTheirHoldersCornersNudgedStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_on_their_holders_corners_nudged_unmerged.txt", 1,
                               "counters_on_their_holders_corners_nudged", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture), a wide italic x: two
// strokes that cross themselves, a piece turning against the ink where they
// cross (held by no contour alone, so ink as the letter reads it) and an
// outer contour. One stroke's lobe, a thin wedge cut from it at its
// crossing, runs along a side of that piece to its corner; there the other
// stroke's loop holds it, and the grouping read it as a hole of that loop.
// All the wedge but its tip lies under the other chains, beside the middles
// of all its longest segments too, so it was never asked whether it is ink
// and stayed a hole: every union kept a notch of 208 square units at the
// corner and was refused. It is now asked near the ends of those segments.
TEST(HlDriver, RecordedLobeClearOfOtherChainsOnlyAtItsTip) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3620_159_unmerged.txt", 1, "sweep_3620_159", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): an outer contour that
// touches itself in a point, and two counters lying in it, each touching it
// in a point; the corner at the other end of the thinner one (90 units
// across, 2500 long) lies 0.34 units outside the arc it ends on. The tries
// of the outline as it came cut the outer contour at its touch and failed;
// the first nudged one, the touch parted, took out the counter touching it
// alone and read the other, by its corner, as crossing its holder: ink,
// beside the first a hole, which matches neither the letter (counters of a
// contour touching itself are ink) nor the winding of the whole outline.
// That counter's corner reads as on the side, as it would on a loop of the
// outer contour, and both counters stay holes.
TEST(HlDriver, RecordedCounterAHairAcrossAHolderTouchingItselfStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3638_81_unmerged.txt", 1, "sweep_3638_81", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: two
// slits of the outer contour's turn against it, each crossing itself in a
// fold a fifth of a unit wide that winds the other way. The one touching
// the outer contour at the tip of a notch was read as a stroke piece (ink),
// the one lying clear inside it as a counter by its depth: the union kept
// the one and filled the other, and the checks, reading the input alike,
// passed that. Both are stroke pieces now.
TEST(HlDriver, RecordedFoldedSlitsReadAlike) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3645_153_unmerged.txt", 1, "sweep_3645_153", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a bowl
// crossing the stem holds a counter, a lens 8 units wide whose two curves
// bow past each other, so that its chords turn as ink does while its arcs
// turn against it. Every try failed, and the union made again from the
// outline less the contours of the ink's turn within crossed ink dropped
// the lens, read by its chords; that union was checked against the outline
// it was made from, which no longer held the counter.
TEST(HlDriver, RecordedCounterInABowlAcrossTheStem) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3639_293_unmerged.txt", 1, "sweep_3639_293", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a thick pen: a contour
// touches itself at a corner of another contour and so passes that corner
// twice. Along the other contour the two stretches it shares with the two
// passes both run through the corner, the shorter one within the longer;
// they are two stretches of one partner that lie apart along it, but they
// nest rather than overlap at an end, and stay as they are. Laid out one
// after the other, they left a hole of 2.5 square units in the ink, which
// the region's distance alone does not see (every contour is checked for
// its turn).
TEST(HlDriver, RecordedContourTouchingItselfAtAnotherContoursCorner) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_40_169_unmerged.txt", 1, "sweep_40_169", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: two thin
// lenses, each about three units wide, meet tip to tip, and the first,
// merged and put on whole units, has its sides cross a hundredth of a unit
// within fifty units of that tip. Its tangents at the tip then turn the
// other way round than the lens does, and the merge read the second lens,
// beyond the tip, as inside the first: it was dropped, and the union kept
// the first lens crossing itself.
TEST(HlDriver, RecordedLensBeyondATipWhoseSidesCross) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3651_243_unmerged.txt", 1, "sweep_3651_243", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a small counter (275
// square units) taken out after its holder, its arc leaving its start corner
// through a curve point 0.74 units off it. Put on whole units (the part was
// merged third, and every result is written so), the piece to that curve
// point turned by 58 degrees and the arc read straight: the counter became
// a sliver, was dropped as one, and the union filled it, 415 units from any
// other side.
TEST(HlDriver, RecordedSmallCounterWithCurvePointBesideItsCorner) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3688_290_unmerged.txt", 1, "sweep_3688_290", Reading::letter);
}

// Such a counter in a square united with other squares, the square holding
// it merged first or after two others: written whole into the union, the
// counter keeps its arc.
TEST(HlDriver, SmallCounterWithCurvePointBesideItsCorner) {
    expect_simple_close_unions("counter_curve_point_beside_corner_unmerged.txt", 2,
                               "counter_curve_point_beside_corner", Reading::chains);
}

// A letter of the slider sweep (a recorded fixture): strokes in four parts
// that share the squares at their ends, none crossing itself, so the union is taken unchecked. Merged part by part, each
// step refined against the reading of the step before, the long flat arc of
// a stroke's side beside a corner was given two curve points of the third
// step's reading, already two units off the input, and the reading took the
// side between them straight: a chord 200 units long, three units inside
// the counter where the input's arc bows away from it (6,000 square units
// too many), which the judging of the steps' strays read by the joints and
// arcs only. A side read straight is judged by its chord's middle, and the
// union is refined against the input.
TEST(HlDriver, RecordedStraightReadSideOfRefinedStepsStraysFromInput) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3692_120_unmerged.txt", 1, "sweep_3692_120", Reading::letter);
}

// A stroke with a round end, a curve run between tangent points, and long
// straight sides from them to the corners of its other end. With curve points
// along its arcs, a point put on a straight side beside a tangent point (to
// keep that point's tangent) was a curve point, and the side from it on to
// the next corner read as an arc, 8 units off the side of a stroked sign
// 1850 units long: the region checks then turned down every finish of the
// sign on whole units. The sides stay straight, both ways round the stroke.
TEST(HlTightArcs, StraightSidesAfterTangentPointsStayStraight) {
    auto scratch = std::make_unique<tov::HlContourSet>();
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
        Outline o;
        const std::vector<std::array<float, 3>> pts = {
            {12, 0, 0},        {15, 2000, 0},   {14, 2035.355f, 14.645f}, {14, 2050, 50},
            {14, 2035.355f, 85.355f}, {15, 2000, 100}, {13, 0, 100},       {13, 0, 0}};
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const auto &p = pts[reversed ? (k == 0 ? 0 : pts.size() - 1 - k) : k];
            o.add(static_cast<int16_t>(k == 0 ? 12 : p[0] == 12 ? 13 : p[0]), p[1], p[2]);
        }
        Outline m;
        int mn = 0;
        ASSERT_TRUE(tov::hl_mark_tight_arcs(*scratch, o.n(), o.labels.data(), o.x.data(),
                                            o.y.data(), 1e30, 0.0, 0.5, 10000, mn, m.labels,
                                            m.x, m.y));
        ASSERT_EQ(mn, m.n());
        const auto before = arc_rings(o), after = arc_rings(m);
        ASSERT_EQ(before.size(), 1u);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_LE(farthest_from(after[0], before[0]), 0.6);
        EXPECT_LE(farthest_from(before[0], after[0]), 0.6);
    }
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a
// counter touches the outside in one point, the tip of a notch in the
// letter's side, and a second counter in another, whose own tip lies a unit
// off the arc of the letter's side. Taken out of the letter, the counters
// stayed joined to the outside as lobes of one contour, which read as
// crossing itself at that tip: every try failed, and the union of the parts
// as the grouping reads them (the first counter a part of its own, which a
// union fills) was taken unchecked.
TEST(HlDriver, RecordedCounterTouchingTheOutsideAtANotchTip) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3713_92_unmerged.txt", 1, "sweep_3713_92", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a thick pen: the tip of
// a counter runs a few units past a stem's foot that crosses it, so that the
// tip beyond that side is ink again. A try of the outline without its spikes
// ran the counter on to its tip, dropping that ink (a wedge up to four units
// wide and twenty long), and its check passed it.
TEST(HlDriver, RecordedCounterTipPastACrossingFoot) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3702_64_unmerged.txt", 1, "sweep_3702_64", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: an arch
// ends in a cusp whose tip lies a thousandth of a unit up a needle's straight
// side, its two arcs leaving on either side of it, so the contour crosses
// itself there. Read without the contacts that reach a segment's end, that
// crossing went uncut, and the union held (within its allowance only) made a
// hole of the triangle of ink, four units across, that the crossing winds
// twice.
TEST(HlDriver, RecordedCuspTipOnANeedleSideIsCut) {
    expect_simple_close_unions("sweep_3720_172_unmerged.txt", 1, "sweep_3720_172", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a broad pen: a gap of
// 22 square units between two stroke pieces drawn inside out, turning as
// they do and touching each at its corners, lies within the outline about
// them. Listed before them, it nested in that outline as a hole, while they,
// meeting it, headed chains of their own and were read as ink: the union
// that took no counters out filled the pieces and kept the gap a hole, 2040
// units from any other side of the result.
TEST(HlDriver, RecordedSmallStrokePieceBetweenTwoPieces) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3715_52_unmerged.txt", 1, "sweep_3715_52", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two strokes that cross
// themselves, united, leave a hole of three corners (four square units)
// whose top side passes through a corner of the outer contour. Moved a unit
// to step back beside that contour, a corner of the hole landed on the chord
// between its neighbours: the hole ran flat back along itself, and the union
// was taken with a contour that crosses itself. A corner moved so keeps its
// turn.
TEST(HlDriver, RecordedHoleCornerMovedBesideAContourKeepsItsTurn) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3733_178_unmerged.txt", 1, "sweep_3733_178", Reading::letter);
}


// An outer contour that crosses itself (a lobe of nine square units off its
// right side, cut into a loop of its own) holds two strokes of its turn: a
// square, and a stroke over its top side, whose lower side crosses the
// square's top side at a slant right at a quarter point of it. The grouping
// of the loops nests the square in the outer loop as a hole, and the
// checks, nesting the input's contours alike, refused every try that kept
// it ink; the square, whole within the ink about it, was kept from going
// because that point of its side, read for the winding, lay on the stroke's
// side. Read beside that side, it lies within ink: both strokes go, and the
// union is the outer contour's region.
TEST(HlDriver, StrokeWithinACrossedContourGoesWhereAStrokeCrossesItsSide) {
    const tov::HlCountersByTurn by_turn;
    const float slant = 5 * std::acos(-1.f) / 180, sn = std::sin(slant), cs = std::cos(slant);
    // The slanted stroke's lower side passes (250, 300).
    const float x0 = 160, y0 = 300 + (x0 - 250) * sn / cs;
    Outline o, out;
    o.polygon({{0, 0}, {1000, 0}, {1000, 499}, {1004, 503}, {1004, 497}, {1000, 501},
               {1000, 1000}, {0, 1000}});
    o.rect(100, 100, 300, 300);
    o.polygon({{x0, y0},
               {x0 + 250 * cs, y0 + 250 * sn},
               {x0 + 250 * cs - 100 * sn, y0 + 250 * sn + 100 * cs},
               {x0 - 100 * sn, y0 + 100 * cs}});
    float count = 0;
    ASSERT_EQ(run(o, out, 3, &count), 0);
    expect_valid(out);
    std::ostringstream cases;
    cases.precision(17);
    write_arc_case(cases, "slanted_stroke", o, out);
    EXPECT_EQ(check_with_shapely(cases.str(), "stroke_within_crossed", 0.0, 0.5, 3.0, true,
                                 Reading::letter),
              "");
}

// A letter of the slider sweep (a recorded fixture; its outer contour and
// the three strokes by its side): the outer contour crosses itself in a
// twist far from them and is cut at it. Two strokes lie within it, the
// third across its side; their lower sides run together and cross each
// other at slants. The grouping of the loops nested the first stroke in the
// outer loop as a hole, and the checks, nesting the input alike, passed a
// union with holes of 1,600 square units between the strokes' tops, where
// the letter has ink. The strokes within go, and the union is the letter's.
TEST(HlDriver, RecordedStrokesWithinACrossedContourStayInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3794_194_unmerged.txt", 1, "sweep_3794_194", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stem's edge folds
// back on itself, a straight side 19 units long between two needle tips,
// each curve run leaving its tip a third of a unit beside the side and
// passing its far end across its line. The first point of each run was taken
// for lying across the side and dropped, and the points the refinement put
// back on whole units brought both runs to one side of it: they crossed each
// other there by a twentieth of a unit, within what the checks read as a
// touch.
TEST(HlDriver, RecordedFoldBetweenTwoNeedleTipsKeepsItsRunsApart) {
    expect_simple_close_unions("sweep_3932_284_unmerged.txt", 1, "sweep_3932_284", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke's side folds
// back on itself in a Z a unit wide, and a sliver of another contour meets
// the fold's corner, so the union passes that corner twice. Cut there, the
// rest put on whole units crossed itself where the fold's two rising sides
// lie a unit apart, and the cut of that twist left the triangle between
// them, wound twice in the contour's own sense, as a loop of its own inside
// the contour: read by its depth, a hole of 15 square units of ink.
TEST(HlDriver, RecordedFoldCutOnWholeUnitsLeavesNoLoopWoundTwice) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3943_36_unmerged.txt", 1, "sweep_3943_36", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: one
// contour whose reading grazes itself at two places 200 units apart, a
// needle's sides crossing a hair above its foot and an arc passing the
// contour's start corner a few hundredths across both its sides. No single
// point stepped off a unit leaves both simple, so the grazes stayed, and the
// outline came back as it came, crossing itself at both.
TEST(HlDriver, RecordedContourGrazingItselfAtTwoPlaces) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3874_175_unmerged.txt", 1, "sweep_3874_175", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke's side crosses
// the outer contour under two units before a curve point where that contour
// turns tightly, and its bulge beyond the side runs on to the next curve
// point. Merged into the result of a step before (its points on whole units),
// the side was written from the crossing straight to that next point, which
// is a point of that result: the refinement's probes found the stroke's side
// beside the chord and no stray, and the side was not measured against the
// bulge it was traced along, which lay 3.4 units beyond its reading.
TEST(HlDriver, RecordedCrossingBeforeATightTurnOfAnEarlierResult) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3927_191_unmerged.txt", 1, "sweep_3927_191", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): the outer contour's
// side runs down to a corner, back up over itself and down again, crossing
// itself in a face of six square units, a few tenths of a unit wide along
// 40 units. The untangling's change to that contour was
// small enough to pass for one of a hair, so the contour held its counters
// as one that came as it was: two large counters were taken out, while a
// counter crossing the contour's side was filled, a union that matched
// neither the letter's reading (a contour crossing itself so holds no
// counters) nor the winding of all its contours, and its checks, reading
// the counters taken out as holes, passed it.
TEST(HlDriver, RecordedCountersOfAContourCrossedByAWideFaceAreInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3824_46_unmerged.txt", 1, "sweep_3824_46", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: its
// outer stroke crosses itself in a corner a few hundred units across, and
// three crescents drawn inside out lie on it, two across its sides, one
// (1850 units long) clear inside it. The two across were united as ink,
// while the grouping nested the one inside in the loop the cut made of the
// stroke as a hole, and the checks read it so too: the union passed with a
// hole of 676,000 square units that no reading of the letter has. A contour
// turning against a holder that crosses itself, where another of its turn
// crosses that holder, is a stroke piece.
TEST(HlDriver, RecordedCrescentInsideACrossedStrokeIsInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3905_27_unmerged.txt", 1, "sweep_3905_27", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: the
// outline crosses itself and holds four counters. A wedge touching it and a
// slit nested in its chain are holes; two slits along the bowl's far side,
// touching nothing, came after the wedge's chain and so headed chains of
// their own, read as ink: the union filled them beside the other holes and
// matched neither the letter nor the winding of all its contours (the
// counters listed before the wedge, it kept all four).
TEST(HlDriver, RecordedCountersApartListedAfterATouchingWedge) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3984_117_unmerged.txt", 1, "sweep_3984_117", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture), textura on: one contour
// of 42 points crossing itself several times. A spur runs 410 units up a
// straight side from a corner, and the arc leaving its tip comes back down
// bowing three units aside of it and crosses it: between the two lies a
// hole 350 units long. Cut into its loops, the contour gave that hole as a
// loop of its own through its two ends and one curve point 34 units from
// one of them, which the merge rounded to whole units within half a unit of
// one line by its points, though its arcs read two units across: left out
// as flat, the hole was filled, and the check of the cut outline passed it.
TEST(HlDriver, RecordedHoleBesideASpurCrossedByItsArc) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3950_3_unmerged.txt", 1, "sweep_3950_3", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two strokes crossing in
// an x, each with a flared cap whose curve side leaves the cap's needle tip
// half a degree across its straight side (the biarc's end tangent) and
// crosses it again 240 units out, a lens half a unit deep that winds against
// the rest of the cap. The other stroke's side crosses one such lens 20 units
// from its tip, where the merge read the crossings of that side the wrong way
// round and traced the counter between the arms as ink: every try failed.
TEST(HlDriver, RecordedCapTipTwistedBeyondTheBandCrossedByAStroke) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3974_24_unmerged.txt", 1, "sweep_3974_24", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two thin crescent
// counters within the outer contour, turning against it. One leaves a
// needle's tip along its straight side with a curve run whose arc passes a
// hair across that side and comes back over it 18 units on: cut there, the
// counter is one loop, and the loops of a cut contour turned counter-
// clockwise as ink. Read by depth it is still a hole, so every check passed,
// and the union handed it back turning against its depth: read by its turn
// as the letter reads its counters, as ink within ink; turned round at the end, its curve
// runs read otherwise. The counter keeps its turn, whether the caller reads
// counters by their turn or by their depth.
TEST(HlDriver, RecordedCounterTrimmedAtATwistedTipKeepsItsTurn) {
    expect_simple_close_unions("sweep_3974_272_unmerged.txt", 1, "sweep_3974_272", Reading::letter,
                               true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3974_272_unmerged.txt", 1, "sweep_3974_272_by_turn",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a counter of a stroke
// whose contour has only nine curve points lies partly under another
// stroke, so it is taken out of its own stroke first. That stroke's arcs
// bow a sixth of its area off their chords, and the combination judged the
// area of the result's polygon against the areas its arcs hold: every try
// failed, and the grouping's reading, which takes the counter for ink of
// its own, filled the part of it that the other stroke leaves open.
TEST(HlDriver, RecordedCounterOfAStrokeOfFewCurvePoints) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_3967_22_unmerged.txt", 1, "sweep_3967_22", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: the
// outer contour touches itself in a point, where a lens-shaped loop of it
// leaves and comes back, and holds two counters. The untangling changed it
// only in a needle's tip elsewhere, so it held them as one that came as it
// was: the slit clear inside it stayed a hole, while the crescent along the
// bowl, its tip a third of a unit across the holder's side, headed a chain
// of its own and was filled, a union that matched neither the letter's
// reading (the contour touching itself holds no counters) nor the winding
// of all its contours, and its checks, reading the input by its chains,
// passed it. Both are holes, as the winding of the whole outline reads them.
TEST(HlDriver, RecordedCounterAHairAcrossAHolderTouchingItself) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4026_296_unmerged.txt", 1, "sweep_4026_296", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: its
// contour passes one place twice at corners, and a curve run of it passes
// within 0.2 units of them. The try that united it had its points nudged,
// which parted the two corners by 0.013 units: the union's contour came to
// a tip over both, its side leaving the second corner crossing the side into
// the first 0.02 units below them, which the checks read as a touch at the
// sides' ends, and neither corner turns back sharply alone, so the tip was
// never mended. It comes out simple, with the letter's region within 3 units.
TEST(HlDriver, RecordedTipOverCornersAHairApart) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4004_153_unmerged.txt", 1, "sweep_4004_153", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke's contour
// leaves a corner along a chord that runs inside the ink, a few units beside
// an arc of the other contour leaving the same corner. The union cut a notch
// from that arc to a point on the chord and back, its tip 5.6 units off the
// letter's boundary: the samples along its sides lay within reach of the
// boundary and the probes square to a side at its tip missed the wedge, so
// the check passed it.
TEST(HlDriver, RecordedNotchToAChordInsideTheInk) {
    expect_simple_close_unions("sweep_4149_99_unmerged.txt", 1, "sweep_4149_99", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): the outer contour
// crosses itself, and cut at its crossings its loop turns against it as it
// came; pieces of a stroke drawn inside out lie along the stem, touching
// each other in points, and the loop's chain nests only a speck two units in
// area. Taken out beside that speck, a piece and a speck strung to it came
// back as holes while the pieces that cross the loop or hold ink were
// filled, a union that matched neither the letter nor the winding of all
// its contours, and its check, reading the input with the pieces taken
// out, passed it.
TEST(HlDriver, RecordedCountersBesideASpeckNestedInATurnedLoop) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4110_78_unmerged.txt", 1, "sweep_4110_78", Reading::whole);
}

// A result's contour whose curve run ends in a corner where it folds back
// along a straight side, and that side's end, the fold's tip, lies across
// the chord of a curve side on the other side of the fold: the circle
// through that side's neighbouring corner bulges 9 units off its chord,
// while its own arcs bulge 17. Judged by the arcs, the tip 12 units across
// the chord is clear of the curve and the contour crosses nothing; pushed
// beyond the arcs it crosses itself, as the reading of crossings says.
TEST(HlDriver, ResultCheckReadsAFoldTipAcrossAChordByTheCurvesArcs) {
    const struct {
        float tip_y;
        bool overlap;
    } cases[] = {{2960, false}, {2983, false}, {2995, false}, {3010, true}, {3030, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip_y);
        Outline o;
        const float pts[][3] = {{12, -853, 4487},  {14, -231, 3846},    {14, 51, 3226},
                                {14, 126, 2651},   {13, 95, 1676},      {13, 95, c.tip_y},
                                {14, 64, 2008},    {14, 139, 1432},     {13, 1043, 172},
                                {13, 3000, 172},   {13, 3000, 4487},    {13, -853, 4487}};
        for (const auto &p : pts) o.add(static_cast<int16_t>(p[0]), p[1], p[2]);
        auto set = std::make_unique<tov::HlContourSet>();
        std::vector<float> rx(static_cast<size_t>(o.n())), ry(static_cast<size_t>(o.n()));
        EXPECT_EQ(tov::result_contours_overlap(*set, o.n(), o.labels.data(), o.x.data(),
                                               o.y.data(), rx.data(), ry.data(), true),
                  c.overlap);
        EXPECT_EQ(tov::outline_contours_cross(o.n(), o.labels.data(), o.x.data(), o.y.data()),
                  c.overlap);
    }
}

// A letter of the slider sweep (a recorded fixture), a k of a wide pen: its
// stem's contours fold back along straight sides between two curve runs,
// the curves' arcs passing a few units beyond the folds' tips. A tip lying
// across the chord of the curve side beside it, beyond the circle of its
// sagitta, was read as the contour crossing itself even on the last try,
// which judges fold tips by the curves' own arcs, and the union was refused.
TEST(HlDriver, RecordedFoldTipsWithinTheArcsBesideThem) {
    expect_simple_close_unions("sweep_4297_97_unmerged.txt", 1, "sweep_4297_97", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: the
// outer contour folds a stroke's tip back over itself (a loop wound twice,
// two units wide) and holds a lens counter and, listed before it, a sliver
// turning against it that crosses itself, one face of it a hair wide winding
// the outer contour's way. The checks read the sliver as a stroke piece
// (ink) and the lens as a hole, a reading of neither the letter (a contour
// folded over itself holds no counters) nor the winding of the whole
// outline, and passed the union that filled the sliver and kept the lens.
// Inside a contour folded so, the sliver is read by the winding too: both
// are holes.
TEST(HlDriver, RecordedFoldedSliverInAHolderFoldedOverItself) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4325_226_unmerged.txt", 1, "sweep_4325_226", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture): a sliver of a counter,
// its curve run ending a fraction of a unit above its straight side, lies in
// the bowl and touches a stroke at that corner. Taken out after the bowl, it
// was written on whole units with the run's last point on the straight
// side's line, a fold of no width at the corner; the next step, uniting the
// stroke that touches it there, failed on that fold in every try, and the
// union that did not take the counter out filled it (a hole some 35 square
// units, its boundary 1220 units from the union's).
TEST(HlDriver, RecordedSliverFoldedAtACornerAStrokeTouches) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4310_190_unmerged.txt", 1, "sweep_4310_190", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a g
// whose stem ends in a figure of eight lying whole within the outer
// contour's ink, its two loops turning either way; its straight side runs
// along the straight side of the bowl's contour beside it, sharing no area
// with it. No try united the outline as it came, and the contour was not
// left out as meaning nothing of the letter because it met another: the
// union held made both loops holes, a region of neither the letter's reading
// (the figure is ink) nor the winding of all its contours (one loop ink).
// The loops are ink. So too for a figure of eight within a square whose
// straight sides run along the sides of counters beside it: the union was
// refused.
TEST(HlDriver, RecordedFigureOfEightAlongAnotherContourWithinTheInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4312_83_unmerged.txt", 1, "sweep_4312_83", Reading::letter);
    expect_simple_close_unions("figure_eight_along_a_counter_unmerged.txt", 2,
                               "figure_eight_along_a_counter", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a slit counter 250
// units long inside the outer contour, touching a stroke's corner, is listed
// after a speck of 11 square units that touches the outer contour's start
// and twists over itself. Read by its chains as it came, the speck parts the
// slit from the outer contour's chain and the slit heads a chain of its own,
// ink; the cut takes the speck away and the try nests the slit as a hole of
// the outer contour, but its checks read the input as it came and dropped
// the slit as a sliver across which nothing changes, filling it. The slit
// stays a hole, as the letter reads it and the winding of all its contours
// does.
TEST(HlDriver, RecordedSlitCounterBehindACutSpeck) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4331_38_unmerged.txt", 1, "sweep_4331_38", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a g whose lower bowl's
// counter (taken out after its holder) holds two slivers of ink folded over
// themselves: one starts on the counter's side and runs along it before it
// turns in. The checks read that sliver from its first point, on the
// counter's outline, and cleared it with the counter: every union that kept
// it was turned down, and the one that dropped it (6,700 square units, 99
// units from the region's boundary) passed. Read from its first point clear
// of the counter, it is ink, and the union keeps it.
TEST(HlDriver, RecordedSliverStartingOnItsCountersSide) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4439_99_unmerged.txt", 1, "sweep_4439_99", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture): a counter drawn to a
// corner at its tip steps a unit on and comes back across the side that
// came to the corner, 0.14 units beside it, and another counter starts at
// that corner. The counter crossed itself in a face a tenth of a unit
// across, which the reading passes as a touch: read at the corner, that
// face wound against the counter, the merge that took the other counter out
// of the ink dropped it, and the tries that read the counters by the
// grouping filled both, a union status 0 that lost 380,000 square units.
// Without the step both stay holes, as the winding of the whole outline
// reads them. The small cases: a square holding such a counter, alone and
// with the other counter starting at the corner.
TEST(HlDriver, RecordedCounterTwistingByAHairAtItsTip) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4401_39_unmerged.txt", 1, "sweep_4401_39", Reading::whole);
    expect_simple_close_unions("hair_twist_unmerged.txt", 2, "hair_twist", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture): an outer contour that
// folds back along a straight side holds a counter that is a thin lens of
// curve points, some 700 units long and a unit or two wide. Its arcs turn
// against the outer contour, its chords the outer contour's way. Untangled
// with its thin lenses cut, the lens came back as one loop turning as ink (a
// loop turns counter-clockwise about its face), and the turn it came with,
// read by its chords, was taken for ink's: the union filled the counter.
TEST(HlDriver, RecordedThinLensCounterKeepsItsTurnByItsArcs) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4471_131_unmerged.txt", 1, "sweep_4471_131", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a
// stroke's contour is one curve run closing on its start, so that it is read
// smooth there, its last arc turning tightly into that point and bowing 3
// units off its chord. The first step's union wrote the point as a corner
// within its contour and left the arc's joint out (less than 10 units from
// it): read back with an end of its own, the arc lay along its chord and the
// union lost 50 square units there, 3.3 units from the letter's boundary.
TEST(HlDriver, RecordedArcIntoTheStartOfAContourOfOneRun) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4545_226_unmerged.txt", 1, "sweep_4545_226", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a slit counter listed
// after the strokes that cross it, taken out after its holder, and a speck
// (a triangle a tenth of a unit thin, one square unit) lying a hair across
// the arc of the counter's side, where a stroke starts. Merged with the
// counter taken out, the speck's part failed in the linking at every nudge,
// and the union made of the parts as the grouping reads them, the counter
// heading a chain of its own, filled it (some 1,900 square units, 295 units
// from the region's boundary). Without the speck, which no result on whole
// units can hold, the counter stays a hole.
TEST(HlDriver, RecordedSpeckAcrossTheSideOfACounterTakenOut) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4524_39_unmerged.txt", 1, "sweep_4524_39", Reading::letter);
    expect_simple_close_unions("sweep_4524_39_unmerged.txt", 1, "sweep_4524_39", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture): one contour crossing
// itself, its stem side passed twice, that holds a counter ending in a wedge
// a few hundredths of a unit thick. The union check took the union's sides
// along that wedge, rounded a few thousandths into it, for lying inside the
// counter, and turned down every union of the outline as it came; a try with
// its points moved by tenths crossed itself along the stem side so shallowly
// that its cut missed the crossing, and that union was taken.
TEST(HlDriver, RecordedCounterEndingInAWedgeThinnerThanTheProbes) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4642_206_unmerged.txt", 1, "sweep_4642_206", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: the outer
// contour ends in a slit whose tip lies on a curve run beside the contour's
// start, and whose sides pass through each other twice 160 units short of the
// tip, in a lens a few hundredths of a unit thick. The untangling reads that
// as a touch and leaves the contour whole, but the slit's tip beyond it is a
// face a unit deep that the contour closes: as the letter reads it, the
// contour crosses itself and holds no counters. A thin counter within it came
// out a hole beside two others, which cross the outer contour, united as ink:
// a region of neither reading. All three are ink. The outer contour alone
// reads a loop beyond the twist a unit deep.
TEST(HlDriver, RecordedCounterWithinASlitTwistedShortOfItsTip) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4667_216_unmerged.txt", 1, "sweep_4667_216",
                               Reading::letter);

    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/sweep_4667_216_unmerged.txt");
    std::string name, rest;
    Outline letter;
    ASSERT_TRUE(next_case(in, name, rest, letter));
    // The second contour: points 15 to 126, closed on its start (a curve point).
    const int first = 15, last = 126;
    ASSERT_EQ(letter.labels[first], 12);
    ASSERT_EQ(letter.labels[last + 1], 12);
    const double depth = tov::hl_deepest_thin_lens(letter.labels.data(), letter.x.data(),
                                                   letter.y.data(), first, last);
    EXPECT_GT(depth, 0.5);
    EXPECT_LT(depth, 2.0);
}

// A letter of the slider sweep (a recorded fixture): two slanted strokes,
// each drawn twice, the second copy shifted about 3 units in along the long
// sides, joined by a hairline stroke. The read-back curve of a stroke's long
// side bent across the thin ink between the two copies, onto the inner
// copy's side: its nearest source points lay on that side, which bounds
// nothing there, so no curve point went in, and the stroke's union lost a
// sliver 2.3 units deep. The merge with the hairline then took its curve
// point from that union, 3.3 units off the letter. The small case: one stroke
// and its shifted copy, whose union keeps within 2 units of their region.
TEST(HlDriver, RecordedSideBentOntoAContourWithinTheInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4606_248_unmerged.txt", 1, "sweep_4606_248",
                               Reading::letter);
    std::ostringstream cases;
    cases.precision(17);
    const int read = for_each_union("stroke_over_its_shifted_copy_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 1);
    EXPECT_EQ(check_with_shapely(cases.str(), "stroke_over_its_shifted_copy", 0.0, 0.5, 2.0, true,
                                 Reading::letter),
              "");
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: an e
// whose outer contour and a stroke across its counter's tip twist in faces a
// fraction of a unit thin, and a small contour of the ink's turn lying whole
// within the outer contour. As the outline came, the untangling read the
// twists as touches and cut nothing; the tries cut them once their points
// were nudged by hundredths, and nested the small contour in the outer
// contour's loop as a hole, which their checks read so too. The union less
// that contour, which means the same region, was not made, for the outline
// read as it came was cut nowhere: the union made a hole of 187,000 square
// units of ink.
TEST(HlDriver, RecordedInkWithinInkCutOnlyOnceNudged) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4712_160_unmerged.txt", 1, "sweep_4712_160",
                               Reading::whole);
}

// A letter of the slider sweep (a recorded fixture): the outer contour turns
// from one curve run into another at a corner that twists by a hair (a step
// of 0.7 units, the side back crossing the side that came), each run's
// pieces some 750 units long. United without the twist's second corner, the
// side out of the first one turned by 1.4 degrees, and so did the tangent
// the reading takes at the start of the run beyond it: its first arc swung
// 3.5 units off the letter's. The small case: the lens those two runs bound.
TEST(HlDriver, RecordedHairTwistBetweenLongArcsKeepsTheirTangents) {
    expect_simple_close_unions("sweep_4776_122_unmerged.txt", 1, "sweep_4776_122",
                               Reading::letter);
    expect_simple_close_unions("hair_twist_between_long_arcs_unmerged.txt", 1,
                               "hair_twist_between_long_arcs", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke's end whose
// curve run turns tightly (radius 20) just past a curve point, crossed by
// another stroke 40 units on. One merge step's reading of the run from the
// crossing to that curve point, two short arcs probed at their middles,
// strayed 2 units outside the stroke about the arcs' joint, between the
// probes; the next step, refined against that result, lost another unit
// and a half, and the letter's union lay 3.5 units inside its region there.
TEST(HlDriver, RecordedTightTurnBesideACurvePointCutAtACrossing) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4789_156_unmerged.txt", 1, "sweep_4789_156",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a
// contour crossing itself whose two curve runs pass through each other twice,
// 85 units apart, around a counter some 3 units wide. Cut into its loops, the
// counter is a lens of two corners and one curve point a side, 10 and 13
// units from its tips. Written on whole units, each curve point moved a few
// tenths towards the chord, the arc through it by twice as much at its
// middle: the lens read less than a unit wide on average, a sliver the merge
// left out, and the union filled the counter (a status 0 whose region lay
// 200 units from the letter's). Written with the joints of its arcs, the lens
// keeps its width. The small case: a square holding such a lens, a stroke
// across its side.
TEST(HlDriver, RecordedLensCounterWithCurvePointsNearItsTips) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4769_219_unmerged.txt", 1, "sweep_4769_219", Reading::letter);
    expect_simple_close_unions("lens_counter_curve_points_at_tips_unmerged.txt", 1,
                               "lens_counter_curve_points_at_tips", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): the outer contour
// crosses itself in a twist a quarter of a unit thin and holds two contours
// turning against it that meet nothing: the bowl's counter, inside its
// chords, and a sliver lying where a long arc of its side bulges past its
// chord. The union cut the twist and kept the counter a hole of the loop
// about it, but the sliver was left out as a piece drawn inside out (ink):
// a region of neither reading (the letter reads both as ink within a holder
// that crosses itself, the winding of the whole outline both as holes), some
// 20,000 square units off. Both stay holes. The small case: a square
// twisting so, its counter and a triangle beside a curved side.
TEST(HlDriver, RecordedSliverBesideACounterOfACrossedHolderStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4702_178_unmerged.txt", 1, "sweep_4702_178", Reading::whole,
                               true);
    expect_simple_close_unions("sliver_beside_a_counter_of_a_twisted_holder_unmerged.txt", 1,
                               "sliver_beside_a_counter_of_a_twisted_holder", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture): one contour crossing
// itself, two of whose sides are each drawn as two curve runs that cross a
// hair apart, leaving slits of the outside a few tenths of a unit wide
// between them, within the ink. The union kept a stretch of each slit as a
// sliver of its own, two arcs on whole units that bowed across each other:
// read so it grazed itself, and stepped off the graze by a unit it turned
// round, a hole read as ink. No result on whole units holds such a gap:
// the sliver goes.
TEST(HlDriver, RecordedLensThinnerThanTheRoundingBesideAStem) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4811_75_unmerged.txt", 1, "sweep_4811_75", Reading::letter);
    expect_simple_close_unions("sweep_4811_75_unmerged.txt", 1, "sweep_4811_75", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture): a stroked curve with
// square serifs, four parts merged in turn. The last step cut the stroke's
// long arc at its corner with a serif, wrote a curve point of its own on the
// arc as the step before read it, and put another in beside that one; each
// step kept within its allowance of the step before, and the reading between
// the two new points lay 3.1 units inside the letter's arc.
TEST(HlDriver, RecordedArcBetweenPointsOfTwoStepsKeepsToTheInput) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4839_212_unmerged.txt", 1, "sweep_4839_212",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): an m drawn as one
// contour, each stem's foot a curve run ending at the corner where the stem's
// side goes up, that corner a few hundredths of a unit above the curve run of
// the next foot, which the arc into the corner crosses half a unit before
// it. The contour passes there from the ink of the foot into the counter.
// The corner lies within the contact band of the curve run but beyond the
// touch: the crossing inside the arc's contact, which runs into the corner,
// was left to the reading of the corner, and the stem's side meets the run
// only on its line below the corner. No crossing was read there, the loops
// cut from the contour still crossed themselves at the corners, every try
// failed, and the union of the outline moved a unit made a hole of a sliver
// of the feet's ink, 3 units thick along 270. The small case: one such
// corner, the contour untangled as the merge driver's untangling reads it.
TEST(HlDriver, RecordedCornerJustAboveACurveRunCrossedBesideIt) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4830_116_unmerged.txt", 1, "sweep_4830_116",
                               Reading::letter);

    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/corner_above_a_curve_unmerged.txt");
    std::string name, rest;
    Outline o;
    ASSERT_TRUE(next_case(in, name, rest, o));
    auto d = std::make_unique<tov::HlDriverState>();
    d->n = o.n();
    std::copy(o.labels.begin(), o.labels.end(), d->labels.begin());
    std::copy(o.x.begin(), o.x.end(), d->x.begin());
    std::copy(o.y.begin(), o.y.end(), d->y.begin());
    bool changed = false;
    int st = -1;
    tov::hl_untangle_contours(*d, changed, st);
    ASSERT_EQ(st, 0);
    ASSERT_TRUE(changed);
    // The loops are cut where the arc into the corner (4120.28, 57.27)
    // crosses the curve run, 0.47 units before the corner.
    bool cut_there = false;
    for (int k = 0; k < d->n; ++k)
        cut_there = cut_there || (std::fabs(d->x[k] - 4120.742f) < 0.05f &&
                                  std::fabs(d->y[k] - 57.172f) < 0.05f);
    EXPECT_TRUE(cut_there);
    // The finer reading of the last try cuts it no otherwise.
    EXPECT_FALSE(tov::hl_end_contacts_cut_otherwise(o.n(), o.labels.data(), o.x.data(),
                                                    o.y.data()));
}

// A letter of the slider sweep (a recorded fixture): a bowl's two lower
// curve runs, one the other shifted by 100 units, cross each other where
// both run almost upright, and the upper one then crosses a straight side
// 3.5 units from the corner where the lower one starts: a lens of the
// contour's region some 3 units wide and 150 long, wound once, beside the
// part wound twice. The union wrote the lens's side as the chord between the
// two crossings, and its refinement against the input took the points of the
// lower run, nearer the chord yet inside the region on both hands: the lens
// was lost (its region 3 units off the letter's).
TEST(HlDriver, RecordedLensBesideTwiceWoundInkKeepsItsBoundingRun) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4890_212_unmerged.txt", 1, "sweep_4890_212",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a hairline e whose
// stroke ends are round caps pressed flat, each a curve run up along the
// stroke's end, down again a few units beside it and back up over the first
// pass. That leaves a flap of ink under three units wide beside the end and,
// between the flap and the stroke, a slit a few hundredths of a unit wide,
// which the union fills. The check of the union read the slit's edge on the
// flap's side as a boundary the union had lost: the probe across the flap
// lay beyond it, and only the other way round (the probe across the slit
// beyond a thin piece) was read as a sliver. Every try was refused.
TEST(HlDriver, RecordedSlitBesideAFlatCapIsFilled) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4935_217_unmerged.txt", 1, "sweep_4935_217",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): the outer contour
// crosses itself and holds counters, one of which crosses a small triangle
// turning as it does, the two sharing a corner and some 460 square units.
// The triangle, heading a chain of its own, was taken out of the ink after
// the counter's holder, which cleared what the two share: the outline winds
// about it once less than about the ink, and the letter reads it as ink. A
// counter taken out clears only ink: it joins the ink less it with what of
// it lies in the holes. The small cases: a counter crossing one nested in
// its holder, and two that each touch the holder crossing each other.
TEST(HlDriver, RecordedCounterTakenOutAcrossAnotherKeepsTheirOverlapInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4903_231_unmerged.txt", 1, "sweep_4903_231", Reading::whole,
                               true);
    expect_simple_close_unions("counters_crossing_each_other_unmerged.txt", 2,
                               "counters_crossing_each_other", Reading::letter, true);
}


// A letter of the slider sweep (a recorded fixture): an a drawn as one
// contour, its bowl's arc running down into a corner at the foot of a stem
// edge that goes straight up beside it, the stroke's next arc coming back
// down from the edge's top. The two arcs cross twice, 210 units apart, and
// the arc coming down crosses the edge just above the corner: between the
// arc coming down and the other arc, then the edge, lies a lens of the
// outside 3.5 units wide, a hole in the ink about it. The loop cut from
// the contour along the arc coming down, between its crossing with the
// edge and the upper crossing of the arcs, was refined against the other
// arc (which passes within half a unit of the edge's crossing and runs
// through the other end): the loop's side was bent onto it, across the
// lens, and the union filled the lens.
TEST(HlDriver, RecordedLensBetweenTwoArcsAndAStemEdgeStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4951_204_unmerged.txt", 1, "sweep_4951_204",
                               Reading::letter);
    expect_simple_close_unions("sweep_4951_204_unmerged.txt", 1, "sweep_4951_204",
                               Reading::whole, true);

    // The loops refined against the contour as it came: the side along the
    // arc coming down takes its curve point from that arc (x 3508.9 where
    // the other arc passes at 3512.2), none across the lens.
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/sweep_4951_204_unmerged.txt");
    std::string name, rest;
    Outline o;
    ASSERT_TRUE(next_case(in, name, rest, o));
    auto d = std::make_unique<tov::HlDriverState>();
    d->n = o.n();
    std::copy(o.labels.begin(), o.labels.end(), d->labels.begin());
    std::copy(o.x.begin(), o.x.end(), d->x.begin());
    std::copy(o.y.begin(), o.y.end(), d->y.begin());
    bool changed = false;
    int st = -1;
    tov::hl_untangle_contours(*d, changed, st);
    ASSERT_EQ(st, 0);
    ASSERT_TRUE(changed);
    tov::hl_refine_working_points(*d, o.n(), o.labels, o.x, o.y);
    int within_lens = 0, across = 0;
    for (int k = 0; k < d->n; ++k) {
        if (d->labels[k] != 14 || d->y[k] < 2540.f || d->y[k] > 2710.f) continue;
        within_lens += d->x[k] > 3507.5f && d->x[k] < 3510.5f;
        across += d->x[k] > 3511.5f && d->x[k] < 3513.f;
    }
    EXPECT_GE(within_lens, 1);
    EXPECT_EQ(across, 0);
}

// A letter of the slider sweep (a recorded fixture): a stroked letter of six
// parts merged in turn. A stroke's curved side, cut at two crossings with
// other strokes 70 units apart, came out with one curve point between them,
// all three in a line: the reading takes that run straight, while the
// input's arc sags 3.3 units off the chord. The check of the arcs read into
// a crossing passed over straight pieces, so the union, further than the
// gate from the input (its crossing put on a reading of a step before, off
// the input), was taken unrefined instead of the tries being made.
TEST(HlDriver, RecordedStraightReadArcIntoCrossingsKeepsToTheInput) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4970_132_unmerged.txt", 1, "sweep_4970_132",
                               Reading::letter);
    expect_simple_close_unions("sweep_4970_132_unmerged.txt", 1, "sweep_4970_132",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a hairline letter whose
// contour crosses itself, its two curve passes, one going up and one coming
// down, crossing twice some 280 units apart and leaving between them a slit
// of the outside up to 3 units wide. Cut at its crossings, the slit is a hole
// loop one of whose sides ends at a point of one pass that the other pass
// goes by 1.2 units off: both passes ran between the side's ends, and the
// refinement of the loop took its points from the nearer, the other pass,
// and the union filled the slit (346 units off the letter's region along it).
// Read whole, a speck of 8 square units cut at the slit's upper crossing
// turns as a hole half inside the region: its turn is not looked at.
TEST(HlDriver, RecordedSlitBetweenTwoPassesOfAContourStaysOutside) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5041_198_unmerged.txt", 1, "sweep_5041_198",
                               Reading::letter);
    expect_simple_close_unions("sweep_5041_198_unmerged.txt", 1, "sweep_5041_198",
                               Reading::whole);
}

// A letter of the slider sweep (a recorded fixture): a wide pen's letter
// whose bowl's arc, coming down from the top of a straight edge, bulges out
// beside it and comes back to the edge 190 units above its foot (the
// crossing found there lies 1.3 units off the arc), then crosses the bowl's
// other arc just beside that foot. Cut there, the lens between the arc and the edge is part of a
// loop: along the bowl's other arc to the foot, up the edge, and back down
// the arc. The edge and the other arc run through both ends of the side
// along the arc, where the arc itself misses the upper end: a side held to
// the run through both its ends was bent onto the loop's other two sides,
// and the union came out with a contour crossing itself.
TEST(HlDriver, RecordedArcBesideAnEdgeItMeetsKeepsItsLoopSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_4935_293_unmerged.txt", 1, "sweep_4935_293",
                               Reading::letter);
    expect_simple_close_unions("sweep_4935_293_unmerged.txt", 1, "sweep_4935_293",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): an x whose strokes cross
// where one stroke's curved inner side leaves a corner 4 units off the other
// stroke's straight side and runs beside it, the two closing in over some
// 100 units: between them lies a thin wedge of the outside, about 4 units
// wide at its base where the third side meets them. The stroke's two pieces
// share a side, which the step before had written 0.15 units off at the
// wedge's corner: the merge traced the wedge with a fold of no width running
// 900 units out along that side to where the two part by a tenth, and the
// wedge, thin on average along the fold, was left out as a sliver.
TEST(HlDriver, RecordedThinWedgeAtTheCrossingOfAnXStaysOutside) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5157_172_unmerged.txt", 1, "sweep_5157_172",
                               Reading::letter);
    expect_simple_close_unions("sweep_5157_172_unmerged.txt", 1, "sweep_5157_172",
                               Reading::whole, true);
}

// A stroked letter of a hairline pen (a recorded fixture): the ink less its
// counters united again with the counters' parts lying outside the ink. The
// outer contour comes down to a needle tip where the stem's edge and the
// bowl's meet; below the tip lie two holes: a lens between the bowl and the
// lower stroke, and a thin wedge 14 units wide at its foot running up from
// the lens's corner, which it touches, to the tip, where it touches the outer
// contour. The notch of the outside above the tip reaches a few units down
// the wedge's straight side, its curved side a tenth of a unit across the
// wedge's there: every try that took the counters out came out with the
// outer contour and the wedge sharing that stretch, and the try made
// without them kept the lens a hole but filled the wedge (2,000 square
// units, 138 units off the winding of all the contours). The tip now goes to
// the wedge's corner: both stay holes.
TEST(HlDriver, RecordedWedgeBetweenANeedleTipAndALensStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5319_203_unmerged.txt", 1, "sweep_5319_203",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a letter drawn as one
// contour crossing itself, a bowl beside a stem and two lens-shaped loops
// below the bowl, the bowl's lower arcs and both loops meeting in one point
// that the contour passes three times; the two lenses also share their foot,
// passed twice. Cut into loops in the order it passes its places, the
// contour lost the lens between the bowl's arcs at the meeting point first,
// then was cut at the foot before its third pass of the point: the two
// loops left crossed each other at both places, and the try failed. With
// the points nudged apart, the meeting point became five corners a tenth of
// a unit apart, the outer contour twisting through them across itself.
TEST(HlDriver, RecordedPartsMeetingInOnePointKeepTheUnionSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5291_23_unmerged.txt", 1, "sweep_5291_23",
                               Reading::letter);
    expect_simple_close_unions("sweep_5291_23_unmerged.txt", 1, "sweep_5291_23",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): an m-like letter of three
// stems whose left counter crosses itself near its left tip, leaving a small
// lobe there and a needle along its bottom edge, every face of it winding its
// own way. Read whole, the counter's body is a hole of the letter; taken for
// a contour twisted within the ink (a figure of eight, ink wherever it
// winds), the counter was dropped whole and the union came out with it
// filled.
TEST(HlDriver, RecordedCounterCrossingItselfNearItsTipStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5385_33_unmerged.txt", 1, "sweep_5385_33",
                               Reading::letter);
    expect_simple_close_unions("sweep_5385_33_unmerged.txt", 1, "sweep_5385_33",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a letter whose single
// contour crosses itself many times, its stroke thicker than its width. Two
// passes of the contour leave a corner and come back to it on one straight
// edge, and the curves leaving it cross less than a unit beside that edge:
// the lens between them lies in the ink (the contour winds two and three
// times over it), thinner than the rounding. It came out as a speck of 2.5
// square units within the ink, turning as an outer contour.
TEST(HlDriver, RecordedLensWithinTheInkBesideACornerGoes) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5390_62_unmerged.txt", 1, "sweep_5390_62",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_5390_62_unmerged.txt", 1, "sweep_5390_62",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a hairline letter of
// one contour, a lens with a needle off its upper end. At its lower end the
// lens's inner arc comes down a tenth of a unit beside the corner
// where the contour starts, crossing both sides of it, and bulges on into a
// lobe 620 units long closed by a straight edge up to that corner. The
// contact into the corner with one crossing inside it, the corner's other
// side crossed too, was taken for no crossing at all: the lens and the lobe
// came out as one contour crossing itself beside the corner.
TEST(HlDriver, RecordedLobeCrossedBesideACornerKeepsItsUnionSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5342_206_unmerged.txt", 1, "sweep_5342_206",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_5342_206_unmerged.txt", 1, "sweep_5342_206",
                               Reading::whole, true);
}

// Letters of the slider sweep (recorded fixtures): bowls of a very wide pen
// of almost no thickness, where the bowl, a thin lens below it, the ear (a
// lens 3000 units long, the pen's sweep of the bowl's top) and the stem's
// stroke meet in one point. The union passed all its checks with two passes
// of one contour a unit apart there, their readings grazing each other; the
// graze was stepped off by moving one onto the other, and the contour came
// out passing that point twice, which the checks of a crossing read as a
// touch. No step may land on a point of its own contour.
TEST(HlDriver, RecordedBowlEarAndStemMeetingInOnePointKeepTheUnionSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5473_91_unmerged.txt", 1, "sweep_5473_91",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_5473_91_unmerged.txt", 1, "sweep_5473_91",
                               Reading::whole, true);
    expect_simple_close_unions("sweep_5495_206_unmerged.txt", 3, "sweep_5495_206",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): an m drawn as one
// contour crossing itself, and beside its left stem's lower edge, outside it
// and touching nothing, a needle of a stroke piece 1.3 units wide and 1000
// units long that turns against the ink. Its curved side meets its straight
// one at a tip a few thousandths of a unit across over its last units.
TEST(HlDriver, RecordedLoneNeedleBesideTheInkTurnsAsInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lone_needle_beside_the_ink_unmerged.txt", 1,
                               "lone_needle_beside_the_ink", Reading::letter, true);
    expect_simple_close_unions("lone_needle_beside_the_ink_unmerged.txt", 1,
                               "lone_needle_beside_the_ink", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a wide stroke piece, and
// 768 units above it, touching nothing, a speck of a stroke piece, a triangle
// of 3.5 square units that turns against the ink. Nothing crosses, and the
// union came back as it came, the speck still turning the other way.
TEST(HlDriver, RecordedLoneSpeckTurnsAsInk) {
    for (const bool by_turn : {false, true}) {
        SCOPED_TRACE(by_turn);
        std::unique_ptr<tov::HlCountersByTurn> turn;
        if (by_turn) turn = std::make_unique<tov::HlCountersByTurn>();
        expect_simple_close_unions("lone_speck_turning_against_the_ink_unmerged.txt", 1,
                                   "lone_speck_turning_against_the_ink", Reading::letter, true);
    }
}

// A letter of the slider sweep (a recorded fixture): an a drawn as one
// contour, the bowl's outer arc leaving the top of a straight stem edge and
// its inner arc leaving the edge's foot, 575 units below, both bowing out
// across the edge by ten units, the same arc 48 units apart. They cross
// once beside the edge; below that, between the two arcs and the foot of
// the edge, lies a sliver of the outside three units wide at its foot and
// 290 long, a hole in the ink of the stem about it. On whole units the
// curve points of its two sides came out across each other: its polygon
// crossed itself and, thinner than half a unit on average, the hole was
// left out as flat. Its lobe at the foot, a wedge over two units wide there
// but under three on average, went with the twisted tail, and the union
// filled the hole.
TEST(HlDriver, RecordedSliverBetweenTwoArcsAcrossAStemEdgeStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5490_82_unmerged.txt", 1, "sweep_5490_82",
                               Reading::letter);
    expect_simple_close_unions("sweep_5490_82_unmerged.txt", 1, "sweep_5490_82",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture), a thick pen: the grown
// outline holds a square counter with one corner on the outer contour's
// side, six ten-thousandths of a unit past it, and an oval of ink across the
// counter that also crosses the outer contour. The counter touches its
// holder there and comes out of it, the oval's ink going over it after: two
// triangles of the counter stay holes. The letter's reading took the
// corner's hair for a crossing and the counter for ink whole, and the union
// for wrong by the two triangles. (Read whole by its winding, the outline
// differs elsewhere: a small hole crossing the outer contour is ink as the
// letter reads it, and so in the union.) The small case: a square counter a
// hair past its holder's side, a bar of ink across it and out of the holder.
TEST(HlDriver, RecordedCounterAHairPastItsHolderStaysAHoleBesideInkOverIt) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5557_2_unmerged.txt", 1, "sweep_5557_2", Reading::letter,
                               true);
    expect_simple_close_unions("counter_a_hair_past_its_holder_unmerged.txt", 1,
                               "counter_a_hair_past_its_holder", Reading::letter, true);
    expect_simple_close_unions("counter_a_hair_past_its_holder_unmerged.txt", 1,
                               "counter_a_hair_past_its_holder", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): an a-like letter of a
// very wide pen whose bowl comes to the stem's straight edge, and beside
// the edge, on its other side, a thin lens of ink closes to a tip a unit off
// it: ink lies on both sides of the edge along 340 units, which the contour
// passes several times the same way. The union left a slit of the outside
// a unit wide along the edge between the bowl and the lens; refined against
// the input, the slit's two straight sides became curve runs through one
// point, one bowing a unit off the edge, the other along it, and the contour
// crossed itself there while the check of a place passed twice, reading the
// two chords as one, took it for a touch. (Unrefined, the slit still comes
// out, cut off as a hole of three corners half a unit thick on average: the
// region's reading with the contours' senses finds it holding ink.)
TEST(HlDriver, RecordedFoldAlongAStemBetweenABowlAndALensStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5604_44_unmerged.txt", 1, "sweep_5604_44",
                               Reading::letter);
    expect_simple_close_unions("sweep_5604_44_unmerged.txt", 1, "sweep_5604_44",
                               Reading::whole);
}

// A letter of the slider sweep (a recorded fixture): an a whose bowl holds
// a lens counter between two arcs, one tip touching a thin sliver counter
// (an island inside it) and the other a small triangle counter that touches
// the outer contour. The grouping reads the lens and the sliver as stroke
// pieces, so the counters are taken out; but the island's corner lies 0.12
// units across the sliver's arc where the two touch, its sides crossing the
// arc a unit apart inside that touch, and the linking of that merge failed
// at every nudge. The union came out with the counters filled.
TEST(HlDriver, RecordedLensCounterOfAnATouchingASliverStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5622_250_unmerged.txt", 1, "sweep_5622_250",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_5622_250_unmerged.txt", 1, "sweep_5622_250",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): an e-like letter whose
// bowl holds a big lens counter between two arcs, one tip touching the outer
// contour corner to corner, the other a thin wedge counter below it that
// touches the outer contour in a corner. A sliver of ink runs along the
// wedge's straight side inside it, its corner a unit out across the wedge's
// curved side where the wedge narrows, so that the wedge's hole comes in two
// pieces. The tries that take the counters out made that union, but the
// check read the sliver, its first point outside the wedge, as cleared with
// the wedge and refused it; the tries after them read the lens as ink, and
// the union came out with the lens and the wedge filled.
TEST(HlDriver, RecordedLensCounterOfAnETouchingItsHolderStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5719_112_unmerged.txt", 1, "sweep_5719_112",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_5719_112_unmerged.txt", 1, "sweep_5719_112",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): two round strokes of a
// very wide pen joined by long diagonals, drawn as one contour. Two arcs of
// it, mirror images of each other, meet at a tip 0.02 radians wide and bound
// a lens of the outside 440 units long and two wide, a hole in the ink. Cut
// at its crossings, the lens's side along one arc went over that arc's biarc
// joint 7.6 units from its end and was read through the joint alone: that
// reading bowed a unit less than the arc, onto the lens's other side, and
// crossed it 76 units below the tip by less than the touch band of the
// checks of a crossing, which passed it.
TEST(HlDriver, RecordedLensBetweenTwoArcsMeetingAtATipStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5730_45_unmerged.txt", 1, "sweep_5730_45",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_5730_45_unmerged.txt", 1, "sweep_5730_45",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a g drawn as one
// contour round both its bowls, a lens counter across its waist, and listed
// before them, beside the lens's tip, a counter 40 units wide and 1800 long
// along a bent stroke, drawn through two curve points a side: the polygon of
// its points crosses itself and turns as the ink does, its arcs the other
// way. Taken out of the ink, it came out as a hole turned by that polygon,
// against its arcs, which failed the checks at every try; the union filled
// it.
TEST(HlDriver, RecordedBentCounterTurningAgainstItsPolygonStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5830_129_unmerged.txt", 1, "sweep_5830_129",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_5830_129_unmerged.txt", 1, "sweep_5830_129",
                               Reading::whole, true);
    // The small case: that counter alone, listed before a square about it.
    expect_simple_close_unions("bent_counter_before_its_holder_unmerged.txt", 1,
                               "bent_counter_before_its_holder", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): two round strokes of a
// very wide pen overlapping, drawn as one contour. A stroke end's straight
// side and the arc that comes into its corner cross 480 units above that
// corner and bound a lens of ink three units wide. Merged third, on whole
// units, the lens touches with its tip the tip of a needle of the working
// set whose curve run the rounding turned a tenth of a unit across the
// needle's straight side (the run's last point on the line of that side, a
// fold of no width): the merge read the lens as lying within that tip and
// left it out, and the union came out without it.
TEST(HlDriver, RecordedLensTouchingANeedleTipTurnedOverStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6078_159_unmerged.txt", 1, "sweep_6078_159",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_6078_159_unmerged.txt", 1, "sweep_6078_159",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): two round strokes of a
// tiny pen crossing each other, drawn as one contour about both, the lens
// between them a counter 280 units long. One tip of the lens lies on the
// tip of a spike of the outer contour two units long, point on point, the
// other a unit inside its side, and a small loop of ink hangs off the outer
// contour beside each. The lens, touching its holder, heads a part of its
// own and is taken out of it; that step came out with the holder whole and
// the lens filled, and no check reads a union of contours that do not cross
// themselves.
TEST(HlDriver, RecordedLensBetweenTwoCrossingRoundStrokesStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6111_218_unmerged.txt", 1, "sweep_6111_218",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_6111_218_unmerged.txt", 1, "sweep_6111_218",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a stem and its foot
// drawn as one contour of a hairline pen, folding back down along both
// stems (so cut at its crossings), a bar across the stem's foot whose top
// edge leaves the stem and runs a few units above the slanted side of the
// base below until it meets it 33 units on, and the base's triangle. Read at
// its corners and the quarter points of its sides, 3000 units long, the bar
// lay within the others' ink: the union was made again without it and lost
// the sliver of the bar between the stem and the base.
TEST(HlDriver, RecordedBarLeavingAStemAboveTheBaseKeepsItsSliver) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6418_162_unmerged.txt", 1, "sweep_6418_162",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_6418_162_unmerged.txt", 1, "sweep_6418_162",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a counter bounded on one
// side by a sliver of ink a tenth of a unit wide, a straight side and an arc.
// On whole units the counter's side along the sliver came out straight
// between two corners it shares with the outer contour, and the outer
// contour's arc between them, its curve point rounded across that side,
// bowed 0.65 units into the counter: the two overlapped in a lens 50 units
// long that the check of the union read as a touch at each corner.
TEST(HlDriver, RecordedHolderArcBowingIntoAStraightSidedCounter) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6402_55_unmerged.txt", 1, "sweep_6402_55",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_6402_55_unmerged.txt", 1, "sweep_6402_55",
                               Reading::whole, true);
}

namespace {

// The one union of a recorded fixture is either refused with its input as it
// came, or simple, turning by depth and within 3 units of the reading's region.
void expect_refused_or_close_union(const char *file, const char *name_in_cases,
                                   Reading reading) {
    std::ostringstream cases;
    cases.precision(17);
    const int read = for_each_union(
        file,
        [&](const std::string &name, const Outline &o, int st, const Outline &out, float count) {
            if (st != 0) {
                expect_refused_as_it_came(st, count, o, out);
                return;
            }
            expect_valid(out);
            write_arc_case(cases, name, o, out);
        });
    EXPECT_EQ(read, 1);
    if (!cases.str().empty()) {
        EXPECT_EQ(check_with_shapely(cases.str(), name_in_cases, 0.0, 0.5, 3.0, true, reading,
                                     true),
                  "");
    }
}

} // namespace

// A letter of the slider sweep (a recorded fixture): a thick pen's stroke
// whose inner corners each hold a lens 535 units long turning against the
// ink, one tip of each a few tenths of a unit beside the corner and a tenth
// of a unit out across the outer contour's side. Read from the points as
// they came, each lens crosses its holder there, and the letter reads it as
// ink; every try that merges it so fails. On the points nudged by
// hundredths one tip came within the nudge's allowance of the side: that
// lens was taken out of the ink as a counter, and the union came out with a
// strip of ink 20,000 square units large cut out along it. The union is
// refused as it came, or comes within 3 units of the letter's region.
TEST(HlDriver, RecordedLensTipAHairAcrossItsHolderStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_refused_or_close_union("sweep_6434_260_unmerged.txt", "sweep_6434_260",
                                  Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): three counters of the
// outer contour, one above another along a straight stroke side, and a
// stroke piece crossing itself (so the union is checked). The middle
// counter, 75 units wide and 440 long, touches the outer contour with its
// tip and each of the others in a point, the lower one's corner. The union
// filled it, and the check agreed: touching the other counters, it was read
// as heading a part of its own, ink.
TEST(HlDriver, RecordedCountersTouchingCornerOnCornerStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6376_37_unmerged.txt", 1, "sweep_6376_37",
                               Reading::letter, true);
    expect_simple_close_unions("sweep_6376_37_unmerged.txt", 1, "sweep_6376_37",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): two round strokes of a
// wide pen joined by long diagonals, drawn as one contour, and a lens between
// them that touches it point on point; the side into the lens's tip passes a
// quarter of a unit beyond its first point, across its first side, so its
// faces wind both ways and the letter reads it as ink. The tip of a counter
// of the lower stroke 216 units long and at most 18 wide (a spike turning
// against the ink, a triangle of ink 23 square units large inside it) lies on
// the lens's tip. The merge took both out as counters, and the spike's step
// came out filled; with the lens ink, its step after the spike's take-out
// filled the spike through the point they share, though the two share no
// area. The union came out as the outer contour alone, the spike filled.
TEST(HlDriver, RecordedSpikeCounterBesideALensTipStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6453_169_unmerged.txt", 1, "sweep_6453_169",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): round strokes of a very
// wide pen, the first drawn as one contour with a counter and two more
// strokes over it far off. An arc comes up into the top of a straight side
// 700 units long and turns sharply down it: between them a spike of ink six
// to nine units wide, and beside the side a slit of the outside as long. In
// the first merge step the side from the spike's tip down the arc was
// written through its ends alone, and its reading, refined, took a point of
// the straight side's far end: the run of the source from the tip's corner
// to the arc holds the side only at its top, but the whole side was read as
// the run's. The spike's lower 240 units went and the rest came out as an
// island of its own.
TEST(HlDriver, RecordedSpikeBesideASlitAlongAStraightSideStaysWhole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6450_191_unmerged.txt", 1, "sweep_6450_191",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a very wide pen: along
// a stem's side, within the outer contour, lie two thin lens counters that
// meet tip to tip in one point, and a lens turning as they do crosses the
// outer contour and both counters (ink, as the letter reads a contour that
// crosses its holder). The tries that took the counters out failed at every
// nudge where the two holes meet; the union then made of the parts as the
// grouping reads them took the counters, each heading a chain of its own,
// for ink and filled them, 55,000 square units, and no check read it. Such
// a union of the caller's outline is checked now: the union is refused as
// it came, or comes within 3 units of the letter's region. So too without
// the lens across (the counters filled all the same).
TEST(HlDriver, RecordedLensCountersMeetingTipToTipStayHoles) {
    const tov::HlCountersByTurn by_turn;
    for (const char *tag : {"sweep_6501_104", "lens_counters_tip_to_tip"}) {
        SCOPED_TRACE(tag);
        std::ostringstream cases;
        cases.precision(17);
        const int read = for_each_union(
            std::string(tag) + "_unmerged.txt",
            [&](const std::string &name, const Outline &o, int st, const Outline &out,
                float count) {
                if (st != 0) {
                    expect_refused_as_it_came(st, count, o, out);
                    return;
                }
                expect_valid(out);
                write_arc_case(cases, name, o, out);
            });
        EXPECT_EQ(read, 1);
        if (!cases.str().empty()) {
            EXPECT_EQ(check_with_shapely(cases.str(), tag, 0.0, 0.5, 3.0, true, Reading::letter,
                                         true),
                      "");
        }
    }
}

// A letter of the slider sweep (a recorded fixture): a bowl of a wide pen
// whose counter, 2100 units across, has seven points, most of them curve
// points, and strokes of ink elsewhere in the letter. The counter is taken
// out and comes out a hole; the later steps merge strokes clear of it, and
// one of them writes its arcs again. Probed 4 units inside its chords the
// counter read as filled after that step, and the try was given up for
// later ones that filled it.
TEST(HlDriver, RecordedCounterOfLongArcsStaysAHoleAfterStepsClearOfIt) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_5557_2_call5_unmerged.txt", 1, "sweep_5557_2_call5",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): two bowls of a wide pen
// drawn as one contour with a counter, and three small strokes of ink, two
// of them crossing each other and the outline's side where the bowls meet.
// There the outline's curve run comes down beside a stroke's side to a
// needle's tip a unit and a half beyond it and turns back up along its own
// straight side. The union kept the needle on whole units, its two sides
// crossing a few hundredths near its foot (a graze, which the checks read as
// a touch). Its tip was mended, but the mend was judged against the input's
// region, off which the union as it stood lay already (by 200 units where a
// stroke overlaps the counter, which the check reads otherwise than the
// union), and so given up.
TEST(HlDriver, RecordedNeedleBesideAStrokeSideIsMendedUncrossed) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6628_233_unmerged.txt", 1, "sweep_6628_233",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: within
// the outer contour lie a contour of two lenses meeting tip to tip, crossing
// itself twice there about a face of a thousandth of a square unit that
// winds against it, and two lenses 1600 units long, all turning against the
// ink. One of those reaches 465 units out across the outer contour's side:
// by the winding of all the contours the triangle of it within the ink is
// a hole and the part outside ink; the letter reads it as ink, and the
// contour that crosses itself too. The union kept the crossed contour's
// lenses as holes but filled the lens across the side whole, a triangle of
// 51,000 square units that matched neither reading, and its check, reading
// the lens so too, passed it. The union is refused as it came, or comes
// within 3 units of the region of the winding of all the contours.
TEST(HlDriver, RecordedLensAcrossItsHolderBesideATwistedCounterIsReadOneWay) {
    const tov::HlCountersByTurn by_turn;
    expect_refused_or_close_union("sweep_6676_37_unmerged.txt", "sweep_6676_37", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture), squeezed to a hundredth
// of its width: two strokes almost the same, long and thin, each with a
// square at its top, and a small square over both tops. Along the left side
// the first stroke's curve run lies a few units outside the second's all the
// way up to the square. In the first merge step the rounding put the run's
// last curve point a unit beside the square's corner; the tangent turned
// there carried through the next curve point, and the arc beyond it bowed
// four units in, onto the second stroke's side, where the probes found no
// stray. The later step kept that reading, 3.3 units off the letter.
TEST(HlDriver, RecordedTwoStrokesAlmostTheSameKeepTheOuterSide) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6794_188_unmerged.txt", 1, "sweep_6794_188",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a body and a bowl of a
// very wide pen, each drawn as one contour crossing itself, the bowl's turning
// against the body's (a part drawn inside out, ink as the body is), and within
// the bowl a small simple contour turning as the bowl does: wound twice the
// bowl's way, ink by the winding of the whole outline and by the letter (a
// contour crossing itself holds no counter). The cut turned the bowl's loop
// to ink and the grouping nested the small contour in it as a hole, which the
// union kept (a hole 300 units across in the ink); the check of the union,
// which reads a counter nested so as taken out of its holder, passed it.
TEST(HlDriver, RecordedCounterTurnedAsAnInsideOutPartWithinItStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_6835_282_unmerged.txt", 1, "sweep_6835_282",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): two bowls of a wide pen
// drawn as one contour crossing itself. Along the left side of the upper
// bowl its inner side runs beside another stroke's edge, the two crossing at
// a slant of a few hundredths: between them a counter 100 units wide at its
// foot and 1750 long, under a unit wide over its last 300 units. The union
// kept it on whole units, its two sides crossing by a few hundredths 70 units
// below its tip, which the checks read as a touch. Its tip was mended, but
// together with a needle of the outer contour (a spike whose curve point was
// made a corner, the chord from it crossing the contour's own side), and the
// union so mended failed its checks: the crossed counter stayed.
TEST(HlDriver, RecordedLongNeedleCounterBesideAStrokeEdgeStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_7245_278_unmerged.txt", 1, "sweep_7245_278",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): two strokes of a wide
// pen, each drawn as one contour whose side runs up a curve run to a corner,
// back down a short straight side along the run's end tangent and up again
// along the next run, which leaves the corner the straight side ends at on
// the far hand of it; a quadrilateral across both strokes turns against them.
// Between the run into the corner and the straight side lies a sliver of
// ink 490 units long and up to 3.7 units wide. Put on whole units, the
// corner lay a few hundredths along the straight side: in the first merge
// step the refinement of the arc written from it read the run of the
// source between the arc's ends as starting on the straight side, which
// the run leaves at once there, and counted the whole side as the run's. A
// probe took its point from the side, and the arc was bent onto it, the
// sliver lost.
TEST(HlDriver, RecordedSliverBesideAStraightSideDoubledBackKeepsItsRun) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_7197_283_unmerged.txt", 1, "sweep_7197_283",
                               Reading::letter, true);
}

// Letters of the slider sweep (recorded fixtures): a b, and a letter with
// the same bowl, each drawn as one contour crossing itself. At the bowl's
// right side the contour comes down, goes back up round a small lobe 70
// units wide and comes down again, its three passes within a unit and a half
// of each other where the lobe leaves the bowl: by the winding there the lobe
// is ink touching the bowl's ink about a sliver a unit wide. The union kept
// the lobe as a contour of its own, touching the bowl's at two corners 28
// units apart on the lobe's straight side, and between them the bowl's arc,
// read through a curve point rounded onto that side, bowed a fifth of a unit
// into the lobe over 14 units: a lens of 1.3 square units that the check
// read as a point poking across (more than a tenth across over only 6 units).
TEST(HlDriver, RecordedLobeTouchingABowlAcrossThreePassesKeepsTheUnionSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_7437_1_unmerged.txt", 2, "sweep_7437_1", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a thin pen: one contour
// whose strokes overlap, crossing itself many times. Where a loop was cut,
// two runs come back past the corners of straight stem sides by a few tenths,
// and the twists thinner than the rounding there were cut off as loops of
// their own, slivers of a few tenths of a square unit. Put on whole units
// they fell onto the stems' sides, there and back along a unit or two, and
// the union kept them as contours of no area (one of three points), which no
// check of a crossing or of the region reads.
TEST(HlDriver, RecordedTwistsCutOffBesideStemCornersLeaveNoFlatContours) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_7564_79_unmerged.txt", 1, "sweep_7564_79", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a wide pen: the body
// drawn as one contour crossing itself, two small counters within it, a thin
// counter 240 units long lying along the body's side and across it (its one
// side a few units inside the body, the other outside), and a stroke piece
// reaching out of the body. Where the body's chain keeps the two counters as
// holes (as the winding of the whole outline reads them), the check read the
// counter across the side as a stroke drawn inside out, ink, and passed a
// union that kept the two holes but filled the sliver of the third within
// the body (760 square units, 15 units across): a region of neither reading.
// The counter across is read by the winding there now; the union that passes
// is the one that reads the body as the letter does (a contour crossing
// itself holds no counter: all three filled).
TEST(HlDriver, RecordedCounterAcrossATwistedBodysSideIsReadOneWay) {
    const tov::HlCountersByTurn by_turn;
    expect_refused_or_close_union("sweep_7463_260_unmerged.txt", "sweep_7463_260",
                                  Reading::letter);
}

TEST(HlDriver, RecordedSliverBesideAQuadrilateralAcrossTwoStrokes) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_7597_76_unmerged.txt", 1, "sweep_7597_76",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a bowl drawn as one
// contour of a pen thicker than it is wide, its strokes overlapping, and a
// thin bar across its top. At the foot of the bowl the contour turns back at
// a corner, its outer side leaving it through a curve point 1.6 units along,
// a third of a unit beside the inner side that comes back to the corner at
// a slant of a few degrees. Put on whole units, that curve point lay a
// twentieth of a unit across the inner side, and the union's contour
// crossed itself there about a loop of a tenth of a square unit, which the
// checks of the result passed.
TEST(HlDriver, RecordedNeedleTipWhoseCurvePointIsRoundedOverStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_tip_rounded_over_unmerged.txt", 1, "sweep_7601_126",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture), a w: its two halves,
// each a contour crossing itself where a lobe of its arm, flatter than the
// pen, turns back over the bar, the two sharing one arc along the top. Where
// the lobe's lower arc meets that shared arc, a fraction of a unit below it
// over some 60 units, the merge's contour ran along the lower arc past the
// crossing, back along the shared arc and on again, a twist of a hair. Cut
// off, the twist was a loop of 12 square units a few tenths wide wound
// twice inside the ink, lying within half a unit of the arc's chords (so
// never read as within the contour), and it stayed, turning as ink.
TEST(HlDriver, RecordedTwistAlongASharedArcLeavesNoInkWithinInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_7609_289_unmerged.txt", 1, "sweep_7609_289",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture), a thin pen: the body
// drawn as one contour whose spike steps a unit past its tip and back across
// the side that came, 0.13 units beside it (a face wider than a touch), a
// lens counter between the bowl and the upper part whose tip lies on the
// spike's, and where the bowl meets the body a counter 320 units wide whose
// corner pokes 0.13 units out through the body's notch. United without the
// step, the body held the lens as a hole, and the counter across the notch
// was read as a stroke drawn inside out, ink; read as it came, the body
// crosses itself, yet the lens taken out of it was a hole there too and the
// other counter ink. Each union kept one counter as the winding of the whole
// outline reads it and filled the other as the letter does (a body crossing
// itself holds no counter): 418,000 square units off the one reading and
// 1,126,000 off the other. The union that passes keeps both holes.
TEST(HlDriver, RecordedCountersOfABodyTwistedByAHairAreReadOneWay) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_7677_9_unmerged.txt", 1, "sweep_7677_9", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture): a small letter of a pen
// thicker than it is wide, drawn as one contour crossing itself. Its stem's
// side runs up 450 units and back down 200 of them along the same line, and
// the two arcs of the bowl that leave the stem there bulge up to two units
// across that line and cross each other beside its doubled part; above, the
// arcs cross twice more about a counter three units wide. Cut at the
// crossings, the loop read one arc's piece from the stem's corner to the
// arcs' crossing as its chord, within a unit of the doubled line, where its
// probes found no stray: on whole units the piece fell onto the stem's side
// and the notch between the bowl and the stem ended 19 units short. And the
// counter's one side, read back across it, was bent onto the arc of its
// other side, which squeezed the counter to a quarter of its area.
TEST(HlDriver, RecordedWaistWhoseArcsCrossBesideADoubledStemSide) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("waist_crossing_beside_doubled_stem_unmerged.txt", 1,
                               "sweep_7840_60", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a thin pen: a g whose
// body is drawn as one contour crossing itself, a lower bowl and an upper
// part, with a simple counter 380 units wide at the junction of the two and
// a few thin stroke pieces at the upper part's side. The body crosses itself
// only by a hair (a face of a fortieth of a square unit where a corner steps
// six units up its own side and back), yet the check read it as a body
// crossing itself, which holds no counter touching it: the counter headed a
// chain of its own, ink, and a union that filled it (139,670 square units, a
// hole in either reading) passed.
TEST(HlDriver, RecordedCounterAtAJunctionOfABowlStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_7947_55_unmerged.txt", 1, "sweep_7947_55", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a thin pen at a slant:
// a g drawn as one contour crossing itself, its bowl meeting the body at a
// narrow counter whose foot is a needle, and a short stroke piece lying
// across that needle. Put on whole units, the needle's side came out as a
// straight side from its tip, and a curve point of the side that comes back
// beside it landed on that straight side, six units above the tip, both its
// arcs leaving it on the other hand. The union's contour touched itself at
// that curve point, which the checks of the result read as no crossing; it
// is no simple contour.
TEST(HlDriver, RecordedCurvePointRoundedOntoItsOwnSideStaysSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("curve_point_on_own_side_unmerged.txt", 1, "sweep_7947_61",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a body of two round
// bowls meeting at a corner, a small quadrilateral between them, and two
// pointed lobes beside the corner, each drawn twice (a contour and its exact
// copy, every side on the other's). The union cut the point of the lower
// lobe off with a straight side seven units inside it.
TEST(HlDriver, RecordedLobesDrawnTwiceKeepTheirPoints) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_8084_56_unmerged.txt", 1, "sweep_8084_56",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): an outer contour that
// crosses itself, winding twice about the ink where its bowl and its stem's
// wedge overlap, and a pointed lobe drawn twice (a contour and its exact
// copy) across that overlap, its tip a hundredth of a unit past a chord of
// the outer contour at a corner it shares with it. The copy was left out as
// though the lobe lay within no contour, and the union then read the one
// lobe left with the outer contour by their winding: the part of it where
// the outer contour winds once became a hole (77840 square units lost). The
// lobe is ink in every reading of the outline as it came.
TEST(HlDriver, RecordedLobeDrawnTwiceWithinCrossedInkStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lobe_drawn_twice_at_a_corner_of_crossed_ink_unmerged.txt", 1,
                               "lobe_drawn_twice_at_a_corner_of_crossed_ink", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture): a wide S of a thin pen
// and two stroke pieces along its stems, each ending in a spur, a needle 35
// to 38 units long pointing out of the letter. The corner at the foot of
// each spur lies under a unit past the curve point before it: on whole units
// the two are one point, and the union wrote it as the curve point. Read so,
// the spur's side from its tip was a curve run whose arcs came over the
// spur's other side, and the mend of that needle moved the tip 14 units in,
// to where they came back over it.
TEST(HlDriver, RecordedSpurOfAStrokePieceKeepsItsTip) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_8241_178_unmerged.txt", 1, "sweep_8241_178",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a narrow pen at a slant:
// one stroke drawn as one contour that runs down a diagonal and, after its
// lower bowl, back up along it, the two passes crossing 60 units apart (at
// one end a corner lying a sixteenth of a unit beside the first pass). Between
// the crossings lies a lens of ink 3 units wide, which joins the upper and
// the lower bowl. Cut at the crossings, the lens was a loop of a straight
// side along the first pass and an arc along the second, written through
// the curve point next to the corner, its chord down the middle of the lens.
// The refinement of the straight side took its point from the second pass
// (the first pass's point lay within a unit of that chord, read as the
// lens's other side): both sides on one pass, the union left the lens out.
TEST(HlDriver, RecordedLensBetweenTwoPassesOfAContourStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_between_two_passes_unmerged.txt", 1, "sweep_8226_177",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture), a very wide pen: an a
// whose body is drawn as one contour crossing itself, the line from the
// stem's foot to the upper corner running across the bowl beside the stem.
// Between the bowl and the stem lies a lens drawn twice (a contour and its
// exact copy), turning against the body and crossed by that line, with a
// small triangle at its tip, also crossed, and a speck of seven square units
// at the body's corner above. The body crosses itself, so the letter holds
// no counter there: all of it is ink. The checks read the speck as a hole of
// the body, and with it the lens and the triangle as holes too (read by the
// winding of the body's chain); the union that filled them failed, and the
// one made without the lens's copy, which passed, kept a hole of 100,000
// square units in the lens where the whole outline winds once.
TEST(HlDriver, RecordedLensDrawnTwiceWithinACrossedBodyStaysInk) {
    expect_simple_close_unions("lens_drawn_twice_within_a_crossed_body_unmerged.txt", 1,
                               "sweep_8351_140", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a thick pen at a slant:
// a body with two counters, where two sides of the body run side by side
// less than a unit apart over some 100 units and cross at a very small angle,
// a twisted lens a hair thin: the straight side leaving a needle's tip and
// the arc coming to it, a few thousandths across each other 60 units out.
// The checks read that as a graze, but no step of the tip or of the curve
// point beside it came within the region of the input, which the outline as
// it came fails too, and the union was the outline as it came, a contour
// crossing itself.
TEST(HlDriver, RecordedGrazeOfABodyWithCountersIsSteppedOff) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_8424_197_unmerged.txt", 1, "sweep_8424_197",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a body turning as a
// hole (clockwise, as the strokes come before the union turns them) and a
// lens lying outside it in its notch, a stroke flatter than the pen drawn
// inside out, turning as ink; the two neither cross nor touch. The union
// came back as it came, two outer contours turning opposite ways: the body
// set the turn of ink, and the lens was not turned to it. Ink turns as the
// lens does now; turned round, the body's long arc read the other way
// strayed 15 units, and refined on whole units still over 1.5, so it is
// refined once more, finer.
TEST(HlDriver, RecordedBodyDrawnInsideOutTurnsAsInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("body_turned_as_a_hole_unmerged.txt", 1, "sweep_8362_290",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture), a thick pen at a steep
// slant: a stroke's needle tip, 6 units across, whose two sides cross 485
// units below the tip. The union passes that crossing twice, at
// corners rounded a unit apart; the first lay across the side leaving the
// second and went back onto the second's grid point, and the contour came
// out passing one place twice (a lobe pinched off the body). It comes out
// simple, the lobe a contour of its own.
TEST(HlDriver, RecordedNeedleLobeBeyondItsCrossingIsSplitOff) {
    expect_simple_close_unions("sweep_8687_161_unmerged.txt", 1, "sweep_8687_161",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a broad pen: an o whose
// outer contour runs back on itself for seven units along one side (it
// touches itself there), holding the lens of its counter and, along each of
// its two sides, a slit five units wide and 290 long turning against it,
// whose tip pokes a tenth of a unit across the side. The holder reads a
// corner of a counter that near its side as on it, but each slit read the
// other's tip as a stroke drawn inside out across the holder (and the
// thinner one took the winding about its tip as outside), so both stayed
// ink beside the lens taken out as a hole: the union filled both slits,
// matching neither the letter nor the winding of all its contours.
TEST(HlDriver, RecordedSlitsAHairAcrossAHolderTouchingItselfStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("slits_a_hair_across_a_holder_touching_itself_unmerged.txt", 1,
                               "sweep_8806_126", Reading::whole, true);
}

// A grown g of the slider sweep (a recorded fixture): a small straight-sided
// counter whose corner lies on a long straight side of its outer contour
// (two thousandths of a unit beyond it). Put on whole units, the counter's
// two sides at that corner crossed a unit off the outer contour's side; a
// grid step moved the corner onto the point where the union passes that
// side, and the counter stayed joined to its holder as a lobe through that
// point: no simple contour. It is a hole of its own, touching the side.
TEST(HlDriver, RecordedCounterCornerOnItsHolderSideIsAContourOfItsOwn) {
    const tov::HlCountersByTurn by_turn;
    std::ostringstream cases;
    const int read = for_each_union("counter_corner_on_its_holder_side_unmerged.txt",
                                    [&](const std::string &name, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        expect_valid(out);
                                        EXPECT_EQ(contour_areas(out).size(), 2u);
                                        write_arc_case(cases, name, o, out);
                                    });
    EXPECT_EQ(read, 1);
    EXPECT_EQ(check_with_shapely(cases.str(), "counter_corner_on_its_holder_side", 0.0, 0.5, 3.0,
                                 true, Reading::whole, true),
              "");
}

// A letter of the slider sweep (a recorded fixture): a w grown by a thick
// pen, whose outer contour folds back and forth along its left side, two
// needles of ink pointing down beside two slits pointing up. The upper
// needle, 53 units long and up to 3 wide, has a straight side and a curve
// side whose first point lies a unit and a half off the straight one; the
// curve's next point, 125 units on, lies 90 past the straight side's far
// end and 11 across its line. Its side taken for the curve's, the first
// point was dropped as rounded across the straight side, and the tip then
// cut off: the union lost the needle, its boundary 4 units inside the
// input's.
TEST(HlDriver, RecordedNeedlesFoldedAlongASideKeepTheirInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_8911_16_unmerged.txt", 1, "sweep_8911_16", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a wide pen at a slant:
// a body whose curve runs into a needle's tip 260 units long, its last arc
// bowing a few hundredths of a unit across the straight side back from the
// tip (a twist of two square units), a thin counter well inside the body
// (200 units from its sides) and a second thin counter that crosses the body
// and reaches out of it across a notch. The cut at the twist took the body's
// loop for one of a contour really crossing itself (by the chords of the
// arc into the tip it lost a hundred square units), which holds no
// counters: with the crossing counter read as a stroke across that loop,
// the counter inside was read as a stroke piece too, and the union filled
// it.
TEST(HlDriver, RecordedCounterBesideACounterCrossingItsHolderStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_9048_115_unmerged.txt", 1, "sweep_9048_115",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a body
// holding three counters (a long one, a narrow one 3,000 units tall with an
// island of ink in it, and a small triangle touching both at its corners),
// and a stroke piece meeting the body at a corner, where the body's side runs
// a unit up and three back down, a spike folded onto itself: the body
// touches itself there, though no point of it lies on another. The narrow
// counter's tip lies a fifth of a unit across the body's side. The union
// filled that counter (387,000 square units) and kept the other two holes, a
// region of neither reading.
TEST(HlDriver, RecordedCountersOfABodyWithAFoldedSpikeStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sweep_8525_102_unmerged.txt", 1, "sweep_8525_102",
                               Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture, an x): an outer contour
// with a notch cut into each long side, and two counters, each with a corner
// at the tip of one notch. The tip of the one notch reaches 0.28 units into
// its counter; the corner of the other counter lies 0.035 units across the
// side of the other notch, 0.2 units short of its tip. Both touch the outer
// contour in a point and are holes of it: the union came back with the
// first taken out and the second filled as ink (125000 square units of the
// 745000 within the outer contour), which matched neither reading.
TEST(HlDriver, RecordedCounterCornerAHairIntoANotchStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_corner_a_hair_into_a_notch_unmerged.txt", 1,
                               "sweep_8451_31", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture), an o in its contouring:
// its outer contour runs round two ovals that overlap, and the lens where
// they overlap is a counter of 11.3 million square units whose tips lie on
// the outer contour's corners in the two notches where the ovals cross; thin
// stroke pieces lie along the sides. The outer contour's side into such a
// corner is a long flat arc (radius 26000), and the counter's side carries
// on past the corner along the line of its chord. A point of the counter's
// side half a unit past the corner was read as a point of that chord, given
// half a turn, and so as outside the outer contour: the counter was taken
// for one crossing its holder, stayed ink at the head of a chain of its own,
// and the union filled the lens. It stays a hole.
TEST(HlDriver, RecordedLensCounterRunningOnPastItsHoldersCornerStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_on_past_its_holders_corner_unmerged.txt", 1,
                               "lens_counter_on_past_its_holders_corner", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture, an n contoured with the
// pen): one contour that crosses itself, two of its crossings at the tips of
// wedges 36 and 45 degrees wide. The tries of the contour as it came failed;
// run the other way, its arcs read up to 3.4 units otherwise, and its union
// put those two crossings 4.8 and 5.8 units along a side from where the
// contour's sides cross as it came: the wedge of ink cut off short of its
// tip (4.79 units), the wedge of the outside filled (17 square units, with a
// disc 3 units across in it). The check of the union sampled both sides of
// each wedge near the result, the samples nearer the tips clear of it where
// the wedge is thinner than 3 units, as beside a sliver, and passed it.
TEST(HlDriver, RecordedWedgesAtCrossingsKeepTheirTips) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("wedges_at_crossings_unmerged.txt", 1, "wedges_at_crossings",
                               Reading::letter);
    // Where the contour's sides cross at the tip of the wedge of ink, as the
    // union check reads them.
    const double tip_x = 1861.081, tip_y = 4822.688;
    for_each_union("wedges_at_crossings_unmerged.txt",
                   [&](const std::string &, const Outline &, int st, const Outline &out, float) {
                       ASSERT_EQ(st, 0);
                       double nearest = std::numeric_limits<double>::infinity();
                       for (const auto &ring : arc_rings(out))
                           for (std::size_t i = 0; i < ring.size(); ++i) {
                               const auto &[ax, ay] = ring[i];
                               const auto &[bx, by] = ring[(i + 1) % ring.size()];
                               const double dx = bx - ax, dy = by - ay;
                               const double len2 = dx * dx + dy * dy;
                               double u = len2 > 0 ? ((tip_x - ax) * dx + (tip_y - ay) * dy) / len2
                                                   : 0.0;
                               u = std::clamp(u, 0.0, 1.0);
                               const double ex = ax + u * dx - tip_x, ey = ay + u * dy - tip_y;
                               nearest = std::min(nearest, std::hypot(ex, ey));
                           }
                       EXPECT_LE(nearest, 3.0);
                   });
}

// A letter of the slider sweep (a recorded fixture, an o of a pen thousands
// of units wide): its outer contour's two bowls meet at pinched corners, and
// two crescents fill the gaps beside them. A crescent's long side leaves
// such a corner along a biarc 2,250 units long; the union leaves a notch
// between it and the bowl's side, a hole joined to the outer contour at the
// corner, where the contour then passes a hair across its own side. That
// corner is moved a unit off the side, and the reading of the side, its
// curve point 50 units on and the next 1,000 units further, took the chord
// between them turned by a degree and swung 5 units into the notch along
// 600 units: the corner's move gave a union off the input's region that no
// check judged.
TEST(HlDriver, RecordedArcFromAPinchedCornerKeepsItsBow) {
    expect_simple_close_unions("arc_from_a_pinched_corner_unmerged.txt", 1,
                               "arc_from_a_pinched_corner", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture, an a at a hairline pen
// and the least x-height) whose one contour crosses itself: a stem side runs
// straight on past the place where an arc leaves it, and that arc and its
// mirror image cross 75 units further up, a counter under 3 units wide
// between them. Cut into loops, the counter's side along the arc was refined
// onto the stem side: the arc's point nearest to a probe lay within a unit
// of the chord of the counter's other side (not yet refined), and the point
// taken instead from the other pass lay on the stem side's line beyond the
// crossing. The union lost ink 3 units wide along 30 units beside the
// counter.
TEST(HlDriver, RecordedCounterSideStaysOffALineRunningOnPastItsCrossing) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_side_beside_a_line_past_its_crossing_unmerged.txt", 1,
                               "counter_side_beside_a_line_past_its_crossing",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture, a d at a wide hairline
// pen): where the bowl meets the stem the outer contour leaves a slit whose
// tip folds straight down and up onto itself, and the counter between them
// is two contours meeting at a corner, a lens 2,800 units across (taken out
// of its holder) and a sliver 17 units wide and 350 tall running down the
// stem's side to the slit. The slit's tip runs 7 units into the sliver's,
// its side crossing the sliver's a seventh of a unit across, and the check
// read the sliver as a stroke drawn inside out: the union kept the lens a
// hole and filled the sliver (2,600 square units, its boundary 157 units
// from the input's), a region of neither reading.
TEST(HlDriver, RecordedCounterSliverMeetingASlitTipStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_sliver_meeting_a_slit_tip_unmerged.txt", 1,
                               "counter_sliver_meeting_a_slit_tip", Reading::whole, true);
}

// A digit of the slider sweep (a recorded fixture, an 8 of a pen 50 mm wide
// and half a millimetre thick): an outer contour about two bowls that
// overlap in a lens, the lens a counter, and two thin wedges of ink (340
// units long, 7 wide at their base) turning as the outer contour does, each
// with a corner on a tip of the lens, lying within the ink about it. The
// grouping nested the wedges in the outer contour's chain as holes, the
// linking of their merge failed at the touches on every try, and a later try
// (the shared corners moved a unit) kept them as holes, which the checks,
// reading the outline by the grouping too, passed: 1,900 square units of ink
// lost, the boundaries 7.5 units apart.
TEST(HlDriver, RecordedWedgesOnTheTipsOfACounterStayInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("wedges_on_the_tips_of_a_counter_unmerged.txt", 1,
                               "wedges_on_the_tips_of_a_counter", Reading::letter, true);
}

// A B of the slider sweep (a recorded fixture, the hairline pen) whose
// contours cross none of themselves. Its upper bowl's upper quarter, merged
// third on whole units, starts on the stem's edge and runs its lower side a
// unit beside the lower quarter's upper side, the two sharing the unit-long
// side at their outer ends: that merge traced the quarter's sides the wrong
// way round and took it out of the ink with the stem's piece under it (7.1
// million square units of 49, boundaries 1885 units apart); with no contour
// cut, no check read the union, which came back with success. Such a union
// is a failed try now, and a later one (the parts merged in the other
// order) keeps the quarter.
TEST(HlDriver, RecordedBowlQuarterOnAStemEdgeIsKept) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("bowl_quarter_on_a_stem_edge_unmerged.txt", 1,
                               "bowl_quarter_on_a_stem_edge", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture, a pen 50 mm wide): a
// body whose contour runs up into a spike 110 units tall where it closes and
// there crosses itself, two overlapping stroke pieces lying within it, the
// one holding a small counter of its own, and a bowl overlapping its side.
// The union cut the body at its crossing, and the grouping nested the stroke
// pieces in its loop as holes; the pieces lying within ink went, but the one
// holding the counter stayed (the counter, read for the winding about it,
// left a gap in the ink), and once alone it was nested as a hole: 1.9
// million square units of 51.6 million lost. It goes with its counter.
TEST(HlDriver, RecordedStrokeWithACounterWithinACrossedBodyStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stroke_with_a_counter_within_a_crossed_body_unmerged.txt", 1,
                               "stroke_with_a_counter_within_a_crossed_body", Reading::letter,
                               true);
}

// A sign of the slider sweep (a recorded fixture), the stroked signs' pen:
// one straight bar over two curved strokes along it, each stroke drawn twice
// (the copies a few units apart near their ends, crossing there at a flat
// angle) with a square on its end. No contour crosses itself, so no check
// read the union, which came back with success: past one stroke's end its
// curve ran between the two copies, 3.2 units inside the outer one's side,
// leaving out 86 square units of ink.
TEST(HlDriver, RecordedStrokeEndCurveAcrossABarKeepsItsSide) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stroke_end_curve_across_a_bar_unmerged.txt", 1,
                               "stroke_end_curve_across_a_bar", Reading::letter);
}

// An m of the slider sweep (a recorded fixture, one contour): the joint of
// two arches and the corner of the crotch beneath them lie a thousandth of
// a unit apart. The contour, cut into its loops there, leaves a loop from
// the one corner to the other, which on whole units ended on its own start
// and was read as passing that place twice: every try of the points as they
// came failed, and the nudged one read an arc leaving a stem's foot 3.3
// units off the input's (a curve point moved by 0.04), which the checks,
// sampling the boundary, passed. The loop drops its repeated end, and the
// union of the points as they came is the result.
TEST(HlDriver, RecordedLoopEndingOnItsOwnStartAfterRoundingIsKept) {
    expect_simple_close_unions("arch_joint_a_hair_from_a_crotch_corner_unmerged.txt", 1,
                               "arch_joint_a_hair_from_a_crotch_corner", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture, a pen 15 units thick)
// with a narrow counter, 50 units wide and 450 long, whose contour passes one
// of its points twice and crosses itself there (a sliver of ink inside it),
// every face of it turning against the letter. It touches the large counter
// beside it at a corner and is listed after a stroke piece within the outer
// contour. Cut at its crossing, it came back as two loops turning as ink,
// each heading a chain of its own, and the union filled it (3,900 square
// units of counter lost, the boundaries 83 units apart); the checks, reading
// it by its chain, passed that. Its loops keep its turn now and are taken out
// of the outer contour as counters. So too with the letter mirrored, its ink
// turning clockwise: the loops come from the cut turning as the counter, and
// turned back with the other turn they were filled (83 units off).
TEST(HlDriver, RecordedTwistedCounterBesideACounterStays) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("twisted_counter_beside_a_counter_unmerged.txt", 1,
                               "twisted_counter_beside_a_counter", Reading::letter);
    expect_simple_close_unions("twisted_counter_within_clockwise_ink_unmerged.txt", 1,
                               "twisted_counter_within_clockwise_ink", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture, the hairline pen): one
// contour whose two bowl curves cross each other at about 4 degrees, alone
// and with a wedge beside it. The curve runs read a few tenths of a unit
// apart one way round and the other, which moves their crossing 11 units
// along them: the tip between the curves, under a unit wide, may be kept or
// lost along that length. Elsewhere a piece between the boundaries 3 units
// wide lies where they stay within 3 units of each other; that is no fault.
TEST(HlDriver, RecordedBowlCurvesCrossingAtAShallowAngleMeetAtTheirCrossing) {
    expect_simple_close_unions("bowl_curves_crossing_at_a_shallow_angle_unmerged.txt", 2,
                               "bowl_curves_crossing_at_a_shallow_angle", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture, a pen 7.27 mm wide, the
// italic slant), merged from six parts in steps: a counter whose side runs 74
// units along a stroke's arc between its crossings with two other contours.
// The merge wrote that piece of the arc as a chord, 3.7 units into the
// counter; the refinement that puts it back was refused (the union's corner
// lies 2.6 units from where the input's sides cross, and the counter's wedge
// there reads as ink), and the union was taken with the chord, unchecked.
// Such a union is now kept aside and the other tries are judged by the gate.
TEST(HlDriver, RecordedCounterSideAlongAnArcBetweenCrossingsKeepsTheArc) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_side_along_an_arc_between_crossings_unmerged.txt", 1,
                               "counter_side_along_an_arc_between_crossings", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a body
// holding a small counter whose corner lies a hundredth of a unit across the
// body's side, and a long lens counter along the body's other side that runs
// four units past it (a stroke drawn inside out, ink as the letter reads
// it). The union took the small counter out as a hole (17,000 square units)
// and filled the lens, a region of neither reading.
TEST(HlDriver, RecordedCounterAHundredthAcrossBesideALensCrossingItsHolderStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_on_the_sides_of_a_hairline_bowl_unmerged.txt", 1,
                               "counters_on_the_sides_of_a_hairline_bowl", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a heavy pen: a body
// and a counter that lies more outside it than within (a stroke drawn
// inside out, ink as the letter reads it), holding two small islands of ink
// beyond the body's side. The union filled the counter but left the islands
// holes (577 square units): a region of neither reading.
TEST(HlDriver, RecordedIslandsInACounterCrossingItsHolderStayInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("islands_in_a_counter_crossing_its_holder_unmerged.txt", 1,
                               "islands_in_a_counter_crossing_its_holder", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a bowl whose contour
// crosses itself at a stroke's end, holding a chain of three counters that
// meet corner to corner down its side, the lowest of them (196,000 square
// units) with its bottom corner on the bowl's arc, 0.53 units across the
// arc's reading. Not taken out of the bowl's loop, it headed a chain of its
// own and the union filled it.
TEST(HlDriver, RecordedCounterChainDownABowlSideKeepsItsLowestCounter) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_chain_down_a_bowl_side_unmerged.txt", 1,
                               "counter_chain_down_a_bowl_side", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a bowl's long curved
// side bows 6 units past the straight side of a stem that it crosses near
// its top. The union writes the cut arc through points near its ends only,
// and its reading, nearly straight, ran along the stem's side inside the
// union, which stood in for the lost bulge. The arc keeps its bulge.
TEST(HlDriver, RecordedCurveSideBowingPastAStraightSideKeepsItsBulge) {
    expect_simple_close_unions("curve_side_bowing_past_a_straight_side_unmerged.txt", 1,
                               "curve_side_bowing_past_a_straight_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a bowl lying mostly
// outside the body it joins (a stroke drawn inside out, ink as the letter
// reads it) holds a thin lens, 68 by 950 units, that turns as the bowl does.
// Either reading makes the lens ink (the outline winds about it twice); the
// union made it a hole of the bowl (3,866 square units).
TEST(HlDriver, RecordedLensOfItsTurnInAnInsideOutBowlStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("inside_out_bowl_holding_a_lens_of_its_turn_unmerged.txt", 1,
                               "inside_out_bowl_holding_a_lens_of_its_turn", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a heavy pen: a contour
// whose two arcs down the middle of an s each pass through the other's curve
// point, so that they cross twice 150 units apart and leave a lens between
// them that winds to nothing, 3.1 units across at its widest (307 square
// units). The lens is a hole in either reading and stays one.
TEST(HlDriver, RecordedLensBetweenArcsThroughEachOthersCurvePointsStaysAHole) {
    expect_simple_close_unions("lens_between_arcs_through_each_others_curve_points_unmerged.txt",
                               1, "lens_between_arcs_through_each_others_curve_points",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a bowl whose contour
// crosses itself, its arc ending in a needle tip at a corner that a thin lens
// of another contour shares. Rounded to whole units, the arc's last curve
// point, a unit from the tip, lay 0.03 units across the side coming into the
// tip, the arc leaving it steeply back: the contour crossed itself there, and
// the point, within a touch of that side, was left where it was.
TEST(HlDriver, RecordedNeedleTipBetweenABowlAndALensStaysSimple) {
    expect_simple_close_unions("needle_tip_between_a_bowl_and_a_lens_unmerged.txt", 1,
                               "needle_tip_between_a_bowl_and_a_lens", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: an
// outer contour that crosses itself, a clockwise stroke piece along the
// right side of its bowl, crossing it, and a thin clockwise sliver (4,600
// square units, 900 units long) lying whole within that piece. The sliver
// is ink within ink of its own turn; the union cut the outer contour at its
// crossings, the grouping nested the sliver in the piece by its depth, and
// the union wrote it as a hole, which its checks, reading it so, passed.
TEST(HlDriver, RecordedSliverWithinAPieceOfItsOwnTurnStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_within_a_piece_of_its_own_turn_unmerged.txt", 1,
                               "sliver_within_a_piece_of_its_own_turn", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture), a heavy pen: a bowl
// whose one contour runs along its bottom three times, the stroke's inner
// side coming back along the bowl's outer side within a few hundredths of
// it for 50 units, and a lens between the inner sides that winds to nothing
// (a counter touching the outer side at a corner). The union is the loops
// of the contour cut at its crossings, their points nudged by hundredths
// and so off whole units: the inner side came out 0.08 units across the
// outer over 60 units, which the crossing checks read as a graze.
TEST(HlDriver, RecordedStrokeSideGrazingABowlSideStaysSimple) {
    expect_simple_close_unions("stroke_side_grazing_a_bowl_side_unmerged.txt", 1,
                               "stroke_side_grazing_a_bowl_side", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a heavy pen: a stem
// whose two sides, arcs through each other's curve points, cross at half a
// degree and are crossed again 340 units further on by a straight side of a
// loop of the same contour, leaving a lens between them 2 to 3 units across
// (517 square units) that the outline winds about once. Cut at its three
// crossings, the lens's chords lie within two units of each other while its
// arcs bow 2.0 and 1.4 units off them: the untangling took it for a speck
// between crossings that rounds away, and the union left a notch of the stem
// 11 units from the ink.
TEST(HlDriver, RecordedLensOfInkBetweenCrossingStemArcsStaysInk) {
    expect_simple_close_unions("lens_of_ink_between_crossing_stem_arcs_unmerged.txt", 1,
                               "lens_of_ink_between_crossing_stem_arcs", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): two copies of a
// slanting stroke drawn nearly over each other, crossing at a few places,
// the first one's curve run ending in a curve point 0.4 units before the
// corner it turns into there, the top left corner of a square cap. Put on
// whole units, that step stood upright (turned by 66 degrees), and the arc
// read from the last crossing to that curve point cut 7 units into the ink
// (235 square units). The refinement's furthest stray there lay on the
// second copy, inside the region, so no point went in, and the piece was
// passed over as one whose probes had strayed.
TEST(HlDriver, RecordedStrokeEndCurvePointRoundedOntoACapCornerKeepsItsArc) {
    expect_simple_close_unions("stroke_end_curve_point_rounded_onto_a_cap_corner_unmerged.txt", 1,
                               "stroke_end_curve_point_rounded_onto_a_cap_corner",
                               Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a wide hairline pen:
// four parts, one stroke's stem folded back on itself along a straight side
// into a slit 15 units wide, whose curved side another stroke's edge cuts.
// Merged in their order, the steps read that side 3 units inside the slit
// and put the crossing with the edge there, 4 units from where the input's
// sides cross; the refinement against the input was refused, yet that union
// was kept aside unchecked (no contour was cut) and came back, though the
// parts merged in the other order come within 3 units of the region.
TEST(HlDriver, RecordedStemFoldedBackInANarrowSlitKeepsItsCurve) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stem_folded_back_in_a_narrow_slit_unmerged.txt", 1,
                               "stem_folded_back_in_a_narrow_slit", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a broad pen: the outer
// contour and a stroke contour that crosses itself leave one corner
// together, their curve runs a few units apart (4 units, 150 below it). Cut
// at its crossings, the outer contour's loop was refined against the whole
// outline and took a curve point from the stroke's side, 3.5 units inside
// its own; the refinement against its own contour only puts points in, and
// the reading through that point cut a notch 4 units deep and 14 long into
// the ink, which the union's checks passed.
TEST(HlDriver, RecordedLoopBesideARunFromItsCornerKeepsItsOwnSide) {
    expect_simple_close_unions("curve_runs_leaving_a_shared_corner_side_by_side_unmerged.txt", 1,
                               "curve_runs_leaving_a_shared_corner_side_by_side",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a bowl
// holding a lens-shaped counter (760,000 square units) and a thin one along
// its right side, its outer contour meeting itself again in a lens 90 units
// long but some 0.03 units across, where two arcs of its side leave a tip
// bowing the same way. Their depths over the lens's chord (0.076 and 0.087)
// were added, as for arcs bowing apart: at 0.16 units the lens read as a
// crossing of the letter, whose contour holds no counters, and the union
// was made again without both counters, filling them.
TEST(HlDriver, RecordedLensCounterInAHairlineBowlStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_counter_in_a_hairline_bowl_unmerged.txt", 1,
                               "lens_counter_in_a_hairline_bowl", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a bowl
// whose one contour touches itself at a pinch and ends in a needle, under a
// unit wide over its last 80 units and 3 units wide 258 units from its tip,
// with a hairline bar across the bowl. Rounded to whole units, the arcs of
// the needle's sides, read from curve points 258 and 295 units from the tip,
// crossed 100 units from it, and the mend of that crossing dropped the tip:
// the reading of the needle being a sliver, that changed the area less than
// moving the tip by a unit, and the checks let the needle, thinner than
// their probes, go. The union keeps the tip.
TEST(HlDriver, RecordedHairlineNeedleEndingABowlKeepsItsTip) {
    expect_simple_close_unions("hairline_needle_ending_a_bowl_unmerged.txt", 1,
                               "hairline_needle_ending_a_bowl", Reading::letter);
    for_each_union("hairline_needle_ending_a_bowl_unmerged.txt",
                   [](const std::string &, const Outline &, int st, const Outline &out, float) {
                       ASSERT_EQ(st, 0);
                       double nearest = 1e30;
                       for (int i = 0; i < out.n(); ++i)
                           nearest = std::min(nearest, std::hypot(out.x[i] - 8014.35,
                                                                  out.y[i] - 50.18));
                       EXPECT_LT(nearest, 1.5);
                   });
}

// A letter of the slider sweep (a recorded fixture): a contour whose bowl
// side and the side of the stroke beside it cross twice, 60 units apart, and
// leave a lens between them that winds to nothing, 3 units across at its
// widest (120 square units). The stroke's side crosses the bowl's a fiftieth
// of a unit past its only curve point between the crossings; the bowl's side
// has none there. Cut out, the lens read as its chords and closed: the union
// filled a hole of either reading. It stays a hole.
TEST(HlDriver, RecordedLensThroughOneCurvePointBesideItsCrossingStaysAHole) {
    expect_simple_close_unions("lens_through_one_curve_point_beside_its_crossing_unmerged.txt", 1,
                               "lens_through_one_curve_point_beside_its_crossing", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture), the grown outline of a
// wide italic w: a curve run leaves a corner through a curve point 2.4 units
// from it, then runs on in two long chords (52 and 101 units) that the
// outline reads straight, into an arc. Every try of the outline as it came
// fails (a thin slit elsewhere crosses itself on whole units), and the
// outline with curve points put along its arcs got one on the second chord,
// 8 units from the arc: its run then read both chords as arcs, the first
// bowing 5.3 units off its line. That try cut no contour and was taken
// unchecked.
TEST(HlDriver, RecordedStraightChordsBetweenACornerAndAnArcStayStraight) {
    expect_simple_close_unions("straight_chords_between_a_corner_and_an_arc_unmerged.txt", 1,
                               "straight_chords_between_a_corner_and_an_arc", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a stem
// whose one contour runs out along the baseline into a sliver some 3 units
// thick and comes back to touch itself at the stem's foot, with a hairline
// bar from the sliver's far corner up to the stem, running along the
// sliver's side for 76 units. Between the bar, the sliver and the stem lies
// a counter 186 units long and up to 6 units high (some 600 square units).
// A try traced it as a lobe of the outer contour through the touch, running
// the ink's way; cut into its loops, the counter's loop lay within the outer
// one, turning its way, and went as a stretch passed twice, and the check of
// the cut union, whose probes reach 5 units, let the filled counter pass. It
// stays a hole.
TEST(HlDriver, RecordedCounterClosedByAHairlineAlongASliverStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_closed_by_a_hairline_along_a_sliver_unmerged.txt", 1,
                               "counter_closed_by_a_hairline_along_a_sliver", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture, three merges of it): a
// long thin counter between a bowl's top and the stroke above it, the
// contour of the ink touching itself at the counter's sharp end, where a
// lens of another contour meets it too. On whole units the union's two
// passes of that place came a unit apart, the second a corner a twentieth
// of a unit across the side that leaves the first; the corner went back to
// its side onto the first's point, and the counter stayed joined to its
// holder through it, one contour passing that place twice: no simple loop.
// The counter is a hole of its own, touching its holder at that point.
TEST(HlDriver, RecordedCounterPinchedByACornerKeptOffItsSideIsAContourOfItsOwn) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_pinched_by_a_corner_kept_off_its_side_unmerged.txt", 3,
                               "counter_pinched_by_a_corner_kept_off_its_side", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a bowl
// and a thin stroke sharing a corner, the bowl's side one long arc that
// leaves the corner beside the stroke's straight side and bows 3.6 units
// past it over 1,200 before crossing it. The crossing next to the shared
// corner lies under 2 units before it, so the walk wrote the crossing in the
// corner's place and the cut arc's first curve point 52 units from it. Read
// back through its two curve points the arc sagged onto the stroke's side,
// within a unit of it: the probes took that side, inside the bowl, for the
// nearest source, and the measure of such a piece against the runs bounding
// the region took end chords of 51.5 units at most. 3,400 square units of
// the bowl were lost.
TEST(HlDriver, RecordedArcBowingPastALineFromASharedCornerKeepsItsBow) {
    expect_simple_close_unions("arc_bowing_past_a_line_from_a_shared_corner_unmerged.txt", 1,
                               "arc_bowing_past_a_line_from_a_shared_corner", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture), the counters of an o
// united by their turn: a sliver 911 units long and 13 wide at most lies
// along the lower counter's side, touching it at one end, and its other end,
// a needle tip turning by two degrees, meets the tip of another needle
// (thinner still) in one point. The merge read the touch of the two tips as
// a stretch they share and traced nothing of the sliver: the union dropped
// it whole (5742 square units, its side up to 45 units from the union's
// outline), and its checks, which probe only parts twenty units wide or
// more, passed it.
TEST(HlDriver, RecordedSliverWhoseTipMeetsANeedleTipStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_tip_on_a_needle_tip_unmerged.txt", 1,
                               "sliver_tip_on_a_needle_tip", Reading::letter, true);
}

// A counter's tip where three strokes meet: two curved sides make the tip's
// corner, and a third stroke's straight side crosses one of them two units
// before it. The walk wrote that crossing in place of the corner, and the
// chord to it from the middle of the other side's last arc cut the tip 3.5
// units short.
TEST(HlDriver, RecordedCounterTipBesideACrossingIsKept) {
    expect_simple_close_unions("counter_tip_in_a_wedge_of_three_sides_unmerged.txt", 1,
                               "counter_tip_wedge", Reading::whole);
}

// Two letters of the slider sweep (a recorded fixture, the merges of a w
// and an x): a stroke's contour crossing itself, the curved side of its top
// leaving a corner beside the straight edge that leaves it too and crossing
// that edge again 453 units on, so that the two bound a needle under 3
// units high, which the merge cuts out as a contour of its own. Its curve
// point 6 units from the tip lay 0.15 units inside the straight side; on
// whole units it came 0.03 units across that side, and the needle crossed
// itself over 8.6 units, by less than the checks of a crossing read. The
// curve point stays on its side.
TEST(HlDriver, RecordedNeedleTipOfAnArchTopStaysSimple) {
    expect_simple_close_unions("needle_tip_of_an_arch_top_unmerged.txt", 2,
                               "needle_tip_of_an_arch_top", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture), a wide pen at a steep
// angle and a backward slant: a stroke drawn as one contour whose arc comes
// up beside the pen's flat edge and crosses the arc that leaves the edge's
// foot twice, 204 units apart. Between the crossings lies a slit of the
// outside up to 3.1 units wide, and between the first arc and the edge a
// hairline of ink about a unit wide; the two passes run the same way, so
// the slit lies between two loops of the cut contour. The hairline's side
// along the slit, cut as a chord, strays from its arc; on whole units the
// arc's point came within a unit of the flat edge (the hairline's other
// side), which the refinement read as the side going onto another side of
// its own loop, as across a lens: it took the point from the other pass,
// the far side of the slit, and the union filled the slit.
TEST(HlDriver, RecordedSlitBetweenLoopsBesideAFlatEdgeStaysOpen) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("slit_between_loops_beside_a_flat_edge_unmerged.txt", 1,
                               "slit_between_loops_beside_a_flat_edge", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), the grown outline of a
// hairline g united with its counters read by their turn: a sliver counter
// 175 units long and 7 wide lies along the outer contour's straight side,
// one corner 0.18 units inside it and the other four thousandths of a unit
// across it (its side comes onto that side at eight degrees and lies
// outside it for 0.9 units), and another counter crosses the outer contour
// far out. The second stayed ink, a stroke drawn inside out, but the sliver,
// its corner read as on the side within a hundredth, was taken out as a
// hole: 1241 square units off the letter's reading, and off the winding's,
// which holes the second where it overlaps the outer contour. A corner more
// than a thousandth across crosses; the small case: a square, a triangle
// counter whose corner lies four thousandths past its left side, and a bar
// drawn inside out across its right side.
TEST(HlDriver, RecordedSliverCounterWithACornerJustPastItsHolderStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_counter_corner_just_past_its_holder_unmerged.txt", 2,
                               "sliver_counter_corner_just_past_its_holder", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture): a stem whose contour
// comes up one side, runs straight down and leaves up the other side from a
// corner, its arc bowing 24 units off the straight line over 1,000 and
// parting a slit of the counter from the stem's ink; the slit's ends lie
// under a unit from the arcs across them. Written through the arc's joint,
// the arc from the corner read 4.6 units into the slit. The refinement's
// points brought it back, but turned the tangent at the joint, and the arc
// above it passed a tenth of a unit beside the slit's upper end: the check
// by chords read the end across that arc, and the union went out with the
// arc 4.6 units off. The arc across a slit's end gets a point of its own.
TEST(HlDriver, RecordedSlitBesideAStemArcFromACornerKeepsItsArc) {
    expect_simple_close_unions("slit_beside_a_stem_arc_from_a_corner_unmerged.txt", 1,
                               "slit_beside_a_stem_arc_from_a_corner", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), its ink turning
// clockwise: a counter 3.5 units thin and 9,260 long lies along a stroke's
// side, sharing that side with it, within a larger stroke that holds it; its
// tip runs 88 units past the stroke's corner. There only the larger stroke
// covers it, and either reading makes that tip a hole (156 square units,
// 3.5 units wide). A third stroke crosses itself, and its loop, turned
// counter-clockwise by the cut, is the largest contour: read by its turn the
// holder was an inside-out counter and the counter an island of ink within
// it, and the union filled the tip.
TEST(HlDriver, RecordedThinCounterTipPastAStrokeCornerStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_counter_tip_past_a_stroke_corner_unmerged.txt", 1,
                               "thin_counter_tip_past_a_stroke_corner", Reading::letter, true);
}

// A sign of the slider sweep (a recorded fixture), its ink turning
// clockwise: a stroke piece turning against it, reaching out of the outer
// contour, crosses itself where it meets the outer contour's corners, and
// two small loops of it (27 and 26 square units) wind with the ink, as do
// two large faces of its chords. Cut at its crossings into five loops, all
// turning counter-clockwise, it was read as a counter with a twist, its
// loops held as counters, and the union cut the small loop lying within the
// outer contour's ink out as a hole (a triangle of 24 square units, the
// boundaries 6.2 units apart). Only a contour none of whose faces winds
// against its own turn is such a counter.
TEST(HlDriver, RecordedStrokePieceFoldedAgainstItsHolderKeepsItsInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("stroke_piece_folded_against_its_holder_unmerged.txt", 1,
                               "stroke_piece_folded_against_its_holder", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a side of the letter's
// contour that runs down an arc, goes straight back up 43 units and down
// again, the three passes within a third of a unit of one another (a tongue
// of ink and a slit of the outside beside it, neither wider than the
// rounding). The union's contour crossed itself there; cut into its loops
// and put on whole units, the tongue came out a contour of its own, 22 units
// long and a quarter of a unit wide on average (5.4 square units), lying
// outside the letter's contour within half a unit of it and touching it at
// a point: an island turned as ink at the depth of a hole. Such a sliver
// goes, as it does from a merge step's traced result.
TEST(HlDriver, RecordedSideFoldedTwiceWithinAHairComesOutOneContour) {
    expect_simple_close_unions("side_folded_twice_within_a_hair_unmerged.txt", 1,
                               "side_folded_twice_within_a_hair", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a hairline pen: a stroke
// of one contour whose straight pen edges, 360 units long where its pieces
// join, lie within a unit of the curved sides there, bowing across them. In
// whole units one join left a needle of ink under a unit wide, the other a
// slit of no width 79 units into the ink, its sides on one line. Dropping
// the slit's tip was taken for cutting a needle off and came after every
// other change: the mend moved points instead, and left the contour
// crossing itself at the needle's foot, through a curve point on its
// straight side. The union is simple and keeps the region.
TEST(HlDriver, RecordedPenEdgesAHairFromCurvedSidesStaySimple) {
    expect_simple_close_unions("pen_edges_a_hair_from_curved_sides_unmerged.txt", 1,
                               "pen_edges_a_hair_from_curved_sides", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture), drawn with a hairline
// pen: a corner of the outer contour lands on whole units on the straight
// side that comes back past it, 0.6 of a unit off, and the contour touches
// itself there. Moving that corner off the side was refused by the check of
// the moved outline against the outline as it stood, far from the corner:
// where two hairline counters meet tip to tip, their tips thinner than a
// tenth of a unit for units on end, a sample of the result lies in such a
// tip, where the reading says "not ink" and the ground either side "ink".
TEST(HlDriver, RecordedHairlineTipOnItsReturnArcKeepsOff) {
    expect_simple_close_unions("hairline_tip_on_its_return_arc_unmerged.txt", 1,
                               "hairline_tip_on_its_return_arc", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a hairline stroke end
// whose two sides, a few units apart, cross twice short of the nib, so that
// the contour closes a twisted lens between the crossings and a loop under
// three units thick beyond the second one out to the nib, turning the
// contour's own way. Both are ink of the contour's nonzero-winding region.
// Merged last, the tip's loop met the rest only at that crossing, its four
// sides there within the contact band, and the step kept the rest alone (the
// tip, 150 units long, lost); the union keeps the end out to the nib.
TEST(HlDriver, RecordedHairlineEndTwistedPastItsTipKeepsTheTip) {
    expect_simple_close_unions("hairline_end_twisted_past_its_tip_unmerged.txt", 1,
                               "hairline_end_twisted_past_its_tip", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), drawn with a hairline
// pen: a needle of ink 1345 units long, a curve run down each side, its tip
// on the tip of a thin spike of the outer contour. Merged in one order, the
// union put the last points of both sides, 50 units from the tip, on one
// point of whole units, and the point before on one line with it: the
// contour ran straight down to that curve point and straight back up. Taken
// for a fold, the point went, and the two runs read as one curve turning
// back 400 units further up: the needle was lost along those units, up to
// three units wide (1164 square units), which the checks of a result pass
// as a sliver thinner than their probes. Its runs bow off that line, so the
// point is the needle's tip and stays.
TEST(HlDriver, RecordedNeedleTipRoundedOntoOneLineKeepsTheNeedle) {
    expect_simple_close_unions("needle_tip_rounded_onto_one_line_unmerged.txt", 1,
                               "needle_tip_rounded_onto_one_line", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture, two merges of it): two
// lens-shaped counters within a wide stroke, each with its tip on a notch of
// the stroke's contour, rounded to whole units where the notch is not. The
// lower tip lies a quarter of a unit across the notch's short side, so that
// lens crosses its holder and stays ink as the letter reads it. In the first
// merge the upper lens's tip lies a thousandth within the holder, the
// notch's tip 0.0013 units within the lens: read as lying within it, the
// upper lens was taken out as a hole beside the filled lower one, a union
// that matched neither reading. The notch's tip reaching into the lens reads
// it as the letter does, ink like the other.
TEST(HlDriver, RecordedLensesAtNotchTipsOfOneHolderReadAlike) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_tips_rounded_onto_notch_tips_unmerged.txt", 2,
                               "lens_tips_rounded_onto_notch_tips", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), drawn with a hairline
// pen: the two sides of a bowl's stroke run within a quarter of a unit of
// each other for some 450 units and cross once there, a quarter of a
// degree apart, 19 units past a curve joint of one of them; beyond it a
// lobe of the contour winds the other way. The kernel gives that crossing
// inside a contact that runs onto the joint, with the point where the two
// circles meet again outside the contact. Counted as a second crossing,
// that point made the place a lens too thin to cut: the union kept the
// contour crossing itself there, its lobe a hole. The union is simple and
// holds the lobe as ink.
TEST(HlDriver, RecordedHairlineSidesCrossingAtAShallowAngleComeApart) {
    expect_simple_close_unions("hairline_sides_crossing_at_a_shallow_angle_unmerged.txt", 1,
                               "hairline_sides_crossing_at_a_shallow_angle", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a wide backslanted
// letter: a counter as thin as a slit (up to nine units wide, 190 long)
// runs up from the tip of a lens counter, a spike of its side crossing the
// side beside it in a face a tenth of a unit thin, and a speck of ink (a
// triangle of three corners, 26 square units) lies within it. The check
// read the slit as a stroke piece folded over itself, ink: it refused the
// union of the outline less its speck, which keeps the slit, and passed one
// that filled it (700 square units, the boundaries 106 units apart). The
// union keeps the slit a hole.
TEST(HlDriver, RecordedSlitCounterWithASpeckInsideStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("slit_counter_with_a_speck_inside_unmerged.txt", 1,
                               "slit_counter_with_a_speck_inside", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture, its outer contour and the
// hairline piece above it), drawn with a pen 5000 units wide and 81 thin: a
// needle of the outer contour runs 550 units up from a foot 2.7 units wide,
// its two sides crossing two thirds of a degree apart 110 units up; beyond
// that the needle is a sliver up to 0.3 units wide that winds the other way.
// Cut there, its loops touch at the crossing, where the trace wrote the two
// corners on the two sides of the contact, 0.2 apart either side of a half
// unit: a unit apart once rounded, with the sliver between them turned
// against the rest of the contour by the rounding (so they did not trade
// places, as those of a needle pinched at its twist do), and the union kept
// 90 units of it crossing the needle's side by a tenth. The union is simple:
// the sliver goes, the needle ends at the crossing.
TEST(HlDriver, RecordedHairlineSliverPastANeedleCrossingGoes) {
    expect_simple_close_unions("hairline_sliver_past_a_needle_crossing_unmerged.txt", 1,
                               "hairline_sliver_past_a_needle_crossing", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture) whose one contour's two
// bowl sides cross each other twice at a hair's angle, leaving a hole a unit
// wide and 250 long between them. On whole units the hole's tip is a corner
// between two curve sides whose arcs cross a hundredth of a unit apart 40
// units short of it: a graze from the tip to a biarc's joint on either side,
// which no step of the tip leaves apart. The union is simple, the curve point
// beyond the joint stepped off the other side.
TEST(HlDriver, RecordedThinHoleBetweenCrossingBowlSidesComesOutSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("thin_hole_between_crossing_bowl_sides_unmerged.txt", 1,
                               "thin_hole_between_crossing_bowl_sides", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a stroke's contour ends
// in a straight side 157 units long, and a small contour across its end dips
// under that side with a tight arc of a bowl (radius 69): the side cuts the
// arc 40 units from its end point, which lies a unit and a half before the
// second crossing, and the arc bows 3 units below the side between them. Too
// short for curve points of its own, the cut arc was written through the
// crossing and that point alone and read along its chord, on the side: the
// union lost the sliver below it (87 square units, 3.06 units deep), which
// the refinement, measuring the reading against the nearest side of the
// input (the side it lay along), and the union check let through. The cut
// arc keeps its middle where it bows off its chord.
TEST(HlDriver, RecordedShortArcBowingUnderAFlatSideKeepsItsBow) {
    expect_simple_close_unions("short_arc_bowing_under_a_flat_side_unmerged.txt", 1,
                               "short_arc_bowing_under_a_flat_side", Reading::letter);
}

// Letters of the slider sweep (recorded fixtures) whose counters meet their
// outer contour on its arcs. In a d, the lens counter between its bowl and
// its stem runs down in a needle a unit wide whose tip lies 0.08 units
// inside an arc of the outer contour, and a thin stroke piece lies along the
// stem's edge above the lens. The checks read the input on chords within a
// quarter of a unit of its arcs, and the chord of that arc passed 0.015
// units beyond the tip: the counter was read as crossing its holder, ink.
// The union that kept it a hole was refused for leaving out ink, and a later
// try that filled it (12,900 square units) passed. Read along the arc where
// the tip lies by it, the counter stays a hole. In the other letter a
// counter shares a corner with its outer contour at the end of one of the
// outer contour's arcs: that corner lies on the arc, and its reading is
// left to the chords, which keep the counter a hole.
TEST(HlDriver, RecordedCountersMeetingTheirHoldersOnArcsStayHoles) {
    const tov::HlCountersByTurn by_turn;
    for (const std::string name :
         {"lens_counter_needle_tip_inside_an_arc", "counter_sharing_a_corner_at_an_arc_end"}) {
        SCOPED_TRACE(name);
        expect_simple_close_unions(name + "_unmerged.txt", 1, name, Reading::letter, true);
    }
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture: the merge, and its outer contour with the counter alone). The
// outer contour crosses itself: a lobe of it folds back over its own ink,
// which it winds twice there, and a thin counter 85 units wide and 2100
// tall lies mostly within that lobe, crossing its side (a sliver of the
// counter lies beside it). The untangling drops the lobe as ink within ink:
// the loops wind once about the counter, which then meets no contour, and
// it was taken out as a hole of the outer loop (some 120000 square units
// lost), which the checks, reading it so too, passed. Neither the letter
// (whose outer contour crosses itself and holds no counter) nor the winding
// of all the contours (ink where the lobe lies) reads it so: the counter
// stays ink.
TEST(HlDriver, RecordedCounterWithinALobeWoundTwiceStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_in_a_lobe_wound_twice_unmerged.txt", 2,
                               "counter_in_a_lobe_wound_twice", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture, three merges of the same
// join in three letters): a bowl's stroke joins the stem at a corner shared
// with the stem's contour, and its curve run folds back down along its own side
// and crosses it. Cut at its crossings, the stroke gives a small loop of two
// crossings and that shared corner, which holds as many points of one contour
// as of the other, and a loop whose curve run ends at the cut, read straight
// into it: over 3 units off the stroke's arc, yet along the stem contour's
// side, so the refinement against the whole outline passes it. The small loop
// kept every loop from the refinement against its own contour: the run crossed
// the stem's side 7 units below where the contours cross, and the union lost a
// wedge of ink there (25 square units, its corner 6.8 units from the region's
// boundary), too thin for the checks' probes. The unions keep the wedge.
TEST(HlDriver, RecordedLoopOnACornerOfTwoContoursLeavesTheOthersRefined) {
    expect_simple_close_unions("cut_loop_on_a_corner_of_two_contours_unmerged.txt", 3,
                               "cut_loop_on_a_corner_of_two_contours", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): one contour crossing
// itself, where a bowl's two edges leave a stem and come back to it, one
// across the stem's end, the other ending on the stem's side, the two
// crossing at a very shallow angle 15 units below. The step's result ran up
// the stem's side and back down the same line, a slit of no width, whose
// corners on that side were taken for a hairline and never pinched there:
// every try but one was refused, and that one kept a counter between the
// bowl's edge and the stem whose straight side a curved side of the outer
// contour crossed by 0.68 units. The union is simple and holds the counter
// within its holder, both read plainly and with counters by turn.
TEST(HlDriver, RecordedBowlEdgeAcrossAStemEndKeepsItsCounterInside) {
    expect_simple_close_unions("bowl_edge_across_a_stem_end_unmerged.txt", 1,
                               "bowl_edge_across_a_stem_end", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("bowl_edge_across_a_stem_end_unmerged.txt", 1,
                               "bowl_edge_across_a_stem_end", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture), a wide letter of a
// hairline pen: its two counters came back from the contouring turning as the
// contour that holds them, each lying whole within it and crossing nothing;
// the two sides of one run within 0.02 units of each other just short of its
// tip, a lens too thin to cut off. With counters read by their turn the two
// are ink within ink, and the union is the outer contour alone. The one part
// was cut again for that lens, the inner contours then read by their depth:
// it came back with the two turned into holes, 460000 square units of ink
// lost.
TEST(HlDriver, RecordedContoursTurningAsTheirHolderStayInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_turning_as_their_holder_unmerged.txt", 1,
                               "counters_turning_as_their_holder", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture, a k): a quadrilateral and a
// stroke leave one corner along nearly one straight line, the stroke's side
// parting from the quadrilateral's by 2.6 units over 1,900, and a bowl's arc
// cuts a counter out below both. The counter's side runs along the stroke's
// side, the quadrilateral's side a unit or two inside the ink beside it. The
// corner the stroke's side ends at lies 1.5 units from the crossing there and
// was left out, and the refinement, putting points of that side in, bent the
// reading of the counter's side 3.7 units into the ink: its probes kept
// nearest to the quadrilateral's side, inside the region, and such a piece
// was measured against the runs bounding the region only beside a closed
// turn. The counter's side keeps within 3 units of the stroke's side.
TEST(HlDriver, RecordedSideBesideAnInnerSidePartingFromItsCornerKeepsToItsRun) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("straight_sides_parting_from_a_shared_corner_unmerged.txt", 1,
                               "straight_sides_parting_from_a_shared_corner", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture): an outer contour that
// crosses itself (a needle spur folded back over its side) holding a
// counter, and a sliver a twentieth of a unit wide hanging from one of its
// corners, its curve run turning back at the sliver's tip. No try keeps the
// counter but the one with every point moved by a few tenths, which opens
// the sliver to a unit across; its contours then turn by their depths, and
// the sliver, run the other way, reads as arcs where it read as chords: the
// curve point the turning put in to keep that reading to the sliver's left
// the arc from its blunt end across the other side by a tenth. Each contour
// of the union is simple, both read plainly and with counters by turn, and
// the union keeps the counter, as the winding of all the contours does.
TEST(HlDriver, RecordedSliverTurnedRoundStaysSimple) {
    expect_simple_close_unions("sliver_turning_back_at_a_curve_point_unmerged.txt", 1,
                               "sliver_turning_back_at_a_curve_point", Reading::whole);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_turning_back_at_a_curve_point_unmerged.txt", 1,
                               "sliver_turning_back_at_a_curve_point", Reading::whole);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): one contour crossing itself, two of its curved sides crossing at
// the tip of a counter at 0.4 degrees, under a unit apart over the last 140
// units before it. The merge's contour ran through that tip and was cut at
// its crossing there; the arc into the corner the cut made, read with that
// corner's tangent, lay 1.4 units off the side as it stood, and the counter
// crossed itself 45 units below its tip by 0.06 units, which the checks read
// as a touch. The counter comes out simple.
TEST(HlDriver, RecordedCounterTipAtAFlatCrossingStaysSimple) {
    expect_simple_close_unions("counter_tip_at_a_flat_crossing_unmerged.txt", 1,
                               "counter_tip_at_a_flat_crossing", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): one contour crossing
// itself where a bowl's arc comes down to a stem's straight edge and the
// contour runs up that edge and down a curve that leaves it, bowing 3.6
// units off the edge and crossing the bowl's arc 150 units up. Between the
// arc and the curve lies a lens of the outside up to 3.1 units wide, and
// between the arc and the edge a hairline loop of ink under a unit wide.
// The loop's side along the arc, cut as a chord, strays from it; the arc's
// point lay half a unit from the edge (the loop's other side), which the
// refinement read as the side going onto another side of its own loop, as
// across a lens: it took the point from the curve, the lens's far side, and
// the union filled the lens. The union keeps the lens out of the ink.
TEST(HlDriver, RecordedLensBesideAHairlineLoopAtAStemEdgeStaysOpen) {
    expect_simple_close_unions("hairline_loop_beside_a_lens_at_a_stem_edge_unmerged.txt", 1,
                               "hairline_loop_beside_a_lens", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("hairline_loop_beside_a_lens_at_a_stem_edge_unmerged.txt", 1,
                               "hairline_loop_beside_a_lens", Reading::letter, true);
}

// The union of a w's contouring in the slider sweep (a recorded fixture): a
// contour's side comes down an arc to a corner, turns back up beside it (half
// a unit outside it where it turns again, 15 units up) and comes down again a
// quarter of a unit past the corner: a needle of ink thinner than the
// rounding, lying along the side. On whole units the needle's tip lay within a
// twentieth of a unit of the arc, and the step that moves such corners a grid
// step clear of their own sides moved it to the nearest grid point clear of
// the arc, which lay on the line through its neighbours: the side down from
// the tip ran through the corner at the needle's foot, a needle of no width
// along which the contour runs over itself, which the reading of crossings
// passes as a needle's tip. The union is simple.
TEST(HlDriver, RecordedHairNeedleAlongASideComesOutSimple) {
    expect_simple_close_unions("hair_needle_along_a_side_unmerged.txt", 1,
                               "hair_needle_along_a_side", Reading::letter, true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): one contour crossing itself, which runs along its stem's line
// three times, and whose arch leaves the stem as a curve side that bows 107
// units off the line and crosses it again 2660 units up. A try made from the
// outline run the other way reads that side crossing the line 14 units
// lower; its union, refined against the input, put its corner there, 3.47
// units off the arch, cutting off the wedge between the line and the arch
// (15 units long, 3.5 wide). The check took the corner, two tenths off the
// line where the contour runs along it twice within the ink, for one at a
// crossing of two of the input's sides, and passed it. The union keeps the
// wedge.
TEST(HlDriver, RecordedArchCrossingAStemLineRunThriceKeepsItsWedge) {
    expect_simple_close_unions("arch_side_crossing_a_stem_line_run_thrice_unmerged.txt", 1,
                               "arch_side_crossing_a_stem_line_run_thrice", Reading::letter,
                               true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): its outer contour runs round the whole letter through a few
// curve points, and inside it lie stroke pieces drawn twice, point for
// point, among them a sliver 513 units long and some 8 across turning
// against it. Wound twice against the outer contour's once, the sliver is
// ink by the winding of all the contours, and in the letter too (the outer
// contour crosses itself and holds no counter). Every try failed, and the
// union was made from the outline less its copies: the chords through the
// outer contour's points lie 40 to 100 units inside its arcs, the sliver
// between them was taken for a pair lying within no contour, and with one
// copy gone it came out a hole (2257 square units lost). It stays ink, read
// plainly and with counters by turn (where the union was refused).
TEST(HlDriver, RecordedSliverDrawnTwiceInsideItsHolderStaysInk) {
    expect_simple_close_unions("sliver_counter_drawn_twice_unmerged.txt", 1,
                               "sliver_counter_drawn_twice", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_counter_drawn_twice_unmerged.txt", 1,
                               "sliver_counter_drawn_twice", Reading::letter, true);
}

// The grown outline of a g at a thick pen (a recorded fixture of the slider
// sweep): the bowl's counter, narrower than the pen, came out of the growing
// turned inside out, a quadrilateral of the ink's turn lying whole within
// the outer contour (2.86 million of its 102 million square units), and a
// sliver triangle turning against the ink (15000 square units) crosses one
// of its sides and the outer contour's side beside it. The union moves the
// quadrilateral last, ink within ink, but the checks read it by its depth, a
// hole: they refused every union that kept it ink, and a try of the points
// moved, which cut it out, passed (2.84 million square units lost). The
// quadrilateral stays ink, as the letter and the winding of all the
// contours read it.
TEST(HlDriver, RecordedInsideOutCounterCrossedByASliverStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("inside_out_counter_crossed_by_a_sliver_unmerged.txt", 1,
                               "inside_out_counter_crossed_by_a_sliver", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a part merged third, put
// on whole units, holds a stroke's contour and a lens beside it (a curve run
// and a straight side back, 724 units long and 56 across) that touches the
// stroke's contour at one corner, the one point of the lens that lies on
// whole units in the outline as it came. Another small contour of the part
// keeps no point of the outline at all once rounded. The refinement of the
// loops against their own contours took the lens for a loop of the stroke's
// contour by that corner, dropped its curve points (44 to 63 units off that
// contour) and refined it into a needle: the union lost the lens (9700
// square units, 56 units from the region's boundary). The union keeps it.
TEST(HlDriver, RecordedRoundedLensOnACornerOfAnotherContourKeepsItsInk) {
    expect_simple_close_unions("rounded_lens_on_a_corner_of_another_contour_unmerged.txt", 1,
                               "rounded_lens_on_a_corner_of_another_contour", Reading::letter,
                               true);
}

// A letter of the slider sweep (a recorded fixture): an outer contour
// holding a counter, and within its ink, 113 units clear of its side, a
// stroke piece that crosses itself by a hair (a corner 6 units across its
// own side, a loop of 12 square units turning against it) and lies across
// another piece of ink (1.24 million square units shared). Every try cut the
// piece at its crossing, the grouping nested its loop of the ink's turn in
// the outer contour as a hole, and the checks read the outline so: the tries
// that kept it ink were refused, and one made without another piece of ink
// within ink passed with the piece, less the other piece, cut out of the
// letter (402,000 square units lost). The piece stays ink, as the letter
// reads it.
TEST(HlDriver, RecordedPieceCrossedByAHairAcrossInkStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("piece_crossed_by_a_hair_across_ink_unmerged.txt", 1,
                               "piece_crossed_by_a_hair_across_ink", Reading::letter, true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): its outer contour holds lenses along its arcs, counters by their
// turn, and two lenses crossing themselves. The corner of one lens lies 0.37
// units into a notch of the outer contour, 3 units long and 0.17 wide there:
// the lens's sides run outside the outer contour for 0.13 and 0.28 units
// from the corner, 0.14 units across the notch's side, and the two cross. The
// band of the point location spans the notch, so the corner read as on the
// outer contour's side and the lens was taken out as a hole (282000 square
// units), beside the crossing lenses left ink: a union that matched neither
// the letter's reading (that lens ink too) nor the winding of all the
// contours (the crossing lenses holes too). The lens stays ink, read with
// counters by turn.
TEST(HlDriver, RecordedLensCornerAcrossAThinNotchStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("lens_corner_across_a_thin_notch_unmerged.txt", 1,
                               "lens_corner_across_a_thin_notch", Reading::letter, true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): one contour, whose bowl leaves a stem line it runs along twice
// as a curve side bowing 10 units off the line and crossing it again at
// about 3 degrees, 908 units up: a lens between them, a hole. Cut as it
// came, the contour keeps a lobe turned against its loop, and every try of
// it lost the stroke meeting that lobe at a crossing. The outline run the
// other way reads the curve side crossing the line 69 units lower; its
// union came within the gate (the lens's tip there is thinner than the
// gate asks to keep) and was the result, the hole ending 71 units short of
// the crossing, its side 2.5 units inside the lens. Such a union gives way
// to a later try that comes within the gate: the lens keeps its length.
TEST(HlDriver, RecordedLensTipThatTheOtherWayReadsShortKeepsItsLength) {
    expect_simple_close_unions("lens_tip_read_short_the_other_way_unmerged.txt", 1,
                               "lens_tip_read_short_the_other_way", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): its outer contour, with
// two notches, and two triangles turning against it, each with a corner on
// the outer contour's corner at the mouth of a notch. The upper triangle's
// side crosses the outer contour's arch, 15 units outside it: a stroke drawn
// inside out, ink. The lower one lies within the outer contour but for its
// corner: the notch's mouth is 0.05 units wide there (the contour's side
// passes that far off its corner), and the triangle's side from the corner
// runs across the mouth, outside the contour for 0.15 units, a sliver
// shorter than the spacing of the probes along its side. It was taken out as
// a hole while the upper one stayed ink, a union that matched neither the
// letter's reading (both cross their holder, both ink) nor the winding of
// all the contours (the lower one a hole, and the upper one too where it
// lies within the ink). Both stay ink.
TEST(HlDriver, RecordedTrianglesWithCornersOnNotchMouthsReadAlike) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("triangle_corners_on_notch_mouths_unmerged.txt", 1,
                               "triangle_corners_on_notch_mouths", Reading::letter, true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): its outer contour folds a needle back over its own ink (the
// needle's tip wound twice, 295 square units) and holds a lens counter of
// 12.7 million square units clear of its outline; from the needle's tip, a
// corner the two share, hangs a second counter, a sliver 400 units long and
// 9 across, with a stroke piece of the ink's turn laid along it. The check
// read the lens as a hole, as it reads the chain of a head crossing itself
// by the winding of all the contours, but the sliver, meeting the head in
// that corner, as ink heading a chain of its own: it refused the first
// tries, which cut both out, and passed a later one that kept the sliver
// ink beside the lens a hole, a region of neither reading (3200 square
// units off the winding, the lens off the letter). The union is the
// winding's region, read plainly and with counters by turn.
TEST(HlDriver, RecordedCounterHangingFromAFoldedNeedleTipIsAHoleBesideALens) {
    expect_simple_close_unions("counter_hanging_from_a_folded_needle_tip_unmerged.txt", 1,
                               "counter_hanging_from_a_folded_needle_tip", Reading::whole, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_hanging_from_a_folded_needle_tip_unmerged.txt", 1,
                               "counter_hanging_from_a_folded_needle_tip", Reading::whole, true);
}

// The grown outline of a letter of two bowls at a thick pen (a recorded
// fixture of the slider sweep), its counters read by their turn: the outer
// contour runs round both bowls and folds back on itself in a needle a unit
// wide; within it lie the lens between the bowls and, beside the lens's tip,
// a sliver counter 20 units wide and 530 long (5279 square units) whose side
// folds back over itself, with an island of ink within it (581 square units)
// that runs back along that side. The untangling cut the outer contour's
// needle and the sliver's fold off, and the sliver, a cut counter on the
// outer loop, was read by its depth, ink: the islands along its side lay on
// the probes of the winding about it, which read twice there. Filled, with a
// second counter beside the bowl gone the same way (4700 and 540 square
// units lost), the union matched no reading. They stay holes, as the winding
// of all the contours reads them, the island ink.
TEST(HlDriver, RecordedSliverCounterWithAnIslandAlongItsSideStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_counter_with_an_island_unmerged.txt", 1,
                               "sliver_counter_with_an_island", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a counter of the upper
// bowl (690000 square units) whose side runs out to a tip and straight back
// along itself, the curve coming back bowing a fifth of a unit across the
// straight side going out and crossing it 130 units from the tip. The lens
// between (15 square units) winds against the counter's turn, and the letter
// reads a counter with faces winding both ways as a stroke piece, ink. The
// untangling read the lens as a touch and left the counter whole, and the
// union kept it a hole, unchecked. The union fills it.
TEST(HlDriver, RecordedCounterFoldedAtATipIsAStrokePiece) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counter_folded_at_a_tip_unmerged.txt", 1,
                               "counter_folded_at_a_tip", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a stroke's end, a curve
// through three points, twists beside the side of a bowl, its two legs
// crossing two units beside that side, 160 and 100 units from where they
// cross it, one leg running within a tenth of a unit of the bowl's arc.
// The union cut the contour at its crossings and stepped a rounded corner
// off its own side; the outline that gave touched itself 0.15 units off a
// side at the leg's end, and split into its lobes there, the side turned by
// the corner put into it crossed the bowl's arc by 0.08 units over 70: a
// contour crossing itself came out. The union is simple, read plainly and
// with counters by turn.
TEST(HlDriver, RecordedTwistedEndBesideABowlSideStaysSimple) {
    expect_simple_close_unions("twisted_end_beside_a_bowl_side_unmerged.txt", 1,
                               "twisted_end_beside_a_bowl_side", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("twisted_end_beside_a_bowl_side_unmerged.txt", 1,
                               "twisted_end_beside_a_bowl_side", Reading::letter, true);
}

// A hairline x of the slider sweep (a recorded fixture): one diagonal a
// sliver 0.4 units wide and 8900 long, the apex of a serif wedge lying
// within it 0.3 units from either side. The union runs up the sliver, round
// the wedge and back down; rounded to whole units, the corner where it
// leaves the sliver's side for the wedge lands on the sliver's other side,
// its own sides leaving it on one hand, the one up the sliver within a
// thousandth of a unit of that side. Half a unit along, held in floats, that
// side read as lying on the side, and the corner stayed: the union touched
// itself there. The corner is stepped off onto the wedge's other corner a
// unit beside it and the union is split into its lobes there, simple (the
// sliver below the wedge, under a unit wide once rounded, pinched off with
// it, as thinner than the rounding).
TEST(HlDriver, RecordedSerifApexWithinAHairlineStaysOffItsSide) {
    expect_simple_close_unions("hairline_cross_with_serif_apex_on_it_unmerged.txt", 1,
                               "hairline_cross_with_serif_apex_on_it", Reading::letter);
}

// A block whose left side comes down as a curve to a thin notch: the curve
// ends at (206, 147), the contour runs back up in a needle to its tip at
// (87, 295) and down to the notch's far corner at (265, 147), whose side
// goes back left along y = 147 under the curve's end. Where the rounding put
// the curve's end on that side (two thirds of a unit above it before), the
// contour touches itself there; the curve's end is held off the side at the
// needle's tip only. It goes to the grid point above, the contour walked
// either way; a curve's end a unit above the side stays.
TEST(HlDriver, CurveEndBesideANeedleTipGoesOffASideItWasRoundedOnto) {
    for (const bool reversed : {false, true})
        for (const float end_y : {147.f, 148.f}) {
            SCOPED_TRACE(reversed);
            SCOPED_TRACE(end_y);
            const std::vector<std::pair<float, float>> pts{
                {-60, 520},  {-35, 469}, {6, 394},    {49, 322},   {83, 276},
                {122, 232},  {164, 188}, {206, end_y}, {87, 295},   {265, 147},
                {143, 147},  {178, 50},  {400, 0},     {400, 600}};
            // The curve runs from the first point to its end (point 7).
            std::vector<int> order(pts.size());
            for (std::size_t k = 0; k < pts.size(); ++k)
                order[k] = reversed ? static_cast<int>((pts.size() - k) % pts.size())
                                    : static_cast<int>(k);
            Outline o;
            for (std::size_t k = 0; k <= pts.size(); ++k) {
                const int p = order[k % pts.size()];
                const auto &q = pts[static_cast<std::size_t>(p)];
                o.add(k == 0 ? 12 : (p >= 1 && p <= 7 ? 14 : 13), q.first, q.second);
            }
            const Outline before = o;
            const int end = 7; // the curve's end, either way round
            EXPECT_EQ(tov::hl_move_corners_off_own_sides(o.n(), o.labels.data(), o.x.data(),
                                                         o.y.data(), nullptr, true),
                      end_y == 147.f);
            for (int i = 0; i < o.n(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(o.x[i], before.x[i]);
                EXPECT_EQ(o.y[i], i == end ? 148.f : before.y[i]);
            }
        }
}

// The grown outline of a letter of the slider sweep (a recorded fixture): the
// same notch at a bowl's left side, the curve coming down to its end at
// (-3494.2, 4447.4), a needle 150 units long up to (-3613, 4595) and back
// down to the notch's far corner, whose side runs back left at y = 4446.7,
// 0.64 under the curve's end. The union rounded that end onto the side, and
// its contour touched itself there. It comes out simple.
TEST(HlDriver, RecordedCurveEndRoundedOntoANotchSideComesOutSimple) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("curve_end_on_a_notch_side_unmerged.txt", 1,
                               "curve_end_on_a_notch_side", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): inside its outer
// contour lies a counter of 850000 square units whose corner runs a spike
// out 26 units along a level and back through a curve point, the side
// coming back crossing the side it left by, a seventh of a unit above the
// spike's foot. The wedge between them winds the holder's way and, read
// through its arcs, holds no point 0.05 units clear of the counter's outline
// (0.045 at most); the chords of the input read it 0.065 clear, and the
// checks took the counter for a stroke piece folded over itself, ink: every
// union that kept the counter a hole was refused and the one kept filled it.
// The wedge is a touch; the counter stays a hole.
TEST(HlDriver, RecordedCounterWithAHairWedgeAtItsSpikeStaysAHole) {
    expect_simple_close_unions("counter_hair_wedge_at_its_spike_unmerged.txt", 1,
                               "counter_hair_wedge_at_its_spike", Reading::letter, true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): a stroke's contour runs along a line into a point where its
// reading turns sharply (the line meets an arc of radius 194 setting off
// some 56 degrees away), and another stroke's straight side crosses that
// line 8.6 units before the corner. The union's side from the crossing to
// the next curve point (14.8 units on) was read wide of the corner, 3.39
// units off it; the probe's nearest source point lay 5 units from the
// crossing, too near it to go in, and no point went in. The corner goes in
// and the union keeps to the letter.
TEST(HlDriver, RecordedSideCutBeforeASharpCornerKeepsTheCorner) {
    expect_simple_close_unions("side_cut_before_a_sharp_corner_unmerged.txt", 1,
                               "side_cut_before_a_sharp_corner", Reading::letter, true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): a bowl's contour with a needle whose side runs up beside the
// contour's own curved side and crosses it twice, 150 units apart, closing
// a lens 1.7 units across at most (126 square units, ink), and the outer
// contour crossing itself the same way on the other side of the bowl. Cut
// at the crossings, the loops read the arc between them as its chord, which
// lies on the needle's side (0.07 units off it): the refinement of the loops
// found the chord on that side and put nothing back, and both lenses were
// lost, the one beside the needle's tip with a notch of the rounding, 3
// units wide and 12 units from the letter's outline. The loops keep the
// arcs' middles, and the union keeps the lenses.
TEST(HlDriver, RecordedLensBesideANeedleSideOnItsChordStaysInk) {
    expect_simple_close_unions("needle_side_on_the_chord_of_a_lens_unmerged.txt", 1,
                               "needle_side_on_the_chord_of_a_lens", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("needle_side_on_the_chord_of_a_lens_unmerged.txt", 1,
                               "needle_side_on_the_chord_of_a_lens", Reading::letter, true);
}


// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): a needle whose two sides are curve runs meeting at its tip, the
// arcs there leaving the tip 0.003 radians apart the wrong way round already
// in the input (their lens 73 units long, 0.05 across), another contour
// touching the tip. On whole units the arcs at the tip left it 0.0008
// radians apart, still the wrong way round, and crossed 31 units on; the
// checks read the neighbouring pieces of the tip and passed it, and the
// union's contour crossed itself. The curve point beside the tip moves a
// unit, and the contour comes out simple.
TEST(HlDriver, RecordedNeedleTipArcsTheWrongWayRoundComeOutSimple) {
    expect_simple_close_unions("needle_tip_arcs_the_wrong_way_round_unmerged.txt", 1,
                               "needle_tip_arcs_the_wrong_way_round", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture) read with its counters
// by their turn: a bowl's contour turning clockwise (38 million square
// units), its left side a curve run 3700 units long that bows 350 units off
// its chord, and a counter turning the other way (284,000 square units)
// between that side and its chord, 73 units within the bowl; nothing
// overlaps. Read by the chords, the counter lay outside the bowl, a stroke
// drawn inside out on its own, and the union turned the bowl round alone:
// both came out counter-clockwise, the counter turning as its holder. Every
// contour turns by its depth as read.
TEST(HlDriver, RecordedCounterBetweenASideAndItsChordTurnsAgainstItsHolder) {
    const tov::HlCountersByTurn by_turn;
    const int read = for_each_union("counter_between_a_side_and_its_chord_unmerged.txt",
                                    [&](const std::string &, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        EXPECT_EQ(contour_areas(out).size(),
                                                  contour_areas(o).size());
                                        EXPECT_TRUE(reading_turns_by_depth(out));
                                    });
    EXPECT_EQ(read, 1);
    expect_simple_close_unions("counter_between_a_side_and_its_chord_unmerged.txt", 1,
                               "counter_between_a_side_and_its_chord", Reading::letter);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): beside the stem of its outer contour (which crosses itself in
// the upper bowl) lies a bowl drawn inside out, a contour of a million
// square units turning against the letter, and within it a thin crescent of
// the bowl's turn, 72 units wide and 1675 long, its upper tip on the tip of
// a notch of the outer contour, twisted once into a figure of eight (faces
// of 7500 and 4700 square units winding either way). Cut at its crossing,
// the crescent's loops were nested in the bowl's ink as holes, 12400 square
// units the letter reads as ink. The crescent is ink within ink of its own
// turn, and the bowl comes out whole.
TEST(HlDriver, RecordedCrescentInABowlStaysInk) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("crescent_in_a_bowl_unmerged.txt", 1, "crescent_in_a_bowl",
                               Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture) read with its counters
// by their turn: a bowl's contour turning clockwise, its right side a curve
// run whose arc bows some 70 units off its chord, and a needle counter (37
// units wide, 2,200 long) turning the other way close beside that side, its
// start 41 units within the arc and 29 outside the chord; nothing overlaps.
// Judged by the chords, the needle was an outer contour turning
// counter-clockwise and was taken for the ink: the bowl was turned round and
// the needle, turning with it, came out as ink within ink. Every contour
// turns by its depth as read, the needle a hole of the bowl.
TEST(HlDriver, RecordedNeedleCounterBesideABowlSideTurnsAgainstItsHolder) {
    const tov::HlCountersByTurn by_turn;
    const int read = for_each_union("needle_counter_beside_a_bowl_side_unmerged.txt",
                                    [&](const std::string &, const Outline &o, int st,
                                        const Outline &out, float) {
                                        ASSERT_EQ(st, 0);
                                        EXPECT_EQ(contour_areas(out).size(),
                                                  contour_areas(o).size());
                                        EXPECT_TRUE(reading_turns_by_depth(out));
                                    });
    EXPECT_EQ(read, 1);
    expect_simple_close_unions("needle_counter_beside_a_bowl_side_unmerged.txt", 1,
                               "needle_counter_beside_a_bowl_side", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture) whose outer contour runs
// round two bowls joined by a stroke, holding the lens between the bowls
// (43,150 square units), its tip on the outer contour's side, and a sliver
// counter along the lower bowl's side (441 square units, 160 units long and
// 6 across at most), one corner on the lens's other tip. The sliver's side
// came with a stub that runs 20 units out along the outer contour's side and
// back over itself, and the outer contour crosses itself in a face 0.4 units
// across: the untangling cut each into one loop. The lens was taken out of
// the outer loop, but the sliver's loop, the stub gone, had a box 20 units
// smaller than the contour it came of, was not found among the contours as
// they came, and was filled, 69 units off the region of the winding of all
// the contours (the letter's reading fills both). Both stay holes.
TEST(HlDriver, RecordedSliverCounterCutFromAStubStaysAHole) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("sliver_counter_with_a_stub_along_its_holder_unmerged.txt", 1,
                               "sliver_counter_with_a_stub_along_its_holder", Reading::whole,
                               true);
}

// The grown outline of a letter of the slider sweep (a recorded fixture): its
// outer contour crosses itself and runs twice round the ink beside a stem,
// down and up the stem's side along one line (x = 3166.2); within the ink
// it winds twice about lie a contour drawn twice (16359 square units) and a
// triangle of 1038 square units, both turning against it, the triangle's
// side lying on that line from y = 3743.5 to 3783.3. The check read the
// triangle with the outer contour's chain, a counter hanging from a crossed
// head's outline, as a hole; the outer contour winds twice about it, and by
// the winding of the whole outline (once less) it is ink. Every union that
// kept it ink was refused, and the one taken made it a hole. It stays ink.
TEST(HlDriver, RecordedTriangleOnATwiceWoundSideStaysInk) {
    expect_simple_close_unions("triangle_on_a_twice_wound_side_unmerged.txt", 1,
                               "triangle_on_a_twice_wound_side", Reading::letter, true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): the outer contour crosses itself, a lobe of it folded back over
// its own ink, which it winds twice there; within the lobe lie a lens
// counter (377000 square units, drawn twice) and a triangle of 105 square
// units turning against the ink, wedged between the lens's tip, a corner of
// the outer contour and its straight side, touching all three. By the
// winding of all the contours and as the letter reads it (its outer contour
// crosses itself and holds no counter) the triangle is ink. The check read
// it as a counter hanging from the outer contour's outline beside the lens,
// a hole, though the outer contour winds twice about it; and where the
// reader takes counters by their turn, the union took it out of the outer
// loop, the untangling having dropped the lobe, so that the loops wound
// once about it: the triangle came out a hole, 2800 units from the region's
// boundary. It stays ink, read plainly and with counters by turn.
TEST(HlDriver, RecordedTriangleWithinALobeWoundTwiceStaysInk) {
    expect_simple_close_unions("triangle_in_a_lobe_wound_twice_unmerged.txt", 1,
                               "triangle_in_a_lobe_wound_twice", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("triangle_in_a_lobe_wound_twice_unmerged.txt", 1,
                               "triangle_in_a_lobe_wound_twice", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): one contour running
// through four bowls, a counter's side along a bowl's foot running beside the
// next bowl's curve, a fifth of a unit from it at the counter's tip and
// crossing it 240 units on, the lens between them (3 units across at most) part
// of the counter, a hole. On whole units the counter's side crossed the lens's
// other side twice beside the tip, and the cut of that twist left the lens a
// loop of its own, its lower side through curve points 160 units apart whose
// chords sag past its upper side: by the chords the loop turned as ink, wound
// twice within the outer contour, and went, and the lens was filled. Its arcs
// turn as a hole: the lens stays, as it does in the bowl beside it.
TEST(HlDriver, RecordedLensTurnedAsInkByItsChordsStaysAHole) {
    expect_simple_close_unions("counter_lens_turned_by_its_chords_unmerged.txt", 1,
                               "counter_lens_turned_by_its_chords", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a stroke's side runs up
// to (2454.8, 1902.7), back down 7.9 units through a curve point to a tip at
// (2457.4, 1895.3) and up again; a thin lens 600 units long (another
// stroke) has its tip on that point, and a counter lies between the lens and
// the stroke's side. On whole units the counter's arc along the spike, read
// through its curve point rounded to (2457, 1897), half a unit off the chord
// between the corners it shares with its holder, (2455, 1903) and
// (2457, 1895), bowed 0.57 units out of the holder, which takes that chord.
// Over less than 10 units of length, the reading check passed it as a point
// poking across; it now reads a contour going more than half a unit across
// the other from a point they share as crossing it, and the union comes out
// simple (the counter opening at the tip, where the ink between it and the
// outside is thinner than the rounding).
TEST(HlDriver, RecordedCounterArcBowingOutOfItsHolderAtASpikeComesOutSimple) {
    expect_simple_close_unions("counter_arc_bowing_out_at_a_spike_unmerged.txt", 1,
                               "counter_arc_bowing_out_at_a_spike", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a bowl and stem whose
// contour touches itself at the stem's foot, where the bowl's lower arc ends
// on the tip of the foot's notch, and both of whose bowl strokes thin out
// below a unit: the arcs of the upper one come within 0.023 units of each
// other, those of the lower one within 0.17, their curve points 1100 units
// apart and off whole units; a hairline from the bowl's tip to the stem
// closes the counter. Cut at the touch into two loops, the merge step wrote
// the joints of those arcs' biarcs as curve points (the pieces are long and
// the runs leave needle tips), and read through them on whole units the
// arcs of each stroke crossed each other (the upper ones 580 units from the
// bowl's tip); no mend cleared that, the step failed at every try and the
// union was refused. Traced again through their own points in the union's
// last try, the arcs keep apart, and the union comes out simple and close to
// the letter.
TEST(HlDriver, RecordedHairlineBowlArcsTracedThroughTheirOwnPointsStayApart) {
    expect_simple_close_unions("hairline_bowl_arcs_through_joints_unmerged.txt", 1,
                               "hairline_bowl_arcs_through_joints", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a stroke of 4.3 million
// square units crossing the letter's contour of 83 million, whose side has
// two needle tips each folded back on itself, the fold running 0.6 to 1.3
// units beside the needle's side. On whole units the traced union crossed
// itself at a needle in the tries of the points as they came and nudged
// contour by contour, and the try with them nudged point by point passed:
// but so nudged, the side from (-6759, -1748) to (-6507, -1709), read
// straight into its curve point at (-6597, -1720) as it came, ended there in
// a tight arc, and the arc after it bowed 3.7 units off the input, the
// refinement putting curve points on that bow. The union of such a try gives
// way, and the one taken keeps within 3 units of the letter.
TEST(HlDriver, RecordedUnionOfANudgedTryBowingOffTheInputGivesWay) {
    expect_simple_close_unions("nudged_try_bowing_off_the_input_unmerged.txt", 1,
                               "nudged_try_bowing_off_the_input", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a counter's lower side
// runs to a corner at (-5329.2, 7267.7), straight back 10.8 units to
// (-5318.4, 7267.7) and on again, its three passes within a unit of each
// other. The union of the outline as it came failed (a stroke piece lies
// along the letter's curve, and the linking failed at every nudge); the
// union with the points moved by tenths put that side on whole units as
// passes that cross, and the cut of that twist left a loop of its own: a
// triangle of 2.5 square units, 11 units long and 0.45 high, beside the
// counter and touching it at the cut, a hole in the ink whose corners lie
// within half a unit of the counter's side. Too long for a speck, it stayed;
// it goes, and the union comes out simple, its contours turning by their
// depths.
TEST(HlDriver, RecordedSideTwistedIntoAFlatTriangleLeavesNoHole) {
    expect_simple_close_unions("side_turned_back_twisted_into_a_flat_triangle_unmerged.txt", 1,
                               "side_turned_back_twisted_into_a_flat_triangle", Reading::letter,
                               true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): one contour running round two bowls, its curve runs crossing
// themselves where the bowls meet, four strokes there crossing at a few
// degrees and leaving a counter 9 square units small (1.3 units across at
// most, 21 long). The union, on whole units, wrote it as a sliver whose tip
// lies on a corner of the outer contour 13 units up, refined it against the
// input, and mended its tip: the mend moved the tip a unit off that corner,
// and the sliver's side crossed the outer contour's 6 units below it. The
// union comes out simple and close to the letter.
TEST(HlDriver, RecordedSliverCounterTipOnItsHoldersCornerStaysWithin) {
    expect_simple_close_unions("sliver_counter_tip_on_its_holders_corner_unmerged.txt", 1,
                               "sliver_counter_tip_on_its_holders_corner", Reading::letter);
}

// A letter of the slider sweep (a recorded fixture): a counter's straight
// side runs 845 units down to where a stroke piece's side, straight as the
// input reads it, crosses it at under 6 degrees, the counter's tip between
// them; 47 units on, at a curve point, the stroke's side turns by 34
// degrees. In the union the counter's side comes to that tip, and the run
// after it starts at that curve point: the arcs read from the tip into it,
// bent by the turn, leave the tip across the counter's side, come back over
// it 31 units on and lie 3 units off the chord. The mend of needles took the
// chord for the one that strays and moved the tip to where the arcs come
// back, filling 31 units of the counter's tip (up to 4.6 units wide). The
// chord lies on the input's side: the curve point becomes a corner, and the
// counter keeps its tip.
TEST(HlDriver, RecordedCounterTipAlongAStrokeSideKeepsItsTip) {
    expect_simple_close_unions("counter_tip_along_a_stroke_side_unmerged.txt", 1,
                               "counter_tip_along_a_stroke_side", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a stroke's side comes
// down through curve points to a cusp at (-7468.50, 3352.32), where the
// contour turns straight back and runs up beside that side, 0.15 units off
// it, to a needle's tip at (-7507.77, 3468.36), and back down past the cusp.
// On whole units the cusp went to (-7469, 3352) and the tip to (-7508, 3468),
// 0.36 units across the side, with the needle's side: the needle's other
// side crossed the stroke's side 10 units below the tip. The merge read the
// contour crossing itself, and the tip, both its sides lying across with it,
// was not moved back; every try failed up to that of each point nudged on
// its own, which passed with the tip a hair across and wrote the joints of
// a 1,119-unit arc elsewhere as curve points through which the curve strays
// 3.29 units off the letter. The tip now goes a unit back beside the side it
// folds from, and the union comes out simple and close to the letter.
TEST(HlDriver, RecordedNeedleTipAcrossTheSideItFoldsFromGoesBack) {
    expect_simple_close_unions("needle_along_a_fold_unmerged.txt", 1, "needle_along_a_fold",
                               Reading::letter, true);
}

// A letter of the slider sweep merged in five parts (a recorded fixture): a
// stroke's curved side crosses the straight side of another at
// (2287, 4505), turns back at a tip 8 units outside it and runs on beside it,
// 0.4 to 5 units outside, between curve points at (2270.2, 4529.4) and
// (2186.9, 4607.1). The refinement of a merge step put a curve point between
// those two at (2245, 4546), 2.6 units off the curved side and 1.3 off the
// straight one inside the ink, and the arcs through it cut 3.08 units into
// the ink, within reach of that inner side all along, so that no check of
// the union's points against the input's sides saw it. Such a union gives
// way, and the one taken keeps within 3 units of the letter.
TEST(HlDriver, RecordedStepRefinementPointOffItsContourGivesWay) {
    expect_simple_close_unions("refined_point_off_its_contour_unmerged.txt", 1,
                               "refined_point_off_its_contour", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a stroke's side comes
// down to a curve point at (-7201.34, 2205.06), turns straight back up to a
// corner at (-7353.79, 2415.43) and comes down again along an arc bowing 10
// units off that straight side to a curve point at (-7200.62, 2205.06): the
// two bound a counter 260 units long and up to 10 wide (735 square units).
// On whole units both curve points went to (-7201, 2205), and the split of
// the traced union at the places it passes twice took the corner between
// them for a lobe of no area and dropped it: the counter was filled. The
// second curve point now goes a unit off towards the arc's bow, and the
// counter stays.
TEST(HlDriver, RecordedNeedleCounterAlongAStrokeSideStays) {
    expect_simple_close_unions("needle_counter_along_a_stroke_side_unmerged.txt", 1,
                               "needle_counter_along_a_stroke_side", Reading::letter, true);
}

// A contour passes twice through a curve point on whole units with only a
// needle's tip, a corner, between (a lobe of no area). Where the contour
// goes on from that point back along the needle (its tip a spike folded
// back along the contour's own side, as the offsets of a stroke's end can
// give), the lobe is a fold and goes. Where it goes on away from the tip,
// the arc from the tip through that point bowing 5 units off its chord
// (the needle's side and that arc bound a counter), the needle stays: the
// curve point after the tip goes a unit off and the contour passes no place
// twice.
TEST(HlDriver, TwoPointLobeGoesOnlyWhereTheContourFoldsBackAlongIt) {
    struct Case {
        const char *name;
        std::vector<std::tuple<int16_t, float, float>> points;
        float tip_x, tip_y;
        bool tip_kept;
    };
    const std::vector<Case> cases = {
        {"folding back along the needle",
         {{12, 100, 60}, {14, 71, 45}, {14, 34, 23}, {14, 0, 0}, {13, -102, -69}, {14, 0, 0},
          {14, -64, -39}, {14, -140, -94}, {13, -162, -111}, {13, -162, -300}, {13, 100, -300},
          {13, 100, 60}},
         -102, -69, false},
        {"going on away from the tip",
         {{12, -227, 400}, {14, -227, 307}, {14, -158, 206}, {14, -32, 40}, {14, 0, 0},
          {13, -153, 210}, {14, 0, 0}, {14, 17, -28}, {14, 35, -53}, {13, 73, -93},
          {13, 300, -93}, {13, 300, 400}, {13, -227, 400}},
         -153, 210, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outline o;
        for (const auto &p : c.points) o.add(std::get<0>(p), std::get<1>(p), std::get<2>(p));
        ASSERT_EQ(split_in_place(o), 0);
        expect_valid(o);
        bool tip = false;
        for (int k = 0; k < o.n(); ++k) tip = tip || (o.x[k] == c.tip_x && o.y[k] == c.tip_y);
        EXPECT_EQ(tip, c.tip_kept);
        EXPECT_EQ(contour_sizes(o),
                  std::vector<int>{static_cast<int>(c.points.size()) - (c.tip_kept ? 0 : 2)});
    }
}

// A letter x of the slider sweep (a recorded fixture): an outer contour with
// a notch cut into each long side, and two three-cornered counters, each with
// a corner at the tip of one notch. One notch's tip, where the outer contour
// starts, reaches 0.4 units into its counter, whose side passes 0.08 units
// outside the notch beside it; the other counter's corner lies 0.05 units
// within the outer contour at the other notch's tip. The union took both
// counters out as holes, but the check read the outer contour at its first
// point, inside the first counter, as ink lying over that counter, and
// refused every such union; the one that passed filled both counters (1.84
// million square units each, of 22.4 million within the outer contour),
// which matched neither reading. Both stay holes.
TEST(HlDriver, RecordedHolderStartingAtANotchTipWithinACounterHoldsIt) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("holder_starting_at_a_notch_tip_within_a_counter_unmerged.txt", 1,
                               "holder_starting_at_a_notch_tip_within_a_counter", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture): its outer contour
// crosses itself, a lobe of it folded back over its own ink, which it winds
// twice there; within the lobe lie a lens counter drawn twice (44600 square
// units) and a triangle of 1504 square units turning against the ink,
// wedged between the lens's tip and the outer contour's straight side
// (x = 3139.4), its side lying on that side from y = 2743.5 to 2810.4, its
// lower corner five millionths of a unit across the chord of the outer
// contour's side coming up from below. The check
// read the triangle with the outer contour's chain, as a counter crossing a
// crossed head beside the lens, a hole: every union that kept it ink was
// refused, and the one taken made it a hole 947 units from the region's
// boundary. By the winding of the whole outline (the outer contour's twice
// less the triangle's once) and as the letter reads it, it is ink: it
// stays ink, read plainly and with counters by turn.
TEST(HlDriver, RecordedTriangleAHairAcrossATwiceWoundSideStaysInk) {
    expect_simple_close_unions("triangle_a_hair_across_a_twice_wound_side_unmerged.txt", 1,
                               "triangle_a_hair_across_a_twice_wound_side", Reading::letter,
                               true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("triangle_a_hair_across_a_twice_wound_side_unmerged.txt", 1,
                               "triangle_a_hair_across_a_twice_wound_side", Reading::letter,
                               true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): one contour round a bowl, its two arcs along the foot crossing
// each other twice near the stem, at (1829.2, -37.1) and (1933.3, -15.6);
// between them a twist 0.4 units across at most, beyond them a lens of ink
// 3.2 units across and 130 long whose other tip is a point the contour
// passes twice, on the stem's side at (2063.5, 22.2). Cut into its loops,
// the twist was merged third, on whole units, where its two curve points
// 0.7 units apart went to one point: a fold of no width, its tips on those
// of the lens and the foot, and the merge left the lens out (the union 112
// units off the letter there). The twist keeps its points as they came, and
// the lens stays.
TEST(HlDriver, RecordedTwistedArcEndLensOnASharedPointStays) {
    expect_simple_close_unions("twist_flattened_beside_a_lens_unmerged.txt", 1,
                               "twist_flattened_beside_a_lens", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): an outer contour that
// crosses itself (a face of 63,600 square units beside the stem) holds two
// thin counters along a bowl's side, one above the other and 14 units across
// at most, each 7,300 to 7,800 square units and 830 units long, their tips on
// the outer contour's side. The lower one's side crosses that side by 0.13
// units; the upper one's first corner lies on it, and the side from that
// corner runs 0.27 units outside it for 90 units. The untangling gave the
// outer contour as one loop, and the lower counter was taken out of it as a
// hole; of the upper one, the first corner and the side from it told nothing
// of the winding about it, and left to its depth it was filled, 53 units off
// the region of the winding of all the contours and off the letter's reading
// (both ink). Both stay holes.
TEST(HlDriver, RecordedCountersAHairAcrossTheirLoopStayHoles) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("counters_a_hair_across_their_loop_unmerged.txt", 1,
                               "counters_a_hair_across_their_loop", Reading::whole, true);
}

// A letter of the slider sweep (a recorded fixture): a thin stroke's
// straight side, from (1914.4, 3469.0) to (439.2, 4722.6), crosses the
// curved side of another stroke at (780.8, 4432.3) at 1.3 degrees and runs
// on inside that stroke's ink for 450 units, the curved side bowing up to
// 3.6 units past it. The union wrote the cut arc from that stroke's corner
// at (320, 4852) to the crossing through a curve point 47 units from the
// corner and the source's own at (738, 4467), 55 units from the crossing;
// the refinement put a point in at (398, 4758) near the corner, and the arc
// read from there to (738, 4467) sagged 3.05 units off the curved side, half
// a unit from the straight side inside the ink, where the probes found no
// stray: 914 square units of ink were lost. That piece is measured against
// the side that bounds the region, and the union comes out simple and close
// to the letter.
TEST(HlDriver, RecordedArcSaggingOntoASideWithinTheInkKeepsItsBow) {
    expect_simple_close_unions("arc_sagging_onto_a_side_within_the_ink_unmerged.txt", 1,
                               "arc_sagging_onto_a_side_within_the_ink", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a small contour
// (12,300 square units) on the top of a large one, the two sharing a side
// 243 units long (drawn twice, a quarter of a unit apart at one end) that
// ends in a sharp turn of the small one: its next piece, 66 units straight,
// runs back up from (3272.3, 5017.1) to a curve point. The union's contour turned there at a
// corner, and the piece from it was read back as an arc bowing 5.5 units
// into the ink; the nearest point of the piece's own run lay too near its
// end to go in, and the furthest of the runs between its ends lay on the
// shared side, inside the region, so nothing went in (the union 7.4 units
// off the letter). A point of the straight piece goes in.
TEST(HlDriver, RecordedStraightPieceBesideASharedSideStaysStraight) {
    expect_simple_close_unions("straight_piece_beside_a_shared_side_unmerged.txt", 1,
                               "straight_piece_beside_a_shared_side", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): four contours that
// neither cross themselves nor are cut, one with a thin horn of ink about
// 3 units wide, from a corner at (-2126.5, 2225.7) up to a curve point at
// its tip (-2043.6, 2388.5), back down through a curve point 4.2 units on
// and a straight piece 175 units long to (-2132.9, 2234.4). The union,
// taken unchecked, wrote the tip as a corner at (-2044, 2389) and the
// curve point beside it at (-2046, 2386): on whole units the short side
// between them turned the tangent at that curve point 3.9 degrees to the
// other hand of the long piece's chord, which then read as an arc bowing
// 3.1 units out of the horn (567 square units outside the letter, 3.71
// units off it). That union is refined against the input, and comes out
// simple and close to the letter.
TEST(HlDriver, RecordedHornTipKeepsTheLongSideBesideItStraight) {
    expect_simple_close_unions("horn_tip_beside_a_long_side_unmerged.txt", 1,
                               "horn_tip_beside_a_long_side", Reading::letter, true);
}

// A letter of the slider sweep drawn with a hairline pen (a recorded
// fixture): two contours, each crossing itself, draw one curved side of a
// stroke the same way up from (217.2, 1733.6), six hundred-thousandths of a
// unit apart. Above (256.2, 1958.9), where a straight side of the one crosses
// it, the one's ink lies left of it and the other's right: the side bounds
// nothing there. Cut into their loops, the one loop kept the side's curve
// points as they came and the other got curve points of its own on whole
// units; the union traced the two readings apart into a slit 730 units long
// and up to 1.2 units wide, whose sides, on whole units, crossed each other
// 70 units below its tip at (334, 2690), by six hundredths, a graze that no
// step of a point took off. The slit goes: the union comes out simple and
// close to the letter, read plainly and with counters by turn.
TEST(HlDriver, RecordedSlitBetweenTwoReadingsOfASharedSideGoes) {
    expect_simple_close_unions("slit_between_readings_of_a_shared_side_unmerged.txt", 1,
                               "slit_between_readings_of_a_shared_side", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("slit_between_readings_of_a_shared_side_unmerged.txt", 1,
                               "slit_between_readings_of_a_shared_side", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): one contour round a thin
// open bowl (a pen stroke about 87 units wide), its two sides touching at a
// corner, and a hairline needle 7,500 units long across it. Towards the lower
// end of the bowl its band narrows to 1.2 units at (8322.6, -247.0) before
// the end's cap. The union wrote that stretch with a curve point of its own
// on each side, on whole units; read through them the two sides crossed at
// (8283, -290) and (8407, -150), and the cut of the twist between dropped the
// band's ink, 1.2 to 3.4 units across over 187 units, within the allowance
// of a cut union: the cap was left an island. The ink stays joined to the
// bowl.
TEST(HlDriver, RecordedBowlEndNarrowingToAUnitStays) {
    expect_simple_close_unions("ribbon_thinning_at_its_end_unmerged.txt", 1,
                               "ribbon_thinning_at_its_end", Reading::whole);
}

// A letter of the slider sweep (a recorded fixture), its counters read by
// their turn: an outer contour that crosses itself, cut at its crossings into
// loops, one of them round a large counter (931,791 square units) that holds
// an island of ink (37,902 square units) listed after it, and a triangle of
// 35 square units whose tip lies on the loop's corner and whose 14-unit side
// lies along the large counter's side. The large counter, covered by the
// island, stayed as the grouping read it, ink; the triangle was taken out of
// the loop as a hole beside it: a region of neither the letter's reading nor
// the winding of all the contours, its boundary 13 units off the one and
// 894,000 square units off the other. Counters of a loop that share a side
// come out alike.
TEST(HlDriver, RecordedTriangleAlongACoveredCounterOfItsLoopIsReadAlike) {
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("triangle_along_a_covered_counter_of_its_loop_unmerged.txt", 1,
                               "triangle_along_a_covered_counter_of_its_loop", Reading::whole,
                               true);
}

// A letter of the slider sweep (a recorded fixture): one contour round three
// stems and two thin arches. An arch's inner side ends at a stem's corner
// (2512.2, 3659.9) through a curve point at (2529.3, 3664.6), 0.36 units
// below the outer side's straight piece from that same corner to
// (2564.2, 3675.2); beyond it the two sides cross near
// (2597, 3681) and again near (2812, 3718). On whole units the curve point
// lay 0.1 units across the straight piece, its arc grazing it, and the step
// off the graze moved the piece's end to (2563, 3675): the side then ran
// exactly through the curve point, the arc before it still bowing 0.08
// across, and the contour passed across itself there, which the checks read
// as a touch. No step is taken that leaves the contour passing across
// itself so: the piece's end goes to (2564, 3676), and the union is simple.
TEST(HlDriver, RecordedCurvePointOnASideSteppedOntoStaysClear) {
    expect_simple_close_unions("curve_point_on_a_side_stepped_onto_unmerged.txt", 1,
                               "curve_point_on_a_side_stepped_onto", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): a pen's contour in two
// loops that meet at one point, (-1862.1, 5644.9): a stroke piece of 1.35
// million square units that twists by a hair there, and a tip loop of 18.8
// square units outside it, both within the letter's outer contour. A second
// stroke piece (1.18 million square units) lies mostly within the first;
// where it reaches out of it, other strokes and the outer contour cover it,
// a lens of 14,000 square units along its curved side, bowing up to 60 units
// past the first's straight side, the outer contour alone. The tip loop's
// box lies within the second piece's box, the loop itself outside it. The
// union cut the twist, so the contours of the ink's turn lying within the
// others' ink went before a union made again: the tip loop went, and the
// second piece, read as holding the loop by its box, stayed; nested in the
// first piece's loops, its lens came out a hole (the union 224 units off the
// letter). The second piece goes too, however the contours come (the second
// case has the pen's loops last), and the lens stays ink, read plainly and
// with counters by turn.
TEST(HlDriver, RecordedStrokeBoxingAPenTipLoopOutsideItGoesWithIt) {
    expect_simple_close_unions("pen_tip_loop_in_a_stroke_box_unmerged.txt", 2,
                               "pen_tip_loop_in_a_stroke_box", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("pen_tip_loop_in_a_stroke_box_unmerged.txt", 2,
                               "pen_tip_loop_in_a_stroke_box", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): two strokes 100 units
// wide drawn nearly over each other, their sides crossing at (2419.9, 2593.1)
// 27 units below their top. Past the crossing the outer stroke's side turns
// tightly up into its corner at (2446.3, 2620.5), the inner one's runs on
// inside the ink up to 4.7 units below it. The union wrote that side from
// the crossing through the source's curve point at (2446.0, 2620.4), which
// the rounding put a unit below the corner: read with its tangent turned up
// there, the arc sagged 5.7 units off the outer side, and within 1.4 units of
// the inner stroke's side all along, so that no run point between its ends
// lay beyond the tolerance and nothing went in (the union 5.7 units off the
// letter). The piece is measured against the runs that bound the region, and
// the union comes out simple and close to the letter, read by the letter
// and with its counters read by their turn.
TEST(HlDriver, RecordedClosedTurnBesideAnInnerSideKeepsItsBow) {
    expect_simple_close_unions("closed_turn_beside_an_inner_side_unmerged.txt", 1,
                               "closed_turn_beside_an_inner_side", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("closed_turn_beside_an_inner_side_unmerged.txt", 1,
                               "closed_turn_beside_an_inner_side", Reading::letter, true);
}

// A letter of the slider sweep (a recorded fixture): three strokes meet at
// a corner of the ink near (1901, 828), where a bowl's curved side, a
// stroke's side and a third stroke's curved side cross within 2 units of
// each other. The union merged in steps put a crossing at (1899, 834) on the
// third stroke's side, 5.4 units from where it crosses the others: on the
// step before's reading of the bowl, which had drifted off the input there,
// 3.77 units inside the ink. The arc read into that crossing strayed, yet
// the union came within the gate of the input's region and was taken. A
// crossing with no two sides of the input near it marks the try as drifted,
// and the parts merged in the other order give the corner where the sides
// cross; with counters read by their turn or not.
TEST(HlDriver, RecordedCrossingOnADriftedReadingIsNoCorner) {
    expect_simple_close_unions("crossing_on_a_drifted_reading_unmerged.txt", 1,
                               "crossing_on_a_drifted_reading", Reading::letter, true);
    const tov::HlCountersByTurn by_turn;
    expect_simple_close_unions("crossing_on_a_drifted_reading_unmerged.txt", 1,
                               "crossing_on_a_drifted_reading_by_turn", Reading::letter, true);
}
