// Overlap merge driver: loads an outline into the working set, divides its
// contours into parts (chains of nested contours whose boxes do not overlap)
// and merges the parts one after the other into their union.
#include "outline/overlap/overlap.h"

#include "outline/overlap/hl_contour_set_internal.h"
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace tov;

namespace {

// How far the outline of a union whose result contours were only joined
// along shared stretches may lie from the boundary of its input's region
// (units).
constexpr double kUnionTolerance = 50.0;
// How far the outline of a union whose contours were cut into their loops
// may lie from the boundary of its input's region (units): the loops were
// chosen by that region, so no more than the rounding of the points and
// the reading of their arcs.
constexpr double kLoopTolerance = 4.0;
// How far the outline of a union whose contours crossed themselves (cut
// into their loops before the merge) may lie from the boundary of its
// input's region (units): the rounding of the points and the reading of
// the cut curve pieces through fewer points. A lobe tip read off along a
// cut curve lies further out.
constexpr double kCutTolerance = 5.0;
// How far the outline of a union may lie from the boundary of its input's
// region where its contours did not cross themselves but an earlier try came
// out crossing itself (units): the rounding of its points and the reading of
// its arcs.
constexpr double kCrossedTolerance = 3.0;
// Arcs of a smaller radius (units) get curve points of their own where the
// union of a contour that crossed itself failed, on chords at most the
// tolerance from them.
constexpr double kTightArc = 40.0;
constexpr double kTightArcTolerance = 0.5;
constexpr double kAnyArc = 1e30;
// The widest base (units) of a fold that goes from the loops of a contour
// cut at its own crossings: they run out and back along one line exactly.
constexpr float kLoopFold = 0.1f;
// How far (units) the last arc of a curve run ending at a fold's tip bows
// off its chord where the tip is no fold: beyond the rounding to whole units.
constexpr double kFoldSideBow = 1.0;
// How many times the loops read against the input's region are moved ahead
// of the contours that hold them, each time on the grouping the last move
// gave.
constexpr int kLiftRounds = 4;

HlDriverState &driver_state() {
    static HlDriverState state;
    return state;
}

#if defined(__SSE2__)
// The sides from points k and k + 1 of a loop (vx, vy) and, beside them lane
// by lane, the sides coming into those points (ux, uy: the side into k given,
// then the side from k).
struct SidesInto {
    __m128d ux, uy, vx, vy;
};
inline SidesInto two_sides(const float *x, const float *y, int k, double ux, double uy) {
    SidesInto s;
    s.vx = _mm_sub_pd(hl_two_doubles(x + k + 1), hl_two_doubles(x + k));
    s.vy = _mm_sub_pd(hl_two_doubles(y + k + 1), hl_two_doubles(y + k));
    s.ux = _mm_unpacklo_pd(_mm_set_sd(ux), s.vx);
    s.uy = _mm_unpacklo_pd(_mm_set_sd(uy), s.vy);
    return s;
}
#endif

// Twice the signed area of the polygon through the points i..j-1 of x, y
// (the last closing it), its sides' terms added in their order: two at a
// time in double lanes where the vector unit allows.
double twice_chord_area(const float *x, const float *y, int i, int j) {
    double a = 0.0;
    int k = i;
#if defined(__SSE2__)
    alignas(16) double t[2];
    for (; k + 3 <= j; k += 2) {
        const __m128d x0 = hl_two_doubles(x + k), x1 = hl_two_doubles(x + k + 1);
        const __m128d y0 = hl_two_doubles(y + k), y1 = hl_two_doubles(y + k + 1);
        _mm_store_pd(t, _mm_sub_pd(_mm_mul_pd(x0, y1), _mm_mul_pd(x1, y0)));
        a += t[0];
        a += t[1];
    }
#endif
    for (; k + 1 < j; ++k)
        a += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
    return a;
}

// The turn of the largest contour (by its chords) of an outline of n points:
// 1 counter-clockwise, -1 clockwise, 0 where none has an area.
int largest_turn(int n, const int16_t *labels, const float *x, const float *y) {
    double largest = 0.0;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        const double a = twice_chord_area(x, y, i, j);
        if (std::fabs(a) > std::fabs(largest)) largest = a;
        i = j;
    }
    return largest > 0.0 ? 1 : (largest < 0.0 ? -1 : 0);
}

// Twice the area of the polygon through the points of every contour of an
// outline (n points, each contour closed): summed as magnitudes in
// *magnitudes, with their signs in *signed_sum.
void chord_areas(int n, const int16_t *labels, const float *x, const float *y,
                 double *magnitudes, double *signed_sum) {
    *magnitudes = *signed_sum = 0.0;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        const double a = twice_chord_area(x, y, i, j);
        *magnitudes += std::fabs(a);
        *signed_sum += a;
        i = j;
    }
}

// Twice the area of every contour of the set (hl_contour_areas), summed as
// magnitudes or with their signs; the set's areas are left as they were.
double arc_area_sum(HlContourSet &s, bool magnitudes) {
    const std::vector<float> kept = s.area;
    s.area.assign(static_cast<std::size_t>(s.contour_count), 0.f);
    hl_contour_areas(s);
    double sum = 0.0;
    for (int k = 0; k < s.contour_count; ++k)
        sum += magnitudes ? std::fabs(s.area[k]) : s.area[k];
    s.area = kept;
    return sum;
}

// Whether the union in the working set (d.n points, its contours turning by
// their depth) holds more area than the contours it came from (count points
// in labels, x, y, none crossing itself) all together: a union holds no
// place that none of them holds, so such a result filled a place between
// its parts (two bowls touching at two points, read as one contour round
// both, the lens between them filled). The result's points are whole
// units: each of its sides may move by a unit.
bool union_exceeds_its_contours(const HlDriverState &d, int count, const int16_t *labels,
                                const float *x, const float *y) {
    if (d.n <= 0 || count <= 0) return false;
    double in_sum = 0.0, in_signed = 0.0, out_sum = 0.0, out_signed = 0.0;
    chord_areas(count, labels, x, y, &in_sum, &in_signed);
    chord_areas(d.n, d.labels.data(), d.x.data(), d.y.data(), &out_sum, &out_signed);
    // Read through their points, a union holds no more than its parts
    // together but where its points follow their arcs more closely than
    // theirs do: only one that comes out larger is read through its arcs.
    if (std::fabs(out_signed) <= in_sum) return false;
    double length = 0.0;
    for (int k = 0; k + 1 < d.n; ++k)
        if (d.labels[k + 1] != 12)
            length += std::hypot(static_cast<double>(d.x[k + 1]) - d.x[k],
                                 static_cast<double>(d.y[k + 1]) - d.y[k]);
    static HlContourSet result, parts;
    const auto read = [](HlContourSet &s, int n, const int16_t *l, const float *px,
                         const float *py) {
        s.reset();
        std::vector<int16_t> rl(l, l + n);
        std::vector<float> rx(px, px + n), ry(py, py + n);
        int st = 0;
        hl_build_polygon(s, n, rl.data(), rx.data(), ry.data(), st);
        if (st != 0 || s.contour_count <= 0) return false;
        contour_set_boxes(s);
        return true;
    };
    if (!read(result, d.n, d.labels.data(), d.x.data(), d.y.data()) ||
        !read(parts, count, labels, x, y))
        return false;
    const double held = std::fabs(arc_area_sum(result, false));
    const double together = arc_area_sum(parts, true);
    return held > together + 2.0 * length + 0.002 * together;
}

// How far the probes of union_leaves_out_ink lie from each other, and the
// least width of a contour's inside along a level for a probe there. A
// contour narrower than that (a sliver of a stroke) is probed closer about
// its middle, where it is wide enough for that: its sides four units or more
// from the middle probe, beyond the rounding of the result to whole units.
constexpr double kInkProbeReach = 5.0;
constexpr double kInkProbeWidth = 4.0 * kInkProbeReach;
constexpr double kThinInkProbeReach = 2.0;
constexpr double kThinInkProbeWidth = 4.0 * kThinInkProbeReach;

// Whether the union in the working set (d.n points) leaves out ink of the
// outline it came from (count points in labels, x, y, none of its contours
// crossing itself): a place well inside one of its contours that the input's
// region holds and the union's does not. Each contour is probed where it is
// widest along three levels across its box, at the middle of its inside
// there and a few units about it; the input's region is read as the checks
// of a result read it, the union's by the nonzero winding of its arcs. A
// merge whose linking of near-coincident sides went wrong may trace a part's
// sides the wrong way round and take the part out of the ink (a bowl's
// quarter meeting the stroke before it along a side a unit long, a corner
// and a stem's edge at once): its union holds less than its parts, which
// nothing else reads where no contour was cut. So may one whose linking of
// a touch between two needle tips went wrong drop a whole contour (a sliver
// along a counter's side, a dozen units wide, whose tip meets the tip of
// another): a contour of the ink's turn too thin for the probes about it
// is probed closer.
bool union_leaves_out_ink(const HlDriverState &d, int count, const int16_t *labels,
                          const float *x, const float *y) {
    if (d.n <= 0 || count <= 0) return false;
    // A thin contour is probed where it turns as the largest one does (ink),
    // not where it turns against it (a counter, which the checks' reading may
    // hold as ink where the union rightly keeps it a hole).
    const int ink_turn = largest_turn(count, labels, x, y);
    std::vector<double> px, py, xs;
    for (int f = 0; f < count;) {
        const int e = hl_next_contour_start(labels, f + 1, count);
        double ymin = y[f], ymax = y[f];
        for (int k = f; k < e; ++k) {
            ymin = std::min(ymin, static_cast<double>(y[k]));
            ymax = std::max(ymax, static_cast<double>(y[k]));
        }
        double best = 0.0, bx = 0.0, by = 0.0;
        for (const double level : {0.25, 0.5, 0.75}) {
            const double yl = ymin + level * (ymax - ymin);
            xs.clear();
            for (int k = f; k + 1 < e; ++k) {
                const double y0 = y[k], y1 = y[k + 1];
                if ((y0 > yl) == (y1 > yl)) continue;
                xs.push_back(x[k] + (yl - y0) / (y1 - y0) * (static_cast<double>(x[k + 1]) - x[k]));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
                if (xs[k + 1] - xs[k] > best) {
                    best = xs[k + 1] - xs[k];
                    bx = 0.5 * (xs[k] + xs[k + 1]);
                    by = yl;
                }
        }
        const bool wide =
            best >= kInkProbeWidth && by - ymin >= kInkProbeWidth && ymax - by >= kInkProbeWidth;
        const double turn = twice_chord_area(x, y, f, e);
        const bool thin = !wide && best >= kThinInkProbeWidth && by - ymin >= kThinInkProbeWidth &&
                          ymax - by >= kThinInkProbeWidth &&
                          (ink_turn > 0 ? turn > 0.0 : ink_turn < 0 && turn < 0.0);
        if (wide || thin) {
            const double r = wide ? kInkProbeReach : kThinInkProbeReach;
            const double at[5][2] = {{0, 0}, {r, 0}, {-r, 0}, {0, r}, {0, -r}};
            for (const auto &o : at) {
                px.push_back(bx + o[0]);
                py.push_back(by + o[1]);
            }
        }
        f = e;
    }
    if (px.empty()) return false;
    static thread_local std::unique_ptr<HlContourSet> set;
    if (!set) set = std::make_unique<HlContourSet>();
    HlContourSet &result = *set;
    result.reset();
    std::vector<int16_t> rl(d.labels.begin(), d.labels.begin() + d.n);
    std::vector<float> rx(d.x.begin(), d.x.begin() + d.n), ry(d.y.begin(), d.y.begin() + d.n);
    int st = 0;
    hl_build_polygon(result, d.n, rl.data(), rx.data(), ry.data(), st);
    if (st != 0 || result.contour_count <= 0) return false;
    // The probes about the middles the union leaves out; the input's region
    // (the costlier reading) is asked of those alone.
    std::vector<double> qx, qy;
    std::vector<float> mx, my;
    for (std::size_t k = 0; k + 5 <= px.size(); k += 5) {
        mx.push_back(static_cast<float>(px[k]));
        my.push_back(static_cast<float>(py[k]));
    }
    std::vector<int> windings(mx.size(), 0);
    hl_windings_about(result, static_cast<int>(mx.size()), mx.data(), my.data(), windings.data());
    for (std::size_t k = 0; k + 5 <= px.size(); k += 5) {
        if (windings[k / 5] != 0) continue;
        qx.insert(qx.end(), px.begin() + static_cast<std::ptrdiff_t>(k),
                  px.begin() + static_cast<std::ptrdiff_t>(k + 5));
        qy.insert(qy.end(), py.begin() + static_cast<std::ptrdiff_t>(k),
                  py.begin() + static_cast<std::ptrdiff_t>(k + 5));
    }
    if (qx.empty()) return false;
    std::vector<char> inside(qx.size(), 0);
    if (!input_region_at(count, labels, x, y, static_cast<int>(qx.size()), qx.data(), qy.data(),
                         inside.data()))
        return false;
    for (std::size_t k = 0; k + 5 <= qx.size(); k += 5) {
        bool ink = true;
        for (std::size_t m = k; m < k + 5; ++m) ink = ink && inside[m] != 0;
        if (ink) return true;
    }
    return false;
}

// Copies the caller's outline into the working set; 1 when it is too large or has
// a point that is not finite.
int load(HlDriverState &d, const int16_t *labels, const float *x, const float *y,
         const float *header) {
    const float count = header[7];
    if (!(count >= 0.f) || count > static_cast<float>(HlDriverState::kMaxPoints)) return 1;
    int n = 0;
    hl_char_extent(header, n, d.frame);
    // A point off the plane (not a number, or infinite) has no place in any
    // reading, nor has one beyond the reach of the checks of a result (ten
    // million units, far past any letter): no union of such an outline could
    // be checked, and its tries would only spend their work before failing.
    // The outline is refused as it came.
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(x[i]) <= kHlFarthestCoordinate) ||
            !(std::fabs(y[i]) <= kHlFarthestCoordinate))
            return 1;
    std::copy(labels, labels + n, d.labels.begin());
    std::copy(x, x + n, d.x.begin());
    std::copy(y, y + n, d.y.begin());
    d.n = n;
    return 0;
}

void write_back(const HlDriverState &d, int16_t *labels, float *x, float *y, float *header) {
    std::copy(d.labels.begin(), d.labels.begin() + d.n, labels);
    std::copy(d.x.begin(), d.x.begin() + d.n, x);
    std::copy(d.y.begin(), d.y.begin() + d.n, y);
    header[7] = static_cast<float>(d.n);
}

// Moves the points of the working set for the nudge-th try: none for the
// first; then every contour by its own few hundredths of a unit; then every
// point by its own, but for a point within kNudgeTogether of the point before
// it, which moves with that point (and the point before a contour's closing
// point, which moves with the contour's start when as close to it): the
// reading of a curve run starting or ending on so short a chord takes its
// end tangent from the chord's direction, which hundredths would turn by
// degrees and the long arc beside it by units.
constexpr float kNudgeTogether = 1.f;

void nudge_points(HlDriverState &d, int nudge) {
    if (nudge == 0) return;
    int contour = 0;
    int k = 0, first = 0, first_k = 0;
    float px = 0.f, py = 0.f; // the point before, as it came
    auto close_to = [](float ax, float ay, float bx, float by) {
        return std::fabs(ax - bx) <= kNudgeTogether && std::fabs(ay - by) <= kNudgeTogether;
    };
    for (int i = 0; i < d.n; ++i) {
        const float ox = d.x[i], oy = d.y[i];
        const bool start = d.labels[i] == 12;
        if (start) {
            ++contour;
            first = i;
        }
        if (nudge == 1) {
            k = contour;
        } else if (start || !close_to(ox, oy, px, py)) {
            k = i;
            // Just before the closing point, and as close to it: with the start.
            const bool before_closing = i + 2 < d.n ? d.labels[i + 2] == 12 : i + 2 == d.n;
            if (before_closing && i > first + 1 && close_to(ox, oy, d.x[i + 1], d.y[i + 1]))
                k = first_k;
        }
        if (start) first_k = k;
        px = ox;
        py = oy;
        d.x[i] += 0.013f * static_cast<float>(k % 7 + 1) - 0.052f;
        d.y[i] += 0.017f * static_cast<float>((k * 3) % 5 + 1) - 0.051f;
    }
    // Contours stay closed on their starts.
    for (int i = 0, first = 0; i < d.n; ++i) {
        if (d.labels[i] == 12) first = i;
        const bool last = i + 1 == d.n || d.labels[i + 1] == 12;
        if (last && i > first && nudge == 2) {
            d.x[i] = d.x[first];
            d.y[i] = d.y[first];
        }
    }
}

// Takes the outline (n points in l, x, y) into the working set, leaving the
// working set's old points in l, x and y.
void take_result(HlDriverState &d, int n, std::vector<int16_t> &l, std::vector<float> &x,
                 std::vector<float> &y) {
    d.labels.swap(l);
    d.x.swap(x);
    d.y.swap(y);
    d.n = n;
}

// Takes the outline (n points in l, x, y) into the working set as the result
// where it passes the checks of a result: no contours that overlap, and the
// input's region given within the tolerance. With reading_simple (its reading
// found to cross nowhere), its contours are judged against each other only.
// false leaves the working set as it was.
bool take_checked_result(HlDriverState &d, int n, std::vector<int16_t> &l, std::vector<float> &x,
                         std::vector<float> &y, int in_n, const int16_t *in_labels,
                         const float *in_x, const float *in_y, double tolerance,
                         bool reading_simple = false) {
    // The overlap judgement leaves the result read into d.check, where the
    // union check takes it.
    if ((reading_simple
             ? result_contours_overlap_others(d.check, n, l.data(), x.data(), y.data())
             : result_contours_overlap(d.check, n, l.data(), x.data(), y.data())) ||
        !union_covers_input(d.check, in_n, in_labels, in_x, in_y, tolerance))
        return false;
    take_result(d, n, l, x, y);
    return true;
}

// How far (units) the reading of an outline put on whole units may stray from
// the outline as it stood before it gets a curve point there: as far as a
// merge step's result from the outlines it was traced from.
constexpr double kRoundedRefineTolerance = 1.5;

// Refines the outline (n points in l, x, y) against the source outline (sn
// points in sl, sx, sy): where its reading strays further than
// kRoundedRefineTolerance from the source, it gets a curve point of the
// source there. With round_first, the outline is put on whole units after
// the source is read (the source may be the outline itself). tolerance, where
// given, stands for kRoundedRefineTolerance. Uses d.grouping.
void refine_against_outline(HlDriverState &d, int sn, const int16_t *sl, const float *sx,
                            const float *sy, int &n, std::vector<int16_t> &l,
                            std::vector<float> &x, std::vector<float> &y, bool round_first,
                            double tolerance = kRoundedRefineTolerance) {
    // The load moves closing points: it reads copies.
    static thread_local std::vector<float> cx, cy;
    cx.assign(sx, sx + sn);
    cy.assign(sy, sy + sn);
    d.grouping.reset();
    int st = 0;
    hl_build_polygon(d.grouping, sn, sl, cx.data(), cy.data(), st);
    for (int i = 0; round_first && i < n; ++i) {
        x[static_cast<std::size_t>(i)] = static_cast<float>(nint_f32(x[static_cast<std::size_t>(i)]));
        y[static_cast<std::size_t>(i)] = static_cast<float>(nint_f32(y[static_cast<std::size_t>(i)]));
    }
    if (st == 0)
        hl_refine_result(d.grouping, d.check, HlDriverState::kMaxPoints, n, l.data(), x.data(),
                         y.data(), tolerance, false);
    d.grouping.reset();
}

// Puts the outline (n points in l, x, y) on whole units. Rounded, a curve
// point a few units before a corner turns the tangent its arc is read with,
// and the arc sags several units off its run: the rounded outline gets curve
// points of the outline as it stood where its reading strays, as a merge
// step's result does (see hl_refine_result). Uses d.grouping.
void round_refined(HlDriverState &d, int &n, std::vector<int16_t> &l, std::vector<float> &x,
                   std::vector<float> &y) {
    refine_against_outline(d, n, l.data(), x.data(), y.data(), n, l, x, y, true);
}

void drop_loops_winding_twice(int &n, std::vector<int16_t> &l, std::vector<float> &x,
                              std::vector<float> &y, int in_n = 0,
                              const int16_t *in_labels = nullptr, const float *in_x = nullptr,
                              const float *in_y = nullptr);
void drop_flat_loops(int &n, std::vector<int16_t> &l, std::vector<float> &x,
                     std::vector<float> &y);

// Whether two straight sides of one contour of the outline (n points; sides
// between two corners, which every reading takes as lines) cross cleanly:
// the ends of each strictly on either hand of the other's line. Sides that
// share a point are passed over.
bool straight_sides_cross(int n, const int16_t *labels, const float *x, const float *y) {
    struct Side {
        double ax, ay, bx, by;
        int from, to;
    };
    std::vector<Side> sides;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        sides.clear();
        // Points i..j-2; j-1 closes the contour on i and takes its role.
        for (int k = i; k + 1 < j; ++k) {
            const int16_t a = k == i ? labels[j - 1] : labels[k];
            const int16_t b = labels[k + 1];
            if (a != 14 && b != 14)
                sides.push_back({x[k], y[k], x[k + 1], y[k + 1], k, k + 1 == j - 1 ? i : k + 1});
        }
        const auto side = [](const Side &s, double px, double py) {
            return (s.bx - s.ax) * (py - s.ay) - (s.by - s.ay) * (px - s.ax);
        };
        for (std::size_t u = 0; u < sides.size(); ++u)
            for (std::size_t v = u + 1; v < sides.size(); ++v) {
                const Side &p = sides[u], &q = sides[v];
                if (p.from == q.to || p.to == q.from || p.from == q.from || p.to == q.to) continue;
                if (side(p, q.ax, q.ay) * side(p, q.bx, q.by) < 0.0 &&
                    side(q, p.ax, p.ay) * side(q, p.bx, p.by) < 0.0)
                    return true;
            }
        i = j;
    }
    return false;
}

// How far (units) the reading of a union may stray from the caller's outline
// before the refinement against that outline gives it a curve point there.
constexpr double kInputRefineTolerance = 1.0;
// How far (units) from every side of the caller's outline a curve point of
// an unchecked union of parts with no counter may lie before the union is
// read against the input's region (a curve run followed along the inner of
// two copies of a side lay 2.4 units off the inner one).
constexpr double kCurvePointOffInput = 2.0;
// How far (units) from every side of the caller's outline a curve point of
// any unchecked union may lie before the union is read against the input's
// region, whether or not the input holds counters.
constexpr double kCurvePointFarOffInput = 10.0;
// How far (units) a union of contours cut at their crossings may lie from the
// region of the caller's outline before it is refined against that outline.
// The union check samples the boundary twice its tolerance apart: a stretch
// a few tenths further than the tolerance between two samples passes it. The
// gate lies that much inside the 3 units a union may stray.
constexpr double kInputRefineGate = 2.5;

// (Defined with the mends of needle tips below.)
bool loops_cross_at_sharp_turns(HlDriverState &d, int n, const std::vector<int16_t> &l,
                                const std::vector<float> &x, const std::vector<float> &y);

// How far (units) to either hand of a twist's chord the input's region is
// probed for the ink its cut drops, and the probes' spacing across it.
constexpr double kTwistProbeReach = 2.5;
constexpr double kTwistProbeStep = 0.5;
constexpr int kTwistProbes = 11; // across each probed place: 2 * reach / step + 1
// How many probes next to each other (kTwistProbeStep apart) across the middle
// of a twist must find ink that no loop keeps for the cut to drop more than
// the rounding: three span a unit.
constexpr int kTwistInkProbes = 3;

// Whether the input's region holds ink across the chord from (ax, ay) to (bx,
// by) that the loops (n points in l, x, y) do not keep: at a quarter, the
// middle and three quarters of the way some probe across the chord finds
// such ink, and across the middle kTwistInkProbes probes next to each other
// find it.
bool chord_drops_ink(int in_n, const int16_t *in_labels, const float *in_x, const float *in_y,
                     int n, const int16_t *l, const float *x, const float *y, double ax,
                     double ay, double bx, double by) {
    const double len = std::hypot(bx - ax, by - ay);
    if (!(len > 0.0)) return false;
    const double ux = (bx - ax) / len, uy = (by - ay) / len;
    constexpr int kCount = 3 * kTwistProbes;
    double px[kCount], py[kCount];
    for (int f = 0; f < 3; ++f) {
        const double cx = ax + (bx - ax) * (f + 1) / 4.0, cy = ay + (by - ay) * (f + 1) / 4.0;
        for (int o = 0; o < kTwistProbes; ++o) {
            const double off = -kTwistProbeReach + kTwistProbeStep * o;
            px[f * kTwistProbes + o] = cx - uy * off;
            py[f * kTwistProbes + o] = cy + ux * off;
        }
    }
    char in[kCount], kept[kCount];
    if (!input_region_at(in_n, in_labels, in_x, in_y, kCount, px, py, in) ||
        !input_region_at(n, l, x, y, kCount, px, py, kept))
        return false;
    for (int f = 0; f < 3; ++f) {
        int run = 0, longest = 0;
        for (int o = 0; o < kTwistProbes; ++o) {
            const int k = f * kTwistProbes + o;
            run = in[k] && !kept[k] ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest < (f == 1 ? kTwistInkProbes : 1)) return false;
    }
    return true;
}

// Whether the cut of the outline (un points in ul, ux, uy) into the loops
// along its turn (n points in l, x, y) drops ink of the input's region that
// is more than a sliver: a twist the cut drops (a loop of the outline's
// nonzero reading that is none of the loops) runs between two crossings on
// two different loops, and across it the input holds ink that no loop keeps
// (see chord_drops_ink). Where a thin band of a stroke narrows below the
// rounding, its two sides, put on whole units and read through curve points
// of their own, may cross over a stretch and cross back: the twist between is
// a hair thin, but the band there is ink a unit or more across.
bool cut_drops_ink_of_twist(int in_n, const int16_t *in_labels, const float *in_x,
                            const float *in_y, int un, const int16_t *ul, const float *ux,
                            const float *uy, int n, const int16_t *l, const float *x,
                            const float *y) {
    static thread_local std::vector<int16_t> zl;
    static thread_local std::vector<float> zx, zy;
    zl.assign(ul, ul + un);
    zx.assign(ux, ux + un);
    zy.assign(uy, uy + un);
    zl.resize(HlDriverState::kMaxPoints);
    zx.resize(HlDriverState::kMaxPoints);
    zy.resize(HlDriverState::kMaxPoints);
    int zn = un;
    bool changed = false;
    if (untangle_outline(HlDriverState::kMaxPoints, zn, zl.data(), zx.data(), zy.data(),
                         changed) != 0 ||
        !changed)
        return false;
    const auto same_point = [](float ax, float ay, float bx, float by) {
        return std::memcmp(&ax, &bx, sizeof ax) == 0 && std::memcmp(&ay, &by, sizeof ay) == 0;
    };
    // The number of the loop of the cut that holds the point, or -1.
    const auto loop_holding = [&](float px, float py) {
        int loop = -1;
        for (int i = 0; i < n; ++i) {
            if (l[i] == 12) ++loop;
            if (same_point(x[i], y[i], px, py)) return loop;
        }
        return -1;
    };
    for (int i = 0; i < zn;) {
        const int j = hl_next_contour_start(zl.data(), i + 1, zn);
        // A loop the cut keeps as it is.
        bool kept = false;
        for (int a = 0; a < n && !kept;) {
            const int b = hl_next_contour_start(l, a + 1, n);
            kept = b - a == j - i;
            for (int k = 0; kept && k < j - i; ++k)
                kept = same_point(zx[i + k], zy[i + k], x[a + k], y[a + k]);
            a = b;
        }
        // Its crossings (points the outline does not hold) on two loops.
        int first_loop = -1;
        float fx = 0.f, fy = 0.f;
        for (int k = i; !kept && k + 1 < j; ++k) {
            bool held = false;
            for (int u = 0; u < un && !held; ++u) held = same_point(zx[k], zy[k], ux[u], uy[u]);
            if (held) continue;
            const int loop = loop_holding(zx[k], zy[k]);
            if (loop < 0) continue;
            if (first_loop < 0) {
                first_loop = loop;
                fx = zx[k];
                fy = zy[k];
            } else if (loop != first_loop && !same_point(fx, fy, zx[k], zy[k])) {
                if (chord_drops_ink(in_n, in_labels, in_x, in_y, n, l, x, y, fx, fy, zx[k],
                                    zy[k]))
                    return true;
                break;
            }
        }
        i = j;
    }
    return false;
}

// A result contour that crosses itself in a twist thinner than the rounding
// of its points (a loop turning against it) is cut there and the twist
// dropped, where the outline that gives passes the checks of a result; the
// points the cut adds go on the whole-unit grid of the result. true when the
// result was cut (it has then passed the union check). With own_loops (the
// result is the outline's own loops, their points as they came), a twist
// between straight sides that cross cleanly is looked for within the
// contact band too.
bool untwist_result(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                    const float *in_y, double tolerance = kCutTolerance, bool own_loops = false) {
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    std::copy(d.labels.begin(), d.labels.begin() + d.n, l.begin());
    std::copy(d.x.begin(), d.x.begin() + d.n, x.begin());
    std::copy(d.y.begin(), d.y.begin() + d.n, y.begin());
    int n = d.n;
    bool changed = false;
    {
        const HlSplitLoopsAtCrossingsPassedTwice split;
        if (untangle_outline_along_turn(HlDriverState::kMaxPoints, n, l.data(), x.data(),
                                        y.data(), changed) != 0)
            return false;
        // A twist thinner than the contact band, whose crossings lie within
        // the band of a corner (a stretch a hairline passes twice, its points
        // moved apart by hundredths so that the second pass lies a hair
        // across the first between two corners), reads as a touch along the
        // stretch, though its straight sides cross cleanly: counted inside
        // the contacts that reach those corners, its crossings cut it off.
        if (!changed) {
            if (!own_loops || !straight_sides_cross(n, l.data(), x.data(), y.data()))
                return false;
            const HlUntangleCrossingsAtSegmentEnds at_ends;
            if (untangle_outline_along_turn(HlDriverState::kMaxPoints, n, l.data(), x.data(),
                                            y.data(), changed) != 0 ||
                !changed)
                return false;
        }
        // Nor is a twist cut off where that drops ink of the input more than
        // the rounding across: the try fails, and a later one (its points
        // nudged, its parts merged in the other order) writes the band
        // through other points.
        if (cut_drops_ink_of_twist(in_n, in_labels, in_x, in_y, d.n, d.labels.data(),
                                   d.x.data(), d.y.data(), n, l.data(), x.data(), y.data()))
            return false;
    }
    // A cut ends the curve runs it parts at the corner it makes, and the arc
    // into that corner is read with the corner's tangent, not with the
    // run's: it may lie more than a unit off the run as it stood (1.4 units
    // along the 400 units of a counter's side into its tip), and where the
    // other side of a needle the cut left runs closer than that (a counter
    // whose sides meet at its tip at 0.4 degrees, under a unit apart over
    // the last 140 units), across that side by a few hundredths, which the
    // checks of a result read as a touch. Where a loop so cut crosses itself
    // at a sharp turn, the loops get curve points of the outline as it stood
    // before the cut where their reading strays further than
    // kInputRefineTolerance from it, and are taken so where that clears the
    // crossings.
    if (loops_cross_at_sharp_turns(d, n, l, x, y)) {
        static thread_local std::vector<int16_t> rl;
        static thread_local std::vector<float> rx, ry;
        rl = l;
        rx = x;
        ry = y;
        int rn = n;
        refine_against_outline(d, d.n, d.labels.data(), d.x.data(), d.y.data(), rn, rl, rx, ry,
                               false, kInputRefineTolerance);
        if (rn != n && !loops_cross_at_sharp_turns(d, rn, rl, rx, ry)) {
            n = rn;
            std::copy(rl.begin(), rl.begin() + rn, l.begin());
            std::copy(rx.begin(), rx.begin() + rn, x.begin());
            std::copy(ry.begin(), ry.begin() + rn, y.begin());
        }
    }
    // The loops go on whole units and are the result where they pass the
    // checks of a result; where they do not, the try fails (refined, such
    // loops passed with a curve point a unit beside its corner, turned from
    // the run's way there by tens of degrees, and the contouring with the
    // pen cut that corner off along it). A loop that comes out a sliver on
    // whole units goes, as it does from a merge step's traced result (see
    // hl_drop_flat_contours): a tongue of ink a quarter of a unit wide cut
    // off a side that folds back along itself within a hair, left a contour
    // of its own beside the one it was cut from, touching it at a point.
    // So does a triangle whose corners lie within half a unit of its longest
    // side, however long, cut off another loop at one of them: a side that
    // turns back 11 units along itself and on again, its three passes within
    // a unit, crossed itself once put on whole units, and the cut left a
    // triangle 0.45 units high beside a counter, a hole in the ink, touching
    // the counter at the cut.
    static thread_local std::vector<int16_t> sl;
    static thread_local std::vector<float> sx, sy;
    const int sn = n;
    sl.assign(l.begin(), l.begin() + n);
    sx.assign(x.begin(), x.begin() + n);
    sy.assign(y.begin(), y.begin() + n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = static_cast<float>(nint_f32(x[static_cast<std::size_t>(i)]));
        y[static_cast<std::size_t>(i)] = static_cast<float>(nint_f32(y[static_cast<std::size_t>(i)]));
    }
    drop_flat_loops(n, l, x, y);
    drop_loops_winding_twice(n, l, x, y, in_n, in_labels, in_x, in_y);
    hl_drop_flat_contours(n, l.data(), x.data(), y.data(), d.keep_lenses_by_arcs);
    if (!take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y, tolerance))
        return false;
    // Where the reading of the rounded loops strays further than
    // kRoundedRefineTolerance from the loops as they stood, yet they lie
    // within kInputRefineGate of the input's region (so that no later
    // refinement against the input comes), they are refined against the
    // loops as they stood, and the refined loops are the result where they
    // pass the same checks: a curve point rounded a unit before its corner
    // turns the chord between them, and with it the tangent the run's
    // reading takes there, by tens of degrees, and the arc before it swung
    // out three units.
    if (union_covers_input(sn, sl.data(), sx.data(), sy.data(), d.n, d.labels.data(),
                           d.x.data(), d.y.data(), kRoundedRefineTolerance) ||
        !union_covers_input(in_n, in_labels, in_x, in_y, d.n, d.labels.data(), d.x.data(),
                            d.y.data(), kInputRefineGate))
        return true;
    n = sn;
    std::copy(sl.begin(), sl.end(), l.begin());
    std::copy(sx.begin(), sx.end(), x.begin());
    std::copy(sy.begin(), sy.end(), y.begin());
    round_refined(d, n, l, x, y);
    drop_flat_loops(n, l, x, y);
    drop_loops_winding_twice(n, l, x, y, in_n, in_labels, in_x, in_y);
    hl_drop_flat_contours(n, l.data(), x.data(), y.data(), d.keep_lenses_by_arcs);
    take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y, tolerance);
    return true;
}

// The box each side of a set (its arcs followed) lies within, in the order
// of the set: a line within the box of its ends, an arc of less than a half
// turn within that box widened by its sag, a longer one by its diameter.
struct SideBox {
    double x0, y0, x1, y1;
    int i, j; // the side's elements
};

void side_boxes(const HlContourSet &source, std::vector<SideBox> &boxes) {
    boxes.clear();
    for (int c = 1; c <= source.contour_count; ++c) {
        const int f = source.contour_first(c) - 1, e = source.contour_last(c) - 1;
        for (int i = f; i <= e; ++i) {
            const int j = i < e ? i + 1 : f;
            const double ax = source.x[i], ay = source.y[i], bx = source.x[j], by = source.y[j];
            double widen = 0.0;
            if (hl_kind_unit(source.kind[i]) == 1 && source.r[i] != 0.f) {
                const double cx = source.cx[i], cy = source.cy[i];
                // The arc runs on the circle through its start; its end may
                // lie a hair off that circle, which the margin takes in.
                const double rad = std::sqrt((ax - cx) * (ax - cx) + (ay - cy) * (ay - cy));
                const double rad_end = std::sqrt((bx - cx) * (bx - cx) + (by - cy) * (by - cy));
                const double margin = std::fabs(rad - rad_end) + 1e-6 * rad + 1e-3;
                // The centre lies on the hand the arc turns to where it turns
                // by less than a half turn.
                const double cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
                const double half2 = 0.25 * ((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
                widen = margin + ((cross > 0.0) == (source.r[i] > 0.f)
                                      ? rad - std::sqrt(std::max(0.0, rad * rad - half2))
                                      : 2.0 * rad);
            }
            // std::fmin and std::fmax as the library makes them (the second
            // value where they are equal, the other where one is no
            // number), without a call for each.
            const auto lo = [](double a, double b) {
                return a != a ? b : (b != b ? a : (a < b ? a : b));
            };
            const auto hi = [](double a, double b) {
                return a != a ? b : (b != b ? a : (a > b ? a : b));
            };
            boxes.push_back({lo(ax, bx) - widen, lo(ay, by) - widen, hi(ax, bx) + widen,
                             hi(ay, by) + widen, i, j});
        }
    }
}

// The nearest side to a point beyond every reach: each side is measured but
// those whose boxes lie further than the nearest side found so far.
double nearest_side_anywhere(const HlContourSet &source, const std::vector<SideBox> &boxes,
                             double px, double py, double &bx, double &by) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const SideBox &s = boxes[b];
        // No side lies nearer than its box.
        if (px < s.x0 - best || px > s.x1 + best || py < s.y0 - best || py > s.y1 + best)
            continue;
        double nx = 0.0, ny = 0.0;
        const double dist = hl_nearest_on_segment(source, s.i, s.j, px, py, nx, ny);
        if (dist < best) {
            best = dist;
            bx = nx;
            by = ny;
        }
    }
    return best;
}

// How far a point lies from the nearest side of the set (boxes as side_boxes
// gives them), with (bx, by) the nearest point found; the search stops once
// some side lies within reach (infinity where the set has no side).
double nearest_side_distance(const HlContourSet &source, const std::vector<SideBox> &boxes,
                             double px, double py, double reach, double &bx, double &by) {
    // The first side within reach, where one is, ends the search: the sides
    // whose boxes lie beyond reach are passed over.
    for (const SideBox &s : boxes) {
        if (px < s.x0 - reach || px > s.x1 + reach || py < s.y0 - reach || py > s.y1 + reach)
            continue;
        double nx = 0.0, ny = 0.0;
        const double dist = hl_nearest_on_segment(source, s.i, s.j, px, py, nx, ny);
        if (dist <= reach) {
            bx = nx;
            by = ny;
            return dist;
        }
    }
    return nearest_side_anywhere(source, boxes, px, py, bx, by);
}

// The sides' boxes (as side_boxes gives them) filed by the cells of a grid
// over them: each cell lists, in the order of the boxes, every box that
// reaches within a unit more than reach of the cell. A search within that
// reach of a point then need only look through the list of the point's cell.
struct SideGrid {
    double x0 = 0.0, y0 = 0.0, inv = 0.0, reach = -1.0;
    int nx = 0, ny = 0;
    std::vector<int> start, items; // cell c lists items[start[c]..start[c+1])
};

// Cells per side of the grid at most.
constexpr int kSideGridCells = 8;

void side_grid(const std::vector<SideBox> &boxes, double reach, SideGrid &g) {
    g.reach = -1.0; // unusable unless built below
    if (boxes.empty()) return;
    const double m = reach + 1.0;
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const SideBox &s : boxes) {
        // A box with a coordinate that is no number passes every test; such a
        // set is searched side by side.
        if (!(std::fabs(s.x0) + std::fabs(s.y0) + std::fabs(s.x1) + std::fabs(s.y1) <
              std::numeric_limits<double>::infinity()))
            return;
        x0 = std::min(x0, s.x0 - m);
        y0 = std::min(y0, s.y0 - m);
        x1 = std::max(x1, s.x1 + m);
        y1 = std::max(y1, s.y1 + m);
    }
    const double cell = std::max(4.0, std::max(x1 - x0, y1 - y0) / kSideGridCells);
    g.x0 = x0;
    g.y0 = y0;
    g.inv = 1.0 / cell;
    g.nx = std::min(kSideGridCells + 1, static_cast<int>((x1 - x0) * g.inv) + 1);
    g.ny = std::min(kSideGridCells + 1, static_cast<int>((y1 - y0) * g.inv) + 1);
    // The cells each box reaches, from its first to its last on either axis
    // (the offsets from the grid's corner are never below 0).
    static thread_local std::vector<int> spans;
    spans.resize(4 * boxes.size());
    g.start.assign(static_cast<std::size_t>(g.nx) * g.ny + 1, 0);
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const SideBox &s = boxes[b];
        int *sp = spans.data() + 4 * b;
        sp[0] = std::min(static_cast<int>((s.x0 - m - g.x0) * g.inv), g.nx - 1);
        sp[1] = std::min(static_cast<int>((s.x1 + m - g.x0) * g.inv), g.nx - 1);
        sp[2] = std::min(static_cast<int>((s.y0 - m - g.y0) * g.inv), g.ny - 1);
        sp[3] = std::min(static_cast<int>((s.y1 + m - g.y0) * g.inv), g.ny - 1);
        for (int cy = sp[2]; cy <= sp[3]; ++cy)
            for (int cx = sp[0]; cx <= sp[1]; ++cx)
                ++g.start[static_cast<std::size_t>(cy) * g.nx + cx + 1];
    }
    for (std::size_t c = 1; c < g.start.size(); ++c) g.start[c] += g.start[c - 1];
    g.items.resize(static_cast<std::size_t>(g.start.back()));
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const int *sp = spans.data() + 4 * b;
        for (int cy = sp[2]; cy <= sp[3]; ++cy)
            for (int cx = sp[0]; cx <= sp[1]; ++cx)
                g.items[static_cast<std::size_t>(g.start[static_cast<std::size_t>(cy) * g.nx + cx]++)] =
                    static_cast<int>(b);
    }
    // The fill moved each start on to the next cell's.
    for (std::size_t c = g.start.size() - 1; c > 0; --c) g.start[c] = g.start[c - 1];
    g.start[0] = 0;
    g.reach = reach;
}

// Whether some side of the set (boxes as side_boxes gives them) lies within
// reach of a point. The search starts at box `from` and goes out from it
// both ways (the boxes before it and after it by turns, round the list),
// and leaves `from` at the box found: for points along one side of a union,
// the side near one point is near the next, and the search ends at once.
bool side_within_reach(const HlContourSet &source, const std::vector<SideBox> &boxes,
                       double px, double py, double reach, std::size_t &from) {
    const std::size_t n = boxes.size();
    for (std::size_t k = 0; k < n; ++k) {
        // 0, +1, -1, +2, -2, ... from `from`: every box once.
        const std::size_t step = (k + 1) / 2;
        const std::size_t b = k % 2 == 1 ? (from + step) % n : (from + n - step % n) % n;
        const SideBox &s = boxes[b];
        if (px < s.x0 - reach || px > s.x1 + reach || py < s.y0 - reach || py > s.y1 + reach)
            continue;
        if (hl_segment_within_reach(source, s.i, s.j, px, py, reach)) {
            from = b;
            return true;
        }
    }
    return false;
}

// The same with the boxes filed by grid (side_grid over the same boxes, for
// a reach no shorter): a side within reach has its box within reach of the
// point, and every such box is filed in the point's cell, so the cell's
// boxes alone tell. A point off the grid is searched as above.
bool side_within_reach(const HlContourSet &source, const std::vector<SideBox> &boxes,
                       const SideGrid &grid, double px, double py, double reach,
                       std::size_t &from) {
    const double fx = (px - grid.x0) * grid.inv, fy = (py - grid.y0) * grid.inv;
    if (!(reach <= grid.reach) || !(fx >= 0.0 && fx < grid.nx) || !(fy >= 0.0 && fy < grid.ny))
        return side_within_reach(source, boxes, px, py, reach, from);
    const std::size_t c = static_cast<std::size_t>(fy) * grid.nx + static_cast<std::size_t>(fx);
    for (int k = grid.start[c]; k < grid.start[c + 1]; ++k) {
        const SideBox &s = boxes[static_cast<std::size_t>(grid.items[static_cast<std::size_t>(k)])];
        if (px < s.x0 - reach || px > s.x1 + reach || py < s.y0 - reach || py > s.y1 + reach)
            continue;
        if (hl_segment_within_reach(source, s.i, s.j, px, py, reach)) return true;
    }
    return false;
}

// Whether two sides of the set (boxes as side_boxes gives them, filed by
// grid for a reach no shorter) that do not follow each other lie within
// reach of a point: where the point may be a place two sides of the set
// cross, as a crossing the merge put in is.
bool two_sides_within_reach(const HlContourSet &source, const std::vector<SideBox> &boxes,
                            const SideGrid &grid, double px, double py, double reach) {
    const double fx = (px - grid.x0) * grid.inv, fy = (py - grid.y0) * grid.inv;
    const bool on_grid =
        reach <= grid.reach && fx >= 0.0 && fx < grid.nx && fy >= 0.0 && fy < grid.ny;
    const std::size_t c =
        on_grid ? static_cast<std::size_t>(fy) * grid.nx + static_cast<std::size_t>(fx) : 0;
    const int from = on_grid ? grid.start[c] : 0;
    const int to = on_grid ? grid.start[c + 1] : static_cast<int>(boxes.size());
    const SideBox *first = nullptr;
    for (int k = from; k < to; ++k) {
        const SideBox &s =
            boxes[static_cast<std::size_t>(on_grid ? grid.items[static_cast<std::size_t>(k)] : k)];
        if (px < s.x0 - reach || px > s.x1 + reach || py < s.y0 - reach || py > s.y1 + reach)
            continue;
        if (!hl_segment_within_reach(source, s.i, s.j, px, py, reach)) continue;
        if (!first) {
            first = &s;
            continue;
        }
        if (s.i != first->j && s.j != first->i) return true;
    }
    return false;
}

// Moves every curve point of the outline (n points in l, x, y; a contour's
// closing point stays on its start) that lies further than reach from every
// side of the source set onto the nearest point of those sides, on whole
// units; a curve point between two curve points already where it lies
// further than run_reach, and one beside a corner more than twice
// kInputRefineGate from it where it lies further than corner_reach: the
// reading passes through such points, and the arcs from the corner into it
// bend out further still. Beside a corner the nearest side may be the other
// side of the corner (a needle's tip), which the point would then lie on.
// true when some point moved.
bool move_stray_curve_points(const HlContourSet &source, int n, const int16_t *l, float *x,
                             float *y, double reach, double run_reach, double corner_reach) {
    static thread_local std::vector<SideBox> boxes;
    side_boxes(source, boxes);
    bool moved = false;
    const auto far_corner = [&](int k, int m) {
        const double lx = static_cast<double>(x[m]) - x[k], ly = static_cast<double>(y[m]) - y[k];
        return l[m] != 14 && lx * lx + ly * ly > 4.0 * kInputRefineGate * kInputRefineGate;
    };
    for (int k = 0; k + 1 < n; ++k) {
        if (l[k] != 14 || l[k + 1] == 12) continue;
        const double r = k > 0 && l[k - 1] == 14 && l[k + 1] == 14 ? run_reach
                         : (k > 0 && far_corner(k, k - 1)) || far_corner(k, k + 1)
                             ? corner_reach
                             : reach;
        double bx = 0.0, by = 0.0;
        const double best = nearest_side_distance(source, boxes, x[k], y[k], r, bx, by);
        if (!(best > r) || !std::isfinite(best)) continue;
        x[k] = static_cast<float>(std::nearbyint(bx));
        y[k] = static_cast<float>(std::nearbyint(by));
        moved = true;
    }
    return moved;
}

// The key of a point on whole units in a table open by address (0 marks a
// free slot), the table's size for n points (a power of two, at least twice
// n) and a key's first slot in it.
uint64_t whole_unit_key(double px, double py) {
    const auto ux = static_cast<uint32_t>(static_cast<int32_t>(nint_f32(static_cast<float>(px))));
    const auto uy = static_cast<uint32_t>(static_cast<int32_t>(nint_f32(static_cast<float>(py))));
    return ((static_cast<uint64_t>(ux) << 32) | uy) + 1;
}

std::size_t whole_unit_table_size(int n) {
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(n)) size *= 2;
    return size;
}

std::size_t whole_unit_slot(uint64_t k, std::size_t size) {
    return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> 40) & (size - 1);
}

// Whether some curve point of the union in the working set that is no point
// of the caller's outline (in_n points; put in by a step's refinement) lies
// between two points of it that follow each other along one of its contours,
// further than kCurvePointOffInput from that contour's reading between them
// (in source, the outline's reading). The union's side between two such
// points was traced along that reading; a step's refinement reads every
// side of the step before, and where another contour runs along inside the
// ink a unit or two off (a stroke's side beside the curved side of the
// stroke crossing it), the point it puts in may follow that side instead,
// and the arcs through it cut into the ink by more than a union may stray
// while they keep within reach of that inner side (which the reach of every
// side of the input reads as no stray).
bool refined_point_leaves_its_contour(const HlDriverState &d, const HlContourSet &source,
                                      int in_n, const int16_t *in_labels, const float *in_x,
                                      const float *in_y) {
    // The points of the caller's outline on whole units, each with its
    // contour and place along it (a place two points share tells neither),
    // in a table open by address (key 0 for a free slot).
    struct Place {
        uint64_t key;
        int contour, at, len;
    };
    static thread_local std::vector<Place> places;
    static const Place shared{0, -1, 0, 0};
    const std::size_t size = whole_unit_table_size(in_n);
    places.assign(size, Place{0, 0, 0, 0});
    const auto slot = [&](uint64_t k) {
        std::size_t h = whole_unit_slot(k, size);
        while (places[h].key != 0 && places[h].key != k) h = (h + 1) & (size - 1);
        return h;
    };
    int contours = 0;
    for (int i = 0; i < in_n; ++contours) {
        const int j = hl_next_contour_start(in_labels, i + 1, in_n);
        // Points i..j-2; j-1 closes the contour on i.
        for (int k = i; k + 1 < j; ++k) {
            const uint64_t kk = whole_unit_key(in_x[k], in_y[k]);
            Place &p = places[slot(kk)];
            if (p.key == kk)
                p.contour = -1;
            else
                p = Place{kk, contours, k - i, j - 1 - i};
        }
        i = j;
    }
    // The set's contours are the outline's, in order, where it keeps them all.
    if (source.contour_count != contours) return false;
    const auto find = [&](float px, float py) -> const Place * {
        const uint64_t k = whole_unit_key(px, py);
        const Place &p = places[slot(k)];
        if (p.key != k) return nullptr;
        return p.contour < 0 ? &shared : &p;
    };
    // The elements of the reading from the outline point at place `at` of a
    // contour to the next one (its biarc joints between): the contour's
    // elements with a label are its points in order.
    // (Where the labelled elements are not the contour's points, nothing is
    // measured.)
    const auto run_off = [&](int c, int at, int len, double px, double py) {
        const int f = source.contour_first(c) - 1, e = source.contour_last(c) - 1;
        int seen = -1, from = -1, to = -1;
        for (int q = f; q <= e; ++q) {
            if (source.label[q] == 0) continue;
            ++seen;
            if (seen == at) from = q;
            if (seen == at + 1) to = q;
        }
        double best = std::numeric_limits<double>::infinity();
        if (from < 0 || seen + 1 != len) return best;
        if (to < 0) to = e + 1; // the last point's run closes on the first
        for (int q = from; q < to; ++q) {
            double nx = 0.0, ny = 0.0;
            best = std::min(best, hl_nearest_on_segment(source, q, q == e ? f : q + 1, px, py,
                                                        nx, ny));
        }
        return best;
    };
    for (int i = 0; i < d.n;) {
        const int j = hl_next_contour_start(d.labels.data(), i + 1, d.n);
        // Points i..j-2; j-1 closes the contour on i and takes its role.
        const int len = j - 1 - i;
        const auto at = [&](int k) { return i + ((k - i) % len + len) % len; };
        const auto role = [&](int k) { return k == i ? d.labels[j - 1] : d.labels[k]; };
        for (int k = i; len >= 3 && k + 1 < j; ++k) {
            if (role(k) != 14 || find(d.x[k], d.y[k])) continue;
            const Place *a = find(d.x[at(k - 1)], d.y[at(k - 1)]);
            const Place *b = find(d.x[at(k + 1)], d.y[at(k + 1)]);
            if (!a || !b || a == &shared || b == &shared || a->contour != b->contour) continue;
            const int step = ((b->at - a->at) % a->len + a->len) % a->len;
            if (step != 1 && step != a->len - 1) continue;
            const double off =
                run_off(a->contour + 1, step == 1 ? a->at : b->at, a->len, d.x[k], d.y[k]);
            if (off > kCurvePointOffInput && std::isfinite(off)) return true;
        }
        i = j;
    }
    return false;
}

// Whether some curve point of the outline (n points in l, x, y) lies further
// than reach from every side of the reading of the caller's outline (in_n
// points). The union check reads a result's outline against the samples of
// the input's boundary with the reach of their spacing, and an input side
// beside it (a counter's wall a few tenths from a hairline's edge) covers the
// input's samples: a curve run bowed a few units past the tolerance out of
// the input's region passes both tests. With corners, the outline's corners
// are asked too. With refined, so is whether a curve point of the union in
// the working set (the outline asked) leaves its contour (see
// refined_point_leaves_its_contour). Uses d.grouping.
bool curve_point_strays(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                        const float *in_y, int n, const int16_t *l, const float *x,
                        const float *y, double reach, bool corners = false,
                        bool refined = false) {
    static thread_local std::vector<float> ix, iy;
    ix.assign(in_x, in_x + in_n);
    iy.assign(in_y, in_y + in_n);
    HlContourSet &source = d.grouping;
    source.reset();
    int st = 0;
    hl_build_polygon(source, in_n, in_labels, ix.data(), iy.data(), st);
    static thread_local std::vector<SideBox> boxes;
    static thread_local SideGrid grid;
    if (st == 0) {
        side_boxes(source, boxes);
        side_grid(boxes, reach, grid);
    }
    bool strays = false;
    std::size_t near_from = 0;
    for (int k = 0; st == 0 && !strays && k + 1 < n; ++k) {
        if ((l[k] != 14 && !(corners && l[k] == 13)) || l[k + 1] == 12) continue;
        // A side within reach clears the point (the sides near it looked up
        // by the grid); where none is, the nearest side tells whether any
        // side was measured at all.
        if (side_within_reach(source, boxes, grid, x[k], y[k], reach, near_from)) continue;
        double bx = 0.0, by = 0.0;
        const double best = nearest_side_anywhere(source, boxes, x[k], y[k], bx, by);
        strays = best > reach && std::isfinite(best);
    }
    if (st == 0 && !strays && refined)
        strays = refined_point_leaves_its_contour(d, source, in_n, in_labels, in_x, in_y);
    source.reset();
    return strays;
}

// The mend of the needle tips of the result in the working set, its
// outcome checked against the caller's outline (in_n points); defined below.
bool mend_needle_tips(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                      const float *in_y);

// How near (units) to a corner a curve point may lie before the tangent the
// reading takes there turns with the rounding of the short side between them
// (see curve_point_crowds_a_corner).
constexpr double kCrowdedCorner = 5.0;

// Whether some curve point of the outline (n points) lies within
// kCrowdedCorner of a corner next to it, its other neighbour at least eight
// times further: the reading takes its tangent from a side a few units long
// on whole units, and the long arc beside it may swing out by units.
bool curve_point_crowds_a_corner(int n, const int16_t *labels, const float *x, const float *y) {
    for (int f = 0; f < n;) {
        const int e = hl_next_contour_start(labels, f + 1, n);
        const int m = e - f - 1; // points less the closing one
        if (m >= 3 && x[e - 1] == x[f] && y[e - 1] == y[f]) {
            const auto role = [&](int k) { return k == 0 ? labels[e - 1] : labels[f + k]; };
            const auto dist = [&](int a, int b) {
                return std::hypot(static_cast<double>(x[f + a]) - x[f + b],
                                  static_cast<double>(y[f + a]) - y[f + b]);
            };
            for (int k = 0; k < m; ++k) {
                if (role(k) != 14) continue;
                const int p = (k + m - 1) % m, q = (k + 1) % m;
                const double dp = dist(p, k), dq = dist(k, q);
                if ((role(p) != 14 && dp <= kCrowdedCorner && dq >= 8.0 * dp) ||
                    (role(q) != 14 && dq <= kCrowdedCorner && dp >= 8.0 * dq))
                    return true;
            }
        }
        f = e;
    }
    return false;
}

// How far (units) the reading of the long piece beside a curve point that
// crowds a corner may lie from every side of the caller's outline before an
// unchecked union is refined against it (see crowded_piece_strays).
constexpr double kCrowdedPieceStray = kInputRefineGate;

// Whether the long piece beside some curve point of the union in the working
// set that crowds a corner (as curve_point_crowds_a_corner reads it) reads
// further than kCrowdedPieceStray from every side of the caller's outline
// (in_n points) at the middle of one of its arcs or at a joint between them.
// On whole units the short side from the corner may turn the tangent the
// reading takes at the curve point by several degrees, and a piece the input
// reads straight then reads as an arc bowing units off it: where nothing is
// cut, no check reads that. Uses d.grouping.
bool crowded_piece_strays(HlDriverState &d, int in_n, const int16_t *in_labels,
                          const float *in_x, const float *in_y) {
    static thread_local HlContourSet reading;
    static thread_local std::vector<float> cx, cy, ix, iy;
    static thread_local std::vector<int> at;
    static thread_local std::vector<SideBox> boxes;
    const int n = d.n;
    const int16_t *labels = d.labels.data();
    const float *x = d.x.data(), *y = d.y.data();
    bool source_read = false, strays = false;
    HlContourSet &source = d.grouping;
    for (int f = 0; f < n && !strays;) {
        const int e = hl_next_contour_start(labels, f + 1, n);
        const int m = e - f - 1; // points less the closing one
        bool contour_read = false;
        if (m >= 3 && x[e - 1] == x[f] && y[e - 1] == y[f]) {
            const auto role = [&](int k) { return k == 0 ? labels[e - 1] : labels[f + k]; };
            // Squared distances: this runs over every union taken unchecked.
            const auto dist2 = [&](int a, int b) {
                const double dx = static_cast<double>(x[f + a]) - x[f + b];
                const double dy = static_cast<double>(y[f + a]) - y[f + b];
                return dx * dx + dy * dy;
            };
            constexpr double kNear2 = kCrowdedCorner * kCrowdedCorner;
            for (int k = 0; k < m && !strays; ++k) {
                if (role(k) != 14) continue;
                const int p = (k + m - 1) % m, q = (k + 1) % m;
                const double dp = dist2(p, k), dq = dist2(k, q);
                // The long piece: from the curve point on, or into it.
                int from = -1;
                if (role(p) != 14 && dp <= kNear2 && dq >= 64.0 * dp)
                    from = k;
                else if (role(q) != 14 && dq <= kNear2 && dp >= 64.0 * dq)
                    from = p;
                if (from < 0) continue;
                if (!contour_read) {
                    contour_read = true;
                    reading.reset();
                    hl_copy_into(cx, x + f, static_cast<std::size_t>(e - f));
                    hl_copy_into(cy, y + f, static_cast<std::size_t>(e - f));
                    int st = 0;
                    hl_build_polygon(reading, e - f, labels + f, cx.data(), cy.data(), st);
                    at.clear();
                    if (st == 0 && reading.contour_count == 1)
                        for (int g = 0; g < reading.point_count; ++g)
                            if (reading.label[g] != 0) at.push_back(g);
                }
                // Each point of the contour starts one piece of its reading
                // (else the pieces are not told apart, and nothing is read).
                if (static_cast<int>(at.size()) != m) break;
                if (!source_read) {
                    source_read = true;
                    hl_copy_into(ix, in_x, static_cast<std::size_t>(in_n));
                    hl_copy_into(iy, in_y, static_cast<std::size_t>(in_n));
                    source.reset();
                    int st = 0;
                    hl_build_polygon(source, in_n, in_labels, ix.data(), iy.data(), st);
                    if (st != 0) return false;
                    side_boxes(source, boxes);
                }
                const int g0 = at[static_cast<std::size_t>(from)];
                const int g1 = from + 1 < m ? at[static_cast<std::size_t>(from + 1)]
                                            : reading.point_count;
                for (int g = g0; g < g1 && !strays; ++g) {
                    const int h = g + 1 < reading.point_count ? g + 1 : 0;
                    const double ax = reading.x[g], ay = reading.y[g];
                    const double bx = reading.x[h], by = reading.y[h];
                    double mx = 0.0, my = 0.0, tx = 0.0, ty = 0.0, nx = 0.0, ny = 0.0;
                    const double len = std::hypot(bx - ax, by - ay);
                    if (len > 0.0 &&
                        hl_piece_middle(reading, g, ax, ay, bx, by, len, mx, my, tx, ty)) {
                        const double off = nearest_side_anywhere(source, boxes, mx, my, nx, ny);
                        strays = off > kCrowdedPieceStray && std::isfinite(off);
                    }
                    if (!strays && g > g0) {
                        const double off = nearest_side_anywhere(source, boxes, ax, ay, nx, ny);
                        strays = off > kCrowdedPieceStray && std::isfinite(off);
                    }
                }
            }
        }
        f = e;
    }
    if (source_read) source.reset();
    return strays;
}

// Moves each corner of the outline (n points in l, x, y) that lies across a
// side of its own contour, or touches an arc of it, to the grid point beside
// it off that side (see keep_corners_off_own_sides): false where some corner
// is still so placed afterwards or the outline then reads crossing; true,
// the outline as it was, where no corner lies so or the corners cannot be
// read. Defined below.
bool corners_kept_off_own_sides(int n, const int16_t *l, float *x, float *y);

// Brings a union in the working set that lies further than kInputRefineGate
// from the region of the caller's outline (in_n points) closer to it, where
// that can be done: made from the loops of contours that crossed themselves,
// its cut curve runs are read through fewer points, and two points a few
// units apart beside a cut, on whole units, turn the tangent the reading
// takes at the end of a long arc beside them, which then swings out by
// several units. A union of the outline with its contours reversed was
// traced along their reading, which differs where a curve run turns back:
// a curve point of it may lie units off the caller's outline, and the
// refinement, which only puts points in, would leave the reading bent out
// through it. A curve point further than kInputRefineGate from every side
// of the caller's outline (so that the union cannot pass the gate) goes to
// the nearest point of that outline first, and so does one between two curve
// points further than kInputRefineTolerance from it: the reading passes
// through such a point, so no point put in brings it within that tolerance
// there, and the refinement would only bend it back with a pair of points a
// few units either side (an arc marked with curve points along the reversed
// reading came out with three points for every one marked). The union is
// then refined against the caller's outline (see hl_refine_result). The
// curve points put in move the arcs beside them onto the input's reading,
// which may bring an arc within a twentieth of a unit of a corner of its own
// contour or a hair across it (an arc hugging the input's side down to a
// needle whose tip lies a unit beside the arc's end, its corner on the other
// hand of the arc by 0.05): the reading of a crossing takes that for a
// touch, yet the contour crosses itself there. Such corners go back off the
// arc as the corners of a try's union do (see keep_corners_off_own_sides).
// The refined union replaces the one in the working set where its corners
// could be moved so, its contours neither overlap each other nor cross in
// their reading and it lies within `within` (kInputRefineGate unless told)
// of the input's region. true when it was replaced.
bool refine_against_input(HlDriverState &d, int in_n, const int16_t *in_labels,
                          const float *in_x, const float *in_y,
                          double within = kInputRefineGate) {
    static thread_local std::vector<float> ix, iy;
    ix.assign(in_x, in_x + in_n);
    iy.assign(in_y, in_y + in_n);
    d.grouping.reset();
    int st = 0;
    hl_build_polygon(d.grouping, in_n, in_labels, ix.data(), iy.data(), st);
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    int n = d.n;
    bool moved = false;
    if (st == 0) {
        std::copy(d.labels.begin(), d.labels.begin() + d.n, l.begin());
        std::copy(d.x.begin(), d.x.begin() + d.n, x.begin());
        std::copy(d.y.begin(), d.y.begin() + d.n, y.begin());
        moved = move_stray_curve_points(d.grouping, n, l.data(), x.data(), y.data(),
                                        kInputRefineGate, kInputRefineTolerance,
                                        kRoundedRefineTolerance);
        hl_refine_result(d.grouping, d.check, HlDriverState::kMaxPoints, n, l.data(), x.data(),
                         y.data(), kInputRefineTolerance, false);
        // A contour whose only curve point went onto the input's side may
        // be left with all its points on one line (a slit a hair wide, kept
        // by the union as a lens two units wide): it bounds nothing, and no
        // check of a crossing reads a fold there and back along one line.
        drop_flat_loops(n, l, x, y);
    }
    d.grouping.reset();
    // The refinement may also turn the straight sides of a fold into curve
    // runs through one point that cross there (see
    // outline_crosses_where_it_repeats): no refinement either.
    if ((n == d.n && !moved) || outline_contours_cross(n, l.data(), x.data(), y.data()) ||
        outline_reading_crosses(n, l.data(), x.data(), y.data()) ||
        outline_crosses_where_it_repeats(n, l.data(), x.data(), y.data()) ||
        !corners_kept_off_own_sides(n, l.data(), x.data(), y.data()))
        return false;
    // Its reading crosses nowhere: the test of its contours by their chords
    // would only add false alarms (a contour touching itself at a corner,
    // an arc beside the corner refined).
    if (!take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y, within, true))
        return false;
    // The curve points the refinement puts beside a needle's tip follow the
    // input's reading there: the arcs read through them may bring one side
    // of the needle across the other a few tenths, its points beside the
    // other side by less than the checks of a crossing read (a needle thinner
    // than a tenth towards the tip). Its tips are mended as those of the
    // merge's result are (see mend_needle_tips).
    // The mend is judged by the points of the result and by its region
    // alone, and it may move a tip that lies on a point of another contour
    // off that point and across the other's side (a sliver counter's tip on
    // a corner of its holder, moved a unit beside it, its side crossing the
    // holder's 6 units down): a mended union whose sides cross where the
    // refined one's did not is no mend, and the refined union stands.
    static thread_local std::vector<int16_t> unmended_labels;
    static thread_local std::vector<float> unmended_x, unmended_y;
    const int unmended_n = d.n;
    unmended_labels.assign(d.labels.begin(), d.labels.begin() + unmended_n);
    unmended_x.assign(d.x.begin(), d.x.begin() + unmended_n);
    unmended_y.assign(d.y.begin(), d.y.begin() + unmended_n);
    if (mend_needle_tips(d, in_n, in_labels, in_x, in_y) &&
        outline_contours_cross(d.n, d.labels.data(), d.x.data(), d.y.data())) {
        std::copy(unmended_labels.begin(), unmended_labels.end(), d.labels.begin());
        std::copy(unmended_x.begin(), unmended_x.end(), d.x.begin());
        std::copy(unmended_y.begin(), unmended_y.end(), d.y.begin());
        d.n = unmended_n;
    }
    return true;
}

// How far (units) the ends of a straight side of a union may lie from the
// line of a straight side of the caller's outline that it runs along: the
// rounding of both ends to whole units and the nudge of the tries.
constexpr double kAlongSideReach = 1.0;

// Whether some straight side of the union in the working set (a side between
// two corners, longer than twice kInputRefineGate) that runs along no
// straight side of the caller's outline (in_n points; its ends on the line of
// one, or of collinear ones) has its middle further than kInputRefineGate
// from every side of that outline's reading: a piece of a curve run that the
// merge wrote as a chord. A union of several parts is merged part by part,
// each step refined only against the reading of the step before, so that a
// curve run cut in two steps may be left as a chord whose stray from the
// input adds the strays of both. Where crossing_arc_strays is given, it tells
// whether an arc of the union's reading between a crossing the merge put in
// and a curve point beside it, more than twice kInputRefineGate from it, has
// its middle further than kInputRefineGate from every side of the input;
// then the reading from that curve point on to the point after it counts
// too, and on to the one after that where the point after it is a curve
// point (true where it lies that far off). The reading on from a curve
// point beside one that no point of the caller's outline gives (put in by a
// step's refinement), to the point after it, is judged so too, and so is the
// reading between the two.
// Uses d.grouping.
bool chord_strays_from_input(HlDriverState &d, int in_n, const int16_t *in_labels,
                             const float *in_x, const float *in_y,
                             bool *crossing_arc_strays = nullptr,
                             bool *crossing_off_input = nullptr) {
    struct Side {
        float x0, y0, x1, y1;
    };
    static thread_local std::vector<Side> sides;
    static thread_local std::vector<double> middles;
    static thread_local std::vector<uint64_t> points;
    static thread_local std::vector<unsigned char> at_corner;
    static thread_local std::vector<float> drifted, into_crossings;
    static thread_local std::vector<SideBox> boxes;
    static thread_local SideGrid grid;
    static thread_local std::vector<std::pair<int, int>> marked;
    static thread_local std::vector<int> place_first, place_last, place_next;
    std::size_t place_mask = 0;
    // A place's slot: its coordinates' bits (-0 taken as 0, which it equals).
    const auto place_hash = [](float qx, float qy) {
        qx += 0.f;
        qy += 0.f;
        uint32_t bx = 0, by = 0;
        std::memcpy(&bx, &qx, sizeof bx);
        std::memcpy(&by, &qy, sizeof by);
        const uint64_t k = (static_cast<uint64_t>(bx) << 32) | by;
        return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> 40);
    };
    if (crossing_arc_strays) *crossing_arc_strays = false;
    if (crossing_off_input) *crossing_off_input = false;
    const auto straight_sides = [](int m, const int16_t *l, const float *px, const float *py,
                                   auto &&each) {
        for (int i = 0; i < m;) {
            const int j = hl_next_contour_start(l, i + 1, m);
            // Points i..j-2; j-1 closes the contour on i and takes its role.
            for (int k = i; k + 1 < j; ++k) {
                const int16_t a = k == i ? l[j - 1] : l[k];
                if (a != 14 && l[k + 1] != 14) each(Side{px[k], py[k], px[k + 1], py[k + 1]});
            }
            i = j;
        }
    };
    // The points of the caller's outline on whole units, as the union has
    // them, in a table open by address (0 for a free slot), each place
    // marked where a corner of the outline lies there.
    const std::size_t size = whole_unit_table_size(in_n);
    points.assign(size, 0);
    at_corner.assign(size, 0);
    const auto slot = [&](uint64_t k) {
        std::size_t h = whole_unit_slot(k, size);
        while (points[h] != 0 && points[h] != k) h = (h + 1) & (size - 1);
        return h;
    };
    for (int q = 0; q < in_n; ++q) {
        const uint64_t k = whole_unit_key(in_x[q], in_y[q]);
        const std::size_t h = slot(k);
        points[h] = k;
        if (in_labels[q] != 14) at_corner[h] = 1;
    }
    // Whether a point of the outline lies at the place of key k, and a
    // corner of it.
    const auto point_at = [&](uint64_t k) { return points[slot(k)] == k; };
    const auto corner = [&](double px, double py) {
        const uint64_t k = whole_unit_key(px, py);
        const std::size_t h = slot(k);
        return points[h] == k && at_corner[h] != 0;
    };
    // How far (squared) a point lies from a side (clamped) or from its line.
    const auto off2 = [](const Side &sd, double px, double py, bool line) {
        const double ux = sd.x1 - sd.x0, uy = sd.y1 - sd.y0;
        const double len2 = ux * ux + uy * uy;
        double t = len2 > 0.0 ? ((px - sd.x0) * ux + (py - sd.y0) * uy) / len2 : 0.0;
        if (!line) t = std::clamp(t, 0.0, 1.0);
        const double ex = px - (sd.x0 + t * ux), ey = py - (sd.y0 + t * uy);
        return ex * ex + ey * ey;
    };
    const double reach2 = kAlongSideReach * kAlongSideReach;
    bool sides_read = false;
    middles.clear();
    straight_sides(d.n, d.labels.data(), d.x.data(), d.y.data(), [&](const Side &r) {
        const double lx = static_cast<double>(r.x1) - r.x0, ly = static_cast<double>(r.y1) - r.y0;
        if (lx * lx + ly * ly <= 4.0 * kInputRefineGate * kInputRefineGate) return;
        // A piece of a run from one of its corners was cut from the run once.
        if (corner(r.x0, r.y0) || corner(r.x1, r.y1)) return;
        if (!sides_read) {
            sides.clear();
            straight_sides(in_n, in_labels, in_x, in_y,
                           [](const Side &sd) { sides.push_back(sd); });
            sides_read = true;
        }
        for (const Side &sd : sides)
            for (int e = 0; e < 2; ++e) {
                const double ax = e == 0 ? r.x0 : r.x1, ay = e == 0 ? r.y0 : r.y1;
                const double bx = e == 0 ? r.x1 : r.x0, by = e == 0 ? r.y1 : r.y0;
                if (ax < std::fmin(sd.x0, sd.x1) - kAlongSideReach ||
                    ax > std::fmax(sd.x0, sd.x1) + kAlongSideReach ||
                    ay < std::fmin(sd.y0, sd.y1) - kAlongSideReach ||
                    ay > std::fmax(sd.y0, sd.y1) + kAlongSideReach)
                    continue;
                if (off2(sd, ax, ay, false) <= reach2 && off2(sd, bx, by, true) <= reach2)
                    return;
            }
        middles.push_back(0.5 * (static_cast<double>(r.x0) + r.x1));
        middles.push_back(0.5 * (static_cast<double>(r.y0) + r.y1));
    });
    // A curve point of the union beside a point that is no corner of the
    // caller's outline (a crossing the merge put in), more than twice
    // kInputRefineGate from it: a step may have written it on the reading of
    // the step before, already off the input, and the arcs between it and
    // the crossing bend out further still. Such a point that is no point of
    // the caller's outline is judged by how far it lies from the input.
    drifted.clear();
    into_crossings.clear();
    for (int i = 0; i < d.n;) {
        const int j = hl_next_contour_start(d.labels.data(), i + 1, d.n);
        // Points i..j-2; j-1 closes the contour on i and takes its role.
        const auto role = [&](int k) { return k == i ? d.labels[j - 1] : d.labels[k]; };
        for (int k = i; j - i >= 4 && k + 1 < j; ++k) {
            if (role(k) != 14) continue;
            bool beside = false;
            for (const int m : {k == i ? j - 2 : k - 1, k + 2 == j ? i : k + 1}) {
                if (role(m) == 14 || corner(d.x[m], d.y[m])) continue;
                const double lx = static_cast<double>(d.x[m]) - d.x[k],
                             ly = static_cast<double>(d.y[m]) - d.y[k];
                if (lx * lx + ly * ly <= 4.0 * kInputRefineGate * kInputRefineGate) continue;
                beside = true;
                if (crossing_arc_strays) {
                    into_crossings.insert(into_crossings.end(),
                                          {d.x[m], d.y[m], d.x[k], d.y[k]});
                }
            }
            if (!beside) continue;
            const uint64_t kk = whole_unit_key(d.x[k], d.y[k]);
            if (point_at(kk)) continue;
            drifted.push_back(d.x[k]);
            drifted.push_back(d.y[k]);
        }
        i = j;
    }
    // A curve point of the union that is no point of the caller's outline
    // (put in by a step's refinement) beside a curve point, where the side
    // between them or the side on from that curve point is longer than
    // twice kInputRefineGate (see below).
    bool put_in = false;
    for (int i = 0; !put_in && i < d.n;) {
        const int j = hl_next_contour_start(d.labels.data(), i + 1, d.n);
        // Points i..j-2; j-1 closes the contour on i and takes its role.
        const int len = j - 1 - i;
        const auto at = [&](int k) { return i + ((k - i) % len + len) % len; };
        const auto role = [&](int k) { return k == i ? d.labels[j - 1] : d.labels[k]; };
        for (int k = i; len >= 3 && !put_in && k + 1 < j; ++k) {
            if (role(k) != 14) continue;
            const uint64_t kk = whole_unit_key(d.x[k], d.y[k]);
            if (point_at(kk)) continue;
            for (const int way : {-1, 1}) {
                const int b = at(k + way), a = at(k + 2 * way);
                if (role(b) != 14) continue;
                const double lx = static_cast<double>(d.x[a]) - d.x[b],
                             ly = static_cast<double>(d.y[a]) - d.y[b];
                const double kx = static_cast<double>(d.x[b]) - d.x[k],
                             ky = static_cast<double>(d.y[b]) - d.y[k];
                put_in = put_in || lx * lx + ly * ly > 4.0 * kInputRefineGate * kInputRefineGate ||
                         kx * kx + ky * ky > 4.0 * kInputRefineGate * kInputRefineGate;
            }
        }
        i = j;
    }
    if (middles.empty() && drifted.empty() && into_crossings.empty() && !put_in) return false;
    static thread_local std::vector<float> ix, iy;
    ix.assign(in_x, in_x + in_n);
    iy.assign(in_y, in_y + in_n);
    HlContourSet &source = d.grouping;
    source.reset();
    int st = 0;
    hl_build_polygon(source, in_n, in_labels, ix.data(), iy.data(), st);
    bool strays = false;
    if (st == 0) {
        side_boxes(source, boxes);
        side_grid(boxes, kInputRefineGate, grid);
    }
    // Only whether some side lies within reach is asked below: the box the
    // searches start from, where they go through the boxes in turn.
    std::size_t near_from = 0;
    for (std::size_t m = 0; st == 0 && !strays && m < middles.size(); m += 2)
        strays = !side_within_reach(source, boxes, grid, middles[m], middles[m + 1],
                                    kInputRefineGate, near_from);
    // A drifted point further than a step's allowance from the input: the
    // arcs the union is read with on either side of it, up to the points
    // before and after it, are judged by their middles, read from the union
    // as the check of its crossings loaded it just before (where that load
    // is gone, the union is taken to stray: its refinement is checked).
    const HlContourSet *u = nullptr;
    for (std::size_t m = 0; st == 0 && !strays && m < drifted.size(); m += 2) {
        const float px = drifted[m], py = drifted[m + 1];
        if (side_within_reach(source, boxes, grid, px, py, kRoundedRefineTolerance, near_from))
            continue;
        if (!u) u = outline_reading_set(d.n, d.labels.data(), d.x.data(), d.y.data());
        if (!u) {
            strays = true;
            break;
        }
        for (int c = 1; !strays && c <= u->contour_count; ++c) {
            const int f = u->contour_first(c) - 1, e = u->contour_last(c) - 1, len = e - f + 1;
            const auto at = [&](int i) { return f + ((i - f) % len + len) % len; };
            for (int k = f; !strays && k <= e; ++k) {
                if (u->label[k] == 0 || u->x[k] != px || u->y[k] != py) continue;
                int a = k - 1, b = k + 1;
                while (a > k - len && u->label[at(a)] == 0) --a;
                while (b < k + len && u->label[at(b)] == 0) ++b;
                for (int i = a; !strays && i < b; ++i) {
                    const int p = at(i), q = at(i + 1);
                    if (hl_kind_unit(u->kind[p]) != 1 || u->r[p] == 0.f) continue;
                    double mx = 0.0, my = 0.0;
                    hl_nearest_on_segment(*u, p, q, 0.5 * (static_cast<double>(u->x[p]) + u->x[q]),
                                          0.5 * (static_cast<double>(u->y[p]) + u->y[q]), mx, my);
                    strays = !side_within_reach(source, boxes, grid, mx, my, kInputRefineGate,
                                                near_from);
                }
            }
        }
    }
    // The arcs the union is read with between such a curve point and the
    // crossing beside it, whatever the point, judged by their middles: a
    // step may have put the crossing itself on a reading that drifted off
    // the input (see union_tries_once).
    // The crossing also turns the tangent the reading takes at the curve
    // point: the arcs on to the point after it may bow off the input by the
    // strays of two steps, each within a step's allowance of the step
    // before (a long curve side whose end was cut by one part and cut again
    // nearer by the next). They are judged too (see side_strays), and such a
    // stray is refined against the input. So are the arcs of the side after
    // that where it starts at a curve point: a curve point the refinement put
    // in between the crossing and the next one turns the tangent at that
    // one, and the side on from it may sag off the input by the same strays
    // (a stroke's arc read three units inside the input along a hundred).
    bool into_strays = false;
    // Whether a point lies further than kInputRefineGate from every side of
    // the input.
    const auto off = [&](double px, double py) {
        return !side_within_reach(source, boxes, grid, px, py, kInputRefineGate, near_from);
    };
    // The arcs between points k and b of the union's reading (either way
    // round), judged by their middles; a piece the reading takes straight
    // (the points of the run all but in a line) by its chord's middle: the
    // input's arc may sag off that chord as far as off any arc of the
    // reading (a stroke's curved side cut at two crossings 70 units apart,
    // written with one curve point between them in a line with them, read
    // 3.3 units inside the input).
    const auto arcs_stray = [&](const HlContourSet &r, int k, int b, int f, int len) {
        const auto at = [&](int i) { return f + ((i - f) % len + len) % len; };
        for (int i = std::min(k, b); i < std::max(k, b); ++i) {
            const int p = at(i), q = at(i + 1);
            double mx = 0.0, my = 0.0;
            hl_nearest_on_segment(r, p, q, 0.5 * (static_cast<double>(r.x[p]) + r.x[q]),
                                  0.5 * (static_cast<double>(r.y[p]) + r.y[q]), mx, my);
            if (off(mx, my)) return true;
        }
        return false;
    };
    // The box the search for an input side near a point starts from: the
    // one found for the point before (sides judged one after another lie
    // near each other along the union).
    std::size_t from = 0;
    // Whether the reading between points b and a (either way round), a side
    // longer than twice kInputRefineGate, strays that far: judged at the
    // joints of its arcs (a biarc's joint lies near the middle of the side,
    // where two readings through its ends that leave them at other tangents
    // lie furthest apart) and by its arcs' middles: where the tangent at one
    // end has turned far more than the other's, the arc from that end bows
    // off furthest between the end and the joint (a stroke's side read 3.1
    // units inside the input a third of the way along, 2 at the joint). (A
    // shorter side would have to bow beyond a half circle.) A side the
    // reading takes straight (its curve points all but in a line, as points
    // a step's refinement put on a long flat arc of the step before may lie)
    // is judged by its chord's middle: the input's arc may bow off that
    // chord by the strays of all the steps (a stroke's side three units
    // outside the input along two hundred, between two such points).
    const auto judge_side = [&](const HlContourSet &r, int b, int a, int f, int len) {
        const auto at = [&](int i) { return f + ((i - f) % len + len) % len; };
        const double lx = static_cast<double>(r.x[at(a)]) - r.x[at(b)];
        const double ly = static_cast<double>(r.y[at(a)]) - r.y[at(b)];
        if (lx * lx + ly * ly <= 4.0 * kInputRefineGate * kInputRefineGate) return false;
        bool joint = false, bowed = false;
        for (int i = std::min(a, b) + 1; i < std::max(a, b); ++i) {
            if (r.label[at(i)] != 0) continue;
            joint = true;
            // Within half the gate is within the gate: one search mostly.
            if (side_within_reach(source, boxes, grid, r.x[at(i)], r.y[at(i)],
                                  0.5 * kInputRefineGate, from))
                continue;
            if (!side_within_reach(source, boxes, grid, r.x[at(i)], r.y[at(i)], kInputRefineGate,
                                   from))
                return true;
            bowed = true;
        }
        // The middles are read where the side has no joint, or where one
        // joint lies already beyond half the gate (a side whose joints all
        // keep to the input bows off less than that between them).
        if (joint && !bowed) return false;
        for (int i = std::min(a, b); i < std::max(a, b); ++i) {
            const int p = at(i), q = at(i + 1);
            if (hl_kind_unit(r.kind[p]) != 1 || r.r[p] == 0.f) {
                if (!side_within_reach(source, boxes, grid,
                                       0.5 * (static_cast<double>(r.x[p]) + r.x[q]),
                                       0.5 * (static_cast<double>(r.y[p]) + r.y[q]),
                                       kInputRefineGate, from))
                    return true;
                continue;
            }
            // The arc's middle: on the circle, from its centre towards the
            // chord's middle, or away from it where the arc turns by more
            // than a half turn (r > 0 turns counter-clockwise).
            const double ax = r.x[p], ay = r.y[p], bx = r.x[q], by = r.y[q];
            const double cx = r.cx[p], cy = r.cy[p];
            const double rad = std::sqrt((ax - cx) * (ax - cx) + (ay - cy) * (ay - cy));
            const double sgn = r.r[p] > 0.f ? 1.0 : -1.0;
            double vx = 0.5 * (ax + bx) - cx, vy = 0.5 * (ay + by) - cy;
            if (sgn * ((ax - cx) * (by - cy) - (ay - cy) * (bx - cx)) < 0.0) {
                vx = -vx;
                vy = -vy;
            }
            double vl = std::sqrt(vx * vx + vy * vy);
            if (!(vl > 1e-9 * rad)) { // a half turn: a quarter turn on from its start
                vx = -sgn * (ay - cy);
                vy = sgn * (ax - cx);
                vl = rad;
            }
            if (!(vl > 0.0)) continue;
            if (!side_within_reach(source, boxes, grid, cx + rad * vx / vl, cy + rad * vy / vl,
                                   kInputRefineGate, from))
                return true;
        }
        return false;
    };
    // A side is judged from the curve points on either hand of it, often
    // more than once: what it gave the first time (the searches above tell
    // only whether some side lies within reach, whatever box they start
    // from) is kept for the rest of the call, by the side's first element
    // on the reading and its length in elements.
    static thread_local std::vector<uint64_t> judged;
    static thread_local std::vector<unsigned char> judged_strays;
    std::size_t judged_mask = 0;
    const auto side_strays = [&](const HlContourSet &r, int b, int a, int f, int len) {
        const int lo = std::min(a, b);
        const uint64_t k =
            ((static_cast<uint64_t>(static_cast<uint32_t>(f + ((lo - f) % len + len) % len)) << 32) |
             static_cast<uint32_t>(std::max(a, b) - lo)) +
            1;
        if (judged_mask == 0) {
            std::size_t size = 64;
            while (size < 4 * static_cast<std::size_t>(r.point_count)) size *= 2;
            judged.assign(size, 0);
            judged_strays.resize(size);
            judged_mask = size - 1;
        }
        std::size_t h = static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> 40) & judged_mask;
        while (judged[h] != 0 && judged[h] != k) h = (h + 1) & judged_mask;
        if (judged[h] == k) return judged_strays[h] != 0;
        const bool strays_there = judge_side(r, b, a, f, len);
        judged[h] = k;
        judged_strays[h] = strays_there ? 1 : 0;
        return strays_there;
    };
    for (std::size_t m = 0; st == 0 && !(into_strays && strays) && m < into_crossings.size();
         m += 4) {
        if (!u) u = outline_reading_set(d.n, d.labels.data(), d.x.data(), d.y.data());
        if (!u) {
            into_strays = true;
            break;
        }
        if (m == 0) {
            // The points of the reading that are points of the union (the
            // others, inside its arcs, are no crossing), with their contours,
            // in a table open by address on their place: each slot holds the
            // first point at a place, and each point the next one there.
            marked.clear();
            for (int c = 1; c <= u->contour_count; ++c)
                for (int k = u->contour_first(c) - 1, e = u->contour_last(c) - 1; k <= e; ++k)
                    if (u->label[k] != 0) marked.push_back({k, c});
            std::size_t size = 16;
            while (size < 2 * marked.size()) size *= 2;
            place_mask = size - 1;
            place_first.assign(size, -1);
            place_last.resize(size);
            place_next.assign(marked.size(), -1);
            for (std::size_t mk = 0; mk < marked.size(); ++mk) {
                const int k = marked[mk].first;
                const float qx = u->x[k], qy = u->y[k];
                if (qx != qx || qy != qy) continue; // no number meets another
                std::size_t h = place_hash(qx, qy) & place_mask;
                while (place_first[h] >= 0) {
                    const int o = marked[static_cast<std::size_t>(place_first[h])].first;
                    if (u->x[o] == qx && u->y[o] == qy) break;
                    h = (h + 1) & place_mask;
                }
                if (place_first[h] < 0)
                    place_first[h] = static_cast<int>(mk);
                else
                    place_next[static_cast<std::size_t>(place_last[h])] = static_cast<int>(mk);
                place_last[h] = static_cast<int>(mk);
            }
        }
        const float cx = into_crossings[m], cy = into_crossings[m + 1];
        const float px = into_crossings[m + 2], py = into_crossings[m + 3];
        // The first point of the union's reading at the crossing.
        int first_at = -1;
        if (cx == cx && cy == cy) {
            for (std::size_t h = place_hash(cx, cy) & place_mask; place_first[h] >= 0;
                 h = (h + 1) & place_mask) {
                const int o = marked[static_cast<std::size_t>(place_first[h])].first;
                if (u->x[o] == cx && u->y[o] == cy) {
                    first_at = place_first[h];
                    break;
                }
            }
        }
        for (int mk = first_at; !(into_strays && strays) && mk >= 0;
             mk = place_next[static_cast<std::size_t>(mk)]) {
            const int k = marked[static_cast<std::size_t>(mk)].first;
            const int c = marked[static_cast<std::size_t>(mk)].second;
            if (u->x[k] != cx || u->y[k] != cy) continue;
            const int f = u->contour_first(c) - 1, e = u->contour_last(c) - 1, len = e - f + 1;
            const auto at = [&](int i) { return f + ((i - f) % len + len) % len; };
            for (const int way : {-1, 1}) {
                int b = k + way;
                while (b != k + way * len && u->label[at(b)] == 0) b += way;
                if (u->x[at(b)] != px || u->y[at(b)] != py) continue;
                const bool arcs_off = arcs_stray(*u, k, b, f, len);
                into_strays = into_strays || arcs_off;
                // A crossing with no two sides of the input near it was put
                // on a reading of the step before that had drifted off the
                // input: no refinement moves it.
                if (arcs_off && crossing_off_input && !*crossing_off_input)
                    *crossing_off_input =
                        !two_sides_within_reach(source, boxes, grid, cx, cy, kInputRefineGate);
                // The point after the curve point, away from the crossing.
                int a = b + way;
                while (a != b + way * len && u->label[at(a)] == 0) a += way;
                strays = strays || side_strays(*u, b, a, f, len);
                // Where that point is a curve point too, the tangent
                // the reading takes there turns with the curve point
                // before it (put in by a step's refinement beside the
                // crossing), and the side on from it may bow off as well.
                if (u->label[at(a)] != 14) continue;
                int a2 = a + way;
                while (a2 != a + way * len && u->label[at(a2)] == 0) a2 += way;
                strays = strays || side_strays(*u, a, a2, f, len);
            }
        }
    }
    // A curve point a step's refinement put in beside a curve point of the
    // run turns the tangent the reading takes there, whether or not a
    // crossing lies beside it: refined again by later steps, each against
    // the step before, the side on from that curve point may sag off the
    // input by the strays of several steps (a bowl's arc between two of its
    // own curve points, a curve point put in on either side, read 3.1 units
    // inside the input with no crossing on the run). Such sides are judged
    // too (see side_strays). So is the side between the two: the point was
    // put on the reading of the step before, itself up to a step's
    // allowance off the input, and the reading through it may stray as far
    // again from that one (a stroke's arc cut at a crossing by the last
    // step, which wrote a curve point of its own on it and put another in
    // beside that one, read 3.1 units inside the input between the two).
    if (st == 0 && !strays && put_in && !u)
        u = outline_reading_set(d.n, d.labels.data(), d.x.data(), d.y.data());
    if (st == 0 && !strays && put_in && !u) strays = true;
    for (int c = 1; st == 0 && !strays && put_in && u && c <= u->contour_count; ++c) {
        const int f = u->contour_first(c) - 1, e = u->contour_last(c) - 1, len = e - f + 1;
        const auto at = [&](int i) { return f + ((i - f) % len + len) % len; };
        for (int k = f; !strays && k <= e; ++k) {
            if (u->label[k] != 14) continue;
            const uint64_t kk = whole_unit_key(u->x[k], u->y[k]);
            if (point_at(kk)) continue;
            for (const int way : {-1, 1}) {
                int b = k + way;
                while (b != k + way * len && u->label[at(b)] == 0) b += way;
                if (u->label[at(b)] != 14) continue;
                int a = b + way;
                while (a != b + way * len && u->label[at(a)] == 0) a += way;
                strays = strays || side_strays(*u, b, a, f, len) || side_strays(*u, k, b, f, len);
            }
        }
    }
    if (crossing_arc_strays) *crossing_arc_strays = into_strays;
    source.reset();
    return strays;
}

// A result contour as an open list of points (the closing point left out,
// its label kept apart).
struct ResultLoop {
    std::vector<HlPoint> q; // open: the closing point left out
    int16_t close_label = 13;
    double area2 = 0.0; // twice the signed area of the chords
};

// The length of a loop's chords, its closing one included.
double loop_length(const ResultLoop &l) {
    double length = 0.0;
    for (std::size_t k = 0; k < l.q.size(); ++k) {
        const HlPoint &p = l.q[k], &r = l.q[k + 1 < l.q.size() ? k + 1 : 0];
        length += std::hypot(static_cast<double>(r.x) - p.x, static_cast<double>(r.y) - p.y);
    }
    return length;
}

// Reads an outline (n points in labels, x, y) as loops (each contour without
// its closing point); false where a contour is not closed or has fewer than
// three points. The loops that were in the list are filled again (their
// storage kept); the list holds as many as were read.
bool read_loops(int n, const int16_t *labels, const float *x, const float *y,
                std::vector<ResultLoop> &loops) {
    std::size_t count = 0;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        if (j - i < 4 || x[j - 1] != x[i] || y[j - 1] != y[i]) {
            loops.resize(count);
            return false;
        }
        if (count == loops.size()) loops.emplace_back();
        ResultLoop &c = loops[count++];
        c.q.resize(static_cast<std::size_t>(j - 1 - i));
        for (int k = i; k < j - 1; ++k)
            c.q[static_cast<std::size_t>(k - i)] = {labels[k], x[k], y[k]};
        c.close_label = labels[j - 1];
        c.area2 = 0.0;
        i = j;
    }
    loops.resize(count);
    return true;
}

// Reads the result in the working set as loops (see read_loops), which
// neither mend looks at where it is false.
bool read_result_loops(const HlDriverState &d, std::vector<ResultLoop> &loops) {
    return read_loops(d.n, d.labels.data(), d.x.data(), d.y.data(), loops);
}

// Writes the loop as a closed contour after the n points in l, x, y (its
// first point again at the end); false, with nothing written, where it
// would not fit in the working set.
bool append_loop(const ResultLoop &c, std::vector<int16_t> &l, std::vector<float> &x,
                 std::vector<float> &y, int &n) {
    if (n + static_cast<int>(c.q.size()) + 1 > HlDriverState::kMaxPoints) return false;
    for (std::size_t k = 0; k <= c.q.size(); ++k) {
        const HlPoint &p = c.q[k % c.q.size()];
        l[static_cast<std::size_t>(n)] = k == 0 ? int16_t{12} : (k == c.q.size() ? c.close_label : p.label);
        x[static_cast<std::size_t>(n)] = p.x;
        y[static_cast<std::size_t>(n)] = p.y;
        ++n;
    }
    return true;
}

// Whether the cut of loop q at the place it passes at i and again at j
// (i < j) leaves a lobe and a rest that cross there: the lobe goes on from
// the second pass's way in to the first pass's way out, the rest from the
// first's way in to the second's way out, and the cut crosses where those
// two pairs of ways alternate about the place. Ways along one line (a
// stretch passed twice) count as no crossing.
bool cut_crosses(const std::vector<HlPoint> &q, std::size_t i, std::size_t j) {
    const std::size_t m = q.size();
    const HlPoint &p = q[i];
    const HlPoint *way[4] = {&q[(i + m - 1) % m], &q[(i + 1) % m], &q[j - 1], &q[(j + 1) % m]};
    double angle[4];
    for (int k = 0; k < 4; ++k) {
        const double dx = static_cast<double>(way[k]->x) - p.x,
                     dy = static_cast<double>(way[k]->y) - p.y;
        if (dx == 0.0 && dy == 0.0) return false;
        angle[k] = std::atan2(dy, dx);
    }
    // The ways measured counter-clockwise from the lobe's way in.
    const double pi2 = 2.0 * std::acos(-1.0);
    const auto from_lobe_in = [&](int k) {
        const double a = angle[k] - angle[2];
        return a < 0.0 ? a + pi2 : a;
    };
    const double lobe_out = from_lobe_in(1), rest_in = from_lobe_in(0),
                 rest_out = from_lobe_in(3);
    constexpr double kSame = 1e-9;
    for (const double a : {lobe_out, rest_in, rest_out})
        if (a < kSame || a > pi2 - kSame) return false;
    if (std::fabs(rest_in - lobe_out) < kSame || std::fabs(rest_out - lobe_out) < kSame)
        return false;
    return (rest_in < lobe_out) != (rest_out < lobe_out);
}

// Cuts the loop at every place it passes twice; the pieces go to out. With
// defer, a place whose cut would leave pieces crossing each other there (a
// crotch's tip touching a lens of ink wound twice, both passes turning the
// same way about it) is cut after the others: cut first, it leaves a lobe
// that may bound ink beyond the rest as well as within it. Without defer,
// crossed (where given) is set when some cut made was such a place's.
void cut_loop(ResultLoop c, std::vector<ResultLoop> &out, int depth, bool defer,
              bool *crossed = nullptr) {
    std::vector<HlPoint> &q = c.q;
    for (bool again = depth < 64; again;) {
        again = false;
        std::map<std::pair<float, float>, std::size_t> seen;
        // The first place passed twice whose cut would cross, taken where no
        // other comes.
        std::size_t crossing_i = 0, crossing_j = 0;
        for (std::size_t j = 0; j <= q.size(); ++j) {
            std::size_t i = crossing_i;
            if (j == q.size()) {
                if (crossing_j == 0) break;
                j = crossing_j;
            } else {
                const auto it = seen.emplace(std::make_pair(q[j].x, q[j].y), j);
                if (it.second) continue;
                i = it.first->second;
                if (defer && cut_crosses(q, i, j)) {
                    if (crossing_j == 0) {
                        crossing_i = i;
                        crossing_j = j;
                    }
                    continue;
                }
                if (crossed && !defer && !*crossed && cut_crosses(q, i, j)) *crossed = true;
            }
            ResultLoop lobe;
            lobe.q.assign(q.begin() + static_cast<std::ptrdiff_t>(i),
                          q.begin() + static_cast<std::ptrdiff_t>(j));
            lobe.close_label = q[j].label;
            lobe.q.front().label = 12;
            q.erase(q.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    q.begin() + static_cast<std::ptrdiff_t>(j) + 1);
            cut_loop(std::move(lobe), out, depth + 1, defer, crossed);
            again = true;
            break;
        }
    }
    out.push_back(std::move(c));
}

// -1 inside the chords of the loop, 1 outside, 0 within margin of them.
int loop_side(const std::vector<HlPoint> &q, double px, double py, double margin) {
    bool in = false;
    const std::size_t m = q.size();
    for (std::size_t k = 0; k < m; ++k) {
        const double ax = q[k].x, ay = q[k].y;
        const double bx = q[k + 1 < m ? k + 1 : 0].x, by = q[k + 1 < m ? k + 1 : 0].y;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double u = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
        u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
        const double ex = ax + u * dx - px, ey = ay + u * dy - py;
        if (ex * ex + ey * ey <= margin * margin) return 0;
        if ((ay > py) != (by > py) && px < ax + (py - ay) * dx / dy) in = !in;
    }
    return in ? -1 : 1;
}

// Probes a unit inside every side of loop c two units long or more, those
// half a unit clear of its chords, appended to px, py with the loop's index
// a in probe_loop (for the input's region to read).
void add_probes_inside_loop(const ResultLoop &c, std::size_t a, std::vector<double> &px,
                            std::vector<double> &py, std::vector<std::size_t> &probe_loop) {
    const double turn = c.area2 > 0.0 ? 1.0 : -1.0;
    for (std::size_t k = 0; k < c.q.size(); ++k) {
        const HlPoint &p = c.q[k], &r = c.q[k + 1 < c.q.size() ? k + 1 : 0];
        const double dx = static_cast<double>(r.x) - p.x, dy = static_cast<double>(r.y) - p.y;
        const double len = std::hypot(dx, dy);
        if (len < 2.0) continue;
        const double qx = 0.5 * (p.x + r.x) - turn * dy / len,
                     qy = 0.5 * (p.y + r.y) + turn * dx / len;
        if (loop_side(c.q, qx, qy, 0.5) >= 0) continue;
        px.push_back(qx);
        py.push_back(qy);
        probe_loop.push_back(a);
    }
}

// Counts the corners and side middles of loop p inside loop q (in) and
// outside it (out), of those clear of q's outline by half a unit.
void count_loop_sides(const ResultLoop &p, const ResultLoop &q, int &in, int &out) {
    const std::size_t m = p.q.size();
    for (std::size_t k = 0; k < m; ++k) {
        const HlPoint &s = p.q[k], &r = p.q[k + 1 < m ? k + 1 : 0];
        for (const double t : {0.0, 0.5}) {
            const int v = loop_side(q.q, s.x + t * (r.x - s.x), s.y + t * (r.y - s.y), 0.5);
            in += v < 0;
            out += v > 0;
        }
    }
}

// Whether loop a lies inside loop b (most of its points and side middles
// that are clear of b's outline).
bool loop_inside(const ResultLoop &a, const ResultLoop &b) {
    int in = 0, out = 0;
    count_loop_sides(a, b, in, out);
    return in > out;
}

// Whether loop b reaches into loop a across a's outline: a corner or side
// middle of b lies inside a, or a's lie both inside b and outside it.
bool loop_reaches_into(const ResultLoop &a, const ResultLoop &b) {
    int in = 0, out = 0;
    count_loop_sides(b, a, in, out);
    if (in > 0) return true;
    in = out = 0;
    count_loop_sides(a, b, in, out);
    return in > 0 && out > 0;
}

bool load_loop(HlContourSet &set, const ResultLoop &c);

// Whether loop a, thinner than a unit on average and lying along the
// outline of loop b (none of its corners and side middles clear of b's
// chords by half a unit), lies inside b as b's arcs read it: more of those
// points inside the arcs than outside. Along an arc, b's chords leave its
// inside by more than such a loop is wide.
bool thin_loop_inside_arcs(const ResultLoop &a, const ResultLoop &b) {
    if (!(std::fabs(a.area2) < loop_length(a))) return false;
    int in = 0, out = 0;
    count_loop_sides(a, b, in, out);
    if (in > 0 || out > 0) return false;
    static thread_local std::unique_ptr<HlContourSet> set;
    if (!set) set = std::make_unique<HlContourSet>();
    if (!load_loop(*set, b)) return false;
    in = out = 0;
    const std::size_t m = a.q.size();
    for (std::size_t k = 0; k < m; ++k) {
        const HlPoint &s = a.q[k], &r = a.q[k + 1 < m ? k + 1 : 0];
        for (const float t : {0.f, 0.5f}) {
            int at = 0;
            locate_point_in_contour(*set, s.x + t * (r.x - s.x), s.y + t * (r.y - s.y), 1, at);
            in += at < 0;
            out += at > 0;
        }
    }
    set->reset();
    return in > out;
}

// Whether the loop's arcs turn the other way from its chords: a lens a few
// units wide whose side runs through curve points far apart, the chords
// between them sagging past the other side (three units across, curve points
// 160 units apart on a bowl's curve), reads as ink by its chords while its
// arcs bound a hole.
bool arcs_turn_against_chords(const ResultLoop &c) {
    if (std::none_of(c.q.begin(), c.q.end(), [](const HlPoint &p) { return p.label == 14; }))
        return false;
    static thread_local std::unique_ptr<HlContourSet> set;
    if (!set) set = std::make_unique<HlContourSet>();
    if (!load_loop(*set, c)) return false;
    contour_set_boxes(*set);
    set->area.assign(1, 0.f);
    hl_contour_areas(*set);
    const double arcs = set->area[0];
    set->reset();
    return arcs != 0.0 && (arcs > 0.0) != (c.area2 > 0.0);
}

// Takes out of the outline (n points in l, x, y, on whole units) every loop
// that lies within loops winding its own way about it: the place it bounds
// is inside the outline already, and it adds to that place a second winding
// that an outline read by the nesting of its contours reads as a hole (a
// stretch a result contour passed twice in its own sense, cut off into a
// loop of its own). A loop within a hole that turns like the hole fills it,
// and stays; so does a loop that one turning against it reaches into. A
// loop thinner than a unit along the outline of another (a twist of a hair
// cut off beside an arc it runs along) lies within it as the arcs read it.
// With the input outline (in_n points), a loop whose inside the input's
// region leaves out stays: the result contour ran round a counter of the
// input the ink's way, as a lobe through a point where it touches itself (a
// counter between a hairline bar, a sliver along the baseline and a stem,
// the sliver's tip touching the stem's side), and read by depth that loop is
// the counter. (The check of a cut union, whose probes reach as far as its
// tolerance, reads no counter that narrow.) A loop whose arcs turn against
// its chords (see arcs_turn_against_chords) winds against the loops about it
// as it is read, and stays.
void drop_loops_winding_twice(int &n, std::vector<int16_t> &l, std::vector<float> &x,
                              std::vector<float> &y, int in_n, const int16_t *in_labels,
                              const float *in_x, const float *in_y) {
    std::vector<ResultLoop> loops;
    if (!read_loops(n, l.data(), x.data(), y.data(), loops) || loops.size() < 2) return;
    for (ResultLoop &c : loops) c.area2 = hl_twice_area(c.q, 0, c.q.size());
    // The box of each loop, to pass over the pairs that cannot nest.
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> box;
    for (const ResultLoop &c : loops) {
        Box b{c.q[0].x, c.q[0].y, c.q[0].x, c.q[0].y};
        for (const HlPoint &p : c.q) {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
        box.push_back(b);
    }
    std::vector<char> drop(loops.size(), 0);
    bool any = false;
    for (std::size_t a = 0; a < loops.size(); ++a) {
        if (loops[a].area2 == 0.0) continue;
        // The winding of the other loops about loop a. A loop whose own
        // outline passes inside loop a (a corner or side middle clear of a's
        // outline) does not hold all of it: a loop that touches itself, its
        // hole part run through a place loop a bounds, leaves that place
        // outside, and loop a is all that makes it ink.
        int winding = 0;
        for (std::size_t b = 0; b < loops.size(); ++b) {
            if (b == a || std::fabs(loops[b].area2) <= std::fabs(loops[a].area2) ||
                box[a].x0 < box[b].x0 || box[a].y0 < box[b].y0 || box[a].x1 > box[b].x1 ||
                box[a].y1 > box[b].y1 ||
                !(loop_inside(loops[a], loops[b]) || thin_loop_inside_arcs(loops[a], loops[b])))
                continue;
            int in = 0, out = 0;
            count_loop_sides(loops[b], loops[a], in, out);
            if (in > 0) continue;
            winding += loops[b].area2 > 0.0 ? 1 : -1;
        }
        if (winding == 0 || (winding > 0) != (loops[a].area2 > 0.0)) continue;
        if (arcs_turn_against_chords(loops[a])) continue;
        // A loop turning against it that reaches into it (a hole of the
        // outline whose cut ran across the place) takes away what it holds
        // there: that place is ink only by loop a, which stays.
        bool reached = false;
        for (std::size_t b = 0; b < loops.size() && !reached; ++b)
            reached = b != a && (loops[b].area2 > 0.0) != (loops[a].area2 > 0.0) &&
                      box[b].x0 < box[a].x1 && box[a].x0 < box[b].x1 && box[b].y0 < box[a].y1 &&
                      box[a].y0 < box[b].y1 && loop_reaches_into(loops[a], loops[b]);
        if (!reached) {
            drop[a] = 1;
            any = true;
        }
    }
    if (!any) return;
    // The loops that would go, probed inside their sides and read by the
    // input's region: a loop most of whose probes lie outside it stays.
    if (in_n > 0 && in_labels && in_x && in_y) {
        std::vector<double> px, py;
        std::vector<std::size_t> probe_loop;
        for (std::size_t a = 0; a < loops.size(); ++a)
            if (drop[a]) add_probes_inside_loop(loops[a], a, px, py, probe_loop);
        std::vector<char> inside(px.size(), 0);
        if (!px.empty() && input_region_at(in_n, in_labels, in_x, in_y,
                                           static_cast<int>(px.size()), px.data(), py.data(),
                                           inside.data())) {
            std::vector<int> votes(loops.size(), 0);
            for (std::size_t k = 0; k < px.size(); ++k) votes[probe_loop[k]] += inside[k] ? 1 : -1;
            any = false;
            for (std::size_t a = 0; a < loops.size(); ++a) {
                if (drop[a] && votes[a] < 0) drop[a] = 0;
                any = any || drop[a];
            }
            if (!any) return;
        }
    }
    int m = 0;
    for (std::size_t a = 0; a < loops.size(); ++a)
        if (!drop[a]) append_loop(loops[a], l, x, y, m);
    n = m;
}

// The order in which the loops are written: as they stand where every loop
// follows the loops that hold it; otherwise each outer loop followed by the
// loops it holds directly, each of those followed by its own in turn: the
// grouping of a later union reads a hole that comes before its outer contour
// as ink.
std::vector<std::size_t> nesting_order(const std::vector<ResultLoop> &loops) {
    const std::size_t m = loops.size();
    std::vector<std::size_t> order(m);
    for (std::size_t a = 0; a < m; ++a) order[a] = a;
    if (m < 2) return order;
    // held[a * m + b]: loop a lies inside loop b.
    std::vector<char> held(m * m, 0);
    std::vector<int> depth(m, 0);
    std::vector<double> area(m, 0.0);
    for (std::size_t a = 0; a < m; ++a) area[a] = hl_twice_area(loops[a].q, 0, loops[a].q.size());
    bool before = false;
    // A loop holds another that lies inside it, turns the other way and is
    // smaller, while it does not lie inside that one.
    for (std::size_t a = 0; a < m; ++a)
        for (std::size_t b = 0; b < m; ++b)
            if (b != a && loops[a].q.size() >= 3 && loops[b].q.size() >= 3 &&
                (area[a] > 0.0) != (area[b] > 0.0) && std::fabs(area[a]) < std::fabs(area[b]) &&
                loop_inside(loops[a], loops[b]) && !loop_inside(loops[b], loops[a])) {
                held[a * m + b] = 1;
                ++depth[a];
                before = before || a < b;
            }
    if (!before) return order;
    // The direct holder of a loop: the deepest of those that hold it.
    std::vector<std::ptrdiff_t> parent(m, -1);
    for (std::size_t a = 0; a < m; ++a)
        for (std::size_t b = 0; b < m; ++b)
            if (held[a * m + b] && (parent[a] < 0 ||
                                    depth[b] > depth[static_cast<std::size_t>(parent[a])]))
                parent[a] = static_cast<std::ptrdiff_t>(b);
    order.clear();
    std::vector<char> placed(m, 0);
    // Each loop goes after its holder, its own loops after it.
    std::vector<std::size_t> stack;
    for (std::size_t r = 0; r < m; ++r) {
        if (parent[r] >= 0) continue;
        stack.assign(1, r);
        while (!stack.empty()) {
            const std::size_t a = stack.back();
            stack.pop_back();
            if (placed[a]) continue;
            placed[a] = 1;
            order.push_back(a);
            for (std::size_t b = m; b-- > 0;)
                if (!placed[b] && parent[b] == static_cast<std::ptrdiff_t>(a)) stack.push_back(b);
        }
    }
    // Loops the nesting left no place (holders that hold each other) keep
    // their places at the end.
    for (std::size_t a = 0; a < m; ++a)
        if (!placed[a]) order.push_back(a);
    return order;
}

// Takes out of the outline (n points in l, x, y, on whole units) every loop
// whose points all lie on one line, so long as some other loop stays: a loop
// cut off at a crossing a fraction of a unit from the place it passes again
// (a sliver between a corner and a side passing it by a third of a unit)
// that the rounding folded flat, there and back along a unit. It bounds
// nothing, and no check of a crossing reads a fold within its margin, yet
// such a contour is no outline. The loops kept are written in the order of
// their nesting (see nesting_order).
void drop_flat_loops(int &n, std::vector<int16_t> &l, std::vector<float> &x,
                     std::vector<float> &y) {
    // Most outlines have no such loop: they are read into loops only where
    // some contour's points lie on one line.
    bool any_flat = false;
    for (int i = 0; i < n && !any_flat;) {
        const int j = hl_next_contour_start(l.data(), i + 1, n);
        const auto u = static_cast<std::size_t>(i);
        int b = -1;
        any_flat = true;
        for (int k = i + 1; k < j && any_flat; ++k) {
            const auto v = static_cast<std::size_t>(k);
            if (x[v] == x[u] && y[v] == y[u]) continue;
            if (b < 0) {
                b = k;
                continue;
            }
            const auto w = static_cast<std::size_t>(b);
            const double bx = static_cast<double>(x[w]) - x[u], by = static_cast<double>(y[w]) - y[u];
            const double px = static_cast<double>(x[v]) - x[u], py = static_cast<double>(y[v]) - y[u];
            any_flat = bx * py - by * px == 0.0;
        }
        i = j;
    }
    if (!any_flat) return;
    std::vector<ResultLoop> loops;
    if (!read_loops(n, l.data(), x.data(), y.data(), loops) || loops.size() < 2) return;
    const auto flat = [](const ResultLoop &c) {
        const HlPoint &a = c.q.front();
        const HlPoint *b = nullptr;
        for (const HlPoint &p : c.q) {
            if (p.x == a.x && p.y == a.y) continue;
            if (!b) {
                b = &p;
                continue;
            }
            const double bx = static_cast<double>(b->x) - a.x, by = static_cast<double>(b->y) - a.y;
            const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
            if (bx * py - by * px != 0.0) return false;
        }
        return true;
    };
    std::vector<char> drop(loops.size(), 0);
    std::size_t dropped = 0;
    for (std::size_t a = 0; a < loops.size(); ++a) {
        drop[a] = flat(loops[a]) ? 1 : 0;
        dropped += static_cast<std::size_t>(drop[a]);
    }
    if (dropped == 0 || dropped == loops.size()) return;
    // The loops kept go in the order of their nesting: a cut may have left a
    // hole before the loop that holds it, which a later union's grouping
    // reads as ink.
    std::vector<ResultLoop> kept;
    for (std::size_t a = 0; a < loops.size(); ++a)
        if (!drop[a]) kept.push_back(std::move(loops[a]));
    int m = 0;
    for (const std::size_t a : nesting_order(kept)) append_loop(kept[a], l, x, y, m);
    n = m;
}

// Whether the side of loop c from point k is straight (no curve point at
// either end: its chord is what the engine reads).
bool straight_side(const ResultLoop &c, std::size_t k) {
    const std::size_t m = c.q.size();
    const int16_t a = c.q[k].label == 12 ? c.close_label : c.q[k].label;
    const std::size_t k1 = k + 1 < m ? k + 1 : 0;
    const int16_t b = c.q[k1].label == 12 ? c.close_label : c.q[k1].label;
    return a != 14 && b != 14;
}

// Where a straight side of one loop runs along a straight side of another
// the other way over more than half a unit, each side gets the ends of the
// other that lie inside it (within half a unit of it), so that the two share
// the stretch from point to point. true when a point was put in. Where
// nothing was put in, ends_shared tells whether some straight side runs
// between the same two points as a straight side of another loop the other
// way: where none does, join_shared_stretch has nothing to join.
bool mark_shared_stretches(std::vector<ResultLoop> &loops, bool &ends_shared) {
    constexpr double kOn = 0.5;
    ends_shared = false;
    struct Side {
        float xmin, xmax;
        std::size_t loop, k;
    };
    static thread_local std::vector<Side> sides; // kept from call to call
    sides.clear();
    for (std::size_t c = 0; c < loops.size(); ++c) {
        const std::vector<HlPoint> &q = loops[c].q;
        for (std::size_t k = 0; k < q.size(); ++k) {
            if (!straight_side(loops[c], k)) continue;
            const HlPoint &p = q[k], &r = q[k + 1 < q.size() ? k + 1 : 0];
            // The sweep below cannot be trusted to meet every pair of sides
            // where a coordinate is not a number: the joins are left to try.
            if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(r.x) || std::isnan(r.y))
                ends_shared = true;
            sides.push_back({std::min(p.x, r.x), std::max(p.x, r.x), c, k});
        }
    }
    std::sort(sides.begin(), sides.end(), [](const Side &a, const Side &b) { return a.xmin < b.xmin; });
    auto end_of = [&loops](const Side &sd, int e) -> const HlPoint & {
        const std::vector<HlPoint> &q = loops[sd.loop].q;
        return q[e == 0 ? sd.k : (sd.k + 1 < q.size() ? sd.k + 1 : 0)];
    };
    // Parameter of p along the side a..b and its distance from it.
    auto along = [](const HlPoint &a, const HlPoint &b, const HlPoint &p, double &dist) {
        const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
        const double l2 = dx * dx + dy * dy;
        const double t = l2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
        const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
        dist = std::sqrt(ex * ex + ey * ey);
        return t;
    };
    for (std::size_t u = 0; u < sides.size(); ++u) {
        const Side &A = sides[u];
        for (std::size_t v = u + 1; v < sides.size() && sides[v].xmin <= A.xmax + kOn; ++v) {
            const Side &B = sides[v];
            if (A.loop == B.loop) continue;
            const HlPoint &a0 = end_of(A, 0), &a1 = end_of(A, 1), &b0 = end_of(B, 0), &b1 = end_of(B, 1);
            if (std::max(a0.y, a1.y) + kOn < std::min(b0.y, b1.y) ||
                std::max(b0.y, b1.y) + kOn < std::min(a0.y, a1.y))
                continue;
            if (a0.x == b1.x && a0.y == b1.y && a1.x == b0.x && a1.y == b0.y) ends_shared = true;
            const double ax = static_cast<double>(a1.x) - a0.x, ay = static_cast<double>(a1.y) - a0.y;
            const double bx = static_cast<double>(b1.x) - b0.x, by = static_cast<double>(b1.y) - b0.y;
            if (ax * bx + ay * by >= 0.0) continue; // not the other way
            double d0, d1, e0, e1;
            const double t0 = along(a0, a1, b0, d0), t1 = along(a0, a1, b1, d1);
            const double s0 = along(b0, b1, a0, e0), s1 = along(b0, b1, a1, e1);
            // Both ends of the shorter side on the line of the longer one.
            const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
            if (la >= lb ? (d0 > kOn || d1 > kOn) : (e0 > kOn || e1 > kOn)) continue;
            const double lo = std::max(0.0, std::min(t0, t1)), hi = std::min(1.0, std::max(t0, t1));
            if ((hi - lo) * la <= kOn) continue; // they meet at a point at most
            // The ends of each inside the other go into it (from the back,
            // so that the index of the first stays good).
            std::vector<std::pair<std::size_t, HlPoint>> put; // (loop, after k) point
            std::vector<std::size_t> at;
            auto inside = [kOn](double t, double dist, double len) {
                return dist <= kOn && t * len > kOn && (1.0 - t) * len > kOn;
            };
            const std::size_t ka = A.k, kb = B.k, ca = A.loop, cb = B.loop;
            std::vector<HlPoint> into_a, into_b;
            // Along A from a0: b1 comes before b0 (the sides run the other way).
            if (inside(t1, d1, la)) into_a.push_back(b1);
            if (inside(t0, d0, la)) into_a.push_back(b0);
            if (inside(s1, e1, lb)) into_b.push_back(a1);
            if (inside(s0, e0, lb)) into_b.push_back(a0);
            if (into_a.empty() && into_b.empty()) continue;
            for (HlPoint &p : into_a) p.label = 13;
            for (HlPoint &p : into_b) p.label = 13;
            std::vector<HlPoint> &qa = loops[ca].q, &qb = loops[cb].q;
            qa.insert(qa.begin() + static_cast<std::ptrdiff_t>(ka) + 1, into_a.begin(), into_a.end());
            qb.insert(qb.begin() + static_cast<std::ptrdiff_t>(kb) + 1, into_b.begin(), into_b.end());
            return true;
        }
    }
    return false;
}

// Loads the loop as one closed contour into set (reset first); false where
// it does not load as one.
bool load_loop(HlContourSet &set, const ResultLoop &c) {
    static thread_local std::vector<int16_t> lab;
    static thread_local std::vector<float> x, y;
    lab.clear();
    x.clear();
    y.clear();
    for (std::size_t k = 0; k <= c.q.size(); ++k) {
        const HlPoint &p = c.q[k % c.q.size()];
        lab.push_back(k == 0 ? int16_t{12} : (k == c.q.size() ? c.close_label : p.label));
        x.push_back(p.x);
        y.push_back(p.y);
    }
    set.reset();
    int st = 0;
    hl_build_polygon(set, static_cast<int>(lab.size()), lab.data(), x.data(), y.data(), st);
    return st == 0 && set.contour_count == 1;
}

// Makes point k the start of the loop.
void rotate_loop(ResultLoop &c, std::size_t k) {
    if (k == 0) return;
    c.q.front().label = c.close_label;
    std::rotate(c.q.begin(), c.q.begin() + static_cast<std::ptrdiff_t>(k), c.q.end());
    c.close_label = c.q.front().label;
    c.q.front().label = 12;
}

// Joins two loops that run along one stretch from point to point the other
// way (a side P to Q of one, Q to P of the other) into one loop without
// that stretch: the region on its two sides is one. true when two were
// joined (the second loop is then empty).
bool join_shared_stretch(std::vector<ResultLoop> &loops) {
    // The straight sides in loop order, and sorted by their ends (the first
    // of equal ones first): a side is joined with the first side before it
    // that runs between the same ends the other way, where that one lies in
    // another loop.
    struct Side {
        float px, py, rx, ry;
        std::size_t c, k, at;
    };
    // Kept from call to call.
    static thread_local std::vector<Side> sides, sorted;
    sides.clear();
    bool numbers = true;
    for (std::size_t c = 0; c < loops.size(); ++c) {
        const std::vector<HlPoint> &q = loops[c].q;
        for (std::size_t k = 0; k < q.size(); ++k) {
            if (!straight_side(loops[c], k)) continue;
            const HlPoint &p = q[k], &r = q[k + 1 < q.size() ? k + 1 : 0];
            if (p.x == r.x && p.y == r.y) continue;
            if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(r.x) || std::isnan(r.y))
                numbers = false;
            sides.push_back({p.x, p.y, r.x, r.y, c, k, sides.size()});
        }
    }
    // A runs Q to P from ka, B runs P to Q from k: A from P round to Q, then
    // B after Q round to before P.
    auto join = [&loops](const Side &back, const Side &t) {
        const std::size_t ka = back.k, k = t.k;
        ResultLoop &A = loops[back.c], &B = loops[t.c];
        rotate_loop(A, ka + 1 < A.q.size() ? ka + 1 : 0); // A = P ... Q
        rotate_loop(B, k + 1 < B.q.size() ? k + 1 : 0);   // B = Q ... P
        std::vector<HlPoint> joined = A.q;
        joined.insert(joined.end(), B.q.begin() + 1, B.q.end() - 1);
        A.q.swap(joined);
        B.q.clear();
    };
    if (numbers) {
        // The first side with each pair of ends, looked up by their places
        // (equal where the ends are) as the sides come: the first side before
        // t that runs t's way back is the one met there.
        static thread_local std::vector<std::uint32_t> table; // side + 1, 0 empty
        static thread_local std::vector<std::uint64_t> from_key, to_key;
        std::size_t size = 16;
        while (size < 2 * sides.size()) size *= 2;
        const std::size_t mask = size - 1;
        table.assign(size, 0);
        from_key.resize(sides.size());
        to_key.resize(sides.size());
        auto slot = [mask](std::uint64_t a, std::uint64_t b) {
            std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full;
            h ^= h >> 29;
            return static_cast<std::size_t>(h) & mask;
        };
        for (std::size_t i = 0; i < sides.size(); ++i) {
            from_key[i] = hl_place_key(sides[i].px, sides[i].py);
            to_key[i] = hl_place_key(sides[i].rx, sides[i].ry);
        }
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const std::uint64_t a = from_key[i], b = to_key[i];
            for (std::size_t h = slot(b, a); table[h] != 0; h = (h + 1) & mask) {
                const std::size_t j = table[h] - 1;
                if (from_key[j] != b || to_key[j] != a) continue;
                if (sides[j].c == sides[i].c) break;
                join(sides[j], sides[i]);
                return true;
            }
            std::size_t h = slot(a, b);
            while (table[h] != 0 &&
                   (from_key[table[h] - 1] != a || to_key[table[h] - 1] != b))
                h = (h + 1) & mask;
            if (table[h] == 0) table[h] = static_cast<std::uint32_t>(i + 1);
        }
        return false;
    }
    auto key_less = [](const Side &u, const Side &v) {
        if (u.px != v.px) return u.px < v.px;
        if (u.py != v.py) return u.py < v.py;
        if (u.rx != v.rx) return u.rx < v.rx;
        if (u.ry != v.ry) return u.ry < v.ry;
        return u.at < v.at;
    };
    sorted.assign(sides.begin(), sides.end());
    std::sort(sorted.begin(), sorted.end(), key_less);
    for (const Side &t : sides) {
        const Side back_key{t.rx, t.ry, t.px, t.py, 0, 0, 0};
        const auto back = std::lower_bound(sorted.begin(), sorted.end(), back_key, key_less);
        if (back == sorted.end() || back->px != t.rx || back->py != t.ry || back->rx != t.px ||
            back->ry != t.py || back->at >= t.at || back->c == t.c)
            continue;
        join(*back, t);
        return true;
    }
    return false;
}

// Loops that run along each other the other way share their stretches
// point to point (mark_shared_stretches), then become one along them
// (join_shared_stretch), each for up to 64 rounds. true when some loop
// changed.
bool share_and_join_stretches(std::vector<ResultLoop> &loops) {
    bool changed = false;
    // The last marking, which put nothing in, read the loops as the joins
    // find them (unless the marks ran out of rounds).
    bool ends_shared = true;
    int marks = 0;
    for (; marks < 64 && mark_shared_stretches(loops, ends_shared); ++marks) changed = true;
    if (marks == 64) ends_shared = true;
    for (int round = 0; ends_shared && round < 64 && join_shared_stretch(loops); ++round)
        changed = true;
    return changed;
}

// Whether the n points in l, x, y still hold a contour that passes a place
// twice, or two contours that run along each other (a straight side of one
// is a straight side of another run the other way): what the loops were cut
// and joined to remove.
bool loops_still_touch(int n, const std::vector<int16_t> &l, const std::vector<float> &x,
                       const std::vector<float> &y) {
    struct Side {
        float px, py, rx, ry;
        int c;
        bool operator<(const Side &o) const {
            if (px != o.px) return px < o.px;
            if (py != o.py) return py < o.py;
            if (rx != o.rx) return rx < o.rx;
            return ry < o.ry;
        }
    };
    std::vector<Side> sides;
    std::vector<std::pair<float, float>> keys;
    int c = 0;
    for (int i = 0; i < n; ++c) {
        int j = i + 1;
        while (j < n && l[static_cast<std::size_t>(j)] != 12) ++j;
        // Points i..j-2; j-1 closes the contour on i.
        keys.clear();
        for (int k = i; k < j - 1; ++k) {
            const auto uk = static_cast<std::size_t>(k);
            keys.emplace_back(x[uk], y[uk]);
            const auto un = static_cast<std::size_t>(k + 1);
            const int16_t a = l[uk] == 12 ? l[static_cast<std::size_t>(j - 1)] : l[uk];
            const int16_t b = k + 1 == j - 1 ? l[static_cast<std::size_t>(j - 1)] : l[un];
            if (a != 14 && b != 14 && (x[uk] != x[un] || y[uk] != y[un]))
                sides.push_back({x[uk], y[uk], x[un], y[un], c});
        }
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return true;
        i = j;
    }
    std::sort(sides.begin(), sides.end());
    for (const Side &t : sides) {
        const Side back{t.rx, t.ry, t.px, t.py, 0};
        for (auto it = std::lower_bound(sides.begin(), sides.end(), back);
             it != sides.end() && !(back < *it); ++it)
            if (it->c != t.c) return true;
    }
    return false;
}

// Whether the loop passes some place twice (two of its points equal).
bool passes_a_place_twice(const std::vector<HlPoint> &q) {
    // The places as keys, equal where the points are (a point that is no
    // number equals none: such a loop is compared point by point).
    static thread_local std::vector<std::uint64_t> keys, buf;
    static thread_local std::vector<std::size_t> runs;
    keys.clear();
    for (const HlPoint &p : q) {
        if (std::isnan(p.x) || std::isnan(p.y)) {
            std::vector<std::pair<float, float>> places;
            for (const HlPoint &r : q) places.emplace_back(r.x, r.y);
            std::sort(places.begin(), places.end());
            return std::adjacent_find(places.begin(), places.end()) != places.end();
        }
        keys.push_back(hl_place_key(p.x, p.y));
    }
    // Along a loop the keys go up and down in long runs.
    hl_sort_by_runs(keys, buf, runs);
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Whether some loop marked in dropped lies inside a kept loop and yet has a
// point or a side's middle outside it (beyond half a unit).
bool any_reaches_beyond_its_holders(const std::vector<ResultLoop> &loops,
                                    const std::vector<char> &keep,
                                    const std::vector<char> &dropped) {
    for (std::size_t a = 0; a < loops.size(); ++a) {
        if (!dropped[a]) continue;
        for (std::size_t b = 0; b < loops.size(); ++b) {
            if (b == a || !keep[b] || !loop_inside(loops[a], loops[b])) continue;
            int in = 0, out = 0;
            count_loop_sides(loops[a], loops[b], in, out);
            if (out > 0) return true;
        }
    }
    return false;
}

// A result contour that still passes a place twice after the merge step's
// own splitting (a lobe inside the rest of its contour, joined to it at a
// point or by a slit run out and back along one stretch) is no simple
// outline, nor are two contours that run along each other. The latter are
// joined first; every contour is then cut into loops at every place it
// passes twice; a loop thinner than a unit on average is dropped; each loop
// then goes by the input's region just inside it: an outer contour where it
// lies at an even depth among the loops and the region is inside it, a hole
// where it lies at an odd depth and the region is outside it; a loop that
// bounds no change of the region (a seam inside it, or an empty lobe) is
// dropped. 0 when there is nothing to do (or contours that were only joined
// fail the checks), 1 when the working set now holds the mended result
// (which has passed the checks of a result), 2 when it holds the result with
// contours only joined (the region as it was), -1 when it cannot be made
// right. With deferred, every contour is cut as the second pass below cuts
// it from the start; without it, crossed (where given) is set when a cut made
// left pieces crossing there (see cut_loop).
int resolve_touching_loops(HlDriverState &d, int in_n, const int16_t *in_labels,
                           const float *in_x, const float *in_y, bool deferred,
                           bool *crossed) {
    // The loops' storage is kept from call to call (most results have
    // nothing to resolve and leave it as it was read).
    static thread_local std::vector<ResultLoop> found;
    static thread_local std::vector<char> twice;
    // Loops read as they stand in the working set, which the closing pass's
    // split of pinched contours found to pass no place twice and wrote as
    // it was (hl_result_known_unpinched, to the bit), pass none: it tells
    // places apart by hl_place_key, as passes_a_place_twice does, and two
    // points that are no number are no two equal places there either.
    const bool unpinched =
        hl_result_known_unpinched(d.n, d.labels.data(), d.x.data(), d.y.data());
    // Such a result of one contour has no other to join either.
    if (unpinched && hl_next_contour_start(d.labels.data(), 1, d.n) >= d.n) return 0;
    if (!read_result_loops(d, found)) return 0;
    // Contours that run along each other the other way become one (a
    // single contour has no other to join).
    bool any = false;
    if (found.size() >= 2) any = share_and_join_stretches(found);
    if (!any && unpinched) return 0;
    // Which contours pass a place twice.
    twice.assign(found.size(), 0);
    for (std::size_t k = 0; k < found.size(); ++k)
        if (!found[k].q.empty() && passes_a_place_twice(found[k].q)) {
            twice[k] = 1;
            any = true;
        }
    if (!any) return 0;
    // The counters the try took out are read so by the probes of the loops
    // and the checks below, whether or not it cut contours into loops: read
    // by the input's chains, a counter taken out that touches its holder
    // heads a chain of its own, ink, and two holes beside it joined along a
    // side they share would be refused.
    const HlCheckTakenOut read_taken_out(d.taken_out.ends.empty() ? nullptr : &d.taken_out);
    bool pinched = false, cut_some = false;
    std::vector<ResultLoop> loops;
    std::vector<char> cut, keep;
    std::vector<int> depth;
    std::vector<ResultLoop> kept;
    // Cut, judged and joined, a contour may pass a place twice again: the
    // cut at one place may leave two pieces that run both ways along a
    // stretch and each pass another place once (a stem's side folded down
    // past two foot sides that cross beside it), and joined along that
    // stretch they are one contour through that place twice. Such a contour
    // is cut, judged and joined once more, a place whose cut would leave
    // pieces crossing there cut after the others (cut first, at the place
    // where the two foot sides cross, it would leave two pieces each
    // running straight through it).
    for (int rejoin = 0; rejoin < 2; ++rejoin) {
        if (rejoin > 0) {
            found.swap(kept);
            kept.clear();
            twice.assign(found.size(), 0);
            bool again = false;
            for (std::size_t k = 0; k < found.size(); ++k)
                if (found[k].q.size() >= 3 && passes_a_place_twice(found[k].q))
                    twice[k] = again = 1;
            if (!again) {
                found.swap(kept);
                break;
            }
        }
        // The contours are cut at the places they pass twice in the order they
        // pass them. Where that leaves a cut loop of ink within ink, to be
        // dropped, that reaches beyond a loop holding it (a crotch's tip cut
        // first, its lobe bounding a sliver of ink outside the rest as well as
        // ink within it), dropping it would lose that sliver: the contours are
        // cut again, places whose cut leaves pieces crossing there after the
        // others.
        for (int pass = rejoin > 0 || deferred ? 1 : 0; pass < 2; ++pass) {
            const bool last = pass == 1;
            pinched = false;
            loops.clear();
            cut.clear();
            for (std::size_t k = 0; k < found.size(); ++k) {
                ResultLoop &c = found[k];
                if (c.q.empty()) continue;
                if (twice[k]) {
                    any = pinched = true;
                    std::vector<ResultLoop> pieces;
                    cut_loop(last ? std::move(c) : c, pieces, 0, last, crossed);
                    for (ResultLoop &p : pieces) {
                        loops.push_back(std::move(p));
                        cut.push_back(1);
                    }
                } else {
                    loops.push_back(last ? std::move(c) : c);
                    cut.push_back(0);
                }
            }
            // Loops thinner than a unit on average enclose nothing a font keeps.
            keep.assign(loops.size(), 1);
            for (std::size_t a = 0; a < loops.size(); ++a) {
                ResultLoop &l = loops[a];
                l.area2 = hl_twice_area(l.q, 0, l.q.size());
                if (cut[a] && (l.q.size() < 3 || std::fabs(l.area2) < loop_length(l))) keep[a] = 0;
            }
            // Probes a unit inside every side of the cut loops, for the input's
            // region.
            std::vector<double> px, py;
            std::vector<std::size_t> probe_loop;
            for (std::size_t a = 0; a < loops.size(); ++a)
                if (keep[a] && cut[a]) add_probes_inside_loop(loops[a], a, px, py, probe_loop);
            std::vector<char> inside(px.size(), 0);
            if (!px.empty() && !input_region_at(in_n, in_labels, in_x, in_y,
                                                static_cast<int>(px.size()), px.data(), py.data(),
                                                inside.data()))
                return -1;
            std::vector<int> votes(loops.size(), 0);
            for (std::size_t k = 0; k < px.size(); ++k) votes[probe_loop[k]] += inside[k] ? 1 : -1;
            // Depths among the loops kept; a cut loop that bounds no change of the
            // region is dropped, and the depths are worked out again.
            depth.assign(loops.size(), 0);
            std::vector<char> ink_within_ink(loops.size(), 0);
            for (std::size_t round = 0; round <= loops.size(); ++round) {
                for (std::size_t a = 0; a < loops.size(); ++a) {
                    depth[a] = 0;
                    if (!keep[a]) continue;
                    for (std::size_t b = 0; b < loops.size(); ++b)
                        if (b != a && keep[b] && loop_inside(loops[a], loops[b])) ++depth[a];
                }
                bool dropped = false;
                for (std::size_t a = 0; a < loops.size(); ++a) {
                    if (!keep[a] || !cut[a]) continue;
                    const bool outer = depth[a] % 2 == 0;
                    if (votes[a] == 0 || (votes[a] > 0) != outer) {
                        keep[a] = 0;
                        ink_within_ink[a] = votes[a] > 0;
                        dropped = true;
                    }
                }
                if (!dropped) break;
            }
            if (last || !any_reaches_beyond_its_holders(loops, keep, ink_within_ink)) break;
        }
        cut_some = cut_some || pinched;
        for (std::size_t a = 0; a < loops.size(); ++a) {
            if (!keep[a]) continue;
            ResultLoop &c = loops[a];
            // Outer contours turn counter-clockwise, holes clockwise.
            if (cut[a] && (c.area2 > 0.0) != (depth[a] % 2 == 0))
                std::reverse(c.q.begin() + 1, c.q.end());
            kept.push_back(std::move(c));
        }
        // Cutting a contour where it passes a stretch twice leaves loops that run
        // along each other there, and a point repeated where the stretch was
        // left: the loops are joined along it and the repeats dropped.
        if (pinched) {
            if (kept.size() >= 2) share_and_join_stretches(kept);
            for (ResultLoop &c : kept) {
                std::vector<HlPoint> &q = c.q;
                for (std::size_t k = 1; k < q.size();) {
                    if (q[k].x == q[k - 1].x && q[k].y == q[k - 1].y) {
                        // A corner of the two stays a corner.
                        if (q[k].label == 13 && q[k - 1].label == 14) q[k - 1].label = 13;
                        q.erase(q.begin() + static_cast<std::ptrdiff_t>(k));
                    } else {
                        ++k;
                    }
                }
                while (q.size() > 1 && q.back().x == q.front().x && q.back().y == q.front().y)
                    q.pop_back();
            }
        }
        if (!pinched) break;
    }
    pinched = cut_some;
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    int n = 0;
    for (const std::size_t a : nesting_order(kept))
        if (kept[a].q.size() >= 3 && !append_loop(kept[a], l, x, y, n)) return -1;
    // A twist thinner than the rounding where a loop was cut (its two sides
    // crossing on whole units) is cut off as well. Where the two sides that
    // cross both run the contour's own way (a fold whose two rising sides the
    // rounding put across each other), the cut leaves the place between them
    // as a loop of its own inside the contour, wound twice: read by depth it
    // would be a hole in the ink, and it goes.
    // A twist cut off so whose loop holds a few tenths of a square unit (a
    // sliver of a triangle where a run comes back past a stem's corner) may
    // fall onto one line when put on whole units: there and back along two
    // units, it bounds nothing, no check of a crossing reads such a fold,
    // and it goes too.
    bool changed = false;
    if (untangle_outline_along_turn(HlDriverState::kMaxPoints, n, l.data(), x.data(), y.data(),
                                    changed) != 0)
        return -1;
    if (changed) {
        round_refined(d, n, l, x, y);
        drop_flat_loops(n, l, x, y);
        drop_loops_winding_twice(n, l, x, y);
    }
    // Rounding may bring the points either side of a cut onto one place: a
    // point on the place of the one before it goes (a corner stays a corner).
    // So does the last point before the closing one where it lies on the
    // contour's start (a loop cut out between two corners a thousandth of a
    // unit apart ends where it starts).
    if (pinched) {
        int m = 0, first = 0;
        for (int i = 0; i < n; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            if (l[ui] == 12) first = m;
            const bool closing = i + 1 == n || l[ui + 1] == 12;
            if (m > 0 && l[ui] != 12 && !closing) {
                const auto um = static_cast<std::size_t>(m - 1);
                if (x[ui] == x[um] && y[ui] == y[um]) {
                    if (l[ui] == 13 && l[um] == 14) l[um] = 13;
                    continue;
                }
                const bool before_closing = i + 2 == n || l[ui + 2] == 12;
                if (before_closing && m - first >= 3 && x[ui] == x[ui + 1] && y[ui] == y[ui + 1]) {
                    if (l[ui] == 13 && l[ui + 1] == 14) l[ui + 1] = 13;
                    continue;
                }
            }
            const auto um = static_cast<std::size_t>(m);
            l[um] = l[ui];
            x[um] = x[ui];
            y[um] = y[ui];
            ++m;
        }
        n = m;
    }
    // Loops chosen by the region must give it closely, and be what the cuts
    // and joins were for: a contour that still passes a place twice, or
    // contours that still run along each other, are no mended result.
    // Contours that were only joined keep the region as it was: where the
    // checks fail, the result stays as it came.
    if (loops_still_touch(n, l, x, y)) return pinched ? -1 : 0;
    // Nor is a cut contour two of whose straight sides cross cleanly: a
    // stretch a hairline passes twice, its points nudged apart by hundredths
    // so that the second pass lies a hair across the first between two
    // corners, reads as a touch within the contact band of the checks below,
    // though the contour crosses itself there.
    if (pinched && straight_sides_cross(n, l.data(), x.data(), y.data())) return -1;
    if (!take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y,
                             pinched ? kLoopTolerance : kUnionTolerance))
        return pinched ? -1 : 0;
    return pinched ? 1 : 2;
}

// The loops of resolve_touching_loops above, the contours cut in the order
// they pass their places. Where that fails after a cut that left its pieces
// crossing there, a result of points as they came (not nudged) is cut again
// with such places after the others: a contour passing one point three times
// (a bowl's arcs and two lenses below it meeting there) and a place further
// on twice, that place cut before the point's third pass, leaves two loops
// that cross at both; the point cut first, the other place lies on two loops
// that touch there. (Nudged, the passes of one place are points a hair apart,
// and loops so cut there may cross by a hair, which the checks read as a
// touch.)
int resolve_touching_loops(HlDriverState &d, int in_n, const int16_t *in_labels,
                           const float *in_x, const float *in_y, bool nudged) {
    bool crossed = false;
    const int r = resolve_touching_loops(d, in_n, in_labels, in_x, in_y, false,
                                         nudged ? nullptr : &crossed);
    if (r != -1 || !crossed || nudged || hl_refinement_ran_out()) return r;
    return resolve_touching_loops(d, in_n, in_labels, in_x, in_y, true, nullptr);
}

// A needle of a result: a corner where a straight side meets a curve run at
// a tiny angle, the run coming back along the side less than the rounding
// of the points away from it. On whole units the run's first curve point
// may lie across the side (it goes back across by a unit, or is dropped),
// or the arc read through it (the circle through the corner and the run's
// next two points) leave the corner across the side (that point becomes a
// corner: the run's first piece is read as a straight side). Either crosses
// the contour over itself at the tip; the region changes by less than the
// rounding there.
namespace needle {

// How far a curve point moved back across a needle's side lies beyond it
// at least (units): as far as the arcs read near the tip may come over it.
constexpr double kBackMargin = 0.05;

// The reading of the caller's outline (in_n points), made the first time a
// mend asks how far a point lies from its sides.
struct InputSides {
    int in_n = 0;
    const int16_t *in_labels = nullptr;
    const float *in_x = nullptr, *in_y = nullptr;
    bool read = false, ok = false;
    // How far the point lies from the nearest side of that reading
    // (infinity where it does not read).
    double distance(double px, double py) {
        static thread_local std::unique_ptr<HlContourSet> set;
        static thread_local std::vector<SideBox> boxes;
        static thread_local std::vector<float> ix, iy;
        if (!read) {
            read = true;
            if (!set) set = std::make_unique<HlContourSet>();
            set->reset();
            ix.assign(in_x, in_x + in_n);
            iy.assign(in_y, in_y + in_n);
            int st = 0;
            hl_build_polygon(*set, in_n, in_labels, ix.data(), iy.data(), st);
            ok = st == 0;
            if (ok) side_boxes(*set, boxes);
        }
        if (!ok) return std::numeric_limits<double>::infinity();
        double bx = 0.0, by = 0.0;
        return nearest_side_anywhere(*set, boxes, px, py, bx, by);
    }
};

double side_of(const HlPoint &a, const HlPoint &t, double px, double py) {
    // Signed distance of p from the line from t towards a.
    const double dx = static_cast<double>(a.x) - t.x, dy = static_cast<double>(a.y) - t.y;
    const double len = std::hypot(dx, dy);
    return len > 0.0 ? (dx * (py - t.y) - dy * (px - t.x)) / len : 0.0;
}

// The run's side of the straight side from a to t: that of its first point
// clearly away from it (0 where none is). Where the run's first point lies
// beside the side, only the points before the run passes the side's far end
// count: the contour turns at a, and beyond it the run may bend across the
// line of the side, which tells nothing of the side the run lies on (a
// needle beside a slit, its curve side's first point a unit and a half off
// the straight side, the next one 90 units past a and 11 across that line:
// read by it, the first point lay across the side and went, and the needle
// with it).
double run_sense(const HlPoint &a, const HlPoint &t, const std::vector<HlPoint> &run) {
    const double ax = static_cast<double>(a.x) - t.x, ay = static_cast<double>(a.y) - t.y;
    const double la2 = ax * ax + ay * ay;
    const auto along = [&](const HlPoint &p) {
        return ax * (static_cast<double>(p.x) - t.x) + ay * (static_cast<double>(p.y) - t.y);
    };
    const bool beside = !run.empty() && along(run[0]) <= la2;
    for (const HlPoint &p : run) {
        if (beside && along(p) > la2) break;
        const double sd = side_of(a, t, p.x, p.y);
        if (std::fabs(sd) > 1.5) return sd;
    }
    return 0.0;
}

// How the tip at corner t (straight side from a, curve run from b on in
// run; the contour goes on from a to e) crosses the side: 0 not, 1 b lies
// across it, 2 the arc read from t through b leaves t across it, 3 the run
// starts along a line through t (its arcs may come over the side).
// Where the contour turns back at a too (a fold of two tips, the side
// between them) and b lies beyond a, b across the side's line is past its
// end: the run crosses the side only where its arcs do.
int crossing(const HlPoint &a, const HlPoint &t, const HlPoint &e,
             const std::vector<HlPoint> &run) {
    if (run.size() < 2) return 0;
    const double sense = run_sense(a, t, run);
    if (sense == 0.0) return 0;
    const HlPoint &b = run[0], &c = run[1];
    // A needle: the run comes back along the side (towards a).
    const double ax = static_cast<double>(a.x) - t.x, ay = static_cast<double>(a.y) - t.y;
    const double ux = static_cast<double>(b.x) - t.x, uy = static_cast<double>(b.y) - t.y;
    if (ax * ux + ay * uy <= 0.0) return 0;
    const bool past_end = ax * ux + ay * uy > ax * ax + ay * ay &&
                          ax * (static_cast<double>(e.x) - a.x) +
                                  ay * (static_cast<double>(e.y) - a.y) < 0.0;
    if (side_of(a, t, b.x, b.y) * sense < 0.0 && !past_end) return 1;
    // The tangent at t of the circle through t, b and c.
    const double vx = static_cast<double>(c.x) - t.x, vy = static_cast<double>(c.y) - t.y;
    const double det = ux * vy - uy * vx;
    // A run that starts along a line through the corner: the arcs read
    // through its points there bend by its later points (3: the engine's
    // reading of them decides).
    if (std::fabs(det) < 1e-9) return 3;
    const double u2 = 0.5 * (ux * ux + uy * uy), v2 = 0.5 * (vx * vx + vy * vy);
    const double cx = (u2 * vy - v2 * uy) / det, cy = (ux * v2 - vx * u2) / det;
    double tx = -cy, ty = cx;
    if (tx * ux + ty * uy < 0.0) {
        tx = -tx;
        ty = -ty;
    }
    return side_of(a, t, t.x + tx, t.y + ty) * sense < 0.0 ? 2 : 0;
}

// Whether the tip at corner t (straight side from a, curve run from b on in
// run) is a needle whose run's first point lies within a unit of the side
// on the run's side: the arcs the engine reads there bend by the run's
// later points too, and may come over the side however the circle through
// t and the run's first two points leaves t.
bool thin_needle(const HlPoint &a, const HlPoint &t, const std::vector<HlPoint> &run) {
    if (run.size() < 2) return false;
    const double sense = run_sense(a, t, run);
    if (sense == 0.0) return false;
    const HlPoint &b = run[0];
    const double ax = static_cast<double>(a.x) - t.x, ay = static_cast<double>(a.y) - t.y;
    const double ux = static_cast<double>(b.x) - t.x, uy = static_cast<double>(b.y) - t.y;
    if (ax * ux + ay * uy <= 0.0) return false;
    const double sd = side_of(a, t, b.x, b.y) * (sense > 0.0 ? 1.0 : -1.0);
    return sd >= 0.0 && sd <= 1.0;
}

int16_t label_at(const ResultLoop &c, std::size_t k) {
    return k == 0 ? c.close_label : c.q[k].label;
}

// Walks the arcs the engine reads from corner t of the loop (point i) to
// its next point b, the run's way (dir), followed to within tol (set is
// scratch): visit gets each point read on them in turn (the points of the
// loop between, b not) until it returns true. -1 where the loop does not
// load or t is not on it, 1 where visit stopped the walk, else 0.
template <class Visit>
int walk_read_run(HlContourSet &set, const ResultLoop &c, std::size_t i, int dir,
                  const HlPoint &b, double tol, Visit visit) {
    if (!load_loop(set, c)) return -1;
    const int f = set.contour_first(1) - 1, l = set.contour_last(1) - 1;
    const int m = l - f + 1;
    const HlPoint &t = c.q[i];
    int w = -1;
    for (int k = f; k <= l && w < 0; ++k)
        if (set.x[k] == t.x && set.y[k] == t.y) w = k;
    if (w < 0) return -1;
    std::vector<double> xs, ys;
    int k = w;
    for (int n = 0; n < m; ++n) {
        const int next = dir == 0 ? (k - f + 1) % m + f : (k - f + m - 1) % m + f;
        xs.clear();
        ys.clear();
        if (dir == 0) {
            hl_arc_inner_points(set, k, next, tol, xs, ys);
        } else {
            hl_arc_inner_points(set, next, k, tol, xs, ys);
            std::reverse(xs.begin(), xs.end());
            std::reverse(ys.begin(), ys.end());
        }
        for (std::size_t q = 0; q < xs.size(); ++q)
            if (visit(xs[q], ys[q])) return 1;
        k = next;
        if (set.x[k] == b.x && set.y[k] == b.y) break;
        if (visit(set.x[k], set.y[k])) return 1;
    }
    return 0;
}

// Whether the arcs the engine reads from corner t of the loop (point i) to
// its next point b (the run's way, dir) come over the straight side from a
// to t before b, by more than margin (set is scratch), the arcs followed to
// within tol.
bool read_crossing(HlContourSet &set, const ResultLoop &c, std::size_t i, int dir,
                   const HlPoint &a, const HlPoint &b, double margin, double tol = 0.05) {
    const HlPoint &t = c.q[i];
    const double ax = static_cast<double>(a.x) - t.x, ay = static_cast<double>(a.y) - t.y;
    const double la = std::hypot(ax, ay);
    // The side of the run: that of b, or, where b lies beyond a along the
    // side (a run that goes on past the side's end and may swing over its
    // line there, an S-bend beside a doubled-back line), that of the run
    // where it last lies beside the side clear of it. A run that lies beside
    // the side on one hand only crosses it nowhere.
    double sense = side_of(a, t, b.x, b.y);
    if (la > 0.0 &&
        ax * (static_cast<double>(b.x) - t.x) + ay * (static_cast<double>(b.y) - t.y) >= la * la) {
        double last = 0.0;
        auto beside = [&](double px, double py) {
            const double along = (ax * (px - t.x) + ay * (py - t.y)) / la;
            const double sd = (ax * (py - t.y) - ay * (px - t.x)) / la;
            if (along > 0.0 && along < la && std::fabs(sd) > margin) last = sd;
            return false;
        };
        if (walk_read_run(set, c, i, dir, b, tol, beside) < 0 || last == 0.0) return false;
        sense = last;
    }
    auto across = [&](double px, double py) {
        const double along = (ax * (px - t.x) + ay * (py - t.y)) / la;
        const double sd = (ax * (py - t.y) - ay * (px - t.x)) / la;
        return along > 0.0 && along < la && sd * sense < -margin;
    };
    return walk_read_run(set, c, i, dir, b, tol, across) == 1;
}

// How far (units) the arcs read from a needle's tip to the run's first point
// may lie from the chord between them for that point to become a corner:
// half the width of a sliver the rounding may lose.
constexpr double kCornerChordStray = 1.5;

// How deep (units) a lens between a needle's side and its run may be for
// the tip to go to the place where it closes: as deep as a lens between
// neighbouring segments that the rounding to whole units takes away.
constexpr double kThinLens = 1.0;

// How near (units) to a side of the input's reading a chord lies on it: the
// rounding of the result's points to whole units.
constexpr double kChordOnInput = 0.5;

// Where the arcs the engine reads from corner t of the loop (point i) to its
// next point b (the run's way, dir) leave t across the straight side from a
// to t and come back over it before b (a thin lens between the side and the
// run, closed there): that place on whole units in back, in stray how far
// those arcs lie from the chord from t to b at most, and in (fx, fy) the
// point of the chord beside the arcs' farthest point (set is scratch).
// false where they do not come back before b, where the lens is deeper than
// kThinLens (than kCornerChordStray where the arcs lie farther than that
// from the chord: b made a corner would lose a sliver as deep), or where
// that place falls on a, t or b.
bool lens_closing(HlContourSet &set, const ResultLoop &c, std::size_t i, int dir,
                  const HlPoint &a, const HlPoint &b, HlPoint &back, double &stray, double &fx,
                  double &fy) {
    const HlPoint &t = c.q[i];
    const double sense = side_of(a, t, b.x, b.y) > 0.0 ? 1.0 : -1.0;
    const double cx = static_cast<double>(b.x) - t.x, cy = static_cast<double>(b.y) - t.y;
    const double cl = std::hypot(cx, cy);
    const double ax = static_cast<double>(a.x) - t.x, ay = static_cast<double>(a.y) - t.y;
    const double la = std::hypot(ax, ay);
    if (!(cl > 0.0) || !(la > 0.0)) return false;
    stray = 0.0;
    fx = t.x;
    fy = t.y;
    double depth = 0.0;
    bool across = false, found = false;
    double px = t.x, py = t.y, ps = 0.0;
    // Beside the side only: beyond its ends the run meets its line, not it.
    auto visit = [&](double qx, double qy) {
        const double off = std::fabs(cx * (qy - t.y) - cy * (qx - t.x)) / cl;
        if (off > stray) {
            stray = off;
            const double u = (cx * (qx - t.x) + cy * (qy - t.y)) / (cl * cl);
            fx = t.x + u * cx;
            fy = t.y + u * cy;
        }
        const double along = (ax * (qx - t.x) + ay * (qy - t.y)) / la;
        const double qs = along > 0.0 && along < la ? side_of(a, t, qx, qy) * sense : 1.0;
        if (qs < 0.0) across = true;
        if (!found) depth = std::max(depth, -qs);
        if (across && !found && qs >= 0.0 && ps < 0.0) {
            const double u = ps / (ps - qs);
            back = t;
            back.x = static_cast<float>(std::round(px + u * (qx - px)));
            back.y = static_cast<float>(std::round(py + u * (qy - py)));
            found = true;
        }
        px = qx;
        py = qy;
        ps = qs;
        return false;
    };
    if (walk_read_run(set, c, i, dir, b, 0.05, visit) < 0) return false;
    // The rounding may make a lens a few hundredths deeper than kThinLens:
    // where the chord from t to b strays further, the lens is the less lost.
    const double deepest = stray > kCornerChordStray ? kCornerChordStray : kThinLens;
    return found && depth < deepest && !(back.x == t.x && back.y == t.y) &&
           !(back.x == a.x && back.y == a.y) && !(back.x == b.x && back.y == b.y);
}

// Where the run's first curve point b lies across the straight side from a
// to t by less than rounding to whole units moves a point from that side
// (half a unit along x and y each), it comes back on the run's side by a
// unit along x or y: of the moves that put it at least kBackMargin beyond
// the side, and no farther beyond than the place it was rounded from may
// have lain, the one nearest the side. false where none does, or where b
// would land on t or on the run's next point c.
bool moved_back(const HlPoint &a, const HlPoint &t, const HlPoint &c, double sense, HlPoint &b) {
    const double dx = static_cast<double>(a.x) - t.x, dy = static_cast<double>(a.y) - t.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0.0)) return false;
    const double reach = 0.5 * (std::fabs(dx) + std::fabs(dy)) / len;
    const double way = sense > 0.0 ? 1.0 : -1.0;
    const double across = -side_of(a, t, b.x, b.y) * way;
    if (!(across > 0.0) || across >= reach) return false;
    static constexpr int kMoves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    double best = reach - across;
    bool found = false;
    HlPoint pick = b;
    for (const auto &mv : kMoves) {
        HlPoint e = b;
        e.x += static_cast<float>(mv[0]);
        e.y += static_cast<float>(mv[1]);
        if ((e.x == t.x && e.y == t.y) || (e.x == c.x && e.y == c.y)) continue;
        const double beyond = side_of(a, t, e.x, e.y) * way;
        if (beyond < kBackMargin || beyond > best || (found && beyond == best)) continue;
        best = beyond;
        found = true;
        pick = e;
    }
    if (!found) return false;
    b = pick;
    return true;
}

// Mends the needles of one loop; true when one was mended. A curve point
// across the side by less than the rounding goes back across it
// (moved_back) where it can, else it is dropped (without may_drop that tip
// is left as it is). With to_closing, the tip of a thin lens goes to the
// place where the lens closes however near its arcs lie to the chord;
// without it, closed is set where such a tip was mended otherwise (the run's
// first point made a corner). input, where given, reads the caller's outline
// for the tips whose chord strays from its arcs.
bool mend_loop(ResultLoop &c, HlContourSet &set, bool to_closing, bool &closed,
               bool may_drop = true, InputSides *input = nullptr) {
    bool mended = false;
    static thread_local std::vector<HlPoint> run; // kept from call to call
    for (int guard = 0; guard < 64; ++guard) {
        const std::size_t m = c.q.size();
        if (m < 5) return mended;
        bool done = false;
        for (std::size_t i = 0; i < m && !done; ++i) {
            if (label_at(c, i) == 14) continue;
            // Either way round the side's end must be no curve point and the
            // run's first one: one of the two neighbours a curve point.
            if ((label_at(c, (i + m - 1) % m) == 14) == (label_at(c, (i + 1) % m) == 14)) continue;
            for (int dir = 0; dir < 2 && !done; ++dir) {
                // dir 0: the straight side comes from the point before and
                // the run follows; dir 1: the other way round.
                auto step = [&](std::size_t k) { return dir == 0 ? (k + 1) % m : (k + m - 1) % m; };
                const std::size_t ia = dir == 0 ? (i + m - 1) % m : (i + 1) % m;
                const std::size_t ib = step(i);
                if (label_at(c, ia) == 14 || label_at(c, ib) != 14) continue;
                // A run whose first point does not come back along the side
                // (towards a) makes no needle: crossing gives 0 and
                // thin_needle false for it.
                {
                    const HlPoint &a = c.q[ia], &t = c.q[i], &b = c.q[ib];
                    const double ax = static_cast<double>(a.x) - t.x;
                    const double ay = static_cast<double>(a.y) - t.y;
                    const double ux = static_cast<double>(b.x) - t.x;
                    const double uy = static_cast<double>(b.y) - t.y;
                    if (ax * ux + ay * uy <= 0.0) continue;
                }
                run.clear();
                for (std::size_t k = ib, n = 0; n + 2 < m; k = step(k), ++n) {
                    run.push_back(c.q[k]);
                    if (label_at(c, k) != 14) break;
                }
                // The point the contour goes on to from a.
                const HlPoint &e = c.q[dir == 0 ? (i + m - 2) % m : (i + 2) % m];
                int how = crossing(c.q[ia], c.q[i], e, run);
                // A thin needle's arcs may come over the side by a few
                // hundredths, between the points they are followed through
                // for other tips: they are followed more closely.
                const bool thin = (how == 0 || how == 2) && thin_needle(c.q[ia], c.q[i], run);
                if (thin) how = 3;
                // The run crosses the side wherever its arcs come over it
                // at all: a reading of the result through its arcs finds
                // the contour crossing itself there however little (a run
                // whose circle leaves the tip along the side, across it by
                // a few thousandths of a unit over a hundred units, as a
                // run that starts along a line through the corner or a thin
                // needle's run may).
                if (how == 0 ||
                    (how >= 2 && !read_crossing(set, c, i, dir, c.q[ia], c.q[ib], 1e-3,
                                                thin ? 0.005 : 0.05)))
                    continue;
                HlPoint back{};
                double stray = 0.0, fx = 0.0, fy = 0.0;
                const bool closes = how >= 2 && lens_closing(set, c, i, dir, c.q[ia], c.q[ib],
                                                             back, stray, fx, fy);
                // Where the chord lies on the input's reading beside the
                // arcs' farthest point from it, it is the arcs that stray
                // from the run, not the chord: a run that turns sharply at b,
                // as the input's side does there, bends the arcs read from
                // the tip into b across the side (a counter's tip 47 units
                // from b, the arcs 3 units off the input's straight side;
                // moved to where they come back, the tip lost 31 units of
                // the counter). b becomes a corner instead.
                const bool chord_on_input = closes && !to_closing &&
                                            stray > kCornerChordStray && input &&
                                            input->distance(fx, fy) <= kChordOnInput;
                if (closes && (to_closing || (stray > kCornerChordStray && !chord_on_input))) {
                    // Made a corner, the run's first point would take a
                    // chord far from its arcs (or, with to_closing, one the
                    // checks refused): the tip goes to the place where the
                    // lens closes instead, the lens dropped.
                    c.q[i].x = back.x;
                    c.q[i].y = back.y;
                } else if (how >= 2) {
                    closed = closed || closes;
                    if (ib == 0)
                        c.close_label = 13;
                    else
                        c.q[ib].label = 13;
                } else if (moved_back(c.q[ia], c.q[i], run[1],
                                      run_sense(c.q[ia], c.q[i], run), c.q[ib])) {
                    // The arcs read from the corner through the point moved
                    // must not come over the side at all, or it becomes a
                    // corner.
                    run[0] = c.q[ib];
                    if (crossing(c.q[ia], c.q[i], e, run) >= 2 &&
                        read_crossing(set, c, i, dir, c.q[ia], c.q[ib], 1e-3)) {
                        if (ib == 0)
                            c.close_label = 13;
                        else
                            c.q[ib].label = 13;
                    }
                } else if (!may_drop) {
                    continue;
                } else if (ib == 0) {
                    rotate_loop(c, 1);
                    c.q.pop_back();
                } else {
                    c.q.erase(c.q.begin() + static_cast<std::ptrdiff_t>(ib));
                }
                done = mended = true;
            }
        }
        if (!done) return mended;
    }
    return mended;
}

} // namespace needle

// A result contour whose two sides meet at a sharp tip closer than the
// rounding of its points may cross itself there on whole units: a side, or
// the arcs read through the curve points next to it, comes over the other
// side within a few points of the tip, by a fraction of a unit, where the
// checks of a merge step read the contact as a touch at a segment's end.
// The crossing is taken out where the tip is: a curve point there made a
// corner (its arcs read as a straight side), a point of the tip moved by a
// unit, or dropped. The region changes by about the rounding.
namespace tip {

// Where crossings are looked for: around the sides from kWindow points
// before a sharp turn to kWindow points after it, kReach units beyond them.
constexpr int kWindow = 3;
constexpr double kReach = 4.0;
// A turn is sharp where the contour comes back within this sine of its way.
constexpr double kSharpSine = 0.5;

// The points inside the arcs of a loop's reading, each arc's by what they
// are made from (its element, the point after it, the arc's centre and
// radius: all that hl_arc_inner_points reads). An edit of a loop leaves most
// of its arcs as they were; read_flat takes their points from here instead
// of making them again.
struct ArcPoints {
    struct Key {
        float x, y, x1, y1, cx, cy, r;
        int kind;
    };
    std::vector<Key> keys;         // per element of the reading
    std::vector<std::size_t> from; // element e's points: xs, ys [from[e], from[e + 1])
    std::vector<double> xs, ys;
    void clear() {
        keys.clear();
        from.assign(1, 0);
        xs.clear();
        ys.clear();
    }
    // Whether element e holds the arc of key: the same bits throughout.
    bool holds(std::size_t e, const Key &key) const {
        return e < keys.size() && std::memcmp(&keys[e], &key, sizeof key) == 0;
    }
};
static_assert(sizeof(ArcPoints::Key) == 8 * sizeof(float), "keys are compared as bytes");

// The loop read as the engine reads it (set is scratch): the points of its
// sides, each arc flattened to within 0.05 units (px, py), with the loop
// point whose side each starts (owner); false where it does not load point
// for point. The arcs of the reading are kept in keep, where given; an arc
// that reuse holds at the same element, or at the same element counted from
// the end, takes its points from there.
bool read_flat(HlContourSet &set, const ResultLoop &c, std::vector<double> &px,
               std::vector<double> &py, std::vector<int> &owner,
               const ArcPoints *reuse = nullptr, ArcPoints *keep = nullptr) {
    static thread_local std::vector<double> xs, ys;
    if (!load_loop(set, c)) return false;
    const int f = set.contour_first(1) - 1, l = set.contour_last(1) - 1;
    px.clear();
    py.clear();
    owner.clear();
    if (keep) keep->clear();
    // Elements of reuse that stand where element 0 of this reading does,
    // counted from the end.
    const std::ptrdiff_t shift =
        reuse ? static_cast<std::ptrdiff_t>(reuse->keys.size()) - (l - f + 1) : 0;
    // The loop point each element stands for: the elements that are not
    // biarc joints follow the loop's points in order.
    int q = -1;
    for (int k = f; k <= l; ++k) {
        if (set.label[k] != 0) {
            ++q;
            if (q >= static_cast<int>(c.q.size())) return false;
            const HlPoint &p = c.q[static_cast<std::size_t>(q)];
            if (set.x[k] != p.x || set.y[k] != p.y) return false;
        }
        if (q < 0) return false;
        px.push_back(set.x[k]);
        py.push_back(set.y[k]);
        owner.push_back(q);
        const int next = k < l ? k + 1 : f;
        const ArcPoints::Key key{set.x[k],  set.y[k],  set.x[next], set.y[next],
                                 set.cx[k], set.cy[k], set.r[k],    set.kind[k]};
        const auto e = static_cast<std::size_t>(k - f);
        const double *rx = nullptr, *ry = nullptr;
        std::size_t count = 0;
        if (reuse) {
            const std::ptrdiff_t es = static_cast<std::ptrdiff_t>(e) + shift;
            std::size_t at = reuse->keys.size();
            if (reuse->holds(e, key))
                at = e;
            else if (es >= 0 && reuse->holds(static_cast<std::size_t>(es), key))
                at = static_cast<std::size_t>(es);
            if (at < reuse->keys.size()) {
                rx = reuse->xs.data() + reuse->from[at];
                ry = reuse->ys.data() + reuse->from[at];
                count = reuse->from[at + 1] - reuse->from[at];
            }
        }
        if (!rx) {
            xs.clear();
            ys.clear();
            hl_arc_inner_points(set, k, next, 0.05, xs, ys);
            rx = xs.data();
            ry = ys.data();
            count = xs.size();
        }
        for (std::size_t i = 0; i < count; ++i) {
            px.push_back(rx[i]);
            py.push_back(ry[i]);
            owner.push_back(q);
        }
        if (keep) {
            keep->keys.push_back(key);
            keep->xs.insert(keep->xs.end(), rx, rx + count);
            keep->ys.insert(keep->ys.end(), ry, ry + count);
            // Grown by resize: a push_back here made GCC stop inlining
            // std::vector<std::size_t>::push_back in the other callers.
            keep->from.resize(keep->from.size() + 1, keep->xs.size());
        }
    }
    return q + 1 == static_cast<int>(c.q.size());
}

// A turn back within this sine makes a needle whose sides lie within a unit
// of each other over the ten units from its tip, however far apart its
// neighbours lie.
constexpr double kNeedleSine = 0.1;

// Whether the loop turns sharply back at a point (a needle's tip) with a
// neighbour within kReach of the line of the other side, or within
// kNeedleSine of its way: (ux, uy) the side that comes to it, (vx, vy) the
// side that leaves it, their dot product known to lie below zero (or to be
// no number). The arcs of such a needle may bend towards each other beyond
// the neighbours: the end of a hairline stroke, its neighbours four units
// apart, whose two arcs lie less than half a unit apart a hundred units on.
bool sharp_turn(double ux, double uy, double vx, double vy) {
    const double cross = std::fabs(ux * vy - uy * vx);
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    return cross <= kSharpSine * lu * lv &&
           (cross <= kReach * std::max(lu, lv) || cross <= kNeedleSine * lu * lv);
}

// A tip may come out as two corners closer together than the contact band
// of the kernels (kHairSide, units), two passes of one place that a try's
// nudge parted by hundredths: the merge reads the sides crossing beside them
// as touches at their ends, and neither corner turns sharply back alone.
// Whether the loop, coming along (ux, uy) to such a side (vx, vy) and
// leaving it along (wx, wy), turns back over itself there: by more than a
// half turn across the two corners, so that the side it leaves along comes
// back across the side it came along.
constexpr double kHairSide = 0.1;
bool folds_across_hair_side(double ux, double uy, double vx, double vy, double wx, double wy) {
    const double v2 = vx * vx + vy * vy;
    if (!(v2 > 0.0 && v2 < kHairSide * kHairSide)) return false;
    const double a = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    const double b = std::atan2(vx * wy - vy * wx, vx * wx + vy * wy);
    return std::fabs(a + b) > std::acos(-1.0);
}

// A sharp turn of a loop and how far around it crossings are looked for:
// kReach beyond the loop's points from kWindow points before it to kWindow
// points after it (at most kFarthest away).
struct Turn {
    double x, y, reach;
};
constexpr double kFarthest = 400.0;

// The loop's sharp turns, in turns.
void sharp_turns(const ResultLoop &c, std::vector<Turn> &turns) {
    turns.clear();
    const std::size_t m = c.q.size();
    if (m < 4) return;
    const std::size_t w = std::min<std::size_t>(kWindow, (m - 1) / 2);
    // The side that comes to point k, taken over from the one that left the
    // point before.
    double ux = static_cast<double>(c.q[0].x) - c.q[m - 1].x;
    double uy = static_cast<double>(c.q[0].y) - c.q[m - 1].y;
    // A tip at point k across the side that leaves it, where that side is a
    // hair short (see folds_across_hair_side).
    const auto folds_at_hair_side = [&c, m](std::size_t k, double px, double py, double qx,
                                            double qy) {
        if (!(qx * qx + qy * qy < kHairSide * kHairSide)) return false;
        const HlPoint &a = c.q[(k + 1) % m], &b = c.q[(k + 2) % m];
        return folds_across_hair_side(px, py, qx, qy, static_cast<double>(b.x) - a.x,
                                      static_cast<double>(b.y) - a.y);
    };
    for (std::size_t k = 0; k < m; ++k) {
        double vx, vy;
#if defined(__SSE2__)
        // A point's x and y side by side in one pair of lanes; the products
        // of the dot product made in them, added as the scalar test adds
        // them.
        if (k + 1 < m) {
            static_assert(offsetof(HlPoint, y) == offsetof(HlPoint, x) + sizeof(float),
                          "a point's y follows its x");
            auto xy = [](const HlPoint &q) {
                return _mm_cvtps_pd(_mm_castsi128_ps(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i *>(&q.x))));
            };
            const __m128d v = _mm_sub_pd(xy(c.q[k + 1]), xy(c.q[k]));
            const __m128d prod = _mm_mul_pd(_mm_set_pd(uy, ux), v);
            const double dot = _mm_cvtsd_f64(prod) + _mm_cvtsd_f64(_mm_unpackhi_pd(prod, prod));
            vx = _mm_cvtsd_f64(v);
            vy = _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
            const bool sharp = (!(dot >= 0.0) && sharp_turn(ux, uy, vx, vy)) ||
                               folds_at_hair_side(k, ux, uy, vx, vy);
            ux = vx;
            uy = vy;
            if (!sharp) continue;
        } else
#endif
        {
            const HlPoint &p = c.q[k], &b = c.q[k + 1 < m ? k + 1 : 0];
            vx = static_cast<double>(b.x) - p.x;
            vy = static_cast<double>(b.y) - p.y;
            const bool sharp = (!(ux * vx + uy * vy >= 0.0) && sharp_turn(ux, uy, vx, vy)) ||
                               folds_at_hair_side(k, ux, uy, vx, vy);
            ux = vx;
            uy = vy;
            if (!sharp) continue;
        }
        Turn t{c.q[k].x, c.q[k].y, 0.0};
        for (std::size_t d = 1; d <= w; ++d)
            for (const HlPoint &p : {c.q[(k + d) % m], c.q[(k + m - d) % m]})
                t.reach = std::max(t.reach, std::hypot(p.x - t.x, p.y - t.y));
        t.reach = std::min(t.reach, kFarthest) + kReach;
        turns.push_back(t);
    }
}

// Whether two neighbouring sides, leaving their shared point along (px, py)
// and (qx, qy), run back along each other there: the shorter, longer than
// kSlitLength, ends within kSlitWidth of the longer one's line. Such a tip
// is a slit of no width (its sides a thousandth of a unit apart over tens of
// units, the two arcs of a lens's tip read from points rounded to one place):
// no reading of it keeps them apart, and one written to a few digits crosses.
constexpr double kSlitWidth = 0.01;
constexpr double kSlitLength = 0.5;
bool slit(double px, double py, double qx, double qy) {
    const double dot = px * qx + py * qy;
    if (!(dot > 0.0)) return false;
    const double lp2 = px * px + py * py, lq2 = qx * qx + qy * qy;
    const double short2 = std::min(lp2, lq2), long2 = std::max(lp2, lq2);
    if (!(short2 > kSlitLength * kSlitLength)) return false;
    const double cross = px * qy - py * qx;
    return cross * cross <= kSlitWidth * kSlitWidth * long2;
}

// The places where the loop's sides cross or touch near the given turns, or
// where two neighbouring sides make a slit there (slit), as the engine reads
// them (set is scratch): their count, and the loop points whose sides make
// the first one in s and t; -1 when the loop does not read.
// With area, twice the signed area of the reading too. The count stops once
// it passes limit (a caller that takes no more than limit crossings); the
// area is then left unset. reuse and keep go to read_flat. The turn of lead
// is searched first, from the side of lead on (where a crossing was last
// found, a count that stops there stops soonest); the first crossing is
// still the first in the order of the turns and of the sides, and where the
// count is taken in full, first (where given) gets where it lies (the turn
// turns.size() where there is none).
struct Lead {
    std::size_t turn = 0;  // in turns
    std::size_t side = 0; // the earlier side of the pair (element of the flattened loop)
    std::size_t other = 0; // the later side of the pair
};
int find_crossings(HlContourSet &set, const ResultLoop &c, const std::vector<Turn> &turns,
                   std::size_t &s, std::size_t &t, double *area = nullptr,
                   int limit = std::numeric_limits<int>::max(),
                   const ArcPoints *reuse = nullptr, ArcPoints *keep = nullptr,
                   Lead lead = Lead{}, Lead *first = nullptr) {
    static thread_local std::vector<double> px, py;
    static thread_local std::vector<int> owner;
    static thread_local std::vector<std::size_t> near;
    static thread_local std::vector<double> ends_x0, ends_y0, ends_x1, ends_y1;
    if (c.q.size() < 4 || !read_flat(set, c, px, py, owner, reuse, keep)) return -1;
    const std::size_t np = px.size();
    auto after = [np](std::size_t i) { return i + 1 < np ? i + 1 : 0; };
    int count = 0;
    const std::size_t nt = turns.size();
    if (lead.turn >= nt) lead = Lead{};
    // A count that stops at its first crossing stops where the pair of the
    // lead still meets near the lead's turn, tested as below (the near sides
    // by their boxes, then the pair): where it does, the count is 1 without
    // the search. Nothing reads the crossing it stops at.
    if (limit == 0 && lead.side < lead.other && lead.other < np) {
        const Turn &turn = turns[lead.turn];
        auto near_turn = [&](std::size_t i) {
            const std::size_t i1 = after(i);
            return std::min(px[i], px[i1]) <= turn.x + turn.reach &&
                   std::max(px[i], px[i1]) >= turn.x - turn.reach &&
                   std::min(py[i], py[i1]) <= turn.y + turn.reach &&
                   std::max(py[i], py[i1]) >= turn.y - turn.reach;
        };
        const std::size_t i = lead.side, i1 = after(i), j = lead.other, j1 = after(j);
        if (near_turn(i) && near_turn(j) && j != i1 && j1 != i) {
            const double ax = px[i], ay = py[i], bx = px[i1], by = py[i1];
            const double cx = px[j], cy = py[j], dx = px[j1], dy = py[j1];
            const int c1 = hl_side_of_line(ax, ay, bx - ax, by - ay, cx, cy);
            const int d1 = hl_side_of_line(ax, ay, bx - ax, by - ay, dx, dy);
            const int a1 = hl_side_of_line(cx, cy, dx - cx, dy - cy, ax, ay);
            const int b1 = hl_side_of_line(cx, cy, dx - cx, dy - cy, bx, by);
            if (c1 * d1 <= 0 && a1 * b1 <= 0 &&
                !(c1 == 0 && d1 == 0 && !hl_extents_overlap(ax, ay, bx, by, cx, cy, dx, dy)))
                return 1;
        }
    }
    // Where the first crossing found so far lies: its turn, the place of
    // its earlier side among those near the turn, and that side.
    std::size_t first_at = nt, first_u = 0, first_side = 0, first_other = 0;
    for (std::size_t step = 0; step < nt; ++step) {
        // The lead first, then the others in their order.
        const std::size_t at =
            step == 0 ? lead.turn : (step <= lead.turn ? step - 1 : step);
        const Turn &turn = turns[at];
        // The pieces that come within its reach of the turn (by their boxes).
        near.clear();
        for (std::size_t i = 0; i < np; ++i) {
            const std::size_t i1 = after(i);
            if (std::min(px[i], px[i1]) <= turn.x + turn.reach &&
                std::max(px[i], px[i1]) >= turn.x - turn.reach &&
                std::min(py[i], py[i1]) <= turn.y + turn.reach &&
                std::max(py[i], py[i1]) >= turn.y - turn.reach)
                near.push_back(i);
        }
        // The ends of the sides near the turn, in a row each.
        const std::size_t nn = near.size();
        ends_x0.resize(nn);
        ends_y0.resize(nn);
        ends_x1.resize(nn);
        ends_y1.resize(nn);
        for (std::size_t v = 0; v < nn; ++v) {
            const std::size_t j = near[v], j1 = after(j);
            ends_x0[v] = px[j];
            ends_y0[v] = py[j];
            ends_x1[v] = px[j1];
            ends_y1[v] = py[j1];
        }
        // Each pair of them as hl_pieces_meet reads it, its tests made in
        // turn: the ends of the later piece against the line of the earlier
        // one first (most pairs end there). At the lead's turn the sides
        // from the lead's on come first, then those before it.
        const std::size_t u0 =
            step == 0 ? static_cast<std::size_t>(
                            std::lower_bound(near.begin(), near.end(), lead.side) - near.begin())
                      : 0;
        for (std::size_t r = 0; r < nn; ++r) {
            const std::size_t u = u0 + r < nn ? u0 + r : u0 + r - nn;
            const std::size_t i = near[u], i1 = after(i);
            const double ax = px[i], ay = py[i], bx = px[i1], by = py[i1];
            const double ex = bx - ax, ey = by - ay;
            // The pair with the v-th side meets: counted, and the first such
            // taken. The pairs of one side come in their order: the first one
            // met at a turn earlier than any before, or at that turn with an
            // earlier side, is the first.
            auto met = [&](std::size_t v) {
                const std::size_t j = near[v];
                if (at < first_at || (at == first_at && u < first_u)) {
                    first_at = at;
                    first_u = u;
                    first_side = i;
                    first_other = j;
                    s = static_cast<std::size_t>(owner[i]);
                    t = static_cast<std::size_t>(owner[j]);
                }
                return ++count > limit;
            };
            // The rest of the tests of the pair with the v-th side, whose
            // ends lie on the sides c1 and d1 of the line of this one, not
            // both on one side.
            auto pair = [&](std::size_t v, int c1, int d1) {
                const double cx = ends_x0[v], cy = ends_y0[v], dx = ends_x1[v], dy = ends_y1[v];
                const double fx = dx - cx, fy = dy - cy;
                const int a1 = hl_side_of_line(cx, cy, fx, fy, ax, ay);
                const int b1 = hl_side_of_line(cx, cy, fx, fy, bx, by);
                if (a1 * b1 > 0) return false;
                // On one line: whether their extents overlap.
                if (c1 == 0 && d1 == 0 && !hl_extents_overlap(ax, ay, bx, by, cx, cy, dx, dy))
                    return false;
                return met(v);
            };
            // The v-th side, unless it is a neighbour of this one that
            // leaves their shared point another way (see slit).
            auto one = [&](std::size_t v) {
                const std::size_t j = near[v];
                if (j == i1) return slit(-ex, -ey, ends_x1[v] - bx, ends_y1[v] - by) && met(v);
                if (after(j) == i) return slit(ex, ey, ends_x0[v] - ax, ends_y0[v] - ay) && met(v);
                const int c1 = hl_side_of_line(ax, ay, ex, ey, ends_x0[v], ends_y0[v]);
                const int d1 = hl_side_of_line(ax, ay, ex, ey, ends_x1[v], ends_y1[v]);
                return c1 * d1 <= 0 && pair(v, c1, d1);
            };
            std::size_t v = u + 1;
#if defined(__SSE2__)
            // Two sides at a time: each lane makes the sides of their ends
            // as hl_side_of_line makes them, and a pair whose later side has
            // both ends on one side of the line (no number is on neither)
            // is passed over, as the test in one passes it over; the others
            // go through one in their order.
            {
                const __m128d vax = _mm_set1_pd(ax), vay = _mm_set1_pd(ay);
                const __m128d vex = _mm_set1_pd(ex), vey = _mm_set1_pd(ey);
                const __m128d zero = _mm_setzero_pd();
                for (; v + 2 <= nn; v += 2) {
                    const __m128d sc = _mm_sub_pd(
                        _mm_mul_pd(vex, _mm_sub_pd(_mm_loadu_pd(&ends_y0[v]), vay)),
                        _mm_mul_pd(vey, _mm_sub_pd(_mm_loadu_pd(&ends_x0[v]), vax)));
                    const __m128d sd = _mm_sub_pd(
                        _mm_mul_pd(vex, _mm_sub_pd(_mm_loadu_pd(&ends_y1[v]), vay)),
                        _mm_mul_pd(vey, _mm_sub_pd(_mm_loadu_pd(&ends_x1[v]), vax)));
                    const __m128d one_side = _mm_or_pd(
                        _mm_and_pd(_mm_cmpgt_pd(sc, zero), _mm_cmpgt_pd(sd, zero)),
                        _mm_and_pd(_mm_cmplt_pd(sc, zero), _mm_cmplt_pd(sd, zero)));
                    const int passed = _mm_movemask_pd(one_side);
                    if (passed == 3) continue;
                    if (!(passed & 1) && one(v)) return count;
                    if (!(passed & 2) && one(v + 1)) return count;
                }
            }
#endif
            for (; v < nn; ++v)
                if (one(v)) return count;
        }
    }
    if (first) *first = Lead{first_at, first_side, first_other};
    if (area) {
        *area = 0.0;
        for (std::size_t i = 0; i < np; ++i) {
            const std::size_t i1 = after(i);
            *area += px[i] * py[i1] - px[i1] * py[i];
        }
    }
    return count;
}

// Drops point k of the loop (the next point starts it where k does).
void drop_point(ResultLoop &c, std::size_t k) {
    if (k == 0) {
        rotate_loop(c, 1);
        c.q.pop_back();
    } else {
        c.q.erase(c.q.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

// How far (units) a point at a sharp turn may lie from the chord of its
// neighbours for its drop to rank with the other changes by the area alone.
// A tip dropped from further back, and further than its neighbours lie
// apart, cuts a needle longer than its foot off: the area tells little
// there, the reading of a hairline's end between curve points a few hundred
// units apart having come out a sliver a hair across.
constexpr double kShortDrop = kReach;

// Whether dropping point k of the loop cuts such a needle off: the point
// lies further than kShortDrop from the chord between the points before and
// after it, and further than they lie apart, and the loop turns left there
// (the result's ink lies left of its contours). Where it turns right or
// runs back along its own line, the drop fills a slit between the sides
// or takes a spike of no width out, and ranks by the area.
bool drop_cuts_a_needle(const ResultLoop &c, std::size_t k) {
    const std::size_t m = c.q.size();
    const HlPoint &p = c.q[k], &a = c.q[(k + m - 1) % m], &b = c.q[(k + 1) % m];
    const double ux = static_cast<double>(b.x) - a.x, uy = static_cast<double>(b.y) - a.y;
    const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
    const double l2 = ux * ux + uy * uy;
    const double f = l2 > 0.0 ? std::clamp((px * ux + py * uy) / l2, 0.0, 1.0) : 0.0;
    const double off = std::hypot(px - f * ux, py - f * uy);
    return px * uy - py * ux > 0.0 && off > kShortDrop && off * off > l2;
}

// Takes the crossings at the loop's sharp turns out; true when the loop
// changed. Each step makes the change near a crossing that leaves fewest
// crossings, and of those the one that changes the area least: a curve point
// of either side or of its neighbours made a corner, one of their points
// moved by a unit or dropped. A point at a sharp turn whose drop cuts a
// needle off (drop_cuts_a_needle) comes after every other change that
// leaves as few. Where no change leaves fewer, or some stay, the loop
// stays as it was. The arcs of an earlier reading of the loop (reading,
// where given) give their points to its first reading here.
// With keep_turns, no point at one of the loop's sharp turns is dropped;
// dropped_turn, where given, tells whether a change taken dropped one.
bool mend_loop(ResultLoop &c, HlContourSet &set, const ArcPoints *reading = nullptr,
               bool keep_turns = false, bool *dropped_turn = nullptr) {
    std::vector<Turn> turns, now;
    sharp_turns(c, turns);
    if (turns.empty()) return false;
    const auto at_turn = [&](const HlPoint &p) {
        for (const Turn &turn : turns)
            if (p.x == turn.x && p.y == turn.y) return true;
        return false;
    };
    bool drops_turn = false;
    std::size_t s = 0, t = 0;
    double area = 0.0;
    // The arcs of the loop as it stands, for the reading of its edits.
    // Each reading of the loop after an edit was taken takes the points of
    // the arcs it shares with the reading before (spare holds the new one
    // until it takes that one's place).
    static thread_local ArcPoints arcs, spare;
    // Where the loop's first crossing lies: an edit that leaves it there is
    // found to keep it soonest.
    Lead lead;
    int count = find_crossings(set, c, turns, s, t, &area, std::numeric_limits<int>::max(),
                               reading, &arcs, Lead{}, &lead);
    if (count <= 0) return false;
    const ResultLoop before = c;
    static constexpr int kMoves[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                         {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int guard = 0; guard < 16 && count > 0; ++guard) {
        const std::size_t m = c.q.size();
        std::vector<std::size_t> around;
        for (std::size_t e : {s, t})
            for (std::size_t k : {(e + m - 1) % m, e, (e + 1) % m, (e + 2) % m})
                if (std::find(around.begin(), around.end(), k) == around.end()) around.push_back(k);
        int best = count;
        double best_change = 0.0, best_area = area;
        ResultLoop pick;
        bool pick_drops_turn = false, pick_cuts_needle = false;
        // The first crossing of the pick (where it has one), as find_crossings
        // gave it.
        std::size_t best_s = s, best_t = t;
        Lead best_lead = lead;
        auto consider = [&](ResultLoop &&e, bool drop_at_turn = false, bool cuts_needle = false) {
            double a = 0.0;
            std::size_t s2 = 0, t2 = 0;
            Lead lead2;
            // Until some edit leaves fewer crossings, one that leaves as many
            // is not taken either: the count can stop a crossing sooner.
            const int limit = best == count ? best - 1 : best;
            const int left =
                find_crossings(set, e, turns, s2, t2, &a, limit, &arcs, nullptr, lead, &lead2);
            if (left < 0 || left > best) return;
            const double change = std::fabs(a - area);
            if (left == best &&
                (best == count || cuts_needle > pick_cuts_needle ||
                 (cuts_needle == pick_cuts_needle && change >= best_change)))
                return;
            best = left;
            best_change = change;
            best_area = a;
            best_s = s2;
            best_t = t2;
            best_lead = lead2;
            pick = std::move(e);
            pick_drops_turn = drop_at_turn;
            pick_cuts_needle = cuts_needle;
        };
        for (std::size_t k : around) {
            if (needle::label_at(c, k) == 14) {
                ResultLoop e = c;
                if (k == 0)
                    e.close_label = 13;
                else
                    e.q[k].label = 13;
                consider(std::move(e));
            }
            for (const auto &mv : kMoves) {
                ResultLoop e = c;
                e.q[k].x += static_cast<float>(mv[0]);
                e.q[k].y += static_cast<float>(mv[1]);
                consider(std::move(e));
            }
            const bool turn_point = at_turn(c.q[k]);
            if (m > 4 && !(keep_turns && turn_point)) {
                const bool cuts_needle = turn_point && drop_cuts_a_needle(c, k);
                ResultLoop e = c;
                drop_point(e, k);
                consider(std::move(e), turn_point, cuts_needle);
            }
        }
        if (best == count) break;
        // The pick was counted in full (it left no more than the limit): its
        // count and first crossing are those of the loop now.
        c = std::move(pick);
        drops_turn = drops_turn || pick_drops_turn;
        area = best_area;
        count = best;
        s = best_s;
        t = best_t;
        lead = best_lead;
        if (count > 0) {
            static thread_local std::vector<double> px, py;
            static thread_local std::vector<int> owner;
            read_flat(set, c, px, py, owner, &arcs, &spare);
            std::swap(arcs, spare);
        }
    }
    // The loop's own sharp turns as it now stands are clear too (the count
    // stops at the first crossing).
    sharp_turns(c, now);
    if (count != 0 ||
        (!now.empty() && find_crossings(set, c, now, s, t, nullptr, 0, &arcs) != 0)) {
        c = before;
        return false;
    }
    if (dropped_turn) *dropped_turn = *dropped_turn || drops_turn;
    return true;
}

// Whether the loop crosses itself at one of its sharp turns (turns, not
// empty), as find_crossings finds it (s and t as it gives them): the arcs of
// its reading where it does (for mend_loop's first reading of the same
// loop), else nullptr. Not inlined: most loops of a result have no sharp
// turn, and the caller's walk over them then never touches that storage.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
const ArcPoints *crossed_reading(HlContourSet &set, const ResultLoop &c,
                                 const std::vector<Turn> &turns, std::size_t &s, std::size_t &t) {
    static thread_local ArcPoints read;
    if (find_crossings(set, c, turns, s, t, nullptr, 0, nullptr, &read) <= 0) return nullptr;
    return &read;
}

} // namespace tip

// A result contour inside another, a few units wide at most as the engine
// reads it, across which the input's region does not change: a lens left
// between two readings of one stretch that two contours of the input share
// (their points equal, or all but equal), traced apart into a sliver of its
// own, ink or hole, inside the ink. It bounds nothing. Such contours go where
// the outline that gives passes the checks of a result; a thin gap of the
// input between two strokes reads as no ink inside it and stays. true when
// some went (the working set then holds the result without them).
bool drop_inner_slivers(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                        const float *in_y) {
    // The widest sliver (units, twice the area over the length as read).
    constexpr double kWidest = 3.0;
    // Lines of probes across a sliver: how many, and their steps (units)
    // either side of it.
    constexpr std::size_t kCrossings = 8;
    constexpr int kAcrossSteps = 30;
    constexpr double kAcrossStep = 0.05;
    // By the chords first, on the points as they stand: a lens between two
    // arcs holds more between its chords than its arcs do, but no stroke or
    // counter of a letter comes near this thin. The chords' lengths are
    // bounded by the sums of their steps across and up.
    bool some = false;
    int contours = 0;
    for (int i = 0; i < d.n;) {
        const int j = hl_next_contour_start(d.labels.data(), i + 1, d.n);
        ++contours;
        // Once one contour is thin, the others are only counted.
        if (some) {
            i = j;
            continue;
        }
        double area2 = 0.0, steps = 0.0;
        int k = i;
#if defined(__SSE2__)
        // Two sides at a time in double lanes, each sum taking their terms
        // in the order of the sides.
        {
            const float *const px = d.x.data(), *const py = d.y.data();
            const __m128d magnitude =
                _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffll));
            alignas(16) double t[2], u[2];
            for (; k + 3 <= j; k += 2) {
                const __m128d ax = hl_two_doubles(px + k), ay = hl_two_doubles(py + k);
                const __m128d bx = hl_two_doubles(px + k + 1), by = hl_two_doubles(py + k + 1);
                _mm_store_pd(t, _mm_sub_pd(_mm_mul_pd(ax, by), _mm_mul_pd(bx, ay)));
                _mm_store_pd(u, _mm_add_pd(_mm_and_pd(_mm_sub_pd(bx, ax), magnitude),
                                           _mm_and_pd(_mm_sub_pd(by, ay), magnitude)));
                area2 += t[0];
                steps += u[0];
                area2 += t[1];
                steps += u[1];
            }
        }
#endif
        for (; k + 1 < j; ++k) {
            const auto uk = static_cast<std::size_t>(k);
            const double ax = d.x[uk], ay = d.y[uk], bx = d.x[uk + 1], by = d.y[uk + 1];
            area2 += ax * by - bx * ay;
            steps += std::fabs(bx - ax) + std::fabs(by - ay);
        }
        if (std::fabs(area2) < 16.0 * steps) some = true;
        i = j;
    }
    if (!some || contours < 2) return false;
    static thread_local std::vector<ResultLoop> loops;
    if (!read_result_loops(d, loops) || loops.size() < 2) return false;
    std::vector<std::size_t> thin;
    for (std::size_t a = 0; a < loops.size(); ++a) {
        ResultLoop &c = loops[a];
        c.area2 = hl_twice_area(c.q, 0, c.q.size());
        if (std::fabs(c.area2) < 16.0 * loop_length(c)) thin.push_back(a);
    }
    if (thin.empty()) return false;
    static HlContourSet set;
    static thread_local std::vector<double> fx, fy, px, py;
    static thread_local std::vector<int> owner;
    static thread_local std::vector<char> inside;
    std::vector<char> drop(loops.size(), 0);
    bool any = false;
    for (const std::size_t a : thin) {
        const ResultLoop &c = loops[a];
        if (!tip::read_flat(set, c, fx, fy, owner) || fx.size() < 3) continue;
        const std::size_t m = fx.size();
        double area2 = 0.0, length = 0.0;
        for (std::size_t k = 0; k < m; ++k) {
            const std::size_t j = k + 1 < m ? k + 1 : 0;
            area2 += fx[k] * fy[j] - fx[j] * fy[k];
            length += std::hypot(fx[j] - fx[k], fy[j] - fy[k]);
        }
        if (!(std::fabs(area2) < kWidest * length) || area2 == 0.0) continue;
        int depth = 0;
        for (std::size_t b = 0; b < loops.size(); ++b)
            if (b != a && loop_inside(c, loops[b])) ++depth;
        if (depth == 0) continue;
        // Probes across the reading at a few places spread along it, each
        // line of them wider than the rounding of the result's points: a gap
        // of the input's region, however thin, that the sliver stands for
        // lies across them.
        const double turn = area2 > 0.0 ? 1.0 : -1.0;
        px.clear();
        py.clear();
        // The line of probes each probe lies on.
        static thread_local std::vector<std::size_t> line_of;
        line_of.clear();
        for (std::size_t c8 = 1; c8 <= kCrossings; ++c8) {
            const std::size_t k = c8 * m / (kCrossings + 1);
            const std::size_t j = k + 1 < m ? k + 1 : 0;
            const double dx = fx[j] - fx[k], dy = fy[j] - fy[k], len = std::hypot(dx, dy);
            if (!(len > 0.0)) continue;
            const double nx = -turn * dy / len, ny = turn * dx / len;
            const double cx = 0.5 * (fx[k] + fx[j]), cy = 0.5 * (fy[k] + fy[j]);
            for (int t = -kAcrossSteps; t <= kAcrossSteps; ++t) {
                px.push_back(cx + nx * kAcrossStep * t);
                py.push_back(cy + ny * kAcrossStep * t);
                line_of.push_back(c8);
            }
        }
        if (px.empty()) continue;
        inside.assign(px.size(), 0);
        // The input read with the counters this try took out of their
        // holders as holes: read as ink by the grouping, a thin counter
        // taken out would look like a sliver across which nothing changes.
        const HlCheckTakenOut read_taken_out(d.taken_out.ends.empty() ? nullptr
                                                                       : &d.taken_out);
        if (!input_region_at(in_n, in_labels, in_x, in_y, static_cast<int>(px.size()), px.data(),
                             py.data(), inside.data()))
            return false;
        // The region around it: ink inside an odd number of contours. A
        // gap that the sliver stands for runs along it, across more than
        // one line of probes; one that crosses a single line is shorter
        // than the step between two (a speck where two readings of the
        // input part by a hair near an end of the sliver), which the
        // sliver as a whole does not stand for.
        const char around = depth % 2 == 1 ? 1 : 0;
        std::size_t gap_line = 0;
        bool gap_lines = false;
        for (std::size_t q = 0; q < inside.size() && !gap_lines; ++q) {
            if (inside[q] == around) continue;
            if (gap_line != 0 && line_of[q] != gap_line) gap_lines = true;
            gap_line = line_of[q];
        }
        // A gap thinner than a unit (the sliver's reading, twice its area
        // over its length, under a unit) that the sliver cannot hold on
        // whole units: its reading crosses or grazes itself (the arcs of its
        // two sides bowing across each other). Kept, it reads as ink in
        // part, or turns round where a corner steps off the graze; dropped,
        // the ink closes over a gap the rounding cannot keep.
        if (gap_lines && std::fabs(area2) < length) {
            static thread_local std::vector<int16_t> sl;
            static thread_local std::vector<float> sx, sy;
            sl.resize(c.q.size() + 1);
            sx.resize(sl.size());
            sy.resize(sl.size());
            int sn = 0;
            if (append_loop(c, sl, sx, sy, sn) &&
                (outline_reading_crosses(sn, sl.data(), sx.data(), sy.data()) ||
                 !outline_reading_grazes().empty()))
                gap_lines = false;
        }
        if (!gap_lines) {
            drop[a] = 1;
            any = true;
        }
    }
    if (!any) return false;
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    int n = 0;
    for (std::size_t a = 0; a < loops.size(); ++a)
        if (!drop[a] && !append_loop(loops[a], l, x, y, n)) return false;
    return take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y, kCrossedTolerance);
}

// Mends the needles of the result in the working set; keeps the mended
// result where it passes the checks of a result (true), else leaves it. The
// crossings at sharp turns are taken out too where the outline that gives
// lies within kCrossedTolerance of the input's region (a result that crossed
// itself there is held to it closely); else the needles alone are mended.
// Whether the loop of the working set's points i..j-2 (j - 1 closing it on
// i) has a point where needle::mend_loop or tip::sharp_turns looks further,
// the first tests made on the points as those make them on the loop: a
// corner between a straight side and a curve run whose first point comes
// back towards the side, or a sharp turn.
bool loop_may_have_tip(const int16_t *lab, const float *x, const float *y, int i, int j) {
    const int m = j - 1 - i;
    // The loop's point k as read_result_loops makes it (its first one
    // taking the closing point's label).
    const auto label = [&](int k) { return k == 0 ? lab[j - 1] : lab[i + k]; };
    if (m >= 5) {
        // Whether the point k, no curve point between a curve point and one
        // that is none, is such a corner.
        const auto needle_corner = [&](int k) {
            const int kp = k > 0 ? k - 1 : m - 1, kn = k + 1 < m ? k + 1 : 0;
            for (int dir = 0; dir < 2; ++dir) {
                const int ia = dir == 0 ? kp : kn, ib = dir == 0 ? kn : kp;
                if (label(ia) == 14 || label(ib) != 14) continue;
                const double ax = static_cast<double>(x[i + ia]) - x[i + k];
                const double ay = static_cast<double>(y[i + ia]) - y[i + k];
                const double ux = static_cast<double>(x[i + ib]) - x[i + k];
                const double uy = static_cast<double>(y[i + ib]) - y[i + k];
                if (ax * ux + ay * uy <= 0.0) continue;
                return true;
            }
            return false;
        };
        const auto between = [&](int k) {
            const int kp = k > 0 ? k - 1 : m - 1, kn = k + 1 < m ? k + 1 : 0;
            return label(k) != 14 && (label(kp) == 14) != (label(kn) == 14);
        };
        int k = 0;
        for (; k < 2; ++k)
            if (between(k) && needle_corner(k)) return true;
#if defined(__SSE2__)
        // Eight points at a time from the third on, while the point after
        // the eighth is still one of the loop's or its closing point (whose
        // label the loop's first point takes).
        const __m128i curve = _mm_set1_epi16(14);
        const auto curve_at = [&](int e) {
            return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(lab + e)),
                                   curve);
        };
        for (; k + 8 <= m; k += 8) {
            const __m128i here = curve_at(i + k);
            const __m128i sides = _mm_xor_si128(curve_at(i + k - 1), curve_at(i + k + 1));
            int lanes = _mm_movemask_epi8(_mm_andnot_si128(here, sides)) & 0x5555;
            for (; lanes != 0; lanes &= lanes - 1)
                if (needle_corner(k + __builtin_ctz(static_cast<unsigned>(lanes)) / 2))
                    return true;
        }
#endif
        for (; k < m; ++k)
            if (between(k) && needle_corner(k)) return true;
    }
    if (m < 4) return false;
    const int last = j - 2;
    double ux = static_cast<double>(x[i]) - x[last];
    double uy = static_cast<double>(y[i]) - y[last];
    // A tip at point k (of the working set) across the side (vx, vy) that
    // leaves it, a hair short (see tip::folds_across_hair_side).
    const auto folds_at_hair_side = [&](int k, double px, double py, double vx, double vy) {
        if (!(vx * vx + vy * vy < tip::kHairSide * tip::kHairSide)) return false;
        const int a = k < last ? k + 1 : i;
        const int b = a < last ? a + 1 : i;
        return tip::folds_across_hair_side(px, py, vx, vy, static_cast<double>(x[b]) - x[a],
                                           static_cast<double>(y[b]) - y[a]);
    };
    int k = i;
#if defined(__SSE2__)
    // Two points at a time up to the closing side: the dot products made
    // lane by lane as the test makes them, sharp_turn asked only where one
    // of them is not at least zero.
    {
        alignas(16) double vxs[2], vys[2];
        for (; k + 2 <= last; k += 2) {
            const SidesInto sides = two_sides(x, y, k, ux, uy);
            const __m128d vx = sides.vx, vy = sides.vy, pux = sides.ux, puy = sides.uy;
            const __m128d dot = _mm_add_pd(_mm_mul_pd(pux, vx), _mm_mul_pd(puy, vy));
            _mm_store_pd(vxs, vx);
            _mm_store_pd(vys, vy);
            const int back = _mm_movemask_pd(_mm_cmpnge_pd(dot, _mm_setzero_pd()));
            if (back != 0) {
                if ((back & 1) && tip::sharp_turn(ux, uy, vxs[0], vys[0])) return true;
                if ((back & 2) && tip::sharp_turn(vxs[0], vys[0], vxs[1], vys[1])) return true;
            }
            if (folds_at_hair_side(k, ux, uy, vxs[0], vys[0]) ||
                folds_at_hair_side(k + 1, vxs[0], vys[0], vxs[1], vys[1]))
                return true;
            ux = vxs[1];
            uy = vys[1];
        }
    }
#endif
    for (; k <= last; ++k) {
        const int kb = k < last ? k + 1 : i;
        const double vx = static_cast<double>(x[kb]) - x[k];
        const double vy = static_cast<double>(y[kb]) - y[k];
        if (!(ux * vx + uy * vy >= 0.0) && tip::sharp_turn(ux, uy, vx, vy)) return true;
        if (folds_at_hair_side(k, ux, uy, vx, vy)) return true;
        ux = vx;
        uy = vy;
    }
    return false;
}

// Where the result in the working set reads as loops (read_result_loops),
// the place among them of the first that may have a tip to mend
// (loop_may_have_tip); -1 where none may, or where it does not read so.
// The loops before it give needle::mend_loop and tip::sharp_turns nothing.
int first_loop_with_tip(const HlDriverState &d) {
    const int16_t *const lab = d.labels.data();
    const float *const x = d.x.data(), *const y = d.y.data();
    int first = -1;
    for (int i = 0, k = 0; i < d.n; ++k) {
        const int j = hl_next_contour_start(lab, i + 1, d.n);
        if (j - i < 4 || x[j - 1] != x[i] || y[j - 1] != y[i]) return -1;
        if (first < 0 && loop_may_have_tip(lab, x, y, i, j)) first = k;
        i = j;
    }
    return first;
}

// Refines the outline (n points in l, x, y) made from the result in the
// working set by mending its needles, where a mend dropped a point, against
// that result: the curve point dropped beside a needle's tip leaves the arc
// after it read from the tip, with the tangent the tip gives it, and a long
// arc so read sags units off its run. Where the reading strays further than
// kRoundedRefineTolerance from the result as it stood, it gets a curve point
// of it there. Uses d.grouping.
void refine_against_unmended(HlDriverState &d, int &n, std::vector<int16_t> &l,
                             std::vector<float> &x, std::vector<float> &y) {
    refine_against_outline(d, d.n, d.labels.data(), d.x.data(), d.y.data(), n, l, x, y, false);
}

bool readings_within_each_other(const HlContourSet &set, int n, const int16_t *labels,
                                const float *x, const float *y, double reach);

// Whether a contour of the outline (n points in l, x, y) crosses itself at
// one of its sharp turns as tip::find_crossings reads it: a lens there a few
// hundredths of a unit wide, which the readings of a crossing take for a
// touch. Uses d.check.
bool loops_cross_at_sharp_turns(HlDriverState &d, int n, const std::vector<int16_t> &l,
                                const std::vector<float> &x, const std::vector<float> &y) {
    static thread_local std::vector<ResultLoop> loops;
    static thread_local std::vector<tip::Turn> turns;
    if (!read_loops(n, l.data(), x.data(), y.data(), loops)) return true;
    for (const ResultLoop &c : loops) {
        std::size_t s = 0, t = 0;
        tip::sharp_turns(c, turns);
        if (!turns.empty() && tip::crossed_reading(d.check, c, turns, s, t)) return true;
    }
    return false;
}

bool mend_needle_tips(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                      const float *in_y) {
    // The loops' storage is kept from call to call.
    static thread_local std::vector<ResultLoop> loops;
    const int first = first_loop_with_tip(d);
    if (first < 0 || !read_result_loops(d, loops)) return false;
    const auto first_with_tip = static_cast<std::size_t>(first);
    bool any = false, dropped = false, closed = false;
    // The input's reading, for the needles whose arcs stray from a chord.
    needle::InputSides input;
    input.in_n = in_n;
    input.in_labels = in_labels;
    input.in_x = in_x;
    input.in_y = in_y;
    for (std::size_t k = first_with_tip; k < loops.size(); ++k) {
        const std::size_t m = loops[k].q.size();
        any = needle::mend_loop(loops[k], d.check, false, closed, true, &input) || any;
        dropped = dropped || loops[k].q.size() < m;
    }
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    // The result as it stood, read, where it lies off the input's region
    // (as the check reads it within kLoopTolerance); asked once.
    static thread_local std::unique_ptr<HlContourSet> as_stood;
    static thread_local std::vector<float> sx, sy;
    int stood = -1;
    const auto result_as_it_stood = [&]() {
        if (stood < 0) {
            stood = 0;
            if (!as_stood) as_stood = std::make_unique<HlContourSet>();
            as_stood->reset();
            sx.assign(d.x.begin(), d.x.begin() + d.n);
            sy.assign(d.y.begin(), d.y.begin() + d.n);
            int st = 0;
            hl_build_polygon(*as_stood, d.n, d.labels.data(), sx.data(), sy.data(), st);
            if (st == 0 && !union_covers_input(*as_stood, in_n, in_labels, in_x, in_y,
                                               kLoopTolerance))
                stood = 1;
        }
        return stood == 1;
    };
    // Whether a mended union is refined against the result as it stood
    // though no mend dropped a point (see take_tipped).
    bool refine_tipped = false;
    auto take = [&](const std::vector<ResultLoop> &from, double tolerance) {
        int n = 0;
        for (const ResultLoop &c : from)
            if (!append_loop(c, l, x, y, n)) return false;
        if (dropped || refine_tipped) {
            refine_against_unmended(d, n, l, x, y);
            // The refinement takes its curve points from the result as it
            // stood, whose arcs crossed the needles' sides: one put beside a
            // tip whose curve point went may lie across the side again, or
            // have the arc read through it leave the tip across it. The
            // loops it gave points are mended once more (not refined again),
            // but for dropping points: a point dropped again would give back
            // the chord that the refinement found straying from the result,
            // and such a tip is left crossing, as the mend found it.
            static thread_local std::vector<ResultLoop> refined;
            bool again = false, closed_again = false;
            if (read_loops(n, l.data(), x.data(), y.data(), refined) &&
                refined.size() == from.size()) {
                for (std::size_t k = first_with_tip; k < refined.size(); ++k)
                    if (refined[k].q.size() != from[k].q.size())
                        again = needle::mend_loop(refined[k], d.check, false, closed_again,
                                                  false, &input) ||
                                again;
            }
            if (again) {
                n = 0;
                for (const ResultLoop &c : refined)
                    if (!append_loop(c, l, x, y, n)) return false;
            }
        }
        // A mend that puts the two sides of a needle's foot on one point
        // (two corners a unit apart, rounded apart before) leaves the contour
        // passing that point twice, which the checks read as a touch: the
        // contour is split into its lobes there, as the merge's result is.
        split_pinched_contours(HlDriverState::kMaxPoints, n, l.data(), x.data(), y.data(),
                               d.last_step, &d.check);
        // The curve points that refinement puts beside a tip follow the arcs
        // of the result as it stood, which crossed there: one may bring an
        // arc back across the other side of a sharp turn by a few hundredths,
        // or across the straight side that leaves a blunt tip (two corners a
        // unit apart, neither a sharp turn), which the checks of the contours
        // by their points pass. Such a union is no mend.
        if (refine_tipped && (outline_contours_cross(n, l.data(), x.data(), y.data()) ||
                              outline_reading_crosses(n, l.data(), x.data(), y.data()) ||
                              loops_cross_at_sharp_turns(d, n, l, x, y)))
            return false;
        if (take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y, tolerance))
            return true;
        // A result that itself lies off the input's region as the check
        // reads it (a try that no check of the region judged, its counters
        // read otherwise than the check reads them) gives no mend that lies
        // on it: the mend is judged against the result as it stood instead,
        // each reading within the tolerance of the other.
        if (!result_as_it_stood() ||
            result_contours_overlap(d.check, n, l.data(), x.data(), y.data()))
            return false;
        if (!readings_within_each_other(*as_stood, n, l.data(), x.data(), y.data(), tolerance))
            return false;
        take_result(d, n, l, x, y);
        return true;
    };
    std::vector<ResultLoop> tipped;
    std::vector<tip::Turn> turns;
    bool dropped_turn = false;
    const auto mend_tips = [&](bool keep_turns) {
        bool tips = false;
        tipped.clear();
        for (std::size_t k = first_with_tip; k < loops.size(); ++k) {
            std::size_t s = 0, t = 0;
            tip::sharp_turns(loops[k], turns);
            if (turns.empty()) continue;
            const tip::ArcPoints *read = tip::crossed_reading(d.check, loops[k], turns, s, t);
            if (!read) continue;
            if (tipped.empty()) tipped = loops;
            tips = tip::mend_loop(tipped[k], d.check, read, keep_turns, &dropped_turn) || tips;
        }
        return tips;
    };
    // The check samples the input's boundary twice its tolerance apart, so
    // a union within kInputRefineGate of the input's region may still fail
    // it at kCrossedTolerance (a slit of the input under a unit wide that
    // the samples of the one fall beside and those of the other within): a
    // mended union that comes within the tighter gate is taken too. A tip
    // moved by a unit turns the chord to the curve point beside it, a few
    // units along, by degrees, and the long arc read on from that point takes
    // its tangent from that chord: it sags units off its run (a tip lowered a
    // unit, the arc after a curve point 5 units away bowing 3.5 units out over
    // 200). A mended union that meets neither gate so, and that no refinement
    // has put back on the result as it stood, gets that refinement and is
    // tried once more; else a tip whose sides cross is left as it was.
    const auto take_tipped = [&]() {
        if (take(tipped, kCrossedTolerance) || take(tipped, kInputRefineGate)) return true;
        if (dropped) return false;
        refine_tipped = true;
        const bool taken = take(tipped, kCrossedTolerance);
        refine_tipped = false;
        return taken;
    };
    bool mended = mend_tips(false);
    if (mended && take_tipped()) return true;
    // A tip dropped fills the slit it ended (the sides of a gap between two
    // arcs that cross, its last units thinner than the rounding): where the
    // union so mended strays from the input's region, the tips are mended
    // again keeping their points, a change beside them taking the crossing
    // out.
    if (dropped_turn) {
        mended = mend_tips(true);
        if (mended && take_tipped()) return true;
    }
    // A union that as it stands lies further than kInputRefineGate from the
    // input's region, but within kLoopTolerance (a merge of hairline strokes
    // whose slivers between them the check's probes read a few units off),
    // meets neither gate mended either: its tips, mended, are taken where the
    // union so mended stays within kLoopTolerance too.
    if (mended && d.n >= 0 &&
        !result_contours_overlap(d.check, d.n, d.labels.data(), d.x.data(), d.y.data()) &&
        !union_covers_input(d.check, in_n, in_labels, in_x, in_y, kInputRefineGate) &&
        union_covers_input(d.check, in_n, in_labels, in_x, in_y, kLoopTolerance) &&
        take(tipped, kLoopTolerance))
        return true;
    if (any && take(loops, kLoopTolerance)) return true;
    const bool needles = any;
    // A thin lens whose tip was mended by making the run's first point a
    // corner: the chord from the tip to it crosses the lens's place below
    // where the lens closes, and may come out on the wrong side of the input's
    // reading there (an arc read a few tenths across the side that leaves its
    // corner back along it, whose reading of the lens is a sliver along that
    // side). Such tips go to the place where the lens closes instead, the lens
    // dropped, where that passes the checks.
    if (closed && read_result_loops(d, loops)) {
        any = dropped = false;
        for (std::size_t k = first_with_tip; k < loops.size(); ++k) {
            const std::size_t m = loops[k].q.size();
            any = needle::mend_loop(loops[k], d.check, true, closed) || any;
            dropped = dropped || loops[k].q.size() < m;
        }
        if (any && take(loops, kLoopTolerance)) return true;
    }
    // The needles mended in one loop may spoil the result where the tips
    // mended in another would pass (a spike's curve point made a corner, the
    // chord from it crossing its own contour's side, beside a counter whose
    // sides cross a few hundredths below its tip): the tips are mended in
    // the loops as they came, without the needles' mends.
    if (!needles || !read_result_loops(d, loops)) return false;
    dropped = dropped_turn = false;
    mended = mend_tips(false);
    if (mended && take_tipped()) return true;
    if (dropped_turn) {
        mended = mend_tips(true);
        if (mended && take_tipped()) return true;
    }
    return false;
}

// How far (units) from a side of another contour the corner of a tip that
// runs along it may lie for join_near_tips to move it to that contour's
// corner on the side, and how far from that corner.
constexpr double kAlongHair = 0.1;
constexpr double kAlongReach = 8.0;

// Two result contours that meet at a tip narrower than the rounding of their
// points (a counter whose tip touches the outer contour, the bodies on its
// two sides traced apart there) may come out on whole units crossing each
// other by a fraction of a unit: the tip of one lies a unit from the place
// where the other passes, or one passes two neighbouring points of the other
// with a stub between. Such tips are made one point: a contour that runs
// from a point P of another contour to the point Q after P there, through at
// most two points within a unit of either, runs from P on without that
// stretch (P a corner); then a corner of a contour a unit from a point of
// another, near no place where the two already meet, is moved onto that
// point. A corner of a contour on a straight side of another, whose own
// straight side runs from it along that side past a corner of the other
// (within kAlongReach, a hair beside it), goes to that corner before those
// moves: the two then meet there instead of sharing the stretch. Kept
// where the outline that gives passes the checks of a result and no longer
// crosses (true), else the working set stays as it was.
bool join_near_tips(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                    const float *in_y) {
    static thread_local std::vector<ResultLoop> loops;
    if (!read_result_loops(d, loops) || loops.size() < 2) return false;
    const auto same = [](const HlPoint &a, const HlPoint &b) { return a.x == b.x && a.y == b.y; };
    const auto near = [](const HlPoint &a, const HlPoint &b) {
        return std::fabs(a.x - b.x) <= 1.f && std::fabs(a.y - b.y) <= 1.f;
    };
    const auto index_of = [&](const ResultLoop &c, const HlPoint &p) -> std::ptrdiff_t {
        for (std::size_t k = 0; k < c.q.size(); ++k)
            if (same(c.q[k], p)) return static_cast<std::ptrdiff_t>(k);
        return -1;
    };
    bool changed = false;
    // The stretches run past a tip.
    constexpr std::size_t kStretch = 3;
    for (std::size_t a = 0; a < loops.size(); ++a)
        for (std::size_t b = 0; b < loops.size(); ++b) {
            if (a == b) continue;
            for (std::size_t k = 0; k < loops[a].q.size(); ++k) {
                ResultLoop &ca = loops[a];
                const ResultLoop &cb = loops[b];
                const std::size_t ma = ca.q.size(), mb = cb.q.size();
                if (ma < kStretch + 3 || mb < 3) break;
                const HlPoint p = ca.q[k];
                const std::ptrdiff_t at = index_of(cb, p);
                if (at < 0) continue;
                const HlPoint q = cb.q[(static_cast<std::size_t>(at) + 1) % mb];
                if (!near(p, q)) continue;
                std::size_t s = 0;
                for (std::size_t t = 1; t <= kStretch; ++t) {
                    const HlPoint &r = ca.q[(k + t) % ma];
                    if (same(r, q)) {
                        s = t;
                        break;
                    }
                    if (!near(r, p) && !near(r, q)) break;
                }
                if (s < 2) continue;
                rotate_loop(ca, k);
                ca.q.erase(ca.q.begin() + 1, ca.q.begin() + static_cast<std::ptrdiff_t>(s) + 1);
                ca.close_label = 13;
                changed = true;
                k = 0;
            }
        }
    // A tip of a contour that runs from a point on a straight side of
    // another back along that side, a hair beside it, past a corner of the
    // other (a notch of the outer contour whose tip lies 6 units down the
    // side of a wedge counter, its curved side across the wedge's by a
    // tenth there): the two share that stretch. The tip goes to that corner,
    // where the two then meet.
    const auto off_side = [](const HlPoint &p, const HlPoint &s0, const HlPoint &s1,
                             double *at) {
        const double dx = static_cast<double>(s1.x) - s0.x, dy = static_cast<double>(s1.y) - s0.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0.0 ? ((p.x - s0.x) * dx + (p.y - s0.y) * dy) / len2 : 0.0;
        if (at) *at = t;
        t = std::min(1.0, std::max(0.0, t));
        return std::hypot(s0.x + t * dx - p.x, s0.y + t * dy - p.y);
    };
    for (std::size_t a = 0; a < loops.size(); ++a)
        for (std::size_t k = 0; k < loops[a].q.size(); ++k) {
            ResultLoop &ca = loops[a];
            const std::size_t ma = ca.q.size();
            if (ma < 4 || needle::label_at(ca, k) == 14) continue;
            const HlPoint p = ca.q[k];
            const HlPoint *to = nullptr;
            for (std::size_t side = 0; side < 2 && to == nullptr; ++side) {
                const std::size_t kr = side == 0 ? (k + 1) % ma : (k + ma - 1) % ma;
                if (needle::label_at(ca, kr) == 14) continue;
                const HlPoint &r = ca.q[kr];
                for (std::size_t b = 0; b < loops.size() && to == nullptr; ++b) {
                    if (b == a) continue;
                    const ResultLoop &cb = loops[b];
                    const std::size_t mb = cb.q.size();
                    for (std::size_t m = 0; m < mb && to == nullptr; ++m) {
                        const HlPoint &q = cb.q[m];
                        double at = 0.0;
                        if (needle::label_at(cb, m) == 14 || same(q, p) ||
                            std::hypot(static_cast<double>(q.x) - p.x,
                                       static_cast<double>(q.y) - p.y) > kAlongReach ||
                            off_side(q, p, r, &at) > kAlongHair || at <= 0.0 || at >= 1.0)
                            continue;
                        for (std::size_t e = 0; e < 2 && to == nullptr; ++e) {
                            const std::size_t me = e == 0 ? (m + 1) % mb : (m + mb - 1) % mb;
                            if (needle::label_at(cb, me) != 14 &&
                                off_side(p, q, cb.q[me], nullptr) <= kAlongHair)
                                to = &q;
                        }
                    }
                }
            }
            if (to == nullptr) continue;
            ResultLoop moved = ca;
            rotate_loop(moved, k);
            moved.q[0].x = to->x;
            moved.q[0].y = to->y;
            moved.close_label = 13;
            ca = std::move(moved);
            changed = true;
        }
    // How far about a corner its moved sides are looked at (units).
    constexpr double kMovedSides = 2.5;
    // Each move starts the contour's corners over; corners that keep moving
    // onto one another's places never settle, and the tips are then left.
    std::size_t moves_left = 0;
    for (const ResultLoop &c : loops) moves_left += c.q.size();
    for (std::size_t a = 0; a < loops.size(); ++a)
        for (std::size_t k = 0; k < loops[a].q.size(); ++k) {
            ResultLoop &ca = loops[a];
            const std::size_t ma = ca.q.size();
            if (ma < 4 || needle::label_at(ca, k) == 14) continue;
            const HlPoint p = ca.q[k];
            const HlPoint *to = nullptr;
            double best = 0.0;
            for (std::size_t b = 0; b < loops.size() && to == nullptr; ++b) {
                if (b == a) continue;
                const ResultLoop &cb = loops[b];
                // Where the two meet within a unit of p already, the tip is
                // one point.
                bool meet = false;
                for (const HlPoint &r : ca.q)
                    if (near(r, p) && index_of(cb, r) >= 0) meet = true;
                if (meet) continue;
                for (const HlPoint &r : cb.q) {
                    if (!near(r, p)) continue;
                    const double dd = std::hypot(static_cast<double>(r.x) - p.x,
                                                 static_cast<double>(r.y) - p.y);
                    if (to == nullptr || dd < best) {
                        to = &r;
                        best = dd;
                    }
                }
            }
            if (to == nullptr) continue;
            if (moves_left == 0) return false;
            --moves_left;
            const HlPoint onto = *to;
            ResultLoop moved = ca;
            rotate_loop(moved, k);
            moved.q[0].x = onto.x;
            moved.q[0].y = onto.y;
            moved.close_label = 13;
            if (same(moved.q[1], moved.q[0])) moved.q.erase(moved.q.begin() + 1);
            if (moved.q.size() > 1 && same(moved.q.back(), moved.q[0])) moved.q.pop_back();
            // The move carries the corner's sides up to a unit and a half:
            // where a stretch of its own contour passes within that, they may
            // come across it by a hair, which the checks of a result read as
            // a touch within the contact band. The corner stays where its
            // contour's reading about it (flattened, every touch counted)
            // meets itself once moved.
            const std::vector<tip::Turn> about{{p.x, p.y, kMovedSides}};
            std::size_t s = 0, t = 0;
            if (tip::find_crossings(d.check, moved, about, s, t, nullptr, 0) != 0) continue;
            ca = std::move(moved);
            changed = true;
            k = 0;
        }
    if (!changed) return false;
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    int n = 0;
    for (const ResultLoop &c : loops)
        if (c.q.size() < 3 || !append_loop(c, l, x, y, n)) return false;
    if (outline_contours_cross(n, l.data(), x.data(), y.data())) return false;
    // The counters the try took out are read so: read by the chains, a
    // counter that heads a chain of its own is ink, and a union that keeps
    // it as a hole would not pass.
    const HlCheckTakenOut read_taken_out(d.taken_out.ends.empty() ? nullptr : &d.taken_out);
    return take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y, kCrossedTolerance);
}

// A corner of a result contour that the rounding to whole units put across
// another contour (a counter's tip a fraction of a unit within its outer
// contour's side lands on the grid point beyond that side, and the two
// readings cross there; no point of the other contour lies near enough for
// join_near_tips to join them): the corners on either hand of it lie on one
// side of that contour, it on the other. Each such corner goes to the
// nearest grid point a unit around it on their side of that contour and on
// the side it lay of every other. Kept where the outline that gives reads
// simple and passes the checks of a result, the counters the try took out
// read so (true), else the working set stays as it was.
bool keep_rounded_corners_beside(HlDriverState &d, int in_n, const int16_t *in_labels,
                                 const float *in_x, const float *in_y) {
    const int n = d.n;
    std::vector<int> first;
    for (int i = 0; i < n; ++i)
        if (d.labels[static_cast<std::size_t>(i)] == 12) first.push_back(i);
    const int nc = static_cast<int>(first.size());
    if (nc < 2 || first[0] != 0) return false;
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    std::copy(d.labels.begin(), d.labels.begin() + n, l.begin());
    std::copy(d.x.begin(), d.x.begin() + n, x.begin());
    std::copy(d.y.begin(), d.y.begin() + n, y.begin());
    // The load moves closing points: it reads copies.
    static thread_local std::unique_ptr<HlContourSet> set;
    if (!set) set = std::make_unique<HlContourSet>();
    set->reset();
    std::vector<int16_t> cl(l.begin(), l.begin() + n);
    std::vector<float> cx(x.begin(), x.begin() + n), cy(y.begin(), y.begin() + n);
    int st = 0;
    hl_build_polygon(*set, n, cl.data(), cx.data(), cy.data(), st);
    if (st != 0 || set->contour_count != nc) return false;
    const auto where = [&](float px, float py, int c) {
        int w = 1;
        locate_point_in_contour(*set, px, py, c + 1, w);
        return w;
    };
    bool changed = false;
    for (int a = 0; a < nc; ++a) {
        const int f = first[static_cast<std::size_t>(a)];
        const int e = a + 1 < nc ? first[static_cast<std::size_t>(a + 1)] : n;
        // The contour's points without its closing point.
        const int m = e - f - 1;
        if (m < 3 || x[static_cast<std::size_t>(e - 1)] != x[static_cast<std::size_t>(f)] ||
            y[static_cast<std::size_t>(e - 1)] != y[static_cast<std::size_t>(f)])
            continue;
        for (int k = 0; k < m; ++k) {
            const auto i = static_cast<std::size_t>(f + k);
            if (l[i] != 13) continue;
            const auto p = static_cast<std::size_t>(f + (k + m - 1) % m);
            const auto q = static_cast<std::size_t>(f + (k + 1) % m);
            for (int b = 0; b < nc; ++b) {
                if (b == a) continue;
                const int side = where(x[p], y[p], b);
                if (side == 0 || where(x[q], y[q], b) != side || where(x[i], y[i], b) != -side)
                    continue;
                float bx = 0.f, by = 0.f;
                int best = 3;
                // The turn at a corner from p through (cx, cy) to q: the
                // corner keeps its turn where it moves, as a grid point on the
                // chord between its neighbours (or beyond it) would fold the
                // contour flat there (a sliver of three corners becoming a
                // contour that runs back along itself).
                const auto turn = [&](double cx_, double cy_) {
                    return (cx_ - x[p]) * (static_cast<double>(y[q]) - cy_) -
                           (cy_ - y[p]) * (static_cast<double>(x[q]) - cx_);
                };
                const double turn_was = turn(x[i], y[i]);
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const int dd = dx * dx + dy * dy;
                        if (dd == 0 || dd >= best) continue;
                        const float tx = x[i] + static_cast<float>(dx);
                        const float ty = y[i] + static_cast<float>(dy);
                        if ((tx == x[p] && ty == y[p]) || (tx == x[q] && ty == y[q]) ||
                            where(tx, ty, b) != side)
                            continue;
                        const double turn_now = turn(tx, ty);
                        if (turn_was != 0.0 && !(turn_now * turn_was > 0.0)) continue;
                        bool kept = true;
                        for (int c = 0; c < nc && kept; ++c)
                            kept = c == a || c == b || where(tx, ty, c) == where(x[i], y[i], c);
                        if (!kept) continue;
                        best = dd;
                        bx = tx;
                        by = ty;
                    }
                if (best == 3) continue;
                x[i] = bx;
                y[i] = by;
                if (k == 0) {
                    x[static_cast<std::size_t>(e - 1)] = bx;
                    y[static_cast<std::size_t>(e - 1)] = by;
                }
                changed = true;
                break;
            }
        }
    }
    if (!changed || outline_reading_crosses(n, l.data(), x.data(), y.data())) return false;
    // The counters the try took out are read so.
    const HlCheckTakenOut read_taken_out(d.taken_out.ends.empty() ? nullptr : &d.taken_out);
    return take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y, kCrossedTolerance);
}

// Corners of a result contour that lie across a side of their own contour
// (see keep_corners_off_own_sides).
namespace own_side {

// How far (units) a corner may lie across a side of its own contour to be
// moved back: the rounding moves a point by at most this.
constexpr double kAcross = 0.75;
// How near (units) a corner within the circle of an arc of its own contour,
// on its sides' side of that arc, touches it, with
// keep_corners_off_own_sides: as far as the arc read through chords to
// within a twentieth of a unit strays towards its centre. Nearer, such a
// reading finds the contour touching or crossing itself there, while the
// checks of a crossing, within the contact band of the kernels, read a
// touch and pass it.
constexpr double kTouch = 0.05;
// How steeply (the sine of the angle) the contour must leave a curve point
// beside a needle's tip that lies within kTouch across the tip's other side
// to cross that side there: at a flatter angle the two run along each other
// (a thin lens meeting at its tip), within what the readings of their arcs
// through chords make of them, and moving the point a grid step puts it
// across the side the other way.
constexpr double kLeavesAcross = 0.1;

// Whether (px, py) lies within the circle of the arc that starts at element
// i of the set (false where the segment is a line).
bool within_arc(const HlContourSet &s, int i, double px, double py) {
    const double r = s.r[static_cast<std::size_t>(i)];
    if (s.kind[static_cast<std::size_t>(i)] % 10 != 1 || r == 0.0) return false;
    return std::hypot(px - s.cx[static_cast<std::size_t>(i)],
                      py - s.cy[static_cast<std::size_t>(i)]) < std::fabs(r);
}

// The signed distance of (px, py) from the segment of the set that starts
// at element i and ends at element j, positive on its left (the inside of
// a counter-clockwise arc); false where the point lies beyond the ends of
// the segment's chord.
bool side_of_segment(const HlContourSet &s, int i, int j, double px, double py, double &side) {
    const double ax = s.x[static_cast<std::size_t>(i)], ay = s.y[static_cast<std::size_t>(i)];
    const double bx = s.x[static_cast<std::size_t>(j)], by = s.y[static_cast<std::size_t>(j)];
    const double ux = bx - ax, uy = by - ay, len2 = ux * ux + uy * uy;
    if (len2 == 0.0) return false;
    const double t = ((px - ax) * ux + (py - ay) * uy) / len2;
    if (t < 0.0 || t > 1.0) return false;
    const double r = s.r[static_cast<std::size_t>(i)];
    if (s.kind[static_cast<std::size_t>(i)] % 10 != 1 || r == 0.0) {
        side = (ux * (py - ay) - uy * (px - ax)) / std::sqrt(len2);
        return true;
    }
    const double d = std::hypot(px - s.cx[static_cast<std::size_t>(i)],
                                py - s.cy[static_cast<std::size_t>(i)]);
    side = r > 0.0 ? r - d : d + r;
    return true;
}

// The point a distance dist along the segment from element i to element j
// of the set, from its start (or from its end with from_end), at most half
// its chord along.
HlPoint along_segment(const HlContourSet &s, int i, int j, bool from_end, double dist) {
    const double ax = s.x[static_cast<std::size_t>(i)], ay = s.y[static_cast<std::size_t>(i)];
    const double bx = s.x[static_cast<std::size_t>(j)], by = s.y[static_cast<std::size_t>(j)];
    dist = std::min(dist, 0.5 * std::hypot(bx - ax, by - ay));
    const double r = s.r[static_cast<std::size_t>(i)];
    HlPoint p{13, 0.f, 0.f};
    if (s.kind[static_cast<std::size_t>(i)] % 10 != 1 || r == 0.0) {
        const double len = std::hypot(bx - ax, by - ay);
        const double f = len > 0.0 ? dist / len : 0.0;
        p.x = static_cast<float>(from_end ? bx + (ax - bx) * f : ax + (bx - ax) * f);
        p.y = static_cast<float>(from_end ? by + (ay - by) * f : ay + (by - ay) * f);
        return p;
    }
    const double cx = s.cx[static_cast<std::size_t>(i)], cy = s.cy[static_cast<std::size_t>(i)];
    const double ex = from_end ? bx : ax, ey = from_end ? by : ay;
    const double rad = std::hypot(ex - cx, ey - cy);
    // Counter-clockwise from the start of an arc of positive radius.
    const double turn = (r > 0.0) != from_end ? 1.0 : -1.0;
    const double a = std::atan2(ey - cy, ex - cx) + turn * dist / std::fabs(r);
    p.x = static_cast<float>(cx + rad * std::cos(a));
    p.y = static_cast<float>(cy + rad * std::sin(a));
    return p;
}

// A corner of an outline's contour to move (its point) and the grid point
// it goes to.
struct Move {
    int point;
    float x, y;
};

// A corner as the sides look it up: where it lies, its element and its
// place among its contour's corners.
struct Placed {
    double ty, tx;
    int i, j;
};

// Adds to hits, side by side in the order of the sides of the contour of the
// set's elements f..l (points sx, sy), each corner of placed (count of them,
// sorted by height) that lies within the side's box a unit out and is
// neither end of the side: its place among the corners and the side. (Kept
// out of line: inlined, its loops lose their registers to the caller's.)
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void sides_near_corners(const float *sx, const float *sy, int f, int l, const Placed *placed,
                        std::size_t count, std::vector<std::pair<int, int>> &hits) {
    const Placed *const placed_end = placed + count;
    // The first corner by height at or above the box, moved from side to
    // side (neighbouring sides lie at like heights).
    const Placed *lo = placed;
    // The side's end is the next side's start.
#if defined(__SSE2__)
    // Its y and x in the low and high double lanes: the box's ends are made
    // in both at once, as std::min and std::max make them.
    const __m128d unit = _mm_set1_pd(1.0);
    __m128d start = _mm_set_pd(sx[f], sy[f]);
#else
    double ux = sx[f], uy = sy[f];
#endif
    // The side from element u to element v (the next, or the contour's
    // first after its last).
    const auto side = [&](int u, int v) {
#if defined(__SSE2__)
        const __m128d end = _mm_set_pd(sx[v], sy[v]);
        const __m128d low = _mm_sub_pd(_mm_min_pd(end, start), unit);
        const __m128d high = _mm_add_pd(_mm_max_pd(end, start), unit);
        start = end;
        const double y0 = _mm_cvtsd_f64(low), y1 = _mm_cvtsd_f64(high);
        const double x0 = _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
        const double x1 = _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
#else
        const double vx = sx[v], vy = sy[v];
        const double x0 = std::min(ux, vx) - 1.0, x1 = std::max(ux, vx) + 1.0;
        const double y0 = std::min(uy, vy) - 1.0, y1 = std::max(uy, vy) + 1.0;
        ux = vx;
        uy = vy;
#endif
        while (lo > placed && lo[-1].ty >= y0) --lo;
        while (lo < placed_end && lo->ty < y0) ++lo;
        for (const Placed *cr = lo; cr < placed_end && cr->ty <= y1; ++cr) {
            if (u == cr->i || v == cr->i || cr->tx < x0 || cr->tx > x1) continue;
            hits.emplace_back(cr->j, u);
        }
    };
    for (int u = f; u < l; ++u) side(u, u + 1);
    side(l, f);
}

// How far apart (the sine of the angle) the arcs at a needle's tip may leave
// it for tip_arcs_cross to read their order there.
constexpr double kTipArcsApart = 0.01;

// The unit tangent of the segment of the set that starts at element i and
// ends at element j, leaving its end at element e (i or j) along it.
void tangent_leaving(const HlContourSet &s, int i, int j, int e, double &tx, double &ty) {
    const int o = e == i ? j : i;
    const double ex = s.x[static_cast<std::size_t>(e)], ey = s.y[static_cast<std::size_t>(e)];
    const double cx = s.x[static_cast<std::size_t>(o)] - ex;
    const double cy = s.y[static_cast<std::size_t>(o)] - ey;
    tx = cx;
    ty = cy;
    const double r = s.r[static_cast<std::size_t>(i)];
    if (s.kind[static_cast<std::size_t>(i)] % 10 == 1 && r != 0.0) {
        const double rx = ex - s.cx[static_cast<std::size_t>(i)];
        const double ry = ey - s.cy[static_cast<std::size_t>(i)];
        tx = -ry;
        ty = rx;
        if (tx * cx + ty * cy < 0.0) {
            tx = -tx;
            ty = -ty;
        }
    }
    const double len = std::hypot(tx, ty);
    if (len > 0.0) {
        tx /= len;
        ty /= len;
    }
}

// A needle's tip of the contour of the set's elements f..l (outline points
// pf..pe-1) whose two sides are arcs leaving it a few thousandths of a radian
// apart: the rounding of the curve points beside it turns the arcs' tangents
// there by as much, and may leave them the wrong way round, the side on one
// hand at the tip lying on the other hand further on: the arcs cross a few
// tens of units from the tip, in a lens a hundredth of a unit across, which
// the checks of a crossing read as the neighbouring pieces of a tip. The
// curve point nearer the tip on one of them (its step turns the arc most)
// goes to the grid point beside it that turns its arc back to its side, in
// moves. False where the outline no longer follows the set.
bool tip_arcs_cross(const HlContourSet &s, int f, int l, int pf, int pe, const float *x,
                    const float *y, std::vector<Move> &moves) {
    const int m = l - f + 1;
    const auto arc = [&](int e) {
        const auto u = static_cast<std::size_t>(e);
        return s.kind[u] % 10 == 1 && s.r[u] != 0.0;
    };
    const auto label = [&](int e) { return s.label[static_cast<std::size_t>(e)]; };
    for (int k = 0; k < m; ++k) {
        const int i = f + k;
        if (label(i) != 13 && label(i) != 12) continue;
        const int prev = f + (k + m - 1) % m, next = f + (k + 1) % m;
        if (!arc(prev) || !arc(i)) continue;
        const double kx = s.x[static_cast<std::size_t>(i)], ky = s.y[static_cast<std::size_t>(i)];
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
        tangent_leaving(s, prev, i, i, ax, ay);
        tangent_leaving(s, i, next, i, bx, by);
        // A tip: both sides leave it on one hand.
        if (ax * bx + ay * by <= 0.0) continue;
        const double apart = bx * ay - by * ax; // > 0: side a leaves on side b's left
        if (std::fabs(apart) >= kTipArcsApart || apart == 0.0) continue;
        // The far end of the shorter arc, read against the other.
        const double la = std::hypot(s.x[static_cast<std::size_t>(prev)] - kx,
                                     s.y[static_cast<std::size_t>(prev)] - ky);
        const double lb = std::hypot(s.x[static_cast<std::size_t>(next)] - kx,
                                     s.y[static_cast<std::size_t>(next)] - ky);
        double far = 0.0;
        if (la <= lb) {
            if (!side_of_segment(s, i, next, s.x[static_cast<std::size_t>(prev)],
                                 s.y[static_cast<std::size_t>(prev)], far))
                continue;
        } else {
            // Left of the side arriving at the tip is right of it leaving:
            // there side a lies on side b's left, as far > 0 reads it.
            if (!side_of_segment(s, prev, i, s.x[static_cast<std::size_t>(next)],
                                 s.y[static_cast<std::size_t>(next)], far))
                continue;
        }
        if (far == 0.0 || (far > 0.0) == (apart > 0.0)) continue;
        // The curve points beside the tip on either side (past biarc
        // joints), the nearer one moved.
        int ca = prev, cb = next;
        while (ca != i && label(ca) == 0) ca = ca == f ? l : ca - 1;
        while (cb != i && label(cb) == 0) cb = cb == l ? f : cb + 1;
        const bool use_a = label(ca) == 14 &&
                           (label(cb) != 14 ||
                            std::hypot(s.x[static_cast<std::size_t>(ca)] - kx,
                                       s.y[static_cast<std::size_t>(ca)] - ky) <=
                                std::hypot(s.x[static_cast<std::size_t>(cb)] - kx,
                                           s.y[static_cast<std::size_t>(cb)] - ky));
        if (!use_a && label(cb) != 14) continue;
        const int e = use_a ? ca : cb;
        int here = pf;
        for (int u = f; u < e; ++u)
            if (label(u) != 0) ++here;
        if (here >= pe - 1) return false;
        const double ex = s.x[static_cast<std::size_t>(e)], ey = s.y[static_cast<std::size_t>(e)];
        if (static_cast<double>(x[here]) != ex || static_cast<double>(y[here]) != ey) return false;
        // Side a goes to side b's far-end hand (left where far > 0), side b
        // the other way.
        const double nx = -by, ny = bx; // left of side b
        const double want = (far > 0.0) == use_a ? 1.0 : -1.0;
        double best = 0.0;
        float qx = 0.f, qy = 0.f;
        for (const auto &[dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1},
                                     std::pair{0, -1}}) {
            const double g = want * (nx * dx + ny * dy);
            if (g <= best) continue;
            best = g;
            qx = static_cast<float>(ex + dx);
            qy = static_cast<float>(ey + dy);
        }
        if (best > 0.0) moves.push_back(Move{here, qx, qy});
    }
    return true;
}

// Whether the needle's tip at element t of the contour of the set's elements
// f..l (its neighbours prev and next), lying across the side from element u
// to element v with both its sides, lies along a fold of that side: one of
// its sides comes from a point where the contour turns back, the side's
// curve run (through curve points and biarc joints alone) ending there, and
// the needle's side runs back beside it to the tip (a fold a fraction of a
// unit thin: the run's points from there to the side lie within kAcross of
// the needle side's chord). The rounding put the tip across the side, and
// the needle's side with it: the needle's side crosses the side it folds
// back from, and its other side crosses back on its way off the tip, its
// far end lying on the other hand of the side. far is that end's signed
// distance from the run (see side_of_segment).
bool needle_along_fold(const HlContourSet &s, int f, int l, int t, int prev, int next, int u,
                       int v, double across, double &far) {
    const auto label = [&](int e) { return s.label[static_cast<std::size_t>(e)]; };
    const auto ex = [&](int e) { return static_cast<double>(s.x[static_cast<std::size_t>(e)]); };
    const auto ey = [&](int e) { return static_cast<double>(s.y[static_cast<std::size_t>(e)]); };
    const auto back = [&](int e) { return e == f ? l : e - 1; };
    const auto fwd = [&](int e) { return e == l ? f : e + 1; };
    const auto turns_back = [&](int e) {
        const int a = back(e), b = fwd(e);
        return (ex(e) - ex(a)) * (ex(b) - ex(e)) + (ey(e) - ey(a)) * (ey(b) - ey(e)) < 0.0;
    };
    if (!turns_back(t)) return false;
    const int m = l - f + 1;
    // From the needle's side arriving at the tip (before) or leaving it.
    for (const bool before : {true, false}) {
        // The point the needle's side comes from, past biarc joints.
        int e = before ? prev : next;
        while (e != t && label(e) == 0) e = before ? back(e) : fwd(e);
        if (e == t || !turns_back(e)) continue;
        // The side's run into that point (or out of it), corners apart,
        // its points up to the side within kAcross of the needle's side
        // (its chord from that point to the tip).
        const double cx = ex(t) - ex(e), cy = ey(t) - ey(e), chord = std::hypot(cx, cy);
        if (chord == 0.0) continue;
        const auto beside = [&](int k) {
            return std::fabs(cx * (ey(k) - ey(e)) - cy * (ex(k) - ex(e))) <= kAcross * chord;
        };
        const int end = before ? v : u;
        int w = e, steps = 0;
        while (w != end && steps < m && (w == e || label(w) == 0 || label(w) == 14)) {
            w = before ? back(w) : fwd(w);
            ++steps;
            if (!beside(w)) break;
        }
        if (w != end || !beside(w)) continue;
        // The other side's far end, read against the piece of the run
        // beside it, from the side to the fold's point.
        const int other = before ? next : prev;
        const int from = before ? u : e, to = before ? e : v;
        for (int a = from; a != to; a = fwd(a)) {
            if (!side_of_segment(s, a, fwd(a), ex(other), ey(other), far)) continue;
            if (far * across < 0.0) return true;
            break;
        }
    }
    return false;
}

// The corners of the outline (n points) that lie across a side of their own
// contour, or, within the circle of an arc of it, on their sides' side of
// that arc by less than clear (units), each with the grid point it goes to
// (see keep_corners_off_own_sides), in moves; so too each curve point next
// to a needle's tip that lies so across a side at that tip, and, with clear,
// each other curve point (one beside a needle's tip too, on a side away from
// that tip) that lies on a side of its own contour as such a corner does,
// and each curve point beside a needle's tip whose arcs leave it the wrong
// way round (see tip_arcs_cross). With along_folds, so too each needle's tip
// that lies with both its sides across a side it folds back from (see
// needle_along_fold). False where the outline cannot be read so. With given,
// the outline as a check just loaded it (as hl_build_polygon loads it) is
// read from there.
bool corners_across(int n, const int16_t *labels, const float *x, const float *y,
                    std::vector<Move> &moves, double clear = 0.0,
                    const HlContourSet *given = nullptr, bool along_folds = false) {
    moves.clear();
    if (n < 4) return false;
    static thread_local std::vector<int> first;
    first.clear();
    for (int i = hl_next_contour_start(labels, 0, n); i < n;
         i = hl_next_contour_start(labels, i + 1, n))
        first.push_back(i);
    const int nc = static_cast<int>(first.size());
    if (nc < 1 || first[0] != 0) return false;
    // The outline as loaded for the checks of its crossings, which the merge
    // asks about it just before; else loaded here. (The load moves closing
    // points: it reads copies.)
    const HlContourSet *loaded = given ? given : outline_reading_set(n, labels, x, y);
    if (!loaded) {
        static thread_local std::unique_ptr<HlContourSet> set;
        if (!set) set = std::make_unique<HlContourSet>();
        set->reset();
        static thread_local std::vector<int16_t> cl;
        static thread_local std::vector<float> cx, cy;
        cl.assign(labels, labels + n);
        cx.assign(x, x + n);
        cy.assign(y, y + n);
        int st = 0;
        hl_build_polygon(*set, n, cl.data(), cx.data(), cy.data(), st);
        if (st != 0) return false;
        loaded = set.get();
    }
    const HlContourSet &s = *loaded;
    if (s.contour_count != nc) return false;
    // The set's points (it is not changed from here on).
    const float *const sx = s.x.data(), *const sy = s.y.data();
    const int *const slabel = s.label.data();
    const auto px = [sx](int e) { return static_cast<double>(sx[e]); };
    const auto py = [sy](int e) { return static_cast<double>(sy[e]); };
    // The corners of a contour (set element, outline point, its neighbours'
    // elements and where it lies), and those by height.
    struct Corner {
        int i, here, prev, next;
        double tx, ty;
        int tip; // for a curve point beside a needle's tip, the tip's element
        // a curve point elsewhere, which goes only where it lies on a side
        bool on_side;
    };
    static thread_local std::vector<Corner> corners;
    static thread_local std::vector<Placed> by_height;
    static thread_local std::vector<int> near_start, near_sides, fill;
    static thread_local std::vector<std::pair<int, int>> hits;
    for (int c = 1; c <= nc; ++c) {
        const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
        const int m = l - f + 1;
        if (m < 4) continue;
        const int pf = first[static_cast<std::size_t>(c - 1)];
        const int pe = c < nc ? first[static_cast<std::size_t>(c)] : n;
        if (clear > 0.0 && !tip_arcs_cross(s, f, l, pf, pe, x, y, moves)) return false;
        corners.clear();
        int point = pf;
        for (int k = 0; k < m; ++k) {
            const int i = f + k;
            if (slabel[i] == 0) continue; // a biarc joint
            const int here = point++;
            if (here >= pe - 1) return false;
            const auto hp = static_cast<std::size_t>(here);
            if (px(i) != static_cast<double>(x[hp]) || py(i) != static_cast<double>(y[hp]))
                return false; // the set no longer follows the outline
            const int prev = f + (k + m - 1) % m, next = f + (k + 1) % m;
            int tip = -1;
            // A tangent point (a corner the corner passes made smooth) sits
            // between its sides as a corner does, and is judged as one: the
            // start of a counter a hair wide, made smooth, that the rounding
            // put within a hundredth of a unit of the arc leaving the
            // needle's tip beside it, is passed by that arc read through
            // chords.
            if (slabel[i] != 13 && slabel[i] != 12 && slabel[i] != 15) {
                if (slabel[i] != 14) continue;
                // A curve point next to a corner where the contour turns back
                // (a needle's tip): the rounding may put it across the side
                // that leaves the tip on its other hand, a few degrees from
                // its own, and the contour then crosses itself by its arcs.
                for (const int t : {prev, next}) {
                    if (slabel[t] != 13 && slabel[t] != 12) continue;
                    const int tk = t - f;
                    const int before = f + (tk + m - 1) % m, after = f + (tk + 1) % m;
                    const double ux = px(t) - px(before), uy = py(t) - py(before);
                    const double vx = px(after) - px(t), vy = py(after) - py(t);
                    if (ux * vx + uy * vy < 0.0) tip = t;
                }
                // Elsewhere a curve point the rounding put on a side of its
                // own contour, both its arcs leaving it on one side, touches
                // the contour there as a corner would (see on_line below).
                if (tip < 0 && clear <= 0.0) continue;
            }
            corners.push_back(Corner{i, here, prev, next, px(i), py(i), tip,
                                     tip < 0 && slabel[i] == 14});
        }
        const int nk = static_cast<int>(corners.size());
        if (nk == 0) continue;
        // Every side's box a unit out meets the corners within it (looked up
        // by height), listed for each corner in the order of the sides.
        by_height.resize(static_cast<std::size_t>(nk));
        for (int j = 0; j < nk; ++j) {
            const Corner &cr = corners[static_cast<std::size_t>(j)];
            by_height[static_cast<std::size_t>(j)] = Placed{cr.ty, cr.tx, cr.i, j};
        }
        std::sort(by_height.begin(), by_height.end(),
                  [](const Placed &a, const Placed &b) { return a.ty < b.ty; });
        hits.clear();
        sides_near_corners(sx, sy, f, l, by_height.data(), by_height.size(), hits);
        // No side near any corner (most contours): none of them moves.
        if (hits.empty()) continue;
        near_start.assign(static_cast<std::size_t>(nk + 1), 0);
        for (const auto &h : hits) ++near_start[static_cast<std::size_t>(h.first + 1)];
        for (int j = 0; j < nk; ++j)
            near_start[static_cast<std::size_t>(j + 1)] += near_start[static_cast<std::size_t>(j)];
        near_sides.resize(hits.size());
        fill.assign(near_start.begin(), near_start.end() - 1);
        for (const auto &h : hits)
            near_sides[static_cast<std::size_t>(fill[static_cast<std::size_t>(h.first)]++)] =
                h.second;
        for (int j = 0; j < nk; ++j) {
            const Corner &cr = corners[static_cast<std::size_t>(j)];
            const int i = cr.i, here = cr.here, prev = cr.prev, next = cr.next;
            const double tx = cr.tx, ty = cr.ty;
            // Half a unit along the sides on either hand of the corner, taken
            // once a side lies near enough to need them.
            HlPoint a{}, b{};
            bool along = false;
            for (int w = near_start[static_cast<std::size_t>(j)],
                     we = near_start[static_cast<std::size_t>(j + 1)];
                 w < we; ++w) {
                const int u = near_sides[static_cast<std::size_t>(w)];
                const int v = u < l ? u + 1 : f;
                // A curve point beside a needle's tip is held off the sides
                // at its tip; on any other side (with clear) it goes only
                // where it lies on that side, as a curve point elsewhere
                // does: the rounding may put the end of a curve running down
                // to a thin notch's tip onto the notch's far side, which the
                // contour then touches there.
                const bool at_tip = cr.tip >= 0 && (u == cr.tip || v == cr.tip);
                if (cr.tip >= 0 && !at_tip && clear <= 0.0) continue;
                const bool on_side = cr.on_side || (cr.tip >= 0 && !at_tip);
                double st_side = 0.0, sa = 0.0, sb = 0.0;
                if (!own_side::side_of_segment(s, u, v, tx, ty, st_side) ||
                    std::fabs(st_side) > own_side::kAcross ||
                    (on_side && std::fabs(st_side) >= 1e-9))
                    continue;
                // A curve point within kTouch of the side runs along it (the
                // two sides of a thin lens meeting at its tip) and stays where
                // it is, unless the contour leaves it steeply back across the
                // side (see below).
                const bool touching = at_tip && std::fabs(st_side) <= kTouch;
                if (!along) {
                    a = own_side::along_segment(s, prev, i, true, 0.5);
                    b = own_side::along_segment(s, i, next, false, 0.5);
                    along = true;
                }
                if (!own_side::side_of_segment(s, u, v, a.x, a.y, sa) ||
                    !own_side::side_of_segment(s, u, v, b.x, b.y, sb))
                    continue;
                // A side that leaves the corner a few thousandths of a unit
                // off the side it lies on (a sliver's other side, run up to
                // a corner rounded onto this one) may put its point half a
                // unit along, as it is held, on the side itself: its far end
                // tells which side it leaves on.
                if (sa == 0.0) own_side::side_of_segment(s, u, v, px(prev), py(prev), sa);
                if (sb == 0.0) own_side::side_of_segment(s, u, v, px(next), py(next), sb);
                double want = sa > 0.0 ? 1.0 : -1.0;
                // A corner on their side goes only where it touches an arc,
                // or where it lies on the side itself, off its ends, with
                // both its neighbours on one side of it (two passes of one
                // place that the rounding put a unit apart, the second on
                // the first's side): the contour touches itself there.
                const bool on_line =
                    clear > 0.0 && std::fabs(st_side) < 1e-9 && sa * sb > 0.0 &&
                    !(tx == px(u) && ty == py(u)) && !(tx == px(v) && ty == py(v));
                if (on_side && !on_line) continue;
                double off = clear > 0.0 && st_side * want >= 0.0 &&
                                     (on_line || within_arc(s, u, tx, ty))
                                 ? clear
                                 : 0.0;
                if (touching && !(sa * sb <= 0.0 || st_side * want >= off)) continue;
                if (sa * sb <= 0.0 || st_side * want >= off) {
                    // A corner beside the tip of a crack (its side on one
                    // hand comes from an end of that side, where the contour
                    // turns back along it) has on that hand a side that
                    // starts on the side itself and lies across it as the
                    // corner does: it tells nothing. Where the side on its
                    // other hand ends on the other side, the contour passes
                    // across there (the crack's two sides cross), and the
                    // corner goes to that side.
                    // So too a corner at the mouth of a crack narrower than
                    // the rounding, whose side into the crack runs within a
                    // few degrees of the crack's far side: half a unit along,
                    // that side still lies across the far side with the
                    // corner, as if the contour passed across it there, yet
                    // both its neighbours lie on the other side (the crack's
                    // two sides cross a unit or two in). The corner goes to
                    // their side.
                    // A neighbour that lies beyond the ends of the side (a
                    // needle's tip a unit beside the side's end, the side on
                    // the other hand running on below that end) tells
                    // nothing of its side of the side: the point half a unit
                    // towards it does.
                    double sf = 0.0;
                    // A needle's tip lying along a fold of the side, both
                    // its sides across with it (see needle_along_fold), goes
                    // to the hand its other side's far end lies on: the
                    // needle goes back beside the side it folds from.
                    if (along_folds && prev != v && next != u && sa * sb > 0.0 && !touching &&
                        cr.tip < 0 && (slabel[i] == 13 || slabel[i] == 12) &&
                        needle_along_fold(s, f, l, i, prev, next, u, v, st_side, sf)) {
                        // (sf holds the side of that far end.)
                    } else if (prev != v && next != u) {
                        double sp = 0.0;
                        if (touching || sa * sb > 0.0) continue;
                        if (!own_side::side_of_segment(s, u, v, px(prev), py(prev), sp)) sp = sa;
                        if (!own_side::side_of_segment(s, u, v, px(next), py(next), sf)) sf = sb;
                        // A corner that the rounding put on the side
                        // itself, off its ends, its neighbours on either
                        // side of it, takes the contour across the side
                        // there: the mouth of a crack narrower than the
                        // rounding, put onto the crack's far side, the
                        // crack's near side running in across it to the
                        // tip, a fraction of a unit beyond the side's end
                        // (the checks of a crossing read a point on a side
                        // as a touch). The corner goes to the side of the
                        // neighbour further from the side, the one the
                        // contour comes from: the crack opens again.
                        const bool through = std::fabs(st_side) < 1e-9 && sp * sf < 0.0 &&
                                             !cr.on_side && cr.tip < 0 &&
                                             !(tx == px(u) && ty == py(u)) &&
                                             !(tx == px(v) && ty == py(v));
                        if (through) {
                            if (std::fabs(sp) > std::fabs(sf)) sf = sp;
                        } else if (sp * st_side >= 0.0 || sf * st_side >= 0.0) {
                            continue;
                        }
                    } else {
                        // Where the far end lies beyond the ends of the side
                        // (a needle's tip beside the crack, its other side
                        // coming up from below the crack's foot), the point
                        // half a unit along the side on the other hand tells:
                        // on the other side of the side, the contour passes
                        // across it between there and the corner.
                        const int far = prev == v ? next : prev;
                        double reach = 0.5;
                        if (own_side::side_of_segment(s, u, v, px(far), py(far), sf))
                            reach = std::hypot(px(far) - tx, py(far) - ty);
                        else
                            sf = prev == v ? sb : sa;
                        if (sf * st_side >= 0.0) continue;
                        // A curve point a touch across the side is moved only
                        // where the contour leaves it steeply back across (a
                        // curve point a unit from the tip, its arc turning
                        // away through the side at once): the two then cross
                        // as the arcs are read through chords too.
                        if (touching && !(std::fabs(sf - st_side) > kLeavesAcross * reach))
                            continue;
                    }
                    want = sf > 0.0 ? 1.0 : -1.0;
                    off = 0.0;
                }
                // The nearest grid point on their side (clear of the side);
                // the corner's other sides of its contour keep it where it
                // lay.
                float bx = 0.f, by = 0.f;
                int best = 3;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const int dd = dx * dx + dy * dy;
                        if (dd == 0 || dd >= best) continue;
                        const double qx = tx + dx, qy = ty + dy;
                        double sq = 0.0;
                        if (!own_side::side_of_segment(s, u, v, qx, qy, sq) ||
                            sq * want <= off)
                            continue;
                        if ((px(prev) == qx && py(prev) == qy) ||
                            (px(next) == qx && py(next) == qy))
                            continue;
                        // Nor where its contour would turn straight back
                        // there, the chord out of it running back along the
                        // chord into it (between its neighbours on the
                        // outline; a side to a curve point may hold a biarc
                        // joint): a needle's tip put on the line through its
                        // neighbours leaves a needle of no width, one side
                        // passing through the other's end, and the contour
                        // runs along itself there.
                        const auto hb = static_cast<std::size_t>(here == pf ? pe - 2 : here - 1);
                        const auto ha = static_cast<std::size_t>(here + 1);
                        const double ux = qx - x[hb], uy = qy - y[hb];
                        const double vx = x[ha] - qx, vy = y[ha] - qy;
                        if (ux * vy - uy * vx == 0.0 && ux * vx + uy * vy < 0.0) continue;
                        best = dd;
                        bx = static_cast<float>(qx);
                        by = static_cast<float>(qy);
                    }
                if (best == 3) continue;
                moves.push_back(Move{here, bx, by});
                break;
            }
        }
    }
    return true;
}

// Puts each corner of moves at its new place in the outline x, y of n
// points; the start of a contour moves its closing point with it.
void apply(const std::vector<Move> &moves, int n, const int16_t *labels, float *x, float *y) {
    for (const Move &mv : moves) {
        const auto p = static_cast<std::size_t>(mv.point);
        x[p] = mv.x;
        y[p] = mv.y;
        if (labels[p] == 12) {
            std::size_t e = p + 1;
            while (e < static_cast<std::size_t>(n) && labels[e] != 12) ++e;
            x[e - 1] = mv.x;
            y[e - 1] = mv.y;
        }
    }
}

} // namespace own_side

bool corners_kept_off_own_sides(int n, const int16_t *l, float *x, float *y) {
    static thread_local std::vector<own_side::Move> moves, again;
    // An outline the reading cannot place its corners in is left as it is.
    if (!own_side::corners_across(n, l, x, y, moves, own_side::kTouch) || moves.empty())
        return true;
    own_side::apply(moves, n, l, x, y);
    return own_side::corners_across(n, l, x, y, again, own_side::kTouch) && again.empty() &&
           !outline_reading_crosses(n, l, x, y);
}

// A corner of a result contour that the rounding to whole units put a
// fraction of a unit across a side of its own contour (a tip where the
// contour comes back to touch itself, a fraction of a unit beside that side
// before the rounding, lands on the grid point just beyond it): read by its
// arcs, the contour pokes across itself there by less than the reading of a
// crossing allows, yet it is no simple contour. The sides on either hand of
// such a corner leave it on one side of that side, the corner lies on the
// other. So too a corner that the rounding left within kTouch of an arc of
// its own contour, on their side of it: the arc read through chords passes
// it or comes closer, and the contour touches or crosses itself there. So
// too a corner or curve point on a side of its own contour, off that side's
// ends, its sides on either hand leaving it on one side (the two passes of a
// place where two needles meet at their tips, a fifth of a unit apart before
// the rounding put them a unit apart, the second on the first's side; a
// curve point of a counter's side beside a needle's straight side, rounded
// onto it; the end of a curve beside a needle's tip, rounded onto the far
// side of the thin notch the needle stands in). So too a curve point next to
// a corner where the contour turns back (a needle's tip), put across the
// side that leaves the tip on its other hand: that side and the curve
// point's own leave the tip a few degrees apart, and the arc
// through the curve point crosses the side units before the tip. Each such
// corner (or curve point) goes to the nearest grid point a unit around it on
// their side
// (clear of an arc or side it touched; none of its neighbours, nor one on the
// line through them where the contour would turn straight back). Kept where the
// outline that gives has no such corner, reads simple and passes the checks
// of a result (true): with check, the try's checks against the input; in a
// try that is not held to the input's region, where its contours overlap
// nowhere (each corner moved a grid step keeps the region the try came out
// with). A corner that goes onto a point of its own contour (the two passes
// of a place where the contour crosses itself, rounded a unit apart) leaves
// the contour passing that place twice, which the checks read as a touch:
// the contour is split into its lobes there, as the merge's result is. The
// tries call this on a union that the closing combination has written, so
// the outline goes out: a lobe that is a hole pinched against its holder
// (its corner stepped onto the holder's side where it touches it) is a
// contour of its own too, as the closing combination writes it.
// Else the working set stays as it was.
bool keep_corners_off_own_sides(HlDriverState &d, int in_n, const int16_t *in_labels,
                                const float *in_x, const float *in_y, bool check) {
    int n = d.n;
    static thread_local std::vector<own_side::Move> moves;
    if (!own_side::corners_across(n, d.labels.data(), d.x.data(), d.y.data(), moves,
                                  own_side::kTouch))
        return false;
    if (moves.empty()) return false;
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    std::copy(d.labels.begin(), d.labels.begin() + n, l.begin());
    std::copy(d.x.begin(), d.x.begin() + n, x.begin());
    std::copy(d.y.begin(), d.y.begin() + n, y.begin());
    own_side::apply(moves, n, l.data(), x.data(), y.data());
    // A corner moved a grid step keeps the region the try came out with but
    // for the curve run it ends: the run's reading takes its end tangent from
    // the chord between the corner and the curve point after it, and where
    // that point lies near (50 units on, placed from a crossing) and the arc
    // beyond it is long, the step turns that chord by a degree and the arc
    // swings units off (a thousand units long, five units out). A try that
    // is not held to the input's region is held to its own: where the moved
    // outline's reading strays further than kRoundedRefineTolerance from the
    // outline as it stood, it gets curve points of that outline there (see
    // refine_against_outline), and the corners stay where they were unless
    // that brings it within the tolerance. Both are read by their own
    // contours, no counter of the try read as taken out.
    const auto kept_reading = [&]() {
        const HlCheckTakenOut plain(nullptr);
        const HlCheckStrokePieces plain_pieces(nullptr);
        return union_covers_input(d.n, d.labels.data(), d.x.data(), d.y.data(), n, l.data(),
                                  x.data(), y.data(), kRoundedRefineTolerance);
    };
    if (!check && !kept_reading()) {
        refine_against_outline(d, d.n, d.labels.data(), d.x.data(), d.y.data(), n, l, x, y,
                               false);
        if (!kept_reading()) return false;
    }
    static thread_local std::vector<own_side::Move> again;
    if (!own_side::corners_across(n, l.data(), x.data(), y.data(), again, own_side::kTouch) ||
        !again.empty() ||
        outline_reading_crosses(n, l.data(), x.data(), y.data()))
        return false;
    if (split_pinched_contours(HlDriverState::kMaxPoints, n, l.data(), x.data(), y.data(), true,
                               &d.check) != 0)
        return false;
    // The split must read simple too: a corner it puts into a side of its
    // own contour that passes a fraction of a unit off it turns that side,
    // which may take it across an arc of the same contour running beside it
    // (a stroke's end twisted beside a bowl's side, one leg of the twist
    // within a tenth of a unit of that side: the side from the corner down
    // the leg, turned 0.15 units at the corner, crossed the bowl's arc by
    // 0.08 over 70 units). Else the working set stays as it was. (An outline
    // the split left as it was was read just above.)
    bool split_crosses = false;
    if (!outline_reading_known(n, l.data(), x.data(), y.data(), split_crosses))
        split_crosses = outline_reading_crosses(n, l.data(), x.data(), y.data());
    if (split_crosses) return false;
    if (check) return take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y,
                                          kCrossedTolerance);
    if (result_contours_overlap(d.check, n, l.data(), x.data(), y.data())) return false;
    take_result(d, n, l, x, y);
    return true;
}

// How near (units) a point of a result contour comes to a side of its own
// contour that does not end at it for step_off_own_sides to try it.
constexpr double kNearOwnSide = 1.0;

// Whether point i of the outline of n points lies on a place that its own
// contour passes at another of its points (the closing repeat of the start
// aside).
bool passes_its_place_again(int n, const int16_t *labels, const float *x, const float *y,
                            int i) {
    int f = 0, e = hl_next_contour_start(labels, 1, n);
    while (e <= i && e < n) {
        f = e;
        e = hl_next_contour_start(labels, f + 1, n);
    }
    for (int k = f; k < e - 1; ++k)
        if (k != i && x[k] == x[i] && y[k] == y[i]) return true;
    return false;
}

// A point of a result contour that the rounding to whole units put across a
// side of its own contour that it lay a fraction of a unit beside (a cusp's
// tip 0.3 units from the side the contour comes back along, a curve point of
// a counter's needle 0.8 units wide), the sides on either hand of it across
// that side too or the point no corner, so that keep_corners_off_own_sides
// finds no side to keep it on. Each point within kNearOwnSide of such a side
// (by the chords) is tried on the grid points around it, the nearest first;
// the first outline that no longer crosses itself and reads simple is kept
// (true) where it passes the checks of a result (with check, the try's
// checks against the input, its counters taken out read so) or, elsewhere,
// where its contours overlap nowhere (one point moved a grid step); else the
// working set stays as it was. Only in a try that took counters out, whose
// refusal leaves them filled: elsewhere merges refused before came out so
// with contours that cross themselves once their arcs are flattened.
bool step_off_own_sides(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                        const float *in_y, double tolerance, bool check) {
    const int n = d.n;
    if (n < 4 || d.taken_out.ends.empty()) return false;
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    // The points near a side of their own contour.
    std::vector<int> near;
    for (int f = 0; f < n;) {
        int e = f + 1;
        while (e < n && d.labels[static_cast<std::size_t>(e)] != 12) ++e;
        // The closing point repeats the start.
        const int m = e - f - 1;
        for (int i = 0; m >= 4 && i < m && near.size() < 16; ++i) {
            const double px = d.x[static_cast<std::size_t>(f + i)];
            const double py = d.y[static_cast<std::size_t>(f + i)];
            for (int k = 0; k < m; ++k) {
                const int k1 = (k + 1) % m;
                if (k == i || k1 == i) continue;
                const double ax = d.x[static_cast<std::size_t>(f + k)];
                const double ay = d.y[static_cast<std::size_t>(f + k)];
                const double ux = d.x[static_cast<std::size_t>(f + k1)] - ax;
                const double uy = d.y[static_cast<std::size_t>(f + k1)] - ay;
                const double len2 = ux * ux + uy * uy;
                if (len2 == 0.0) continue;
                const double t = std::clamp(((px - ax) * ux + (py - ay) * uy) / len2, 0.0, 1.0);
                if (std::hypot(ax + t * ux - px, ay + t * uy - py) < kNearOwnSide) {
                    near.push_back(f + i);
                    break;
                }
            }
        }
        f = e;
    }
    // The counters of the try taken out are read so by the checks.
    const HlCheckTakenOut read_taken_out(&d.taken_out);
    static const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                    {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const int i : near) {
        for (const auto &st : steps) {
            std::copy(d.labels.begin(), d.labels.begin() + n, l.begin());
            std::copy(d.x.begin(), d.x.begin() + n, x.begin());
            std::copy(d.y.begin(), d.y.begin() + n, y.begin());
            const std::vector<own_side::Move> move{
                own_side::Move{i, d.x[static_cast<std::size_t>(i)] + static_cast<float>(st[0]),
                               d.y[static_cast<std::size_t>(i)] + static_cast<float>(st[1])}};
            own_side::apply(move, n, l.data(), x.data(), y.data());
            // A point stepped onto a place its contour passes already (a
            // counter's corner a unit off its holder's side, where the
            // counter touches it) pinches the contour there. The merge's
            // closing step writes a counter pinched against its holder as a
            // contour of its own, and so does this step: joined, the
            // contour is no simple loop.
            int m = n;
            if (passes_its_place_again(n, l.data(), x.data(), y.data(), i) &&
                split_pinched_contours(HlDriverState::kMaxPoints, m, l.data(), x.data(),
                                       y.data(), true, &d.check) != 0)
                continue;
            if (outline_contours_cross(m, l.data(), x.data(), y.data()) ||
                outline_reading_crosses(m, l.data(), x.data(), y.data()))
                continue;
            if (check ? take_checked_result(d, m, l, x, y, in_n, in_labels, in_x, in_y, tolerance)
                      : !result_contours_overlap(d.check, m, l.data(), x.data(), y.data())) {
                if (!check) {
                    d.labels.swap(l);
                    d.x.swap(x);
                    d.y.swap(y);
                    d.n = m;
                }
                return true;
            }
        }
    }
    return false;
}

// Whether every point of the reading of set a (its arcs followed to within
// 0.05 units) lies within reach of a side of set b.
bool reading_within(const HlContourSet &a, const HlContourSet &b, double reach) {
    static thread_local std::vector<double> fx, fy;
    static thread_local std::vector<SideBox> boxes;
    side_boxes(b, boxes);
    for (int c = 1; c <= a.contour_count; ++c) {
        const int f = a.contour_first(c) - 1, e = a.contour_last(c) - 1;
        for (int i = f; i <= e; ++i) {
            fx.assign(1, a.x[i]);
            fy.assign(1, a.y[i]);
            hl_arc_inner_points(a, i, i < e ? i + 1 : f, 0.05, fx, fy);
            for (std::size_t k = 0; k < fx.size(); ++k) {
                double bx = 0.0, by = 0.0;
                if (!(nearest_side_distance(b, boxes, fx[k], fy[k], reach, bx, by) <= reach))
                    return false;
            }
        }
    }
    return true;
}

// Whether the reading of the outline of n points lies within reach of the
// reading of the set, and that within reach of it.
bool readings_within_each_other(const HlContourSet &set, int n, const int16_t *labels,
                                const float *x, const float *y, double reach) {
    static thread_local std::unique_ptr<HlContourSet> other;
    static thread_local std::vector<float> ox, oy;
    if (!other) other = std::make_unique<HlContourSet>();
    other->reset();
    ox.assign(x, x + n);
    oy.assign(y, y + n);
    int st = 0;
    hl_build_polygon(*other, n, labels, ox.data(), oy.data(), st);
    return st == 0 && other->contour_count == set.contour_count &&
           reading_within(*other, set, reach) && reading_within(set, *other, reach);
}

// How far (units) an outline stepped off a graze may lie from the outline
// as it came: the reading of the point moved a unit and its sides.
constexpr double kGrazeTolerance = 1.0;

// How many times step_off_grazes gave a result on this thread.
int &graze_steps() {
    static thread_local int steps = 0;
    return steps;
}

// An outline that would come back as it came, though the reading of one of
// its contours grazes itself (see outline_reading_grazes: a straight side
// leaving a stroke's tip back along the arc that came to it, the arc sagging
// a few hundredths across the side over a stretch, which the checks read as
// a touch): that contour is no simple contour. Each end of the grazing
// segments is tried on the grid points around it, the nearest first (but
// for a point of its own contour's: see lands_on_own_point below), and
// where none helps, the point beyond an end that is a biarc's joint (the
// far end of that curve side); the first outline whose reading neither
// crosses nor grazes itself and that covers the region of the input (in_n
// points in in_labels, in_x, in_y) within kGrazeTolerance is the result in
// the working set (true). (The
// outline as it came passes no other check either: its contours are not
// judged against each other, as a contour's sliver turning against it
// beside it would be.) Else the working set stays as it was.
// Where the outline grazes itself at several places (a needle's tip twisted
// by a hair and, far from it, a side passing a corner of its own contour a
// few hundredths across both its sides), no one step leaves it simple: then
// the first step that leaves it with fewer grazes, neither crossing itself
// nor off the region, is taken, and the grazes left are stepped off from
// there, one place at a time.
// With near (the outline of n points loaded), the outline stepped off is
// judged against the outline as it came instead: its reading lies within
// kGrazeTolerance of that reading, and that reading within kGrazeTolerance of
// its own (an outline whose reading grazes itself bounds no region to judge
// it by).
bool step_off_grazes(HlDriverState &d, int n, const int16_t *labels, const float *px,
                     const float *py, int in_n, const int16_t *in_labels, const float *in_x,
                     const float *in_y, const HlContourSet *near = nullptr) {
    // The grazes are stepped off wherever the points lie, whole units or
    // not: an outline that would come back as it came is the result as it
    // stands (a stroke contoured off the grid), and so is a union whose
    // points are the loops of a contour cut at its crossings, as they came
    // or nudged by hundredths (a stroke's side coming back along a bowl's
    // side within a few hundredths of it, nudged a hair across it). A
    // rounding that follows (a letter's finish) judges what it gives.
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    // A graze that closes a gap between two sides of a contour (the ink
    // beyond each, the sliver they overlap in read as ink by the nonzero
    // winding) leaves no step that passes the check of the region: stepped
    // off, the gap opens along the graze, tens of units from any boundary of
    // the input's region there. So a step that fails that check is judged
    // by the readings instead, each within kGrazeTolerance of the other (the
    // input read on the first such step). So too for an input of several
    // contours: a needle's side grazing the arc back beside it over tens of
    // units (a body with counters, its sides crossing by a few thousandths
    // at a hair's angle) left no step on the region, not even an eighth of
    // a unit's: there the outline as it came fails that check itself.
    static thread_local std::unique_ptr<HlContourSet> in_read;
    static thread_local std::vector<float> in_rx, in_ry;
    int in_loaded = -1;
    const bool by_readings = !near && in_n >= 4;
    const auto readings_near_input = [&](const std::vector<int16_t> &ml,
                                         const std::vector<float> &mx,
                                         const std::vector<float> &my) {
        if (!by_readings) return false;
        if (in_loaded < 0) {
            if (!in_read) in_read = std::make_unique<HlContourSet>();
            in_read->reset();
            in_rx.assign(in_x, in_x + in_n);
            in_ry.assign(in_y, in_y + in_n);
            int st = 0;
            hl_build_polygon(*in_read, in_n, in_labels, in_rx.data(), in_ry.data(), st);
            in_loaded = st == 0 ? 1 : 0;
        }
        return in_loaded == 1 && readings_within_each_other(*in_read, n, ml.data(), mx.data(),
                                                            my.data(), kGrazeTolerance);
    };
    // Whether the outline in l, x, y lies on the region it is judged by.
    const auto on_region = [&]() {
        return near ? readings_within_each_other(*near, n, l.data(), x.data(), y.data(),
                                                 kGrazeTolerance)
                    : union_covers_input(in_n, in_labels, in_x, in_y, n, l.data(), x.data(),
                                         y.data(), kGrazeTolerance) ||
                          readings_near_input(l, x, y);
    };
    static const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                    {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    // The outline stepped from (its points in cl, cx, cy; as it came at
    // first), the grazes its reading holds, and the points at the grazing
    // segments' ends (a contour's closing point moves with its start).
    static thread_local std::vector<int16_t> cl;
    static thread_local std::vector<float> cx, cy, bx, by;
    cl.assign(labels, labels + n);
    cx.assign(px, px + n);
    cy.assign(py, py + n);
    std::vector<HlReadingGraze> grazes = outline_reading_grazes();
    // A step may put a point of the reading exactly on another side of its
    // contour, the reading passing across that side there by a hair (a side
    // stepped a unit along so that it runs through a curve point that lay a
    // tenth across it): that passes as a touch, no graze, yet the contour
    // still crosses itself. A step leaves no more such places than the
    // outline it steps from has.
    std::size_t passes = outline_reading_passes().size();
    std::vector<int> ends;
    // Whether point i stepped to (sx, sy) lands on another point of its own
    // contour (in cl, cx, cy; its closing point goes with its start): the
    // contour would pass that place twice, a pinch the checks of a crossing
    // read as a touch, and no simple contour either.
    const auto lands_on_own_point = [&](int i, float sx, float sy) {
        int f = i;
        while (f > 0 && cl[static_cast<std::size_t>(f)] != 12) --f;
        const int e = hl_next_contour_start(cl.data(), f + 1, n);
        for (int k = f; k < e - 1; ++k)
            if (k != i && cx[static_cast<std::size_t>(k)] == sx &&
                cy[static_cast<std::size_t>(k)] == sy)
                return true;
        return false;
    };
    // The points of cl, cx, cy at (gx, gy), closing points aside.
    const auto points_at = [&](float gx, float gy, std::vector<int> &at) {
        at.clear();
        for (int i = 0; i < n; ++i) {
            const bool closing = i + 1 == n || cl[i + 1] == 12;
            if (!closing && cx[i] == gx && cy[i] == gy) at.push_back(i);
        }
    };
    std::vector<int> at;
    // Tries the steps of the points pts in turn: true where one gave the
    // result; better where one left fewer grazes (its outline in bx, by).
    const auto step_points = [&](const std::vector<int> &pts, bool &better) {
        for (const int i : pts) {
            for (const auto &st : steps) {
                if (lands_on_own_point(i, cx[i] + static_cast<float>(st[0]),
                                       cy[i] + static_cast<float>(st[1])))
                    continue;
                std::copy(cl.begin(), cl.end(), l.begin());
                std::copy(cx.begin(), cx.end(), x.begin());
                std::copy(cy.begin(), cy.end(), y.begin());
                const std::vector<own_side::Move> move{own_side::Move{
                    i, cx[i] + static_cast<float>(st[0]), cy[i] + static_cast<float>(st[1])}};
                own_side::apply(move, n, l.data(), x.data(), y.data());
                if (outline_contours_cross(n, l.data(), x.data(), y.data()) ||
                    outline_reading_crosses(n, l.data(), x.data(), y.data()))
                    continue;
                const std::size_t left = outline_reading_grazes().size();
                if (left > 0 && (better || left >= grazes.size())) continue;
                if (outline_reading_passes().size() > passes) continue;
                if (!on_region()) continue;
                if (left > 0) {
                    bx.assign(x.begin(), x.begin() + n);
                    by.assign(y.begin(), y.begin() + n);
                    better = true;
                    continue;
                }
                take_result(d, n, l, x, y);
                ++graze_steps();
                return true;
            }
        }
        return false;
    };
    std::vector<int> spans, from, to;
    // (Each round steps off one place or gives up: a step taken leaves
    // fewer grazes, so the rounds end.)
    while (!grazes.empty()) {
        ends.clear();
        for (const HlReadingGraze &g : grazes)
            for (int e = 0; e < 4; ++e) {
                points_at(g.x[e], g.y[e], at);
                for (const int i : at)
                    if (std::find(ends.begin(), ends.end(), i) == ends.end()) ends.push_back(i);
            }
        // The first step that leaves fewer grazes (on the region and
        // crossing nothing) goes to bx, by, where better tells it was found.
        bool better = false;
        if (step_points(ends, better)) return true;
        // A grazing segment from a point to a biarc's joint (no point of the
        // outline) is a piece of the curve side on to the next point (or
        // from the point before), and that point shapes it as much: at a
        // tip between two curve sides that meet at a hair's angle (a thin
        // hole's end on whole units, its two arcs crossing a hundredth apart
        // just short of the tip), no step of the tip leaves the arcs apart,
        // while a step of the curve point beyond a joint bends its side off
        // the other. Those points are tried where no end's step helped.
        if (!better) {
            spans.clear();
            for (const HlReadingGraze &g : grazes)
                for (int e = 0; e < 4; e += 2) {
                    points_at(g.x[e], g.y[e], from);
                    points_at(g.x[e + 1], g.y[e + 1], to);
                    if (from.empty() == to.empty()) continue;
                    for (const int i : from.empty() ? to : from) {
                        int f = i;
                        while (f > 0 && cl[static_cast<std::size_t>(f)] != 12) --f;
                        const int last = hl_next_contour_start(cl.data(), f + 1, n) - 2;
                        const int k = from.empty() ? (i > f ? i - 1 : last)
                                                   : (i < last ? i + 1 : f);
                        if (std::find(ends.begin(), ends.end(), k) == ends.end() &&
                            std::find(spans.begin(), spans.end(), k) == spans.end())
                            spans.push_back(k);
                    }
                }
            if (step_points(spans, better)) return true;
        }
        if (!better) return false;
        cx.swap(bx);
        cy.swap(by);
        outline_reading_crosses(n, cl.data(), cx.data(), cy.data());
        grazes = outline_reading_grazes();
        passes = outline_reading_passes().size();
    }
    return false;
}

// A union in the working set, taken as the result, whose reading grazes
// itself: the rounding of its curve points to whole units bowed the reading
// of a curve run a few hundredths across another side of its own contour
// over a stretch (the two sides of a slit or a tip thinner than a unit), or
// the nudge of a try moved a side lying within hundredths of another across
// it, which the checks read as a touch, though the contour crosses itself.
// A point at the graze steps off it where that gives an outline whose
// reading neither crosses nor grazes itself, within kGrazeTolerance of the
// union as it came (see step_off_grazes); else the union stays as it was.
// true where it stays so, grazing itself.
bool step_off_result_grazes(HlDriverState &d) {
    if (d.n < 4) return false;
    // (The checks of the try most often asked last about this outline.)
    bool crosses = false;
    if (!outline_reading_known(d.n, d.labels.data(), d.x.data(), d.y.data(), crosses))
        crosses = outline_reading_crosses(d.n, d.labels.data(), d.x.data(), d.y.data());
    if (crosses || outline_reading_grazes().empty()) return false;
    // (step_off_grazes puts its result in the working set's arrays.)
    static thread_local std::vector<int16_t> l;
    static thread_local std::vector<float> x, y, lx, ly;
    l.assign(d.labels.begin(), d.labels.begin() + d.n);
    x.assign(d.x.begin(), d.x.begin() + d.n);
    y.assign(d.y.begin(), d.y.begin() + d.n);
    static thread_local std::unique_ptr<HlContourSet> as_came;
    if (!as_came) as_came = std::make_unique<HlContourSet>();
    as_came->reset();
    lx = x;
    ly = y;
    int st = 0;
    hl_build_polygon(*as_came, d.n, l.data(), lx.data(), ly.data(), st);
    if (st != 0) return true;
    return !step_off_grazes(d, d.n, l.data(), x.data(), y.data(), 0, nullptr, nullptr, nullptr,
                            as_came.get());
}

// How far (units) a point of one side of a slit lies at most from the chords
// of the other side: two readings of one stretch of the input, each on whole
// units.
constexpr double kSlitWidth = 1.5;
// How many points from a grazing segment's end the tip of its slit may lie.
constexpr std::size_t kSlitTipReach = 4;

// A union whose reading grazes itself where no step takes the graze off
// (see step_off_result_grazes), at the end of a slit: a needle of a contour
// whose two sides run back from its tip along each other, each point within
// kSlitWidth of the other side's chords, down to a foot where they part. Two
// contours of the input that share a stretch, each with its ink on its own
// side of it (a stroke's side drawn by two loops of a contour cut at its
// crossings, one keeping the stretch's curve points as they came, the other
// read through curve points of its own on whole units), were traced apart
// into the two readings of the stretch, a gap up to a unit wide between
// them, and the rounding bowed the arcs of its end a few hundredths across
// each other. Where the input's region is the same all across the slit
// (lines of probes across it at the points of its sides), the slit bounds
// nothing: its contour runs from the one side's foot to the other's without
// it, where the outline that gives neither crosses nor grazes itself and
// passes the checks of a result (true). Else the working set stays as it was.
bool cut_grazing_slits(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                       const float *in_y) {
    if (d.n < 4) return false;
    bool crosses = false;
    if (!outline_reading_known(d.n, d.labels.data(), d.x.data(), d.y.data(), crosses))
        crosses = outline_reading_crosses(d.n, d.labels.data(), d.x.data(), d.y.data());
    if (crosses || outline_reading_grazes().empty()) return false;
    const std::vector<HlReadingGraze> grazes = outline_reading_grazes();
    static thread_local std::vector<ResultLoop> loops;
    if (!read_result_loops(d, loops)) return false;
    // Probes across a slit: each line of them reaches this far (units)
    // either side of the middle between a side's point and the other side,
    // in these steps.
    constexpr double kAcross = kSlitWidth;
    constexpr double kAcrossStep = 0.05;
    static thread_local std::vector<double> px, py;
    static thread_local std::vector<char> inside, drop;
    bool any = false;
    for (ResultLoop &c : loops) {
        const std::size_t m = c.q.size();
        if (m < 8) continue;
        const auto at = [&](std::ptrdiff_t i) -> const HlPoint & {
            const auto sm = static_cast<std::ptrdiff_t>(m);
            return c.q[static_cast<std::size_t>(((i % sm) + sm) % sm)];
        };
        // The distance from p to the chords of c from point i to point j
        // (i < j, along the loop), and in (qx, qy) the nearest point of them.
        const auto nearest = [&](const HlPoint &p, std::ptrdiff_t i, std::ptrdiff_t j,
                                 double &qx, double &qy) {
            double best = std::numeric_limits<double>::infinity();
            qx = p.x;
            qy = p.y;
            for (std::ptrdiff_t k = i; k < j; ++k) {
                const HlPoint &a = at(k), &b = at(k + 1);
                const double ux = static_cast<double>(b.x) - a.x;
                const double uy = static_cast<double>(b.y) - a.y;
                const double wx = static_cast<double>(p.x) - a.x;
                const double wy = static_cast<double>(p.y) - a.y;
                const double uu = ux * ux + uy * uy;
                const double f = uu > 0.0 ? std::clamp((wx * ux + wy * uy) / uu, 0.0, 1.0) : 0.0;
                const double dist = std::hypot(wx - f * ux, wy - f * uy);
                if (dist < best) {
                    best = dist;
                    qx = a.x + f * ux;
                    qy = a.y + f * uy;
                }
            }
            return best;
        };
        const auto to_chords = [&](const HlPoint &p, std::ptrdiff_t i, std::ptrdiff_t j) {
            double qx = 0.0, qy = 0.0;
            return nearest(p, i, j, qx, qy);
        };
        drop.assign(m, 0);
        bool cut = false;
        for (const HlReadingGraze &g : grazes) {
            // The points of the loop at the ends of the two grazing segments.
            std::ptrdiff_t ends[2] = {-1, -1};
            for (std::size_t k = 0; k < m; ++k)
                for (int e = 0; e < 4; ++e)
                    if (c.q[k].x == g.x[e] && c.q[k].y == g.y[e] && ends[e / 2] < 0)
                        ends[e / 2] = static_cast<std::ptrdiff_t>(k);
            if (ends[0] < 0 || ends[1] < 0) continue;
            // The tip: the sharpest turn back between them, the short way
            // along the loop (by more than about 155 degrees).
            const auto sm = static_cast<std::ptrdiff_t>(m);
            std::ptrdiff_t a = std::min(ends[0], ends[1]), b = std::max(ends[0], ends[1]);
            if (b - a > sm - (b - a)) {
                std::swap(a, b);
                b += sm;
            }
            if (static_cast<std::size_t>(b - a) > kSlitTipReach) continue;
            std::ptrdiff_t t = -1;
            double sharpest = -0.9;
            for (std::ptrdiff_t k = a; k <= b; ++k) {
                const HlPoint &p = at(k - 1), &q = at(k), &r = at(k + 1);
                const double ux = static_cast<double>(q.x) - p.x;
                const double uy = static_cast<double>(q.y) - p.y;
                const double vx = static_cast<double>(r.x) - q.x;
                const double vy = static_cast<double>(r.y) - q.y;
                const double uv = std::hypot(ux, uy) * std::hypot(vx, vy);
                if (!(uv > 0.0)) continue;
                const double cosine = (ux * vx + uy * vy) / uv;
                if (cosine < sharpest) {
                    sharpest = cosine;
                    t = k;
                }
            }
            if (t < 0) continue;
            // Down both sides from the tip while each next point lies within
            // kSlitWidth of the other side's chords (to the point beyond its
            // last one).
            std::ptrdiff_t u = t, v = t;
            for (bool moved = true; moved;) {
                moved = false;
                if (v - u + 3 < sm && to_chords(at(u - 1), t, v + 1) <= kSlitWidth) {
                    --u;
                    moved = true;
                }
                if (v - u + 3 < sm && to_chords(at(v + 1), u - 1, t) <= kSlitWidth) {
                    ++v;
                    moved = true;
                }
            }
            // Where one side's foot lies on the slit's way beyond the other's
            // (within kSlitWidth of that side's chord to its next point,
            // which lies nearer to it), the other side goes on to that
            // point: the contour then leaves the slit's place at its foot.
            const auto span = [&](std::ptrdiff_t i, std::ptrdiff_t j) {
                return std::hypot(static_cast<double>(at(i).x) - at(j).x,
                                  static_cast<double>(at(i).y) - at(j).y);
            };
            for (bool moved = true; moved && v - u + 3 < sm;) {
                moved = false;
                if (span(u, v + 1) < span(u, v) && to_chords(at(u), v, v + 1) <= kSlitWidth) {
                    ++v;
                    moved = true;
                } else if (span(u - 1, v) < span(u, v) &&
                           to_chords(at(v), u - 1, u) <= kSlitWidth) {
                    --u;
                    moved = true;
                }
            }
            // A needle of a point or two on a side is a tip, no slit.
            if (t - u < 3 || v - t < 3) continue;
            // The input's region across the slit at each point of its sides.
            px.clear();
            py.clear();
            for (std::ptrdiff_t k = u + 1; k < v; ++k) {
                if (k == t) continue;
                const HlPoint &p = at(k);
                // The other side's nearest chord point.
                const bool up = k < t;
                double qx = 0.0, qy = 0.0;
                nearest(p, up ? t : u, up ? v : t, qx, qy);
                const double dx = qx - p.x, dy = qy - p.y, len = std::hypot(dx, dy);
                if (!(len > 0.0)) continue;
                const double nx = dx / len, ny = dy / len;
                const double cx = 0.5 * (p.x + qx), cy = 0.5 * (p.y + qy);
                const int steps = static_cast<int>(kAcross / kAcrossStep);
                for (int s = -steps; s <= steps; ++s) {
                    px.push_back(cx + nx * kAcrossStep * s);
                    py.push_back(cy + ny * kAcrossStep * s);
                }
            }
            if (px.empty()) continue;
            inside.assign(px.size(), 0);
            if (!input_region_at(in_n, in_labels, in_x, in_y, static_cast<int>(px.size()),
                                 px.data(), py.data(), inside.data()))
                return false;
            if (std::find(inside.begin(), inside.end(), inside[0] ^ 1) != inside.end()) continue;
            for (std::ptrdiff_t k = u + 1; k < v; ++k)
                drop[static_cast<std::size_t>(((k % sm) + sm) % sm)] = 1;
            cut = true;
        }
        if (!cut) continue;
        // The loop without the slits, from a point it keeps.
        const auto keep = static_cast<std::size_t>(std::find(drop.begin(), drop.end(), 0) -
                                                   drop.begin());
        if (keep == m) continue;
        rotate_loop(c, keep);
        std::rotate(drop.begin(), drop.begin() + static_cast<std::ptrdiff_t>(keep), drop.end());
        std::size_t w = 0;
        for (std::size_t k = 0; k < m; ++k)
            if (!drop[k]) c.q[w++] = c.q[k];
        c.q.resize(w);
        if (w < 3) return false;
        any = true;
    }
    if (!any) return false;
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    int n = 0;
    for (const ResultLoop &c : loops)
        if (!append_loop(c, l, x, y, n)) return false;
    if (outline_contours_cross(n, l.data(), x.data(), y.data()) ||
        outline_reading_crosses(n, l.data(), x.data(), y.data()) ||
        !outline_reading_grazes().empty())
        return false;
    return take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y, kCrossedTolerance,
                               true);
}

// Whether the point k of the ring c (close the role of its first point) is a
// straight fold: it and both its neighbours are no curve points, so both its
// sides are read as lines, and the side out of it runs straight back along
// the side into it.
bool straight_fold_at(const std::vector<HlPoint> &c, int16_t close, std::size_t k) {
    const std::size_t m = c.size();
    const std::size_t a = (k + m - 1) % m, b = (k + 1) % m;
    const auto role = [&](std::size_t i) { return i == 0 ? close : c[i].label; };
    if (role(a) == 14 || role(k) == 14 || role(b) == 14) return false;
    const double ux = static_cast<double>(c[k].x) - c[a].x;
    const double uy = static_cast<double>(c[k].y) - c[a].y;
    const double vx = static_cast<double>(c[b].x) - c[k].x;
    const double vy = static_cast<double>(c[b].y) - c[k].y;
    if ((ux == 0.0 && uy == 0.0) || (vx == 0.0 && vy == 0.0)) return false;
    return ux * vy - uy * vx == 0.0 && ux * vx + uy * vy < 0.0;
}

// The outline (n points) less the straight folds of its closed contours in
// l, ox, oy (room for n points): the number of points left, or -1 where no
// contour has such a fold. A fold bounds nothing: the side that runs out to
// its tip and the side back cancel, so the outline less it means the same
// region.
int without_straight_folds(int n, const int16_t *labels, const float *x, const float *y,
                           int16_t *l, float *ox, float *oy) {
    // Most outlines have no such fold: told on the points in place first.
    bool some = false;
    static thread_local std::vector<HlPoint> c;
    for (int i = 0; i < n && !some;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        if (j - i >= 4 && x[j - 1] == x[i] && y[j - 1] == y[i]) {
            c.clear();
            for (int k = i; k + 1 < j; ++k) c.push_back({labels[k], x[k], y[k]});
            for (std::size_t k = 0; k < c.size() && !some; ++k)
                some = straight_fold_at(c, labels[j - 1], k);
        }
        i = j;
    }
    if (!some) return -1;
    int m = 0;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        const bool closed = j - i >= 4 && x[j - 1] == x[i] && y[j - 1] == y[i];
        if (!closed) {
            for (int k = i; k < j; ++k, ++m) {
                l[m] = labels[k];
                ox[m] = x[k];
                oy[m] = y[k];
            }
            i = j;
            continue;
        }
        c.clear();
        for (int k = i; k + 1 < j; ++k) c.push_back({labels[k], x[k], y[k]});
        int16_t close = labels[j - 1];
        // A fold that goes may leave another where its neighbours meet.
        for (std::size_t k = 0; c.size() >= 3 && k < c.size();) {
            if (!straight_fold_at(c, close, k)) {
                ++k;
                continue;
            }
            if (k == 0) {
                // The contour starts at the next point (a corner) instead.
                close = c[1].label;
                c[1].label = 12;
            }
            c.erase(c.begin() + static_cast<std::ptrdiff_t>(k));
            k = 0;
        }
        // A contour that was nothing but folds goes.
        if (c.size() >= 3) {
            c.push_back({close, c[0].x, c[0].y});
            for (const HlPoint &p : c) {
                l[m] = p.label;
                ox[m] = p.x;
                oy[m] = p.y;
                ++m;
            }
        }
        i = j;
    }
    return m;
}

// An outline that would come back as it came, though one of its contours
// turns straight back along one of its straight sides (a corner a hair past
// the tip of a needle, the next corner back on the needle's side): the
// contour passes that stretch twice, which the checks of a reading pass as a
// needle's tip. Such a fold bounds nothing: the outline (n points) less its
// folds is the result in the working set (true), where its reading crosses
// nowhere. Else the working set stays as it was.
bool drop_straight_folds(HlDriverState &d, int n, const int16_t *labels, const float *x,
                         const float *y) {
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &ox = d.out_x, &oy = d.out_y;
    const int m = without_straight_folds(n, labels, x, y, l.data(), ox.data(), oy.data());
    if (m < 4 || outline_reading_crosses(m, l.data(), ox.data(), oy.data())) return false;
    d.labels.swap(l);
    d.x.swap(ox);
    d.y.swap(oy);
    d.n = m;
    return true;
}

// The longest step of a hair twist, and how far beside the step the side
// that comes back may cross the side that came (see without_hair_twists).
constexpr double kHairTwistStep = 1.5;
constexpr double kHairTwistWidth = 0.25;

// Where the chords p0-p1 and q0-q1 cross (inside both), in cx, cy.
bool chords_cross_at(const HlPoint &p0, const HlPoint &p1, const HlPoint &q0, const HlPoint &q1,
                     double &cx, double &cy) {
    const double ux = static_cast<double>(p1.x) - p0.x, uy = static_cast<double>(p1.y) - p0.y;
    const double vx = static_cast<double>(q1.x) - q0.x, vy = static_cast<double>(q1.y) - q0.y;
    const double den = ux * vy - uy * vx;
    if (den == 0.0) return false;
    const double wx = static_cast<double>(q0.x) - p0.x, wy = static_cast<double>(q0.y) - p0.y;
    const double t = (wx * vy - wy * vx) / den, u = (wx * uy - wy * ux) / den;
    if (!(t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0)) return false;
    cx = p0.x + t * ux;
    cy = p0.y + t * uy;
    return true;
}

// Whether the closed contour c (its closing point left off) twists by a hair
// at its corners k, k + 1: a straight step of at most kHairTwistStep units
// between them, the side into k and the side out of k + 1 crossing within
// kHairTwistWidth of the step, at (cx, cy). Only sides between points of the
// contour count (not around its start). (Curve points are left alone: a run
// of them passed twice may step back so, and without one its passes read
// apart.)
bool hair_twist_at(const std::vector<HlPoint> &c, std::size_t k, double &cx, double &cy) {
    if (k < 1 || k + 2 >= c.size()) return false;
    const HlPoint &a = c[k - 1], &b = c[k], &e = c[k + 1], &f = c[k + 2];
    if (b.label != 13 || e.label != 13) return false;
    const double sx = static_cast<double>(e.x) - b.x, sy = static_cast<double>(e.y) - b.y;
    const double step = std::sqrt(sx * sx + sy * sy);
    if (step == 0.0 || step > kHairTwistStep) return false;
    if (!chords_cross_at(a, b, e, f, cx, cy)) return false;
    const double beside = std::fabs(sx * (cy - b.y) - sy * (cx - b.x)) / step;
    const double along = (sx * (cx - b.x) + sy * (cy - b.y)) / step;
    return beside <= kHairTwistWidth && along >= -kHairTwistWidth &&
           along <= step + kHairTwistWidth;
}

// The outline (n points) less the second point of every hair twist of its
// closed contours (a counter's tip drawn to a corner and a unit on, the side
// back crossing the side that came a fraction of a unit from the corner),
// into l, ox, oy: true where some went. Such a contour crosses itself in a
// face a fraction of a unit across, which the reading passes as a touch.
// Read at the corner, the sides of that face wind against the contour, and
// a contour meeting it there is taken for lying on the wrong side of it (a
// counter starting at the corner went with the ink it was taken out of);
// cut there, its loops read by their own winding (a counter's loop turns
// into ink). Without the step the contour is simple and means the same
// region, the winding of the whole outline's, but for that face.
// The twist's two corners become one at the crossing of its sides: each side
// keeps its direction, and so does a curve run beside it, whose reading takes
// its end tangent along that side (with the second corner dropped instead,
// the side out of the first one turned by a degree or two, and a long arc of
// the run beyond it swung out by units).
// ink_cut, where given, tells whether a contour that went without its steps
// turns as the largest contour of the outline does (the ink's way).
bool without_hair_twists(int n, const int16_t *labels, const float *x, const float *y,
                         std::vector<int16_t> &l, std::vector<float> &ox,
                         std::vector<float> &oy, bool *ink_cut = nullptr) {
    if (ink_cut) *ink_cut = false;
    l.clear();
    ox.clear();
    oy.clear();
    static thread_local std::vector<HlPoint> c;
    // Most outlines hold no twist: look for the first one before anything
    // is written (up to it the contours are read as they came, so the search
    // below meets the same one).
    bool any = false;
    for (int i = 0; i < n && !any;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        const bool closed = j - i >= 6 && x[j - 1] == x[i] && y[j - 1] == y[i];
        if (closed) {
            c.clear();
            for (int k = i; k < j - 1; ++k) c.push_back({labels[k], x[k], y[k]});
            for (std::size_t k = 1; c.size() > 4 && k + 2 < c.size() && !any; ++k) {
                double cx = 0.0, cy = 0.0;
                any = hair_twist_at(c, k, cx, cy);
            }
        }
        i = j;
    }
    if (!any) return false;
    l.reserve(static_cast<std::size_t>(n));
    ox.reserve(static_cast<std::size_t>(n));
    oy.reserve(static_cast<std::size_t>(n));
    bool some = false;
    // Twice the area of the largest contour (its points read as chords), and
    // of the largest of those that went without steps, each of either turn.
    double largest = 0.0, largest_cut[2] = {0.0, 0.0};
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        const bool closed = j - i >= 6 && x[j - 1] == x[i] && y[j - 1] == y[i];
        c.clear();
        for (int k = i; k < (closed ? j - 1 : j); ++k) c.push_back({labels[k], x[k], y[k]});
        double area = 0.0;
        for (std::size_t k = 0; k < c.size(); ++k) {
            const HlPoint &p = c[k], &q = c[k + 1 < c.size() ? k + 1 : 0];
            area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        if (std::fabs(area) > std::fabs(largest)) largest = area;
        bool cut = false;
        for (std::size_t k = 1; closed && c.size() > 4 && k + 2 < c.size(); ++k) {
            double cx = 0.0, cy = 0.0;
            if (!hair_twist_at(c, k, cx, cy)) continue;
            cut = true;
            // (A crossing that rounds onto a neighbour of the twist leaves
            // the first corner where it is.)
            const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
            const HlPoint &a = c[k - 1], &f = c[k + 2];
            if (!(fx == a.x && fy == a.y) && !(fx == f.x && fy == f.y)) {
                c[k].x = fx;
                c[k].y = fy;
            }
            c.erase(c.begin() + static_cast<std::ptrdiff_t>(k + 1));
            some = true;
        }
        if (cut) {
            double &big = largest_cut[area > 0.0 ? 1 : 0];
            big = std::max(big, std::fabs(area));
        }
        for (const HlPoint &p : c) {
            l.push_back(p.label);
            ox.push_back(p.x);
            oy.push_back(p.y);
        }
        if (closed) {
            l.push_back(labels[j - 1]);
            ox.push_back(x[j - 1]);
            oy.push_back(y[j - 1]);
        }
        i = j;
    }
    if (ink_cut) *ink_cut = largest_cut[largest > 0.0 ? 1 : 0] > 0.0;
    return some;
}

// How near a side of a polygon a point counts as on it for points_within
// (units): the contact band.
constexpr double kOnSide = 0.1;

// Whether every point of the contour [a0, a1) of the outline (its closing
// point left off) lies within the polygon of the points of [b0, b1) or on
// it: on one of its points or within kOnSide of one of its sides (a corner
// a hundredth of a unit past a side that is a chord of an arc it lies
// within), or where the polygon winds about it, however often (a contour
// that crosses itself winds twice about the ink its loops share).
bool points_within(const float *x, const float *y, int a0, int a1, int b0, int b1) {
    const double band2 = kOnSide * kOnSide;
    for (int i = a0; i < a1; ++i) {
        const double px = x[i], py = y[i];
        bool on = false;
        int winding = 0;
        for (int k = b0, m = b1 - 1; k < b1 && !on; m = k++) {
            const double ax = x[m], ay = y[m], bx = x[k], by = y[k];
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
            t = std::min(1.0, std::max(0.0, t));
            const double ex = ax + t * dx - px, ey = ay + t * dy - py;
            if (ex * ex + ey * ey <= band2) on = true;
            const double side = dx * (py - ay) - (px - ax) * dy;
            if (ay <= py && by > py && side > 0) ++winding;
            else if (ay > py && by <= py && side < 0) --winding;
        }
        if (!on && winding == 0) return false;
    }
    return true;
}

// (Defined below.)
bool lies_within(const HlContourSet &g, int c, int o, double across);
const HlContourSet *boxed_contours(int n, const int16_t *labels, const float *x, const float *y,
                                   int count, bool areas);

// The outline (n points) with every closed contour that repeats an earlier
// one point for point (the same labels and points from the same start) left
// out, into l, ox, oy: true where some went. Every side of such a pair lies
// on its copy, each met twice where another contour crosses it; a union of
// such an outline that failed its tries was taken from a later one that
// lost a pointed end of the pair to a chord across the point, seven units
// inside it. The pair stands for one contour where it neither holds another
// contour nor lies within one (the letter reads each copy alone as ink, and
// the union of the two is the one contour); a copy of a counter or of a
// contour holding one, where the two copies mean a region of their own, is
// left as it came. Contours are nested by the chords through their points
// and as the engine reads them (curve runs as biarcs): the chords of a round
// outer contour drawn through a few curve points may lie a hundred units
// inside its arcs, and a copied sliver between the two, wound twice against
// the outer contour's once, is ink that one copy alone would leave a hole.
bool without_doubled_contours(int n, const int16_t *labels, const float *x, const float *y,
                              std::vector<int16_t> &l, std::vector<float> &ox,
                              std::vector<float> &oy) {
    l.clear();
    ox.clear();
    oy.clear();
    // The contours' first and end points (the end past the closing point).
    static thread_local std::vector<int> first, end;
    first.clear();
    end.clear();
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        first.push_back(i);
        end.push_back(j);
        i = j;
    }
    const int count = static_cast<int>(first.size());
    const auto closed = [&](int c) {
        const int i = first[static_cast<std::size_t>(c)], j = end[static_cast<std::size_t>(c)];
        return j - i >= 4 && x[j - 1] == x[i] && y[j - 1] == y[i];
    };
    const auto same = [&](int a, int b) {
        const int ia = first[static_cast<std::size_t>(a)], ib = first[static_cast<std::size_t>(b)];
        const int len = end[static_cast<std::size_t>(a)] - ia;
        if (len != end[static_cast<std::size_t>(b)] - ib) return false;
        for (int k = 0; k < len; ++k)
            if (labels[ia + k] != labels[ib + k] || x[ia + k] != x[ib + k] ||
                y[ia + k] != y[ib + k])
                return false;
        return true;
    };
    // For each contour, the earlier one it repeats (or -1).
    static thread_local std::vector<int> copy_of;
    copy_of.assign(static_cast<std::size_t>(count), -1);
    bool any = false;
    for (int c = 1; c < count; ++c) {
        if (!closed(c)) continue;
        for (int e = 0; e < c && copy_of[static_cast<std::size_t>(c)] < 0; ++e)
            if (copy_of[static_cast<std::size_t>(e)] < 0 && same(e, c)) {
                copy_of[static_cast<std::size_t>(c)] = e;
                any = true;
            }
    }
    if (!any) return false;
    // The outline as the engine reads it (nullptr where it does not read as
    // count contours: the chords alone tell then).
    const HlContourSet *read = boxed_contours(n, labels, x, y, count, false);
    // Whether contour e holds another contour or lies within one (its
    // copies aside).
    const auto nested = [&](int e) {
        const int e0 = first[static_cast<std::size_t>(e)];
        const int e1 = end[static_cast<std::size_t>(e)] - 1;
        for (int o = 0; o < count; ++o) {
            if (o == e || copy_of[static_cast<std::size_t>(o)] == e || !closed(o)) continue;
            const int o0 = first[static_cast<std::size_t>(o)];
            const int o1 = end[static_cast<std::size_t>(o)] - 1;
            if (points_within(x, y, e0, e1, o0, o1) || points_within(x, y, o0, o1, e0, e1))
                return true;
            if (read &&
                (lies_within(*read, e + 1, o + 1, 0.0) || lies_within(*read, o + 1, e + 1, 0.0)))
                return true;
        }
        return false;
    };
    bool some = false;
    for (int c = 0; c < count; ++c) {
        const int e = copy_of[static_cast<std::size_t>(c)];
        if (e >= 0 && !nested(e)) {
            some = true;
            continue;
        }
        const int c1 = end[static_cast<std::size_t>(c)];
        for (int k = first[static_cast<std::size_t>(c)]; k < c1; ++k) {
            l.push_back(labels[k]);
            ox.push_back(x[k]);
            oy.push_back(y[k]);
        }
    }
    return some;
}

} // namespace

int tov::hl_graze_steps() { return graze_steps(); }

bool tov::hl_move_corners_off_own_sides(int n, int16_t *labels, float *x, float *y,
                                        const HlContourSet *loaded, bool off_arcs,
                                        bool along_folds) {
    static thread_local std::vector<own_side::Move> moves, again;
    const double clear = off_arcs ? own_side::kTouch : 0.0;
    if (!own_side::corners_across(n, labels, x, y, moves, clear, loaded, along_folds) ||
        moves.empty())
        return false;
    static thread_local std::vector<float> kx, ky;
    kx.assign(x, x + n);
    ky.assign(y, y + n);
    own_side::apply(moves, n, labels, x, y);
    if (own_side::corners_across(n, labels, x, y, again, clear, nullptr, along_folds) &&
        again.empty())
        return true;
    std::copy(kx.begin(), kx.end(), x);
    std::copy(ky.begin(), ky.end(), y);
    return false;
}

namespace {

// A fold of a result contour: a point where the contour turns straight back
// along the line it came (two passes of a contour that crossed in a lens
// thinner than the rounding, flattened onto one line of whole units through
// points that no longer repeat). It bounds no area.
namespace fold {

bool at(const ResultLoop &c, std::size_t k) {
    const std::size_t m = c.q.size();
    const std::size_t ka = (k + m - 1) % m, kb = (k + 1) % m;
    const HlPoint &a = c.q[ka], &t = c.q[k], &b = c.q[kb];
    const double ux = static_cast<double>(t.x) - a.x, uy = static_cast<double>(t.y) - a.y;
    const double vx = static_cast<double>(b.x) - t.x, vy = static_cast<double>(b.y) - t.y;
    if ((ux == 0.0 && uy == 0.0) || (vx == 0.0 && vy == 0.0)) return false;
    if (!(ux * vx + uy * vy < 0.0 && ux * vy - uy * vx == 0.0)) return false;
    // A corner whose side comes from a curve point is the end of a curve
    // run: that side is read as the run's last arc, and where that bows off
    // the line (read on the circle through the run's point before) the
    // corner is the tip of a slit between the run and a straight side.
    const auto role = [&](std::size_t i) { return i == 0 ? c.close_label : c.q[i].label; };
    // Whether the side from the point e next to the fold, a curve point,
    // bows off its chord by more than kFoldSideBow, read on the circle
    // through e's other neighbour.
    const auto bows = [&](std::size_t e) {
        const HlPoint &f = c.q[e == ka ? (ka + m - 1) % m : (kb + 1) % m];
        return role(e) == 14 &&
               hl_sagitta_through(f.x, f.y, c.q[e].x, c.q[e].y, t.x, t.y) > kFoldSideBow;
    };
    // A curve point is a fold but where it is the tip of a needle between
    // two curve runs that both bow off the line: the rounding put the last
    // points of the needle's two sides on one line of whole units (a
    // hairline stroke's end a unit or two wide along hundreds of units), and
    // the runs read through the tip part there as the needle's sides do.
    // Dropped, the tip would join the two runs into one curve turning back
    // on itself at the points beside it, and the needle would be lost up to
    // them.
    if (role(k) == 14) return !(bows(ka) && bows(kb));
    for (const std::size_t e : {ka, kb})
        if (bows(e)) return false;
    return true;
}

// Takes the folds out of the loop (a fold left by one that goes goes too);
// true when one went. A loop left with fewer than three points is emptied.
// The first fold of the loop (its size where there is none): the points are
// passed over by at's first tests, the side into each point taken over from
// the one out of the point before.
std::size_t first_fold(const ResultLoop &c) {
    const std::size_t m = c.q.size();
    if (m == 0) return 0;
    double ux = static_cast<double>(c.q[0].x) - c.q[m - 1].x;
    double uy = static_cast<double>(c.q[0].y) - c.q[m - 1].y;
    for (std::size_t k = 0; k < m; ++k) {
        const HlPoint &t = c.q[k], &b = c.q[k + 1 < m ? k + 1 : 0];
        const double vx = static_cast<double>(b.x) - t.x, vy = static_cast<double>(b.y) - t.y;
        const bool maybe = !((ux == 0.0 && uy == 0.0) || (vx == 0.0 && vy == 0.0)) &&
                           ux * vx + uy * vy < 0.0 && ux * vy - uy * vx == 0.0;
        ux = vx;
        uy = vy;
        if (maybe && at(c, k)) return k;
    }
    return m;
}

// Whether the result in the working set reads as loops (read_result_loops)
// of which some point passes first_fold's first tests, made on the working
// set's points as first_fold makes them on the loops: where none does, no
// loop holds a fold.
bool some_point_turns_back(const HlDriverState &d) {
    const float *const x = d.x.data(), *const y = d.y.data();
    bool some = false;
    for (int i = 0; i < d.n;) {
        const int j = hl_next_contour_start(d.labels.data(), i + 1, d.n);
        if (j - i < 4 || x[j - 1] != x[i] || y[j - 1] != y[i]) return false;
        // The loop's points i..last (j - 1 closes it on i).
        const int last = j - 2;
        double ux = static_cast<double>(x[i]) - x[last];
        double uy = static_cast<double>(y[i]) - y[last];
        // first_fold's tests, the one that fails most often first.
        const auto turns_back = [](double ux, double uy, double vx, double vy) {
            return ux * vy - uy * vx == 0.0 && ux * vx + uy * vy < 0.0 &&
                   !((ux == 0.0 && uy == 0.0) || (vx == 0.0 && vy == 0.0));
        };
        int k = i;
#if defined(__SSE2__)
        // Two points at a time up to the closing side: the cross products
        // made lane by lane as the test makes them, the rest of the test
        // taken only where one of them is zero.
        {
            alignas(16) double vxs[2], vys[2];
            for (; k + 2 <= last && !some; k += 2) {
                const SidesInto sides = two_sides(x, y, k, ux, uy);
                const __m128d vx = sides.vx, vy = sides.vy, pux = sides.ux, puy = sides.uy;
                const __m128d cross = _mm_sub_pd(_mm_mul_pd(pux, vy), _mm_mul_pd(puy, vx));
                _mm_store_pd(vxs, vx);
                _mm_store_pd(vys, vy);
                if (_mm_movemask_pd(_mm_cmpeq_pd(cross, _mm_setzero_pd())) != 0) {
                    some = turns_back(ux, uy, vxs[0], vys[0]) ||
                           turns_back(vxs[0], vys[0], vxs[1], vys[1]);
                }
                ux = vxs[1];
                uy = vys[1];
            }
        }
#endif
        for (; k <= last && !some; ++k) {
            const int kb = k < last ? k + 1 : i;
            const double vx = static_cast<double>(x[kb]) - x[k];
            const double vy = static_cast<double>(y[kb]) - y[k];
            some = turns_back(ux, uy, vx, vy);
            ux = vx;
            uy = vy;
        }
        i = j;
    }
    return some;
}

bool drop(ResultLoop &c) {
    bool dropped = false;
    while (c.q.size() >= 3) {
        std::size_t k = first_fold(c);
        if (k == c.q.size()) break;
        if (k == 0) {
            // The start goes: the loop starts at its next corner (at the
            // next point, made a corner, where it has none).
            std::size_t s = 1;
            while (s < c.q.size() && c.q[s].label == 14) ++s;
            if (s == c.q.size()) s = 1;
            rotate_loop(c, s);
            if (c.close_label == 14) c.close_label = 13;
            k = c.q.size() - s;
        }
        c.q.erase(c.q.begin() + static_cast<std::ptrdiff_t>(k));
        dropped = true;
    }
    if (dropped && c.q.size() < 3) c.q.clear();
    return dropped;
}

} // namespace fold

// A result contour that runs out along a line and back along it passes no
// place twice and bounds no area there, so neither the cutting into loops
// nor the union check sees it. Its folds go where the outline that gives
// passes the checks of a result. 0 when no contour folds; 1 when the
// working set now holds the outline without its folds; -1 when a contour
// that folds stays (the try is no result).
int drop_result_folds(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                      const float *in_y) {
    // The loops' storage is kept from call to call.
    static thread_local std::vector<ResultLoop> loops;
    if (!fold::some_point_turns_back(d) || !read_result_loops(d, loops)) return 0;
    bool any = false;
    for (ResultLoop &c : loops) any = fold::drop(c) || any;
    if (!any) return 0;
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    int n = 0;
    for (const ResultLoop &c : loops)
        if (!c.q.empty() && !append_loop(c, l, x, y, n)) return -1;
    // The counters the try took out are read so, whether or not it cut
    // contours into loops: read by the input's chains, a counter taken out
    // that touches its holder (a lens between two bowls, its tips on the
    // bowls' crossings) heads a chain of its own, ink, and a union that
    // keeps it as a hole would not pass.
    const HlCheckTakenOut read_taken_out(d.taken_out.ends.empty() ? nullptr : &d.taken_out);
    return take_checked_result(d, n, l, x, y, in_n, in_labels, in_x, in_y, kLoopTolerance) ? 1
                                                                                          : -1;
}

// A contour that passes one line several times (a stroke edge that its
// crossbar, hook and serif edges continue) is cut at its crossings into
// loops, some of which then run out along that line and back: a fold of no
// width, on which the combination's linking of contacts fails. The folds go
// before the loops are merged. A needle's tip between two curve runs (a
// stroke's thin end, where a curve run ends a fraction of a unit before the
// corner) is no fold, however thin its chords: dropped, it would join the
// two runs into one curve turning back on itself, read far off both. Nor is
// the tip of a slit between a straight side and a curve run whose last arc
// bows off that side. A loop whose start goes as a fold (a corner doubled a
// hair apart) starts at a corner again, not at the curve point after it.
void drop_loop_folds(HlDriverState &d) {
    drop_contour_folds(d.n, d.labels.data(), d.x.data(), d.y.data(), kLoopFold, true, false,
                       true, true);
}

namespace loops {

// Points eps to the left and to the right of the middle of the segment of
// the set from element i to element j (a line or the arc of element i).
// false for a segment shorter than a unit.
bool beside_segment(const HlContourSet &s, int i, int j, float eps, float &lx, float &ly,
                    float &rx, float &ry) {
    const double ax = s.x[i], ay = s.y[i], bx = s.x[j], by = s.y[j];
    const double len = std::hypot(bx - ax, by - ay);
    if (!(len >= 1.0)) return false;
    double mx, my, tx, ty;
    if (!hl_piece_middle(s, i, ax, ay, bx, by, len, mx, my, tx, ty)) return false;
    lx = static_cast<float>(mx - eps * ty);
    ly = static_cast<float>(my + eps * tx);
    rx = static_cast<float>(mx + eps * ty);
    ry = static_cast<float>(my - eps * tx);
    return true;
}

} // namespace loops

// The grouping reads a contour that lies inside the head of its chain as a
// hole (an island in a hole inside two, and so on) by its place. Once the
// contours that cross themselves are cut into loops, a loop may lie inside
// an earlier contour while the outline it came from means ink there: a lobe
// of a counter built inside out, or a loop of a counter that touches its
// outer contour (the union check reads such a counter as ink where it
// winds, like any contour that heads a chain of its own). Each such loop,
// judged at points just inside it (beside the middles of its longest
// segments, or near their ends where the other chains cover all those
// middles; clear of the other chains) against the input's region as the
// union check reads it, is moved to the front, where it heads a chain, when
// all of them are ink. The grouping (d.grouping, the listed contours) must
// be current; the input as it came is n0 points in l0, x0, y0. true when the
// working set changed (its contours are to be listed and grouped again).
bool lift_ink_loops(HlDriverState &d, int n0, const int16_t *l0, const float *x0,
                    const float *y0) {
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    if (nc < 2 || nc != d.contour_count) return false;
    std::vector<int> chain_of(static_cast<std::size_t>(nc), -1);
    std::vector<bool> head(static_cast<std::size_t>(nc), false);
    for (int k = 0; k < g.chain_count; ++k) {
        head[static_cast<std::size_t>(g.chain_head[k] - 1)] = true;
        for (int c = g.chain_head[k]; c <= g.chain_end[k]; ++c)
            chain_of[static_cast<std::size_t>(c - 1)] = k;
    }
    // A point just inside every member that its chain reads as outside
    // there, beside one of its longest segments (their middles lie clear of
    // the other contours most often).
    std::vector<double> px, py;
    std::vector<int> asked, order;
    for (int c = 1; c <= nc; ++c) {
        const int k = chain_of[static_cast<std::size_t>(c - 1)];
        if (k < 0 || head[static_cast<std::size_t>(c - 1)]) continue;
        const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
        auto seg_len = [&](int i) {
            const int j = i == l ? f : i + 1;
            return std::hypot(g.x[j] - g.x[i], g.y[j] - g.y[i]);
        };
        order.clear();
        for (int i = f; i <= l; ++i) order.push_back(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return seg_len(a) > seg_len(b); });
        if (order.size() > 8) order.resize(8);
        // Asks the point just inside the loop of lx, ly and rx, ry (either
        // side of its outline): 0 where neither or both lie inside, or
        // another chain covers it; 1 where it is asked; -1 where the chain
        // reads it as inside already (the loop is no hole there).
        bool covered_beside = false;
        const auto ask = [&](float lx, float ly, float rx, float ry) {
            const bool left_in = hl_winding_number(g, c, lx, ly) != 0;
            if (left_in == (hl_winding_number(g, c, rx, ry) != 0)) return 0;
            const float ix = left_in ? lx : rx, iy = left_in ? ly : ry;
            int around = 0;
            for (int m = g.chain_head[k]; m <= g.chain_end[k]; ++m)
                if (hl_winding_number(g, m, ix, iy) != 0) ++around;
            // Where a contour of another chain winds about the point, the
            // input's region there may be that contour's ink whatever the
            // loop means (a lobe of a counter over a hole of its outer
            // contour): the point asked lies clear of the other chains.
            bool covered = false;
            for (int m = 1; m <= nc && !covered; ++m)
                covered = chain_of[static_cast<std::size_t>(m - 1)] != k &&
                          hl_winding_number(g, m, ix, iy) != 0;
            if (covered) {
                covered_beside = true;
                return 0;
            }
            if (around % 2 != 0) return -1;
            // A loop that lies partly over ink and partly over a hole of the
            // input is no ink as a whole: it is asked beside each of its
            // longest segments, and lifted only where every answer is ink.
            px.push_back(ix);
            py.push_back(iy);
            asked.push_back(c);
            return 1;
        };
        const std::size_t asked_before = asked.size();
        bool held_as_ink = false;
        for (const int i : order) {
            float lx, ly, rx, ry;
            if (!loops::beside_segment(g, i, i == l ? f : i + 1, 0.25f, lx, ly, rx, ry)) continue;
            if (ask(lx, ly, rx, ry) < 0) {
                held_as_ink = true;
                break;
            }
        }
        // A loop that other chains cover beside the middles of all its
        // longest segments may still lie clear of them at an end of one (a
        // thin lobe along a side of another contour, its tip alone out past
        // a third one): it is asked there too, a few units from each end.
        if (held_as_ink || !covered_beside || asked.size() != asked_before) continue;
        for (const int i : order) {
            const int j = i == l ? f : i + 1;
            for (const double dist : {2.0, 4.0, 8.0, 16.0, 32.0}) {
                if (!(2.0 * dist < seg_len(i))) break;
                int answer = 0;
                for (int end = 0; end < 2 && answer >= 0; ++end) {
                    const HlPoint a = own_side::along_segment(g, i, j, end == 1, dist);
                    const HlPoint b = own_side::along_segment(g, i, j, end == 1, dist + 0.5);
                    const double ux = b.x - a.x, uy = b.y - a.y, len = std::hypot(ux, uy);
                    if (!(len > 0.0)) continue;
                    const double nx = -uy / len * 0.25, ny = ux / len * 0.25;
                    answer = ask(static_cast<float>(a.x + nx), static_cast<float>(a.y + ny),
                                 static_cast<float>(a.x - nx), static_cast<float>(a.y - ny));
                }
                if (answer < 0) {
                    held_as_ink = true;
                    break;
                }
            }
            if (held_as_ink) break;
        }
        // Where the chain reads the loop as ink at one of them, none of them
        // is asked.
        if (held_as_ink) {
            px.resize(asked_before);
            py.resize(asked_before);
            asked.resize(asked_before);
        }
    }
    if (asked.empty()) return false;
    std::vector<char> inside(asked.size(), 0);
    if (!input_region_at(n0, l0, x0, y0, static_cast<int>(asked.size()), px.data(), py.data(),
                         inside.data()))
        return false;
    std::vector<bool> lift(static_cast<std::size_t>(nc), false), outside(lift);
    for (std::size_t a = 0; a < asked.size(); ++a)
        (inside[a] != 0 ? lift : outside)[static_cast<std::size_t>(asked[a] - 1)] = true;
    bool any = false;
    for (int c = 0; c < nc; ++c) {
        const std::size_t uc = static_cast<std::size_t>(c);
        lift[uc] = lift[uc] && !outside[uc];
        any = any || lift[uc];
    }
    if (!any) return false;
    // The listed contours of the saved input, the lifted ones first.
    std::vector<int16_t> nl;
    std::vector<float> nx, ny;
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 0; c < nc; ++c) {
            if (lift[static_cast<std::size_t>(c)] != (pass == 0)) continue;
            for (int q = d.contour_first[c]; q <= d.contour_last[c]; ++q) {
                nl.push_back(d.in_labels[static_cast<std::size_t>(q - 1)]);
                nx.push_back(d.in_x[static_cast<std::size_t>(q - 1)]);
                ny.push_back(d.in_y[static_cast<std::size_t>(q - 1)]);
            }
        }
    // Only where the listing took every point of the working set.
    if (nl.size() != static_cast<std::size_t>(d.input_n)) return false;
    std::copy(nl.begin(), nl.end(), d.labels.begin());
    std::copy(nx.begin(), nx.end(), d.x.begin());
    std::copy(ny.begin(), ny.end(), d.y.begin());
    d.n = static_cast<int>(nl.size());
    return true;
}

// The least area (square units) of a counter taken out whatever its width: a
// smaller one thinner than kLeastWidthTakenOut, read as ink, fills less than
// the rounding of a result's sides to whole units moves them by.
constexpr double kLeastCounterTakenOut = 100.0;

// The least mean width (units: twice the area over the length of its
// outline) of a counter taken out beside contours cut at their crossings;
// one that is wider than this somewhere across itself (see greatest_width)
// is taken out however thin it is on the mean.
constexpr double kLeastSliverTakenOut = 3.0;

// The least mean width (units, as kLeastSliverTakenOut) of a counter smaller
// than kLeastCounterTakenOut taken out. No point of a narrower (convex)
// counter lies farther than this from its sides: read as ink, it fills a
// place thinner than twice that, within the rounding of the input's region.
// A wider one, however small, is a hole the result keeps.
constexpr double kLeastWidthTakenOut = 1.5;

// The length of the outline of contour c of the grouping g along its points.
double contour_length(const HlContourSet &g, int c) {
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    double length = 0.0;
    for (int i = f, j = l; i <= l; j = i, ++i)
        length += std::hypot(static_cast<double>(g.x[i]) - g.x[j],
                             static_cast<double>(g.y[i]) - g.y[j]);
    return length;
}

// The greatest width of contour c of the grouping g across itself (see
// ring_greatest_width), read along its arcs: the middle of each arc is a
// point of the ring too. An arc bows out beyond its points (a counter's
// curve side 3.08 units off its straight side where the points lie 3 apart).
double greatest_width(const HlContourSet &g, int c) {
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    static thread_local std::vector<std::pair<double, double>> ring;
    ring.clear();
    for (int i = f; i <= l; ++i) {
        ring.emplace_back(g.x[i], g.y[i]);
        if (hl_kind_unit(g.kind[i]) != 1 || g.r[i] == 0.f) continue;
        const int j = i == l ? f : i + 1;
        float mx = 0.f, my = 0.f;
        arc_midpoint(g.x[i], g.y[i], g.x[j], g.y[j], g.r[i], 1, mx, my);
        ring.emplace_back(mx, my);
    }
    return ring_greatest_width(static_cast<int>(ring.size()), [&](int i) { return ring[i]; });
}

// The doubled signed area of contour c of the grouping g, through its points
// (positive where it turns counter-clockwise).
double contour_doubled_area(const HlContourSet &g, int c) {
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    double a = 0.0;
    for (int i = f, j = l; i <= l; j = i, ++i)
        a += static_cast<double>(g.x[j]) * g.y[i] - static_cast<double>(g.x[i]) * g.y[j];
    return a;
}

// The doubled signed area of every contour of the grouping g (area[c - 1]
// for contour c) and the index in area of the largest by size, -1 where g
// holds no contour.
int doubled_areas(const HlContourSet &g, std::vector<double> &area) {
    const int nc = g.contour_count;
    area.assign(static_cast<std::size_t>(nc), 0.0);
    int largest = -1;
    for (int c = 1; c <= nc; ++c) {
        const double a = contour_doubled_area(g, c);
        area[static_cast<std::size_t>(c - 1)] = a;
        if (largest < 0 || std::fabs(a) > std::fabs(area[static_cast<std::size_t>(largest)]))
            largest = c - 1;
    }
    return largest;
}

// Whether a point lies within `within` units of a side of contour o of the
// grouping g.
bool near_sides(const HlContourSet &g, int o, float px, float py, double within) {
    const int of = g.contour_first(o) - 1, ol = g.contour_last(o) - 1;
    for (int k = of; k <= ol; ++k) {
        double nx = 0.0, ny = 0.0, pos = 0.0;
        if (hl_nearest_on_segment(g, k, k == ol ? of : k + 1, px, py, nx, ny, pos) <= within)
            return true;
    }
    return false;
}

// Whether contour c of the grouping lies within contour o: no point of it
// outside o, some inside. Where every point lies on o's sides (a counter
// running from one side of its holder to the other), the middles of c's
// sides tell: none outside, some inside. A point outside o by no more than
// across from its sides counts as on them.
bool lies_within(const HlContourSet &g, int c, int o, double across = 0.0) {
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    const auto outside = [&](float px, float py, int where) {
        return where > 0 && !(across > 0.0 && near_sides(g, o, px, py, across));
    };
    int in = 0;
    for (int i = f; i <= l; ++i) {
        int where = 1;
        locate_point_in_contour(g, g.x[i], g.y[i], o, where);
        if (outside(g.x[i], g.y[i], where)) return false;
        in += where < 0;
    }
    if (in > 0) return true;
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        float mx = 0.f, my = 0.f;
        arc_midpoint(g.x[i], g.y[i], g.x[j], g.y[j], g.r[i], hl_kind_unit(g.kind[i]), mx, my);
        int where = 1;
        locate_point_in_contour(g, mx, my, o, where);
        if (outside(mx, my, where)) return false;
        in += where < 0;
    }
    return in > 0;
}

// How far (units) a counter's corner may poke across its holder's side at
// the tip of a notch of the holder and still be read as on that side (see
// corner_a_hair_across): its two sides come back onto the holder's side
// within that of it, and it lies no farther out.
constexpr double kHairCornerAcross = 0.1;

// How far (units) such a corner may lie from the notch's tip: a grown
// letter's counters come on whole units from a union of their own while its
// outer contour does not, and a corner that came on the tip moves by up to
// half a unit's diagonal.
constexpr double kCornerOffNotchTip = 0.75;

// How sharply (the sine of the angle between the chords from the point
// before it and to the point after it) a contour turns against its own turn
// at the tip of a notch.
constexpr double kNotchTipTurn = 0.1;

// Whether point k (0-based) of contour o of the grouping g is the tip of a
// notch: o turns there against its own turn (ccw, counter-clockwise) by more
// than kNotchTipTurn.
bool notch_tip(const HlContourSet &g, int o, int k, bool ccw) {
    const int f = g.contour_first(o) - 1, l = g.contour_last(o) - 1;
    const int p = k == f ? l : k - 1, n = k == l ? f : k + 1;
    const double ux = static_cast<double>(g.x[k]) - g.x[p];
    const double uy = static_cast<double>(g.y[k]) - g.y[p];
    const double vx = static_cast<double>(g.x[n]) - g.x[k];
    const double vy = static_cast<double>(g.y[n]) - g.y[k];
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu == 0.0 || lv == 0.0) return false;
    const double sine = (ux * vy - uy * vx) / (lu * lv);
    return ccw ? sine < -kNotchTipTurn : sine > kNotchTipTurn;
}

// The point of the side of the grouping g from point a to point b (arc
// followed), one of them point i, halved toward i until it lies no farther
// than kHairCornerAcross from it.
void hair_point_toward(const HlContourSet &g, int a, int b, int i, float &px, float &py) {
    float ax = g.x[a], ay = g.y[a], bx = g.x[b], by = g.y[b];
    const float r = g.r[a];
    const int kind = hl_kind_unit(g.kind[a]);
    for (int halvings = 0;
         halvings < 64 && std::hypot(bx - ax, by - ay) > kHairCornerAcross; ++halvings)
        arc_midpoint(ax, ay, bx, by, r, kind, a == i ? bx : ax, a == i ? by : ay);
    px = a == i ? bx : ax;
    py = a == i ? by : ay;
}

// Whether point i of the grouping g lies within kCornerOffNotchTip of the
// tip of a notch of contour o (which turns counter-clockwise where ccw).
bool near_notch_tip(const HlContourSet &g, int o, int i, bool ccw) {
    const int of = g.contour_first(o) - 1, ol = g.contour_last(o) - 1;
    for (int k = of; k <= ol; ++k)
        if (std::hypot(static_cast<double>(g.x[i]) - g.x[k],
                       static_cast<double>(g.y[i]) - g.y[k]) <= kCornerOffNotchTip &&
            notch_tip(g, o, k, ccw))
            return true;
    return false;
}

// Whether point i (0-based) of contour c of the grouping g is a corner
// poking a hair across a side of contour o at the tip of a notch of o: it
// lies outside o (beyond the band of its sides) by no more than
// kHairCornerAcross, within kCornerOffNotchTip of a point of o where o turns
// against its own turn, and c's sides on either side of it lie within o or
// within the band of its sides kHairCornerAcross along them from it. Such a
// corner came on the notch's tip, the rounding of c's points to whole units
// put it across; a corner whose side runs on outside o farther than that
// crosses o.
bool corner_a_hair_across(const HlContourSet &g, int c, int o, int i) {
    if (!near_sides(g, o, g.x[i], g.y[i], kHairCornerAcross)) return false;
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    // Whether the side from a to b (arc followed) lies within o or within
    // the band of its sides kHairCornerAcross from its end at i (or at its
    // other end where it is shorter).
    const auto back_within = [&](int a, int b) {
        float px = 0.f, py = 0.f;
        hair_point_toward(g, a, b, i, px, py);
        int where = 1;
        locate_point_in_contour(g, px, py, o, where);
        return where <= 0;
    };
    if (!back_within(i == f ? l : i - 1, i) || !back_within(i, i == l ? f : i + 1)) return false;
    return near_notch_tip(g, o, i, contour_doubled_area(g, o) > 0.0);
}

// Whether contour c of the grouping g lies within contour o but for corners
// poking a hair across o's sides at tips of its notches (see
// corner_a_hair_across): every other point of c lies inside o or within the
// band of its sides, some inside, and some such corner lies outside.
bool lies_within_but_for_hair_corners(const HlContourSet &g, int c, int o) {
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    int in = 0;
    bool hair = false;
    for (int i = f; i <= l; ++i) {
        int where = 1;
        locate_point_in_contour(g, g.x[i], g.y[i], o, where);
        if (where > 0) {
            if (!corner_a_hair_across(g, c, o, i)) return false;
            hair = true;
        }
        in += where < 0;
    }
    return hair && in > 0;
}

// How far (units) a point within the band of a side lies from it at least
// to be beside it rather than on it: a thousandth, what the rounding of
// points on coordinates of thousands leaves. A corner farther across its
// holder's side crosses it, however little of it lies outside: a sliver
// counter whose corner lies four thousandths across its holder's straight
// side (its own side coming onto that side at eight degrees, outside it for
// 0.9 units) is a stroke drawn inside out, ink, as the letter reads it. Read
// as on the side (at a hundredth), it was taken out of its holder as a hole
// beside a stroke crossing the same holder that stays ink: a union that
// matched neither reading.
constexpr double kBesideSide = 0.001;
// The same where the points are nudged by hundredths (see nudge_points): two
// points that came together may lie up to 0.08 units apart across and 0.07
// along once nudged, so a counter's corner that came on its holder's corner
// lies as far beside the holder's side.
constexpr double kNudgedBesideSide = 0.11;

// Whether a corner of contour c of the grouping g lies in a notch of contour
// o, outside o but within the band of a side of the notch, and pokes across
// the notch's other side: the corner lies farther than kBesideSide from o's
// sides and within kCornerOffNotchTip of the notch's tip, and both of c's
// sides from it still lie outside o (by o's winding, with no band)
// kHairCornerAcross along them. The band of locate_point_in_contour spans a
// thin notch from side to side, so every point of the corner reads as on
// o's side there, though the corner's sides run on across it (a lens whose
// corner lies 0.37 units into a notch 0.17 units wide there, its sides
// outside its holder for 0.13 and 0.28 units along them: the letter reads
// the two as crossing).
bool corner_across_notch(const HlContourSet &g, int c, int o) {
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    bool ccw = false, ccw_read = false;
    for (int i = f; i <= l; ++i) {
        int where = 1;
        locate_point_in_contour(g, g.x[i], g.y[i], o, where);
        if (where != 0 || hl_winding_number(g, o, g.x[i], g.y[i]) != 0 ||
            near_sides(g, o, g.x[i], g.y[i], kBesideSide))
            continue;
        // The point of the side from a to b (arc followed) no farther than
        // kHairCornerAcross from its end at i: outside o there.
        const auto runs_outside = [&](int a, int b) {
            float px = 0.f, py = 0.f;
            hair_point_toward(g, a, b, i, px, py);
            return hl_winding_number(g, o, px, py) == 0;
        };
        if (!runs_outside(i == f ? l : i - 1, i) || !runs_outside(i, i == l ? f : i + 1))
            continue;
        if (!ccw_read) {
            ccw = contour_doubled_area(g, o) > 0.0;
            ccw_read = true;
        }
        if (near_notch_tip(g, o, i, ccw)) return true;
    }
    return false;
}

// How far (units) a counter's corner may lie across the side of a loop of a
// contour cut at its crossings that holds it (see take_out_held_counters)
// and still be read as on that side: a stroke piece drawn inside out whose
// tip the letter put on the outer contour's side to within the rounding of
// the result's sides to whole units, read against the arcs of the loop's
// side (their reading passes a few hundredths off the side the letter drew:
// a counter's corner put on a bowl's arc lies 0.53 units across it).
constexpr double kCornerAcrossLoop = 0.75;

// How far (units) the points of a counter may lie across the side of a
// larger counter and still be read as within it (see take_out_held_counters):
// a sliver of ink drawn in the counters' turn that pokes a hair across.
constexpr double kSliverAcrossCounter = 1.0;

// How far (units) the tip of a counter that turns like the loops of a cut
// contour about it (see take_out_held_counters) may lie across that loop's
// side and still be read as on it: a lens whose tip the letter put on the
// outer contour's arc, read across it by the arc's reading by most of a unit.
constexpr double kTipAcrossLoop = 1.0;

// The quarter, middle and three-quarter points of the side of the grouping
// g from point i to point j (0-based), its arc followed: q = (x, y) of each.
void side_quarters(const HlContourSet &g, int i, int j, float q[6]) {
    const float r = g.r[i];
    const int kind = hl_kind_unit(g.kind[i]);
    arc_midpoint(g.x[i], g.y[i], g.x[j], g.y[j], r, kind, q[2], q[3]);
    arc_midpoint(g.x[i], g.y[i], q[2], q[3], r, kind, q[0], q[1]);
    arc_midpoint(q[2], q[3], g.x[j], g.y[j], r, kind, q[4], q[5]);
}

// Whether at holds at a point of contour p of the grouping g or at the
// quarter, middle or three-quarter point of one of its sides (arcs
// followed), asked in that order along the contour.
template <class At>
bool at_some_quarter_of(const HlContourSet &g, int p, At at) {
    const int f = g.contour_first(p) - 1, l = g.contour_last(p) - 1;
    for (int i = f; i <= l; ++i) {
        float q[6];
        side_quarters(g, i, i == l ? f : i + 1, q);
        if (at(g.x[i], g.y[i]) || at(q[0], q[1]) || at(q[2], q[3]) || at(q[4], q[5]))
            return true;
    }
    return false;
}

// The spacing (units) at which sides_cross follows a straight side of c
// beyond its quarters.
constexpr double kCrossStep = 8.0;

// The spacing (units) at which side_passes_a_hair_across follows a side of
// c where it runs near a side of o, and how near (units) that is.
constexpr double kHairStep = 1.0;
constexpr double kHairReach = 1.0;
// How far (units) from a point of o reaching into c by no more than the
// rounding c's sides may pass outside o around it without crossing it.
constexpr double kAroundReach = 8.0;

// Whether a side of contour c of the grouping passes outside contour o
// between the points sides_cross probes, within kHairReach of o's side and
// farther than beside from it (o winds not about it there): two arcs that
// run almost along each other cross in a lens a few units long and a tenth
// of a unit deep (a counter's side a hair across its holder's side), which
// the band of locate_point_in_contour hides at every quarter point. Each
// side of c is followed at kHairStep where its box meets that of a side of
// o. A point of c outside o by no more than across from its sides (across
// above 0) is read as on them, so then nothing is looked for.
bool side_passes_a_hair_across(const HlContourSet &g, int c, int o, double beside,
                               double across, const std::vector<float> *around = nullptr) {
    if (across > 0.0 || beside >= kHairReach) return false;
    // Whether a probe lies within kAroundReach of a point of around (pairs
    // of coordinates).
    const auto passed_around = [&](float px, float py) {
        if (!around) return false;
        for (std::size_t q = 0; q + 1 < around->size(); q += 2)
            if (std::hypot(px - (*around)[q], py - (*around)[q + 1]) <= kAroundReach) return true;
        return false;
    };
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    const int of = g.contour_first(o) - 1, ol = g.contour_last(o) - 1;
    const HlContourSet::Box &ob = g.box[static_cast<std::size_t>(o - 1)];
    // The box of the side from point i to point j, its arc's middle and the
    // sagitta taken in, grown by grow.
    const auto side_box = [&](int i, int j, double grow) {
        float mx = 0.f, my = 0.f;
        arc_midpoint(g.x[i], g.y[i], g.x[j], g.y[j], g.r[i], hl_kind_unit(g.kind[i]), mx, my);
        const double sag = std::hypot(mx - 0.5 * (g.x[i] + g.x[j]), my - 0.5 * (g.y[i] + g.y[j]));
        const double e = sag + grow;
        HlContourSet::Box b;
        b.xmin = static_cast<float>(std::min({g.x[i], g.x[j], mx}) - e);
        b.xmax = static_cast<float>(std::max({g.x[i], g.x[j], mx}) + e);
        b.ymin = static_cast<float>(std::min({g.y[i], g.y[j], my}) - e);
        b.ymax = static_cast<float>(std::max({g.y[i], g.y[j], my}) + e);
        return b;
    };
    const auto overlap = [](const HlContourSet::Box &a, const HlContourSet::Box &b) {
        return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
    };
    struct Piece {
        float x0, y0, x1, y1;
    };
    // Work storage kept from call to call; the boxes of o's sides are made
    // when a side of c first comes near o's box.
    static thread_local std::vector<HlContourSet::Box> boxes;
    static thread_local std::vector<int> near_sides;
    static thread_local std::vector<Piece> pieces;
    boxes.clear();
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        const HlContourSet::Box cb = side_box(i, j, 0.0);
        if (!overlap(cb, HlContourSet::Box{ob.xmax + 1.f, ob.xmin - 1.f, ob.ymax + 1.f,
                                           ob.ymin - 1.f}))
            continue;
        if (boxes.empty())
            for (int k = of; k <= ol; ++k) boxes.push_back(side_box(k, k == ol ? of : k + 1,
                                                                    kHairReach));
        near_sides.clear();
        for (int k = of; k <= ol; ++k)
            if (overlap(cb, boxes[static_cast<std::size_t>(k - of)])) near_sides.push_back(k);
        if (near_sides.empty()) continue;
        // The side halved along its arc until each piece is no longer than
        // kHairStep; the middles of the pieces are the probes.
        const float r = g.r[i];
        const int kind = hl_kind_unit(g.kind[i]);
        pieces.assign(1, Piece{g.x[i], g.y[i], g.x[j], g.y[j]});
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            const Piece q = pieces[p];
            float mx = 0.f, my = 0.f;
            arc_midpoint(q.x0, q.y0, q.x1, q.y1, r, kind, mx, my);
            const bool split = std::hypot(q.x1 - q.x0, q.y1 - q.y0) > kHairStep &&
                               pieces.size() < 4096;
            if (split) {
                pieces.push_back(Piece{q.x0, q.y0, mx, my});
                pieces.push_back(Piece{mx, my, q.x1, q.y1});
                continue;
            }
            double near = 1e30;
            for (const int k : near_sides) {
                const HlContourSet::Box &kb = boxes[static_cast<std::size_t>(k - of)];
                if (mx < kb.xmin || mx > kb.xmax || my < kb.ymin || my > kb.ymax) continue;
                double nx = 0.0, ny = 0.0, pos = 0.0;
                near = std::min(near, hl_nearest_on_segment(g, k, k == ol ? of : k + 1, mx, my,
                                                            nx, ny, pos));
            }
            if (near > beside && near <= kHairReach && hl_winding_number(g, o, mx, my) == 0 &&
                !passed_around(mx, my))
                return true;
        }
    }
    return false;
}

// Whether (x, y) lies outside box b grown by a tenth of a unit all round.
bool beyond_grown_box(const HlContourSet::Box &b, float x, float y) {
    return x < b.xmin - 0.1f || x > b.xmax + 0.1f || y < b.ymin - 0.1f || y > b.ymax + 0.1f;
}

// Whether contour c of the grouping crosses contour o where its points do
// not show it: a point of o inside c, a side of c outside o or one of o
// inside c at a quarter, half or three quarters of its way (arcs followed),
// a straight side of c outside o at some kCrossStep along it, or a point of
// c beside o's side (farther than beside from it), outside it, or a point of
// o beside c's side, inside it, or a side of c passing outside o by a hair
// between those probes (see side_passes_a_hair_across). A point of c
// outside o by no more than across from its sides is read as on them, and
// so is a point of o inside c by no more than within from c's sides (and
// then c's sides passing outside o by a hair within kAroundReach of that
// point are not counted: they pass around it). With within above 0, a point
// of c beside o's side and outside it within the band of that side (a
// corner of c a hair across o's side, into the tip of a notch of o) is read
// so too, as on the side: the mirror of a point of o reaching into c, the
// sliver between them as thin; and so is a point of o beside c's side and
// inside it within the band of that side. reached, where given, tells
// whether such a point of o or of c was found (false where the two cross).
bool sides_cross(const HlContourSet &g, int c, int o, double beside = kBesideSide,
                 double across = 0.0, double within = 0.0, bool *reached = nullptr) {
    if (reached) *reached = false;
    // The points of o lying inside c by no more than within (pairs of
    // coordinates).
    static thread_local std::vector<float> reaching;
    reaching.clear();
    const auto found = [&](int a, int b, bool inside) {
        const int f = g.contour_first(a) - 1, l = g.contour_last(a) - 1;
        const HlContourSet::Box &bb = g.box[static_cast<std::size_t>(b - 1)];
        // Outside b's box, grown beyond the band of locate_point_in_contour,
        // a point is outside b.
        const float grown = 0.1f + (inside ? 0.f : static_cast<float>(across));
        const auto meets = [&](float px, float py) {
            if (px < bb.xmin - grown || px > bb.xmax + grown || py < bb.ymin - grown ||
                py > bb.ymax + grown)
                return !inside;
            int where = 1;
            locate_point_in_contour(g, px, py, b, where);
            if (inside) {
                if (where >= 0) return false;
                if (!(within > 0.0 && near_sides(g, b, px, py, within))) return true;
                reaching.push_back(px);
                reaching.push_back(py);
                return false;
            }
            return where > 0 && !(across > 0.0 && near_sides(g, b, px, py, across));
        };
        for (int i = f; i <= l; ++i) {
            float q[6];
            const int j = i == l ? f : i + 1;
            side_quarters(g, i, j, q);
            if ((inside && meets(g.x[i], g.y[i])) || meets(q[0], q[1]) || meets(q[2], q[3]) ||
                meets(q[4], q[5]))
                return true;
            // A long straight side of c may leave o between its quarters
            // (a counter's needle tip across a notch of its holder near its
            // end): it is followed at kCrossStep.
            if (inside || g.r[i] != 0.f) continue;
            const double dx = g.x[j] - g.x[i], dy = g.y[j] - g.y[i];
            const int steps = static_cast<int>(std::hypot(dx, dy) / kCrossStep);
            for (int t = 1; t < steps; ++t)
                if (meets(static_cast<float>(g.x[i] + dx * t / steps),
                          static_cast<float>(g.y[i] + dy * t / steps)))
                    return true;
        }
        return false;
    };
    if (found(o, c, true) || found(c, o, false)) return true;
    // A point of c within the band of o's side, beside it and outside it
    // (o winds not about it), pokes across the side: the two cross there.
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    const int of = g.contour_first(o) - 1, ol = g.contour_last(o) - 1;
    // Whether (x, y) lies within beside of a side of the contour of points
    // first..last.
    const auto lies_beside = [&](int first, int last, double x, double y) {
        double near = 1e30;
        for (int k = first; k <= last && near > beside; ++k) {
            double nx = 0.0, ny = 0.0, pos = 0.0;
            near = std::min(near, hl_nearest_on_segment(g, k, k == last ? first : k + 1, x, y,
                                                        nx, ny, pos));
        }
        return near <= beside;
    };
    for (int i = f; i <= l; ++i) {
        int where = 1;
        locate_point_in_contour(g, g.x[i], g.y[i], o, where);
        // So is a corner of c a hair beyond that band at the tip of a notch
        // of o, its sides back on o's side within a tenth of a unit (see
        // corner_a_hair_across).
        if (where > 0 && within > 0.0 && corner_a_hair_across(g, c, o, i)) {
            reaching.push_back(g.x[i]);
            reaching.push_back(g.y[i]);
            continue;
        }
        if (where != 0 || hl_winding_number(g, o, g.x[i], g.y[i]) != 0) continue;
        if (lies_beside(of, ol, g.x[i], g.y[i])) continue;
        if (within <= 0.0) return true;
        reaching.push_back(g.x[i]);
        reaching.push_back(g.y[i]);
    }
    // And the mirror: a point of o within the band of c's side, beside it
    // and inside c (c winds about it), reaches across that side (the tip of
    // a notch of a holder 0.0013 units into a lens whose tip came on it, the
    // lens's tip a thousandth within the holder: the two cross by that
    // sliver, as the letter reads them).
    const HlContourSet::Box &cb = g.box[static_cast<std::size_t>(c - 1)];
    for (int k = of; k <= ol; ++k) {
        if (beyond_grown_box(cb, g.x[k], g.y[k])) continue;
        int where = 1;
        locate_point_in_contour(g, g.x[k], g.y[k], c, where);
        if (where != 0 || hl_winding_number(g, c, g.x[k], g.y[k]) == 0) continue;
        if (lies_beside(f, l, g.x[k], g.y[k])) continue;
        if (within <= 0.0) return true;
        reaching.push_back(g.x[k]);
        reaching.push_back(g.y[k]);
    }
    // Around a point where o reaches into c by no more than within, c's
    // sides pass outside o by as little: that is no crossing either (but a
    // pass farther along is).
    if (side_passes_a_hair_across(g, c, o, beside, across, &reaching)) return true;
    if (reached) *reached = !reaching.empty();
    return false;
}

// Whether a side of contour c of the grouping leaves a point of c that lies
// on contour o's outline (within the band of locate_point_in_contour) and
// passes outside o within half of kHairStep of that point, farther than
// beside from o's sides (o winds not about it there): the side is halved
// toward the point, and the middle of each piece no longer than kHairStep
// is probed, down to pieces of 0.04 units. A corner of c on a corner of o
// that o's own side passes a few hundredths off (the mouth of a notch of o,
// all but closed there) crosses that side where c's side runs across the
// mouth, in a sliver shorter than the spacing of the probes of
// side_passes_a_hair_across, which all lie beyond it (a triangle's corner
// on such a mouth 0.05 units wide, its side outside the holder for 0.15
// units).
bool side_leaves_holder_at_point_on_it(const HlContourSet &g, int c, int o, double beside) {
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    const HlContourSet::Box &ob = g.box[static_cast<std::size_t>(o - 1)];
    const auto outside = [&](float px, float py) {
        return !near_sides(g, o, px, py, beside) && near_sides(g, o, px, py, kHairReach) &&
               hl_winding_number(g, o, px, py) == 0;
    };
    for (int i = f; i <= l; ++i) {
        if (beyond_grown_box(ob, g.x[i], g.y[i])) continue;
        int where = 1;
        locate_point_in_contour(g, g.x[i], g.y[i], o, where);
        if (where != 0) continue;
        // The side from point i, then the side into it (each read from the
        // point that starts it, along its arc).
        for (int way = 0; way < 2; ++way) {
            const int s = way == 0 ? i : (i == f ? l : i - 1);
            const int e = s == l ? f : s + 1;
            const float r = g.r[s];
            const int kind = hl_kind_unit(g.kind[s]);
            float x0 = g.x[s], y0 = g.y[s], x1 = g.x[e], y1 = g.y[e];
            for (;;) {
                float mx = 0.f, my = 0.f;
                arc_midpoint(x0, y0, x1, y1, r, kind, mx, my);
                const double length = std::hypot(x1 - x0, y1 - y0);
                if (length <= 0.04) break;
                if (length <= kHairStep && outside(mx, my)) return true;
                if (way == 0) {
                    x1 = mx;
                    y1 = my;
                } else {
                    x0 = mx;
                    y0 = my;
                }
            }
        }
    }
    return false;
}

// How far (units) a point of one contour lies inside another at least for
// the two to share area: ink reaching less far across a counter's side (a
// serif's corner poking 0.3 units into the stroke beside it) covers a
// sliver that the rounding of the result's sides to whole units (by up to
// half a unit) may take or leave.
constexpr double kLeastDepthShared = 0.5;

// Whether contours a and b of the grouping share some area: some point of
// either lies inside the other or within the band of its sides, and some
// point of either, or the quarter, middle or three-quarter point of one of
// its sides (arcs followed), lies inside the other farther than
// kLeastDepthShared from its sides. Two contours meeting only where points
// of one lie on the other's sides (a counter whose tip touches an island
// left where another counter pinches itself), or along a sliver thinner
// than that, share none. With met, the two are known to meet: they may
// cross with no point of either inside the other (two triangles over each
// other's corners), and only the sampled points tell.
// Whether (px, py) lies inside contour q of the grouping g farther than
// kLeastDepthShared from its sides (nearer, it is no share of q's area).
bool deep_inside(const HlContourSet &g, int q, float px, float py) {
    const HlContourSet::Box &bq = g.box[static_cast<std::size_t>(q - 1)];
    if (px < bq.xmin || px > bq.xmax || py < bq.ymin || py > bq.ymax) return false;
    int where = 1;
    locate_point_in_contour(g, px, py, q, where);
    return where < 0 && !near_sides(g, q, px, py, kLeastDepthShared);
}

bool shares_area(const HlContourSet &g, int a, int b, bool met = false) {
    const auto sampled_inside = [&](int p, int q) {
        return at_some_quarter_of(
            g, p, [&](float px, float py) { return deep_inside(g, q, px, py); });
    };
    const auto touches = [&](int p, int q) {
        const int f = g.contour_first(p) - 1, l = g.contour_last(p) - 1;
        for (int i = f; i <= l; ++i) {
            int where = 1;
            locate_point_in_contour(g, g.x[i], g.y[i], q, where);
            if (where <= 0) return true;
        }
        return false;
    };
    if (!met && !touches(a, b) && !touches(b, a)) return false;
    return sampled_inside(a, b) || sampled_inside(b, a);
}

// The winding about the first, middle and last points of contour c of g of
// the contours e of set that counted(e) lets count and whose boxes come
// within a unit of c's: true, with it in winding, where all three read
// alike. With off_others at 0 or more, a point of c that lies on the outline
// of one of those, or outside it by no more than off_others from its sides
// (a counter's corner where it touches its holder or another counter), tells
// nothing of their winding about c: the middle of c's side from it (its arc
// followed) is read in its place, and where that lies so too, false. With
// side_into, the middle of c's side into the point is read then before that
// (a counter whose corner and the side from it lie along a speck of ink on
// its side).
template <class Counted>
bool set_winds_alike_about(const HlContourSet &g, int c, const HlContourSet &set,
                           Counted counted, int &winding, double off_others,
                           bool side_into = false) {
    const HlContourSet::Box &bc = g.box[static_cast<std::size_t>(c - 1)];
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    const int probes[3] = {f, f + (l - f) / 2, l};
    const auto counts = [&](int e) {
        return counted(e) && hl_boxes_overlap(bc, set.box[static_cast<std::size_t>(e - 1)], 1.f);
    };
    const auto on_others = [&](float px, float py) {
        for (int e = 1; e <= set.contour_count; ++e) {
            if (!counts(e)) continue;
            int where = 1;
            locate_point_in_contour(set, px, py, e, where);
            if (where == 0 || (where > 0 && off_others > 0.0 &&
                               near_sides(set, e, px, py, off_others)))
                return true;
        }
        return false;
    };
    winding = 0;
    for (int k = 0; k < 3; ++k) {
        float px = g.x[static_cast<std::size_t>(probes[k])],
              py = g.y[static_cast<std::size_t>(probes[k])];
        if (off_others >= 0.0 && on_others(px, py)) {
            float q[6];
            side_quarters(g, probes[k], probes[k] == l ? f : probes[k] + 1, q);
            px = q[2];
            py = q[3];
            if (on_others(px, py)) {
                if (!side_into) return false;
                side_quarters(g, probes[k] == f ? l : probes[k] - 1, probes[k], q);
                px = q[2];
                py = q[3];
                if (on_others(px, py)) return false;
            }
        }
        int w = 0;
        for (int e = 1; e <= set.contour_count; ++e)
            if (counts(e)) w += hl_winding_number(set, e, px, py);
        if (k > 0 && w != winding) return false;
        winding = w;
    }
    return true;
}

// The winding of the other contours of g that counted(e) lets count about
// contour c, as set_winds_alike_about reads it.
template <class Counted>
bool others_wind_alike_about(const HlContourSet &g, int c, Counted counted, int &winding,
                             double off_others = -1.0, bool side_into = false) {
    return set_winds_alike_about(
        g, c, g, [&](int e) { return e != c && counted(e); }, winding, off_others, side_into);
}

// The contours of the working set as the union step got them (before_n
// points in the result arrays, before the untangling cut any into loops),
// each with its box, in a set of their own (valid until the next call);
// nullptr where they do not load.
const HlContourSet *contours_as_came(const HlDriverState &d, int before_n) {
    static thread_local std::unique_ptr<HlContourSet> set;
    if (before_n < 4 || before_n > HlDriverState::kMaxPoints) return nullptr;
    if (!set) set = std::make_unique<HlContourSet>();
    HlContourSet &s = *set;
    s.reset();
    std::vector<int16_t> l(d.out_labels.begin(), d.out_labels.begin() + before_n);
    std::vector<float> x(d.out_x.begin(), d.out_x.begin() + before_n),
        y(d.out_y.begin(), d.out_y.begin() + before_n);
    int st = 0;
    hl_build_polygon(s, before_n, l.data(), x.data(), y.data(), st);
    if (st != 0 || s.contour_count < 1) return nullptr;
    s.set_end[0] = s.set_end[1] = s.contour_count;
    contour_set_boxes(s);
    return &s;
}

// The most area (square units) that the untangling may take from a contour
// or add to it, in faces of a hair, for the contour it leaves to count as
// the one that came: faces a tenth of a unit thick along 100 units.
constexpr double kHairFacesArea = 10.0;

// Whether the contours as they came (came, see contours_as_came) but
// contour c of the grouping g itself (which came as it was) wind about c
// once, as ink (turn ink_turn), alike at its probes (see
// set_winds_alike_about, with off_others and side_into). The untangling
// drops the loops of a contour crossing itself that lie within its other
// loops (a stroke's side folded
// back over the ink it bounds), so the loops may wind once about a counter
// the contour as it came winds twice about: ink there by the winding of the
// whole outline, as the letter reads it too. With past_islands, the contours
// that came within c's box (islands of ink within it, along its sides) are
// not counted: they lie on its probes and tell nothing of the winding.
bool came_winding_once_about(const HlContourSet &g, int c, const HlContourSet &came,
                             bool ink_turn, double off_others, bool side_into = false,
                             bool past_islands = false) {
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    const HlContourSet::Box &bc = g.box[static_cast<std::size_t>(c - 1)];
    // c as it came: the contour of came whose box is c's and whose outline
    // passes through c's first and middle points.
    int self = 0;
    for (int e = 1; e <= came.contour_count && self == 0; ++e) {
        const HlContourSet::Box &be = came.box[static_cast<std::size_t>(e - 1)];
        if (std::fabs(be.xmin - bc.xmin) > 0.5f || std::fabs(be.xmax - bc.xmax) > 0.5f ||
            std::fabs(be.ymin - bc.ymin) > 0.5f || std::fabs(be.ymax - bc.ymax) > 0.5f)
            continue;
        bool on = true;
        for (const int i : {f, f + (l - f) / 2}) {
            int where = 1;
            locate_point_in_contour(came, g.x[static_cast<std::size_t>(i)],
                                    g.y[static_cast<std::size_t>(i)], e, where);
            on = on && where == 0;
        }
        if (on) self = e;
    }
    // Or, where none is, the one whose box holds c's, whose outline passes
    // through every point of c and whose area is c's but for kHairFacesArea:
    // the untangling cut off a stub that ran out along c's side and back
    // over it (a face of no area, 20 units long), and c's box is smaller
    // than the one it came with.
    for (int e = 1; e <= came.contour_count && self == 0; ++e) {
        if (!hl_box_within(bc, came.box[static_cast<std::size_t>(e - 1)], 0.5f) ||
            std::fabs(contour_doubled_area(came, e) - contour_doubled_area(g, c)) >
                2.0 * kHairFacesArea)
            continue;
        bool on = true;
        for (int i = f; i <= l && on; ++i) {
            int where = 1;
            locate_point_in_contour(came, g.x[static_cast<std::size_t>(i)],
                                    g.y[static_cast<std::size_t>(i)], e, where);
            on = where == 0;
        }
        if (on) self = e;
    }
    if (self == 0) return false;
    int winding = 0;
    return set_winds_alike_about(
               g, c, came,
               [&](int e) {
                   return e != self &&
                          !(past_islands &&
                            hl_box_within(came.box[static_cast<std::size_t>(e - 1)], bc, 1.f));
               },
               winding, off_others, side_into) &&
           winding == (ink_turn ? 1 : -1);
}

// Whether contour c of the grouping g came passing one place twice, its
// points perhaps nudged since (see nudge_points): two of its points lie
// within kNudgedBesideSide of each other across and along, with more than a
// unit of the contour between them either way.
bool touched_itself_as_came(const HlContourSet &g, int c) {
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    if (l - f < 3) return false;
    // The length of the contour's chords from its first point to each point,
    // and its points in the order of x.
    static thread_local std::vector<double> along;
    static thread_local std::vector<int> by_x;
    along.assign(static_cast<std::size_t>(l - f + 2), 0.0);
    by_x.clear();
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        along[static_cast<std::size_t>(i - f + 1)] =
            along[static_cast<std::size_t>(i - f)] +
            std::hypot(static_cast<double>(g.x[j]) - g.x[i], static_cast<double>(g.y[j]) - g.y[i]);
        by_x.push_back(i);
    }
    std::sort(by_x.begin(), by_x.end(), [&](int a, int b) { return g.x[a] < g.x[b]; });
    const double total = along.back();
    for (std::size_t a = 0; a < by_x.size(); ++a)
        for (std::size_t b = a + 1; b < by_x.size(); ++b) {
            const int i = std::min(by_x[a], by_x[b]), j = std::max(by_x[a], by_x[b]);
            if (g.x[by_x[b]] - g.x[by_x[a]] > kNudgedBesideSide) break;
            if (std::fabs(g.y[i] - g.y[j]) > kNudgedBesideSide) continue;
            const double between =
                along[static_cast<std::size_t>(j - f)] - along[static_cast<std::size_t>(i - f)];
            if (between > 1.0 && total - between > 1.0) return true;
        }
    return false;
}

// Whether counters cross their holders (see sides_cross), as the tries of
// the current union read them from the outline's points as they came. The
// tries with the points nudged by hundredths of a unit take that reading of
// a counter and its holder where no contour was cut at its crossings and the
// contours are the same: a counter whose side runs along its holder's side
// (a lens between a letter's bowl and stem lying on the stem's edge) is
// nudged a hundredth across it, which reads as a tip poking across the
// side, and the counter would be filled as ink; a tip poking across by less
// than a nudge could as well be moved back onto the side.
// So too whether a counter lies within its holder (see lies_within): a
// counter whose tip came a tenth of a unit out across its holder's side is
// read outside it, ink, as the points came; nudged, the tip may come within
// the nudge's allowance of the side (see kNudgedBesideSide), and the counter
// taken out would come back a hole where the tries as they came keep it ink.
struct CountersCrossingAsCame {
    // A counter and its holder (contour numbers and first points, as the
    // tries read them) and the answer read for them.
    struct Pair {
        int counter, holder;
        float cx, cy, hx, hy;
        bool crossed;
    };
    bool nudged = false; // the try under way has its points nudged
    int contours = -1;   // the contours of the tries read as they came, or -1
    std::vector<Pair> pairs, within;
    // Whether counter c crosses holder o (g's contours, as the try reads
    // them, none cut unless cut): as the points came where that was read,
    // else by cross().
    template <class Cross>
    bool crosses(const HlContourSet &g, bool cut, int c, int o, Cross cross) {
        return read_as_came(pairs, g, cut, c, o, cross);
    }
    // Whether counter c lies within holder o, read so too (inside by
    // lies_within()).
    template <class Inside>
    bool lies_within_holder(const HlContourSet &g, bool cut, int c, int o, Inside inside) {
        return read_as_came(within, g, cut, c, o, inside);
    }
    void forget() {
        contours = -1;
        pairs.clear();
        within.clear();
    }

  private:
    // The answer of ask() for counter c and holder o, as the points came
    // where it was read in answers.
    template <class Ask>
    bool read_as_came(std::vector<Pair> &answers, const HlContourSet &g, bool cut, int c, int o,
                      Ask ask) {
        if (cut) return ask();
        const auto fx = [&](int k) {
            return g.x[static_cast<std::size_t>(g.contour_first(k) - 1)];
        };
        const auto fy = [&](int k) {
            return g.y[static_cast<std::size_t>(g.contour_first(k) - 1)];
        };
        // The same pair, its first points nudged by hundredths at most.
        const auto read = [&](const Pair &p) {
            return p.counter == c && p.holder == o && std::fabs(p.cx - fx(c)) < 0.5f &&
                   std::fabs(p.cy - fy(c)) < 0.5f && std::fabs(p.hx - fx(o)) < 0.5f &&
                   std::fabs(p.hy - fy(o)) < 0.5f;
        };
        if (nudged) {
            if (contours == g.contour_count)
                for (const Pair &p : answers)
                    if (read(p)) return p.crossed;
            return ask();
        }
        if (contours != g.contour_count) {
            forget();
            contours = g.contour_count;
        }
        for (const Pair &p : answers)
            if (read(p)) return p.crossed;
        const bool answer = ask();
        answers.push_back(Pair{c, o, fx(c), fy(c), fx(o), fy(o), answer});
        return answer;
    }
};
CountersCrossingAsCame &counters_crossing_as_came() {
    static thread_local CountersCrossingAsCame as_came;
    return as_came;
}

// A chain of the grouping whose head turns against the largest contour of
// the outline and lies within a chain head of the other turn (see
// lies_within) is a counter of that contour: it heads a chain of its own
// only because it touches its holder or another counter, or because a chain
// came between them. Read by its depth it would be ink, and the union would
// fill it. Such a counter goes into a part of its own, taken out of the
// working set (mode 1) right after the part that holds its holder; its parts
// in subtract, the parts grouped with the part that precedes them in
// group_first (the first part of each group holds ink). A counter stays as
// it is read where another ink contour of its holder's part or of one before
// it covers some of it (see shares_area: touching it in points passes; ink
// of later parts is merged after the take-out, those parts joining the
// holder's group; an island of ink within the counter, a chain of that one
// contour, leaves its part for one of its own merged right after the
// take-out, in the holder's group; where all the ink over counters of one
// holder's part lies in parts before it, or is merged after the take-out,
// that part goes first with its counters taken out and the others follow
// in one group, unless a counter taken out has its holder before it), where
// it crosses its holder (see sides_cross; touching it passes), and where it lies
// within a larger contour of its own turn (a counter of a counter, or
// counters overlapping: the take-out would clear what they share). false,
// the parts as they came, when there is no such counter. Every part holds a
// contour, so there are no more parts than contours. whole, where given,
// tells which contours came as they were (not loops of a contour cut at its
// crossings): only those are taken out, and only of holders that came so or
// of loops that kept the turn of the outline's largest contour as it came
// (came_turn, 1 counter-clockwise, -1 clockwise, 0 unknown), where the
// counter touches one that the grouping nests in the loop's chain (or a
// string of counters that ends at one, or the loop itself where its chain
// nests a counter, or a string of counters that ends at the loop there), the
// other contours wind about it once, as ink, and no
// ink but its holder's covers it. A loop turning against the ink is taken
// out too, of a loop alone, where it touches a hole nested in that loop's
// chain (or a string of counters that ends at one) and the rest holds as
// for a counter that came as it was, whatever the turn it came with.
// clear, where given, tells whether no ink but its holder's shares area with
// any counter taken out (no island, no ink of another part over it): such
// counters may as well come out of the union of all the ink.
// stranded, where given, gets each counter covered by ink of a part before
// its holder's that could not be taken out so (its holder's part cannot go
// first), with its holder: (counter, holder) in the grouping's numbers.
// hairs, where given with whole, tells which of the contours whole marks
// came crossing or touching themselves in faces of a hair only, which the
// untangling took out (see mark_contours_changed_by_hairs).
// came_n, where not 0, is the number of points of the contours as the union
// step got them, before the untangling (see contours_as_came): a loop holds
// a counter only where those wind about it once too.
bool take_out_held_counters(HlDriverState &d, std::vector<char> &subtract,
                            std::vector<char> &group_first, const std::vector<char> *whole,
                            int came_turn, bool *clear = nullptr,
                            std::vector<std::pair<int, int>> *stranded = nullptr,
                            const std::vector<char> *hairs = nullptr,
                            const std::vector<char> *alone = nullptr, int came_n = 0) {
    if (clear) *clear = true;
    // The contours as they came, read where a loop may hold a counter.
    const HlContourSet *came = nullptr;
    bool came_read = false;
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    if (d.part_count < 2 || g.chain_count < 2 || nc != d.contour_count) return false;
    std::vector<double> area;
    const int largest = doubled_areas(g, area);
    const bool ink_turn = area[static_cast<std::size_t>(largest)] > 0.0;
    if (area[static_cast<std::size_t>(largest)] == 0.0) return false;
    const auto inks = [&](int c) {
        const double a = area[static_cast<std::size_t>(c - 1)];
        return a != 0.0 && (a > 0.0) == ink_turn;
    };
    // The part of each contour.
    std::vector<int> part_of(static_cast<std::size_t>(nc), -1);
    for (int p = 0, i = 0; p < d.part_count; ++p)
        for (; i < d.part_end[static_cast<std::size_t>(p)]; ++i)
            part_of[static_cast<std::size_t>(d.part_list[static_cast<std::size_t>(i)] - 1)] = p;
    // The chain of each contour.
    std::vector<int> chain_of(static_cast<std::size_t>(nc), -1);
    for (int k = 0; k < g.chain_count; ++k)
        for (int c = g.chain_head[static_cast<std::size_t>(k)];
             c <= g.chain_end[static_cast<std::size_t>(k)]; ++c)
            chain_of[static_cast<std::size_t>(c - 1)] = k;
    // A loop of a contour cut at its crossings turns by where that contour
    // winds, read alone (ink wherever it winds at all, a counter's loops
    // too), not by the letter's turns: one that the grouping nests in a
    // chain after its head is a hole of that head, and covers no counter.
    const auto cut_hole = [&](int e) {
        const auto k = static_cast<std::size_t>(chain_of[static_cast<std::size_t>(e - 1)]);
        return whole && !(*whole)[static_cast<std::size_t>(e - 1)] && g.chain_head[k] != e;
    };
    // The holder's part of each chain taken out, or -1.
    std::vector<int> holder_part(static_cast<std::size_t>(g.chain_count), -1);
    // Of each island within a counter taken out (a chain of one ink contour
    // listed no later than the holder's part), the holder's part it is merged
    // after, or -1; and whether a chain's head holds a counter taken out.
    std::vector<int> island_after(static_cast<std::size_t>(g.chain_count), -1);
    std::vector<char> holds(static_cast<std::size_t>(g.chain_count), 0);
    // Whether a counter touching a chain's head was taken out of it for
    // that touch alone, the head a loop that is all the untangling gave of
    // its contour (see lone_loop below).
    std::vector<char> held_by_lone_loop(static_cast<std::size_t>(g.chain_count), 0);
    std::vector<int> islands;
    // Of each holder's part, the last part that covers one of its counters
    // taken out, or -1.
    std::vector<int> group_until(static_cast<std::size_t>(d.part_count), -1);
    // The counters covered only by ink of parts before their holder's (and
    // by ink merged after the take-out), each chain with its holder's part.
    struct AheadCounter {
        int chain, holder, holder_contour;
    };
    std::vector<AheadCounter> ahead;
    // The counters left as the grouping reads them for ink sharing their
    // area though a loop holds them, each with that loop, (counter, loop);
    // and the chains taken out of loops with no other ink over them, each
    // with its counter and loop.
    std::vector<std::pair<int, int>> kept_in_loop;
    struct TakenFromLoop {
        int chain, counter, holder_contour;
    };
    std::vector<TakenFromLoop> taken_from_loop;
    // Whether contours a and b of the grouping meet.
    const auto meet = [&](int a, int b) {
        return hl_boxes_overlap(g.box[static_cast<std::size_t>(a - 1)],
                                g.box[static_cast<std::size_t>(b - 1)], 1.f) &&
               contours_intersect_boxed(g, a, b);
    };
    // Whether contour e (not c) is a counter heading a chain of its own, as
    // the grouping reads a counter that touches another one in a point.
    const auto lone_counter = [&](int e, int c) {
        return e != c && area[static_cast<std::size_t>(e - 1)] != 0.0 && !inks(e) &&
               g.chain_head[static_cast<std::size_t>(chain_of[static_cast<std::size_t>(e - 1)])] ==
                   e;
    };
    // Whether counter c touches two other counters.
    const auto links_counters = [&](int c) {
        int met = 0;
        for (int e = 1; e <= nc && met < 2; ++e)
            met += e != c && !inks(e) && meet(c, e) ? 1 : 0;
        return met >= 2;
    };
    // Whether counter c touches a counter that the grouping nests in chain
    // h (after its head), or a loop of a contour cut at its crossings that it
    // nests so (a hole of the head by its depth, however the loop turns: a
    // counter crossing itself), directly or along a string of counters
    // heading chains of their own, each touching the next in a point (a
    // bowl's counter touching a wedge that touches a hole of the loop).
    static thread_local std::vector<int> strung_list;
    static thread_local std::vector<char> strung;
    const auto touches_nested_hole = [&](int c, int h) {
        const int head = g.chain_head[static_cast<std::size_t>(h)];
        const int end = g.chain_end[static_cast<std::size_t>(h)];
        strung_list.assign(1, c);
        strung.assign(static_cast<std::size_t>(nc) + 1, 0);
        strung[static_cast<std::size_t>(c)] = 1;
        for (std::size_t i = 0; i < strung_list.size(); ++i) {
            const int s = strung_list[i];
            for (int e = head + 1; e <= end; ++e)
                if (e != c && (!inks(e) || cut_hole(e)) && meet(s, e)) return true;
            for (int e = 1; e <= nc; ++e) {
                if (strung[static_cast<std::size_t>(e)] || !lone_counter(e, c) || !meet(s, e))
                    continue;
                strung[static_cast<std::size_t>(e)] = 1;
                strung_list.push_back(e);
            }
        }
        return false;
    };
    // Whether contour c's reading, as it came, crosses itself.
    const auto reading_crosses_itself = [&](int c) {
        const int f = d.contour_first[static_cast<std::size_t>(c - 1)];
        const int l = d.contour_last[static_cast<std::size_t>(c - 1)];
        if (f < 1 || l < f + 3 || l > d.input_n) return false;
        const auto uf = static_cast<std::size_t>(f - 1);
        return outline_reading_crosses(l - f + 1, d.in_labels.data() + uf, d.in_x.data() + uf,
                                       d.in_y.data() + uf);
    };
    bool any = false;
    // A contour cut at its crossings becomes loops that turn as ink, however
    // it came. Where the outline's largest contour came turning the other
    // way, a contour that came as it was and turns like the loops turns
    // against that contour as it came: a counter by its turn, which the
    // grouping nests in the loop holding it as a hole by its depth. One that
    // heads a chain of its own there (its tip or corner on the loop's side,
    // or within the contact band of it) would be read as ink, filled beside
    // the others of its kind that the loop's chain nests as holes, and the
    // union would match neither the letter nor the winding of all its
    // contours. It is taken out of the loop, as the winding of the whole
    // outline reads it, where the loop's chain nests such a counter, it is
    // its chain alone, lies within the loop (a tip across the loop's side by
    // less than kTipAcrossLoop read as on it) crossing it nowhere, the
    // others wind about it once as the loop does (and the contours as they
    // came once as they turned), and no other ink shares its area. A small
    // thin counter or a sliver stays as it is read.
    const bool loops_turned = whole && came_turn != 0 && came_turn != (ink_turn ? 1 : -1);
    const auto turned_counter = [&](int e) {
        return loops_turned && (*whole)[static_cast<std::size_t>(e - 1)] && inks(e);
    };
    const auto thin_counter = [&](int c) {
        const double a = std::fabs(area[static_cast<std::size_t>(c - 1)]);
        const double length = contour_length(g, c);
        return (a < 2.0 * kLeastCounterTakenOut && a < kLeastWidthTakenOut * length) ||
               (a < kLeastSliverTakenOut * length && greatest_width(g, c) <= kLeastSliverTakenOut);
    };
    // Whether some points of contour e lie inside contour o and others
    // outside it, beyond the band of its sides.
    const auto points_across = [&](int e, int o) {
        bool in = false, out = false;
        for (int i = g.contour_first(e) - 1; i < g.contour_last(e) && !(in && out); ++i) {
            int where = 1;
            locate_point_in_contour(g, g.x[i], g.y[i], o, where);
            in = in || where < 0;
            out = out || where > 0;
        }
        return in && out;
    };
    // Whether contour e turns against the ink, crosses holder o (farther
    // than a hair: the same reading as for a counter, whose points outside
    // it show that as its sides do) and lies within no ink contour: a stroke
    // drawn inside out, which stays ink. A small thin one or a sliver, ink or
    // not within the rounding, tells nothing.
    // A holder reads a corner of a counter within kCornerAcrossLoop across
    // its side as on it where it is a loop of a contour cut at its crossings
    // or came touching itself (see below): so too a corner of such a stroke,
    // and its points are read by its sides alone (a point a hair outside
    // such a holder lies on its side).
    const auto reads_corners_on = [&](int o) {
        return (whole && !(*whole)[static_cast<std::size_t>(o - 1)]) ||
               touched_itself_as_came(g, o);
    };
    const auto inside_out_across = [&](int e, int o) {
        const auto ue = static_cast<std::size_t>(e - 1);
        if (e == o || area[ue] == 0.0 || inks(e) || !meet(e, o) ||
            !(reads_corners_on(o)
                  ? sides_cross(g, e, o, kBesideSide, kCornerAcrossLoop, kLeastDepthShared)
                  : points_across(e, o) ||
                        sides_cross(g, e, o, kBesideSide, 0.0, kLeastDepthShared)) ||
            thin_counter(e))
            return false;
        // Crossing o, e lies not within it, though every point of it may
        // (a lens whose arc bows out across o's side between its points).
        for (int h = 1; h <= nc; ++h)
            if (h != e && h != o && inks(h) &&
                std::fabs(area[static_cast<std::size_t>(h - 1)]) > std::fabs(area[ue]) &&
                hl_box_within(g.box[ue], g.box[static_cast<std::size_t>(h - 1)], 1.f) &&
                lies_within(g, e, h))
                return false;
        return true;
    };
    // Whether such a stroke other than counter c crosses holder o.
    const auto counter_across_holder = [&](int c, int o) {
        for (int e = 1; e <= nc; ++e)
            if (e != c && inside_out_across(e, o)) return true;
        return false;
    };
    // Whether contour e reaches outside contour o farther than
    // kLeastDepthShared from its sides: at a point of e, or at the quarter,
    // middle or three-quarter point of a side (arcs followed).
    const auto reaches_far_outside = [&](int e, int o) {
        const auto far_out = [&](float px, float py) {
            int where = 1;
            locate_point_in_contour(g, px, py, o, where);
            return where > 0 && !near_sides(g, o, px, py, kLeastDepthShared);
        };
        return at_some_quarter_of(g, e, far_out);
    };
    // Whether such a stroke other than counter c crosses holder o, reaching
    // outside it farther than a corner a hair across its side does.
    const auto counter_far_across_holder = [&](int c, int o) {
        for (int e = 1; e <= nc; ++e)
            if (e != c && inside_out_across(e, o) && reaches_far_outside(e, o)) return true;
        return false;
    };
    const auto turned_counter_of = [&](int c, int h) {
        const int o = g.chain_head[static_cast<std::size_t>(h)];
        const auto uc = static_cast<std::size_t>(c - 1), uo = static_cast<std::size_t>(o - 1);
        if (o == c || (*whole)[uo] || std::fabs(area[uo]) <= std::fabs(area[uc])) return false;
        // A speck or a sliver nested so (a hole or ink within the rounding)
        // tells nothing of how the loop's chain reads its counters: taken
        // out beside it, the counters it touches came back as holes while
        // others of their kind that cannot be taken out (crossing the loop,
        // holding ink) were filled, a union that matched neither reading.
        bool nests = false;
        for (int e = o + 1; e <= g.chain_end[static_cast<std::size_t>(h)] && !nests; ++e)
            nests = turned_counter(e) && !thin_counter(e);
        if (!nests || g.chain_end[static_cast<std::size_t>(chain_of[uc])] != c ||
            !hl_box_within(g.box[uc], g.box[uo], 1.f) || !lies_within(g, c, o, kTipAcrossLoop) ||
            sides_cross(g, c, o, kBesideSide, kTipAcrossLoop))
            return false;
        int winding = 0;
        if (!others_wind_alike_about(g, c, [](int) { return true; }, winding, kTipAcrossLoop) ||
            winding != (ink_turn ? 1 : -1))
            return false;
        for (int e = 1; e <= nc; ++e)
            if (e != c && e != o && inks(e) &&
                hl_boxes_overlap(g.box[uc], g.box[static_cast<std::size_t>(e - 1)], 1.f) &&
                shares_area(g, e, c))
                return false;
        // So must the contours as they came, as ink of the turn they came
        // with: the untangling drops a loop lying within the contour's other
        // loops (a lobe folded back over the ink, wound twice there), and
        // the loops may wind once about a counter that the contour as it
        // came winds twice about, ink by the winding of the whole outline.
        if (came_n > 0 && !came_read) {
            came = contours_as_came(d, came_n);
            came_read = true;
        }
        return came_n == 0 ||
               (came && came_winding_once_about(g, c, *came, came_turn > 0, kTipAcrossLoop));
    };
    for (int k = 0; k < g.chain_count; ++k) {
        const int c = g.chain_head[static_cast<std::size_t>(k)];
        const double a = area[static_cast<std::size_t>(c - 1)];
        if (a != 0.0 && turned_counter(c)) {
            for (int h = 0; h < g.chain_count && !thin_counter(c); ++h) {
                if (!turned_counter_of(c, h)) continue;
                const int o = g.chain_head[static_cast<std::size_t>(h)];
                holder_part[static_cast<std::size_t>(k)] = part_of[static_cast<std::size_t>(o - 1)];
                holds[static_cast<std::size_t>(h)] = 1;
                any = true;
                break;
            }
            continue;
        }
        if (a == 0.0 || inks(c)) continue;
        // A counter whose reading crosses itself (a lens whose side into its
        // tip passes a fraction of a unit beyond its first point, across its
        // first side, a twist the kernels read as a touch) is no counter of
        // a letter: its faces wind both ways, and the letter reads it as
        // ink.
        if (reading_crosses_itself(c)) continue;
        // A loop of a contour cut at its crossings that turns against the
        // ink heads a chain of its own as a counter only where it touches a
        // hole that the grouping nests in the chain of a loop holding it (a
        // hole of that loop too, the two meeting in a crossing of the contour
        // with a wedge of ink between them): read by its depth it would be
        // filled beside that hole. It is taken out of the loop that holds it
        // alone (see below), but not where it is thinner than
        // kLeastWidthTakenOut on the mean (read as ink, within the rounding).
        const bool cut_counter = whole && !(*whole)[static_cast<std::size_t>(c - 1)];
        if (cut_counter && std::fabs(a) < kLeastWidthTakenOut * contour_length(g, c)) continue;
        // A small counter stays as it is read where it is thin too: on the
        // mean, and across itself. The mean bounds how far a point lies from
        // the sides of a convex counter only: a lobe at the end of a long thin
        // tail (a wedge that runs under a unit wide for 20 units, then opens
        // to 4.5 across) is thin on the mean, but read as ink it fills a
        // place wider than the rounding.
        if (std::fabs(a) < 2.0 * kLeastCounterTakenOut &&
            std::fabs(a) < kLeastWidthTakenOut * contour_length(g, c) &&
            greatest_width(g, c) <= 2.0 * kLeastWidthTakenOut)
            continue;
        // Beside cut contours, a sliver of a counter (thinner on the mean than
        // kLeastSliverTakenOut, and nowhere wider than that across itself)
        // stays as it is read: read as ink it strays less than the checks of
        // cut outlines allow, taken out beside others it may come back
        // misshapen. A counter thin on the mean whose sides run apart in its
        // middle (a lens along its holder's side) is no sliver: read as ink,
        // its far side lies its width off the union's outline there. Not a
        // link of a string of counters (touching two of them): read as ink it
        // parts the counters it links, a wedge between their tips, and the
        // holes' outline strays by the wedge's length there; a loop that holds
        // the string may take it out with them. Nor a cut counter: read as ink
        // it joins the wedge of ink that parts it from the hole it touches,
        // and the outline, that hole's side, strays from its far side by the
        // widths of both.
        const bool thin = whole && !cut_counter &&
                          std::fabs(a) < kLeastSliverTakenOut * contour_length(g, c);
        const bool sliver = thin && greatest_width(g, c) <= kLeastSliverTakenOut;
        if (sliver && !links_counters(c)) continue;
        // Whether the other contours wind about the counter once, as ink
        // (asked once, where a loop may hold it; -1 until then), and whether
        // that was read past its first corner and the side from it at the
        // side into the corner (see side_into of set_winds_alike_about).
        int wound_once = -1;
        bool read_side_into = false;
        // A counter thin on the mean but no sliver is taken out only where
        // the others wind about it once: where they wind twice (a lens
        // within ink drawn over itself), the winding of the whole outline
        // reads it as ink, as the grouping does. A corner of it that lies
        // on another contour's outline tells nothing of their winding (a
        // wedge between a lens's tip and its holder's side, each of its
        // three points a probe, two of them on those): the middle of its
        // side from there is read instead. So too a corner lying outside
        // by less than kCornerAcrossLoop, but then only a holder that
        // reads such a corner as on its side may hold the counter.
        bool corner_across = false;
        if (thin && !sliver) {
            int winding = 0;
            wound_once = others_wind_alike_about(g, c, [](int) { return true; }, winding, 0.0) &&
                         winding == (ink_turn ? 1 : -1);
            if (!wound_once) {
                corner_across = others_wind_alike_about(g, c, [](int) { return true; }, winding,
                                                        kCornerAcrossLoop) &&
                                winding == (ink_turn ? 1 : -1);
                if (!corner_across) continue;
                wound_once = 1;
            }
        }
        for (int h = 0; h < g.chain_count; ++h) {
            const int o = g.chain_head[static_cast<std::size_t>(h)];
            if (o == c || !inks(o) ||
                std::fabs(area[static_cast<std::size_t>(o - 1)]) <= std::fabs(a))
                continue;
            // Nor does a loop of a contour cut at its crossings (or one that
            // touches itself) hold a counter: its loops may wind over one
            // another there, and a contour turning against them within them
            // may be a stroke drawn inside out, ink. Unless it touches a
            // counter (or a loop of one cut at its crossings) that the
            // grouping nests in the loop's chain (a hole of the loop: the
            // counter heads a chain of its own only because it touches
            // that one, or one of a string of counters touching each other
            // in points that ends there, and read by its depth it would be
            // filled, unlike the counter it touches), or touches the loop
            // itself where its chain nests a counter, or one of a string of
            // counters that touches it there (a lens whose tip touches a
            // wedge on the loop's side: read by its depth, it would be filled
            // beside that hole), the loops kept the outline's turn (the
            // counter, as it came, turns against the outline's largest
            // contour), the others wind about it just once, as ink
            // (no loops lie over one another there), and no other ink covers
            // it: the winding of the whole outline (which the checks of cut
            // outlines read) takes it for a hole, as the loop's chain does
            // the counters it nests.
            // A cut counter is held by a loop alone, whose nested hole it
            // touches: the untangling made it and that loop of one contour's
            // winding, the counter turning against the loop whichever way
            // the contour came. Or, where it is all the untangling gave of
            // its contour, by a loop that is all it gave of its own, that it
            // touches (see lone_cut below).
            const bool loop = whole && !(*whole)[static_cast<std::size_t>(o - 1)];
            if (corner_across && !reads_corners_on(o)) continue;
            if (sliver && !loop) continue;
            if (cut_counter && !loop) continue;
            // Whether the counter is a loop that is all the untangling gave
            // of its contour, held by such a loop (see lone_loop below).
            bool lone_cut = false;
            // Whether it is held for its touch with such a loop alone.
            bool by_lone_loop = false;
            // Whether contour k is a loop that is all the untangling gave of
            // its contour (see loops_cut_alone).
            const auto cut_alone = [&](int k) {
                return alone && alone->size() == static_cast<std::size_t>(nc) &&
                       (*alone)[static_cast<std::size_t>(k - 1)];
            };
            if (loop) {
                if (!cut_counter && came_turn != (ink_turn ? 1 : -1)) continue;
                if (!touches_nested_hole(c, h)) {
                    // Whether it touches a loop that is all the untangling
                    // gave of its contour (the faces it cut off dropped, see
                    // loops_cut_alone), whether or not that loop's chain
                    // nests a counter: no loops of that contour wind over
                    // one another, and the counter (a lens between two
                    // bowls, its tip on the loop's side) heads a chain of its
                    // own only for that touch. Read by its depth it would be
                    // filled, which neither the letter nor the winding of
                    // all the contours reads, and the checks, reading the
                    // input by its chains, would pass that.
                    const bool lone_loop = cut_alone(o) && contours_intersect_boxed(g, c, o);
                    // A cut counter touching such a loop is held by it where
                    // it is all the untangling gave of its own contour too (a
                    // sliver between two strokes whose side came folded back
                    // over itself, the fold cut off) and the loops kept the
                    // outline's turn: it turns as it came, against the
                    // outline's largest contour, a counter as one that came
                    // as it was. Ink within it (a speck along its side) is
                    // merged after the take-out, as for a holder that came as
                    // it was.
                    lone_cut = cut_counter && lone_loop && cut_alone(c) &&
                               came_turn == (ink_turn ? 1 : -1);
                    if (cut_counter && !lone_cut) continue;
                    bool nests = false;
                    for (int e = o + 1; e <= g.chain_end[static_cast<std::size_t>(h)] && !nests;
                         ++e)
                        nests = e != c && !inks(e);
                    // It touches the loop, or is strung to a counter that
                    // does (the string touches_nested_hole left).
                    bool on_loop = nests && contours_intersect_boxed(g, c, o);
                    for (std::size_t i = 1; nests && !on_loop && i < strung_list.size(); ++i)
                        on_loop = meet(strung_list[i], o);
                    // Or it meets no contour at all and lies in a chain after
                    // the one that follows the loop's: it heads a chain of its
                    // own only because a chain came between them (a counter
                    // touching a hole of the loop, listed before it). Listed
                    // before that chain, the grouping nests it in the loop's
                    // chain as a hole; read by its depth it would be filled
                    // beside the holes the loop's chain nests (two slits
                    // along a bowl's side kept as ink below a wedge taken
                    // out), and the union would match neither the letter
                    // nor the winding of all its contours.
                    // So too within a loop that is all the untangling gave
                    // of its contour, whether or not its chain nests a
                    // counter, where a counter touching the loop was taken
                    // out of it for that touch (see lone_loop below), its
                    // chain the one between them: with that one a hole, the
                    // parts are merged one by one, and the counter apart,
                    // read by its depth in a part before the loop's, was
                    // filled (a lens between two bowls beside a sliver taken
                    // out that shares two corners with the loop). With
                    // nothing taken out, the union of the whole outline keeps
                    // it a hole.
                    bool apart = (nests || (cut_alone(o) &&
                                            held_by_lone_loop[static_cast<std::size_t>(h)])) &&
                                 !on_loop && chain_of[static_cast<std::size_t>(c - 1)] > h + 1;
                    for (int e = 1; apart && e <= nc; ++e) apart = e == c || !meet(c, e);
                    // Or it touches such a loop (see lone_loop above).
                    // So too one strung to a counter that touches such a loop
                    // (the string touches_nested_hole left): a lens whose tip
                    // touches a wedge on the loop's side. Left to its depth
                    // beside the wedge taken out, the lens was filled, and
                    // the checks, reading the wedge as a hole and the lens
                    // by its chain, passed that; with nothing taken out, the
                    // union of the whole outline kept it a hole.
                    bool strung_to_lone_loop = false;
                    for (std::size_t i = 1; !lone_loop && !strung_to_lone_loop &&
                                            i < strung_list.size() && cut_alone(o);
                         ++i)
                        strung_to_lone_loop = meet(strung_list[i], o);
                    if (!on_loop && !apart && !lone_loop && !strung_to_lone_loop) continue;
                    by_lone_loop = !on_loop && !apart;
                }
                // A cut counter held so may have a speck of ink along its
                // side (see lone_cut above), its first corner and the side
                // from it lying along the speck, which tell nothing of the
                // winding about it: the side into that corner is read then.
                // Left to its depth, the counter was filled beside the
                // counters taken out of the loop for their touches.
                // Of a cut counter held so, islands of ink within it that
                // touch it (chains of one contour each, ink along its sides,
                // as a sliver's fold cut off leaves the island that ran back
                // along it) lie on its probes: they tell nothing of the
                // winding about it and are not counted (they are merged after
                // the take-out, see below).
                const auto island = [&](int e) {
                    if (e == c || !inks(e) || !meet(c, e)) return false;
                    const auto ke =
                        static_cast<std::size_t>(chain_of[static_cast<std::size_t>(e - 1)]);
                    return g.chain_head[ke] == e && g.chain_end[ke] == e && lies_within(g, e, c);
                };
                // The side into the first corner is read as well for a
                // counter whose side passes a hair outside the loop (see
                // side_passes_a_hair_across) and which lies within it, a
                // point outside by less than kCornerAcrossLoop read as on its
                // side: where its first corner lies on the loop's side and
                // the side from it runs along that side a hair outside it,
                // the two tell nothing of the winding about it. Left to its
                // depth, such a counter was filled beside another counter of
                // the loop crossing it by a hair elsewhere that was taken
                // out as a hole: a region of neither the letter's reading
                // nor the winding of all the contours. (Asked only where the
                // first reading gave up: wherever the side from the corner
                // tells, the side into it is not read.)
                const auto winds_once = [&](bool side_into) {
                    int winding = 0;
                    return others_wind_alike_about(
                               g, c, [&](int e) { return !lone_cut || !island(e); }, winding,
                               kCornerAcrossLoop, side_into) &&
                           winding == (ink_turn ? 1 : -1);
                };
                if (wound_once < 0) {
                    read_side_into = lone_cut;
                    wound_once = winds_once(read_side_into);
                    if (!wound_once && !read_side_into &&
                        side_passes_a_hair_across(g, c, o, kBesideSide, 0.0) &&
                        lies_within(g, c, o, kCornerAcrossLoop)) {
                        read_side_into = true;
                        wound_once = winds_once(true);
                    }
                }
                if (!wound_once) continue;
                // So must the contours as they came: the loops wind once
                // where the untangling dropped a loop lying over the others.
                if (came_n > 0 && !came_read) {
                    came = contours_as_came(d, came_n);
                    came_read = true;
                }
                if (came_n > 0 &&
                    (!came || !came_winding_once_about(g, c, *came, ink_turn, kCornerAcrossLoop,
                                                       read_side_into, lone_cut)))
                    continue;
            }
            if (!hl_box_within(g.box[static_cast<std::size_t>(c - 1)],
                               g.box[static_cast<std::size_t>(o - 1)], 1.f))
                continue;
            // A counter held by a loop may have a corner that came across
            // the loop's side by less than kCornerAcrossLoop: read as on it.
            // Read from nudged points, a counter's corner that came on its
            // holder's corner may lie outside it by the nudge: read as on its
            // side too, as the tries of the points as they came read it
            // (taken out there, a counter left ink on a nudged try would be
            // filled beside the others taken out as holes).
            // So may one held by a contour that came touching itself in a
            // point, by as much as a loop's, whether the try's nudge parted
            // the touch or the untangling left it uncut (a contour it changed
            // only in a needle's tip elsewhere, read as one that came as it
            // was): the letter holds no counters in such a contour, but the
            // check of the union reads those nested in it as holes (as the
            // winding of the whole outline does), and the merge takes them
            // out so. Read as crossing its holder, a counter whose corner
            // lies a hair across the holder's side would be filled beside
            // them, and the union would match neither reading. So too one
            // held by a contour that the untangling changed only in faces of
            // a hair (a spike folded back onto the side it left, its corner
            // on that side but on none of its points): as it came, the holder
            // touched itself there, though the grouping reads it without.
            // So too a counter's corner that came on the tip of a notch of
            // its holder and that the rounding of the counter's points put a
            // hair across the notch's side, its sides back on the holder
            // within a tenth of a unit (see corner_a_hair_across): beyond the
            // band of the side, it made the counter head a chain of its own,
            // ink by its depth, beside a counter at another notch tip that
            // the grouping nests as a hole (two counters of a grown x whose
            // corners lie 0.06 units across one tip and 0.0002 off the other).
            double across = loop ? kCornerAcrossLoop
                                 : counters_crossing_as_came().nudged ? kNudgedBesideSide : 0.0;
            const bool within =
                loop ? lies_within(g, c, o, across)
                     : counters_crossing_as_came().lies_within_holder(
                           g, whole != nullptr, c, o, [&]() {
                               return lies_within(g, c, o, across) ||
                                      lies_within_but_for_hair_corners(g, c, o);
                           });
            const bool touched_as_came =
                !loop && (touched_itself_as_came(g, o) ||
                          (whole && hairs && hairs->size() == whole->size() &&
                           (*hairs)[static_cast<std::size_t>(o - 1)]));
            if (!within) {
                if (loop || !touched_as_came ||
                    !lies_within(g, c, o, kCornerAcrossLoop))
                    continue;
                across = kCornerAcrossLoop;
            }
            // Ink of another contour over the counter fills it where it
            // lies: such a counter stays as the grouping reads it, unless
            // every such contour is merged after the take-out (its part
            // follows the holder's; the parts up to the last of them then
            // go with the holder's group, in either order of the merge).
            const int holder = part_of[static_cast<std::size_t>(o - 1)];
            const int ko = chain_of[static_cast<std::size_t>(o - 1)];
            bool covered = island_after[static_cast<std::size_t>(ko)] >= 0;
            bool earlier = false;
            int covers_until = -1;
            bool island_in_holders_part = false;
            islands.clear();
            for (int e = 1; e <= nc && !covered; ++e) {
                // A stroke drawn inside out across the holder is ink too,
                // where it is merged after the take-out (the region's check
                // reads it so, ink over the counter).
                if (e == o || e == c || cut_hole(e) ||
                    !hl_boxes_overlap(g.box[static_cast<std::size_t>(c - 1)],
                                      g.box[static_cast<std::size_t>(e - 1)], 1.f) ||
                    !(inks(e) || (holder >= 0 && part_of[static_cast<std::size_t>(e - 1)] > holder &&
                                  inside_out_across(e, o))))
                    continue;
                if (!shares_area(g, e, c)) continue;
                const int ep = part_of[static_cast<std::size_t>(e - 1)];
                const int ke = chain_of[static_cast<std::size_t>(e - 1)];
                // Merged before the take-out, an island within the counter
                // would be cleared with it: it is merged after it instead.
                // Its points lie within the counter, its sides within the
                // holder (where one pokes across the counter's side it lies
                // over the holder's ink). Where ink of a part before the
                // holder's covers the counter too, the holder's part goes
                // first (see below) and the island follows in its own part,
                // after the take-out all the same.
                if (holder >= 0 && ep > holder)
                    covers_until = std::max(covers_until, ep);
                else if (holder >= 0 && g.chain_head[static_cast<std::size_t>(ke)] == e &&
                         g.chain_end[static_cast<std::size_t>(ke)] == e &&
                         !holds[static_cast<std::size_t>(ke)] &&
                         island_after[static_cast<std::size_t>(ke)] < 0 &&
                         lies_within(g, e, c) && lies_within(g, e, o) && !sides_cross(g, e, o)) {
                    islands.push_back(ke);
                    island_in_holders_part = island_in_holders_part || ep == holder;
                }
                else if (holder >= 0 && ep >= 0 && ep < holder)
                    earlier = true;
                else
                    covered = true;
            }
            // Read from nudged points, a counter's corner that came on its
            // holder's corner lies beside the holder's side by the nudge.
            // A corner of the holder reaching into the counter by less than
            // kLeastDepthShared crosses it by a sliver that the rounding may
            // take or leave: the counter is taken out as one touching its
            // holder there (a wedge between a lens's corner and the tip of a
            // notch whose side ends a quarter of a unit inside the wedge,
            // which read by its depth heads a chain of its own and would be
            // filled, though the winding of the whole outline holds it a
            // hole like the lens). So is one whose corner lies a hair across
            // the holder's side, within the band of it (a counter's corner
            // at the tip of a notch, a few hundredths into the notch, beside
            // another counter that the tip of a notch reaches into: read by
            // its depth it would be filled beside that one, taken out as a
            // hole). But not where another contour of the
            // counters' turn crosses the same holder: that one stays ink, a
            // stroke drawn inside out, as the letter reads it and the winding
            // of the whole outline does not, and so the letter's reading
            // holds: a counter that its holder's corner reaches into lies not
            // within it and is ink too (a bowl's counter whose corner a
            // stroke's side crosses by a quarter of a unit, beside a counter
            // crossing the outer contour far out: taken out, the union
            // matched neither reading). A counter that lies within its
            // holder only by such a corner read as on the side crosses it so
            // too: the corner lies outside the holder, where the sides do not
            // show it (two lenses along a stroke's sides, their corners 0.07
            // and 0.14 units across the tips of two notches: the first, taken
            // out as a hole beside the second left ink, matched neither).
            // So does one whose corner lies on its holder's corner at the
            // mouth of a notch, all but closed there, its side from the
            // corner running outside the holder across the mouth (see
            // side_leaves_holder_at_point_on_it), beside such a stroke that
            // reaches outside the holder farther than a corner a hair across
            // its side does (two triangles with corners on the mouths of two
            // notches, one 0.05 units wide, the other crossing the holder's
            // arch 15 units out: taken out, the first matched neither).
            CountersCrossingAsCame &as_came = counters_crossing_as_came();
            bool across_notch = false;
            if (covered || (earlier && island_in_holders_part) ||
                as_came.crosses(g, whole != nullptr, c, o, [&]() {
                    const double beside =
                        as_came.nudged ? kNudgedBesideSide : kBesideSide;
                    bool reached = false;
                    if (sides_cross(g, c, o, beside, across, kLeastDepthShared, &reached))
                        return true;
                    if (reached) {
                        if (corner_across_notch(g, c, o)) {
                            across_notch = true;
                            return true;
                        }
                        return counter_across_holder(c, o) &&
                               (sides_cross(g, c, o, beside, across) ||
                                !lies_within(g, c, o, across));
                    }
                    return across == 0.0 &&
                           side_leaves_holder_at_point_on_it(g, c, o, beside) &&
                           counter_far_across_holder(c, o);
                })) {
                // A counter whose corner crosses its holder across a thin
                // notch (see corner_across_notch) is ink, a stroke piece
                // drawn inside out; the checks read it so too (by its touch
                // with the holder, with counters taken out beside it, they
                // would read it as a counter and refuse the union that keeps
                // it ink).
                if (across_notch && (!whole || (*whole)[static_cast<std::size_t>(c - 1)])) {
                    for (int q = d.contour_first[static_cast<std::size_t>(c - 1)];
                         q <= d.contour_last[static_cast<std::size_t>(c - 1)]; ++q) {
                        d.stroke_pieces.x.push_back(d.in_x[static_cast<std::size_t>(q - 1)]);
                        d.stroke_pieces.y.push_back(d.in_y[static_cast<std::size_t>(q - 1)]);
                    }
                    d.stroke_pieces.ends.push_back(d.stroke_pieces.x.size());
                }
                break;
            }
            // Whether other ink shares area with the counter.
            const bool shared = earlier || covers_until >= 0 || !islands.empty();
            if (loop && shared && !lone_cut) {
                kept_in_loop.emplace_back(c, o);
                break;
            }
            // A counter within a larger one, or one that pokes a hair across
            // its side (a sliver of ink drawn in the counter's turn), stays
            // as it is read: the take-out would clear what the two share, ink
            // by their winding. A counter that only overlaps a larger one,
            // lying far across its side, is taken out all the same (the
            // larger one crossing the holder's side is a stroke piece drawn
            // inside out, and the counter a hole in the holder).
            bool nested = false;
            for (int e = 1; e <= nc && !nested; ++e)
                nested = e != c && !inks(e) &&
                         std::fabs(area[static_cast<std::size_t>(e - 1)]) > std::fabs(a) &&
                         hl_box_within(g.box[static_cast<std::size_t>(c - 1)],
                                       g.box[static_cast<std::size_t>(e - 1)], 1.f) &&
                         lies_within(g, c, e, kSliverAcrossCounter);
            if (nested) break;
            if (clear && shared) *clear = false;
            if (earlier) {
                ahead.push_back(AheadCounter{k, holder, o});
                break;
            }
            holder_part[static_cast<std::size_t>(k)] = holder;
            if (loop && !shared) taken_from_loop.push_back(TakenFromLoop{k, c, o});
            if (by_lone_loop) held_by_lone_loop[static_cast<std::size_t>(h)] = 1;
            holds[static_cast<std::size_t>(ko)] = 1;
            for (const int ke : islands) island_after[static_cast<std::size_t>(ke)] = holder;
            if (holder >= 0)
                group_until[static_cast<std::size_t>(holder)] =
                    std::max(group_until[static_cast<std::size_t>(holder)], covers_until);
            any = true;
            break;
        }
    }
    // A counter taken out of a loop stays as it is read where it meets a
    // counter of the same loop left as the grouping reads it for the ink
    // that shares its area (see above): taken out beside it, the two would
    // come out in two readings, one a hole and the other filled (a triangle
    // of 35 square units along the side of a large counter that holds an
    // island, the triangle a hole and the large counter ink), a region of
    // neither the letter's reading nor the winding of all the contours.
    for (const TakenFromLoop &t : taken_from_loop) {
        bool beside_kept = false;
        for (std::size_t i = 0; i < kept_in_loop.size() && !beside_kept; ++i)
            beside_kept = kept_in_loop[i].second == t.holder_contour &&
                          meet(t.counter, kept_in_loop[i].first);
        if (beside_kept) holder_part[static_cast<std::size_t>(t.chain)] = -1;
    }
    if (!taken_from_loop.empty() && !kept_in_loop.empty()) {
        any = false;
        for (int k = 0; k < g.chain_count && !any; ++k)
            any = holder_part[static_cast<std::size_t>(k)] >= 0;
    }
    // The counters covered by ink of parts before their holder's are taken
    // out where they share one holder's part and no counter taken out has
    // its holder in a part before it: that part goes first, the others
    // follow in their order, all in one group.
    int first_part = -1;
    if (!ahead.empty()) {
        first_part = ahead[0].holder;
        for (const AheadCounter &h : ahead)
            if (h.holder != first_part) first_part = -1;
        for (int k = 0; k < g.chain_count && first_part >= 0; ++k)
            if (holder_part[static_cast<std::size_t>(k)] >= 0 &&
                holder_part[static_cast<std::size_t>(k)] < first_part)
                first_part = -1;
        for (int k = 0; k < g.chain_count && first_part >= 0; ++k)
            if (island_after[static_cast<std::size_t>(k)] >= 0 &&
                island_after[static_cast<std::size_t>(k)] < first_part)
                first_part = -1;
        for (const AheadCounter &h : ahead) {
            if (first_part < 0) break;
            holder_part[static_cast<std::size_t>(h.chain)] = first_part;
            any = true;
        }
        if (first_part < 0 && stranded)
            for (const AheadCounter &h : ahead)
                stranded->emplace_back(g.chain_head[static_cast<std::size_t>(h.chain)],
                                       h.holder_contour);
    }
    if (!any) return false;
    const int listed_before = d.part_end[static_cast<std::size_t>(d.part_count - 1)];
    const std::vector<int> list(d.part_list.begin(), d.part_list.begin() + listed_before);
    const std::vector<int> ends(d.part_end.begin(), d.part_end.begin() + d.part_count);
    subtract.clear();
    group_first.clear();
    int listed = 0, parts = 0;
    const auto close_part = [&](bool sub, bool first) {
        d.part_end[static_cast<std::size_t>(parts++)] = listed;
        subtract.push_back(sub ? 1 : 0);
        group_first.push_back(first ? 1 : 0);
    };
    // The parts up to joined go with the group before them.
    int joined = first_part >= 0 ? d.part_count : -1;
    for (int t = 0; t < d.part_count; ++t) {
        const int p = first_part < 0 ? t : (t == 0 ? first_part : (t <= first_part ? t - 1 : t));
        const int begin = listed;
        for (int i = p == 0 ? 0 : ends[static_cast<std::size_t>(p - 1)];
             i < ends[static_cast<std::size_t>(p)]; ++i) {
            const int c = list[static_cast<std::size_t>(i)];
            const int k = chain_of[static_cast<std::size_t>(c - 1)];
            if (holder_part[static_cast<std::size_t>(k)] < 0 &&
                island_after[static_cast<std::size_t>(k)] < 0)
                d.part_list[static_cast<std::size_t>(listed++)] = c;
        }
        if (listed == begin) continue; // a part of counters and islands alone
        close_part(false, parts == 0 || p > joined);
        joined = std::max(joined, group_until[static_cast<std::size_t>(p)]);
        for (int k = 0; k < g.chain_count; ++k) {
            if (holder_part[static_cast<std::size_t>(k)] != p) continue;
            for (int c = g.chain_head[static_cast<std::size_t>(k)];
                 c <= g.chain_end[static_cast<std::size_t>(k)]; ++c)
                d.part_list[static_cast<std::size_t>(listed++)] = c;
            close_part(true, false);
        }
        const int begin_islands = listed;
        for (int k = 0; k < g.chain_count; ++k)
            if (island_after[static_cast<std::size_t>(k)] == p)
                d.part_list[static_cast<std::size_t>(listed++)] =
                    g.chain_head[static_cast<std::size_t>(k)];
        if (listed > begin_islands) close_part(false, false);
    }
    d.part_count = parts;
    return true;
}

// Whether contour c of the grouping g bounds nothing of the outline's
// nonzero-winding region: it meets no other contour, and the others wind
// about it so that neither its inside nor its outside winds to nothing
// (a stroke piece that lies whole within another piece of its own turn:
// ink inside ink). area holds the doubled signed areas of doubled_areas.
// A contour whose place the others' windings leave in doubt (its points
// read differently) bounds something.
bool bounds_nothing(const HlContourSet &g, const std::vector<double> &area, int c) {
    const double a = area[static_cast<std::size_t>(c - 1)];
    if (a == 0.0) return false;
    const int turn = a > 0.0 ? 1 : -1;
    const int nc = g.contour_count;
    const HlContourSet::Box &bc = g.box[static_cast<std::size_t>(c - 1)];
    // Only a contour within some other can have ink about it.
    bool held = false;
    for (int e = 1; e <= nc && !held; ++e)
        held = e != c && hl_box_within(bc, g.box[static_cast<std::size_t>(e - 1)], 1.f);
    if (!held) return false;
    for (int e = 1; e <= nc; ++e)
        if (e != c && hl_boxes_overlap(bc, g.box[static_cast<std::size_t>(e - 1)], 1.f) &&
            contours_intersect_boxed(g, c, e))
            return false;
    // The others' winding about its first, middle and last points.
    int winding = 0;
    if (!others_wind_alike_about(g, c, [](int) { return true; }, winding)) return false;
    return winding != 0 && winding + turn != 0;
}

// Lists the working set again as it was loaded, the contours c with last[c]
// set after the rest (contours too short to be listed stay where they were);
// where moved_points is given, the moved contours' points are added to it.
void list_contours_moved_last(HlDriverState &d, const std::vector<int> &last,
                              HlCounterPoints *moved_points) {
    const int nc = d.contour_count;
    int n = 0;
    for (int pass = 0; pass < 2; ++pass) {
        int c = 0;
        for (int p = 1; p <= d.input_n; ++p) {
            while (c < nc && p > d.contour_last[static_cast<std::size_t>(c)]) ++c;
            const bool moved = c < nc && p >= d.contour_first[static_cast<std::size_t>(c)] &&
                               last[static_cast<std::size_t>(c)];
            if (moved != (pass == 1)) continue;
            if (moved && moved_points) {
                moved_points->x.push_back(d.in_x[static_cast<std::size_t>(p - 1)]);
                moved_points->y.push_back(d.in_y[static_cast<std::size_t>(p - 1)]);
                if (p == d.contour_last[static_cast<std::size_t>(c)])
                    moved_points->ends.push_back(moved_points->x.size());
            }
            d.labels[static_cast<std::size_t>(n)] = d.in_labels[static_cast<std::size_t>(p - 1)];
            d.x[static_cast<std::size_t>(n)] = d.in_x[static_cast<std::size_t>(p - 1)];
            d.y[static_cast<std::size_t>(n)] = d.in_y[static_cast<std::size_t>(p - 1)];
            ++n;
        }
    }
    d.n = n;
}

// Moves the contours that the grouping nests in a chain while they turn like
// its head (a stroke piece lying whole within another piece of its own
// turn: ink within ink, which nesting by depth reads as a hole) to the end
// of the working set, in the order they came; the others keep theirs, so
// that the counters listed after such a contour still nest in their
// holder's chain. The contours moved go into d.stroke_pieces: the checks of
// the result read them as ink too (by their depth, as holes, they would
// refuse every union that keeps them ink and pass one that cuts them out).
// The grouping (d.grouping, the listed contours) must be current. true when
// some contour moved: the working set is then to be listed and grouped
// again, with d.ink_within_ink_last set.
bool move_ink_within_ink_last(HlDriverState &d) {
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    if (nc < 2 || nc != d.contour_count) return false;
    std::vector<double> area;
    doubled_areas(g, area);
    std::vector<int> last(static_cast<std::size_t>(nc), 0);
    bool any = false;
    for (int k = 0; k < g.chain_count; ++k) {
        const double head = area[static_cast<std::size_t>(g.chain_head[k] - 1)];
        for (int c = g.chain_head[k] + 1; c <= g.chain_end[k]; ++c) {
            const double a = area[static_cast<std::size_t>(c - 1)];
            if (head != 0.0 && a != 0.0 && (a > 0.0) == (head > 0.0)) {
                last[static_cast<std::size_t>(c - 1)] = 1;
                any = true;
            }
        }
    }
    if (!any) return false;
    list_contours_moved_last(d, last, &d.stroke_pieces);
    d.ink_within_ink_last = true;
    return true;
}

// Lists the working set again as it was loaded, each contour c with
// after[c - 1] set (a contour number, 0 where it stays) moved to just after
// that contour (contours too short to be listed stay where they were).
void list_contours_moved_after(HlDriverState &d, const std::vector<int> &after) {
    const int nc = d.contour_count;
    int n = 0;
    auto put = [&](int p) {
        d.labels[static_cast<std::size_t>(n)] = d.in_labels[static_cast<std::size_t>(p - 1)];
        d.x[static_cast<std::size_t>(n)] = d.in_x[static_cast<std::size_t>(p - 1)];
        d.y[static_cast<std::size_t>(n)] = d.in_y[static_cast<std::size_t>(p - 1)];
        ++n;
    };
    int c = 0;
    for (int p = 1; p <= d.input_n; ++p) {
        while (c < nc && p > d.contour_last[static_cast<std::size_t>(c)]) ++c;
        const bool listed = c < nc && p >= d.contour_first[static_cast<std::size_t>(c)];
        if (listed && after[static_cast<std::size_t>(c)] != 0) continue;
        put(p);
        if (!listed || p != d.contour_last[static_cast<std::size_t>(c)]) continue;
        for (int m = 0; m < nc; ++m)
            if (after[static_cast<std::size_t>(m)] == c + 1)
                for (int q = d.contour_first[static_cast<std::size_t>(m)];
                     q <= d.contour_last[static_cast<std::size_t>(m)]; ++q)
                    put(q);
    }
    d.n = n;
}

// Moves each counter that take_out_held_counters finds covered by ink of a
// part before its holder's but cannot take out (another counter taken out
// has its holder in a part before that: two crossing strokes, each with a
// counter whose tip the other stroke covers) to just after the last contour
// of its holder's chain, where the grouping nests it as a hole of that
// chain: it meets no contour of the chain, lies within none of them after
// the head, and none of them lies within it. Heading a chain of its own, it
// would be read as ink and filled. A hole of its holder's chain, the ink of
// the other parts covers what of it it covers, in either order of the
// merge. The grouping must be current. true when some contour moved: the
// working set is then to be listed and grouped again.
bool nest_stranded_counters_in_holders(HlDriverState &d) {
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    if (nc < 3 || nc != d.contour_count || d.part_count < 2) return false;
    // Asked of the grouping as it stands; the parts are put back.
    const int parts = d.part_count;
    const int listed = d.part_end[static_cast<std::size_t>(parts - 1)];
    const std::vector<int> list(d.part_list.begin(), d.part_list.begin() + listed);
    const std::vector<int> ends(d.part_end.begin(), d.part_end.begin() + parts);
    std::vector<char> subtract, group_first;
    std::vector<std::pair<int, int>> stranded;
    take_out_held_counters(d, subtract, group_first, nullptr, 0, nullptr, &stranded);
    d.part_count = parts;
    std::copy(list.begin(), list.end(), d.part_list.begin());
    std::copy(ends.begin(), ends.end(), d.part_end.begin());
    if (stranded.empty()) return false;
    std::vector<int> chain_of(static_cast<std::size_t>(nc), -1);
    for (int k = 0; k < g.chain_count; ++k)
        for (int c = g.chain_head[static_cast<std::size_t>(k)];
             c <= g.chain_end[static_cast<std::size_t>(k)]; ++c)
            chain_of[static_cast<std::size_t>(c - 1)] = k;
    // Whether the last point of contour inner lies inside contour outer, as
    // the grouping reads a contour nested in another.
    const auto last_point_inside = [&](int inner, int outer) {
        const int l = g.contour_last(inner) - 1;
        int where = 1;
        locate_point_in_contour(g, g.x[static_cast<std::size_t>(l)],
                                g.y[static_cast<std::size_t>(l)], outer, where);
        return where == -1;
    };
    std::vector<int> after(static_cast<std::size_t>(nc), 0);
    bool any = false;
    for (const auto &[c, o] : stranded) {
        const auto k = static_cast<std::size_t>(chain_of[static_cast<std::size_t>(o - 1)]);
        const int end = g.chain_end[k];
        if (g.chain_head[k] != o || o > c) continue;
        const HlContourSet::Box &bc = g.box[static_cast<std::size_t>(c - 1)];
        bool nests = hl_box_within(bc, g.box[static_cast<std::size_t>(o - 1)], 1.f) &&
                     !contours_intersect_boxed(g, c, o) && last_point_inside(c, o);
        for (int e = o + 1; e <= end && nests; ++e) {
            const HlContourSet::Box &be = g.box[static_cast<std::size_t>(e - 1)];
            if (!hl_boxes_overlap(be, bc, 1.f)) continue;
            nests = !contours_intersect_boxed(g, c, e) &&
                    !(hl_box_within(bc, be, 1.f) && last_point_inside(c, e)) &&
                    !(hl_box_within(be, bc, 1.f) && last_point_inside(e, c));
        }
        if (!nests) continue;
        after[static_cast<std::size_t>(c - 1)] = end;
        any = true;
    }
    if (!any) return false;
    list_contours_moved_after(d, after);
    return true;
}

// Moves each contour that turns against the outline's largest one, heads a
// chain of its own, meets no other contour, is wound about once by the
// others, as ink, and lies within a larger contour of its own turn (a
// counter of a stroke piece that reaches across the counter about it: lying
// inside that counter too keeps it from the chain of the contour about
// both, and from being taken out of its holder, see
// take_out_held_counters) to just after the head of a later chain of the
// largest one's turn that holds it, where it nests as that stroke's counter.
// Heading a chain of its own, it would be ink (a stroke drawn inside out),
// and the stroke over it would fill it. The grouping must be current. true
// when some contour moved: the working set is then to be listed and grouped
// again.
bool move_lone_counters_into_their_strokes(HlDriverState &d) {
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    if (nc < 3 || nc != d.contour_count) return false;
    std::vector<double> area;
    const int largest = doubled_areas(g, area);
    if (largest < 0 || area[static_cast<std::size_t>(largest)] == 0.0) return false;
    const bool ink_turn = area[static_cast<std::size_t>(largest)] > 0.0;
    // after[c - 1]: the contour c moves after (0: it stays).
    std::vector<int> after(static_cast<std::size_t>(nc), 0);
    bool any = false;
    for (int k = 1; k < g.chain_count; ++k) {
        const int c = g.chain_head[k];
        const double a = area[static_cast<std::size_t>(c - 1)];
        if (g.chain_end[k] != c || a == 0.0 || (a > 0.0) == ink_turn) continue;
        const int f = g.contour_first(c) - 1;
        const float px = g.x[static_cast<std::size_t>(f)], py = g.y[static_cast<std::size_t>(f)];
        // Only one within a larger counter, which keeps it from being taken
        // out of its holder (see take_out_held_counters).
        bool within = false;
        for (int e = 1; e <= nc && !within; ++e) {
            const double ae = area[static_cast<std::size_t>(e - 1)];
            within = e != c && ae != 0.0 && (ae > 0.0) != ink_turn && std::fabs(ae) > std::fabs(a) &&
                     hl_box_within(g.box[static_cast<std::size_t>(c - 1)],
                                   g.box[static_cast<std::size_t>(e - 1)], 1.f) &&
                     !contours_intersect_boxed(g, c, e) && hl_winding_number(g, e, px, py) != 0;
        }
        if (!within) continue;
        // Only one that meets no other contour: one lying across the side of
        // a contour is no counter held by a single stroke, and nested as one
        // it would lose the part of it outside that stroke.
        bool meets = false;
        for (int e = 1; e <= nc && !meets; ++e)
            meets = e != c &&
                    hl_boxes_overlap(g.box[static_cast<std::size_t>(c - 1)],
                                     g.box[static_cast<std::size_t>(e - 1)], 1.f) &&
                    contours_intersect_boxed(g, c, e);
        if (meets) continue;
        // Only one that the other contours wind about once, as ink: nested
        // as a hole, it then clears that ink. Where they wind about it by
        // nothing (it lies in a counter of the stroke that holds it, which
        // it turns with), it winds alone inside, ink: an island in the
        // counter, which heading a chain of its own it stays.
        int winding = 0;
        if (!others_wind_alike_about(g, c, [](int) { return true; }, winding) ||
            winding != (ink_turn ? 1 : -1))
            continue;
        for (int j = k + 1; j < g.chain_count; ++j) {
            const int o = g.chain_head[j];
            const double ao = area[static_cast<std::size_t>(o - 1)];
            if (ao == 0.0 || (ao > 0.0) != ink_turn ||
                !hl_box_within(g.box[static_cast<std::size_t>(c - 1)],
                               g.box[static_cast<std::size_t>(o - 1)], 1.f) ||
                contours_intersect_boxed(g, c, o) || hl_winding_number(g, o, px, py) == 0)
                continue;
            after[static_cast<std::size_t>(c - 1)] = o;
            any = true;
            break;
        }
    }
    if (!any) return false;
    list_contours_moved_after(d, after);
    return true;
}

// The spacing (units) at which meet_in_touches_alone follows the sides of
// the two contours.
constexpr double kTouchStep = 4.0;

// Whether contours a and b of the grouping g meet in touches alone: no point
// of either, nor any point along its sides (arcs followed, at most
// kTouchStep apart), lies inside the other farther than kLeastDepthShared
// from its sides (a wedge of ink whose corner is a corner of a counter,
// each outside the other).
bool meet_in_touches_alone(const HlContourSet &g, int a, int b) {
    const auto reaches_into = [&](int p, int q) {
        const auto inside = [&](float px, float py) { return deep_inside(g, q, px, py); };
        bool into = false;
        const auto follow = [&](const auto &self, float ax, float ay, float bx, float by,
                                float r, int kind, int depth) -> void {
            if (into || depth > 16 || std::hypot(bx - ax, by - ay) <= kTouchStep) return;
            float mx = 0.f, my = 0.f;
            arc_midpoint(ax, ay, bx, by, r, kind, mx, my);
            if (inside(mx, my)) {
                into = true;
                return;
            }
            self(self, ax, ay, mx, my, r, kind, depth + 1);
            self(self, mx, my, bx, by, r, kind, depth + 1);
        };
        const int f = g.contour_first(p) - 1, l = g.contour_last(p) - 1;
        for (int i = f; i <= l && !into; ++i) {
            const int j = i == l ? f : i + 1;
            if (inside(g.x[i], g.y[i])) return true;
            follow(follow, g.x[i], g.y[i], g.x[j], g.y[j], g.r[i], hl_kind_unit(g.kind[i]), 0);
        }
        return into;
    };
    return !reaches_into(a, b) && !reaches_into(b, a);
}

// Whether contour c of the grouping g bounds nothing of the outline's
// nonzero-winding region though other contours meet it (a stroke piece
// within a piece of its own turn that a third piece crosses): every contour
// it meets turns its way, none of the others lies inside it, and those
// others wind about it by its turn at least. Inside c and along it the
// contours it meets then only add to that winding, so the region stays the
// same without it. With touching, a contour it meets may also turn the
// other way where the two meet in touches alone (see
// meet_in_touches_alone): that one winds about none of c's inside.
// Contours marked in gone are left out as gone already.
// area holds the doubled signed areas of doubled_areas.
bool bounds_nothing_where_met(const HlContourSet &g, const std::vector<double> &area, int c,
                              const std::vector<char> &gone, bool touching = false) {
    const double a = area[static_cast<std::size_t>(c - 1)];
    if (a == 0.0) return false;
    const int turn = a > 0.0 ? 1 : -1;
    const int nc = g.contour_count;
    const HlContourSet::Box &bc = g.box[static_cast<std::size_t>(c - 1)];
    const auto near = [&](int e) {
        return e != c && !gone[static_cast<std::size_t>(e - 1)] &&
               hl_boxes_overlap(bc, g.box[static_cast<std::size_t>(e - 1)], 1.f);
    };
    std::vector<char> met(static_cast<std::size_t>(nc), 0);
    bool any = false;
    for (int e = 1; e <= nc; ++e) {
        if (!near(e) || !contours_intersect_boxed(g, c, e)) continue;
        const double ae = area[static_cast<std::size_t>(e - 1)];
        if (ae == 0.0 ||
            ((ae > 0.0) != (turn > 0) && !(touching && meet_in_touches_alone(g, c, e))))
            return false;
        met[static_cast<std::size_t>(e - 1)] = 1;
        any = true;
    }
    if (!any) return false;
    // No other contour inside it: their winding is then the same all over it.
    for (int e = 1; e <= nc; ++e) {
        if (!near(e) || met[static_cast<std::size_t>(e - 1)] ||
            !hl_box_within(g.box[static_cast<std::size_t>(e - 1)], bc, 1.f))
            continue;
        const int f = g.contour_first(e) - 1;
        if (hl_winding_number(g, c, g.x[static_cast<std::size_t>(f)],
                              g.y[static_cast<std::size_t>(f)]) != 0)
            return false;
    }
    int winding = 0;
    const auto counted = [&](int e) {
        return !gone[static_cast<std::size_t>(e - 1)] && !met[static_cast<std::size_t>(e - 1)];
    };
    return others_wind_alike_about(g, c, counted, winding) && winding * turn >= 1;
}

// Marks in drop (one entry per contour) every contour of the grouped
// working set (union) that bounds nothing of its region (bounds_nothing,
// bounds_nothing_where_met, with touching as there); true when some contour
// is marked.
bool mark_contours_bounding_nothing(const HlDriverState &d, std::vector<char> &drop,
                                    bool touching = false) {
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    drop.clear();
    if (nc < 2 || nc != d.contour_count) return false;
    std::vector<double> area;
    doubled_areas(g, area);
    drop.assign(static_cast<std::size_t>(nc), 0);
    bool any = false;
    for (int c = 1; c <= nc; ++c) {
        drop[static_cast<std::size_t>(c - 1)] = bounds_nothing(g, area, c) ? 1 : 0;
        any = any || drop[static_cast<std::size_t>(c - 1)];
    }
    // Then those that others meet, one after the other, each judged without
    // the contours gone before it.
    for (int c = 1; c <= nc; ++c) {
        if (drop[static_cast<std::size_t>(c - 1)] ||
            !bounds_nothing_where_met(g, area, c, drop, touching))
            continue;
        drop[static_cast<std::size_t>(c - 1)] = 1;
        any = true;
    }
    return any;
}

// The working set's points as they were loaded, less the points of the
// contours marked in drop (contours too short to be listed stay), written
// to the first points of l, x, y; their count.
template <class L, class F>
int loaded_without(const HlDriverState &d, const std::vector<char> &drop, L &l, F &x, F &y) {
    const int nc = static_cast<int>(drop.size());
    int n = 0, c = 0;
    for (int p = 1; p <= d.input_n; ++p) {
        while (c < nc && p > d.contour_last[static_cast<std::size_t>(c)]) ++c;
        if (c < nc && p >= d.contour_first[static_cast<std::size_t>(c)] &&
            drop[static_cast<std::size_t>(c)])
            continue;
        l[static_cast<std::size_t>(n)] = d.in_labels[static_cast<std::size_t>(p - 1)];
        x[static_cast<std::size_t>(n)] = d.in_x[static_cast<std::size_t>(p - 1)];
        y[static_cast<std::size_t>(n)] = d.in_y[static_cast<std::size_t>(p - 1)];
        ++n;
    }
    return n;
}

// Takes out of the grouped working set (union) every contour that bounds
// nothing of its region (mark_contours_bounding_nothing), and loads and
// groups the rest again. true when some contour went; status as
// hl_group_contours, or 2 when the loading fails.
bool drop_contours_bounding_nothing(HlDriverState &d, int &status) {
    status = 0;
    static thread_local std::vector<char> drop;
    if (!mark_contours_bounding_nothing(d, drop)) return false;
    d.n = loaded_without(d, drop, d.labels, d.x, d.y);
    hl_load_contours(d, status);
    if (status != 0) {
        status = 2;
        return true;
    }
    hl_group_contours(d, status);
    return true;
}

// Whether every contour of an outline of n points that has an area (by its
// chords) turns the same way: an outline with no counter, whose region has
// only one reading.
bool contours_turn_alike(int n, const int16_t *labels, const float *x, const float *y) {
    int turn = 0;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        const double a = twice_chord_area(x, y, i, j);
        const int t = a > 0.0 ? 1 : (a < 0.0 ? -1 : 0);
        if (t != 0 && turn != 0 && t != turn) return false;
        if (t != 0) turn = t;
        i = j;
    }
    return true;
}

// The turn of the largest contour of the first before_n points of the result
// arrays (the contours as they came before the cut at their crossings).
int largest_turn_as_came(const HlDriverState &d, int before_n) {
    return largest_turn(before_n, d.out_labels.data(), d.out_x.data(), d.out_y.data());
}

// Which contours of the loaded working set (whole[c] for contour c + 1) are
// one of the first before_n points of the result arrays (the contours as
// they came before the cut at their crossings) point for point, one that the
// cut left as it was (cut[k] 0 for the k-th, see hl_untangle_contours).
void uncut_contours(const HlDriverState &d, int before_n, const std::vector<char> &cut,
                    std::vector<char> &whole) {
    whole.assign(static_cast<std::size_t>(d.contour_count), 0);
    std::vector<int> first;
    for (int i = 0; i < before_n; i = hl_next_contour_start(d.out_labels.data(), i + 1, before_n))
        first.push_back(i);
    if (first.size() != cut.size()) return;
    for (int c = 0; c < d.contour_count; ++c) {
        const int f = d.contour_first[c] - 1, count = d.contour_last[c] - f;
        for (std::size_t k = 0; k < first.size() && !whole[static_cast<std::size_t>(c)]; ++k) {
            if (cut[k]) continue;
            const int b = first[k], e = k + 1 < first.size() ? first[k + 1] : before_n;
            if (e - b != count) continue;
            bool same = true;
            for (int i = 0; i < count && same; ++i) {
                const auto u = static_cast<std::size_t>(f + i), v = static_cast<std::size_t>(b + i);
                same = d.in_x[u] == d.out_x[v] && d.in_y[u] == d.out_y[v] &&
                       d.in_labels[u] == d.out_labels[v];
            }
            whole[static_cast<std::size_t>(c)] = same ? 1 : 0;
        }
    }
}

// The loops of the working set take the places of their contours in order,
// each contour that came as it was (whole, as uncut_contours gives it) its
// own: came_of gets, for each of the nc loops that a cut contour gave alone
// (cut into that one loop, the faces it cut off dropped), the index in cut
// of the contour it came of, and -1 for the others; first the first point
// of each contour before the untangling (before_n points). False where the
// loops cannot be told apart so.
bool loops_came_of(const HlDriverState &d, int before_n, int nc, const std::vector<char> &cut,
                   const std::vector<char> &whole, std::vector<int> &first,
                   std::vector<int> &came_of) {
    first.clear();
    for (int i = 0; i < before_n; i = hl_next_contour_start(d.out_labels.data(), i + 1, before_n))
        first.push_back(i);
    if (first.size() != cut.size()) return false;
    came_of.assign(static_cast<std::size_t>(nc), -1);
    int c = 0;
    for (std::size_t j = 0; j < first.size(); ++j) {
        if (!cut[j]) {
            if (c >= nc || !whole[static_cast<std::size_t>(c)]) return false;
            ++c;
            continue;
        }
        const int from = c;
        while (c < nc && !whole[static_cast<std::size_t>(c)]) ++c;
        // The loops of contours cut one after the other follow each other,
        // each contour's as many as the cut gave (cut[j]): where those add
        // up to the loops there, a contour cut into one loop is told by its
        // place among them (a counter beside a needle that was cut too).
        int at = from;
        for (; j < first.size() && cut[j]; ++j) {
            if (cut[j] == 1 && at < c) came_of[static_cast<std::size_t>(at)] = static_cast<int>(j);
            at += cut[j];
        }
        --j;
        if (at != c)
            for (int k = from; k < c; ++k) came_of[static_cast<std::size_t>(k)] = -1;
    }
    return c == nc;
}

// Marks in alone the loops of the working set that are all the untangling
// gave of the contour they came from (cut into that one loop, the faces it
// cut off dropped; see loops_came_of). Nothing is marked where the loops
// cannot be told apart so.
void loops_cut_alone(const HlDriverState &d, int before_n, const std::vector<char> &cut,
                     const std::vector<char> &whole, std::vector<char> &alone) {
    const int nc = d.contour_count;
    alone.assign(static_cast<std::size_t>(nc > 0 ? nc : 0), 0);
    if (nc < 1 || whole.size() != static_cast<std::size_t>(nc)) return;
    std::vector<int> first, came_of;
    if (!loops_came_of(d, before_n, nc, cut, whole, first, came_of)) return;
    for (int k = 0; k < nc; ++k)
        alone[static_cast<std::size_t>(k)] = came_of[static_cast<std::size_t>(k)] >= 0;
}

// Whether each of the count points of the working set's contour from f on
// is one of the count points of the outline as it came from b on (the same
// to the bit).
bool same_points_as_came(const HlDriverState &d, int f, int b, int count) {
    std::vector<std::pair<float, float>> came;
    came.reserve(static_cast<std::size_t>(count));
    for (int i = b; i < b + count; ++i)
        came.emplace_back(d.out_x[static_cast<std::size_t>(i)],
                          d.out_y[static_cast<std::size_t>(i)]);
    std::sort(came.begin(), came.end());
    for (int i = f; i < f + count; ++i)
        if (!std::binary_search(came.begin(), came.end(),
                                std::make_pair(d.in_x[static_cast<std::size_t>(i)],
                                               d.in_y[static_cast<std::size_t>(i)])))
            return false;
    return true;
}

// The thickest a sliver cut off a contour at a corner left out may be for
// the cut to count as one of a hair.
constexpr double kHairSliverWidth = 0.1;

// Whether the working set's contour of count points from f on is the
// outline's contour as it came (its points from b to before e, the last
// closing it) with one corner left out: every point of the one is a point of
// the other, and the triangle the corner makes with the points before and
// after it is no thicker than kHairSliverWidth across its longest side (a side
// a thousand units long that steps a unit back from its end corner and
// turns back a hair across itself: the sliver cut off holds tens of square
// units by its chords, though it is a hair).
bool left_out_a_hair_sliver(const HlDriverState &d, int f, int count, int b, int e) {
    const int ring = e - b - 1; // the points as they came, less the closing one
    if (count != ring || ring < 4) return false;
    std::vector<std::pair<float, float>> kept, came;
    kept.reserve(static_cast<std::size_t>(count));
    came.reserve(static_cast<std::size_t>(ring));
    for (int i = f; i < f + count; ++i)
        kept.emplace_back(d.in_x[static_cast<std::size_t>(i)], d.in_y[static_cast<std::size_t>(i)]);
    for (int i = b; i < b + ring; ++i)
        came.emplace_back(d.out_x[static_cast<std::size_t>(i)],
                          d.out_y[static_cast<std::size_t>(i)]);
    std::sort(kept.begin(), kept.end());
    int gone = -1;
    for (int i = 0; i < ring; ++i) {
        if (std::binary_search(kept.begin(), kept.end(), came[static_cast<std::size_t>(i)]))
            continue;
        if (gone >= 0) return false;
        gone = i;
    }
    if (gone < 0) return false;
    std::sort(came.begin(), came.end());
    for (const auto &p : kept)
        if (!std::binary_search(came.begin(), came.end(), p)) return false;
    const auto at = [&](int i) {
        const auto u = static_cast<std::size_t>(b + (i + ring) % ring);
        return std::make_pair(static_cast<double>(d.out_x[u]), static_cast<double>(d.out_y[u]));
    };
    const auto [px, py] = at(gone - 1);
    const auto [tx, ty] = at(gone);
    const auto [nx, ny] = at(gone + 1);
    const double side = std::max({std::hypot(tx - px, ty - py), std::hypot(nx - tx, ny - ty),
                                  std::hypot(nx - px, ny - py)});
    if (side == 0.0) return false;
    const double twice = std::fabs((tx - px) * (ny - py) - (nx - px) * (ty - py));
    return twice / side <= kHairSliverWidth;
}

// How far from every side of a contour that crosses itself a place of one of
// its faces lies, at the least, where the face is wider than a hair (units):
// half of kHairSliverWidth, and half as much again, as a reading of arcs by
// chords within a twentieth of a unit may find the face thinner by that.
constexpr double kHairFaceClearance = 0.075;
// How far beside a side of such a contour the probes of faces_of_a_hair lie
// (units): in a face wider than the first and kHairFaceClearance together, a
// probe the first beside its side lies clear of both its sides (the others
// read faces whose sides run apart beside the probe's side).
constexpr double kHairFaceProbes[] = {0.08, 0.12, 0.2, 0.3};
// The most probe places (along the sides) that faces_of_a_hair reads.
constexpr int kMostHairFacePlaces = 4000;

// The result's contour of points b .. e - 1 loaded alone, or null where it
// does not load as one contour. The set is kept for its room and holds the
// load until the next call.
const HlContourSet *result_contour_loaded(const HlDriverState &d, int b, int e) {
    static thread_local std::unique_ptr<HlContourSet> set;
    static thread_local std::vector<float> px, py;
    if (!set) set = std::make_unique<HlContourSet>();
    HlContourSet &s = *set;
    s.reset();
    // The load moves closing points: it reads copies.
    px.assign(d.out_x.begin() + b, d.out_x.begin() + e);
    py.assign(d.out_y.begin() + b, d.out_y.begin() + e);
    int st = 0;
    hl_build_polygon(s, e - b, d.out_labels.data() + b, px.data(), py.data(), st);
    return st != 0 || s.contour_count != 1 ? nullptr : &s;
}

// Whether the faces in which the working set's contour of count points from f
// on and the outline's contour as it came (its points from b to before e, the
// last closing it) differ are all of a hair, read as the contour as it came:
// no place of a face where that contour winds neither as it turns nor not at
// all (a loop twisted against its turn, a lens it winds twice) lies farther
// than kHairFaceClearance from its sides. The faces are
// probed beside the sides of that contour that come within a few units of a
// point the two do not share. A face a few tenths of a unit wide (a stroke
// side run down, back up over itself and down again, 40 units long) is a
// crossing, and such a contour holds no counters as the letter reads them,
// however little area the face holds. true too where the contour as it came
// does not read or the probes would be too many (as the area alone tells).
bool faces_of_a_hair(const HlDriverState &d, int f, int count, int b, int e) {
    const int m = e - b;
    if (m < 4 || count < 3) return true;
    const HlContourSet *loaded = result_contour_loaded(d, b, e);
    if (!loaded) return true;
    const HlContourSet &s = *loaded;
    // The points of either contour that the other does not have.
    std::vector<std::pair<float, float>> kept, came, changed;
    for (int i = f; i < f + count; ++i) {
        const auto u = static_cast<std::size_t>(i);
        kept.emplace_back(d.in_x[u], d.in_y[u]);
    }
    for (int i = b; i < e; ++i) {
        const auto u = static_cast<std::size_t>(i);
        came.emplace_back(d.out_x[u], d.out_y[u]);
    }
    std::sort(kept.begin(), kept.end());
    std::sort(came.begin(), came.end());
    for (const auto &p : came)
        if (!std::binary_search(kept.begin(), kept.end(), p)) changed.push_back(p);
    for (const auto &p : kept)
        if (!std::binary_search(came.begin(), came.end(), p)) changed.push_back(p);
    if (changed.empty()) return true;
    const int sf = s.contour_first(1) - 1, sl = s.contour_last(1) - 1;
    double area = 0.0;
    for (int i = sf, j = sl; i <= sl; j = i, ++i) {
        const auto ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j);
        area += static_cast<double>(s.x[uj]) * s.y[ui] - static_cast<double>(s.x[ui]) * s.y[uj];
    }
    if (area == 0.0) return true;
    const int turn = area > 0.0 ? 1 : -1;
    // How near a side comes to such a point (units, by its ends) for the
    // probes beside it.
    const double reach = 2.0;
    std::vector<double> xs, ys;
    int places = 0;
    for (int i = sf; i <= sl; ++i) {
        const int j = i < sl ? i + 1 : sf;
        const auto ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j);
        const double x0 = s.x[ui], y0 = s.y[ui], x1 = s.x[uj], y1 = s.y[uj];
        bool near = false;
        for (std::size_t k = 0; k < changed.size() && !near; ++k)
            near = changed[k].first >= std::min(x0, x1) - reach &&
                   changed[k].first <= std::max(x0, x1) + reach &&
                   changed[k].second >= std::min(y0, y1) - reach &&
                   changed[k].second <= std::max(y0, y1) + reach;
        if (!near) continue;
        // The side as a line of pieces within a fiftieth of a unit of it.
        xs.assign(1, x0);
        ys.assign(1, y0);
        hl_arc_inner_points(s, i, j, 0.02, xs, ys);
        xs.push_back(x1);
        ys.push_back(y1);
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            const double ux = xs[k + 1] - xs[k], uy = ys[k + 1] - ys[k];
            const double len = std::hypot(ux, uy);
            if (!(len > 0.0)) continue;
            const int steps = static_cast<int>(std::min(1000.0, std::ceil(len / 0.5)));
            places += steps;
            if (places > kMostHairFacePlaces) return true;
            const double nx = -uy / len, ny = ux / len;
            for (int q = 0; q < steps; ++q) {
                const double t = (q + 0.5) / steps;
                const double ax = xs[k] + t * ux, ay = ys[k] + t * uy;
                for (const double off : kHairFaceProbes)
                    for (const double side : {1.0, -1.0}) {
                        const auto qx = static_cast<float>(ax + side * off * nx);
                        const auto qy = static_cast<float>(ay + side * off * ny);
                        const int w = hl_winding_number(s, 1, qx, qy);
                        if (w == 0 || w == turn) continue;
                        if (!near_sides(s, 1, qx, qy, kHairFaceClearance)) return false;
                    }
            }
        }
    }
    return true;
}

// How near (units) the reading of a contour passes a crossing the cut at
// its crossings put on it, to pass through it.
constexpr double kCrossingBand = 0.05;

// Whether the working set's contour of count points from f on is the
// outline's contour as it came (its points from b to before e, the last
// closing it) with one loop cut off at a crossing of its own, a loop of no
// more than kHairFacesArea as the engine reads the contour: every point of
// the one but the crossing is a point of the other; the reading of the
// contour as it came passes that crossing twice; and the loop between the
// two passes holds every point the cut left out and none that it kept. (By
// the chords, a tip cut off at the crossing of its arc with its straight
// side loses the triangle between the arc's chord and the crossing: an arc
// into a needle's tip 260 units long bows almost three units off its
// chord, a hundred square units, where the loop the cut took is a hair of
// a square unit or two.)
bool cut_off_a_hair_loop(const HlDriverState &d, int f, int count, int b, int e) {
    const int m = e - b;
    if (m < 4 || count < 4) return false;
    std::vector<std::pair<float, float>> kept, came;
    for (int i = f; i < f + count; ++i)
        kept.emplace_back(d.in_x[static_cast<std::size_t>(i)], d.in_y[static_cast<std::size_t>(i)]);
    for (int i = b; i < e; ++i)
        came.emplace_back(d.out_x[static_cast<std::size_t>(i)], d.out_y[static_cast<std::size_t>(i)]);
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    std::sort(came.begin(), came.end());
    came.erase(std::unique(came.begin(), came.end()), came.end());
    // The crossing: the one point kept that did not come.
    std::pair<float, float> crossing;
    int added = 0;
    for (const auto &p : kept)
        if (!std::binary_search(came.begin(), came.end(), p)) {
            crossing = p;
            ++added;
        }
    if (added != 1) return false;
    const HlContourSet *loaded = result_contour_loaded(d, b, e);
    if (!loaded) return false;
    const HlContourSet &s = *loaded;
    // The contour as read, on chords within a fiftieth of a unit of its
    // arcs (closed: its last point is its first), and where each of its
    // points lies along it, with whether the cut kept that point.
    const int sf = s.contour_first(1) - 1, sl = s.contour_last(1) - 1;
    std::vector<double> qx, qy, xs, ys;
    std::vector<std::pair<std::size_t, bool>> at;
    for (int i = sf; i <= sl; ++i) {
        const int j = i < sl ? i + 1 : sf;
        const auto ui = static_cast<std::size_t>(i);
        // (The joints of the biarcs are points of neither contour.)
        const auto p = std::make_pair(s.x[ui], s.y[ui]);
        if (std::binary_search(came.begin(), came.end(), p))
            at.emplace_back(qx.size(), std::binary_search(kept.begin(), kept.end(), p));
        xs.assign(1, s.x[ui]);
        ys.assign(1, s.y[ui]);
        hl_arc_inner_points(s, i, j, 0.02, xs, ys);
        qx.insert(qx.end(), xs.begin(), xs.end());
        qy.insert(qy.end(), ys.begin(), ys.end());
    }
    qx.push_back(s.x[static_cast<std::size_t>(sf)]);
    qy.push_back(s.y[static_cast<std::size_t>(sf)]);
    // The pieces of the reading that pass the crossing, each run of them
    // one pass (a run through the start joined to one through the end), at
    // the piece of each that passes nearest.
    const double cx = crossing.first, cy = crossing.second;
    const std::size_t pieces = qx.size() - 1;
    std::vector<std::pair<std::size_t, double>> passes;
    bool in_pass = false;
    for (std::size_t k = 0; k < pieces; ++k) {
        const double ux = qx[k + 1] - qx[k], uy = qy[k + 1] - qy[k], len2 = ux * ux + uy * uy;
        const double t =
            len2 > 0.0 ? std::clamp(((cx - qx[k]) * ux + (cy - qy[k]) * uy) / len2, 0.0, 1.0) : 0.0;
        const double dist = std::hypot(qx[k] + t * ux - cx, qy[k] + t * uy - cy);
        if (dist > kCrossingBand) {
            in_pass = false;
            continue;
        }
        if (!in_pass) passes.emplace_back(k, dist);
        else if (dist < passes.back().second) passes.back() = {k, dist};
        in_pass = true;
    }
    if (passes.size() == 3 && passes.front().first == 0 && in_pass) {
        if (passes.back().second < passes.front().second) passes.front() = passes.back();
        passes.pop_back();
    }
    if (passes.size() != 2) return false;
    std::size_t k1 = passes[0].first, k2 = passes[1].first;
    if (k1 > k2) std::swap(k1, k2);
    if (k1 == k2) return false;
    // The points after the first pass up to the second form one loop with
    // the crossing, the others the other: the cut left out the points of
    // the one and kept those of the other.
    int left_in_loop = -1;
    for (const auto &[q, was_kept] : at) {
        const int in_loop = q > k1 && q <= k2 ? 1 : 0;
        const int left = was_kept ? 1 - in_loop : in_loop;
        if (left_in_loop >= 0 && left != left_in_loop) return false;
        left_in_loop = left;
    }
    if (left_in_loop < 0) return false;
    double twice = 0.0;
    const auto add = [&](double ax, double ay, double bx, double by) {
        twice += (ax - cx) * (by - cy) - (bx - cx) * (ay - cy);
    };
    if (left_in_loop == 1) {
        for (std::size_t k = k1 + 1; k < k2; ++k) add(qx[k], qy[k], qx[k + 1], qy[k + 1]);
    } else {
        for (std::size_t k = k2 + 1; k < pieces; ++k) add(qx[k], qy[k], qx[k + 1], qy[k + 1]);
        for (std::size_t k = 0; k < k1; ++k) add(qx[k], qy[k], qx[k + 1], qy[k + 1]);
    }
    return std::fabs(twice) <= 2.0 * kHairFacesArea;
}

// Marks in whole (as uncut_contours gives it) the contours of the working
// set that the untangling changed only in faces of a hair: it cut a crossing
// thinner than the contact band (a tip or a side passing a hair across its
// own side) or left a point of such a tip out, so that the contour has a
// point more or less than it came with, or as many with the crossing in the
// tip's place. Such a contour runs where the one it
// came from ran (its points' box within a unit of that one's), turns as it
// came and holds its area but for kHairFacesArea in faces no wider than a
// hair (see faces_of_a_hair; the area by the chords, or where the cut took
// one loop off at a crossing, that loop's as the contour reads, see
// cut_off_a_hair_loop), or lost no more than a
// sliver at a corner no thicker than a hair (see left_out_a_hair_sliver). It
// holds its counters as a contour that came as it was does: read as a loop
// of a contour cut at its
// crossings, it would hold none (a contour turning against it within it
// might be a stroke drawn inside out), and a counter touching it would be
// filled, which the checks, reading the input's region by its chains, would
// pass.
void mark_contours_changed_by_hairs(const HlDriverState &d, int before_n,
                                    const std::vector<char> &cut, std::vector<char> &whole) {
    const int nc = d.contour_count;
    if (whole.size() != static_cast<std::size_t>(nc)) return;
    std::vector<int> first;
    for (int i = 0; i < before_n; i = hl_next_contour_start(d.out_labels.data(), i + 1, before_n))
        first.push_back(i);
    if (first.size() != cut.size()) return;
    const auto box_of = [](const float *x, const float *y, int f, int e) {
        HlContourSet::Box b;
        for (int i = f; i < e; ++i) {
            b.xmin = std::min(b.xmin, x[i]);
            b.xmax = std::max(b.xmax, x[i]);
            b.ymin = std::min(b.ymin, y[i]);
            b.ymax = std::max(b.ymax, y[i]);
        }
        return b;
    };
    const auto same_box = [](const HlContourSet::Box &a, const HlContourSet::Box &b) {
        return std::fabs(a.xmin - b.xmin) <= 1.f && std::fabs(a.xmax - b.xmax) <= 1.f &&
               std::fabs(a.ymin - b.ymin) <= 1.f && std::fabs(a.ymax - b.ymax) <= 1.f;
    };
    for (int c = 0; c < nc; ++c) {
        if (whole[static_cast<std::size_t>(c)]) continue;
        const int f = d.contour_first[c] - 1, count = d.contour_last[c] - f;
        const double area = twice_chord_area(d.in_x.data(), d.in_y.data(), f, f + count);
        if (area == 0.0) continue;
        const HlContourSet::Box box = box_of(d.in_x.data(), d.in_y.data(), f, f + count);
        for (std::size_t k = 0; k < first.size(); ++k) {
            const int b = first[k], e = k + 1 < first.size() ? first[k + 1] : before_n;
            // One that came back with as many points, every one of them a
            // point it came with, only touched itself (it passes a corner
            // twice, its start perhaps moved there): its loops are read as
            // the cut left them. One whose tip was left out for the crossing
            // a hair below it has as many points, but not the same.
            if (e - b == count && same_points_as_came(d, f, b, count)) continue;
            const double came = twice_chord_area(d.out_x.data(), d.out_y.data(), b, e);
            if ((came > 0.0) == (area > 0.0) &&
                same_box(box, box_of(d.out_x.data(), d.out_y.data(), b, e)) &&
                (((std::fabs(came - area) <= 2.0 * kHairFacesArea ||
                   cut_off_a_hair_loop(d, f, count, b, e)) &&
                  faces_of_a_hair(d, f, count, b, e)) ||
                 left_out_a_hair_sliver(d, f, count, b, e))) {
                whole[static_cast<std::size_t>(c)] = 1;
                break;
            }
        }
    }
}

// Marks in whole (as uncut_contours gives it) the loops of a counter with a
// twist: a contour that came turning against the largest one and was cut at
// its crossings into several loops, none of its faces winding against its
// turn, comes back with every loop turned against the ink as it came (see
// hl_untangle_contours), its largest one too. Those loops are counters of
// the letter, held as a counter that came as it was is: read as loops of a
// contour cut at its crossings they would be held by loops alone, and one
// heading a chain of its own (touching another counter in a point, or listed
// after a stroke piece drawn within its holder) would be filled. The loops
// of such a contour that turn as the ink (places it winds about not at all,
// ink within the counter) stay as they are.
void mark_twisted_counter_loops(const HlDriverState &d, int before_n,
                                const std::vector<char> &cut, std::vector<char> &whole) {
    const int nc = d.contour_count;
    if (whole.size() != static_cast<std::size_t>(nc)) return;
    const int came = largest_turn_as_came(d, before_n);
    if (came == 0) return;
    std::vector<int> first;
    for (int i = 0; i < before_n; i = hl_next_contour_start(d.out_labels.data(), i + 1, before_n))
        first.push_back(i);
    if (first.size() != cut.size()) return;
    const auto area_of = [&](int c) {
        const int f = d.contour_first[c] - 1;
        return twice_chord_area(d.in_x.data(), d.in_y.data(), f, d.contour_last[c]);
    };
    // The loops take the places of their contours in order, each contour
    // that the cut left as it was its own; the loops of contours cut one
    // after the other follow each other, as many for each as the cut gave.
    int c = 0;
    for (std::size_t j = 0; j < first.size(); ++j) {
        if (!cut[j]) {
            if (c >= nc) return;
            ++c;
            continue;
        }
        const int from = c;
        while (c < nc && !whole[static_cast<std::size_t>(c)]) ++c;
        const std::size_t j0 = j;
        int loops = 0;
        for (; j < first.size() && cut[j]; ++j) loops += cut[j];
        --j;
        if (loops != c - from) continue;
        for (std::size_t k = j0, at = static_cast<std::size_t>(from); k <= j; at += cut[k], ++k) {
            if (cut[k] < 2) continue;
            const int e = k + 1 < first.size() ? first[k + 1] : before_n;
            const double a = twice_chord_area(d.out_x.data(), d.out_y.data(), first[k], e);
            if (a == 0.0 || (a > 0.0) == (came > 0)) continue;
            // Only the loops of a counter with a twist, which the untangling
            // gave the counter's turn: a contour whose faces wind against its
            // turn somewhere (a stroke piece folded over itself) keeps its
            // loops as the cut gave them, counter-clockwise, and within
            // clockwise ink those turn against it whatever they hold.
            if (!hl_twisted_counter(d.out_labels.data(), d.out_x.data(), d.out_y.data(),
                                    first[k], e - 1, came))
                continue;
            const std::size_t end = at + static_cast<std::size_t>(cut[k]);
            std::size_t largest = at;
            for (std::size_t l = at; l < end; ++l)
                if (std::fabs(area_of(static_cast<int>(l))) >
                    std::fabs(area_of(static_cast<int>(largest))))
                    largest = l;
            const double la = area_of(static_cast<int>(largest));
            if (la == 0.0 || (la > 0.0) == (came > 0)) continue;
            for (std::size_t l = at; l < end; ++l) {
                const double la2 = area_of(static_cast<int>(l));
                if (la2 != 0.0 && (la2 > 0.0) != (came > 0)) whole[l] = 1;
            }
        }
    }
}

// Whether the cut at their crossings left a counter of the outline to be
// read as ink beside its holder: a contour that came turning against the
// largest one and only touches itself (a lobe of ink inside it meeting its
// side in a point) comes back from the untangling as one loop, which no
// longer counts as a counter that came as it was (see take_out_held_counters).
// Where that loop lies within a larger contour of the ink's turn that came as
// it was and heads a chain of its own (it touches its holder), the grouping
// reads it by its depth as ink, however it turns, and the union fills the
// counter; the checks, reading the input's region by its chains, read the
// counter touching its holder as ink too and pass that. whole as
// uncut_contours gives it; holders as whole, with the contours the untangling
// changed only in faces of a hair marked too (see
// mark_contours_changed_by_hairs): an outer contour whose side passes a hair
// across its own elsewhere holds the counter as one that came as it was.
bool counter_cut_into_ink(const HlDriverState &d, int before_n, const std::vector<char> &cut,
                          const std::vector<char> &whole, const std::vector<char> &holders) {
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    if (nc < 2 || nc != d.contour_count || whole.size() != static_cast<std::size_t>(nc) ||
        holders.size() != whole.size())
        return false;
    const int came = largest_turn_as_came(d, before_n);
    if (came == 0) return false;
    // The contour that came of each loop that a cut contour gave alone, or -1.
    std::vector<int> first, came_of;
    if (!loops_came_of(d, before_n, nc, cut, whole, first, came_of)) return false;
    std::vector<double> area;
    const int largest = doubled_areas(g, area);
    if (largest < 0 || area[static_cast<std::size_t>(largest)] == 0.0) return false;
    const bool ink_turn = area[static_cast<std::size_t>(largest)] > 0.0;
    for (int k = 0; k < g.chain_count; ++k) {
        const int h = g.chain_head[static_cast<std::size_t>(k)];
        const auto uh = static_cast<std::size_t>(h - 1);
        const int j = came_of[uh];
        if (j < 0 || h - 1 == largest) continue;
        const auto uj = static_cast<std::size_t>(j);
        const int e = uj + 1 < first.size() ? first[uj + 1] : before_n;
        const double a = twice_chord_area(d.out_x.data(), d.out_y.data(), first[uj], e);
        if (a == 0.0 || (a > 0.0) == (came > 0)) continue;
        for (int o = 1; o <= nc; ++o) {
            const auto uo = static_cast<std::size_t>(o - 1);
            if (o == h || !holders[uo] || area[uo] == 0.0 || (area[uo] > 0.0) != ink_turn ||
                std::fabs(area[uo]) <= std::fabs(area[uh]))
                continue;
            if (hl_box_within(g.box[uh], g.box[uo], 1.f) && lies_within(g, h, o)) return true;
        }
    }
    return false;
}

// What the start of a union step (the untangling of the loaded working set,
// the refinement of its loops, the grouping of its contours and the moves
// of contours it makes before the merge) gave, kept for the next step of the
// same tries: the step that merges in the other order starts from the same
// working set, and the start gives it the same.
struct UnionStepStart {
    bool held = false;
    // What the start read: the working set as loaded and the settings.
    int mode = 0, d_mode = 0;
    bool lift = false, interior = false, counters_by_turn = false, last_try = false;
    float frame[6] = {};
    std::vector<int16_t> from_labels;
    std::vector<float> from_x, from_y;
    // What it gave: the contours as they came (after the load, which may
    // move closing points), the frame and the start's findings. The working
    // set it ends with is the saved input, and that and its contour list
    // stay in d until the next step's start (see keep).
    std::vector<int16_t> out_labels;
    std::vector<float> out_x, out_y;
    float frame_after[6] = {};
    std::vector<char> cut;
    bool untangled = false, dropped = false, ink_within_ink_last = false;
    // The counters cut at a twist at a tip, for the checks (see
    // keep_turns_of_twist_cuts), and the stroke pieces moved last (see
    // move_ink_within_ink_last).
    HlCounterPoints twist_counters, stroke_pieces;

    static bool same_floats(const std::vector<float> &a, const float *b, std::size_t m) {
        return a.size() == m && (m == 0 || std::memcmp(a.data(), b, m * sizeof(float)) == 0);
    }
    // Whether the start was made from the working set as d holds it now
    // (before_n points, copied to the result arrays), with these settings.
    bool holds(const HlDriverState &d, int step_mode, bool step_lift, bool step_interior,
               int before_n) const {
        if (!held || before_n < 0 || step_mode != mode || d.mode != d_mode ||
            step_lift != lift || step_interior != interior ||
            d.counters_by_turn != counters_by_turn || d.last_try != last_try ||
            std::memcmp(d.frame, frame, sizeof frame) != 0)
            return false;
        const auto m = static_cast<std::size_t>(before_n);
        return from_labels.size() == m &&
               (m == 0 || std::memcmp(from_labels.data(), d.out_labels.data(),
                                      m * sizeof(int16_t)) == 0) &&
               same_floats(from_x, d.out_x.data(), m) && same_floats(from_y, d.out_y.data(), m);
    }
    // Notes what the start reads (before it runs).
    void read_from(const HlDriverState &d, int step_mode, bool step_lift, bool step_interior,
                   int before_n) {
        held = false;
        mode = step_mode;
        d_mode = d.mode;
        lift = step_lift;
        interior = step_interior;
        counters_by_turn = d.counters_by_turn;
        last_try = d.last_try;
        std::copy(d.frame, d.frame + 6, frame);
        const auto m = static_cast<std::ptrdiff_t>(before_n > 0 ? before_n : 0);
        from_labels.assign(d.out_labels.begin(), d.out_labels.begin() + m);
        from_x.assign(d.out_x.begin(), d.out_x.begin() + m);
        from_y.assign(d.out_y.begin(), d.out_y.begin() + m);
    }
    // Keeps what the start gave (after it ran to its end). Every start ends
    // with the working set listed (hl_load_contours, which copies it to the
    // saved input) and grouped, and nothing changes the working set after
    // that listing: it is the saved input, point for point. The saved input,
    // its frame and its contour list are written only by that listing and
    // by give; the merge steps and the checks of the tries between this
    // step and the next only read them. So they are not copied here: give
    // finds them in d as the start left them.
    void keep(const HlDriverState &d, int before_n, const std::vector<char> &step_cut,
              bool step_untangled, bool step_dropped) {
        const auto m = static_cast<std::ptrdiff_t>(before_n > 0 ? before_n : 0);
        // The contours as they came change only where the loops' refinement
        // loaded them (it runs only where some contour was cut).
        if (step_untangled) {
            out_labels.assign(d.out_labels.begin(), d.out_labels.begin() + m);
            out_x.assign(d.out_x.begin(), d.out_x.begin() + m);
            out_y.assign(d.out_y.begin(), d.out_y.begin() + m);
        }
        std::copy(d.frame, d.frame + 6, frame_after);
        cut = step_cut;
        untangled = step_untangled;
        dropped = step_dropped;
        ink_within_ink_last = d.ink_within_ink_last;
        twist_counters = d.taken_out;
        stroke_pieces = d.stroke_pieces;
        held = true;
    }
    // Puts what the start gave back into d, the grouping made again from the
    // saved input and its contour list as the start's last grouping made it
    // (every load of the contours in the start is followed by a grouping).
    // status as hl_group_contours gives it.
    void give(HlDriverState &d, std::vector<char> &step_cut, bool &step_untangled,
              bool &step_dropped, int &status) const {
        // The working set the start ended with: the saved input (see keep).
        d.n = d.input_n;
        const auto wn = static_cast<std::ptrdiff_t>(d.input_n > 0 ? d.input_n : 0);
        std::copy(d.in_labels.begin(), d.in_labels.begin() + wn, d.labels.begin());
        std::copy(d.in_x.begin(), d.in_x.begin() + wn, d.x.begin());
        std::copy(d.in_y.begin(), d.in_y.begin() + wn, d.y.begin());
        // (Else the step's copy of the working set it starts from stands.)
        if (untangled) {
            std::copy(out_labels.begin(), out_labels.end(), d.out_labels.begin());
            std::copy(out_x.begin(), out_x.end(), d.out_x.begin());
            std::copy(out_y.begin(), out_y.end(), d.out_y.begin());
        }
        std::copy(frame_after, frame_after + 6, d.frame);
        d.ink_within_ink_last = ink_within_ink_last;
        d.taken_out = twist_counters;
        d.stroke_pieces = stroke_pieces;
        step_cut = cut;
        step_untangled = untangled;
        step_dropped = dropped;
        // The untangling leaves the engine's set empty.
        d.engine.reset();
        hl_group_contours(d, status);
    }
};

// How far (units) beyond a loop a contour that crosses it must reach to be a
// stroke across it, not a tip on its side within the rounding.
constexpr double kStrokeBeyondLoop = 3.0;

// Where the caller reads counters by their turn, the counters that came as
// they were (whole as uncut_contours gives it) that the grouping nests after
// the head of a chain whose head is a loop of a contour really cut at its
// crossings (neither whole nor in holders, see
// mark_contours_changed_by_hairs), the other contours winding about them
// once as ink, while another contour that came as it was and turns as they
// do crosses that loop and reaches beyond it by more than
// kStrokeBeyondLoop: such a contour is a stroke drawn inside out across the
// loop, ink, and a contour of its turn inside the loop is a stroke piece
// drawn so too, not a counter (a contour that crosses itself holds none, as
// the letter reads it). Nested as a hole, it was left a hole of the union
// beside the strokes across the loop, which the union filled. Those
// contours move to the end of the working set, where they head chains of
// their own, and go into d.stroke_pieces for the checks. true when some
// contour moved: the working set is then to be listed and grouped again.
// So does such a contour where the contours as they came (the first before_n
// points of the result arrays) wind about it otherwise than once as ink: the
// loop's contour came turning as it does (a stroke drawn inside out, its
// loops turned to ink by the cut), and the winding of the whole outline reads
// it as ink, as the letter does.
bool lift_stroke_pieces_out_of_loops(HlDriverState &d, const std::vector<char> &whole,
                                     const std::vector<char> &holders, int before_n) {
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    if (nc < 3 || nc != d.contour_count || static_cast<int>(whole.size()) != nc ||
        holders.size() != whole.size())
        return false;
    std::vector<double> area;
    const int largest = doubled_areas(g, area);
    if (largest < 0) return false;
    const double ink = area[static_cast<std::size_t>(largest)];
    if (ink == 0.0) return false;
    std::vector<int> last(static_cast<std::size_t>(nc), 0);
    bool any = false;
    // The winding about (px, py) of the contours as they came but for the one
    // made of contour c's points, read along their points: false where the
    // point lies within kStrokeBeyondLoop of a side of one of them (a chord
    // of a curve run may pass it on the other side of the run).
    const auto came_winding = [&](int c, float px, float py, int &winding) {
        const int cf = d.contour_first[static_cast<std::size_t>(c - 1)] - 1;
        const int count = d.contour_last[static_cast<std::size_t>(c - 1)] - cf;
        if (cf < 0 || count < 3 || static_cast<std::size_t>(cf + count) > d.in_x.size() ||
            before_n > static_cast<int>(d.out_x.size()) ||
            before_n > static_cast<int>(d.out_labels.size()))
            return false;
        winding = 0;
        for (int i = 0; i < before_n;) {
            const int j = hl_next_contour_start(d.out_labels.data(), i + 1, before_n);
            bool same = j - i == count;
            for (int q = 0; q < count && same; ++q) {
                const auto u = static_cast<std::size_t>(cf + q), v = static_cast<std::size_t>(i + q);
                same = d.in_x[u] == d.out_x[v] && d.in_y[u] == d.out_y[v];
            }
            for (int q = i; q < j && !same; ++q) {
                const auto a = static_cast<std::size_t>(q);
                const auto b = static_cast<std::size_t>(q + 1 < j ? q + 1 : i);
                const double ax = d.out_x[a], ay = d.out_y[a], bx = d.out_x[b], by = d.out_y[b];
                const double ex = bx - ax, ey = by - ay, len2 = ex * ex + ey * ey;
                const double t = len2 > 0.0
                                     ? std::clamp(((px - ax) * ex + (py - ay) * ey) / len2, 0.0, 1.0)
                                     : 0.0;
                if (std::hypot(ax + t * ex - px, ay + t * ey - py) <= kStrokeBeyondLoop)
                    return false;
                const double cross = ex * (py - ay) - ey * (px - ax);
                if (ay <= py && by > py && cross > 0.0) ++winding;
                if (ay > py && by <= py && cross < 0.0) --winding;
            }
            i = j;
        }
        return true;
    };
    // Whether the contours as they came wind alike about the points of
    // contour c clear of their sides (of eight spread along it, two at least),
    // otherwise than once as ink.
    const auto came_inside_out_about = [&](int c) {
        const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
        int first = 0, clear = 0;
        for (int k = 0; k < 8; ++k) {
            const auto p = static_cast<std::size_t>(f + (l - f) * k / 8);
            int w = 0;
            if (!came_winding(c, g.x[p], g.y[p], w)) continue;
            if (clear > 0 && w != first) return false;
            first = w;
            ++clear;
        }
        return clear >= 2 && first != (ink > 0.0 ? 1 : -1);
    };
    for (int k = 0; k < g.chain_count; ++k) {
        const int head = g.chain_head[static_cast<std::size_t>(k)];
        const auto uh = static_cast<std::size_t>(head - 1);
        if (whole[uh] || holders[uh] || g.chain_end[static_cast<std::size_t>(k)] == head) continue;
        // Whether a stroke of each turn crosses the loop (0 not asked, 1
        // no, 2 yes).
        int across[2] = {0, 0};
        for (int c = head + 1; c <= g.chain_end[static_cast<std::size_t>(k)]; ++c) {
            const auto uc = static_cast<std::size_t>(c - 1);
            if (!whole[uc] || area[uc] == 0.0 || (area[uc] > 0.0) == (ink > 0.0)) continue;
            const bool left = area[uc] > 0.0;
            int &crossed = across[left ? 1 : 0];
            if (crossed == 0) {
                crossed = 1;
                for (int o = 1; o <= nc && crossed == 1; ++o) {
                    const auto uo = static_cast<std::size_t>(o - 1);
                    if (o == head || o == c || !whole[uo] || area[uo] == 0.0 ||
                        (area[uo] > 0.0) != left || !hl_boxes_overlap(g.box[uo], g.box[uh], 1.f))
                        continue;
                    if (contours_intersect_boxed(g, o, head) &&
                        !lies_within(g, o, head, kStrokeBeyondLoop))
                        crossed = 2;
                }
            }
            if (crossed != 2 && !came_inside_out_about(c)) continue;
            int winding = 0;
            if (!others_wind_alike_about(g, c, [](int) { return true; }, winding) ||
                winding != (ink > 0.0 ? 1 : -1))
                continue;
            last[uc] = 1;
            any = true;
        }
    }
    if (!any) return false;
    list_contours_moved_last(d, last, &d.stroke_pieces);
    return true;
}

// Where the caller reads counters by their turn, the counters that came as
// they were (whole as uncut_contours gives it) and that the grouping nests
// after the head of a chain whose head is a loop of a contour cut at its
// crossings, the other contours winding about them once as ink, go into
// d.nested_in_loops: holes of that loop by their depth, and by the winding of
// the whole outline. Read by the input's chains, such a counter heads a chain
// of its own where it touches its holder as that came (a lens's tip on a
// point of a twist the cut took away), and the checks would read it as ink:
// they would refuse every try that keeps it a hole and pass one that fills it.
// So do such counters nested after a head that came as it was, where a
// contour listed between the head and the counter as they came was cut
// (before_n points as they came, cut as the untangling gives it): read by the
// input's chains, that contour parted the counter from the head's chain (a
// speck touching the holder's outline, which the cut took away), and the
// counter, heading a chain of its own, would be read as ink.
void note_counters_nested_in_loops(HlDriverState &d, const std::vector<char> &whole,
                                   int before_n, const std::vector<char> &cut) {
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    if (nc < 2 || nc != d.contour_count || static_cast<int>(whole.size()) != nc) return;
    std::vector<double> area;
    const int largest = doubled_areas(g, area);
    const double ink = area[static_cast<std::size_t>(largest)];
    if (ink == 0.0) return;
    // The place of each contour that came as it was among the contours as
    // they came (-1 for the others), and whether one listed between two
    // places was cut.
    std::vector<int> came_at(static_cast<std::size_t>(nc), -1);
    std::vector<int> first;
    for (int i = 0; i < before_n; i = hl_next_contour_start(d.out_labels.data(), i + 1, before_n))
        first.push_back(i);
    if (first.size() == cut.size())
        for (int c = 0; c < nc; ++c) {
            if (!whole[static_cast<std::size_t>(c)]) continue;
            const int f = d.contour_first[c] - 1, count = d.contour_last[c] - f;
            for (std::size_t k = 0; k < first.size(); ++k) {
                const int b = first[k], e = k + 1 < first.size() ? first[k + 1] : before_n;
                if (cut[k] || e - b != count) continue;
                bool same = true;
                for (int i = 0; i < count && same; ++i) {
                    const auto u = static_cast<std::size_t>(f + i),
                               v = static_cast<std::size_t>(b + i);
                    same = d.in_x[u] == d.out_x[v] && d.in_y[u] == d.out_y[v] &&
                           d.in_labels[u] == d.out_labels[v];
                }
                if (same) {
                    came_at[static_cast<std::size_t>(c)] = static_cast<int>(k);
                    break;
                }
            }
        }
    const auto cut_between = [&](int a, int b) {
        const int from = came_at[static_cast<std::size_t>(a - 1)];
        const int to = came_at[static_cast<std::size_t>(b - 1)];
        if (from < 0 || to <= from) return false;
        for (int k = from + 1; k < to; ++k)
            if (cut[static_cast<std::size_t>(k)]) return true;
        return false;
    };
    for (int k = 0; k < g.chain_count; ++k) {
        const int head = g.chain_head[static_cast<std::size_t>(k)];
        const bool loop = !whole[static_cast<std::size_t>(head - 1)];
        for (int c = head + 1; c <= g.chain_end[static_cast<std::size_t>(k)]; ++c) {
            const auto uc = static_cast<std::size_t>(c - 1);
            if (!whole[uc] || area[uc] == 0.0 || (area[uc] > 0.0) == (ink > 0.0)) continue;
            // A holder that came as it was nests the counter so only here,
            // where a contour listed between the two was cut: as they came,
            // that contour (a speck touching the holder's outline, gone with
            // the cut) parted the counter from the holder's chain.
            if (!loop && !cut_between(head, c)) continue;
            int winding = 0;
            if (!others_wind_alike_about(g, c, [](int) { return true; }, winding) ||
                winding != (ink > 0.0 ? 1 : -1))
                continue;
            for (int q = d.contour_first[uc]; q <= d.contour_last[uc]; ++q) {
                d.nested_in_loops.x.push_back(d.in_x[static_cast<std::size_t>(q - 1)]);
                d.nested_in_loops.y.push_back(d.in_y[static_cast<std::size_t>(q - 1)]);
            }
            d.nested_in_loops.ends.push_back(d.nested_in_loops.x.size());
        }
    }
}

// The loops of the contours that the untangling cut only at a twist at a
// tip (cut gives each contour's loops, first_cut those of the untangling
// without such cuts, 0 for every contour where it cut none) turn as their
// contour came: the cut trims the contour's tip, and the contour keeps its
// place among the others, a counter still turning as one. Such a counter
// (turning against the outline's largest contour) goes to d.taken_out as it
// came, for the checks, which read it so as the letter does: as a hole,
// though as it came it crossed its holder and headed a chain of its own.
// The contours as they came are the first before_n points of the result
// arrays (see union_step).
void keep_turns_of_twist_cuts(HlDriverState &d, int before_n, const std::vector<char> &first_cut,
                              std::vector<char> &cut) {
    const auto signed_area = [](const float *x, const float *y, int i, int last) {
        double a = 0.0;
        for (int k = i; k < last; ++k)
            a += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
        return a;
    };
    // The turn of the largest contour as it came.
    double largest = 0.0;
    for (int i = 0; i < before_n;) {
        const int j = hl_next_contour_start(d.out_labels.data(), i + 1, before_n);
        const double a = signed_area(d.out_x.data(), d.out_y.data(), i, j - 1);
        if (std::fabs(a) > std::fabs(largest)) largest = a;
        i = j;
    }
    int at = 0; // the first point of the contour's loops in the working set
    std::size_t c = 0;
    for (int i = 0; i < before_n && c < cut.size(); ++c) {
        const int j = hl_next_contour_start(d.out_labels.data(), i + 1, before_n);
        const int loops = cut[c] > 0 ? cut[c] : 1;
        const bool twist_only = cut[c] > 0 && (c >= first_cut.size() || first_cut[c] == 0);
        const double came =
            twist_only ? signed_area(d.out_x.data(), d.out_y.data(), i, j - 1) : 0.0;
        if (twist_only && came != 0.0 && largest != 0.0 && (came < 0.0) != (largest < 0.0)) {
            for (int k = i; k < j; ++k) {
                d.taken_out.x.push_back(d.out_x[static_cast<std::size_t>(k)]);
                d.taken_out.y.push_back(d.out_y[static_cast<std::size_t>(k)]);
            }
            d.taken_out.ends.push_back(d.taken_out.x.size());
        }
        for (int l = 0; l < loops && at < d.n; ++l) {
            const int next = hl_next_contour_start(d.labels.data(), at + 1, d.n);
            const int last = next - 1;
            if (twist_only && last - at >= 3 && d.x[last] == d.x[at] && d.y[last] == d.y[at]) {
                const double a = signed_area(d.x.data(), d.y.data(), at, last);
                if ((a < 0.0) != (came < 0.0) && a != 0.0 && came != 0.0) {
                    std::reverse(d.labels.begin() + at + 1, d.labels.begin() + last);
                    std::reverse(d.x.begin() + at + 1, d.x.begin() + last);
                    std::reverse(d.y.begin() + at + 1, d.y.begin() + last);
                }
            }
            at = next;
        }
        // A contour trimmed so into one loop counts as one that came as it
        // was (it is taken out as a counter where the others are).
        if (twist_only && loops == 1) cut[c] = 0;
        i = j;
    }
}

// How near (units) a contour of a part may come to the tip of a fold of no
// width in the working set for the folds to go before the part's step (see
// union_step): about the rounding to whole units.
constexpr double kFoldTipReach = 1.0;

// Whether a contour of part p (its points as the grouping holds them, read
// by their chords) comes within kFoldTipReach of a point of the working set
// where its contour turns straight back, its sides on one line (a fold of
// no width, as drop_contour_folds reads one).
bool part_meets_fold_tip(const HlDriverState &d, int p) {
    if (p < 1 || p > d.part_count) return false;
    const int from = p == 1 ? 0 : d.part_end[static_cast<std::size_t>(p - 2)];
    const int to = d.part_end[static_cast<std::size_t>(p - 1)];
    const int16_t *l = d.labels.data();
    const float *x = d.x.data(), *y = d.y.data();
    const double reach2 = kFoldTipReach * kFoldTipReach;
    for (int i = 0; i < d.n;) {
        const int j = hl_next_contour_start(l, i + 1, d.n);
        // The distinct points of a closed contour.
        const int m = j - 1 - i;
        const bool closed = m >= 3 && x[j - 1] == x[i] && y[j - 1] == y[i];
        for (int k = 0; closed && k < m; ++k) {
            const int a = i + (k + m - 1) % m, b = i + k, c = i + (k + 1) % m;
            const double ux = static_cast<double>(x[b]) - x[a];
            const double uy = static_cast<double>(y[b]) - y[a];
            const double vx = static_cast<double>(x[c]) - x[b];
            const double vy = static_cast<double>(y[c]) - y[b];
            if (!(ux * vx + uy * vy < 0.0) || ux * vy - uy * vx != 0.0) continue;
            for (int e = from; e < to; ++e) {
                const int pc = d.part_list[static_cast<std::size_t>(e)] - 1;
                if (pc < 0 || pc >= static_cast<int>(d.contour_first.size()) ||
                    pc >= static_cast<int>(d.contour_last.size()))
                    continue;
                const int q0 = d.contour_first[static_cast<std::size_t>(pc)] - 1;
                const int q1 = d.contour_last[static_cast<std::size_t>(pc)];
                if (q0 < 0 || q1 > static_cast<int>(d.in_x.size())) continue;
                for (int q = q0; q + 1 < q1; ++q) {
                    const double sx = d.in_x[static_cast<std::size_t>(q)];
                    const double sy = d.in_y[static_cast<std::size_t>(q)];
                    const double dx = d.in_x[static_cast<std::size_t>(q + 1)] - sx;
                    const double dy = d.in_y[static_cast<std::size_t>(q + 1)] - sy;
                    const double wx = x[b] - sx, wy = y[b] - sy;
                    const double len2 = dx * dx + dy * dy;
                    const double t =
                        len2 > 0.0 ? std::clamp((wx * dx + wy * dy) / len2, 0.0, 1.0) : 0.0;
                    const double ox = wx - t * dx, oy = wy - t * dy;
                    if (ox * ox + oy * oy <= reach2) return true;
                }
            }
        }
        i = j;
    }
    return false;
}

// The working set loaded and its contours grouped: 0, 2 where it has more
// than 500 contours, 1 where the grouping fails.
int load_and_group(HlDriverState &d) {
    int st = 0;
    hl_load_contours(d, st);
    if (st != 0) return 2;
    hl_group_contours(d, st);
    return st != 0 ? 1 : 0;
}

// The working points put back as the outline came (the copy kept in the
// output arrays, before_n points), to be untangled again.
void restore_working_points(HlDriverState &d, int before_n) {
    d.n = before_n;
    std::copy(d.out_labels.begin(), d.out_labels.begin() + before_n, d.labels.begin());
    std::copy(d.out_x.begin(), d.out_x.begin() + before_n, d.x.begin());
    std::copy(d.out_y.begin(), d.out_y.begin() + before_n, d.y.begin());
}

// How far (units) inside a counter taken out its probes lie (see
// counter_left_as_ink): beyond the rounding of the step's result to whole
// units and the sag of its chords along the counter's arcs.
constexpr double kTakenOutProbe = 4.0;
// How far (units) such a probe lies at least from every side of the counter:
// a counter thinner than that across is judged by its wider places.
constexpr double kTakenOutClear = 3.0;

// The winding of the chords of the contours of an outline (n points in
// labels, x, y, each contour closed from its last point to its first) about
// (px, py).
int chord_winding(int n, const int16_t *labels, const float *x, const float *y, double px,
                  double py) {
    int w = 0;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        w += hl_chord_winding(x, y, i, j, px, py);
        i = j;
    }
    return w;
}

// The distance from (px, py) to the nearest chord of the closed polygon of
// m points (x, y).
double chord_distance(int m, const float *x, const float *y, double px, double py) {
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < m; ++k) {
        const int e = k + 1 < m ? k + 1 : 0;
        const double ax = x[k], ay = y[k], dx = x[e] - ax, dy = y[e] - ay;
        const double l2 = dx * dx + dy * dy;
        double t = l2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        best = std::min(best, std::hypot(ax + t * dx - px, ay + t * dy - py));
    }
    return best;
}

// Whether the step just made, which took the counter heading part p
// (counted from 1; the part is its chain) out of the working set, left it
// ink: most probes kTakenOutProbe inside its curve and corner points (along
// the bisector of its sides, inside it by its chords, at least
// kTakenOutClear from all of them and outside the other contours of its
// chain, the islands it holds) lie inside the working set's contours. A
// counter whose tip touches the tip of a spike of its holder's outline,
// point on point, came out of the step filled, its holder whole.
bool counter_left_as_ink(const HlDriverState &d, int p) {
    if (p < 1 || p > d.part_count || d.n <= 0) return false;
    const auto up = static_cast<std::size_t>(p - 1);
    const int begin = p == 1 ? 0 : d.part_end[up - 1], end = d.part_end[up];
    if (begin >= end) return false;
    const float *cx = d.in_x.data(), *cy = d.in_y.data();
    // The points of contour i of the part list, its closing repeat left out.
    const auto span = [&](int i, int &f, int &m) {
        const int c = d.part_list[static_cast<std::size_t>(i)] - 1;
        if (c < 0 || c >= d.contour_count) return false;
        f = d.contour_first[static_cast<std::size_t>(c)] - 1;
        int l = d.contour_last[static_cast<std::size_t>(c)] - 1;
        if (f < 0 || l >= d.input_n || l < f) return false;
        if (l > f && cx[l] == cx[f] && cy[l] == cy[f]) --l;
        m = l - f + 1;
        return true;
    };
    static thread_local std::vector<int16_t> one;
    const auto winds = [&](int f, int m, double px, double py) {
        one.assign(static_cast<std::size_t>(m), 14);
        one[0] = 12;
        return chord_winding(m, one.data(), cx + f, cy + f, px, py) != 0;
    };
    int f = 0, m = 0;
    if (!span(begin, f, m) || m < 3) return false;
    const double turn = twice_chord_area(cx, cy, f, f + m) +
                        (static_cast<double>(cx[f + m - 1]) * cy[f] -
                         static_cast<double>(cx[f]) * cy[f + m - 1]);
    if (turn == 0.0) return false;
    const double sense = turn > 0.0 ? 1.0 : -1.0;
    int probes = 0, kept = 0;
    for (int k = 0; k < m; ++k) {
        const int a = f + (k + m - 1) % m, b = f + k, e = f + (k + 1) % m;
        const double ux = cx[b] - cx[a], uy = cy[b] - cy[a], vx = cx[e] - cx[b],
                     vy = cy[e] - cy[b];
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (lu < 1e-9 || lv < 1e-9) continue;
        // The inward normals of the two sides, averaged: left of the contour
        // where it turns counter-clockwise.
        const double nx = -(uy / lu + vy / lv) * sense, ny = (ux / lu + vx / lv) * sense;
        const double ln = std::hypot(nx, ny);
        if (ln < 1e-6) continue;
        const double px = cx[b] + nx / ln * kTakenOutProbe, py = cy[b] + ny / ln * kTakenOutProbe;
        if (!winds(f, m, px, py) || chord_distance(m, cx + f, cy + f, px, py) < kTakenOutClear)
            continue;
        bool island = false;
        for (int i = begin + 1; i < end && !island; ++i) {
            int g = 0, q = 0;
            island = !span(i, g, q) || (q >= 3 && winds(g, q, px, py));
        }
        if (island) continue;
        ++probes;
        kept += chord_winding(d.n, d.labels.data(), d.x.data(), d.y.data(), px, py) != 0;
    }
    return probes >= 3 && 2 * kept > probes;
}

// Takes out of their parts the contours of the ink's turn that the grouping
// nests directly in a chain headed by a contour that turns against the
// outline's largest one (a counter heading a chain of its own, which the
// merge reads as ink) and that hold no other contour of that chain: islands
// lying within that ink, which read by their depth would be holes of it.
// Not in the parts subtract marks (counters taken out as holes, whose
// islands stay ink within them). With whole (where contours were cut into
// loops: whole[c - 1] set for contour c that came as it was), only such
// heads and contours are read, and contours of the head's own turn too: the
// grouping nests those in the chain there (they are not moved last, see
// move_ink_within_ink_last), while the outline winds about them twice, ink
// within ink. There the ink's turn is came_turn where known (the turn of the
// outline's largest contour as it came, 1 counter-clockwise, -1 clockwise):
// outer loops turn counter-clockwise whatever the turn of the contour cut
// into them, and in an outline whose ink turns clockwise, read by the turn of
// its largest loop, the ink contours that came as they were would be
// counters heading chains and the counters nested in them islands of ink.
// The contours taken out go into d.stroke_pieces for the checks. The
// grouping must be current.
void drop_islands_of_inside_out_strokes(HlDriverState &d, const std::vector<char> *subtract,
                                        const std::vector<char> *whole = nullptr,
                                        int came_turn = 0) {
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    if (nc < 3 || nc != d.contour_count || g.chain_count < 2) return;
    std::vector<double> area;
    const int largest = doubled_areas(g, area);
    if (largest < 0 || area[static_cast<std::size_t>(largest)] == 0.0) return;
    const bool ink_turn =
        whole && came_turn != 0 ? came_turn > 0 : area[static_cast<std::size_t>(largest)] > 0.0;
    const auto turn_of = [&](int c) { return area[static_cast<std::size_t>(c - 1)]; };
    if (whole && whole->size() != static_cast<std::size_t>(nc)) return;
    const auto as_came = [&](int c) { return !whole || (*whole)[static_cast<std::size_t>(c - 1)]; };
    std::vector<int> part_of(static_cast<std::size_t>(nc), -1);
    for (int p = 0, i = 0; p < d.part_count; ++p)
        for (; i < d.part_end[static_cast<std::size_t>(p)]; ++i)
            part_of[static_cast<std::size_t>(d.part_list[static_cast<std::size_t>(i)] - 1)] = p;
    std::vector<char> drop(static_cast<std::size_t>(nc), 0);
    bool any = false;
    for (int k = 0; k < g.chain_count; ++k) {
        const int h = g.chain_head[k], e = g.chain_end[k];
        const double ah = turn_of(h);
        if (e == h || h == largest + 1 || ah == 0.0 || (ah > 0.0) == ink_turn || !as_came(h))
            continue;
        const int ph = part_of[static_cast<std::size_t>(h - 1)];
        if (ph < 0 || (subtract && (*subtract)[static_cast<std::size_t>(ph)])) continue;
        for (int c = h + 1; c <= e; ++c) {
            const double a = turn_of(c);
            if (a == 0.0 || ((a > 0.0) != ink_turn && !whole) || !as_came(c) ||
                part_of[static_cast<std::size_t>(c - 1)] != ph ||
                !hl_box_within(g.box[static_cast<std::size_t>(c - 1)],
                               g.box[static_cast<std::size_t>(h - 1)], 1.f) ||
                !lies_within(g, c, h))
                continue;
            // Directly within the head: within no other contour of the
            // chain, and holding none.
            const auto box = [&](int k) { return g.box[static_cast<std::size_t>(k - 1)]; };
            bool alone = true;
            for (int o = h + 1; o <= e && alone; ++o)
                alone = o == c || !(hl_boxes_overlap(box(c), box(o), 1.f) &&
                                    (lies_within(g, c, o) || lies_within(g, o, c)));
            if (!alone) continue;
            drop[static_cast<std::size_t>(c - 1)] = 1;
            any = true;
            // The checks read it so too: a stroke piece heads a chain of its
            // own there.
            for (int q = d.contour_first[static_cast<std::size_t>(c - 1)];
                 q <= d.contour_last[static_cast<std::size_t>(c - 1)]; ++q) {
                d.stroke_pieces.x.push_back(d.in_x[static_cast<std::size_t>(q - 1)]);
                d.stroke_pieces.y.push_back(d.in_y[static_cast<std::size_t>(q - 1)]);
            }
            d.stroke_pieces.ends.push_back(d.stroke_pieces.x.size());
        }
    }
    if (!any) return;
    int n = 0;
    for (int p = 0, i = 0; p < d.part_count; ++p) {
        for (; i < d.part_end[static_cast<std::size_t>(p)]; ++i) {
            const int c = d.part_list[static_cast<std::size_t>(i)];
            if (!drop[static_cast<std::size_t>(c - 1)])
                d.part_list[static_cast<std::size_t>(n++)] = c;
        }
        d.part_end[static_cast<std::size_t>(p)] = n;
    }
}

// The union of step 1 on the loaded working set, merging the parts from the
// first to the last or (reversed) from the last to the first. 0 when the
// working set holds the result to write back (d.n < 0: the outline stays as
// it came); 2 when the outline has too many contours; 1 when the union fails.
// untangled tells whether some contour crossed or touched itself. With
// lift, the loops the grouping would read against the input's region are
// moved ahead first (see lift_ink_loops). With interior, the pieces of the
// loops that bound nothing are taken out (see hl_drop_interior_pieces).
// start, where given, keeps what the start of the step gives, and gives it
// to the next step that starts from the same working set (once).
int union_step(HlDriverState &d, int mode, bool reversed, bool &untangled, bool lift,
               bool interior, UnionStepStart *start = nullptr) {
    d.offset = 0.f;
    d.taken_out.clear();
    d.nested_in_loops.clear();
    d.stroke_pieces.clear();
    d.ink_within_ink_last = false;
    // What the split of pinched contours found of an outline is read by the
    // checks of this step's result alone.
    hl_forget_unpinched_result();
    // Contours that cross themselves become loops that do not.
    untangled = false;
    int st = 0;
    // The contours as they came (in the result arrays, free until the
    // first combination), for the loops' refinement.
    const int before_n = d.n;
    std::copy(d.labels.begin(), d.labels.begin() + d.n, d.out_labels.begin());
    std::copy(d.x.begin(), d.x.begin() + d.n, d.out_x.begin());
    std::copy(d.y.begin(), d.y.begin() + d.n, d.out_y.begin());
    static thread_local std::vector<char> cut;
    bool dropped = false;
    if (start && start->holds(d, mode, lift, interior, before_n)) {
        start->give(d, cut, untangled, dropped, st);
        start->held = false;
        if (st != 0) return 1;
    } else {
        if (start) start->read_from(d, mode, lift, interior, before_n);
        bool thin_lens = false;
        hl_untangle_contours(d, untangled, st, &thin_lens, false, &cut);
        if (st != 0) return 1;
        if (untangled) {
            hl_refine_working_points(d, before_n, d.out_labels, d.out_x, d.out_y);
            drop_loop_folds(d);
            if (interior) hl_drop_interior_pieces(d);
        }
        // More than 500 contours: the outline is left as it is.
        if (const int r = load_and_group(d)) return r;
        // One part that would come back as it came while some contour's
        // neighbouring segments meet again in a lens too thin to cut off (it
        // crosses itself there): the contours are untangled again, the thin
        // lenses cut off too. Where that leaves nothing to cut, the union is
        // refused.
        // So too where the contours were cut elsewhere but a loop still holds
        // such a lens (a needle's tip whose two sides leave it along almost
        // the same tangent and bend apart only after crossing): they are cut
        // again from the contours as they came, with the thin lenses.
        // Not where the one part holds ink within ink of its own turn, which
        // the caller reads by their turn (a counter the contouring turned as
        // its holder, one of its tips such a lens): cut there, the contours
        // would count as untangled, and the loops would be read by their
        // depth, that ink a hole. Moved last first (see below), those contours
        // head parts of their own, and the merge unites them with their
        // holder; the contours as they came are listed so for the cuts after.
        if (mode == 3 && d.counters_by_turn && !untangled && d.part_count <= 1 && thin_lens &&
            d.input_n == before_n && move_ink_within_ink_last(d)) {
            std::copy(d.labels.begin(), d.labels.begin() + d.n, d.out_labels.begin());
            std::copy(d.x.begin(), d.x.begin() + d.n, d.out_x.begin());
            std::copy(d.y.begin(), d.y.begin() + d.n, d.out_y.begin());
            if (const int r = load_and_group(d)) return r;
        }
        if (d.part_count <= 1 && thin_lens) {
            const bool cut_before = untangled;
            if (cut_before) {
                restore_working_points(d, before_n);
            }
            hl_untangle_contours(d, untangled, st, nullptr, true, &cut);
            if (st != 0 || !untangled) return 1;
            hl_refine_working_points(d, before_n, d.out_labels, d.out_x, d.out_y);
            drop_loop_folds(d);
            if (interior && cut_before) hl_drop_interior_pieces(d);
            if (const int r = load_and_group(d)) return r;
        }
        // A needle whose curve side leaves its tip a hair across its straight
        // side and comes back over it further on, within the contact band of
        // it, twists there: between the two crossings its sides turn against
        // the rest of the contour. Where another contour crosses that loop
        // (the side of the outer contour a few units from the tip), the
        // merge reads the sides of those crossings the wrong way round and
        // traces the loop's piece beyond that side alone. The contours are
        // untangled again from the contours as they came, such a twist cut
        // off at its crossing farther from the tip.
        if (mode == 3 && d.counters_by_turn && d.part_count > 1 &&
            hl_twisted_tip_crossed(d.grouping)) {
            if (untangled) {
                restore_working_points(d, before_n);
            }
            // The marks of the first cut, kept for keep_turns_of_twist_cuts.
            std::vector<char> first_cut;
            if (untangled) first_cut = cut;
            const bool cut_twists_was = hl_cut_twisted_tips(true);
            hl_untangle_contours(d, untangled, st, nullptr, false, &cut);
            hl_cut_twisted_tips(cut_twists_was);
            if (st != 0) return 1;
            if (untangled) {
                keep_turns_of_twist_cuts(d, before_n, first_cut, cut);
                hl_refine_working_points(d, before_n, d.out_labels, d.out_x, d.out_y);
                drop_loop_folds(d);
                if (interior) hl_drop_interior_pieces(d);
            }
            if (const int r = load_and_group(d)) return r;
        }
        // Where the caller reads counters by their turn, a contour within ink
        // of its own turn is ink: moved last, it heads a part of its own. Not
        // where contours that crossed themselves were cut into loops (those are
        // left to lift_ink_loops and to the checks of cut outlines).
        if (mode == 3 && d.counters_by_turn && !untangled && move_ink_within_ink_last(d)) {
            if (const int r = load_and_group(d)) return r;
        }
        // So too a counter that heads a chain of its own, held by a later
        // stroke: it nests in that stroke's chain.
        if (mode == 3 && d.counters_by_turn && !untangled &&
            move_lone_counters_into_their_strokes(d)) {
            if (const int r = load_and_group(d)) return r;
        }
        // A loop lifted ahead no longer parts the contours after it from the
        // chain before it: one that lay beside it may now be read as a hole of
        // that chain, so the loops are judged again on the new grouping.
        for (int again = 0; lift && untangled && mode == 3 && again < kLiftRounds &&
                            lift_ink_loops(d, before_n, d.out_labels.data(), d.out_x.data(),
                                           d.out_y.data());
             ++again) {
            if (const int r = load_and_group(d)) return r;
        }
        // Where the caller reads counters by their turn, contours that bound
        // nothing of the union's region (ink inside ink of the same turn,
        // touching nothing) go first: read by depth, in an outline of one part
        // that comes back as it came or in the merge of several parts, one would
        // be a hole. Not where contours that crossed themselves were cut into
        // loops: those are left to lift_ink_loops and to the checks of cut
        // outlines.
        if (mode == 3 && d.counters_by_turn && !untangled) {
            dropped = drop_contours_bounding_nothing(d, st);
            if (st != 0) return st == 2 ? 2 : 1;
            // Grouped again without them, a contour of its chain head's turn
            // that one gone kept from the chain (lying inside it, as a
            // counter's sliver inside a stroke piece within the stroke about
            // it) nests in the chain now, read as a hole: it is moved last as
            // above.
            if (dropped && move_ink_within_ink_last(d)) {
                hl_load_contours(d, st);
                if (st != 0) return 2;
                hl_group_contours(d, st);
                if (st != 0) return 1;
            }
        }
        // A counter covered by ink of a part before its holder's that cannot
        // be taken out (see nest_stranded_counters_in_holders) nests in its
        // holder's chain, read on the grouping the take-out reads.
        if (mode == 3 && d.take_out_counters && !untangled &&
            nest_stranded_counters_in_holders(d)) {
            if (const int r = load_and_group(d)) return r;
        }
        if (start) start->keep(d, before_n, cut, untangled, dropped);
    }
    // A counter the cut turned into ink beside its holder would be filled:
    // the try fails, and the later ones (the counter cut with its holder
    // where they meet at a corner) keep it.
    if (untangled && mode == 3 && d.counters_by_turn) {
        static thread_local std::vector<char> as_cut, holders;
        uncut_contours(d, before_n, cut, as_cut);
        holders = as_cut;
        mark_contours_changed_by_hairs(d, before_n, cut, holders);
        if (counter_cut_into_ink(d, before_n, cut, as_cut, holders)) return 1;
        if (lift_stroke_pieces_out_of_loops(d, as_cut, holders, before_n)) {
            if (const int r = load_and_group(d)) return r;
            uncut_contours(d, before_n, cut, as_cut);
        }
        note_counters_nested_in_loops(d, as_cut, before_n, cut);
    }
    const int parts = d.part_count;
    // One part or none: the outline is unchanged, apart from the loops of
    // contours that crossed themselves and the contours that went.
    if (parts <= 1) {
        if (!untangled && !dropped) d.n = -1;
        return 0;
    }
    // Counters read as ink by their depth are taken out after their holders;
    // merged in reverse, each keeps its place after its holder's part. Where
    // contours were cut into loops, the checks of the result read the
    // input's contours made of their points as counters taken out too (see
    // HlCheckTakenOut); elsewhere the mending of a result that reads them so
    // (see keep_rounded_corners_beside).
    static thread_local std::vector<char> subtract, group_first, whole;
    static thread_local std::vector<int> order;
    // Where contours were cut into loops, the loops are left to
    // lift_ink_loops and to the checks of cut outlines: only the contours
    // that came as they were are taken out, and only of such holders or of
    // loops that hold them as the winding of the whole outline reads them,
    // but for a hole loop parted from its loop's chain by a touch with
    // another hole of that loop (see take_out_held_counters).
    // A contour the untangling changed only in faces of a hair counts as
    // one that came as it was (see mark_contours_changed_by_hairs).
    // A loop that is all the untangling gave of its contour may hold the
    // counters touching it (see loops_cut_alone, take_out_held_counters).
    static thread_local std::vector<char> hairs, alone;
    // The contour each loop that a cut contour gave alone came of, and the
    // first points of the contours as they came (see loops_came_of).
    static thread_local std::vector<int> came_first, came_of;
    hairs.clear();
    alone.clear();
    came_of.clear();
    if (untangled && d.take_out_counters && mode == 3) {
        uncut_contours(d, before_n, cut, whole);
        loops_cut_alone(d, before_n, cut, whole, alone);
        if (!loops_came_of(d, before_n, d.contour_count, cut, whole, came_first, came_of))
            came_of.clear();
        hairs = whole;
        mark_contours_changed_by_hairs(d, before_n, cut, whole);
        // The contours marked for their faces of a hair alone.
        for (std::size_t c = 0; c < hairs.size() && hairs.size() == whole.size(); ++c)
            hairs[c] = whole[c] && !hairs[c] ? 1 : 0;
        mark_twisted_counter_loops(d, before_n, cut, whole);
    }
    bool clear = false;
    // The turn of the largest contour as it came, where contours were cut.
    const int came_turn = untangled ? largest_turn_as_came(d, before_n) : 0;
    const bool taken_out =
        d.take_out_counters && mode == 3 &&
        take_out_held_counters(d, subtract, group_first, untangled ? &whole : nullptr,
                               came_turn, &clear,
                               nullptr, untangled ? &hairs : nullptr,
                               untangled ? &alone : nullptr, untangled ? before_n : 0);
    d.took_out_counters = d.took_out_counters || taken_out;
    clear = taken_out && clear && !untangled;
    d.took_out_clear_counters = d.took_out_clear_counters || clear;
    const int count_parts = d.part_count;
    for (int p = 0; taken_out && p < count_parts; ++p) {
        if (!subtract[static_cast<std::size_t>(p)]) continue;
        for (int i = p == 0 ? 0 : d.part_end[static_cast<std::size_t>(p - 1)];
             i < d.part_end[static_cast<std::size_t>(p)]; ++i) {
            const int c = d.part_list[static_cast<std::size_t>(i)] - 1;
            for (int q = d.contour_first[c]; q <= d.contour_last[c]; ++q) {
                d.taken_out.x.push_back(d.in_x[static_cast<std::size_t>(q - 1)]);
                d.taken_out.y.push_back(d.in_y[static_cast<std::size_t>(q - 1)]);
            }
            d.taken_out.ends.push_back(d.taken_out.x.size());
            // A loop that is all the untangling gave of its contour is that
            // contour as it came but for the faces the cut dropped (a fold
            // along its side), and it starts where the cut did: the checks,
            // which know the counters taken out by the points of the input's
            // contours from their starts, are given that contour as it came
            // too. Else they read it by its chain, ink, and pass a union
            // that fills it.
            const int j = c < static_cast<int>(came_of.size())
                              ? came_of[static_cast<std::size_t>(c)] : -1;
            if (j < 0) continue;
            const int from = came_first[static_cast<std::size_t>(j)];
            const int to = static_cast<std::size_t>(j) + 1 < came_first.size()
                               ? came_first[static_cast<std::size_t>(j) + 1] : before_n;
            for (int q = from; q < to; ++q) {
                d.taken_out.x.push_back(d.out_x[static_cast<std::size_t>(q)]);
                d.taken_out.y.push_back(d.out_y[static_cast<std::size_t>(q)]);
            }
            d.taken_out.ends.push_back(d.taken_out.x.size());
        }
    }
    // Islands of ink within a counter that heads a chain of its own and
    // stays so (read as ink, a stroke drawn inside out across its holder)
    // lie within ink: nested in the counter's chain, they would be read as
    // its holes and cleared from the ink about them. So too where contours
    // were cut into loops, of such counters and islands as came as they were.
    if (mode == 3 && d.counters_by_turn) {
        static thread_local std::vector<char> came;
        if (untangled) uncut_contours(d, before_n, cut, came);
        drop_islands_of_inside_out_strokes(d, taken_out ? &subtract : nullptr,
                                           untangled ? &came : nullptr, came_turn);
    }
    order.clear();
    if (!taken_out) {
        for (int turn = 1; turn <= count_parts; ++turn)
            order.push_back(reversed ? count_parts + 1 - turn : turn);
    } else if (clear && d.take_out_counters_last) {
        // Counters that no other ink covers go out of the union of all the
        // ink, the other parts merged first in the order of the try.
        for (int turn = 1; turn <= count_parts; ++turn) {
            const int p = reversed ? count_parts + 1 - turn : turn;
            if (!subtract[static_cast<std::size_t>(p - 1)]) order.push_back(p);
        }
        for (int p = 1; p <= count_parts; ++p)
            if (subtract[static_cast<std::size_t>(p - 1)]) order.push_back(p);
    } else if (!reversed) {
        for (int p = 1; p <= count_parts; ++p) order.push_back(p);
    } else {
        for (int p = count_parts; p >= 1; --p) {
            if (!group_first[static_cast<std::size_t>(p - 1)]) continue;
            order.push_back(p);
            for (int q = p + 1;
                 q <= count_parts && !group_first[static_cast<std::size_t>(q - 1)]; ++q)
                order.push_back(q);
        }
    }
    // Written lenses are kept by their arcs (see
    // HlDriverState::keep_lenses_by_arcs).
    struct KeepLenses {
        HlDriverState &d;
        ~KeepLenses() { d.keep_lenses_by_arcs = false; }
    } keep_lenses{d};
    d.keep_lenses_by_arcs = true;
    hl_load_part(d, order[0], 1);
    // The working set before each step, for the step once more without its
    // folds (see the note below).
    static thread_local std::vector<int16_t> before_labels;
    static thread_local std::vector<float> before_x, before_y;
    // A counter taken out that shares area with another contour of its turn
    // (a hole of the ink it comes out of, or another counter taken out: two
    // counters of a holder crossing each other) clears only ink: the outline
    // winds about what the two share once less than about the ink, and the
    // letter reads it as ink. Its part is merged as the ink less the counter
    // joined with the counter less the ink (what of it lies in the holes),
    // where that union passes; elsewhere as the ink less the counter.
    static thread_local std::vector<char> over_hole;
    over_hole.assign(static_cast<std::size_t>(count_parts), 0);
    if (taken_out && d.grouping.contour_count == d.contour_count) {
        const HlContourSet &gs = d.grouping;
        static thread_local std::vector<double> part_area;
        const int largest = doubled_areas(gs, part_area);
        const bool ink_turn = largest >= 0 && part_area[static_cast<std::size_t>(largest)] > 0.0;
        for (int p = 0; largest >= 0 && p < count_parts; ++p) {
            if (!subtract[static_cast<std::size_t>(p)]) continue;
            for (int i = p == 0 ? 0 : d.part_end[static_cast<std::size_t>(p - 1)];
                 i < d.part_end[static_cast<std::size_t>(p)] && !over_hole[static_cast<std::size_t>(p)];
                 ++i) {
                const int c = d.part_list[static_cast<std::size_t>(i)];
                for (int e = 1; e <= gs.contour_count; ++e) {
                    const double a = part_area[static_cast<std::size_t>(e - 1)];
                    if (e == c || a == 0.0 ||
                        (a > 0.0) == ink_turn ||
                        !hl_boxes_overlap(gs.box[static_cast<std::size_t>(c - 1)],
                                          gs.box[static_cast<std::size_t>(e - 1)], 1.f) ||
                        !shares_area(gs, e, c, contours_intersect_boxed(gs, c, e) != 0))
                        continue;
                    over_hole[static_cast<std::size_t>(p)] = 1;
                    break;
                }
            }
        }
    }
    // The ink before such a part's step (ink_n points).
    static thread_local std::vector<int16_t> ink_labels, held_labels;
    static thread_local std::vector<float> ink_x, ink_y, held_x, held_y;
    int ink_n = 0;
    const auto put = [&](const std::vector<int16_t> &l, const std::vector<float> &px,
                         const std::vector<float> &py, int n) {
        std::copy(l.begin(), l.begin() + n, d.labels.begin());
        std::copy(px.begin(), px.begin() + n, d.x.begin());
        std::copy(py.begin(), py.begin() + n, d.y.begin());
        d.n = n;
    };
    // The step of part p (turn, see hl_load_part) made the ink less the
    // counter, the working set: the counter less the ink joins it.
    const auto give_back_shared_holes = [&](int p, int turn) {
        static thread_local std::vector<int16_t> cut_labels;
        static thread_local std::vector<float> cut_x, cut_y;
        const int cut_n = d.n;
        cut_labels.assign(d.labels.begin(), d.labels.begin() + cut_n);
        cut_x.assign(d.x.begin(), d.x.begin() + cut_n);
        cut_y.assign(d.y.begin(), d.y.begin() + cut_n);
        float cut_frame[6];
        std::copy(d.frame, d.frame + 6, cut_frame);
        int rst = 0;
        put(ink_labels, ink_x, ink_y, ink_n);
        hl_load_slot(d, 1, rst);
        if (rst == 0) {
            hl_load_part(d, p, turn);
            hl_load_slot(d, 2, rst);
        }
        d.mode = 2;
        if (rst == 0) hl_merge_step(d, rst);
        const int held_n = rst == 0 ? d.n : 0;
        if (held_n > 0) {
            held_labels.assign(d.labels.begin(), d.labels.begin() + held_n);
            held_x.assign(d.x.begin(), d.x.begin() + held_n);
            held_y.assign(d.y.begin(), d.y.begin() + held_n);
            put(cut_labels, cut_x, cut_y, cut_n);
            hl_load_slot(d, 1, rst);
            if (rst == 0) {
                put(held_labels, held_x, held_y, held_n);
                hl_load_slot(d, 2, rst);
            }
            d.mode = 3;
            d.merged_on = turn < count_parts;
            if (rst == 0) hl_merge_step(d, rst);
            d.merged_on = false;
        }
        d.mode = mode;
        if (held_n <= 0 || rst != 0) {
            put(cut_labels, cut_x, cut_y, cut_n);
            std::copy(cut_frame, cut_frame + 6, d.frame);
        }
    };
    // The parts of the counters taken out so far (each left a hole by its
    // step). A later step merges ink: where that ink reaches such a counter
    // but shares no area with it (it touches it in points at most), the
    // counter stays a hole; a step that filled it lost the hole in the
    // linking of a point where the three met (a lens read as ink whose tip
    // touches the tip of a counter taken out), and the try fails. Ink clear
    // of the counter's box is not asked: the probes, read on chords, may
    // fall outside a counter whose arcs the step wrote again.
    static thread_local std::vector<int> taken_out_parts;
    taken_out_parts.clear();
    // Of each part, whether its ink shares area with the counter of each
    // part taken out or lies clear of the counter's box (read on the
    // grouping, before the steps reuse it): element p * count_parts + q, for
    // parts p and q from 0.
    static thread_local std::vector<char> shares_counter;
    const auto cp = static_cast<std::size_t>(count_parts);
    shares_counter.assign(cp * cp, 1);
    if (taken_out && d.grouping.contour_count == d.contour_count) {
        const HlContourSet &gs = d.grouping;
        const auto first_of = [&](std::size_t p) { return p == 0 ? 0 : d.part_end[p - 1]; };
        for (std::size_t q = 0; q < cp; ++q) {
            if (!subtract[q]) continue;
            const int c = d.part_list[static_cast<std::size_t>(first_of(q))];
            const auto uc = static_cast<std::size_t>(c - 1);
            for (std::size_t p = 0; p < cp; ++p) {
                bool shared = false, reaches = false;
                for (int i = first_of(p); i < d.part_end[p] && !shared; ++i) {
                    const int e = d.part_list[static_cast<std::size_t>(i)];
                    if (e == c) {
                        shared = true;
                        break;
                    }
                    if (!hl_boxes_overlap(gs.box[uc], gs.box[static_cast<std::size_t>(e - 1)], 1.f))
                        continue;
                    reaches = true;
                    shared = shares_area(gs, e, c, contours_intersect_boxed(gs, c, e) != 0);
                }
                shares_counter[p * cp + q] = shared || !reaches ? 1 : 0;
            }
        }
    }
    const auto filled_counter_apart = [&](int p) {
        for (const int q : taken_out_parts)
            if (!shares_counter[static_cast<std::size_t>(p - 1) * cp +
                                static_cast<std::size_t>(q - 1)] &&
                counter_left_as_ink(d, q))
                return true;
        return false;
    };
    for (int g = 2; g <= count_parts; ++g) {
        const int p = order[static_cast<std::size_t>(g - 1)];
        const int step_n = d.n;
        if (g > 2 && step_n > 0) {
            before_labels.assign(d.labels.begin(), d.labels.begin() + step_n);
            before_x.assign(d.x.begin(), d.x.begin() + step_n);
            before_y.assign(d.y.begin(), d.y.begin() + step_n);
        }
        const bool give_back = taken_out && over_hole[static_cast<std::size_t>(p - 1)];
        const auto merge_part = [&]() {
            if (give_back) {
                ink_n = d.n;
                ink_labels.assign(d.labels.begin(), d.labels.begin() + ink_n);
                ink_x.assign(d.x.begin(), d.x.begin() + ink_n);
                ink_y.assign(d.y.begin(), d.y.begin() + ink_n);
            }
            hl_load_slot(d, 1, st);
            if (st == 0) {
                hl_load_part(d, p, g);
                hl_load_slot(d, 2, st);
            }
            d.mode = taken_out && subtract[static_cast<std::size_t>(p - 1)] ? 1 : mode;
            d.merged_on = g < count_parts;
            if (st == 0) hl_merge_step(d, st);
            d.merged_on = false;
            d.mode = mode;
        };
        // A step's result is written on whole units, which may put the last
        // curve point of a run on the line of the straight side beyond the
        // corner it ends at (a sliver's tip, its curve run ending a fraction
        // of a unit above the straight side): the contour turns straight
        // back there, a fold of no width, on which the linking of the next
        // step's contacts fails where another part touches that corner. The
        // step is made again with the working set's folds of no width gone
        // (the points beside a corner that goes left corners, so that the
        // curve runs still end there); they bound nothing.
        // Where the linking does not fail, the merge may still read a part
        // that touches such a tip as lying within it: the run's arc into the
        // corner bows a tenth of a unit across the straight side, so the tip
        // turns over and holds all but a hair about it (a lens of ink three
        // units wide below a needle's tip went as a hole). Where a contour
        // of the part comes within kFoldTipReach of a fold's tip, the folds
        // go before the step.
        const auto drop_folds = [&]() {
            int n = step_n;
            put(before_labels, before_x, before_y, step_n);
            if (drop_contour_folds(n, d.labels.data(), d.x.data(), d.y.data(), 0.f, false, true,
                                   true, true) > 0 &&
                n > 0) {
                d.n = n;
                return true;
            }
            put(before_labels, before_x, before_y, step_n);
            return false;
        };
        const bool folds_gone = g > 2 && step_n > 0 && part_meets_fold_tip(d, p) && drop_folds();
        merge_part();
        // A counter taken out comes out a hole: a step that left it ink
        // filled it, and the try fails.
        if (st == 0 && taken_out && subtract[static_cast<std::size_t>(p - 1)] && !give_back &&
            counter_left_as_ink(d, p))
            return 1;
        if (st != 0 && g > 2 && step_n > 0 && !folds_gone && drop_folds()) {
            st = 0;
            merge_part();
        }
        if (st != 0) return 1;
        if (give_back) give_back_shared_holes(p, g);
        if (taken_out && subtract[static_cast<std::size_t>(p - 1)] && !give_back)
            taken_out_parts.push_back(p);
        else if (taken_out && filled_counter_apart(p))
            return 1;
    }
    // Closing pass: every contour kept, cleaned and written out.
    d.mode = 1;
    hl_load_slot(d, 1, st);
    if (st == 0) {
        const int keep = d.n;
        d.n = 0;
        hl_load_slot(d, 2, st);
        d.n = keep;
    }
    d.last_step = true;
    if (st == 0) hl_merge_step(d, st);
    d.last_step = false;
    d.mode = mode;
    return st != 0 ? 1 : 0;
}


// The tries of the union of the outline in src (src_header[7] points):
// the parts merged in both orders, the points as they came and nudged. The
// checks judge the result against the caller's outline (count points in
// labels, x, y), where a result that passes is written back. 0 when one
// passed; 2 when the outline has more contours than the merge takes; else 1.
// any_untangled tells whether some try cut a contour that crossed itself.
// With marked (the outline given with points of its own added), an outline
// that would stay as it came is no result either. lift and interior go to
// union_step. A union kept aside (none came within kInputRefineGate) is
// written back, or left in d.held where the driver holds such unions (the
// tries then fail).
int union_tries_once(HlDriverState &d, int mode, const int16_t *src_labels, const float *src_x,
                     const float *src_y, const float *src_header, int count, int16_t *labels,
                     float *x, float *y, float *header, bool marked, bool &any_untangled,
                     bool lift, bool interior) {
    int status = 1;
    // Whether an earlier try came out crossing itself: the later ones are
    // judged against the input's region too.
    bool crossed = false;
    // Whether an earlier try cut a contour that crossed itself: a later try
    // that no longer crosses itself (its points nudged) has the same region
    // to meet, and is checked against it like the cut ones. So too where the
    // tries that cut failed: a counter touching itself in one point, nudged
    // apart there, is no longer cut, and the grouping of the uncut outline
    // may read it otherwise (at the head of a part with ink that touches
    // it, whose merge drops it).
    bool cut_before = false;
    // The first try that passed its allowance but not kInputRefineGate.
    static thread_local std::vector<int16_t> aside_labels;
    static thread_local std::vector<float> aside_x, aside_y;
    int aside_n = -1;
    // Whether the union kept aside lies within kCrossedTolerance of the
    // input's region.
    bool aside_within = false;
    // The start of the last union step, for the next one (merged in the
    // other order, it starts from the same working set).
    static thread_local UnionStepStart start;
    start.held = false;
    CountersCrossingAsCame &as_came = counters_crossing_as_came();
    as_came.forget();
    for (int attempt = 0; attempt < 6; ++attempt) {
        // A refinement that ran out of work leaves no try to trust.
        if (hl_refinement_ran_out()) return 1;
        const int nudge = attempt / 2;
        const bool reversed = attempt % 2 == 1;
        d.mode = mode;
        if (load(d, src_labels, src_x, src_y, src_header) != 0) return 1;
        const int src_n = d.n;
        nudge_points(d, nudge);
        as_came.nudged = nudge > 0;
        bool untangled = false;
        const int st = union_step(d, mode, reversed, untangled, lift, interior, &start);
        any_untangled = any_untangled || untangled;
        // The try's counters taken out are read so by its checks, whether or
        // not it cut contours into loops: read by the input's chains, a hole
        // listed after a contour that started a chain of its own (an island
        // touching its counter) heads a chain too, ink, and the mends of a
        // result that keeps it a hole would not pass, while a later try that
        // fills it would.
        // So are the counters its grouping nested as holes in the loops of a
        // cut contour (see note_counters_nested_in_loops).
        static thread_local HlCounterPoints read_out;
        if (d.take_out_counters && d.tries_took_out.ends.empty()) d.tries_took_out = d.taken_out;
        const HlCounterPoints &took_out =
            d.take_out_counters || !d.taken_out.ends.empty() ? d.taken_out : d.tries_took_out;
        const HlCounterPoints *read = &took_out;
        if (!d.nested_in_loops.ends.empty()) {
            read_out = took_out;
            // Read as they came: a counter nested so in a try of the outline
            // run the other way may be ink as the outline came.
            read_out.point_for_point_from = read_out.ends.size();
            const std::size_t base = read_out.x.size();
            read_out.x.insert(read_out.x.end(), d.nested_in_loops.x.begin(),
                              d.nested_in_loops.x.end());
            read_out.y.insert(read_out.y.end(), d.nested_in_loops.y.begin(),
                              d.nested_in_loops.y.end());
            for (const std::size_t e : d.nested_in_loops.ends) read_out.ends.push_back(base + e);
            read = &read_out;
        }
        const HlCheckTakenOut read_taken_out(read->ends.empty() ? nullptr : read);
        const HlCheckStrokePieces read_stroke_pieces(
            d.stroke_pieces.ends.empty() ? nullptr : &d.stroke_pieces);
        // An outline that needed work on the first try needs it on the
        // others: one left as it came is no result there. Nor is an outline
        // left as it came whose reading crosses itself: a contour whose
        // sides cross within the contact band of the kernels (a side passing
        // a biarc joint or a segment's end by a tenth, read as a touch along
        // it) was taken for simple and never cut into its loops.
        const bool unchanged = d.n < 0;
        if (st == 0 && unchanged &&
            (attempt > 0 || marked ||
             outline_reading_crosses(src_n, src_labels, src_x, src_y)))
            continue;
        // Nor is one whose reading grazes itself, where a point stepped off
        // the graze gives a simple outline of the input's region.
        if (st == 0 && unchanged && attempt == 0 && !marked && mode == 3 &&
            !outline_reading_grazes().empty() &&
            step_off_grazes(d, src_n, src_labels, src_x, src_y, count, labels, x, y)) {
            write_back(d, labels, x, y, header);
            return 0;
        }
        // Nor is one whose contour turns straight back along its own side:
        // without its folds it is the result.
        if (st == 0 && unchanged && attempt == 0 && !marked && mode == 3 &&
            drop_straight_folds(d, src_n, src_labels, src_x, src_y)) {
            write_back(d, labels, x, y, header);
            return 0;
        }
        // The unions that come out wrong are those of contours that
        // cross themselves (cut into loops first): theirs are checked.
        // So are those of a marked outline (the caller's with points of its
        // own added, or run the other way): its curve runs read through
        // other neighbours, and a piece the caller's outline reads straight
        // may read as an arc (a long chord after a curve point two units
        // from its corner, read 5 units off its line once a point went in
        // on the next chord beside the arc it runs into), where nothing is
        // cut.
        const bool check = st == 0 && !unchanged && mode == 3 &&
                           (untangled || crossed || cut_before || marked ||
                            d.grouped_after_take_out);
        const double tolerance = untangled || cut_before ? kCutTolerance : kCrossedTolerance;
        cut_before = cut_before || untangled;
        // A union of contours that do not cross themselves (whose region no
        // check reads) that holds more than its parts together filled a
        // place none of them holds, and one that leaves out a place well
        // inside one of them lost ink: the try fails, and the later ones
        // are checked.
        if (st == 0 && !unchanged && mode == 3 && !check &&
            (union_exceeds_its_contours(d, count, labels, x, y) ||
             union_leaves_out_ink(d, count, labels, x, y))) {
            crossed = true;
            if (d.part_count <= 1 && !reversed) ++attempt;
            continue;
        }
        // A contour that still passes a place twice is cut into its loops
        // (checked there) or the try fails. With one part or none, the result
        // is the outline's own loops, their points as they came.
        bool untwisted =
            check && untwist_result(d, count, labels, x, y, tolerance, d.part_count <= 1);
        // (Whether the union was cut there, for the refinement below.)
        const bool twist_cut = untwisted;
        const int loops = st == 0 && !unchanged && mode == 3
                              ? resolve_touching_loops(d, count, labels, x, y, nudge > 0) : 0;
        if (st == 0 && loops >= 0 && !unchanged && mode == 3)
            mend_needle_tips(d, count, labels, x, y);
        const int folds = st == 0 && loops >= 0 && !unchanged && mode == 3
                              ? drop_result_folds(d, count, labels, x, y) : 0;
        if (st == 0 && loops >= 0 && folds >= 0 && !unchanged && mode == 3)
            drop_inner_slivers(d, count, labels, x, y);
        // A result whose contours cross themselves or each other as the
        // engine reads them (sides that the rounding to whole units made
        // cross, within the margin the checks of a merge step allow) is no
        // result: a union is cut into its loops there where that passes the
        // checks of a result, its near tips are joined, its corners step off
        // their own sides, or a corner goes back beside the contour it lies
        // across (a counter's tip a unit within its holder's side, which the
        // result reads through curve points of its own on whole units), or
        // the try fails. The reading is judged where the contours crossed
        // themselves before the merge, and elsewhere where the chords
        // between the points show that they may cross.
        // A twist cut there puts the points the cut adds on whole units: where
        // it cut a needle thinner than that rounding across (a hairline's two
        // sides a tenth of a unit apart), the piece left has a new tip whose
        // sides cross again a few points beside it, by less than the checks
        // of a crossing read (a tenth towards the tip): its tips are mended
        // as those of the merge's result are (see mend_needle_tips).
        const auto untwist_and_mend_tips = [&]() {
            if (!untwist_result(d, count, labels, x, y, tolerance)) return false;
            mend_needle_tips(d, count, labels, x, y);
            return true;
        };
        if (st == 0 && loops >= 0 && folds >= 0 && !unchanged &&
            (check || outline_may_cross(d.n, d.labels.data(), d.x.data(), d.y.data())) &&
            outline_contours_cross(d.n, d.labels.data(), d.x.data(), d.y.data())) {
            if (mode != 3 ||
                ((!untwist_and_mend_tips() ||
                  outline_contours_cross(d.n, d.labels.data(), d.x.data(), d.y.data())) &&
                 !join_near_tips(d, count, labels, x, y) &&
                 !step_off_own_sides(d, count, labels, x, y, tolerance, check) &&
                 !(keep_rounded_corners_beside(d, count, labels, x, y) &&
                   !outline_contours_cross(d.n, d.labels.data(), d.x.data(), d.y.data())))) {
                crossed = true;
                if (d.part_count <= 1 && !reversed) ++attempt;
                continue;
            }
            untwisted = true;
        }
        // The checks above read the result by its points and judge
        // touches within the rounding as no crossing; its reading must still
        // be simple contours apart from each other. A try that crosses or
        // runs along itself there is no result, unless a corner the rounding
        // put across another contour can go back to its side (see
        // keep_rounded_corners_beside).
        if (st == 0 && loops >= 0 && folds >= 0 && !unchanged && mode == 3 &&
            outline_reading_crosses(d.n, d.labels.data(), d.x.data(), d.y.data())) {
            if (!keep_rounded_corners_beside(d, count, labels, x, y)) {
                crossed = true;
                if (d.part_count <= 1 && !reversed) ++attempt;
                continue;
            }
            untwisted = true;
        }
        // Nor is one whose contour passes one place twice and crosses itself
        // there, which the checks above read as a touch: the rounding may put
        // two crossings a fraction of a unit apart on one grid point (where
        // a curve folds back over a needle's side a tenth of a unit off it,
        // the contour leaves that point once along each, a third of a degree
        // apart, the wrong way round).
        if (st == 0 && loops >= 0 && folds >= 0 && !unchanged && mode == 3 &&
            outline_crosses_where_it_repeats(d.n, d.labels.data(), d.x.data(), d.y.data())) {
            crossed = true;
            if (d.part_count <= 1 && !reversed) ++attempt;
            continue;
        }
        // A corner that the rounding put a hair across a side of its own
        // contour (by less than the reading above judges a crossing) goes
        // back to its side.
        if (st == 0 && loops >= 0 && folds >= 0 && !unchanged && mode == 3 &&
            keep_corners_off_own_sides(d, count, labels, x, y, check))
            untwisted = true;
        // Contours only joined keep the region the try came out with: that
        // is checked like any other.
        // A union of cut contours that passes its allowance yet lies further
        // than kInputRefineGate from the input's region is brought closer
        // where it can be. Where it cannot, it is kept aside and the other
        // tries are made: the first that comes within kInputRefineGate is
        // the result (once one is kept aside, no try is taken unchecked),
        // and where none does, the one kept aside is.
        if (st == 0 && loops >= 0 && folds >= 0) {
            const bool checked = loops == 1 || folds > 0 || untwisted;
            const auto covers = [&](double t) {
                return union_covers_input(count, labels, x, y, d.n, d.labels.data(), d.x.data(),
                                          d.y.data(), t);
            };
            const bool aside = aside_n >= 0;
            const bool close = (check || aside) && d.n >= 0 && covers(kInputRefineGate);
            if (!check || close || checked || covers(tolerance)) {
                // A union of more than two parts, none of its contours cut
                // (so unchecked), was merged in steps each refined against
                // the step before: a chord left of a curve run cut in two
                // steps may stray beyond kInputRefineGate from the input,
                // and the union is refined against the input where that
                // passes the checks (see refine_against_input).
                bool into_crossing_strays = false, crossing_off_input = false, unrefined = false;
                if (!check && !aside && mode == 3 && d.n >= 0 && d.part_count > 2 &&
                    chord_strays_from_input(d, count, labels, x, y, &into_crossing_strays,
                                            &crossing_off_input))
                    unrefined = !refine_against_input(d, count, labels, x, y);
                // Each step's refinement reads the union against every side
                // of the step before, those that lie within the ink too:
                // where two parts run along each other a few units apart (a
                // stroke drawn twice, the copies crossing at a flat angle
                // near a curved end), a curve point may follow the inner one
                // of the two sides, within reach of a side yet units inside
                // the ink (a stroke's end read 3.2 units inside its outer
                // copy, 2.4 off the inner one), which no check reads where no
                // contour was cut, and the refinement against the input does
                // not bring within the gate. Where the input holds no counter
                // (its region has one reading), a union with a curve point
                // kCurvePointOffInput off every side of the input that lies
                // further than kCrossedTolerance from the input's region is
                // no result: the try fails and the later ones are checked.
                // (Read for every curve point a unit off, the region cost a
                // third of the time of all unions.) Nor is a union of any
                // parts, with counters or without, with a curve point
                // kCurvePointFarOffInput off every side of the input: a
                // stroke's side that turns straight back at a tip just
                // outside the part it crosses was read past the tip as a
                // bulge 60 units beyond it, its curve points 40 units off the
                // input.
                // A try with the points nudged reads the curve runs through
                // tangents of their own too: a piece that the outline as it
                // came reads straight may read as an arc (nudged by a few
                // hundredths, a stroke's side of curve points 90 to 160 units
                // apart ended its straight piece in a tight arc, and the long
                // arc after it bowed 3.7 units off the input; the refinement,
                // which reads the nudged outline, put curve points on that
                // bow). Where such a union of two parts holds no counter, it
                // is held to kCurvePointOffInput as one of more parts is.
                // So is a union of more than two parts whose steps' refinement
                // put a curve point between two points that follow each
                // other along a contour of the input, further than
                // kCurvePointOffInput from that contour's reading between
                // them (see refined_point_leaves_its_contour): a stroke's
                // curved side running 0.4 to 5 units outside another's
                // straight side got a point 2.6 units off it, 1.3 inside the
                // straight side, and its arcs cut 3 units into the ink.
                if (!check && !aside && mode == 3 && d.n >= 0 && d.part_count > 1) {
                    const double off = (d.part_count > 2 || nudge > 0) &&
                                               contours_turn_alike(count, labels, x, y)
                                           ? kCurvePointOffInput
                                           : kCurvePointFarOffInput;
                    if (curve_point_strays(d, count, labels, x, y, d.n, d.labels.data(),
                                           d.x.data(), d.y.data(), off, false,
                                           d.part_count > 2) &&
                        !covers(kCrossedTolerance)) {
                        crossed = true;
                        continue;
                    }
                }
                // Such a step may also have put a crossing on the reading of
                // the step before where that reading had drifted off the
                // input, units along the other part's side from where the
                // input's sides cross, which no refinement moves. Where an arc
                // read into a crossing strays beyond kInputRefineGate from the
                // input, a union that lies further than that gate from the
                // input's region is kept aside, and the other tries (the parts
                // merged in the other order, the points nudged) are judged by
                // the gate. So is one whose straying chord the refinement
                // could not bring back: the chord is still there (a counter's
                // side cut between two crossings, 74 units of an arc written
                // straight, 3.7 units inside the counter), and the refined
                // union was refused for its corner 2.6 units from where the
                // input's sides cross, the counter's wedge there read as ink.
                // So too, whatever the gate says, one whose straying arc runs
                // into a crossing that lies within kInputRefineGate of no two
                // sides of the input: the gate passed a corner 3.8 units
                // inside the ink, on a stroke's side 5.4 units from where it
                // crosses the others, the thin wedge beside it taken for a
                // sliver the rounding may drop.
                const bool drifted = (into_crossing_strays || unrefined) && d.n >= 0 &&
                                     (crossing_off_input || !covers(kInputRefineGate));
                const bool near = close || (!check && !aside && !drifted) ||
                                  (check && refine_against_input(d, count, labels, x, y));
                // A twist cut out of the union after its merge may leave a
                // curve point a few units from the corner the cut made (a
                // needle's tip), and the long arc beside it reading several
                // units off the input: where the input's region is only a
                // few units thick there (a sliver of a lens), its sides lie
                // within the gate of both of the union's, and the gate passes
                // that. Such a union is refined against the input.
                // So is one with a curve point further than
                // kInputRefineTolerance from every side of the input: the
                // gate lets a union drop slivers thinner than the rounding,
                // and the twist cut may have dropped a hairline of a bowl
                // between its counter and the outside (a unit thick along
                // 250 units), opening the counter there; the refinement
                // puts the union's points back on the input's reading.
                if (close && check && twist_cut && d.n >= 0 &&
                    (curve_point_crowds_a_corner(d.n, d.labels.data(), d.x.data(), d.y.data()) ||
                     curve_point_strays(d, count, labels, x, y, d.n, d.labels.data(), d.x.data(),
                                        d.y.data(), kInputRefineTolerance)))
                    refine_against_input(d, count, labels, x, y);
                // A union of contours that do not cross themselves, taken
                // unchecked, may have a curve point a few units from a corner
                // on whole units (a thin horn's tip): the short side between
                // them turns the tangent the reading takes at the curve point
                // to the other hand of the long piece beside it, and a piece
                // the input reads straight reads as an arc (175 units long,
                // bowing 3.1 units out of a horn 3 units wide), which nothing
                // reads where nothing was cut. Where such a piece strays
                // beyond kInputRefineGate from every side of the input, the
                // union is refined against the input.
                if (near && !check && !aside && mode == 3 && d.n >= 0 &&
                    crowded_piece_strays(d, count, labels, x, y))
                    refine_against_input(d, count, labels, x, y);
                if (near && hl_refinement_ran_out()) return 1;
                // A union of the outline run the other way reads its curve
                // runs through other neighbours, and the gate lets a sliver
                // thinner than kThin go: where two of its sides cross at a
                // shallow angle, that reading may move their crossing far
                // along them (a lens's tip 71 units short, where the curve
                // reads 2.5 units inside the lens), and the union still comes
                // within the gate. Where a curve point of such a union lies
                // further than kInputRefineTolerance from every side of the
                // outline as it came, the driver holds it in place of one held
                // from the other way before (it comes within the gate), the
                // try fails, and the later tries are made: the first of them
                // that comes within the gate is the result, else the one held.
                const bool held_instead =
                    near && check && mode == 3 && d.n >= 0 && d.held &&
                    d.held->trying_other_way && (!d.held->held || d.held->other_way) &&
                    curve_point_strays(d, count, labels, x, y, d.n, d.labels.data(), d.x.data(),
                                       d.y.data(), kInputRefineTolerance);
                if (near) {
                    // A graze that no step takes off may end a slit that
                    // bounds nothing (see cut_grazing_slits).
                    if (mode == 3 && step_off_result_grazes(d))
                        cut_grazing_slits(d, count, labels, x, y);
                    if (held_instead && d.n >= 0) {
                        d.held->labels.assign(d.labels.begin(), d.labels.begin() + d.n);
                        d.held->x.assign(d.x.begin(), d.x.begin() + d.n);
                        d.held->y.assign(d.y.begin(), d.y.begin() + d.n);
                        d.held->held = true;
                        d.held->other_way = true;
                        return 1;
                    }
                    if (d.n >= 0) write_back(d, labels, x, y, header);
                    return 0;
                }
                // The union kept aside is the one refined against the input
                // where that passes the try's allowance: the gate may fail
                // on every try for a reason the refinement does not touch
                // (a slit of the input ending beside a wedge thinner than
                // the probes of the check, which no result can meet), and
                // the union kept would then keep the arcs its reading bent
                // off the input's (a run cut at a point where it turned back,
                // read into that point as a corner, bowing 4.6 units off the
                // straight piece the input reads there). So is one kept
                // aside for an arc read into a crossing: the refinement does
                // not move the crossing, but the union's other arcs may bow
                // off the input as well (a long arc of a bowl written
                // between a curve point and a corner 80 units apart, sagging
                // 5 units towards its chord), and nothing else refines it.
                // Where the refinement of a checked union cannot be taken
                // (its reading crosses itself), a union further than
                // kCrossedTolerance from the input's region is not kept: its
                // arcs bow off the input's by more than a union may stray (a
                // bowl's arc read three to five units outside the input's
                // along a hundred units). Nor is one whose refinement was
                // taken but left a curve point further than
                // kInputRefineTolerance from every side of the input: the
                // refinement puts its points on the input's reading, so the
                // reading through that point still bows off the input there
                // (a fold at a crossing beside a curve run that turns back,
                // four units outside the input, in a union that fills a slit
                // 2.5 units wide elsewhere).
                if ((check && !aside) || drifted) {
                    const bool refined = refine_against_input(d, count, labels, x, y, tolerance);
                    if (!check || covers(kCrossedTolerance) ||
                        (refined && !curve_point_strays(d, count, labels, x, y, d.n,
                                                        d.labels.data(), d.x.data(), d.y.data(),
                                                        kInputRefineTolerance))) {
                        aside_n = d.n;
                        aside_labels.assign(d.labels.begin(), d.labels.begin() + d.n);
                        aside_x.assign(d.x.begin(), d.x.begin() + d.n);
                        aside_y.assign(d.y.begin(), d.y.begin() + d.n);
                        aside_within = covers(kCrossedTolerance);
                    }
                } else if (aside && !aside_within && d.n >= 0 && covers(kCrossedTolerance)) {
                    // A union kept aside unchecked (no contour was cut) whose
                    // refinement against the input was refused may lie
                    // further from the input's region than a union may
                    // stray: its steps put a crossing on a reading that had
                    // drifted off the input (a slit's curved side cut by a
                    // stroke's edge 4 units from where the input's sides
                    // cross, the arc after it 3 units inside the slit). A
                    // later try that comes within that tolerance, though
                    // not within the gate (the parts merged in the other
                    // order), is kept aside in its place.
                    aside_n = d.n;
                    aside_labels.assign(d.labels.begin(), d.labels.begin() + d.n);
                    aside_x.assign(d.x.begin(), d.x.begin() + d.n);
                    aside_y.assign(d.y.begin(), d.y.begin() + d.n);
                    aside_within = true;
                }
            }
        }
        if (st == 2) { // more contours than the merge takes
            if (aside_n < 0) return 2;
            break;
        }
        // One part: the order does not matter.
        if (d.part_count <= 1 && !reversed) ++attempt;
    }
    if (aside_n >= 0 && !hl_refinement_ran_out()) {
        // The driver holds it while it makes its later tries (the first so
        // held stays).
        if (d.held) {
            if (!d.held->held) {
                d.held->labels = aside_labels;
                d.held->x = aside_x;
                d.held->y = aside_y;
                d.held->held = true;
                d.held->other_way = d.held->trying_other_way;
            }
            return status;
        }
        d.n = aside_n;
        std::copy(aside_labels.begin(), aside_labels.end(), d.labels.begin());
        std::copy(aside_x.begin(), aside_x.end(), d.x.begin());
        std::copy(aside_y.begin(), aside_y.end(), d.y.begin());
        write_back(d, labels, x, y, header);
        return 0;
    }
    return status;
}

// The outline (n points) less its specks, in sl, sx, sy: contours of three
// corners (no curve point) thinner than a unit on average (twice their area
// under their perimeter), which a result on whole units cannot hold. true
// when some contour went and others stay.
bool outline_less_specks(int n, const int16_t *labels, const float *x, const float *y,
                         std::vector<int16_t> &sl, std::vector<float> &sx,
                         std::vector<float> &sy) {
    sl.clear();
    sx.clear();
    sy.clear();
    bool any = false;
    for (int f = 0; f < n;) {
        int e = f + 1;
        while (e < n && labels[e] != 12) ++e;
        // A speck: its start, two corners and the closing point on its start.
        bool speck = labels[f] == 12 && e - f == 4 && x[e - 1] == x[f] && y[e - 1] == y[f];
        for (int k = f + 1; k < e && speck; ++k) speck = labels[k] == 13;
        if (speck) {
            double area2 = 0.0, perimeter = 0.0;
            for (int k = f; k < e - 1; ++k) {
                area2 += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
                perimeter += std::hypot(static_cast<double>(x[k + 1]) - x[k],
                                        static_cast<double>(y[k + 1]) - y[k]);
            }
            speck = std::fabs(area2) < perimeter;
        }
        if (speck) {
            any = true;
        } else {
            sl.insert(sl.end(), labels + f, labels + e);
            sx.insert(sx.end(), x + f, x + e);
            sy.insert(sy.end(), y + f, y + e);
        }
        f = e;
    }
    return any && !sl.empty();
}

// How many calls of step 1 of the driver are under way on this thread (1
// in a union of the caller's outline, more in those its tries make), and
// the outline the first of them was given.
thread_local int t_union_calls = 0;
struct CallerOutline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    // Whether the outline of n points is this one, to the bit.
    bool is(int n, const int16_t *l, const float *px, const float *py) const {
        const auto m = static_cast<std::size_t>(n);
        return n > 0 && labels.size() == m &&
               std::memcmp(labels.data(), l, m * sizeof(int16_t)) == 0 &&
               std::memcmp(x.data(), px, m * sizeof(float)) == 0 &&
               std::memcmp(y.data(), py, m * sizeof(float)) == 0;
    }
};
CallerOutline &caller_outline() {
    static thread_local CallerOutline outline;
    return outline;
}

// The tries of union_tries_once, where the caller reads counters by their
// turn with counters read as ink taken out after their holders; where every
// try fails and some took counters out, the tries once more with those that
// no other ink covers taken out after all the other parts, and then with the
// parts as the grouping reads them.
int union_tries(HlDriverState &d, int mode, const int16_t *src_labels, const float *src_x,
                const float *src_y, const float *src_header, int count, int16_t *labels,
                float *x, float *y, float *header, bool marked, bool &any_untangled,
                bool lift, bool interior = false) {
    d.take_out_counters = d.counters_by_turn;
    d.took_out_counters = false;
    d.took_out_clear_counters = false;
    d.take_out_counters_last = false;
    d.tries_took_out.clear();
    int st = union_tries_once(d, mode, src_labels, src_x, src_y, src_header, count, labels, x,
                              y, header, marked, any_untangled, lift, interior);
    if (st == 0 || !d.took_out_counters) return st;
    // A speck lying a hair across the side of a counter taken out (a
    // triangle a tenth of a unit thin, a fraction of a unit across the arc
    // of the counter's side) meets it where the linking of the merge fails
    // at every nudge; read by the grouping instead, a counter that heads a
    // chain of its own would be filled. The tries are made again from the
    // outline less its specks (see outline_less_specks), their results
    // judged against the outline as it came.
    std::vector<int16_t> sl;
    std::vector<float> sx, sy;
    if (!hl_refinement_ran_out() && src_header[7] >= 0.f &&
        src_header[7] <= static_cast<float>(HlDriverState::kMaxPoints) &&
        outline_less_specks(static_cast<int>(src_header[7]), src_labels, src_x, src_y, sl, sx,
                            sy)) {
        float speckless_header[17];
        std::copy(src_header, src_header + 17, speckless_header);
        speckless_header[7] = static_cast<float>(sl.size());
        d.take_out_counters = d.counters_by_turn;
        d.took_out_counters = false;
        d.took_out_clear_counters = false;
        d.tries_took_out.clear();
        st = union_tries_once(d, mode, sl.data(), sx.data(), sy.data(), speckless_header, count,
                              labels, x, y, header, true, any_untangled, lift, interior);
        if (st == 0) return st;
    }
    // A counter that touches its holder in points where ink outside the
    // holder touches both (a lobe at each pinch of a bowl's counter) leaves
    // the holder, once it is taken out, in pieces that meet the lobes in
    // those points, where the linking of their merge may fail at every
    // nudge; read by the grouping instead, the counter is filled. Where no
    // other ink covers the counters taken out, the ink is merged whole
    // first and the counters come out of it last.
    if (d.took_out_clear_counters && !hl_refinement_ran_out()) {
        d.take_out_counters_last = true;
        st = union_tries_once(d, mode, src_labels, src_x, src_y, src_header, count, labels, x,
                              y, header, marked, any_untangled, lift, interior);
        d.take_out_counters_last = false;
        if (st == 0) return st;
    }
    // Read by the grouping, a counter that heads a chain of its own (one
    // touching another counter of its holder in a point) is ink: where the
    // reader takes counters by their turn, such a union of the caller's own
    // outline is checked against the input's region, the counters the tries
    // took out read as holes. (An outline a later try of the driver made of
    // it, less some of its points or contours or with points of its own
    // added, may read its counters otherwise than the caller's: a holder
    // that no longer crosses itself.)
    d.take_out_counters = false;
    d.grouped_after_take_out =
        d.counters_by_turn && !marked && !d.tries_took_out.ends.empty() &&
        src_header[7] >= 1.f && src_header[7] <= static_cast<float>(HlDriverState::kMaxPoints) &&
        caller_outline().is(static_cast<int>(src_header[7]), src_labels, src_x, src_y);
    st = union_tries_once(d, mode, src_labels, src_x, src_y, src_header, count, labels, x, y,
                          header, marked, any_untangled, lift, interior);
    d.grouped_after_take_out = false;
    return st;
}

// The outline in rl, rx, ry with each closed contour run the other way from
// its start point: a point's label is its role and goes with it, the closing
// point keeps the start's role. Other contours stay as they are.
void reverse_contours(int n, const int16_t *labels, const float *x, const float *y,
                      std::vector<int16_t> &rl, std::vector<float> &rx, std::vector<float> &ry) {
    rl.assign(labels, labels + n);
    rx.assign(x, x + n);
    ry.assign(y, y + n);
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        const int last = j - 1;
        if (last - i >= 3 && x[last] == x[i] && y[last] == y[i]) {
            for (int k = i + 1; k < last; ++k) {
                const int from = i + last - k;
                rl[static_cast<std::size_t>(k)] = labels[from];
                rx[static_cast<std::size_t>(k)] = x[from];
                ry[static_cast<std::size_t>(k)] = y[from];
            }
        }
        i = j;
    }
}

// The outline in ml, mx, my with each point that its contour passes a second
// time (a contour that crosses itself right at one of its own points) moved
// by (dx, dy) at its later passes; the closing point of a contour is no
// second pass. false, ml, mx, my undefined, when no contour passes a point
// twice.
bool move_second_passes(int n, const int16_t *labels, const float *x, const float *y, float dx,
                        float dy, std::vector<int16_t> &ml, std::vector<float> &mx,
                        std::vector<float> &my) {
    ml.assign(labels, labels + n);
    mx.assign(x, x + n);
    my.assign(y, y + n);
    bool any = false;
    std::vector<int> order;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        int last = j - 1;
        if (last > i && x[last] == x[i] && y[last] == y[i]) --last;
        // The contour's points by place, each place's passes in their order.
        order.clear();
        for (int k = i; k <= last; ++k) order.push_back(k);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            if (x[a] != x[b]) return x[a] < x[b];
            if (y[a] != y[b]) return y[a] < y[b];
            return a < b;
        });
        for (std::size_t k = 1; k < order.size(); ++k) {
            const int a = order[k - 1], b = order[k];
            if (x[a] != x[b] || y[a] != y[b]) continue;
            mx[static_cast<std::size_t>(b)] = x[b] + dx;
            my[static_cast<std::size_t>(b)] = y[b] + dy;
            any = true;
        }
        i = j;
    }
    return any;
}

// How far (units) move_by_tenths moves the points of the outline: a few
// tenths, below the rounding of a result to whole units, yet several times
// the contact band of 0.1 within which the kernels read two sides as one.
constexpr double kTenthsNear = 0.35;
constexpr double kTenthsFar = 0.7;
// How many ways move_by_tenths has.
constexpr int kTenthsWays = 32;

// The outline in ml, mx, my with its points moved by a few tenths of a unit,
// the way-th of kTenthsWays ways: first every contour as a whole, each in
// its own of eight directions (kTenthsNear), then every point in its own
// (kTenthsNear, then kTenthsFar). In those, points eight apart along a
// contour move alike, and a point lying by a side near one end of it, that
// end eight points further on, keeps its distance from the side: last, every
// point is moved in its own of sixteen directions (kTenthsNear), points eight
// apart the opposite ways. A contour's closing point stays on its start.
void move_by_tenths(int n, const int16_t *labels, const float *x, const float *y, int way,
                    std::vector<int16_t> &ml, std::vector<float> &mx, std::vector<float> &my) {
    ml.assign(labels, labels + n);
    mx.assign(x, x + n);
    my.assign(y, y + n);
    const bool whole = way < 8;
    const bool sixteen = way >= 24;
    const double reach = way < 16 || sixteen ? kTenthsNear : kTenthsFar;
    int contour = -1, first = 0;
    for (int i = 0; i < n; ++i) {
        if (labels[i] == 12) {
            ++contour;
            first = i;
        }
        const bool closing = i > first && (i + 1 == n || labels[i + 1] == 12) &&
                             x[i] == x[first] && y[i] == y[first];
        if (closing) {
            mx[static_cast<std::size_t>(i)] = mx[static_cast<std::size_t>(first)];
            my[static_cast<std::size_t>(i)] = my[static_cast<std::size_t>(first)];
            continue;
        }
        const int k = whole ? contour : i - first;
        const double a = sixteen ? static_cast<double>((k * 5 + way) % 16) * (std::acos(-1.0) / 8.0)
                                 : static_cast<double>((k * 3 + way) % 8) * (std::acos(-1.0) / 4.0);
        mx[static_cast<std::size_t>(i)] = x[i] + static_cast<float>(reach * std::cos(a));
        my[static_cast<std::size_t>(i)] = y[i] + static_cast<float>(reach * std::sin(a));
    }
}

// Whether the grouping reads every counter of the outline (count points in
// labels, x, y, as it came) as the hole it is: no contour that turns against
// the largest one and lies inside another contour (most of its points inside
// it: an offset's counter may poke out across its outer contour by a few)
// heads a chain of its own (listed after a contour that does not hold it, it
// is read as ink there). Where one does, the readings of the input's region
// differ, and a try that the union check passes may fill that counter. The
// grouping is left in d.
bool counters_read_as_holes(HlDriverState &d, const int16_t *labels, const float *x,
                            const float *y, const float *header) {
    int st = 0;
    if (load(d, labels, x, y, header) != 0) return false;
    d.ink_within_ink_last = false;
    hl_load_contours(d, st);
    if (st == 0) hl_group_contours(d, st);
    if (st != 0) return false;
    const HlContourSet &g = d.grouping;
    const int nc = g.contour_count;
    std::vector<double> area;
    const int largest = doubled_areas(g, area);
    if (largest < 0) return true;
    const bool ink_turn = area[static_cast<std::size_t>(largest)] > 0.0;
    for (int k = 0; k < g.chain_count; ++k) {
        const int c = g.chain_head[k];
        const double a = area[static_cast<std::size_t>(c - 1)];
        if (a == 0.0 || (a > 0.0) == ink_turn) continue;
        const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
        for (int o = 1; o <= nc; ++o) {
            if (o == c) continue;
            // Held by o: most of its points inside it (a counter poking out
            // across its outer contour by a few points heads a chain too).
            int in = 0, out = 0;
            for (int i = f; i <= l; ++i) {
                int where = 1;
                locate_point_in_contour(g, g.x[i], g.y[i], o, where);
                in += where < 0;
                out += where > 0;
            }
            if (in > 0 && in > out) return false;
        }
    }
    return true;
}

// The outline (labels, x, y as it came, its header in header) less the
// contours mark_contours_bounding_nothing marks (with touching as there), in
// ml, mx, my. With touching, true only where such a contour goes that bounds
// nothing without that reading too; else true when some contour went. The
// working set is free between tries.
bool outline_less_marked_contours(HlDriverState &d, const int16_t *labels, const float *x,
                                  const float *y, const float *header, bool touching,
                                  std::vector<int16_t> &ml, std::vector<float> &mx,
                                  std::vector<float> &my) {
    int st = 0;
    if (load(d, labels, x, y, header) != 0) return false;
    d.ink_within_ink_last = false;
    hl_load_contours(d, st);
    if (st == 0) hl_group_contours(d, st);
    std::vector<char> drop;
    if (st != 0 || !mark_contours_bounding_nothing(d, drop, touching)) return false;
    if (touching) {
        std::vector<char> plain;
        const bool any_plain = mark_contours_bounding_nothing(d, plain);
        bool more = false;
        for (std::size_t c = 0; c < drop.size(); ++c)
            more = more || (drop[c] && !(any_plain && c < plain.size() && plain[c]));
        if (!more) return false;
    }
    ml.resize(static_cast<std::size_t>(d.input_n));
    mx.resize(ml.size());
    my.resize(ml.size());
    const int n = loaded_without(d, drop, ml, mx, my);
    ml.resize(static_cast<std::size_t>(n));
    mx.resize(ml.size());
    my.resize(ml.size());
    return n > 0;
}

// The outline (labels, x, y as it came, its header in header) less its
// contours that bound nothing of its region (ink within ink of its own turn:
// mark_contours_bounding_nothing), in ml, mx, my: the region the caller that
// reads counters by their turn means, and the nonzero winding of the whole
// outline too, while the checks of a union, which nest contours by their
// depth, read such a contour as a hole. true when some contour went. The
// working set is free between tries.
bool outline_less_contours_bounding_nothing(HlDriverState &d, const int16_t *labels,
                                            const float *x, const float *y,
                                            const float *header, std::vector<int16_t> &ml,
                                            std::vector<float> &mx, std::vector<float> &my) {
    return outline_less_marked_contours(d, labels, x, y, header, false, ml, mx, my);
}

// The outline (labels, x, y as it came, its header in header) less its
// contours that bound nothing of its region where contours of the other turn
// that meet them in touches alone count as not meeting them (a wedge of ink
// within ink of its own turn whose corner is a corner of a counter of that
// ink: mark_contours_bounding_nothing with touching), in ml, mx, my. true
// only where such a contour goes that bounds nothing without that reading
// too. The working set is free between tries.
bool outline_less_ink_touching_counters(HlDriverState &d, const int16_t *labels, const float *x,
                                        const float *y, const float *header,
                                        std::vector<int16_t> &ml, std::vector<float> &mx,
                                        std::vector<float> &my) {
    return outline_less_marked_contours(d, labels, x, y, header, true, ml, mx, my);
}

// The contours of an outline of n points, each as its first point and one
// past its last.
std::vector<std::pair<int, int>> contour_spans(int n, const int16_t *labels) {
    std::vector<std::pair<int, int>> cs;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        cs.emplace_back(i, j);
        i = j;
    }
    return cs;
}

// The doubled areas by their chords of the contours spanning cs, and the
// index of the largest (the first where none has an area).
std::size_t chord_areas(const std::vector<std::pair<int, int>> &cs, const float *x,
                        const float *y, std::vector<double> &area) {
    area.assign(cs.size(), 0.0);
    std::size_t largest = 0;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        area[c] = twice_chord_area(x, y, cs[c].first, cs[c].second);
        if (std::fabs(area[c]) > std::fabs(area[largest])) largest = c;
    }
    return largest;
}

// Whether point (px, py) lies inside the chords of the contour of points
// first to one before last (by the even-odd rule).
bool inside_chords(const float *x, const float *y, int first, int last, float px, float py) {
    bool in = false;
    for (int i = first, j = last - 1; i < last; j = i++) {
        if ((y[i] > py) != (y[j] > py) &&
            px < (x[j] - x[i]) * (py - y[i]) / (y[j] - y[i]) + x[i])
            in = !in;
    }
    return in;
}

// The outline of n points in ol, ox, oy with each contour that turns
// against a contour listed after it and lies whole within that one's chords
// (a counter listed before its holder) moved to follow its holder: true
// where some contour moved. Listed first, such a counter heads a part of its
// own and the union fills it.
bool counters_moved_after_holders(int n, const int16_t *labels, const float *x, const float *y,
                                  std::vector<int16_t> &ol, std::vector<float> &ox,
                                  std::vector<float> &oy) {
    const std::vector<std::pair<int, int>> cs = contour_spans(n, labels);
    std::vector<double> area;
    chord_areas(cs, x, y, area);
    std::vector<int> holder(cs.size(), -1);
    bool moved = false;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        if (cs[c].second - cs[c].first < 3) continue;
        for (std::size_t h = c + 1; h < cs.size() && holder[c] < 0; ++h) {
            if ((area[c] > 0.0) == (area[h] > 0.0) ||
                std::fabs(area[c]) >= std::fabs(area[h]))
                continue;
            bool within = true;
            for (int k = cs[c].first; k < cs[c].second && within; ++k)
                within = inside_chords(x, y, cs[h].first, cs[h].second, x[k], y[k]);
            if (within) holder[c] = static_cast<int>(h);
        }
        moved = moved || holder[c] >= 0;
    }
    if (!moved) return false;
    ol.clear();
    ox.clear();
    oy.clear();
    const auto append = [&](std::size_t c) {
        for (int k = cs[c].first; k < cs[c].second; ++k) {
            ol.push_back(labels[k]);
            ox.push_back(x[k]);
            oy.push_back(y[k]);
        }
    };
    // A counter's holder may be a counter moved itself: each follows its
    // holder where that one lands.
    const std::function<void(std::size_t)> place = [&](std::size_t h) {
        append(h);
        for (std::size_t c = 0; c < cs.size(); ++c)
            if (holder[c] == static_cast<int>(h)) place(c);
    };
    for (std::size_t c = 0; c < cs.size(); ++c)
        if (holder[c] < 0) place(c);
    return static_cast<int>(ol.size()) == n;
}

// A contour run the other way from its start, for turn_contours_by_depth.
struct TurnedContour {
    std::size_t contour = 0;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
};

// The contour of points f to one before e of the outline run the other way
// from its start (a point's label goes with it, the closing point keeps the
// start's) into tc, where its reading keeps the region the contour's reading
// had: within kRoundedRefineTolerance of it, as a merge step's result keeps
// to the outlines it was traced from. A reversed reading that strays further
// gets curve points of the reading as it was (see hl_refine_result) and is
// taken where that brings it so close. Nor may the reversed reading cross
// itself where the reading as it was does not: the turning comes after every
// check of the union. A sliver a unit wide whose curve run turns back at its
// tip, read as chords one way, reads the other way as arcs that bow off
// them, and a curve point on whole units put in beside its blunt end, though
// it brought the reading within the tolerance, left the arc from that end
// across the sliver's other side by a tenth (less than the region's checks
// see); a finer refinement keeps it apart. false where it is not.
bool turned_reading_kept(int f, int e, const int16_t *labels, const float *x, const float *y,
                         TurnedContour &tc) {
    const int m = e - f;
    tc.labels.assign(labels + f, labels + e);
    tc.x.assign(x + f, x + e);
    tc.y.assign(y + f, y + e);
    if (m < 4) return false;
    std::reverse(tc.labels.begin() + 1, tc.labels.end() - 1);
    std::reverse(tc.x.begin() + 1, tc.x.end() - 1);
    std::reverse(tc.y.begin() + 1, tc.y.end() - 1);
    if (std::none_of(labels + f, labels + e, [](int16_t l) { return l == 14 || l == 15; }))
        return true;
    // The contour alone, each way: no counter of the union is read as taken
    // out of it.
    const HlCheckTakenOut plain(nullptr);
    // Whether the reversed reading of rn points in tc crosses itself where
    // the contour's reading as it was does not (read once, when first asked).
    int came_crossing = -1;
    const auto crosses_anew = [&](int rn) {
        if (!outline_reading_crosses(rn, tc.labels.data(), tc.x.data(), tc.y.data()))
            return false;
        if (came_crossing < 0)
            came_crossing = outline_reading_crosses(m, labels + f, x + f, y + f) ? 1 : 0;
        return came_crossing == 0;
    };
    if (union_covers_input(m, labels + f, x + f, y + f, m, tc.labels.data(), tc.x.data(),
                           tc.y.data(), kRoundedRefineTolerance) &&
        !crosses_anew(m))
        return true;
    static thread_local std::unique_ptr<HlContourSet> source, work;
    if (!source) source = std::make_unique<HlContourSet>();
    if (!work) work = std::make_unique<HlContourSet>();
    source->reset();
    std::vector<float> sx(x + f, x + e), sy(y + f, y + e);
    int st = 0;
    hl_build_polygon(*source, m, labels + f, sx.data(), sy.data(), st);
    if (st != 0 || source->contour_count != 1) return false;
    const auto room = static_cast<std::size_t>(HlDriverState::kMaxPoints);
    tc.labels.resize(room, 0);
    tc.x.resize(room, 0.f);
    tc.y.resize(room, 0.f);
    // The reversed points are refined against the reading as it was; where
    // that reading, its new curve points on whole units, still strays (a
    // long arc read units apart each way), it is refined once more to half
    // the tolerance.
    const std::vector<int16_t> rl(tc.labels.begin(), tc.labels.begin() + m);
    const std::vector<float> rx(tc.x.begin(), tc.x.begin() + m), ry(tc.y.begin(), tc.y.begin() + m);
    for (const double within : {kInputRefineTolerance, 0.5 * kInputRefineTolerance}) {
        std::copy(rl.begin(), rl.end(), tc.labels.begin());
        std::copy(rx.begin(), rx.end(), tc.x.begin());
        std::copy(ry.begin(), ry.end(), tc.y.begin());
        int rn = m;
        const bool ran_out = hl_refinement_ran_out();
        hl_refine_result(*source, *work, HlDriverState::kMaxPoints, rn, tc.labels.data(),
                         tc.x.data(), tc.y.data(), within, false);
        // A refinement that stopped short is no reading to go by.
        const bool stopped = hl_refinement_ran_out();
        if (!ran_out) hl_refinement_clear_ran_out();
        if (stopped || rn < 4) return false;
        if (union_covers_input(m, labels + f, x + f, y + f, rn, tc.labels.data(), tc.x.data(),
                               tc.y.data(), kRoundedRefineTolerance) &&
            !crosses_anew(rn)) {
            tc.labels.resize(static_cast<std::size_t>(rn));
            tc.x.resize(tc.labels.size());
            tc.y.resize(tc.labels.size());
            return true;
        }
    }
    return false;
}

// The contours of a union (n points) turn by their depths: a contour lying
// within an even number of the others (none, where it stands alone) turns as
// the largest one does, as ink; one within an odd number turns the other way,
// as a hole. A contour that came through the union as it was may not: a
// stroke piece drawn inside out that nothing overlaps, a speck within a
// counter kept as it came, a counter whose loops were cut and joined again
// the other way, a crescent apart from the ink whose chords turn as the ink
// does and its arcs the other way. Such a contour is turned round. Its
// region read by depth is the same, and read by winding it becomes so. A
// contour that touches another or whose place the reading leaves in doubt
// stays as it is. With lone_only, only contours that stand alone are turned
// (an outline read by depth keeps its holes as they came). Returns the
// outline's count of points, which a turned contour's curve points may
// change (the arrays have room for the working set's points).
int turn_contours_by_depth(int n, int16_t *labels, float *x, float *y, bool lone_only) {
    const std::vector<std::pair<int, int>> cs = contour_spans(n, labels);
    if (cs.size() < 2) return n;
    std::vector<double> area;
    const std::size_t largest = chord_areas(cs, x, y, area);
    // First by the chords: the depth of a contour's start among the others'
    // chords, without reading the arcs.
    auto inside_chords = [&](float px, float py, std::size_t k) {
        bool in = false;
        for (int i = cs[k].first; i + 1 < cs[k].second; ++i) {
            const float ax = x[i], ay = y[i], bx = x[i + 1], by = y[i + 1];
            if ((ay > py) != (by > py) &&
                px < ax + (bx - ax) * ((py - ay) / (by - ay)))
                in = !in;
        }
        return in;
    };
    std::vector<int> depths(cs.size(), 0);
    for (std::size_t c = 0; c < cs.size(); ++c)
        for (std::size_t k = 0; k < cs.size(); ++k)
            if (k != c && inside_chords(x[cs[c].first], y[cs[c].first], k)) ++depths[c];
    // The outline read as the engine reads it (its curve runs as arcs), each
    // contour's area along its arcs taken: false where it does not read as
    // its contours.
    static thread_local std::unique_ptr<HlContourSet> set;
    if (!set) set = std::make_unique<HlContourSet>();
    HlContourSet &s = *set;
    bool read = false, readable = false;
    const auto read_arcs = [&]() {
        if (read) return readable;
        read = true;
        s.reset();
        std::vector<float> rx(x, x + n), ry(y, y + n);
        int st = 0;
        hl_build_polygon(s, n, labels, rx.data(), ry.data(), st);
        readable = st == 0 && s.contour_count == static_cast<int>(cs.size());
        if (readable) {
            // The areas are summed about the middles of the contours'
            // boxes: about the origin, the area of a speck thousands of
            // units out (a few square units) is lost to the rounding of
            // the floats and read as none.
            s.set_end[0] = s.set_end[1] = s.contour_count;
            contour_set_boxes(s);
            s.area.assign(cs.size(), 0.f);
            hl_contour_areas(s);
        }
        return readable;
    };
    // Where a point lies against contour k (1-based): outside (1), inside
    // (-1) or on it (0).
    auto where = [&](float px, float py, int k) {
        int at = 0;
        locate_point_in_contour(s, px, py, k, at);
        return at;
    };
    // Ink turns as the largest contour does (an outline that came wholly
    // inside out, as counters united on their own do, stays so), but where
    // some outer contour turns counter-clockwise, as the walk and the loops
    // of contours crossing themselves turn ink, and each outer contour
    // turning the other way holds no other, ink turns so: such a contour is
    // a stroke drawn inside out that nothing overlapped, turned round alone.
    std::size_t ink = largest;
    for (std::size_t c = 0; c < cs.size() && area[largest] < 0.0; ++c)
        if (depths[c] == 0 && area[c] > 0.0 && (area[ink] < 0.0 || area[c] > area[ink]))
            ink = c;
    for (std::size_t c = 0; c < cs.size() && ink != largest; ++c) {
        if (depths[c] != 0 || area[c] >= 0.0) continue;
        for (std::size_t k = 0; k < cs.size(); ++k)
            if (k != c && inside_chords(x[cs[k].first], y[cs[k].first], c)) ink = largest;
    }
    // Nor by its arcs: a bowl's side drawn through curve points far apart
    // bows off its chord by hundreds of units, and a counter beside it,
    // turning against the bowl, may lie between the two (its start 12 units
    // past the chord of a side 3700 units long that bows 350 units out).
    // Read by the chords alone it stands on its own, a stroke drawn inside
    // out, and the bowl would be turned round without the counter it holds.
    for (std::size_t c = 0; c < cs.size() && ink != largest; ++c) {
        if (depths[c] != 0 || area[c] >= 0.0) continue;
        for (std::size_t k = 0; k < cs.size() && ink != largest; ++k)
            if (k != c && area[k] > 0.0 && read_arcs() &&
                where(x[cs[k].first], y[cs[k].first], static_cast<int>(c) + 1) < 0)
                ink = largest;
    }
    const bool ink_turn = area[ink] > 0.0;
    // Each contour's turn (counter-clockwise true), by its chords; but a
    // contour whose arcs may bow off its chords by as much as its polygon
    // holds turns as its arcs do: a crescent along a curve, drawn through a
    // few curve points a side whose chords cross each other, may turn one
    // way by its chords and the other along its arcs, and read so (as the
    // merge reads it, and every reader of the outline after it) it is the
    // contour's turn.
    std::vector<char> left(cs.size(), 0);
    for (std::size_t c = 0; c < cs.size(); ++c) {
        left[c] = area[c] > 0.0;
        if (area[c] == 0.0 || c == ink ||
            !hl_arcs_may_outweigh_chords(labels, x, y, cs[c].first, cs[c].second, area[c]))
            continue;
        if (!read_arcs()) return n;
        if (s.area[c] != 0.f) left[c] = s.area[c] > 0.f;
    }
    std::vector<std::size_t> wrong;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        if (area[c] == 0.0) continue;
        const int depth = depths[c];
        if (lone_only && depth > 0) continue;
        if ((static_cast<bool>(left[c]) == ink_turn) != (depth % 2 == 0)) wrong.push_back(c);
    }
    if (wrong.empty()) return n;
    if (!read_arcs()) return n;
    const float ink_area = lone_only ? 0.f : s.area[ink];
    // A lone contour is turned alone (it holds none and lies in none); the
    // others all together or not at all: a holder turned round with a hole
    // of it left as it was would wind otherwise. Those are also judged by
    // their turns along their arcs: a thin contour along a curve may turn
    // one way by its chords and the other by its arcs.
    std::vector<std::size_t> turn;
    for (const std::size_t c : wrong) {
        const int f = cs[c].first, l = cs[c].second - 1;
        bool sure = l - f >= 3 && x[l] == x[f] && y[l] == y[f];
        if (sure && !lone_only) {
            const float by_arcs = s.area[c];
            sure = by_arcs != 0.f && ink_area != 0.f &&
                   (by_arcs > 0.f) == static_cast<bool>(left[c]) && (ink_area > 0.f) == ink_turn;
        }
        // Its depth by the arcs, where its start and middle point agree and
        // lie on no other contour, and no other contour's start lies on it
        // (nor, for a lone contour, within it).
        const int mid = f + (l - f) / 2;
        const int cc = static_cast<int>(c) + 1;
        int depth = 0;
        for (std::size_t k = 0; k < cs.size() && sure; ++k) {
            if (k == c) continue;
            const int kc = static_cast<int>(k) + 1;
            const int at = where(x[f], y[f], kc);
            const int holds = where(x[cs[k].first], y[cs[k].first], cc);
            sure = at != 0 && where(x[mid], y[mid], kc) == at && holds != 0 &&
                   !(lone_only && (holds < 0 || at < 0));
            depth += at < 0 ? 1 : 0;
        }
        if (!sure) {
            if (lone_only) continue;
            return n;
        }
        if ((static_cast<bool>(left[c]) == ink_turn) != (depth % 2 == 0)) turn.push_back(c);
    }
    // Each contour runs the other way from its start: a point's label goes
    // with it, the closing point keeps the start's. A curve run is not read
    // the same both ways (the tangent closing a run on the contour's start
    // is the start's own, and which pieces read as lines depends on the
    // way), so a turned contour with curve points is read again: where its
    // reading strays from the one it had, it gets curve points of that
    // reading (see turned_reading_kept); one that still strays stays as it
    // came (and, but for lone contours, so do all the others).
    std::vector<TurnedContour> turned(turn.size());
    std::size_t kept = 0;
    int grows = 0;
    for (std::size_t t = 0; t < turn.size(); ++t) {
        const std::size_t c = turn[t];
        TurnedContour &tc = turned[kept];
        tc.contour = c;
        if (!turned_reading_kept(cs[c].first, cs[c].second, labels, x, y, tc)) {
            if (!lone_only) return n;
            continue;
        }
        grows += static_cast<int>(tc.labels.size()) - (cs[c].second - cs[c].first);
        ++kept;
    }
    if (grows > 0 && n + grows > HlDriverState::kMaxPoints) return n;
    // From the last contour on, so that the spans before stay where they are.
    for (std::size_t t = kept; t-- > 0;) {
        const TurnedContour &tc = turned[t];
        const int f = cs[tc.contour].first, e = cs[tc.contour].second;
        const int m = static_cast<int>(tc.labels.size());
        if (m > e - f) {
            std::copy_backward(labels + e, labels + n, labels + n + m - (e - f));
            std::copy_backward(x + e, x + n, x + n + m - (e - f));
            std::copy_backward(y + e, y + n, y + n + m - (e - f));
        } else if (m < e - f) {
            std::copy(labels + e, labels + n, labels + f + m);
            std::copy(x + e, x + n, x + f + m);
            std::copy(y + e, y + n, y + f + m);
        }
        n += m - (e - f);
        std::copy(tc.labels.begin(), tc.labels.end(), labels + f);
        std::copy(tc.x.begin(), tc.x.end(), x + f);
        std::copy(tc.y.begin(), tc.y.end(), y + f);
    }
    return n;
}

// The outline of n points read as the engine reads it, every contour in one
// set with its box (with areas, the area of each as read too), in a set kept
// for the drops of contours below (valid until the next call); nullptr where
// it does not read as count contours.
const HlContourSet *boxed_contours(int n, const int16_t *labels, const float *x, const float *y,
                                   int count, bool areas = false) {
    static thread_local std::unique_ptr<HlContourSet> set;
    if (!set) set = std::make_unique<HlContourSet>();
    HlContourSet &s = *set;
    s.reset();
    std::vector<float> rx(x, x + n), ry(y, y + n);
    int st = 0;
    hl_build_polygon(s, n, labels, rx.data(), ry.data(), st);
    if (st != 0 || s.contour_count != count) return nullptr;
    s.set_end[0] = s.set_end[1] = s.contour_count;
    contour_set_boxes(s);
    if (areas) hl_contour_areas(s);
    return &s;
}

// Which of the count contours of the outline (its header in header) the
// union cuts at their crossings (cut[k] for the k-th, see
// hl_untangle_contours): false when it cuts none, or the outline does not
// load. The tries nudge the points where the outline as it came does not
// unite (see nudge_points), and a crossing read as a touch as it came (a
// twist a fraction of a unit thin) may be cut once the points have moved by
// hundredths: where the outline as it came is cut nowhere, it is read as
// each nudge of the tries moves it, the first that cuts some contour. The
// working set is free between tries.
bool contours_cut_by_the_union(HlDriverState &d, const float *header, const int16_t *labels,
                               const float *x, const float *y, std::size_t count,
                               std::vector<char> &cut) {
    for (int nudge = 0; nudge < 3; ++nudge) {
        bool untangled = false;
        int ust = 0;
        if (load(d, labels, x, y, header) != 0) return false;
        nudge_points(d, nudge);
        hl_untangle_contours(d, untangled, ust, nullptr, false, &cut);
        if (ust == 0 && untangled && cut.size() == count) return true;
    }
    return false;
}

// The outline of the contours cs (each its first point and one past its
// last) less those marked in drop, in ml, mx, my.
void outline_without(const int16_t *labels, const float *x, const float *y,
                     const std::vector<std::pair<int, int>> &cs, const std::vector<char> &drop,
                     std::vector<int16_t> &ml, std::vector<float> &mx, std::vector<float> &my) {
    ml.clear();
    mx.clear();
    my.clear();
    for (std::size_t c = 0; c < cs.size(); ++c) {
        if (drop[c]) continue;
        ml.insert(ml.end(), labels + cs[c].first, labels + cs[c].second);
        mx.insert(mx.end(), x + cs[c].first, x + cs[c].second);
        my.insert(my.end(), y + cs[c].first, y + cs[c].second);
    }
}

// The winding about contour c of the grouping g of the other contours whose
// boxes come within a unit of c's, read at each point of c and the middle of
// each of its sides (arcs followed) that lies on none of their outlines:
// true, with it in winding, where all those read alike and there are three
// or more of them. For a contour that touches others along its sides
// without sharing area with them, where its first, middle or last point may
// lie on the outline of one of them.
bool others_wind_alike_off_their_outlines(const HlContourSet &g, int c, int &winding) {
    const HlContourSet::Box &bc = g.box[static_cast<std::size_t>(c - 1)];
    const auto counts = [&](int e) {
        return e != c && hl_boxes_overlap(bc, g.box[static_cast<std::size_t>(e - 1)], 1.f);
    };
    const int f = g.contour_first(c) - 1, l = g.contour_last(c) - 1;
    int probes = 0;
    winding = 0;
    const auto probe = [&](float px, float py) {
        int w = 0;
        for (int e = 1; e <= g.contour_count; ++e) {
            if (!counts(e)) continue;
            int where = 1;
            locate_point_in_contour(g, px, py, e, where);
            if (where == 0) return true;
            w += hl_winding_number(g, e, px, py);
        }
        if (probes > 0 && w != winding) return false;
        winding = w;
        ++probes;
        return true;
    };
    for (int i = f; i <= l; ++i) {
        float q[6];
        side_quarters(g, i, i == l ? f : i + 1, q);
        if (!probe(g.x[static_cast<std::size_t>(i)], g.y[static_cast<std::size_t>(i)]) ||
            !probe(q[2], q[3]))
            return false;
    }
    return probes >= 3;
}

// How far (units) beside the middle of each side of a contour that crosses
// itself winds_against_its_turn probes its faces.
constexpr double kFaceProbe = 0.05;

// Whether some face of contour c of s (turning by turn, the sign of its
// chords' area) winds against that turn: a probe kFaceProbe to either side
// of the middle of one of its sides (its arc followed) finds c winding there
// the other way. A contour folded so (a figure of eight) is a stroke piece;
// one whose every face winds its own way (a counter whose side passes back
// over itself in a lobe) is what it turns as.
bool winds_against_its_turn(const HlContourSet &s, int c, double turn) {
    const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
    for (int i = f; i <= l; ++i) {
        float q[6];
        side_quarters(s, i, i == l ? f : i + 1, q);
        const double dx = static_cast<double>(q[4]) - q[0], dy = static_cast<double>(q[5]) - q[1];
        const double len = std::hypot(dx, dy);
        if (len < 1e-9) continue;
        const double nx = -dy / len * kFaceProbe, ny = dx / len * kFaceProbe;
        for (const double side : {1.0, -1.0}) {
            const int w = hl_winding_number(s, c, static_cast<float>(q[2] + side * nx),
                                            static_cast<float>(q[3] + side * ny));
            if (w * turn < 0.0) return true;
        }
    }
    return false;
}

// The outline (n points) less its contours that cross themselves and lie
// whole within the ink of the others, in ml, mx, my: such a contour lies
// within another's box and holds none, and the others wind about its first,
// middle and last points alike, and not to nothing (a stem ending twisted
// into a figure of eight within a stroke of its letter). It meets no other
// contour, or meets others only along its sides, sharing no area with them
// (a hairline stem's figure of eight whose straight side runs along the
// straight side of a bowl's contour): then the others wind alike, and not to
// nothing, about each of its points and the middle of each of its sides that
// lies on none of their outlines. Read as the letter means it, each loop of
// such a contour is ink, all of it ink already: the outline less it means
// the same region. Read by the winding of the whole outline a loop turning
// against the others would be a hole, and the loops meet the others' parts
// in single points at their crossings, where the merge fails. A contour
// turning against the largest one (by their chords) whose every face winds
// its own way is a counter with a twist, a hole of the letter: it stays. With
// of_ink_turn, only contours that turn like the largest one go, and those
// turning against it that lie within ink of their own turn, in the box of a
// contour of that turn (a thin crescent twisted into a figure of eight within
// a bowl drawn inside out, which the letter reads as ink: the grouping nests
// its loops in the bowl as holes). With
// sharing_area, so does one of the ink's turn that shares area with others
// (a stroke piece crossing itself by a hair within the outer contour, lying
// across another piece of ink): where every contour it meets turns like the
// largest one and winds its own way all over, and the others, which it meets
// nowhere, wind about it alike and the largest one's way, they wind so about
// all of its inside, and those it meets only add ink there. Cut into its
// loops, such a contour's loops of the ink's turn are nested by their depth
// in the contour about them, holes, and the checks of cut outlines read them
// so. true when some contour went.
bool drop_crossed_contours_within_ink(HlDriverState &d, const float *header, int n,
                                      const int16_t *labels, const float *x, const float *y,
                                      std::vector<int16_t> &ml, std::vector<float> &mx,
                                      std::vector<float> &my, bool of_ink_turn = false,
                                      bool sharing_area = false) {
    const std::vector<std::pair<int, int>> cs = contour_spans(n, labels);
    if (cs.size() < 2) return false;
    const int ink_turn = largest_turn(n, labels, x, y);
    if (of_ink_turn && ink_turn == 0) return false;
    const int nc = static_cast<int>(cs.size());
    const HlContourSet *read = boxed_contours(n, labels, x, y, nc);
    if (!read) return false;
    const HlContourSet &s = *read;
    std::vector<char> drop(cs.size(), 0);
    // The contours the one read meets.
    std::vector<char> met(cs.size(), 0);
    bool any = false;
    for (int c = 1; c <= nc; ++c) {
        const int f = cs[static_cast<std::size_t>(c - 1)].first,
                  m = cs[static_cast<std::size_t>(c - 1)].second - f;
        if (m < 4 || x[f + m - 1] != x[f] || y[f + m - 1] != y[f]) continue;
        const double turn = twice_chord_area(x, y, f, f + m);
        const HlContourSet::Box &bc = s.box[static_cast<std::size_t>(c - 1)];
        // With of_ink_turn, one turning against the largest goes only where
        // its box lies within the box of another contour of its own turn (a
        // stroke piece drawn inside out, which may hold it as ink).
        bool in_own_turn = false;
        if (of_ink_turn && turn * ink_turn < 0.0)
            for (int e = 1; e <= nc && !in_own_turn; ++e) {
                const std::pair<int, int> &se = cs[static_cast<std::size_t>(e - 1)];
                in_own_turn = e != c &&
                              hl_box_within(bc, s.box[static_cast<std::size_t>(e - 1)], 1.f) &&
                              twice_chord_area(x, y, se.first, se.second) * turn > 0.0;
            }
        if (of_ink_turn && turn * ink_turn <= 0.0 && !in_own_turn) continue;
        bool held = false, holds = false;
        for (int e = 1; e <= nc && !holds; ++e) {
            if (e == c) continue;
            const HlContourSet::Box &be = s.box[static_cast<std::size_t>(e - 1)];
            holds = hl_box_within(be, bc, 1.f);
            held = held || hl_box_within(bc, be, 1.f);
        }
        if (!held || holds) continue;
        bool meets = false, touches = false;
        std::fill(met.begin(), met.end(), 0);
        for (int e = 1; e <= nc && (!meets || sharing_area); ++e) {
            if (e == c || !hl_boxes_overlap(bc, s.box[static_cast<std::size_t>(e - 1)], 1.f) ||
                !contours_intersect_boxed(s, c, e))
                continue;
            touches = true;
            met[static_cast<std::size_t>(e - 1)] = 1;
            meets = meets || shares_area(s, c, e);
        }
        int winding = 0;
        if (meets) {
            if (!sharing_area || turn * ink_turn <= 0.0) continue;
            bool ink_met = true;
            for (int e = 1; e <= nc && ink_met; ++e) {
                if (!met[static_cast<std::size_t>(e - 1)]) continue;
                const std::pair<int, int> &se = cs[static_cast<std::size_t>(e - 1)];
                const double te = twice_chord_area(x, y, se.first, se.second);
                ink_met = te * ink_turn > 0.0 && !winds_against_its_turn(s, e, te);
            }
            const auto apart = [&](int e) { return met[static_cast<std::size_t>(e - 1)] == 0; };
            if (!ink_met || !others_wind_alike_about(s, c, apart, winding) ||
                winding * ink_turn <= 0)
                continue;
        } else if (!(touches ? others_wind_alike_off_their_outlines(s, c, winding)
                             : others_wind_alike_about(s, c, [](int) { return true; }, winding)) ||
                   winding == 0) {
            continue;
        }
        // Such a contour lies within ink of its own turn.
        if (in_own_turn && winding * turn <= 0.0) continue;
        if (turn * ink_turn < 0.0 && !winds_against_its_turn(s, c, turn)) continue;
        drop[static_cast<std::size_t>(c - 1)] = 1;
        any = true;
    }
    if (!any) return false;
    // Of those, the ones the union cuts at their crossings.
    std::vector<char> cut;
    if (!contours_cut_by_the_union(d, header, labels, x, y, cs.size(), cut)) return false;
    any = false;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        drop[c] = drop[c] && cut[c];
        any = any || drop[c];
    }
    if (!any) return false;
    outline_without(labels, x, y, cs, drop, ml, mx, my);
    return true;
}

// Whether contour c of the set s lies apart from contour e: they do not
// cross, e's first point lies outside c, and e winds w about both of c's
// probe points (px, py), one side of it.
bool lies_apart(const HlContourSet &s, int c, int e, const float px[2], const float py[2],
                int &w) {
    const int ef = s.contour_first(e) - 1;
    if (contours_intersect_boxed(s, c, e) ||
        hl_winding_number(s, c, s.x[static_cast<std::size_t>(ef)],
                          s.y[static_cast<std::size_t>(ef)]) != 0) {
        w = hl_winding_number(s, e, px[0], py[0]);
        return false;
    }
    w = hl_winding_number(s, e, px[0], py[0]);
    return w == hl_winding_number(s, e, px[1], py[1]);
}

// The outline's contours (cs), their doubled areas by their chords and the
// turn of the largest (ink_turn, true counter-clockwise), and the outline
// read with its boxes, where it has two contours or more and some contour
// turns against the largest; nullptr otherwise.
const HlContourSet *read_with_contours_against_ink(int n, const int16_t *labels, const float *x,
                                                   const float *y,
                                                   std::vector<std::pair<int, int>> &cs,
                                                   std::vector<double> &area, bool &ink_turn) {
    cs = contour_spans(n, labels);
    if (cs.size() < 2) return nullptr;
    const std::size_t largest = chord_areas(cs, x, y, area);
    if (area[largest] == 0.0) return nullptr;
    ink_turn = area[largest] > 0.0;
    bool against = false;
    for (std::size_t c = 0; c < cs.size() && !against; ++c)
        against = area[c] != 0.0 && (area[c] > 0.0) != ink_turn;
    if (!against) return nullptr;
    return boxed_contours(n, labels, x, y, static_cast<int>(cs.size()));
}

// How far (units) a point of a contour turning against the ink may lie
// outside a contour of the ink's turn and still be held by it (a counter
// whose lens crosses its holder's side by a corner they share): as far as
// the union of a cut outline may stray from its input's region.
constexpr double kHeldCounterAcross = kCutTolerance;

// Which contours of the outline (n points; apart[k] for the k-th) turn
// against the largest one by their chords yet lie within no contour of its
// turn: each such contour of the ink's turn has, outside it by more than
// kHeldCounterAcross (by the winding of its arcs), a point of theirs. Such
// a contour is no counter but a stroke drawn inside out, ink wherever it
// winds (the letter reads its counters only within their holders). Joined
// into a contour it meets (see hl_join_contours_at_shared_corners), their
// windings would cancel where it lies over that contour's ink, a hole the
// letter does not have. Where the outline has such a stroke, it is read as
// the letter means it throughout: a contour held only by contours of the
// ink's turn that cross themselves (which hold no counters as the letter
// reads them) is such a stroke too. Joined into its holder, it would be a
// hole beside the strokes kept apart as ink, a region of neither reading.
// false where there is none or the outline does not load.
bool contours_held_by_no_ink(int n, const int16_t *labels, const float *x, const float *y,
                             std::vector<char> &apart) {
    std::vector<std::pair<int, int>> cs;
    std::vector<double> area;
    bool ink_turn = false;
    const HlContourSet *read = read_with_contours_against_ink(n, labels, x, y, cs, area, ink_turn);
    if (!read) return false;
    const HlContourSet &s = *read;
    const auto of_ink = [&](std::size_t c) { return area[c] != 0.0 && (area[c] > 0.0) == ink_turn; };
    std::vector<char> crossed(cs.size(), 0);
    for (std::size_t o = 0; o < cs.size(); ++o) {
        const int f = cs[o].first, m = cs[o].second - f;
        crossed[o] = of_ink(o) && m >= 4 &&
                     some_contour_crosses_itself(m, labels + f, x + f, y + f);
    }
    apart.assign(cs.size(), 0);
    std::vector<char> in_crossed(cs.size(), 0);
    bool any = false;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        if (area[c] == 0.0 || of_ink(c)) continue;
        const int sc = static_cast<int>(c) + 1;
        const int f = s.contour_first(sc) - 1, l = s.contour_last(sc) - 1;
        const HlContourSet::Box &bc = s.box[c];
        bool held = false, by_simple = false;
        for (std::size_t o = 0; o < cs.size() && !by_simple; ++o) {
            if (!of_ink(o) ||
                !hl_box_within(bc, s.box[o], static_cast<float>(kHeldCounterAcross)))
                continue;
            const int so = static_cast<int>(o) + 1;
            bool within = true;
            for (int i = f; i <= l && within; ++i)
                within = hl_winding_number(s, so, s.x[static_cast<std::size_t>(i)],
                                           s.y[static_cast<std::size_t>(i)]) != 0 ||
                         near_sides(s, so, s.x[static_cast<std::size_t>(i)],
                                    s.y[static_cast<std::size_t>(i)], kHeldCounterAcross);
            held = held || within;
            by_simple = within && !crossed[o];
        }
        apart[c] = held ? 0 : 1;
        in_crossed[c] = held && !by_simple;
        any = any || !held;
    }
    if (!any) return false;
    for (std::size_t c = 0; c < cs.size(); ++c)
        if (in_crossed[c]) apart[c] = 1;
    return true;
}

// Whether contour c (counted from 1) of an outline read by
// read_with_contours_against_ink is closed, of four points or more, and
// turns against the ink: a counter that may go. Its first point as read and
// the one halfway along go to px and py, the places its holders are asked
// about.
bool counter_candidate(const HlContourSet &s, const std::vector<std::pair<int, int>> &cs,
                       const std::vector<double> &area, bool ink_turn, const float *x,
                       const float *y, int c, float px[2], float py[2]) {
    const auto uc = static_cast<std::size_t>(c - 1);
    const int f = cs[uc].first, m = cs[uc].second - f;
    if (area[uc] == 0.0 || (area[uc] > 0.0) == ink_turn || m < 4 || x[f + m - 1] != x[f] ||
        y[f + m - 1] != y[f])
        return false;
    const int sf = s.contour_first(c) - 1, sl = s.contour_last(c) - 1;
    px[0] = s.x[static_cast<std::size_t>(sf)];
    px[1] = s.x[static_cast<std::size_t>(sf + (sl - sf) / 2)];
    py[0] = s.y[static_cast<std::size_t>(sf)];
    py[1] = s.y[static_cast<std::size_t>(sf + (sl - sf) / 2)];
    return true;
}

// The outline (n points) less its contours that turn against the largest
// one and lie within the ink of contours that cross themselves, in ml, mx,
// my: such a contour does not cross itself, and every other contour whose
// box comes within a unit of its box crosses itself (the union cuts it at
// its crossings), meets it nowhere and lies outside it, and one of them
// winds about its first and middle points alike, not to nothing; none of
// its points lies inside the chords of one of those of the ink's turn (it
// lies where an arc of theirs bulges past its chord). No simple contour of
// the ink's turn holds it, nor do the chords of any, so read as the letter
// means it (which tells its counters by their chords), it is no counter but
// ink (a stroke piece drawn inside out), all of it ink already: the outline less it means the
// same region. Read by the winding of the whole outline it is a hole, which
// the union cuts out of the loops of the crossed contour, and its checks
// pass that. A contour inside such chords stays, as the counter a grown
// outline keeps within its offset contour crossing itself. true when some
// contour went.
bool drop_counters_within_crossed_ink(HlDriverState &d, const float *header, int n,
                                      const int16_t *labels, const float *x, const float *y,
                                      std::vector<int16_t> &ml, std::vector<float> &mx,
                                      std::vector<float> &my) {
    std::vector<std::pair<int, int>> cs;
    std::vector<double> area;
    bool ink_turn = false;
    const HlContourSet *read = read_with_contours_against_ink(n, labels, x, y, cs, area, ink_turn);
    if (!read) return false;
    const int nc = static_cast<int>(cs.size());
    const HlContourSet &s = *read;
    // Whether a point lies inside the chords of contour k (0-based).
    auto inside_chords = [&](float px, float py, std::size_t k) {
        bool in = false;
        for (int i = cs[k].first; i + 1 < cs[k].second; ++i) {
            const float ax = x[i], ay = y[i], bx = x[i + 1], by = y[i + 1];
            if ((ay > py) != (by > py) && px < ax + (bx - ax) * ((py - ay) / (by - ay)))
                in = !in;
        }
        return in;
    };
    std::vector<char> drop(cs.size(), 0);
    // The contours (counted from 1) that wind about each contour that may go.
    std::vector<std::vector<int>> holders(cs.size());
    bool any = false;
    for (int c = 1; c <= nc; ++c) {
        const auto uc = static_cast<std::size_t>(c - 1);
        float px[2], py[2];
        if (!counter_candidate(s, cs, area, ink_turn, x, y, c, px, py)) continue;
        const int f = cs[uc].first, m = cs[uc].second - f;
        const HlContourSet::Box &bc = s.box[uc];
        bool apart = true, wound = false;
        for (int e = 1; e <= nc && apart; ++e) {
            const auto ue = static_cast<std::size_t>(e - 1);
            if (e == c || !hl_boxes_overlap(bc, s.box[ue], 1.f)) continue;
            int w = 0;
            apart = lies_apart(s, c, e, px, py, w);
            wound = wound || w != 0;
            if (apart && w != 0) holders[uc].push_back(e);
            // Inside the chords of a contour of the ink's turn, the letter
            // takes it for that contour's counter.
            for (int i = f; apart && (area[ue] > 0.0) == ink_turn && i < f + m - 1; ++i)
                apart = !inside_chords(x[i], y[i], ue);
        }
        if (!apart || !wound) continue;
        drop[uc] = 1;
        any = true;
    }
    if (!any) return false;
    // A counter inside the chords of a contour of the ink's turn that winds
    // about it stays, a hole of that contour's loops as the winding of the
    // whole outline reads it: a contour that same holder winds about stays
    // too, else the union would read the holder's counters one way and this
    // one the other (the letter reads both as ink, the winding both as
    // holes).
    const auto holds_a_counter_within_chords = [&](int e, int c) {
        const auto ue = static_cast<std::size_t>(e - 1);
        for (int k = 1; k <= nc; ++k) {
            const auto uk = static_cast<std::size_t>(k - 1);
            float kx[2], ky[2];
            int w = 0;
            if (k == c || !hl_boxes_overlap(s.box[uk], s.box[ue], 1.f) ||
                !counter_candidate(s, cs, area, ink_turn, x, y, k, kx, ky) ||
                !lies_apart(s, k, e, kx, ky, w) || w == 0)
                continue;
            for (int i = cs[uk].first; i + 1 < cs[uk].second; ++i)
                if (inside_chords(x[i], y[i], ue)) return true;
        }
        return false;
    };
    any = false;
    for (int c = 1; c <= nc; ++c) {
        const auto uc = static_cast<std::size_t>(c - 1);
        for (std::size_t h = 0; drop[uc] && h < holders[uc].size(); ++h)
            if (holds_a_counter_within_chords(holders[uc][h], c)) drop[uc] = 0;
        any = any || drop[uc];
    }
    if (!any) return false;
    // Only where the union cuts the contours about them at their crossings,
    // and not them.
    std::vector<char> cut;
    if (!contours_cut_by_the_union(d, header, labels, x, y, cs.size(), cut)) return false;
    any = false;
    for (int c = 1; c <= nc; ++c) {
        const auto uc = static_cast<std::size_t>(c - 1);
        if (!drop[uc]) continue;
        for (int e = 1; e <= nc && !cut[uc]; ++e) {
            const auto ue = static_cast<std::size_t>(e - 1);
            if (e != c && hl_boxes_overlap(s.box[uc], s.box[ue], 1.f) && !cut[ue]) drop[uc] = 0;
        }
        drop[uc] = drop[uc] && !cut[uc];
        any = any || drop[uc];
    }
    if (!any) return false;
    outline_without(labels, x, y, cs, drop, ml, mx, my);
    return true;
}

// A lens at least this deep (units) in which a contour meets itself again is
// a crossing of the contour as the letter reads it (a thinner one is a touch).
constexpr double kLetterLensDepth = 0.1;

// A contour whose chords into and out of one of its points lie within this
// angle (radians, 10 degrees) of straight back turns back there at a tip.
constexpr double kTipTurnBack = 0.17453292519943295;

// Whether the closed contour of points first..last (last on first) turns
// straight back at one of its points (see kTipTurnBack) the way it turns
// about its inside (turn, twice its chords' area): the tip of a needle of its
// inside, where the side coming back may cross the side going out. That
// needs an arc at the tip, a curve point there or beside it: two straight
// sides leaving one corner do not meet again (a slit counter's corners).
// (The start's role is its closing point's label.)
bool turns_back_at_a_tip(const int16_t *labels, const float *x, const float *y, int first,
                         int last, double turn) {
    if (last - first < 3 || turn == 0.0) return false;
    const double least = -std::cos(kTipTurnBack);
    const auto corner = [&](int k) {
        const int16_t role = labels[k == first ? last : k];
        return role == 12 || role == 13;
    };
    for (int k = first; k < last; ++k) {
        const int before = k == first ? last - 1 : k - 1;
        if (corner(before) && corner(k) && corner(k + 1)) continue;
        const double ux = static_cast<double>(x[k]) - x[before];
        const double uy = static_cast<double>(y[k]) - y[before];
        const double vx = static_cast<double>(x[k + 1]) - x[k];
        const double vy = static_cast<double>(y[k + 1]) - y[k];
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (lu < 1e-9 || lv < 1e-9) continue;
        if ((ux * vx + uy * vy) / (lu * lv) < least && (ux * vy - uy * vx) * turn > 0.0)
            return true;
    }
    return false;
}

// The outline (n points) less its contours that turn against the largest
// one and lie within the ink of contours of the ink's turn that each meet
// themselves again in a lens too thin for the untangling to cut (it leaves
// them whole), yet at least kLetterLensDepth deep, in ml, mx, my: such a
// contour meets no other and lies inside no other contour but those, or
// meets only others that go as well (a speck turning with it inside it,
// touching its side). The letter reads a contour that crosses itself so as
// no holder of counters: the contour within it is no counter but ink (a
// stroke piece drawn inside out), all of it ink already, and the outline
// less it means the same region. Read whole, the contours about it are
// simple, and the union and its checks take it for their counter, a hole.
// So too a contour lying so within the ink of contours of the ink's turn,
// whatever lenses they make, that meets itself in such a lens at a tip of
// its own (see turns_back_at_a_tip) where a face of it winds against its
// turn: its side coming back from the tip crosses the side going out (an
// arc bowing a fifth of a unit across the straight side it runs back along,
// 130 units out), and the letter reads a contour with faces winding both
// ways as a stroke piece too. The untangling reads the lens as a touch and
// leaves the contour whole, a counter.
// true when some contour went.
bool drop_counters_within_thin_lensed_ink(int n, const int16_t *labels, const float *x,
                                          const float *y, std::vector<int16_t> &ml,
                                          std::vector<float> &mx, std::vector<float> &my) {
    std::vector<std::pair<int, int>> cs;
    std::vector<double> area;
    bool ink_turn = false;
    const HlContourSet *read = read_with_contours_against_ink(n, labels, x, y, cs, area, ink_turn);
    if (!read) return false;
    const int nc = static_cast<int>(cs.size());
    const HlContourSet &s = *read;
    // The depth of each holder's thinnest lens, asked once (-1: not yet).
    std::vector<double> lens(cs.size(), -1.0);
    std::vector<char> drop(cs.size(), 0);
    // The contours each candidate meets or holds (other candidates, or it
    // stays), as pairs (candidate, other), both counted from 1.
    std::vector<std::pair<int, int>> meets;
    for (int c = 1; c <= nc; ++c) {
        const auto uc = static_cast<std::size_t>(c - 1);
        float px[2], py[2];
        if (!counter_candidate(s, cs, area, ink_turn, x, y, c, px, py)) continue;
        const HlContourSet::Box &bc = s.box[uc];
        const std::size_t met = meets.size();
        // Whether it turns back at a tip of its own: it may go without
        // lensed holders (asked of its own lens below).
        const bool tip =
            turns_back_at_a_tip(labels, x, y, cs[uc].first, cs[uc].second - 1, area[uc]);
        bool apart = true, held = false, lensed = true;
        for (int e = 1; e <= nc && apart; ++e) {
            const auto ue = static_cast<std::size_t>(e - 1);
            if (e == c || !hl_boxes_overlap(bc, s.box[ue], 1.f)) continue;
            int w = 0;
            if (!lies_apart(s, c, e, px, py, w)) {
                // Only another contour turning against the ink may meet it
                // or lie inside it, and only where that one goes too.
                apart = area[ue] != 0.0 && (area[ue] > 0.0) != ink_turn;
                meets.emplace_back(c, e);
                continue;
            }
            if (w == 0) continue;
            // Held by a contour of the ink's turn that meets itself in such
            // a lens, and by no other (or by contours of the ink's turn
            // alone where it turns back at a tip).
            apart = (area[ue] > 0.0) == ink_turn;
            if (apart && lensed && lens[ue] < 0.0)
                lens[ue] = hl_deepest_thin_lens(labels, x, y, cs[ue].first, cs[ue].second - 1);
            lensed = lensed && apart && lens[ue] >= kLetterLensDepth;
            apart = apart && (lensed || tip);
            held = true;
        }
        // Not held by lensed contours alone: it goes where its own lens at
        // the tip winds against its turn.
        if (apart && held && !lensed)
            apart = hl_deepest_thin_lens(labels, x, y, cs[uc].first, cs[uc].second - 1) >=
                        kLetterLensDepth &&
                    winds_against_its_turn(s, c, area[uc]);
        if (!apart || !held) {
            meets.resize(met);
            continue;
        }
        drop[uc] = 1;
    }
    // A candidate that meets one that stays, stays too, until none does.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto &[c, e] : meets)
            if (drop[static_cast<std::size_t>(c - 1)] && !drop[static_cast<std::size_t>(e - 1)]) {
                drop[static_cast<std::size_t>(c - 1)] = 0;
                changed = true;
            }
    }
    const bool any = std::find(drop.begin(), drop.end(), char{1}) != drop.end();
    if (!any) return false;
    outline_without(labels, x, y, cs, drop, ml, mx, my);
    return true;
}

// The outline (n points) less a counter within the ink of a contour that
// crosses itself and the counter it holds, in ml, mx, my: two contours that
// turn against the largest one, neither crossing itself (the union does not
// cut them), the inner lying whole within the outer (which winds about every
// one of its points and meets it nowhere) and crossed by a contour of the
// ink's turn; each lies within the ink of a crossed contour in the same way,
// and no simple contour of the ink's turn holds either. The grouping nests
// the outer in the crossed contour's loops as a hole and the inner as ink
// within it, the stroke across the inner covering it there, and the checks
// read them so; the winding of the whole outline cancels the stroke over the
// inner counter (a hole there), and the letter reads both as ink (no simple
// contour of the ink's turn holds them), all of it ink already. The outline
// less the two means the letter's region. true when some went.
bool drop_nested_counters_within_crossed_ink(HlDriverState &d, const float *header, int n,
                                             const int16_t *labels, const float *x,
                                             const float *y, std::vector<int16_t> &ml,
                                             std::vector<float> &mx, std::vector<float> &my) {
    const std::vector<std::pair<int, int>> cs = contour_spans(n, labels);
    if (cs.size() < 3) return false;
    std::vector<double> area;
    const std::size_t largest = chord_areas(cs, x, y, area);
    if (area[largest] == 0.0) return false;
    const bool ink_turn = area[largest] > 0.0;
    const int nc = static_cast<int>(cs.size());
    auto against = [&](std::size_t c) {
        const int f = cs[c].first, m = cs[c].second - f;
        return area[c] != 0.0 && (area[c] > 0.0) != ink_turn && m >= 4 &&
               x[f + m - 1] == x[f] && y[f + m - 1] == y[f];
    };
    std::vector<char> drop(cs.size(), 0);
    bool any = false;
    for (std::size_t c = 0; c < cs.size() && !any; ++c) any = against(c);
    if (!any) return false;
    const HlContourSet *read = boxed_contours(n, labels, x, y, nc);
    if (!read) return false;
    const HlContourSet &s = *read;
    // Whether contour e (1-based) winds about every point of contour c, not
    // to nothing, and meets it nowhere.
    auto holds = [&](int e, int c) {
        const auto ue = static_cast<std::size_t>(e - 1), uc = static_cast<std::size_t>(c - 1);
        if (!hl_box_within(s.box[uc], s.box[ue], 0.f) || contours_intersect_boxed(s, c, e))
            return false;
        for (int p = s.contour_first(c); p <= s.contour_last(c); ++p)
            if (hl_winding_number(s, e, s.x[static_cast<std::size_t>(p - 1)],
                                  s.y[static_cast<std::size_t>(p - 1)]) == 0)
                return false;
        return true;
    };
    // The counters that hold another of their own turn which a contour of
    // the ink's turn crosses, and those they hold.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    any = false;
    for (int c = 1; c <= nc; ++c) {
        const auto uc = static_cast<std::size_t>(c - 1);
        if (!against(uc)) continue;
        for (int k = 1; k <= nc; ++k) {
            const auto uk = static_cast<std::size_t>(k - 1);
            if (k == c || !against(uk) || !holds(c, k)) continue;
            bool crossed = false;
            for (int e = 1; e <= nc && !crossed; ++e) {
                const auto ue = static_cast<std::size_t>(e - 1);
                crossed = e != k && area[ue] != 0.0 && (area[ue] > 0.0) == ink_turn &&
                          hl_boxes_overlap(s.box[uk], s.box[ue], 1.f) &&
                          contours_intersect_boxed(s, k, e);
            }
            if (!crossed) continue;
            drop[uc] = drop[uk] = 1;
            pairs.emplace_back(uc, uk);
            any = true;
        }
    }
    if (!any) return false;
    std::vector<char> cut;
    if (!contours_cut_by_the_union(d, header, labels, x, y, cs.size(), cut)) return false;
    any = false;
    for (int c = 1; c <= nc; ++c) {
        const auto uc = static_cast<std::size_t>(c - 1);
        if (!drop[uc] || cut[uc]) {
            drop[uc] = 0;
            continue;
        }
        // Held by a crossed contour of the ink's turn, and by no simple one.
        bool by_crossed = false, by_simple = false;
        for (int e = 1; e <= nc && !by_simple; ++e) {
            const auto ue = static_cast<std::size_t>(e - 1);
            if (e == c || area[ue] == 0.0 || (area[ue] > 0.0) != ink_turn || !holds(e, c))
                continue;
            by_crossed = by_crossed || cut[ue];
            by_simple = !cut[ue];
        }
        drop[uc] = by_crossed && !by_simple;
    }
    // A pair goes together or stays.
    std::vector<char> both(cs.size(), 0);
    any = false;
    for (const auto &pk : pairs)
        if (drop[pk.first] && drop[pk.second]) {
            both[pk.first] = both[pk.second] = 1;
            any = true;
        }
    drop = both;
    if (!any) return false;
    outline_without(labels, x, y, cs, drop, ml, mx, my);
    return true;
}

// How far (units) to either side of a side drop_ink_within_crossed_ink reads
// the winding about it, and how far the points of a contour it drops lie at
// least from the sides of the others.
constexpr float kInkProbe = 0.25f;
// How far (units) a corner of a contour drop_ink_within_crossed_ink drops
// lies at least from the others' sides where it is read by itself (the
// contact band: a corner nearer than that touches them).
constexpr double kTipClearOfSides = 0.1;

// The outline (n points) less its contours that turn like the largest one
// (where the reader takes counters by their turn, also one turning against
// it that lies within ink of its own turn: a sliver within a stroke piece
// drawn inside out, which the others wind about its way) and lie whole
// within the ink of contours that cross themselves, in ml, mx, my: such a
// contour does not cross itself (the union does not cut it), its box lies
// within another's and holds none but those of its own counters
// (contours of the other turn lying whole inside it, clear of the sides of
// all the others, touching nothing, their boxes holding none), which go
// with it and are not read for the winding, and those of contours lying
// outside it that go themselves, and the others (those whose
// boxes come within a unit of its box) wind about each of its points and
// the quarter, middle and three-quarter points of its sides (arcs followed,
// and the sides then at kHairStep, see below) so that neither they nor they
// with it come to nothing, those points lying
// farther than kInkProbe from the others' sides (as a lens whose tips come
// within half a unit of the stroke about it), or, for a point by a side of
// theirs (another stroke's side crossing its own there at a slant), the
// places twice kInkProbe off that side across it that lie inside it, one at
// least, lying so (where none does, a sharp corner of it ending there, the
// point itself, farther than kTipClearOfSides from the others' sides); where
// such a point of another's side lies inside it, they wind so on both sides of that side
// (the side of a lobe of the crossed contour parts ink from ink there).
// Another with a point within kInkProbe of one of its points touches it
// (a stroke piece's needle tips on its corners): that one is not read for
// the winding, and it lies outside that one, and that one outside it, but
// within kInkProbe of each other's sides. One that touches it so and winds
// about a point of it away from the touches holds it there (a lens within a
// bowl, its tips a quarter unit inside the bowl's side): that one is read
// for the winding like the others, the points of either within kInkProbe of
// a point of the other (the touches) aside.
// Some contour whose box comes within a unit of its box is cut by the union
// at its crossings. The letter reads such a contour as ink, and so does the
// winding of the whole outline, all of it ink already (as the loops of a
// letter's counters that cross themselves, united with its ink by their
// depth, are meant): the outline less it means the same region. The union
// cuts the crossed contour into loops that turn as ink however it came, and
// the grouping nests a contour within such a loop by its depth, as a hole;
// so do the checks of cut outlines where it lies clear of the loop's
// outline. Where the reader takes counters by their turn, such a contour
// goes wherever the union cuts some contour, near it or not: the union step
// keeps ink within ink of its own turn as ink (move_ink_within_ink_last,
// drop_contours_bounding_nothing) only where it cuts none, so once it cuts
// one, the grouping nests such a contour within a simple contour far from
// the cut one as a hole too, and the checks of cut outlines read it so. true
// when some contour went.
bool drop_ink_within_crossed_ink(HlDriverState &d, const float *header, int n,
                                 const int16_t *labels, const float *x, const float *y,
                                 std::vector<int16_t> &ml, std::vector<float> &mx,
                                 std::vector<float> &my) {
    const std::vector<std::pair<int, int>> cs = contour_spans(n, labels);
    if (cs.size() < 2) return false;
    std::vector<double> area;
    const std::size_t largest = chord_areas(cs, x, y, area);
    if (area[largest] == 0.0) return false;
    const bool ink_turn = area[largest] > 0.0;
    const int nc = static_cast<int>(cs.size());
    const HlContourSet *read = nullptr;
    std::vector<char> drop(cs.size(), 0);
    // The contour each of its own counters goes with (-1 for none).
    std::vector<int> holder(cs.size(), -1);
    bool any = false;
    // The contours in the order they are read: each as it came, and once
    // more at the end one that waits for another read after it (below).
    std::vector<int> order(cs.size());
    for (int c = 1; c <= nc; ++c) order[static_cast<std::size_t>(c - 1)] = c;
    std::vector<char> seen(cs.size(), 0), waits(cs.size(), 0);
    for (std::size_t at = 0; at < order.size(); ++at) {
        const int c = order[at];
        const auto uc = static_cast<std::size_t>(c - 1);
        seen[uc] = 1;
        const int f = cs[uc].first, m = cs[uc].second - f;
        // Its own turn; a contour turning against the largest is read only
        // where counters are read by their turn, and only within ink of its
        // own turn (see within_ink below).
        const bool own_turn = area[uc] > 0.0;
        if (uc == largest || area[uc] == 0.0 || (own_turn != ink_turn && !d.counters_by_turn) ||
            m < 4 || x[f + m - 1] != x[f] || y[f + m - 1] != y[f])
            continue;
        // The others with a point within kInkProbe of a point of it (a
        // serif's corner on its stroke's edge, a stroke piece's needle tips
        // on its corners) touch it there.
        std::vector<char> touches(cs.size(), 0);
        bool touched = false;
        for (std::size_t e = 0; e < cs.size(); ++e)
            for (int k = cs[e].first; e != uc && k < cs[e].second && !touches[e]; ++k)
                for (int i = f; i < f + m && !touches[e]; ++i)
                    touches[e] = std::hypot(x[i] - x[k], y[i] - y[k]) <= kInkProbe;
        for (const char t : touches) touched = touched || t;
        if (!read && !(read = boxed_contours(n, labels, x, y, nc, true))) return false;
        const HlContourSet &s = *read;
        // A thin lens whose curves bow past each other turns one way by its
        // chords and the other as its arcs are read: read so, it is a counter.
        if (own_turn ? !(s.area[uc] > 0.f) : !(s.area[uc] < 0.f)) continue;
        const HlContourSet::Box &bc = s.box[uc];
        // A contour of the other turn whose box lies within its box, that
        // touches nothing and holds nothing, may be a counter of its own
        // (a stroke piece's counter at a tip, the ink about it all within
        // the others' ink): it goes with it where it lies whole inside it,
        // clear of every other contour's sides (below), and is read for
        // the winding neither.
        std::vector<char> own(cs.size(), 0);
        bool held = false, holds = false;
        // Whether contour e (1-based) lies outside it: it winds about none
        // of e's points.
        const auto lies_outside = [&](int e) {
            for (int i = s.contour_first(e) - 1; i <= s.contour_last(e) - 1; ++i)
                if (hl_winding_number(s, c, s.x[static_cast<std::size_t>(i)],
                                      s.y[static_cast<std::size_t>(i)]) != 0)
                    return false;
            return true;
        };
        for (int e = 1; e <= nc && !holds; ++e) {
            if (e == c) continue;
            const auto ue = static_cast<std::size_t>(e - 1);
            const HlContourSet::Box &be = s.box[ue];
            if (hl_box_within(be, bc, 1.f)) {
                bool holds_one = false;
                for (std::size_t k = 0; k < cs.size() && !holds_one; ++k)
                    holds_one = k != ue && k != uc && hl_box_within(s.box[k], be, 1.f);
                own[ue] = area[ue] != 0.0 && (area[ue] > 0.0) != own_turn &&
                          (own_turn ? s.area[ue] < 0.f : s.area[ue] > 0.f) && !touches[ue] &&
                          !holds_one;
                // One that lies outside it, its box within its box all the
                // same (a pen's tip loop beside a stroke lying across the
                // one it came with), and goes itself, lying within the
                // others' ink, is none of its: it holds nothing there. Where
                // that one is read after it, it waits for that one.
                const bool outside = !own[ue] && (drop[ue] || (!seen[ue] && !waits[uc])) &&
                                     lies_outside(e);
                holds = !own[ue] && !(outside && drop[ue]);
                if (holds && outside) {
                    waits[uc] = 1;
                    order.push_back(c);
                }
            }
            held = held || hl_box_within(bc, be, 1.f);
        }
        if (!held || holds) continue;
        const auto touching = [&](int e) { return touches[static_cast<std::size_t>(e - 1)] != 0; };
        // A contour that touches it and winds about a point of it away from
        // the touches holds it there: it is read for the winding like the
        // others (the checks below tell whether all of it lies within ink).
        std::vector<char> holds_at_touch(cs.size(), 0);
        bool held_at_touch = false;
        for (std::size_t e = 0; e < cs.size() && touched; ++e) {
            if (!touches[e]) continue;
            const auto at_e = [&](int i) {
                for (int k = cs[e].first; k < cs[e].second; ++k)
                    if (std::hypot(x[i] - x[k], y[i] - y[k]) <= kInkProbe) return true;
                return false;
            };
            int i = f;
            while (i < f + m && at_e(i)) ++i;
            if (i == f + m || hl_winding_number(s, static_cast<int>(e) + 1, x[i], y[i]) == 0)
                continue;
            holds_at_touch[e] = 1;
            touches[e] = 0;
            held_at_touch = true;
        }
        // Whether a point of contour k (1-based) lies at a touch of c with a
        // contour holding it there: within kInkProbe of a point of the other.
        const auto at_touch = [&](int k, float px, float py) {
            for (std::size_t e = 0; e < cs.size() && held_at_touch; ++e) {
                if (!holds_at_touch[e] || (k != c && e != static_cast<std::size_t>(k - 1)))
                    continue;
                const std::size_t other = k == c ? e : uc;
                for (int i = cs[other].first; i < cs[other].second; ++i)
                    if (std::hypot(px - x[i], py - y[i]) <= kInkProbe) return true;
            }
            return false;
        };
        // The others read for its winding: a contour that touches it is
        // left out, and must lie clear of it but at the touches (below).
        const auto near = [&](int e) {
            return e != c && !touching(e) && !own[static_cast<std::size_t>(e - 1)] &&
                   hl_boxes_overlap(bc, s.box[static_cast<std::size_t>(e - 1)], 1.f);
        };
        // Whether the others wind about a point so that neither they nor
        // they with c come to nothing; about one turning against the
        // largest, they wind its own way (ink of its own turn).
        const int turn = area[uc] > 0.0 ? 1 : -1;
        const auto within_ink = [&](float px, float py) {
            int w = 0;
            for (int e = 1; e <= nc; ++e)
                if (near(e)) w += hl_winding_number(s, e, px, py);
            return w != 0 && w + turn != 0 && (own_turn == ink_turn || (w > 0) == (turn > 0));
        };
        // Whether ok(x, y, ux, uy) holds at every point of contour k and at
        // the quarter points of its sides, each with its side's chord.
        const auto all_sampled = [&](int k, auto ok) {
            const int kf = s.contour_first(k) - 1, kl = s.contour_last(k) - 1;
            for (int i = kf; i <= kl; ++i) {
                const int j = i == kl ? kf : i + 1;
                float q[6];
                side_quarters(s, i, j, q);
                const auto ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j);
                const float ux = s.x[uj] - s.x[ui], uy = s.y[uj] - s.y[ui];
                if (!ok(s.x[ui], s.y[ui], ux, uy) || !ok(q[0], q[1], ux, uy) ||
                    !ok(q[2], q[3], ux, uy) || !ok(q[4], q[5], ux, uy))
                    return false;
            }
            return true;
        };
        // Whether a point lies within kInkProbe of a side of the others read
        // for the winding: that side (its contour and its first point in s)
        // and the nearest point on it go to se, si, nx and ny.
        const auto side_near = [&](double px, double py, int &se, int &si, double &nx,
                                   double &ny) {
            for (int e = 1; e <= nc; ++e) {
                if (!near(e)) continue;
                const int ef = s.contour_first(e) - 1, el = s.contour_last(e) - 1;
                for (int i = ef; i <= el; ++i) {
                    double pos = 0.0;
                    if (hl_nearest_on_segment(s, i, i == el ? ef : i + 1, px, py, nx, ny, pos) <=
                        kInkProbe) {
                        se = e;
                        si = i;
                        return true;
                    }
                }
            }
            return false;
        };
        // Its own points lie within ink where the others' windings tell:
        // clear of their sides. At a point by a side of theirs (one crossing
        // its side there, or running along it) the winding is read beside
        // that side instead, twice kInkProbe off it across it on either
        // hand: each such place inside it lies clear of the others' sides and
        // within ink, and one at least does (a side along one of theirs may
        // bound a place none of them covers). A point where a stroke's side
        // crosses its own at a slant tells nothing by itself.
        const auto clear_within_ink = [&](float px, float py, float, float) {
            if (at_touch(c, px, py)) return true;
            int e = 0, i = 0;
            double nx = 0.0, ny = 0.0;
            if (!side_near(px, py, e, i, nx, ny)) return within_ink(px, py);
            const int ef = s.contour_first(e) - 1, el = s.contour_last(e) - 1;
            const auto ui = static_cast<std::size_t>(i);
            const auto uj = static_cast<std::size_t>(i == el ? ef : i + 1);
            // Across the side at its nearest point: along the radius of an
            // arc, square to a straight side.
            double ax = 0.0, ay = 0.0;
            if (hl_kind_unit(s.kind[ui]) == 1 && s.r[ui] != 0.f) {
                ax = nx - s.cx[ui];
                ay = ny - s.cy[ui];
            } else {
                ax = static_cast<double>(s.y[ui]) - s.y[uj];
                ay = static_cast<double>(s.x[uj]) - s.x[ui];
            }
            const double len = std::hypot(ax, ay);
            if (!(len > 0.0)) return false;
            bool inside = false;
            for (const double hand : {1.0, -1.0}) {
                const double qx = nx + hand * ax / len * (2.0 * kInkProbe);
                const double qy = ny + hand * ay / len * (2.0 * kInkProbe);
                const auto fx = static_cast<float>(qx), fy = static_cast<float>(qy);
                if (hl_winding_number(s, c, fx, fy) == 0) continue;
                int qe = 0, qi = 0;
                double mx = 0.0, my = 0.0;
                if (side_near(qx, qy, qe, qi, mx, my) || !within_ink(fx, fy)) return false;
                inside = true;
            }
            if (inside) return true;
            // Neither place lies inside it: a corner of it sharper than
            // those places are apart ends there (a stroke piece's tip a fifth
            // of a unit inside the side of a notch of the ink). The corner
            // tells by itself where it lies clear of the others' sides by
            // more than the contact band.
            for (int o = 1; o <= nc; ++o)
                if (near(o) && near_sides(s, o, px, py, kTipClearOfSides)) return false;
            return within_ink(px, py);
        };
        if (!all_sampled(c, clear_within_ink)) continue;
        // Its own counters lie inside it, farther than kInkProbe from the
        // sides of every contour but their own.
        int counter = 0;
        const auto clear_inside = [&](float px, float py, float, float) {
            if (hl_winding_number(s, c, px, py) == 0) return false;
            const HlContourSet::Box at{px, px, py, py};
            for (int e = 1; e <= nc; ++e) {
                if (e == counter ||
                    !hl_boxes_overlap(s.box[static_cast<std::size_t>(e - 1)], at, kInkProbe))
                    continue;
                if (near_sides(s, e, px, py, kInkProbe)) return false;
            }
            return true;
        };
        bool counters_inside = true;
        for (counter = 1; counter <= nc && counters_inside; ++counter)
            counters_inside = !own[static_cast<std::size_t>(counter - 1)] ||
                              all_sampled(counter, clear_inside);
        if (!counters_inside) continue;
        // A sliver of it may reach out of the ink between its quarter points:
        // beside a touch with a contour holding it (a stroke end's triangle
        // sharing a corner with the stroke, its side leaving the holder's
        // side there and coming back inside it a hundred units on), or
        // between two sides of the others that cross a long side of it a
        // few dozen units apart (a bar's edge leaving the stem it starts in
        // and running a few units above the slanted side of the ink beyond
        // until it meets that side, 3000 units from its quarter points). Its
        // sides are followed at kHairStep, every point off the touches
        // within ink; where no contour holds it at a touch, a point within
        // kInkProbe of a side of the others tells nothing by itself.
        {
            bool within = true;
            const auto follow = [&](const auto &self, float ax, float ay, float bx, float by,
                                    float r, int kind, int depth) -> void {
                if (!within || depth > 16 || std::hypot(bx - ax, by - ay) <= kHairStep) return;
                float mx = 0.f, my = 0.f;
                arc_midpoint(ax, ay, bx, by, r, kind, mx, my);
                int se = 0, si = 0;
                double sx = 0.0, sy = 0.0;
                if (!at_touch(c, mx, my) && !within_ink(mx, my) &&
                    (held_at_touch || !side_near(mx, my, se, si, sx, sy))) {
                    within = false;
                    return;
                }
                self(self, ax, ay, mx, my, r, kind, depth + 1);
                self(self, mx, my, bx, by, r, kind, depth + 1);
            };
            const int cf = s.contour_first(c) - 1, cl = s.contour_last(c) - 1;
            for (int i = cf; i <= cl && within; ++i) {
                const int j = i == cl ? cf : i + 1;
                follow(follow, s.x[i], s.y[i], s.x[j], s.y[j], s.r[i], hl_kind_unit(s.kind[i]), 0);
            }
            if (!within) continue;
        }
        // A side of another contour passing inside it parts ink from ink.
        bool apart = true;
        for (int e = 1; e <= nc && apart; ++e) {
            const auto parts_ink = [&](float px, float py, float ux, float uy) {
                if (hl_winding_number(s, c, px, py) == 0 || at_touch(e, px, py)) return true;
                const float len = std::hypot(ux, uy);
                if (!(len > 0.f)) return false;
                const float nx = -uy / len * kInkProbe, ny = ux / len * kInkProbe;
                return within_ink(px + nx, py + ny) && within_ink(px - nx, py - ny);
            };
            apart = !near(e) || all_sampled(e, parts_ink);
        }
        if (!apart) continue;
        // A contour that touches it lies outside it, and it outside that
        // one, but within kInkProbe of the other's sides: they meet in the
        // touches alone, and that one winds about none of its inside.
        const auto outside_of = [&](int a, int b) {
            const int bf = s.contour_first(b) - 1, bl = s.contour_last(b) - 1;
            return all_sampled(a, [&](float px, float py, float, float) {
                for (int i = bf; i <= bl; ++i) {
                    double nx = 0.0, ny = 0.0, pos = 0.0;
                    if (hl_nearest_on_segment(s, i, i == bl ? bf : i + 1, px, py, nx, ny, pos) <=
                        kInkProbe)
                        return true;
                }
                return hl_winding_number(s, b, px, py) == 0;
            });
        };
        for (int e = 1; e <= nc && apart && touched; ++e)
            apart = !touching(e) || (outside_of(e, c) && outside_of(c, e));
        if (!apart) continue;
        drop[uc] = 1;
        for (std::size_t e = 0; e < cs.size(); ++e)
            if (own[e]) holder[e] = static_cast<int>(uc);
        any = true;
    }
    if (!any) return false;
    // Only where the union cuts a contour about them at its crossings (any
    // contour, where the reader takes counters by their turn), and not them.
    std::vector<char> cut;
    if (!contours_cut_by_the_union(d, header, labels, x, y, cs.size(), cut)) return false;
    const HlContourSet &s = *read;
    any = false;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        if (!drop[c]) continue;
        bool beside_cut = false;
        for (std::size_t e = 0; e < cs.size() && !beside_cut; ++e)
            beside_cut = e != c && cut[e] &&
                         (d.counters_by_turn || hl_boxes_overlap(s.box[c], s.box[e], 1.f));
        drop[c] = beside_cut && !cut[c];
        any = any || drop[c];
    }
    if (!any) return false;
    // A contour whose own counter the union cuts stays, with its counters.
    for (std::size_t e = 0; e < cs.size(); ++e)
        if (holder[e] >= 0 && cut[e]) drop[static_cast<std::size_t>(holder[e])] = 0;
    any = false;
    for (std::size_t e = 0; e < cs.size(); ++e) {
        if (holder[e] >= 0) drop[e] = drop[static_cast<std::size_t>(holder[e])];
        any = any || drop[e];
    }
    if (!any) return false;
    outline_without(labels, x, y, cs, drop, ml, mx, my);
    return true;
}

} // namespace

bool tov::hl_read_counters_by_turn(bool on)
{
    HlDriverState &d = driver_state();
    const bool was = d.counters_by_turn;
    d.counters_by_turn = on;
    return was;
}

void hl_driver(int* step, int* substep, int* mode, int16_t* labels, float* x, float* y,
               float* scratch1, float* scratch2, float* scratch3, float* header, int* status)
{
    (void)scratch1;
    (void)scratch2;
    (void)scratch3;
    *status = 0;
    HlDriverState &d = driver_state();
    hl_refinement_clear_ran_out();
    d.mode = *mode;
    // A union's steps move a needle's tip lying along a fold back beside the
    // side it folds from (see HlDriverState::needles_along_folds).
    d.needles_along_folds = true;
    // The slots stay where they are; the result is ordered and cleaned.
    d.shift_mode = 0;
    d.overlap = 0.f;
    d.pass = 1;
    if (*step == 1) {
        struct CountCall {
            CountCall() { ++t_union_calls; }
            ~CountCall() { --t_union_calls; }
        } count_call;
        // A union that fails on input in a degenerate position (contours
        // that meet in single points or along near-coincident edges, several
        // parts meeting in one place) is tried again with the parts merged
        // in the other order, and with the points moved by hundredths of a
        // unit, far below the whole units of the result. A union whose
        // region is not the input's fails too; when every try fails the
        // outline stays as it came.
        const int count = header[7] >= 0.f && header[7] <= 2.0e9f
                              ? static_cast<int>(header[7]) : 0;
        if (t_union_calls == 1) {
            CallerOutline &caller = caller_outline();
            const int kept = *mode == 3 && count <= HlDriverState::kMaxPoints ? count : 0;
            caller.labels.assign(labels, labels + kept);
            caller.x.assign(x, x + kept);
            caller.y.assign(y, y + kept);
        }
        // However the union settles, its contours turn by their depths.
        struct TurnContoursByDepth {
            const int *status, *mode;
            int16_t *labels;
            float *x, *y;
            float *header;
            const bool *by_turn;
            ~TurnContoursByDepth() {
                if (*status == 0 && *mode == 3 && header[7] >= 1.f &&
                    header[7] <= static_cast<float>(HlDriverState::kMaxPoints))
                    header[7] = static_cast<float>(turn_contours_by_depth(
                        static_cast<int>(header[7]), labels, x, y, !*by_turn));
            }
        } turned{status, mode, labels, x, y, header, &d.counters_by_turn};
        // A union that passed only its allowance does not end the tries: the
        // later ones are made, the first of them that comes within the gate
        // of the input's region is the result, and where none does (the
        // union refused), the one held is (before its contours are turned).
        // A union of a contour that crossed itself, read from the outline
        // run the other way or marked, may come out that far where the
        // reading of a long arc into a corner differs by units between the
        // ways the contour runs; a later try made from the contour's own
        // reading comes closer. Each call of the driver holds its own.
        struct HoldUnions {
            HlDriverState &d;
            HlDriverState::HeldUnion *outer;
            HlDriverState::HeldUnion held;
            int *status;
            int16_t *labels;
            float *x, *y, *header;
            HoldUnions(HlDriverState &s, int *st, int16_t *l, float *px, float *py, float *h)
                : d(s), outer(s.held), status(st), labels(l), x(px), y(py), header(h) {
                d.held = &held;
            }
            ~HoldUnions() {
                d.held = outer;
                if (*status == 0 || !held.held) return;
                std::copy(held.labels.begin(), held.labels.end(), labels);
                std::copy(held.x.begin(), held.x.end(), x);
                std::copy(held.y.begin(), held.y.end(), y);
                header[7] = static_cast<float>(held.labels.size());
                *status = 0;
            }
        } hold{d, status, labels, x, y, header};
        // Writes a union that passed (its points in ul, ux, uy, its header in
        // uh) back to the caller's arrays as the result.
        const auto write_back = [&](const std::vector<int16_t> &ul, const std::vector<float> &ux,
                                    const std::vector<float> &uy, const float *uh) {
            const int rn = static_cast<int>(uh[7]);
            std::copy(ul.begin(), ul.begin() + rn, labels);
            std::copy(ux.begin(), ux.begin() + rn, x);
            std::copy(uy.begin(), uy.begin() + rn, y);
            std::copy(uh, uh + 17, header);
            *status = 0;
        };
        // The outline of n points (l, x, y) in ul, ux, uy, with room for the
        // working set's points: for a union run once more.
        const auto with_room = [](const int16_t *l, const float *px, const float *py,
                                  std::size_t n, std::vector<int16_t> &ul,
                                  std::vector<float> &ux, std::vector<float> &uy) {
            ul.assign(HlDriverState::kMaxPoints, 0);
            ux.assign(HlDriverState::kMaxPoints, 0.f);
            uy.assign(HlDriverState::kMaxPoints, 0.f);
            std::copy(l, l + n, ul.begin());
            std::copy(px, px + n, ux.begin());
            std::copy(py, py + n, uy.begin());
        };
        // Unites the outline in ul, ux, uy (with room for the working set's
        // points; its header in uh) once more with all its tries, the result
        // left there: true where that succeeded within the working set.
        const auto union_again = [&](std::vector<int16_t> &ul, std::vector<float> &ux,
                                     std::vector<float> &uy, float *uh) {
            std::vector<float> s1(1000), s2(1000), s3(1000);
            int ustep = 1, usub = *substep, umode = *mode, ust = 0;
            hl_driver(&ustep, &usub, &umode, ul.data(), ux.data(), uy.data(), s1.data(),
                      s2.data(), s3.data(), uh, &ust);
            return ust == 0 && uh[7] >= 1.f &&
                   uh[7] <= static_cast<float>(HlDriverState::kMaxPoints);
        };
        // Unites the outline ul, ux, uy (a part of the caller's, its header
        // uh) once more with all its tries (depth counts the calls within
        // it): true, with the union written back as the result, where that
        // succeeded.
        const auto unite_without = [&](const std::vector<int16_t> &ul,
                                       const std::vector<float> &ux,
                                       const std::vector<float> &uy, const float *uh,
                                       int &depth) {
            std::vector<int16_t> wl;
            std::vector<float> wx, wy;
            with_room(ul.data(), ux.data(), uy.data(), ul.size(), wl, wx, wy);
            float wheader[17];
            std::copy(uh, uh + 17, wheader);
            wheader[7] = static_cast<float>(ul.size());
            ++depth;
            const bool united = union_again(wl, wx, wy, wheader);
            --depth;
            if (united) write_back(wl, wx, wy, wheader);
            return united;
        };
        // The outline as it came, for a union without the contours that lie
        // within the ink of contours crossing themselves: those of the ink's
        // turn, and where the reader takes counters by their turn, those
        // turning against the ink.
        const bool by_turn = d.counters_by_turn;
        std::vector<int16_t> sl;
        std::vector<float> sx, sy, sh;
        if (*mode == 3 && count >= 1 && count <= HlDriverState::kMaxPoints) {
            sl.assign(labels, labels + count);
            sx.assign(x, x + count);
            sy.assign(y, y + count);
            sh.assign(header, header + 17);
        }
        // A contour that twists by a hair (see without_hair_twists) is
        // united without its twists, with all its tries; where that fails,
        // the outline is tried as it came.
        static thread_local int without_twists = 0;
        if (*mode == 3 && without_twists == 0 && !sl.empty() && !hl_refinement_ran_out()) {
            std::vector<int16_t> tl;
            std::vector<float> tx, ty;
            bool ink_cut = false;
            if (without_hair_twists(count, labels, x, y, tl, tx, ty, &ink_cut)) {
                // Where a contour of the ink's turn went without its steps,
                // the union must cover the outline as it came too (within
                // the gate): as it came, that contour crosses itself and
                // holds no counter as a simple one does; without the steps
                // it holds them. A union that keeps a counter within it a
                // hole and fills one across its side (a stroke drawn inside
                // out, as the letter reads it) reads the one by the letter
                // of the contour without the steps and the other by neither
                // reading of the one that came.
                if (unite_without(tl, tx, ty, header, without_twists)) {
                    const int rn = static_cast<int>(header[7]);
                    if (!ink_cut || union_covers_input(count, sl.data(), sx.data(), sy.data(), rn,
                                                       labels, x, y, kInputRefineGate))
                        return;
                    std::copy(sl.begin(), sl.end(), labels);
                    std::copy(sx.begin(), sx.end(), x);
                    std::copy(sy.begin(), sy.end(), y);
                    std::copy(sh.begin(), sh.end(), header);
                }
                hl_refinement_clear_ran_out();
            }
        }
        bool untangled = false;
        const int st = union_tries(d, *mode, labels, x, y, header, count, labels, x, y, header,
                                   false, untangled, false);
        *status = st == 0 ? 0 : 1;
        // The union made again from the outline as it came less the
        // contours drop picks (into dl, dx, dy; true where it picked some),
        // once within a call made so (guard): true where that union passed
        // and is the result.
        const auto unite_less = [&](int &guard, const auto &drop) {
            std::vector<int16_t> dl;
            std::vector<float> dx, dy;
            if (guard != 0 || !drop(dl, dx, dy)) return false;
            if (unite_without(dl, dx, dy, sh.data(), guard)) return true;
            hl_refinement_clear_ran_out();
            return false;
        };
        using Dropped = std::vector<int16_t>;
        using Coords = std::vector<float>;
        const bool again = st == 0 && untangled && !sl.empty();
        // A union that cut contours at their crossings read each such
        // contour within their loops, as the winding of the whole outline
        // does, as a hole (and its checks so too): it is made again from the
        // outline less them (see drop_counters_within_crossed_ink), with all
        // its tries. Where that fails, the first union stands.
        static thread_local int without_counters = 0;
        if (again && by_turn && !hl_refinement_ran_out() &&
            unite_less(without_counters, [&](Dropped &dl, Coords &dx, Coords &dy) {
                return drop_counters_within_crossed_ink(d, sh.data(), count, sl.data(), sx.data(),
                                                        sy.data(), dl, dx, dy);
            }))
            return;
        // So too a counter within the ink of a contour cut at its crossings
        // that holds another, crossed by a stroke (see
        // drop_nested_counters_within_crossed_ink).
        static thread_local int without_nested_counters = 0;
        if (again && by_turn && !hl_refinement_ran_out() &&
            unite_less(without_nested_counters, [&](Dropped &dl, Coords &dx, Coords &dy) {
                return drop_nested_counters_within_crossed_ink(d, sh.data(), count, sl.data(),
                                                               sx.data(), sy.data(), dl, dx, dy);
            }))
            return;
        // So too a contour of the ink's turn lying whole within the ink of
        // contours cut at their crossings, which the grouping nests in their
        // loops as a hole (see drop_ink_within_crossed_ink), however the
        // reader takes counters; where it takes them by their turn, one of
        // either turn lying whole within ink of its own turn.
        static thread_local int without_ink = 0;
        if (again && !hl_refinement_ran_out() &&
            unite_less(without_ink, [&](Dropped &dl, Coords &dx, Coords &dy) {
                return drop_ink_within_crossed_ink(d, sh.data(), count, sl.data(), sx.data(),
                                                   sy.data(), dl, dx, dy);
            }))
            return;
        // So too, where the reader takes counters by their turn, a contour of
        // the ink's turn that crosses itself lying whole within the ink of
        // the others, or one of the other turn within ink of its own turn
        // (see drop_crossed_contours_within_ink): cut into its
        // loops, which the grouping nests by their depth in the loops of the
        // contour about them, a loop of the ink's turn is a hole, and the
        // checks of the outline as it came pass that. Where the union does
        // not cover the outline less such contours (the region they mean),
        // it is made again from that outline, with all its tries; where that
        // fails, the first union stands.
        static thread_local int without_crossed = 0;
        if (again && by_turn && !hl_refinement_ran_out() &&
            unite_less(without_crossed, [&](Dropped &dl, Coords &dx, Coords &dy) {
                return drop_crossed_contours_within_ink(d, sh.data(), count, sl.data(),
                                                        sx.data(), sy.data(), dl, dx, dy, true) &&
                       !union_covers_input(static_cast<int>(dl.size()), dl.data(), dx.data(),
                                           dy.data(), static_cast<int>(header[7]), labels, x, y,
                                           kCutTolerance);
            }))
            return;
        // So too, where the reader takes counters by their turn and no
        // contour was cut, a contour within the ink of contours that meet
        // themselves in lenses too thin to cut, which the letter reads as
        // crossings, or that meets itself so at a tip of its own (see
        // drop_counters_within_thin_lensed_ink).
        static thread_local int without_lensed = 0;
        if (st == 0 && !untangled && !sl.empty() && by_turn && !hl_refinement_ran_out() &&
            unite_less(without_lensed, [&](Dropped &dl, Coords &dx, Coords &dy) {
                return drop_counters_within_thin_lensed_ink(count, sl.data(), sx.data(), sy.data(),
                                                            dl, dx, dy);
            }))
            return;
        // An outline beyond the working set's points loads in no try.
        if (st != 1 || *mode != 3 || count > HlDriverState::kMaxPoints) return;
        // An outline holding a contour drawn twice (see
        // without_doubled_contours) is united with the copy left out, with
        // all its tries, before the tries below.
        static thread_local int without_copies = 0;
        if (!sl.empty() && !hl_refinement_ran_out() &&
            unite_less(without_copies, [&](Dropped &dl, Coords &dx, Coords &dy) {
                return without_doubled_contours(count, sl.data(), sx.data(), sy.data(), dl, dx,
                                                dy);
            }))
            return;
        // Where the reader takes counters by their turn, a contour of ink
        // within ink of its own turn that meets a counter of that ink in
        // touches alone (a wedge at a tip of a counter lying between two
        // bowls, its corner the counter's corner) bounds nothing of the
        // region, as the letter and the winding of the whole outline read
        // it; the grouping nests it in the chain of the ink about it, a
        // hole, the linking of its merge may fail at the touch, and the
        // checks, which read the outline by the grouping too, pass a union
        // that keeps it a hole. The union of the outline less such contours,
        // with all its tries, is the result.
        static thread_local int without_touching_ink = 0;
        if (by_turn && !sl.empty() && !hl_refinement_ran_out() &&
            unite_less(without_touching_ink, [&](Dropped &dl, Coords &dx, Coords &dy) {
                return outline_less_ink_touching_counters(d, sl.data(), sx.data(), sy.data(),
                                                          sh.data(), dl, dx, dy);
            }))
            return;
        // A contour that runs straight out along one of its sides and back
        // over it (a fold) passes that stretch twice, and a curve that
        // crosses the stretch is cut there against both passes: the loop it
        // makes with them (ink a few units wide between the curve and the
        // stretch) is lost from every try. The fold bounds nothing: where
        // no try passed, the union of the outline less its folds, with all
        // its tries, is the result. That outline means the caller's region,
        // and its tries read its counters as they read the caller's: the
        // last try reads counters by the grouping, and checks an outline
        // other than the caller's by that reading too, so two counters
        // touching each other in a point, each heading a chain of its own,
        // would come out filled and pass. A union that does not cover the
        // outline less its folds within the gate goes all the same, and the
        // tries below start from the outline as it came.
        static thread_local int without_folds = 0;
        if (without_folds == 0 && !hl_refinement_ran_out()) {
            std::vector<int16_t> fl(static_cast<std::size_t>(count));
            std::vector<float> fx(static_cast<std::size_t>(count)),
                fy(static_cast<std::size_t>(count));
            const int fn = without_straight_folds(count, labels, x, y, fl.data(), fx.data(),
                                                  fy.data());
            if (fn >= 4) {
                fl.resize(static_cast<std::size_t>(fn));
                fx.resize(static_cast<std::size_t>(fn));
                fy.resize(static_cast<std::size_t>(fn));
                // First as the caller's outline, held to the outline less
                // its folds within the gate; then as an outline of its own.
                CallerOutline &caller = caller_outline();
                if (caller.is(count, sl.data(), sx.data(), sy.data())) {
                    CallerOutline was = caller;
                    caller.labels = fl;
                    caller.x = fx;
                    caller.y = fy;
                    const bool united = unite_without(fl, fx, fy, header, without_folds);
                    caller = std::move(was);
                    if (united && union_covers_input(fn, fl.data(), fx.data(), fy.data(),
                                                     static_cast<int>(header[7]), labels, x, y,
                                                     kInputRefineGate))
                        return;
                    if (united) {
                        std::copy(sl.begin(), sl.end(), labels);
                        std::copy(sx.begin(), sx.end(), x);
                        std::copy(sy.begin(), sy.end(), y);
                        std::copy(sh.begin(), sh.end(), header);
                        *status = 1;
                    }
                    hl_refinement_clear_ran_out();
                }
                if (unite_without(fl, fx, fy, header, without_folds)) return;
                hl_refinement_clear_ran_out();
            }
        }
        std::vector<int16_t> ml, rl;
        std::vector<float> mx, my, rx, ry;
        // The union of the outline moved in ml, mx, my, held to the outline as
        // it came within the margin of a crossed contour: true when it passed
        // and is written back; otherwise the caller's arrays are as they came.
        const std::vector<int16_t> il(labels, labels + count);
        const std::vector<float> ix(x, x + count), iy(y, y + count);
        const std::vector<float> ih(header, header + 17);
        // Where the reader takes counters by their turn, a contour that
        // crossed itself within the ink of the others means nothing of the
        // letter, one of the ink's turn lying across other ink too: the union
        // of the outline less it, with all its tries, is the result.
        if (d.counters_by_turn && !hl_refinement_ran_out()) {
            static thread_local int without = 0;
            if (without == 0 && drop_crossed_contours_within_ink(d, header, count, labels, x, y,
                                                                 ml, mx, my, false, true)) {
                if (unite_without(ml, mx, my, header, without)) return;
                // The tries below start afresh.
                hl_refinement_clear_ran_out();
            }
        }
        // So too where every try cut contours at their crossings and failed:
        // the tries below read a contour of the ink's turn lying whole within
        // the ink of the cut contours (where the reader takes counters by
        // their turn, one of either turn within ink of its own turn) as the
        // grouping nests it, a hole, and
        // so do their checks (see drop_ink_within_crossed_ink). The union of
        // the outline less such contours, with all its tries, is the result.
        if (untangled && !sl.empty() && !hl_refinement_ran_out() &&
            unite_less(without_ink, [&](Dropped &dl, Coords &dx, Coords &dy) {
                return drop_ink_within_crossed_ink(d, sh.data(), count, sl.data(), sx.data(),
                                                   sy.data(), dl, dx, dy);
            }))
            return;
        // The outline that a union of the outline moved is held to: the
        // outline as it came, less (where the reader takes counters by their
        // turn) its contours of ink within ink of their own turn. The check
        // nests contours by their depth and reads such a contour as a hole,
        // so it would refuse a union that keeps it ink, as the tries that
        // cut no contour do (they take it out), and pass one that cuts it
        // out, as a try whose moved points make a contour cross itself does
        // (its loops are grouped by depth). Read on the first moved union.
        std::vector<int16_t> held_l;
        std::vector<float> held_x, held_y;
        bool held_read = false;
        auto moved_union = [&]() {
            if (!held_read) {
                held_read = true;
                if (!d.counters_by_turn ||
                    !outline_less_contours_bounding_nothing(d, il.data(), ix.data(), iy.data(),
                                                            ih.data(), held_l, held_x, held_y)) {
                    held_l = il;
                    held_x = ix;
                    held_y = iy;
                }
            }
            float mheader[17];
            std::copy(ih.begin(), ih.end(), mheader);
            mheader[7] = static_cast<float>(ml.size());
            bool moved_untangled = false;
            // Held to the outline as it came below: a union of the moved
            // outline is written back, not held. Where a union is held, the
            // moved one must come within the gate: one that only passed
            // its allowance goes (the first held stays).
            HlDriverState::HeldUnion *const holding = d.held;
            if (!hold.held.held) d.held = nullptr;
            const int moved = union_tries(d, *mode, ml.data(), mx.data(), my.data(), mheader,
                                          count, labels, x, y, header, true, moved_untangled,
                                          false);
            d.held = holding;
            if (moved != 0) return false;
            // A point moved a unit a step before a curve point turns the
            // tangent the run takes there, and the run may bow units out:
            // no curve point of the union may lie further than the margin
            // from the outline as it came. Its region is held to that
            // outline within kInputRefineGate, not the margin: the check
            // samples the boundary twice its tolerance apart, and a point
            // moved by units makes its arc cross a side beside it where the
            // outline as it came does not (a long arc leaving a corner the
            // contour passes twice, crossing the straight side from that
            // corner a few units off it), a corner more than the margin from
            // the outline's boundary that such samples pass. Nor may a corner
            // of the union lie further than the margin from the outline as it
            // came: a point moved by a few units stays a corner where it
            // went, and the sides leaving it may cross others that the
            // outline as it came does not (a stroke's side running back to
            // its tip, moved off it, crossing the side that leaves the tip
            // 38 units down), which cuts a thin notch into the ink beside a
            // thin spike laid out of it, each thinner than the rounding that
            // the check lets a union keep or drop.
            const float united = header[7];
            if (united >= 1.f && united <= static_cast<float>(HlDriverState::kMaxPoints) &&
                union_covers_input(static_cast<int>(held_l.size()), held_l.data(), held_x.data(),
                                   held_y.data(), static_cast<int>(united), labels, x, y,
                                   kCrossedTolerance) &&
                union_covers_input(static_cast<int>(held_l.size()), held_l.data(), held_x.data(),
                                   held_y.data(), static_cast<int>(united), labels, x, y,
                                   kInputRefineGate) &&
                !curve_point_strays(d, count, il.data(), ix.data(), iy.data(),
                                    static_cast<int>(united), labels, x, y, kCrossedTolerance,
                                    true)) {
                *status = 0;
                return true;
            }
            std::copy(il.begin(), il.end(), labels);
            std::copy(ix.begin(), ix.end(), x);
            std::copy(iy.begin(), iy.end(), y);
            std::copy(ih.begin(), ih.end(), header);
            return false;
        };
        // When every other try fails, a contour that passes one of its points
        // a second time (it crosses itself right there, as a stroke folded
        // back through its own corner does) is tried with that point moved
        // off the place at its later passes, by a unit and then by a few,
        // each way: the cut of such a crossing has no one reading. A union
        // of the moved outline is held to the outline as it came within the
        // margin of a crossed contour; one that strays further is undone.
        auto second_passes_moved = [&]() {
            static constexpr float kMoves[][2] = {{1, 1},  {-1, -1}, {1, -1},  {-1, 1},
                                                  {3, 3},  {-3, -3}, {3, -3},  {-3, 3}};
            for (const auto &move : kMoves) {
                if (!move_second_passes(count, il.data(), ix.data(), iy.data(), move[0], move[1],
                                        ml, mx, my))
                    return false;
                if (moved_union()) return true;
            }
            return false;
        };
        // Last, contours that overlap in a lens thinner than the contact band
        // (two serif triangles whose bases lie on one line and overlap by a
        // few units, a triangle's tip through a stroke's edge by a tenth, a
        // stroke thinner than the band ending across another) give contacts
        // that overlap along both sides; the linking reads them as one shared
        // stretch, and the contours come back as they were, still crossing,
        // or the linking fails. Moved by a few tenths of a unit (every
        // contour as a whole, then every point), such a lens opens or closes
        // clear of the band; the union is held to the outline as it came.
        // Not where the grouping reads a counter as ink: there the union
        // check would pass a try that fills it.
        auto moved_by_tenths = [&]() {
            if (!counters_read_as_holes(d, il.data(), ix.data(), iy.data(), ih.data()))
                return false;
            for (int way = 0; way < kTenthsWays; ++way) {
                move_by_tenths(count, il.data(), ix.data(), iy.data(), way, ml, mx, my);
                if (moved_union()) return true;
            }
            return false;
        };
        // Last of all, contours that cross themselves beside contours that do
        // not (a stroke drawn over itself with a sliver laid along one of its
        // sides, which the merge of the cut loops and the sliver reads as one
        // contour running round both): the contours that cross themselves are
        // united alone first, then that union with the others, in the order
        // they came. The union is held to the outline as it came.
        auto crossed_alone_first = [&]() {
            static thread_local int inside = 0;
            if (inside > 0) return false;
            std::vector<std::pair<int, int>> cs; // first point, one past the last
            for (int i = 0; i < count;) {
                int j = i + 1;
                while (j < count && il[static_cast<std::size_t>(j)] != 12) ++j;
                cs.emplace_back(i, j);
                i = j;
            }
            std::vector<char> crossed(cs.size(), 0);
            std::size_t crossing = 0;
            for (std::size_t c = 0; c < cs.size(); ++c) {
                const int f = cs[c].first, m = cs[c].second - f;
                crossed[c] = m >= 4 && some_contour_crosses_itself(m, il.data() + f, ix.data() + f,
                                                                   iy.data() + f);
                crossing += crossed[c] ? 1 : 0;
            }
            if (crossing == 0 || crossing == cs.size()) return false;
            std::vector<int16_t> ul(HlDriverState::kMaxPoints, 0);
            std::vector<float> ux(HlDriverState::kMaxPoints, 0.f),
                uy(HlDriverState::kMaxPoints, 0.f);
            int un = 0;
            for (std::size_t c = 0; c < cs.size(); ++c) {
                if (!crossed[c]) continue;
                for (int k = cs[c].first; k < cs[c].second; ++k, ++un) {
                    ul[static_cast<std::size_t>(un)] = il[static_cast<std::size_t>(k)];
                    ux[static_cast<std::size_t>(un)] = ix[static_cast<std::size_t>(k)];
                    uy[static_cast<std::size_t>(un)] = iy[static_cast<std::size_t>(k)];
                }
            }
            std::vector<float> s1(1000), s2(1000), s3(1000);
            float uheader[17];
            int ustep = 1, usub = *substep, umode = *mode, ust = 0;
            ++inside;
            std::copy(ih.begin(), ih.end(), uheader);
            uheader[7] = static_cast<float>(un);
            hl_driver(&ustep, &usub, &umode, ul.data(), ux.data(), uy.data(), s1.data(),
                      s2.data(), s3.data(), uheader, &ust);
            un = uheader[7] >= 0.f && uheader[7] <= static_cast<float>(HlDriverState::kMaxPoints)
                     ? static_cast<int>(uheader[7]) : -1;
            bool passed = false;
            if (ust == 0 && un > 0) {
                // The others after the union, as they came, each run the
                // other way where the union turns its largest contour against
                // the way it came (the senses of the outline are kept).
                std::vector<int16_t> al;
                std::vector<float> ax, ay;
                for (std::size_t c = 0; c < cs.size(); ++c)
                    if (crossed[c])
                        for (int k = cs[c].first; k < cs[c].second; ++k) {
                            al.push_back(il[static_cast<std::size_t>(k)]);
                            ax.push_back(ix[static_cast<std::size_t>(k)]);
                            ay.push_back(iy[static_cast<std::size_t>(k)]);
                        }
                const int came = largest_turn(static_cast<int>(al.size()), al.data(), ax.data(),
                                              ay.data());
                const int went = largest_turn(un, ul.data(), ux.data(), uy.data());
                al.clear();
                ax.clear();
                ay.clear();
                for (std::size_t c = 0; c < cs.size(); ++c)
                    if (!crossed[c])
                        for (int k = cs[c].first; k < cs[c].second; ++k) {
                            al.push_back(il[static_cast<std::size_t>(k)]);
                            ax.push_back(ix[static_cast<std::size_t>(k)]);
                            ay.push_back(iy[static_cast<std::size_t>(k)]);
                        }
                std::vector<int16_t> bl;
                std::vector<float> bx, by;
                if (came != 0 && went != 0 && came != went) {
                    reverse_contours(static_cast<int>(al.size()), al.data(), ax.data(), ay.data(),
                                     bl, bx, by);
                } else {
                    bl = al;
                    bx = ax;
                    by = ay;
                }
                if (un + static_cast<int>(bl.size()) > HlDriverState::kMaxPoints) un = -1;
                for (std::size_t k = 0; un >= 0 && k < bl.size(); ++k, ++un) {
                    ul[static_cast<std::size_t>(un)] = bl[k];
                    ux[static_cast<std::size_t>(un)] = bx[k];
                    uy[static_cast<std::size_t>(un)] = by[k];
                }
                if (un > 0) {
                    std::copy(ih.begin(), ih.end(), uheader);
                    uheader[7] = static_cast<float>(un);
                    ust = 0;
                    hl_driver(&ustep, &usub, &umode, ul.data(), ux.data(), uy.data(), s1.data(),
                              s2.data(), s3.data(), uheader, &ust);
                    const float united = uheader[7];
                    // Held to the outline as it came, its contours turning
                    // by their depths (a counter that kept the outer
                    // contour's turn would be ink with the same outline).
                    passed = ust == 0 && united >= 1.f &&
                             united <= static_cast<float>(HlDriverState::kMaxPoints) &&
                             union_covers_input(count, il.data(), ix.data(), iy.data(),
                                                static_cast<int>(united), ul.data(), ux.data(),
                                                uy.data(), kCrossedTolerance) &&
                             !result_contours_overlap_others(d.check, static_cast<int>(united),
                                                             ul.data(), ux.data(), uy.data());
                    if (passed) write_back(ul, ux, uy, uheader);
                }
            }
            --inside;
            return passed;
        };
        // The outline (n points in l, x, y) united again with the finer
        // readings of a last try, into rl, rx, ry and header.
        const auto unite_finely = [&](const int16_t *l, const float *x, const float *y,
                                      std::size_t n, std::vector<int16_t> &rl,
                                      std::vector<float> &rx, std::vector<float> &ry,
                                      float *header) {
            with_room(l, x, y, n, rl, rx, ry);
            std::copy(ih.begin(), ih.end(), header);
            d.last_try = true;
            const bool done = union_again(rl, rx, ry, header);
            d.last_try = false;
            return done;
        };
        // Last of all, the union is tried again as a whole with finer
        // readings (HlDriverState::last_try). The crossings of a contour with
        // itself that the contact kernels place inside a contact reaching a
        // segment's end count: a curve point a tenth of a unit off a side that
        // the curve crosses beside it (a stem foot's tail across the side that
        // closes it, a bowl's arc across the stem's edge it leaves) made such
        // a contact, and the contour went uncut into the merge, which cannot
        // unite a contour that crosses itself. And a fold's tip that lies
        // across the chord of a curve side is judged against the side's own
        // arcs, which may pass beyond it where the circle through a
        // neighbouring curve point does not (a stem edge run down a curve, up
        // its straight side and down a curve again).
        // A counter listed before the contour that holds it heads a part of
        // its own there and is filled, and the checks, which read the
        // outline so too, pass that: where the union does not keep such
        // counters as holes, the outline is united once more with each of
        // them listed after its holder, and that union, held to that outline
        // within the margin of a crossed contour, is the result where it
        // passes (else the first stands).
        auto finer_readings = [&]() {
            if (d.last_try) return false;
            std::vector<int16_t> ul;
            std::vector<float> ux, uy;
            float uheader[17];
            const bool united =
                unite_finely(il.data(), ix.data(), iy.data(), il.size(), ul, ux, uy, uheader);
            std::vector<int16_t> ol;
            std::vector<float> ox, oy;
            if (!hl_refinement_ran_out() &&
                counters_moved_after_holders(count, il.data(), ix.data(), iy.data(), ol, ox,
                                             oy) &&
                (!united ||
                 !union_covers_input(count, ol.data(), ox.data(), oy.data(),
                                     static_cast<int>(uheader[7]), ul.data(), ux.data(),
                                     uy.data(), kCrossedTolerance))) {
                std::vector<int16_t> vl;
                std::vector<float> vx, vy;
                float vheader[17];
                const bool after =
                    unite_finely(ol.data(), ox.data(), oy.data(), ol.size(), vl, vx, vy, vheader);
                if (after && union_covers_input(count, ol.data(), ox.data(), oy.data(),
                                                static_cast<int>(vheader[7]), vl.data(),
                                                vx.data(), vy.data(), kCrossedTolerance)) {
                    write_back(vl, vx, vy, vheader);
                    return true;
                }
                // Nothing had run out before this union.
                hl_refinement_clear_ran_out();
            }
            if (!united) return false;
            write_back(ul, ux, uy, uheader);
            return true;
        };
        // Where a union is held (it passed only its allowance), a counter
        // listed before the contour that holds it heads a part of its own
        // and is filled, and the checks, which read the outline so too,
        // pass that. Where the union held does not keep such counters as
        // holes, the outline is united again with each of them listed after
        // its holder, and that union, held to that outline within the
        // margin of a crossed contour, is the result.
        auto counters_after_holders = [&]() {
            static thread_local int inside = 0;
            if (inside > 0 || hl_refinement_ran_out()) return false;
            std::vector<int16_t> ol;
            std::vector<float> ox, oy;
            if (!counters_moved_after_holders(count, il.data(), ix.data(), iy.data(), ol, ox, oy))
                return false;
            // The union held may keep such counters after all.
            const std::vector<int16_t> &hl = hold.held.labels;
            if (union_covers_input(count, ol.data(), ox.data(), oy.data(),
                                   static_cast<int>(hl.size()), hl.data(), hold.held.x.data(),
                                   hold.held.y.data(), kCrossedTolerance))
                return false;
            std::vector<int16_t> ul;
            std::vector<float> ux, uy;
            with_room(ol.data(), ox.data(), oy.data(), ol.size(), ul, ux, uy);
            float uheader[17];
            std::copy(ih.begin(), ih.end(), uheader);
            ++inside;
            const bool united = union_again(ul, ux, uy, uheader);
            --inside;
            if (!united || !union_covers_input(count, ol.data(), ox.data(), oy.data(),
                                               static_cast<int>(uheader[7]), ul.data(),
                                               ux.data(), uy.data(), kCrossedTolerance))
                return false;
            write_back(ul, ux, uy, uheader);
            return true;
        };
        // Not where a union of the outline read as it runs is held: a union
        // of the outline moved is held to the outline as it came by the
        // nonzero winding of all its contours, which a region with slivers
        // units wide along the moved points meets too. A union of the
        // outline run the other way, whose arcs read otherwise, gives way
        // to a moved one that comes within the gate.
        // A union held passed only its allowance, which lets a place a few
        // units across go: where a contour crosses itself at a corner lying
        // within the contact band of a side it crosses there (a cusp's tip a
        // thousandth of a unit up a needle's side, its two arcs leaving on
        // either side of it), the loops it was cut into still cross
        // themselves there, and the union made a hole of the ink that the
        // crossing winds twice. Where the finer readings of a last try cut
        // the outline otherwise, the outline united with them is the result
        // where it is held to the outline within the margin of a crossed
        // contour (else the one held stands).
        auto finer_readings_instead = [&]() {
            if (d.last_try || hl_refinement_ran_out() ||
                !hl_end_contacts_cut_otherwise(count, il.data(), ix.data(), iy.data()))
                return false;
            std::vector<int16_t> ul;
            std::vector<float> ux, uy;
            float uheader[17];
            const bool united =
                unite_finely(il.data(), ix.data(), iy.data(), il.size(), ul, ux, uy, uheader);
            if (hl_refinement_ran_out()) {
                // Nothing had run out before this union.
                hl_refinement_clear_ran_out();
                return false;
            }
            if (!united ||
                !union_covers_input(count, il.data(), ix.data(), iy.data(),
                                    static_cast<int>(uheader[7]), ul.data(), ux.data(),
                                    uy.data(), kCrossedTolerance) ||
                result_contours_overlap_others(d.check, static_cast<int>(uheader[7]),
                                               ul.data(), ux.data(), uy.data()))
                return false;
            write_back(ul, ux, uy, uheader);
            return true;
        };
        auto last_tries = [&]() {
            if (hold.held.held && !hold.held.other_way) {
                if (!counters_after_holders()) finer_readings_instead();
                return;
            }
            if (!second_passes_moved() && !moved_by_tenths() && !crossed_alone_first())
                finer_readings();
        };
        if (!untangled) {
            last_tries();
            return;
        }
        // A contour that crossed itself was cut into loops, and a curve run
        // that a crossing cut reads back through the points left on either
        // side: a stroke end's round cap becomes a chord, so does an arc cut
        // between two corners. The outline is tried again with curve points
        // along its tight arcs, which keep the caps, then along all its arcs
        // (with points beside the caps and without); the result is judged
        // against the outline as it came.
        // A curve point where its run turns back takes its reading from its
        // neighbours in the contour's own direction, so a contour with such
        // points may read a few units otherwise when it runs the other way,
        // as its union is written: then the outline with its contours
        // reversed is tried, as it stands and marked in the same ways.
        // Where every try fails, each is made once more with the loops the
        // grouping would read against the input's region moved ahead of the
        // contours that hold them (lift_ink_loops). Last, the outline is
        // tried with the pieces of its loops that bound nothing taken out
        // (loops left joined at the tips of thin lenses, which wind twice
        // about a lens: hl_drop_interior_pieces).
        struct Marking {
            double radius, cap;
        };
        static constexpr Marking kMarkings[] = {
            {kTightArc, kTightArc}, {kAnyArc, kTightArc}, {kAnyArc, 0.0}};
        for (int round = 0; round < 2; ++round) {
            const bool lift = round == 1;
            if (lift && union_tries(d, *mode, labels, x, y, header, count, labels, x, y, header,
                                    false, untangled, true) == 0) {
                *status = 0;
                return;
            }
            for (int way = 0; way < 2; ++way) {
                hold.held.trying_other_way = way == 1;
                const int16_t *sl = labels;
                const float *sx = x, *sy = y;
                if (way == 1) {
                    reverse_contours(count, labels, x, y, rl, rx, ry);
                    sl = rl.data();
                    sx = rx.data();
                    sy = ry.data();
                    float rheader[17];
                    std::copy(header, header + 17, rheader);
                    if (union_tries(d, *mode, sl, sx, sy, rheader, count, labels, x, y, header,
                                    true, untangled, lift) == 0) {
                        *status = 0;
                        return;
                    }
                }
                for (const Marking &m : kMarkings) {
                    int dn = 0;
                    if (!hl_mark_tight_arcs(d.check, count, sl, sx, sy, m.radius, m.cap,
                                            kTightArcTolerance, HlDriverState::kMaxPoints, dn, ml,
                                            mx, my))
                        continue;
                    float dheader[17];
                    std::copy(header, header + 17, dheader);
                    dheader[7] = static_cast<float>(dn);
                    if (union_tries(d, *mode, ml.data(), mx.data(), my.data(), dheader, count,
                                    labels, x, y, header, true, untangled, lift) == 0) {
                        *status = 0;
                        return;
                    }
                }
            }
            hold.held.trying_other_way = false;
        }
        if (union_tries(d, *mode, labels, x, y, header, count, labels, x, y, header, false,
                        untangled, false, true) == 0) {
            *status = 0;
            return;
        }
        // Contours that meet at a corner, joined there into one: a counter
        // that crosses itself and the outer contour it meets are cut into
        // loops together, so the counter keeps its sense against the outer
        // contour (cut alone, its loops turn as ink). The union is judged
        // against the joined outline, which means the same region.
        // A stroke drawn inside out that meets a contour at a corner stays
        // apart from it (see contours_held_by_no_ink).
        std::vector<char> apart;
        const bool strokes_apart = contours_held_by_no_ink(count, labels, x, y, apart);
        if (!hl_join_contours_at_shared_corners(count, labels, x, y, HlDriverState::kMaxPoints,
                                                ml, mx, my, strokes_apart ? &apart : nullptr)) {
            last_tries();
            return;
        }
        const int jn = static_cast<int>(ml.size());
        rl.assign(HlDriverState::kMaxPoints, 0);
        rx.assign(HlDriverState::kMaxPoints, 0.f);
        ry.assign(HlDriverState::kMaxPoints, 0.f);
        for (int with = 0; with < 2; ++with) {
            std::copy(ml.begin(), ml.end(), rl.begin());
            std::copy(mx.begin(), mx.end(), rx.begin());
            std::copy(my.begin(), my.end(), ry.begin());
            float jheader[17];
            std::copy(header, header + 17, jheader);
            jheader[7] = static_cast<float>(jn);
            if (union_tries(d, *mode, ml.data(), mx.data(), my.data(), jheader, jn, rl.data(),
                            rx.data(), ry.data(), jheader, true, untangled, false, with == 1) != 0)
                continue;
            write_back(rl, rx, ry, jheader);
            return;
        }
        last_tries();
        return;
    }
    if (*step == 2) {
        if (*substep == 1 || *substep == 2) {
            int st = 0;
            if (load(d, labels, x, y, header) != 0) {
                *status = 1;
                return;
            }
            if (*substep == 1) d.offset = 0.f;
            hl_load_slot(d, *substep, st);
            if (st != 0) *status = 1;
            return;
        }
        if (*substep == 3) {
            int st = 0;
            hl_merge_step(d, st);
            if (st != 0 || hl_refinement_ran_out()) {
                *status = 1;
                return;
            }
            write_back(d, labels, x, y, header);
        }
    }
}
