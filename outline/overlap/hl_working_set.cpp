// The working set of the overlap merge driver: contour list, parts and the
// loading of parts and sets into the engine.
#include "outline/overlap/hl_contour_set_internal.h"
#include "outline/overlap/overlap.h"
#include "outline/overlap/overlap_engine.h"

#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

HlDriverState::HlDriverState()
    : labels(kMaxPoints), x(kMaxPoints), y(kMaxPoints), in_labels(kMaxPoints), in_x(kMaxPoints),
      in_y(kMaxPoints), contour_first(kMaxContours), contour_last(kMaxContours),
      part_list(kMaxContours), part_end(kMaxContours), out_labels(kMaxPoints),
      out_x(kMaxPoints), out_y(kMaxPoints), refined_labels(kMaxPoints), refined_x(kMaxPoints),
      refined_y(kMaxPoints), checked_labels(kMaxPoints), checked_x(kMaxPoints),
      checked_y(kMaxPoints), kept_x(kMaxPoints), kept_y(kMaxPoints), read_x(kMaxPoints),
      read_y(kMaxPoints), combination(std::make_unique<HlCombination>()) {}

namespace {

// std::fmin(a, b) and std::fmax(a, b) to the bit, for a first argument
// that is a number (a running bound, a clamp limit): b is taken only where
// it lies beyond a, so that b no number, or equal to a (0 and -0), gives a.
// Written out, so that loops over points need no call per comparison.
template <class T> inline T min_as_fmin(T a, T b) { return b < a ? b : a; }
template <class T> inline T max_as_fmax(T a, T b) { return b > a ? b : a; }

// Whether a[i] == b[i] for every i < m (as floats compare: 0 equals -0, no
// number equals nothing), four at a time where the vector unit allows.
bool same_floats(const float *a, const float *b, std::size_t m) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= m; i += 4)
        if (_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i))) != 0xF)
            return false;
#endif
    for (; i < m; ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// Whether the n points in labels, x, y are the outline last written by a
// combination that passed its checks.
bool is_checked_outline(const HlDriverState &d, int n, const int16_t *labels, const float *x,
                        const float *y) {
    if (n != d.checked_n || n < 0) return false;
    const auto m = static_cast<std::size_t>(n);
    return std::equal(labels, labels + m, d.checked_labels.begin()) &&
           same_floats(x, d.checked_x.data(), m) && same_floats(y, d.checked_y.data(), m);
}

} // namespace

int hl_char_extent(const float *header, int &count, float *extent) {
    // A count that is no number or out of range reads as 0.
    const float c = header[7];
    count = (c >= 0.f && c <= 2.0e9f) ? static_cast<int>(c) : 0;
    extent[0] = header[12];
    extent[1] = header[13];
    extent[2] = header[12] - header[9];
    extent[3] = header[13] + header[11];
    extent[4] = extent[5] = 0.f;
    return 0;
}

void hl_load_contours(HlDriverState &d, int &status) {
    status = 0;
    d.contour_count = 0;
    d.part_count = 0;
    // The input as it stands: its n points (the arrays hold kMaxPoints).
    const auto n_in = static_cast<std::ptrdiff_t>(d.n > 0 ? d.n : 0);
    std::copy(d.labels.begin(), d.labels.begin() + n_in, d.in_labels.begin());
    std::copy(d.x.begin(), d.x.begin() + n_in, d.in_x.begin());
    std::copy(d.y.begin(), d.y.begin() + n_in, d.in_y.begin());
    for (int k = 0; k < 6; ++k) d.in_frame[k] = d.frame[k];
    d.input_n = d.n;
    const int n = d.n;
    if (n <= 1) return;
    int start = 1, count = 1;
    auto append = [&](int last) {
        if (count <= 3) return true;
        if (d.contour_count >= HlDriverState::kMaxContours) {
            status = 1;
            return false;
        }
        d.contour_first[d.contour_count] = start;
        d.contour_last[d.contour_count] = last;
        ++d.contour_count;
        return true;
    };
    for (int p = 2; p <= n; ++p) {
        const int lab = d.labels[p - 1];
        if (lab == 12) {
            if (!append(p - 1)) return;
            start = p;
            count = 0;
        }
        if (lab >= 12 && lab <= 15) ++count;
    }
    append(n);
}

void hl_group_contours(HlDriverState &d, int &status) {
    status = 0;
    d.part_count = 0;
    HlContourSet &g = d.grouping;
    g.reset();
    // The listed contours, one after the other, as one outline (the
    // storage kept from call to call).
    static thread_local std::vector<int16_t> labels;
    static thread_local std::vector<float> x, y;
    std::size_t total = 0;
    for (int c = 0; c < d.contour_count; ++c)
        if (d.contour_last[c] >= d.contour_first[c])
            total += static_cast<std::size_t>(d.contour_last[c] - d.contour_first[c] + 1);
    labels.resize(total);
    x.resize(total);
    y.resize(total);
    std::size_t k = 0;
    for (int c = 0; c < d.contour_count; ++c) {
        const int from = d.contour_first[c] - 1, to = d.contour_last[c];
        if (to <= from) continue;
        const auto m = static_cast<std::size_t>(to - from);
        std::copy(d.in_labels.begin() + from, d.in_labels.begin() + to, labels.begin() + k);
        std::copy(d.in_x.begin() + from, d.in_x.begin() + to, x.begin() + k);
        std::copy(d.in_y.begin() + from, d.in_y.begin() + to, y.begin() + k);
        k += m;
    }
    int st = 0;
    hl_build_polygon(g, static_cast<int>(labels.size()), labels.data(), x.data(), y.data(), st);
    // Each listed contour has at least three stored points, so the grouping
    // set numbers the contours as the list does; anything else is a failure.
    if (st != 0 || g.contour_count != d.contour_count) {
        status = 1;
        return;
    }
    // Where the caller reads counters by their turn but the union takes none
    // out, holes of one head that meet each other head chains of their own,
    // as the later of them would alone (see hl_form_chains_and_passes).
    hl_form_chains_and_passes(g, d.ink_within_ink_last,
                              d.counters_by_turn && !d.take_out_counters);
    d.part_count = g.pass_count;
    for (int p = 0; p < g.pass_count; ++p) d.part_end[p] = g.pass_end[p];
    const int listed = g.pass_count > 0 ? g.pass_end[g.pass_count - 1] : 0;
    for (int i = 0; i < listed; ++i) d.part_list[i] = g.pass_list[i];
}

namespace {

// The number of contours of an outline of n points (each starts at label 12).
int count_contours(int n, const int16_t *labels) {
    int count = 0;
    for (int k = 0; k < n; ++k)
        if (labels[k] == 12) ++count;
    return count;
}

// The most points of a part that rounded_polygon_strays can clear.
constexpr int kPlainPolygonPoints = 15;

// Whether the refinement of a part put on whole units against the part as it
// came (n points, labels as given; hl_refine_working_points) may put a point
// in. Not for a part of at most kPlainPolygonPoints points that are starts
// and corners alone (labels 12 and 13): it reads as the polygon through its
// points, before and after the rounding, which moves a point by at most half
// a unit on either axis. A point of a rounded side then lies within
// sqrt(0.5) (0.7072) of the side it was rounded from, the refinement's probes
// find that side within its tolerance of 0.75, and none strays. Nor can the
// refinement give up on its work bound (2e7) for so few points: its index
// has at most 161 cells a side, so a side crosses at most 410 cells and
// holds at most 205 samples, and the work is at most one filled cell per
// cell a probe lies in (410 per side) times the points and samples filled
// into it (206 per point), 84666 n^2 in all, under 1.91e7 for n <= 15. In
// every other case the outline comes back as it went in.
bool rounded_polygon_strays(int n, const int16_t *labels) {
    if (n > kPlainPolygonPoints) return true;
    for (int k = 0; k < n; ++k)
        if (labels[k] != 12 && labels[k] != 13) return true;
    return false;
}

// Whether the contour turns back at corner point b, from a through b to c
// (a curve point is no corner).
bool turns_back_at(const int16_t *labels, const float *x, const float *y, int a, int b, int c) {
    if (labels[b] == 14 || labels[b] == 15) return false;
    const double ux = static_cast<double>(x[b]) - x[a], uy = static_cast<double>(y[b]) - y[a];
    const double vx = static_cast<double>(x[c]) - x[b], vy = static_cast<double>(y[c]) - y[b];
    return ux * vx + uy * vy < 0.0;
}

// Whether some corner point of the closed contour of points i..j-1 (the
// last repeating the first) where the contour turns back (a needle's tip,
// its sides meeting at more than a right angle) turns the other way in the
// points rx, ry than in the points x, y: rounded to whole units, the two
// sides of a needle a degree or so apart may swap at its tip, and the
// contour then crosses itself there, its tip winding against the rest.
// A curve point is no tip: the contour runs through it on arcs, and a
// curve run that overshoots a corner by a few units and comes back turns
// back at its curve points in the polygon of the points alone; keeping
// such a contour off the whole units leaves its edges off those of the
// earlier parts and its overshoot crossing itself in the union.
bool tip_turns_over(int i, int j, const int16_t *labels, const float *x, const float *y,
                    const float *rx, const float *ry) {
    const int m = j - 1 - i; // distinct points
    if (m < 3) return false;
    for (int k = 0; k < m; ++k) {
        const int a = i + (k + m - 1) % m, b = i + k, c = i + (k + 1) % m;
        if (!turns_back_at(labels, x, y, a, b, c)) continue;
        const double ux = static_cast<double>(x[b]) - x[a], uy = static_cast<double>(y[b]) - y[a];
        const double vx = static_cast<double>(x[c]) - x[b], vy = static_cast<double>(y[c]) - y[b];
        const double rux = static_cast<double>(rx[b]) - rx[a],
                     ruy = static_cast<double>(ry[b]) - ry[a];
        const double rvx = static_cast<double>(rx[c]) - rx[b],
                     rvy = static_cast<double>(ry[c]) - ry[b];
        const double turn = ux * vy - uy * vx, rounded = rux * rvy - ruy * rvx;
        if ((turn > 0.0 && rounded < 0.0) || (turn < 0.0 && rounded > 0.0)) return true;
    }
    return false;
}

// Whether the polygon of the points of the closed contour i..j-1 (the last
// repeating the first) turns the other way as a whole in the points rx, ry
// than in the points x, y: a needle thinner than the rounding to whole units
// (its two sides a few tenths of a unit apart along all its length, its tip
// a curve point) may have its sides swap, and it then crosses itself near
// its corners, the rest of it turned inside out.
// So does one whose polygon holds an area as it came and none at all in the
// rounded points: its sides then run out and back along one line, a fold of
// no width (a twist of a hairline stroke's arc, 0.4 units across at most,
// whose two curve points 0.7 units apart went to one grid point). Its tips
// on those of the working set, the merge read a lens of ink 3 units wide
// that one of them touches as covered by it and left the lens out.
bool rounding_turns_contour_over(int i, int j, const float *x, const float *y, const float *rx,
                                 const float *ry) {
    double area2 = 0.0, rounded2 = 0.0;
    for (int k = i; k + 1 < j; ++k) {
        area2 += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
        rounded2 +=
            static_cast<double>(rx[k]) * ry[k + 1] - static_cast<double>(rx[k + 1]) * ry[k];
    }
    return (area2 > 0.0 && rounded2 < 0.0) || (area2 < 0.0 && rounded2 > 0.0) ||
           (area2 != 0.0 && rounded2 == 0.0);
}

// Whether the rounding to whole units (the points rx, ry of the points x, y)
// changes the reading of the closed contour of points i..j-1 (the last
// repeating the first), one with curve points, by more area than moving its
// sides by a unit along all their length could: a curve run whose first
// piece is less than a unit long (a small counter's arc leaving its corner
// through a curve point a few tenths of a unit off it) turns through the
// rounded points by tens of degrees at that corner, and its arcs may then
// be read straight, the counter a sliver of a tenth of its area.
bool rounding_changes_reading(int i, int j, const int16_t *labels, const float *x,
                              const float *y, const float *rx, const float *ry) {
    if (!hl_curve_point_beside_neighbour(i, j, labels, x, y)) return false;
    double area = 0.0, length = 0.0, rounded = 0.0;
    if (!hl_contour_reading_area(j - i, labels + i, x + i, y + i, area, &length) ||
        !hl_contour_reading_area(j - i, labels + i, rx + i, ry + i, rounded))
        return false;
    return std::fabs(area - rounded) > length;
}

// A corner point of the closed contour of points i..j-1 (the last repeating
// the first) where the contour turns back (as in tip_turns_over), one of
// whose neighbours is a needle's tip itself (the contour turning back there
// too, at a curve point or a corner), may lie a fraction of a unit beside
// the side beyond that neighbour, the side the needle comes back along.
// Where the rounding to whole units (the points rx, ry of the points x, y)
// put it across that side, the contour crosses itself there, the needle a
// loop winding against the rest, which the merge, reading every side of a
// contour by the contour's turn, takes inside out. Each such corner goes to
// the grid point around it on its side of that side nearest to where it
// came (the contour stays on the grid of the parts merged before). Returns
// whether some corner moved.
bool move_tips_beside_needles(int i, int j, const int16_t *labels, const float *x,
                              const float *y, float *rx, float *ry) {
    const int m = j - 1 - i; // distinct points
    if (m < 4) return false;
    bool moved = false;
    for (int k = 0; k < m; ++k) {
        const int a = i + (k + m - 1) % m, b = i + k, c = i + (k + 1) % m;
        if (!turns_back_at(labels, x, y, a, b, c)) continue;
        // The neighbour on either hand (nb) and the point beyond it (far).
        for (int hand = 0; hand < 2; ++hand) {
            const int nb = hand == 0 ? a : c;
            const int far = hand == 0 ? i + (k + m - 2) % m : i + (k + 2) % m;
            if (far == b) continue;
            const double px = static_cast<double>(x[nb]) - x[far],
                         py = static_cast<double>(y[nb]) - y[far];
            const double qx = static_cast<double>(x[b]) - x[nb],
                         qy = static_cast<double>(y[b]) - y[nb];
            if (px * qx + py * qy >= 0.0) continue; // no needle's tip at nb
            // The corner beside that side, not beyond its ends.
            const double along = px * (static_cast<double>(x[b]) - x[far]) +
                                 py * (static_cast<double>(y[b]) - y[far]);
            if (!(along > 0.0 && along < px * px + py * py)) continue;
            const double side = px * (static_cast<double>(y[b]) - y[far]) -
                                py * (static_cast<double>(x[b]) - x[far]);
            const double rpx = static_cast<double>(rx[nb]) - rx[far],
                         rpy = static_cast<double>(ry[nb]) - ry[far];
            const double rside = rpx * (static_cast<double>(ry[b]) - ry[far]) -
                                 rpy * (static_cast<double>(rx[b]) - rx[far]);
            if (!((side > 0.0 && rside < 0.0) || (side < 0.0 && rside > 0.0))) continue;
            double best = 1e30, bx = rx[b], by = ry[b];
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const double gx = static_cast<double>(rx[b]) + dx;
                    const double gy = static_cast<double>(ry[b]) + dy;
                    if ((rpx * (gy - ry[far]) - rpy * (gx - rx[far])) * side <= 0.0) continue;
                    const double dd = (gx - x[b]) * (gx - x[b]) + (gy - y[b]) * (gy - y[b]);
                    if (dd < best) {
                        best = dd;
                        bx = gx;
                        by = gy;
                    }
                }
            rx[b] = static_cast<float>(bx);
            ry[b] = static_cast<float>(by);
            if (b == i) { // the start: its closing point moves with it
                rx[j - 1] = rx[b];
                ry[j - 1] = ry[b];
            }
            moved = true;
        }
    }
    return moved;
}

