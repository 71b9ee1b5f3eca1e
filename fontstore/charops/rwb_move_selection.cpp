// Moving the selected points of a character record, with tangent constraints for cubic
// outlines.
#include "fontstore/charops/charops_internal.h"
#include "fontstore/charops/record_edits.h"

#include "fontstore/rws_char.h"
#include "fontstore/rws_char_queries.h"
#include "outline/editing/editing.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

#include <cmath>
#include <cstdlib>

using charops_detail::RecordBackup;

namespace {

// The selection of a record in point mode, or null.
int32_t* point_selection(RwsChar* ch)
{
    // Null covers two cases for the callers: nothing to work on, and a selection that holds
    // contour flags, which must not be read as point flags.
    if (!ch || !ch->sel || !ch->types || ch->npoints <= 0 ||
        rws_char_selection_mode(ch) != RWS_FLAG_SEL_POINTS)
        return nullptr;
    return ch->sel;
}

// Closes an edit that ran under a backup. A nonzero result, or a header update that fails after a
// good edit, goes through backup.restore, so callers end with one call on success and failure
// alike.
int finish(RwsChar* ch, RecordBackup& backup, int result)
{
    if (result != 0)
        return backup.restore(ch, result);
    const int st = rws_char_update_header(ch, 0, 1);
    if (st)
        return backup.restore(ch, st);
    return ch->status = 0;
}

// The section of the last drag through a point: its start and control points when it began.
struct RefitCache {
    // No section starts at -1, so the first call after a reset stores its handles.
    int index = -1;
    float c1x = 0, c1y = 0, c2x = 0, c2y = 0;
};
// Shared by all records and keyed by the start index alone. A drag of another record at the same
// index would meet the old handles unless rwb_drag_section_refit_reset runs in between.
RefitCache g_refit;

}  // namespace

int rwb_move_selection(RwsChar* ch, float dx, float dy)
{
    if (!ch)
        return RWS_NO_CHAR;
    int32_t* sel = point_selection(ch);
    if (!sel)
        return ch->status = 0;
    // Taken after the early exits, so a call with no point selection copies nothing and reports 0.
    RecordBackup backup(ch);
    if (backup.status())
        return ch->status = backup.status();
    const int r = move_selected_points(rws_char_outline_format(ch), ch->npoints, ch->types, ch->x,
                                       ch->y, ch->points_cap, dx, dy, ch->contours,
                                       ch->contours_len, sel);
    return finish(ch, backup, r);
}

int rwb_drag_selection(RwsChar* ch, float dx, float dy)
{
    if (!ch)
        return RWS_NO_CHAR;
    int32_t* sel = point_selection(ch);
    if (!sel)
        return ch->status = 0;
    RecordBackup backup(ch);
    if (backup.status())
        return ch->status = backup.status();
    // The count picks the routine: a single point goes to drag_point by its index, any other
    // number to drag_selected_points by the flags. A closed contour with both its start and its
    // coinciding end flagged counts as two.
    int count = 0, last = -1;
    for (int i = 0; i < ch->npoints; ++i)
        if (sel[i]) {
            ++count;
            last = i;
        }
    const int format = rws_char_outline_format(ch);
    int r;
    if (count == 1)
        r = drag_point(format, ch->npoints, ch->types, ch->x, ch->y, ch->points_cap, dx, dy,
                       ch->contours, ch->contours_len, last);
    else
        r = drag_selected_points(format, ch->npoints, ch->types, ch->x, ch->y, ch->points_cap, dx,
                                 dy, ch->contours, ch->contours_len, sel);
    return finish(ch, backup, r);
}

int rwb_move_selection_constrained(RwsChar* ch, float dx, float dy)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (rws_char_outline_format(ch) != RWS_FORMAT_CUBIC)
        return rwb_move_selection(ch, dx, dy);
    int32_t* sel = point_selection(ch);
    const int contours = rws_char_contour_count(ch);
    if (!sel || contours == 0)
        return ch->status = 0;
    const size_t n = static_cast<size_t>(ch->npoints);
    // Zeroed, so a selected point whose contour range can't be read gets the offset 0 and stays
    // where it is.
    float* ox = static_cast<float*>(std::calloc(n, sizeof(float)));
    float* oy = static_cast<float*>(std::calloc(n, sizeof(float)));
    if (!ox || !oy) {
        std::free(ox);
        std::free(oy);
        return ch->status = 0;
    }
    // All offsets from the unmoved points first, then the moves.
    for (int c = 0; c < contours; ++c) {
        int f, l, closed;
        if (rws_char_contour_range(ch, c, &f, &l, &closed) != 0)
            continue;
        for (int j = f; j <= l && j < ch->npoints; ++j)
            if (sel[j])
                be_constrained_offset(ch->types, ch->x, ch->y, f, l, closed, j, dx, dy, &ox[j],
                                      &oy[j]);
    }
    // be_constrained_offset is handed the live coordinates, so moving a point inside the loop
    // above would feed into the offsets of the points after it.
    for (int j = 0; j < ch->npoints; ++j)
        if (sel[j]) {
            ch->x[j] += ox[j];
            ch->y[j] += oy[j];
        }
    std::free(ox);
    std::free(oy);
    rws_char_update_header(ch, 0, 1);
    return ch->status = 0;
}

