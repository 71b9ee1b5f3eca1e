// The order of an outline's contours for the overlap engine: each counter
// right after the outer contour that holds it. The engine takes a contour as
// a hole only when it follows the head of its part with nothing in between
// that meets it; a counter listed after an unrelated contour starts a part of
// its own and is filled.
#include "outline/contouring/contouring.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr double kSpeck = 100.0;
constexpr double kSliver = 2.0;

struct Ring {
    int first = 0, end = 0;      // points first .. end - 1, the last repeating the first
    double area2 = 0.0;          // twice the signed area of its polygon
    float box[4] = {0, 0, 0, 0}; // xmin, xmax, ymin, ymax
    bool closed = false;
};

// Even-odd test of point (px, py) against the polygon of ring r's points.
bool point_in_ring(const Ring& r, const float* x, const float* y, double px, double py)
{
    bool in = false;
    for (int k = r.first; k + 1 < r.end; ++k) {
        const double ax = x[k], ay = y[k], bx = x[k + 1], by = y[k + 1];
        if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) in = !in;
    }
    return in;
}

double cross(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether a side of ring a meets a side of ring b (touching counts).
bool rings_meet(const Ring& a, const Ring& b, const float* x, const float* y)
{
    for (int i = a.first; i + 1 < a.end; ++i) {
        const double ax = x[i], ay = y[i], bx = x[i + 1], by = y[i + 1];
        const double lox = std::min(ax, bx), hix = std::max(ax, bx);
        const double loy = std::min(ay, by), hiy = std::max(ay, by);
        for (int j = b.first; j + 1 < b.end; ++j) {
            const double cx = x[j], cy = y[j], dx = x[j + 1], dy = y[j + 1];
            if (std::max(cx, dx) < lox || std::min(cx, dx) > hix || std::max(cy, dy) < loy ||
                std::min(cy, dy) > hiy)
                continue;
            const double d1 = cross(ax, ay, bx, by, cx, cy), d2 = cross(ax, ay, bx, by, dx, dy);
            const double d3 = cross(cx, cy, dx, dy, ax, ay), d4 = cross(cx, cy, dx, dy, bx, by);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) &&
                ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                return true;
            // A point of one lying on a side of the other.
            auto on = [](double d, double px, double py, double qx, double qy, double rx,
                         double ry) {
                return d == 0.0 && rx >= std::min(px, qx) && rx <= std::max(px, qx) &&
                       ry >= std::min(py, qy) && ry <= std::max(py, qy);
            };
            if (on(d1, ax, ay, bx, by, cx, cy) || on(d2, ax, ay, bx, by, dx, dy) ||
                on(d3, cx, cy, dx, dy, ax, ay) || on(d4, cx, cy, dx, dy, bx, by))
                return true;
        }
    }
    return false;
}

// Whether ring c lies inside ring b: its box within b's, its sides meeting
// none of b's and its points inside b.
bool ring_inside(const Ring& c, const Ring& b, const float* x, const float* y)
{
    if (c.box[0] < b.box[0] || c.box[1] > b.box[1] || c.box[2] < b.box[2] || c.box[3] > b.box[3])
        return false;
    if (rings_meet(c, b, x, y)) return false;
    for (int k = c.first; k + 1 < c.end; ++k)
        if (!point_in_ring(b, x, y, x[k], y[k])) return false;
    return true;
}

// Whether ring c lies inside ring b where it may touch b: its box within
// b's and most of the middles of its sides inside b.
bool ring_mostly_inside(const Ring& c, const Ring& b, const float* x, const float* y)
{
    if (c.box[0] < b.box[0] || c.box[1] > b.box[1] || c.box[2] < b.box[2] || c.box[3] > b.box[3])
        return false;
    int in = 0, all = 0;
    for (int k = c.first; k + 1 < c.end; ++k, ++all)
        in += point_in_ring(b, x, y, 0.5 * (static_cast<double>(x[k]) + x[k + 1]),
                            0.5 * (static_cast<double>(y[k]) + y[k + 1]));
    return 2 * in > all;
}

} // namespace

