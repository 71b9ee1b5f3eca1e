// Small contour builders for the overlap-removal tests.
#ifndef TOV_TESTS_OUTLINE_HL_TEST_SHAPES_H
#define TOV_TESTS_OUTLINE_HL_TEST_SHAPES_H

#include "outline/overlap/overlap.h"

#include <cmath>
#include <vector>

namespace hltest {

// Straight polygon (points in order).
inline int add_polygon(tov::HlContourSet &s, const std::vector<std::pair<float, float>> &pts) {
    // The first point is not repeated at the end. The null arrays leave out kinds, centres and
    // radii, which only a contour with arcs has to give.
    std::vector<float> x, y;
    for (auto &p : pts) {
        x.push_back(p.first);
        y.push_back(p.second);
    }
    return tov::hl_set_append_contour(s, static_cast<int>(x.size()), x.data(), y.data(), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

// Both orders start at (x0, y0). The turn is as named only while x0 < x1 and y0 < y1; swapping one
// pair reverses it.
inline int add_rect(tov::HlContourSet &s, float x0, float y0, float x1, float y1, bool ccw = true) {
    if (ccw) return add_polygon(s, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return add_polygon(s, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

// Circle of n arcs about (zx,zy), the first vertex at angle a0 (degrees);
// counter-clockwise for r > 0.
inline int add_circle(tov::HlContourSet &s, float zx, float zy, float r, int n, double a0 = 0.0) {
    std::vector<float> x, y, cx, cy, rr;
    std::vector<int> kind;
    const double k = std::acos(-1.0) / 180.0, R = std::fabs(r);
    for (int i = 0; i < n; ++i) {
        // The sign of r picks the direction and is stored with each arc, while its size places the
        // points: r = -10 with n = 4 and a0 = 0 gives (10, 0), (0, -10), (-10, 0), (0, 10).
        const double a = (a0 + (r > 0 ? 1 : -1) * 360.0 * i / n) * k;
        x.push_back(static_cast<float>(zx + R * std::cos(a)));
        y.push_back(static_cast<float>(zy + R * std::sin(a)));
        cx.push_back(zx);
        cy.push_back(zy);
        rr.push_back(r);
        kind.push_back(1);
    }
    return tov::hl_set_append_contour(s, n, x.data(), y.data(), kind.data(), cx.data(), cy.data(),
                                      rr.data(), nullptr);
}

} // namespace hltest

#endif
