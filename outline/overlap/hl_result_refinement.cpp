// Refinement of a written result: the result is read back as every later
// reader reads it (curve runs as biarcs through its whole-unit points), and
// where that reading strays from the outline of the contours it was traced
// from, a curve point taken from that outline is put between the two points.
// Cut arcs written through few points, and curve points left out near a
// crossing, otherwise bend the read-back arcs away from the region.
#include "outline/overlap/hl_contour_set_internal.h"
#include "outline/overlap/overlap_engine.h"

#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

constexpr double kTurn = 6.283185307179586;
constexpr double kMinCell = 32.0;  // least side of a cell of the segment index
constexpr int kMaxCells = 160;     // most cells along either side of the grid
// Rounds go on while the last one put a point in, so that every point put
// in is read back: a point put in beside a long curve piece turns the
// tangent the reading takes at their shared point, and the piece beyond may
// swing out in its turn. A point comes no nearer than kApart to a side's
// ends, so the rounds end by themselves; kMaxRounds only bounds the work
// (letters settle within ten).
constexpr int kMaxRounds = 30;
// The least distance (units) of a new point from a side's ends. A side that
// ends in a tight turn the rounding to whole units has closed up (a curve
// point on or beside the corner it turned into) strays furthest a few units
// from that end: the point must be able to go in there.
constexpr double kApart = 6.0;
// The longest chord (units) of an arc piece that the result walk writes
// without a curve point of its own (see arc_points there).
constexpr double kUncurvedChord = 50.0;
// How far (units) from the crossing before it a cut arc's first corner may
// lie for the walk to leave the corner out: the crossing is written in its
// place, and the arc's first curve point goes kUncurvedChord along the arc
// from the corner, that much further from the crossing (see the result
// walk's general()).
constexpr double kCornerLeftOut = 2.0;
constexpr double kProbeStep = 16.0; // spacing of the probes along the read-back sides
// How far (units) the middle of a side's arc too short for inner probes may
// lie off its chord for the chord's middle to stand for it (see SideProbes).
constexpr double kProbeBulge = 1.0;
// The longest chord (units) between a curve run's end point and the corner
// beside it that the rounding to whole units leaves of a tight turn there: a
// step of one unit, straight or slanting. The run's reading takes its end
// tangent from that chord's direction, which the rounding may have turned by
// tens of degrees.
constexpr double kClosedTurn = 1.5;
// How far a side's end (a whole-unit point) may lie from the source run it
// was traced along (units).
constexpr double kRunEnd = 1.5;
// How much longer than a side's chord (as a ratio) a run between its ends
// may be along its segments before a shorter run between them is sought: a
// curve piece the side was traced along is not much longer than its chord.
constexpr double kLongRun = 1.5;
// The most work (segments looked at and points sampled in filling the cells
// of the source index) one refinement may take. Letters take a few hundred
// thousand at most; arcs bulging far beyond their outline (tangents that
// turn against their chords) can make the rounds take minutes: the
// refinement then stops and says so (hl_refinement_ran_out).
constexpr long kMaxCellWork = 20000000;
// Whether a refinement stopped at kMaxCellWork since the flag was cleared.
thread_local bool refinement_ran_out = false;
// The widest notch (units) across which a probe's nearest source point is
// taken from the run of the source between the side's ends instead.
constexpr double kNotch = 8.0;
// For the loops of contours cut at their own crossings, the run is taken at
// any distance: where a contour's cut arc is read far off its run, the
// nearest source point may lie on another contour running beside it (the
// stem edge beside a counter's arc), which bends the loop onto that contour.
constexpr double kAnyNotch = std::numeric_limits<double>::infinity();
// How far (units) a curve point of a loop may lie from the contour the loop
// was cut from: a point of its reading, put on whole units.
constexpr double kOffOwnContour = 1.5;

// How far beside a source point (units) the winding of its contour is looked
// at to tell whether the point bounds that contour's region: less than the
// width of the thin slits whose two passes run between the same crossings.
constexpr double kSlitBeside = 0.25;

// How far (radians) the reading of a source contour turns at a point
// between two of its segments for the point to be a corner that a side cut
// from a crossing beside it must keep (see crossing_before_kink).
constexpr double kKinkTurn = 0.25 * 3.141592653589793;

// How far (units) a side's end that was not put on whole units (a point of
// the source, or a crossing of its contours found by the contact kernels)
// lies at most from the source run it was cut along.
constexpr double kCutEnd = 0.25;

struct Sample {
    double x, y;
};

// The point arrays of a set, read through plain pointers: the loop over a
// reading's sides then keeps them at hand instead of reading them out of
// the set's vectors for every side.
struct SetArrays {
    SetArrays() = default;
    explicit SetArrays(const HlContourSet &s)
        : x(s.x.data()), y(s.y.data()), cx(s.cx.data()), cy(s.cy.data()), r(s.r.data()),
          kind(s.kind.data()) {}
    const float *x = nullptr, *y = nullptr, *cx = nullptr, *cy = nullptr, *r = nullptr;
    const int *kind = nullptr;
};

// Whether a segment kind is an arc's (1, with 10 added for a marked set-2
// segment): the two kinds met first, the remainder only for any other.
inline bool arc_kind(int kind) {
    return kind == 1 || kind == 11 || kind % 10 == 1;
}

// std::ceil(x), without the library's call for the lengths the probes meet
// (not below 0 and short of a billion: the truncation is then exact).
inline double ceil_of(double x) {
    if (x >= 0.0 && x < 1e9) {
        const double t = static_cast<double>(static_cast<long long>(x));
        return t < x ? t + 1.0 : t;
    }
    return std::ceil(x);
}

// The number of pieces of at most step for a length of x steps: ceil(x),
// at least 1 and at most 400 (taken before the conversion, so that a huge or
// undefined length gives 400).
int pieces_for(double x) {
    return std::max(1, static_cast<int>(std::min(400.0, ceil_of(x))));
}

// pieces_for(x) from c = ceil(x).
int pieces_of(double c) { return std::max(1, static_cast<int>(std::min(400.0, c))); }

// The points of the segment of set s from element i to element j at most
// step apart: k pieces (k = pieces_for(length / step)) of equal turn along
// an arc, of equal length along a line. Point t (0 .. k) is at(t); the index
// of the source's cells and its winding count both make their points so.
struct SegmentSamples {
    SegmentSamples(const HlContourSet &s, int i, int j, double step)
        : ax(s.x[i]), ay(s.y[i]), bx(s.x[j]), by(s.y[j]),
          arc(arc_kind(s.kind[i]) && s.r[i] != 0.f) {
        if (arc) {
            cx = s.cx[i];
            cy = s.cy[i];
            rad = std::hypot(ax - cx, ay - cy);
            a0 = std::atan2(ay - cy, ax - cx);
            sweep = hl_arc_sweep(a0, cx, cy, bx, by, s.r[i] > 0.f);
            k = pieces_for(std::fabs(sweep) * rad / step);
        } else {
            k = pieces_for(std::hypot(bx - ax, by - ay) / step);
        }
    }
    Sample at(int t) const {
        if (arc) {
            const double a = a0 + sweep * t / k;
            return {cx + rad * std::cos(a), cy + rad * std::sin(a)};
        }
        return {ax + (bx - ax) * t / k, ay + (by - ay) * t / k};
    }
    double ax, ay, bx, by;
    bool arc;
    double cx = 0.0, cy = 0.0, rad = 0.0, a0 = 0.0, sweep = 0.0;
    int k = 1;
};

// Whether x lies within 1e-7 (relatively, beyond 1) of a whole number, from
// c = ceil(x).
bool near_whole(double x, double c) {
    return std::min(c - x, x - (c - 1.0)) < 1e-7 * std::max(1.0, x);
}

// atan(t) for |t| <= 0.1 by its series, whose first left out term lies far
// below the rounding. The series is summed in pairs of terms, which
// shortens the chain of dependent operations.
inline __attribute__((always_inline)) double atan_series(double t) {
    const double z = t * t, z2 = z * z, z4 = z2 * z2;
    const double p01 = 1.0 - z * (1.0 / 3.0), p23 = 1.0 / 5.0 - z * (1.0 / 7.0);
    const double p45 = 1.0 / 9.0 - z * (1.0 / 11.0), p67 = 1.0 / 13.0 - z * (1.0 / 15.0);
    const double q0 = p01 + z2 * p23, q1 = p45 + z2 * p67;
    return t * (q0 + z4 * (q1 + z4 * (1.0 / 17.0)));
}

// The angle atan2(y, x) gives, for the small angles of most pieces of a
// read-back arc through the series of atan(y / x) (|y / x| <= 0.1), for
// somewhat larger ones (|y / x| <= 0.3) as atan(0.2) and the series of
// atan((t - 0.2) / (1 + 0.2 t)) with t = |y / x| (under 0.1), the others by
// atan2. The two differ in the last bits at most.
double small_angle(double y, double x) {
    if (!(x > 0.0)) return std::atan2(y, x);
    const double ay = std::fabs(y);
    if (ay <= 0.1 * x) return atan_series(y / x);
    if (!(ay <= 0.3 * x)) return std::atan2(y, x);
    constexpr double kAtanFifth = 0.19739555984988078; // atan(0.2)
    const double t = ay / x;
    const double a = kAtanFifth + atan_series((t - 0.2) / (1.0 + 0.2 * t));
    return y < 0.0 ? -a : a;
}

// The probes along a side of the read-back outline: the inner points that
// segment_crossings makes (a side too short for any, its midpoint; an arc
// too short for any whose middle lies more than kProbeBulge off its chord,
// the middle of the arc: a tight arc that the reading puts round a curve
// point where its run turns sharply, 15 units long and bulging 1.7 beyond its
// chord, had its chord's middle within the tolerance of the source while
// the arc ran 3 units outside it). Along an
// arc a probe can first be had cheaply, by turning the one before it; the
// two differ by far less than a millionth of a unit.
class SideProbes {
  public:
    void start(const SetArrays &s, int i, int j, double step) {
        ax_ = s.x[i];
        ay_ = s.y[i];
        bx_ = s.x[j];
        by_ = s.y[j];
        arc_ = s.r[i] != 0.f && arc_kind(s.kind[i]);
        exact_ = false;
        start_made_ = false;
        if (arc_) {
            cx_ = s.cx[i];
            cy_ = s.cy[i];
            positive_ = s.r[i] > 0.f;
            ux_ = ax_ - cx_;
            uy_ = ay_ - cy_;
            // The sweep and radius from one angle between the end radii; the
            // number of pieces as segment_crossings works it out, from its own
            // angles where the two could differ.
            const double vx = bx_ - cx_, vy = by_ - cy_;
            double sw = small_angle(ux_ * vy - uy_ * vx, ux_ * vx + uy_ * vy);
            if (positive_) {
                if (sw < 0.0) sw += kTurn;
            } else {
                if (sw > 0.0) sw -= kTurn;
            }
            const double r = std::sqrt(ux_ * ux_ + uy_ * uy_);
            const double x = std::fabs(sw) * r / step;
            // The whole number above x serves both the test and the count.
            const double c = ceil_of(x);
            if (std::fabs(sw) < 1e-9 || kTurn - std::fabs(sw) < 1e-9 || near_whole(x, c)) {
                make_exact();
                k_ = pieces_for(std::fabs(sweep_) * rad_ / step);
            } else {
                k_ = pieces_of(c);
            }
            near_sweep_ = sw;
            near_rad_ = r;
            turn_made_ = false;
            ends_made_ = false;
        } else {
            // A straight side's pieces are counted when its probes are
            // first asked for: most sides are settled without them.
            k_ = 0;
            step_ = step;
        }
    }
    int count() const {
        const int k = piece_count();
        return k == 1 ? 1 : k - 1;
    }
    // The side: its ends, for an arc its centre, radius, start angle and
    // signed sweep.
    bool arc() const { return arc_; }
    int pieces() const { return piece_count(); }
    double ax() const { return ax_; }
    double ay() const { return ay_; }
    double bx() const { return bx_; }
    double by() const { return by_; }
    double cx() const { return cx_; }
    double cy() const { return cy_; }
    // The radius and signed sweep of an arc to within rounding, and its
    // start angle.
    double rad() const { return near_rad_; }
    double sweep() const { return near_sweep_; }
    double a0() const {
        if (!exact_ && !start_made_) {
            start_ = std::atan2(ay_ - cy_, ax_ - cx_);
            start_made_ = true;
        }
        return exact_ ? a0_ : start_;
    }
    // Probe t (1 .. count()), as segment_crossings makes it.
    Sample exact(int t) const {
        if (arc_) make_exact();
        if (piece_count() == 1) {
            if (arc_) {
                const double a = a0_ + 0.5 * sweep_;
                const double mx = cx_ + rad_ * std::cos(a), my = cy_ + rad_ * std::sin(a);
                const double hx = 0.5 * (ax_ + bx_), hy = 0.5 * (ay_ + by_);
                if (std::hypot(mx - hx, my - hy) > kProbeBulge) return {mx, my};
                return {hx, hy};
            }
            const double x0 = ax_ + (bx_ - ax_) * 0 / 1, y0 = ay_ + (by_ - ay_) * 0 / 1;
            const double x1 = ax_ + (bx_ - ax_) * 1 / 1, y1 = ay_ + (by_ - ay_) * 1 / 1;
            return {0.5 * (x0 + x1), 0.5 * (y0 + y1)};
        }
        if (arc_) {
            const double a = a0_ + sweep_ * t / k_;
            return {cx_ + rad_ * std::cos(a), cy_ + rad_ * std::sin(a)};
        }
        return {ax_ + (bx_ - ax_) * t / k_, ay_ + (by_ - ay_) * t / k_};
    }
    // The number of pieces, for a straight side made when first needed.
    int piece_count() const {
        if (k_ == 0) k_ = pieces_for(std::hypot(bx_ - ax_, by_ - ay_) / step_);
        return k_;
    }
    // The first and last probe of an arc nearly, as radius vectors from
    // its centre: its ends turned a piece inwards (the last one's radius
    // taken as the first one's). False where the end b lies on the centre.
    bool end_probes(double &u1x, double &u1y, double &ulx, double &uly) const {
        if (!ends_made_) {
            make_turn();
            const double ax = ax_ - cx_, ay = ay_ - cy_;
            e1x_ = ax * cs_ - ay * sn_;
            e1y_ = ax * sn_ + ay * cs_;
            const double bx = bx_ - cx_, by = by_ - cy_;
            const double bl = std::sqrt(bx * bx + by * by);
            ends_ok_ = bl > 0.0;
            if (ends_ok_) {
                const double f = near_rad_ / bl, sx = bx * f, sy = by * f;
                elx_ = sx * cs_ + sy * sn_;
                ely_ = sy * cs_ - sx * sn_;
            }
            ends_made_ = true;
        }
        u1x = e1x_;
        u1y = e1y_;
        ulx = elx_;
        uly = ely_;
        return ends_ok_;
    }
    // Probe t nearly, for t = 1, 2, ... in turn.
    Sample rough(int t) {
        if (!arc_ || k_ == 1) return exact(t);
        make_turn();
        const double nx = ux_ * cs_ - uy_ * sn_;
        uy_ = ux_ * sn_ + uy_ * cs_;
        ux_ = nx;
        return {cx_ + ux_, cy_ + uy_};
    }

  private:
    bool arc_ = false, positive_ = true;
    mutable int k_ = 1;
    double step_ = kProbeStep;
    double ax_ = 0, ay_ = 0, bx_ = 0, by_ = 0, cx_ = 0, cy_ = 0;
    double near_rad_ = 0, near_sweep_ = 0;
    double ux_ = 0, uy_ = 0;
    // The turn by one piece, made when first needed (inline, as the
    // probes' other state).
    mutable bool turn_made_ = false;
    mutable double cs_ = 1, sn_ = 0;
    __attribute__((always_inline)) void make_turn() const {
        if (turn_made_) return;
        const double a = near_sweep_ / k_;
        if (std::fabs(a) <= 0.03) {
            // A piece's turn is mostly small: the series, whose first left
            // out terms (a^12 / 12!, a^11 / 11!) lie far below the rounding.
            // Summed in pairs of terms, for a shorter chain of dependent
            // operations.
            const double a2 = a * a, a4 = a2 * a2;
#if defined(__SSE2__)
            // The two series side by side, the cosine's in the low lane and
            // the sine's in the high one: the lanes give, operation by
            // operation, what the scalar forms give (a term added is the
            // term with its sign turned subtracted, to the bit).
            const __m128d v2 = _mm_set1_pd(a2), v4 = _mm_set1_pd(a4);
            const __m128d far_terms =
                _mm_sub_pd(_mm_set_pd(-1.0 / 5040.0, 1.0 / 40320.0),
                           _mm_mul_pd(v2, _mm_set_pd(-(1.0 / 362880.0), 1.0 / 3628800.0)));
            const __m128d near_terms =
                _mm_sub_pd(_mm_set_pd(-1.0 / 6.0, 1.0 / 24.0),
                           _mm_mul_pd(v2, _mm_set_pd(-(1.0 / 120.0), 1.0 / 720.0)));
            const __m128d tail = _mm_add_pd(near_terms, _mm_mul_pd(v4, far_terms));
            // cos: (1 - a2 / 2) + a4 tail; sin: a + (a a2) tail.
            const __m128d sum = _mm_add_pd(_mm_set_pd(a, 1.0 - a2 * (1.0 / 2.0)),
                                           _mm_mul_pd(_mm_set_pd(a * a2, a4), tail));
            cs_ = _mm_cvtsd_f64(sum);
            sn_ = _mm_cvtsd_f64(_mm_unpackhi_pd(sum, sum));
#else
            cs_ = (1.0 - a2 * (1.0 / 2.0)) + a4 * ((1.0 / 24.0 - a2 * (1.0 / 720.0)) +
                                                  a4 * (1.0 / 40320.0 - a2 * (1.0 / 3628800.0)));
            sn_ = a + a * a2 * ((-1.0 / 6.0 + a2 * (1.0 / 120.0)) +
                                a4 * (-1.0 / 5040.0 + a2 * (1.0 / 362880.0)));
#endif
        } else {
            cs_ = std::cos(a);
            sn_ = std::sin(a);
        }
        turn_made_ = true;
    }
    // The end probes' radius vectors, made when first needed.
    mutable bool ends_made_ = false, ends_ok_ = false;
    mutable double e1x_ = 0, e1y_ = 0, elx_ = 0, ely_ = 0;
    // The arc's radius, start angle and sweep as segment_crossings works them
    // out, made when first needed.
    mutable bool exact_ = false;
    mutable double rad_ = 0, a0_ = 0, sweep_ = 0;
    // The start angle when asked for before the rest.
    mutable bool start_made_ = false;
    mutable double start_ = 0;
    void make_exact() const {
        if (exact_) return;
        rad_ = std::hypot(ax_ - cx_, ay_ - cy_);
        a0_ = std::atan2(ay_ - cy_, ax_ - cx_);
        sweep_ = hl_arc_sweep(a0_, cx_, cy_, bx_, by_, positive_);
        exact_ = true;
    }
};

// Whether two numbers are the same to the bit (zeros of two signs differ).
bool same_bits(float a, float b) {
    std::uint32_t u, v;
    std::memcpy(&u, &a, sizeof u);
    std::memcpy(&v, &b, sizeof v);
    return u == v;
}

bool same_bits(double a, double b) {
    std::uint64_t u, v;
    std::memcpy(&u, &a, sizeof u);
    std::memcpy(&v, &b, sizeof v);
    return u == v;
}

// Whether contour ca of set a and contour cb of set b have the same segments
// as the probes read them, from the same first point on: each point, and for
// an arc its centre and signed radius, the same to the bit. Two such
// contours read back the same.
bool same_segments(const HlContourSet &a, int ca, const HlContourSet &b, int cb) {
    const int fa = a.contour_first(ca) - 1, la = a.contour_last(ca) - 1;
    const int fb = b.contour_first(cb) - 1, lb = b.contour_last(cb) - 1;
    if (la - fa != lb - fb) return false;
    for (int i = fa, j = fb; i <= la; ++i, ++j) {
        // The points first: they mostly differ at the first one.
        if (a.x[i] != b.x[j] || a.y[i] != b.y[j] || !same_bits(a.x[i], b.x[j]) ||
            !same_bits(a.y[i], b.y[j]))
            return false;
        const bool arc_a = arc_kind(a.kind[i]) && a.r[i] != 0.f;
        const bool arc_b = arc_kind(b.kind[j]) && b.r[j] != 0.f;
        if (arc_a != arc_b) return false;
        if (arc_a && (a.cx[i] != b.cx[j] || a.cy[i] != b.cy[j] || a.r[i] != b.r[j] ||
                      !same_bits(a.cx[i], b.cx[j]) || !same_bits(a.cy[i], b.cy[j]) ||
                      !same_bits(a.r[i], b.r[j])))
            return false;
    }
    return true;
}

// Takes into xmin .. ymax (as std::min and std::max would, point by point,
// from the values they hold) the extent of the points 0 .. n-1. Four points
// at a time where the vector unit allows: the order of the comparisons
// shows only in the sign of a zero, which no difference of the extent shows.
void point_extent(const float *x, const float *y, int n, double &xmin, double &xmax,
                  double &ymin, double &ymax) {
    int i = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        // A point that is no number is passed over, as std::min(m, v) and
        // std::max(m, v) pass it over: minps(v, m) gives m where v is none.
        const float inf = std::numeric_limits<float>::infinity();
        __m128 lo_x = _mm_set1_ps(inf), hi_x = _mm_set1_ps(-inf);
        __m128 lo_y = lo_x, hi_y = hi_x;
        for (; i + 4 <= n; i += 4) {
            const __m128 vx = _mm_loadu_ps(x + i), vy = _mm_loadu_ps(y + i);
            lo_x = _mm_min_ps(vx, lo_x);
            hi_x = _mm_max_ps(vx, hi_x);
            lo_y = _mm_min_ps(vy, lo_y);
            hi_y = _mm_max_ps(vy, hi_y);
        }
        alignas(16) float a[4], b[4], c[4], d[4];
        _mm_store_ps(a, lo_x);
        _mm_store_ps(b, hi_x);
        _mm_store_ps(c, lo_y);
        _mm_store_ps(d, hi_y);
        for (int k = 0; k < 4; ++k) {
            xmin = std::min(xmin, static_cast<double>(a[k]));
            xmax = std::max(xmax, static_cast<double>(b[k]));
            ymin = std::min(ymin, static_cast<double>(c[k]));
            ymax = std::max(ymax, static_cast<double>(d[k]));
        }
    }
#endif
    for (; i < n; ++i) {
        xmin = std::min(xmin, static_cast<double>(x[i]));
        xmax = std::max(xmax, static_cast<double>(x[i]));
        ymin = std::min(ymin, static_cast<double>(y[i]));
        ymax = std::max(ymax, static_cast<double>(y[i]));
    }
}

// The segments of the traced-from contours filed by the cells of a grid: a
// segment is filed in every cell next to a cell holding one of its points a
// cell apart, so that the cell of a query point lists every segment nearer
// than half a cell. The grid is filled when a query first needs it: most
// probes are settled by a segment they surely lie near.
class SourceIndex {
  public:
    // The combination whose result the points bound: 0 intersection,
    // 1 set 1 - set 2, 2 set 2 - set 1, 3 union.
    void set_mode(int mode) { mode_ = mode; }

