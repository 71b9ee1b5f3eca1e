// The generator across the whole ranges of its window's sliders: seeded
// parameter sets (the ends of every range among them) run the five steps of
// a comparison. Every overlap merge the letters ask for must succeed with the
// region its input means: the letter reading of the shared region oracle
// (every contour ink where it winds, the counters read with the contour that
// holds them by nonzero winding) or the nonzero-winding region of all its
// contours together (a counter inside a holder that crosses itself, which
// the letter reading cannot tell from a stroke piece turning against the
// letter, is taken out by it) or the letter reading in which such a holder
// holds the counters within its winding too, and every character of the
// temporary font must be a valid outline: closed contours that cross
// neither themselves nor each other, outer contours counter-clockwise and
// holes clockwise. shapely is the oracle.
//
// The merges are observed by wrapping the merge driver at link time (see
// tests/CMakeLists.txt): the wrapper records the input and the output of
// every call made while a sweep runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "generator/generator.h"
#include "outline/overlap/overlap.h"
#include "../outline/overlap/hl_flat_rings.h"
#include "road_test_util.h"

using namespace road_test;

// The merge driver under its linker name (see the wrap option of the test).
extern "C" void __real__Z9hl_driverPiS_S_PsPfS1_S1_S1_S1_S1_S_(
    int* step, int* substep, int* mode, int16_t* labels, float* x, float* y, float* s1,
    float* s2, float* s3, float* header, int* status);

namespace {

struct Rec {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
};

struct MergeCall {
    Rec in, out;
    int status = 0;
};

bool g_recording = false;
std::vector<MergeCall> g_calls;

Rec copy_outline(const int16_t* labels, const float* x, const float* y, int n)
{
    Rec r;
    r.labels.assign(labels, labels + n);
    r.x.assign(x, x + n);
    r.y.assign(y, y + n);
    return r;
}

} // namespace

extern "C" void __wrap__Z9hl_driverPiS_S_PsPfS1_S1_S1_S1_S1_S_(
    int* step, int* substep, int* mode, int16_t* labels, float* x, float* y, float* s1,
    float* s2, float* s3, float* header, int* status)
{
    const bool record = g_recording && *step == 1 && header[7] >= 0 && header[7] <= 10000;
    MergeCall call;
    if (record) call.in = copy_outline(labels, x, y, static_cast<int>(header[7]));
    __real__Z9hl_driverPiS_S_PsPfS1_S1_S1_S1_S1_S_(step, substep, mode, labels, x, y, s1, s2, s3,
                                                   header, status);
    if (!record) return;
    call.status = *status;
    call.out = copy_outline(labels, x, y, static_cast<int>(header[7]));
    g_calls.push_back(std::move(call));
}

namespace {

// The rings of a digitised outline as the overlap engine reads it (curve
// runs as biarcs), each arc flattened to within 0.05 units.
std::vector<std::vector<std::pair<double, double>>> flattened_rings(const Rec& o)
{
    std::vector<std::vector<std::pair<double, double>>> rings;
    auto set = std::make_unique<tov::HlContourSet>();
    std::vector<int16_t> labels(o.labels);
    std::vector<float> x(o.x), y(o.y);
    int st = 0;
    if (labels.empty()) return rings;
    tov::hl_build_polygon(*set, static_cast<int>(labels.size()), labels.data(), x.data(),
                          y.data(), st);
    if (st != 0) return {{}};
    return tov_test::hl_flat_rings(*set);
}

// The digitised points themselves (label x y ...), for replaying a merge.
void write_points(std::ostream& out, const char* tag, const Rec& o)
{
    out << tag << ' ' << o.labels.size();
    for (size_t i = 0; i < o.labels.size(); ++i)
        out << ' ' << o.labels[i] << ' ' << o.x[i] << ' ' << o.y[i];
    out << '\n';
}

void write_rings(std::ostream& out, const char* tag, const Rec& o)
{
    for (const auto& ring : flattened_rings(o)) {
        out << tag;
        for (const auto& [px, py] : ring) out << ' ' << px << ' ' << py;
        out << '\n';
    }
}

// The checks, put after the shared region oracle (letter_region).
const char* kOracle = R"PY(
import sys
from shapely.geometry import Polygon, LinearRing

def check_outline(rings):
    # closed rings that are simple, cross no other ring, turn by depth;
    # returns (problem or None, region by nesting parity)
    rs = [r for r in rings if len(r) >= 3]
    lrs = [LinearRing(r) for r in rs]
    polys = [Polygon(r) for r in rs]
    for i, lr in enumerate(lrs):
        if not lr.is_simple: return ("contour %d crosses itself" % i, None)
    for i in range(len(lrs)):
        for j in range(i + 1, len(lrs)):
            if lrs[i].intersection(lrs[j]).length > 0.5:
                return ("contours %d and %d share a stretch" % (i, j), None)
            if (polys[i].intersection(polys[j]).area > 1.0 and
                    not polys[i].buffer(0.5).contains(polys[j]) and
                    not polys[j].buffer(0.5).contains(polys[i])):
                return ("contours %d and %d cross" % (i, j), None)
    # outer contours turn one way, holes the other
    region = Polygon()
    senses = {}
    for i, p in enumerate(polys):
        depth = sum(1 for j, q in enumerate(polys) if j != i and
                    q.buffer(0.5).contains(p))
        if p.area > 2.0:
            turn = (LinearRing(rs[i]).is_ccw) == (depth % 2 == 0)
            senses.setdefault(turn, i)
        region = region.symmetric_difference(p)
    if len(senses) > 1:
        return ("contours %d and %d turn against their depths" % tuple(senses.values()), None)
    return (None, region)

def region_problem(want, got):
    diff = abs(want.area - got.area)
    haus = want.boundary.hausdorff_distance(got.boundary) if not want.is_empty else 0
    # The boundaries within 3 units: where they are farther apart, the
    # regions between them must be thinner than that (a sliver or a
    # spike narrower than the rounding of the result's points to whole
    # units may be lost or kept along any length).
    thick = haus > 3.0 and thick_where_far(want, got)
    # The result's points are whole units: each side may move by half
    # a unit (a small rectangle on half units grows by that all round).
    if diff > 0.005 * want.area + 0.5 * got.length or thick:
        return "region differs: area %.1f of %.1f, Hausdorff %.2f" % (diff, want.area, haus)
    return None

bad = 0
lines = [l.split() for l in open(sys.argv[1])]
shown = int(sys.argv[2])
i = 0
def rings_of(tag):
    global i
    out = []
    while i < len(lines) and lines[i] and lines[i][0] == tag:
        v = list(map(float, lines[i][1:]))
        out.append(list(zip(v[0::2], v[1::2])))
        i += 1
    return out
while i < len(lines):
    head = lines[i]; i += 1
    if head[0] == "merge":
        name = " ".join(head[1:])
        ins = rings_of("in"); outs = rings_of("out")
        problem, got = check_outline(outs)
        if problem is None:
            problem = region_problem(letter_region(ins), got)
        # The nonzero-winding region of all the input's contours is the other
        # reading a merge may give.
        if problem is not None and problem.startswith("region") and \
                region_problem(nonzero_region(ins), got) is None:
            problem = None
        # And the letter reading with the counters held by an ink contour that
        # crosses itself: one round the whole letter whose side a needle tip
        # folds back across holds its counters, the loop turning against it
        # ink (where the winding of all contours may cut it out of a stroke
        # piece lying over it).
        if problem is not None and problem.startswith("region") and \
                region_problem(letter_region(ins, True), got) is None:
            problem = None
        if problem:
            bad += 1
            if bad <= shown: print("MERGE", name, problem)
    elif head[0] == "char":
        name = " ".join(head[1:])
        problem, _ = check_outline(rings_of("ring"))
        if problem:
            bad += 1
            if bad <= shown: print("CHAR", name, problem)
print("bad", bad)
sys.exit(1 if bad else 0)
)PY";

