// Comparison of two character records.
#include "fontstore/charops/record_compare.h"

#include "fontstore/charops/charops_internal.h"
#include "fontstore/charops/record_interpolation.h"
#include "fontstore/hint_code.h"
#include "fontstore/rws_char.h"
#include "fontstore/rws_char_internal.h"
#include "outline/outline.h"
#include "util/util.h"

#include <cstddef>
#include <cstring>

using rws_char_detail::bytes_differ;

int rwb_compare(const RwsChar* a, const RwsChar* b, bool compareNumber)
{
    if (!a || !b)
        return 1;
    if (a == b)
        return 0;
    if (rws_char_body(a, a->body) != rws_char_body(b, a->body))
        return 1;
    if (a->advance != b->advance || a->lsb != b->lsb || a->vadvance != b->vadvance)
        return 1;
    if (a->npoints != b->npoints || (compareNumber && a->number != b->number))
        return 1;
    if (rws_char_outline_format(a) != rws_char_outline_format(b) ||
        rws_char_autohint(a) != rws_char_autohint(b))
        return 1;
    if (rws_char_outline_format(a) == RWS_FORMAT_SCAN)
        return rws_char_scan_lines_differ(a, b);
    const int n = a->npoints;
    if (n < 0 || n > a->points_cap || n > b->points_cap)
        return 1;
    const size_t count = static_cast<size_t>(n);
    if (bytes_differ(a->types, b->types, count * sizeof(int16_t)) ||
        bytes_differ(a->x, b->x, count * sizeof(float)) ||
        bytes_differ(a->y, b->y, count * sizeof(float)))
        return 1;
    if (InstrBlockCompare(rws_char_instr(a), rws_char_instr(b)) != 0)
        charops_detail::rwb_message("*** rwb_compare() : differences in instructions only ***");
    return 0;
}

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

void releaseInpolStatus(inpol_status** status)
{
    if (!status || !*status)
        return;
    free_inpol_status(*status);
    free_and_null(status);
}
