/*
 * Checks the read-only queries on a character outline: contour ranges, neighbouring points,
 * tangents, boxes and detail arrays. Most tests load the same 14 points, two nested squares and an
 * open stroke, so expected indices can be traced by hand. The contour records made while the
 * points are set feed the later queries, and one test edits such a record to show its effect on
 * orientation. Invalid indices are tried beside valid ones to fix what each query returns and
 * leaves in its outputs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fontstore/fontstore.h"
#include "outline/geometry/geometry.h"

namespace {

// Owns one record from construction to destruction. Pass it by reference: a copy would hold the
// same pointer and free the record a second time.
struct CharPtr {
    RwsChar* ch = rws_char_new();
    ~CharPtr() { rws_char_free(&ch); }
    void set(const std::vector<int16_t>& t, const std::vector<float>& x,
             const std::vector<float>& y)
    {
        // A fatal assertion leaves only this method; the calling test goes on.
        ASSERT_EQ(rws_char_set_points(ch, static_cast<int>(t.size()), t.data(), x.data(),
                                      y.data()),
                  0);
    }
};

// A counter-clockwise square 0..4 and a smaller square inside it 5..9 drawn
// clockwise, then an open stroke 10..13.
void two_squares_and_stroke(CharPtr& c)
{
    // A contour is closed when its last point repeats its first. Points 4 and 9 do so, while point
    // 13 at (250, 80) differs from point 10 at (200, 0).
    c.set({12, 13, 13, 13, 13, 12, 13, 13, 13, 13, 12, 13, 13, 13},
          {0, 100, 100, 0, 0, 20, 20, 80, 80, 20, 200, 300, 300, 250},
          {0, 0, 100, 100, 0, 20, 80, 80, 20, 20, 0, 0, 50, 80});
}

}  // namespace

TEST(RwsCharQueries, ContourRangeAndPointContour)
{
    CharPtr c;
    two_squares_and_stroke(c);
    // No expected result is -5, so an output that is never written shows up.
    int first = -5, last = -5, closed = -5;
    EXPECT_EQ(rws_char_contour_range(c.ch, 1, &first, &last, &closed), 0);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rws_char_contour_range(c.ch, 2, &first, &last, &closed), 0);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(rws_char_contour_range(c.ch, 3, &first, &last, &closed), 101);
    EXPECT_EQ(rws_char_contour_range(nullptr, 0, &first, &last, &closed), 101);
    EXPECT_EQ(rws_char_contour_of_point(c.ch, 7), 1);
    EXPECT_EQ(rws_char_contour_of_point(c.ch, 13), 2);
    // Index 14 equals the point count and is the first invalid one.
    EXPECT_EQ(rws_char_contour_of_point(c.ch, 14), -1);
    // Swapping the two contours flips the sign, and a contour that does not exist gives 0.
    EXPECT_EQ(rws_char_contour_inside(c.ch, 1, 0), -1);
    EXPECT_EQ(rws_char_contour_inside(c.ch, 0, 1), 1);
    EXPECT_EQ(rws_char_contour_inside(c.ch, 0, 2), 1);  // the stroke is not closed
    EXPECT_EQ(rws_char_contour_inside(c.ch, 0, 7), 0);

    CharPtr one;
    one.set({12}, {5}, {5});
    EXPECT_EQ(rws_char_contour_range(one.ch, 0, &first, &last, &closed), 0);
    // A single point is its own first and last point, yet it does not count as closed.
    EXPECT_EQ(closed, 0);
}

// Points 0 and 4 share one position, so both have the neighbours 3 and 1. The open stroke has no
// such copy, but its ends still wrap: 13 comes before 10, and 10 after 13.
TEST(RwsCharQueries, NeighboursSkipTheClosingCopy)
{
    CharPtr c;
    two_squares_and_stroke(c);
    struct Case {
        int i, prev, next;
    } cases[] = {{0, 3, 1}, {4, 3, 1}, {2, 1, 3}, {5, 8, 6}, {9, 8, 6},
                 {10, 13, 11}, {13, 12, 10}};
    for (const Case& k : cases) {
        int prev = 0, next = 0;
        EXPECT_EQ(rws_char_neighbour_points(c.ch, k.i, &prev, &next), 0) << k.i;
        EXPECT_EQ(prev, k.prev) << k.i;
        EXPECT_EQ(next, k.next) << k.i;
    }
    int prev = 0, next = 0;
    // Outside the outline the call returns 1 and sets both neighbours to -1.
    EXPECT_EQ(rws_char_neighbour_points(c.ch, 14, &prev, &next), 1);
    EXPECT_EQ(prev, -1);
    EXPECT_EQ(next, -1);
    EXPECT_EQ(rws_char_neighbour_points(c.ch, -1, &prev, &next), 1);
}

TEST(RwsCharQueries, PointTangentsFollowOrientationAndDepth)
{
    CharPtr c;
    two_squares_and_stroke(c);
    float ix, iy, ox, oy;
    // Point 1 is the corner (100, 0): the outline arrives along +x and leaves along +y. The return
    // value is the orientation.
    EXPECT_EQ(rws_char_point_tangents(c.ch, 1, &ix, &iy, &ox, &oy), 1);
    EXPECT_FLOAT_EQ(ix, 1);
    EXPECT_FLOAT_EQ(iy, 0);
    EXPECT_FLOAT_EQ(ox, 0);
    EXPECT_FLOAT_EQ(oy, 1);
    // The inner square runs clockwise (sense -1) at depth 1: as a hole its
    // orientation is the inverted sense, +1.
    EXPECT_EQ(rws_char_point_tangents(c.ch, 6, &ix, &iy, &ox, &oy), 1);
    // Same square, marked as a hole: the orientation flips.
    int16_t depth = 1, sense = 1;
    // Mode 1 writes sense and depth into the first contour's record. An odd depth inverts the
    // sense, so the result turns from 1 to -1 with the points unchanged.
    rws_char_contour_info(c.ch, 0, 1, &sense, &depth, nullptr, nullptr, nullptr);
    EXPECT_EQ(rws_char_point_tangents(c.ch, 1, &ix, &iy, &ox, &oy), -1);
    // The open stroke has sense 0.
    EXPECT_EQ(rws_char_point_tangents(c.ch, 11, &ix, &iy, &ox, &oy), 0);
    // An invalid point gives 0 and the default direction (1, 0).
    EXPECT_EQ(rws_char_point_tangents(c.ch, 40, &ix, &iy, &ox, &oy), 0);
    EXPECT_FLOAT_EQ(ix, 1);
    EXPECT_FLOAT_EQ(oy, 0);
}

TEST(RwsCharQueries, Boxes)
{
    CharPtr c;
    // Point i lies at (i, 9 - i), so a box shows directly which points went into it.
    c.set({12, 13, 13, 13, 13, 13, 13, 13, 13, 13},
          {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    float x0, x1, y0, y1;
    // The ends may come in either order: points 2 to 5 give x 2..5 and y 4..7. The result is the
    // number of points covered.
    EXPECT_EQ(rws_char_range_box(c.ch, 5, 2, &x0, &x1, &y0, &y1), 4);
    EXPECT_FLOAT_EQ(x0, 2);
    EXPECT_FLOAT_EQ(x1, 5);
    EXPECT_FLOAT_EQ(y0, 4);
    EXPECT_FLOAT_EQ(y1, 7);
    // A negative last index means up to the end, here points 5 to 9.
    EXPECT_EQ(rws_char_range_box(c.ch, 5, -1, &x0, &x1, nullptr, nullptr), 5);
    EXPECT_FLOAT_EQ(x0, 5);
    EXPECT_FLOAT_EQ(x1, 9);
    // Ends outside the outline are cut to it, which leaves all ten points.
    EXPECT_EQ(rws_char_range_box(c.ch, -7, 99, &x0, nullptr, nullptr, nullptr), 10);

    CharPtr s;
    two_squares_and_stroke(s);
    EXPECT_EQ(rws_char_contour_box(s.ch, 1, &x0, &x1, &y0, &y1), 5);
    EXPECT_FLOAT_EQ(x0, 20);
    EXPECT_FLOAT_EQ(y1, 80);
    EXPECT_EQ(rws_char_contour_box(s.ch, 5, &x0, &x1, &y0, &y1), 0);
    EXPECT_FLOAT_EQ(x0, 0);

    EXPECT_EQ(rws_char_selection_box(s.ch, &x0, &x1, &y0, &y1), 0);
    std::vector<int32_t> points(14, 0);
    // Point 6 is (20, 80) and point 12 is (300, 50); the box spans just these two.
    points[6] = points[12] = 1;
    rws_char_set_selection(s.ch, points.data(), RWS_FLAG_SEL_POINTS);
    EXPECT_EQ(rws_char_selection_box(s.ch, &x0, &x1, &y0, &y1), 2);
    EXPECT_FLOAT_EQ(x0, 20);
    EXPECT_FLOAT_EQ(x1, 300);
    EXPECT_FLOAT_EQ(y0, 50);
    EXPECT_FLOAT_EQ(y1, 80);
    std::vector<int32_t> contours = {0, 1, 1};
    rws_char_set_selection(s.ch, contours.data(), RWS_FLAG_SEL_CONTOURS);
    // Selected contours count with all their points: 5 of the inner square and 4 of the stroke.
    EXPECT_EQ(rws_char_selection_box(s.ch, &x0, &x1, &y0, &y1), 9);
    EXPECT_FLOAT_EQ(x0, 20);
    EXPECT_FLOAT_EQ(x1, 300);
    EXPECT_FLOAT_EQ(y0, 0);
    EXPECT_FLOAT_EQ(y1, 80);
}

TEST(RwsCharQueries, DetailOfCharacterAndContour)
{
    CharPtr s;
    two_squares_and_stroke(s);
    // The caller owns the returned array and has to release it.
    VdxDetailPoint* d = rws_char_detail(s.ch);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d[7].ke, 13);
    EXPECT_FLOAT_EQ(d[7].X, 80);
    free_and_clear(&d);

    int count = 0, first = 0, last = 0;
    d = rws_char_contour_detail(s.ch, 1, &count, &first, &last);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
    // The array starts at the contour's first point, so entry 2 is point 5 + 2 = 7, the one
    // checked above. The clockwise right-angle turn there is -pi/2.
    EXPECT_FLOAT_EQ(d[2].X, 80);
    EXPECT_NEAR(d[2].dphi, -1.5707963, 1e-6);  // clockwise square
    free_and_clear(&d);

    d = rws_char_contour_detail(s.ch, 3, &count, &first, &last);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(last, -1);

    CharPtr empty;
    // A record without points has no detail array, so callers must expect null.
    EXPECT_EQ(rws_char_detail(empty.ch), nullptr);
}
