// Comparison of two character records.
#include "fontstore/charops/record_compare.h"

#include "fontstore/charops/charops_internal.h"
#include "fontstore/charops/record_interpolation.h"
#include "fontstore/hint_code.h"
#include "fontstore/rws_char.h"
#include "outline/outline.h"
#include "util/util.h"

#include <cstddef>
#include <cstring>

namespace {

bool bytes_differ(const void* a, const void* b, size_t n)
{
    if (n == 0)
        return false;
    if (!a || !b)
        return true;
    return std::memcmp(a, b, n) != 0;
}

// Scan-line records: the run and line counts, the line words and the run
// words. Counts beyond a record's storage never compare equal.
int scan_lines_differ(const RwsChar* a, const RwsChar* b)
{
    const int32_t* la = a->scan_lines;
    const int32_t* lb = b->scan_lines;
    const int32_t runs_a = la ? la[0] : 0, runs_b = lb ? lb[0] : 0;
    const int32_t lines_a = la ? la[1] : 0, lines_b = lb ? lb[1] : 0;
    if (runs_a != runs_b || lines_a != lines_b)
        return 1;
    if (lines_a < 0 || runs_a < 0 || lines_a > a->scan_lines_cap - 2 ||
        lines_a > b->scan_lines_cap - 2 || runs_a > a->scan_runs_cap || runs_a > b->scan_runs_cap)
        return 1;
    if (bytes_differ(la ? la + 2 : nullptr, lb ? lb + 2 : nullptr,
                     static_cast<size_t>(lines_a) * sizeof(int32_t)))
        return 1;
    return bytes_differ(a->scan_runs, b->scan_runs, static_cast<size_t>(runs_a) * sizeof(int16_t))
               ? 1
               : 0;
}

} // namespace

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
        return scan_lines_differ(a, b);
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