int keep_counters_after_outer_contours(int n, int16_t* labels, float* x, float* y, bool touching)
{
    std::vector<Ring> rings;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        Ring r;
        r.first = i;
        r.end = j;
        r.closed = j - i >= 4 && x[j - 1] == x[i] && y[j - 1] == y[i];
        r.box[0] = r.box[1] = x[i];
        r.box[2] = r.box[3] = y[i];
        for (int k = i; k < j; ++k) {
            r.box[0] = std::min(r.box[0], x[k]);
            r.box[1] = std::max(r.box[1], x[k]);
            r.box[2] = std::min(r.box[2], y[k]);
            r.box[3] = std::max(r.box[3], y[k]);
            if (k + 1 < j)
                r.area2 += static_cast<double>(x[k]) * y[k + 1] -
                           static_cast<double>(x[k + 1]) * y[k];
        }
        rings.push_back(r);
        i = j;
    }
    const std::size_t nr = rings.size();
    if (nr < 2) return 0;
    // The ink turns as the largest contour does; a counter turns the other
    // way and lies inside a contour of the ink, its outer contour (the
    // smallest that holds it).
    std::size_t largest = 0;
    for (std::size_t c = 1; c < nr; ++c)
        if (std::fabs(rings[c].area2) > std::fabs(rings[largest].area2)) largest = c;
    if (rings[largest].area2 == 0.0) return 0;
    const bool ink_ccw = rings[largest].area2 > 0.0;
    auto ink = [&](std::size_t c) {
        return rings[c].closed && rings[c].area2 != 0.0 && (rings[c].area2 > 0.0) == ink_ccw;
    };
    // Specks and slivers (below kSpeck square units, or thinner than
    // kSliver on average) are left where they are: the merge's reading of
    // them as holes or as ink is below the rounding of its result.
    auto speck = [&](std::size_t c) {
        double length = 0.0;
        for (int k = rings[c].first; k + 1 < rings[c].end; ++k)
            length += std::hypot(static_cast<double>(x[k + 1]) - x[k],
                                 static_cast<double>(y[k + 1]) - y[k]);
        const double area = 0.5 * std::fabs(rings[c].area2);
        return area < kSpeck || 2.0 * area < kSliver * length;
    };
    std::vector<int> outer(nr, -1);
    for (std::size_t c = 0; c < nr; ++c) {
        if (!rings[c].closed || rings[c].area2 == 0.0 || ink(c) || speck(c)) continue;
        for (std::size_t b = 0; b < nr; ++b) {
            if (b == c || !ink(b)) continue;
            if (outer[c] >= 0 && std::fabs(rings[b].area2) >=
                                     std::fabs(rings[static_cast<std::size_t>(outer[c])].area2))
                continue;
            if (touching ? ring_mostly_inside(rings[c], rings[b], x, y)
                         : ring_inside(rings[c], rings[b], x, y))
                outer[c] = static_cast<int>(b);
        }
    }
    // The engine ends a part at a contour that meets one before it in the
    // part: of counters of one outer contour that meet each other (or lie one
    // in the other), the larger stays a counter of it, the smaller keeps its
    // place.
    auto boxes_overlap = [&](std::size_t a, std::size_t b) {
        const float* p = rings[a].box;
        const float* q = rings[b].box;
        return p[0] <= q[1] && q[0] <= p[1] && p[2] <= q[3] && q[2] <= p[3];
    };
    std::vector<std::size_t> by_size;
    for (std::size_t c = 0; c < nr; ++c)
        if (outer[c] >= 0) by_size.push_back(c);
    std::stable_sort(by_size.begin(), by_size.end(), [&](std::size_t a, std::size_t b) {
        return std::fabs(rings[a].area2) > std::fabs(rings[b].area2);
    });
    std::vector<std::size_t> taken;
    for (const std::size_t c : by_size) {
        for (const std::size_t t : taken) {
            if (outer[t] != outer[c] || !boxes_overlap(c, t)) continue;
            const Ring &a = rings[c], &b = rings[t];
            if (rings_meet(a, b, x, y) || point_in_ring(b, x, y, x[a.first], y[a.first]) ||
                point_in_ring(a, x, y, x[b.first], y[b.first])) {
                outer[c] = -1;
                break;
            }
        }
        if (outer[c] >= 0) taken.push_back(c);
    }
    // Each outer contour followed by its counters, in their order; the other
    // contours where they were.
    std::vector<std::size_t> order;
    order.reserve(nr);
    for (std::size_t c = 0; c < nr; ++c) {
        if (outer[c] >= 0) continue;
        order.push_back(c);
        for (std::size_t h = 0; h < nr; ++h)
            if (outer[h] == static_cast<int>(c)) order.push_back(h);
    }
    int moved = 0;
    for (std::size_t k = 0; k < nr; ++k)
        if (order[k] != k) ++moved;
    if (moved == 0) return 0;
    const std::vector<int16_t> l0(labels, labels + n);
    const std::vector<float> x0(x, x + n), y0(y, y + n);
    int p = 0;
    for (const std::size_t c : order)
        for (int k = rings[c].first; k < rings[c].end; ++k, ++p) {
            labels[p] = l0[static_cast<std::size_t>(k)];
            x[p] = x0[static_cast<std::size_t>(k)];
            y[p] = y0[static_cast<std::size_t>(k)];
        }
    return moved;
}
