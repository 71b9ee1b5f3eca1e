// Thinning of the curve runs of a digitised outline by conic arcs.
#include "outline/fitting/conic_run_fitting.h"

#include "outline/fitting/curve_fitting.h"
#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr float kPiF = 3.1415925f;

// Points on the conic per number of replacing points.
const float kSampleT[4][4] = {
    {0.5f, 0, 0, 0}, {0.3f, 0.7f, 0, 0}, {0.2f, 0.5f, 0.8f, 0}, {0.1f, 0.35f, 0.65f, 0.9f}};

// Names for the six work arrays, which stay the caller's. An entry is found at the 1-based point
// number less one; ux, uy and len belong to the segment leaving that point.
struct RunTangents {
    float *tx, *ty, *w, *ux, *uy, *len;
    explicit RunTangents(float* const t[6])
        : tx(t[0]), ty(t[1]), w(t[2]), ux(t[3]), uy(t[4]), len(t[5])
    {
    }
};

// Tangent with which the run arrives at point k + 1 (1-based).
void arriving_tangent(const RunTangents& t, const int16_t* labels, int k1, int run_end, float* ax,
                      float* ay)
{
    // The end of a run labelled 13 has its tangent of arrival in the solver work, not in tx, ty.
    // The test k1 >= 3 keeps the index from going below zero.
    if (labels[k1 - 1] != 14 && k1 == run_end && labels[k1 - 1] == 13 && k1 >= 3) {
        *ax = t.w[k1 - 3];
        *ay = t.w[k1 - 2];
        return;
    }
    *ax = t.tx[k1 - 1];
    *ay = t.ty[k1 - 1];
}

// Turn and biarc sense of the segment k -> k + 1.
void segment_turn(const RunTangents& t, const int16_t* labels, int k, int run_end, float* turn,
                  int* sense)
{
    float bx = 0, by = 0;
    arriving_tangent(t, labels, k + 1, run_end, &bx, &by);
    // The turn is signed and comes from the cross and dot products: from (1, 0) to (0, 1) it is
    // atan2(1, 0), a positive quarter turn.
    const float ax = t.tx[k - 1], ay = t.ty[k - 1];
    *turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    float cb, cc, db, dc;
    int r = 0;
    direction_between(t.ux[k - 1], t.uy[k - 1], ax, ay, bx, by, &cb, &cc, &db, &dc, &r);
    *sense = r;
}

} // namespace

