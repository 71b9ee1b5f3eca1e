// Combination of the two sets of the working contour set into a digitised
// outline: the contours are cut at their contact points, every piece is kept
// or dropped by the region on its two sides, and the kept pieces are linked
// into result contours and written out with whole-unit coordinates.
#include "outline/hl_contour_set_internal.h"

#include "outline/contour_point_cleanup.h"
#include "outline/line_primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tov {

namespace {

// Split points closer than this are one node: the results are written in
// whole units, and a set that is itself a rounded result may lie up to 0.71
// off the exact contact points.
constexpr float kNodeTol = 1.0f;
constexpr float kSideStep = 0.25f; // distance of the side test points

struct Split {
    int elem;  // 0-based element of the segment
    float pos; // position along it (distance, or signed chord for arcs)
    float x, y;
    int node = -1;
};

struct Piece {
    int set;          // 0 or 1
    int contour;      // 1-based
    int from_split;   // index into the contour's splits, -1 for a whole contour
    int to_split;
    bool keep = false;
    bool forward = true;
    bool used = false;
    float mx = 0.f, my = 0.f; // its test point
};

bool op(int mode, bool in1, bool in2) {
    switch (mode) {
    case 0: return in1 && in2;
    case 1: return in1 && !in2;
    case 2: return in2 && !in1;
    default: return in1 || in2;
    }
}

struct Combiner {
    HlContourSet &s;
    int mode;
    std::vector<std::vector<Split>> splits; // per contour (index k-1)
    std::vector<Piece> pieces;
    struct Node {
        float x, y;
    };
    std::vector<Node> nodes;

    Combiner(HlContourSet &set, int m) : s(set), mode(m), splits(set.contour_count) {}

    int set_of(int k) const { return k <= s.set_end[0] ? 0 : 1; }
    int first_contour(int g) const { return g == 0 ? 1 : s.set_end[0] + 1; }
    int last_contour(int g) const { return s.set_end[g]; }

    // Whether P lies inside the region of set g (even-odd over its contours);
    // on_any is set when P lies on one of them.
    bool inside(int g, float px, float py, bool *on_any = nullptr) const {
        int count = 0;
        for (int k = first_contour(g); k <= last_contour(g); ++k) {
            const HlContourSet::Box &b = s.box[k - 1];
            if (px < b.xmin - 0.1f || px > b.xmax + 0.1f || py < b.ymin - 0.1f || py > b.ymax + 0.1f)
                continue;
            int loc;
            locate_point_in_contour(s, px, py, k, loc);
            if (loc == -1) ++count;
            if (loc == 0 && on_any) *on_any = true;
        }
        return count % 2 == 1;
    }

    // Length along contour k from split a forward to split b (chords).
    float path_length(int k, const Split &a, const Split &b) const {
        const int f = s.contour_first(k) - 1, l = s.contour_last(k) - 1;
        if (a.elem == b.elem && b.pos >= a.pos) return std::hypot(b.x - a.x, b.y - a.y);
        auto next = [&](int i) { return i == l ? f : i + 1; };
        int i = next(a.elem);
        float len = std::hypot(s.x[i] - a.x, s.y[i] - a.y);
        for (int step = 0; step <= l - f && i != b.elem && len < kNodeTol; ++step) {
            const int j = next(i);
            len += std::hypot(s.x[j] - s.x[i], s.y[j] - s.y[i]);
            i = j;
        }
        return len + std::hypot(b.x - s.x[b.elem], b.y - s.y[b.elem]);
    }

