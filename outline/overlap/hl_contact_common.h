// Shared pieces of the three contact kernels (internal to outline/).
#ifndef TOV_OUTLINE_HL_CONTACT_COMMON_H
#define TOV_OUTLINE_HL_CONTACT_COMMON_H

#include "outline/overlap/overlap_engine.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

// Two point-like segments: a contact of two points when their starts are
// closer than 0.1 (codes 11/22, positions 0, each column its own start/end).
void hl_contact_both_points(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                            float y4, HlContact &c);

// A point Q (with the point-like segment's end Q2) against the straight
// segment from (bx,by) to (ex,ey) with unit direction u and length len; the
// straight segment's values go to column h_col, the point's to the other one.
void hl_contact_point_on_line(float bx, float by, float ex, float ey, float ux, float uy, float len,
                              float qx, float qy, float qx2, float qy2, int h_col, HlContact &c);

// Groups and kinds of the contact made of points base .. count-1: entry,
// crossing points, exit. end_contact: some point was moved or lies on a cap.
void hl_contact_finish(HlContact &c, int base, bool end_contact);

// Signed chord distance of a point from the start (x3,y3) of the arc about
// (zx,zy) with signed radius r; negative behind the start.
float hl_arc_position(float px, float py, float x3, float y3, float zx, float zy, float r);

// Sector of an arc oriented counter-clockwise (a to b) and its extended ends
// a' and b' (widened by 0.1/R).
void hl_arc_sector(float x3, float y3, float x4, float y4, float zx, float zy, float r, float R,
                   float &ax, float &ay, float &bx, float &by, float &aex, float &aey, float &bex,
                   float &bey);

// The start Q of a point-like segment (end Q2) against an arc; the arc's
// values go to column arc_col.
void hl_contact_point_on_arc(float qx, float qy, float qx2, float qy2, float x3, float y3, float x4,
                             float y4, float zx, float zy, float r, int arc_col, HlContact &c);

// The kernels' own algorithms, valid for arcs whose sector widened by 0.1/R
// stays well below a half turn. single: the call's contact starts as an end
// contact (one interval or zone).
int hl_contact_line_arc_piece(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                              float y4, float zx, float zy, float r, HlContact &c, bool &single);
int hl_contact_arc_arc_piece(float x1, float y1, float x2, float y2, float zx1, float zy1, float r1,
                             float x3, float y3, float x4, float y4, float zx2, float zy2, float r2,
                             HlContact &c, bool &single);

// A segment as the kernels see it: a straight segment, or an arc about
// (zx,zy) with signed radius r.
struct HlSegment {
    float sx, sy, ex, ey, zx, zy, r;
    bool arc;
};

// Segment i of the working set, which ends at element n (0-based), as the
// kernels read it.
inline HlSegment hl_segment_of(const HlContourSet &s, int i, int n) {
    return {s.x[i], s.y[i], s.x[n], s.y[n], s.cx[i], s.cy[i], s.r[i], hl_kind_unit(s.kind[i]) == 1};
}

// The contact of two segments by the kernel for their kinds, a straight
// segment first (a_first false where b is the straight one of the two).
inline int hl_contact_of(const HlSegment &a, const HlSegment &b, HlContact &c, bool &a_first) {
    a_first = true;
    if (!a.arc && !b.arc)
        return hl_contact_line_line(a.sx, a.sy, a.ex, a.ey, b.sx, b.sy, b.ex, b.ey, c);
    if (!a.arc)
        return hl_contact_line_arc(a.sx, a.sy, a.ex, a.ey, b.sx, b.sy, b.ex, b.ey, b.zx, b.zy, b.r,
                                   c);
    if (!b.arc) {
        a_first = false;
        return hl_contact_line_arc(b.sx, b.sy, b.ex, b.ey, a.sx, a.sy, a.ex, a.ey, a.zx, a.zy, a.r,
                                   c);
    }
    return hl_contact_arc_arc(a.sx, a.sy, a.ex, a.ey, a.zx, a.zy, a.r, b.sx, b.sy, b.ex, b.ey, b.zx,
                              b.zy, b.r, c);
}

// Kernel run on one pair of pieces.
using HlPieceKernel = void (*)(const HlSegment &s0, const HlSegment &s1, HlContact &c,
                               bool &single);

// Wide arcs (a half turn or more, once widened) are cut into pieces of at
// most a quarter turn; the kernel runs on every pair of pieces and the
// contacts that continue across a cut are joined again. Positions on a cut
// arc are its chord distances from the start, continued beyond the half turn
// as 4R minus the chord, so that they grow along the whole arc. Returns false,
// leaving c alone, when neither segment is wide.
bool hl_contact_by_pieces(const HlSegment &s0, const HlSegment &s1, HlPieceKernel kernel,
                          HlContact &c);

