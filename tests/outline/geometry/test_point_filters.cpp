// Point filters, point lists, the enclosing rectangle and the line fits.
#include "outline/geometry/geometry.h"
#include "util/util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The filters get the raw data pointers and a separate count, so they can move survivors forward
// but cannot shrink the vectors. After a filter call n() still gives the old size, and only the
// entries below the returned count are meaningful.
struct Points {
    std::vector<int32_t> ids;
    std::vector<float> x, y;
    void add(int id, float px, float py)
    {
        ids.push_back(id);
        x.push_back(px);
        y.push_back(py);
    }
    int n() const { return static_cast<int>(ids.size()); }
};

TEST(PointFilters, BoxAndDistance)
{
    Points p;
    p.add(1, 10.f, 5.f);    // on the box edge: kept
    p.add(2, 11.f, 5.f);    // outside
    p.add(3, 0.f, 0.f);     // a corner
    p.add(4, 5.f, NAN);     // a NaN coordinate fails
    p.add(5, 4.f, 2.f);
    int count = p.n();
    // The larger corner is passed first, so the box must not depend on corner order. The count is
    // read and written through the pointer, and the survivors 1, 3 and 5 close up into slots 0 to
    // 2 in their old order.
    filter_points_in_box(10.f, 5.f, 0.f, 0.f, p.ids.data(), p.x.data(), p.y.data(), &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(p.ids[0], 1);
    EXPECT_EQ(p.ids[1], 3);
    EXPECT_EQ(p.ids[2], 5);

    // (4, 3) lies exactly 5 from the origin: dropped.
    Points q;
    q.add(1, 4.f, 3.f);
    q.add(2, 4.f, 3.5f);
    q.add(3, 1.f, 1.f);
    count = q.n();
    // Points farther than the radius are kept: (4, 3.5) is about 5.32 away and stays, (1, 1) is
    // about 1.41 away and goes.
    filter_points_beyond(0.f, 0.f, 5.f, q.ids.data(), q.x.data(), q.y.data(), &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(q.ids[0], 2);

    float xmin, ymin, xmax, ymax;
    const float x1 = 3.f, y1 = -1.f, x2 = -2.f, y2 = 4.f;
    // The smallest x comes from the second end and the smallest y from the first, so the two axes
    // have to be sorted independently.
    segment_box(&x1, &y1, &x2, &y2, &xmin, &ymin, &xmax, &ymax);
    EXPECT_EQ(xmin, -2.f);
    EXPECT_EQ(xmax, 3.f);
    EXPECT_EQ(ymin, -1.f);
    EXPECT_EQ(ymax, 4.f);
}

TEST(PointFilters, NearDuplicatesNearestAndSorting)
{
    // Spaced 0.6 apart: the second and third both lie within 1 of a point
    // before them, also when that point is already dropped.
    Points p;
    p.add(7, 0.f, 0.f);
    p.add(8, 0.6f, 0.f);
    p.add(9, 1.2f, 0.f);
    p.add(10, 5.f, 0.f);
    int count = p.n();
    // Id 9 is 1.2 from id 7 but 0.6 from the dropped id 8. Comparing with kept points alone would
    // leave three points instead of two.
    EXPECT_EQ(remove_near_duplicates(p.ids.data(), p.x.data(), p.y.data(), &count, 1.f), &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(p.ids[0], 7);
    EXPECT_EQ(p.ids[1], 10);

    const float xs[3] = {3.f, -3.f, 0.f}, ys[3] = {0.f, 0.f, 4.f};
    int n = 3, index = -1;
    float d = 0.f;
    nearest_point_index1(0.f, 0.f, xs, ys, &n, &index, &d);
    EXPECT_EQ(index, 1);  // the first of the two at distance 3
    EXPECT_EQ(d, 3.f);
    // With no points the index is 0, which is also a valid answer, so only the distance of -1
    // tells the caller that nothing was found.
    n = 0;
    nearest_point_index1(0.f, 0.f, xs, ys, &n, &index, &d);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(d, -1.f);

    Points s;
    s.add(1, 10.f, 0.f);
    s.add(2, 0.f, 2.f);
    s.add(3, -5.f, 0.f);
    // The distances are 10, 2 and 5, which gives the order 2, 3, 1; ids and coordinates must move
    // together.
    ASSERT_EQ(sort_points_by_distance(0.f, 0.f, s.ids.data(), s.x.data(), s.y.data(), s.n()), 0);
    EXPECT_EQ(s.ids, (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(s.x, (std::vector<float>{0.f, -5.f, 10.f}));
    PointDistance a{0, 0, 0, 1.f}, b{0, 0, 0, 2.f};
    EXPECT_EQ(compare_point_distance(&a, &b), -1);
    EXPECT_EQ(compare_point_distance(&b, &a), 1);
    EXPECT_EQ(compare_point_distance(&a, &a), 0);
}

TEST(PointFilters, PointList)
{
    point_list* list = point_list_new();
    ASSERT_NE(list, nullptr);
    const float x = 1.f, y = 2.f, tol = 0.5f, near_x = 1.4f, far_x = 1.6f;
    EXPECT_EQ(point_list_add(list, &x, &y), 0);
    EXPECT_EQ(point_list_add(list, &far_x, &y), 0);
    EXPECT_EQ(list->count, 2);
    // 1.4 is 0.4 from the first stored x and 0.2 from the second, both within 0.5; the x of 10
    // below is 8.4 from the nearest.
    EXPECT_EQ(point_list_contains(list, &near_x, &y, &tol), 1);
    const float off = 10.f;
    EXPECT_EQ(point_list_contains(list, &off, &y, &tol), 0);
    EXPECT_EQ(point_list_add(nullptr, &x, &y), 1);
    EXPECT_EQ(point_list_contains(nullptr, &x, &y, &tol), 0);
    // The count is read after the release, so the list struct itself must outlive it; freeing the
    // struct is a separate, later step.
    point_list_release(list);
    EXPECT_EQ(list->count, 0);
    free_and_null(&list);

    const PointListPoint pts[4] = {{0.f, 0.f}, {0.3f, 0.3f}, {2.f, 0.f}, {0.f, 0.f}};
    // (0.3, 0.3) is about 0.42 from the origin, within the tolerance, and the last point repeats
    // the first, so (0, 0) and (2, 0) remain.
    point_list* u = point_list_unique(pts, 4, &tol);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->count, 2);
    EXPECT_EQ(u->points[1].x, 2.f);
    point_list_release(u);
    free_and_null(&u);
}

// A closed rectangle contour: start, three corners and the closing point.
void rectangle(std::vector<int16_t>& l, std::vector<float>& x, std::vector<float>& y, float x0,
               float y0, float x1, float y1)
{
    const float px[5] = {x0, x1, x1, x0, x0}, py[5] = {y0, y0, y1, y1, y0};
    for (int k = 0; k < 5; ++k) {
        // Label 12 marks where a contour starts; remove_bounding_rectangle receives no separate
        // list of contours.
        l.push_back(k == 0 ? 12 : 13);
        x.push_back(px[k]);
        y.push_back(py[k]);
    }
}

TEST(PointFilters, BoundingRectangle)
{
    std::vector<int16_t> l;
    std::vector<float> x, y;
    rectangle(l, x, y, 10, 10, 20, 20);   // inside: smaller than the drawing
    rectangle(l, x, y, 0, 0, 100, 50);    // the frame around it
    rectangle(l, x, y, 30, 5, 40, 45);
    int n = static_cast<int>(l.size());
    float xmin = -1, xmax = -1, ymin = -1, ymax = -1;
    // With the flag at 0 the frame is only measured: its bounds are reported and all 15 points
    // stay.
    EXPECT_EQ(remove_bounding_rectangle(&n, l.data(), x.data(), y.data(), 0, &xmin, &xmax, &ymin,
                                        &ymax),
              0);
    EXPECT_EQ(n, 15);
    EXPECT_EQ(xmax, 100.f);
    EXPECT_EQ(ymax, 50.f);
    // With the flag at 1 the frame's five points go, and the contour that began at index 10 now
    // begins at index 5.
    EXPECT_EQ(remove_bounding_rectangle(&n, l.data(), x.data(), y.data(), 1, &xmin, &xmax, &ymin,
                                        &ymax),
              0);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(x[5], 30.f);  // the third contour moved up
    EXPECT_EQ(l[5], 12);

    // No contour spans the whole drawing any more.
    EXPECT_EQ(remove_bounding_rectangle(&n, l.data(), x.data(), y.data(), 1, &xmin, &xmax, &ymin,
                                        &ymax),
              1);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(xmin, 0.f);
    EXPECT_EQ(xmax, 0.f);
}

TEST(PointFilters, LineFits)
{
    const double x[3] = {1.0, 2.0, 4.0}, y[3] = {3.0, 5.0, 9.0};  // y = 2x + 1
    double m = 0, r = -1, c[2] = {0, 0};
    ASSERT_EQ(line_regression(x, y, &m, 3, &r, c), 0);
    EXPECT_DOUBLE_EQ(m, 7.0 / 3.0);
    EXPECT_DOUBLE_EQ(c[1], 2.0);
    // c[0] is the height at the mean x, not at x = 0: 2 * 7/3 + 1 = 17/3. The fitted line is
    // therefore y = c[0] + c[1] * (x - m).
    EXPECT_DOUBLE_EQ(c[0], 2.0 * m + 1.0);
    EXPECT_NEAR(r, 0.0, 1e-20);

    const double vx[3] = {5.0, 5.0, 5.0};
    r = -1;
    EXPECT_EQ(line_regression(vx, y, &m, 3, &r, c), 1);
    EXPECT_EQ(r, 0.0);
    // Two points are refused although their x values differ.
    EXPECT_EQ(line_regression(x, y, &m, 2, &r, c), 1);

    // Through the centre (1, 3) of the same line.
    ASSERT_EQ(line_through_centre(1.0, 3.0, x, y, 3, c), 0);
    EXPECT_DOUBLE_EQ(c[1], 2.0);
    // Here c[0] is the height at x = 0, 3 - 2 * 1 = 1, unlike the mean-based value from
    // line_regression.
    EXPECT_DOUBLE_EQ(c[0], 1.0);
    // A vertical run: no slope to give; b = 0, a = the centre's y.
    EXPECT_EQ(line_through_centre(5.0, 7.0, vx, y, 3, c), 1);
    EXPECT_EQ(c[0], 7.0);
    EXPECT_EQ(c[1], 0.0);
}

} // namespace
