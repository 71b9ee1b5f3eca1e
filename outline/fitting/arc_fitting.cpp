// Conic fit of digitised outlines into the conic form, and the quadratic fit of whole
// outlines.
#include "outline/fitting/arc_fitting.h"

#include "outline/fitting/curve_fitting.h"
#include "outline/fitting/fitting_internal.h"
#include "outline/fitting/section_rebuild.h"
#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Longest piece (in point intervals) whose biarc samples fit the sample buffer.
constexpr int kMaxPieceIntervals = (kFitSampleCapacity - 1) / 5;
// Sharper conics are not drawn as a cubic section.
constexpr float kMaxShape = 0.75f;

// Appends points in the conic form to the caller's arrays. The counter lives with the caller, so
// it tells how many points were written even when a later write fails.
struct ConicWriter {
    int16_t* labels;
    float* x;
    float* y;
    int capacity;
    int* count;
    float scale;

    bool put(int16_t label, float px, float py)
    {
        if (*count >= capacity)
            return false;
        labels[*count] = label;
        x[*count] = px;
        y[*count] = py;
        ++*count;
        return true;
    }
    bool point(int16_t label, float px, float py) { return put(label, px * scale, py * scale); }
    bool arc(float ax, float ay, float shape, float ex, float ey)
    {
        // The ratio point goes through put, not point, because a shape value must not be
        // multiplied by scale.
        return point(13, ax, ay) && put(14, shape, 0.0f) && point(15, ex, ey);
    }
};

// Largest distance of the samples p+1..q-1 from the chord p -> q.
float chord_distance(const float* sx, const float* sy, int p, int q)
{
    const double dx = sx[q] - sx[p], dy = sy[q] - sy[p];
    const double len = std::sqrt(dx * dx + dy * dy);
    double worst = 0.0;
    for (int i = p + 1; i < q; ++i) {
        const double ux = sx[i] - sx[p], uy = sy[i] - sy[p];
        // The distance is the cross product over the chord length: for a chord (0, 0) to (10, 0)
        // and a sample (4, 3) it is |4 * 0 - 3 * 10| / 10 = 3. Where both ends coincide the chord
        // has no direction, so the distance from p counts instead.
        const double d =
            len > 0.0 ? std::fabs(ux * dy - uy * dx) / len : std::sqrt(ux * ux + uy * uy);
        worst = std::max(worst, d);
    }
    return static_cast<float>(worst);
}

// Fits the samples p..q with conic arcs. An arc along the sample tangents at both ends comes
// first, so that neighbouring arcs join smoothly; where none lies within the tolerance the
// samples are halved, and only a span of two sample steps falls back to the least-squares conic
// through its ends, or to a line.
bool fit_samples(const float* sx, const float* sy, const float* stx, const float* sty, int p,
                 int q, float tol, ConicWriter& out)
{
    if (q - p >= 2) {
        float cx = 0.0f, cy = 0.0f, rho = 0.0f, dev = 99.0f;
        // The first argument is the number of steps, q - p, whereas fit_conic_section below gets
        // the number of samples, q - p + 1. The starting values fail the test that follows, so
        // outputs left untouched count as no fit.
        conic_fit_section(q - p, sx + p, sy + p, stx[p], sty[p], stx[q], sty[q], &cx, &cy, &rho,
                          &dev);
        if (rho > 0.0f && rho <= kMaxShape && dev <= tol)
            return out.arc(cx, cy, rho, sx[q], sy[q]);
        if (chord_distance(sx, sy, p, q) <= tol)
            return out.point(15, sx[q], sy[q]);
        if (q - p > 2) {
            // Both halves use the same tangent at mid, which makes their arcs join smoothly, and
            // the left half is written first to keep the output in order. A span of 5 steps
            // becomes 2 and 3, and the 3 becomes 1 and 2, so the recursion ends; a single step is
            // written as a line.
            const int mid = (p + q) / 2;
            return fit_samples(sx, sy, stx, sty, p, mid, tol, out) &&
                   fit_samples(sx, sy, stx, sty, mid, q, tol, out);
        }
        rho = 0.0f;
        dev = 99.0f;
        fit_conic_section(q - p + 1, sx + p, sy + p, &cx, &cy, &rho, &dev, tol);
        if (rho > 0.0f && rho <= kMaxShape && dev <= tol)
            return out.arc(cx, cy, rho, sx[q], sy[q]);
        // The span is exactly two steps here, so q - 1 is its middle sample.
        return out.point(15, sx[q - 1], sy[q - 1]) && out.point(15, sx[q], sy[q]);
    }
    return out.point(15, sx[q], sy[q]);
}

