// Point moves, the nearest place on a record, the section drag with refitting and the
// simplification by local refitting.
#include "record_fixture.h"

#include <random>

using namespace charops_test;

namespace {

void select_points(RwsChar* ch, std::initializer_list<int> points)
{
    rws_char_set_selection_mode(ch, RWS_FLAG_SEL_POINTS);
    int32_t* sel = rws_char_selection(ch, 3);
    ASSERT_NE(sel, nullptr);
    for (int p : points)
        sel[p] = 1;
}

// The point of the cubic section P0..P3 at t.
void cubic_at(const float* x, const float* y, double t, double* px, double* py)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    *px = a * x[0] + b * x[1] + c * x[2] + d * x[3];
    *py = a * y[0] + b * y[1] + c * y[2] + d * y[3];
}

// The squared distance of (px, py) from the cubic section, by dense sampling, and the sample.
double cubic_distance2(const float* x, const float* y, double px, double py, double* bx = nullptr,
                       double* by = nullptr)
{
    double best = 1e300;
    for (int i = 0; i <= 20000; ++i) {
        double qx, qy;
        cubic_at(x, y, i / 20000.0, &qx, &qy);
        const double d = (qx - px) * (qx - px) + (qy - py) * (qy - py);
        if (d < best) {
            best = d;
            if (bx) {
                *bx = qx;
                *by = qy;
            }
        }
    }
    return best;
}

