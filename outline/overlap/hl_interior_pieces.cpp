// The last tries of a union whose contours meet at corners. The pieces of a
// contour, cut into loops at its own crossings, that lie inside its region
// (or outside it) on both sides: where loops meet at the tips of thin lenses,
// the cut may leave one contour that passes a corner several times and winds
// twice about a lens. Such pieces bound nothing and are taken out; the rest
// are linked again at those corners. And contours that meet at a corner,
// joined there into one contour whose winding is the sum of theirs.
#include "outline/overlap/hl_contour_set_internal.h"
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace tov {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Distance beside a piece at which the winding on either side is read.
constexpr double kProbe = 0.25;

// One stretch of the contour between two of its corners that it passes more
// than once: its points from the first corner to the second, both included.
struct Piece {
    std::vector<HlPoint> pts;
    bool keep = true;
};

// Direction (angle) from the end point of pts (at the back when back, else at
// the front) to the nearest other point of the piece; false when all points
// coincide.
bool leaving_angle(const std::vector<HlPoint> &pts, bool back, double &angle) {
    const std::size_t n = pts.size();
    const HlPoint &v = back ? pts[n - 1] : pts[0];
    for (std::size_t k = 1; k < n; ++k) {
        const HlPoint &p = back ? pts[n - 1 - k] : pts[k];
        if (p.x != v.x || p.y != v.y) {
            angle = std::atan2(static_cast<double>(p.y) - v.y, static_cast<double>(p.x) - v.x);
            return true;
        }
    }
    return false;
}

// Puts c (a closed contour, its points with their roles) into h where a
// corner of h lies at the very place of a corner of c: h runs to that corner,
// round c from there, and on from the corner. false when they share none.
bool splice_at_shared_corner(std::vector<HlPoint> &h, const std::vector<HlPoint> &c) {
    for (std::size_t i = 0; i < h.size(); ++i) {
        if (h[i].label != 13) continue;
        for (std::size_t j = 0; j < c.size(); ++j) {
            if (c[j].label != 13 || c[j].x != h[i].x || c[j].y != h[i].y) continue;
            std::vector<HlPoint> s(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            for (std::size_t q = 1; q < c.size(); ++q) s.push_back(c[(j + q) % c.size()]);
            s.push_back(h[i]);
            s.insert(s.end(), h.begin() + static_cast<std::ptrdiff_t>(i) + 1, h.end());
            h.swap(s);
            return true;
        }
    }
    return false;
}

// Appends the closed contour q (its points with their roles) to a digitised
// outline: a start point, then the others, then the closing point with the
// start's role.
void append_contour(const std::vector<HlPoint> &q, std::vector<int16_t> &l, std::vector<float> &x,
                    std::vector<float> &y) {
    l.push_back(12);
    x.push_back(q[0].x);
    y.push_back(q[0].y);
    for (std::size_t k = 1; k < q.size(); ++k) {
        l.push_back(q[k].label);
        x.push_back(q[k].x);
        y.push_back(q[k].y);
    }
    l.push_back(q[0].label);
    x.push_back(q[0].x);
    y.push_back(q[0].y);
}

// The winding of contour 1 of set on the left and the right of the piece,
// read beside the middle of its longest segment as the engine reads it: the
// piece runs from digitised point from to digitised point to of the count
// points of the contour, and wstart holds the working segment of every
// digitised point. false when no segment is long enough to be read beside.
bool piece_sides(const HlContourSet &set, const std::vector<int> &wstart, int count, int from,
                 int to, int &left, int &right) {
    const int f = set.contour_first(1) - 1, l = set.contour_last(1) - 1;
    double best = 0.5;
    double mx = 0.0, my = 0.0, tx = 0.0, ty = 0.0;
    bool found = false;
    for (int k = from; k != to; k = (k + 1) % count) {
        const int g0 = wstart[static_cast<std::size_t>(k)];
        const int g1 = k + 1 < count ? wstart[static_cast<std::size_t>(k + 1)] : l - f + 1;
        for (int g = f + g0; g < f + g1; ++g) {
            const int h = g < l ? g + 1 : f;
            const double ax = set.x[g], ay = set.y[g], bx = set.x[h], by = set.y[h];
            const double len = std::hypot(bx - ax, by - ay);
            if (!(len > best)) continue;
            double px, py, qx, qy;
            if (!hl_piece_middle(set, g, ax, ay, bx, by, len, px, py, qx, qy)) continue;
            best = len;
            mx = px;
            my = py;
            tx = qx;
            ty = qy;
            found = true;
        }
    }
    if (!found) return false;
    left = hl_winding_number(set, 1, static_cast<float>(mx - kProbe * ty),
                             static_cast<float>(my + kProbe * tx));
    right = hl_winding_number(set, 1, static_cast<float>(mx + kProbe * ty),
                              static_cast<float>(my - kProbe * tx));
    return true;
}

// The contour of m points (closing point not counted, its role in role0)
// without the pieces that bound nothing; out gets the contours that take its
// place. false when nothing is taken out or the pieces cannot be linked again
// (the contour then stays as it is).
bool drop_interior_pieces(HlContourSet &set, const std::vector<HlPoint> &c, int16_t role0,
                          std::vector<std::vector<HlPoint>> &out) {
    const int m = static_cast<int>(c.size());
    if (m < 4) return false;
    auto role = [&](int k) { return k == 0 ? role0 : c[static_cast<std::size_t>(k)].label; };
    std::map<std::uint64_t, int> seen;
    for (int k = 0; k < m; ++k)
        if (role(k) == 13) ++seen[hl_place_key(c[static_cast<std::size_t>(k)].x, c[static_cast<std::size_t>(k)].y)];
    std::vector<int> cuts;
    for (int k = 0; k < m; ++k) {
        if (role(k) != 13) continue;
        if (seen[hl_place_key(c[static_cast<std::size_t>(k)].x, c[static_cast<std::size_t>(k)].y)] > 1)
            cuts.push_back(k);
    }
    if (cuts.size() < 2) return false;

    // The contour as the engine reads it, and the working segment of every
    // digitised point.
    std::vector<int16_t> lab;
    std::vector<float> x, y;
    for (int k = 0; k <= m; ++k) {
        const HlPoint &p = c[static_cast<std::size_t>(k % m)];
        lab.push_back(k == 0 ? 12 : (k == m ? role0 : p.label));
        x.push_back(p.x);
        y.push_back(p.y);
    }
    set.reset();
    int st = 0;
    hl_build_polygon(set, m + 1, lab.data(), x.data(), y.data(), st);
    if (st != 0 || set.contour_count != 1) return false;
    std::vector<int> wstart;
    const int f = set.contour_first(1) - 1, l = set.contour_last(1) - 1;
    for (int p = f; p <= l; ++p)
        if (set.label[p] != 0) wstart.push_back(p - f);
    if (static_cast<int>(wstart.size()) != m) return false;

    std::vector<Piece> pieces;
    bool dropped = false;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const int from = cuts[i], to = cuts[(i + 1) % cuts.size()];
        Piece pc;
        for (int k = from;; k = (k + 1) % m) {
            pc.pts.push_back(c[static_cast<std::size_t>(k)]);
            pc.pts.back().label = role(k);
            if (k == to && pc.pts.size() > 1) break;
        }
        int left = 0, right = 0;
        if (!piece_sides(set, wstart, m, from, to, left, right)) return false;
        if ((left != 0) == (right != 0)) {
            pc.keep = false;
            dropped = true;
        } else if (left == 0) {
            std::reverse(pc.pts.begin(), pc.pts.end());
        }
        pieces.push_back(std::move(pc));
    }
    if (!dropped) return false;

    // At every corner, the piece that arrives goes on with the piece that
    // leaves first clockwise from where it came: the region lies on the left
    // of both, between them.
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].keep) kept.push_back(i);
    if (kept.empty()) {
        out.clear();
        return true;
    }
    const std::size_t nk = kept.size();
    std::vector<int> succ(nk, -1);
    std::vector<bool> taken(nk, false);
    for (std::size_t a = 0; a < nk; ++a) {
        const std::vector<HlPoint> &pa = pieces[kept[a]].pts;
        const std::uint64_t v = hl_place_key(pa.back().x, pa.back().y);
        double back = 0.0;
        if (!leaving_angle(pa, true, back)) return false;
        double best = 0.0;
        int choice = -1;
        for (std::size_t b = 0; b < nk; ++b) {
            const std::vector<HlPoint> &pb = pieces[kept[b]].pts;
            if (hl_place_key(pb.front().x, pb.front().y) != v) continue;
            double ang = 0.0;
            if (!leaving_angle(pb, false, ang)) return false;
            double cw = std::fmod(back - ang, kTwoPi);
            if (cw <= 0.0) cw += kTwoPi;
            if (choice < 0 || cw < best) {
                best = cw;
                choice = static_cast<int>(b);
            }
        }
        if (choice < 0 || taken[static_cast<std::size_t>(choice)]) return false;
        taken[static_cast<std::size_t>(choice)] = true;
        succ[a] = choice;
    }

    // The loops, each started at a corner, then joined again at the corners
    // they share.
    std::vector<std::vector<HlPoint>> loops;
    std::vector<bool> used(nk, false);
    for (std::size_t s = 0; s < nk; ++s) {
        if (used[s]) continue;
        std::vector<HlPoint> lp;
        std::size_t a = s;
        while (!used[a]) {
            used[a] = true;
            const std::vector<HlPoint> &pa = pieces[kept[a]].pts;
            lp.insert(lp.end(), pa.begin(), pa.end() - 1);
            a = static_cast<std::size_t>(succ[a]);
        }
        if (a != s || lp.size() < 3) return false;
        loops.push_back(std::move(lp));
    }
    out.clear();
    std::vector<bool> placed(loops.size(), false);
    for (std::size_t s = 0; s < loops.size(); ++s) {
        if (placed[s]) continue;
        placed[s] = true;
        std::vector<HlPoint> whole = loops[s];
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t t = 0; t < loops.size() && !grew; ++t)
                if (!placed[t] && splice_at_shared_corner(whole, loops[t])) placed[t] = grew = true;
        }
        out.push_back(std::move(whole));
    }
    return true;
}

} // namespace