// The oracle's report on data, its first `shown` problems listed.
std::string run_oracle(const std::string& data, int shown)
{
    const std::string base = ::testing::TempDir() + "sweep_" + std::to_string(getpid());
    const std::string file = base + "_cases.txt", script = base + "_check.py";
    std::ofstream(file) << data;
    std::ofstream(script) << tov_test::kPyWindingRegion << kOracle;
    const std::string cmd = std::string(TOV_PYTHON3) + " " + script + " " + file + " " +
                            std::to_string(shown) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "cannot run the oracle";
    std::string output;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) output += buf;
    const int rc = pclose(p);
    std::remove(script.c_str());
    if (rc == 0) std::remove(file.c_str());
    return rc == 0 ? std::string() : output + "(cases in " + file + ")";
}

// The window's fields: slider minimum, maximum and default, in the field's
// own unit (millimetres, degrees, factors); lengths are 100 units a mm.
struct Field {
    const char* name;
    double lo, hi, def;
};
const Field kFields[] = {
    {"width", 1.0, 50.0, 10.0},    {"thickness", 0.01, 20.0, 1.0}, {"angle", 1.0, 60.0, 30.0},
    {"xheight", 10.0, 100.0, 40.0}, {"ascender", 1.0, 50.0, 30.0},  {"descender", 1.0, 50.0, 30.0},
    {"stretch", 0.01, 2.0, 1.0},   {"italic", -30.0, 30.0, 0.0},   {"textura", 0.0, 1.0, 0.0},
    {"angle2", 1.0, 60.0, 45.0},
};
constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];

struct Sample {
    double v[kFieldCount];
    int style;
    std::string name() const
    {
        std::ostringstream s;
        for (int k = 0; k < kFieldCount; ++k) s << kFields[k].name << '=' << v[k] << ' ';
        s << "style=" << style;
        return s.str();
    }
};

comparison_params params_of(const Sample& s)
{
    const double rad = std::acos(-1.0) / 180.0;
    comparison_params p;
    p.pen_width = static_cast<float>(s.v[0] * 100);
    p.pen_thickness = std::min(p.pen_width, static_cast<float>(s.v[1] * 100));
    p.pen_angle = static_cast<float>(s.v[2] * rad);
    p.x_height = static_cast<float>(s.v[3] * 100);
    p.ascender = static_cast<float>(s.v[4] * 100);
    p.descender = static_cast<float>(s.v[5] * 100);
    p.stretch = static_cast<float>(s.v[6]);
    p.italic = static_cast<float>(s.v[7]);
    p.textura = static_cast<float>(s.v[8]);
    p.second_angle = static_cast<float>(s.v[9] * rad);
    p.style = s.style;
    return p;
}

