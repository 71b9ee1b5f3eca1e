// Bezier section rebuild of a digitised contour (cubic and quadratic).
#include "outline/fitting/section_rebuild.h"

#include "outline/fitting/curve_fitting.h"
#include "outline/fitting/fitting_internal.h"
#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using fitting_detail::snap_to_axis;

namespace {

enum class Variant { Cubic, Quadratic };

// How a section ended.
enum class End { Plain, Extremum, Inflection };

// A zero on either side is no change, so a sequence passing exactly through zero needs a look
// further back.
bool sign_change(float a, float b) { return a * b < 0.0f; }

// A cubic span (p0, c1, c2, p3) as quadratic sections: n pieces of equal parameter, each with
// its control point where the tangents at its ends meet, n = 2, 4 or 8 until every piece stays
// within limit of its cubic piece (measured at a quarter, half and three quarters). Writes n control points and the n - 1 inner on-curve points
// in order (qx/qy need 2 n - 1 entries) and returns the number written.
int cubic_span_as_quadratics(const double p[8], double limit, float* qx, float* qy)
{
    // p holds the four x values followed by the four y values, so p and p + 4 feed the same
    // one-axis functions.
    auto point = [](const double* c, double t) {
        const double u = 1 - t;
        return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
    };
    auto slope = [](const double* c, double t) {
        const double u = 1 - t;
        return 3 * u * u * (c[1] - c[0]) + 6 * u * t * (c[2] - c[1]) + 3 * t * t * (c[3] - c[2]);
    };
    for (int n = 2;; n *= 2) {
        int written = 0;
        double worst = 0.0;
        for (int j = 0; j < n; ++j) {
            const double t0 = static_cast<double>(j) / n, t1 = static_cast<double>(j + 1) / n;
            const double ax = point(p, t0), ay = point(p + 4, t0);
            const double bx = point(p, t1), by = point(p + 4, t1);
            const double dax = slope(p, t0), day = slope(p + 4, t0);
            const double dbx = slope(p, t1), dby = slope(p + 4, t1);
            // Where the tangent lines at both ends meet; the midpoint rule when they do not.
            const double den = dax * dby - day * dbx;
            double qxd, qyd;
            // s is the distance along the start tangent, in units of its length, to the crossing
            // with the end tangent. A negative s would put the control point behind the start, so
            // it takes the midpoint rule as well.
            const double s = den != 0.0 ? ((bx - ax) * dby - (by - ay) * dbx) / den : -1.0;
            if (den != 0.0 && s >= 0.0) {
                qxd = ax + s * dax;
                qyd = ay + s * day;
            } else {
                // Solves the quadratic's midpoint (a + 2q + b) / 4 for q, so the piece passes
                // through the cubic at m: a = 0, b = 4 and a midpoint of 3 give q = 4.
                const double m = 0.5 * (t0 + t1);
                qxd = 2 * point(p, m) - 0.5 * (ax + bx);
                qyd = 2 * point(p + 4, m) - 0.5 * (ay + by);
            }
            for (double f : {0.25, 0.5, 0.75}) {
                const double t = t0 + f * (t1 - t0), g = 1 - f;
                const double ex = g * g * ax + 2 * g * f * qxd + f * f * bx - point(p, t);
                const double ey = g * g * ay + 2 * g * f * qyd + f * f * by - point(p + 4, t);
                worst = std::max(worst, std::sqrt(ex * ex + ey * ey));
            }
            qx[written] = static_cast<float>(qxd);
            qy[written] = static_cast<float>(qyd);
            ++written;
            // The last piece's end is the span's own end point, which the caller writes.
            if (j + 1 < n) {
                qx[written] = static_cast<float>(bx);
                qy[written] = static_cast<float>(by);
                ++written;
            }
        }
        // Eight pieces are accepted whatever the error, which bounds the output at 15 points.
        if (worst <= limit || n >= 8)
            return written;
    }
}

// State of one contour's rebuild: the caller's arrays plus the settings. run cuts each curve run
// into sections with section_end and hands them to fit_section; tangents, directions and output
// position pass between them through these arrays, so the order of calls matters.
struct Rebuild {
    Variant variant;
    int32_t mode;
    int32_t first, last;
    float scale;
    int16_t* labels;
    const int16_t* marks;  // the labels with their marks (cubic variant), or null
    const float* x;
    const float* y;
    int16_t* out_labels;
    float* out_x;
    float* out_y;
    int32_t capacity;
    // Index of the last entry written, not a count: the next point goes to the entry after it.
    int32_t* out_last;
    float* tx;
    float* ty;
    float* solve;
    float* len;
    float* dc;
    float* ds;
    float tolerance;
    // For each output point the input point it came from, or -1 for points put in by the quadratic
    // split.
    int32_t* index_map;

