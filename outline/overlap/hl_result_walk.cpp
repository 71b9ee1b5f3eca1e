// The result walk of a combination: writes the traced and the whole result
// contours as a digitised outline with whole-unit coordinates. Between two
// crossings the walk keeps the points of the loaded outlines, and the arc
// joints of a curve run that is not written whole; near a crossing it thins
// out points that would crowd it and adds curve points where an arc was cut.
#include "outline/overlap/hl_contour_set_internal.h"
#include "outline/overlap/overlap_engine.h"

#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

constexpr float kNear = 625.f;    // 25 units, squared
constexpr float kShort = 2500.f;  // 50 units
constexpr float kMid = 10000.f;   // 100 units
constexpr float kLong = 40000.f;  // 200 units
constexpr float kCornerNear = 4.f; // 2 units, squared
constexpr float kStep = 50.f;     // chord of a curve point placed from an end
constexpr float kTightPiece = 400.f; // 20 units: a piece the loader may read as straight
constexpr float kBow = 2.f;       // a curve point this far off the chord is kept
constexpr float kCornerBow = 0.5f; // so too before a crossing on its run's end corner
constexpr float kLongPiece = 250000.f; // 500 units, squared
constexpr float kNeedleTan = 0.17633f; // tan(10 degrees)
constexpr float kSharpCos2 = 0.5f; // cos(45 degrees), squared: a sharp turn
// How far apart (units, squared) the two sides of a crossing may lie before
// the next piece's own start is written too: beyond the rounding to whole
// units.
constexpr float kSidesApart = 1.f;

float dist2(float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    return dx * dx + dy * dy;
}

struct Output {
    int capacity;
    int16_t *labels;
    float *x, *y;
    int count = 0;
    int status = 0;
    bool have_last = false;
    int lx = 0, ly = 0;

    // The point rounded to whole units, unless it repeats the last one
    // (append_rounded_point, inline: every point of the result comes here).
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    void put(int label, float px, float py, bool force = false) {
        if (status != 0) return;
        put_units(label, nint_f32(px), nint_f32(py), force);
    }
    // The point (ox, oy) in whole units, as put() writes it once rounded.
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    void put_units(int label, int ox, int oy, bool force = false) {
        if (status != 0) return;
        if (!force && have_last && ox == lx && oy == ly) {
            // A corner rounded onto the curve point before it stays a
            // corner: the contour turns there.
            if (label == 13 && labels[count - 1] == 14) labels[count - 1] = 13;
            return;
        }
        ++count;
        if (count > capacity) {
            status = 1;
            return;
        }
        labels[count - 1] = static_cast<int16_t>(label);
        x[count - 1] = static_cast<float>(ox);
        y[count - 1] = static_cast<float>(oy);
        lx = ox;
        ly = oy;
        have_last = true;
    }
};

struct Pt {
    float x, y;
};

class Walk {
  public:
    Walk(const HlContourSet &cs, Output &out, bool set1_written, bool whole_runs_alone)
        : cs_(cs), out_(out), x_(cs.x.data()), y_(cs.y.data()), r_(cs.r.data()),
          label_(cs.label.data()), kind_(cs.kind.data()), set1_written_(set1_written),
          whole_runs_alone_(whole_runs_alone) {}

    void piece(const HlResultPiece &pc);
    void whole_contour(int c);
    // Whether the walk, about to take piece pc, closes a crack at the
    // crossing before it (see below); pc then starts at its first point, as
    // a corner. prev_seg and prev_end are the last segment and the last
    // point of the piece before (0: none); start is where the contour's
    // points begin in the output.
    bool closes_crack(int prev_seg, int prev_end, const HlResultPiece &pc, int start);
    // Whether the contour walked now has two pieces only, both between the
    // same two crossings (a lens): flattened onto their chord, the two
    // would lie on one line and the lens would bound nothing.
    void set_lens(bool lens) { lens_ = lens; }

  private:
    // The points of the contour f..l written (with joints, the joints of its
    // biarcs too, as curve points).
    void write_whole_contour(int f, int l, bool joints = false);
    // Where the rounding to whole units of the contour f..l, written from
    // start on (with joints, as write_whole_contour writes it), put a curve
    // point beside a corner across the straight side that leaves the corner
    // on its other hand, or onto that side, while the curve point lay on
    // one side of it: a needle's tip, its two sides a fraction of a unit
    // apart a few units from it, comes out crossing itself there, by less
    // than the checks of a crossing read (the contact band of the kernels).
    // The curve point goes to the nearest grid point on the side it lay on.
    void keep_tip_curve_points_on_their_side(int f, int l, int start, bool joints);
    // Whether a written curve point of the contour f..l lies less than a
    // unit from the written point before or after it.
    bool curve_point_beside_neighbour(int f, int l) const;
    // Whether the points of contour c written from start on make a sliver
    // the result leaves out (see drop_flat_contours: a polygon thinner than
    // half a unit on average, holding curve points, whose arcs read thinner
    // than a unit on average) while the set reads the contour wider than
    // that: a thin lens whose only curve points lie near its tips, where
    // the rounding to whole units of one moves it towards the chord and
    // the arc through it by two or three times as much at its middle.
    bool written_flatter_than_read(int c, int start) const;
    // Where the points of contour c written from start on read, put on
    // whole units, more area away from the set's reading than a unit along
    // the length of its chords (a curve point less than a unit from its
    // corner turns the piece between them by tens of degrees, and the arcs
    // of its run may read straight), or as a sliver where the set's reading
    // is none (see written_flatter_than_read), the contour written with the
    // joints of its biarcs too, where that keeps nearer to the set's area.
    void keep_reading(int c, int start);
    static bool is_curve_label(int lab) { return lab == 14 || lab == 15; }

    const HlContourSet &cs_;
    Output &out_;
    const HlResultPiece *pc_ = nullptr;
    bool start_written_ = false;
    bool lens_ = false;
    // The set's arrays (the walk does not change the set).
    const float *x_, *y_, *r_;
    const int *label_, *kind_;
    // Set 1 holds an earlier combination's result (see HlCombination).
    bool set1_written_ = false;
    // Every curve run lying whole in a piece is written through its loaded
    // points alone (see hl_trace_result).
    bool whole_runs_alone_ = false;

    Pt at(int p) const { return {x_[p - 1], y_[p - 1]}; }
    int label(int p) const { return label_[p - 1]; }
    bool is_arc(int seg) const {
        return r_[seg - 1] != 0.f && hl_arc_kind(kind_[seg - 1]);
    }
    // Radius of segment seg signed for the walking direction.
    float walk_radius(int seg) const { return static_cast<float>(pc_->dir) * r_[seg - 1]; }

    // Curve points (14) on the arc of segment seg between A and B (walking
    // order): none below 50 units, the arc's midpoint up to 200 units, else
    // the two points 50 units from either end.
    void arc_points(Pt a, Pt b, int seg) {
        if (!is_arc(seg)) return;
        const float d = dist2(a.x, a.y, b.x, b.y);
        if (d < kShort) return;
        const float rd = walk_radius(seg);
        if (d <= kLong) {
            float mx = 0.f, my = 0.f;
            arc_midpoint(a.x, a.y, b.x, b.y, rd, 1, mx, my);
            out_.put(14, mx, my);
            return;
        }
        float px = 0.f, py = 0.f, qx = 0.f, qy = 0.f;
        rotate_by_chord(a.x, a.y, rd, cs_.cx[seg - 1], cs_.cy[seg - 1], kStep, px, py);
        rotate_by_chord(b.x, b.y, -rd, cs_.cx[seg - 1], cs_.cy[seg - 1], kStep, qx, qy);
        out_.put(14, px, py);
        out_.put(14, qx, qy);
    }

    // The midpoint of the arc of segment seg from A to B (walking order) as
    // a curve point, where it lies farther than kBow off the chord A-B: an
    // arc too short for arc_points to give a point of its own may still bow
    // by units (a tight bowl arc cut 40 units from its end, 3 units off its
    // chord), and written through its ends alone it would be read along
    // that chord.
    void bowing_arc_middle(Pt a, Pt b, int seg) {
        if (!is_arc(seg)) return;
        const Pt m = arc_middle(a, b, seg);
        const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const float cross = dx * (m.y - a.y) - dy * (m.x - a.x);
        if (len2 > 0.f && cross * cross > kBow * kBow * len2) out_.put(14, m.x, m.y);
    }

