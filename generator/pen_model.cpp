// The broad-pen model: bowl circles, stems, their extensions, the cap and
// foot templates of curved stem endings, the textura corners and the second
// model. The serif templates (points 168 to 247) are in serif_templates.cpp.
#include "generator/generator.h"
#include "generator/generator_internal.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "outline/geometry/geometry.h"

namespace {

// Float point of the construction.
struct pt {
    float x;
    float y;
};

constexpr double kPiCircle = 3.1415926;   // degrees to radians on the circles
constexpr double kPiNormal = 3.1415927;   // the pen normal

// Appends one point to the model arrays.
void put(model_points* m, int16_t label, pt p)
{
    m->labels[m->count] = label;
    m->x[m->count] = p.x;
    m->y[m->count] = p.y;
    ++m->count;
}

// Appends a copy of an 11-point template at the anchor.
void put_template(model_points* m, const int16_t* labels, const float* x, const float* y, int n,
                  pt anchor)
{
    translate_copy_points(m->labels + m->count, m->x + m->count, m->y + m->count, anchor.x,
                          anchor.y, labels, x, y, n);
    m->count += n;
}

bool finite_all(const float* v, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    return true;
}

}  // namespace

void make_circle_contour(int16_t* labels, float* x, float* y, float cx, float cy, float radius,
                         int* count)
{
    for (int k = 0; k < 24; ++k) {
        double phi = 15.0 * k * kPiCircle / 180.0;
        labels[k] = k == 0 ? 12 : 14;
        x[k] = static_cast<float>(cx + radius * std::sin(phi));
        y[k] = static_cast<float>(cy + radius * std::cos(phi));
    }
    labels[24] = 14;
    x[24] = x[0];
    y[24] = y[0];
    *count = 25;
}

void translate_copy_points(int16_t* dst_labels, float* dst_x, float* dst_y, float dx, float dy,
                           const int16_t* src_labels, const float* src_x, const float* src_y,
                           int n)
{
    for (int i = 0; i < n; ++i) {
        dst_labels[i] = src_labels[i];
        dst_x[i] = src_x[i] + dx;
        dst_y[i] = src_y[i] + dy;
    }
}

void arc_points(float cx, float cy, float x1, float y1, float x2, float y2, float* x, float* y,
                int sense)
{
    float len = 0.0f;
    float ux = 1.0f;
    float uy = 0.0f;
    unit_vector(cx, cy, x1, y1, &len, &ux, &uy);
    float theta = vertex_angle(x1, y1, cx, cy, x2, y2);
    for (int k = 1; k <= 3; ++k) {
        float a = static_cast<float>(sense * k) * theta / 4.0f;
        x[k - 1] = static_cast<float>(cx + len * std::sin(a));
        y[k - 1] = static_cast<float>(cy + len * std::cos(a));
    }
    // Turn the start direction (0, 1) onto u.
    float turn = static_cast<float>(-std::atan2(ux, uy));
    rotate_points(3, x, y, cx, cy, turn);
}

