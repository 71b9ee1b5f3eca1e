// Cubic to quadratic sections.
#include "outline/fitting/cubic_to_quadratic.h"

#include "outline/fitting/curve_fitting.h"
#include "outline/geometry/geometry.h"

#include <cmath>
#include <cstdio>

namespace {

// The sample table has kSamples + 1 = 16 entries at t = k / 15. The literals 4, 8, 12 and 17 - j
// further down are indices and counts for this size, so they must change together with it.
constexpr int kSamples = 15;  // intervals of the sample table of one cubic section

} // namespace

// Drops the sharpness and turns the result into 0 or 1. With found 0 the caller must not use cx,
// cy: they may still hold the apex of the half computed before.
void quadratic_half_control(int n, const float* sx, const float* sy, float c0, float s0,
                            float c1, float s1, float* cx, float* cy, int* found)
{
    float sharpness = 0.0f;
    *found = chord_tangent_apex(n, sx, sy, c0, s0, c1, s1, cx, cy, &sharpness) != 0 ? 1 : 0;
}

void cubic_to_two_quadratics(int n, float scale, float tol, const float* sx, const float* sy,
                             const float* cosines, const float* sines, const int32_t* sources,
                             int* written, int16_t* out_kinds, float* out_x, float* out_y,
                             int32_t* out_source)
{
    (void)tol;
    // Sample 8 ends the first half and starts the second, so both halves use the same tangent
    // there and join without a corner. With n = 15 they span 8 and 7 intervals.
    const int h = 8;
    // Appends without a capacity test, so the caller must have room for four entries. The samples
    // stay in input units; scale is applied only here.
    auto put = [&](int16_t kind, float px, float py, int32_t source) {
        out_kinds[*written] = kind;
        out_x[*written] = px * scale;
        out_y[*written] = py * scale;
        out_source[*written] = source;
        ++*written;
    };
    float cx = 0.0f, cy = 0.0f;
    int found = 0;
    quadratic_half_control(h, sx, sy, cosines[0], sines[0], cosines[h], sines[h], &cx, &cy,
                           &found);
    // Without an apex, sample 4, the middle of 0..8, serves as the control point. It lies on the
    // cubic itself, so the half still follows the curve roughly.
    if (found)
        put(14, cx, cy, -1);
    else
        put(14, sx[4], sy[4], -1);
    put(15, sx[h], sy[h], sources[h]);
    quadratic_half_control(n - h, sx + h, sy + h, cosines[h], sines[h], cosines[n], sines[n],
                           &cx, &cy, &found);
    // The same fallback for samples 8..15, with sample 12 near their middle.
    if (found)
        put(14, cx, cy, -1);
    else
        put(14, sx[12], sy[12], -1);
    put(15, sx[n], sy[n], sources[n]);
}

