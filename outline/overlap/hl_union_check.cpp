// The final check of a union against its input: the boundary of the region
// the input means (the nonzero-winding region of its contours, curve runs
// read as biarcs) and the outline of the result must lie within a tolerance
// of each other. A union that lost a stroke tip or a lobe leaves a stretch of
// the input's boundary far from every result contour; one that kept an inner
// edge or gained a piece has result contours far from that boundary.
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

// The width below which a sliver of a region or of the outside may be
// dropped or kept (the rounding of the result's points to whole units, on
// either side): a point this far to either side of a sliver lies beyond it.
constexpr double kThin = 3.0;
// The steps of kThin at which a sliver beside a thin region is probed.
constexpr int kSliverSteps = 6;
// The width below which a sliver closes under the rounding of the result's
// points to whole units whatever lies beside it (half a unit).
constexpr double kHairSliver = 0.5;
// How far a point of a chain's head may reach into a counter taken out, the
// head read there as lying inside the counter, for the head to be read by
// the rest of its points instead: the take-out reads a holder's point that
// reaches into a counter by no more than that as no crossing.
constexpr double kHeadReach = 0.5;

// How far beside the input's outline the probes that tell where it bounds
// the region lie.
constexpr double kSide = 0.05;
// The share of kSide at which the probes beside a piece of the input look
// again where both lie outside it: a sliver of the region this much thinner.
constexpr double kSliverSide = 1.0 / 16.0;
// How far beside its pieces a contour that crosses itself is probed for a
// face of its own wound twice or against its turn: faces thinner than this
// (a side passing a hair across another) are touches.
constexpr double kFoldProbe = 0.5;

// Half the contact band: a face of a contour crossing itself that holds a
// point this far clear of the contour's outline is more than a touch.
constexpr double kHalfBand = 0.05;
// How far the chords of a counter's arcs may lie from them (units) where the
// counter's folds are read again through its arcs, as a holder and a counter
// touching it are (pair_readings_cross): the chords of the input (kInputFlat)
// may read a face of a fold that holds no point kHalfBand clear of its
// outline as holding one 0.07 units clear. And the step (units) along the
// sides of that reading at which the face is probed.
constexpr double kFoldFlat = 0.05;
constexpr double kFoldStep = 0.25;

// How far the chords that stand for the arcs of the result may lie from
// them (units): well within the tolerances the result is held to.
constexpr double kResultFlat = 1.0;
// The same for the input, whose region tells the slivers a union may drop
// (thinner than kThin) from the counters and strokes it must keep: chords a
// unit inside the two curved sides of a lens counter would read it up to two
// units thinner than it is, a counter 3.3 units wide as a sliver.
constexpr double kInputFlat = 0.25;

// The step (units) at which the input's outline is read between a sample
// near the result and one clear of it.
constexpr double kFineStep = 0.125;

// The farthest coordinate an outline to check may have.
constexpr double kFar = kHlFarthestCoordinate;

// Straight pieces with an index by bands of y, for winding numbers and for
// distance questions.
class SegmentIndex {
  public:
    void clear() {
        count_ = 0;
        banded_ = false;
    }
    void add(double ax, double ay, double bx, double by, int contour = 0) {
        // The storage is kept from outline to outline and grows by doubling.
        if (count_ == pieces_.size()) pieces_.resize(std::max<std::size_t>(256, 2 * count_));
        const double dx = bx - ax, dy = by - ay;
        pieces_[count_++] = {ax, ay, bx, by, dx, dy, dx * dx + dy * dy, contour};
    }
    std::size_t size() const { return count_; }
    double ax(std::size_t e) const { return pieces_[e].ax; }
    double ay(std::size_t e) const { return pieces_[e].ay; }
    double bx(std::size_t e) const { return pieces_[e].bx; }
    double by(std::size_t e) const { return pieces_[e].by; }
    int contour(std::size_t e) const { return pieces_[e].contour; }
    // b - a of piece e and its squared length.
    double dx(std::size_t e) const { return pieces_[e].dx; }
    double dy(std::size_t e) const { return pieces_[e].dy; }
    double len2(std::size_t e) const { return pieces_[e].len2; }

    // Squared distance of (px, py) from piece e, its nearest point in (nx, ny).
    double distance2(double px, double py, std::size_t e, double &nx, double &ny) const {
        const Piece &g = pieces_[e];
        const double ax = g.ax, ay = g.ay, dx = g.dx, dy = g.dy, len2 = g.len2;
        double u = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
        u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
        nx = ax + u * dx;
        ny = ay + u * dy;
        const double ex = nx - px, ey = ny - py;
        return ex * ex + ey * ey;
    }

    // Whether piece e passes within the distance whose square is d2 of
    // (px, py), as distance2 tells; a point clearly nearer or farther is
    // told without its division.
    bool within(double px, double py, std::size_t e, double d2) const {
        const Piece &g = pieces_[e];
        const double ax = g.ax, ay = g.ay, dx = g.dx, dy = g.dy, len2 = g.len2;
        const double qx = px - ax, qy = py - ay, dot = qx * dx + qy * dy;
        // The squared distance from the nearer end, or beside the piece the
        // squared distance from its line and d2, both times len2.
        double r2 = 0.0, limit = d2;
        if (dot <= 0.0) {
            r2 = qx * qx + qy * qy;
        } else if (dot >= len2) {
            const double ex = px - g.bx, ey = py - g.by;
            r2 = ex * ex + ey * ey;
        } else {
            const double cross = qx * dy - qy * dx;
            r2 = cross * cross;
            limit = d2 * len2;
        }
        constexpr double kSure = 1e-6;
        if (r2 < limit * (1.0 - kSure)) return true;
        if (r2 > limit * (1.0 + kSure)) return false;
        double nx, ny;
        return distance2(px, py, e, nx, ny) <= d2;
    }

    // Files the pieces in bands; pad widens each piece's band range (the
    // largest distance asked for).
    void finish(double pad) {
        banded_ = true;
        const std::size_t m = size();
        first_.assign(2, 0);
        bands_ = 1;
        top_band_ = 0.0;
        if (m == 0) {
            top_ = ymin_ + height_ * static_cast<double>(bands_);
            return;
        }
        ymin_ = 1e300;
        double ymax = -1e300;
        for (std::size_t e = 0; e < m; ++e) {
            ymin_ = std::min({ymin_, pieces_[e].ay, pieces_[e].by});
            ymax = std::max({ymax, pieces_[e].ay, pieces_[e].by});
        }
        ymin_ -= pad;
        ymax += pad;
        bands_ = std::max<std::size_t>(1, std::min<std::size_t>(m / 2, 4096));
        top_band_ = static_cast<double>(bands_ - 1);
        height_ = std::max(1e-9, (ymax - ymin_) / static_cast<double>(bands_));
        per_band_ = 1.0 / height_;
        top_ = ymin_ + height_ * static_cast<double>(bands_);
        first_.assign(bands_ + 1, 0);
        reach_.resize(2 * m);
        for (std::size_t e = 0; e < m; ++e) {
            const double ay = pieces_[e].ay, by = pieces_[e].by;
            const auto b0 = static_cast<uint32_t>(band(std::min(ay, by) - pad));
            const auto b1 = static_cast<uint32_t>(band(std::max(ay, by) + pad));
            reach_[2 * e] = b0;
            reach_[2 * e + 1] = b1;
            for (uint32_t b = b0; b <= b1; ++b) ++first_[b + 1];
        }
        for (std::size_t b = 0; b < bands_; ++b) first_[b + 1] += first_[b];
        fill_.assign(first_.begin(), first_.end() - 1);
        edges_.resize(first_[bands_]);
        for (std::size_t e = 0; e < m; ++e)
            for (uint32_t b = reach_[2 * e]; b <= reach_[2 * e + 1]; ++b)
                edges_[fill_[b]++] = static_cast<uint32_t>(e);
    }

    // Whether (px, py) lies inside an odd number of the contours (w, one
    // zero per contour, is left all zero; moved is scratch).
    bool parity(double px, double py, std::vector<int> &w, std::vector<uint32_t> &moved) const {
        moved.clear();
        wind(px, py, w, moved);
        int odd = 0;
        for (uint32_t c : moved) {
            if (w[c] == 0) continue;
            w[c] = 0;
            odd ^= 1;
        }
        return odd != 0;
    }

    // Adds the winding number of every contour about (px, py) to w, and to
    // moved every contour whose entry leaves zero (some more than once): the
    // others keep theirs.
    void wind(double px, double py, std::vector<int> &w, std::vector<uint32_t> &moved) const {
        each_turn(px, py, [&](uint32_t c, int turn) {
            const int before = w[c];
            w[c] = before + turn;
            if (before == 0) moved.push_back(c);
        });
    }

    // Winding number of every contour (numbered from 0) about (px, py).
    void windings(double px, double py, std::vector<int> &w) const {
        std::fill(w.begin(), w.end(), 0);
        each_turn(px, py, [&](uint32_t c, int turn) { w[c] += turn; });
    }

    // Calls turn(contour, 1) for every piece that passes (px, py) upwards on
    // its left and turn(contour, -1) for every one that passes it downwards
    // on its right: the steps of the contours' winding numbers about it.
    template <class Turn> void each_turn(double px, double py, Turn turn) const {
        if (size() == 0 || py < ymin_ || py > top_)
            return;
        const std::size_t b = band(py);
        for (uint32_t k = first_[b]; k < first_[b + 1]; ++k) {
            const Piece &g = pieces_[edges_[k]];
            const double ay = g.ay, by = g.by;
            const bool up = ay <= py;
            if (up == (by <= py)) continue;
            const double cross = (g.bx - g.ax) * (py - ay) - (px - g.ax) * (by - ay);
            const auto c = static_cast<uint32_t>(g.contour);
            // One end at or below the level, the other above: the piece goes
            // up (by > ay) just where its start is the lower (where an end is
            // no number, so is the cross product, and neither turn is made).
            if (up ? cross > 0 : cross < 0) turn(c, up ? 1 : -1);
        }
    }

    // Whether some piece of contour c passes within
    // dist (at most the pad) of (px, py).
    bool near_contour(double px, double py, double dist, int c) const {
        if (size() == 0) return false;
        const double top = top_;
        if (py < ymin_ || py > top) return false;
        const std::size_t b = band(py);
        const double d2 = dist * dist;
        for (uint32_t k = first_[b]; k < first_[b + 1]; ++k) {
            const std::size_t e = edges_[k];
            const Piece &g = pieces_[e];
            if (c >= 0 && g.contour != c) continue;
            const double ax = g.ax, ay = g.ay, bx = g.bx, by = g.by;
            if (px < std::min(ax, bx) - dist || px > std::max(ax, bx) + dist ||
                py < std::min(ay, by) - dist || py > std::max(ay, by) + dist)
                continue;
            double nx, ny;
            if (distance2(px, py, e, nx, ny) <= d2) return true;
        }
        return false;
    }


    // Calls f(e) for every piece whose heights meet those from y0 to y1 (and
    // maybe others, some more than once): those filed in the bands between,
    // where the pieces are filed (finish, after the last piece added) and
    // those bands hold fewer entries than there are pieces, else all.
    template <class F> void each_beside(double y0, double y1, F f) const {
        const std::size_t m = size();
        if (m > 0 && banded_) {
            const std::size_t b0 = band(y0), b1 = band(y1);
            if (b0 <= b1 && first_[b1 + 1] - first_[b0] < m) {
                for (uint32_t k = first_[b0]; k < first_[b1 + 1]; ++k) f(edges_[k]);
                return;
            }
        }
        for (std::size_t e = 0; e < m; ++e) f(e);
    }

  private:
    // The band of y: any rule that never puts a higher y lower does. This
    // one is the floor of v = (y - ymin_) * per_band_ held to the bands,
    // told without the floor: v below 1 has a floor below 1 (band 0, as a
    // NaN v gets); the floor of v lies below the whole number top_band_
    // just where v does; and truncating a positive v gives its floor.
    std::size_t band(double y) const {
        const double v = (y - ymin_) * per_band_;
        if (!(v >= 1.0)) return 0;
        if (v >= top_band_) return bands_ - 1;
        return static_cast<std::size_t>(v);
    }
    // A piece from (ax, ay) to (bx, by) of a contour; the walks and the
    // distance questions read all of a piece at once.
    struct Piece {
        double ax, ay, bx, by;
        double dx, dy, len2; // b - a and its squared length, made once
        int contour;
    };
    std::vector<Piece> pieces_; // the first count_ of them
    std::size_t count_ = 0;
    // reach_: each piece's first and last band.
    std::vector<uint32_t> first_, edges_, reach_, fill_;
    std::size_t bands_ = 1;
    double ymin_ = 0.0, height_ = 1.0, per_band_ = 1.0;
    // The last band's number, bands_ - 1.
    double top_band_ = 0.0;
    // The top of the last band, ymin_ + height_ * bands_ (as finish left them).
    double top_ = 1.0;
    // Whether finish filed the pieces since the outline was cleared.
    bool banded_ = false;
};

// The work arrays of a flattening, kept from check to check.
struct FlattenWork {
    std::vector<double> inner_x, inner_y;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    // The stored points of the outline by x, with their contours (see
    // flatten_loaded), and the inner points of one arc by their place along it.
    struct Stored {
        double x, y;
        int contour;
    };
    std::vector<Stored> stored;
    struct Along {
        double at, x, y;
    };
    std::vector<Along> along;
};

// How far from its arc a chord through a stored point of another contour
// lying near the arc, and its neighbours, may pass.
constexpr double kNearPointFlat = 1e-4;
// How far inside an arc's circle a stored point of another contour must lie
// for the chords to follow the arc there: one nearer lies on the arc, to the
// rounding of the arc's ends (a corner the two contours share, a touch).
constexpr double kOnArc = 0.01;
constexpr double kHalfTurn = 3.141592653589793;

// The fraction of an arc's sweep (centre cx, cy, its first point at angle
// a0, turning by sweep, not 0) at which the radius through (px, py) lies.
double fraction_along_arc(double px, double py, double cx, double cy, double a0, double sweep) {
    double u = std::atan2(py - cy, px - cx) - a0;
    if (sweep > 0.0) {
        while (u < 0.0) u += 2.0 * kHalfTurn;
    } else {
        while (u > 0.0) u -= 2.0 * kHalfTurn;
    }
    return u / sweep;
}

// The fractions of the sweep of arc i of set (to point j; centre cx, cy,
// radius rad at its first point, its first point at angle a0) at which a
// stored point of a contour other than c lies between the arc and its
// chords within flat of it (inside the arc's circle by more than kOnArc, no
// more than flat), each with a neighbour on either side a step off that
// keeps their chords within kNearPointFlat of the arc; into at. fw.stored
// holds the set's points by x.
void near_points_along_arc(const HlContourSet &set, int i, int j, int c, double cx, double cy,
                           double rad, double a0, double sweep, double flat,
                           const FlattenWork &fw, std::vector<double> &at) {
    at.clear();
    if (sweep == 0.0) return;
    const double ax = set.x[i], ay = set.y[i], bx = set.x[j], by = set.y[j];
    // The radius at the arc's last point, which the rounding of the centre
    // may put a little off the first's: the radius along the arc is read
    // between the two.
    const double rad_end = std::hypot(bx - cx, by - cy);
    // An arc of less than a half turn lies within its chord's box grown by
    // its height; any other within its circle's box.
    const double half = 0.5 * std::fabs(sweep);
    const double rise = half < 0.5 * kHalfTurn ? rad * (1.0 - std::cos(half)) + flat : 2.0 * rad;
    const double x0 = std::max(cx - rad - flat, std::min(ax, bx) - rise);
    const double x1 = std::min(cx + rad + flat, std::max(ax, bx) + rise);
    const double y0 = std::max(cy - rad - flat, std::min(ay, by) - rise);
    const double y1 = std::min(cy + rad + flat, std::max(ay, by) + rise);
    const double fine = 2.0 * std::acos(std::max(0.0, 1.0 - kNearPointFlat / rad)) / std::fabs(sweep);
    const auto first = std::lower_bound(
        fw.stored.begin(), fw.stored.end(), x0,
        [](const FlattenWork::Stored &p, double v) { return p.x < v; });
    for (auto v = first; v != fw.stored.end() && v->x <= x1; ++v) {
        if (v->contour == c || v->y < y0 || v->y > y1) continue;
        const double d = std::hypot(v->x - cx, v->y - cy);
        if (d >= rad + flat || d <= rad - 2.0 * flat) continue;
        const double u = fraction_along_arc(v->x, v->y, cx, cy, a0, sweep);
        if (!(u > 0.0 && u < 1.0)) continue;
        const double inside = rad + u * (rad_end - rad) - d;
        if (!(inside > kOnArc && inside <= flat)) continue;
        for (const double w : {u - fine, u, u + fine})
            if (w > 0.0 && w < 1.0) at.push_back(w);
    }
}

