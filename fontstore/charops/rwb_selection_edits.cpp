// Removing and appending selected points and contours of a character record.
#include "fontstore/charops/charops.h"
#include "fontstore/charops/charops_internal.h"
#include "fontstore/charops/record_edits.h"

#include "fontstore/rws_char.h"
#include "fontstore/rws_char_queries.h"
#include "outline/editing/editing.h"
#include "outline/geometry/geometry.h"
#include "util/util.h"

#include <cstring>

using charops_detail::RecordBackup;

namespace {

// Removes, inserts and transfers points and contours between records while keeping the parallel
// arrays for kinds, coordinates and selection flags in step. Everything that cuts or opens space
// rests on rwb_array_gap, and the selection has to be adjusted before the points, because in point
// mode its length follows the point count. Appending points collects the selected runs in a
// temporary record, converts it to the target's format, joins one open run to the target and
// passes the rest on as contours. The gap, delete-contour and join functions take no backup and
// leave the rollback to their callers.
void* gap_array(RwsChar* ch, int which)
{
    switch (which) {
    case RWB_GAP_TYPES:
        return ch->types;
    case RWB_GAP_X:
        return ch->x;
    case RWB_GAP_Y:
        return ch->y;
    case RWB_GAP_SELECTION:
        return ch->sel;
    default:
        return nullptr;
    }
}

// The first point and point count of contour c (0 and 0 when it does not exist).
void contour_span(RwsChar* ch, int c, int* first, int* count)
{
    int32_t f = 0;
    uint16_t m = 0;
    rws_char_contour_info(ch, c, 0, nullptr, nullptr, nullptr, &m, &f);
    *first = f;
    *count = m;
}

bool closed_contour(const RwsChar* ch, int f, int l)
{
    // The comparison is exact, and a single point doesn't count as closed.
    return l > f && ch->x[l] == ch->x[f] && ch->y[l] == ch->y[f];
}

}  // namespace

// Opens (count > 0) or closes (count < 0) a gap at p in one array of n elements, without touching
// npoints. On a cut, count comes back as what was really removed: n = 10, p = 7 and count = -5
// remove three elements and return -3.
int rwb_array_gap(RwsChar* ch, int which, int n, int elem_size, int p, int* count)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (!count || elem_size <= 0 || n < 0 || !gap_array(ch, which))
        return ch->status = RWS_BAD_ARGUMENT;
    int k = *count;
    if (p < 0)
        p = 0;
    if (k > 0) {
        if (p > n)
            p = n;
        const long long need = static_cast<long long>(n) + k;
        if (need > INT32_MAX)
            return ch->status = RWS_NO_MEMORY;
        if (need > ch->points_cap) {
            const int st = rws_char_resize_points(ch, RWS_RESIZE_GROW, static_cast<int>(need));
            if (st)
                return st;
        }
        // Looked up after the resize, which may have moved the array. With n = 5, p = 2 and k = 3,
        // elements 2 to 4 move to 5 to 7 and slots 2 to 4 are zeroed.
        auto* a = static_cast<uint8_t*>(gap_array(ch, which));
        const size_t e = static_cast<size_t>(elem_size);
        std::memmove(a + (static_cast<size_t>(p) + k) * e, a + static_cast<size_t>(p) * e,
                     static_cast<size_t>(n - p) * e);
        std::memset(a + static_cast<size_t>(p) * e, 0, static_cast<size_t>(k) * e);
    } else if (k < 0) {
        if (p < n) {
            const int m = -k < n - p ? -k : n - p;
            auto* a = static_cast<uint8_t*>(gap_array(ch, which));
            const size_t e = static_cast<size_t>(elem_size);
            std::memmove(a + static_cast<size_t>(p) * e, a + (static_cast<size_t>(p) + m) * e,
                         static_cast<size_t>(n - p - m) * e);
            *count = -m;
        } else {
            *count = 0;
        }
    }
    return ch->status = 0;
}

