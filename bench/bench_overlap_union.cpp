// links: outline fontstore polyclipping
// Overlap removal of one letter: the union of the pen strokes of a "w" and a
// "k" as the letter generator builds them (curved stem endings, default pen),
// and of every letter of the default comparison that is built from
// overlapping strokes (the recorded fixture of the overlap tests), side by
// side with Clipper uniting the same contours flattened to polygons (arcs to
// within half a unit, nonzero fill). Run with --benchmark_repetitions=9
// --benchmark_report_aggregates_only=true for the medians.
#include "outline/overlap/overlap.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// One outline entry. In the two tables below, label 12 opens a contour, and the entries after it
// carry 13 or 14 until the next 12.
struct Pt {
    int label;
    float x, y;
};

// Two contours, and each one ends by repeating its starting point. The strokes nearly coincide
// where they meet: the first starts at y 2904.7373 and the second passes the same x at 2904.73755,
// so the union must cope with points a fraction of a unit apart.
const Pt kLetterW[] = {
    {12, 478.46167f, 2904.7373f}, {14, 291.555176f, 3075.71216f}, {14, 81.9233398f, 3217.91284f},
    {14, -146.041748f, 3328.35889f}, {13, -387.563721f, 3404.73706f}, {13, 478.46167f, 3904.73706f},
    {14, 719.983643f, 3828.35913f}, {14, 947.94873f, 3717.91235f}, {14, 1157.58057f, 3575.71216f},
    {13, 1344.48706f, 3404.7373f}, {13, 2381.66797f, 1608.40894f}, {13, 3021.53833f, 2904.73755f},
    {14, 2834.63184f, 3075.7124f}, {14, 2625.0f, 3217.91309f}, {14, 2397.03491f, 3328.35913f},
    {13, 2155.51294f, 3404.7373f}, {13, 3021.53833f, 3904.7373f}, {14, 3263.0603f, 3828.35938f},
    {14, 3491.02539f, 3717.9126f}, {14, 3700.65723f, 3575.7124f}, {13, 3887.56372f, 3404.7373f},
    {13, 2183.0127f, -47.6312256f}, {13, 478.46167f, 2904.7373f}, {12, -2064.61499f, 2904.7373f},
    {14, -2251.52148f, 3075.71216f}, {14, -2461.15332f, 3217.91284f}, {14, -2689.11841f, 3328.35889f},
    {13, -2930.64038f, 3404.73706f}, {13, -2064.61499f, 3904.73706f}, {14, -1823.09302f, 3828.35913f},
    {14, -1595.12793f, 3717.91235f}, {14, -1385.49609f, 3575.71216f}, {13, -1198.5896f, 3404.7373f},
    {13, -161.408691f, 1608.40894f}, {13, 478.46167f, 2904.73755f}, {14, 291.555176f, 3075.7124f},
    {14, 81.9233398f, 3217.91309f}, {14, -146.041748f, 3328.35913f}, {13, -387.563721f, 3404.7373f},
    {13, 478.46167f, 3904.7373f}, {14, 719.983643f, 3828.35938f}, {14, 947.94873f, 3717.9126f},
    {14, 1157.58057f, 3575.7124f}, {13, 1344.48706f, 3404.7373f}, {13, -360.063965f, -47.6312256f},
    {13, -2064.61499f, 2904.7373f},
};

// Four contours. The second shares a whole edge with the third, (3021.54, 2904.74) to (3887.56,
// 3404.74), and another with the fourth, (1344.49, 1952.37) to (2210.69, 2452.37). The shared
// edges have identical coordinates and run in opposite directions.
const Pt kLetterK[] = {
    {12, 478.46167f, 5904.7373f}, {14, 291.555176f, 6075.71191f}, {14, 81.9233398f, 6217.91309f},
    {14, -146.041748f, 6328.35889f}, {13, -387.563721f, 6404.7373f}, {13, 478.46167f, 6904.7373f},
    {14, 719.983643f, 6828.35938f}, {14, 947.94873f, 6717.91211f}, {14, 1157.58057f, 6575.71191f},
    {13, 1344.48706f, 6404.7373f}, {13, 1344.48706f, 1000.0f}, {14, 1531.39355f, 829.024658f},
    {14, 1741.02539f, 686.824219f}, {14, 1968.99097f, 576.37793f}, {13, 2210.51245f, 500.000244f},
    {13, 1344.48706f, 0.000244140625f}, {14, 1102.96509f, 76.3781738f}, {14, 874.999756f, 186.824463f},
    {14, 665.367676f, 329.024658f}, {13, 478.46167f, 500.000244f}, {13, 478.46167f, 5904.7373f},
    {12, 1344.48706f, 1952.36865f}, {13, 3021.53833f, 2904.73755f}, {13, 3887.56372f, 3404.7373f},
    {13, 2210.68652f, 2452.3728f}, {13, 1344.48706f, 1952.36865f}, {12, 3021.53833f, 2904.73755f},
    {14, 2834.63184f, 3075.7124f}, {14, 2625.0f, 3217.91309f}, {14, 2397.03491f, 3328.35913f},
    {13, 2155.51294f, 3404.7373f}, {13, 3021.53833f, 3904.7373f}, {14, 3263.0603f, 3828.35938f},
    {14, 3491.02539f, 3717.9126f}, {14, 3700.65723f, 3575.7124f}, {13, 3887.56372f, 3404.7373f},
    {13, 3021.53833f, 2904.73755f}, {12, 1344.48706f, 1952.36865f}, {13, 2210.68652f, 2452.3728f},
    {13, 3887.56372f, 1000.0f}, {14, 4074.47021f, 829.024658f}, {14, 4284.10205f, 686.824219f},
    {14, 4512.06738f, 576.37793f}, {13, 4753.58887f, 500.000244f}, {13, 3887.56372f, 0.000244140625f},
    {14, 3646.04175f, 76.3781738f}, {14, 3418.07642f, 186.824463f}, {14, 3208.44434f, 329.024658f},
    {13, 3021.53833f, 500.0f}, {13, 1344.48706f, 1952.36865f},
};

