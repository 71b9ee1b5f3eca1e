/*
 * Builds, prints and frees a record that owns two separately allocated edge arrays. A count of
 * zero goes with a null array, so creation and printing judge each pointer together with its
 * count. Freeing releases the arrays before the record that points to them.
 */
#include "truetype/ugl/ugl_glyph_record.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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
    // A null array is a failure only beside a nonzero count. Both pointers are assigned by now, so
    // uglGlyphRecordFree can release a record of which only one array was obtained.
    if ((hcount && !r->hedges) || (vcount && !r->vedges)) {
        uglGlyphRecordFree(r);
        return nullptr;
    }
    return r;
}

void uglGlyphRecordPrint(const UglGlyphRecord* record, OutlineMessageFunc sink, void* context)
{
    if (!record || !sink)
        return;
    const auto line = [&](const char* title, int32_t count, const float* edges) {
        std::string text = title + std::to_string(count);
        char number[32];
        // With a null array the count is still printed, without any edges.
        for (int32_t i = 0; i < count && edges; ++i) {
            std::snprintf(number, sizeof number, " %g", static_cast<double>(edges[i]));
            text += number;
        }
        sink(context, text.c_str());
    };
    line("horizontal stem edges: ", record->hcount, record->hedges);
    line("vertical stem edges: ", record->vcount, record->vedges);
}

void uglGlyphRecordFree(UglGlyphRecord* record)
{
    if (!record)
        return;
    free_and_null(&record->hedges);
    free_and_null(&record->vedges);
    std::free(record);
}