int rwb_point_gap(RwsChar* ch, int p, int count)
{
    if (!ch)
        return RWS_NO_CHAR;
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    if (p < 0)
        p = 0;
    const int n = ch->npoints;
    int k = count;
    // The first call cuts k down to what can be removed and the next two reuse it, so all three
    // arrays change by the same amount.
    st = rwb_array_gap(ch, RWB_GAP_TYPES, n, sizeof(int16_t), p, &k);
    if (st == 0)
        st = rwb_array_gap(ch, RWB_GAP_X, n, sizeof(float), p, &k);
    if (st == 0)
        st = rwb_array_gap(ch, RWB_GAP_Y, n, sizeof(float), p, &k);
    if (st == 0)
        ch->npoints += k;
    return ch->status = st;
}

int rwb_selection_gap(RwsChar* ch, int p, int count)
{
    if (!ch)
        return RWS_NO_CHAR;
    const int len = rws_char_selection_len(ch);
    if (!ch->sel || len == 0)
        return ch->status = 0;
    // A local copy, so the caller doesn't learn how many flags were really removed.
    int k = count;
    return rwb_array_gap(ch, RWB_GAP_SELECTION, len, sizeof(int32_t), p, &k);
}

int rwb_delete_contour(RwsChar* ch, int c)
{
    if (!ch)
        return RWS_NO_CHAR;
    int f, m;
    contour_span(ch, c, &f, &m);
    // The selection first: its length in point mode is the point count before the cut.
    const int mode = rws_char_selection_mode(ch);
    if (ch->sel) {
        if (mode == RWS_FLAG_SEL_POINTS) {
            rwb_selection_gap(ch, f, -m);
        } else if (mode == RWS_FLAG_SEL_CONTOURS) {
            // rwb_array_gap turns a negative position into 0, so without this test c = -1 would
            // drop the flag of contour 0.
            if (c >= 0 && c < rws_char_contour_count(ch))
                rwb_selection_gap(ch, c, -1);
        } else {
            rws_char_selection(ch, 3);
        }
    }
    // A contour that doesn't exist has m = 0, and nothing is cut.
    const int st = rwb_point_gap(ch, f, -m);
    if (st)
        return st;
    return rws_char_update_header(ch, 0, 1);
}

int rwb_remove_selected_contours(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (rws_char_selection_mode(ch) != RWS_FLAG_SEL_CONTOURS || !ch->sel)
        return 0;
    RecordBackup backup(ch);
    if (backup.status())
        return ch->status = backup.status();
    rws_char_update_origin(ch);
    const int contours = rws_char_contour_count(ch);
    int deleted = 0;
    // j counts the contours as they were and j - deleted finds them now. With contours 1 and 2
    // selected, contour 1 goes first, then j = 2 looks at index 1, where the former contour 2 and
    // its flag have moved.
    for (int j = 0; j < contours; ++j) {
        const int32_t* sel = rws_char_selection(ch, 0);
        if (!sel || !sel[j - deleted])
            continue;
        const int st = rwb_delete_contour(ch, j - deleted);
        // Brings back the contours deleted in earlier rounds too, so the caller gets all of the
        // removal or none.
        if (st)
            return backup.restore(ch, st);
        ++deleted;
    }
    rws_char_update_bearings(ch);
    return ch->status = 0;
}

int rwb_remove_selected_points(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (rws_char_selection_mode(ch) != RWS_FLAG_SEL_POINTS || !ch->sel || ch->npoints <= 0)
        return 0;
    RecordBackup backup(ch);
    if (backup.status())
        return ch->status = backup.status();
    int st = rws_char_rebuild_contours(ch);
    if (st)
        return backup.restore(ch, st);
    rws_char_update_origin(ch);
    int n = ch->npoints;
    // The record's own selection array is passed in, so it isn't reset until the removal has
    // succeeded.
    const int result = remove_selected_points(rws_char_outline_format(ch), &n, ch->types, ch->x,
                                              ch->y, ch->points_cap, ch->contours,
                                              ch->contours_len, ch->sel);
    if (result != 0)
        return backup.restore(ch, result);
    ch->npoints = n;
    rws_char_selection(ch, 3);
    st = rws_char_update_header(ch, 0, 1);
    if (st)
        return backup.restore(ch, st);
    rws_char_update_bearings(ch);
    return ch->status = result;
}