    bool append(int16_t label, float px, float py, int32_t source)
    {
        if (*out_last + 1 >= capacity)
            return false;
        ++*out_last;
        out_labels[*out_last] = label;
        out_x[*out_last] = px;
        out_y[*out_last] = py;
        index_map[*out_last] = source;
        return true;
    }

    // Curvature sign at k; where it is 0 the direction stands in for the tangent.
    int32_t curvature(int k)
    {
        int32_t krc = 0;
        getkrc(k, labels, x, y, tx, ty, solve, dc, ds, len, &krc);
        // This changes tx and ty at k, so the later sign tests and the fit see the direction at
        // points without curvature.
        if (krc == 0) {
            tx[k] = dc[k];
            ty[k] = ds[k];
        }
        return krc;
    }

    // Used for the quadratic variant, where a turn of the tangent also ends a section.
    bool any_sign_change(int a, int b) const
    {
        return sign_change(ds[a], ds[b]) || sign_change(dc[a], dc[b]) ||
               sign_change(tx[a], tx[b]) || sign_change(ty[a], ty[b]);
    }

    // Where the section that starts at a (reference sign ref, its curvature at a krc_a) ends.
    int section_end(int a, int e, bool whole, int32_t krc_a, int32_t* ref, int32_t* krc_end,
                    End* how)
    {
        int32_t krc_prev = krc_a;
        for (int k = a + 1;; ++k) {
            *krc_end = 0;
            // The end of a run that makes up the whole closed contour counts as an extremum, so
            // its tangent is snapped to an axis like the start's.
            if (k == e) {
                *how = whole ? End::Extremum : End::Plain;
                return k;
            }
            // marks starts at the contour's first point, hence the offset. A marked point cuts the
            // section before its curvature is measured; run measures it when the next section
            // starts.
            if (marks && marks[k - first] == 10014) {
                *how = End::Plain;
                *krc_end = 2;  // not measured yet
                return k;
            }
            const int32_t krc = curvature(k);
            *krc_end = krc;
            // A section that begins straight takes its reference sign from the first point that
            // has curvature.
            if (*ref == 0)
                *ref = krc;
            const bool opposes = krc * *ref < 0;
            if (variant == Variant::Cubic) {
                // An inflection at the last inner point does not cut the section, as it would
                // leave a single step to e; only an extremum is still looked for there.
                if (!opposes || k + 1 == e) {
                    bool extremum = sign_change(ds[k - 1], ds[k]) || sign_change(dc[k - 1], dc[k]);
                    // With directions 0.3, 0, -0.3 neither neighbouring pair shows a change, but
                    // comparing k - 2 with k does. k - 1 must lie past a, or the look back would
                    // leave the section.
                    if (!extremum && (ds[k - 1] == 0.0f || dc[k - 1] == 0.0f) && k - 1 != a)
                        extremum = sign_change(ds[k - 2], ds[k]) || sign_change(dc[k - 2], dc[k]);
                    if (extremum) {
                        *how = End::Extremum;
                        return k;
                    }
                } else {
                    *how = End::Inflection;
                    return k;
                }
            } else {
                if (!opposes) {
                    // Two points in a row without curvature mark a straight stretch, which is
                    // split off from the curve.
                    if (krc_prev == 0 && krc == 0) {
                        *how = End::Inflection;
                        return k;
                    }
                    if (any_sign_change(k - 1, k)) {
                        *how = End::Extremum;
                        return k;
                    }
                } else {
                    *how = (k + 1 == e && !whole && any_sign_change(k - 1, k)) ? End::Extremum
                                                                              : End::Inflection;
                    return k;
                }
            }
            krc_prev = krc;
        }
    }

