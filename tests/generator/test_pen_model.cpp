// Pen model, model points and serif templates, checked against an
// independent construction in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "generator/generator.h"

namespace {

// Pi cut to seven decimals is close enough here: at 345 degrees on a radius of 1750 the error is
// about 0.0002 units, well under the 0.01 tolerance used for points.
constexpr double kDegToRad = 3.1415926 / 180.0;

// The product is formed in double and then narrowed, so the parameters hold rounded float angles.
// The expected values start from the same rounded float, which keeps this rounding out of the
// comparison.
float radians(float degrees) { return static_cast<float>(degrees * kDegToRad); }

// The start values of the generator window: pen width 10 mm, angle 30
// degrees, x-height 40 mm, ascender and descender 30 mm, second-model angle
// 45 degrees (lengths in font units, mm x 100).
pen_params default_params()
{
    pen_params p;
    p.pen_width = 1000.0f;
    p.pen_angle = radians(30.0f);
    p.second_angle = radians(45.0f);
    p.second_model = 0;
    p.x_height = 4000.0f;
    p.ascender = 3000.0f;
    p.descender = 3000.0f;
    p.stretch = 1.0f;
    p.textura = 0.0f;
    return p;
}

struct dpt {
    double x, y;
};

// The model constructed geometrically in double precision: circles by their
// angles, crossings of the bowl circles, corners, templates by their exact
// offsets.
struct oracle {
    // dx and dy are the pen vector after the horizontal stretch, ea and ew its angle and length, r
    // the bowl radius. With the default parameters dx = 866, dy = 500, ew = 1000 and r = (4000 -
    // 500) / 2 = 1750.
    double dx, dy, ea, ew, r;
    // c1 and c2 are the bowl centres, one pen vector apart; T and B are the upper and lower
    // crossings of the two circles.
    dpt c1, c2, T, B;
    double y_top, e;
    // n is the next free index and ends as the total. The order of the put calls fixes the indices
    // the tests use: 0-49 the two circles, 50-93 caps, 94-137 feet, 138-167 stem quadrilaterals,
    // 168-247 serif templates. Inserting or reordering a call shifts every later index.
    int n = 0;
    dpt p[kModelPointCount];
    int label[kModelPointCount];

    // There is no bounds check, so the constructor has to append exactly kModelPointCount points;
    // a new contour needs that constant to grow with it.
    void put(int lab, dpt q)
    {
        label[n] = lab;
        p[n++] = q;
    }

