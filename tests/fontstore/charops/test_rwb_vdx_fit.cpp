// Digitised to cubic and quadratic conversion of character records: the fitted outline is
// measured against the digitised points as the preparation leaves them (rebuilt here from the
// outline routines), by dense sampling in double precision.
#include "record_fixture.h"

#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"
#include "outline/refinement/refinement.h"

#include <limits>
#include <string>

using namespace charops_test;

namespace {

// The outline of a BE or QQ record as a dense polyline per contour (two control points make
// a cubic, one a quadratic, none a line).
std::vector<std::vector<std::pair<double, double>>> flatten(const RwsChar* ch)
{
    // Walks the record contour by contour. In these forms kind 14 is a control point off the
    // curve, so a section runs from one on-curve point to the next, and the number of 14s between
    // them chooses the formula.
    std::vector<std::vector<std::pair<double, double>>> out;
    const int n = ch->npoints;
    int i = 0;
    while (i < n) {
        std::vector<std::pair<double, double>> poly{{ch->x[i], ch->y[i]}};
        int j = i + 1;
        while (j < n && ch->types[j] != 12) {
            int e = j;
            while (e < n && ch->types[e] == 14)
                ++e;
            // A run of control points with no end point before the next start or the end of the
            // record cannot be drawn, so the contour stops here.
            if (e >= n || ch->types[e] == 12)
                break;
            // s is the on-curve point before the run and c the number of control points: for kinds
            // 12, 14, 14, 13 at indices 0 to 3, j is 1, e is 3, s is 0 and c is 2.
            const int s = j - 1, c = e - j;
            // Sampling starts at m = 1 because the section's start point is already the last one
            // in the polyline; m = 256 gives t = 1 and lands exactly on the end point.
            for (int m = 1; m <= 256; ++m) {
                const double t = m / 256.0, u = 1 - t;
                double px, py;
                if (c == 2) {
                    px = u * u * u * ch->x[s] + 3 * u * u * t * ch->x[s + 1] +
                         3 * u * t * t * ch->x[s + 2] + t * t * t * ch->x[e];
                    py = u * u * u * ch->y[s] + 3 * u * u * t * ch->y[s + 1] +
                         3 * u * t * t * ch->y[s + 2] + t * t * t * ch->y[e];
                } else if (c == 1) {
                    px = u * u * ch->x[s] + 2 * u * t * ch->x[s + 1] + t * t * ch->x[e];
                    py = u * u * ch->y[s] + 2 * u * t * ch->y[s + 1] + t * t * ch->y[e];
                } else {
                    px = u * ch->x[s] + t * ch->x[e];
                    py = u * ch->y[s] + t * ch->y[e];
                }
                poly.emplace_back(px, py);
            }
            j = e + 1;
        }
        out.push_back(poly);
        // j is at least i + 1, so the loop moves on even for a contour of a single point.
        i = j;
    }
    return out;
}

// Smallest distance from a point to the segments of the polylines. With no segments the huge
// initial value is returned, so an empty outline fails a tolerance check instead of passing it.
double distance_to(const std::vector<std::vector<std::pair<double, double>>>& polys, double px,
                   double py)
{
    double best = 1e300;
    for (const auto& poly : polys)
        for (size_t k = 0; k + 1 < poly.size(); ++k) {
            const double ax = poly[k].first, ay = poly[k].second;
            const double vx = poly[k + 1].first - ax, vy = poly[k + 1].second - ay;
            const double l2 = vx * vx + vy * vy;
            // The position of the foot of the perpendicular along the segment. A segment of zero
            // length would divide by zero, so its first end is used.
            double t = l2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / l2 : 0;
            // Limited to the segment itself; beyond an end, the distance to that end counts.
            t = std::fmax(0.0, std::fmin(1.0, t));
            best = std::fmin(best, std::hypot(ax + t * vx - px, ay + t * vy - py));
        }
    return best;
}

// The digitised points as the conversion prepares them: scaled into a 15000 body, double
// points merged, turn and extreme points inserted, and scaled back.
Points prepared(const Points& p, int body, float tdo, float tex)
{
    // The tolerances are in units of a 15000 body, so the points have to be scaled before they are
    // applied: a body of 1000 gives a factor of 15.
    const float f = 15000.0f / static_cast<float>(body);
    int n = p.n();
    // Spare room for the points the preparation inserts; 17 points get arrays of 132.
    const int cap = 4 * n + 64;
    std::vector<int16_t> k(p.k);
    std::vector<float> x(p.x), y(p.y);
    k.resize(cap);
    x.resize(cap);
    y.resize(cap);
    for (int i = 0; i < n; ++i) {
        x[i] *= f;
        y[i] *= f;
    }
    // Double points go first, and n shrinks with them; the contour table is built from the labels
    // that remain.
    remove_double_points(&n, k.data(), x.data(), y.data(), tdo);
    std::vector<int16_t> khead(6 * 64 + 2);
    make_khead_from_labels(k.data(), n, khead.data(), static_cast<int>(khead.size()));
    std::vector<std::vector<float>> w(6, std::vector<float>(cap));
    float* const work[6] = {w[0].data(), w[1].data(), w[2].data(),
                            w[3].data(), w[4].data(), w[5].data()};
    float head[100] = {};
    // Changes n and the arrays in place, adding turn and extreme points, so the loop after it must
    // use the new n.
    rwb_prepare_fit(x.data(), y.data(), k.data(), work, head, khead.data(),
                    static_cast<int>(khead.size()), cap, 2, &n, &tex);
    Points out;
    for (int i = 0; i < n; ++i)
        out.add(k[i], x[i] / f, y[i] / f);
    return out;
}

// An S of two half ellipses between two corners and a straight back.
void add_s_curve(Points& p, double cx, double cy, double rx, double ry, int per_half)
{
    // The first half bulges to the right and the second to the left. Both run in the direction
    // (-1, 0) where they meet at (cx, cy + ry), so the curvature changes sign there without a
    // corner.
    p.add(12, cx, cy - ry);
    for (int i = 1; i < per_half; ++i) {
        const double a = -kPi / 2 + kPi * i / per_half;
        // In a digitised record kind 14 is a point on the curve, not a control point as in the
        // converted forms.
        p.add(14, cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    // The joint is added once: both loops leave out their first and last angle.
    p.add(14, cx, cy + ry);
    for (int i = 1; i < per_half; ++i) {
        const double a = -kPi / 2 - kPi * i / per_half;
        p.add(14, cx + rx * std::cos(a), cy + 2 * ry + ry * std::sin(a));
    }
    p.add(13, cx, cy + 3 * ry);
    p.add(13, cx - 2 * rx, cy + 3 * ry);
    // Repeats the start point exactly, which closes the contour.
    p.add(13, cx, cy - ry);
}

} // namespace

// Converts three shapes and measures how far the prepared points lie from the cubic outline. The
// check runs from points to outline, not the other way.
TEST(RwbVdxToBe, FittedOutlineStaysWithinTheTolerance)
{
    // Tolerance 15 in a 15000 body; the cubic drawn from a conic arc adds its own small error
    // (for a circular arc about 0.03 % of its radius), allowed here as 0.05 % of the body.
    struct Case {
        const char* name;
        int body;
        Points p;
    };
    std::vector<Case> cases;
    {
        Points p;
        add_vdx_circle(p, 500, 400, 350, 16);
        cases.push_back({"circle", 1000, p});
    }
    {
        Points p;
        for (int i = 0; i < 24; ++i) {
            // The points are 15 degrees apart and the offset of 0.3 is about 17.2 degrees, so none
            // falls on an extreme of the ellipse and the preparation has to insert them.
            const double a = 2 * kPi * i / 24 + 0.3;
            p.add(i == 0 ? 12 : 14, 1000 + 900 * std::cos(a), 800 + 320 * std::sin(a));
        }
        // Kind 14 on the closing point, where a polygon would have 13, marks the contour as smooth
        // across its start.
        p.add(14, p.x[0], p.y[0]);
        cases.push_back({"ellipse", 2048, p});
    }
    {
        Points p;
        add_s_curve(p, 400, 200, 250, 180, 9);
        cases.push_back({"s-curve", 1000, p});
    }
    for (const Case& c : cases) {
        CharPtr ch = make_char(RWS_FORMAT_DIGITISED, c.p, c.body, c.body, 50);
        ASSERT_EQ(rwb_vdx_to_be(ch.get(), 0, 1.0f, 30.0f, 15.0f), 0) << c.name;
        EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_CUBIC);
        // The work in a 15000 body is internal; the record comes back in its own body.
        EXPECT_EQ(ch->body, c.body);
        // Every on-curve point is a start or a corner.
        for (int i = 0; i < ch->npoints; ++i)
            EXPECT_TRUE(ch->types[i] == 12 || ch->types[i] == 13 || ch->types[i] == 14);
        const auto polys = flatten(ch.get());
        // The tolerances for double and extreme points must equal those given to the conversion,
        // or the reference points differ from the ones that were fitted.
        const Points prep = prepared(c.p, c.body, 1.0f, 30.0f);
        // For a body of 1000 this is 1 + 0.5 = 1.5 units, for 2048 it is 2.048 + 1.024 = 3.072.
        const double bound = 15.0 * c.body / 15000.0 + 0.0005 * c.body;
        double worst = 0;
        for (int i = 0; i < prep.n(); ++i)
            worst = std::fmax(worst, distance_to(polys, prep.x[i], prep.y[i]));
        EXPECT_LT(worst, bound) << c.name;
    }
}

TEST(RwbVdxToBe, CornersCirclesAndSinglePoints)
{
    Points sq;
    // Straight sides have nothing to fit, so the points come back one for one; the small allowance
    // covers scaling to the 15000 body and back.
    add_square(sq, 10, 20, 300);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, sq, 1000, 400, 10);
    ASSERT_EQ(rwb_vdx_to_be(ch.get(), 0, 1.0f, 30.0f, 15.0f), 0);
    ASSERT_EQ(rws_char_npoints(ch.get()), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ch->types[i], sq.k[i]);
        EXPECT_NEAR(ch->x[i], sq.x[i], 1e-3);
        EXPECT_NEAR(ch->y[i], sq.y[i], 1e-3);
    }
    EXPECT_NEAR(rws_char_advance(ch.get()), 400.0, 1e-3);
    // A circle of eight curve points: arcs, no tangent points; a quarter's handle is close to
    // 0.5523 of the radius.
    Points c8;
    add_vdx_circle(c8, 0, 0, 1000, 8);
    // With a body of 15000 the scale factor is 1, so the coordinates are already in the units of
    // the tolerances.
    ch = make_char(RWS_FORMAT_DIGITISED, c8, 15000, 2200, 100);
    ASSERT_EQ(rwb_vdx_to_be(ch.get(), 0, 1.0f, 30.0f, 15.0f), 0);
    EXPECT_EQ(ch->types[0], 12);
    for (int i = 1; i < ch->npoints; ++i)
        EXPECT_TRUE(ch->types[i] == 13 || ch->types[i] == 14) << i;
    EXPECT_GT(ch->npoints, 5);
    // A single point: an empty outline.
    Points one;
    one.add(12, 5, 5);
    ch = make_char(RWS_FORMAT_DIGITISED, one, 1000, 100, 0);
    ASSERT_EQ(rwb_vdx_to_be(ch.get(), 0, 1.0f, 30.0f, 15.0f), 0);
    // A lone start point spans no section. It is dropped without an error, and the format changes
    // all the same.
    EXPECT_EQ(rws_char_npoints(ch.get()), 0);
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_CUBIC);
}

