/*
 * Checks how quadratic contours become cubic ones, from a single section up to a labelled outline.
 * Label 12 starts a contour, 13 is an on-curve point, 14 a control point, and 15 appears in cubic
 * output as the end of a curve. Two neighbouring control points imply an on-curve point halfway
 * between them; the insertion routines write it out, while the outline conversion accepts input
 * that still lacks it. Point arrays are enlarged before an insertion that must succeed, since it
 * works in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/geometry/geometry.h"

#include "outline/labelled_outline.h"

namespace {

using testing_outline::Outline;

// Cubic point at t, computed here independently.
void cubic(const float* x, const float* y, float t, float* px, float* py)
{
    // Bernstein form: the weights sum to 1, so t = 0 gives the first point and t = 1 the last.
    float u = 1 - t;
    *px = u * u * u * x[0] + 3 * u * u * t * x[1] + 3 * u * t * t * x[2] + t * t * t * x[3];
    *py = u * u * u * y[0] + 3 * u * u * t * y[1] + 3 * u * t * t * y[2] + t * t * t * y[3];
}

}  // namespace

TEST(QuadraticSections, CubicFromQuadraticTracesTheSameCurve)
{
    float c1x, c1y, c2x, c2y;
    // Each cubic control point lies two thirds of the way from its end point to the quadratic one:
    // here (20, 60) and (60, 60).
    quad_to_cubic_section(0, 0, 30, 90, 120, 0, &c1x, &c1y, &c2x, &c2y);
    float cx[4] = {0, c1x, c2x, 120}, cy[4] = {0, c1y, c2y, 0};
    for (float t : {0.1f, 0.35f, 0.5f, 0.8f}) {
        float qx, qy, px, py;
        qbezier_point(0, 0, 30, 90, 120, 0, t, &qx, &qy);
        cubic(cx, cy, t, &px, &py);
        EXPECT_NEAR(px, qx, 1e-3);
        EXPECT_NEAR(py, qy, 1e-3);
    }
    // Collinear control point: both cubic control points at the midpoint.
    quad_to_cubic_section(0, 0, 10, 10, 40, 40, &c1x, &c1y, &c2x, &c2y);
    // This value tells the collinear case apart: the two-thirds rule would give 6.67 here, whereas
    // the second control point comes out at 20 either way.
    EXPECT_EQ(c1x, 20.0f);
    EXPECT_EQ(c1y, 20.0f);
    EXPECT_EQ(c2x, 20.0f);
    EXPECT_EQ(c2y, 20.0f);
}

TEST(QuadraticSections, ImpliedPointBetweenTwoControlPoints)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(14, 0, 100);
    o.add(14, 100, 100);
    o.add(13, 0, 0);
    std::vector<int16_t> l = o.labels;
    std::vector<float> x = o.x, y = o.y;
    // Spare slots beyond the four points; the capacity argument, not the vector size, sets the
    // limit in each call.
    l.resize(8);
    x.resize(8);
    y.resize(8);
    int n = 4;
    // Too little room: status 2, nothing changes.
    EXPECT_EQ(insert_implied_points(&n, l.data(), x.data(), y.data(), 4), 2);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(l[2], 14);
    // The variant that also stores its status.
    int status = -1;
    EXPECT_EQ(insert_implied_points(&n, l.data(), x.data(), y.data(), 4, &status), 2);
    EXPECT_EQ(status, 2);
    // Runs on the same arrays as the refused calls, so it also relies on those having left the
    // points intact.
    EXPECT_EQ(insert_implied_points(&n, l.data(), x.data(), y.data(), 8), 0);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(std::vector<int16_t>(l.begin(), l.begin() + 5),
              (std::vector<int16_t>{12, 14, 13, 14, 13}));
    EXPECT_EQ(x[2], 50.0f);
    EXPECT_EQ(y[2], 100.0f);
}

TEST(QuadraticSections, ContourStartingOnTwoControlPoints)
{
    // A closed contour whose start and second point are control points.
    Outline o;
    o.add(12, 0, 0);
    o.add(14, 100, 0);
    o.add(13, 100, 100);
    o.add(14, 0, 100);
    o.add(14, 0, 0);
    // The header is built from the finished labels, so it comes after the last point; the
    // conversion below reads it.
    o.header();
    std::vector<int16_t> l = o.labels;
    std::vector<float> x = o.x, y = o.y;
    l.resize(10);
    x.resize(10);
    y.resize(10);
    int n = 5;
    EXPECT_EQ(insert_implied_points(&n, l.data(), x.data(), y.data(), 10), 0);
    // One point at the start, one between the two control points before
    // the closing point.
    ASSERT_EQ(n, 7);
    EXPECT_EQ(std::vector<int16_t>(l.begin(), l.begin() + 7),
              (std::vector<int16_t>{12, 13, 14, 13, 14, 13, 14}));
    EXPECT_EQ(x[1], 50.0f);
    EXPECT_EQ(y[5], 50.0f);

    std::vector<int16_t> ol(20);
    std::vector<float> ox(20), oy(20);
    int count = -1, status = -1;
    // Takes the original five points, not the expanded copy, so the conversion has to work out
    // both implied points itself.
    qq_outline_to_be(o.khead.data(), o.labels.data(), o.x.data(), o.y.data(), ol.data(), ox.data(),
                     oy.data(), 20, &count, &status);
    EXPECT_EQ(status, 0);
    // One start point plus three points for each of three cubics, ending at (100, 100), (0, 50)
    // and (50, 0).
    ASSERT_EQ(count, 10);
    EXPECT_EQ(std::vector<int16_t>(ol.begin(), ol.begin() + count),
              (std::vector<int16_t>{12, 14, 14, 15, 14, 14, 15, 14, 14, 15}));
    // A cubic cannot begin on a control point, so the contour starts at the midpoint of (0, 0) and
    // (100, 0) and closes there.
    EXPECT_EQ(ox[0], 50.0f);
    EXPECT_EQ(oy[0], 0.0f);
    EXPECT_EQ(ox[9], 50.0f);
    EXPECT_EQ(oy[9], 0.0f);
    // Every emitted cubic follows its quadratic: the first one from (50, 0)
    // over (100, 0) to (100, 100).
    for (float t : {0.25f, 0.5f, 0.75f}) {
        float qx, qy, px, py;
        qbezier_point(50, 0, 100, 0, 100, 100, t, &qx, &qy);
        // The first four output points are start, two controls and end, which is the layout the
        // helper expects.
        cubic(&ox[0], &oy[0], t, &px, &py);
        EXPECT_NEAR(px, qx, 1e-3);
        EXPECT_NEAR(py, qy, 1e-3);
    }
    // Capacity: stops with 17 at the first point that does not fit.
    qq_outline_to_be(o.khead.data(), o.labels.data(), o.x.data(), o.y.data(), ol.data(), ox.data(),
                     oy.data(), 4, &count, &status);
    // Four slots hold the start and the first cubic; the second cubic no longer fits.
    EXPECT_EQ(status, 17);
}

TEST(QuadraticSections, LinesAndCurvesGetTheirOnCurveLabels)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(14, 150, 50);
    o.add(13, 100, 100);
    o.add(13, 0, 0);
    o.header();
    std::vector<int16_t> ol(20);
    std::vector<float> ox(20), oy(20);
    int count = 0, status = 0;
    qq_outline_to_be(o.khead.data(), o.labels.data(), o.x.data(), o.y.data(), ol.data(), ox.data(),
                     oy.data(), 20, &count, &status);
    EXPECT_EQ(status, 0);
    // Input label 13 ends both lines and curves; the output keeps 13 after a line and uses 15
    // after a curve.
    EXPECT_EQ(std::vector<int16_t>(ol.begin(), ol.begin() + count),
              (std::vector<int16_t>{12, 13, 14, 14, 15, 13}));
}

TEST(QuadraticSections, ImpliedPointsOfAnOutlineCarryTheMarks)
{
    Outline o;
    o.add(12, 0, 0);  // the contour starts on a control point
    o.add(14, 100, 0);
    o.add(13, 100, 100);
    o.add(14, 0, 100);
    o.add(14, 0, 0);
    o.header();
    std::vector<int16_t> l = o.labels;
    std::vector<float> x = o.x, y = o.y;
    std::vector<int32_t> marks = {0, 0, 7, 0, 0};
    l.resize(12);
    x.resize(12);
    y.resize(12);
    marks.resize(12);
    int n = 5, added = -1;
    // Unlike the plain insertion, this one rotates the contour to begin on a real on-curve point
    // and carries marks along with the points.
    EXPECT_EQ(insert_implied_points_outline(o.khead.data(), 64, &n, l.data(), x.data(), y.data(),
                                            marks.data(), 12, &added),
              0);
    EXPECT_EQ(added, 2);
    // Four distinct points, two implied ones and the closing copy of the new start.
    ASSERT_EQ(n, 7);
    // The marked corner became the start and keeps its mark at both copies.
    EXPECT_EQ(std::vector<int16_t>(l.begin(), l.begin() + 7),
              (std::vector<int16_t>{12, 14, 13, 14, 13, 14, 13}));
    EXPECT_EQ(std::vector<int32_t>(marks.begin(), marks.begin() + 7),
              (std::vector<int32_t>{7, 0, 0, 0, 0, 0, 7}));
    EXPECT_EQ(x[0], 100.0f);
    EXPECT_EQ(y[0], 100.0f);
    EXPECT_EQ(y[2], 50.0f);
    int contours = 0, points = 0;
    get_contour_count(o.khead.data(), &contours, &points);
    // The header was updated in place to match the longer contour.
    EXPECT_EQ(points, 7);

    // Nothing more to insert the second time.
    n = 7;
    // Marks may be null, and a capacity equal to the point count is enough when nothing is
    // inserted.
    EXPECT_EQ(insert_implied_points_outline(o.khead.data(), 64, &n, l.data(), x.data(), y.data(),
                                            nullptr, 7, &added),
              0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(n, 7);

    // Too little room: status 2 and nothing changes.
    Outline q;
    q.add(12, 0, 0);
    q.add(14, 0, 100);
    q.add(14, 100, 100);
    q.add(13, 0, 0);
    q.header();
    n = 4;
    // Five slots would be needed for the point implied at (50, 100).
    EXPECT_EQ(insert_implied_points_outline(q.khead.data(), 64, &n, q.labels.data(), q.x.data(),
                                            q.y.data(), nullptr, 4, &added),
              2);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(q.labels[2], 14);
}
