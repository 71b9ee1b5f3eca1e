// Fuzz target: opens a sequential outline font (whole and header-only) and
// walks all its characters through every record coder, then overwrites,
// deletes and writes back.
#include "fontstore/fontstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// types, x and y have the same length because the coders get a single capacity, pc, for all three.
struct Buffers {
    std::vector<int16_t> image = std::vector<int16_t>(300000);
    std::vector<int16_t> khead = std::vector<int16_t>(4000);
    std::vector<int16_t> data = std::vector<int16_t>(300000);
    std::vector<int16_t> types = std::vector<int16_t>(150000);
    std::vector<float> x = std::vector<float>(150000);
    std::vector<float> y = std::vector<float>(150000);
    std::vector<int16_t> runs = std::vector<int16_t>(20000);
    // No capacity for this table is passed to rws_sc_char_io, so its length has to come from the
    // shared constant.
    std::vector<int32_t> lines = std::vector<int32_t>(kScanLineTableCap);
    float head[100];
};

std::string scratch_path()
{
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tov_seqfont_fuzz_" + std::to_string(::getpid()) + ".vdx";
}

// Most arguments go by address, so the function number, size and status are locals set afresh for
// each call; the last argument is the length of the path.
int rws_call(int fn, int32_t unit, const std::string& path, Buffers& b, char* kind)
{
    int32_t f = fn, st = 0, size = static_cast<int32_t>(b.image.size());
    rws(&f, &unit, path.c_str(), b.image.data(), &size, kind, &st, static_cast<int32_t>(path.size()));
    return st;
}

// Reads one character through the coders of the font's format (header word
// 49): scan lines for "sc", the cubic coders for "be" and "qq", else the vx
// family.
void read_all_ways(Buffers& b, int32_t unit, int32_t number, char* kind)
{
    // Word 49 of two-byte words, counted from zero, begins at byte 49 * 2 = 98. Reading the two
    // letters as bytes makes the test independent of the byte order of a word.
    const char* tag = reinterpret_cast<const char*>(b.image.data()) + 98;
    bool scan = tag[0] == 's' && tag[1] == 'c';
    bool cubic = (tag[0] == 'b' && tag[1] == 'e') || (tag[0] == 'q' && tag[1] == 'q');
    int32_t size = static_cast<int32_t>(b.image.size());
    int32_t kc = static_cast<int32_t>(b.khead.size()), dc = static_cast<int32_t>(b.data.size());
    int32_t pc = static_cast<int32_t>(b.types.size()), rc = static_cast<int32_t>(b.runs.size());
    int32_t st = 0, n = number;
    if (scan) {
        char cmd[] = "read";
        rws_sc_char_io(cmd, &unit, &n, kind, b.image.data(), &size, b.head, b.khead.data(), &kc,
                       b.data.data(), &dc, b.runs.data(), &rc, b.lines.data(), &st, 4, 1);
        return;
    }
    if (!cubic) {
        for (const char* sub : {"vx", "ro", "sb", "zz"}) {
            n = number;
            // The closing 4, 1 and 2 are the lengths of "read", kind and sub, so they must change
            // with the strings: "app" and "del" pass 3 first.
            rwbvdx("read", &unit, &n, kind, sub, b.image.data(), &size, b.head, b.khead.data(),
                   &kc, b.data.data(), &dc, b.types.data(), b.x.data(), b.y.data(), &pc, &st, 4, 1,
                   2);
        }
        return;
    }
    n = number;
    rws_be_qq_record_io("read", &unit, &n, kind, "be", nullptr, b.image.data(), &size, b.head,
                        b.khead.data(), &kc, b.data.data(), &dc, b.types.data(), b.x.data(),
                        b.y.data(), &pc, &st, 4, 1, 2);
    n = number;
    float den = 100;
    for (const char* sub : {"cn", "pa"}) {
        n = number;
        rws_be_param_record_io("read", &unit, &n, kind, sub, &den, b.image.data(), &size, b.head,
                               b.khead.data(), &kc, b.data.data(), &dc, b.types.data(), b.x.data(),
                               b.y.data(), &pc, &st, 4, 1, 2);
    }
}

void walk(Buffers& b, const std::string& path, char want)
{
    const int32_t unit = 50;
    char kind = want;
    // Function 5 is called on this way out as well, so each walk ends with it, whether or not the
    // open succeeded.
    if (rws_call(1, unit, path, b, &kind) != 0) {
        rws_call(5, unit, path, b, &kind);
        return;
    }
    int32_t size = static_cast<int32_t>(b.image.size());
    int32_t kc = static_cast<int32_t>(b.khead.size()), dc = static_cast<int32_t>(b.data.size());
    int32_t pc = static_cast<int32_t>(b.types.size());
    // -1 lies before the first character; each "next" then goes on from the number the one before
    // it left.
    int32_t number = -1, st = 0, last = -1;
    for (int guard = 0; guard < 400; ++guard) { // enough to pass a directory growth
        rwbvdx("next", &unit, &number, &kind, "vx", b.image.data(), &size, b.head, b.khead.data(),
               &kc, b.data.data(), &dc, b.types.data(), b.x.data(), b.y.data(), &pc, &st, 4, 1, 2);
        // A character that fails as "vx" with one of these codes is still handed to the other
        // coders; any other failure ends the walk.
        if (st != 0 && st != SEQ_NO_ROOM && st != SEQ_READ_ERROR && st != SEQ_BAD_ARGUMENT)
            break;
        // Numbers must rise strictly, so a damaged directory that leads from 12 back to 12 or 7
        // ends the walk here instead of repeating up to the guard.
        if (number <= last)
            break;
        last = number;
        read_all_ways(b, unit, number, &kind);
    }
    // Write the last character read back as a new one, delete the first, and
    // compact and write back the font.
    if (last >= 0) {
        int32_t n = -1;
        // Starting from -1 again leaves the first character in the buffers and its number in n;
        // "app" gets a number variable of its own, so n still names the character to delete.
        rwbvdx("next", &unit, &n, &kind, "zz", b.image.data(), &size, b.head, b.khead.data(), &kc,
               b.data.data(), &dc, b.types.data(), b.x.data(), b.y.data(), &pc, &st, 4, 1, 2);
        if (st == 0) {
            int32_t app = 0;
            rwbvdx("app", &unit, &app, &kind, "zz", b.image.data(), &size, b.head, b.khead.data(),
                   &kc, b.data.data(), &dc, b.types.data(), b.x.data(), b.y.data(), &pc, &st, 3, 1, 2);
            rwbvdx("del", &unit, &n, &kind, "zz", b.image.data(), &size, b.head, b.khead.data(),
                   &kc, b.data.data(), &dc, b.types.data(), b.x.data(), b.y.data(), &pc, &st, 3, 1, 2);
        }
        // Only this kind has the whole font in the image; compacting has to come before function
        // 3, which writes the font back.
        if (kind == 's' || kind == 'S')
            rws_seq_compact(b.image.data(), &st, size);
        rws_call(3, unit, path, b, &kind);
    }
    rws_call(5, unit, path, b, &kind);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static Buffers* buffers = new Buffers;
    static const std::string path = scratch_path();
    for (char kind : {'s', 'b'}) {
        // The file is written anew for each kind, because the walk before may have changed it.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return 0;
        std::fwrite(bytes, 1, size, f);
        std::fclose(f);
        walk(*buffers, path, kind);
    }
    std::remove(path.c_str());
    return 0;
}
