// Recipes of the lowercase letters n to z, and the table of all recipes.
// Model points and stroke parts are named as in letters_a_m.cpp.
#include "generator/generator_internal.h"

#include <cmath>

#include "outline/geometry/geometry.h"

namespace {

// The vertex M of v (at the lowest point of bowl circle 1) and the inner
// corner X between its arms (c2 when the arms' inner edges do not meet).
void v_geometry(const letter_builder& b, const pen_model* m, float* mx, float* my, float* xx,
                float* xy)
{
    *mx = (b.x(145) + b.x(99)) / 2;
    *my = m->c1y - m->radius;
    float len = 0, u1x = 1, u1y = 0, u2x = 1, u2y = 0;
    unit_vector(*mx, *my, b.x(156), b.y(156), &len, &u1x, &u1y);
    unit_vector(*mx, *my, b.x(150), b.y(150), &len, &u2x, &u2y);
    if (!lines_meet(m, b.x(155), b.y(155), b.x(155) + u1x, b.y(155) + u1y, b.x(151), b.y(151),
                    b.x(151) + u2x, b.y(151) + u2y, xx, xy)) {
        *xx = m->c2x;
        *xy = m->c2y;
    }
}

// One v contour: 150 · S14|– · 151 · X · 155 · S15|– · 156 · M · 150.
void v_contour(letter_builder& b, float mx, float my, float xx, float xy)
{
    b.start(150);
    b.part_style(14, -1);
    b.point(151);
    b.at(xx, xy);
    b.point(155);
    b.part_style(15, -1);
    b.point(156);
    b.at(mx, my);
    b.close();
}

// The arms of a v whose points start at `base` (150, 151, X, 155, 156, M,
// 150) are cut at the x-height line, and the top serif triangles set on them.
int v_serifs(letter_outline* out, const pen_model* m, int base, float y55)
{
    const letter_reach reach = reach_of_letter(m, out);
    outline_line_x_at_y(reach, out, base + 5, base + 0, y55);
    outline_copy_point(out, base + 6, base + 0);
    outline_line_x_at_y(reach, out, base + 2, base + 1, y55);
    outline_line_x_at_y(reach, out, base + 2, base + 3, y55);
    outline_line_x_at_y(reach, out, base + 5, base + 4, y55);
    int st = outline_diagonal_stroke_end(reach, 2, out, base + 2, base + 1, base + 0, &m->triangles);
    if (st != GEN_OK) return st;
    return outline_diagonal_stroke_end(reach, 1, out, base + 2, base + 3, base + 4, &m->triangles);
}

// Puts a corner at (px, py) before index `at`, moving the points from there
// on one place up; false (the outline unchanged, its status
// GEN_OUTLINE_FULL) when the outline has no room.
bool insert_corner(letter_outline* out, int at, float px, float py)
{
    if (at < 0 || at > out->count) return false;
    if (out->count >= kLetterCapacity) {
        out->status = GEN_OUTLINE_FULL;
        return false;
    }
    for (int i = out->count; i > at; --i) {
        out->labels[i] = out->labels[i - 1];
        out->x[i] = out->x[i - 1];
        out->y[i] = out->y[i - 1];
    }
    out->labels[at] = 13;
    out->x[at] = px;
    out->y[at] = py;
    ++out->count;
    return true;
}

// Takes the point at index `at` out of the outline.
void remove_point(letter_outline* out, int at)
{
    if (at < 0 || at >= out->count) return;
    for (int i = at; i + 1 < out->count; ++i) {
        out->labels[i] = out->labels[i + 1];
        out->x[i] = out->x[i + 1];
        out->y[i] = out->y[i + 1];
    }
    --out->count;
}

// Which side of the line a-b the point p lies on: > 0 left, < 0 right.
double side_of(const letter_outline* out, int a, int b, int p)
{
    const double ax = out->x[a], ay = out->y[a];
    return (static_cast<double>(out->x[b]) - ax) * (static_cast<double>(out->y[p]) - ay) -
           (static_cast<double>(out->y[b]) - ay) * (static_cast<double>(out->x[p]) - ax);
}

// The serif cuts of x in the recipe's order, on the points of its two
// strokes counted from the first stroke's start. Each moves the end p2 of
// one of the strokes' four long edges along that edge (through p1) to the
// x-height line (top) or the baseline; an edge's second cut moves its other
// end along the edge from where the first left it. Point 0 repeats point 4
// after the second cut, point 5 point 9 after the last.
struct x_cut {
    int p1, p2;
    bool top;
    int edge;
};
constexpr x_cut kXCuts[8] = {
    {2, 1, true, 0}, {3, 4, true, 1}, {0, 3, false, 1}, {1, 2, false, 0},
    {5, 6, true, 2}, {8, 7, true, 3}, {7, 8, false, 3}, {6, 9, false, 2},
};

// Which cuts of kXCuts to make on the two strokes of x (points first to
// first + 9). An edge cut at both lines runs between them, whatever its ends
// did in between. An edge whose cut at one line is refused (the edge meets
// that line far away) keeps that end as drawn, and its cut at the other
// line keeps the part of the edge between that end and the line. Where the
// end lies on the line or beyond it already, that part is a sliver outside
// the letter, and the edge is not cut at all: the second pen angle can turn
// the strokes so far that a stroke's top-left corner lies on the baseline
// and its bottom-right one on the x-height line, and such cuts slid the
// other two corners onto those and left the stroke, drawn wide, a needle a
// fraction of a unit across.
void x_cuts_to_make(const letter_reach& reach, const letter_outline* out, int first, float y55,
                    float y99, bool make[8])
{
    letter_outline trial;
    trial.count = 10;
    trial.status = GEN_OK;
    trial.merge_status = 0;
    for (int i = 0; i < 10; ++i) {
        trial.labels[i] = out->labels[first + i];
        trial.x[i] = out->x[first + i];
        trial.y[i] = out->y[first + i];
    }
    bool made[8], inside[8];
    for (int k = 0; k < 8; ++k) {
        const x_cut& c = kXCuts[k];
        const float y = c.top ? y55 : y99;
        const float from = trial.y[c.p1];
        inside[k] = c.top ? from < y : from > y;
        outline_line_x_at_y(reach, &trial, c.p1, c.p2, y);
        made[k] = trial.y[c.p2] == y;
        if (k == 1) outline_copy_point(&trial, 0, 4);
        if (k == 7) outline_copy_point(&trial, 5, 9);
    }
    for (int k = 0; k < 8; ++k) {
        int other = 0;
        while (other == k || kXCuts[other].edge != kXCuts[k].edge) ++other;
        make[k] = made[k] && (made[other] || inside[k]);
    }
}

}  // namespace

