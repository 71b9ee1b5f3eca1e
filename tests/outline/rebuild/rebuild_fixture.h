// Circles in quadratic and cubic form and their digitisation, for the
// rebuild tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "outline/rebuild/rebuild.h"
#include "tests/outline/labelled_outline.h"

namespace rebuild_test {

using testing_outline::Outline;

// Appends a circle of `sections` quadratic sections (cubic when cubic is
// set, by exact degree elevation), counter-clockwise or clockwise.
inline void add_circle(Outline& o, double cx, double cy, double r, int sections, bool ccw,
                       bool cubic)
{
    // The sign of step alone sets the direction, as px and py run over the same k either way: four
    // sections give steps of +90 or -90 degrees.
    const double step = 2 * M_PI / sections * (ccw ? 1 : -1);
    auto px = [&](int k) { return cx + r * std::cos(k * step); };
    auto py = [&](int k) { return cy + r * std::sin(k * step); };
    o.add(12, std::round(px(0)), std::round(py(0)));
    for (int k = 0; k < sections; ++k) {
        double a = k * step + step / 2;
        // The control point lies where the tangents at both section ends meet, hence beyond the
        // circle: with 8 sections and r = 100 it is 100 / cos(22.5 degrees), about 108.24 from the
        // centre. Two sections would make the cosine practically zero, so at least three are
        // needed.
        double rc = r / std::cos(step / 2);
        double qx = cx + rc * std::cos(a), qy = cy + rc * std::sin(a);
        double x0 = std::round(px(k)), y0 = std::round(py(k));
        double x1 = std::round(px(k + 1)), y1 = std::round(py(k + 1));
        // The last end is taken from angle 0 again, so that the contour closes exactly on its
        // start even where the cosine of a full turn differs in its last bits and would round
        // elsewhere.
        if (k + 1 == sections) {
            x1 = std::round(px(0));
            y1 = std::round(py(0));
        }
        if (cubic) {
            o.add(14, x0 + 2.0 / 3 * (qx - x0), y0 + 2.0 / 3 * (qy - y0));
            o.add(14, x1 + 2.0 / 3 * (qx - x1), y1 + 2.0 / 3 * (qy - y1));
        } else {
            o.add(14, qx, qy);
        }
        o.add(13, x1, y1);
    }
}

// The digitisation of a cubic outline (no start point correction).
inline Outline digitise(Outline& be)
{
    Outline d(512);
    d.room(4000);
    int count = 0, status = 0;
    betovdxnostpcor(be.khead.data(), 1.0f, be.labels.data(), be.x.data(), be.y.data(),
                    d.labels.data(), d.x.data(), d.y.data(), 4000, &count, &status);
    // This expectation does not stop the function, so a failed digitisation still returns an
    // outline, cut to whatever count came back.
    EXPECT_EQ(status, 0);
    d.labels.resize(static_cast<size_t>(count));
    d.x.resize(static_cast<size_t>(count));
    d.y.resize(static_cast<size_t>(count));
    d.header();
    return d;
}

// Only pointers are handed over: the outline must outlive the view, and its vectors must not be
// reallocated meanwhile.
inline RebuildOutline view(const Outline& o)
{
    RebuildOutline v;
    v.n = o.n();
    v.khead = o.khead.data();
    v.labels = o.labels.data();
    v.x = o.x.data();
    v.y = o.y.data();
    return v;
}

// The target points into the vectors beside it, so a copied Result would still refer to the
// vectors of the one it was copied from. The fillers -7 and -1 make entries that were never
// written recognisable.
struct Result {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    RebuildTarget target;
    explicit Result(int capacity)
        : labels(static_cast<size_t>(capacity), -7), x(static_cast<size_t>(capacity), -7.0f),
          y(static_cast<size_t>(capacity), -7.0f)
    {
        target.labels = labels.data();
        target.x = x.data();
        target.y = y.data();
        target.capacity = capacity;
        target.n = -1;
    }
};

}  // namespace rebuild_test