    // The curve point between A and B on segment seg placed from A: 50 units
    // along the arc (toward B when forward is true, else backward from A), or
    // the midpoint of A and B on a straight segment.
    Pt point_from(Pt a, Pt b, int seg, bool forward) const {
        if (!is_arc(seg)) return {0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
        const float rd = forward ? walk_radius(seg) : -walk_radius(seg);
        Pt p{a.x, a.y};
        rotate_by_chord(a.x, a.y, rd, cs_.cx[seg - 1], cs_.cy[seg - 1], kStep, p.x, p.y);
        return p;
    }

    // The midpoint of the arc of segment seg from A to B (walking order).
    Pt arc_middle(Pt a, Pt b, int seg) const {
        Pt m{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
        if (is_arc(seg)) arc_midpoint(a.x, a.y, b.x, b.y, walk_radius(seg), 1, m.x, m.y);
        return m;
    }

    void general(const HlResultPiece &pc, bool k_straight, bool p_straight);

    // Whether the short way piece() writes a piece of two points near its
    // crossings K and P (s and e; the corner s where it stays, the curve
    // points of the arc between s and e) writes nothing between K and P
    // while s or e lies farther than kBow from the chord K-P: the piece
    // would be read along that chord, and a lens that short between two
    // contours crossing twice (a bowl's arc round a thin triangle's side,
    // 4 units off it over 20) would close up. general() keeps such a point.
    bool chord_cuts_bow(const HlResultPiece &pc, Pt K, Pt P, Pt S, Pt E, bool k_straight) const {
        const int s = pc.points.front();
        const int seg = hl_walk_segment(cs_, pc.contour, s, pc.dir);
        if (!is_arc(seg)) return false;
        if (label(s) == 13 && (k_straight || dist2(K.x, K.y, S.x, S.y) > kCornerNear))
            return false;
        if (!(dist2(S.x, S.y, E.x, E.y) < kShort)) return false;
        const float dx = P.x - K.x, dy = P.y - K.y, len2 = dx * dx + dy * dy;
        if (!(len2 > 0.f)) return false;
        // A side of a lens keeps its bow where the rounding to whole units
        // can: half a unit off the chord.
        const float bow = lens_ ? 0.5f : kBow;
        for (const Pt q : {S, E}) {
            const float cross = dx * (q.y - K.y) - dy * (q.x - K.x);
            if (cross * cross > bow * bow * len2) return true;
        }
        return false;
    }

    // Whether the loaded outline reads curve point p of contour c as a kink:
    // the loader gives a curve piece no arcs when they would be tighter than
    // 10 units, so a curve point next to a point at most 20 units away (a
    // corner a few units along a stroke's edge) can be read as two straight
    // pieces meeting at an angle. Where they turn by more than two degrees,
    // the point written as a curve point would be read back as a curve
    // bowing away from both lines; it is written as the corner it was read as.
    bool kinked(int c, int p) const {
        float ax = 0.f, ay = 0.f, bx = 0.f, by = 0.f;
        if (!straight_pieces(c, p, ax, ay, bx, by)) return false;
        if (std::min(ax * ax + ay * ay, bx * bx + by * by) > kTightPiece) return false;
        const float cross = ax * by - ay * bx, dot = ax * bx + ay * by;
        return std::fabs(cross) > 0.035f * std::fabs(dot) || dot <= 0.f;
    }

    // Whether the loaded outline reads curve point p of contour c as a cusp:
    // two straight pieces, however long, that turn back by more than a right
    // angle there (a curve run of a stroke's end folding back on itself).
    // Beside a crossing it is the corner it is read as: left out, or written
    // as a curve point, its tip would be cut off.
    bool cusp(int c, int p) const {
        float ax = 0.f, ay = 0.f, bx = 0.f, by = 0.f;
        return straight_pieces(c, p, ax, ay, bx, by) && ax * bx + ay * by < 0.f;
    }

    // Whether the crossing X, next to curve point p of contour c, lies on
    // the loaded corner that follows p along the walk (way dir): within a
    // unit of it and rounding onto it, as where two contours meet at a
    // corner of both. The arc into the corner is then not cut: written
    // through p and the crossing (that corner on whole units), it is read
    // as loaded. Left out as a point crowding a cut, p would take the tip
    // of the arc with it where it bows off the chord from the point written
    // before it (an arc turning tightly into the corner would be read along
    // that chord, units inside it); where it does not (by more than the
    // rounding to whole units, see bows_into_corner), it goes as before.
    bool crossing_on_next_corner(int c, int p, int dir, Pt X) const {
        const int q = hl_walk_next(cs_, c, p, dir);
        if (label(p) != 14 || label(q) != 13) return false;
        const Pt Q = at(q);
        return dist2(X.x, X.y, Q.x, Q.y) < kSidesApart && nint_f32(X.x) == nint_f32(Q.x) &&
               nint_f32(X.y) == nint_f32(Q.y);
    }

    // Where both pieces of contour c at point p are straight: true, with
    // (ax, ay) the piece into p and (bx, by) the piece out of it.
    bool straight_pieces(int c, int p, float &ax, float &ay, float &bx, float &by) const {
        const int in = hl_walk_segment(cs_, c, p, -1), out = hl_walk_segment(cs_, c, p, 1);
        if (is_arc(in) || is_arc(out)) return false;
        const int a = hl_walk_next(cs_, c, p, -1), b = hl_walk_next(cs_, c, p, 1);
        ax = x_[p - 1] - x_[a - 1];
        ay = y_[p - 1] - y_[a - 1];
        bx = x_[b - 1] - x_[p - 1];
        by = y_[b - 1] - y_[p - 1];
        return true;
    }
};

void Walk::whole_contour(int c) {
    const int f = cs_.contour_first(c), l = cs_.contour_last(c);
    const int start = out_.count;
    write_whole_contour(f, l);
    if (out_.status == 0) keep_reading(c, start);
}

bool Walk::curve_point_beside_neighbour(int f, int l) const {
    // The labelled points (those written) in their order, the first after
    // the last.
    int first = 0, before = 0, last = 0;
    for (int p = f; p <= l; ++p) {
        if (label(p) == 0) continue;
        if (first == 0) first = p;
        if (before != 0 && (is_curve_label(label(p)) || is_curve_label(label(before))) &&
            dist2(x_[p - 1], y_[p - 1], x_[before - 1], y_[before - 1]) < 1.f)
            return true;
        before = last = p;
    }
    return first != 0 && last != first &&
           (is_curve_label(label(first)) || is_curve_label(label(last))) &&
           dist2(x_[first - 1], y_[first - 1], x_[last - 1], y_[last - 1]) < 1.f;
}

bool Walk::written_flatter_than_read(int c, int start) const {
    // The written polygon first: twice its area, the length of its sides,
    // and whether it holds a curve point.
    const int m = out_.count - start;
    if (m < 4) return false;
    const float *wx = out_.x + start, *wy = out_.y + start;
    double area2 = 0.0, bound = 0.0;
    bool curved = false;
    // The length of the sides is wanted only where the polygon is curved and
    // its area is small beside a bound of that length: each side's |dx| +
    // |dy|, raised by 2^-30 of itself, is no shorter than the side as
    // std::hypot gives it (the exact length is at most |dx| + |dy|, and
    // hypot is within an ulp of it; the two roundings of the bound lose less
    // than the raise), and sums of terms no smaller, in the same order, are
    // no smaller. Where twice the area reaches half the bound, it reaches
    // half the length too: the answer is no without the length.
    constexpr double kRaise = 1.0 + 1.0 / (1 << 30);
    for (int k = 0; k + 1 < m; ++k) {
        const double dx = static_cast<double>(wx[k + 1]) - wx[k],
                     dy = static_cast<double>(wy[k + 1]) - wy[k];
        area2 += static_cast<double>(wx[k]) * wy[k + 1] - static_cast<double>(wx[k + 1]) * wy[k];
        bound += (std::fabs(dx) + std::fabs(dy)) * kRaise;
        curved = curved || is_curve_label(out_.labels[start + k]);
    }
    if (!curved || std::fabs(area2) >= 0.5 * bound) return false;
    double sides = 0.0;
    for (int k = 0; k + 1 < m; ++k)
        sides += std::hypot(static_cast<double>(wx[k + 1]) - wx[k],
                            static_cast<double>(wy[k + 1]) - wy[k]);
    if (!(std::fabs(area2) < 0.5 * sides)) return false;
    // The set's reading: twice its area over the length of its chords is
    // at least a unit.
    const int f = cs_.contour_first(c), l = cs_.contour_last(c);
    double length = 0.0;
    for (int p = f; p <= l; ++p) {
        const int q = p == l ? f : p + 1;
        length += std::hypot(static_cast<double>(x_[q - 1]) - x_[p - 1],
                             static_cast<double>(y_[q - 1]) - y_[p - 1]);
    }
    const double set_area = static_cast<double>(cs_.area[static_cast<std::size_t>(c - 1)]) / 2.0;
    if (!(std::fabs(set_area) >= 0.5 * length)) return false;
    double read = 0.0, chords = 0.0;
    return hl_contour_reading_area(m, out_.labels + start, wx, wy, read, &chords) &&
           std::fabs(read) < 0.5 * chords;
}

void Walk::keep_reading(int c, int start) {
    const int f = cs_.contour_first(c), l = cs_.contour_last(c);
    const bool beside = curve_point_beside_neighbour(f, l);
    if (!beside && !written_flatter_than_read(c, start)) return;
    // The set's reading: twice its area, and the length of its chords.
    const double area = static_cast<double>(cs_.area[static_cast<std::size_t>(c - 1)]) / 2.0;
    double length = 0.0;
    for (int p = f; p <= l; ++p) {
        const int q = p == l ? f : p + 1;
        length += std::hypot(static_cast<double>(x_[q - 1]) - x_[p - 1],
                             static_cast<double>(y_[q - 1]) - y_[p - 1]);
    }
    const auto off = [&](int from) {
        double read = 0.0;
        if (!hl_contour_reading_area(out_.count - from, out_.labels + from, out_.x + from,
                                     out_.y + from, read))
            return -1.0;
        return std::fabs(read - area);
    };
    // (A contour written too small to read is left to the checks after.)
    const double written = off(start);
    if (written < 0.0 || (beside && written <= length)) return;
    // Written again after it, with the joints of its biarcs as curve points:
    // they lie on the reading, and the arcs through them keep to it.
    const int again = out_.count;
    const bool have_last = out_.have_last;
    const int lx = out_.lx, ly = out_.ly;
    write_whole_contour(f, l, true);
    if (out_.status != 0) return;
    const double joined = off(again);
    const int m = out_.count - again;
    if (joined >= 0.0 && joined < written) {
        // It takes the first's place.
        std::copy(out_.labels + again, out_.labels + out_.count, out_.labels + start);
        std::copy(out_.x + again, out_.x + out_.count, out_.x + start);
        std::copy(out_.y + again, out_.y + out_.count, out_.y + start);
        out_.count = start + m;
    } else {
        out_.count = again;
        out_.have_last = have_last;
        out_.lx = lx;
        out_.ly = ly;
    }
}

void Walk::write_whole_contour(int f, int l, bool joints) {
    const int start = out_.count;
    out_.have_last = false;
    out_.put(12, x_[f - 1], y_[f - 1]);
    int p = f + 1;
#if defined(__SSE2__)
    // Four points at a time where the coordinates of those labelled (the
    // points written) are whole numbers in the int range, as in a contour of
    // an earlier result: rounded, they are their truncations, made side by
    // side. A lane out of that range, or no number, truncates to the int
    // range's low end, which equals only itself; the four points are then
    // rounded one by one.
    alignas(16) int ux[4], uy[4];
    for (; !joints && p + 3 <= l; p += 4) {
        const __m128 vx = _mm_loadu_ps(x_ + p - 1), vy = _mm_loadu_ps(y_ + p - 1);
        const __m128i tx = _mm_cvttps_epi32(vx), ty = _mm_cvttps_epi32(vy);
        const __m128i labels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(label_ + p - 1));
        const __m128 unlabelled = _mm_castsi128_ps(_mm_cmpeq_epi32(labels, _mm_setzero_si128()));
        const __m128 same = _mm_and_ps(_mm_cmpeq_ps(_mm_cvtepi32_ps(tx), vx),
                                       _mm_cmpeq_ps(_mm_cvtepi32_ps(ty), vy));
        if (_mm_movemask_ps(_mm_or_ps(same, unlabelled)) != 0xF) {
            for (int q = p; q < p + 4; ++q)
                if (label(q) != 0) out_.put(label(q), x_[q - 1], y_[q - 1]);
            continue;
        }
        _mm_store_si128(reinterpret_cast<__m128i *>(ux), tx);
        _mm_store_si128(reinterpret_cast<__m128i *>(uy), ty);
        for (int m = 0; m < 4; ++m)
            if (label(p + m) != 0) out_.put_units(label(p + m), ux[m], uy[m]);
    }
#endif
    for (; p <= l; ++p) {
        if (label(p) != 0)
            out_.put(label(p), x_[p - 1], y_[p - 1]);
        else if (joints && p > f && is_arc(p - 1) && is_arc(p))
            out_.put(14, x_[p - 1], y_[p - 1]);
    }
    out_.put(label(f), x_[f - 1], y_[f - 1], true);
    if (out_.status == 0) keep_tip_curve_points_on_their_side(f, l, start, joints);
}

void Walk::keep_tip_curve_points_on_their_side(int f, int l, int start, bool joints) {
    // The written points (the closing repeat of the first aside), taken
    // round the contour.
    const int m = out_.count - start - 1;
    if (m < 3) return;
    const int16_t *wl = out_.labels + start;
    float *wx = out_.x + start, *wy = out_.y + start;
    const auto at_w = [m](int i) { return ((i % m) + m) % m; };
    // The first point is written as a start (12) whatever it is; the
    // closing point tells what it is.
    const auto lab = [wl, m](int i) { return i == 0 ? wl[m] : wl[i]; };
    const auto corner = [&](int i) { return lab(i) == 12 || lab(i) == 13; };
    // Twice the signed area of the triangle (a, b, c): c's side of a-b.
    const auto side = [](double ax, double ay, double bx, double by, double cx, double cy) {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    };
    // The set points the written points come from (found once some curve
    // point is put near the side beside its corner): put() leaves out a
    // point that rounds onto the one before it.
    static thread_local std::vector<int> from;
    from.clear();
    for (int t = 0; t < m; ++t) {
        if (!corner(t)) continue;
        for (const int way : {1, -1}) {
            const int c = at_w(t + way), o = at_w(t - way), nx = at_w(t + 2 * way);
            if (c == o || nx == t || !is_curve_label(lab(c)) || !corner(o)) continue;
            const double tx = wx[t], ty = wy[t], ox = wx[o], oy = wy[o];
            const double len2 = (ox - tx) * (ox - tx) + (oy - ty) * (oy - ty);
            if (!(len2 > 0.0)) continue;
            const double along = (wx[c] - tx) * (ox - tx) + (wy[c] - ty) * (oy - ty);
            const double s1 = side(tx, ty, ox, oy, wx[c], wy[c]);
            // Within a unit of the side, beside it (not beyond its ends).
            if (!(along > 0.0 && along < len2) || s1 * s1 > len2) continue;
            if (from.empty()) {
                int last_x = 0, last_y = 0;
                for (int p = f; p <= l; ++p) {
                    const bool written =
                        p == f || label(p) != 0 || (joints && is_arc(p - 1) && is_arc(p));
                    if (!written) continue;
                    const int ux = nint_f32(x_[p - 1]), uy = nint_f32(y_[p - 1]);
                    if (p > f && ux == last_x && uy == last_y) continue;
                    from.push_back(p);
                    last_x = ux;
                    last_y = uy;
                }
                if (static_cast<int>(from.size()) != m) return; // not as written
            }
            // The side as the set has it: one straight segment from the
            // corner's point to the other's.
            const int pt = from[static_cast<std::size_t>(t)];
            const int po = from[static_cast<std::size_t>(o)];
            const int pc = from[static_cast<std::size_t>(c)];
            const int after = pt == l ? f : pt + 1, before = pt == f ? l : pt - 1;
            const int seg = way > 0 ? before : pt;
            if ((way > 0 ? before : after) != po || is_arc(seg)) continue;
            const Pt T = at(pt), O = at(po), C = at(pc);
            const double s0 = side(T.x, T.y, O.x, O.y, C.x, C.y);
            if (s0 == 0.0 || s0 * s1 > 0.0) continue;
            // The point after it stays on that side, or the contour crosses
            // the side further on anyway.
            if (side(tx, ty, ox, oy, wx[nx], wy[nx]) * s0 <= 0.0) continue;
            // The nearest grid point a step around it on that side, none of
            // its neighbours.
            float bx = 0.f, by = 0.f, best = 0.f;
            bool found = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const float qx = wx[c] + static_cast<float>(dx);
                    const float qy = wy[c] + static_cast<float>(dy);
                    if (side(tx, ty, ox, oy, qx, qy) * s0 <= 0.0) continue;
                    if ((qx == wx[t] && qy == wy[t]) || (qx == wx[nx] && qy == wy[nx])) continue;
                    const float d = dist2(C.x, C.y, qx, qy);
                    if (found && d >= best) continue;
                    found = true;
                    best = d;
                    bx = qx;
                    by = qy;
                }
            if (!found) continue;
            wx[c] = bx;
            wy[c] = by;
            if (c == 0) {
                // The start moves its closing point with it.
                wx[m] = bx;
                wy[m] = by;
                out_.lx = static_cast<int>(bx);
                out_.ly = static_cast<int>(by);
            }
        }
    }
}

