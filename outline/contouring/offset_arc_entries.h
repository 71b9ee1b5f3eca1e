// The entries of the offset arc list as its loop cutting reads them, and the crossing of two
// entries (internal to the contouring).
#ifndef TOV_OUTLINE_CONTOURING_OFFSET_ARC_ENTRIES_H
#define TOV_OUTLINE_CONTOURING_OFFSET_ARC_ENTRIES_H

#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"

#include <cmath>
#include <cstdint>

namespace offset_arcs {

inline int entry_kind(int16_t code)
{
    return code / 16;
}

inline bool is_arc(int16_t code)
{
    return entry_kind(code) >= 3;
}

// One entry while a contour is spliced: its end point, code, radius and (for arcs) the centre
// of its circle, from which its vector is set once its start point is known.
struct Entry {
    int16_t code;
    float x, y, cx, cy, r;
};

inline Entry entry_at(const OffsetArcList& l, int e)
{
    Entry en{l.code[e - 1], l.x[e - 1], l.y[e - 1], 0.0f, 0.0f, l.r[e - 1]};
    if (is_arc(en.code) && e >= 2) {
        en.cx = l.x[e - 2] - l.vx[e - 1];
        en.cy = l.y[e - 2] - l.vy[e - 1];
    }
    return en;
}

// lenses_may_meet, written out where the crossing of two entries asks it.
inline bool lenses_meet(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                        float dy)
{
    const float t = contour_common.contour_tolerance;
    auto dist2 = [](float px, float py, float qx, float qy) {
        const double ex = static_cast<double>(px) - qx, ey = static_cast<double>(py) - qy;
        return ex * ex + ey * ey;
    };
    const double r = (std::sqrt(dist2(ax, ay, bx, by)) + std::sqrt(dist2(cx, cy, dx, dy)) +
                      2.0 * std::fabs(static_cast<double>(t))) *
                         1.0001 +
                     0.001;
    const double r2 = r * r;
    // NaN distances compare false and never rule a meeting out.
    return !(dist2(ax, ay, cx, cy) > r2 || dist2(ax, ay, dx, dy) > r2 ||
             dist2(bx, by, cx, cy) > r2 || dist2(bx, by, dx, dy) > r2);
}

// Whether the crossing of the arc entry from (p1x, p1y) to (p2x, p2y) on its circle (centre
// (ccx, ccy), radius r) with the line of the straight entry from (l1x, l1y) to (l2x, l2y) can
// pass lens_candidate_check: false when an end of the arc lies further from that line than the
// arc's lens radius (chord + tolerance) and a margin. Every point circle_line_intersection
// gives lies on the line but for its rounding, and the check takes one only within the lens
// radius of both ends of the arc (and within the straight entry's own of its ends), so neither
// end of the arc can lie further off the line than that radius and the point's distance off
// it. The lens radius is taken long, from the chord's |dx| + |dy| and a factor far beyond the
// rounding of the check; the margin, 1e-4 of the magnitudes of the line's first point, the
// centre, the radius and both radii, lies far beyond the rounding of a point of the line's
// equation, of the foot of the centre on the line and of the cross products here (for an end
// further from the line's first point than both radii together the check takes no point).
// Between the sides of a stroke (entries far apart along the contour whose boxes meet) this
// rules most pairs out before the circle is cut. true where a value is not finite.
inline bool arc_may_meet_line(float p1x, float p1y, float p2x, float p2y, float ccx, float ccy,
                              float r, float l1x, float l1y, float l2x, float l2y)
{
    const double ldx = static_cast<double>(l2x) - l1x, ldy = static_cast<double>(l2y) - l1y;
    const double len2 = ldx * ldx + ldy * ldy;
    const double t = std::fabs(static_cast<double>(contour_common.contour_tolerance));
    const double reach_arc = (std::fabs(static_cast<double>(p2x) - p1x) +
                              std::fabs(static_cast<double>(p2y) - p1y) + t) *
                             1.00001;
    const double near2 = reach_arc * reach_arc * len2;
    // The distance of an end of the arc from the line, times the line's length: beyond the
    // radius with the margin (the margin read only past the radius alone; a value not
    // finite passes).
    double b2 = -1.0;
    const auto beyond = [&](double c) {
        if (!(c * c > near2))
            return false;
        if (b2 < 0.0) {
            const double reach_line = std::fabs(ldx) + std::fabs(ldy) + t;
            const double scale = 1.0 + std::fabs(static_cast<double>(l1x)) + std::fabs(l1y) +
                                 std::fabs(ccx) + std::fabs(ccy) + std::fabs(r) + reach_arc +
                                 reach_line;
            const double bound = reach_arc + 1e-4 * scale;
            b2 = bound * bound * len2;
        }
        return std::isfinite(b2) && std::isfinite(c) && c * c > b2;
    };
    if (beyond(ldx * (static_cast<double>(p1y) - l1y) - ldy * (static_cast<double>(p1x) - l1x)))
        return false;
    return !beyond(ldx * (static_cast<double>(p2y) - l1y) -
                   ldy * (static_cast<double>(p2x) - l1x));
}

// arc_entries_intersect, written out where the loop cutter scans the entries (called there
// for most entries the boxes pass, nearly all of them without a crossing).
inline __attribute__((always_inline)) int entries_cross(const OffsetArcList& l, int q, int e,
                                                        int r, int s, float* cx, float* cy)
{
    const float ax = l.x[q - 1], ay = l.y[q - 1], bx = l.x[e - 1], by = l.y[e - 1];
    const float c_x = l.x[r - 1], c_y = l.y[r - 1], dx = l.x[s - 1], dy = l.y[s - 1];
    const bool at_end = (*cx == ax && *cy == ay) || (*cx == bx && *cy == by) ||
                        (*cx == c_x && *cy == c_y) || (*cx == dx && *cy == dy);
    const bool arc1 = !at_end && is_arc(l.code[e - 1]);
    const bool arc2 = !at_end && is_arc(l.code[s - 1]);
    float e1x = 0, e1y = 0, e2x = 0, e2y = 0;
    if (arc1 || arc2) {
        // Each test below only rules out pairs that have no crossing, so their order is
        // free: the most selective first. An arc against a straight entry: the arc's ends
        // must lie near the line.
        if (arc1 != arc2) {
            const Entry arc = arc1 ? entry_at(l, e) : entry_at(l, s);
            const bool met = arc1 ? arc_may_meet_line(ax, ay, bx, by, arc.cx, arc.cy, arc.r,
                                                      c_x, c_y, dx, dy)
                                  : arc_may_meet_line(c_x, c_y, dx, dy, arc.cx, arc.cy, arc.r,
                                                      ax, ay, bx, by);
            if (!met)
                return 1;
        }
        // A crossing is taken only within chord length + tolerance of the
        // ends of both entries (lens_candidate_check), so two entries whose
        // starts lie further apart than both reaches together have none. The
        // reaches are bounded by the chords' |dx| + |dy|, with a margin for
        // rounding.
        const float t = contour_common.contour_tolerance;
        const float reach = std::fabs(bx - ax) + std::fabs(by - ay) + std::fabs(dx - c_x) +
                            std::fabs(dy - c_y) + 2.0f * t;
        const float limit = reach * 1.001f + 0.01f;
        if (std::fabs(c_x - ax) > limit || std::fabs(c_y - ay) > limit)
            return 1;
        // Nor when an end of one lies further from an end of the other than
        // the two lens radii (chord + tolerance) together, with a margin for
        // the rounding of the lens test.
        if (!lenses_meet(ax, ay, bx, by, c_x, c_y, dx, dy))
            return 1;
    }
    if (!arc1 && !arc2) {
        float xs = 0, ys = 0;
        int code = 0;
        segments_intersect_ends(ax, ay, bx, by, c_x, c_y, dx, dy, &xs, &ys, &code);
        if (code > 1) {
            *cx = xs;
            *cy = ys;
            return 0;
        }
        return 1;
    }
    if (arc1 != arc2) {
        // The arc's circle against the straight segment's line.
        const Entry arc = arc1 ? entry_at(l, e) : entry_at(l, s);
        const float lx1 = arc1 ? c_x : ax, ly1 = arc1 ? c_y : ay;
        const float lx2 = arc1 ? dx : bx, ly2 = arc1 ? dy : by;
        int st = 0;
        circle_line_intersection(arc.cx, arc.cy, arc.r, lx1, ly1, lx2, ly2, &e1x, &e1y, &e2x,
                                 &e2y, &st);
        if (st <= 0)
            return 1;
    } else {
        const Entry a = entry_at(l, e), b = entry_at(l, s);
        int st = 0;
        circle_intersection(a.cx, a.cy, a.r, entry_kind(a.code) == 3 ? -1 : 1, b.cx, b.cy, b.r,
                            &e1x, &e1y, &e2x, &e2y, &st);
        if (st != 2)
            return 1;
    }
    float px = 0, py = 0;
    if (lens_candidate_check(ax, ay, bx, by, c_x, c_y, dx, dy, e1x, e1y, e2x, e2y, &px, &py) !=
        0)
        return 1;
    *cx = px;
    *cy = py;
    return 0;
}

} // namespace offset_arcs

#endif
