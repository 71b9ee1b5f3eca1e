// Straight-line and point tests shared by the outline code: line
// intersection, direction tests, the biarc between two tangents, rounding to
// an integer and the point-in-contour test. No state is kept between calls.
#pragma once

#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Intersection of the line through (x1,y1) with direction (dx1,dy1) and the
// line through (x2,y2) with direction (dx2,dy2). Returns 1 for parallel lines
// (xs and ys untouched), else 0.
int intersect_lines_pd(float x1, float y1, float dx1, float dy1, float x2, float y2, float dx2,
                       float dy2, float* xs, float* ys);

// Whether the direction a lies between the directions b and c: result -1 or
// +1 (the side of a on which b lies) or 0. The cross products (made absolute
// when b and c straddle a) and the dot products are by-products; the dot
// outputs are not written when b and c lie on the same side of a. Returns the
// result, which is also stored through result.
// Defined here: the tangent solves call it for every point.
inline int direction_between(float ax, float ay, float bx, float by, float cx, float cy,
                             float* cross_b, float* cross_c, float* dot_b, float* dot_c,
                             int* result)
{
    int r = 1;
    float cb = ax * by - bx * ay;
    float cc = ax * cy - cx * ay;
    if (cb * cc > 0) {
        *cross_b = cb;
        *cross_c = cc;
        if (result)
            *result = 0;
        return 0;
    }
    if (cb > 0)
        r = -1;
    cb = std::fabs(cb);
    cc = std::fabs(cc);
    *cross_b = cb;
    *cross_c = cc;
    if (!(cb >= 0.0015f && cc >= 0.0015f))
        r = 0;
    float db = ax * bx + ay * by;
    float dc = ax * cx + ay * cy;
    *dot_b = db;
    *dot_c = dc;
    if (!(db >= 0.1f && dc >= 0.1f))
        r = 0;
    if (result)
        *result = r;
    return r;
}

// The biarc from P1 with tangent (c1,s1) to P2 with tangent (c2,s2) whose
// junction tangent is parallel to the chord: junction H, signed radius and
// centre of each arc (negative radius = clockwise arc). status 1 when the
// tangents do not straddle the chord or the construction degenerates.
void tangent_intersection(float x1, float y1, float c1, float s1, float x2, float y2, float c2,
                          float s2, float* xh, float* yh, float* r1, float* xm1, float* ym1,
                          float* r2, float* xm2, float* ym2, int* status);

// Nearest integer, halves away from zero; saturates at the int range, NaN gives 0.
// Defined here: the rounding of every written point calls it. v + 0.5 and
// 0.5 - v are exact in double, and truncation rounds them down as they are
// not negative.
inline int nint_f32(float v)
{
    if (v >= 0.0f)
        return v < 2147483648.0f ? static_cast<int>(static_cast<double>(v) + 0.5)
                                 : std::numeric_limits<int>::max();
    if (v > -2147483648.0f)
        return -static_cast<int>(0.5 - static_cast<double>(v));
    return v < 0.0f ? std::numeric_limits<int>::min() : 0;  // NaN gives 0
}

// -1 when (px,py) lies inside the closed contour first..last (1-based point
// numbers into x and y; the contour is closed when its last point equals its
// first exactly), 1 when outside or not closed. Returns the result and stores
// it through result when given.
int point_in_contour(const float* x, const float* y, int first, int last, float px, float py,
                     int* result);

// Stores 1 through p when p is set.
void set_flag_one(int* p);

#if defined(__SSE2__)
// The offsets (ex, ey) of P (low lane) and Q (high lane) from their nearest
// points on the segment from A to B: p - (a + t (b - a)), t the point's
// place along the segment held to [0, 1] (0 where the segment has no
// length). Each lane makes the scalar form's operations in its order, and
// maxpd(t, 0) and minpd(t, 1) give what std::max(0.0, t) and
// std::min(1.0, t) give, a t that is not a number included.
inline void offsets_from_segment(double ax, double ay, double bx, double by, double px,
                                 double py, double qx, double qy, __m128d& ex, __m128d& ey)
{
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const __m128d vx = _mm_set_pd(qx, px), vy = _mm_set_pd(qy, py);
    const __m128d lax = _mm_set1_pd(ax), lay = _mm_set1_pd(ay);
    const __m128d ldx = _mm_set1_pd(dx), ldy = _mm_set1_pd(dy);
    __m128d t = _mm_setzero_pd();
    if (len2 > 0.0)
        t = _mm_div_pd(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(vx, lax), ldx),
                                  _mm_mul_pd(_mm_sub_pd(vy, lay), ldy)),
                       _mm_set1_pd(len2));
    t = _mm_min_pd(_mm_max_pd(t, _mm_setzero_pd()), _mm_set1_pd(1.0));
    ex = _mm_sub_pd(vx, _mm_add_pd(lax, _mm_mul_pd(t, ldx)));
    ey = _mm_sub_pd(vy, _mm_add_pd(lay, _mm_mul_pd(t, ldy)));
}
#endif
