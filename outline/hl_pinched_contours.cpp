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
#include "outline/overlap_engine.h"

#include <algorithm>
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

// Splits a loop into its lobes.
void split_lobes(Loop c, std::vector<Loop> &out) {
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
            if (flat(lobe) || flat(rest) || (lobe * total > 0.0 && rest * total > 0.0)) {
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
            split_lobes(std::move(l), out);
            q.swap(remain);
        }
    }
    out.push_back(std::move(c));
}

} // namespace

int split_pinched_contours(int capacity, int &n, int16_t *labels, float *x, float *y) {
    std::vector<Loop> contours;
    bool pinched = false;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12) ++j;
        // Only closed contours of at least three points are looked at.
        if (j - i < 4 || x[j - 1] != x[i] || y[j - 1] != y[i]) return 0;
        Loop c;
        for (int k = i; k < j - 1; ++k) c.q.push_back({labels[k], x[k], y[k]});
        c.close_label = labels[j - 1];
        std::vector<std::pair<float, float>> keys;
        for (const Pt &p : c.q) keys.emplace_back(p.x, p.y);
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) {
            split_lobes(std::move(c), contours);
            pinched = true;
        } else {
            contours.push_back(std::move(c));
        }
        i = j;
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

} // namespace tov
