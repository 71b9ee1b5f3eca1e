// The working set of a union's merge steps. A part merged third or later
// goes on the whole-unit grid, and its reading there is refined against the
// part as it came; a merge step's result is refined against the sets it was
// traced from. Neither refinement is made where the outline and its source
// are of straight sides alone and lie close enough: the refinement puts no
// point into such an outline, and these cases hold it to that.
#include <gtest/gtest.h>

#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace tov;

namespace {

struct Corners {
    const char *name;
    std::vector<std::pair<double, double>> points; // one closed contour of corners
};

// The contour as a digitised outline: a start, corners, the closing point.
void as_outline(const std::vector<std::pair<double, double>> &pts, std::vector<int16_t> &l,
                std::vector<float> &x, std::vector<float> &y) {
    l.clear();
    x.clear();
    y.clear();
    for (std::size_t k = 0; k <= pts.size(); ++k) {
        const auto &p = pts[k % pts.size()];
        l.push_back(k == 0 ? int16_t{12} : int16_t{13});
        x.push_back(static_cast<float>(p.first));
        y.push_back(static_cast<float>(p.second));
    }
}

// A star of k points about (cx, cy), every corner half a unit off the grid
// on both axes (the rounding moves each by sqrt(0.5), the most it can).
std::vector<std::pair<double, double>> star(int k, double cx, double cy, double r) {
    std::vector<std::pair<double, double>> pts;
    const double step = std::acos(-1.0) / k;
    for (int i = 0; i < 2 * k; ++i) {
        const double rr = i % 2 == 0 ? r : 0.3 * r;
        pts.push_back({std::floor(cx + rr * std::cos(i * step)) + 0.5,
                       std::floor(cy + rr * std::sin(i * step)) + 0.5});
    }
    return pts;
}

} // namespace

TEST(HlWorkingSet, ARoundedSmallPolygonNeedsNoRefinement)
{
    const std::vector<Corners> cases = {
        {"triangle", {{0.5, 0.5}, {300.5, 40.5}, {120.5, 500.5}}},
        // A sliver a unit wide along a diagonal, its corners moved across it.
        {"diagonal sliver", {{0.5, 0.5}, {4000.5, 4000.5}, {4000.5, 4001.5}, {0.5, 1.5}}},
        // Far out, where the index's cells grow with the extent.
        {"quad far out", {{8000000.5, -8000000.5}, {8000900.5, -8000000.5},
                          {8000900.5, -7998500.5}, {-8000000.5, -7998500.5}}},
        {"long thin wedge", {{-0.5, 0.5}, {90000.5, 3.5}, {-0.5, 6.5}}},
        // Fourteen corners and the closing point: the most the shortcut takes.
        {"star", star(7, 500.0, 500.0, 3000.0)},
    };
    auto d = std::make_unique<HlDriverState>();
    for (const Corners &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> l0;
        std::vector<float> x0, y0;
        as_outline(c.points, l0, x0, y0);
        ASSERT_LE(l0.size(), 15u);
        const int n0 = static_cast<int>(l0.size());
        // The part on the grid, as hl_load_part puts it there.
        d->n = n0;
        for (int k = 0; k < n0; ++k) {
            d->labels[k] = l0[k];
            d->x[k] = static_cast<float>(nint_f32(x0[k]));
            d->y[k] = static_cast<float>(nint_f32(y0[k]));
        }
        const std::vector<float> rx(d->x.begin(), d->x.begin() + n0),
            ry(d->y.begin(), d->y.begin() + n0);
        hl_refinement_clear_ran_out();
        l0.resize(HlDriverState::kMaxPoints);
        x0.resize(HlDriverState::kMaxPoints);
        y0.resize(HlDriverState::kMaxPoints);
        hl_refine_working_points(*d, n0, l0, x0, y0);
        EXPECT_FALSE(hl_refinement_ran_out());
        ASSERT_EQ(d->n, n0);
        for (int k = 0; k < n0; ++k) {
            EXPECT_EQ(d->labels[k], l0[k]);
            EXPECT_EQ(d->x[k], rx[static_cast<std::size_t>(k)]);
            EXPECT_EQ(d->y[k], ry[static_cast<std::size_t>(k)]);
        }
    }
}