    explicit oracle(const pen_params& pp)
    {
        const double a = pp.pen_angle;
        dy = pp.pen_width * std::sin(a);
        // The stretch divides only the horizontal component, so any factor other than 1 changes
        // both the angle and the length of the pen vector.
        dx = pp.pen_width * std::cos(a) / pp.stretch;
        ea = std::atan2(dy, dx);
        ew = std::hypot(dx, dy);
        r = (pp.x_height - dy) / 2;
        c1 = {r, r};
        c2 = {r + dx, r + dy};
        const dpt M{(c1.x + c2.x) / 2, (c1.y + c2.y) / 2};
        // Half the distance between the crossings, by Pythagoras from r and half the centre
        // distance. It needs r >= ew / 2, otherwise the root is NaN; the defaults give sqrt(1750²
        // - 500²) = 1677.
        const double h = std::sqrt(r * r - ew * ew / 4);
        const dpt nrm{-std::sin(ea), std::cos(ea)};
        T = {M.x + h * nrm.x, M.y + h * nrm.y};
        B = {M.x - h * nrm.x, M.y - h * nrm.y};
        // Everything built so far moves down so that B lands on y = dy. With the defaults B starts
        // at 547.6, so the shift is 47.6. The radius is unaffected, but all corners below are
        // derived from these centres and crossings and therefore have to come after the shift.
        const double shift = B.y - dy;
        c1.y -= shift;
        c2.y -= shift;
        T.y -= shift;
        B.y -= shift;
        // The top follows from the shifted T, so it need not equal the x-height parameter: the
        // defaults give 3404.8 + 500 = 3904.8, not 4000.
        y_top = T.y + dy;

        for (const dpt& c : {c1, c2}) {
            // Angles run clockwise from the top of the circle, hence sine for x and cosine for y.
            // Label 12 marks the first point of a contour, 14 the other circle points.
            for (int k = 0; k < 24; ++k)
                put(k == 0 ? 12 : 14, {c.x + r * std::sin(15.0 * k * kDegToRad),
                                       c.y + r * std::cos(15.0 * k * kDegToRad)});
            // The closing point is a copy of the first one, not a sample at 360 degrees, so the
            // contour closes without rounding error. By now n has advanced by 24, so n - 24 is the
            // circle's first point.
            put(14, p[n - 24]);
        }

        // L and R are the left and right stem, t and b top and bottom, and the last letter the
        // side. Each corner lies on a bowl circle: T minus the pen vector is on circle 1, and the
        // remaining corners come from mirroring about the height of a centre. Ltr and Rbl are the
        // crossings themselves.
        const dpt Ltr = T, Ltl{T.x - dx, T.y - dy}, Lbl{T.x - dx, 2 * c1.y - T.y + dy},
                  Lbr{T.x, 2 * c2.y - T.y};
        const dpt Rtl{B.x, 2 * c1.y - B.y}, Rtr{B.x + dx, 2 * c2.y - B.y - dy}, Rbl = B,
                  Rbr{B.x + dx, B.y + dy};
        // The outer ends of the caps and feet, again mirrored onto the circles. Qa lies 2 * dy
        // above Rtl, which is what carries the cap up to y_top.
        const dpt Qa{B.x, 2 * c2.y - B.y}, Qb{B.x - dx, 2 * c2.y - B.y - dy},
                  Qc{T.x, 2 * c1.y - T.y}, Qd{T.x + dx, 2 * c1.y - T.y + dy};

        // Arc points: three quarter steps from P1 towards P2 about Z.
        auto arc = [](dpt z, dpt p1, dpt p2, int sense, dpt out[3]) {
            // The start angle is measured from the vertical, so atan2 takes x first, matching the
            // sine and cosine used for the circles.
            const double a1 = std::atan2(p1.x - z.x, p1.y - z.y);
            const double len = std::hypot(p1.x - z.x, p1.y - z.y);
            const double ux = (p1.x - z.x) / len, uy = (p1.y - z.y) / len;
            const double l2 = std::hypot(p2.x - z.x, p2.y - z.y);
            // acos yields an unsigned angle between 0 and pi, so the direction has to come from
            // sense: +1 turns clockwise, -1 counterclockwise.
            const double th = std::acos((ux * (p2.x - z.x) + uy * (p2.y - z.y)) / l2);
            for (int k = 1; k <= 3; ++k) {
                const double phi = a1 + sense * k * th / 4;
                out[k - 1] = {z.x + len * std::sin(phi), z.y + len * std::cos(phi)};
            }
        };
        dpt cap[11], foot[11];
        dpt arc1[3], arc2[3];
        arc(c2, Qa, Rtr, 1, arc1);
        arc(c1, Qb, Rtl, 1, arc2);
        // Caps are stored relative to Rtl and feet relative to Lbr, so one template can be placed
        // at either stem and at the extender ends.
        auto rel = [](dpt q, dpt o) { return dpt{q.x - o.x, q.y - o.y}; };
        cap[0] = {0, 0};
        cap[1] = rel(Rtr, Rtl);
        // The contour runs from Rtr back to Qa while arc1 was computed from Qa to Rtr, so its
        // points are read in reverse. arc2 already runs from Qb towards Rtl and is read forwards.
        cap[2] = rel(arc1[2], Rtl);
        cap[3] = rel(arc1[1], Rtl);
        cap[4] = rel(arc1[0], Rtl);
        cap[5] = rel(Qa, Rtl);
        cap[6] = rel(Qb, Rtl);
        for (int k = 0; k < 3; ++k) cap[7 + k] = rel(arc2[k], Rtl);
        cap[10] = {0, 0};
        // arc1 and arc2 are reused for the foot, so the cap entries must have been filled before
        // this. Here arc1 is read forwards and arc2 backwards, the opposite of the cap.
        arc(c1, Lbl, Qc, -1, arc1);
        arc(c2, Lbr, Qd, -1, arc2);
        foot[0] = {0, 0};
        foot[1] = rel(Lbl, Lbr);
        for (int k = 0; k < 3; ++k) foot[2 + k] = rel(arc1[k], Lbr);
        foot[5] = rel(Qc, Lbr);
        foot[6] = rel(Qd, Lbr);
        foot[7] = rel(arc2[2], Lbr);
        foot[8] = rel(arc2[1], Lbr);
        foot[9] = rel(arc2[0], Lbr);
        foot[10] = {0, 0};
        const int cap_labels[11] = {12, 13, 14, 14, 14, 13, 13, 14, 14, 14, 13};
        const double asc = pp.ascender, desc = pp.descender;
        auto tmpl = [&](const dpt* t, dpt at) {
            // The foot shares the cap's labels because both have the same sequence: start, corner,
            // three arc points, two corners, three arc points, closing corner.
            for (int i = 0; i < 11; ++i) put(cap_labels[i], {t[i].x + at.x, t[i].y + at.y});
        };
        tmpl(cap, Ltl);
        tmpl(cap, {Ltl.x, Ltl.y + asc});
        tmpl(cap, Rtl);
        tmpl(cap, {Rtl.x, Rtl.y + asc});
        tmpl(foot, Lbr);
        tmpl(foot, Rbr);
        tmpl(foot, {Lbr.x, Lbr.y - desc});
        tmpl(foot, {Rbr.x, Rbr.y - desc});
        // Four corners plus a repeat of the first, which takes label 13 because 12 is kept for the
        // start of a contour.
        auto quad = [&](dpt a1, dpt b1, dpt c, dpt d) {
            put(12, a1);
            put(13, b1);
            put(13, c);
            put(13, d);
            put(13, a1);
        };
        auto up = [](dpt q, double v) { return dpt{q.x, q.y + v}; };
        // The six quadrilaterals are the left and right stem, the two ascender pieces and the two
        // descender pieces. The stems start at Ltr and Rtr, the descender pieces at Lbr and Rbr,
        // so the same corner sits at a different position in each group.
        quad(Ltr, Ltl, Lbl, Lbr);
        quad(Rtr, Rtl, Rbl, Rbr);
        quad(up(Ltr, asc), up(Ltl, asc), Ltl, Ltr);
        quad(up(Rtr, asc), up(Rtl, asc), Rtl, Rtr);
        quad(Lbr, Lbl, up(Lbl, -desc), up(Lbr, -desc));
        quad(Rbr, Rbl, up(Rbl, -desc), up(Rbr, -desc));

        // Serif templates by their exact offsets.
        const double f2y = c2.y + r - Rtl.y;
        const dpt flag_top[5] = {{0, (3 * dy - f2y) / 2}, {dx, dy}, {dx, f2y}, {-dx, dy},
                                 {0, (3 * dy - f2y) / 2}};
        // The counterpart at the bottom is negative, -1047.6 with the defaults, which makes the
        // lower flag the upper one turned by 180 degrees.
        const double g2y = c1.y - r - Lbr.y;
        const dpt flag_bottom[5] = {{0, (-3 * dy - g2y) / 2}, {-dx, -dy}, {-dx, g2y}, {dx, -dy},
                                    {0, (-3 * dy - g2y) / 2}};
        // Slab thickness, (1047.6 - 500) / 2 = 273.8 with the defaults.
        e = (f2y - dy) / 2;
        const dpt slab[5] = {{0, 0}, {-dx, -e}, {2 * dx, -e}, {dx, 0}, {0, 0}};
        const dpt mirrored[5] = {{0, 0}, {-dx, e}, {2 * dx, e}, {dx, 0}, {0, 0}};
        auto five = [&](const dpt* t, dpt at) {
            for (int i = 0; i < 5; ++i) put(i == 0 ? 12 : 13, {t[i].x + at.x, t[i].y + at.y});
        };
        five(flag_top, Ltl);
        five(flag_top, up(Ltl, asc));
        five(flag_top, Rtl);
        five(flag_top, up(Rtl, asc));
        five(flag_bottom, Lbr);
        five(flag_bottom, Rbr);
        five(flag_bottom, up(Lbr, -desc));
        five(flag_bottom, up(Rbr, -desc));
        // The slab template hangs down from its origin, so placing it at height e puts its lower
        // edge on the baseline. The mirrored one rises, so it is placed e below the line its upper
        // edge must reach.
        five(slab, {Lbl.x, e});
        five(slab, {Rbl.x, e});
        five(slab, {Lbl.x, Lbl.y - desc - dy + e});
        // Lbl.y serves the right stem as well, because after the shift Lbl and Rbl both lie on y =
        // dy.
        five(slab, {Rbl.x, Lbl.y - desc - dy + e});
        five(mirrored, {Ltl.x, y_top - e});
        five(mirrored, {Rtl.x, y_top - e});
        five(mirrored, {Ltl.x, Ltr.y + asc + dy - e});
        five(mirrored, {Rtl.x, Ltr.y + asc + dy - e});
    }
};

// The model is returned whatever the status is, so callers check the status before they read from
// it.
std::unique_ptr<pen_model> build(const pen_params& p, int* status)
{
    auto m = std::make_unique<pen_model>();
    *status = make_pen_model(&p, m.get());
    return m;
}

// A failed ASSERT leaves this helper but not the calling test, whose later checks still run. Both
// point counts are asserted first because the loop indexes the two arrays in step.
void expect_matches_oracle(const pen_params& p, const pen_model& m, double tol)
{
    const oracle o(p);
    ASSERT_EQ(o.n, kModelPointCount);
    ASSERT_EQ(m.points.count, kModelPointCount);
    EXPECT_NEAR(m.dx, o.dx, 1e-3);
    EXPECT_NEAR(m.dy, o.dy, 1e-3);
    EXPECT_NEAR(m.eff_angle, o.ea, 1e-6);
    EXPECT_NEAR(m.eff_width, o.ew, 1e-3);
    EXPECT_NEAR(m.radius, o.r, 1e-3);
    EXPECT_NEAR(m.tx, o.T.x, tol);
    EXPECT_NEAR(m.ty, o.T.y, tol);
    EXPECT_NEAR(m.bx, o.B.x, tol);
    EXPECT_NEAR(m.by, o.B.y, tol);
    EXPECT_NEAR(m.y_top, o.y_top, tol);
    EXPECT_NEAR(m.slab_thickness, o.e, tol);
    for (int i = 0; i < kModelPointCount; ++i) {
        SCOPED_TRACE("model point " + std::to_string(i));
        EXPECT_EQ(m.points.labels[i], o.label[i]);
        EXPECT_NEAR(m.points.x[i], o.p[i].x, tol);
        EXPECT_NEAR(m.points.y[i], o.p[i].y, tol);
    }
    // Serif triangles.
    const double dx = o.dx, e = o.e;
    // The triangles are centred on x = 0, three dx wide and 1.5 e high. The top one points down
    // from y_top, the bottom one up from the baseline; the defaults give a height of about 411.
    const double top[4][2] = {{0, o.y_top - 1.5 * e}, {-1.5 * dx, o.y_top}, {1.5 * dx, o.y_top},
                              {0, o.y_top - 1.5 * e}};
    const double bottom[4][2] = {{0, 1.5 * e}, {-1.5 * dx, 0}, {1.5 * dx, 0}, {0, 1.5 * e}};
    ASSERT_EQ(m.triangles.top.count, 4);
    ASSERT_EQ(m.triangles.bottom.count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.triangles.top.labels[i], i == 0 ? 12 : 13);
        EXPECT_NEAR(m.triangles.top.x[i], top[i][0], tol);
        EXPECT_NEAR(m.triangles.top.y[i], top[i][1], tol);
        EXPECT_NEAR(m.triangles.bottom.x[i], bottom[i][0], tol);
        EXPECT_NEAR(m.triangles.bottom.y[i], bottom[i][1], tol);
    }
}

