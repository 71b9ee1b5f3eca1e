// Contours that cross themselves.
//
// A letter's strokes may make one contour cross itself: an arm flatter than
// the pen vector comes out inside out, the two edges of a curved stroke end
// twist at small pen angles, two strokes of one contour overlap. The region
// such a contour means is its nonzero-winding region. The combination only
// pairs contours of different sets and reads a set's region by nesting, so
// before the merge every contour is made simple here: its own crossings are
// found with the contact kernels on segments that are not neighbours, the
// contour is cut there into loops (at every crossing the two passes swap
// their continuations, so the loops touch but do not cross), and each loop
// is kept where it divides the inside (winding number not zero) from the
// outside: turned so that the inside lies on its left, which makes outer
// loops counter-clockwise and holes clockwise. Loops with the inside or the
// outside on both sides are dropped. The loops of a contour are written with
// the holes after the loop that holds them, so that the grouping reads them
// as one chain.
#include "outline/overlap/overlap.h"
#include "outline/overlap/overlap_engine.h"

#include "outline/overlap/hl_contact_common.h"
#include "outline/overlap/hl_contour_set_internal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// How far angle a lies turned from a0, the way sgn says (1 counter-clockwise,
// -1 clockwise), within [0, a full turn).
inline double turned_from(double a0, double sgn, double a) {
    double d = sgn * (a - a0);
    while (d < 0.0) d += kTwoPi;
    while (d >= kTwoPi) d -= kTwoPi;
    return d;
}
// A lens cut out at its two crossings gets curve points that split its arc
// side into this many parts: one in the middle (with three, a recorded
// letter's counter closed at a corner no longer merged).
constexpr int kLensPoints = 2;
// A curve point of a cut loop that lies closer than this (units, either
// coordinate) to the crossing beside it goes onto that crossing, or next to
// it, when the result is rounded to whole units.
constexpr float kCurvePointBesideCrossing = 1.0f;
// A point closer than this to a segment of its contour touches it there.
constexpr float kTouchDefault = 0.02f;
// Neighbouring segments cross where they meet again at least this far from
// their shared point.
constexpr float kNeighbourCross = 0.5f;
// A segment that crosses both sides of a corner within this of it (units,
// either way) cuts off the corner's tip.
constexpr float kTipCut = 1.0f;
// Where the contour's region is read by its winding, neighbouring segments
// that meet again count as crossing only where the lens between them is at
// least this deep (units).
constexpr double kNeighbourLens = 1.0;
// A polygon of corners alone that hl_plainly_simple_corners answers for:
// at most this many sides (the test takes every corner against every side),
// coordinates within this reach (units), and at every corner the sine of the
// angle between its two sides at least kPlainSine, or at least kPlainBend
// where the contour turns there by less than a right angle. The contact of
// two lines lies within a tenth of a unit of both (and of their ends): two
// sides at a corner of the first kind meet again only within a third of a
// unit of it, inside kNeighbourCross; the sides at a corner of the second
// kind leave it more than a right angle apart, which the search's reading of
// neighbours takes for apart without a kernel (kPlainBend, far above the
// rounding of the products, keeps the sense of the turn sure). Sides a unit
// or more apart have no contact at all, nor does a corner touch them.
constexpr int kPlainCorners = 16;
constexpr float kPlainReach = 1.0e5f;
constexpr double kPlainSine = 0.3;
constexpr double kPlainBend = 1e-3;
// A loop of three points is read through the curve points of an arc side
// that bulges more than this (units) and more than half the loop's width;
// any loop keeps the middle of a curve piece cut out between two crossings
// that bulges more than this from its chord.
constexpr double kSliverBulge = 2.0;
// In the merge driver's loops, a curve piece cut out between two crossings
// that bulges more than kNearPassBulge from its chord (the tolerance of the
// loops' refinement against the contour, hl_refine_working_points) keeps
// its middle too where another pass of the contour runs closer to its chord
// than its own arc, and more than kNearPassApart from the arc: the
// refinement would put the arc back from that pass, further off the piece
// than a union may lie before it is refined against its input (the gate of
// the merge driver). So too where that pass runs along the chord itself,
// within kPassBand of it, however near the arc: the loop's side then lies on
// that pass, the refinement finds nothing of the piece astray, and the lens
// between the pass and the arc is lost whole (a needle's side on the chord
// of the contour's own curved side, a lens 150 units long and 1.7 across,
// whose loss the rounding of the union widened to a notch 3 units wide).
constexpr double kNearPassBulge = 0.75;
constexpr double kNearPassApart = 2.5;
// How far (units) the last arc of a curve run ending at a spike's tip bows
// off its chord where the spike is no fold: beyond the rounding to whole
// units.
constexpr double kFoldSideBow = 1.0;
// How near (units) another pass of a contour lies to the chord of a cut
// curve piece for the piece to keep the middle of its arc where the biarc's
// joint lies close to the chord: within the tolerance of the loops'
// refinement.
constexpr float kChordOnPass = 0.75f;
// A hole whose crossing point lies closer than this to a point of the loop
// holding it touches that loop there (the result's rounding to whole units
// would make them touch anyway).
constexpr float kHoleJoin = 1.0f;
// A hole's corner put into a side of its holder lies closer than this to a
// stretch of the contour that does not pass through the corner (the holder's
// side as the contour reads it), and a stretch closer than kOnPass passes
// through it.
constexpr float kHoleSideJoin = 0.5f;
constexpr float kOnPass = 2.0e-3f;
// The least step of a probe off its stretch where another pass lies nearer
// than the usual step: some ulps of a float coordinate of ten thousand or
// more units, so the probe still lands off its own pass.
constexpr double kLeastProbeStep = 1.0 / 64;
// A segment closer than this to a place where its contour touches itself
// passes through that place too: the band within which the contact kernels
// read two segments as meeting.
constexpr float kPassBand = 0.1f;

// One side of a crossing: the working segment (0-based within the contour)
// and the distance along it.
struct CrossSide {
    int seg;
    float pos;
    int crossing;
};

// Whether the search of a contour's own crossings takes those inside a
// contact at a smooth end too (see contact_crossing): the merge driver's
// untangling before the grouping does. The contouring's untangling of its
// offset contours keeps to the clean crossings, which its later passes are
// tuned to.
thread_local bool t_crossings_at_smooth_ends = false;

// See hl_split_loops_at_crossings_passed_twice.
thread_local bool t_split_passed_twice = false;

// See hl_untangle_crossings_at_segment_ends.
thread_local bool t_untangle_segment_ends = false;

// See hl_cut_twisted_tips.
thread_local bool t_cut_twisted_tips = false;

// Whether a third pass through a crossing is one more side of it: in the
// merge driver's loops (the contouring's untangling keeps its crossings two
// passes each, which its later passes are tuned to).
inline bool merge_crossing_passes() { return t_crossings_at_smooth_ends || t_split_passed_twice; }

// The outline whose contour the merge driver's untangling cuts (before the
// grouping): its points and the contour's first and last point. A loop of
// the contour that parts a face it winds twice its way from one it winds
// once is read against the winding of the others there (see
// untangle_contour_search). Null elsewhere.
struct UntangleOthers {
    int n, first, last;
    const int16_t *labels;
    const float *x, *y;
};
thread_local const UntangleOthers *t_untangle_others = nullptr;
// Whether a search met such a loop (with the others given or not): its
// loops hang on the other contours, and are not kept in the memory of cut
// contours.
thread_local bool t_read_against_others = false;
// The depth of the deepest lens too thin to count as a crossing that the
// searches met since it was last cleared (see hl_deepest_thin_lens).
thread_local double t_deepest_thin_lens = 0.0;
// The depth of the deepest loop that the searches met since it was last
// cleared beyond a twist at a tip: a side and the side two segments on pass
// through each other twice within the contact band (see twisted_tip_depth).
thread_local double t_deepest_twisted_tip = 0.0;

// Whether working point p joins its two segments smoothly: a biarc's joint
// (label 0), a curve point or a tangent point.
inline bool smooth_joint(const HlContourSet &s, int p) {
    const int l = s.label[static_cast<std::size_t>(p)];
    return l == 0 || l == 14 || l == 15;
}

// How far (px, py) lies from working point p (the larger coordinate difference).
float away_from(const HlContourSet &s, int p, float px, float py) {
    return std::max(std::fabs(s.x[p] - px), std::fabs(s.y[p] - py));
}

// Whether the contour passes on across segment ib -> nb at the corner at
// working point `end` (of the contour from working point f, m segments),
// where the segment that ends there (with after) or starts there meets
// ib -> nb in a contact that runs into the corner with one crossing inside
// it: the corner lies off ib -> nb by more than the touch of the merge
// driver's untangling (closer, the place is a touch, read as such), and the
// segment beyond the corner (past any of no length) meets ib -> nb in no
// crossing of its own farther than kTipCut from the corner. Where that one
// crosses it within kTipCut, the segment cuts off the corner's tip, each
// side of the corner crossing it once: both are crossings, and the tip is a
// speck between them. (Left uncut, an arc passing a tenth of a unit beside
// a corner whose sides it crossed so joined the loops on either side of the
// corner into one contour that crossed itself there.)
bool passes_on_at_corner(const HlContourSet &s, int f, int m, int end, bool after, int ib,
                         int nb, double cx, double cy) {
    auto next = [&](int p) { return p + 1 < f + m ? p + 1 : f; };
    auto prev = [&](int p) { return p > f ? p - 1 : f + m - 1; };
    int i = after ? end : prev(end), j = after ? next(end) : end;
    for (int k = 0; k < m && s.x[i] == s.x[j] && s.y[i] == s.y[j]; ++k) {
        if (after) {
            i = j;
            j = next(j);
        } else {
            j = i;
            i = prev(i);
        }
    }
    if (i == ib || i == nb || j == ib || j == nb) return false;
    float pos = 0.f;
    if (!(hl_point_segment_distance(s, ib, nb, s.x[end], s.y[end], pos) > kTouchDefault))
        return false;
    HlContact c;
    bool first = true;
    hl_segment_contact(s, i, j, ib, nb, c, first);
    const int col = first ? 0 : 1;
    for (int q = 0; q < c.count; ++q)
        if ((c.kind[q] == 1 || c.kind[q] == 5) && c.code[col][q] == 0 && c.code[1 - col][q] == 0 &&
            !(away_from(s, end, 0.5f * (c.x[0][q] + c.x[1][q]), 0.5f * (c.y[0][q] + c.y[1][q])) <
              kTipCut))
            return false;
    // The loop the crossing closes through the corner: from the crossing to
    // the corner, on along the contour to ib -> nb, and back to the
    // crossing. One thinner than a unit on average is a fold at a tip.
    double area2 = 0.0, length = 0.0;
    double ax = cx, ay = cy;
    auto edge = [&](double bx, double by) {
        area2 += ax * by - bx * ay;
        length += std::hypot(bx - ax, by - ay);
        ax = bx;
        ay = by;
    };
    const int stop = after ? ib : nb;
    int p = end;
    for (int k = 0; k <= m; ++k) {
        edge(s.x[p], s.y[p]);
        if (p == stop) break;
        if (k == m) return false;
        p = after ? next(p) : prev(p);
    }
    edge(cx, cy);
    return std::fabs(area2) >= length;
}

// Whether point q of contact c of segments a (ia -> na, column ca) and b
// (ib -> nb, the other column) is where they cross: the middle point of a
// clean crossing, or a crossing point inside a contact that runs onto a
// segment's end at a smooth joint. Two segments that cross at a shallow
// angle near the end of one of them meet within the contact band up to that
// end, and the kernel gives the contact as one at the end, the crossing
// inside it; where the end is a joint of a curve run the segment after it
// goes on along the same tangent, so the crossing is the only one there.
// Where the end is a corner, the contour passes on across the other
// segment at the corner, and the crossing is the only one there too, or
// the segment after the corner crosses that segment as well beside the
// corner, the two cutting off the corner's tip (see passes_on_at_corner: a stem's side
// ending at a corner a few hundredths of a unit above a curve run that the
// arc into the corner crosses half a unit before it). Neighbours (shared, their
// shared point, -1 for others) meet at that point anyway: a point of the
// contact within kNeighbourCross of it is that meeting, no crossing, and an
// end of the contact there has no segment after it but the other of the two
// (an arc that leaves a corner back along the side that came into it, less
// than the band off that side, and crosses it further on: the contact runs
// from the crossing into the corner, and its one crossing is where the two
// close a lens, read by its depth). into_corner tells whether the crossing
// was read so: the contact holds a point at the shared point, or ends there
// at a corner.
bool contact_crossing(const HlContourSet &s, const HlContact &c, int q, int ca, int ia, int na,
                      int ib, int nb, int shared, bool &into_corner) {
    into_corner = false;
    if (c.kind[q] == 1) return true;
    if (c.kind[q] != 5 || !t_crossings_at_smooth_ends) return false;
    int entry = q, exit = q;
    while (entry > 0 && c.kind[entry] != 15) --entry;
    while (exit + 1 < c.count && c.kind[exit] != 16) ++exit;
    if (c.kind[entry] != 15 || c.kind[exit] != 16) return false;
    auto at_shared = [&](int e) {
        return shared >= 0 && away_from(s, shared, 0.5f * (c.x[0][e] + c.x[1][e]),
                                        0.5f * (c.y[0][e] + c.y[1][e])) < kNeighbourCross;
    };
    // A contact that holds two crossings is a lens thinner than the band:
    // that is left to the reading of thin lenses. A point of kind 0 (where
    // the two meet again off a segment's stretch) is the lens's other
    // crossing for neighbours, and where a single segment lies between the
    // two (a needle's tip, which closes the lens beyond their ends).
    // Elsewhere the contour runs on past that end along other segments,
    // searched against this one on their own, and the point is no crossing:
    // a hairline's sides crossing at a shallow angle just past a curve joint
    // of one, the other side running along the segment before the joint
    // within the band, were read as a lens and kept crossing.
    const int cf = s.contour_first(1) - 1, cm = s.contour_last(1) - cf;
    auto after = [&](int p) { return p + 1 < cf + cm ? p + 1 : cf; };
    const bool beyond_counts = shared >= 0 || after(na) == ib || after(nb) == ia;
    int crossings = 0;
    for (int e = entry + 1; e < exit; ++e)
        crossings += (c.kind[e] == 5 || beyond_counts) && !at_shared(e) ? 1 : 0;
    if (crossings != 1 || at_shared(q)) return false;
    into_corner = exit - entry != 2;
    const int ends[2][2] = {{ia, na}, {ib, nb}};
    for (int side = 0; side < 2; ++side) {
        const int col = side == 0 ? ca : 1 - ca;
        for (const int e : {entry, exit}) {
            const int at = c.code[col][e] / 10;
            if (at != 1 && at != 2) continue;
            const int end = ends[side][at - 1];
            if (smooth_joint(s, end)) continue;
            if (end == shared) {
                into_corner = true;
                continue;
            }
            // A corner of two segments that are no neighbours of the other:
            // a crossing where the contour passes on across that segment
            // beyond the corner.
            const int f = s.contour_first(1) - 1, m = s.contour_last(1) - f;
            const int ob = side == 0 ? ib : ia, onb = side == 0 ? nb : na;
            if (shared >= 0 || !passes_on_at_corner(s, f, m, end, at == 2, ob, onb,
                                                     0.5 * (c.x[0][q] + c.x[1][q]),
                                                     0.5 * (c.y[0][q] + c.y[1][q]))) return false;
        }
    }
    return true;
}

// The angle of (x, y) to within 1e-5 radians (a polynomial for the arc
// tangent on the octant), for decisions that keep a far wider margin.
double rough_atan2(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double big = std::max(ax, ay);
    if (!(big > 0.0)) return 0.0;
    const double t = std::min(ax, ay) / big, t2 = t * t;
    double a = t * (0.99997726 + t2 * (-0.33262347 + t2 * (0.19354346 + t2 * (-0.11643287 +
               t2 * (0.05265332 + t2 * -0.01172120)))));
    if (ay > ax) a = kTwoPi / 4 - a;
    if (x < 0.0) a = kTwoPi / 2 - a;
    return y < 0.0 ? -a : a;
}

// The angle the chord from (a_x, a_y) to (b_x, b_y) subtends at the origin,
// as segment_subtended_angle reads it: the arc tangent of finite values from
// the polynomial of rough_atan2 (the sign of a zero taken as the library
// takes it). That polynomial's octant is chosen by selecting rather than by
// branches (the same values: each is one of the two that rough_atan2 would
// take, and none is negative, so the magnitude taken of its answer is that
// value): where a contour is read about a point, the quadrant in which its
// next point lies follows no pattern that a branch predictor would learn.
inline double chord_angle(double a_x, double a_y, double b_x, double b_y) {
    constexpr double kPi = kTwoPi / 2;
    const double cross = a_x * b_y - a_y * b_x, dot = a_x * b_x + a_y * b_y;
    if (cross == 0.0 && dot == 0.0) return 0.0;
    const double ac = std::fabs(cross), ad = std::fabs(dot);
    if (ad <= 1e-6 * ac) return cross > 0.0 ? kPi / 2 : -kPi / 2;
    if (!(std::isfinite(cross) && std::isfinite(dot))) return std::atan2(cross, dot);
    // rough_atan2(cross, dot), its octant chosen by masks.
    const double big = std::max(ad, ac);
    const double t = std::min(ad, ac) / big, t2 = t * t;
    const double a = t * (0.99997726 + t2 * (-0.33262347 + t2 * (0.19354346 + t2 * (-0.11643287 +
                     t2 * (0.05265332 + t2 * -0.01172120)))));
#if defined(__SSE2__)
    const __m128d va = _mm_set_sd(a);
    const __m128d steep = _mm_cmpgt_sd(_mm_set_sd(ac), _mm_set_sd(ad));
    const __m128d a1 = _mm_or_pd(_mm_and_pd(steep, _mm_sub_sd(_mm_set_sd(kTwoPi / 4), va)),
                                 _mm_andnot_pd(steep, va));
    const __m128d back = _mm_cmplt_sd(_mm_set_sd(dot), _mm_setzero_pd());
    const __m128d a2 = _mm_or_pd(_mm_and_pd(back, _mm_sub_sd(_mm_set_sd(kTwoPi / 2), a1)),
                                 _mm_andnot_pd(back, a1));
    // The sign of cross put on (none is on a2).
    const __m128d sign = _mm_and_pd(_mm_set_sd(cross), _mm_castsi128_pd(_mm_set_epi64x(0, INT64_MIN)));
    return _mm_cvtsd_f64(_mm_or_pd(a2, sign));
#else
    double w = ac > ad ? kTwoPi / 4 - a : a;
    if (dot < 0.0) w = kTwoPi / 2 - w;
    return std::signbit(cross) ? -w : w;
#endif
}

// Winding number of contour c of the set about (px, py): the angles its
// segments subtend there (chord_angle, an arc's read on by
// hl_arc_subtended_angle), added, in whole turns. Away from the contour the
// sum lies within a few thousandths of a whole number of turns either way.
// The angle segment i -> j of the set subtends about (px, py) as
// winding_number adds it (chord_angle, an arc's read on by
// hl_arc_subtended_angle, rounded to a float).
float segment_angle(const HlContourSet &s, int i, int j, float px, float py) {
    const double a_x = double(s.x[i]) - px, a_y = double(s.y[i]) - py;
    const double b_x = double(s.x[j]) - px, b_y = double(s.y[j]) - py;
    double w = chord_angle(a_x, a_y, b_x, b_y);
    if (hl_kind_unit(s.kind[i]) == 1)
        w = hl_arc_subtended_angle(w, a_x, a_y, s.x[i], s.y[i], s.x[j], s.y[j], s.r[i], s.cx[i],
                                   s.cy[i], px, py);
    return static_cast<float>(w);
}

int winding_number(const HlContourSet &s, int c, float px, float py) {
    const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
    double sum = 0.0;
    for (int i = f; i <= l; ++i) sum += segment_angle(s, i, i == l ? f : i + 1, px, py);
    return static_cast<int>(std::lround(sum / kTwoPi));
}

// winding_number about two points at once (the two sides of a stretch), in
// one pass along the contour: each sum is taken in the same order as there.
// Where the vector unit allows, the two chords' angles are read side by side,
// each lane with the operations of chord_angle; a segment where either point
// meets one of its rare cases (no angle, a right one, values that are not
// finite) is read by chord_angle itself.
void winding_numbers(const HlContourSet &s, int c, float px, float py, float qx, float qy,
                     int &wp, int &wq) {
    const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
#if defined(__SSE2__)
    const __m128d ox = _mm_set_pd(qx, px), oy = _mm_set_pd(qy, py);
    const __m128d sign_bit = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MIN));
    const __m128d largest = _mm_set1_pd(std::numeric_limits<double>::max());
    const __m128d right = _mm_set1_pd(1e-6), zero = _mm_setzero_pd();
    const __m128d quarter = _mm_set1_pd(kTwoPi / 4), half = _mm_set1_pd(kTwoPi / 2);
    // The upper lane.
    const auto high = [](__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); };
    __m128d sums = _mm_setzero_pd();
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        const __m128d xi = _mm_set1_pd(s.x[i]), yi = _mm_set1_pd(s.y[i]);
        const __m128d xj = _mm_set1_pd(s.x[j]), yj = _mm_set1_pd(s.y[j]);
        const __m128d a_x = _mm_sub_pd(xi, ox), a_y = _mm_sub_pd(yi, oy);
        const __m128d b_x = _mm_sub_pd(xj, ox), b_y = _mm_sub_pd(yj, oy);
        const __m128d cross = _mm_sub_pd(_mm_mul_pd(a_x, b_y), _mm_mul_pd(a_y, b_x));
        const __m128d dot = _mm_add_pd(_mm_mul_pd(a_x, b_x), _mm_mul_pd(a_y, b_y));
        const __m128d ac = _mm_andnot_pd(sign_bit, cross), ad = _mm_andnot_pd(sign_bit, dot);
        // The plain case in both lanes: finite, not both zero, not a right
        // angle (ad <= 1e-6 ac fails; with finite values, not both zero,
        // ad > 1e-6 ac also rules out both zero).
        const __m128d plain = _mm_and_pd(_mm_and_pd(_mm_cmple_pd(ac, largest), _mm_cmple_pd(ad, largest)),
                                         _mm_cmpgt_pd(ad, _mm_mul_pd(right, ac)));
        __m128d w;
        if (_mm_movemask_pd(plain) == 3) {
            const __m128d big = _mm_max_pd(ad, ac), small = _mm_min_pd(ad, ac);
            const __m128d t = _mm_div_pd(small, big), t2 = _mm_mul_pd(t, t);
            __m128d poly = _mm_mul_pd(t2, _mm_set1_pd(-0.01172120));
            poly = _mm_mul_pd(t2, _mm_add_pd(_mm_set1_pd(0.05265332), poly));
            poly = _mm_mul_pd(t2, _mm_add_pd(_mm_set1_pd(-0.11643287), poly));
            poly = _mm_mul_pd(t2, _mm_add_pd(_mm_set1_pd(0.19354346), poly));
            poly = _mm_mul_pd(t2, _mm_add_pd(_mm_set1_pd(-0.33262347), poly));
            const __m128d a = _mm_mul_pd(t, _mm_add_pd(_mm_set1_pd(0.99997726), poly));
            const __m128d steep = _mm_cmpgt_pd(ac, ad);
            const __m128d a1 = _mm_or_pd(_mm_and_pd(steep, _mm_sub_pd(quarter, a)), _mm_andnot_pd(steep, a));
            const __m128d back = _mm_cmplt_pd(dot, zero);
            const __m128d a2 = _mm_or_pd(_mm_and_pd(back, _mm_sub_pd(half, a1)), _mm_andnot_pd(back, a1));
            w = _mm_or_pd(a2, _mm_and_pd(cross, sign_bit));
        } else {
            w = _mm_set_pd(chord_angle(high(a_x), high(a_y), high(b_x), high(b_y)),
                           chord_angle(_mm_cvtsd_f64(a_x), _mm_cvtsd_f64(a_y), _mm_cvtsd_f64(b_x),
                                       _mm_cvtsd_f64(b_y)));
        }
        if (hl_kind_unit(s.kind[i]) == 1) {
            // (The lanes taken out and put back in registers: through memory,
            // the two stores and the load of both stall the loop.)
            const double w_p = hl_arc_subtended_angle(_mm_cvtsd_f64(w), _mm_cvtsd_f64(a_x),
                                                      _mm_cvtsd_f64(a_y), s.x[i], s.y[i], s.x[j],
                                                      s.y[j], s.r[i], s.cx[i], s.cy[i], px, py);
            const double w_q = hl_arc_subtended_angle(high(w), high(a_x), high(a_y), s.x[i], s.y[i],
                                                      s.x[j], s.y[j], s.r[i], s.cx[i], s.cy[i], qx,
                                                      qy);
            w = _mm_set_pd(w_q, w_p);
        }
        // Each angle rounded to a float, as winding_number adds it.
        sums = _mm_add_pd(sums, _mm_cvtps_pd(_mm_cvtpd_ps(w)));
    }
    double sum[2];
    _mm_storeu_pd(sum, sums);
    wp = static_cast<int>(std::lround(sum[0] / kTwoPi));
    wq = static_cast<int>(std::lround(sum[1] / kTwoPi));
#else
    double sum_p = 0.0, sum_q = 0.0;
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        const double xi = s.x[i], yi = s.y[i], xj = s.x[j], yj = s.y[j];
        const double pa_x = xi - px, pa_y = yi - py, pb_x = xj - px, pb_y = yj - py;
        const double qa_x = xi - qx, qa_y = yi - qy, qb_x = xj - qx, qb_y = yj - qy;
        double w_p = chord_angle(pa_x, pa_y, pb_x, pb_y);
        double w_q = chord_angle(qa_x, qa_y, qb_x, qb_y);
        if (hl_kind_unit(s.kind[i]) == 1) {
            w_p = hl_arc_subtended_angle(w_p, pa_x, pa_y, s.x[i], s.y[i], s.x[j], s.y[j], s.r[i],
                                         s.cx[i], s.cy[i], px, py);
            w_q = hl_arc_subtended_angle(w_q, qa_x, qa_y, s.x[i], s.y[i], s.x[j], s.y[j], s.r[i],
                                         s.cx[i], s.cy[i], qx, qy);
        }
        sum_p += static_cast<float>(w_p);
        sum_q += static_cast<float>(w_q);
    }
    wp = static_cast<int>(std::lround(sum_p / kTwoPi));
    wq = static_cast<int>(std::lround(sum_q / kTwoPi));
#endif
}

// A run of kWindRun segments of a contour (first .. last) with a box that
// holds its ends and every point about which hl_arc_subtended_angle moves
// one of its arcs' angles off the chord's (open where a value is not a
// number), for winding_number_by_runs.
struct WindRun {
    int first, last, end; // end: the point the last segment ends on
    double xmin, xmax, ymin, ymax;
};
constexpr int kWindRun = 16;

// Grows b to hold the points about which hl_arc_subtended_angle moves the
// angle of arc i (from point i to point j) off its chord's; false where a
// value is not a number. It moves it only about points that its test finds
// inside the circle about (cx, cy) of radius |r| and, where the chord is at
// least a hundredth long, within a hundredth of the chord's line or on the
// side of it the sign of r tells (the side to the right of the chord for r
// above zero). Those lie in the stretch of the disk at least a hundredth
// towards that side: its box is the box of the ends of its chord on the
// line a hundredth off and of the disk's extremes on its side (the whole
// disk where that line misses it on the other side). The tests' rounding
// moves that stretch by far less than the margin the box is grown by.
bool take_arc_moves(const HlContourSet &s, int i, int j, WindRun &b) {
    const double ax = s.x[i], ay = s.y[i], bx = s.x[j], by = s.y[j];
    const double cx = s.cx[i], cy = s.cy[i], R = std::fabs(double(s.r[i]));
    if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by) &&
          std::isfinite(cx) && std::isfinite(cy) && std::isfinite(R)))
        return false;
    // As hl_arc_subtended_angle reads the chord: shorter than a hundredth,
    // the angle is never moved; so with no radius.
    const double dx = bx - ax, dy = by - ay;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 >= 1e-4) || R == 0.0) return true;
    const double len = std::sqrt(d2);
    // The unit normal towards the side where the angle moves.
    const double sense = s.r[i] > 0.f ? 1.0 : -1.0;
    const double nx = sense * dy / len, ny = -sense * dx / len;
    const double vx = dx / len, vy = dy / len;
    const double margin =
        1e-6 * (1.0 + R + std::fabs(cx) + std::fabs(cy) + std::hypot(ax - cx, ay - cy));
    const double tau = -0.01 - margin;
    // The centre's distance from the chord's line towards that side.
    const double ct = (cx - ax) * nx + (cy - ay) * ny;
    if (ct + R < tau - margin) return true; // the disk lies wholly on the other side
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    auto take = [&](double x, double y) {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    };
    if (ct - R >= tau) {
        take(cx - R, cy - R);
        take(cx + R, cy + R);
    } else {
        // The chord of the disk on the line at tau, and the extremes past it.
        const double off = tau - ct;
        const double h = std::sqrt(std::max(0.0, R * R - off * off));
        const double fx = cx + off * nx, fy = cy + off * ny;
        take(fx + h * vx, fy + h * vy);
        take(fx - h * vx, fy - h * vy);
        const double ex[4][2] = {{cx + R, cy}, {cx - R, cy}, {cx, cy + R}, {cx, cy - R}};
        for (const auto &e : ex)
            if ((e[0] - ax) * nx + (e[1] - ay) * ny >= tau - margin) take(e[0], e[1]);
    }
    b.xmin = std::min(b.xmin, xmin - margin);
    b.xmax = std::max(b.xmax, xmax + margin);
    b.ymin = std::min(b.ymin, ymin - margin);
    b.ymax = std::max(b.ymax, ymax + margin);
    return std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) &&
           std::isfinite(b.ymax);
}

// The runs of contour c of the set (kept from call to call).
const std::vector<WindRun> &wind_runs(const HlContourSet &s, int c) {
    static thread_local std::vector<WindRun> runs;
    const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
    runs.clear();
    for (int a = f; a <= l; a += kWindRun) {
        const int last = std::min(a + kWindRun - 1, l);
        WindRun r{a, last, last < l ? last + 1 : f, 1e300, -1e300, 1e300, -1e300};
        bool finite = true;
        for (int i = r.first; i <= r.last + 1; ++i) {
            const int k = i > l ? f : i;
            const double x = s.x[k], y = s.y[k];
            finite = finite && std::isfinite(x) && std::isfinite(y);
            r.xmin = std::min(r.xmin, x);
            r.xmax = std::max(r.xmax, x);
            r.ymin = std::min(r.ymin, y);
            r.ymax = std::max(r.ymax, y);
        }
        for (int i = r.first; i <= r.last && finite; ++i)
            if (hl_kind_unit(s.kind[i]) == 1) finite = take_arc_moves(s, i, i < l ? i + 1 : f, r);
        if (!finite) r = WindRun{r.first, r.last, r.end, -1e300, 1e300, -1e300, 1e300};
        runs.push_back(r);
    }
    return runs;
}

// winding_number of the contour whose runs wind_runs gave about (px, py),
// into w, read with each run whose box the point lies outside of as the one
// chord from the run's start to its end. The differences of the run's ends
// from the point keep one sign on the side the point lies off (rounded or
// not), so the polygon of those differences lies in an open half-plane
// through the origin, and its chords' angles add up to the angle of the
// run's chord; hl_arc_subtended_angle leaves each of its arcs its chord's
// angle. Each angle chord_angle reads lies within 2e-6 of the true one (its
// polynomial within 1.7e-6 of the arc tangent, an angle it takes as a right
// one within 1e-6) and is rounded to a float within 2e-7: the sum read so
// and the one winding_number adds differ by less than 1e-5 for each chord
// read either way, and by the rounding of the two sums. false (w untouched)
// where the sum read so lies nearer than that to an odd multiple of a half
// turn, or is not a number: there only the sum of every segment tells.
bool winding_number_by_runs(const HlContourSet &s, const std::vector<WindRun> &runs, float px,
                            float py, int &w) {
    const double x = px, y = py;
    double sum = 0.0, chords = 0.0;
    int segments = 0;
    for (const WindRun &r : runs) {
        segments += r.last - r.first + 1;
        if (x < r.xmin || x > r.xmax || y < r.ymin || y > r.ymax) {
            sum += chord_angle(double(s.x[r.first]) - x, double(s.y[r.first]) - y,
                               double(s.x[r.end]) - x, double(s.y[r.end]) - y);
            chords += r.last - r.first + 2;
            continue;
        }
        for (int i = r.first; i <= r.last; ++i)
            sum += segment_angle(s, i, i < r.last ? i + 1 : r.end, px, py);
    }
    // The rounding of the two sums: each of fewer than `segments` terms of
    // at most a half turn.
    const double n = segments;
    const double bound = 1e-5 * chords + 1e-15 * n * n + 1e-6;
    const double turns = sum / kTwoPi, whole_turns = std::round(turns);
    if (!(std::fabs(turns - whole_turns) < 0.5 - bound / kTwoPi - 1e-9)) return false;
    w = static_cast<int>(whole_turns);
    return true;
}

// The directions in which segment i -> next leaves the point `at` (one of its
// ends), as a middle direction and a half width: a line leaves along itself;
// an arc of sweep t leaves between its tangent at that end and its chord, a
// sector t / 2 wide (each point of the arc is seen from the end at half its
// angle along the arc). false where the segment gives no sure sector (no
// length, no radius, a sweep near a full turn, values that are not numbers).
bool leaving_sector(const HlContourSet &s, int i, int next, int at, double &mid, double &half) {
    const int other = at == i ? next : i;
    const double sx = s.x[at], sy = s.y[at];
    const double ex = s.x[other] - sx, ey = s.y[other] - sy;
    if (!(ex * ex + ey * ey > 0.0) || !std::isfinite(ex) || !std::isfinite(ey)) return false;
    const double chord = rough_atan2(ey, ex);
    const float r = s.r[i];
    if (hl_kind_unit(s.kind[i]) == 0 || r == 0.f) {
        mid = chord;
        half = 0.0;
        return true;
    }
    if (!std::isfinite(r)) return false;
    // The turning sense along the way from `at`: counter-clockwise for a
    // positive radius travelled forwards.
    const double sense = (r > 0.f) == (at == i) ? 1.0 : -1.0;
    const double vx = sx - s.cx[i], vy = sy - s.cy[i];
    if (!(vx * vx + vy * vy > 0.0) || !std::isfinite(vx) || !std::isfinite(vy)) return false;
    const double tangent = rough_atan2(sense * vx, -sense * vy);
    double w = sense * (chord - tangent);
    while (w > kTwoPi / 2) w -= kTwoPi;
    while (w <= -kTwoPi / 2) w += kTwoPi;
    if (w < -1e-3 || w > 2.0) return false;
    mid = tangent + sense * w / 2;
    half = std::fabs(w) / 2;
    return true;
}

// The two edge directions of the sector leaving_sector gives segment
// i -> next at `at` (the tangent and the chord; the chord twice for a line),
// unnormalised, where that sector surely exists and is at most a quarter
// turn wide. false where leaving_sector has to decide. Inline: it runs twice
// for every pair of neighbouring segments that a check looks at.
inline bool plain_leaving_edges(const HlContourSet &s, int i, int next, int at, double edge[4]) {
    const int other = at == i ? next : i;
    const double ex = static_cast<double>(s.x[other]) - s.x[at];
    const double ey = static_cast<double>(s.y[other]) - s.y[at];
    // Differences of floats: finite ones square to far below the largest
    // double, so a finite positive sum of squares tells that both are
    // finite and not both 0.
    const double e2 = ex * ex + ey * ey;
    if (!(e2 > 0.0 && e2 <= std::numeric_limits<double>::max())) return false;
    edge[2] = ex;
    edge[3] = ey;
    const float r = s.r[i];
    if (hl_kind_unit(s.kind[i]) == 0 || r == 0.f) {
        edge[0] = ex;
        edge[1] = ey;
        return true;
    }
    if (!std::isfinite(r)) return false;
    const double sense = (r > 0.f) == (at == i) ? 1.0 : -1.0;
    const double vx = static_cast<double>(s.x[at]) - s.cx[i];
    const double vy = static_cast<double>(s.y[at]) - s.cy[i];
    const double v2 = vx * vx + vy * vy;
    if (!(v2 > 0.0 && v2 <= std::numeric_limits<double>::max())) return false;
    const double tx = -sense * vy, ty = sense * vx;
    // The chord lies a turn of 0 to 90 degrees from the tangent in the
    // arc's own sense.
    if (!(sense * (tx * ey - ty * ex) >= 0.0) || !(tx * ex + ty * ey >= 0.0)) return false;
    edge[0] = tx;
    edge[1] = ty;
    return true;
}