TEST(RwbVdxToBe, ArcsJoinSmoothlyWithAxisHandlesAtExtremes)
{
    // A circle of six points, none on an extreme: the preparation adds the extremes, and the
    // cubic sections meet there with handles along the axes, elsewhere without a kink.
    Points c;
    add_vdx_circle(c, 500, 500, 400, 6, kPi / 6);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, c, 1000, 1000, 100);
    ASSERT_EQ(rwb_vdx_to_be(ch.get(), 0, 1.0f, 30.0f, 15.0f), 0);
    const int n = ch->npoints;
    int axis_joins = 0;
    for (int i = 1; i + 1 < n; ++i) {
        // Looks at on-curve points with a control point on both sides, where two curved sections
        // meet. The loop bounds keep both neighbours inside the arrays.
        if (ch->types[i] == 14 || ch->types[i - 1] != 14 || ch->types[i + 1] != 14)
            continue;
        const double in = std::atan2(ch->y[i] - ch->y[i - 1], ch->x[i] - ch->x[i - 1]);
        const double out = std::atan2(ch->y[i + 1] - ch->y[i], ch->x[i + 1] - ch->x[i]);
        // The remainder brings the difference into the range from -pi to pi. Directions of 3.1 and
        // -3.1 differ by 6.2 as numbers but by just 0.083 as angles.
        EXPECT_LT(std::fabs(std::remainder(out - in, 2 * kPi)), 1e-3) << i;
        // Exact comparison is intended: a handle at an extreme shares its coordinate with the
        // point, and if the incoming handle does, the outgoing one must too.
        if (ch->y[i - 1] == ch->y[i] || ch->x[i - 1] == ch->x[i]) {
            ++axis_joins;
            EXPECT_TRUE(ch->y[i + 1] == ch->y[i] || ch->x[i + 1] == ch->x[i]) << i;
        }
    }
    EXPECT_GE(axis_joins, 3);  // the fourth extreme is the start
}

