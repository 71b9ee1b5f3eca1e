/*
 * Tables of inputs with exact expected doubles pin down rounding and sign transfer, and separate
 * checks cover negative zero and NaN, which equality cannot verify.
 */
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Rounding, AnintRoundsHalvesAwayFromZero)
{
    // 0.49999997f is the float just below 0.5: adding 0.5 in single precision gives 1.0, so
    // rounding by add-and-truncate would fail here.
    struct Case {
        float in;
        double out;
    } cases[] = {{2.5f, 3.0}, {-2.5f, -3.0}, {2.49f, 2.0}, {-2.49f, -2.0}, {0.0f, 0.0},
                 {0.49999997f, 0.0}, {-0.49999997f, -0.0}, {1e8f, 1e8}, {-7.5f, -8.0},
                 // whole numbers far beyond the int range keep their value
                 {4194304.5f, 4194305.0}, {-4194304.5f, -4194305.0}, {0x1.fffffep61f, 0x1.fffffep61},
                 {0x1p62f, 0x1p62}, {-0x1p62f, -0x1p62}, {3e38f, 3e38f},
                 {INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Case& c : cases)
        EXPECT_EQ(c.out, anint_f32(&c.in)) << c.in;
    const float v = -0.4f;
    const double r = anint_f32(&v);
    // Passes for either zero, since -0.0 == 0.0; only the sign bit tells them apart.
    EXPECT_EQ(0.0, r);
    EXPECT_TRUE(std::signbit(r));  // -0
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(anint_f32(&nan)));
}

TEST(Rounding, TransferSign)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sign follows the comparison b >= 0, not the sign bit: -0.0f gives +3, while a NaN fails
    // the comparison and gives -2.5.
    struct Case {
        float a, b;
        double out;
    } cases[] = {{3, -0.0f, 3}, {-3, 2, 3}, {3, -2, -3}, {-3, -2, -3}, {3, 0, 3}, {2.5f, nan, -2.5}};
    for (const Case& c : cases)
        EXPECT_EQ(c.out, transfer_sign(&c.a, &c.b)) << c.a << " " << c.b;
}