// The usual case of neighbours_apart (see there), told inline for a sweep
// that meets every pair of neighbours: true only where neighbours_apart is.
inline bool plainly_apart(const HlContourSet &s, int a, int na, int b, int nb, int shared) {
    double ea[4], eb[4];
    return plain_leaving_edges(s, a, na, shared, ea) && plain_leaving_edges(s, b, nb, shared, eb) &&
           ea[0] * eb[0] + ea[1] * eb[1] < 0.0 && ea[0] * eb[2] + ea[1] * eb[3] < 0.0 &&
           ea[2] * eb[0] + ea[3] * eb[1] < 0.0 && ea[2] * eb[2] + ea[3] * eb[3] < 0.0;
}

bool sectors_apart(const HlContourSet &s, int a, int na, int b, int nb, int shared);

// Two straight segments that leave their shared point at a right angle or a
// sharper one than plainly_apart takes (ea, eb their edges there, as
// plain_leaving_edges gives them): neighbours_apart reads the angle between
// them (to within some 2e-6 radians each way) against 0.1, which their
// cosine answers where it lies clear of that. false where it does not.
inline bool lines_apart_by_cosine(const double *ea, const double *eb, bool &apart) {
    const double dot = ea[2] * eb[2] + ea[3] * eb[3];
    const double lengths =
        std::sqrt((ea[2] * ea[2] + ea[3] * ea[3]) * (eb[2] * eb[2] + eb[3] * eb[3]));
    if (!(lengths > 0.0) || !std::isfinite(lengths)) return false;
    const double cosine = dot / lengths;
    if (cosine < 0.99) { // more than 0.14 apart
        apart = true;
        return true;
    }
    if (cosine > 0.999) { // less than 0.045 apart
        apart = false;
        return true;
    }
    return false;
}

// The rest of neighbours_apart where plainly_apart has not answered: two
// straight segments by their cosine where it answers, the others (and those
// it leaves open) by sectors_apart.
bool lines_or_sectors_apart(const HlContourSet &s, int a, int na, int b, int nb, int shared) {
    // (plain_leaving_edges reads a straight segment by its chord alone.)
    auto straight = [&s](int i) { return hl_kind_unit(s.kind[i]) == 0 || s.r[i] == 0.f; };
    double ea[4], eb[4];
    bool apart = false;
    if (straight(a) && straight(b) && plain_leaving_edges(s, a, na, shared, ea) &&
        plain_leaving_edges(s, b, nb, shared, eb) && lines_apart_by_cosine(ea, eb, apart))
        return apart;
    return sectors_apart(s, a, na, b, nb, shared);
}

// Whether neighbouring segments a and b, which share the point `shared`,
// surely meet nowhere else: the sectors in which they leave it lie apart
// by a clear angle.
bool neighbours_apart(const HlContourSet &s, int a, int na, int b, int nb, int shared) {
    // The usual case first, without angles: each sector at most a quarter
    // turn wide and every edge of one more than a quarter turn from every
    // edge of the other. No edge of either can then lie inside the other
    // sector, so they lie more than a quarter turn apart, far beyond the
    // margin below (the angles' own error is some 1e-5).
    double ea[4], eb[4];
    if (plain_leaving_edges(s, a, na, shared, ea) && plain_leaving_edges(s, b, nb, shared, eb) &&
        ea[0] * eb[0] + ea[1] * eb[1] < 0.0 && ea[0] * eb[2] + ea[1] * eb[3] < 0.0 &&
        ea[2] * eb[0] + ea[3] * eb[1] < 0.0 && ea[2] * eb[2] + ea[3] * eb[3] < 0.0)
        return true;
    return sectors_apart(s, a, na, b, nb, shared);
}

// The rest of neighbours_apart, where the usual case does not answer (for
// callers that have just found plainly_apart false).
bool sectors_apart(const HlContourSet &s, int a, int na, int b, int nb, int shared) {
    double ma = 0.0, ha = 0.0, mb = 0.0, hb = 0.0;
    if (!leaving_sector(s, a, na, shared, ma, ha) || !leaving_sector(s, b, nb, shared, mb, hb))
        return false;
    double d = std::fabs(ma - mb);
    while (d > kTwoPi) d -= kTwoPi;
    if (d > kTwoPi / 2) d = kTwoPi - d;
    return d - ha - hb > 0.1;
}

// How deep the lens is that neighbouring segments a and b cut off between
// their shared point and the place (px, py) where they meet again: the
// depths of their arcs over that chord, added.
double neighbour_lens_depth(const HlContourSet &s, int a, int b, int shared, float px, float py) {
    const double half = 0.5 * std::hypot(static_cast<double>(px) - s.x[shared],
                                         static_cast<double>(py) - s.y[shared]);
    double depth = 0.0;
    for (const int g : {a, b}) {
        if (hl_kind_unit(s.kind[g]) != 1 || s.r[g] == 0.f) continue;
        const double rad = std::fabs(static_cast<double>(s.r[g]));
        depth += half < rad ? rad - std::sqrt(rad * rad - half * half) : rad;
    }
    return depth;
}

// How deep that lens is between its sides: where the two arcs bow the same
// way over the chord (their centres on one side of it, as two arcs of one
// bowl's side running along each other from a tip), the shallower lies
// within the deeper and the lens is the difference of their depths; where
// they bow either way, their sum (neighbour_lens_depth, which the untangling
// reads against kNeighbourLens, takes the sum either way).
double bowed_lens_depth(const HlContourSet &s, int a, int b, int shared, float px, float py) {
    const double sx = s.x[shared], sy = s.y[shared];
    const double ux = static_cast<double>(px) - sx, uy = static_cast<double>(py) - sy;
    const double half = 0.5 * std::hypot(ux, uy);
    // The arcs' heights over the chord, signed by the side they bow to (away
    // from the centre); the lens lies between them.
    double height[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        const int g = k == 0 ? a : b;
        if (hl_kind_unit(s.kind[g]) != 1 || s.r[g] == 0.f) continue;
        const double rad = std::fabs(static_cast<double>(s.r[g]));
        const double sag = half < rad ? rad - std::sqrt(rad * rad - half * half) : rad;
        const double side = ux * (s.cy[g] - sy) - uy * (s.cx[g] - sx);
        height[k] = side < 0.0 ? sag : -sag;
    }
    return std::fabs(height[0] - height[1]);
}

// Whether contact c of neighbouring working segments a and b, which share
// working point shared, is a twist at a tip: from the shared point the two
// run within the contact band of each other and pass through each other
// twice away from it, the lens between them thinner than kNeighbourLens (a
// needle's curve side leaving its tip a hair across the straight side and
// coming back over it further on), or, leaving the tip across the straight
// side by more than the band, cross it cleanly once further on, the lens
// from the tip to that crossing thinner than kNeighbourLens. Between the two
// crossings (the tip and that crossing) the contour turns against the rest
// of it. q gets the crossing farther from the tip.
bool twisted_neighbour_tip(const HlContourSet &s, const HlContact &c, int a, int b, int shared,
                           int &q) {
    q = -1;
    const auto mid_away = [&](int e) {
        return away_from(s, shared, 0.5f * (c.x[0][e] + c.x[1][e]), 0.5f * (c.y[0][e] + c.y[1][e]));
    };
    // Whether an end (entry or exit e) of the touch lies at the tip on one
    // of the two.
    const auto at_tip = [&](int e) {
        for (int col = 0; col < 2; ++col)
            if (away_from(s, shared, c.x[col][e], c.y[col][e]) < kNeighbourCross) return true;
        return false;
    };
    // The curve side may also leave the tip across the straight side by more
    // than the band and come back over it at a clean crossing further on
    // (an arc whose end tangent at a needle's tip turns half a degree past
    // the straight side, crossing it again 200 units out, the lens between
    // them half a unit deep): the touch at the tip (its points between entry
    // and exit at the tip itself), then that crossing, its entry and exit
    // in the band.
    if (c.count >= 5 && c.kind[0] == 15) {
        int exit = 1;
        while (exit < c.count && c.kind[exit] == 5 && mid_away(exit) < kNeighbourCross) ++exit;
        const int x = exit + 2;
        if (exit + 4 != c.count || c.kind[exit] != 16 || c.kind[exit + 1] != 10 ||
            c.kind[x] != 1 || c.kind[exit + 3] != 11 || c.code[0][x] != 0 || c.code[1][x] != 0)
            return false;
        if (!at_tip(0) && !at_tip(exit)) return false;
        if (!(mid_away(x) >= kNeighbourCross)) return false;
        q = x;
        const float px = 0.5f * (c.x[0][q] + c.x[1][q]), py = 0.5f * (c.y[0][q] + c.y[1][q]);
        return neighbour_lens_depth(s, a, b, shared, px, py) < kNeighbourLens;
    }
    if (c.count != 4 || c.kind[0] != 15 || c.kind[1] != 5 || c.kind[2] != 5 || c.kind[3] != 16)
        return false;
    // The contact runs from the tip (an end of it lies there on one of the
    // two).
    if (!at_tip(0) && !at_tip(3)) return false;
    const float near = mid_away(1), far = mid_away(2);
    if (!(near >= kNeighbourCross) || !(far >= kNeighbourCross)) return false;
    q = far >= near ? 2 : 1;
    const float px = 0.5f * (c.x[0][q] + c.x[1][q]), py = 0.5f * (c.y[0][q] + c.y[1][q]);
    return neighbour_lens_depth(s, a, b, shared, px, py) < kNeighbourLens;
}

// The box of every segment of the set's contours, as hl_segment_box makes
// it, into s.seg_box: the set's contours boxed as one set by
// contour_set_boxes, four segments at a time.
void box_every_segment(HlContourSet &s) {
    s.set_end[0] = s.set_end[1] = s.contour_count;
    s.mode_word = 2;
    contour_set_boxes(s);
}

// Whether the boxes meet, the first grown by grow on every side (as
// hl_boxes_overlap reads them, here where the sweeps can inline it).
inline bool boxes_meet(const HlContourSet::Box &a, const HlContourSet::Box &b, float grow) {
    return a.xmax + grow >= b.xmin && a.xmin - grow <= b.xmax && a.ymax + grow >= b.ymin &&
           a.ymin - grow <= b.ymax;
}

// The indices 0..m-1 ordered by key(i), ties as std::sort leaves them when
// it compares the indices through their keys (the same comparisons on the
// same sequence give the same order); sorting the keys beside the indices
// keeps the comparisons off the scattered arrays.
template <class Key>
void order_by_key(int m, Key key, std::vector<int> &order) {
    struct Keyed {
        float k;
        int i;
    };
    static thread_local std::vector<Keyed> v;
    v.resize(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) v[static_cast<std::size_t>(i)] = {key(i), i};
    std::sort(v.begin(), v.end(), [](const Keyed &p, const Keyed &q) { return p.k < q.k; });
    order.resize(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) order[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)].i;
}

// The left end of each box as a key: its bits as an unsigned number that
// orders as the value, above the index.
// Whether every box given is finite and in order (its left end at most its
// right end, its bottom at most its top). (A difference of a value with
// itself is zero where the value is finite, not a number otherwise; their
// sums stay zero while every end is finite.) Four ends at a time where the
// vector unit allows: a box's ends lie as xmax, xmin, ymax, ymin; turned to
// xmin, xmax, ymin, ymax, the first and third of their comparisons with the
// box tell its order.
struct BoxEndsProbe {
#if defined(__SSE2__)
    static_assert(sizeof(HlContourSet::Box) == 4 * sizeof(float) &&
                      offsetof(HlContourSet::Box, xmax) == 0 &&
                      offsetof(HlContourSet::Box, xmin) == sizeof(float) &&
                      offsetof(HlContourSet::Box, ymax) == 2 * sizeof(float) &&
                      offsetof(HlContourSet::Box, ymin) == 3 * sizeof(float),
                  "a box is its ends xmax, xmin, ymax, ymin");
    __m128 ends = _mm_setzero_ps();
    __m128 order = _mm_castsi128_ps(_mm_set1_epi32(-1));
    void add(const HlContourSet::Box &b) {
        const __m128 e = _mm_loadu_ps(&b.xmax);
        ends = _mm_add_ps(ends, _mm_sub_ps(e, e));
        order = _mm_and_ps(order, _mm_cmple_ps(_mm_shuffle_ps(e, e, _MM_SHUFFLE(2, 3, 0, 1)), e));
    }
    bool finite() const { return _mm_movemask_ps(_mm_cmpeq_ps(ends, _mm_setzero_ps())) == 0xf; }
    bool in_order() const { return (_mm_movemask_ps(order) & 5) == 5; }
#else
    float ends = 0.f;
    bool order = true;
    void add(const HlContourSet::Box &b) {
        ends += ((b.xmin - b.xmin) + (b.xmax - b.xmax)) + ((b.ymin - b.ymin) + (b.ymax - b.ymax));
        order = order & (b.xmin <= b.xmax) & (b.ymin <= b.ymax);
    }
    bool finite() const { return ends == 0.f; }
    bool in_order() const { return order; }
#endif
};

void left_end_keys(const std::vector<HlContourSet::Box> &box, std::vector<std::uint64_t> &keys) {
    keys.resize(box.size());
    for (std::size_t i = 0; i < box.size(); ++i) {
        keys[i] = hl_sweep_key(box[i].xmin, i);
    }
}

// Sorts distinct keys that mostly come in runs up or down (the left ends
// along a contour): for the few of a usual contour, each falling run is
// turned and the keys are put in place one by one, which costs little where
// the runs are long; many go to hl_sort_by_runs. Distinct keys have one
// sorted order.
void sort_keys_by_runs(std::vector<std::uint64_t> &keys) {
    const std::size_t n = keys.size();
    if (n > 16) {
        static thread_local std::vector<std::uint64_t> merged;
        static thread_local std::vector<std::size_t> runs;
        hl_sort_by_runs(keys, merged, runs);
        return;
    }
    std::uint64_t *k = keys.data();
    for (std::size_t i = 0; i + 1 < n;) {
        std::size_t j = i + 1;
        if (k[j] < k[i]) {
            while (j < n && k[j] < k[j - 1]) ++j;
            std::reverse(k + i, k + j);
        } else {
            while (j < n && !(k[j] < k[j - 1])) ++j;
        }
        i = j;
    }
    for (std::size_t i = 1; i < n; ++i) {
        const std::uint64_t v = k[i];
        std::size_t j = i;
        for (; j > 0 && v < k[j - 1]; --j) k[j] = k[j - 1];
        k[j] = v;
    }
}

// The edges plain_leaving_edges gives segment i -> next at its start and at
// its end, each with whether it gives them there.
struct LeavingEdges {
    double start[4], end[4];
    bool start_ok, end_ok;
    bool line; // read as a straight segment (the edges its chord)
};

// plain_leaving_edges at both ends of segment i -> next (next not i), the
// chord and the kind read once. The values are the same to the bit: from
// the end, the chord is the one from the start turned about (a difference
// of floats only changes its sign when they swap), and the tests of the
// chord against the tangent (the radius turned a quarter, a sign change and
// a swap) are the same sums of the same products, some of them negated.
inline void plain_leaving_edges_both(const HlContourSet &s, int i, int next, LeavingEdges &le) {
    le.start_ok = le.end_ok = le.line = false;
    const float *xs = s.x.data(), *ys = s.y.data();
    const double x0 = xs[i], y0 = ys[i], x1 = xs[next], y1 = ys[next];
    const double ex = x1 - x0, ey = y1 - y0;
    const double e2 = ex * ex + ey * ey;
    if (!(e2 > 0.0 && e2 <= std::numeric_limits<double>::max())) return;
    le.start[2] = ex;
    le.start[3] = ey;
    le.end[2] = -ex;
    le.end[3] = -ey;
    const float r = s.r[static_cast<std::size_t>(i)];
    if (hl_kind_unit(s.kind[static_cast<std::size_t>(i)]) == 0 || r == 0.f) {
        le.start[0] = ex;
        le.start[1] = ey;
        le.end[0] = -ex;
        le.end[1] = -ey;
        le.start_ok = le.end_ok = le.line = true;
        return;
    }
    if (!std::isfinite(r)) return;
    const double cx = s.cx[static_cast<std::size_t>(i)], cy = s.cy[static_cast<std::size_t>(i)];
    // The sense at the start; at the end the other.
    const bool ccw = r > 0.f;
    {
        const double vx = x0 - cx, vy = y0 - cy;
        const double v2 = vx * vx + vy * vy;
        if (v2 > 0.0 && v2 <= std::numeric_limits<double>::max()) {
            const double dot = vx * ex + vy * ey, cross = vx * ey - vy * ex;
            if (dot <= 0.0 && (ccw ? cross >= 0.0 : cross <= 0.0)) {
                le.start[0] = ccw ? -vy : vy;
                le.start[1] = ccw ? vx : -vx;
                le.start_ok = true;
            }
        }
    }
    {
        const double vx = x1 - cx, vy = y1 - cy;
        const double v2 = vx * vx + vy * vy;
        if (v2 > 0.0 && v2 <= std::numeric_limits<double>::max()) {
            const double dot = vx * ex + vy * ey, cross = vx * ey - vy * ex;
            if (dot >= 0.0 && (ccw ? cross >= 0.0 : cross <= 0.0)) {
                le.end[0] = ccw ? vy : -vy;
                le.end[1] = ccw ? -vx : vx;
                le.end_ok = true;
            }
        }
    }
}

// Whether the boxes of two neighbouring segments meet at their shared point
// (px, py) alone: one lies on each side of it in x, and one on each side of
// it in y. The segments then meet nowhere else, and no kernel or reading
// finds them crossing or running along each other away from that point
// (their contacts lie within the contact band of both, which these boxes
// keep within a fifth of a unit of it). Most neighbours are so: along a
// curve run the arcs keep turning the same way within a quarter turn.
// a and b are the boxes hl_segment_box makes of the segment that ends at the
// point and of the one that starts there. Both hold the point on each axis
// where its coordinate is a number (an end that is not a number is passed
// over for the other end, and an arc's extremes only widen the box, so no
// end is then not a number), so of each side's four tests the two
// equalities decide: the upper end of a and the lower end of b both at p
// (or the other way round). With amin <= p <= amax and bmin <= p <= bmax,
// that is amax <= bmin alone (p <= amax <= bmin <= p), one comparison for
// the two. Where the coordinate is not a number the tests fail; so does the
// one of p with itself that stands for them here.
inline bool boxes_meet_at_point_alone(const HlContourSet::Box &a, const HlContourSet::Box &b,
                                      float px, float py) {
    return ((a.xmax <= b.xmin) || (b.xmax <= a.xmin)) && ((a.ymax <= b.ymin) || (b.ymax <= a.ymin)) &&
           px == px && py == py;
}

// Whether each pair of neighbouring segments of contour 1 of the set surely
// meets nowhere else (their boxes meet at their shared point alone, or
// neighbours_apart tells), taken in one pass along the contour: entry k for
// segments k and k + 1, entry m - 1 for the last and the first. box holds the
// segments' boxes. The edges of each segment are read once for both its
// ends, and only for the pairs that the boxes leave open; open gets those
// entries in order (every entry that is 0 is among them), as its first
// entries: their number is returned. apart and open only grow, as the work
// arrays of the search do (the entries of apart that are read are those
// written here).
int neighbours_apart_along(const HlContourSet &s, const std::vector<HlContourSet::Box> &box,
                           std::vector<char> &apart, std::vector<int> &open) {
    const int f = s.contour_first(1) - 1, l = s.contour_last(1) - 1;
    const int m = l - f + 1;
    const auto um = static_cast<std::size_t>(m > 0 ? m : 0);
    if (apart.size() < um) apart.resize(um);
    if (open.size() < um) open.resize(um);
    auto pair_apart = [&](int a, int na, int b, int nb, int shared) {
        return neighbours_apart(s, a, na, b, nb, shared);
    };
    if (m < 3) {
        int opens = 0;
        for (int k = 0; k + 1 < m; ++k) {
            apart[static_cast<std::size_t>(k)] =
                pair_apart(f + k, f + k + 1, f + k + 1, f, f + k + 1);
            open[static_cast<std::size_t>(opens++)] = k;
        }
        return opens;
    }
    static thread_local std::vector<LeavingEdges> edges;
    static thread_local std::vector<char> read;
    // The edges of segment k, read when first asked for (edges and read
    // made ready once some pair needs them).
    auto edges_of = [&](int k) -> const LeavingEdges & {
        LeavingEdges &e = edges[static_cast<std::size_t>(k)];
        if (!read[static_cast<std::size_t>(k)]) {
            plain_leaving_edges_both(s, f + k, k + 1 < m ? f + k + 1 : f, e);
            read[static_cast<std::size_t>(k)] = 1;
        }
        return e;
    };
    // The quick answer of neighbours_apart, from the end of one segment and
    // the start of the next; where it gives none, neighbours_apart decides.
    auto plainly_apart = [](const double *ea, const double *eb) {
        return ea[0] * eb[0] + ea[1] * eb[1] < 0.0 && ea[0] * eb[2] + ea[1] * eb[3] < 0.0 &&
               ea[2] * eb[0] + ea[3] * eb[1] < 0.0 && ea[2] * eb[2] + ea[3] * eb[3] < 0.0;
    };
    auto apart_at = [&](const LeavingEdges &ea, const double *a_edges, bool a_ok,
                        const LeavingEdges &eb, const double *b_edges, bool b_ok, int a, int na,
                        int b, int nb, int shared) {
        if (a_ok && b_ok && plainly_apart(a_edges, b_edges)) return true;
        bool answer = false;
        if (ea.line && eb.line && a_ok && b_ok && lines_apart_by_cosine(a_edges, b_edges, answer))
            return answer;
        return pair_apart(a, na, b, nb, shared);
    };
    // The boxes answer most pairs: they are read in a pass of their own,
    // which keeps its few values in registers and lists the pairs they leave
    // open (in order along the contour) for a second pass. (The arrays read
    // through pointers held here: the stores of the answers would otherwise
    // have them fetched afresh for every pair.)
    const HlContourSet::Box *bx = box.data();
    const float *xs = s.x.data() + f, *ys = s.y.data() + f;
    char *ap = apart.data();
    int *op = open.data();
    int opens = 0;
    // Segment k and the one after it share working point f + k + 1 (the
    // last and the first share f).
    auto take = [&](int k, int k1, float px, float py) {
        const bool alone = boxes_meet_at_point_alone(bx[k], bx[k1], px, py);
        ap[k] = alone ? 1 : 0;
        op[opens] = k;
        opens += alone ? 0 : 1;
    };
    // Where every point is finite, each is a number, and 0 stands for it in
    // the test of itself.
    if (hl_all_finite(xs, m) && hl_all_finite(ys, m)) {
        for (int k = 0; k + 1 < m; ++k) take(k, k + 1, 0.f, 0.f);
        take(m - 1, 0, 0.f, 0.f);
    } else {
        for (int k = 0; k + 1 < m; ++k) take(k, k + 1, xs[k + 1], ys[k + 1]);
        take(m - 1, 0, xs[0], ys[0]);
    }
    if (opens == 0) return 0;
    edges.resize(static_cast<std::size_t>(m));
    hl_fill_first(read, static_cast<std::size_t>(m), char{0});
    for (int t = 0; t < opens; ++t) {
        const int k = open[static_cast<std::size_t>(t)];
        if (k + 1 < m) {
            const LeavingEdges &ea = edges_of(k);
            const LeavingEdges &eb = edges_of(k + 1);
            apart[static_cast<std::size_t>(k)] =
                apart_at(ea, ea.end, ea.end_ok, eb, eb.start, eb.start_ok, f + k, f + k + 1,
                         f + k + 1, k + 2 < m ? f + k + 2 : f, f + k + 1);
        } else {
            const LeavingEdges &e0 = edges_of(0);
            const LeavingEdges &el = edges_of(m - 1);
            apart[static_cast<std::size_t>(m - 1)] =
                apart_at(e0, e0.start, e0.start_ok, el, el.end, el.end_ok, f, f + 1, l, f, f);
        }
    }
    return opens;
}

// A place where neighbouring segments a < b meet again in a lens too thin to
// count as a crossing: its two sides, and the place.
struct ThinLens {
    CrossSide a, b;
    float x, y;
};

// See below.
bool pass_ways(const HlContourSet &s, const CrossSide &c, float tx, float ty, double &in,
               double &out, bool skip_points);

// Whether the pair of segments a and b (at positions pa, pb) that crosses
// at the place of crossing id (tx, ty) brings a pass through it that the
// crossing's sides do not hold yet (a straight side through the point where
// two curves cross): that side goes to side. Not where both passes are there
// already, or one of them lies on a neighbour of a side there (the crossing
// on a segment's end, met by both pairs that hold that end), or the new
// pass runs along one that is there (a stroke's side that comes back along
// itself, which the crossing's two sides already part).
bool third_pass(const HlContourSet &s, int m, const std::vector<CrossSide> &sides, int id, int a,
                float pa, int b, float pb, float tx, float ty, CrossSide &side) {
    auto has_pass = [&](int g) {
        for (const CrossSide &e : sides) {
            if (e.crossing != id) continue;
            const int dg = e.seg > g ? e.seg - g : g - e.seg;
            if (dg <= 1 || dg == m - 1) return true;
        }
        return false;
    };
    const bool has_a = has_pass(a), has_b = has_pass(b);
    if (has_a == has_b) return false;
    side = has_a ? CrossSide{b, pb, id} : CrossSide{a, pa, id};
    // Nor where the new pass ends within this (units) of the crossing: the
    // piece of it beyond the crossing is no wider than the rounding to whole
    // units moves its points, and the loop cut there closes into a point the
    // contour passes three times (the contouring with the pen read such a
    // pinch as a hole in the ink).
    constexpr double kShortPast = 2.0;
    const int f = s.contour_first(1) - 1;
    const int i = f + side.seg, j = side.seg + 1 < m ? i + 1 : f;
    if (std::hypot(s.x[i] - tx, s.y[i] - ty) < kShortPast ||
        std::hypot(s.x[j] - tx, s.y[j] - ty) < kShortPast)
        return false;
    double in = 0.0, out = 0.0;
    if (!pass_ways(s, side, tx, ty, in, out, true)) return false;
    // Ways closer than this (in radians) run along each other.
    constexpr double kAlong = 0.02;
    auto apart = [](double u, double v) {
        double d = std::fabs(u - v);
        if (d > 0.5 * kTwoPi) d = kTwoPi - d;
        return d > kAlong;
    };
    for (const CrossSide &e : sides) {
        if (e.crossing != id) continue;
        double ein = 0.0, eout = 0.0;
        if (!pass_ways(s, e, tx, ty, ein, eout, true)) return false;
        for (const double w : {in, out})
            if (!apart(w, ein) || !apart(w, eout)) return false;
    }
    return true;
}

// Where segments a < b of contour 1 of the set (from working point f, m
// segments), not neighbours, meet in a contact that holds two crossings (a
// twist thinner than the band, which the search reads as a touch), the depth
// of the loop the contour closes beyond it over the tip: the side going out
// to the tip is a and the side coming back b, or, the shorter way round over
// the contour's start, b and a. The loop runs from the crossing nearer the
// tip along the side going out to its end, over the segments between and
// along the side coming back to that crossing (a needle whose side going out
// and side coming back pass through each other twice short of the tip; its
// tip a curve run of several arcs, the contour's start among them). The depth
// is four times its area over its length (the width of a triangle's
// inscribed circle); 0 where the contact holds no such twist.
double twisted_tip_depth(const HlContourSet &s, int f, int m, int a, int b, const HlContact &c,
                         int ca) {
    if (a < 0 || b >= m || b - a < 2) return 0.0;
    const bool wraps = m - (b - a) < b - a;
    const int between = wraps ? m - (b - a) : b - a;
    if (between < 2) return 0.0;
    const int out = wraps ? b : a, back = wraps ? a : b;
    const int co = out == a ? ca : 1 - ca, cb = 1 - co;
    double deepest = 0.0;
    for (int entry = 0; entry < c.count; ++entry) {
        if (c.kind[entry] != 15) continue;
        int exit = entry + 1;
        while (exit < c.count && c.kind[exit] == 5) ++exit;
        if (exit >= c.count || c.kind[exit] != 16 || exit - entry != 3) continue;
        // The crossing nearer the tip: further along the side going out,
        // and not as far along the side coming back as the other.
        const int q1 = entry + 1, q2 = entry + 2;
        const int q = c.pos[co][q1] > c.pos[co][q2] ? q1 : q2, o = q == q1 ? q2 : q1;
        if (!(c.pos[cb][q] < c.pos[cb][o])) continue;
        std::vector<std::pair<double, double>> loop;
        // Segment g (working point i to the next) from (px, py) to its end,
        // or from its start to (px, py), its arcs followed in steps.
        auto follow = [&](int g, bool from_point, double px, double py) {
            const int i = f + g, j = g + 1 < m ? i + 1 : f;
            const double sx = from_point ? px : s.x[i], sy = from_point ? py : s.y[i];
            const double ex = from_point ? s.x[j] : px, ey = from_point ? s.y[j] : py;
            loop.emplace_back(sx, sy);
            if (hl_kind_unit(s.kind[i]) != 1 || s.r[i] == 0.f) return;
            const double cx = s.cx[i], cy = s.cy[i];
            // The sweep from angle u to angle v the way the arc turns.
            auto sweep_of = [&](double u, double v) {
                double w = v - u;
                if (s.r[i] > 0.f)
                    while (w < 0.0) w += kTwoPi;
                else
                    while (w > 0.0) w -= kTwoPi;
                return w;
            };
            const double a0 = std::atan2(sy - cy, sx - cx);
            const double sweep = sweep_of(a0, std::atan2(ey - cy, ex - cx));
            // A crossing a hair beyond the arc's end (or before its start)
            // would read as nearly a whole turn: the chord stands for it.
            const double whole = sweep_of(std::atan2(s.y[i] - cy, s.x[i] - cx),
                                          std::atan2(s.y[j] - cy, s.x[j] - cx));
            if (std::fabs(sweep) > std::fabs(whole)) return;
            const double rad = std::hypot(sx - cx, sy - cy);
            constexpr int kSteps = 16;
            for (int k = 1; k < kSteps; ++k) {
                const double w = a0 + sweep * k / kSteps;
                loop.emplace_back(cx + rad * std::cos(w), cy + rad * std::sin(w));
            }
        };
        follow(out, true, c.x[co][q], c.y[co][q]);
        for (int k = 1; k < between; ++k) {
            const int g = (out + k) % m;
            const int e = f + (g + 1 < m ? g + 1 : 0);
            follow(g, false, s.x[e], s.y[e]);
        }
        follow(back, false, c.x[cb][q], c.y[cb][q]);
        double area = 0.0, length = 0.0;
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const auto &p = loop[k], &n = loop[(k + 1) % loop.size()];
            area += p.first * n.second - n.first * p.second;
            length += std::hypot(n.first - p.first, n.second - p.second);
        }
        if (length > 0.0) deepest = std::max(deepest, 2.0 * std::fabs(area) / length);
    }
    return deepest;
}

// The clean crossings of segments a < b of contour 1 of the set (from
// working point f, m segments), shared their shared point where they are
// neighbours (-1 otherwise), added to sides and the points cxs, cys as
// find_own_crossings lists them; thin_lens is set where neighbours meet
// again in a lens too thin to count, and such places go to thin_places
// where given. Whether the pair gave a crossing or a thin lens. With
// end_contacts, a crossing inside a contact that reaches a segment's end
// counts too.
bool own_pair_crossings(const HlContourSet &s, int f, int m, int a, int b, int shared,
                        bool neighbours, HlContact &c, std::vector<CrossSide> &sides,
                        std::vector<float> &cxs, std::vector<float> &cys, bool &thin_lens,
                        bool end_contacts, std::vector<ThinLens> *thin_places = nullptr) {
    const int na = a + 1 < m ? f + a + 1 : f, nb = b + 1 < m ? f + b + 1 : f;
    bool a_first = true;
    hl_segment_contact(s, f + a, na, f + b, nb, c, a_first);
    const int ca = a_first ? 0 : 1, cb = 1 - ca;
    bool crossing = false;
    if (shared < 0)
        t_deepest_twisted_tip =
            std::max(t_deepest_twisted_tip, twisted_tip_depth(s, f, m, a, b, c, ca));
    // A twist at a tip where another contour crosses its loop: the contour
    // is cut at the crossing farther from the tip (see hl_cut_twisted_tips).
    int twist = -1;
    if (t_cut_twisted_tips && shared >= 0 &&
        twisted_neighbour_tip(s, c, f + a, f + b, shared, twist)) {
        const int id = static_cast<int>(cxs.size());
        cxs.push_back(0.5f * (c.x[0][twist] + c.x[1][twist]));
        cys.push_back(0.5f * (c.y[0][twist] + c.y[1][twist]));
        sides.push_back({a, c.pos[ca][twist], id});
        sides.push_back({b, c.pos[cb][twist], id});
        return true;
    }
    for (int q = 0; q < c.count; ++q) {
        // A crossing inside a contact that reaches a segment's end (kind 5:
        // that end lies within the contact band of the other segment, as a
        // curve point a tenth of a unit from a straight side that the curve
        // crosses beside it): the segments pass each other there as at a
        // crossing of a contact of its own (kind 1).
        bool into_corner = false;
        if (!(end_contacts && c.kind[q] == 5) &&
            !contact_crossing(s, c, q, ca, f + a, na, f + b, nb, shared, into_corner)) {
            // A segment and the one past its neighbour's far end, where that
            // end is a smooth joint (a needle's side going out and the
            // biarc coming back, split at a joint, or the biarc going out and
            // the side coming back): where they meet again within the band
            // of that joint, the side and its neighbour close a lens from
            // their shared point (the tip), which the pair of those two
            // places beyond the neighbour's end. It is read by its depth as
            // theirs: a thin lens, or left as it was.
            const bool joint_at_b = b - a == 2 && smooth_joint(s, f + b) &&
                                    !smooth_joint(s, f + a + 1);
            const bool joint_at_a = b - a == 2 && smooth_joint(s, f + a + 1) &&
                                    !smooth_joint(s, f + b);
            if (shared < 0 && (joint_at_b || joint_at_a) && c.kind[q] == 5 &&
                c.code[ca][q] == 0 && c.code[cb][q] == 0) {
                const float px = 0.5f * (c.x[0][q] + c.x[1][q]);
                const float py = 0.5f * (c.y[0][q] + c.y[1][q]);
                // The tip, and the side and the neighbour that leave it.
                const int tip = joint_at_b ? f + a + 1 : f + b;
                const int side = joint_at_b ? f + a : f + b;
                const int other = joint_at_b ? tip : f + a + 1;
                if (away_from(s, tip, px, py) >= kNeighbourCross) {
                    const double lens_depth = neighbour_lens_depth(s, side, other, tip, px, py);
                    if (lens_depth < kNeighbourLens) {
                        thin_lens = true;
                        t_deepest_thin_lens = std::max(
                            t_deepest_thin_lens, bowed_lens_depth(s, side, other, tip, px, py));
                        crossing = true;
                    }
                }
            }
            continue;
        }
        // A crossing the kernel places beyond a segment's end belongs to the
        // neighbouring pair.
        if (c.code[ca][q] != 0 || c.code[cb][q] != 0) continue;
        const float px = 0.5f * (c.x[0][q] + c.x[1][q]);
        const float py = 0.5f * (c.y[0][q] + c.y[1][q]);
        if (shared >= 0 && away_from(s, shared, px, py) < kNeighbourCross) continue;
        crossing = true;
        const double lens_depth =
            shared >= 0 && !neighbours ? neighbour_lens_depth(s, f + a, f + b, shared, px, py)
                                       : kNeighbourLens;
        if (lens_depth < kNeighbourLens) {
            thin_lens = true;
            t_deepest_thin_lens =
                std::max(t_deepest_thin_lens, bowed_lens_depth(s, f + a, f + b, shared, px, py));
            // A thin lens closed by a contact into the neighbours' corner is
            // cut only where the outline is untangled again with thin lenses
            // cut: the take of crossed thin lenses, which reads such a lens
            // as a crossing where another pass crosses its sides, is left to
            // the lenses of clean crossings (a recorded letter of several
            // parts, cut so at three corners, came out with two contours
            // crossing each other).
            if (thin_places && !into_corner)
                thin_places->push_back({{a, c.pos[ca][q], -1}, {b, c.pos[cb][q], -1}, px, py});
            continue;
        }
        bool seen = false;
        if (!end_contacts) {
            std::size_t k = 0;
            for (; k < cxs.size() && !seen; ++k)
                seen = std::fabs(cxs[k] - px) < 0.05f && std::fabs(cys[k] - py) < 0.05f;
            // A third pass through a crossing (a straight side through the
            // point where two curves cross) is one more side of it: left
            // out, that side was cut nowhere there, and the loop it stayed
            // in held a speck of ink and its neighbours as one. A pair with
            // a side on each pass already there, or on a neighbour of it
            // (the crossing on a segment's end, met by both pairs that hold
            // that end), adds nothing.
            if (seen && merge_crossing_passes()) {
                const int id = static_cast<int>(k - 1);
                CrossSide side{};
                if (third_pass(s, m, sides, id, a, c.pos[ca][q], b, c.pos[cb][q], cxs[k - 1],
                               cys[k - 1], side))
                    sides.push_back(side);
            }
        } else {
            // Read finely, a crossing near another is the same one only where
            // it joins the same sides or their neighbours (a crossing on a
            // segment's end, met by both pairs that hold that end): two
            // passes that cross a third a hair apart, where they run along
            // each other, cross it twice.
            auto near_seg = [m](int g, int h) {
                const int d = g > h ? g - h : h - g;
                return d <= 1 || d == m - 1;
            };
            for (std::size_t t = 0; t + 1 < sides.size() && !seen; t += 2) {
                const auto k = static_cast<std::size_t>(sides[t].crossing);
                if (!(std::fabs(cxs[k] - px) < 0.05f && std::fabs(cys[k] - py) < 0.05f)) continue;
                const int g = sides[t].seg, h = sides[t + 1].seg;
                seen = (near_seg(g, a) && near_seg(h, b)) || (near_seg(g, b) && near_seg(h, a));
            }
        }
        if (seen) continue;
        const int id = static_cast<int>(cxs.size());
        cxs.push_back(px);
        cys.push_back(py);
        sides.push_back({a, c.pos[ca][q], id});
        sides.push_back({b, c.pos[cb][q], id});
    }
    return crossing;
}

