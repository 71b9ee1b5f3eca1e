// links: generator outline fontstore
// One comparison of the generator window (the five steps with the default
// parameters and the default skeleton, written into a private temporary font)
// and one cubic export of the font it wrote. The skeleton is the one the build
// writes beside the benchmark's folder (build/skeleton.vdx), or the file that
// TOV_SKELETON names.
#include "generator/generator.h"

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct Road {
    skeleton_font* skeleton = nullptr;
    std::string folder, font;
    Road()
    {
        int status = 0;
        bench::Silence quiet;
        skeleton = readvdxfont(bench::skeleton_path().c_str(), &status);
        make_temporary_font_path(&folder, &font);
    }
    ~Road()
    {
        free_skeleton_font(&skeleton);
        remove_temporary_font_path(folder, font);
    }
};

void BM_Comparison(benchmark::State& state)
{
    Road road;
    if (!road.skeleton || road.font.empty()) {
        state.SkipWithError("no skeleton font or temporary folder");
        return;
    }
    comparison_params p;
    bench::Silence quiet;
    for (auto _ : state) {
        int step = 0;
        int status = run_comparison(road.skeleton, p, road.font.c_str(), &step, nullptr);
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_Comparison)->Unit(benchmark::kMillisecond);

void BM_CubicExport(benchmark::State& state)
{
    Road road;
    if (!road.skeleton || road.font.empty()) {
        state.SkipWithError("no skeleton font or temporary folder");
        return;
    }
    comparison_params p;
    bench::Silence quiet;
    int step = 0;
    run_comparison(road.skeleton, p, road.font.c_str(), &step, nullptr);
    std::string out = road.folder + "/export.ovx";
    for (auto _ : state) {
        int status = tov_export_font_file(road.font.c_str(), out.c_str(), 2, 15000, 7000, 4000,
                                          3000);
        benchmark::DoNotOptimize(status);
    }
    ::unlink(out.c_str());
}
BENCHMARK(BM_CubicExport)->Unit(benchmark::kMillisecond);

} // namespace
