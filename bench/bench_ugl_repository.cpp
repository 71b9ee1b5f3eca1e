// links: truetype fontstore outline util
// The glyph repository: opening a DejaVu-sized quadratic block font (5,918
// characters of two contours, 34 points with their closing entries, body
// 2048) and reading every glyph through the repository, beside reading every
// character with the font store alone; interning 65,535 glyph names and
// looking each up by string and by SID.
#include "truetype/truetype.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr int kChars = 5918;

// Writes the test font on the first call and returns the same path afterwards. The benchmarks call
// it before their loops, so the writing is not timed. The process number in the name keeps
// simultaneous runs apart.
const std::string& font_path()
{
    static std::string path;
    if (!path.empty())
        return path;
    path = "/tmp/tov_bench_ugl_" + std::to_string(::getpid()) + ".iq";
    std::remove(path.c_str());
    RwsFont* font = rws_font_new(0);
    rws_open(font, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE);
    int32_t body = 2048;
    RwsFontItems it;
    it.BodySize = &body;
    rws_font_info_items(font, 1, it);
    RwsChar* ch = rws_char_new();
    const int n = 34;  // 20 + 12 points and two closing entries
    int16_t k[n];
    float x[n], y[n];
    for (int c = 0; c < kChars; ++c) {
        // Spreads the characters over the number range: the first is 32, the last 32 + 5917 * 11 =
        // 65119, still within 16 bits.
        const int number = 32 + c * 11;
        for (int i = 0; i < n; ++i) {
            // Entries 0 to 20 are the outer contour and 21 to 33 the inner one. The modulo brings
            // entries 20 and 33 back to j = 0, which repeats the starting points and closes the
            // contours.
            const bool outer = i < 21;
            const int j = outer ? i % 20 : (i - 21) % 12;
            // The outer radius runs from 700 to 799, so neighbouring characters differ in outline.
            const double r = outer ? 700 + c % 100 : 300;
            const double a = 2 * 3.14159265358979 * j / (outer ? 20 : 12);
            // Label 12 opens a contour; after that, odd positions get 14 and even ones 13,
            // including the closing entry.
            k[i] = static_cast<int16_t>(i == 0 || i == 21 ? 12 : (j % 2 ? 14 : 13));
            x[i] = static_cast<float>(std::lround(1000 + r * std::cos(a)));
            y[i] = static_cast<float>(std::lround(700 + r * std::sin(a)));
        }
        rws_char_init_for_font(font, ch, number);
        rws_char_set_points(ch, n, k, x, y);
        rws_char_set_metrics(ch, number, 2000, 200, 0, 0);
        rwbs_write(font, ch);
    }
    rws_char_free(&ch);
    // Saving comes after the last write and before the font is closed.
    rwbs_save(font);
    rws_close(font);
    rws_font_free(&font);
    return path;
}

// Opening and freeing the repository are inside the loop, so the time covers a complete pass over
// the font.
void BM_RepositoryOpenAndReadEveryGlyph(benchmark::State& state)
{
    const std::string& path = font_path();
    for (auto _ : state) {
        UGL* p = nullptr;
        uglRwsFontOpen(path.c_str(), RWS_OPEN_READ, &p);
        int64_t points = 0;
        for (uint32_t i = 0; i < uglNumGlyphs(p); ++i) {
            // The record obtained for an index is handed back with the same index before the next
            // one is requested.
            RwsChar* rec = uglIndexRwbData(p, static_cast<int32_t>(i), 0);
            points += rws_char_npoints(rec);
            uglIndexRwbDataFree(p, static_cast<int32_t>(i), &rec);
        }
        benchmark::DoNotOptimize(points);
        uglFree(&p);
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_RepositoryOpenAndReadEveryGlyph)->Unit(benchmark::kMillisecond);

// The baseline for the repository: the same file and the same point sum, but a single record is
// reused for all characters.
void BM_FontStoreOpenAndReadEveryCharacter(benchmark::State& state)
{
    const std::string& path = font_path();
    for (auto _ : state) {
        RwsFont* font = rws_font_new(0);
        rws_open(font, path.c_str(), nullptr, RWS_OPEN_READ);
        int32_t* numbers = nullptr;
        int count = 0;
        rws_font_charnum_list(font, 1, &numbers, &count);
        RwsChar* ch = rws_char_new();
        int64_t points = 0;
        for (int i = 0; i < count; ++i) {
            rwbs_read(font, ch, numbers[i], 0);
            points += rws_char_npoints(ch);
        }
        benchmark::DoNotOptimize(points);
        rws_char_free(&ch);
        // The number list belongs to the caller, who releases it with free.
        std::free(numbers);
        rws_close(font);
        rws_font_free(&font);
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_FontStoreOpenAndReadEveryCharacter)->Unit(benchmark::kMillisecond);

void BM_InternAndLookUpGlyphNames(benchmark::State& state)
{
    constexpr uint32_t kNames = 65535;
    std::vector<std::string> names;
    // The multiplication stays below 2^32, and since 1000003 is prime and larger than the count,
    // the names are distinct. They come out in scattered order: i = 1 gives uni40503.alt, i = 25
    // gives uni12572.alt.
    for (uint32_t i = 0; i < kNames; ++i)
        names.push_back("uni" + std::to_string((i * 40503u) % 1000003u) + ".alt");
    for (auto _ : state) {
        StrSidTable* t = StrSidNew();
        for (const std::string& n : names)
            StrSidAdd(t, n.c_str());
        // Sorting stands between the last addition and the first lookup by string.
        StrSidSort(t);
        uint64_t sum = 0;
        for (const std::string& n : names)
            sum += StrSidFind(t, n.c_str());
        // SIDs are read from 1 to kNames, which relies on the names being distinct, so that none
        // shares a SID.
        for (uint32_t sid = 1; sid <= kNames; ++sid)
            sum += StrSidString(t, sid)[0];
        benchmark::DoNotOptimize(sum);
        StrSidFree(&t);
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_InternAndLookUpGlyphNames)->Unit(benchmark::kMillisecond);

}  // namespace