// All clean crossings of segments of contour 1 of the set that are not
// neighbours, and those of neighbours where they meet again away from their
// shared point: with `neighbours` all of them, otherwise those that cut off
// a lens at least kNeighbourLens deep (a thinner one is gone once the points
// are rounded to whole units). For each, its point and its two sides. box
// holds the segments' boxes, order the segments by the left ends of them.
// near_pairs gets the segments that are not neighbours and whose boxes
// come within a unit of each other; thin_lens tells whether some neighbours
// met again in a lens too thin to count.
// apart as neighbours_apart_along gives it. With only_pairs (sorted), the
// kernel runs on those pairs alone (the others known to give neither a
// crossing nor a thin lens). The thin lenses' places go to thin_places;
// end_contacts goes to own_pair_crossings.
void find_own_crossings(const HlContourSet &s, const std::vector<HlContourSet::Box> &box,
                        const std::vector<int> &order, const std::vector<char> &apart,
                        std::vector<CrossSide> &sides, std::vector<float> &cxs,
                        std::vector<float> &cys, bool neighbours,
                        std::vector<std::pair<int, int>> &near_pairs, bool &thin_lens,
                        std::vector<ThinLens> &thin_places,
                        const std::vector<std::pair<int, int>> *only_pairs, bool end_contacts) {
    near_pairs.clear();
    thin_lens = false;
    thin_places.clear();
    const int f = s.contour_first(1) - 1, l = s.contour_last(1) - 1;
    const int m = l - f + 1;
    HlContact c;
    // The boxes in the order of the sweep (kept from call to call).
    static thread_local std::vector<HlContourSet::Box> swept;
    swept.resize(order.size());
    for (std::size_t u = 0; u < order.size(); ++u) swept[u] = box[static_cast<std::size_t>(order[u])];
    for (std::size_t u = 0; u < order.size(); ++u) {
        const HlContourSet::Box &bu = swept[u];
        for (std::size_t v = u + 1; v < order.size() && swept[v].xmin <= bu.xmax + 1.f; ++v) {
            const bool u_first = order[u] < order[v];
            if (!boxes_meet(u_first ? bu : swept[v], u_first ? swept[v] : bu, 1.f)) continue;
            const int a = std::min(order[u], order[v]), b = std::max(order[u], order[v]);
            // Neighbours meet at their shared point; they cross only where
            // one of them curls back over the other (a curve side bulging
            // across the straight side that leaves its corner at a sharp
            // angle).
            const int shared = b - a == 1 ? f + b : (a == 0 && b == m - 1 ? f : -1);
            if (shared < 0) near_pairs.emplace_back(a, b);
            if (shared >= 0 && apart[static_cast<std::size_t>(b - a == 1 ? a : m - 1)]) continue;
            if (only_pairs && !std::binary_search(only_pairs->begin(), only_pairs->end(),
                                                  std::make_pair(a, b)))
                continue;
            own_pair_crossings(s, f, m, a, b, shared, neighbours, c, sides, cxs, cys, thin_lens,
                               end_contacts, &thin_places);
        }
    }
}

// A thin lens between neighbouring segments is gone once the points are
// rounded, unless another pass of the contour runs into it: its crossings
// with the lens's sides are cut, and with the lens's own crossing left out
// the loops cut there come out crossing each other where the lens's sides
// meet (a stroke's arc end and the straight side that leaves its corner back
// along it, both crossed by a third side). Such a lens's place is taken as
// the crossing it is: added to sides and cxs, cys where some crossing in
// sides lies on a side of the lens between the shared point and the place
// (m segments; the pair of the last segment and the first shares the
// contour's start).
void take_crossed_thin_lenses(const std::vector<ThinLens> &thin_places, int m,
                              std::vector<CrossSide> &sides, std::vector<float> &cxs,
                              std::vector<float> &cys) {
    const std::size_t crossing_sides = sides.size();
    for (const ThinLens &t : thin_places) {
        // Where the segments' shared point is the start of the first one.
        const bool wraps = t.a.seg == 0 && t.b.seg == m - 1;
        bool entered = false;
        for (std::size_t k = 0; k < crossing_sides && !entered; ++k) {
            const CrossSide &c = sides[k];
            if (c.seg == t.a.seg)
                entered = wraps ? c.pos < t.a.pos : c.pos > t.a.pos;
            else if (c.seg == t.b.seg)
                entered = wraps ? c.pos > t.b.pos : c.pos < t.b.pos;
        }
        if (!entered) continue;
        bool seen = false;
        for (std::size_t k = 0; k < cxs.size() && !seen; ++k)
            seen = std::fabs(cxs[k] - t.x) < 0.05f && std::fabs(cys[k] - t.y) < 0.05f;
        if (seen) continue;
        const int id = static_cast<int>(cxs.size());
        cxs.push_back(t.x);
        cys.push_back(t.y);
        sides.push_back({t.a.seg, t.a.pos, id});
        sides.push_back({t.b.seg, t.b.pos, id});
    }
}

// find_own_crossings where every box is finite and in order, without the
// crossings' order (their points and sides serve only to tell that there
// are some): the pairs the sweep meets are the same in any order. Those of
// neighbours are always among them (both boxes hold the shared point): they
// are taken along the contour, the others by the sweep. contact_pairs gets
// the pairs that gave a crossing or a thin lens. apart and open_pairs (its
// first opens entries) as neighbours_apart_along gives them.
void find_own_crossings_unordered(const HlContourSet &s, const std::vector<HlContourSet::Box> &box,
                                  const std::vector<char> &apart,
                                  const std::vector<int> &open_pairs, int opens,
                                  std::vector<CrossSide> &sides, std::vector<float> &cxs,
                                  std::vector<float> &cys, bool neighbours,
                                  std::vector<std::pair<int, int>> &near_pairs, bool &thin_lens,
                                  std::vector<std::pair<int, int>> &contact_pairs,
                                  bool end_contacts) {
    near_pairs.clear();
    thin_lens = false;
    contact_pairs.clear();
    const int f = s.contour_first(1) - 1, l = s.contour_last(1) - 1;
    const int m = l - f + 1;
    HlContact c;
    auto take_pair = [&](int a, int b, int shared) {
        if (own_pair_crossings(s, f, m, a, b, shared, neighbours, c, sides, cxs, cys, thin_lens,
                               end_contacts))
            contact_pairs.emplace_back(a, b);
    };
    // Those the boxes left open, in order along the contour (the pair of the
    // last segment and the first last).
    for (int t = 0; t < opens; ++t) {
        const int k = open_pairs[static_cast<std::size_t>(t)];
        if (apart[static_cast<std::size_t>(k)]) continue;
        if (k + 1 < m)
            take_pair(k, k + 1, f + k + 1);
        else if (m > 2)
            take_pair(0, m - 1, f);
    }
    // The boxes in the order of the sweep, by their left ends (ties in any
    // order), each with its segment (kept from call to call).
    static thread_local std::vector<std::uint64_t> keys;
    left_end_keys(box, keys);
    sort_keys_by_runs(keys);
    // Each box with its segment and the box grown by a unit on every side
    // (as boxes_meet grows it), both with their ends as a box holds them.
    struct Swept {
        float xmax, xmin, ymax, ymin;
        float gxmax, gxmin, gymax, gymin;
        int seg;
    };
    // One more entry past the last, its left end not a number: no right
    // end reaches it, so the sweep stops there without a count.
    static thread_local std::vector<Swept> swept;
    const std::size_t n = keys.size();
    swept.resize(n + 1);
#if defined(__SSE2__)
    // (The box and the grown one four ends at a time: x - 1 is x + -1.)
    const __m128 grow = _mm_setr_ps(1.f, -1.f, 1.f, -1.f);
#endif
    for (std::size_t u = 0; u < n; ++u) {
        const int g = static_cast<int>(keys[u] & 0xffffffffu);
        const HlContourSet::Box &b = box[static_cast<std::size_t>(g)];
        Swept &w = swept[u];
#if defined(__SSE2__)
        const __m128 e = _mm_loadu_ps(&b.xmax);
        _mm_storeu_ps(&w.xmax, e);
        _mm_storeu_ps(&w.gxmax, _mm_add_ps(e, grow));
        w.seg = g;
#else
        w = {b.xmax, b.xmin, b.ymax, b.ymin, b.xmax + 1.f, b.xmin - 1.f, b.ymax + 1.f,
             b.ymin - 1.f, g};
#endif
    }
    swept[n].xmin = std::numeric_limits<float>::quiet_NaN();
    static thread_local std::vector<const Swept *> met_boxes;
    if (met_boxes.size() < n) met_boxes.resize(n);
    // (Read through local pointers: the pairs taken may change anything
    // for all the compiler knows.)
    const Swept *const sweep = swept.data();
    const Swept **const met = met_boxes.data();
    for (std::size_t u = 0; u < n; ++u) {
        const Swept &bu = sweep[u];
        // u's box grown by two units in y: whichever box is grown below, the
        // boxes meet only where bv's reaches into this in y. (With the lower
        // one bu, bu.gymax >= bv.ymin, and bu.ymax + 2 rounds to no less.
        // With bv, bv.ymin - 1 rounds to at most bu.ymax: where that
        // subtraction is exact or rounds by at most a unit, bv.ymin lies at
        // most 2 above bu.ymax; where a float's step there is more than 2 it
        // rounds back to bv.ymin itself, which so lies at most at bu.ymax.
        // The bottom likewise.)
        const float reach_top = bu.ymax + 2.f, reach_bottom = bu.ymin - 2.f;
        // The boxes after u that reach into its grown box in y, found first
        // by a loop that writes each down and counts it where it is kept (no
        // branch on the test, whose outcome follows no pattern), then taken
        // in the same order.
        std::size_t met_count = 0;
        for (const Swept *next = sweep + u + 1; next->xmin <= bu.gxmax; ++next) {
            met[met_count] = next;
            met_count += static_cast<std::size_t>(static_cast<int>(next->ymin <= reach_top) &
                                                  static_cast<int>(next->ymax >= reach_bottom));
        }
        for (std::size_t k = 0; k < met_count; ++k) {
            const Swept &bv = *met[k];
            const int d = bu.seg - bv.seg;
            if (d == 1 || d == -1 || d == m - 1 || d == 1 - m) continue; // neighbours: taken above
            // The test of boxes_meet, the lower segment's box grown. Boxes in
            // order swept by their left ends (bu.xmin <= bv.xmin) answer two of
            // its x tests already: with bu lower, its grown right end against
            // bv's left end is the loop's test, and its grown left end lies
            // at most at bu.xmin, so at most at bv.xmax; with bv lower, its
            // grown right end lies at least at bv.xmin, so at least at bu.xmin.
            const bool u_lower = d < 0;
            if (u_lower ? !(bu.gymax >= bv.ymin && bu.gymin <= bv.ymax)
                        : !(bv.gxmin <= bu.xmax && bv.gymax >= bu.ymin && bv.gymin <= bu.ymax))
                continue;
            const int a = u_lower ? bu.seg : bv.seg, b = u_lower ? bv.seg : bu.seg;
            near_pairs.emplace_back(a, b);
            take_pair(a, b, -1);
        }
    }
}

// Whether working point v of contour 1 of the set (from working point f, m
// segments) touches its segment b, whose box spans ymin..ymax in y, closer
// than touch, and where along b: not where b is one of v's own segments or
// where the touch is one at a neighbour of v.
// Whether (px, py) surely lies farther than touch from segment i -> j as
// hl_point_segment_distance reads it (its distance, rounded to a float, above
// touch), told without the nearest point. No point of a line lies nearer
// than the point's distance from the line. The nearest point of an arc is
// either its circle's point on the ray from the centre (at the difference
// of the point's distance from the centre and the radius) or one of its
// ends, no nearer than the difference of that distance and the end's own
// distance from the centre. These bounds, read here with roundings of their
// own, are taken with a margin far above the rounding of either reading
// (some ten steps of a double at the size of the coordinates) and above a
// float's step at touch. false where a value is not a number or infinite.
inline bool surely_beyond(const HlContourSet &s, int i, int j, float px, float py, float touch) {
    const double ax = s.x[i], ay = s.y[i], bx = s.x[j], by = s.y[j], x = px, y = py;
    const double size = 1.0 + std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by) +
                        std::fabs(x) + std::fabs(y);
    if (hl_kind_unit(s.kind[i]) == 1 && s.r[i] != 0.f) {
        const double cx = s.cx[i], cy = s.cy[i];
        const double ua = ax - cx, va = ay - cy, ub = bx - cx, vb = by - cy, u = x - cx, v = y - cy;
        const double ra = std::sqrt(ua * ua + va * va), rb = std::sqrt(ub * ub + vb * vb);
        const double rp = std::sqrt(u * u + v * v);
        const double margin =
            1e-7 * (size + std::fabs(cx) + std::fabs(cy) + ra + rb + rp) + 1e-6 * touch;
        return std::min(std::fabs(rp - ra), std::fabs(rp - rb)) > touch + margin;
    }
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    if (!(l2 > 0.0)) return false;
    const double across = std::fabs((x - ax) * dy - (y - ay) * dx) / std::sqrt(l2);
    return across > touch + 1e-7 * size + 1e-6 * touch;
}

bool point_touches(const HlContourSet &s, int f, int m, int v, int b, float ymin, float ymax,
                   float touch, float &pos) {
    const float px = s.x[f + v], py = s.y[f + v];
    if (b == v || b + 1 == v || (b + 1 == m && v == 0)) return false; // the point's own segments
    if (py < ymin - touch || py > ymax + touch) return false;
    const int end = b + 1 < m ? f + b + 1 : f;
    if (surely_beyond(s, f + b, end, px, py, touch)) return false;
    const float dist = hl_point_segment_distance(s, f + b, end, px, py, pos);
    if (dist > touch) return false;
    // A touch at the far end of b is one at the point after it: none when
    // that point is a neighbour of v.
    const int nb = (b + 1) % m;
    const float far_x = s.x[f + nb], far_y = s.y[f + nb];
    const bool at_far_end = std::fabs(far_x - px) <= touch && std::fabs(far_y - py) <= touch;
    if (at_far_end && ((nb + 1) % m == v || (v + 1) % m == nb)) return false;
    // Likewise at its start, the point after v.
    const bool at_start = std::fabs(s.x[f + b] - px) <= touch && std::fabs(s.y[f + b] - py) <= touch;
    return !(at_start && (v + 1) % m == b);
}

// Whether some point of a pair of near segments (as find_own_crossings
// gives them) touches the other segment of the pair where the sweep of
// find_own_touches would try it: whether that finds any place at all.
bool some_point_touches(const HlContourSet &s, const std::vector<HlContourSet::Box> &box,
                        const std::vector<std::pair<int, int>> &near, float touch) {
    const int f = s.contour_first(1) - 1, m = s.contour_last(1) - f;
    for (const auto &pq : near)
        for (int side = 0; side < 2; ++side) {
            const int a = side == 0 ? pq.first : pq.second, b = side == 0 ? pq.second : pq.first;
            const HlContourSet::Box &bb = box[static_cast<std::size_t>(b)];
            for (const int v : {a, (a + 1) % m}) {
                const float px = s.x[f + v];
                float pos = 0.f;
                if (bb.xmin <= px + touch && !(bb.xmax < px - touch) &&
                    point_touches(s, f, m, v, b, bb.ymin, bb.ymax, touch, pos))
                    return true;
            }
        }
    return false;
}

// The places where contour 1 of the set touches itself: a working point that
// lies on a segment that is not one of its own two (on its inside or at one
// of its ends), closer than touch. Each gives a crossing with a side at the
// point (position 0 on its segment) and a side on the other segment; places
// already listed are skipped. box and seg_order as for find_own_crossings.
// With near (pairs of segments that are not neighbours and whose boxes come
// within a unit, all boxes finite and the touch at most half a unit), only
// the points of one segment of such a pair are tried on the other: a point
// touching a segment lies within the touch of it, so one of the point's own
// segments is such a pair's with it. They are tried in the order of the
// sweep, which gives the same places in the same order. near_touch: some
// point of those pairs is known to touch (some_point_touches said so).
void find_own_touches(const HlContourSet &s, const std::vector<HlContourSet::Box> &box,
                      const std::vector<int> &seg_order, std::vector<CrossSide> &sides,
                      std::vector<float> &cxs, std::vector<float> &cys, float kTouch,
                      const std::vector<std::pair<int, int>> *near = nullptr,
                      bool near_touch = false) {
    const int f = s.contour_first(1) - 1, l = s.contour_last(1) - 1;
    const int m = l - f + 1;
    if (m < 4) return;
    auto touches = [&](int v, int b, float ymin, float ymax, float &pos) {
        return point_touches(s, f, m, v, b, ymin, ymax, kTouch, pos);
    };
    // With near pairs, the points are mostly far from every segment they
    // are tried on: where none touches, no order is needed.
    if (near && !near_touch && !some_point_touches(s, box, *near, kTouch)) return;
    static thread_local std::vector<int> pt_order;
    order_by_key(m, [&s, f](int i) { return s.x[f + i]; }, pt_order);
    // Point v against segment b, once the sweep has b among the segments
    // its box reaches.
    auto consider = [&](int v, int b, float ymin, float ymax) {
        float pos = 0.f;
        if (!touches(v, b, ymin, ymax, pos)) return;
        const float px = s.x[f + v], py = s.y[f + v];
        bool seen = false;
        for (std::size_t q = 0; q < cxs.size() && !seen; ++q)
            seen = std::fabs(cxs[q] - px) < 0.05f && std::fabs(cys[q] - py) < 0.05f;
        if (seen) return;
        const int id = static_cast<int>(cxs.size());
        cxs.push_back(px);
        cys.push_back(py);
        sides.push_back({v, 0.f, id});
        sides.push_back({b, pos, id});
    };
    if (near) {
        static thread_local std::vector<int> pt_rank, seg_rank;
        pt_rank.resize(static_cast<std::size_t>(m));
        seg_rank.resize(static_cast<std::size_t>(m));
        for (int k = 0; k < m; ++k) {
            pt_rank[static_cast<std::size_t>(pt_order[static_cast<std::size_t>(k)])] = k;
            seg_rank[static_cast<std::size_t>(seg_order[static_cast<std::size_t>(k)])] = k;
        }
        // (rank of the point, rank of the segment) of every pair to try, as
        // one number that orders as the pair (ranks are not negative).
        static thread_local std::vector<std::uint64_t> tries;
        tries.clear();
        tries.reserve(4 * near->size());
        auto pair_key = [](int point_rank, int seg_rank_) {
            return static_cast<std::uint64_t>(point_rank) << 32 | static_cast<std::uint32_t>(seg_rank_);
        };
        for (const auto &pq : *near)
            for (int side = 0; side < 2; ++side) {
                const int a = side == 0 ? pq.first : pq.second, b = side == 0 ? pq.second : pq.first;
                const int rb = seg_rank[static_cast<std::size_t>(b)];
                tries.push_back(pair_key(pt_rank[static_cast<std::size_t>(a)], rb));
                tries.push_back(pair_key(pt_rank[static_cast<std::size_t>((a + 1) % m)], rb));
            }
        // The pairs in order, once each. Where they are many to the
        // contour's segments (a thin stroke, each side near the other), a
        // table of a bit for every (point rank, segment rank), read in that
        // order, gives them with less work than sorting: the same keys in
        // the same order.
        const std::size_t ranks = static_cast<std::size_t>(m);
        if (ranks * ranks <= 32 * tries.size()) {
            static thread_local std::vector<std::uint64_t> tried;
            tried.assign((ranks * ranks + 63) / 64, 0);
            for (const std::uint64_t t : tries) {
                const std::size_t bit =
                    static_cast<std::size_t>(t >> 32) * ranks + (t & 0xffffffffu);
                tried[bit >> 6] |= std::uint64_t{1} << (bit & 63);
            }
            tries.clear();
            for (std::size_t w = 0; w < tried.size(); ++w)
                for (std::uint64_t word = tried[w]; word != 0; word &= word - 1) {
                    const std::size_t bit = w * 64 + static_cast<std::size_t>(__builtin_ctzll(word));
                    tries.push_back(
                        pair_key(static_cast<int>(bit / ranks), static_cast<int>(bit % ranks)));
                }
        } else {
            std::sort(tries.begin(), tries.end());
            tries.erase(std::unique(tries.begin(), tries.end()), tries.end());
        }
        for (const std::uint64_t t : tries) {
            const int v = pt_order[static_cast<std::size_t>(t >> 32)];
            const int b = seg_order[static_cast<std::size_t>(t & 0xffffffffu)];
            const float px = s.x[f + v];
            const HlContourSet::Box &bb = box[static_cast<std::size_t>(b)];
            // Reached by the sweep and not yet passed.
            if (!(bb.xmin <= px + kTouch) || bb.xmax < px - kTouch) continue;
            consider(v, b, bb.ymin, bb.ymax);
        }
        return;
    }
    // The segments whose boxes the sweep has reached and not yet passed,
    // with the parts of their boxes that the sweep reads.
    struct Active {
        int b;
        float xmax, ymin, ymax;
    };
    std::vector<Active> active;
    std::size_t next_seg = 0;
    for (int v : pt_order) {
        const float px = s.x[f + v];
        while (next_seg < seg_order.size() && box[seg_order[next_seg]].xmin <= px + kTouch) {
            const int b = seg_order[next_seg++];
            active.push_back({b, box[b].xmax, box[b].ymin, box[b].ymax});
        }
        std::size_t keep = 0;
        for (std::size_t k = 0; k < active.size(); ++k) {
            const Active a = active[k];
            if (a.xmax < px - kTouch) continue; // passed for good
            active[keep++] = a;
            consider(v, a.b, a.ymin, a.ymax);
        }
        active.resize(keep);
    }
}

// The point dist along working segment g (of the contour from working point
// f, m segments) from (tx, ty) on it, forwards or backwards; false where the
// segment gives none (no length, an arc without a radius).
bool point_along(const HlContourSet &s, int f, int m, int g, double tx, double ty, double dist,
                 bool forwards, double &px, double &py) {
    const int i = f + g, j = g + 1 < m ? f + g + 1 : f;
    const double ex = forwards ? s.x[j] : s.x[i], ey = forwards ? s.y[j] : s.y[i];
    const double left = std::hypot(ex - tx, ey - ty);
    if (!(left > 0.0)) return false;
    dist = std::min(dist, 0.5 * left);
    if (hl_kind_unit(s.kind[i]) != 1 || s.r[i] == 0.f) {
        px = tx + dist * (ex - tx) / left;
        py = ty + dist * (ey - ty) / left;
        return true;
    }
    const double cx = s.cx[i], cy = s.cy[i];
    const double vx = tx - cx, vy = ty - cy, rad = std::hypot(vx, vy);
    if (!(rad > 0.0) || !std::isfinite(rad)) return false;
    // Counter-clockwise for a positive radius travelled forwards.
    const double turn = ((s.r[i] > 0.f) == forwards ? 1.0 : -1.0) * dist / rad;
    const double cs = std::cos(turn), sn = std::sin(turn);
    px = cx + vx * cs - vy * sn;
    py = cy + vx * sn + vy * cs;
    return true;
}

// The ways in and out of the pass of the contour through side c at (tx,
// ty), as angles: each read a couple of units before and after the place
// (where the place is its working point, before it on the segment before;
// where it ends its segment, after it on the next). false where a segment
// gives no point there; with skip_points, segments of no length are passed
// over first.
bool pass_ways(const HlContourSet &s, const CrossSide &c, float tx, float ty, double &in,
               double &out, bool skip_points = false) {
    const int f = s.contour_first(1) - 1, m = s.contour_last(1) - f;
    constexpr double kReach = 2.0;
    const int g = c.seg, prev = g > 0 ? g - 1 : m - 1;
    const int i = f + g;
    const bool at_start = std::fabs(s.x[i] - tx) <= 1e-3f && std::fabs(s.y[i] - ty) <= 1e-3f;
    const int j = g + 1 < m ? f + g + 1 : f;
    const bool at_end = std::fabs(s.x[j] - tx) <= 1e-3f && std::fabs(s.y[j] - ty) <= 1e-3f;
    double ix, iy, ox, oy;
    int before = at_start ? prev : g, after = at_end ? (g + 1) % m : g;
    // Past segments of no length (a point repeated), where asked.
    auto no_length = [&](int h) {
        const int e = h + 1 < m ? f + h + 1 : f;
        return s.x[f + h] == s.x[e] && s.y[f + h] == s.y[e];
    };
    for (int k = 0; skip_points && k < m && no_length(before); ++k) before = (before + m - 1) % m;
    for (int k = 0; skip_points && k < m && no_length(after); ++k) after = (after + 1) % m;
    if (!point_along(s, f, m, before, tx, ty, kReach, false, ix, iy) ||
        !point_along(s, f, m, after, tx, ty, kReach, true, ox, oy))
        return false;
    in = std::atan2(iy - ty, ix - tx);
    out = std::atan2(oy - ty, ox - tx);
    return true;
}

// Whether the two passes of the contour through the place where it touches
// itself (sides a and b, at (tx, ty)) only touch there: the way each comes
// in and goes out lies on one side of the other, so that swapping their
// continuations would make them cross.
bool passes_only_touch(const HlContourSet &s, const CrossSide &a, const CrossSide &b, float tx,
                       float ty) {
    double ang[4];
    if (!pass_ways(s, a, tx, ty, ang[0], ang[1]) || !pass_ways(s, b, tx, ty, ang[2], ang[3]))
        return false;
    // The counter-clockwise turn from the first pass's way in to each other
    // way: b's two ways both on one side of a's when neither lies between
    // a's in and out.
    auto from_in = [&](double t) {
        double d = t - ang[0];
        while (d < 0.0) d += kTwoPi;
        while (d >= kTwoPi) d -= kTwoPi;
        return d;
    };
    const double out_a = from_in(ang[1]), in_b = from_in(ang[2]), out_b = from_in(ang[3]);
    constexpr double kClear = 1e-4;
    for (const double t : {out_a, in_b, out_b})
        if (t < kClear || t > kTwoPi - kClear) return false;
    if (std::fabs(in_b - out_a) < kClear || std::fabs(out_b - out_a) < kClear) return false;
    return (in_b < out_a) == (out_b < out_a);
}

// How near (units) a segment must come to a place where its contour touches
// itself for the contact kernels to be asked whether it meets the passes
// through the place there (see find_passes_near_touches).
constexpr float kPassReach = 1.0f;

// A segment of a contour with an end at a place: its number, and whether it
// starts there (else it ends there).
struct EndAtPlace {
    int seg;
    bool starts;
};

// Whether segment g of contour 1 of the set (from working point f, m
// segments) meets one of the segments with an end at a place (ends) in a
// contact that is no clean crossing and runs on into that end: the kernels
// read g as passing through the place, however far its nearest point lies
// from it (a long arc that crosses three of the sides leaving a corner within
// a quarter of a unit of it, at angles that make each contact run on into the
// corner, while it comes no nearer the corner than 0.106).
bool meets_place_in_contact(const HlContourSet &s, int f, int m, int g,
                            const std::vector<EndAtPlace> &ends) {
    const int ng = g + 1 < m ? f + g + 1 : f;
    for (const EndAtPlace &e : ends) {
        if (e.seg == g) continue;
        const int nh = e.seg + 1 < m ? f + e.seg + 1 : f;
        HlContact c;
        bool g_first = true;
        hl_segment_contact(s, f + g, ng, f + e.seg, nh, c, g_first);
        const int ch = g_first ? 1 : 0;
        for (int q = 0; q < c.count; ++q) {
            if (c.kind[q] != 15 && c.kind[q] != 16) continue;
            // An entry moved onto the segment's start, an exit onto its end.
            const int code = c.code[ch][q];
            if (e.starts ? code > 10 && code < 20 : code > 20 && code < 30) return true;
        }
    }
    return false;
}

// The other passes of contour 1 of the set (from working point f, m
// segments) that go by a place where it touches itself (the touches' sides
// from `from` on, two to a place) farther than touch but within kPassBand,
// or within kPassReach where the contact kernels read it as passing through
// the place (meets_place_in_contact), each as one more side of that place at
// its segment's point nearest the place. There the contact kernels meet the
// passes through the place in contacts that are no clean crossings, and the
// touch search does not reach such a pass: it was cut nowhere near the
// place. A pass is a run of segments one after the other that all pass so;
// one with a side there already (of this place or of one beside it) is left
// alone, as is one within the touch (the touch search found the place on it first).
// With at_points_passed_twice, one within the touch is taken too where the
// place is a point the contour passes twice (the touch's other side lies on
// a point of its own): the touch search keeps one touch to a point, that of
// the other pass through it, and a third pass a hundredth of a unit off the
// point was cut nowhere there.
void find_passes_near_touches(const HlContourSet &s, const std::vector<HlContourSet::Box> &box,
                              std::size_t from, std::vector<CrossSide> &sides,
                              const std::vector<float> &cxs, const std::vector<float> &cys,
                              float touch, bool at_points_passed_twice) {
    const int f = s.contour_first(1) - 1, m = s.contour_last(1) - f;
    const std::size_t to = sides.size();
    std::vector<float> dist(static_cast<std::size_t>(m)), at(static_cast<std::size_t>(m));
    std::vector<int> near;
    std::vector<EndAtPlace> ends;
    // The sides listed on entry by their segments (those of segment g at
    // on_seg[seg_from[g]] on), for the question below whether one of them
    // lies on a segment near a place: the answer is the same in any order.
    std::vector<int> seg_from(static_cast<std::size_t>(m) + 1, 0), on_seg(to);
    for (std::size_t q = 0; q < to; ++q) {
        const int g = sides[q].seg;
        if (g >= 0 && g < m) ++seg_from[static_cast<std::size_t>(g) + 1];
    }
    for (int g = 0; g < m; ++g)
        seg_from[static_cast<std::size_t>(g) + 1] += seg_from[static_cast<std::size_t>(g)];
    {
        std::vector<int> filled(seg_from.begin(), seg_from.end() - 1);
        for (std::size_t q = 0; q < to; ++q) {
            const int g = sides[q].seg;
            if (g >= 0 && g < m)
                on_seg[static_cast<std::size_t>(filled[static_cast<std::size_t>(g)]++)] =
                    static_cast<int>(q);
        }
    }
    for (std::size_t t = from; t + 1 < to; t += 2) {
        const int id = sides[t].crossing;
        const float px = cxs[static_cast<std::size_t>(id)], py = cys[static_cast<std::size_t>(id)];
        // Whether the touch's other side lies on an end of its segment
        // exactly at the place: a point the contour passes twice.
        const int other = sides[t + 1].seg;
        const int other_end = other + 1 < m ? f + other + 1 : f;
        const bool passed_twice = at_points_passed_twice && other >= 0 && other < m &&
                                  ((s.x[f + other] == px && s.y[f + other] == py) ||
                                   (s.x[other_end] == px && s.y[other_end] == py));
        near.clear();
        // The segments with an end at the place, found where a segment
        // beyond kPassBand is to be read against them.
        bool ends_found = false;
        const auto passes_in_contact = [&](int g) {
            if (!ends_found) {
                ends.clear();
                for (int h = 0; h < m; ++h) {
                    const int nh = h + 1 < m ? f + h + 1 : f;
                    if (s.x[f + h] == px && s.y[f + h] == py) ends.push_back({h, true});
                    else if (s.x[nh] == px && s.y[nh] == py) ends.push_back({h, false});
                }
                ends_found = true;
            }
            return meets_place_in_contact(s, f, m, g, ends);
        };
        for (int g = 0; g < m; ++g) {
            const HlContourSet::Box &b = box[static_cast<std::size_t>(g)];
            if (px < b.xmin - kPassBand || px > b.xmax + kPassBand || py < b.ymin - kPassBand ||
                py > b.ymax + kPassBand)
                continue;
            float pos = 0.f;
            const float d = hl_point_segment_distance(s, f + g, g + 1 < m ? f + g + 1 : f, px, py, pos);
            if (!(d <= kPassBand) && !(d <= kPassReach && passes_in_contact(g))) continue;
            near.push_back(g);
            dist[static_cast<std::size_t>(g)] = d;
            at[static_cast<std::size_t>(g)] = pos;
        }
        if (near.size() < 3) continue; // no more than the two passes of the touch
        // The runs, each from a segment whose one before is not near.
        auto is_near = [&near](int g) { return std::binary_search(near.begin(), near.end(), g); };
        for (const int g0 : near) {
            if (static_cast<int>(near.size()) < m && is_near((g0 + m - 1) % m)) continue;
            int best = g0;
            bool touched = false;
            for (int g = g0, k = 0; k < m && is_near(g); g = (g + 1) % m, ++k) {
                // A side there already (of this place, or of a crossing or
                // touch listed beside it) has the pass.
                const auto ug = static_cast<std::size_t>(g);
                for (int e = seg_from[ug]; e < seg_from[ug + 1] && !touched; ++e) {
                    const CrossSide &side = sides[static_cast<std::size_t>(on_seg[static_cast<std::size_t>(e)])];
                    const std::size_t c = static_cast<std::size_t>(side.crossing);
                    touched = std::fabs(cxs[c] - px) <= kPassBand && std::fabs(cys[c] - py) <= kPassBand;
                }
                if (dist[static_cast<std::size_t>(g)] < dist[static_cast<std::size_t>(best)]) best = g;
            }
            if (!touched && (passed_twice || dist[static_cast<std::size_t>(best)] > touch))
                sides.push_back({best, at[static_cast<std::size_t>(best)], id});
        }
    }
}

// The count of the loops the ways next make (its cycles); seen is scratch.
int loop_count(const std::vector<int> &next, std::vector<char> &seen) {
    seen.assign(next.size(), 0);
    int loops = 0;
    for (std::size_t s0 = 0; s0 < next.size(); ++s0) {
        if (seen[s0]) continue;
        ++loops;
        for (std::size_t u = s0; !seen[u]; u = static_cast<std::size_t>(next[u])) seen[u] = 1;
    }
    return loops;
}

