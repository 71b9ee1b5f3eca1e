// Line and circle intersection kernels, checked against closed-form solutions
// computed here in double precision.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>


namespace {

struct LineResult {
    int status = 99;
    float x = 1234.5f;
    float y = -777.0f;
};

LineResult intersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    LineResult r;
    EXPECT_EQ(0, line_intersection(x1, y1, x2, y2, x3, y3, x4, y4, &r.x, &r.y, &r.status));
    return r;
}

struct CircleResult {
    int status = 99;
    float xa = 1.5f, ya = 2.5f, xb = 3.5f, yb = 4.5f;
};

CircleResult circle(float cx, float cy, float r, float x1, float y1, float x2, float y2)
{
    CircleResult c;
    EXPECT_EQ(0, circle_line_intersection(cx, cy, r, x1, y1, x2, y2, &c.xa, &c.ya, &c.xb,
                                          &c.yb, &c.status));
    return c;
}

// Resets the shared settings after tests that change them.
class LineIntersection : public ::testing::Test {
protected:
    void TearDown() override { contouring_settings_defaults(); }
};

}  // namespace

TEST_F(LineIntersection, MeetsWhereTheClosedFormSays)
{
    // Random pairs of lines in all four steep/flat combinations against
    // Cramer's rule in double precision.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> coord(-1000.0f, 1000.0f);
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        float p[8];
        for (float& v : p)
            v = coord(rng);
        const double dx1 = p[2] - p[0], dy1 = p[3] - p[1];
        const double dx2 = p[6] - p[4], dy2 = p[7] - p[5];
        const double det = dx1 * dy2 - dy1 * dx2;
        const double len = std::hypot(dx1, dy1) * std::hypot(dx2, dy2);
        if (std::fabs(det) < 0.05 * len)
            continue;  // nearly parallel: single precision loses the point
        const double s = ((p[4] - p[0]) * dy2 - (p[5] - p[1]) * dx2) / det;
        const double ex = p[0] + s * dx1, ey = p[1] + s * dy1;
        const LineResult r = intersect(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
        ASSERT_EQ(0, r.status) << i;
        const double tol = 1e-3 * (1.0 + std::fabs(ex) + std::fabs(ey));
        EXPECT_NEAR(ex, r.x, tol) << i;
        EXPECT_NEAR(ey, r.y, tol) << i;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(LineIntersection, EachBranchGivesTheExactPoint)
{
    struct Case {
        float p[8];
        float x, y;
    } cases[] = {
        {{0, 0, 1, 10, 10, 0, 9, 10}, 5, 50},          // both steep
        {{0, 0, 10, 1, 0, 10, 10, 9}, 50, 5},          // both flat
        {{5, -10, 5, 10, 0, 3, 10, 3}, 5, 3},          // steep against flat
        {{0, 3, 10, 3, 5, -10, 5, 10}, 5, 3},          // flat against steep
        {{0, 0, 10, 10, 0, 10, 10, 0}, 5, 5},          // both at 45 degrees count as flat
    };
    for (const Case& c : cases) {
        const LineResult r = intersect(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
        EXPECT_EQ(0, r.status);
        EXPECT_FLOAT_EQ(c.x, r.x);
        EXPECT_FLOAT_EQ(c.y, r.y);
    }
}

TEST_F(LineIntersection, DegenerateParallelAndCoincidentLines)
{
    struct Case {
        float p[8];
        int status;
    } cases[] = {
        {{3, 4, 3, 4, 0, 0, 1, 1}, -1},             // first line is one point
        {{0, 0, 1, 1, 7, 7, 7, 7}, -2},             // second line is one point
        {{0, 0, 0.05f, 0.05f, 0, 1, 1, 0}, 0},      // a short line is still a line
        {{0, 0, 0, 10, 0.05f, 0, 0.05f, 10}, 2},    // vertical, 0.05 apart: the same line
        {{0, 0, 0, 10, 1, 0, 1, 10}, 1},            // vertical, 1.0 apart
        {{0, 0, 10, 0, 0, 0.05f, 10, 0.05f}, 3},    // horizontal, 0.05 apart
        {{0, 0, 10, 0, 0, 1, 10, 1}, 1},            // horizontal, 1.0 apart
        {{0, 0, 0, 10, 0, 20, 0, 30}, 2},           // one steep line given twice
        {{0, 0, 10, 1, 20, 2, 30, 3}, 3},           // one flat line given twice
        {{0, 0, 10, 10.01f, 0, 5, 10, 14.99f}, 0},  // steep against flat: never parallel
    };
    for (const Case& c : cases) {
        const LineResult r = intersect(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
        EXPECT_EQ(c.status, r.status) << c.p[0] << "," << c.p[1] << " " << c.p[4] << "," << c.p[5];
        if (r.status != 0) {
            // Outputs stay untouched.
            EXPECT_EQ(1234.5f, r.x);
            EXPECT_EQ(-777.0f, r.y);
        }
    }
}

TEST_F(LineIntersection, SlopeToleranceIsStrict)
{
    // A slope difference equal to the tolerance is not parallel.
    contour_common.line_slope_tolerance = 0.25f;
    LineResult r = intersect(0, 0, 0, 4, 0, 0, 1, 4);  // dm = 0.25: not below the tolerance
    EXPECT_EQ(0, r.status);
    r = intersect(0, 0, 0, 8, 3, 0, 4, 8);  // dm = 0.125: parallel and apart
    EXPECT_EQ(1, r.status);
    // Offsets exactly the distance tolerance apart still coincide.
    contour_common.line_distance_tolerance = 0.5f;
    r = intersect(0, 0, 0, 8, 0.5f, 0, 0.5f, 8);
    EXPECT_EQ(2, r.status);
}

TEST_F(LineIntersection, ZeroTolerancesNeverDivideByZero)
{
    contour_common.line_slope_tolerance = 0.0f;
    contour_common.line_distance_tolerance = 0.0f;
    EXPECT_EQ(1, intersect(0, 0, 0, 10, 1, 0, 1, 10).status);
    EXPECT_EQ(2, intersect(0, 0, 0, 10, 0, 20, 0, 30).status);
    EXPECT_EQ(1, intersect(0, 0, 10, 0, 0, 1, 10, 1).status);
    EXPECT_EQ(3, intersect(0, 0, 10, 0, 20, 0, 30, 0).status);
    // A tiny slope difference is an intersection then.
    const LineResult r = intersect(0, 0, 1000, 0, 0, 1, 1000, 1.5f);
    EXPECT_EQ(0, r.status);
    EXPECT_TRUE(std::isfinite(r.x));
}

TEST_F(LineIntersection, TolerancesComeFromTheSettingsOrTheCaller)
{
    // line_intersection_tol ignores the shared record.
    contour_common.line_slope_tolerance = 0.0f;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 8, x3 = 3, y3 = 0, x4 = 4, y4 = 8;
    float st = 0.25f, dt = 0.1f, x = 0, y = 0;
    int status = 99;
    line_intersection_tol(x1, y1, x2, y2, x3, y3, x4, y4, st, dt, &x, &y, &status);
    EXPECT_EQ(1, status);
    EXPECT_EQ(0, intersect(x1, y1, x2, y2, x3, y3, x4, y4).status);
}

TEST(ContouringSettings, DefaultsHoldFromStartUp)
{
    // Nothing has to run first: line_intersection can rely on these.
    contouring_settings fresh;
    EXPECT_EQ(0.00001f, fresh.line_slope_tolerance);
    EXPECT_EQ(0.1f, fresh.line_distance_tolerance);
    // The 16 words in order, then the table.
    float w[60];
    std::memcpy(w, &fresh, sizeof w);
    const float expected_floats[] = {2000.0f, 0.1f, 2.0f, 2.0f, 5.0f, 0.1f, 0.00001f, 50.0f, 0.1f};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(expected_floats[i], w[7 + i]) << "word " << 7 + i;
    EXPECT_EQ(1, fresh.refit_mode);
    EXPECT_EQ(0, fresh.corner_mode);
    for (float v : fresh.slots)
        EXPECT_EQ(0.0f, v);

    contour_common.area_limit = 100.0f;
    contour_common.slots[3] = 7.0f;
    contouring_settings_defaults();
    EXPECT_EQ(2000.0f, contour_common.area_limit);
    EXPECT_EQ(0.0f, contour_common.slots[3]);
}

TEST(CircleLineIntersection, TwoPointsAsTheQuadraticGives)
{
    // Random circles and lines through them against the roots of
    // |P1 + s (P2 - P1) - C|^2 = R^2 in double precision.
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> coord(-500.0f, 500.0f);
    std::uniform_real_distribution<float> radius(1.0f, 300.0f);
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        const float cx = coord(rng), cy = coord(rng), r = radius(rng);
        const float x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
        const double dx = x2 - x1, dy = y2 - y1;
        const double fx = x1 - cx, fy = y1 - cy;
        const double a = dx * dx + dy * dy;
        const double b = 2 * (fx * dx + fy * dy);
        const double c = fx * fx + fy * fy - double(r) * r;
        const double disc = b * b - 4 * a * c;
        // Squared distance of the line from the centre.
        const double d2 = (fx * fx + fy * fy) - (b * b) / (4 * a);
        if (d2 > double(r) * r - 0.2 * r - 0.5 || disc <= 0)
            continue;  // touching band or miss: tested elsewhere
        const double s1 = (-b + std::sqrt(disc)) / (2 * a), s2 = (-b - std::sqrt(disc)) / (2 * a);
        double p1x = x1 + s1 * dx, p1y = y1 + s1 * dy, p2x = x1 + s2 * dx, p2y = y1 + s2 * dy;
        // Point a is the one with the larger coordinate along the solving axis.
        const bool steep = std::fabs(dy) > std::fabs(dx);
        if ((steep ? p1y : p1x) < (steep ? p2y : p2x)) {
            std::swap(p1x, p2x);
            std::swap(p1y, p2y);
        }
        const CircleResult res = circle(cx, cy, r, x1, y1, x2, y2);
        ASSERT_EQ(1, res.status) << i;
        const double tol = 2e-3 * (1.0 + r + std::fabs(cx) + std::fabs(cy));
        EXPECT_NEAR(p1x, res.xa, tol) << i;
        EXPECT_NEAR(p1y, res.ya, tol) << i;
        EXPECT_NEAR(p2x, res.xb, tol) << i;
        EXPECT_NEAR(p2y, res.yb, tol) << i;
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

TEST(CircleLineIntersection, StatusesAtTheLimits)
{
    // A radius below 0.1 is refused; 0.1 itself is accepted. With R = 0.1 the
    // touching band (0.2 R) is wider than R*R, so a line through the centre
    // counts as touching.
    EXPECT_EQ(-1, circle(0, 0, 0.0999f, -1, 0, 1, 0).status);
    CircleResult c = circle(0, 0, 0.1f, -1, 0, 1, 0);
    EXPECT_EQ(2, c.status);
    EXPECT_FLOAT_EQ(0.0f, c.xa);
    EXPECT_FLOAT_EQ(0.0f, c.ya);
    // The radius is taken as its absolute value.
    EXPECT_EQ(1, circle(0, 0, -10.0f, -20, 0, 20, 0).status);
    // Line points 0.05 apart in x and y: no line for the circle kernel.
    c = circle(0, 0, 10.0f, 0, 0, 0.05f, 0.05f);
    EXPECT_EQ(-1, c.status);
    EXPECT_EQ(1.5f, c.xa);  // untouched

    // Distance exactly R: touching, both outputs the foot of the perpendicular.
    c = circle(3, 4, 10.0f, -50, 14, 50, 14);
    EXPECT_EQ(2, c.status);
    EXPECT_FLOAT_EQ(3.0f, c.xa);
    EXPECT_FLOAT_EQ(14.0f, c.ya);
    EXPECT_EQ(c.xa, c.xb);
    EXPECT_EQ(c.ya, c.yb);
    // Steep line at distance R.
    c = circle(3, 4, 10.0f, -7, -50, -7, 50);
    EXPECT_EQ(2, c.status);
    EXPECT_FLOAT_EQ(-7.0f, c.xa);
    EXPECT_FLOAT_EQ(4.0f, c.ya);

    // R = 10: the band is 2, so d2 in (98, 102] touches.
    auto at_distance = [](float d) { return circle(0, 0, 10.0f, -50, d, 50, d).status; };
    EXPECT_EQ(0, at_distance(std::sqrt(102.5f)));
    EXPECT_EQ(2, at_distance(std::sqrt(101.5f)));
    EXPECT_EQ(2, at_distance(std::sqrt(98.5f)));
    EXPECT_EQ(1, at_distance(std::sqrt(97.5f)));
    EXPECT_EQ(0, at_distance(200.0f));

    // Two points: a horizontal line through the centre.
    c = circle(1, 2, 5.0f, -10, 2, 10, 2);
    EXPECT_EQ(1, c.status);
    EXPECT_FLOAT_EQ(6.0f, c.xa);
    EXPECT_FLOAT_EQ(2.0f, c.ya);
    EXPECT_FLOAT_EQ(-4.0f, c.xb);
    EXPECT_FLOAT_EQ(2.0f, c.yb);
    // A vertical one: point a has the larger y.
    c = circle(1, 2, 5.0f, 1, -10, 1, 10);
    EXPECT_EQ(1, c.status);
    EXPECT_FLOAT_EQ(1.0f, c.xa);
    EXPECT_FLOAT_EQ(7.0f, c.ya);
    EXPECT_FLOAT_EQ(1.0f, c.xb);
    EXPECT_FLOAT_EQ(-3.0f, c.yb);
}

TEST(ChainPositionAtProjection, ForwardAndBackward)
{
    // Chain along the x axis: x = 0, 10, 20, 30; first is record 1 (record 0
    // is the one before the first).
    std::vector<chain_record> chain = {
        {0, 0, 0, 0, 0}, {10, 0, 0, 10, 0}, {20, 0, 0, 10, 0}, {30, 0, 0, 10, 0}};
    const chain_record* first = &chain[1];
    const chain_record* last = &chain[3];
    struct Case {
        int16_t dir;
        double px;
        int result;
        int hit;
        double dist;
    } cases[] = {
        {1, -5, 0, 0, 0},    // before the chain: the record before the first
        {1, 0, 0, 0, 0},
        {1, 15, 0, 2, 5},    // halfway along the piece into record 2
        {1, 17.5, 0, 2, 2.5},
        {1, 30, 0, 3, 0},
        {1, 35, 1, -1, 0},   // beyond the last
        {-1, 35, 0, 3, 0},   // beyond the last, walking back: the last
        {-1, 15, 0, 2, 5},
        {-1, 10, 0, 1, 0},   // exactly on a record
        {-1, 2.5, 0, 1, 7.5},
        {-1, -5, 1, -1, 0},  // before the chain, walking back
    };
    for (const Case& c : cases) {
        const chain_record* hit = nullptr;
        double dist = -1;
        const int res = chain_position_at_projection(first, last, c.dir, 1, 0.0, 0.0, c.px, 3.0,
                                                     &hit, &dist);
        EXPECT_EQ(c.result, res) << c.dir << " " << c.px;
        if (res == 0) {
            EXPECT_EQ(&chain[c.hit], hit) << c.dir << " " << c.px;
            EXPECT_NEAR(c.dist, dist, 1e-12) << c.dir << " " << c.px;
        }
    }
}

TEST(ChainPositionAtProjection, LineKindsChooseTheDirection)
{
    // The same chain walked against the x axis (kind -1): projections fall.
    std::vector<chain_record> chain = {
        {30, 0, 0, 0, 0}, {20, 0, 0, 10, 0}, {10, 0, 0, 10, 0}, {0, 0, 0, 10, 0}};
    const chain_record* hit = nullptr;
    double dist = 0;
    EXPECT_EQ(0, chain_position_at_projection(&chain[1], &chain[3], 1, -1, 0.0, 0.0, 15.0, 0.0,
                                              &hit, &dist));
    EXPECT_EQ(&chain[2], hit);
    EXPECT_NEAR(5.0, dist, 1e-12);

    // A diagonal chain with the line x = a + 1*y (kind 2): direction (1, 1)/sqrt 2.
    std::vector<chain_record> diag = {
        {0, 0, 0, 0, 0}, {10, 10, 0, std::sqrt(200.0), 0}, {20, 20, 0, std::sqrt(200.0), 0}};
    EXPECT_EQ(0, chain_position_at_projection(&diag[1], &diag[2], 1, 2, 0.0, 1.0, 15.0, 15.0,
                                              &hit, &dist));
    EXPECT_EQ(&diag[2], hit);
    EXPECT_NEAR(std::sqrt(50.0), dist, 1e-6);
    // Kind -2 walks the other way: the point lies before the whole chain.
    EXPECT_EQ(0, chain_position_at_projection(&diag[1], &diag[2], 1, -2, 0.0, 1.0, 15.0, 15.0,
                                              &hit, &dist));
    EXPECT_EQ(&diag[0], hit);
    EXPECT_EQ(0.0, dist);
}
