// Line and point primitives.
#include "outline/geometry/line_primitives.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "outline/geometry/outline_math.h"

int intersect_lines_pd(float x1, float y1, float dx1, float dy1, float x2, float y2, float dx2,
                       float dy2, float* xs, float* ys)
{
    float det = dx1 * dy2 - dx2 * dy1;
    // Only an exactly zero det counts as parallel; nearly parallel lines still give a point, which
    // may lie far away.
    if (det == 0)
        return 1;
    double t = (static_cast<double>(dy2) * (x2 - x1) - static_cast<double>(dx2) * (y2 - y1)) / det;
    *xs = static_cast<float>(x1 + dx1 * t);
    *ys = static_cast<float>(y1 + dy1 * t);
    return 0;
}

void tangent_intersection(float x1, float y1, float c1, float s1, float x2, float y2, float c2,
                          float s2, float* xh, float* yh, float* r1, float* xm1, float* ym1,
                          float* r2, float* xm2, float* ym2, int* status)
{
    *status = 0;
    float len, ux, uy;
    unit_vector(x1, y1, x2, y2, &len, &ux, &uy);
    float sa1 = 0, sa2 = 0, ca1 = 0, ca2 = 0;
    // A nonzero sign also means both sines are at least 0.0015 and both cosines at least 0.1, so
    // the later divisions by sa1 and sa2 cannot be by zero.
    int sign = direction_between(ux, uy, c1, s1, c2, s2, &sa1, &sa2, &ca1, &ca2, nullptr);
    if (sign == 0) {
        *status = 1;
        return;
    }
    float d = sa2 + sa1 - sa1 * ca2 - sa2 * ca1;
    if (d == 0) {
        *status = 1;
        return;
    }
    // f and e are the chord lengths spanned by arcs 1 and 2. Both arcs reach the same height at
    // the junction, f (1 - ca1) / sa1 = e (1 - ca2) / sa2, and f + e = len. From (0,0) with
    // tangent (0.6,0.8) to (8,0) with (0.6,-0.8), d is 0.64 and e and f are 4; both radii are -5,
    // both centres (4,-3), and H is (4,2).
    float e = (1 - ca1) * len * sa2 / d;
    if (e == 0) {
        *status = 1;
        return;
    }
    float f = len - e;
    if (f == 0) {
        *status = 1;
        return;
    }
    float ra = sign * f / sa1;
    float rb = sign * e / sa2;
    *r1 = ra;
    *r2 = rb;
    *xm1 = x1 + ra * -s1;
    *ym1 = y1 + ra * c1;
    *xm2 = x2 + rb * -s2;
    *ym2 = y2 + rb * c2;
    *xh = *xm1 + ra * uy;
    *yh = *ym1 + ra * -ux;
}

int point_in_contour(const float* x, const float* y, int first, int last, float px, float py,
                     int* result)
{
    auto X = [x](int i) { return x[i - 1]; };  // 1-based point numbers
    auto Y = [y](int i) { return y[i - 1]; };
    auto set = [result](int r) {
        if (result)
            *result = r;
        return r;
    };
    if (last <= first || X(first) != X(last) || Y(first) != Y(last))
        return set(1);
    // Two neighbours lie on different sides of the ray: at or above py is one
    // side, below py the other.
    auto straddle = [py](float ya, float yb) { return (ya >= py) != (yb >= py); };

    int count = 0;
    int i0 = first;
    // Point last repeats first, so the neighbour before first is last - 1. Handling this vertex
    // here keeps edge() from reading the point before first.
    if (Y(first) == py && X(first) < px) {
        if (straddle(Y(first + 1), Y(last - 1)))
            ++count;
        i0 = first + 1;
    }
    // The edge from point i to i + 1.
    auto edge = [&](int i) {
        float ya = Y(i), yb = Y(i + 1);
        if ((ya < py && py < yb) || (yb < py && py < ya)) {
            float xa = X(i), xb = X(i + 1);
            if (xa < px && xb < px) {
                ++count;
            } else {
                // u has the sign of (yb - ya) times the distance from the crossing to px, so no
                // division is needed. Edge (0,0) to (4,4) with P (3,1) gives u = 8 and counts: it
                // crosses at x = 1.
                float u = (yb - ya) * (px - xa) - (py - ya) * (xb - xa);
                if ((ya < py && u > 0) || (ya > py && u < 0))
                    ++count;
            }
        } else if (ya == py && X(i) < px) {
            if (straddle(yb, Y(i - 1)))
                ++count;
        }
    };
    int i = i0;
#if defined(__SSE2__)
    // Four edges at a time: only an edge that crosses the height py strictly
    // or starts on it can count, and only those are looked at.
    const __m128 level = _mm_set1_ps(py);
    // The second load reads up to point i + 4, which the bound keeps within last.
    for (; i + 3 <= last - 1; i += 4) {
        const __m128 ya = _mm_loadu_ps(y + i - 1), yb = _mm_loadu_ps(y + i);
        const __m128 up = _mm_and_ps(_mm_cmplt_ps(ya, level), _mm_cmplt_ps(level, yb));
        const __m128 down = _mm_and_ps(_mm_cmplt_ps(yb, level), _mm_cmplt_ps(level, ya));
        unsigned lanes = static_cast<unsigned>(
            _mm_movemask_ps(_mm_or_ps(_mm_or_ps(up, down), _mm_cmpeq_ps(ya, level))));
        while (lanes != 0) {
            edge(i + __builtin_ctz(lanes));
            lanes &= lanes - 1;
        }
    }
#endif
    for (; i <= last - 1; ++i)
        edge(i);
    return set(count % 2 == 1 ? -1 : 1);
}

void set_flag_one(int* p)
{
    if (p)
        *p = 1;
}