    void collect_splits() {
        for (int e = 0; e < s.entry_count; ++e) {
            const int kind = s.entry_kind[e];
            if (kind != 1 && kind != 15 && kind != 16) continue;
            for (int side = 0; side < 2; ++side) {
                const HlContourSet::EntrySide &es = s.entry[side][e];
                if (es.contour < 1 || es.contour > s.contour_count) continue;
                splits[es.contour - 1].push_back({es.segment - 1, es.pos, es.x, es.y});
            }
        }
        for (auto &list : splits) {
            std::sort(list.begin(), list.end(), [](const Split &a, const Split &b) {
                return a.elem != b.elem ? a.elem < b.elem : a.pos < b.pos;
            });
            // Split points that follow each other within the node tolerance
            // along the contour are one (not those that are merely near, as
            // the two sides of a needle are).
            const int k = static_cast<int>(&list - &splits[0]) + 1;
            std::vector<Split> merged;
            for (const Split &sp : list) {
                if (!merged.empty() && path_length(k, merged.back(), sp) < kNodeTol) continue;
                merged.push_back(sp);
            }
            while (merged.size() > 1 && path_length(k, merged.back(), merged.front()) < kNodeTol)
                merged.pop_back();
            list.swap(merged);
        }
        // Nodes: split points of all contours that lie together.
        for (auto &list : splits) {
            for (Split &sp : list) {
                for (size_t n = 0; n < nodes.size(); ++n) {
                    if (std::hypot(sp.x - nodes[n].x, sp.y - nodes[n].y) < kNodeTol) {
                        sp.node = static_cast<int>(n);
                        break;
                    }
                }
                if (sp.node < 0) {
                    sp.node = static_cast<int>(nodes.size());
                    nodes.push_back({sp.x, sp.y});
                }
            }
        }
    }

    // The sub-segments of a piece: (element, start x/y, end x/y).
    struct Sub {
        int elem;
        float x0, y0, x1, y1;
    };

    void piece_subs(const Piece &p, std::vector<Sub> &subs, std::vector<int> &verts) const {
        subs.clear();
        verts.clear();
        const int f = s.contour_first(p.contour) - 1, l = s.contour_last(p.contour) - 1;
        auto next = [&](int i) { return i == l ? f : i + 1; };
        if (p.from_split < 0) {
            for (int i = f; i <= l; ++i) {
                subs.push_back({i, s.x[i], s.y[i], s.x[next(i)], s.y[next(i)]});
                verts.push_back(i);
            }
            return;
        }
        const auto &list = splits[p.contour - 1];
        const Split &a = list[p.from_split], &b = list[p.to_split];
        const bool around = list.size() == 1 || b.elem < a.elem || (b.elem == a.elem && b.pos <= a.pos);
        if (!around && a.elem == b.elem) {
            subs.push_back({a.elem, a.x, a.y, b.x, b.y});
            return;
        }
        float cx = a.x, cy = a.y;
        int i = a.elem;
        const int npts = l - f + 1;
        for (int step = 0; step <= npts; ++step) {
            const int j = next(i);
            if (step > 0 && i == b.elem) break;
            subs.push_back({i, cx, cy, s.x[j], s.y[j]});
            verts.push_back(j);
            cx = s.x[j];
            cy = s.y[j];
            i = j;
        }
        subs.push_back({b.elem, cx, cy, b.x, b.y});
    }

    // Midpoint and unit direction of travel of a sub-segment.
    void sub_mid(const Sub &sb, float &mx, float &my, float &tx, float &ty) const {
        const int e = sb.elem;
        const int kind = s.kind[e] % 10;
        arc_midpoint(sb.x0, sb.y0, sb.x1, sb.y1, s.r[e], kind, mx, my);
        if (kind == 1 && s.r[e] != 0.f) {
            const float rx = mx - s.cx[e], ry = my - s.cy[e];
            const float rl = std::hypot(rx, ry);
            const float sg = s.r[e] > 0.f ? 1.f : -1.f;
            tx = rl > 0.f ? -sg * ry / rl : 1.f;
            ty = rl > 0.f ? sg * rx / rl : 0.f;
        } else {
            const float dx = sb.x1 - sb.x0, dy = sb.y1 - sb.y0;
            const float dl = std::hypot(dx, dy);
            tx = dl > 0.f ? dx / dl : 1.f;
            ty = dl > 0.f ? dy / dl : 0.f;
        }
    }

