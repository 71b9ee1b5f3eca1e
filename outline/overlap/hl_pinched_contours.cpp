// Result contours that touch themselves at a point.
//
// Where two contours of a union meet at a single point (squares touching at
// a corner), the traced result passes that point twice: one contour made of
// two lobes. Such a contour is no simple loop, and a later combination that
// meets it (a third contour on one of the lobes) cannot order its events
// along it. Lobes that lie outside each other are therefore written as
// contours of their own; a lobe that turns the other way (a hole pinched
// against its outline) stays joined, so that the hole keeps its meaning, and
// a lobe that encloses nothing (a spike flattened by rounding) is dropped.
//
// A result whose contours overlap or cross themselves, or whose turn does not
// follow their depth, is no region that a combination can produce; the merge
// step refuses it.
#include "outline/overlap/overlap.h"
#include "outline/overlap/overlap_engine.h"

#include "outline/geometry/geometry.h"
#include "outline/overlap/hl_contour_set_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace tov {

namespace {

bool flat(double a) { return a > -1e-6 && a < 1e-6; }

// An open-addressed table of places, each with the first point found there.
class PlaceTable {
  public:
    // Empties the table for up to count places: the least power of two of
    // at least 16 slots and eight a place (the searches mostly end at the
    // first slot they look at). Keys and points are read only where a place
    // is marked used, so their arrays only grow (a resize down would have
    // the next larger table fill them again).
    void start(std::size_t count) {
        const std::uint64_t need = std::max<std::uint64_t>(16, 8 * static_cast<std::uint64_t>(count));
        // The bits of need - 1 (at least 4) are those of the table's size.
        const unsigned bits = 64u - static_cast<unsigned>(__builtin_clzll(need - 1));
        size_ = std::size_t{1} << bits;
        shift_ = 64u - bits;
        if (keys_.size() < size_) keys_.resize(size_);
        if (first_.size() < size_) first_.resize(size_);
        hl_fill_first(used_, size_, std::uint8_t{0});
    }
    // The first point filed at the place of key, or point k, now filed there.
    std::uint32_t file(std::uint64_t key, std::uint32_t k) {
        std::size_t h = slot(key, shift_);
        while (used_[h]) {
            if (keys_[h] == key) return first_[h];
            h = (h + 1) & (size_ - 1);
        }
        used_[h] = 1;
        keys_[h] = key;
        first_[h] = k;
        return k;
    }

    // Whether two of the count places (x[k], y[k]) are the same (as
    // hl_place_key tells them); the table is emptied first. The table's
    // arrays are read through local pointers: a store to the marks may
    // change anything for all the compiler knows.
    bool some_place_twice(const float *x, const float *y, std::size_t count) {
        start(count);
        std::uint64_t *const keys = keys_.data();
        std::uint8_t *const used = used_.data();
        const std::size_t mask = size_ - 1;
        const unsigned shift = shift_;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint64_t key = hl_place_key(x[k], y[k]);
            std::size_t h = slot(key, shift);
            while (used[h]) {
                if (keys[h] == key) return true;
                h = (h + 1) & mask;
            }
            used[h] = 1;
            keys[h] = key;
        }
        return false;
    }

  private:
    // The slot a key is first looked for in: the top bits of its product
    // with a large odd number, which every bit of the key moves (the low
    // bits of a key at a whole place are mostly zero, and the middle bits of
    // the product would see little of its x). Which slot a key takes tells
    // only how long a search runs, never what it finds.
    static std::size_t slot(std::uint64_t key, unsigned shift) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
    }
    std::size_t size_ = 16;
    unsigned shift_ = 60; // 64 less the bits of size_
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> first_;
    std::vector<std::uint8_t> used_;
};

PlaceTable &place_table() {
    static thread_local PlaceTable table;
    return table;
}

// Whether two of the keys are equal.
bool some_key_twice(const std::vector<std::uint64_t> &keys) {
    PlaceTable &table = place_table();
    table.start(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (table.file(keys[k], static_cast<std::uint32_t>(k)) != k) return true;
    return false;
}

// Whether the edge from A to B comes within margin of P; else flips in
// where a ray from P to the right crosses the edge.
bool edge_near(double ax, double ay, double bx, double by, double px, double py, double margin,
               bool &in) {
    if (px >= std::min(ax, bx) - margin && px <= std::max(ax, bx) + margin &&
        py >= std::min(ay, by) - margin && py <= std::max(ay, by) + margin) {
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double u = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
        u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
        const double ex = ax + u * dx - px, ey = ay + u * dy - py;
        if (ex * ex + ey * ey <= margin * margin) return true;
    }
    if ((ay > py) != (by > py)) {
        const double xi = ax + (py - ay) * (bx - ax) / (by - ay);
        if (px < xi) in = !in;
    }
    return false;
}

// -1 inside the polygon of the m points that point(k) gives, 1 outside, 0
// within margin of its outline.
template <typename PointAt>
int polygon_side(std::size_t m, PointAt point, double px, double py, double margin) {
    bool in = false;
    for (std::size_t k = 0; k < m; ++k) {
        double ax, ay, bx, by;
        point(k, ax, ay);
        point(k + 1 < m ? k + 1 : 0, bx, by);
        if (edge_near(ax, ay, bx, by, px, py, margin, in)) return 0;
    }
    return in ? -1 : 1;
}

int side_of_loop(const std::vector<HlPoint> &q, double px, double py, double margin) {
    return polygon_side(
        q.size(),
        [&q](std::size_t k, double &x, double &y) {
            x = q[k].x;
            y = q[k].y;
        },
        px, py, margin);
}

// Whether some point of a lies inside b (beyond margin).
bool reaches_into(const std::vector<HlPoint> &a, const std::vector<HlPoint> &b) {
    for (const HlPoint &p : a)
        if (side_of_loop(b, p.x, p.y, 0.5) < 0) return true;
    return false;
}

// hl_twice_area of the loop with the points i+1..j left out (q[j] repeats
// q[i]), summed in the same order as over a copy of what is left.
double twice_area_without(const std::vector<HlPoint> &q, std::size_t i, std::size_t j) {
    const std::size_t gap = j - i, size = q.size() - gap;
    auto at = [&q, i, gap](std::size_t k) -> const HlPoint & { return q[k <= i ? k : k + gap]; };
    double a = 0.0;
    for (std::size_t k = 0; k < size; ++k) {
        const HlPoint &p = at(k), &r = at(k + 1 < size ? k + 1 : 0);
        a += static_cast<double>(p.x) * r.y - static_cast<double>(r.x) * p.y;
    }
    return a;
}

// A contour of the set read as the engine reads it, its arcs flattened to
// within a quarter unit, with its segments filed in bands of y for quick
// point location: inside (-1), outside (1) or within margin of the outline
// (0). An arc is flattened only when a question comes near it: until then a
// box that surely holds its flattening stands for it. The contour reads its
// arcs from the set it was built from (or last found again in, see bind), so
// it answers only while that set stays as it was.
class FlatContour {
  public:
    FlatContour() = default;
    FlatContour(const HlContourSet &set, int c) { build(set, c); }

    // The points of the contour that a check judges against the others (see
    // contours_overlap) and their box, once made: they come from the same
    // data as the flattening.
    std::vector<float> judged_x, judged_y;
    double judged_box[4] = {0.0, 0.0, 0.0, 0.0};
    bool judged_made = false;
    // Its twice signed area and the box that pairs it with other contours
    // (see contours_overlap), once made.
    double pairing_area = 0.0;
    HlContourSet::Box pairing_box{};
    bool pairing_made = false;

    // What the check found of this contour's points against another
    // contour's flattening (by the build that made it): 1 some inside, 2
    // some outside; -1 where it is not known.
    int pair_answer(std::uint64_t other) const {
        for (const auto &p : pairs_)
            if (p.first == other) return p.second;
        return -1;
    }
    void note_pair(std::uint64_t other, int answer) {
        if (pairs_.size() >= kMaxPairs) pairs_.clear();
        pairs_.emplace_back(other, answer);
    }
    // Tells this build from every other (whatever data it read).
    std::uint64_t generation() const { return generation_; }

    // Reads contour c of the set; the storage of an earlier contour is
    // reused.
    void build(const HlContourSet &set, int c) {
        const int f = set.contour_first(c) - 1, l = set.contour_last(c) - 1;
        const auto count = static_cast<std::size_t>(l - f + 1);
        judged_made = false;
        pairing_made = false;
        pairs_.clear();
        static thread_local std::uint64_t builds = 0;
        generation_ = ++builds;
        bind(set, c);
        // The start of each segment, and after them the first again (the end
        // of the last segment).
        x_.resize(count + 1);
        y_.resize(count + 1);
        box_.resize(count);
        arc_.resize(count);
        ix_.clear();
        iy_.clear();
        {
            double *const sx = x_.data(), *const sy = y_.data();
            int *const arc = arc_.data();
            const float *const px = set.x.data() + f, *const py = set.y.data() + f,
                              *const pr = set.r.data() + f;
            const int *const kind = set.kind.data() + f;
            int arcs = 0;
            for (std::size_t k = 0; k < count; ++k) {
                sx[k] = px[k];
                sy[k] = py[k];
                arc[k] = hl_kind_unit(kind[k]) == 1 && pr[k] != 0.f ? arcs++ : -1;
            }
            sx[count] = sx[0];
            sy[count] = sy[0];
            arcs_.assign(static_cast<std::size_t>(arcs), Inner{0, 0, false});
        }
        // Each segment's box, and the outline's extents with it (in the
        // order of the segments).
        double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
        const double *const sx = x_.data(), *const sy = y_.data();
        const int *const arc = arc_.data();
        Box *const boxes = box_.data();
        for (std::size_t k = 0; k < count; ++k) {
            Box &b = boxes[k];
            b.xmin = std::min(sx[k], sx[k + 1]);
            b.xmax = std::max(sx[k], sx[k + 1]);
            b.ymin = std::min(sy[k], sy[k + 1]);
            b.ymax = std::max(sy[k], sy[k + 1]);
            if (arc[k] >= 0) {
                const std::size_t k2 = k + 1 < count ? k + 1 : 0;
                grow_to_arc(set, f + static_cast<int>(k), f + static_cast<int>(k2), b);
            }
            xmin = std::min(xmin, b.xmin);
            xmax = std::max(xmax, b.xmax);
            ymin = std::min(ymin, b.ymin);
            ymax = std::max(ymax, b.ymax);
        }
        xmin_ = xmin;
        xmax_ = xmax;
        ymin_ = ymin;
        // A contour of fewer than three segments has its arcs flattened now:
        // whether it has three points at all depends on them.
        points_ = count;
        if (count < 3)
            for (std::size_t k = 0; k < count; ++k)
                if (arc_[k] >= 0) points_ += inner(k).count;
        bands_ = std::max<std::size_t>(1, count / 2);
        bands_d_ = static_cast<double>(bands_);
        height_ = std::max(1e-9, (ymax - ymin_) / bands_d_);
        top_ = ymin_ + height_ * bands_d_;
        per_height_ = 1.0 / height_;
        // The bands of each segment, worked out once for both passes. A
        // segment of bands b0..b1 (none where b0 > b1) counts in each:
        // first_ takes 1 at b0 + 1 and gives it back at b1 + 2, and one pass
        // of running sums makes the counts and from them where each band's
        // segments start (the sums wrap round as unsigned numbers and come
        // out exact).
        first_.assign(bands_ + 2, 0);
        span_.resize(2 * count);
        std::uint32_t *const first = first_.data(), *const span = span_.data();
        for (std::size_t e = 0; e < count; ++e) {
            const std::size_t b0 = band(boxes[e].ymin - kPad);
            const std::size_t b1 = band(boxes[e].ymax + kPad);
            span[2 * e] = static_cast<uint32_t>(b0);
            span[2 * e + 1] = static_cast<uint32_t>(b1);
            if (b0 <= b1) {
                ++first[b0 + 1];
                --first[b1 + 2];
            }
        }
        std::uint32_t in_band = 0;
        for (std::size_t b = 1; b <= bands_; ++b) {
            in_band += first[b];
            first[b] = first[b - 1] + in_band;
        }
        first_.resize(bands_ + 1);
        fill_.assign(first_.begin(), first_.end() - 1);
        edges_.resize(first_[bands_]);
        std::uint32_t *const fill = fill_.data(), *const edges = edges_.data();
        for (std::size_t e = 0; e < count; ++e)
            for (std::size_t b = span[2 * e]; b <= span[2 * e + 1]; ++b)
                edges[fill[b]++] = static_cast<uint32_t>(e);
    }

    // Reads the arcs from contour c of the set from now on: a contour with
    // the same points, arcs and kinds as the one the contour was built from.
    void bind(const HlContourSet &set, int c) {
        set_ = &set;
        from_ = set.contour_first(c) - 1;
    }

    int side(double px, double py, double margin) const {
        if (points_ < 3 || py < ymin_ - margin || py > top_ + margin) return 1;
        // Beyond the outline's sides by more than the margin: no edge comes
        // near, and a ray to the right meets the outline an even number of
        // times.
        if (margin > 0.0 && (px < xmin_ - margin || px > xmax_ + margin)) return 1;
        const std::size_t b = band(py);
        bool in = false;
        // Beyond this an arc's flattening keeps away from the point.
        const double clear = margin + kClear;
        for (std::size_t k = first_[b]; k < first_[b + 1]; ++k) {
            const std::size_t e = edges_[k], e2 = e + 1;
            if (arc_[e] < 0) {
                if (edge_near(x_[e], y_[e], x_[e2], y_[e2], px, py, margin, in)) return 0;
                continue;
            }
            const Box &bx = box_[e];
            if (bx.ymax < py - clear || bx.ymin > py + clear || bx.xmax < px - clear) continue;
            if (bx.xmin > px + clear) {
                // Wholly to the right: the ray meets the flattened arc as
                // often as its ends lie on either side of it.
                if ((y_[e] > py) != (y_[e2] > py)) in = !in;
                continue;
            }
            const Inner &a = inner(e);
            double ax = x_[e], ay = y_[e];
            for (std::uint32_t q = 0; q <= a.count; ++q) {
                const double bx2 = q < a.count ? ix_[a.first + q] : x_[e2];
                const double by2 = q < a.count ? iy_[a.first + q] : y_[e2];
                if (edge_near(ax, ay, bx2, by2, px, py, margin, in)) return 0;
                ax = bx2;
                ay = by2;
            }
        }
        return in ? -1 : 1;
    }

    // Whether side() gives every point of the box 1 (outside) for the margin
    // by the first tests it makes, those of the outline's extents: the box
    // lies beyond the bands or beyond the outline's sides.
    bool clear_of_box(double xmin, double ymin, double xmax, double ymax, double margin) const {
        return points_ < 3 || ymax < ymin_ - margin || ymin > top_ + margin ||
               (margin > 0.0 && (xmax < xmin_ - margin || xmin > xmax_ + margin));
    }

    // Whether every edge keeps more than d (at most the band padding) away
    // from the box, told by the edges' boxes: then side() gives every point
    // of the box the same answer, never 0 for a margin up to d. false for a
    // box or edge not at finite places.
    bool apart_from_box(double xmin, double ymin, double xmax, double ymax, double d) const {
        if (!(xmin <= xmax && ymin <= ymax && std::isfinite(xmin + xmax + ymin + ymax)))
            return false;
        if (points_ < 3) return true;
        const double x0 = xmin - d, x1 = xmax + d, y0 = ymin - d, y1 = ymax + d;
        // Both ends beyond one side of the grown box (false for an end at no
        // finite place).
        auto apart = [&](double ax, double ay, double bx, double by) {
            return (ax < x0 && bx < x0) || (ax > x1 && bx > x1) || (ay < y0 && by < y0) ||
                   (ay > y1 && by > y1);
        };
        const std::size_t b0 = band(ymin - d), b1 = band(ymax + d);
        for (std::size_t b = b0; b <= b1; ++b)
            for (std::size_t k = first_[b]; k < first_[b + 1]; ++k) {
                const std::size_t e = edges_[k], e2 = e + 1;
                if (arc_[e] < 0) {
                    if (!apart(x_[e], y_[e], x_[e2], y_[e2])) return false;
                    continue;
                }
                // An arc whose box lies beyond a side: so do its edges.
                const Box &bx = box_[e];
                if (bx.xmax < x0 || bx.xmin > x1 || bx.ymax < y0 || bx.ymin > y1) continue;
                const Inner &a = inner(e);
                double ax = x_[e], ay = y_[e];
                for (std::uint32_t q = 0; q <= a.count; ++q) {
                    const double bx2 = q < a.count ? ix_[a.first + q] : x_[e2];
                    const double by2 = q < a.count ? iy_[a.first + q] : y_[e2];
                    if (!apart(ax, ay, bx2, by2)) return false;
                    ax = bx2;
                    ay = by2;
                }
            }
        return true;
    }

  private:
    static constexpr std::size_t kMaxPairs = 64;
    std::vector<std::pair<std::uint64_t, int>> pairs_;
    std::uint64_t generation_ = 0;
    static constexpr double kPad = 2.0; // covers every margin asked for
    // Room for the rounding of the flattened points and of the crossings
    // worked out on them.
    static constexpr double kClear = 1e-3;
    struct Box {
        double xmin, xmax, ymin, ymax;
    };
    // The flattened points inside an arc (in ix_, iy_ from first on), made
    // when first asked for.
    struct Inner {
        std::uint32_t first, count;
        bool made;
    };

    // Widens b (the box of the arc's ends) to hold every point of the arc of
    // element i, so every point its flattening puts in: the flattening turns
    // the start's radius about the centre. An arc of at most a half turn
    // keeps within its sagitta of the chord to where that radius ends up;
    // a longer one within the circle.
    static void grow_to_arc(const HlContourSet &set, int i, int j, Box &b) {
        const double cx = set.cx[i], cy = set.cy[i];
        const double ux = set.x[i] - cx, uy = set.y[i] - cy, vx = set.x[j] - cx, vy = set.y[j] - cy;
        const double rad = std::sqrt(ux * ux + uy * uy), vl = std::sqrt(vx * vx + vy * vy);
        const double cross = ux * vy - uy * vx;
        const bool half_or_less = set.r[i] > 0.f ? !(cross < 0.0) : !(cross > 0.0);
        const double eps = 1e-7 * (1.0 + rad + std::fabs(cx) + std::fabs(cy));
        double xmin, xmax, ymin, ymax;
        if (half_or_less && vl > 0.0) {
            const double ex = cx + vx * (rad / vl), ey = cy + vy * (rad / vl);
            const double sx = set.x[i], sy = set.y[i];
            const double hc2 = 0.25 * ((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy));
            const double sag = rad - std::sqrt(std::max(0.0, rad * rad - hc2));
            xmin = std::min(sx, ex) - sag;
            xmax = std::max(sx, ex) + sag;
            ymin = std::min(sy, ey) - sag;
            ymax = std::max(sy, ey) + sag;
        } else {
            xmin = cx - rad;
            xmax = cx + rad;
            ymin = cy - rad;
            ymax = cy + rad;
        }
        if (!std::isfinite(xmin + xmax + ymin + ymax + eps + b.xmin + b.xmax + b.ymin + b.ymax)) {
            // No bound at a finite place: the arc is flattened for every
            // question.
            const double inf = std::numeric_limits<double>::infinity();
            b = {-inf, inf, -inf, inf};
            return;
        }
        b.xmin = std::min(b.xmin, xmin - eps);
        b.xmax = std::max(b.xmax, xmax + eps);
        b.ymin = std::min(b.ymin, ymin - eps);
        b.ymax = std::max(b.ymax, ymax + eps);
    }

    const Inner &inner(std::size_t k) const {
        Inner &a = arcs_[static_cast<std::size_t>(arc_[k])];
        if (!a.made) {
            const int count = static_cast<int>(arc_.size());
            const int i = from_ + static_cast<int>(k);
            const int j = static_cast<int>(k) + 1 < count ? i + 1 : from_;
            a.first = static_cast<std::uint32_t>(ix_.size());
            hl_arc_inner_points(*set_, i, j, 0.25, ix_, iy_);
            a.count = static_cast<std::uint32_t>(ix_.size()) - a.first;
            a.made = true;
        }
        return a;
    }

    // The band of height y. Any band numbering that grows with y gives the
    // same answers: a segment is filed in every band from that of its
    // lowest point less the padding to that of its highest plus it.
    std::size_t band(double y) const {
        const double t = (y - ymin_) * per_height_;
        if (!(t > 0.0)) return 0;
        if (!(t < bands_d_)) return bands_ - 1;
        // Its floor (t lies between 0 and the number of bands, far below the
        // largest signed integer).
        return static_cast<std::size_t>(static_cast<std::int64_t>(t));
    }
    // Each segment's start (and the first again after them), the number of
    // its arc in arcs_ (-1 for a line), and the box that holds it and its
    // flattening.
    std::vector<double> x_, y_;
    std::vector<int> arc_;
    std::vector<Box> box_;
    mutable std::vector<Inner> arcs_;
    mutable std::vector<double> ix_, iy_;
    const HlContourSet *set_ = nullptr;
    int from_ = 0; // the set element of the first segment
    std::size_t points_ = 0; // at least the number of flattened points
    double xmin_ = 0.0, xmax_ = 0.0, ymin_ = 0.0, height_ = 1.0, per_height_ = 1.0;
    std::size_t bands_ = 1;
    // The number of bands as a double, and the top of the last band.
    double bands_d_ = 1.0, top_ = 1.0;
    std::vector<uint32_t> first_, edges_, span_, fill_;
};

// Flattened contours of the last checks, by the data they were read from: a
// merge checks each step's result, and most contours of a result come
// through the next step unchanged.
class FlatCache {
  public:
    // The flattened contour c of the set, made or found again; the contours
    // handed out since begin() stay valid until the next begin().
    FlatContour &get(const HlContourSet &set, int c) {
        const int f = set.contour_first(c) - 1, l = set.contour_last(c) - 1;
        const std::uint64_t h = hash(set, f, l);
        if (FlatContour *found = find(set, c, f, l, h)) return *found;
        // A slot not handed out in this call (there are twice as many slots
        // as the contours a call may ask for).
        Slot *e = &slots_[next_];
        while (e->call == call_) {
            next_ = (next_ + 1) % kSlots;
            e = &slots_[next_];
        }
        const int slot = next_;
        next_ = (next_ + 1) % kSlots;
        e->filled = false;
        tags_[slot] = 0;
        e->flat.build(set, c);
        e->key.take(set, f, l);
        e->hash = h;
        e->filled = true;
        tags_[slot] = tag(h);
        e->call = call_;
        return e->flat;
    }
    // The flattened contour c of the set where one is kept, handed out as
    // get() hands it out; else none.
    FlatContour *find(const HlContourSet &set, int c) {
        const int f = set.contour_first(c) - 1, l = set.contour_last(c) - 1;
        return find(set, c, f, l, hash(set, f, l));
    }
    void begin() {
        if (++call_ == 0) {
            for (Slot &e : slots_) e.call = 0;
            call_ = 1;
        }
    }
    static constexpr int kMaxContours = 32; // calls with more contours pass the cache by

  private:
    static constexpr int kSlots = 2 * kMaxContours;
    // The hash only picks the slots whose data are compared in full: the
    // number of points and the first few of them tell most contours apart.
    static std::uint64_t hash(const HlContourSet &set, int f, int l) {
        constexpr int kHashed = 8;
        std::uint64_t h = 1469598103934665603ull;
        h = (h ^ static_cast<std::uint64_t>(l - f)) * 1099511628211ull;
        const int last = std::min(l, f + kHashed - 1);
        for (int i = f; i <= last; ++i) {
            std::uint32_t w[2];
            std::memcpy(&w[0], &set.x[i], sizeof w[0]);
            std::memcpy(&w[1], &set.y[i], sizeof w[1]);
            h = (h ^ w[0]) * 1099511628211ull;
            h = (h ^ w[1]) * 1099511628211ull;
        }
        return h;
    }
    // The tag of a filled slot of hash h (its top byte): never 0, the tag of
    // an empty slot.
    static std::uint8_t tag(std::uint64_t h) { return static_cast<std::uint8_t>(h >> 56) | 1u; }
    FlatContour *find(const HlContourSet &set, int c, int f, int l, std::uint64_t h) {
        // The slots are looked through by their tags, sixteen side by side;
        // only a slot whose tag is that of h is read, in the order of the
        // slots.
        static_assert(kSlots % 16 == 0, "tags are compared sixteen at a time");
#if defined(__SSE2__)
        const __m128i t = _mm_set1_epi8(static_cast<char>(tag(h)));
        for (int k0 = 0; k0 < kSlots; k0 += 16) {
            const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i *>(tags_ + k0));
            for (unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(g, t)));
                 hits != 0; hits &= hits - 1) {
                Slot &e = slots_[k0 + __builtin_ctz(hits)];
                if (e.filled && e.hash == h && e.key.same(set, f, l)) {
                    e.call = call_;
                    e.flat.bind(set, c); // its arcs are read from this set now
                    return &e.flat;
                }
            }
        }