// The second pen model of a sample (the model of the angle exception list's
// letters) and the letter parameters of its basic serifs.
pen_params second_model_pen(const comparison_params& p)
{
    pen_params pp;
    pp.pen_width = p.pen_width;
    pp.pen_angle = p.pen_angle;
    pp.second_angle = p.second_angle;
    pp.second_model = 1;
    pp.x_height = p.x_height;
    pp.ascender = p.ascender;
    pp.descender = p.descender;
    pp.stretch = p.stretch;
    pp.textura = p.textura;
    return pp;
}

letter_params basic_serif_letters(const comparison_params& p)
{
    letter_params lp;
    lp.style = kBasicSerifs;
    lp.textura = p.textura;
    lp.pen_width = p.pen_width;
    lp.pen_thickness = p.pen_thickness;
    return lp;
}

// The ends of every range (the rest at defaults), the two settings the fault
// report names, then seeded random positions of all fields.
std::vector<Sample> samples(int random_count, unsigned seed)
{
    std::vector<Sample> out;
    Sample def;
    for (int k = 0; k < kFieldCount; ++k) def.v[k] = kFields[k].def;
    for (int style = 1; style <= 2; ++style) {
        def.style = style;
        out.push_back(def);
        for (int k = 0; k < kFieldCount; ++k)
            for (double end : {kFields[k].lo, kFields[k].hi}) {
                Sample s = def;
                s.v[k] = end;
                out.push_back(s);
            }
        Sample a = def;
        a.v[0] = 17.95;
        a.v[1] = 1.0;
        a.v[2] = 30.0;
        a.v[3] = 40.0;
        out.push_back(a);
        Sample b = def;
        b.v[0] = 10.0;
        b.v[1] = 1.0;
        b.v[2] = 1.0;
        out.push_back(b);
    }
    std::mt19937 rng(seed);
    for (int i = 0; i < random_count; ++i) {
        Sample s;
        for (int k = 0; k < kFieldCount; ++k)
            s.v[k] = std::round(std::uniform_real_distribution<double>(kFields[k].lo,
                                                                       kFields[k].hi)(rng) *
                                100) /
                     100;
        s.style = 1 + static_cast<int>(rng() % 2);
        // Textura is off in half the sets.
        if (rng() % 2) s.v[8] = 0.0;
        out.push_back(s);
    }
    return out;
}

// A sample that puts each field at the minimum of its range in a tenth of
// the draws and at its maximum in another tenth (so that several fields sit
// at their ends at once), sets first .. first + count - 1: each set drawn
// from its own seed, so a set is the same in any range that holds it.
std::vector<Sample> weighted_samples(int first, int count, unsigned seed)
{
    std::vector<Sample> out;
    for (int i = first; i < first + count; ++i) {
        std::mt19937 rng(seed * 1000003u + static_cast<unsigned>(i));
        Sample s;
        for (int k = 0; k < kFieldCount; ++k) {
            const unsigned r = rng() % 10;
            double v = std::round(std::uniform_real_distribution<double>(kFields[k].lo,
                                                                         kFields[k].hi)(rng) *
                                  100) /
                       100;
            if (r == 0) v = kFields[k].lo;
            else if (r == 1) v = kFields[k].hi;
            s.v[k] = v;
        }
        s.style = 1 + static_cast<int>(rng() % 2);
        if (rng() % 2) s.v[8] = 0.0;
        out.push_back(s);
    }
    return out;
}

int sweep_size()
{
    if (const char* v = std::getenv("TOV_SWEEP_SETS")) return std::atoi(v);
#ifdef TOV_SANITIZE
    return 6;
#else
    return 200;
#endif
}

struct SweepResult {
    int built = 0, merges = 0;
    std::vector<std::string> warnings;
    std::string oracle; // the oracle's report; empty when all agree
};

// Runs a comparison for every set (the capitals in every fourth) and checks
// what it wrote: the warnings of the road always, the merges and characters
// against the oracle when asked.
// What the oracle checks besides the warnings.
enum class Oracle { none, characters, merges_and_characters };

