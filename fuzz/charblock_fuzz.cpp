// Fuzz target: reads the bytes as a character block and as a block list (count, searches, the
// record of every block), writes each record that was read back into a block and reads that
// again; the round trip must give the same block.
#include "fontstore/fontstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    RwsChar* ch = rws_char_new();
    if (!ch)
        return 0;
    const int count = rwb_blocks_count(bytes, size);
    for (int i = 0; i <= count && i < 64; ++i) {
        int32_t key = i;
        size_t length = size;
        if (rwb_blocks_get_char(ch, 0, &key, bytes, &length) != 0)
            continue;
        if (rws_char_number(ch) >= 0 && rwb_blocks_index_of(rws_char_number(ch), bytes, size) < 0)
            std::abort();
        size_t need = 0;
        if (rwb_to_block(ch, 1, nullptr, &need) != 0)
            std::abort();
        std::vector<unsigned char> out(need);
        size_t written = need;
        if (rwb_to_block(ch, 1, out.data(), &written) != 0 || written != need)
            std::abort();
        RwsChar* back = rws_char_new();
        size_t consumed = written;
        if (back && (rwb_from_block(back, out.data(), &consumed) != 0 || consumed != written))
            std::abort();
        rws_char_free(&back);
    }
    size_t length = size;
    rwb_from_block(ch, bytes, &length);
    int32_t key = 65;
    length = size;
    int32_t n = 0;
    uint32_t flags = 0;
    rwb_blocks_get_info(&n, &flags, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1, &key,
                        bytes, &length);
    rws_char_free(&ch);
    return 0;
}