    // Takes the segments of s; the storage of earlier calls is kept, so that
    // a merge of many steps allocates it once.
    void build(const HlContourSet &s) {
        nx_ = ny_ = 0;
        hint_ = -1;
        way_ = 0;
        order_ = 0;
        s_ = &s;
        src_ = SetArrays(s);
        grid_made_ = false;
        buckets_made_ = false;
        buckets_built_ = false;
        scans_ = 0;
        run_scans_ = 0;
        along_count_ = 0;
        along_next_ = 0;
        near_count_ = 0;
        near_next_ = 0;
        fills_ = 0;
        work_ = 0;
        count_ = s.point_count;
        made_ = false;
        least_radius_made_ = false;
    }

    // The segments, their boxes and links and the grid's extent, made when
    // a side is first probed: a call whose contours all read back as source
    // contours (or as the last round left them) needs none of them.
    void make() {
        if (!made_) make_all();
    }

  private:
    // make() out of line, so that refine_round stays small.
    __attribute__((noinline)) void make_all() {
        made_ = true;
        const HlContourSet &s = *s_;
        if (count_ == 0) return;
        set1_count_ = std::min(s.set_end[0], s.contour_count);
        // The arrays only grow: the elements of earlier calls are
        // overwritten, not cleared or made anew.
        const std::size_t size = static_cast<std::size_t>(count_);
        if (seg_.size() < size) {
            next_.resize(size);
            prev_.resize(size);
            seg_.resize(size);
            boxes_.resize(size);
            lines_.resize(size);
        }
        // One pass over each contour: its segments' links, the segments with
        // their boxes, and the contour's box (the scans over all segments
        // pass over the contours whose boxes lie too far).
        contour_boxes_.resize(static_cast<std::size_t>(s.contour_count));
        line_start_.resize(static_cast<std::size_t>(s.contour_count) + 1);
        int *next = next_.data(), *prev = prev_.data();
        int *lines = lines_.data(), line_count = 0;
        Seg *seg = seg_.data();
        Box *boxes = boxes_.data();
        const Points pts{s.x.data(), s.y.data(), s.cx.data(), s.cy.data(), s.r.data(),
                         s.kind.data()};
        double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
        if (s.contour_count > 0)
            point_extent(s.x.data(), s.y.data(), s.contour_last(s.contour_count), xmin, xmax, ymin,
                         ymax);
        for (int c = 1; c <= s.contour_count; ++c) {
            const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
            // The contour's box in locals, which stay in registers: where the
            // vector unit allows, the least x and y in one register and the
            // greatest in another (minpd(v, m) and maxpd(v, m) give, lane by
            // lane, what std::min(m, v) and std::max(m, v) give).
#if defined(__SSE2__)
            __m128d lo = _mm_set1_pd(1e300), hi = _mm_set1_pd(-1e300);
#else
            double bx0 = 1e300, bx1 = -1e300, by0 = 1e300, by1 = -1e300;
#endif
            line_start_[static_cast<std::size_t>(c - 1)] = line_count;
            // Each point read once: a segment's end is the next one's start.
            const double fx = pts.x[f], fy = pts.y[f];
            double ax = fx, ay = fy;
            for (int i = f; i <= l; ++i) {
                const int j = i < l ? i + 1 : f;
                next[i] = j;
                prev[j] = i;
                Box &g = boxes[i];
                const double bx = i < l ? static_cast<double>(pts.x[j]) : fx;
                const double by = i < l ? static_cast<double>(pts.y[j]) : fy;
#if defined(__SSE2__)
                make_segment(pts, i, ax, ay, bx, by, seg[i], g, lo, hi);
#else
                make_segment(pts, i, ax, ay, bx, by, seg[i], g);
#endif
                ax = bx;
                ay = by;
                if (!g.arc) lines[line_count++] = i;
#if !defined(__SSE2__)
                bx0 = std::min(bx0, g.xmin);
                bx1 = std::max(bx1, g.xmax);
                by0 = std::min(by0, g.ymin);
                by1 = std::max(by1, g.ymax);
#endif
            }
            Box &cb = contour_boxes_[static_cast<std::size_t>(c - 1)];
#if defined(__SSE2__)
            _mm_storeu_pd(&cb.xmin, lo);
            _mm_storeu_pd(&cb.xmax, hi);
            cb.arc = false;
#else
            cb = {bx0, by0, bx1, by1, false};
#endif
        }
        line_start_[static_cast<std::size_t>(s.contour_count)] = line_count;
        // Arcs bulge beyond their points by at most their radius; a margin
        // of a few cells holds what letters produce, and points beyond the
        // grid are simply not judged.
        cell_ = std::max(kMinCell, std::max(xmax - xmin, ymax - ymin) / (kMaxCells - 16));
        quarter_cell_ = 0.25 * cell_;
        tenth_cell_ = 0.1 * cell_;
        x0_ = xmin - 8 * cell_;
        y0_ = ymin - 8 * cell_;
        nx_ = static_cast<int>((xmax - xmin) / cell_) + 17;
        ny_ = static_cast<int>((ymax - ymin) / cell_) + 17;
    }

  public:
    // Whether contour c of set w has the segments of a source contour: every
    // probe along it then lies on the source, and none can stray.
    // Out of line, with same_segments in it, so that refine_round stays
    // small.
    __attribute__((noinline)) bool has_contour(const HlContourSet &w, int c) const {
        if (!s_) return false;
        // Only a source contour of as many segments can match; the
        // comparison mostly ends at its first point.
        const int count = w.contour_last(c) - w.contour_first(c);
        for (int sc = 1; sc <= s_->contour_count; ++sc)
            if (s_->contour_last(sc) - s_->contour_first(sc) == count && same_segments(w, c, *s_, sc))
                return true;
        return false;
    }

    // Whether the side of w from element p to element q is, to the bit, the
    // source segment after the one the last side was found near (the same
    // ends, for an arc the same centre and radius), and its probes lie on it:
    // a straight side's always, an arc's where it is cut into two pieces at
    // least (a single piece is probed at its chord's middle). Such a side
    // strays nowhere. The segment found becomes the hint. The segment found
    // near itself is seldom such a side (the side starts where the last one
    // ended: at the far end of the segment it lay along, or somewhere along
    // it); where it is, the side is left to the tests that follow, which
    // judge every side soundly.
    bool side_is_source(const SetArrays &w, int p, int q, double step) const {
        if (hint_ < 0) return false;
        const SetArrays &s = src_;
        const float *sx = s.x, *sy = s.y;
        const int i = next_[static_cast<std::size_t>(hint_)];
        // Mostly the segment does not start where the side does: the first
        // coordinate alone settles that.
        if (!same_bits(sx[i], w.x[p])) return false;
        const int j = next_[static_cast<std::size_t>(i)];
        if (!same_bits(sy[i], w.y[p]) || !same_bits(sx[j], w.x[q]) || !same_bits(sy[j], w.y[q]))
            return false;
        // Whether each is an arc (the source segment's, as its box has it).
        const bool arc = w.r[p] != 0.f && arc_kind(w.kind[p]);
        if (arc != boxes_[static_cast<std::size_t>(i)].arc) return false;
        if (arc) {
            if (!same_bits(s.cx[i], w.cx[p]) || !same_bits(s.cy[i], w.cy[p]) ||
                !same_bits(s.r[i], w.r[p]))
                return false;
            // The probes run along the circle through the first end, up to
            // the direction of the second; that run is no shorter than the
            // chord to the second end less its distance off the circle,
            // |rb - ra| = |rb^2 - ra^2| / (ra + rb). A chord over 1.25 t with
            // the ends' radii within 0.2 t leaves more than t, and over a
            // step (t = 1.03 step) the side is cut into two pieces at least.
            const double ax = w.x[p], ay = w.y[p], bx = w.x[q], by = w.y[q];
            const double cx = w.cx[p], cy = w.cy[p];
            const double ra2 = (ax - cx) * (ax - cx) + (ay - cy) * (ay - cy);
            const double rb2 = (bx - cx) * (bx - cx) + (by - cy) * (by - cy);
            const double chord2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
            const double t = 1.03 * step, off = rb2 - ra2;
            if (!(chord2 > 1.5625 * t * t) || !(off * off <= 0.04 * t * t * (ra2 + rb2)))
                return false;
        }
        hint_ = i;
        return true;
    }

    // Whether q surely lies within near of a filed segment of its cell (true
    // only then; false says nothing), measured with room for rounding and
    // for a probe taken nearly. A segment within a quarter cell of q is filed
    // in q's cell (its samples lie a cell apart at most); a q beyond the grid
    // is not judged at all. The segment the last probe was found near and
    // its neighbours are tried first.
    bool surely_near(double qx, double qy, double near) const {
        if (count_ == 0 || near > quarter_cell_) return false;
        const double lim = near - kClear;
        if (lim <= 0.0) return false;
        // The segments tried first (none: -1), which the scan passes over:
        // the test gives the same answer again.
        int tries[3] = {-1, -1, -1};
        // Whether segment i holds q clearly within lim (it is then the hint).
        const auto within = [&](int i) {
            if (!clearly_within(seg_[static_cast<std::size_t>(i)], qx, qy, lim)) return false;
            hint_ = i;
            return true;
        };
        if (hint_ >= 0) {
            tries[0] = hint_;
            tries[1] = next_[static_cast<std::size_t>(hint_)];
            tries[2] = prev_[static_cast<std::size_t>(hint_)];
            for (int i : tries)
                if (within(i)) return true;
        }
        // Whether segment i, not tried yet, holds q clearly within lim.
        const auto holds = [&](int i) {
            if (box_beyond(boxes_[static_cast<std::size_t>(i)], qx, qy, lim)) return false;
            if (i == tries[0] || i == tries[1] || i == tries[2]) return false;
            return within(i);
        };
        // After a few scans of every segment, the segments by the squares of
        // the buckets (see make_buckets): those of q's square, in the order
        // of the scan below, hold every segment whose box lies within lim of
        // q, and so the one the scan finds first.
        if (!buckets_made_ && ++scans_ > kScansBeforeBuckets) make_buckets();
        if (buckets_ok_ && buckets_made_) {
            const int b = bucket_of(qx, qy);
            if (b >= 0) {
                const int end = bucket_head_[static_cast<std::size_t>(b) + 1];
                for (int k = bucket_head_[static_cast<std::size_t>(b)]; k < end; ++k)
                    if (holds(bucket_items_[static_cast<std::size_t>(k)])) return true;
                return false;
            }
        }
        const HlContourSet &s = *s_;
        for (int c = 1; c <= s.contour_count; ++c) {
            if (box_beyond(contour_boxes_[static_cast<std::size_t>(c - 1)], qx, qy, lim)) continue;
            const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
            for (int i = f; i <= l; ++i)
                if (holds(i)) return true;
        }
        return false;
    }