// A crack of the result: the piece before the crossing runs straight from a
// corner into the ink, and the piece after it straight back out to a point
// that rounds onto that corner, the two sides of the crossing less than a
// unit apart. The slit between them is narrower than a unit along its whole
// length and bounds no area the rounding to whole units can keep: written,
// its bottom would be a corner with the side back out left to the curve
// after it, which would cut a notch across the ink beside the crack. The
// crossing written last (from start on) goes, and the walk goes on from
// the corner.
bool Walk::closes_crack(int prev_seg, int prev_end, const HlResultPiece &pc, int start) {
    if (pc.direct || pc.points.empty() || prev_seg < 1 || prev_end < 1) return false;
    if (is_arc(prev_seg) || is_arc(pc.from_seg)) return false;
    const int s = pc.points.front(), e = prev_end;
    if (label(s) == 0 || label(e) != 13) return false;
    // The crossing and, before it, the corner of the piece before.
    const int k = out_.count - 1;
    if (k - 1 < start || out_.labels[k - 1] != 13) return false;
    const Pt S = at(s), E = at(e);
    if (!(dist2(S.x, S.y, E.x, E.y) < 1.f) || nint_f32(S.x) != nint_f32(E.x) ||
        nint_f32(S.y) != nint_f32(E.y))
        return false;
    if (out_.x[k - 1] != static_cast<float>(nint_f32(E.x)) ||
        out_.y[k - 1] != static_cast<float>(nint_f32(E.y)))
        return false;
    if (dist2(S.x, S.y, pc.ex, pc.ey) > kNear) return false;
    out_.count = k;
    out_.lx = nint_f32(E.x);
    out_.ly = nint_f32(E.y);
    start_written_ = true;
    return true;
}