bool hl_drop_interior_pieces(HlDriverState &d) {
    static thread_local std::unique_ptr<HlContourSet> set;
    if (!set) set = std::make_unique<HlContourSet>();
    std::vector<int16_t> nl;
    std::vector<float> nx, ny;
    bool changed = false;
    std::vector<HlPoint> c;
    std::vector<std::vector<HlPoint>> repl;
    for (int i = 0; i < d.n;) {
        int j = i + 1;
        while (j < d.n && d.labels[static_cast<std::size_t>(j)] != 12) ++j;
        const int last = j - 1;
        const auto ui = static_cast<std::size_t>(i), ul = static_cast<std::size_t>(last);
        bool done = false;
        if (last - i >= 4 && d.x[ul] == d.x[ui] && d.y[ul] == d.y[ui]) {
            c.clear();
            for (int k = i; k < last; ++k) {
                const auto uk = static_cast<std::size_t>(k);
                c.push_back({d.labels[uk], d.x[uk], d.y[uk]});
            }
            if (drop_interior_pieces(*set, c, d.labels[ul], repl)) {
                // Each started on a corner.
                for (const std::vector<HlPoint> &q : repl) append_contour(q, nl, nx, ny);
                changed = done = true;
            }
        }
        if (!done) {
            nl.insert(nl.end(), d.labels.begin() + i, d.labels.begin() + j);
            nx.insert(nx.end(), d.x.begin() + i, d.x.begin() + j);
            ny.insert(ny.end(), d.y.begin() + i, d.y.begin() + j);
        }
        i = j;
    }
    if (!changed || nl.size() > static_cast<std::size_t>(HlDriverState::kMaxPoints)) return false;
    std::copy(nl.begin(), nl.end(), d.labels.begin());
    std::copy(nx.begin(), nx.end(), d.x.begin());
    std::copy(ny.begin(), ny.end(), d.y.begin());
    d.n = static_cast<int>(nl.size());
    return true;
}

