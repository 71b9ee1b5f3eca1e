// Directory trees: copy, removal, listing and the trace file.
#include "util/dir_utils.h"

#include "util/str_sid.h"
#include "util/typed_array.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::FILE* g_trace = nullptr;

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void trace(const char* format, ...)
{
    if (!g_trace)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(g_trace, format, args);
    va_end(args);
}

// A path buffer "dir/name": room for the directory, the separator, a NUL and
// a name that doubles until the entry's name fits.
struct PathBuffer {
    char* text = nullptr;
    size_t dirLength = 0;
    size_t nameRoom = 0;

    bool start(const char* dir)
    {
        dirLength = std::strlen(dir);
        nameRoom = 10;
        text = static_cast<char*>(std::malloc(dirLength + 2 + nameRoom));
        if (!text)
            return false;
        std::memcpy(text, dir, dirLength);
        text[dirLength] = '/';
        return true;
    }
    bool set(const char* name)
    {
        const size_t n = std::strlen(name);
        if (n > nameRoom) {
            size_t room = nameRoom;
            while (room < n)
                room *= 2;
            auto* t = static_cast<char*>(std::realloc(text, dirLength + 2 + room));
            if (!t)
                return false;
            text = t;
            nameRoom = room;
        }
        std::memcpy(text + dirLength + 1, name, n + 1);
        return true;
    }
    ~PathBuffer() { std::free(text); }
};

bool skipped(const char* name)
{
    return name[0] == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The kind of an entry without following a link: kDuDirectory,
// kDuRegularFile, 0 otherwise; *link tells a symbolic link.
int entry_kind(const char* path, bool* link)
{
    struct stat st {};
    *link = false;
    if (::lstat(path, &st) != 0)
        return 0;
    if (S_ISLNK(st.st_mode)) {
        *link = true;
        return 0;
    }
    return S_ISDIR(st.st_mode) ? kDuDirectory : (S_ISREG(st.st_mode) ? kDuRegularFile : 0);
}

// The canonical form of a path that may not exist yet: its folder made
// canonical, then its last component. Empty when the folder does not exist.
std::string canonical_path(const char* path)
{
    if (char* r = ::realpath(path, nullptr)) {
        std::string s(r);
        std::free(r);
        return s;
    }
    std::string p(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t slash = p.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    const std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    char* r = ::realpath(folder.c_str(), nullptr);
    if (!r)
        return std::string();
    std::string s(r);
    std::free(r);
    if (s != "/")
        s += '/';
    return s + last;
}

} // namespace

std::FILE* duLogOpen(const char* path)
{
    duLogClose();
    g_trace = path ? std::fopen(path, "w") : nullptr;
    return g_trace;
}

int duLogClose()
{
    if (!g_trace)
        return 0;
    const int status = std::fclose(g_trace);
    g_trace = nullptr;
    return status;
}

int duFileKind(const void*, const char* path)
{
    struct stat st {};
    if (!path || ::stat(path, &st) != 0)
        return 0;
    return S_ISDIR(st.st_mode) ? kDuDirectory : (S_ISREG(st.st_mode) ? kDuRegularFile : 0);
}

int duNameMatches(const char* name, const char* suffixes)
{
    if (!name || !*name)
        return 0;
    if (!suffixes)
        return 1;
    const size_t n = std::strlen(name);
    const char* item = suffixes;
    for (;;) {
        const char* end = std::strchr(item, ' ');
        const size_t k = end ? static_cast<size_t>(end - item) : std::strlen(item);
        if (k == 0) {
            if (!std::strchr(name, '.'))
                return 1;
        } else if (n >= k && ::strncasecmp(name + n - k, item, k) == 0) {
            return 1;
        }
        if (!end)
            return 0;
        item = end + 1;
    }
}

int duFileCopy(const char* source, const char* target)
{
    if (!source || !target)
        return EINVAL;
    std::FILE* in = std::fopen(source, "rb");
    if (!in)
        return errno ? errno : 1;
    std::FILE* out = std::fopen(target, "wb");
    if (!out) {
        const int e = errno ? errno : 2;
        std::fclose(in);
        return e;
    }
    int status = 0;
    char buffer[16384];
    while (!std::feof(in)) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, in);
        if (got == 0) {
            if (std::ferror(in))
                status = errno ? errno : 1;
            else if (!std::feof(in))
                status = 1;
            break;
        }
        errno = 0;
        if (std::fwrite(buffer, 1, got, out) != got) {
            status = std::ferror(out) && errno ? errno : 2;
            break;
        }
    }
    std::fclose(in);
    errno = 0;
    if (std::fclose(out) != 0 && status == 0)
        status = errno ? errno : 2;
    return status;
}

