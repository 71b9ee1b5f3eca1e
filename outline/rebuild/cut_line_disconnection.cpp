// Cut-line disconnection: idiscon_c on a digitised outline, idiscobezier and
// idiscoqq through a digitisation and the rebuilds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outline/fitting/fitting.h"
#include "outline/rebuild/disconnection.h"
#include "outline/rebuild/outline_rebuild.h"

namespace {

// Cuts an outline along a line or between two of its points. idiscon_c does the work on a
// digitised outline: it settles two cut points, inserts missing ones into the input arrays while
// the cut lasts, has disconnect_cut change the output arrays, then takes the insertions out again.
// idiscobezier digitises a cubic outline, runs idiscon_c on it and rebuilds the cubic form from
// the digitisations before and after; idiscoqq goes through idiscobezier by way of a cubic
// conversion. Points and contours count from 1 while the arrays start at 0, so point p sits in
// element p - 1.
constexpr int kMaxCrossings = 30;

int contour_first(const int32_t* ends, int c)  // c counted from 1
{
    // With ends 5 and 9, contour 2 starts at 5 + 1 = 6; contour 1 has no predecessor and starts at
    // 1.
    return c > 1 ? ends[c - 2] + 1 : 1;
}

// The contour (counted from 1) holding point p, 0 when none.
int contour_of(int ncont, const int32_t* ends, int p)
{
    // With ends 5 and 9, point 6 gives contour 2 and point 10 gives 0. The test on p keeps numbers
    // below 1 from counting as part of contour 1.
    const int c = find_first_not_below(ncont, ends, p);
    return c <= ncont && p >= 1 ? c : 0;
}

// Inserts a corner behind point p (counted from 1) of *n points.
void insert_corner(int* n, int16_t* labels, float* x, float* y, int p, float px, float py)
{
    // Runs from the back so that no element is overwritten before it has moved. The new point gets
    // number p + 1; the caller provides the free element behind *n.
    for (int i = *n; i > p; --i) {
        labels[i] = labels[i - 1];
        x[i] = x[i - 1];
        y[i] = y[i - 1];
    }
    labels[p] = 13;
    x[p] = px;
    y[p] = py;
    ++*n;
}

void remove_point(int* n, int16_t* labels, float* x, float* y, int p)
{
    for (int i = p; i < *n; ++i) {
        labels[i - 1] = labels[i];
        x[i - 1] = x[i];
        y[i - 1] = y[i];
    }
    --*n;
}

// Cut corners become plain corners; then, contour by contour, collinear
// points go and every contour of four or more points starts at its first
// corner (else its first tangent point).
void tidy_result(int* n, int16_t* labels, float* x, float* y)
{
    for (int i = 0; i < *n; ++i)
        if (labels[i] == 113)
            labels[i] = 13;
    int f = 1;
    while (f <= *n) {
        int l = f;
        while (l < *n && labels[l] != 12)
            ++l;
        // Count and bounds go in by address because the removal can shorten the outline; the next
        // contour is taken from the value l holds afterwards.
        if (l - f + 1 >= 4) {
            remove_collinear_points(n, &f, &l, labels, x, y);
            move_start_point(f, l, labels, x, y);
        }
        f = l + 1;
    }
}

}  // namespace

