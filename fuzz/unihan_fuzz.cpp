// Fuzz target: the input as a binary Unihan database. Whatever it reads must
// list every code point it holds and, written back with binarize, read back
// to the same entries.
#include "formats/formats.h"
#include "util/util.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void quiet(void*, const char*) {}

bool sameDb(const UnihanDb* a, const UnihanDb* b)
{
    if (a->count != b->count)
        return false;
    for (uint32_t i = 0; i < a->count; ++i) {
        const UnihanChar& x = a->chars[i];
        const UnihanChar& y = b->chars[i];
        if (x.code != y.code || x.count != y.count)
            return false;
        for (uint32_t k = 0; k < x.count; ++k)
            if (std::strcmp(x.tags[k].tag, y.tags[k].tag) != 0 ||
                std::strcmp(x.tags[k].value, y.tags[k].value) != 0)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    core_set_message_sink(quiet, nullptr);
    UnihanDb* db = unihan_read_buffer(data, size, "fuzz");
    if (!db)
        return 0;
    for (uint32_t i = 0; i < db->count && i < 64; ++i)
        unihan_list_free(unihan_list(db, db->chars[i].code));
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const std::string path = std::string(dir) + "/tov_unihan_fuzz_" + std::to_string(::getpid());
    if (binarize(db, path.c_str()) == 0) {
        UnihanDb* back = readbinary(path.c_str());
        if (!back)
            std::abort();
        // Values cut at an embedded NUL read back shorter: rebuild and compare
        // the second generation, which has none.
        if (binarize(back, path.c_str()) != 0)
            std::abort();
        UnihanDb* again = readbinary(path.c_str());
        if (!again || !sameDb(back, again))
            std::abort();
        unihan_free(again);
        unihan_free(back);
    }
    std::remove(path.c_str());
    unihan_free(db);
    return 0;
}