// Whether some corner of the outline (n points) where its contour turns
// back (a needle's tip, as in tip_turns_over) has a neighbour that is a
// needle's tip too and lies within a unit beside the side beyond that
// neighbour (between its ends): where the points were rounded to whole
// units, the corner may have been put across that side.
bool tip_beside_needle(int n, const int16_t *labels, const float *x, const float *y) {
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        const int m = j - 1 - i; // distinct points
        for (int k = 0; m >= 4 && k < m; ++k) {
            const int a = i + (k + m - 1) % m, b = i + k, c = i + (k + 1) % m;
            if (!turns_back_at(labels, x, y, a, b, c)) continue;
            for (int hand = 0; hand < 2; ++hand) {
                const int nb = hand == 0 ? a : c;
                const int far = hand == 0 ? i + (k + m - 2) % m : i + (k + 2) % m;
                const double px = static_cast<double>(x[nb]) - x[far],
                             py = static_cast<double>(y[nb]) - y[far];
                const double qx = static_cast<double>(x[b]) - x[nb],
                             qy = static_cast<double>(y[b]) - y[nb];
                if (px * qx + py * qy >= 0.0) continue;
                const double wx = static_cast<double>(x[b]) - x[far],
                             wy = static_cast<double>(y[b]) - y[far];
                const double len2 = px * px + py * py, along = px * wx + py * wy;
                if (!(along > 0.0 && along < len2)) continue;
                const double across = px * wy - py * wx;
                if (across * across < len2) return true; // within a unit
            }
        }
        i = j;
    }
    return false;
}

} // namespace

void hl_load_part(HlDriverState &d, int p, int turn) {
    if (turn <= 0) turn = p;
    const int from = p == 1 ? 0 : d.part_end[p - 2];
    const int to = d.part_end[p - 1];
    d.n = 0;
    // The contours as they came, in the result arrays (free between
    // combinations), for the refinement of those merged third or later.
    std::vector<int16_t> &labels0 = d.out_labels;
    std::vector<float> &x0 = d.out_x, &y0 = d.out_y;
    const bool merged_third_or_later = turn >= 3;
    // Each listed contour copied whole, to the working points and (where it
    // is read) to the contours as they came.
    for (int i = from; i < to; ++i) {
        const int c = d.part_list[i] - 1;
        const int q0 = d.contour_first[c] - 1, q1 = d.contour_last[c];
        if (q1 <= q0) continue;
        const auto m = static_cast<std::size_t>(q1 - q0);
        const auto at = static_cast<std::size_t>(d.n);
        std::copy_n(d.in_labels.begin() + q0, m, d.labels.begin() + at);
        std::copy_n(d.in_x.begin() + q0, m, d.x.begin() + at);
        std::copy_n(d.in_y.begin() + q0, m, d.y.begin() + at);
        if (merged_third_or_later) {
            std::copy_n(d.in_labels.begin() + q0, m, labels0.begin() + at);
            std::copy_n(d.in_x.begin() + q0, m, x0.begin() + at);
            std::copy_n(d.in_y.begin() + q0, m, y0.begin() + at);
        }
        d.n += static_cast<int>(m);
    }
    // From the third part on the working set is a merged result, written
    // in whole units: the part goes on the same grid, so that an edge it
    // shares with an earlier part stays shared (rounding moves such an edge
    // by up to half a unit, beyond the contact band of the kernels).
    // A contour whose needle tip the rounding turns over (see
    // tip_turns_over) keeps its points as they came: rounded, it would
    // cross itself, and its tip would read as a hole in the merge. So does
    // one that the rounding turns over as a whole or flattens into a fold
    // of no width (see rounding_turns_contour_over). A tip
    // the rounding put across the side of a needle beside it goes back to
    // its side (see move_tips_beside_needles).
    if (merged_third_or_later) {
        float *px = d.x.data(), *py = d.y.data();
        for (int k = 0; k < d.n; ++k) {
            px[k] = static_cast<float>(nint_f32(px[k]));
            py[k] = static_cast<float>(nint_f32(py[k]));
        }
        const int16_t *const pl = d.labels.data();
        for (int i = 0; i < d.n;) {
            const int j = hl_next_contour_start(pl, i + 1, d.n);
            if (tip_turns_over(i, j, pl, x0.data(), y0.data(), px, py) ||
                rounding_turns_contour_over(i, j, x0.data(), y0.data(), px, py) ||
                rounding_changes_reading(i, j, pl, x0.data(), y0.data(), px, py)) {
                std::copy(x0.begin() + i, x0.begin() + j, d.x.begin() + i);
                std::copy(y0.begin() + i, y0.begin() + j, d.y.begin() + i);
            } else {
                // Kept on the grid (see move_tips_beside_needles): a curve
                // run that overshoots a corner by a few units and comes back
                // turns such a tip over in the polygon of its points alone,
                // and off the grid its contour would cross itself in the
                // union.
                move_tips_beside_needles(i, j, pl, x0.data(), y0.data(), px, py);
            }
            i = j;
        }
    }
    // Read through its rounded points, a curve run of the part may bend
    // far more than half a unit away from its reading as it came (a biarc
    // whose arcs differ widely in radius turns into two alike): it gets
    // curve points of the part as it came where it strays (parts merged
    // third or later, whatever their place in the list: merged in reverse,
    // the first part of the list is rounded too). A part loaded as it came
    // (merged first or second) reads as it came: nothing strays.
    // A small part of straight sides alone strays nowhere either (see
    // rounded_polygon_strays): the refinement, which would put no point in,
    // is not made, and only the grouping set it clears is cleared.
    if (merged_third_or_later) {
        if (rounded_polygon_strays(d.n, d.labels.data()))
            hl_refine_working_points(d, d.n, labels0, x0, y0);
        else
            d.grouping.reset();
    }
    for (int k = 0; k < 6; ++k) d.frame[k] = d.in_frame[k];
}

void hl_load_slot(HlDriverState &d, int slot, int &status) {
    status = 0;
    HlContourSet &s = d.engine;
    const int k = slot <= 1 ? 0 : 1;
    if (k == 0) {
        // Taken before the load, which may move points of the working set.
        d.slot1_checked = is_checked_outline(d, d.n, d.labels.data(), d.x.data(), d.y.data());
        if (d.slot1_checked && d.kept_read) {
            // The outline the last combination wrote, as its check read it:
            // that reading takes the place of the load, and the points move
            // as the load would move them.
            s.swap(d.kept);
            const auto m = static_cast<std::ptrdiff_t>(d.n);
            std::copy(d.kept_x.begin(), d.kept_x.begin() + m, d.x.begin());
            std::copy(d.kept_y.begin(), d.kept_y.begin() + m, d.y.begin());
        } else {
            s.reset();
            hl_build_polygon(s, d.n, d.labels.data(), d.x.data(), d.y.data(), status);
        }
        d.kept_read = false;
        s.set_end[0] = s.set_end[1] = s.contour_count;
    } else {
        if (d.n > 0) hl_build_polygon(s, d.n, d.labels.data(), d.x.data(), d.y.data(), status);
        s.set_end[1] = s.contour_count;
    }
    s.slot_origin[k] = d.frame[2];
    s.slot_end[k] = d.frame[3];
}

namespace {

// Whether two sides of the closed polygon of points i..j-1 (the last
// repeating the first) that are not neighbours meet.
bool polygon_sides_meet(int i, int j, const float *x, const float *y) {
    const int sides = j - 1 - i;
    for (int p = 0; p < sides; ++p)
        for (int q = p + 2; q < sides; ++q) {
            if (p == 0 && q == sides - 1) continue; // neighbours over the closing point
            const int a = i + p, c = i + q;
            if (hl_pieces_meet(x[a], y[a], x[a + 1], y[a + 1], x[c], y[c], x[c + 1], y[c + 1]))
                return true;
        }
    return false;
}

// Adds to area2 twice the signed area under the sides k -> k + 1 of the
// points from..to-1 (k = from .. to - 2), side by side, and to span (where
// given) the sum of each side's x and y extents; running (where given, with
// span) takes the same area terms as area2. The shares of four sides are
// made at a time where the vector unit allows, each as the scalar
// operations make it, and added in their order.
void add_sides(const float *x, const float *y, int from, int to, double &area2, double *span,
               double *running = nullptr) {
    int k = from;
#if defined(__SSE2__)
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    alignas(16) double a[4], e[4];
    for (; k + 4 < to; k += 4) {
        const __m128 x0 = _mm_loadu_ps(x + k), x1 = _mm_loadu_ps(x + k + 1);
        const __m128 y0 = _mm_loadu_ps(y + k), y1 = _mm_loadu_ps(y + k + 1);
        const __m128d x0l = _mm_cvtps_pd(x0), x0h = _mm_cvtps_pd(_mm_movehl_ps(x0, x0));
        const __m128d x1l = _mm_cvtps_pd(x1), x1h = _mm_cvtps_pd(_mm_movehl_ps(x1, x1));
        const __m128d y0l = _mm_cvtps_pd(y0), y0h = _mm_cvtps_pd(_mm_movehl_ps(y0, y0));
        const __m128d y1l = _mm_cvtps_pd(y1), y1h = _mm_cvtps_pd(_mm_movehl_ps(y1, y1));
        _mm_store_pd(a, _mm_sub_pd(_mm_mul_pd(x0l, y1l), _mm_mul_pd(x1l, y0l)));
        _mm_store_pd(a + 2, _mm_sub_pd(_mm_mul_pd(x0h, y1h), _mm_mul_pd(x1h, y0h)));
        if (span) {
            const __m128 dx = _mm_and_ps(_mm_sub_ps(x1, x0), magnitude);
            const __m128 dy = _mm_and_ps(_mm_sub_ps(y1, y0), magnitude);
            _mm_store_pd(e, _mm_add_pd(_mm_cvtps_pd(dx), _mm_cvtps_pd(dy)));
            _mm_store_pd(e + 2, _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(dx, dx)),
                                           _mm_cvtps_pd(_mm_movehl_ps(dy, dy))));
            if (running) {
                for (int m = 0; m < 4; ++m) {
                    area2 += a[m];
                    *span += e[m];
                    *running += a[m];
                }
            } else {
                for (int m = 0; m < 4; ++m) {
                    area2 += a[m];
                    *span += e[m];
                }
            }
        } else {
            for (int m = 0; m < 4; ++m) area2 += a[m];
        }
    }
#endif
    for (; k + 1 < to; ++k) {
        const double term =
            static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
        area2 += term;
        if (running) *running += term;
        if (span)
            *span += std::fabs(static_cast<double>(x[k + 1] - x[k])) +
                     std::fabs(static_cast<double>(y[k + 1] - y[k]));
    }
}

// A point of a contour taken apart into its lobes.
struct LobePoint {
    int16_t label;
    float x, y;
};

// Twice the signed area of an open ring of points and the length of its
// sides (the closing one included).
void ring_area_and_length(const std::vector<LobePoint> &q, double &area2, double &length) {
    area2 = length = 0.0;
    const std::size_t m = q.size();
    for (std::size_t k = 0; k < m; ++k) {
        const LobePoint &a = q[k], &b = q[k + 1 < m ? k + 1 : 0];
        area2 += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        length += std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
    }
}

