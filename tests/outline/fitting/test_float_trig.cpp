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
// the angles the biarc sampling produces and well beyond them, one or two at a time.
TEST(FloatTrig, SinCosEqualTheLibraryRoundedToFloat)
{
    std::vector<float> angles = awkward_angles();
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> wide(-70.0f, 70.0f), near(-3.5f, 3.5f);
    for (int i = 0; i < 400000; ++i)
        angles.push_back(i % 4 == 0 ? wide(rng) : near(rng));
    for (size_t i = 0; i < angles.size(); ++i) {
        const float q = angles[i];
        float s = 0.0f, c = 0.0f;
        float_sin_cos(q, &s, &c);
        const float ls = static_cast<float>(std::sin(static_cast<double>(q)));
        const float lc = static_cast<float>(std::cos(static_cast<double>(q)));
        ASSERT_EQ(bits_of(s), bits_of(ls)) << "sin of " << q;
        ASSERT_EQ(bits_of(c), bits_of(lc)) << "cos of " << q;
        // Two at a time, each angle beside its neighbour in the list and beside an ordinary
        // one, so that either lane may need the library while the other does not.
        for (const float other : {angles[(i + 1) % angles.size()], 0.7f}) {
            float ps[2] = {0.0f, 0.0f}, pc[2] = {0.0f, 0.0f};
            float_sin_cos_pair(q, other, ps, pc);
            const float os = static_cast<float>(std::sin(static_cast<double>(other)));
            const float oc = static_cast<float>(std::cos(static_cast<double>(other)));
            ASSERT_EQ(bits_of(ps[0]), bits_of(ls)) << "sin of " << q << " beside " << other;
            ASSERT_EQ(bits_of(pc[0]), bits_of(lc)) << "cos of " << q << " beside " << other;
            ASSERT_EQ(bits_of(ps[1]), bits_of(os)) << "sin of " << other << " beside " << q;
            ASSERT_EQ(bits_of(pc[1]), bits_of(oc)) << "cos of " << other << " beside " << q;
        }
    }
}

// The same for the arc tangent, in every quadrant, on the axes and diagonals, with signed
// zeros, infinities and NaN, one or two at a time.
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
    auto library = [](const std::pair<float, float>& p) {
        return static_cast<float>(
            std::atan2(static_cast<double>(p.first), static_cast<double>(p.second)));
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& p = pairs[i];
        const float got = float_atan2(p.first, p.second);
        const float want = library(p);
        ASSERT_EQ(bits_of(got), bits_of(want)) << "atan2(" << p.first << ", " << p.second << ")";
        // Two at a time, beside the next pair in the list and beside an ordinary one.
        const std::pair<float, float> ordinary(0.3f, -0.8f);
        for (const auto& o : {pairs[(i + 1) % pairs.size()], ordinary}) {
            float a[2] = {0.0f, 0.0f};
            float_atan2_pair(p.first, p.second, o.first, o.second, a);
            ASSERT_EQ(bits_of(a[0]), bits_of(want))
                << "atan2(" << p.first << ", " << p.second << ") beside " << o.first << ", "
                << o.second;
            ASSERT_EQ(bits_of(a[1]), bits_of(library(o)))
                << "atan2(" << o.first << ", " << o.second << ") beside " << p.first << ", "
                << p.second;
        }
    }
}

#ifdef __SSE2__
// The two-lane rounding test agrees with the single one at the edges of what it accepts: low
// parts 4096 and 4097 units either side of half, the ends of the exponent range, zeros,
// subnormals, infinities and NaN.
TEST(FloatTrig, PairRoundingTestAgreesWithTheSingleOne)
{
    auto from_bits = [](uint64_t b) {
        double v;
        std::memcpy(&v, &b, sizeof v);
        return v;
    };
    std::vector<double> values = {0.0, -0.0, 5e-324, -1e-310, 1.0 / 3.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int exponent : {-101, -100, -1, 0, 1, 100, 101}) {
        const uint64_t high = static_cast<uint64_t>(exponent + 1023) << 52;
        for (uint64_t low : {0x0ull, 0x1ull, 0xfffefffull, 0xffff000ull, 0xffff001ull,
                             0x10000000ull, 0x10000fffull, 0x10001000ull, 0x10001001ull,
                             0x1fffffffull, 0x123456789abull, 0xfffffe0000000ull}) {
            values.push_back(from_bits(high | low));
            values.push_back(-from_bits(high | low));
        }
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const double v0 = values[i], v1 = values[(i * 7 + 3) % values.size()];
        float f;
        const int want = (float_trig_detail::rounds_surely(v0, &f) ? 1 : 0) |
                         (float_trig_detail::rounds_surely(v1, &f) ? 2 : 0);
        EXPECT_EQ(float_trig_detail::pair_rounds_surely(float_trig_detail::Pair{v0, v1}), want)
            << v0 << ", " << v1;
    }
    // The four-lane test, for the finite values below 2^101 it is meant for.
    std::vector<double> bounded;
    for (double v : values)
        if (std::fabs(v) < 0x1p101)
            bounded.push_back(v);
    const size_t nb = bounded.size();
    for (size_t i = 0; i < nb; ++i) {
        const double v[4] = {bounded[i], bounded[(i * 7 + 3) % nb], bounded[(i * 5 + 1) % nb],
                             bounded[(i * 11 + 2) % nb]};
        float f;
        bool want = true;
        for (double u : v)
            want = want && float_trig_detail::rounds_surely(u, &f);
        EXPECT_EQ(float_trig_detail::pairs_round_surely(float_trig_detail::Pair{v[0], v[1]},
                                                        float_trig_detail::Pair{v[2], v[3]}),
                  want)
            << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3];
    }
}
#endif
