// Corner rounding of digitised, cubic and quadratic outlines: the arcs lie
// on the circle of the radius asked for, tangent to both sides; holes take
// the radius of concave corners whatever their direction; double corners
// become one arc; failures leave the outline as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "outline/rebuild/rebuild.h"
#include "tests/outline/labelled_outline.h"
#include "tests/outline/outline_messages_capture.h"

namespace {

using testing_outline::Outline;
using Polygon = std::vector<std::pair<double, double>>;

// A digitised outline of closed polygons (all corners), every point selected.
struct Vdx {
    Outline o{128};
    // One entry per point of capacity, set to 1 throughout by the constructor; tests overwrite it
    // to take points out of the selection.
    std::vector<int32_t> sel;
    // Element 7 carries the point count as a float, both into and out of the rounding calls, so it
    // has to be set before the first call.
    float header[17] = {};
    int capacity = 0;

    // cap is both the space made in the outline and the capacity told to lgron1vdx, so a small cap
    // tests a full output. With close false the first point is not repeated, which leaves the
    // contour open.
    Vdx(const std::vector<Polygon>& contours, int cap = 4000, bool close = true) : capacity(cap)
    {
        for (const Polygon& p : contours) {
            o.add(12, p[0].first, p[0].second);
            for (size_t i = 1; i < p.size(); ++i)
                o.add(13, p[i].first, p[i].second);
            // The start is repeated as an ordinary corner, so a rectangle of four corners goes in
            // as five points: one label 12 and four of label 13.
            if (close)
                o.add(13, p[0].first, p[0].second);
        }
        o.header();
        // The count is taken before room() makes space up to cap, so it covers just the points
        // added above.
        header[7] = static_cast<float>(o.n());
        o.room(cap);
        sel.assign(static_cast<size_t>(cap), 1);
    }
    // Reads the header rather than the outline, because lgron1vdx reports the new count there;
    // after a call this is the size of the result.
    int n() const { return static_cast<int>(header[7]); }
    int round(const CornerRoundingParams& p)
    {
        // Starts at a value that no test accepts, so a call that left status unwritten would not
        // pass for success.
        int status = -1;
        lgron1vdx(p, header, o.khead.data(), static_cast<int>(o.khead.size()), o.labels.data(),
                  o.x.data(), o.y.data(), sel.data(), capacity, &status);
        return status;
    }
};

// Both directions start at (x0, y0), and the corner at index 2 is the opposite one in both. The
// seeded rectangle test relies on that to find the centre from corners 0 and 2.
Polygon rect(double x0, double y0, double x1, double y1, bool ccw)
{
    if (ccw)
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// Sets both outer radii alike and leaves the inner ones at their defaults. Mode is 1 here; tests
// that want another mode overwrite it afterwards.
CornerRoundingParams convex_only(float r)
{
    CornerRoundingParams p;
    p.mode = 1;
    p.outer_radius[0] = r;
    p.outer_radius[1] = r;
    return p;
}

// Signed distance of (px, py) from the rectangle x0..x1, y0..y1 whose
// corners are rounded with radius r (negative inside).
double rounded_box_distance(double px, double py, double x0, double y0, double x1, double y1,
                            double r)
{
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // qx and qy measure how far the point lies beyond the rectangle shrunk by r on each side. For
    // the square 0..1000 with r 100, the point (0, 122.2) gives qx 100 and qy -22.2.
    const double qx = std::fabs(px - cx) - ((x1 - x0) / 2 - r);
    const double qy = std::fabs(py - cy) - ((y1 - y0) / 2 - r);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    // The first term serves points beyond the shrunk rectangle, the second those inside it. With
    // qx 100 and qy -22.2 the result is 100 + 0 - 100 = 0, on the outline; the sharp corner (0, 0)
    // gives 141.4 - 100 = 41.4, so an unrounded corner is far outside the tolerances used below.
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// The points of contour c (1-based) of the outline.
void contour_range(const Vdx& v, int c, int* first, int* last)
{
    // first and last come back 1-based and inclusive, so callers subtract 1 to index the arrays
    // and count last - first + 1 points.
    int sense = 0, depth = 0, status = 0;
    ASSERT_EQ(vdx4poi(v.o.khead.data(), c, &sense, &depth, first, last, &status), 0);
}

TEST(CornerRounding, SquareCornersBecomeArcsTangentToBothSides)
{
    const float r = 100.0f;
    for (bool ccw : {true, false}) {
        // With every point selected, modes 0 and 1 have to give the same arcs.
        for (int mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "ccw " << ccw << " mode " << mode);
            Vdx v({rect(0, 0, 1000, 1000, ccw)});
            CornerRoundingParams p = convex_only(r);
            p.mode = mode;
            // Four corners of five points make 20, and the closing repeat of the start makes 21.
            ASSERT_EQ(v.round(p), 0);
            // Per corner: a tangent point, three arc points and a tangent point.
            ASSERT_EQ(v.n(), 21);
            int arcs = 0, tangents = 0;
            // Point 0 is skipped because it carries the start label 12. The closing point has the
            // same position and an ordinary label, so the loop still sees 20 distinct points: 12
            // on arcs and 8 tangent points.
            for (int i = 1; i < v.n(); ++i) {
                const double x = v.o.x[i], y = v.o.y[i];
                // Picks the centre of the nearest corner's circle, 100 or 900 on each axis.
                // Splitting at 500 is unambiguous because the resulting points lie within about
                // 122 of a corner along both axes.
                const double cx = x < 500 ? r : 1000 - r, cy = y < 500 ? r : 1000 - r;
                EXPECT_NEAR(rounded_box_distance(x, y, 0, 0, 1000, 1000, r), 0.0, 0.01)
                    << x << " " << y;
                if (v.o.labels[i] == 14) {
                    ++arcs;
                    EXPECT_NEAR(std::hypot(x - cx, y - cy), r, 0.01);
                } else {
                    // Tangent points lie on a side, moved out by 2r/9 from the arc's end.
                    ASSERT_EQ(v.o.labels[i], 15);
                    ++tangents;
                    // Distances to the nearer vertical and the nearer horizontal side. A tangent
                    // point has one of them at 0 and the other at 100 + 200 / 9 = 122.2, whichever
                    // side it is on.
                    const double dx = std::min(x, 1000 - x), dy = std::min(y, 1000 - y);
                    EXPECT_NEAR(std::min(dx, dy), 0.0, 0.01) << x << " " << y;
                    EXPECT_NEAR(std::max(dx, dy), r + 2 * r / 9, 0.02) << x << " " << y;
                }
            }
            EXPECT_EQ(arcs, 12);
            EXPECT_EQ(tangents, 8);
            EXPECT_EQ(v.o.labels[0], 12);
            // Exact equality is meant: the closing point must be the same float values as the
            // start, not merely close to them.
            EXPECT_EQ(v.o.x[0], v.o.x[20]);
            EXPECT_EQ(v.o.y[0], v.o.y[20]);
            // Only element 7 was set before the call, so the 1000 in element 13 must have been
            // written by it. Rounding cuts the corners but the sides still reach 0 and 1000, so
            // the extent stays that of the square.
            EXPECT_NEAR(v.header[12], 0.0f, 0.01);
            EXPECT_NEAR(v.header[13], 1000.0f, 0.01);
            int nc = 0, np = 0;
            // The contour head has to be brought up to date along with the header, or later code
            // reading it would still find the old five points.
            get_contour_count(v.o.khead.data(), &nc, &np);
            EXPECT_EQ(nc, 1);
            EXPECT_EQ(np, 21);
        }
    }
}

TEST(CornerRounding, HoleCornersTakeTheConcaveRadiusWhateverTheirDirection)
{
    // The outer square keeps its direction while the hole takes both, so a radius chosen from the
    // hole's direction alone would fail one of the two passes.
    for (bool hole_ccw : {false, true}) {
        SCOPED_TRACE(hole_ccw);
        Vdx v({rect(0, 0, 1000, 1000, true), rect(300, 300, 700, 700, hole_ccw)});
        CornerRoundingParams p;
        p.mode = 0;
        p.outer_radius[0] = 100;  // convex corners of outer contours
        // The two radii differ so that a mix-up shows: the hole's points are measured against 50
        // and the outer contour's against 100.
        p.inner_radius[1] = 50;   // concave corners of holes
        ASSERT_EQ(v.round(p), 0);
        int first = 0, last = 0;
        contour_range(v, 1, &first, &last);
        for (int i = first; i <= last; ++i)
            EXPECT_NEAR(rounded_box_distance(v.o.x[i - 1], v.o.y[i - 1], 0, 0, 1000, 1000, 100),
                        0.0, 0.01);
        contour_range(v, 2, &first, &last);
        // The hole gets the same five points per corner and closing point as a single square,
        // whatever its radius.
        EXPECT_EQ(last - first + 1, 21);
        int arcs = 0;
        for (int i = first; i <= last; ++i) {
            const double x = v.o.x[i - 1], y = v.o.y[i - 1];
            // The hole's corners are concave for the filled shape, yet the hole itself is still a
            // rounded square, so the same distance function applies. Its arc centres lie 50 inside
            // its sides, at 350 and 650.
            EXPECT_NEAR(rounded_box_distance(x, y, 300, 300, 700, 700, 50), 0.0, 0.01);
            if (v.o.labels[i - 1] == 14) {
                ++arcs;
                const double cx = x < 500 ? 350 : 650, cy = y < 500 ? 350 : 650;
                EXPECT_NEAR(std::hypot(x - cx, y - cy), 50.0, 0.01);
            }
        }
        EXPECT_EQ(arcs, 12);
    }
}

TEST(CornerRounding, RefusedOutlinesStayAsTheyWere)
{
    // Three points or fewer.
    Vdx tiny({{{0, 0}, {100, 0}}});
    // Two points and the closing repeat of the first make three, the largest count that is still
    // refused.
    ASSERT_EQ(tiny.n(), 3);
    // Only the first three labels are copied and compared, since room() has enlarged the arrays
    // beyond the outline.
    std::vector<int16_t> labels(tiny.o.labels.begin(), tiny.o.labels.begin() + 3);
    EXPECT_EQ(tiny.round(convex_only(10)), 1);
    EXPECT_EQ(tiny.n(), 3);
    EXPECT_EQ(std::vector<int16_t>(tiny.o.labels.begin(), tiny.o.labels.begin() + 3), labels);

    // An open contour: its labels keep their kinds.
    Vdx open({rect(0, 0, 1000, 1000, true)}, 4000, false);
    // The coordinates are copied before the call because lgron1vdx works in place; there is no
    // other record of the input.
    const std::vector<float> x(open.o.x.begin(), open.o.x.begin() + open.n());
    EXPECT_EQ(open.round(convex_only(100)), 1);
    EXPECT_EQ(open.n(), 4);
    EXPECT_EQ(std::vector<float>(open.o.x.begin(), open.o.x.begin() + 4), x);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(open.o.labels[i], 13);

    // Nothing selected: nothing changes.
    Vdx none({rect(0, 0, 1000, 1000, true)});
    std::fill(none.sel.begin(), none.sel.end(), 0);
    CornerRoundingParams p = convex_only(100);
    p.mode = 0;
    // An empty selection is a success with status 0, unlike the two refusals above, which give 1.
    // The five points come back with their labels.
    EXPECT_EQ(none.round(p), 0);
    ASSERT_EQ(none.n(), 5);
    EXPECT_EQ(none.o.x[1], 1000.0f);
    EXPECT_EQ(none.o.labels[1], 13);
}

TEST(CornerRounding, FullOutputLeavesTheLastCornersAndSaysSo)
{
    // Each rounded corner replaces one point by five, so the whole square needs 5 + 4 * 4 = 21
    // entries and 16 cannot hold it.
    Vdx v({rect(0, 0, 1000, 1000, true)}, 16);
    // Status 2 stands for a usable but incomplete result, so the checks below treat the outline as
    // valid instead of comparing it with the input.
    EXPECT_EQ(v.round(convex_only(100)), 2);
    // Room for one fillet only: the rest stay corners of a closed contour.
    ASSERT_GE(v.n(), 5);
    ASSERT_LE(v.n(), 16);
    EXPECT_EQ(v.o.labels[0], 12);
    // Running out of room must not break the closure, even if the corner at the start is among
    // those left as they were.
    EXPECT_EQ(v.o.x[0], v.o.x[v.n() - 1]);
    EXPECT_EQ(v.o.y[0], v.o.y[v.n() - 1]);
    int corners = 0;
    // Adds 1 for each label 13. The closing point counts too if it is still a corner.
    for (int i = 1; i < v.n(); ++i)
        corners += v.o.labels[i] == 13;
    EXPECT_GE(corners, 2);
}

// A stroke 100 wide and 1000 long: both ends are double corners.
TEST(CornerRounding, DoubleCornerBecomesOneArc)
{
    struct Case {
        float factor;
        double half_axis;  // along the stroke
    };
    // The second stroke starts at a corner: its bottom pair straddles the start.
    const std::vector<Polygon> strokes = {{{0, 500}, {0, 0}, {100, 0}, {100, 1000}, {0, 1000}},
                                          {{0, 0}, {100, 0}, {100, 1000}, {0, 1000}}};
    // The half axis along the stroke is half the width times the factor: 50 * 1.0 = 50 gives a
    // semicircle, 50 * 0.5 = 25 a flattened end.
    for (const Case& c : {Case{1.0f, 50.0}, Case{0.5f, 25.0}}) {
        for (const Polygon& stroke : strokes) {
            SCOPED_TRACE(testing::Message() << c.factor << " start " << stroke[0].second);
            Vdx v({stroke});
            CornerRoundingParams p;
            p.mode = 0;
            p.outer_radius[0] = 40;
            // The limits are squared distances. The short ends are 100 long, and 10000 lies
            // between 2500 and 22500; the next shortest sides are 500 long, and 250000 is well
            // outside, so only the ends pair up.
            p.dbl_min_dist2 = 50 * 50;
            p.dbl_max_dist2 = 150 * 150;
            p.dbl_factor = c.factor;
            ASSERT_EQ(v.round(p), 0);
            int inner = 0;
            // Starting values beyond any coordinate of the stroke, so the first point replaces
            // both.
            double ymin = 1e9, ymax = -1e9;
            for (int i = 1; i < v.n(); ++i) {
                const double x = v.o.x[i], y = v.o.y[i];
                ymin = std::min(ymin, y);
                ymax = std::max(ymax, y);
                if (v.o.labels[i] != 14)
                    continue;
                ++inner;
                // The arc's centre: the circle of radius 50 after the ends moved out by
                // 50 (1 - factor), squashed along the stroke by the factor.
                const double cy = y < 500 ? 50 - (50 - c.half_axis) : 950 + (50 - c.half_axis);
                // With factor 0.5 the centre is at 50 - 25 = 25 for the bottom end and 950 + 25 =
                // 975 for the top. The ellipse, 50 across by 25 along, therefore still touches y 0
                // and y 1000, which the extent checks below confirm.
                const double ex = (x - 50) / 50, ey = (y - cy) / c.half_axis;
                EXPECT_NEAR(ex * ex + ey * ey, 1.0, 1e-3) << x << " " << y;
            }
            // Ten over two equal ends is five to an arc, against three in the fillet of a single
            // corner. Two separate fillets per end would give another total.
            EXPECT_EQ(inner, 10);
            // The ends keep their place.
            EXPECT_NEAR(ymin, 0.0, 1e-3);
            EXPECT_NEAR(ymax, 1000.0, 1e-3);
            EXPECT_EQ(v.o.x[0], v.o.x[v.n() - 1]);
            EXPECT_EQ(v.o.y[0], v.o.y[v.n() - 1]);
        }
    }
}

TEST(CornerRounding, SeededRectanglesLieOnTheRoundedShape)
{
    // A fixed seed makes the sequence repeatable. The order of the draws below matters: inserting
    // one shifts the values of the later ones.
    std::mt19937 rng(31152);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 60; ++round) {
        const double w = 300 + 1700 * unit(rng), h = 300 + 1700 * unit(rng);
        // r runs from 20 to a quarter of the shorter side. Two fillets on one side, with tangent
        // points 11r/9 from the corners, take at most about 0.61 of it, so neighbouring fillets
        // cannot meet and the count stays 21.
        const double r = 20 + (std::min(w, h) / 4 - 20) * unit(rng);
        const double angle = 2 * M_PI * unit(rng), cx = 5000 * unit(rng), cy = 5000 * unit(rng);
        const bool ccw = unit(rng) < 0.5;
        const double c = std::cos(angle), s = std::sin(angle);
        Polygon box = rect(-w / 2, -h / 2, w / 2, h / 2, ccw);
        // Turns each corner by the angle, moves it to (cx, cy) and rounds to whole units. Rounding
        // shifts a corner by up to 0.5 on each axis, so the box is no longer an exact rectangle.
        for (auto& q : box)
            q = {std::round(cx + c * q.first - s * q.second),
                 std::round(cy + s * q.first + c * q.second)};
        SCOPED_TRACE(testing::Message() << "w " << w << " h " << h << " r " << r << " angle "
                                        << angle << " ccw " << ccw);
        Vdx v({box});
        ASSERT_EQ(v.round(convex_only(static_cast<float>(r))), 0);
        ASSERT_EQ(v.n(), 21);
        // Back into the rectangle's frame (whose rounded corners moved with it).
        const double bx = (box[0].first + box[2].first) / 2, by = (box[0].second + box[2].second) / 2;
        // The centre comes from the rounded corners 0 and 2, not from cx and cy, so that their
        // shift does not count as an error of the arcs.
        for (int i = 0; i < v.n(); ++i) {
            const double dx = v.o.x[i] - bx, dy = v.o.y[i] - by;
            // The inverse rotation, the transpose of the one applied to the corners, brings the
            // point back to a box parallel to the axes.
            const double lx = c * dx + s * dy, ly = -s * dx + c * dy;
            // The tolerance of 1.5 allows for the corners having been rounded to whole units; the
            // exact squares above are held to 0.01.
            EXPECT_NEAR(rounded_box_distance(lx, ly, -w / 2, -h / 2, w / 2, h / 2, r), 0.0, 1.5);
        }
    }
}

// Cubic and quadratic outlines: flattened area against the exact area of the
// rounded square, and an untouched outline comes back unchanged.
double flattened_area(const int16_t* labels, const float* x, const float* y, int n, bool cubic)
{
    double area = 0;
    double px = 0, py = 0, sx = 0, sy = 0;
    // Adds the cross product of the current and next points, which is twice the signed area swept
    // from the origin, then moves on. Contours of opposite direction therefore subtract from each
    // other.
    auto to = [&](double qx, double qy) {
        area += px * qy - qx * py;
        px = qx;
        py = qy;
    };
    // There is no step in the loop header because the branches consume different numbers of
    // points: one for a start or a line, three for a cubic section and two for a quadratic one.
    for (int i = 0; i < n;) {
        if (labels[i] == 12) {
            // Closes the previous contour back to its start (sx, sy) before taking up the new one;
            // for the first contour all values are zero and nothing is added. The last contour
            // gets no such term, so its final point has to repeat its start.
            area += px * sy - sx * py;
            px = sx = x[i];
            py = sy = y[i];
            area -= px * sy - sx * py;
            ++i;
            continue;
        }
        if (labels[i] == 14) {
            const int m = cubic ? 2 : 1;
            // The section's start is saved because to() overwrites px and py at every step, while
            // the curve formula needs the original point throughout.
            const double x0 = px, y0 = py;
            // Thirty-two chords per section; the last has t exactly 1 and so lands on the
            // section's end point.
            for (int k = 1; k <= 32; ++k) {
                const double t = k / 32.0, u = 1 - t;
                double qx, qy;
                if (cubic) {
                    qx = u * u * u * x0 + 3 * u * u * t * x[i] + 3 * u * t * t * x[i + 1] +
                         t * t * t * x[i + 2];
                    qy = u * u * u * y0 + 3 * u * u * t * y[i] + 3 * u * t * t * y[i + 1] +
                         t * t * t * y[i + 2];
                } else {
                    qx = u * u * x0 + 2 * u * t * x[i] + t * t * x[i + 1];
                    qy = u * u * y0 + 2 * u * t * y[i] + t * t * y[i + 1];
                }
                to(qx, qy);
            }
            // Steps over the control points and the end point, which is taken as part of the
            // section whatever its label.
            i += m + 1;
            continue;
        }
        to(x[i], y[i]);
        ++i;
    }
    // The sum is twice the signed area; the absolute value makes the result independent of the
    // direction.
    return std::fabs(area) / 2;
}

TEST(CornerRounding, CubicAndQuadraticSquaresAreRebuiltWithRoundCorners)
{
    for (bool cubic : {true, false}) {
        SCOPED_TRACE(cubic);
        const int cap = 4000;
        Outline o(64);
        o.add(12, 0, 0);
        o.add(13, 1000, 0);
        o.add(13, 1000, 1000);
        o.add(13, 0, 1000);
        o.add(13, 0, 0);
        o.header();
        float header[17] = {};
        // Four corners and the closing point, set by hand because this test drives the conversions
        // directly and not through Vdx.
        header[7] = 5;
        o.room(cap);
        std::vector<int32_t> sel(cap, 1);
        CornerRoundingParams p = convex_only(100);
        p.mode = 0;
        // The debug outlines go to the writer, in order.
        std::vector<std::string> written;
        p.debug = 99;
        // The writer has no captures so that it can serve as a plain function pointer; the vector
        // reaches it through the context pointer and has to outlive the call.
        p.debug_context = &written;
        p.debug_writer = [](void* context, const char* name, int count, const int16_t*,
                            const float*, const float*) {
            EXPECT_GT(count, 0);
            static_cast<std::vector<std::string>*>(context)->push_back(name);
        };
        int status = -1;
        if (cubic)
            lgron1be(p, header, o.khead.data(), o.labels.data(), o.x.data(), o.y.data(),
                     sel.data(), cap, &status);
        else
            lgron1qq(p, header, o.khead.data(), o.labels.data(), o.x.data(), o.y.data(),
                     sel.data(), cap, &status);
        ASSERT_EQ(status, 0);
        // The names trace the route of the data: the input outline, its digitised form before and
        // after rounding, and the outline rebuilt from that.
        if (cubic)
            EXPECT_EQ(written, (std::vector<std::string>{"beold.be", "vdxold.vdx", "vdxnew.vdx",
                                                         "benew.be"}));
        else
            EXPECT_EQ(written, (std::vector<std::string>{"qqold.qq", "vdxold.vdx", "vdxnew.vdx",
                                                         "qqnew.qq"}));
        const int n = static_cast<int>(header[7]);
        // More than the five points that went in, so something was rounded.
        ASSERT_GT(n, 5);
        EXPECT_EQ(o.labels[0], 12);
        EXPECT_EQ(o.x[0], o.x[n - 1]);
        EXPECT_EQ(o.y[0], o.y[n - 1]);
        for (int i = 0; i < n; ++i) {
            EXPECT_GE(o.x[i], -0.5f);
            EXPECT_LE(o.x[i], 1000.5f);
        }
        // Each corner loses a square of side 100 less a quarter circle, together (4 - pi) * 10000
        // = 8584, which leaves about 991416. The tolerance is about 1983, so a square left with
        // sharp corners would be out by more than four times that and fail.
        const double want = 1000.0 * 1000.0 - (4 - M_PI) * 100 * 100;
        EXPECT_NEAR(flattened_area(o.labels.data(), o.x.data(), o.y.data(), n, cubic), want,
                    0.002 * want);
    }
}

TEST(CornerRounding, CubicOutlineWithoutSelectionComesBackUnchanged)
{
    const int cap = 4000;
    Outline o(64);
    o.add(12, 0, 0);
    o.add(13, 1000, 0);
    // The right side is one cubic section bulging to the right. It arrives at (1000, 1000) along
    // (-300, 300) while the next side leaves along (-1000, 0), so the label 15 there does not
    // match a smooth join.
    o.add(14, 1300, 300);
    o.add(14, 1300, 700);
    o.add(15, 1000, 1000);
    o.add(13, 0, 1000);
    o.add(13, 0, 0);
    o.header();
    // Copies taken before room() and the call, used both for the comparison and to build the
    // second outline further down.
    const std::vector<int16_t> labels = o.labels;
    const std::vector<float> x = o.x, y = o.y;
    float header[17] = {};
    header[7] = static_cast<float>(o.n());
    o.room(cap);
    std::vector<int32_t> sel(cap, 0);
    CornerRoundingParams p = convex_only(100);
    p.mode = 0;
    int status = -1;
    lgron1be(p, header, o.khead.data(), o.labels.data(), o.x.data(), o.y.data(), sel.data(), cap,
             &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(static_cast<int>(header[7]), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(o.x[i], x[i]);
        EXPECT_EQ(o.y[i], y[i]);
    }
    // The tangent point became a corner.
    EXPECT_EQ(o.labels[4], 13);

    // A failed conversion (no room for the digitisation) leaves every label as it was.
    Outline f(64);
    // Built afresh from the copies, because the first call changed a label in o.
    for (int i = 0; i < 7; ++i)
        f.add(labels[i], x[i], y[i]);
    f.header();
    // The count equals the capacity of 7 passed below, so there is no spare entry for the
    // digitisation. This outline is used without room(), which lets the final checks compare its
    // whole vectors.
    header[7] = 7;
    std::fill(sel.begin(), sel.end(), 1);
    OutlineMessagesCapture messages;
    lgron1be(p, header, f.khead.data(), f.labels.data(), f.x.data(), f.y.data(), sel.data(), 7,
             &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(messages.take(), "<lgron1be> conversion failed\n");

    // Room for one fillet only: the rebuild is refused and the square stays.
    Outline sq(64);
    for (auto q : rect(0, 0, 1000, 1000, true))
        sq.add(sq.n() == 0 ? 12 : 13, q.first, q.second);
    sq.add(13, 0, 0);
    sq.header();
    const std::vector<float> sqx = sq.x;
    // Five points fit in 12 entries with room to spare, so this failure comes later than the one
    // above: the digitisation succeeds and the rebuild is what fails, as the different message
    // shows.
    sq.room(12);
    float sqh[17] = {};
    sqh[7] = 5;
    lgron1be(p, sqh, sq.khead.data(), sq.labels.data(), sq.x.data(), sq.y.data(), sel.data(),
             12, &status);
    EXPECT_EQ(status, 1);
    // Only the later message is expected, so the text collected by the earlier take() must not
    // come back.
    EXPECT_EQ(messages.take(), "<lgron1be> backbe failed\n");
    EXPECT_EQ(static_cast<int>(sqh[7]), 5);
    EXPECT_EQ(std::vector<float>(sq.x.begin(), sq.x.begin() + 5), sqx);
    EXPECT_EQ(f.labels, labels);
    EXPECT_EQ(f.x, x);
    EXPECT_EQ(static_cast<int>(header[7]), 7);
}

}  // namespace

namespace {

// A square with a square inside it running the same way: the inner one lies
// in the filled area of the outer one, so excluding that area keeps it.
TEST(CornerRounding, ExcludedContoursInTheFilledAreaKeepTheirCorners)
{
    for (int exclude : {0, 1}) {
        SCOPED_TRACE(exclude);
        const int cap = 4000;
        Outline o(64);
        // Both squares run the same way, so the inner one is not a hole by direction.
        for (const Polygon& p : {rect(0, 0, 1000, 1000, true), rect(300, 300, 700, 700, true)}) {
            o.add(12, p[0].first, p[0].second);
            for (size_t i = 1; i < p.size(); ++i)
                o.add(13, p[i].first, p[i].second);
            o.add(13, p[0].first, p[0].second);
        }
        o.header();
        float header[17] = {};
        header[7] = static_cast<float>(o.n());
        o.room(cap);
        std::vector<int32_t> sel(cap, 1);
        CornerRoundingParams p;
        p.mode = 0;
        p.outer_radius[0] = 100;
        p.inner_radius[1] = 50;
        p.exclude = exclude;
        int status = -1;
        lgron1be(p, header, o.khead.data(), o.labels.data(), o.x.data(), o.y.data(), sel.data(),
                 cap, &status);
        ASSERT_EQ(status, 0);
        const int n = static_cast<int>(header[7]);
        int second = -1;
        // Finds where the inner square begins in the result. The search ends at the first label 12
        // after the outer start, since second is then no longer negative.
        for (int i = 1; i < n && second < 0; ++i)
            if (o.labels[i] == 12)
                second = i;
        ASSERT_GT(second, 5);  // the outer square was rounded either way
        if (exclude) {
            // Five points from the second start to the end means the inner square is as it went
            // in: index second + 1 is (700, 300) and second + 2 is (700, 700).
            ASSERT_EQ(n - second, 5);
            EXPECT_EQ(o.x[second + 1], 700.0f);
            EXPECT_EQ(o.y[second + 2], 700.0f);
        } else {
            EXPECT_GT(n - second, 5);
        }
    }
}

}  // namespace

namespace {

// Random star contours of corners and curve points (and their cubic and
// quadratic forms) with random parameters: every result is a valid outline
// of closed contours with finite coordinates, or the input unchanged.
void expect_valid(const int16_t* labels, const float* x, const float* y, int n, int contours)
{
    int starts = 0;
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(std::isfinite(x[i]) && std::isfinite(y[i])) << i;
        ASSERT_GE(labels[i], 12) << i;
        ASSERT_LE(labels[i], 15) << i;
        if (labels[i] != 12)
            continue;
        ++starts;
        // Scans to the next start label or the end of the outline and steps back one, which gives
        // the contour's last point. It must equal the start exactly.
        int last = i + 1;
        while (last < n && labels[last] != 12)
            ++last;
        --last;
        EXPECT_EQ(x[i], x[last]) << i;
        EXPECT_EQ(y[i], y[last]) << i;
    }
    EXPECT_EQ(labels[0], 12);
    EXPECT_EQ(starts, contours);
}

TEST(CornerRounding, SeededStarsGiveValidOutlines)
{
    std::mt19937 rng(3152);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Gives whole numbers from a to b inclusive. The remainder guards the case where the
    // distribution returns its upper bound 1.0, which would otherwise yield b + 1.
    auto pick = [&](int a, int b) { return a + static_cast<int>(unit(rng) * (b - a + 1)) % (b - a + 1); };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        CornerRoundingParams p;
        p.mode = pick(0, 2);
        p.outer_radius[0] = static_cast<float>(200 * unit(rng));
        p.outer_radius[1] = static_cast<float>(200 * unit(rng));
        p.inner_radius[0] = static_cast<float>(100 * unit(rng));
        p.inner_radius[1] = static_cast<float>(100 * unit(rng));
        p.dbl_min_dist2 = static_cast<float>(std::pow(200 * unit(rng), 2));
        // The upper limit is the lower one plus a square, so the range is never reversed.
        p.dbl_max_dist2 = p.dbl_min_dist2 + static_cast<float>(std::pow(600 * unit(rng), 2));
        p.dbl_factor = static_cast<float>(0.3 + 0.7 * unit(rng));
        p.dbl_overhang = static_cast<float>(30 * unit(rng));
        const int contours = pick(1, 2);
        const int cap = 3000;
        Outline vdx(64), be(64), qq(64);
        for (int c = 0; c < contours; ++c) {
            const int m = pick(4, 12);
            // Stars reach at most 1200 from their centres, which are 3000 apart, so two contours
            // do not overlap.
            const double cx = 3000 * c, r0 = 400 + 800 * unit(rng);
            const bool ccw = unit(rng) < 0.5;
            std::vector<std::pair<double, double>> pts;
            for (int k = 0; k < m; ++k) {
                const double a = (ccw ? 1 : -1) * 2 * M_PI * k / m;
                // Points with odd k are pulled in to between 0.45 and 0.95 of the radius, so
                // convex and concave corners can alternate.
                const double rr = r0 * (k % 2 ? 0.45 + 0.5 * unit(rng) : 1.0);
                pts.push_back({std::round(cx + rr * std::cos(a)), std::round(rr * std::sin(a))});
            }
            // Runs one past the last point, and k % m brings it back to the first, which closes
            // the contour with identical coordinates.
            for (int k = 0; k <= m; ++k) {
                const auto q = pts[static_cast<size_t>(k % m)];
                const auto prev = pts[static_cast<size_t>((k + m - 1) % m)];
                const bool curve = k > 0 && unit(rng) < 0.3;
                // In the digitised form the closing point stays a corner even when its section is
                // curved; the cubic and quadratic forms do get the bulge there.
                const int16_t kind = k == 0 ? 12 : (curve && k < m ? 14 : 13);
                vdx.add(kind, q.first, q.second);
                if (k > 0 && curve) {
                    // A bulging section in the cubic and quadratic forms.
                    const double mx = (prev.first + q.first) / 2, my = (prev.second + q.second) / 2;
                    // The control point sits off the middle of the side by 0.2 of its length, to
                    // the right of the direction of travel.
                    const double bx = mx + 0.2 * (q.second - prev.second);
                    const double by = my - 0.2 * (q.first - prev.first);
                    // Taking each end two thirds of the way to the quadratic control point gives
                    // the cubic controls of the very same curve, so both forms describe one shape.
                    be.add(14, prev.first + (bx - prev.first) * 2 / 3,
                           prev.second + (by - prev.second) * 2 / 3);
                    be.add(14, q.first + (bx - q.first) * 2 / 3, q.second + (by - q.second) * 2 / 3);
                    qq.add(14, bx, by);
                }
                be.add(k == 0 ? 12 : 13, q.first, q.second);
                qq.add(k == 0 ? 12 : 13, q.first, q.second);
            }
        }
        for (Outline* o : {&vdx, &be, &qq}) {
            o->header();
            const int n = o->n();
            const std::vector<int16_t> labels = o->labels;
            float header[17] = {};
            header[7] = static_cast<float>(n);
            o->room(cap);
            std::vector<int32_t> sel(cap);
            // Selects about 70 percent of the entries, so selected and unselected corners occur
            // side by side.
            for (auto& s : sel)
                s = unit(rng) < 0.7 ? 1 : 0;
            int status = -1;
            if (o == &vdx)
                lgron1vdx(p, header, o->khead.data(), static_cast<int>(o->khead.size()),
                          o->labels.data(), o->x.data(), o->y.data(), sel.data(), cap, &status);
            else if (o == &be)
                lgron1be(p, header, o->khead.data(), o->labels.data(), o->x.data(), o->y.data(),
                         sel.data(), cap, &status);
            else
                lgron1qq(p, header, o->khead.data(), o->labels.data(), o->x.data(), o->y.data(),
                         sel.data(), cap, &status);
            ASSERT_GE(status, 0);
            // Only the digitised call may return 2 for a partly rounded result; the cubic and
            // quadratic calls either finish or refuse.
            ASSERT_LE(status, o == &vdx ? 2 : 1);
            const int after = static_cast<int>(header[7]);
            ASSERT_GE(after, 1);
            ASSERT_LE(after, cap);
            // Status 1 must leave count and labels untouched. Status 2 goes to the other branch,
            // since its incomplete result still has to be a valid outline.
            if (status == 1) {
                EXPECT_EQ(after, n);
                EXPECT_EQ(std::vector<int16_t>(o->labels.begin(), o->labels.begin() + n), labels);
            } else {
                expect_valid(o->labels.data(), o->x.data(), o->y.data(), after, contours);
            }
        }
    }
}

}  // namespace
