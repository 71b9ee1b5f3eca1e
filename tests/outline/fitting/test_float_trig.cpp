#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "outline/fitting/fitting.h"

namespace {

uint32_t bits_of(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Arguments where the fast routines are most likely to go wrong: zeros, the ends of their
// ranges, values a few floats either side of the multiples of pi/64 (the nodes and cell edges
// of the sine table, the zeros of sine and cosine), and what the library treats specially.
std::vector<float> awkward_angles()
{
    std::vector<float> v = {0.0f, -0.0f, 1e-30f, -1e-30f, 1e-7f, 63.9f, 64.0f, 64.1f, -64.0f,
                            1e6f, -1e30f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::denorm_min()};
    for (int k = -1350; k <= 1350; ++k) {
        float f = static_cast<float>(k * 0.049087385212340519351);
        for (int j = 0; j < 40; ++j) {
            v.push_back(f);
            f = std::nextafter(f, std::numeric_limits<float>::infinity());
        }
        f = static_cast<float>(k * 0.049087385212340519351);
        for (int j = 0; j < 40; ++j) {
            f = std::nextafter(f, -std::numeric_limits<float>::infinity());
            v.push_back(f);
        }
    }
    return v;
}

}  // namespace

// The fast sine and cosine give the library's results rounded to float, bit for bit, over
// the angles the biarc sampling produces and well beyond them.
TEST(FloatTrig, SinCosEqualTheLibraryRoundedToFloat)
{
    std::vector<float> angles = awkward_angles();
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> wide(-70.0f, 70.0f), near(-3.5f, 3.5f);
    for (int i = 0; i < 400000; ++i)
        angles.push_back(i % 4 == 0 ? wide(rng) : near(rng));
    for (float q : angles) {
        float s = 0.0f, c = 0.0f;
        float_sin_cos(q, &s, &c);
        const float ls = static_cast<float>(std::sin(static_cast<double>(q)));
        const float lc = static_cast<float>(std::cos(static_cast<double>(q)));
        ASSERT_EQ(bits_of(s), bits_of(ls)) << "sin of " << q;
        ASSERT_EQ(bits_of(c), bits_of(lc)) << "cos of " << q;
    }
}

// The same for the arc tangent, in every quadrant, on the axes and diagonals, with signed
// zeros, infinities and NaN.
TEST(FloatTrig, Atan2EqualsTheLibraryRoundedToFloat)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float special[] = {0.0f,  -0.0f, 1.0f,  -1.0f, 0.5f, -0.4142135f, 1e-30f,
                             -1e30f, 3e38f, inf,  -inf,  std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::denorm_min()};
    std::vector<std::pair<float, float>> pairs;
    for (float y : special)
        for (float x : special)
            pairs.emplace_back(y, x);
    // Ratios a few floats either side of the table's nodes k / 8 and of its cell edges.
    for (int k = 0; k <= 16; ++k) {
        float r = k / 16.0f;
        for (int j = -20; j <= 20; ++j) {
            float v = r;
            for (int step = 0; step < (j < 0 ? -j : j); ++step)
                v = std::nextafter(v, j < 0 ? -inf : inf);
            pairs.emplace_back(v, 1.0f);
            pairs.emplace_back(1.0f, v);
            pairs.emplace_back(-3.0f * v, -3.0f);
        }
    }
    std::mt19937 rng(71);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), big(-5000.0f, 5000.0f);
    for (int i = 0; i < 400000; ++i) {
        if (i % 2 == 0) {
            const float a = unit(rng), b = unit(rng);
            pairs.emplace_back(a, b);
        } else {
            const float a = big(rng), b = big(rng);
            pairs.emplace_back(a, b);
        }
    }
    for (const auto& p : pairs) {
        const float got = float_atan2(p.first, p.second);
        const float want = static_cast<float>(
            std::atan2(static_cast<double>(p.first), static_cast<double>(p.second)));
        ASSERT_EQ(bits_of(got), bits_of(want)) << "atan2(" << p.first << ", " << p.second << ")";
    }
}
