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
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace tov {

namespace {

struct Pt {
    int16_t label;
    float x, y;
};

double twice_area(const std::vector<Pt> &q, std::size_t from, std::size_t to) {
    double a = 0.0;
    for (std::size_t k = from; k < to; ++k) {
        const Pt &p = q[k], &r = q[k + 1 < to ? k + 1 : from];
        a += static_cast<double>(p.x) * r.y - static_cast<double>(r.x) * p.y;
    }
    return a;
}

bool flat(double a) { return a > -1e-6 && a < 1e-6; }

// -1 inside the polygon of the m points that point(k) gives, 1 outside, 0
// within margin of its outline.
template <typename PointAt>
int polygon_side(std::size_t m, PointAt point, double px, double py, double margin) {
    bool in = false;
    for (std::size_t k = 0; k < m; ++k) {
        double ax, ay, bx, by;
        point(k, ax, ay);
        point(k + 1 < m ? k + 1 : 0, bx, by);
        // The distance to the side matters only where its box comes near.
        if (px >= std::min(ax, bx) - margin && px <= std::max(ax, bx) + margin &&
            py >= std::min(ay, by) - margin && py <= std::max(ay, by) + margin) {
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            double u = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
            u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
            const double ex = ax + u * dx - px, ey = ay + u * dy - py;
            if (ex * ex + ey * ey <= margin * margin) return 0;
        }
        if ((ay > py) != (by > py)) {
            const double xi = ax + (py - ay) * (bx - ax) / (by - ay);
            if (px < xi) in = !in;
        }
    }
    return in ? -1 : 1;
}

int side_of_loop(const std::vector<Pt> &q, double px, double py, double margin) {
    return polygon_side(
        q.size(),
        [&q](std::size_t k, double &x, double &y) {
            x = q[k].x;
            y = q[k].y;
        },
        px, py, margin);
}

// Whether some point of a lies inside b (beyond margin).
bool reaches_into(const std::vector<Pt> &a, const std::vector<Pt> &b) {
    for (const Pt &p : a)
        if (side_of_loop(b, p.x, p.y, 0.5) < 0) return true;
    return false;
}

double twice_area_without(const std::vector<Pt> &q, std::size_t i, std::size_t j) {
    std::vector<Pt> rest(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    rest.insert(rest.end(), q.begin() + static_cast<std::ptrdiff_t>(j) + 1, q.end());
    return twice_area(rest, 0, rest.size());
}

// An open point list (the closing point left out) and the label of the point
// that closes it.
struct Loop {
    std::vector<Pt> q;
    int16_t close_label = 13;
};

// Splits a loop into its lobes. A lobe that reaches into the rest of the
// loop (or the rest into it), or that lies inside another contour of the
// outline while the rest does not, is not split off: on its own it would
// read as a hole, joined it stays a part of this contour.
void split_lobes(Loop c, const std::vector<const std::vector<Pt> *> &others,
                 std::vector<Loop> &out) {
    // The lobe from i to j and the rest of the loop, when neither reaches
    // into the other and another contour holds both or neither.
    auto apart = [&](const std::vector<Pt> &q, std::size_t i, std::size_t j) {
        const std::vector<Pt> lobe(q.begin() + static_cast<std::ptrdiff_t>(i),
                                   q.begin() + static_cast<std::ptrdiff_t>(j));
        std::vector<Pt> rest(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        rest.insert(rest.end(), q.begin() + static_cast<std::ptrdiff_t>(j) + 1, q.end());
        if (reaches_into(lobe, rest) || reaches_into(rest, lobe)) return false;
        for (const std::vector<Pt> *o : others)
            if (reaches_into(lobe, *o) != reaches_into(rest, *o)) return false;
        return true;
    };
    std::vector<Pt> &q = c.q;
    const double total = twice_area(q, 0, q.size());
    for (;;) {
        std::map<std::pair<float, float>, std::size_t> seen;
        std::size_t pi = 0, pj = 0;
        double lobe = 0.0, rest = 0.0;
        for (std::size_t j = 0; j < q.size() && pj == 0; ++j) {
            const auto key = std::make_pair(q[j].x, q[j].y);
            const auto it = seen.find(key);
            if (it == seen.end()) {
                seen.emplace(key, j);
                continue;
            }
            const std::size_t i = it->second;
            lobe = twice_area(q, i, j);
            rest = twice_area_without(q, i, j);
            if (flat(lobe) || flat(rest) ||
                (lobe * total > 0.0 && rest * total > 0.0 && apart(q, i, j))) {
                pi = i;
                pj = j;
            }
        }
        if (pj == 0) break;
        Loop l;
        l.q.assign(q.begin() + static_cast<std::ptrdiff_t>(pi),
                   q.begin() + static_cast<std::ptrdiff_t>(pj));
        l.close_label = q[pj].label;
        l.q.front().label = 12;
        std::vector<Pt> remain(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(pi) + 1);
        remain.insert(remain.end(), q.begin() + static_cast<std::ptrdiff_t>(pj) + 1, q.end());
        if (flat(lobe)) {
            q.swap(remain);
        } else if (flat(rest)) {
            c = std::move(l);
        } else {
            split_lobes(std::move(l), others, out);
            q.swap(remain);
        }
    }
    out.push_back(std::move(c));
}

} // namespace

int split_pinched_contours(int capacity, int &n, int16_t *labels, float *x, float *y) {
    std::vector<Loop> in;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        // Only closed contours of at least three points are looked at.
        if (j - i < 4 || x[j - 1] != x[i] || y[j - 1] != y[i]) return 0;
        Loop c;
        for (int k = i; k < j - 1; ++k) c.q.push_back({labels[k], x[k], y[k]});
        c.close_label = labels[j - 1];
        in.push_back(std::move(c));
        i = j;
    }
    std::vector<Loop> contours;
    bool pinched = false;
    std::vector<const std::vector<Pt> *> others;
    const std::vector<Loop> saved = in;
    for (std::size_t k = 0; k < in.size(); ++k) {
        std::vector<std::pair<float, float>> keys;
        for (const Pt &p : in[k].q) keys.emplace_back(p.x, p.y);
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) == keys.end()) {
            contours.push_back(std::move(in[k]));
            continue;
        }
        others.clear();
        for (std::size_t m = 0; m < saved.size(); ++m)
            if (m != k) others.push_back(&saved[m].q);
        split_lobes(std::move(in[k]), others, contours);
        pinched = true;
    }
    if (!pinched) return 0;
    std::size_t total = 0;
    for (const Loop &c : contours) total += c.q.size() + 1;
    if (total > static_cast<std::size_t>(capacity)) return 1;
    int m = 0;
    for (const Loop &c : contours) {
        if (c.q.size() < 3) continue; // encloses nothing
        for (std::size_t k = 0; k <= c.q.size(); ++k) {
            const Pt &p = c.q[k % c.q.size()];
            labels[m] = k == 0 ? int16_t{12} : (k == c.q.size() ? c.close_label : p.label);
            x[m] = p.x;
            y[m] = p.y;
            ++m;
        }
    }
    n = m;
    return 0;
}