int gen_letter_n(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(150);
    b.part_style(14, 22);
    b.point(151);
    b.part(0);
    b.part(1);
    b.point(156);
    b.point(163);
    b.part_style(17, 33);
    b.point(145);
    b.point(155);
    b.part(6);
    b.point(151);
    b.point(158);
    b.part_style(16, 32);
    b.point(159);
    b.close();
    return b.status();
}

int gen_letter_o(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(151);
    b.part(0);
    b.part(1);
    b.textura_point(143);
    b.part(2);
    b.textura_point(146);
    b.part(3);
    b.point(145);
    b.part(8);
    b.part(9);
    b.textura_point(140);
    b.part(10);
    b.textura_point(139);
    b.part(11);
    b.close();
    // Counter.
    b.start(151);
    b.part(5);
    b.textura_point(141);
    b.part(4);
    b.point(145);
    b.part(7);
    b.textura_point(144);
    b.part(6);
    b.close();
    return b.status();
}

int gen_letter_p(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(150);
    b.part_style(14, 22);
    b.point(151);
    b.part(0);
    b.part(1);
    b.textura_point(143);
    b.part(2);
    b.textura_point(146);
    b.part(3);
    b.point(145);
    b.part(8);
    b.point(99);
    b.point(161);
    b.part_style(18, 34);
    b.point(160);
    b.close();
    // Counter.
    b.start(151);
    b.point(158);
    b.part(4);
    b.point(145);
    b.part(7);
    b.textura_point(144);
    b.part(6);
    b.close();
    if (b.status() != GEN_OK) return b.status();
    if (b.textura()) return scale_curve_fullness(out, lp->textura);
    return GEN_OK;
}

