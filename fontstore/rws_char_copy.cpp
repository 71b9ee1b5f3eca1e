// The character record: copy, compare, header recompute and origin.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fontstore/rws_char.h"
#include "fontstore/rws_char_internal.h"
#include "outline/geometry/geometry.h"
#include "fontstore/hint_code.h"

using namespace rws_char_detail;

// ---- Header and origin ----

int rws_char_count_contour_starts(const RwsChar* ch)
{
    if (!ch || !ch->types)
        return 0;
    int n = std::min(ch->npoints, ch->points_cap);
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (ch->types[i] == 12)
            ++count;
    return count;
}

int rws_char_rebuild_contours(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    int starts = rws_char_count_contour_starts(ch);
    int st = rws_char_resize_contours(ch, RWS_RESIZE_GROW, std::max(starts, 1));
    if (st)
        return st;
    fkhvdx(ch->types, ch->x, ch->y, ch->npoints, ch->contours, ch->contours_len, &st);
    return set_status(ch, st);
}

int rws_char_update_header(RwsChar* ch, int shift, int rebuild)
{
    if (!ch)
        return RWS_NO_CHAR;
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    float* h = ch->head;
    h[0] = 0;
    h[1] = 0;
    h[2] = 3;
    h[RWS_HEAD_NUMBER] = static_cast<float>(ch->number);
    h[RWS_HEAD_NEXT] = 0;
    h[5] = 12;
    h[RWS_HEAD_TYPE] = 1;
    h[RWS_HEAD_NPOINTS] = static_cast<float>(ch->npoints);
    h[RWS_HEAD_TWIDTH] = static_cast<float>(ch->advance);
    h[RWS_HEAD_LSB] = static_cast<float>(ch->lsb);
    h[RWS_HEAD_UNIT] = 1;
    if (is_scan(ch)) {
        if (ch->npoints == 0) {
            h[RWS_HEAD_XMIN] = h[RWS_HEAD_XMAX] = h[RWS_HEAD_YMIN] = h[RWS_HEAD_YMAX] = 1;
            h[RWS_HEAD_CWIDTH] = 0;
        } else {
            h[RWS_HEAD_CWIDTH] = h[RWS_HEAD_XMAX] - h[RWS_HEAD_XMIN] + 1;
        }
        h[RWS_HEAD_RSB] = h[RWS_HEAD_TWIDTH] - h[RWS_HEAD_LSB] - h[RWS_HEAD_CWIDTH];
        if (rebuild) {
            ch->contours[0] = 0;
            ch->contours[1] = 2;
        }
        return set_status(ch, 0);
    }
    int n = std::max(0, std::min(ch->npoints, ch->points_cap));
    float xmin, xmax, ymin, ymax;
    coord_minmax(ch->types, ch->x, n, &xmin, &xmax);
    coord_minmax(ch->types, ch->y, n, &ymin, &ymax);
    h[RWS_HEAD_XMIN] = xmin;
    h[RWS_HEAD_XMAX] = xmax;
    h[RWS_HEAD_YMIN] = ymin;
    h[RWS_HEAD_YMAX] = ymax;
    h[RWS_HEAD_CWIDTH] = xmax - xmin;
    h[RWS_HEAD_RSB] = h[RWS_HEAD_TWIDTH] - h[RWS_HEAD_LSB] - h[RWS_HEAD_CWIDTH];
    if (shift && xmin != 0) {
        for (int i = 0; i < n; ++i)
            ch->x[i] -= xmin;
        h[RWS_HEAD_XMAX] -= xmin;
        h[RWS_HEAD_XMIN] = 0;
    }
    ch->status = 0;
    if (rebuild)
        return rws_char_rebuild_contours(ch);
    return ch->status;
}

void rws_char_update_origin(RwsChar* ch)
{
    if (!ch)
        return;
    ch->xorigin = rws_char_xmin(ch) - ch->lsb;
    ch->yorigin = ch->tsb + rws_char_ymax(ch);
}

void rws_char_copy_origin(RwsChar* dst, const RwsChar* src)
{
    if (!dst || !src)
        return;
    dst->xorigin = rws_char_xmin(src) - src->lsb;
    dst->yorigin = src->tsb + rws_char_ymax(src);
}

void rws_char_update_bearings(RwsChar* ch)
{
    if (!ch)
        return;
    rws_char_set_lsb(ch, rws_char_xmin(ch) - ch->xorigin);
    rws_char_set_tsb(ch, ch->yorigin - rws_char_ymax(ch));
}

// ---- Copy ----

namespace {

void copy_scalars(RwsChar* dst, const RwsChar* src)
{
    dst->body = src->body;
    dst->number = src->number;
    dst->npoints = src->npoints;
    dst->advance = src->advance;
    dst->lsb = src->lsb;
    dst->vadvance = src->vadvance;
    dst->tsb = src->tsb;
    dst->spare = src->spare;
    dst->flags = src->flags;
}

}  // namespace