    // Whether every probe of a side surely lies within near of a filed
    // segment of its cell (true only then), by the segment the last probe
    // was found near or its neighbours: a straight side whose ends lie
    // within near of a straight segment (the distance from it grows along
    // no side), an arc whose ends and bulge do, or an arc running within
    // near of a source arc's circle and within its sweep. Kept inline in
    // refine_round, where the probes' state stays in registers.
    __attribute__((always_inline)) bool side_surely_near(const SideProbes &p, double near) const {
        if (count_ == 0 || near > quarter_cell_) return false;
        const double lim = near - kClear;
        if (lim <= 0.0) return false;
        if (p.arc() && p.pieces() < 2) return false; // the probe is the chord's middle
        if (hint_ >= 0) {
            // The segment that settled the last side, its successor and its
            // predecessor, in the order the walk along the source makes
            // likely (see order_).
            const int h = hint_, nx = next_[static_cast<std::size_t>(h)],
                      pv = prev_[static_cast<std::size_t>(h)];
            // The rows {h, nx, pv}, {nx, h, pv}, {pv, h, nx}, {h, pv, nx}, as
            // places in around.
            static constexpr unsigned char kRows[4][3] = {
                {0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {0, 2, 1}};
            const int around[3] = {h, nx, pv};
            const unsigned char *row = kRows[order_];
            for (int k = 0; k < 3; ++k) {
                const int i = around[row[k]];
                int last = i;
                if (side_within(i, p, lim, last)) {
                    hint_ = last;
                    if (i != h) way_ = i == nx ? 1 : -1;
                    order_ = next_order(last, p.bx(), p.by());
                    return true;
                }
            }
            order_ = way_ < 0 ? 3 : 0;
        }
        // A straight side that starts on another contour (past a crossing),
        // or before any segment has been found: the straight segments its
        // start lies near.
        if (p.arc()) return false;
        const HlContourSet &s = *s_;
        for (int c = 1; c <= s.contour_count; ++c) {
            if (box_beyond(contour_boxes_[static_cast<std::size_t>(c - 1)], p.ax(), p.ay(), lim))
                continue;
            // The contour's straight segments, in their order.
            const int end = line_start_[static_cast<std::size_t>(c)];
            for (int k = line_start_[static_cast<std::size_t>(c - 1)]; k < end; ++k) {
                const int i = lines_[static_cast<std::size_t>(k)];
                const Box &g = boxes_[static_cast<std::size_t>(i)];
                if (box_beyond(g, p.ax(), p.ay(), lim)) continue;
                int last = i;
                if (chain_covers(i, p.ax(), p.ay(), p.bx(), p.by(), lim, last)) {
                    hint_ = last;
                    order_ = next_order(last, p.bx(), p.by());
                    return true;
                }
            }
        }
        return false;
    }

    // Distance of q from the nearest filed segment, that segment's point
    // nearest to q and the segment; false when no segment lies within a cell
    // of q. Only a distance beyond near matters to the caller: once a segment
    // is found within near, that one is given and the search ends.
    // The work of filling cells since build().
    long work() const { return work_; }
    // Whether the cell of q lies in the grid and is filled already: nearest
    // then adds no work.
    bool cell_filled(double qx, double qy) const {
        if (nx_ == 0 || !grid_made_) return false;
        const int gx = cell_x(qx), gy = cell_y(qy);
        if (gx < 0 || gx >= nx_ || gy < 0 || gy >= ny_) return false;
        return cells_[static_cast<std::size_t>(gy * nx_ + gx)].generation == generation_;
    }
    bool nearest(double qx, double qy, double near, double &dist, double &nx, double &ny,
                 int &segment) const {
        if (nx_ == 0) return false;
        const int gx = cell_x(qx), gy = cell_y(qy);
        if (gx < 0 || gx >= nx_ || gy < 0 || gy >= ny_) return false;
        if (!grid_made_) make_grid();
        const std::size_t cell = static_cast<std::size_t>(gy * nx_ + gx);
        bool found = false;
        if (cells_[cell].generation != generation_) fill_cell(cell, gx, gy);
        const int head = cells_[cell].head, end = head + cells_[cell].count;
        if (head == end) return false;
        // A first pass looks only at the segments that may come within near.
        // It keeps, per filed segment, what the tests of may_come_within
        // work out (the square of q's distance from the box, for an arc q's
        // distance from the circle less the spread, where the box test
        // passes) and any distance it works out, for the second pass.
        const double within = near + kSlack;
        const std::size_t count = static_cast<std::size_t>(end - head);
        if (reach_.size() < count) reach_.resize(count);
        Reach *reach = reach_.data();
        for (int k = head; k < end; ++k) {
            const int i = filed_[static_cast<std::size_t>(k)];
            Seg &g = seg_[static_cast<std::size_t>(i)];
            Reach &m = reach[k - head];
            reach_of(g, boxes_[static_cast<std::size_t>(i)], qx, qy, m);
            if (!m.may_come_within(qx, qy, within)) continue;
            if (!g.arc) {
                const double dx = g.bx - g.ax, dy = g.by - g.ay, l2 = dx * dx + dy * dy;
                double t = l2 > 0.0 ? ((qx - g.ax) * dx + (qy - g.ay) * dy) / l2 : 0.0;
                t = std::min(1.0, std::max(0.0, t));
                const double fx = qx - (g.ax + t * dx), fy = qy - (g.ay + t * dy);
                if (fx * fx + fy * fy > within * within) continue;
            }
            double px = 0.0, py = 0.0;
            if (g.arc) make_angles(g);
            const double d = point_on_segment(g, qx, qy, px, py);
            if (d <= near) {
                dist = d;
                nx = px;
                ny = py;
                segment = i;
                hint_ = i;
                return true;
            }
            m.measured = true;
            m.d = d;
            m.px = px;
            m.py = py;
        }
        // The second pass takes the nearest segment, the first of them in
        // the cell's order where several lie as near. A segment that cannot
        // come nearer than some segment measured (its box, grown a little
        // for the rounding, and for an arc its circle, lie farther) is not
        // the one taken: it is passed over. The segment that seems nearest
        // by those bounds is measured first, which passes over most of the
        // others. No segment lies within near (the first pass measured
        // every one that may): where one seems to, the pass runs as a plain
        // scan in the cell's order instead.
        const auto measure = [&](int k, Reach &m) {
            if (m.measured) return;
            Seg &g = seg_[static_cast<std::size_t>(filed_[static_cast<std::size_t>(k)])];
            if (g.arc) make_angles(g);
            m.d = point_on_segment(g, qx, qy, m.px, m.py);
            m.measured = true;
        };
        int first = -1;
        double least = std::numeric_limits<double>::infinity();
        for (int k = head; k < end; ++k) {
            const Reach &m = reach[k - head];
            const double bound =
                m.circled && m.circle > 0.0 ? std::max(m.box2, m.circle * m.circle) : m.box2;
            if (bound < least) {
                least = bound;
                first = k;
            }
        }
        if (first >= 0) {
            Reach &f = reach[first - head];
            measure(first, f);
            const double bound = f.d;
            if (bound > near && bound < 1e30) {
                dist = 1e30;
                bool plain = false;
                for (int k = head; k < end; ++k) {
                    Reach &m = reach[k - head];
                    if (!m.may_come_within(qx, qy, std::min(dist, bound) + kSlack)) continue;
                    measure(k, m);
                    if (m.d < dist) {
                        if (m.d <= near) {
                            plain = true;
                            break;
                        }
                        dist = m.d;
                        nx = m.px;
                        ny = m.py;
                        segment = filed_[static_cast<std::size_t>(k)];
                        found = true;
                    }
                }
                if (!plain) return found;
                found = false;
            }
        }
        dist = 1e30;
        for (int k = head; k < end; ++k) {
            const int i = filed_[static_cast<std::size_t>(k)];
            Seg &g = seg_[static_cast<std::size_t>(i)];
            if (!may_come_within(g, boxes_[static_cast<std::size_t>(i)], qx, qy, dist + kSlack))
                continue;
            double px = 0.0, py = 0.0;
            if (g.arc) make_angles(g);
            const double d = point_on_segment(g, qx, qy, px, py);
            if (d < dist) {
                dist = d;
                nx = px;
                ny = py;
                segment = i;
                found = true;
                if (dist <= near) break;
            }
        }
        return found;
    }

    // The direction of source segment i at (qx, qy): along a line, or
    // across the radius of an arc.
    void direction_at(int i, double qx, double qy, double &tx, double &ty) const {
        const Seg &g = seg_[static_cast<std::size_t>(i)];
        tx = g.bx - g.ax;
        ty = g.by - g.ay;
        if (g.arc) {
            tx = -(qy - g.cy);
            ty = qx - g.cx;
        }
    }

    // Whether the output point (px, py), on whole units, is a crossing cut
    // into a tight turn: it lies within end of a source arc of radius below
    // radius, and it is no point of the source (on whole units). The side's
    // other end may be one: the curve point written after a crossing is
    // mostly the source's next point, while the turn between is lost all the
    // same where the walk left out the curve point that holds it, a unit or
    // two from the crossing (a bulge 3.4 units beyond the chord of a
    // 28-unit side, in a step merging a part into an earlier step's result,
    // whose points all lie on whole units). Only the contours whose boxes
    // lie near are looked at.
    bool crossing_on_tight_arc(float px, float py, double end, double radius) const {
        const HlContourSet &s = *s_;
        if (!least_radius_made_) {
            // The least arc radius of each contour, made at the first side
            // asked about.
            least_radius_.assign(static_cast<std::size_t>(s.contour_count),
                                 std::numeric_limits<double>::infinity());
            for (int c = 1; c <= s.contour_count; ++c)
                for (int i = s.contour_first(c) - 1; i < s.contour_last(c); ++i) {
                    const Seg &g = seg_[static_cast<std::size_t>(i)];
                    if (g.arc)
                        least_radius_[static_cast<std::size_t>(c - 1)] =
                            std::min(least_radius_[static_cast<std::size_t>(c - 1)], g.rad);
                }
            least_radius_made_ = true;
        }
        bool tight = false;
        for (int c = 1; !tight && c <= s.contour_count; ++c) {
            if (least_radius_[static_cast<std::size_t>(c - 1)] >= radius ||
                box_beyond(contour_boxes_[static_cast<std::size_t>(c - 1)], px, py, end))
                continue;
            const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
            for (int i = f; !tight && i <= l; ++i) {
                const Seg &g = seg_[static_cast<std::size_t>(i)];
                double nx = 0.0, ny = 0.0;
                tight = g.arc && g.rad < radius && near_box(i, px, py, end) &&
                        distance_to(i, px, py, nx, ny) <= end;
            }
        }
        return tight && !source_point_at(px, py);
    }

    // Whether (px, py), on whole units, is a point of the source put on
    // whole units: a point of the source starts a segment, whose box holds
    // it.
    bool source_point_at(float px, float py) const {
        const auto at = [](double sx, double sy, float ux, float uy) {
            return static_cast<float>(nint_f32(static_cast<float>(sx))) == ux &&
                   static_cast<float>(nint_f32(static_cast<float>(sy))) == uy;
        };
        for (int i = 0; i < count_; ++i) {
            const Seg &g = seg_[static_cast<std::size_t>(i)];
            if (near_box(i, px, py, 0.5) && at(g.ax, g.ay, px, py)) return true;
        }
        return false;
    }

    // Whether the output point (px, py), on whole units and no point of the
    // source (a crossing, or a curve point put on whole units), lies within
    // end of a source segment that meets its neighbour, within reach of the
    // point, at a sharp corner of the reading (the direction at the end of
    // the one and at the start of the next turning by more than kKinkTurn):
    // a line running into an arc that sets off the other way is a turn as
    // tight as any small arc, which one reading through the side's ends
    // cannot follow either. Where two segments meet smoothly (the arcs of a
    // biarc, one of a radius of thousands running into one of forty) there
    // is no corner, however the one ends' directions differ from the
    // other's far ends. With kx given, the corner's point goes in kx, ky and
    // the segment that starts there in ks.
    bool crossing_before_kink(float px, float py, double end, double reach, double *kx = nullptr,
                              double *ky = nullptr, int *ks = nullptr) const {
        const HlContourSet &s = *s_;
        // The direction of segment i at its start (at_end false) or end,
        // along the segment's way; an arc of a biarc turns by less than a
        // half turn, so its tangent there points along its chord.
        const auto heading = [&](int i, bool at_end, double &tx, double &ty) {
            const Seg &g = seg_[static_cast<std::size_t>(i)];
            const double qx = at_end ? g.bx : g.ax, qy = at_end ? g.by : g.ay;
            direction_at(i, qx, qy, tx, ty);
            if (tx * (g.bx - g.ax) + ty * (g.by - g.ay) < 0.0) {
                tx = -tx;
                ty = -ty;
            }
        };
        const double cos_kink = std::cos(kKinkTurn);
        // Whether the reading turns sharply from segment i into segment j,
        // the one after it: i's direction at its end against j's at its
        // start.
        const auto kink = [&](int i, int j) {
            double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
            heading(i, true, ax, ay);
            heading(j, false, bx, by);
            const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
            if (!(la > 0.0 && lb > 0.0)) return false;
            return (ax * bx + ay * by) / (la * lb) < cos_kink;
        };
        bool found = false;
        for (int c = 1; !found && c <= s.contour_count; ++c) {
            if (box_beyond(contour_boxes_[static_cast<std::size_t>(c - 1)], px, py, end))
                continue;
            const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
            if (l - f < 2) continue;
            for (int i = f; !found && i <= l; ++i) {
                double nx = 0.0, ny = 0.0;
                if (!near_box(i, px, py, end) || distance_to(i, px, py, nx, ny) > end) continue;
                const Seg &g = seg_[static_cast<std::size_t>(i)];
                const int before = i == f ? l : i - 1, after = i == l ? f : i + 1;
                const bool at_a = std::hypot(g.ax - px, g.ay - py) <= reach && kink(before, i);
                const bool at_b =
                    !at_a && std::hypot(g.bx - px, g.by - py) <= reach && kink(i, after);
                found = at_a || at_b;
                if (found && kx) {
                    *kx = at_a ? g.ax : g.bx;
                    *ky = at_a ? g.ay : g.by;
                    *ks = at_a ? i : after;
                }
            }
        }
        return found && !source_point_at(px, py);
    }

    // Whether (qx, qy), a point of source segment i (from 0), lies within the
    // combined region of the source's two sets, more than beside from its
    // bounds. Where the other set's contours wind about it, it may yet lie
    // on a stretch that a contour of the other set runs along too, the
    // region on the same side: an edge both sets share (the other set's
    // sampled rings then put it inside or outside by chance), or two
    // readings of one edge a fraction of a unit apart. It bounds the region
    // where, beside away on one side of its segment, neither set's contours
    // (read as arcs) wind about the point there.
    bool inside_region(double qx, double qy, int i, double beside) const {
        const int own = contour_holding(i);
        // A point of a set taken away (set 2 of mode 1, set 1 of mode 2) or
        // of either set of an intersection (mode 0) bounds the result where
        // it lies inside the other set.
        const bool first = own < set1_count_;
        if (mode_ == 0 || (mode_ == 1 && !first) || (mode_ == 2 && first))
            return !inside_other_set(qx, qy, own);
        if (!inside_other_set(qx, qy, own)) return false;
        double tx = 0.0, ty = 0.0;
        direction_at(i, qx, qy, tx, ty);
        const double tl = std::hypot(tx, ty);
        if (!(tl > 0.0)) return true;
        const HlContourSet &s = *s_;
        const bool first_set = own < set1_count_;
        for (int side = -1; side <= 1; side += 2) {
            const double k = side * beside / tl;
            const float px = static_cast<float>(qx - k * ty), py = static_cast<float>(qy + k * tx);
            int w_own = 0, w_other = 0;
            for (int c = 1; c <= s.contour_count; ++c)
                ((c - 1 < set1_count_) == first_set ? w_own : w_other) +=
                    hl_winding_number(s, c, px, py);
            if (w_own == 0 && w_other == 0) return false;
        }
        return true;
    }

    // Whether (qx, qy), a point of source segment i, bounds the region of
    // its own contour: a point beside units off it, on one hand or the
    // other, lies outside that contour (its winding number there is 0).
    // Where a contour crosses itself in a thin slit, one pass of the slit
    // bounds its region and the other runs inside it.
    bool bounds_own_contour(double qx, double qy, int i, double beside) const {
        const int own = contour_holding(i) + 1;
        double tx = 0.0, ty = 0.0;
        direction_at(i, qx, qy, tx, ty);
        const double tl = std::hypot(tx, ty);
        if (!(tl > 0.0)) return true;
        for (int side = -1; side <= 1; side += 2) {
            const double k = side * beside / tl;
            const float px = static_cast<float>(qx - k * ty), py = static_cast<float>(qy + k * tx);
            if (hl_winding_number(*s_, own, px, py) == 0) return true;
        }
        return false;
    }

    // Whether (qx, qy), a point of source contour own (from 0), lies in the
    // region of the other set of the source (the winding number of that
    // set's contours there, outer contours turning counter-clockwise and
    // holes clockwise, is not 0). The contours of its own set do not count:
    // a hole's outline lies inside the contour that holds it, yet bounds the
    // region.
    bool inside_other_set(double qx, double qy, int own) const {
        const HlContourSet &s = *s_;
        int w = 0;
        const bool first_set = own < set1_count_;
        for (std::size_t c = 0; c < static_cast<std::size_t>(s.contour_count); ++c) {
            if ((static_cast<int>(c) < set1_count_) == first_set) continue;
            // A ring that no line y = qy meets adds nothing, nor does one
            // wholly left of q (no side of it passes q on the right): its
            // contour's box, which holds every sample, grown by a unit.
            const Box &span = contour_boxes_[c];
            if (qy < span.ymin - 1.0 || qy > span.ymax + 1.0 || qx > span.xmax + 1.0) continue;
            // The ring runs through each segment's samples in turn, a
            // segment's last one being the next one's start: its sides
            // between the samples of one segment lie in that segment's box,
            // which holds them all. Only the segments whose boxes the line
            // y = qy meets right of q (by the same unit) are sampled.
            const int f = s.contour_first(static_cast<int>(c) + 1) - 1;
            const int l = s.contour_last(static_cast<int>(c) + 1) - 1;
            for (int i = f; i <= l; ++i) {
                const Box &g = boxes_[static_cast<std::size_t>(i)];
                if (qy < g.ymin - 1.0 || qy > g.ymax + 1.0 || qx > g.xmax + 1.0) continue;
                w += segment_crossings(s, i, i == l ? f : i + 1, qx, qy);
            }
        }
        return w != 0;
    }

    // What the ring's side from a to b adds to the winding number about q:
    // the side of q only where the line y = qy crosses it, upwards or
    // downwards.
    static int crossing(const Sample &a, const Sample &b, double qx, double qy) {
        const bool up = a.y <= qy && b.y > qy, down = b.y <= qy && a.y > qy;
        if (!up && !down) return 0;
        const double cr = (b.x - a.x) * (qy - a.y) - (qx - a.x) * (b.y - a.y);
        if (up && cr > 0.0) return 1;
        if (down && cr < 0.0) return -1;
        return 0;
    }

    // What the ring's sides through the samples of segment i (to segment
    // j) add to the winding number about q. The samples are its points at
    // most kProbeStep apart, both ends included: k + 1 of them (k =
    // pieces_for(length / step)), cutting an arc into pieces of equal
    // turn, a line into pieces of equal length, the last the point of j
    // (the next segment's first). A piece moves a sample across the
    // line y = qy by at most its length (an arc's turn by one piece, a
    // line's step): where a sample lies farther from the line than that
    // many pieces' lengths (with room for the rounding of the samples, far
    // below a millionth of the coordinates), the samples up to there lie on
    // its side of the line and none of the sides between them crosses it.
    // Those samples are not made.
    int segment_crossings(const HlContourSet &s, int i, int j, double qx, double qy) const {
        const SegmentSamples g(s, i, j, kProbeStep);
        const auto sample = [&g](int t) { return g.at(t); };
        if (g.arc)
            return sampled_crossings(g.k, sample, {g.ax, g.ay}, {g.bx, g.by},
                                     std::fabs(g.sweep) / g.k * g.rad,
                                     1.0 + std::fabs(g.cy) + g.rad, qx, qy);
        return sampled_crossings(g.k, sample, sample(0), {g.bx, g.by}, std::fabs(g.by - g.ay) / g.k,
                                 1.0 + std::fabs(g.ay) + std::fabs(g.by), qx, qy);
    }

    // For segment_crossings: the crossings of the ring's sides through
    // first, sample(1) .. sample(k - 1) and last, where a piece moves a
    // sample across the line by at most piece, and the samples' rounding
    // lies far below a billionth of size.
    template <class SampleAt>
    static int sampled_crossings(int k, const SampleAt &sample, Sample first, Sample last,
                                 double piece, double size, double qx, double qy) {
        const double step = piece * (1.0 + 1e-9), room = 1e-9 * size;
        int w = 0;
        Sample p = first; // sample t
        for (int t = 0; t < k;) {
            if (t + 1 < k) {
                // Samples t + 1 .. t + u lie on the side of sample t (none
                // beyond the last made, k - 1).
                const double u = (std::fabs(p.y - qy) - room) / step - 1.0;
                if (u >= 1.0) {
                    t += static_cast<int>(std::min(u, static_cast<double>(k - 1 - t)));
                    p = sample(t);
                    continue;
                }
            }
            const Sample n = t + 1 < k ? sample(t + 1) : last;
            w += crossing(p, n, qx, qy);
            p = n;
            ++t;
        }
        return w;
    }

    // Whether segment i lies on a run of its contour between the ends of a
    // side, (ax, ay) and (bx, by): walking from it one way meets a segment
    // within end of the one, the other way one within end of the other, each
    // within reach (units along the chords). A thin notch between two passes
    // of a contour puts the nearest source point of a probe on the pass the
    // side was not traced from. *length, where given, is the length of the
    // chords walked past segment i to the ends on the shortest such run;
    // *along_run, where given, that run's length along its segments where it
    // walks no chords (0 otherwise).
    bool on_run(int i, double ax, double ay, double bx, double by, double end, double reach,
                double *length = nullptr, const Sample *point = nullptr,
                double *along_run = nullptr) const {
        bool a_next = false, b_next = false, a_prev = false, b_prev = false;
        double to_a_next = 0.0, to_b_next = 0.0, to_a_prev = 0.0, to_b_prev = 0.0;
        int at_a_next = -1, at_b_next = -1, at_a_prev = -1, at_b_prev = -1;
        walk(i, true, ax, ay, bx, by, end, reach, a_next, b_next, nullptr, &to_a_next,
             &to_b_next, &at_a_next, &at_b_next);
        walk(i, false, ax, ay, bx, by, end, reach, a_prev, b_prev, nullptr, &to_a_prev,
             &to_b_prev, &at_a_prev, &at_b_prev);
        // A run whose ends lie on segment i and its neighbours walks no
        // chords: its length along those segments must be within reach too
        // (a long line whose middle holds one end, followed by the curve
        // through the other: the stem edge beside a bowl's arc that leaves
        // it and comes back across it in a thin notch).
        if (a_next && b_prev && to_a_next == 0.0 && to_b_prev == 0.0 &&
            close_run_length(at_b_prev, bx, by, at_a_next, ax, ay) > reach)
            a_next = false;
        if (b_next && a_prev && to_b_next == 0.0 && to_a_prev == 0.0 &&
            close_run_length(at_a_prev, ax, ay, at_b_next, bx, by) > reach)
            b_next = false;
        // Where the run starts or ends on segment i, point (on segment i)
        // must lie on the run's part of it: a line that runs on past a
        // crossing at its end holds points nearer to a probe than the run.
        if (point) {
            // How far along segment i the point lies: worked out once, where
            // a run starts or ends on it.
            double at = 0.0;
            bool at_made = false;
            const auto within = [&](int from, double fx, double fy, int to, double tx, double ty) {
                if (from != i && to != i) return true;
                double whole = 0.0;
                if (!at_made) {
                    at = along(i, point->x, point->y, whole);
                    at_made = true;
                }
                if (from == i && at < along(i, fx, fy, whole) - end) return false;
                if (to == i && at > along(i, tx, ty, whole) + end) return false;
                return true;
            };
            if (a_next && b_prev && !within(at_b_prev, bx, by, at_a_next, ax, ay)) a_next = false;
            if (b_next && a_prev && !within(at_a_prev, ax, ay, at_b_next, bx, by)) b_next = false;
        }
        if (length) {
            const double inf = std::numeric_limits<double>::infinity();
            *length = std::min(a_next && b_prev ? to_a_next + to_b_prev : inf,
                               b_next && a_prev ? to_b_next + to_a_prev : inf);
        }
        if (along_run) {
            const double inf = std::numeric_limits<double>::infinity();
            const double ab = a_next && b_prev && to_a_next == 0.0 && to_b_prev == 0.0
                                  ? close_run_length(at_b_prev, bx, by, at_a_next, ax, ay) : inf;
            const double ba = b_next && a_prev && to_b_next == 0.0 && to_a_prev == 0.0
                                  ? close_run_length(at_a_prev, ax, ay, at_b_next, bx, by) : inf;
            *along_run = std::min(ab, ba) < inf ? std::min(ab, ba) : 0.0;
        }
        return (a_next && b_prev) || (b_next && a_prev);
    }

    // The point of a run nearest to a probe, for nearest_on_runs.
    struct RunNearest {
        double dist = 1e30, nx = 0.0, ny = 0.0;
        double walked = 1e30;
        double along = 1e30; // length along the segments of a run that walks no chords
        int segment = -1;
    };

    // The runs of the source that go from a segment within end of (ax, ay)
    // to one within end of (bx, by) within reach: from each segment near
    // (ax, ay), in the order of the segments, forwards and then backwards
    // along its contour up to the first segment met near (bx, by). Per run
    // the segments walked, the chords walked from the first segment to the
    // last (both left out), and for a run that walks no chords its length
    // along its segments (a run of no chords longer than reach along its
    // segments is left out, as in on_run). The runs depend on the ends
    // alone: every probe of a side is measured against the same ones. They
    // are kept in the index until the next call. Out of line, as are the
    // measures against them, so that refine_round stays small.
    struct Run {
        int first, count; // the segments, in RunSet::segments
        double walked;
        double along; // 1e30 for a run that walks chords
    };
    struct RunSet {
        std::vector<Run> runs;
        std::vector<int> segments;
        double least_walked = 1e30; // the fewest chords a run walks
    };
    __attribute__((noinline)) const RunSet &runs_between(double ax, double ay, double bx,
                                                         double by, double end,
                                                         double reach) const {
        RunSet &out = runs_;
        out.runs.clear();
        out.segments.clear();
        out.least_walked = 1e30;
        // The segments near (ax, ay), in their order: after a few calls, those
        // listed in its square of the buckets (see fill_from_squares; end is
        // far under the quarter cell their boxes are grown by).
        if (!buckets_built_ && ++run_scans_ > kRunScansBeforeBuckets) build_buckets();
        const int square = buckets_built_ && buckets_ok_ && fill_from_buckets_ &&
                                   end < quarter_cell_ ? bucket_of(ax, ay) : -1;
        const int *listed = square >= 0 ? bucket_items_.data() : nullptr;
        const int from = square >= 0 ? bucket_head_[static_cast<std::size_t>(square)] : 0;
        const int to = square >= 0 ? bucket_head_[static_cast<std::size_t>(square) + 1] : count_;
        for (int k = from; k < to; ++k) {
            const int i = listed ? listed[k] : k;
            double px = 0.0, py = 0.0;
            if (!near_box(i, ax, ay, end) || distance_to(i, ax, ay, px, py) > end) continue;
            for (const bool forward : {true, false}) {
                bool a = false, b = false;
                double walked = 0.0;
                int at_b = -1;
                const int first = static_cast<int>(out.segments.size());
                walk(i, forward, ax, ay, bx, by, end, reach, a, b, &out.segments, nullptr,
                     &walked, nullptr, &at_b);
                const int count = static_cast<int>(out.segments.size()) - first;
                double run_along = 1e30;
                if (b && walked == 0.0) {
                    run_along = forward ? close_run_length(i, ax, ay, at_b, bx, by)
                                        : close_run_length(at_b, bx, by, i, ax, ay);
                    if (run_along > reach) b = false;
                }
                // A run that holds of segment i only the end it leaves i by
                // (the foot of (ax, ay) on that end: an arc that comes into
                // a corner where a long line goes on) is the run from the
                // segment beyond that end, which lies as near (ax, ay):
                // taken from i, every point of i would count as the run's,
                // the line's far end too. So is one that holds of i no more
                // than the rounding to whole units may leave beside that end
                // (the corner put a few hundredths along the line), where
                // (ax, ay) lies within end of that end: the run from the
                // segment beyond is then listed as well.
                const Seg &g = seg_[static_cast<std::size_t>(i)];
                const double ex = forward ? g.bx : g.ax, ey = forward ? g.by : g.ay;
                const double foot_to_end = std::hypot(px - ex, py - ey);
                const bool leaves_at_once =
                    count > 1 && (foot_to_end < kAtEnd ||
                                  (foot_to_end <= kRoundedAtEnd &&
                                   std::hypot(ax - ex, ay - ey) <= end));
                if (!b || count == 0 || leaves_at_once) {
                    out.segments.resize(static_cast<std::size_t>(first));
                    continue;
                }
                out.runs.push_back({first, count, walked, run_along});
                out.least_walked = std::min(out.least_walked, walked);
            }
        }
        return out;
    }

    // The point nearest to (qx, qy) on the shortest of runs (see
    // runs_between), its distance and segment; false where there is none.
    // Of runs as short, the nearest point is taken; with along_run, of runs
    // that walk no chords, the one shortest along its segments (its length
    // there in *along_run, 0 for a run that walks chords) and then the
    // nearest point. With bounding above 0, a run whose nearest point lies
    // inside the combined region, more than bounding from its bounds (see
    // inside_region), is passed over; with own_bounds above 0, so is one
    // whose nearest point does not bound its own contour's region (see
    // bounds_own_contour). *length takes the chords the run walks.
    // The runs that walk the fewest chords are measured first: where one of
    // them is taken, no run that walks more is (a run that walks fewer
    // chords than the one taken so far is taken whatever its point, one
    // that walks more never), and the others are not measured.
    __attribute__((noinline)) bool nearest_on_runs(const RunSet &runs, double qx, double qy,
                                                   double &dist, double &nx, double &ny,
                                                   int &segment, double *length,
                                                   double *along_run = nullptr,
                                                   double bounding = 0.0,
                                                   double own_bounds = 0.0) const {
        RunNearest best;
        take_nearest_run(runs, qx, qy, along_run != nullptr, bounding, own_bounds, true, best);
        if (best.segment < 0)
            take_nearest_run(runs, qx, qy, along_run != nullptr, bounding, own_bounds, false,
                             best);
        if (best.segment < 0) return false;
        dist = best.dist;
        nx = best.nx;
        ny = best.ny;
        segment = best.segment;
        if (length) *length = best.walked;
        if (along_run) *along_run = best.walked == 0.0 ? best.along : 0.0;
        return true;
    }

    // Whether (qx, qy) surely lies within near of a segment of the runs that
    // walk the fewest chords (true only then; false says nothing), measured
    // as surely_near measures: nearest_on_runs, with no test of the region,
    // then finds it within near.
    __attribute__((noinline)) bool surely_near_runs(const RunSet &runs, double qx, double qy,
                                                    double near) const {
        const double lim = near - kClear;
        if (lim <= 0.0) return false;
        for (const Run &run : runs.runs) {
            if (run.walked != runs.least_walked) continue;
            for (int k = run.first; k < run.first + run.count; ++k)
                if (clearly_within(seg_[static_cast<std::size_t>(
                                       runs.segments[static_cast<std::size_t>(k)])],
                                   qx, qy, lim))
                    return true;
        }
        return false;
    }

    // For nearest_on_runs: the runs in their order (with fewest, only those
    // that walk the fewest chords) measured against (qx, qy), each taken
    // into best where it is shorter, or as short and nearer.
    void take_nearest_run(const RunSet &runs, double qx, double qy, bool by_along,
                          double bounding, double own_bounds, bool fewest,
                          RunNearest &best) const {
        for (const Run &run : runs.runs) {
            // A run that walks more chords than the best one is not taken,
            // wherever its point lies.
            if (run.walked > best.walked || (fewest && run.walked != runs.least_walked))
                continue;
            RunNearest near;
            near.walked = run.walked;
            near.along = run.along;
            for (int k = run.first; k < run.first + run.count; ++k) {
                const int j = runs.segments[static_cast<std::size_t>(k)];
                double px = 0.0, py = 0.0;
                const double d = distance_to(j, qx, qy, px, py);
                if (d < near.dist) {
                    near.dist = d;
                    near.nx = px;
                    near.ny = py;
                    near.segment = j;
                }
            }
            const bool shorter_along = by_along && near.walked == 0.0 && near.along < best.along;
            const bool as_long = !by_along || near.walked > 0.0 || near.along == best.along;
            // A run is passed over for where its point lies only where it
            // would be taken otherwise: the tests of the region, which wind
            // about the point, are made for such runs alone.
            if (near.segment >= 0 &&
                (near.walked < best.walked ||
                 (near.walked == best.walked &&
                  (shorter_along || (as_long && near.dist < best.dist)))) &&
                !(bounding > 0.0 && inside_region(near.nx, near.ny, near.segment, bounding)) &&
                !(own_bounds > 0.0 &&
                  !bounds_own_contour(near.nx, near.ny, near.segment, own_bounds)))
                best = near;
        }
    }

    // The point nearest to (qx, qy) on the shortest run of the source that
    // goes from a segment within end of (ax, ay) to one within end of
    // (bx, by) within reach (see runs_between and nearest_on_runs).
    bool nearest_on_run(double qx, double qy, double ax, double ay, double bx, double by,
                        double end, double reach, double &dist, double &nx, double &ny,
                        int &segment, double *length, double *along_run = nullptr,
                        double bounding = 0.0, double own_bounds = 0.0) const {
        return nearest_on_runs(runs_between(ax, ay, bx, by, end, reach), qx, qy, dist, nx, ny,
                               segment, length, along_run, bounding, own_bounds);
    }

    // Where runs of the source between (ax, ay) and (bx, by) (see
    // runs_between) pass within meet of both ends while every run that holds
    // segment i reaches one of them only farther off (the two passes of a
    // slit between two crossings of a contour, the side ending at a point of
    // one pass that the other passes a unit or so away): the point nearest
    // to (qx, qy) on the runs that meet both ends so closely, its distance
    // and segment. false where there is no such run, or one holds segment i.
    bool nearest_on_run_through_ends(int i, double qx, double qy, double ax, double ay,
                                     double bx, double by, double end, double reach, double meet,
                                     double &dist, double &nx, double &ny, int &segment) const {
        const RunSet &runs = runs_between(ax, ay, bx, by, end, reach);
        return nearest_on_picked_runs(
            runs, i, qx, qy,
            [&](const Run &run, bool holds_i) {
                const int first = runs.segments[static_cast<std::size_t>(run.first)];
                const int last =
                    runs.segments[static_cast<std::size_t>(run.first + run.count - 1)];
                double px = 0.0, py = 0.0;
                if (!(distance_to(first, ax, ay, px, py) <= meet &&
                      distance_to(last, bx, by, px, py) <= meet))
                    return 0;
                return holds_i ? -1 : 1;
            },
            dist, nx, ny, segment);
    }

    // The point nearest to (qx, qy) on the runs of the source between
    // (ax, ay) and (bx, by) (see runs_between) that do not hold segment i,
    // its distance and segment: the other pass of a lens whose two passes
    // both run between those ends. false where every run holds segment i.
    bool nearest_on_other_run(int i, double qx, double qy, double ax, double ay, double bx,
                              double by, double end, double reach, double &dist, double &nx,
                              double &ny, int &segment) const {
        return nearest_on_picked_runs(
            runs_between(ax, ay, bx, by, end, reach), i, qx, qy,
            [](const Run &, bool holds_i) { return holds_i ? 0 : 1; }, dist, nx, ny, segment);
    }

  private:
    // The point nearest to (qx, qy) on the runs that pick (given a run and
    // whether it holds segment i) takes (1) rather than passes by (0), its
    // distance and segment; false where pick gives up (-1) or takes none.
    template <typename Pick>
    bool nearest_on_picked_runs(const RunSet &runs, int i, double qx, double qy, Pick pick,
                                double &dist, double &nx, double &ny, int &segment) const {
        double best = std::numeric_limits<double>::infinity();
        int best_segment = -1;
        double best_x = 0.0, best_y = 0.0;
        for (const Run &run : runs.runs) {
            bool holds_i = false;
            for (int k = run.first; k < run.first + run.count; ++k)
                holds_i = holds_i || runs.segments[static_cast<std::size_t>(k)] == i;
            const int take = pick(run, holds_i);
            if (take < 0) return false;
            if (take == 0) continue;
            for (int k = run.first; k < run.first + run.count; ++k) {
                const int j = runs.segments[static_cast<std::size_t>(k)];
                double px = 0.0, py = 0.0;
                const double d = distance_to(j, qx, qy, px, py);
                if (d < best) {
                    best = d;
                    best_segment = j;
                    best_x = px;
                    best_y = py;
                }
            }
        }
        if (best_segment < 0) return false;
        dist = best;
        nx = best_x;
        ny = best_y;
        segment = best_segment;
        return true;
    }

    const HlContourSet *s_ = nullptr;
    SetArrays src_; // the point arrays of *s_
    mutable std::vector<double> least_radius_; // per contour, for crossing_on_tight_arc
    mutable RunSet runs_;                      // the last runs_between's runs
    mutable bool least_radius_made_ = false;
    int count_ = 0; // the segments of this call: the first count_ elements


    // Whether q lies within d of the box of segment i (which holds it).
    bool near_box(int i, double qx, double qy, double d) const {
        const Box &g = boxes_[static_cast<std::size_t>(i)];
        return qx >= g.xmin - d && qx <= g.xmax + d && qy >= g.ymin - d && qy <= g.ymax + d;
    }

    // Distance of q from segment i and its point nearest to q. A run's
    // search asks this of a segment and point it has just asked about (the
    // segment near a side's end found, then its walk from there): the last
    // answers are kept (see Near).
    double distance_to(int i, double qx, double qy, double &px, double &py) const {
        for (int k = 0; k < near_count_; ++k) {
            const Near &m = near_kept_[k];
            if (m.i == i && same_bits(m.x, qx) && same_bits(m.y, qy)) {
                px = m.px;
                py = m.py;
                return m.d;
            }
        }
        Seg &g = seg_[static_cast<std::size_t>(i)];
        if (g.arc) make_angles(g);
        const double d = point_on_segment(g, qx, qy, px, py);
        near_kept_[near_next_] = {i, qx, qy, d, px, py};
        near_next_ = (near_next_ + 1) % kNearKept;
        near_count_ = std::min(near_count_ + 1, kNearKept);
        return d;
    }
    // The last answers of distance_to since build(), as Along keeps those
    // of along: the segment and point (to the bit), the distance and the
    // nearest point. distance_to gives the same answer each time it is
    // asked.
    struct Near {
        int i;
        double x, y, d, px, py;
    };
    static constexpr int kNearKept = 2;
    mutable Near near_kept_[kNearKept] = {};
    mutable int near_count_ = 0, near_next_ = 0;

    // How far along segment i (from its start) its point nearest to q lies,
    // and the segment's whole length. The runs of a side's ends ask this
    // of the same segments and ends again and again: the last few answers
    // are kept (see Along).
    double along(int i, double qx, double qy, double &whole) const {
        for (int k = 0; k < along_count_; ++k) {
            const Along &m = along_kept_[k];
            if (m.i == i && same_bits(m.x, qx) && same_bits(m.y, qy)) {
                whole = m.whole;
                return m.at;
            }
        }
        Seg &g = seg_[static_cast<std::size_t>(i)];
        double px = 0.0, py = 0.0, at = 0.0;
        distance_to(i, qx, qy, px, py);
        if (g.arc) {
            whole = g.sweep * g.exact_rad;
            at = std::min(ccw(g, std::atan2(py - g.cy, px - g.cx)), g.sweep) * g.exact_rad;
        } else {
            whole = std::hypot(g.bx - g.ax, g.by - g.ay);
            at = std::hypot(px - g.ax, py - g.ay);
        }
        along_kept_[along_next_] = {i, qx, qy, at, whole};
        along_next_ = (along_next_ + 1) % kAlongKept;
        along_count_ = std::min(along_count_ + 1, kAlongKept);
        return at;
    }

    // The last answers of along since build(): the segment and point asked
    // about (the point to the bit: a zero's sign can change the angles), how
    // far along and the whole length. along gives the same answer each time
    // it is asked (a segment's angles, once made, stay as they are).
    struct Along {
        int i;
        double x, y, at, whole;
    };
    static constexpr int kAlongKept = 4;
    mutable Along along_kept_[kAlongKept] = {};
    mutable int along_count_ = 0, along_next_ = 0;

    // The whole length of segment i, as along gives it.
    double whole_length(int i) const {
        Seg &g = seg_[static_cast<std::size_t>(i)];
        if (g.arc) {
            make_angles(g);
            return g.sweep * g.exact_rad;
        }
        return std::hypot(g.bx - g.ax, g.by - g.ay);
    }

    // The length of the run from (px, py) on segment p to (qx, qy) on
    // segment q, where q is p, its successor or the one after that (the
    // segments walked from p to q, with no chords between them counted).
    double close_run_length(int p, double px, double py, int q, double qx, double qy) const {
        if (p < 0 || q < 0) return 0.0;
        double pw = 0.0, qw = 0.0;
        const double pa = along(p, px, py, pw), qa = along(q, qx, qy, qw);
        if (p == q) return std::fabs(qa - pa);
        double len = pw - pa + qa;
        const int m = next_[static_cast<std::size_t>(p)];
        if (m != q) {
            if (next_[static_cast<std::size_t>(m)] != q) return 0.0;
            len += whole_length(m);
        }
        return len;
    }

    // Walks along the contour of segment i (forwards or backwards) until the
    // chords walked past segment i exceed reach or the contour comes round: whether a
    // segment within end of (ax, ay), and one of (bx, by), was met. With
    // visited, the walk ends at the first segment met near (bx, by), and the
    // segments walked up to it (both included) are added to visited. to_a
    // and to_b, where given, take the chords walked past segment i before the
    // segment where each end was first met.
    void walk(int i, bool forward, double ax, double ay, double bx, double by, double end,
              double reach, bool &a_met, bool &b_met, std::vector<int> *visited,
              double *to_a = nullptr, double *to_b = nullptr, int *at_a = nullptr,
              int *at_b = nullptr) const {
        double walked = 0.0;
        int j = i;
        do {
            double px = 0.0, py = 0.0;
            if (visited) visited->push_back(j);
            if (!a_met && near_box(j, ax, ay, end) && distance_to(j, ax, ay, px, py) <= end) {
                a_met = true;
                if (to_a) *to_a = walked;
                if (at_a) *at_a = j;
            }
            if (!b_met && near_box(j, bx, by, end) && distance_to(j, bx, by, px, py) <= end) {
                b_met = true;
                if (to_b) *to_b = walked;
                if (at_b) *at_b = j;
            }
            if (visited ? b_met : (a_met && b_met)) return;
            // Segment i, where the walk starts, may run far beyond the side.
            const Seg &g = seg_[static_cast<std::size_t>(j)];
            if (j != i) walked += std::hypot(g.bx - g.ax, g.by - g.ay);
            j = forward ? next_[static_cast<std::size_t>(j)] : prev_[static_cast<std::size_t>(j)];
        } while (walked <= reach && j != i);
    }
    int set1_count_ = 0; // the contours of set 1 come first
    bool made_ = false;  // make() has run since build()
    int mode_ = 3;       // the combination (see set_mode)
    // The filed segments of each cell, in the order of the segments: a run
    // of filed_ from a cell's head. A cell is filled when a query first
    // looks into it; the cells are not cleared from call to call: a cell
    // whose generation is not this call's is not filled yet.
    mutable bool grid_made_ = false;
    mutable std::vector<int> filed_;
    struct Cell {
        unsigned generation;
        int head, count;
    };
    mutable std::vector<Cell> cells_;
    mutable unsigned generation_ = 0;
    // The segments looked at and the points sampled in filling cells since
    // build().
    mutable long work_ = 0;
    mutable int hint_ = -1; // the segment the last probe was found near
    // Which way the result last went along the source (1 from a segment to
    // its successor, -1 to its predecessor, 0 not yet known), and the order
    // in which the next side tries the segments (one of the rows listed in
    // side_surely_near, see next_order): a side that ends in the middle of a
    // segment is mostly followed by one along the same segment, one that
    // ends near a segment's end by one along the segment beyond.
    mutable int way_ = 0, order_ = 0;
    std::vector<int> next_, prev_;

    // The contour (from 0) that holds segment i.
    int contour_holding(int i) const {
        const HlContourSet &s = *s_;
        for (int c = 1; c <= s.contour_count; ++c)
            if (i >= s.contour_first(c) - 1 && i <= s.contour_last(c) - 1) return c - 1;
        return 0;
    }
    double x0_ = 0.0, y0_ = 0.0, cell_ = kMinCell;
    // A quarter and a tenth of the cell's side, for the tests of every probe.
    double quarter_cell_ = 0.25 * kMinCell, tenth_cell_ = 0.1 * kMinCell;
    int nx_ = 0, ny_ = 0;

    int cell_x(double x) const { return static_cast<int>(std::floor((x - x0_) / cell_)); }
    int cell_y(double y) const { return static_cast<int>(std::floor((y - y0_) / cell_)); }

    // Starts a new grid with every cell unfilled and no segment's sample
    // cells made.
    void make_grid() const {
        const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
        if (++generation_ == 0) {
            // The counter went round: every cell and segment is cleared once.
            for (Cell &c : cells_) c.generation = 0u;
            for (SampleCells &c : sample_cells_) c.generation = 0u;
            generation_ = 1;
        }
        if (cells_.size() < cells) cells_.resize(cells, Cell{0u, 0, 0});
        if (sample_cells_.size() < static_cast<std::size_t>(count_))
            sample_cells_.resize(static_cast<std::size_t>(count_), SampleCells{0u, 0, 0, 0, 0, 0, 0});
        cell_points_.clear();
        make_contour_plain();
        filed_.clear();
        grid_made_ = true;
    }

    // Files in cell (gx, gy) every segment with a point (of its points a
    // cell apart, both ends included) in that cell or a cell next to it, in
    // the order of the segments. Only segments whose box, grown by a unit
    // for the rounding, meets those cells can have such a point.
    void fill_cell(std::size_t cell, int gx, int gy) const {
        const HlContourSet &s = *s_;
        Cell &c = cells_[cell];
        c.generation = generation_;
        c.head = static_cast<int>(filed_.size());
        work_ += s.point_count;
        const double lx = x0_ + (gx - 1) * cell_ - 1.0, hx = x0_ + (gx + 2) * cell_ + 1.0;
        const double ly = y0_ + (gy - 1) * cell_ - 1.0, hy = y0_ + (gy + 2) * cell_ + 1.0;
        const auto look_at = [&](int i) __attribute__((always_inline)) {
            const Box &b = boxes_[static_cast<std::size_t>(i)];
            if (b.xmax < lx || b.xmin > hx || b.ymax < ly || b.ymin > hy) return;
            const SampleCells &m = sample_cells(i);
            if (samples_meet(m, gx, gy)) filed_.push_back(i);
            work_ += m.count;
        };
        // After a few cells filled by the scan below, or where surely_near
        // made them already, the segments the buckets list by the cells.
        const int n = s.point_count;
        if (buckets_built_ || ++fills_ > kFillsBeforeBuckets) {
            build_buckets();
            if (fill_from_buckets_) {
                fill_from_squares(gx, gy, look_at);
                c.count = static_cast<int>(filed_.size()) - c.head;
                return;
            }
        }
        // A contour whose box misses the cells has no segment whose box
        // meets them: it is passed over, unless a box of its segments holds
        // no number (the contour's box leaves that box out, and the test
        // above passes it).
        int i = 0;
        for (int k = 1; k <= s.contour_count; ++k) {
            const int f = s.contour_first(k) - 1, l = s.contour_last(k) - 1;
            for (; i < f && i < n; ++i) look_at(i);
            const Box &cb = contour_boxes_[static_cast<std::size_t>(k - 1)];
            if (contour_plain_[static_cast<std::size_t>(k - 1)] &&
                (cb.xmax < lx || cb.xmin > hx || cb.ymax < ly || cb.ymin > hy)) {
                i = std::max(i, l + 1);
                continue;
            }
            for (; i <= l && i < n; ++i) look_at(i);
        }
        for (; i < n; ++i) look_at(i);
        c.count = static_cast<int>(filed_.size()) - c.head;
    }

    // Per contour (from 0), whether every box of its segments holds numbers
    // only, for fill_cell: made with the grid.
    mutable std::vector<char> contour_plain_;
    void make_contour_plain() const {
        const HlContourSet &s = *s_;
        contour_plain_.assign(static_cast<std::size_t>(s.contour_count), 1);
        for (int k = 1; k <= s.contour_count; ++k) {
            const int f = s.contour_first(k) - 1, l = s.contour_last(k) - 1;
            for (int i = f; i <= l; ++i) {
                const Box &b = boxes_[static_cast<std::size_t>(i)];
                if (std::isnan(b.xmin) || std::isnan(b.xmax) || std::isnan(b.ymin) ||
                    std::isnan(b.ymax)) {
                    contour_plain_[static_cast<std::size_t>(k - 1)] = 0;
                    break;
                }
            }
        }
    }

    // The buckets: the segments of the contours, in the order surely_near
    // scans them, by the squares (of f by f cells, f chosen so that there
    // are some 16 along either side) that their boxes, grown by more than a
    // quarter cell, meet. A box within lim (under a quarter cell) of q then
    // meets q's square. Made when a call's scans become many; only where
    // every box is finite (a contour's box, which the scan tries first, then
    // holds the boxes of its segments, and a segment lies beyond q where
    // its contour does).
    static constexpr int kScansBeforeBuckets = 48;
    // buckets_made_: surely_near has turned to the buckets; buckets_built_:
    // they are made (for surely_near or for fill_cell) since build().
    mutable bool buckets_made_ = false, buckets_ok_ = false, buckets_built_ = false;
    // Whether fill_cell may take its segments from the buckets: the buckets
    // are made, the contours hold the points 0 .. point_count - 1 one after
    // another, and the grid's coordinates are small enough that rounding
    // stays far under the quarter cell the buckets' boxes are grown by.
    mutable bool fill_from_buckets_ = false;
    // The cells fill_cell fills by the scan before it makes the buckets: a
    // call that fills few cells would spend more on making them than they
    // save.
    static constexpr int kFillsBeforeBuckets = 32;
    mutable int fills_ = 0;
    mutable int scans_ = 0;
    // The calls of runs_between since build(), and those it makes by the
    // scan before it makes the buckets: each scans every segment, and the
    // calls of a refinement that measures every piece are many.
    mutable int run_scans_ = 0;
    static constexpr int kRunScansBeforeBuckets = 8;
    mutable int bucket_cells_ = 1, bnx_ = 0, bny_ = 0;
    mutable std::vector<int> bucket_head_, bucket_items_;

    // The square of the buckets that (x, y) lies in (-1 beyond the grid).
    int bucket_of(double x, double y) const {
        const double tx = (x - x0_) / cell_, ty = (y - y0_) / cell_;
        if (!(tx >= 0.0 && tx < nx_ && ty >= 0.0 && ty < ny_)) return -1;
        const int gx = static_cast<int>(std::floor(tx)), gy = static_cast<int>(std::floor(ty));
        if (gx >= nx_ || gy >= ny_) return -1;
        return (gy / bucket_cells_) * bnx_ + gx / bucket_cells_;
    }

    // The cell (floor((v - v0) / cell_)) of a coordinate, held within 0 .. n - 1.
    int clamped_cell(double v, double v0, int n) const {
        const double t = std::floor((v - v0) / cell_);
        return static_cast<int>(std::min(std::max(t, 0.0), static_cast<double>(n - 1)));
    }

    void make_buckets() const {
        buckets_made_ = true;
        build_buckets();
    }

    void build_buckets() const {
        if (buckets_built_) return;
        buckets_built_ = true;
        buckets_ok_ = false;
        fill_from_buckets_ = false;
        if (nx_ <= 0 || ny_ <= 0) return;
        const HlContourSet &s = *s_;
        for (int c = 1; c <= s.contour_count; ++c) {
            const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
            for (int i = f; i <= l; ++i) {
                const Box &b = boxes_[static_cast<std::size_t>(i)];
                if (!(std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) &&
                      std::isfinite(b.ymax)))
                    return;
            }
        }
        bucket_cells_ = std::max(1, (std::max(nx_, ny_) + 15) / 16);
        bnx_ = (nx_ + bucket_cells_ - 1) / bucket_cells_;
        bny_ = (ny_ + bucket_cells_ - 1) / bucket_cells_;
        const std::size_t squares = static_cast<std::size_t>(bnx_) * static_cast<std::size_t>(bny_);
        bucket_head_.assign(squares + 1, 0);
        // More than the farthest a box not beyond q lies from it along
        // either axis (box_beyond's lim * (1 + 1e-6), lim under a quarter
        // cell), with room for the rounding.
        const double grow = quarter_cell_ * (1.0 + 1e-5) + 1.0;
        // Each segment's squares: counted, then listed in the order of the
        // scan.
        for (int pass = 0; pass < 2; ++pass) {
            for (int c = 1; c <= s.contour_count; ++c) {
                const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
                for (int i = f; i <= l; ++i) {
                    const Box &b = boxes_[static_cast<std::size_t>(i)];
                    const int x0 = clamped_cell(b.xmin - grow, x0_, nx_) / bucket_cells_;
                    const int x1 = clamped_cell(b.xmax + grow, x0_, nx_) / bucket_cells_;
                    const int y0 = clamped_cell(b.ymin - grow, y0_, ny_) / bucket_cells_;
                    const int y1 = clamped_cell(b.ymax + grow, y0_, ny_) / bucket_cells_;
                    for (int y = y0; y <= y1; ++y)
                        for (int x = x0; x <= x1; ++x) {
                            const std::size_t q = static_cast<std::size_t>(y * bnx_ + x);
                            if (pass == 0) ++bucket_head_[q + 1];
                            else bucket_items_[static_cast<std::size_t>(fill_at_[q]++)] = i;
                        }
                }
            }
            if (pass == 0) {
                for (std::size_t q = 0; q < squares; ++q) bucket_head_[q + 1] += bucket_head_[q];
                bucket_items_.resize(static_cast<std::size_t>(bucket_head_[squares]));
                fill_at_.assign(bucket_head_.begin(), bucket_head_.end() - 1);
            }
        }
        buckets_ok_ = true;
        const double span =
            std::max(std::max(std::fabs(x0_), std::fabs(x0_ + (nx_ + 2) * cell_)),
                     std::max(std::fabs(y0_), std::fabs(y0_ + (ny_ + 2) * cell_)));
        fill_from_buckets_ = s.contour_count > 0 &&
                             s.contour_last(s.contour_count) == s.point_count &&
                             span < 1e9 * quarter_cell_;
    }
    mutable std::vector<int> fill_at_;