// Splits the contour's curve runs within from..to into pieces and replaces the inner points of a
// piece with one to four points on a conic, if that takes no more points than before. Tangents and
// samples are computed from the input arrays and only the output is changed, so a replacement does
// not disturb the fit of the pieces after it.
int fit_conic_runs(const int16_t* in_khead, const int16_t* in_labels, const float* in_x,
                   const float* in_y, int16_t* out_khead, int out_khead_cap, int16_t* out_labels,
                   float* out_x, float* out_y, float* const tangents[6], const int* from,
                   const int* to, const int* contour, float tolerance)
{
    int sense = 0, depth = 0, first = 0, last = 0, st = 0;
    if (vdx4poi(in_khead, *contour, &sense, &depth, &first, &last, &st) != 0)
        return 0;
    int ocont = 0, out_total = 0;
    get_contour_count(out_khead, &ocont, &out_total);
    RunTangents t(tangents);
    int shift = 0;  // output index minus input index, for points after the last change
    std::vector<float> sx(kFitSampleCapacity), sy(kFitSampleCapacity),
        stx(kFitSampleCapacity), sty(kFitSampleCapacity), step(kFitSampleCapacity);

    int s = first;
    while (s < last) {
        if (in_labels[s] != 14) {  // point s + 1 (1-based) is no curve point
            ++s;
            continue;
        }
        const int run_start = s;
        // s and run_end are 1-based, so in_labels[s] belongs to the point after s. Labels 12 14 14
        // 14 15 from s = 1 give a run from 1 to 5, both ends included.
        int run_end = s + 1;
        while (run_end < last && in_labels[run_end - 1] == 14)
            ++run_end;
        s = run_end;
        // A run that merely touches from..to at one end is passed over. s already stands at the
        // run's end, so the scan goes on from there.
        if (run_end - run_start + 1 < 3 || !(run_end > *from && run_start < *to))
            continue;
        section_tangents(run_start, run_end, first, last, in_labels, in_x, in_y, t.tx, t.ty, t.w,
                         t.ux, t.uy, t.len);
        int a = std::max(run_start, std::min(*from, run_end));
        if (a == last)
            break;
        const int stop = std::min(run_end, std::max(*to, a + 1));
        float turn0 = 0;
        int sense0 = 0;
        segment_turn(t, in_labels, a, run_end, &turn0, &sense0);
        int piece_sense = sense0;
        float total = sense0 != 0 ? turn0 : 0.0f;
        while (a < stop) {
            int b = a + 1;
            // A piece grows until the sense of turning reverses or the summed turn passes 0.7 pi,
            // about 126 degrees. Segments of sense 0 add no turn and cause no cut.
            for (; b < stop; ++b) {
                float tb = 0;
                int sb = 0;
                segment_turn(t, in_labels, b, run_end, &tb, &sb);
                if (piece_sense == 0)
                    piece_sense = sb;
                if (sb != 0 && piece_sense != 0 && sb == -piece_sense)
                    break;
                if (sb != 0)
                    total += tb;
                if (std::fabs(total) > 0.7f * kPiF)
                    break;
            }
            // Samples of the piece a..b on the biarcs of its segments.
            const int samples = 5 * (b - a) + 1;
            // This leaves the loop for the current run: the rest of it stays as it is, while
            // pieces already replaced are kept. The same happens when the fit below misses the
            // tolerance.
            if (samples > kFitSampleCapacity)
                break;
            biarc_densify(in_x, in_y, t.tx, t.ty, t.ux, t.uy, t.len, a, b, sx.data(), sy.data(),
                          stx.data(), sty.data(), step.data());
            float cx = 0, cy = 0, rho = 0, dev = 0;
            fit_conic_section(samples, sx.data(), sy.data(), &cx, &cy, &rho, &dev, tolerance);
            if (dev > tolerance || dev == 99.0f)
                break;
            const float at = std::fabs(total);
            // More turn needs more points: 4 from 90 degrees, 3 from 30 degrees, 2 below that, so
            // a piece turning 45 degrees gets 3.
            int k = 4;
            if (at < kPiF / 2)
                k = 3;
            if (at < kPiF / 6)
                k = 2;
            // With no shape value the piece is treated as straight and one middle point will do.
            // If it turns by more than 15 degrees, k becomes b - a, one more than there are inner
            // points, and the test below leaves the piece alone.
            if (rho == 0.0f)
                k = at > kPiF / 12 ? b - a : 1;
            const int inner = b - a - 1;
            if (k <= inner) {
                const int d = inner - k;
                const int oa = a + shift;  // output point of a (1-based)
                if (d > 0) {
                    // Point b and those after it move down by d, in rising order so that nothing
                    // is overwritten before it is read. With a = 10, b = 16, shift 0 and k = 3, d
                    // is 2: point 16 goes to 14 and the new points become 11 to 13.
                    for (int p = oa + inner + 1; p <= out_total; ++p) {
                        out_labels[p - 1 - d] = out_labels[p - 1];
                        out_x[p - 1 - d] = out_x[p - 1];
                        out_y[p - 1 - d] = out_y[p - 1];
                    }
                    out_total -= d;
                    shift -= d;
                }
                const float p0x = in_x[a - 1], p0y = in_y[a - 1];
                const float p2x = in_x[b - 1], p2y = in_y[b - 1];
                for (int j = 0; j < k; ++j) {
                    float qx = 0, qy = 0;
                    conic_point(p0x, p0y, rho == 0.0f ? (p0x + p2x) / 2 : cx,
                                rho == 0.0f ? (p0y + p2y) / 2 : cy, p2x, p2y, rho,
                                kSampleT[k - 1][j], &qx, &qy);
                    out_labels[oa + j] = 14;
                    out_x[oa + j] = qx;
                    out_y[oa + j] = qy;
                }
                if (d > 0)
                    make_khead_from_labels(out_labels, out_total, out_khead, out_khead_cap);
            }
            if (b >= run_end || b >= stop)
                break;
            // The next piece starts at b with b's own turn and sense.
            a = b;
            segment_turn(t, in_labels, a, run_end, &turn0, &sense0);
            piece_sense = sense0;
            total = sense0 != 0 ? turn0 : 0.0f;
        }
    }
    return 0;
}