int rws_char_copy(RwsChar* dst, const RwsChar* src)
{
    if (!dst)
        return RWS_NO_CHAR;
    if (dst == src)
        return 0;
    if (!src)
        return rws_char_clear(dst);

    if (!src->head) {
        // The source has no arrays yet: the copy has none either.
        rws_char_free_arrays(dst);
        copy_scalars(dst, src);
        int st = rws_char_set_instr(dst, src->instr);
        return set_status(dst, st == RWS_NO_MEMORY ? st : 0);
    }

    int s = rws_char_used_slots(src);
    int c = rws_char_contour_count(src);
    int d = src->contours_len >= 3 ? (src->contours_len - 2) / 6 : 0;
    int first_failure = 0;
    auto note = [&](int st) {
        if (st && !first_failure)
            first_failure = st;
        return st;
    };
    if (note(rws_char_resize_points(dst, RWS_RESIZE_GROW | RWS_RESIZE_SHRINK,
                                    std::max(src->points_cap, s))) ||
        note(rws_char_resize_contours(dst, RWS_RESIZE_GROW | RWS_RESIZE_SHRINK, std::max(d, c))))
        return set_status(dst, first_failure);

    std::memcpy(dst->head, src->head, RWS_HEAD_SIZE * sizeof(float));
    if (src->contours)
        std::memcpy(dst->contours, src->contours, static_cast<size_t>(6 * c + 2) * sizeof(int16_t));
    if (s > 0) {
        std::memcpy(dst->types, src->types, static_cast<size_t>(s) * sizeof(int16_t));
        std::memcpy(dst->x, src->x, static_cast<size_t>(s) * sizeof(float));
        std::memcpy(dst->y, src->y, static_cast<size_t>(s) * sizeof(float));
    }
    copy_scalars(dst, src);
    if (is_scan(src) && s == 0) {
        dst->scan_lines[0] = 0;
        dst->scan_lines[1] = 0;
    }
    note(rws_char_set_instr(dst, src->instr) == RWS_NO_MEMORY ? RWS_NO_MEMORY : 0);
    note(rws_char_set_selection(dst, src->sel, static_cast<int>(src->flags & RWS_FLAG_SELMODE_MASK)));
    return set_status(dst, first_failure);
}

RwsChar* rws_char_dup(const RwsChar* src)
{
    RwsChar* ch = rws_char_new();
    if (ch)
        rws_char_copy(ch, src);
    return ch;
}

// ---- Compare ----

int rws_char_scan_lines_differ(const RwsChar* a, const RwsChar* b)
{
    const int32_t* la = a->scan_lines;
    const int32_t* lb = b->scan_lines;
    int ra = la ? la[0] : 0, rb = lb ? lb[0] : 0;
    int na = la ? la[1] : 0, nb = lb ? lb[1] : 0;
    if (ra != rb || na != nb)
        return 1;
    // Counts beyond the storage are corrupt: such records never compare equal.
    if (na < 0 || ra < 0 || na > a->scan_lines_cap - 2 || na > b->scan_lines_cap - 2 ||
        ra > a->scan_runs_cap || ra > b->scan_runs_cap)
        return 1;
    if (bytes_differ(la ? la + 2 : nullptr, lb ? lb + 2 : nullptr,
                     static_cast<size_t>(na) * sizeof(int32_t)))
        return 1;
    return bytes_differ(a->scan_runs, b->scan_runs, static_cast<size_t>(ra) * sizeof(int16_t)) ? 1
                                                                                               : 0;
}

int rws_char_compare(const RwsChar* a, const RwsChar* b, int with_numbers)
{
    if (!a || !b)
        return 1;
    if (a == b)
        return 0;
    if (rws_char_body(a, a->body) != rws_char_body(b, a->body))
        return 1;
    if (a->advance != b->advance || a->lsb != b->lsb)
        return 1;
    int va = rws_char_vmetrics_flag(a), vb = rws_char_vmetrics_flag(b);
    if (va != vb)
        return 1;
    if (va && (a->vadvance != b->vadvance || a->tsb != b->tsb))
        return 1;
    if (a->npoints != b->npoints)
        return 1;
    if (with_numbers && a->number != b->number)
        return 1;
    if (rws_char_outline_format(a) != rws_char_outline_format(b) ||
        rws_char_autohint(a) != rws_char_autohint(b))
        return 1;
    if (is_scan(a))
        return rws_char_scan_lines_differ(a, b);
    int n = a->npoints;
    if (n <= 0)
        return 0;
    if (n > a->points_cap || n > b->points_cap)
        return 1;
    if (bytes_differ(a->types, b->types, static_cast<size_t>(n) * sizeof(int16_t)) ||
        bytes_differ(a->x, b->x, static_cast<size_t>(n) * sizeof(float)) ||
        bytes_differ(a->y, b->y, static_cast<size_t>(n) * sizeof(float)))
        return 1;
    return 0;
}

int rws_char_compare_range(const RwsChar* a, const RwsChar* b, int ia, int ib, int n, float* dx,
                           float* dy)
{
    if (!a || !b || ia < 0 || ib < 0)
        return 1;
    if (n < 0) {
        n = a->npoints - ia;
        if (n < 0)
            return 1;
        n = std::max(n, b->npoints - ib);
    }
    auto inside = [](const RwsChar* c, int i, int m) {
        return static_cast<int64_t>(i) + m <= std::min(c->npoints, c->points_cap);
    };
    if (!inside(a, ia, n) || !inside(b, ib, n))
        return 1;
    float sx = 0, sy = 0;
    if (n >= 1) {
        float axmin, axmax, aymin, aymax, bxmin, bxmax, bymin, bymax;
        float_minmax(a->x + ia, n, &axmin, &axmax);
        float_minmax(a->y + ia, n, &aymin, &aymax);
        float_minmax(b->x + ib, n, &bxmin, &bxmax);
        float_minmax(b->y + ib, n, &bymin, &bymax);
        sx = bxmin - axmin;
        sy = bymin - aymin;
        for (int i = 0; i < n; ++i) {
            if (a->types[ia + i] != b->types[ib + i] || b->x[ib + i] != a->x[ia + i] + sx ||
                b->y[ib + i] != a->y[ia + i] + sy)
                return 1;
        }
    }
    if (dx)
        *dx = sx;
    if (dy)
        *dy = sy;
    return 0;
}