// Adds the contours of an outline already loaded into set as straight
// pieces, arcs flattened to chords within flat of them; false where it lies
// beyond kFar. With near_points, where a stored point of another contour
// lies between an arc and its chords (see near_points_along_arc), the
// chords also pass through the arc's point at that point's angle, with a
// point on either side a step off that keeps those chords within
// kNearPointFlat of the arc: on chords within flat alone, a counter's tip a
// tenth of a unit inside its holder's arc may lie across the chord there,
// and the counter be read as crossing its holder.
bool flatten_loaded(const HlContourSet &set, SegmentIndex &out, int &contours, FlattenWork &fw,
                    double flat, bool near_points = false) {
    out.clear();
    contours = 0;
    // Points at no finite place, or so far out that the samples along the
    // outline could not be counted, are not read: each piece starts where
    // the one before it ends, so its end points are those of the set and
    // the inner points of its arcs.
    auto far = [](double px, double py) { return !(std::fabs(px) <= kFar && std::fabs(py) <= kFar); };
    bool near = true;
    std::vector<double> &inner_x = fw.inner_x, &inner_y = fw.inner_y;
    fw.stored.clear();
    if (near_points && set.contour_count > 1) {
        for (int c = 1; c <= set.contour_count; ++c)
            for (int i = set.contour_first(c) - 1; i <= set.contour_last(c) - 1; ++i)
                if (!far(set.x[i], set.y[i])) fw.stored.push_back({set.x[i], set.y[i], c - 1});
        std::sort(fw.stored.begin(), fw.stored.end(),
                  [](const FlattenWork::Stored &a, const FlattenWork::Stored &b) {
                      return a.x < b.x;
                  });
    }
    static thread_local std::vector<double> at;
    for (int c = 1; c <= set.contour_count; ++c) {
        const int f = set.contour_first(c) - 1, l = set.contour_last(c) - 1;
        for (int i = f; i <= l; ++i) {
            const int j = i == l ? f : i + 1;
            double qx = set.x[i], qy = set.y[i];
            const double ex = set.x[j], ey = set.y[j];
            if (far(qx, qy)) near = false;
            if (hl_kind_unit(set.kind[i]) == 1) {
                inner_x.clear();
                inner_y.clear();
                hl_arc_inner_points(set, i, j, flat, inner_x, inner_y);
                at.clear();
                const double cx = set.cx[i], cy = set.cy[i];
                const double rad = std::hypot(qx - cx, qy - cy);
                double a0 = 0.0, sweep = 0.0;
                if (!fw.stored.empty() && set.r[i] != 0.f && rad > flat && !far(ex, ey)) {
                    // The arc's sweep from the angle between its end radii,
                    // turned the arc's way (as its inner points are made).
                    const double ux = qx - cx, uy = qy - cy, vx = ex - cx, vy = ey - cy;
                    a0 = std::atan2(uy, ux);
                    sweep = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
                    if (set.r[i] > 0.f) {
                        if (sweep < 0.0) sweep += 2.0 * kHalfTurn;
                    } else {
                        if (sweep > 0.0) sweep -= 2.0 * kHalfTurn;
                    }
                    near_points_along_arc(set, i, j, c - 1, cx, cy, rad, a0, sweep, flat, fw, at);
                }
                if (!at.empty()) {
                    // The inner points and the points beside the stored
                    // points, in their order along the arc.
                    fw.along.clear();
                    for (std::size_t q = 0; q < inner_x.size(); ++q) {
                        fw.along.push_back(
                            {fraction_along_arc(inner_x[q], inner_y[q], cx, cy, a0, sweep),
                             inner_x[q], inner_y[q]});
                    }
                    for (const double w : at) {
                        const double a = a0 + sweep * w;
                        fw.along.push_back({w, cx + rad * std::cos(a), cy + rad * std::sin(a)});
                    }
                    std::sort(fw.along.begin(), fw.along.end(),
                              [](const FlattenWork::Along &a, const FlattenWork::Along &b) {
                                  return a.at < b.at;
                              });
                    inner_x.clear();
                    inner_y.clear();
                    for (const FlattenWork::Along &p : fw.along) {
                        inner_x.push_back(p.x);
                        inner_y.push_back(p.y);
                    }
                }
                for (std::size_t q = 0; q < inner_x.size(); ++q) {
                    out.add(qx, qy, inner_x[q], inner_y[q], c - 1);
                    qx = inner_x[q];
                    qy = inner_y[q];
                    if (far(qx, qy)) near = false;
                }
            }
            out.add(qx, qy, ex, ey, c - 1);
        }
    }
    contours = set.contour_count;
    return near;
}

// Reads a digitised outline as the engine does (curve runs as biarcs) and
// adds its contours as straight pieces, arcs flattened to chords within
// flat of them (with near_points, see flatten_loaded). false when the
// outline cannot be read or lies beyond kFar.
bool flatten_outline(HlContourSet &set, int n, const int16_t *labels, const float *x,
                     const float *y, SegmentIndex &out, int &contours, FlattenWork &fw,
                     double flat, bool near_points = false) {
    out.clear();
    set.reset();
    contours = 0;
    if (n <= 0) return true;
    fw.labels.assign(labels, labels + n);
    fw.x.assign(x, x + n);
    fw.y.assign(y, y + n);
    int st = 0;
    hl_build_polygon(set, n, fw.labels.data(), fw.x.data(), fw.y.data(), st);
    if (st != 0) return false;
    return flatten_loaded(set, out, contours, fw, flat, near_points);
}

// Whether pieces e and f cross each other at a point inside both (not at an
// end of either).
bool pieces_cross(const SegmentIndex &pieces, std::size_t e, std::size_t f) {
    const double ax = pieces.ax(e), ay = pieces.ay(e), bx = pieces.bx(e), by = pieces.by(e);
    const double cx = pieces.ax(f), cy = pieces.ay(f), dx = pieces.bx(f), dy = pieces.by(f);
    if (std::max(ax, bx) < std::min(cx, dx) || std::max(cx, dx) < std::min(ax, bx) ||
        std::max(ay, by) < std::min(cy, dy) || std::max(cy, dy) < std::min(ay, by))
        return false;
    const auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
        const double v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
        return (v > 0.0) - (v < 0.0);
    };
    const int s1 = side(ax, ay, bx, by, cx, cy), s2 = side(ax, ay, bx, by, dx, dy);
    const int s3 = side(cx, cy, dx, dy, ax, ay), s4 = side(cx, cy, dx, dy, bx, by);
    return s1 * s2 < 0 && s3 * s4 < 0;
}

// Calls probe(cx, cy, ux, uy, vx, vy) at each crossing of two pieces of
// contour c (own, its pieces) with each other (the crossing point and the
// two pieces' unit directions) until it answers true; whether one did.
template <class Probe>
bool some_own_crossing_of(const SegmentIndex &pieces, const std::vector<std::size_t> &own, int c,
                          Probe &&probe) {
    for (std::size_t e : own) {
        bool found = false;
        pieces.each_beside(
            std::min(pieces.ay(e), pieces.by(e)), std::max(pieces.ay(e), pieces.by(e)),
            [&](std::size_t f) {
                if (found || f <= e || pieces.contour(f) != c || !pieces_cross(pieces, e, f))
                    return;
                const double le = std::sqrt(pieces.len2(e)), lf = std::sqrt(pieces.len2(f));
                const double den = pieces.dx(e) * pieces.dy(f) - pieces.dy(e) * pieces.dx(f);
                if (le < 1e-9 || lf < 1e-9 || den == 0.0) return;
                const double t = ((pieces.ax(f) - pieces.ax(e)) * pieces.dy(f) -
                                  (pieces.ay(f) - pieces.ay(e)) * pieces.dx(f)) /
                                 den;
                found = probe(pieces.ax(e) + t * pieces.dx(e), pieces.ay(e) + t * pieces.dy(e),
                              pieces.dx(e) / le, pieces.dy(e) / le, pieces.dx(f) / lf,
                              pieces.dy(f) / lf);
            });
        if (found) return true;
    }
    return false;
}

// Whether contour d (own, its pieces; turn, twice its signed area) crosses
// itself in a face that it winds twice or against its turn and that holds a
// point kHalfBand clear of its outline: probes at each crossing, between the
// two pieces that cross there, as far out as lies that far from both. w is
// scratch of the windings, one for each contour of the pieces, all zero
// between calls.
bool crosses_beyond_a_touch_of(const SegmentIndex &pieces, const std::vector<std::size_t> &own,
                               int d, double turn, std::vector<int> &w) {
    const int against = turn > 0.0 ? -1 : 1;
    const auto dd = static_cast<std::size_t>(d);
    return some_own_crossing_of(pieces, own, d, [&](double cx, double cy, double ux, double uy,
                                                    double vx, double vy) {
        for (const double a : {1.0, -1.0})
            for (const double b : {1.0, -1.0}) {
                // Along the bisector of the two pieces' rays a and b, where
                // it lies 1.2 kHalfBand from both lines.
                const double bx = a * ux + b * vx, by = a * uy + b * vy;
                const double bl = std::sqrt(bx * bx + by * by);
                const double sine = std::fabs(ux * vy - uy * vx) / bl;
                if (bl < 1e-9 || sine < 1e-3) continue;
                const double r = 1.2 * kHalfBand / sine;
                const double px = cx + r * bx / bl, py = cy + r * by / bl;
                pieces.windings(px, py, w);
                const int wd = w[dd];
                std::fill(w.begin(), w.end(), 0);
                if ((wd * against > 0 || wd > 1 || wd < -1) &&
                    !pieces.near_contour(px, py, kHalfBand, d))
                    return true;
            }
        return false;
    });
}

// The region of the input as the merge reads it: each contour bounds the
// points about which it winds; the contours form chains, a contour joining
// the chain before it where it lies inside the chain's head, clear of its
// outline and apart from the chain's other members, touching them at most
// (a hole, or an island in a hole);
// within a chain the region is that of an odd number of its contours (but
// where a contour below the head winds twice about a place, the other way
// from the head: see inside), and the input's region is the union of its
// chains'. A contour that touches the chain's head (meets its outline in
// points or along its sides, crossing neither it nor itself) and turns
// against it about the places it holds is a counter of the head too, and
// joins the chain; such a chain takes further contours only where they are
// counters of the head as well. A contour that turns against the head but
// crosses itself so that a face of it winds the head's way is a stroke
// piece, touching the head or not: it heads a chain of its own.
class InputRegion {
  public:
    // The points of the outline the pieces were made from: contour k runs
    // from first[k] to before first[k + 1].
    struct Points {
        const int16_t *labels;
        const float *x, *y;
        std::vector<int> first;
    };

