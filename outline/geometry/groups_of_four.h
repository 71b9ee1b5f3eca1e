#pragma once

// Writing the results of a four-lane computation over a range in place.

#if defined(__SSE2__)
#include <emmintrin.h>

// Makes elements a..b (0-based, b - a >= 3) of (ox, oy) four at a time with
// four(k, rx, ry), which reads elements k..k+3 of arrays that may be ox and
// oy themselves and gives the four results. Where the range does not fill
// whole groups, the last four elements are made from the values as they
// came, before the groups before them are written, and stored last.
template <class Four>
void store_in_groups_of_four(int a, int b, float* ox, float* oy, Four four)
{
    const bool tail = (b - a + 1) % 4 != 0;
    __m128 last_x = _mm_setzero_ps(), last_y = _mm_setzero_ps();
    if (tail)
        four(b - 3, last_x, last_y);
    for (int i = a; i + 3 <= b; i += 4) {
        __m128 rx, ry;
        four(i, rx, ry);
        _mm_storeu_ps(ox + i, rx);
        _mm_storeu_ps(oy + i, ry);
    }
    if (tail) {
        _mm_storeu_ps(ox + b - 3, last_x);
        _mm_storeu_ps(oy + b - 3, last_y);
    }
}
#endif