// Cuts the open ring q where two of its sides that are not neighbours first
// cross (not along one line) into the lobe between them and the rest, the
// crossing a corner of both: false where no two sides cross so.
bool cut_ring_at_crossing(const std::vector<LobePoint> &q, std::vector<LobePoint> &lobe,
                          std::vector<LobePoint> &rest) {
    const std::size_t m = q.size();
    for (std::size_t p = 0; p < m; ++p) {
        const LobePoint &a = q[p], &b = q[(p + 1) % m];
        for (std::size_t r = p + 2; r < m; ++r) {
            if (p == 0 && r == m - 1) continue; // neighbours over the closing point
            const LobePoint &c = q[r], &e = q[(r + 1) % m];
            if (!hl_pieces_meet(a.x, a.y, b.x, b.y, c.x, c.y, e.x, e.y)) continue;
            const double ux = static_cast<double>(b.x) - a.x, uy = static_cast<double>(b.y) - a.y;
            const double vx = static_cast<double>(e.x) - c.x, vy = static_cast<double>(e.y) - c.y;
            const double det = ux * vy - uy * vx;
            if (det == 0.0) continue;
            const double t = ((static_cast<double>(c.x) - a.x) * vy -
                              (static_cast<double>(c.y) - a.y) * vx) / det;
            // On whole units, as the rest of the written result.
            const LobePoint cross{
                13, static_cast<float>(nint_f32(static_cast<float>(a.x + t * ux))),
                static_cast<float>(nint_f32(static_cast<float>(a.y + t * uy)))};
            const auto put = [&cross](std::vector<LobePoint> &to, const LobePoint &pt) {
                if (pt.x != cross.x || pt.y != cross.y) to.push_back(pt);
            };
            lobe.assign(1, cross);
            for (std::size_t k = p + 1; k <= r; ++k) put(lobe, q[k]);
            rest.assign(1, cross);
            for (std::size_t k = r + 1; k < m; ++k) put(rest, q[k]);
            for (std::size_t k = 0; k <= p; ++k) put(rest, q[k]);
            return true;
        }
    }
    return false;
}

// How wide on average (twice the area over the length) a lobe of a sliver
// must be to stay (units): a region thinner than the three units within
// which a union may differ from its input's region may go with the sliver
// (the polygon through the curve points of a thin lens crosses itself in
// lobes about as wide as the rounding).
constexpr double kWideLobe = 3.0;

// How wide somewhere across itself (see greatest_lobe_width) a lobe thinner
// than kWideLobe on average must be to stay (units): those three units less
// the half unit by which the rounding to whole units may have moved each of
// its sides. A wedge is half as wide on average as at its foot: a hole of
// the input three units wide at its foot and tapering off to nothing, cut
// from a sliver that the rounding turned over along its tail, is beyond
// what a union may drop there.
constexpr double kWideLobeSpot = 2.0;

// The greatest width of the open ring q across itself (see
// ring_greatest_width): a point at a wedge's foot faces the far side across it.
double greatest_lobe_width(const std::vector<LobePoint> &q) {
    return ring_greatest_width(static_cast<int>(q.size()), [&](int i) {
        return std::pair<double, double>(q[i].x, q[i].y);
    });
}

// The lobes of a contour that crosses itself (open ring q) wider than
// kWideLobe on average, or kWideLobeSpot somewhere across themselves, and
// turning the way the contour does (by the sign of turn), each cut off where
// the contour crosses itself; the thinner lobes are left out. depth bounds
// the cuts.
void wide_lobes(const std::vector<LobePoint> &q, double turn, int depth,
                std::vector<std::vector<LobePoint>> &kept) {
    if (q.size() < 3) return;
    std::vector<LobePoint> lobe, rest;
    if (depth < 16 && cut_ring_at_crossing(q, lobe, rest)) {
        wide_lobes(lobe, turn, depth + 1, kept);
        wide_lobes(rest, turn, depth + 1, kept);
        return;
    }
    double area2 = 0.0, length = 0.0;
    ring_area_and_length(q, area2, length);
    if ((area2 > 0.0) == (turn > 0.0) &&
        (std::fabs(area2) >= kWideLobe * length || greatest_lobe_width(q) >= kWideLobeSpot))
        kept.push_back(q);
}

// How far (units) the tip of a fold may lie off the line of its longer side
// for the fold to go from a sliver that is thin only on average (see
// drop_flat_contours): about the rounding to whole units.
constexpr float kSliverFold = 1.0f;

// The closed contour of points i..j-1 (the last repeating the first) without
// its folds no wider than kSliverFold at their tips (see drop_contour_folds;
// a tip read as a curve stays), in l, px, py: true where that took a fold out
// and left a contour no thinner than half a unit on average.
bool wide_without_folds(const int16_t *labels, const float *x, const float *y, int i, int j,
                        std::vector<int16_t> &l, std::vector<float> &px,
                        std::vector<float> &py) {
    l.assign(labels + i, labels + j);
    px.assign(x + i, x + j);
    py.assign(y + i, y + j);
    int m = j - i;
    if (drop_contour_folds(m, l.data(), px.data(), py.data(), kSliverFold, true, false, true,
                           true) == 0 ||
        m < 4)
        return false;
    l.resize(static_cast<std::size_t>(m));
    px.resize(static_cast<std::size_t>(m));
    py.resize(static_cast<std::size_t>(m));
    double area2 = 0.0, length = 0.0;
    for (int k = 0; k + 1 < m; ++k) {
        area2 += static_cast<double>(px[k]) * py[k + 1] - static_cast<double>(px[k + 1]) * py[k];
        length += std::hypot(static_cast<double>(px[k + 1] - px[k]),
                             static_cast<double>(py[k + 1] - py[k]));
    }
    return std::isfinite(area2) && std::fabs(area2) >= 0.5 * length;
}

// How long (units) every side of a speck of three corners may be for it to
// go as a sliver (see drop_flat_contours): a few units, the reach of a lens
// between crossings crowded beside one another. A longer thin triangle is a
// needle whose wide end may stand out of the rest by far more than the
// rounding.
constexpr double kSpeck = 8.0;

// Whether every side of the three corners at x, y (the fourth point
// closing) is no longer than kSpeck.
bool within_speck(const float *x, const float *y) {
    for (int k = 0; k < 3; ++k)
        if (!(std::hypot(static_cast<double>(x[k + 1] - x[k]),
                         static_cast<double>(y[k + 1] - y[k])) <= kSpeck))
            return false;
    return true;
}

// How far (units) the corner of a thin triangle may lie off the line of its
// longest side for the triangle to go as a sliver however long its sides
// (see drop_flat_contours): half a unit, the rounding of its corners to whole
// units. A needle's wide end, at least a unit across on whole units, lies
// further off that side.
constexpr double kFlatTriangle = 0.5;

// Whether the three corners at x, y (the fourth point closing), twice their
// triangle's area being area2, lie within kFlatTriangle of the line of their
// longest side.
bool flat_triangle(const float *x, const float *y, double area2) {
    double longest = 0.0;
    for (int k = 0; k < 3; ++k)
        longest = std::fmax(longest, std::hypot(static_cast<double>(x[k + 1] - x[k]),
                                                static_cast<double>(y[k + 1] - y[k])));
    return longest > 0.0 && std::fabs(area2) <= kFlatTriangle * longest;
}

// Whether a point of the contours at points [0, a) or [b, n) of x, y lies on
// one of the three corners at x[i..i+2], y[i..i+2].
bool shares_a_corner(const float *x, const float *y, int i, int a, int b, int n) {
    for (int k = 0; k < n; ++k) {
        if (k == a) k = b;
        if (k >= n) break;
        for (int c = i; c < i + 3; ++c)
            if (x[k] == x[c] && y[k] == y[c]) return true;
    }
    return false;
}

// Leaves out contours of fewer than three distinct points, and contours
// thinner than half a unit on average (twice the area of their polygon over
// its length) of three corners a few units across, whose sides meet or that
// hold curve points: rounding can flatten a sliver into a contour that encloses nothing, or that runs out
// and back along one curve and crosses itself (where its points do not, its
// reading as arcs may). A contour with curve points whose reading is simple
// and wider than the rounding can make a sliver stays, however close to one
// line its points lie (see hl_contour_reading_holds_area), and turns as its
// arcs tell, where lenses_by_arcs: the result's contours were turned by the
// polygons through their points, which for such a lens may cross itself and
// turn against its arcs. So does a wider contour whose arcs may bow off their
// chords by as much as its polygon holds (see hl_arcs_may_outweigh_chords): a
// counter along a bent stroke 40 units wide and 1800 long, drawn through two
// curve points a side, whose polygon crosses itself and turns the other way.
// Where such a sliver crosses itself, its lobes wider than kWideLobe on
// average (or kWideLobeSpot somewhere across) stay, each a contour of its own
// (see wide_lobes); one thin only for its folds of no width stays without
// them where that leaves it wider (see wide_without_folds).
// With flat_triangles, a thin contour of three corners goes too however long
// its sides, where its corners lie within kFlatTriangle of the line of its
// longest side (see flat_triangle), nowhere wider than the rounding, and one
// of them is a point of another contour: a loop cut off another at that
// point.
// kept_area2 is twice the region area of the contours kept, as
// outline_region_area sums it (every side of them in their order).
void drop_flat_contours(int &n, int16_t *labels, float *x, float *y, double &kept_area2,
                        bool lenses_by_arcs, bool flat_triangles = false) {
    int out = 0, i = 0;
    kept_area2 = 0.0;
    while (i < n) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        // The sides' lengths are taken only where the area does not clear
        // half the sum of their x and y extents (which is at least their
        // length, with a margin far beyond the rounding of the sums).
        double area2 = 0.0, span = 0.0;
        // The sum over the contours kept, this one taken in (kept where it is).
        double running = kept_area2;
        add_sides(x, y, i, j, area2, &span, &running);
        bool thin = false;
        if (!(std::isfinite(area2) && std::isfinite(span) &&
              std::fabs(area2) >= 0.5 * span * (1.0 + 1e-9))) {
            double length = 0.0;
            for (int k = i; k + 1 < j; ++k)
                length += std::hypot(static_cast<double>(x[k + 1] - x[k]),
                                     static_cast<double>(y[k + 1] - y[k]));
            thin = std::fabs(area2) < 0.5 * length;
        }
        // Whether it holds curve points is asked only of a thin contour, or
        // of one whose arcs may outweigh its chords.
        const bool ask = thin || (lenses_by_arcs && j - i >= 4 &&
                                  hl_arcs_may_outweigh_chords(labels, x, y, i, j, area2));
        bool curved = false;
        for (int k = i; ask && k < j && !curved; ++k) curved = labels[k] == 14 || labels[k] == 15;
        double read = 0.0;
        const bool holds = curved && lenses_by_arcs &&
                           hl_contour_reading_holds_area(j - i, labels + i, x + i, y + i, &read);
        // So is a thin contour of three corners within a few units (see
        // kSpeck): a loop that passes three crossings crowded so twice (two
        // curves leaving a corner cross a fraction of a unit beside an edge
        // through it) holds the lens between them, which the rounding leaves
        // as such a speck (within the ink it may turn as the ink does).
        const bool speck =
            thin && j - i == 4 &&
            (within_speck(x + i, y + i) ||
             (flat_triangles && flat_triangle(x + i, y + i, area2) &&
              shares_a_corner(x, y, i, out, j, n)));
        const bool sliver =
            thin && (curved || speck || polygon_sides_meet(i, j, x, y)) && !holds;
        // The polygon of such a contour was turned by its depth; where its
        // arcs turn the other way, the contour runs the other way round (its
        // start point stays), and its sides are summed again.
        if (holds && area2 != 0.0 && (read > 0.0) != (area2 > 0.0)) {
            std::reverse(labels + i + 1, labels + j - 1);
            std::reverse(x + i + 1, x + j - 1);
            std::reverse(y + i + 1, y + j - 1);
            area2 = span = 0.0;
            running = kept_area2;
            add_sides(x, y, i, j, area2, &span, &running);
        }
        // A sliver that crosses itself may hold a lobe wider than the
        // rounding (a stroke's cap at the end of a hairline that the
        // rounding turned over): such lobes stay, each a contour of its own
        // cut off where the contour crosses itself, where they fit in its
        // place.
        if (sliver && j - i >= 5 && area2 != 0.0) {
            static thread_local std::vector<LobePoint> ring;
            static thread_local std::vector<std::vector<LobePoint>> lobes;
            ring.clear();
            for (int k = i; k < j - 1; ++k) ring.push_back({labels[k], x[k], y[k]});
            // The start's role is the closing point's: within a lobe the
            // start is a point like any other.
            ring.front().label = labels[j - 1];
            lobes.clear();
            wide_lobes(ring, area2, 0, lobes);
            std::size_t room = 0;
            for (const auto &lobe : lobes) room += lobe.size() + 1;
            if (!lobes.empty() && room <= static_cast<std::size_t>(j - out)) {
                for (const auto &lobe : lobes) {
                    const int start = out;
                    for (std::size_t k = 0; k <= lobe.size(); ++k, ++out) {
                        const LobePoint &pt = lobe[k % lobe.size()];
                        labels[out] = k == 0 ? int16_t{12} : k == lobe.size() ? int16_t{13}
                                                                              : pt.label;
                        x[out] = pt.x;
                        y[out] = pt.y;
                    }
                    add_sides(x, y, start, out, kept_area2, nullptr);
                }
                i = j;
                continue;
            }
        }
        // A sliver may be thin only on average: a piece wider than the
        // rounding with a fold of no width running out from a corner (a
        // wedge of the outside between two strokes, ending where two sides
        // that the rounding set a tenth of a unit apart part from a shared
        // stretch) is long for its area. Without its folds it stays where it
        // is wide enough.
        static thread_local std::vector<int16_t> fl;
        static thread_local std::vector<float> fx, fy;
        if (sliver && j - i >= 5 && wide_without_folds(labels, x, y, i, j, fl, fx, fy)) {
            const int start = out;
            for (std::size_t k = 0; k < fl.size(); ++k, ++out) {
                labels[out] = fl[k];
                x[out] = fx[k];
                y[out] = fy[k];
            }
            add_sides(x, y, start, out, kept_area2, nullptr);
            i = j;
            continue;
        }
        if (j - i >= 4 && !sliver) {
            kept_area2 = running;
            // Until a contour is left out the points stay where they are.
            if (out == i) {
                out = j;
            } else {
                for (int k = i; k < j; ++k, ++out) {
                    labels[out] = labels[k];
                    x[out] = x[k];
                    y[out] = y[k];
                }
            }
        }
        i = j;
    }
    n = out;
}