void Walk::piece(const HlResultPiece &pc) {
    pc_ = &pc;
    // Only the general walk reads a crack closed before the piece.
    const bool closed = start_written_;
    start_written_ = false;
    const Pt K{pc.ex, pc.ey}, P{pc.fx, pc.fy};
    const int c = pc.contour;
    const bool k_straight = !is_arc(pc.from_seg) || (pc.direct && pc.chord);
    const bool p_straight = !is_arc(pc.to_seg);
    if (pc.direct) {
        if (!pc.chord) arc_points(K, P, pc.from_seg);
        return;
    }
    const std::size_t n = pc.points.size();
    if (n == 0) return;
    const bool around = pc.from_seg == pc.to_seg;
    const int s = pc.points.front(), e = pc.points.back();
    const Pt S = at(s), E = at(e);
    if (n == 1 && label(s) != 13 && !around) {
        const float q = dist2(K.x, K.y, S.x, S.y), u = dist2(P.x, P.y, S.x, S.y);
        if (!(q > kNear && u > kNear)) {
            // The cut arc from the point to the far crossing keeps its bow
            // where it is too short for curve points of its own.
            if (u > kNear) {
                if (u < kShort || p_straight) {
                    out_.put(13, S.x, S.y);
                    if (!p_straight) bowing_arc_middle(S, P, pc.to_seg);
                } else {
                    arc_points(S, P, pc.to_seg);
                }
            } else {
                if (q < kShort || k_straight) {
                    if (!k_straight) bowing_arc_middle(K, S, pc.from_seg);
                    out_.put(13, S.x, S.y);
                } else {
                    arc_points(K, S, pc.from_seg);
                }
            }
            return;
        }
    }
    if (n == 2 && dist2(K.x, K.y, S.x, S.y) <= kNear && dist2(P.x, P.y, E.x, E.y) <= kNear &&
        label(e) != 13 && !(label(s) == 15 && label(e) == 15) &&
        !chord_cuts_bow(pc, K, P, S, E, k_straight)) {
        const int seg = hl_walk_segment(cs_, c, s, pc.dir);
        if (is_arc(seg)) {
            // A corner stays where general() keeps it: after a straight cut
            // or apart from the crossing. Left out, the arc would be read
            // from the crossing and cut the corner off.
            if (label(s) == 13 && (k_straight || dist2(K.x, K.y, S.x, S.y) > kCornerNear))
                out_.put(13, S.x, S.y);
            arc_points(S, E, seg);
        } else {
            out_.put(13, S.x, S.y);
            out_.put(13, E.x, E.y);
        }
        return;
    }
    start_written_ = closed;
    general(pc, k_straight, p_straight);
}