TEST(PenModel, DefaultParametersFollowTheConstruction)
{
    const pen_params p = default_params();
    int status = -1;
    auto m = build(p, &status);
    ASSERT_EQ(status, GEN_OK);
    expect_matches_oracle(p, *m, 0.01);

    // The shape in exact arithmetic: B on y = dy, the left stem's bottom-left
    // corner on y = dy, the left foot's bottom on the baseline, the caps' tops
    // on the x-height line.
    EXPECT_NEAR(m->by, m->dy, 1e-3);
    EXPECT_NEAR(m->points.y[140], m->dy, 0.01);
    EXPECT_NEAR(m->points.y[99], 0.0, 0.01);
    EXPECT_NEAR(m->points.y[55], m->y_top, 0.01);
    EXPECT_NEAR(m->points.y[77], m->y_top, 0.01);
    // The stems are exactly as wide as the pen vector: left T.x - dx .. T.x,
    // right B.x .. B.x + dx.
    EXPECT_EQ(m->points.x[151], m->tx);
    // Exact equality holds only while the model derives the corner by this same float subtraction;
    // computing it by another route could differ in the last bit.
    EXPECT_EQ(m->points.x[150], m->tx - m->dx);
    EXPECT_EQ(m->points.x[159], m->tx - m->dx);
    EXPECT_EQ(m->points.x[158], m->tx);
    EXPECT_EQ(m->points.x[155], m->bx);
    EXPECT_EQ(m->points.x[156], m->bx + m->dx);
    // Every model contour is closed.
    for (int first : {0, 25}) {
        EXPECT_EQ(m->points.x[first], m->points.x[first + 24]);
        EXPECT_EQ(m->points.y[first], m->points.y[first + 24]);
    }
    // Measures.
    const float w = m->bx - (m->tx - m->dx);
    EXPECT_FLOAT_EQ(m->counter_width, w);
    EXPECT_NEAR(m->left_reference, (m->tx - m->dx / 2) - w / 2, 0.01);
    EXPECT_NEAR(m->right_reference, (m->bx + m->dx / 2) + w / 2, 0.01);
    EXPECT_EQ(m->ascender_corner, m->points.y[149]);
    EXPECT_NEAR(m->points.y[149], m->points.y[150] + 3000.0f, 0.01);
    EXPECT_FLOAT_EQ(m->half_pen_width, m->eff_width / 2);
}

