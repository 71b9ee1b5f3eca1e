#include "util/write_beside.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

int write_beside(const char* path, const std::function<int(std::FILE*)>& produce)
{
    if (!path || !*path)
        return WRITE_BESIDE_NO_TEMP;
    std::string tmpl = std::string(path) + "_REOXXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return WRITE_BESIDE_NO_TEMP;
    std::FILE* out = ::fdopen(fd, "w+b");
    if (!out) {
        ::close(fd);
        ::unlink(name.data());
        return WRITE_BESIDE_NO_TEMP;
    }
    int st = produce(out);
    if (std::fflush(out) != 0 || std::ferror(out))
        st = st ? st : WRITE_BESIDE_IO;
    struct stat old;
    if (st == 0 && ::stat(path, &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    else if (st == 0)
        ::fchmod(fd, 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    if (std::fclose(out) != 0)
        st = st ? st : WRITE_BESIDE_IO;
    if (st == 0 && std::rename(name.data(), path) != 0)
        st = WRITE_BESIDE_NO_RENAME;
    if (st != 0)
        ::unlink(name.data());
    return st;
}
