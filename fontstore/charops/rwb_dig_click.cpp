// Digitising one point per call on a character record, for the digitised, cubic and quadratic
// outline forms.
#include "fontstore/charops/record_digitise.h"

#include "fontstore/charops/charops.h"
#include "fontstore/charops/charops_internal.h"
#include "fontstore/charops/record_edits.h"
#include "fontstore/rws_char.h"

using charops_detail::rwb_message;

namespace {

constexpr int16_t kCorner = 13;
constexpr int16_t kControl = 14;
constexpr int16_t kTangent = 15;

bool contour_open(const RwsChar* ch) { return (ch->flags & DIG_OPEN) != 0; }

bool same_place(const RwsChar* ch, int i, int j)
{
    return ch->x[i] == ch->x[j] && ch->y[i] == ch->y[j];
}

// Kind 5 of every form: snap the last point onto the start, else close with a corner. 1 when
// it closed by snapping.
int close_by_click(RwsChar* ch, float tol2)
{
    const int snapped = rwb_dig_snap_close(ch, tol2);
    if (contour_open(ch))
        rwb_dig_close_contour(ch);
    return snapped;
}

// The change of kind at point i (when it exists), as a click on it would make it.
void change_kind_of(RwsChar* ch, int i)
{
    if (i >= 0 && i < ch->npoints)
        rwb_change_point_kind_at(ch, ch->x[i], ch->y[i]);
}

}  // namespace

int rwb_dig_click(RwsChar* ch, int kind, float x, float y, float tol2)
{
    if (!ch)
        return 0;
    switch (rws_char_outline_format(ch)) {
    case RWS_FORMAT_DIGITISED:
        return rwb_dig_click_vdx(ch, kind, x, y, tol2);
    case RWS_FORMAT_CUBIC:
        return rwb_dig_click_be(ch, kind, x, y, tol2);
    case RWS_FORMAT_QUADRATIC:
        return rwb_dig_click_qq(ch, kind, x, y, tol2);
    default:
        return 0;
    }
}

int rwb_dig_click_vdx(RwsChar* ch, int kind, float x, float y, float tol2)
{
    if (!ch)
        return 0;
    rwb_dig_resume(ch, 0);
    const int n0 = ch->npoints;
    int snapped = 0;
    switch (kind) {
    case 1:
        rwb_dig_start_point(ch, x, y);
        break;
    case 2:
    case 3:
    case 4:
        rwb_dig_point(ch, x, y, static_cast<int16_t>(kCorner + kind - 2));
        rwb_dig_snap_close(ch, tol2);
        break;
    case 5:
        snapped = close_by_click(ch, tol2);
        break;
    default:
        break;
    }
    const int r = ch->npoints - n0 + snapped;
    rwb_dig_end(ch);
    return r;
}

int rwb_dig_click_qq(RwsChar* ch, int kind, float x, float y, float tol2)
{
    if (!ch)
        return 0;
    rwb_dig_resume(ch, 0);
    const int n0 = ch->npoints;
    int r = 0;
    switch (kind) {
    case 1:
        rwb_dig_start_point(ch, x, y);
        r = ch->npoints > n0 ? 1 : 0;
        break;
    case 2:
    case 3:
        rwb_dig_point(ch, x, y, kind == 2 ? kCorner : kControl);
        rwb_dig_snap_close(ch, tol2);
        if (!contour_open(ch))
            rwb_qq_insert_implied_points(ch);
        r = ch->npoints > n0 ? 1 : 0;
        break;
    case 4:
        rwb_message("qq tangent points not yet supported");
        break;
    case 5:
        close_by_click(ch, tol2);
        rwb_qq_insert_implied_points(ch);
        r = 1;
        break;
    default:
        break;
    }
    rwb_dig_end(ch);
    return r;
}

int rwb_dig_click_be(RwsChar* ch, int kind, float x, float y, float tol2)
{
    if (!ch)
        return 0;
    rwb_dig_resume(ch, 0);
    int n0 = ch->npoints;
    int r = 0;
    switch (kind) {
    case 1:
        rwb_dig_start_point(ch, x, y);
        r = ch->npoints - n0;
        break;
    case 5:
        close_by_click(ch, tol2);
        r = 1;
        break;
    case 2:
    case 3:
    case 4: {
        const int placed = rwb_dig_be_point(ch, x, y, kind == 3 ? kControl : kCorner);
        if (ch->npoints == n0)
            n0 -= 3;
        if (placed == 0 || placed == 3) {
            if (kind == 2) {
                rwb_dig_snap_close(ch, tol2);
            } else {
                // A corner where the new section starts becomes a smooth join; so does the
                // join at the start when the contour closes.
                rws_char_update_header(ch, 0, 1);
                if (n0 - 1 >= 0 && n0 - 1 < ch->npoints && ch->types[n0 - 1] == kCorner)
                    change_kind_of(ch, n0 - 1);
                rwb_dig_snap_close(ch, tol2);
                if (kind == 4 && ch->npoints - n0 == 3)
                    n0 += 2;
                if (!contour_open(ch))
                    change_kind_of(ch, kind == 3 ? n0 + 2 : n0);
            }
        }
        r = ch->npoints - n0;
        break;
    }
    default:
        break;
    }
    rwb_dig_end(ch);
    return r;
}

int rwb_dig_cubic_tail(const RwsChar* ch)
{
    if (!ch || !ch->types || !ch->x || !ch->y || !contour_open(ch))
        return 0;
    const int n = ch->npoints, s = ch->spare;
    if (s < 0 || n > ch->points_cap || n - s <= 3)
        return 0;
    if (ch->types[n - 3] != kControl || ch->types[n - 2] != kControl)
        return 0;
    if (!same_place(ch, n - 2, n - 1))
        return 3;
    if (!same_place(ch, n - 3, n - 1))
        return 2;
    return 1;
}

int rwb_dig_be_point(RwsChar* ch, float x, float y, int kind)
{
    if (!ch || rwb_dig_reserve(ch, 3, DIG_ACTIVE | DIG_OPEN) != 0)
        return 0;
    const int tail = rwb_dig_cubic_tail(ch);
    const int n = ch->npoints, e = n - 1;
    switch (tail) {
    case 1:
        ch->x[n - 2] = ch->x[e] = x;
        ch->y[n - 2] = ch->y[e] = y;
        return 2;
    case 2:
        ch->x[e] = x;
        ch->y[e] = y;
        return 3;
    default:
        break;
    }
    switch (kind) {
    case kCorner:
    case kTangent:
        rwb_dig_point(ch, x, y, static_cast<int16_t>(kind));
        return 0;
    case kControl: {
        float kx = x, ky = y;
        if (tail == 3) {
            kx = 2.0f * ch->x[e] - ch->x[n - 2];
            ky = 2.0f * ch->y[e] - ch->y[n - 2];
        }
        rwb_dig_cubic(ch, kx, ky, x, y, x, y);
        return tail == 3 ? 2 : 1;
    }
    default:
        return tail;
    }
}
