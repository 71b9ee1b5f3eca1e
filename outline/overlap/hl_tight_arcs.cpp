// Arcs written out as curve points.
//
// A curve run is read as biarcs whose shape hangs on the tangents the loader
// gives the run's points, and those come from their neighbours. A stroke end
// often reads as a biarc whose first arc turns through a right angle or more
// within a few units (the round cap of a tip) and whose second runs on for
// hundreds of units: once a crossing cuts that biarc, or a point is put beside
// the tip, the tip gets other neighbours and the cap reads as a chord, its
// bulge lost. An arc that a crossing cuts between two corners reads as its
// chord too. Curve points put along the arcs themselves keep their shape
// whatever the neighbours of the points become.
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tov {

namespace {

// How far from the end it shares with a cap's arc a neighbouring segment gets
// its point (units): about the chord of the tightest arc the loader reads
// (10 units) on the tolerance of a unit's half.
constexpr double kBeside = 8.0;
// How many times tighter than a long segment beside it an arc turns before
// that segment gets its point near their shared end too: the arc's points
// are then much closer to it than the segment's next one, and the tangent
// they give it bends the segment's reading off its arc.
constexpr double kTighter = 8.0;

// The point of the working segment from element i to element j at the given
// chord from its start (from_start) or from its end.
void point_at_chord(const HlContourSet &s, int i, int j, bool from_start,
                               double chord, float &px, float &py) {
    const double ax = s.x[from_start ? i : j], ay = s.y[from_start ? i : j];
    const double bx = s.x[from_start ? j : i], by = s.y[from_start ? j : i];
    const double len = std::hypot(bx - ax, by - ay);
    if (hl_kind_unit(s.kind[i]) != 1 || s.r[i] == 0.f) {
        px = static_cast<float>(ax + (bx - ax) * chord / len);
        py = static_cast<float>(ay + (by - ay) * chord / len);
        return;
    }
    // Turned about the centre by the angle the chord spans, the arc's way.
    const double cx = s.cx[i], cy = s.cy[i];
    const double rad = std::hypot(ax - cx, ay - cy);
    const double half = rad > 0.0 ? std::min(1.0, chord / (2.0 * rad)) : 0.0;
    double turn = 2.0 * std::asin(half);
    if ((s.r[i] < 0.f) == from_start) turn = -turn;
    const double c = std::cos(turn), sn = std::sin(turn);
    const double ux = ax - cx, uy = ay - cy;
    px = static_cast<float>(cx + ux * c - uy * sn);
    py = static_cast<float>(cy + ux * sn + uy * c);
}

// Appends contour 1 of the set (loaded from the digitised points lab, px, py
// of a closed contour, m of them with the closing one) to out with its
// points put in; false, with nothing appended, when the set does not hold
// the digitised points one for one (the loader merges doubled points).
// added tells whether points were put in.
bool mark_contour(const HlContourSet &s, const std::vector<int16_t> &lab,
                  const std::vector<float> &px, const std::vector<float> &py, double radius,
                  double cap_radius, double tol, std::vector<int16_t> &out_labels,
                  std::vector<float> &out_x, std::vector<float> &out_y, bool &added) {
    const int f = s.contour_first(1) - 1, l = s.contour_last(1) - 1;
    const std::size_t m = lab.size();
    std::size_t digitised = 0;
    for (int p = f; p <= l; ++p) digitised += s.label[p] != 0;
    if (digitised + 1 != m || s.label[f] == 0) return false;
    auto put = [&](int16_t label, float qx, float qy) {
        out_labels.push_back(label);
        out_x.push_back(qx);
        out_y.push_back(qy);
    };
    auto next = [f, l](int p) { return p < l ? p + 1 : f; };
    auto prev = [f, l](int p) { return p > f ? p - 1 : l; };
    auto below = [&s](int p, double limit) {
        return hl_kind_unit(s.kind[p]) == 1 && s.r[p] != 0.f && std::fabs(s.r[p]) < limit;
    };
    // The arcs that get points, and the arcs of a cap.
    auto tight = [&](int p) { return below(p, radius); };
    auto cap = [&](int p) { return below(p, cap_radius); };
    // Whether the arc of element a, next to the segment of element b, is a
    // cap's or turns kTighter times as tightly as b (a line, or an arc of a
    // larger radius): the point they share is read with a tangent that the
    // short pieces along a give, unless b gets a point near it too.
    auto beside = [&](int a, int b) {
        if (cap(a)) return true;
        if (!below(a, std::numeric_limits<double>::infinity())) return false;
        return hl_kind_unit(s.kind[b]) != 1 || s.r[b] == 0.f ||
               kTighter * std::fabs(s.r[a]) < std::fabs(s.r[b]);
    };
    // A curve point or joint, whose tangent comes from its neighbours.
    auto smooth = [&s](int p) { return s.label[p] != 13; };
    // The curve runs (from corner to corner) that hold a tight arc: their
    // other arcs are read through the points of the run too, so they get
    // points as well. The run before the first corner goes on in the last.
    std::vector<int> run(static_cast<std::size_t>(l - f + 1), 0);
    int runs = 0;
    for (int p = f; p <= l; ++p) {
        if (s.label[p] == 13) ++runs;
        run[static_cast<std::size_t>(p - f)] = runs;
    }
    for (int p = f; p <= l && s.label[p] != 13; ++p) run[static_cast<std::size_t>(p - f)] = runs;
    std::vector<bool> marked(static_cast<std::size_t>(runs) + 1, false);
    for (int p = f; p <= l; ++p)
        if (tight(p)) marked[static_cast<std::size_t>(run[static_cast<std::size_t>(p - f)])] = true;
    std::vector<double> xs, ys;
    std::size_t k = 0;
    for (int p = f; p <= l; ++p) {
        const int q = next(p);
        const bool in_marked = marked[static_cast<std::size_t>(run[static_cast<std::size_t>(p - f)])];
        if (s.label[p] != 0) {
            put(k == 0 ? int16_t{12} : lab[k], px[k], py[k]);
            ++k;
        } else if (in_marked) {
            put(14, s.x[p], s.y[p]);
            added = true;
        }
        if (!in_marked) continue;
        // Beside a cap's arc, a segment gets a point near the end they share,
        // so that the point there keeps the tangent it was read with.
        const double chord = std::hypot(static_cast<double>(s.x[q]) - s.x[p],
                                        static_cast<double>(s.y[q]) - s.y[p]);
        const bool long_enough = chord >= 3.0 * kBeside;
        const bool at_start = !cap(p) && beside(prev(p), p) && smooth(p) && long_enough;
        const bool at_end = !cap(p) && beside(q, p) && smooth(q) && long_enough;
        // On a straight side that leaves the run at a tangent point the
        // point is a corner on that side: a curve point there would read the
        // side on to the next corner as an arc, off the side's line by units
        // along a long side.
        const bool line = hl_kind_unit(s.kind[p]) != 1 || s.r[p] == 0.f;
        const int16_t start_label = line && s.label[p] == 15 ? 13 : 14;
        const int16_t end_label = line && s.label[q] == 15 ? 13 : 14;
        float ex = 0.f, ey = 0.f;
        if (at_start) {
            point_at_chord(s, p, q, true, kBeside, ex, ey);
            put(start_label, ex, ey);
            added = true;
        }
        xs.clear();
        ys.clear();
        hl_arc_inner_points(s, p, q, tol, xs, ys);
        for (std::size_t t = 0; t < xs.size(); ++t) {
            const double da = std::hypot(xs[t] - s.x[p], ys[t] - s.y[p]);
            const double db = std::hypot(xs[t] - s.x[q], ys[t] - s.y[q]);
            if ((at_start && da < 2.0 * kBeside) || (at_end && db < 2.0 * kBeside)) continue;
            put(14, static_cast<float>(xs[t]), static_cast<float>(ys[t]));
            added = true;
        }
        if (at_end) {
            point_at_chord(s, p, q, false, kBeside, ex, ey);
            put(end_label, ex, ey);
            added = true;
        }
    }
    put(lab[m - 1], px[0], py[0]);
    return true;
}

} // namespace

bool hl_mark_tight_arcs(HlContourSet &scratch, int n, const int16_t *labels, const float *x,
                        const float *y, double radius, double cap_radius, double tol,
                        int capacity, int &out_n, std::vector<int16_t> &out_labels,
                        std::vector<float> &out_x, std::vector<float> &out_y) {
    out_labels.clear();
    out_x.clear();
    out_y.clear();
    bool added = false;
    std::vector<int16_t> lab;
    std::vector<float> px, py;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        const int last = j - 1, m = last - i + 1;
        bool done = false;
        if (m >= 4 && x[last] == x[i] && y[last] == y[i]) {
            lab.assign(labels + i, labels + last + 1);
            px.assign(x + i, x + last + 1);
            py.assign(y + i, y + last + 1);
            scratch.reset();
            int st = 0;
            hl_build_polygon(scratch, m, lab.data(), px.data(), py.data(), st);
            done = st == 0 && scratch.contour_count == 1 &&
                   mark_contour(scratch, lab, px, py, radius, cap_radius, tol, out_labels, out_x,
                                out_y, added);
        }
        if (!done) {
            for (int k = i; k < j; ++k) {
                out_labels.push_back(labels[k]);
                out_x.push_back(x[k]);
                out_y.push_back(y[k]);
            }
        }
        i = j;
    }
    scratch.reset();
    out_n = static_cast<int>(out_labels.size());
    return added && out_n <= capacity;
}

} // namespace tov
