// Tight arcs written out as curve points.
//
// A stroke end often reads as a biarc whose first arc turns through a right
// angle or more within a few units (the round cap of a tip) and whose second
// runs on for hundreds of units. Its shape hangs on the tangents the loader
// gives the run's points, which come from their neighbours: once a crossing
// cuts that biarc, or a point is put beside the tip, the tip gets other
// neighbours and the cap reads as a chord, its bulge lost. Curve points put
// along the tight arcs themselves keep the cap whatever its neighbours become.
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tov {

namespace {

// How far from the end it shares with a cap's arc a neighbouring segment gets
// its point (units): about the chord of the tightest arc the loader reads
// (10 units) on the tolerance of a unit's half.
constexpr double kBeside = 8.0;

// The point of the working segment from element i to element j at the given
// chord from its start (from_start) or from its end.
void hl_segment_point_at_chord(const HlContourSet &s, int i, int j, bool from_start,
                               double chord, float &px, float &py) {
    const double ax = s.x[from_start ? i : j], ay = s.y[from_start ? i : j];
    const double bx = s.x[from_start ? j : i], by = s.y[from_start ? j : i];
    const double len = std::hypot(bx - ax, by - ay);
    if (s.kind[i] % 10 != 1 || s.r[i] == 0.f) {
        px = static_cast<float>(ax + (bx - ax) * chord / len);
        py = static_cast<float>(ay + (by - ay) * chord / len);
        return;
    }
    // Turned about the centre by the angle the chord spans, the arc's way.
    const double cx = s.cx[i], cy = s.cy[i];
    const double rad = std::hypot(ax - cx, ay - cy);
    const double half = std::min(1.0, chord / (2.0 * rad));
    double turn = 2.0 * std::asin(half);
    if ((s.r[i] < 0.f) == from_start) turn = -turn;
    const double c = std::cos(turn), sn = std::sin(turn);
    const double ux = ax - cx, uy = ay - cy;
    px = static_cast<float>(cx + ux * c - uy * sn);
    py = static_cast<float>(cy + ux * sn + uy * c);
}

} // namespace

bool hl_mark_tight_arcs(HlContourSet &scratch, int n, const int16_t *labels, const float *x,
                        const float *y, double radius, double cap_radius, double tol,
                        int capacity, int &out_n,
                        std::vector<int16_t> &out_labels, std::vector<float> &out_x,
                        std::vector<float> &out_y) {
    out_labels.clear();
    out_x.clear();
    out_y.clear();
    bool added = false;
    std::vector<int16_t> lab;
    std::vector<float> px, py;
    std::vector<double> xs, ys;
    auto put = [&](int16_t l, float qx, float qy) {
        out_labels.push_back(l);
        out_x.push_back(qx);
        out_y.push_back(qy);
    };
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        const int last = j - 1, m = last - i + 1;
        const bool closed = m >= 4 && x[last] == x[i] && y[last] == y[i];
        bool done = false;
        if (closed) {
            lab.assign(labels + i, labels + last + 1);
            px.assign(x + i, x + last + 1);
            py.assign(y + i, y + last + 1);
            scratch.reset();
            int st = 0;
            hl_build_polygon(scratch, m, lab.data(), px.data(), py.data(), st);
            if (st == 0 && scratch.contour_count == 1) {
                const int f = scratch.contour_first(1) - 1, l = scratch.contour_last(1) - 1;
                // The loaded contour must hold the digitised points one for
                // one (the loader merges doubled points): then the working
                // points from one labelled point to the next are the pieces
                // between digitised points k and k + 1.
                int digitised = 0;
                for (int p = f; p <= l; ++p) digitised += scratch.label[p] != 0;
                if (digitised == m - 1 && scratch.label[f] != 0) {
                    const std::size_t start = out_labels.size();
                    auto next = [f, l](int p) { return p < l ? p + 1 : f; };
                    auto prev = [f, l](int p) { return p > f ? p - 1 : l; };
                    auto below = [&](int p, double limit) {
                        return scratch.kind[p] % 10 == 1 && scratch.r[p] != 0.f &&
                               std::fabs(scratch.r[p]) < limit;
                    };
                    // The arcs that get points, and the arcs of a cap.
                    auto tight = [&](int p) { return below(p, radius); };
                    auto cap = [&](int p) { return below(p, cap_radius); };
                    // A curve point or joint at the end of a tight arc, whose
                    // tangent comes from its neighbours.
                    auto smooth = [&](int p) { return scratch.label[p] != 13; };
                    // The curve runs (from corner to corner) that hold a
                    // tight arc: their other arcs are read through the
                    // points of the run too, so they get points as well.
                    std::vector<int> run(static_cast<std::size_t>(l - f + 1), 0);
                    int runs = 0;
                    for (int p = f; p <= l; ++p) {
                        if (scratch.label[p] == 13) ++runs;
                        run[static_cast<std::size_t>(p - f)] = runs;
                    }
                    // The run before the first corner goes on in the last.
                    for (int p = f; p <= l && scratch.label[p] != 13; ++p)
                        run[static_cast<std::size_t>(p - f)] = runs;
                    std::vector<bool> marked(static_cast<std::size_t>(runs) + 1, false);
                    for (int p = f; p <= l; ++p)
                        if (tight(p)) marked[static_cast<std::size_t>(run[static_cast<std::size_t>(p - f)])] = true;
                    int k = -1;
                    for (int p = f; p <= l; ++p) {
                        const int q = next(p);
                        const bool in_marked = marked[static_cast<std::size_t>(run[static_cast<std::size_t>(p - f)])];
                        if (scratch.label[p] != 0) {
                            ++k;
                            put(k == 0 ? int16_t{12} : lab[static_cast<std::size_t>(k)],
                                px[static_cast<std::size_t>(k)], py[static_cast<std::size_t>(k)]);
                        } else if (in_marked) {
                            put(14, scratch.x[p], scratch.y[p]);
                            added = true;
                        }
                        if (!in_marked) continue;
                        // Beside a cap's arc, a segment gets a point near the
                        // end they share, so that the point there keeps the
                        // tangent it was read with.
                        const double chord = std::hypot(static_cast<double>(scratch.x[q]) - scratch.x[p],
                                                        static_cast<double>(scratch.y[q]) - scratch.y[p]);
                        const bool at_start = !cap(p) && cap(prev(p)) && smooth(p) &&
                                              chord >= 3.0 * kBeside;
                        const bool at_end = !cap(p) && cap(q) && smooth(q) && chord >= 3.0 * kBeside;
                        float ex = 0.f, ey = 0.f;
                        if (at_start) {
                            hl_segment_point_at_chord(scratch, p, q, true, kBeside, ex, ey);
                            put(14, ex, ey);
                            added = true;
                        }
                        xs.clear();
                        ys.clear();
                        hl_arc_inner_points(scratch, p, q, tol, xs, ys);
                        for (std::size_t t = 0; t < xs.size(); ++t) {
                            const double da = std::hypot(xs[t] - scratch.x[p], ys[t] - scratch.y[p]);
                            const double db = std::hypot(xs[t] - scratch.x[q], ys[t] - scratch.y[q]);
                            if ((at_start && da < 2.0 * kBeside) || (at_end && db < 2.0 * kBeside))
                                continue;
                            put(14, static_cast<float>(xs[t]), static_cast<float>(ys[t]));
                            added = true;
                        }
                        if (at_end) {
                            hl_segment_point_at_chord(scratch, p, q, false, kBeside, ex, ey);
                            put(14, ex, ey);
                            added = true;
                        }
                    }
                    put(lab[static_cast<std::size_t>(m - 1)], px[0], py[0]);
                    done = out_labels.size() - start >= static_cast<std::size_t>(m);
                    if (!done) {
                        out_labels.resize(start);
                        out_x.resize(start);
                        out_y.resize(start);
                    }
                }
            }
        }
        if (!done)
            for (int k = i; k < j; ++k) put(labels[k], x[k], y[k]);
        i = j;
    }
    scratch.reset();
    out_n = static_cast<int>(out_labels.size());
    if (out_n > capacity) return false;
    return added;
}

} // namespace tov
