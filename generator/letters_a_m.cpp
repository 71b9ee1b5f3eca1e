// Recipes of the lowercase letters a to m.
//
// Model points named below: left stem 150 top left, 151 top right, 158
// bottom right, 159 bottom left; right stem 155 top left, 156 top right, 163
// bottom right, 145 bottom left; 139, 140, 141 and 144, 143, 146 repeat stem
// corners (used as textura corners between bowl arcs); 149/152 and 154/157
// the ascender tops; 160/161 and 165/166 the descender bottoms; 55 the top of
// the left cap (x-height line), 56 its left tip, 77 the top of the right cap,
// 99 the bottom of the left foot (baseline).
// Stroke parts: 0-5 arcs of bowl circle 2, 6-11 arcs of circle 1, 12-19
// curved stem endings, 20-27 flag edges, 28-35 slab edges.
#include "generator/generator_internal.h"

#include <cmath>

#include "outline/geometry/geometry.h"

namespace {

// The outer contour shared by c and e.
void c_contour(letter_builder& b)
{
    b.start(156);
    b.point(155);
    b.part(6);
    b.point(151);
    b.part(5);
    b.textura_point(141);
    b.part(4);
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
}

// The counter shared by d, g and q.
void dgq_counter(letter_builder& b)
{
    b.start(145);
    b.point(155);
    b.part(6);
    b.point(151);
    b.part(5);
    b.textura_point(141);
    b.part(4);
    b.close();
}

// The two points where the line p-q cuts the circle, or false when it does
// not cut it in two points.
bool cut_circle(float cx, float cy, float r, float px, float py, float qx, float qy, float* x1,
                float* y1, float* x2, float* y2)
{
    int status = 0;
    circle_line_intersection(cx, cy, r, px, py, qx, qy, x1, y1, x2, y2, &status);
    return status == 1 && std::isfinite(*x1) && std::isfinite(*y1) && std::isfinite(*x2) &&
           std::isfinite(*y2);
}

}  // namespace

int gen_letter_a(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    // Top hook, right stem and lower bowl.
    b.start(151);
    b.part(0);
    b.part(1);
    b.point(156);
    b.point(163);
    b.part_style(17, 25);
    b.point(145);
    b.part(8);
    b.part(9);
    const int i159 = b.count();
    b.point(159);
    b.point(158);
    b.part(4);
    b.point(145);
    b.point(155);
    b.part(6);
    b.close();
    if (b.status() != GEN_OK) return b.status();

    // A hairline along the pen from 159 to the bowl closes the lower bowl.
    float xa = 0, ya = 0, xb = 0, yb = 0;
    if (!cut_circle(m->c1x, m->c1y, m->radius, b.x(159), b.y(159), b.x(158), b.y(158), &xa, &ya,
                    &xb, &yb))
        return GEN_OK;
    const float X = xa > xb ? xa : xb;
    const float Y = xa > xb ? ya : yb;
    float nx = 0, ny = 0;
    pen_normal(m, &nx, &ny);
    const float x155 = b.x(155);
    b.start(159);
    b.at(b.x(159) + 2 * nx, b.y(159) + 2 * ny);
    b.at(X + 2 * nx, Y + 2 * ny);
    const int iH2 = b.count() - 1;
    if (b.status() == GEN_OK && out->x[iH2] > x155) outline_line_y_at_x(out, iH2 - 1, iH2, x155);
    b.at(X, Y);
    const int iX = b.count() - 1;
    if (b.status() == GEN_OK && out->x[iX] > x155) outline_line_y_at_x(out, i159, iX, x155);
    b.close();
    if (b.status() != GEN_OK) return b.status();
    return remove_overlaps(out, 'a');
}

int gen_letter_b(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(159);
    b.point(149);
    b.part_style(12, 20);
    b.point(152);
    b.point(151);
    b.part(0);
    b.part(1);
    b.textura_point(143);
    b.part(2);
    b.textura_point(146);
    b.part(3);
    b.point(145);
    b.part(8);
    b.part(9);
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
    return b.status();
}

int gen_letter_c(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    c_contour(b);
    return b.status();
}

int gen_letter_d(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(77);
    b.point(154);
    b.part_style(13, 21);
    b.point(157);
    b.point(163);
    b.part_style(17, 25);
    b.point(145);
    b.part(8);
    b.part(9);
    b.textura_point(140);
    b.part(10);
    b.textura_point(139);
    b.part(11);
    b.point(151);
    b.part(0);
    b.close();
    // Counter: 145 · 155 · S6 · 151 · S5 · [141] · S4 · 145, as in g and q.
    dgq_counter(b);
    if (b.status() != GEN_OK) return b.status();
    if (b.textura()) return scale_curve_fullness(out, lp->textura);
    return GEN_OK;
}

int gen_letter_e(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    c_contour(b);
    if (b.status() != GEN_OK) return b.status();

    // The bar of the eye: a hairline along the pen from 156 to bowl circle 2.
    float xa = 0, ya = 0, xb = 0, yb = 0;
    if (!cut_circle(m->c2x, m->c2y, m->radius, b.x(156), b.y(156), b.x(155), b.y(155), &xa, &ya,
                    &xb, &yb))
        return GEN_OK;
    const float X = xa < xb ? xa : xb;
    const float Y = xa < xb ? ya : yb;
    float nx = 0, ny = 0;
    pen_normal(m, &nx, &ny);
    b.start(156);
    b.at(b.x(156) - 2 * nx, b.y(156) - 2 * ny);
    b.at(X - 2 * nx, Y - 2 * ny);
    const int iE2 = b.count() - 1;
    outline_line_y_at_x(out, iE2 - 1, iE2, X);
    b.at(X, Y);
    b.close();
    if (b.status() != GEN_OK) return b.status();
    if (b.textura()) scale_curve_fullness(out, lp->textura);
    return remove_overlaps(out, 'e');
}

