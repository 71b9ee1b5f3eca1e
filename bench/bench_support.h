// Helpers shared by the benchmarks that build letters from the shipped
// skeleton font.
#pragma once

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace bench {

// The skeleton font: $TOV_SKELETON, else the one the build puts beside the
// benchmark folder.
inline std::string skeleton_path()
{
    if (const char* env = std::getenv("TOV_SKELETON"))
        return env;
    char exe[PATH_MAX] = {};
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../skeleton.vdx";
}

// Keeps anything written to standard output out of the timings.
struct Silence {
    int saved = -1;
    Silence()
    {
        std::fflush(stdout);
        saved = ::dup(1);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        }
    }
    ~Silence()
    {
        std::fflush(stdout);
        if (saved >= 0) {
            ::dup2(saved, 1);
            ::close(saved);
        }
    }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;
};

} // namespace bench
