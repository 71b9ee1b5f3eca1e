#include "util/fixed_string.h"

#include <cstring>

void fstr_copy(char* dst, const char* src, int dst_len, int src_len)
{
    if (!dst || dst_len <= 0)
        return;
    int n = (src && src_len > 0) ? (src_len < dst_len ? src_len : dst_len) : 0;
    if (n > 0)
        std::memcpy(dst, src, static_cast<size_t>(n));
    if (n < dst_len)
        std::memset(dst + n, ' ', static_cast<size_t>(dst_len - n));
}

int32_t fstr_compare(const char* a, const char* b, int a_len, int b_len)
{
    if (!a || a_len < 0)
        a_len = 0;
    if (!b || b_len < 0)
        b_len = 0;
    int n = a_len > b_len ? a_len : b_len;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = i < a_len ? static_cast<unsigned char>(a[i]) : ' ';
        unsigned char cb = i < b_len ? static_cast<unsigned char>(b[i]) : ' ';
        if (ca != cb)
            return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
    }
    return 0;
}

void fstr_concat(char* dst, const char* const* pieces, const int* lengths, int count, int dst_len)
{
    if (!dst || dst_len <= 0)
        return;
    int pos = 0;
    for (int i = 0; i < count && pieces && lengths && pos < dst_len; ++i) {
        int len = lengths[i];
        if (!pieces[i] || len <= 0)
            continue;
        int room = dst_len - pos;
        int n = len < room ? len : room;
        std::memcpy(dst + pos, pieces[i], static_cast<size_t>(n));
        pos += n;
    }
    if (pos < dst_len)
        std::memset(dst + pos, ' ', static_cast<size_t>(dst_len - pos));
}
