// links: outline fontstore
// Contouring one letter: an "o" of two contours of curve points and a stem with corners,
// grown with the generator's widths (x only, corner mode 2).
#include "outline/geometry/geometry.h"
#include "outline/contouring/contouring.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Appends m + 1 points: k % m brings the last one back to angle 0, so the contour closes on
// exactly its first point. The first point gets label 12 and the others 14. Coordinates are
// rounded to whole units.
void add_ellipse(std::vector<int16_t>& l, std::vector<float>& x, std::vector<float>& y, double cx,
                 double cy, double rx, double ry, int m, bool ccw)
{
    for (int k = 0; k <= m; ++k) {
        double a = (ccw ? 1 : -1) * 2 * 3.14159265358979 * (k % m) / m;
        l.push_back(k == 0 ? 12 : 14);
        x.push_back(static_cast<float>(std::round(cx + rx * std::cos(a))));
        y.push_back(static_cast<float>(std::round(cy + ry * std::sin(a))));
    }
}

void BM_ContourLetter(benchmark::State& state)
{
    std::vector<int16_t> l0;
    std::vector<float> x0, y0;
    // The outer contour adds 33 points and the inner one 29, in opposite directions, so l0 holds
    // 62.
    add_ellipse(l0, x0, y0, 2500, 3500, 2400, 3600, 32, true);
    add_ellipse(l0, x0, y0, 2500, 3500, 1600, 2800, 28, false);
    const int cap = 1000;
    std::vector<int16_t> labels(cap), khead(1000);
    std::vector<float> x(cap), y(cap);
    std::vector<std::vector<float>> w(9, std::vector<float>(cap));
    float* work[9];
    for (int k = 0; k < 9; ++k)
        work[k] = w[k].data();
    contouring_settings_defaults();
    lgcn_parameters(60, 0, 1, 2, 1, 0, 0, 2000, 0.1f, 2, 2, 5, 0.1f, 1e-5f, 50, 0.1f, nullptr);
    for (auto _ : state) {
        // lgcn receives the arrays and n through writable pointers, so the count and the points
        // are restored from l0, x0 and y0 in every iteration. fkhvdx must run after the copy, as
        // it fills khead from these points and lgcn takes khead as input.
        int n = static_cast<int>(l0.size());
        std::copy(l0.begin(), l0.end(), labels.begin());
        std::copy(x0.begin(), x0.end(), x.begin());
        std::copy(y0.begin(), y0.end(), y.begin());
        fkhvdx(labels.data(), x.data(), y.data(), n, khead.data(), 1000, nullptr);
        int status = 0;
        lgcn(labels.data(), x.data(), y.data(), cap, work, khead.data(), 1000, &n, static_cast<int>(state.range(0)), &status);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ContourLetter)->Arg(0)->Arg(1);

} // namespace