// Area of the region of set g (outer contours add, holes subtract).
double set_region_area(const HlContourSet &s, int g) {
    const int first = g == 1 ? 1 : s.set_end[0] + 1, last = s.set_end[g - 1];
    double a = 0.0;
    for (int k = first; k <= last; ++k)
        a += s.sense[k - 1] * std::fabs(static_cast<double>(s.area[k - 1])) / 2.0;
    return a;
}

double set_perimeter(const HlContourSet &s) {
    double len = 0.0;
    for (int k = 1; k <= s.contour_count; ++k) {
        const int f = s.contour_first(k), l = s.contour_last(k);
        for (int p = f; p <= l; ++p) {
            const int q = p == l ? f : p + 1;
            len += std::hypot(static_cast<double>(s.x[q - 1] - s.x[p - 1]),
                              static_cast<double>(s.y[q - 1] - s.y[p - 1]));
        }
    }
    return len;
}

// Region area of the outline a set holds, its contours read through their
// arcs (outer contours turn counter-clockwise, holes clockwise).
double read_region_area(const HlContourSet &s) {
    double a = 0.0;
    const float *xs = s.x.data(), *ys = s.y.data();
    for (int k = 1; k <= s.contour_count; ++k) {
        const int f = s.contour_first(k) - 1, l = s.contour_last(k) - 1;
        if (l < f) continue;
        // Each side's end is the next side's start; the last side closes
        // the contour (taken after the loop, which needs no test for it).
        double qx = xs[f], qy = ys[f];
        auto side = [&](int p, int q)
#if defined(__GNUC__)
            __attribute__((always_inline))
#endif
        {
            const double px = qx, py = qy;
            qx = xs[q];
            qy = ys[q];
            a += px * qy - qx * py;
            const double r = s.r[p];
            if (r == 0.0 || !hl_arc_kind(s.kind[p])) return;
            const double kx = s.cx[p], ky = s.cy[p];
            const double c = (px - kx) * (qy - ky) - (qx - kx) * (py - ky);
            const double r2 = r * r;
            // The arc's share beyond its chord, r^2 (asin u - u) with
            // u = c / r^2: by its series where the arc turns little (the
            // terms left out under a millionth of the share).
            const double u = max_as_fmax(-1.0, min_as_fmin(1.0, c / r2));
            if (std::fabs(u) < 0.2) {
                const double u2 = u * u;
                a += r2 * u * u2 *
                     (1.0 / 6 + u2 * (3.0 / 40 + u2 * (15.0 / 336 + u2 * (105.0 / 3456))));
            } else {
                a += r2 * std::asin(u) - c;
            }
        };
        int p = f;
#if defined(__SSE2__)
        // Two sides at a time: each lane makes the scalar operations, and
        // the chords' and arcs' shares are added to a in their order.
        const int *kinds = s.kind.data();
        const float *rs = s.r.data(), *kxs = s.cx.data(), *kys = s.cy.data();
        alignas(16) double ch[2], sh[2], cs[2], us[2], r2s[2];
        const __m128d one = _mm_set1_pd(1.0), minus_one = _mm_set1_pd(-1.0);
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffll));
        const __m128d fifth = _mm_set1_pd(0.2);
        for (; p + 2 <= l; p += 2) {
            const __m128d px = hl_two_doubles(xs + p), py = hl_two_doubles(ys + p);
            const __m128d nx = hl_two_doubles(xs + p + 1), ny = hl_two_doubles(ys + p + 1);
            _mm_store_pd(ch, _mm_sub_pd(_mm_mul_pd(px, ny), _mm_mul_pd(nx, py)));
            const bool arc0 = rs[p] != 0.f && hl_arc_kind(kinds[p]);
            const bool arc1 = rs[p + 1] != 0.f && hl_arc_kind(kinds[p + 1]);
            if (!arc0 && !arc1) {
                a += ch[0];
                a += ch[1];
                continue;
            }
            const __m128d kx = hl_two_doubles(kxs + p), ky = hl_two_doubles(kys + p), r = hl_two_doubles(rs + p);
            const __m128d c = _mm_sub_pd(_mm_mul_pd(_mm_sub_pd(px, kx), _mm_sub_pd(ny, ky)),
                                         _mm_mul_pd(_mm_sub_pd(nx, kx), _mm_sub_pd(py, ky)));
            const __m128d r2 = _mm_mul_pd(r, r);
            const __m128d u = _mm_max_pd(_mm_min_pd(_mm_div_pd(c, r2), one), minus_one);
            const int small = _mm_movemask_pd(_mm_cmplt_pd(_mm_and_pd(u, magnitude), fifth));
            const __m128d u2 = _mm_mul_pd(u, u);
            const __m128d poly = _mm_add_pd(
                _mm_set1_pd(1.0 / 6),
                _mm_mul_pd(u2, _mm_add_pd(_mm_set1_pd(3.0 / 40),
                                          _mm_mul_pd(u2, _mm_add_pd(_mm_set1_pd(15.0 / 336),
                                                                    _mm_mul_pd(u2, _mm_set1_pd(105.0 / 3456)))))));
            _mm_store_pd(sh, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(r2, u), u2), poly));
            if (small != 3) {
                _mm_store_pd(cs, c);
                _mm_store_pd(us, u);
                _mm_store_pd(r2s, r2);
                for (int m = 0; m < 2; ++m)
                    if (!(small & (1 << m))) sh[m] = r2s[m] * std::asin(us[m]) - cs[m];
            }
            a += ch[0];
            if (arc0) a += sh[0];
            a += ch[1];
            if (arc1) a += sh[1];
        }
        qx = xs[p];
        qy = ys[p];
#endif
        for (; p < l; ++p) side(p, p + 1);
        side(l, f);
    }
    return a / 2.0;
}

// The box of the contour of elements f..l of set s (b as Box{} leaves it),
// as the bounds of its segments' boxes (hl_segment_box), taken in their
// order, make it. Those bounds are the extremes of the contour's points and
// of the circles' extremes its arcs pass: where every point is a number,
// the points' extent is taken four at a time and widened by the arcs
// alone, which gives the same values. Only the sign of a bound at 0 could
// depend on the order the values come in: there, and where a point is no
// number, the segments' boxes are taken one by one.
void result_contour_box(const HlContourSet &s, int f, int l, HlContourSet::Box &b) {
    const HlContourSet::Box none = b;
    const float *xs = s.x.data(), *ys = s.y.data();
    const int *kinds = s.kind.data();
    float xmin = b.xmin, xmax = b.xmax, ymin = b.ymin, ymax = b.ymax;
    bool numbers = true;
    int i = f;
#if defined(__SSE2__)
    if (l - f + 1 >= 8) {
        __m128 lo_x = _mm_set1_ps(xmin), hi_x = _mm_set1_ps(xmax);
        __m128 lo_y = _mm_set1_ps(ymin), hi_y = _mm_set1_ps(ymax);
        __m128 unordered = _mm_setzero_ps();
        for (; i + 3 <= l; i += 4) {
            const __m128 vx = _mm_loadu_ps(xs + i), vy = _mm_loadu_ps(ys + i);
            unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(vx, vy));
            lo_x = _mm_min_ps(vx, lo_x);
            hi_x = _mm_max_ps(vx, hi_x);
            lo_y = _mm_min_ps(vy, lo_y);
            hi_y = _mm_max_ps(vy, hi_y);
        }
        numbers = _mm_movemask_ps(unordered) == 0;
        alignas(16) float a[4], c[4], e[4], g[4];
        _mm_store_ps(a, lo_x);
        _mm_store_ps(c, hi_x);
        _mm_store_ps(e, lo_y);
        _mm_store_ps(g, hi_y);
        for (int m = 0; m < 4; ++m) {
            xmin = min_as_fmin(xmin, a[m]);
            xmax = max_as_fmax(xmax, c[m]);
            ymin = min_as_fmin(ymin, e[m]);
            ymax = max_as_fmax(ymax, g[m]);
        }
    }
#endif
    for (; i <= l; ++i) {
        numbers = numbers && !std::isnan(xs[i]) && !std::isnan(ys[i]);
        xmin = min_as_fmin(xmin, xs[i]);
        xmax = max_as_fmax(xmax, xs[i]);
        ymin = min_as_fmin(ymin, ys[i]);
        ymax = max_as_fmax(ymax, ys[i]);
    }
    b.xmin = xmin;
    b.xmax = xmax;
    b.ymin = ymin;
    b.ymax = ymax;
    if (numbers) {
        // An arc widens the box only where its ends lie on both sides of
        // the upright or the level through its centre (hl_widen_arc_box):
        // those segments are found four at a time where the vector unit
        // allows, by the comparisons hl_widen_arc_box makes.
        const auto widen = [&](int k) {
            const int kind = kinds[k];
            if (kind == 0 || hl_kind_unit(kind) == 0) return;
            const int next = k == l ? f : k + 1;
            hl_widen_arc_box(s, k, xs[next], ys[next], b);
        };
        int k = f;
#if defined(__SSE2__)
        const float *kxs = s.cx.data(), *kys = s.cy.data();
        for (; k + 4 <= l; k += 4) {
            const __m128 kx = _mm_loadu_ps(kxs + k), ky = _mm_loadu_ps(kys + k);
            const __m128 across = _mm_or_ps(
                _mm_xor_ps(_mm_cmplt_ps(_mm_loadu_ps(xs + k), kx),
                           _mm_cmplt_ps(_mm_loadu_ps(xs + k + 1), kx)),
                _mm_xor_ps(_mm_cmplt_ps(_mm_loadu_ps(ys + k), ky),
                           _mm_cmplt_ps(_mm_loadu_ps(ys + k + 1), ky)));
            for (int m = _mm_movemask_ps(across); m != 0; m &= m - 1) widen(k + __builtin_ctz(m));
        }
#endif
        for (; k <= l; ++k) widen(k);
        if (b.xmin != 0.f && b.xmax != 0.f && b.ymin != 0.f && b.ymax != 0.f) return;
    }
    b = none;
    for (int k = f; k <= l; ++k) {
        HlContourSet::Box g;
        hl_segment_box(s, k, k == l ? f : k + 1, g);
        b.xmin = min_as_fmin(b.xmin, g.xmin);
        b.xmax = max_as_fmax(b.xmax, g.xmax);
        b.ymin = min_as_fmin(b.ymin, g.ymin);
        b.ymax = max_as_fmax(b.ymax, g.ymax);
    }
}

// How far inside a contour of a union's sets the union is asked to hold a
// point (units): beyond the rounding of the result to whole units and the
// reading of its arcs.
constexpr double kHeldDepth = 8.0;
// How far inside a contour too thin for a point at kHeldDepth, that the
// trace does not run along anywhere, the union is asked to hold a point.
constexpr double kThinHeldDepth = 1.0;