TEST(RwbVdxToBe, ConicFormAndWholeSideBearings)
{
    // Apex (100, 0), ratio 0.5, from (0, 0) to (100, 100).
    Points p;
    p.add(12, 0, 0);
    p.add(13, 100, 0);
    // Not a position: x holds the ratio of the conic whose apex is the point before it.
    p.add(14, 0.5, 0);
    p.add(15, 100, 100);
    p.add(15, 0, 0);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, p, 1000, 200, 0);
    ASSERT_EQ(rwb_cntobe(ch.get()), 0);
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_CUBIC);
    // Each handle goes from its end point towards the apex by 4/3 of the ratio, here 2/3: from (0,
    // 0) to (66.67, 0), and from (100, 100) to (100, 33.33).
    EXPECT_NEAR(ch->x[1], 66.6667f, 1e-3);
    EXPECT_EQ(ch->y[1], 0.0f);
    EXPECT_EQ(ch->x[2], 100.0f);
    EXPECT_NEAR(ch->y[2], 33.3333f, 1e-3);
    // Apex and ratio give way to two control points, so the count stays at five, and the on-curve
    // kind 15 of the conic form becomes a corner.
    const int16_t kinds[5] = {12, 14, 14, 13, 13};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ch->types[i], kinds[i]);
    // A kind the conic form does not have stops the contour with a status.
    p.k[3] = 16;
    ch = make_char(RWS_FORMAT_DIGITISED, p, 1000, 200, 0);
    std::string told;
    rwb_set_message_sink([](void* c, const char* text) { *static_cast<std::string*>(c) += text; },
                         &told);
    // The message has to reach the sink alone, so standard output is captured to show that nothing
    // is printed there.
    testing::internal::CaptureStdout();
    EXPECT_EQ(rwb_cntobe(ch.get()), RWS_BAD_ARGUMENT);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The sink holds a pointer to the local string and must be removed before that goes out of
    // scope.
    rwb_set_message_sink(nullptr, nullptr);
    EXPECT_EQ(told, "[ERROR] rwb_cntobe() : unexpected point type 16 at index 3.");

    // Advance, left side bearing, box width, right side bearing: before and after.
    const float cases[][8] = {{131, 10.4f, 100.4f, 20.4f, 131, 11, 100, 20},
                              {1000.4f, 100.4f, 800.4f, 99.6f, 1000, 100, 800, 100},
                              {1001.4f, 100.5f, 800.5f, 100.4f, 1001, 100, 801, 100},
                              {-3.5f, -10.6f, 2.0f, 5.2f, -4, -11, 2, 5}};
    float head[100] = {};
    for (const auto& c : cases) {
        head[RWS_HEAD_TWIDTH] = c[0];
        head[RWS_HEAD_LSB] = c[1];
        head[RWS_HEAD_CWIDTH] = c[2];
        head[RWS_HEAD_RSB] = c[3];
        // After rounding, the two bearings and the box width must add up to the rounded advance.
        // In the first row plain rounding gives 10 + 100 + 20 = 130 for 131, so the left bearing
        // becomes 11. In the third it gives 101 + 801 + 100 = 1002 for 1001, so the left bearing
        // becomes 100.
        ASSERT_EQ(whole_side_bearings(head), 0);
        EXPECT_EQ(head[RWS_HEAD_TWIDTH], c[4]) << c[0];
        EXPECT_EQ(head[RWS_HEAD_LSB], c[5]) << c[0];
        EXPECT_EQ(head[RWS_HEAD_CWIDTH], c[6]) << c[0];
        EXPECT_EQ(head[RWS_HEAD_RSB], c[7]) << c[0];
    }
    head[RWS_HEAD_LSB] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(whole_side_bearings(head), RWS_BAD_ARGUMENT);
    // Finite, but far beyond the range of whole numbers a bearing could be converted to.
    head[RWS_HEAD_LSB] = 3e30f;
    EXPECT_EQ(whole_side_bearings(head), RWS_BAD_ARGUMENT);
}

