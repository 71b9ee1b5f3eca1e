// Outline math helpers.
#include "outline/geometry/outline_messages.h"
#include "outline/geometry/outline_math.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdlib>
#include <cstring>

namespace {

// Truncation of v rounded half away from zero, in double.
double round_half_away(double v)
{
    // The half is added in double, where a widened float plus 0.5 stays exact: 0.49999997f gives
    // 0, while a float sum would round up to 1. 2.5 gives 3 and -2.5 gives -3.
    return v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

// Converts v to the integer type T without ever casting a value T cannot hold, since such a cast
// is undefined behaviour. For int16_t, 40000 gives 32767 and -40000 gives -32768.
template <class T>
T saturate(double v)
{
    // NaN fails both range comparisons below and would reach the cast, so it is turned into 0
    // first.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (v <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}

}  // namespace

int16_t round_to_short(float v) { return saturate<int16_t>(round_half_away(v)); }

int round_to_int(float v) { return saturate<int>(round_half_away(v)); }

float round_to_decimals(float v, int n)
{
    float s = 1.0f;
    for (int i = 0; i < n; ++i)
        s *= 10.0f;
    // With v = 1.26 and n = 1, s is 10, the scaled value 12.6 rounds to 13 and the result is 1.3.
    float scaled = v * s;
    return static_cast<float>(round_half_away(scaled)) / s;
}

char* long_to_text(int32_t value, char* buffer, int radix)
{
    if (radix != 10) {
        outline_message(" not supported radix !");
        return buffer;
    }
    // The longest text, "-2147483648", has 11 characters, so with the terminator it just fills the
    // 12 bytes.
    std::snprintf(buffer, 12, "%ld", static_cast<long>(value));
    return buffer;
}

char* short_to_text(int value, char* buffer, int radix)
{
    if (radix != 10) {
        outline_message(" not supported radix !");
        return buffer;
    }
    // The cast keeps only the low 16 bits as a signed number, so 40000 is written as -25536.
    std::snprintf(buffer, 12, "%d", static_cast<int>(static_cast<int16_t>(value)));
    return buffer;
}

int cp1252_to_unicode(int byte)
{
    static const int upper[32] = {
        128, 129, 8218, 402, 8222, 8230, 8224, 8225, 710, 8240, 352, 8249, 338, 141, 142, 143,
        144, 8216, 8217, 8220, 8221, 8226, 8211, 8212, 732, 8482, 353, 8250, 339, 157, 158, 376,
    };
    // The mask also takes bytes that arrive sign-extended from a signed char: -124 becomes 132,
    // which reads upper[4] = 8222. Values outside 128..159 map to themselves.
    int b = byte & 0xFF;
    return (b >= 128 && b < 160) ? upper[b - 128] : b;
}

void array_minmax(const float* a, int n, float* min, float* max)
{
    float_minmax(a, n, min, max);
}

namespace {

// The scalar walks of float_minmax and coord_minmax: a value replaces the
// lowest (highest) so far only where it is strictly below (above) it, so
// that of equal values the first stays and a NaN never enters unless it is
// the value the walk starts from.
void minmax_walk(const int16_t* labels, const float* c, int from, int n, float* lo, float* hi)
{
    for (int i = from; i < n; ++i) {
        if (labels && labels[i] < 0)
            continue;
        if (c[i] < *lo)
            *lo = c[i];
        if (c[i] > *hi)
            *hi = c[i];
    }
}

// The same walk four lanes at a time from the start values lo, hi: each
// lane keeps the values its walk would keep (MINPS and MAXPS choose their
// first operand only where it compares strictly below or above), and the
// lanes are then walked in order. Equal values other than zeros have the
// same bits, so the result differs from the plain walk's only in the sign
// of a zero (+0 and -0 compare equal and the first one met stays).
void minmax_lanes(const int16_t* labels, const float* c, int n, float* lo, float* hi)
{
    const float lo0 = *lo, hi0 = *hi;
    // Element 0 is never visited here, because the caller has already settled what it contributes
    // through the start values.
    int i = 1;
#if defined(__SSE2__)
    // From nine values on, at least two groups of four follow element 0; shorter inputs go to the
    // plain walk as a whole.
    if (n >= 9) {
        __m128 l4 = _mm_set1_ps(lo0), h4 = _mm_set1_ps(hi0);
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4) {
            const __m128 v = _mm_loadu_ps(c + i);
            // The operand order matters: with v first, a NaN in v yields the second operand, so
            // the lane keeps its earlier value.
            const __m128 nl = _mm_min_ps(v, l4), nh = _mm_max_ps(v, h4);
            if (labels) {
                // Lanes whose label is negative keep what they had.
                const __m128i l16 =
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(labels + i));
                // Unpacking a label with itself puts it in the upper half of a 32-bit lane, and
                // the arithmetic shift brings it down with its sign, so -1 stays -1 and the
                // comparison with zero works.
                const __m128i l32 = _mm_srai_epi32(_mm_unpacklo_epi16(l16, l16), 16);
                const __m128 skip = _mm_castsi128_ps(_mm_cmplt_epi32(l32, zero));
                l4 = _mm_or_ps(_mm_and_ps(skip, l4), _mm_andnot_ps(skip, nl));
                h4 = _mm_or_ps(_mm_and_ps(skip, h4), _mm_andnot_ps(skip, nh));
            } else {
                l4 = nl;
                h4 = nh;
            }
        }
        float ls[4], hs[4];
        _mm_storeu_ps(ls, l4);
        _mm_storeu_ps(hs, h4);
        for (int k = 0; k < 4; ++k) {
            if (ls[k] < *lo)
                *lo = ls[k];
            if (hs[k] > *hi)
                *hi = hs[k];
        }
    }
#endif
    // Takes the one to three values left after the last full group, or everything from element 1
    // when no group was processed.
    minmax_walk(labels, c, i, n, lo, hi);
    // A zero result is the first zero of the walk (its start value first):
    // the walk keeps the first of the values that equal its lowest.
    auto first_zero = [&](float start) {
        if (start == 0.0f)
            return start;
        for (int k = 1; k < n; ++k)
            if ((!labels || labels[k] >= 0) && c[k] == 0.0f)
                return c[k];
        return 0.0f; // not reached: a zero result is a value of the walk
    };
    // The comparison holds for both +0 and -0, so either one is replaced by the zero the plain
    // walk would have kept.
    if (*lo == 0.0f)
        *lo = first_zero(lo0);
    if (*hi == 0.0f)
        *hi = first_zero(hi0);
}

} // namespace