int gen_letter_f(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    float f3x = 0.0f;
    if (!crossbar_end_x(m, &f3x)) return GEN_DEGENERATE;
    b.start(149);
    // The arch, raised by the ascender, is the hook.
    const int run = b.count();
    b.point(151);
    b.part(0);
    b.part(1);
    b.point(156);
    b.point(155);
    b.part(6);
    b.point(151);
    b.shift(run, 0.0f, b.y(152) - b.y(151));
    // Crossbar between y56 and y55.
    b.at(b.x(152), b.y(55));
    b.at(b.x(77), b.y(55));
    b.at(f3x, b.y(56));
    b.at(b.x(151), b.y(56));
    b.point(158);
    b.part_style(16, 32);
    b.point(159);
    b.at(b.x(159), b.y(56));
    b.at(b.x(56), b.y(56));
    b.at(b.x(55), b.y(55));
    b.close();
    return b.status();
}

int gen_letter_g(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(156);
    b.point(166);
    b.point(165);
    // A copy of the bowl's bottom arc, lowered to the descender.
    const int run = b.count();
    b.part(8);
    b.part(9);
    b.point(159);
    b.point(158);
    b.part(4);
    b.shift(run, 0.0f, -(b.y(145) - b.y(165)));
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
    dgq_counter(b);
    return b.status();
}

int gen_letter_h(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(149);
    b.part_style(12, 20);
    b.point(152);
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

int gen_letter_i(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(150);
    b.part_style(14, 22);
    b.point(151);
    b.point(158);
    b.part_style(16, 32);
    b.point(159);
    b.close();
    return b.status();
}

int gen_letter_j(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(155);
    b.part_style(15, 23);
    b.point(156);
    b.point(166);
    b.point(165);
    b.close();
    return b.status();
}

int gen_letter_k(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    // Ascender stem.
    b.start(149);
    b.part_style(12, 20);
    b.point(152);
    b.point(158);
    b.part_style(16, 32);
    b.point(159);
    b.close();
    if (b.status() != GEN_OK) return b.status();

    // Junction halfway up the x-height on the stem's right edge; the arm
    // runs to the right stem's top, the leg to its bottom.
    const float kx = b.x(151);
    const float ky = (b.y(99) + b.y(55)) / 2;
    float len = 0, u1x = 1, u1y = 0, u2x = 1, u2y = 0;
    unit_vector(kx, ky, b.x(155), b.y(155), &len, &u1x, &u1y);
    unit_vector(kx, ky, b.x(145), b.y(145), &len, &u2x, &u2y);
    float X = m->c2x;
    float Y = m->c2y;
    if (!lines_meet(m, b.x(156), b.y(156), b.x(156) + u1x, b.y(156) + u1y, b.x(163), b.y(163),
                    b.x(163) + u2x, b.y(163) + u2y, &X, &Y)) {
        X = m->c2x;
        Y = m->c2y;
    }
    // Arm.
    const int arm = b.count();
    b.start_at(kx, ky);
    b.point(155);
    b.point(156);
    b.at(X, Y);
    b.close();
    // Curved cap on the arm.
    if (!b.serifs()) {
        b.start(155);
        b.part(15);
        b.point(156);
        b.close();
    }
    // Leg.
    const int leg = b.count();
    b.start_at(kx, ky);
    b.at(X, Y);
    b.point(163);
    b.part_style(17, -1);
    b.point(145);
    b.close();
    if (b.status() != GEN_OK) return b.status();

    if (b.serifs()) {
        // Cut the arm's end at the x-height line and the leg's at the
        // baseline, and set a serif triangle on each.
        const letter_reach reach = reach_of_letter(m, out);
        const int triangles = out->count;
        outline_line_x_at_y(reach, out, arm, arm + 1, b.y(55));
        outline_line_x_at_y(reach, out, arm + 3, arm + 2, b.y(55));
        int st = outline_diagonal_stroke_end(reach, 1, out, arm, arm + 1, arm + 2, &m->triangles);
        if (st != GEN_OK) return st;
        outline_line_x_at_y(reach, out, leg + 1, leg + 2, b.y(99));
        outline_line_x_at_y(reach, out, leg + 4, leg + 3, b.y(99));
        st = outline_diagonal_stroke_end(reach, 4, out, leg + 4, leg + 3, leg + 2, &m->triangles);
        if (st != GEN_OK) return st;
        turn_serif_triangles_as_ink(out, triangles);
    }
    return remove_overlaps(out, 'k');
}

int gen_letter_l(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(149);
    b.part_style(12, 20);
    b.point(152);
    b.point(158);
    b.part_style(16, 32);
    b.point(159);
    b.close();
    return b.status();
}

int gen_letter_m(const pen_model* m, const letter_params* lp, letter_outline* out)
{
    letter_builder b(m, lp, out);
    b.start(150);
    b.part_style(14, 22);
    b.point(151);
    b.part(0);
    b.part(1);
    b.point(156);
    // The second arch, shifted right by the distance of the stems.
    const int run = b.count();
    b.part(0);
    b.part(1);
    b.point(156);
    b.point(163);
    b.part_style(17, 33);
    b.point(145);
    b.point(155);
    b.part(6);
    b.point(151);
    b.shift(run, b.x(156) - b.x(151), 0.0f);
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