    void classify(Piece &p) const {
        std::vector<Sub> subs;
        std::vector<int> verts;
        piece_subs(p, subs, verts);
        size_t best = 0;
        float blen = -1.f;
        for (size_t i = 0; i < subs.size(); ++i) {
            const float l = std::hypot(subs[i].x1 - subs[i].x0, subs[i].y1 - subs[i].y0);
            if (l > blen) {
                blen = l;
                best = i;
            }
        }
        if (subs.empty() || (blen < 1e-3f && subs.size() == 1)) {
            p.keep = false;
            return;
        }
        float mx, my, tx, ty;
        sub_mid(subs[best], mx, my, tx, ty);
        p.mx = mx;
        p.my = my;
        const int own = p.set, other = 1 - p.set;
        if (other == 0 || s.set_end[1] > s.set_end[0]) {
            if (p.set == 1) {
                // A stretch shared with set 1 is written once, from set 1.
                bool on = false;
                inside(0, mx, my, &on);
                if (on) {
                    p.keep = false;
                    return;
                }
            }
        }
        // The own region lies on the left of a contour when its turn and its
        // nesting agree (counter-clockwise outer, clockwise hole).
        const int k = p.contour - 1;
        const bool own_l = (s.area[k] > 0.f) == (s.sense[k] > 0), own_r = !own_l;
        // The other set: by the test point itself, or, when that lies on the
        // other outline, by two points beside it.
        bool on_other = false;
        const bool oth_m = inside(other, mx, my, &on_other);
        bool oth_l = oth_m, oth_r = oth_m;
        if (on_other) {
            const float nx = -ty, ny = tx;
            oth_l = inside(other, mx + kSideStep * nx, my + kSideStep * ny);
            oth_r = inside(other, mx - kSideStep * nx, my - kSideStep * ny);
        }
        const bool res_l = own == 0 ? op(mode, own_l, oth_l) : op(mode, oth_l, own_l);
        const bool res_r = own == 0 ? op(mode, own_r, oth_r) : op(mode, oth_r, own_r);
        p.keep = res_l != res_r;
        p.forward = res_l;
    }

    int node_from(const Piece &p) const {
        const auto &list = splits[p.contour - 1];
        return list[p.forward ? p.from_split : p.to_split].node;
    }
    int node_to(const Piece &p) const {
        const auto &list = splits[p.contour - 1];
        return list[p.forward ? p.to_split : p.from_split].node;
    }

    void build_pieces() {
        for (int k = 1; k <= s.contour_count; ++k) {
            const auto &list = splits[k - 1];
            const int g = set_of(k);
            if (list.empty()) {
                pieces.push_back({g, k, -1, -1});
                continue;
            }
            const int m = static_cast<int>(list.size());
            for (int j = 0; j < m; ++j) pieces.push_back({g, k, j, (j + 1) % m});
        }
        for (Piece &p : pieces) classify(p);
        // A kept piece of set 2 that joins the same two nodes as a kept piece
        // of set 1 and runs beside it is the same stretch: written once.
        for (Piece &p : pieces) {
            if (p.set != 1 || !p.keep || p.from_split < 0) continue;
            const int a = splits[p.contour - 1][p.from_split].node;
            const int b = splits[p.contour - 1][p.to_split].node;
            if (a == b) continue;
            for (const Piece &q : pieces) {
                if (q.set != 0 || !q.keep || q.from_split < 0) continue;
                const int c = splits[q.contour - 1][q.from_split].node;
                const int d = splits[q.contour - 1][q.to_split].node;
                if (!((a == c && b == d) || (a == d && b == c))) continue;
                if (std::hypot(p.mx - q.mx, p.my - q.my) < kNodeTol) {
                    p.keep = false;
                    break;
                }
            }
        }
    }
};

struct Writer {
    const HlContourSet &s;
    int capacity;
    int16_t *labels;
    float *xs, *ys;
    int count = 0;
    int status = 0;
    bool have_last = false;
    int lx = 0, ly = 0;