    // For fill_cell: looks at the segments listed in the squares of the
    // buckets that cells gx - 1 .. gx + 1, gy - 1 .. gy + 1 lie in, each
    // once and in the order of the segments, as the scan over the contours
    // does. A segment whose box, grown by a unit, meets those cells has its
    // box grown by more than a quarter cell and a unit meeting one of them,
    // so it is listed in a square of theirs; the others look_at passes over
    // without counting work. The squares' lists are in the order of the
    // segments, and are merged.
    template <class LookAt>
    __attribute__((noinline)) void fill_from_squares(int gx, int gy, const LookAt &look_at) const {
        const int sx0 = std::max(gx - 1, 0) / bucket_cells_;
        const int sx1 = std::min(gx + 1, nx_ - 1) / bucket_cells_;
        const int sy0 = std::max(gy - 1, 0) / bucket_cells_;
        const int sy1 = std::min(gy + 1, ny_ - 1) / bucket_cells_;
        // At most three squares along either side (three cells).
        int at[9], end[9], lists = 0;
        for (int y = sy0; y <= sy1; ++y)
            for (int x = sx0; x <= sx1; ++x) {
                const std::size_t q = static_cast<std::size_t>(y * bnx_ + x);
                if (bucket_head_[q] == bucket_head_[q + 1]) continue;
                at[lists] = bucket_head_[q];
                end[lists] = bucket_head_[q + 1];
                ++lists;
            }
        const int *items = bucket_items_.data();
        if (lists == 1) {
            for (int k = at[0]; k < end[0]; ++k) look_at(items[k]);
            return;
        }
        for (;;) {
            int least = std::numeric_limits<int>::max();
            for (int j = 0; j < lists; ++j)
                if (at[j] < end[j] && items[at[j]] < least) least = items[at[j]];
            if (least == std::numeric_limits<int>::max()) return;
            for (int j = 0; j < lists; ++j)
                if (at[j] < end[j] && items[at[j]] == least) ++at[j];
            look_at(least);
        }
    }

    // The cells of a segment's points as segment_crossings makes them, a cell
    // apart, both ends included: made when a cell's filling first looks at
    // the segment, and kept for the rest of the grid's cells. The points'
    // cells from cell_points_[from] on (x, y in turn), how many points there
    // are, and the least and greatest of their cells.
    struct SampleCells {
        unsigned generation; // the grid they were made for
        int from, count;
        int x0, y0, x1, y1;
    };
    mutable std::vector<SampleCells> sample_cells_;
    mutable std::vector<int> cell_points_;

    // The sample cells of segment i, made if this grid has not made them.
    const SampleCells &sample_cells(int i) const {
        SampleCells &m = sample_cells_[static_cast<std::size_t>(i)];
        if (m.generation != generation_) make_sample_cells(i, m);
        return m;
    }

    void make_sample_cells(int i, SampleCells &m) const {
        const HlContourSet &s = *s_;
        const int j = next_[static_cast<std::size_t>(i)];
        m.generation = generation_;
        m.from = static_cast<int>(cell_points_.size());
        int x0 = std::numeric_limits<int>::max(), y0 = x0;
        int x1 = std::numeric_limits<int>::min(), y1 = x1;
        const auto add = [&](double x, double y) {
            const int sx = cell_x(x), sy = cell_y(y);
            cell_points_.push_back(sx);
            cell_points_.push_back(sy);
            x0 = std::min(x0, sx);
            x1 = std::max(x1, sx);
            y0 = std::min(y0, sy);
            y1 = std::max(y1, sy);
        };
        const SegmentSamples g(s, i, j, cell_);
        m.count = g.k + 1;
        if (g.arc) {
            add(g.ax, g.ay);
            add(g.bx, g.by);
            for (int t = 1; t < g.k; ++t) {
                const Sample p = g.at(t);
                add(p.x, p.y);
            }
        } else {
            for (int t = 0; t <= g.k; ++t) {
                const Sample p = g.at(t);
                add(p.x, p.y);
            }
        }
        m.x0 = x0;
        m.y0 = y0;
        m.x1 = x1;
        m.y1 = y1;
    }

