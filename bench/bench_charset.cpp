// links: gui_fontfiles
// The character set's rebuild over a code list of 65,535 entries, as a font
// overview of a large font does at every change of its filter: a filter of
// code ranges over number codes, and wildcard name patterns over glyph-name
// codes.
#include "fontstore/fontstore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui/fontfiles/qzaqffcharset.h"

namespace {

constexpr uint32_t kEntries = 65535;

void fill(ZAQCodeGidList &list, const std::vector<std::string> *names)
{
    UCL *l = list.beginEdit();
    uclResize(l, kEntries);
    for (uint32_t i = 0; i < kEntries; ++i) {
        UCLEntry *e = uclEntryAt(l, i);
        if (names)
            uclValueSetName(&e->code, (*names)[i].c_str());
        else
            uclValueSetNumber(&e->code, i);
        uclGlyphValueSetNumber(&e->glyph, i);
    }
    if (names)
        uclSetCodeType(l, UCLNamType, kUclNameSize);
    else
        uclSetCodeType(l, UCLNumType, 4);
    uclSetGlyphType(l, UCLNumType, 4);
    uclSetFlags(l, UCL_VALID, 2);
}

void BM_RebuildRangeFilter(benchmark::State &state)
{
    ZAQCodeGidList list;
    fill(list, nullptr);
    QZAQffCharset set;
    set.setCodeList(list);
    const QString filters[] = {QStringLiteral("0x20-0x7e, 0x4e00-0x9fff"), QStringLiteral("0x100-0xffff")};
    int k = 0;
    for (auto _ : state) {
        set.setFilterText(filters[k++ & 1]);
        benchmark::DoNotOptimize(set.count());
    }
}
BENCHMARK(BM_RebuildRangeFilter)->Unit(benchmark::kMillisecond);

void BM_RebuildNamePatterns(benchmark::State &state)
{
    std::vector<std::string> names;
    names.reserve(kEntries);
    char buffer[16];
    for (uint32_t i = 0; i < kEntries; ++i) {
        std::snprintf(buffer, sizeof buffer, "uni%04X", i);
        names.emplace_back(buffer);
    }
    ZAQCodeGidList list;
    fill(list, &names);
    QZAQffCharset set;
    set.setCodeList(list);
    const QString filters[] = {QStringLiteral("names: uni00*, uni4E??"), QStringLiteral("uni[0-3]*")};
    int k = 0;
    for (auto _ : state) {
        set.setFilterText(filters[k++ & 1]);
        benchmark::DoNotOptimize(set.count());
    }
}
BENCHMARK(BM_RebuildNamePatterns)->Unit(benchmark::kMillisecond);

} // namespace