    // Fits the section a..b; false with status 17.
    bool fit_section(int a, int b, bool start_extreme, bool end_extreme)
    {
        float sx[kFitSampleCapacity], sy[kFitSampleCapacity];
        float stx[kFitSampleCapacity], sty[kFitSampleCapacity], sstep[kFitSampleCapacity];
        int32_t smap[kFitSampleCapacity];
        constexpr int kSpanCapacity = 3 * kFitSampleCapacity + 1;
        int16_t fkind[kSpanCapacity];
        float fx[kSpanCapacity], fy[kSpanCapacity];
        int32_t flabel[kSpanCapacity];

        // Each step between input points becomes five sample steps. The samples run from 0 to ns,
        // so ns must stay below the array size; a longer section is refused and reported as 17.
        const int ns = (b - a) * 5;
        if (ns > kFitSampleCapacity - 1)
            return false;
        // The end tangent of a closing corner is read from the two solve entries before b, hence
        // the bound on b.
        if (b == last && labels[b] == 13 && b >= 2) {
            tx[b] = solve[b - 2];
            ty[b] = solve[b - 1];
        }
        biarc_refine(x, y, tx, ty, dc, ds, len, a, b, sx, sy, stx, sty, sstep, 4, 0.003);
        for (int k = 0; k <= ns; ++k)
            smap[k] = -1;
        // Every fifth sample is an input point, the others keep -1. For a = 10 and b = 12, samples
        // 0, 5 and 10 map to 10, 11 and 12.
        for (int j = a; j <= b; ++j)
            smap[(j - a) * 5] = j;
        // Snapping comes before the comparison of the end tangents, so two ends that snap to the
        // same direction are written as one straight step to b.
        if (start_extreme)
            snap_to_axis(&stx[0], &sty[0]);
        if (end_extreme)
            snap_to_axis(&stx[ns], &sty[ns]);
        if (stx[0] == stx[ns] && sty[0] == sty[ns])
            return append(15, x[b] * scale, y[b] * scale, b);
        const int16_t flag = (mode == 2 && (start_extreme || end_extreme)) ? 1 : 0;
        int32_t count = 0;
        if (variant == Variant::Cubic)
            fit_cubic_run(ns, scale, tolerance, sx, sy, stx, sty, smap, &count, fkind, fx, fy,
                          flabel, mode, flag);
        else
            fit_quadratic_run(ns, scale, tolerance, sx, sy, stx, sty, smap, &count, fkind, fx, fy,
                              flabel, mode, flag);
        if (variant == Variant::Cubic) {
            // Room for the whole run is checked at once, so the appends below cannot fail and no
            // partial run is written. The fitter's entries count from 1 and are not multiplied
            // here, since it was given scale.
            if (*out_last + count >= capacity)
                return false;
            for (int k = 1; k <= count; ++k)
                append(fkind[k] == 14 ? 14 : 15, fx[k], fy[k], flabel[k]);
            return true;
        }
        // In a quadratic outline two control points in a row stand for two quadratic sections
        // around their midpoint: a span of two cubic control points is written as quadratic
        // sections instead.
        for (int k = 1; k <= count; ++k) {
            if (fkind[k] == 14 && k + 2 <= count && fkind[k + 1] == 14) {
                // The fitted entries do not hold the span's start: it is the last point written,
                // which is why each section must be appended before the next span is read.
                const double p[8] = {out_x[*out_last], fx[k], fx[k + 1], fx[k + 2],
                                     out_y[*out_last], fy[k], fy[k + 1], fy[k + 2]};
                float qx[15], qy[15];
                // The span is in output units, so the tolerance is scaled too; the absolute value
                // keeps the limit positive for a mirroring scale. Tolerance 0.5 at scale -2 allows
                // 1.
                const int m = cubic_span_as_quadratics(
                    p, static_cast<double>(tolerance) * std::fabs(scale), qx, qy);
                // Counts the m points and the span's end together, so the appends that follow have
                // room.
                if (*out_last + m + 1 >= capacity)
                    return false;
                // Control points and inner on-curve points alternate, starting with a control
                // point.
                for (int j = 0; j < m; ++j)
                    append(j % 2 == 0 ? 14 : 15, qx[j], qy[j], -1);
                append(15, fx[k + 2], fy[k + 2], flabel[k + 2]);
                // With the loop's own step this passes both control points and the end point.
                k += 2;
            } else if (!append(fkind[k] == 14 ? 14 : 15, fx[k], fy[k], flabel[k])) {
                return false;
            }
        }
        return true;
    }

