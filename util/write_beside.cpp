/*
 * Makes a new file next to a target with mkstemp, as a descriptor or, built on that, as a stdio
 * stream, and separately opens existing regular files for reading. When creation fails, the
 * caller's path string stays unchanged and a file already made is unlinked.
 */
#include "util/write_beside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

int create_beside(const char* target, std::string* temp_path)
{
    if (!target || !*target || !temp_path)
        return -1;
    std::string name = std::string(target) + "_REOXXXXXX";
    // mkstemp opens with O_CREAT | O_EXCL: a link or file planted under the
    // name is never opened.
    const int fd = ::mkstemp(&name[0]);
    if (fd < 0)
        return -1;
    struct stat old;
    mode_t mode;
    if (::stat(target, &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so the old value is put straight back; a mask of
        // 022 gives 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        // close and unlink may overwrite errno, so the fchmod error is kept for the caller.
        const int saved = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = saved;
        return -1;
    }
    *temp_path = name;
    return fd;
}

std::FILE* fopen_beside(const char* target, std::string* temp_path)
{
    std::string name;
    const int fd = create_beside(target, &name);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "w+b");
    // A failed fdopen leaves the descriptor open; after success, fclose closes it.
    if (!f) {
        ::close(fd);
        ::unlink(name.c_str());
        return nullptr;
    }
    *temp_path = name;
    return f;
}

int open_regular_nofollow(const char* path)
{
    if (!path || !*path)
        return -1;
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    // Testing the open descriptor, not the path, checks the very file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
