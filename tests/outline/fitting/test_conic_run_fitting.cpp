// The conic thinning of curve runs: the selected contours or the run pointed at.
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"

#include "../labelled_outline.h"
#include "../outline_messages_capture.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_outline::Outline;

namespace {

// A "D": a bar from (x0, 0) to (x0 + 1000, 0), a half circle of radius 1000 about
// (x0 + 1000, 1000) drawn by `steps` segments, and back along the top and the left side.
void add_d(Outline& o, float x0, int steps)
{
    o.add(12, x0, 0);
    o.add(13, x0 + 1000, 0);
    for (int i = 1; i < steps; ++i) {
        const double a = -M_PI / 2 + M_PI * i / steps;
        o.add(14, x0 + 1000 + 1000 * std::cos(a), 1000 + 1000 * std::sin(a));
    }
    o.add(13, x0 + 1000, 2000);
    o.add(13, x0, 2000);
    o.add(13, x0, 0);
}

struct Fit {
    int before, after;
    std::string said;
};

Fit run(Outline& o, const std::vector<int>& selected, float rx = 0, float ry = 0)
{
    o.header();
    int32_t n = o.n();
    const int cap = n + 8;
    o.room(cap);
    std::vector<int32_t> sel(static_cast<size_t>(cap), 0);
    for (int i : selected)
        sel[static_cast<size_t>(i)] = 1;
    const float tol = 2.0f;
    OutlineMessagesCapture said;
    fitconic(&n, o.labels.data(), o.x.data(), o.y.data(), cap, o.khead.data(),
             static_cast<int>(o.khead.size()), &tol, sel.data(), &rx, &ry);
    Fit f{0, n, said.take()};
    o.labels.resize(static_cast<size_t>(n));
    o.x.resize(static_cast<size_t>(n));
    o.y.resize(static_cast<size_t>(n));
    return f;
}

} // namespace

TEST(FitConic, SelectedContourIsThinnedOnItsCircle)
{
    Outline o(64);
    add_d(o, 0, 24);
    add_d(o, 3000, 24);
    const int n0 = o.n();
    const int second = n0 / 2;
    Fit f = run(o, {second + 5});
    EXPECT_LT(f.after, n0);
    EXPECT_EQ(f.said, "fitconic: #digs before " + std::to_string(n0) + " after " +
                          std::to_string(f.after) + "\n");
    // The first contour is untouched; the second keeps its corners and its curve points lie
    // on the circle within the tolerance.
    for (int i = 0; i < second; ++i)
        EXPECT_EQ(o.labels[static_cast<size_t>(i)], i == 0 ? 12 : (i == 1 || i >= 25 ? 13 : 14));
    int curve = 0;
    for (int i = second; i < f.after; ++i) {
        if (o.labels[static_cast<size_t>(i)] != 14)
            continue;
        ++curve;
        const double r = std::hypot(o.x[static_cast<size_t>(i)] - 4000.0,
                                    o.y[static_cast<size_t>(i)] - 1000.0);
        EXPECT_NEAR(r, 1000.0, 2.5) << i;
    }
    EXPECT_GE(curve, 2);
    EXPECT_LT(curve, 23);
    int nc = 0, np = 0;
    get_contour_count(o.khead.data(), &nc, &np);
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(np, f.after);
}

TEST(FitConic, PointingAtACornerOrAtARun)
{
    Outline o(64);
    add_d(o, 0, 24);
    const int n0 = o.n();
    // A corner pointed at: nothing changes, the same count twice.
    Outline c = o;
    Fit f = run(c, {}, 1000, 0);
    EXPECT_EQ(f.after, n0);
    EXPECT_EQ(f.said, "fitconic: #digs before 28 after 28\n");
    EXPECT_EQ(c.x, o.x);
    // A curve point pointed at: its run is thinned, never grown.
    f = run(o, {}, 2000, 1000);
    EXPECT_LT(f.after, n0);
    // An empty outline stays empty.
    Outline e(64);
    int32_t n = 0;
    float tol = 2, rx = 0, ry = 0;
    std::vector<int16_t> kh = {0, 2};
    OutlineMessagesCapture said;
    fitconic(&n, nullptr, nullptr, nullptr, 0, kh.data(), 2, &tol, nullptr, &rx, &ry);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(said.take(), "fitconic: #digs before 0 after 0\n");
}