    // strokes, where given, marks the contours read as stroke pieces drawn
    // inside out: one inside a chain's head heads a chain of its own.
    // taken_out, where given, marks the contours read as counters taken out
    // of their holders: the region of a chain such a contour heads is cleared
    // from the input's region, but for the chains whose heads lie inside it.
    // points, where given, are the outline's points (one contour for each of
    // the pieces').
    void build(const SegmentIndex &pieces, int contours,
               const std::vector<char> *taken_out = nullptr, const Points *points = nullptr,
               const std::vector<char> *strokes = nullptr) {
        if (strokes && strokes->size() != static_cast<std::size_t>(contours)) strokes = nullptr;
        if (points && points->first.size() != static_cast<std::size_t>(contours) + 1)
            points = nullptr;
        pieces_ = &pieces;
        const auto m = static_cast<std::size_t>(contours);
        w_.assign(m, 0);
        chain_.assign(m, 0);
        head_.clear();
        by_winding_.assign(m, 0);
        std::vector<std::vector<std::size_t>> own(m);
        std::vector<HlContourSet::Box> box(m);
        for (std::size_t e = 0; e < pieces.size(); ++e) {
            const auto c = static_cast<std::size_t>(pieces.contour(e));
            own[c].push_back(e);
            HlContourSet::Box &b = box[c];
            b.xmin = std::min(b.xmin, static_cast<float>(pieces.ax(e)));
            b.xmax = std::max(b.xmax, static_cast<float>(pieces.ax(e)));
            b.ymin = std::min(b.ymin, static_cast<float>(pieces.ay(e)));
            b.ymax = std::max(b.ymax, static_cast<float>(pieces.ay(e)));
        }
        // Whether every point of contour c lies inside (or outside) contour
        // d, more than the contact band from its outline.
        auto all_points = [&](std::size_t c, std::size_t d, bool inside) {
            const HlContourSet::Box &bc = box[c], &bd = box[d];
            if (inside && (bc.xmin <= bd.xmin || bc.xmax >= bd.xmax || bc.ymin <= bd.ymin ||
                           bc.ymax >= bd.ymax))
                return false;
            if (!inside && (bc.xmin > bd.xmax || bc.xmax < bd.xmin || bc.ymin > bd.ymax ||
                            bc.ymax < bd.ymin))
                return !own[c].empty();
            for (std::size_t e : own[c]) {
                const double px = pieces.ax(e), py = pieces.ay(e);
                pieces.windings(px, py, w_);
                if ((w_[d] != 0) != inside || pieces.near_contour(px, py, 0.1, static_cast<int>(d)))
                    return false;
            }
            return !own[c].empty();
        };
        // Twice the signed area of each contour: its turn.
        std::vector<double> turn(m, 0.0);
        for (std::size_t e = 0; e < pieces.size(); ++e)
            turn[static_cast<std::size_t>(pieces.contour(e))] +=
                pieces.ax(e) * pieces.by(e) - pieces.bx(e) * pieces.ay(e);
        // Whether some piece of contour c crosses one of contour d inside
        // both.
        auto cross = [&](std::size_t c, std::size_t d) {
            for (std::size_t e : own[c]) {
                bool crosses = false;
                pieces.each_beside(std::min(pieces.ay(e), pieces.by(e)),
                                   std::max(pieces.ay(e), pieces.by(e)), [&](std::size_t f) {
                                       if (!crosses && pieces.contour(f) == static_cast<int>(d))
                                           crosses = pieces_cross(pieces, e, f);
                                   });
                if (crosses) return true;
            }
            return false;
        };
        // Whether contour d crosses itself (a twist: the counters touching it
        // keep their own chains, but where it crosses itself only by a hair),
        // asked once per contour: 0 not asked, 1 no, 2 yes.
        std::vector<char> twisted(m, 0);
        auto twists = [&](std::size_t d) {
            if (twisted[d] == 0) twisted[d] = cross(d, d) ? 2 : 1;
            return twisted[d] == 2;
        };
        // Whether some probe at distance beside the pieces of contour c finds
        // c winding there as face (its winding number and the place) asks.
        auto some_face_beside = [&](std::size_t c, double distance, auto face) {
            for (std::size_t e : own[c]) {
                const double len = std::sqrt(pieces.len2(e));
                if (len < 1e-9) continue;
                const double mx = pieces.ax(e) + 0.5 * pieces.dx(e);
                const double my = pieces.ay(e) + 0.5 * pieces.dy(e);
                const double nx = -pieces.dy(e) / len * distance,
                             ny = pieces.dx(e) / len * distance;
                for (const double f : {1.0, -1.0}) {
                    const double px = mx + f * nx, py = my + f * ny;
                    pieces.windings(px, py, w_);
                    const int wc = w_[c];
                    std::fill(w_.begin(), w_.end(), 0);
                    if (face(wc, px, py)) return true;
                }
            }
            return false;
        };
        // Whether some face of contour c, which crosses itself, winds
        // against c's turn: probes beside its pieces find one.
        auto folds_against_its_turn = [&](std::size_t c) {
            const int against = turn[c] > 0.0 ? -1 : 1;
            return some_face_beside(c, kSide,
                                    [&](int wc, double, double) { return wc * against > 0; });
        };
        // Calls probe at each crossing of two pieces of contour c (see
        // some_own_crossing_of) until it answers true; whether one did.
        auto some_own_crossing = [&](std::size_t c, auto &&probe) {
            return some_own_crossing_of(pieces, own[c], static_cast<int>(c), probe);
        };
        // Whether some face of contour c, which crosses itself, winds against
        // c's turn however thin: probes a hundredth of a unit from each
        // crossing, between the two pieces that cross there, find one (a
        // face of a thousandth of a square unit between two crossings where
        // a contour's two lobes meet passes between the probes beside the
        // pieces' middles). Asked once per contour, as twisted is.
        std::vector<char> against_at_crossing(m, 0);
        auto winds_against_at_a_crossing = [&](std::size_t c) {
            if (against_at_crossing[c] != 0) return against_at_crossing[c] == 2;
            against_at_crossing[c] = 1;
            const int against = turn[c] > 0.0 ? -1 : 1;
            constexpr double kNear = 0.01;
            const bool found = some_own_crossing(c, [&](double cx, double cy, double ux,
                                                         double uy, double vx, double vy) {
                for (const double a : {1.0, -1.0})
                    for (const double b : {1.0, -1.0}) {
                        const double px = cx + kNear * (a * ux + b * vx);
                        const double py = cy + kNear * (a * uy + b * vy);
                        pieces.windings(px, py, w_);
                        const int wc = w_[c];
                        std::fill(w_.begin(), w_.end(), 0);
                        if (wc * against > 0) return true;
                    }
                return false;
            });
            if (found) against_at_crossing[c] = 2;
            return found;
        };
        // Whether contour d crosses itself in a face that it winds twice or
        // against its turn and that holds a point kHalfBand clear of its
        // outline (wider than a touch, however small: a corner stepped a
        // unit past and back across the side that came): probes at each
        // crossing, between the two pieces that cross there, as far out as
        // lies that far from both. Asked once per contour, as twisted is.
        // Whether contour c crosses itself beyond a touch read through its
        // arcs, followed to within kFoldFlat (see
        // reading_crosses_beyond_a_touch; without the outline's points, as
        // crosses_beyond_a_touch reads it).
        auto arcs_cross_beyond_a_touch = [&](std::size_t c) {
            if (!points) return true;
            const int f = points->first[c], e = points->first[c + 1];
            return reading_crosses_beyond_a_touch(e - f, points->labels + f, points->x + f,
                                                  points->y + f);
        };
        std::vector<char> crossed_wide(m, 0);
        auto crosses_beyond_a_touch = [&](std::size_t d) {
            if (crossed_wide[d] != 0) return crossed_wide[d] == 2;
            crossed_wide[d] = 1;
            if (!twists(d)) return false;
            const bool found =
                crosses_beyond_a_touch_of(pieces, own[d], static_cast<int>(d), turn[d], w_);
            if (found) crossed_wide[d] = 2;
            return found;
        };
        // Whether contour d crosses itself in a face that it winds twice or
        // against its turn (a stroke's tip folded back over itself) and that
        // holds a point kFoldProbe clear of its outline: such a contour is no
        // simple holder of counters. A face thinner than that (a side passing
        // a hair across another) is a touch. Asked once per contour, as
        // twisted is.
        std::vector<char> folded(m, 0);
        auto folds_beyond_a_hair = [&](std::size_t d) {
            if (folded[d] == 0) {
                const int against = turn[d] > 0.0 ? -1 : 1;
                const auto wide_fold = [&](int wd, double px, double py) {
                    return (wd * against > 0 || wd > 1 || wd < -1) &&
                           !pieces.near_contour(px, py, 0.9 * kFoldProbe, static_cast<int>(d));
                };
                folded[d] = twists(d) && some_face_beside(d, kFoldProbe, wide_fold) ? 2 : 1;
            }
            return folded[d] == 2;
        };
        // Whether the reading marks some contour taken out.
        const bool any_taken_out = taken_out && taken_out->size() == m &&
                                   std::find(taken_out->begin(), taken_out->end(), 1) !=
                                       taken_out->end();
        // Whether no point of contour c, nor middle of its pieces, farther than
        // near from contour k's outline lies inside k (none is asked beyond
        // k's box).
        auto outside_or_on = [&](std::size_t c, std::size_t k, double near = 0.1) {
            const HlContourSet::Box &bk = box[k];
            for (std::size_t e : own[c])
                for (int half = 0; half < 2; ++half) {
                    const double px = half == 0 ? pieces.ax(e) : pieces.ax(e) + 0.5 * pieces.dx(e);
                    const double py = half == 0 ? pieces.ay(e) : pieces.ay(e) + 0.5 * pieces.dy(e);
                    if (px < bk.xmin - 1.0 || px > bk.xmax + 1.0 || py < bk.ymin - 1.0 ||
                        py > bk.ymax + 1.0)
                        continue;
                    if (pieces.near_contour(px, py, near, static_cast<int>(k))) continue;
                    pieces.windings(px, py, w_);
                    if (w_[k] != 0) return false;
                }
            return true;
        };
        // Whether contour d reaches into contour c by a hair at most: every
        // point of d, and middle of its pieces, that lies inside c lies
        // within kHairSliver of c's outline. Where two such contours cross,
        // what lies inside the one and outside the other is a sliver that
        // closes under the rounding of the result (the tip of a slit of d
        // running a few units into the tip of a counter c, a tenth of a
        // unit across).
        auto reaches_in_by_a_hair = [&](std::size_t d, std::size_t c) {
            return outside_or_on(d, c, kHairSliver);
        };
        // How near (units) a point or a box's side may lie to d's and count
        // as on it, for the two tests below.
        constexpr double kOn = 0.1;
        // Whether contour c's box lies within contour d's, grown by kOn.
        const auto box_within = [&](std::size_t c, std::size_t d) {
            const HlContourSet::Box &bc = box[c], &bd = box[d];
            return !(bc.xmin < bd.xmin - kOn || bc.xmax > bd.xmax + kOn ||
                     bc.ymin < bd.ymin - kOn || bc.ymax > bd.ymax + kOn);
        };
        // Whether contour d winds once (or the given number of times) about
        // every point of contour c and every middle of c's pieces that lies
        // clear of d's outline (at least one), the other way from c's turn.
        auto wound_against = [&](std::size_t c, std::size_t d, int times = 1) {
            const int against = turn[c] > 0.0 ? -times : times;
            bool clear = false;
            for (std::size_t e : own[c]) {
                for (int half = 0; half < 2; ++half) {
                    const double px = half == 0 ? pieces.ax(e) : pieces.ax(e) + 0.5 * pieces.dx(e);
                    const double py = half == 0 ? pieces.ay(e) : pieces.ay(e) + 0.5 * pieces.dy(e);
                    if (pieces.near_contour(px, py, kOn, static_cast<int>(d))) continue;
                    pieces.windings(px, py, w_);
                    if (w_[d] != against) return false;
                    clear = true;
                }
            }
            return clear;
        };
        // Whether contour c is a counter of contour d that meets d's outline
        // in points or along its sides: it lies within d's box; d winds once
        // about every point of c and every middle of c's pieces that lies
        // clear of d's outline (at least one), the other way from c's turn;
        // and neither crosses the other, read as chords or as the engine
        // reads their arcs, nor itself (d but by a hair). Contours marked
        // taken out keep their own reading, and so do those marked stroke
        // pieces (the merge read them crossing d, see HlCheckStrokePieces).
        // Where the union took counters
        // out of their holders (the caller reads counters by their turn), c
        // may cross d by a hair: d reaches into c no further than
        // reaches_in_by_a_hair lets it, c lies within d but for a sliver
        // that the rounding closes (a stroke piece drawn inside out lies
        // across d's side), and by its turn c is a counter, as the ones
        // taken out beside it are (a counter's tail meeting their corner,
        // read as ink, would come out filled while they stay holes, a
        // region of neither reading).
        auto touching_counter = [&](std::size_t c, std::size_t d) {
            if (own[c].empty() || turn[c] == 0.0) return false;
            if (taken_out && taken_out->size() == m && (*taken_out)[c]) return false;
            if (strokes && (*strokes)[c]) return false;
            if (!box_within(c, d)) return false;
            const bool clear = wound_against(c, d);
            // A counter that twists over itself is one still where all its
            // faces wind its own way (a side passing back over itself in
            // slivers): probes beside its pieces find no face winding the
            // other way. One folded so that a face winds against it is a
            // stroke piece. A holder that crosses itself only by a hair (no
            // face of it but the main one wider than a touch) holds it still.
            const bool twisted_counter = twists(c);
            if (!clear || crosses_beyond_a_touch(d)) return false;
            // (Asked once, where the two cross.)
            signed char hair = -1;
            const auto by_a_hair = [&]() {
                if (hair < 0) hair = any_taken_out && reaches_in_by_a_hair(d, c) ? 1 : 0;
                return hair == 1;
            };
            if (cross(c, d) && !by_a_hair()) return false;
            if (twisted_counter && folds_against_its_turn(c)) return false;
            // The chords may miss a crossing of the arcs (of the counter
            // with its holder: a twisted counter's arcs cross themselves).
            // A holder crossing itself by a hair crosses itself as read
            // too: there the arcs of the one are asked against the other's
            // only.
            if (points && !twisted_counter) {
                std::vector<int16_t> &l = pair_labels_;
                std::vector<float> &px = pair_x_, &py = pair_y_;
                l.clear();
                px.clear();
                py.clear();
                for (const std::size_t k : {d, c}) {
                    const int f = points->first[k], e = points->first[k + 1];
                    l.insert(l.end(), points->labels + f, points->labels + e);
                    px.insert(px.end(), points->x + f, points->x + e);
                    py.insert(py.end(), points->y + f, points->y + e);
                }
                const int ln = static_cast<int>(l.size());
                if ((twists(d) ? pair_readings_cross(ln, l.data(), px.data(), py.data())
                               : outline_reading_crosses(ln, l.data(), px.data(), py.data())) &&
                    !by_a_hair())
                    return false;
            }
            return true;
        };
        // No contour listed between the head and c holds c or lies within it:
        // they lie apart, or meet only in points or along sides, crossing
        // nowhere (thin counters along a stroke touching corner on corner).
        auto apart_from_chain = [&](std::size_t c, std::size_t head) {
            for (std::size_t k = head + 1; k < c; ++k)
                if (!(all_points(c, k, false) && all_points(k, c, false)) &&
                    !(!cross(c, k) && outside_or_on(c, k) && outside_or_on(k, c)))
                    return false;
            return true;
        };
        // Whether every point of contour c, and middle of its pieces, clear
        // of contour d's outline lies inside d (at least one does).
        auto inside_or_on = [&](std::size_t c, std::size_t d) {
            bool clear = false;
            for (std::size_t e : own[c])
                for (int half = 0; half < 2; ++half) {
                    const double px = half == 0 ? pieces.ax(e) : pieces.ax(e) + 0.5 * pieces.dx(e);
                    const double py = half == 0 ? pieces.ay(e) : pieces.ay(e) + 0.5 * pieces.dy(e);
                    if (pieces.near_contour(px, py, 0.1, static_cast<int>(d))) continue;
                    pieces.windings(px, py, w_);
                    const bool in = w_[d] != 0;
                    std::fill(w_.begin(), w_.end(), 0);
                    if (!in) return false;
                    clear = true;
                }
            return clear;
        };
        // Whether contour k is thinner than kThin on the mean (twice its
        // area over its length): a speck at a corner, hole or ink within the
        // rounding of the result, which tells nothing of how a chain reads
        // its counters.
        auto speck = [&](std::size_t k) {
            double length = 0.0;
            for (const std::size_t e : own[k]) length += std::sqrt(pieces.len2(e));
            return std::fabs(turn[k]) < kThin * length;
        };
        // Whether contour c, simple and turning against the head, crosses
        // the head where the head's chain is read by the winding of the
        // whole outline: a contour of the chain before c turns against the
        // head, and either the head crosses itself (it holds no counters as
        // a simple one does, yet the chain keeps that contour a hole) or that
        // contour crosses itself, a face of it winding against its turn. So
        // too where a contour after c turning against the head lies inside
        // it but for points on its outline, crossing neither it nor itself
        // in a fold, and the head crosses itself beyond a touch: that
        // contour is a hole too (it joins the chain, or it was taken out of
        // the head and its chain clears it), though the head holds none. A
        // speck does not count there (a triangle of a few square units at
        // the head's corner): read either way, it lies within the rounding,
        // and a lens or a counter beside it that crosses the head, which the
        // letter reads as ink (the head crossing itself holds no counter),
        // would come out a hole. Nor does a contour that the head winds
        // twice about, the other way from its turn, at every point of it
        // clear of the head's outline: it lies within a lobe of the head
        // folded back over its own ink and crosses the head by a hair at
        // most (a triangle whose side lies along the head's straight side,
        // its corner there a few millionths of a unit across the head's
        // chord). By the winding of the whole outline, the head's twice less
        // c's once, it is ink, as on_beside_twisted reads such a contour.
        auto across_beside_twisted = [&](std::size_t c, std::size_t head) {
            if (own[c].empty() || turn[c] * turn[head] >= 0.0) return false;
            if (taken_out && taken_out->size() == m && (*taken_out)[c]) return false;
            if (strokes && (*strokes)[c]) return false;
            const HlContourSet::Box &bc = box[c], &bh = box[head];
            if (bc.xmin > bh.xmax || bc.xmax < bh.xmin || bc.ymin > bh.ymax || bc.ymax < bh.ymin)
                return false;
            bool by_winding = false;
            for (std::size_t k = head + 1; k < c && !by_winding; ++k)
                by_winding = chain_[k] == chain_[head] && turn[k] * turn[head] < 0.0 &&
                             (twists(head) || (twists(k) && winds_against_at_a_crossing(k)));
            for (std::size_t k = c + 1; k < m && !by_winding && crosses_beyond_a_touch(head); ++k)
                by_winding = turn[k] * turn[head] < 0.0 && !(strokes && (*strokes)[k]) &&
                             !speck(k) &&
                             inside_or_on(k, head) && !cross(k, head) &&
                             !(twists(k) && folds_against_its_turn(k));
            return by_winding && !twists(c) && cross(c, head) &&
                   !wound_against(c, head, 2);
        };
        // Whether contour c, simple and turning against the head, lies
        // within the head but for points on its outline, crossing it
        // nowhere, where the head crosses itself beyond a touch and its
        // chain holds a counter clear within it (a contour before c turning
        // against the head, every point inside it clear of its outline): a
        // counter hanging from the tip of a needle that the head folds back
        // over its own ink, the two sharing that corner. Such a head holds
        // no counter as a simple one does (touching_counter takes none), yet
        // its chain is read by the winding of the whole outline and keeps
        // that other counter a hole: by that winding c is a hole too. Read
        // as ink beside a counter read as a hole, it would make a region of
        // neither reading. (A chain whose counters only cross the head, or
        // lie outside it, keeps its reading.) The head must wind once about
        // c, the other way from c's turn, at every point of c clear of its
        // outline: where it winds twice (c lies in a lobe of the head folded
        // back over its own ink), the winding of the whole outline is the
        // head's twice less c's once, ink, and so the letter reads it too (a
        // triangle of a hundred square units wedged between a lens's tip and
        // the head's sides within such a lobe, read as a hole, passed a
        // union that cut it out).
        std::vector<char> clear_within(m, 0);
        auto on_beside_twisted = [&](std::size_t c, std::size_t head) {
            if (own[c].empty() || turn[c] * turn[head] >= 0.0) return false;
            if (taken_out && taken_out->size() == m && (*taken_out)[c]) return false;
            if (strokes && (*strokes)[c]) return false;
            if (!box_within(c, head)) return false;
            if (twists(c) || !crosses_beyond_a_touch(head)) return false;
            bool counter = false;
            for (std::size_t k = head + 1; k < c && !counter; ++k) {
                if (chain_[k] != chain_[head] || turn[k] * turn[head] >= 0.0) continue;
                // (Asked once per contour: its chain's head stays.)
                if (clear_within[k] == 0)
                    clear_within[k] = all_points(k, head, true) && !cross(k, head) ? 2 : 1;
                counter = clear_within[k] == 2;
            }
            return counter && !cross(c, head) && wound_against(c, head);
        };
        std::size_t head = 0;
        int chains = 0, current = 0;
        bool touched = false;
        for (std::size_t c = 0; c < m; ++c) {
            // A chain a counter touching its head joined takes further
            // contours only where they turn against the head too: the others
            // keep the chains of their own they headed before that counter
            // joined it.
            // Every point inside the head does not make a hole of it: a side
            // between two such points may still run out across the head's
            // outline (the head's side cutting a notch into it), and the
            // contour crosses the head.
            bool touching = false;
            bool joins = c > 0 && !touched && all_points(c, head, true) && !cross(c, head);
            // A contour inside the head that turns against it but is folded
            // so that a face winds the head's way is a stroke piece, as one
            // touching the head is (see touching_counter): it heads a chain
            // of its own, and the contours after it are read against the
            // head as before.
            // Not inside a head folded over itself beyond a hair: that head
            // holds no counters as a simple one does, and its chain, which
            // keeps the contours after it as holes by their depth, is read
            // as the winding of the whole outline reads it. Such a contour
            // joins the chain, its faces that wind against the head holes,
            // those that wind the head's way ink (see inside).
            // Nor where the contour folds the head's way by a touch only (no
            // face of it winding so holds a point kHalfBand clear of its
            // outline: a spike of a slit counter whose sides cross a tenth of
            // a unit apart, the rounding of its points): it is a counter
            // still, read by the winding with the head, as a holder crossing
            // itself by a hair still holds counters.
            // The fold is read so through the counter's arcs, not only
            // through the input's chords: these may lie a quarter of a unit
            // inside the arcs and read a face of a hair as wider than a touch
            // (a counter's spike whose side comes back across its own foot,
            // a wedge 26 units long holding no point 0.045 units clear of its
            // outline as the arcs run, read 0.07 units clear through the
            // chords, beside a counter of 850000 square units: read as a
            // stroke piece, the whole counter would be ink).
            const bool folded_counter =
                joins && turn[c] * turn[head] < 0.0 && twists(c) && folds_against_its_turn(c);
            if (folded_counter && (folds_beyond_a_hair(head) || !crosses_beyond_a_touch(c) ||
                                   !arcs_cross_beyond_a_touch(c))) {
                by_winding_[c] = 1;
            } else if (folded_counter) {
                if (apart_from_chain(c, head)) {
                    chain_[c] = chains++;
                    head_.push_back(static_cast<int>(c));
                    continue;
                }
                joins = false;
            }
            // So is a contour marked a stroke piece (see HlCheckStrokePieces).
            if (joins && strokes && (*strokes)[c]) {
                if (apart_from_chain(c, head)) {
                    chain_[c] = chains++;
                    head_.push_back(static_cast<int>(c));
                    continue;
                }
            }
            if (!joins && c > 0) joins = touching = touching_counter(c, head);
            // A contour turning against the head that crosses it heads a
            // chain of its own, ink (a stroke drawn inside out, as the letter
            // reads it), but not where the chain holds a counter that
            // crosses itself: the letter reads such a one as ink too, the
            // chain as a hole, as the winding of the whole outline does. Nor
            // where the head crosses itself and the chain holds a counter: the
            // chain is read by that winding then (its counters holes, as the
            // union keeps them). The
            // chain then reads the contour by that winding as well (its
            // places within the head a hole, those outside it ink), so that
            // the region is one reading of the outline. So too a contour
            // within such a head that meets its outline without crossing it
            // (see on_beside_twisted).
            if (!joins && c > 0 && !touched &&
                (across_beside_twisted(c, head) || on_beside_twisted(c, head)))
                joins = true;
            joins = joins && apart_from_chain(c, head);
            if (!joins) {
                by_winding_[c] = 0;
                head = c;
                current = chains++;
                head_.push_back(static_cast<int>(c));
                touched = false;
            } else if (touching) {
                touched = true;
            }
            chain_[c] = current;
        }
        parity_.assign(static_cast<std::size_t>(chains), 0);
        cleared_.assign(static_cast<std::size_t>(chains), 0);
        headed_.assign(static_cast<std::size_t>(chains), 0);
        if (taken_out && taken_out->size() == m)
            for (std::size_t c = 0; c < m; ++c)
                if ((*taken_out)[c] &&
                    head_[static_cast<std::size_t>(chain_[c])] == static_cast<int>(c))
                    cleared_[static_cast<std::size_t>(chain_[c])] = 1;
        // A chain whose head lies inside a counter taken out (an island in
        // the counter, a stroke piece drawn within it) is ink above the
        // counter: the counter clears the ink of the chains about it, not
        // that of the chains it holds.
        islands_.assign(static_cast<std::size_t>(chains), {});
        any_island_ = false;
        const bool any_cleared = std::find(cleared_.begin(), cleared_.end(), 1) != cleared_.end();
        // Whether the head of each cleared chain lies inside the head of a
        // chain not cleared, clear of its outline (its holder).
        const auto chain_count = static_cast<std::size_t>(chains);
        std::vector<char> held(chain_count, 0);
        for (std::size_t h = 0; any_cleared && h < chain_count; ++h) {
            const auto hh = static_cast<std::size_t>(head_[h]);
            for (std::size_t k = 0; cleared_[h] && !held[h] && k < chain_count; ++k) {
                const auto hk = static_cast<std::size_t>(head_[k]);
                held[h] = !cleared_[k] && all_points(hh, hk, true) && !cross(hh, hk);
            }
        }
        // Whether contour d holds contour c: most of c's points clear of d's
        // outline lie inside it.
        const auto holds = [&](std::size_t d, std::size_t c) {
            int in = 0, out = 0;
            for (const std::size_t e : own[c]) {
                const double px = pieces.ax(e), py = pieces.ay(e);
                if (pieces.near_contour(px, py, 0.1, static_cast<int>(d))) continue;
                pieces.windings(px, py, w_);
                ++(w_[d] != 0 ? in : out);
            }
            return in > out;
        };
        // Whether (px, py) lies within reach of a piece of contour c.
        const auto near_own_pieces = [&](std::size_t c, double px, double py, double reach) {
            double nx = 0.0, ny = 0.0;
            for (const std::size_t f : own[c])
                if (pieces.distance2(px, py, f, nx, ny) <= reach * reach) return true;
            return false;
        };
        for (std::size_t k = 0; any_cleared && k < static_cast<std::size_t>(chains); ++k) {
            const auto hk = static_cast<std::size_t>(head_[k]);
            if (cleared_[k] || own[hk].empty()) continue;
            for (std::size_t h = 0; h < static_cast<std::size_t>(chains); ++h) {
                const auto hh = static_cast<std::size_t>(head_[h]);
                if (!cleared_[h] || h == k) continue;
                // The head is read at its first point clear of the counter's
                // outline: a stroke piece may start where it meets the
                // counter's side (a sliver folded up from the counter's
                // corner, inside it but for the side they share).
                std::size_t e = own[hk].front();
                for (const std::size_t f : own[hk])
                    if (!pieces.near_contour(pieces.ax(f), pieces.ay(f), 0.1,
                                             static_cast<int>(hh))) {
                        e = f;
                        break;
                    }
                pieces.windings(pieces.ax(e), pieces.ay(e), w_);
                // So is a chain headed by a contour of the counter's turn
                // that crosses it (a stroke drawn inside out across the
                // counter's holder, merged after the counter came out), and
                // one of the ink's turn that crosses a counter lying clear
                // within its holder (a stroke over the counter, merged after
                // it came out too), or any counter it does not hold (a sliver
                // of ink along a wedge counter's side that touches its holder
                // in a corner, crossing the wedge's side by a unit where the
                // wedge narrows). A contour that holds the counter but for a
                // tip across its side is its holder, not ink above it.
                bool within = w_[hh] != 0 && !pieces.near_contour(pieces.ax(e), pieces.ay(e),
                                                                  0.1, static_cast<int>(hh));
                // So is a head whose point read so reaches into the counter
                // by no more than kHeadReach, most of its points outside the
                // counter (the tip of a notch of the holder, a few tenths
                // within the counter, where the holder starts): the take-out
                // reads such a reach as no crossing and the head as the
                // counter's holder, and read as ink above the counter it
                // would fill it.
                if (within && !holds(hh, hk) &&
                    near_own_pieces(hh, pieces.ax(e), pieces.ay(e), kHeadReach))
                    within = false;
                if (within ||
                    (((turn[hk] > 0.0) == (turn[hh] > 0.0) || held[h] || !holds(hk, hh)) &&
                     cross(hk, hh)))
                    islands_[k].push_back(static_cast<int>(h));
            }
            any_island_ = any_island_ || !islands_[k].empty();
        }
        std::fill(w_.begin(), w_.end(), 0);
    }