// Walks the contour once. On-curve points are copied, and each cubic section is sampled and
// replaced by four points. The section's start is not written with it, because the step before has
// already stored it.
void kontbeqq2(int* qq_type, int first, int last, float scale, const int16_t* kinds,
               const float* x, const float* y, int16_t* out_kinds, float* out_x, float* out_y,
               int capacity, int* out_index, float tol, int* status, int32_t* source_index)
{
    *status = 0;
    // Tested for a whole section before its first point is stored, so a full output never ends in
    // half a section. With capacity 10 and *out_index 7, three more points fit but four do not.
    auto room = [&](int n) {
        if (*out_index + n > capacity) {
            *status = 17;
            return false;
        }
        return true;
    };
    int i = first;
    while (i <= last) {
        const int16_t kind = kinds[i];
        // A section needs a point before it in this contour, a second control point and an end no
        // later than last. A 14 that fails this test is copied as a single point of kind 15.
        const bool section = kind == 14 && i > first && i + 2 <= last && kinds[i + 1] == 14;
        if (!section) {
            if (!room(1))
                return;
            out_kinds[*out_index] = kind == 12 ? 12 : 15;
            out_x[*out_index] = x[i] * scale;
            out_y[*out_index] = y[i] * scale;
            source_index[*out_index] = i;
            ++*out_index;
            ++i;
            continue;
        }
        // The section c - 1 .. c + 2 (point numbers c .. c + 3 of the 1-based routines).
        const int s = i - 1, e = i + 2;
        int flag = 0;
        float t_infl = 0.0f;
        bezier_inflections(x, y, s + 1, &flag, &t_infl);
        if (flag)
            outline_message("inflection ? , %d, at t= %f , kanf, kend %d %d\n", flag,
                        static_cast<double>(t_infl), s, e);
        float sx[kSamples + 1], sy[kSamples + 1], sc[kSamples + 1], ss[kSamples + 1];
        int32_t src[kSamples + 1];
        int j = 0;
        for (int k = 0; k <= kSamples; ++k) {
            const float t = static_cast<float>(k) / kSamples;
            bezier_point(x, y, s + 1, t, &sx[k], &sy[k]);
            float a = 0.0f;
            bezier_tangent_angle(x, y, s + 1, t, &a);
            sc[k] = std::cos(a);
            ss[k] = std::sin(a);
            src[k] = -1;
            // j serves the messages only; an inflection does not move the split at sample 8. With
            // t_infl = 0.5 samples 0..7 count, j becomes 9 and 17 - j is 8: the parts share one
            // sample, hence 17 for 16 samples.
            if (flag && t < t_infl)
                ++j;
        }
        // Only the last sample stands on an input point that is still to be written.
        src[kSamples] = e;
        if (flag) {
            ++j;
            outline_message(" foundinflection np,np1,np2 %d %d  %d %d \n", flag, kSamples, j, 17 - j);
        }
        // An exact comparison of both cosine and sine: opposite directions do not count as equal,
        // and a nearly straight section takes the other branch.
        const bool equal = sc[0] == sc[kSamples] && ss[0] == ss[kSamples];
        if (equal && !flag) {
            outline_message("equal tangents but found & no inflection = straight line.\n");
            if (!room(4))
                return;
            // Control point, meeting point and control point are taken straight from the samples,
            // since parallel end tangents have no apex. *qq_type stays as it is here.
            const int picks[3] = {4, 8, 12};
            const int16_t pick_kinds[3] = {14, 15, 14};
            for (int m = 0; m < 3; ++m) {
                out_kinds[*out_index] = pick_kinds[m];
                out_x[*out_index] = sx[picks[m]] * scale;
                out_y[*out_index] = sy[picks[m]] * scale;
                source_index[*out_index] = -1;
                ++*out_index;
            }
            // The end is copied from the input rather than from sample 15, which keeps it free of
            // rounding from the evaluation.
            out_kinds[*out_index] = 15;
            out_x[*out_index] = x[e] * scale;
            out_y[*out_index] = y[e] * scale;
            source_index[*out_index] = e;
            ++*out_index;
        } else {
            if (equal) {
                outline_message("equal tangents but found inflection at dig %d. no straight line.\n",
                            s);
                outline_message("Found inflection but first part consists of %d and second of %d, "
                            "no devision!\n",
                            j, 17 - j);
            }
            if (!room(4))
                return;
            *qq_type = 2;
            cubic_to_two_quadratics(kSamples, scale, tol, sx, sy, sc, ss, src, out_index,
                                    out_kinds, out_x, out_y, source_index);
        }
        // The section's end has been written with it, so the walk goes on behind it.
        i = e + 1;
    }
}

int beqq2(const int16_t* kinds, const float* x, const float* y, int npoints, int ncontours,
          const int32_t* ends, float scale, float tol, int16_t* out_kinds, float* out_x,
          float* out_y, int32_t* source_index, int* out_last, int capacity, int* qq_type)
{
    *out_last = 0;
    // One free entry is enough for the two short cases below, which write without a further test.
    if (capacity < 1)
        return 17;
    if (npoints <= 0) {
        out_kinds[0] = 12;
        out_x[0] = 0.0f;
        out_y[0] = 0.0f;
        source_index[0] = 0;
        *out_last = 1;
        return 0;
    }
    if (npoints == 1) {
        out_kinds[0] = kinds[0];
        out_x[0] = x[0] * scale;
        out_y[0] = y[0] * scale;
        source_index[0] = 0;
        *out_last = 1;
        return 0;
    }
    int written = 0, status = 0, start = 0;
    for (int c = 0; c < ncontours && status == 0; ++c) {
        // Clamped so that an end index beyond the points cannot lead the walk past the input.
        const int end = ends[c] < npoints - 1 ? ends[c] : npoints - 1;
        // A skipped contour still moves start on. With ends 3, 5, 11 the ranges are 0..3, 4..5 and
        // 6..11, and only the middle one is left out.
        if (end - start + 1 >= 4)
            kontbeqq2(qq_type, start, end, scale, kinds, x, y, out_kinds, out_x, out_y, capacity,
                      &written, tol, &status, source_index);
        start = end + 1;
    }
    *out_last = written;
    return status;
}

int beqq2_entry(const int16_t* kinds, const float* x, const float* y, int npoints, int ncontours,
                const int32_t* ends, float scale, float tol, int16_t* out_kinds, float* out_x,
                float* out_y, int32_t* source_index, int* out_last, int capacity, int* qq_type)
{
    return beqq2(kinds, x, y, npoints, ncontours, ends, scale, tol, out_kinds, out_x, out_y,
                 source_index, out_last, capacity, qq_type);
}