TEST(PenModel, StretchedAndSteepPens)
{
    // Stretch 1.5 makes the pen vector steeper: dx shrinks, a' grows, W'
    // shrinks; and a wider angle.
    pen_params p = default_params();
    p.stretch = 1.5f;
    p.pen_angle = radians(40.0f);
    p.pen_width = 1200.0f;
    p.x_height = 5000.0f;
    int status = -1;
    auto m = build(p, &status);
    ASSERT_EQ(status, GEN_OK);
    expect_matches_oracle(p, *m, 0.01);
    // Here dy = 771 and dx = 613, so the effective angle rises from 40 to about 51.5 degrees and
    // the effective width falls from 1200 to about 985.
    EXPECT_GT(m->eff_angle, p.pen_angle);
    EXPECT_LT(m->eff_width, p.pen_width);
    EXPECT_NEAR(m->dx, 1200.0 * std::cos(p.pen_angle) / 1.5, 1e-3);
}

TEST(PenModel, TexturaCornersSitOnTheStemJoins)
{
    pen_params plain = default_params();
    pen_params tex = plain;
    tex.textura = 0.5f;
    int status = -1;
    auto a = build(plain, &status);
    ASSERT_EQ(status, GEN_OK);
    auto b = build(tex, &status);
    ASSERT_EQ(status, GEN_OK);

    const float px = a->dx, py = a->dy;
    // T lies on circle 1, so T plus the pen vector lies on circle 2, whose points start at 25; B
    // minus the pen vector lies on circle 1. With the defaults the corner on circle 2 is at about
    // 346.6 degrees, so it replaces the sample at 345 degrees, point 48, and the one on circle 1
    // replaces point 11.
    const float want[2][2] = {{a->tx + px, a->ty + py}, {a->bx - px, a->by - py}};
    int changed = 0;
    for (int c = 0; c < 2; ++c) {
        const int first = c == 0 ? 25 : 0;
        for (int i = first; i <= first + 24; ++i) {
            if (a->points.x[i] == b->points.x[i] && a->points.y[i] == b->points.y[i] &&
                a->points.labels[i] == b->points.labels[i])
                continue;
            ++changed;
            EXPECT_NEAR(b->points.x[i], want[c][0], 1e-3);
            EXPECT_NEAR(b->points.y[i], want[c][1], 1e-3);
            if (i != first) {
                EXPECT_EQ(b->points.labels[i], 13);
            }
        }
    }
    // One point per circle. A corner nearest to a circle's first point would change two, because
    // the closing copy has to follow; the next test covers that.
    EXPECT_EQ(changed, 2);
    // A textura factor of exactly 0.01 does not switch the corners on.
    pen_params edge = plain;
    edge.textura = 0.01f;
    auto c = build(edge, &status);
    ASSERT_EQ(status, GEN_OK);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(c->points.x[i], a->points.x[i]);
        EXPECT_EQ(c->points.labels[i], a->points.labels[i]);
    }
}