// Works in place, point by point: a pair moved for one selected point is already in its new
// position when the next selected point is handled. Formats other than cubic get the plain move.
int rwb_move_handles_paired(RwsChar* ch, float dx, float dy)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (rws_char_outline_format(ch) != RWS_FORMAT_CUBIC)
        return rwb_move_selection(ch, dx, dy);
    int32_t* sel = point_selection(ch);
    const int contours = rws_char_contour_count(ch);
    if (!sel || contours == 0)
        return ch->status = 0;
    for (int c = 0; c < contours; ++c) {
        int f, l, closed;
        if (rws_char_contour_range(ch, c, &f, &l, &closed) != 0)
            continue;
        for (int j = f; j <= l && j < ch->npoints; ++j) {
            if (!sel[j])
                continue;
            section_handles h;
            // h is used only after a return of 1; with any other value the selected point is
            // passed over.
            if (be_section_handles(ch->types, sel, f, l, closed, j, &h) == 1)
                be_move_handle_pair(ch->x, ch->y, ch->types, f, l, closed, &h, dx, dy);
        }
    }
    rws_char_update_header(ch, 0, 1);
    return ch->status = 0;
}

// Drags a curve section by selecting its two control points and running the constrained move on
// them. The section is named by its on-curve start, at->point; a start that is itself a control
// point (kind 14), or that isn't followed by two of them, gives status 1.
int rwb_drag_section(RwsChar* ch, const point_ref* at, float dx, float dy)
{
    if (!ch)
        return RWS_NO_CHAR;
    int f, l, closed;
    if (!at || rws_char_outline_format(ch) != RWS_FORMAT_CUBIC || !ch->types ||
        rws_char_contour_range(ch, at->contour, &f, &l, &closed) != 0)
        return ch->status = 1;
    const int s = at->point;
    if (s < f || s > l || rwb_contour_kind(f, l, closed, ch->types, s) == 14)
        return ch->status = 1;
    const int a = contour_neighbour_index(f, l, closed, s, 1);
    const int b = contour_neighbour_index(f, l, closed, s, 2);
    if (a < 0 || b < 0 || rwb_contour_kind(f, l, closed, ch->types, a) != 14 ||
        rwb_contour_kind(f, l, closed, ch->types, b) != 14)
        return ch->status = 1;
    int32_t* sel = rws_char_selection(ch, 3);
    if (!sel)
        return ch->status = 1;
    rws_char_set_selection_mode(ch, RWS_FLAG_SEL_POINTS);
    sel[a] = 1;
    sel[b] = 1;
    const int r = rwb_move_selection_constrained(ch, dx, dy);
    // Fetched again, since the pointer from before the move may no longer be the record's array.
    // Clearing both flags keeps the handles from staying selected after the drag.
    sel = rws_char_selection(ch, 0);
    if (sel) {
        sel[a] = 0;
        sel[b] = 0;
    }
    return ch->status = r;
}

void rwb_drag_section_refit_reset() { g_refit = RefitCache(); }

