/*
 * Turns a changed cubic outline into a quadratic one by way of segment lists. Contours are cut
 * into line and curve segments, and each new cubic segment is compared with the old cubic ones. A
 * match takes the old quadratic segment of the same index, turned round when the match is
 * reversed; any other curve gets one quadratic built from its end tangents. The result is then
 * written as points into a separate buffer, which reaches the caller's arrays only when all of it
 * fits.
 */
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "outline/fitting/fitting.h"
#include "outline/rebuild/outline_rebuild.h"
#include "outline/rebuild/rebuild_internal.h"

int next_contour_run(int n, const int16_t* labels, int* start, int* end)
{
    int s = *start;
    // Points before the first 12 are skipped. *start moves only on success, so the caller must set
    // it to *end + 1 itself before asking for the next contour.
    while (s < n && labels[s] != 12)
        ++s;
    if (s >= n)
        return 0;
    int e = s + 1;
    while (e < n && labels[e] != 12)
        ++e;
    *start = s;
    *end = e - 1;
    return 1;
}

int be_contour_segments(BeSegment* segs, int capacity, int n, const int16_t* labels,
                        const float* x, const float* y)
{
    int k = 0, pos = 0, s = 0, e = 0;
    while (next_contour_run(n, labels, &(pos), &e)) {
        s = pos;
        for (int i = s; i < e && k < capacity;) {
            BeSegment g;
            g.flags = i == s ? 1u : 0u;
            g.xa = x[i];
            g.ya = y[i];
            if (labels[i + 1] == 13 || i + 3 > e) {
                g.type = 1;
                g.xe = x[i + 1];
                g.ye = y[i + 1];
                if (i + 1 == e)
                    g.flags |= 2u;
                i += 1;
            } else {
                g.type = 2;
                g.xc1 = x[i + 1];
                g.yc1 = y[i + 1];
                g.xc2 = x[i + 2];
                g.yc2 = y[i + 2];
                g.xe = x[i + 3];
                g.ye = y[i + 3];
                if (i + 3 == e)
                    g.flags |= 2u;
                i += 3;
            }
            segs[k++] = g;
        }
        // Moving past the contour is what ends the outer loop, also when a full list cut the inner
        // one short.
        pos = e + 1;
    }
    return k;
}

int qq_contour_segments(QqSegment* segs, int capacity, int n, const int16_t* labels,
                        const float* x, const float* y)
{
    int k = 0, pos = 0, e = 0;
    while (next_contour_run(n, labels, &pos, &e)) {
        int s = pos;
        for (int i = s; i < e && k < capacity;) {
            QqSegment g;
            g.flags = i == s ? 1u : 0u;
            g.xa = x[i];
            g.ya = y[i];
            if (labels[i + 1] == 13 || i + 2 > e) {
                g.type = 1;
                g.xe = x[i + 1];
                g.ye = y[i + 1];
                if (i + 1 == e)
                    g.flags |= 2u;
                i += 1;
            } else {
                g.type = 2;
                g.xc = x[i + 1];
                g.yc = y[i + 1];
                g.xe = x[i + 2];
                g.ye = y[i + 2];
                if (i + 2 == e)
                    g.flags |= 2u;
                i += 2;
            }
            segs[k++] = g;
        }
        pos = e + 1;
    }
    return k;
}

int be_segment_match(const BeSegment& a, const BeSegment& b)
{
    // The limit is open: a difference of exactly 1 is no match. Lines keep their control points at
    // 0, so two lines are compared by their ends alone.
    auto close = [](float u, float v) { return u - v > -1.0f && u - v < 1.0f; };
    if (close(a.xa, b.xa) && close(a.ya, b.ya) && close(a.xe, b.xe) && close(a.ye, b.ye) &&
        close(a.xc1, b.xc1) && close(a.yc1, b.yc1) && close(a.xc2, b.xc2) && close(a.yc2, b.yc2))
        return 1;
    // Walked backwards, the ends change places and so do the two control points.
    if (close(a.xa, b.xe) && close(a.ya, b.ye) && close(a.xe, b.xa) && close(a.ye, b.ya) &&
        close(a.xc1, b.xc2) && close(a.yc1, b.yc2) && close(a.xc2, b.xc1) && close(a.yc2, b.yc1))
        return -1;
    return 0;
}