// numbers, when given, are the sets' numbers in the seeded sample (they name
// them in reports and choose the sets that also build the capitals). The
// oracle takes every `every`-th set that builds a pen model and lists its
// first `shown` problems.
SweepResult sweep(const std::vector<Sample>& sets, Oracle oracle,
                  const std::vector<size_t>* numbers = nullptr, int every = 1, int shown = 40)
{
    const bool with_oracle = oracle != Oracle::none;
    SweepResult res;
    skeleton_font* skel = nullptr;
#ifdef TOV_SKELETON_FONT
    {
        int status = 0;
        skel = readvdxfont(TOV_SKELETON_FONT, &status);
        // Without the skeleton no set builds the capitals: a sweep would
        // pass them unchecked.
        if (!skel)
            res.warnings.push_back(std::string("the skeleton font ") + TOV_SKELETON_FONT +
                                   " could not be read (status " + std::to_string(status) + ")");
    }
#endif
    TempDir dir;
    const std::string path = dir.file("sweep.vdx");
    // The rings go to the oracle to the full precision of their points: at
    // six digits two contours whose readings cross by hundredths of a unit
    // can come out one inside the other.
    std::ostringstream data;
    data.precision(17);
    // TOV_SWEEP_RAW names a file that receives every recorded merge's input
    // and output as digitised points (to replay one in isolation).
    const char* raw_path = std::getenv("TOV_SWEEP_RAW");
    std::ofstream raw;
    if (raw_path) {
        raw.open(raw_path);
        raw.precision(9);
    }
    // TOV_SWEEP_FONTS names a folder that receives each set's temporary font
    // as set_<number>.vdx (to compare two builds' fonts byte for byte).
    const char* fonts_dir = std::getenv("TOV_SWEEP_FONTS");
    // TOV_SWEEP_ONLY lists the numbers of the sets to run (e.g. "14,37").
    std::vector<size_t> only;
    if (const char* v = std::getenv("TOV_SWEEP_ONLY")) {
        std::istringstream in(v);
        for (std::string item; std::getline(in, item, ',');)
            if (!item.empty()) only.push_back(static_cast<size_t>(std::atoi(item.c_str())));
    }
    for (size_t i = 0; i < sets.size(); ++i) {
        const size_t k = numbers ? (*numbers)[i] : i;
        if (!only.empty() && std::find(only.begin(), only.end(), k) == only.end()) continue;
        const Sample& s = sets[i];
        const comparison_params p = params_of(s);
        g_calls.clear();
        g_recording = true;
        int step = 0;
        std::vector<std::string> said;
        const int status = run_comparison(k % 4 == 0 ? skel : nullptr, p, path.c_str(), &step,
                                          [&](int, const char* t) { said.push_back(t); });
        g_recording = false;
        for (const std::string& t : said)
            if (t.rfind("[WARNING]", 0) == 0)
                res.warnings.push_back(s.name() + ": " + t);
        if (status != 0) continue; // no pen model at these values
        if (fonts_dir) {
            std::ifstream from(path, std::ios::binary);
            std::ofstream to(std::string(fonts_dir) + "/set_" + std::to_string(k) + ".vdx",
                             std::ios::binary);
            to << from.rdbuf();
        }
        ++res.built;
        if (!with_oracle || (res.built - 1) % every != 0) continue;
        for (size_t c = 0; oracle == Oracle::merges_and_characters && c < g_calls.size(); ++c) {
            const MergeCall& call = g_calls[c];
            if (raw.is_open()) {
                raw << "merge set " << k << " call " << c << " status " << call.status << " | "
                    << s.name() << '\n';
                write_points(raw, "in", call.in);
                write_points(raw, "out", call.out);
            }
            if (call.status != 0) continue; // reported by its warning
            ++res.merges;
            data << "merge set " << k << " call " << c << " | " << s.name() << '\n';
            write_rings(data, "in", call.in);
            write_rings(data, "out", call.out);
        }
        int st = 0;
        for (const ReadChar& ch : read_font(path, false, &st)) {
            // 1 is the pen model's construction drawing, 999 the space.
            if (ch.number == 1 || ch.number == 999 || ch.labels.empty()) continue;
            data << "char " << ch.number << " set " << k << " | " << s.name() << '\n';
            Rec r;
            r.labels = ch.labels;
            r.x = ch.x;
            r.y = ch.y;
            write_rings(data, "ring", r);
        }
        EXPECT_EQ(st, 0) << s.name();
    }
    free_skeleton_font(&skel);
    if (with_oracle) res.oracle = run_oracle(data.str(), shown);
    return res;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& w : lines) all += w + "\n";
    return all;
}

} // namespace

// The sets of the seeded sample that still warn (the README lists the
// kinds): each has a letter wider than a character holds (m, w, k and x at
// wide pens with large stretches and slants), which is left out. The
// acceptance sweeps leave them out; the whole sample runs with
// --gtest_also_run_disabled_tests.
const std::vector<size_t> kStillFailing = {50, 132, 136, 175, 192, 231};

// The ends of every slider's range (the rest at defaults) and the two
// settings of the fault report, both stem-ending styles: every letter's union
// and contouring succeed, and every character of the temporary font is a
// valid outline.
TEST(SliderSweep, RangeEndsMergeAndContourEveryLetter)
{
    const std::vector<Sample> all = samples(0, 16);
    std::vector<Sample> sets;
    std::vector<size_t> numbers;
#ifdef TOV_SANITIZE
    const size_t count = all.size() / 2; // curved stem endings only
#else
    const size_t count = all.size();
#endif
    for (size_t k = 0; k < count; ++k)
        if (std::find(kStillFailing.begin(), kStillFailing.end(), k) == kStillFailing.end()) {
            sets.push_back(all[k]);
            numbers.push_back(k);
        }
    const SweepResult res = sweep(sets, Oracle::characters, &numbers);
    RecordProperty("models_built", res.built);
    EXPECT_GT(res.built, static_cast<int>(sets.size()) / 2);
    EXPECT_TRUE(res.warnings.empty()) << joined(res.warnings);
    EXPECT_EQ(res.oracle, "");
}

// The acceptance sweep: seeded random positions of every field besides the
// ends, each merge's region against the region its input means
// and every character's validity, with shapely; every third set of the sample
// that passes (a few under the sanitizers).
TEST(SliderSweep, EveryLetterMergesAndEveryCharacterIsValid)
{
    std::vector<Sample> all = samples(200, 16), sets;
    std::vector<size_t> numbers;
#ifdef TOV_SANITIZE
    const size_t every = 40;
#else
    const size_t every = 3;
#endif
    for (size_t k = 0; k < all.size(); ++k)
        if (k % every == 0 &&
            std::find(kStillFailing.begin(), kStillFailing.end(), k) == kStillFailing.end()) {
            sets.push_back(all[k]);
            numbers.push_back(k);
        }
    const SweepResult res = sweep(sets, Oracle::merges_and_characters, &numbers);
    RecordProperty("parameter_sets", static_cast<int>(sets.size()));
    RecordProperty("models_built", res.built);
    RecordProperty("merges", res.merges);
    EXPECT_GT(res.built, static_cast<int>(sets.size()) / 4);
    EXPECT_TRUE(res.warnings.empty()) << joined(res.warnings);
    EXPECT_EQ(res.oracle, "");
}