// The cross product of (b - a) and (c - a): 0 when the three points are collinear.
double cross(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Moving points on the outline

TEST(RecordMoves, CornerSwingsTheHandleBeyondATangentPoint)
{
    // Corner (0, 0) - tangent point (100, 0) - control (150, 0) - control (200, 50) - (200, 100).
    Points p;
    p.add(12, 0, 0);
    p.add(15, 100, 0);
    p.add(14, 150, 0);
    p.add(14, 200, 50);
    p.add(13, 200, 100);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    select_points(ch.get(), {0});
    ASSERT_EQ(rwb_move_selection(ch.get(), 0, -30), 0);
    // The control point swings onto the line from the moved start through the tangent point,
    // at its old distance of 50 from it.
    EXPECT_FLOAT_EQ(ch->x[0], 0);
    EXPECT_FLOAT_EQ(ch->y[0], -30);
    EXPECT_EQ(ch->x[1], 100.0f);
    EXPECT_EQ(ch->y[1], 0.0f);
    EXPECT_NEAR(std::hypot(ch->x[2] - 100.0, ch->y[2] - 0.0), 50.0, 1e-3);
    EXPECT_NEAR(cross(0, -30, 100, 0, ch->x[2], ch->y[2]), 0.0, 1e-2);
    EXPECT_GT(ch->x[2], 100.0f);
    EXPECT_EQ(ch->x[3], 200.0f);

    // A tangent point between the straight line and the curve, moved alone: the curve's first
    // control point stays on the line's extension.
    ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    select_points(ch.get(), {1});
    ASSERT_EQ(rwb_move_selection(ch.get(), 10, 20), 0);
    EXPECT_FLOAT_EQ(ch->x[1], 110);
    EXPECT_FLOAT_EQ(ch->y[1], 20);
    EXPECT_NEAR(cross(ch->x[0], ch->y[0], ch->x[1], ch->y[1], ch->x[2], ch->y[2]), 0.0, 1e-2);
    EXPECT_NEAR(std::hypot(ch->x[2] - ch->x[1], ch->y[2] - ch->y[1]), 50.0, 1e-3);
    EXPECT_GT(ch->x[2], ch->x[1]);

    // Digitised and quadratic outlines translate the selection plainly; other forms refuse.
    std::vector<int16_t> k(p.k);
    std::vector<float> x(p.x), y(p.y);
    int16_t khead[6 * 4 + 2] = {};
    int32_t sel[5] = {0, 1, 0, 0, 0};
    for (int format : {1, 4}) {
        ASSERT_EQ(move_selected_points(format, 5, k.data(), x.data(), y.data(), 5, 3, 4, khead,
                                       26, sel),
                  0);
    }
    EXPECT_EQ(x[1], 106.0f);
    EXPECT_EQ(y[1], 8.0f);
    EXPECT_EQ(x[2], 150.0f);
    EXPECT_EQ(move_selected_points(5, 5, k.data(), x.data(), y.data(), 5, 3, 4, khead, 26, sel),
              1);
    EXPECT_EQ(x[1], 106.0f);
}

TEST(RecordMoves, DragsKeepTangentJoinsSmooth)
{
    // Dragging a cubic circle's top tangent point: the neighbouring handles follow and the join
    // stays smooth (the two handles and the point on one line).
    Points p;
    add_be_circle(p, 0, 0, 100);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    select_points(ch.get(), {3});
    ASSERT_EQ(rwb_drag_selection(ch.get(), 20, 10), 0);
    EXPECT_FLOAT_EQ(ch->x[3], 20);
    EXPECT_FLOAT_EQ(ch->y[3], 110);
    EXPECT_EQ(ch->types[3], 15);
    EXPECT_NEAR(cross(ch->x[2], ch->y[2], ch->x[3], ch->y[3], ch->x[4], ch->y[4]), 0.0, 1.0);
    EXPECT_EQ(ch->x[0], ch->x[12]);
    EXPECT_EQ(ch->y[0], ch->y[12]);
    EXPECT_EQ(ch->npoints, 13);

    // drag_point on one point of the arrays, the same join kept.
    std::vector<int16_t> k(p.k);
    std::vector<float> x(p.x), y(p.y);
    std::vector<int16_t> khead(6 * 4 + 2);
    ASSERT_EQ(fkhvdx(k.data(), x.data(), y.data(), 13, khead.data(),
                     static_cast<int>(khead.size()), nullptr),
              0);
    ASSERT_EQ(drag_point(2, 13, k.data(), x.data(), y.data(), 13, -15, 5, khead.data(),
                         static_cast<int>(khead.size()), 6),
              0);
    EXPECT_FLOAT_EQ(x[6], -115);
    EXPECT_FLOAT_EQ(y[6], 5);
    EXPECT_NEAR(cross(x[5], y[5], x[6], y[6], x[7], y[7]), 0.0, 1.0);
    EXPECT_EQ(drag_point(3, 13, k.data(), x.data(), y.data(), 13, 1, 1, khead.data(),
                         static_cast<int>(khead.size()), 6),
              1);
}

TEST(RecordMoves, ShiftPoint)
{
    CharPtr empty(rws_char_new());
    rws_char_set_outline_format(empty.get(), RWS_FORMAT_DIGITISED);
    EXPECT_EQ(rwb_shift_point(empty.get(), 1, 1, 0), 1);

    // The repeated last point of a closed contour takes the first point along.
    Points s;
    add_square(s, 0, 0, 100);
    CharPtr sq = make_char(RWS_FORMAT_DIGITISED, s, 1000, 300, 0);
    ASSERT_EQ(rwb_shift_point(sq.get(), -10, 5, 0), 0);
    EXPECT_EQ(sq->x[0], -10.0f);
    EXPECT_EQ(sq->y[0], 5.0f);
    EXPECT_EQ(sq->x[4], -10.0f);
    EXPECT_EQ(sq->y[4], 5.0f);
    EXPECT_EQ(sq->x[1], 100.0f);

    // With the snap, a target beside a digitised circle lands on the circle.
    Points c;
    add_vdx_circle(c, 0, 0, 100, 16);
    CharPtr circle = make_char(RWS_FORMAT_DIGITISED, c, 1000, 300, 0);
    ASSERT_EQ(rwb_shift_point(circle.get(), 30, 120, 1), 0);
    int moved = -1;
    for (int i = 0; i < 16; ++i)
        if (circle->x[i] != c.x[i] || circle->y[i] != c.y[i])
            moved = i;
    ASSERT_GE(moved, 0);
    EXPECT_NEAR(std::hypot(circle->x[moved], circle->y[moved]), 100.0, 0.5);
    EXPECT_GT(circle->x[moved], 10.0f);  // it moved towards the target
}

// ---------------------------------------------------------------------------------------------
// The nearest place on a record

TEST(RecordNearest, CubicAndQuadraticAgreeWithDenseSampling)
{
    // A cubic outline: a straight bottom and a bulging top section.
    Points p;
    p.add(12, 0, 0);
    p.add(13, 200, 0);
    p.add(14, 260, 150);
    p.add(14, -60, 150);
    p.add(13, 0, 0);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    point_ref at;
    // Beside the middle of the straight segment: its first point and the perpendicular foot.
    ASSERT_EQ(rwb_nearest_position(ch.get(), 100, -3, &at), 1);
    EXPECT_EQ(at.point, 0);
    EXPECT_EQ(at.contour, 0);
    EXPECT_FLOAT_EQ(at.x, 100);
    EXPECT_FLOAT_EQ(at.y, 0);
    // Inside the section's control box, far from its end points.
    std::mt19937 rng(3115);
    std::uniform_real_distribution<float> ux(-40, 240), uy(20, 200);
    for (int i = 0; i < 50; ++i) {
        const float px = ux(rng), py = uy(rng);
        ASSERT_EQ(rwb_nearest_position(ch.get(), px, py, &at), 1) << px << " " << py;
        double bx, by;
        const double want = cubic_distance2(p.x.data() + 1, p.y.data() + 1, px, py, &bx, &by);
        const double got = (at.x - px) * (at.x - px) + (at.y - py) * (at.y - py);
        if (at.point == 1) {
            EXPECT_NEAR(std::sqrt(got), std::sqrt(want), 0.05) << px << " " << py;
            EXPECT_LT(cubic_distance2(p.x.data() + 1, p.y.data() + 1, at.x, at.y), 1e-3);
        } else {
            // The straight segment is nearer than the section.
            EXPECT_EQ(at.point, 0);
            EXPECT_LE(std::sqrt(got), std::sqrt(want) + 0.05);
        }
    }

    // The same shape as a quadratic outline with every on-curve point explicit: the index is
    // the quadratic start of the section, the place lies on the parabola.
    Points q;
    q.add(12, 0, 0);
    q.add(13, 200, 0);
    q.add(14, 100, 200);
    q.add(13, 0, 0);
    CharPtr qq = make_char(RWS_FORMAT_QUADRATIC, q, 1000, 300, 0);
    EXPECT_EQ(rwb_qq_has_implied_points(qq.get()), 0);
    // The parabola as a cubic: controls at 2/3 of the way to the quadratic control.
    const float cx[4] = {200, 200 + 2.0f / 3 * (100 - 200), 0 + 2.0f / 3 * 100, 0};
    const float cy[4] = {0, 2.0f / 3 * 200, 2.0f / 3 * 200, 0};
    for (int i = 0; i < 30; ++i) {
        const float px = ux(rng), py = uy(rng) * 0.5f + 20;
        ASSERT_EQ(rwb_nearest_position(qq.get(), px, py, &at), 1);
        if (at.point != 1)
            continue;  // the straight segment is nearer
        const double want = cubic_distance2(cx, cy, px, py);
        const double got = (at.x - px) * (at.x - px) + (at.y - py) * (at.y - py);
        EXPECT_NEAR(std::sqrt(got), std::sqrt(want), 0.05) << px << " " << py;
    }
    ASSERT_EQ(rwb_nearest_position(qq.get(), 100, 95, &at), 1);
    EXPECT_EQ(at.point, 1);
    EXPECT_EQ(at.contour, 0);

    // Two control points in a row: the implied point between them is left out; the index is
    // the contour's first point.
    Points r;
    r.add(12, 0, 0);
    r.add(13, 200, 0);
    r.add(14, 200, 200);
    r.add(14, 0, 200);
    r.add(13, 0, 0);
    CharPtr implied = make_char(RWS_FORMAT_QUADRATIC, r, 1000, 300, 0);
    EXPECT_EQ(rwb_qq_has_implied_points(implied.get()), 1);
    ASSERT_EQ(rwb_nearest_position(implied.get(), 100, 160, &at), 1);
    EXPECT_EQ(at.point, 0);
    EXPECT_EQ(at.contour, 0);
    EXPECT_NEAR(at.x, 100.0f, 0.5f);  // at the implied on-curve point (100, 200), where the
    EXPECT_NEAR(at.y, 200.0f, 0.5f);  // two parabolas meet
    EXPECT_EQ(implied->npoints, 5);   // the record itself is left alone

    // Nothing to find: an empty record, scan lines, a null result.
    CharPtr none(rws_char_new());
    rws_char_set_outline_format(none.get(), RWS_FORMAT_QUADRATIC);
    at = {3, 3, 3, 3};
    EXPECT_EQ(rwb_nearest_position(none.get(), 1, 1, &at), 0);
    EXPECT_EQ(at.point, -1);
    EXPECT_EQ(at.contour, -1);
    rws_char_set_outline_format(none.get(), RWS_FORMAT_SCAN);
    EXPECT_EQ(rwb_nearest_position(none.get(), 1, 1, &at), 0);
    EXPECT_EQ(rwb_nearest_position_qq(qq.get(), 1, 1, nullptr), 0);
}

TEST(RecordNearest, DigitisedClosingPoint)
{
    // Nearest to the closing duplicate of a closed square: the place lies on the segment after
    // the first point.
    Points s;
    add_square(s, 0, 0, 100);
    CharPtr sq = make_char(RWS_FORMAT_DIGITISED, s, 1000, 300, 0);
    point_ref at;
    ASSERT_EQ(rwb_nearest_position(sq.get(), 10, -2, &at), 1);
    EXPECT_EQ(at.point, 0);
    EXPECT_FLOAT_EQ(at.x, 10);
    EXPECT_FLOAT_EQ(at.y, 0);
    // An open contour ending there gives no place beyond its last point.
    Points o;
    o.add(12, 0, 100);
    o.add(13, 0, 0);
    o.add(13, 100, 0);
    CharPtr open = make_char(RWS_FORMAT_DIGITISED, o, 1000, 300, 0);
    EXPECT_EQ(rwb_nearest_position(open.get(), 130, 0, &at), 0);
    EXPECT_EQ(at.point, -1);
}

// ---------------------------------------------------------------------------------------------
// Dragging a section through a point

TEST(RecordMoves, DragSectionRefit)
{
    rwb_drag_section_refit_reset();
    Points p;
    p.add(12, 0, 0);
    p.add(14, 30, 60);
    p.add(14, 70, 60);
    p.add(13, 100, 0);
    p.add(13, 0, 0);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    const point_ref at{0, 0, 50, 45};
    // Pulled up by 10: the section passes through (50, 55) with its end tangents kept.
    ASSERT_EQ(rwb_drag_section_refit(ch.get(), &at, 0, 10), 0);
    EXPECT_LT(cubic_distance2(ch->x, ch->y, 50, 55), 0.25);
    EXPECT_NEAR(cross(0, 0, 30, 60, ch->x[1], ch->y[1]), 0.0, 0.5);
    EXPECT_NEAR(cross(100, 0, 70, 60, ch->x[2], ch->y[2]), 0.0, 0.5);
    EXPECT_GT(ch->y[1], 60.0f);
    const float good[4] = {ch->x[1], ch->y[1], ch->x[2], ch->y[2]};
    // A target above the meeting point of the handles (50, 100) is held inside the triangle.
    ASSERT_EQ(rwb_drag_section_refit(ch.get(), &at, 0, 500), 0);
    EXPECT_LE(ch->y[1], 100.0f);
    EXPECT_NEAR(cross(0, 0, 30, 60, ch->x[1], ch->y[1]), 0.0, 0.5);
    // Flattened until the handles are 10 units or less: the last good handles come back.
    ASSERT_EQ(rwb_drag_section_refit(ch.get(), &at, 0, 10), 0);
    const float again[4] = {ch->x[1], ch->y[1], ch->x[2], ch->y[2]};
    ASSERT_EQ(rwb_drag_section_refit(ch.get(), &at, 0, -44), 0);
    EXPECT_EQ(ch->x[1], again[0]);
    EXPECT_EQ(ch->y[1], again[1]);
    EXPECT_EQ(ch->x[2], again[2]);
    EXPECT_EQ(ch->y[2], again[3]);
    EXPECT_NEAR(again[1], good[1], 0.5f);

    // Refused: an S-shaped section (one inflection), a straight segment, a control point.
    Points s;
    s.add(12, 0, 0);
    s.add(14, 30, 60);
    s.add(14, 70, -60);
    s.add(13, 100, 0);
    s.add(13, 0, 0);
    CharPtr sc = make_char(RWS_FORMAT_CUBIC, s, 1000, 300, 0);
    EXPECT_EQ(rwb_drag_section_refit(sc.get(), &at, 0, 10), 1);
    EXPECT_EQ(sc->x[1], 30.0f);
    EXPECT_EQ(sc->y[2], -60.0f);
    const point_ref line{3, 0, 50, 0}, control{1, 0, 30, 60};
    EXPECT_EQ(rwb_drag_section_refit(ch.get(), &line, 0, 10), 1);
    EXPECT_EQ(rwb_drag_section_refit(ch.get(), &control, 0, 10), 1);
    CharPtr vdx = make_char(RWS_FORMAT_DIGITISED, p, 1000, 300, 0);
    EXPECT_EQ(rwb_drag_section_refit(vdx.get(), &at, 0, 10), 1);
}

// ---------------------------------------------------------------------------------------------
// Simplification by local refitting

namespace {

// A pie slice: the centre, a straight edge out to the arc at a0, an arc of `sections` smooth
// cubic sections to a1 (degrees), and a straight edge back.
Points pie(double r, double a0, double a1, int sections)
{
    Points p;
    p.add(12, 0, 0);
    const double step = (a1 - a0) / sections * kPi / 180;
    const double k = 4.0 / 3.0 * std::tan(step / 4) * r;
    for (int i = 0; i <= sections; ++i) {
        const double a = a0 * kPi / 180 + i * step;
        if (i > 0) {
            const double b = a - step;
            p.add(14, r * std::cos(b) - k * std::sin(b), r * std::sin(b) + k * std::cos(b));
            p.add(14, r * std::cos(a) + k * std::sin(a), r * std::sin(a) - k * std::cos(a));
        }
        p.add(i == 0 || i == sections ? 13 : 15, r * std::cos(a), r * std::sin(a));
    }
    p.add(13, 0, 0);
    return p;
}

// The largest distance from the circle of radius r over the cubic sections of the record.
double worst_radius_error(const RwsChar* ch, double r)
{
    double worst = 0;
    for (int i = 0; i + 3 < ch->npoints; ++i) {
        if (ch->types[i] == 14 || ch->types[i + 1] != 14)
            continue;
        for (int j = 0; j <= 100; ++j) {
            double x, y;
            cubic_at(ch->x + i, ch->y + i, j / 100.0, &x, &y);
            worst = std::max(worst, std::fabs(std::hypot(x, y) - r));
        }
    }
    return worst;
}

}  // namespace

TEST(RecordSimplify, SmoothRunIsRefitBetweenItsCorners)
{
    // Four smooth sections of a 70-degree arc between two straight edges of 300 units: the run
    // is the whole arc (the edges are long straight sections, no extreme point lies inside),
    // and fewer sections follow the circle within the tolerance (1000 * 60 / 15000 = 4).
    const Points p = pie(300, 10, 80, 4);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    const float mx = static_cast<float>(300 * std::cos(40 * kPi / 180));
    const float my = static_cast<float>(300 * std::sin(40 * kPi / 180));
    ASSERT_EQ(rwb_simplify_outline(ch.get(), mx, my, 0), 0);
    EXPECT_LT(ch->npoints, p.n());
    EXPECT_EQ(rws_char_contour_count(ch.get()), 1);
    EXPECT_LT(worst_radius_error(ch.get(), 300), 4.0);
    // The ends of the run and the straight edges stay.
    EXPECT_EQ(ch->x[0], 0.0f);
    EXPECT_EQ(ch->x[1], p.x[1]);
    EXPECT_EQ(ch->y[1], p.y[1]);
    const int n = ch->npoints;
    EXPECT_EQ(ch->x[n - 2], p.x[p.n() - 2]);
    EXPECT_EQ(ch->y[n - 2], p.y[p.n() - 2]);
    EXPECT_EQ(ch->x[n - 1], 0.0f);
}

TEST(RecordSimplify, RunEndsAndRefusals)
{
    // A lone section between two corners turning by more than 30 degrees: exactly that
    // section is refitted; the rest of the outline is untouched.
    Points p;
    p.add(12, 0, 0);
    p.add(13, 100, 0);
    p.add(14, 160, 40);
    p.add(14, 160, 100);
    p.add(13, 100, 140);
    p.add(13, 0, 140);
    p.add(13, 0, 0);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    ASSERT_EQ(rwb_simplify_outline(ch.get(), 145, 70, 0), 0);
    ASSERT_EQ(ch->npoints, 7);
    for (int i : {0, 1, 4, 5, 6}) {
        EXPECT_EQ(ch->x[i], p.x[i]) << i;
        EXPECT_EQ(ch->y[i], p.y[i]) << i;
        EXPECT_EQ(ch->types[i], p.k[i]) << i;
    }
    EXPECT_EQ(ch->types[2], 14);
    EXPECT_EQ(ch->types[3], 14);
    // The refitted section still runs through the old one's middle.
    double mx, my;
    cubic_at(p.x.data() + 1, p.y.data() + 1, 0.5, &mx, &my);
    EXPECT_LT(cubic_distance2(ch->x + 1, ch->y + 1, mx, my), 4.0 * 4.0);

    // A click nearest a straight segment changes nothing.
    CharPtr before = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    EXPECT_EQ(rwb_simplify_outline(ch.get(), 50, -2, 0), 0);
    expect_same_record(ch.get(), before.get());

    // The extreme points of a circle end every run: a click refits one quarter only.
    Points c;
    add_be_circle(c, 0, 0, 200);
    ch = make_char(RWS_FORMAT_CUBIC, c, 1000, 300, 0);
    ASSERT_EQ(rwb_simplify_outline(ch.get(), 150, 150, 0), 0);
    ASSERT_EQ(ch->npoints, 13);
    for (int i : {0, 3, 6, 9, 12}) {
        EXPECT_NEAR(ch->x[i], c.x[i], 1e-3) << i;
        EXPECT_NEAR(ch->y[i], c.y[i], 1e-3) << i;
    }
    for (int i = 4; i < 13; ++i)
        EXPECT_EQ(ch->x[i], c.x[i]) << i;

    // Digitised and quadratic outlines are left alone; an unknown method fails unchanged.
    Points s;
    add_square(s, 0, 0, 100);
    for (int format : {RWS_FORMAT_DIGITISED, RWS_FORMAT_QUADRATIC}) {
        CharPtr d = make_char(format, s, 1000, 300, 0);
        CharPtr same = make_char(format, s, 1000, 300, 0);
        EXPECT_EQ(rwb_simplify_outline(d.get(), 50, 2, 0), 0);
        expect_same_record(d.get(), same.get());
    }
    ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    EXPECT_EQ(rwb_simplify_outline(ch.get(), 145, 70, 9), 1);
    expect_same_record(ch.get(), before.get());
}