void float_minmax(const float* a, int n, float* min, float* max)
{
    float lo = 0, hi = 0;
    if (n > 0) {
        lo = hi = a[0];
        minmax_lanes(nullptr, a, n, &lo, &hi);
    }
    *min = lo;
    *max = hi;
}

void coord_minmax(const int16_t* labels, const float* c, int n, float* min, float* max)
{
    float lo = 0, hi = 0;
    // With a negative first label the start values stay 0 and take part in the result: labels -1,
    // 14 and coordinates 5, 7 give 0 and 7.
    if (n > 0 && labels[0] >= 0)
        lo = hi = c[0];
    if (n > 1)
        minmax_lanes(labels, c, n, &lo, &hi);
    *min = lo;
    *max = hi;
}

void unit_vector(float x1, float y1, float x2, float y2, float* length, float* ux, float* uy)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    float len = std::sqrt(dx * dx + dy * dy);
    // The cutoff also keeps the divisions below away from zero. Callers recognise a degenerate
    // segment by the exact length 0 set here. For (0,0)->(3,4) the length is 5 and the direction
    // (0.6, 0.8).
    if (len < 0.1f) {
        *length = 0;
        *ux = 1;
        *uy = 0;
        return;
    }
    *length = len;
    *ux = dx / len;
    *uy = dy / len;
}

void unit_vector_2(float x1, float y1, float x2, float y2, float* length, float* ux, float* uy)
{
    unit_vector(x1, y1, x2, y2, length, ux, uy);
}

void point_line_distance(float px, float py, float x1, float y1, float x2, float y2,
                         float* d, float* ux, float* uy)
{
    float len;
    // For a degenerate line the direction is (1, 0), so the distance becomes py - y1. For the line
    // (0,0)->(10,0) and the point (3,2) it is 2.
    unit_vector(x1, y1, x2, y2, &len, ux, uy);
    *d = (py - y1) * *ux - (px - x1) * *uy;
}

void segment_distance(float px, float py, float x1, float y1, float x2, float y2,
                      float* d, float* ux, float* uy, int* position)
{
    float len;
    unit_vector(x1, y1, x2, y2, &len, ux, uy);
    *d = (py - y1) * *ux - (px - x1) * *uy;
    // Position of the foot measured from the first point along the direction. For a degenerate
    // segment len is 0, so only t == 0 counts as on the segment.
    float t = (px - x1) * *ux + (py - y1) * *uy;
    *position = (t >= 0 && t <= len) ? 0 : 1;
}

