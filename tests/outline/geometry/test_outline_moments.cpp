// Collinear points of a contour and the moments of whole outlines, the
// moments against fontTools' statistics pen.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outline {
    std::vector<int16_t> l;
    std::vector<float> x, y;
    void add(int16_t label, float px, float py)
    {
        l.push_back(label);
        x.push_back(px);
        y.push_back(py);
    }
    // A closed contour through the points, all of one label after the start.
    void contour(const std::vector<std::pair<float, float>>& pts, int16_t label = 13)
    {
        for (size_t i = 0; i < pts.size(); ++i)
            add(i == 0 ? 12 : label, pts[i].first, pts[i].second);
        add(label, pts[0].first, pts[0].second);
    }
    int n() const { return static_cast<int>(l.size()); }
};

TEST(CollinearPoints, SquareLosesItsSidePoints)
{
    Outline o;
    o.contour({{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}, {0, 50}});
    o.contour({{200, 0}, {300, 0}, {300, 100}});  // a second contour moves up
    int n = o.n(), first = 1, last = 9;
    remove_collinear_points(&n, &first, &last, o.l.data(), o.x.data(), o.y.data());
    EXPECT_EQ(last, 5);
    EXPECT_EQ(n, 9);
    const float ex[5] = {0, 100, 100, 0, 0}, ey[5] = {0, 0, 100, 100, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(o.x[i], ex[i]) << i;
        EXPECT_EQ(o.y[i], ey[i]) << i;
    }
    EXPECT_EQ(o.l[0], 12);
    EXPECT_EQ(o.l[5], 12);
    EXPECT_EQ(o.x[5], 200.f);
}

