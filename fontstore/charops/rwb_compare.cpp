// Comparison of two character records.
#include "fontstore/charops/record_compare.h"

#include "fontstore/charops/record_interpolation.h"
#include "fontstore/rws_char.h"

#include <cstring>

int outlinesDiffer(RwsChar* a, RwsChar* b)
{
    if (rwb_mark_compatible_contours(a, b) == 0)
        return 1;
    // Corresponding contours have the same point counts; the check keeps a
    // record that holds fewer points than its contours say from being read
    // past its end.
    const int n = rws_char_npoints(a);
    if (n != rws_char_npoints(b))
        return 1;
    if (n <= 0)
        return 0;
    const float* xa = rws_char_x(a);
    const float* xb = rws_char_x(b);
    const float* ya = rws_char_y(a);
    const float* yb = rws_char_y(b);
    if (!xa || !xb || !ya || !yb)
        return xa != xb || ya != yb ? 1 : 0;
    const size_t bytes = sizeof(float) * static_cast<size_t>(n);
    return std::memcmp(xa, xb, bytes) != 0 || std::memcmp(ya, yb, bytes) != 0 ? 1 : 0;
}
