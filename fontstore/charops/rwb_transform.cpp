// Transforms of a character record and the maintenance of its point kinds.
#include "fontstore/charops/charops.h"

#include "fontstore/rws_char.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

void rwb_transform_range(RwsChar* ch, int from, int to, int refresh, float a, float b, float c,
                         float d, float e, float f)
{
    if (!ch || !ch->x || !ch->y || rws_char_outline_format(ch) == RWS_FORMAT_SCAN)
        return;
    const int n = ch->npoints;
    if (n <= 0 || from < 0 || to < from || to >= n || to >= ch->points_cap)
        return;
    for (int i = from; i <= to; ++i) {
        const float x = ch->x[i], y = ch->y[i];
        ch->x[i] = a * x + c * y + e;
        ch->y[i] = b * x + d * y + f;
    }
    if (refresh)
        rws_char_update_header(ch, 0, 0);
}

void rwb_transform(RwsChar* ch, int refresh, float a, float b, float c, float d, float e,
                   float f)
{
    if (ch && ch->npoints > 0)
        rwb_transform_range(ch, 0, ch->npoints - 1, refresh, a, b, c, d, e, f);
}

void rwb_translate_range(RwsChar* ch, int from, int to, int refresh, float dx, float dy)
{
    rwb_transform_range(ch, from, to, refresh, 1.0f, 0.0f, 0.0f, 1.0f, dx, dy);
}

void rwb_translate(RwsChar* ch, int refresh, float dx, float dy)
{
    rwb_transform(ch, refresh, 1.0f, 0.0f, 0.0f, 1.0f, dx, dy);
}

int rwb_qq_insert_implied_points(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    ch->status = 0;
    if (rws_char_outline_format(ch) != RWS_FORMAT_QUADRATIC || ch->npoints <= 0 || !ch->types)
        return 0;
    int n = ch->npoints;
    const int st = insert_implied_points(&n, ch->types, ch->x, ch->y, ch->points_cap);
    if (st != 0)
        return ch->status = st == 1 ? RWS_NO_MEMORY : st;
    ch->npoints = n;
    return rws_char_update_header(ch, 0, 1);
}

int rwb_qq_remove_implied_points(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    ch->status = 0;
    if (rws_char_outline_format(ch) != RWS_FORMAT_QUADRATIC || ch->npoints <= 0 || !ch->types)
        return 0;
    for (int i = 0; i < ch->npoints; ++i)
        if (ch->types[i] == 15)
            ch->types[i] = 13;
    int n = ch->npoints;
    remove_implied_points(&n, ch->types, ch->x, ch->y);
    ch->npoints = n;
    return rws_char_update_header(ch, 0, 1);
}

int rwb_set_tangent_points(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    ch->status = 0;
    if (rws_char_outline_format(ch) != RWS_FORMAT_CUBIC || ch->npoints <= 0 || !ch->types)
        return 0;
    set_tangent_points(ch->types, ch->x, ch->y, ch->contours);
    return 0;
}

int rwb_clear_tangent_points(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (rws_char_outline_format(ch) == RWS_FORMAT_CUBIC && ch->types)
        for (int i = 0; i < ch->npoints; ++i)
            if (ch->types[i] == 15)
                ch->types[i] = 13;
    return ch->status;
}

int rwb_vdx_to_be_rounded(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (rws_char_alloc(ch) != 0)
        return ch->status;
    const int n = ch->npoints;
    VdxDetailPoint* rows = vdxdetail(n, ch->contours, ch->types, ch->x, ch->y);
    if (!rows)
        return n > 0 ? (ch->status = RWS_NO_MEMORY) : 0;
    rws_char_update_origin(ch);
    rwb_dig_begin(ch);
    rws_char_set_flag_bits(ch, DIG_AUTOCLOSE, 0);
    for (int i = 0; i < n; ++i) {
        const VdxDetailPoint& r = rows[i];
        if (i == 0 || r.ke == 12) {
            rwb_dig_start_point(ch, r.X, r.Y);
            continue;
        }
        const VdxDetailPoint& p = rows[i - 1];
        if (p.has_circles != 1) {
            rwb_dig_corner_point(ch, r.X, r.Y);
            continue;
        }
        // The biarc from the previous point: an arc to its junction, leaving along the
        // previous point's tangent, and an arc from the junction, leaving along the chord.
        float c1x, c1y, c2x, c2y;
        arc_to_bezier(p.X, p.Y, p.xh, p.yh, p.tsin, p.csin, p.tcos, p.ccos, p.xm1, p.ym1, p.r1,
                      &c1x, &c1y, &c2x, &c2y);
        rwb_dig_cubic(ch, c1x, c1y, c2x, c2y, p.xh, p.yh);
        arc_to_bezier(p.xh, p.yh, r.X, r.Y, p.csin, r.tsin, p.ccos, r.tcos, p.xm2, p.ym2, p.r2,
                      &c1x, &c1y, &c2x, &c2y);
        rwb_dig_cubic(ch, c1x, c1y, c2x, c2y, r.X, r.Y);
    }
    rwb_dig_end(ch);
    rws_char_set_outline_format(ch, RWS_FORMAT_CUBIC);
    rws_char_update_bearings(ch);
    free_and_clear(&rows);
    return ch->status = 0;
}
