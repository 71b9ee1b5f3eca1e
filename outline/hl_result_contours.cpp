// Final order and turn of the contours of a finished result outline: every
// outer contour is followed by the holes nested directly inside it, and every
// contour turns by its depth (outer contours counter-clockwise, holes
// clockwise), so that the region lies on the left of every contour.
#include "outline/hl_contour_set_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tov {

namespace {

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
    // Turn by depth: an outer contour (even depth) counter-clockwise, a hole
    // clockwise. The start point stays; the closing point keeps its label.
    for (int q = 0; q < m; ++q) {
        const int f = cs[q].first, l = cs[q].second - 1;
        double a = 0.0;
        for (int i = f; i < l; ++i)
            a += static_cast<double>(x[i]) * y[i + 1] - static_cast<double>(x[i + 1]) * y[i];
        if (a == 0.0 || (a > 0.0) == (depth[q] % 2 == 0)) continue;
        std::reverse(labels + f + 1, labels + l);
        std::reverse(x + f + 1, x + l);
        std::reverse(y + f + 1, y + l);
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

} // namespace tov