    void put(int label, float x, float y, bool force = false) {
        if (status != 0) return;
        const int rx = nint_f32(x), ry = nint_f32(y);
        if (!force && have_last && rx == lx && ry == ly) return;
        int ox, oy, st;
        append_rounded_point(capacity, count, labels, xs, ys, label, x, y, ox, oy, st);
        if (st != 0) {
            status = 1;
            return;
        }
        lx = ox;
        ly = oy;
        have_last = true;
    }

    // Curve points (14) on the arc of element e from A to B in the walking
    // direction (rd: the radius signed for that direction).
    void arc_points(float ax, float ay, float bx, float by, int e, float rd) {
        if (s.kind[e] % 10 != 1 || rd == 0.f) return;
        const float d2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        if (d2 < 2500.f) return;
        if (d2 <= 40000.f) {
            float mx, my;
            arc_midpoint(ax, ay, bx, by, rd, 1, mx, my);
            put(14, mx, my);
            return;
        }
        float px, py, qx, qy;
        rotate_by_chord(ax, ay, rd, s.cx[e], s.cy[e], 50.f, px, py);
        rotate_by_chord(bx, by, -rd, s.cx[e], s.cy[e], 50.f, qx, qy);
        put(14, px, py);
        put(14, qx, qy);
    }
};

// Even-odd location of P against the polygon of points first..last-1 (the
// last point closes the contour): -1 inside, 1 outside, 0 within 0.05 of it.
int polygon_location(const float *x, const float *y, int first, int last, float px, float py) {
    bool in = false;
    for (int i = first; i < last; ++i) {
        const float x0 = x[i], y0 = y[i], x1 = x[i + 1], y1 = y[i + 1];
        const float dx = x1 - x0, dy = y1 - y0;
        const float l2 = dx * dx + dy * dy;
        float t = l2 > 0.f ? ((px - x0) * dx + (py - y0) * dy) / l2 : 0.f;
        t = std::fmin(1.f, std::fmax(0.f, t));
        if (std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) < 0.05f) return 0;
        if ((y0 > py) != (y1 > py) && px < x0 + (py - y0) * dx / dy) in = !in;
    }
    return in ? -1 : 1;
}

} // namespace

// Puts every outer result contour before the holes nested directly inside it
// (deepest islands first). status 1 when a contour lies inside more than 30
// others.
int order_result_contours(int n, int16_t *labels, float *x, float *y, int &status) {
    status = 0;
    std::vector<std::pair<int, int>> cs; // first, one past the last
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        cs.push_back({i, j});
        i = j;
    }
    const int m = static_cast<int>(cs.size());
    if (m < 2) return 0;
    std::vector<HlContourSet::Box> box(m);
    for (int q = 0; q < m; ++q)
        for (int i = cs[q].first; i < cs[q].second; ++i) {
            box[q].xmax = std::fmax(box[q].xmax, x[i]);
            box[q].xmin = std::fmin(box[q].xmin, x[i]);
            box[q].ymax = std::fmax(box[q].ymax, y[i]);
            box[q].ymin = std::fmin(box[q].ymin, y[i]);
        }
    std::vector<std::vector<int>> containers(m);
    std::vector<int> depth(m, 0), parent(m, -1);
    for (int q = 0; q < m; ++q) {
        for (int p = 0; p < m; ++p) {
            if (p == q || !hl_box_within(box[q], box[p], 1.f)) continue;
            // The first point of q that does not lie on p decides.
            int loc = 0;
            for (int i = cs[q].first; i < cs[q].second - 1 && loc == 0; ++i) {
                const float mx = (x[i] + x[i + 1]) / 2.f, my = (y[i] + y[i + 1]) / 2.f;
                loc = polygon_location(x, y, cs[p].first, cs[p].second - 1, mx, my);
            }
            if (loc == 1) continue;
            if (static_cast<int>(containers[q].size()) >= HlContourSet::kMaxEnclosers) {
                status = 1;
                return 0;
            }
            containers[q].push_back(p);
            ++depth[q];
        }
    }
    for (int q = 0; q < m; ++q)
        for (int p : containers[q])
            if (depth[p] >= depth[q] - 1) {
                parent[q] = p;
                break;
            }
    std::vector<int> order;
    for (int r = 0; r < m; ++r) {
        if (depth[r] != 0) continue;
        std::vector<int> group{r};
        int deepest = 0;
        for (int q = 0; q < m; ++q) {
            if (std::find(containers[q].begin(), containers[q].end(), r) == containers[q].end()) continue;
            group.push_back(q);
            deepest = std::max(deepest, depth[q]);
        }
        if (deepest <= 1) {
            order.insert(order.end(), group.begin(), group.end());
            continue;
        }
        for (int level = deepest - deepest % 2; level >= 0; level -= 2) {
            for (int q : group) {
                if (depth[q] != level) continue;
                order.push_back(q);
                for (int c : group)
                    if (parent[c] == q) order.push_back(c);
            }
        }
    }
    if (static_cast<int>(order.size()) != m) return 0; // keep the traced order
    std::vector<int16_t> l2(labels, labels + n);
    std::vector<float> x2(x, x + n), y2(y, y + n);
    int out = 0;
    for (int q : order)
        for (int i = cs[q].first; i < cs[q].second; ++i, ++out) {
            labels[out] = l2[i];
            x[out] = x2[i];
            y[out] = y2[i];
        }
    return 0;
}

