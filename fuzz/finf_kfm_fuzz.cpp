// Fuzz target: the input as a FINF block (both byte orders) decoded and
// encoded again, and as a KFM file read, written and merged.
#include "fontstore/fontstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string scratch(const char* name)
{
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tov_finf_fuzz_" + std::to_string(::getpid()) + name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    for (uint16_t order : {257, 0}) {
        RwsBlockTable t = {};
        rws_block_set_byte_order(order, &t);
        // malloc(0) may return null, which the check below would take for a lack of memory; an
        // empty input therefore asks for one byte while length and capacity stay 0.
        t.finf.buffer = static_cast<uint8_t*>(std::malloc(size ? size : 1));
        if (!t.finf.buffer)
            return 0;
        if (size)
            std::memcpy(t.finf.buffer, bytes, size);
        t.finf.length = static_cast<uint32_t>(size);
        t.finf.capacity = static_cast<uint32_t>(size);
        RwsFinf list = {};
        rws_finf_decode(&t, &list);
        rws_finf_encode(&list, &t);
        rws_finf_free(&list);
        // Freed through t, because the encoder was given t and may have put another buffer there.
        std::free(t.finf.buffer);
    }
    static const std::string kfm = scratch(".kfm"), out = scratch("_out.kfm");
    std::FILE* f = std::fopen(kfm.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
    RwsFinf list = {};
    rws_finf_read_kfm(kfm.c_str(), 0, &list);
    // The second read gets the list that the first one filled, so the entries of the file meet
    // themselves.
    rws_finf_read_kfm(kfm.c_str(), 1, &list);
    if (std::FILE* o = std::fopen(out.c_str(), "w")) {
        rws_finf_write_kfm(&list, o);
        std::fclose(o);
    }
    // This save goes to the input's own path, so it has to follow both reads.
    rws_finf_save_kfm(&list, 1, kfm.c_str());
    rws_finf_free(&list);
    std::remove(kfm.c_str());
    std::remove(out.c_str());
    return 0;
}