// Whether the cut of hl_contact_by_pieces may cut s into pieces: false for
// straight segments, radii of 0.25 or less, point-like arcs and arcs that
// clearly turn less than a quarter (their end radius ahead of their start
// radius and on its side), which are narrow at any radius over 0.25 and
// stay whole. Inline: the kernels ask it for every arc before the cut.
inline bool hl_may_cut(const HlSegment &s) {
    if (!s.arc) return false;
    const float R = s.r < 0.f ? -s.r : s.r;
    if (!(R > 0.25f)) return false;
    const float cdx = s.ex - s.sx, cdy = s.ey - s.sy;
    if (!(cdx * cdx + cdy * cdy >= 1e-4f)) return false;
    const int sense = s.r > 0.f ? 1 : -1;
    const double ux = static_cast<double>(s.sx) - s.zx, uy = static_cast<double>(s.sy) - s.zy;
    const double vx = static_cast<double>(s.ex) - s.zx, vy = static_cast<double>(s.ey) - s.zy;
    const double tiny = 1e-6 * (ux * ux + uy * uy + vx * vx + vy * vy);
    return !(sense * (ux * vy - uy * vx) > tiny && ux * vx + uy * vy > tiny);
}

// Whether all n values are finite numbers (v - v is 0 for a finite value,
// NaN for an infinite one or a NaN; inlined, every kernel call asks it).
// Four values at a time where the vector unit allows: a lane whose v - v
// is no number marks the set.
inline bool hl_all_finite(const float *v, int n) {
    int i = 0;
    bool finite = true;
#if defined(__SSE2__)
    __m128 odd = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4) {
        const __m128 a = _mm_loadu_ps(v + i), d = _mm_sub_ps(a, a);
        odd = _mm_or_ps(odd, _mm_cmpunord_ps(d, d));
    }
    finite = _mm_movemask_ps(odd) == 0;
#endif
    float sum = 0.f;
    for (; i < n; ++i) sum += v[i] - v[i];
    return finite && sum == 0.f;
}

// hl_all_finite of a kernel's arguments: their sum is finite only where
// every one of them is (a NaN or an infinity stays in it, or turns it into a
// NaN), so a finite sum settles it at once; only a sum that is not (a value
// that is not finite, or finite values whose sum overflows) has the values
// looked at one by one.
template <typename... Floats> inline bool hl_all_finite_args(float first, Floats... rest) {
    float sum = first;
    ((sum += rest), ...);
    if (sum - sum == 0.f) return true;
    const float v[] = {first, rest...};
    return hl_all_finite(v, static_cast<int>(sizeof...(rest)) + 1);
}

// Clears a record that holds a point it cannot place (an overflow on huge
// input): a contact without a finite position is no contact. v - v is 0 for
// a finite v and NaN otherwise, and a NaN stays in a sum: the sums over the
// points' coordinates and positions are 0 exactly when all are finite. Up to
// four points are summed lane by lane, the lanes beyond the count masked
// off. Inline: every kernel call ends with it.
inline void hl_contact_keep_finite(HlContact &c) {
    const int n = c.count;
    if (n == 0) return;
#if defined(__SSE2__)
    if (n <= 4) {
        const __m128 lanes = _mm_cmplt_ps(_mm_setr_ps(0.f, 1.f, 2.f, 3.f),
                                          _mm_set1_ps(static_cast<float>(n)));
        __m128 sum = _mm_setzero_ps();
        for (int j = 0; j < 2; ++j) {
            const __m128 x = _mm_loadu_ps(c.x[j]), y = _mm_loadu_ps(c.y[j]),
                         p = _mm_loadu_ps(c.pos[j]);
            sum = _mm_add_ps(sum, _mm_and_ps(lanes, _mm_sub_ps(x, x)));
            sum = _mm_add_ps(sum, _mm_and_ps(lanes, _mm_sub_ps(y, y)));
            sum = _mm_add_ps(sum, _mm_and_ps(lanes, _mm_sub_ps(p, p)));
        }
        if (_mm_movemask_ps(_mm_cmpunord_ps(sum, sum)) != 0) c.count = 0;
        return;
    }
#endif
    for (int j = 0; j < 2; ++j)
        if (!hl_all_finite(c.x[j], n) || !hl_all_finite(c.y[j], n) || !hl_all_finite(c.pos[j], n)) {
            c.count = 0;
            return;
        }
}

// Square root taken in double precision and stored as single.
inline float hl_sqrt(float v) { return static_cast<float>(__builtin_sqrt(static_cast<double>(v))); }

} // namespace tov

#endif
