// Quadratic section tools, templates and extremes; the extremes against fontTools' quadratic
// bounds on a seeded sweep.
#include "outline/geometry/geometry.h"

#include "../outline_messages_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

TEST(QbezierLegs, TangentsAnglesAndDegenerateSections)
{
    float x[3] = {0, 100, 200}, y[3] = {0, 100, 0};
    float l0 = -1, l1 = -1, sty, stx, sa = 9, ety, etx, ea = 9;
    ASSERT_EQ(qbezier_legs(x, y, &l0, &l1, &sty, &stx, &sa, &ety, &etx, &ea), 0);
    EXPECT_NEAR(l0, 141.421f, 1e-3);
    EXPECT_NEAR(l1, 141.421f, 1e-3);
    EXPECT_NEAR(sa, M_PI / 4, 1e-6);
    EXPECT_NEAR(ea, -M_PI / 4, 1e-6);
    // Start and end on one point: 1, both angles 0, the lengths untouched.
    float zx[3] = {5, 100, 5}, zy[3] = {5, 50, 5};
    l0 = -1;
    EXPECT_EQ(qbezier_legs(zx, zy, &l0, &l1, &sty, &stx, &sa, &ety, &etx, &ea), 1);
    EXPECT_EQ(sa, 0.0f);
    EXPECT_EQ(ea, 0.0f);
    EXPECT_EQ(l0, -1.0f);
    // Control point on the start point: the chord's direction at both ends.
    float cx[3] = {0, 0, 100}, cy[3] = {0, 0, 100};
    ASSERT_EQ(qbezier_legs(cx, cy, &l0, &l1, &sty, &stx, &sa, &ety, &etx, &ea), 0);
    EXPECT_NEAR(sa, M_PI / 4, 1e-6);
    EXPECT_NEAR(ea, M_PI / 4, 1e-6);
}

TEST(QbezierLength, ChordOfAStraightSectionAndTurnOfThreePoints)
{
    float x[3] = {0, 30, 300}, y[3] = {0, 40, 400};
    float len = 0;
    qbezier_length(x, y, &len);
    EXPECT_NEAR(len, 500.0f, 1e-2);
    // A parabola arch: 100 chords come close to the exact length, from below.
    float ax[3] = {0, 50, 100}, ay[3] = {0, 100, 0};
    qbezier_length(ax, ay, &len);
    EXPECT_LT(len, 147.894f);
    EXPECT_GT(len, 147.88f);

    float x0 = 0, y0 = 0, x1 = 100, y1 = 0, x2 = 100, y2 = 100, a1, a2, turn;
    leg_angles_3pt(&x0, &y0, &x1, &y1, &x2, &y2, &a1, &a2, &turn);
    EXPECT_FLOAT_EQ(a1, 0);
    EXPECT_NEAR(a2, M_PI / 2, 1e-6);
    EXPECT_NEAR(turn, M_PI / 2, 1e-6);
}

TEST(QqTemplates, PointsLabelsAndCapacity)
{
    int16_t l[25];
    float x[25], y[25];
    int count = -1;
    ASSERT_EQ(qq_circle_points(10, 20, 0, l, x, y, &count, 25), 0);
    ASSERT_EQ(count, 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(x[i], 10);
        EXPECT_EQ(y[i], 20);
    }
    EXPECT_EQ(l[0], 12);
    EXPECT_EQ(l[1], 14);
    EXPECT_EQ(l[16], 13);
    ASSERT_EQ(qq_circle_points(0, 0, 100, l, x, y, &count, 17), 0);
    EXPECT_FLOAT_EQ(x[2], 70.72f);
    EXPECT_FLOAT_EQ(y[7], -100.0f);
    EXPECT_FLOAT_EQ(x[16], x[0]);
    // Clockwise from the top: the second on-curve point lies right of the first.
    EXPECT_GT(x[2], x[0]);
    ASSERT_EQ(qq_ellipse_points(0, 0, 200, 100, l, x, y, &count, 25), 0);
    ASSERT_EQ(count, 25);
    EXPECT_FLOAT_EQ(x[6], 200);
    EXPECT_FLOAT_EQ(y[12], -100);
    EXPECT_FLOAT_EQ(x[21], -0.7309f * 200);
    EXPECT_EQ(l[24], 13);
    EXPECT_FLOAT_EQ(y[24], 100);
    // Too little room: nothing written.
    l[0] = 99;
    EXPECT_EQ(qq_ellipse_points(0, 0, 1, 1, l, x, y, &count, 24), 17);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(qq_circle_points(0, 0, 1, l, x, y, &count, 16), 17);
    EXPECT_EQ(l[0], 99);
}

