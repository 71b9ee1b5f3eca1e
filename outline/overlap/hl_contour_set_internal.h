// Helpers shared by the steps of the overlap removal (internal to outline/).
#ifndef TOV_OUTLINE_HL_CONTOUR_SET_INTERNAL_H
#define TOV_OUTLINE_HL_CONTOUR_SET_INTERNAL_H

#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

// The first element from `from` on of labels[0..n-1] whose label is
// `label`, or n. Eight labels at a time where the vector unit allows.
inline int hl_first_with_label(const int16_t *labels, int from, int n, int16_t label) {
    int k = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(label);
    for (; k + 8 <= n; k += 8) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i *>(labels + k));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(l, wanted));
        if (hits != 0) return k + __builtin_ctz(static_cast<unsigned>(hits)) / 2;
    }
#endif
    while (k < n && labels[k] != label) ++k;
    return k;
}

// The first element from `from` on of labels[0..n-1] that starts a contour
// (label 12), or n.
inline int hl_next_contour_start(const int16_t *labels, int from, int n) {
    return hl_first_with_label(labels, from, n, 12);
}

// The key by which a box is swept: the float bits of its left end, made to
// sort as unsigned numbers, above the box's number.
inline std::uint64_t hl_sweep_key(float left, std::size_t number) {
    std::uint32_t bits;
    std::memcpy(&bits, &left, sizeof bits);
    bits ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(bits) >> 31) | 0x80000000u;
    return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(number);
}

#if defined(__SSE2__)
// The two floats at v, in double lanes.
inline __m128d hl_two_doubles(const float *v) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(v))));
}
#endif

// Whether a segment of the given kind is an arc (its kind's unit is 1): the
// loader's arcs, of kind 1, are told without working out the unit.
inline bool hl_arc_kind(int kind) { return kind == 1 || hl_kind_unit(kind) == 1; }

// Work arrays filled afresh for every contour and outline only grow: the
// first m values are the ones in use, and their size is never read (a
// vector's assign takes more steps than the filling itself).
// Copies m values into v; returns its storage.
template <class T> inline T *hl_copy_into(std::vector<T> &v, const T *from, std::size_t m) {
    if (v.size() < m) v.resize(m);
    if (m > 0) std::memcpy(v.data(), from, m * sizeof(T));
    return v.data();
}

// Sets the first m values of v to value.
template <class T> inline void hl_fill_first(std::vector<T> &v, std::size_t m, const T &value) {
    if (v.size() < m) v.resize(m);
    std::fill_n(v.data(), m, value);
}

// A point of a contour as the merge writes it: its label and its place.
struct HlPoint {
    int16_t label;
    float x, y;
};

// Twice the signed area of the chords of the loop q[from..to) (closed from
// its last point back to its first).
inline double hl_twice_area(const std::vector<HlPoint> &q, std::size_t from, std::size_t to) {
    double a = 0.0;
    for (std::size_t k = from; k < to; ++k) {
        const HlPoint &p = q[k], &r = q[k + 1 < to ? k + 1 : from];
        a += static_cast<double>(p.x) * r.y - static_cast<double>(r.x) * p.y;
    }
    return a;
}

// The side of (px, py) from the line through u in direction (ex, ey): 1 left,
// -1 right, 0 on it (or no number).
inline int hl_side_of_line(double ux, double uy, double ex, double ey, double px, double py) {
    const double s = ex * (py - uy) - ey * (px - ux);
    return s > 0.0 ? 1 : (s < 0.0 ? -1 : 0);
}

// Whether the extents of the straight pieces from a to b and from c to d
// overlap along both axes (for pieces on one line: whether they meet).
inline bool hl_extents_overlap(double ax, double ay, double bx, double by, double cx, double cy,
                               double dx, double dy) {
    return std::fmax(std::fmin(ax, bx), std::fmin(cx, dx)) <=
               std::fmin(std::fmax(ax, bx), std::fmax(cx, dx)) &&
           std::fmax(std::fmin(ay, by), std::fmin(cy, dy)) <=
               std::fmin(std::fmax(ay, by), std::fmax(cy, dy));
}

// Whether the straight pieces from a to b and from c to d meet (cross, or
// touch at a point of either).
inline bool hl_pieces_meet(double ax, double ay, double bx, double by, double cx, double cy,
                           double dx, double dy) {
    const double ex = bx - ax, ey = by - ay, fx = dx - cx, fy = dy - cy;
    const int c1 = hl_side_of_line(ax, ay, ex, ey, cx, cy);
    const int d1 = hl_side_of_line(ax, ay, ex, ey, dx, dy);
    const int a1 = hl_side_of_line(cx, cy, fx, fy, ax, ay);
    const int b1 = hl_side_of_line(cx, cy, fx, fy, bx, by);
    if (c1 * d1 > 0 || a1 * b1 > 0) return false;
    if (c1 != 0 || d1 != 0) return true;
    // On one line: whether their extents overlap.
    return hl_extents_overlap(ax, ay, bx, by, cx, cy, dx, dy);
}

