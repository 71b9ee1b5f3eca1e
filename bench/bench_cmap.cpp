// links: sfnt
// The cmap editing form: decoding and encoding the cmap of DejaVu Sans and
// of a fontTools-built cmap whose formats 4, 12 and 14 cover the CJK
// ideographs (U+3400-U+4DBF, U+4E00-U+9FFF, U+20000-U+2A6DF, one
// variation sequence per unified ideograph), beside fontTools' decompile and
// compile of the same bytes (timed in Python, reported as manual time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "sfnt/sfnt.h"

namespace {

// Serves both sides of the comparison: the C++ code cuts the cmap bytes out of this file, and the
// Python script opens the same file so that fontTools knows its glyph order.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const char* kScript = R"PY(
import sys, time
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

def cjk_font():
    font = TTFont()
    font.setGlyphOrder(['.notdef'] + ['g%d' % i for i in range(1, 65000)])
    uni = {}
    n = 1
    for lo, hi in ((0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0x20000, 0x2A6DF)):
        for c in range(lo, hi + 1):
            uni[c] = 'g%d' % (1 + (n % 64999))
            n += 1
    cmap = newTable('cmap')
    cmap.tableVersion = 0
    cmap.tables = []
    for plat, enc, fmt in ((3, 1, 4), (3, 10, 12)):
        st = CmapSubtable.newSubtable(fmt)
        st.platformID, st.platEncID, st.language = plat, enc, 0
        st.cmap = {c: g for c, g in uni.items() if fmt == 12 or c <= 0xFFFF}
        cmap.tables.append(st)
    uvs = CmapSubtable.newSubtable(14)
    uvs.platformID, uvs.platEncID, uvs.language = 0, 5, 0
    uvs.cmap = {}
    uvs.uvsDict = {0xE0100: [(c, None if c % 3 else 'g%d' % (c % 60000 + 1)) for c in range(0x4E00, 0xA000)]}
    cmap.tables.append(uvs)
    font['cmap'] = cmap
    return font

if sys.argv[1] == 'build':
    font = cjk_font()
    open(sys.argv[2], 'wb').write(font['cmap'].compile(font))
else:
    # time <font or cjk> <cmap bytes> <decompile|compile>
    font = cjk_font() if sys.argv[2] == 'cjk' else TTFont(sys.argv[2])
    raw = open(sys.argv[3], 'rb').read()
    def decompile():
        t = newTable('cmap')
        t.decompile(raw, font)
        for st in t.tables:
            st.cmap
            if st.format == 14:
                st.uvsDict
        return t
    runs = 5
    if sys.argv[4] == 'decompile':
        start = time.perf_counter()
        for i in range(runs):
            decompile()
        print((time.perf_counter() - start) / runs)
    else:
        tables = [decompile() for i in range(runs)]
        start = time.perf_counter()
        for t in tables:
            t.compile(font)
        print((time.perf_counter() - start) / runs)
)PY";

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers test
// for emptiness.
std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Walks the table directory at the start of the font and returns a copy of the table named by tag.
// An absent tag or an entry that runs past the file gives an empty vector.
std::vector<uint8_t> font_table(const std::vector<uint8_t>& file, const char* tag)
{
    const uint8_t* p = file.data();
    const uint8_t* end = p + file.size();
    uint16_t count = 0;
    uint32_t version = 0;
    // The header is 12 bytes: version (4), table count (2) and 6 bytes of search fields that are
    // skipped. The readers move p forward, so the order of the calls is the order of the fields.
    if (SfntGetBE32(&version, &p, end) || SfntGetBE16(&count, &p, end) || SfntSkipBytes(6, &p, end))
        return {};
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t t = 0, sum = 0, offset = 0, length = 0;
        // The checksum is read just to bring p to the offset. The sum is formed in 64 bits because
        // it could wrap in 32: offset 0xFFFFFFF0 plus length 0x20 would become 0x10 and pass the
        // test. The bounds are tested before the tag, so a bad entry ahead of the wanted one also
        // ends the search.
        if (SfntGetBE32(&t, &p, end) || SfntGetBE32(&sum, &p, end) || SfntGetBE32(&offset, &p, end) ||
            SfntGetBE32(&length, &p, end) || uint64_t(offset) + length > file.size())
            return {};
        if (t == SfntStringToTag(tag))
            return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + length);
    }
    return {};
}

// Returns what the command wrote to its standard output. A pipe that cannot be opened gives an
// empty string, which fonttools() reads as zero seconds and reports as an error.
std::string run(const std::string& command)
{
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, got);
    ::pclose(p);
    return out;
}

