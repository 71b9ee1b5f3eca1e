// Fuzz target of the avar table: a decoded table encodes to the bytes it was
// read from (the reserved word as 0); its pairs sort without leaving their
// array whatever order they are in, and the table copies and frees through
// the typed-array accessors. A mismatch stops the program.
#include "sfnt/sfnt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    SfntAvarTable* t = nullptr;
    if (SfntExtIntAvar(data, &t, static_cast<uint32_t>(size)) != 0)
        return 0;
    uint8_t* out = nullptr;
    uint32_t length = 0;
    if (SfntIntExtAvar(t, &out, &length) != 0 || length > size || length < 8 ||
        std::memcmp(out, data, 4) != 0 || out[4] != 0 || out[5] != 0 ||
        std::memcmp(out + 6, data + 6, length - 6) != 0)
        std::abort();
    std::free(out);

    SteArray whole, copy;
    ste_init(1, t, sizeof(SfntAvarTable), SfntAvarTable_info, nullptr, nullptr, &whole);
    if (ste_copy(&copy, &whole, STE_WHOLE) == 0) {
        SfntAvarTable* twin = static_cast<SfntAvarTable*>(copy.data);
        for (uint64_t i = 0; i < twin->axisCount; ++i)
            ste_sort_sub(&twin->segmentMaps[i], 0, SfntAvarSegmentMap_info, nullptr);
        SfntFreeAvar(&twin);
    }
    SfntFreeAvar(&t);
    return 0;
}
