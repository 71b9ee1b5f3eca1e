// The curve-run fitter: converts one digitised contour into cubic sections. Non-curve points
// are copied as on-curve points; every run of curve points is cut into sections at inflections
// and at x and y extremes, sampled on biarcs and fitted with cubic spans.
#include "outline/fitting/curve_fitting.h"
#include "outline/fitting/fitting_internal.h"
#include "outline/geometry/geometry.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

using fitting_detail::snap_to_axis;

namespace {

// One sink for the whole program, not one per fit: setting it affects every later kontbzc call. A
// null sink means tracing is off.
struct TraceTarget {
    CurveFitTraceSink sink = nullptr;
    void* user = nullptr;
};
TraceTarget trace_target;

// Formats one trace line and hands it to the sink.
void trace_line(const char* format, ...)
{
    // Longer text is cut to 255 characters. The buffer lives only during the call, so a sink that
    // keeps the line must copy it.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    trace_target.sink(line, trace_target.user);
}

// A trace line, when a sink is set; the test comes first, so that an untraced fit does not
// pay for the variable arguments.
template <class... Args>
inline void trace(const char* format, Args... args)
{
    if (trace_target.sink != nullptr)
        trace_line(format, args...);
}

// A view of the caller's output arrays. last points to the caller's index of the last stored
// point, -1 when empty, so each append is visible to the caller even if the fit stops early.
struct FitOutput {
    int16_t* labels;
    float* x;
    float* y;
    int32_t* source;
    int32_t capacity;
    int32_t* last;

    // Appends one point; false (nothing stored) when the capacity is reached.
    bool append(int16_t label, float px, float py, int32_t src)
    {
        // With capacity 3 the last usable index is 2, so *last = 2 already means full.
        if (*last + 1 >= capacity)
            return false;
        ++*last;
        labels[*last] = label;
        x[*last] = px;
        y[*last] = py;
        if (source)
            source[*last] = src;
        return true;
    }
};

} // namespace

void set_curve_fit_trace(CurveFitTraceSink sink, void* user)
{
    trace_target.sink = sink;
    trace_target.user = user;
}

