// Serif templates of the basic-serif stem endings: top and bottom flags
// (wedges at the stem tops and bottoms), the slab foot serif and its mirror
// image, the head serif, placed as model points 168 to 247; and the two serif
// triangles that the diagonal letters set on their stroke ends.
#include "generator/generator_internal.h"

#include "outline/geometry/geometry.h"

#include <cmath>

namespace {

struct pt {
    float x;
    float y;
};

// Meeting point of the line a-b with the line c-d; false when they do not meet.
bool meet(pt a, pt b, pt c, pt d, pt* out)
{
    float x = 0.0f;
    float y = 0.0f;
    int status = 0;
    line_intersection(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, &x, &y, &status);
    if (status != 0) return false;
    *out = pt{x, y};
    return true;
}

// A five-point template: labels 12, 13, 13, 13, 13.
struct five {
    pt p[5];
};

// The point at x = 0 of the line through s3 and the mirror image of s2 in the
// horizontal through s3; (0, 0) when there is none.
pt flag_tip(pt s2, pt s3)
{
    float len = 0.0f;
    float ux = 1.0f;
    float uy = 0.0f;
    unit_vector(s3.x, s3.y, s2.x, s2.y, &len, &ux, &uy);
    const pt v{s2.x, s3.y - len * uy};
    pt tip{0.0f, 0.0f};
    if (!meet(s3, v, pt{0.0f, 0.0f}, pt{0.0f, 100.0f}, &tip)) tip = pt{0.0f, 0.0f};
    return tip;
}

void put_five(model_points* m, const five& t, pt anchor)
{
    for (int i = 0; i < 5; ++i) {
        m->labels[m->count] = i == 0 ? 12 : 13;
        m->x[m->count] = t.p[i].x + anchor.x;
        m->y[m->count] = t.p[i].y + anchor.y;
        ++m->count;
    }
}

// A serif triangle from a slab template: apex where the slanted sides of the
// slab meet, base along its long edge, x relative to the base's middle.
// y_shift moves the template's y to absolute heights. A template whose sides
// do not meet gives a triangle of four points at (0, 0).
void make_triangle(const five& s, float y_shift, serif_shape* out)
{
    out->count = 4;
    out->labels[0] = 12;
    out->labels[1] = 13;
    out->labels[2] = 13;
    out->labels[3] = 13;
    pt j{0.0f, 0.0f};
    if (!meet(s.p[0], s.p[1], s.p[2], s.p[3], &j)) {
        for (int i = 0; i < 4; ++i) out->x[i] = out->y[i] = 0.0f;
        return;
    }
    const float mid = (s.p[1].x + s.p[2].x) / 2;
    out->x[0] = j.x - mid;
    out->y[0] = j.y + y_shift;
    out->x[1] = s.p[1].x - mid;
    out->y[1] = s.p[1].y + y_shift;
    out->x[2] = s.p[2].x - mid;
    out->y[2] = s.p[2].y + y_shift;
    out->x[3] = out->x[0];
    out->y[3] = out->y[0];
}

}  // namespace

void build_serif_templates(const pen_construction* pc, pen_model* model)
{
    model_points* m = &model->points;
    const float dx = pc->dx;
    const float dy = pc->dy;
    const float r = pc->radius;

    // Top flag, anchor Rtl.
    five flag_top;
    {
        pt* f = flag_top.p;
        f[1] = pt{pc->rtr_x - pc->rtl_x, pc->rtr_y - pc->rtl_y};
        f[2] = pt{pc->rtr_x - pc->rtl_x, pc->c2y + r - pc->rtl_y};
        f[3] = pt{pc->qb_x - pc->rtl_x, pc->qb_y - pc->rtl_y};
        f[0] = flag_tip(f[2], f[3]);
        f[4] = f[0];
    }
    // Bottom flag, anchor Lbr.
    five flag_bottom;
    {
        pt* g = flag_bottom.p;
        g[1] = pt{pc->lbl_x - pc->lbr_x, pc->lbl_y - pc->lbr_y};
        g[2] = pt{pc->lbl_x - pc->lbr_x, pc->c1y - r - pc->lbr_y};
        g[3] = pt{pc->qd_x - pc->lbr_x, pc->qd_y - pc->lbr_y};
        g[0] = flag_tip(g[2], g[3]);
        g[4] = g[0];
    }

    // Points 168 to 207.
    const float asc = model->params.ascender;
    const float desc = model->params.descender;
    put_five(m, flag_top, pt{pc->ltl_x, pc->ltl_y});
    put_five(m, flag_top, pt{pc->ltl_x, pc->ltl_y + asc});
    put_five(m, flag_top, pt{pc->rtl_x, pc->rtl_y});
    put_five(m, flag_top, pt{pc->rtl_x, pc->rtl_y + asc});
    put_five(m, flag_bottom, pt{pc->lbr_x, pc->lbr_y});
    put_five(m, flag_bottom, pt{pc->rbr_x, pc->rbr_y});
    put_five(m, flag_bottom, pt{pc->lbr_x, pc->lbr_y - desc});
    put_five(m, flag_bottom, pt{pc->rbr_x, pc->rbr_y - desc});

    // Slab template from the top flag: its thickness e is where the flag's
    // upper edge F2-F3 crosses the vertical through the flag's tip.
    five slab{};
    float e = 0.0f;
    {
        const pt* f = flag_top.p;
        pt I{0.0f, 0.0f};
        if (meet(f[2], f[3], f[4], pt{f[4].x, f[4].y + 100.0f}, &I)) {
            e = I.y - f[3].y;
            slab.p[0] = pt{I.x - I.x, I.y - I.y};
            slab.p[1] = pt{f[3].x - I.x, f[3].y - I.y};
            slab.p[2] = pt{(I.x - f[3].x) * 2 + f[3].x + dx - I.x, f[3].y - I.y};
            slab.p[3] = pt{f[2].x - I.x, I.y - I.y};
            slab.p[4] = pt{I.x - I.x, I.y - I.y};
        }
    }
    model->slab_thickness = e;

    // Bottom triangle: base on the baseline.
    make_triangle(slab, -slab.p[1].y, &model->triangles.bottom);

    // Points 208 to 227: foot serifs.
    put_five(m, slab, pt{pc->lbl_x, (pc->by - dy) + e});
    put_five(m, slab, pt{pc->rbl_x, (pc->by - dy) + e});
    put_five(m, slab, pt{m->x[160], m->y[160] - dy + e});
    put_five(m, slab, pt{m->x[165], m->y[160] - dy + e});

    // Mirrored slab: the slab mirrored in its top edge.
    five mirrored = slab;
    mirrored.p[1].y = (slab.p[0].y - slab.p[1].y) * 2 + slab.p[1].y;
    mirrored.p[2].y = mirrored.p[1].y;

    // Points 228 to 247: head serifs.
    put_five(m, mirrored, pt{pc->ltl_x, pc->y_top - e});
    put_five(m, mirrored, pt{pc->rtl_x, pc->y_top - e});
    put_five(m, mirrored, pt{m->x[149], m->y[152] + dy - e});
    put_five(m, mirrored, pt{m->x[154], m->y[152] + dy - e});

    // Top triangle: base on the x-height line.
    make_triangle(mirrored, pc->y_top - mirrored.p[1].y, &model->triangles.top);
}
