// Element chains for the tracer tests: integer points joined by segments,
// record 0 the start point.
#pragma once

#include "outline/tracing/tracing.h"

#include <cmath>
#include <utility>
#include <vector>

namespace chain_fixture {

inline std::vector<elchain_point> chain(const std::vector<std::pair<int, int>>& pts)
{
    std::vector<elchain_point> c(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        c[i].x = pts[i].first;
        c[i].y = pts[i].second;
        c[i].spare = 0.0;
        if (i == 0) {
            c[i].angle = 0.0;
            c[i].length = 0.0;
            continue;
        }
        const double dx = pts[i].first - pts[i - 1].first, dy = pts[i].second - pts[i - 1].second;
        c[i].angle = std::atan2(dy, dx);
        c[i].length = std::hypot(dx, dy);
    }
    return c;
}

// Sets the tracer's tolerance, smoothing (length unit) and slide (minimum
// straight length).
inline void set_params(double tolerance, double smoothing, double slide)
{
    TraceParams& p = tracer_state().params;
    p.tolerance = tolerance;
    p.smoothing = smoothing;
    p.slide = slide;
}

} // namespace chain_fixture
