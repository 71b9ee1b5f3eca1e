// Cubic to quadratic and back on character records; the two quadratics of a cubic section are
// measured against the cubic by dense sampling, and their error bounded with fontTools' cu2qu
// (the best two-segment quadratic spline of the same cubic).
#include "record_fixture.h"

#include "outline/geometry/geometry.h"

#include <cstdio>
#include <string>

using namespace charops_test;

namespace {

struct CubicD {
    double x[4], y[4];
    void at(double t, double* px, double* py) const
    {
        const double u = 1 - t;
        *px = u * u * u * x[0] + 3 * u * u * t * x[1] + 3 * u * t * t * x[2] + t * t * t * x[3];
        *py = u * u * u * y[0] + 3 * u * u * t * y[1] + 3 * u * t * t * y[2] + t * t * t * y[3];
    }
};

// Largest distance between the cubic and the quadratic spline p0, q1, m, q2, p3 (both ways,
// by dense sampling).
double spline_distance(const CubicD& c, const double q[5][2])
{
    std::vector<std::pair<double, double>> a, b;
    for (int k = 0; k <= 800; ++k) {
        const double t = k / 800.0;
        double px, py;
        c.at(t, &px, &py);
        a.emplace_back(px, py);
        const int h = t < 0.5 ? 0 : 2;
        const double s = t < 0.5 ? 2 * t : 2 * t - 1, u = 1 - s;
        b.emplace_back(u * u * q[h][0] + 2 * u * s * q[h + 1][0] + s * s * q[h + 2][0],
                       u * u * q[h][1] + 2 * u * s * q[h + 1][1] + s * s * q[h + 2][1]);
    }
    auto one_way = [](const auto& from, const auto& to) {
        double worst = 0;
        for (const auto& p : from) {
            double best = 1e300;
            for (const auto& r : to)
                best = std::min(best, std::hypot(p.first - r.first, p.second - r.second));
            worst = std::max(worst, best);
        }
        return worst;
    };
    return std::max(one_way(a, b), one_way(b, a));
}

// The smallest error cu2qu reaches with at most two quadratic segments for the cubic.
double cu2qu_two_segment_error(const CubicD& c)
{
    char script[1024];
    std::snprintf(script, sizeof script,
                  "from fontTools.cu2qu import curve_to_quadratic\n"
                  "c=[(%.9g,%.9g),(%.9g,%.9g),(%.9g,%.9g),(%.9g,%.9g)]\n"
                  "lo,hi=%.9g,%.9g\n"
                  "for i in range(40):\n"
                  "    m=(lo+hi)/2\n"
                  "    if len(curve_to_quadratic(c,m))-2<=2: hi=m\n"
                  "    else: lo=m\n"
                  "print(hi)\n",
                  c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3],
                  std::fabs(c.x[3] - c.x[0]) / 2000 + 0.01, std::fabs(c.x[3] - c.x[0]));
    const std::string path = testing::TempDir() + "cu2qu_bound.py";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return -1;
    std::fputs(script, f);
    std::fclose(f);
    FILE* p = popen((std::string(TOV_PYTHON3) + " " + path).c_str(), "r");
    if (!p)
        return -1;
    double e = -1;
    if (std::fscanf(p, "%lf", &e) != 1)
        e = -1;
    pclose(p);
    return e;
}

} // namespace