    // Inside where some chain's parity is odd and no chain cleared from the
    // region has it odd (or two such chains have: two counters taken out
    // overlap), or where a cleared chain has it odd within a hole of a chain
    // not cleared (a counter taken out across another one), or where a chain
    // whose head lies inside every cleared chain odd there has it odd (an
    // island in a counter). Only the contours that wind about the point are
    // read: w_ and parity_ are all zero between calls. A contour of a chain
    // below its head that winds twice about the point, the other way from
    // the head (a counter folded over itself, the fold wound twice), leaves
    // the chain's parity as it is: the outline winds there once, the head's
    // once less the counter's twice, and the fold is ink.
    bool inside(double px, double py) {
        moved_.clear();
        pieces_->wind(px, py, w_, moved_);
        odd_.clear();
        twice_.clear();
        // (Both tests below read the windings before any is set to zero;
        // the order of twice_ does not matter.) A contour read by the
        // winding with its head adds to the head's winding where it winds
        // the head's way: the head's parity stands.
        bool winds = false;
        for (uint32_t c : moved_) {
            const int wc = w_[c];
            if (wc == 0) continue;
            winds = true;
            const int h = head_[static_cast<std::size_t>(chain_[c])];
            if (h == static_cast<int>(c)) continue;
            const int along = w_[static_cast<std::size_t>(h)] * wc;
            if ((wc == 2 || wc == -2) && along < 0)
                twice_.push_back(c);
            else if (by_winding_[c] && along > 0)
                twice_.push_back(c);
        }
        // Where no contour winds about the point, no chain's parity moves
        // (w_ is all zero again): outside.
        if (!winds) return false;
        for (uint32_t c : twice_) w_[c] = 0;
        for (uint32_t c : moved_) {
            if (w_[c] == 0) continue;
            w_[c] = 0;
            const auto k = static_cast<uint32_t>(chain_[c]);
            parity_[k] ^= 1;
            odd_.push_back(k);
            if (head_[k] == static_cast<int>(c)) headed_[k] = 1;
        }
        // Within a hole of a chain not cleared (its head winds about the
        // point, its parity even), a counter cleared from the region clears
        // no ink: the two counters' overlap, where the outline winds once
        // less than about the ink, is ink.
        if (!any_island_) {
            // The two reads of the chains below in one pass: a chain's
            // parity is read for the hole at its first entry, before that
            // entry clears it, and its later entries find it cleared.
            bool holed = false, in = false;
            int cleared = 0;
            for (uint32_t k : odd_) {
                if (headed_[k] && parity_[k] == 0 && !cleared_[k]) holed = true;
                headed_[k] = 0;
                if (parity_[k] == 0) continue;
                parity_[k] = 0;
                if (cleared_[k])
                    ++cleared;
                else
                    in = true;
            }
            return cleared % 2 == 0 ? in : !in && holed;
        }
        bool holed = false;
        for (uint32_t k : odd_) {
            if (headed_[k] && parity_[k] == 0 && !cleared_[k]) holed = true;
            headed_[k] = 0;
        }
        bool in = false, island = false;
        int cleared = 0;
        for (uint32_t k : odd_) {
            if (parity_[k] == 0) continue;
            // An island is ink where every counter cleared that is odd here
            // holds it.
            if (!cleared_[k] && !islands_[k].empty()) {
                bool held = true;
                for (uint32_t h : odd_)
                    if (cleared_[h] && parity_[h] != 0 &&
                        std::find(islands_[k].begin(), islands_[k].end(), static_cast<int>(h)) ==
                            islands_[k].end())
                        held = false;
                island = island || held;
            }
        }
        for (uint32_t k : odd_) {
            if (parity_[k] == 0) continue;
            parity_[k] = 0;
            if (cleared_[k])
                ++cleared;
            else
                in = true;
        }
        // So is the overlap of two counters cleared within the ink.
        return island || (cleared % 2 == 0 ? in : !in && holed);
    }

  private:
    // Whether the first contour of the outline (n points), read as the
    // engine reads it (its arcs followed to within 0.05 units), and the
    // second cross each other: a piece of the one goes cleanly across one of
    // the other (each contour's crossings of itself are not asked). An
    // outline that cannot be read crosses.
    bool pair_readings_cross(int n, const int16_t *labels, const float *x, const float *y) {
        if (!pair_set_) pair_set_ = std::make_unique<HlContourSet>();
        int contours = 0;
        if (!flatten_outline(*pair_set_, n, labels, x, y, pair_pieces_, contours, pair_flat_,
                             0.05) ||
            contours != 2)
            return true;
        pair_pieces_.finish(0.1);
        const SegmentIndex &p = pair_pieces_;
        for (std::size_t e = 0; e < p.size(); ++e) {
            if (p.contour(e) != 1) continue;
            bool crosses = false;
            p.each_beside(std::min(p.ay(e), p.by(e)), std::max(p.ay(e), p.by(e)),
                          [&](std::size_t f) {
                              if (!crosses && p.contour(f) == 0) crosses = pieces_cross(p, e, f);
                          });
            if (crosses) return true;
        }
        return false;
    }

    // Whether the one contour of the outline (n points), read as the engine
    // reads it (its arcs followed to within kFoldFlat), crosses itself in a
    // face that holds a point kHalfBand clear of its outline, winding twice
    // or against its turn (see crosses_beyond_a_touch_of). An outline that
    // cannot be read so does.
    bool reading_crosses_beyond_a_touch(int n, const int16_t *labels, const float *x,
                                        const float *y) {
        if (!pair_set_) pair_set_ = std::make_unique<HlContourSet>();
        int contours = 0;
        if (!flatten_outline(*pair_set_, n, labels, x, y, pair_pieces_, contours, pair_flat_,
                             kFoldFlat) ||
            contours != 1)
            return true;
        pair_pieces_.finish(0.1);
        const SegmentIndex &p = pair_pieces_;
        fold_own_.clear();
        double turn = 0.0;
        for (std::size_t e = 0; e < p.size(); ++e) {
            fold_own_.push_back(e);
            turn += p.ax(e) * p.by(e) - p.bx(e) * p.ay(e);
        }
        fold_w_.assign(1, 0);
        if (crosses_beyond_a_touch_of(p, fold_own_, 0, turn, fold_w_)) return true;
        // Arcs meeting at a crossing at a few degrees bend away from the
        // bisector there: the face is asked beside its sides too, 1.1
        // kHalfBand out from points kFoldStep apart along each piece (a fold
        // 0.11 units across at its widest and 80 long, whose sides cross at
        // its tips, holds a point 0.057 units clear).
        const int against = turn > 0.0 ? -1 : 1;
        for (std::size_t e = 0; e < p.size(); ++e) {
            const double len = std::sqrt(p.len2(e));
            if (len < 1e-9) continue;
            const double nx = -p.dy(e) / len * 1.1 * kHalfBand,
                         ny = p.dx(e) / len * 1.1 * kHalfBand;
            const int steps = static_cast<int>(std::ceil(len / kFoldStep));
            for (int k = 0; k < steps; ++k) {
                const double u = (k + 0.5) / steps;
                const double mx = p.ax(e) + u * p.dx(e), my = p.ay(e) + u * p.dy(e);
                for (const double f : {1.0, -1.0}) {
                    const double px = mx + f * nx, py = my + f * ny;
                    p.windings(px, py, fold_w_);
                    const int wd = fold_w_[0];
                    if ((wd * against > 0 || wd > 1 || wd < -1) &&
                        !p.near_contour(px, py, kHalfBand, 0))
                        return true;
                }
            }
        }
        return false;
    }

    const SegmentIndex *pieces_ = nullptr;
    std::vector<int> w_, chain_, parity_, head_;
    // The contours of a chain read by the winding with its head (see build).
    std::vector<char> by_winding_;
    // Scratch of the outline of a holder and a counter touching it.
    std::vector<int16_t> pair_labels_;
    std::vector<float> pair_x_, pair_y_;
    // Scratch of pair_readings_cross and reading_crosses_beyond_a_touch.
    std::unique_ptr<HlContourSet> pair_set_;
    SegmentIndex pair_pieces_;
    FlattenWork pair_flat_;
    std::vector<std::size_t> fold_own_;
    std::vector<int> fold_w_;
    std::vector<char> cleared_;
    // Scratch of inside: the chains whose heads wind about the point.
    std::vector<char> headed_;
    // For each chain, the cleared chains whose head holds its head.
    std::vector<std::vector<int>> islands_;
    bool any_island_ = false;
    // The contours whose winding number moved and the chains whose parity
    // did, at the point asked last.
    std::vector<uint32_t> moved_, odd_, twice_;
};

// Pieces filed in square cells, for the question whether some piece passes
// within a distance of a point (at most the cell's side). A walk along an
// outline asks about points that follow each other: the piece found last, or
// one next to it, answers most questions; the cells are filed only once the
// plain scans that answer the rest would cost more.
class NearGrid {
  public:
    void build(const SegmentIndex &pieces, double cell) {
        pieces_ = &pieces;
        cell_asked_ = cell;
        filed_ = false;
        scanned_ = 0;
        hint_ = kNone;
        back_ = false;
        hint_missed_ = false;
    }

    bool near(double px, double py, double dist) {
        return near(px, py, dist, [&](std::size_t &found) {
            found = scan(px, py, dist, 0, pieces_->size());
            return pieces_->size();
        });
    }

    // The same where a miss is first answered by look(found), which sets
    // found to a piece within dist, or to none where no piece is, and
    // returns the number of pieces it looked at.
    template <class Look> bool near(double px, double py, double dist, Look look) {
        const std::size_t m = pieces_ == nullptr ? 0 : pieces_->size();
        if (m == 0) return false;
        const double d2 = dist * dist;
        const bool skip_hint = hint_missed_;
        hint_missed_ = false;
        if (hint_ != kNone) {
            // The walk goes along the pieces one way or the other: the
            // neighbour on the side it went last is tried first.
            const std::size_t ahead = back_ ? hint_ - 1 : hint_ + 1;
            const std::size_t behind = back_ ? hint_ + 1 : hint_ - 1;
            const std::size_t tries[3] = {skip_hint ? kNone : hint_, ahead, behind};
            for (std::size_t e : tries)
                if (e < m && pieces_->within(px, py, e, d2)) {
                    if (e != hint_) back_ = e + 1 == hint_;
                    hint_ = e;
                    return true;
                }
        }
        if (!filed_ && scanned_ < kScans * m + kCells) {
            std::size_t found = kNone;
            scanned_ += look(found);
            if (found == kNone) return false;
            hint_ = found;
            return true;
        }
        return any_near(px, py, dist, [&](std::size_t e, double, double) {
            hint_ = e;
            return true;
        });
    }

    // The first of the pieces from `from` to before `to` that passes within
    // dist of (px, py), or none.
    std::size_t scan(double px, double py, double dist, std::size_t from, std::size_t to) const {
        const double d2 = dist * dist;
        for (std::size_t e = from; e < to; ++e) {
            const double ax = pieces_->ax(e), ay = pieces_->ay(e);
            const double bx = pieces_->bx(e), by = pieces_->by(e);
            if (px < std::min(ax, bx) - dist || px > std::max(ax, bx) + dist ||
                py < std::min(ay, by) - dist || py > std::max(ay, by) + dist)
                continue;
            if (pieces_->within(px, py, e, d2)) return e;
        }
        return kNone;
    }

    static constexpr std::size_t kNone = ~std::size_t{0};

    // The piece that answered the last question near answered yes.
    std::size_t hint() const { return hint_; }

    // Tells the next question of near that its point lies beyond the hint
    // piece as within tells for the same distance (last_within found it
    // so): that piece is not asked again.
    void hint_missed() { hint_missed_ = true; }

    // Leaves the grid as `times` questions of the plain near that find no
    // piece leave it (the scans they count, the cells filed once those
    // would cost more), for points known to lie beyond every piece.
    void missed(std::size_t times) {
        const std::size_t m = pieces_ == nullptr ? 0 : pieces_->size();
        if (m == 0 || filed_ || times == 0) return;
        const std::size_t budget = kScans * m + kCells;
        const std::size_t scans = scanned_ < budget ? (budget - scanned_ + m - 1) / m : 0;
        if (times <= scans) {
            scanned_ += times * m;
            return;
        }
        scanned_ += scans * m;
        file();
    }

    // Whether some piece e passes within dist of (px, py) with accept(e, x, y)
    // true for its point (x, y) nearest to it.
    template <class F> bool any_near(double px, double py, double dist, F accept) {
        if (pieces_ == nullptr || pieces_->size() == 0) return false;
        if (!filed_) file();
        const double fi = std::floor((px - x0_) * per_cell_), fj = std::floor((py - y0_) * per_cell_);
        if (fi < -1.0 || fj < -1.0 || fi > static_cast<double>(nx_) ||
            fj > static_cast<double>(ny_))
            return false;
        const double d2 = dist * dist;
        // The cells the square of side 2 dist about the point reaches (at
        // most two each way: dist is at most a cell), the point's own first.
        auto first_cell = [](double v) { return static_cast<long>(std::floor(v)); };
        const long i0 = std::max(0L, first_cell((px - dist - x0_) * per_cell_));
        const long i1 =
            std::min(static_cast<long>(nx_) - 1, first_cell((px + dist - x0_) * per_cell_));
        const long j0 = std::max(0L, first_cell((py - dist - y0_) * per_cell_));
        const long j1 =
            std::min(static_cast<long>(ny_) - 1, first_cell((py + dist - y0_) * per_cell_));
        const long ci = static_cast<long>(fi), cj = static_cast<long>(fj);
        long cells[9];
        int count = 0;
        if (ci >= i0 && ci <= i1 && cj >= j0 && cj <= j1)
            cells[count++] = cj * static_cast<long>(nx_) + ci;
        for (long j = j0; j <= j1; ++j)
            for (long i = i0; i <= i1 && count < 9; ++i)
                if (i != ci || j != cj) cells[count++] = j * static_cast<long>(nx_) + i;
        for (int q = 0; q < count; ++q) {
            const auto c = static_cast<std::size_t>(cells[q]);
            for (uint32_t k = first_[c]; k < first_[c + 1]; ++k) {
                const std::size_t e = items_[k];
                double nx, ny;
                if (pieces_->distance2(px, py, e, nx, ny) <= d2 && accept(e, nx, ny))
                    return true;
            }
        }
        return false;
    }

  private:
    // The pieces plain scans may look at before the cells are filed: what
    // filing costs, for the pieces and the cells.
    static constexpr std::size_t kScans = 2, kCells = 4096;

