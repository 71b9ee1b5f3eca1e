// links: generator outline fontstore
// The conversion entry rwb_convert on a generated letter: the "g" of the generator's default
// comparison (built-in letters, written into a private temporary font) converted from the
// digitised form to the cubic one, the cubic "g" back to the digitised form, and the cubic "g"
// to the quadratic form.
#include "fontstore/fontstore.h"
#include "generator/generator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLetterG = 307;

// The digitised "g" as a character record, made once.
RwsChar* generated_letter()
{
    // Stays null after a failure, so the next caller tries again; after a success the same record
    // is shared by the three benchmarks.
    static RwsChar* letter = nullptr;
    if (letter)
        return letter;
    std::string folder, font;
    if (!make_temporary_font_path(&folder, &font))
        return nullptr;
    comparison_params p;
    int step = 0;
    std::fflush(stdout);
    // Standard output is sent to /dev/null while the comparison runs. The flush before it lets
    // earlier text reach its real destination, and the saved descriptor is put back afterwards.
    const int saved = ::dup(1);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
    }
    const int status = run_comparison(nullptr, p, font.c_str(), &step, nullptr);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    if (status == 0) {
        // These lengths must agree with size, kcap, dcap and pcap below, which tell the readers
        // how much room there is.
        std::vector<int16_t> image(200000), data(200000), khead(2000), kinds(30000);
        std::vector<float> x(30000), y(30000);
        float head[100] = {};
        int32_t size = 200000, unit = 60, st = 0, fn = 4, number = kLetterG, kcap = 2000,
                dcap = 200000, pcap = 30000;
        char kind = 's';
        rws(&fn, &unit, font.c_str(), image.data(), &size, &kind, &st,
            static_cast<int32_t>(font.size()));
        // The trailing 4, 1 and 2 are the lengths of "read", kind and "vx", passed separately just
        // as the font path's length is in the rws calls.
        rwbvdx("read", &unit, &number, &kind, "vx", image.data(), &size, head, khead.data(),
               &kcap, data.data(), &dcap, kinds.data(), x.data(), y.data(), &pcap, &st, 4, 1, 2);
        if (st == 0) {
            // The record takes its point count from head[7], its advance from head[8] and its left
            // bearing from head[9].
            letter = rws_char_new();
            rws_char_set_outline_format(letter, RWS_FORMAT_DIGITISED);
            rws_char_set_points(letter, static_cast<int>(head[7]), kinds.data(), x.data(),
                                y.data());
            rws_char_set_body(letter, 15000);
            rws_char_set_advance(letter, head[8]);
            rws_char_set_lsb(letter, head[9]);
        }
        fn = 5;
        rws(&fn, &unit, font.c_str(), image.data(), &size, &kind, &st,
            static_cast<int32_t>(font.size()));
    }
    // Reached whether or not the letter was made, so the temporary font does not outlive the call.
    remove_temporary_font_path(folder, font);
    return letter;
}

// Prepares the source once in the form from, then times the conversion to the form to.
void convert(benchmark::State& state, int from, int to)
{
    RwsChar* letter = generated_letter();
    if (!letter) {
        state.SkipWithError("the letter could not be generated");
        return;
    }
    // A private copy, since the conversion below would otherwise change the cached letter for the
    // other benchmarks.
    RwsChar* source = rws_char_dup(letter);
    // The cached letter is digitised, so a cubic source has to be made first, outside the timing.
    if (from == RWS_FORMAT_CUBIC)
        rwb_convert(source, 0, RWS_FORMAT_CUBIC, 0, nullptr);
    RwsChar* work = rws_char_new();
    int points = 0;
    for (auto _ : state) {
        // rwb_convert works in place, so the record is restored before each conversion. The copy
        // is included in the time.
        rws_char_copy(work, source);
        if (rwb_convert(work, 0, to, 0, nullptr) != 0) {
            state.SkipWithError("conversion failed");
            break;
        }
        points = rws_char_npoints(work);
    }
    state.counters["points in"] = rws_char_npoints(source);
    state.counters["points out"] = points;
    rws_char_free(&work);
    rws_char_free(&source);
}

void BM_ConvertVdxToBe(benchmark::State& state)
{
    convert(state, RWS_FORMAT_DIGITISED, RWS_FORMAT_CUBIC);
}
void BM_ConvertBeToVdx(benchmark::State& state)
{
    convert(state, RWS_FORMAT_CUBIC, RWS_FORMAT_DIGITISED);
}
void BM_ConvertBeToQq(benchmark::State& state)
{
    convert(state, RWS_FORMAT_CUBIC, RWS_FORMAT_QUADRATIC);
}

} // namespace

BENCHMARK(BM_ConvertVdxToBe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertBeToVdx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertBeToQq)->Unit(benchmark::kMicrosecond);