int gen_letter_q(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(156);
    b.point(166);
    b.part_style(19, 35);
    b.point(165);
    b.point(145);
    b.part(8);
    b.part(9);
    b.textura_point(140);
    b.part(10);
    b.textura_point(139);
    b.part(11);
    b.point(151);
    b.part(0);
    b.part(1);
    b.close();
    // Counter.
    b.start(145);
    b.point(155);
    b.part(6);
    b.point(151);
    b.part(5);
    b.textura_point(141);
    b.part(4);
    b.close();
    return b.status();
}

int gen_letter_r(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(150);
    b.part_style(14, 22);
    b.point(151);
    b.part(0);
    b.part(1);
    b.point(156);
    b.point(155);
    b.part(6);
    b.point(151);
    b.point(158);
    b.part_style(16, 32);
    b.point(159);
    b.close();
    return b.status();
}

int gen_letter_s(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    // A long s: an ascender stem with the arch raised as its hook.
    letter_builder b(m, lp, out);
    b.start(149);
    const int run = b.count();
    b.point(151);
    b.part(0);
    b.part(1);
    b.point(156);
    b.point(155);
    b.part(6);
    b.point(151);
    b.shift(run, 0.0f, b.y(152) - b.y(151));
    b.point(158);
    b.part_style(16, 32);
    b.point(159);
    b.at(b.x(159), b.y(56));
    b.at(b.x(56), b.y(56));
    b.at(b.x(55), b.y(55));
    b.close();
    return b.status();
}

int gen_letter_t(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    float f3x = 0.0f;
    if (!crossbar_end_x(m, &f3x)) return GEN_DEGENERATE;
    b.start(159);
    b.at(b.x(159), b.y(56));
    b.at(b.x(56), b.y(56));
    b.at(b.x(55), b.y(55));
    const int t1 = b.count() - 1;
    outline_line_y_at_x(out, t1 - 1, t1, b.x(151));
    b.at(b.x(151), b.y(55));
    b.at(b.x(77), b.y(55));
    b.at(f3x, b.y(56));
    b.at(b.x(151), b.y(56));
    b.point(158);
    b.part(4);
    b.point(145);
    b.part(8);
    b.part(9);
    b.close();
    return b.status();
}

int gen_letter_u(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(150);
    b.part_style(14, 22);
    b.point(151);
    b.point(158);
    b.part(4);
    b.point(145);
    b.point(155);
    b.part_style(15, 23);
    b.point(156);
    b.point(163);
    b.part_style(17, 25);
    b.point(145);
    b.part(8);
    b.part(9);
    b.point(159);
    b.close();
    return b.status();
}

int gen_letter_v(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    float mx, my, xx, xy;
    v_geometry(b, m, &mx, &my, &xx, &xy);
    v_contour(b, mx, my, xx, xy);
    if (b.status() != GEN_OK || !b.serifs()) return b.status();
    const int st = v_serifs(out, m, 0, b.y(55));
    if (st != GEN_OK) return st;
    return remove_overlaps(out, 'v');
}

