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
#include "outline/overlap/overlap_engine.h"

#include "outline/overlap/hl_contour_set_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tov {

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct DPt {
    int16_t label;
    float x, y;
};

// One side of a crossing: the working segment (0-based within the contour)
// and the distance along it.
struct CrossSide {
    int seg;
    float pos;
    int crossing;
};

// Winding number of contour c of the set about (px, py).
int winding_number(const HlContourSet &s, int c, float px, float py) {
    const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
    double sum = 0.0;
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        float w = 0.f;
        segment_subtended_angle(s.x[i], s.y[i], s.x[j], s.y[j], s.r[i], s.cx[i], s.cy[i],
                                s.kind[i] % 10, px, py, w);
        sum += w;
    }
    return static_cast<int>(std::lround(sum / kTwoPi));
}

// The midpoint of the longest segment of contour c and the unit direction of
// the contour there.
void probe_point(const HlContourSet &s, int c, double &mx, double &my, double &tx, double &ty) {
    const int f = s.contour_first(c) - 1, l = s.contour_last(c) - 1;
    double best = -1.0;
    mx = my = tx = ty = 0.0;
    for (int i = f; i <= l; ++i) {
        const int j = i == l ? f : i + 1;
        const double ax = s.x[i], ay = s.y[i], bx = s.x[j], by = s.y[j];
        const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
        if (len <= best) continue;
        best = len;
        if (s.kind[i] % 10 == 1 && s.r[i] != 0.f && len > 0.0) {
            // The arc's midpoint: from the centre through the chord's
            // midpoint, on the side the arc bulges to.
            const double cx = s.cx[i], cy = s.cy[i], r = s.r[i];
            const double hx = 0.5 * (ax + bx) - cx, hy = 0.5 * (ay + by) - cy;
            const double hl = std::hypot(hx, hy), rad = std::hypot(ax - cx, ay - cy);
            // The arc runs counter-clockwise for r > 0: it bulges to the
            // right of the chord.
            double ux = hx, uy = hy;
            if (hl < 1e-9) {
                ux = r > 0 ? dy : -dy;
                uy = r > 0 ? -dx : dx;
            } else {
                const double side = dx * hy - dy * hx; // > 0: centre-to-mid on the chord's left
                if ((side > 0.0) == (r > 0.0)) {
                    ux = -hx;
                    uy = -hy;
                }
            }
            const double ul = std::hypot(ux, uy);
            mx = cx + rad * ux / ul;
            my = cy + rad * uy / ul;
            // Tangent of a counter-clockwise arc: the radius turned left.
            const double ex = (mx - cx) / rad, ey = (my - cy) / rad;
            tx = r > 0 ? -ey : ey;
            ty = r > 0 ? ex : -ex;
        } else if (len > 0.0) {
            mx = 0.5 * (ax + bx);
            my = 0.5 * (ay + by);
            tx = dx / len;
            ty = dy / len;
        }
    }
}

// All clean crossings of segments of contour 1 of the set that are not
// neighbours: for each, its point and its two sides.
void find_own_crossings(const HlContourSet &s, std::vector<CrossSide> &sides,
                        std::vector<float> &cxs, std::vector<float> &cys) {
    const int f = s.contour_first(1) - 1, l = s.contour_last(1) - 1;
    const int m = l - f + 1;
    std::vector<HlContourSet::Box> box(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) hl_segment_box(s, f + i, i + 1 < m ? f + i + 1 : f, box[i]);
    // The segments swept by the left ends of their boxes.
    std::vector<int> order(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&box](int p, int q) {
        return box[static_cast<std::size_t>(p)].xmin < box[static_cast<std::size_t>(q)].xmin;
    });
    HlContact c;
    for (std::size_t u = 0; u < order.size(); ++u) {
        const HlContourSet::Box &bu = box[static_cast<std::size_t>(order[u])];
        for (std::size_t v = u + 1;
             v < order.size() && box[static_cast<std::size_t>(order[v])].xmin <= bu.xmax + 1.f; ++v) {
            const int a = std::min(order[u], order[v]), b = std::max(order[u], order[v]);
            if (b - a < 2 || (a == 0 && b == m - 1)) continue; // neighbours
            if (!hl_boxes_overlap(box[a], box[b], 1.f)) continue;
            bool a_first = true;
            hl_segment_contact(s, f + a, a + 1 < m ? f + a + 1 : f, f + b,
                               b + 1 < m ? f + b + 1 : f, c, a_first);
            const int ca = a_first ? 0 : 1, cb = 1 - ca;
            for (int q = 0; q < c.count; ++q) {
                if (c.kind[q] != 1) continue;
                // A crossing the kernel places beyond a segment's end belongs
                // to the neighbouring pair.
                if (c.code[ca][q] != 0 || c.code[cb][q] != 0) continue;
                const float px = 0.5f * (c.x[0][q] + c.x[1][q]);
                const float py = 0.5f * (c.y[0][q] + c.y[1][q]);
                bool seen = false;
                for (std::size_t k = 0; k < cxs.size() && !seen; ++k)
                    seen = std::fabs(cxs[k] - px) < 0.05f && std::fabs(cys[k] - py) < 0.05f;
                if (seen) continue;
                const int id = static_cast<int>(cxs.size());
                cxs.push_back(px);
                cys.push_back(py);
                sides.push_back({a, c.pos[ca][q], id});
                sides.push_back({b, c.pos[cb][q], id});
            }
        }
    }
}

