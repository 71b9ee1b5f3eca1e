// links: gui_fontfiles
// A font overview's pass over a font of the maker's format: open the block
// "iq" font made from DejaVu Sans (every glyph with a Unicode value, as
// fontTools reads it) and ask the metrics of every glyph through the font
// interface.
#include "fontstore/fontstore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gui/fontfiles/qzaqffzaqfont.h"

namespace {

// Runs the script that lists the glyphs as text, then writes one character per usable line. The
// result is an empty path if the script cannot be started.
std::string makeDejaVuFont()
{
    const std::string path = "/tmp/tov_bench_zaqfont_" + std::to_string(::getpid()) + ".iq";
    const std::string cmd = "/usr/bin/python3 " TOV_TEST_DATA_DIR
                            "/../truetype/data/dejavu_glyphs.py "
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return std::string();
    std::string text;
    char buf[65536];
    size_t n;
    // The buffer has no terminator, so exactly the n bytes read are appended.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        text.append(buf, n);
    pclose(p);
    std::remove(path.c_str());
    RwsFont *f = rws_font_new(0);
    rws_open(f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE);
    int32_t body = 2048;
    RwsFontItems items;
    items.BodySize = &body;
    rws_font_info_items(f, 1, items);
    RwsChar *ch = rws_char_new();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        int code = 0, points = 0, extra = 0;
        double advance, x0, y0, x1, y1;
        in >> code >> advance >> x0 >> y0 >> x1 >> y1 >> points >> extra;
        // Glyphs without points, such as a space, are left out, as are codes above 65534.
        if (points == 0 || code > 65534)
            continue;
        std::vector<int16_t> k;
        std::vector<float> x, y;
        std::vector<std::vector<double>> contour;
        std::string tok;
        // Writes the collected contour and empties it. The index runs one past the end and wraps,
        // so three points give four entries, the last repeating the first under its own 13 or 14
        // instead of 12. An empty contour writes nothing, which also avoids a modulo by zero.
        auto flush = [&] {
            for (size_t i = 0; !contour.empty() && i <= contour.size(); ++i) {
                const auto &pt = contour[i % contour.size()];
                k.push_back(i == 0 ? 12 : (pt[2] != 0 ? 13 : 14));
                x.push_back(static_cast<float>(pt[0]));
                y.push_back(static_cast<float>(pt[1]));
            }
            contour.clear();
        };
        // The rest of the line is a series of triples, x, y and a flag, with "|" between contours.
        // The first number of a triple has already been read as text, hence the stod.
        while (in >> tok) {
            if (tok == "|") {
                flush();
                continue;
            }
            std::vector<double> pt{std::stod(tok), 0, 0};
            in >> pt[1] >> pt[2];
            contour.push_back(pt);
        }
        // Writes the last contour when no "|" follows it; after a closing "|" it does nothing.
        flush();
        rws_char_init_for_font(f, ch, code);
        rws_char_set_points(ch, static_cast<int>(k.size()), k.data(), x.data(), y.data());
        rws_char_set_metrics(ch, code, advance, x0, 0, 0);
        rwbs_write(f, ch);
    }
    rws_char_free(&ch);
    rwbs_save(f);
    rws_close(f);
    rws_font_free(&f);
    return path;
}

void BM_OpenAndAskEveryGlyphsMetrics(benchmark::State &state)
{
    // The benchmark function may be entered several times while the iteration count is being
    // settled; the static keeps the font from being made again.
    static const std::string path = makeDejaVuFont();
    // QCoreApplication keeps references to argc and argv, so they are locals declared before it
    // and outlive it.
    int argc = 1;
    char name[] = "bench";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    for (auto _ : state) {
        // Constructed inside the loop, so opening and closing the font count towards the time.
        QZAQffZAQFont font(QString::fromStdString(path), 1);
        const int count = font.glyphCount(0);
        double sum = 0;
        for (int cid = 0; cid < count; ++cid) {
            double lsb = 0, rsb = 0, xMin = 0, xMax = 0;
            // Null is passed for the values that are not wanted.
            font.glyphMetrics(0, cid, 0, &lsb, &rsb, nullptr, nullptr, &xMin, nullptr, &xMax,
                              nullptr);
            sum += lsb + rsb + xMax - xMin;
        }
        benchmark::DoNotOptimize(sum);
        state.counters["glyphs"] = count;
    }
}
BENCHMARK(BM_OpenAndAskEveryGlyphsMetrics)->Unit(benchmark::kMillisecond);

} // namespace