// The whole seeded sample, the sets that still fail among them. TOV_SWEEP_RAW
// names a file for the points of every merge, to replay one alone;
// TOV_SWEEP_ONLY lists the sets to run. With TOV_SWEEP_WEIGHTED=<seed> it runs
// the sample weighted to the ranges' ends instead, TOV_SWEEP_SETS sets from
// TOV_SWEEP_FIRST, the oracle on every TOV_SWEEP_EVERY-th set that builds a
// pen model, every problem listed.
TEST(SliderSweep, DISABLED_WholeSample)
{
    std::vector<Sample> sets;
    std::vector<size_t> numbers;
    int every = 1, shown = 40;
    if (const char* w = std::getenv("TOV_SWEEP_WEIGHTED")) {
        const char* f = std::getenv("TOV_SWEEP_FIRST");
        const char* e = std::getenv("TOV_SWEEP_EVERY");
        const int first = f ? std::atoi(f) : 0, count = sweep_size();
        sets = weighted_samples(first, count, static_cast<unsigned>(std::atoi(w)));
        for (int i = 0; i < count; ++i) numbers.push_back(static_cast<size_t>(first + i));
        every = e ? std::max(1, std::atoi(e)) : 1;
        shown = 1 << 30;
    } else {
        sets = samples(sweep_size(), 16);
        for (size_t i = 0; i < sets.size(); ++i) numbers.push_back(i);
    }
    const SweepResult res = sweep(sets, Oracle::merges_and_characters, &numbers, every, shown);
    RecordProperty("parameter_sets", static_cast<int>(sets.size()));
    RecordProperty("models_built", res.built);
    RecordProperty("merges", res.merges);
    EXPECT_TRUE(res.warnings.empty()) << joined(res.warnings);
    EXPECT_EQ(res.oracle, "");
}

// y with basic serifs where the line of its tail's inner edge meets the line
// of its foot serif's end above the tail's foot: at descenders shorter than
// the tail's reach the edge meets the left arm (Q) below the foot, and the
// serif's end was drawn up along the right arm (a spike up to 3500 units
// above the x-height, wound against the arm, so that the region the contour
// winds left the arm hollow, or the union was refused); with a serif end
// steeper than the tail's edge it ran back up the tail. The serif keeps its
// end then: it lies below the foot, every point of the letter at or below the
// x-height line, its merge gives the region its strokes mean and the
// comparison writes every character valid, with no warning about the y. The sets: a
// slider position whose y came so (descender 4.56 mm; there the meeting
// point lies just outside the letter box), four neighbours whose spikes lay
// inside it (a longer descender whose Q lies just below the foot, which had
// the union refused; a taller x-height with a descender of 2.5 mm; other
// stretches, x-heights and second angles), and two of the comparison's
// random sets with long descenders whose serif end ran up the tail.
TEST(SliderSweep, YFootSerifEndsBelowItsFoot)
{
    const double sets[][10] = {
        {7.97, 7.21, 50.04, 45.67, 40.19, 4.56, 1.48, -21.7, 0.54, 11.35},
        {7.97, 5.49, 50.04, 45.67, 40.19, 9.87, 1.5, -21.7, 0.54, 11.35},
        {7.97, 7.21, 50.04, 72.41, 39.51, 2.5, 1.48, -30, 0.54, 11.35},
        {7.97, 7.21, 50.04, 43.42, 40.19, 4.56, 1.64, -3.6, 0.63, 1.93},
        {7.97, 7.21, 59.66, 28.64, 30.23, 4.56, 1.48, -21.7, 0.54, 21.31},
        {8.42, 6.25, 39.689, 91.2, 7.61, 38.07, 1.99694, 15.4965, 0.529379, 29.4852},
        {2.34, 2.34, 49.7887, 13.33, 44.43, 19.4, 1.85955, 23.9418, 0, 50.9724},
    };
    std::vector<Sample> samples_;
    for (const auto& v : sets) {
        Sample s;
        std::copy(v, v + kFieldCount, s.v);
        s.style = kBasicSerifs;
        samples_.push_back(s);

        const comparison_params p = params_of(s);
        // y and w are among the second model's letters.
        const pen_params pp = second_model_pen(p);
        auto m = std::make_unique<pen_model>();
        ASSERT_EQ(make_pen_model(&pp, m.get()), GEN_OK) << s.name();
        const letter_params lp = basic_serif_letters(p);
        auto out = std::make_unique<letter_outline>();
        g_calls.clear();
        g_recording = true;
        const int st = gen_letter_y(m.get(), &lp, out.get());
        g_recording = false;
        ASSERT_EQ(st, GEN_OK) << s.name();
        EXPECT_EQ(out->merge_status, 0) << s.name();
        ASSERT_EQ(g_calls.size(), 1u) << s.name();
        // The contour before the merge: 150, 151, X, 155, 156, the tail's
        // foot (161, the serif's two points, 160), Q, 150.
        const Rec& in = g_calls[0].in;
        ASSERT_GE(in.y.size(), 11u) << s.name();
        EXPECT_LE(in.y[7], in.y[8]) << s.name();
        const float top = m->points.y[55];
        for (const Rec* r : {&g_calls[0].in, &g_calls[0].out})
            for (size_t i = 0; i < r->y.size(); ++i)
                EXPECT_LE(r->y[i], top + 0.5f) << s.name() << " point " << i;
    }
    const SweepResult res = sweep(samples_, Oracle::merges_and_characters);
    EXPECT_EQ(res.built, static_cast<int>(samples_.size()));
    // (The wide m of the sixth set is left out for its span, as the README
    // tells.)
    std::vector<std::string> y_warnings;
    for (const std::string& w : res.warnings)
        if (w.find("etter y ") != std::string::npos) y_warnings.push_back(w);
    EXPECT_TRUE(y_warnings.empty()) << joined(y_warnings);
    EXPECT_EQ(res.oracle, "");
}