    int32_t run()
    {
        int i = first;
        while (i <= last) {
            // Points that are not curve points are copied with scale, keeping 12 and turning the
            // rest into 15. The contour's first point is copied whatever its label, so a section
            // always has a point before it.
            if (labels[i] != 14 || i == first) {
                if (!append(labels[i] == 12 ? 12 : 15, x[i] * scale, y[i] * scale, i))
                    return 17;
                ++i;
                continue;
            }
            const int s = i - 1;
            int e = i;
            // The run ends at the first point that is no curve point, or at last; that point
            // belongs to the section and is written as its end.
            while (e < last && labels[e] == 14)
                ++e;
            // Must come before curvature and the fit, which work on the tangents, directions and
            // lengths of this run.
            curve_section_tangents(s, e, first, last, labels, x, y, tx, ty, solve, dc, ds, len);
            const bool whole = s == first && e == last;
            int a = s;
            int32_t krc_a = curvature(a);
            bool start_extreme = whole;
            while (a < e) {
                int32_t ref = krc_a;
                int32_t krc_end = 0;
                End how = End::Plain;
                const int b = section_end(a, e, whole, krc_a, &ref, &krc_end, &how);
                const bool end_extreme = how == End::Extremum;
                // One step without curvature is a line and needs no fit.
                if (b == a + 1 && ref == 0) {
                    if (!append(15, x[b] * scale, y[b] * scale, b))
                        return 17;
                } else if (!fit_section(a, b, start_extreme, end_extreme)) {
                    return 17;
                }
                // The next section starts where this one ended, with the same extremum flag, so
                // both sides of the joint are snapped or neither is.
                a = b;
                start_extreme = end_extreme;
                // The value 2 stands for a marked point whose curvature section_end did not
                // measure.
                krc_a = (krc_end == 2 && a < e) ? curvature(a) : krc_end;
            }
            i = e + 1;
        }
        return 0;
    }
};

void rebuild(Variant variant, int32_t mode, int32_t first, int32_t last, float scale,
             int16_t* labels, const float* x, const float* y, int16_t* out_labels, float* out_x,
             float* out_y, int32_t capacity, int32_t* out_last, float* const tangents[4],
             float* weight, float* dcos, float* dsin, float tolerance, int32_t* status,
             int32_t* index_map)
{
    *status = 0;
    // An empty or invalid range leaves the output as it is, with status 0.
    if (first < 0 || last < first)
        return;
    int16_t* marks = nullptr;
    if (variant == Variant::Cubic) {
        // The marks must be saved before the loop below turns 10014 into 14, a change that stays
        // in the caller's labels. If the allocation fails, the rebuild goes on and the marked
        // points no longer cut sections.
        marks = static_cast<int16_t*>(std::malloc(sizeof(int16_t) * (last - first + 1)));
        if (marks) {
            std::memcpy(marks, labels + first, sizeof(int16_t) * (last - first + 1));
        } else {
            outline_message("malloc failed , not enough memory\n");
        }
        for (int k = first; k <= last; ++k)
            if (labels[k] == 10014)
                labels[k] = 14;
    }
    // The values are matched to the fields by position, so the order here must follow the struct.
    // The third tangent array serves as solve and weight as len.
    Rebuild r{variant,   mode,        first,       last,     scale,     labels,
              marks,     x,           y,           out_labels, out_x,  out_y,
              capacity,  out_last,    tangents[0], tangents[1], tangents[2], weight,
              dcos,      dsin,        tolerance,   index_map};
    *status = r.run();
    std::free(marks);
}

} // namespace

// Cubic entry point: labels may carry 10014 marks, which force a section end at that point. Output
// is appended after *out_last, so several contours can go into the same arrays.
void kontbzc2(int32_t mode, int32_t first, int32_t last, float scale, int16_t* labels,
              const float* x, const float* y, int16_t* out_labels, float* out_x, float* out_y,
              int32_t capacity, int32_t* out_last, float* const tangents[4], float* weight,
              float* dcos, float* dsin, float tolerance, int32_t* status, int32_t* index_map)
{
    rebuild(Variant::Cubic, mode, first, last, scale, labels, x, y, out_labels, out_x, out_y,
            capacity, out_last, tangents, weight, dcos, dsin, tolerance, status, index_map);
}

// Quadratic entry point: no marks are read and labels are left unchanged by the preparation. Spans
// with two control points are split, so no two control points follow each other within a section.
void kontbzq(int32_t mode, int32_t first, int32_t last, float scale, int16_t* labels,
             const float* x, const float* y, int16_t* out_labels, float* out_x, float* out_y,
             int32_t capacity, int32_t* out_last, float* const tangents[4], float* weight,
             float* dcos, float* dsin, float tolerance, int32_t* status, int32_t* index_map)
{
    rebuild(Variant::Quadratic, mode, first, last, scale, labels, x, y, out_labels, out_x, out_y,
            capacity, out_last, tangents, weight, dcos, dsin, tolerance, status, index_map);
}