    void file() {
        filed_ = true;
        const SegmentIndex &pieces = *pieces_;
        const std::size_t m = pieces.size();
        x0_ = y0_ = 1e300;
        double x1 = -1e300, y1 = -1e300;
        for (std::size_t e = 0; e < m; ++e) {
            x0_ = std::min({x0_, pieces.ax(e), pieces.bx(e)});
            y0_ = std::min({y0_, pieces.ay(e), pieces.by(e)});
            x1 = std::max({x1, pieces.ax(e), pieces.bx(e)});
            y1 = std::max({y1, pieces.ay(e), pieces.by(e)});
        }
        const double cell = std::max({cell_asked_, (x1 - x0_) / 64.0, (y1 - y0_) / 64.0, 1e-6});
        per_cell_ = 1.0 / cell;
        if (!std::isfinite(x1 - x0_) || !std::isfinite(y1 - y0_)) {
            // Pieces at no finite place: one cell holds them all.
            x0_ = y0_ = x1 = y1 = 0.0;
            per_cell_ = 0.0;
        }
        nx_ = static_cast<std::size_t>(std::floor((x1 - x0_) * per_cell_)) + 1;
        ny_ = static_cast<std::size_t>(std::floor((y1 - y0_) * per_cell_)) + 1;
        first_.assign(nx_ * ny_ + 1, 0);
        // Each piece's cells, from its box: col and row never put a larger
        // coordinate lower, so those of the box are the least and greatest
        // of its ends' (no coordinate is NaN: the outlines checked lie within
        // kFar). A piece that starts where the one before it ended takes
        // that end's column and row.
        span_.resize(4 * m);
        double last_x = 0.0, last_y = 0.0;
        uint32_t last_i = 0, last_j = 0;
        for (std::size_t e = 0; e < m; ++e) {
            uint32_t *c = &span_[4 * e];
            const double ax = pieces.ax(e), ay = pieces.ay(e);
            uint32_t ia = last_i, ja = last_j;
            if (e == 0 || ax != last_x || ay != last_y) {
                ia = col(ax);
                ja = row(ay);
            }
            last_x = pieces.bx(e);
            last_y = pieces.by(e);
            last_i = col(last_x);
            last_j = row(last_y);
            c[0] = std::min(ia, last_i);
            c[1] = std::max(ia, last_i);
            c[2] = std::min(ja, last_j);
            c[3] = std::max(ja, last_j);
            for (uint32_t j = c[2]; j <= c[3]; ++j)
                for (uint32_t i = c[0]; i <= c[1]; ++i) ++first_[j * nx_ + i + 1];
        }
        running_sum(first_);
        fill_.assign(first_.begin(), first_.end() - 1);
        items_.resize(first_.back());
        for (std::size_t e = 0; e < m; ++e) {
            const uint32_t *c = &span_[4 * e];
            for (uint32_t j = c[2]; j <= c[3]; ++j)
                for (uint32_t i = c[0]; i <= c[1]; ++i)
                    items_[fill_[j * nx_ + i]++] = static_cast<uint32_t>(e);
        }
    }
    // Adds to every count those before it (whole numbers: the order of the
    // sums does not matter), four at a time where SSE2 is at hand.
    static void running_sum(std::vector<uint32_t> &v) {
        uint32_t *f = v.data();
        const std::size_t n = v.size();
        std::size_t c = 1;
#if defined(__SSE2__)
        if (n > 0) {
            __m128i carry = _mm_set1_epi32(static_cast<int>(f[0]));
            for (; c + 4 <= n; c += 4) {
                __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(f + c));
                x = _mm_add_epi32(x, _mm_slli_si128(x, 4));
                x = _mm_add_epi32(x, _mm_slli_si128(x, 8));
                x = _mm_add_epi32(x, carry);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(f + c), x);
                carry = _mm_shuffle_epi32(x, _MM_SHUFFLE(3, 3, 3, 3));
            }
        }
#endif
        for (; c < n; ++c) f[c] += f[c - 1];
    }
    // Column and row of a coordinate within the pieces' box (at most 64
    // each way).
    uint32_t col(double x) const {
        return static_cast<uint32_t>(
            std::min(static_cast<double>(nx_ - 1), std::max(0.0, std::floor((x - x0_) * per_cell_))));
    }
    uint32_t row(double y) const {
        return static_cast<uint32_t>(
            std::min(static_cast<double>(ny_ - 1), std::max(0.0, std::floor((y - y0_) * per_cell_))));
    }
    const SegmentIndex *pieces_ = nullptr;
    double cell_asked_ = 1.0;
    bool filed_ = false;
    std::size_t scanned_ = 0, hint_ = kNone;
    bool back_ = false, hint_missed_ = false;
    double x0_ = 0.0, y0_ = 0.0, per_cell_ = 1.0;
    std::size_t nx_ = 1, ny_ = 1;
    std::vector<uint32_t> first_, fill_, items_, span_;
};

// Where the points a little to either side of an outline's pieces fall
// alike. For every piece the stretches along it where another piece comes
// within kClear of its two side lines (side apart from it) or of the disc
// about either end that holds the corners of those lines: along a clear
// stretch (between two of those) the points on a side line lie in the same
// winding number of every contour (a path from one to another along the
// line crosses no piece) and each point lies beyond the rounding of the
// arithmetic from every piece. The piece that follows a piece on its
// contour, turning by less than kGentle, keeps the points beside it on
// their side and apart from it: it blocks nothing, and a clear stretch runs
// on into the next piece round the corner. Built without the end discs, the
// stretches hold only for points beside a segment between its ends, and
// joined is no use.
class Clearance {
    struct Span {
        uint32_t piece;
        double lo, hi;
    };

  public:
    // Until the next build, no stretch is clear.
    void forget() { clear_ = false; }

    // sorted, where given, was built from the same outline: its order of the
    // segments by height is taken instead of sorting again.
    void build(const SegmentIndex &pieces, double side, bool ends = true,
               const Clearance *sorted = nullptr) {
        side_ = side;
        ends_ = ends;
        // An outline with a point at no finite place has no clear stretch.
        clear_ = true;
        for (std::size_t e = 0; e < pieces.size() && clear_; ++e)
            clear_ = std::isfinite(pieces.ax(e) + pieces.ay(e) + pieces.bx(e) + pieces.by(e));
        const std::size_t m = clear_ ? pieces.size() : 0;
        gentle_.assign(m, 0);
        for (std::size_t e = 0; e + 1 < m; ++e) {
            if (pieces.contour(e) != pieces.contour(e + 1)) continue;
            const double dx = pieces.dx(e), dy = pieces.dy(e);
            const double fx = pieces.dx(e + 1), fy = pieces.dy(e + 1);
            const double le = std::sqrt(pieces.len2(e)), lf = std::sqrt(pieces.len2(e + 1));
            if (le >= 1e-9 && lf >= 1e-9 && dx * fx + dy * fy >= kGentle * le * lf)
                gentle_[e] = 1;
        }
        const double reach = side + 2.0 * kClear;
        // The pieces from the lowest up, each with its box; a piece meets
        // those that start within its height.
        if (sorted != nullptr && sorted->order_.size() == m) {
            order_ = sorted->order_;
        } else {
            sort_by_low(pieces);
            order_.resize(m);
            for (std::size_t a = 0; a < m; ++a) {
                Ranked &o = order_[a];
                const std::size_t e = keys_[a].piece;
                o.piece = keys_[a].piece;
                o.low = keys_[a].low;
                o.top = std::max(pieces.ay(e), pieces.by(e));
                o.left = std::min(pieces.ax(e), pieces.bx(e));
                o.right = std::max(pieces.ax(e), pieces.bx(e));
            }
        }
        spans_.clear();
        for (std::size_t a = 0; a < m; ++a) {
            const Ranked &o = order_[a];
            const std::size_t e = o.piece;
            const double top = o.top + reach, left = o.left - reach, right = o.right + reach;
            for (std::size_t b = a + 1; b < m && order_[b].low <= top; ++b) {
                const Ranked &of = order_[b];
                const std::size_t f = of.piece;
                if ((f == e + 1 && gentle_[e] != 0) || (e == f + 1 && gentle_[f] != 0)) continue;
                if (of.right < left || of.left > right) continue;
                block(pieces, e, f);
                block(pieces, f, e);
            }
        }
        // The stretches by piece, each piece's in order along it, and those
        // that overlap merged.
        first_.assign(m + 1, 0);
        for (const Span &sp : spans_) ++first_[sp.piece + 1];
        for (std::size_t e = 0; e < m; ++e) first_[e + 1] += first_[e];
        fill_.assign(first_.begin(), first_.end() - 1);
        sorted_.resize(spans_.size());
        for (const Span &sp : spans_) sorted_[fill_[sp.piece]++] = sp;
        std::size_t kept = 0;
        for (std::size_t e = 0; e < m; ++e) {
            const auto from = sorted_.begin() + first_[e], to = sorted_.begin() + first_[e + 1];
            std::sort(from, to, [](const Span &a, const Span &b) { return a.lo < b.lo; });
            first_[e] = static_cast<uint32_t>(kept);
            const std::size_t start = kept;
            for (auto it = from; it != to; ++it) {
                if (kept > start && it->lo <= spans_[kept - 1].hi) {
                    spans_[kept - 1].hi = std::max(spans_[kept - 1].hi, it->hi);
                    continue;
                }
                spans_[kept++] = *it;
            }
        }
        first_[m] = static_cast<uint32_t>(kept);
        spans_.resize(kept);
    }

    // The stretches of one piece met in order along it.
    class Cursor {
      public:
        // The number of the clear stretch that holds the point s units from
        // the piece's start, s no less than at the last call; -1 where
        // another piece comes near.
        int stretch(double s) {
            if (!clear_) return -1;
            while (q_ < end_ && s > spans_[q_].hi) {
                ++q_;
                ++k_;
            }
            return q_ < end_ && s >= spans_[q_].lo ? -1 : k_;
        }
        // Where the clear stretch after the last call's ends (no use after -1).
        double stretch_end() const {
            return q_ < end_ ? spans_[q_].lo : std::numeric_limits<double>::infinity();
        }

      private:
        friend class Clearance;
        Cursor(const Span *spans, uint32_t q, uint32_t end, bool clear)
            : spans_(spans), q_(q), end_(end), clear_(clear) {}
        const Span *spans_;
        uint32_t q_, end_;
        int k_ = 0;
        bool clear_;
    };

    // The start of a walk along piece e.
    Cursor along(std::size_t e) const {
        return clear_ ? Cursor(spans_.data(), first_[e], first_[e + 1], true)
                      : Cursor(nullptr, 0, 0, false);
    }

    // Whether a path along the side lines runs clear from stretch k of
    // piece e to stretch l of piece f, both clear: the same stretch, or the
    // last of e into the first of f over gentle turns and pieces clear
    // throughout.
    bool joined(std::size_t e, int k, std::size_t f, int l) const {
        if (!clear_ || k < 0 || l < 0) return false;
        if (e == f) return k == l;
        if (f < e || l != 0 || static_cast<uint32_t>(k) != first_[e + 1] - first_[e]) return false;
        for (std::size_t q = e; q < f; ++q)
            if (gentle_[q] == 0 || (q > e && first_[q + 1] != first_[q])) return false;
        return true;
    }

  private:
    // The clearance from every other piece, far beyond the rounding of the
    // arithmetic.
    static constexpr double kClear = 0.01;
    // The least cosine of a gentle turn.
    static constexpr double kGentle = 0.5;

    // Files the stretches of piece e that piece f blocks: the positions
    // along e of f's parts within kClear of a side line, widened by kClear,
    // and the ends of e where f comes within the reach of an end.
    void block(const SegmentIndex &pieces, std::size_t e, std::size_t f) {
        const double ax = pieces.ax(e), ay = pieces.ay(e);
        const double dx = pieces.dx(e), dy = pieces.dy(e);
        const double len = std::sqrt(pieces.len2(e));
        if (len < 1e-9) return;
        const double ux = dx / len, uy = dy / len;
        const double s1 = (pieces.ax(f) - ax) * ux + (pieces.ay(f) - ay) * uy;
        const double s2 = (pieces.bx(f) - ax) * ux + (pieces.by(f) - ay) * uy;
        const double d1 = (pieces.ay(f) - ay) * ux - (pieces.ax(f) - ax) * uy;
        const double d2 = (pieces.by(f) - ay) * ux - (pieces.bx(f) - ax) * uy;
        // The part of f with its distance from e's line (signed) between lo
        // and hi, as positions along e widened by w.
        auto band = [&](double lo, double hi, double w) {
            double t0 = 0.0, t1 = 1.0;
            if (d1 == d2) {
                if (d1 < lo || d1 > hi) return;
            } else {
                double ta = (lo - d1) / (d2 - d1), tb = (hi - d1) / (d2 - d1);
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
                if (t0 > t1) return;
            }
            const double sa = s1 + t0 * (s2 - s1), sb = s1 + t1 * (s2 - s1);
            const double from = std::min(sa, sb) - w, to = std::max(sa, sb) + w;
            if (to < 0.0 || from > len) return;
            spans_.push_back({static_cast<uint32_t>(e), from, to});
        };
        band(side_ - kClear, side_ + kClear, kClear);
        band(-side_ - kClear, -side_ + kClear, kClear);
        if (!ends_) return;
        // The ends: f within the reach of the line across e's end lies in
        // the band of that width either side of e's line, within the reach
        // of the end along it.
        const double reach = side_ + 2.0 * kClear;
        double nx, ny;
        const double r2 = reach * reach;
        if (pieces.distance2(ax, ay, f, nx, ny) <= r2)
            spans_.push_back({static_cast<uint32_t>(e), -reach, reach});
        if (pieces.distance2(pieces.bx(e), pieces.by(e), f, nx, ny) <= r2)
            spans_.push_back({static_cast<uint32_t>(e), len - reach, len + reach});
    }

    // Puts in keys_ the pieces by their lowest y, ties by their numbers.
    // Along a contour the lowest y rises or falls for long runs of pieces:
    // the runs (a falling one turned round) are merged in pairs.
    void sort_by_low(const SegmentIndex &pieces) {
        const std::size_t m = pieces.size();
        keys_.resize(m);
        for (std::size_t e = 0; e < m; ++e)
            keys_[e] = {std::min(pieces.ay(e), pieces.by(e)), static_cast<uint32_t>(e)};
        runs_.assign(1, 0);
        for (std::size_t i = 0; i < m;) {
            std::size_t j = i + 1;
            if (j < m && keys_[j].low < keys_[i].low) {
                while (j < m && keys_[j].low < keys_[j - 1].low) ++j;
                std::reverse(keys_.begin() + static_cast<std::ptrdiff_t>(i),
                             keys_.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                while (j < m && !(keys_[j].low < keys_[j - 1].low)) ++j;
            }
            runs_.push_back(j);
            i = j;
        }
        const auto before = [](const Key &a, const Key &b) {
            return a.low != b.low ? a.low < b.low : a.piece < b.piece;
        };
        merged_.resize(m);
        while (runs_.size() > 2) {
            next_runs_.assign(1, 0);
            for (std::size_t r = 0; r + 1 < runs_.size(); r += 2) {
                const std::size_t lo = runs_[r], mid = runs_[r + 1];
                const std::size_t hi = r + 2 < runs_.size() ? runs_[r + 2] : mid;
                const auto at = [&](std::size_t i) {
                    return keys_.begin() + static_cast<std::ptrdiff_t>(i);
                };
                std::merge(at(lo), at(mid), at(mid), at(hi),
                           merged_.begin() + static_cast<std::ptrdiff_t>(lo), before);
                next_runs_.push_back(hi);
            }
            keys_.swap(merged_);
            runs_.swap(next_runs_);
        }
    }

    double side_ = 0.0;
    bool clear_ = true, ends_ = true;
    struct Key {
        double low;
        uint32_t piece;
    };
    std::vector<Key> keys_, merged_;
    std::vector<std::size_t> runs_, next_runs_;
    struct Ranked {
        double low, top, left, right;
        uint32_t piece;
    };
    std::vector<Ranked> order_;
    std::vector<uint32_t> first_, fill_;
    std::vector<Span> spans_, sorted_;
    std::vector<char> gentle_;
};

// The points along every contour of the pieces, spacing apart, or an
// eighth of the contour's length on a shorter contour (the first half that
// from its start): calls f(piece, length, s, count, start) for every piece
// that holds some, with s[0] .. s[count - 1] their distances from the
// piece's start in order; start is true where the first is the contour's
// first point; a long piece's points may come in several calls. s and
// lengths are scratch.
template <class F>
void walk_contours(const SegmentIndex &pieces, double spacing, std::vector<double> &s,
                   std::vector<double> &lengths, F f) {
    constexpr std::size_t kBatch = 1024;
    s.resize(kBatch);
    std::size_t e = 0;
    const std::size_t m = pieces.size();
    lengths.resize(m);
    while (e < m) {
        std::size_t end = e;
        double total = 0.0;
        while (end < m && pieces.contour(end) == pieces.contour(e)) {
            lengths[end] = std::sqrt(pieces.len2(end));
            total += lengths[end];
            ++end;
        }
        const double step = std::min(spacing, total / 8.0);
        double next = 0.5 * step;
        bool first = true;
        for (; e < end && step > 1e-9; ++e) {
            const double len = lengths[e];
            if (len < 1e-9) continue;
            // A contour through a point at no finite place has no points
            // after it.
            if (std::isinf(len)) next = std::numeric_limits<double>::quiet_NaN();
            // The points in batches of at most kBatch.
            while (next <= len) {
                double *out = s.data();
                std::size_t count = 0;
                // Four at a time while the fourth is on the piece: the sums
                // only grow, so the three before it are too.
                while (count + 4 <= kBatch) {
                    const double n1 = next + step, n2 = n1 + step, n3 = n2 + step;
                    if (!(n3 <= len)) break;
                    out[count] = next;
                    out[count + 1] = n1;
                    out[count + 2] = n2;
                    out[count + 3] = n3;
                    count += 4;
                    next = n3 + step;
                }
                for (; next <= len && count < kBatch; next += step) out[count++] = next;
                f(e, len, static_cast<const double *>(out), count, first);
                first = false;
            }
            next -= len;
        }
        e = end;
    }
}

// A piece of a contour as a walk along it sees it: the point s units from
// its start and the unit direction.
struct Along {
    double ax, ay, dx, dy, len;
    Along(const SegmentIndex &pieces, std::size_t e, double length)
        : ax(pieces.ax(e)), ay(pieces.ay(e)), dx(pieces.dx(e)), dy(pieces.dy(e)), len(length) {}
    void at(double s, double &px, double &py) const {
        const double t = s / len;
        px = ax + t * dx;
        py = ay + t * dy;
    }
    double ux() const { return dx / len; }
    double uy() const { return dy / len; }
};

// The last of the points s[from] .. s[to] along a (from one within the
// distance whose square is d2 of piece e) that lies within it: the points
// within it follow each other (the distance from a piece changes convexly
// along a line). About half the runs reach the last point, which is asked
// first; short runs are the rule where the outline bends: steps that double
// find the end of the others.
std::size_t last_within(const SegmentIndex &pieces, std::size_t e, double d2, const Along &a,
                        const double *s, std::size_t from, std::size_t to) {
    double px, py;
    if (to > from) {
        a.at(s[to], px, py);
        if (pieces.within(px, py, e, d2)) return to;
    }
    // s[hi] is the first point known to lie beyond.
    std::size_t lo = from, hi = to;
    for (std::size_t jump = 1; lo + 1 < hi; jump *= 2) {
        const std::size_t k = std::min(hi - 1, lo + jump);
        a.at(s[k], px, py);
        if (!pieces.within(px, py, e, d2)) {
            hi = k;
            break;
        }
        lo = k;
    }
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        a.at(s[mid], px, py);
        (pieces.within(px, py, e, d2) ? lo : hi) = mid;
    }
    return lo;
}