namespace {

// Whether the segments p-q and r-s cross at a point inside both.
bool segments_cross(double px, double py, double qx, double qy, double rx, double ry, double sx,
                    double sy)
{
    auto side = [](double ax, double ay, double bx, double by, double cx, double cy) {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    };
    const double a = side(px, py, qx, qy, rx, ry), b = side(px, py, qx, qy, sx, sy);
    const double c = side(rx, ry, sx, sy, px, py), d = side(rx, ry, sx, sy, qx, qy);
    return ((a > 0 && b < 0) || (a < 0 && b > 0)) && ((c > 0 && d < 0) || (c < 0 && d > 0));
}

// The first pair of edges of one contour of r that cross each other, as
// "contour c: edges i and j"; empty when every contour is simple.
std::string first_self_crossing(const Rec& r)
{
    for (size_t start = 0; start < r.labels.size();) {
        size_t end = start + 1;
        while (end < r.labels.size() && r.labels[end] != 12) ++end;
        for (size_t i = start; i + 1 < end; ++i)
            for (size_t j = i + 2; j + 1 < end; ++j) {
                if (i == start && j + 2 == end) continue; // the closing edge meets the first
                if (segments_cross(r.x[i], r.y[i], r.x[i + 1], r.y[i + 1], r.x[j], r.y[j],
                                   r.x[j + 1], r.y[j + 1]))
                    return "contour at " + std::to_string(start) + ": edges " +
                           std::to_string(i) + " and " + std::to_string(j);
            }
        start = end;
    }
    return {};
}

} // namespace

// The letters of the angle exception list are built with the second pen
// angle, which turns the stems' top and bottom edges. Two recipes then left
// part of a stroke where it does not belong. w: with a second angle well
// below the first, the top of the second v's right arm (kept as it is, since
// the first v's left arm covers it) rose above the x-height line, by up to
// 1200 units, after the first v's arm had been cut at that line. y: the tail's
// foot corner moved beyond the end of its serif, which stays where the first
// angle put it, and the contour ran past the serif's end and back, a flap
// wound against the letter that the merge kept as ink. Now every point of
// both letters lies at or below the x-height line and every contour of their
// merge input is simple; the merges give the region the strokes mean and the
// comparison writes every character valid. The sets: the one the report
// names, the slider positions of a seeded sweep where w rose most, and
// neighbours of both in the second angle, the stretch and the descender.
TEST(SliderSweep, SecondModelWAndYStayWithinTheirStrokes)
{
    const double sets[][10] = {
        {1.72, 1.72, 49.22, 17.17, 16.24, 36.74, 0.34, 21.66, 0, 4.53},
        {1.72, 1.72, 49.22, 17.17, 16.24, 36.74, 0.34, 21.66, 0, 1},
        {1.72, 1.72, 49.22, 17.17, 16.24, 20.5, 0.5, 21.66, 0, 8},
        {1.72, 1.72, 49.22, 17.17, 16.24, 36.74, 0.34, 21.66, 0.5, 4.53},
        {3.16, 8.62, 43.1, 53.17, 21.66, 37.47, 0.08, 28.71, 0, 9.07},
        {13.34, 0.21, 30.91, 85.39, 47.26, 32.76, 0.3, 2.8, 0, 4.68},
        {14.68, 18.36, 44.35, 94.08, 3, 45.7, 0.21, 22.78, 0.04, 3.88},
        {11.21, 5.59, 53.92, 66.79, 15.49, 42.61, 0.22, 17.23, 0.45, 8.65},
        {10, 1, 30, 40, 30, 30, 1, 0, 0, 1},
    };
    std::vector<Sample> samples_;
    for (const auto& v : sets) {
        Sample s;
        std::copy(v, v + kFieldCount, s.v);
        s.style = kBasicSerifs;
        samples_.push_back(s);

        const comparison_params p = params_of(s);
        // y and w are among the second model's letters.
        const pen_params pp = second_model_pen(p);
        auto m = std::make_unique<pen_model>();
        ASSERT_EQ(make_pen_model(&pp, m.get()), GEN_OK) << s.name();
        const letter_params lp = basic_serif_letters(p);
        const float top = m->points.y[55];
        for (char letter : {'w', 'y'}) {
            const std::string name = std::string(1, letter) + " " + s.name();
            auto out = std::make_unique<letter_outline>();
            g_calls.clear();
            g_recording = true;
            const int st = letter_recipe_for(letter)(m.get(), &lp, out.get());
            g_recording = false;
            ASSERT_EQ(st, GEN_OK) << name;
            EXPECT_EQ(out->merge_status, 0) << name;
            ASSERT_EQ(g_calls.size(), 1u) << name;
            EXPECT_EQ(first_self_crossing(g_calls[0].in), "") << name;
            for (const Rec* r : {&g_calls[0].in, &g_calls[0].out})
                for (size_t i = 0; i < r->y.size(); ++i)
                    EXPECT_LE(r->y[i], top + 0.5f) << name << " point " << i;
        }
    }
    // Numbered so that none builds the capitals: the stroked characters are
    // not what this test is about.
    std::vector<size_t> numbers;
    for (size_t k = 1; numbers.size() < samples_.size(); ++k)
        if (k % 4 != 0) numbers.push_back(k);
    const SweepResult res = sweep(samples_, Oracle::merges_and_characters, &numbers);
    EXPECT_EQ(res.built, static_cast<int>(samples_.size()));
    EXPECT_TRUE(res.warnings.empty()) << joined(res.warnings);
    EXPECT_EQ(res.oracle, "");
}