int duDirCopy(const char* source, const char* target)
{
    if (!source || !target || std::strcmp(source, target) == 0)
        return 0;
    const std::string s = canonical_path(source), t = canonical_path(target);
    if (!s.empty() && !t.empty() &&
        (t == s || (t.size() > s.size() && t.compare(0, s.size(), s) == 0 &&
                    (s == "/" || t[s.size()] == '/')))) {
        trace("duDirCopy( \"%s\" -> \"%s\" ): the target lies inside the source\n", source,
              target);
        return kDuTargetInsideSource;
    }
    DIR* dir = ::opendir(source);
    if (!dir)
        return 1;
    trace("make directory \"%s\"\n", target);
    if (::mkdir(target, 0777) != 0) {
        const int e = errno;
        trace("mkdir(\"%s\") failed with error code %d \"%s\"\n", target, e, std::strerror(e));
        ::closedir(dir);
        return e;
    }
    PathBuffer from, to;
    int status = 0;
    if (!from.start(source) || !to.start(target))
        status = 3;
    while (status == 0) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (skipped(entry->d_name))
            continue;
        if (!from.set(entry->d_name) || !to.set(entry->d_name)) {
            status = 3;
            break;
        }
        bool link = false;
        int kind = entry_kind(from.text, &link);
        // A link to a regular file is copied as the file; other links are
        // passed over, so the walk never leaves the tree.
        if (link && duFileKind(entry, from.text) == kDuRegularFile)
            kind = kDuRegularFile;
        if (kind == kDuDirectory) {
            trace("duDirCopy( \"%s\" -> \"%s\" )\n", from.text, to.text);
            status = duDirCopy(from.text, to.text);
        } else if (kind == kDuRegularFile) {
            trace("duFileCopy( \"%s\" -> \"%s\" )\n", from.text, to.text);
            status = duFileCopy(from.text, to.text);
            if (status != 0)
                trace("duFileCopy( \"%s\" -> \"%s\" ) failed with error code %d\n", from.text,
                      to.text, status);
        }
    }
    ::closedir(dir);
    return status;
}

int duRemoveTree(const char* directory, int removeItself)
{
    if (!directory)
        return EINVAL;
    DIR* dir = ::opendir(directory);
    if (!dir) {
        const int e = errno;
        trace("opendir(\"%s\") failed with error code %d \"%s\"\n", directory, e,
              std::strerror(e));
        return e;
    }
    PathBuffer path;
    int status = path.start(directory) ? 0 : 2;
    while (status == 0) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (skipped(entry->d_name))
            continue;
        if (!path.set(entry->d_name)) {
            status = 2;
            break;
        }
        bool link = false;
        const int kind = entry_kind(path.text, &link);
        if (kind == kDuDirectory) {
            status = duRemoveTree(path.text, 1);
        } else if (kind == kDuRegularFile || link) {
            trace(link ? "remove link \"%s\"\n" : "remove regular file \"%s\"\n", path.text);
            if (::unlink(path.text) != 0) {
                status = errno;
                trace("remove(\"%s\") failed with error code %d \"%s\"\n", path.text, status,
                      std::strerror(status));
            }
        }
    }
    ::closedir(dir);
    if (status == 0 && removeItself) {
        trace("remove directory \"%s\"\n", directory);
        if (::rmdir(directory) != 0) {
            status = errno;
            trace("rmdir(\"%s\") failed with error code %d \"%s\"\n", directory, status,
                  std::strerror(status));
        }
    }
    return status;
}

int duListDir(const char* directory, const char* suffixes, SteMember* names)
{
    DIR* dir = directory ? ::opendir(directory) : nullptr;
    if (!dir)
        return 1;
    int status = 0;
    while (status == 0) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (!duNameMatches(entry->d_name, suffixes))
            continue;
        char* copy = ::strdup(entry->d_name);
        if (!copy) {
            status = 2;
            break;
        }
        status = ste_push_copy_sub(names, 0, ste_strptr_info, &copy);
        if (status != 0)
            std::free(copy);
    }
    ::closedir(dir);
    return status;
}

int duListDirIds(const char* directory, const char* suffixes, StrSidTable* table)
{
    DIR* dir = directory ? ::opendir(directory) : nullptr;
    if (!dir)
        return 1;
    while (const dirent* entry = ::readdir(dir))
        if (duNameMatches(entry->d_name, suffixes))
            StrSidAdd(table, entry->d_name);
    ::closedir(dir);
    return 0;
}