// Copies the flagged contours of src behind the points of dst, lined up on their origins, and
// leaves just the new ones selected. When body or format differ, a converted duplicate is read in
// place of src, which is not changed by the conversion.
int rwb_append_selected_contours(RwsChar* dst, RwsChar* src, const ocp_param* params)
{
    if (!dst)
        return 0;
    if (!src || rws_char_selection_mode(src) != RWS_FLAG_SEL_CONTOURS || !src->sel)
        return rws_char_status(dst);
    const int nsel = rws_char_contour_count(src);
    // The flags of the source, kept apart from a converted copy.
    int32_t* flags = static_cast<int32_t*>(zaqmalloc(static_cast<size_t>(nsel > 0 ? nsel : 1) *
                                                     sizeof(int32_t)));
    if (!flags)
        return dst->status = RWS_NO_MEMORY;
    std::memcpy(flags, src->sel, static_cast<size_t>(nsel) * sizeof(int32_t));
    RwsChar* from = src;
    RwsChar* copy = nullptr;
    const bool convert = dst->body != src->body ||
                         rws_char_outline_format(dst) != rws_char_outline_format(src);
    // Appending a record to itself also needs a duplicate, since growing dst would change the
    // arrays being read.
    if (convert || dst == src) {
        copy = rws_char_dup(src);
        if (!copy) {
            free_and_null(&flags);
            return dst->status = RWS_NO_MEMORY;
        }
        if (convert) {
            const int st = rwb_convert(copy, dst->body, rws_char_outline_format(dst), 0, params);
            if (st) {
                rws_char_free(&copy);
                free_and_null(&flags);
                return dst->status = st;
            }
        }
        from = copy;
    }
    // Taken only after the conversion: a conversion that fails has not touched dst.
    RecordBackup backup(dst);
    int st = backup.status();
    if (st == 0)
        st = rws_char_alloc(dst);
    if (st == 0 && rws_char_alloc(from) != 0)
        st = rws_char_status(from);
    if (st) {
        rws_char_free(&copy);
        free_and_null(&flags);
        return dst->status = st;
    }
    // xmin minus lsb is the x of a record's origin. With 50 - 20 in dst and 10 - 5 in the source
    // the offset is 25, so a point at 10 lands at 35, still 5 to the right of the origin. It must
    // be computed before points are added, which can change xmin.
    const double offset = (rws_char_xmin(dst) - dst->lsb) - (rws_char_xmin(from) - from->lsb);
    const int before = rws_char_contour_count(dst);
    rws_char_update_origin(dst);
    rws_char_selection(dst, 4);
    // The conversion may yield another number of contours, while flags holds only nsel entries.
    const int contours = rws_char_contour_count(from) < nsel ? rws_char_contour_count(from) : nsel;
    // Counting first lets the arrays grow once, and the copy loop below can then write without
    // checking the capacity.
    long long add = 0;
    for (int c = 0; c < contours; ++c)
        if (flags[c]) {
            int f, m;
            contour_span(from, c, &f, &m);
            add += m;
        }
    const long long total = dst->npoints + add;
    if (total > INT32_MAX)
        st = RWS_NO_MEMORY;
    if (st == 0 && total > dst->points_cap)
        st = rws_char_resize_points(dst, RWS_RESIZE_GROW, static_cast<int>(total));
    if (st == 0) {
        int at = dst->npoints;
        for (int c = 0; c < contours; ++c) {
            if (!flags[c])
                continue;
            int f, m;
            contour_span(from, c, &f, &m);
            for (int i = 0; i < m; ++i, ++at) {
                dst->types[at] = from->types[f + i];
                dst->x[at] = static_cast<float>(from->x[f + i] + offset);
                dst->y[at] = from->y[f + i];
            }
        }
        st = rws_char_set_npoints(dst, static_cast<int>(total));
    }
    if (st == 0) {
        const int after = rws_char_contour_count(dst);
        // The new contours follow the old ones, so they are the indices from before up to after -
        // 1.
        if (after > before) {
            int32_t* sel = rws_char_selection(dst, 3);
            if (!sel)
                st = RWS_NO_MEMORY;
            else
                for (int c = before; c < after; ++c)
                    sel[c] = 1;
        }
        rws_char_set_selection_mode(dst, RWS_FLAG_SEL_CONTOURS);
        rws_char_update_bearings(dst);
    }
    rws_char_free(&copy);
    free_and_null(&flags);
    if (st)
        return backup.restore(dst, st);
    return dst->status = 0;
}