// The thinnest pen at the tallest x-height and the smallest stretch, slanted
// back: the rounding to whole units put a side of the counters of h and n onto
// a side of the outer contour, the two sharing a 13-unit stretch, which the
// engine's crossing search reads as a touch. Read as arcs as well, the finish
// settles both, and every character of the comparison is valid.
TEST(SliderSweep, CountersRoundedOntoTheirOuterContourAreSettled)
{
    Sample s;
    const double v[] = {1, 0.01, 10.85, 100, 47.98, 49.41, 0.01, -27.22, 0, 30};
    std::copy(v, v + kFieldCount, s.v);
    s.style = 1;
    const SweepResult res = sweep({s}, Oracle::characters);
    EXPECT_EQ(res.built, 1);
    EXPECT_TRUE(res.warnings.empty()) << joined(res.warnings);
    EXPECT_EQ(res.oracle, "");
}

// Two slider positions, the first in style 1 and the second in style 2,
// without the capitals: both build with no warning, every merge's region is
// its input's, and every character is valid.
namespace {

void expect_two_positions_hold(const double (&sets)[2][10])
{
    std::vector<Sample> samples_;
    for (int k = 0; k < 2; ++k) {
        Sample s;
        std::copy(sets[k], sets[k] + kFieldCount, s.v);
        s.style = 1 + k;
        samples_.push_back(s);
    }
    // Numbers that leave the capitals out.
    const std::vector<size_t> numbers = {1, 2};
    const SweepResult res = sweep(samples_, Oracle::merges_and_characters, &numbers);
    EXPECT_EQ(res.built, 2);
    EXPECT_TRUE(res.warnings.empty()) << joined(res.warnings);
    EXPECT_EQ(res.oracle, "");
}

} // namespace

// o's of a wide pen at a steep angle, drawn as two discs overlapping, whose
// counter, drawn inside out, crosses itself: the lens where the discs
// overlap, and slivers poking out across their edges. The road that
// takes such a counter apart hands the union the ink the counter adds; the
// lens inside the ink went in turning as the counter did, so that by its
// winding it was a hole in the ink where the union (rightly) filled it.
// Every merge's region is its input's, and every character is valid.
TEST(SliderSweep, CrossingCounterLensInsideTheInkIsInk)
{
    const double sets[][10] = {
        {41.87, 0.88, 52.75, 86.42, 33.8, 17.2, 0.8, -30, 0, 1},
        {34.67, 2.72, 44.78, 59.95, 20.89, 35.32, 1.45, -13.21, 0, 14.05},
    };
    expect_two_positions_hold(sets);
}

// Letters of a wide pen whose grown outline, united as a whole, holds counters
// that cross each other (a counter between the round bowl and the stem, and
// a sliver of counter along its edge). The grown letter has no ink in any
// counter, but by their winding the two overlapping made ink again where
// they overlap, which the union (rightly) left a hole: the counters are
// united first. Every merge's region is its input's, and every character
// is valid.
TEST(SliderSweep, CrossingCountersOfAGrownOutlineAreUnitedFirst)
{
    const double sets[][10] = {
        {50, 0.33, 60, 100, 42.79, 1, 0.74, -29.82, 0, 26.23},
        {30.62, 1.2, 35.41, 39.76, 50, 1, 2, -13.98, 0.15, 37.02},
    };
    expect_two_positions_hold(sets);
}

namespace {

// One recorded position of the weighted sample (its field values, its
// stem-ending style and its number in the sample), swept with the oracle
// on its merges and characters.
SweepResult sweep_position(const std::array<double, kFieldCount>& v, int style, size_t number)
{
    Sample s;
    std::copy(v.begin(), v.end(), s.v);
    s.style = style;
    const std::vector<size_t> numbers = {number};
    return sweep({s}, Oracle::merges_and_characters, &numbers);
}

}  // namespace

// A wide pen at its steepest angle, slanted, with textura curves: a thin slit
// of a letter grows shut under the pen, and the offset's tip at its mouth
// folds back across the edge beside it, a needle 20 units long whose corner
// lies a quarter of a unit from that edge. The untangling read the crossing
// there as a contact reaching the corner, so the grown outline handed to the
// union crossed itself, and read by the letter its counter was filled. The
// fold is cut off before the union: every merge's region is its input's
// (the w is left out for its span, as the README tells).
TEST(SliderSweep, SlitMouthGrownShutIsCutBeforeTheUnion)
{
    const SweepResult res =
        sweep_position({47.51, 2.05, 60, 100, 28.96, 37.02, 1.86, 19.12, 0.92, 54.25},
                       kBasicSerifs, 76);
    EXPECT_EQ(res.built, 1);
    for (const std::string& w : res.warnings)
        EXPECT_NE(w.find("Letter w spans more units than a character holds"), std::string::npos)
            << w;
    EXPECT_EQ(res.oracle, "");
}