// Joins the ways of the passes through one place (augmented points uses,
// each followed by its own way out, ways their angles in and out) so that
// the loops through it touch there but do not cross: each way in takes a
// way out such that no two joins cross around the place. The two passes of
// the touch there (touch_pass) swap their ways (keep them, with keep) and
// the others keep theirs where that crosses nothing; else, of the joinings that cross nothing, the
// one that makes the most loops is taken (the passes part into loops that
// only touch there, as two passes that touch swap their ways), the first in
// the order of the ways out on a tie. false, next untouched, where
// the passes are too many to try.
bool join_ways_at_place(const std::vector<int> &uses, const std::vector<double> &ways_in,
                        const std::vector<double> &ways_out, const std::vector<char> &touch_pass,
                        bool keep, std::vector<int> &next) {
    const std::size_t k = uses.size();
    constexpr std::size_t kMostPasses = 6;
    if (k > kMostPasses) return false;
    struct Way {
        double angle;
        int pass;
        bool in;
    };
    std::vector<Way> ways;
    for (std::size_t p = 0; p < k; ++p) {
        auto norm = [](double a) { return a < 0.0 ? a + kTwoPi : a; };
        ways.push_back({norm(ways_in[p]), static_cast<int>(p), true});
        ways.push_back({norm(ways_out[p]), static_cast<int>(p), false});
    }
    std::sort(ways.begin(), ways.end(), [](const Way &a, const Way &b) { return a.angle < b.angle; });
    // Where each way lies around the place; ways along one angle (a
    // stretch the contour runs there and back) share a place.
    std::vector<int> at_in(k), at_out(k);
    int at = 0;
    for (std::size_t w = 0; w < ways.size(); ++w) {
        if (w > 0 && ways[w].angle - ways[w - 1].angle >= 1e-6) ++at;
        (ways[w].in ? at_in : at_out)[static_cast<std::size_t>(ways[w].pass)] = at;
    }
    auto between = [](int a, int b, int c) { // c strictly inside the turn from a to b
        return a < b ? a < c && c < b : c > a || c < b;
    };
    // Two joins cross where the ends of one lie on both sides of the other,
    // none of the four ways sharing a place with another.
    auto cross = [&](int a, int b, int c, int d) {
        if (a == b || a == c || a == d || b == c || b == d || c == d) return false;
        return between(a, b, c) != between(a, b, d);
    };
    std::vector<int> outs(k);
    for (std::size_t p = 0; p < k; ++p) outs[p] = next[static_cast<std::size_t>(uses[p])];
    auto crossing = [&](const std::vector<int> &joined) {
        for (std::size_t p = 0; p < k; ++p)
            for (std::size_t q = p + 1; q < k; ++q)
                if (cross(at_in[p], at_out[static_cast<std::size_t>(joined[p])], at_in[q],
                          at_out[static_cast<std::size_t>(joined[q])]))
                    return true;
        return false;
    };
    // The two passes of the touch swapped (or keeping their ways, with
    // keep), the others keeping theirs: taken where that crosses nothing.
    std::vector<int> joined(k);
    int first = -1, touches = 0;
    for (std::size_t p = 0; p < k; ++p) {
        joined[p] = static_cast<int>(p);
        if (!touch_pass[p]) continue;
        ++touches;
        if (first < 0)
            first = static_cast<int>(p);
        else if (!keep)
            std::swap(joined[p], joined[static_cast<std::size_t>(first)]);
    }
    if (touches == 2 && !crossing(joined)) {
        for (std::size_t p = 0; p < k; ++p)
            next[static_cast<std::size_t>(uses[p])] = outs[static_cast<std::size_t>(joined[p])];
        return true;
    }
    std::vector<int> best;
    for (std::size_t p = 0; p < k; ++p) joined[p] = static_cast<int>(p);
    std::vector<char> seen;
    int most = -1;
    do {
        if (crossing(joined)) continue;
        for (std::size_t p = 0; p < k; ++p)
            next[static_cast<std::size_t>(uses[p])] = outs[static_cast<std::size_t>(joined[p])];
        const int loops = loop_count(next, seen);
        if (loops > most) {
            most = loops;
            best = joined;
        }
    } while (std::next_permutation(joined.begin(), joined.end()));
    if (most < 0) {
        for (std::size_t p = 0; p < k; ++p) next[static_cast<std::size_t>(uses[p])] = outs[p];
        return false;
    }
    for (std::size_t p = 0; p < k; ++p)
        next[static_cast<std::size_t>(uses[p])] = outs[static_cast<std::size_t>(best[p])];
    return true;
}

struct Loop {
    std::vector<HlPoint> pts; // open: the closing point left out; pts[0] a crossing
    std::vector<int> via; // the augmented points that start its stretches of the contour
    int depth = 0;
    int top = -1;
    double px = 0.0, py = 0.0; // a point just inside the loop's left side
    bool crossings_only = false; // every point one where the contour crosses or touches itself
};

// Splits a cycle of augmented points (loop traced along the swapped ways)
// where it passes one crossing twice: both its passes there were swapped,
// so the cycle only touches itself at that point, and the two cycles it
// parts into touch there without crossing. Each is then kept or dropped on
// its own. Read whole, a cycle that runs from one such crossing to another
// along two passes in the same direction holds the part between them once
// and the parts beyond twice; where the merge driver cuts a result along
// its turn, that part (a triangle of three crossings close together, wound
// once where the strokes beside it wind twice) went out of the ink.
void split_at_crossings_passed_twice(const std::vector<int> &cycle,
                                     const std::vector<int> &at_crossing,
                                     const std::vector<char> &swapped,
                                     std::vector<std::vector<int>> &out) {
    std::vector<std::vector<int>> todo{cycle};
    while (!todo.empty()) {
        std::vector<int> c = std::move(todo.back());
        todo.pop_back();
        std::size_t a = 0, b = 0;
        bool found = false;
        for (std::size_t i = 0; i < c.size() && !found; ++i) {
            const int id = at_crossing[static_cast<std::size_t>(c[i])];
            if (id < 0 || !swapped[static_cast<std::size_t>(id)]) continue;
            for (std::size_t j = i + 1; j < c.size() && !found; ++j)
                if (at_crossing[static_cast<std::size_t>(c[j])] == id) {
                    a = i;
                    b = j;
                    found = true;
                }
        }
        if (!found) {
            out.push_back(std::move(c));
            continue;
        }
        std::vector<int> inner(c.begin() + static_cast<std::ptrdiff_t>(a),
                               c.begin() + static_cast<std::ptrdiff_t>(b));
        std::vector<int> outer(c.begin() + static_cast<std::ptrdiff_t>(b), c.end());
        outer.insert(outer.end(), c.begin(), c.begin() + static_cast<std::ptrdiff_t>(a));
        todo.push_back(std::move(inner));
        todo.push_back(std::move(outer));
    }
}

// Whether a loop is thinner than a unit on average (twice its area under
// its perimeter).
bool thin_loop(const Loop &lp) {
    const std::size_t n = lp.pts.size();
    double area2 = 0.0, perimeter = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const HlPoint &p = lp.pts[k], &q = lp.pts[(k + 1) % n];
        area2 += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        perimeter += std::hypot(static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y);
    }
    return std::fabs(area2) < perimeter;
}

// Whether a loop of three points is so thin.
bool thin_speck(const Loop &lp) { return lp.pts.size() == 3 && thin_loop(lp); }

// Whether a loop is such a speck between three crossings crowded within a
// few units, which the rounding of the result to whole units flattens into
// a pinch or a stretch run twice.
bool crossing_speck(const Loop &lp) { return lp.crossings_only && thin_speck(lp); }

// Whether some loop traced along next (from the augmented points at
// crossings) passes one crossing twice.
bool some_loop_passes_twice(const std::vector<int> &next, const std::vector<int> &at_crossing) {
    const std::size_t M = next.size();
    std::vector<bool> used(M, false);
    std::vector<int> seen;
    for (std::size_t s0 = 0; s0 < M; ++s0) {
        if (used[s0] || at_crossing[s0] < 0) continue;
        seen.clear();
        for (std::size_t u = s0, guard = 0; !used[u] && guard <= M; ++guard) {
            used[u] = true;
            if (at_crossing[u] >= 0) {
                if (std::find(seen.begin(), seen.end(), at_crossing[u]) != seen.end()) return true;
                seen.push_back(at_crossing[u]);
            }
            u = static_cast<std::size_t>(next[u]);
        }
    }
    return false;
}

// Loads an open point list as one closed contour into the set (reset first).
bool load_loop(HlContourSet &s, const std::vector<HlPoint> &pts, int16_t close_label) {
    s.reset();
    const int m = static_cast<int>(pts.size());
    std::vector<int16_t> lab(static_cast<std::size_t>(m + 1));
    std::vector<float> x(static_cast<std::size_t>(m + 1)), y(static_cast<std::size_t>(m + 1));
    for (int i = 0; i < m; ++i) {
        lab[i] = i == 0 ? int16_t{12} : pts[i].label;
        x[i] = pts[i].x;
        y[i] = pts[i].y;
    }
    lab[m] = close_label;
    x[m] = pts[0].x;
    y[m] = pts[0].y;
    int st = 0;
    hl_build_polygon(s, m + 1, lab.data(), x.data(), y.data(), st);
    return st == 0 && s.contour_count == 1;
}

// What is kept for the outlines and contours searched lately, by their
// points to the bit and how the search was asked: a letter's contours are
// searched again, unchanged, by the next step (the next try of a union, the
// next pass of the cuts, the check after a contouring) before anything moves
// them, and what a search gives depends on those alone. Size entries; the
// oldest makes room for the next.
template <class Kept, std::size_t Size> class ContourMemory {
  public:
    // What is kept for points from..to-1 (array elements, hash h) asked the
    // way `asked` tells, into kept; false where nothing is.
    bool find(std::uint64_t asked, std::uint64_t h, const int16_t *labels, const float *x,
              const float *y, int from, int to, Kept &kept) const {
        const auto m = static_cast<std::size_t>(to - from);
        // The entries whose tag is the hash's, in order: most look-ups find
        // none, and the tags of sixteen entries are read at once.
        const std::uint8_t t = tag_of(h);
        for (std::size_t k0 = 0; k0 < Size; k0 += 16) {
            for (unsigned bits = tags_equal(k0, t); bits != 0; bits &= bits - 1) {
                const std::size_t k = k0 + static_cast<std::size_t>(__builtin_ctz(bits));
                if (hashes_[k] != h) continue;
                const Entry &e = entries_[k];
                if (e.filled && e.asked == asked && e.count == m &&
                    std::memcmp(e.labels.data(), labels + from, m * sizeof(int16_t)) == 0 &&
                    std::memcmp(e.x.data(), x + from, m * sizeof(float)) == 0 &&
                    std::memcmp(e.y.data(), y + from, m * sizeof(float)) == 0) {
                    kept = e.kept;
                    return true;
                }
            }
        }
        return false;
    }
    void keep(std::uint64_t asked, std::uint64_t h, const int16_t *labels, const float *x,
              const float *y, int from, int to, const Kept &kept) {
        hashes_[next_] = h;
        tags_[next_] = tag_of(h);
        Entry &e = entries_[next_];
        next_ = (next_ + 1) % Size;
        e.filled = true;
        e.asked = asked;
        e.count = static_cast<std::size_t>(to - from);
        hl_copy_into(e.labels, labels + from, e.count);
        hl_copy_into(e.x, x + from, e.count);
        hl_copy_into(e.y, y + from, e.count);
        e.kept = kept;
    }
    void forget() {
        for (Entry &e : entries_) e.filled = false;
        next_ = 0;
    }

  private:
    static_assert(Size % 16 == 0, "the tags are read sixteen at a time");
    struct Entry {
        bool filled = false;
        std::uint64_t asked = 0;
        // The points (the first count of each array).
        std::size_t count = 0;
        std::vector<int16_t> labels;
        std::vector<float> x, y;
        Kept kept{};
    };
    // A byte of a hash, folded from all of its bytes.
    static std::uint8_t tag_of(std::uint64_t h) {
        h ^= h >> 32;
        h ^= h >> 16;
        h ^= h >> 8;
        return static_cast<std::uint8_t>(h);
    }
    // Bit j set where entry k0 + j has tag t (of sixteen entries from k0).
    unsigned tags_equal(std::size_t k0, std::uint8_t t) const {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(tags_ + k0));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(t)))));
#else
        unsigned bits = 0;
        for (std::size_t j = 0; j < 16; ++j) bits |= (tags_[k0 + j] == t ? 1u : 0u) << j;
        return bits;
#endif
    }
    std::uint64_t hashes_[Size] = {}; // entry k's hash
    std::uint8_t tags_[Size] = {};    // entry k's tag_of its hash
    Entry entries_[Size];
    std::size_t next_ = 0;
};

// The answers of the searches: fewer than the searches of one letter, they
// serve the steps that follow each other.
using CrossingAnswers = ContourMemory<int, 16>;

// The loops of a contour cut and its thin-lens answer. The tries of a union
// and the passes of a contouring cut the same contours again, unchanged,
// many times over (a contour of thin strokes that crosses itself at every
// turn is cut some ten times by one letter's contouring), and cutting one
// reads the winding about every loop's sides, each time along the whole
// contour. A contouring's passes cut the contours of several letters' tries
// in turn before they come back: some dozens of cuts lie between two of the
// same contour.
struct CutContour {
    std::vector<HlPoint> loops;
    bool thin = false;
};
using CutLoops = ContourMemory<CutContour, 64>;

struct CrossingMemory {
    CrossingAnswers simple_contours, outlines;
    CutLoops cut_contours;
};

CrossingMemory &crossing_memory() {
    thread_local CrossingMemory memory;
    return memory;
}

// A box holding every point hl_nearest_on_segment can return for a
// segment: its ends and, for an arc, the points of its circle that its sweep
// passes (the extremes between its ends), grown by a hair. A point farther
// than d from the box in x or y lies farther than d from the segment.
struct ReachBox {
    double xmin, xmax, ymin, ymax;
};
constexpr double kReachMargin = 0.01; // over the rounding of the distance
constexpr std::size_t kReachRun = 16;  // segments under one box of a run

inline bool beyond_box(const ReachBox &b, float px, float py, double d) {
    return px < b.xmin - d || px > b.xmax + d || py < b.ymin - d || py > b.ymax + d;
}

// The box of the segment from point i to point j.
ReachBox reach_box(const HlContourSet &s, int i, int j) {
    const double ax = s.x[i], ay = s.y[i], bx = s.x[j], by = s.y[j];
    ReachBox b{std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by)};
    double grow = 0.0;
    if (hl_kind_unit(s.kind[i]) == 1 && s.r[i] != 0.f) {
        // The arc's points are its circle's between the angles of its
        // ends, swept the way the sign of r says: the circle's point at
        // b's angle, and each of its four extremes the sweep passes.
        const double cx = s.cx[i], cy = s.cy[i], rad = std::hypot(ax - cx, ay - cy);
        const double sgn = s.r[i] > 0.f ? 1.0 : -1.0;
        const double a0 = std::atan2(ay - cy, ax - cx);
        auto ccw = [&](double a) { return turned_from(a0, sgn, a); };
        auto take = [&](double x, double y) {
            b.xmin = std::min(b.xmin, x);
            b.xmax = std::max(b.xmax, x);
            b.ymin = std::min(b.ymin, y);
            b.ymax = std::max(b.ymax, y);
        };
        const double vb = std::hypot(bx - cx, by - cy);
        if (vb > 0.0) take(cx + rad * (bx - cx) / vb, cy + rad * (by - cy) / vb);
        const double sweep = ccw(std::atan2(by - cy, bx - cx));
        const double at[4][3] = {{0.0, 1.0, 0.0}, {kTwoPi / 4, 0.0, 1.0},
                                 {kTwoPi / 2, -1.0, 0.0}, {3 * kTwoPi / 4, 0.0, -1.0}};
        for (const auto &e : at) {
            const double d = ccw(e[0]);
            if (d <= sweep + 1e-6 || d >= kTwoPi - 1e-6) take(cx + rad * e[1], cy + rad * e[2]);
        }
        // Angles read a hair off move a point along a large circle.
        grow = 1e-5 * rad;
    }
    b.xmin -= grow;
    b.xmax += grow;
    b.ymin -= grow;
    b.ymax += grow;
    // A coordinate that is not a number leaves the box open, so no
    // point is ever passed over beside it.
    if (!(b.xmin <= b.xmax && b.ymin <= b.ymax)) b = ReachBox{-1e300, 1e300, -1e300, 1e300};
    return b;
}

// A box that holds reach_box's, made without its angles (open where a value
// is not finite): a point beyond it by d is beyond reach_box's by d. An arc
// that turns its way by clearly more than nothing and less than a quarter
// turn (the sine of its angle above 1e-9, the cosine above zero: reach_box's
// angles, right to some 1e-15, read the same sweep, not one wrapped round
// to nearly a full turn, to far less than their tolerance) lies
// in the triangle of its ends on its circle (end a, and the point at b's
// angle that reach_box takes) and the meeting of its tangents there;
// reach_box's extremes then lie within a millionth of its radius of those
// ends, and its growth is a hundred thousandth of the radius. Any other arc
// lies on its whole circle. Both are grown by twice that growth and by far
// more than the rounding.
ReachBox rough_reach_box(const HlContourSet &s, int i, int j) {
    constexpr ReachBox kOpen{-1e300, 1e300, -1e300, 1e300};
    const double ax = s.x[i], ay = s.y[i], bx = s.x[j], by = s.y[j];
    if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by)))
        return kOpen;
    ReachBox b{std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by)};
    if (hl_kind_unit(s.kind[i]) != 1 || s.r[i] == 0.f) return b;
    const double cx = s.cx[i], cy = s.cy[i];
    if (!(std::isfinite(cx) && std::isfinite(cy))) return kOpen;
    const double ux = ax - cx, uy = ay - cy, vx = bx - cx, vy = by - cy;
    // (Square roots of the sums of squares: within a few rounding steps of
    // the lengths reach_box reads, and finite for finite floats.)
    const double rad = std::sqrt(ux * ux + uy * uy), vb = std::sqrt(vx * vx + vy * vy);
    const double sgn = s.r[i] > 0.f ? 1.0 : -1.0;
    const double cross = sgn * (ux * vy - uy * vx), dot = ux * vx + uy * vy;
    auto take = [&](double x, double y) {
        b.xmin = std::min(b.xmin, x);
        b.xmax = std::max(b.xmax, x);
        b.ymin = std::min(b.ymin, y);
        b.ymax = std::max(b.ymax, y);
    };
    if (rad > 0.0 && vb > 0.0 && cross > 1e-9 * rad * vb && dot > 0.0) {
        // The end at b's angle, and the tangents' meeting: along the
        // bisector m of the two radii (of length 2 cos(half the angle)
        // radii), 1 / cos(half the angle) radii out, so at 2 rad^2 / |m|^2
        // times m (the half angle below a third of a turn: |m| > rad).
        const double ex = rad * vx / vb, ey = rad * vy / vb;
        take(cx + ex, cy + ey);
        const double mx = ux + ex, my = uy + ey, m2 = mx * mx + my * my;
        if (!(m2 > rad * rad)) return kOpen;
        const double out = 2.0 * rad * rad / m2;
        take(cx + mx * out, cy + my * out);
    } else {
        take(cx - rad, cy - rad);
        take(cx + rad, cy + rad);
    }
    const double e = 2e-5 * rad + 1e-9 * (std::fabs(cx) + std::fabs(cy) + rad);
    b.xmin -= e;
    b.xmax += e;
    b.ymin -= e;
    b.ymax += e;
    return b;
}

inline void take_box(ReachBox &r, const ReachBox &b) {
    r.xmin = std::min(r.xmin, b.xmin);
    r.xmax = std::max(r.xmax, b.xmax);
    r.ymin = std::min(r.ymin, b.ymin);
    r.ymax = std::max(r.ymax, b.ymax);
}

// The rough boxes (rough_reach_box) of the segments from point first to
// point last (the last closing the contour) and of each run of kReachRun of
// them, and their boxes (reach_box), each made when first asked for: most
// segments lie beyond their rough box from a probe, and a run's box holds
// each of its segments' boxes, so a segment beyond its own box is beyond
// it by the run's box too.
struct ReachBoxes {
    int first = 0, last = -1;
    std::vector<ReachBox> seg, rough, rough_run;
    std::vector<char> made; // per segment: seg made
    void start(const HlContourSet &s, int first_, int last_) {
        first = first_;
        last = last_;
        const std::size_t n = static_cast<std::size_t>(last - first + 1);
        seg.resize(n);
        rough.resize(n);
        made.assign(n, 0);
        rough_run.assign((n + kReachRun - 1) / kReachRun, ReachBox{1e300, -1e300, 1e300, -1e300});
        for (int i = first; i <= last; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - first);
            rough[k] = rough_reach_box(s, i, i < last ? i + 1 : first);
            take_box(rough_run[k / kReachRun], rough[k]);
        }
    }
    // The box of segment k (from point first + k).
    const ReachBox &box(const HlContourSet &s, std::size_t k) {
        if (!made[k]) {
            const int i = first + static_cast<int>(k);
            seg[k] = reach_box(s, i, i < last ? i + 1 : first);
            made[k] = 1;
        }
        return seg[k];
    }
};

bool untangle_contour_search(HlContourSet &whole, HlContourSet &scratch, const int16_t *labels,
                             const float *x, const float *y, int first, int last,
                             std::vector<HlPoint> &out, bool along_turn, float touch, bool *thin_lens,
                             bool thin_lenses_cross, bool sides_by_one_pass, bool end_contacts);

// Splits one closed contour (points first..last, last repeating first) into
// the loops that bound its nonzero-winding region. false when the contour
// does not cross itself (out untouched). thin_lens, where given, tells
// whether neighbouring segments met again in a lens too thin to split off;
// with thin_lenses_cross such lenses are split off too. A contour found
// simple lately, asked the same way, is answered from the memory; with
// plain_first, one that hl_plainly_simple_corners answers for is found
// simple without the search. With sides_by_one_pass, a loop read by
// nonzero winding is read beside a stretch that no other pass runs along
// where it has one (see the search). With end_contacts, a crossing that the
// kernel places inside a contact reaching a segment's end counts too.
bool untangle_contour(HlContourSet &whole, HlContourSet &scratch, const int16_t *labels,
                      const float *x, const float *y, int first, int last,
                      std::vector<HlPoint> &out, bool along_turn = false, float touch = kTouchDefault,
                      bool *thin_lens = nullptr, bool thin_lenses_cross = false,
                      bool plain_first = false, bool sides_by_one_pass = false,
                      bool end_contacts = false) {
    if (thin_lens) *thin_lens = false;
    if (last - first + 1 < 4) return false;
    // A plainly simple polygon is one in which the search finds nothing
    // (no crossing, touch or thin lens): it is told so before the memories
    // are looked in, and takes no room in them.
    if (plain_first && touch <= 0.5f && hl_plainly_simple_corners(labels, x, y, first, last))
        return false;
    std::uint32_t touch_bits = 0;
    std::memcpy(&touch_bits, &touch, sizeof touch_bits);
    const std::uint64_t asked = (t_cut_twisted_tips ? std::uint64_t{1} << 39 : 0u) |
                                (end_contacts ? std::uint64_t{1} << 35 : 0u) |
                                static_cast<std::uint64_t>(touch_bits) << 3 |
                                (t_crossings_at_smooth_ends ? 4u : 0u) | (along_turn ? 2u : 0u) |
                                (thin_lenses_cross ? 1u : 0u);
    const std::uint64_t h = hl_points_hash(labels, x, y, first, last + 1);
    CrossingAnswers &simple = crossing_memory().simple_contours;
    int answer = 0;
    if (simple.find(asked, h, labels, x, y, first, last + 1, answer)) {
        if (thin_lens) *thin_lens = answer != 0;
        return false;
    }
    // The loops also hang on how they are read and traced (whether a plainly
    // simple contour is passed over is asked too, though such a contour is
    // never cut).
    const std::uint64_t asked_cut = asked | (sides_by_one_pass ? std::uint64_t{1} << 36 : 0u) |
                                    (t_split_passed_twice ? std::uint64_t{1} << 37 : 0u) |
                                    (plain_first ? std::uint64_t{1} << 38 : 0u);
    CutLoops &cuts = crossing_memory().cut_contours;
    static thread_local CutContour kept;
    if (cuts.find(asked_cut, h, labels, x, y, first, last + 1, kept)) {
        out = kept.loops;
        if (thin_lens) *thin_lens = kept.thin;
        return true;
    }
    bool thin = false;
    t_read_against_others = false;
    const bool cut = untangle_contour_search(whole, scratch, labels, x, y, first, last, out,
                                             along_turn, touch, &thin, thin_lenses_cross,
                                             sides_by_one_pass, end_contacts);
    if (thin_lens) *thin_lens = thin;
    if (t_read_against_others) {
        t_read_against_others = false;
        return cut;
    }
    if (!cut)
        simple.keep(asked, h, labels, x, y, first, last + 1, thin ? 1 : 0);
    else {
        kept.loops = out;
        kept.thin = thin;
        cuts.keep(asked_cut, h, labels, x, y, first, last + 1, kept);
    }
    return cut;
}

