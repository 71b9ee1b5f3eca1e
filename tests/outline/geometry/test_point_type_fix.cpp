// Point kinds of digitised outlines repaired after digitising a cubic outline.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<int16_t> fixed(std::vector<int16_t> k, const std::vector<float>& x,
                           const std::vector<float>& y)
{
    const int n = static_cast<int>(k.size());
    std::vector<float> tx(n), ty(n), w(n), ux(n), uy(n), len(n);
    outline_tangents(n, k.data(), x.data(), y.data(), tx.data(), ty.data(), w.data(), ux.data(),
                     uy.data(), len.data());
    vdx_fix_point_types(n, k.data(), x.data(), y.data(), tx.data(), ty.data(), w.data(),
                        ux.data(), uy.data(), len.data());
    return k;
}

} // namespace

TEST(PointTypeFix, CircleKeepsItsCurvePoints)
{
    std::vector<int16_t> k;
    std::vector<float> x, y;
    for (int i = 0; i < 16; ++i) {
        const double a = 2 * 3.14159265358979 * i / 16;
        k.push_back(i == 0 ? 12 : 14);
        x.push_back(static_cast<float>(1000 * std::cos(a)));
        y.push_back(static_cast<float>(1000 * std::sin(a)));
    }
    k.push_back(14);
    x.push_back(x[0]);
    y.push_back(y[0]);
    EXPECT_EQ(fixed(k, x, y), k);
}

TEST(PointTypeFix, CurvePointOnARightAngleIsNoLongerACurvePoint)
{
    // A run of curve points along a line that turns by 90 degrees at (400, 0): the curve point
    // there has no tangent between its chords and becomes a tangent point or a corner.
    const std::vector<int16_t> k = {12, 14, 14, 14, 14, 14, 13, 13};
    const std::vector<float> x = {0, 100, 200, 400, 400, 400, 0, 0};
    const std::vector<float> y = {0, 0, 0, 0, 200, 300, 300, 0};
    const auto out = fixed(k, x, y);
    EXPECT_TRUE(out[3] == 13 || out[3] == 15) << out[3];
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_TRUE(out[i] >= 12 && out[i] <= 15);
    EXPECT_EQ(out[0], 12);
}
