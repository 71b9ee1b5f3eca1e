/*
 * Rebuilds a quadratic outline after its digitisation changed. backqq first has the new points
 * matched with the old sections, then goes through the new contours and appends either the whole
 * old contour, single old sections in either direction, newly fitted runs or plain corners. The
 * matching is the one shared with the cubic rebuild, called here with its quadratic switch on.
 * Output gathers in an Appender, so matching must come before the walk and the copy to the caller
 * comes last. A separate query gives the old section nearest to a point and its distance.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outline/fitting/fitting.h"
#include "outline/rebuild/outline_rebuild.h"
#include "outline/rebuild/rebuild_internal.h"

using rebuild_detail::Appender;

int findindex_and_dist_qq(const RebuildOutline& o, float px, float py, int* section, float* dist)
{
    float t = 0.0f;
    int sec = -1, flag = 1;
    nearest_outline_position_qq(o.n, o.labels, o.x, o.y, px, py, &t, &sec, &flag);
    // On failure *section and *dist are left as they were.
    if (flag != 0 || sec < 0 || sec + 1 >= o.n) {
        outline_message("Internal error, no point found.");
        return 1;
    }
    float qx = 0, qy = 0;
    if (o.labels[sec + 1] == 14 && sec + 2 < o.n) {
        qbezier_point(o.x[sec], o.y[sec], o.x[sec + 1], o.y[sec + 1], o.x[sec + 2], o.y[sec + 2],
                      t, &qx, &qy);
    } else {
        // On a line t is not used: the point is projected onto the line and held between its ends.
        // For the line (0, 0) to (10, 0) and the point (13, 4), s is cut from 13 to 10 and the
        // distance is 5.
        float len = 0, ux = 1, uy = 0;
        unit_vector(o.x[sec], o.y[sec], o.x[sec + 1], o.y[sec + 1], &len, &ux, &uy);
        float s = std::clamp((px - o.x[sec]) * ux + (py - o.y[sec]) * uy, 0.0f, len);
        qx = o.x[sec] + s * ux;
        qy = o.y[sec] + s * uy;
    }
    *section = sec;
    *dist = std::hypot(px - qx, py - qy);
    return 0;
}

int bbe_find_vdx_section_qq(const BbeStruct* bs, const RebuildOutline& old_qq, int m,
                            const RebuildOutline& nd, int d, int* first, int* last)
{
    // The span 2 is the step from a quadratic section's first point over its control point to its
    // end.
    return rebuild_detail::find_vdx_section(bs, old_qq, m, 2, nd, d, first, last, true);
}

void bbe_match_sections_qq(BbeStruct* bs, const RebuildOutline& old_qq, const RebuildOutline& nd)
{
    rebuild_detail::match_sections(bs, old_qq, nd, true);
}

namespace {

// Quadratic fit of the changed run st..en (at most its first 1000 points).
void bbe_refit_run_qq(const RebuildOutline& nd, int st, int en, float tolerance, Appender* out)
{
    constexpr int kCap = 1000;
    int m = std::min(en - st + 1, kCap);
    std::vector<int16_t> labels(kCap + 1), olabels(kCap + 1);
    std::vector<float> x(kCap + 1), y(kCap + 1), ox(kCap + 1), oy(kCap + 1);
    std::vector<float> t0(kCap + 1), t1(kCap + 1), t2(kCap + 1), t3(kCap + 1);
    std::vector<float> weight(kCap + 1), dc(kCap + 1), ds(kCap + 1);
    std::vector<int32_t> index_map(kCap + 1);
    // The run is copied because its end labels are changed below, while the digitisation is
    // read-only.
    for (int i = 0; i < m; ++i) {
        labels[i] = nd.labels[st + i];
        x[i] = nd.x[st + i];
        y[i] = nd.y[st + i];
    }
    // The run is handed to the fit as a contour of its own, with a start and a closing corner,
    // whatever its ends were labelled before.
    labels[0] = 12;
    labels[m - 1] = 13;
    float* tangents[4] = {t0.data(), t1.data(), t2.data(), t3.data()};
    int32_t last = -1, status = 0;
    kontbzq(2, 0, m - 1, 1.0f, labels.data(), x.data(), y.data(), olabels.data(), ox.data(),
            oy.data(), kCap, &last, tangents, weight.data(), dc.data(), ds.data(), tolerance,
            &status, index_map.data());
    int count = last + 1;
    if (count <= 0)
        return;
    int st2 = 0;
    insert_implied_points(&count, olabels.data(), ox.data(), oy.data(), kCap, &st2);
    // Point 0 is left out because the step before this run has already written the place where it
    // begins. Tangent points become corners in the output.
    for (int i = 1; i < count; ++i)
        out->add(olabels[i] == 15 ? int16_t(13) : olabels[i], ox[i], oy[i]);
}

void bbe_rebuild_contour_qq(const BbeStruct* bs, int c, int f, int l, const RebuildOutline& nd,
                            const RebuildOutline& oq, Appender* out, float tolerance)
{
    if (bs->cont_unchanged[c] == 1) {
        for (int i = bs->strt[c]; i <= bs->end[c]; ++i)
            out->add(oq.labels[i], oq.x[i], oq.y[i]);
        return;
    }
    for (int m = f; m <= l && !out->full; ++m) {
        // The old section is points bi, bi + 1 and bi + 2. Its start is written only when the
        // output does not already end there, which avoids a double point between neighbouring
        // sections.
        if (nd.labels[m] == 14 && bs->match[m] == 1) {
            int bi = bs->beindex[m];
            if (out->differs(oq.x[bi], oq.y[bi]))
                out->add(13, oq.x[bi], oq.y[bi]);
            out->add(14, oq.x[bi + 1], oq.y[bi + 1]);
            out->add(13, oq.x[bi + 2], oq.y[bi + 2]);
            // The loop's own ++m then goes on behind the matched run.
            m = bs->lastvdx[m];
        } else if (nd.labels[m] == 14 && bs->match[m] == -1) {
            // The same three old points are written from last to first, and the walk goes on
            // behind firstvdx instead of lastvdx.
            int bi = bs->beindex[m];
            if (out->differs(oq.x[bi + 2], oq.y[bi + 2]))
                out->add(13, oq.x[bi + 2], oq.y[bi + 2]);
            out->add(14, oq.x[bi + 1], oq.y[bi + 1]);
            out->add(13, oq.x[bi], oq.y[bi]);
            m = bs->firstvdx[m];
        } else if (nd.labels[m] == 14 && m > f) {
            // The run starts at the point before the first unmatched curve point and takes in all
            // unmatched curve points that follow. With labels 12 14 14 14 13 and no match, points
            // 0..3 are fitted and the corner at 4 is added by the next pass.
            int st = m - 1;
            while (m < l && nd.labels[m + 1] == 14 && bs->match[m + 1] == 0)
                ++m;
            int en = m;
            // Two points that end the contour need no fit; a straight step to the last one is
            // enough.
            if (en - st == 1 && en == l)
                out->add(13, nd.x[en], nd.y[en]);
            else
                bbe_refit_run_qq(nd, st, en, tolerance, out);
        } else {
            out->add(nd.labels[m] == 12 ? int16_t(12) : int16_t(13), nd.x[m], nd.y[m]);
        }
    }
}

}  // namespace

void backqq(const RebuildOutline& od, const RebuildOutline& nd, const RebuildOutline& oq,
            RebuildTarget* out, float tolerance, int* status)
{
    if (nd.n <= 0) {
        *status = REBUILD_FAILED;
        return;
    }
    // Both results are tested together below, and vdxdetail is not called without a structure.
    BbeStruct* bs = bbe_alloc(nd, od, oq);
    VdxDetailPoint* dt = bs ? vdxdetail(nd.n, nd.khead, nd.labels, nd.x, nd.y) : nullptr;
    Appender app;
    if (!bs || !dt || !app.reserve(out->capacity)) {
        free_and_clear(&dt);
        bbe_free(&bs);
        *status = REBUILD_FAILED;
        return;
    }
    bbe_match_sections_qq(bs, oq, nd);
    for (int c = 0; c < bs->n_contours && !app.full; ++c) {
        int f = 0, l = 0;
        if (get_contour_range0(nd.khead, c, nullptr, nullptr, &f, &l) != 0 || l >= nd.n)
            continue;
        bbe_rebuild_contour_qq(bs, c, f, l, nd, oq, &app, tolerance);
    }
    // The working storage is released before the room test, so both ways out are covered.
    free_and_clear(&dt);
    bbe_free(&bs);
    if (app.full) {
        *status = REBUILD_NO_ROOM;
        return;
    }
    app.copy_to(out);
}