// Every refusal returns before this function inserts a corner or fills the output arrays. The
// line's end points are the exception: mode 1 may already have lengthened them.
uint32_t idiscon_c(int mode, int sort, float* x1, float* y1, float* x2, float* y2, int overlap,
                   int* n, int capacity, int16_t* labels, float* x, float* y, int ncont,
                   const int32_t* ends, const int32_t* selection, int16_t* labels_out,
                   float* x_out, float* y_out, const IdisconTangents& tangents,
                   uint32_t* status)
{
    auto done = [&](uint32_t s) {
        *status = s;
        return s;
    };
    if (mode < 1 || mode > 3)
        return done(IDISCON_BAD_MODE);
    const int count = *n;
    if (ncont < 1 || count <= 2 || ends[ncont - 1] > count)
        return done(IDISCON_NO_OUTLINE);
    // Two of the five elements are for the corners that place may insert; 100 points need a
    // capacity of at least 105.
    if (count + 5 > capacity)
        return done(IDISCON_NO_ROOM);

    float length = 0, ux = 1, uy = 0;
    unit_vector(*x1, *y1, *x2, *y2, &length, &ux, &uy);
    // So short a line gives no dependable direction, so the x axis stands in for the lengthening
    // of mode 1 and for the overlap.
    if (length < 0.1f) {
        ux = 1;
        uy = 0;
    }
    // A line from (0, 0) to (10, 0) becomes (-1, 0) to (11, 0), so that rounding at an end lying
    // on the outline does not lose the crossing there.
    if (mode == 1) {
        *x1 -= ux;
        *y1 -= uy;
        *x2 += ux;
        *y2 += uy;
    }

    int p1 = 0, p2 = 0;  // the cut points (counted from 1)
    bool inserted1 = false, inserted2 = false;
    int work_n = count;
    if (mode == 3) {
        int c1 = 0, c2 = 0;
        float d1 = -1, d2 = -1;
        for (int c = 1; c <= ncont; ++c) {
            if (!selection[c - 1])
                continue;
            const int f = contour_first(ends, c), l = ends[c - 1];
            for (int p = f; p <= l; ++p) {
                const float e1 = std::hypot(x[p - 1] - *x1, y[p - 1] - *y1);
                const float e2 = std::hypot(x[p - 1] - *x2, y[p - 1] - *y2);
                // A negative distance means nothing found yet. The strict comparison keeps the
                // lower number on a tie, so the first point of a contour wins over a closing point
                // that repeats it.
                if (d1 < 0 || e1 < d1) {
                    d1 = e1;
                    p1 = p;
                    c1 = c;
                }
                if (d2 < 0 || e2 < d2) {
                    d2 = e2;
                    p2 = p;
                    c2 = c;
                }
            }
        }
        if (p1 == 0 || p2 == 0)
            return done(IDISCON_NO_NEAREST);
        if (c1 == c2) {
            const int f = contour_first(ends, c1), l = ends[c1 - 1];
            const int lo = std::min(p1, p2), hi = std::max(p1, p2);
            if (p1 == p2 || (lo == f && hi == l))
                return done(IDISCON_SAME_POINT);
            // With f = 1 and l = 5, point 5 repeats point 1: points 1 and 4 are neighbours across
            // the closure, and so are 2 and 5.
            if (hi == lo + 1 || (lo == f && hi == l - 1) || (lo == f + 1 && hi == l))
                return done(IDISCON_NEIGHBOURS);
        }
    } else {
        // One table serves all selected contours. Each search appends behind the entries found so
        // far and is given the remaining space: after 12 crossings, 18.
        int32_t seg[kMaxCrossings];
        float hx[kMaxCrossings], hy[kMaxCrossings];
        int found = 0;
        for (int c = 1; c <= ncont; ++c) {
            if (!selection[c - 1])
                continue;
            const int f = contour_first(ends, c), l = ends[c - 1];
            float xmin = x[f - 1], xmax = xmin, ymin = y[f - 1], ymax = ymin;
            for (int p = f + 1; p <= l; ++p) {
                xmin = std::min(xmin, x[p - 1]);
                xmax = std::max(xmax, x[p - 1]);
                ymin = std::min(ymin, y[p - 1]);
                ymax = std::max(ymax, y[p - 1]);
            }
            // A contour is skipped only when both line ends lie beyond the same side of its box:
            // with xmin 100, ends at x 20 and 90 skip it, 20 and 150 do not.
            if ((*x1 < xmin && *x2 < xmin) || (*x1 > xmax && *x2 > xmax) ||
                (*y1 < ymin && *y2 < ymin) || (*y1 > ymax && *y2 > ymax))
                continue;
            int hits = 0, st = 0;
            contour_line_intersections(labels, x, y, tangents.tx, tangents.ty, tangents.w, f, l, x1,
                                       y1, x2, y2, seg + found, hx + found, hy + found,
                                       kMaxCrossings - found, &hits, &st);
            if (st != 0)
                return done(IDISCON_SEARCH_FAILED);
            found += hits;
        }
        if (sort == 1) {
            if (found > 1 &&
                sort_points_by_distance(0.5f * (*x1 + *x2), 0.5f * (*y1 + *y2), seg, hx, hy,
                                        found) != 0)
                return done(IDISCON_SEARCH_FAILED);
        } else {
            filter_points_in_box(*x1, *y1, *x2, *y2, seg, hx, hy, &found);
            if (found > 2)
                return done(IDISCON_TOO_MANY);
        }
        if (found < 2)
            return done(IDISCON_TOO_FEW);
        if (seg[0] == seg[1])
            return done(IDISCON_SAME_SECTION);
        const int k0 = seg[0] < seg[1] ? 0 : 1, k1 = 1 - k0;
        // The second cut first, so that the first does not move it.
        auto place = [&](int k, bool* inserted) {
            const int at = seg[k];
            // A crossing exactly on the start point of its section reuses that point, as a new
            // corner there would add a section of zero length.
            if (x[at - 1] == hx[k] && y[at - 1] == hy[k])
                return at;
            insert_corner(&work_n, labels, x, y, at, hx[k], hy[k]);
            *inserted = true;
            return at + 1;
        };
        // If sections 3 and 8 both need a corner, the second becomes point 9 and the first point
        // 4, which pushes the second to 10. If the first crossing falls on point 3 itself, nothing
        // is inserted for it and p2 stays 9.
        p2 = place(k1, &inserted2);
        p1 = place(k0, &inserted1);
        if (inserted1)
            ++p2;
    }

    std::copy(labels, labels + work_n, labels_out);
    std::copy(x, x + work_n, x_out);
    std::copy(y, y + work_n, y_out);
    int rn = work_n;
    // Inserted corners make the caller's ends out of date, so they are derived again from the
    // labels: the first call counts the contours, the second fills the table.
    const int nc = contour_ends_from_labels(work_n, labels, nullptr, 0);
    std::vector<int32_t> wends(static_cast<size_t>(std::max(nc, 1)));
    contour_ends_from_labels(work_n, labels, wends.data(), nc);
    const bool same = contour_of(nc, wends.data(), p1) == contour_of(nc, wends.data(), p2);
    disconnect_cut(same ? 1 : 2, labels, labels_out, x, x_out, y, y_out, p1, p2, &rn, capacity);

    // The input outline as it was.
    if (inserted2)
        remove_point(&work_n, labels, x, y, p2);
    // p2 is the higher number and has to go first: taking out 4 before 10 would move the other
    // corner to 9.
    if (inserted1)
        remove_point(&work_n, labels, x, y, p1);

    // Comes before tidy_result, which turns label 113 into 13 and moves the start points.
    if (overlap != 0) {
        int st = 0;
        cut_between_marked_pairs(&rn, labels_out, x_out, y_out, tangents.tx, tangents.ty,
                                 tangents.w, tangents.ux, tangents.uy, tangents.len, ux, uy,
                                 static_cast<float>(overlap), &st, capacity);
    }
    tidy_result(&rn, labels_out, x_out, y_out);
    *n = rn;
    return done(IDISCON_OK);
}