// Times the engine on one built-in letter. N is deduced from the array, so the point count handed
// to the driver cannot drift from the table.
template <size_t N>
void unite(benchmark::State& state, const Pt (&pts)[N])
{
    // Allocated once, outside the timed loop, and far longer than the input.
    std::vector<int16_t> labels(10000);
    std::vector<float> x(10000), y(10000), scratch(1000);
    for (auto _ : state) {
        // Each union reads its input afresh: the loader keeps the contours of
        // its latest loads, which a repeated union would find again.
        tov::hl_forget_loaded_contours();
        // The driver receives these arrays as writable pointers, so they are refilled on each
        // pass. The copying is therefore part of the measured time.
        for (size_t i = 0; i < N; ++i) {
            labels[i] = static_cast<int16_t>(pts[i].label);
            x[i] = pts[i].x;
            y[i] = pts[i].y;
        }
        // Slot 7 carries the point count into the driver and is read again after the call.
        float header[17] = {};
        header[7] = static_cast<float>(N);
        // Passed by address, so they are set anew on each pass and nothing carries over from the
        // previous call.
        int step = 1, substep = 1, mode = 3, status = 0;
        hl_driver(&step, &substep, &mode, labels.data(), x.data(), y.data(), scratch.data(),
                  scratch.data(), scratch.data(), header, &status);
        if (status != 0) state.SkipWithError("union failed");
        benchmark::DoNotOptimize(header[7]);
    }
}

void BM_UnionLetterW(benchmark::State& state) { unite(state, kLetterW); }
void BM_UnionLetterK(benchmark::State& state) { unite(state, kLetterK); }

} // namespace

BENCHMARK(BM_UnionLetterW);
BENCHMARK(BM_UnionLetterK);

namespace {

// One fixture letter. labels, x and y run in parallel and feed the engine; paths holds the same
// outline prepared in advance for Clipper, so flattening stays out of its timing.
struct Letter {
    std::string name;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    ClipperLib::Paths paths; // the contours as the engine reads them, flattened
};

// One unit becomes 16 integer steps, so 478.46167 is stored as 7655. Rounding moves a coordinate
// by at most 1/32 unit, well below the half unit allowed for flattening.
constexpr double kClipperScale = 16.0; // Clipper works on integers

// The contours of a letter as the engine reads them (curve runs as biarcs),
// each arc flattened to within half a unit.
ClipperLib::Paths flatten(const Letter &l) {
    ClipperLib::Paths out;
    auto set = std::make_unique<tov::HlContourSet>();
    // The builder gets writable copies, because the letter itself is const here and the engine
    // benchmark reads it later.
    std::vector<int16_t> labels(l.labels);
    std::vector<float> x(l.x), y(l.y);
    int st = 0;
    tov::hl_build_polygon(*set, static_cast<int>(labels.size()), labels.data(), x.data(), y.data(),
                          st);
    auto put = [](ClipperLib::Path &p, double px, double py) {
        p.push_back({static_cast<ClipperLib::cInt>(std::lround(px * kClipperScale)),
                     static_cast<ClipperLib::cInt>(std::lround(py * kClipperScale))});
    };
    // Contours and points are numbered from 1, while the arrays start at 0, hence the p - 1 and q
    // - 1 below.
    for (int c = 1; c <= set->contour_count; ++c) {
        ClipperLib::Path path;
        const int f = set->contour_first(c), last = set->contour_last(c);
        for (int p = f; p <= last; ++p) {
            // The last point is followed by the first, which closes the contour.
            const int q = p < last ? p + 1 : f;
            const double ax = set->x[p - 1], ay = set->y[p - 1];
            // An edge contributes its start point only; its end is written as the start of the
            // next edge, so no point appears twice.
            put(path, ax, ay);
            // A last digit of 1 in kind marks an arc. Other edges are straight and need nothing
            // more.
            if (set->kind[p - 1] % 10 != 1) continue;
            const double cx = set->cx[p - 1], cy = set->cy[p - 1], r = set->r[p - 1];
            const double a0 = std::atan2(ay - cy, ax - cx);
            // The difference of two atan2 results can have the wrong sign for the direction of
            // travel, so it is corrected below.
            double sweep = std::atan2(set->y[q - 1] - cy, set->x[q - 1] - cx) - a0;
            const double two_pi = 2 * std::acos(-1.0);
            // The sign of r gives the direction: positive is counterclockwise. From 170 to -170
            // degrees the raw sweep is -340; with r > 0 it becomes 20, with r < 0 it stays -340.
            if (r > 0) {
                while (sweep < 0) sweep += two_pi;
            } else {
                while (sweep > 0) sweep -= two_pi;
            }
            // A chord spanning this angle lies at most half a unit from the arc. For r = 500 the
            // angle is about 0.0895 radians, so a quarter circle takes 18 chords. The max keeps
            // acos in range for radii below half a unit, where the angle becomes pi.
            const double step = 2 * std::acos(std::max(0.0, 1 - 0.5 / std::fabs(r)));
            const int k = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / step)));
            // Measured from the start point instead of taken from r, so the intermediate points
            // begin on the circle that really passes through it.
            const double rad = std::hypot(ax - cx, ay - cy);
            // Interior points only, since both ends are written as edge starts.
            for (int i = 1; i < k; ++i) {
                const double a = a0 + sweep * i / k;
                put(path, cx + rad * std::cos(a), cy + rad * std::sin(a));
            }
        }
        out.push_back(std::move(path));
    }
    return out;
}

