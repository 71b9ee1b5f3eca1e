// The contour header: builder and readers.
#include "outline/geometry/contour_header.h"

#include <algorithm>
#include <cmath>

#include "outline/geometry/contour_nesting.h"
#include "outline/geometry/curve_measures.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/outline_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Eight labels at a time where the vector unit allows.
int next_contour_start(const int16_t* labels, int e, int n)
{
#if defined(__SSE2__)
    const __m128i start = _mm_set1_epi16(12);
    // The bound keeps every load inside the array; the up to seven labels left over go to the
    // scalar loop below.
    for (; e + 8 <= n; e += 8) {
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + e)), start));
        // Each matching 16-bit lane sets two mask bits, so the lowest set bit is halved to get the
        // lane: a 12 in lane 3 sets bits 6 and 7, and 6 / 2 gives e + 3.
        if (found != 0)
            return e + __builtin_ctz(static_cast<unsigned>(found)) / 2;
    }
#endif
    while (e < n && labels[e] != 12)
        ++e;
    return e;
}

void khead_split(int n, int16_t* hi, int16_t* lo)
{
    // Taking 1 off before dividing keeps the low word in 1..2048 rather than 0..2047: 2048 splits
    // into {0, 2048} and 2049 into {1, 1}.
    int h = (n - 1) / 2048;
    *hi = static_cast<int16_t>(h);
    *lo = static_cast<int16_t>(n - 2048 * h);
}

int khead_length(const int16_t* khead)
{
    return 2048 * khead[0] + khead[1];
}

int khead_contour_count(const int16_t* khead)
{
    // The two length words are taken off first, so a length of 14 gives 2 contours and the empty
    // header's 2 gives 0.
    int nc = (khead_length(khead) - 2) / 6;
    return nc > 0 ? nc : 0;
}