TEST(RwbBeToQq, QuarterCircleBecomesTwoQuadraticsMeetingAtEightFifteenths)
{
    const double R = 1000;
    Points p;
    p.add(12, 0, 0);
    p.add(13, R, 0);
    p.add(14, R, kKappa * R);
    p.add(14, kKappa * R, R);
    p.add(15, 0, R);
    p.add(13, 0, 0);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 1200, 0);
    ASSERT_EQ(rwb_be_to_qq(ch.get(), 0, 1, 30, 15), 0);
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_QUADRATIC);
    const int16_t kinds[] = {12, 13, 14, 13, 14, 13, 13};
    ASSERT_EQ(ch->npoints, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ch->types[i], kinds[i]) << i;
    EXPECT_EQ(rws_char_advance(ch.get()), 1200.0);
    // Independently: the meeting point B(8/15) and the tangent intersections of both halves.
    const CubicD c{{R, R, kKappa * R, 0}, {0, kKappa * R, R, R}};
    double mx, my;
    c.at(8.0 / 15, &mx, &my);
    EXPECT_NEAR(ch->x[3], mx, 1e-2);
    EXPECT_NEAR(ch->y[3], my, 1e-2);
    // The tangent of the cubic at B(8/15): nearly that of the circle there.
    const double a = std::atan2(my, mx);
    // Control points where the end tangents of each half meet: x = R for the first (start
    // tangent vertical), y = R for the second.
    EXPECT_NEAR(ch->x[2], R, 1e-2);
    EXPECT_NEAR(ch->y[4], R, 1e-2);
    const double tx = -std::sin(a), ty = std::cos(a);
    // The first control point lies on the tangent line at B.
    EXPECT_NEAR((ch->x[2] - mx) * ty - (ch->y[2] - my) * tx, 0.0, 0.5);
    EXPECT_NEAR((ch->x[4] - mx) * ty - (ch->y[4] - my) * tx, 0.0, 0.5);
    const double q[5][2] = {{ch->x[1], ch->y[1]}, {ch->x[2], ch->y[2]}, {ch->x[3], ch->y[3]},
                            {ch->x[4], ch->y[4]}, {ch->x[5], ch->y[5]}};
    const double deviation = spline_distance(c, q);
    const double bound = cu2qu_two_segment_error(c);
    ASSERT_GT(bound, 0) << "the cu2qu oracle did not run";
    EXPECT_LT(deviation, bound) << "cu2qu's best two segments: " << bound;
}

TEST(RwbBeToQq, StraightSectionsShortContoursAndSinglePoints)
{
    // A straight cubic section becomes the samples at 4/15, 8/15 and 12/15.
    Points p;
    p.add(12, 0, 0);
    p.add(14, 150, 0);
    p.add(14, 300, 0);
    p.add(15, 450, 0);
    p.add(13, 450, 200);
    p.add(13, 0, 0);
    // A contour of three points is left out.
    p.add(12, 10, 10);
    p.add(13, 20, 10);
    p.add(13, 10, 10);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 500, 0);
    std::string said;
    outline_set_message_sink(
        [](void* c, const char* text) { *static_cast<std::string*>(c) += std::string(text) + "\n"; },
        &said);
    EXPECT_EQ(rwb_be_to_qq(ch.get(), 0, 1, 30, 15), 0);
    outline_set_message_sink(nullptr, nullptr);
    EXPECT_EQ(said,
              "equal tangents but found & no inflection = straight line.\n");
    ASSERT_EQ(ch->npoints, 7);
    EXPECT_NEAR(ch->x[1], 120.0f, 1e-2);
    EXPECT_NEAR(ch->x[2], 240.0f, 1e-2);
    EXPECT_NEAR(ch->x[3], 360.0f, 1e-2);
    EXPECT_EQ(ch->types[4], 13);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 1);
    for (int i = 0; i < ch->npoints; ++i)
        EXPECT_NE(ch->types[i], 15);
    Points one;
    one.add(12, 7, 9);
    ch = make_char(RWS_FORMAT_CUBIC, one, 1000, 100, 0);
    ASSERT_EQ(rwb_be_to_qq(ch.get(), 0, 1, 30, 15), 0);
    ASSERT_EQ(ch->npoints, 1);
    EXPECT_NEAR(ch->x[0], 7.0f, 1e-4);
}