    // Whether one of the sample cells m lists lies at cell (gx, gy) or next
    // to it.
    bool samples_meet(const SampleCells &m, int gx, int gy) const {
        if (m.x1 < gx - 1 || m.x0 > gx + 1 || m.y1 < gy - 1 || m.y0 > gy + 1) return false;
        const int *c = cell_points_.data() + m.from;
        for (int t = 0; t < m.count; ++t, c += 2)
            if (c[0] >= gx - 1 && c[0] <= gx + 1 && c[1] >= gy - 1 && c[1] <= gy + 1) return true;
        return false;
    }

    // A segment with what its distance from a point needs: its ends, for an
    // arc its centre, radius, the directions of its ends from the centre
    // and whether its sweep is clearly under (sector 1) or over (2) a half
    // turn (0 neither); its box is kept in boxes_. The radius, start angle and
    // sweep as hl_nearest_on_segment works them out are made when a nearest
    // point is first sought on it; the tests with a margin take the radius
    // from a square root, which differs from hypot's in the last bit at most.
    struct Seg {
        double ax, ay, bx, by;
        bool arc;
        double cx, cy, rad, sgn, a0, sweep;
        double exact_rad; // the radius as hl_nearest_on_segment has it, made with the angles
        double spread; // how far the arc's end b lies off its circle
        double ux, uy, wx, wy; // the directions of the ends from the centre, times sgn
        int sector;
        bool angled; // a0 and sweep made
    };
    static_assert(offsetof(Seg, ay) == offsetof(Seg, ax) + sizeof(double) &&
                      offsetof(Seg, by) == offsetof(Seg, bx) + sizeof(double) &&
                      offsetof(Seg, uy) == offsetof(Seg, ux) + sizeof(double) &&
                      offsetof(Seg, wy) == offsetof(Seg, wx) + sizeof(double),
                  "the pairs of ends and of directions are written as two doubles");
    static constexpr double kSlack = 1e-3;
    // How near (units) the foot of a point on a segment lies to the
    // segment's end for the point to lie at that end (see runs_between).
    static constexpr double kAtEnd = 1e-9;
    // How near (units) the foot of a side's end on a segment may lie to the
    // segment's end for the side's end to be that end put on whole units:
    // half the diagonal of a unit square (see runs_between).
    static constexpr double kRoundedAtEnd = 0.7072;
    static constexpr double kClear = 1e-6;
    static constexpr double kSide = 1e-7; // sine of the angle taken as clear
    static constexpr int kChain = 8;      // most segments of a run tried
    mutable std::vector<Seg> seg_;
    // The segments' boxes by themselves, for the scans over all segments
    // (and the only copy of them). The least coordinates lie side by side,
    // then the greatest: the contours' boxes are made from them two at a
    // time.
    struct Box {
        double xmin, ymin, xmax, ymax;
        bool arc;
    };
    static_assert(offsetof(Box, ymin) == offsetof(Box, xmin) + sizeof(double) &&
                      offsetof(Box, ymax) == offsetof(Box, xmax) + sizeof(double),
                  "the pairs of a box are read as two doubles");
    std::vector<Box> boxes_;
    std::vector<Box> contour_boxes_; // the boxes of the contours' segments together
    // The straight segments of each contour in their order: those of
    // contour c (from 0) from lines_[line_start_[c]] to before
    // lines_[line_start_[c + 1]].
    std::vector<int> lines_, line_start_;

    // Whether box b lies farther than lim (positive, far above the smallest
    // numbers) from q. Along either axis alone first, by a margin that the
    // rounding of the squares cannot close: the answer is the same.
    static bool box_beyond(const Box &b, double qx, double qy, double lim) {
        const double far = lim * (1.0 + 1e-6);
        if (qx - b.xmax > far || b.xmin - qx > far || b.ymin - qy > far || qy - b.ymax > far)
            return true;
        const double ex = std::max(0.0, std::max(b.xmin - qx, qx - b.xmax));
        const double ey = std::max(0.0, std::max(b.ymin - qy, qy - b.ymax));
        return ex * ex + ey * ey > lim * lim;
    }

    // Whether the direction v (of length vl) clearly lies within the arc's
    // sweep (a direction clearly beyond it and one not clear alike give
    // false).
    static bool sector_within(const Seg &g, double vx, double vy, double vl) {
        if (g.sector == 0) return false;
        const double e = kSide * vl;
        // The directions hold sgn already: sgn (a - b) is (sgn a) - (sgn b)
        // to the bit, save for the sign of a zero, which no test here sees.
        const double c1 = g.ux * vy - g.uy * vx, c2 = vx * g.wy - vy * g.wx;
        if (g.sector == 1) return c1 > e && c2 > e;
        return c1 > e || c2 > e;
    }

    // The segment's ends and a box around it. The box of an arc is made
    // from square roots where the distances need hypot's: its radius is
    // taken a little larger and a circle's extreme point is left out only
    // where it lies clearly beyond the sweep, so that it holds the box
    // hypot's radius would give. The angles are made when first needed.
    // The point arrays of a set, read through plain pointers (the stores
    // into a segment then leave them in registers).
    struct Points {
        const float *x, *y, *cx, *cy, *r;
        const int *kind;
    };
#if defined(__SSE2__)
    // Where the vector unit allows, the box is also taken into the
    // contour's, (xmin, ymin) into lo_all and (xmax, ymax) into hi_all.
    static void make_segment(const Points &s, int i, double ax, double ay, double bx, double by,
                             Seg &g, Box &box, __m128d &lo_all, __m128d &hi_all) {
#else
    static void make_segment(const Points &s, int i, double ax, double ay, double bx, double by,
                             Seg &g, Box &box) {
#endif
        // Worked out in locals and stored once: the box goes to box.
        const float r = s.r[i];
#if defined(__SSE2__)
        // Where the vector unit allows, the pairs side by side: the lanes
        // give, operation by operation, what the scalar forms give, and
        // minpd(v, m) and maxpd(v, m) what std::min(m, v) and
        // std::max(m, v) give.
        const __m128d pa = _mm_set_pd(ay, ax), pb = _mm_set_pd(by, bx);
        _mm_storeu_pd(&g.ax, pa);
        _mm_storeu_pd(&g.bx, pb);
        __m128d lo = _mm_min_pd(pb, pa), hi = _mm_max_pd(pb, pa); // (xmin, ymin), (xmax, ymax)
        // The box from lo and hi, taken into the contour's.
        const auto store_box = [&](bool of_arc) {
            _mm_storeu_pd(&box.xmin, lo);
            _mm_storeu_pd(&box.xmax, hi);
            box.arc = of_arc;
            lo_all = _mm_min_pd(lo, lo_all);
            hi_all = _mm_max_pd(hi, hi_all);
        };
#else
        g.ax = ax;
        g.ay = ay;
        g.bx = bx;
        g.by = by;
        double xmin = std::min(ax, bx), xmax = std::max(ax, bx);
        double ymin = std::min(ay, by), ymax = std::max(ay, by);
#endif
        const bool arc = r != 0.f && arc_kind(s.kind[i]);
        g.arc = arc;
        g.angled = false;
        if (!arc) {
            // A line needs no more.
            g.spread = 0.0;
            g.sector = 0;
#if defined(__SSE2__)
            store_box(false);
#else
            box = {xmin, ymin, xmax, ymax, false};
#endif
            return;
        }
        // The angles are read only once made (angled), the directions only
        // where the sector is known (sector not 0): neither is cleared here.
        const double cx = s.cx[i], cy = s.cy[i];
        g.cx = cx;
        g.cy = cy;
        const double sgn = r > 0.f ? 1.0 : -1.0;
        g.sgn = sgn;
#if defined(__SSE2__)
        // The two ends' radius vectors: end a in the low lane, b in the high
        // one.
        const __m128d dx = _mm_sub_pd(_mm_unpacklo_pd(pa, pb), _mm_set1_pd(cx));
        const __m128d dy = _mm_sub_pd(_mm_unpackhi_pd(pa, pb), _mm_set1_pd(cy));
        const __m128d rr = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
        const double ra = _mm_cvtsd_f64(rr), rb = _mm_cvtsd_f64(_mm_unpackhi_pd(rr, rr));
#else
        const double dax = ax - cx, day = ay - cy, dbx = bx - cx, dby = by - cy;
        const double ra = std::sqrt(dax * dax + day * day), rb = std::sqrt(dbx * dbx + dby * dby);
#endif
        const double big = std::max(ra, rb) * (1.0 + 1e-12);
        const double spread = std::fabs(rb - ra) + kSlack + 1e-12 * big;
        g.rad = ra;
        g.spread = std::fabs(rb - ra) + kSlack;
        // The circle's extreme points that the arc may pass (those not
        // clearly beyond its sweep, judged by the cross products of the ends'
        // directions with the axes'), then the box grown by how far the arc's points may
        // lie off its ends' box.
        // sgn times the cross products of u with the axis and of the axis
        // with w, for the axes +x, +y, -x, -y: (-sv, tv), (su, -tw), (sv,
        // -tv), (-su, tw) with su = sgn ux, sv = sgn uy, tw = sgn wx, tv =
        // sgn wy; an axis lies beyond where they fall below -e (under a half
        // turn where either does, over one where both do). Each extreme
        // point the circle has on an axis that does not lie beyond is taken
        // in.
        const double e = kSide * 2.0;
        int sector = 0;
#if defined(__SSE2__)
        const __m128d centre = _mm_set_pd(cy, cx), reach = _mm_set1_pd(big);
        // The extreme points: (cx + big, cy + big) and (cx - big, cy - big),
        // each lane taken into the box where its axis does not lie beyond.
        const __m128d up = _mm_max_pd(_mm_add_pd(centre, reach), hi);
        const __m128d down = _mm_min_pd(_mm_sub_pd(centre, reach), lo);
        // Per lane, whether the axis of +x and +y (beyond_hi) and of -x and
        // -y (beyond_lo) lies beyond; none where the sector is unknown.
        __m128d beyond_hi = _mm_setzero_pd(), beyond_lo = _mm_setzero_pd();
        if (ra > 1e-6 && rb > 1e-6) {
            // The directions by reciprocals: they differ from quotients in
            // the last bit at most, far within the margins of the tests.
            const __m128d inv = _mm_div_pd(_mm_set1_pd(1.0), rr);
            const __m128d u = _mm_mul_pd(dx, inv), v = _mm_mul_pd(dy, inv); // (ux, wx), (uy, wy)
            // (ux wy, wx uy): uy wx is wx uy to the bit.
            const __m128d t = _mm_mul_pd(u, _mm_shuffle_pd(v, v, 1));
            const double turn = sgn * (_mm_cvtsd_f64(t) - _mm_cvtsd_f64(_mm_unpackhi_pd(t, t)));
            sector = turn > 1e-6 ? 1 : (turn < -1e-6 ? 2 : 0);
            // The directions are kept times sgn (exactly: a change of sign).
            const __m128d sg = _mm_set1_pd(sgn);
            const __m128d s_u = _mm_mul_pd(sg, u), s_v = _mm_mul_pd(sg, v); // (su, tw), (sv, tv)
            _mm_storeu_pd(&g.ux, _mm_unpacklo_pd(s_u, s_v));
            _mm_storeu_pd(&g.wx, _mm_unpackhi_pd(s_u, s_v));
            if (sector != 0) {
                // P = (sv, -su) and Q = (tv, -tw): +x lies beyond where
                // sv > e, tv < -e, +y where -su > e, -tw < -e (that is
                // su < -e, tw > e), -x and -y where the opposite holds.
                const __m128d neg_u = _mm_xor_pd(s_u, _mm_set1_pd(-0.0));
                const __m128d pp = _mm_unpacklo_pd(s_v, neg_u), qq = _mm_unpackhi_pd(s_v, neg_u);
                const __m128d ev = _mm_set1_pd(e), nev = _mm_set1_pd(-e);
                const __m128d h1 = _mm_cmpgt_pd(pp, ev), h2 = _mm_cmplt_pd(qq, nev);
                const __m128d l1 = _mm_cmplt_pd(pp, nev), l2 = _mm_cmpgt_pd(qq, ev);
                beyond_hi = sector == 1 ? _mm_or_pd(h1, h2) : _mm_and_pd(h1, h2);
                beyond_lo = sector == 1 ? _mm_or_pd(l1, l2) : _mm_and_pd(l1, l2);
            }
        }
        g.sector = sector;
        hi = _mm_or_pd(_mm_and_pd(beyond_hi, hi), _mm_andnot_pd(beyond_hi, up));
        lo = _mm_or_pd(_mm_and_pd(beyond_lo, lo), _mm_andnot_pd(beyond_lo, down));
        const __m128d grow = _mm_set1_pd(spread);
        lo = _mm_sub_pd(lo, grow);
        hi = _mm_add_pd(hi, grow);
        store_box(true);
#else
        if (ra > 1e-6 && rb > 1e-6) {
            // The directions by reciprocals: they differ from quotients in
            // the last bit at most, far within the margins of the tests.
            const double ia = 1.0 / ra, ib = 1.0 / rb;
            const double ux = dax * ia, uy = day * ia, wx = dbx * ib, wy = dby * ib;
            const double turn = sgn * (ux * wy - uy * wx);
            sector = turn > 1e-6 ? 1 : (turn < -1e-6 ? 2 : 0);
            // The directions are kept times sgn (exactly: a change of sign).
            const double su = sgn * ux, sv = sgn * uy, tw = sgn * wx, tv = sgn * wy;
            g.ux = su;
            g.uy = sv;
            g.wx = tw;
            g.wy = tv;
            if (sector == 1) {
                if (!(sv > e || tv < -e)) xmax = std::max(xmax, cx + big);
                if (!(su < -e || tw > e)) ymax = std::max(ymax, cy + big);
                if (!(sv < -e || tv > e)) xmin = std::min(xmin, cx - big);
                if (!(su > e || tw < -e)) ymin = std::min(ymin, cy - big);
            } else if (sector == 2) {
                if (!(sv > e && tv < -e)) xmax = std::max(xmax, cx + big);
                if (!(su < -e && tw > e)) ymax = std::max(ymax, cy + big);
                if (!(sv < -e && tv > e)) xmin = std::min(xmin, cx - big);
                if (!(su > e && tw < -e)) ymin = std::min(ymin, cy - big);
            }
        }
        g.sector = sector;
        if (sector == 0) {
            xmax = std::max(xmax, cx + big);
            ymax = std::max(ymax, cy + big);
            xmin = std::min(xmin, cx - big);
            ymin = std::min(ymin, cy - big);
        }
        xmin -= spread;
        ymin -= spread;
        xmax += spread;
        ymax += spread;
        box = {xmin, ymin, xmax, ymax, true};
#endif
    }

    // What the tests of may_come_within work out for a segment and a point
    // q: the square of q's distance from the segment's box, for an arc q's
    // distance from its circle less the spread; and q's distance from the
    // segment and its point nearest to q, once measured.
    struct Reach {
        const Seg *g;
        double box2, circle;
        bool circled, measured;
        double d, px, py;
        // Whether segment *g may come within r of q (see the static
        // may_come_within), from the values reach_of worked out and the
        // circle's, worked out when first needed.
        bool may_come_within(double qx, double qy, double r) {
            if (box2 > r * r) return false;
            if (g->arc) {
                if (!circled) {
                    const double vx = qx - g->cx, vy = qy - g->cy;
                    const double vl = std::sqrt(vx * vx + vy * vy);
                    circle = std::fabs(vl - g->rad) - g->spread;
                    circled = true;
                }
                if (circle > r) return false;
            }
            return true;
        }
    };
    mutable std::vector<Reach> reach_;
    static void reach_of(const Seg &g, const Box &b, double qx, double qy, Reach &m) {
        const double ex = std::max(0.0, std::max(b.xmin - qx, qx - b.xmax));
        const double ey = std::max(0.0, std::max(b.ymin - qy, qy - b.ymax));
        m.g = &g;
        m.box2 = ex * ex + ey * ey;
        m.circled = false;
        m.measured = false;
    }

    // Whether segment g may come within r of q: false where its box (grown
    // a little for the rounding) or, for an arc, its circle lies farther.
    static bool may_come_within(const Seg &g, const Box &b, double qx, double qy, double r) {
        Reach m;
        reach_of(g, b, qx, qy, m);
        return m.may_come_within(qx, qy, r);
    }

    // Whether q lies within lim of segment g by a clear margin. Along an arc
    // the distance is the one from the circle where q lies within the sweep;
    // it is never more than the distance from end a, nor more than that from
    // end b plus how far b lies off the circle.
    bool clearly_within(Seg &g, double qx, double qy, double lim) const {
        if (g.spread > tenth_cell_) return false;
        if (!g.arc) {
            const double dx = g.bx - g.ax, dy = g.by - g.ay, l2 = dx * dx + dy * dy;
            double t = l2 > 0.0 ? ((qx - g.ax) * dx + (qy - g.ay) * dy) / l2 : 0.0;
            t = std::min(1.0, std::max(0.0, t));
            const double fx = qx - (g.ax + t * dx), fy = qy - (g.ay + t * dy);
            return fx * fx + fy * fy <= lim * lim;
        }
        const double vx = qx - g.cx, vy = qy - g.cy, v2 = vx * vx + vy * vy;
        // Most queries lie on the circle, within the sweep: the ring test
        // by squares, the sweep's margin from the ring's outer radius.
        const double lo = g.rad - lim, hi = g.rad + lim;
        if (lo > 1e-6 && lo * lo <= v2 && v2 <= hi * hi && sector_within(g, vx, vy, hi))
            return true;
        const double vl = std::sqrt(v2);
        if (vl > 1e-6 && sector_within(g, vx, vy, vl)) return std::fabs(vl - g.rad) <= lim;
        const double ea = qx - g.ax, fa = qy - g.ay;
        if (ea * ea + fa * fa <= lim * lim) return true;
        const double eb = qx - g.bx, fb = qy - g.by;
        return std::sqrt(eb * eb + fb * fb) + g.spread <= lim;
    }

    // Square of the distance of q from straight segment g.
    static double line_distance2(const Seg &g, double qx, double qy) {
        const double dx = g.bx - g.ax, dy = g.by - g.ay, l2 = dx * dx + dy * dy;
        double t = l2 > 0.0 ? ((qx - g.ax) * dx + (qy - g.ay) * dy) / l2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double fx = qx - (g.ax + t * dx), fy = qy - (g.ay + t * dy);
        return fx * fx + fy * fy;
    }

#if defined(__SSE2__)
    // The squares of the distances of A (low lane) and B (high lane) from
    // straight segment g, each as line_distance2 works it out: maxpd(t, 0)
    // and minpd(t, 1) give, lane by lane, what std::max(0.0, t) and
    // std::min(1.0, t) give.
    static __m128d line_distances2(const Seg &g, double ax, double ay, double bx, double by) {
        __m128d fx, fy;
        offsets_from_segment(g.ax, g.ay, g.bx, g.by, ax, ay, bx, by, fx, fy);
        return _mm_add_pd(_mm_mul_pd(fx, fx), _mm_mul_pd(fy, fy));
    }
#endif

    // Square of the distance of q from the segment from (ax, ay) to (bx, by).
    static double chord_distance2(double ax, double ay, double bx, double by, double qx,
                                  double qy) {
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        double t = l2 > 0.0 ? ((qx - ax) * dx + (qy - ay) * dy) / l2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double fx = qx - (ax + t * dx), fy = qy - (ay + t * dy);
        return fx * fx + fy * fy;
    }

    // Whether every point of the segment AB lies within lim of straight
    // source segment i or of a run of straight segments from i on along its
    // contour, either way: A within lim of i, B of the run's last segment
    // (last), and every corner of the run within lim of AB. The distance
    // from a straight segment grows along no segment, so AB, cut where it
    // comes nearest to each corner, lies piece by piece within lim of the
    // run's segments. Segment i is straight: the callers take it from the
    // straight segments or have tested it.
    bool chain_covers(int i, double ax, double ay, double bx, double by, double lim,
                      int &last) const {
        const double l2 = lim * lim;
        const Seg &g = seg_[static_cast<std::size_t>(i)];
#if defined(__SSE2__)
        // Both ends at once (A in the low lane): the lanes give, operation
        // by operation, what line_distance2 gives.
        const __m128d d2 = line_distances2(g, ax, ay, bx, by);
        if (_mm_cvtsd_f64(d2) > l2) return false;
        last = i;
        if (_mm_cvtsd_f64(_mm_unpackhi_pd(d2, d2)) <= l2) return true;
#else
        if (line_distance2(g, ax, ay) > l2) return false;
        last = i;
        if (line_distance2(g, bx, by) <= l2) return true;
#endif
        for (int way = 0; way < 2; ++way) {
            int cur = i;
            for (int step = 0; step < kChain; ++step) {
                const Seg &c = seg_[static_cast<std::size_t>(cur)];
                const int to = way == 0 ? next_[static_cast<std::size_t>(cur)]
                                        : prev_[static_cast<std::size_t>(cur)];
                const Seg &h = seg_[static_cast<std::size_t>(to)];
                if (h.arc || h.spread > tenth_cell_ || to == i) break;
                const double vx = way == 0 ? c.bx : c.ax, vy = way == 0 ? c.by : c.ay;
                if (chord_distance2(ax, ay, bx, by, vx, vy) > l2) break;
                if (line_distance2(h, bx, by) <= l2) {
                    last = to;
                    return true;
                }
                cur = to;
            }
        }
        return false;
    }

    // The start angle and sweep of arc g, as hl_nearest_on_segment works
    // them out.
    static void make_angles(Seg &g) {
        if (g.angled) return;
        g.exact_rad = std::hypot(g.ax - g.cx, g.ay - g.cy);
        g.a0 = std::atan2(g.ay - g.cy, g.ax - g.cx);
        g.sweep = ccw(g, std::atan2(g.by - g.cy, g.bx - g.cx));
        g.angled = true;
    }

    // The row of side_surely_near's tries for the side after one that ends
    // at (bx, by) and was settled by segment i: the next side starts there,
    // and mostly lies along the successor where that is within a probe step
    // of segment i's end, along the predecessor where it is as near its
    // start, and along segment i itself otherwise.
    int next_order(int i, double bx, double by) const {
        const Seg &g = seg_[static_cast<std::size_t>(i)];
        const double near2 = kProbeStep * kProbeStep;
        const double ex = bx - g.bx, ey = by - g.by;
        if (ex * ex + ey * ey <= near2) return 1;
        const double sx = bx - g.ax, sy = by - g.ay;
        if (sx * sx + sy * sy <= near2) return 2;
        return way_ < 0 ? 3 : 0;
    }

    // Whether the whole side p lies within lim of segment g by a clear
    // margin (see side_surely_near).
    // last receives the source segment the side ends near. Inline in
    // side_surely_near, with follows_arc, as the probes' state is.
    __attribute__((always_inline)) bool side_within(int i, const SideProbes &p, double lim,
                                                    int &last) const {
        Seg &g = seg_[static_cast<std::size_t>(i)];
        if (g.spread > tenth_cell_) return false;
        const double half = 0.5 * kTurn;
        if (!p.arc()) return !g.arc && chain_covers(i, p.ax(), p.ay(), p.bx(), p.by(), lim, last);
        const double rw = p.rad(), sw = std::fabs(p.sweep());
        if (!g.arc) {
            // An arc of at most a half turn lies within its bulge of its chord.
            if (sw > half - 1e-6) return false;
            const double hx = 0.5 * (p.bx() - p.ax()), hy = 0.5 * (p.by() - p.ay());
            const double h2 = std::min(rw * rw, hx * hx + hy * hy);
            const double bulge = rw - std::sqrt(rw * rw - h2) + 1e-9 * rw;
            const double m = lim - bulge;
            return m > 0.0 && chain_covers(i, p.ax(), p.ay(), p.bx(), p.by(), m, last);
        }
        return follows_arc(g, p, lim) || on_circle(g, p, lim);
    }

    // Whether arc side p runs within lim of the circle of source arc g and
    // within its sweep. Every point of the side lies within |rw - rad| + dc
    // of the source circle, dc apart from its centre, and is seen from the
    // source centre within asin(dc / (rw - dc)) of where it is seen from its
    // own. The tests that need no square root first: the distance of the
    // centres only adds to the radii's difference, and a centre clearly more
    // than a quarter radius away fails at once.
    bool on_circle(Seg &g, const SideProbes &p, double lim) const {
        const double rw = p.rad(), sw = std::fabs(p.sweep());
        // A sweep near nothing or a whole turn may be the other for the
        // probes.
        if (sw < 1e-6 || kTurn - sw < 1e-6) return false;
        if (std::fabs(rw - g.rad) + 1e-9 * rw > lim) return false;
        const double ex = p.cx() - g.cx, ey = p.cy() - g.cy, quarter = 0.25 * rw;
        if (ex * ex + ey * ey > quarter * quarter * (1.0 + 1e-9)) return false;
        const double dc = std::hypot(ex, ey);
        if (!(dc <= quarter)) return false;
        if (std::fabs(rw - g.rad) + dc + 1e-9 * rw > lim) return false;
        make_angles(g);
        const double eps = std::asin(std::min(1.0, dc / (rw - dc))) + 1e-7;
        // The probes leave out the side's ends: they lie a piece's sweep
        // within them.
        const double o = ccw(g, p.a0());
        const bool same = g.sgn * p.sweep() > 0.0;
        const double lo = same ? o : o - sw, hi = same ? o + sw : o;
        const double piece = sw / p.pieces();
        return lo + piece >= eps && hi - piece <= g.sweep - eps;
    }

    // Whether every probe of arc side p lies within lim of source arc g by a
    // clear margin where the two circles differ more than lim (a curve read
    // back as a biarc follows the traced arc closely over a short side with
    // another radius). Judged from the side's first and last probes, its
    // ends turned a piece inwards. The distance D of a point of the side
    // from g's centre, |E + u| with E the centres' difference and u the
    // side's radius vector, lies between its values at the two probes, or
    // reaches rw + dc (|rw - dc|) where u points along E (against it)
    // between them. Seen from g's centre, a point running along the side
    // turns at rw (E.u + rw) / D^2 times the rate it turns about its own
    // centre: one way while E.u + rw, that is D^2 - dc^2 + rw^2, stays above
    // 0, and by at most sweep rw (rw + dc) / Dmin^2 in all. Where that is
    // under a half turn, with the two probes clearly within g's sweep of
    // under a half turn, so are the probes between.
    __attribute__((always_inline)) bool follows_arc(const Seg &g, const SideProbes &p,
                                                    double lim) const {
        // The side has two pieces at least (side_surely_near asks of no
        // other arc).
        if (g.sector != 1) return false;
        // A sweep near nothing may be a whole turn for the probes.
        const double sweep = p.sweep(), sw = std::fabs(sweep);
        if (sw > 3.0 || sw < 1e-6) return false;
        const double rw = p.rad();
        double u1x, u1y, ulx, uly;
        if (!p.end_probes(u1x, u1y, ulx, uly)) return false;
        const double ex = p.cx() - g.cx, ey = p.cy() - g.cy;
        // The first probe first: a side that has run past the segment's
        // end (the next one then follows it) fails here.
#if defined(__SSE2__)
        // Both probes at once (the first in the low lane): the lanes give,
        // operation by operation, what sector_within gives for a sector of
        // 1.
        const __m128d vx = _mm_add_pd(_mm_set1_pd(ex), _mm_set_pd(ulx, u1x));
        const __m128d vy = _mm_add_pd(_mm_set1_pd(ey), _mm_set_pd(uly, u1y));
        const __m128d dd = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(vx, vx), _mm_mul_pd(vy, vy)));
        const __m128d side = _mm_mul_pd(_mm_set1_pd(kSide), dd);
        const __m128d c1 =
            _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(g.ux), vy), _mm_mul_pd(_mm_set1_pd(g.uy), vx));
        const __m128d c2 =
            _mm_sub_pd(_mm_mul_pd(vx, _mm_set1_pd(g.wy)), _mm_mul_pd(vy, _mm_set1_pd(g.wx)));
        if (_mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(c1, side), _mm_cmpgt_pd(c2, side))) != 3)
            return false;
        const double d1 = _mm_cvtsd_f64(dd), dl = _mm_cvtsd_f64(_mm_unpackhi_pd(dd, dd));