namespace {

void write_empty(int16_t* khead)
{
    khead[0] = 0;
    khead[1] = 2;
}

int finish(int st, int* status)
{
    if (status)
        *status = st;
    return st;
}

// fkhvdx_sampled, the extremes of the points given in box (xmin, xmax,
// ymin, ymax) or, where it is null, taken here.
int build_header(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
                 int capacity, int* status, int samples, const float* given_box)
{
    // Every exit that writes a header checks its own need for words first, so nothing lands beyond
    // capacity.
    if (n <= 0) {
        if (capacity < 2)
            return finish(KHEAD_TOO_SMALL, status);
        write_empty(khead);
        return finish(KHEAD_OK, status);
    }
    int start = 0;  // element index of the first point labelled 12
    while (start < n && labels[start] != 12)
        ++start;
    if (start == n) {
        if (capacity < 2)
            return finish(KHEAD_TOO_SMALL, status);
        write_empty(khead);
        return finish(KHEAD_OK, status);
    }
    // By now the single point is known to be labelled 12, since any other label has left through
    // the branch above.
    if (n == 1) {
        if (capacity < 8)
            return finish(KHEAD_TOO_SMALL, status);
        // Length 8 is the two length words plus one record: address 3 (2 * 1 + 1), sense 0, depth
        // 0, spare 0, one point.
        const int16_t one[8] = {0, 8, 0, 3, 0, 0, 0, 1};
        std::copy(one, one + 8, khead);
        return finish(KHEAD_OK, status);
    }

    // Scale for the box values so that they stay within +-30000.
    float xmin, xmax, ymin, ymax;
    if (given_box) {
        xmin = given_box[0];
        xmax = given_box[1];
        ymin = given_box[2];
        ymax = given_box[3];
    } else {
        coord_minmax(labels, x, n, &xmin, &xmax);
        coord_minmax(labels, y, n, &ymin, &ymax);
    }
    float m = std::max(std::max(std::fabs(xmin), std::fabs(xmax)),
                       std::max(std::fabs(ymin), std::fabs(ymax)));
    // The scale only ever shrinks: with m = 60000, s is 2 and a coordinate of 45000 is boxed as
    // 22500, while outlines within 30000 keep s = 1 and are merely rounded.
    float s = std::max(1.0f, m / 30000.0f);
    auto box = [s](float v) { return static_cast<int16_t>(nint_f32(v / s)); };

    // First pass: contour ranges and boxes in the build layout.
    int max_contours = capacity >= 2 ? (capacity - 2) / 6 : 0;
    int nc = 0;
    for (int f = start; f < n;) {
        // Searching from f + 1 passes over the contour's own 12, so e is above f and a contour has
        // at least one point.
        const int e = next_contour_start(labels, f + 1, n);
        int count = e - f;  // points f .. e - 1
        // Must come before the count is narrowed to 16 bits in r[0].
        if (count > KHEAD_MAX_CONTOUR_POINTS)
            return finish(KHEAD_CONTOUR_TOO_LONG, status);
        // Tested before the record is touched. A failure here can leave earlier records in the
        // build layout with the length words not yet written, which is why such a header must not
        // be read.
        if (nc + 1 > max_contours)
            return finish(KHEAD_TOO_SMALL, status);
        // In the build layout a record holds the count, xmin, xmax, a closed flag, ymin and ymax.
        // The nesting step works on this form; the second pass turns it into the final RwsContour
        // form in the same six words.
        int16_t* r = khead + 2 + 6 * nc;
        // The box value rises with the coordinate, so the box of the extreme
        // coordinates is the extreme of the boxes while every coordinate is a
        // number within the scale's range; else each point is boxed.
        float fx0 = x[f], fx1 = fx0, fy0 = y[f], fy1 = fy0;
        bool numbers = true;  // no NaN among them
        int i = f;
#if defined(__SSE2__)
        // Four points at a time, the lanes' extremes then taken together.
        // Without a NaN among the points they are the extremes one at a time
        // finds but for the sign of a zero, which the tests and boxes below
        // do not see; with one they are not read.
        if (e - f >= 8) {
            // All lanes start from the first point, so they hold real coordinates before the first
            // load.
            __m128 lx = _mm_set1_ps(fx0), hx = lx, ly = _mm_set1_ps(fy0), hy = ly;
            __m128 ordered = _mm_castsi128_ps(_mm_set1_epi32(-1));
            for (; i + 4 <= e; i += 4) {
                const __m128 vx = _mm_loadu_ps(x + i), vy = _mm_loadu_ps(y + i);
                // A value differs from itself only when it is NaN, and the AND keeps a lane
                // cleared once one has been seen.
                ordered = _mm_and_ps(ordered, _mm_and_ps(_mm_cmpeq_ps(vx, vx), _mm_cmpeq_ps(vy, vy)));
                lx = _mm_min_ps(lx, vx);
                hx = _mm_max_ps(hx, vx);
                ly = _mm_min_ps(ly, vy);
                hy = _mm_max_ps(hy, vy);
            }
            float l4[4], h4[4], m4[4], n4[4];
            _mm_storeu_ps(l4, lx);
            _mm_storeu_ps(h4, hx);
            _mm_storeu_ps(m4, ly);
            _mm_storeu_ps(n4, hy);
            for (int k = 0; k < 4; ++k) {
                fx0 = std::min(fx0, l4[k]);
                fx1 = std::max(fx1, h4[k]);
                fy0 = std::min(fy0, m4[k]);
                fy1 = std::max(fy1, n4[k]);
            }
            numbers = _mm_movemask_ps(ordered) == 15;
        }
#endif
        // Finishes the points the vector loop left over, or takes the whole contour where that
        // loop did not run; i carries on from wherever it stopped.
        for (; i < e; ++i) {
            numbers &= x[i] == x[i] && y[i] == y[i];
            fx0 = std::min(fx0, x[i]);
            fx1 = std::max(fx1, x[i]);
            fy0 = std::min(fy0, y[i]);
            fy1 = std::max(fy1, y[i]);
        }
        int16_t bx0, bx1, by0, by1;
        // Comparisons with NaN are false, so a NaN in m also leads to the point-by-point branch.
        if (fx0 >= -m && fx1 <= m && fy0 >= -m && fy1 <= m && numbers) {
            bx0 = box(fx0);
            bx1 = box(fx1);
            by0 = box(fy0);
            by1 = box(fy1);
        } else {
            // Here the extremes are taken of the rounded 16-bit values, not of the coordinates, so
            // the result does not rest on box values rising with the coordinates.
            bx0 = box(x[f]);
            bx1 = bx0;
            by0 = box(y[f]);
            by1 = by0;
            for (int i = f + 1; i < e; ++i) {
                int16_t bx = box(x[i]), by = box(y[i]);
                bx0 = std::min(bx0, bx);
                bx1 = std::max(bx1, bx);
                by0 = std::min(by0, by);
                by1 = std::max(by1, by);
            }
        }
        r[0] = static_cast<int16_t>(count);
        r[1] = bx0;
        r[2] = bx1;
        // Closed means that first and last point are exactly equal, without tolerance; a one-point
        // contour compares with itself and counts as closed.
        r[3] = (x[f] == x[e - 1] && y[f] == y[e - 1]) ? -1 : -2;
        r[4] = by0;
        r[5] = by1;
        ++nc;
        f = e;
    }
    // For 400 contours the length is 2402, stored as {1, 354}.
    khead_split(6 * nc + 2, &khead[0], &khead[1]);

    // Has to run between the passes: it needs the counts and boxes, which the second pass
    // overwrites. Word 3 goes in as the closed flag and is read back below as the depth.
    khead_nesting_samples(x, y, start, khead, nc, samples);

    // Second pass: addresses and senses.
    int first = start + 1;  // 1-based
    // The addresses are rebuilt by adding up the counts, which works because contours follow one
    // another without gaps from start on.
    for (int c = 0; c < nc; ++c) {
        int16_t* r = khead + 2 + 6 * c;
        // Count and depth are picked up before any word is written, since the address takes the
        // place of the count.
        int count = r[0];
        int last = first + count - 1;
        int16_t depth = r[3];
        float rotation = 0;
        int st = 0;
        // Uses a local status, so a contour whose rotation cannot be found gets sense 0 and the
        // build still succeeds.
        contour_rotation(labels, x, y, first, last, &rotation, &st);
        // The first point 1 gives address 3; first point 1024 gives 2049, split into {1, 1}.
        khead_split(2 * first + 1, &r[0], &r[1]);
        r[2] = st == 0 ? static_cast<int16_t>(rotation) : 0;
        r[3] = depth;
        r[4] = 0;
        r[5] = static_cast<int16_t>(count);
        first = last + 1;
    }
    return finish(KHEAD_OK, status);
}

}  // namespace