// Whether the union read in result (contours apart from each other, each
// turning by its depth) leaves out a place that some contour of its sets
// in set s holds: a contour that met the other set, traced as if it lay
// inside it (two contours that share a stretch of one side, ending in a
// corner of both, the walk keeping the other one alone). Each such contour
// of ink that the trace (pieces, the contours taken over whole) does not
// run along at one of its longest segments is asked at a point kHeldDepth
// inside the middle of one of them, where no segment of either set comes
// nearer than that point's own: the union's region holds it there.
// Contours too thin for such a point are asked at kThinHeldDepth where the
// trace runs along none of their segments (a hairline's loop touching the
// other set's contour only at its tip, the four sides there meeting within
// the contact band and the trace keeping the other contour alone); other
// such contours are not asked.
bool union_leaves_out_a_contour(const HlContourSet &s, const HlResultPieces &pieces,
                                const std::vector<int> &whole, const HlContourSet &result) {
    if (s.entry_count <= 0 || result.contour_count <= 0) return false;
    const int nc = s.contour_count;
    static thread_local std::vector<char> met;
    met.assign(static_cast<std::size_t>(nc), 0);
    // c - 1 taken unsigned: one comparison for 1 <= c <= nc. Both sides of
    // an entry are read in one pass.
    {
        const HlContourSet::EntrySide *const e0 = s.entry[0].data();
        const HlContourSet::EntrySide *const e1 = s.entry[1].data();
        for (int e = 0; e < s.entry_count; ++e) {
            const auto k0 = static_cast<unsigned>(e0[e].contour - 1);
            const auto k1 = static_cast<unsigned>(e1[e].contour - 1);
            if (k0 < static_cast<unsigned>(nc)) met[k0] = 1;
            if (k1 < static_cast<unsigned>(nc)) met[k1] = 1;
        }
    }
    // The segments the trace walks whole (element of their first point), and
    // those of the contours taken over whole: the result's outline runs
    // along them.
    static thread_local std::vector<char> walked;
    walked.assign(static_cast<std::size_t>(s.point_count), 0);
    const auto walk = [&](int point) {
        const auto k = static_cast<unsigned>(point - 1);
        if (k < static_cast<unsigned>(s.point_count)) walked[k] = 1;
    };
    // Only the segments of the contours asked below are looked up: those of
    // ink that met the other set (a piece's points lie on its contour).
    const auto asked = [&](int c) {
        const auto k = static_cast<std::size_t>(c - 1);
        return met[k] && s.sense[k] > 0 && static_cast<double>(s.area[k]) != 0.0;
    };
    for (int k = 0; k < pieces.count; ++k) {
        const HlResultPiece &piece = pieces.piece[static_cast<std::size_t>(k)];
        if (piece.direct) continue;
        if (piece.contour >= 1 && piece.contour <= nc && !asked(piece.contour)) continue;
        // Each segment by its first point: the point before it in the
        // piece's run where the piece runs against the contour.
        const std::size_t m = piece.points.size();
        if (m < 2) continue;
        const int *const pts = piece.points.data() + (piece.dir > 0 ? 0 : 1);
        for (std::size_t q = 0; q + 1 < m; ++q) walk(pts[q]);
    }
    for (const int c : whole)
        if (c >= 1 && c <= nc && asked(c))
            for (int p = s.contour_first(c); p <= s.contour_last(c); ++p) walk(p);
    // The result's contour boxes, made when first asked for.
    static thread_local std::vector<HlContourSet::Box> rbox;
    bool boxed = false;
    const auto held = [&](double px, double py) {
        if (!boxed) {
            rbox.assign(static_cast<std::size_t>(result.contour_count), HlContourSet::Box{});
            for (int k = 1; k <= result.contour_count; ++k) {
                const int f = result.contour_first(k) - 1, l = result.contour_last(k) - 1;
                result_contour_box(result, f, l, rbox[static_cast<std::size_t>(k - 1)]);
            }
            boxed = true;
        }
        int inside = 0;
        for (int k = 1; k <= result.contour_count; ++k) {
            const HlContourSet::Box &b = rbox[static_cast<std::size_t>(k - 1)];
            if (!(px >= b.xmin && px <= b.xmax && py >= b.ymin && py <= b.ymax)) continue;
            int where = 1;
            locate_point_in_contour(result, static_cast<float>(px), static_cast<float>(py), k,
                                    where);
            if (where == 0) return true; // on its outline: no judgement
            inside += where < 0;
        }
        return inside % 2 == 1;
    };
    // Whether the way from (mx, my), the middle of segment own, to (px, py)
    // at depth inside it crosses no other segment of the sets: none comes
    // nearer to (px, py) than nearly depth, nor passes (mx, my) closely (a
    // sliver's other side may run within a hair of the middle).
    const auto clear = [&](int own, double mx, double my, double px, double py, double depth) {
        const float reach = static_cast<float>(depth);
        for (int c = 1; c <= nc; ++c) {
            const HlContourSet::Box &cb = s.box[static_cast<std::size_t>(c - 1)];
            if (!(px >= cb.xmin - reach && px <= cb.xmax + reach && py >= cb.ymin - reach &&
                  py <= cb.ymax + reach))
                continue;
            const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
            for (int i = f; i <= l; ++i) {
                if (i == own) continue;
                const HlContourSet::Box &g = s.seg_box[static_cast<std::size_t>(i)];
                if (!(px >= g.xmin - reach && px <= g.xmax + reach && py >= g.ymin - reach &&
                      py <= g.ymax + reach))
                    continue;
                const int j = i == l ? f : i + 1;
                double nx = 0.0, ny = 0.0, pos = 0.0;
                if (hl_nearest_on_segment(s, i, j, px, py, nx, ny, pos) < 0.99 * depth ||
                    hl_nearest_on_segment(s, i, j, mx, my, nx, ny, pos) < 0.1 * depth)
                    return false;
            }
        }
        return true;
    };
    if (s.seg_box.size() < static_cast<std::size_t>(s.point_count) ||
        s.box.size() < static_cast<std::size_t>(nc))
        return false;
    constexpr int kAsked = 3; // segments asked per contour, the longest first
    for (int c = 1; c <= nc; ++c) {
        if (!met[static_cast<std::size_t>(c - 1)] || s.sense[static_cast<std::size_t>(c - 1)] <= 0)
            continue;
        const double turn = s.area[static_cast<std::size_t>(c - 1)];
        if (turn == 0.0) continue;
        const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
        int longest[kAsked] = {-1, -1, -1};
        double length[kAsked] = {0.0, 0.0, 0.0};
        // Segment i to j (the last one, closing the contour, after the loop
        // over the others).
        // The segment from element i, of squared length len.
        auto place = [&](int i, double len)
#if defined(__GNUC__)
            __attribute__((always_inline))
#endif
        {
            // The lengths chosen run from the longest down: one no longer
            // than the last of them takes no place; else it goes before the
            // first it is longer than, the shorter ones moving down a place
            // (element by element: a loop here turns into library calls).
            static_assert(kAsked == 3, "the places are moved one by one");
            if (!(len > length[2])) return;
            const int k = len > length[0] ? 0 : len > length[1] ? 1 : 2;
            if (k <= 1) {
                length[2] = length[1];
                longest[2] = longest[1];
            }
            if (k == 0) {
                length[1] = length[0];
                longest[1] = longest[0];
            }
            length[k] = len;
            longest[k] = i;
        };
        auto consider = [&](int i, int j)
#if defined(__GNUC__)
            __attribute__((always_inline))
#endif
        {
            const double dx = static_cast<double>(s.x[j]) - s.x[i],
                         dy = static_cast<double>(s.y[j]) - s.y[i];
            place(i, dx * dx + dy * dy); // squared until chosen
        };
        int i0 = f;
#if defined(__SSE2__)
        // Two segments at a time, their lengths made as consider makes them:
        // a pair no longer than the shortest chosen is passed over whole.
        {
            const float *xs = s.x.data(), *ys = s.y.data();
            alignas(16) double len[2];
            for (; i0 + 2 <= l; i0 += 2) {
                const __m128d dx = _mm_sub_pd(hl_two_doubles(xs + i0 + 1), hl_two_doubles(xs + i0));
                const __m128d dy = _mm_sub_pd(hl_two_doubles(ys + i0 + 1), hl_two_doubles(ys + i0));
                const __m128d l2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
                if (_mm_movemask_pd(_mm_cmpgt_pd(l2, _mm_set1_pd(length[2]))) == 0) continue;
                _mm_store_pd(len, l2);
                place(i0, len[0]);
                place(i0 + 1, len[1]);
            }
        }
#endif
        for (int i = i0; i < l; ++i) consider(i, i + 1);
        if (l >= f) consider(l, f);
        // A contour whose outline the result runs along at one of these is
        // held there; else the first that has room for a point is asked.
        bool runs_along = false;
        for (int k = 0; k < kAsked && !runs_along; ++k)
            runs_along = longest[k] >= 0 && walked[static_cast<std::size_t>(longest[k])];
        if (runs_along) continue;
        // Whether a point at depth inside the first of the longest segments
        // that has room for it lies outside the union: -1 where none has
        // room, 1 where it lies outside, 0 where the union holds it.
        const auto asked_at = [&](double depth) {
            for (int k = 0; k < kAsked; ++k) {
                const int i = longest[k];
                if (i < 0 || !(length[k] > 4.0 * depth * depth)) break;
                const int j = i == l ? f : i + 1;
                double mx = 0.0, my = 0.0, tx = 0.0, ty = 0.0;
                if (!hl_piece_middle(s, i, s.x[i], s.y[i], s.x[j], s.y[j], std::sqrt(length[k]),
                                     mx, my, tx, ty))
                    continue;
                // Inside lies to the left of a contour turning counter-clockwise.
                const double side = turn > 0.0 ? 1.0 : -1.0;
                const double px = mx - side * ty * depth, py = my + side * tx * depth;
                if (!clear(i, mx, my, px, py, depth)) continue;
                return held(px, py) ? 0 : 1;
            }
            return -1;
        };
        const int out = asked_at(kHeldDepth);
        if (out == 1) return true;
        if (out == 0) continue;
        bool walked_any = false;
        for (int p = f; p <= l && !walked_any; ++p)
            walked_any = walked[static_cast<std::size_t>(p)] != 0;
        if (!walked_any && asked_at(kThinHeldDepth) == 1) return true;
    }
    return false;
}

// Region area of a finished result (outer contours turn counter-clockwise,
// holes clockwise).
double outline_region_area(int n, const int16_t *labels, const float *x, const float *y) {
    double a = 0.0;
    int i = 0;
    while (i < n) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        add_sides(x, y, i, j, a, nullptr);
        i = j;
    }
    return a / 2.0;
}

// Whether the set holds arcs (curve runs of the loaded outlines).
bool has_arcs(const HlContourSet &s) {
    for (int p = 1; p <= s.point_count; ++p)
        if (hl_arc_kind(s.kind[p - 1])) return true;
    return false;
}

// Whether the result's area can be that of the combination of regions of
// areas r1 and r2 in the given mode, within the slack of whole-unit rounding
// and, where curves are written as points (tol > 0), a share of the areas.
// The bounds catch a result that lost or gained whole pieces.
bool plausible_area(int mode, double r1, double r2, double res, double slack, double tol) {
    const double lo = 1.0 - tol, hi = 1.0 + tol;
    switch (mode) {
    case 0: return res <= hi * std::fmin(r1, r2) + slack;
    case 1: return res <= hi * r1 + slack && res >= lo * r1 - hi * r2 - slack;
    case 2: return res <= hi * r2 + slack && res >= lo * r2 - hi * r1 - slack;
    default: return res >= lo * std::fmax(r1, r2) - slack && res <= hi * (r1 + r2) + slack;
    }
}

// Whether the bounds plausible_area compares the result's area with are
// finite numbers (so that a finite slack can only widen them).
bool finite_bounds(double r1, double r2, double res, double tol) {
    const double lo = 1.0 - tol, hi = 1.0 + tol;
    return std::isfinite(res) && std::isfinite(lo * r1 - hi * r2) &&
           std::isfinite(lo * r2 - hi * r1) && std::isfinite(lo * std::fmax(r1, r2)) &&
           std::isfinite(hi * (r1 + r2)) && std::isfinite(hi * std::fmin(r1, r2));
}

// How near (units) both ends of a side of a result of straight sides must
// lie to one straight segment of its source for straight_result_may_stray:
// short of the refinement's tolerance (1.5) by far more than the rounding
// of its probes and distances.
constexpr double kSurelyNear = 1.4;

// The square of the distance of (px, py) from the segment from (ax, ay) to
// (bx, by).
double segment_distance2(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return ex * ex + ey * ey;
}

// Whether hl_refine_result, refining the result of n points (labels, x, y)
// against the set s it was traced from (tolerance 1.5, its first round
// given the result's reading), may put a point in or give up on its work
// bound. false where it surely does neither, and leaves the result as it
// is: every segment of s is straight (no arc, as the refinement tells
// them), every point of the result is a start or a corner and every contour
// closed (its reading is the polygon through its points), and both ends of every side of the
// result lie within kSurelyNear of one segment of s. The distance from a
// segment grows along no side, so every probe of the refinement lies within
// kSurelyNear of that segment, which its index files in the probe's cell
// (it files every segment within a quarter cell, 8 units at least): no
// probe strays. Its work is at most one filled cell per cell a probe lies
// in, times the points of s and the samples of its segments (a cell apart,
// cells 32 units at least) filled into each; that bound, worked out here
// from the sides' extents, must lie below half of the refinement's bound.
bool straight_result_may_stray(const HlContourSet &s, int n, const int16_t *labels,
                               const float *x, const float *y) {
    const int count = s.point_count;
    if (n <= 0 || count <= 0 || s.contour_count <= 0 ||
        s.seg_box.size() < static_cast<std::size_t>(count))
        return true;
    for (int k = 0; k < n; ++k)
        if (labels[k] != 12 && labels[k] != 13) return true;
    // The source's segments (each element's next, kept from call to call),
    // and the samples its cells may file (per cell filled, with a unit for
    // every point of s).
    static thread_local std::vector<int> next_of;
    next_of.assign(static_cast<std::size_t>(count), -1);
    double per_fill = count;
    for (int c = 1; c <= s.contour_count; ++c) {
        const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
        for (int i = f; i <= l; ++i) {
            const int kind = s.kind[static_cast<std::size_t>(i)];
            if (s.r[static_cast<std::size_t>(i)] != 0.f && hl_arc_kind(kind)) return true;
            const int j = i < l ? i + 1 : f;
            next_of[static_cast<std::size_t>(i)] = j;
            per_fill += (std::fabs(static_cast<double>(s.x[j]) - s.x[i]) +
                         std::fabs(static_cast<double>(s.y[j]) - s.y[i])) / 32.0 + 2.0;
        }
    }
    if (!(per_fill < 1e12)) return true;
    // The segment that held the last side: the next side mostly lies along
    // it or the one after it.
    int hint = 0;
    const auto holds = [&](int i, double ax, double ay, double bx, double by) {
        const HlContourSet::Box &g = s.seg_box[static_cast<std::size_t>(i)];
        const double r = kSurelyNear;
        if (ax < g.xmin - r || ax > g.xmax + r || ay < g.ymin - r || ay > g.ymax + r ||
            bx < g.xmin - r || bx > g.xmax + r || by < g.ymin - r || by > g.ymax + r)
            return false;
        const int j = next_of[static_cast<std::size_t>(i)];
        if (j < 0) return false;
        const double sx = s.x[i], sy = s.y[i], ex = s.x[j], ey = s.y[j];
        return segment_distance2(ax, ay, sx, sy, ex, ey) <= r * r &&
               segment_distance2(bx, by, sx, sy, ex, ey) <= r * r;
    };
    double fills = 0.0;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        // Read back, a contour closes from its last point but one to its
        // start: that is a side here only where the last point is the start.
        if (x[j - 1] != x[i] || y[j - 1] != y[i]) return true;
        // Every side of the contour, the one back to its start included.
        for (int k = i; k < j; ++k) {
            const int m = k + 1 < j ? k + 1 : i;
            const double ax = x[k], ay = y[k], bx = x[m], by = y[m];
            fills += (std::fabs(bx - ax) + std::fabs(by - ay)) / 32.0 + 4.0;
            bool held = false;
            for (int t = 0; t < 2 && !held; ++t) {
                const int e = hint + t < count ? hint + t : 0;
                if (holds(e, ax, ay, bx, by)) {
                    held = true;
                    hint = e;
                }
            }
            for (int e = 0; e < count && !held; ++e)
                if (holds(e, ax, ay, bx, by)) {
                    held = true;
                    hint = e;
                }
            if (!held) return true;
        }
        i = j;
    }
    return !(fills * per_fill < 1e7);
}

