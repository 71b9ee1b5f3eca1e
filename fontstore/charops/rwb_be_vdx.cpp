// Cubic to digitised conversion of a character record.
#include "fontstore/charops/charops.h"

#include "fontstore/charops/charops_internal.h"
#include "fontstore/rws_char.h"
#include "outline/geometry/geometry.h"

using namespace charops_detail;

// Converts the cubic outline to a digitised one: src keeps the source while ch is emptied and
// refilled by be_to_vdx, then the metrics are worked out again from the new box. Failures after
// the backup was made go through copy.restore.
int rwb_be_to_vdx(RwsChar* ch, int body)
{
    (void)body;
    if (!ch)
        return RWS_NO_CHAR;
    if (!record_is_finite(ch))
        return ch->status = kNotFinite;
    RecordBackup copy(ch);
    if (copy.status() != 0)
        return ch->status = copy.status();
    RwsChar* src = rws_char_new();
    if (!src || rws_char_copy(src, ch) != 0) {
        rws_char_free(&src);
        return copy.restore(ch, RWS_NO_MEMORY);
    }
    const int n = rws_char_npoints(src);
    const int capacity = 10 * (n > 0 ? n : 1);
    rws_char_set_outline_format(ch, RWS_FORMAT_DIGITISED);
    int st = rws_char_set_points(ch, 0, nullptr, nullptr, nullptr);
    if (st == 0)
        st = rws_char_resize_points(ch, RWS_RESIZE_GROW, capacity);
    if (st != 0) {
        rws_char_free(&src);
        return copy.restore(ch, st);
    }
    int count = 0;
    if (n > 0 && rws_char_contour_count(src) > 0) {
        // The x origin and the advance stay where they were.
        const double origin = static_cast<double>(rws_char_xmin(src)) - src->lsb;
        // With xmin 60, lsb 50 and advance 600 the origin is 10 and the end 610. If the converted
        // box runs from 58 to 500, the bearings become 48 and 110, the box width 442, and their
        // sum is again 600.
        const double end = origin + src->advance;
        be_to_vdx(src->contours, 1.0f, src->types, src->x, src->y, ch->types, ch->x, ch->y,
                  capacity, &count, &st);
        // be_to_vdx filled the record's own arrays; the header box read below is that of the new
        // points only after this call.
        if (st == 0)
            st = rws_char_set_points(ch, count, ch->types, ch->x, ch->y);
        if (st == 0) {
            float* h = ch->head;
            const double xmin = h[RWS_HEAD_XMIN], xmax = h[RWS_HEAD_XMAX];
            rws_char_set_lsb(ch, xmin - origin);
            rws_char_set_advance(ch, end - origin);
            h[RWS_HEAD_LSB] = static_cast<float>(xmin - origin);
            h[RWS_HEAD_CWIDTH] = static_cast<float>(xmax - xmin);
            h[RWS_HEAD_RSB] = static_cast<float>(end - xmax);
            h[RWS_HEAD_TWIDTH] = h[RWS_HEAD_LSB] + h[RWS_HEAD_CWIDTH] + h[RWS_HEAD_RSB];
        }
    }
    rws_char_free(&src);
    if (st != 0)
        return copy.restore(ch, st);
    // Up to 29999 points the storage is set to 30000 places; a larger outline keeps what it has.
    if (rws_char_npoints(ch) <= 29999)
        rws_char_resize_points(ch, RWS_RESIZE_SHRINK, 30000);
    return ch->status = 0;
}