// The general case: s, the labelled points after it and e, thinned and
// completed near the two crossings.
void Walk::general(const HlResultPiece &pc, bool k_straight, bool p_straight) {
    const Pt K{pc.ex, pc.ey}, P{pc.fx, pc.fy};
    const int c = pc.contour, dir = pc.dir;
    const std::size_t n = pc.points.size();
    // Kept from piece to piece; lab and keep are read only where they are
    // written first (their first n), so they only grow.
    static thread_local std::vector<int> lab;
    static thread_local std::vector<char> keep;
    if (lab.size() < n) lab.resize(n);
    if (keep.size() < n) keep.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        lab[i] = label(pc.points[i]);
        keep[i] = 1;
    }
    // The end of a crack closed before this piece: its first point is the
    // corner the crack ran from, written again where it rounds.
    if (start_written_) lab[0] = 13;
    start_written_ = false;
    bool pre = false, post = false, after_s = false, before_e = false;
    bool pre_arc = false, post_arc = false;
    Pt pre_pt{}, post_pt{}, after_s_pt{}, before_e_pt{};

    // The points of the walk by their place in the piece: K before the first,
    // P after the last, both written as corners.
    auto walk_pt = [&](std::ptrdiff_t i) {
        if (i < 0) return K;
        if (i >= static_cast<std::ptrdiff_t>(n)) return P;
        return at(pc.points[static_cast<std::size_t>(i)]);
    };
    auto walk_label = [&](std::ptrdiff_t i) {
        if (i < 0 || i >= static_cast<std::ptrdiff_t>(n)) return 13;
        return label(pc.points[static_cast<std::size_t>(i)]);
    };
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(n) - 1;
    // The nearest point written before (after) place i: a labelled point
    // kept, else the crossing.
    auto written_before = [&](std::ptrdiff_t i) {
        for (std::ptrdiff_t k = i - 1; k >= 0; --k)
            if (lab[static_cast<std::size_t>(k)] != 0 && keep[static_cast<std::size_t>(k)])
                return walk_pt(k);
        return K;
    };
    auto written_after = [&](std::ptrdiff_t i) {
        for (std::ptrdiff_t k = i + 1; k <= last; ++k)
            if (lab[static_cast<std::size_t>(k)] != 0 && keep[static_cast<std::size_t>(k)])
                return walk_pt(k);
        return P;
    };
    // Whether Q lies farther than kBow from the chord A-B: left out, the
    // outline would be read along that chord (a round cap a few units across
    // cut near its end would lose its bulge).
    auto bows_by = [](Pt q, Pt a, Pt b, float bow) {
        const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const float cross = dx * (q.y - a.y) - dy * (q.x - a.x);
        if (!(len2 > 0.f)) return dist2(q.x, q.y, a.x, a.y) > bow * bow;
        return cross * cross > bow * bow * len2;
    };
    auto bows = [&](Pt q, Pt a, Pt b) { return bows_by(q, a, b, kBow); };
    // A curve point before a crossing on the corner its run turns into (see
    // crossing_on_next_corner) ends an arc the crossing does not cut: left
    // out, the run would be read along the chord from the point written
    // before it, and the next step's reading, which takes that chord for the
    // run, may leave out the curve point before it in turn, each step within
    // kBow of its own source but units off the outline loaded first. It stays
    // where it lies off that chord by more than the rounding to whole units.
    auto bows_into_corner = [&](Pt q, Pt a, Pt b) { return bows_by(q, a, b, kCornerBow); };

    // Whether the walk A-B-C turns back at B by more than a right angle.
    auto turns_back = [](Pt a, Pt b, Pt q) {
        return (b.x - a.x) * (q.x - b.x) + (b.y - a.y) * (q.y - b.y) < 0.f;
    };
    // Whether the walk A-B-C turns at B by more than 45 degrees (see
    // kSharpCos2), or back.
    auto turns_sharply = [](Pt a, Pt b, Pt q) {
        const float ux = b.x - a.x, uy = b.y - a.y, vx = q.x - b.x, vy = q.y - b.y;
        const float dot = ux * vx + uy * vy;
        return dot < 0.f || dot * dot < kSharpCos2 * (ux * ux + uy * uy) * (vx * vx + vy * vy);
    };

    // Start: s and the two points after it along the walk.
    {
        const int s = pc.points.front();
        const Pt S = at(s), F1 = walk_pt(1), F2 = walk_pt(2);
        const int l1 = walk_label(1);
        const float d = dist2(K.x, K.y, S.x, S.y);
        const bool tangent = lab[0] == 15 && (l1 == 13 || l1 == 15);
        const bool arc_tangent = lab[0] == 15 && !k_straight && d < kMid;
        // A curve point read as a kink or a cusp (see kinked, cusp) whose
        // tip stands off the chord of its neighbours is the corner it is read
        // as: left out near the crossing, the tip would be cut off.
        const bool kink =
            lab[0] == 14 && d <= kNear && (kinked(c, s) || cusp(c, s)) && bows(S, K, F1);
        // A corner near the crossing where the walk turns back is a tip (a
        // counter's tip between two sides, the crossing a unit or two back
        // along the cut arc): left out, the tip would be cut off along the
        // chord from the crossing, by as much as the corner lies off it,
        // beside what the rounding of the crossings already took there.
        const bool tip = lab[0] == 13 && d <= kCornerNear && turns_back(K, S, F1) &&
                         bows_by(S, K, F1, kCornerBow);
        if ((lab[0] == 13 || kink) && (k_straight || d > kCornerNear || tip)) {
            // A corner stays as it is: after a straight cut, apart from the
            // crossing (leaving it out would cut its corner off), or at a
            // tip. The cut arc up to it keeps its curve points.
            pre_arc = !k_straight;
        } else if (d <= kNear && !(lab[0] == 14 && crossing_on_next_corner(c, s, -dir, K) &&
                                   bows_into_corner(S, K, written_after(0)))) {
            if (tangent || arc_tangent) {
                lab[0] = 13;
            } else {
                keep[0] = false;
                const int seg = hl_walk_segment(cs_, c, s, dir);
                if (dist2(S.x, S.y, F1.x, F1.y) > kMid) {
                    after_s = true;
                    after_s_pt = point_from(S, F1, seg, true);
                    // A tip: the walk turns back at s, and s stands off the
                    // chord from the crossing to the curve point placed after
                    // it. Left out, the tip would be cut off along that chord.
                    // So too where the cut arc ends at s in a straight side:
                    // the point put in lies on that side, and the chord to it
                    // from the crossing cuts off the corner the arc and the
                    // side make at s.
                    if ((turns_back(K, S, F1) || (!k_straight && !is_arc(seg))) &&
                        bows(S, K, after_s_pt)) {
                        keep[0] = true;
                        if (lab[0] == 0) lab[0] = 14;
                    }
                } else if (n > 1 && lab[1] == 0 && dist2(F1.x, F1.y, F2.x, F2.y) >= kNear) {
                    lab[1] = 14;
                    // The arc joint after s is written in its place. A tip
                    // (a curve point at a tight turn beside the crossing: the
                    // walk turns at s by more than 45 degrees, as at a
                    // needle's tip or a lobe's round end poking a few units
                    // out of the contour the crossing leaves, and s stands
                    // off the chord from the crossing to that joint) stays,
                    // as above: left out, the tip would be cut off, and the
                    // run read from the crossing through the joint would
                    // pass units inside it.
                    if (turns_sharply(K, S, F1) && bows(S, K, F1)) {
                        keep[0] = true;
                        if (lab[0] == 0) lab[0] = 14;
                    }
                } else if (n > 1 && lab[1] != 13 && dist2(S.x, S.y, F1.x, F1.y) > kNear &&
                           is_arc(seg)) {
                    // The arc from the point left out to the next keeps a
                    // curve point in its middle: without it the run would be
                    // read from the crossing through too few points. A
                    // straight side there gets no such point: s stays where
                    // it stands off the chord to the next point written
                    // (below), else the chord would cut off its corner.
                    after_s = true;
                    after_s_pt = arc_middle(S, F1, seg);
                } else if (bows(S, K, written_after(0))) {
                    keep[0] = true;
                    if (lab[0] == 0) lab[0] = 14;
                }
            }
        } else if (d < kMid) {
            if (tangent || arc_tangent) {
                lab[0] = 13;
            } else if (lab[0] == 0 && dist2(S.x, S.y, F1.x, F1.y) >= kNear) {
                lab[0] = 14;
                // The joint is the only curve point of a run from the
                // crossing to the corner after it: the run would be read
                // through a point a few units from its end, along a chord
                // to the corner that misses the arc's bow. Where the arc to
                // the corner bows off that chord, its middle goes in.
                const int seg = hl_walk_segment(cs_, c, s, dir);
                if (n > 1 && lab[1] == 13 && is_arc(seg)) {
                    const Pt M = arc_middle(S, F1, seg);
                    if (bows(M, S, F1)) {
                        after_s = true;
                        after_s_pt = M;
                    }
                }
            }
        } else if (k_straight && lab[0] == 15) {
            if (tangent) lab[0] = 13;
        } else {
            pre = true;
            pre_pt = point_from(K, S, pc.from_seg, true);
        }
    }
    // End: e and the two points before it, mirrored.
    {
        const std::size_t j = n - 1;
        const int e = pc.points.back();
        const Pt E = at(e), G1 = walk_pt(last - 1), G2 = walk_pt(last - 2);
        const int g1 = walk_label(last - 1);
        const float d = dist2(P.x, P.y, E.x, E.y);
        const int le = n == 1 ? label(e) : lab[j];
        const bool tangent = le == 15 && (g1 == 13 || g1 == 15);
        const bool arc_tangent = le == 15 && !p_straight && d < kMid;
        const bool kink =
            le == 14 && d <= kNear && (kinked(c, e) || cusp(c, e)) && bows(E, G1, P);
        // Mirrored: a corner at a tip stays.
        const bool tip = le == 13 && d <= kCornerNear && turns_back(G1, E, P) &&
                         bows_by(E, G1, P, kCornerBow);
        if ((le == 13 || kink) && (p_straight || d > kCornerNear || tip)) {
            post_arc = !p_straight;
        } else if (d <= kNear && !(le == 14 && crossing_on_next_corner(c, e, dir, P) &&
                                   bows_into_corner(E, written_before(last), P))) {
            if (tangent || arc_tangent) {
                lab[j] = 13;
                if (n == 1) keep[j] = true;
            } else {
                if (n > 1) keep[j] = false;
                const int seg = hl_walk_segment(cs_, c, e, -dir);
                if (dist2(E.x, E.y, G1.x, G1.y) > kMid) {
                    before_e = n > 1;
                    before_e_pt = point_from(E, G1, seg, false);
                    // Mirrored: a tip at e stays, and so does the corner of a
                    // straight side and the cut arc after it.
                    if (n > 1 && (turns_back(G1, E, P) || (!p_straight && !is_arc(seg))) &&
                        bows(E, before_e_pt, P)) {
                        keep[j] = true;
                        if (lab[j] == 0) lab[j] = 14;
                    }
                } else if (n > 1 && lab[j - 1] == 0 && dist2(G1.x, G1.y, G2.x, G2.y) >= kNear) {
                    lab[j - 1] = 14;
                    // Mirrored: a tip at e stays.
                    if (turns_sharply(G1, E, P) && bows(E, G1, P)) {
                        keep[j] = true;
                        if (lab[j] == 0) lab[j] = 14;
                    }
                } else if (n > 1 && lab[j - 1] != 13 && dist2(E.x, E.y, G1.x, G1.y) > kNear &&
                           is_arc(seg)) {
                    // Mirrored: the middle of the arc before the point left
                    // out (on a straight side, e stays where it bows).
                    before_e = true;
                    before_e_pt = arc_middle(G1, E, seg);
                } else if (n > 1 && bows(E, written_before(last), P)) {
                    keep[j] = true;
                    if (lab[j] == 0) lab[j] = 14;
                }
            }
        } else if (d < kMid) {
            if (tangent || arc_tangent) {
                lab[j] = 13;
            } else if (le == 0 && dist2(E.x, E.y, G1.x, G1.y) >= kNear) {
                lab[j] = 14;
                // Mirrored: the middle of the arc from the corner before a
                // lone joint, where it bows off the chord to the joint.
                const int seg = hl_walk_segment(cs_, c, e, -dir);
                if (n > 1 && lab[j - 1] == 13 && is_arc(seg)) {
                    const Pt M = arc_middle(G1, E, seg);
                    if (bows(M, G1, E)) {
                        before_e = true;
                        before_e_pt = M;
                    }
                }
            }
        } else if (p_straight && le == 15) {
            if (tangent) lab[j] = 13;
        } else {
            post = true;
            post_pt = point_from(P, E, pc.to_seg, false);
        }
    }

    // A piece between two crossings that kept none of its points is written
    // as the straight chord between them. Where both of a lens's sides bow
    // less than kBow from that chord (two strokes' edges crossing twice at a
    // small angle, a gap of a few units between them), the lens would close
    // up into a contour of two points, dropped as flat, and the gap filled:
    // the point of the piece farthest from the chord stays.
    if (!pre && !post && !after_s && !before_e && !pre_arc && !post_arc &&
        dist2(K.x, K.y, P.x, P.y) > kCornerNear) {
        bool any = false;
        for (std::size_t i = 0; i < n && !any; ++i) any = keep[i] && lab[i] != 0;
        if (!any) {
            const float dx = P.x - K.x, dy = P.y - K.y;
            std::size_t far = n;
            float most = 0.f;
            for (std::size_t i = 0; i < n; ++i) {
                const Pt Q = at(pc.points[i]);
                const float off = std::fabs(dx * (Q.y - K.y) - dy * (Q.x - K.x));
                if (off > most) {
                    most = off;
                    far = i;
                }
            }
            if (far < n) {
                keep[far] = 1;
                if (lab[far] == 0) lab[far] = 14;
            }
        }
    }

    // Whether the curve point at place i meets, along a piece longer than
    // 100 units that the loaded outline reads as straight, a kinked curve
    // point written as a corner: it is written as a corner too. Read with a
    // corner at only one end, the straight piece would bow away from its line
    // (by several units along a stroke's edge that ends at a corner through
    // curve points a unit or two apart, where the result's refinement found
    // the other part's edge near the bowed one and let it be). Shorter
    // pieces are left to that refinement.
    auto straight_to_kink = [&](std::size_t i) {
        for (int side = -1; side <= 1; side += 2) {
            const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + side;
            if (j < 0 || j > last) continue;
            const std::size_t u = static_cast<std::size_t>(j);
            const Pt A = at(pc.points[i]), B = at(pc.points[u]);
            if (!is_arc(hl_walk_segment(cs_, c, pc.points[i], side * dir)) && keep[u] &&
                lab[u] == 14 && dist2(A.x, A.y, B.x, B.y) > kMid && kinked(c, pc.points[u]))
                return true;
        }
        return false;
    };

    // The label each place is written with (0: left out).
    static thread_local std::vector<int> written;
    if (written.size() < n) written.resize(n); // its first n are written below
    // A curve point between two arcs is no kink, and no straight piece leaves
    // it on either hand: it stays a curve point without the longer tests.
    // (The segment out of p is p's own; the one into it starts at the point
    // before, the contour's last for its first.)
    const int cf = cs_.contour_first(c), cl = cs_.contour_last(c);
    auto between_arcs = [&](int p) { return is_arc(p) && is_arc(p <= cf ? cl : p - 1); };
    for (std::size_t i = 0; i < n; ++i) {
        int w = keep[i] ? lab[i] : 0;
        if (w == 14) {
            const int p = pc.points[i];
            if (!between_arcs(p) && (kinked(c, p) || straight_to_kink(i))) w = 13;
        }
        written[i] = w;
    }
    // A contour that is one curve run closing on its start is read smooth
    // there: the run's last piece ends with the tangent its first piece
    // starts with. Written here as a corner within a result contour, that
    // piece is read with an end of its own and may lose its bow (a tight arc
    // round a stroke's end 20 units long, bowing 3 units, read along its
    // chord), and the joint of its biarc, too near a neighbour to be written
    // for itself, goes in where it lies off the chord it would be read along.
    if (label(cf) == 13 && cl > cf && label(cl) == 0 && is_arc(cl)) {
        bool one_run = true;
        for (int p = cf + 1; p <= cl && one_run; ++p) one_run = label(p) == 0 || label(p) == 14;
        for (std::size_t i = 0; one_run && i < n; ++i) {
            if (pc.points[i] != cf || !keep[i] || written[i] != 13) continue;
            // The joint's place lies before the corner along the contour's
            // run: before it in the walk, or after it walking backwards.
            const std::ptrdiff_t u = static_cast<std::ptrdiff_t>(i) - dir;
            if (u < 0 || u > last) break;
            const std::size_t ju = static_cast<std::size_t>(u);
            if (pc.points[ju] != cl || !keep[ju] || lab[ju] != 0) break;
            const Pt J = at(cl), Q = at(cf);
            const Pt A = dir > 0 ? written_before(u) : written_after(u);
            if (dist2(J.x, J.y, Q.x, Q.y) > kCornerNear &&
                dist2(J.x, J.y, A.x, A.y) > kCornerNear && bows(J, A, Q)) {
                lab[ju] = 14;
                written[ju] = 14;
            }
            break;
        }
    }
    // Whether the biarc joint at place i is left out: the curve run through
    // it lies whole in the piece (its corners or tangent points at both ends
    // and the curve points between are written as the loaded outline holds
    // them), so that it is read back through the points it was loaded from.
    // Its joints written as curve points, the run would be read as another
    // spline through more points, a little off the loaded arcs, and over the
    // part-by-part merge of a stroked character those offsets add up to
    // several units. The joints stay where the run's points are not whole
    // units and a piece between them is longer than 500 units (read through
    // rounded points, such a piece may swing out so far that the points the
    // refinement puts beside it turn it further), and where the run leaves a
    // corner within 10 degrees of the side on the corner's other hand (a
    // needle tip: on whole units the arc read from the corner may cross that
    // side; a joint beside the corner is the point the needle mending turns
    // into a corner).
    // end is set to the place of the run's end after i where the walk along
    // the run gets there (else it is left as it was).
    auto whole_run = [&](std::size_t i, std::size_t &end) {
        bool long_piece = false;
        Pt nearest[2] = {};
        // The places of the run's two ends.
        std::ptrdiff_t ends[2] = {0, 0};
        // Whether an end of the run is a crossing on a loaded corner.
        bool at_crossing = false;
        for (int side = -1; side <= 1; side += 2) {
            std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i) + side;
            Pt prev{};
            bool first = true;
            // The loaded corner that ends the run beyond the piece's end,
            // where the crossing lies on it (0: none).
            int corner = 0;
            for (;; k += side) {
                if (k < 0 || k > last) {
                    // The crossing ends the piece. Where the run is one of an
                    // earlier combination's result (set 1 of a later merge
                    // step), the crossing lies on the corner that ends the
                    // run as loaded (where the two sets meet at a corner of
                    // both) and nothing is put in beside it, the crossing,
                    // written as a corner on whole units, is that corner:
                    // the run is still read through the points it was loaded
                    // from. Its joints written, an arc of the run would be
                    // read through other neighbours, and at every step that
                    // meets the result there bend further off the outline
                    // the first step traced.
                    if (!set1_written_ || c > cs_.set_end[0]) return false;
                    const bool after = k > last;
                    const Pt X = after ? P : K;
                    corner = hl_walk_next(cs_, c, pc.points[after ? n - 1 : 0],
                                          after ? dir : -dir);
                    const Pt Q = at(corner);
                    const bool added =
                        after ? post || before_e || post_arc : pre || after_s || pre_arc;
                    if (added || label(corner) != 13 || Q.x != std::nearbyint(Q.x) ||
                        Q.y != std::nearbyint(Q.y) ||
                        !(dist2(X.x, X.y, Q.x, Q.y) < kSidesApart) ||
                        nint_f32(X.x) != nint_f32(Q.x) || nint_f32(X.y) != nint_f32(Q.y))
                        return false;
                    if (first)
                        nearest[side > 0] = X;
                    else if (dist2(prev.x, prev.y, X.x, X.y) > kLongPiece)
                        long_piece = true;
                    break;
                }
                const std::size_t u = static_cast<std::size_t>(k);
                const int l = label(pc.points[u]);
                if (l == 0) continue;
                if (written[u] != l) return false;
                const Pt q = at(pc.points[u]);
                if (first)
                    nearest[side > 0] = q;
                else if (dist2(prev.x, prev.y, q.x, q.y) > kLongPiece)
                    long_piece = true;
                first = false;
                prev = q;
                if (l != 14) break;
            }
            if (corner != 0) {
                // The run reaches the piece's end: the corner's other hand,
                // as loaded, for the test below.
                at_crossing = true;
                ends[side > 0] = side > 0 ? last : 0;
                if (side > 0) end = n;
                const Pt T = at(corner);
                const Pt B = at(pc.points[static_cast<std::size_t>(side > 0 ? last : 0)]);
                const Pt A = at(hl_walk_next(cs_, c, corner, side > 0 ? dir : -dir));
                const float ux = B.x - T.x, uy = B.y - T.y, vx = A.x - T.x, vy = A.y - T.y;
                const float dot = ux * vx + uy * vy;
                if (!whole_runs_alone_ && dot > 0.f &&
                    std::fabs(ux * vy - uy * vx) < kNeedleTan * dot)
                    return false;
                continue;
            }
            ends[side > 0] = k;
            if (side > 0) end = static_cast<std::size_t>(k);
            if (label(pc.points[static_cast<std::size_t>(k)]) != 13) continue;
            // The corner, the run's next point and the point on the other hand.
            const Pt T = at(pc.points[static_cast<std::size_t>(k)]);
            const Pt B = at(pc.points[static_cast<std::size_t>(k - side)]), A = walk_pt(k + side);
            const float ux = B.x - T.x, uy = B.y - T.y, vx = A.x - T.x, vy = A.y - T.y;
            const float dot = ux * vx + uy * vy;
            if (!whole_runs_alone_ && dot > 0.f &&
                std::fabs(ux * vy - uy * vx) < kNeedleTan * dot)
                return false;
        }
        if (dist2(nearest[0].x, nearest[0].y, nearest[1].x, nearest[1].y) > kLongPiece)
            long_piece = true;
        if (whole_runs_alone_ || (!long_piece && !at_crossing)) return true;
        // Whether a labelled point of the run lies off whole units.
        for (std::ptrdiff_t k = ends[0]; k <= ends[1]; ++k) {
            const std::size_t u = static_cast<std::size_t>(k);
            if (u == i || label(pc.points[u]) == 0) continue;
            const Pt q = at(pc.points[u]);
            if (q.x != std::nearbyint(q.x) || q.y != std::nearbyint(q.y)) return false;
        }
        return true;
    };
    // Every joint between the same two ends of a run (points labelled other
    // than a curve point, or the piece's ends) gets the same answer: the run
    // is read once, and the answer kept up to the run's next end.
    std::size_t run_end = 0;
    bool run_whole = false;
    auto whole_run_at = [&](std::size_t i) {
        if (i >= run_end) {
            run_whole = whole_run(i, run_end);
            // Where the walk stopped short of the run's end, it is looked up.
            if (run_end <= i) {
                for (run_end = i + 1; run_end < n; ++run_end) {
                    const int l = label(pc.points[run_end]);
                    if (l != 0 && l != 14) break;
                }
            }
        }
        return run_whole;
    };

    if (pre) out_.put(14, pre_pt.x, pre_pt.y);
    if (pre_arc) arc_points(K, at(pc.points.front()), pc.from_seg);
    // Inlined at its three calls (a call per point costs more than the
    // tests it saves).
    auto write_place = [&](std::size_t i)
