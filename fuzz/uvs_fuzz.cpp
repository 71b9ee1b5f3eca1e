// Fuzz target of the variation sequences text files: the line reader stays
// inside the bytes and its lines; every sequence it hands over has a
// collection name and exactly one identifier, a CID up to 65535 or a
// non-empty glyph name, no longer than a line. A mismatch stops the program.
#include "sfnt/sfnt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int check(void* context, const SfntCmapUvsLine* line)
{
    ++*static_cast<size_t*>(context);
    const size_t c = std::strlen(line->collection);
    if (c == 0 || c > SFNT_UVS_LINE_MAX)
        std::abort();
    if (line->glyphName) {
        const size_t n = std::strlen(line->glyphName);
        if (line->cid != -1 || n == 0 || n > SFNT_UVS_LINE_MAX)
            std::abort();
    } else if (line->cid < 0 || line->cid > 0xFFFF) {
        std::abort();
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    size_t lines = 0;
    const int status =
        SfntCmapScanUvsText(reinterpret_cast<const char*>(data), size, check, &lines);
    if (status != 0 && status != TT_SYNTAX_ERR)
        std::abort();
    if (lines > size)
        std::abort();
    return 0;
}