int hl_combine_sets(HlContourSet &s, int mode, int pass, int capacity, int16_t *labels, float *x,
                    float *y, int &n, int &status) {
    status = 0;
    n = 0;
    const int c1 = s.set_end[0], c2 = s.set_end[1] - s.set_end[0];
    s.mode_word = (c1 == 0 ? 1 : 0) + (c2 == 0 ? 2 : 0);
    if (s.set_end[1] != s.contour_count) {
        status = 1;
        return 0;
    }
    contour_set_boxes(s);
    hl_contour_areas(s);
    int st = 0;
    contour_set_nesting(s, st);
    if (st != 0) {
        status = 1;
        return 0;
    }
    hl_find_intersections(s, 1, mode, st);
    if (st != 0) {
        status = 1;
        return 0;
    }

    Combiner cb(s, mode);
    cb.collect_splits();
    cb.build_pieces();

    Writer w{s, capacity, labels, x, y};
    std::vector<Combiner::Sub> subs;
    std::vector<int> verts;
    int result_contours = 0;
    for (size_t pi = 0; pi < cb.pieces.size() && w.status == 0; ++pi) {
        Piece &start = cb.pieces[pi];
        if (!start.keep || start.used) continue;
        if (++result_contours > HlContourSet::kMaxContours) {
            status = 1;
            return 0;
        }
        w.have_last = false;
        if (start.from_split < 0) {
            // A contour without contacts is copied.
            start.used = true;
            const int f = s.contour_first(start.contour) - 1, l = s.contour_last(start.contour) - 1;
            const int npts = l - f + 1;
            w.put(12, s.x[f], s.y[f]);
            for (int step = 1; step < npts; ++step) {
                const int i = start.forward ? f + step : l + 1 - step;
                if (s.label[i] != 0) w.put(s.label[i], s.x[i], s.y[i]);
            }
            w.put(s.label[f], s.x[f], s.y[f], true);
            continue;
        }
        // A traced contour: pieces linked node to node.
        const int first_node = cb.node_from(start);
        const auto &sl = cb.splits[start.contour - 1];
        const Split &sp0 = sl[start.forward ? start.from_split : start.to_split];
        w.put(12, sp0.x, sp0.y);
        Piece *cur = &start;
        const size_t bound = cb.pieces.size() + 1;
        bool closed = false;
        for (size_t guard = 0; guard < bound && w.status == 0; ++guard) {
            cur->used = true;
            cb.piece_subs(*cur, subs, verts);
            if (!cur->forward) {
                std::reverse(subs.begin(), subs.end());
                for (auto &sb : subs) {
                    std::swap(sb.x0, sb.x1);
                    std::swap(sb.y0, sb.y1);
                }
            }
            const size_t ns = subs.size();
            for (size_t k = 0; k < ns; ++k) {
                const Combiner::Sub &sb = subs[k];
                const float rd = cur->forward ? s.r[sb.elem] : -s.r[sb.elem];
                const bool first_sub = k == 0, last_sub = k + 1 == ns;
                if (first_sub || last_sub) w.arc_points(sb.x0, sb.y0, sb.x1, sb.y1, sb.elem, rd);
                if (last_sub) break;
                // The vertex at the end of this sub-segment.
                const int vi = cur->forward ? verts[k] : subs[k].elem;
                const int lab = s.label[vi];
                if (lab == 0) continue;
                const float vx = s.x[vi], vy = s.y[vi];
                if (lab == 14) {
                    // A curve point crowding the contact point is left out.
                    const Combiner::Sub &a = subs.front(), &b = subs.back();
                    if (first_sub && std::hypot(vx - a.x0, vy - a.y0) < 25.f) continue;
                    if (k + 2 == ns && std::hypot(vx - b.x1, vy - b.y1) < 25.f) continue;
                }
                w.put(lab, vx, vy);
            }
            const int to = cb.node_to(*cur);
            const auto &cl = cb.splits[cur->contour - 1];
            const Split &end_sp = cl[cur->forward ? cur->to_split : cur->from_split];
            if (to == first_node) {
                w.put(13, sp0.x, sp0.y, true);
                closed = true;
                break;
            }
            w.put(13, end_sp.x, end_sp.y);
            Piece *next = nullptr;
            for (Piece &q : cb.pieces) {
                if (!q.keep || q.used || q.from_split < 0 || cb.node_from(q) != to) continue;
                if (!next || (next->set == cur->set && q.set != cur->set)) next = &q;
            }
            if (!next) {
                // No piece leaves this node: the nearest start of a kept piece
                // within two units continues the contour (nodes split by
                // rounding), or the start of this contour closes it.
                float best = 2.f;
                const float nx = cb.nodes[to].x, ny = cb.nodes[to].y;
                if (std::hypot(cb.nodes[first_node].x - nx, cb.nodes[first_node].y - ny) < best) {
                    w.put(13, sp0.x, sp0.y, true);
                    closed = true;
                    break;
                }
                for (Piece &q : cb.pieces) {
                    if (!q.keep || q.used || q.from_split < 0) continue;
                    const Combiner::Node &qn = cb.nodes[cb.node_from(q)];
                    const float d = std::hypot(qn.x - nx, qn.y - ny);
                    if (d < best) {
                        best = d;
                        next = &q;
                    }
                }
            }
            if (!next) break;
            cur = next;
        }
        if (!closed && w.status == 0) {
            status = 1;
            return 0;
        }
    }
    if (w.status != 0) {
        status = 1;
        return 0;
    }
    n = w.count;
    // A tangent point whose curve was cut away lies between straight pieces:
    // it is a corner now (the tangent rule of the result walk).
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        for (int k = i + 1; k < j - 1; ++k) {
            const int prev = labels[k - 1], next = labels[k + 1];
            if (labels[k] == 15 && prev != 14 && next != 14) labels[k] = 13;
        }
        i = j;
    }
    if (pass > 0) drop_points_on_lines(n, labels, x, y);
    // A contour of fewer than three distinct points encloses nothing (a
    // sliver that rounding flattened): it is left out.
    int out = 0, i = 0;
    while (i < n) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        if (j - i >= 4) {
            for (int k = i; k < j; ++k, ++out) {
                labels[out] = labels[k];
                x[out] = x[k];
                y[out] = y[k];
            }
        }
        i = j;
    }
    n = out;
    if (pass > 0) order_result_contours(n, labels, x, y, status);
    return 0;
}

} // namespace tov