TEST(PenModel, TexturaCornerOnTheFirstCirclePointMovesTheClosingPointToo)
{
    // Put a corner onto a circle's first point directly: nearest point 0
    // counts as point 24, and both move.
    pen_params p = default_params();
    int status = -1;
    auto m = build(p, &status);
    ASSERT_EQ(status, GEN_OK);
    // Move the stem points so that T + p lies at the top of circle 2.
    const float top_x = m->points.x[25], top_y = m->points.y[25];
    // Point 138 is T, and 158 minus 159 is the bottom edge of the left stem, which equals the pen
    // vector. Shifting 138 by the offset therefore puts the sum on the top of circle 2.
    const float off_x = top_x - (m->points.x[138] + m->points.x[158] - m->points.x[159]);
    const float off_y = top_y - (m->points.y[138] + m->points.y[158] - m->points.y[159]);
    m->points.x[138] += off_x;
    m->points.y[138] += off_y;
    put_textura_corners(m.get());
    // The first point keeps its start label although it moves; the corner label goes to the
    // closing point.
    EXPECT_EQ(m->points.labels[25], 12);
    EXPECT_EQ(m->points.labels[49], 13);
    EXPECT_EQ(m->points.x[25], m->points.x[49]);
    EXPECT_EQ(m->points.y[25], m->points.y[49]);
    EXPECT_NEAR(m->points.x[49], top_x, 1e-3);
}

