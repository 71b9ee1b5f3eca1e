// links: gui_character generator
// The generator window's display after each regeneration: the 26 lowercase
// letters of a generated font (written into a private temporary folder with
// the default parameters) loaded and drawn through character objects into a
// QImage, once from a freshly opened font and once again from characters
// that keep their outlines. The skeleton is the one the build writes beside
// the benchmark's folder (build/skeleton.vdx), or the file TOV_SKELETON names.
#include "generator/generator.h"
#include "gui/glyph/character/qzaqffcharacter.h"
#include "gui/fontfiles/qzaqffzaqfont.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct GeneratedFont {
    std::string folder, font;
    bool ok = false;
    GeneratedFont()
    {
        int status = 0;
        bench::Silence quiet;
        skeleton_font *skeleton = readvdxfont(bench::skeleton_path().c_str(), &status);
        if (!skeleton || !make_temporary_font_path(&folder, &font))
            return;
        comparison_params p;
        int step = 0;
        ok = run_comparison(skeleton, p, font.c_str(), &step, nullptr) == 0;
        free_skeleton_font(&skeleton);
    }
    ~GeneratedFont() { remove_temporary_font_path(folder, font); }
};

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

// Draws the letters a to z side by side, as the generator window does.
void drawLetters(std::vector<std::unique_ptr<QZAQffCharacter>> &letters, QImage &img)
{
    img.fill(Qt::white);
    QPainter painter(&img);
    double x = 10;
    for (auto &ch : letters) {
        ch->setMappingAt(x, 120, 100, 100, 1);
        ch->draw(&painter, QPalette(), nullptr);
        x += ch->deviceAdvanceWidth();
    }
}

void BM_LoadAndDrawLetters(benchmark::State &state)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app();
    GeneratedFont gen;
    if (!gen.ok) {
        state.SkipWithError("no skeleton font or generation failed");
        return;
    }
    QImage img(3000, 160, QImage::Format_ARGB32_Premultiplied);
    const bool keep = state.range(0) != 0;
    std::unique_ptr<QZAQffZAQFont> font;
    std::vector<std::unique_ptr<QZAQffCharacter>> letters;
    auto open = [&] {
        letters.clear();
        font.reset(new QZAQffZAQFont(QString::fromStdString(gen.font), 1));
        for (int n = 301; n <= 326; ++n) {
            letters.emplace_back(new QZAQffCharacter);
            letters.back()->setFontInfo(font.get(), 0);
            letters.back()->setGid(n);
            letters.back()->setShowFlags(0x4A600A1);
        }
    };
    open();
    for (auto _ : state) {
        if (!keep)
            open();
        drawLetters(letters, img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_LoadAndDrawLetters)->Arg(0)->Arg(1)->ArgNames({"kept"})->Unit(benchmark::kMillisecond);

} // namespace
