// The contours of an outline as the overlap engine reads them, for oracles
// that compare regions: each contour a ring of points, each arc flattened.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "outline/overlap/overlap.h"

namespace tov_test {

using FlatRing = std::vector<std::pair<double, double>>;

// The rings of a loaded contour set, every arc followed to within 0.05 units
// (at most 2000 pieces an arc); an arc of no radius is its chord.
inline std::vector<FlatRing> hl_flat_rings(const tov::HlContourSet &set) {
    const double two_pi = 2 * std::acos(-1.0);
    std::vector<FlatRing> rings;
    for (int c = 1; c <= set.contour_count; ++c) {
        FlatRing ring;
        const int f = set.contour_first(c), l = set.contour_last(c);
        for (int p = f; p <= l; ++p) {
            const int q = p < l ? p + 1 : f;
            const double ax = set.x[p - 1], ay = set.y[p - 1];
            ring.push_back({ax, ay});
            if (set.kind[p - 1] % 10 != 1 || set.r[p - 1] == 0.f) continue;
            const double cx = set.cx[p - 1], cy = set.cy[p - 1], r = set.r[p - 1];
            const double a0 = std::atan2(ay - cy, ax - cx);
            double sweep = std::atan2(set.y[q - 1] - cy, set.x[q - 1] - cx) - a0;
            if (r > 0)
                while (sweep < 0) sweep += two_pi;
            else
                while (sweep > 0) sweep -= two_pi;
            const double step = 2 * std::acos(std::max(0.0, 1 - 0.05 / std::fabs(r)));
            const int k = std::min(
                2000, std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / std::max(step, 1e-6)))));
            const double rad = std::hypot(ax - cx, ay - cy);
            for (int i = 1; i < k; ++i) {
                const double a = a0 + sweep * i / k;
                ring.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
            }
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

// Python for the shapely oracles, put before a script (which imports
// Polygon, LineString, unary_union and polygonize): the winding number of a
// ring about a point, and the region a ring that may cross itself winds
// (nonzero rule).
inline const char *const kPyWindingRegion = R"PY(
def winding(ring, p):
    x, y = p
    w = 0
    for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
        c = (bx - ax) * (y - ay) - (x - ax) * (by - ay)
        if ay <= y < by and c > 0: w += 1
        elif by <= y < ay and c < 0: w -= 1
    return w
def nonzero_region(ring):
    poly = Polygon(ring)
    if poly.is_valid: return poly
    faces = polygonize(unary_union(LineString(ring + ring[:1])))
    keep = [f for f in faces if winding(ring, f.representative_point().coords[0]) != 0]
    return unary_union(keep) if keep else Polygon()
)PY";

} // namespace tov_test
