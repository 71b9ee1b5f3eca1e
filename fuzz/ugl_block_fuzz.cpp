// Fuzz target: the bytes inserted as a character block of kind 2 and of kind
// 8 into repositories, every glyph read prepared for drawing, its header
// values and names asked for, and the numbers translated both ways.
#include "truetype/truetype.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    StrSidTable* names = StrSidNew();
    for (int kind = 0; kind < 2; ++kind) {
        UGL* p = uglNew();
        uglSetSids(p, names);
        std::vector<uint8_t> data(bytes, bytes + size);
        const int st = kind == 0 ? uglRwbBlockInsert(p, 0, data.data(), data.size(), 1)
                                 : uglUfsFontInsert(p, 0, data.data(), data.size(), 1);
        for (uint32_t i = 0; st == 0 && i < uglNumGlyphs(p) && i < 300; ++i) {
            const int32_t index = static_cast<int32_t>(i);
            RwsChar* rec = uglIndexRwbData(p, index, UGL_RWB_PREPARE);
            uglIndexRwbDataFree(p, index, &rec);
            int32_t n = 0, flags = 0, number = 0, body = 0;
            uglRwbBlockHeader(p, index, &n, &flags, &number, &body, nullptr, nullptr, nullptr, nullptr);
            uglIndexName(p, index);
            int32_t advance = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            uglItemInfo(p, i, nullptr, nullptr, nullptr, nullptr, nullptr, &advance, &x0, &y0, &x1, &y1);
        }
        uglSort(p, 1);
        uglSetSids(p, nullptr);
        uglFree(&p);
        std::vector<uint8_t> copy(bytes, bytes + size);
        if (kind == 0)
            uglRwbToUfs(copy.data(), copy.size(), nullptr, names);
        else
            uglUfsToRwb(copy.data(), copy.size(), nullptr, names);
    }
    StrSidFree(&names);
    return 0;
}