// The search of untangle_contour.
bool untangle_contour_search(HlContourSet &whole, HlContourSet &scratch, const int16_t *labels,
                             const float *x, const float *y, int first, int last,
                             std::vector<HlPoint> &out, bool along_turn, float touch, bool *thin_lens,
                             bool thin_lenses_cross, bool sides_by_one_pass, bool end_contacts) {
    if (thin_lens) *thin_lens = false;
    const int m = last - first + 1;
    if (m < 4) return false;
    // The loops of the merge driver: its untangling before the grouping and
    // its cuts of results (the contouring's untangling has later passes tuned
    // to the loops as they were traced).
    const bool merge_loops = t_crossings_at_smooth_ends || t_split_passed_twice;
    // Most contours do not cross themselves: the storage of the search is
    // kept from contour to contour.
    static thread_local std::vector<float> px, py, cxs, cys;
    static thread_local std::vector<CrossSide> sides;
    static thread_local std::vector<HlContourSet::Box> box;
    static thread_local std::vector<int> order;
    // The load moves closing points: it reads a copy of the coordinates.
    const int16_t *lab = labels + first;
    hl_copy_into(px, x + first, static_cast<std::size_t>(m));
    hl_copy_into(py, y + first, static_cast<std::size_t>(m));
    whole.reset();
    int st = 0;
    hl_build_polygon(whole, m, lab, px.data(), py.data(), st);
    if (st != 0 || whole.contour_count != 1) return false;
    sides.clear();
    cxs.clear();
    cys.clear();
    const int sf = whole.contour_first(1) - 1, sm = whole.contour_last(1) - sf;
    box_every_segment(whole);
    box.assign(whole.seg_box.begin() + sf, whole.seg_box.begin() + sf + sm);
    // Whether every box is finite, and in order.
    BoxEndsProbe probe;
    for (const HlContourSet::Box &b : box) probe.add(b);
    const bool finite = probe.finite();
    const bool in_order = probe.in_order();
    static thread_local std::vector<std::pair<int, int>> near_pairs;
    bool thin = false;
    // Most contours neither cross nor touch themselves. Whether one does,
    // and whether neighbours meet again in a thin lens, does not hang on
    // the order in which segments of equal left ends are swept where every
    // box is finite and in order (the sweep then meets the same pairs, each
    // taken with its lower segment first): that is found first with such
    // ties in any order. Where something is found, the search runs again in
    // the order that places the crossings, the kernel only on the pairs that
    // gave a crossing or a thin lens; where none did, the contour only
    // touches itself, and the near pairs found serve (their order aside).
    static thread_local std::vector<char> apart;
    static thread_local std::vector<int> open_pairs;
    static thread_local std::vector<std::pair<int, int>> contact_pairs;
    const int opens = neighbours_apart_along(whole, box, apart, open_pairs);
    bool searched = false;
    // Whether some point of the near pairs is known to touch: the pairs the
    // search in order finds are the same.
    bool near_touch = false;
    if (finite && touch <= 0.5f && in_order) {
        find_own_crossings_unordered(whole, box, apart, open_pairs, opens, sides, cxs, cys,
                                     along_turn || thin_lenses_cross, near_pairs, thin,
                                     contact_pairs, end_contacts);
        if (sides.empty()) {
            if (near_pairs.empty() || !some_point_touches(whole, box, near_pairs, touch)) {
                if (thin_lens) *thin_lens = thin;
                return false;
            }
            near_touch = true;
        }
        searched = true;
        sides.clear();
        cxs.clear();
        cys.clear();
        std::sort(contact_pairs.begin(), contact_pairs.end());
    }
    // The segments swept by the left ends of their boxes.
    order_by_key(sm, [](int i) { return box[static_cast<std::size_t>(i)].xmin; }, order);
    static thread_local std::vector<ThinLens> thin_places;
    thin_places.clear();
    if (!searched || !contact_pairs.empty())
        find_own_crossings(whole, box, order, apart, sides, cxs, cys,
                           along_turn || thin_lenses_cross, near_pairs, thin, thin_places,
                           searched ? &contact_pairs : nullptr, end_contacts);
    if (thin_lens) *thin_lens = thin;
    if (!thin_places.empty() && !sides.empty())
        take_crossed_thin_lenses(thin_places, sm, sides, cxs, cys);
    const std::size_t touches_from = sides.size();
    // A point that touches a segment other than its own two lies within the
    // touch of it, so the box of one of the point's segments comes that near
    // the segment's box, and of a contour of four segments or more, one of
    // the two is no neighbour of it. Only the points of such pairs are tried,
    // and where there are none, no point touches.
    if (!finite || !(touch <= 0.5f))
        find_own_touches(whole, box, order, sides, cxs, cys, touch);
    else if (!near_pairs.empty())
        find_own_touches(whole, box, order, sides, cxs, cys, touch, &near_pairs, near_touch);
    if (sides.empty()) return false;
    // Where the contour only touches itself (read by its winding), the two
    // passes may keep their ways there.
    std::vector<bool> keep_ways(cxs.size(), false);
    for (std::size_t t = touches_from; !along_turn && t + 1 < sides.size(); t += 2) {
        const std::size_t id = static_cast<std::size_t>(sides[t].crossing);
        keep_ways[id] = passes_only_touch(whole, sides[t], sides[t + 1], cxs[id], cys[id]);
    }
    // Where another pass comes by a place where the contour touches itself,
    // the ways of all the passes there are joined by their angles.
    const std::size_t touch_sides_end = sides.size();
    if (sides.size() > touches_from)
        find_passes_near_touches(whole, box, touches_from, sides, cxs, cys, touch, !merge_loops);
    const std::vector<CrossSide> passes_near(sides.begin() + static_cast<std::ptrdiff_t>(touch_sides_end),
                                             sides.end());
    const bool several_passes = sides.size() > 2 * cxs.size();

    // Digitised point of every working point: the labelled points are the
    // digitised points first..last-1 in order (biarc joints carry label 0).
    const int wf = whole.contour_first(1) - 1, wl = whole.contour_last(1) - 1;
    std::vector<int> dig(static_cast<std::size_t>(wl - wf + 1));
    std::vector<int> wstart; // working segment of every digitised point
    int d = -1;
    for (int p = wf; p <= wl; ++p) {
        if (whole.label[p] != 0) {
            ++d;
            wstart.push_back(p - wf);
        }
        dig[static_cast<std::size_t>(p - wf)] = std::max(d, 0);
    }
    if (d != m - 2) {
        // The load read some curve point rounded onto its neighbour as one
        // point with it (see hl_drop_doubled_points), so its labelled points
        // are fewer than the contour's: the search runs again on the contour
        // without those points, which reads the same, and its loops are
        // traced through the points the load keeps. (Left there, a contour
        // with such a point that crosses itself was taken for simple, and
        // the merge of it came out crossing itself.)
        std::vector<int16_t> kept_labels(lab, lab + m);
        std::vector<float> kept_x(x + first, x + first + m), kept_y(y + first, y + first + m);
        int kept = m;
        if (!hl_drop_doubled_points(kept, kept_labels.data(), kept_x.data(), kept_y.data()) ||
            kept >= m)
            return false;
        return untangle_contour_search(whole, scratch, kept_labels.data(), kept_x.data(),
                                       kept_y.data(), 0, kept - 1, out, along_turn, touch,
                                       thin_lens, thin_lenses_cross, sides_by_one_pass,
                                       end_contacts);
    }

    // The contour with the crossing points put in, each as a corner.
    std::sort(sides.begin(), sides.end(), [](const CrossSide &a, const CrossSide &b) {
        return a.seg != b.seg ? a.seg < b.seg : a.pos < b.pos;
    });
    std::vector<HlPoint> aug;
    std::vector<int> at_crossing; // per augmented point: crossing id or -1
    std::vector<CrossSide> place; // per augmented point: its working segment and distance
    std::vector<int> first_use(cxs.size(), -1), second_use(cxs.size(), -1);
    std::vector<std::vector<int>> uses(several_passes ? cxs.size() : 0);
    // Per place and use: whether the use is a side of the touch itself.
    std::vector<std::vector<char>> touch_pass(uses.size());
    std::size_t k = 0;
    // Where the merge driver cuts its results, the curve points that the
    // contour reads straight on both sides (where its run turns back): one
    // that a loop holds between two corners is a corner of the loop (see
    // straight_tips).
    std::vector<std::pair<float, float>> straight_curve_points;
    auto straight_on_both_sides = [&](int i) {
        const int p = wf + wstart[static_cast<std::size_t>(i)], before = p > wf ? p - 1 : wl;
        return !(hl_kind_unit(whole.kind[p]) == 1 && whole.r[p] != 0.f) &&
               !(hl_kind_unit(whole.kind[before]) == 1 && whole.r[before] != 0.f);
    };
    for (int i = 0; i < m - 1; ++i) {
        const int16_t role = i == 0 ? lab[static_cast<std::size_t>(m - 1)] : lab[i];
        if (t_split_passed_twice && role == 14 && straight_on_both_sides(i))
            straight_curve_points.emplace_back(px[i], py[i]);
        aug.push_back({role, px[i], py[i]});
        at_crossing.push_back(-1);
        place.push_back({wstart[static_cast<std::size_t>(i)], 0.f, -1});
        while (k < sides.size() && dig[static_cast<std::size_t>(sides[k].seg)] == i) {
            const int id = sides[k].crossing;
            const int u = static_cast<int>(aug.size());
            aug.push_back({13, cxs[static_cast<std::size_t>(id)], cys[static_cast<std::size_t>(id)]});
            at_crossing.push_back(id);
            place.push_back(sides[k]);
            (first_use[id] < 0 ? first_use[id] : second_use[id]) = u;
            if (several_passes) {
                uses[static_cast<std::size_t>(id)].push_back(u);
                bool near = false;
                for (const CrossSide &c : passes_near)
                    near = near || (c.seg == sides[k].seg && c.pos == sides[k].pos && c.crossing == id);
                touch_pass[static_cast<std::size_t>(id)].push_back(near ? 0 : 1);
            }
            ++k;
        }
    }
    const int M = static_cast<int>(aug.size());
    for (std::size_t id = 0; id < cxs.size(); ++id)
        if (first_use[id] < 0 || second_use[id] < 0) return false;
    // The angles of the ways in and out of the passes through places that
    // more than two pass, in the order of their uses: there all the ways are
    // joined by their angles (join_ways_at_place).
    std::vector<std::vector<double>> ways_in(uses.size()), ways_out(uses.size());
    for (std::size_t id = 0; id < uses.size(); ++id) {
        if (uses[id].size() <= 2) continue;
        for (const int u : uses[id]) {
            double in = 0.0, out = 0.0;
            if (!pass_ways(whole, place[static_cast<std::size_t>(u)], cxs[id], cys[id], in, out,
                           true)) {
                ways_in[id].clear();
                break;
            }
            ways_in[id].push_back(in);
            ways_out[id].push_back(out);
        }
    }
    // At every crossing the two passes swap their continuations; at a place
    // where the contour only touches itself, too, unless that leaves a loop
    // passing some crossing twice (crossings crowded about the touch, where
    // swapping would make the loops cross): then the passes there keep their
    // ways, and the loop through them is pinched there.
    std::vector<int> next(static_cast<std::size_t>(M));
    // Per crossing: whether its two passes (alone there) swapped their ways.
    std::vector<char> swapped(cxs.size(), 0);
    auto set_ways = [&](bool keep_touches) {
        for (int i = 0; i < M; ++i) next[i] = i + 1 < M ? i + 1 : 0;
        std::fill(swapped.begin(), swapped.end(), 0);
        for (std::size_t id = 0; id < cxs.size(); ++id) {
            const bool keep = keep_touches && keep_ways[id];
            if (several_passes && uses[id].size() > 2) {
                if (ways_in[id].empty() ||
                    !join_ways_at_place(uses[id], ways_in[id], ways_out[id], touch_pass[id], keep,
                                        next)) {
                    // The two passes of the touch alone, as where no other
                    // pass comes by.
                    std::vector<int> pair;
                    for (std::size_t u = 0; u < uses[id].size(); ++u)
                        if (touch_pass[id][u]) pair.push_back(uses[id][u]);
                    if (!keep && pair.size() == 2) std::swap(next[pair[0]], next[pair[1]]);
                }
            } else if (!keep) {
                std::swap(next[first_use[id]], next[second_use[id]]);
                swapped[id] = 1;
            }
        }
    };
    set_ways(false);
    if (std::find(keep_ways.begin(), keep_ways.end(), true) != keep_ways.end() &&
        some_loop_passes_twice(next, at_crossing))
        set_ways(true);

    // A point of the curve between augmented point v and the one after it
    // in the contour's order, when both lie on one digitised piece that is
    // read as arcs: the middle of their arc, or the arc joint between them.
    const int nseg = wl - wf + 1;
    auto curve_between = [&](int v, std::vector<HlPoint> &mids) {
        mids.clear();
        const int w = v + 1 < M ? v + 1 : 0;
        int sa = place[static_cast<std::size_t>(v)].seg, sb = place[static_cast<std::size_t>(w)].seg;
        const float pb = place[static_cast<std::size_t>(w)].pos;
        if (w == 0) sb = nseg;
        if (sb == sa + 1 && pb <= 1e-3f) sb = sa; // on the end of v's segment
        const HlPoint &a = aug[static_cast<std::size_t>(v)], &b = aug[static_cast<std::size_t>(w)];
        auto add = [&](float mx, float my) {
            const float da = std::fabs(mx - a.x) + std::fabs(my - a.y);
            const float db = std::fabs(mx - b.x) + std::fabs(my - b.y);
            if (da >= 0.5f && db >= 0.5f) mids.push_back({14, mx, my});
        };
        if (sb == sa) {
            const int g = wf + sa;
            if (hl_kind_unit(whole.kind[g]) != 1 || whole.r[g] == 0.f) return;
            const double cx = whole.cx[g], cy = whole.cy[g];
            const double a0 = std::atan2(a.y - cy, a.x - cx);
            const double sweep = hl_arc_sweep(a0, cx, cy, b.x, b.y, whole.r[g] > 0.f);
            // Two crossings a hair apart on the arc (two curves running
            // nearly along each other) may come back from their rounded
            // places in the other order: the sweep from one to the other is
            // then nearly a full turn, far more than the whole arc's (more
            // than half way from it to a full turn), and the piece between
            // them has no middle to keep.
            const int e = g < wl ? g + 1 : wf;
            const double arc = hl_arc_sweep(std::atan2(whole.y[g] - cy, whole.x[g] - cx), cx, cy,
                                            whole.x[e], whole.y[e], whole.r[g] > 0.f);
            if (std::fabs(sweep) > 0.5 * (std::fabs(arc) + 6.283185307179586)) return;
            const double rad = std::fabs(static_cast<double>(whole.r[g]));
            for (int q = 1; q < kLensPoints; ++q) {
                const double t = a0 + sweep * q / kLensPoints;
                add(static_cast<float>(cx + rad * std::cos(t)), static_cast<float>(cy + rad * std::sin(t)));
            }
        } else if (sb > sa && sa + 1 < nseg) {
            const int g = wf + sa + 1;
            if (hl_kind_unit(whole.kind[g - 1]) != 1 && hl_kind_unit(whole.kind[g]) != 1) return;
            add(whole.x[g], whole.y[g]);
        }
    };

    // The loops, each started at a crossing point; points of the same place
    // met twice in a row (a crossing on a segment's end) are written once.
    // A loop left with two points (a lens between a curve and a straight
    // side, or between two curves, cut at its two crossings) gets a curve
    // point in the middle of each of its curved sides, which would
    // otherwise be read as one chord and the lens lost; so does a loop of
    // three points whose arc bulges about as far as the loop is wide, or a
    // loop of three crossings that its arcs make no thin one.
    std::vector<Loop> loops;
    std::vector<bool> used(static_cast<std::size_t>(M), false);
    std::vector<int> visited;
    std::vector<HlPoint> mids;
    auto add_point = [](Loop &lp, const HlPoint &p) {
        if (lp.pts.empty() || lp.pts.back().x != p.x || lp.pts.back().y != p.y)
            lp.pts.push_back(p);
        else if (p.label == 13)
            lp.pts.back().label = 13; // a crossing on a point is a corner
    };
    auto close_loop = [](Loop &lp) {
        while (lp.pts.size() > 1 && lp.pts.back().x == lp.pts.front().x &&
               lp.pts.back().y == lp.pts.front().y)
            lp.pts.pop_back();
    };
    // A loop of three points cut from a thin sliver (an arc bulging as far
    // from its chord as the sliver is wide) is read through the curve points
    // of its arcs too: through its chords alone, the arcs put back later
    // could be taken from another pass of the contour running close by.
    auto sliver_of_curves = [&](const Loop &lp, const std::vector<int> &vis) {
        const HlPoint &a = lp.pts[0], &b = lp.pts[1], &c = lp.pts[2];
        const double area2 =
            std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                      (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
        const double longest = std::max({std::hypot(b.x - a.x, b.y - a.y),
                                         std::hypot(c.x - b.x, c.y - b.y),
                                         std::hypot(a.x - c.x, a.y - c.y)});
        if (!(longest > 0.0)) return false;
        const double width = area2 / longest;
        for (const int v : vis) {
            const int w = next[v] > 0 ? next[v] - 1 : M - 1;
            curve_between(w, mids);
            if (mids.size() != 1) continue;
            const HlPoint &p = aug[static_cast<std::size_t>(w)];
            const HlPoint &q = aug[static_cast<std::size_t>(w + 1 < M ? w + 1 : 0)];
            const double len = std::hypot(q.x - p.x, q.y - p.y);
            if (!(len > 0.0)) continue;
            const double sag = std::fabs((static_cast<double>(q.x) - p.x) * (mids[0].y - p.y) -
                                         (mids[0].x - p.x) * (static_cast<double>(q.y) - p.y)) /
                               len;
            if (sag > kSliverBulge && sag > 0.5 * width) return true;
        }
        return false;
    };
    // How far the middle of the curve piece from augmented point w to the
    // next lies from its chord, where both are crossings on one arc segment
    // or on the two arcs of a biarc, or where one is a crossing and the
    // other the corner that ends or starts the curve run there (a loop reads
    // such a piece as a straight side); mids then holds the arc's middle or
    // the biarc's joint. 0 otherwise.
    auto cut_piece_bulge = [&](int w) {
        const int w1 = w + 1;
        if (w1 >= M) return 0.0;
        const auto uw = static_cast<std::size_t>(w), uw1 = static_cast<std::size_t>(w1);
        const bool cross0 = at_crossing[uw] >= 0, cross1 = at_crossing[uw1] >= 0;
        if (!cross0 && !cross1) return 0.0;
        if (!cross0 && aug[uw].label != 13) return 0.0;
        if (!cross1 && (aug[uw1].label != 13 || place[uw1].pos > 1e-3f)) return 0.0;
        const int span = place[uw1].seg - place[uw].seg;
        // A corner ends the segment before its own: a crossing on the first
        // arc of that segment's biarc lies two working segments before it.
        if (span != 0 && span != 1 && !(span == 2 && !cross1)) return 0.0;
        curve_between(w, mids);
        if (mids.size() != 1) return 0.0;
        const HlPoint &p = aug[static_cast<std::size_t>(w)], &q = aug[static_cast<std::size_t>(w1)];
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        if (!(len > 0.0)) return 0.0;
        const auto off_chord = [&](double mx, double my) {
            return std::fabs((static_cast<double>(q.x) - p.x) * (my - p.y) -
                             (mx - p.x) * (static_cast<double>(q.y) - p.y)) /
                   len;
        };
        const double joint = off_chord(mids[0].x, mids[0].y);
        // Where the piece ends on the start of the segment after its own (a
        // corner or a crossing there), it lies on its own segment alone, and
        // mids holds the middle of that arc: there is no joint to pass over,
        // and the segment after it (past a corner, another run's arc) says
        // nothing of the piece.
        const bool one_segment = span == 0 || (span == 1 && place[uw1].pos <= 1e-3f);
        if (one_segment || joint > kSliverBulge || !t_crossings_at_smooth_ends) return joint;
        // Over a biarc's joint: the joint may lie near one end of the piece
        // (a crossing a few units past it), close to the chord while the
        // other arc bows far off it (4 units from a chord of 300, the joint
        // 30 units from its end 1.7 units off). Where the merge driver cuts
        // its contours before the merge, the arc's middle that bows furthest
        // is kept then.
        const int g = wf + place[uw].seg;
        double best = joint;
        HlPoint far = mids[0];
        for (int k = 0; k < 2; ++k) {
            const double ax = k == 0 ? p.x : mids[0].x, ay = k == 0 ? p.y : mids[0].y;
            const double bx = k == 0 ? mids[0].x : q.x, by = k == 0 ? mids[0].y : q.y;
            const double piece = std::hypot(bx - ax, by - ay);
            double mx = 0.0, my = 0.0, tx = 0.0, ty = 0.0;
            if (!(piece > 1.0) ||
                !hl_piece_middle(whole, g + k, ax, ay, bx, by, piece, mx, my, tx, ty))
                continue;
            // A middle beyond either end of the piece lies on the far side of
            // the circle (two points a hair apart come back in the other
            // order along a flat arc): no middle of this piece.
            if (std::hypot(mx - ax, my - ay) > piece || std::hypot(mx - bx, my - by) > piece)
                continue;
            const double off = off_chord(mx, my);
            if (off > best) {
                best = off;
                far = {14, static_cast<float>(mx), static_cast<float>(my)};
            }
        }
        if (!(best > kSliverBulge)) return joint;
        // Only where another pass of the contour runs along the chord or
        // between it and the arc's middle (within kChordOnPass of the circle
        // whose diameter joins the chord's middle to the arc's): the piece's
        // reading through its joint bows less than its arc and may lie on
        // that pass (a joint 7.6 units from the end of a piece of 440, 0.2
        // units off its chord, the arc 2.6 off and the other side of a lens
        // 1.3 off), and the refinement of the loops against the contour as
        // it came finds it there and puts back nothing.
        const float cx = 0.5f * (0.5f * (p.x + q.x) + far.x);
        const float cy = 0.5f * (0.5f * (p.y + q.y) + far.y);
        const double reach = 0.5 * best + kChordOnPass;
        const int s0 = place[uw].seg, s1 = place[uw1].seg;
        bool along = false;
        for (int sg = 0; sg < nseg && !along; ++sg) {
            if (sg >= s0 && sg <= s1) continue;
            float pos = 0.f;
            along = hl_point_segment_distance(whole, wf + sg, sg + 1 < nseg ? wf + sg + 1 : wf,
                                              cx, cy, pos) < reach;
        }
        if (!along) return joint;
        mids[0] = far;
        return best;
    };
    // Whether every point of a loop is a crossing.
    auto all_crossings = [&](const Loop &lp) {
        for (const HlPoint &p : lp.pts) {
            bool at = false;
            for (std::size_t q = 0; q < cxs.size() && !at; ++q) at = cxs[q] == p.x && cys[q] == p.y;
            if (!at) return false;
        }
        return true;
    };
    // The loop of visited read through the curve points of its arcs (the
    // arcs' middles, or a biarc's joint where a cut piece keeps that).
    auto through_curves = [&](Loop &lp, const std::vector<int> &vis) {
        lp.pts.clear();
        for (const int v : vis) {
            add_point(lp, aug[static_cast<std::size_t>(v)]);
            const int w = next[v] > 0 ? next[v] - 1 : M - 1;
            if (!(cut_piece_bulge(w) > 0.0)) curve_between(w, mids);
            for (const HlPoint &q : mids) add_point(lp, q);
        }
        close_loop(lp);
    };
    // A loop of three crossings thin through its chords is a speck that the
    // rounding flattens only where its arcs hold no more: two curves that
    // cross at a hair's angle, crossed again further on by a third pass,
    // close a lens hundreds of units long and a few across, whose chords lie
    // under two units apart while its arcs bow about as far off them (a stem's
    // two sides, 517 square units between them, lost as a speck). Read through
    // the middles of its arcs, such a loop is no thin one, and it is kept so.
    auto long_lens_of_curves = [&](const Loop &lp, const std::vector<int> &vis) {
        if (!thin_loop(lp) || !all_crossings(lp)) return false;
        Loop curved;
        through_curves(curved, vis);
        return curved.pts.size() > lp.pts.size() && !thin_loop(curved);
    };
    // Whether another pass of the contour (a segment off the piece from
    // augmented point w to the next) runs closer than bulge to the foot on
    // the chord of the arc's point kept in mids, and further than
    // kNearPassApart from that point or within kPassBand of the foot.
    auto nearer_pass = [&](int w, double bulge) {
        const auto uw = static_cast<std::size_t>(w), uw1 = static_cast<std::size_t>(w + 1);
        const double ax = aug[uw].x, ay = aug[uw].y;
        const double dx = aug[uw1].x - ax, dy = aug[uw1].y - ay, d2 = dx * dx + dy * dy;
        if (!(d2 > 0.0) || mids.size() != 1) return false;
        const double t = ((mids[0].x - ax) * dx + (mids[0].y - ay) * dy) / d2;
        const float fx = static_cast<float>(ax + t * dx), fy = static_cast<float>(ay + t * dy);
        const int sa = place[uw].seg, sb = place[uw1].seg;
        double foot = 1e30, arc = 1e30;
        for (int g = 0; g < nseg; ++g) {
            if (g >= sa && g <= sb) continue;
            const int i = wf + g, j = g + 1 < nseg ? i + 1 : wf;
            float pos = 0.f;
            foot = std::min(foot, static_cast<double>(
                                      hl_point_segment_distance(whole, i, j, fx, fy, pos)));
            arc = std::min(arc, static_cast<double>(hl_point_segment_distance(
                                    whole, i, j, mids[0].x, mids[0].y, pos)));
        }
        return foot < bulge && (arc > kNearPassApart || foot < kPassBand);
    };
    // Whether the piece from augmented point w to the next keeps the middle
    // of its arc (left in mids).
    auto keeps_middle = [&](int w) {
        const double bulge = cut_piece_bulge(w);
        return bulge > kSliverBulge ||
               (merge_loops && bulge > kNearPassBulge && nearer_pass(w, bulge));
    };
    auto bulging_cut_piece = [&](const std::vector<int> &vis) {
        for (const int v : vis)
            if (keeps_middle(next[v] > 0 ? next[v] - 1 : M - 1)) return true;
        return false;
    };
    // A curve point the contour reads straight on both sides that a loop
    // holds between two corners (a lobe's tip between the crossings that
    // cut it off) becomes a corner: the loop would read its run through it
    // as a curve, a round cap beyond both sides.
    auto straight_tips = [&](Loop &lp) {
        const std::size_t n = lp.pts.size();
        if (straight_curve_points.empty() || n < 3) return;
        for (std::size_t k = 0; k < n; ++k) {
            HlPoint &p = lp.pts[k];
            if (p.label != 14 || lp.pts[(k + n - 1) % n].label == 14 ||
                lp.pts[(k + 1) % n].label == 14)
                continue;
            for (const auto &q : straight_curve_points)
                if (q.first == p.x && q.second == p.y) p.label = 13;
        }
    };
    // Whether the piece of a loop from its point i to the next (the loop's
    // points aug[vis[i]] in order) runs from a crossing to a curve point
    // within kCurvePointBesideCrossing of the crossing after it, or from
    // such a curve point just past a crossing on to a crossing. The loop
    // may hold that curve point alone besides its two crossings (a lens
    // whose other side runs from crossing to crossing with no point between).
    auto piece_to_curve_point_beside_crossing = [&](const std::vector<int> &vis, std::size_t i) {
        const std::size_t nv = vis.size();
        if (nv < 3) return false;
        const auto at = [&](std::size_t k) { return static_cast<std::size_t>(vis[k % nv]); };
        const auto crossing = [&](std::size_t k) { return at_crossing[at(k)] >= 0; };
        const auto curve_point = [&](std::size_t k) {
            return !crossing(k) && aug[at(k)].label == 14;
        };
        const auto beside = [&](std::size_t a, std::size_t b) {
            const HlPoint &p = aug[at(a)], &q = aug[at(b)];
            return std::fabs(p.x - q.x) < kCurvePointBesideCrossing &&
                   std::fabs(p.y - q.y) < kCurvePointBesideCrossing;
        };
        const std::size_t a = i, b = i + 1;
        return (crossing(a) && curve_point(b) && crossing(b + 1) && beside(b, b + 1) &&
                !beside(a, b)) ||
               (crossing(b) && curve_point(a) && crossing(a + nv - 1) &&
                beside(a + nv - 1, a) && !beside(a, b));
    };
    auto curve_point_beside_crossing = [&](const std::vector<int> &vis) {
        for (std::size_t i = 0; i < vis.size(); ++i)
            if (piece_to_curve_point_beside_crossing(vis, i)) return true;
        return false;
    };
    std::vector<std::vector<int>> cycles;
    for (int s0 = 0; s0 < M; ++s0) {
        if (used[s0] || at_crossing[s0] < 0) continue;
        visited.clear();
        int u = s0;
        int guard = 0;
        while (!used[u] && guard++ <= M) {
            used[u] = true;
            visited.push_back(u);
            u = next[u];
        }
        // Where the merge driver cuts its results: the contouring's
        // untangling of its offset contours has later passes tuned to the
        // loops as they were traced, and before the grouping the loops
        // passing a crossing twice are read as they are.
        if (t_split_passed_twice)
            split_at_crossings_passed_twice(visited, at_crossing, swapped, cycles);
        else
            cycles.push_back(visited);
    }
    for (const std::vector<int> &cycle : cycles) {
        Loop lp;
        visited = cycle;
        for (const int v : visited) add_point(lp, aug[static_cast<std::size_t>(v)]);
        close_loop(lp);
        for (const int v : visited) lp.via.push_back(next[v] > 0 ? next[v] - 1 : M - 1);
        if (lp.pts.size() == 2 ||
            (lp.pts.size() == 3 &&
             (sliver_of_curves(lp, visited) || long_lens_of_curves(lp, visited)))) {
            // Point u is followed by the stretch of the contour that starts
            // at next[u] - 1 (the crossing's other pass, or u itself).
            // A piece over a biarc's joint keeps the middle of its arc
            // where a cut piece would (see cut_piece_bulge).
            through_curves(lp, visited);
        } else if ((merge_loops && curve_point_beside_crossing(visited)) ||
                   bulging_cut_piece(visited)) {
            // A curve piece cut out between two crossings (or a crossing and
            // a corner) that bulges clearly from its chord keeps the middle
            // of its arc: through its chord
            // alone, the arc put back later could be taken from another pass
            // of the contour running close by (the other side of a thin lens
            // between two of its strokes, which then closes).
            // So does one cut out between a crossing and the curve point
            // that stands for its arc, where that point lies within a unit
            // of the crossing beyond it (two curves that run along each
            // other pass through each other's curve points, a lens a few
            // units wide between them, or one curve passing through the
            // other's curve point alone): rounded to whole units, the curve
            // point falls onto the crossing, the piece reads as its chord,
            // and the lens closes.
            lp.pts.clear();
            for (std::size_t i = 0; i < visited.size(); ++i) {
                const int v = visited[i];
                const int w = next[v] > 0 ? next[v] - 1 : M - 1;
                add_point(lp, aug[static_cast<std::size_t>(v)]);
                if (merge_loops && piece_to_curve_point_beside_crossing(visited, i)) {
                    curve_between(w, mids);
                    for (const HlPoint &q : mids) add_point(lp, q);
                } else if (keeps_middle(w)) {
                    add_point(lp, mids[0]);
                }
            }
            close_loop(lp);
        }
        // Judged with the curve points put in: a loop cut out of a curve
        // between two crossings is no speck between them, however close to
        // its chord the arc's middle lies.
        lp.crossings_only = all_crossings(lp);
        straight_tips(lp);
        if (lp.pts.size() >= 3) loops.push_back(std::move(lp));
    }

    // The contour's own turn: +1 counter-clockwise. Along its turn, the
    // region is where the contour winds that way.
    int turn = 1;
    if (along_turn) {
        double a = 0.0;
        for (int i = wf; i <= wl; ++i) {
            const int j = i == wl ? wf : i + 1;
            a += static_cast<double>(whole.x[i]) * whole.y[j] -
                 static_cast<double>(whole.x[j]) * whole.y[i];
        }
        turn = a < 0.0 ? -1 : 1;
    }
    auto inside = [along_turn, turn](int w) { return along_turn ? w * turn > 0 : w != 0; };

    // A point in the middle of the stretch of the contour from augmented
    // point a to the one after it, with the contour's direction there and
    // the length of the piece it lies on: on the contour as it came (its
    // arcs, not the chords a loop reads where a crossing cut a curve run).
    // The middle and the direction are worked out when first asked for
    // (middle_of): a loop is mostly told its side by its longest stretch.
    struct Probe {
        double mx, my, tx, ty, len;
        int g; // the working segment the piece lies on
        double ax, ay, bx, by; // the piece's ends
        bool ready;            // mx, my, tx, ty worked out
    };
    auto piece_probe = [&](int g, double ax, double ay, double bx, double by, Probe &pr) {
        const double len = std::hypot(bx - ax, by - ay);
        if (len < 0.5) return false;
        pr.len = len;
        pr.g = g;
        pr.ax = ax;
        pr.ay = ay;
        pr.bx = bx;
        pr.by = by;
        pr.ready = false;
        // hl_piece_middle fails only on an arc whose first end lies on its
        // centre.
        if (hl_kind_unit(whole.kind[g]) == 1 && whole.r[g] != 0.f) {
            const double cx = whole.cx[g], cy = whole.cy[g];
            if (!(std::hypot(ax - cx, ay - cy) > 0.0)) return false;
        }
        return true;
    };
    auto middle_of = [&](Probe &pr) {
        if (pr.ready) return;
        hl_piece_middle(whole, pr.g, pr.ax, pr.ay, pr.bx, pr.by, pr.len, pr.mx, pr.my, pr.tx,
                        pr.ty);
        pr.ready = true;
    };
    auto stretch_probe = [&](int a, Probe &pr) {
        const int b = a + 1 < M ? a + 1 : 0;
        const int sa = place[static_cast<std::size_t>(a)].seg;
        int sb = b == 0 ? nseg : place[static_cast<std::size_t>(b)].seg;
        if (sb > sa && place[static_cast<std::size_t>(b)].pos <= 1e-3f && b != 0 &&
            whole.x[wf + sb] == aug[static_cast<std::size_t>(b)].x &&
            whole.y[wf + sb] == aug[static_cast<std::size_t>(b)].y)
            --sb; // b at the end of the segment before its own
        const HlPoint &pa = aug[static_cast<std::size_t>(a)], &pb = aug[static_cast<std::size_t>(b)];
        if (sb <= sa) return piece_probe(wf + sa, pa.x, pa.y, pb.x, pb.y, pr);
        // Over several segments: the longest piece among them.
        bool found = false;
        Probe q;
        auto take = [&](int g, double ax, double ay, double bx, double by) {
            if (piece_probe(g, ax, ay, bx, by, q) && (!found || q.len > pr.len)) {
                pr = q;
                found = true;
            }
        };
        auto end_of = [&](int seg, double &ex, double &ey) {
            const int e = seg + 1 < nseg ? wf + seg + 1 : wf;
            ex = whole.x[e];
            ey = whole.y[e];
        };
        double ex, ey;
        end_of(sa, ex, ey);
        take(wf + sa, pa.x, pa.y, ex, ey);
        for (int sg = sa + 1; sg < sb && sg < nseg; ++sg) {
            end_of(sg, ex, ey);
            take(wf + sg, whole.x[wf + sg], whole.y[wf + sg], ex, ey);
        }
        if (sb < nseg) take(wf + sb, whole.x[wf + sb], whole.y[wf + sb], pb.x, pb.y);
        return found;
    };

    // The winding number of the outline's other contours about a point (see
    // t_untangle_others), read on a set loaded with them when first asked.
    static thread_local std::unique_ptr<HlContourSet> others_set;
    bool others_ready = false;
    auto others_winding = [&](float qx, float qy) {
        const UntangleOthers &o = *t_untangle_others;
        if (!others_ready) {
            if (!others_set) others_set = std::make_unique<HlContourSet>();
            others_set->reset();
            static thread_local std::vector<int16_t> ol;
            static thread_local std::vector<float> ox, oy;
            ol.assign(o.labels, o.labels + o.first);
            ox.assign(o.x, o.x + o.first);
            oy.assign(o.y, o.y + o.first);
            ol.insert(ol.end(), o.labels + o.last + 1, o.labels + o.n);
            ox.insert(ox.end(), o.x + o.last + 1, o.x + o.n);
            oy.insert(oy.end(), o.y + o.last + 1, o.y + o.n);
            int ost = 0;
            if (!ol.empty())
                hl_build_polygon(*others_set, static_cast<int>(ol.size()), ol.data(), ox.data(),
                                 oy.data(), ost);
            if (ost != 0) others_set->reset();
            others_ready = true;
        }
        int w = 0;
        for (int c = 1; c <= others_set->contour_count; ++c)
            w += hl_winding_number(*others_set, c, qx, qy);
        return w;
    };
    // Whether the others wind w times about every point of the contour (it
    // lies within them, as a counter within its holder does).
    auto others_wind_all_about = [&](int w) {
        const UntangleOthers &o = *t_untangle_others;
        for (int k = o.first; k < o.last; ++k)
            if (others_winding(o.x[k], o.y[k]) != w) return false;
        return true;
    };
    // Keep the loops that bound the region, inside on the left. A loop's
    // side is read beside its longest stretch of the contour where the
    // winding differs across it.
    std::vector<Loop> kept;
    std::vector<Probe> probes;
    static thread_local ReachBoxes reach_boxes;
    bool reach_ready = false;
    // The distance from a probe's middle to the nearest other pass of the
    // contour, or reach where none lies nearer.
    auto nearest_pass = [&](Probe &pr, double reach) {
        middle_of(pr);
        if (!reach_ready) {
            reach_boxes.start(whole, wf, wl);
            reach_ready = true;
        }
        const float fx = static_cast<float>(pr.mx), fy = static_cast<float>(pr.my);
        // Segments whose box lies farther than the nearest pass found so far
        // cannot come nearer; a run of them is passed over at once. (The
        // rough boxes hold the boxes: what lies beyond a rough box lies
        // beyond the box.)
        double nearest = reach;
        const double far = reach + kReachMargin;
        for (std::size_t r = 0; r < reach_boxes.rough_run.size(); ++r) {
            if (beyond_box(reach_boxes.rough_run[r], fx, fy, std::min(far, nearest + kReachMargin)))
                continue;
            const int first_b = wf + static_cast<int>(r * kReachRun);
            const int last_b = std::min(wl, first_b + static_cast<int>(kReachRun) - 1);
            for (int b = first_b; b <= last_b; ++b) {
                const auto k = static_cast<std::size_t>(b - wf);
                if (b == pr.g ||
                    beyond_box(reach_boxes.rough[k], fx, fy, std::min(far, nearest + kReachMargin)) ||
                    beyond_box(reach_boxes.box(whole, k), fx, fy,
                               std::min(far, nearest + kReachMargin)))
                    continue;
                float pos = 0.f;
                nearest = std::min(nearest, static_cast<double>(hl_point_segment_distance(
                                                whole, b, b < wl ? b + 1 : wf, fx, fy, pos)));
            }
        }
        return nearest;
    };
    // The contour's segments in runs, for the windings beside the loops'
    // stretches (read when first asked for): a contour of a few runs, or cut
    // into a few loops, is read segment by segment for less.
    const std::vector<WindRun> *runs = nullptr;
    const bool by_runs = wl - wf + 1 >= 4 * kWindRun && loops.size() >= 4;
    for (Loop &lp : loops) {
        if (crossing_speck(lp)) continue; // rounds away
        if (!load_loop(scratch, lp.pts, 13)) continue; // no contour the engine can read
        probes.clear();
        for (const int a : lp.via) {
            Probe pr;
            if (stretch_probe(a, pr)) probes.push_back(pr);
        }
        std::sort(probes.begin(), probes.end(),
                  [](const Probe &p, const Probe &q) { return p.len > q.len; });
        const double eps = 0.25;
        // Read finely, a loop is read beside the stretches that no other
        // pass of the contour comes near where it has some: beside a
        // stretch with another pass closer than the probe's step (a pen
        // cap's edge run two or three times within a hundredth of a unit),
        // the probe lands beyond that pass and reads the windings of
        // another loop.
        if (end_contacts && !probes.empty()) {
            auto clear = [&](Probe &pr) {
                return pr.len >= 4.0 * eps && !(nearest_pass(pr, 2.0 * eps) < 2.0 * eps);
            };
            std::size_t kept_clear = 0;
            for (std::size_t q = 0; q < probes.size(); ++q)
                if (clear(probes[q])) probes[kept_clear++] = probes[q];
            if (kept_clear > 0) probes.resize(kept_clear);
        }
        // The step of a probe off its stretch: eps, or, where the region is
        // read by nonzero winding, half the way to the nearest other pass
        // where that lies nearer (beside a speck cut off between three
        // passes a fraction of a unit apart, a step of eps lands beyond the
        // passes on either side and reads the windings of the faces past
        // them). Read along the turn (the contouring's offset contours), or
        // with sides_by_one_pass (beside a stretch only its own pass runs
        // along where the loop has one), the step stays eps.
        auto step_of = [&](Probe &pr) {
            if (along_turn || sides_by_one_pass) return eps;
            const double nearest = nearest_pass(pr, eps);
            return nearest < eps ? std::max(0.5 * nearest, kLeastProbeStep) : eps;
        };
        double mx = 0.0, my = 0.0, tx = 0.0, ty = 0.0, step = eps;
        int wl_ = 0, wr = 0;
        bool sided = false;
        // The loop read beside probe pr with the step eps, the contour winding
        // a on its left and b on its right there.
        const auto read_beside = [&](const Probe &pr, int a, int b) {
            mx = pr.mx;
            my = pr.my;
            tx = pr.tx;
            ty = pr.ty;
            step = eps;
            wl_ = a;
            wr = b;
        };
        // A sliver of more than three points (thinner than a unit on
        // average) is read beside the stretches no other pass comes within
        // eps of first, with the step eps; where none of them tells its
        // sides, it is read with the finer step and then not kept (below).
        // Read finely, a sliver a fifth of a unit thin between passes of a
        // contour laid along one straight side (where a bowl's arc ends on
        // it) was kept by the winding of the thin face between them, and
        // the union of an o went another way that filled its counter.
        const bool sliver = lp.pts.size() > 3 && thin_loop(lp);
        for (int round = sliver ? 0 : 1; round < 2 && !sided; ++round) {
            for (Probe &pr : probes) {
                if (round == 0 && step_of(pr) < eps) continue;
                middle_of(pr);
                mx = pr.mx;
                my = pr.my;
                tx = pr.tx;
                ty = pr.ty;
                step = step_of(pr);
                const float lx = static_cast<float>(mx - step * ty);
                const float ly = static_cast<float>(my + step * tx);
                const float rx = static_cast<float>(mx + step * ty);
                const float ry = static_cast<float>(my - step * tx);
                if (by_runs && !runs) runs = &wind_runs(whole, 1);
                if (!(by_runs && winding_number_by_runs(whole, *runs, lx, ly, wl_) &&
                      winding_number_by_runs(whole, *runs, rx, ry, wr)))
                    winding_numbers(whole, 1, lx, ly, rx, ry, wl_, wr);
                if ((sided = inside(wl_) != inside(wr))) break;
            }
        }
        // One pass of the contour winds once more on its left than on its
        // right. Where the windings beside a stretch differ otherwise, other
        // passes run along it (straight sides laid over each other, a curve
        // bulging a few units past a side it ends on), and the winding
        // beside it tells nothing of the loop's side: a loop parting a part
        // the contour winds twice from the rest of the region, read beside
        // such a stretch where the passes over it bound a sliver, was kept
        // as a hole and the part went out of the ink. With
        // sides_by_one_pass, a loop read by nonzero winding is read beside
        // the longest stretch only its own pass runs along where there is
        // one (its probes keep the step eps).
        if (sided && sides_by_one_pass && !along_turn && wl_ - wr != 1) {
            bool one_pass = false;
            for (Probe &pr : probes) {
                middle_of(pr);
                int a = 0, b = 0;
                winding_numbers(whole, 1, static_cast<float>(pr.mx - eps * pr.ty),
                                static_cast<float>(pr.my + eps * pr.tx),
                                static_cast<float>(pr.mx + eps * pr.ty),
                                static_cast<float>(pr.my - eps * pr.tx), a, b);
                if (a - b != 1) continue;
                one_pass = true;
                if (inside(a) == inside(b)) continue;
                read_beside(pr, a, b);
                break;
            }
            if (one_pass) sided = inside(wl_) != inside(wr) && wl_ - wr == 1;
        }
        // A loop whose both sides the contour winds its way, once on one and
        // twice on the other (a counter folded over itself along its side,
        // the fold wound twice), bounds nothing of the contour read alone.
        // Within other contours that wind once the other way about it and
        // about every point of the contour (the counter's holder), the
        // outline winds there not at all on the side wound once and once on
        // the side wound twice: that face is ink of the outline. The loop is
        // kept as a hole of the contour's loops (the side wound once on its
        // left), which the grouping reads by its depth as ink within the
        // counter. A fold thinner than a unit on average rounds away.
        bool twice_against = false;
        if (!sided && !along_turn && !thin_loop(lp)) {
            for (Probe &pr : probes) {
                middle_of(pr);
                int a = 0, b = 0;
                const float lx = static_cast<float>(pr.mx - eps * pr.ty);
                const float ly = static_cast<float>(pr.my + eps * pr.tx);
                const float rx = static_cast<float>(pr.mx + eps * pr.ty);
                const float ry = static_cast<float>(pr.my - eps * pr.tx);
                winding_numbers(whole, 1, lx, ly, rx, ry, a, b);
                if (!(a * b > 0 && std::abs(a - b) == 1 && std::min(std::abs(a), std::abs(b)) == 1))
                    continue;
                t_read_against_others = true;
                const int once = std::abs(a) == 1 ? a : b;
                if (!t_untangle_others ||
                    others_winding(std::abs(a) == 1 ? lx : rx, std::abs(a) == 1 ? ly : ry) !=
                        -once ||
                    !others_wind_all_about(-once))
                    break;
                twice_against = true;
                read_beside(pr, a, b);
                break;
            }
        }
        if (!sided && !twice_against) continue;
        // A loop thinner than a unit, read beside passes nearer than eps, is
        // a speck or a sliver between them however many of its points are
        // crossings: it is not kept (rounded to whole units it is a pinch or
        // a stretch run twice).
        if (step < eps && thin_loop(lp)) continue;
        if (twice_against ? std::abs(wl_) != 1 : !inside(wl_)) {
            std::reverse(lp.pts.begin() + 1, lp.pts.end());
            tx = -tx;
            ty = -ty;
        }
        lp.px = mx - step * ty;
        lp.py = my + step * tx;
        kept.push_back(std::move(lp));
    }

    // Nesting: a loop holds another when the other's probe lies inside it.
    const std::size_t nk = kept.size();
    std::vector<std::vector<bool>> holds(nk, std::vector<bool>(nk, false));
    std::vector<std::size_t> others;
    for (std::size_t a = 0; a < nk && nk > 1; ++a) {
        if (!load_loop(scratch, kept[a].pts, 13)) continue;
        others.clear();
        for (std::size_t b = 0; b < nk; ++b)
            if (b != a) others.push_back(b);
        // Two probes at a time, in one pass along the loop.
        std::size_t k = 0;
        for (; k + 1 < others.size(); k += 2) {
            const Loop &p = kept[others[k]], &q = kept[others[k + 1]];
            int wp = 0, wq = 0;
            winding_numbers(scratch, 1, static_cast<float>(p.px), static_cast<float>(p.py),
                            static_cast<float>(q.px), static_cast<float>(q.py), wp, wq);
            holds[a][others[k]] = wp != 0;
            holds[a][others[k + 1]] = wq != 0;
        }
        if (k < others.size())
            holds[a][others[k]] = winding_number(scratch, 1, static_cast<float>(kept[others[k]].px),
                                                 static_cast<float>(kept[others[k]].py)) != 0;
    }
    for (std::size_t b = 0; b < nk; ++b) {
        int depth = 0, top = static_cast<int>(b), top_depth = -1;
        for (std::size_t a = 0; a < nk; ++a)
            if (holds[a][b]) ++depth;
        // The outermost holder.
        for (std::size_t a = 0; a < nk; ++a) {
            if (!holds[a][b]) continue;
            int da = 0;
            for (std::size_t c = 0; c < nk; ++c)
                if (holds[c][a]) ++da;
            if (top_depth < 0 || da < top_depth) {
                top_depth = da;
                top = static_cast<int>(a);
            }
        }
        kept[b].depth = depth;
        kept[b].top = top;
    }
    // A hole that touches the loop holding it (they share a crossing point,
    // or come closer than a unit at one: where a stroke end shrinks to a few
    // hundredths of a unit, or several crossings crowd within a unit, the
    // loops part at different points) is put back into that
    // loop there: the combination reads a hole pinched against its outline
    // as one contour, while a hole that merely touches its outline would
    // start a part of its own and read as ink.
    std::vector<bool> joined(nk, false);
    if (!along_turn) {
        for (std::size_t g = 0; g < nk; ++g) {
            if (kept[g].depth != 1 || kept[g].top < 0) continue;
            std::vector<HlPoint> &holder = kept[static_cast<std::size_t>(kept[g].top)].pts;
            std::vector<HlPoint> &hole = kept[g].pts;
            std::size_t bk = 0, bj = 0;
            float best = kHoleJoin;
            for (std::size_t j = 0; j < hole.size() && best > 0.f; ++j) {
                if (j != 0 && hole[j].label != 13) continue;
                for (std::size_t k = 0; k < holder.size(); ++k) {
                    const float gap = std::max(std::fabs(holder[k].x - hole[j].x),
                                               std::fabs(holder[k].y - hole[j].y));
                    if (gap < best) {
                        best = gap;
                        bk = k;
                        bj = j;
                    }
                }
            }
            // No point of the holder near: a corner of the hole closer than
            // that to a side of the holder (as the engine reads the holder,
            // along its arcs), and within kHoleSideJoin of the contour there
            // (read along its own arcs), touches it there and is put into
            // that side.
            bool on_side = false;
            if (best >= kHoleJoin && load_loop(scratch, holder, 13)) {
                const int f = scratch.contour_first(1) - 1, m = scratch.contour_last(1) - f;
                int side = -1;
                float near = kHoleJoin;
                for (std::size_t j = 0; j < hole.size(); ++j) {
                    if (j != 0 && hole[j].label != 13) continue;
                    for (int b = 0; b < m; ++b) {
                        float pos = 0.f;
                        const float dist = hl_point_segment_distance(
                            scratch, f + b, b + 1 < m ? f + b + 1 : f, hole[j].x, hole[j].y, pos);
                        if (dist < near) {
                            near = dist;
                            side = b;
                            bj = j;
                        }
                    }
                }
                if (side >= 0) {
                    const int wf0 = whole.contour_first(1) - 1;
                    const int wm = whole.contour_last(1) - wf0;
                    float reach = kHoleSideJoin;
                    for (int b = 0; b < wm && reach >= kHoleSideJoin; ++b) {
                        float pos = 0.f;
                        const float dist = hl_point_segment_distance(
                            whole, wf0 + b, b + 1 < wm ? wf0 + b + 1 : wf0, hole[bj].x,
                            hole[bj].y, pos);
                        if (dist >= kOnPass && dist < reach) reach = dist;
                    }
                    if (reach >= kHoleSideJoin) side = -1;
                }
                // The holder's point that starts the side: the labelled
                // working points are the holder's points in order (biarc
                // joints carry label 0).
                if (side >= 0) {
                    int k = -1;
                    for (int p = f; p <= f + side; ++p)
                        if (scratch.label[p] != 0) ++k;
                    if (k >= 0 && static_cast<std::size_t>(k) < holder.size()) {
                        bk = static_cast<std::size_t>(k);
                        on_side = true;
                    }
                }
            }
            if (best >= kHoleJoin && !on_side) continue;
            std::rotate(hole.begin(), hole.begin() + static_cast<std::ptrdiff_t>(bj), hole.end());
            if (!on_side) {
                hole[0].x = holder[bk].x;
                hole[0].y = holder[bk].y;
            }
            const std::size_t k = bk;
            std::vector<HlPoint> spliced(holder.begin(), holder.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            if (on_side)
                spliced.push_back({13, hole[0].x, hole[0].y});
            else
                spliced.back().label = 13;
            spliced.insert(spliced.end(), hole.begin() + 1, hole.end());
            spliced.push_back({13, hole[0].x, hole[0].y});
            spliced.insert(spliced.end(), holder.begin() + static_cast<std::ptrdiff_t>(k) + 1, holder.end());
            holder.swap(spliced);
            joined[g] = true;
        }
    }
    out.clear();
    for (std::size_t t = 0; t < nk; ++t) {
        if (kept[t].depth != 0) continue;
        std::vector<std::size_t> group{t};
        for (std::size_t b = 0; b < nk; ++b)
            if (b != t && kept[b].top == static_cast<int>(t)) group.push_back(b);
        std::stable_sort(group.begin() + 1, group.end(),
                         [&](std::size_t a, std::size_t b) { return kept[a].depth < kept[b].depth; });
        for (std::size_t g : group) {
            if (joined[g]) continue;
            const std::vector<HlPoint> &q = kept[g].pts;
            out.push_back({12, q[0].x, q[0].y});
            for (std::size_t i = 1; i < q.size(); ++i) out.push_back(q[i]);
            out.push_back({13, q[0].x, q[0].y});
        }
    }
    // A clockwise contour kept along its turn keeps turning clockwise.
    if (along_turn && turn < 0) {
        for (std::size_t a = 0; a < out.size();) {
            std::size_t b = a + 1;
            while (b < out.size() && out[b].label != 12) ++b;
            std::reverse(out.begin() + static_cast<std::ptrdiff_t>(a) + 1,
                         out.begin() + static_cast<std::ptrdiff_t>(b) - 1);
            a = b;
        }
    }
    return true;
}

} // namespace

int hl_chord_winding(const float *x, const float *y, int first, int end, double px, double py) {
    int w = 0;
    for (int k = first; k < end; ++k) {
        const int e = k + 1 < end ? k + 1 : first;
        const double ax = x[k], ay = y[k], bx = x[e], by = y[e];
        if ((ay <= py) == (by <= py)) continue;
        const double side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
        if (by > ay && side > 0.0) ++w;
        if (by <= ay && side < 0.0) --w;
    }
    return w;
}

int hl_winding_number(const HlContourSet &s, int c, float px, float py) {
    return winding_number(s, c, px, py);
}

void hl_windings_about(const HlContourSet &s, int count, const float *px, const float *py,
                       int *w) {
    std::fill(w, w + count, 0);
    if (count <= 0) return;
    for (int c = 1; c <= s.contour_count; ++c) {
        // Where several points are asked, one contour's runs serve them all
        // (a point the runs cannot settle is read along every segment); for
        // one or two, making the runs costs as much as reading the segments.
        if (count < 3) {
            for (int k = 0; k < count; ++k) w[k] += winding_number(s, c, px[k], py[k]);
            continue;
        }
        const std::vector<WindRun> &runs = wind_runs(s, c);
        for (int k = 0; k < count; ++k) {
            int wc = 0;
            if (!winding_number_by_runs(s, runs, px[k], py[k], wc))
                wc = winding_number(s, c, px[k], py[k]);
            w[k] += wc;
        }
    }
}

bool hl_piece_middle(const HlContourSet &s, int g, double ax, double ay, double bx, double by,
                     double len, double &mx, double &my, double &tx, double &ty) {
    if (hl_kind_unit(s.kind[g]) == 1 && s.r[g] != 0.f) {
        const double cx = s.cx[g], cy = s.cy[g];
        const double a0 = std::atan2(ay - cy, ax - cx);
        const double sweep = hl_arc_sweep(a0, cx, cy, bx, by, s.r[g] > 0.f);
        const double rad = std::hypot(ax - cx, ay - cy), t = a0 + 0.5 * sweep;
        if (!(rad > 0.0)) return false;
        mx = cx + rad * std::cos(t);
        my = cy + rad * std::sin(t);
        // Counter-clockwise for a positive radius: the radius turned left.
        const double sg = s.r[g] > 0.f ? 1.0 : -1.0;
        tx = -sg * std::sin(t);
        ty = sg * std::cos(t);
    } else {
        mx = 0.5 * (ax + bx);
        my = 0.5 * (ay + by);
        tx = (bx - ax) / len;
        ty = (by - ay) / len;
    }
    return true;
}

constexpr double kTurn = 6.283185307179586;

void hl_arc_inner_points(const HlContourSet &s, int i, int j, double tol,
                         std::vector<double> &xs, std::vector<double> &ys) {
    if (hl_kind_unit(s.kind[i]) != 1 || s.r[i] == 0.f) return;
    const double cx = s.cx[i], cy = s.cy[i];
    const double ux = s.x[i] - cx, uy = s.y[i] - cy, vx = s.x[j] - cx, vy = s.y[j] - cy;
    // Most arcs of an outline are short pieces that need no inner point:
    // an arc turning the way of its radius by less than a quarter turn,
    // whose sweep is clearly (in the cosines) below the step below, is
    // told from its ends alone. The rest take the way below.
    {
        const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
        const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
        const bool turns_its_way = s.r[i] > 0.f ? cross >= 0.0 : cross <= 0.0;
        if (turns_its_way && dot > 0.0 && u2 > tol * tol * (1.0 + 1e-9) && u2 <= 1e200 &&
            v2 <= 1e200) {
            // cos(step) = 2 (1 - tol/rad)^2 - 1 for the step below.
            const double t = 1.0 - tol / std::sqrt(u2);
            const double cos_step = 2.0 * t * t - 1.0 + 1e-9;
            if (cos_step <= 0.0 || dot * dot >= cos_step * cos_step * u2 * v2) return;
        }
    }
    const double rad = std::hypot(ux, uy);
    if (rad <= tol) return;
    // The arc's sweep from the angle between its end radii, turned the
    // arc's way.
    double sweep = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (s.r[i] > 0.f) {
        if (sweep < 0.0) sweep += kTurn;
    } else {
        if (sweep > 0.0) sweep -= kTurn;
    }
    // Chords at most tol from the arc: a step of 2 acos(1 - tol/rad).
    const double step = 2.0 * std::acos(1.0 - tol / rad);
    const int k = std::min(256, static_cast<int>(std::ceil(std::fabs(sweep) / step)));
    if (k < 2) return;
    // The inner points by rotating the first radius step by step.
    const double cs = std::cos(sweep / k), sn = std::sin(sweep / k);
    double px = ux, py = uy;
    for (int q = 1; q < k; ++q) {
        const double nx = px * cs - py * sn;
        py = px * sn + py * cs;
        px = nx;
        xs.push_back(cx + px);
        ys.push_back(cy + py);
    }
}

namespace {

// Whether the direction (vx, vy) lies within the sweep of an arc that turns
// from the direction (ux, uy) to (wx, wy), counter-clockwise where sgn is 1
// and clockwise where it is -1, as the signs of cross products tell it: 1
// within, 0 beyond, -1 where some two of the directions lie too near one
// line for the signs to stand for the angles. Where the answer is 0 or 1,
// every two directions are more than 1e-7 apart (and apart from opposite),
// far beyond the rounding of the angles measured with atan2, so comparing
// those angles gives the same answer.
inline int plainly_within_sweep(double ux, double uy, double wx, double wy, double vx,
                                double vy, double sgn) {
    const double u2 = ux * ux + uy * uy, w2 = wx * wx + wy * wy, v2 = vx * vx + vy * vy;
    // Lengths far from underflow and overflow, so the squares below keep
    // their relative precision (false where some value is not a number).
    constexpr double kTiny = 1e-100, kHuge = 1e100, kApart2 = 1e-14;
    if (!(u2 > kTiny && w2 > kTiny && v2 > kTiny && u2 < kHuge && w2 < kHuge && v2 < kHuge))
        return -1;
    // The sines of the turns from u to v, from u to w and from v to w (the
    // way the arc turns), times the lengths.
    const double uv = sgn * (ux * vy - uy * vx), uw = sgn * (ux * wy - uy * wx),
                 vw = sgn * (vx * wy - vy * wx);
    if (!(uv * uv > kApart2 * u2 * v2 && uw * uw > kApart2 * u2 * w2 &&
          vw * vw > kApart2 * v2 * w2))
        return -1;
    // Turned from u by less than half a turn (0) or more (1).
    const int half_v = uv > 0.0 ? 0 : 1, half_w = uw > 0.0 ? 0 : 1;
    if (half_v != half_w) return half_v < half_w ? 1 : 0;
    return vw > 0.0 ? 1 : 0;
}

// hl_nearest_on_segment, the chord distance along the segment made only
// where asked for (with_pos): the nearest point and the distance are worked
// out the same way either way.
template <bool with_pos>
inline double nearest_on_segment(const HlContourSet &s, int i, int j, double px, double py,
                                 double &nx, double &ny, double &pos) {
    const double ax = s.x[i], ay = s.y[i], bx = s.x[j], by = s.y[j];
    if (hl_kind_unit(s.kind[i]) == 1 && s.r[i] != 0.f) {
        const double cx = s.cx[i], cy = s.cy[i];
        const double rad = std::hypot(ax - cx, ay - cy);
        const double vx = px - cx, vy = py - cy, vl = std::hypot(vx, vy);
        // Counter-clockwise sweep from a to b and from a to the point.
        const double sgn = s.r[i] > 0.f ? 1.0 : -1.0;
        // Most points lie plainly within the arc's sweep or beyond it; the
        // rest compare the angles.
        auto within = [&]() {
            const int plain = plainly_within_sweep(ax - cx, ay - cy, bx - cx, by - cy, vx, vy, sgn);
            if (plain >= 0) return plain == 1;
            const double a0 = std::atan2(ay - cy, ax - cx);
            auto ccw = [&](double a) { return turned_from(a0, sgn, a); };
            const double sweep = ccw(std::atan2(by - cy, bx - cx));
            return ccw(std::atan2(vy, vx)) <= sweep;
        };
        if (vl > 0.0 && within()) {
            nx = cx + rad * vx / vl;
            ny = cy + rad * vy / vl;
            if (with_pos) pos = std::hypot(nx - ax, ny - ay);
            return std::fabs(vl - rad);
        }
        const double da = std::hypot(px - ax, py - ay), db = std::hypot(px - bx, py - by);
        nx = da <= db ? ax : bx;
        ny = da <= db ? ay : by;
        if (with_pos) pos = da <= db ? 0.0 : std::hypot(bx - ax, by - ay);
        return std::min(da, db);
    }
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    nx = ax + t * dx;
    ny = ay + t * dy;
    if (with_pos) pos = t * std::sqrt(l2);
    return std::hypot(px - nx, py - ny);
}

} // namespace

double hl_nearest_on_segment(const HlContourSet &s, int i, int j, double px, double py,
                             double &nx, double &ny, double &pos) {
    return nearest_on_segment<true>(s, i, j, px, py, nx, ny, pos);
}

double hl_nearest_on_segment(const HlContourSet &s, int i, int j, double px, double py,
                             double &nx, double &ny) {
    double pos = 0.0;
    return nearest_on_segment<false>(s, i, j, px, py, nx, ny, pos);
}

bool hl_segment_within_reach(const HlContourSet &s, int i, int j, double px, double py,
                             double reach) {
    // The distance hl_nearest_on_segment gives is a difference of two
    // hypotenuses (a point plainly within an arc's sweep) or one hypotenuse
    // (a straight side); square roots of the sums of squares give it to
    // within far less than the margin here (a few units of the last place
    // of the lengths). A distance clearly within or clearly beyond reach is
    // answered so, one that lies within the margin of it as that function
    // answers it.
    const double ax = s.x[i], ay = s.y[i], bx = s.x[j], by = s.y[j];
    if (hl_kind_unit(s.kind[i]) == 1 && s.r[i] != 0.f) {
        const double cx = s.cx[i], cy = s.cy[i];
        const double ux = ax - cx, uy = ay - cy, vx = px - cx, vy = py - cy;
        const double sgn = s.r[i] > 0.f ? 1.0 : -1.0;
        // (Lengths far from underflow and overflow where the sweep is
        // plain.)
        const int plain = plainly_within_sweep(ux, uy, bx - cx, by - cy, vx, vy, sgn);
        if (plain == 1) {
            const double r = std::sqrt(ux * ux + uy * uy), v = std::sqrt(vx * vx + vy * vy);
            const double dist = std::fabs(v - r), margin = 1e-9 * (1.0 + r + v);
            if (dist <= reach - margin) return true;
            if (dist > reach + margin) return false;
        } else if (plain == 0) {
            // Plainly beyond the sweep: the distance is that to the nearer
            // end (one hypotenuse each, both finite here), within reach
            // where either end is. Each end clearly within or clearly
            // beyond reach is answered so; one within the margin of it, or
            // too near the point for the square to keep its precision, is
            // left to hl_nearest_on_segment.
            const auto end_within = [&](double ex, double ey) {
                const double e2 = ex * ex + ey * ey;
                if (!(e2 > 1e-100 && e2 < 1e100)) return -1;
                const double dist = std::sqrt(e2), margin = 1e-9 * (1.0 + dist);
                if (dist <= reach - margin) return 1;
                if (dist > reach + margin) return 0;
                return -1;
            };
            const int at_a = end_within(px - ax, py - ay);
            if (at_a == 1) return true;
            const int at_b = end_within(px - bx, py - by);
            if (at_b == 1) return true;
            if (at_a == 0 && at_b == 0) return false;
        }
    } else {
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        double t = l2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
        const double e2 = ex * ex + ey * ey;
        if (e2 > 1e-100 && e2 < 1e100) {
            const double dist = std::sqrt(e2), margin = 1e-9 * (1.0 + dist);
            if (dist <= reach - margin) return true;
            if (dist > reach + margin) return false;
        }
    }
    double nx = 0.0, ny = 0.0;
    return hl_nearest_on_segment(s, i, j, px, py, nx, ny) <= reach;
}

float hl_point_segment_distance(const HlContourSet &s, int i, int j, float px, float py, float &pos) {
    double nx, ny, p;
    const double d = hl_nearest_on_segment(s, i, j, px, py, nx, ny, p);
    pos = static_cast<float>(p);
    return static_cast<float>(d);
}

bool hl_plainly_simple_corners(const int16_t *labels, const float *x, const float *y, int first,
                               int last) {
    // Points first .. last - 1 are the corners, side k runs from corner k to
    // the next (the last back to the first).
    const int sides = last - first;
    if (sides < 3 || sides > kPlainCorners) return false;
    if (x[last] != x[first] || y[last] != y[first]) return false;
    for (int k = first; k <= last; ++k)
        if ((labels[k] != 12 && labels[k] != 13) || !(std::fabs(x[k]) <= kPlainReach) ||
            !(std::fabs(y[k]) <= kPlainReach))
            return false;
    // The sides as vectors (differences of floats, exact in double), and
    // their boxes grown by two units.
    double ux[kPlainCorners], uy[kPlainCorners], len2[kPlainCorners];
    double left[kPlainCorners], right[kPlainCorners], bottom[kPlainCorners], top[kPlainCorners];
    for (int k = 0; k < sides; ++k) {
        const int a = first + k, b = k + 1 < sides ? a + 1 : first;
        ux[k] = static_cast<double>(x[b]) - x[a];
        uy[k] = static_cast<double>(y[b]) - y[a];
        len2[k] = ux[k] * ux[k] + uy[k] * uy[k];
        if (!(len2[k] >= 1.0)) return false; // at least a unit long
        left[k] = std::min<double>(x[a], x[b]) - 2.0;
        right[k] = std::max<double>(x[a], x[b]) + 2.0;
        bottom[k] = std::min<double>(y[a], y[b]) - 2.0;
        top[k] = std::max<double>(y[a], y[b]) + 2.0;
    }
    // Every corner turning the same way by an angle whose sine is at least
    // kPlainSine (kPlainBend where it turns by less than a right angle: the
    // directions in which its sides leave it, read as the search reads them,
    // then lie more than a right angle apart), and the sides' directions
    // going once round: the direction passes from the lower half-turn of
    // angles [pi, 2 pi) to the upper [0, pi) once for each full turn. A
    // convex polygon, its sides meeting only at their corners.
    auto lower = [&](int k) { return uy[k] < 0.0 || (uy[k] == 0.0 && ux[k] < 0.0); };
    int sense = 0, rounds = 0;
    for (int k = 0; k < sides; ++k) {
        const int n = k + 1 < sides ? k + 1 : 0;
        const double cross = ux[k] * uy[n] - uy[k] * ux[n];
        const double sine = ux[k] * ux[n] + uy[k] * uy[n] > 0.0 ? kPlainBend : kPlainSine;
        if (!(cross * cross >= sine * sine * len2[k] * len2[n])) return false;
        const int here = cross > 0.0 ? 1 : -1;
        if (sense != 0 && here != sense) return false;
        sense = here;
        if (lower(k) && !lower(n)) ++rounds;
    }
    if (rounds != 1) return false;
    // Every corner at least a unit from each side that does not end there
    // (so from each side that is not a neighbour of one of its own). A corner
    // outside a side's grown box lies two units or more from the side, which
    // the readings below, far within their rounding, take for more than a
    // unit: it is passed over.
    // (Each corner v against the sides after its own, then those before the
    // one that ends at it: every side but those two, once.)
    for (int v = 0; v < sides; ++v) {
        const double vx = x[first + v], vy = y[first + v];
        auto far_from = [&](int k) {
            if (vx < left[k] || vx > right[k] || vy < bottom[k] || vy > top[k]) return true;
            const double wx = vx - x[first + k], wy = vy - y[first + k];
            const double along = wx * ux[k] + wy * uy[k];
            if (along <= 0.0) return wx * wx + wy * wy >= 1.0;
            if (along >= len2[k]) {
                const double ex = wx - ux[k], ey = wy - uy[k];
                return ex * ex + ey * ey >= 1.0;
            }
            const double across = ux[k] * wy - uy[k] * wx; // length times distance
            return across * across >= len2[k];
        };
        // (The side that ends at corner 0 is the last.)
        for (int k = v + 1; k < (v > 0 ? sides : sides - 1); ++k)
            if (!far_from(k)) return false;
        for (int k = 0; k + 1 < v; ++k)
            if (!far_from(k)) return false;
    }
    return true;
}

bool hl_untangle_crossings_at_segment_ends(bool on) {
    const bool was = t_untangle_segment_ends;
    t_untangle_segment_ends = on;
    return was;
}

bool hl_cut_twisted_tips(bool on) {
    const bool was = t_cut_twisted_tips;
    t_cut_twisted_tips = on;
    return was;
}

bool hl_twisted_tip_crossed(const HlContourSet &g) {
    HlContact c;
    for (int k = 1; k <= g.contour_count; ++k) {
        const int f = g.contour_first(k) - 1, l = g.contour_last(k) - 1;
        const int m = l - f + 1;
        if (m < 3) continue;
        for (int t = 0; t < m; ++t) {
            // Segment a ends at the tip, b leaves it.
            const int tip = f + t, b = tip, a = t > 0 ? tip - 1 : l;
            const int nb = t + 1 < m ? tip + 1 : f;
            // The two leave the tip along almost one way.
            const double ux = double(g.x[a]) - g.x[tip], uy = double(g.y[a]) - g.y[tip];
            const double vx = double(g.x[nb]) - g.x[tip], vy = double(g.y[nb]) - g.y[tip];
            const double dot = ux * vx + uy * vy;
            if (!(dot > 0.0) || !(dot * dot > 0.81 * (ux * ux + uy * uy) * (vx * vx + vy * vy)))
                continue;
            bool a_first = true;
            hl_segment_contact(g, a, tip, b, nb, c, a_first);
            int q = -1;
            if (!twisted_neighbour_tip(g, c, a, b, tip, q)) continue;
            const float px = 0.5f * (c.x[0][q] + c.x[1][q]), py = 0.5f * (c.y[0][q] + c.y[1][q]);
            const float tx = g.x[tip], ty = g.y[tip];
            // Another contour that parts the tip from that crossing crosses
            // the loop.
            for (int o = 1; o <= g.contour_count; ++o) {
                if (o == k) continue;
                const HlContourSet::Box &ob = g.box[static_cast<std::size_t>(o - 1)];
                if (std::min(px, tx) > ob.xmax || std::max(px, tx) < ob.xmin ||
                    std::min(py, ty) > ob.ymax || std::max(py, ty) < ob.ymin)
                    continue;
                if (hl_winding_number(g, o, tx, ty) != hl_winding_number(g, o, px, py))
                    return true;
            }
        }
    }
    return false;
}

bool hl_split_loops_at_crossings_passed_twice(bool on) {
    const bool was = t_split_passed_twice;
    t_split_passed_twice = on;
    return was;
}

namespace {

// Twice the area within the chords of the points first..last (last closing
// the contour), counter-clockwise positive.
double twice_chord_area(const float *x, const float *y, int first, int last) {
    double a = 0.0;
    for (int k = first; k < last; ++k)
        a += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
    return a;
}

// The turn of a contour of m points (labels from 12, the last repeating the
// first): twice its signed area, read through its arcs where it has curve
// points, else within its chords. The chords of a thin lens of curve points
// (its sides bowing apart between corners at its tips) may turn the other way
// from the arcs through them (see hl_contour_reading_holds_area); where the
// reading does not load as one contour, the chords tell.
double twice_turn_area(int m, const int16_t *labels, const float *x, const float *y) {
    double chords = 0.0;
    for (int k = 0; k + 1 < m; ++k)
        chords += static_cast<double>(x[k]) * y[k + 1] - static_cast<double>(x[k + 1]) * y[k];
    if (std::none_of(labels, labels + m, [](int16_t l) { return l == 14 || l == 15; }))
        return chords;
    double read = 0.0;
    return hl_contour_reading_area(m, labels, x, y, read) && read != 0.0 ? 2.0 * read : chords;
}

// How far beside the middle of each of its chords a contour that crosses
// itself is probed for a face winding against its turn.
constexpr double kAgainstProbe = 0.01;

// Whether the chords of the points first..last (last closing the contour)
// wind against turn (the sign of its area) somewhere: a probe kAgainstProbe
// to either side of the middle of one of them finds the contour winding
// there the other way.
bool chords_wind_against(const float *x, const float *y, int first, int last, double turn) {
    for (int k = first; k < last; ++k) {
        const double dx = static_cast<double>(x[k + 1]) - x[k];
        const double dy = static_cast<double>(y[k + 1]) - y[k];
        const double len = std::hypot(dx, dy);
        if (len < 1e-9) continue;
        const double mx = x[k] + 0.5 * dx, my = y[k] + 0.5 * dy;
        const double nx = -dy / len * kAgainstProbe, ny = dx / len * kAgainstProbe;
        for (const double f : {1.0, -1.0})
            if (hl_chord_winding(x, y, first, last + 1, mx + f * nx, my + f * ny) * turn < 0.0)
                return true;
    }
    return false;
}

// The loops of a contour cut at its crossings (labels 12 starting each,
// closing on its start) turn counter-clockwise about their faces. Where the
// cut leaves one loop, that is the contour itself trimmed (a twist at a
// needle's tip cut off, a speck dropped); where the contour (points
// first..last) came as a counter, turning against the outline's largest
// contour (ink, turning so), the loop keeps that turn. (Turned
// counter-clockwise within clockwise ink, a counter trimmed so came out of
// the union turning as ink within its holder.) The turns are read through
// the arcs (see twice_turn_area): a counter that is a thin lens of curve
// points, its chords turning as ink, was cut as a thin lens into one loop
// turning as ink and filled.
// So too where the cut leaves several loops of a counter none of whose
// faces winds against its turn (a counter with a twist, every face of it a
// hole of the letter, as the winding of the counter with its holder reads
// it, see hl_twisted_counter): every loop takes the counter's turn, its
// faces holes again and the places between them that the contour winds
// about not at all ink (turned as ink within counter-clockwise ink, a
// narrow counter passing its own corner twice came out of the union filled
// beside its holder). Within clockwise ink the loops come turning so
// already and stay as they are.
void keep_turn_of_counter_loops(const int16_t *labels, const float *x, const float *y,
                                   int first, int last, double ink,
                                   std::vector<HlPoint> &loops) {
    const auto starts =
        std::count_if(loops.begin(), loops.end(), [](const HlPoint &p) { return p.label == 12; });
    if (ink == 0.0 || loops.size() < 4 || starts < 1) return;
    const double came =
        twice_turn_area(last - first + 1, labels + first, x + first, y + first);
    if (came == 0.0 || (came > 0.0) == (ink > 0.0)) return;
    if (starts > 1 && !hl_twisted_counter(labels, x, y, first, last, ink)) return;
    static thread_local std::vector<int16_t> ll;
    static thread_local std::vector<float> lx, ly;
    ll.clear();
    lx.clear();
    ly.clear();
    for (const HlPoint &p : loops) {
        ll.push_back(p.label);
        lx.push_back(p.x);
        ly.push_back(p.y);
    }
    for (std::size_t a = 0; a < loops.size();) {
        std::size_t b = a + 1;
        while (b < loops.size() && loops[b].label != 12) ++b;
        const int m = static_cast<int>(b - a);
        const double now =
            m >= 4 ? twice_turn_area(m, ll.data() + a, lx.data() + a, ly.data() + a) : 0.0;
        // The start and the closing point stay; a point's label goes with it.
        if (now != 0.0 && (came > 0.0) != (now > 0.0))
            std::reverse(loops.begin() + static_cast<std::ptrdiff_t>(a) + 1,
                         loops.begin() + static_cast<std::ptrdiff_t>(b) - 1);
        a = b;
    }
}

} // namespace

bool hl_twisted_counter(const int16_t *labels, const float *x, const float *y, int first,
                        int last, double ink) {
    if (ink == 0.0 || last - first < 3) return false;
    const double came =
        twice_turn_area(last - first + 1, labels + first, x + first, y + first);
    return came != 0.0 && (came > 0.0) != (ink > 0.0) &&
           !chords_wind_against(x, y, first, last, came);
}

void hl_untangle_contours(HlDriverState &d, bool &changed, int &status, bool *thin_lens,
                          bool thin_lenses_cross, std::vector<char> *cut) {
    status = 0;
    changed = false;
    if (thin_lens) *thin_lens = false;
    if (cut) cut->clear();
    // Kept from call to call.
    static thread_local std::vector<HlPoint> result, loops;
    result.clear();
    // Crossings inside contacts at smooth ends count here (the flag is put
    // back on every return).
    struct SmoothEnds {
        bool was = t_crossings_at_smooth_ends;
        SmoothEnds() { t_crossings_at_smooth_ends = true; }
        ~SmoothEnds() { t_crossings_at_smooth_ends = was; }
    } smooth_ends;
    // The largest contour's turn (twice its area within its chords).
    double ink = 0.0;
    for (int i = 0; i < d.n;) {
        const int j = hl_next_contour_start(d.labels.data(), i + 1, d.n);
        const double a = twice_chord_area(d.x.data(), d.y.data(), i, j - 1);
        if (std::fabs(a) > std::fabs(ink)) ink = a;
        i = j;
    }
    // The points of the contours before the first that changes are copied
    // once one changes.
    for (int i = 0; i < d.n;) {
        int j = hl_next_contour_start(d.labels.data(), i + 1, d.n);
        const int last = j - 1;
        const bool closed = last - i >= 3 && d.x[last] == d.x[i] && d.y[last] == d.y[i];
        bool thin = false;
        const UntangleOthers others{d.n, i, last, d.labels.data(), d.x.data(), d.y.data()};
        struct Others {
            const UntangleOthers *was = t_untangle_others;
            ~Others() { t_untangle_others = was; }
        } restore;
        t_untangle_others = &others;
        if (closed && untangle_contour(d.grouping, d.engine, d.labels.data(), d.x.data(),
                                       d.y.data(), i, last, loops, false, kTouchDefault, &thin,
                                       thin_lenses_cross, true, false,
                                       d.last_try)) {
            if (!changed)
                for (int k = 0; k < i; ++k) result.push_back({d.labels[k], d.x[k], d.y[k]});
            keep_turn_of_counter_loops(d.labels.data(), d.x.data(), d.y.data(), i, last, ink,
                                          loops);
            result.insert(result.end(), loops.begin(), loops.end());
            changed = true;
            if (thin && thin_lens) *thin_lens = true;
            if (cut) {
                // The loops it gave, counted by their starts (at most 127).
                const auto loop_count = std::count_if(
                    loops.begin(), loops.end(), [](const HlPoint &p) { return p.label == 12; });
                cut->push_back(static_cast<char>(std::clamp<std::ptrdiff_t>(loop_count, 1, 127)));
            }
        } else {
            if (thin && thin_lens) *thin_lens = true;
            if (changed)
                for (int k = i; k < j; ++k) result.push_back({d.labels[k], d.x[k], d.y[k]});
            if (cut) cut->push_back(0);
        }
        i = j;
    }
    d.grouping.reset();
    d.engine.reset();
    if (!changed) return;
    if (result.size() > static_cast<std::size_t>(HlDriverState::kMaxPoints)) {
        status = 1;
        changed = false;
        return;
    }
    d.n = static_cast<int>(result.size());
    for (int k = 0; k < d.n; ++k) {
        d.labels[k] = result[static_cast<std::size_t>(k)].label;
        d.x[k] = result[static_cast<std::size_t>(k)].x;
        d.y[k] = result[static_cast<std::size_t>(k)].y;
    }
}

double hl_deepest_thin_lens(const int16_t *labels, const float *x, const float *y, int first,
                            int last) {
    if (last - first + 1 < 4 || x[last] != x[first] || y[last] != y[first]) return 0.0;
    // The search itself, not the memory of contours found simple, which
    // keeps only whether a thin lens was met.
    static thread_local std::unique_ptr<HlContourSet> whole, scratch;
    if (!whole) whole = std::make_unique<HlContourSet>();
    if (!scratch) scratch = std::make_unique<HlContourSet>();
    static thread_local std::vector<HlPoint> loops;
    const UntangleOthers *others_was = t_untangle_others;
    const bool against_was = t_read_against_others;
    const bool smooth_ends_was = t_crossings_at_smooth_ends;
    t_untangle_others = nullptr;
    // Read as the merge driver's untangling reads its contours.
    t_crossings_at_smooth_ends = true;
    t_deepest_thin_lens = 0.0;
    t_deepest_twisted_tip = 0.0;
    bool thin = false;
    const bool cut = untangle_contour_search(*whole, *scratch, labels, x, y, first, last, loops,
                                             false, kTouchDefault, &thin, false, false, false);
    // A loop beyond a twist at a tip, which the search reads as a touch,
    // counts as such a lens.
    const double depth =
        cut ? 0.0 : std::max(thin ? t_deepest_thin_lens : 0.0, t_deepest_twisted_tip);
    t_untangle_others = others_was;
    t_read_against_others = against_was;
    t_crossings_at_smooth_ends = smooth_ends_was;
    whole->reset();
    scratch->reset();
    return depth;
}

namespace {

// The two contour sets of untangle_outline_along_turn, made once: a set
// holds some 600 kB, and making and clearing two of them for every letter
// and every contouring cost more than the untangling itself.
struct UntangleSets {
    HlContourSet whole, scratch;
};

UntangleSets &untangle_sets() {
    static UntangleSets sets;
    return sets;
}

} // namespace

namespace {

// The loops of every contour of the outline that crosses itself, read along
// its turn or by nonzero winding.
int untangle_outline_loops(int capacity, int &n, int16_t *labels, float *x, float *y,
                           bool &changed, float touch, bool along_turn) {
    HlContourSet *whole = &untangle_sets().whole, *scratch = &untangle_sets().scratch;
    // Kept from call to call.
    static thread_local std::vector<HlPoint> result, loops;
    result.clear();
    changed = false;
    for (int i = 0; i < n;) {
        int j = hl_next_contour_start(labels, i + 1, n);
        const int last = j - 1;
        const bool closed = last - i >= 3 && x[last] == x[i] && y[last] == y[i];
        if (closed && untangle_contour(*whole, *scratch, labels, x, y, i, last, loops, along_turn,
                                       std::max(touch, kTouchDefault), nullptr, false, false,
                                       !along_turn, along_turn && t_untangle_segment_ends)) {
            if (!changed)
                for (int k = 0; k < i; ++k) result.push_back({labels[k], x[k], y[k]});
            result.insert(result.end(), loops.begin(), loops.end());
            changed = true;
        } else if (changed) {
            for (int k = i; k < j; ++k) result.push_back({labels[k], x[k], y[k]});
        }
        i = j;
    }
    if (!changed) return 0;
    if (result.size() > static_cast<std::size_t>(capacity)) {
        changed = false;
        return 1;
    }
    n = static_cast<int>(result.size());
    for (int k = 0; k < n; ++k) {
        labels[k] = result[static_cast<std::size_t>(k)].label;
        x[k] = result[static_cast<std::size_t>(k)].x;
        y[k] = result[static_cast<std::size_t>(k)].y;
    }
    return 0;
}

} // namespace

int untangle_outline_along_turn(int capacity, int &n, int16_t *labels, float *x, float *y,
                                bool &changed, float touch) {
    return untangle_outline_loops(capacity, n, labels, x, y, changed, touch, true);
}

bool hl_end_contacts_cut_otherwise(int n, const int16_t *labels, const float *x,
                                   const float *y) {
    UntangleSets &sets = untangle_sets();
    // Kept from call to call.
    static thread_local std::vector<HlPoint> plain, fine;
    // Read as hl_untangle_contours reads its contours (the flags put back).
    struct Restore {
        bool smooth_ends = t_crossings_at_smooth_ends;
        const UntangleOthers *others = t_untangle_others;
        ~Restore() {
            t_crossings_at_smooth_ends = smooth_ends;
            t_untangle_others = others;
        }
    } restore;
    t_crossings_at_smooth_ends = true;
    bool otherwise = false;
    for (int i = 0; i < n && !otherwise;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        const int last = j - 1;
        if (last - i >= 3 && x[last] == x[i] && y[last] == y[i]) {
            const UntangleOthers others{n, i, last, labels, x, y};
            t_untangle_others = &others;
            bool thin = false;
            const bool cut = untangle_contour(sets.whole, sets.scratch, labels, x, y, i, last,
                                              plain, false, kTouchDefault, &thin, false, true,
                                              false, false);
            const bool cut_finely = untangle_contour(sets.whole, sets.scratch, labels, x, y, i,
                                                     last, fine, false, kTouchDefault, &thin,
                                                     false, true, false, true);
            otherwise = cut_finely &&
                        (!cut || plain.size() != fine.size() ||
                         !std::equal(plain.begin(), plain.end(), fine.begin(),
                                     [](const HlPoint &a, const HlPoint &b) {
                                         return a.label == b.label && a.x == b.x && a.y == b.y;
                                     }));
        }
        i = j;
    }
    sets.whole.reset();
    sets.scratch.reset();
    return otherwise;
}

int untangle_outline(int capacity, int &n, int16_t *labels, float *x, float *y, bool &changed,
                     float touch) {
    return untangle_outline_loops(capacity, n, labels, x, y, changed, touch, false);
}

namespace {

// Turns a ring of points whose start moved onto a curve point (close the
// role of its first point) to start at the first corner after it, where it
// has one (see drop_contour_folds).
void start_at_corner(std::vector<HlPoint> &c, int16_t &close) {
    if (close != 14) return;
    std::size_t k = 1;
    while (k < c.size() && c[k].label != 13) ++k;
    if (k == c.size()) return;
    c[0].label = close;
    close = c[k].label;
    std::rotate(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(k), c.end());
}

} // namespace

namespace {

// Whether two floats hold the same bits.
inline bool same_bits(float a, float b) {
    std::uint32_t ua = 0, ub = 0;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    return ua == ub;
}

// Whether some point of the ring of count points (x, y) is a fold as the
// pass of drop_contour_folds tells one, before it looks at curve points: it
// repeats the point before it, or its sides turn back with the point less
// than width from the longer one's line.
bool some_ring_fold(const float *x, const float *y, int count, float width) {
    if (count < 1) return false;
    // The side into point k (u) and out of it (v); the side out of one point
    // is the side into the next.
    double ux = static_cast<double>(x[0]) - x[count - 1];
    double uy = static_cast<double>(y[0]) - y[count - 1];
    for (int k = 0; k < count; ++k) {
        const int b = k + 1 < count ? k + 1 : 0;
        const double vx = static_cast<double>(x[b]) - x[k];
        const double vy = static_cast<double>(y[b]) - y[k];
        if (ux == 0.0 && uy == 0.0) return true;
        if (ux * vx + uy * vy < 0.0) {
            const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
            if (lv > 0.0 && std::fabs(ux * vy - uy * vx) <= width * std::max(lu, lv)) return true;
        }
        ux = vx;
        uy = vy;
    }
    return false;
}

} // namespace

int drop_contour_folds(int &n, int16_t *labels, float *x, float *y, float width,
                       bool curve_tips, bool fold_corners, bool start_on_corner,
                       bool bowing_runs) {
    int dropped = 0, m = 0;
    static thread_local std::vector<HlPoint> c;
    for (int i = 0; i < n;) {
        int j = hl_next_contour_start(labels, i + 1, n);
        const int last = j - 1;
        const bool closed = last - i >= 3 && x[last] == x[i] && y[last] == y[i];
        // An open contour that stays where it is is left as it is.
        if (!closed && m == i) {
            m = j;
            i = j;
            continue;
        }
        // Most rings have no fold: one that stays where it is and would be
        // written back as it was (see below) is read in place first, and
        // where no point is a fold (the test of the pass below, on the same
        // points) it is passed over without being copied.
        if (closed && m == i && labels[i] == 12 && same_bits(x[last], x[i]) &&
            same_bits(y[last], y[i]) && !some_ring_fold(x + i, y + i, last - i, width)) {
            m = j;
            i = j;
            continue;
        }
        // Whether a point of the ring went or changed its label.
        bool touched = false;
        c.clear();
        for (int k = i; k < (closed ? last : j); ++k) c.push_back({labels[k], x[k], y[k]});
        if (closed) {
            // The contour as a ring of its points (the closing twin left
            // out, its label the role of the first point); a ring of three
            // with a fold encloses nothing.
            int16_t close = labels[last];
            bool again = true, start_moved = false;
            while (again && c.size() >= 3) {
                again = false;
                for (std::size_t k = 0; k < c.size(); ++k) {
                    const std::size_t a = k > 0 ? k - 1 : c.size() - 1;
                    const std::size_t b = k + 1 < c.size() ? k + 1 : 0;
                    const double ux = static_cast<double>(c[k].x) - c[a].x;
                    const double uy = static_cast<double>(c[k].y) - c[a].y;
                    const double vx = static_cast<double>(c[b].x) - c[k].x;
                    const double vy = static_cast<double>(c[b].y) - c[k].y;
                    // A point that repeats the one before it is a fold;
                    // another only where its sides turn back (most points
                    // do not): the lengths of the sides are taken there.
                    const bool repeats = ux == 0.0 && uy == 0.0;
                    double lu = 0.0, lv = 0.0;
                    bool measured = false;
                    auto measure = [&]() {
                        if (measured) return;
                        lu = std::hypot(ux, uy);
                        lv = std::hypot(vx, vy);
                        measured = true;
                    };
                    bool fold = repeats;
                    if (!fold && ux * vx + uy * vy < 0.0) {
                        measure();
                        if (lv > 0.0)
                            fold = std::fabs(ux * vy - uy * vx) <= width * std::max(lu, lv);
                    }
                    if (!fold) continue;
                    // A spike whose shorter side ends at a curve point is
                    // read as a curve that leaves the tip: its sides part
                    // further along, however thin the chords make it.
                    measure();
                    if (curve_tips && lu > 0.0 && lv > 0.0 && c[lu <= lv ? a : b].label == 14)
                        continue;
                    // So is one whose longer side is the last arc of a curve
                    // run that bows off its chord: a slit between a straight
                    // side and a curve run ending at its tip is as wide as
                    // the arc bows (some 4 units at the straight side's far
                    // end, from chords a twentieth of a unit apart), and
                    // without its tip the run is read on from the straight
                    // side's end. Not where the shorter side is no longer
                    // than the rounding: a jog between two passes of one
                    // point that the points moved by hundredths set apart,
                    // whose tip going moves the run's end by that much.
                    if (bowing_runs && std::min(lu, lv) > kFoldSideBow) {
                        const std::size_t e = lu <= lv ? b : a;
                        const std::size_t f =
                            e == a ? (a + c.size() - 1) % c.size() : (b + 1) % c.size();
                        if (c[e].label == 14 &&
                            hl_sagitta_through(c[f].x, c[f].y, c[e].x, c[e].y, c[k].x, c[k].y) >
                                kFoldSideBow)
                            continue;
                    }
                    touched = true;
                    if (c.size() == 3) {
                        // Nothing but a fold: the contour encloses nothing.
                        dropped += static_cast<int>(c.size());
                        c.clear();
                        break;
                    }
                    // The contour's start moves to the point after a start
                    // that goes; a corner that repeats its predecessor
                    // leaves that a corner (with fold_corners, so does any
                    // corner that goes, to both its neighbours, and so does
                    // a curve point that goes but the start: the run read on
                    // through its neighbour would turn sharply there).
                    const bool corner = fold_corners && (k == 0 ? close : c[k].label) == 13;
                    if (k == 0) {
                        close = c[b].label;
                        c[b].label = 12;
                        start_moved = true;
                    } else if (c[k].label == 13 && lu == 0.0) {
                        c[a].label = 13;
                    }
                    const bool curve_tip = fold_corners && k != 0 && c[k].label == 14;
                    if ((corner || curve_tip) && lu > 0.0) {
                        int16_t &before = a == 0 ? close : c[a].label;
                        int16_t &after = k == 0 || b == 0 ? close : c[b].label;
                        if (before == 14) before = 13;
                        if (after == 14) after = 13;
                    }
                    c.erase(c.begin() + static_cast<std::ptrdiff_t>(k));
                    ++dropped;
                    again = true;
                    break;
                }
            }
            if (c.size() < 3) {
                dropped += static_cast<int>(c.size()) + 1;
                c.clear();
            } else {
                if (start_on_corner && start_moved) start_at_corner(c, close);
                c[0].label = 12;
                c.push_back({close, c[0].x, c[0].y});
            }
        }
        // A ring that stays where it is, none of its points gone or changed,
        // its start a contour's start and its closing point its start's twin
        // to the bit, is written back as it was.
        if (closed && !touched && m == i && labels[i] == 12 && same_bits(x[last], x[i]) &&
            same_bits(y[last], y[i])) {
            m = j;
            i = j;
            continue;
        }
        for (const HlPoint &p : c) {
            labels[m] = p.label;
            x[m] = p.x;
            y[m] = p.y;
            ++m;
        }
        i = j;
    }
    n = m;
    return dropped;
}

namespace {

// Whether each of the n values lies within reach of 0 (a value that is no
// number lies within none), four at a time where the vector unit allows.
inline bool all_within(const float *v, int n, float reach) {
    int i = 0;
    bool within = true;
#if defined(__SSE2__)
    const __m128 r = _mm_set1_ps(reach), sign = _mm_castsi128_ps(_mm_set1_epi32(INT32_MIN));
    __m128 in = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (; i + 4 <= n; i += 4)
        in = _mm_and_ps(in, _mm_cmple_ps(_mm_andnot_ps(sign, _mm_loadu_ps(v + i)), r));
    within = _mm_movemask_ps(in) == 0xf;
#endif
    for (; i < n; ++i) within = within && std::fabs(v[i]) <= reach;
    return within;
}

// Whether the engine reads segment i as a straight piece (no inner points).
inline bool reads_as_line(const HlContourSet &s, int i) {
    return hl_kind_unit(s.kind[static_cast<std::size_t>(i)]) != 1 ||
           s.r[static_cast<std::size_t>(i)] == 0.f;
}

// The set the crossing checks of whole outlines load an outline into, and
// the outline it holds (as it was given, before the load moved its closing
// points) where the load succeeded: the merge and the finish of a letter ask
// both checks, and the check of its corners, about one outline in a row.
struct ReadingSet {
    std::unique_ptr<HlContourSet> set;
    bool held = false;
    // The outline's points (the first count of each array).
    std::size_t count = 0;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    // The segments by the left ends of their boxes (ties by number), where
    // outline_contours_cross sorted them (every box finite and in order):
    // the reading check sorts its keys from that order, nearly theirs.
    std::vector<std::uint32_t> by_left;
    bool by_left_made = false;
    // The answer of outline_reading_crosses about the outline held, where it
    // was the last asked about and gave it (1 crosses, 0 not), else -1.
    int reading_answer = -1;
};

ReadingSet &reading_set() {
    static thread_local ReadingSet r;
    return r;
}

// Whether r holds the outline of n points, to the bit.
bool holds_outline(const ReadingSet &r, int n, const int16_t *labels, const float *x,
                   const float *y) {
    const auto m = static_cast<std::size_t>(n > 0 ? n : 0);
    return r.held && r.count == m &&
           std::memcmp(r.labels.data(), labels, m * sizeof(int16_t)) == 0 &&
           std::memcmp(r.x.data(), x, m * sizeof(float)) == 0 &&
           std::memcmp(r.y.data(), y, m * sizeof(float)) == 0;
}

// The outline loaded into the reading set with the box of every segment
// (box_every_segment), unless the set holds it already; nullptr where the
// engine cannot read it.
const HlContourSet *load_boxed_outline(int n, const int16_t *labels, const float *x,
                                       const float *y) {
    ReadingSet &r = reading_set();
    if (holds_outline(r, n, labels, x, y)) return r.set.get();
    r.held = false;
    r.by_left_made = false;
    r.reading_answer = -1;
    if (!r.set) r.set = std::make_unique<HlContourSet>();
    HlContourSet &s = *r.set;
    // The load moves closing points: it reads copies (kept from call to call).
    static thread_local std::vector<float> px, py;
    const auto m = static_cast<std::size_t>(n > 0 ? n : 0);
    hl_copy_into(px, x, m);
    hl_copy_into(py, y, m);
    s.reset();
    int st = 0;
    hl_build_polygon(s, n, labels, px.data(), py.data(), st);
    if (st != 0) return nullptr;
    box_every_segment(s);
    r.count = m;
    hl_copy_into(r.labels, labels, m);
    hl_copy_into(r.x, x, m);
    hl_copy_into(r.y, y, m);
    r.held = true;
    return &s;
}

// A box in the order of a sweep, with its segment.
struct SweptBox {
    HlContourSet::Box box;
    int seg;
};

// The search of outline_contours_cross. finite tells whether every box was
// finite and in order (the sweep then meets the same pairs in any order).
bool outline_contours_cross_search(int n, const int16_t *labels, const float *x, const float *y,
                                   bool &finite) {
    finite = false;
    const HlContourSet *loaded = load_boxed_outline(n, labels, x, y);
    if (!loaded) return true; // no outline that the engine can read
    const HlContourSet &s = *loaded;
    // Every segment with its neighbours and its box, swept by the left ends
    // of the boxes. (The contours hold the elements from 0 on, one after the
    // other: the segment from element i is entry i, and the next of each
    // segment lies on its own contour.)
    static thread_local std::vector<int> seg_next, swept;
    // The sweep's keys: a left end's bits as an unsigned number that orders
    // as the value, above the segment's index.
    static thread_local std::vector<std::uint64_t> keys, merged;
    static thread_local std::vector<std::size_t> runs;
    const auto count = static_cast<std::size_t>(s.point_count > 0 ? s.point_count : 0);
    seg_next.resize(count);
    keys.resize(count);
    // The boxes of the segments, read where the set holds them.
    const HlContourSet::Box *const box_of = s.seg_box.data();
    std::size_t m = 0;
    // Every box finite and in order (its left end at most its right end,
    // its bottom at most its top).
    BoxEndsProbe probe;
    {
        int *next_of = seg_next.data();
        std::uint64_t *key = keys.data();
        for (int c = 1; c <= s.contour_count; ++c) {
            const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
            // The contour's segments while entries are left, counted once.
            const std::size_t segs =
                l >= f ? std::min(static_cast<std::size_t>(l - f) + 1, count - m) : 0;
            for (int i = f; i < f + static_cast<int>(segs); ++i, ++m) {
                const int next = i < l ? i + 1 : f;
                next_of[m] = next;
                const HlContourSet::Box &b = box_of[i];
                probe.add(b);
                key[m] = hl_sweep_key(b.xmin, m);
            }
        }
    }
    finite = probe.finite() && probe.in_order();
    keys.resize(m);
    // Whether some pair crosses does not hang on the order in which
    // segments of equal left ends are swept where every box is finite and
    // in order: the sweep meets the same pairs (those whose grown boxes
    // meet; where rounding makes that test answer differently for the two
    // orders, the boxes lie about a unit apart, and no crossing lies in
    // both). The left ends then sort as integers, mostly in long runs (ties
    // by index).
    HlContact c;
    // Whether the kernel finds segments a and b (neighbours sharing the
    // point `shared`, or -1) crossing.
    auto contact_crosses = [&](int a, int b, int shared) {
        bool a_first = true;
        hl_segment_contact(s, a, seg_next[static_cast<std::size_t>(a)], b,
                           seg_next[static_cast<std::size_t>(b)], c, a_first);
        const int ca = a_first ? 0 : 1, cb = 1 - ca;
        for (int q = 0; q < c.count; ++q) {
            if (c.kind[q] != 1 || c.code[ca][q] != 0 || c.code[cb][q] != 0) continue;
            if (shared >= 0 && away_from(s, shared, 0.5f * (c.x[0][q] + c.x[1][q]),
                                         0.5f * (c.y[0][q] + c.y[1][q])) < kNeighbourCross)
                continue; // where neighbours meet
            return true;
        }
        return false;
    };
    if (finite) {
        // Neighbours on a contour of three segments or more: where every box
        // is finite and in order, both boxes of such a pair hold their shared
        // point, so the sweep meets every one (the grown boxes meet). They
        // are taken here along the contour, each the way round the sweep
        // meets it (the first segment the one whose key comes first), and
        // passed over by the sweep. Most have boxes that meet at their shared
        // point alone, or are plainly apart. (The segments of each contour
        // follow those of the one before, as many as its points.)
        // (Where every point is finite, each is a number, and 0 stands for
        // it in the test of itself.)
        auto neighbours_cross = [&](auto numbers) {
            constexpr bool kNumbers = decltype(numbers)::value;
            const std::uint64_t *key = keys.data();
            std::size_t from = 0;
            for (int k = 1; k <= s.contour_count; ++k) {
                const std::size_t to =
                    from + static_cast<std::size_t>(s.contour_last(k) - s.contour_first(k) + 1);
                for (std::size_t u = from; to - from >= 3 && u < to; ++u) {
                    const std::size_t w = u + 1 < to ? u + 1 : from; // the next of u
                    const int shared = static_cast<int>(w);
                    if (boxes_meet_at_point_alone(box_of[u], box_of[w], kNumbers ? 0.f : s.x[w],
                                                  kNumbers ? 0.f : s.y[w]))
                        continue;
                    const bool u_first = key[u] < key[w];
                    const int a = static_cast<int>(u_first ? u : w);
                    const int b = static_cast<int>(u_first ? w : u);
                    const int na = seg_next[static_cast<std::size_t>(a)];
                    const int nb = seg_next[static_cast<std::size_t>(b)];
                    if (plainly_apart(s, a, na, b, nb, shared) ||
                        lines_or_sectors_apart(s, a, na, b, nb, shared))
                        continue;
                    if (contact_crosses(a, b, shared)) return true;
                }
                from = to;
            }
            return false;
        };
        const int points = static_cast<int>(m);
        if (hl_all_finite(s.x.data(), points) && hl_all_finite(s.y.data(), points)
                ? neighbours_cross(std::true_type{})
                : neighbours_cross(std::false_type{}))
            return true;
    }
    // The boxes in the sweep's order with their segments, and one more entry
    // past the last, its left end not a number: no right end reaches it, so
    // the sweep stops there without a count.
    static thread_local std::vector<SweptBox> in_order_of_sweep;
    const std::size_t ns = m;
    in_order_of_sweep.resize(ns + 1);
    SweptBox *const sb = in_order_of_sweep.data();
    sb[ns].box.xmin = std::numeric_limits<float>::quiet_NaN();
    if (finite) {
        hl_sort_by_runs(keys, merged, runs);
        ReadingSet &r = reading_set();
        r.by_left.resize(m);
        for (std::size_t u = 0; u < m; ++u) {
            const std::size_t g = keys[u] & 0xffffffffu;
            sb[u] = {box_of[g], static_cast<int>(g)};
            r.by_left[u] = static_cast<std::uint32_t>(g);
        }
        r.by_left_made = true;
    } else {
        swept.resize(ns);
        for (std::size_t u = 0; u < ns; ++u) swept[u] = static_cast<int>(u);
        std::sort(swept.begin(), swept.end(), [box_of](int a, int b) {
            return box_of[static_cast<std::size_t>(a)].xmin < box_of[static_cast<std::size_t>(b)].xmin;
        });
        for (std::size_t u = 0; u < ns; ++u)
            sb[u] = {box_of[static_cast<std::size_t>(swept[u])], swept[u]};
    }
    // The sweep, made once for boxes all finite and in order and once for
    // the others. Where they are in order and swept by their left ends, the
    // grown left end of segment u lies at most at its own left end, so at
    // most at the left and the right end of every v after it: that test is
    // left out.
    // The boxes after u that meet its grown box, found first by a loop that
    // writes each down and counts it where it is kept (no branch on the
    // test, whose outcome follows no pattern), then judged in the same order.
    static thread_local std::vector<const SweptBox *> met_boxes;
    if (met_boxes.size() < ns) met_boxes.resize(ns);
    const SweptBox **const met = met_boxes.data();
    auto sweep = [&](auto in_order) {
        constexpr bool kInOrder = decltype(in_order)::value;
        for (std::size_t u = 0; u < ns; ++u) {
            // The box of segment u grown by a unit, as boxes_meet grows it.
            const HlContourSet::Box &bu = sb[u].box;
            const float gxmax = bu.xmax + 1.f, gxmin = bu.xmin - 1.f;
            const float gymax = bu.ymax + 1.f, gymin = bu.ymin - 1.f;
            std::size_t met_count = 0;
            for (const SweptBox *v = sb + u + 1; v->box.xmin <= gxmax; ++v) {
                const HlContourSet::Box &bv = v->box;
                met[met_count] = v;
                met_count += static_cast<std::size_t>(
                    static_cast<int>(kInOrder || gxmin <= bv.xmax) &
                    static_cast<int>(gymax >= bv.ymin) & static_cast<int>(gymin <= bv.ymax));
            }
            for (std::size_t k = 0; k < met_count; ++k) {
                const SweptBox *const v = met[k];
                const int a = sb[u].seg, b = v->seg;
                const int na = seg_next[static_cast<std::size_t>(a)];
                const int nb = seg_next[static_cast<std::size_t>(b)];
                // (A segment's next is on its contour: neighbours share one.)
                const int shared = na == b ? b : (nb == a ? a : -1);
                // Neighbours on a contour of three segments or more (those of a
                // contour of two are each other's next both ways): taken above.
                if (kInOrder && shared >= 0 && (na == b) != (nb == a)) continue;
                // Most neighbours are plainly apart, told inline.
                if (shared >= 0 && (plainly_apart(s, a, na, b, nb, shared) ||
                                    lines_or_sectors_apart(s, a, na, b, nb, shared)))
                    continue;
                if (contact_crosses(a, b, shared)) return true;
            }
        }
        return false;
    };
    return finite ? sweep(std::true_type{}) : sweep(std::false_type{});
}

} // namespace

const HlContourSet *outline_reading_set(int n, const int16_t *labels, const float *x,
                                        const float *y) {
    ReadingSet &r = reading_set();
    return holds_outline(r, n, labels, x, y) ? r.set.get() : nullptr;
}

static std::vector<HlReadingGraze> &reading_grazes() {
    static thread_local std::vector<HlReadingGraze> grazes;
    return grazes;
}

const std::vector<HlReadingGraze> &outline_reading_grazes() { return reading_grazes(); }

static std::vector<HlReadingGraze> &reading_passes() {
    static thread_local std::vector<HlReadingGraze> passes;
    return passes;
}

const std::vector<HlReadingGraze> &outline_reading_passes() { return reading_passes(); }

// The search of outline_reading_crosses.
static bool reading_crosses_search(int n, const int16_t *labels, const float *x, const float *y) {
    // The places where a contour's reading crosses itself by no more than
    // the touch allowance (see outline_reading_grazes), kept for the caller.
    std::vector<HlReadingGraze> &grazes = reading_grazes();
    grazes.clear();
    // So too the places where it passes across itself through the end of a
    // piece lying on another piece by no more than that.
    std::vector<HlReadingGraze> &passes = reading_passes();
    passes.clear();
    constexpr std::size_t kGrazesKept = 16;
    if (n < 4) return false;
    // Two pieces lying along one line within this (units, the contact band
    // of the kernels) over more than kShared run along each other.
    constexpr double kAlong = 0.1;
    constexpr double kShared = 0.5;
    // Pieces along one line within this (units) lie on one stretch.
    constexpr double kOn = 0.01;
    // A contour that passes through a point on another's side crosses it
    // where it goes more than this (units) beyond the side: less, the
    // reading of its arcs strays within the rounding there.
    constexpr double kPastSide = 0.5;
    // How far along another contour's side (units) a contour may lie across
    // it by less than kPastSide, more than kAlong, at a place where it passes
    // through that side: a rounded corner pokes across over a unit or two.
    constexpr double kLensSpan = 10.0;
    // How far (units) across another contour's reading a contour leaving a
    // point the two share goes at most in a lens of the rounding: an arc
    // read through a curve point rounded across a side bows less than this
    // beyond it.
    constexpr double kRoundingLens = 1.0;
    // Two contours whose readings cross within kAlong of each other overlap
    // in a lens beyond the rounding where it holds more than this (square
    // units).
    constexpr double kLensArea = 1.0;
    // The boxes are grown by a little more than kAlong: their float ends
    // must not make pieces within kAlong miss each other.
    constexpr float kGrow = static_cast<float>(2.0 * kAlong);
    // Work arrays kept from call to call.
    static thread_local std::vector<double> fx, fy;
    static thread_local std::vector<int> flat_first, flat_count, seg_next, seg_contour;
    static thread_local std::vector<HlContourSet::Box> grown; // the boxes grown by kGrow
    // The sweep's keys: a left end's bits as an unsigned number that orders
    // as the value, above the segment's index.
    static thread_local std::vector<std::uint64_t> keys, merged;
    static thread_local std::vector<std::size_t> runs;
    const HlContourSet *loaded = load_boxed_outline(n, labels, x, y);
    if (!loaded) return true; // no outline that the engine can read
    const HlContourSet &s = *loaded;
    const int count = s.point_count > 0 ? s.point_count : 0;
    const auto ucount = static_cast<std::size_t>(count);
    // (The work arrays only grow: every entry below count is written before
    // it is read.)
    if (seg_next.size() < ucount) {
        seg_next.resize(ucount);
        seg_contour.resize(ucount);
        grown.resize(ucount);
    }
    hl_fill_first(flat_first, ucount, -1);
    hl_fill_first(flat_count, ucount, 0);
    keys.resize(ucount);
    std::size_t m = 0;
    fx.clear();
    fy.clear();
    // Every segment (element i to the next of its contour) with its box,
    // swept by the left ends of the boxes grown by kGrow. (The contours hold
    // the elements from 0 on, one after the other: the segment of element i
    // is entry i of the keys, m here.) (The arrays are written through
    // pointers held here: stores through the vectors would have every array
    // fetched afresh for each segment.)
    {
        int *next_of = seg_next.data(), *contour_of = seg_contour.data();
        HlContourSet::Box *grown_of = grown.data();
        std::uint64_t *key = keys.data();
        // A point not a number, infinite or beyond 1e7 (units): the points
        // of the contours are the elements from 0 on.
        const int points = s.contour_count > 0 ? std::min(count, s.contour_last(s.contour_count)) : 0;
        if (!all_within(s.x.data(), points, 1e7f) || !all_within(s.y.data(), points, 1e7f))
            return true;
        const HlContourSet::Box *made = s.seg_box.data();
#if defined(__SSE2__)
        // (A box's four ends at a time, as BoxEndsProbe reads them: x - kGrow
        // is x + -kGrow. Whether every grown box is in order is told after
        // the last: a box out of order makes the answer whichever it is.)
        const __m128 grow = _mm_setr_ps(kGrow, -kGrow, kGrow, -kGrow);
        __m128 in_order = _mm_castsi128_ps(_mm_set1_epi32(-1));
#endif
        for (int c = 1; c <= s.contour_count; ++c) {
            const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
            // The contour's segments while entries are left, counted once.
            const std::size_t segs =
                l >= f ? std::min(static_cast<std::size_t>(l - f) + 1, ucount - m) : 0;
            for (int i = f; i < f + static_cast<int>(segs); ++i, ++m) {
                const int next = i < l ? i + 1 : f;
                next_of[i] = next;
                contour_of[i] = c;
                const HlContourSet::Box &b = made[i];
#if defined(__SSE2__)
                const __m128 e = _mm_add_ps(_mm_loadu_ps(&b.xmax), grow);
                _mm_storeu_ps(&grown_of[i].xmax, e);
                in_order = _mm_and_ps(
                    in_order, _mm_cmple_ps(_mm_shuffle_ps(e, e, _MM_SHUFFLE(2, 3, 0, 1)), e));
                key[m] = hl_sweep_key(_mm_cvtss_f32(_mm_shuffle_ps(e, e, 1)), m);
#else
                HlContourSet::Box &g = grown_of[i];
                g.xmin = b.xmin - kGrow;
                g.xmax = b.xmax + kGrow;
                g.ymin = b.ymin - kGrow;
                g.ymax = b.ymax + kGrow;
                if (!(g.xmin <= g.xmax) || !(g.ymin <= g.ymax)) return true;
                key[m] = hl_sweep_key(g.xmin, m);
#endif
            }
        }
#if defined(__SSE2__)
        if ((_mm_movemask_ps(in_order) & 5) != 5) return true;
#endif
    }
    keys.resize(m);
    // The keys in the order outline_contours_cross sorted the same boxes in,
    // where it did: the grown left ends keep that order but where rounding
    // makes some equal (then by number), so the sort finds them nearly in
    // order. (Distinct keys have one sorted order.)
    {
        const ReadingSet &r = reading_set();
        if (r.by_left_made && r.by_left.size() == m) {
            const HlContourSet::Box *const grown_of = grown.data();
            std::uint64_t *key = keys.data();
            for (std::size_t u = 0; u < m; ++u) {
                const std::uint32_t g = r.by_left[u];
                key[u] = hl_sweep_key(grown_of[g].xmin, g);
            }
        }
    }
    hl_sort_by_runs(keys, merged, runs);
    // The grown boxes in the sweep's order, each with its segment (one more
    // entry past the last, its left end not a number: no right end reaches
    // it, so the sweep stops there without a count).
    static thread_local std::vector<SweptBox> swept;
    const std::size_t ns = m;
    swept.resize(ns + 1);
    swept[ns].box.xmin = std::numeric_limits<float>::quiet_NaN();
    {
        SweptBox *const to = swept.data();
        const HlContourSet::Box *const grown_of = grown.data();
        for (std::size_t u = 0; u < ns; ++u) {
            const std::size_t g = keys[u] & 0xffffffffu;
            to[u] = {grown_of[g], static_cast<int>(g)};
        }
    }
    // The reading of segment i: its start and the points inside its arc on
    // chords at most 0.05 from it (made when first asked for); its end is
    // the start of the next segment.
    auto flatten = [&](int i) {
        const auto ui = static_cast<std::size_t>(i);
        if (flat_first[ui] >= 0) return;
        flat_first[ui] = static_cast<int>(fx.size());
        fx.push_back(s.x[i]);
        fy.push_back(s.y[i]);
        // (The inner points are put on after it where they are made.)
        const std::size_t start = fx.size();
        hl_arc_inner_points(s, i, seg_next[ui], 0.05, fx, fy);
        flat_count[ui] = static_cast<int>(fx.size() - start) + 1;
    };
    // Point k (0 .. its piece count) of the reading of segment i.
    auto point = [&](int i, int k, double &qx, double &qy) {
        const auto ui = static_cast<std::size_t>(i);
        if (k < flat_count[ui]) {
            qx = fx[static_cast<std::size_t>(flat_first[ui] + k)];
            qy = fy[static_cast<std::size_t>(flat_first[ui] + k)];
        } else {
            qx = s.x[seg_next[ui]];
            qy = s.y[seg_next[ui]];
        }
    };
    // Moves (seg, at) to the next flattened point along the contour (way 1)
    // or the one before it (-1).
    auto step_point = [&](int &seg, int &at, int way) {
        if (way > 0) {
            if (++at >= flat_count[static_cast<std::size_t>(seg)]) {
                seg = seg_next[static_cast<std::size_t>(seg)];
                at = 0;
            }
        } else if (--at < 0) {
            // The segment before: the one before it on its contour, or the
            // contour's last one after its first.
            const int c = seg_contour[static_cast<std::size_t>(seg)];
            seg = seg > s.contour_first(c) - 1 ? seg - 1 : s.contour_last(c) - 1;
            flatten(seg);
            at = flat_count[static_cast<std::size_t>(seg)] - 1;
        }
    };
    // How far the contour goes from the line through (ox, oy) along the unit
    // (ux, uy), from its point `at` of segment `seg` on (way 1 forwards, -1
    // backwards) while it stays beside the line's stretch of length len on
    // the side of that point (at most 256 points): the farthest distance,
    // signed by the side (left positive). The contour comes to that point
    // from (fx, fy), which lies inside the stretch; where it leaves the
    // stretch, the place where it does counts too: a side that leaves a point
    // on the line and ends beyond the stretch may go far from the line within
    // it (a contour passing through a corner on the chord of its own arc, each
    // of the corner's sides ending tens of units beyond the chord's ends).
    auto reach = [&](int seg, int at, int way, double ox, double oy, double ux, double uy,
                     double len, double fx, double fy) {
        double far = 0.0, sense = 0.0;
        double px = fx - ox, py = fy - oy;
        for (int step = 0; step < 256; ++step) {
            double qx = 0.0, qy = 0.0;
            flatten(seg);
            point(seg, at, qx, qy);
            qx -= ox;
            qy -= oy;
            const double t = qx * ux + qy * uy, d = ux * qy - uy * qx;
            if (t < -kAlong || t > len + kAlong) {
                const double tb = t > len + kAlong ? len + kAlong : -kAlong;
                const double tp = px * ux + py * uy, dp = ux * py - uy * px;
                if ((tb - tp) * (t - tb) > 0.0) {
                    const double de = dp + (tb - tp) / (t - tp) * (d - dp);
                    if (step == 0) sense = de;
                    if (de * sense > 0.0) far = std::max(far, std::fabs(de));
                }
                break;
            }
            if (step == 0) sense = d;
            if (!(d * sense > 0.0)) break;
            far = std::max(far, std::fabs(d));
            px = qx;
            py = qy;
            step_point(seg, at, way);
        }
        return sense < 0.0 ? -far : far;
    };
    // How far the contour goes across the reading of another contour (or of
    // another stretch of its own), from its point `at` of segment `seg` on
    // (way 1 forwards, -1 backwards), the point before it (sx, sy), the other
    // reading followed from its piece bk of segment bi on: each point is
    // measured from the line of the piece of the other reading beside it,
    // taken further along that reading where the point lies past the piece's
    // end, and so is the place where the contour leaves the stretch of a
    // piece between two of its points (a long straight side leaving an arc).
    // The farthest distance while the contour stays on one side, stopped
    // once beyond `enough`, where the other reading turns back on itself (a
    // tip, a point of the contour beyond it measured from the tip's point)
    // or after 256 points.
    // With run, also the length (units) of the contour from (sx, sy) on that
    // lies beyond kAlong from the other reading (where (sx, sy) lies on it),
    // and the side it lies on (left positive) in side; with area too, the
    // area (square units) between the two on that side.
    auto reach_along = [&](int seg, int at, int way, double sx, double sy, int bi, int bk,
                           double enough, double *run = nullptr, double *side = nullptr,
                           double *area = nullptr) {
        double far = 0.0, sense = 0.0;
        double was = 0.0; // how far the point before lay from the other reading
        double ox = 0.0, oy = 0.0, ux = 0.0, uy = 0.0, len = 0.0;
        // The other reading's piece (bi, bk) as a line; false where it has
        // no length.
        auto take = [&]() {
            double ex = 0.0, ey = 0.0;
            flatten(bi);
            point(bi, bk, ox, oy);
            point(bi, bk + 1, ex, ey);
            len = std::hypot(ex - ox, ey - oy);
            if (!(len > 0.0)) return false;
            ux = (ex - ox) / len;
            uy = (ey - oy) / len;
            return true;
        };
        // Moves to the other reading's next piece that has a length (dir 1)
        // or the one before it (-1).
        auto move = [&](int dir) {
            for (int tries = 0; tries < 16; ++tries) {
                step_point(bi, bk, dir);
                if (take()) return true;
            }
            return false;
        };
        if (!take()) return 0.0;
        int moved = 0, moves = 0;
        for (int step = 0; step < 256; ++step) {
            double qx = 0.0, qy = 0.0;
            flatten(seg);
            point(seg, at, qx, qy);
            double t = (qx - ox) * ux + (qy - oy) * uy;
            if (step == 0) sense = ux * (qy - oy) - uy * (qx - ox);
            if (step == 0 && side) *side = sense;
            bool lost = false;
            while (t < -kAlong || t > len + kAlong) {
                // Beyond the joint where the other reading came on to this
                // piece (off the stretches of both pieces there: past a turn
                // of that reading, most often a sharp tip, where neither
                // side's line tells what lies across), the contour is as far
                // across that reading as it is from the joint.
                if (moved != 0 && (t > len ? 1 : -1) != moved) {
                    const double jx = moved > 0 ? ox : ox + ux * len;
                    const double jy = moved > 0 ? oy : oy + uy * len;
                    far = std::max(far, std::hypot(qx - jx, qy - jy));
                    if (far > enough) return far;
                }
                // Where the contour leaves this piece's stretch, between the
                // point before and this one.
                const double tb = t > len + kAlong ? len + kAlong : -kAlong;
                const double ts = (sx - ox) * ux + (sy - oy) * uy;
                if ((tb - ts) * (t - tb) > 0.0) {
                    const double f = (tb - ts) / (t - ts);
                    const double ex = sx + f * (qx - sx), ey = sy + f * (qy - sy);
                    const double de = ux * (ey - oy) - uy * (ex - ox);
                    if (!(de * sense > 0.0)) {
                        lost = true;
                        break;
                    }
                    far = std::max(far, std::fabs(de));
                    if (far > enough) return far;
                }
                const int dir = t > len ? 1 : -1;
                if ((moved != 0 && dir != moved) || ++moves > 64 || !move(dir)) {
                    lost = true;
                    break;
                }
                moved = dir;
                t = (qx - ox) * ux + (qy - oy) * uy;
            }
            if (lost) break;
            const double d = ux * (qy - oy) - uy * (qx - ox);
            if (run) {
                // The share of the piece from the point before that lies
                // beyond kAlong, its distance (signed by the side, the first
                // point's positive) taken to change evenly along it.
                const double is = sense > 0.0 ? d : -d, hi = std::max(is, was);
                const double lo = std::min(is, was);
                const double piece = std::hypot(qx - sx, qy - sy);
                if (hi > kAlong) *run += piece * (lo > kAlong ? 1.0 : (hi - kAlong) / (hi - lo));
                // (Of a piece that crosses the other reading, the share on
                // the first point's side.)
                if (area && (is > 0.0 || was > 0.0))
                    *area += is >= 0.0 && was >= 0.0 ? piece * 0.5 * (is + was)
                                                     : piece * 0.5 * hi * hi / (hi - lo);
                was = is;
            }
            if (!(d * sense > 0.0)) break;
            far = std::max(far, std::fabs(d));
            if (far > enough) break;
            sx = qx;
            sy = qy;
            step_point(seg, at, way);
        }
        return far;
    };
    // How far the contour goes across the reading that piece bk of segment
    // bi starts, where its own piece k of segment i crosses that piece: the
    // least of the farthest it goes on either side while it stays beside
    // that reading. A crossing near the end of the other piece is so
    // measured past it, along the pieces that follow.
    auto excursion = [&](int i, int k, int bi, int bk) {
        // The piece's end is the next point along.
        int ei = i, ek = k + 1;
        if (ek >= flat_count[static_cast<std::size_t>(i)]) {
            ei = seg_next[static_cast<std::size_t>(i)];
            ek = 0;
        }
        double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;
        point(i, k, sx, sy);
        point(i, k + 1, ex, ey);
        const double ahead = reach_along(ei, ek, 1, sx, sy, bi, bk, kAlong);
        if (!(ahead > kAlong)) return ahead;
        return std::min(ahead, reach_along(i, k, -1, ex, ey, bi, bk, kAlong));
    };
    // Where piece k of segment i crosses piece bk of segment bi cleanly and
    // its contour lies across the other reading by no more than kAlong on one
    // side (see excursion): the area (square units) of the lens between the
    // two readings on that side, from the crossing to the next place where
    // the contour crosses back (within kLensPoints points of each reading;
    // 0 where it does not).
    static thread_local std::vector<double> lens_x, lens_y;
    auto lens_area = [&](int i, int k, int bi, int bk) {
        constexpr int kLensPoints = 64;
        double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
        point(i, k, ax0, ay0);
        point(i, k + 1, ax1, ay1);
        point(bi, bk, bx0, by0);
        point(bi, bk + 1, bx1, by1);
        const double den = (ax1 - ax0) * (by1 - by0) - (ay1 - ay0) * (bx1 - bx0);
        if (den == 0.0) return 0.0;
        const double ta = ((bx0 - ax0) * (by1 - by0) - (by0 - ay0) * (bx1 - bx0)) / den;
        const double cx = ax0 + ta * (ax1 - ax0), cy = ay0 + ta * (ay1 - ay0);
        // The shallow side: ahead of the crossing along the contour, or
        // behind it; the other reading followed the same way along.
        int ei = i, ek = k + 1;
        if (ek >= flat_count[static_cast<std::size_t>(i)]) {
            ei = seg_next[static_cast<std::size_t>(i)];
            ek = 0;
        }
        const int way = reach_along(ei, ek, 1, ax0, ay0, bi, bk, kAlong) > kAlong ? -1 : 1;
        const bool same = (ax1 - ax0) * (bx1 - bx0) + (ay1 - ay0) * (by1 - by0) > 0.0;
        const int bway = same == (way > 0) ? 1 : -1;
        // The other reading's points from the crossing on.
        lens_x.assign(1, cx);
        lens_y.assign(1, cy);
        int bs = bi, bt = bk;
        if (bway > 0) step_point(bs, bt, 1);
        for (int m = 0; m < kLensPoints; ++m) {
            double qx, qy;
            flatten(bs);
            point(bs, bt, qx, qy);
            lens_x.push_back(qx);
            lens_y.push_back(qy);
            step_point(bs, bt, bway);
        }
        const std::size_t nb = lens_x.size();
        // The contour's points from the crossing on, until one of its pieces
        // crosses one of the other reading's (but the first two, which meet
        // at the crossing): the lens is the area between them.
        auto side_of = [](double ox, double oy, double ex, double ey, double qx, double qy) {
            return (ex - ox) * (qy - oy) - (ey - oy) * (qx - ox);
        };
        int as = way > 0 ? ei : i, at = way > 0 ? ek : k;
        double px = cx, py = cy;
        // Twice the area swept about the crossing by the contour's points so
        // far.
        double twice = 0.0;
        for (int m = 0; m < kLensPoints; ++m) {
            double qx, qy;
            flatten(as);
            point(as, at, qx, qy);
            for (std::size_t n = m == 0 ? 1 : 0; n + 1 < nb; ++n) {
                const double ux0 = lens_x[n], uy0 = lens_y[n];
                const double ux1 = lens_x[n + 1], uy1 = lens_y[n + 1];
                const double s0 = side_of(px, py, qx, qy, ux0, uy0);
                const double s1 = side_of(px, py, qx, qy, ux1, uy1);
                const double r0 = side_of(ux0, uy0, ux1, uy1, px, py);
                const double r1 = side_of(ux0, uy0, ux1, uy1, qx, qy);
                if (!(s0 * s1 < 0.0 && r0 * r1 < 0.0)) continue;
                // The crossing back, then the other reading's points back
                // to the first crossing.
                const double f = r0 / (r0 - r1);
                const double dx = px + f * (qx - px), dy = py + f * (qy - py);
                twice += (px - cx) * (dy - cy) - (dx - cx) * (py - cy);
                double lx = dx, ly = dy;
                for (std::size_t e = n + 1; e-- > 1;) {
                    twice += (lx - cx) * (lens_y[e] - cy) - (lens_x[e] - cx) * (ly - cy);
                    lx = lens_x[e];
                    ly = lens_y[e];
                }
                return 0.5 * std::fabs(twice);
            }
            twice += (px - cx) * (qy - cy) - (qx - cx) * (py - cy);
            px = qx;
            py = qy;
            step_point(as, at, way);
        }
        return 0.0;
    };
    // Whether the contour passes across the line from (ox, oy) to (ex, ey),
    // length len, through the end of piece k of segment i, which lies on
    // that line inside its stretch: it comes from one side and goes on to
    // the other, more than `beyond` from the line on both (the rounding to
    // whole units puts points exactly on straight sides, where no piece
    // crosses cleanly), or in a lens as told below. The line is piece bk of
    // segment bi. Where it passes across by less, passes tells whether it
    // comes from one side and goes on to the other at all.
    auto crosses_through_end = [&](int i, int k, double ox, double oy, double ex, double ey,
                                   double len, double beyond, int bi, int bk, bool &passes) {
        passes = false;
        if (!(len > 0.0)) return false;
        const double ux = (ex - ox) / len, uy = (ey - oy) / len;
        // The point after the piece's end.
        int si = i, sk = k + 1;
        for (int step = 0; step < 2; ++step) {
            flatten(si);
            if (sk >= flat_count[static_cast<std::size_t>(si)]) {
                si = seg_next[static_cast<std::size_t>(si)];
                sk = 0;
            }
            if (step == 0) ++sk;
        }
        double px = 0.0, py = 0.0; // the piece's end, on the line
        point(i, k + 1, px, py);
        const double before = reach(i, k, -1, ox, oy, ux, uy, len, px, py);
        const double after = reach(si, sk, 1, ox, oy, ux, uy, len, px, py);
        passes = before * after < 0.0;
        if (passes && std::fabs(before) > beyond && std::fabs(after) > beyond) return true;
        // Across another contour, a contour that goes on beyond `beyond` on
        // one side of the line, and on the other lies across the other
        // contour's reading (followed past the end of this piece of it) by
        // more than kAlong over more than kLensSpan of its length, or over
        // more than kLensArea, is no point poking across: the two overlap in
        // a lens (an arc read through a curve point rounded onto the other's
        // side, bowing across it from a corner the two share, or between two
        // points on that side a dozen units apart).
        const bool far_before = std::fabs(before) > beyond, far_after = std::fabs(after) > beyond;
        if (!(beyond > kAlong) || far_before == far_after) return false;
        double run = 0.0, side = 0.0, area = 0.0;
        const double near =
            far_after ? reach_along(i, k, -1, px, py, bi, bk, kPastSide, &run, &side, &area)
                      : reach_along(si, sk, 1, px, py, bi, bk, kPastSide, &run, &side, &area);
        // A contour that, followed along the other reading past this piece,
        // goes beyond `beyond` on that side too crosses it as above: the
        // piece was only too short to tell (a counter's side put on whole
        // units through a point of its letter's side, half a unit across it
        // some way on).
        return side * (far_after ? after : before) < 0.0 && near > kAlong &&
               (near > beyond || run > kLensSpan || area > kLensArea);
    };
    auto cross = [](double ax, double ay, double bx, double by, double qx, double qy) {
        return (bx - ax) * (qy - ay) - (by - ay) * (qx - ax);
    };
    // Twice the signed area of contour c's chords (positive turning
    // counterclockwise), worked out when first asked for.
    static thread_local std::vector<double> turns;
    static thread_local std::vector<char> turn_known;
    hl_fill_first(turn_known, static_cast<std::size_t>(s.contour_count) + 1, char{0});
    turns.resize(static_cast<std::size_t>(s.contour_count) + 1);
    auto turn_of = [&](int c) {
        const auto uc = static_cast<std::size_t>(c);
        if (!turn_known[uc]) {
            const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
            double a = 0.0;
            for (int k = f; k <= l; ++k) {
                const int k1 = k < l ? k + 1 : f;
                a += static_cast<double>(s.x[k]) * s.y[k1] - static_cast<double>(s.x[k1]) * s.y[k];
            }
            turns[uc] = a;
            turn_known[uc] = 1;
        }
        return turns[uc];
    };
    // Whether pieces a (of segment i) and b (of segment j), on two contours,
    // leave a place they share the other way along nearly one line and
    // overlap in the wedge between them: the far end of the shorter lies
    // across the longer's line by more than kAlong, yet within kWedgeSlope of
    // its length (e0, e1: the offsets of the shorter's ends from the longer's
    // line times the longer's length, 0 at the shared place), where two
    // contours turning the same way each have their inside towards the other,
    // or where of two turning different ways (their insides on one side) the
    // smaller one's piece lies beyond the larger one's, on its outside (a
    // hole along its outer contour's side that pokes out across it). Sides
    // that shared a stretch, where the rounding to whole units put the far end
    // of one across the other, or read through curve points of their own.
    auto wedge_overlap = [&](double ax0, double ay0, double ax1, double ay1, double bx0,
                             double by0, double bx1, double by1, bool a_long, double e0,
                             double e1, double ll2, int i, int j) {
        constexpr double kWedgeSlope = 0.01;
        const int ca = seg_contour[static_cast<std::size_t>(i)];
        const int cb = seg_contour[static_cast<std::size_t>(j)];
        if (ca == cb) return false;
        const bool joint = (ax0 == bx1 && ay0 == by1) || (ax1 == bx0 && ay1 == by0);
        if (!joint || (ax1 - ax0) * (bx1 - bx0) + (ay1 - ay0) * (by1 - by0) >= 0.0) return false;
        const double ti = turn_of(ca), tj = turn_of(cb);
        if (ti == 0.0 || tj == 0.0) return false;
        // The side of the longer piece's line (left positive, as e) that the
        // overlap lies on.
        const double inside = ti * tj > 0.0 ? (a_long ? ti : tj)
                                            : (std::fabs(ti) >= std::fabs(tj) ? -ti : -tj);
        // The shorter piece's far end: its offset from the longer's line and
        // where it lies along that line.
        const bool far_first = e0 != 0.0;
        const double e = far_first ? e0 : e1;
        const double ll = std::sqrt(ll2);
        const double off = std::fabs(e) / ll;
        const double sx = a_long ? (far_first ? bx0 : bx1) : (far_first ? ax0 : ax1);
        const double sy = a_long ? (far_first ? by0 : by1) : (far_first ? ay0 : ay1);
        const double ox = a_long ? ax0 : bx0, oy = a_long ? ay0 : by0;
        const double ux = (a_long ? ax1 - ax0 : bx1 - bx0) / ll;
        const double uy = (a_long ? ay1 - ay0 : by1 - by0) / ll;
        const double t = (sx - ox) * ux + (sy - oy) * uy;
        if (!(t > 0.0 && t < ll)) return false;
        const double ls =
            a_long ? std::hypot(bx1 - bx0, by1 - by0) : std::hypot(ax1 - ax0, ay1 - ay0);
        return off > kAlong && off < kWedgeSlope * ls && e * inside > 0.0;
    };
    // The first point of the reading after the end of piece k of segment i
    // that lies elsewhere (a few points on at most); false where none does.
    auto point_after_end = [&](int i, int k, double px, double py, double &qx, double &qy) {
        int si = i, sk = k + 1;
        flatten(si);
        if (sk >= flat_count[static_cast<std::size_t>(si)]) {
            si = seg_next[static_cast<std::size_t>(si)];
            sk = 0;
        }
        for (int step = 0; step < 4; ++step) {
            step_point(si, sk, 1);
            flatten(si);
            point(si, sk, qx, qy);
            if (qx != px || qy != py) return true;
        }
        return false;
    };
    // Whether two contours that both pass through one point (p, the end of
    // piece ka of segment i and of piece kb of segment j) cross each other
    // there: each comes to the point from one side of the other's way
    // through it and leaves on the other side, its points before and after
    // it more than `beyond` from the other's two rays out of the point (a
    // touch at a corner the two share, or a side along another's, gives no
    // such crossing). No piece crosses cleanly there: the ends coincide.
    auto cross_at_shared_point = [&](int i, int ka, double ax0, double ay0, int j, int kb,
                                     double bx0, double by0, double px, double py,
                                     double beyond) {
        double ax2 = 0.0, ay2 = 0.0, bx2 = 0.0, by2 = 0.0;
        if (!point_after_end(i, ka, px, py, ax2, ay2) || !point_after_end(j, kb, px, py, bx2, by2))
            return false;
        // How far q lies from the ray out of p through r.
        auto from_ray = [&](double rx, double ry, double qx, double qy) {
            const double ux = rx - px, uy = ry - py, wx = qx - px, wy = qy - py;
            const double len = std::hypot(ux, uy);
            if (!(len > 0.0)) return 0.0;
            if (ux * wx + uy * wy <= 0.0) return std::hypot(wx, wy);
            return std::fabs(ux * wy - uy * wx) / len;
        };
        // The angle of q about p counterclockwise from the ray through r,
        // in [0, 2 pi).
        auto angle_from = [&](double rx, double ry, double qx, double qy) {
            constexpr double kFullTurn = 6.283185307179586;
            double t = std::atan2(qy - py, qx - px) - std::atan2(ry - py, rx - px);
            if (t < 0.0) t += kFullTurn;
            return t;
        };
        // Whether the contour through (ux0, uy0), p, (ux2, uy2) passes from
        // one of the two sectors that the other's way (vx0, vy0), p,
        // (vx2, vy2) parts about p into the other, clear of that way.
        auto passes_across = [&](double ux0, double uy0, double ux2, double uy2, double vx0,
                                 double vy0, double vx2, double vy2) {
            for (const auto &[qx, qy] : {std::pair{ux0, uy0}, std::pair{ux2, uy2}})
                if (!(from_ray(vx0, vy0, qx, qy) > beyond) || !(from_ray(vx2, vy2, qx, qy) > beyond))
                    return false;
            const double turn = angle_from(vx0, vy0, vx2, vy2);
            return (angle_from(vx0, vy0, ux0, uy0) < turn) !=
                   (angle_from(vx0, vy0, ux2, uy2) < turn);
        };
        return passes_across(ax0, ay0, ax2, ay2, bx0, by0, bx2, by2) &&
               passes_across(bx0, by0, bx2, by2, ax0, ay0, ax2, ay2);
    };
    // Whether two contours that both pass through one point p (the end of piece
    // ka of segment i and of piece kb of segment j) overlap in a lens that
    // leaves it: the smaller contour (by the area of its chords) goes on from p
    // beside the larger's reading, across it by more than kAlong over more than
    // kLensSpan of its length, or along it by more than kPastSide yet no more
    // than kRoundingLens (some of its length measured beside that reading's
    // pieces: a contour that leaves p off their stretches at once, or goes
    // further across, is not read so here), on the side where it may not lie:
    // inside the larger where the two turn the same way, outside it where they
    // turn different ways (a hole along its outer contour's side between two
    // corners the two share, its arc read through a curve point rounded across
    // that side, bowing out of the outer contour: over a hundred units, or over
    // eight units by 0.57, the corners at a needle's tip); or the larger goes
    // on from p so beside the smaller's reading, inside the smaller either way
    // (the outer contour's arc bowing into the hole across its straight side).
    // At p the two only touch, and the pieces between never cross cleanly.
    auto lens_at_shared_point = [&](int i, int ka, int j, int kb, double px, double py) {
        const double ti = turn_of(seg_contour[static_cast<std::size_t>(i)]);
        const double tj = turn_of(seg_contour[static_cast<std::size_t>(j)]);
        if (ti == 0.0 || tj == 0.0) return false;
        const bool i_small = std::fabs(ti) < std::fabs(tj);
        const int small_seg = i_small ? i : j, small_k = i_small ? ka : kb;
        const int large_seg = i_small ? j : i, large_k = i_small ? kb : ka;
        const double small_turn = i_small ? ti : tj;
        // The reading of the contour of segment seg (its piece k ending at
        // p) one step from p the given way: (at_seg, at) is the point there
        // and (piece_seg, piece) the piece between it and p.
        auto beside = [&](int seg, int k, int way, int &at_seg, int &at, int &piece_seg,
                          int &piece) {
            at_seg = seg;
            at = k;
            if (way > 0) {
                flatten(at_seg);
                step_point(at_seg, at, 1);
                piece_seg = at_seg;
                piece = at;
                flatten(at_seg);
                step_point(at_seg, at, 1);
            } else {
                piece_seg = seg;
                piece = k;
            }
            flatten(at_seg);
        };
        // The contour of segment m_seg (its piece m_k ending at p) measured
        // from the reading of the contour of segment r_seg: the smaller from
        // the larger's, and the larger from the smaller's (where the smaller
        // leaves p along a straight side and the larger's arc bows across it,
        // the smaller has no point between the corners to measure). Either
        // way the measured contour lies on the side the smaller's turn tells.
        auto lens_from = [&](int m_seg, int m_k, int r_seg, int r_k) {
            for (const int way : {-1, 1}) {
                int qs = 0, qk = 0, unused_seg = 0, unused = 0;
                beside(m_seg, m_k, way, qs, qk, unused_seg, unused);
                double qx = 0.0, qy = 0.0;
                point(qs, qk, qx, qy);
                // The other contour's way out of p nearest in direction.
                double best = 0.0;
                int bs = -1, bk = 0;
                for (const int other : {-1, 1}) {
                    int rs = 0, rk = 0, ps = 0, pk = 0;
                    beside(r_seg, r_k, other, rs, rk, ps, pk);
                    double rx = 0.0, ry = 0.0;
                    point(rs, rk, rx, ry);
                    const double lq = std::hypot(qx - px, qy - py);
                    const double lr = std::hypot(rx - px, ry - py);
                    if (!(lq > 0.0) || !(lr > 0.0)) continue;
                    const double c = ((qx - px) * (rx - px) + (qy - py) * (ry - py)) / (lq * lr);
                    if (c > best) {
                        best = c;
                        bs = ps;
                        bk = pk;
                    }
                }
                if (bs < 0) continue;
                double run = 0.0, side = 0.0;
                const double near =
                    reach_along(qs, qk, way, px, py, bs, bk, kPastSide, &run, &side);
                if (!(side * small_turn > 0.0) || !(near > kAlong)) continue;
                if (run > kLensSpan) return true;
                // Beside that reading beyond kPastSide, yet within
                // kRoundingLens: an arc the rounding bowed across it.
                if (near > kPastSide && run > 0.0 &&
                    !(reach_along(qs, qk, way, px, py, bs, bk, kRoundingLens) > kRoundingLens))
                    return true;
            }
            return false;
        };
        return lens_from(small_seg, small_k, large_seg, large_k) ||
               lens_from(large_seg, large_k, small_seg, small_k);
    };
    // Keeps segments i and j of one contour, whose readings pass across each
    // other through the end of a piece, for the caller.
    auto keep_pass = [&](int i, int j) {
        if (passes.size() >= kGrazesKept) return;
        const int ni = seg_next[static_cast<std::size_t>(i)];
        const int nj = seg_next[static_cast<std::size_t>(j)];
        passes.push_back({{s.x[i], s.x[ni], s.x[j], s.x[nj]}, {s.y[i], s.y[ni], s.y[j], s.y[nj]}});
    };
    // Whether the pieces of segments i and j (not one segment) cross or run
    // along each other as told above.
    auto pieces_cross = [&](int i, int j) {
        flatten(i);
        flatten(j);
        const int ci = flat_count[static_cast<std::size_t>(i)];
        const int cj = flat_count[static_cast<std::size_t>(j)];
        const bool j_after = seg_next[static_cast<std::size_t>(i)] == j;
        const bool i_after = seg_next[static_cast<std::size_t>(j)] == i;
        // How far beyond a piece's line the contour must pass through its
        // end there to cross it (below): kAlong within one contour, kPastSide
        // across contours.
        const double beyond =
            seg_contour[static_cast<std::size_t>(i)] == seg_contour[static_cast<std::size_t>(j)]
                ? kAlong
                : kPastSide;
        for (int ka = 0; ka < ci; ++ka) {
            double ax0, ay0, ax1, ay1;
            point(i, ka, ax0, ay0);
            point(i, ka + 1, ax1, ay1);
            if (ax0 == ax1 && ay0 == ay1) continue;
            for (int kb = 0; kb < cj; ++kb) {
                // Neighbours neither cross cleanly nor count along one line.
                if ((j_after && ka == ci - 1 && kb == 0) || (i_after && kb == cj - 1 && ka == 0))
                    continue;
                double bx0, by0, bx1, by1;
                point(j, kb, bx0, by0);
                point(j, kb + 1, bx1, by1);
                if (bx0 == bx1 && by0 == by1) continue;
                if (std::max(bx0, bx1) < std::min(ax0, ax1) - 2.0 * kAlong ||
                    std::max(ax0, ax1) < std::min(bx0, bx1) - 2.0 * kAlong ||
                    std::max(by0, by1) < std::min(ay0, ay1) - 2.0 * kAlong ||
                    std::max(ay0, ay1) < std::min(by0, by1) - 2.0 * kAlong)
                    continue;
                // (Other pieces that share an end, at a place the contour
                // passes twice, give no clean crossing: the cross products
                // at that end are zero.)
                const double p0 = cross(ax0, ay0, ax1, ay1, bx0, by0);
                const double p1 = cross(ax0, ay0, ax1, ay1, bx1, by1);
                const double q0 = cross(bx0, by0, bx1, by1, ax0, ay0);
                const double q1 = cross(bx0, by0, bx1, by1, ax1, ay1);
                const double la2 = (ax1 - ax0) * (ax1 - ax0) + (ay1 - ay0) * (ay1 - ay0);
                const double lb2 = (bx1 - bx0) * (bx1 - bx0) + (by1 - by0) * (by1 - by0);
                const bool clean = ((p0 < 0.0 && p1 > 0.0) || (p0 > 0.0 && p1 < 0.0)) &&
                                   ((q0 < 0.0 && q1 > 0.0) || (q0 > 0.0 && q1 < 0.0));
                // Two contours through one point, the ends of both pieces.
                if (beyond == kPastSide && ax1 == bx1 && ay1 == by1 &&
                    (cross_at_shared_point(i, ka, ax0, ay0, j, kb, bx0, by0, ax1, ay1, beyond) ||
                     lens_at_shared_point(i, ka, j, kb, ax1, ay1)))
                    return true;
                // The end of one piece on the other's line, inside it: the
                // contour may pass across there (another contour by more
                // than kPastSide, or in a lens: see crosses_through_end).
                // Within one contour, a pass across by less is a touch to
                // the checks, yet the reading is no simple contour there (a
                // straight side stepped a unit along so that it runs exactly
                // through a curve point of its contour, the arc before that
                // point bowing a tenth across the side): its segments are
                // kept for the caller.
                bool through = false;
                if (!clean && p1 == 0.0 && p0 != 0.0 && q0 * q1 < 0.0) {
                    if (crosses_through_end(j, kb, ax0, ay0, ax1, ay1, std::sqrt(la2), beyond, i,
                                            ka, through))
                        return true;
                    if (through && beyond == kAlong) keep_pass(i, j);
                }
                if (!clean && q1 == 0.0 && q0 != 0.0 && p0 * p1 < 0.0) {
                    if (crosses_through_end(i, ka, bx0, by0, bx1, by1, std::sqrt(lb2), beyond, j,
                                            kb, through))
                        return true;
                    if (through && beyond == kAlong) keep_pass(i, j);
                }
                // The longer piece's ends' offsets from the other's line:
                // within kAlong for pieces along one line (the first test,
                // squared).
                const bool a_long = la2 >= lb2;
                const double ll2 = a_long ? la2 : lb2;
                const double e0 = a_long ? p0 : q0, e1 = a_long ? p1 : q1;
                const double band2 = kAlong * kAlong * ll2;
                if (!clean && (e0 * e0 > band2 || e1 * e1 > band2) &&
                    wedge_overlap(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, a_long, e0, e1, ll2, i,
                                  j))
                    return true;
                if (!clean && (e0 * e0 > band2 || e1 * e1 > band2)) continue;
                const double la = std::sqrt(la2), lb = std::sqrt(lb2);
                // A clean crossing where the shorter piece's contour goes
                // across the longer piece by more than kAlong on both sides
                // of it (less, the reading of an arc and the rounding of the
                // points may make a touch cross, a point poking across a
                // side).
                if (clean && (a_long ? excursion(j, kb, i, ka) : excursion(i, ka, j, kb)) > kAlong)
                    return true;
                // Within one contour, such a crossing passes as a touch, yet
                // the reading is no simple contour there: its segments are
                // kept for the caller.
                if (clean && beyond == kAlong && grazes.size() < kGrazesKept) {
                    const int ni = seg_next[static_cast<std::size_t>(i)];
                    const int nj = seg_next[static_cast<std::size_t>(j)];
                    grazes.push_back({{s.x[i], s.x[ni], s.x[j], s.x[nj]},
                                      {s.y[i], s.y[ni], s.y[j], s.y[nj]}});
                }
                // Across another contour turning the same way, a crossing that
                // stays within kAlong on one side but lies across the other's
                // reading there over more than kLensArea is no touch within
                // the rounding: the two overlap in a long thin lens (two arcs
                // a fraction of a unit apart, each read through curve points
                // rounded towards the other). The pieces of a large arc's
                // reading run tens of units and part by more than kAlong at
                // their ends, so the test of pieces along one line below
                // misses it.
                if (clean && beyond == kPastSide &&
                    turn_of(seg_contour[static_cast<std::size_t>(i)]) *
                            turn_of(seg_contour[static_cast<std::size_t>(j)]) >
                        0.0 &&
                    (a_long ? lens_area(j, kb, i, ka) : lens_area(i, ka, j, kb)) > kLensArea)
                    return true;
                // Along one line: the shorter piece's ends within kAlong of
                // the longer one's line, their extents along it overlapping
                // by more than kShared.
                const double ll = a_long ? la : lb;
                if (!(ll > 0.0) || e0 * e0 > band2 || e1 * e1 > band2) continue;
                const double ux = a_long ? (ax1 - ax0) / la : (bx1 - bx0) / lb;
                const double uy = a_long ? (ay1 - ay0) / la : (by1 - by0) / lb;
                const double ox = a_long ? ax0 : bx0, oy = a_long ? ay0 : by0;
                const double sx0 = a_long ? bx0 : ax0, sy0 = a_long ? by0 : ay0;
                const double sx1 = a_long ? bx1 : ax1, sy1 = a_long ? by1 : ay1;
                const double t0 = (sx0 - ox) * ux + (sy0 - oy) * uy;
                const double t1 = (sx1 - ox) * ux + (sy1 - oy) * uy;
                const double lo = std::max(0.0, std::min(t0, t1));
                const double hi = std::min(ll, std::max(t0, t1));
                if (!(hi - lo > kShared)) continue;
                // Pieces that run along one stretch the same way (a region on
                // one side of it twice), the other way across each other (a
                // lens thinner than kAlong) or on it both (a slit, or two
                // contours sharing it). The other way without crossing, a
                // little apart, they bound a needle or a gap thinner than
                // kAlong, which passes, or a sliver two contours overlap in
                // (below).
                const bool same_way =
                    (ax1 - ax0) * (bx1 - bx0) + (ay1 - ay0) * (by1 - by0) > 0.0;
                const double on2 = kOn * kOn * ll2;
                if (same_way || clean || (e0 * e0 <= on2 && e1 * e1 <= on2)) return true;
                // Two contours turning the same way, each with its inside
                // towards the other there, overlap in a sliver thinner than
                // kAlong (two pieces that shared a stretch, rounded across
                // each other): no gap, and no needle of one contour.
                const int ca = seg_contour[static_cast<std::size_t>(i)];
                const int cb = seg_contour[static_cast<std::size_t>(j)];
                if (ca != cb) {
                    const double ti = turn_of(ca), tj = turn_of(cb);
                    const double t_long = a_long ? ti : tj;
                    if (ti * tj > 0.0 && (e0 + e1) * t_long > 0.0) return true;
                }
            }
        }
        return false;
    };
    // The key of segment i in the sweep: which of two comes first there.
    auto key_of = [&](int i) {
        return hl_sweep_key(grown[static_cast<std::size_t>(i)].xmin,
                            static_cast<std::size_t>(i));
    };
    // Neighbours on a contour of three segments or more: the grown boxes of
    // each such pair hold their shared point, so the sweep meets every one;
    // they are taken here along the contour, each the way round the sweep
    // meets it (the first segment the one whose key comes first), and passed
    // over by the sweep. Neighbours whose boxes meet at their shared point
    // alone, or whose sectors leave it apart, meet nowhere else; neighbouring
    // lines meet only at their shared point, which is no crossing. (A
    // contour of two segments is judged piece by piece by the sweep.)
    const int *next_of = seg_next.data();
    const HlContourSet::Box *raw_of = s.seg_box.data(); // the boxes as they came
    for (int c = 1; c <= s.contour_count; ++c) {
        const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
        if (l - f + 1 < 3) continue;
        for (int i = f; i <= l; ++i) {
            const int j = next_of[i];
            // (Every point is a number here, found finite above: 0 stands for
            // it in the test of itself.)
            if (boxes_meet_at_point_alone(raw_of[i], raw_of[j], 0.f, 0.f)) continue;
            if (reads_as_line(s, i) && reads_as_line(s, j)) continue;
            const bool i_first = key_of(i) < key_of(j);
            const int a = i_first ? i : j, b = i_first ? j : i;
            const int na = seg_next[static_cast<std::size_t>(a)];
            const int nb = seg_next[static_cast<std::size_t>(b)];
            if (plainly_apart(s, a, na, b, nb, j) || sectors_apart(s, a, na, b, nb, j))
                continue;
            if (pieces_cross(a, b)) return true;
        }
    }
    const SweptBox *const sweep = swept.data();
    // The boxes after u that meet its box, found first by a loop that writes
    // each down and counts it where it is kept (no branch on the test, whose
    // outcome follows no pattern), then judged in the same order.
    static thread_local std::vector<const SweptBox *> met_boxes;
    if (met_boxes.size() < ns) met_boxes.resize(ns);
    const SweptBox **const met = met_boxes.data();
    for (std::size_t u = 0; u < ns; ++u) {
        const HlContourSet::Box &a = sweep[u].box;
        const float axmax = a.xmax, aymin = a.ymin, aymax = a.ymax;
        std::size_t met_count = 0;
        for (const SweptBox *v = sweep + u + 1; v->box.xmin <= axmax; ++v) {
            met[met_count] = v;
            met_count += static_cast<std::size_t>(static_cast<int>(!(v->box.ymin > aymax)) &
                                                  static_cast<int>(!(aymin > v->box.ymax)));
        }
        for (std::size_t k = 0; k < met_count; ++k) {
            const SweptBox *const v = met[k];
            const int i = sweep[u].seg, j = v->seg;
            const int ni = next_of[i];
            const int nj = next_of[j];
            // Neighbours on a contour of three segments or more (those of a
            // contour of two are each other's next both ways): taken above.
            if ((ni == j) != (nj == i)) continue;
            if (pieces_cross(i, j)) return true;
        }
    }
    return false;
}

bool outline_reading_crosses(int n, const int16_t *labels, const float *x, const float *y) {
    ReadingSet &r = reading_set();
    r.reading_answer = -1;
    const bool crosses = reading_crosses_search(n, labels, x, y);
    if (holds_outline(r, n, labels, x, y)) r.reading_answer = crosses ? 1 : 0;
    return crosses;
}

bool outline_reading_known(int n, const int16_t *labels, const float *x, const float *y,
                           bool &crosses) {
    const ReadingSet &r = reading_set();
    if (r.reading_answer < 0 || !holds_outline(r, n, labels, x, y)) return false;
    crosses = r.reading_answer == 1;
    return true;
}

void hl_forget_crossing_answers() {
    crossing_memory().simple_contours.forget();
    crossing_memory().outlines.forget();
    crossing_memory().cut_contours.forget();
}

// The answers outline_contours_cross keeps: whether two segments cross, and
// where none does, whether every box was finite and in order.
constexpr int kNoCrossing = 0, kCrossing = 1, kNoCrossingUnordered = 2;

bool outline_contours_cross(int n, const int16_t *labels, const float *x, const float *y) {
    if (n < 4) return false;
    // An outline asked about lately is answered from the memory.
    const std::uint64_t h = hl_points_hash(labels, x, y, 0, n);
    CrossingAnswers &outlines = crossing_memory().outlines;
    int answer = 0;
    if (outlines.find(0, h, labels, x, y, 0, n, answer)) return answer == kCrossing;
    bool finite = false;
    const bool cross = outline_contours_cross_search(n, labels, x, y, finite);
    outlines.keep(0, h, labels, x, y, 0, n,
                  cross ? kCrossing : (finite ? kNoCrossing : kNoCrossingUnordered));
    return cross;
}

bool some_contour_crosses_itself(int n, const int16_t *labels, const float *x, const float *y) {
    // An outline found lately without crossings, its boxes finite and in
    // order, has none within a contour either: the engine loads each contour
    // on its own, and the search of a contour meets the pairs of its
    // segments that the search of the outline met (the merge's check of its
    // result asks about the outline the letter's contouring asks about
    // next). An outline of one contour is that contour's own question.
    if (n >= 4 && std::find(labels + 1, labels + n, int16_t{12}) != labels + n) {
        const std::uint64_t h = hl_points_hash(labels, x, y, 0, n);
        int answer = 0;
        if (crossing_memory().outlines.find(0, h, labels, x, y, 0, n, answer) &&
            answer == kNoCrossing)
            return false;
    }
    for (int i = 0; i < n;) {
        int j = hl_next_contour_start(labels, i + 1, n);
        if (outline_contours_cross(j - i, labels + i, x + i, y + i)) return true;
        i = j;
    }
    return false;
}

} // namespace tov