void project_point_on_segment(float px, float py, float x1, float y1, float x2, float y2,
                              float* d, float* ux, float* uy, float* fx, float* fy, int* position)
{
    float dx = px - x1;
    float dy = py - y1;
    float len, q, qx, qy;
    unit_vector(x1, y1, x2, y2, &len, ux, uy);
    // A point P closer than 0.1 to A gets q = 0 here, which puts the foot exactly on A, while d
    // and position still use the raw differences dx and dy.
    unit_vector(x1, y1, px, py, &q, &qx, &qy);
    float t = dx * *ux + dy * *uy;
    *d = dy * *ux - dx * *uy;
    if (t < 0)
        *position = 1;
    else if (t > len)
        *position = 2;
    else
        *position = 0;
    // Apart from that near case this equals t up to rounding. It is not limited to 0..len, so the
    // foot may lie outside the segment when position is 1 or 2.
    float along = q * (qx * *ux + qy * *uy);
    *fx = x1 + along * *ux;
    *fy = y1 + along * *uy;
}

float vertex_angle(float x1, float y1, float x2, float y2, float x3, float y3)
{
    float l1, u1x, u1y, l2, u2x, u2y;
    // Both legs are taken outward from the vertex, so a straight run gives pi and a full reversal
    // gives 0.
    unit_vector(x2, y2, x1, y1, &l1, &u1x, &u1y);
    unit_vector(x2, y2, x3, y3, &l2, &u2x, &u2y);
    if (l1 == 0 || l2 == 0)
        return 3.14159265f;
    float dot = (x1 - x2) * (x3 - x2) + (y1 - y2) * (y3 - y2);
    float c = dot / l1 / l2;
    // Rounding can push the quotient slightly past 1 in magnitude, where acos would return NaN.
    c = std::min(1.0f, std::max(-1.0f, c));
    return std::acos(c);
}

int append_scaled_point(int capacity, float scale, int16_t label, float x, float y,
                        int* count, int16_t* labels, float* xs, float* ys)
{
    // The count stays raised on failure: with capacity 5 and *count 5 it becomes 6 and 17 is
    // returned. append_point instead leaves its count alone when full.
    ++*count;
    if (*count > capacity)
        return 17;
    int i = *count - 1;
    labels[i] = label;
    xs[i] = x * scale;
    ys[i] = y * scale;
    return 0;
}

int append_point(int16_t label, float x, float y, int* count, int16_t* labels,
                 float* xs, float* ys, int capacity)
{
    if (*count >= capacity)
        return 1;
    labels[*count] = label;
    xs[*count] = x;
    ys[*count] = y;
    ++*count;
    return 0;
}

void compact_points(int* n, int16_t* labels, float* x, float* y)
{
    // The write index never passes the read index, so compacting in place overwrites no point
    // still to be read. Labels 12, 0, 14 become 12, 14 with *n = 2; negative labels are kept.
    int w = 0;
    for (int r = 0; r < *n; ++r) {
        if (labels[r] == 0)
            continue;
        labels[w] = labels[r];
        x[w] = x[r];
        y[w] = y[r];
        ++w;
    }
    *n = w;
}

void rotate_points(int n, float* x, float* y, float cx, float cy, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    // At a quarter or half turn the other function value is usually a tiny non-zero float, which
    // the general formula would mix into the coordinates. These branches leave it out and only add
    // and subtract.
    if (s == -1.0f) {
        for (int i = 0; i < n; ++i) {
            // The old x has to be saved, because x[i] is overwritten before y[i] is computed from
            // it.
            float xi = x[i];
            x[i] = (cx - cy) + y[i];
            y[i] = (cx + cy) - xi;
        }
    } else if (s == 1.0f) {
        for (int i = 0; i < n; ++i) {
            float xi = x[i];
            x[i] = (cx + cy) - y[i];
            y[i] = (cy - cx) + xi;
        }
    } else if (c == -1.0f) {
        for (int i = 0; i < n; ++i) {
            x[i] = 2 * cx - x[i];
            y[i] = 2 * cy - y[i];
        }
    } else if (c == 1.0f) {
        return;
    } else {
        // The shift that keeps (cx, cy) in place is worked out once, so each point needs only the
        // rotation about the origin plus tx and ty.
        float tx = s * cy + (1 - c) * cx;
        float ty = (1 - c) * cy - s * cx;
        for (int i = 0; i < n; ++i) {
            float xi = x[i], yi = y[i];
            x[i] = tx + xi * c - yi * s;
            y[i] = ty + xi * s + yi * c;
        }
    }
}

