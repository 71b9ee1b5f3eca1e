// The refinement of a written merge result against the outline it was traced
// from: where the result, read back as biarcs, strays from that outline, a
// curve point of the outline is put in; where it follows it, nothing changes.
#include "outline/overlap/overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    int n() const { return static_cast<int>(labels.size()); }
    void add(int16_t l, double px, double py) {
        labels.push_back(l);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
    // A closed contour through pts; every point but the first gets label.
    void contour(const std::vector<std::pair<double, double>> &pts, int16_t label) {
        for (size_t i = 0; i < pts.size(); ++i)
            add(i == 0 ? 12 : label, pts[i].first, pts[i].second);
        add(label, pts[0].first, pts[0].second);
    }
};

std::vector<std::pair<double, double>> circle_points(double cx, double cy, double r, int n,
                                                     int bumped = -1, double bump = 0.0) {
    std::vector<std::pair<double, double>> pts;
    const double k = 2 * std::acos(-1.0) / n;
    for (int i = 0; i < n; ++i) {
        const double rr = i == bumped ? r + bump : r;
        pts.push_back({std::round(cx + rr * std::cos(k * i)), std::round(cy + rr * std::sin(k * i))});
    }
    return pts;
}

// The source outline read as the engine reads it, and the refinement of
// result (capacity for 200 more points). Returns the refined outline.
Outline refine(const Outline &source, const Outline &result) {
    auto src = std::make_unique<tov::HlContourSet>();
    auto work = std::make_unique<tov::HlContourSet>();
    Outline s = source;
    int st = 0;
    tov::hl_build_polygon(*src, s.n(), s.labels.data(), s.x.data(), s.y.data(), st);
    EXPECT_EQ(st, 0);
    Outline r = result;
    const int capacity = r.n() + 200;
    r.labels.resize(static_cast<size_t>(capacity));
    r.x.resize(static_cast<size_t>(capacity));
    r.y.resize(static_cast<size_t>(capacity));
    int n = result.n();
    tov::hl_refine_result(*src, *work, capacity, n, r.labels.data(), r.x.data(), r.y.data());
    r.labels.resize(static_cast<size_t>(n));
    r.x.resize(static_cast<size_t>(n));
    r.y.resize(static_cast<size_t>(n));
    return r;
}

// A square with a hole and a separate round contour: straight and curved
// sides, several contours.
Outline shapes(int bumped = -1, double bump = 0.0) {
    Outline o;
    o.contour({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
    o.contour({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
    o.contour(circle_points(3000, 500, 800, 16, bumped, bump), 14);
    return o;
}

TEST(ResultRefinement, AResultThatFollowsItsSourceStaysAsItIs)
{
    const Outline source = shapes();
    const Outline out = refine(source, source);
    EXPECT_EQ(out.labels, source.labels);
    EXPECT_EQ(out.x, source.x);
    EXPECT_EQ(out.y, source.y);
}

// A result whose straight side was written with a curve point off the
// side, and one whose round contour has a point moved out: points of the
// source outline are put into the stray sides, nowhere else.
TEST(ResultRefinement, PointsOfTheSourceGoWhereTheReadingStrays)
{
    const Outline source = shapes();
    struct Case {
        const char *name;
        Outline result;
    };
    std::vector<Case> cases;
    {
        Outline r;
        r.add(12, 0, 0);
        r.add(13, 1000, 0);
        r.add(13, 1000, 1000);
        r.add(14, 500, 1012); // the top side bowed out by 12 units
        r.add(13, 0, 1000);
        r.add(13, 0, 0);
        r.contour({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
        r.contour(circle_points(3000, 500, 800, 16), 14);
        cases.push_back({"bowed straight side", r});
    }
    {
        Outline r;
        r.contour({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
        r.contour({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
        r.contour(circle_points(3000, 500, 800, 16, 5, 25.0), 14);
        cases.push_back({"round contour pushed out", r});
    }
    {
        // The points of the source, but written as corners: the sides read
        // as chords, up to 15 units inside the circle.
        Outline r;
        r.contour({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
        r.contour({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
        r.contour(circle_points(3000, 500, 800, 16), 13);
        cases.push_back({"round contour written as a polygon", r});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outline out = refine(source, c.result);
        ASSERT_GT(out.n(), c.result.n());
        // Every point of the result is still there, in order; the new ones
        // are curve points on the source outline.
        size_t k = 0;
        for (int i = 0; i < out.n(); ++i) {
            if (k < c.result.labels.size() && out.labels[i] == c.result.labels[k] &&
                out.x[i] == c.result.x[k] && out.y[i] == c.result.y[k]) {
                ++k;
                continue;
            }
            EXPECT_EQ(out.labels[i], 14);
            const double px = out.x[i], py = out.y[i];
            const bool on_top = std::fabs(py - 1000) <= 1.0 && px > 0 && px < 1000;
            const bool on_circle = std::fabs(std::hypot(px - 3000, py - 500) - 800) <= 2.0;
            EXPECT_TRUE(on_top || on_circle) << px << ", " << py;
        }
        EXPECT_EQ(k, c.result.labels.size());
    }
}

} // namespace
