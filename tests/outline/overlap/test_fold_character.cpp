// Folding a character about the middle of its box, checked for symmetry and
// for the region it must cover with shapely.
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A digitised character as parallel arrays of equal length. Label 12 opens a contour and 13 marks
// its further corners.
struct Glyph {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    void add(int16_t l, float px, float py)
    {
        labels.push_back(l);
        x.push_back(px);
        y.push_back(py);
    }
    // Stores one entry more than it is given, as the first point comes again to close the contour;
    // pts must not be empty.
    void polygon(const std::vector<std::pair<float, float>>& pts)
    {
        for (size_t i = 0; i < pts.size(); ++i)
            add(i == 0 ? 12 : 13, pts[i].first, pts[i].second);
        add(13, pts[0].first, pts[0].second);
    }
    int n() const { return static_cast<int>(labels.size()); }
};

// A slanted outline with a hole and a separate island.
Glyph test_glyph()
{
    Glyph g;
    // The hole below turns against this outline. It crosses y = 350 but lies wholly left of x =
    // 320, while the island lies below and right of the two lines, so some directions drop a
    // contour whole and others cut through it.
    g.polygon({{0, 0}, {350, 0}, {350, 100}, {150, 180}, {150, 500}, {420, 560}, {380, 700},
               {0, 700}});
    g.polygon({{40, 300}, {40, 600}, {100, 600}, {100, 300}});
    g.polygon({{500, 40}, {640, 90}, {560, 260}});
    return g;
}

// Folds g in place and returns the status. fold_character is passed no array size, so the arrays
// are grown first; header[7] carries the point count in and the new count out, to which they are
// cut back.
int fold(int direction, Glyph& g)
{
    const int n = g.n();
    g.labels.resize(10000);
    g.x.resize(10000);
    g.y.resize(10000);
    std::vector<float> w1(1000), w2(1000), w3(1000);
    float header[17] = {};
    header[7] = static_cast<float>(n);
    // Neither result the tests expect (0 or 1), so a call that never sets the status fails them.
    int status = -1;
    fold_character(direction, g.labels.data(), g.x.data(), g.y.data(), w1.data(), w2.data(),
                   w3.data(), header, &status);
    const int m = static_cast<int>(header[7]);
    g.labels.resize(m);
    g.x.resize(m);
    g.y.resize(m);
    return status;
}

// Writes a line for each contour: the tag, then x y pairs. The closing point is left out, so a
// rectangle of five entries gives four pairs.
void write_contours(std::ostream& out, const char* tag, const Glyph& g)
{
    int i = 0;
    while (i < g.n()) {
        int j = i + 1;
        while (j < g.n() && g.labels[j] != 12)
            ++j;
        out << tag;
        for (int k = i; k < j - 1; ++k)
            out << ' ' << g.x[k] << ' ' << g.y[k];
        out << '\n';
        i = j;
    }
}

TEST(FoldCharacter, SymmetricAboutTheFoldLine)
{
    const Glyph in = test_glyph();
    std::ostringstream cases;
    // Directions 1 and 2 fold about a horizontal line and keep the lower and upper half; 3 and 4
    // fold about a vertical one and keep the left and right half.
    for (int direction = 1; direction <= 4; ++direction) {
        Glyph g = in;
        ASSERT_EQ(fold(direction, g), 0) << direction;
        ASSERT_GT(g.n(), 0);
        EXPECT_EQ(g.labels[0], 12);
        // The cut lies at the rounded middle of the box x 0..640, y 0..700.
        const double line = direction <= 2 ? 350.0 : 320.0;
        cases << "case " << direction << ' ' << line << '\n';
        write_contours(cases, "in", in);
        write_contours(cases, "out", g);
    }
    // The process id keeps test processes running at the same time off each other's files.
    const std::string base =
        ::testing::TempDir() + "fold_" + std::to_string(getpid());
    const std::string data = base + "_cases.txt", script = base + "_check.py";
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // Python opens them.
    std::ofstream(data) << cases.str();
    // Contours combine by symmetric difference, so a hole cuts whichever way it turns. The
    // differing area may reach half a unit times the result's boundary length, which leaves room
    // for rounded coordinates.
    std::ofstream(script) << R"PY(
import sys
from shapely.geometry import Polygon, box
from shapely.affinity import scale
bad = 0
def region(contours):
    r = Polygon()
    for p in contours:
        if len(p) >= 3:
            r = r.symmetric_difference(Polygon(p).buffer(0))
    return r
def mirror(r, d, line):
    if d <= 2:
        return scale(r, 1.0, -1.0, origin=(0, line))
    return scale(r, -1.0, 1.0, origin=(line, 0))
def check(c):
    global bad
    if c is None: return
    d, line, ins, outs = c
    orig = region(ins)
    big = 10000
    half = {1: box(-big, -big, big, line), 2: box(-big, line, big, big),
            3: box(-big, -big, line, big), 4: box(line, -big, big, big)}[d]
    kept = orig.intersection(half)
    want = kept.union(mirror(kept, d, line))
    got = region(outs)
    slack = 0.5 * got.length
    d1 = want.symmetric_difference(got).area
    d2 = got.symmetric_difference(mirror(got, d, line)).area
    if d1 > slack or d2 > slack:
        bad += 1
        print("direction", d, "area", want.area, got.area, "differences", d1, d2)
cur = None
for line in open(sys.argv[1]):
    f = line.split()
    if not f: continue
    if f[0] == "case":
        check(cur); cur = (int(f[1]), float(f[2]), [], [])
    else:
        v = list(map(float, f[1:]))
        (cur[2] if f[0] == "in" else cur[3]).append(list(zip(v[0::2], v[1::2])))
check(cur)
sys.exit(1 if bad else 0)
)PY";
    // Error output joins the pipe because the search for a missing module below reads it there.
    FILE* p = popen((std::string(TOV_PYTHON3) + " " + script + " " + data + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        output += buf;
    const int rc = pclose(p);
    std::remove(data.c_str());
    std::remove(script.c_str());
    // Tested before the exit code, since a failed import also ends Python with a nonzero one.
    if (output.find("No module named") != std::string::npos)
        GTEST_SKIP() << "python3-shapely not available";
    EXPECT_EQ(rc, 0) << output;
}

TEST(FoldCharacter, RefusedDirectionLeavesTheCharacter)
{
    for (int direction : {0, 5, -1}) {
        const Glyph in = test_glyph();
        Glyph g = in;
        EXPECT_EQ(fold(direction, g), 1);
        // As fold cuts the arrays to header[7], these comparisons also show that the count was
        // left alone.
        EXPECT_EQ(g.labels, in.labels);
        EXPECT_EQ(g.x, in.x);
        EXPECT_EQ(g.y, in.y);
    }
}

TEST(FoldCharacter, OddHeightIsCutAtTheRoundedMiddle)
{
    // A rectangle 0..100 x 0..31: folded downwards about y = 16 (15.5 rounded
    // away from zero), so the result spans y 0..32.
    Glyph g;
    g.polygon({{0, 0}, {100, 0}, {100, 31}, {0, 31}});
    ASSERT_EQ(fold(1, g), 0);
    float ymin = 1e9f, ymax = -1e9f;
    for (float v : g.y) {
        ymin = std::min(ymin, v);
        ymax = std::max(ymax, v);
    }
    // The bounds are exact because y = 0 mirrors to twice the line's height: a cut at 15 would
    // give 30, and one at 15.5 would give 31.
    EXPECT_EQ(ymin, 0.f);
    EXPECT_EQ(ymax, 32.f);
}

} // namespace