#if defined(__GNUC__)
        __attribute__((always_inline))
#endif
    {
        if (!keep[i]) return;
        const Pt Q = at(pc.points[i]);
        if (lab[i] != 0) {
            out_.put(written[i], Q.x, Q.y);
        } else if (!whole_run_at(i)) {
            // A biarc joint apart from both its neighbours stays as a curve
            // point: the run a crossing cut is read back through points of
            // its arcs close enough to keep their shape.
            const std::ptrdiff_t w = static_cast<std::ptrdiff_t>(i);
            const Pt A = walk_pt(w - 1), B = walk_pt(w + 1);
            if (dist2(A.x, A.y, Q.x, Q.y) > kMid && dist2(B.x, B.y, Q.x, Q.y) > kMid)
                out_.put(14, Q.x, Q.y);
        }
    };
    // The curve point after s follows it, the one before e comes just
    // before it.
    write_place(0);
    if (after_s) out_.put(14, after_s_pt.x, after_s_pt.y);
    for (std::size_t i = 1; i + 1 < n; ++i) write_place(i);
    if (n > 1) {
        if (before_e) out_.put(14, before_e_pt.x, before_e_pt.y);
        write_place(n - 1);
    }
    if (post_arc) arc_points(at(pc.points.back()), P, pc.to_seg);
    if (post) out_.put(14, post_pt.x, post_pt.y);
}