#else
        const std::uint8_t t = tag(h);
        for (int k = 0; k < kSlots; ++k) {
            if (tags_[k] != t) continue;
            Slot &e = slots_[k];
            if (e.filled && e.hash == h && e.key.same(set, f, l)) {
                e.call = call_;
                e.flat.bind(set, c); // its arcs are read from this set now
                return &e.flat;
            }
        }
#endif
        return nullptr;
    }
    // The data a contour was read from: its points, arcs and kinds.
    struct Key {
        std::vector<float> x, y, cx, cy, r;
        std::vector<int> kind;
        void take(const HlContourSet &set, int f, int l) {
            const auto b = static_cast<std::ptrdiff_t>(f), e = static_cast<std::ptrdiff_t>(l) + 1;
            x.assign(set.x.begin() + b, set.x.begin() + e);
            y.assign(set.y.begin() + b, set.y.begin() + e);
            cx.assign(set.cx.begin() + b, set.cx.begin() + e);
            cy.assign(set.cy.begin() + b, set.cy.begin() + e);
            r.assign(set.r.begin() + b, set.r.begin() + e);
            kind.assign(set.kind.begin() + b, set.kind.begin() + e);
        }
        // Bit for bit the same data.
        bool same(const HlContourSet &set, int f, int l) const {
            const auto m = static_cast<std::size_t>(l - f + 1);
            const auto b = static_cast<std::size_t>(f);
            return x.size() == m && std::memcmp(x.data(), &set.x[b], m * sizeof(float)) == 0 &&
                   std::memcmp(y.data(), &set.y[b], m * sizeof(float)) == 0 &&
                   std::memcmp(cx.data(), &set.cx[b], m * sizeof(float)) == 0 &&
                   std::memcmp(cy.data(), &set.cy[b], m * sizeof(float)) == 0 &&
                   std::memcmp(r.data(), &set.r[b], m * sizeof(float)) == 0 &&
                   std::memcmp(kind.data(), &set.kind[b], m * sizeof(int)) == 0;
        }
    };
    struct Slot {
        bool filled = false;
        std::uint64_t hash = 0;
        unsigned call = 0;
        Key key;
        FlatContour flat;
    };
    Slot slots_[kSlots];
    // Each slot's tag (see tag), 0 where it is empty.
    std::uint8_t tags_[kSlots] = {};
    int next_ = 0;
    unsigned call_ = 0;
};

// The flattened contours of the checks of a merge step's result, and of the
// lobes judged before it: a lobe split off is a contour of the result that
// the check reads next.
FlatCache &check_flat_cache() {
    static thread_local FlatCache cache;
    return cache;
}

// Loads the open point lists as closed contours of the set (reset first), each
// closed by a corner on its start; false unless every list became a contour.
bool load_loops(HlContourSet &set, const std::vector<const std::vector<HlPoint> *> &loops) {
    // Work arrays kept from call to call; they only grow, and are written
    // by index up to the points of the loops.
    static thread_local std::vector<int16_t> lab;
    static thread_local std::vector<float> x, y;
    std::size_t total = 0;
    for (const std::vector<HlPoint> *l : loops) {
        if (l->size() < 3) return false;
        total += l->size() + 1;
    }
    if (lab.size() < total) {
        lab.resize(total);
        x.resize(total);
        y.resize(total);
    }
    std::size_t o = 0;
    for (const std::vector<HlPoint> *l : loops) {
        const std::size_t m = l->size();
        const HlPoint *q = l->data();
        for (std::size_t k = 0; k < m; ++k) {
            lab[o + k] = q[k].label;
            x[o + k] = q[k].x;
            y[o + k] = q[k].y;
        }
        lab[o] = 12;
        lab[o + m] = 13;
        x[o + m] = q[0].x;
        y[o + m] = q[0].y;
        o += m + 1;
    }
    set.reset();
    int st = 0;
    hl_build_polygon(set, static_cast<int>(total), lab.data(), x.data(), y.data(), st);
    return st == 0 && set.contour_count == static_cast<int>(loops.size());
}

#if defined(__SSE2__)
// The least of the four lanes of lo into least and the greatest of hi into
// greatest, the lanes taken in pairs and then the pair.
inline void lanes_extent(__m128 lo, __m128 hi, float &least, float &greatest) {
    lo = _mm_min_ps(lo, _mm_movehl_ps(lo, lo));
    hi = _mm_max_ps(hi, _mm_movehl_ps(hi, hi));
    least = std::min(_mm_cvtss_f32(lo), _mm_cvtss_f32(_mm_shuffle_ps(lo, lo, 1)));
    greatest = std::max(_mm_cvtss_f32(hi), _mm_cvtss_f32(_mm_shuffle_ps(hi, hi, 1)));
}
#endif

// The box of the m points (m > 0) from x and y, four at a time, and whether
// every coordinate is a finite number (a number less itself is 0 only
// then). Where every one is, this is the box any order of comparisons gives,
// save for the sign of a zero at an end, which no user of it can tell (they
// compare the ends and add to them); where some point is not, the box is of
// no use.
bool float_box(const float *x, const float *y, std::size_t m, double &x0, double &y0, double &x1,
               double &y1) {
#if defined(__SSE2__)
    __m128 lx = _mm_set1_ps(x[0]), hx = lx, ly = _mm_set1_ps(y[0]), hy = ly;
    __m128 zero = _mm_setzero_ps();
    std::size_t k = 0;
    for (; k + 4 <= m; k += 4) {
        const __m128 vx = _mm_loadu_ps(x + k), vy = _mm_loadu_ps(y + k);
        lx = _mm_min_ps(lx, vx);
        hx = _mm_max_ps(hx, vx);
        ly = _mm_min_ps(ly, vy);
        hy = _mm_max_ps(hy, vy);
        zero = _mm_add_ps(zero, _mm_add_ps(_mm_sub_ps(vx, vx), _mm_sub_ps(vy, vy)));
    }
    float fx0, fx1, fy0, fy1;
    lanes_extent(lx, hx, fx0, fx1);
    lanes_extent(ly, hy, fy0, fy1);
    const bool finite = _mm_movemask_ps(_mm_cmpeq_ps(zero, _mm_setzero_ps())) == 0xf;
#else
    std::size_t k = 0;
    float fx0 = x[0], fx1 = x[0], fy0 = y[0], fy1 = y[0];
    const bool finite = true;
#endif
    float rest = 0.f;
    for (; k < m; ++k) {
        fx0 = std::min(fx0, x[k]);
        fx1 = std::max(fx1, x[k]);
        fy0 = std::min(fy0, y[k]);
        fy1 = std::max(fy1, y[k]);
        rest += (x[k] - x[k]) + (y[k] - y[k]);
    }
    x0 = fx0;
    y0 = fy0;
    x1 = fx1;
    y1 = fy1;
    return finite && rest == 0.f;
}

// Widens b to the m points from x and y that are numbers (none of b's ends
// is NaN), four at a time: a lane keeps its value where the point's is NaN,
// as std::min and std::max taken from b's side do.
// A contour whose doubled area by its chords is under this share of the
// square of its larger extent is thin enough for its arcs to outweigh that
// area.
constexpr double kThinShare = 0.05;

// Whether a contour (m points) whose doubled area by its chords is area is
// thin by kThinShare, its extent taken from its points (into extent).
bool thin_by_chords(const float *x, const float *y, std::size_t m, double area, double &extent) {
    extent = 0.0;
    if (m == 0) return false;
    float x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0];
    for (std::size_t k = 1; k < m; ++k) {
        x0 = std::min(x0, x[k]);
        x1 = std::max(x1, x[k]);
        y0 = std::min(y0, y[k]);
        y1 = std::max(y1, y[k]);
    }
    const double d = std::max(static_cast<double>(x1) - x0, static_cast<double>(y1) - y0);
    extent = d;
    return std::fabs(area) < kThinShare * d * d;
}

// The doubled signed area of the contour of points f..l of the set, its arcs
// read as arcs: each arc adds the share between it and its chord.
double twice_area_with_arcs(const HlContourSet &set, int f, int l) {
    double sum = 0.0;
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        const double px = set.x[i], py = set.y[i], qx = set.x[j], qy = set.y[j];
        sum += px * qy - qx * py;
        const double r = set.r[i];
        if (r == 0.0 || !hl_arc_kind(set.kind[i])) continue;
        const double kx = set.cx[i], ky = set.cy[i];
        const double cr = (px - kx) * (qy - ky) - (qx - kx) * (py - ky);
        const double r2 = r * r;
        sum += r2 * std::asin(std::clamp(cr / r2, -1.0, 1.0)) - cr;
    }
    return sum;
}

// A contour that its arcs read as ink thinner than the contact band on
// average over its extent, turning against its chords, is a hair either way
// (a needle whose arcs bulge a hair across its own straight side): it keeps
// the sense of its chords.
constexpr double kHairWidth = 0.1;

// The doubled area by which the sense of a thin contour (points f..l, its
// doubled area by its chords chord_area, its larger extent extent) is read.
double thin_contour_area(const HlContourSet &set, int f, int l, double chord_area,
                         double extent) {
    const double arcs = twice_area_with_arcs(set, f, l);
    if (arcs * chord_area < 0.0 && std::fabs(arcs) < 2.0 * kHairWidth * extent) return chord_area;
    return arcs;
}

void widen_by_points(const float *x, const float *y, std::size_t m, HlContourSet::Box &b) {
    std::size_t k = 0;
#if defined(__SSE2__)
    __m128 lx = _mm_set1_ps(b.xmin), hx = _mm_set1_ps(b.xmax), ly = _mm_set1_ps(b.ymin),
           hy = _mm_set1_ps(b.ymax);
    for (; k + 4 <= m; k += 4) {
        const __m128 vx = _mm_loadu_ps(x + k), vy = _mm_loadu_ps(y + k);
        lx = _mm_min_ps(vx, lx);
        hx = _mm_max_ps(vx, hx);
        ly = _mm_min_ps(vy, ly);
        hy = _mm_max_ps(vy, hy);
    }
    lanes_extent(lx, hx, b.xmin, b.xmax);
    lanes_extent(ly, hy, b.ymin, b.ymax);
#endif
    for (; k < m; ++k) {
        b.xmin = std::min(b.xmin, x[k]);
        b.xmax = std::max(b.xmax, x[k]);
        b.ymin = std::min(b.ymin, y[k]);
        b.ymax = std::max(b.ymax, y[k]);
    }
}

// The box of the points k0..k1-1 (k0 < k1) of x and y (see float_box).
void points_box(const std::vector<float> &x, const std::vector<float> &y, std::size_t k0,
                std::size_t k1, double &x0, double &y0, double &x1, double &y1) {
    float_box(x.data() + k0, y.data() + k0, k1 - k0, x0, y0, x1, y1);
}