TEST(PenModel, SecondModelTurnsTheTopEdgesByTheAngleDifference)
{
    pen_params p = default_params();
    int status = -1;
    auto base = build(p, &status);
    ASSERT_EQ(status, GEN_OK);
    p.second_model = 1;
    auto m = build(p, &status);
    ASSERT_EQ(status, GEN_OK);

    // d = p - rot(beta - alpha) p.
    const double turn = static_cast<double>(p.second_angle) - p.pen_angle;
    // With the defaults p = (866, 500) turns by 15 degrees into (707, 707), so d is about (159,
    // -207).
    const double pdx = base->dx, pdy = base->dy;
    const double ddx = pdx - (pdx * std::cos(turn) - pdy * std::sin(turn));
    const double ddy = pdy - (pdx * std::sin(turn) + pdy * std::cos(turn));
    auto moved = [&](int i) {
        return dpt{m->points.x[i] - base->points.x[i], m->points.y[i] - base->points.y[i]};
    };
    // These are left ends of upper edges, together with cap points that move along with them.
    // Since the right end stays, the edge becomes p - d, which is the turned pen vector.
    const int up[] = {50, 56, 57, 58, 59, 60, 61, 67, 72, 78, 83, 89, 93, 139, 144, 149, 150, 154, 155};
    // Right ends of lower edges and the matching foot points. They move by -d while the left end
    // stays, so these edges take the same direction as the upper ones.
    const int down[] = {94, 100, 105, 111, 116, 122, 127, 133, 137, 141, 146, 158, 161, 162, 163, 166, 167};
    for (int i : up) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(moved(i).x, ddx, 0.01);
        EXPECT_NEAR(moved(i).y, ddy, 0.01);
    }
    for (int i : down) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(moved(i).x, -ddx, 0.01);
        EXPECT_NEAR(moved(i).y, -ddy, 0.01);
    }
    // Bowl circles, the other corners and the serif templates stay.
    for (int i : {0, 12, 30, 49, 51, 55, 62, 95, 99, 138, 140, 143, 145, 151, 152, 159, 160, 165,
                  168, 200, 230, 247}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m->points.x[i], base->points.x[i]);
        EXPECT_EQ(m->points.y[i], base->points.y[i]);
    }
    // The top edge 150 -> 151 is the pen vector turned by beta - alpha
    // (beta itself for stretch 1).
    const double edge = std::atan2(m->points.y[151] - m->points.y[150],
                                   m->points.x[151] - m->points.x[150]);
    EXPECT_NEAR(edge, p.second_angle, 1e-4);

    // beta == alpha moves nothing.
    pen_params same = default_params();
    same.second_model = 1;
    same.second_angle = same.pen_angle;
    auto s = build(same, &status);
    ASSERT_EQ(status, GEN_OK);
    for (int i = 0; i < kModelPointCount; ++i) {
        EXPECT_EQ(s->points.x[i], base->points.x[i]);
        EXPECT_EQ(s->points.y[i], base->points.y[i]);
    }
}

