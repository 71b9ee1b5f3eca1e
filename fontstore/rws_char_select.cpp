// The character record: contour records and selection.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fontstore/rws_char.h"
#include "fontstore/rws_char_internal.h"
#include "util/util.h"

using namespace rws_char_detail;

// ---- Contour records ----

int rws_char_contour_count(const RwsChar* ch)
{
    if (!ch || !ch->contours || ch->contours_len <= 1 || is_scan(ch))
        return 0;
    int len = 2048 * static_cast<uint16_t>(ch->contours[0]) + static_cast<uint16_t>(ch->contours[1]);
    if (len < 2)
        return 0;
    // Never more records than the header array holds.
    return std::min((len - 2) / 6, (ch->contours_len - 2) / 6);
}

int16_t* rws_char_contour_ptr(const RwsChar* ch, int n, int* first, int* count)
{
    int nc = rws_char_contour_count(ch);
    if (count)
        *count = nc;
    if (first)
        *first = 0;
    if (n < 0 || n >= nc)
        return nullptr;
    int f = 0;
    for (int c = 0; c < n; ++c)
        f += static_cast<uint16_t>(ch->contours[2 + 6 * c + 5]);
    if (first)
        *first = f;
    return ch->contours + 2 + 6 * n;
}

int16_t* rws_char_contour_info(RwsChar* ch, int n, int set, int16_t* sense, int16_t* depth,
                               int16_t* spare, uint16_t* npoints, int32_t* first)
{
    int f = 0;
    int16_t* r = rws_char_contour_ptr(ch, n, &f, nullptr);
    if (set) {
        if (r) {
            if (sense)
                r[2] = *sense;
            if (depth)
                r[3] = *depth;
            if (spare)
                r[4] = *spare;
        }
        return r;
    }
    if (sense)
        *sense = r ? r[2] : 0;
    if (depth)
        *depth = r ? r[3] : 0;
    if (spare)
        *spare = r ? r[4] : 0;
    if (npoints)
        *npoints = r ? static_cast<uint16_t>(r[5]) : 0;
    if (first)
        *first = r ? f : 0;
    return r;
}

// ---- Selection ----

int rws_char_selection_len(const RwsChar* ch)
{
    if (!ch)
        return 0;
    int n = 0;
    switch (ch->flags & RWS_FLAG_SELMODE_MASK) {
    case RWS_FLAG_SEL_CONTOURS:
        n = rws_char_contour_count(ch);
        break;
    case RWS_FLAG_SEL_POINTS:
        n = ch->npoints;
        break;
    default:
        n = 0;
    }
    // The array has points_cap entries whatever the mode.
    return std::max(0, std::min(n, ch->points_cap));
}

int rws_char_selected_count(const RwsChar* ch)
{
    if (!ch || !ch->sel)
        return 0;
    int n = rws_char_selection_len(ch);
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (ch->sel[i] != 0)
            ++count;
    return count;
}

int32_t* rws_char_selection(RwsChar* ch, int op)
{
    if (!ch)
        return nullptr;
    ch->status = 0;
    size_t bytes = static_cast<size_t>(std::max(ch->points_cap, 0)) * sizeof(int32_t);
    auto ensure = [&]() {
        if (!ch->sel) {
            ch->sel = static_cast<int32_t*>(zaqmalloc(bytes));
            if (!ch->sel)
                ch->status = RWS_NO_MEMORY;
        }
        return ch->sel != nullptr;
    };
    switch (op) {
    case 1:
        ensure();
        break;
    case 2:
        if (ch->sel && rws_char_selected_count(ch) == 0)
            free_and_null(&ch->sel);
        break;
    case 3:
        if (ensure())
            std::memset(ch->sel, 0, bytes);
        break;
    case 4:
        free_and_null(&ch->sel);
        break;
    case 5:
        if (ensure())
            for (int i = 0; i < ch->points_cap; ++i)
                ch->sel[i] = 1;
        break;
    default:
        break;
    }
    return ch->sel;
}

int rws_char_set_selection(RwsChar* ch, const int32_t* flags, int mode)
{
    if (!ch)
        return RWS_NO_CHAR;
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    rws_char_set_selection_mode(ch, mode);
    if (!flags) {
        free_and_null(&ch->sel);
        return set_status(ch, 0);
    }
    if (flags == ch->sel)
        return set_status(ch, 0);  // already the record's own selection
    if (!rws_char_selection(ch, 3))
        return set_status(ch, RWS_NO_MEMORY);
    int n = rws_char_selection_len(ch);
    if (n > 0)
        std::memcpy(ch->sel, flags, static_cast<size_t>(n) * sizeof(int32_t));
    return set_status(ch, 0);
}

int rws_char_invert_selection(RwsChar* ch)
{
    if (!ch || !ch->sel)
        return 0;
    int n = rws_char_selection_len(ch);
    for (int i = 0; i < n; ++i)
        ch->sel[i] = ch->sel[i] == 0 ? 1 : 0;
    return n;
}