TEST(CollinearPoints, ClosingPointAndCurveNeighbours)
{
    // Starts in the middle of the bottom side: the closing point goes and the
    // start moves onto the corner before it.
    Outline o;
    o.contour({{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    int n = o.n(), first = 1, last = n;
    remove_collinear_points(&n, &first, &last, o.l.data(), o.x.data(), o.y.data());
    ASSERT_EQ(last, 5);
    EXPECT_EQ(o.x[0], 0.f);
    EXPECT_EQ(o.y[0], 0.f);
    EXPECT_EQ(o.x[4], 0.f);
    EXPECT_EQ(o.y[4], 0.f);
    EXPECT_EQ(o.l[0], 12);

    // A point on a straight line next to a curve point stays; three in a row
    // lose the middle one, then the next one is tested against the new
    // neighbour.
    Outline c;
    c.add(12, 0, 0);
    c.add(13, 10, 0);
    c.add(13, 20, 0);
    c.add(13, 30, 0);
    c.add(13, 40, 0);
    c.add(14, 50, 0);
    c.add(13, 60, 20);
    c.add(13, 0, 0);
    n = c.n();
    first = 1;
    last = n;
    remove_collinear_points(&n, &first, &last, c.l.data(), c.x.data(), c.y.data());
    ASSERT_EQ(n, 5);  // 10, 20 and 30 go; 40 stays beside the curve point
    const float ex[5] = {0, 40, 50, 60, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.x[i], ex[i]) << i;
}

TEST(OutlineMoments, RectanglesAndSquares)
{
    struct Case {
        float w, h, angle;
    };
    const float quarter = std::acos(-1.f) / 2;
    for (const Case& k : {Case{400, 100, quarter}, Case{100, 400, 0.f}, Case{200, 200, quarter / 2}}) {
        Outline o;
        o.contour({{10, 20}, {10 + k.w, 20}, {10 + k.w, 20 + k.h}, {10, 20 + k.h}});
        float a = 0, cx = 0, cy = 0, th = -1, i1 = 0, i2 = 0;
        ASSERT_EQ(outline_moments(o.n(), o.l.data(), o.x.data(), o.y.data(), &a, &cx, &cy, &th,
                                  &i1, &i2),
                  0);
        EXPECT_EQ(a, k.w * k.h);
        EXPECT_EQ(cx, 10 + k.w / 2);
        EXPECT_EQ(cy, 20 + k.h / 2);
        EXPECT_NEAR(th, k.angle, 1e-6);
        const float big = std::max(k.w, k.h), small = std::min(k.w, k.h);
        EXPECT_NEAR(i1, big * big * big * small / 12, 1e-5 * i1);
        EXPECT_NEAR(i2, small * small * small * big / 12, 1e-5 * i1);
    }
}

// Area, centroid and the central second moments (Ix about the horizontal
// axis, Iy, P = -integral of (x - cx)(y - cy)) from fontTools' statistics
// pen, one line per outline; the contours as "x y x y ...".
bool oracle(const std::vector<std::vector<std::vector<float>>>& outlines,
            std::vector<std::vector<double>>& out)
{
    std::ostringstream script;
    script << "from fontTools.pens.statisticsPen import StatisticsPen\n"
              "outlines = [";
    for (const auto& o : outlines) {
        script << "[";
        for (const auto& c : o) {
            script << "[";
            for (size_t i = 0; i + 1 < c.size(); i += 2)
                script << "(" << c[i] << "," << c[i + 1] << "),";
            script << "],";
        }
        script << "],";
    }
    script << "]\n"
              "for o in outlines:\n"
              "    p = StatisticsPen()\n"
              "    for c in o:\n"
              "        p.moveTo(c[0])\n"
              "        for q in c[1:]: p.lineTo(q)\n"
              "        p.closePath()\n"
              "    a = p.area\n"
              "    print('%.9g %.9g %.9g %.9g %.9g %.9g' % (a, p.meanX, p.meanY, p.varianceY * a,"
              " p.varianceX * a, -p.covariance * a))\n";
    char path[] = "/tmp/tov_moments_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    FILE* f = fdopen(fd, "w");
    std::fputs(script.str().c_str(), f);
    std::fclose(f);
    FILE* p = popen((std::string(TOV_PYTHON3) + " " + path + " 2>/dev/null").c_str(), "r");
    if (!p) {
        std::remove(path);
        return false;
    }
    double v[6];
    while (std::fscanf(p, "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6)
        out.push_back(std::vector<double>(v, v + 6));
    pclose(p);
    std::remove(path);
    return out.size() == outlines.size();
}

TEST(OutlineMoments, AgreeWithFontTools)
{
    // Each contour given counter-clockwise or clockwise; the outline is
    // measured by nesting, whatever the turning of its contours.
    const std::vector<std::vector<std::vector<float>>> outlines = {
        {{0, 0, 300, 0, 300, 120, 0, 120}},                                   // rectangle
        {{50, 50, 50, 250, 250, 250, 250, 50}},                               // square, clockwise
        {{0, 0, 400, 0, 400, 400, 0, 400}, {100, 100, 100, 300, 250, 300, 250, 100}},  // ring
        {{0, 0, 400, 0, 400, 400, 0, 400}, {100, 100, 250, 100, 250, 300, 100, 300}},  // ring, hole ccw
        {{0, 0, 500, 100, 300, 400, -50, 250}, {100, 120, 130, 260, 300, 300, 280, 150},
         {700, 0, 800, 0, 800, 50}},                                          // slanted, hole, island apart
    };
    std::vector<std::vector<double>> expected;
    if (!oracle(outlines, expected))
        GTEST_SKIP() << "python3-fonttools not available";
    for (size_t k = 0; k < outlines.size(); ++k) {
        Outline o;
        for (const auto& c : outlines[k]) {
            std::vector<std::pair<float, float>> pts;
            for (size_t i = 0; i + 1 < c.size(); i += 2)
                pts.push_back({c[i], c[i + 1]});
            o.contour(pts);
        }
        float a = 0, cx = 0, cy = 0, th = 0, i1 = 0, i2 = 0;
        outline_moments(o.n(), o.l.data(), o.x.data(), o.y.data(), &a, &cx, &cy, &th, &i1, &i2);
        // The oracle's contours keep their own turning; the outline's region
        // counts outer contours positive and holes negative.
        double A = 0, CX = 0, CY = 0, IX = 0, IY = 0, P = 0;
        {
            const std::vector<double>& e = expected[k];
            A = std::fabs(e[0]);
            CX = e[1];
            CY = e[2];
            IX = std::fabs(e[3]);
            IY = std::fabs(e[4]);
            P = e[0] < 0 ? -e[5] : e[5];
        }
        SCOPED_TRACE(k);
        if (k == 3) {
            // A hole turning like its outer contour adds to it in the pen;
            // the outline subtracts it: compare with the ring of case 2.
            A = std::fabs(expected[2][0]);
            CX = expected[2][1];
            CY = expected[2][2];
            IX = std::fabs(expected[2][3]);
            IY = std::fabs(expected[2][4]);
            P = expected[2][0] < 0 ? -expected[2][5] : expected[2][5];
        }
        EXPECT_NEAR(a, A, 1e-5 * A);
        EXPECT_NEAR(cx, CX, 1e-3);
        EXPECT_NEAR(cy, CY, 1e-3);
        const double mean = (IX + IY) / 2, theta = IX == IY ? std::acos(-1.0) / 4
                                                            : 0.5 * std::atan2(2 * P, IX - IY);
        const double r = (IX - IY) / 2 * std::cos(2 * theta) + P * std::sin(2 * theta);
        EXPECT_NEAR(i1, mean + r, 1e-4 * mean);
        EXPECT_NEAR(i2, mean - r, 1e-4 * mean);
        // An axis is a direction modulo a half turn.
        const double turn = std::remainder(th - theta, std::acos(-1.0));
        EXPECT_NEAR(turn, 0.0, 1e-4);
    }
}

TEST(OutlineMoments, OpenContourAndPolygonCases)
{
    // The unit square both ways and points on one line.
    float x[5] = {0, 1, 1, 0}, y[5] = {0, 0, 1, 1};
    float a, cx, cy, th, i1, i2;
    int st = 0;
    polygon_moments(4, x, y, &a, &cx, &cy, &th, &i1, &i2, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(th, std::acos(-1.f) / 4);
    EXPECT_FLOAT_EQ(i1, 1.f / 12);
    EXPECT_FLOAT_EQ(i2, 1.f / 12);
    float xr[5] = {0, 0, 1, 1}, yr[5] = {0, 1, 1, 0};
    polygon_moments(4, xr, yr, &a, &cx, &cy, &th, &i1, &i2, &st);
    EXPECT_EQ(a, -1.f);
    EXPECT_FLOAT_EQ(cx, 0.5f);
    EXPECT_FLOAT_EQ(i1, -1.f / 12);
    float xl[4] = {0, 1, 2}, yl[4] = {0, 1, 2};
    cx = 99;
    polygon_moments(3, xl, yl, &a, &cx, &cy, &th, &i1, &i2, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(a, 0.f);
    EXPECT_EQ(cx, 99.f);

    // An open contour (first and last point apart) stops the outline moments.
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 10, 0);
    o.add(13, 10, 10);
    std::vector<int16_t> khead(8);
    fkhvdx(o.l.data(), o.x.data(), o.y.data(), o.n(), khead.data(), 8, &st);
    float header[17] = {};
    header[7] = 3;
    header[13] = header[15] = 10;
    std::vector<int16_t> wl(8);
    std::vector<float> wx(8), wy(8);
    EXPECT_EQ(outline_moments(o.l.data(), o.x.data(), o.y.data(), khead.data(), header, wl.data(),
                              wx.data(), wy.data(), &a, &cx, &cy, &th, &i1, &i2, &st),
              1);
}

} // namespace
