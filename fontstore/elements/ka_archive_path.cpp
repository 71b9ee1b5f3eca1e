// Paths of KA files kept in archives.
#include "fontstore/elements/ka_archive_path.h"

#include "util/util.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t kField = 80;

std::string trimmed(const char* field, int32_t length)
{
    return std::string(field ? field : "", static_cast<size_t>(fstr_len(field, length)));
}

} // namespace

int ka_archive_path(const char* code, const char* name, const char* extension, char* result,
                    int32_t codeLength, int32_t nameLength, int32_t extensionLength)
{
    std::memset(result, ' ', kField);
    result[0] = '\0';
    std::string c(code ? code : "", code && codeLength > 0 ? static_cast<size_t>(codeLength) : 0);
    c.resize(4, ' ');
    const std::string n = trimmed(name, nameLength);
    if (n.empty())
        return 1;
    std::string path;
    if (fstr_len(c.data(), 4) > 0) {
        char root[kField];
        int32_t len = 0, status = 1;
        std::string var = "ar" + c;
        fstr_getenv_status(var.data(), root, &len, &status, 6, kField);
        if (status != 0 && c.compare(0, 2, "00") == 0) {
            var = "ar" + c.substr(2, 2);
            fstr_getenv_status(var.data(), root, &len, &status, 4, kField);
        }
        if (status == 0)
            path.assign(root, static_cast<size_t>(len));
    }
    if (c == "2000" || c == "2001") {
        const char last = n.back();
        std::string folder(1, n[0]);
        folder += '/';
        if (last >= '0' && last <= '5') {
            folder += n[0];
            folder += '0';
            folder += n.substr(1, n.size() - 2);
        } else {
            std::string whole = n;
            if (whole.size() > 1 && std::strchr("cgtu", whole[1]))
                whole[1] = '0';
            folder += whole;
        }
        path += folder + "/";
    } else if (c.compare(0, 3, "200") == 0 && c[3] >= '2' && c[3] <= '9') {
        path += n.substr(0, 1) + "/" + n + "/";
    }
    path += n + "." + trimmed(extension, extensionLength);
    if (path.size() > kField - 1)
        return 1;
    std::memcpy(result, path.data(), path.size());
    result[path.size()] = '\0';
    return 0;
}