// Whether some of the m points from x and y is not beyond the box from (x0,
// y0) to (x1, y1): none of its four comparisons with the box's sides holds
// (a point at no finite place counts as in it). Four at a time.
bool some_point_in_box(const float *x, const float *y, std::size_t m, float x0, float y0, float x1,
                       float y1) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128 lx = _mm_set1_ps(x0), hx = _mm_set1_ps(x1), ly = _mm_set1_ps(y0),
                 hy = _mm_set1_ps(y1);
    for (; k + 4 <= m; k += 4) {
        const __m128 vx = _mm_loadu_ps(x + k), vy = _mm_loadu_ps(y + k);
        const __m128 beyond = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(vx, lx), _mm_cmpgt_ps(vx, hx)),
                                        _mm_or_ps(_mm_cmplt_ps(vy, ly), _mm_cmpgt_ps(vy, hy)));
        if (_mm_movemask_ps(beyond) != 0xf) return true;
    }
#endif
    for (; k < m; ++k)
        if (!(x[k] < x0 || x[k] > x1 || y[k] < y0 || y[k] > y1)) return true;
    return false;
}

// The points of a contour of the set that arc_reaches_into judges, each
// working point followed by the middle of the segment from it, and their box
// (made only where every point is a number).
struct ReachPoints {
    std::vector<float> x, y;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    bool boxed = false;
};

void make_reach_points(const HlContourSet &set, int a, ReachPoints &p) {
    const int f = set.contour_first(a) - 1, l = set.contour_last(a) - 1;
    const auto m = static_cast<std::size_t>(l - f + 1);
    p.x.resize(2 * m);
    p.y.resize(2 * m);
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        float mx = 0.5f * (set.x[i] + set.x[j]), my = 0.5f * (set.y[i] + set.y[j]);
        if (hl_kind_unit(set.kind[i]) == 1 && set.r[i] != 0.f)
            arc_midpoint(set.x[i], set.y[i], set.x[j], set.y[j], set.r[i], 1, mx, my);
        const auto k = 2 * static_cast<std::size_t>(i - f);
        p.x[k] = set.x[i];
        p.y[k] = set.y[i];
        p.x[k + 1] = mx;
        p.y[k + 1] = my;
    }
    // The box is read only where every point is a finite number.
    p.boxed = float_box(p.x.data(), p.y.data(), 2 * m, p.xmin, p.ymin, p.xmax, p.ymax);
}


// Whether a point of a contour (a working point or the middle of a segment,
// made by make_reach_points) lies inside contour b, more than half a unit
// from its outline. Points whose box b's extents keep clear of are all
// outside it.
bool arc_reaches_into(const ReachPoints &p, const FlatContour &b) {
    if (p.boxed && b.clear_of_box(p.xmin, p.ymin, p.xmax, p.ymax, 0.5)) return false;
    const std::size_t count = p.x.size();
    if (!p.boxed) {
        for (std::size_t k = 0; k < count; ++k)
            if (b.side(p.x[k], p.y[k], 0.5) < 0) return true;
        return false;
    }
    // By runs of points that follow each other (all at finite places): a run
    // that b's extents keep clear of lies outside it, and where b's outline
    // keeps away from a run's box, its first point tells for all of them.
    constexpr std::size_t kRun = 8;
    for (std::size_t k0 = 0; k0 < count; k0 += kRun) {
        const std::size_t k1 = std::min(count, k0 + kRun);
        double x0, y0, x1, y1;
        points_box(p.x, p.y, k0, k1, x0, y0, x1, y1);
        if (b.clear_of_box(x0, y0, x1, y1, 0.5)) continue;
        const bool alike = b.apart_from_box(x0, y0, x1, y1, 0.5 + 0.01);
        for (std::size_t k = k0; k < k1; ++k) {
            if (b.side(p.x[k], p.y[k], 0.5) < 0) return true;
            if (alike) break;
        }
    }
    return false;
}

// An open point list (the closing point left out) and the label of the point
// that closes it.
struct Loop {
    std::vector<HlPoint> q;
    int16_t close_label = 13;
};

// How far (units) the arc from a needle's tip into the curve point the
// rounding put on the place of the needle's other side's end must bow off
// its chord for the needle to bound a counter rather than nothing.
constexpr double kTwoPointLobeBow = 2.0;

// Where the lobe of q from i to j is a needle of two points, q[i] and its tip
// q[i + 1], a corner, whose side from the tip into q[j] (a curve point on
// q[i]'s place) runs on past q[j] and reads, through the point after q[j],
// as an arc bowing more than kTwoPointLobeBow off its chord: the rounding
// put the ends of the needle's two sides on one place, yet the arc between
// them bounds a counter (a notch 10 units wide along 260 units of a stroke's
// side). Such a lobe is no fold: q[j] takes the place a unit from q[i]'s
// towards the arc's bow, so that the contour no longer passes that place
// twice. false (q as it was) otherwise.
bool step_off_two_point_lobe(std::vector<HlPoint> &q, std::size_t i, std::size_t j) {
    const std::size_t m = q.size();
    if (j != i + 2 || m < 5 || q[i + 1].label != 13 || q[j].label != 14) return false;
    const HlPoint &t = q[i + 1], &e = q[j], &c = q[j + 1 < m ? j + 1 : 0];
    const double dx = static_cast<double>(e.x) - t.x, dy = static_cast<double>(e.y) - t.y;
    // The side runs on past q[j], away from the tip. Where the point after
    // q[j] lies back towards the tip, the contour folds back along the
    // needle there (its tip a spike of the contour's own side, the arc
    // through the three a hairpin): the lobe is a fold and goes.
    if (dx * (static_cast<double>(c.x) - e.x) + dy * (static_cast<double>(c.y) - e.y) <= 0.0)
        return false;
    if (hl_sagitta_through(c.x, c.y, e.x, e.y, t.x, t.y) <= kTwoPointLobeBow) return false;
    // The arc bows to the side of the chord from the tip that the point
    // after it does not lie on.
    const double side =
        dx * (static_cast<double>(c.y) - t.y) - dy * (static_cast<double>(c.x) - t.x);
    if (side == 0.0) return false;
    const double nx = side > 0.0 ? dy : -dy, ny = side > 0.0 ? -dx : dx;
    HlPoint moved = e;
    if (std::fabs(nx) >= std::fabs(ny))
        moved.x += nx > 0.0 ? 1.f : -1.f;
    else
        moved.y += ny > 0.0 ? 1.f : -1.f;
    for (const HlPoint &p : q)
        if (p.x == moved.x && p.y == moved.y) return false;
    q[j] = moved;
    return true;
}

// Splits a loop into its lobes. A lobe that reaches into the rest of the
// loop (or the rest into it), or that lies inside another contour of the
// outline while the rest does not, is not split off: on its own it would
// read as a hole, joined it stays a part of this contour.
void split_lobes(Loop c, const std::vector<const std::vector<HlPoint> *> &others,
                 std::vector<Loop> &out, HlContourSet *&arcs,
                 std::unique_ptr<HlContourSet> &own, bool holes) {
    // The lobe from i to j and the rest of the loop, when neither reaches
    // into the other and another contour holds both or neither.
    auto apart = [&](const std::vector<HlPoint> &q, std::size_t i, std::size_t j) {
        // Work arrays kept from call to call (the test calls nothing that
        // tests again).
        static thread_local std::vector<HlPoint> lobe, rest;
        static thread_local std::vector<const std::vector<HlPoint> *> loops;
        lobe.assign(q.begin() + static_cast<std::ptrdiff_t>(i),
                    q.begin() + static_cast<std::ptrdiff_t>(j));
        rest.assign(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        rest.insert(rest.end(), q.begin() + static_cast<std::ptrdiff_t>(j) + 1, q.end());
        // Judged on the arcs through the points where both read as contours.
        loops.assign({&lobe, &rest});
        loops.insert(loops.end(), others.begin(), others.end());
        if (!arcs) {
            own = std::make_unique<HlContourSet>();
            arcs = own.get();
        }
        if (load_loops(*arcs, loops)) {
            // The smaller of the two is flattened first: where the other
            // reaches into it, the larger need not be.
            const int lobe_points = arcs->contour_last(1) - arcs->contour_first(1);
            const int rest_points = arcs->contour_last(2) - arcs->contour_first(2);
            const int small = lobe_points <= rest_points ? 1 : 2, large = 3 - small;
            // The flattenings come from the cache of the result's check where
            // there is room (found again by their data): the other contours
            // come the same for every lobe tried, and a lobe and rest that
            // are split apart are contours that the check reads next.
            FlatCache &cache = check_flat_cache();
            const bool cached = arcs->contour_count <= FlatCache::kMaxContours;
            if (cached) cache.begin();
            static thread_local FlatContour flat_small, flat_large, other;
            auto flat_of = [&](int c, FlatContour &own_flat) -> const FlatContour & {
                if (cached) return cache.get(*arcs, c);
                own_flat.build(*arcs, c);
                return own_flat;
            };
            // The points of the lobe and the rest, made once for all the
            // contours they are judged against.
            static thread_local ReachPoints points[2];
            const FlatContour &fs = flat_of(small, flat_small);
            make_reach_points(*arcs, large, points[large - 1]);
            if (arc_reaches_into(points[large - 1], fs)) return false;
            const FlatContour &fl = flat_of(large, flat_large);
            make_reach_points(*arcs, small, points[small - 1]);
            if (arc_reaches_into(points[small - 1], fl)) return false;
            for (int o = 3; o <= arcs->contour_count; ++o) {
                const FlatContour &f = flat_of(o, other);
                if (arc_reaches_into(points[0], f) != arc_reaches_into(points[1], f)) return false;
            }
            return true;
        }
        if (reaches_into(lobe, rest) || reaches_into(rest, lobe)) return false;
        for (const std::vector<HlPoint> *o : others)
            if (reaches_into(lobe, *o) != reaches_into(rest, *o)) return false;
        return true;
    };
    std::vector<HlPoint> &q = c.q;
    const double total = hl_twice_area(q, 0, q.size());
    // For every point the first point of the loop at its place, and the
    // points that come to a place met before them, in order. Work arrays
    // kept from call to call: each round fills them before it reads them,
    // and a lobe is split further only once they are read.
    static thread_local std::vector<std::uint32_t> first, repeats;
    for (;;) {
        PlaceTable &table = place_table();
        table.start(q.size());
        first.resize(q.size());
        repeats.clear();
        for (std::size_t k = 0; k < q.size(); ++k) {
            first[k] = table.file(hl_place_key(q[k].x, q[k].y), static_cast<std::uint32_t>(k));
            if (first[k] != k) repeats.push_back(static_cast<std::uint32_t>(k));
        }
        std::size_t pi = 0, pj = 0;
        double lobe = 0.0, rest = 0.0;
        bool stepped = false;
        for (const std::uint32_t j : repeats) {
            if (pj != 0) break;
            const std::size_t i = first[j];
            lobe = hl_twice_area(q, i, j);
            rest = twice_area_without(q, i, j);
            if (flat(lobe) && step_off_two_point_lobe(q, i, j)) {
                stepped = true;
                break;
            }
            if (flat(lobe) || flat(rest) || (holes && lobe * rest < 0.0) ||
                (lobe * total > 0.0 && rest * total > 0.0 && apart(q, i, j))) {
                pi = i;
                pj = j;
            }
        }
        if (stepped) continue;
        if (pj == 0) break;
        Loop l;
        l.q.assign(q.begin() + static_cast<std::ptrdiff_t>(pi),
                   q.begin() + static_cast<std::ptrdiff_t>(pj));
        l.close_label = q[pj].label;
        l.q.front().label = 12;
        std::vector<HlPoint> remain(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(pi) + 1);
        remain.insert(remain.end(), q.begin() + static_cast<std::ptrdiff_t>(pj) + 1, q.end());
        if (flat(lobe)) {
            q.swap(remain);
        } else if (flat(rest)) {
            c = std::move(l);
        } else {
            split_lobes(std::move(l), others, out, arcs, own, holes);
            q.swap(remain);
        }
    }
    out.push_back(std::move(c));
}

} // namespace

namespace {

// The corners of a loop of m points (at(k) the k-th) that lie on a straight
// side of the same loop (within rounding, and not on one of its own two
// sides), as (side, corner) pairs in hits; without hits, whether there is
// one (the search stops at the first).
template <class At>
bool find_touching_corners(std::size_t m, At at,
                           std::vector<std::pair<std::size_t, std::size_t>> *hits) {
    constexpr double kOn = 0.75; // rounding moves a point by up to 0.71
    if (m < 4) return false;
    // A straight side's extent in x, taken as doubles once (the corners are
    // compared with it as doubles).
    struct Side {
        double xmin, xmax;
        std::size_t i;
    };
    // Kept from call to call: the straight sides (between two corners) and
    // the corners, in the order of the loop.
    static thread_local std::vector<Side> sides;
    static thread_local std::vector<std::size_t> corners;
    sides.clear();
    corners.clear();
    for (std::size_t i = 0; i < m; ++i) {
        if (at(i).label == 14) continue;
        corners.push_back(i);
        const std::size_t j = i + 1 < m ? i + 1 : 0;
        if (at(j).label != 14)
            sides.push_back({static_cast<double>(std::min(at(i).x, at(j).x)),
                             static_cast<double>(std::max(at(i).x, at(j).x)), i});
    }
    if (sides.empty()) return false;
    std::sort(sides.begin(), sides.end(), [](const Side &a, const Side &b) { return a.xmin < b.xmin; });
    // The greatest right end of the sides up to each in that order: the
    // sides before the first whose greatest reaches a corner's x less kOn
    // all end left of that, and the search passes them by. A right end that
    // is no number makes the greatest from it on infinite (such a side is
    // never passed by); where some left end is no number the sort leaves no
    // order to rely on, and every search starts at the first side.
    static thread_local std::vector<double> reach; // kept from call to call
    const std::size_t count = sides.size();
    reach.resize(count);
    double *const most_at = reach.data();
    {
        const double inf = std::numeric_limits<double>::infinity();
        bool ordered = true;
        double most = -inf;
        for (std::size_t k = 0; k < count; ++k) {
            const double r = sides[k].xmax;
            ordered = ordered && sides[k].xmin == sides[k].xmin;
            most = r == r ? std::max(most, r) : inf;
            most_at[k] = most;
        }
        if (!ordered) std::fill(most_at, most_at + count, inf);
    }
    // Whether a side of corner v runs along the side from i to j within kOn
    // (the corner's neighbour there lies that near the side too, between its
    // ends): the two sides bound a hairline of ink or a slit the rounding
    // left thinner than kOn all along, not a touch at the corner. Putting
    // the corner into the side would cut the hairline off (an arm of ink a
    // unit wide and hundreds long, its sides rounded a half unit apart).
    // A neighbour lying exactly on the side's line is no hairline: the two
    // sides lie on one line, a slit of no width (a stem's side run up and
    // back down again), and the corner touches the side there.
    // Only a straight side of the corner is read so: a curve point beside
    // the corner lies on an arc, which the point's nearness to the side
    // says nothing about (a curve run from one end of a stroke's side to a
    // corner on it, 22 units along, its one curve point 0.63 off the side:
    // left unpinched, the lens between them came out a hole touching its
    // holder at both ends of a straight side, its arc bowing 0.6 units out
    // across that side).
    const auto runs_along = [&](std::size_t v, std::size_t i, std::size_t j) {
        const double ax = at(i).x, ay = at(i).y, bx = at(j).x, by = at(j).y;
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        for (const std::size_t u : {v == 0 ? m - 1 : v - 1, v + 1 < m ? v + 1 : 0}) {
            if (u == i || u == j || at(u).label == 14) continue;
            const double ux = at(u).x, uy = at(u).y;
            if ((ux == ax && uy == ay) || (ux == bx && uy == by)) continue;
            const double t = ((ux - ax) * dx + (uy - ay) * dy) / l2;
            if (t <= 0.0 || t >= 1.0) continue;
            const double ex = ax + t * dx - ux, ey = ay + t * dy - uy;
            if (ex * ex + ey * ey <= kOn * kOn && (ex != 0.0 || ey != 0.0)) return true;
        }
        return false;
    };
    // The first side whose greatest right end is not left of the corner's x
    // less kOn, moved from where the last corner's search started (the
    // corners follow each other along the loop).
    std::size_t start = 0;
    bool found = false;
    for (const std::size_t v : corners) {
        const double px = at(v).x, py = at(v).y;
        const double left = px - kOn;
        while (start > 0 && !(most_at[start - 1] < left)) --start;
        while (start < count && most_at[start] < left) ++start;
        for (auto s = sides.begin() + static_cast<std::ptrdiff_t>(start); s != sides.end(); ++s) {
            const Side &sd = *s;
            if (sd.xmin > px + kOn) break;
            if (sd.xmax < px - kOn) continue;
            const std::size_t i = sd.i, j = i + 1 < m ? i + 1 : 0;
            if (i == v || j == v) continue;
            const double ax = at(i).x, ay = at(i).y, bx = at(j).x, by = at(j).y;
            if (py < std::min(ay, by) - kOn || py > std::max(ay, by) + kOn) continue;
            if ((px == ax && py == ay) || (px == bx && py == by)) continue; // a pinch already
            const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
            if (l2 <= 0.0) continue;
            const double t = ((px - ax) * dx + (py - ay) * dy) / l2;
            if (t <= 0.0 || t >= 1.0) continue;
            const double ex = ax + t * dx - px, ey = ay + t * dy - py;
            if (ex * ex + ey * ey <= kOn * kOn && !runs_along(v, i, j)) {
                if (!hits) return true;
                hits->emplace_back(i, v);
                found = true;
            }
        }
    }
    return found;
}

// Puts every corner of the loop that lies on a straight side of the same
// loop (within rounding, and not on one of its own two sides) into that side
// as well, so that the loop passes the place twice and is pinched there.
void mark_touching_corners(std::vector<HlPoint> &q) {
    const std::size_t m = q.size();
    // (side, corner) pairs: the corner goes into the side.
    std::vector<std::pair<std::size_t, std::size_t>> hits;
    find_touching_corners(m, [&q](std::size_t k) -> const HlPoint & { return q[k]; }, &hits);
    if (hits.empty()) return;
    // Insert from the back, several corners on one side in their order along it.
    std::sort(hits.begin(), hits.end(), [&q, m](const auto &a, const auto &b) {
        if (a.first != b.first) return a.first > b.first;
        const HlPoint &s0 = q[a.first], &s1 = q[(a.first + 1) % m];
        const double dx = s1.x - s0.x, dy = s1.y - s0.y;
        return (q[a.second].x - s0.x) * dx + (q[a.second].y - s0.y) * dy >
               (q[b.second].x - s0.x) * dx + (q[b.second].y - s0.y) * dy;
    });
    const std::vector<HlPoint> orig = q;
    for (const auto &h : hits) {
        HlPoint p = orig[h.second];
        p.label = 13;
        q.insert(q.begin() + static_cast<std::ptrdiff_t>(h.first) + 1, p);
    }
}

} // namespace