// The return value is 0 on every path, so callers must test *status, which starts at 1 and becomes
// 0 only after the rebuild. The line ends are copies here, so the lengthening of mode 1 does not
// reach the caller.
int idiscobezier(int mode, int overlap, float x1, float y1, float x2, float y2,
                 const int16_t* khead, int n, const int16_t* labels, const float* x,
                 const float* y, int capacity, int* out_n, int16_t* out_labels, float* out_x,
                 float* out_y, int out_capacity, float tolerance, int* status)
{
    *status = 1;
    if (n <= 0 || khead == nullptr)
        return 0;
    constexpr int kKheadWords = 6002;
    // Digitising multiplies the points, hence ten elements per cubic point up to a ceiling: a
    // capacity of 500 gives 5000, one of 4000 gives 30000.
    const int room = std::min(10 * std::max(capacity, n), 30000);
    std::vector<int16_t> bl(labels, labels + n), kd(kKheadWords), dl(static_cast<size_t>(room)),
        rl(static_cast<size_t>(room));
    std::vector<float> bx(x, x + n), by(y, y + n), dx(dl.size()), dy(dl.size()), rx(dl.size()),
        ry(dl.size()), tan[6];
    for (auto& t : tan)
        t.assign(dl.size(), 0.0f);
    int st = 0, count = 0;
    betovdxnostpcor(khead, 1.0f, bl.data(), bx.data(), by.data(), dl.data(), dx.data(),
                    dy.data(), room, &count, &st);
    if (st != 0 || count <= 0) {
        outline_message("idiscobezier: digitisation failed");
        return 0;
    }
    if (fkhvdx(dl.data(), dx.data(), dy.data(), count, kd.data(), kKheadWords, &st) != 0)
        return 0;
    for (int c = 1; c <= khead_contour_count(kd.data()); ++c) {
        int sense, depth, f, l, s2;
        if (vdx4poi(kd.data(), c, &sense, &depth, &f, &l, &s2) == 0)
            fix_tangent_labels(f, l, dl.data(), dx.data(), dy.data());
    }
    remove_double_points(&count, dl.data(), dx.data(), dy.data(), 1.0f);
    // Removing double points can shift the contour bounds, so the header is built again before the
    // ends are read from it.
    if (fkhvdx(dl.data(), dx.data(), dy.data(), count, kd.data(), kKheadWords, &st) != 0)
        return 0;
    const int nc = khead_contour_count(kd.data());
    if (nc < 1)
        return 0;
    std::vector<int32_t> ends(static_cast<size_t>(nc)), selection(static_cast<size_t>(nc), 1);
    for (int c = 1; c <= nc; ++c) {
        int sense, depth, f, l, s2;
        vdx4poi(kd.data(), c, &sense, &depth, &f, &l, &s2);
        ends[size_t(c - 1)] = l;
        contour_tangents(f, l, dl.data(), dx.data(), dy.data(), tan[0].data(), tan[1].data(),
                         tan[2].data(), tan[3].data(), tan[4].data(), tan[5].data());
    }
    // The digitisation before the cut, for the rebuild.
    std::vector<int16_t> ol(dl.begin(), dl.begin() + count), ok(kd);
    std::vector<float> ox(dx.begin(), dx.begin() + count), oy(dy.begin(), dy.begin() + count);

    int rn = count;
    uint32_t cut = 0;
    const IdisconTangents t{tan[0].data(), tan[1].data(), tan[2].data(),
                            tan[3].data(), tan[4].data(), tan[5].data()};
    idiscon_c(mode, 1, &x1, &y1, &x2, &y2, overlap, &rn, room, dl.data(), dx.data(), dy.data(), nc,
              ends.data(), selection.data(), rl.data(), rx.data(), ry.data(), t, &cut);
    if (cut != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "idiscobezier: status idiscon_c %u", cut);
        outline_message(text);
        return 0;
    }
    std::vector<int16_t> kr(kKheadWords);
    if (fkhvdx(rl.data(), rx.data(), ry.data(), rn, kr.data(), kKheadWords, &st) != 0)
        return 0;
    // The old cubic outline is the working copy handed to the digitisation, not the caller's
    // arrays, so that it matches the digitised points.
    RebuildOutline old_digs{count, ok.data(), ol.data(), ox.data(), oy.data()};
    RebuildOutline new_digs{rn, kr.data(), rl.data(), rx.data(), ry.data()};
    RebuildOutline old_be{n, khead, bl.data(), bx.data(), by.data()};
    RebuildTarget target{0, out_labels, out_x, out_y, out_capacity};
    int bst = 0;
    backtobe(old_digs, new_digs, old_be, &target, tolerance, &bst);
    if (bst != 0)
        return 0;
    *out_n = target.n;
    *status = 0;
    return 0;
}