TEST(QqExtrema, FoundDiscardedAndOrdered)
{
    float t, x, y;
    EXPECT_EQ(qq_y_extremum(0, 5, 50, 5, 100, 5, &t, &x, &y), 0);  // flat
    EXPECT_EQ(qq_y_extremum(0, 0, 50, 100, 100, 0, &t, &x, &y), 1);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FLOAT_EQ(x, 50);
    EXPECT_FLOAT_EQ(y, 50);
    // An extreme at t = 0: found, but discarded by the section test.
    EXPECT_EQ(qq_x_extremum(0, 0, 0, 100, 100, 100, &t, &x, &y), 1);
    EXPECT_EQ(t, 0.0f);
    float md = 0, t1, x1, y1, t2, x2, y2;
    int k1, k2;
    OutlineMessagesCapture said;
    EXPECT_EQ(qq_section_extrema(0, 0, 0, 100, 100, 100, &md, &t1, &x1, &y1, &k1, &t2, &x2, &y2,
                                 &k2),
              0);
    // Both extremes, the later one first; far apart gives 2, close gives 1.
    EXPECT_EQ(qq_section_extrema(0, 0, 100, 200, 300, 0, &md, &t1, &x1, &y1, &k1, &t2, &x2, &y2,
                                 &k2),
              1);
    EXPECT_EQ(k1, 2);
    float s[6] = {0, 0, 200, 100, 0, 200};  // x extreme at t = 0.5, y extreme none inside
    EXPECT_EQ(qq_section_extrema(s[0], s[1], s[2], s[3], s[4], s[5], &md, &t1, &x1, &y1, &k1, &t2,
                                 &x2, &y2, &k2),
              1);
    EXPECT_EQ(k1, 1);
    EXPECT_FLOAT_EQ(x1, 100);
    // x extreme at t = 0.5, y extreme at t = 0.75.
    EXPECT_EQ(qq_section_extrema(0, 0, 200, 300, 0, 200, &md, &t1, &x1, &y1, &k1, &t2, &x2, &y2,
                                 &k2),
              2);
    EXPECT_EQ(k1, 2);
    EXPECT_FLOAT_EQ(t1, 0.75f);
    EXPECT_EQ(k2, 1);
    EXPECT_FLOAT_EQ(t2, 0.5f);
    md = 1000;
    EXPECT_EQ(qq_section_extrema(0, 0, 200, 300, 0, 200, &md, &t1, &x1, &y1, &k1, &t2, &x2, &y2,
                                 &k2),
              0);
    md = 30;
    EXPECT_EQ(qq_section_extrema(0, 0, 200, 300, 0, 200, &md, &t1, &x1, &y1, &k1, &t2, &x2, &y2,
                                 &k2),
              2);
    md = 50;  // the two lie about 35 apart
    EXPECT_EQ(qq_section_extrema(0, 0, 200, 300, 0, 200, &md, &t1, &x1, &y1, &k1, &t2, &x2, &y2,
                                 &k2),
              1);
    EXPECT_EQ(k1, 2);
    EXPECT_NE(said.take().find("Found X and Y-extremum at t_x 0.500000"), std::string::npos);
}

