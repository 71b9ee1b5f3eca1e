/*
 * Runs each curve marking function on small hand-built contours and compares the points it writes
 * with the expected ones. A test adds labelled points to an Outline, and run() then makes the
 * header, calls the marker and cuts the result arrays to the reported count. The markers share one
 * signature, so run() serves them all. In the cubic and quadratic tests label 14 is a control
 * point off the curve, while in the digitised test it is a point of the outline itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outline/geometry/geometry.h"

#include "outline/labelled_outline.h"

namespace {

// The marker tests need room for many contours.
struct Outline : testing_outline::Outline {
    Outline() : testing_outline::Outline(200) {}
};

using Marker = int (*)(int, const int16_t*, const float*, const float*, const int16_t*, int,
                       float*, float*, int*);

struct Result {
    int status = -1;
    std::vector<float> xs, ys;
};

Result run(Marker f, Outline& o, int capacity = 100)
{
    o.header();
    Result r;
    // Two slots beyond capacity take a pair written too far without leaving the array. The -999
    // shows up in a comparison when a marker counts points it never wrote.
    r.xs.assign(capacity + 2, -999);
    r.ys.assign(capacity + 2, -999);
    int count = -1;
    r.status = f(o.n(), o.labels.data(), o.x.data(), o.y.data(), o.khead.data(), capacity,
                 r.xs.data(), r.ys.data(), &count);
    // The marker has to set count on every path: a count left at -1 would turn into a huge size
    // here and throw.
    r.xs.resize(count);
    r.ys.resize(count);
    return r;
}

// A closed contour holding one cubic section P0..P3 and a line back.
Outline one_cubic(std::initializer_list<double> c)
{
    // Needs eight values. P0 is added again at the end, so the contour has five points and closes
    // on itself.
    std::vector<double> v(c);
    Outline o;
    o.add(12, v[0], v[1]);
    o.add(14, v[2], v[3]);
    o.add(14, v[4], v[5]);
    o.add(13, v[6], v[7]);
    o.add(13, v[0], v[1]);
    return o;
}

}  // namespace

TEST(CurveMarkers, FlatCubicSections)
{
    Outline line = one_cubic({0, 0, 30, 0, 70, 0, 100, 0});
    Result r = run(mark_flat_cubic, line);
    EXPECT_EQ(r.xs, (std::vector<float>{0, 100}));
    // Control legs of 55.23 on a radius of 100 give a quarter circle, whose middle lies 100 -
    // 70.71 = 29.29 from its chord.
    const double k = 0.5522847498 * 100;
    Outline quarter = one_cubic({100, 0, 100, k, k, 100, 0, 100});
    EXPECT_TRUE(run(mark_flat_cubic, quarter).xs.empty());
}

TEST(CurveMarkers, FlatQuadraticSections)
{
    // A quadratic rises half as far as its control point, so the curves themselves bulge by 0.25
    // and 0.75.
    for (double off : {0.5, 1.5}) {
        Outline o;
        o.add(12, 0, 0);
        o.add(14, 50, off);
        o.add(13, 100, 0);
        o.add(13, 0, 0);
        Result r = run(mark_flat_quadratic, o);
        EXPECT_EQ(r.xs.size(), off < 1 ? 2u : 0u) << off;
    }
}

TEST(CurveMarkers, InflectionInsideACubicSection)
{
    Outline s = one_cubic({0, 0, 50, 50, 50, -50, 100, 0});
    Result r = run(mark_inflections_cubic, s);
    ASSERT_EQ(r.xs.size(), 1u);
    EXPECT_NEAR(r.xs[0], 50, 1e-4);
    EXPECT_NEAR(r.ys[0], 0, 1e-4);
    // The curvature of this one changes sign at t = 0.053: no mark.
    Outline early = one_cubic({0, 0, 30, -25, 30, -30, 100, 0});
    EXPECT_TRUE(run(mark_inflections_cubic, early).xs.empty());
}

TEST(CurveMarkers, SmoothJointOfOppositeBends)
{
    // Two cubics that each bend one way only, joined at (100, 0); the
    // second one's first leg leaves at kink degrees to the first's last leg.
    for (double kink : {0.0, 15.0}) {
        double a = kink * 3.14159265358979 / 180;
        Outline o;
        o.add(12, 0, 0);
        o.add(14, 30, 40);
        o.add(14, 70, 40);
        o.add(15, 100, 0);
        // -0.9273 is atan2(-40, 30), the direction of the leg from (70, 40) to (100, 0). Kink 0
        // puts this point at (118, -24), in line with that leg. The joint has label 15 in both
        // rounds, so the angle alone takes the mark away.
        o.add(14, 100 + 30 * std::cos(-0.9273 - a), 30 * std::sin(-0.9273 - a));
        o.add(14, 170, -40);
        o.add(13, 200, 0);
        o.add(13, 100, 100);
        o.add(13, 0, 0);
        Result r = run(mark_inflections_cubic, o);
        if (kink == 0) {
            ASSERT_EQ(r.xs.size(), 1u);
            EXPECT_EQ(r.xs[0], 100.0f);
        } else {
            EXPECT_TRUE(r.xs.empty());
        }
    }
}

TEST(CurveMarkers, QuadraticJointOfOppositeBends)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(14, 50, 30);
    o.add(13, 100, 30);
    o.add(14, 150, 30);
    o.add(13, 200, 0);
    o.add(13, 100, -100);
    o.add(13, 0, 0);
    Result r = run(mark_inflections_quadratic, o);
    EXPECT_TRUE(r.xs.empty());  // both sections bend the same way
    // The second section bends the other way; the joint is smooth.
    Outline s;
    s.add(12, 0, 0);
    s.add(14, 50, 30);
    s.add(13, 100, 30);
    s.add(14, 150, 30);
    // The cross products of the legs are now -1500 and +1500; above, both were -1500.
    s.add(13, 200, 60);
    s.add(13, 100, 200);
    s.add(13, 0, 0);
    r = run(mark_inflections_quadratic, s);
    ASSERT_EQ(r.xs.size(), 1u);
    EXPECT_EQ(r.xs[0], 100.0f);
}

TEST(CurveMarkers, DigitisedOutlinesUseTheAnalysis)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    // Halfway along the straight run from 100 to 300, this point is marked itself, not the ends of
    // the run.
    o.add(14, 200, 0);
    o.add(13, 300, 0);
    o.add(13, 150, 200);
    o.add(13, 0, 0);
    Result flat = run(mark_flat_vdx, o);
    EXPECT_EQ(flat.status, 0);
    EXPECT_EQ(flat.xs, (std::vector<float>{200}));
    Result infl = run(mark_inflections_vdx, o);
    EXPECT_EQ(infl.status, 0);
    EXPECT_TRUE(infl.xs.empty());
    // A header that names more points than there are: the analysis fails.
    o.header();
    std::vector<float> xs(10), ys(10);
    // Starts at 5 so that the 0 below shows that the failing call resets it.
    int count = 5;
    EXPECT_EQ(mark_flat_vdx(3, o.labels.data(), o.x.data(), o.y.data(), o.khead.data(), 10,
                            xs.data(), ys.data(), &count),
              1);
    EXPECT_EQ(count, 0);
}

TEST(CurveMarkers, CapacityAndNoCurves)
{
    // 60 flat sections in a row: 120 candidate points, room for 100.
    Outline o;
    o.add(12, 0, 0);
    for (int s = 0; s < 60; ++s) {
        o.add(14, 30 * s + 10, 0);
        o.add(14, 30 * s + 20, 0);
        o.add(15, 30 * s + 30, 0);
    }
    o.add(13, 900, 100);
    o.add(13, 0, 0);
    // The 60 sections have only 61 distinct ends, so filling 100 slots means that a joint is
    // written once for each section it belongs to.
    EXPECT_EQ(run(mark_flat_cubic, o).xs.size(), 100u);
    EXPECT_EQ(run(mark_flat_cubic, o, 5).xs.size(), 4u);  // pairs only

    Outline square;
    square.add(12, 0, 0);
    square.add(13, 100, 0);
    square.add(13, 100, 100);
    square.add(13, 0, 100);
    square.add(13, 0, 0);
    // The square has no label 14, so there is nothing to mark, yet count must still come back as
    // 0.
    for (Marker f : {mark_flat_cubic, mark_flat_quadratic, mark_flat_vdx, mark_inflections_vdx,
                     mark_inflections_cubic, mark_inflections_quadratic})
        EXPECT_TRUE(run(f, square).xs.empty());
}