namespace {

// -1 inside the polygon of points from .. to-1, 1 outside, 0 within margin
// of its outline.
int side_of(const float *x, const float *y, int from, int to, double px, double py,
            double margin) {
    return polygon_side(
        static_cast<std::size_t>(to - from),
        [x, y, from](std::size_t k, double &px_, double &py_) {
            px_ = x[from + static_cast<int>(k)];
            py_ = y[from + static_cast<int>(k)];
        },
        px, py, margin);
}

// Signed distance of P from the line through A and B (positive on its left);
// 0 for a side shorter than a hundredth of a unit.
double line_offset(double ax, double ay, double bx, double by, double px, double py) {
    const double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.01) return 0.0;
    return (dx * (py - ay) - dy * (px - ax)) / len;
}

// How far the curve through the side from point a to point b (labels 14
// mark curve points) may stray from the side's chord: the sagitta of the
// circle through the side's ends and its neighbouring curve point; 0 for a
// straight side (no curve point at either end).
double side_sagitta(const int16_t *labels, const float *x, const float *y, int first, int last,
                    int a, int b) {
    const int sides = last - first;
    int c;
    if (labels[b] == 14)
        c = first + (b - first + 1) % sides;
    else if (labels[a] == 14)
        c = first + (a - first + sides - 1) % sides;
    else
        return 0.0;
    const double ax = x[a], ay = y[a], bx = x[b], by = y[b], cx = x[c], cy = y[c];
    const double ab = std::hypot(bx - ax, by - ay), bc = std::hypot(cx - bx, cy - by),
                 ca = std::hypot(ax - cx, ay - cy);
    const double twice_area = std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
    if (twice_area <= 1e-9 * ab * bc * ca || ab == 0.0) return 0.0;
    const double radius = ab * bc * ca / (2.0 * twice_area);
    const double half = 0.5 * ab;
    if (half >= radius) return half;
    return radius - std::sqrt(radius * radius - half * half);
}

