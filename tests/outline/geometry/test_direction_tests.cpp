#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The cosine limit 0.1 of the direction test, at the floats either side of it, and the sine
// limit and the sides for the other outcomes. a is the x axis, so that a.b is bx and a x b
// is by, exactly.
TEST(DirectionBetween, LimitsAtTheirEdges)
{
    const float below = std::nextafter(0.1f, 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float bx, by, cx, cy;
        int16_t want;
    } cases[] = {
        {0.1f, 0.9f, 0.5f, -0.8f, -1},   // cosine at the least float above 0.1
        {below, 0.9f, 0.5f, -0.8f, 0},   // just under 0.1
        {0.5f, -0.8f, 0.1f, 0.9f, 1},    // the other sense
        {0.5f, -0.8f, below, 0.9f, 0},
        {0.6f, 0.8f, 0.6f, 0.7f, 0},     // both on one side
        {0.9f, 0.002f, 0.9f, -0.5f, 0},  // a sine under the limit 0.003
        {0.9f, 0.004f, 0.9f, -0.5f, -1},
        {nan, 0.9f, 0.5f, -0.8f, 0},     // a NaN component is no direction
        {0.5f, -0.8f, 0.1f, nan, 0},
    };
    for (const Case& c : cases) {
        float s1 = 0.0f, s2 = 0.0f, c1 = 0.0f, c2 = 0.0f;
        EXPECT_EQ(direction_between_2(1.0f, 0.0f, c.bx, c.by, c.cx, c.cy, &s1, &s2, &c1, &c2),
                  c.want)
            << c.bx << ", " << c.by << " / " << c.cx << ", " << c.cy;
    }
}
