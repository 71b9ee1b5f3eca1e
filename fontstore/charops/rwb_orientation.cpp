// Sense of rotation, contour order and start point of a character record.
#include "fontstore/charops/charops_internal.h"
#include "fontstore/charops/record_edits.h"

#include "fontstore/rws_char.h"
#include "fontstore/rws_char_queries.h"
#include "outline/geometry/geometry.h"

using charops_detail::RecordBackup;

int rwb_sense_of_rotation(RwsChar* ch, int mode)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (mode < 0 || mode > 5)
        return ch->status = 1;
    if (!ch->head || !ch->types || ch->npoints <= 0)
        return ch->status = 0;
    const int32_t* sel =
        rws_char_selection_mode(ch) == RWS_FLAG_SEL_CONTOURS ? ch->sel : nullptr;
    const int r = orient_contours(rws_char_outline_format(ch), ch->types, ch->x, ch->y,
                                  ch->contours, ch->contours_len, sel, mode);
    if (r == 0)
        rws_char_set_instr(ch, nullptr);
    return ch->status = r > 0 ? r : 0;
}

int rwb_sort_contours_by_depth(RwsChar* ch, int flag)
{
    if (!ch)
        return RWS_NO_CHAR;
    const int contours = rws_char_contour_count(ch);
    if (contours < 2)
        return ch->status = 0;
    if (flag != 0)
        return ch->status = 112;
    RwsChar* copy = rws_char_dup(ch);
    if (!copy)
        return ch->status = RWS_NO_MEMORY;
    RecordBackup backup(ch);
    int st = backup.status();
    if (st == 0)
        st = rws_char_rebuild_contours(copy);
    if (st) {
        rws_char_free(&copy);
        return ch->status = st;
    }
    rws_char_set_selection_mode(copy, RWS_FLAG_SEL_CONTOURS);
    rws_char_update_origin(ch);
    st = rws_char_set_npoints(ch, 0);
    if (st == 0)
        rws_char_update_bearings(ch);
    const int total = rws_char_contour_count(copy);
    int placed = 0;
    for (int d = 0; st == 0 && placed < total && d < total; ++d) {
        int32_t* sel = rws_char_selection(copy, 3);
        if (!sel) {
            st = rws_char_status(copy);
            break;
        }
        int selected = 0;
        for (int c = 0; c < total; ++c) {
            int16_t depth = 0;
            rws_char_contour_info(copy, c, 0, nullptr, &depth, nullptr, nullptr, nullptr);
            if (depth == d) {
                sel[c] = 1;
                ++selected;
            }
        }
        if (selected == 0)
            continue;
        st = rwb_append_selected_contours(ch, copy, nullptr);
        placed += selected;
    }
    rws_char_free(&copy);
    if (st)
        return backup.restore(ch, st);
    return ch->status = 0;
}

int rwb_start_candidate(RwsChar* ch, int i)
{
    if (!ch || !ch->types || i < 0 || i >= ch->npoints)
        return 0;
    const int16_t k = ch->types[i];
    if (k == 12 || k == 13)
        return 1;
    switch (rws_char_outline_format(ch)) {
    case RWS_FORMAT_DIGITISED:
    case RWS_FORMAT_QUADRATIC:
        return 1;
    case RWS_FORMAT_CUBIC:
        return k == 15 ? 1 : 0;
    default:
        return 0;
    }
}

int rwb_move_start_point(RwsChar* ch, int p)
{
    if (!ch || rws_char_alloc(ch) != 0)
        return -1;
    const int c = rws_char_contour_of_point(ch, p);
    int f, l, closed;
    if (c < 0 || rws_char_contour_range(ch, c, &f, &l, &closed) != 0)
        return -1;
    if (!closed)
        return -1;
    if (p == f || p == l)
        return p;
    int target = p;
    if (!rwb_start_candidate(ch, p)) {
        int fwd = -1, back = -1;
        for (int i = p + 1; i <= l; ++i)
            if (rwb_start_candidate(ch, i)) {
                fwd = i;
                break;
            }
        for (int i = p - 1; i >= f; --i)
            if (rwb_start_candidate(ch, i)) {
                back = i;
                break;
            }
        if (back < 0)
            target = fwd;
        else if (fwd >= 0 && fwd - p < p - back)
            target = fwd;
        else
            target = back;
        if (target < 0)
            return -1;
        if (target == l)
            target = f;
        if (target == f)
            return f;
    }
    // The first point takes its true kind, kept by its closing copy; the contour then starts at
    // target and closes on it again.
    ch->types[f] = ch->types[l];
    rotate_labels(f + 1, l, target + 1, ch->types);
    rotate_coords(f + 1, l, target + 1, ch->x);
    rotate_coords(f + 1, l, target + 1, ch->y);
    ch->types[l] = ch->types[f];
    ch->x[l] = ch->x[f];
    ch->y[l] = ch->y[f];
    ch->types[f] = 12;
    ch->status = 0;
    return target;
}
