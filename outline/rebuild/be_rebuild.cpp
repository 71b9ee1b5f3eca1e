/*
 * Turns an edited digitisation back into cubic sections while keeping as much of the old cubic
 * outline as still fits. backtobe first has bbe_alloc find the contours that did not change, then
 * lets match_sections mark the runs of new points that still follow an old section. After that
 * each contour is written by copying old sections, forwards or reversed, and fitting only the
 * curve runs left over. The marks live in BbeStruct, indexed by new point, and a zero match means
 * "fit again", so matching has to come before rebuilding. Output gathers in an Appender and
 * reaches the caller's target only when everything fitted.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "outline/fitting/fitting.h"
#include "outline/rebuild/outline_rebuild.h"
#include "outline/rebuild/rebuild_internal.h"

namespace {

template <class T>
T* zeroed(int n)
{
    // At least one element, so a null result means that memory ran out and not that n was 0. The
    // parentheses zero the array; match relies on 0 meaning unmatched.
    return new (std::nothrow) T[static_cast<size_t>(std::max(n, 1))]();
}

// Index of the first point of old whose coordinates equal (px, py) exactly,
// searching contour by contour; its contour in *contour. -1 when none.
int find_equal_point(const RebuildOutline& o, float px, float py, int* contour)
{
    int nc = khead_contour_count(o.khead);
    for (int c = 0; c < nc; ++c) {
        int f = 0, l = 0;
        if (get_contour_range0(o.khead, c, nullptr, nullptr, &f, &l) != 0)
            continue;
        for (int i = f; i <= l && i < o.n; ++i)
            if (o.x[i] == px && o.y[i] == py) {
                *contour = c;
                return i;
            }
    }
    return -1;
}

}  // namespace

BbeStruct* bbe_alloc(const RebuildOutline& nd, const RebuildOutline& od,
                     const RebuildOutline& old)
{
    BbeStruct* bs = new (std::nothrow) BbeStruct();
    if (!bs)
        return nullptr;
    bs->n_new_digs = nd.n;
    bs->n_contours = khead_contour_count(nd.khead);
    bs->n_old_be_contours = khead_contour_count(old.khead);
    int np = nd.n, nc = bs->n_contours;
    bs->match = zeroed<int32_t>(np);
    bs->beindex = zeroed<int32_t>(np);
    bs->cont_ind = zeroed<int32_t>(np);
    bs->firstvdx = zeroed<int32_t>(np);
    bs->lastvdx = zeroed<int32_t>(np);
    bs->xmin = zeroed<float>(nc);
    bs->xmax = zeroed<float>(nc);
    bs->ymin = zeroed<float>(nc);
    bs->ymax = zeroed<float>(nc);
    bs->cont_unchanged = zeroed<int32_t>(nc);
    bs->strt = zeroed<int32_t>(nc);
    bs->end = zeroed<int32_t>(nc);
    bs->old_be_unchanged = zeroed<int32_t>(bs->n_old_be_contours);
    if (!bs->match || !bs->beindex || !bs->cont_ind || !bs->firstvdx || !bs->lastvdx ||
        !bs->xmin || !bs->xmax || !bs->ymin || !bs->ymax || !bs->cont_unchanged || !bs->strt ||
        !bs->end || !bs->old_be_unchanged) {
        // Every array pointer has been assigned by now and is either an array or null, and
        // delete[] on null does nothing, so a partial set can be freed.
        bbe_free(&bs);
        return nullptr;
    }
    for (int c = 0; c < nc; ++c) {
        int f = 0, l = 0;
        if (get_contour_range0(nd.khead, c, nullptr, nullptr, &f, &l) != 0 || l >= nd.n)
            continue;
        // The box starts at the contour's own first point; the zeroed values would stretch it to
        // the origin.
        bs->xmin[c] = bs->xmax[c] = nd.x[f];
        bs->ymin[c] = bs->ymax[c] = nd.y[f];
        for (int i = f; i <= l; ++i) {
            bs->xmin[c] = std::min(bs->xmin[c], nd.x[i]);
            bs->xmax[c] = std::max(bs->xmax[c], nd.x[i]);
            bs->ymin[c] = std::min(bs->ymin[c], nd.y[i]);
            bs->ymax[c] = std::max(bs->ymax[c], nd.y[i]);
        }
        // Is the contour an old contour unchanged, point for point?
        int oc = -1;
        // j only tells which old contour to compare. The comparison starts at that contour's first
        // point, so the same points with another starting point count as changed.
        int j = find_equal_point(od, nd.x[f], nd.y[f], &oc);
        if (j < 0)
            continue;
        int of = 0, ol = 0;
        if (get_contour_range0(od.khead, oc, nullptr, nullptr, &of, &ol) != 0 || ol >= od.n)
            continue;
        if (ol - of != l - f)
            continue;
        bool same = true;
        for (int k = 0; k <= l - f && same; ++k)
            same = nd.x[f + k] == od.x[of + k] && nd.y[f + k] == od.y[of + k];
        if (!same)
            continue;
        int b = -1;
        // The contour must also be found in the old cubic outline, since that is where the points
        // to copy come from.
        if (find_equal_point(old, nd.x[f], nd.y[f], &b) < 0)
            continue;
        int bf = 0, bl = 0;
        if (get_contour_range0(old.khead, b, nullptr, nullptr, &bf, &bl) != 0 || bl >= old.n)
            continue;
        bs->cont_unchanged[c] = 1;
        bs->strt[c] = bf;
        bs->end[c] = bl;
        // Makes match_sections pass over this old contour: its sections are copied whole.
        bs->old_be_unchanged[b] = 1;
    }
    return bs;
}

// Takes the address of the caller's pointer and clears it, so a second call does nothing.
void bbe_free(BbeStruct** pbs)
{
    BbeStruct* bs = *pbs;
    if (!bs)
        return;
    delete[] bs->match;
    delete[] bs->beindex;
    delete[] bs->cont_ind;
    delete[] bs->firstvdx;
    delete[] bs->lastvdx;
    delete[] bs->xmin;
    delete[] bs->xmax;
    delete[] bs->ymin;
    delete[] bs->ymax;
    delete[] bs->cont_unchanged;
    delete[] bs->strt;
    delete[] bs->end;
    delete[] bs->old_be_unchanged;
    delete bs;
    *pbs = nullptr;
}

// Adds the turn within each piece from a to b: from the direction leaving point i - 1 to the
// direction arriving at point i. A corner between two pieces is not counted, and b <= a gives 0.
float turning_sum(const VdxDetailPoint* d, int a, int b)
{
    float sum = 0.0f;
    for (int i = a + 1; i <= b; ++i)
        sum += angle_diff(std::atan2(d[i - 1].saus, d[i - 1].caus), std::atan2(d[i].sein, d[i].cein));
    return sum;
}

int findindex_and_dist_be(const RebuildOutline& o, float px, float py, int* section, float* dist)
{
    float t = 0.0f;
    int sec = -1, flag = 1;
    nearest_outline_position_be(o.n, o.labels, o.x, o.y, px, py, &t, &sec, &flag);
    if (flag != 0 || sec < 0 || sec + 1 >= o.n) {
        outline_message("Internal error, no point found.");
        return 1;
    }
    float qx = 0, qy = 0;
    // A 14 after sec opens a cubic section that ends at sec + 3, so that index must exist.
    if (o.labels[sec + 1] == 14 && sec + 3 < o.n) {
        bezier_point(o.x, o.y, sec + 1, t, &qx, &qy);
    } else {
        // A straight piece: the foot of the perpendicular.
        float len = 0, ux = 1, uy = 0;
        unit_vector(o.x[sec], o.y[sec], o.x[sec + 1], o.y[sec + 1], &len, &ux, &uy);
        // Clamped so that the distance is to the piece and not to its endless line: with len 10, a
        // foot at 12 becomes 10.
        float s = std::clamp((px - o.x[sec]) * ux + (py - o.y[sec]) * uy, 0.0f, len);
        qx = o.x[sec] + s * ux;
        qy = o.y[sec] + s * uy;
    }
    *section = sec;
    *dist = std::hypot(px - qx, py - qy);
    return 0;
}

namespace rebuild_detail {

// Looks for the run of new points that still follows the old section from m to m + span, walking
// in direction d. It needs a new point near the section's start, curve points that all lie on
// section m, and a point near its end. Returns 1 with the run in first and last, otherwise 0 with
// both left alone.
int find_vdx_section(const BbeStruct* bs, const RebuildOutline& old, int m, int span,
                     const RebuildOutline& nd, int d, int* first, int* last, bool qq)
{
    const float ptol = 1.0f, stol = 10.0f;
    const float sx = old.x[m], sy = old.y[m];
    const float ex = old.x[m + span], ey = old.y[m + span];
    auto near_pt = [](float ax, float ay, float bx, float by, float tol) {
        float dd = std::hypot(ax - bx, ay - by);
        if (dd < 0.1f)
            dd = 0.0f;
        // The test is strict: with tolerance 1, a distance of 0.9 passes and 1.0 does not.
        return dd < tol;
    };
    // 0 on section m within the tolerance, 1 elsewhere, 2 the search failed.
    auto on_section = [&](int k) {
        int sec = -1;
        float dist = 0;
        int st = qq ? findindex_and_dist_qq(old, nd.x[k], nd.y[k], &sec, &dist)
                    : findindex_and_dist_be(old, nd.x[k], nd.y[k], &sec, &dist);
        if (st != 0)
            return 2;
        // Being close is not enough: the nearest section must be m itself, or a point beside a
        // neighbouring section would be taken.
        return (sec == m && dist <= stol) ? 0 : 1;
    };
    int s = -1, e = -1, f = 0, l = 0;
    bool closed = false;
    // Both loops stop once s is set, so f, l and closed still describe the contour of the start
    // point; the walk further down depends on that.
    for (int c = 0; c < bs->n_contours && s < 0; ++c) {
        // The boxes are widened by 1, the same as ptol, so a contour holding a point near the
        // start is not ruled out.
        if (!(bs->xmin[c] - 1.0f <= sx && sx <= bs->xmax[c] + 1.0f && bs->ymin[c] - 1.0f <= sy &&
              sy <= bs->ymax[c] + 1.0f))
            continue;
        if (get_contour_range0(nd.khead, c, nullptr, nullptr, &f, &l) != 0 || l >= nd.n || l <= f)
            continue;
        closed = nd.x[f] == nd.x[l] && nd.y[f] == nd.y[l];
        for (int k = f; k < l && s < 0; ++k) {
            if (!near_pt(sx, sy, nd.x[k], nd.y[k], ptol))
                continue;
            int k1 = nextind(f, l, d, k);
            if (nd.labels[k1] != 14 || on_section(k1) != 0)
                continue;
            s = k;
            // Backwards from the first point, the run starts at its repeat l, so that its indices
            // fall steadily: on 0..8 it goes 8, 7, 6.
            if (d == -1 && k == f && closed)
                s = l;
        }
    }
    if (s < 0)
        return 0;
    if (nd.labels[nextind(f, l, d, s)] != 14)
        return 0;
    bool noncurve = false;
    int k = s;
    // The limit ends the walk on a contour that never comes near the section's end; nextind would
    // go round it forever.
    for (int step = 0; step < 40 && e < 0 && !noncurve; ++step) {
        int k1 = nextind(f, l, d, k);
        // Tested before the label, because the section may end at a corner that is not labelled
        // 14.
        if (near_pt(ex, ey, nd.x[k1], nd.y[k1], ptol)) {
            e = k1;
        } else if (nd.labels[k1] != 14) {
            noncurve = true;
        } else {
            int r = on_section(k1);
            if (r == 2 && qq)
                outline_message("<bbe_find_vdx_section_qq> bad status findindex_and_dist_qq for vdx "
                            "dig %d",
                            k1);
            // One point away from the section rejects the whole match, so an edited section is not
            // restored from the old outline.
            if (r != 0)
                return 0;
        }
        k = k1;
    }
    if (e < 0)
        return 0;
    // nextind steps back from f + 1 to l. Naming that point f keeps the run falling: on 0..8, the
    // walk 3, 2, 1, 8 is stored as 3 to 0.
    if (d == -1 && e == l && closed)
        e = f;
    *first = s;
    *last = e;
    return 1;
}

// Tries each section of the changed old contours against the new points and writes the result into
// every point of the run found. Backward runs come second, so where both directions mark a point
// the backward values stand.
void match_sections(BbeStruct* bs, const RebuildOutline& old, const RebuildOutline& nd, bool qq)
{
    int nc = khead_contour_count(old.khead);
    // Index distance from a section's start to its end: one control point gives 2, two give 3.
    int span = qq ? 2 : 3;
    for (int d = 1; d >= -1; d -= 2) {
        for (int b = 0; b < nc; ++b) {
            if (b < bs->n_old_be_contours && bs->old_be_unchanged[b])
                continue;
            int f = 0, l = 0;
            if (get_contour_range0(old.khead, b, nullptr, nullptr, &f, &l) != 0 || l >= old.n)
                continue;
            for (int m = f; m < l; ++m) {
                int q1 = nextind(f, l, 1, m);
                int q2 = nextind(f, l, 1, q1);
                // A section starts at a point that is not 14 and is followed by its control
                // points: one for qq, two otherwise.
                bool starts = old.labels[m] != 14 && old.labels[q1] == 14 &&
                              (qq || old.labels[q2] == 14);
                if (!starts || m + span > l)
                    continue;
                int s = 0, e = 0;
                if (!find_vdx_section(bs, old, m, span, nd, d, &s, &e, qq))
                    continue;
                if ((d == 1 && s > e) || (d == -1 && s < e))
                    continue;  // the run crosses the contour's start
                // k moves by d until it equals e, which ends only because the check above put e on
                // the right side of s. A joint shared by two runs keeps the values of the later
                // one.
                for (int k = s;; k += d) {
                    bs->match[k] = d;
                    bs->beindex[k] = m;
                    bs->cont_ind[k] = b;
                    bs->firstvdx[k] = s;
                    bs->lastvdx[k] = e;
                    if (k == e)
                        break;
                }
            }
        }
    }
}

bool Appender::add(int16_t label, float px, float py)
{
    // full stays set once a point was refused. The rebuild loops stop on it and backtobe reports
    // REBUILD_NO_ROOM, so a shortened outline is not handed out.
    if (n >= capacity) {
        full = true;
        return false;
    }
    labels[n] = label;
    x[n] = px;
    y[n] = py;
    ++n;
    return true;
}

bool Appender::differs(float px, float py) const
{
    // Exact comparison, as joints are copied from the same old points. An empty output counts as
    // different, so the first point gets written.
    return n == 0 || x[n - 1] != px || y[n - 1] != py;
}

}  // namespace rebuild_detail

using rebuild_detail::Appender;

int bbe_find_vdx_section_be(const BbeStruct* bs, const RebuildOutline& old_be, int m,
                            const RebuildOutline& nd, int d, int* first, int* last)
{
    return rebuild_detail::find_vdx_section(bs, old_be, m, 3, nd, d, first, last, false);
}

void bbe_match_sections(BbeStruct* bs, const RebuildOutline& old_be, const RebuildOutline& nd)
{
    rebuild_detail::match_sections(bs, old_be, nd, false);
}

namespace {

// Fit of the changed run st..en (indices of the new digitisation) into cubic
// sections appended behind the run's start point.
void bbe_refit_run(const VdxDetailPoint* dt, int st, int en, float tolerance, Appender* out)
{
    constexpr int kEntries = 512;
    float fx[kEntries], fy[kEntries], ftx[kEntries], fty[kEntries], flen[kEntries];
    int ne = 0;
    // Each piece adds two entries, its start and a middle point, so ne is even here and the last
    // pair fills 510 and 511.
    for (int p = st; p < en && ne < 511; ++p) {
        const VdxDetailPoint& r = dt[p];
        fx[ne] = r.X;
        fy[ne] = r.Y;
        ftx[ne] = r.caus;
        fty[ne] = r.saus;
        // With circles, the middle entry is (xh, yh) with its own direction and two separate
        // lengths. Without them the piece is halved at the chord's midpoint: weg 10 gives 5 and 5.
        if (r.has_circles) {
            flen[ne] = r.weg1;
            ++ne;
            fx[ne] = r.xh;
            fy[ne] = r.yh;
            ftx[ne] = r.ccos;
            fty[ne] = r.csin;
            flen[ne] = r.weg2;
        } else {
            flen[ne] = 0.5f * r.weg;
            ++ne;
            fx[ne] = 0.5f * (r.X + dt[p + 1].X);
            fy[ne] = 0.5f * (r.Y + dt[p + 1].Y);
            ftx[ne] = r.ccos;
            fty[ne] = r.csin;
            flen[ne] = 0.5f * r.weg;
        }
        ++ne;
    }
    if (ne < kEntries) {
        // The end takes the arriving direction, because the piece leaving this point is not part
        // of the run. Its length is 0 as nothing follows.
        fx[ne] = dt[en].X;
        fy[ne] = dt[en].Y;
        ftx[ne] = dt[en].cein;
        fty[ne] = dt[en].sein;
        flen[ne] = 0.0f;
        ++ne;
    }
    constexpr int kOut = 3 * kEntries + 1;
    std::vector<int16_t> kinds(kOut);
    std::vector<float> ox(kOut), oy(kOut);
    int count = 0;
    fit_cubic_run(ne, 1.0f, tolerance, fx, fy, ftx, fty, flen, &count, kinds.data(), ox.data(),
                  oy.data(), kOut);
    // Entry 0 is the run's start point, already in the output, so copying begins at 1.
    for (int i = 1; i < count; ++i)
        out->add(kinds[i] == 14 ? int16_t(14) : int16_t(13), ox[i], oy[i]);
}

// Reads both neighbours, so m must lie inside the contour. A plateau does not count: 3, 5, 4 is an
// extremum in 5, while 3, 5, 5 is not.
bool strict_extremum(const RebuildOutline& nd, int m)
{
    auto ext = [](float a, float b, float c) { return (b > a && b > c) || (b < a && b < c); };
    return ext(nd.x[m - 1], nd.x[m], nd.x[m + 1]) || ext(nd.y[m - 1], nd.y[m], nd.y[m + 1]);
}

void bbe_rebuild_contour(const BbeStruct* bs, const VdxDetailPoint* dt, int c, int f, int l,
                         const RebuildOutline& nd, const RebuildOutline& ob, Appender* out,
                         float tolerance)
{
    if (bs->cont_unchanged[c] == 1) {
        for (int i = bs->strt[c]; i <= bs->end[c]; ++i)
            out->add(ob.labels[i], ob.x[i], ob.y[i]);
        return;
    }
    const float kTurnLimit = 3.1590459927777776f;  // 181 degrees
    // Each branch leaves m on the last point it dealt with, and ++m then moves to the first one
    // still open.
    for (int m = f; m <= l && !out->full; ++m) {
        if (nd.labels[m] == 14 && bs->match[m] == 1) {
            int bi = bs->beindex[m];
            // The preceding section or point may already have written this start; a second copy
            // would make a piece of no length.
            if (out->differs(ob.x[bi], ob.y[bi]))
                out->add(13, ob.x[bi], ob.y[bi]);
            out->add(14, ob.x[bi + 1], ob.y[bi + 1]);
            out->add(14, ob.x[bi + 2], ob.y[bi + 2]);
            out->add(13, ob.x[bi + 3], ob.y[bi + 3]);
            m = bs->lastvdx[m];
        } else if (nd.labels[m] == 14 && bs->match[m] == -1) {
            // The new contour runs against the old section here, so its four points are written
            // from bi + 3 down to bi.
            int bi = bs->beindex[m];
            if (out->differs(ob.x[bi + 3], ob.y[bi + 3]))
                out->add(13, ob.x[bi + 3], ob.y[bi + 3]);
            out->add(14, ob.x[bi + 2], ob.y[bi + 2]);
            out->add(14, ob.x[bi + 1], ob.y[bi + 1]);
            out->add(13, ob.x[bi], ob.y[bi]);
            // For a backward run firstvdx is the higher index, so the upward loop goes on behind
            // the run.
            m = bs->firstvdx[m];
        } else if (nd.labels[m] == 14 && m > f) {
            // The run starts at the point before its first curve point; m > f ensures that there
            // is one.
            int st = m - 1;
            int j = m + 1;
            while (j < l && nd.labels[j] == 14 && bs->match[j] == 0)
                ++j;
            // The turn is taken up to the point that stopped the scan, and decides whether this
            // run may be cut at all.
            float turn = std::fabs(turning_sum(dt, st, std::min(j, l)));
            while (m < l && nd.labels[m + 1] == 14 && bs->match[m + 1] == 0) {
                // A run that turns too far is cut at an extremum, never after a single piece. With
                // st = 4 and an extremum at 7, this fit covers 4 to 7 and the next pass starts at
                // m = 8 with st = 7, so both share point 7.
                if (turn > kTurnLimit && m > st + 1 && strict_extremum(nd, m))
                    break;
                ++m;
            }
            int en = m;
            // A single piece that closes the contour is written as one plain point without a fit.
            if (en - st == 1 && en == l)
                out->add(13, nd.x[en], nd.y[en]);
            else
                bbe_refit_run(dt, st, en, tolerance, out);
        } else {
            // Also reached by an unmatched curve point at f, which has no point before it to fit
            // from and is written as 13.
            out->add(nd.labels[m] == 12 ? int16_t(12) : int16_t(13), nd.x[m], nd.y[m]);
        }
    }
}

}  // namespace

// Writes *status on failure only, and *out only in the last step, so a failed call leaves the
// target as it was.
void backtobe(const RebuildOutline& od, const RebuildOutline& nd, const RebuildOutline& ob,
              RebuildTarget* out, float tolerance, int* status)
{
    if (nd.n <= 0) {
        *status = REBUILD_FAILED;
        return;
    }
    BbeStruct* bs = bbe_alloc(nd, od, ob);
    if (!bs) {
        *status = REBUILD_FAILED;
        return;
    }
    VdxDetailPoint* dt = vdxdetail(nd.n, nd.khead, nd.labels, nd.x, nd.y);
    if (!dt) {
        bbe_free(&bs);
        *status = REBUILD_FAILED;
        return;
    }
    bbe_match_sections(bs, ob, nd);
    Appender app;
    // The buffer has the target's capacity, so whatever fits here also fits there.
    if (!app.reserve(out->capacity)) {
        free_and_clear(&dt);
        bbe_free(&bs);
        *status = REBUILD_FAILED;
        return;
    }
    for (int c = 0; c < bs->n_contours && !app.full; ++c) {
        int f = 0, l = 0;
        if (get_contour_range0(nd.khead, c, nullptr, nullptr, &f, &l) != 0 || l >= nd.n)
            continue;
        bbe_rebuild_contour(bs, dt, c, f, l, nd, ob, &app, tolerance);
    }
    free_and_clear(&dt);
    bbe_free(&bs);
    if (app.full) {
        *status = REBUILD_NO_ROOM;
        return;
    }
    app.copy_to(out);
}