TEST(PenModel, RadiusTestRefusesAPenTooWideForTheXHeight)
{
    struct bad {
        const char* what;
        float width, x_height;
    };
    // x-height equal to the vertical pen component (r = 0), a pen wider than
    // the bowl, an x-height below the vertical pen component (r < 0).
    for (const bad& c : {bad{"r = 0", 1000.0f, 500.0f}, bad{"wide pen", 3000.0f, 4000.0f},
                         bad{"r < 0", 1000.0f, 100.0f}}) {
        SCOPED_TRACE(c.what);
        pen_params p = default_params();
        p.pen_width = c.width;
        p.x_height = c.x_height;
        // The sine of the rounded float angle need not be exactly 0.5, so the x-height is computed
        // from the angle instead of relying on the 500 in the table.
        if (std::string(c.what) == "r = 0") p.x_height = p.pen_width * std::sin(p.pen_angle);
        int status = -1;
        auto m = build(p, &status);
        EXPECT_EQ(status, GEN_BAD_RADIUS);
    }
}

TEST(PenModel, DegenerateParametersGiveAStatus)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct bad {
        const char* what;
        // A plain function pointer accepts only lambdas without captures, so NaN and infinity are
        // passed in as arguments.
        void (*set)(pen_params&, float, float);
    };
    // Each entry spoils one aspect of otherwise valid parameters, so a wrong status points at a
    // single check. The float used for 90 degrees lies slightly above pi / 2, which makes its
    // cosine a tiny negative number, not zero.
    const bad cases[] = {
        {"stretch 0", [](pen_params& p, float, float) { p.stretch = 0.0f; }},
        {"negative stretch", [](pen_params& p, float, float) { p.stretch = -1.0f; }},
        {"NaN stretch", [](pen_params& p, float n, float) { p.stretch = n; }},
        {"pen width 0", [](pen_params& p, float, float) { p.pen_width = 0.0f; }},
        {"infinite pen width", [](pen_params& p, float, float i) { p.pen_width = i; }},
        {"NaN pen angle", [](pen_params& p, float n, float) { p.pen_angle = n; }},
        {"negative pen angle", [](pen_params& p, float, float) { p.pen_angle = -0.1f; }},
        {"pen angle 90", [](pen_params& p, float, float) { p.pen_angle = 1.5707964f; }},
        {"pen angle 120", [](pen_params& p, float, float) { p.pen_angle = 2.0943952f; }},
        {"x-height 0", [](pen_params& p, float, float) { p.x_height = 0.0f; }},
        {"NaN x-height", [](pen_params& p, float n, float) { p.x_height = n; }},
        {"infinite ascender", [](pen_params& p, float, float i) { p.ascender = i; }},
        {"NaN descender", [](pen_params& p, float n, float) { p.descender = n; }},
        {"NaN textura", [](pen_params& p, float n, float) { p.textura = n; }},
        {"NaN second angle", [](pen_params& p, float n, float) {
             // The second model is switched on so that the angle takes part in the construction.
             p.second_model = 1;
             p.second_angle = n;
         }},
        {"overflowing x-height", [](pen_params& p, float, float) { p.x_height = 3e38f; }},
    };
    // The overflow case differs from the infinite ones: 3e38 is still a finite float, but the
    // radius of about 1.5e38 exceeds the float range once squared.
    for (const bad& c : cases) {
        SCOPED_TRACE(c.what);
        pen_params p = default_params();
        c.set(p, nan, inf);
        int status = -1;
        build(p, &status);
        EXPECT_EQ(status, GEN_BAD_PARAMETER);
    }
}