int rwb_select_whole_sections(RwsChar* ch)
{
    if (!ch || rws_char_outline_format(ch) != RWS_FORMAT_CUBIC ||
        rws_char_selection_mode(ch) != RWS_FLAG_SEL_POINTS || !ch->sel || !ch->types)
        return 0;
    const int n = ch->npoints;
    for (int i = 0; i < n; ++i) {
        // The flags are extended in place while i rises, so a control point marked here is visited
        // next and marks its own successor. With kinds 13, 14, 14, 13 and only the second point
        // selected, the third is marked, then the fourth, and the first from behind. A following
        // point of kind 12 is not marked.
        if (!ch->sel[i] || ch->types[i] != 14)
            continue;
        if (i + 1 < n && ch->types[i + 1] != 12)
            ch->sel[i + 1] = 1;
        if (i - 1 >= 0) {
            ch->sel[i - 1] = 1;
            if (ch->types[i - 1] == 14 && i - 2 >= 0)
                ch->sel[i - 2] = 1;
        }
    }
    return 0;
}

int rwb_last_selected_point(RwsChar* ch)
{
    if (!ch || ch->npoints <= 0 || !ch->sel || !ch->types ||
        rws_char_selection_mode(ch) != RWS_FLAG_SEL_POINTS)
        return -1;
    int p = -1;
    for (int i = ch->npoints - 1; i >= 0; --i)
        if (ch->sel[i]) {
            p = i;
            break;
        }
    if (p < 0)
        return -1;
    // At the duplicate end of a closed contour the start is returned instead, so
    // rwb_join_open_contour inserts within the contour and not behind its end.
    const int c = rws_char_contour_of_point(ch, p);
    int f, l;
    if (c >= 0 && rws_char_contour_range(ch, c, &f, &l, nullptr) == 0 && p == l && l > f &&
        ch->x[f] == ch->x[p] && ch->y[f] == ch->y[p])
        return f;
    return p;
}

int rwb_first_open_contour(RwsChar* ch, int* first, int* last)
{
    if (first)
        *first = -1;
    if (last)
        *last = -1;
    if (!ch || !ch->x)
        return -1;
    const int contours = rws_char_contour_count(ch);
    for (int c = 0; c < contours; ++c) {
        int f, m;
        contour_span(ch, c, &f, &m);
        // A single point has no separate end that could differ from its start.
        if (m <= 1)
            continue;
        const int l = f + m - 1;
        if (ch->x[l] != ch->x[f] || ch->y[l] != ch->y[f]) {
            if (first)
                *first = f;
            if (last)
                *last = l;
            return c;
        }
    }
    return -1;
}

// Inserts the first open contour of src behind the last selected point of dst. Without such a
// contour or point it returns 0 and changes nothing, so callers can try it unconditionally.
int rwb_join_open_contour(RwsChar* dst, RwsChar* src)
{
    if (!dst || !src || dst == src)
        return 0;
    int f, l;
    const int c = rwb_first_open_contour(src, &f, &l);
    if (c < 0)
        return 0;
    const int q = rwb_last_selected_point(dst);
    if (q < 0)
        return 0;
    // The contour's first point isn't copied, because point q takes its place. With f = 0 and l =
    // 3, three points follow q; if q is at (100,50) and the first point at (10,20), they are
    // shifted by (90,30).
    const int k = l - f;
    int st = rwb_selection_gap(dst, q + 1, k);
    if (st == 0)
        st = rwb_point_gap(dst, q + 1, k);
    if (st)
        return st;
    const float dx = dst->x[q] - src->x[f], dy = dst->y[q] - src->y[f];
    for (int i = 1; i <= k; ++i) {
        dst->types[q + i] = src->types[f + i];
        dst->x[q + i] = src->x[f + i] + dx;
        dst->y[q + i] = src->y[f + i] + dy;
    }
    st = rws_char_update_header(dst, 0, 1);
    if (st)
        return st;
    // The joined contour leaves src, so a caller that appends what remains there doesn't add it
    // twice.
    return rwb_delete_contour(src, c);
}