int build_pen_model(const pen_params* params, pen_model* model)
{
    // The model starts value-initialized, built in place (the record holds
    // plain arrays and values alone) rather than copied from a fresh one.
    static_assert(std::is_trivially_destructible<pen_model>::value,
                  "a model is built over the old one without ending it");
    ::new (static_cast<void*>(model)) pen_model();
    model->params = *params;
    const pen_params& pp = *params;

    // Refuse what makes the pen vector undefined or the model meaningless.
    const float inputs[] = {pp.pen_width, pp.pen_angle, pp.x_height, pp.ascender,
                            pp.descender, pp.stretch, pp.textura};
    if (!finite_all(inputs, static_cast<int>(sizeof inputs / sizeof inputs[0])))
        return GEN_BAD_PARAMETER;
    if (pp.second_model == 1 && !std::isfinite(pp.second_angle)) return GEN_BAD_PARAMETER;
    if (!(pp.pen_width > 0.0f) || !(pp.stretch > 0.0f) || !(pp.x_height > 0.0f))
        return GEN_BAD_PARAMETER;
    if (!(pp.pen_angle >= 0.0f)) return GEN_BAD_PARAMETER;

    // 1. Pen vector, effective angle and width.
    const float W = pp.pen_width;
    const float dy = W * std::sin(static_cast<double>(pp.pen_angle));
    const float dx = W * std::cos(static_cast<double>(pp.pen_angle)) / pp.stretch;
    // cos a <= 0 (a pen angle of 90 degrees or more) leaves no horizontal pen component.
    if (!(dx > 0.0f) || !(dy >= 0.0f)) return GEN_BAD_PARAMETER;
    const float eff_angle = std::atan(static_cast<double>(dy / dx));
    const float eff_width = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    model->dx = dx;
    model->dy = dy;
    model->eff_angle = eff_angle;
    model->eff_width = eff_width;

    // 2. Bowl.
    const float r = (pp.x_height - dy) / 2;
    pt c1{r, r};
    pt c2{r + dx, r + dy};
    pt M{(2 * r + dx) / 2, (2 * r + dy) / 2};
    model->radius = r;

    // 3. Bowl circles, points 0 to 49.
    model_points* m = &model->points;
    int n = 0;
    make_circle_contour(m->labels, m->x, m->y, c1.x, c1.y, r, &n);
    make_circle_contour(m->labels + 25, m->x + 25, m->y + 25, c2.x, c2.y, r, &n);
    m->count = 50;

    // 4. Radius test. A radius that is not positive (an x-height not above
    // the vertical pen component) fails as well: such a bowl has no room for
    // a pen of non-zero width.
    const float disc = r * r - eff_width * eff_width / 4;
    if (disc < 0.0f || !(r > 0.0f))
        return GEN_BAD_RADIUS;

    // 5. Crossings of the bowl circles.
    const float h = std::sqrt(static_cast<double>(disc));
    const float nx = std::cos(eff_angle + kPiNormal / 2);
    const float ny = std::sin(eff_angle + kPiNormal / 2);
    pt T{M.x + h * nx, M.y + h * ny};
    pt B{M.x - h * nx, M.y - h * ny};

    // 6. Vertical shift: B comes to y = dy.
    const float e0 = B.y - dy;
    c1.y -= e0;
    c2.y -= e0;
    M.y -= e0;
    T.y -= e0;
    B.y -= e0;
    for (int i = 0; i < 50; ++i) m->y[i] -= e0;

    // 7. Stem corners, cap and foot points, x-height line.
    const pt Ltr{T.x, T.y};
    const pt Ltl{T.x - dx, T.y - dy};
    const pt Lbl{T.x - dx, 2 * c1.y - T.y + dy};
    const pt Lbr{T.x, 2 * c2.y - T.y};
    const pt Rtl{B.x, 2 * c1.y - B.y};
    const pt Rtr{B.x + dx, 2 * c2.y - B.y - dy};
    const pt Rbl{B.x, B.y};
    const pt Rbr{B.x + dx, B.y + dy};
    const pt Qa{B.x, 2 * c2.y - B.y};
    const pt Qb{B.x - dx, 2 * c2.y - B.y - dy};
    const pt Qc{T.x, 2 * c1.y - T.y};
    const pt Qd{T.x + dx, 2 * c1.y - T.y + dy};
    const float y_top = T.y + dy;

    model->c1x = c1.x;
    model->c1y = c1.y;
    model->c2x = c2.x;
    model->c2y = c2.y;
    model->mx = M.x;
    model->my = M.y;
    model->tx = T.x;
    model->ty = T.y;
    model->bx = B.x;
    model->by = B.y;
    model->y_top = y_top;

    // 8. Cap template (anchor Rtl) and foot template (anchor Lbr).
    int16_t cap_l[11];
    float cap_x[11];
    float cap_y[11];
    {
        float ax[3];
        float ay[3];
        cap_l[0] = 12;
        cap_x[0] = 0.0f;
        cap_y[0] = 0.0f;
        cap_l[1] = 13;
        cap_x[1] = Rtr.x - Rtl.x;
        cap_y[1] = Rtr.y - Rtl.y;
        arc_points(c2.x, c2.y, Qa.x, Qa.y, Rtr.x, Rtr.y, ax, ay, 1);
        for (int k = 0; k < 3; ++k) {
            cap_l[2 + k] = 14;
            cap_x[2 + k] = ax[2 - k] - Rtl.x;
            cap_y[2 + k] = ay[2 - k] - Rtl.y;
        }
        cap_l[5] = 13;
        cap_x[5] = Qa.x - Rtl.x;
        cap_y[5] = Qa.y - Rtl.y;
        cap_l[6] = 13;
        cap_x[6] = Qb.x - Rtl.x;
        cap_y[6] = Qb.y - Rtl.y;
        arc_points(c1.x, c1.y, Qb.x, Qb.y, Rtl.x, Rtl.y, ax, ay, 1);
        for (int k = 0; k < 3; ++k) {
            cap_l[7 + k] = 14;
            cap_x[7 + k] = ax[k] - Rtl.x;
            cap_y[7 + k] = ay[k] - Rtl.y;
        }
        cap_l[10] = 13;
        cap_x[10] = 0.0f;
        cap_y[10] = 0.0f;
    }
    int16_t foot_l[11];
    float foot_x[11];
    float foot_y[11];
    {
        float ax[3];
        float ay[3];
        foot_l[0] = 12;
        foot_x[0] = 0.0f;
        foot_y[0] = 0.0f;
        foot_l[1] = 13;
        foot_x[1] = Lbl.x - Lbr.x;
        foot_y[1] = Lbl.y - Lbr.y;
        arc_points(c1.x, c1.y, Lbl.x, Lbl.y, Qc.x, Qc.y, ax, ay, -1);
        for (int k = 0; k < 3; ++k) {
            foot_l[2 + k] = 14;
            foot_x[2 + k] = ax[k] - Lbr.x;
            foot_y[2 + k] = ay[k] - Lbr.y;
        }
        foot_l[5] = 13;
        foot_x[5] = Qc.x - Lbr.x;
        foot_y[5] = Qc.y - Lbr.y;
        foot_l[6] = 13;
        foot_x[6] = Qd.x - Lbr.x;
        foot_y[6] = Qd.y - Lbr.y;
        arc_points(c2.x, c2.y, Lbr.x, Lbr.y, Qd.x, Qd.y, ax, ay, -1);
        for (int k = 0; k < 3; ++k) {
            foot_l[7 + k] = 14;
            foot_x[7 + k] = ax[2 - k] - Lbr.x;
            foot_y[7 + k] = ay[2 - k] - Lbr.y;
        }
        foot_l[10] = 13;
        foot_x[10] = 0.0f;
        foot_y[10] = 0.0f;
    }

    // 9. Points 50 to 137: caps on the stem tops, feet on the stem bottoms.
    const float asc = pp.ascender;
    const float desc = pp.descender;
    put_template(m, cap_l, cap_x, cap_y, 11, Ltl);
    put_template(m, cap_l, cap_x, cap_y, 11, pt{Ltl.x, Ltl.y + asc});
    put_template(m, cap_l, cap_x, cap_y, 11, Rtl);
    put_template(m, cap_l, cap_x, cap_y, 11, pt{Rtl.x, Rtl.y + asc});
    put_template(m, foot_l, foot_x, foot_y, 11, Lbr);
    put_template(m, foot_l, foot_x, foot_y, 11, Rbr);
    put_template(m, foot_l, foot_x, foot_y, 11, pt{Lbr.x, Lbr.y - desc});
    put_template(m, foot_l, foot_x, foot_y, 11, pt{Rbr.x, Rbr.y - desc});

    // 10. Points 138 to 167: stems and their extensions.
    auto quad = [m](pt a, pt b, pt c, pt d) {
        put(m, 12, a);
        put(m, 13, b);
        put(m, 13, c);
        put(m, 13, d);
        put(m, 13, a);
    };
    quad(Ltr, Ltl, Lbl, Lbr);
    quad(Rtr, Rtl, Rbl, Rbr);
    quad(pt{Ltr.x, Ltr.y + asc}, pt{Ltl.x, Ltl.y + asc}, Ltl, Ltr);
    quad(pt{Rtr.x, Rtr.y + asc}, pt{Rtl.x, Rtl.y + asc}, Rtl, Rtr);
    quad(Lbr, Lbl, pt{Lbl.x, Lbl.y - desc}, pt{Lbr.x, Lbr.y - desc});
    quad(Rbr, Rbl, pt{Rbl.x, Rbl.y - desc}, pt{Rbr.x, Rbr.y - desc});

    // 11. Serif templates, points 168 to 247, and the serif triangles.
    pen_construction pc;
    pc.dx = dx;
    pc.dy = dy;
    pc.radius = r;
    pc.c1y = c1.y;
    pc.c2y = c2.y;
    pc.by = B.y;
    pc.y_top = y_top;
    pc.ltl_x = Ltl.x;
    pc.ltl_y = Ltl.y;
    pc.lbl_x = Lbl.x;
    pc.lbl_y = Lbl.y;
    pc.lbr_x = Lbr.x;
    pc.lbr_y = Lbr.y;
    pc.rtl_x = Rtl.x;
    pc.rtl_y = Rtl.y;
    pc.rtr_x = Rtr.x;
    pc.rtr_y = Rtr.y;
    pc.rbl_x = Rbl.x;
    pc.rbr_x = Rbr.x;
    pc.rbr_y = Rbr.y;
    pc.qb_x = Qb.x;
    pc.qb_y = Qb.y;
    pc.qd_x = Qd.x;
    pc.qd_y = Qd.y;
    build_serif_templates(&pc, model);

    // Overflowing intermediate values (a huge pen or x-height) would leave
    // infinities or NaNs in the model; such a model is refused.
    if (!finite_all(m->x, m->count) || !finite_all(m->y, m->count)) return GEN_BAD_PARAMETER;
    return GEN_OK;
}