// Whether every point of the set is a finite number small enough that the
// sides' lengths, and so the perimeter, are finite.
bool finite_points(const HlContourSet &s) {
    // Every point is read (no early way out), four at a time where the
    // vector unit allows.
    bool finite = true;
    int p = 0;
    const float *px = s.x.data(), *py = s.y.data();
#if defined(__SSE2__)
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 limit = _mm_set1_ps(1e30f);
    __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (; p + 4 <= s.point_count; p += 4) {
        const __m128 ax = _mm_and_ps(_mm_loadu_ps(px + p), magnitude);
        const __m128 ay = _mm_and_ps(_mm_loadu_ps(py + p), magnitude);
        all = _mm_and_ps(all, _mm_and_ps(_mm_cmplt_ps(ax, limit), _mm_cmplt_ps(ay, limit)));
    }
    finite = _mm_movemask_ps(all) == 0xF;
#endif
    for (; p < s.point_count; ++p)
        finite &= (std::fabs(px[p]) < 1e30f) & (std::fabs(py[p]) < 1e30f);
    return finite;
}

// How far (px, py) lies from the reading of the side from point k of the
// m points of an outline in labels, x, y to the next (loaded into set, which
// the arrays' closing points may move in); -1 where the outline cannot be
// read or the side is not found in its reading.
double distance_from_side_reading(HlContourSet &set, int m, int16_t *labels, float *x,
                                  float *y, int k, double px, double py) {
    const double none = -1.0;
    set.reset();
    int st = 0;
    hl_build_polygon(set, m, labels, x, y, st);
    if (st != 0) return none;
    // The read-back contours follow the outline's contours of three points
    // or more, and the pieces of each its points but the closing one.
    int c = 0;
    for (int a = 0; a < m;) {
        const int j = hl_next_contour_start(labels, a + 1, m);
        if (j - 1 - a >= 2) ++c;
        if (k >= a && k < j) {
            if (j - 1 - a < 2 || k >= j - 1 || c > set.contour_count) return none;
            const int f = set.contour_first(c) - 1, l = set.contour_last(c) - 1;
            int piece = -1;
            double best = std::numeric_limits<double>::infinity();
            for (int p = f; p <= l; ++p) {
                if (p == f || set.label[static_cast<std::size_t>(p)] != 0) ++piece;
                if (piece > k - a) break;
                if (piece < k - a) continue;
                double nx = 0.0, ny = 0.0, pos = 0.0;
                best = std::min(best, hl_nearest_on_segment(set, p, p == l ? f : p + 1, px, py,
                                                            nx, ny, pos));
            }
            return best < std::numeric_limits<double>::infinity() ? best : none;
        }
        a = j;
    }
    return none;
}

// Whether two contours of s have bounding boxes that agree within
// kCopyShift on every side: a contour drawn twice, the copy shifted a few
// units (see the union's measure of every piece against its run in
// hl_merge_step). Most sets have no such pair and are passed over at the
// cost of one look at each point.
bool has_shifted_copy(const HlContourSet &s) {
    constexpr float kCopyShift = 8.f;
    struct Box {
        float x0, y0, x1, y1;
    };
    static thread_local std::vector<Box> boxes;
    boxes.clear();
    for (int c = 1; c <= s.contour_count; ++c) {
        const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
        if (f < 0 || l < f || static_cast<std::size_t>(l) >= s.x.size()) continue;
        Box b{s.x[f], s.y[f], s.x[f], s.y[f]};
        for (int i = f + 1; i <= l; ++i) {
            b.x0 = std::min(b.x0, s.x[i]);
            b.x1 = std::max(b.x1, s.x[i]);
            b.y0 = std::min(b.y0, s.y[i]);
            b.y1 = std::max(b.y1, s.y[i]);
        }
        for (const Box &o : boxes)
            if (std::fabs(o.x0 - b.x0) <= kCopyShift && std::fabs(o.x1 - b.x1) <= kCopyShift &&
                std::fabs(o.y0 - b.y0) <= kCopyShift && std::fabs(o.y1 - b.y1) <= kCopyShift)
                return true;
        boxes.push_back(b);
    }
    return false;
}

// Whether every point of the refined outline (m points) that the written
// one (n points, the same in order but for those put in) lacks lies outside
// the reading of the written one (no contour of it winds about the point);
// false where the refined outline is not the written one with points put in.
bool points_put_in_lie_outside(const HlContourSet &reading, int n, const int16_t *labels,
                               const float *x, const float *y, int m, const int16_t *rl,
                               const float *rx, const float *ry) {
    int i = 0;
    for (int j = 0; j < m; ++j) {
        if (i < n && rl[j] == labels[i] && rx[j] == x[i] && ry[j] == y[i]) {
            ++i;
            continue;
        }
        int w = 0;
        for (int c = 1; c <= reading.contour_count; ++c)
            w += hl_winding_number(reading, c, rx[j], ry[j]);
        if (w != 0) return false;
    }
    return i == n;
}

// Where a merge step's refined result overlaps, a sliver thinner than the
// rounding is mostly the cause: two arcs a unit or two apart (two lobes of
// opposite turns drawn nearly over each other), each given curve points
// whose readings then bend across the other. Left unrefined, the result
// keeps a stray of several units along every curve run cut at a crossing,
// far from the sliver. So the written result (n points in labels, x, y) is
// refined again against the step's sets s, every piece also measured against
// the run of the source between its ends (a side of the sliver bent towards
// its other edge lies near that edge's source, where the nearest source point
// shows no stray), and the points that refinement puts in go into the
// written result one at a time, in order: each stays where the result then
// neither overlaps as the step judges it nor crosses in its reading (see
// outline_contours_cross). true where some point stayed, with the result in
// rl, rx, ry (rn points) and its reading left in d.check as
// result_contours_overlap leaves it.
bool refine_clear_of_crossings(HlDriverState &d, const HlContourSet &s, int n,
                               const std::vector<int16_t> &labels, const std::vector<float> &x,
                               const std::vector<float> &y, int &rn, std::vector<int16_t> &rl,
                               std::vector<float> &rx, std::vector<float> &ry) {
    std::copy(labels.begin(), labels.begin() + n, rl.begin());
    std::copy(x.begin(), x.begin() + n, rx.begin());
    std::copy(y.begin(), y.begin() + n, ry.begin());
    int m = n;
    // A refinement that runs out of work here leaves the step as it stood
    // (its result unrefined), not the whole union to be distrusted.
    const bool ran_out = hl_refinement_ran_out();
    hl_refine_result(s, d.check, HlDriverState::kMaxPoints, m, rl.data(), rx.data(), ry.data(),
                     1.5, true, nullptr, d.mode, true);
    if (!ran_out && hl_refinement_ran_out()) {
        hl_refinement_clear_ran_out();
        return false;
    }
    if (m <= n) return false;
    // The points put in: the written ones follow in order among them. A
    // refinement that dropped a written point (one the reading took as one
    // with the point before it) is not taken apart.
    static thread_local std::vector<char> put;
    put.assign(static_cast<std::size_t>(m), 1);
    int k = 0;
    for (int i = 0; i < m && k < n; ++i) {
        const auto ui = static_cast<std::size_t>(i), uk = static_cast<std::size_t>(k);
        if (rl[ui] == labels[uk] && rx[ui] == x[uk] && ry[ui] == y[uk]) {
            put[ui] = 0;
            ++k;
        }
    }
    if (k != n) return false;
    // The written points, the points put in that stayed and the one at with.
    static thread_local std::vector<int16_t> cl;
    static thread_local std::vector<float> cx, cy;
    const auto gather = [&](int with) {
        cl.clear();
        cx.clear();
        cy.clear();
        for (int i = 0; i < m; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            if (put[ui] == 1 && i != with) continue;
            cl.push_back(rl[ui]);
            cx.push_back(rx[ui]);
            cy.push_back(ry[ui]);
        }
        return static_cast<int>(cl.size());
    };
    const auto clear = [&](int c) {
        return !result_contours_overlap(d.check, c, cl.data(), cx.data(), cy.data(),
                                        d.read_x.data(), d.read_y.data(), d.last_try) &&
               !outline_contours_cross(c, cl.data(), cx.data(), cy.data());
    };
    // A point of one side of the sliver may cross the other side's reading
    // until that side has its points: those that did not stay are tried
    // once more after all the others. Where the sliver is thinner than a
    // unit, such a point rounded to whole units may lie on the other side's
    // reading, and the two readings then cross wherever the rounding puts
    // it; left out, its side's reading strays by several units. So in that
    // last try a point that still cannot stay is tried a unit or two off,
    // nearest first (an offset across the other side makes the readings
    // cross and is refused like the point): it goes in where it lies off by
    // a unit less than its side's reading without it lies from it. The
    // result is then judged as any other: where its reading still runs along
    // the other side's, the union's later checks refuse the try.
    static constexpr int kBeside[20][2] = {
        {-1, 0}, {1, 0},  {0, -1}, {0, 1},   {-1, -1}, {1, -1}, {-1, 1},
        {1, 1},  {-2, 0}, {2, 0},  {0, -2},  {0, 2},   {-2, -1}, {2, -1},
        {-2, 1}, {2, 1},  {-1, -2}, {1, -2}, {-1, 2},  {1, 2}};
    static thread_local std::unique_ptr<HlContourSet> without;
    bool stayed = false;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < m; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            if (put[ui] != 1) continue;
            bool ok = clear(gather(i));
            const float px = rx[ui], py = ry[ui];
            double stray = 0.0;
            if (round == 1 && !ok) {
                if (!without) without = std::make_unique<HlContourSet>();
                const int c = gather(-1);
                int before = -1;
                for (int j = 0; j < i; ++j) before += put[static_cast<std::size_t>(j)] != 1;
                stray = distance_from_side_reading(*without, c, cl.data(), cx.data(), cy.data(),
                                                   before, px, py);
            }
            for (int b = 0; round == 1 && !ok && b < 20; ++b) {
                const double off = std::hypot(kBeside[b][0], kBeside[b][1]);
                if (off + 1.0 > stray) break;
                rx[ui] = px + static_cast<float>(kBeside[b][0]);
                ry[ui] = py + static_cast<float>(kBeside[b][1]);
                ok = clear(gather(i));
            }
            if (ok) {
                put[ui] = 2;
                stayed = true;
            } else {
                rx[ui] = px;
                ry[ui] = py;
            }
        }
    if (!stayed) return false;
    const int c = gather(-1);
    if (result_contours_overlap(d.check, c, cl.data(), cx.data(), cy.data(), d.read_x.data(),
                                d.read_y.data(), d.last_try))
        return false;
    std::copy(cl.begin(), cl.end(), rl.begin());
    std::copy(cx.begin(), cx.end(), rx.begin());
    std::copy(cy.begin(), cy.end(), ry.begin());
    rn = c;
    return true;
}

// How far (units) from a fold's tip the arc that a slit's end points at may
// lie for the tip to pin it (see pin_arcs_round_fold_tips): beyond the
// rounding of the tip's own sides (a corner moved by up to 0.71 onto whole
// units), and within the allowance of a union.
constexpr double kPinFrom = 0.75;
constexpr double kPinTo = 3.0;