// Densifies the piece a..b (0-based) and fits it. At an x or y extreme a tangent within 0.999
// of an axis is laid onto it.
bool fit_piece(const float* x, const float* y, float* const w[6], int a, int b,
               bool start_extreme, bool end_extreme, float tol, ConicWriter& out)
{
    float sx[kFitSampleCapacity], sy[kFitSampleCapacity];
    float stx[kFitSampleCapacity], sty[kFitSampleCapacity], step[kFitSampleCapacity];
    // biarc_densify counts points from 1 and gives five samples per interval plus the end point:
    // for a = 3 and b = 7 the samples run from 0 to 20. The piece may therefore span at most
    // kMaxPieceIntervals intervals.
    biarc_densify(x, y, w[0], w[1], w[3], w[4], w[5], a + 1, b + 1, sx, sy, stx, sty, step);
    const int ns = 5 * (b - a);
    if (start_extreme)
        fitting_detail::snap_to_axis(&stx[0], &sty[0]);
    if (end_extreme)
        fitting_detail::snap_to_axis(&stx[ns], &sty[ns]);
    return fit_samples(sx, sy, stx, sty, 0, ns, tol, out);
}

// The curve run s..e (0-based) of the contour f..l, cut at inflections and extremes.
bool fit_run(const int16_t* labels, const float* x, const float* y, float* const w[6], int s,
             int e, int f, int l, float tol, ConicWriter& out)
{
    float* tx = w[0];
    float* ty = w[1];
    float* solve = w[2];
    float* dx = w[3];
    float* dy = w[4];
    float* len = w[5];
    curve_section_tangents(s, e, f, l, labels, x, y, tx, ty, solve, dx, dy, len);
    // Gives the sense of curvature at point k and also changes data: where there is none, the
    // tangent is replaced by the chord leaving k. An inner cut point has to pass through here
    // before fit_piece reads its tangent.
    auto curvature = [&](int k) {
        int32_t krc = 0;
        getkrc(k, labels, x, y, tx, ty, solve, dx, dy, len, &krc);
        if (krc == 0) {
            tx[k] = dx[k];
            ty[k] = dy[k];
        }
        return krc;
    };
    const bool whole = s == f && e == l;
    int a = s;
    int32_t ref = curvature(a);
    bool start_extreme = whole;
    while (a < e) {
        int b = a + 1;
        int32_t krc_b = 0;
        bool end_extreme = whole;
        for (; b < e; ++b) {
            krc_b = curvature(b);
            // A start without curvature takes on the sense of the first point that has one, so it
            // causes no cut by itself.
            if (ref == 0)
                ref = krc_b;
            if (krc_b * ref < 0) {
                end_extreme = false;  // inflection
                break;
            }
            // A sign change between neighbouring chords marks an extreme: dx of 3 and then -2
            // gives -6 and cuts at b.
            if (dy[b - 1] * dy[b] < 0.0f || dx[b - 1] * dx[b] < 0.0f) {
                end_extreme = true;
                break;
            }
        }
        // At a contour end labelled 13 the tangent of arrival is held in the solver work, and it
        // has to be in tx, ty before the last piece is densified.
        if (b == e && e == l && labels[e] == 13 && e >= 2) {
            tx[e] = solve[e - 2];
            ty[e] = solve[e - 1];
        }
        // Pieces longer than the sample buffer are fitted in equal parts.
        const int parts = (b - a + kMaxPieceIntervals - 1) / kMaxPieceIntervals;
        int from = a;
        for (int k = 1; k <= parts; ++k) {
            // Ten intervals in three parts end at a + 3, a + 6 and a + 10, so the last part lands
            // exactly on b. Neighbouring parts share their boundary point, and only the outer ends
            // can be snapped to an axis.
            const int to = a + static_cast<int>(static_cast<int64_t>(b - a) * k / parts);
            if (!fit_piece(x, y, w, from, to, k == 1 && start_extreme,
                           k == parts && end_extreme, tol, out))
                return false;
            from = to;
        }
        a = b;
        ref = krc_b;
        start_extreme = end_extreme;
    }
    return true;
}

} // namespace

