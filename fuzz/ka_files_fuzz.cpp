// Fuzz target: the input as a KA element file, read, written, read back
// (which must give the same characters) and edited.
#include "fontstore/fontstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string scratch(const char* name)
{
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tov_ka_fuzz_" + std::to_string(::getpid()) + name;
}

void quiet(void*, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    ka_set_message_sink(quiet, nullptr);
    static const std::string in = scratch(".ka"), out = scratch("_out.ka");
    std::FILE* f = std::fopen(in.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
    int status = 0;
    KaFile* ka = readka(in.c_str(), &status);
    if (ka) {
        writeka(ka, out.c_str(), &status);
        KaFile* back = readka(out.c_str(), &status);
        if (!back || back->count != ka->count)
            std::abort();
        for (int32_t i = 0; i < ka->count; ++i)
            if (ka_char_compare(&ka->chars[i], &back->chars[i], 1) != 0)
                std::abort();
        if (ka->count > 0) {
            ka_merge_char(&back->chars[0], ka);
            if (back->chars[0].count > 0) {
                const KaElement& e = back->chars[0].elements[0];
                ka_overwrite_element(ka, e.klass, e.element, back->chars[0].elements,
                                     back->chars[0].count < 4 ? back->chars[0].count : 4);
                match_element(&e, &ka->chars[0]);
                ka_next_element_id(ka, e.klass);
            }
        }
        ka_sort_elements(ka);
        ka_sort_chars(ka);
        ka_free(&back);
        ka_free(&ka);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