namespace {

// Whether some contour of the outline passes a place twice, the contours
// read as split_pinched_contours reads them (with holes, once the corners
// that touch a side are put into it); false also where a contour is not
// closed or has fewer than three points (such an outline is left alone).
// first_pinched is the number (from 0) of the first contour found pinched:
// the contours before it pass no place twice (nor, with holes, has one a
// corner on a side). Without places, no place is taken to repeat (for an
// outline known to repeat none).
bool some_contour_pinched(int n, const int16_t *labels, const float *x, const float *y,
                          bool holes, int &first_pinched, bool places = true) {
    bool pinched = false;
    first_pinched = -1;
    for (int i = 0, c = 0; i < n; ++c) {
        int j = hl_next_contour_start(labels, i + 1, n);
        if (j - i < 4 || x[j - 1] != x[i] || y[j - 1] != y[i]) return false;
        if (!pinched) {
            // Whether some place of the contour repeats.
            pinched = places && place_table().some_place_twice(x + i, y + i,
                                                               static_cast<std::size_t>(j - 1 - i));
            // A corner put into a side repeats the corner's place, and the
            // corners are put in only where some corner touches a side: with
            // holes the contour is pinched where a place repeats or a corner
            // touches a side.
            if (!pinched && holes)
                pinched = find_touching_corners(
                    static_cast<std::size_t>(j - 1 - i),
                    [labels, x, y, i](std::size_t k) {
                        const auto e = static_cast<std::size_t>(i) + k;
                        return HlPoint{labels[e], x[e], y[e]};
                    },
                    nullptr);
            if (pinched) first_pinched = c;
        }
        i = j;
    }
    return pinched;
}

// The outline that the call of split_pinched_contours just before found to
// pass no place twice (or to have a contour that is not closed), kept to the
// bit for what comes next alone: the last step of a merge often writes the
// result of the step before it again, and asks about it with holes; and the
// mending of a union's touching loops asks the same of the closing pass's
// result (see hl_result_known_unpinched).
class UnpinchedOutline {
  public:
    bool holds(int n, const int16_t *labels, const float *x, const float *y) const {
        const auto m = static_cast<std::size_t>(n);
        return held_ && count_ == m &&
               std::memcmp(labels_.data(), labels, m * sizeof(int16_t)) == 0 &&
               std::memcmp(x_.data(), x, m * sizeof(float)) == 0 &&
               std::memcmp(y_.data(), y, m * sizeof(float)) == 0;
    }
    // (The arrays only grow: the first count_ of each are the outline.)
    void keep(int n, const int16_t *labels, const float *x, const float *y) {
        const auto m = static_cast<std::size_t>(n);
        if (labels_.size() < m) {
            labels_.resize(m);
            x_.resize(m);
            y_.resize(m);
        }
        std::memcpy(labels_.data(), labels, m * sizeof(int16_t));
        std::memcpy(x_.data(), x, m * sizeof(float));
        std::memcpy(y_.data(), y, m * sizeof(float));
        count_ = m;
        held_ = true;
    }
    void forget() { held_ = false; }

  private:
    bool held_ = false;
    std::size_t count_ = 0;
    std::vector<int16_t> labels_;
    std::vector<float> x_, y_;
};

UnpinchedOutline &unpinched_outline() {
    static thread_local UnpinchedOutline outline;
    return outline;
}

} // namespace

bool hl_result_known_unpinched(int n, const int16_t *labels, const float *x, const float *y) {
    return unpinched_outline().holds(n, labels, x, y);
}

void hl_forget_unpinched_result() { unpinched_outline().forget(); }

int split_pinched_contours(int capacity, int &n, int16_t *labels, float *x, float *y, bool holes,
                           HlContourSet *arcs) {
    // Most results pass no place twice: they are left as they are without
    // building the loops (corners on sides are only looked for with holes).
    // The outline the call before found so without holes, asked about again
    // with holes, is pinched only where a corner touches a side: its places
    // are not looked at again (where one of its contours is not closed, the
    // answer is no without holes or with them).
    if (n < 1) return 0;
    int first_pinched = -1;
    UnpinchedOutline &unpinched = unpinched_outline();
    const bool places_once = holes && unpinched.holds(n, labels, x, y);
    unpinched.forget();
    if (!some_contour_pinched(n, labels, x, y, holes, first_pinched, !places_once)) {
        unpinched.keep(n, labels, x, y);
        return 0;
    }
    std::vector<Loop> in;
    std::vector<std::pair<int, int>> spans; // each contour's points in the arrays
    for (int i = 0; i < n;) {
        int j = hl_next_contour_start(labels, i + 1, n);
        // Only closed contours of at least three points are looked at.
        if (j - i < 4 || x[j - 1] != x[i] || y[j - 1] != y[i]) return 0;
        Loop c;
        c.q.resize(static_cast<std::size_t>(j - 1 - i));
        for (int k = i; k < j - 1; ++k) c.q[static_cast<std::size_t>(k - i)] = {labels[k], x[k], y[k]};
        c.close_label = labels[j - 1];
        in.push_back(std::move(c));
        spans.emplace_back(i, j - 1);
        i = j;
    }
    std::vector<Loop> contours;
    bool pinched = false;
    std::vector<const std::vector<HlPoint> *> others;
    std::unique_ptr<HlContourSet> own; // made when needed and none was given
    // The contours as they came, read again from the arrays (which stay as
    // they are until the end) when a contour is split.
    std::vector<Loop> saved;
    static thread_local std::vector<std::uint64_t> keys; // kept from call to call
    for (std::size_t k = 0; k < in.size(); ++k) {
        // The contours before the first one found pinched are known to pass
        // no place twice, with no corner to put into a side.
        if (k < static_cast<std::size_t>(first_pinched)) {
            contours.push_back(std::move(in[k]));
            continue;
        }
        if (holes) mark_touching_corners(in[k].q);
        // The first one found pinched passes a place twice: the scan found a
        // place repeat in it, or (with holes) a corner on a side, which the
        // marking has just put into the side, repeating the corner's place.
        if (k != static_cast<std::size_t>(first_pinched)) {
            keys.clear();
            for (const HlPoint &p : in[k].q) keys.push_back(hl_place_key(p.x, p.y));
            if (!some_key_twice(keys)) {
                contours.push_back(std::move(in[k]));
                continue;
            }
        }
        if (saved.empty()) {
            saved.resize(spans.size());
            for (std::size_t m = 0; m < spans.size(); ++m) {
                const int from = spans[m].first;
                saved[m].q.resize(static_cast<std::size_t>(spans[m].second - from));
                for (int p = from; p < spans[m].second; ++p)
                    saved[m].q[static_cast<std::size_t>(p - from)] = {labels[p], x[p], y[p]};
            }
        }
        others.clear();
        for (std::size_t m = 0; m < saved.size(); ++m)
            if (m != k) others.push_back(&saved[m].q);
        split_lobes(std::move(in[k]), others, contours, arcs, own, holes);
        pinched = true;
    }
    if (!pinched) return 0;
    std::size_t total = 0;
    for (const Loop &c : contours) total += c.q.size() + 1;
    if (total > static_cast<std::size_t>(capacity)) return 1;
    int m = 0;
    for (const Loop &c : contours) {
        if (c.q.size() < 3) continue; // encloses nothing
        // Its points, the first labelled as a start, and the first again to
        // close it.
        const std::size_t size = c.q.size();
        for (std::size_t k = 0; k < size; ++k) {
            const HlPoint &p = c.q[k];
            labels[m] = k == 0 ? int16_t{12} : p.label;
            x[m] = p.x;
            y[m] = p.y;
            ++m;
        }
        labels[m] = c.close_label;
        x[m] = c.q[0].x;
        y[m] = c.q[0].y;
        ++m;
    }
    n = m;
    return 0;
}

namespace {

// Signed distance of P from the line through A and B (positive on its left);
// 0 for a side shorter than a hundredth of a unit.
double line_offset(double ax, double ay, double bx, double by, double px, double py) {
    const double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.01) return 0.0;
    return (dx * (py - ay) - dy * (px - ax)) / len;
}

// The sagitta over the chord AB of the circle through A, B and C, given
// the lengths of the three chords (see side_sagitta).
inline double sagitta_over(double ax, double ay, double bx, double by, double cx, double cy,
                           double ab, double bc, double ca) {
    const double twice_area = std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
    if (twice_area <= 1e-9 * ab * bc * ca || ab == 0.0) return 0.0;
    const double radius = ab * bc * ca / (2.0 * twice_area);
    const double half = 0.5 * ab;
    if (half >= radius) return half;
    return radius - std::sqrt(radius * radius - half * half);
}

// The neighbouring curve point that side_sagitta takes for the side from
// point a to point b of the contour of points first..last-1 (the one after
// b where b is a curve point, else the one before a where a is); -1 for a
// straight side.
inline int sagitta_point(const int16_t *labels, int first, int last, int a, int b) {
    // a and b are points of the contour (first..last-1): the one after b
    // wraps to first only from last-1, the one before a to last-1 only from
    // first.
    if (labels[b] == 14) return b + 1 < last ? b + 1 : first;
    if (labels[a] == 14) return a > first ? a - 1 : last - 1;
    return -1;
}

// The curve point before a where both ends of the side from a to b are curve
// points (sagitta_point took the one after b), else -1. The circle through it
// sets the reading's tangent at a as the other sets the tangent at b: after a
// short side that turns sharply into a long one, the long side leaves a
// steeply and its reading sags far off its chord, though the circle ahead
// runs nearly straight.
inline int sagitta_point_before(const int16_t *labels, int first, int last, int a, int b) {
    if (labels[a] == 14 && labels[b] == 14) return a > first ? a - 1 : last - 1;
    return -1;
}

// How far the curve through the side from point a to point b (labels 14
// mark curve points) may stray from the side's chord: the sagitta of the
// circle through the side's ends and its neighbouring curve point; 0 for a
// straight side (no curve point at either end).
double side_sagitta(const int16_t *labels, const float *x, const float *y, int first, int last,
                    int a, int b) {
    const int c = sagitta_point(labels, first, last, a, b);
    if (c < 0) return 0.0;
    const double ax = x[a], ay = y[a], bx = x[b], by = y[b], cx = x[c], cy = y[c];
    const double ab = std::hypot(bx - ax, by - ay), bc = std::hypot(cx - bx, cy - by),
                 ca = std::hypot(ax - cx, ay - cy);
    return sagitta_over(ax, ay, bx, by, cx, cy, ab, bc, ca);
}

} // namespace

namespace {

// Merges the ascending runs a..ae and b..be (neither empty) into o. The run
// whose last key is the smaller runs out first (with equal last keys, the
// one taken from on a tie): only its end needs watching.
inline void merge_two_runs(const std::uint64_t *a, const std::uint64_t *ae, const std::uint64_t *b,
                           const std::uint64_t *be, std::uint64_t *o) {
    if (be[-1] < ae[-1]) {
        std::swap(a, b);
        std::swap(ae, be);
    }
    std::uint64_t u = *a, v = *b;
    // From b while its keys come first, then from a while its keys do: each
    // loop tests only the key it takes next, after taking one.
    if (!(v < u)) goto from_a;
    for (;;) {
        do {
            *o++ = v;
            v = *++b;
        } while (v < u);
    from_a:
        do {
            *o++ = u;
            if (++a == ae) {
                std::copy(b, be, o);
                return;
            }
            u = *a;
        } while (!(v < u));
    }
}

// Merges the runs of na keys from a0 and nb keys from b0 (neither empty) into
// o, where the largest key of a is below the largest of b (a runs out first):
// as merge_two_runs, but a run stored going down (DownA, DownB) is read from
// its end, so that it need not be turned round first.
template <bool DownA, bool DownB>
inline void merge_runs_either_way(const std::uint64_t *a0, std::size_t na,
                                  const std::uint64_t *b0, std::size_t nb, std::uint64_t *o) {
    const std::uint64_t *a = DownA ? a0 + na - 1 : a0;
    const std::uint64_t *const a_last = DownA ? a0 : a0 + na - 1; // its largest key
    const std::uint64_t *b = DownB ? b0 + nb - 1 : b0;
    const std::uint64_t *const b_last = DownB ? b0 : b0 + nb - 1;
    std::uint64_t u = *a, v = *b;
    if (!(v < u)) goto from_a;
    for (;;) {
        do {
            *o++ = v;
            b += DownB ? -1 : 1;
            v = *b;
        } while (v < u);
    from_a:
        do {
            *o++ = u;
            if (a == a_last) {
                // The rest of b, from the key taken next to its largest.
                if (DownB) {
                    for (;; --b) {
                        *o++ = *b;
                        if (b == b_last) return;
                    }
                }
                std::copy(b, b_last + 1, o);
                return;
            }
            a += DownA ? -1 : 1;
            u = *a;
        } while (!(v < u));
    }
}

} // namespace

// Sorts distinct keys that mostly come in long runs up or down (the sides of
// a contour by their left ends): the runs are merged pairwise, those that go
// down read from their ends by the first merge. Distinct keys have one sorted
// order, so this is the order any sort gives.
void hl_sort_by_runs(std::vector<std::uint64_t> &keys, std::vector<std::uint64_t> &buf,
                  std::vector<std::size_t> &runs) {
    const std::size_t n = keys.size();
    // The ends of the runs (at most one run per key), after a 0; a run that
    // goes down has the top bit of its end set until the first merge.
    constexpr std::size_t kDown = ~(~std::size_t{0} >> 1);
    // The work arrays only grow: what they held is not read, and a resize
    // down would have the next call fill them again. The runs in use are
    // the first run_count + 1 ends.
    if (runs.size() < n + 1) runs.resize(n + 1);
    std::size_t run_count = 0;
    std::size_t *ends = runs.data();
    std::uint64_t *k = keys.data();
    ends[0] = 0;
    // A run's end is looked for four keys at a time (one test of the bound
    // for all), the last few one at a time.
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        if (j < n && k[j] < k[i]) {
            ++j;
            while (j + 3 < n && k[j] < k[j - 1] && k[j + 1] < k[j] && k[j + 2] < k[j + 1] &&
                   k[j + 3] < k[j + 2])
                j += 4;
            while (j < n && k[j] < k[j - 1]) ++j;
            ends[++run_count] = j | kDown;
        } else {
            while (j + 3 < n && !(k[j] < k[j - 1]) && !(k[j + 1] < k[j]) &&
                   !(k[j + 2] < k[j + 1]) && !(k[j + 3] < k[j + 2]))
                j += 4;
            while (j < n && !(k[j] < k[j - 1])) ++j;
            ends[++run_count] = j;
        }
        i = j;
    }
    std::size_t used = run_count + 1;
    if (run_count == 0) return; // no key
    if (run_count == 1) {
        if (ends[1] & kDown) std::reverse(k, k + n);
        ends[1] = n;
        return;
    }
    // The merges go back and forth between the keys and buf, which only
    // grows (a swap of the two would hand the caller's array to the next
    // call as buf, shorter, and have it filled out afresh); the sorted keys
    // are copied back where they end in buf.
    if (buf.size() < n) buf.resize(n);
    std::uint64_t *const other = buf.data();
    std::uint64_t *in = k;
    // The first merge reads the runs that go down from their ends.
    {
        std::size_t out = 1;
        std::uint64_t *to = other;
        for (std::size_t r = 0; r + 1 < used; r += 2) {
            const std::size_t lo = ends[r] & ~kDown, mid = ends[r + 1] & ~kDown;
            const bool down = (ends[r + 1] & kDown) != 0;
            if (r + 2 < used) {
                const std::size_t hi = ends[r + 2] & ~kDown;
                const bool down2 = (ends[r + 2] & kDown) != 0;
                const std::uint64_t *a = k + lo, *b = k + mid;
                std::size_t na = mid - lo, nb = hi - mid;
                bool da = down, db = down2;
                // The run whose largest key is the smaller goes first.
                if ((db ? b[0] : b[nb - 1]) < (da ? a[0] : a[na - 1])) {
                    std::swap(a, b);
                    std::swap(na, nb);
                    std::swap(da, db);
                }
                if (da) {
                    if (db) merge_runs_either_way<true, true>(a, na, b, nb, to + lo);
                    else merge_runs_either_way<true, false>(a, na, b, nb, to + lo);
                } else {
                    if (db) merge_runs_either_way<false, true>(a, na, b, nb, to + lo);
                    else merge_runs_either_way<false, false>(a, na, b, nb, to + lo);
                }
                ends[out++] = hi;
            } else {
                if (down) std::reverse_copy(k + lo, k + mid, to + lo);
                else std::copy(k + lo, k + mid, to + lo);
                ends[out++] = mid;
            }
        }
        used = out;
        in = other;
    }
    while (used > 2) {
        std::size_t out = 1;
        const std::uint64_t *from = in;
        std::uint64_t *to = in == k ? other : k;
        for (std::size_t r = 0; r + 1 < used; r += 2) {
            const std::size_t lo = ends[r], mid = ends[r + 1];
            if (r + 2 < used) {
                const std::size_t hi = ends[r + 2];
                merge_two_runs(from + lo, from + mid, from + mid, from + hi, to + lo);
                ends[out++] = hi;
            } else {
                std::copy(from + lo, from + mid, to + lo);
                ends[out++] = mid;
            }
        }
        used = out;
        in = to;
    }
    if (in != k) std::memcpy(k, in, n * sizeof(std::uint64_t));
}