// std::fmin and std::fmax (a NaN argument gives the other one), inlined:
// boxes are made for every segment many times over in a merge.
inline float hl_min_of(float a, float b) { return (a < b || std::isnan(b)) ? a : b; }
inline float hl_max_of(float a, float b) { return (a > b || std::isnan(b)) ? a : b; }

// The sweep of an arc from the angle a0 (of its start about the centre C) to
// its end B, taken the way the arc turns (positive radius: counterclockwise),
// in (-2 pi, 2 pi).
inline double hl_arc_sweep(double a0, double cx, double cy, double bx, double by,
                           bool counterclockwise) {
    constexpr double kFullTurn = 6.283185307179586;
    double sweep = std::atan2(by - cy, bx - cx) - a0;
    if (counterclockwise) {
        while (sweep < 0.0) sweep += kFullTurn;
    } else {
        while (sweep > 0.0) sweep -= kFullTurn;
    }
    return sweep;
}

// A key for the place (x, y), equal for equal coordinates (0 and -0 read
// alike), so that places met twice are found by sorting or hashing integers.
inline std::uint64_t hl_place_key(float x, float y) {
    const float nx = x + 0.0f, ny = y + 0.0f; // -0 becomes 0
    std::uint32_t bx, by;
    std::memcpy(&bx, &nx, sizeof bx);
    std::memcpy(&by, &ny, sizeof by);
    return (static_cast<std::uint64_t>(bx) << 32) | by;
}

// Sorts distinct keys that mostly come in long runs up or down (the sides of
// a contour by their left ends): the runs are merged pairwise, those that go
// down read from their ends by the first merge. buf and runs are work arrays.
void hl_sort_by_runs(std::vector<std::uint64_t> &keys, std::vector<std::uint64_t> &buf,
                     std::vector<std::size_t> &runs);

// The angle an arc from A to B (centre C, signed radius) subtends at P, from
// the angle w its chord subtends there (a_x, a_y: A - P): inside the circle
// the arc may pass around P's far side. An arc of less than half its circle
// (its centre across the chord from it) passes only places between the
// lines through its ends square to the chord: beyond them it passes P by as
// the chord does, however near P lies to the chord's line (a point of a
// counter's side that runs on past its holder's corner along the line of
// the holder's long flat arc into that corner is no point of the chord).
inline double hl_arc_subtended_angle(double w, double a_x, double a_y, float ax, float ay,
                                     float bx, float by, float radius, float cx, float cy,
                                     float px, float py) {
    constexpr double kPi = 3.14159265358979323846;
    const double ex = double(px) - cx, ey = double(py) - cy;
    const double R = std::fabs(double(radius));
    if (ex * ex + ey * ey < R * R) {
        const double dx = double(bx) - ax, dy = double(by) - ay;
        const double d2 = dx * dx + dy * dy;
        if (d2 >= 1e-4) {
            // P's place along the chord from A (d2 at B), and the side of the
            // chord's line the centre lies on, as side below reads P's.
            const double along = -(a_x * dx + a_y * dy);
            const double centre_side = dy * (double(ax) - cx) - (double(ay) - cy) * dx;
            if ((along < 0.0 || along > d2) && centre_side * radius > 0.0) return w;
            const double side = dy * a_x - a_y * dx;
            if (side * side / d2 < 1e-4) {
                w = radius >= 0.f ? kPi : -kPi;
            } else if (!(side * radius > 0.0)) {
                w -= w >= 0.0 ? 2 * kPi : -2 * kPi;
            }
        }
    }
    return w;
}

// The middle of the piece from A to B of segment g of the set (0-based; on
// its circle where g is an arc) and the unit direction there, len the
// piece's chord length. false where the arc has no radius to read.
bool hl_piece_middle(const HlContourSet &s, int g, double ax, double ay, double bx, double by,
                     double len, double &mx, double &my, double &tx, double &ty);

