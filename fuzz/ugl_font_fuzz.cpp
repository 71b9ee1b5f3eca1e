// Fuzz target: the first byte chooses one of the seven outline font formats,
// the rest is the font file. The file is opened as a glyph repository, every
// glyph is read prepared for drawing, the list is serialised into a character
// block and inserted into a second repository, every glyph is read back from
// there, and the first repository is saved into a temporary copy.
#include "truetype/truetype.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string scratch(const char* what, const char* ext)
{
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tov_ugl_font_fuzz_" + std::to_string(::getpid()) + what + "." + ext;
}

void read_all(UGL* p, uint32_t limit)
{
    for (uint32_t i = 0; i < uglNumGlyphs(p) && i < limit; ++i) {
        RwsChar* rec = uglIndexRwbData(p, static_cast<int32_t>(i), UGL_RWB_PREPARE);
        uglIndexRwbDataFree(p, static_cast<int32_t>(i), &rec);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const char* const kExt[7] = {"be", "vdx", "qq", "sc", "ib", "ii", "iq"};
    if (size < 1)
        return 0;
    const char* ext = kExt[bytes[0] % 7];
    const std::string path = scratch("", ext), copy = scratch("_copy", ext);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes + 1, 1, size - 1, f);
        std::fclose(f);
    } else {
        return 0;
    }
    UGL* a = nullptr;
    if (uglRwsFontOpen(path.c_str(), RWS_OPEN_READ, &a) == 0) {
        const uint32_t limit = 400;
        read_all(a, limit);
        UGLBlockSource* block = nullptr;
        const int32_t last = uglNumGlyphs(a) > limit ? static_cast<int32_t>(limit) - 1 : -1;
        if (uglRangeToBlock(a, 0, last, 0, &block) == 0 && block) {
            UGL* b = uglNew();
            if (b && uglRwbBlockInsert(b, 0xFFFFFFFFu, block->data, block->size, 1) == 0)
                read_all(b, limit);
            uglFree(&b);
        }
        uglBlockFree(&block);
        uglRwsFontSave(a, copy.c_str());
        uglFree(&a);
    }
    rwbs_unlock_and_remove(path.c_str());
    rwbs_unlock_and_remove(copy.c_str());
    return 0;
}