bool hl_join_contours_at_shared_corners(int n, const int16_t *labels, const float *x,
                                        const float *y, int capacity, std::vector<int16_t> &jl,
                                        std::vector<float> &jx, std::vector<float> &jy,
                                        const std::vector<char> *apart) {
    // Closed contours as point lists with their roles (the start's role is
    // that of its closing point).
    std::vector<std::vector<HlPoint>> cs;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        const int last = j - 1;
        if (labels[i] != 12 || last - i < 3 || x[last] != x[i] || y[last] != y[i]) return false;
        std::vector<HlPoint> c;
        c.push_back({labels[last], x[i], y[i]});
        for (int k = i + 1; k < last; ++k) c.push_back({labels[k], x[k], y[k]});
        cs.push_back(std::move(c));
        i = j;
    }
    // Each contour goes into the first earlier one not of its own turn with
    // a corner at the place of one of its own, where the two together turn
    // as the largest contour (the ink). Two contours of one turn stay
    // apart: each means its own nonzero-winding region, and where a loop of
    // one turns against the other over the other's ink (a lobe of a stroke
    // built inside out), their windings would cancel there in one contour
    // and cut a hole the letter does not have. Nor does an island go into
    // the counter about it: the two would make a contour turning against the
    // ink, whose loops, once it is cut at its crossings, are read as ink
    // wherever it winds, the counter filled.
    double ink = 0.0;
    for (const std::vector<HlPoint> &c : cs) {
        const double a = hl_twice_area(c, 0, c.size());
        if (std::fabs(a) > std::fabs(ink)) ink = a;
    }
    const auto join = [&](std::vector<HlPoint> &h, const std::vector<HlPoint> &c) {
        const double turn = hl_twice_area(c, 0, c.size());
        const double held = hl_twice_area(h, 0, h.size());
        const double both = held + turn;
        return !((turn > 0.0 && held > 0.0) || (turn < 0.0 && held < 0.0)) &&
               ((both > 0.0 && ink > 0.0) || (both < 0.0 && ink < 0.0)) &&
               splice_at_shared_corner(h, c);
    };
    // The contours the caller keeps apart (a stroke drawn inside out that
    // turns against the ink) go into no other, and none goes into them.
    bool joined = false;
    std::vector<std::vector<HlPoint>> out;
    std::vector<char> out_apart;
    for (std::size_t k = 0; k < cs.size(); ++k) {
        std::vector<HlPoint> &c = cs[k];
        const char stays = apart && k < apart->size() ? (*apart)[k] : 0;
        bool placed = false;
        for (std::size_t g = 0; g < out.size() && !placed && !stays; ++g)
            placed = !out_apart[g] && join(out[g], c);
        if (placed) {
            joined = true;
            continue;
        }
        out.push_back(std::move(c));
        out_apart.push_back(stays);
    }
    // A counter that came before the counter it meets was joined into the
    // outer contour meets the outer contour now: it is joined too (read
    // apart, it would head a chain of its own, as ink).
    for (bool again = joined; again;) {
        again = false;
        for (std::size_t k = 1; k < out.size() && !again; ++k)
            for (std::size_t g = 0; g < k && !again; ++g)
                if (!out_apart[g] && !out_apart[k] && join(out[g], out[k])) {
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
                    out_apart.erase(out_apart.begin() + static_cast<std::ptrdiff_t>(k));
                    again = true;
                }
    }
    if (!joined) return false;
    jl.clear();
    jx.clear();
    jy.clear();
    for (const std::vector<HlPoint> &g : out) append_contour(g, jl, jx, jy);
    return static_cast<int>(jl.size()) <= capacity;
}

} // namespace tov
