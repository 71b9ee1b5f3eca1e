// The overlap merge on two outlines that share an edge running the same way
// (both regions on the same side of it), as the two strokes of '>' do at
// their common tip.
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Polygon = std::vector<std::pair<float, float>>;

struct Case {
    const char *name;
    Polygon a, b;
    double area; // of the union, from shapely (the result is in whole units)
};

// Twice the signed area of each contour (polygon of its points).
std::vector<double> contour_areas(const std::vector<int16_t> &l, const std::vector<float> &x,
                                  const std::vector<float> &y, int n) {
    std::vector<double> out;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && l[j] != 12) ++j;
        double a = 0;
        for (int k = i; k < j - 1; ++k) a += double(x[k]) * y[k + 1] - double(x[k + 1]) * y[k];
        out.push_back(a);
        i = j;
    }
    return out;
}

} // namespace

TEST(HlSharedEdges, SameDirectionEdgeUnitesIntoOneContour) {
    const Case cases[] = {
        {"the two sweeps of '>'",
         {{3708, 376}, {1774, 3888}, {1774, 3988}, {2774, 3988}, {4708, 476}, {4708, 376}},
         {{-300, 295}, {-300, 395}, {3708, 476}, {4708, 476}, {4708, 376}, {699, 295}},
         4284436.39},
        {"a square and a wedge along its right side",
         {{0, 0}, {0, 100}, {100, 100}, {100, 0}},
         {{-100, -10}, {-100, 0}, {50, 100}, {100, 100}, {100, 0}, {0, -10}},
         14833.33},
    };
    for (const Case &c : cases) {
        // Both orders of the two outlines, each in both senses.
        for (int variant = 0; variant < 4; ++variant) {
            SCOPED_TRACE(std::string(c.name) + " variant " + std::to_string(variant));
            Polygon first = variant % 2 ? c.b : c.a, second = variant % 2 ? c.a : c.b;
            if (variant >= 2) {
                std::reverse(first.begin(), first.end());
                std::reverse(second.begin(), second.end());
            }
            std::vector<int16_t> l(1000, 0);
            std::vector<float> x(1000, 0.f), y(1000, 0.f);
            int n = 0;
            for (const Polygon *p : {&first, &second})
                for (size_t i = 0; i <= p->size(); ++i, ++n) {
                    l[n] = i == 0 ? 12 : 13;
                    x[n] = (*p)[i % p->size()].first;
                    y[n] = (*p)[i % p->size()].second;
                }
            std::vector<float> s1(1000), s2(1000), s3(1000);
            float header[17] = {};
            header[7] = static_cast<float>(n);
            int step = 1, substep = 0, mode = 3, status = -1;
            hl_driver(&step, &substep, &mode, l.data(), x.data(), y.data(), s1.data(), s2.data(),
                      s3.data(), header, &status);
            ASSERT_EQ(status, 0);
            const int m = static_cast<int>(header[7]);
            const auto areas = contour_areas(l, x, y, m);
            ASSERT_EQ(areas.size(), 1u);
            EXPECT_NEAR(std::fabs(areas[0]) / 2, c.area, c.area * 2e-3);
            EXPECT_EQ(x[0], x[m - 1]);
            EXPECT_EQ(y[0], y[m - 1]);
        }
    }
}
