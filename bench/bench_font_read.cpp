// links: fontstore outline
// Reading every character of a 300-character font through the font handle
// (rwbs_read with "next"): once from a sequential "vx" font, once from a
// block "ii" font.
#include "fontstore/fontstore.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string make_font(const char* ext)
{
    std::string path = "/tmp/tov_bench_font_read_" + std::to_string(::getpid()) + "." + ext;
    std::remove(path.c_str());
    RwsFont* font = rws_font_new(0);
    rws_open(font, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE);
    RwsChar* ch = rws_char_new();
    const int n = 81; // an outer and an inner contour of 40 points each, closed
    int16_t k[n];
    float x[n], y[n];
    for (int c = 1; c <= 300; ++c) {
        for (int i = 0; i < n; ++i) {
            double r = i < 41 ? 400 + c : 200;
            double a = 2 * 3.14159265358979 * ((i < 41 ? i : i - 41) % 40) / 40;
            k[i] = static_cast<int16_t>(i == 0 || i == 41 ? 12 : 14);
            x[i] = static_cast<float>(std::round(500 + r * std::cos(a)));
            y[i] = static_cast<float>(std::round(500 + r * std::sin(a)));
        }
        rws_char_set_points(ch, n, k, x, y);
        rws_char_set_number_widths(ch, c, 1200, 50);
        rwbs_write(font, ch);
    }
    rwbs_save(font);
    rws_char_free(&ch);
    rws_font_free(&font);
    return path;
}

void read_all(benchmark::State& state, const char* ext)
{
    std::string path = make_font(ext);
    RwsFont* font = rws_font_new(0);
    rws_open(font, path.c_str(), nullptr, RWS_OPEN_READ);
    RwsChar* ch = rws_char_new();
    for (auto _ : state) {
        int count = 0;
        for (int n = -1; rwbs_read(font, ch, n, 1) == 0; n = ch->number)
            ++count;
        benchmark::DoNotOptimize(count);
    }
    rws_char_free(&ch);
    rws_font_free(&font);
    std::remove(path.c_str());
}

void BM_ReadSequentialFont(benchmark::State& state) { read_all(state, "vdx"); }
void BM_ReadBlockFont(benchmark::State& state) { read_all(state, "ii"); }

} // namespace

BENCHMARK(BM_ReadSequentialFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBlockFont)->Unit(benchmark::kMillisecond);