int gen_letter_w(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    float mx, my, xx, xy;
    v_geometry(b, m, &mx, &my, &xx, &xy);
    v_contour(b, mx, my, xx, xy);
    // The second v, shifted left by the distance of the stems, overlaps the
    // first in the middle.
    const int second = b.count();
    v_contour(b, mx, my, xx, xy);
    b.shift(second, -(b.x(156) - b.x(151)), 0.0f);
    if (b.status() != GEN_OK) return b.status();
    if (b.serifs()) {
        const letter_reach reach = reach_of_letter(m, out);
        const float y55 = b.y(55);
        const int s = second;
        // Left arm of the second v: its outer corner, then its top.
        outline_line_x_at_y(reach, out, s + 5, s + 0, y55);
        outline_copy_point(out, s + 6, s + 0);
        outline_line_x_at_y(reach, out, s + 2, s + 1, y55);
        int st = outline_diagonal_stroke_end(reach, 2, out, s + 2, s + 1, s + 6, &m->triangles);
        if (st != GEN_OK) return st;
        // Both arms of the first v.
        outline_line_x_at_y(reach, out, 5, 0, y55);
        outline_copy_point(out, 6, 0);
        outline_line_x_at_y(reach, out, 2, 1, y55);
        st = outline_diagonal_stroke_end(reach, 2, out, 2, 1, 6, &m->triangles);
        if (st != GEN_OK) return st;
        outline_line_x_at_y(reach, out, 2, 3, y55);
        outline_line_x_at_y(reach, out, 5, 4, y55);
        st = outline_diagonal_stroke_end(reach, 1, out, 2, 3, 4, &m->triangles);
        if (st != GEN_OK) return st;
        // The second v's right arm (X', 155', 156') keeps its ends: its top
        // lies where the first v's left arm had its top before the cut. Where
        // the second pen angle turns the stems' top edges to fall to the
        // right more steeply than the pen rises, that top corner 155' lies
        // above the x-height line, and the cut arm of the first v no longer
        // covers it: the arm is cut at the line there, 155' going down its
        // inner edge and a corner put where its top edge crosses the line.
        const int top = s + 3, next = s + 4;
        if (out->y[top] > y55 && out->y[next] < y55) {
            float cx = out->x[next], cy = out->y[next];
            line_x_at_y(out->x[top], out->y[top], &cx, &cy, y55);
            outline_line_x_at_y(reach, out, s + 2, top, y55);
            if (out->y[top] == y55 && !insert_corner(out, next, cx, y55)) return out->status;
        }
    }
    return remove_overlaps(out, 'w');
}

int gen_letter_x(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    // Stroke from the top left to the bottom right.
    const int c1 = b.count();
    b.start(150);
    b.part_style(14, -1);
    b.point(151);
    b.point(163);
    b.part_style(17, -1);
    b.point(145);
    b.close();
    // Stroke from the bottom left to the top right.
    const int c2 = b.count();
    b.start(159);
    b.point(155);
    b.point(156);
    b.point(158);
    b.close();
    if (b.status() != GEN_OK) return b.status();
    if (!b.serifs()) {
        b.start(155);
        b.part(15);
        b.point(156);
        b.close();
        b.start(158);
        b.part(16);
        b.point(159);
        b.close();
        if (b.status() != GEN_OK) return b.status();
        return remove_overlaps(out, 'x');
    }
    const letter_reach reach = reach_of_letter(m, out);
    const float y55 = b.y(55);
    const float y99 = b.y(99);
    const int triangles = out->count;
    bool make[8];
    x_cuts_to_make(reach, out, c1, y55, y99, make);
    auto cut = [&](int k) {
        const x_cut& c = kXCuts[k];
        if (make[k])
            outline_line_x_at_y(reach, out, c1 + c.p1, c1 + c.p2, c.top ? y55 : y99);
    };
    cut(0);
    cut(1);
    outline_copy_point(out, c1 + 0, c1 + 4);
    int st = outline_diagonal_stroke_end(reach, 2, out, c1 + 2, c1 + 1, c1 + 4, &m->triangles);
    if (st != GEN_OK) return st;
    cut(2);
    cut(3);
    st = outline_diagonal_stroke_end(reach, 4, out, c1 + 0, c1 + 3, c1 + 2, &m->triangles);
    if (st != GEN_OK) return st;
    cut(4);
    cut(5);
    st = outline_diagonal_stroke_end(reach, 1, out, c2 + 4, c2 + 1, c2 + 2, &m->triangles);
    if (st != GEN_OK) return st;
    cut(6);
    cut(7);
    outline_copy_point(out, c2 + 0, c2 + 4);
    st = outline_diagonal_stroke_end(reach, 3, out, c2 + 2, c2 + 3, c2 + 4, &m->triangles);
    if (st != GEN_OK) return st;
    turn_serif_triangles_as_ink(out, triangles);
    return remove_overlaps(out, 'x');
}

