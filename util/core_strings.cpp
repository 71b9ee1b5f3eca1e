#include "util/core_strings.h"

#include "util/memory.h"

#include <cstdlib>
#include <cstring>

char* fstr_to_cstr(const char* field, int32_t length)
{
    int32_t n = (field && length > 0) ? length : 0;
    while (n > 0 && field[n - 1] == ' ')
        --n;
    char* s = static_cast<char*>(zaqmalloc(static_cast<size_t>(n) + 1));
    if (s && n > 0)
        std::memcpy(s, field, static_cast<size_t>(n));
    return s;
}

int32_t fstr_len(const char* field, int32_t length)
{
    int32_t n = (field && length > 0) ? length : 0;
    while (n > 0 && field[n - 1] == ' ')
        --n;
    return n;
}

void fstr_getenv(const char* name, char* value, int32_t nameLength, int32_t valueLength)
{
    if (value && valueLength > 0)
        std::memset(value, ' ', static_cast<size_t>(valueLength));
    const int32_t n = fstr_len(name, nameLength);
    if (n == 0 || n > 255 || !value || valueLength <= 0)
        return;
    char key[256];
    std::memcpy(key, name, static_cast<size_t>(n));
    key[n] = '\0';
    const char* v = std::getenv(key);
    if (!v)
        return;
    const size_t len = std::strlen(v);
    if (len <= static_cast<size_t>(valueLength))
        std::memcpy(value, v, len);
}

void fstr_getenv_status(const char* name, char* value, int32_t* length, int32_t* status,
                        int32_t nameLength, int32_t valueLength)
{
    fstr_getenv(name, value, nameLength, valueLength);
    const int32_t n = fstr_len(value, valueLength);
    if (length)
        *length = n;
    if (status)
        *status = n == 0 ? 1 : 0;
}