struct Loop {
    std::vector<DPt> pts; // open: the closing point left out; pts[0] a crossing
    int depth = 0;
    int top = -1;
    double px = 0.0, py = 0.0; // a point just inside the loop's left side
};

// Loads an open point list as one closed contour into the set (reset first).
bool load_loop(HlContourSet &s, const std::vector<DPt> &pts, int16_t close_label) {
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

// Splits one closed contour (points first..last, last repeating first) into
// the loops that bound its nonzero-winding region. false when the contour
// does not cross itself (out untouched).
bool untangle_contour(HlContourSet &whole, HlContourSet &scratch, const int16_t *labels,
                      const float *x, const float *y, int first, int last,
                      std::vector<DPt> &out) {
    const int m = last - first + 1;
    if (m < 4) return false;
    std::vector<int16_t> lab(labels + first, labels + last + 1);
    std::vector<float> px(x + first, x + last + 1), py(y + first, y + last + 1);
    whole.reset();
    int st = 0;
    hl_build_polygon(whole, m, lab.data(), px.data(), py.data(), st);
    if (st != 0 || whole.contour_count != 1) return false;
    std::vector<CrossSide> sides;
    std::vector<float> cxs, cys;
    find_own_crossings(whole, sides, cxs, cys);
    if (sides.empty()) return false;

    // Digitised point of every working point: the labelled points are the
    // digitised points first..last-1 in order (biarc joints carry label 0).
    const int wf = whole.contour_first(1) - 1, wl = whole.contour_last(1) - 1;
    std::vector<int> dig(static_cast<std::size_t>(wl - wf + 1));
    int d = -1;
    for (int p = wf; p <= wl; ++p) {
        if (whole.label[p] != 0) ++d;
        dig[static_cast<std::size_t>(p - wf)] = std::max(d, 0);
    }
    if (d != m - 2) return false;

    // The contour with the crossing points put in, each as a corner.
    std::sort(sides.begin(), sides.end(), [](const CrossSide &a, const CrossSide &b) {
        return a.seg != b.seg ? a.seg < b.seg : a.pos < b.pos;
    });
    std::vector<DPt> aug;
    std::vector<int> at_crossing; // per augmented point: crossing id or -1
    std::vector<int> first_use(cxs.size(), -1), second_use(cxs.size(), -1);
    std::size_t k = 0;
    for (int i = 0; i < m - 1; ++i) {
        aug.push_back({i == 0 ? lab[static_cast<std::size_t>(m - 1)] : lab[i], px[i], py[i]});
        at_crossing.push_back(-1);
        while (k < sides.size() && dig[static_cast<std::size_t>(sides[k].seg)] == i) {
            const int id = sides[k].crossing;
            const int u = static_cast<int>(aug.size());
            aug.push_back({13, cxs[static_cast<std::size_t>(id)], cys[static_cast<std::size_t>(id)]});
            at_crossing.push_back(id);
            (first_use[id] < 0 ? first_use[id] : second_use[id]) = u;
            ++k;
        }
    }
    const int M = static_cast<int>(aug.size());
    std::vector<int> next(static_cast<std::size_t>(M));
    for (int i = 0; i < M; ++i) next[i] = i + 1 < M ? i + 1 : 0;
    for (std::size_t id = 0; id < cxs.size(); ++id) {
        const int u = first_use[id], v = second_use[id];
        if (u < 0 || v < 0) return false;
        std::swap(next[u], next[v]);
    }

    // The loops, each started at a crossing point; points of the same place
    // met twice in a row (a crossing on a segment's end) are written once.
    std::vector<Loop> loops;
    std::vector<bool> used(static_cast<std::size_t>(M), false);
    for (int s0 = 0; s0 < M; ++s0) {
        if (used[s0] || at_crossing[s0] < 0) continue;
        Loop lp;
        int u = s0;
        int guard = 0;
        while (!used[u] && guard++ <= M) {
            used[u] = true;
            const DPt &p = aug[u];
            if (lp.pts.empty() || lp.pts.back().x != p.x || lp.pts.back().y != p.y)
                lp.pts.push_back(p);
            u = next[u];
        }
        while (lp.pts.size() > 1 && lp.pts.back().x == lp.pts.front().x &&
               lp.pts.back().y == lp.pts.front().y)
            lp.pts.pop_back();
        if (lp.pts.size() >= 3) loops.push_back(std::move(lp));
    }

    // Keep the loops that bound the nonzero region, inside on the left.
    std::vector<Loop> kept;
    for (Loop &lp : loops) {
        if (!load_loop(scratch, lp.pts, 13)) continue;
        double mx, my, tx, ty;
        probe_point(scratch, 1, mx, my, tx, ty);
        if (tx == 0.0 && ty == 0.0) continue;
        const double eps = 0.25;
        const int wl_ = winding_number(whole, 1, static_cast<float>(mx - eps * ty),
                                       static_cast<float>(my + eps * tx));
        const int wr = winding_number(whole, 1, static_cast<float>(mx + eps * ty),
                                      static_cast<float>(my - eps * tx));
        if ((wl_ != 0) == (wr != 0)) continue;
        if (wl_ == 0) {
            std::reverse(lp.pts.begin() + 1, lp.pts.end());
            tx = -tx;
            ty = -ty;
        }
        lp.px = mx - eps * ty;
        lp.py = my + eps * tx;
        kept.push_back(std::move(lp));
    }

    // Nesting: a loop holds another when the other's probe lies inside it.
    const std::size_t nk = kept.size();
    std::vector<std::vector<bool>> holds(nk, std::vector<bool>(nk, false));
    for (std::size_t a = 0; a < nk; ++a) {
        if (!load_loop(scratch, kept[a].pts, 13)) continue;
        for (std::size_t b = 0; b < nk; ++b) {
            if (a == b) continue;
            holds[a][b] = winding_number(scratch, 1, static_cast<float>(kept[b].px),
                                         static_cast<float>(kept[b].py)) != 0;
        }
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
    out.clear();
    for (std::size_t t = 0; t < nk; ++t) {
        if (kept[t].depth != 0) continue;
        std::vector<std::size_t> group{t};
        for (std::size_t b = 0; b < nk; ++b)
            if (b != t && kept[b].top == static_cast<int>(t)) group.push_back(b);
        std::stable_sort(group.begin() + 1, group.end(),
                         [&](std::size_t a, std::size_t b) { return kept[a].depth < kept[b].depth; });
        for (std::size_t g : group) {
            const std::vector<DPt> &q = kept[g].pts;
            out.push_back({12, q[0].x, q[0].y});
            for (std::size_t i = 1; i < q.size(); ++i) out.push_back(q[i]);
            out.push_back({13, q[0].x, q[0].y});
        }
    }
    return true;
}

} // namespace

void hl_untangle_contours(HlDriverState &d, bool &changed, int &status) {
    status = 0;
    changed = false;
    std::vector<DPt> result, loops;
    for (int i = 0; i < d.n;) {
        int j = i + 1;
        while (j < d.n && d.labels[j] != 12) ++j;
        const int last = j - 1;
        const bool closed = last - i >= 3 && d.x[last] == d.x[i] && d.y[last] == d.y[i];
        if (closed && untangle_contour(d.grouping, d.engine, d.labels.data(), d.x.data(),
                                       d.y.data(), i, last, loops)) {
            result.insert(result.end(), loops.begin(), loops.end());
            changed = true;
        } else {
            for (int k = i; k < j; ++k) result.push_back({d.labels[k], d.x[k], d.y[k]});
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

} // namespace tov
