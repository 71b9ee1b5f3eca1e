// The place of a character record's outline nearest to a position.
#include "fontstore/charops/charops.h"
#include "fontstore/charops/record_edits.h"

#include "fontstore/rws_char.h"
#include "fontstore/rws_char_queries.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

#include <cstdlib>

// Finds the place on an outline closest to a position and describes it in a point_ref: the start
// point of the section, its contour and the coordinates. The outline format picks the search.
// Cubic outlines are searched directly, digitised ones with tangent arrays built for the call, and
// quadratic ones through a temporary cubic record whose result is mapped back. A return of 1 means
// the place was filled in; otherwise the point_ref stays in its initial state.
int rwb_nearest_position(RwsChar* ch, float x, float y, point_ref* out)
{
    switch (rws_char_outline_format(ch)) {
    case RWS_FORMAT_DIGITISED:
        return rwb_nearest_position_vdx(ch, x, y, out);
    case RWS_FORMAT_CUBIC:
        return rwb_nearest_position_be(ch, x, y, out);
    case RWS_FORMAT_QUADRATIC:
        return rwb_nearest_position_qq(ch, x, y, out);
    default:
        init_point_ref(out);
        return 0;
    }
}

int rwb_nearest_position_be(RwsChar* ch, float x, float y, point_ref* out)
{
    init_point_ref(out);
    if (!out || !ch || ch->npoints <= 0 || !ch->types)
        return 0;
    float t = 0.0f;
    int index = -1, failure = 1;
    be_nearest_section(ch->npoints, ch->types, ch->x, ch->y, x, y, &t, &index, &failure);
    if (failure || index < 0 || index + 1 >= ch->npoints)
        return 0;
    float px, py;
    // The kind of the following point tells a curve from a line: 14 is a control point, so the
    // section spans four points and index + 3 must exist.
    if (ch->types[index + 1] == 14) {
        if (index + 3 >= ch->npoints)
            return 0;
        float sx[5], sy[5];
        bezier_split(ch->x + index, ch->y + index, t, sx, sy);
        // The five values are the new inner points of the two halves, and the middle one, index 2,
        // is where they meet: the curve at t.
        px = sx[2];
        py = sy[2];
    } else {
        float d, ux, uy;
        int position;
        project_point_on_segment(x, y, ch->x[index], ch->y[index], ch->x[index + 1],
                                 ch->y[index + 1], &d, &ux, &uy, &px, &py, &position);
        if (position != 0)
            return 0;
    }
    out->point = index;
    out->contour = rws_char_contour_of_point(ch, index);
    out->x = px;
    out->y = py;
    return 1;
}

int rwb_nearest_position_vdx(RwsChar* ch, float x, float y, point_ref* out)
{
    init_point_ref(out);
    if (!out || !ch || ch->npoints <= 0 || !ch->types || rws_char_contour_count(ch) == 0)
        return 0;
    const size_t n = static_cast<size_t>(ch->npoints);
    float* a[6];
    bool ok = true;
    for (auto& p : a) {
        // All six slots are assigned even after one allocation fails, so the loop at the end can
        // free them without knowing which succeeded.
        p = static_cast<float*>(std::calloc(n, sizeof(float)));
        ok = ok && p;
    }
    int result = 0;
    if (ok) {
        int contours, points;
        get_contour_count(ch->contours, &contours, &points);
        for (int c = 1; c <= contours; ++c) {
            int sense, depth, first, last, status;
            // first and last count from 1, so last may equal npoints. The same holds for the index
            // and contour found below, while the record functions count from 0: index 5 in contour
            // 1 becomes point 4 in contour 0.
            if (vdx4poi(ch->contours, c, &sense, &depth, &first, &last, &status) != 0 ||
                last > ch->npoints)
                break;
            contour_tangents(first, last, ch->types, ch->x, ch->y, a[0], a[1], a[2], a[3], a[4],
                             a[5]);
        }
        int index, contour, found, failure;
        vdx_nearest_contour_item(ch->types, ch->x, ch->y, a[3], a[4], a[5], ch->contours, x, y,
                                 &index, &contour, &found, &failure);
        int f, l, closed;
        if (found && rws_char_contour_range(ch, contour - 1, &f, &l, &closed) == 0) {
            int i = index - 1;
            bool usable = true;
            // No segment starts at the last point. On a closed contour it coincides with the
            // first, so the segment from f is taken; on an open one there is no result.
            if (i == l) {
                if (closed)
                    i = f;
                else
                    usable = false;
            }
            float px = x, py = y;
            if (usable && i + 1 < ch->npoints &&
                vdx_position_on_segment(ch->types, ch->x, ch->y, a[0], a[1], a[2], a[3], a[4], i,
                                        &px, &py) == 0) {
                out->point = i;
                out->contour = contour - 1;
                out->x = px;
                out->y = py;
                result = 1;
            }
        }
    }
    for (auto* p : a)
        std::free(p);
    return result;
}

