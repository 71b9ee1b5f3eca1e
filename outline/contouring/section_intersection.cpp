// Where two sections of a digitised outline cross: straight segments, or the biarcs through
// their end points and end tangents when an end is a curve point.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The box around the lens of the piece from (ax, ay) to (bx, by): the points within its chord
// + tolerance of both its ends lie in [max(ends) - R, min(ends) + R] per axis for R at least
// chord + tolerance, here with margins far beyond the rounding of the lengths and distances
// that lens_candidate_check compares. The box goes into the section's box: the first piece's
// makes it, a further piece's widens it.
void add_lens_box(float ax, float ay, float bx, float by, OutlineSection* s, bool first)
{
    const float magnitude = std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by);
    const float dx = bx - ax, dy = by - ay;
    const float r = (std::sqrt(dx * dx + dy * dy) + std::fabs(contour_common.contour_tolerance)) *
                        1.001f +
                    0.01f + 4e-6f * magnitude;
    const float x0 = std::max(ax, bx) - r, x1 = std::min(ax, bx) + r;
    const float y0 = std::max(ay, by) - r, y1 = std::min(ay, by) + r;
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) {
        // A piece of unknown place: the crossings may lie anywhere.
        s->box_x0 = s->box_y0 = -INFINITY;
        s->box_x1 = s->box_y1 = INFINITY;
    } else if (first) {
        s->box_x0 = x0;
        s->box_x1 = x1;
        s->box_y0 = y0;
        s->box_y1 = y1;
    } else {
        s->box_x0 = std::min(s->box_x0, x0);
        s->box_x1 = std::max(s->box_x1, x1);
        s->box_y0 = std::min(s->box_y0, y0);
        s->box_y1 = std::max(s->box_y1, y1);
    }
}

} // namespace

void outline_section(const int16_t* kinds, const float* x, const float* y, const float* tx,
                     const float* ty, const float* corner, int p, int q, OutlineSection* out)
{
    OutlineSection& s = *out;
    s = OutlineSection{};
    s.x1 = x[p - 1];
    s.y1 = y[p - 1];
    s.x2 = x[q - 1];
    s.y2 = y[q - 1];
    float t1x = tx[p - 1], t1y = ty[p - 1], t2x = tx[q - 1], t2y = ty[q - 1];
    if (kinds[q - 1] == 13) {
        if (p == 1 || p < 2) {
            float len;
            unit_vector(s.x1, s.y1, s.x2, s.y2, &len, &t2x, &t2y);
        } else {
            t2x = corner[p - 2];
            t2y = corner[p - 1];
        }
    }
    if (kinds[p - 1] == 14 || kinds[q - 1] == 14) {
        int st = 0;
        tangent_intersection(s.x1, s.y1, t1x, t1y, s.x2, s.y2, t2x, t2y, &s.jx, &s.jy, &s.r1,
                             &s.c1x, &s.c1y, &s.r2, &s.c2x, &s.c2y, &st);
        s.arc = st == 0;
    }
    // A crossing lies within the lenses of a piece of each section (lens_candidate_check),
    // or, between straight sections, where their boxes grown by the tolerance overlap, which
    // lies inside their lens boxes.
    if (s.arc) {
        add_lens_box(s.x1, s.y1, s.jx, s.jy, &s, true);
        add_lens_box(s.jx, s.jy, s.x2, s.y2, &s, false);
    } else {
        add_lens_box(s.x1, s.y1, s.x2, s.y2, &s, true);
    }
}

namespace {

// A circle-line candidate pair checked against the two pieces; with swap the second
// candidate is tried first.
bool accept(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy,
            float e1x, float e1y, float e2x, float e2y, bool swap, float* px, float* py)
{
    if (swap) {
        std::swap(e1x, e2x);
        std::swap(e1y, e2y);
    }
    return lens_candidate_check(ax, ay, bx, by, cx, cy, dx, dy, e1x, e1y, e2x, e2y, px, py) == 0;
}

bool rounds_to(float ex, float ey, float px, float py)
{
    return nint_f32(ex) == nint_f32(px) && nint_f32(ey) == nint_f32(py);
}

} // namespace

void section_intersection(const int16_t* kinds, const float* x, const float* y,
                          const float* tangent_x, const float* tangent_y,
                          const float* corner_tangent, int p, int q, int r, int s, float* px,
                          float* py, int* status)
{
    OutlineSection a, b;
    outline_section(kinds, x, y, tangent_x, tangent_y, corner_tangent, p, q, &a);
    outline_section(kinds, x, y, tangent_x, tangent_y, corner_tangent, r, s, &b);
    outline_sections_intersection(kinds, a, b, p, q, r, s, px, py, status);
}