namespace {

void sort_by_angle(int idx[4], const float px[4], const float py[4])
{
    float mx = (px[0] + px[1] + px[2] + px[3]) / 4;
    float my = (py[0] + py[1] + py[2] + py[3]) / 4;
    struct Entry {
        int index;
        float angle;
    } e[4];
    for (int k = 0; k < 4; ++k) {
        float len, ux, uy;
        // A point within 0.1 of the centroid gets the direction (1, 0) and so sorts with angle 0.
        unit_vector(mx, my, px[k], py[k], &len, &ux, &uy);
        float a = std::atan2(uy, ux);
        // atan2 returns -pi..pi; negative angles are moved up a full turn so that the order starts
        // at the positive x direction. The direction (0, -1) changes from about -1.571 to 4.712.
        if (a < 0)
            a += 6.28318f;
        e[k] = {idx[k], a};
    }
    // Points with equal angles come out in no guaranteed order.
    std::sort(e, e + 4, [](const Entry& a, const Entry& b) { return a.angle < b.angle; });
    for (int k = 0; k < 4; ++k)
        idx[k] = e[k].index;
}

}  // namespace

void sort_four_points(int idx[4], const float* x, const float* y)
{
    float px[4], py[4];
    for (int k = 0; k < 4; ++k) {
        px[k] = x[idx[k]];
        py[k] = y[idx[k]];
    }
    sort_by_angle(idx, px, py);
}

void sort_quad_corners(int idx[4], const float x[4], const float y[4])
{
    float px[4], py[4];
    for (int k = 0; k < 4; ++k) {
        // The mask limits only the coordinate lookup to the four elements; the values reordered
        // are those in idx as given.
        int i = idx[k] & 3;  // a permutation of 0..3
        px[k] = x[i];
        py[k] = y[i];
    }
    sort_by_angle(idx, px, py);
}

// A request for zero bytes asks for one, because malloc(0) may return null and would then look
// like a failed allocation.
void* plain_malloc(size_t size) { return std::malloc(size ? size : 1); }

void* plain_calloc(size_t count, size_t size) { return std::calloc(count ? count : 1, size ? size : 1); }

void** free_and_null_ret(void** p)
{
    if (!p || !*p)
        return nullptr;
    std::free(*p);
    *p = nullptr;
    return p;
}

void* alloc_bytes(int size)
{
    // A negative size would turn into a huge size_t in the cast below.
    if (size < 0)
        return nullptr;
    return std::malloc(size ? static_cast<size_t>(size) : 1);
}

void* realloc_bytes(void* p, int size)
{
    // Unlike std::realloc, a null block is not treated as a new allocation.
    if (!p)
        return nullptr;
    // A negative size releases the block, so the caller's pointer is no longer valid. When
    // std::realloc itself fails, the old block stays allocated and still belongs to the caller.
    if (size < 0) {
        std::free(p);
        return nullptr;
    }
    return std::realloc(p, size ? static_cast<size_t>(size) : 1);
}

void* alloc_array(int count, int16_t elem_size)
{
    if (count < 0 || elem_size <= 0)
        return nullptr;
    // Both factors are widened before multiplying, so the product is not formed in int: 100000
    // elements of 30000 bytes give 3000000000, beyond the int range.
    size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(elem_size);
    return std::malloc(bytes ? bytes : 1);
}

void* realloc_array(void* p, int old_count, int new_count, int16_t elem_size)
{
    (void)old_count;
    if (!p)
        return nullptr;
    if (new_count < 0 || elem_size <= 0) {
        std::free(p);
        return nullptr;
    }
    size_t bytes = static_cast<size_t>(new_count) * static_cast<size_t>(elem_size);
    return std::realloc(p, bytes ? bytes : 1);
}

void free_if_set(void* p)
{
    if (p)
        std::free(p);
}

void free_block(void* p)
{
    if (p)
        std::free(p);
}

int block_write_checked(FILE* f, const void* bytes, int n)
{
    // Tested before the pointers, so an empty write succeeds even with a null file or buffer.
    if (n <= 0)
        return 0;
    if (!f || !bytes)
        return 1;
    return std::fwrite(bytes, 1, static_cast<size_t>(n), f) < static_cast<size_t>(n) ? 1 : 0;
}
