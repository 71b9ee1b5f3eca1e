// Preparation and refinement of whole digitised characters: extreme points, start points and
// the header that follows them.
#include "outline/geometry/geometry.h"
#include "outline/refinement/refinement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The arrays have room for 400 points and start out zeroed; n counts those in use. The pointers in
// work lead into the rows of w, so w has to be declared first, and the work of a copied object
// would still lead into the source's rows.
struct Character {
    static constexpr int kCap = 400;
    std::vector<int16_t> k = std::vector<int16_t>(kCap);
    std::vector<float> x = std::vector<float>(kCap), y = std::vector<float>(kCap);
    std::vector<int16_t> khead = std::vector<int16_t>(64);
    std::vector<std::vector<float>> w = std::vector<std::vector<float>>(6, std::vector<float>(kCap));
    float* work[6] = {w[0].data(), w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data()};
    float head[100] = {};
    int n = 0;

    void add(int16_t kind, double px, double py)
    {
        k[n] = kind;
        x[n] = static_cast<float>(px);
        y[n] = static_cast<float>(py);
        ++n;
    }
    // A circle of m curve points starting at angle a0, closed exactly; box and bearings.
    void circle(double cx, double cy, double r, int m, double a0, float lsb, float rsb)
    {
        // With m 6 and a0 30 degrees the points lie at 30, 90, 150, 210, 270 and 330 degrees, so
        // for radius 800 around 1000 x spans only 307.2 to 1692.8 while y spans 200 to 1800.
        for (int i = 0; i < m; ++i)
            add(i == 0 ? 12 : 14, cx + r * std::cos(a0 + 2 * kPi * i / m),
                cy + r * std::sin(a0 + 2 * kPi * i / m));
        // Copying the first point closes the contour bit for bit, which cos and sin of a0 plus a
        // full turn might not. It takes index 0, so the circle has to be the first contour added.
        add(14, x[0], y[0]);
        make_khead_from_labels(k.data(), n, khead.data(), static_cast<int>(khead.size()));
        float xmin, xmax, ymin, ymax;
        coord_minmax(k.data(), x.data(), n, &xmin, &xmax);
        coord_minmax(k.data(), y.data(), n, &ymin, &ymax);
        head[12] = xmin;
        head[13] = xmax;
        head[14] = ymin;
        head[15] = ymax;
        head[9] = lsb;
        head[10] = xmax - xmin;
        head[11] = rsb;
        head[8] = lsb + head[10] + rsb;
    }
};

} // namespace

TEST(VdxPreparation, ExtremesGetPointsAndTheHeaderFollows)
{
    // Six points starting 30 degrees off the axes: none lies on an extreme.
    Character c;
    c.circle(1000, 1000, 800, 6, kPi / 6, 50, 70);
    const float old_xmin = c.head[12];
    float tex = 30.0f;
    EXPECT_EQ(rwb_prepare_fit(c.x.data(), c.y.data(), c.k.data(), c.work, c.head, c.khead.data(),
                              static_cast<int>(c.khead.size()), Character::kCap, 2, &c.n, &tex),
              0);
    EXPECT_GT(c.n, 7);
    EXPECT_EQ(c.head[7], static_cast<float>(c.n));
    // A point on each of the four extremes, within a few units of the circle's.
    int found = 0;
    for (int i = 0; i < c.n; ++i) {
        const double dx = c.x[i] - 1000, dy = c.y[i] - 1000;
        // The absolute values fold four extremes into two tests: (200, 1000) passes the first with
        // dx -800 and dy 0, (1000, 1800) the second.
        if ((std::fabs(std::fabs(dx) - 800) < 20 && std::fabs(dy) < 20) ||
            (std::fabs(std::fabs(dy) - 800) < 20 && std::fabs(dx) < 20))
            ++found;
    }
    EXPECT_GE(found, 4);
    EXPECT_LT(c.head[12], old_xmin);
    // The left bearing moves with the box edge: if xmin goes from 307.2 to 200, it goes from 50 to
    // -57.2.
    EXPECT_FLOAT_EQ(c.head[9], 50 + c.head[12] - old_xmin);
    EXPECT_FLOAT_EQ(c.head[10], c.head[13] - c.head[12]);
    EXPECT_FLOAT_EQ(c.head[8], c.head[9] + c.head[10] + c.head[11]);
}

TEST(VdxPreparation, RefinementShiftsTheCharacterToXminZero)
{
    Character c;
    c.circle(1000, 1000, 800, 6, kPi / 6, 50, 70);
    const float old_xmax = c.head[13], old_xmin = c.head[12];
    float shift = 30.0f;
    EXPECT_EQ(refine_vdx_character(c.x.data(), c.y.data(), c.k.data(), c.work, c.head,
                                   c.khead.data(), static_cast<int>(c.khead.size()),
                                   Character::kCap, 2, &c.n, &shift),
              0);
    EXPECT_GT(c.n, 7);
    EXPECT_EQ(c.head[12], 0.0f);
    float xmin, xmax;
    coord_minmax(c.k.data(), c.x.data(), c.n, &xmin, &xmax);
    EXPECT_EQ(xmin, 0.0f);
    EXPECT_FLOAT_EQ(c.head[13], xmax);
    // The bearings follow the box as it was before the shift.
    const float new_xmin = old_xmin + (c.head[9] - 50);
    // Adding new_xmin to the shifted xmax undoes the shift. With new_xmin 200 and xmax 1600 the
    // edge was at 1800, so the right bearing becomes 70 + 1692.8 - 1800 = -37.2, and the sum in
    // head[8] stays 1505.6.
    EXPECT_NEAR(c.head[11], 70 + old_xmax - (new_xmin + xmax), 1e-3);
    EXPECT_FLOAT_EQ(c.head[8], c.head[9] + c.head[10] + c.head[11]);
    EXPECT_EQ(c.head[7], static_cast<float>(c.n));
}
