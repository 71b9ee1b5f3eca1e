// Fuzz target: opens a block outline font read only and for writing, in
// memory mode and in file mode, reads every character through the block
// layer and through the font handle, writes one back, deletes one and saves.
#include "fontstore/fontstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The process number in the name keeps fuzzers running in parallel from writing to each other's
// file.
std::string scratch_path()
{
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tov_blockfont_fuzz_" + std::to_string(::getpid()) + ".ii";
}

// Steps through the characters by feeding the last number back into the read call. When ch could
// not be allocated the loop is skipped, but the file is still closed.
void walk_block(const std::string& path, int code, uint32_t memory)
{
    RwsBlockFile* f = nullptr;
    int32_t st = 0;
    rwsiic(code, &f, path.c_str(), memory, &st);
    if (st != 0)
        return;
    RwsIiChar* ch = rws_iichar_new(4, 16);
    uint32_t number = 0, last = 0;
    for (int guard = 0; guard < 2000 && ch; ++guard) {
        int s = rws_block_char_io(2, f, ch, &number);
        if (s == BLK_NOT_FOUND && number == last)
            break;
        // Damaged or empty records do not end the walk, so the characters after them are reached
        // too.
        if (s != 0 && s != BLK_BAD_RECORD && s != BLK_NO_DATA)
            break;
        // Numbers have to rise, otherwise a damaged file could keep the walk going round. The
        // first pass is exempt because last starts at 0, which may also be a character number.
        if (number <= last && guard > 0)
            break;
        last = number;
        if (s == 0 && code == 1 && guard == 0) {
            // A separate number is passed so that the write cannot disturb the position of the
            // walk.
            uint32_t n = 0;
            rws_block_char_io(5, f, ch, &n);
        }
    }
    if (code == 1 && last > 0) {
        rws_block_char_io(6, f, nullptr, &last);
        rwsiic(3, &f, nullptr, 0, &st);
    }
    rws_iichar_free(&ch);
    rwsiic(6, &f, nullptr, 0, &st);
}

void walk_handle(const std::string& path, int mode)
{
    RwsFont* font = rws_font_new(0);
    if (!font)
        return;
    if (rws_open(font, path.c_str(), "ii", mode) == 0) {
        RwsChar* ch = rws_char_new();
        // Starts below 0 so that a character numbered 0 passes the test for rising numbers.
        int last = -1;
        for (int guard = 0; guard < 2000; ++guard) {
            if (rwbs_read(font, ch, last, 1) != 0 || ch->number <= last)
                break;
            last = ch->number;
            if (mode == RWS_OPEN_WRITE && guard == 0)
                rwbs_write(font, ch);
        }
        char name[81];
        RwsFontItems it;
        it.FontName = name;
        rws_font_info_items(font, 0, it);
        rws_char_free(&ch);
    }
    rws_font_free(&font);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const std::string path = scratch_path();
    // The input is written out anew for each round, because the rounds that open for writing may
    // change the file.
    for (int round = 0; round < 5; ++round) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return 0;
        std::fwrite(bytes, 1, size, f);
        std::fclose(f);
        switch (round) {
        case 0: walk_block(path, 4, kBlockMemorySize); break;
        case 1: walk_block(path, 4, 0); break;
        case 2: walk_block(path, 1, kBlockMemorySize); break;
        case 3: walk_block(path, 1, 0); break;
        default: walk_handle(path, RWS_OPEN_WRITE); break;
        }
    }
    std::remove(path.c_str());
    return 0;
}