namespace {

// Whether the curve side from point c0 to point c1 of the closed contour of
// points first..last (last repeating first), read as the engine reads it
// (its biarcs through the contour's points), passes beyond point tip by more
// than margin: tip lies between the side's chord and its arcs, farther than
// margin from the arcs. The circle through a neighbouring curve point, which
// the quick test reads, may bend less than the biarc does there.
bool arcs_pass_beyond(const int16_t *labels, const float *x, const float *y, int first, int last,
                      int tip, int c0, int c1, double margin) {
    // Kept from call to call (the set holds some 600 kB).
    static thread_local std::unique_ptr<HlContourSet> set;
    static thread_local std::vector<float> px, py;
    static thread_local std::vector<double> lx, ly, ix, iy;
    if (!set) set = std::make_unique<HlContourSet>();
    const int m = last - first + 1;
    // The load moves closing points: it reads a copy of the coordinates.
    px.assign(x + first, x + last + 1);
    py.assign(y + first, y + last + 1);
    set->reset();
    int st = 0;
    hl_build_polygon(*set, m, labels + first, px.data(), py.data(), st);
    if (st != 0 || set->contour_count != 1) return false;
    const HlContourSet &s = *set;
    const int wf = s.contour_first(1) - 1, wl = s.contour_last(1) - 1;
    // The working points of c0 and c1: the labelled working points are the
    // contour's points first..last-1 in order (biarc joints carry label 0).
    int e0 = -1, e1 = -1, k = -1;
    for (int p = wf; p <= wl; ++p) {
        if (s.label[p] == 0) continue;
        ++k;
        if (k == c0 - first) e0 = p;
        if (k == c1 - first) e1 = p;
    }
    if (k != m - 2 || e0 < 0 || e1 < 0) return false;
    lx.assign(1, s.x[e0]);
    ly.assign(1, s.y[e0]);
    for (int e = e0, guard = 0; e != e1 && guard <= wl - wf; ++guard) {
        const int next = e < wl ? e + 1 : wf;
        ix.clear();
        iy.clear();
        hl_arc_inner_points(s, e, next, 0.05, ix, iy);
        lx.insert(lx.end(), ix.begin(), ix.end());
        ly.insert(ly.end(), iy.begin(), iy.end());
        lx.push_back(s.x[next]);
        ly.push_back(s.y[next]);
        e = next;
    }
    if (lx.size() < 2 || lx.back() != s.x[e1] || ly.back() != s.y[e1]) return false;
    const double tx = x[tip], ty = y[tip];
    // Clear of the arcs by more than margin, and inside the region between
    // them and the chord (the chord closes the polyline of the arcs).
    bool inside = false;
    const std::size_t n = lx.size();
    for (std::size_t a = 0; a < n; ++a) {
        const std::size_t b = a + 1 < n ? a + 1 : 0;
        const double ax = lx[a], ay = ly[a], bx = lx[b], by = ly[b];
        if ((ay > ty) != (by > ty) && tx < ax + (ty - ay) * (bx - ax) / (by - ay)) inside = !inside;
        if (b == 0) break; // the chord
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        double u = l2 > 0.0 ? ((tx - ax) * dx + (ty - ay) * dy) / l2 : 0.0;
        u = std::clamp(u, 0.0, 1.0);
        if (!(std::hypot(ax + u * dx - tx, ay + u * dy - ty) > margin)) return false;
    }
    return inside;
}

#if defined(__SSE2__)
// The sweep keys of the four sides numbered from number on, their left ends
// in left, into key.
inline void sweep_keys(__m128 left, std::size_t number, std::uint64_t *key) {
    const __m128i bits = _mm_castps_si128(left);
    const __m128i flipped = _mm_xor_si128(
        bits, _mm_or_si128(_mm_srai_epi32(bits, 31), _mm_set1_epi32(static_cast<int>(0x80000000u))));
    const __m128i numbers = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(number)),
                                          _mm_setr_epi32(0, 1, 2, 3));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(key), _mm_unpacklo_epi32(numbers, flipped));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(key + 2), _mm_unpackhi_epi32(numbers, flipped));
}
#endif

// Whether two sides of the contour of points first..last-1 cross each other
// deeply: the ends of each lie more than margin on either side of the other's
// line. Rounding to whole units moves a point by up to 0.71, so crossings it
// makes out of sides that only touched stay below the margin. Where one side
// is straight and the other a piece of a curve, the curve may bulge beyond
// its chord by its sagitta: the straight side's ends must lie that much
// further across the chord. Two curve sides whose chords cross by no more
// than that (but at no fold's tip, save one that the curve across it bulges
// beyond by more than the margin, as the circle of its sagitta or its own
// arcs read it where fold_tips_by_arcs) are judged by the contour as the
// engine reads its arcs; so are sides that cross by more than that where the
// curve's own arcs pass beyond the other side's nearer end by more than the
// margin (the circle of the sagitta may bend less). The sides are swept by
// the lower ends of their boxes, up the contour or (where some end is not a
// number) to its right.
bool crosses_itself(const int16_t *labels, const float *x, const float *y, int first, int last,
                    double margin, bool fold_tips_by_arcs) {
    const int sides = last - first;
    if (sides < 4) return false;
    // A side's box: its extent along the sweep (lo to hi) and across it.
    struct Side {
        float lo, hi, across_lo, across_hi;
        int i;
    };
    // Work arrays kept from call to call; the sides are swept in the order
    // of keys that hold the lower end of the box along the sweep (its float
    // bits made to sort as unsigned numbers) above the side's number.
    static thread_local std::vector<Side> swept;
    static thread_local std::vector<std::uint64_t> order, merge_buf;
    static thread_local std::vector<std::size_t> runs;
    static thread_local std::vector<double> sag;
    static thread_local std::vector<int> meets;
    // Each side's box with its number, in the order of the sides (the array
    // only grows; its first count are written before they are read).
    static thread_local std::vector<Side> boxes;
    const auto count = static_cast<std::size_t>(sides);
    order.resize(count);
    if (boxes.size() < count) boxes.resize(count);
    Side *const box = boxes.data();
    std::uint64_t *const key = order.data();
    // The box of the side from each point to the next (the last to the
    // first point) and the key of its lower end along u (w across), made
    // once for the sort and the sweep; whether some end is not a number. A
    // lane takes a's value unless b's is below it (above it for the upper
    // end), as std::min and std::max do: a point that is no number in u or w
    // gives the side from it a lower end that is none.
    auto lay_boxes = [&](const float *u, const float *w) {
        int i0 = 0;
        bool none = false;
#if defined(__SSE2__)
        // Four sides at a time where none is the last (which closes the
        // contour on its first point). The lanes of each end are turned
        // into the four ends of each side.
        static_assert(offsetof(Side, hi) == sizeof(float) &&
                          offsetof(Side, across_lo) == 2 * sizeof(float) &&
                          offsetof(Side, across_hi) == 3 * sizeof(float),
                      "a side's box is its ends lo, hi, across_lo, across_hi");
        __m128 odd = _mm_setzero_ps();
        for (; i0 + 4 <= sides - 1; i0 += 4) {
            const int a = first + i0;
            const __m128 ua = _mm_loadu_ps(u + a), ub = _mm_loadu_ps(u + a + 1);
            const __m128 wa = _mm_loadu_ps(w + a), wb = _mm_loadu_ps(w + a + 1);
            const __m128 lo = _mm_min_ps(ub, ua);
            sweep_keys(lo, static_cast<std::size_t>(i0), key + i0);
            __m128 b0 = lo, b1 = _mm_max_ps(ub, ua), b2 = _mm_min_ps(wb, wa), b3 = _mm_max_ps(wb, wa);
            odd = _mm_or_ps(odd, _mm_cmpunord_ps(b0, b2));
            _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
            Side *const at = box + i0;
            _mm_storeu_ps(&at[0].lo, b0);
            _mm_storeu_ps(&at[1].lo, b1);
            _mm_storeu_ps(&at[2].lo, b2);
            _mm_storeu_ps(&at[3].lo, b3);
            for (int q = 0; q < 4; ++q) at[q].i = i0 + q;
        }
        none = _mm_movemask_ps(odd) != 0;
#endif
        for (int i = i0; i < sides; ++i) {
            const int a = first + i, b = i + 1 < sides ? a + 1 : first;
            box[i] = {std::min(u[a], u[b]), std::max(u[a], u[b]), std::min(w[a], w[b]),
                      std::max(w[a], w[b]), i};
            key[i] = hl_sweep_key(box[i].lo, static_cast<std::size_t>(i));
            none = none || std::isnan(box[i].lo) || std::isnan(box[i].across_lo);
        }
        return none;
    };
    // The sweep meets, for each side, the sides after it whose lower ends
    // along the sweep come no further than its upper end and whose boxes
    // overlap its box across, and judges each pair met that are not
    // neighbours; the judgement asks nothing of the order, and a pair
    // crosses wherever some pair does. Where every end is a number, the
    // sides are in order of their lower ends, and the pairs met are those
    // whose boxes overlap both ways whichever way the sweep goes: it goes up
    // (the sides of letters overlap less along their height than along their
    // width). Else it goes right, as its pairs are then read.
    if (lay_boxes(y, x)) lay_boxes(x, y);
    // The sagittas, worked out for the sides of a pair that is judged (most
    // pairs whose boxes meet are neighbours).
    hl_fill_first(sag, count, -1.0);
    auto sagitta = [&](int i) {
        double &v = sag[static_cast<std::size_t>(i)];
        if (v < 0.0) v = side_sagitta(labels, x, y, first, last, first + i, first + (i + 1) % sides);
        return v;
    };
    // The side of the line through (ax, ay) and (bx, by) that P lies on, as
    // the sign of line_offset where that is not 0.
    auto cross = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    hl_sort_by_runs(order, merge_buf, runs);
    // Whether the contour turns back at point k by more than a right angle
    // (the tip of a fold).
    auto fold_tip = [&](int k) {
        const int before = first + (k - first + sides - 1) % sides;
        const int after = first + (k - first + 1) % sides;
        return (static_cast<double>(x[k]) - x[before]) * (x[after] - x[k]) +
                   (static_cast<double>(y[k]) - y[before]) * (y[after] - y[k]) <
               0.0;
    };
    // Whether some pair is left to the reading of the arcs.
    bool read_arcs = false;
    // The boxes in the order of the sweep, side by side.
    // After them a box whose lower end compares as nothing ends every sweep
    // (the array only grows: its first count + 1 are the sweep).
    if (swept.size() < count + 1) swept.resize(count + 1);
    for (std::size_t u = 0; u < count; ++u) {
        swept[u] = box[order[u] & 0xffffffffu];
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    swept[count] = {nan, nan, nan, nan, -1};
    // (Read through a local pointer: the judgements call out, and the
    // array's storage would be looked up again for every side.)
    const Side *const sweep = swept.data();
    // The sides that A's box meets, for each A in turn.
    if (meets.size() < count) meets.resize(count);
    int *const met_side = meets.data();
    for (std::size_t u = 0; u < count; ++u) {
        const Side &A = sweep[u];
        const int ia = A.i;
        // The sides after A in the sweep whose boxes meet A's, its neighbours
        // left out, are found first, by a loop that calls nothing (so that
        // A's box stays at hand), and judged after it in the same order.
        std::size_t met = 0;
        {
            const float ahi = A.hi, alo2 = A.across_lo, ahi2 = A.across_hi;
            // Each side is written down and counted where it is kept (no
            // branch on the tests, whose outcome follows no pattern).
            for (const Side *B = &sweep[u + 1]; B->lo <= ahi; ++B) {
                const int ib = B->i;
                const int i = std::min(ia, ib), j = std::max(ia, ib);
                const int neighbours = static_cast<int>(j - i < 2) |
                                       (static_cast<int>(i == 0) & static_cast<int>(j == sides - 1));
                const int keep = static_cast<int>(!(ahi2 < B->across_lo)) &
                                 static_cast<int>(!(B->across_hi < alo2)) & (neighbours ^ 1);
                met_side[met] = ib;
                met += static_cast<std::size_t>(keep);
            }
        }
        for (std::size_t k = 0; k < met; ++k) {
            const int ib = met_side[k];
            const int i = std::min(ia, ib), j = std::max(ia, ib);
            const int a0 = first + i, a1 = first + (i + 1) % sides;
            const int b0 = first + j, b1 = first + (j + 1) % sides;
            const double ax0 = x[a0], ay0 = y[a0], ax1 = x[a1], ay1 = y[a1];
            const double bx0 = x[b0], by0 = y[b0], bx1 = x[b1], by1 = y[b1];
            // Sides whose ends lie on one side of the other's line do not
            // cross, whatever the allowance.
            if ((cross(ax0, ay0, ax1, ay1, bx0, by0) > 0) ==
                    (cross(ax0, ay0, ax1, ay1, bx1, by1) > 0) ||
                (cross(bx0, by0, bx1, by1, ax0, ay0) > 0) ==
                    (cross(bx0, by0, bx1, by1, ax1, ay1) > 0))
                continue;
            const double sag_i = sagitta(i), sag_j = sagitta(j);
            // The allowance goes to the curve side where the other is straight.
            const double mi = margin + (sag_j == 0.0 ? sag_i : 0.0);
            const double mj = margin + (sag_i == 0.0 ? sag_j : 0.0);
            const double p0 = line_offset(ax0, ay0, ax1, ay1, bx0, by0);
            const double p1 = line_offset(ax0, ay0, ax1, ay1, bx1, by1);
            const double q0 = line_offset(bx0, by0, bx1, by1, ax0, ay0);
            const double q1 = line_offset(bx0, by0, bx1, by1, ax1, ay1);
            if (std::fabs(p0) > mi && std::fabs(p1) > mi && (p0 > 0) != (p1 > 0) &&
                std::fabs(q0) > mj && std::fabs(q1) > mj && (q0 > 0) != (q1 > 0)) {
                // A side across a curve side's chord by more than the circle
                // of the curve's sagitta bulges may still keep clear of the
                // curve: that circle, through the neighbouring point, may
                // bend far less than the side's own arcs (a curve run ending
                // in a corner where the contour folds back along a straight
                // side, its last side bulging 17 units off its chord where
                // that circle reads 9, beyond the straight side's end 12
                // units across the chord). Where the arcs of a curve side
                // pass beyond the nearer end of the other side by more than
                // the margin, the pair is left to the reading of the arcs;
                // where that end is a fold's tip, only where fold tips are
                // judged by the arcs (see below).
                const auto arcs_keep_clear = [&](int c0, int c1, double f0, double f1, int s0,
                                                 int s1) {
                    const int tip = std::fabs(f0) < std::fabs(f1) ? s0 : s1;
                    if (!fold_tips_by_arcs && fold_tip(tip)) return false;
                    return arcs_pass_beyond(labels, x, y, first, last, tip, c0, c1, margin);
                };
                const bool deep_i = std::min(std::fabs(p0), std::fabs(p1)) > margin + sag_i;
                const bool deep_j = std::min(std::fabs(q0), std::fabs(q1)) > margin + sag_j;
                if (deep_i && deep_j) {
                    if (!(sag_i != 0.0 && arcs_keep_clear(a0, a1, p0, p1, b0, b1)) &&
                        !(sag_j != 0.0 && arcs_keep_clear(b0, b1, q0, q1, a0, a1)))
                        return true;
                    read_arcs = true;
                    continue;
                }
                // Two curve sides may bulge past each other's chords by their
                // sagittas (a corner of a lens pressed against the arc across
                // it): chords crossing by less than that are left to the
                // reading of the arcs. Where the point that lies across is
                // the tip of a fold (the contour turns back there by more
                // than a right angle), its sides cross as a spike, unless the
                // curve it lies across bulges towards it, beyond it by more
                // than the margin: then the curve may pass beyond the tip (a
                // needle beside a strand whose chord cuts across the needle's
                // tip while its arcs keep clear of it), and the arcs tell.
                // The end that lies across is the nearer one; but where both
                // lie within the curve's bulge of its chord, it is the one on
                // the side the curve bulges to (a counter's side running
                // between a holder's chord and its arc, both ends beside the
                // chord: the end on the chord's other side is inside anyway).
                const auto across_end = [&](int e0, int e1, double f0, double f1, int s0, int s1,
                                            double sag) {
                    if (std::fabs(f0) <= margin + sag && std::fabs(f1) <= margin + sag) {
                        const int n = sagitta_point(labels, first, last, s0, s1);
                        if (n >= 0) {
                            const double o = line_offset(x[s0], y[s0], x[s1], y[s1], x[n], y[n]);
                            if (o != 0.0) return (f0 > 0.0) != (o > 0.0) ? e0 : e1;
                        }
                    }
                    return std::fabs(f0) < std::fabs(f1) ? e0 : e1;
                };
                int tip = -1, c0 = -1, c1 = -1;
                if (std::min(std::fabs(p0), std::fabs(p1)) <= margin + sag_i) {
                    tip = across_end(b0, b1, p0, p1, a0, a1, sag_i);
                    c0 = a0;
                    c1 = a1;
                } else if (std::min(std::fabs(q0), std::fabs(q1)) <= margin + sag_j) {
                    tip = across_end(a0, a1, q0, q1, b0, b1, sag_j);
                    c0 = b0;
                    c1 = b1;
                }
                if (tip < 0) return true;
                if (fold_tip(tip)) {
                    // The circle of the curve's sagitta bulges over its chord
                    // away from the neighbouring point it passes through.
                    const int n = sagitta_point(labels, first, last, c0, c1);
                    if (n < 0) return true;
                    const double t = line_offset(x[c0], y[c0], x[c1], y[c1], x[tip], y[tip]);
                    const double o = line_offset(x[c0], y[c0], x[c1], y[c1], x[n], y[n]);
                    const double sag = c0 == a0 ? sag_i : sag_j;
                    if (!((t > 0.0 && o < 0.0) || (t < 0.0 && o > 0.0)))
                        return true;
                    // Where that circle does not pass beyond the tip by
                    // the margin, the side's own arcs may.
                    if (!(std::fabs(t) + margin < sag) &&
                        (!fold_tips_by_arcs ||
                         !arcs_pass_beyond(labels, x, y, first, last, tip, c0, c1, margin)))
                        return true;
                }
                read_arcs = true;
            }
        }
    }
    return read_arcs && some_contour_crosses_itself(last - first + 1, labels + first, x + first,
                                                    y + first);
}


// How far beyond twice its sagitta the reading of a curve side may stray
// from its chord (units), for outline_may_cross.
constexpr double kMayCross = 0.5;
// Two straight sides lying within kAlongLine of one line over more than
// kAlongStretch may cross as read (units): the reading's own bounds for two
// pieces along one line, with room for the rounding.
constexpr double kAlongLine = 0.1 + 1e-6;
constexpr double kAlongStretch = 0.5 - 1e-6;

// A bound on how far the reading of the curve side from point k to b may
// stray from its chord (kMayCross beyond twice the sagitta), c the curve
// point of its sagitta: that of the circle through the three points (at
// most half the chord, and at most its square over the radius), with room
// for the rounding of either. Float rounding keeps the order of the bounds,
// so the box grown by it holds the side's own (see outline_may_cross).
inline double bound_reach(const float *x, const float *y, int k, int b, int c) {
    const double ax = x[k], ay = y[k], bx = x[b], by = y[b], cx = x[c], cy = y[c];
    const double t = std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
    const double ab2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    const double bc2 = (cx - bx) * (cx - bx) + (cy - by) * (cy - by);
    const double ca2 = (ax - cx) * (ax - cx) + (ay - cy) * (ay - cy);
    double q = 0.25 * ab2;
    const double den = 4.0 * bc2 * ca2;
    if (den > 0.0) {
        const double over = ab2 * t * t / den;
        if (over < q) q = over;
    }
    const double bound = std::sqrt(q) * (1.0 + 1e-6) + 1e-3;
    return 2.0 * bound + kMayCross;
}

// bound_reach of the sides from point k to k + 1 (c0 the curve point of its
// sagitta) and from k + 1 to k + 2 (c1) into r0 and r1, and the same as
// floats into f0 and f1: the same operations on both, two to a vector where
// the machine has them.
inline void bound_reaches(const float *x, const float *y, int k, int c0, int c1, double &r0,
                          double &r1, float &f0, float &f1) {
#if defined(__SSE2__)
    const __m128d ax = hl_two_doubles(x + k), ay = hl_two_doubles(y + k), bx = hl_two_doubles(x + k + 1), by = hl_two_doubles(y + k + 1);
    const __m128d cx = _mm_set_pd(x[c1], x[c0]), cy = _mm_set_pd(y[c1], y[c0]);
    const __m128d abx = _mm_sub_pd(bx, ax), aby = _mm_sub_pd(by, ay);
    const __m128d turn =
        _mm_sub_pd(_mm_mul_pd(abx, _mm_sub_pd(cy, ay)), _mm_mul_pd(aby, _mm_sub_pd(cx, ax)));
    const __m128d t = _mm_andnot_pd(_mm_set1_pd(-0.0), turn);
    const __m128d ab2 = _mm_add_pd(_mm_mul_pd(abx, abx), _mm_mul_pd(aby, aby));
    const __m128d bcx = _mm_sub_pd(cx, bx), bcy = _mm_sub_pd(cy, by);
    const __m128d bc2 = _mm_add_pd(_mm_mul_pd(bcx, bcx), _mm_mul_pd(bcy, bcy));
    const __m128d cax = _mm_sub_pd(ax, cx), cay = _mm_sub_pd(ay, cy);
    const __m128d ca2 = _mm_add_pd(_mm_mul_pd(cax, cax), _mm_mul_pd(cay, cay));
    const __m128d half2 = _mm_mul_pd(_mm_set1_pd(0.25), ab2);
    const __m128d den = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(4.0), bc2), ca2);
    const __m128d over = _mm_div_pd(_mm_mul_pd(_mm_mul_pd(ab2, t), t), den);
    // The square over the radius where it is smaller and there is a circle.
    const __m128d take = _mm_and_pd(_mm_cmpgt_pd(den, _mm_setzero_pd()), _mm_cmplt_pd(over, half2));
    const __m128d q = _mm_or_pd(_mm_and_pd(take, over), _mm_andnot_pd(take, half2));
    const __m128d bound =
        _mm_add_pd(_mm_mul_pd(_mm_sqrt_pd(q), _mm_set1_pd(1.0 + 1e-6)), _mm_set1_pd(1e-3));
    const __m128d reach = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(2.0), bound), _mm_set1_pd(kMayCross));
    _mm_storel_pd(&r0, reach);
    _mm_storeh_pd(&r1, reach);
    const __m128 r = _mm_cvtpd_ps(reach);
    f0 = _mm_cvtss_f32(r);
    f1 = _mm_cvtss_f32(_mm_shuffle_ps(r, r, 1));