// How far along the piece of a the points s0 and after lie clear of pieces:
// every point of its line from s0 to before the position returned (no
// further than s1 asked for) lies farther than dist from every piece, by a
// margin beyond the rounding of the distance questions (within, distance2)
// and of the winding numbers on coordinates within kFar, so that none of
// them is near a piece and all lie in the same winding number of every
// contour. s0 where that is not sure; blocked is then the position up to
// which it cannot be.
double clear_until(const SegmentIndex &pieces, const Along &a, double s0, double s1, double dist,
                   double &blocked) {
    blocked = s0;
    const double reach = dist + 1e-5 * dist + 1e-6;
    double x0, y0, x1, y1;
    a.at(s0, x0, y0);
    a.at(s1, x1, y1);
    const double left = std::min(x0, x1) - reach, right = std::max(x0, x1) + reach;
    const double low = std::min(y0, y1) - reach, top = std::max(y0, y1) + reach;
    const double ux = a.ux(), uy = a.uy();
    double until = std::numeric_limits<double>::infinity();
    pieces.each_beside(low, top, [&](std::size_t f) {
        const double fax = pieces.ax(f), fay = pieces.ay(f), fbx = pieces.bx(f), fby = pieces.by(f);
        if (std::max(fax, fbx) < left || std::min(fax, fbx) > right || std::max(fay, fby) < low ||
            std::min(fay, fby) > top)
            return;
        // The piece's ends along the line and across it; its part within
        // reach of the line, as positions along it widened by reach.
        const double qx0 = fax - a.ax, qy0 = fay - a.ay, qx1 = fbx - a.ax, qy1 = fby - a.ay;
        const double s_0 = qx0 * ux + qy0 * uy, s_1 = qx1 * ux + qy1 * uy;
        const double d0 = qy0 * ux - qx0 * uy, d1 = qy1 * ux - qx1 * uy;
        if (std::min(d0, d1) > reach || std::max(d0, d1) < -reach) return;
        double t0 = 0.0, t1 = 1.0;
        if (d0 != d1) {
            double ta = (-reach - d0) / (d1 - d0), tb = (reach - d0) / (d1 - d0);
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (!(t0 <= t1)) {
                t0 = 0.0;
                t1 = 1.0;
            }
        }
        const double sa = s_0 + t0 * (s_1 - s_0), sb = s_0 + t1 * (s_1 - s_0);
        const double from = std::min(sa, sb) - reach, to = std::max(sa, sb) + reach;
        if (to < s0) return;
        if (from <= s0) {
            blocked = std::max(blocked, to);
            return;
        }
        until = std::min(until, from);
    });
    return blocked > s0 ? s0 : until;
}

// The boundary as a chain of pieces through points added in order along the
// input's pieces: a point on the piece of the one before it extends the
// chain's last piece where that lies along the same input piece (the pieces
// they would make lie on one line); a point after a break starts a piece of
// no length.
class BoundaryChain {
  public:
    void start(SegmentIndex &pieces, std::vector<uint32_t> &on) {
        pieces_ = &pieces;
        on_ = &on;
        linked_ = open_ = false;
    }
    void add(std::size_t e, double px, double py) {
        if (linked_ && along_ && e == e_) {
            bx_ = px;
            by_ = py;
            return;
        }
        flush();
        along_ = !linked_ || e == e_;
        ax_ = linked_ ? bx_ : px;
        ay_ = linked_ ? by_ : py;
        bx_ = px;
        by_ = py;
        e_ = e;
        linked_ = open_ = true;
    }
    void cut() { linked_ = false; }
    void flush() {
        if (!open_) return;
        pieces_->add(ax_, ay_, bx_, by_);
        ++(*on_)[e_ + 1];
        open_ = false;
    }

  private:
    SegmentIndex *pieces_ = nullptr;
    std::vector<uint32_t> *on_ = nullptr;
    // linked: the next point joins the last; open: a piece is not yet filed.
    bool linked_ = false, open_ = false, along_ = false;
    std::size_t e_ = 0;
    double ax_ = 0.0, ay_ = 0.0, bx_ = 0.0, by_ = 0.0;
};

// The counters taken out of their holders in the union being checked (see
// HlCheckTakenOut), or none.
thread_local const HlCounterPoints *t_taken_out = nullptr;
// The stroke pieces drawn inside out of the union being checked (see
// HlCheckStrokePieces), or none.
thread_local const HlCounterPoints *t_stroke_pieces = nullptr;

// How far (units) a point of an input contour may lie from the point of a
// counter taken out to be read as the same: the nudges of the tries move
// points by hundredths.
constexpr float kSameCounterPoint = 0.15f;

// How far off the line of its longer side (a share of that side's length)
// the tip of a fold in a contour lies at most where the tries drop the tip
// from the contours they cut and load (the width of drop_loop_folds): a
// spike a unit long that turns straight back.
constexpr double kCounterFold = 0.1;

// Whether point i of a contour (its neighbours at i - 1 and i + 1) is the
// tip of such a fold: it repeats the point before it, or its sides turn
// back with it within kCounterFold of the longer one's line.
bool fold_tip(const float *x, const float *y, int i) {
    const double ux = static_cast<double>(x[i]) - x[i - 1];
    const double uy = static_cast<double>(y[i]) - y[i - 1];
    const double vx = static_cast<double>(x[i + 1]) - x[i];
    const double vy = static_cast<double>(y[i + 1]) - y[i];
    if (ux == 0.0 && uy == 0.0) return true;
    if (ux * vx + uy * vy >= 0.0) return false;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    return lv > 0.0 && std::fabs(ux * vy - uy * vx) <= kCounterFold * std::max(lu, lv);
}

// Marks in taken_out (one entry per contour of the outline of n points, none
// where the contours cannot be told) the contours made of the points of one
// of the counters t lists; false when there is none.
bool mark_contours_of(const HlCounterPoints *t, int n, const int16_t *labels, const float *x,
                      const float *y, int contours, std::vector<char> &taken_out) {
    taken_out.clear();
    if (!t || t->ends.empty()) return false;
    std::vector<int> first;
    for (int i = 0; i < n; ++i)
        if (labels[i] == 12) first.push_back(i);
    // Contours of the reading and of the outline must pair one to one.
    if (static_cast<int>(first.size()) != contours || (n > 0 && labels[0] != 12)) return false;
    taken_out.assign(first.size(), 0);
    bool any = false;
    for (std::size_t c = 0; c < first.size(); ++c) {
        const int f = first[c], e = c + 1 < first.size() ? first[c + 1] : n;
        int tips = 0;
        for (int i = f + 1; i < e - 1; ++i) tips += fold_tip(x, y, i) ? 1 : 0;
        for (std::size_t k = 0, b = 0; k < t->ends.size() && !taken_out[c]; b = t->ends[k++]) {
            // The counter may come from the outline with curve points of its
            // own added along its arcs (a try of the outline marked), and
            // with its contours run the other way from their starts: the
            // contour's points are then the counter's, in order either way,
            // with others between them, from the same start.
            // The counter may also lack the tips of the contour's folds
            // (the tries drop them before they take the counter out): those
            // points are passed over where the counter has none of them.
            const std::size_t m = t->ends[k] - b;
            if (static_cast<std::size_t>(e - f - tips) > m) continue;
            const bool one_for_one = k >= t->point_for_point_from;
            if (one_for_one && static_cast<std::size_t>(e - f) != m) continue;
            const auto same_point = [&](int i, std::size_t j) {
                return std::fabs(x[i] - t->x[j]) <= kSameCounterPoint &&
                       std::fabs(y[i] - t->y[j]) <= kSameCounterPoint;
            };
            // A contour closed on its start runs back from it to its closing
            // point.
            const bool closed = e - f >= 4 && x[e - 1] == x[f] && y[e - 1] == y[f];
            for (int way = 0; way < (closed && !one_for_one ? 2 : 1) && !taken_out[c]; ++way) {
                bool same = true;
                std::size_t j = b;
                for (int s = 0; s < e - f && same; ++s) {
                    const int i = way == 0 || s == 0 || s == e - f - 1 ? f + s : e - 1 - s;
                    std::size_t h = j;
                    while (h < b + m && s > 0 && !same_point(i, h)) ++h;
                    if (h == b + m && !one_for_one && s > 0 && s < e - f - 1 &&
                        fold_tip(x, y, i))
                        continue;
                    j = h;
                    same = j < b + m && same_point(i, j);
                    ++j;
                }
                // Their last points are the same too.
                taken_out[c] = same && j == b + m ? 1 : 0;
            }
        }
        any = any || taken_out[c];
    }
    return any;
}

// mark_contours_of the counters taken out.
bool mark_taken_out(int n, const int16_t *labels, const float *x, const float *y,
                    int contours, std::vector<char> &taken_out) {
    return mark_contours_of(t_taken_out, n, labels, x, y, contours, taken_out);
}

// mark_contours_of the stroke pieces.
bool mark_stroke_pieces(int n, const int16_t *labels, const float *x, const float *y,
                        int contours, std::vector<char> &strokes) {
    return mark_contours_of(t_stroke_pieces, n, labels, x, y, contours, strokes);
}

// The input piece and the position along it up to which the samples away
// from the result cannot be told clear of it together.
struct FarBlocked {
    std::size_t edge = ~std::size_t{0};
    double to = 0.0;
};

// A wedge of the input's region, or of the outside, between two of its pieces
// that cross: of the four angles about the crossing, one that reads
// otherwise than both angles beside it (the region's boundary turns about it
// there). Its probe lies on its bisector where a disc kThin across fits
// within it (no piece of the input nearer), and in tells how the region
// reads there.
struct CrossingWedge {
    double px, py;
    bool in;
};

struct CheckSets {
    HlContourSet set;
    SegmentIndex input, result, boundary;
    NearGrid result_grid, boundary_grid, input_grid;
    // The boundary's pieces whose ends lie on input piece e, from
    // boundary_on[e] to before boundary_on[e + 1].
    std::vector<uint32_t> boundary_on;
    InputRegion region;
    std::vector<char> taken_out, strokes;
    // input_clear for the probes beside the outline, thin_clear for those
    // kThin from it.
    Clearance input_clear, thin_clear;
    BoundaryChain chain;
    std::vector<double> steps, lengths;
    // Scratch of the result's winding numbers.
    std::vector<uint32_t> moved;
    FlattenWork flatten;
    // The input outline that input, its bands and input_clear were made
    // from (while input_ready), the counters taken out of it that region was
    // built with, and whether thin_clear is made for it.
    bool input_ready = false, thin_ready = false;
    int input_contours = 0;
    std::vector<int16_t> input_labels;
    std::vector<float> input_x, input_y;
    std::vector<char> region_taken_out, region_strokes;
    // The result outline that result was flattened from (while
    // result_ready), and the answer of the last check of it against the
    // input and region above with the tolerance asked (while answer_ready):
    // the merge may ask the same question twice.
    bool result_ready = false, answer_ready = false, answer = false;
    int result_contours = 0;
    double answer_tolerance = 0.0;
    std::vector<int16_t> result_labels;
    std::vector<float> result_x, result_y;
    // Whether the input's outline bounds its region, as the walk along it
    // found at each sample where it asked, in the order asked, for the input
    // and region above and the tolerance kept (while bounds_ready): the walk
    // asks at the same samples whatever the result, until it stops. 0 where
    // it does not, 1 where the region lies to the left of the piece, 2 to
    // its right.
    bool bounds_ready = false;
    double bounds_tolerance = 0.0;
    std::vector<char> bounds_seen;
    // The side of the pieces of each contour of the result on which its
    // region lies, as the check asked it: 0 not asked, 1 left, 2 right.
    std::vector<signed char> result_sides;
    // The wedges of the region (or of the outside) between input pieces
    // that cross, for the input and region above (while wedges_ready).
    std::vector<CrossingWedge> wedges;
    bool wedges_ready = false;
};

CheckSets &check_sets() {
    static thread_local std::unique_ptr<CheckSets> sets;
    if (!sets) sets = std::make_unique<CheckSets>();
    return *sets;
}

// Whether the kept outline holds the n points given (n > 0), to the bit.
bool same_points(const std::vector<int16_t> &kl, const std::vector<float> &kx,
                 const std::vector<float> &ky, int n, const int16_t *labels, const float *x,
                 const float *y) {
    const auto count = static_cast<std::size_t>(n);
    return n > 0 && kl.size() == count &&
           std::memcmp(kl.data(), labels, sizeof(int16_t) * count) == 0 &&
           std::memcmp(kx.data(), x, sizeof(float) * count) == 0 &&
           std::memcmp(ky.data(), y, sizeof(float) * count) == 0;
}

// The points of an outline of n points as InputRegion::build reads them.
InputRegion::Points outline_points(int n, const int16_t *labels, const float *x,
                                   const float *y) {
    InputRegion::Points p{labels, x, y, {}};
    if (n > 0 && labels[0] != 12) return p; // contours that cannot be told
    for (int i = 0; i < n; ++i)
        if (labels[i] == 12) p.first.push_back(i);
    p.first.push_back(n);
    return p;
}

// Flattens the input outline of n points into cs.input with its bands,
// marks the counters taken out of it and builds cs.region and
// cs.input_clear; an outline the same to the bit as the one before (the
// merge checks several unions of one input) keeps what was made from it.
// false where the outline cannot be read or lies beyond kFar.
bool load_input(CheckSets &cs, int n, const int16_t *labels, const float *x, const float *y,
                int &contours) {
    const bool same = cs.input_ready &&
                      same_points(cs.input_labels, cs.input_x, cs.input_y, n, labels, x, y);
    if (same) {
        contours = cs.input_contours;
    } else {
        cs.input_ready = cs.thin_ready = cs.answer_ready = cs.bounds_ready = false;
        if (!flatten_outline(cs.set, n, labels, x, y, cs.input, contours, cs.flatten, kInputFlat,
                             true))
            return false;
        cs.input.finish(0.1);
        cs.input_clear.build(cs.input, kSide);
    }
    mark_taken_out(n, labels, x, y, contours, cs.taken_out);
    mark_stroke_pieces(n, labels, x, y, contours, cs.strokes);
    if (!same || cs.taken_out != cs.region_taken_out || cs.strokes != cs.region_strokes) {
        cs.answer_ready = cs.bounds_ready = cs.wedges_ready = false;
        const InputRegion::Points points = outline_points(n, labels, x, y);
        cs.region.build(cs.input, contours, cs.taken_out.empty() ? nullptr : &cs.taken_out,
                        &points, cs.strokes.empty() ? nullptr : &cs.strokes);
        cs.region_taken_out = cs.taken_out;
        cs.region_strokes = cs.strokes;
    }
    if (!same && n > 0) {
        cs.input_labels.assign(labels, labels + n);
        cs.input_x.assign(x, x + n);
        cs.input_y.assign(y, y + n);
        cs.input_contours = contours;
        cs.input_ready = true;
    }
    return true;
}

