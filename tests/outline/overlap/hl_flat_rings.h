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
// (at most 2000 pieces an arc); an arc of no radius is its chord. Where a
// stored point of another contour lies within a tenth of a unit of an arc,
// the ring also passes through the arc's point at that point's angle, with a
// point on either side as far off as keeps those chords within 0.0001 of the
// arc: a corner lying on a flat arc (a counter's tip on its holder's side)
// would lie up to 0.05 past the chords, far beyond the thousandth of a unit
// the oracles allow a point past a side for its rounding, and read as
// crossing it. Elsewhere the chords keep to 0.05 (the rings stay short).
inline std::vector<FlatRing> hl_flat_rings(const tov::HlContourSet &set) {
    const double two_pi = 2 * std::acos(-1.0);
    const double band = 0.1;
    // Each contour's box, to pass over those far from an arc.
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (int c = 1; c <= set.contour_count; ++c) {
        Box b{1e300, 1e300, -1e300, -1e300};
        for (int p = set.contour_first(c); p <= set.contour_last(c); ++p) {
            b.x0 = std::min(b.x0, double(set.x[p - 1]));
            b.y0 = std::min(b.y0, double(set.y[p - 1]));
            b.x1 = std::max(b.x1, double(set.x[p - 1]));
            b.y1 = std::max(b.y1, double(set.y[p - 1]));
        }
        boxes.push_back(b);
    }
    std::vector<FlatRing> rings;
    std::vector<double> at;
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
            at.clear();
            for (int i = 1; i < k; ++i) at.push_back(static_cast<double>(i) / k);
            // The points of other contours on the arc, as fractions of its
            // sweep, with their neighbours a fine step away.
            if (std::fabs(sweep) > 0) {
                const double fine =
                    2 * std::acos(std::max(0.0, 1 - 1e-4 / std::max(rad, 1e-4))) / std::fabs(sweep);
                const double bx0 = cx - rad - band, bx1 = cx + rad + band;
                const double by0 = cy - rad - band, by1 = cy + rad + band;
                const double lo = std::min(ax, double(set.x[q - 1])), hi = std::max(ax, double(set.x[q - 1]));
                const double lo_y = std::min(ay, double(set.y[q - 1])), hi_y = std::max(ay, double(set.y[q - 1]));
                // A short arc lies within its chord's box grown by its height.
                const double rise = std::fabs(sweep) < 3 ? rad * (1 - std::cos(sweep / 2)) + band : 2 * rad;
                const double x0 = std::max(bx0, lo - rise), x1 = std::min(bx1, hi + rise);
                const double y0 = std::max(by0, lo_y - rise), y1 = std::min(by1, hi_y + rise);
                for (int d = 1; d <= set.contour_count; ++d) {
                    const Box &b = boxes[d - 1];
                    if (d == c || b.x1 < x0 || b.x0 > x1 || b.y1 < y0 || b.y0 > y1) continue;
                    for (int v = set.contour_first(d); v <= set.contour_last(d); ++v) {
                        const double vx = set.x[v - 1], vy = set.y[v - 1];
                        if (vx < x0 || vx > x1 || vy < y0 || vy > y1) continue;
                        if (std::fabs(std::hypot(vx - cx, vy - cy) - rad) > band) continue;
                        double u = std::atan2(vy - cy, vx - cx) - a0;
                        if (sweep > 0)
                            while (u < 0) u += two_pi;
                        else
                            while (u > 0) u -= two_pi;
                        u /= sweep;
                        if (u <= 0 || u >= 1) continue;
                        for (const double w : {u - fine, u, u + fine})
                            if (w > 0 && w < 1) at.push_back(w);
                    }
                }
                if (at.size() >= static_cast<size_t>(k)) std::sort(at.begin(), at.end());
            }
            for (const double w : at) {
                const double a = a0 + sweep * w;
                ring.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
            }
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

// Python for the shapely oracles, put before a script: how a set of
// contours (rings of points) reads as a region.
// - winding_numbers(rings, points): the total winding number of all the
//   rings about each of many points at once; winding(ring, p) of one ring.
// - nonzero_region(rings): the nonzero-winding region of all the rings
//   together, the faces of their arrangement whose total winding number is
//   not zero (the arrangement is built once).
// - letter_region(rings): the region a letter's contours mean. Each contour
//   is ink where it winds, whichever way it turns (a stroke drawn inside out
//   is ink, also where it lies across another stroke: the strokes of a letter
//   turn either way, and nonzero winding of them all would cut holes where
//   strokes of opposite turns overlap), but for the counters: a contour
//   turning against the largest one that lies inside a simple ink contour is
//   read together with the smallest such contour by nonzero winding (a hole
//   in it); an ink contour that crosses itself only in faces thinner than a
//   tenth of a unit (a side or a tip passing a hair across its own side, a
//   touch within the contact band) counts as simple there. Such a counter
//   may cross itself where every face of it winds one way (a counter with a
//   twist); one whose faces wind both ways (a needle-thin piece folded over
//   itself) is a stroke piece. With crossed_holders, an ink contour that
//   crosses itself holds the counters lying within its own winding as well
//   (a contour round a letter's whole ink whose side a needle tip folds back
//   across): they are read with it by nonzero winding, its loops turning
//   against it staying ink.
inline const char *const kPyWindingRegion = R"PY(
import numpy as np
from shapely.geometry import Polygon, LineString, LinearRing
from shapely.ops import unary_union, polygonize

def winding_numbers(rings, points):
    p = np.asarray(points, dtype=float).reshape(-1, 2)
    w = np.zeros(len(p), dtype=np.int64)
    rs = [np.asarray(r, dtype=float).reshape(-1, 2) for r in rings if len(r) >= 2]
    if not rs or not len(p): return w
    a = np.concatenate(rs)
    b = np.concatenate([np.roll(r, -1, axis=0) for r in rs])
    x, y = p[:, :1], p[:, 1:]
    step = max(1, 4000000 // len(p))
    for k in range(0, len(a), step):
        ax, ay = a[k:k + step, 0], a[k:k + step, 1]
        bx, by = b[k:k + step, 0], b[k:k + step, 1]
        c = (bx - ax) * (y - ay) - (x - ax) * (by - ay)
        up = (ay <= y) & (by > y) & (c > 0)
        down = (ay > y) & (by <= y) & (c < 0)
        w += up.sum(axis=1) - down.sum(axis=1)
    return w

def winding(ring, p):
    return int(winding_numbers([ring], [p])[0])

def nonzero_region(rings):
    rs = [list(r) for r in rings if len(r) >= 3]
    if not rs: return Polygon()
    if len(rs) == 1:
        poly = Polygon(rs[0])
        if poly.is_valid: return poly
    lines = unary_union([LineString(r + r[:1]) for r in rs])
    faces = [f for f in polygonize(lines) if f.area > 1e-9]
    if not faces: return Polygon()
    w = winding_numbers(rs, [f.representative_point().coords[0] for f in faces])
    keep = [f for f, k in zip(faces, w) if k != 0]
    return unary_union(keep) if keep else Polygon()

def signed_area(ring):
    a = np.asarray(ring, dtype=float).reshape(-1, 2)
    b = np.roll(a, -1, axis=0)
    return float(np.sum(a[:, 0] * b[:, 1] - b[:, 0] * a[:, 1])) / 2

def turns_one_way(ring):
    # whether every face of a contour that crosses itself winds one way
    lines = unary_union([LineString(ring + ring[:1])])
    faces = [f for f in polygonize(lines) if f.area > 1e-9]
    w = winding_numbers([ring], [f.representative_point().coords[0] for f in faces])
    return bool(len(w)) and (all(k >= 0 for k in w) or all(k <= 0 for k in w))

def crosses_by_a_hair(ring):
    # whether every face of a contour that crosses itself, but for its
    # largest, is thinner than the contact band (a tenth of a unit): such
    # crossings are touches, and the contour may hold counters
    lines = unary_union([LineString(ring + ring[:1])])
    faces = sorted((f for f in polygonize(lines) if f.area > 1e-9), key=lambda f: -f.area)
    return len(faces) > 1 and all(f.buffer(-0.05).is_empty for f in faces[1:])

def within_but_for_a_hair(inner, outer):
    # whether a contour that is not within another lies within it but for
    # corners a hair past the other's side: every face of it outside the
    # other fits within the contact band (a tenth of a unit across) and lies
    # no farther than a thousandth of a unit out (the rounding of points on
    # coordinates of thousands). Such a corner lies on the side, and the
    # other holds the contour; one that comes out further, or runs along the
    # other's side a hair outside it, crosses it.
    a, b = inner.bounds, outer.bounds
    if a[0] < b[0] - 0.001 or a[1] < b[1] - 0.001 or a[2] > b[2] + 0.001 or a[3] > b[3] + 0.001:
        return False
    out = inner.difference(outer)
    for f in getattr(out, 'geoms', [out]):
        if f.is_empty: continue
        if f.bounds[2] - f.bounds[0] >= 0.1 or f.bounds[3] - f.bounds[1] >= 0.1: return False
    return outer.buffer(0.001).contains(inner)

def letter_region(rings, crossed_holders=False):
    rs = [list(r) for r in rings if len(r) >= 3]
    if not rs: return Polygon()
    turn = [signed_area(r) > 0 for r in rs]
    big = max(range(len(rs)), key=lambda k: abs(signed_area(rs[k])))
    truly = [LinearRing(r).is_simple for r in rs]
    simple = [truly[k] or crosses_by_a_hair(r) for k, r in enumerate(rs)]
    alone = [Polygon(r) if truly[k] else nonzero_region([r]) for k, r in enumerate(rs)]
    ink = [k for k in range(len(rs)) if turn[k] == turn[big] and (simple[k] or crossed_holders)]
    owner = {}
    for k in range(len(rs)):
        if turn[k] == turn[big] or not (simple[k] or turns_one_way(rs[k])): continue
        held = [b for b in ink if alone[b].contains(alone[k]) or
                within_but_for_a_hair(alone[k], alone[b])]
        if held: owner[k] = min(held, key=lambda b: alone[b].area)
    parts = []
    for k in range(len(rs)):
        if k in owner: continue
        cut = [rs[h] for h in owner if owner[h] == k]
        parts.append(nonzero_region([rs[k]] + cut) if cut else alone[k])
    return unary_union(parts)

def thick_where_far(want, got, far=3.0, wide=3.0):
    # Whether some piece of the regions between the two boundaries holds a
    # disc `wide` units across and reaches farther than `far` from the other
    # boundary along its own: each point of a piece's boundary lies on one
    # of the two and is read against the other. A piece narrower than that
    # may run along any length; a wider one may lie where the boundaries
    # stay within `far` of each other.
    d = want.symmetric_difference(got)
    for piece in getattr(d, "geoms", [d]):
        if piece.area <= 1e-3 or piece.buffer(-wide / 2).area <= 1e-3: continue
        for ring in [piece.exterior] + list(piece.interiors):
            steps = max(8, int(ring.length / 0.25))
            for k in range(steps):
                q = ring.interpolate(k * ring.length / steps)
                if max(want.boundary.distance(q), got.boundary.distance(q)) > far:
                    return True
    return False
)PY";

} // namespace tov_test