TEST(RwbVdxToBe, NonFiniteRecordsAreRefusedUnchanged)
{
    Points c;
    add_vdx_circle(c, 0, 0, 1000, 8);
    // One bad value per round: an infinite x, a y that is not a number, and a left side bearing
    // that is not a number, so the header is checked as well as the points.
    for (int which = 0; which < 3; ++which) {
        CharPtr ch = make_char(RWS_FORMAT_DIGITISED, c, 1000, 2200, 100);
        if (which == 0)
            ch->x[3] = std::numeric_limits<float>::infinity();
        else if (which == 1)
            ch->y[5] = std::numeric_limits<float>::quiet_NaN();
        else
            rws_char_set_lsb(ch.get(), std::numeric_limits<double>::quiet_NaN());
        CharPtr before(rws_char_dup(ch.get()));
        EXPECT_EQ(rwb_vdx_to_be(ch.get(), 0, 1.0f, 30.0f, 15.0f), RWS_BAD_ARGUMENT);
        // Runs on the same record, which works as a test because the refused cubic conversion has
        // left it in digitised form.
        EXPECT_EQ(rwb_vdx_to_qq(ch.get(), 0, 0, 1.0f, 30.0f, 15.0f), RWS_BAD_ARGUMENT);
        EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_DIGITISED);
        EXPECT_EQ(ch->npoints, before->npoints);
        // Kinds are compared rather than coordinates, since a value that is not a number is
        // unequal even to itself.
        for (int i = 0; i < ch->npoints; ++i)
            EXPECT_EQ(ch->types[i], before->types[i]);
    }
}