// The wedges about the crossings of the input's pieces (see CrossingWedge)
// into cs.wedges, for the input and region loaded. A wedge whose sides meet
// at less than 20 degrees (its probe far from the crossing, where curved
// sides may have parted), or whose disc holds another piece or whose probe
// reads otherwise than the wedge beside the crossing, is left out.
void find_crossing_wedges(CheckSets &cs) {
    cs.wedges.clear();
    cs.wedges_ready = true;
    const SegmentIndex &in = cs.input;
    const std::size_t m = in.size();
    // Half the least angle of a wedge (10 degrees), as its sine.
    constexpr double kLeastHalfSine = 0.17364817766693033;
    const double radius = 0.5 * kThin;
    std::vector<std::size_t> order;
    order.reserve(m);
    for (std::size_t e = 0; e < m; ++e)
        if (in.len2(e) > 1e-18) order.push_back(e);
    const auto low = [&](std::size_t e) { return std::min(in.ay(e), in.by(e)); };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
    // Whether no piece passes nearer than the disc's radius (less a hair,
    // the disc touches both sides) to (px, py).
    const auto clear_disc = [&](double px, double py) {
        const double r = 0.99 * radius, r2 = r * r;
        for (std::size_t e = 0; e < m; ++e) {
            if (px < std::min(in.ax(e), in.bx(e)) - r || px > std::max(in.ax(e), in.bx(e)) + r ||
                py < std::min(in.ay(e), in.by(e)) - r || py > std::max(in.ay(e), in.by(e)) + r)
                continue;
            double nx, ny;
            if (in.distance2(px, py, e, nx, ny) < r2) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t e = order[i];
        const double top = std::max(in.ay(e), in.by(e));
        const double left = std::min(in.ax(e), in.bx(e)), right = std::max(in.ax(e), in.bx(e));
        for (std::size_t j = i + 1; j < order.size() && low(order[j]) <= top; ++j) {
            const std::size_t f = order[j];
            if (std::max(in.ax(f), in.bx(f)) < left || std::min(in.ax(f), in.bx(f)) > right)
                continue;
            const double ex = in.dx(e), ey = in.dy(e), fx = in.dx(f), fy = in.dy(f);
            const double d = ex * fy - ey * fx;
            const double le = std::sqrt(in.len2(e)), lf = std::sqrt(in.len2(f));
            // Pieces that cross at an angle of no more than the least
            // wedge's make no wedge asked.
            if (std::fabs(d) < 2.0 * kLeastHalfSine * le * lf) continue;
            const double gx = in.ax(f) - in.ax(e), gy = in.ay(f) - in.ay(e);
            const double t = (gx * fy - gy * fx) / d, u = (gx * ey - gy * ex) / d;
            // A crossing within both pieces; one at an end of a piece is the
            // joint of two pieces of a contour, or left to the samples.
            if (!(t > 1e-9 && t < 1.0 - 1e-9 && u > 1e-9 && u < 1.0 - 1e-9)) continue;
            const double cx = in.ax(e) + t * ex, cy = in.ay(e) + t * ey;
            // The four rays from the crossing, in the order they turn.
            double rx[4] = {ex / le, fx / lf, -ex / le, -fx / lf};
            double ry[4] = {ey / le, fy / lf, -ey / le, -fy / lf};
            if (d < 0.0) {
                std::swap(rx[1], rx[3]);
                std::swap(ry[1], ry[3]);
            }
            bool reads[4];
            double bx[4], by[4], sine[4];
            for (int k = 0; k < 4; ++k) {
                const int l = (k + 1) % 4;
                double hx = rx[k] + rx[l], hy = ry[k] + ry[l];
                const double hl = std::sqrt(hx * hx + hy * hy);
                hx /= hl;
                hy /= hl;
                bx[k] = hx;
                by[k] = hy;
                sine[k] = std::fabs(rx[k] * hy - ry[k] * hx);
                // Just within the angle, clear of the rounding of both sides.
                const double near = 4.0 * kSide / sine[k];
                reads[k] = cs.region.inside(cx + hx * near, cy + hy * near);
            }
            for (int k = 0; k < 4; ++k) {
                if (reads[k] == reads[(k + 1) % 4] || reads[k] == reads[(k + 3) % 4]) continue;
                if (sine[k] < kLeastHalfSine) continue;
                const double reach = radius / sine[k];
                const double px = cx + bx[k] * reach, py = cy + by[k] * reach;
                if (cs.region.inside(px, py) != reads[k] || !clear_disc(px, py)) continue;
                cs.wedges.push_back({px, py, reads[k]});
            }
        }
    }
}

// The samples of input piece e from s[k] on (before s[k1] and the end of the
// thin stretch of s[k - 1], a sample away from the result) that lie clear of
// the result are answered as s[k - 1] was: not near the result, in the same
// winding number of its contours, beside the same side of the input's
// region. The result's grid is left as their questions would leave it, and
// the chain takes the last of them (the rest lie on the piece it extends).
// Returns the first sample after them; far keeps where samples cannot be
// told clear.
__attribute__((noinline)) std::size_t far_samples(CheckSets &cs, const Along &a, std::size_t e,
                                                  const double *s, std::size_t k, std::size_t k1,
                                                  double thin_end, double tolerance,
                                                  FarBlocked &far) {
    if (e == far.edge && s[k] <= far.to) return k;
    const auto end = static_cast<std::size_t>(std::lower_bound(s + k, s + k1, thin_end) - s);
    if (end == k) return k;
    double blocked = 0.0;
    const double until = clear_until(cs.result, a, s[k - 1], s[end - 1], tolerance, blocked);
    far.edge = e;
    far.to = blocked;
    const auto clear = static_cast<std::size_t>(std::lower_bound(s + k, s + end, until) - s);
    if (clear == k) return k;
    cs.result_grid.missed(clear - k);
    double px, py;
    a.at(s[clear - 1], px, py);
    cs.chain.add(e, px, py);
    return clear;
}

// Whether the input's region beside (px, py) on the side of (tx, ty), a step
// of kThin, is a sliver thinner than kThin with what lies beyond it read as
// in says: the point kSide off on that side is not read as in, a point
// nearer than kThin is. The probe at kThin may lie beyond what comes after
// the sliver too (a slit beside the tip of a stroke).
bool sliver_beside_thin(InputRegion &region, double px, double py, double tx, double ty,
                        bool in) {
    const double side = kSide / kThin;
    if (region.inside(px + tx * side, py + ty * side) == in) return false;
    for (int j = 1; j < kSliverSteps; ++j) {
        const double f = static_cast<double>(j) / kSliverSteps;
        if (region.inside(px + tx * f, py + ty * f) == in) return true;
    }
    return false;
}

// Whether the probe kThin from (px, py) along (tx, ty), which reads the
// region otherwise than the result reads (px, py) (in), lies beyond a piece of
// the region thinner than kThin beside a hair sliver on the other side: just
// beside the point the region reads in towards the probe, and otherwise away
// from it but no longer kHairSliver away; and the result (result_inside)
// reads the region as the input does at the probe or halfway to it.
template <class ResultInside>
bool thin_beside_sliver(InputRegion &region, double px, double py, double tx, double ty,
                        bool in, ResultInside result_inside) {
    const double side = kSide / kThin, hair = kHairSliver / kThin;
    if (region.inside(px + tx * side, py + ty * side) != in ||
        region.inside(px - tx * side, py - ty * side) == in ||
        region.inside(px - tx * hair, py - ty * hair) != in)
        return false;
    for (const double f : {1.0, 0.5}) {
        const double qx = px + tx * f, qy = py + ty * f;
        if (result_inside(qx, qy) == region.inside(qx, qy)) return true;
    }
    return false;
}

} // namespace

