// Cubic to quadratic and quadratic to cubic conversion of a character record.
#include "fontstore/charops/charops.h"

#include "fontstore/charops/charops_internal.h"
#include "fontstore/rws_char.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"
#include "util/util.h"

#include <vector>

using namespace charops_detail;

// Converts the cubic outline by way of a scaled scratch copy: src holds the source points while ch
// is emptied, marked quadratic and filled by beqq2. Once the backup exists, each failure ends in
// backup.restore, so the caller does not get a half-converted record.
int rwb_be_to_qq(RwsChar* ch, int32_t flags, float tdo, float tex, float tol)
{
    (void)flags;
    (void)tdo;
    (void)tex;
    if (!ch)
        return RWS_NO_CHAR;
    if (!record_is_finite(ch))
        return ch->status = kNotFinite;
    RecordBackup backup(ch);
    if (backup.status() != 0)
        return ch->status = backup.status();
    RwsChar* src = rws_char_new();
    int st = src ? rws_char_copy(src, ch) : RWS_NO_MEMORY;
    const int n = src ? src->npoints : 0;
    const float body = src && src->body >= 1 ? static_cast<float>(src->body) : 1000.0f;
    if (st == 0) {
        // The factor brings the body to 15000 units: with body 1000 it is 15, so x = 200 becomes
        // 3000. The reciprocal, body / 15000, goes to beqq2 below; both use the body read before
        // scaling.
        rwb_scale(src, 1, 15000.0f / body, 15000.0f / body);
        st = rws_char_resize_points(src, RWS_RESIZE_GROW, 4 * (n > 0 ? n : 1));
    }
    if (st == 0)
        st = rws_char_set_points(src, n, src->types, src->x, src->y);
    // One number serves as the size of source, the room in ch and the limit given to beqq2, so the
    // three must stay equal; 40 source points give 400.
    const int capacity = 10 * (n > 0 ? n : 1);
    if (st == 0) {
        rws_char_set_outline_format(ch, RWS_FORMAT_QUADRATIC);
        st = rws_char_set_points(ch, 0, nullptr, nullptr, nullptr);
    }
    if (st == 0)
        st = rws_char_resize_points(ch, RWS_RESIZE_GROW, capacity);
    const int contours = src ? rws_char_contour_count(src) : 0;
    // A record without points or contours skips the conversion and ends as an empty quadratic
    // record with status 0.
    if (st == 0 && n >= 1 && contours >= 1) {
        auto* source = static_cast<int32_t*>(zaqmalloc(capacity * sizeof(int32_t)));
        auto* ends = static_cast<int32_t*>(zaqmalloc(contours * sizeof(int32_t)));
        if (!source || !ends) {
            st = RWS_NO_MEMORY;
        } else {
            for (int c = 0; c < contours; ++c) {
                int32_t first = 0;
                uint16_t count = 0;
                rws_char_contour_info(src, c, 0, nullptr, nullptr, nullptr, &count, &first);
                // The index is that of the contour's last point itself, not one past it: first 12
                // and count 8 give 19.
                ends[c] = first + count - 1;
            }
            int written = 0, qq_type = 2;
            st = beqq2(src->types, src->x, src->y, n, contours, ends, body / 15000.0f, tol,
                       ch->types, ch->x, ch->y, source, &written, capacity, &qq_type);
            if (st == 0) {
                for (int i = 0; i < written; ++i)
                    if (ch->types[i] == 15)
                        ch->types[i] = 13;
                // beqq2 wrote straight into the record's own arrays while its point count was
                // still 0; this call makes the written points count.
                st = rws_char_set_points(ch, written, ch->types, ch->x, ch->y);
            }
        }
        free_and_null(&source);
        free_and_null(&ends);
    }
    rws_char_free(&src);
    if (st != 0)
        return backup.restore(ch, st);
    return ch->status = 0;
}

// Converts in place: the kinds are adjusted first, SfntQuadOutlineConvert then rewrites the
// record's arrays and header, and at the end the outline is shifted and the bearings are set
// again.
int rwb_qq_to_be(RwsChar* ch, int units_per_em)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (!record_is_finite(ch))
        return ch->status = kNotFinite;
    RecordBackup backup(ch);
    if (backup.status() != 0)
        return ch->status = backup.status();
    ch->status = 0;
    const int capacity = ch->points_cap;
    int st = rws_char_resize_points(ch, RWS_RESIZE_GROW, 60000);
    if (st != 0)
        return backup.restore(ch, st);
    const int n = ch->npoints;
    // Corners become tangent points, and so does a contour's last point that does not repeat
    // its first.
    int first = 0;
    for (int i = 0; i < n; ++i) {
        if (ch->types[i] == 12)
            first = i;
        if (ch->types[i] == 13)
            ch->types[i] = 15;
        // A contour ends at the last point of the record or just before the next point of kind 12.
        // The test i > first below keeps a single-point contour's start from being relabelled.
        const bool last = i + 1 == n || ch->types[i + 1] == 12;
        if (last && i > first && (ch->x[i] != ch->x[first] || ch->y[i] != ch->y[first]))
            ch->types[i] = 15;
    }
    const double old_xmin = rws_char_xmin(ch);
    const int32_t number = 101;
    const float advance = ch->head[RWS_HEAD_TWIDTH];
    const int32_t upm = units_per_em != 0 ? units_per_em : 2048;
    int32_t count = n, khead_status = 0;
    st = SfntQuadOutlineConvert(ch->types, ch->x, ch->y, &count, &number, &advance, ch->head,
                                ch->contours, &ch->contours_len, "be", upm, upm, &khead_status,
                                ch->points_cap);
    if (st != 0)
        return backup.restore(ch, st);
    float* h = ch->head;
    ch->npoints = static_cast<int>(h[RWS_HEAD_NPOINTS]);
    rws_char_set_outline_format(ch, RWS_FORMAT_CUBIC);
    // Back to where the outline was.
    const float s = h[RWS_HEAD_LSB];
    for (int i = 0; i < ch->npoints; ++i)
        ch->x[i] += s;
    h[RWS_HEAD_XMIN] += s;
    h[RWS_HEAD_XMAX] += s;
    h[RWS_HEAD_LSB] = static_cast<float>(ch->lsb - old_xmin + s);
    ch->lsb = h[RWS_HEAD_LSB];
    ch->advance = h[RWS_HEAD_TWIDTH];
    // The size asked for is the largest of the old capacity, the point count and 30000.
    const int keep = ch->npoints > 30000 ? ch->npoints : 30000;
    rws_char_resize_points(ch, RWS_RESIZE_GROW, capacity > keep ? capacity : keep);
    return ch->status = 0;
}