int gen_letter_y(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    float mx, my, xx, xy;
    v_geometry(b, m, &mx, &my, &xx, &xy);
    // The tail's foot starts on the right arm's outer edge (156-M) at the
    // descender.
    float gx = 0, gy = 0;
    float tail_dx = 0.0f;
    if (lines_meet(m, b.x(156), b.y(156), mx, my, b.x(161), b.y(161), b.x(161) + 100, b.y(161), &gx,
                   &gy))
        tail_dx = gx - b.x(161);

    b.start(150);
    b.part_style(14, -1);
    b.point(151);
    b.at(xx, xy);
    b.point(155);
    b.part_style(15, -1);
    b.point(156);
    const int tail = b.count();
    b.point(161);
    b.part_style(18, 26);
    b.point(160);
    b.shift(tail, tail_dx, 0.0f);
    if (b.status() != GEN_OK) return b.status();
    // The tail's inner edge runs up to the left arm.
    const int last = b.count() - 1;
    float qx = 0, qy = 0;
    int iq = -1;
    if (lines_meet(m, out->x[last], out->y[last], b.x(155), b.y(155), b.x(150), b.y(150), mx, my,
                   &qx, &qy)) {
        iq = b.count();
        b.at(qx, qy);
    }
    const int close = b.count();
    b.close();
    if (b.status() != GEN_OK || !b.serifs()) return b.status();

    const letter_reach reach = reach_of_letter(m, out);
    const float y55 = b.y(55);
    // Point 7 (the end of the foot serif) goes where the tail's inner edge
    // meets the serif's end, below the tail's foot (the shifted 160), so that
    // the serif's end runs down from that edge. Where the two lines meet above
    // the foot (a descender shorter than the tail's reach to the left arm puts
    // Q below the foot; a serif end steeper than the tail's edge meets it up
    // along the tail), a serif end drawn there runs back up the tail or the
    // right arm, turning against it: the serif then keeps its end as its
    // template drew it.
    if (iq >= 0 && tail + 3 < iq) {
        float px = 0, py = 0;
        const float fx = out->x[tail + 3], fy = out->y[tail + 3];
        if (lines_meet(m, out->x[iq], out->y[iq], fx, fy, out->x[tail + 2], out->y[tail + 2],
                       out->x[tail + 1], out->y[tail + 1], &px, &py) &&
            py < fy) {
            out->x[tail + 2] = px;
            out->y[tail + 2] = py;
        }
    }
    if (iq >= 0) {
        outline_line_x_at_y(reach, out, iq, close, y55);
    } else {
        // Without Q the left arm's outer edge is the line 150-M.
        line_x_at_y(mx, my, &out->x[close], &out->y[close], y55);
    }
    outline_copy_point(out, 0, close);
    outline_line_x_at_y(reach, out, 2, 1, y55);
    int st = outline_diagonal_stroke_end(reach, 2, out, 2, 1, close, &m->triangles);
    if (st != GEN_OK) return st;
    outline_line_x_at_y(reach, out, 2, 3, y55);
    outline_line_x_at_y(reach, out, tail, 4, y55);
    st = outline_diagonal_stroke_end(reach, 1, out, 2, 3, 4, &m->triangles);
    if (st != GEN_OK) return st;
    // The second model moves the tail's foot corner (161) but not the foot
    // serif. Where the corner ends up beyond the serif's end, the right arm's
    // outer edge (156-161) crosses that end (the serif's two points), and the
    // contour runs down past it to 161 and back up to the serif's tip: a
    // flap wound against the letter. The tail ends at the serif's end then:
    // 161 goes to the crossing and the tip is left out.
    if (tail + 3 < close) {
        const int e1 = tail + 1, e2 = tail + 2;
        const double s1 = side_of(out, 4, tail, e1), s2 = side_of(out, 4, tail, e2);
        const double s3 = side_of(out, e1, e2, 4), s4 = side_of(out, e1, e2, tail);
        float px = 0, py = 0;
        if (((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) &&
            ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0)) &&
            lines_meet(m, out->x[4], out->y[4], out->x[tail], out->y[tail], out->x[e1],
                       out->y[e1], out->x[e2], out->y[e2], &px, &py)) {
            out->x[tail] = px;
            out->y[tail] = py;
            remove_point(out, e1);
        }
    }
    return remove_overlaps(out, 'y');
}