#else
        const double v1x = ex + u1x, v1y = ey + u1y;
        const double d1 = std::sqrt(v1x * v1x + v1y * v1y);
        if (!sector_within(g, v1x, v1y, d1)) return false;
        const double vlx = ex + ulx, vly = ey + uly;
        const double dl = std::sqrt(vlx * vlx + vly * vly);
        if (!sector_within(g, vlx, vly, dl)) return false;
#endif
        // Room for the rounding of the probes and of the radii (hypot's
        // against a square root's), far beyond what either can reach.
        const double m = lim - 1e-9 * (1.0 + rw + g.rad + std::fabs(g.cx) + std::fabs(g.cy));
        if (m <= 0.0) return false;
        double hi = std::max(d1, dl), lo = std::min(d1, dl);
        const double dc2 = ex * ex + ey * ey, dc = std::sqrt(dc2);
        if (dc > 0.0) {
            // Whether E (c > 0) or -E (c < 0) lies between u1 and ul, the
            // way the side turns (less than a half turn); a doubtful case
            // counts as lying there.
            // Times the sign of the sweep (a change of sign, exact).
            double c1 = u1x * ey - u1y * ex, c2 = ex * uly - ey * ulx;
            if (!(sweep > 0.0)) {
                c1 = -c1;
                c2 = -c2;
            }
            const double tol = 1e-9 * rw * dc;
            if (c1 >= -tol && c2 >= -tol) hi = std::max(hi, rw + dc);
            if (c1 <= tol && c2 <= tol) lo = std::min(lo, std::fabs(rw - dc));
        }
        if (!(hi - g.rad <= m && g.rad - lo <= m)) return false;
        const double lo2 = lo * lo;
        return lo2 - dc2 + rw * rw > 1e-6 * (dc2 + rw * rw) && sw * rw * (rw + dc) <= 3.0 * lo2;
    }

    static double ccw(const Seg &g, double a) {
        double d = g.sgn * (a - g.a0);
        while (d < 0.0) d += kTurn;
        while (d >= kTurn) d -= kTurn;
        return d;
    }

    // Distance of q from a segment and its point nearest to q, worked out as
    // hl_nearest_on_segment does.
    static double point_on_segment(const Seg &g, double qx, double qy, double &px, double &py) {
        if (g.arc) {
            const double vx = qx - g.cx, vy = qy - g.cy, vl = std::hypot(vx, vy);
            if (vl > 0.0 && ccw(g, std::atan2(vy, vx)) <= g.sweep) {
                px = g.cx + g.exact_rad * vx / vl;
                py = g.cy + g.exact_rad * vy / vl;
                return std::fabs(vl - g.exact_rad);
            }
            const double da = std::hypot(qx - g.ax, qy - g.ay), db = std::hypot(qx - g.bx, qy - g.by);
            px = da <= db ? g.ax : g.bx;
            py = da <= db ? g.ay : g.by;
            return std::min(da, db);
        }
        const double dx = g.bx - g.ax, dy = g.by - g.ay, l2 = dx * dx + dy * dy;
        double t = l2 > 0.0 ? ((qx - g.ax) * dx + (qy - g.ay) * dy) / l2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        px = g.ax + t * dx;
        py = g.ay + t * dy;
        return std::hypot(qx - px, qy - py);
    }
};

// The work arrays of the rounds, kept from call to call.
struct RoundScratch {
    std::vector<int16_t> lab;
    std::vector<float> px, py;
    // The output contours: first and closing point.
    std::vector<std::pair<int, int>> contours;
    // Insertions: after output point k, the point (ix, iy).
    struct Insert {
        int after;
        float x, y;
    };
    std::vector<Insert> inserts;
    // Per output contour, whether the last round put points into it (or
    // there was no round yet): a contour it left as it was reads back as
    // before, and strays nowhere that round did not reject.
    std::vector<char> changed;
    // What a piece's probes read of its sides: per side its start, for an
    // arc its centre and signed radius, and its kind; last the piece's end
    // point (the rest 0).
    struct SideKey {
        float x, y, cx, cy, r;
        int kind;
    };
    // The pieces of the last round that put no point in, in a contour that
    // round put points into: the next round reads most of them back as
    // they were. A piece that reads back the same (the same sides, to the
    // bit) between the same output points strays the same way, that is
    // nowhere beyond what was rejected: it is not probed again. Per output
    // point of the last round that starts such a piece, where its keys lie
    // in saved and how many (piece_keys -1 for none); saved_n is that
    // round's point count (-1: nothing saved).
    std::vector<SideKey> saved;
    std::vector<int> piece_from, piece_keys;
    int saved_n = -1;
    // Per output point of this round, the point it was in the last round
    // (-1 for a point put in by it).
    std::vector<int> old_of;
    // The pieces of the output contour being probed (by their first output
    // points) whose probes strayed beyond the tolerance.
    std::vector<int> strayed;
    // Of those, the pieces whose furthest probe's nearest source point lies
    // inside the region, none put in (see probe_closed_turns).
    std::vector<int> inner;
};

// The keys of the piece of contour f..l of rd that starts at read-back point
// p0: its sides up to the next labelled point (or round to the start), then
// that end point.
void piece_keys(const HlContourSet &rd, int f, int l, int p0,
                std::vector<RoundScratch::SideKey> &out) {
    int p = p0;
    for (;;) {
        out.push_back({rd.x[p], rd.y[p], rd.cx[p], rd.cy[p], rd.r[p], rd.kind[p]});
        const int q = p == l ? f : p + 1;
        if (q == f || rd.label[q] != 0) {
            out.push_back({rd.x[q], rd.y[q], 0.f, 0.f, 0.f, 0});
            return;
        }
        p = q;
    }
}

// Whether the piece of contour f..l of rd that starts at p0 has the count
// keys in from, to the bit; its last side ends where end is set. Kept inline
// in refine_round, which asks it of most pieces of a later round.
__attribute__((always_inline)) inline bool same_piece(const HlContourSet &rd, int f, int l,
                                                      int p0, const RoundScratch::SideKey *from,
                                                      int count, int &end) {
    int p = p0;
    for (int i = 0; i + 1 < count; ++i) {
        const RoundScratch::SideKey k{rd.x[p], rd.y[p], rd.cx[p], rd.cy[p], rd.r[p], rd.kind[p]};
        if (std::memcmp(&k, from + i, sizeof k) != 0) return false;
        const int q = p == l ? f : p + 1;
        if (q == f || rd.label[q] != 0) {
            // The piece ends here: so must the keys.
            const RoundScratch::SideKey e{rd.x[q], rd.y[q], 0.f, 0.f, 0.f, 0};
            if (i + 2 != count || std::memcmp(&e, from + i + 1, sizeof e) != 0) return false;
            end = p;
            return true;
        }
        p = q;
    }
    return false;
}

// Whether the piece of contour f..l of rd from read-back point p, output
// point k of this round, reads back as the last round read it (see
// same_piece); its last side then ends where end is set.
__attribute__((always_inline)) inline bool piece_unchanged(const RoundScratch &sc,
                                                           const HlContourSet &rd, int f, int l,
                                                           int k, int p, int &end) {
    const int j = sc.old_of[static_cast<std::size_t>(k)];
    const int count = j >= 0 ? sc.piece_keys[static_cast<std::size_t>(j)] : -1;
    return count > 0 &&
           same_piece(rd, f, l, p, sc.saved.data() + sc.piece_from[static_cast<std::size_t>(j)],
                      count, end);
}

// Whether a point lies on whole units, as the rounding of a result puts it.
bool on_whole_units(double px, double py) {
    return px == std::floor(px) && py == std::floor(py);
}

// Whether the point (rx, ry) may go into the side from output point k to
// kn: its foot lies within the side by a fiftieth of the side's length (by
// kApart along a side longer than 50 kApart), and it lies kApart or more
// from either end.
bool across_side(const float *x, const float *y, int k, int kn, float rx, float ry) {
    const double cx = x[kn] - x[k], cy = y[kn] - y[k], c2 = cx * cx + cy * cy;
    const double t = c2 > 0.0 ? ((rx - x[k]) * cx + (ry - y[k]) * cy) / c2 : -1.0;
    const double within = std::min(0.02, kApart / std::sqrt(c2));
    const double da = std::hypot(rx - x[k], ry - y[k]);
    const double db = std::hypot(rx - x[kn], ry - y[kn]);
    return t > within && t < 1.0 - within && da >= kApart && db >= kApart;
}

// Whether the point (rx, ry) lies within a unit of the chord of a side of
// the output contour a .. b other than the one from point k.
bool on_other_side(const float *x, const float *y, int a, int b, int k, float rx, float ry) {
    for (int j = a; j < b; ++j) {
        if (j == k) continue;
        const double cx = x[j + 1] - x[j], cy = y[j + 1] - y[j], c2 = cx * cx + cy * cy;
        double t = c2 > 0.0 ? ((rx - x[j]) * cx + (ry - y[j]) * cy) / c2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        if (std::hypot(rx - (x[j] + t * cx), ry - (y[j] + t * cy)) <= 1.0) return true;
    }
    return false;
}

// Whether the point (rx, ry) lies within a unit of the reading of a side of
// the read-back contour f .. l other than the one read from .. to - 1: the
// chord of an arc side may lie units off the arc.
bool on_other_reading(const HlContourSet &rd, int f, int l, int from, int to, float rx,
                      float ry) {
    for (int p = f; p <= l; ++p) {
        if (p >= from && p < to) continue;
        if (hl_segment_within_reach(rd, p, p == l ? f : p + 1, rx, ry, 1.0)) return true;
    }
    return false;
}

// Whether the point (rx, ry) lies within a unit of the reading of a side of
// the read-back contour f .. l other than the one read from .. to - 1 that
// was traced along the pass of the source point (px, py) on segment i: that
// segment lies on a run of the source between the other side's ends, with
// the point on the run's part of it. A side traced along another pass that
// only runs within a unit of the point (a stem's straight edge beside the
// arc of a hairline loop) is no side of that pass.
bool on_other_reading_along(const SourceIndex &index, const HlContourSet &rd, int f, int l,
                            int from, int to, float rx, float ry, int i, double px, double py) {
    const int *label = rd.label.data();
    const Sample point{px, py};
    for (int p = f; p <= l; ++p) {
        if (p >= from && p < to) continue;
        if (!hl_segment_within_reach(rd, p, p == l ? f : p + 1, rx, ry, 1.0)) continue;
        // The ends of the side p is read on: its first read-back point and
        // the next labelled one (the contour's first after its last).
        int s = p;
        while (s > f && label[s] == 0) --s;
        int e = p + 1;
        while (e <= l && label[e] == 0) ++e;
        if (e > l) e = f;
        const double sx = rd.x[s], sy = rd.y[s], ex = rd.x[e], ey = rd.y[e];
        const double reach = 2.0 * std::hypot(ex - sx, ey - sy) + kRunEnd;
        if (index.on_run(i, sx, sy, ex, ey, kRunEnd, reach, nullptr, &point)) return true;
    }
    return false;
}

// The probe of the read-back sides from .. to - 1 (of the contour read back
// from f to l) that lies furthest beyond worst.d from the run of the source
// between a side's ends (ax, ay) and (bx, by): worst then holds that probe,
// its distance, the run's point nearest to it and that point's source
// segment (see probe_closed_turns).
struct RunStray {
    double px = 0.0, py = 0.0, d = 0.0, nx = 0.0, ny = 0.0;
    int segment = -1;
};
// With ox given, only a probe whose run point, on whole units, may go into
// the output side from point k of ox, oy to the next (see across_side)
// counts. With bounding above 0, only runs whose point nearest to a probe
// bounds the region (see inside_region, beside bounding) count.
__attribute__((noinline)) void stray_from_run(const SourceIndex &index, const SetArrays &rd,
                                              int f, int l, int from, int to, double ax,
                                              double ay, double bx, double by, RunStray &worst,
                                              const float *ox = nullptr,
                                              const float *oy = nullptr, int k = -1,
                                              double bounding = 0.0, double end = kRunEnd) {
    const double reach = 2.0 * std::hypot(bx - ax, by - ay) + kRunEnd;
    const SourceIndex::RunSet &runs = index.runs_between(ax, ay, bx, by, end, reach);
    if (runs.runs.empty()) return;
    for (int p = from; p < to; ++p) {
        const int q = p == l ? f : p + 1;
        const double sx = rd.x[p], sy = rd.y[p], tx = rd.x[q], ty = rd.y[q];
        const bool arc = rd.r[p] != 0.f && arc_kind(rd.kind[p]);
        double cx = 0.0, cy = 0.0, rad = 0.0, a0 = 0.0, sweep = 0.0;
        double length = std::hypot(tx - sx, ty - sy);
        if (arc) {
            cx = rd.cx[p];
            cy = rd.cy[p];
            const double ux = sx - cx, uy = sy - cy, vx = tx - cx, vy = ty - cy;
            sweep = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
            if (rd.r[p] > 0.f && sweep < 0.0) sweep += kTurn;
            if (rd.r[p] < 0.f && sweep > 0.0) sweep -= kTurn;
            rad = std::hypot(ux, uy);
            a0 = std::atan2(uy, ux);
            length = std::fabs(sweep) * rad;
        }
        // The probes of the side, as refine_round takes them (a side of one
        // piece at its chord's middle).
        const int pieces = pieces_for(length / kProbeStep);
        for (int t = 1; t <= std::max(1, pieces - 1); ++t) {
            const double u = pieces == 1 ? 0.5 : static_cast<double>(t) / pieces;
            const bool on_arc = arc && pieces > 1;
            const double ex = on_arc ? cx + rad * std::cos(a0 + sweep * u) : sx + (tx - sx) * u;
            const double ey = on_arc ? cy + rad * std::sin(a0 + sweep * u) : sy + (ty - sy) * u;
            // A probe surely within the tolerance of the runs strays no
            // further than that (without the test of the region only).
            if (bounding == 0.0 && index.surely_near_runs(runs, ex, ey, worst.d)) continue;
            double d = 0.0, rx = 0.0, ry = 0.0;
            int rs = -1;
            if (index.nearest_on_runs(runs, ex, ey, d, rx, ry, rs, nullptr, nullptr, bounding) &&
                d > worst.d &&
                (!ox || across_side(ox, oy, k, k + 1,
                                    static_cast<float>(nint_f32(static_cast<float>(rx))),
                                    static_cast<float>(nint_f32(static_cast<float>(ry))))))
                worst = {ex, ey, d, rx, ry, rs};
        }
    }
}

// In a merge step, a piece from a curve point that the rounding put within
// kClosedTurn of the corner its run turns into (or to such a point) is read
// with a turned tangent there and may bend units off the run it was traced
// along. Its probes may yet lie near another source contour that runs inside
// the region beside that run (the second of two strokes drawn nearly over
// each other), where the nearest source point finds no stray. So, after the
// probes of output contour a .. b (read back in rd from f to l) are done:
// each such piece whose probes strayed nowhere beyond the tolerance (or only
// to points inside the region, none put in), and that the round did not
// pass over as the last one left it (reuse), is measured against the run of
// the source between its ends, and the run's point furthest beyond
// tolerance from the reading goes in, where it may as the probes' points do.
// Not across a contour's start. With every_piece, every piece of the
// contour is so measured, whatever its sides' lengths.
// So is a side between two corners shorter than kUncurvedChord: the walk
// writes an arc cut at two crossings that near each other as its chord, and
// where an arc of the other set runs inside the region along that chord
// (two long arcs crossing twice at a small angle), the probes find it and
// no stray. So is a side as long from a crossing cut into a tight turn to a
// curve point (or back): a stroke's round tip poking a few units out across
// another stroke's side is written from the crossing through the next curve
// point, wide of the turn, while the other stroke's side runs on inside the
// region beside that reading. Such a side is measured against the runs
// between its ends that bound the region (the arc it was traced along), not
// those inside it.
__attribute__((noinline)) void probe_closed_turns(const SourceIndex &index, RoundScratch &sc,
                                                  const HlContourSet &rd, int f, int l, int a,
                                                  int b, const int16_t *labels, const float *x,
                                                  const float *y, double tolerance, bool reuse,
                                                  bool every_piece) {
    std::vector<RoundScratch::Insert> &inserts = sc.inserts;
    const int *label = rd.label.data();
    constexpr float kShort = static_cast<float>(kClosedTurn * kClosedTurn);
    // Mostly there is none: the chords are looked at four at a time where
    // the vector unit allows.
    bool any = false;
    int i = a;
#if defined(__SSE2__)
    const __m128 limit = _mm_set1_ps(kShort);
    __m128 hit = _mm_setzero_ps();
    for (; i + 4 <= b; i += 4) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x + i + 1), _mm_loadu_ps(x + i));
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(y + i + 1), _mm_loadu_ps(y + i));
        hit = _mm_or_ps(hit, _mm_cmple_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)),
                                          limit));
    }
    any = _mm_movemask_ps(hit) != 0;