// The nearest point of the reading of set s (lines and arcs, the arcs
// followed to within 0.05 units) along the ray from (px, py) in the unit
// direction (ux, uy), between kPinFrom and kPinTo along it; false where none
// lies there.
bool source_along_ray(const HlContourSet &s, double px, double py, double ux, double uy,
                      double &hx, double &hy) {
    static thread_local std::vector<double> ix, iy, lx, ly;
    double best = kPinTo;
    bool found = false;
    for (int c = 1; c <= s.contour_count; ++c) {
        const int f = s.contour_first(c), l = s.contour_last(c);
        for (int e = f; e <= l; ++e) {
            const int q = e < l ? e + 1 : f;
            const double ax = s.x[e - 1], ay = s.y[e - 1], bx = s.x[q - 1], by = s.y[q - 1];
            const bool arc = s.kind[e - 1] % 10 == 1 && s.r[e - 1] != 0.f;
            if (arc) {
                const double cx = s.cx[e - 1], cy = s.cy[e - 1];
                const double rad = std::hypot(ax - cx, ay - cy);
                if (std::fabs(std::hypot(px - cx, py - cy) - rad) > kPinTo) continue;
            } else if (segment_distance2(px, py, ax, ay, bx, by) > kPinTo * kPinTo) {
                continue;
            }
            lx.assign(1, ax);
            ly.assign(1, ay);
            if (arc) {
                ix.clear();
                iy.clear();
                hl_arc_inner_points(s, e - 1, q - 1, 0.05, ix, iy);
                lx.insert(lx.end(), ix.begin(), ix.end());
                ly.insert(ly.end(), iy.begin(), iy.end());
            }
            lx.push_back(bx);
            ly.push_back(by);
            for (std::size_t k = 0; k + 1 < lx.size(); ++k) {
                // The ray p + u (ux, uy) against the piece a + v (w), v in [0, 1].
                const double wx = lx[k + 1] - lx[k], wy = ly[k + 1] - ly[k];
                const double den = ux * wy - uy * wx;
                if (den == 0.0) continue;
                const double dx = lx[k] - px, dy = ly[k] - py;
                const double u = (dx * wy - dy * wx) / den;
                const double v = (dx * uy - dy * ux) / den;
                if (v < 0.0 || v > 1.0 || u < kPinFrom || u >= best) continue;
                best = u;
                hx = px + u * ux;
                hy = py + u * uy;
                found = true;
            }
        }
    }
    return found;
}

// A slit whose end, a fold's tip of the contour, lies within a unit or two of
// the arc across it (the slit between a stem's straight side and the curve
// that leaves the stem's foot): the arc's chord runs beyond the tip, and the
// judgement of a crossing by chords, which allows a curve side only the bow
// of the circle through its neighbouring curve point, reads the tip as lying
// across the side where that circle bows less than the arcs do (a curve point
// put in further along the curve flattens it). The refinement, which puts
// points where the reading strays more than its tolerance, puts none there:
// the reading may pass the tip within a tenth of a unit. Each curve side of
// the outline (n points) whose chord the straight side of such a tip crosses,
// the tip lying across it, gets a curve point of the source s where the
// perpendicular from the chord through the tip meets the source's reading
// beyond the tip (see source_along_ray), on whole units: its chords then
// pass the tip on the arc's side. The outline with those points in ol, ox,
// oy; false where no side gets one.
bool pin_arcs_round_fold_tips(const HlContourSet &s, int n, const int16_t *l, const float *x,
                              const float *y, std::vector<int16_t> &ol, std::vector<float> &ox,
                              std::vector<float> &oy) {
    struct Pin {
        int after;
        float x, y;
    };
    static thread_local std::vector<Pin> pins;
    pins.clear();
    const auto cross = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(l, i + 1, n);
        // Points i..j-2; j-1 closes the contour on i and takes its role.
        const int m = j - i - 1;
        const auto at = [&](int k) { return i + ((k % m) + m) % m; };
        const auto role = [&](int k) { return k == i ? l[j - 1] : l[k]; };
        for (int tk = 0; m >= 4 && tk < m; ++tk) {
            const int t = at(tk), tp = at(tk - 1), tn = at(tk + 1);
            if (role(t) == 14) continue;
            const double tx = x[t], ty = y[t];
            if ((tx - x[tp]) * (x[tn] - tx) + (ty - y[tp]) * (y[tn] - ty) >= 0.0) continue;
            for (int ak = 0; ak < m; ++ak) {
                const int a = at(ak), b = at(ak + 1);
                if (a == t || b == t || (role(a) != 14 && role(b) != 14)) continue;
                const double ax = x[a], ay = y[a], bx = x[b], by = y[b];
                const double lx = bx - ax, ly = by - ay, len = std::hypot(lx, ly);
                if (len == 0.0) continue;
                const double along = ((tx - ax) * lx + (ty - ay) * ly) / (len * len);
                if (along <= 0.0 || along >= 1.0) continue;
                const double ct = cross(ax, ay, bx, by, tx, ty);
                bool across = false;
                for (const int o : {tp, tn}) {
                    if (role(o) == 14 || o == a || o == b) continue;
                    const double co = cross(ax, ay, bx, by, x[o], y[o]);
                    if ((ct > 0.0) != (co > 0.0) && ct != 0.0 && co != 0.0 &&
                        (cross(tx, ty, x[o], y[o], ax, ay) > 0.0) !=
                            (cross(tx, ty, x[o], y[o], bx, by) > 0.0))
                        across = true;
                }
                if (!across) continue;
                // Away from the chord, through the tip.
                const double sg = ct > 0.0 ? 1.0 : -1.0;
                const double ux = -ly / len * sg, uy = lx / len * sg;
                double hx = 0.0, hy = 0.0;
                if (!source_along_ray(s, tx, ty, ux, uy, hx, hy)) continue;
                const auto px = static_cast<float>(nint_f32(static_cast<float>(hx)));
                const auto py = static_cast<float>(nint_f32(static_cast<float>(hy)));
                if ((px == x[a] && py == y[a]) || (px == x[b] && py == y[b]) ||
                    (px == x[t] && py == y[t]))
                    continue;
                const bool taken = std::any_of(pins.begin(), pins.end(),
                                               [&](const Pin &q) { return q.after == a; });
                if (!taken) pins.push_back({a, px, py});
            }
        }
        i = j;
    }
    if (pins.empty() || n + static_cast<int>(pins.size()) > HlDriverState::kMaxPoints) return false;
    ol.clear();
    ox.clear();
    oy.clear();
    // A pin goes right after the side's first point (before the closing
    // point where the side closes the contour).
    for (int k = 0; k < n; ++k) {
        ol.push_back(l[k]);
        ox.push_back(x[k]);
        oy.push_back(y[k]);
        for (const Pin &q : pins)
            if (q.after == k) {
                ol.push_back(14);
                ox.push_back(q.x);
                oy.push_back(q.y);
            }
    }
    return true;
}

// Reads the m points of one contour into this thread's scratch set; null
// where they do not read as one contour. The load moves closing points: it
// reads a copy.
const HlContourSet *read_one_contour(int m, const int16_t *labels, const float *x,
                                     const float *y) {
    static thread_local std::unique_ptr<HlContourSet> set;
    static thread_local std::vector<int16_t> cl;
    static thread_local std::vector<float> cx, cy;
    if (m < 4) return nullptr;
    if (!set) set = std::make_unique<HlContourSet>();
    cl.assign(labels, labels + m);
    cx.assign(x, x + m);
    cy.assign(y, y + m);
    set->reset();
    int st = 0;
    hl_build_polygon(*set, m, cl.data(), cx.data(), cy.data(), st);
    if (st != 0 || set->contour_count != 1) return nullptr;
    return set.get();
}

} // namespace

void hl_drop_flat_contours(int &n, int16_t *labels, float *x, float *y, bool lenses_by_arcs) {
    double kept_area2 = 0.0;
    drop_flat_contours(n, labels, x, y, kept_area2, lenses_by_arcs, true);
}

bool hl_contour_reading_area(int m, const int16_t *labels, const float *x, const float *y,
                             double &area, double *length) {
    const HlContourSet *set = read_one_contour(m, labels, x, y);
    if (!set) return false;
    area = read_region_area(*set);
    if (length) *length = set_perimeter(*set);
    return true;
}

bool hl_arcs_may_outweigh_chords(const int16_t *labels, const float *x, const float *y, int i,
                                 int j, double area2) {
    double chords2 = 0.0;
    for (int k = i; k + 1 < j; ++k) {
        if (labels[k] != 14 && labels[k] != 15 && labels[k + 1] != 14 && labels[k + 1] != 15)
            continue;
        const double dx = static_cast<double>(x[k + 1]) - x[k];
        const double dy = static_cast<double>(y[k + 1]) - y[k];
        chords2 += dx * dx + dy * dy;
    }
    return !(chords2 < std::fabs(area2));
}

bool hl_curve_point_beside_neighbour(int i, int j, const int16_t *labels, const float *x,
                                     const float *y) {
    const int m = j - 1 - i; // distinct points
    if (m < 3) return false;
    for (int k = 0; k < m; ++k) {
        const int b = i + k;
        if (labels[b] != 14 && labels[b] != 15) continue;
        for (const int a : {i + (k + m - 1) % m, i + (k + 1) % m}) {
            const double dx = static_cast<double>(x[a]) - x[b],
                         dy = static_cast<double>(y[a]) - y[b];
            if (dx * dx + dy * dy < 1.0) return true;
        }
    }
    return false;
}

bool hl_contour_reading_holds_area(int m, const int16_t *labels, const float *x, const float *y,
                                   double *area) {
    const HlContourSet *set = read_one_contour(m, labels, x, y);
    if (!set) return false;
    const int f = set->contour_first(1) - 1, l = set->contour_last(1) - 1;
    const float *sx = set->x.data(), *sy = set->y.data();
    double length = 0.0;
    for (int p = f, q = l; p <= l; q = p, ++p)
        length += std::hypot(static_cast<double>(sx[p]) - sx[q],
                             static_cast<double>(sy[p]) - sy[q]);
    const double a = read_region_area(*set);
    if (!(std::fabs(a) >= 0.5 * length)) return false;
    if (outline_reading_crosses(m, labels, x, y)) return false;
    if (area) *area = a;
    return true;
}