// A function-local static is built on first use, so it is ready when register_letters runs during
// static initialisation.
std::vector<Letter> &letters() {
    static std::vector<Letter> all;
    return all;
}

// Does the same work as unite, on a letter from the fixture. The letter must have at most 10000
// points, the length of the buffers, which register_letters checks.
void engine_union(benchmark::State &state, const Letter *l) {
    const std::size_t n = l->labels.size();
    std::vector<int16_t> labels(10000);
    std::vector<float> x(10000), y(10000), scratch(1000);
    for (auto _ : state) {
        tov::hl_forget_loaded_contours(); // as in unite
        std::copy(l->labels.begin(), l->labels.end(), labels.begin());
        std::copy(l->x.begin(), l->x.end(), x.begin());
        std::copy(l->y.begin(), l->y.end(), y.begin());
        float header[17] = {};
        header[7] = static_cast<float>(n);
        int step = 1, substep = 1, mode = 3, status = 0;
        hl_driver(&step, &substep, &mode, labels.data(), x.data(), y.data(), scratch.data(),
                  scratch.data(), scratch.data(), header, &status);
        if (status != 0) state.SkipWithError("union failed");
        benchmark::DoNotOptimize(header[7]);
    }
}

// Building the Clipper object and adding the paths are timed along with the union, as the engine's
// loading of its input is. The flag true declares the paths closed, which supplies the edge from
// last point to first.
void clipper_union(benchmark::State &state, const Letter *l) {
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(l->paths, ClipperLib::ptSubject, true);
        ClipperLib::Paths result;
        clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(result.data());
    }
}

// Reads the fixture and registers an engine and a Clipper benchmark per
// letter; nothing is registered when the fixture cannot be read.
int register_letters() {
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/overlap/letters_unmerged.txt");
    std::string word;
    while (in >> word && word == "letter") {
        // A record is the word "letter", three values with a filler word after each, the point
        // count, then that many triples of label, x and y. The filler words are read and dropped.
        std::string l, s1, style, s2, tex, s3;
        int n = 0;
        in >> l >> s1 >> style >> s2 >> tex >> s3 >> n;
        // A bad count ends the reading, because the start of the next record can no longer be
        // found. Letters read before it are kept.
        if (!in || n <= 0 || n > 10000) break;
        Letter letter;
        letter.name = l + "/style" + style + "/textura" + tex;
        for (int i = 0; i < n; ++i) {
            int lab = 0;
            float px = 0.f, py = 0.f;
            in >> lab >> px >> py;
            letter.labels.push_back(static_cast<int16_t>(lab));
            letter.x.push_back(px);
            letter.y.push_back(py);
        }
        // A letter cut short by the end of the file is dropped whole.
        if (!in) break;
        letter.paths = flatten(letter);
        letters().push_back(std::move(letter));
    }
    // Registration waits until the last letter is stored: the benchmarks keep pointers into the
    // vector, and a later push_back could move its elements.
    for (const Letter &l : letters()) {
        benchmark::RegisterBenchmark(("Engine/" + l.name).c_str(), engine_union, &l);
        benchmark::RegisterBenchmark(("Clipper/" + l.name).c_str(), clipper_union, &l);
    }
    return 0;
}

// Initialising this constant runs the registration before main, so the letters are known when the
// benchmarks are selected.
const int registered = register_letters();

} // namespace