#endif
    for (; i < b; ++i) {
        const float dx = x[i + 1] - x[i], dy = y[i + 1] - y[i];
        any |= dx * dx + dy * dy <= kShort;
    }
    // A side between two corners that may be a cut arc written as its
    // chord: long enough for a point to go in (kApart from either end), and
    // shorter than kUncurvedChord. So is a side as long between a curve
    // point and a crossing on a source arc of a radius below half the side's
    // length (a turn that one reading through the side's ends cannot
    // follow); the source is looked at only for such sides.
    constexpr float kLeast = static_cast<float>(4.0 * kApart * kApart);
    constexpr float kMost = static_cast<float>(kUncurvedChord * kUncurvedChord);
    const auto chord_of_cut_arc = [&](int j) {
        const float dx = x[j + 1] - x[j], dy = y[j + 1] - y[j];
        const float c2 = dx * dx + dy * dy;
        if (c2 < kLeast || c2 >= kMost) return false;
        const bool from_corner = (j > a ? labels[j] : labels[b]) != 14,
                   to_corner = labels[j + 1] != 14;
        if (from_corner && to_corner) return true;
        if (!from_corner && !to_corner) return false;
        const int c = from_corner ? j : j + 1;
        return index.crossing_on_tight_arc(x[c], y[c], kRunEnd,
                                           0.5 * std::sqrt(static_cast<double>(c2)));
    };
    // Whether side j is of such a chord's length (as chord_of_cut_arc
    // tells it: a length that is no number is): most sides are not, and
    // are looked at no further.
    const auto of_chord_length = [&](int j) __attribute__((always_inline)) {
        const float dx = x[j + 1] - x[j], dy = y[j + 1] - y[j];
        const float c2 = dx * dx + dy * dy;
        return !(c2 < kLeast || c2 >= kMost);
    };
    any = any || every_piece;
    int j = a;
#if defined(__SSE2__)
    // Four sides at a time where the vector unit allows (the lanes give,
    // operation by operation, what the scalar forms give); the sides of a
    // chord's length among them in turn.
    const __m128 least = _mm_set1_ps(kLeast), most = _mm_set1_ps(kMost);
    for (; !any && j + 4 <= b; j += 4) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x + j + 1), _mm_loadu_ps(x + j));
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(y + j + 1), _mm_loadu_ps(y + j));
        const __m128 c2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 other = _mm_or_ps(_mm_cmplt_ps(c2, least), _mm_cmpge_ps(c2, most));
        for (int m = ~_mm_movemask_ps(other) & 15, t = 0; m != 0 && !any; m >>= 1, ++t)
            if (m & 1) any = chord_of_cut_arc(j + t);
    }
#endif
    for (; !any && j < b; ++j) any = of_chord_length(j) && chord_of_cut_arc(j);
    // A long cut arc is written through two curve points kUncurvedChord
    // from its ends (corners there): its reading between them takes its
    // tangents from those short end chords and may sag units off the arc
    // at its middle, along another source contour's side inside the region
    // that the probes find. Such a side is measured against the runs that
    // bound the region too. An end chord may run from the crossing written
    // in place of a corner left out beside it (kCornerLeftOut): a bowl's arc
    // leaving a corner it shares with a stroke, whose straight side runs
    // inside the bowl within a unit of the sagging reading while the arc
    // bows 3.6 units past that side over 1,200.
    constexpr float kEndChord =
        static_cast<float>((kUncurvedChord + kCornerLeftOut + kRunEnd) *
                           (kUncurvedChord + kCornerLeftOut + kRunEnd));
    const auto between_arc_ends = [&](int j) {
        if (j <= a || j + 2 > b) return false;
        const int before = j - 1 > a ? labels[j - 1] : labels[b];
        if (labels[j] != 14 || labels[j + 1] != 14 || before == 14 || labels[j + 2] == 14)
            return false;
        const float dx0 = x[j] - x[j - 1], dy0 = y[j] - y[j - 1];
        const float dx1 = x[j + 2] - x[j + 1], dy1 = y[j + 2] - y[j + 1];
        const float dx = x[j + 1] - x[j], dy = y[j + 1] - y[j];
        return dx0 * dx0 + dy0 * dy0 <= kEndChord && dx1 * dx1 + dy1 * dy1 <= kEndChord &&
               dx * dx + dy * dy > 4.0f * kEndChord;
    };
    for (j = a; !any && j < b; ++j) any = between_arc_ends(j);
    // So is a long piece from a curve point the last round put in to a curve
    // point that a corner follows (or precedes) through an end chord short
    // beside the piece: a quarter of its length at most, and no longer than
    // twice kUncurvedChord (the square of that in kFarEndChord). A cut arc's
    // end chord from a crossing may run to the first curve point of the
    // source beyond it, which the walk keeps however far it lies (55 units,
    // past kEndChord), and the reading takes the piece's tangent at that
    // point from that chord. Where the probes put a point into such a cut
    // arc near its other end (the arc from a corner to that crossing,
    // written through two curve points), the piece left between the new
    // point and the end chord sags as the whole did: a stroke's curved side
    // crossed by another's straight side at a degree and a third, that side
    // running on inside the ink beside the arc for 450 units, the arc
    // bowing 3.6 units past it, was read back 3 units off the arc and half a
    // unit from that side.
    constexpr float kFarEndChord = static_cast<float>(4.0 * kUncurvedChord * kUncurvedChord);
    const auto put_in_last = [&](int k) { return sc.old_of[static_cast<std::size_t>(k)] < 0; };
    const auto beside_short_end_chord = [&](int j) {
        if (!reuse || j < a || j + 1 > b) return false;
        // The closing point carries the start's role.
        if ((j > a ? labels[j] : labels[b]) != 14 || labels[j + 1] != 14) return false;
        const float dx = x[j + 1] - x[j], dy = y[j + 1] - y[j];
        const float c2 = dx * dx + dy * dy;
        const auto short_beside = [&](int p, int q) {
            const float ex = x[q] - x[p], ey = y[q] - y[p];
            const float e2 = ex * ex + ey * ey;
            return e2 <= kFarEndChord && 16.0f * e2 < c2;
        };
        return (j + 2 <= b && labels[j + 2] != 14 && put_in_last(j) &&
                short_beside(j + 1, j + 2)) ||
               (j > a && (j - 1 > a ? labels[j - 1] : labels[b]) != 14 && put_in_last(j + 1) &&
                short_beside(j - 1, j));
    };
    for (j = a; reuse && !any && j < b; ++j) any = beside_short_end_chord(j);
    // Where every piece is measured, the read-back point each one starts at
    // (one at the contour's first and at every labelled one).
    static thread_local std::vector<int> starts;
    starts.clear();
    for (int p = f; every_piece && p <= l; ++p)
        if (p == f || label[p] != 0) starts.push_back(p);
    // The pieces measured, and those beyond them to be measured after.
    static thread_local std::vector<int> measured, beyond;
    measured.clear();
    beyond.clear();
    // Measures piece k (from output point k to the next) against the run
    // between its ends (a chord's against the runs that bound the region).
    const auto measure = [&](int k, bool chord) {
        if (std::find(sc.strayed.begin(), sc.strayed.end(), k) != sc.strayed.end()) return;
        // The piece's read-back sides: from its labelled point to the next.
        int from = -1, to = l + 1;
        if (every_piece) {
            const auto u = static_cast<std::size_t>(k - a);
            if (u < starts.size()) from = starts[u];
            if (u + 1 < starts.size()) to = starts[u + 1];
        }
        for (int p = f, m = a - 1; !every_piece && p <= l; ++p) {
            if (p != f && label[p] == 0) continue;
            if (++m == k) from = p;
            if (m == k + 1) {
                to = p;
                break;
            }
        }
        if (from < 0) return;
        int end = from;
        if (reuse && piece_unchanged(sc, rd, f, l, k, from, end)) return;
        const int kn = k + 1;
        // The run's point furthest beyond the tolerance from the reading, on
        // whole units, in rx, ry (with bounding, of a run that bounds the
        // region; see stray_from_run): 1 where it may go in as the probes'
        // points do (across the side from its ends, no nearer than kApart to
        // either, and bounding the region), -1 where it lies inside the
        // region, 0 where there is none or it may not go in otherwise.
        float rx = 0.f, ry = 0.f;
        const auto furthest = [&](double bounding) {
            RunStray r;
            r.d = tolerance;
            stray_from_run(index, SetArrays(rd), f, l, from, to, x[k], y[k], x[kn], y[kn], r,
                           nullptr, nullptr, -1, bounding);
            if (r.segment < 0) return 0;
            rx = static_cast<float>(nint_f32(static_cast<float>(r.nx)));
            ry = static_cast<float>(nint_f32(static_cast<float>(r.ny)));
            if (!across_side(x, y, k, kn, rx, ry)) return 0;
            return index.inside_region(r.nx, r.ny, r.segment, 0.5 * tolerance) ? -1 : 1;
        };
        int found = furthest(chord ? 0.5 * tolerance : 0.0);
        // The ends of a piece from a closed turn may hold two runs within
        // kRunEnd: the one it was traced along, and one inside the region
        // beside it (the second of two strokes drawn nearly over each other).
        // Where the run's furthest point lies on the inner one, the piece is
        // measured again against the runs that bound the region, as a
        // chord's is. So it is where no run point lies beyond the tolerance:
        // the inner run may keep within it all along the piece while the
        // reading bends units off the run that bounds the region (a stroke's
        // side turning tightly into its corner, read from a curve point a
        // unit off the corner with its tangent turned there, sagging 5.7
        // units off that side and within 1.4 of the other stroke's side
        // inside the ink).
        if (!chord && found <= 0) found = furthest(0.5 * tolerance);
        if (found <= 0) return;
        // A chord's run may be the one its contour goes on along from the
        // chord's end (the other sides of a small piece cut off by the arc
        // written as the chord, where the arc itself was passed over as
        // lying inside the region): its point lies on another side of the
        // contour, which would then touch itself there.
        if (chord && on_other_side(x, y, a, b, k, rx, ry)) return;
        // The insertions stay in the order of the points they follow.
        const auto at = std::upper_bound(
            inserts.begin(), inserts.end(), k,
            [](int after, const RoundScratch::Insert &s) { return after < s.after; });
        inserts.insert(at, {k, rx, ry});
    };
    for (i = a; any && i < b; ++i) {
        const float dx = x[i + 1] - x[i], dy = y[i + 1] - y[i];
        const bool chord = !every_piece && ((of_chord_length(i) && chord_of_cut_arc(i)) ||
                                            between_arc_ends(i) ||
                                            beside_short_end_chord(i));
        if (!every_piece && !chord && !(dx * dx + dy * dy <= kShort)) continue;
        // The closing point carries the start's role.
        const bool from_curve = (i > a ? labels[i] : labels[b]) == 14,
                   to_curve = labels[i + 1] == 14;
        const int k = every_piece || chord                     ? i
                      : to_curve && !from_curve && i + 1 < b   ? i + 1
                      : from_curve && !to_curve && i > a ? i - 1
                                                          : -1;
        if (k < 0) continue;
        measure(k, chord);
        measured.push_back(k);
        // The turned tangent carries on through the curve point at the
        // piece's far end into the piece beyond it, which may bend units
        // off its run as well (along a stroke drawn nearly over another
        // one, whose side the probes find inside the region).
        if (every_piece || chord) continue;
        if (k == i + 1 && k + 2 <= b && labels[k + 1] == 14) beyond.push_back(k + 1);
        if (k == i - 1 && k - 1 >= a && (k > a ? labels[k] : labels[b]) == 14)
            beyond.push_back(k - 1);
    }
    // Each such piece once, unless measured already.
    for (std::size_t u = 0; u < beyond.size(); ++u) {
        const int k = beyond[u];
        if (std::find(measured.begin(), measured.end(), k) != measured.end()) continue;
        measure(k, false);
        measured.push_back(k);
    }
    // So is every piece whose furthest probe strayed from a point inside the
    // region alone, whatever its sides' lengths, against the runs that bound
    // the region, as a chord is: its side's own run may lie beyond a side of
    // the other set that runs inside the region a unit or two off it (two
    // straight sides leaving one corner at a small angle, the earlier one
    // within the ink of the later), and the reading, bent units across the
    // own run into the ink, keeps nearest to that inner side.
    for (const int k : sc.inner) {
        if (k < a || k >= b ||
            std::find(measured.begin(), measured.end(), k) != measured.end())
            continue;
        measure(k, true);
        measured.push_back(k);
    }
}

