#include "util/core_strings.h"

#include "util/memory.h"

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