void hl_merge_step(HlDriverState &d, int &status) {
    status = 0;
    d.kept_read = false;
    HlContourSet &s = d.engine;
    HlCombination &cb = *d.combination;
    const int pass = d.pass;
    const int c1 = s.set_end[0], c2 = s.set_end[1] - s.set_end[0];
    if (s.set_end[1] != s.contour_count) {
        status = 1;
        return;
    }
    s.mode_word = (c1 == 0 ? 1 : 0) + (c2 == 0 ? 2 : 0);
    // Placement of the slots.
    float shift = 0.f;
    if (d.shift_mode == 0)
        shift = -d.overlap;
    else if (d.shift_mode == 1)
        shift = d.offset + (s.slot_end[0] - s.slot_origin[1] - d.overlap);
    const float offset = d.offset + (s.slot_end[1] - s.slot_origin[1] - d.overlap);
    const bool shift_set1 = d.mode == 2;
    if (shift != 0.f) {
        const int from = shift_set1 ? 1 : s.contour_first(c1 + 1);
        const int to = shift_set1 ? (c1 > 0 ? s.contour_last(c1) : 0) : s.point_count;
        const float dx = shift_set1 ? -shift : shift;
        if (shift_set1 ? c1 > 0 : c2 > 0) {
            for (int p = from; p <= to; ++p) {
                s.x[p - 1] += dx;
                if (s.kind[p - 1] != 0) s.cx[p - 1] += dx;
            }
        }
    }
    int st = 0;
    contour_set_boxes(s);
    hl_contour_areas(s);
    contour_set_nesting(s, st);
    if (st == 0) hl_find_intersections(s, 1, d.mode, st);
    if (st == 0) contour_set_link_intersections(s, cb, d.mode, st);
    if (st != 0) {
        status = 1;
        return;
    }
    cb.output_order.clear();
    cb.depth.clear();
    // Slot 1 holds the result the last combination wrote (see hl_load_slot).
    cb.set1_written = d.slot1_checked;
    // The pieces of the traced contours, read once for the result's boxes,
    // its order and its walk (kept from step to step).
    static thread_local HlResultPieces pieces;
    hl_read_result_pieces(s, cb, pieces);
    if (pass > 0 && cb.result_count() > 0) {
        result_boxes_and_order(s, cb, pieces, st);
        if (st != 0) {
            status = 1;
            return;
        }
    }
    // The result goes to scratch first: a failed combination leaves the
    // working set as it was. The result arrays live in the driver state and
    // are kept from step to step (they take the working set's old arrays in
    // the swap below).
    std::vector<int16_t> &labels = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    int n = 0;
    bool checked = false; // the result has passed the checks below
    bool kept_read = false; // and d.kept holds its reading
    // Twice the result's region area, where the points are still those the
    // flat contours' pass summed it over.
    double written_area2 = 0.0;
    bool area_summed = false;
    if (cb.result_count() > 0) {
        hl_trace_result(s, cb, pieces, HlDriverState::kMaxPoints, n, labels.data(), x.data(),
                        y.data(), st);
        if (st != 0) {
            status = 1;
            return;
        }
        if (pass > 0) {
            drop_points_on_lines(n, labels.data(), x.data(), y.data());
            split_pinched_contours(HlDriverState::kMaxPoints, n, labels.data(), x.data(),
                                   y.data(), d.last_step, &d.check);
            drop_flat_contours(n, labels.data(), x.data(), y.data(), written_area2,
                               d.keep_lenses_by_arcs);
            area_summed = true;
            // A combination of slot 1 alone, loaded from a result that passed
            // these checks, that writes that result again: the check gives
            // the same answer, and the refinement reads every contour on its
            // source (the same points read the same way) and adds nothing.
            const bool rewritten = d.slot1_checked && c2 == 0 && shift == 0.f &&
                                   is_checked_outline(d, n, labels.data(), x.data(), y.data());
            // The check reads the result into d.check; the reading of the
            // result that is kept goes to d.kept (for the next load of slot 1).
            bool read = false;
            if (!rewritten) {
                // A corner that the rounding put a fraction of a unit across
                // a side of its own contour, where the contour came back to
                // touch itself, makes the contour read as overlapping
                // itself: such corners go back to their side, and the
                // result is judged again.
                // (mended: true where one of these mends leaves the traced
                // result clear.)
                const auto mended = [&]() {
                    static thread_local std::vector<int16_t> traced_labels;
                    static thread_local std::vector<float> traced_x, traced_y;
                    traced_labels.assign(labels.begin(), labels.begin() + n);
                    traced_x.assign(x.begin(), x.begin() + n);
                    traced_y.assign(y.begin(), y.begin() + n);
                    const int traced_n = n;
                    if (hl_move_corners_off_own_sides(n, labels.data(), x.data(), y.data(),
                                                      nullptr, false, d.needles_along_folds) &&
                        !result_contours_overlap(d.check, n, labels.data(), x.data(), y.data(),
                                                 d.read_x.data(), d.read_y.data(), d.last_try))
                        return true;
                    // A hole pinched against its holder stays joined to
                    // it (see split_pinched_contours), and the joined
                    // contour is judged as one: a fold's tip of the hole
                    // lying within the margin of the holder's side (a
                    // counter's tip a unit off the arc of the side it
                    // points at) reads as the contour crossing itself,
                    // where the two as contours of their own are judged
                    // apart. The traced result with its pinched holes
                    // parted is judged so, and taken where it passes.
                    n = traced_n;
                    std::copy(traced_labels.begin(), traced_labels.end(), labels.begin());
                    std::copy(traced_x.begin(), traced_x.end(), x.begin());
                    std::copy(traced_y.begin(), traced_y.end(), y.begin());
                    const int joined = count_contours(n, labels.data());
                    return split_pinched_contours(HlDriverState::kMaxPoints, n, labels.data(),
                                                  x.data(), y.data(), true, &d.check) == 0 &&
                           count_contours(n, labels.data()) != joined &&
                           !result_contours_overlap(d.check, n, labels.data(), x.data(),
                                                    y.data(), d.read_x.data(), d.read_y.data(),
                                                    d.last_try);
                };
                // The walk writes the joints of a curve run's biarcs as curve
                // points where a piece of the run is long or the run leaves a
                // needle's tip, and the arcs read through them on whole units
                // may cross the other side of a stroke thinner than a unit
                // (the two long arcs of a bowl's stroke, two hundredths of a
                // unit apart at their nearest, read through such joints
                // crossed each other, where the arcs through the loaded
                // points alone, rounded, kept apart). Where no mend clears the
                // traced result in the last try of a union (see
                // HlDriverState::last_try), made where every other try
                // failed, it is traced again with such runs written through
                // their loaded points alone, and judged the same way. Not in
                // the tries before: a step that fails there gives way to the
                // later tries, and a result traced so in its place came out
                // far off the letter's region.
                const auto traced_again = [&]() {
                    int again = 0;
                    hl_trace_result(s, cb, pieces, HlDriverState::kMaxPoints, n, labels.data(),
                                    x.data(), y.data(), again, true);
                    if (again != 0) return false;
                    drop_points_on_lines(n, labels.data(), x.data(), y.data());
                    split_pinched_contours(HlDriverState::kMaxPoints, n, labels.data(), x.data(),
                                           y.data(), d.last_step, &d.check);
                    drop_flat_contours(n, labels.data(), x.data(), y.data(), written_area2,
                                       d.keep_lenses_by_arcs);
                    return !result_contours_overlap(d.check, n, labels.data(), x.data(),
                                                    y.data(), d.read_x.data(), d.read_y.data(),
                                                    d.last_try) ||
                           mended();
                };
                if (result_contours_overlap(d.check, n, labels.data(), x.data(), y.data(),
                                            d.read_x.data(), d.read_y.data(), d.last_try)) {
                    // The corners moved (or the combination failed).
                    area_summed = false;
                    if (!mended() && !(d.last_try && traced_again())) {
                        status = 1;
                        return;
                    }
                } else if (d.mode == 3 && d.merged_on) {
                    // Such a corner a fraction of a unit beside the side it
                    // lies across (within the margin of that check), where a
                    // needle's tip comes back along its other side, leaves
                    // the contour crossing itself: the tip turns into a loop
                    // winding against the rest of its contour, and the next
                    // combination, which reads every side of a contour by
                    // the contour's turn, takes that loop's inside for
                    // outside and the outside for ink. In a working set that
                    // a later part is merged into, the corner goes back to
                    // its side too (where the result still passes); the
                    // union's last result is judged as a whole by the tries.
                    // (Looked for only where a needle's tip lies within a
                    // unit beside the side of a needle next to it, as such a
                    // tip does; see tip_beside_needle.)
                    static thread_local std::vector<float> keep_x, keep_y;
                    const bool look = tip_beside_needle(n, labels.data(), x.data(), y.data());
                    if (look) {
                        keep_x.assign(x.begin(), x.begin() + n);
                        keep_y.assign(y.begin(), y.begin() + n);
                    }
                    if (look && hl_move_corners_off_own_sides(n, labels.data(), x.data(),
                                                              y.data(), &d.check)) {
                        area_summed = false;
                        if (result_contours_overlap(d.check, n, labels.data(), x.data(),
                                                    y.data(), d.read_x.data(), d.read_y.data(),
                                                    d.last_try)) {
                            std::copy(keep_x.begin(), keep_x.end(), x.begin());
                            std::copy(keep_y.begin(), keep_y.end(), y.begin());
                            result_contours_overlap(d.check, n, labels.data(), x.data(),
                                                    y.data(), d.read_x.data(), d.read_y.data(),
                                                    d.last_try);
                        }
                    }
                }
                d.check.swap(d.kept);
                d.kept_x.swap(d.read_x);
                d.kept_y.swap(d.read_y);
                read = true;
            }
            // Curve runs that a crossing cut are read back through fewer
            // points than they were loaded from and may bend away from the
            // traced outline: the result gets curve points of that outline
            // where its reading strays, and the refined result replaces the
            // written one where it passes the same check.
            std::vector<int16_t> &rl = d.refined_labels;
            std::vector<float> &rx = d.refined_x, &ry = d.refined_y;
            int rn = n;
            // A result of straight sides that keep near straight sides of
            // its sets needs no refinement (see straight_result_may_stray).
            const bool may_stray =
                !rewritten && straight_result_may_stray(s, n, labels.data(), x.data(), y.data());
            if (may_stray) {
                std::copy(labels.begin(), labels.begin() + n, rl.begin());
                std::copy(x.begin(), x.begin() + n, rx.begin());
                std::copy(y.begin(), y.begin() + n, ry.begin());
                // The check's reading of the result (now in d.kept) serves
                // the refinement's first round.
                hl_refine_result(s, d.check, HlDriverState::kMaxPoints, rn, rl.data(), rx.data(),
                                 ry.data(), 1.5, true, &d.kept, d.mode);
            }
            bool refined = rn != n && !result_contours_overlap(d.check, rn, rl.data(), rx.data(),
                                                               ry.data(), d.read_x.data(),
                                                               d.read_y.data(), d.last_try);
            // Where the refined result reads as crossing itself at a slit's
            // end (see pin_arcs_round_fold_tips), it is judged again with
            // the arcs across such ends pinned, before its points are put in
            // one at a time: those beside the slit could not stay then, each
            // of them turning the tangent that flattens the arc across the
            // slit's end onto it.
            static thread_local std::vector<int16_t> pl;
            static thread_local std::vector<float> px, py;
            if (rn != n && !refined &&
                pin_arcs_round_fold_tips(s, rn, rl.data(), rx.data(), ry.data(), pl, px, py)) {
                const int pn = static_cast<int>(pl.size());
                refined = !outline_contours_cross(pn, pl.data(), px.data(), py.data()) &&
                          !result_contours_overlap(d.check, pn, pl.data(), px.data(), py.data(),
                                                   d.read_x.data(), d.read_y.data(), d.last_try);
                if (refined) {
                    std::copy(pl.begin(), pl.end(), rl.begin());
                    std::copy(px.begin(), px.end(), rx.begin());
                    std::copy(py.begin(), py.end(), ry.begin());
                    rn = pn;
                }
            }
            if (rn != n && !refined)
                refined = refine_clear_of_crossings(d, s, n, labels, x, y, rn, rl, rx, ry);
            // Where the reading strays nowhere from the nearest source point,
            // it may still stray from the run it was traced along: a side
            // bent across the thin ink between a contour and another one
            // lying inside it a few units off (a stroke and a copy of it
            // shifted in) lies near the inner one, which bounds nothing
            // there, and the union loses that ink. Where the sets hold such
            // a pair (see has_shifted_copy; measuring every piece against
            // its run costs many times the refinement itself), every piece
            // is then measured against its run; the points put in are taken
            // only where each gives that ink back (it lies outside the
            // written result's reading).
            else if (rn == n && may_stray && d.mode == 3 && has_shifted_copy(s)) {
                const HlContourSet &written = d.kept;
                refined = refine_clear_of_crossings(d, s, n, labels, x, y, rn, rl, rx, ry) &&
                          points_put_in_lie_outside(written, n, labels.data(), x.data(), y.data(),
                                                    rn, rl.data(), rx.data(), ry.data());
            }
            if (refined) {
                labels.swap(rl);
                x.swap(rx);
                y.swap(ry);
                n = rn;
                area_summed = false;
                d.check.swap(d.kept);
                d.kept_x.swap(d.read_x);
                d.kept_y.swap(d.read_y);
            }
            checked = true;
            kept_read = read;
        }
    }
    // A combination whose result cannot be the combined region failed. The
    // slack only widens the bounds, so the perimeter is measured only where
    // the area lies outside them without it (or where a point of the set is
    // no finite number, and the perimeter may be none either).
    if (pass > 0) {
        const double r1 = set_region_area(s, 1), r2 = set_region_area(s, 2);
        const double res = area_summed ? written_area2 / 2.0
                                       : outline_region_area(n, labels.data(), x.data(), y.data());
        const double tol = has_arcs(s) ? 0.1 : 0.0;
        const bool without_slack = plausible_area(d.mode, r1, r2, res, 0.0, tol) &&
                                   finite_bounds(r1, r2, res, tol) && finite_points(s);
        if (!without_slack && !plausible_area(d.mode, r1, r2, res, set_perimeter(s), tol)) {
            // The sets' areas are read through their arcs, the result's
            // through its points: a contour of a few curve points far apart
            // (a stroke's bowl of nine points, its arcs bowing a sixth of its
            // area off their chords) holds far more than its polygon, beyond
            // the share allowed for arcs. Where the check read the result,
            // its reading through its arcs is judged by the same bounds.
            const double held = kept_read && n > 0 ? read_region_area(d.kept) : res;
            if (held == res || !finite_bounds(r1, r2, held, tol) ||
                !plausible_area(d.mode, r1, r2, held, set_perimeter(s), tol)) {
                status = 1;
                return;
            }
        }
        // A union holds at least the larger of its regions. Read as its
        // check read it (through its arcs, as the sets' areas are), it may
        // stray from them by the rounding to whole units and the reading of
        // cut curve runs, a unit or so: a union short by more than a quarter
        // unit along the whole outline of its sets lost a piece of one of
        // them (contours that run along one side together, the side ending
        // in a corner of both, traced as if they turned apart).
        if (d.mode == 3 && kept_read && n > 0) {
            const double held = read_region_area(d.kept), least = std::fmax(r1, r2);
            // Nor more than both together, by the same margin: a union that
            // holds more filled a place neither holds (a counter parted in
            // two by a thin lens of ink whose tips lie a hair across its
            // side, the part beyond the lens traced as ink). The area check
            // above allows a tenth more for arcs, far beyond such a piece.
            // (The perimeter is measured only where the area lies beyond
            // the bounds without it.)
            const double most = r1 + r2;
            if (!(held >= least) || !(held <= most)) {
                const double perimeter = set_perimeter(s);
                if (!(held >= least - 0.25 * perimeter) || !(held <= most + 0.25 * perimeter)) {
                    status = 1;
                    return;
                }
            }
            // Nor does it leave out a place that a contour of its sets holds.
            if (union_leaves_out_a_contour(s, pieces, cb.whole, d.kept)) {
                status = 1;
                return;
            }
        }
    }
    // The result's extent: the origin and end of slot 1, of slot 2 in mode 2,
    // of both (slot 2 as placed) in a union.
    float frame[6] = {d.frame[0], d.frame[1], s.slot_origin[0], s.slot_end[0], 0.f, 0.f};
    const float o2 = s.slot_origin[1] + (shift_set1 ? 0.f : shift);
    const float e2 = s.slot_end[1] + (shift_set1 ? 0.f : shift);
    if (d.mode == 3 && c2 > 0) {
        frame[2] = std::fmin(frame[2], o2);
        frame[3] = std::fmax(frame[3], e2);
    } else if (d.mode == 2) {
        frame[2] = s.slot_origin[1];
        frame[3] = s.slot_end[1];
    }
    if (n == 0) {
        frame[0] = frame[1] = 0.f;
    } else if (pass > 1) {
        frame[0] = 1e20f;
        frame[1] = -1e20f;
        for (int i = 0; i < n; ++i) {
            frame[0] = min_as_fmin(frame[0], x[static_cast<std::size_t>(i)]);
            frame[1] = max_as_fmax(frame[1], x[static_cast<std::size_t>(i)]);
        }
    }
    // What passed the checks of a result (a combination without them
    // leaves no such outline).
    d.checked_n = checked ? n : -1;
    d.kept_read = kept_read;
    if (checked) {
        std::copy(labels.begin(), labels.begin() + n, d.checked_labels.begin());
        std::copy(x.begin(), x.begin() + n, d.checked_x.begin());
        std::copy(y.begin(), y.begin() + n, d.checked_y.begin());
    }
    d.labels.swap(labels);
    d.x.swap(x);
    d.y.swap(y);
    d.n = n;
    d.offset = offset;
    for (int k = 0; k < 6; ++k) d.frame[k] = frame[k];
}

} // namespace tov