int vdx_arc_fit(const int16_t* khead, int16_t* labels, float* x, float* y, float* const work[6],
                float scale, float tol, int mode, int16_t* out_labels, float* out_x,
                float* out_y, int capacity, int* count)
{
    *count = 0;
    ConicWriter out{out_labels, out_x, out_y, capacity, count, scale};
    for (int c = 1;; ++c) {
        int sense = 0, depth = 0, f1 = 0, l1 = 0, st = 0;
        vdx4poi(khead, c, &sense, &depth, &f1, &l1, &st);
        if (st != 0)
            break;
        if (l1 <= f1)
            continue;  // a contour of one point
        const bool closed = x[f1 - 1] == x[l1 - 1] && y[f1 - 1] == y[l1 - 1];
        if (!closed && mode < 2)
            continue;
        // This works on the caller's labels, x and y in place, so the input may come back in
        // another order. It has to run before the curve runs are looked for.
        if (closed)
            move_start_point_ext(f1, l1, labels, x, y);
        const int f = f1 - 1, l = l1 - 1;
        int i = f;
        while (i <= l) {
            // The first point is written as the start even if it is labelled 14, so a run found
            // below has a written point i - 1 to begin from.
            if (labels[i] != 14 || i == f) {
                if (!out.point(i == f ? 12 : 15, x[i], y[i]))
                    return 17;
                ++i;
                continue;
            }
            int e = i;
            while (e < l && labels[e] == 14)
                ++e;
            if (!fit_run(labels, x, y, work, i - 1, e, f, l, tol, out))
                return 17;
            // fit_run has already written e as its last end point. Labels 12 14 14 15 with f = 0
            // give a run from 0 to 3, and the loop goes on at 4.
            i = e + 1;
        }
    }
    return 0;
}

int vdx_qq_fit_contours(int16_t* labels, const float* x, const float* y, int n, int ncontours,
                        const int32_t* ends, float* const work[6], float scale, float tol,
                        int16_t* out_labels, float* out_x, float* out_y, int32_t* index_map,
                        int* count, int capacity, int qq_type)
{
    *count = 0;
    // The cases of no point and of one point write an element themselves, so room for one is
    // checked first.
    if (capacity < 1)
        return 17;
    if (n <= 0) {
        out_labels[0] = 12;
        out_x[0] = 0.0f;
        out_y[0] = 0.0f;
        index_map[0] = 0;
        *count = 1;
        return 0;
    }
    if (n == 1) {
        out_labels[0] = labels[0];
        out_x[0] = x[0] * scale;
        out_y[0] = y[0] * scale;
        index_map[0] = 0;
        *count = 1;
        return 0;
    }
    float* const tangents[4] = {work[0], work[1], work[2], nullptr};
    // Index of the last output point, -1 while there is none. It is handed from one kontbzq call
    // to the next so that contours follow each other in the output.
    int32_t last = -1;
    int start = 0;
    for (int c = 0; c < ncontours; ++c) {
        const int end = std::min(ends[c], n - 1);
        // Contours of three points or fewer, such as start 0 and end 2, give no output, but start
        // still moves past them.
        if (end - start > 2) {
            int32_t status = 0;
            kontbzq(qq_type, start, end, scale, labels, x, y, out_labels, out_x, out_y, capacity,
                    &last, tangents, work[3], work[4], work[5], tol, &status, index_map);
            *count = last + 1;
            if (status != 0)
                return status;
        }
        start = end + 1;
    }
    *count = last + 1;
    return 0;
}

int vdx_to_qq_sections(int16_t* labels, const float* x, const float* y, int n, int ncontours,
                       const int32_t* ends, float* const work[6], float scale, float tol,
                       int16_t* out_labels, float* out_x, float* out_y, int32_t* index_map,
                       int* count, int capacity, int qq_type)
{
    return vdx_qq_fit_contours(labels, x, y, n, ncontours, ends, work, scale, tol, out_labels,
                               out_x, out_y, index_map, count, capacity, qq_type);
}