int kontbzc(int32_t* mode, int32_t first, int32_t last, float scale, int16_t* labels,
            const float* x, const float* y, int16_t* out_labels, float* out_x, float* out_y,
            int32_t capacity, int32_t* out_last, float* const work[6], float tolerance,
            int32_t* source, const CurveFitOptions* options)
{
    const bool relabel = options && options->relabel_closing_curve_point;
    float* tc = work[0];
    float* ts = work[1];
    float* dx = work[2];
    float* dy = work[3];
    float* len = work[4];
    float* solve = work[5];
    FitOutput out{out_labels, out_x, out_y, source, capacity, out_last};

    // Samples of one section and the spans fitted to them.
    float sx[kFitSampleCapacity], sy[kFitSampleCapacity];
    float stx[kFitSampleCapacity], sty[kFitSampleCapacity], sstep[kFitSampleCapacity];
    int32_t smap[kFitSampleCapacity];
    // fit_cubic_run may need 3 n + 1 entries; n is at most 511 here, so 1537 are enough.
    constexpr int kSpanCapacity = 3 * kFitSampleCapacity + 1;
    int16_t fkind[kSpanCapacity];
    float fx[kSpanCapacity], fy[kSpanCapacity];
    int32_t flabel[kSpanCapacity];

    if (first < 0 || last < first)
        return 0;
    int i = first;
    while (i <= last) {
        // A curve point at the contour start has no point before it to start a run from.
        bool curve = labels[i] == 14 && i > first;
        // Changes the caller's label array, not just the output; the point then goes out as a
        // plain 15.
        if (curve && relabel && i == last && labels[i - 1] != 14) {
            labels[i] = 13;
            curve = false;
        }
        if (!curve) {
            if (!out.append(labels[i] == 12 ? 12 : 15, x[i] * scale, y[i] * scale, i))
                return 17;
            ++i;
            continue;
        }

        const int k0 = i - 1;
        int kend = i;
        while (kend < last && labels[kend] == 14)
            ++kend;
        // Must come before the cutting below, which reads the tangents, chords and lengths from
        // these work arrays.
        curve_section_tangents(k0, kend, first, last, labels, x, y, tc, ts, solve, dx, dy, len);
        if (trace_target.sink != nullptr) {
            trace("Kontbzc Kurve von %d bis %d  in Kontur von %d bis %d \n", k0, kend, first,
                  last);
            for (int j = k0; j <= kend; ++j)
                trace("Org pkt. %d ke  %d x %f y %f c %f s %f\n", j, labels[j],
                      static_cast<double>(x[j]), static_cast<double>(y[j]),
                      static_cast<double>(tc[j]), static_cast<double>(ts[j]));
            const float start = norm_angle(static_cast<float>(std::atan2(ts[k0], tc[k0])));
            const float end = norm_angle(static_cast<float>(std::atan2(ts[kend], tc[kend])));
            trace("Kontbzc Anfangsrichtung %f Endrichtung %f Kurven\u00e4nderung %f \n",
                  static_cast<double>(start), static_cast<double>(end),
                  static_cast<double>(angle_diff_f(end, start)));
        }

        // A run that covers the whole contour starts and ends at the closing point, so both ends
        // are treated as extremes; the end is marked below once b reaches kend.
        int lanfex = (k0 == first && kend == last) ? 1 : 0;
        int lendex = 0, inflex = 0;
        int a = k0;
        int32_t krc0 = 0;
        getkrc(a, labels, x, y, tc, ts, solve, dx, dy, len, &krc0);
        trace("getkrc liefert bei index %d kruemmung %d \n", a, krc0);
        // Without curvature at the point, the direction of the chord leaving it replaces the
        // computed tangent.
        if (krc0 == 0) {
            tc[a] = dx[a];
            ts[a] = dy[a];
        }
        int32_t krc_last = krc0;
        int b = a + 1;
        while (true) {
            while (b != kend && !lendex && !inflex) {
                int32_t krc = 0;
                getkrc(b, labels, x, y, tc, ts, solve, dx, dy, len, &krc);
                trace("getkrc liefert bei index %d kruemmung %d \n", b, krc);
                krc_last = krc;
                // A straight beginning has no sign yet, so the first non-zero one is adopted and
                // is not mistaken for an inflection.
                if (krc0 == 0)
                    krc0 = krc;
                if (krc == 0) {
                    tc[b] = dx[b];
                    ts[b] = dy[b];
                }
                // Tested before the extremes: a cut at an inflection leaves lendex 0, so its
                // tangent is not snapped to an axis.
                if (krc * krc0 < 0)
                    inflex = 1;
                else if (dy[b - 1] * dy[b] < 0.0f || dx[b - 1] * dx[b] < 0.0f)
                    lendex = 1;
                else if ((dy[b - 1] == 0.0f || dx[b - 1] == 0.0f) && a < b - 1 &&
                         (dy[b - 2] * dy[b] < 0.0f || dx[b - 2] * dx[b] < 0.0f))
                    lendex = 1;  // an extreme on a flat step
                else
                    ++b;
            }
            if (b == kend && k0 == first && kend == last)
                lendex = 1;
            trace("teilkurve von %d bis %d  lanfex %d lendex %d inflex %d \n", a, b, lanfex,
                  lendex, inflex);
            trace("Anfangspunkt und Endpunkt, %d , %d \n", labels[a], labels[b]);

            *mode = 2;
            // Mode 2 lets fit_cubic_run use least squares first for sections without an extreme at
            // either end and the tangent apex for the others. A 15 at an end, or closing the
            // contour in which this section comes first, forces the tangent apex.
            if (labels[a] == 15 || labels[b] == 15 || (a == first && labels[last] == 15))
                *mode = 0;

            // krc0 may have been taken from b by now, so this holds only if no curvature was found
            // at either examined point.
            bool straight = (b == a + 1 && krc0 == 0);
            if (!straight) {
                const int ns = (b - a) * 5;
                // Five steps per segment: 102 segments give 510 and fit, 103 give 515 and are
                // refused before the sample arrays are touched.
                if (ns > kFitSampleCapacity - 1)
                    return 17;
                // The end tangent comes from two entries of solve, so nothing may overwrite them
                // between the tangent computation and here. b >= 2 keeps the index from going
                // negative.
                if (b == last && labels[b] == 13 && b >= 2) {
                    tc[b] = solve[b - 2];
                    ts[b] = solve[b - 1];
                }
                biarc_refine(x, y, tc, ts, dx, dy, len, a, b, sx, sy, stx, sty, sstep, 4, 0.003);
                // Every fifth sample is a digitised point; the four between are none.
                for (int j = a; j < b; ++j) {
                    int32_t* m = smap + (j - a) * 5;
                    m[0] = j;
                    m[1] = m[2] = m[3] = m[4] = -1;
                }
                smap[ns] = b;
                // Changes only the sampled tangents, not tc and ts. The next section inherits
                // lendex as its lanfex, so the shared point is snapped on both sides and the join
                // stays smooth.
                if (lanfex)
                    snap_to_axis(&stx[0], &sty[0]);
                if (lendex)
                    snap_to_axis(&stx[ns], &sty[ns]);
                // Tested after snapping, which can make the two directions equal. As sections are
                // cut where the curvature changes sign, equal end tangents are taken to mean a
                // straight line.
                straight = stx[0] == stx[ns] && sty[0] == sty[ns];
                if (!straight) {
                    int32_t count = 0;
                    fit_cubic_run(ns, scale, tolerance, sx, sy, stx, sty, smap, &count, fkind, fx,
                                  fy, flabel, *mode, static_cast<int16_t>(lanfex || lendex));
                    // Checks the whole section at once, so the appends below cannot fail halfway.
                    // With capacity 10, *out_last 6 and count 3 the indices 7..9 just fit.
                    if (*out_last + count >= capacity)
                        return 17;
                    // Starts at 1 because entry 0 is left unset by the fit. These coordinates are
                    // already scaled, unlike those of the straight case below.
                    for (int k = 1; k <= count; ++k)
                        out.append(fkind[k] == 14 ? 14 : 15, fx[k], fy[k], flabel[k]);
                }
            }
            if (straight && !out.append(15, x[b] * scale, y[b] * scale, b))
                return 17;

            if (b >= kend)
                break;
            // The next section begins at b with the sign last found there. After signs 1, 1, -1 it
            // starts with -1, so the same inflection does not cut again.
            a = b;
            lanfex = lendex;
            lendex = 0;
            inflex = 0;
            krc0 = krc_last;
            b = a + 1;
        }
        // kend was stored as the end of the last section and must not be copied a second time.
        i = kend + 1;
    }
    return 0;
}

int curve_runs_to_sections(int32_t first, int32_t last, float scale, int16_t* labels,
                           const float* x, const float* y, int16_t* out_labels, float* out_x,
                           float* out_y, int32_t capacity, int32_t* out_count,
                           float* const work[6])
{
    CurveFitOptions options;
    options.relabel_closing_curve_point = true;
    int32_t mode = 0;
    // Turns a count into the index of the last point: 0 becomes -1, the empty state kontbzc
    // expects. The reverse step below also runs after status 17, so the count covers the points
    // stored until then.
    int32_t out_last = *out_count - 1;
    int status = kontbzc(&mode, first - 1, last - 1, scale, labels, x, y, out_labels, out_x,
                         out_y, capacity, &out_last, work, 25.0f, nullptr, &options);
    *out_count = out_last + 1;
    return status;
}
