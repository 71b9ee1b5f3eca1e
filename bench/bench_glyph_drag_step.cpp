// links: gui_glyph
// One drag step of the glyph editor on a large digitised outline: a change
// bracket that moves every point (the Bezier data is rebuilt from the
// digitised record at its end), then the painter paths of the outline. The
// outline is a ring of many circles, 24 points each, alternately curve and
// tangent points, so that the rebuild fits arcs everywhere.
// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqoutline.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<QZAQOutline> circles(int count)
{
    std::vector<int16_t> k;
    std::vector<float> x, y;
    for (int c = 0; c < count; ++c) {
        const double cx = 2000.0 * (c % 20), cy = 2000.0 * (c / 20), r = 700;
        for (int i = 0; i <= 24; ++i) {
            const double a = 2 * M_PI * (i % 24) / 24;
            k.push_back(int16_t(i == 0 ? 12 : (i == 24 ? 13 : (i % 2 ? 14 : 15))));
            x.push_back(float(cx + r * std::cos(a)));
            y.push_back(float(cy + r * std::sin(a)));
        }
    }
    RwsChar *ch = rws_char_new();
    rws_char_set_points(ch, int(k.size()), k.data(), x.data(), y.data());
    rws_char_set_body(ch, 15000);
    rws_char_set_outline_format(ch, 1);
    std::unique_ptr<QZAQOutline> o(QZAQOutline::create(ch));
    rws_char_free(&ch);
    return o;
}

void BM_DragStep(benchmark::State &state)
{
    std::unique_ptr<QZAQOutline> o = circles(int(state.range(0)));
    o->setSelection(QZAQOutlineSelection(0, unsigned(o->pointCount() - 1), 1));
    QZAQCharMapping m;
    m.setScale(800, -800).setResolution(15000, 15000);
    QZAQOutlinePath path;
    float d = 3;
    for (auto _ : state) {
        o->transformSelectedPoints(QTransform::fromTranslate(d, d), 0);
        o->toPainterPaths(path, &m);
        benchmark::DoNotOptimize(path.closedPath().elementCount());
        d = -d;
    }
    state.counters["points"] = o->pointCount();
}
BENCHMARK(BM_DragStep)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