void put_textura_corners(pen_model* model)
{
    model_points* m = &model->points;
    const float px = m->x[158] - m->x[159];
    const float py = m->y[158] - m->y[159];

    // T + p onto bowl circle 2, B - p onto bowl circle 1.
    struct corner {
        float x, y;
        int first;
    };
    const corner corners[2] = {{m->x[138] + px, m->y[138] + py, 25},
                               {m->x[145] - px, m->y[145] - py, 0}};
    for (const corner& c : corners) {
        float dist = 0.0f;
        int k = nearest_point_p(c.x, c.y, m->x + c.first, m->y + c.first, 25, &dist);
        if (k < 0) continue;
        if (k == 0) k = 24;
        m->labels[c.first + k] = 13;
        m->x[c.first + k] = c.x;
        m->y[c.first + k] = c.y;
        if (k == 24) {
            // The closing point stands for the first one: both move, and the
            // first keeps its contour-start label.
            m->x[c.first] = c.x;
            m->y[c.first] = c.y;
        }
    }
}

void apply_second_model(pen_model* model)
{
    model_points* m = &model->points;
    float rx = m->x[150];
    float ry = m->y[150];
    rotate_points(1, &rx, &ry, m->x[151], m->y[151],
                  model->params.second_angle - model->params.pen_angle);
    const float ddx = rx - m->x[150];
    const float ddy = ry - m->y[150];

    static const int kUp[][2] = {{50, 50},   {56, 61},   {67, 72},   {78, 83},   {89, 93},
                                 {139, 139}, {144, 144}, {149, 150}, {154, 155}};
    static const int kDown[][2] = {{94, 94},   {100, 105}, {111, 116}, {122, 127}, {133, 137},
                                   {141, 141}, {146, 146}, {158, 158}, {161, 163}, {166, 167}};
    for (const auto& r : kUp) {
        for (int i = r[0]; i <= r[1]; ++i) {
            m->x[i] += ddx;
            m->y[i] += ddy;
        }
    }
    for (const auto& r : kDown) {
        for (int i = r[0]; i <= r[1]; ++i) {
            m->x[i] -= ddx;
            m->y[i] -= ddy;
        }
    }
}