int fitconic(int32_t* n, int16_t* labels, float* x, float* y, int32_t capacity, int16_t* khead,
             int32_t khead_len, const float* tolerance, const int32_t* selection,
             const float* ref_x, const float* ref_y)
{
    const int nb = *n;
    if (nb <= 0 || capacity < nb || khead_len < 2) {
        outline_message("fitconic: #digs before %d after %d", nb, nb);
        return 0;
    }
    // The number of contours follows from the first two header words: 0 and 20 give (20 - 2) / 6 =
    // 3.
    const int c = (2048 * khead[0] + khead[1] - 2) / 6;
    std::vector<int16_t> ck, cl;
    std::vector<float> cx, cy, work;
    try {
        ck.assign(khead, khead + khead_len);
        // All capacity elements are copied, not just the first nb, so the caller's arrays must
        // really be that long. A failed allocation leaves the outline unchanged.
        cl.assign(labels, labels + capacity);
        cx.assign(x, x + capacity);
        cy.assign(y, y + capacity);
        work.assign(static_cast<size_t>(capacity) * 6, 0.0f);
    } catch (const std::bad_alloc&) {
        outline_message("fitconic: #digs before %d after %d", nb, nb);
        return 0;
    }
    float* tangents[6];
    for (int k = 0; k < 6; ++k)
        tangents[k] = work.data() + static_cast<size_t>(k) * static_cast<size_t>(capacity);

    int selected = 0;
    // A null selection counts as nothing selected. The run at the point nearest to the reference
    // is then fitted instead, and only in that case are ref_x and ref_y read.
    for (int i = 0; i < nb; ++i)
        selected += selection != nullptr && selection[i] != 0 ? 1 : 0;
    bool fitted = false;
    if (selected > 0) {
        for (int k = 0; k < c; ++k) {
            int first = 0, last = 0;
            if (get_contour_range0(khead, k, nullptr, nullptr, &first, &last) != 0)
                continue;
            // One selected point is enough to have its whole contour fitted.
            bool any = false;
            for (int i = first; i <= last && !any; ++i)
                any = selection[i] != 0;
            if (!any)
                continue;
            const int f1 = first + 1, l1 = last + 1, k1 = k + 1;
            fit_conic_runs(khead, labels, x, y, ck.data(), khead_len, cl.data(), cx.data(),
                           cy.data(), tangents, &f1, &l1, &k1, *tolerance);
            fitted = true;
        }
    } else {
        float dist = 0;
        const int p = nearest_point(nb, labels, x, y, *ref_x, *ref_y, &dist);
        if (p >= 0 && p < nb && labels[p] == 14) {
            for (int k = 0; k < c; ++k) {
                int first = 0, last = 0;
                if (get_contour_range0(khead, k, nullptr, nullptr, &first, &last) != 0)
                    continue;
                if (!(first < p && p <= last))
                    continue;
                int s = p, e = p;
                // Widens from p to the next points on either side not labelled 14, or to the
                // contour's ends, so that the whole curve run is fitted.
                while (s > first && labels[s] == 14)
                    --s;
                while (e < last && labels[e] == 14)
                    ++e;
                const int f1 = s + 1, l1 = e + 1, k1 = k + 1;
                fit_conic_runs(khead, labels, x, y, ck.data(), khead_len, cl.data(), cx.data(),
                               cy.data(), tangents, &f1, &l1, &k1, *tolerance);
                fitted = true;
                break;
            }
        }
    }
    int after = nb;
    if (fitted) {
        int nc = 0;
        // fit_conic_runs does not return the new number of points, so it is read from the copied
        // header. Only a result of 1 to nb points replaces the caller's outline; otherwise nothing
        // is copied back.
        get_contour_count(ck.data(), &nc, &after);
        if (after > 0 && after <= nb) {
            std::copy(ck.begin(), ck.end(), khead);
            std::copy(cl.begin(), cl.begin() + after, labels);
            std::copy(cx.begin(), cx.begin() + after, x);
            std::copy(cy.begin(), cy.begin() + after, y);
            *n = after;
        } else {
            after = nb;
        }
    }
    outline_message("fitconic: #digs before %d after %d", nb, after);
    return 0;
}
