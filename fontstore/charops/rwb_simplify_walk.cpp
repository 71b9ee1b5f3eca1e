// Simplification by local refitting and the point walk of a character record.
#include "fontstore/charops/charops_internal.h"
#include "fontstore/charops/record_edits.h"

#include "fontstore/rws_char.h"
#include "outline/editing/editing.h"
#include "outline/geometry/geometry.h"

#include <cstdlib>

using charops_detail::RecordBackup;

int rwb_simplify_outline(RwsChar* ch, float x, float y, int method)
{
    if (!ch)
        return RWS_NO_CHAR;
    SimplifyParam param;
    param.tolerance = static_cast<float>(rws_char_body(ch, 15000)) * 60.0f / 15000.0f;
    param.max_angle = 30.0f;
    param.allow_extremes = 0;
    if (!ch->types || ch->npoints <= 0)
        return ch->status = 0;
    RecordBackup backup(ch);
    if (backup.status())
        return ch->status = backup.status();
    int st = rws_char_rebuild_contours(ch);
    if (st)
        return backup.restore(ch, st);
    int n = ch->npoints;
    const int r = refit_outline_at(&param, rws_char_outline_format(ch), method, &n, ch->types,
                                   ch->x, ch->y, ch->points_cap, ch->contours, ch->contours_len,
                                   x, y);
    if (r != 0)
        return backup.restore(ch, r);
    ch->npoints = n;
    st = rws_char_update_header(ch, 0, 1);
    if (st)
        return backup.restore(ch, st);
    return ch->status = 0;
}

int vdx_outline_walk(RwsChar* ch, void* context, vdx_walk_callback callback)
{
    if (!ch)
        return RWS_NO_MEMORY;
    if (ch->npoints <= 0 || !ch->types)
        return 0;
    const size_t n = static_cast<size_t>(ch->npoints);
    float* a[6];
    bool ok = true;
    for (auto& p : a) {
        p = static_cast<float*>(std::calloc(n, sizeof(float)));
        ok = ok && p;
    }
    if (ok) {
        const int contours = rws_char_contour_count(ch);
        for (int c = 0; c < contours; ++c) {
            int16_t sense = 0, depth = 0, spare = 0;
            uint16_t count = 0;
            int32_t first = 0;
            rws_char_contour_info(ch, c, 0, &sense, &depth, &spare, &count, &first);
            if (count == 0 || first + count > ch->npoints)
                continue;
            const int last = first + count - 1;
            contour_tangents(first + 1, last + 1, ch->types, ch->x, ch->y, a[0], a[1], a[2], a[3],
                             a[4], a[5]);
            if (vdx_contour_walk(context, c, first, last, first, last, sense, spare, ch->types,
                                 ch->x, ch->y, a[0], a[1], callback) != 0)
                break;
        }
    }
    for (auto* p : a)
        std::free(p);
    return ok ? 0 : RWS_NO_MEMORY;
}