int fkhvdx(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
           int capacity, int* status)
{
    return build_header(labels, x, y, n, khead, capacity, status, 5, nullptr);
}

int fkhvdx_sampled(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
                   int capacity, int* status, int samples)
{
    return build_header(labels, x, y, n, khead, capacity, status, samples, nullptr);
}

int fkhvdx_in_box(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
                  int capacity, int* status, const float box[4])
{
    // The box decides the scale s and the range test, so values other than those of coord_minmax
    // could change the boxes handed to the nesting step.
    return build_header(labels, x, y, n, khead, capacity, status, 5, box);
}

// The failures of build_header, in its order: no contour below 2 words, a single point below
// 8, otherwise a contour longer than KHEAD_MAX_CONTOUR_POINTS or more contours than
// (capacity - 2) / 6.
bool khead_fits(const int16_t* labels, int n, int capacity)
{
    // Any change to the exits or limits of build_header has to be repeated here, or the two will
    // disagree on what fits.
    int start = 0;
    while (start < n && labels[start] != 12)
        ++start;
    if (n <= 0 || start == n)
        return capacity >= 2;
    if (n == 1)
        return capacity >= 8;
    const int max_contours = capacity >= 2 ? (capacity - 2) / 6 : 0;
    int contours = 0;
    for (int f = start; f < n;) {
        const int e = next_contour_start(labels, f + 1, n);
        // The two failures need no telling apart here, as the caller learns only that the build
        // would not succeed.
        if (e - f > KHEAD_MAX_CONTOUR_POINTS || contours + 1 > max_contours)
            return false;
        ++contours;
        f = e;
    }
    return true;
}