int backtoqq(const RebuildOutline& nb, const RebuildOutline& oq, const RebuildOutline& ob,
             RebuildTarget* out)
{
    // A contour of n points has fewer than n segments.
    std::vector<BeSegment> nsegs, osegs;
    std::vector<QqSegment> qsegs, res;
    try {
        // At least one element is made so that an empty outline still gives a valid array.
        nsegs.resize(static_cast<size_t>(std::max(nb.n, 1)));
        osegs.resize(static_cast<size_t>(std::max(ob.n, 1)));
        qsegs.resize(static_cast<size_t>(std::max(oq.n, 1)));
        res.resize(nsegs.size());
    } catch (...) {
        return 1;
    }
    int nn = be_contour_segments(nsegs.data(), nb.n, nb.n, nb.labels, nb.x, nb.y);
    int no = be_contour_segments(osegs.data(), ob.n, ob.n, ob.labels, ob.x, ob.y);
    int nq = qq_contour_segments(qsegs.data(), oq.n, oq.n, oq.labels, oq.x, oq.y);
    for (int i = 0; i < nn; ++i) {
        const BeSegment& a = nsegs[static_cast<size_t>(i)];
        QqSegment& r = res[static_cast<size_t>(i)];
        int found = 0;
        // Old cubic segment j stands for old quadratic segment j, so both old outlines must list
        // their segments in the same order; j stays below both counts. The first match wins.
        for (int j = 0; j < no && j < nq && !found; ++j) {
            int mt = be_segment_match(a, osegs[static_cast<size_t>(j)]);
            const QqSegment& q = qsegs[static_cast<size_t>(j)];
            if (mt == 1) {
                r = q;
                found = 1;
            } else if (mt == -1) {
                // A reversed quadratic only swaps its ends, as its single control point serves
                // both directions.
                r = q;
                r.xa = q.xe;
                r.ya = q.ye;
                r.xe = q.xa;
                r.ye = q.ya;
                found = 1;
            }
        }
        if (found) {
            // The contour structure is that of the new outline.
            r.flags = a.flags;
            continue;
        }
        r.type = a.type;
        r.flags = a.flags;
        r.xa = a.xa;
        r.ya = a.ya;
        r.xe = a.xe;
        r.ye = a.ye;
        if (a.type == 2) {
            float l0 = 0, t0x = 1, t0y = 0, l1 = 0, t1x = 1, t1y = 0;
            // The end tangents of a cubic run from its start to the first control point and from
            // the second control point to its end.
            unit_vector(a.xa, a.ya, a.xc1, a.yc1, &l0, &t0x, &t0y);
            unit_vector(a.xc2, a.yc2, a.xe, a.ye, &l1, &t1x, &t1y);
            float px[2] = {a.xa, a.xe}, py[2] = {a.ya, a.ye};
            float ax = 0, ay = 0, sharp = 0;
            if (chord_tangent_apex(1, px, py, t0x, t0y, t1x, t1y, &ax, &ay, &sharp)) {
                r.xc = ax;
                r.yc = ay;
            } else {
                // Without a usable apex the control point is the middle of the chord, which makes
                // the curve run straight: ends (0, 0) and (10, 4) give (5, 2).
                r.xc = 0.5f * (a.xa + a.xe);
                r.yc = 0.5f * (a.ya + a.ye);
            }
        }
    }
    rebuild_detail::Appender app;
    if (!app.reserve(out->capacity))
        return 1;
    bool fresh = true;
    float sx = 0, sy = 0;
    auto close = [](float u, float v) { return u - v > -1.0f && u - v < 1.0f; };
    // After a contour's start only control and end points are written. A segment begins at the end
    // of the one before it, so the small offset an old segment may have against its new neighbour
    // leaves no double point.
    for (int i = 0; i < nn && !app.full; ++i) {
        const QqSegment& r = res[static_cast<size_t>(i)];
        if (fresh) {
            app.add(12, r.xa, r.ya);
            sx = r.xa;
            sy = r.ya;
            fresh = false;
        }
        if (r.type != 1)
            app.add(14, r.xc, r.yc);
        // An end within 1 of the start in x and in y is replaced by the start itself, so that the
        // last point repeats the first exactly: with start (100, 50), an end at (100.4, 49.7) is
        // written as (100, 50).
        if (close(r.xe, sx) && close(r.ye, sy)) {
            app.add(13, sx, sy);
            fresh = true;
        } else {
            app.add(13, r.xe, r.ye);
            if (r.flags & 2u) {
                // A contour that does not come back to its start is closed on itself.
                app.add(13, sx, sy);
                fresh = true;
            }
        }
    }
    // Checked before the copy, so out keeps its old contents when there is no room.
    if (app.full)
        return REBUILD_NO_ROOM;
    app.copy_to(out);
    return 0;
}