// Looks for a control point that isn't followed by an on-curve point: 13, 14, 13 has none missing,
// 13, 14, 14, 13 has one. The test for the last index comes first and keeps types[i + 1] in range.
int rwb_qq_has_implied_points(RwsChar* ch)
{
    if (!ch || !ch->types)
        return 0;
    const int n = ch->npoints;
    for (int i = 0; i < n; ++i) {
        if (ch->types[i] != 14)
            continue;
        if (i == n - 1 || ch->types[i + 1] == 14 || ch->types[i + 1] == 12)
            return 1;
    }
    return 0;
}

// Walks both outlines in step, as one quadratic control point corresponds to two cubic ones. With
// cubic kinds 12, 14, 14, 13 and quadratic kinds 12, 14, 13, the cubic index 3 gives 2. Kinds 13
// and 15 count as equal; any other mismatch, or a j on a control point, gives -1.
int be_index_to_qq_index(RwsChar* be, RwsChar* q, int j)
{
    if (!be || !q || !be->types || !q->types || j < 0 || j >= be->npoints || be->types[j] == 14)
        return -1;
    auto norm = [](int16_t k) { return k == 15 ? 13 : k; };
    int bi = 0, qi = 0;
    while (bi < be->npoints && qi < q->npoints) {
        if (bi == j)
            return qi;
        const int16_t kb = norm(be->types[bi]);
        if (kb != norm(q->types[qi]))
            return -1;
        bi += kb == 14 ? 2 : 1;
        ++qi;
    }
    return -1;
}

int rwb_nearest_position_qq(RwsChar* ch, float x, float y, point_ref* out)
{
    init_point_ref(out);
    if (!out || !ch || ch->npoints <= 0 || !ch->types)
        return 0;
    RwsChar* copy = nullptr;
    RwsChar* work = ch;
    // Implied points are written out in a duplicate, so a mere query leaves the caller's record as
    // it was.
    if (rwb_qq_has_implied_points(ch)) {
        copy = rws_char_dup(ch);
        if (!copy || rwb_qq_insert_implied_points(copy) != 0) {
            rws_char_free(&copy);
            return 0;
        }
        work = copy;
    }
    int result = 0;
    RwsChar* be = rws_char_new();
    // A control point turns into two, so twice the point count is the most the curves can need.
    const int room = 2 * work->npoints + 1;
    if (be && rws_char_resize_points(be, RWS_RESIZE_GROW, room) == 0) {
        int count = 0;
        if (qq_to_be_outline(work->types, work->x, work->y, work->npoints, be->types, be->x,
                             be->y, &count, be->points_cap) == 0) {
            rws_char_set_outline_format(be, RWS_FORMAT_CUBIC);
            if (rws_char_set_npoints(be, count) == 0 && rwb_nearest_position_be(be, x, y, out)) {
                if (!copy) {
                    out->point = be_index_to_qq_index(be, ch, out->point);
                    result = 1;
                } else {
                    int f, l;
                    if (rws_char_contour_range(ch, out->contour, &f, &l, nullptr) == 0) {
                        // Indices in the duplicate count inserted points that ch doesn't have, so
                        // only the contour's first point is reported; x and y still hold the exact
                        // place.
                        out->point = f;
                        result = 1;
                    }
                }
            }
        }
    }
    rws_char_free(&be);
    rws_char_free(&copy);
    // The cubic search may have filled out before a later step failed.
    if (!result)
        init_point_ref(out);
    return result;
}