// Whether two sides of the contour of points first..last-1 cross each other
// deeply: the ends of each lie more than margin on either side of the other's
// line. Rounding to whole units moves a point by up to 0.71, so crossings it
// makes out of sides that only touched stay below the margin. Where one side
// is straight and the other a piece of a curve, the curve may bulge beyond
// its chord by its sagitta: the straight side's ends must lie that much
// further across the chord. The sides are swept by their left ends.
bool crosses_itself(const int16_t *labels, const float *x, const float *y, int first, int last,
                    double margin) {
    const int sides = last - first;
    if (sides < 4) return false;
    struct Side {
        double xmin, xmax, ymin, ymax, sag;
        int i;
    };
    std::vector<Side> order(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const int a = first + i, b = first + (i + 1) % sides;
        order[static_cast<std::size_t>(i)] = {std::min<double>(x[a], x[b]), std::max<double>(x[a], x[b]),
                                              std::min<double>(y[a], y[b]), std::max<double>(y[a], y[b]),
                                              side_sagitta(labels, x, y, first, last, a, b), i};
    }
    std::sort(order.begin(), order.end(), [](const Side &p, const Side &q) { return p.xmin < q.xmin; });
    for (std::size_t u = 0; u < order.size(); ++u) {
        const Side &A = order[u];
        for (std::size_t v = u + 1; v < order.size() && order[v].xmin <= A.xmax; ++v) {
            const Side &B = order[v];
            if (A.ymax < B.ymin || B.ymax < A.ymin) continue;
            const int i = std::min(A.i, B.i), j = std::max(A.i, B.i);
            if (j - i < 2 || (i == 0 && j == sides - 1)) continue; // neighbours
            const int a0 = first + i, a1 = first + (i + 1) % sides;
            const int b0 = first + j, b1 = first + (j + 1) % sides;
            const double sag_i = A.i == i ? A.sag : B.sag, sag_j = A.i == i ? B.sag : A.sag;
            // The allowance goes to the curve side where the other is straight.
            const double mi = margin + (sag_j == 0.0 ? sag_i : 0.0);
            const double mj = margin + (sag_i == 0.0 ? sag_j : 0.0);
            const double ax0 = x[a0], ay0 = y[a0], ax1 = x[a1], ay1 = y[a1];
            const double bx0 = x[b0], by0 = y[b0], bx1 = x[b1], by1 = y[b1];
            const double p0 = line_offset(ax0, ay0, ax1, ay1, bx0, by0);
            const double p1 = line_offset(ax0, ay0, ax1, ay1, bx1, by1);
            const double q0 = line_offset(bx0, by0, bx1, by1, ax0, ay0);
            const double q1 = line_offset(bx0, by0, bx1, by1, ax1, ay1);
            if (std::fabs(p0) > mi && std::fabs(p1) > mi && (p0 > 0) != (p1 > 0) &&
                std::fabs(q0) > mj && std::fabs(q1) > mj && (q0 > 0) != (q1 > 0))
                return true;
        }
    }
    return false;
}

} // namespace

bool result_contours_overlap(int n, const int16_t *labels, const float *x, const float *y) {
    // Rounding to whole units moves a point by up to 0.71: points closer
    // than this to another contour's outline are not judged.
    const double kMargin = 1.5;
    std::vector<int> first, end;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        first.push_back(i);
        end.push_back(j - 1); // the closing point left out
        i = j;
    }
    const std::size_t m = first.size();
    std::vector<float> xmin(m), xmax(m), ymin(m), ymax(m);
    std::vector<double> area(m, 0.0);
    for (std::size_t c = 0; c < m; ++c) {
        xmin[c] = ymin[c] = 1e30f;
        xmax[c] = ymax[c] = -1e30f;
        for (int k = first[c]; k < end[c]; ++k) {
            const int l = k + 1 < end[c] ? k + 1 : first[c];
            xmin[c] = std::min(xmin[c], x[k]);
            xmax[c] = std::max(xmax[c], x[k]);
            ymin[c] = std::min(ymin[c], y[k]);
            ymax[c] = std::max(ymax[c], y[k]);
            area[c] += static_cast<double>(x[k]) * y[l] - static_cast<double>(x[l]) * y[k];
        }
    }
    // Depth of every contour: the contours that hold it (its corners and the
    // midpoints of its sides inside them, none outside).
    std::vector<int> depth(m, 0);
    for (std::size_t a = 0; a < m; ++a) {
        for (std::size_t b = 0; b < m; ++b) {
            if (a == b || xmin[a] > xmax[b] || xmin[b] > xmax[a] || ymin[a] > ymax[b] ||
                ymin[b] > ymax[a])
                continue;
            bool inside = false, outside = false;
            for (int k = first[a]; k < end[a] && !(inside && outside); ++k) {
                const int l = k + 1 < end[a] ? k + 1 : first[a];
                for (int half = 0; half < 2; ++half) {
                    const double px = half == 0 ? x[k] : 0.5 * (double(x[k]) + x[l]);
                    const double py = half == 0 ? y[k] : 0.5 * (double(y[k]) + y[l]);
                    // Outside the box (and its margin) is outside the contour.
                    if (px < xmin[b] - kMargin || px > xmax[b] + kMargin ||
                        py < ymin[b] - kMargin || py > ymax[b] + kMargin) {
                        outside = true;
                        continue;
                    }
                    const int v = side_of(x, y, first[b], end[b], px, py, kMargin);
                    inside = inside || v < 0;
                    outside = outside || v > 0;
                }
            }
            if (inside && outside) return true;
            if (inside) ++depth[a];
        }
    }
    // Outer contours turn counter-clockwise, holes clockwise.
    for (std::size_t c = 0; c < m; ++c)
        if (area[c] != 0.0 && (area[c] > 0.0) != (depth[c] % 2 == 0)) return true;
    // No contour crosses itself.
    for (std::size_t c = 0; c < m; ++c)
        if (crosses_itself(labels, x, y, first[c], end[c], kMargin)) return true;
    return false;
}

} // namespace tov