TEST(RwbQqToBe, ExactDegreeElevationInPlace)
{
    // A QQ contour at x >= 100 with a curved side: the cubic control points lie two thirds of
    // the way towards the quadratic control point; the outline does not move.
    Points p;
    p.add(12, 100, 0);
    p.add(13, 400, 0);
    p.add(14, 550, 150);
    p.add(13, 400, 300);
    p.add(13, 100, 300);
    p.add(13, 100, 0);
    CharPtr ch = make_char(RWS_FORMAT_QUADRATIC, p, 1000, 700, 100);
    ASSERT_EQ(rwb_qq_to_be(ch.get(), 0), 0);
    EXPECT_EQ(rws_char_outline_format(ch.get()), RWS_FORMAT_CUBIC);
    ASSERT_EQ(ch->npoints, 7);
    EXPECT_EQ(ch->types[2], 14);
    EXPECT_NEAR(ch->x[2], 400 + 2.0 / 3 * 150, 1e-3);
    EXPECT_NEAR(ch->y[2], 2.0 / 3 * 150, 1e-3);
    EXPECT_NEAR(ch->x[3], 400 + 2.0 / 3 * 150, 1e-3);
    EXPECT_NEAR(ch->y[3], 300 - 2.0 / 3 * 150, 1e-3);
    EXPECT_EQ(rws_char_xmin(ch.get()), 100.0f);
    EXPECT_EQ(ch->x[0], 100.0f);
    EXPECT_EQ(rws_char_advance(ch.get()), 700.0);
    EXPECT_DOUBLE_EQ(rws_char_lsb(ch.get()), 100.0);
    EXPECT_GE(rws_char_points_cap(ch.get()), 60000);

    // The header conversion itself: scale 15000 / 2048 for body and units per em 0; no points
    // give half the advance on each side.
    int16_t k[2] = {12, 13};
    float x[2] = {10, 0}, y[2] = {4, 0};
    float head[100] = {};
    int16_t khead[16] = {};
    int32_t count = 1, number = 7, cap = 16, kst = -1;
    float adv = 2048;
    ASSERT_EQ(SfntQuadOutlineConvert(k, x, y, &count, &number, &adv, head, khead, &cap, "be", 0,
                                     0, &kst, 2),
              0);
    EXPECT_FLOAT_EQ(y[0], 4 * 7.32421875f);
    EXPECT_EQ(x[0], 0.0f);
    EXPECT_FLOAT_EQ(head[9], 10 * 7.32421875f);
    EXPECT_EQ(head[10], 0.0f);
    EXPECT_EQ(head[3], 7.0f);
    count = 0;
    ASSERT_EQ(SfntQuadOutlineConvert(k, x, y, &count, &number, &adv, head, khead, &cap, "be",
                                     2048, 2048, &kst, 2),
              0);
    EXPECT_EQ(head[8], 2048.0f);
    EXPECT_EQ(head[9], 1024.0f);
    EXPECT_EQ(head[11], 1024.0f);
}

TEST(RwbBeQq, RoundTripKeepsPositionsAndAdvance)
{
    Points p;
    add_be_circle(p, 500, 400, 300);
    add_square(p, 100, 100, 50);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 1000, 200);
    ASSERT_EQ(rwb_be_to_qq(ch.get(), 0, 1, 30, 15), 0);
    ASSERT_EQ(rwb_qq_to_be(ch.get(), 1000), 0);
    EXPECT_EQ(rws_char_advance(ch.get()), 1000.0);
    EXPECT_NEAR(rws_char_xmin(ch.get()), 100.0f, 1e-3);
    EXPECT_EQ(rws_char_contour_count(ch.get()), 2);
    // Every on-curve point of the result lies on the circle or is a square corner.
    for (int i = 0; i < ch->npoints; ++i) {
        if (ch->types[i] == 14)
            continue;
        const double r = std::hypot(ch->x[i] - 500, ch->y[i] - 400);
        const bool on_square = ch->x[i] <= 150.001f && ch->y[i] <= 150.001f;
        EXPECT_TRUE(on_square || std::fabs(r - 300) < 0.05) << i << " r " << r;
    }
}