int vdx4poi(const int16_t* khead, int c, int* sense, int* depth, int* first, int* last,
            int* status)
{
    int nc = khead_contour_count(khead);
    if (c < 1 || c > nc)
        return finish(1, status);
    // The address words are not used: with counts 4, 6 and 5, contour 3 has 10 points before it
    // and runs from 11 to 15. Each call adds up the earlier records again, so its cost grows with
    // c.
    int before = 0;
    for (int k = 1; k < c; ++k)
        before += khead[2 + 6 * (k - 1) + 5];
    const int16_t* r = khead + 2 + 6 * (c - 1);
    if (sense)
        *sense = r[2];
    if (depth)
        *depth = r[3];
    if (first)
        *first = before + 1;
    if (last)
        *last = before + r[5];
    return finish(0, status);
}

int get_contour_range0(const int16_t* khead, int c0, int* sense, int* depth, int* first0,
                       int* last0)
{
    int first = 0, last = 0;
    int st = vdx4poi(khead, c0 + 1, sense, depth, &first, &last, nullptr);
    // Returns before first0 and last0 are written, so a bad contour number leaves all four outputs
    // as they were.
    if (st != 0)
        return st;
    if (first0)
        *first0 = first - 1;
    if (last0)
        *last0 = last - 1;
    return 0;
}

int get_contour_span0(const int16_t* khead, int c0, int* first0, int* last0)
{
    return get_contour_range0(khead, c0, nullptr, nullptr, first0, last0);
}

void get_contour_first_last(int c, const int16_t* khead, int* first, int* last)
{
    // The address counts from the start of the point arrays, so points ahead of the first 12 are
    // included, whereas vdx4poi leaves them out. The number c is not checked.
    const int16_t* r = khead + 2 + 6 * (c - 1);
    int a = 2048 * r[0] + r[1];
    *first = (a - 1) / 2;
    *last = *first + r[5] - 1;
}

void get_contour_count(const int16_t* khead, int* ncontours, int* npoints)
{
    // The total covers points inside contours only, so it is smaller than the n of the build when
    // points precede the first 12.
    int nc = khead_contour_count(khead);
    int total = 0;
    for (int c = 0; c < nc; ++c)
        total += khead[2 + 6 * c + 5];
    if (ncontours)
        *ncontours = nc;
    if (npoints)
        *npoints = total;
}

int find_point_contour(int i0, const int16_t* khead, int* first0, int* last0, int* c0)
{
    int nc = khead_contour_count(khead);
    int first = 0;
    for (int c = 0; c < nc; ++c) {
        // With counts 4 and 6 the ranges are 0..3 and 4..9, so index 7 gives contour 1. A record
        // with no points has last below first and never matches.
        int last = first + khead[2 + 6 * c + 5] - 1;
        if (i0 >= first && i0 <= last) {
            if (first0)
                *first0 = first;
            if (last0)
                *last0 = last;
            if (c0)
                *c0 = c;
            return 0;
        }
        first = last + 1;
    }
    return 1;
}

int list_start_points(const int16_t* labels, int n, int max, int* count, int* starts,
                      int* status)
{
    // Clears all max entries, so those beyond *count read as 0, which is no valid point number.
    for (int k = 0; k < max; ++k)
        starts[k] = 0;
    return collect_start_points(labels, n, max, count, starts, status);
}

int collect_start_points(const int16_t* labels, int n, int max, int* count, int* starts,
                         int* status)
{
    *count = 0;
    if (n <= 0)
        return finish(2, status);
    int st = 0;
    int found = 0;
    // Counts every start in found but stores only while there is room, so a full array is told
    // apart from an outline without starts.
    auto take = [&](int i) {
        ++found;
        if (*count < max)
            starts[(*count)++] = i + 1;
        else
            st = 1;
    };
    int i = 0;
#if defined(__SSE2__)
    // Eight labels at a time; the starts among them in order.
    const __m128i start_label = _mm_set1_epi16(12);
    for (; i + 8 <= n; i += 8) {
        unsigned lanes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + i)), start_label)));
        // Takes the matches from the lowest lane up, clearing both bits of each: lanes 1 and 5 set
        // bits 2, 3, 10 and 11, which gives 1 and then 5.
        while (lanes != 0) {
            const int k = __builtin_ctz(lanes) / 2;
            take(i + k);
            lanes &= ~(3u << (2 * k));
        }
    }
#endif
    for (; i < n; ++i)
        if (labels[i] == 12)
            take(i);
    // Tests found, not *count: with max = 0 and a start present the status is 1, not 2.
    if (found == 0)
        return finish(2, status);
    return finish(st, status);
}