// The cmap bytes in memory for the C++ benchmarks, and the same bytes as files for Python, so that
// both sides work on identical input.
struct Inputs {
    std::string dir, script, dejavuRaw, cjkRaw;
    std::vector<uint8_t> dejavu, cjk;

    Inputs()
    {
        // mkdtemp writes the final name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char templ[] = "/tmp/tov_bench_cmap_XXXXXX";
        dir = ::mkdtemp(templ) ? templ : "/tmp";
        script = dir + "/cmap.py";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before Python is started below.
        std::ofstream(script) << kScript;
        dejavu = font_table(read_file(kDejaVu), "cmap");
        dejavuRaw = dir + "/dejavu.cmap";
        std::ofstream(dejavuRaw, std::ios::binary)
            .write(reinterpret_cast<const char*>(dejavu.data()), static_cast<std::streamsize>(dejavu.size()));
        cjkRaw = dir + "/cjk.cmap";
        // Python has to finish writing the file before it is read back; run() waits for that,
        // since it reads to the end of the output and then closes the pipe. If nothing was
        // written, cjk stays empty and the benchmarks that use it skip.
        run("/usr/bin/python3 " + script + " build " + cjkRaw);
        cjk = read_file(cjkRaw);
    }
    const std::vector<uint8_t>& bytes(int which) const { return which == 0 ? dejavu : cjk; }
};

const Inputs& inputs()
{
    // Built at the first call and then shared by the benchmarks. They call inputs() before their
    // timed loops, so starting Python to build the CJK table is not measured.
    static Inputs in;
    return in;
}

void BM_CmapDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = inputs().bytes(static_cast<int>(state.range(0)));
    if (bytes.empty()) {
        state.SkipWithError("no cmap");
        return;
    }
    // The decoded form is freed inside the loop, so the reported time covers decoding and
    // releasing it.
    for (auto _ : state) {
        SfntCmapEdit* e = nullptr;
        benchmark::DoNotOptimize(SfntExtIntCmapEdit(bytes.data(), &e, static_cast<uint32_t>(bytes.size())));
        SfntFreeCmapEdit(&e);
    }
    state.SetLabel(state.range(0) == 0 ? "DejaVu Sans" : "CJK formats 4, 12, 14");
}

void BM_CmapEncode(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = inputs().bytes(static_cast<int>(state.range(0)));
    SfntCmapEdit* e = nullptr;
    // One decoded form is made ahead of the loop and encoded again in every iteration. The empty
    // test comes first so that the decoder is not called without bytes.
    if (bytes.empty() || SfntIsError(SfntExtIntCmapEdit(bytes.data(), &e, static_cast<uint32_t>(bytes.size())))) {
        state.SkipWithError("no cmap");
        return;
    }
    for (auto _ : state) {
        uint8_t* data = nullptr;
        uint32_t length = 0;
        benchmark::DoNotOptimize(SfntIntExtCmapEdit(e, &data, &length));
        std::free(data);
    }
    SfntFreeCmapEdit(&e);
    state.SetLabel(state.range(0) == 0 ? "DejaVu Sans" : "CJK formats 4, 12, 14");
}

// fontTools: one timed Python run per iteration (the mean of its own runs).
void fonttools(benchmark::State& state, const char* what)
{
    const Inputs& in = inputs();
    const bool cjk = state.range(0) == 1;
    // For the CJK case this gives "time cjk", the path of cjk.cmap and the mode. The word cjk
    // makes the script build its font in memory; otherwise it opens the font file named there.
    const std::string command = "/usr/bin/python3 " + in.script + " time " + (cjk ? std::string("cjk") : kDejaVu) +
                                " " + (cjk ? in.cjkRaw : in.dejavuRaw) + " " + what;
    for (auto _ : state) {
        // atof returns 0 for text that is not a number, so a failed run and an empty output both
        // end in the error branch.
        const double seconds = std::atof(run(command).c_str());
        if (seconds <= 0) {
            state.SkipWithError("fontTools did not run");
            break;
        }
        // Reports the time measured inside Python, which leaves out starting the interpreter and
        // building the font.
        state.SetIterationTime(seconds);
    }
    state.SetLabel(cjk ? "CJK formats 4, 12, 14" : "DejaVu Sans");
}

void BM_FontToolsDecompile(benchmark::State& state)
{
    fonttools(state, "decompile");
}

void BM_FontToolsCompile(benchmark::State& state)
{
    fonttools(state, "compile");
}

}  // namespace

BENCHMARK(BM_CmapDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmapEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// UseManualTime makes the library take the value from SetIterationTime. One iteration is enough
// because the script already averages five runs.
BENCHMARK(BM_FontToolsDecompile)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontToolsCompile)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
