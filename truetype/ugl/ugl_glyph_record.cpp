#include "truetype/ugl/ugl_glyph_record.h"

#include <cstdio>
#include <cstdlib>

#include "util/util.h"

UglGlyphRecord* uglGlyphRecordNew(int32_t hcount, int32_t vcount)
{
    if (hcount < 0 || vcount < 0)
        return nullptr;
    auto* r = static_cast<UglGlyphRecord*>(zaqmalloc(sizeof(UglGlyphRecord)));
    if (!r)
        return nullptr;
    r->hcount = hcount;
    r->vcount = vcount;
    r->hedges = hcount ? static_cast<float*>(zaqmalloc(static_cast<size_t>(hcount) * sizeof(float)))
                       : nullptr;
    r->vedges = vcount ? static_cast<float*>(zaqmalloc(static_cast<size_t>(vcount) * sizeof(float)))
                       : nullptr;
    if ((hcount && !r->hedges) || (vcount && !r->vedges)) {
        uglGlyphRecordFree(r);
        return nullptr;
    }
    return r;
}

void uglGlyphRecordPrint(const UglGlyphRecord* record)
{
    if (!record)
        return;
    std::printf("horizontal stem edges: %d", record->hcount);
    for (int32_t i = 0; i < record->hcount && record->hedges; ++i)
        std::printf(" %g", static_cast<double>(record->hedges[i]));
    std::printf("\nvertical stem edges: %d", record->vcount);
    for (int32_t i = 0; i < record->vcount && record->vedges; ++i)
        std::printf(" %g", static_cast<double>(record->vedges[i]));
    std::printf("\n");
}

void uglGlyphRecordFree(UglGlyphRecord* record)
{
    if (!record)
        return;
    free_and_null(&record->hedges);
    free_and_null(&record->vedges);
    std::free(record);
}