#else
    r0 = bound_reach(x, y, k, k + 1, c0);
    r1 = bound_reach(x, y, k + 1, k + 2, c1);
    f0 = static_cast<float>(r0);
    f1 = static_cast<float>(r1);
#endif
}

// Whether the n points from x and y are all at finite places: no coordinate
// has every bit of its exponent set. Four points at a time where the
// machine has it: a coordinate less itself is 0 where it is finite and no
// number where it is not, and a sum of such differences is no number as
// soon as one is none. The rest one at a time, the coordinates that are
// not finite counted in a loop with no branch in it.
inline bool all_finite(const float *x, const float *y, int n) {
    constexpr std::uint32_t kExponent = 0x7f800000u;
    int k = 0;
#if defined(__SSE2__)
    __m128 zero = _mm_setzero_ps();
    for (; k + 4 <= n; k += 4) {
        const __m128 vx = _mm_loadu_ps(x + k), vy = _mm_loadu_ps(y + k);
        zero = _mm_add_ps(zero, _mm_add_ps(_mm_sub_ps(vx, vx), _mm_sub_ps(vy, vy)));
    }
    if (_mm_movemask_ps(_mm_cmpeq_ps(zero, _mm_setzero_ps())) != 0xf) return false;
#endif
    std::uint32_t not_finite = 0;
    for (; k < n; ++k) {
        std::uint32_t bx, by;
        std::memcpy(&bx, &x[k], sizeof bx);
        std::memcpy(&by, &y[k], sizeof by);
        not_finite += ((bx & kExponent) == kExponent ? 1u : 0u) +
                      ((by & kExponent) == kExponent ? 1u : 0u);
    }
    return not_finite == 0;
}

} // namespace

bool outline_may_cross(int n, const int16_t *labels, const float *x, const float *y) {
    struct Side {
        // The box its reading may fill; where every point is finite, first
        // one that surely holds it (see below) until the side is judged.
        float xmin, xmax, ymin, ymax;
        float left;                         // xmin as it was swept
        // How far its reading may stray from its chord: until the side is
        // judged, the bound its box was grown by.
        double reach;
        int a, contour_first, contour_last; // its first point; its contour's sides
        bool exact;                         // box and reach are the side's own
    };
    // (The box is written four ends at a time.)
    static_assert(offsetof(Side, ymax) == offsetof(Side, xmin) + 3 * sizeof(float),
                  "the ends of a box follow each other");
    // Work arrays kept from call to call; the sides are swept in the order of
    // keys that hold the left end of the box (its float bits made to sort as
    // unsigned numbers) above the side's number.
    static thread_local std::vector<Side> sides, swept;
    static thread_local std::vector<std::uint64_t> order, merge_buf;
    static thread_local std::vector<std::size_t> runs;
    // How far each side's box is grown, by index as the sides.
    static thread_local std::vector<float> grows;
    static thread_local std::vector<Side *> meets;
    // At most a side from each point: the arrays are written by index and
    // cut to the sides made (growing them only where they are short).
    const auto room = static_cast<std::size_t>(n > 0 ? n : 0);
    if (sides.size() < room) sides.resize(room);
    if (grows.size() < room) grows.resize(room);
    float *const grow_at = grows.data();
    order.resize(room);
    Side *const side_at = sides.data();
    std::uint64_t *const key_at = order.data();
    std::size_t made = 0;
    // Where some point is at no finite place the sweep meets boxes that
    // compare as nothing: then every side's own box is swept, in its order.
    const bool finite = all_finite(x, y, n);
    // The side's end and the curve point of its sagitta (or -1).
    auto end_of = [](const Side &s) { return s.a < s.contour_last ? s.a + 1 : s.contour_first; };
    auto curve_point = [labels](const Side &s, int b) {
        return s.contour_last - s.contour_first >= 2
                   ? sagitta_point(labels, s.contour_first, s.contour_last + 1, s.a, b)
                   : -1;
    };
    auto curve_point_before = [labels](const Side &s, int b) {
        return s.contour_last - s.contour_first >= 2
                   ? sagitta_point_before(labels, s.contour_first, s.contour_last + 1, s.a, b)
                   : -1;
    };
    // A curve side's reading (biarcs through its neighbours) may stray from
    // the circle through them as far again, and the rounding of the
    // arithmetic besides: side_sagitta of the side, or where both its ends
    // are curve points the larger of the sagittas of the circles through
    // either neighbour.
    auto own_reach = [&](const Side &s) {
        const int b = end_of(s), c = curve_point(s, b);
        if (c < 0) return 0.0;
        const int k = s.a;
        const double ax = x[k], ay = y[k], bx = x[b], by = y[b];
        const double ab = std::hypot(bx - ax, by - ay);
        auto sagitta_by = [&](int p) {
            const double cx = x[p], cy = y[p];
            return sagitta_over(ax, ay, bx, by, cx, cy, ab, std::hypot(cx - bx, cy - by),
                                std::hypot(ax - cx, ay - cy));
        };
        double sag = sagitta_by(c);
        const int before = curve_point_before(s, b);
        if (before >= 0) sag = std::max(sag, sagitta_by(before));
        return sag > 0.0 ? 2.0 * sag + kMayCross : 0.0;
    };
    // The box of the side grown by reach (as a float).
    auto set_box = [&](Side &s, float grow) {
        const int k = s.a;
        s.xmin = std::min(x[k], x[k + 1]) - grow;
        s.xmax = std::max(x[k], x[k + 1]) + grow;
        s.ymin = std::min(y[k], y[k + 1]) - grow;
        s.ymax = std::max(y[k], y[k + 1]) + grow;
    };
    // The side's own reach and box.
    auto make_exact = [&](Side &s) {
        if (s.exact) return;
        s.reach = own_reach(s);
        set_box(s, static_cast<float>(s.reach));
        s.exact = true;
    };
    for (int i = 0; i < n;) {
        int j = hl_next_contour_start(labels, i + 1, n);
        // Sides i .. j - 2, from each point to the next (the last point
        // closes the contour on its start): first how far each box is grown.
        const std::size_t from = made;
        // The curve point of the next side where it was looked for already
        // (a straight side after a curve side), else -2.
        int next_c = -2;
        // The bound of side m (from point k to b) grown to that of the
        // circle through the curve point before k where both its ends are
        // curve points (see own_reach).
        const auto widen_by_before = [&](std::size_t m, int k, int b) {
            const int before = j - i >= 4 ? sagitta_point_before(labels, i, j - 1, k, b) : -1;
            if (before < 0) return;
            const double r = bound_reach(x, y, k, b, before);
            if (r > side_at[m].reach) {
                side_at[m].reach = r;
                grow_at[m] = static_cast<float>(r);
            }
        };
        for (int k = i; k + 1 < j; ++k) {
            const int b = k + 2 < j ? k + 1 : i;
            const int c = next_c != -2 ? next_c
                                       : (j - i >= 4 ? sagitta_point(labels, i, j - 1, k, b) : -1);
            next_c = -2;
            Side &s = side_at[made];
            s.a = k;
            s.contour_first = i;
            s.contour_last = j - 2;
            if (c < 0 || !finite) {
                // A straight side strays nowhere from its chord.
                s.reach = c < 0 ? 0.0 : own_reach(s);
                s.exact = true;
                grow_at[made++] = static_cast<float>(s.reach);
                continue;
            }
            // Few sides come near another: until then a bound on the sagitta
            // stands for a curve side's own reach (see bound_reach), worked
            // out together with the next side's where that is a curve side
            // too (not the last, whose end is the contour's first point).
            s.exact = false;
            const int c1 = k + 3 < j ? sagitta_point(labels, i, j - 1, k + 1, k + 2) : -1;
            if (c1 >= 0) {
                Side &s1 = side_at[made + 1];
                s1.a = k + 1;
                s1.contour_first = i;
                s1.contour_last = j - 2;
                s1.exact = false;
                bound_reaches(x, y, k, c, c1, s.reach, s1.reach, grow_at[made], grow_at[made + 1]);
                widen_by_before(made, k, k + 1);
                widen_by_before(made + 1, k + 1, k + 2);
                made += 2;
                ++k;
                continue;
            }
            if (k + 3 < j) next_c = c1;
            s.reach = bound_reach(x, y, k, b, c);
            grow_at[made] = static_cast<float>(s.reach);
            widen_by_before(made++, k, b);
        }
        // Then the boxes (see set_box) and the keys of their left ends, four
        // sides at a time where the machine has it: the sides' points follow
        // each other (the last side's end is the contour's closing point),
        // and a lane takes the first point's value unless the second's is
        // below it (above it for the upper ends), as std::min and std::max do.
        std::size_t m = from;
#if defined(__SSE2__)
        for (; m + 4 <= made; m += 4) {
            const int k = side_at[m].a;
            const __m128 xa = _mm_loadu_ps(x + k), xb = _mm_loadu_ps(x + k + 1);
            const __m128 ya = _mm_loadu_ps(y + k), yb = _mm_loadu_ps(y + k + 1);
            const __m128 g = _mm_loadu_ps(grow_at + m);
            const __m128 left = _mm_sub_ps(_mm_min_ps(xb, xa), g);
            sweep_keys(left, m, key_at + m);
            // The four boxes, turned from lanes of one end to the ends of
            // one side.
            __m128 b0 = left, b1 = _mm_add_ps(_mm_max_ps(xb, xa), g);
            __m128 b2 = _mm_sub_ps(_mm_min_ps(yb, ya), g), b3 = _mm_add_ps(_mm_max_ps(yb, ya), g);
            _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
            _mm_storeu_ps(&side_at[m].xmin, b0);
            _mm_storeu_ps(&side_at[m + 1].xmin, b1);
            _mm_storeu_ps(&side_at[m + 2].xmin, b2);
            _mm_storeu_ps(&side_at[m + 3].xmin, b3);
            // The left ends as swept: the first lane of each side's box.
            _mm_store_ss(&side_at[m].left, b0);
            _mm_store_ss(&side_at[m + 1].left, b1);
            _mm_store_ss(&side_at[m + 2].left, b2);
            _mm_store_ss(&side_at[m + 3].left, b3);
        }
#endif
        for (; m < made; ++m) {
            Side &s = side_at[m];
            set_box(s, grow_at[m]);
            s.left = s.xmin;
            key_at[m] = hl_sweep_key(s.left, m);
        }
        i = j;
    }
    order.resize(made);
    hl_sort_by_runs(order, merge_buf, runs);
    // After them a side whose left end compares as nothing ends every sweep
    // (the array only grows: its first made + 1 are the sweep).
    if (swept.size() < made + 1) swept.resize(made + 1);
    if (meets.size() < made) meets.resize(made);
    auto lay_out = [&]() {
        for (std::size_t u = 0; u < made; ++u)
            swept[u] = sides[static_cast<std::size_t>(order[u] & 0xffffffffu)];
    };
    lay_out();
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        swept[made] = Side{nan, nan, nan, nan, nan, 0.0, -1, -1, -1, true};
    }
    auto cross = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Distance of P from the side from A to B.
    auto distance = [](double ax, double ay, double bx, double by, double px, double py) {
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        return std::hypot(ax + t * dx - px, ay + t * dy - py);
    };
    // Whether P lies closer than reach to the side from A to B, where every
    // point is finite (the distance is then a number). The square
    // of the distance tells most points beyond it (a margin far above its
    // rounding, and that of the distance itself, in front); the rest take
    // the distance.
    [[maybe_unused]] auto within = [](double ax, double ay, double bx, double by, double px,
                                      double py, double reach, double far2) {
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double ex = ax + t * dx - px, ey = ay + t * dy - py;
        if (ex * ex + ey * ey >= far2) return false;
        return std::hypot(ex, ey) < reach;
    };
    // Whether an end of either side from (ax0, ay0) to (ax1, ay1) and from
    // (bx0, by0) to (bx1, by1) lies closer than reach (> 0) to the other
    // side, every point finite. A reach no smaller gives true wherever this
    // one does.