TEST(QqSplitAtExtremum, ArchSplitsIntoTwoSectionsAndRefusesWithoutRoom)
{
    int16_t l[8] = {12, 14, 13, 13};
    float x[8] = {0, 50, 100, 0}, y[8] = {0, 100, 0, -50};
    int n = 4;
    float ex = 50, ey = 50;
    int kind = 2;
    ASSERT_EQ(qq_split_at_extremum(&n, l, x, y, 8, 0, &ex, &ey, &kind), 0);
    ASSERT_EQ(n, 6);
    const int16_t wl[6] = {12, 14, 13, 14, 13, 13};
    const float wx[6] = {0, 25, 50, 75, 100, 0}, wy[6] = {0, 50, 50, 50, 0, -50};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(l[i], wl[i]);
        EXPECT_FLOAT_EQ(x[i], wx[i]);
        EXPECT_FLOAT_EQ(y[i], wy[i]);
    }
    // n + 1 equal to the capacity: refused, unchanged.
    EXPECT_EQ(qq_split_at_extremum(&n, l, x, y, 7, 0, &ex, &ey, &kind), 1);
    EXPECT_EQ(n, 6);
    EXPECT_FLOAT_EQ(x[1], 25);
}

TEST(QqChordApex, FarthestPointAndStraightSection)
{
    float x, y, d;
    ASSERT_EQ(qq_chord_apex(0, 0, 50, 100, 100, 0, &x, &y, &d), 0);
    EXPECT_NEAR(x, 50, 1e-3);
    EXPECT_NEAR(y, 50, 1e-3);
    EXPECT_NEAR(std::fabs(d), 50, 1e-3);
    // A tilted arch: the apex lies halfway between the chord's midpoint and the control point.
    ASSERT_EQ(qq_chord_apex(0, 0, 0, 100, 100, 100, &x, &y, &d), 0);
    EXPECT_NEAR(x, 25, 1e-2);
    EXPECT_NEAR(y, 75, 1e-2);
    OutlineMessagesCapture said;
    EXPECT_EQ(qq_chord_apex(0, 0, 50, 0, 100, 0, &x, &y, &d), 1);
    EXPECT_EQ(said.take(), "Cannot find horizontal extremum\n");
}

#ifdef TOV_PYTHON3
TEST(QqExtrema, AgreeWithFontToolsQuadraticBounds)
{
    // fontTools gives the box of each section; the box from the two extremes and the end
    // points must equal it.
    const std::string script =
        "import random\n"
        "from fontTools.misc.bezierTools import calcQuadraticBounds\n"
        "r = random.Random(31)\n"
        "for _ in range(300):\n"
        "    p = [(r.uniform(-500, 500), r.uniform(-500, 500)) for _ in range(3)]\n"
        "    b = calcQuadraticBounds(*p)\n"
        "    print(*[c for q in p for c in q], *b)\n";
    const std::string cmd = std::string(TOV_PYTHON3) + " -c '" + script + "'";
    FILE* f = popen(cmd.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string out;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, got);
    ASSERT_EQ(pclose(f), 0);
    std::istringstream in(out);
    int cases = 0;
    double v[10];
    while (in >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6] >> v[7] >> v[8] >> v[9]) {
        float p[6];
        for (int k = 0; k < 6; ++k)
            p[k] = static_cast<float>(v[k]);
        double xmin = std::min(p[0], p[4]), xmax = std::max(p[0], p[4]);
        double ymin = std::min(p[1], p[5]), ymax = std::max(p[1], p[5]);
        float t, x, y;
        if (qq_x_extremum(p[0], p[1], p[2], p[3], p[4], p[5], &t, &x, &y)) {
            xmin = std::min<double>(xmin, x);
            xmax = std::max<double>(xmax, x);
        }
        if (qq_y_extremum(p[0], p[1], p[2], p[3], p[4], p[5], &t, &x, &y)) {
            ymin = std::min<double>(ymin, y);
            ymax = std::max<double>(ymax, y);
        }
        EXPECT_NEAR(xmin, v[6], 1e-3);
        EXPECT_NEAR(ymin, v[7], 1e-3);
        EXPECT_NEAR(xmax, v[8], 1e-3);
        EXPECT_NEAR(ymax, v[9], 1e-3);
        ++cases;
    }
    EXPECT_EQ(cases, 300);
}
#endif
