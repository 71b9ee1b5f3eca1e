// File and directory utilities of the font store.
#include "fontstore/util/dir_utils.h"

#include <cerrno>
#include <cstdio>

int duFileCopy(const char* source, const char* target)
{
    if (!source || !target)
        return EINVAL;
    std::FILE* in = std::fopen(source, "rb");
    if (!in)
        return errno ? errno : EIO;
    std::FILE* out = std::fopen(target, "wb");
    if (!out) {
        // Saved before fclose, which may itself change errno.
        const int e = errno ? errno : EIO;
        std::fclose(in);
        return e;
    }
    int st = 0;
    char buffer[16384];
    while (!std::feof(in)) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, in);
        // A 32768-byte source fills the buffer twice without setting end-of-file, so the third
        // read returns 0 and ends the copy with st still 0.
        if (got == 0) {
            if (std::ferror(in))
                st = std::ferror(in);
            else if (!std::feof(in))
                st = 1;
            break;
        }
        if (std::fwrite(buffer, 1, got, out) != got) {
            st = std::ferror(out) ? std::ferror(out) : 2;
            break;
        }
    }
    std::fclose(in);
    // Closing flushes buffered bytes, so a full disk may show up only here; an earlier error keeps
    // precedence.
    if (std::fclose(out) != 0 && st == 0)
        st = errno ? errno : EIO;
    return st;
}