// A hairline o of two rings whose counter crosses itself, its tips running on
// along needles beside the ink: beyond the lens's crossing each tip bounds a
// thin piece where the counter winds against its turn, ink, partly outside
// the ink's contour. The road that takes such a counter apart handed that
// piece to the union twice, once each way round, which reads as a notch cut
// out of itself where the union (rightly) filled it. Every merge's region is
// its input's, and every character is valid.
TEST(SliderSweep, CounterTailBesideANeedleGoesInOnceAsInk)
{
    const SweepResult res =
        sweep_position({10.96, 0.01, 60, 25.59, 7.81, 1, 1.24, 30, 0.35, 18.51}, 1, 91);
    EXPECT_EQ(res.built, 1);
    EXPECT_TRUE(res.warnings.empty()) << joined(res.warnings);
    EXPECT_EQ(res.oracle, "");
}

// A thick pen's o whose left side, its counters taken out of the united
// letter, keeps a narrow notch down into the ink between two strokes. Grown
// across the nib by far more than the notch is wide, the notch's sides cross
// past its tip, and the loop cutting leaves tiny loops there turning against
// the ink, a few units wide, well inside it. The grown outline, united as a
// whole, went to the union with those loops, which by their winding were
// holes in the ink where the union (rightly) filled them. They go before the
// union: every merge's region is its input's (the m and the w are left out
// for their span).
TEST(SliderSweep, NotchGrownShutLeavesNoLoopsInTheInk)
{
    const SweepResult res =
        sweep_position({33.99, 10.94, 60, 100, 7.95, 6.31, 2, 27.32, 0.07, 11.4}, 1, 150);
    EXPECT_EQ(res.built, 1);
    for (const std::string& w : res.warnings)
        EXPECT_TRUE(w.find("Letter m spans more units than a character holds") !=
                        std::string::npos ||
                    w.find("Letter w spans more units than a character holds") !=
                        std::string::npos)
            << w;
    EXPECT_EQ(res.oracle, "");
}

// A wide pen at its steepest angle, slanted, with textura curves: a letter
// comes to the union as one contour round the whole ink, holding its
// counters, whose side a needle tip folds back across (a loop of some 700
// square units turning against it, within the ink of a stroke piece lying
// across that side), beside three more stroke pieces. The union takes the
// counters out of that contour and keeps the stroke piece's ink over the
// loop, as the letter means it, where the letter reading held no counter in
// a holder that crosses itself (it filled them) and the winding of all the
// contours cut a hole in the stroke piece over the loop. Every merge's
// region is its input's, and every character is valid.
TEST(SliderSweep, CountersOfAHolderWithAFoldedTipAreHeldByIt)
{
    const SweepResult res =
        sweep_position({45.23, 16.32, 60, 100, 8.77, 12.17, 1.05, -7.92, 0.79, 34.9}, 1, 149);
    EXPECT_EQ(res.built, 1);
    EXPECT_TRUE(res.warnings.empty()) << joined(res.warnings);
    EXPECT_EQ(res.oracle, "");
}

// Letters whose counter crosses itself, taken apart into loops that go to
// the union each turned as its winding means it. Every merge's region is its
// input's, and every character is valid.
// - The widest pen at the thinnest thickness, a tall x-height: two round
//   bowls drawn as one contour through a waist, the counter crossing itself
//   twice at the waist between two lenses beside the bowls. Between those
//   crossings lies a slot 361 units long and 11 across, its ends on the
//   waist's corners, where the counter winds against its turn: ink. Read by
//   the counters' reading, half the points at the quarters of its sides lay
//   outside the ink (its two short ends lie in the notches the ink's chords
//   leave at those corners), so it went to the union turning as the counter
//   did, a hole in the ink by its winding where the union (rightly) filled
//   it.
// - A wide pen at a hairline thickness: one of the loops, a lobe of 784,000
//   square units, is a hole. Read by the length of its sides against the
//   letter's ink alone (64 points spread along them), most of it lay inside,
//   and it went to the union turned with the ink: filled, the region came
//   out 34,800 square units off.
TEST(SliderSweep, LoopsOfACrossingCounterTurnAsTheyWind)
{
    const struct {
        const char* what;
        std::array<double, kFieldCount> v;
        size_t number;
    } cases[] = {
        {"slot across a waist", {50, 0.01, 51.77, 100, 7.92, 45.57, 0.67, -4.42, 0, 48.66}, 115},
        {"lobe within the ink", {49.39, 1.41, 38.37, 72.48, 20.47, 6.87, 2, 10.74, 0.29, 22.8}, 60},
    };
    for (const auto& c : cases) {
        const SweepResult res = sweep_position(c.v, 1, c.number);
        EXPECT_EQ(res.built, 1) << c.what;
        EXPECT_TRUE(res.warnings.empty()) << c.what << ": " << joined(res.warnings);
        EXPECT_EQ(res.oracle, "") << c.what;
    }
}