int idiscoqq(int mode, int overlap, float x1, float y1, float x2, float y2, const int16_t* khead,
             int n, const int16_t* labels, const float* x, const float* y, int capacity,
             int* out_n, int16_t* out_labels, float* out_x, float* out_y, int out_capacity,
             float tolerance, int* status)
{
    *status = 1;
    if (n <= 0 || khead == nullptr)
        return 0;
    constexpr int kKheadWords = 6002;
    const int room = std::min(2 * std::max(capacity, n), 30000);
    std::vector<int16_t> bl(static_cast<size_t>(room)), kb(kKheadWords), cl(static_cast<size_t>(room)), kc(kKheadWords);
    std::vector<float> bx(bl.size()), by(bl.size()), cx(bl.size()), cy(bl.size());
    int count = 0, st = 0;
    qq_outline_to_be(khead, labels, x, y, bl.data(), bx.data(), by.data(), room, &count, &st);
    if (st != 0 || count <= 0 ||
        fkhvdx(bl.data(), bx.data(), by.data(), count, kb.data(), kKheadWords, &st) != 0)
        return 0;
    int cn = 0, cst = 1;
    // The cut leaves its input arrays unchanged, so bl, bx and by still describe the uncut outline
    // when backtoqq needs it below.
    idiscobezier(mode, overlap, x1, y1, x2, y2, kb.data(), count, bl.data(), bx.data(), by.data(),
                 room, &cn, cl.data(), cx.data(), cy.data(), room, tolerance, &cst);
    if (cst != 0 || fkhvdx(cl.data(), cx.data(), cy.data(), cn, kc.data(), kKheadWords, &st) != 0)
        return 0;
    RebuildOutline new_be{cn, kc.data(), cl.data(), cx.data(), cy.data()};
    RebuildOutline old_qq{n, khead, labels, x, y};
    RebuildOutline old_be{count, kb.data(), bl.data(), bx.data(), by.data()};
    RebuildTarget target{0, out_labels, out_x, out_y, out_capacity};
    if (backtoqq(new_be, old_qq, old_be, &target) != 0)
        return 0;
    *out_n = target.n;
    *status = 0;
    return 0;
}