// One round: reads the outline back (or takes the reading read, when not
// null) and puts a curve point into every side whose reading strays from the
// source by more than the tolerance. Returns the number of points put in;
// -1 when the outline cannot be read back or would exceed capacity (it is
// then unchanged). Only the output contours marked changed are probed; the
// marks are then set for the next round.
int refine_round(SourceIndex &index, RoundScratch &sc, HlContourSet &work,
                 const HlContourSet *read, double tolerance, bool bounds_only, int capacity,
                 int &n, int16_t *labels, float *x, float *y, double notch, bool every_piece) {
    if (!read) {
        sc.lab.assign(labels, labels + n);
        sc.px.assign(x, x + n);
        sc.py.assign(y, y + n);
        work.reset();
        int st = 0;
        hl_build_polygon(work, n, sc.lab.data(), sc.px.data(), sc.py.data(), st);
        if (st != 0) return -1;
        read = &work;
    }
    const HlContourSet &rd = *read;
    std::vector<std::pair<int, int>> &contours = sc.contours;
    contours.clear();
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        contours.push_back({i, j - 1});
        i = j;
    }
    if (sc.changed.size() != contours.size()) return -1;
    std::vector<RoundScratch::Insert> &inserts = sc.inserts;
    // The output points of this round as points of the last one, where its
    // pieces were saved (its insertions are still listed).
    const bool reuse = sc.saved_n >= 0 && sc.saved_n + static_cast<int>(inserts.size()) == n;
    if (reuse) {
        sc.old_of.resize(static_cast<std::size_t>(n));
        std::size_t m = 0;
        int o = 0;
        for (int i = 0; i < sc.saved_n; ++i) {
            sc.old_of[static_cast<std::size_t>(o++)] = i;
            for (; m < inserts.size() && inserts[m].after == i; ++m)
                sc.old_of[static_cast<std::size_t>(o++)] = -1;
        }
        if (o != n || m != inserts.size()) return -1;
    }
    sc.saved_n = -1;
    inserts.clear();
    SideProbes probes;
    const int *label = rd.label.data();
    const SetArrays rd_points(rd);
    std::size_t oc = 0;
    for (int c = 1; c <= rd.contour_count; ++c) {
        const int f = rd.contour_first(c) - 1, l = rd.contour_last(c) - 1;
        // The read-back contour of c skips output contours of fewer than two
        // stored points.
        while (oc < contours.size() && contours[oc].second - contours[oc].first < 2)
            sc.changed[oc++] = 0;
        if (oc >= contours.size()) return -1;
        const int a = contours[oc].first, b = contours[oc].second;
        int k = a - 1;
        double worst = tolerance;
        double wx = 0.0, wy = 0.0, ex = 0.0, ey = 0.0;
        int ws = -1;
        bool have = false;
        // The read-back sides of the piece being probed: from piece_from to
        // piece_to - 1.
        int piece_from = f, piece_to = l + 1;
        auto close_piece = [&]() {
            sc.strayed.push_back(k);
            const int kn = k + 1 <= b ? k + 1 : b;
            // The point must lie on the run of the source between the
            // side's ends where there is one: where the nearest one lies on
            // another pass of a thin notch, the run's point nearest to the
            // probe is taken. A run further off than notch (kNotch, save for
            // the loops of contours cut at their crossings) is no surer than
            // the nearest point (a side's end where the source crosses
            // itself starts a run either way), unless the run is the
            // segment the side's ends lie on, or two that meet: a long side
            // read back bending far across a thin stroke it was traced
            // along has its nearest source point on the stroke's other
            // edge.
            // The nearest point, where it lies on a run between the ends
            // too, is the second choice: where the other run's point lies
            // inside the region (a corner of the sets that the side cuts
            // across, the side traced along an arc beside it), it is.
            bool second = false;
            double sx = 0.0, sy = 0.0;
            int ss = -1;
            if (have) {
                const double ax = x[k], ay = y[k], bx = x[kn], by = y[kn];
                const double reach = 2.0 * std::hypot(bx - ax, by - ay) + kRunEnd;
                double d = 0.0, rx = 0.0, ry = 0.0;
                int rs = -1;
                // Where the source runs from one end to the other more than
                // one way (round a lobe cut off at a crossing, whose far end
                // is the side's end as well), the side was traced along the
                // shortest.
                double through = 0.0, shortest = 0.0, along = 0.0, shortest_along = 0.0;
                const Sample nearest_point{wx, wy};
                const bool on = index.on_run(ws, ax, ay, bx, by, kRunEnd, reach, &through,
                                             &nearest_point, &along);
                // A run of the nearest point that walks no chords yet is far
                // longer along its segments than the side (a long line whose
                // middle holds one end, and the arc beyond its end through
                // the other) may lie beside a shorter one the side was traced
                // along (an arc from that end to the other): the shortest
                // along its segments is taken.
                const bool long_along =
                    on && through == 0.0 && along > kLongRun * std::hypot(bx - ax, by - ay);
                if ((!on || through > 0.0 || long_along) &&
                    index.nearest_on_run(ex, ey, ax, ay, bx, by, kRunEnd, reach, d, rx, ry, rs,
                                         &shortest, long_along ? &shortest_along : nullptr) &&
                    (!on || shortest < through ||
                     (long_along && shortest == 0.0 && shortest_along < along)) &&
                    (d <= notch || shortest == 0.0)) {
                    second = on;
                    sx = wx;
                    sy = wy;
                    ss = ws;
                    have = d > tolerance;
                    wx = rx;
                    wy = ry;
                    ws = rs;
                }
                // A loop's side whose ends are points of the source or
                // crossings of it (neither on whole units) was cut along a
                // run that holds both ends. The run of the nearest point may
                // only come within kRunEnd of an end, short of it (a pass
                // leaving the crossing there beside the one the side was cut
                // along, the lens between them thinner than the side lies
                // from either): held to the ends, it runs on to them the
                // long way round. Where a run that holds the ends is shorter
                // by more than kRunEnd, the shortest such run is taken.
                if (have && notch == kAnyNotch && !on_whole_units(ax, ay) &&
                    !on_whole_units(bx, by)) {
                    double held_through = 0.0, held_along = 0.0;
                    double tight_through = 0.0, tight_along = 0.0;
                    const Sample taken{wx, wy};
                    const bool held = index.on_run(ws, ax, ay, bx, by, kCutEnd, reach,
                                                   &held_through, &taken, &held_along);
                    if (held &&
                        index.nearest_on_run(ex, ey, ax, ay, bx, by, kCutEnd, reach, d, rx, ry,
                                             rs, &tight_through, &tight_along) &&
                        (tight_through + kRunEnd < held_through ||
                         (tight_through == 0.0 && held_through == 0.0 && tight_along > 0.0 &&
                          held_along > 0.0 && tight_along + kRunEnd < held_along))) {
                        second = false;
                        have = d > tolerance;
                        wx = rx;
                        wy = ry;
                        ws = rs;
                    }
                }
                // A loop of a contour cut at its own crossings was cut along
                // the pass that bounds that contour's region. Where the
                // contour crosses itself at both ends of a side (a thin slit
                // between two passes), both passes run between the ends, and
                // the nearest point may lie on the pass inside the region:
                // the run that bounds it is taken. So too for a union refined
                // against the outline it was made from, read whole (not by
                // the bounds of its sets): a union of such loops runs along
                // the bounding pass, and a point inside its own contour's
                // region on either hand bounds nothing.
                if (have && (notch == kAnyNotch || !bounds_only) &&
                    !index.bounds_own_contour(wx, wy, ws, kSlitBeside) &&
                    index.nearest_on_run(ex, ey, ax, ay, bx, by, kRunEnd, reach, d, rx, ry, rs,
                                         nullptr, nullptr, 0.0, kSlitBeside)) {
                    second = false;
                    have = d > tolerance;
                    wx = rx;
                    wy = ry;
                    ws = rs;
                }
                // Both passes of such a slit may run between the side's ends
                // within kRunEnd where the side ends at a point of one pass
                // that the other passes a unit off: the nearest point may lie
                // on the other pass, which bends the side across the slit
                // onto it and closes the slit. The pass that meets both ends
                // is the one the side was traced along, where the side's
                // reading goes about as near it as the nearest point (down
                // the slit between them). Where that pass lies further off
                // by more than kRunEnd, the side was traced along the nearer
                // one, which only misses an end by a crossing put a unit off
                // it: the pass through both ends then goes round the lens
                // between them along the loop's other sides (an arc beside a
                // line it meets at a corner of the loop), and the side bent
                // onto it folds the loop over itself.
                if (have && (notch == kAnyNotch || !bounds_only) &&
                    index.nearest_on_run_through_ends(ws, ex, ey, ax, ay, bx, by, kRunEnd, reach,
                                                      kSlitBeside, d, rx, ry, rs) &&
                    d <= std::hypot(wx - ex, wy - ey) + kRunEnd) {
                    second = false;
                    have = d > tolerance;
                    wx = rx;
                    wy = ry;
                    ws = rs;
                }
                // Where both passes of a lens run between the side's ends (a
                // counter a few units wide between two arcs that cross at
                // both its tips), a side read back across the lens has its
                // nearest point on either pass. The point must not put the
                // side onto another side of its own contour (the lens's other
                // side, traced along that pass): it is taken from the other
                // pass then, where that lies more than two units off (a lens
                // thinner than that is a hairline whose two sides lie within
                // a unit of each other's either way). The other side is
                // judged by its reading: an arc written through a curve
                // point next to its end has a chord down the middle of the
                // lens, within a unit of either pass.
                const auto rounded = [](double v) {
                    return static_cast<float>(nint_f32(static_cast<float>(v)));
                };
                const auto on_other = [&](double px, double py) {
                    return on_other_reading(rd, f, l, piece_from, piece_to, rounded(px),
                                            rounded(py));
                };
                // The other pass's point must lie on its run's part of its
                // segment: a line that runs on past the crossing at the
                // side's end (into the ink beyond it) holds points nearer to
                // the probe than the pass does, and the side bent onto such
                // a point cuts into that ink.
                const auto on_a_run = [&](double px, double py, int ps) {
                    const Sample p{px, py};
                    return index.on_run(ps, ax, ay, bx, by, kRunEnd, reach, nullptr, &p);
                };
                // The side the nearest point would go onto runs along the
                // point's pass: it passes within a unit of the point itself,
                // not only of the point on whole units, and the point's
                // segment runs along it between its ends. A side of another
                // pass that comes that near the rounded point alone (the
                // far side of a hairline loop a unit and a third off, a pen's
                // flat edge beside the stroke's arc), or the point itself
                // (a stem's straight edge half a unit beside the arc of a
                // hairline loop), only leaves the loop a hairline, and the
                // other pass there is the far side of a slit or a lens
                // between two loops, no side of this one: the side bent onto
                // it would fill that.
                if (have && on_other(wx, wy) &&
                    on_other_reading_along(index, rd, f, l, piece_from, piece_to,
                                           static_cast<float>(wx), static_cast<float>(wy), ws,
                                           wx, wy) &&
                    index.nearest_on_other_run(ws, ex, ey, ax, ay, bx, by, kRunEnd, reach, d, rx,
                                               ry, rs) &&
                    d <= std::hypot(wx - ex, wy - ey) + kRunEnd &&
                    std::hypot(rx - wx, ry - wy) > 2.0 &&
                    !on_other(rx, ry) && on_a_run(rx, ry, rs)) {
                    second = false;
                    have = d > tolerance;
                    wx = rx;
                    wy = ry;
                    ws = rs;
                }
            }
            // Puts in the point nearest to (px, py), a point of source
            // segment ps, where it may go: 1 when put in, -1 when it lies
            // inside the region, 0 when it may not go in otherwise.
            const auto put = [&](double px, double py, int ps) {
                const float rx = static_cast<float>(nint_f32(static_cast<float>(px)));
                const float ry = static_cast<float>(nint_f32(static_cast<float>(py)));
                // The point must lie across the side from its ends: a point
                // beyond them lies on a source segment that runs on past a
                // crossing, inside the region. Its foot on the side lies
                // within the side by a fiftieth of its length, or along a
                // side longer than 50 kApart by kApart: a fiftieth of a long
                // side is many units (8.7 of a 433-unit arc), and where such
                // an arc turns tightly into its end (a lobe's round tip, cut
                // at a crossing beside it), the source point it strays from
                // lies nearer the end than that.
                // Nor may it come nearer than kApart to either end, so
                // that the sides the rounds split keep a length.
                // And it must bound the region: a point of a source contour
                // inside another one lies within the combined region. One
                // within half the tolerance of its bounds (on a stretch the
                // two sets share) brings the reading within the tolerance.
                if (!across_side(x, y, k, kn, rx, ry)) return 0;
                if (bounds_only && index.inside_region(px, py, ps, 0.5 * tolerance)) return -1;
                inserts.push_back({k, rx, ry});
                return 1;
            };
            // The furthest probe's point may lie within kApart of an end,
            // where it may not go in (a curve point the rounding put beside
            // the corner its run turns into bends the reading off the run
            // from that end on, furthest near it): the piece is measured
            // against the run between its ends instead, over the probes
            // whose run points may go in, and the furthest of those beyond
            // the tolerance goes in.
            if (have) {
                const int placed = put(wx, wy, ws);
                // Where the furthest probe's point lies inside the region
                // (on another source contour running inside it beside the
                // side's own run, the second of two strokes drawn nearly
                // over each other) and none goes in, the piece counts as
                // strayed nowhere: probe_closed_turns measures it against
                // the run between its ends.
                if (placed < 0 && second) {
                    if (put(sx, sy, ss) < 0) {
                        sc.strayed.pop_back();
                        sc.inner.push_back(k);
                    }
                } else if (placed < 0) {
                    sc.strayed.pop_back();
                    sc.inner.push_back(k);
                } else if (placed == 0) {
                    RunStray r;
                    r.d = tolerance;
                    stray_from_run(index, rd_points, f, l, piece_from, piece_to, x[k], y[k],
                                   x[kn], y[kn], r, x, y, k);
                    // Where the run's furthest point lies inside the region
                    // (on a side two contours share, drawn over each other
                    // and running on from the side's end), the run is
                    // measured again over the runs that bound the region: a
                    // stroke's straight piece leaving a sharp turn beside
                    // such a shared side, read back as an arc bowing 5.5
                    // units into the ink.
                    if (r.segment >= 0 && put(r.nx, r.ny, r.segment) < 0) {
                        RunStray rb;
                        rb.d = tolerance;
                        stray_from_run(index, rd_points, f, l, piece_from, piece_to, x[k], y[k],
                                       x[kn], y[kn], rb, x, y, k, 0.5 * tolerance);
                        if (rb.segment >= 0) put(rb.nx, rb.ny, rb.segment);
                    }
                    // A side from a crossing cut just before a sharp corner
                    // of the source (within the side's length) strays
                    // furthest at that corner, while the probes' nearest
                    // source points lie too near the crossing to go in: the
                    // corner goes in, where it may.
                    const double side = std::hypot(x[kn] - x[k], y[kn] - y[k]);
                    double cx = 0.0, cy = 0.0;
                    int cs = -1;
                    if (r.segment < 0 && side < kUncurvedChord)
                        for (const int c : {k, kn})
                            if (index.crossing_before_kink(x[c], y[c], kRunEnd, side, &cx, &cy,
                                                           &cs) &&
                                put(cx, cy, cs) != 0)
                                break;
                }
            }
            worst = tolerance;
            have = false;
        };
        // A loop's side between two points cut from the source (neither on
        // whole units) was cut along the run that holds both its ends; a
        // side cut from an arc at a crossing may be read as its chord. Its
        // probes find no stray where another pass of the contour runs within
        // the tolerance of that reading while the arc bows further off (an
        // arc leaving a stem side that doubles back along itself, bulging two
        // units across that line over a hundred): a side whose probes strayed
        // nowhere is measured against the run that holds its ends within
        // kCutEnd, and the run's point furthest beyond the tolerance goes in.
        const auto cut_chord = [&]() {
            worst = tolerance;
            if (notch != kAnyNotch || k < a || k + 1 > b) return;
            const int kn = k + 1;
            const double ax = x[k], ay = y[k], bx = x[kn], by = y[kn];
            if (on_whole_units(ax, ay) || on_whole_units(bx, by) ||
                std::hypot(bx - ax, by - ay) < 2.0 * kApart)
                return;
            RunStray r;
            r.d = tolerance;
            stray_from_run(index, rd_points, f, l, piece_from, piece_to, ax, ay, bx, by, r, x, y,
                           k, 0.0, kCutEnd);
            if (r.segment < 0) return;
            inserts.push_back({k, static_cast<float>(nint_f32(static_cast<float>(r.nx))),
                               static_cast<float>(nint_f32(static_cast<float>(r.ny)))});
        };
        const std::size_t before = inserts.size();
        // A contour the last round left as it was, or one with the segments
        // of a source contour, needs no probes.
        if (!sc.changed[oc] || index.has_contour(rd, c)) {
            // Its read-back points only need counting against the output
            // contour's: one at the first and at every labelled one.
            int pieces = 1;
            for (int p = f + 1; p <= l; ++p) pieces += label[p] != 0;
            if (k + pieces != b - 1) return -1;
            sc.changed[oc] = 0;
            ++oc;
            continue;
        }
        index.make();
        sc.strayed.clear();
        sc.inner.clear();
        for (int p = f; p <= l; ++p) {
            if (p == f || label[p] != 0) {
                // A piece without a probe beyond the tolerance only
                // resets the worst distance.
                if (p != f) {
                    piece_to = p;
                    if (have) close_piece();
                    else cut_chord();
                }
                ++k;
                piece_from = p;
                if (k >= b) return -1;
                // A piece the last round read back the same and put no
                // point into is passed over.
                int end = p;
                if (reuse && piece_unchanged(sc, rd, f, l, k, p, end)) {
                    p = end;
                    continue;
                }
            }
            // k moves only at a piece's first side, where it was checked.
            if (index.work() > kMaxCellWork) return -1;
            const int q = p == l ? f : p + 1;
            if (index.side_is_source(rd_points, p, q, kProbeStep)) continue;
            // The joint of two arcs of a piece's reading, where either arc
            // is short, is probed as well: a short arc's one probe lies at
            // its middle, and where the source turns more tightly than the
            // reading beside the joint (a curve point the rounding moved off
            // a short tight arc of the source), the reading strays furthest
            // about the joint while the probes on either side of it come
            // within the tolerance.
            const auto short_side = [&](int from, int to) {
                return std::hypot(rd.x[to] - rd.x[from], rd.y[to] - rd.y[from]) <
                       2.0 * kProbeStep;
            };
            if (p != f && label[p] == 0 && (short_side(p - 1, p) || short_side(p, q)) &&
                !index.surely_near(rd.x[p], rd.y[p], worst)) {
                if (index.work() > kMaxCellWork) return -1;
                double d = 0.0, nx = 0.0, ny = 0.0;
                int ns = -1;
                if (index.nearest(rd.x[p], rd.y[p], worst, d, nx, ny, ns) && d > worst) {
                    worst = d;
                    wx = nx;
                    wy = ny;
                    ws = ns;
                    ex = rd.x[p];
                    ey = rd.y[p];
                    have = true;
                }
            }
            probes.start(rd_points, p, q, kProbeStep);
            const int count = index.side_surely_near(probes, worst) ? 0 : probes.count();
            // After a probe that strayed the next one mostly strays too: its
            // nearest source point is sought at once, without the test of
            // surely_near, where its cell is filled already and the work is
            // within bounds. The search then adds no work, so the bound holds
            // as it would have after the test; and a probe the test would
            // have passed over is found within worst by the search (a
            // segment within a quarter cell of it is filed in its cell),
            // which changes nothing either.
            bool straying = false;
            for (int t = 1; t <= count; ++t) {
                const Sample r = probes.rough(t);
                bool direct = false, exact_made = false;
                Sample e{0.0, 0.0};
                if (straying && index.work() <= kMaxCellWork) {
                    e = probes.exact(t);
                    exact_made = true;
                    direct = index.cell_filled(e.x, e.y);
                }
                if (!direct) {
                    if (index.surely_near(r.x, r.y, worst)) {
                        straying = false;
                        continue;
                    }
                    if (!exact_made) e = probes.exact(t);
                    if (index.work() > kMaxCellWork) return -1;
                }
                double d = 0.0, nx = 0.0, ny = 0.0;
                int ns = -1;
                straying = false;
                if (!index.nearest(e.x, e.y, worst, d, nx, ny, ns)) continue;
                if (d > worst) {
                    straying = true;
                    worst = d;
                    wx = nx;
                    wy = ny;
                    ws = ns;
                    ex = e.x;
                    ey = e.y;
                    have = true;
                }
            }
        }
        piece_to = l + 1;
        if (have) close_piece();
        else cut_chord();
        if (k != b - 1) return -1;
        if (bounds_only)
            probe_closed_turns(index, sc, rd, f, l, a, b, labels, x, y, tolerance, reuse,
                               every_piece);
        sc.changed[oc] = inserts.size() != before;
        ++oc;
    }
    // Output contours of fewer than two stored points are not read back.
    for (; oc < contours.size(); ++oc) sc.changed[oc] = 0;
    if (inserts.empty()) return 0;
    if (n + static_cast<int>(inserts.size()) > capacity) return -1;
    // The pieces the next round may pass over: those of the contours this
    // round put points into (the next round probes those), without a point
    // of their own.
    sc.saved.clear();
    sc.piece_from.assign(static_cast<std::size_t>(n), 0);
    sc.piece_keys.assign(static_cast<std::size_t>(n), -1);
    {
        std::size_t o = 0;
        for (int c = 1; c <= rd.contour_count; ++c) {
            const int f = rd.contour_first(c) - 1, l = rd.contour_last(c) - 1;
            while (o < contours.size() && contours[o].second - contours[o].first < 2) ++o;
            if (o >= contours.size()) break;
            const int a = contours[o].first;
            const bool keep = sc.changed[o] != 0;
            ++o;
            if (!keep) continue;
            // A contour marked was probed to its end: its pieces start at
            // its first read-back point and at every labelled one, at output
            // points a, a + 1, ... in turn, as the probes went through them.
            int k = a - 1;
            for (int p0 = f; p0 <= l; ++p0) {
                if (p0 != f && rd.label[p0] == 0) continue;
                const auto uk = static_cast<std::size_t>(++k);
                sc.piece_from[uk] = static_cast<int>(sc.saved.size());
                piece_keys(rd, f, l, p0, sc.saved);
                sc.piece_keys[uk] = static_cast<int>(sc.saved.size()) - sc.piece_from[uk];
            }
        }
        for (const RoundScratch::Insert &ins : inserts)
            sc.piece_keys[static_cast<std::size_t>(ins.after)] = -1;
        sc.saved_n = n;
    }
    // The points put in go after theirs, in the order listed: the arrays
    // are merged in place from their ends, where no point is overwritten
    // before it has moved. The list follows the output points: each piece's
    // point is listed as its piece closes, at k, and k only grows, within
    // the output points (checked where it moves).
    const int total = n + static_cast<int>(inserts.size());
    int o = total;
    std::size_t m = inserts.size();
    for (int i = n - 1; i >= 0; --i) {
        for (; m > 0 && inserts[m - 1].after == i; --m) {
            --o;
            labels[o] = 14;
            x[o] = inserts[m - 1].x;
            y[o] = inserts[m - 1].y;
        }
        --o;
        labels[o] = labels[i];
        x[o] = x[i];
        y[o] = y[i];
    }
    n = total;
    return static_cast<int>(inserts.size());
}

// hl_refine_result with the widest notch across which the run between a
// side's ends is preferred to the nearest source point.
void refine_result(const HlContourSet &source, HlContourSet &work, int capacity, int &n,
                   int16_t *labels, float *x, float *y, double tolerance, bool bounds_only,
                   const HlContourSet *read, double notch, int mode = 3,
                   bool every_piece = false) {
    if (n <= 0 || source.point_count == 0) return;
    static SourceIndex index;
    static RoundScratch scratch;
    index.build(source);
    index.set_mode(mode);
    // Every output contour is probed in the first round.
    int contours = 0;
    for (int i = 0; i < n; i = hl_next_contour_start(labels, i + 1, n)) ++contours;
    scratch.changed.assign(static_cast<std::size_t>(contours), 1);
    scratch.saved_n = -1;
    // The first round takes the caller's reading, if any; the later ones
    // read the outline with the points put in.
    // The rounds match the pieces of the reading to the outline's sides: a
    // point the reading takes as one with the point before it (a curve point
    // rounded onto a corner beside it) fails the first round. It is dropped,
    // as the reading drops it, and the rounds start again; it comes back
    // with the rest where no point is put in.
    static thread_local std::vector<int16_t> kept_labels;
    static thread_local std::vector<float> kept_x, kept_y;
    const int kept_n = n;
    int compact_n = -1;
    for (int round = 0; round < kMaxRounds; ++round) {
        const int put = refine_round(index, scratch, work, round == 0 ? read : nullptr, tolerance,
                                     bounds_only, capacity, n, labels, x, y, notch, every_piece);
        if (index.work() > kMaxCellWork) {
            refinement_ran_out = true;
            break;
        }
        if (put < 0 && round == 0 && compact_n < 0 && hl_has_doubled_points(n, labels, x, y)) {
            kept_labels.assign(labels, labels + n);
            kept_x.assign(x, x + n);
            kept_y.assign(y, y + n);
            hl_drop_doubled_points(n, labels, x, y);
            compact_n = n;
            scratch.changed.assign(static_cast<std::size_t>(contours), 1);
            scratch.saved_n = -1;
            round = -1;
            continue;
        }
        if (put <= 0) break;
    }
    if (compact_n >= 0 && n == compact_n) {
        n = kept_n;
        std::copy(kept_labels.begin(), kept_labels.end(), labels);
        std::copy(kept_x.begin(), kept_x.end(), x);
        std::copy(kept_y.begin(), kept_y.end(), y);
    }
}

} // namespace

bool hl_refinement_ran_out() { return refinement_ran_out; }

void hl_refinement_clear_ran_out() { refinement_ran_out = false; }

void hl_refine_result(const HlContourSet &source, HlContourSet &work, int capacity, int &n,
                      int16_t *labels, float *x, float *y, double tolerance, bool bounds_only,
                      const HlContourSet *read, int mode, bool every_piece) {
    refine_result(source, work, capacity, n, labels, x, y, tolerance, bounds_only, read, kNotch,
                  mode, every_piece);
}

namespace {

// Drops from a working contour (n points in labels, x, y) the curve points
// that lie further than kOffOwnContour from every side of the contour it came
// from (read back in own): the refinement against the whole outline took
// them from another contour running beside it, and the refinement against
// its own contour, which only puts points in, would keep the reading bent
// through them. Its corners stay; the refinement puts in the curve points
// the reading needs.
void drop_curve_points_off(const HlContourSet &own, int &n, int16_t *labels, float *x, float *y) {
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        bool off = labels[k] == 14 && k > 0 && k + 1 < n;
        for (int c = 1; off && c <= own.contour_count; ++c) {
            const int f = own.contour_first(c) - 1, e = own.contour_last(c) - 1;
            for (int p = f; off && p <= e; ++p)
                if (hl_segment_within_reach(own, p, p == e ? f : p + 1, x[k], y[k],
                                            kOffOwnContour))
                    off = false;
        }
        if (off) continue;
        labels[kept] = labels[k];
        x[kept] = x[k];
        y[kept] = y[k];
        ++kept;
    }
    n = kept;
}

// Refines each working contour (n0 points of the outline it was made from in
// labels0, x0, y0) against the one contour of that outline it came from,
// the one that holds more of its points than any other: refined against the
// whole outline, a loop of a contour cut at its crossings that runs beside
// another contour's side (two curve runs leaving one corner a degree apart)
// is judged by that side and may stray units from its own contour's reading,
// and the ink between the two readings is lost. Run after the refinement
// against the whole outline, it puts points in only where a reading still
// strays from its own contour, once the curve points the first one took from
// another contour are dropped (see drop_curve_points_off). A working contour
// of which no contour of the outline holds more points than another (a loop
// cut off at crossings, its one corner shared by two contours) is left as the
// first refinement made it, and the others are refined all the same: such a
// loop once kept every loop from this pass, and a stroke's curve run cut at
// its own crossing, read straight into the cut along another contour's side,
// crossed that side 7 units from where the contours cross (a wedge of ink cut
// out of the union). A working contour that holds no point of the outline at
// all was moved off it (a part's points put on whole units): the points the
// other working contours share with the outline then tell nothing sure of
// where they came from (a loop rounded onto the grid may keep just one corner
// that lies on whole units in another contour too), and the pass gives up. A
// lens of a stroke once went to the contour it touched at one such corner;
// its curve points, far off that contour, were dropped, and refined against
// it the lens came out a needle, its ink lost. false, with nothing changed,
// where the outline has one contour, where no working contour holds more
// points of one contour than of any other, where one holds no point of the
// outline, or where the points do not fit in the working set. Uses
// d.grouping.
bool refine_loops_by_their_contours(HlDriverState &d, int n0, const std::vector<int16_t> &labels0,
                                    const std::vector<float> &x0, const std::vector<float> &y0) {
    using Span = std::pair<int, int>; // first point, one past the last
    const auto spans = [](int n, const int16_t *labels) {
        std::vector<Span> out;
        for (int i = 0; i < n;) {
            const int j = hl_next_contour_start(labels, i + 1, n);
            out.emplace_back(i, j);
            i = j;
        }
        return out;
    };
    const std::vector<Span> src = spans(n0, labels0.data());
    const std::vector<Span> own = spans(d.n, d.labels.data());
    if (src.size() < 2) return false;
    // The points of the outline, each with its contour, in order of x, y.
    struct Held {
        float x, y;
        std::size_t k;
        bool operator<(const Held &o) const {
            return x != o.x ? x < o.x : (y != o.y ? y < o.y : k < o.k);
        }
    };
    static thread_local std::vector<Held> held;
    held.clear();
    for (std::size_t k = 0; k < src.size(); ++k)
        for (int j = src[k].first; j < src[k].second; ++j)
            held.push_back({x0[static_cast<std::size_t>(j)], y0[static_cast<std::size_t>(j)], k});
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end(),
                           [](const Held &a, const Held &b) {
                               return a.x == b.x && a.y == b.y && a.k == b.k;
                           }),
               held.end());
    // The contour each working contour came from; none where two or more
    // contours hold as many of its points, and no contour more.
    const std::size_t none = src.size();
    std::vector<std::size_t> from(own.size(), 0);
    std::vector<int> count(src.size());
    bool any = false;
    for (std::size_t c = 0; c < own.size(); ++c) {
        std::fill(count.begin(), count.end(), 0);
        for (int i = own[c].first; i < own[c].second; ++i) {
            const Held p{d.x[static_cast<std::size_t>(i)], d.y[static_cast<std::size_t>(i)], 0};
            for (auto it = std::lower_bound(held.begin(), held.end(), p);
                 it != held.end() && it->x == p.x && it->y == p.y; ++it)
                ++count[it->k];
        }
        int best = 0, second = 0;
        for (std::size_t k = 0; k < src.size(); ++k) {
            if (count[k] > best) {
                second = best;
                best = count[k];
                from[c] = k;
            } else if (count[k] > second) {
                second = count[k];
            }
        }
        if (best == 0) return false;
        if (best == second)
            from[c] = none;
        else
            any = true;
    }
    if (!any) return false;
    static thread_local std::vector<int16_t> l, rl, sl;
    static thread_local std::vector<float> x, y, rx, ry, sx, sy;
    const auto room = static_cast<std::size_t>(HlDriverState::kMaxPoints);
    l.resize(room);
    x.resize(room);
    y.resize(room);
    rl.clear();
    rx.clear();
    ry.clear();
    for (std::size_t c = 0; c < own.size(); ++c) {
        if (from[c] == none) {
            rl.insert(rl.end(), d.labels.begin() + own[c].first, d.labels.begin() + own[c].second);
            rx.insert(rx.end(), d.x.begin() + own[c].first, d.x.begin() + own[c].second);
            ry.insert(ry.end(), d.y.begin() + own[c].first, d.y.begin() + own[c].second);
            continue;
        }
        const Span &s = src[from[c]];
        sl.assign(labels0.begin() + s.first, labels0.begin() + s.second);
        sx.assign(x0.begin() + s.first, x0.begin() + s.second);
        sy.assign(y0.begin() + s.first, y0.begin() + s.second);
        d.grouping.reset();
        int st = 0;
        hl_build_polygon(d.grouping, static_cast<int>(sl.size()), sl.data(), sx.data(), sy.data(),
                         st);
        if (st != 0) return false;
        int n = own[c].second - own[c].first;
        // The room left once the contours after this one have theirs.
        const int left = HlDriverState::kMaxPoints - static_cast<int>(rl.size()) -
                         (d.n - own[c].second);
        if (left < n) return false;
        std::copy(d.labels.begin() + own[c].first, d.labels.begin() + own[c].second, l.begin());
        std::copy(d.x.begin() + own[c].first, d.x.begin() + own[c].second, x.begin());
        std::copy(d.y.begin() + own[c].first, d.y.begin() + own[c].second, y.begin());
        drop_curve_points_off(d.grouping, n, l.data(), x.data(), y.data());
        refine_result(d.grouping, d.check, left, n, l.data(), x.data(), y.data(), 0.75, false,
                      nullptr, kAnyNotch);
        rl.insert(rl.end(), l.begin(), l.begin() + n);
        rx.insert(rx.end(), x.begin(), x.begin() + n);
        ry.insert(ry.end(), y.begin(), y.begin() + n);
    }
    d.n = static_cast<int>(rl.size());
    std::copy(rl.begin(), rl.end(), d.labels.begin());
    std::copy(rx.begin(), rx.end(), d.x.begin());
    std::copy(ry.begin(), ry.end(), d.y.begin());
    return true;
}

} // namespace

void hl_refine_working_points(HlDriverState &d, int n0, std::vector<int16_t> &labels0,
                              std::vector<float> &x0, std::vector<float> &y0) {
    // Every point of the outline the working points were made from bounds
    // them, inside other contours or not; the tolerance is half the
    // result's, as the result is refined against the working points in its
    // turn.
    // A contour whose reading strays from the contour it came from where
    // another contour runs beside it finds no stray against the whole
    // outline: it is refined against its own contour in a second pass, which
    // leaves every reading the first one brought within the tolerance of its
    // own contour as it is.
    d.grouping.reset();
    int st = 0;
    hl_build_polygon(d.grouping, n0, labels0.data(), x0.data(), y0.data(), st);
    if (st == 0) {
        refine_result(d.grouping, d.check, HlDriverState::kMaxPoints, d.n, d.labels.data(),
                      d.x.data(), d.y.data(), 0.75, false, nullptr, kAnyNotch);
        refine_loops_by_their_contours(d, n0, labels0, x0, y0);
    }
    d.grouping.reset();
}

} // namespace tov