#if defined(__SSE2__)
    // within for two points P and Q and one side, side by side in the lanes
    // of a vector: each lane the same operations in the same order (the
    // side's vector and its square length are the same for both, and
    // std::max(0.0, t) and std::min(1.0, t) take 0 and 1 where t is not a
    // number, as the lanes' max and min do with the bound second).
    auto within_either = [](double ax, double ay, double bx, double by, double px, double py,
                            double qx, double qy, double reach, double far2) {
        // The offsets from the points to the side, where within takes them
        // from the side to the point: the same magnitudes to the bit.
        __m128d ex, ey;
        offsets_from_segment(ax, ay, bx, by, px, py, qx, qy, ex, ey);
        const __m128d e2 = _mm_add_pd(_mm_mul_pd(ex, ex), _mm_mul_pd(ey, ey));
        const int near = _mm_movemask_pd(_mm_cmplt_pd(e2, _mm_set1_pd(far2)));
        if (near == 0) return false;
        double exs[2], eys[2];
        _mm_storeu_pd(exs, ex);
        _mm_storeu_pd(eys, ey);
        return ((near & 1) != 0 && std::hypot(exs[0], eys[0]) < reach) ||
               ((near & 2) != 0 && std::hypot(exs[1], eys[1]) < reach);
    };
#endif
    auto ends_within = [&](double ax0, double ay0, double ax1, double ay1, double bx0,
                           double by0, double bx1, double by1, double reach) {
        const double far2 = reach * reach * (1.0 + 1e-9);
#if defined(__SSE2__)
        return within_either(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, reach, far2) ||
               within_either(bx0, by0, bx1, by1, ax0, ay0, ax1, ay1, reach, far2);
#else
        return within(ax0, ay0, ax1, ay1, bx0, by0, reach, far2) ||
               within(ax0, ay0, ax1, ay1, bx1, by1, reach, far2) ||
               within(bx0, by0, bx1, by1, ax0, ay0, reach, far2) ||
               within(bx0, by0, bx1, by1, ax1, ay1, reach, far2);
#endif
    };
    // How long a stretch of the side from (bx0, by0) to (bx1, by1) lies
    // beside the side from (ax0, ay0) to (ax1, ay1) within kAlongLine of its
    // line (0 where none does or a point is at no finite place).
    auto along = [](double ax0, double ay0, double ax1, double ay1, double bx0, double by0,
                    double bx1, double by1) {
        if (!std::isfinite(ax0 + ay0 + ax1 + ay1 + bx0 + by0 + bx1 + by1)) return 0.0;
        const double dx = ax1 - ax0, dy = ay1 - ay0, len = std::hypot(dx, dy);
        if (!(len > 0.0)) return 0.0;
        const double ux = dx / len, uy = dy / len;
        // The ends of B measured along A from its start and across its line.
        const double s0 = (bx0 - ax0) * ux + (by0 - ay0) * uy;
        const double s1 = (bx1 - ax0) * ux + (by1 - ay0) * uy;
        const double d0 = (by0 - ay0) * ux - (bx0 - ax0) * uy;
        const double d1 = (by1 - ay0) * ux - (bx1 - ax0) * uy;
        // The part of B (from t = lo to hi) where both lie within bounds.
        double lo = 0.0, hi = 1.0;
        const auto keep_within = [&](double v0, double v1, double low, double high) {
            const double dv = v1 - v0;
            if (dv == 0.0) {
                if (!(v0 >= low && v0 <= high)) hi = -1.0;
                return;
            }
            double t0 = (low - v0) / dv, t1 = (high - v0) / dv;
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        };
        keep_within(d0, d1, -kAlongLine, kAlongLine);
        keep_within(s0, s1, 0.0, len);
        return hi > lo ? (hi - lo) * std::hypot(bx1 - bx0, by1 - by0) : 0.0;
    };
    // Whether the sides come near enough to cross: their chords cross
    // cleanly, or an end of one comes within their reaches of the other.
    // Two sides that stray nowhere from their chords (reach 0) still come
    // near where they lie along one line over more than kAlongStretch: the
    // reading takes that for two contours sharing a stretch, or a slit, and
    // the chords of such sides cross nowhere cleanly (rounding to whole
    // units puts two sides a fraction of a unit apart onto one line).
    auto comes_near = [&](const Side &A, const Side &B, bool chords_cross) {
        if (chords_cross) return true;
        const double ax0 = x[A.a], ay0 = y[A.a], ax1 = x[A.a + 1], ay1 = y[A.a + 1];
        const double bx0 = x[B.a], by0 = y[B.a], bx1 = x[B.a + 1], by1 = y[B.a + 1];
        const double reach = A.reach + B.reach;
        if (!(reach > 0.0))
            return along(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1) > kAlongStretch ||
                   along(bx0, by0, bx1, by1, ax0, ay0, ax1, ay1) > kAlongStretch;
        if (reach > 0.0 && !std::isfinite(ax0 + ay0 + ax1 + ay1 + bx0 + by0 + bx1 + by1))
            return std::min(std::min(distance(ax0, ay0, ax1, ay1, bx0, by0),
                                     distance(ax0, ay0, ax1, ay1, bx1, by1)),
                            std::min(distance(bx0, by0, bx1, by1, ax0, ay0),
                                     distance(bx0, by0, bx1, by1, ax1, ay1))) < reach;
        return reach > 0.0 && ends_within(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, reach);
    };
    auto boxes_apart = [](const Side &A, const Side &B) {
        return A.xmax < B.xmin || B.xmax < A.xmin || A.ymax < B.ymin || B.ymax < A.ymin;
    };
    // Neighbours, left out of the sweep, meet at their shared point; where
    // the contour turns back there (a needle's tip) and one of them is a
    // curve side, the reading of that side can bulge back across the other
    // a few units on (by a twentieth of a unit 30 units from the tip of a
    // thin counter at a hairline pen), though no other side comes near. A
    // curve side's reading leaves its ends at an angle to its chord whose
    // sine is at most some four times its reach over its length (the tangent
    // of a circular arc leaves its chord by half its turn, some four times
    // its sagitta over its chord, and the reading strays twice that far):
    // two neighbours whose chords leave their shared point at an angle whose
    // sine is below the sum of those bounds may cross. (The sides of a
    // contour of two are each other's neighbours at both ends, and are left
    // out, as in the sweep.)
    auto tip_sides_may_cross = [&]() {
        if (!finite) return false;
        for (int i = 0; i < n;) {
            const int j = hl_next_contour_start(labels, i + 1, n);
            // Sides i .. j - 2; the last ends at the closing point j - 1.
            if (j - 1 - i >= 3) {
                for (int k = i; k <= j - 2; ++k) {
                    // The side into the point (from k) and the side out of it.
                    const int out_a = k + 1 <= j - 2 ? k + 1 : i;
                    const double px = x[k + 1], py = y[k + 1];
                    const double ux = x[k] - px, uy = y[k] - py;
                    const double vx = x[out_a + 1] - px, vy = y[out_a + 1] - py;
                    if (!(ux * vx + uy * vy > 0.0)) continue; // no turn back
                    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
                    if (!(lu > 0.0) || !(lv > 0.0)) continue;
                    Side in{}, out{};
                    in.a = k;
                    out.a = out_a;
                    in.contour_first = out.contour_first = i;
                    in.contour_last = out.contour_last = j - 2;
                    const double ru = own_reach(in), rv = own_reach(out);
                    if (!(ru + rv > 0.0)) continue;
                    // The sine of the angle between the chords, times both
                    // lengths.
                    if (std::fabs(ux * vy - uy * vx) < 4.0 * (ru * lv + rv * lu)) return true;
                }
            }
            i = j;
        }
        return false;
    };
    // The sweep: 1 where two sides come near, else 0. A pair with a side
    // whose box was grown by a bound is judged where the sides' own boxes
    // meet (all points finite then), their own reaches worked out for it.
    // With by_bounds, most such pairs are let pass by the bounds first:
    // where the chords do not cross and no end comes within the bounds (no
    // smaller than the sides' own reaches), neither does one within their
    // own, so the pair is not near, and its sides keep their bounds. The
    // sides whose own boxes were made then differ from those of the sweep
    // without it, and so may the pairs met and whether a pair met is judged
    // by its own boxes (those of sides already judged are not looked at
    // again): that tells only for a pair that comes near though its own
    // boxes keep apart (by the rounding of the boxes), for which -1 says
    // that the sweep is to be made without the bounds.
    auto judge = [&](bool by_bounds) -> int {
        // (Read through local pointers: a store to a side may change
        // anything for all the compiler knows.)
        Side *const sweep = swept.data();
        const float *const px = x, *const py = y;
        const std::size_t count = made;
        Side **const met_side = meets.data();
        bool let_pass = false; // some pair was let pass by its bounds
        for (std::size_t u = 0; u < count; ++u) {
            Side &A = sweep[u];
            // The sides after A whose boxes meet A's box as it stands,
            // neighbours left out, are found first, by a loop that calls
            // nothing (so that A's box stays at hand), and judged after it in
            // the same order. Once A's own box is made (it lies within the
            // one it was swept by), the rest are judged only where they meet
            // that: the sides after one that it ends before were swept from
            // further right.
            std::size_t met = 0;
            {
                const float axmax = A.xmax, aymin = A.ymin, aymax = A.ymax;
                const int aa = A.a, afirst = A.contour_first, alast = A.contour_last;
                // Each side is written down and counted where it is kept (no
                // branch on the test, whose outcome follows no pattern).
                for (Side *next = &sweep[u + 1];; ++next) {
                    const Side &B = *next;
                    if (!(B.left <= axmax)) break;
                    const int i = std::min(aa, B.a), j = std::max(aa, B.a);
                    const int neighbours = static_cast<int>(afirst == B.contour_first) &
                                           (static_cast<int>(j - i < 2) |
                                            (static_cast<int>(i == afirst) &
                                             static_cast<int>(j == alast)));
                    const int keep = static_cast<int>(!(aymax < B.ymin)) &
                                     static_cast<int>(!(B.ymax < aymin)) & (neighbours ^ 1);
                    met_side[met] = next;
                    met += static_cast<std::size_t>(keep);
                }
            }
            const bool swept_exact = A.exact;
            for (std::size_t k = 0; k < met; ++k) {
                Side &B = *met_side[k];
                if (A.exact && !swept_exact) {
                    if (!(B.left <= A.xmax)) break;
                    if (A.ymax < B.ymin || B.ymax < A.ymin) continue;
                }
                const double ax0 = px[A.a], ay0 = py[A.a], ax1 = px[A.a + 1], ay1 = py[A.a + 1];
                const double bx0 = px[B.a], by0 = py[B.a], bx1 = px[B.a + 1], by1 = py[B.a + 1];
                const double p0 = cross(ax0, ay0, ax1, ay1, bx0, by0);
                const double p1 = cross(ax0, ay0, ax1, ay1, bx1, by1);
                const double q0 = cross(bx0, by0, bx1, by1, ax0, ay0);
                const double q1 = cross(bx0, by0, bx1, by1, ax1, ay1);
                const bool chords_cross = ((p0 < 0.0 && p1 > 0.0) || (p0 > 0.0 && p1 < 0.0)) &&
                                          ((q0 < 0.0 && q1 > 0.0) || (q0 > 0.0 && q1 < 0.0));
                if (!A.exact || !B.exact) {
                    if (by_bounds && !chords_cross &&
                        !ends_within(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, A.reach + B.reach)) {
                        let_pass = true;
                        continue;
                    }
                    make_exact(A);
                    make_exact(B);
                    if (boxes_apart(A, B)) {
                        if (let_pass && comes_near(A, B, chords_cross)) return -1;
                        continue;
                    }
                    if (comes_near(A, B, chords_cross)) return 1;
                    continue;
                }
                if (comes_near(A, B, chords_cross)) return let_pass && boxes_apart(A, B) ? -1 : 1;
            }
        }
        return 0;
    };
    int verdict = judge(true);
    if (verdict < 0) {
        lay_out();
        verdict = judge(false);
    }
    return verdict > 0 || tip_sides_may_cross();
}

bool result_contours_overlap(int n, const int16_t *labels, const float *x, const float *y) {
    auto set = std::make_unique<HlContourSet>();
    return result_contours_overlap(*set, n, labels, x, y);
}

bool result_contours_overlap(HlContourSet &set, int n, const int16_t *labels, const float *x,
                             const float *y) {
    return result_contours_overlap(set, n, labels, x, y, nullptr, nullptr);
}

namespace {

// The contours that the last check of each contour against itself found
// clear (the points from i to before j of an outline, and how fold tips were
// judged), kept to the bit, and those the check under way found clear.
class SelfClear {
  public:
    // Starts a check: what the one before found clear is looked up from now
    // on.
    void begin() {
        last_.swap(now_);
        now_.clear();
        last_labels_.swap(labels_);
        last_x_.swap(x_);
        last_y_.swap(y_);
        used_ = 0;
    }
    bool was_clear(const int16_t *labels, const float *x, const float *y, int i, int j,
                   bool fold) const {
        const auto m = static_cast<std::size_t>(j - i);
        for (const Entry &e : last_)
            if (e.count == m && e.fold == fold &&
                std::memcmp(&last_x_[e.first], x + i, m * sizeof(float)) == 0 &&
                std::memcmp(&last_y_[e.first], y + i, m * sizeof(float)) == 0 &&
                std::memcmp(&last_labels_[e.first], labels + i, m * sizeof(int16_t)) == 0)
                return true;
        return false;
    }
    void note(const int16_t *labels, const float *x, const float *y, int i, int j, bool fold) {
        if (now_.size() >= kMaxContours) return;
        const auto m = static_cast<std::size_t>(j - i);
        const std::size_t need = used_ + m;
        // The points are kept one contour after the other in arrays that
        // only grow (the first used_ of each are the contours noted).
        if (labels_.size() < need) {
            const std::size_t size = std::max(need, 2 * labels_.size());
            labels_.resize(size);
            x_.resize(size);
            y_.resize(size);
        }
        std::memcpy(labels_.data() + used_, labels + i, m * sizeof(int16_t));
        std::memcpy(x_.data() + used_, x + i, m * sizeof(float));
        std::memcpy(y_.data() + used_, y + i, m * sizeof(float));
        now_.push_back({used_, m, fold});
        used_ = need;
    }