// How far the arc from A to T on the circle through P, A and T (the arc
// that leaves P out) lies from its chord at most: how far a curve run's
// last arc from its curve point A to its corner T bows off the chord, read
// from the run's point P before A. 0 where the three lie on one line.
inline double hl_sagitta_through(double px, double py, double ax, double ay, double tx,
                                 double ty) {
    const double at = std::hypot(tx - ax, ty - ay), pt = std::hypot(tx - px, ty - py),
                 pa = std::hypot(ax - px, ay - py);
    const double area2 = std::fabs((ax - px) * (ty - py) - (tx - px) * (ay - py));
    if (!(area2 > 0.0)) return 0.0;
    const double r = at * pt * pa / (2.0 * area2), h = 0.5 * at;
    const double rest = std::sqrt(std::max(r * r - h * h, 0.0));
    // The arc leaving P out is the longer one where the angle at P is obtuse.
    const bool major = (ax - px) * (tx - px) + (ay - py) * (ty - py) < 0.0;
    return major ? r + rest : r - rest;
}

// Widens the box b of the arc that starts at element i (ending at
// (x1,y1)) to the circle's extreme points that the arc passes. Inline: the
// boxes of every segment of a set call it.
inline void hl_widen_arc_box(const HlContourSet &s, int i, float x1, float y1,
                             HlContourSet::Box &b) {
    const float x0 = s.x[i], y0 = s.y[i];
    const float cx = s.cx[i], cy = s.cy[i], r = s.r[i], a = std::fabs(r);
    const bool cw = r <= 0.f;
    const bool left0 = x0 < cx, left1 = x1 < cx;
    if (left0 != left1) {
        // Right to left passes the top counter-clockwise, the bottom clockwise.
        const bool top = left1 ? !cw : cw;
        if (top) b.ymax = hl_max_of(b.ymax, cy + a);
        else b.ymin = hl_min_of(b.ymin, cy - a);
    }
    const bool below0 = y0 < cy, below1 = y1 < cy;
    if (below0 != below1) {
        // Above to below passes the leftmost point counter-clockwise.
        const bool leftmost = below1 ? !cw : cw;
        if (leftmost) b.xmin = hl_min_of(b.xmin, cx - a);
        else b.xmax = hl_max_of(b.xmax, cx + a);
    }
}

// Box of the segment from element i to element next (0-based), widened to
// the circle's extreme points that an arc passes.
inline void hl_segment_box(const HlContourSet &s, int i, int next, HlContourSet::Box &b) {
    const float x0 = s.x[i], y0 = s.y[i], x1 = s.x[next], y1 = s.y[next];
    b.xmin = hl_min_of(x0, x1);
    b.xmax = hl_max_of(x0, x1);
    b.ymin = hl_min_of(y0, y1);
    b.ymax = hl_max_of(y0, y1);
    const int kind = s.kind[i]; // kind 0 (a straight side) has unit 0
    if (kind != 0 && hl_kind_unit(kind) != 0) hl_widen_arc_box(s, i, x1, y1, b);
}

// Closed overlap of two boxes, the first grown by grow on every side.
inline bool hl_boxes_overlap(const HlContourSet::Box &a, const HlContourSet::Box &b, float grow) {
    return a.xmax + grow >= b.xmin && a.xmin - grow <= b.xmax && a.ymax + grow >= b.ymin &&
           a.ymin - grow <= b.ymax;
}

// inner lies within outer, with a tolerance of tol.
bool hl_box_within(const HlContourSet::Box &inner, const HlContourSet::Box &outer, float tol);

// The kernel for two segments (elements ia->na and ib->nb), straight segment
// first; a_first tells whether column 0 holds segment a.
int hl_segment_contact(const HlContourSet &s, int ia, int na, int ib, int nb, HlContact &c,
                       bool &a_first);

// The greatest width of a closed ring of n points across itself: the largest
// distance from one of its points to the nearest of its sides that does not
// end there and that the point faces square (its foot on the side). at(i)
// gives point i's x and y. A thin wedge's tip faces no side; where a
// counter's sides run apart in its middle, a point there faces the far side.
template <class At>
double ring_greatest_width(int n, At at) {
    double widest = 0.0;
    for (int k = 0; k < n; ++k) {
        const double px = at(k).first, py = at(k).second;
        double nearest = -1.0;
        for (int i = 0, j = n - 1; i < n; j = i, ++i) {
            if (i == k || j == k) continue;
            const double ax = at(j).first, ay = at(j).second;
            const double ux = at(i).first - ax, uy = at(i).second - ay;
            const double len2 = ux * ux + uy * uy;
            if (!(len2 > 0.0)) continue;
            const double t = ((px - ax) * ux + (py - ay) * uy) / len2;
            if (t < 0.0 || t > 1.0) continue;
            const double dist = std::fabs(ux * (py - ay) - uy * (px - ax)) / std::sqrt(len2);
            if (nearest < 0.0 || dist < nearest) nearest = dist;
        }
        widest = std::max(widest, nearest);
    }
    return widest;
}

} // namespace tov

#endif