namespace {

// How far from each other's line two pieces of the input may have their ends
// and still lie along one line (units): a straight side the outline runs
// along again, its points rounded to floats.
constexpr double kOneLine = 0.01;

// Whether pieces e and f of s lie along one line: each has both its ends
// within kOneLine of the other's line.
bool along_one_line(const SegmentIndex &s, std::size_t e, std::size_t f) {
    const auto ends_on = [&](std::size_t g, std::size_t h) {
        const double len2 = s.len2(g);
        if (len2 < 1e-18) return false;
        const double len = std::sqrt(len2);
        const auto off = [&](double qx, double qy) {
            return std::fabs((qx - s.ax(g)) * s.dy(g) - (qy - s.ay(g)) * s.dx(g)) / len;
        };
        return off(s.ax(h), s.ay(h)) <= kOneLine && off(s.bx(h), s.by(h)) <= kOneLine;
    };
    return ends_on(e, f) && ends_on(f, e);
}

// The check of union_covers_input on the input loaded by load_input and the
// result flattened into cs.result.
bool flattened_union_covers_input(CheckSets &cs, int contours, double tolerance) {
    // The result's bands, for its winding numbers, only where a sample asks.
    // No distance is asked of them: a segment that crosses the level of a
    // point lies in the point's band unwidened.
    bool result_banded = false;
    auto result_parity = [&](double px, double py, std::vector<int> &w) {
        if (!result_banded) {
            cs.result.finish(0.0);
            result_banded = true;
        }
        return cs.result.parity(px, py, w, cs.moved);
    };
    cs.result_grid.build(cs.result, tolerance);
    std::vector<int> w(static_cast<std::size_t>(contours), 0);
    // Probes a little to either side of the input's outline tell where it
    // bounds the region (inside on one side only).
    const double side = kSide;
    cs.boundary.clear();
    cs.boundary_on.assign(cs.input.size() + 1, 0);
    cs.chain.start(cs.boundary, cs.boundary_on);
    // The input's outline, sampled twice the tolerance apart: every sample
    // on the region's boundary lies within the tolerance of the result's
    // outline, unless the region is thinner there than the rounding of the
    // result (a sliver, or a slit either side of it, that the result may
    // drop). The boundary's samples, joined where they follow each other,
    // give the boundary for the second test.
    const double spacing = 2.0 * tolerance;
    const double tol2 = tolerance * tolerance;
    // Along a clear stretch of an input piece the probes of every sample
    // fall alike.
    std::size_t last_piece = 0;
    int last_stretch = -1;
    bool last_bounds = false, last_left_in = false;
    // Where the outline bounds the region, as a walk with this spacing along
    // this input found it before.
    if (!cs.bounds_ready || std::memcmp(&cs.bounds_tolerance, &tolerance, sizeof(double)) != 0) {
        cs.bounds_seen.clear();
        cs.bounds_tolerance = tolerance;
        cs.bounds_ready = true;
    }
    std::size_t bounds_asked = 0;
    // The points kThin to either side of a clear stretch of thin_clear lie
    // alike in the input's region (the samples lie between the ends of their
    // segment, so its end discs are left out): the side of the region each
    // holds, where asked, on the stretch asked last (thin_edge,
    // thin_stretch).
    bool &thin_built = cs.thin_ready;
    if (!thin_built) cs.thin_clear.forget();
    std::size_t thin_edge = 0;
    int thin_stretch = -1;
    signed char thin_in[2] = {-1, -1};
    FarBlocked blocked;
    auto thin_inside = [&](int which, double qx, double qy) {
        if (thin_stretch < 0) return cs.region.inside(qx, qy);
        signed char &v = thin_in[which];
        if (v < 0) v = cs.region.inside(qx, qy) ? 1 : 0;
        return v != 0;
    };
    // A sample counts as near the result where a piece of the result within
    // the tolerance bounds the result's region on the same side as the
    // input's piece bounds the input's (their normals towards it less than
    // 120 degrees apart): beside a slit or a sliver thinner than the
    // tolerance, the result's piece across it is near too, and a notch cut
    // into the ink beside a slit kept in the result would pass unseen.
    // A contour of a result crosses neither itself nor another (the checks
    // of a result refuse such unions), so its region lies on the same side
    // of every piece of it: the side is asked once for each contour.
    cs.result_sides.assign(static_cast<std::size_t>(contours), 0);
    auto result_side = [&](std::size_t r) {
        const int c = cs.result.contour(r);
        if (c < 0 || c >= contours) return static_cast<signed char>(3);
        signed char &v = cs.result_sides[static_cast<std::size_t>(c)];
        if (v != 0) return v;
        const double len = std::sqrt(cs.result.len2(r));
        if (len < 1e-9) return static_cast<signed char>(3);
        const double mx = 0.5 * (cs.result.ax(r) + cs.result.bx(r));
        const double my = 0.5 * (cs.result.ay(r) + cs.result.by(r));
        const double nx = -cs.result.dy(r) / len * side, ny = cs.result.dx(r) / len * side;
        const bool l = result_parity(mx + nx, my + ny, w);
        // A piece along a seam bounds nothing: another piece of the contour
        // is asked next time.
        if (l == result_parity(mx - nx, my - ny, w)) return static_cast<signed char>(3);
        v = l ? 1 : 2;
        return v;
    };
    auto faces = [&](std::size_t r, double nx, double ny) {
        const signed char v = result_side(r);
        if (v == 3) return true;
        const double len = std::sqrt(cs.result.len2(r));
        const double f = v == 1 ? 1.0 : -1.0;
        return f * (-cs.result.dy(r) * nx + cs.result.dx(r) * ny) > -0.5 * len;
    };
    // Whether (px, py) lies within the tolerance of a result piece facing
    // as the input's normal (nx, ny) towards its region; the piece in piece.
    // A piece facing the other way counts where the result reads the region
    // as the input does kThin inside it: the sample's side of the region is
    // then a sliver the result may drop (a hairline beside a slit kept).
    auto near_result = [&](double px, double py, double nx, double ny, std::size_t &piece) {
        if (!cs.result_grid.near(px, py, tolerance)) return false;
        piece = cs.result_grid.hint();
        if (faces(piece, nx, ny)) return true;
        const std::size_t across = piece;
        if (cs.result_grid.any_near(px, py, tolerance, [&](std::size_t r, double, double) {
                if (!faces(r, nx, ny)) return false;
                piece = r;
                return true;
            }))
            return true;
        piece = across;
        const double qx = px + nx * kThin, qy = py + ny * kThin;
        if (cs.region.inside(qx, qy) == result_parity(qx, qy, w)) return true;
        // Where the sample's side of the region is itself about kThin wide
        // (the ink beside a hairline slit the result fills), the probe lands
        // on its far edge, which the rounding moves by a fraction of a unit:
        // the probe halfway in tells the sliver kept.
        const double hx = px + nx * (0.5 * kThin), hy = py + ny * (0.5 * kThin);
        return cs.region.inside(hx, hy) == result_parity(hx, hy, w);
    };
    // Between a sample near the result and the next on its piece clear of
    // it as a sliver (or the other way), the region may widen past kThin
    // before the result comes near: the tip of a counter filled over more
    // than that width, or a notch cut into the ink, lies between the two
    // samples. The points between them, kFineStep apart, are asked as the
    // samples are.
    std::size_t prev_e = ~std::size_t{0};
    double prev_s = 0.0;
    int prev_state = 0; // 1 near the result, 2 clear of it as a sliver
    auto between = [&](const Along &a, double s0, double s1) {
        const int steps = static_cast<int>(std::ceil((s1 - s0) / kFineStep));
        const double ux = a.ux(), uy = a.uy();
        const double tx = -uy * kThin, ty = ux * kThin;
        for (int j = 1; j < steps; ++j) {
            double px, py;
            a.at(s0 + (s1 - s0) * j / steps, px, py);
            const bool left_in = cs.region.inside(px - uy * side, py + ux * side);
            if (left_in == cs.region.inside(px + uy * side, py - ux * side)) continue;
            std::size_t piece = 0;
            if (near_result(px, py, left_in ? -uy : uy, left_in ? ux : -ux, piece)) continue;
            const bool in = result_parity(px, py, w);
            const bool left = cs.region.inside(px + tx, py + ty) == in;
            const bool right = cs.region.inside(px - tx, py - ty) == in;
            if (left && right) continue;
            if (left != right &&
                sliver_beside_thin(cs.region, px, py, left ? -tx : tx, left ? -ty : ty, in))
                continue;
            // A probe that the result reads as the input does lies beyond
            // another side of both (the wall beside a hairline the result
            // drops), and one the result reads otherwise may lie in another
            // sliver it drops: lost ground is read otherwise by the result
            // at the probe and halfway to it.
            const auto wrong = [&](double f) {
                const double qx = px + f * tx, qy = py + f * ty;
                return result_parity(qx, qy, w) != cs.region.inside(qx, qy);
            };
            if ((left || !wrong(1.0) || !wrong(0.5)) && (right || !wrong(-1.0) || !wrong(-0.5)))
                continue;
            return false;
        }
        return true;
    };
    bool ok = true;
    walk_contours(cs.input, spacing, cs.steps, cs.lengths, [&](std::size_t e, double len,
                                                                const double *s,
                                                                std::size_t count, bool start) {
        if (!ok) return;
        if (start) cs.chain.cut();
        const Along a(cs.input, e, len);
        const double ux = a.ux(), uy = a.uy();
        Clearance::Cursor stretches = cs.input_clear.along(e);
        Clearance::Cursor thin_stretches = cs.thin_clear.along(e);
        for (std::size_t k = 0; k < count;) {
            // The samples from k to before k1 lie on one clear stretch, or
            // k alone where none is clear.
            const int stretch = stretches.stretch(s[k]);
            // The samples go up along the piece: the first at the stretch's
            // end or beyond is found by halving.
            std::size_t k1 = k + 1;
            if (stretch >= 0)
                k1 = static_cast<std::size_t>(
                    std::lower_bound(s + k1, s + count, stretches.stretch_end()) - s);
            double px, py;
            a.at(s[k], px, py);
            bool bounds = last_bounds, left_in = last_left_in;
            if (!cs.input_clear.joined(last_piece, last_stretch, e, stretch)) {
                if (bounds_asked < cs.bounds_seen.size()) {
                    bounds = cs.bounds_seen[bounds_asked] != 0;
                    left_in = cs.bounds_seen[bounds_asked] == 1;
                } else {
                    left_in = cs.region.inside(px - uy * side, py + ux * side);
                    bounds = left_in != cs.region.inside(px + uy * side, py - ux * side);
                    cs.bounds_seen.push_back(bounds ? (left_in ? 1 : 2) : 0);
                }
                ++bounds_asked;
            }
            last_piece = e;
            last_stretch = stretch;
            last_bounds = bounds;
            last_left_in = left_in;
            // The normal of the piece towards the region.
            const double in_nx = left_in ? -uy : uy, in_ny = left_in ? ux : -ux;
            if (!bounds) {
                cs.chain.cut();
                prev_state = 0;
                k = k1;
                continue;
            }
            while (k < k1) {
                a.at(s[k], px, py);
                std::size_t piece = 0;
                if (!near_result(px, py, in_nx, in_ny, piece)) {
                    const bool in = result_parity(px, py, w);
                    const double tx = -uy * kThin, ty = ux * kThin;
                    if (!thin_built) {
                        cs.thin_clear.build(cs.input, kThin, false, &cs.input_clear);
                        thin_built = true;
                        thin_stretches = cs.thin_clear.along(e);
                    }
                    const int t = thin_stretches.stretch(s[k]);
                    if (t < 0 || e != thin_edge || t != thin_stretch) {
                        thin_edge = e;
                        thin_stretch = t;
                        thin_in[0] = thin_in[1] = -1;
                    }
                    const bool left = thin_inside(0, px + tx, py + ty) == in;
                    const bool right = thin_inside(1, px - tx, py - ty) == in;
                    ok = left && right;
                    // A sliver beside a piece thinner than kThin (a slit
                    // between two strokes beside the tip of one): the probe
                    // across the sliver lies beyond both, a nearer one
                    // within the piece.
                    const bool beside_thin = !ok && left != right &&
                                             sliver_beside_thin(cs.region, px, py, left ? -tx : tx,
                                                                left ? -ty : ty, in);
                    ok = ok || beside_thin;
                    // The other way round: the sliver (a slit a few
                    // hundredths wide, filled by the result) on the side
                    // whose probe passes, the sample on its edge, and on the
                    // failing side a piece of the region thinner than kThin
                    // (a flap of ink 2.9 units wide beside the slit), which
                    // that probe lies beyond. The result holds the piece:
                    // it reads the region as the input does at that probe
                    // or halfway to it.
                    const bool thin_beside = !ok && left != right &&
                                             thin_beside_sliver(cs.region, px, py, left ? -tx : tx,
                                                                left ? -ty : ty, in,
                                                                [&](double qx, double qy) {
                                                                    return result_parity(qx, qy, w);
                                                                });
                    ok = ok || thin_beside;
                    if (!ok) return;
                    if (prev_state == 1 && prev_e == e && !between(a, prev_s, s[k])) {
                        ok = false;
                        return;
                    }
                    cs.chain.add(e, px, py);
                    ++k;
                    // The samples after it on the same thin stretch that lie
                    // clear of the result are answered alike.
                    if (t >= 0 && k < k1 && !beside_thin && !thin_beside)
                        k = far_samples(cs, a, e, s, k, k1, thin_stretches.stretch_end(),
                                        tolerance, blocked);
                    prev_e = e;
                    prev_s = s[k - 1];
                    prev_state = 2;
                    continue;
                }
                if (prev_state == 2 && prev_e == e && !between(a, prev_s, s[k])) {
                    ok = false;
                    return;
                }
                // The samples after it near the same result piece.
                const std::size_t last = last_within(cs.result, piece, tol2, a, s, k, k1 - 1);
                // The sample after a run that stops short of k1 - 1 was
                // found beyond the run's piece.
                if (last < k1 - 1) cs.result_grid.hint_missed();
                cs.chain.add(e, px, py);
                if (last > k) {
                    a.at(s[last], px, py);
                    cs.chain.add(e, px, py);
                }
                prev_e = e;
                prev_s = s[last];
                prev_state = 1;
                k = last + 1;
            }
        }
    });
    if (!ok) return false;
    cs.chain.flush();
    // Every sample of the result's outline lies within the tolerance of that
    // boundary (which its samples may miss by half their spacing), or the
    // result is thinner there than the rounding (a slit or a sliver of its
    // region or of the outside).
    const double reach = tolerance + 0.5 * spacing;
    cs.boundary_grid.build(cs.boundary, reach);
    for (std::size_t e = 0; e < cs.input.size(); ++e) cs.boundary_on[e + 1] += cs.boundary_on[e];
    // A boundary piece within reach of a point ends within reach and the
    // spacing of it, on an input piece whose box comes as near: the pieces
    // ending on those are all that can answer a miss.
    const double ends = reach + spacing + 1.0;
    auto boundary_near = [&](double px, double py) {
        return cs.boundary_grid.near(px, py, reach, [&](std::size_t &found) {
            std::size_t looked = 0;
            for (std::size_t e = 0; e < cs.input.size(); ++e) {
                const uint32_t k0 = cs.boundary_on[e], k1 = cs.boundary_on[e + 1];
                ++looked;
                const double ax = cs.input.ax(e), ay = cs.input.ay(e);
                const double bx = cs.input.bx(e), by = cs.input.by(e);
                if (k0 == k1 || px < std::min(ax, bx) - ends || px > std::max(ax, bx) + ends ||
                    py < std::min(ay, by) - ends || py > std::max(ay, by) + ends)
                    continue;
                looked += k1 - k0;
                found = cs.boundary_grid.scan(px, py, reach, k0, k1);
                if (found != NearGrid::kNone) return looked;
            }
            found = NearGrid::kNone;
            return looked;
        });
    };
    // Whether each contour of the input is thinner than kThin on the whole
    // (its area less than kThin times its length: a needle, a hairline),
    // found the first time a probe asks.
    bool thin_asked = false;
    std::vector<char> thin_contours;
    auto thin_contour = [&](std::size_t e) {
        if (!thin_asked) {
            thin_asked = true;
            std::vector<double> area, length;
            for (std::size_t k = 0; k < cs.input.size(); ++k) {
                const int c = cs.input.contour(k);
                if (c < 0) continue;
                const auto u = static_cast<std::size_t>(c);
                if (u >= area.size()) {
                    area.resize(u + 1, 0.0);
                    length.resize(u + 1, 0.0);
                }
                area[u] +=
                    0.5 * (cs.input.ax(k) * cs.input.by(k) - cs.input.bx(k) * cs.input.ay(k));
                length[u] += std::sqrt(cs.input.len2(k));
            }
            thin_contours.assign(area.size(), 0);
            for (std::size_t c = 0; c < area.size(); ++c)
                thin_contours[c] = std::fabs(area[c]) < kThin * length[c] ? 1 : 0;
        }
        const int c = cs.input.contour(e);
        return c >= 0 && static_cast<std::size_t>(c) < thin_contours.size() &&
               thin_contours[static_cast<std::size_t>(c)] != 0;
    };
    // Where the samples miss it, the input's pieces near the point tell.
    cs.input_grid.build(cs.input, tolerance);
    auto near_boundary = [&](double px, double py) {
        return cs.input_grid.any_near(px, py, tolerance, [&](std::size_t e, double qx, double qy) {
            const double dx = cs.input.dx(e), dy = cs.input.dy(e);
            const double len = std::sqrt(cs.input.len2(e));
            if (len < 1e-9) return false;
            const double nx = -dy / len * side, ny = dx / len * side;
            const bool left = cs.region.inside(qx + nx, qy + ny);
            if (left != cs.region.inside(qx - nx, qy - ny)) return true;
            // Where both probes lie on one side, the piece may still bound a
            // sliver thinner than they reach, which the walk along the input
            // leaves to the result to keep or drop: of the region where they
            // lie outside it (a serif's tip a few hundredths of a unit
            // thick), of the outside where they lie inside it and the sample
            // lies outside (within a counter's tip as thin, where the
            // rounding moved the result's side a few thousandths in). Probes
            // nearer the piece tell, and a sample within the tolerance of it
            // lies by the region's boundary.
            if (left && cs.region.inside(px, py)) return false;
            const double fx = nx * kSliverSide, fy = ny * kSliverSide;
            if (cs.region.inside(qx + fx, qy + fy) != cs.region.inside(qx - fx, qy - fy))
                return true;
            // A sliver thinner still (the last units of a needle's sharp
            // tip, a few thousandths across) holds a sample inside the
            // region off the piece and nearer it than the probes: the
            // boundary passes between the sample and the probes. Only off
            // the piece and on a thin contour: elsewhere a sample read
            // inside so near a piece that bounds nothing lies where the
            // reading of the region at the piece itself decides (a corner
            // of the result on a vertex of the input), which tells no sliver.
            const double ex = px - qx, ey = py - qy;
            const double d2 = ex * ex + ey * ey;
            return !left && d2 > 0.0 && d2 < side * side && thin_contour(e) &&
                   cs.region.inside(px, py);
        });
    };
    const double reach2 = reach * reach;
    walk_contours(cs.result, spacing, cs.steps, cs.lengths, [&](std::size_t r, double len,
                                                                 const double *s,
                                                                 std::size_t count, bool) {
        if (!ok) return;
        const Along a(cs.result, r, len);
        for (std::size_t k = 0; k < count; ++k) {
            double px, py;
            a.at(s[k], px, py);
            if (boundary_near(px, py)) {
                // Within reach of the boundary's samples yet farther than
                // the tolerance from the input's boundary (it reads alike
                // all round there and kThin to either side): a piece of the
                // result there bounds a sliver of its own at least kThin
                // wide (the tip of a counter run on past a stroke that
                // crosses it, the tip's ink dropped).
                if (!near_boundary(px, py)) {
                    const bool in = cs.region.inside(px, py);
                    const double tx = -a.uy() * kThin, ty = a.ux() * kThin;
                    bool alike = cs.region.inside(px + tx, py + ty) == in &&
                                 cs.region.inside(px - tx, py - ty) == in;
                    for (int j = 0; alike && j < 8; ++j) {
                        const double t = j * 0.78539816339744831; // a step of 45 degrees
                        alike = cs.region.inside(px + tolerance * std::cos(t),
                                                 py + tolerance * std::sin(t)) == in;
                    }
                    if (alike && (result_parity(px + tx, py + ty, w) != in ||
                                  result_parity(px - tx, py - ty, w) != in)) {
                        ok = false;
                        return;
                    }
                }
                // The samples after it near the same boundary piece.
                k = last_within(cs.boundary, cs.boundary_grid.hint(), reach2, a, s, k, count - 1);
                if (k < count - 1) cs.boundary_grid.hint_missed();
                continue;
            }
            if (near_boundary(px, py)) continue;
            const bool in = cs.region.inside(px, py);
            const double tx = -a.uy() * kThin, ty = a.ux() * kThin;
            ok = result_parity(px + tx, py + ty, w) == in && result_parity(px - tx, py - ty, w) == in;
            // A sample in a sliver of the input thinner than the probes of
            // its pieces (the sharp tips of two hairline counters that meet
            // tip to tip, a tenth of a unit across for units on end), on an
            // input piece that so bounds nothing, reads otherwise than the
            // ground either side of it: the probes are read by the input
            // there, as by the result.
            if (!ok && cs.input_grid.any_near(px, py, tolerance,
                                              [](std::size_t, double, double) { return true; })) {
                const bool l = cs.region.inside(px + tx, py + ty);
                ok = l != in && l == cs.region.inside(px - tx, py - ty) &&
                     result_parity(px + tx, py + ty, w) == l &&
                     result_parity(px - tx, py - ty, w) == l;
            }
            if (!ok) return;
        }
    });
    if (!ok) return false;
    // The samples of the result, spacing apart, may straddle a corner that
    // turns off the input and back within less than that (a notch 4 units
    // deep and 14 wide, its tip between two samples each within reach of the
    // boundary's samples): a corner within that reach lies within the
    // tolerance of the input's boundary itself, or the result is thinner
    // there than the rounding.
    // A corner beyond that reach may fall between the samples too: a notch
    // whose sides meet at a sharp tip a few units off the input's boundary,
    // where both samples of its sides lie within reach of the boundary and
    // the probes square to a side at the tip miss the wedge between them.
    // The probe along the corner's bisector, kThin in, and the two kThin
    // apart across it there find such a wedge where it is at least kThin wide
    // (a narrower one is a sliver the rounding may keep).
    auto wedge_wrong = [&](std::size_t r, double px, double py) {
        std::size_t p = r;
        const int c = cs.result.contour(r);
        if (r > 0 && cs.result.contour(r - 1) == c && cs.result.bx(r - 1) == px &&
            cs.result.by(r - 1) == py) {
            p = r - 1;
        } else {
            for (std::size_t q = r + 1; q < cs.result.size() && cs.result.contour(q) == c; ++q)
                if (cs.result.bx(q) == px && cs.result.by(q) == py) p = q;
        }
        if (p == r || cs.result.len2(p) < 1e-18) return false;
        const double lp = std::sqrt(cs.result.len2(p)), lr = std::sqrt(cs.result.len2(r));
        double bx = -cs.result.dx(p) / lp + cs.result.dx(r) / lr;
        double by = -cs.result.dy(p) / lp + cs.result.dy(r) / lr;
        const double bl = std::sqrt(bx * bx + by * by);
        if (bl < 1e-3) return false;
        bx /= bl;
        by /= bl;
        const double qx = px + bx * kThin, qy = py + by * kThin;
        const double cx = -by * 0.5 * kThin, cy = bx * 0.5 * kThin;
        for (const double f : {0.0, 1.0, -1.0})
            if (result_parity(qx + f * cx, qy + f * cy, w) ==
                cs.region.inside(qx + f * cx, qy + f * cy))
                return false;
        return true;
    };
    for (std::size_t r = 0; r < cs.result.size(); ++r) {
        if (cs.result.len2(r) < 1e-18) continue;
        const double px = cs.result.ax(r), py = cs.result.ay(r);
        if (near_boundary(px, py)) continue;
        if (!boundary_near(px, py)) {
            if (wedge_wrong(r, px, py)) return false;
            continue;
        }
        // A corner at a crossing of the input's sides or at the tip of a
        // wedge, whose nearest points read as no boundary a probe's step
        // off them, lies within the tolerance of two pieces. (The grid
        // hands a piece over once for each of its cells it meets: a piece
        // filed in two cells is one piece, and a corner beside one side
        // only, a notch's tip, is probed.) Two pieces along one line (a
        // stem's side the outline runs along twice, within the ink) make no
        // crossing: a corner a few tenths off such a line, units short of
        // where a curved side crosses it, cuts the wedge between the two
        // off, and is probed.
        std::size_t first_piece = cs.input.size();
        if (cs.input_grid.any_near(px, py, tolerance, [&](std::size_t e, double, double) {
                if (first_piece == cs.input.size()) first_piece = e;
                return e != first_piece && !along_one_line(cs.input, first_piece, e);
            }))
            continue;
        const double len = std::sqrt(cs.result.len2(r));
        const double tx = -cs.result.dy(r) / len * kThin, ty = cs.result.dx(r) / len * kThin;
        const bool in = cs.region.inside(px, py);
        if (result_parity(px + tx, py + ty, w) != in || result_parity(px - tx, py - ty, w) != in)
            return false;
    }
    // The samples along the input's pieces may straddle a crossing of its
    // sides where its region turns: a result that cuts such a wedge off, or
    // fills a wedge of the outside, units short of the crossing (its corner
    // where another reading of the sides crossed, 5 units along one of them)
    // leaves the samples of both sides near its own, and those nearer the
    // crossing clear of it in a wedge thinner than kThin, as a sliver would
    // be. The wedge's probe, where a disc kThin across fits within it, is
    // read by the result as by the input. (A check looser than twice kThin
    // asks only for the strokes and counters a union lost or gained.)
    if (tolerance > 2.0 * kThin) return ok;
    if (!cs.wedges_ready) find_crossing_wedges(cs);
    for (const CrossingWedge &g : cs.wedges)
        if (result_parity(g.px, g.py, w) != g.in) return false;
    return ok;
}

} // namespace

void hl_forget_union_checks() {
    CheckSets &cs = check_sets();
    cs.input_ready = cs.thin_ready = cs.result_ready = cs.answer_ready = cs.bounds_ready = false;
    cs.wedges_ready = false;
}

bool union_covers_input(int in_n, const int16_t *in_labels, const float *in_x, const float *in_y,
                        int n, const int16_t *labels, const float *x, const float *y,
                        double tolerance) {
    CheckSets &cs = check_sets();
    int in_contours = 0, contours = 0;
    if (!load_input(cs, in_n, in_labels, in_x, in_y, in_contours)) return true;
    // A result the same to the bit as the one before keeps its flattening,
    // and with the same input and tolerance its answer.
    const bool same = cs.result_ready &&
                      same_points(cs.result_labels, cs.result_x, cs.result_y, n, labels, x, y);
    if (same) {
        if (cs.answer_ready &&
            std::memcmp(&cs.answer_tolerance, &tolerance, sizeof(double)) == 0)
            return cs.answer;
        contours = cs.result_contours;
    } else {
        cs.result_ready = cs.answer_ready = false;
        if (!flatten_outline(cs.set, n, labels, x, y, cs.result, contours, cs.flatten, kResultFlat))
            return false;
        if (n > 0) {
            cs.result_labels.assign(labels, labels + n);
            cs.result_x.assign(x, x + n);
            cs.result_y.assign(y, y + n);
            cs.result_contours = contours;
            cs.result_ready = true;
        }
    }
    cs.answer = flattened_union_covers_input(cs, contours, tolerance);
    cs.answer_tolerance = tolerance;
    cs.answer_ready = cs.result_ready;
    return cs.answer;
}

bool union_covers_input(const HlContourSet &result, int in_n, const int16_t *in_labels,
                        const float *in_x, const float *in_y, double tolerance) {
    CheckSets &cs = check_sets();
    int in_contours = 0, contours = 0;
    if (!load_input(cs, in_n, in_labels, in_x, in_y, in_contours)) return true;
    cs.result_ready = cs.answer_ready = false;
    if (!flatten_loaded(result, cs.result, contours, cs.flatten, kResultFlat)) return false;
    return flattened_union_covers_input(cs, contours, tolerance);
}

bool input_region_at(int in_n, const int16_t *in_labels, const float *in_x, const float *in_y,
                     int count, const double *px, const double *py, char *inside) {
    CheckSets &cs = check_sets();
    // The input and the region made here are not kept for union_covers_input.
    cs.input_ready = cs.answer_ready = cs.bounds_ready = cs.wedges_ready = false;
    int in_contours = 0;
    if (!flatten_outline(cs.set, in_n, in_labels, in_x, in_y, cs.input, in_contours, cs.flatten,
                         kInputFlat, true))
        return false;
    cs.input.finish(0.1);
    const bool marked = mark_taken_out(in_n, in_labels, in_x, in_y, in_contours, cs.taken_out);
    const InputRegion::Points points = outline_points(in_n, in_labels, in_x, in_y);
    const bool strokes = mark_stroke_pieces(in_n, in_labels, in_x, in_y, in_contours, cs.strokes);
    cs.region.build(cs.input, in_contours, marked ? &cs.taken_out : nullptr, &points,
                    strokes ? &cs.strokes : nullptr);
    for (int k = 0; k < count; ++k) inside[k] = cs.region.inside(px[k], py[k]) ? 1 : 0;
    return true;
}

HlCheckTakenOut::HlCheckTakenOut(const HlCounterPoints *counters) : was(t_taken_out) {
    t_taken_out = counters;
}

HlCheckTakenOut::~HlCheckTakenOut() { t_taken_out = was; }

HlCheckStrokePieces::HlCheckStrokePieces(const HlCounterPoints *pieces) : was(t_stroke_pieces) {
    t_stroke_pieces = pieces;
}

HlCheckStrokePieces::~HlCheckStrokePieces() { t_stroke_pieces = was; }

} // namespace tov
