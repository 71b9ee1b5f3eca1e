// Shared helpers of the character record's source files.
#pragma once

#include "fontstore/rws_char.h"

#include <cstddef>
#include <cstring>

namespace rws_char_detail {

inline int set_status(RwsChar* ch, int st)
{
    ch->status = st;
    return st;
}

inline bool is_scan(const RwsChar* ch)
{
    return (ch->flags & RWS_FLAG_FORMAT_MASK) == RWS_FORMAT_SCAN;
}

// Resets the scan-line aliases after the point arrays changed.
inline void reset_aliases(RwsChar* ch)
{
    ch->scan_runs = reinterpret_cast<int16_t*>(ch->x);
    ch->scan_runs_cap = ch->x ? 2 * ch->points_cap : 0;
    ch->scan_lines = reinterpret_cast<int32_t*>(ch->y);
    ch->scan_lines_cap = ch->y ? ch->points_cap : 0;
}

// Whether n bytes at a and b differ; an absent array differs from a present
// one unless there is nothing to compare.
inline bool bytes_differ(const void* a, const void* b, size_t n)
{
    if (n == 0)
        return false;
    if (!a || !b)
        return true;
    return std::memcmp(a, b, n) != 0;
}

}  // namespace rws_char_detail
