// Transforms of a character record and the maintenance of its point kinds.
#include "record_fixture.h"

using namespace charops_test;

TEST(RwbTransform, AffineMapsRangesAndHeader)
{
    Points p;
    add_square(p, 10, 20, 100);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, p, 1000, 200, 10);
    rwb_transform(ch.get(), 1, 2, 0, 0, 2, 10, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ch->x[i], 2 * p.x[i] + 10);
        EXPECT_EQ(ch->y[i], 2 * p.y[i]);
    }
    EXPECT_EQ(rws_char_xmin(ch.get()), 30.0f);
    EXPECT_EQ(rws_char_xmax(ch.get()), 230.0f);
    // A range reaching past the last point does nothing; without refresh the box stays.
    rwb_transform_range(ch.get(), 0, 5, 1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ch->x[1], 230.0f);
    rwb_translate(ch.get(), 0, 1000, 0);
    EXPECT_EQ(ch->x[0], 1030.0f);
    EXPECT_EQ(rws_char_xmin(ch.get()), 30.0f);
    rwb_translate_range(ch.get(), 1, 2, 1, -1000, 5);
    EXPECT_EQ(ch->x[1], 230.0f);
    EXPECT_EQ(ch->y[2], 245.0f);
    EXPECT_EQ(ch->x[3], 1030.0f);
    EXPECT_EQ(rws_char_xmin(ch.get()), 230.0f);
    rwb_transform(nullptr, 1, 1, 0, 0, 1, 0, 0);
}

TEST(RwbTransform, ImpliedPointsComeAndGo)
{
    // A QQ contour with two control points in a row: their midpoint is implied.
    Points p;
    p.add(12, 0, 0);
    p.add(14, 100, 0);
    p.add(14, 200, 100);
    p.add(13, 200, 200);
    p.add(13, 0, 0);
    CharPtr ch = make_char(RWS_FORMAT_QUADRATIC, p, 1000, 300, 0);
    ASSERT_EQ(rwb_qq_insert_implied_points(ch.get()), 0);
    ASSERT_EQ(rws_char_npoints(ch.get()), 6);
    EXPECT_EQ(ch->types[2], 13);
    EXPECT_EQ(ch->x[2], 150.0f);
    EXPECT_EQ(ch->y[2], 50.0f);
    ch->types[4] = 15;  // tangent points count as corners
    ASSERT_EQ(rwb_qq_remove_implied_points(ch.get()), 0);
    ASSERT_EQ(rws_char_npoints(ch.get()), 5);
    EXPECT_EQ(ch->types[3], 13);
    EXPECT_EQ(ch->x[2], 200.0f);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 1);
    // A point one unit or more off the midpoint stays.
    ASSERT_EQ(rwb_qq_insert_implied_points(ch.get()), 0);
    ch->x[2] += 1.0f;
    ASSERT_EQ(rwb_qq_remove_implied_points(ch.get()), 0);
    EXPECT_EQ(rws_char_npoints(ch.get()), 6);
    // Other forms are left alone.
    CharPtr be = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    EXPECT_EQ(rwb_qq_insert_implied_points(be.get()), 0);
    EXPECT_EQ(rws_char_npoints(be.get()), 5);
    CharPtr qq = make_char(RWS_FORMAT_QUADRATIC, p, 1000, 300, 0);
    qq->types[3] = 15;
    rwb_clear_tangent_points(qq.get());
    EXPECT_EQ(qq->types[3], 15);
}

TEST(RwbTransform, TangentPointsOfCubicRecords)
{
    Points p;
    add_be_circle(p, 0, 0, 100);
    for (auto& k : p.k)
        if (k == 15)
            k = 13;
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 300, 0);
    EXPECT_EQ(rwb_set_tangent_points(ch.get()), 0);
    EXPECT_EQ(ch->types[3], 15);
    EXPECT_EQ(ch->types[6], 15);
    EXPECT_EQ(rwb_clear_tangent_points(ch.get()), 0);
    for (int i = 0; i < rws_char_npoints(ch.get()); ++i)
        EXPECT_NE(ch->types[i], 15);
}

TEST(RwbTransform, DigitisedDisplayForm)
{
    // A square keeps its corners.
    Points sq;
    add_square(sq, 10, 10, 100);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, sq, 1000, 200, 10);
    ASSERT_EQ(rwb_vdx_to_be_rounded(ch.get()), 0);
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_CUBIC);
    ASSERT_EQ(rws_char_npoints(ch.get()), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ch->types[i], sq.k[i]);
        EXPECT_EQ(ch->x[i], sq.x[i]);
        EXPECT_EQ(ch->y[i], sq.y[i]);
    }
    EXPECT_DOUBLE_EQ(rws_char_lsb(ch.get()), 10.0);
    // A digitised circle becomes biarcs: two cubic sections per segment, on the circle away
    // from the contour start (where the tangents of the open run are less exact).
    Points c;
    add_vdx_circle(c, 0, 0, 1000, 12);
    CharPtr circle = make_char(RWS_FORMAT_DIGITISED, c, 1000, 2000, 0);
    ASSERT_EQ(rwb_vdx_to_be_rounded(circle.get()), 0);
    ASSERT_EQ(rws_char_npoints(circle.get()), 1 + 12 * 6);
    for (int i = 3 * 6; i < 9 * 6; i += 3) {
        for (double t = 0; t <= 1.0; t += 0.125) {
            const double u = 1 - t;
            const double x = u * u * u * circle->x[i] + 3 * u * u * t * circle->x[i + 1] +
                             3 * u * t * t * circle->x[i + 2] + t * t * t * circle->x[i + 3];
            const double y = u * u * u * circle->y[i] + 3 * u * u * t * circle->y[i + 1] +
                             3 * u * t * t * circle->y[i + 2] + t * t * t * circle->y[i + 3];
            EXPECT_NEAR(std::hypot(x, y), 1000.0, 0.5) << i << " " << t;
        }
    }
}