int rwb_append_selected_points(RwsChar* dst, RwsChar* src, const ocp_param* params)
{
    if (!dst)
        return 0;
    if (!src)
        return dst->status = RWS_NO_CHAR;
    RwsChar* t = rws_char_new();
    if (!t)
        return dst->status = RWS_NO_MEMORY;
    rws_char_set_outline_format(t, rws_char_outline_format(src));
    rws_char_set_body(t, rws_char_body(src, 15000));
    int st = rws_char_set_lsb(t, src->lsb);
    rws_char_copy_origin(t, src);
    if (st == 0)
        st = rws_char_resize_points(t, RWS_RESIZE_GROW, src->npoints);
    if (st) {
        rws_char_free(&t);
        return dst->status = st;
    }
    if (rws_char_contour_count(src) == 0 || !src->sel ||
        rws_char_selection_mode(src) != RWS_FLAG_SEL_POINTS) {
        rws_char_free(&t);
        return dst->status = 0;
    }
    // Covers the join and the append together: if the append fails, the points already joined are
    // undone as well.
    RecordBackup backup(dst);
    if (backup.status()) {
        rws_char_free(&t);
        return dst->status = backup.status();
    }
    // This widens the selection in src itself, so that no curve section is carried over with only
    // some of its points.
    rwb_select_whole_sections(src);
    rwb_dig_resume(t, 0);
    const int32_t* sel = src->sel;
    auto emit = [&](int from, int to, bool start) {
        for (int i = from; i <= to; ++i) {
            if (start && i == from)
                rwb_dig_start_point(t, src->x[i], src->y[i]);
            else
                rwb_dig_point(t, src->x[i], src->y[i], src->types[i]);
        }
    };
    const int contours = rws_char_contour_count(src);
    for (int c = 0; c < contours; ++c) {
        int f, m;
        contour_span(src, c, &f, &m);
        if (m <= 0)
            continue;
        const int l = f + m - 1;
        // e marks where a selected run at the end of a closed contour begins, as it continues
        // across the start. With points 0 to 6 and 0, 1, 5 and 6 selected, e becomes 5.
        int e = f + m;
        if (closed_contour(src, f, l))
            while (e > f && sel[e - 1])
                --e;
        if (e == f) {
            // Every point of a closed contour is selected: the contour goes whole.
            emit(f, l, true);
            continue;
        }
        const bool tail = e <= l;
        int a = f;
        while (a < e) {
            if (!sel[a]) {
                ++a;
                continue;
            }
            int b = a;
            while (b < e && sel[b])
                ++b;
            // The run at the start of the contour is emitted after the tail it belongs to. In that
            // example 5 and 6 go out first, then 1; point 0 is left out because it coincides with
            // 6.
            if (a != f || !tail) {
                emit(a, b - 1, true);
            } else {
                emit(e, l, true);
                emit(f + 1, b - 1, false);
            }
            a = b;
        }
    }
    rwb_dig_end(t);
    // The results of the collecting calls aren't looked at one by one; the record's status is read
    // once here.
    st = rws_char_status(t);
    if (st == 0) {
        rws_char_update_bearings(t);
        const int body = rws_char_body(dst, 15000);
        // Must come before the join, which copies kinds as they are and only shifts the
        // coordinates.
        st = rwb_convert(t, body, rws_char_outline_format(dst), 0, params);
    }
    if (st == 0)
        st = rwb_join_open_contour(dst, t);
    // Whatever the join left over is marked in contour mode, the only mode
    // rwb_append_selected_contours accepts from its source.
    if (st == 0 && rws_char_contour_count(t) > 0) {
        if (!rws_char_selection(t, 5))
            st = RWS_NO_MEMORY;
        rws_char_set_selection_mode(t, RWS_FLAG_SEL_CONTOURS);
        if (st == 0)
            st = rwb_append_selected_contours(dst, t, params);
    }
    rws_char_free(&t);
    if (st)
        return backup.restore(dst, st);
    return dst->status = 0;
}