TEST(PenModel, PenAngleZeroStillBuildsTheModel)
{
    pen_params p = default_params();
    p.pen_angle = 0.0f;
    int status = -1;
    auto m = build(p, &status);
    ASSERT_EQ(status, GEN_OK);
    expect_matches_oracle(p, *m, 0.01);
    EXPECT_EQ(m->dy, 0.0f);
    // With dy = 0 the radius is exactly 4000 / 2, so the comparison needs no tolerance.
    EXPECT_EQ(m->radius, 2000.0f);
    EXPECT_EQ(m->eff_angle, 0.0f);
    // T straight above and B straight below M; B on the baseline.
    EXPECT_NEAR(m->tx, m->mx, 1e-3);
    EXPECT_NEAR(m->bx, m->mx, 1e-3);
    EXPECT_NEAR(m->by, 0.0, 1e-3);
}

TEST(PenModel, RadiusOfHalfThePenWidthPassesWithCoincidentCrossings)
{
    // Pen angle 0 and x-height W: r = W' / 2 exactly, so h = 0 and T, B and
    // M coincide.
    pen_params p = default_params();
    p.pen_angle = 0.0f;
    p.x_height = p.pen_width;
    int status = -1;
    auto m = build(p, &status);
    ASSERT_EQ(status, GEN_OK);
    // The limit itself is accepted: r = 500 and W' = 1000 give 250000 - 250000 = 0. These values
    // are exact in float, so a stricter comparison in the radius test would show up here as a
    // refused model.
    EXPECT_EQ(m->radius * m->radius - m->eff_width * m->eff_width / 4, 0.0f);
    EXPECT_EQ(m->tx, m->bx);
    EXPECT_EQ(m->ty, m->by);
    EXPECT_EQ(m->tx, m->mx);
}

}  // namespace