TEST(RwbVdxToQq, WholeUnitsTypesAndEmptyRecords)
{
    Points p;
    add_s_curve(p, 400, 200, 250, 180, 9);
    // Appended to the same point list, so the record has two contours and the conversion must keep
    // them apart.
    add_vdx_circle(p, 1200, 400, 300, 12);
    CharPtr ch = make_char(RWS_FORMAT_DIGITISED, p, 1000, 1600, 150);
    testing::internal::CaptureStdout();
    ASSERT_EQ(rwb_vdx_to_qq(ch.get(), 1000, 0, 1.0f, 30.0f, 15.0f), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_QUADRATIC);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 2);
    for (int i = 0; i < ch->npoints; ++i) {
        // The quadratic form is rounded to whole units, control points included.
        EXPECT_EQ(ch->x[i], std::round(ch->x[i]));
        EXPECT_EQ(ch->y[i], std::round(ch->y[i]));
        EXPECT_NE(ch->types[i], 15);
    }
    // The fit against the prepared points: tolerance, plus a unit for the rounding.
    const auto polys = flatten(ch.get());
    const Points prep = prepared(p, 1000, 1.0f, 30.0f);
    // A tolerance of 15 in a 15000 body is 1 unit in this body of 1000; the rest is allowance, for
    // a limit of 2.5 units.
    for (int i = 0; i < prep.n(); ++i)
        EXPECT_LT(distance_to(polys, prep.x[i], prep.y[i]), 1.0 + 1.5) << i;

    CharPtr second = make_char(RWS_FORMAT_DIGITISED, p, 1000, 1600, 150);
    std::string told;
    rwb_set_message_sink([](void* c, const char* text) { *static_cast<std::string*>(c) += text; },
                         &told);
    testing::internal::CaptureStdout();
    // A negative tolerance is accepted: the conversion succeeds and announces the changed type
    // through the message sink.
    ASSERT_EQ(rwb_vdx_to_qq(second.get(), 1000, 0, 1.0f, 30.0f, -15.0f), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    rwb_set_message_sink(nullptr, nullptr);
    EXPECT_EQ(told, "qqtyp is now 2");

    // With no points there is nothing to fit; the format changes, and advance and left side
    // bearing must survive as they were set.
    CharPtr empty(rws_char_new());
    rws_char_set_outline_format(empty.get(), RWS_FORMAT_DIGITISED);
    rws_char_set_advance(empty.get(), 321);
    rws_char_set_lsb(empty.get(), 12);
    EXPECT_EQ(rwb_vdx_to_qq(empty.get(), 1000, 0, 1.0f, 30.0f, 15.0f), 0);
    EXPECT_EQ(rws_char_outline_format(empty.get()), RWS_FORMAT_QUADRATIC);
    EXPECT_EQ(rws_char_head(empty.get())[RWS_HEAD_TWIDTH], 321.0f);
    EXPECT_EQ(rws_char_head(empty.get())[RWS_HEAD_LSB], 12.0f);
}
