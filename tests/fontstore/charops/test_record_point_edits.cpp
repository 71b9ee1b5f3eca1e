// Deleting, inserting and relabelling points at a position, and the walk of a digitised
// outline.
#include "record_fixture.h"

#include <cmath>
#include <vector>

using namespace charops_test;

TEST(RecordPointEdits, DeleteAtPosition)
{
    // The start of a closed square goes with its closing point; the contour stays closed
    // over the three points left.
    Points p;
    add_square(p, 0, 0, 100);
    add_square(p, 300, 0, 100);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, p, 1000, 500, 0);
    ASSERT_EQ(rwb_delete_point_at(ch.get(), 1, -1), 0);
    ASSERT_EQ(rws_char_npoints(ch.get()), 9);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(ch->x[i] == 0 && ch->y[i] == 0) << i;
    EXPECT_EQ(rws_char_contour_count(ch.get()), 2);
    EXPECT_EQ(ch->types[0], 12);
    EXPECT_EQ(ch->x[0], ch->x[3]);
    EXPECT_EQ(ch->y[0], ch->y[3]);
    EXPECT_EQ(rws_char_selection_array(ch.get()), nullptr);

    CharPtr empty(rws_char_new());
    rws_char_set_outline_format(empty.get(), RWS_FORMAT_CUBIC);
    EXPECT_EQ(rwb_delete_point_at(empty.get(), 0, 0), 1);
    EXPECT_EQ(rws_char_npoints(empty.get()), 0);
}

TEST(RecordPointEdits, InsertOnSegmentKeepsRecordValid)
{
    for (int format : {RWS_FORMAT_DIGITISED, RWS_FORMAT_CUBIC, RWS_FORMAT_QUADRATIC}) {
        Points p;
        add_square(p, 0, 0, 100);
        CharPtr ch = make_char(format, p, 1000, 500, 0);
        ASSERT_EQ(rwb_insert_point_on_outline(ch.get(), 50, 1, 0), 0) << format;
        ASSERT_EQ(rws_char_npoints(ch.get()), 6) << format;
        EXPECT_NEAR(ch->x[1], 50, 1e-3) << format;
        EXPECT_LE(std::fabs(ch->y[1]), 1.0f) << format;  // on the side or at the click
        EXPECT_EQ(ch->x[5], ch->x[0]);
        EXPECT_EQ(rws_char_contour_count(ch.get()), 1);
    }
}

namespace {
struct Walked {
    std::vector<int> points;
};
void record_point(void* context, int, int point, int, float, float, float, float, float, float,
                  float)
{
    static_cast<Walked*>(context)->points.push_back(point);
}
}  // namespace

TEST(RecordPointEdits, WalkVisitsEveryContour)
{
    Points p;
    add_vdx_circle(p, 0, 0, 100, 8);
    add_square(p, 300, 0, 100);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, p, 1000, 500, 0);
    Walked w;
    EXPECT_EQ(vdx_outline_walk(ch.get(), &w, record_point), 0);
    EXPECT_GE(w.points.size(), 12u);
    EXPECT_EQ(vdx_outline_walk(nullptr, &w, record_point), 100);
}