void outline_sections_intersection(const int16_t* kinds, const OutlineSection& a,
                                   const OutlineSection& b, int p, int q, int r, int s,
                                   float* px, float* py, int* status)
{
    *status = 1;
    if (sections_apart(a, b))
        return;
    float xa, ya, xb, yb;
    int st = 0;
    if (!a.arc && !b.arc) {
        int code = 0;
        float cx = 0, cy = 0;
        segments_intersect_ends(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, &cx, &cy, &code);
        // Crossings, touches and overlaps (codes 2 to 11) all count as found.
        if (code >= 2 && code <= 11) {
            *px = cx;
            *py = cy;
            *status = 0;
        }
        return;
    }
    // A piece of one section meets a piece of the other only where their lenses do
    // (lens_candidate_check).
    if (a.arc && !b.arc) {
        st = 0;
        if (lenses_may_meet(a.x1, a.y1, a.jx, a.jy, b.x1, b.y1, b.x2, b.y2))
            circle_line_intersection(a.c1x, a.c1y, a.r1, b.x1, b.y1, b.x2, b.y2, &xa, &ya, &xb, &yb, &st);
        if (st == 1) {
            bool swap = kinds[p - 1] == 12 && a.x1 == b.x2 && a.y1 == b.y2 &&
                        rounds_to(xa, ya, a.x1, a.y1);
            if (accept(a.x1, a.y1, a.jx, a.jy, b.x1, b.y1, b.x2, b.y2, xa, ya, xb, yb, swap, px, py)) {
                *status = 0;
                return;
            }
        }
        if (!lenses_may_meet(a.jx, a.jy, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2))
            return;
        circle_line_intersection(a.c2x, a.c2y, a.r2, b.x1, b.y1, b.x2, b.y2, &xa, &ya, &xb, &yb, &st);
        if (st != 1)
            return;
        bool swap = false;
        if (q == r)
            swap = rounds_to(xa, ya, a.x2, a.y2);
        else if (kinds[r - 1] == 12 && a.x2 == b.x1 && a.y2 == b.y1)
            swap = rounds_to(xa, ya, a.x2, a.y2);
        if (accept(a.jx, a.jy, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, xa, ya, xb, yb, swap, px, py))
            *status = 0;
        return;
    }
    if (!a.arc && b.arc) {
        st = 0;
        if (lenses_may_meet(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.jx, b.jy))
            circle_line_intersection(b.c1x, b.c1y, b.r1, a.x1, a.y1, a.x2, a.y2, &xa, &ya, &xb, &yb, &st);
        if (st == 1) {
            bool swap = false;
            if (q == r)
                swap = rounds_to(xa, ya, a.x2, a.y2);
            else if (kinds[r - 1] == 12 && a.x2 == b.x1 && a.y2 == b.y1)
                swap = rounds_to(xa, ya, a.x2, a.y2);
            if (accept(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.jx, b.jy, xa, ya, xb, yb, swap, px, py)) {
                *status = 0;
                return;
            }
        }
        if (!lenses_may_meet(a.x1, a.y1, a.x2, a.y2, b.jx, b.jy, b.x2, b.y2))
            return;
        circle_line_intersection(b.c2x, b.c2y, b.r2, a.x1, a.y1, a.x2, a.y2, &xa, &ya, &xb, &yb, &st);
        if (st != 1)
            return;
        bool swap = kinds[p - 1] == 12 && a.x1 == b.x2 && a.y1 == b.y2 &&
                    rounds_to(xa, ya, a.x1, a.y1);
        if (accept(a.x1, a.y1, a.x2, a.y2, b.jx, b.jy, b.x2, b.y2, xa, ya, xb, yb, swap, px, py))
            *status = 0;
        return;
    }
    // Both arcs: the four circle pairs in a fixed order.
    struct Pair {
        float cx1, cy1, r1, cx2, cy2, r2;
        float ax, ay, bx, by, cx, cy, dx, dy;
    };
    const Pair pairs[4] = {
        {a.c2x, a.c2y, a.r2, b.c2x, b.c2y, b.r2, a.jx, a.jy, a.x2, a.y2, b.jx, b.jy, b.x2, b.y2},
        {a.c1x, a.c1y, a.r1, b.c2x, b.c2y, b.r2, a.x1, a.y1, a.jx, a.jy, b.jx, b.jy, b.x2, b.y2},
        {a.c2x, a.c2y, a.r2, b.c1x, b.c1y, b.r1, a.jx, a.jy, a.x2, a.y2, b.x1, b.y1, b.jx, b.jy},
        {a.c1x, a.c1y, a.r1, b.c1x, b.c1y, b.r1, a.x1, a.y1, a.jx, a.jy, b.x1, b.y1, b.jx, b.jy},
    };
    for (const Pair& c : pairs) {
        if (!lenses_may_meet(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy))
            continue;
        circle_intersection(c.cx1, c.cy1, c.r1, 0, c.cx2, c.cy2, c.r2, &xa, &ya, &xb, &yb, &st);
        if (st != 2)
            continue;
        if (accept(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy, xa, ya, xb, yb, false, px, py)) {
            *status = 0;
            return;
        }
    }
}