// Turns the contour written from point first on by its depth among the
// result contours: an outer contour (even depth) counter-clockwise, a hole
// clockwise, so that the region lies on the left of every contour. The start
// point stays; the closing point keeps its label.
void turn_by_depth(Output &out, int first, int depth) {
    const int last = out.count - 1;
    if (last - first < 3) return;
    double a = 0.0;
    int i = first;
#if defined(__SSE2__)
    // Four terms at a time: each made lane by lane as below (two products of
    // floats in double precision, then their difference), summed in order.
    const float *const x = out.x, *const y = out.y;
    for (; i + 4 <= last; i += 4) {
        const __m128 x0 = _mm_loadu_ps(x + i), x1 = _mm_loadu_ps(x + i + 1);
        const __m128 y0 = _mm_loadu_ps(y + i), y1 = _mm_loadu_ps(y + i + 1);
        auto terms = [](__m128 xa, __m128 yb, __m128 xb, __m128 ya) {
            return _mm_sub_pd(_mm_mul_pd(_mm_cvtps_pd(xa), _mm_cvtps_pd(yb)),
                              _mm_mul_pd(_mm_cvtps_pd(xb), _mm_cvtps_pd(ya)));
        };
        const __m128d lo = terms(x0, y1, x1, y0);
        const __m128d hi = terms(_mm_movehl_ps(x0, x0), _mm_movehl_ps(y1, y1),
                                 _mm_movehl_ps(x1, x1), _mm_movehl_ps(y0, y0));
        a += _mm_cvtsd_f64(lo);
        a += _mm_cvtsd_f64(_mm_unpackhi_pd(lo, lo));
        a += _mm_cvtsd_f64(hi);
        a += _mm_cvtsd_f64(_mm_unpackhi_pd(hi, hi));
    }
#endif
    for (; i < last; ++i)
        a += static_cast<double>(out.x[i]) * out.y[i + 1] -
             static_cast<double>(out.x[i + 1]) * out.y[i];
    if (a == 0.0 || (a > 0.0) == (depth % 2 == 0)) return;
    std::reverse(out.labels + first + 1, out.labels + last);
    std::reverse(out.x + first + 1, out.x + last);
    std::reverse(out.y + first + 1, out.y + last);
}

} // namespace

namespace {

// Where the two sides of a crossing lie together, its point is written on
// the side the outline came along. At the end of a contact band that side
// may round a unit away from the point written before it (a corner of that
// side within the band of the other), while the other side rounds onto that
// corner: the outline then jogs a unit out and on. Where the jog lands on a
// place the contour passes again (a hairline stroke a unit wide, whose other
// edge rounds there), the contour pinches there and loses the ink between
// the jog and the next point. Such a crossing (one of jogs, the indices of
// the points written for crossings whose other side rounds onto the point
// before them) is written as that corner, its other side: the point is left
// out. The contour of out starts at start; its closing point is not written
// yet.
void drop_pinching_jogs(Output &out, int start, const std::vector<int> &jogs) {
    for (auto it = jogs.rbegin(); it != jogs.rend(); ++it) {
        const int j = *it;
        const int end = out.count;
        if (j <= start || j + 1 >= end || end - start < 4) continue;
        const float jx = out.x[j], jy = out.y[j];
        if (out.x[j - 1] == out.x[j + 1] && out.y[j - 1] == out.y[j + 1]) continue;
        bool again = false;
        for (int i = start; i < end && !again; ++i)
            again = i != j && out.x[i] == jx && out.y[i] == jy;
        if (!again) continue;
        for (int i = j; i + 1 < end; ++i) {
            out.labels[i] = out.labels[i + 1];
            out.x[i] = out.x[i + 1];
            out.y[i] = out.y[i + 1];
        }
        --out.count;
    }
    if (out.count > 0) {
        // As put() left them (a saturated point reads back as the int range's end).
        out.lx = nint_f32(out.x[out.count - 1]);
        out.ly = nint_f32(out.y[out.count - 1]);
    }
}

// Twice the signed area of the triangle a, b, c (points of out).
double turn(const Output &out, int a, int b, int c) {
    return (static_cast<double>(out.x[b]) - out.x[a]) * (static_cast<double>(out.y[c]) - out.y[a]) -
           (static_cast<double>(out.y[b]) - out.y[a]) * (static_cast<double>(out.x[c]) - out.x[a]);
}

// Whether the chords a -> b and c -> d (points of out) cross, each with its
// ends strictly on either side of the other's line.
bool chords_cross(const Output &out, int a, int b, int c, int d) {
    return turn(out, a, b, c) * turn(out, a, b, d) < 0.0 &&
           turn(out, c, d, a) * turn(out, c, d, b) < 0.0;
}

// Whether the chords before and after point a of out cross those before and
// after point b (a + 1 < b, both with points on either hand), neighbours
// sharing a point aside.
bool cross_at(const Output &out, int a, int b) {
    for (int u = a - 1; u <= a; ++u)
        for (int v = b - 1; v <= b; ++v)
            if (u + 1 < v && chords_cross(out, u, u + 1, v, v + 1)) return true;
    return false;
}

// Twice the signed area of the chords of the points of out from a to b
// (a < b), closed back to a; with around, of the others: those from b to
// the contour's last written point (before end), then from its start to a,
// closed back to b.
double loop_area2(const Output &out, int start, int end, int a, int b, bool around) {
    double area2 = 0.0;
    int k = around ? b : a;
    const int last = around ? a : b;
    while (k != last) {
        const int next = k + 1 < end ? k + 1 : start;
        area2 += static_cast<double>(out.x[k]) * out.y[next] -
                 static_cast<double>(out.x[next]) * out.y[k];
        k = next;
    }
    const int first = around ? b : a;
    return area2 + static_cast<double>(out.x[last]) * out.y[first] -
           static_cast<double>(out.x[first]) * out.y[last];
}

void trade_points(Output &out, int a, int b) {
    std::swap(out.x[a], out.x[b]);
    std::swap(out.y[a], out.y[b]);
}

// The length of the chords of the points of out from a to b (a < b), closed
// back to a.
double loop_length(const Output &out, int a, int b) {
    double length = 0.0;
    for (int k = a; k < b; ++k)
        length += std::hypot(static_cast<double>(out.x[k + 1]) - out.x[k],
                             static_cast<double>(out.y[k + 1]) - out.y[k]);
    return length + std::hypot(static_cast<double>(out.x[a]) - out.x[b],
                               static_cast<double>(out.y[a]) - out.y[b]);
}

// Puts the corners a and b of out (a + 1 < b, both with points on either
// hand) on one grid point, one of the two, where neither then repeats a
// neighbour and the chords about that point cross no longer: true where it
// did. Otherwise both stay where they were.
bool pinch_corners(Output &out, int a, int b) {
    for (const bool onto_a : {true, false}) {
        const int keep = onto_a ? a : b, move = onto_a ? b : a;
        const float kx = out.x[keep], ky = out.y[keep];
        if ((out.x[move - 1] == kx && out.y[move - 1] == ky) ||
            (out.x[move + 1] == kx && out.y[move + 1] == ky))
            continue;
        const float mx = out.x[move], my = out.y[move];
        out.x[move] = kx;
        out.y[move] = ky;
        if (!cross_at(out, a, b)) return true;
        out.x[move] = mx;
        out.y[move] = my;
    }
    return false;
}

// Where a contour passes one place twice (two loops of a contour cut at its
// crossing, touching there, their sides nearly along one line), each of the
// two crossings written there lies on the side the outline came along, a
// few tenths from the other: they may round to neighbouring grid points in
// the order that has the contour cross itself there, by a few hundredths,
// within the contact band the checks of a result read as a touch. Two such
// corners (crossings, the indices of the corners written for the crossings
// of the contour of out that starts at start, in order) whose chords cross,
// the loop between them turning the way the rest of the contour does,
// trade places where the chords then cross no longer: each still lies
// within a unit of its crossing. Two whose loop is a sliver that the
// rounding turned against the rest go on one grid point (see below). The
// contour's closing point is not written yet.
void uncross_pinches(Output &out, int start, const std::vector<int> &crossings) {
    const int end = out.count;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        const int a = crossings[i];
        if (a <= start || a + 1 >= end) continue;
        for (std::size_t j = i + 1; j < crossings.size(); ++j) {
            const int b = crossings[j];
            if (b + 1 >= end || b <= a + 1) continue;
            const float dx = out.x[b] - out.x[a], dy = out.y[b] - out.y[a];
            if (std::fabs(dx) > 1.f || std::fabs(dy) > 1.f || !cross_at(out, a, b)) continue;
            // A pinch: the loop between the corners turns the way the rest
            // of the contour does. Where they turn against each other, the
            // contour twists there and crosses itself as it must, but for a
            // loop thinner than half a unit on average (twice its area under
            // its length): a hairline sliver cut off a needle where the
            // needle's sides cross, whose turn on whole units the rounding
            // alone decides (its sides a tenth or two apart along 450
            // units). Both corners go on one grid point there, a pinch,
            // where the split of pinched contours parts the loop and the
            // drop of flat contours takes it out; left a unit apart, the
            // contour crossed itself along the sliver by a tenth, less than
            // the checks of a result read as a crossing.
            const double loop = loop_area2(out, start, end, a, b, false);
            if (loop * loop_area2(out, start, end, a, b, true) <= 0.0) {
                if (std::fabs(loop) < 0.5 * loop_length(out, a, b)) pinch_corners(out, a, b);
                continue;
            }
            // Traded, neither may repeat a neighbour.
            if ((out.x[b] == out.x[a - 1] && out.y[b] == out.y[a - 1]) ||
                (out.x[b] == out.x[a + 1] && out.y[b] == out.y[a + 1]) ||
                (out.x[a] == out.x[b - 1] && out.y[a] == out.y[b - 1]) ||
                (out.x[a] == out.x[b + 1] && out.y[a] == out.y[b + 1]))
                continue;
            trade_points(out, a, b);
            if (cross_at(out, a, b)) trade_points(out, a, b);
        }
    }
}

