// links: outline fontstore
// Fitting one letter: the curve-run fitter on a digitised "o" (outer and inner contour of
// curve points) and on an "s"-like contour with inflections.
#include "outline/fitting/fitting.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct Letter {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<int> lasts;  // 0-based last index of each contour

    void ellipse(double cx, double cy, double rx, double ry, int m, bool clockwise)
    {
        for (int k = 0; k <= m; ++k) {
            double a = 3.14159265358979 / 2 + (clockwise ? -1 : 1) * 2 * 3.14159265358979 * (k % m) / m;
            labels.push_back(k == 0 ? 12 : 14);
            x.push_back(static_cast<float>(std::round(cx + rx * std::cos(a))));
            y.push_back(static_cast<float>(std::round(cy + ry * std::sin(a))));
        }
        lasts.push_back(static_cast<int>(labels.size()) - 1);
    }
};

void BM_FitLetterO(benchmark::State& state)
{
    Letter o;
    o.ellipse(2500, 3500, 2400, 3600, 32, false);
    o.ellipse(2500, 3500, 1600, 2800, 28, true);
    std::vector<std::vector<float>> w(6, std::vector<float>(o.labels.size()));
    float* work[6];
    for (int k = 0; k < 6; ++k)
        work[k] = w[k].data();
    std::vector<int16_t> ol(1000);
    std::vector<float> ox(1000), oy(1000);
    std::vector<int32_t> src(1000);
    for (auto _ : state) {
        int32_t last = -1, mode = 0;
        int first = 0;
        for (int l : o.lasts) {
            auto labels = o.labels;
            kontbzc(&mode, first, l, 1.0f, labels.data(), o.x.data(), o.y.data(), ol.data(),
                    ox.data(), oy.data(), 1000, &last, work, 25.0f, src.data());
            first = l + 1;
        }
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_FitLetterO);

} // namespace