int gen_letter_z(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    const float a = b.x(159);
    const float bb = b.y(99);
    const float c = b.x(156);
    const float d = b.y(55);
    const float W = lp->pen_width;
    const float T = lp->pen_thickness;
    const float L = std::sqrt(static_cast<double>((c - a) * (c - a) + (d - bb) * (d - bb)));
    // The diagonal needs a pen no thinner than its thickness and a diagonal
    // longer than both.
    if (!(L > 0.0f) || !(W > 0.0f) || !std::isfinite(T) || !(std::fabs(T) <= L) ||
        !(std::fabs(T) <= W) || !(std::fabs(d - bb) <= L))
        return GEN_DEGENERATE;
    const float theta = static_cast<float>(std::asin(static_cast<double>(T / L)) +
                                           std::asin(static_cast<double>((d - bb) / L)) -
                                           std::asin(static_cast<double>(T / W)));
    const float ex = static_cast<float>(W * std::cos(static_cast<double>(theta)));
    const float ey = static_cast<float>(W * std::sin(static_cast<double>(theta)));
    const float mb = static_cast<float>(1.414 * W / 2);

    b.start_at(a, d - mb);          // Z0
    b.at(a + mb, d);                // Z1
    b.at(c, d);                     // Z2
    b.at(a + ex, bb + ey);          // Z3
    b.at(c, bb + mb);               // Z4
    b.at(c - mb, bb);               // Z5
    b.at(a, bb);                    // Z6
    b.at(c - ex, d - ey);           // Z7
    b.close();                      // Z8
    if (b.status() != GEN_OK) return b.status();

    // The diagonal's edges end on the bars' inner edges.
    float px = 0, py = 0;
    if (lines_meet(m, a, bb, out->x[7], out->y[7], out->x[0], out->y[0], out->x[0] + 100, out->y[0],
                   &px, &py)) {
        out->x[7] = px;
        out->y[7] = py;
    }
    if (lines_meet(m, c, d, out->x[3], out->y[3], out->x[4], out->y[4], out->x[4] + 100, out->y[4],
                   &px, &py)) {
        out->x[3] = px;
        out->y[3] = py;
    }
    return GEN_OK;
}

letter_recipe letter_recipe_for(char letter)
{
    static const letter_recipe kRecipes[26] = {
        gen_letter_a, gen_letter_b, gen_letter_c, gen_letter_d, gen_letter_e, gen_letter_f,
        gen_letter_g, gen_letter_h, gen_letter_i, gen_letter_j, gen_letter_k, gen_letter_l,
        gen_letter_m, gen_letter_n, gen_letter_o, gen_letter_p, gen_letter_q, gen_letter_r,
        gen_letter_s, gen_letter_t, gen_letter_u, gen_letter_v, gen_letter_w, gen_letter_x,
        gen_letter_y, gen_letter_z};
    if (letter < 'a' || letter > 'z') return nullptr;
    return kRecipes[letter - 'a'];
}