void trace_result(const HlContourSet &cs, const HlCombination &cb, const HlResultPieces *pieces,
                  int capacity, int &n, int16_t *labels, float *x, float *y, int &status,
                  bool whole_runs_alone) {
    status = 0;
    n = 0;
    Output out{capacity, labels, x, y};
    Walk walk(cs, out, cb.set1_written, whole_runs_alone);
    const int nt = cb.traced_count(), total = cb.result_count();
    // The output order, or the contours in index order where there is none.
    static thread_local std::vector<int> index_order;
    const std::vector<int> *order_of = &cb.output_order;
    if (static_cast<int>(order_of->size()) != total) {
        index_order.resize(static_cast<std::size_t>(total));
        for (int q = 1; q <= total; ++q) index_order[static_cast<std::size_t>(q - 1)] = q;
        order_of = &index_order;
    }
    const std::vector<int> &order = *order_of;
    HlResultPiece pc;
    static thread_local std::vector<int> jogs, crossings;
    for (int q : order) {
        const int first_point = out.count;
        if (q < 1 || q > total) {
            status = 1;
            return;
        }
        if (q > nt) {
            const int c = cb.whole[static_cast<std::size_t>(q - nt - 1)];
            if (c < 1 || c > cs.contour_count) {
                status = 1;
                return;
            }
            walk.whole_contour(c);
        } else {
            const int from = q == 1 ? 0 : cb.trace.contour_end[static_cast<std::size_t>(q - 2)];
            const int m = cb.trace.contour_end[static_cast<std::size_t>(q - 1)] - from;
            int st = 0;
            out.have_last = false;
            const int start = out.count;
            float x0 = 0.f, y0 = 0.f, fx = 0.f, fy = 0.f;
            // Crossings written a unit apart from the point before them,
            // where the other side of the crossing rounds onto that point
            // (see drop_pinching_jogs); jog is the last crossing written.
            jogs.clear();
            crossings.clear();
            int jog = -1;
            int prev_seg = 0, prev_end = 0;
            walk.set_lens(m == 2);
            for (int k = 1; k <= m && out.status == 0; ++k) {
                const HlResultPiece *read = &pc;
                if (pieces != nullptr) {
                    const auto i = static_cast<std::size_t>(q - 1);
                    st = i < pieces->read.size() && k <= pieces->read[i] ? 0 : 1;
                    if (st == 0)
                        read = &pieces->piece[static_cast<std::size_t>(pieces->first[i] + k - 1)];
                } else {
                    hl_result_piece(cs, cb, q, k, pc, st);
                }
                if (st != 0) {
                    status = 1;
                    return;
                }
                const HlResultPiece &piece = *read;
                if (k == 1) {
                    out.put(12, piece.ex, piece.ey);
                    x0 = piece.ex;
                    y0 = piece.ey;
                } else if (dist2(fx, fy, piece.ex, piece.ey) > kSidesApart) {
                    // The two sides of a contact that runs along a needle's
                    // tip (two sides leaving one corner less than the
                    // tolerance apart for a few units) lie apart: the piece
                    // starts at its own side too, or the tip is cut off.
                    out.put(13, piece.ex, piece.ey);
                } else if (jog >= 0 && jog == out.count - 1 &&
                           walk.closes_crack(prev_seg, prev_end, piece, start)) {
                    // The crack's bottom is gone: no jog there.
                } else if (jog >= 0 && nint_f32(piece.ex) == nint_f32(x[jog - 1]) &&
                           nint_f32(piece.ey) == nint_f32(y[jog - 1])) {
                    jogs.push_back(jog);
                }
                jog = -1;
                walk.piece(piece);
                const bool through = !piece.direct && !piece.points.empty();
                prev_seg = through ? piece.to_seg : 0;
                prev_end = through ? piece.points.back() : 0;
                // Every crossing is written as a corner: the outline changes
                // from one contour to the other there, and its direction jumps.
                if (k < m) {
                    const int before = out.count;
                    out.put(13, piece.fx, piece.fy);
                    if (out.count > before && before > start) jog = out.count - 1;
                    if (out.count > before) crossings.push_back(out.count - 1);
                }
                fx = piece.fx;
                fy = piece.fy;
            }
            // A walk that ran out of room fails as it is: its count is
            // one past the arrays.
            if (out.status == 0) uncross_pinches(out, start, crossings);
            if (out.status == 0) drop_pinching_jogs(out, start, jogs);
            // The last crossing closes the contour where the first piece
            // began: where its two sides lie apart (see above) by more than
            // the rounding to whole units, the last piece ends at its own
            // side before the contour goes back to the start, or the corner
            // between them is cut off.
            if (out.status == 0 && out.count > start + 1 &&
                (std::abs(nint_f32(fx) - nint_f32(x0)) > 1 ||
                 std::abs(nint_f32(fy) - nint_f32(y0)) > 1))
                out.put(13, fx, fy);
            // The closing point repeats the start.
            if (out.status == 0 && out.count > start + 1 &&
                !(nint_f32(x0) == out.lx && nint_f32(y0) == out.ly))
                out.put(13, x0, y0, true);
            else if (out.status == 0 && out.count == start + 1)
                out.put(13, x0, y0, true);
        }
        if (out.status != 0) {
            status = 1;
            return;
        }
        if (static_cast<int>(cb.depth.size()) == total)
            turn_by_depth(out, first_point, cb.depth[static_cast<std::size_t>(q - 1)]);
    }
    n = out.count;
}

} // namespace

void hl_trace_result(const HlContourSet &cs, const HlCombination &cb, int capacity, int &n,
                     int16_t *labels, float *x, float *y, int &status) {
    trace_result(cs, cb, nullptr, capacity, n, labels, x, y, status, false);
}

void hl_trace_result(const HlContourSet &cs, const HlCombination &cb,
                     const HlResultPieces &pieces, int capacity, int &n, int16_t *labels,
                     float *x, float *y, int &status, bool whole_runs_alone) {
    trace_result(cs, cb, &pieces, capacity, n, labels, x, y, status, whole_runs_alone);
}

} // namespace tov