// Bends a section so that it passes through the dragged position while its end directions stay
// nearly the same. The target is at plus (dx, dy), first pulled into the triangle formed by the
// section's ends and the meeting point of its handles, then given to section_through_point. A fit
// that fails the checks is replaced by the last good handles.
int rwb_drag_section_refit(RwsChar* ch, const point_ref* at, float dx, float dy)
{
    if (!ch)
        return RWS_NO_CHAR;
    int f, l, closed;
    if (!at || rws_char_outline_format(ch) != RWS_FORMAT_CUBIC || !ch->types ||
        rws_char_contour_range(ch, at->contour, &f, &l, &closed) != 0)
        return ch->status = 1;
    const int s = at->point;
    // The section is indexed directly as s to s + 3, with no wrap at the contour end: with l = 9
    // the last start accepted is 6.
    if (s < f || s + 3 > l)
        return ch->status = 1;
    float* x = ch->x;
    float* y = ch->y;
    int flag = 0;
    float t = 0.0f;
    bezier_inflections(x, y, s + 1, &flag, &t);
    if (flag == 1)
        return ch->status = 1;
    // Stored once per section; later steps of the same drag find the index unchanged and keep the
    // handles of the last good fit.
    if (s != g_refit.index) {
        g_refit.index = s;
        g_refit.c1x = x[s + 1];
        g_refit.c1y = y[s + 1];
        g_refit.c2x = x[s + 2];
        g_refit.c2y = y[s + 2];
    }
    const int16_t* k = ch->types;
    if (k[s] == 14 || k[s + 1] != 14 || k[s + 2] != 14 || k[s + 3] == 14)
        return ch->status = 1;
    // fix_degenerate_section may change the handles before the intersection is known, so the
    // refusal below needs the values from before it.
    const float keep[4] = {x[s + 1], y[s + 1], x[s + 2], y[s + 2]};
    auto put_back = [&](float c1x, float c1y, float c2x, float c2y) {
        x[s + 1] = c1x;
        y[s + 1] = c1y;
        x[s + 2] = c2x;
        y[s + 2] = c2y;
    };
    fix_degenerate_section(s, f, l, ch->types, x, y);
    float leg1, leg2, ss, sc, sa, es, ec, ea;
    bezier_legs(x + s, y + s, &leg1, &leg2, &ss, &sc, &sa, &es, &ec, &ea);
    float tx = at->x + dx, ty = at->y + dy;
    float ix, iy;
    int status = 1;
    line_intersection_tol(x[s], y[s], x[s + 1], y[s + 1], x[s + 2], y[s + 2], x[s + 3], y[s + 3],
                          1e-5f, 0.1f, &ix, &iy, &status);
    // Without a meeting point there is no triangle to hold the target.
    if (status != 0) {
        put_back(keep[0], keep[1], keep[2], keep[3]);
        return ch->status = 1;
    }
    // The target stays inside the triangle of the ends and the meeting point of the handles.
    float di, ux, uy, dt;
    // Only the signs matter from here on: di tells on which side of the chord the triangle lies.
    point_line_distance(ix, iy, x[s], y[s], x[s + 3], y[s + 3], &di, &ux, &uy);
    point_line_distance(tx, ty, x[s], y[s], x[s + 3], y[s + 3], &dt, &ux, &uy);
    auto foot_on = [&](float ax, float ay, float bx, float by) {
        float d, vx, vy, fx, fy;
        int position;
        project_point_on_segment(tx, ty, ax, ay, bx, by, &d, &vx, &vy, &fx, &fy, &position);
        tx = fx;
        ty = fy;
    };
    if ((dt > 0.0f) != (di > 0.0f))
        foot_on(x[s], y[s], x[s + 3], y[s + 3]);
    // Seen along this leg, the inside has the opposite sign to di, so an equal sign means outside.
    // With ends (0,0) and (10,0) and meeting point (5,5), the target (2,6) lies outside and moves
    // to its foot (4,4). The test on zero leaves a target already on the leg alone.
    point_line_distance(tx, ty, x[s], y[s], ix, iy, &dt, &ux, &uy);
    if ((dt > 0.0f) == (di > 0.0f) && dt != 0.0f)
        foot_on(x[s], y[s], ix, iy);
    point_line_distance(tx, ty, ix, iy, x[s + 3], y[s + 3], &dt, &ux, &uy);
    if ((dt > 0.0f) == (di > 0.0f) && dt != 0.0f)
        foot_on(ix, iy, x[s + 3], y[s + 3]);
    const int fit = section_through_point(x, y, s, tx, ty, sc, ss, ec, es);
    float nl1, nl2, nss, nsc, nsa, nes, nec, nea;
    bezier_legs(x + s, y + s, &nl1, &nl2, &nss, &nsc, &nsa, &nes, &nec, &nea);
    int nflag = 0;
    bezier_inflections(x, y, s + 1, &nflag, &t);
    // A fit counts only if both end angles turned by less than 0.1, no inflection appeared and
    // both handles are longer than 10; a handle of exactly 10 is refused.
    const bool good = fit == 0 && std::fabs(angle_diff(nsa, sa)) < 0.1f &&
                      std::fabs(angle_diff(nea, ea)) < 0.1f && nflag == 0 && nl1 > 10.0f &&
                      nl2 > 10.0f;
    if (good) {
        // The good fit becomes the fallback, so a bad step holds the curve at its last good shape
        // instead of jumping back to the start of the drag.
        g_refit.c1x = x[s + 1];
        g_refit.c1y = y[s + 1];
        g_refit.c2x = x[s + 2];
        g_refit.c2y = y[s + 2];
    } else {
        put_back(g_refit.c1x, g_refit.c1y, g_refit.c2x, g_refit.c2y);
    }
    rws_char_update_header(ch, 0, 1);
    return ch->status = 0;
}
