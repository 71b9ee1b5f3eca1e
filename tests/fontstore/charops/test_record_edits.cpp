// Editing operations of the glyph editor on character records: appending selected points,
// the sense of rotation, the start point and constrained moves.
#include "record_fixture.h"

#include <cstring>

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

// A closed digitised polygon of 10 points (9 distinct, the last repeats the first).
CharPtr decagon(int format = RWS_FORMAT_DIGITISED)
{
    Points p;
    for (int i = 0; i < 9; ++i)
        p.add(i == 0 ? 12 : 13, 100 * std::cos(2 * kPi * i / 9), 100 * std::sin(2 * kPi * i / 9));
    p.add(13, p.x[0], p.y[0]);
    return make_char(format, p, 1000, 500, 0);
}

int contour_sense(RwsChar* ch, int c)
{
    int16_t sense = 0, depth = 0, spare = 0;
    uint16_t n = 0;
    int32_t first = 0;
    rws_char_contour_info(ch, c, 0, &sense, &depth, &spare, &n, &first);
    return sense;
}

}  // namespace

TEST(RecordEdits, AppendSelectedPointsJoinsTailToStart)
{
    CharPtr src = decagon();
    select_points(src.get(), {0, 1, 7, 8, 9});
    CharPtr dst(rws_char_new());
    rws_char_set_outline_format(dst.get(), RWS_FORMAT_DIGITISED);
    rws_char_set_body(dst.get(), 1000);
    ASSERT_EQ(rwb_append_selected_points(dst.get(), src.get(), nullptr), 0);
    ASSERT_EQ(rws_char_npoints(dst.get()), 4);
    EXPECT_EQ(rws_char_contour_count(dst.get()), 1);
    // The points keep their place relative to the glyph origins: one shift in x.
    const int order[4] = {7, 8, 9, 1};
    const float shift = dst->x[0] - src->x[7];
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(dst->x[i] - src->x[order[i]], shift, 1e-3) << i;
        EXPECT_EQ(dst->y[i], src->y[order[i]]) << i;
    }
    EXPECT_EQ(dst->types[0], 12);
    EXPECT_NE(dst->x[3], dst->x[0]);  // open
}

TEST(RecordEdits, SenseOfRotationMode5)
{
    // An outer square with an inner one, both counter-clockwise.
    for (int format : {RWS_FORMAT_CUBIC, RWS_FORMAT_DIGITISED}) {
        Points p;
        add_square(p, 0, 0, 600);
        add_square(p, 100, 100, 200);
        CharPtr ch = make_char(format, p, 1000, 700, 0);
        rws_char_set_selection_mode(ch.get(), RWS_FLAG_SEL_CONTOURS);
        rws_char_selection(ch.get(), 5);
        ASSERT_EQ(rwb_sense_of_rotation(ch.get(), 5), 0);
        const int outer = format == RWS_FORMAT_CUBIC ? 1 : -1;
        EXPECT_EQ(contour_sense(ch.get(), 0), outer) << format;
        EXPECT_EQ(contour_sense(ch.get(), 1), -outer) << format;
        // The closing points still repeat the starts.
        EXPECT_EQ(ch->x[4], ch->x[0]);
        EXPECT_EQ(ch->y[9], ch->y[5]);
        EXPECT_EQ(rwb_sense_of_rotation(ch.get(), 6), 1);
    }
}

TEST(RecordEdits, StartPointOnControlPointTakesNearerOnCurvePoint)
{
    Points p;
    add_be_circle(p, 0, 0, 100);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    // Point 5 is the second control point before the tangent point 6.
    const float x6 = ch->x[6], y6 = ch->y[6];
    EXPECT_EQ(rwb_move_start_point(ch.get(), 5), 6);
    EXPECT_EQ(ch->x[0], x6);
    EXPECT_EQ(ch->y[0], y6);
    EXPECT_EQ(ch->types[0], 12);
    EXPECT_EQ(ch->x[12], ch->x[0]);
    EXPECT_EQ(ch->y[12], ch->y[0]);
    EXPECT_EQ(rws_char_npoints(ch.get()), 13);
}

TEST(RecordEdits, ConstrainedMoves)
{
    // Open cubic contour: start (0, 0), tangent point (100, 0) between a control point at
    // (50, 0)... laid out as corner - tangent - section.
    Points p;
    p.add(12, -100, 0);
    p.add(15, 0, 0);  // tangent point between (-100, 0) and the control point (100, 0)
    p.add(14, 100, 0);
    p.add(14, 200, 50);
    p.add(13, 200, 100);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    select_points(ch.get(), {1});
    ASSERT_EQ(rwb_move_selection_constrained(ch.get(), 10, 10), 0);
    EXPECT_FLOAT_EQ(ch->x[1], 10);
    EXPECT_FLOAT_EQ(ch->y[1], 0);

    // A first control point at (0, 50) of a section from (0, 0) slides along its handle.
    Points q;
    q.add(12, 0, 0);
    q.add(14, 0, 50);
    q.add(14, 50, 100);
    q.add(13, 100, 100);
    CharPtr c2 = make_char(RWS_FORMAT_CUBIC, q, 1000, 300, 0);
    select_points(c2.get(), {1});
    ASSERT_EQ(rwb_move_selection_constrained(c2.get(), 5, 5), 0);
    EXPECT_FLOAT_EQ(c2->x[1], 0);
    EXPECT_FLOAT_EQ(c2->y[1], 55);
    // A corner moves freely.
    select_points(c2.get(), {3});
    ASSERT_EQ(rwb_move_selection_constrained(c2.get(), 5, -5), 0);
    EXPECT_FLOAT_EQ(c2->x[3], 105);
    EXPECT_FLOAT_EQ(c2->y[3], 95);
    // A digitised outline moves plainly.
    CharPtr d = decagon();
    const float x3 = d->x[3], y3 = d->y[3];
    select_points(d.get(), {3});
    ASSERT_EQ(rwb_move_selection_constrained(d.get(), 10, 10), 0);
    EXPECT_FLOAT_EQ(d->x[3], x3 + 10);
    EXPECT_FLOAT_EQ(d->y[3], y3 + 10);
}

TEST(RecordEdits, DragSectionRefusals)
{
    Points p;
    add_be_circle(p, 0, 0, 100);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    select_points(ch.get(), {4});
    point_ref at{1, 0, 0, 0};  // a control point
    EXPECT_EQ(rwb_drag_section(ch.get(), &at, 5, 5), 1);
    EXPECT_EQ(rws_char_selection_array(ch.get())[4], 1);
    Points s;
    add_square(s, 0, 0, 100);
    CharPtr sq = make_char(RWS_FORMAT_CUBIC, s, 1000, 300, 0);
    point_ref line{0, 0, 50, 0};
    EXPECT_EQ(rwb_drag_section(sq.get(), &line, 5, 5), 1);
}