  private:
    static constexpr std::size_t kMaxContours = 32;
    struct Entry {
        std::size_t first, count;
        bool fold;
    };
    std::vector<Entry> last_, now_;
    std::vector<int16_t> last_labels_, labels_;
    std::vector<float> last_x_, last_y_, x_, y_;
    std::size_t used_ = 0;
};

SelfClear &self_clear() {
    static thread_local SelfClear clear;
    return clear;
}

// Whether the contour of points first..last (last repeating first) passes
// one place twice and crosses itself there: the sides in and out of one pass
// part those of the other around the place. Such a crossing lies at a shared
// end of all four sides, where crosses_itself, which asks for ends clear of
// the other side's line, cannot see it. Sides are read by their chords, and
// a pair found parted is read again along the arcs the engine reads through
// the points (a curve leaves a corner along its arc, which may turn a degree
// or two off its chord), where the contour loads. A pass
// whose side runs along a side of the other (the same heading) touches
// rather than crosses by their chords, and is judged by the arcs alone: a
// fold out and back between a corner and a curve point, its two chords one
// another's, may still cross where the two curve runs through that point
// bend apart (one arc bowing a unit off the chord, the other along it); a
// contour that does not load leaves such a pass alone.
bool crosses_at_a_place_passed_twice(const int16_t *labels, const float *x, const float *y,
                                     int first, int last) {
    const int m = last - first;
    if (m < 6) return false;
    // Most contours pass no place twice.
    if (!place_table().some_place_twice(x + first, y + first, static_cast<std::size_t>(m)))
        return false;
    // (A point at no finite place leaves no order to sort by.)
    for (int k = first; k < last; ++k)
        if (!std::isfinite(x[k]) || !std::isfinite(y[k])) return false;
    static thread_local std::vector<int> order; // kept from call to call
    order.resize(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) order[static_cast<std::size_t>(k)] = first + k;
    std::sort(order.begin(), order.end(), [x, y](int a, int b) {
        return x[a] < x[b] || (x[a] == x[b] && (y[a] < y[b] || (y[a] == y[b] && a < b)));
    });
    auto before_of = [&](int k) { return k > first ? k - 1 : last - 1; };
    auto after_of = [&](int k) { return k + 1 < last ? k + 1 : first; };
    // The headings from the place of point k to the points before and after
    // it along the contour; false where either side has no length.
    auto headings = [&](int k, double &in, double &out) {
        const int before = before_of(k), after = after_of(k);
        const double bx = x[before] - x[k], by = y[before] - y[k];
        const double ax = x[after] - x[k], ay = y[after] - y[k];
        if ((bx == 0.0 && by == 0.0) || (ax == 0.0 && ay == 0.0)) return false;
        in = std::atan2(by, bx);
        out = std::atan2(ay, ax);
        return true;
    };
    // Whether heading h lies strictly within the turn from a to b, counter-
    // clockwise.
    auto within = [](double a, double b, double h) {
        const double two_pi = 2.0 * 3.14159265358979323846;
        const double span = std::fmod(b - a + 2.0 * two_pi, two_pi);
        const double at = std::fmod(h - a + 2.0 * two_pi, two_pi);
        return at > 0.0 && at < span;
    };
    auto parted = [&](double pi, double po, double qi, double qo) {
        if (qi == pi || qi == po || qo == pi || qo == po) return false;
        return within(pi, po, qi) != within(pi, po, qo);
    };
    // The contour as the engine reads it, loaded once it is needed; the
    // working point of each of its points.
    static thread_local std::unique_ptr<HlContourSet> set;
    static thread_local std::vector<float> px, py;
    static thread_local std::vector<int> working;
    static thread_local std::vector<double> ix, iy;
    bool loaded = false, readable = false;
    int wf = 0, wl = 0;
    auto load = [&]() {
        loaded = true;
        if (!set) set = std::make_unique<HlContourSet>();
        px.assign(x + first, x + last + 1);
        py.assign(y + first, y + last + 1);
        set->reset();
        int st = 0;
        hl_build_polygon(*set, m + 1, labels + first, px.data(), py.data(), st);
        if (st != 0 || set->contour_count != 1) return;
        wf = set->contour_first(1) - 1;
        wl = set->contour_last(1) - 1;
        working.assign(static_cast<std::size_t>(m), -1);
        int k = -1;
        for (int e = wf; e <= wl; ++e) {
            if (set->label[e] == 0) continue;
            if (++k < m) working[static_cast<std::size_t>(k)] = e;
        }
        readable = k == m - 1;
    };
    // The headings of point k's sides along their arcs: from its working
    // point to the nearest point of the reading on either side.
    auto arc_headings = [&](int k, double &in, double &out) {
        const int e = working[static_cast<std::size_t>(k - first)];
        if (e < 0) return false;
        const HlContourSet &s = *set;
        const int next = e < wl ? e + 1 : wf, prev = e > wf ? e - 1 : wl;
        ix.clear();
        iy.clear();
        hl_arc_inner_points(s, e, next, 0.05, ix, iy);
        const double ox = ix.empty() ? s.x[next] : ix.front(), oy = iy.empty() ? s.y[next] : iy.front();
        ix.clear();
        iy.clear();
        hl_arc_inner_points(s, prev, e, 0.05, ix, iy);
        const double bx = ix.empty() ? s.x[prev] : ix.back(), by = iy.empty() ? s.y[prev] : iy.back();
        const double ex = s.x[e], ey = s.y[e];
        if ((ox == ex && oy == ey) || (bx == ex && by == ey)) return false;
        in = std::atan2(by - ey, bx - ex);
        out = std::atan2(oy - ey, ox - ex);
        return true;
    };
    for (int u = 0; u + 1 < m; ++u) {
        const int p = order[static_cast<std::size_t>(u)];
        for (int v = u + 1; v < m; ++v) {
            const int q = order[static_cast<std::size_t>(v)];
            if (x[q] != x[p] || y[q] != y[p]) break;
            double pi, po, qi, qo;
            if (!headings(p, pi, po) || !headings(q, qi, qo)) continue;
            const bool along = qi == pi || qi == po || qo == pi || qo == po;
            if (!along && !parted(pi, po, qi, qo)) continue;
            if (!loaded) load();
            if (along && !readable) continue;
            if (!readable || (arc_headings(p, pi, po) && arc_headings(q, qi, qo) &&
                              parted(pi, po, qi, qo)))
                return true;
        }
    }
    return false;
}

// The judgement of result_contours_overlap; with self, each contour is also
// judged against itself (fold_tips_by_arcs as crosses_itself takes it).
bool contours_overlap(HlContourSet &set, int n, const int16_t *labels, const float *x,
                      const float *y, float *read_x, float *read_y, bool self,
                      bool fold_tips_by_arcs = false) {
    // Rounding to whole units moves a point by up to 0.71, and the arcs read
    // through the rounded points by a little more: points closer than this to
    // another contour's outline are not judged.
    const double kMargin = 1.5;
    const float kMarginF = static_cast<float>(kMargin);
    // Points judged together where the outline keeps away from their box.
    constexpr std::size_t kRun = 8;
    // The outline as the engine reads it: corners and sides, arcs included.
    // The load moves closing points, so it reads a copy of the points: the
    // caller's reading arrays where given.
    static thread_local std::vector<float> px_, py_;
    float *rx = read_x, *ry = read_y;
    if (!rx || !ry) {
        px_.resize(static_cast<std::size_t>(n));
        py_.resize(static_cast<std::size_t>(n));
        rx = px_.data();
        ry = py_.data();
    }
    std::copy(x, x + n, rx);
    std::copy(y, y + n, ry);
    set.reset();
    int st = 0;
    if (n > 0) hl_build_polygon(set, n, labels, rx, ry, st);
    if (st != 0) return true;
    const int sc = set.contour_count;
    const auto usc = static_cast<std::size_t>(sc);
    // Work arrays kept from call to call.
    static thread_local std::vector<HlContourSet::Box> cbox;
    static thread_local std::vector<double> carea;
    static thread_local std::vector<int> cdepth;
    static thread_local std::vector<FlatContour *> made;
    static thread_local std::vector<float> tx, ty;
    hl_fill_first(cbox, usc, HlContourSet::Box{});
    hl_fill_first(carea, usc, 0.0);
    hl_fill_first(cdepth, usc, 0);
    hl_fill_first(made, usc, static_cast<FlatContour *>(nullptr));
    // -1 inside contour b, 1 outside, 0 within the margin of its outline.
    // The flattened contours are made when first asked for; their storage
    // is kept from call to call.
    static thread_local std::vector<FlatContour> flat;
    FlatCache &cache = check_flat_cache();
    const bool cached = sc <= FlatCache::kMaxContours;
    if (cached) cache.begin();
    if (!cached && flat.size() < usc) flat.resize(usc);
    for (int c = 1; c <= sc; ++c) {
        const int f = set.contour_first(c) - 1, l = set.contour_last(c) - 1;
        const float *sx = set.x.data(), *sy = set.y.data();
        // A contour whose flattening is kept has its area and box kept with
        // it (the same data give the same sums).
        FlatContour *fc = nullptr;
        if (cached && sc > 1) {
            fc = cache.find(set, c);
            made[static_cast<std::size_t>(c - 1)] = fc;
            if (fc && fc->pairing_made) {
                carea[static_cast<std::size_t>(c - 1)] = fc->pairing_area;
                cbox[static_cast<std::size_t>(c - 1)] = fc->pairing_box;
                continue;
            }
        }
        double area = 0.0;
        int i = f;
#if defined(__SSE2__)
        // The terms of two sides at a time, summed one after the other in
        // the order of the sides.
        for (; i + 2 <= l; i += 2) {
            const __m128d term = _mm_sub_pd(_mm_mul_pd(hl_two_doubles(sx + i), hl_two_doubles(sy + i + 1)),
                                            _mm_mul_pd(hl_two_doubles(sx + i + 1), hl_two_doubles(sy + i)));
            area += _mm_cvtsd_f64(term);
            area += _mm_cvtsd_f64(_mm_unpackhi_pd(term, term));
        }
#endif
        for (; i < l; ++i)
            area += static_cast<double>(sx[i]) * sy[i + 1] - static_cast<double>(sx[i + 1]) * sy[i];
        area += static_cast<double>(sx[l]) * sy[f] - static_cast<double>(sx[f]) * sy[l];
        carea[static_cast<std::size_t>(c - 1)] = area;
        // The boxes serve only to pair contours. A segment's box holds its
        // ends and the extremes its arc passes (those that are numbers), so
        // the contour's box is that of its points (each ends two segments)
        // widened by the arcs.
        // A thin contour may turn one way by its chords and the other by its
        // arcs (a lens of two long arcs, bulging past each other's chords):
        // its sense is read with the arcs' shares.
        if (sc == 1) {
            double extent = 0.0;
            if (thin_by_chords(sx + f, sy + f, static_cast<std::size_t>(l - f + 1), area, extent))
                carea[0] = thin_contour_area(set, f, l, area, extent);
            continue;
        }
        // Each end takes the smallest or largest of the values that are
        // numbers, whatever their order (the order can tell only the sign of
        // a zero, which the comparisons that pair contours do not see): the
        // points are taken four at a time, the arcs after them.
        // (Made in a box of its own, kept at hand across the arcs, and
        // stored once.)
        HlContourSet::Box b;
        widen_by_points(sx + f, sy + f, static_cast<std::size_t>(l - f + 1), b);
        const int *const kind = set.kind.data();
        for (int i = f; i <= l; ++i) {
            if (kind[i] != 0 && hl_kind_unit(kind[i]) != 0) {
                const int j = i == l ? f : i + 1;
                hl_widen_arc_box(set, i, sx[j], sy[j], b);
            }
        }
        const double extent = std::max(static_cast<double>(b.xmax) - b.xmin,
                                       static_cast<double>(b.ymax) - b.ymin);
        if (std::fabs(area) < kThinShare * extent * extent) {
            area = thin_contour_area(set, f, l, area, extent);
            carea[static_cast<std::size_t>(c - 1)] = area;
        }
        cbox[static_cast<std::size_t>(c - 1)] = b;
        if (fc) {
            fc->pairing_area = area;
            fc->pairing_box = b;
            fc->pairing_made = true;
        }
    }
    auto flat_of = [&](int b) {
        FlatContour *&fb = made[static_cast<std::size_t>(b - 1)];
        if (!fb) {
            if (cached) {
                fb = &cache.get(set, b);
            } else {
                flat[static_cast<std::size_t>(b - 1)].build(set, b);
                fb = &flat[static_cast<std::size_t>(b - 1)];
            }
        }
        return fb;
    };
    auto side = [&](float qx, float qy, int b) {
        const HlContourSet::Box &bb = cbox[static_cast<std::size_t>(b - 1)];
        if (qx < bb.xmin - kMarginF || qx > bb.xmax + kMarginF || qy < bb.ymin - kMarginF ||
            qy > bb.ymax + kMarginF)
            return 1;
        return flat_of(b)->side(qx, qy, kMargin);
    };
    for (int a = 1; a <= sc; ++a) {
        const HlContourSet::Box &ba = cbox[static_cast<std::size_t>(a - 1)];
        const int f = set.contour_first(a) - 1, l = set.contour_last(a) - 1;
        // The points of a that are judged: each working point and the middle
        // of the segment from it, and the box that holds them.
        bool points_made = false;
        double pxmin = 0.0, pxmax = 0.0, pymin = 0.0, pymax = 0.0;
        auto make_points = [&]() {
            points_made = true;
            const auto m = static_cast<std::size_t>(l - f + 1);
            // Kept with a's flattening where that is kept (the same data).
            FlatContour *fa = made[static_cast<std::size_t>(a - 1)];
            if (fa && fa->judged_made) {
                tx.assign(fa->judged_x.begin(), fa->judged_x.end());
                ty.assign(fa->judged_y.begin(), fa->judged_y.end());
                pxmin = fa->judged_box[0];
                pxmax = fa->judged_box[1];
                pymin = fa->judged_box[2];
                pymax = fa->judged_box[3];
                return;
            }
            tx.resize(2 * m);
            ty.resize(2 * m);
            float *px = tx.data(), *py = ty.data();
            const float *sx = set.x.data(), *sy = set.y.data(), *sr = set.r.data();
            const int *kind = set.kind.data();
            for (int i = f; i <= l; ++i) {
                const int j = i == l ? f : i + 1;
                float mx = 0.5f * (sx[i] + sx[j]), my = 0.5f * (sy[i] + sy[j]);
                if (hl_kind_unit(kind[i]) == 1 && sr[i] != 0.f)
                    arc_midpoint(sx[i], sy[i], sx[j], sy[j], sr[i], 1, mx, my);
                const auto k = 2 * static_cast<std::size_t>(i - f);
                px[k] = sx[i];
                py[k] = sy[i];
                px[k + 1] = mx;
                py[k + 1] = my;
            }
            // A point at no finite place leaves the box empty.
            if (!float_box(px, py, 2 * m, pxmin, pymin, pxmax, pymax)) {
                pxmin = pymin = 1.0;
                pxmax = pymax = 0.0;
            }
            if (fa) {
                fa->judged_x.assign(tx.begin(), tx.end());
                fa->judged_y.assign(ty.begin(), ty.end());
                fa->judged_box[0] = pxmin;
                fa->judged_box[1] = pxmax;
                fa->judged_box[2] = pymin;
                fa->judged_box[3] = pymax;
                fa->judged_made = true;
            }
        };
        for (int b = 1; b <= sc; ++b) {
            const HlContourSet::Box &bb = cbox[static_cast<std::size_t>(b - 1)];
            if (a == b || ba.xmin > bb.xmax || bb.xmin > ba.xmax || ba.ymin > bb.ymax ||
                bb.ymin > ba.ymax)
                continue;
            bool inside = false, outside = false;
            // Where both flattenings are kept, the answer found before for
            // the same data of both.
            FlatContour *ka = made[static_cast<std::size_t>(a - 1)];
            FlatContour *kb = made[static_cast<std::size_t>(b - 1)];
            const int known = ka && kb ? ka->pair_answer(kb->generation()) : -1;
            if (known >= 0) {
                inside = (known & 1) != 0;
                outside = (known & 2) != 0;
            } else {
                if (!points_made) make_points();
                const std::size_t count = tx.size();
                // Points beyond the margin from b's box are outside it (b's
                // outline is read only where some point comes nearer); where b's
                // outline keeps beyond the margin from the box of the points,
                // they all lie on one side of it: the first tells.
                const float bx0 = bb.xmin - kMarginF, bx1 = bb.xmax + kMarginF;
                const float by0 = bb.ymin - kMarginF, by1 = bb.ymax + kMarginF;
                const bool near_box = some_point_in_box(tx.data(), ty.data(), count, bx0, by0, bx1, by1);
                if (!near_box) {
                    outside = count > 0;
                } else if (flat_of(b)->apart_from_box(pxmin, pymin, pxmax, pymax, kMargin + 0.01)) {
                    const int v = side(tx[0], ty[0], b);
                    inside = v < 0;
                    outside = v > 0;
                } else {
                    // The same by runs of points that follow each other.
                    // Every point gives b one answer (inside, outside or
                    // near), and inside and outside tell only whether some
                    // point gives each: runs can be judged in any grouping.
                    // A group of two runs is judged whole where b's outline
                    // keeps away from its box, else run by run.
                    const FlatContour &fb = *flat_of(b);
                    for (std::size_t g0 = 0; g0 < count && !(inside && outside); g0 += 2 * kRun) {
                        const std::size_t g1 = std::min(count, g0 + 2 * kRun);
                        if (g1 - g0 > kRun && pxmin <= pxmax) {
                            double x0, y0, x1, y1;
                            points_box(tx, ty, g0, g1, x0, y0, x1, y1);
                            if (x1 < bx0 || x0 > bx1 || y1 < by0 || y0 > by1) {
                                outside = true;
                                continue;
                            }
                            if (fb.apart_from_box(x0, y0, x1, y1, kMargin + 0.01)) {
                                const int v = side(tx[g0], ty[g0], b);
                                inside = inside || v < 0;
                                outside = outside || v > 0;
                                continue;
                            }
                        }
                        for (std::size_t k0 = g0; k0 < g1 && !(inside && outside); k0 += kRun) {
                            const std::size_t k1 = std::min(g1, k0 + kRun);
                            double x0, y0, x1, y1;
                            points_box(tx, ty, k0, k1, x0, y0, x1, y1);
                            // A run beyond the margin from b's box lies
                            // outside b, each point as side() tells it (all
                            // points finite).
                            if (pxmin <= pxmax && (x1 < bx0 || x0 > bx1 || y1 < by0 || y0 > by1)) {
                                outside = true;
                                continue;
                            }
                            // (Not where some point of a is at no finite place.)
                            const bool alike =
                                pxmin <= pxmax && fb.apart_from_box(x0, y0, x1, y1, kMargin + 0.01);
                            for (std::size_t k = k0; k < k1 && !(inside && outside); ++k) {
                                const int v = side(tx[k], ty[k], b);
                                inside = inside || v < 0;
                                outside = outside || v > 0;
                                if (alike) break;
                            }
                        }
                    }
                }
                ka = made[static_cast<std::size_t>(a - 1)];
                kb = made[static_cast<std::size_t>(b - 1)];
                if (ka && kb) ka->note_pair(kb->generation(), (inside ? 1 : 0) | (outside ? 2 : 0));
            }
            if (inside && outside) return true;
            if (inside) ++cdepth[static_cast<std::size_t>(a - 1)];
        }
    }
    // Outer contours turn counter-clockwise, holes clockwise.
    for (int c = 0; c < sc; ++c) {
        const double a = carea[static_cast<std::size_t>(c)];
        if (a != 0.0 && (a > 0.0) != (cdepth[static_cast<std::size_t>(c)] % 2 == 0)) return true;
    }
    // No contour crosses itself. A contour that the check before found
    // clear, the same to the bit and asked the same way, is clear again: the
    // judgement reads nothing but its own points (a refined result keeps
    // some contours of the result checked before it).
    if (!self) return false;
    SelfClear &clear = self_clear();
    clear.begin();
    for (int i = 0; i < n;) {
        int j = hl_next_contour_start(labels, i + 1, n);
        if (!clear.was_clear(labels, x, y, i, j, fold_tips_by_arcs)) {
            if (crosses_itself(labels, x, y, i, j - 1, kMargin, fold_tips_by_arcs)) return true;
        }
        clear.note(labels, x, y, i, j, fold_tips_by_arcs);
        i = j;
    }
    return false;
}

} // namespace

bool result_contours_overlap(HlContourSet &set, int n, const int16_t *labels, const float *x,
                             const float *y, float *read_x, float *read_y,
                             bool fold_tips_by_arcs) {
    return contours_overlap(set, n, labels, x, y, read_x, read_y, true, fold_tips_by_arcs);
}

bool outline_crosses_where_it_repeats(int n, const int16_t *labels, const float *x,
                                      const float *y) {
    // (An outline that split_pinched_contours just found to pass no place
    // twice is known.)
    if (hl_result_known_unpinched(n, labels, x, y)) return false;
    for (int i = 0; i < n;) {
        const int j = hl_next_contour_start(labels, i + 1, n);
        if (j - i >= 4 && x[j - 1] == x[i] && y[j - 1] == y[i] &&
            crosses_at_a_place_passed_twice(labels, x, y, i, j - 1))
            return true;
        i = j;
    }
    return false;
}

bool result_contours_overlap_others(HlContourSet &set, int n, const int16_t *labels,
                                    const float *x, const float *y) {
    return contours_overlap(set, n, labels, x, y, nullptr, nullptr, false);
}

} // namespace tov