int make_pen_model(const pen_params* params, pen_model* model)
{
    int status = build_pen_model(params, model);
    if (status != GEN_OK) return status;
    model_points* m = &model->points;
    if (static_cast<double>(params->textura) > 0.01) put_textura_corners(model);
    stroke_parts_from_ranges(m->labels, m->x, m->y, model->parts);
    stroke_parts_set_1(m->labels, m->x, m->y, model->parts + 12);
    stroke_parts_set_2(m->labels, m->x, m->y, model->parts + 20);
    stroke_parts_set_3(m->labels, m->x, m->y, model->parts + 28);
    if (params->second_model == 1) {
        apply_second_model(model);
        if (!finite_all(m->x, m->count) || !finite_all(m->y, m->count)) return GEN_BAD_PARAMETER;
    }

    // Measures, read from the stem corners as they stand after the second
    // model: 150 Ltl, 151 Ltr, 155 Rtl, 156 Rtr. The second model moves Ltl
    // and Rtl alike, so it shifts the reference lines, not the counter width.
    const float ltl_x = m->x[150];
    const float ltr_x = m->x[151];
    const float rtl_x = m->x[155];
    const float rtr_x = m->x[156];
    const float w = rtl_x - ltl_x;
    model->counter_width = w;
    model->left_reference =
        static_cast<float>((static_cast<double>(ltl_x) + ltr_x) / 2 - w / 2.0f);
    model->right_reference =
        static_cast<float>(w / 2.0f + (static_cast<double>(rtl_x) + rtr_x) / 2);
    model->ascender_corner = m->y[149];
    model->half_pen_width = model->eff_width / 2;

    // The box that every letter lies in: the reference character (bowls,
    // stems, caps, feet, ascenders and descenders) grown by the pen width.
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    array_minmax(m->x, kReferencePointCount, &xmin, &xmax);
    array_minmax(m->y, kReferencePointCount, &ymin, &ymax);
    const float grow = params->pen_width;
    model->letter_box[0] = xmin - grow;
    model->letter_box[1] = xmax + grow;
    model->letter_box[2] = ymin - grow;
    model->letter_box[3] = ymax + grow;
    return GEN_OK;
}
