// links: outline
// Rebuilds of a letter: backtobe after one run of a digitised "o" moved, and the contouring
// driver contour_be_outline on the cubic "o".
#include "outline/rebuild/rebuild.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Labels and coordinates run in parallel, one entry per point. khead is derived from them by
// header(), which has to be called again whenever points are added or removed.
struct Letter {
    std::vector<int16_t> labels, khead = std::vector<int16_t>(256);
    std::vector<float> x, y;

    void add(int16_t l, double px, double py)
    {
        labels.push_back(l);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
    // A circle of `sections` cubic sections.
    void circle(double c, double r, int sections, bool ccw)
    {
        const double step = 2 * M_PI / sections * (ccw ? 1 : -1);
        // Handle length for a cubic that follows an arc of angle step. With 8 sections and r = 300
        // it is 4/3 * tan(11.25 degrees) * 300, about 79.6. For a clockwise circle step is
        // negative and so is k, which keeps the handles pointing along the direction of travel.
        const double k = 4.0 / 3.0 * std::tan(step / 4) * r;
        add(12, c + r, c);
        for (int s = 0; s < sections; ++s) {
            double a0 = s * step, a1 = (s + 1) * step;
            add(14, c + r * std::cos(a0) - k * std::sin(a0), c + r * std::sin(a0) + k * std::cos(a0));
            add(14, c + r * std::cos(a1) + k * std::sin(a1), c + r * std::sin(a1) - k * std::cos(a1));
            // The last section ends on the literal start coordinates, since cos and sin of a full
            // turn may miss them by a rounding error and leave the contour open.
            add(13, s + 1 == sections ? c + r : c + r * std::cos(a1),
                s + 1 == sections ? c : c + r * std::sin(a1));
        }
    }
    int n() const { return static_cast<int>(labels.size()); }
    void header() { fkhvdx(labels.data(), x.data(), y.data(), n(), khead.data(), 256, nullptr); }
    // The view borrows the vectors' storage, so it is valid until the letter is resized or
    // destroyed.
    RebuildOutline view() const { return {n(), khead.data(), labels.data(), x.data(), y.data()}; }
};

Letter letter_o()
{
    Letter o;
    // Each circle gives 1 + 8 * 3 = 25 points, so the letter has 50; the two run in opposite
    // directions.
    o.circle(400, 300, 8, true);
    o.circle(400, 180, 8, false);
    o.header();
    return o;
}

Letter digitise(Letter& be)
{
    Letter d;
    d.labels.resize(4000);
    d.x.resize(4000);
    d.y.resize(4000);
    int count = 0, status = 0;
    betovdxnostpcor(be.khead.data(), 1.0f, be.labels.data(), be.x.data(), be.y.data(),
                    d.labels.data(), d.x.data(), d.y.data(), 4000, &count, &status);
    // The vectors were sized as output buffers. They are cut to the points written because n(),
    // and with it header(), goes by the size of labels.
    d.labels.resize(static_cast<size_t>(count));
    d.x.resize(static_cast<size_t>(count));
    d.y.resize(static_cast<size_t>(count));
    d.header();
    return d;
}

void BM_BackToBeOneRunMoved(benchmark::State& state)
{
    Letter be = letter_o();
    Letter digs = digitise(be);
    Letter moved = digs;
    // Shifts the first point labelled 14, from index 2 on, by 5 units in x and stops. digs keeps
    // the old position, so the two outlines differ in a single point; the count and labels stay
    // equal, and the copied khead is kept.
    for (int i = 2; i < moved.n(); ++i)
        if (moved.labels[static_cast<size_t>(i)] == 14) {
            moved.x[static_cast<size_t>(i)] += 5;
            break;
        }
    std::vector<int16_t> ol(2000);
    std::vector<float> ox(2000), oy(2000);
    for (auto _ : state) {
        RebuildTarget t{0, ol.data(), ox.data(), oy.data(), 2000};
        int status = 0;
        backtobe(digs.view(), moved.view(), be.view(), &t, 10.0f, &status);
        benchmark::DoNotOptimize(t.n);
    }
}
BENCHMARK(BM_BackToBeOneRunMoved);

void BM_ContourBeOutline(benchmark::State& state)
{
    const Letter o = letter_o();
    for (auto _ : state) {
        // Contouring works on a fresh copy, enlarged to the capacity of 3000 passed below. The
        // copy and the resizing are part of the measured time.
        Letter c = o;
        c.labels.resize(3000);
        c.x.resize(3000);
        c.y.resize(3000);
        float header[17] = {};
        // The count comes from o, because after the resizing c.n() would give 3000 instead of 50.
        header[7] = static_cast<float>(o.n());
        header[8] = 1000;
        header[9] = 100;
        header[10] = 600;
        header[11] = 300;
        header[12] = 100;
        header[13] = 700;
        header[15] = 700;
        float offsets[12] = {30, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0};
        // body and keep are passed by address, so they are set anew for every call.
        float body = 15000;
        int keep = 0, status = 0;
        contour_be_outline(header, c.khead.data(), 256, c.labels.data(), c.x.data(), c.y.data(),
                           3000, &body, 1.0f, 1.0f, offsets, 0, 0, &keep, 1, 1, 0, &status);
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_ContourBeOutline);

}  // namespace