// A result of corners alone whose every side keeps within 1.4 units of one
// straight side of its source (a union's outline rounded to whole units,
// a corner moved further): the refinement of a merge step's result leaves
// it as it is. A side 3 units off gets a point.
TEST(HlWorkingSet, AStraightResultNearItsSourceNeedsNoRefinement)
{
    std::vector<int16_t> sl;
    std::vector<float> sx, sy;
    as_outline({{0.5, 0.5}, {2000.5, 0.5}, {2000.5, 700.5}, {1000.5, 1500.5}, {0.5, 700.5}}, sl,
               sx, sy);
    auto source = std::make_unique<HlContourSet>();
    int st = 0;
    tov::hl_build_polygon(*source, static_cast<int>(sl.size()), sl.data(), sx.data(), sy.data(),
                          st);
    ASSERT_EQ(st, 0);
    struct Case {
        const char *name;
        std::vector<std::pair<double, double>> points;
        bool refined;
    };
    const std::vector<Case> cases = {
        {"rounded", {{1, 1}, {2001, 1}, {2001, 701}, {1001, 1501}, {1, 701}}, false},
        {"a corner 1.3 off", {{1, 1}, {2001, 1}, {2001, 701}, {1001, 1499.2}, {1, 701}}, false},
        {"a side 3 off", {{1, 1}, {2001, 1}, {2004, 701}, {1001, 1501}, {1, 701}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> l;
        std::vector<float> x, y;
        as_outline(c.points, l, x, y);
        const int n0 = static_cast<int>(l.size());
        std::vector<int16_t> rl = l;
        std::vector<float> rx = x, ry = y;
        auto read = std::make_unique<HlContourSet>();
        tov::hl_build_polygon(*read, n0, rl.data(), rx.data(), ry.data(), st);
        ASSERT_EQ(st, 0);
        auto work = std::make_unique<HlContourSet>();
        const int capacity = n0 + 100;
        l.resize(static_cast<std::size_t>(capacity));
        x.resize(static_cast<std::size_t>(capacity));
        y.resize(static_cast<std::size_t>(capacity));
        int n = n0;
        hl_refinement_clear_ran_out();
        tov::hl_refine_result(*source, *work, capacity, n, l.data(), x.data(), y.data(), 1.5, true,
                              read.get(), 3);
        EXPECT_FALSE(hl_refinement_ran_out());
        EXPECT_EQ(n > n0, c.refined);
        if (!c.refined)
            for (int k = 0; k < n0; ++k) {
                EXPECT_EQ(l[static_cast<std::size_t>(k)], rl[static_cast<std::size_t>(k)]);
                EXPECT_EQ(x[static_cast<std::size_t>(k)], rx[static_cast<std::size_t>(k)]);
                EXPECT_EQ(y[static_cast<std::size_t>(k)], ry[static_cast<std::size_t>(k)]);
            }
    }
}

// A part merged third or later goes on the whole-unit grid, but for a contour
// the rounding would turn inside out: a needle a few tenths of a unit thick
// (a slider sweep's, its tip a curve point) whose sides swap on the grid
// keeps its points as they came. A sliver a unit thick keeps its turn there
// and is rounded.
TEST(HlWorkingSet, ALaterPartGoesOnTheGridUnlessTheRoundingTurnsItOver)
{
    struct Case {
        const char *name;
        std::vector<int16_t> labels; // one closed contour
        std::vector<float> x, y;
        bool as_came;
    };
    const std::vector<Case> cases = {
        {"needle", {12, 13, 14, 14, 13},
         {2617.44897f, 2620.21631f, 2570.80762f, 2583.70605f, 2617.44897f},
         {6379.13574f, 6379.95166f, 6360.04834f, 6365.35059f, 6379.13574f}, true},
        {"sliver", {12, 13, 13, 13, 13},
         {0.3f, 400.3f, 400.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 1.4f, 1.4f, 0.3f}, false},
    };
    auto d = std::make_unique<HlDriverState>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.labels.size());
        d->n = n;
        std::copy(c.labels.begin(), c.labels.end(), d->labels.begin());
        std::copy(c.x.begin(), c.x.end(), d->x.begin());
        std::copy(c.y.begin(), c.y.end(), d->y.begin());
        int st = 0;
        hl_load_contours(*d, st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(d->contour_count, 1);
        d->part_count = 1;
        d->part_list[0] = 1;
        d->part_end[0] = 1;
        hl_refinement_clear_ran_out();
        hl_load_part(*d, 1, 3);
        ASSERT_EQ(d->n, n);
        for (int k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(k);
            EXPECT_EQ(d->x[i], c.as_came ? c.x[i] : std::nearbyint(c.x[i])) << k;
            EXPECT_EQ(d->y[i], c.as_came ? c.y[i] : std::nearbyint(c.y[i])) << k;
        }
    }
}
